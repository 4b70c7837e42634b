// The cost centres of the employees, for the slip reports ordered by cost
// centre: the employee file is read once, a centre looked up by the
// upper-cased personal number.
#pragma once

#include <string>
#include <unordered_map>

namespace zido {

class tCentres {
public:
    tCentres();
    // The employee's centre; "00000" for a personal number not in the file.
    std::string Of(const std::string& personalNo) const;

private:
    std::unordered_map<std::string, std::string> centres_;
};

}  // namespace zido

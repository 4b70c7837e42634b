// The supplement lines of the personal card: named by their keys, the key
// that an amount affects named too, a key the code list lacks unknown, and
// no line for an amount of 0.
#include "employees/PersonalCard.h"

#include <gtest/gtest.h>

#include "employee_fixture.h"
#include "services/common/reports.h"

namespace zido::testing {
namespace {

class PersonalCard : public EmployeeTest {};

TEST_F(PersonalCard, SupplementLines) {
    CardKeyNames keys;
    keys.names.assign(401, std::string(21, ' '));
    std::string unknown = "NEZNÁMÝ KLÍČ"_cp;
    unknown.resize(21, ' ');
    for (std::string& n : keys.names) n = unknown;
    keys.names[220] = "Příplatek za vedení        "_cp.substr(0, 21);
    keys.names[101] = "Osobní příplatek           "_cp.substr(0, 21);
    std::vector<std::string> labels(111, "L"), values(111, "");
    // Supplement 1: key 220 (its name cut to 18), 500, affecting 101; 2: key
    // 330 (unknown),
    // 200, affecting nothing; 3: amount 0.
    const char* supplements[] = {"220", "500.00", "101", "330", "200.00", "0", "101", "0.00", "0"};
    for (int i = 0; i < 9; ++i) values[static_cast<std::size_t>(23 + i)] = supplements[i];
    OpenReport("PR09", 80);
    WritePersonalCard(labels, values, keys, 1);
    CloseReport();
    const std::vector<std::string> lines = ListingLines(Read("PR09.TXT"));
    std::vector<std::string> supplementLines;
    for (const std::string& l : lines)
        if (l.find(':') != std::string::npos && l.find("Datum") == std::string::npos) supplementLines.push_back(l);
    EXPECT_EQ(supplementLines,
              (std::vector<std::string>{"Příplatek za veden:500.00 ovlivnit položkou : Osobní příplatek"_cp,
                                        "NEZNÁMÝ KLÍČ      :200.00"_cp}));
    EXPECT_EQ(keys.Of(401), unknown);
}

}  // namespace
}  // namespace zido::testing

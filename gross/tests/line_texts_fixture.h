// The edit texts of a gross-wage line as the tests hand them to the wage
// types and the line checks in place of the gross-wage window.
#pragma once

#include <array>
#include <string>

#include "gross/WageTypes.h"
#include "services/common/numbers.h"

namespace zido {

class FakeLine : public tLineTexts {
public:
    std::array<std::string, 32> texts;
    std::array<int, 32> states{};
    bool existing = false;
    int refreshed = 0;
    std::string Text(int f) const override { return texts[static_cast<std::size_t>(f)]; }
    void SetText(int f, const std::string& t) override { texts[static_cast<std::size_t>(f)] = t; }
    void SetState(int f, int s) override { states[static_cast<std::size_t>(f)] = s; }
    bool EditingExisting() const override { return existing; }
    void RefreshExplanation() override { ++refreshed; }
    long double Number(int f) const { return StrToFloatLoose(Text(f)); }
    int Key(int f) const { return StrToIntLoose(Text(f)); }
};

}  // namespace zido

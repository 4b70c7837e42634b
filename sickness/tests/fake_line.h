// The texts of a gross-wage line as the tests hand it to the slip editor.
#pragma once

#include <map>
#include <string>

#include "gross/WageTypes.h"

namespace zido::testing {

class tFakeLine : public tLineTexts {
public:
    std::map<int, std::string> texts;
    bool existing = false;
    std::string Text(int field) const override {
        const auto it = texts.find(field);
        return it == texts.end() ? std::string() : it->second;
    }
    void SetText(int field, const std::string& text) override { texts[field] = text; }
    void SetState(int, int) override {}
    bool EditingExisting() const override { return existing; }
    void RefreshExplanation() override {}
};

}  // namespace zido::testing

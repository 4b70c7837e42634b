// The texts of the advance-tax statement's sheets as plain maps, for the
// rules over them without the windows.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "tax/StatementSheets.h"

namespace zido::testing {

// A name never set reads empty.
class MapStatementTexts : public StatementTexts {
public:
    std::string Get(int sheet, std::string_view name) const override {
        auto it = texts.find({sheet, std::string(name)});
        return it == texts.end() ? std::string() : it->second;
    }
    void Set(int sheet, std::string_view name, std::string text) override {
        texts[{sheet, std::string(name)}] = std::move(text);
    }
    std::map<std::pair<int, std::string>, std::string> texts;
};

}  // namespace zido::testing

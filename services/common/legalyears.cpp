#include "services/common/legalyears.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido {

namespace {

Status DamagedLine(int number) {
    return Status::Failed("Chybný řádek "_cp + std::to_string(number) + " v " + std::string(kLegalYearTable));
}

// "2019" or "2019/07" as a month number (year * 12 + month - 1).
bool ParsePeriod(std::string_view text, int& period) {
    int year = 0, month = 1;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, year);
    if (ec != std::errc() || year < 1990 || year > 2200) return false;
    if (p != end) {
        if (*p != '/') return false;
        auto [q, ec2] = std::from_chars(p + 1, end, month);
        if (ec2 != std::errc() || q != end || month < 1 || month > 12) return false;
    }
    period = year * 12 + month - 1;
    return true;
}

bool ParseValue(const std::string& text, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The range of a value by the kind its name tells: the employer's sickness
// rate in per cent as the company record keeps it, the other rates and the
// shares (a discount, a relief, a cut) as fractions, everything else an
// amount, a count or a factor that a stored amount field holds.
struct Range {
    double high;
    std::string_view kind;
};

Range RangeOf(std::string_view name) {
    const auto ends = [name](std::string_view end) {
        return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
    };
    if (name == "employerSicknessRate") return {100, "sazba v procentech"};
    if (name.find("Rate") != std::string_view::npos || ends("Discount") || ends("Relief") || ends("Cut"))
        return {1, "sazba"};
    return {kLargestLegalAmount, "částka"_cpv};
}

Status BadValue(int number, std::string_view name, const std::string& value, const Range& range) {
    char high[32];
    std::snprintf(high, sizeof high, "%.0f", range.high);
    return Status::Failed("Chybný řádek "_cp + std::to_string(number) + " v " + std::string(kLegalYearTable) +
                          ": hodnota \"" + value + "\" u " + std::string(name) + " není "_cp + std::string(range.kind) +
                          " od 0 do " + high);
}

}  // namespace

Result<LegalYears> LegalYears::OfText(std::string_view text) {
    LegalYears table;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto semicolon = line.find(';'); semicolon != std::string::npos) line.erase(semicolon);
        std::istringstream fields(line);
        std::string name, from, value, mark, extra;
        if (!(fields >> name)) continue;
        Step step;
        if (!(fields >> from >> value) || !ParsePeriod(from, step.from)) return DamagedLine(number);
        // A change enacted ahead for a year the table does not cover yet is
        // marked so: it leaves the table's last year where it is.
        const bool ahead = static_cast<bool>(fields >> mark);
        if ((ahead && mark != kEnactedAhead) || (fields >> extra)) return DamagedLine(number);
        // Every value is checked here, so that no computation meets a value
        // it cannot hold (an infinite one, or one beyond a stored field).
        const Range range = RangeOf(name);
        if (!ParseValue(value, step.value) || !std::isfinite(step.value) || step.value < 0 || step.value > range.high)
            return BadValue(number, name, value, range);
        auto& steps = table.steps_[name];
        // Lines of one name stand in the order of their periods.
        if (!steps.empty() && steps.back().from >= step.from) return DamagedLine(number);
        steps.push_back(step);
        if (!ahead) table.lastYear_ = std::max(table.lastYear_, step.from / 12);
    }
    if (table.steps_.empty()) return Status::Failed("Chybí zákonné hodnoty v "_cp + std::string(kLegalYearTable));
    return table;
}

double LegalYears::Value(std::string_view name, int year, int month) const {
    const std::optional<InForce> v = ValueInForce(name, year, month);
    return v ? v->value : 0;
}

std::optional<LegalYears::InForce> LegalYears::ValueInForce(std::string_view name, int year, int month) const {
    const auto it = steps_.find(name);
    if (it == steps_.end()) return std::nullopt;
    const int period = year * 12 + std::clamp(month, 1, 12) - 1;
    const Step* found = nullptr;
    for (const Step& s : it->second) {
        if (s.from > period) break;
        found = &s;
    }
    if (!found) return std::nullopt;
    return InForce{found->value, found->from / 12, found->from % 12 + 1};
}

bool LegalYears::Knows(std::string_view name) const { return steps_.find(name) != steps_.end(); }

std::string LegalYears::PastLastYearNote(int year) const {
    if (year <= lastYear_) return {};
    return "Parametry roku "_cp + std::to_string(year) + " nejsou v programu, použity hodnoty roku "_cp +
           std::to_string(lastYear_) + ".";
}

Result<const LegalYears*> DeliveredLegalYears() {
    static std::mutex guard;
    // One table per program folder (a test may point the run at another).
    static std::map<std::string, std::unique_ptr<LegalYears>> tables;
    std::lock_guard lock(guard);
    const std::string path = ProgPath(kLegalYearTable);
    std::unique_ptr<LegalYears>& loaded = tables[path];
    if (!loaded) {
        std::string text;
        if (ReadWholeFile(path, text) != 0)
            return Status::Failed("Chybí zákonné hodnoty v "_cp + std::string(kLegalYearTable));
        Result<LegalYears> table = LegalYears::OfText(text);
        if (!table) return table.status();
        loaded = std::make_unique<LegalYears>(std::move(table.value()));
    }
    return static_cast<const LegalYears*>(loaded.get());
}

void TellPastLastYear(const LegalYears& table, int year) {
    static std::mutex guard;
    static std::set<int> told;
    const std::string note = table.PastLastYearNote(year);
    if (note.empty()) return;
    {
        std::lock_guard lock(guard);
        if (!told.insert(year).second) return;
    }
    ShowMessage(note);
}

}  // namespace zido

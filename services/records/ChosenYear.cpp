/*
 * Keeps one year context for the whole process and hands out its parts by reference. YearContextOf
 * only builds a context; readers see it once SetChosenYearContext has stored it and derived the
 * year text from it. Until then, and after ForgetChosenYear, the year text and the three file
 * names are empty.
 */
#include "services/records/ChosenYear.h"

#include <cstdio>

#include "services/records/CumulativeItem.h"

namespace zido {

namespace {

tYearContext& Context() {
    static tYearContext context;
    return context;
}

std::string& YearText() {
    static std::string text;
    return text;
}

// The employee file of the current year (as the employees' folder names it).
constexpr std::string_view kCurrentEmployees = "pr2000.dta";

}  // namespace

std::string YearFileName(std::string_view stem, int year) {
    char digits[16];
    // Keeps the year at four digits: a negative year becomes "0000" and 12025 becomes "2025".
    std::snprintf(digits, sizeof digits, "%04d", year < 0 ? 0 : year % 10000);
    return std::string(stem) + digits + ".dta";
}

tYearContext YearContextOf(int year, YearFiles files) {
    tYearContext c;
    c.year = year;
    c.cumulativeFile = files == YearFiles::Current ? std::string(kCumulativeFile) : YearFileName("mlnr", year);
    c.employeeFile = files == YearFiles::Current ? std::string(kCurrentEmployees) : YearFileName("mzpr", year);
    c.settlementFile = YearFileName("mzrz", year);
    return c;
}

const tYearContext& ChosenYearContext() { return Context(); }

void SetChosenYearContext(const tYearContext& context) {
    Context() = context;
    // Goes through YearFileName so that the text has the same four digits as the file names:
    // "2025.dta" is cut to "2025".
    YearText() = context.year > 0 ? YearFileName("", context.year).substr(0, 4) : std::string();
}

void ForgetChosenYear() { SetChosenYearContext({}); }

const std::string& ChosenYear() { return YearText(); }
const std::string& YearCumulativeFile() { return Context().cumulativeFile; }
const std::string& YearEmployeeFile() { return Context().employeeFile; }
const std::string& YearSettlementFile() { return Context().settlementFile; }

}  // namespace zido

// The year of the annual settlement and of the yearly reports, chosen once
// for the program run: the settlement hub sets it (from the payroll's
// parameters when it opens, or by its year choice), and every module that
// works on a closed year (the settlement input and computation, the
// employer's statements, the cumulative sheets of the statements) reads it
// here, never the processing period's year nor a key of its own. With the
// year come the files of that year in the data folder: the cumulative
// payroll record, the employees and the settlement input.
#pragma once

#include <string>
#include <string_view>

namespace zido {

struct tYearContext {
    int year = 0;                // 0: no year chosen in this run
    std::string cumulativeFile;  // "mlnr<YYYY>.dta" or "mlnar.dta"
    std::string employeeFile;    // "mzpr<YYYY>.dta" or "pr2000.dta"
    std::string settlementFile;  // "mzrz<YYYY>.dta"

    bool operator==(const tYearContext&) const = default;
};

// Where the year's payroll lies.
enum class YearFiles {
    Archives,  // the closed year's archives "mlnr<YYYY>.dta" and "mzpr<YYYY>.dta"
    Current,   // the current year's "mlnar.dta" and "pr2000.dta"
};

// The context of a year with its files; the settlement input is always the
// year's own "mzrz<YYYY>.dta".
tYearContext YearContextOf(int year, YearFiles files);

// The context in force; `year` 0 until a year is chosen in the run.
const tYearContext& ChosenYearContext();
void SetChosenYearContext(const tYearContext& context);
// Back to no year (a new run; the tests).
void ForgetChosenYear();

// The parts of the context in force: the year as 'YYYY' (empty while none
// is chosen) and the three files.
const std::string& ChosenYear();
const std::string& YearCumulativeFile();
const std::string& YearEmployeeFile();
const std::string& YearSettlementFile();

// A file name of a year: stem + 'YYYY' + ".dta" ("mlnr", 2025 →
// "mlnr2025.dta").
std::string YearFileName(std::string_view stem, int year);

}  // namespace zido

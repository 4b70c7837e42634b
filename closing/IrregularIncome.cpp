/*
 * Prints a month's list of employees with agreement and irregular income, comparing their gross
 * amounts with the social insurance base and showing the base of the withholding tax. The sheet
 * lines are summed into one row per personal number, completed with the name and birth number from
 * the employee file, sorted and then printed with page breaks. Summing relies on the lines of one
 * employee standing together in the sheet file. The month and year passed in go only into the
 * heading; they do not select lines. Problems with the input files, the sort or the printing come
 * back as a failed Status.
 */
#include "closing/IrregularIncome.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "net/SheetLine.h"
#include "services/common/Error.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr int kReportWidth = 90;

struct Printer {
    std::string month, year;
    // The count starts above the default limit, so the first row brings the header. LIMRAD may
    // replace the limit.
    int lines = 100, pages = 0, limit = 64;

    void Header() {
        ++pages;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine(CustomerName() + Spaces(50) + "Datum: " + TodayText());
        ReportLine(Spaces(12) + "Dohody, nepravid.výp., zaměstnanci zdanění sráž.daní 15%"_cp + Spaces(6) + "List: " +
                   IntToStrWidth(pages, 3));
        ReportLine(Spaces(15) + "   za měsíc "_cp + month + "/" + year);
        ReportLine("Os.č. Rod.číslo  Jméno                          Dohody-HM  Zákl.soc.p.  Rozdíl   Zákl.15% daně "_cp);
        ReportLine(std::string(90, '='));
        // The five lines after the form feed; at a limit of 64 a page then takes 60 rows.
        lines = 5;
    }
    void Row(const tIrregularIncomeRow& r) {
        if (lines > limit) Header();
        // Rows without an amount from the 187 group are not printed, even when they hold amounts
        // of keys 180 or 185.
        if (r.grossKeys187.value() == 0) return;
        // With 3000 under key 180, 5000 under 187 and a social base of 6000, the row shows 8000,
        // 6000 and the difference 2000.
        const long double gross = static_cast<long double>(r.grossKeys180) + static_cast<long double>(r.grossKeys187);
        const long double base = static_cast<long double>(r.socialBase);
        ReportLine(r.personalNo.str() + " " + FitText(r.birthNumber.view(), 10) + " " + FitText(r.name.view(), 30) + " " +
                   FormatMask("#########", gross) + FormatMask("###########", base) +
                   FormatMask("#########", gross - base) + FormatMask("##########", r.withholdingBase));
        ++lines;
    }
};

}  // namespace

Status PrintIrregularIncome(const std::string& month, const std::string& year) {
    const std::string employeePath = DataPath(std::string(kCurrentEmployeeFile));
    if (FileSizeRetry(employeePath) <= 0) return Status::Failed("Neexistuje soubor pracovníků"_cp);
    const std::string linesPath = DataPath(std::string(kSheetFile));
    if (FileSizeRetry(linesPath) <= 0) return Status::Failed("Nemáte provedeny čisté mzdy"_cp);

    std::vector<tEmployee> employees;
    if (Status s = ReadRecords(employeePath, employees); !s) return s;
    std::unordered_map<std::string, std::size_t> byNumber;
    // Keys are put in upper case just as the sheet lines' numbers are below, or the lookup would
    // miss. For a repeated number emplace keeps the first employee.
    for (std::size_t i = 0; i < employees.size(); ++i) byNumber.emplace(UpperCz(employees[i].personalNo.view()), i);
    std::vector<tSheetLine> lines;
    {
        // The month's lines are read whole under the read lock, which is
        // released on every path.
        ScopedDataLock lock(linesPath, "R");
        if (Status s = ReadRecords(linesPath, lines); !s) return s;
    }

    const bool scrambled = ScrambleSwitch();
    // Takes the row by value, so the caller's totals stay untouched while the name and birth
    // number are filled in.
    auto release = [&](tSrtRecord& sort, const std::string& pn, tIrregularIncomeRow row) {
        row.personalNo = pn;
        auto it = byNumber.find(pn);
        if (it != byNumber.end()) {
            // Works on a copy, and unscrambles the fields before BirthNumberDigits reads the
            // record.
            tEmployee e = employees[it->second];
            if (scrambled) {
                e.name = UnscrambleText(e.name.view(), ScrambleKey());
                e.birthDate = UnscrambleText(e.birthDate.view(), ScrambleKey());
            }
            row.name = e.name.view();
            row.birthNumber = FitText(BirthNumberDigits(e), 10);
        } else {
            // Amounts without a matching employee still go into the sort, with the name and birth
            // number blank.
            row.name = Spaces(30);
            row.birthNumber = Spaces(10);
        }
        sort.Add(&row);
    };
    Printer printer{month, year};
    // A missing, zero or negative setting leaves the limit at 64.
    if (const std::string limit = CutBlanks(JobGet("LIMRAD")); !limit.empty() && StrToIntLoose(limit) > 0)
        printer.limit = StrToIntLoose(limit);
    std::vector<tIrregularIncomeRow> sorted;
    SortParams params;
    params.recordSize = sizeof(tIrregularIncomeRow);
    const SortResult result = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            std::string current;
            bool any = false;
            tIrregularIncomeRow row{};
            auto add = [](Real48& field, long double amount) { field = static_cast<long double>(field) + amount; };
            for (const tSheetLine& l : lines) {
                const std::string pn = UpperCz(l.personalNo.view());
                // A change of number closes the previous employee's row. Were an employee's lines
                // scattered, each run of them would give its own row.
                if (any && pn != current) {
                    release(sort, current, row);
                    row = tIrregularIncomeRow{};
                }
                current = pn;
                any = true;
                const long double amount = static_cast<long double>(l.amount);
                switch (l.key) {
                    // The social base is assigned, so the last line with key 301 counts; the other
                    // keys add up, e.g. 3000 under 187 and 1500 under 190 make 4500.
                    case 301: row.socialBase = amount; break;
                    case 187: case 188: case 189: case 190: case 195: add(row.grossKeys187, amount); break;
                    case 180: case 185: add(row.grossKeys180, amount); break;
                    case 317: add(row.withholdingBase, amount); break;
                    default: break;
                }
            }
            // No further line follows to close the last employee, so the row is released here,
            // provided it holds any of the three sums.
            if (any && (row.grossKeys180.value() != 0 || row.grossKeys187.value() != 0 ||
                        row.withholdingBase.value() != 0))
                release(sort, current, row);
        },
        LessByText(0, 5),
        [&](tSrtRecord& sort) {
            tIrregularIncomeRow row;
            while (sort.Next(&row)) sorted.push_back(row);
        });
    // Checked before the report is opened, so a failed sort does not start a new list.
    if (!result.ok())
        return Status::Failed("Třízení skončilo chybou "_cp + FormatNum("##", static_cast<long double>(result.status)) +
                              (result.message.empty() ? std::string() : " (" + result.message + ")"));
    OpenReport(kIrregularIncomeReport, kReportWidth);
    try {
        for (const tIrregularIncomeRow& r : sorted) printer.Row(r);
        if (sorted.empty()) ReportLine("Nejsou data");
        CloseReport();
    } catch (const ActionFailed& failure) {
        // Turns the exception into a Status, the way the other failures here reach the caller.
        return Status::Failed(failure.what());
    }
    return Status{};
}

}  // namespace zido

/*
 * Collects a year's cumulative items into a month table, one employee at a time, and prints for
 * the chosen months the values IncomeOverviewMonth makes of it. WriteIncomeOverview loads the
 * items, sorts them unless the order is by personal number, and hands them to OverviewWriter,
 * which relies on an employee's items standing together. In the order by person the sort's output
 * callback rewrites personal numbers, so that several employments reach the writer as one. delej
 * asks for year, period and order and shows the report after a successful write.
 */
#include "reports/MZOPIS94.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "closing/ClosingFiles.h"
#include "platform/os/end_request.h"
#include "services/common/dates.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kOverviewWidth = 128, kOverviewGap = 65;
// The first 30 characters of the key by name and birth number: the person.
constexpr std::size_t kOverviewPersonKey = 30;

std::string OverviewFitted(std::string_view text, std::size_t width) {
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
}

// The name or the cost centre as the keys order it: without diacritics,
// upper-cased.
std::string OverviewCollated(std::string text) {
    const auto& t = ReportCollation();
    for (char& c : text) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return text;
}

// 'DDMMYYYY' as 'DD.MM.YYYY'.
std::string OverviewDate(std::string_view date) {
    // Goes by way of YYYYMMDD: 31122003 becomes 20031231 and then 31.12.2003. The fitting gives
    // the conversion eight characters even for an empty date.
    return YyyymmddToDotted(DdmmyyyyToYyyymmdd(OverviewFitted(date, 8)));
}

// The sort key of an item of a found employee.
std::string OverviewSortKey(IncomeOverviewSort sort, const tEmployee& e, const tCumulativeItem& item) {
    // The longest key is the one by person, 18 + 8 + 4 + 3 = 33 characters, the length given to
    // the comparison in WriteIncomeOverview. In each order the personal or birth number stands
    // before the key number, so the items of one employee or person stay together.
    const std::string name18 = OverviewCollated(OverviewFitted(e.name.view(), 18));
    const std::string centre = OverviewCollated(OverviewFitted(e.costCentre.view(), 5));
    const std::string pno(item.personalNo.view());
    const std::string key3 = FormatNumZero("@@@", Real48(item.key % 1000));
    switch (sort) {
    case IncomeOverviewSort::kName: return name18 + pno + key3;
    case IncomeOverviewSort::kPerson:
        return name18 + OverviewFitted(e.birthDate.view(), 8) + OverviewFitted(e.birthNoSuffix.view(), 4) + key3;
    case IncomeOverviewSort::kCentrePersonal: return centre + pno + key3 + name18;
    case IncomeOverviewSort::kCentreName: return centre + name18 + pno + key3;
    default: return pno + key3;
    }
}

// The report: the items of one employee after another (of one person in
// the order by birth number) added into the month table, and his lines
// printed when the next one begins.
class OverviewWriter {
public:
    OverviewWriter(const tIncomeOverviewChoice& c, EmployeeLookup& employees)
        : c_(c), employees_(employees), frame_(std::string(kIncomeOverviewReport), kOverviewWidth, kOverviewGap) {}

    // Goes through the items once: a changed number prints the employee before it, and the call
    // after the loop prints the last one. If no employee was found, no header was written, and a
    // short text takes the place of the lines.
    void Write(const std::vector<tCumulativeItem>& items) {
        frame_.Open();
        for (const tCumulativeItem& item : items) {
            // Neighbouring numbers that differ only in case count as one employee.
            const std::string pno = UpperCz(item.personalNo.view());
            if (!any_ || pno != current_) {
                if (any_) Employee();
                any_ = true;
                current_ = pno;
            }
            // The month closing writes months 1 to 12 and keys 1 to 400
            // alone; an item elsewhere has no place in the table.
            if (item.month < 1 || item.month > 12 || item.key < 1 || item.key > 400) continue;
            if (!c_.months[item.month]) continue;
            Real48& cell = table_[item.key][item.month];
            cell = Real48(static_cast<long double>(cell) + static_cast<long double>(item.amount));
            touched_ = true;
        }
        if (any_) Employee();
        if (frame_.Page() == 0) {
            frame_.Line("Přehled příjmů za zvolené období - den: "_cp + TodayText());
            frame_.Line("Nejsou data");
        }
        CloseReport();
    }

private:
    bool ByPerson() const { return c_.sort == IncomeOverviewSort::kPerson; }

    void Header() {
        std::string months = std::string(15, ' ') + "POČÍTÁNO Z MĚSÍCŮ : "_cp;
        for (int m = 1; m <= 12; ++m)
            if (c_.months[static_cast<std::size_t>(m)]) months += FormatNumOf("###", m);
        const std::vector<std::string> titles = {
            std::string(76, ' '), "", std::string(15, ' ') + "PŘEHLED PŘÍJMŮ ZA ZVOLENÉ OBDOBÍ ROKU "_cp + c_.year,
            months};
        // The printed columns depend on the order: by person the number, the dates of employment
        // and the centre are left out, as a line there can cover several employments. The CSV
        // heading is the same in both.
        frame_.PageHeader(
            titles,
            ByPerson()
                ? "Datum nar. Jméno                         mm:  Příjmy-ZP-SP-daň   Náhrada za nemoc"_cpv
                : "Osč   Jméno                           Přijat    Propuštěn   mm:  Příjmy-ZP-SP-daň   Náhrada za nemoc  Střed"_cpv,
            "Osč   ;Jméno                           ;Přijat    ;Propuštěn     ;mm;Příjmy-ZP-SP-daň   ;Nemoc.d.-> ;nem ;mat.d. ;náhrady ;SZP   ;Střed"_cpv);
    }

    // The lines of the current employee (none when he is not in the
    // employee file); the month table cleared.
    void Employee() {
        if (const tEmployee* e = employees_.Find(current_)) Lines(*e);
        // The table is cleared for an employee who was not found too, or his amounts would be
        // added to the next one's. touched_ spares clearing 401 x 13 = 5213 cells when nothing was
        // added.
        if (touched_) {
            for (auto& key : table_) key.fill(Real48());
            touched_ = false;
        }
    }

    void Lines(const tEmployee& e) {
        // Asked once per employee, before his first month, so no header is put between his months
        // here.
        if (frame_.PageDue()) Header();
        const std::string pno = OverviewFitted(e.personalNo.view(), 5);
        const std::string name = OverviewFitted(e.name.view(), 30);
        const std::string hired = OverviewDate(e.hireDate.view());
        const std::string left = OverviewDate(e.leaveDate.view());
        const std::string centre = e.costCentre.str();
        // Stays true until a line is printed: if January prints none, the February line carries
        // the name.
        bool first = true;
        for (int m = 1; m <= 12; ++m) {
            if (!c_.months[static_cast<std::size_t>(m)]) continue;
            // The callback indexes the table without a test, so it may be asked only for keys 0 to
            // 400; a key without items reads as 0.
            const tIncomeOverviewMonth v = IncomeOverviewMonth([&](int key) {
                return static_cast<long double>(table_[static_cast<std::size_t>(key)][static_cast<std::size_t>(m)]);
            });
            // A month whose two values are nothing to the heller prints no line.
            if (std::fabs(v.income + v.sick) >= 0.005L) {
                std::string line;
                // Later lines begin with blanks as wide as these fields: by person 8 + 3 + 30 =
                // 41, otherwise 5 + 1 + 30 + 1 + 10 + 1 + 10 + 2 = 60, with dates of 10
                // characters.
                if (first)
                    line = ByPerson() ? OverviewFitted(e.birthDate.view(), 8) + "   " + name
                                      : pno + " " + name + " " + hired + " " + left + "  ";
                else
                    line = std::string(ByPerson() ? 41 : 60, ' ');
                line += FormatNumOf("@@:", m) + FormatNumOf("##### ### ###.##-", v.income) +
                        FormatNumOf("############-", v.sick);
                if (!ByPerson()) line += std::string(9, ' ') + centre;
                frame_.Line(line.substr(0, kOverviewWidth));
                frame_.SetLines(frame_.Lines() + 1);
                first = false;
            }
            // Each chosen month gets a CSV row, also one whose printed line was left out, and each
            // row repeats the employee's data.
            frame_.Csv(pno + ";" + name + ";" + hired + ";" + left + ";" + FormatNumOf("@@: ", m) + ";" +
                       FormatNumOf("###########,##-", v.income) + ";" + FormatNumOf("############-", v.sick) + ";" +
                       FormatNumOf("#####-", v.sickness) + ";" + FormatNumOf("######-", v.maternity) + ";" +
                       FormatNumOf("########-", v.compensation) + ";" + FormatNumOf("#####", v.insurance) + ";" +
                       centre);
        }
    }

    const tIncomeOverviewChoice& c_;
    EmployeeLookup& employees_;
    ReportFrame frame_;
    bool any_ = false, touched_ = false;
    std::string current_;
    // Indexed directly by key and month, with row 0 and column 0 unused; the range test in Write
    // keeps other numbers from reaching past its ends.
    std::array<std::array<Real48, 13>, 401> table_{};
};

}  // namespace

// delej casts the number SortChoice returns for this list straight to IncomeOverviewSort, so the
// order of the texts must follow the enumeration.
const std::vector<std::string>& IncomeOverviewSortItems() {
    static const std::vector<std::string> items = {
        " Dle os.čísel "_cp,
        " Dle jmen a os.čísel"_cp,
        " Dle jmen a rodých čísel (sečte příjmy za všechny prac.poměry od stejného r.č.)"_cp,
        " Dle střed.+os.čísel "_cp,
        " Dle střed.+jmen"_cp,
    };
    return items;
}

// Holds the whole cumulative file in memory. An empty file is no failure here: the report is
// written and says that there are no data.
Status WriteIncomeOverview(const tIncomeOverviewChoice& choice, const SortParams& params) {
    EmployeeLookup employees;
    if (Status s = employees.Open(choice.employeeFile); !s) return s;
    const std::string path = DataPath(choice.cumulativeFile);
    // Taken before the file is read and held until the function returns, so also while the report
    // is written.
    ScopedDataLock lock(path, "R");
    std::vector<tCumulativeItem> items;
    if (Status s = ReadRecords(path, items); !s) return s;

    // By personal number the items keep the order of the file.
    if (choice.sort != IncomeOverviewSort::kPersonalNo) {
        // The items of the employees the file holds, in the order of the
        // choice; those of a personal number without an employee are never
        // listed, so they are left out of the sort, where (without a name)
        // they could join a person of the order by birth number.
        std::vector<tCumulativeItem> sorted;
        sorted.reserve(items.size());
        SortParams p = params;
        p.recordSize = sizeof(tIncomeOverviewRecord);
        const SortResult result = SortRecords(
            p,
            [&](tSrtRecord& sort) {
                std::string current;
                const tEmployee* e = nullptr;
                bool any = false;
                tIncomeOverviewRecord r{};
                for (const tCumulativeItem& item : items) {
                    // The employee is looked up once per run of equal numbers, and the result,
                    // null included, serves the whole run.
                    if (!any || item.personalNo.view() != current) {
                        any = true;
                        current = item.personalNo.str();
                        e = employees.Find(current);
                    }
                    if (!e) continue;
                    r.sortKey = OverviewSortKey(choice.sort, *e, item);
                    r.item = item;
                    sort.Add(&r);
                    // Ends the feeding early; the failure itself is returned after the sort.
                    if (sort.Failed()) return;
                }
            },
            LessByText(offsetof(tIncomeOverviewRecord, sortKey), 33),
            [&](tSrtRecord& sort) {
                tIncomeOverviewRecord r{};
                std::string person;
                PStr<5> first;
                bool any = false;
                while (sort.Next(&r)) {
                    if (choice.sort == IncomeOverviewSort::kPerson) {
                        // One person's employments become the employment
                        // of his first item.
                        const std::string_view key = r.sortKey.view();
                        // Employments 12 and 345 with the same name and birth number share these
                        // 30 characters. If an item of 12 comes first, those of 345 get the number
                        // 12 too, and the writer adds both into one table; the dates and centre in
                        // the CSV copy are then those of 12.
                        const std::string_view at = key.substr(0, std::min(key.size(), kOverviewPersonKey));
                        if (!any || at != person) {
                            any = true;
                            person = std::string(at);
                            first = r.item.personalNo;
                        }
                        r.item.personalNo = first;
                    }
                    sorted.push_back(r.item);
                }
            });
        // A failed sort writes no report: told as what it is.
        if (!result.ok()) return Status::Failed(result.message);
        items.swap(sorted);
    }
    OverviewWriter(choice, employees).Write(items);
    return {};
}

void TfMZOPIS94::delej() {
    // The year comes first: the year and both file names are asked for only after this dialog has
    // succeeded.
    if (!YearChoice(10, 5)) return;
    tIncomeOverviewChoice c;
    c.year = ChosenYear();
    c.cumulativeFile = YearCumulativeFile();
    c.employeeFile = YearEmployeeFile();
    const int period = ChooseFromList(10, 10, NoHelp,
                                      {"   I.čtvrtletí"_cp, "  II.čtvrtletí"_cp, " III.čtvrtletí"_cp,
                                       "  IV.čtvrtletí"_cp, "Všechny měsíce"_cp, " Výběr měsíců"_cp},
                                      " Volba období "_cp);
    if (period >= 1 && period <= 4) {
        // Quarter 2 marks months 3 * 2 - 2 = 4 to 3 * 2 = 6.
        for (int m = 3 * period - 2; m <= 3 * period; ++m) c.months[static_cast<std::size_t>(m)] = true;
    } else if (period == 5) {
        for (int m = 1; m <= 12; ++m) c.months[static_cast<std::size_t>(m)] = true;
    } else if (period == 6) {
        c.months = MonthMarking(10, 10);
    }
    const int sort = SortChoice(IncomeOverviewSortItems());
    // A result under 1 ends the run before any file is read or written.
    if (sort < 1) return;
    c.sort = static_cast<IncomeOverviewSort>(sort);
    if (Status s = WriteIncomeOverview(c); !s) {
        ShowMessage(s.error());
        return;
    }
    ShowReport(kIncomeOverviewReport);
}

TfMZOPIS94& fMZOPIS94() {
    static TfMZOPIS94 window;
    return window;
}

}  // namespace zido

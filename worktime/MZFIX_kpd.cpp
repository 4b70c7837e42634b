// The fixed wage of the working-time account: the computation, its report
// and the window.
#include "worktime/MZFIX_kpd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "closing/ClosingFiles.h"
#include "closing/CumulativeTransfer.h"
#include "employees/Employee.h"
#include "employees/EmployeeScramble.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/label.h"
#include "registers/Cis60.h"
#include "reports/ReportSteps.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/filesort.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "services/records/RecordTable.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr int kFixedWageWidth = 130;
constexpr char kFixedWageEsc = 27;
// The income keys and the key of the hours worked.
constexpr int kFirstIncomeKey = 35;
// The range is inclusive. The summing loop uses these keys as indexes into arrays of
// kSheetKeySlots without a check, so the upper bound has to stay below that size.
constexpr int kLastIncomeKey = 400;
constexpr int kHoursKey = 2;
constexpr int FixedCellX(int column) { return column * forms::kCellWidth; }
constexpr int FixedCellY(int row) { return row * forms::kCellHeight; }

// The sort's key: the personal number, the month and the key, as text.
std::string FixedWageSortKey(const tCumulativeItem& i) {
    // Month and key go in at fixed widths of two and three places, so the items of one employee
    // come month by month and, within a month, key by key.
    return i.personalNo.str() + FormatNumZero("@@", static_cast<long double>(i.month)) +
           FormatNumZero("@@@", static_cast<long double>(i.key));
}

// The sort hands over raw bytes, so both records are copied into proper objects before their
// fields are read. The comparison is strictly less: two items with the same number, month and key
// are equal, and neither comes first.
bool FixedWageItemLess(const char* a, const char* b) {
    tCumulativeItem x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return FixedWageSortKey(x) < FixedWageSortKey(y);
}

// The decimal point becomes a comma; the CSV separates its fields with semicolons, so the comma
// cannot split a number.
std::string FixedWageCsvNumber(long double v) {
    std::string text = CutBlanks(FormatNumZero("############.##", Real48(v)));
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// One cumulative file of the period, read whole under its read lock (kept
// until the run ends).
struct FixedWageYearFile {
    // The lock is optional because it can be made only once the path is known. Since it lives in
    // the struct, it is held as long as the caller keeps the struct, not just while the items are
    // read.
    std::string path;
    std::optional<ScopedDataLock> lock;
    std::vector<tCumulativeItem> items;
};

// A missing or empty file ends the run with a message before any lock is taken. Otherwise the lock
// comes before the read, so that the items are taken under it.
Status ReadFixedWageYear(int year, FixedWageYearFile& file) {
    file.path = DataPath(CumulativeArchiveName(year));
    if (FileSizeRetry(file.path) <= 0) return Status::Failed("Nejsou data pro výpočet mzdy."_cp);
    file.lock.emplace(file.path, "R");
    return ReadRecords(file.path, file.items);
}

}  // namespace

// Example: gross 360000, hours 1800, daily hours 8, percent 80 and 4.348 weeks give 200 per hour,
// 1600 per day and 1600 * 5 * 4.348 = 34784 per month; 80 % of that is 27827.20, rounded up to
// 27828.
tFixedWageFigures ComputeFixedWage(long double gross, long double hours, long double dailyHours, long double percent,
                                   long double weeksPerMonth) {
    tFixedWageFigures f;
    f.gross = gross;
    f.hours = hours;
    // Without a substitute, zero daily hours would make the day, the month and the fixed wage zero
    // and still mark them as computed.
    if (dailyHours == 0) dailyHours = 8;
    // Negative sums count as no average too. The figures go back with gross and hours filled in
    // for the report and computed still false, and the division by zero is never reached.
    if (hours <= 0 || gross <= 0) return f;
    f.perHour = gross / hours;
    f.perDay = f.perHour * dailyHours;
    f.perMonth = f.perDay * 5 * weeksPerMonth;
    f.fixed = CeilCrowns(f.perMonth * percent / 100);
    f.computed = true;
    return f;
}

// Everything that can refuse the run (restore, stage, legal table, cumulative files, opening the
// employees) comes before the report is opened, so such a failure leaves `reported` false. From
// then on errors are collected, and the run goes on to its end.
Status RunFixedWage(const tFixedWageChoice& choice, bool* reported) {
    if (reported) *reported = false;
    // 1. and 2. No restore and no run of the month under way.
    if (!JobGetIn(DataPath(""), "MZCOPYOK").empty()) return Status::Failed("Není dokončena obnova mezd z kopie"_cp);
    {
        std::optional<tProcessingStage> stage;
        // The empty text makes the window show no message of its own for this failure.
        if (!ReadStageLocked(stage)) return Status::Failed("");
        // No stage record lets the run through, as do step 'P' of "NR" and step '0' of "CM"; any
        // other step of these two stages stops it.
        if (stage && stage->stage.view() == "NR" && stage->step != 'P')
            return Status::Failed("Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp);
        if (stage && stage->stage.view() == "CM" && stage->step != '0')
            return Status::Failed("Jsou ropracovány čisté mzdy. Dokončete je"_cp);
    }
    // 3. The months: m to 12 of the year before, 1 to m - 1 of the year.
    const int m = static_cast<int>(StrToFloatLoose(choice.month));
    const int y = static_cast<int>(StrToFloatLoose(choice.year));
    const bool second = m > 1;

    // The law of the account's first month.
    Result<const LegalYears*> law = DeliveredLegalYears();
    if (!law) return Status::Failed(law.error());
    TellPastLastYear(**law, y);
    // The table holds the floor as a fraction, while the window's percentage is in whole percents:
    // 0.8 becomes 80.
    const long double floor = (*law)->Value("wtaFixedWageMinRate", y, std::clamp(m, 1, 12)) * 100;
    const long double weeks = (*law)->Value("weeksPerMonth", y, std::clamp(m, 1, 12));

    // 4. The keys that count for the holiday average.
    std::array<bool, kSheetKeySlots> counts{};
    // If the code list cannot be loaded or is empty, the run goes on with no key counted. Each
    // gross is then 0, so the employees are listed as not computed and no fixed wage is written.
    if (Result<SheetKeyTable> keys = LoadSheetKeyTable(); !keys || keys.value().present.none()) {
        ShowMessage(keys ? "Nenašel jsem číselník 60"_cp : keys.error());
    } else {
        for (std::size_t k = 0; k < counts.size(); ++k)
            counts[k] = keys.value().present[k] && StrToIntLoose(keys.value().records[k].inHolidayAverage.view()) > 0;
    }

    // 5. Both files of the period.
    FixedWageYearFile first, later;
    if (Status s = ReadFixedWageYear(y - 1, first); !s) return s;
    if (second)
        if (Status s = ReadFixedWageYear(y, later); !s) return s;

    // 7. and 8. The percentage and the answer.
    long double percent = StrToFloatLoose(choice.percent);
    // The test is negated so that a value that is not a number also falls back to the floor. With
    // a floor of 80, a typed 75 is reported and 80 is used; 80 itself passes without a message.
    if (!(percent >= floor)) {
        const std::string least = CutBlanks(FormatNum(floor == std::floor(floor) ? "###" : "###.#", Real48(floor)));
        ShowMessage("Procento pro výpočet fixní mzdy je menší než "_cp + least +
                    "% (to nepovoluje Zákoník práce), budu počítat "_cp + least + "% !!!");
        percent = floor;
    }
    WriteProtocol("Zápis do pracovníků "_cp + (choice.write ? "A" : "N"));

    // 9. The employees, held for writing when the results go into them.
    const std::string employeesPath = DataPath(std::string(kCurrentEmployeeFile));
    // The lock is declared before the table, so on every return the table is destroyed first and
    // the lock is released after it.
    ScopedDataLock employeesLock(employeesPath, choice.write ? "W" : "R");
    tRecordTable employees;
    for (const Status& s : employees.Open(kCurrentEmployeeFile, {.recordSize = sizeof(tEmployee)}))
        if (!s) return s;
    // Maps the upper-cased personal number to its row, so lookups must upper-case in the same way.
    // Of two rows with the same number the first is kept, and a row that cannot be read is left
    // out.
    std::map<std::string, std::int32_t> rowOf;
    {
        const auto scan = employees.ReadInSequence();
        for (std::int32_t row = 1; row <= employees.Count(); ++row) {
            tEmployee e{};
            if (employees.Read(row, RecordBytes(e)).ok()) rowOf.emplace(UpperCz(e.personalNo.view()), row);
        }
    }

    // 6. The report.
    std::string period = FormatNum("@@", Real48(static_cast<long double>(m))) + "-" + FormatNum("@@", Real48(12.0L)) +
                         "/" + FormatNum("####", Real48(static_cast<long double>(y - 1)));
    if (second)
        period += " a 01-" + FormatNum("@@", Real48(static_cast<long double>(m - 1))) + "/" +
                  FormatNum("####", Real48(static_cast<long double>(y)));
    period = period.substr(0, 50);
    ReportFrame report(std::string(kFixedWageReport), kFixedWageWidth, 68);
    report.Open();
    const std::vector<std::string> titles = {
        Spaces(15) + "VÝPOČET FIXNÍ ZIDO PŘI UPLATNĚNÍ KONTA PRACOVNÍ DOBY"_cp,
        Spaces(15) + "POČÍTÁNO Z PŘÍJMŮ ZA OBDOBÍ : "_cp + period,
        Spaces(15) + "PROCENTO PRO VÝPOČET FIXNÍ ZIDO : "_cp + FormatNum("###.#", Real48(percent)),
    };
    const std::string columns =
        "Osč   Jméno                            Hrubá mzda    Odpr.hod.  Prům./hod. Prům.den  Prům./měs. Stanovená FIXNÍ MZDA"_cp;
    const std::string csvColumns = "Osč;Jméno;Hrubá mzda;Odpr.hod.;Prům./hod.;Prům.den;Prům./měs.;Stanovená FIXNÍ MZDA"_cp;

    std::vector<std::string> failures;
    std::array<long double, kSheetKeySlots> totals{};
    // Closes the group of one employee.
    const auto employeeLine = [&](const std::string& personalNo) {
        // Checked before the employee is looked up, so a page heading may be printed even when
        // this employee then gets no line.
        if (report.PageDue()) report.PageHeader(titles, columns, csvColumns);
        const auto found = rowOf.find(UpperCz(personalNo));
        if (found == rowOf.end()) return;
        tEmployee e{};
        if (!employees.Read(found->second, RecordBytes(e)).ok()) return;
        // Only the local copy is unscrambled, and before any of its fields are used. The write
        // below reads the stored record afresh, so this copy never reaches the file.
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        if (e.grossMethod != 6) return;
        long double gross = 0;
        // Only income depends on the code list's marks; the hours are taken from their own key,
        // which lies outside this range.
        for (int k = kFirstIncomeKey; k <= kLastIncomeKey; ++k)
            if (counts[static_cast<std::size_t>(k)]) gross += totals[static_cast<std::size_t>(k)];
        const tFixedWageFigures f =
            ComputeFixedWage(gross, totals[kHoursKey], static_cast<long double>(e.dailyHours), percent, weeks);
        const std::string who = FitText(e.personalNo.str() + " " + e.name.str(), 36);
        const std::string fixed =
            f.computed ? FormatNumOf("###############", f.fixed) : PadText("nevypočteno"_cp, 'P', ' ', 15);
        report.Line(who + FormatNumOf("##### ### ###-", f.gross) + FormatNumOf(" #######.##-", f.hours) +
                    FormatNumOf("########.##-", f.perHour) + FormatNumOf(" #####.##-", f.perDay) +
                    FormatNumOf("#######.##-", f.perMonth) + fixed);
        report.Csv(e.personalNo.str() + ";" + CutBlanksRight(e.name.str()) + ";" + FixedWageCsvNumber(f.gross) + ";" +
                   FixedWageCsvNumber(f.hours) + ";" + FixedWageCsvNumber(f.perHour) + ";" +
                   FixedWageCsvNumber(f.perDay) + ";" + FixedWageCsvNumber(f.perMonth) + ";" +
                   (f.computed ? FixedWageCsvNumber(f.fixed) : "nevypočteno"_cp));
        report.SetLines(report.Lines() + 1);
        if (!choice.write || !f.computed) return;
        // Only the field changes, in the record as it is stored now: what
        // another station wrote into the employee meanwhile stays.
        for (int attempt = 0;; ++attempt) {
            // Read again on each attempt, since the write goes through only if the record still
            // equals this copy. After a change by another station, the next round starts from the
            // new contents.
            tEmployee stored{};
            if (Status s = employees.Read(found->second, RecordBytes(stored)); !s) {
                failures.push_back(s.error());
                return;
            }
            tEmployee updated = stored;
            updated.wtaBalance = Real48(f.fixed);
            const Status s = employees.WriteIfUnchanged(found->second, RecordBytes(stored), RecordBytes(updated));
            if (s) return;
            // Only a clash with another user is worth repeating, three attempts in all; any other
            // error counts at once. Either way the failure is noted and the next employee is still
            // processed.
            if (s.error() != kChangedByAnotherUser || attempt == 2) {
                failures.push_back(s.error());
                return;
            }
        }
    };

    // 10. The items of the period in order of personal number, month and key.
    SortParams params;
    params.recordSize = sizeof(tCumulativeItem);
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            // The feeding step picks the months: from the first file m to 12, from the later one 1
            // to m - 1, so no calendar month comes in twice.
            for (const tCumulativeItem& i : first.items)
                if (i.month >= m && i.month <= 12) sort.Add(&i);
            if (second)
                for (const tCumulativeItem& i : later.items)
                    if (i.month >= 1 && i.month <= m - 1) sort.Add(&i);
        },
        SortLess(FixedWageItemLess),
        [&](tSrtRecord& sort) {
            std::string previous;
            bool any = false;
            tCumulativeItem item{};
            // A change of personal number closes the group: the line is printed from the totals,
            // and only then are they cleared. The item that brought the change is added afterwards
            // and so belongs to the new employee.
            while (sort.Next(&item)) {
                if (!any) previous = item.personalNo.str();
                any = true;
                if (item.personalNo.str() != previous) {
                    employeeLine(previous);
                    totals.fill(0);
                    previous = item.personalNo.str();
                }
                // A key beyond the table is left out, as it would write past the end of the array.
                if (item.key < totals.size()) totals[item.key] += static_cast<long double>(item.amount);
            }
            // No later item closes the last group, so it is closed here; with no items at all
            // there is nothing to close.
            if (any) employeeLine(previous);
        });
    // 11.
    for (const Status& s : employees.Close())
        if (!s) failures.push_back(s.error());
    // No page was ever started, so this line keeps the report from being empty.
    if (report.Page() == 0) report.Line("Nejsou data");
    CloseReport();
    // Set once the report is closed and before the failures below are returned, so that the caller
    // can show it together with the error.
    if (reported) *reported = true;
    // A failed sort takes precedence over failed writes, and of the collected failures only the
    // first is passed on.
    if (!sorted.ok()) return Status::Failed(sorted.message);
    if (!failures.empty()) return Status::Failed(failures.front());
    return {};
}

// ---- the window ----

TfMZFIX_kpd::TfMZFIX_kpd()
    : Form("fMZFIX_kpd"),
      Edit1(Add<forms::Edit>("Edit1")),
      Edit2(Add<forms::Edit>("Edit2")),
      Edit3(Add<forms::Edit>("Edit3")),
      RadioButton1(Add<forms::RadioButton>("RadioButton1")),
      RadioButton2(Add<forms::RadioButton>("RadioButton2")),
      bpocitej(Add<forms::Button>("bpocitej")) {
    SetCaption("Výpočet fixní mzdy při kontu pracovní doby"_cp);
    SetClientSize(FixedCellX(64), FixedCellY(11));
    const struct {
        const char* name;
        std::string_view caption;
        int row;
    } labels[] = {
        {"Label1", "Začátek konta pracovní doby - měsíc (MM)"_cpv, 1},
        {"Label2", "Začátek konta pracovní doby - rok (RRRR)"_cpv, 3},
        {"Label3", "Procento pro stanovení fixní mzy při kontu prac.doby"_cpv, 5},
        {"Label4", "Zapsat do pracovníků ? "_cpv, 7},
    };
    for (const auto& l : labels) {
        forms::Label& label = Add<forms::Label>(l.name);
        label.SetCaption(std::string(l.caption));
        label.SetBounds(FixedCellX(1), FixedCellY(l.row), FixedCellX(static_cast<int>(l.caption.size())),
                        forms::kCellHeight);
    }
    forms::Edit* const edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        // The edits stand on rows 1, 3 and 5, level with the first three labels; a change of the
        // label rows has to be followed here.
        edits[i]->SetBounds(FixedCellX(55), FixedCellY(1 + 2 * i), FixedCellX(7), forms::kCellHeight);
        edits[i]->SetTabOrder(i);
    }
    RadioButton1.SetCaption("ANO");
    RadioButton1.SetBounds(FixedCellX(30), FixedCellY(7), FixedCellX(8), forms::kCellHeight);
    RadioButton1.SetTabOrder(3);
    RadioButton2.SetCaption("NE");
    RadioButton2.SetBounds(FixedCellX(40), FixedCellY(7), FixedCellX(7), forms::kCellHeight);
    RadioButton2.SetTabOrder(4);
    // Writing into the employees is the default: unless the user picks "NE", the button stores the
    // results.
    RadioButton1.SetChecked(true);
    bpocitej.SetCaption("SPOČÍTEJ"_cp);
    bpocitej.SetBounds(FixedCellX(24), FixedCellY(9), FixedCellX(14), forms::kCellHeight);
    bpocitej.SetTabOrder(5);
    bpocitej.OnClick([this] { bpocitejClick(); });
    // Esc anywhere closes the window.
    SetKeyPreview(true);
    OnKeyPress([this](char& ch) {
        if (ch != kFixedWageEsc) return;
        // Clearing the character keeps the key from being handled further by the control that has
        // the focus.
        ch = 0;
        Close();
    });
}

// Fills only the edits. The radio buttons stay as the user last left them, because the same window
// object serves every opening.
void TfMZFIX_kpd::Fill(std::string_view month, std::string_view year, std::string_view percent) {
    Edit1.SetText(std::string(month));
    Edit2.SetText(std::string(year));
    Edit3.SetText(std::string(percent));
}

void TfMZFIX_kpd::bpocitejClick() {
    bool reported = false;
    // The texts go over unparsed, in the order of the choice's fields. Only the "ANO" button is
    // asked; "NE" simply means that it is not checked.
    const Status s = RunFixedWage({Edit1.Text(), Edit2.Text(), Edit3.Text(), RadioButton1.Checked()}, &reported);
    if (!s && !s.error().empty()) ShowMessage(s.error());
    // A report written before a failure is shown all the same.
    if (reported) ShowReport(kFixedWageReport);
}

TfMZFIX_kpd& fMZFIX_kpd() {
    // Built at the first call and kept until the program ends, so its state carries over from one
    // opening to the next.
    static TfMZFIX_kpd window;
    return window;
}

void InstallFixedWage() {
    // Registration only stores the handler; the window itself is built when the menu first calls
    // it. The edits are filled before the window is shown, since ShowModal returns only after it
    // is closed.
    Modules().Register(handover::kFixedWage, [](std::string_view month, std::string_view year,
                                                std::string_view percent) {
        TfMZFIX_kpd& window = fMZFIX_kpd();
        window.Fill(month, year, percent);
        window.ShowModal();
    });
}

}  // namespace zido

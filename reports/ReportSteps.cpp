/*
 * Puts a report's opening questions to the user through list, tick and yes/no dialogs and turns
 * the answers into file names, key lists and filters. The year is shared state: YearChoice stores
 * it as the chosen year context and KeyMarking reads it to pick its code list, so the year has to
 * be settled first. ReadReportItems feeds both kinds of data file through one callback, and
 * EmployeeLookup finds the person belonging to an item. The text goes out through ReportFrame in
 * the order Open, PageHeader, lines, Finish; the frame itself counts only the header's lines.
 */
#include "reports/ReportSteps.h"

#include <algorithm>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeScramble.h"
#include "platform/os/end_request.h"
#include "registers/Cis60.h"
#include "registers/Cis61.h"
#include "registers/Cis62.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/sort.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "net/SheetLine.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// A file of zero length counts as no data, so YearChoice treats a year with an empty file as not
// available.
bool StepFileHasData(const std::string& name) { return FileSizeRetry(DataPath(name)) > 0; }

// Four digits come out whatever goes in: a negative year is taken as 0, and a longer one keeps its
// last four digits, 12024 becoming 2024.
std::string FourDigitYear(int year) { return FormatNumZero("@@@@", static_cast<long double>(year < 0 ? 0 : year % 10000)); }

// Collects the keys of the marked rows of a list window in row order and
// clears the marks, so that the list opens unmarked the next time.
template <class List, class KeyOf>
std::vector<std::string> TakeMarkedRows(List& list, std::size_t limit, KeyOf keyOf) {
    std::vector<std::string> marked;
    for (const ShownRow row : list.MarkedRows()) {
        // Marks beyond the limit are left out without a message, the first rows of the list being
        // kept; the marks are still cleared below.
        if (marked.size() >= limit) break;
        // The record is loaded first because keyOf is given the list's current record, not the
        // row.
        list.ReadRecord(row.n);
        marked.push_back(keyOf(list.Record()));
    }
    list.ClearMarks();
    return marked;
}

// Shows a list for marking its rows: on its first row, after the message,
// with the help line telling the keys that mark (Insert, Ctrl+Z and Ctrl+K
// mark rows of the list window; Esc ends).
template <class List>
void ShowForMarking(List& list, std::string_view message, std::string_view helpLine) {
    list.OpenList();
    // An empty list has no first row to go to.
    if (list.GetRowCount() >= 1) list.GoToRow(1, 0);
    ShowMessage(message);
    list.SetHelpLine(std::string(helpLine));
    // Shown at once, not only from the first key on.
    list.Redraw();
    // The user marks rows while this call runs, so the callers collect the marks only after it has
    // returned.
    list.ShowModal();
}

}  // namespace

ReportData FileChoice(int column, int row) {
    const int chosen = ChooseFromList(column, row, NoHelp, {"Měsíční    "_cp, "Nárustový"_cp, "K O N E C"},
                                      " Pracovat se souborem ");
    // Esc ends the report as " K O N E C " does: no data file is taken
    // without the user's choice of it.
    if (chosen == 1) return ReportData::kMonth;
    if (chosen == 2) return ReportData::kCumulative;
    return ReportData::kEnd;
}

bool YearChoice(int column, int row) { return YearChoice(column, row, tYearChoiceRule{}); }

// Loops until the needed files hold data. It gives false when the program is asked to end, when
// the rule refuses the year, or when the user declines another try; only an unavailable year leads
// to a new question.
bool YearChoice(int column, int row, const tYearChoiceRule& rule) {
    for (;;) {
        if (os::EndRequested()) return false;
        // The year is offered and told in four digits, "0000" after an
        // answer that is no year: the field keeps its four places for the
        // next answer. A cancelled dialog still gives the text in its field.
        AskValues(column, row, NoHelp, {"pracovat s rokem : ", FourDigitYear(ChosenYearContext().year)}, "VOLBA ROKU");
        const int answer = StrToIntLoose(DialogResults(1));
        // Negative input becomes 0 and longer input is cut to four digits, so the year is within 0
        // to 9999 from here on.
        const int year = answer < 0 ? 0 : answer % 10000;
        // The test for 0 comes first so that an answer of 0 is not taken for the processing year
        // when the rule names none.
        const YearFiles files =
            rule.processingYear != 0 && year == rule.processingYear ? YearFiles::Current : YearFiles::Archives;
        const tYearContext context = YearContextOf(year, files);
        // Stored before any check, so the year stays chosen even when the function then returns
        // false, and the next round of the loop offers it again.
        SetChosenYearContext(context);
        if (rule.chosen) rule.chosen(context.year);
        if (rule.refusal) {
            if (const std::string refused = rule.refusal(year); !refused.empty()) {
                ShowMessage(refused);
                // A refusal ends the choice at once; the user is not asked for another year.
                return false;
            }
        }
        // With kEmployees the cumulative file is not looked at, so its absence does not hold up
        // the report.
        const bool cumulative = rule.needed == YearFilesNeeded::kEmployees || StepFileHasData(context.cumulativeFile);
        if (cumulative && StepFileHasData(context.employeeFile)) return true;
        if (!AskYesNo(0, 0, YearNotAvailableText(FourDigitYear(context.year)))) return false;
    }
}

tMonthMarks MonthMarking(int column, int row, std::string_view title) {
    // A cancelled dialog and a confirmed one without ticks look alike here; a caller that must
    // tell them apart uses MonthMarkingAnswer.
    return MonthMarkingAnswer(column, row, title, 32).value_or(tMonthMarks{});
}

std::optional<tMonthMarks> MonthMarkingAnswer(int column, int row, std::string_view title, std::size_t firstWidth) {
    // Index 0 stays false, so that a month's number is its index.
    tMonthMarks marks{};
    std::vector<std::string> items;
    for (int m = 1; m <= 12; ++m) items.push_back((m < 10 ? " " : "") + std::to_string(m));
    // Trailing blanks bring the first item to firstWidth characters. A width below 2 would cut
    // into the text " 1".
    items[0].resize(firstWidth, ' ');
    if (!ChooseOptions(column, row, NoHelp, items, title)) return std::nullopt;
    for (int m = 1; m <= 12; ++m) marks[static_cast<std::size_t>(m)] = DialogResults(m) == "A";
    return marks;
}

std::vector<std::string> KeyMarking() {
    constexpr std::string_view message = "V následující tabulce označte Insertem klíče ML, které se mají vypsat."_cpv;
    constexpr std::string_view helpLine =
        " INSERT=Označ/odznač klíč ML   Ctrl+Z-začátek Ctrl+K-konec vybraného úseku    ECS=konec"_cpv;
    // Every key of the list can be marked (the lists hold keys 1 to 400):
    // no mark is dropped.
    const auto all = static_cast<std::size_t>(-1);
    std::vector<std::string> keys;
    // The two code lists have different window and record types, hence the same steps twice: 2007
    // takes list 61, 2008 already list 60.
    if (StrToIntLoose(ChosenYear()) < 2008) {
        TfCis61& list = fCis61();
        ShowForMarking(list, message, helpLine);
        keys = TakeMarkedRows(list, all, [](const tSheetKeyPre2008& r) { return r.key.str(); });
        // The list is finished only after TakeMarkedRows, which still reads its records.
        list.Finish();
    } else {
        TfCis60& list = fCis60();
        ShowForMarking(list, message, helpLine);
        keys = TakeMarkedRows(list, all, [](const tSheetKey& r) { return r.key.str(); });
        list.Finish();
    }
    return keys;
}

std::vector<std::string> CategoryMarking(std::size_t limit) {
    TfCis62& list = fCis62();
    ShowForMarking(list, "V následující tabulce označte Insertem kategorie, které se mají vybírat do sestavy."_cpv,
                   " INSERT=Označ/odznač kategorii, Ctrl+Z-začátek Ctrl+K-konec vybraného úseku  ECS=konec"_cpv);
    std::vector<std::string> categories =
        TakeMarkedRows(list, limit, [](const tCategory& r) { return r.category.str(); });
    list.Finish();
    return categories;
}

bool ChooseReportData(int column, int row, tReportDataChoice& c) {
    // Resetting to the defaults drops an earlier choice: for the month's data the struct keeps
    // "ml.dta", "pr2000.dta" and an empty year.
    c = {};
    c.data = FileChoice(column, row);
    if (c.data == ReportData::kEnd) return false;
    if (c.data == ReportData::kCumulative) {
        if (!YearChoice(column, row)) return false;
        // The names are fetched after YearChoice because they follow the year it has just set.
        c.dataFile = YearCumulativeFile();
        c.employeeFile = YearEmployeeFile();
        c.year = ChosenYear();
    }
    return true;
}

Status ReadReportItems(ReportData data, const std::string& file, const ReportItemSink& each) {
    const std::string path = DataPath(file);
    // The lock lasts until the function returns, so it is also held while the callback runs.
    ScopedDataLock lock(path, "R");
    if (data == ReportData::kCumulative) {
        std::vector<tCumulativeItem> items;
        if (Status s = ReadRecords(path, items); !s) return s;
        // The callback starts only after the whole file has been read, so a failed read delivers
        // no items. The personal number is a view into the local records; a callback that keeps it
        // must copy it.
        for (const tCumulativeItem& i : items) each(i.personalNo.view(), i.key, i.month, i.amount);
    } else {
        std::vector<tSheetLine> lines;
        if (Status s = ReadRecords(path, lines); !s) return s;
        for (const tSheetLine& l : lines) each(l.personalNo.view(), l.key, 1, l.amount);
    }
    return {};
}

// Compares as numbers, so a marked "05" passes category 5. With nothing marked no category passes;
// an empty list does not mean all.
bool CategoryIncluded(const std::vector<std::string>& marked, int category) {
    return std::any_of(marked.begin(), marked.end(),
                       [category](const std::string& c) { return StrToIntLoose(c) == category; });
}

std::string CentreChoice(int column, int row) {
    const bool confirmed =
        AskValues(column, row, NoHelp, {"Středisko : (nic=všechna střediska)"_cp, "     "}, "Výběr střediska "_cp);
    const std::string answer = DialogResults(1);
    if (!confirmed || answer.empty() || answer == "     ") return std::string(kAllCentres);
    std::string centre = RemoveBlanks(answer);
    // An answer of blanks alone, however many, means all centres too.
    if (centre.empty()) return std::string(kAllCentres);
    // Zeros fill the left side up to five characters: "12" becomes "00012". Longer input is left
    // as it is.
    if (centre.size() < 5) centre.insert(0, 5 - centre.size(), '0');
    return centre;
}

bool CentreIncluded(std::string_view choice, std::string_view centre) {
    // The comparison is by exact text, so an employee's centre must come in the same zero-filled
    // form, "00012" and not "12".
    return choice == kAllCentres || choice == centre;
}

const std::vector<std::string>& StandardSortItems() {
    static const std::vector<std::string> items = {" dle os.čísel "_cp, " dle jmen "_cp, " dle střed.+os.čísel "_cp,
                                                   " dle střed.+jmen"_cp};
    return items;
}

int SortChoice(const std::vector<std::string>& items) {
    // Esc is "not now": the report is not run.
    const int chosen = ChooseFromList(20, 10, NoHelp, items, " Způsob setřízení "_cp);
    // Any result outside the list becomes 0, so callers have a single value to test before they
    // run the report.
    return chosen >= 1 && chosen <= static_cast<int>(items.size()) ? chosen : 0;
}

bool BirthNumberQuestion(int column, int row) {
    return AskYesNo(column, row, "tisk s rodným číslem? (A,N)"_cp);
}

EmployeeLookup::EmployeeLookup() = default;
EmployeeLookup::~EmployeeLookup() = default;

Status EmployeeLookup::Open(const std::string& file) {
    const std::string path = DataPath(file);
    lock_ = std::make_unique<ScopedDataLock>(path, "R");
    if (Status s = ReadRecords(path, records_); !s) return s;
    keys_.clear();
    // Remembered positions refer to the records read before and would point at the wrong people in
    // a new file.
    searched_.clear();
    keys_.reserve(records_.size());
    // keys_ runs parallel to records_, so a position found in one serves the other. The binary
    // search relies on the file being in ascending order of these upper-cased numbers.
    for (const tEmployee& e : records_) keys_.push_back(UpperCz(e.personalNo.view()));
    return {};
}

// The pointer leads either into records_ or to found_, which the next call may overwrite. A caller
// that needs two employees at a time must copy the first.
const tEmployee* EmployeeLookup::Find(std::string_view personalNo) {
    if (records_.empty()) return nullptr;
    std::string key = UpperCz(personalNo);
    auto known = searched_.find(key);
    if (known == searched_.end()) {
        // Positions count from 1, as the search bounds show, while the vectors count from 0; hence
        // the i - 1 here and the at - 1 below.
        const std::int32_t at = BinarySearchCb(
            key, 1, static_cast<std::int32_t>(keys_.size()),
            [this](std::int32_t i) { return keys_[static_cast<std::size_t>(i - 1)]; }, 0);
        // Failed searches are remembered too, so an unknown number costs one search however often
        // it recurs.
        known = searched_.emplace(std::move(key), at).first;
    }
    const std::int32_t at = known->second;
    if (at < 1) return nullptr;
    const tEmployee& e = records_[static_cast<std::size_t>(at - 1)];
    if (!ScrambleSwitch()) return &e;
    // Unscrambling works on a copy; done in records_ itself, it would be applied again when the
    // same person is looked up later.
    found_ = e;
    UnscrambleEmployee(found_);
    return &found_;
}

std::string PrintedBirthNumber(const tEmployee& e) {
    std::string suffix = e.birthNoSuffix.str();
    // Brings the suffix to exactly four characters, "123" becoming "123 ", which keeps the printed
    // column aligned.
    suffix.resize(4, ' ');
    return BirthDatePart(e) + "/" + suffix;
}

const std::array<unsigned char, 256>& ReportCollation() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const std::string one = UpperCz(StripDiacritics(std::string(1, static_cast<char>(b))));
            // A byte whose conversion does not give exactly one character stands for itself, so
            // the table has a value for all 256 bytes.
            t[static_cast<std::size_t>(b)] = static_cast<unsigned char>(one.size() == 1 ? one[0] : static_cast<char>(b));
        }
        return t;
    }();
    return table;
}

int ReportPageLength() { return Settings().PageLines > 0 ? Settings().PageLines : 64; }

void ReportFrame::Open() {
    OpenReport(name_, width_);
    // Page 0 makes PageDue true, so the first lines are preceded by a header.
    page_ = 0;
    lines_ = 0;
}

void ReportFrame::PageHeader(const std::vector<std::string>& titles, std::string_view columns,
                             std::string_view csvColumns) {
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine(ReportTitleLine(page_, HeaderDate::kNoBlank, gap_));
    ReportLine("");
    for (const std::string& t : titles) ReportLine(t);
    ReportLine(columns);
    // The column names go into the CSV output once, so later page breaks do not interrupt its
    // data.
    if (page_ == 1) ReportCsvLine(csvColumns);
    ReportLine(RepeatChar(132, '='));
    // The count starts at a fixed 8, which matches two title lines: form feed, blank, title line,
    // blank, two titles, columns and rule.
    lines_ = 8;
}

// Writing does not move the line count. The caller advances it with SetLines; otherwise PageDue
// goes on seeing the header's 8.
void ReportFrame::Line(std::string_view text) { ReportLine(text); }
void ReportFrame::Csv(std::string_view text) { ReportCsvLine(text); }

void ReportFrame::Finish() {
    // Closed first, since ShowReport is given nothing but the report's name.
    CloseReport();
    ShowReport(name_);
}

}  // namespace zido

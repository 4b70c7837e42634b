/*
 * Shows and edits the year's twelve month records and fills them from the cumulative sheets.
 * OpenMonthData sets the file name before the list opens and creates the months when the file is
 * empty. A fill goes from FillFromCumulative to FillFromTotals and, if the user agrees, to Spread;
 * both of the latter gather all twelve months in memory before writing. Records pass through the
 * shared buffer rec_, so a month that must outlive the next read is copied out first.
 */
#include "tax/MzRVZD10.h"

#include <algorithm>
#include <array>
#include <functional>

#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "services/records/ChosenYear.h"
#include "tax/Mzvd.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/base/PopupItems.h"

namespace zido {

namespace {

namespace mf = month_data_field;

long double RowAmount(const Real48& r) { return static_cast<long double>(r); }

// The amounts of a month in the listing's order: columns 1, 2, 3, 4 to 10
// and the paid.
std::array<const Real48*, 11> ListedAmounts(const tMonthDataRecord& r) {
    // These point into r, so they are good only as long as that record is unchanged. The paid must
    // stay last: the listing prints index 10 with a wider mask.
    return {&r.column1, &r.column2, &r.column3, &r.column4, &r.column5, &r.column6,
            &r.column7, &r.column8, &r.column9, &r.column10, &r.paid};
}

}  // namespace

// One window serves all openings and keeps its members between them, so OpenMonthData sets the
// file name anew each time.
TfMzRVZD10& fMzRVZD10() {
    static TfMzRVZD10 window;
    return window;
}

// The list's declaration names no file because it depends on the year; it is supplied here from
// file_.
void TfMzRVZD10::BeforeSetup(SoubSetup& setup) { setup.file = file_; }

void TfMzRVZD10::OpenOnFile() {
    OpenList();
    SetCaption(std::string(kMonthDataList.windowCaption) + ChosenYear());
    SetUpPopupItems(PopupMenu1, {
        {"A1", "Oprava věty  &MEZERA"_cpv, [this] { EditRecord(); }},
        {"b1", "&Přidej větu"_cpv, [this] { NewRecord(0); }},
        {"c1", "&Zruš větu"_cpv, [this] { DeleteRecord(0); }},
        {"e1", "&Hledej záznam"_cpv, [this] { KlNajdiClick(); }},
        {"f1", "Předplň údaji z nár.ML"_cpv, [this] { FillFromCumulative(); }},
        {"g1", "Grafický  výkaz"_cpv, [this] { KeyF7(0); }},
        {"k1", "&Opis", [this] { K1Click(); }},
    });
    if (forms::MenuItem* item = PopupMenu1.Find("k1")) item->SetShortCut(forms::kCtrlCode + 'O');
}

bool TfMzRVZD10::OpenMonthData(const std::string& file) {
    file_ = file;
    OpenOnFile();
    if (!Table().IsOpen()) return false;
    if (RowCount > 0) return true;
    // A new year: its twelve months, empty, written as the file's whole
    // content in one step, so that a write that fails (told once) leaves
    // no month of them. Under the update lock of the appends where there
    // is one, and only while the file is still empty: another station's
    // months stay.
    std::vector<std::string> months;
    // The template is loaded again for each month, so that nothing but the month number differs
    // between the records.
    for (int m = 1; m <= 12; ++m) {
        LoadTemplate();
        rec_.month = FormatNumZero("@@", Real48(static_cast<long double>(m)));
        const std::span<char> record = RecordBuffer();
        months.emplace_back(record.begin(), record.end());
    }
    const bool locked = Table().LockForUpdate();
    ScopeExit unlock([&] {
        if (locked) Table().UnlockForUpdate();
    });
    // Reopened after the lock was asked for, so that the row count includes months another station
    // wrote since the first opening.
    ReopenFile();
    if (RowCount == 0) {
        if (const int rc = ReplaceRecords(months)) {
            ShowMessage(FileError(" pise soubor: ", FileName, rc));
            return false;
        }
    }
    // The list is opened again on them, so that its window is laid out for
    // twelve rows.
    Finish();
    OpenOnFile();
    return Table().IsOpen();
}

bool TfMzRVZD10::FillFromCumulative() {
    int year = 0;
    bool failed = false;
    if (std::optional<std::vector<tMonthTotalsRow>> totals = RunMonthTotals(kSheetsTotalsMode, year, &failed))
        return FillFromTotals(*totals);
    // No totals and no failure means the user ended the run, which counts as success.
    return !failed;
}

bool TfMzRVZD10::FillFromTotals(const std::vector<tMonthTotalsRow>& totals) {
    ReopenFile();
    // The first twelve records by their place, whatever months they held;
    // a file of fewer gets the missing months. Every month is filled
    // before anything is written; the first write that fails (told) ends
    // the fill.
    const int stored = std::min(RowCount, 12);
    std::array<tMonthDataRecord, 12> months{};
    bool nothingToPay = false;
    for (int m = 1; m <= 12; ++m) {
        if (m > stored) LoadTemplate();
        else if (!ReadRecordTold(m)) return false;
        // The fill must stay the left operand: with the flag first, the first month with nothing
        // to pay would stop the later months from being filled.
        nothingToPay = FillMonthFromTotals(rec_, totals, m) || nothingToPay;
        months[static_cast<std::size_t>(m - 1)] = rec_;
    }
    std::vector<int> rows;
    for (int m = 1; m <= stored; ++m) rows.push_back(m);
    // Stored records are rewritten and the missing ones appended. With 10 stored, rows 1 to 10 are
    // written in place, then 11 and 12 are added, unless a write has failed.
    bool written = WriteRows(rows, [&](int row) { rec_ = months[static_cast<std::size_t>(row - 1)]; });
    for (int m = stored + 1; written && m <= 12; ++m) {
        rec_ = months[static_cast<std::size_t>(m - 1)];
        written = AppendRecordTold(m);
    }
    // Brings the row count up to date with the appended months before Spread reads rows 1 to 12.
    ReopenFile();
    Redraw();
    if (!written) return false;
    if (nothingToPay && AskYesNo(0, 0, kSpreadQuestion)) return Spread();
    return true;
}

// Needs twelve stored records, which the fill has ensured. A failed read returns before anything
// is written, and the leftover is reported only once the months are on disk.
bool TfMzRVZD10::Spread() {
    std::array<tMonthDataRecord, 12> months{};
    for (int m = 1; m <= 12; ++m) {
        if (!ReadRecordTold(m)) return false;
        months[static_cast<std::size_t>(m - 1)] = rec_;
    }
    const long double left = SpreadRefunds(months);
    std::vector<int> rows;
    for (int m = 1; m <= 12; ++m) rows.push_back(m);
    const bool written = WriteRows(rows, [&](int row) { rec_ = months[static_cast<std::size_t>(row - 1)]; });
    Redraw();
    if (!written) return false;
    if (left > 0)
        ShowMessage("Přeplatek z ročního vyúčtování "_cp + CutBlanks(FormatNum("##########", Real48(left))) +
                    " Kč nebylo možné rozpočítat do měsíců, zůstává ve sl.4 za prosinec."_cp);
    return true;
}

void TfMzRVZD10::FormatRow() {
    const tMonthDataRecord& r = shown_;
    // Texts are indexed by field number from 1, so slot 0 stays empty.
    ColumnTexts.assign(static_cast<std::size_t>(FieldCount) + 1, std::string());
    ColumnTexts[mf::kMonth] = r.month.str();
    const Real48* amounts[] = {&r.column1, &r.column2, nullptr,    &r.column3, &r.column4, &r.column5, &r.column6,
                               &r.column7, &r.column8, &r.column9, &r.column10, &r.paid,   &r.employees};
    for (int f = mf::kColumn1; f <= mf::kEmployees; ++f) {
        // The null entry marks the decision, the one text field among the amounts: field 4 less 2
        // gives index 2, which is null, so its text is shown instead.
        const Real48* a = amounts[f - mf::kColumn1];
        ColumnTexts[static_cast<std::size_t>(f)] = a ? FormatNum("#########-", *a) : r.decision.str();
    }
    ColumnTexts[15] = r.note1.str();
    ColumnTexts[16] = r.note2.str();
    ColumnTexts[17] = r.bonusNote.str();
}

// The field being left is taken from `text`, the others from the edit window. Field 0 matches none
// of the columns, so then all values come from the window.
void TfMzRVZD10::DeriveEdits(int field, const std::string& text) {
    const auto c = [&](int f) { return StrToFloatLoose(f == field ? text : FieldEditText(f)); };
    const long double c9 = MonthColumn9(c(mf::kColumn1), c(mf::kColumn3), c(mf::kColumn4), c(mf::kColumn5));
    SetFieldEditText(mf::kColumn8,
                     FormatNumOf("##########", MonthColumn8(c(mf::kColumn4), c(mf::kColumn5), c(mf::kColumn6),
                                                            c(mf::kColumn7))));
    SetFieldEditText(mf::kColumn9, FormatNumOf("##########", c9));
    // Only a new record has its paid amount follow column 9; when an existing one is edited, the
    // paid amount entered there is kept.
    if (adding_) SetFieldEditText(mf::kPaid, FormatNumOf("##########", c9));
}

void TfMzRVZD10::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    // The decision's text lies between columns 2 and 3 and is skipped, as are the derived columns
    // and those after them.
    if ((field >= mf::kColumn1 && field <= mf::kColumn2) || (field >= mf::kColumn3 && field <= mf::kColumn7))
        DeriveEdits(field, text);
}

// The flag is up just for the base call, during which DeriveEdits also fills in the paid amount.
void TfMzRVZD10::NewRecord(int code) {
    adding_ = true;
    TfCodeList::NewRecord(code);
    adding_ = false;
}

void TfMzRVZD10::KlapkaF2() {
    // Derived once more before the base handles F2, so that anything typed into columns 8 or 9 is
    // replaced by the computed values.
    DeriveEdits(0, {});
    TfCodeList::KlapkaF2();
}

void TfMzRVZD10::KeyF7(int) { fmzvd().Open(); }

void TfMzRVZD10::K1Click() {
    ReopenFile();
    const std::string report = MonthDataReportOf(ChosenYearContext().year);
    OpenReport(report, 132);
    std::array<long double, 11> totals{};
    std::vector<tMonthDataRecord> months;
    for (int row = 1; row <= RowCount && row <= 12; ++row) {
        ReadRecord(row);
        // Copied because rec_ is overwritten by the next row, while the notes are printed only
        // after the totals.
        months.push_back(rec_);
        std::string line = rec_.month.str() + " ";
        const auto amounts = ListedAmounts(rec_);
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            totals[i] += RowAmount(*amounts[i]);
            AppendMask(line, "#########", *amounts[i]);
            line += ' ';
        }
        AppendMask(line, "####", rec_.employees);
        ReportLine(line);
    }
    std::string total = "** ";
    // Stops before the paid, whose sum follows with an 18-place mask. Employees are listed by
    // month but not summed.
    for (std::size_t i = 0; i < 10; ++i) {
        AppendMask(total, "#########", Real48(totals[i]));
        total += ' ';
    }
    AppendMask(total, "##################", Real48(totals[10]));
    ReportLine(total);
    // The first note gets a line for each month even when blank; the second and the bonus note are
    // printed only when they hold text.
    for (const tMonthDataRecord& r : months) {
        ReportLine(FormatNum("##", Real48(static_cast<long double>(StrToIntLoose(r.month.view())))) + ":" +
                   r.note1.str());
        if (!CutBlanks(r.note2.view()).empty()) ReportLine("   " + r.note2.str());
        if (!CutBlanks(r.bonusNote.view()).empty()) ReportLine("   " + r.bonusNote.str());
    }
    CloseReport();
    ShowReport(report);
    Redraw();
}

}  // namespace zido

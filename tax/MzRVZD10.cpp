#include "tax/MzRVZD10.h"

#include <array>
#include <functional>

#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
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
    return {&r.column1, &r.column2, &r.column3, &r.column4, &r.column5, &r.column6,
            &r.column7, &r.column8, &r.column9, &r.column10, &r.paid};
}

}  // namespace

TfMzRVZD10& fMzRVZD10() {
    static TfMzRVZD10 window;
    return window;
}

void TfMzRVZD10::BeforeSetup(SoubSetup& setup) { setup.file = file_; }

bool TfMzRVZD10::OpenMonthData(const std::string& file) {
    file_ = file;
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
    if (!Table().IsOpen()) return false;
    // A new year: its twelve months, empty. The list is opened again on
    // them, so that its window is laid out for twelve rows.
    if (RowCount == 0) {
        std::vector<std::string> months;
        for (int m = 1; m <= 12; ++m) {
            LoadTemplate();
            rec_.month = FormatNumZero("@@", Real48(static_cast<long double>(m)));
            const std::span<char> record = RecordBuffer();
            months.emplace_back(record.begin(), record.end());
        }
        AppendRecords(months);
        Finish();
        return OpenMonthData(file);
    }
    return true;
}

void TfMzRVZD10::FillFromCumulative() {
    int year = 0;
    if (std::optional<std::vector<tMonthTotalsRow>> totals = RunMonthTotals(kSheetsTotalsMode, year))
        FillFromTotals(*totals);
}

void TfMzRVZD10::FillFromTotals(const std::vector<tMonthTotalsRow>& totals) {
    ReopenFile();
    bool nothingToPay = false;
    // The first twelve records by their place, whatever months they held;
    // a file of fewer gets the missing months.
    for (int m = 1; m <= 12; ++m) {
        if (m <= RowCount) ReadRecord(m);
        else LoadTemplate();
        nothingToPay = FillMonthFromTotals(rec_, totals, m) || nothingToPay;
        if (m <= RowCount) WriteRecord(m);
        else AppendRecord(m);
        ReopenFile();
    }
    Redraw();
    if (nothingToPay && AskYesNo(0, 0, kSpreadQuestion)) Spread();
}

void TfMzRVZD10::Spread() {
    std::array<tMonthDataRecord, 12> months{};
    for (int m = 1; m <= 12; ++m) {
        ReadRecord(m);
        months[static_cast<std::size_t>(m - 1)] = rec_;
    }
    const long double left = SpreadRefunds(months);
    for (int m = 1; m <= 12; ++m) {
        rec_ = months[static_cast<std::size_t>(m - 1)];
        WriteRecord(m);
    }
    Redraw();
    if (left > 0)
        ShowMessage("Přeplatek z ročního vyúčtování "_cp + CutBlanks(FormatNum("##########", Real48(left))) +
                    " Kč nebylo možné rozpočítat do měsíců, zůstává ve sl.4 za prosinec."_cp);
}

void TfMzRVZD10::FormatRow() {
    const tMonthDataRecord& r = shown_;
    ColumnTexts.assign(static_cast<std::size_t>(FieldCount) + 1, std::string());
    ColumnTexts[mf::kMonth] = r.month.str();
    const Real48* amounts[] = {&r.column1, &r.column2, nullptr,    &r.column3, &r.column4, &r.column5, &r.column6,
                               &r.column7, &r.column8, &r.column9, &r.column10, &r.paid,   &r.employees};
    for (int f = mf::kColumn1; f <= mf::kEmployees; ++f) {
        const Real48* a = amounts[f - mf::kColumn1];
        ColumnTexts[static_cast<std::size_t>(f)] = a ? FormatNum("#########-", *a) : r.decision.str();
    }
    ColumnTexts[15] = r.note1.str();
    ColumnTexts[16] = r.note2.str();
    ColumnTexts[17] = r.bonusNote.str();
}

void TfMzRVZD10::DeriveEdits(int field, const std::string& text) {
    const auto c = [&](int f) { return StrToFloatLoose(f == field ? text : FieldEditText(f)); };
    const long double c9 = MonthColumn9(c(mf::kColumn1), c(mf::kColumn3), c(mf::kColumn4), c(mf::kColumn5));
    SetFieldEditText(mf::kColumn8,
                     FormatNumOf("##########", MonthColumn8(c(mf::kColumn4), c(mf::kColumn5), c(mf::kColumn6),
                                                            c(mf::kColumn7))));
    SetFieldEditText(mf::kColumn9, FormatNumOf("##########", c9));
    if (adding_) SetFieldEditText(mf::kPaid, FormatNumOf("##########", c9));
}

void TfMzRVZD10::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if ((field >= mf::kColumn1 && field <= mf::kColumn2) || (field >= mf::kColumn3 && field <= mf::kColumn7))
        DeriveEdits(field, text);
}

void TfMzRVZD10::NewRecord(int code) {
    adding_ = true;
    TfCodeList::NewRecord(code);
    adding_ = false;
}

void TfMzRVZD10::KlapkaF2() {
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
    for (std::size_t i = 0; i < 10; ++i) {
        AppendMask(total, "#########", Real48(totals[i]));
        total += ' ';
    }
    AppendMask(total, "##################", Real48(totals[10]));
    ReportLine(total);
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

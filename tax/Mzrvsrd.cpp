/*
 * Runs the two annual tax statements from one small window. The withholding button has the company
 * and firm parameters edited, takes the month totals and writes the file from two of their rows.
 * The advance-tax button fills the monthly data and lets the statement navigator prefill its
 * sheets and write the XML. Each action stops before writing when its month figures could not be
 * obtained.
 */
#include "tax/Mzrvsrd.h"

#include "closing/CumulativeSheets.h"
#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "registers/Firmpar.h"
#include "registers/MzFma.h"
#include "services/common/message.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MonthData.h"
#include "tax/MzRVZD10.h"
#include "tax/Mzvd.h"

namespace zido {

namespace {

constexpr int kSrdWithheldKey = 321, kSrdKey325 = 325;

}  // namespace

EpoWithholdingMonths WithholdingMonthsOf(const std::vector<tMonthTotalsRow>& totals) {
    EpoWithholdingMonths months;
    // A key is a record number counted from 1, so key 321 is element 320. With fewer rows the
    // pointer is null and the months of that key keep their initial values.
    const auto row = [&totals](int key) -> const tMonthTotalsRow* {
        return totals.size() >= static_cast<std::size_t>(key) ? &totals[static_cast<std::size_t>(key - 1)] : nullptr;
    };
    for (std::size_t m = 0; m < 12; ++m) {
        if (const tMonthTotalsRow* a = row(kSrdWithheldKey)) months.withheld[m] = a->month[m];
        if (const tMonthTotalsRow* b = row(kSrdKey325)) months.key325[m] = b->month[m];
    }
    return months;
}

Tfmzrvsrd::Tfmzrvsrd()
    : Form("fmzrvsrd"),
      Label1(Add<forms::Label>("Label1")),
      Button1(Add<forms::Button>("Button1")),
      Button3(Add<forms::Button>("Button3")),
      Button2(Add<forms::Button>("Button2")) {
    SetCaption("Roční vyúčtování srážkové daně - pomůcka pro zpracování výkazu přes Portál české daňové správy"_cp);
    SetClientSize(600, 200);
    SetKeyPreview(true);
    // The note in lines that fit the window.
    Label1.SetCaption(
        "Do souboru jsou hodnoty načteny z nárustových ML z klíčů ML 321 a 325.\r\n"_cp
        "Případné rozdíly a odchylky při placení daně si musíte opravit po\r\n"_cp
        "načtení na Portále české daňové správy"_cp);
    Label1.SetBounds(8, 8, 584, 54);
    Button1.SetCaption("Příprava XML - srážková daň"_cp);
    Button1.SetBounds(8, 80, 300, 25);
    Button3.SetCaption("Příprava XML - zálohová daň"_cp);
    Button3.SetBounds(8, 115, 300, 25);
    Button2.SetCaption("Vstup na Portál české daňové správy"_cp);
    Button2.SetBounds(8, 150, 300, 25);
    Button1.SetTabOrder(0);
    Button3.SetTabOrder(1);
    Button2.SetTabOrder(2);
    Button1.OnClick([this] { Button1Click(); });
    Button3.OnClick([this] { Button3Click(); });
    Button2.OnClick([] { os::OpenInBrowser(kEpoPortal); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        Close();
    });
    // The window is one static object, so closing hides it and the next opening reuses it.
    OnClose([](forms::CloseAction& action) { action = forms::CloseAction::kHide; });
}

void Tfmzrvsrd::Button1Click() {
    // The company data checked and corrected first, then the parameters of
    // the statements.
    TfMzFma& firm = fMzFma();
    firm.LoadCompany();
    firm.EditRecord();
    tCompany company{};
    // Row 1 is read after the editing, so the statement carries the corrected company; with no row
    // the company stays zeroed. The record is copied before Finish is called on its window.
    if (firm.GetRowCount() >= 1) {
        firm.ReadRecord(1);
        company = firm.Record();
    }
    firm.Finish();
    LoadFirmParams();
    EditFirmParams();
    int year = 0;
    // An empty result means no totals, and then no file is written; the company and parameter
    // edits have already taken place.
    if (std::optional<std::vector<tMonthTotalsRow>> totals = RunMonthTotals(kSheetsTotalsMode, year))
        WriteDpsvd2File(WithholdingMonthsOf(*totals), company);
}

void Tfmzrvsrd::Button3Click() {
    // A failure of the months (told once) ends the action: no sheet is
    // prefilled and no file written from months not filled.
    TfMzRVZD10& months = fMzRVZD10();
    if (months.OpenMonthData(MonthDataFileOf(ChosenYearContext().year)) && months.FillFromCumulative())
        fmzvd().PrefillAndWriteXml();
    // Runs after success and failure alike, and after the XML: the prefill takes its rows from
    // this list while it is visible, otherwise from the year's file.
    months.Finish();
}

Tfmzrvsrd& fmzrvsrd() {
    static Tfmzrvsrd window;
    return window;
}

}  // namespace zido

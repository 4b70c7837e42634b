#include "tax/MZROZU.h"

#include <string>

#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/legalyears.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MZRZT24.h"
#include "tax/MZ_RZD.h"
#include "tax/MzRVZD10.h"
#include "tax/Mzrvsrd.h"
#include "tax/MzRZA14.h"
#include "tax/MzRZA23.h"
#include "tax/MzRZA24.h"
#include "tax/SettlementYear.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

constexpr int kCellWidth = 8, kCellHeight = 18;

bool HasData(std::string_view file) { return FileSizeRetry(DataPath(std::string(file))) > 0; }

std::string ParametersFile() { return DataPath("MZ.PAR"); }

// The hub's width in cells: it stands whole on a terminal of 80 columns.
constexpr int kHubCells = 78;

// A button as wide as its caption; a caption longer than the hub's room
// right of the column goes on a second row.
void PlaceButton(forms::Button& b, std::string_view caption, int column, int row) {
    b.SetCaption(std::string(caption));
    const int room = kHubCells - 2 - column - 2;
    const int cells = static_cast<int>(caption.size()) + 4;
    if (cells <= room) b.SetBounds(column * kCellWidth, row * kCellHeight, cells * kCellWidth, 25);
    else b.SetBounds(column * kCellWidth, row * kCellHeight, room * kCellWidth, 2 * kCellHeight);
}

}  // namespace

TfMZROZU::TfMZROZU()
    : Form("fMZROZU"),
      Label2(Add<forms::Label>("Label2")),
      Label1(Add<forms::Label>("Label1")),
      lZamestnanci(Add<forms::Label>("Label3")),
      lZamestnavatel(Add<forms::Label>("Label4")),
      Button3(Add<forms::Button>("Button3")),
      Button1(Add<forms::Button>("Button1")),
      Button2(Add<forms::Button>("Button2")),
      bdoplnJMHZ(Add<forms::Button>("bdoplnJMHZ")),
      bsrd(Add<forms::Button>("bsrd")),
      Button4(Add<forms::Button>("Button4")) {
    SetCaption("ROČNÍ VYÚČTOVÁNÍ DANÍ "_cp);
    SetBounds(40, 60, kHubCells * kCellWidth, 19 * kCellHeight);
    SetKeyPreview(true);
    Label2.SetCaption("Zvolený rok :"_cp);
    Label2.SetBounds(2 * kCellWidth, 1 * kCellHeight, 14 * kCellWidth, kCellHeight);
    Label1.SetBounds(16 * kCellWidth, 1 * kCellHeight, 6 * kCellWidth, kCellHeight);
    Label1.SetFont(forms::Font{.name = "MS Sans Serif", .size = 15, .bold = true, .colour = forms::kRed});
    PlaceButton(Button3, "Volba roku", 30, 1);
    lZamestnanci.SetCaption(" ZAMĚSTNANCI"_cp);
    lZamestnanci.SetBounds(2 * kCellWidth, 3 * kCellHeight, 20 * kCellWidth, kCellHeight);
    PlaceButton(Button1, "Doplnění údajů pro výpočet ročního vyúčtování zálohové daně"_cp, 2, 4);
    PlaceButton(Button2, "Zpracování rorčního vyúčtování"_cp, 2, 6);
    PlaceButton(bdoplnJMHZ, "Doplnění údajů z ročního vyůčtování daní a vytvoření dat pro JMHZ"_cp, 2, 8);
    lZamestnavatel.SetCaption(" ZA ZAMĚSTNAVATELE"_cp);
    lZamestnavatel.SetBounds(2 * kCellWidth, 11 * kCellHeight, 24 * kCellWidth, kCellHeight);
    PlaceButton(bsrd,
                "Vyúčtování zálohové daně a srážkové daně  za firmu (příprava XML a načtení na portál české daňové správy)"_cp,
                2, 12);
    PlaceButton(Button4, " Vyúčtování zálohové daně ze záv.čin.a f.p. včetně formuláře"_cp, 2, 14);

    Button3.OnClick([this] { Button3Click(); });
    Button1.OnClick([this] { Button1Click(); });
    Button2.OnClick([this] { Button2Click(); });
    bdoplnJMHZ.OnClick([this] { bdoplnJMHZClick(); });
    bsrd.OnClick([this] { bsrdClick(); });
    Button4.OnClick([this] { Button4Click(); });
    // The year is found each time the hub opens. Not at every activation:
    // the hub comes to the top again after each of its own messages and
    // windows, and a year chosen by the button must hold until it closes.
    OnShow([this] { FormActivate(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        SetModalResult(forms::ModalResult::kCancel);
    });
}

void TfMZROZU::ShowYear() { Label1.SetCaption(ChosenYear()); }

void TfMZROZU::FormActivate() {
    std::optional<tProcessingStage> stage;
    // A damaged state file has been told; the hub then works as during an
    // unfinished transfer: nothing is derived from it.
    if (!ReadStageLocked(stage)) {
        ShowYear();
        return;
    }
    stage_ = stage ? *stage : DefaultStage();
    if (stage_.stage.view() == "NR" && stage_.step != 'P') {
        ShowYear();
        ShowMessage(kTransferUnfinished);
        return;
    }
    const int processingYear = StrToIntLoose(stage_.year.view());
    SetChosenYearContext(OpeningYearContext(ParGet(ParametersFile(), kChosenYearKey), processingYear, HasData));
    ShowYear();
}

bool TfMZROZU::YearInForce() const {
    if (ChosenYearContext().year != 0) return true;
    ShowMessage(kTransferUnfinished);
    return false;
}

void TfMZROZU::Button3Click() {
    const int processingYear = StrToIntLoose(stage_.year.view());
    std::string offered = ChosenYear();
    for (;;) {
        if (os::EndRequested()) return;
        const bool confirmed = AskValues(20, 8, NoHelp, {"Pracovat s rokem  RRRR : ", offered}, "VOLBA ROKU");
        const int year = StrToIntLoose(DialogResults(1));
        offered = FormatNumZero("@@@@", static_cast<long double>(year));
        if (year < kFirstSettlementYear) {
            ShowMessage(kYearTooEarly);
            // Esc on a year the programs do not serve leaves the choice as
            // it was, rather than asking for ever.
            if (!confirmed) return;
            continue;
        }
        const tYearChoice choice = ChosenYearOf(year, processingYear, HasData);
        if (!choice.archivesThere &&
            AskYesNo(0, 0, "Data pro rok "_cp + offered + " nejsou k dispozici. NOVÁ VOLBA ?"_cp))
            continue;
        // The year taken is the year of the run, shown and kept: every
        // module reads this one year, whether its archives are there or not.
        SetChosenYearContext(choice.context);
        ParSet(ParametersFile(), kChosenYearKey, ChosenYear());
        ShowYear();
        return;
    }
}

void TfMZROZU::Button1Click() {
    const int year = ChosenYearContext().year;
    if (year < kFirstSettlementYear) {
        ShowMessage(kYearTooEarly);
        return;
    }
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.status().error());
        return;
    }
    TellPastLastYear(*table.value(), year);
    TfSettlementInputList& input = year >= 2024 ? static_cast<TfSettlementInputList&>(fMzRZA24())
                                   : year == 2023 ? static_cast<TfSettlementInputList&>(fMzRZA23())
                                                  : static_cast<TfSettlementInputList&>(fMzRZA14());
    if (!input.OpenInput(*table.value())) {
        input.Finish();
        return;
    }
    input.GoToRow(input.Rows(), static_cast<int>(RowPlacement::kBottom));
    input.ShowModal();
    input.Finish();
}

void TfMZROZU::Button2Click() {
    if (!YearInForce()) return;
    // Nothing computes a year before 2008.
    const int year = ChosenYearContext().year;
    if (year < 2008) return;
    // The company data checked and corrected first; the sheets print the
    // accountant of this copy.
    TfMzFma& firm = fMzFma();
    firm.LoadCompany();
    firm.EditRecord();
    if (firm.Cancelled()) {
        firm.Finish();
        return;
    }
    if (firm.GetRowCount() >= 1) firm.ReadRecord(1);
    company_ = firm.Record();
    firm.Finish();
    if (year >= 2024)
        fMZRZT24().FormActivate(company_);
    else if (year == 2023)
        fMZRZT23().FormActivate(company_);
    else
        fMZRZT08().FormActivate(company_);
}

void TfMZROZU::bdoplnJMHZClick() {
    if (!YearInForce()) return;
    RunSettlementSupplements();
}

void TfMZROZU::Button4Click() {
    if (!YearInForce()) return;
    // The statement's monthly data exist from 2010.
    const int year = ChosenYearContext().year;
    if (year < 2010) return;
    TfMzRVZD10& months = fMzRVZD10();
    if (months.OpenMonthData(MonthDataFileOf(year))) months.ShowModal();
    months.Finish();
}

void TfMZROZU::bsrdClick() {
    if (!YearInForce()) return;
    fmzrvsrd().Show();
}

TfMZROZU& fMZROZU() {
    static TfMZROZU window;
    return window;
}

void InstallTaxSettlement() {
    Modules().Register(handover::kTaxSettlement, [] {
        TfMZROZU& hub = fMZROZU();
        hub.ShowModal();
        hub.Close();
    });
}

}  // namespace zido

/*
 * Fills and shows the two pages of the settlement request over their form pictures, for one picked
 * employee after another. delej asks for the year and checks the company first, since
 * FillFromEmployee prints both of them into the boxes. FillFromEmployee shows page one and goes on
 * to page two when page2Marked_ is still set after page one closes. Both pages are single static
 * windows, so they are refilled for the next employee instead of being built again.
 */
#include "tax/MZZADOSTROZU.h"

#include "employees/PR.h"
#include "registers/Splitters.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MZPROHL.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr int kRequestWidth = 794, kRequestHeight = 1123, kRequestBoxHeight = 16;
// The first year of the form 5457.
constexpr int kForm5457From = 2024;

struct RequestBox {
    const char* name;
    int left, top, width;
};
// The names are the keys by which FillFromEmployee sets the texts, so a box renamed here must be
// renamed there as well.
constexpr RequestBox kRequestBoxes[] = {
    {"erok", 560, 96, 60},   {"efirma", 40, 362, 450}, {"eadrfirmy", 40, 388, 720},
    {"eprijm", 40, 190, 300}, {"ejm", 360, 190, 250},  {"erc", 630, 190, 130},
};

// Read at the moment of the call and not kept, so a page loads the picture of the year chosen by
// then.
int RequestYear() { return StrToIntLoose(ChosenYear()); }

}  // namespace

std::string SettlementRequestPicture(int page, int year) {
    if (year >= kForm5457From) return page == 1 ? "\\MZ8\\5457-1.bmp" : "\\mz8\\5457-2.bmp";
    return page == 1 ? "\\MZ8\\zadostrozu.bmp" : "\\mz8\\zadostrozu2s.bmp";
}

// ---------------------------------------------------------------------------
// The first page.

TfMZZADOSTROZU::TfMZZADOSTROZU()
    : TfFormPage("fMZZADOSTROZU", "Prohlášení poplatníka daně z příjmů fyz.os.ze závislé činnosti"_cp, kRequestWidth,
                 kRequestHeight) {
    TaxFormButtons(*this, "Tisk");
    for (const RequestBox& b : kRequestBoxes) AddBox(b.name, b.left, b.top, b.width, kRequestBoxHeight);
    ExplainDeclarationFirstPage(*this);
    OnPrint([this] { PrintPage(); });
    // The calibration of the declaration's first page: one for both forms.
    TaxFormCalibrationButton(*this, kDeclarationCalibrationFile);
    // The second page is handed over as a function, so this constructor does not have to build it.
    // Both pages refer to each other, and building each from the other's constructor would
    // re-enter a static initialisation.
    TaxFormFirstPageEscape(*this, page2Marked_, [] () -> TfFormPage& { return fmzzadostrozu2(); });
}

PrintOutcome TfMZZADOSTROZU::PrintPage() { return PrintTaxFormPage(*this, kDeclarationCalibrationFile); }

void TfMZZADOSTROZU::FillFromEmployee(const tEmployee& e) {
    SetPageText(*this, "erok", ChosenYear());
    SetPageText(*this, "efirma", company_.companyName.str());
    SetPageText(*this, "eadrfirmy", TaxFormCompanyAddress(company_));
    const SplitNameParts name = SplitName(e.name.view());
    SetPageText(*this, "eprijm", name.surname);
    SetPageText(*this, "ejm", name.firstName);
    SetPageText(*this, "erc", DeclarationBirthNo(e));
    LoadPageImage(SettlementRequestPicture(1, RequestYear()));
    page2Marked_ = true;
    ShowModal();
    // The mark is set before page one is shown and tested again afterwards, because it may be
    // cleared meanwhile; page two is then skipped. It is cleared here before page two opens.
    if (page2Marked_) {
        page2Marked_ = false;
        fmzzadostrozu2().ShowModal();
    }
}

void TfMZZADOSTROZU::delej() {
    if (!AskTaxFormYear("žádost na rok : "_cp)) return;
    company_ = CheckTaxFormCompany();
    LoadPageImage(SettlementRequestPicture(1, RequestYear()));
    // All six boxes are set again for the next employee, so nothing of the previous one stays in
    // them.
    PickEmployeesOneByOne("pr2000.dta", kOneByOneHelpLine, [this](const tEmployee& e) {
        FillFromEmployee(e);
        Hide();
        fmzzadostrozu2().Hide();
    });
}

// ---------------------------------------------------------------------------
// The second page.

Tfmzzadostrozu2::Tfmzzadostrozu2()
    : TfFormPage("fmzzadostrozu2", "Žádost o roční zúčtování záloh a daňového zvýhodnění - 2.strana"_cp, kRequestWidth,
                 kRequestHeight) {
    TaxFormSecondPage(*this, [] () -> TfFormPage& { return fMZZADOSTROZU(); });
    // The picture follows the year chosen for the pair.
    OnActivate([this] { LoadPageImage(SettlementRequestPicture(2, RequestYear())); });
}

PrintOutcome Tfmzzadostrozu2::PrintPage() { return PrintClaimPage(*this, "PRILOHA", kTaxFormWordFile); }

TfMZZADOSTROZU& fMZZADOSTROZU() {
    static TfMZZADOSTROZU page;
    return page;
}

Tfmzzadostrozu2& fmzzadostrozu2() {
    static Tfmzzadostrozu2 page;
    return page;
}

void InstallSettlementRequest() {
    Modules().Register(handover::kSettlementRequest, [] { fMZZADOSTROZU().delej(); });
}

}  // namespace zido

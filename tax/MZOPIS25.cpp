#include "tax/MZOPIS25.h"

#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/Splitters.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/MZPROHL.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido {

namespace {

constexpr int kCertificateWidth = 794, kCertificateHeight = 1123, kCertificateBoxHeight = 16;
// Letters in boxes 0.21 inch apart.
constexpr int kCertificateBoxed = 2100010;
constexpr int kCertificateChildRows = 7, kCertificateRecordChildren = 4;

struct CertificateBox {
    const char* name;
    int left, top, width, tag;
};
constexpr CertificateBox kCertificateBoxes[] = {
    {"erok", 600, 70, 50, 0},
    {"Edic", 200, 130, 260, kCertificateBoxed},
    {"Efirma1", 60, 170, 700, kCertificateBoxed},
    {"Efirma2", 60, 196, 700, kCertificateBoxed},
    {"Eadresafirmy", 60, 236, 700, kCertificateBoxed},
    {"Eprijm", 60, 300, 330, kCertificateBoxed},
    {"Ejmeno", 420, 300, 330, kCertificateBoxed},
    {"Erodcislo", 60, 340, 260, kCertificateBoxed},
    {"Eulice", 60, 380, 500, kCertificateBoxed},
    {"Emisto", 60, 420, 500, kCertificateBoxed},
    {"EPSC", 600, 420, 80, 0},
    {"evroce", 300, 470, 50, 0},
    {"Enahrazuje", 60, 780, 300, 0},
    {"Evyhotovil", 60, 840, 250, 0},
    {"Etel", 330, 840, 160, 0},
    {"Edne", 520, 840, 120, 0},
    {"Efirma", 60, 900, 450, 0},
    {"Eadr1", 60, 926, 690, 0},
    {"Edico", 540, 900, 230, kCertificateBoxed},
};
// A child's row: the two words of the name, the birth number, the three
// columns the user types.
constexpr CertificateBox kCertificateChildColumns[] = {
    {"Ejm", 60, 0, 150, 0}, {"Eprijm", 220, 0, 150, 0}, {"ERC", 380, 0, 120, 0},
};
constexpr int kCertificateChildTop = 520, kCertificateChildPitch = 30;
constexpr int kCertificateFurtherLeft = 520, kCertificateFurtherWidth = 70;

// What the boxes of the certificate hold, as the form says it where the
// program fills them; the children's rows are made from their columns below.
constexpr BoxMeaning kCertificateMeanings[] = {
    {"erok", "rok, za který se potvrzuje"_cpv},
    {"Edic", "DIČ zaměstnavatele"_cpv},
    {"Efirma1", "zaměstnavatel: název"_cpv},
    {"Efirma2", "zaměstnavatel: pokračování názvu"_cpv},
    {"Eadresafirmy", "zaměstnavatel: adresa"_cpv},
    {"Eprijm", "zaměstnanec: příjmení"_cpv},
    {"Ejmeno", "zaměstnanec: jméno"_cpv},
    {"Erodcislo", "zaměstnanec: rodné číslo"_cpv},
    {"Eulice", "bydliště zaměstnance: ulice a číslo"_cpv},
    {"Emisto", "bydliště zaměstnance: obec"_cpv},
    {"EPSC", "bydliště zaměstnance: PSČ"_cpv},
    {"evroce", "rok, za který se potvrzuje (podruhé v textu tiskopisu)"_cpv},
    {"Enahrazuje", "pole tiskopisu nad údaji o vyhotovení; program je nevyplňuje"_cpv},
    {"Evyhotovil", "vyhotovil"_cpv},
    {"Etel", "telefon"_cpv},
    {"Edne", "datum vyhotovení"_cpv, BoxKind::kDottedDate},
    {"Efirma", "druhý blok zaměstnavatele: název"_cpv},
    {"Eadr1", "druhý blok zaměstnavatele: adresa"_cpv},
    {"Edico", "DIČ zaměstnavatele bez předpony CZ"_cpv},
};
// A child's name is split as the record keeps it: the first word, the
// surname, in Ejm<n>, the second in Eprijm<n>.
constexpr BoxMeaning kCertificateChildMeanings[] = {
    {"Ejm", "příjmení (1. slovo jména)"_cpv},
    {"Eprijm", "jméno (2. slovo jména)"_cpv},
    {"ERC", "rodné číslo"_cpv},
};
// The three further columns of a child's row, right of the birth number:
// the program leaves them to the user.
constexpr std::string_view kCertificateFurtherMeanings[] = {
    "1. sloupec za rodným číslem; program jej nevyplňuje"_cpv,
    "2. sloupec za rodným číslem; program jej nevyplňuje"_cpv,
    "3. sloupec za rodným číslem; program jej nevyplňuje"_cpv,
};

std::string CertificateRow(std::string_view column, int n) { return std::string(column) + std::to_string(n); }
std::string CertificateFurther(int n, int k) { return "d" + std::to_string(n) + "m" + std::to_string(k); }

bool CertificateYearThere(int year) { return FileSizeRetry(DataPath(YearFileName("mzpr", year))) > 0; }

}  // namespace

std::string CertificateBirthNo(const tEmployee& e) {
    std::string b = DeclarationBirthNo(e);
    std::erase(b, '/');
    return b;
}

TfMZOPIS25::TfMZOPIS25()
    : TfFormPage("fMZOPIS25", "Potvrzení druhého z manželů - DOPLŇTE PŘED TISKEM CHYBĚJÍCÍ ÚDAJE !"_cp,
                 kCertificateWidth, kCertificateHeight) {
    TaxFormButtons(*this, "Tisk");
    for (const CertificateBox& b : kCertificateBoxes)
        AddBox(b.name, b.left, b.top, b.width, kCertificateBoxHeight).SetTag(b.tag);
    for (int n = 1; n <= kCertificateChildRows; ++n) {
        const int top = kCertificateChildTop + (n - 1) * kCertificateChildPitch;
        for (const CertificateBox& c : kCertificateChildColumns)
            AddBox(CertificateRow(c.name, n), c.left, top, c.width, kCertificateBoxHeight);
        for (int k = 1; k <= 3; ++k)
            AddBox(CertificateFurther(n, k), kCertificateFurtherLeft + (k - 1) * (kCertificateFurtherWidth + 10), top,
                   kCertificateFurtherWidth, kCertificateBoxHeight);
        const std::string child = "dítě "_cp + std::to_string(n) + ": ";
        for (const BoxMeaning& c : kCertificateChildMeanings)
            SetBoxMeaning(CertificateRow(c.name, n), child + std::string(c.meaning));
        for (int k = 1; k <= 3; ++k)
            SetBoxMeaning(CertificateFurther(n, k), child + std::string(kCertificateFurtherMeanings[k - 1]));
    }
    SetBoxMeanings(kCertificateMeanings);
    OnPrint([this] { PrintPage(); });
    TaxFormCalibrationButton(*this, kSpouseCertificateCalibrationFile);
    // Esc closes the page as its close box does.
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        Close();
    });
}

PrintOutcome TfMZOPIS25::PrintPage() { return PrintTaxFormPage(*this, kSpouseCertificateCalibrationFile); }

void TfMZOPIS25::FillCompany(const tCompany& c, std::string_view year) {
    SetPageText(*this, "erok", year);
    SetPageText(*this, "evroce", year);
    SetPageText(*this, "Edic", c.dic.str());
    SetPageText(*this, "Efirma1", c.companyName.str());
    SetPageText(*this, "Efirma2", std::string(20, ' '));
    SetPageText(*this, "Eadresafirmy", CutBlanksRight(TaxFormCompanyAddress(c)));
    SetPageText(*this, "Evyhotovil", c.accountant.str());
    SetPageText(*this, "Etel", c.phone.str());
    SetPageText(*this, "Edne", DdmmyyToDotted(DateWithoutDots(TodayText())));
    SetPageText(*this, "Efirma", c.companyName.str());
    SetPageText(*this, "Eadr1", (c.street.str() + c.postCode.str() + " " + c.town.str()).substr(0, 66));
    std::string dic = c.dic.str();
    dic = dic.size() > 2 ? dic.substr(2, 10) : std::string();
    SetPageText(*this, "Edico", dic + std::string(10 - dic.size(), ' '));
}

void TfMZOPIS25::FillFromEmployee(const tEmployee& e) {
    const SplitNameParts name = SplitName(e.name.view());
    SetPageText(*this, "Eprijm", name.surname);
    SetPageText(*this, "Ejmeno", name.firstName);
    SetPageText(*this, "Erodcislo", CertificateBirthNo(e));
    SetPageText(*this, "Eulice", e.street.str());
    SetPageText(*this, "Emisto", e.town.str());
    SetPageText(*this, "EPSC", e.postCode.str());
    if (e.personalNo.str() != lastShown_)
        for (int n = 1; n <= kCertificateChildRows; ++n) {
            for (const CertificateBox& c : kCertificateChildColumns) SetPageText(*this, CertificateRow(c.name, n), "");
            for (int k = 1; k <= 3; ++k) SetPageText(*this, CertificateFurther(n, k), "");
        }
    const std::pair<const PStr<20>*, const PStr<11>*> children[kCertificateRecordChildren] = {
        {&e.child1Name, &e.child1BirthNo}, {&e.child2Name, &e.child2BirthNo},
        {&e.child3Name, &e.child3BirthNo}, {&e.child4Name, &e.child4BirthNo},
    };
    // Every child of the record, whatever its mark.
    for (int n = 1; n <= kCertificateRecordChildren; ++n) {
        const std::string child = CutBlanksRight(children[n - 1].first->view());
        if (child.empty()) continue;
        const SplitNameParts words = SplitChildName(child);
        SetPageText(*this, CertificateRow("Ejm", n), words.surname);
        SetPageText(*this, CertificateRow("Eprijm", n), words.firstName);
        SetPageText(*this, CertificateRow("ERC", n), children[n - 1].second->str());
    }
    lastShown_ = e.personalNo.str();
    LoadPageImage("\\MZ8\\potvrz_druhymanzel_ver2.bmp");
    ShowModal();
}

void TfMZOPIS25::delej() {
    const int processingYear = StrToIntLoose(ReadStageForDisplay().year.view());
    std::string offered = FormatNumZero("@@@@", Real48(static_cast<long double>(processingYear)));
    int year = 0;
    for (;;) {
        if (os::EndRequested()) return;
        AskValues(20, 10, NoHelp, {"pracovat s rokem : ", offered + "   "}, "VOLBA ROKU");
        // Left with Esc too: the year shown is taken.
        year = StrToIntLoose(DialogResults(1));
        offered = FormatNumZero("@@@@", Real48(static_cast<long double>(year)));
        if (year > 0 && CertificateYearThere(year)) break;
        if (!AskYesNo(20, 10, "Data pro rok "_cp + offered + " nejsou k dispozici. NOVÁ VOLBA ?"_cp)) return;
    }
    SetChosenYearContext(YearContextOf(year, YearFiles::Archives));
    FillCompany(CheckTaxFormCompany(), ChosenYear());
    ForgetLastShown();
    PickEmployeesOneByOne(YearEmployeeFile(), kOneByOneHelpLine, [this](const tEmployee& e) {
        FillFromEmployee(e);
        Hide();
    });
}

TfMZOPIS25& fMZOPIS25() {
    static TfMZOPIS25 page;
    return page;
}

void InstallSpouseCertificate() { Modules().Register(handover::kSpouseCertificate, [] { fMZOPIS25().delej(); }); }

}  // namespace zido

/*
 * Shows and prints the page requesting remittance of the tax bonus, and hands its texts to the XML
 * writer. One table places the boxes; the constructor builds them from it and ties the amount
 * boxes to two sums that recompute when a contributing box changes. Opening the page first runs
 * the firm parameters' editor, then fills the boxes from "mf5241.dta" and those parameters, and
 * closing it writes the texts back. Box names are the shared key: the tables, the stored file, the
 * sums and the XML writer all find a value by the same case-sensitive name.
 */
#include "tax/MZ5241t.h"

#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "registers/Firmpar.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr int kBonusPageWidth = 794, kBonusPageHeight = 1123, kBonusBoxHeight = 16;
constexpr std::string_view kBonusRequestFile = "mf5241.dta";
constexpr std::string_view kBonusPicture = "\\mz8\\zadost_dan_bon.bmp";
// Letters in boxes of pitch B; plain text.
constexpr int kBonusBoxed = 120, kBonusPlain = 0, kBonusPlainAmount = 1;

// One box of the page: its name, its place and width in the page's units, and the tag that the
// constructor sets on the edit. Height is not here because every box takes kBonusBoxHeight.
struct BonusBox {
    const char* name;
    int left, top, width, tag;
};
// A new box must stay inside the page of 794 by 1123. The furthest right edge now is 760 (eDatnar,
// 580 + 180) and the lowest is 996 (eVztah, 980 + 16). Names differing only in case are separate
// boxes: eKC1 belongs to the employer's own arrears, eKc to another taxpayer's.
constexpr BonusBox kBonusBoxes[] = {
    {"eFU", 60, 110, 330, kBonusPlain},        {"eFUprac", 420, 110, 330, kBonusPlain},
    {"eDIC", 160, 170, 230, kBonusBoxed},      {"eFIRMA", 60, 210, 690, kBonusBoxed},
    {"eADRESA", 60, 250, 690, kBonusBoxed},    {"eME", 300, 300, 30, kBonusPlain},
    {"eROK", 340, 300, 50, kBonusPlain},       {"ebezna", 560, 300, 24, kBonusPlain},
    {"edodat", 680, 300, 24, kBonusPlain},     {"eML336", 560, 350, 150, kBonusPlainAmount},
    {"eSTACILO", 560, 380, 150, kBonusPlainAmount}, {"eROZDIL", 560, 410, 150, kBonusPlain},
    {"eDENVYPLATY", 560, 440, 150, kBonusPlain},
    {"eNEDOPL1", 60, 500, 250, kBonusPlain},   {"eSPRAVCE1", 320, 500, 250, kBonusPlain},
    {"eKC1", 590, 500, 120, kBonusPlain},      {"eNEDOPL2", 60, 526, 250, kBonusPlain},
    {"eSPRAVCE2", 320, 526, 250, kBonusPlain}, {"eKC2", 590, 526, 120, kBonusPlain},
    {"eNEDOPL3", 60, 552, 250, kBonusPlain},   {"eSPRAVCE3", 320, 552, 250, kBonusPlain},
    {"eKC3", 590, 552, 120, kBonusPlain},      {"eSubj", 60, 600, 250, kBonusPlain},
    {"eDicS", 320, 600, 120, kBonusPlain},     {"eDopl", 450, 600, 120, kBonusPlain},
    {"eSpravce", 60, 626, 380, kBonusPlain},   {"eKc", 590, 626, 120, kBonusPlain},
    {"eKC_NECHAT", 590, 660, 120, kBonusPlain}, {"eROZDILB", 590, 700, 120, kBonusPlain},
    {"eBANKA", 60, 740, 250, kBonusPlain},     {"eUCET", 320, 740, 200, kBonusPlain},
    {"eKOD", 530, 740, 60, kBonusPlain},       {"eSPECS", 600, 740, 120, kBonusPlain},
    {"eADRESAB", 60, 780, 690, kBonusPlain},   {"eDATUM", 60, 840, 200, kBonusBoxed},
    {"eJMENO", 60, 880, 200, kBonusPlain},     {"ePRIJMENI", 270, 880, 250, kBonusPlain},
    {"eTELEFON", 540, 880, 180, kBonusPlain},  {"eKo", 60, 930, 60, kBonusBoxed},
    {"eJmzast", 140, 930, 420, kBonusBoxed},   {"eDatnar", 580, 930, 180, kBonusBoxed},
    {"eVztah", 60, 980, 690, kBonusBoxed},
};

// What each box of the request asks for, as the form says it.
constexpr BoxMeaning kBonusMeanings[] = {
    {"eFU", "finanční úřad, kterému se žádost podává"_cpv},
    {"eFUprac", "územní pracoviště finančního úřadu"_cpv},
    {"eDIC", "DIČ zaměstnavatele bez předpony CZ"_cpv},
    {"eFIRMA", "název zaměstnavatele"_cpv},
    {"eADRESA", "adresa zaměstnavatele"_cpv},
    {"eME", "měsíc, za který se žádá"_cpv},
    {"eROK", "rok, za který se žádá"_cpv},
    {"ebezna", "běžná žádost (x)"_cpv},
    {"edodat", "dodatečná žádost (x)"_cpv},
    {"eML336", "daňové bonusy vyplacené v měsíci"_cpv},
    {"eSTACILO", "zálohy na daň sražené v měsíci"_cpv},
    {"eROZDIL", "rozdíl: bonusy minus zálohy"_cpv},
    {"eDENVYPLATY", "datum výplaty mezd (DD.MM.RRRR)"_cpv, BoxKind::kDottedDate},
    {"eNEDOPL1", "nedoplatek zaměstnavatele 1: druh"_cpv},
    {"eSPRAVCE1", "nedoplatek 1: správce"_cpv},
    {"eKC1", "nedoplatek 1: částka"_cpv},
    {"eNEDOPL2", "nedoplatek zaměstnavatele 2: druh"_cpv},
    {"eSPRAVCE2", "nedoplatek 2: správce"_cpv},
    {"eKC2", "nedoplatek 2: částka"_cpv},
    {"eNEDOPL3", "nedoplatek zaměstnavatele 3: druh"_cpv},
    {"eSPRAVCE3", "nedoplatek 3: správce"_cpv},
    {"eKC3", "nedoplatek 3: částka"_cpv},
    {"eSubj", "nedoplatek jiného daňového subjektu: subjekt"_cpv},
    {"eDicS", "DIČ jiného subjektu"_cpv},
    {"eDopl", "nedoplatek jiného subjektu"_cpv},
    {"eSpravce", "správce nedoplatku jiného subjektu"_cpv},
    {"eKc", "částka na nedoplatek jiného subjektu"_cpv},
    {"eKC_NECHAT", "částka ponechaná na osobním daňovém účtu"_cpv},
    {"eROZDILB", "částka k poukázání"_cpv},
    {"eBANKA", "název banky"_cpv},
    {"eUCET", "číslo účtu (předčíslí-číslo/banka)"_cpv},
    {"eKOD", "kód banky"_cpv},
    {"eSPECS", "specifický symbol"_cpv},
    {"eADRESAB", "adresa pro poukázání poštovní poukázkou"_cpv},
    {"eDATUM", "datum žádosti (DDMMRRRR)"_cpv, BoxKind::kDate8},
    {"eJMENO", "kdo žádost sestavil: jméno"_cpv},
    {"ePRIJMENI", "kdo žádost sestavil: příjmení"_cpv},
    {"eTELEFON", "kdo žádost sestavil: telefon"_cpv},
    {"eKo", "kód zástupce"_cpv},
    {"eJmzast", "název zástupce"_cpv},
    {"eDatnar", "datum narození zástupce (DD.MM.RRRR)"_cpv, BoxKind::kDottedDate},
    {"eVztah", "oprávněná osoba a její vztah k zaměstnavateli"_cpv},
};

// The keys the page reads from "mf5241.dta", in the order it reads them;
// eKDE (the place of signing) has no box.
constexpr const char* kBonusLoadKeys[] = {
    "eFU",      "eFUprac",   "eDIC",     "eFIRMA",   "eADRESA",   "eME",      "eROK",   "eML336",
    "eSTACILO", "eROZDIL",   "eDENVYPLATY", "eROZDILB", "eADRESAB", "eBANKA", "eUCET",  "eKOD",
    "eSPECS",   "eNEDOPL1",  "eSPRAVCE1", "eKC1",    "eNEDOPL2",  "eSPRAVCE2", "eKC2",  "eNEDOPL3",
    "eSPRAVCE3", "eKC3",     "eSubj",    "eDicS",    "eDopl",     "eSpravce", "eKc",    "eKC_NECHAT",
    "eKDE",
};

// A computed amount as its box shows it.
std::string BonusShown(long double v) { return RemoveBlanks(FormatNumOf("########", v)); }

// A value of the firm's parameters as stored, without the blanks that
// fill it to its width.
std::string BonusParam(std::string_view key) { return CutBlanksRight(ParGet(kFirmParameterFile, key)); }

}  // namespace

// The keys SaveValues writes, each of them the name of a box. The marks ebezna and edodat are left
// out, so the stored file does not carry them, and eKDE is left out because it has no box to read.
// The list is built on the first call and returned by reference, so callers share one copy.
const std::vector<std::string>& BonusRequestKeys() {
    static const std::vector<std::string> keys = {
        "eFU",      "eFUprac",  "eDIC",     "eFIRMA",    "eADRESA",  "eME",       "eROK",     "eML336",
        "eSTACILO", "eROZDIL",  "eDENVYPLATY", "eROZDILB", "eBANKA", "eUCET",     "eKOD",     "eSPECS",
        "eADRESAB", "eDATUM",   "ePRIJMENI", "eNEDOPL1", "eSPRAVCE1", "eKC1",     "eNEDOPL2", "eSPRAVCE2",
        "eKC2",     "eNEDOPL3", "eSPRAVCE3", "eKC3",     "eSubj",     "eDicS",    "eDopl",    "eSpravce",
        "eKc",      "eKC_NECHAT", "eJMENO", "eTELEFON",  "eKo",       "eJmzast",  "eDatnar",  "eVztah",
    };
    return keys;
}

// Bonuses paid minus advance tax withheld, both taken as the text of their boxes: "15000" and
// "12000" give "3000".
std::string BonusShortfall(std::string_view bonuses, std::string_view advanceTax) {
    return BonusShown(StrToFloatLoose(bonuses) - StrToFloatLoose(advanceTax));
}

// The three arrears and the amount kept are summed first and then taken from the shortfall: 3000
// with arrears of 500 and 200 kept gives 3000 - 700 = "2300".
std::string BonusToRemit(std::string_view shortfall, std::string_view arrears1, std::string_view arrears2,
                         std::string_view arrears3, std::string_view kept) {
    return BonusShown(StrToFloatLoose(shortfall) - (StrToFloatLoose(arrears1) + StrToFloatLoose(arrears2) +
                                                     StrToFloatLoose(arrears3) + StrToFloatLoose(kept)));
}

// Builds the boxes from the table and attaches the handlers. The page is made once by fMF5241, so
// nothing here depends on the month or the firm; those values arrive with LoadValues at each
// opening.
TfMF5241::TfMF5241()
    : TfFormPage("fMF5241", "Žádost o poukázání daňového bonusu"_cp, kBonusPageWidth, kBonusPageHeight),
      bxml(AddButton("bxml", "Vytvoř XML"_cp, 480, 1)),
      bvstuppvs(AddButton("bvstuppvs", "Vstup na Portál české daňové správy"_cp, 560, 1)) {
    Button1.SetCaption("Tisk");
    bpismo.Hide();
    for (const BonusBox& b : kBonusBoxes) {
        forms::Edit& e = AddBox(b.name, b.left, b.top, b.width, kBonusBoxHeight);
        e.SetTag(b.tag);
        e.SetFont(PassBDefaultFont());
        // As a string_view the name is compared by its text; comparing the table's raw pointers
        // with literals would compare addresses.
        const std::string_view n = b.name;
        // The result box eROZDIL is itself in the condition, so a difference typed by hand is
        // replaced by the computed one. eROZDILB is treated the same way below.
        if (n == "eML336" || n == "eSTACILO" || n == "eROZDIL") e.OnChange([this] { eML336Change(); });
        if (n == "eKC1" || n == "eKC2" || n == "eKC3" || n == "eKC_NECHAT" || n == "eROZDILB")
            e.OnChange([this] { eKC1Change(); });
        // Leaving the tax office box stores the whole page at once, not only that box, without
        // waiting for the page to close.
        if (n == "eFU") e.OnExit([this] { SaveValues(); });
    }
    SetBoxMeanings(kBonusMeanings);
    // The form's resource marks the ordinary request.
    SetPageText(*this, "ebezna", " x");
    // The choice is kept in withPicture_ before printing, so a later print through OnPrint follows
    // it too.
    Button1.OnClick([this] {
        withPicture_ = true;
        PrintPage(true);
    });
    OnPrint([this] { PrintPage(withPicture_); });
    // The editor is given the same calibration file that PrintPage reads its shifts and scales
    // from.
    Button4.OnClick([] {
        PrintCalibration c;
        fRozmery().EditDimensions(kBonusRequestCalibrationFile, c.x, c.y, c.fx, c.fy);
    });
    bxml.OnClick([this] { bxmlClick(); });
    bvstuppvs.OnClick([] { os::OpenInBrowser(kEpoPortal); });
    OnActivate([this] { Activate(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        // Closing keeps the values.
        Close();
    });
    // Storing hangs on the closing itself, so it does not matter whether Escape or another way
    // closed the page.
    OnClose([this](forms::CloseAction&) { SaveValues(); });
}

// Does its work once in a run; later activations return at the first line. An older calibration is
// carried over here, and held_ is replaced only when the migration yields one; PrintPage then
// passes held_ on when it asks for the calibration.
void TfMF5241::Activate() {
    if (!FirstActivationOfRun()) return;
    LoadPageImage(kBonusPicture);
    if (auto run = MigrateCalibration(kBonusRequestCalibrationFile, OlderCalibration("ZADOST"))) held_ = *run;
}

// Rewrites eROZDIL from the two amounts above it.
void TfMF5241::eML336Change() {
    SetPageText(*this, "eROZDIL", BonusShortfall(PageText(*this, "eML336"), PageText(*this, "eSTACILO")));
}

// Rewrites eROZDILB from the shortfall as eROZDIL shows it, less the employer's three arrears and
// the amount kept.
void TfMF5241::eKC1Change() {
    SetPageText(*this, "eROZDILB",
                BonusToRemit(PageText(*this, "eROZDIL"), PageText(*this, "eKC1"), PageText(*this, "eKC2"),
                             PageText(*this, "eKC3"), PageText(*this, "eKC_NECHAT")));
}

// Fills the page from two sources, the stored request first and the firm's parameters after it.
// The order matters for eFU, which the parameters overwrite.
void TfMF5241::LoadValues() {
    // Runs before any parameter is read, so that the office, the preparer, the representative and
    // the signer below are taken as they stand after the editing.
    EditFirmParams();
    const std::string file = DataPath(std::string(kBonusRequestFile));
    for (const char* key : kBonusLoadKeys) SetPageText(*this, key, ParGet(file, key));
    // The office the request goes to, as confirmed just now: the one the
    // file for the portal names (c_ufo_cil), so that the paper and the
    // file agree. Without it the page keeps the office typed last.
    if (const std::string office = TaxOfficeShown(ParGet(kFirmParameterFile, "c_ufo")); !office.empty())
        SetPageText(*this, "eFU", office);
    const std::string date = ParGet(file, "eDATUM");
    // An empty or blank stored date leaves the box empty and is never passed to the date parser.
    SetPageText(*this, "eDATUM", RemoveBlanks(date).empty() ? std::string() : ParseDate8Raw(date));
    // From here the preparer, representative and signer come from the firm's parameters at each
    // loading, even though SaveValues also writes these boxes to the request's file. eDatnar is
    // the exception and comes from that file.
    SetPageText(*this, "eJMENO", BonusParam("sest_jmeno"));
    SetPageText(*this, "ePRIJMENI", BonusParam("sest_prijmeni"));
    SetPageText(*this, "eKo", BonusParam("zast_kod"));
    SetPageText(*this, "eTELEFON", BonusParam("sest_telef"));
    SetPageText(*this, "eJmzast", BonusParam("zast_nazev"));
    SetPageText(*this, "eDatnar", ParGet(file, "eDatnar"));
    // The person authorised to sign, with his position towards the employer.
    std::string signer = CutBlanks(BonusParam("opr_jmeno") + " " + CutBlanks(BonusParam("opr_prijmeni")));
    const std::string position = CutBlanks(BonusParam("opr_postaveni"));
    // The comma appears only between two parts: name and position give "name, position", a missing
    // name gives the position alone, and a missing position leaves the name without a comma.
    if (!position.empty()) signer += (signer.empty() ? "" : ", ") + position;
    SetPageText(*this, "eVztah", signer);
}

// Writes each key of BonusRequestKeys to the request's file and flushes once at the end, after all
// of them are set.
void TfMF5241::SaveValues() {
    const std::string file = DataPath(std::string(kBonusRequestFile));
    for (const std::string& key : BonusRequestKeys()) {
        std::string text = PageText(*this, key);
        // The box holds the date as eight characters, the file with dots: "05032024" is stored as
        // "05.03.2024". Blanks are ignored when counting; a text of any other length is stored
        // just as typed, so an unfinished date is not lost.
        if (key == "eDATUM") {
            const std::string d = RemoveBlanks(text);
            text = d.size() == 8 ? d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 4) : text;
        }
        ParSet(file, key, text);
    }
    ParFlush();
}

// The values are loaded before the window is shown, because ShowModal returns only once the page
// has closed, and closing stores whatever the boxes then hold.
void TfMF5241::Open() {
    LoadPageImage(kBonusPicture);
    LoadValues();
    ShowModal();
}

// Prints with the calibration's shifts and scales, either the whole page or the texts alone.
PrintOutcome TfMF5241::PrintPage(bool withPicture) {
    const PrintCalibration c = PageCalibration(kBonusRequestCalibrationFile, true, held_);
    if (withPicture) return PrintFormImage(*this, c.x, c.y, c.fx, c.fy, FormPrintPass::B);
    // The texts alone, for the preprinted form; the picture stays on screen.
    struct Shown {
        forms::Image& image;
        bool was;
        ~Shown() { image.SetVisible(was); }
    } shown{Image1, Image1.Visible()};
    // The guard above has already noted whether the picture was visible. It puts that state back
    // when the function is left, which is after PrintFormImage has finished, and also if printing
    // throws.
    Image1.Hide();
    return PrintFormImage(*this, c.x, c.y, c.fx, c.fy, FormPrintPass::B);
}

// Gathers the texts by box name for the XML writer. Children with a negative tag are skipped; the
// boxes' tags are 0, 1 and 120, so all of them are taken, including empty ones and the marks
// ebezna and edodat that are not stored.
BonusRequestTexts TfMF5241::Texts() const {
    BonusRequestTexts texts;
    for (const forms::Control* c : Children())
        if (c->Tag() >= 0) texts[c->Name()] = c->Text();
    return texts;
}

// Works from what the boxes show at the click, saved or not, and reads the company record afresh.
// BoxNames lets a refusal name the box as the page does.
void TfMF5241::bxmlClick() { WriteDpzmb1File(Texts(), LoadCompanyRecord(), BoxNames()); }

// The single page of the run, built at the first call and kept until the program ends, so held_
// and withPicture_ last between openings.
TfMF5241& fMF5241() {
    static TfMF5241 page;
    return page;
}

// Registers the opening under the handover key, so other modules can start the request without
// knowing this class. The page itself is not built until the handover is first used.
void InstallTaxBonusRequest() { Modules().Register(handover::kTaxBonusRequest, [] { fMF5241().Open(); }); }

}  // namespace zido

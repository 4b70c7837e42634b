/*
 * Builds a page of entry boxes laid over a scanned form and prints it either with the scan or on
 * preprinted paper. The constructor places the controls and wires buttons and keys to the printing
 * methods. The two print buttons go through PrintWith, which stores the choice of image before
 * calling PrintPage; the other print paths call PrintPage directly and use the choice stored last.
 * PrintPage takes its offsets and scale factors from the parameters stored under one calibration
 * word, so the scan and the boxes can be matched to a particular printer.
 */
#include "social/EnrolmentForm.h"

#include <array>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Tabule.h"

namespace zido {

namespace {

// The stem of the four calibration keys, given both to the editor behind Button4 and to
// PrintCalibration. With different words in the two places, edited values would not reach the
// print, and changing it leaves values already saved under the old keys unread.
constexpr std::string_view kCalibrationWord = "PRIHLNEM";
// The closest rows of kBoxes are 26 pixels apart (178 and 204), so a height of 17 leaves 9 pixels
// between them.
constexpr int kEnrolmentBoxHeight = 17;

// One entry box in pixels of the scan; the height is common to the whole table. For example, A1
// starts at 279 and is 11 wide, so it ends at 290, well before A2 at 323.
struct Box {
    // The same name keys the box's entry in kEnrolmentMeanings, so a rename has to be made in both
    // tables.
    const char* name;
    int left, top, width;
};

// The boxes over the scan (pixels), row by row.
constexpr Box kBoxes[] = {
    {"A1", 279, 64, 11},        {"A2", 323, 64, 11},        {"A3", 371, 64, 11},         {"A4", 417, 64, 11},
    {"Oprava", 498, 64, 99},    {"Prijmeni", 32, 119, 185}, {"Jmeno", 232, 119, 121},    {"Titul", 358, 119, 69},
    {"Narozen", 440, 119, 99},  {"RodCislo", 554, 119, 119}, {"Ulice", 32, 178, 319},    {"CisD", 358, 178, 69},
    {"Pohl", 440, 178, 20},     {"RodPrij", 474, 178, 197}, {"Obec", 32, 204, 321},      {"PSC", 358, 204, 69},
    {"RSt", 440, 204, 20},      {"misto", 474, 204, 197},   {"Stat", 32, 234, 399},      {"PocD", 440, 234, 20},
    {"StObc", 474, 234, 197},   {"StaraPrij", 32, 260, 639}, {"CRUlice", 32, 317, 317},  {"CRCisD", 358, 317, 71},
    {"CRObec", 32, 345, 319},   {"CRPSC", 358, 345, 71},    {"Nazev", 34, 402, 505},     {"Variab", 554, 402, 119},
    {"UliceOrg", 32, 430, 319}, {"CisDOrg", 358, 430, 73},  {"ICO", 554, 430, 119},      {"ObecOrg", 32, 458, 319},
    {"PSCOrg", 358, 458, 71},   {"StatICO", 554, 458, 119}, {"StatOrg", 32, 486, 397},   {"Cin", 36, 543, 27},
    {"StatPrace", 80, 543, 119}, {"HM", 216, 543, 121},     {"DnyHod", 358, 543, 69},    {"CinnostOd", 450, 543, 99},
    {"DatProp", 570, 543, 99},  {"DruhDuch", 120, 600, 31}, {"DuchOd", 228, 600, 99},    {"CPNazev", 32, 656, 641},
    {"CPUlice", 32, 684, 319},  {"CPCisD", 358, 684, 71},   {"CPObec", 32, 713, 319},    {"CPPSSC", 358, 713, 71},
    {"CPCisPoj", 552, 713, 121}, {"CPStat", 32, 742, 401},  {"NazOSSZ", 32, 798, 641},   {"PocPril", 32, 854, 45},
    {"DatVyp", 92, 854, 93},
};

// What each box of the enrolment form asks for. The program fills none of
// them; where the form's own words for a box are not known, its meaning
// says what kind of box it is and where it stands.
constexpr BoxMeaning kEnrolmentMeanings[] = {
    {"A1", "záhlaví: 1. jednoznakové pole vlevo od data opravy"_cpv},
    {"A2", "záhlaví: 2. jednoznakové pole vlevo od data opravy"_cpv},
    {"A3", "záhlaví: 3. jednoznakové pole vlevo od data opravy"_cpv},
    {"A4", "záhlaví: 4. jednoznakové pole vlevo od data opravy"_cpv},
    {"Oprava", "datum opravy"_cpv, BoxKind::kDottedDate},
    {"Prijmeni", "příjmení"_cpv},
    {"Jmeno", "jméno"_cpv},
    {"Titul", "titul"_cpv},
    {"Narozen", "datum narození"_cpv, BoxKind::kDottedDate},
    {"RodCislo", "rodné číslo"_cpv},
    {"Ulice", "trvalý pobyt: ulice"_cpv},
    {"CisD", "trvalý pobyt: číslo domu"_cpv},
    {"Pohl", "pohlaví"_cpv},
    {"RodPrij", "rodné příjmení"_cpv},
    {"Obec", "trvalý pobyt: obec"_cpv},
    {"PSC", "trvalý pobyt: PSČ"_cpv},
    {"RSt", "jednoznakové pole za PSČ trvalého pobytu, před místem narození"_cpv},
    {"misto", "místo narození"_cpv},
    {"Stat", "trvalý pobyt: stát"_cpv},
    {"PocD", "jednoznakové pole za státem trvalého pobytu, před občanstvím"_cpv},
    {"StObc", "státní občanství"_cpv},
    {"StaraPrij", "dřívější příjmení"_cpv},
    {"CRUlice", "adresa v ČR: ulice"_cpv},
    {"CRCisD", "adresa v ČR: číslo domu"_cpv},
    {"CRObec", "adresa v ČR: obec"_cpv},
    {"CRPSC", "adresa v ČR: PSČ"_cpv},
    {"Nazev", "název zaměstnavatele"_cpv},
    {"Variab", "variabilní symbol zaměstnavatele"_cpv},
    {"UliceOrg", "zaměstnavatel: ulice"_cpv},
    {"CisDOrg", "zaměstnavatel: číslo domu"_cpv},
    {"ICO", "IČO zaměstnavatele"_cpv},
    {"ObecOrg", "zaměstnavatel: obec"_cpv},
    {"PSCOrg", "zaměstnavatel: PSČ"_cpv},
    {"StatICO", "pole pod IČO zaměstnavatele, za PSČ zaměstnavatele"_cpv},
    {"StatOrg", "zaměstnavatel: stát"_cpv},
    {"Cin", "kód činnosti"_cpv},
    {"StatPrace", "stát výkonu práce"_cpv},
    {"HM", "řádek činnosti: pole za státem výkonu práce"_cpv},
    {"DnyHod", "řádek činnosti: pole před dnem, od kterého činnost trvá"_cpv},
    {"CinnostOd", "činnost od"_cpv, BoxKind::kDottedDate},
    {"DatProp", "datum skončení činnosti"_cpv, BoxKind::kDottedDate},
    {"DruhDuch", "druh důchodu"_cpv},
    {"DuchOd", "důchod pobírán od"_cpv, BoxKind::kDottedDate},
    {"CPNazev", "cizozemský nositel pojištění: název"_cpv},
    {"CPUlice", "cizozemský nositel pojištění: ulice"_cpv},
    {"CPCisD", "cizozemský nositel pojištění: číslo domu"_cpv},
    {"CPObec", "cizozemský nositel pojištění: obec"_cpv},
    {"CPPSSC", "cizozemský nositel pojištění: PSČ"_cpv},
    {"CPCisPoj", "cizozemské číslo pojištění"_cpv},
    {"CPStat", "cizozemský nositel pojištění: stát"_cpv},
    {"NazOSSZ", "název OSSZ"_cpv},
    {"PocPril", "počet příloh"_cpv},
    {"DatVyp", "datum vyplnění"_cpv, BoxKind::kDottedDate},
};

}  // namespace

TfPrihlNem::TfPrihlNem() : TfFormPage("fPrihlNem", "Edit", 711, 999) {
    AddButton("Button2", "Tisk do předtištěného formuláře"_cp, 166, 200);
    // The font is chosen by Button5 here; its file is the notice pages'.
    bpismo.Hide();
    // Button3 and Button4 are moved to keep the row free of overlap: Button2 ends at 166 + 200 =
    // 366, Button3 runs from 370 to 520, Button4 from 524 to 674, and Button5 starts at 678.
    Button3.SetBounds(370, 2, 150, 25);
    Button4.SetBounds(524, 2, 150, 25);
    AddButton("Button5", "Nastavení písma"_cp, 678, 120)
        .OnClick([this] { ChooseClaimFont(*this, PageFontChoice{.nameFile = kNoticeFontFile, .sizeFile = kNoticeFontFile}); });
    for (const Box& b : kBoxes) AddBox(b.name, b.left, b.top, b.width, kEnrolmentBoxHeight);
    // Set after the loop, when the boxes that the meanings refer to exist.
    SetBoxMeanings(kEnrolmentMeanings);
    OnPrint([this] { PrintPage(); });
    Button1.OnClick([this] { PrintWith(true); });
    // The lookup result is used without a check, so it relies on Button2 having been added above
    // under exactly this name.
    FindControl("Button2")->OnClick([this] { PrintWith(false); });
    Button4.OnClick([] { EditClaimPrintCalibration(kCalibrationWord, CalibrationHelp); });
    // The scan is loaded on activation, not during construction, so building the page does not
    // need the picture.
    OnActivate([this] { LoadPageImage("\\mz8\\PrihlNem.bmp"); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        const int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::kVkEscape) {
            // Zeroing the key marks it as handled, so it gets no further processing after the page
            // has acted on it.
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        } else if (code == forms::kVkF1 + 9) {
            key = 0;
            PrintPage();
        }
    });
}

// The choice outlives the call, since withFormImage_ is not reset afterwards. Button1 is hidden
// only while the page prints and is shown again at the end.
void TfPrihlNem::PrintWith(bool image) {
    withFormImage_ = image;
    Button1.Hide();
    PrintPage();
    Button1.Show();
}

// Reads the stored offsets and factors afresh for each print. The offsets are passed on as read,
// while the factors are first checked for use as a scale.
TfPrihlNem::Calibration TfPrihlNem::PrintCalibration() const {
    const auto read = [](const std::string& key) -> long double {
        return StrToFloatLoose(ParGet(kCalibrationWordFile, key));
    };
    // A factor of 0 would shrink the print to nothing, and one that Real48 cannot take would fail
    // the conversion in PrintPage; both become 1, the original size. A stored 1.02 stays 1.02.
    const auto factor = [](long double f) { return f == 0 || !Real48::TryFrom(f) ? 1.0L : f; };
    return {.left = read(CalibrationLeftKey(kCalibrationWord)),
            .top = read(CalibrationTopKey(kCalibrationWord)),
            .fx = factor(read(CalibrationWidthKey(kCalibrationWord))),
            .fy = factor(read(CalibrationHeightKey(kCalibrationWord)))};
}

// The scan's visibility decides whether it is printed, so it is switched for the duration of the
// print and then put back to what the screen showed before.
PrintOutcome TfPrihlNem::PrintPage() {
    const Calibration c = PrintCalibration();
    const bool shown = Image1.Visible();
    Image1.SetVisible(withFormImage_);
    const PrintOutcome out = PrintFormImageAt(*this, c.left, c.top, Real48(c.fx), Real48(c.fy));
    Image1.SetVisible(shown);
    return out;
}

void TfPrihlNem::CalibrationHelp(int, std::string&) {
    std::array<std::string, kBoardLines> lines{};
    lines[0] = "Pokud zjistíte,že vytištěný formulář velikostí neodpovídá originálu,"_cp;
    lines[1] = "změřte přesně šířku a výšku originálu i vytiětěného formuláře."_cp;
    lines[2] = "Koeficienty spočítáte jako poměr velikosti originálu a vytištěného form."_cp;
    lines[4] = "Pokud zjistíte, že formulář je na papíře umístěn ve špatné výšce nebo"_cp;
    lines[5] = "příliš vlevo nebo vpravo, upravte příslušné parametry."_cp;
    lines[7] = "Takto nastavené parametry se budou pamatovat i pro pozdější použití, takže"_cp;
    lines[8] = "pokud nezměníte tiskárnu, stačí nastavení provést pouze jedenkrát."_cp;
    ShowBoard(3, 7, " Návod na použití "_cp, lines);
}

// The page is built on the first call and the same one is returned from then on, so its state,
// including the last choice of image, lasts from one opening to the next.
TfPrihlNem& fPrihlNem() {
    static TfPrihlNem page;
    return page;
}

}  // namespace zido

/*
 * Builds the labour office confirmation as a page of edit boxes laid over the scanned form, with
 * the box table giving place, font and tab order. The constructor creates the controls and ties
 * the buttons, keys and dependent boxes to their handlers. At the first activation the page takes
 * over older print corrections, then loads the picture, the font and the values from the key file;
 * the registered hand-over loads the values again whenever it is called. Changing a reason or the
 * amount updates the boxes derived from it, and PrintPage hides what does not belong on paper for
 * the time of the print. The calibration taken over at activation is kept in held_ for the later
 * prints.
 */
#include "reports/pr_urpr.h"

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "registers/Firmpar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/words.h"
#include "services/cp.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr int kLabourPageWidth = 901;
// The page reaches below its window: the picture is an A4 sheet at the
// page's 100 pixels to the inch.
constexpr int kLabourPageHeight = 1175;
// The constructor sets the picture 4 pixels down, so it ends at 1173, just inside the page height
// of 1175.
constexpr int kLabourImageWidth = 827, kLabourImageHeight = 1169;
constexpr std::string_view kLabourFontName = "MS Sans Serif";

// A box of the page: its place, the height of its font in pixels, and
// whether it starts with one blank.
struct LabourBox {
    // The name links the tables: it is the control's name, its key in "urprace.dta" and its entry
    // in kLabourMeanings. A box renamed here must be renamed there, and in the handlers that look
    // it up by text.
    const char* name;
    int left, top, width, height;
    int font;
    bool bold = false;
    // Such a box is given the text " " when the page is built. UpdateMarks strips blanks, so this
    // does not count as a mark in "ev6".
    bool blank = false;
};

// In the page's tab order.
constexpr LabourBox kLabourBoxes[] = {
    {"eupr", 256, 24, 429, 24, 13, true, true},
    {"efirma", 214, 142, 325, 24, 13},
    {"eICO", 574, 144, 167, 24, 13},
    {"eadr", 128, 166, 637, 24, 13},
    {"ejm", 115, 204, 348, 24, 13},
    {"enar", 598, 204, 153, 24, 13},
    {"ebydl", 113, 228, 681, 24, 13},
    {"epp", 46, 292, 19, 21, 11},
    {"edpc", 46, 314, 19, 21, 11},
    {"edpp", 46, 336, 19, 21, 11},
    {"enast", 190, 362, 103, 24, 13},
    {"eprop", 320, 360, 101, 24, 13},
    {"eod1", 116, 424, 101, 24, 13},
    {"edo1", 242, 424, 121, 24, 13},
    {"eod2", 420, 424, 95, 24, 13},
    {"edo2", 546, 424, 121, 24, 13},
    {"eod3", 116, 444, 101, 24, 13},
    {"edo3", 242, 444, 121, 24, 13},
    {"eod4", 420, 444, 93, 24, 13},
    {"edo4", 546, 444, 121, 24, 13},
    {"eo3", 42, 494, 23, 21, 11, false, true},
    {"enas1", 247, 492, 30, 21, 11, false, true},
    {"eo12", 42, 514, 23, 21, 11, false, true},
    {"enas2", 247, 514, 30, 21, 11, false, true},
    {"eano", 44, 542, 19, 21, 11, false, true},
    {"ene", 44, 562, 19, 21, 11, false, true},
    {"ecmzda", 62, 626, 107, 24, 13},
    {"eslovy", 214, 626, 299, 24, 13},
    {"eb", 122, 690, 17, 21, 11},
    {"en", 198, 692, 17, 21, 11},
    {"ev0", 44, 734, 17, 21, 11, false, true},
    {"ev1", 42, 770, 19, 21, 11},
    {"ev2", 42, 788, 19, 21, 11},
    {"ev3", 42, 804, 19, 21, 11},
    {"ev4", 42, 820, 19, 21, 11},
    {"ev5", 42, 854, 19, 21, 11},
    {"eduvod", 104, 888, 417, 21, 11},
    {"ev6", 44, 914, 23, 21, 11, false, true},
    {"eduvod2", 106, 946, 489, 21, 11, false, true},
    {"ezprac", 130, 972, 259, 21, 11},
    {"etel", 130, 988, 205, 21, 11},
    {"edne", 130, 1004, 203, 21, 11},
    {"eopravnen", 450, 996, 319, 21, 11},
};

// What the boxes of the confirmation ask for, as the form says it.
constexpr BoxMeaning kLabourMeanings[] = {
    {"eupr", "úřad práce, kterému se potvrzení podává"_cpv},
    {"efirma", "zaměstnavatel: název"_cpv},
    {"eICO", "zaměstnavatel: IČO"_cpv},
    {"eadr", "zaměstnavatel: adresa"_cpv},
    {"ejm", "zaměstnanec: jméno a příjmení"_cpv},
    {"enar", "zaměstnanec: datum narození"_cpv, BoxKind::kDottedDate},
    {"ebydl", "zaměstnanec: bydliště"_cpv},
    {"epp", "druh zaměstnání: pracovní poměr (X)"_cpv},
    {"edpc", "druh zaměstnání: dohoda o pracovní činnosti (X)"_cpv},
    {"edpp", "druh zaměstnání: dohoda o provedení práce (X)"_cpv},
    {"enast", "zaměstnání trvalo od"_cpv, BoxKind::kDottedDate},
    {"eprop", "zaměstnání trvalo do"_cpv, BoxKind::kDottedDate},
    {"eod1", "doba zaměstnání 1: od"_cpv, BoxKind::kDottedDate},
    {"edo1", "doba zaměstnání 1: do"_cpv, BoxKind::kDottedDate},
    {"eod2", "doba zaměstnání 2: od"_cpv, BoxKind::kDottedDate},
    {"edo2", "doba zaměstnání 2: do"_cpv, BoxKind::kDottedDate},
    {"eod3", "doba zaměstnání 3: od"_cpv, BoxKind::kDottedDate},
    {"edo3", "doba zaměstnání 3: do"_cpv, BoxKind::kDottedDate},
    {"eod4", "doba zaměstnání 4: od"_cpv, BoxKind::kDottedDate},
    {"edo4", "doba zaměstnání 4: do"_cpv, BoxKind::kDottedDate},
    {"eo3", "značka (X) 1. řádku pod dobami zaměstnání; program ji vyplňuje X"_cpv},
    {"enas1", "krátké číslo vpravo od značky eo3"_cpv},
    {"eo12", "značka (X) 2. řádku pod dobami zaměstnání"_cpv},
    {"enas2", "krátké číslo vpravo od značky eo12"_cpv},
    {"eano", "otázka tiskopisu: ano (X)"_cpv},
    {"ene", "otázka tiskopisu: ne (X)"_cpv},
    {"ecmzda", "průměrný měsíční čistý výdělek v Kč"_cpv},
    {"eslovy", "průměrný čistý výdělek slovy"_cpv},
    {"eb", "uveden důvod skončení (X, podle důvodů níže)"_cpv},
    {"en", "neuveden žádný důvod skončení (X, podle důvodů níže)"_cpv},
    {"ev0", "značka (X) nad důvody skončení"_cpv},
    {"ev1", "důvod skončení 1 (X)"_cpv},
    {"ev2", "důvod skončení 2 (X)"_cpv},
    {"ev3", "důvod skončení 3 (X)"_cpv},
    {"ev4", "důvod skončení 4 (X)"_cpv},
    {"ev5", "důvod skončení 5 (X)"_cpv},
    {"eduvod", "důvod skončení slovy"_cpv},
    {"ev6", "jiný důvod skončení (X)"_cpv},
    {"eduvod2", "jiný důvod skončení slovy"_cpv},
    {"ezprac", "vyřizuje"_cpv},
    {"etel", "telefon"_cpv},
    {"edne", "datum"_cpv, BoxKind::kDottedDate},
    {"eopravnen", "podpis oprávněné osoby a razítko"_cpv},
};

// The keys of "urprace.dta" in the order they are read: "esps" and "espb"
// have no box, "eduvod" and "eduvod2" no key.
constexpr const char* kLabourKeys[] = {
    "eupr", "efirma", "eICO", "eadr", "ejm",   "enar",  "ebydl", "epp",  "esps", "edpc", "espb",
    "edpp", "enast",  "eprop", "eod1", "edo1", "eod2",  "edo2",  "eod3", "edo3", "eod4", "edo4",
    "eo3",  "eo12",   "enas1", "enas2", "eano", "ene",  "ecmzda", "eslovy", "eb", "en",  "ev0",
    "ev1",  "ev2",    "ev3",  "ev4",  "ev5",  "ev6",  "ezprac", "etel", "edne", "eopravnen",
};

// The reasons whose marks decide the two marks "eb" and "en".
constexpr const char* kLabourReasons[] = {"ev1", "ev2", "ev3", "ev4", "ev5", "ev6"};

// The size is the pixel height from the box table; the colour is left at its default and only the
// red notice changes it.
forms::Font LabourFont(int size, bool bold = false) {
    return forms::Font{.name = std::string(kLabourFontName), .size = size, .bold = bold};
}

}  // namespace

// Controls are created first and the handlers attached last, because "ecmzda" and the reason boxes
// are looked up by name and exist only after the loop over kLabourBoxes.
Tfpr_urpr::Tfpr_urpr()
    : TfFormPage("fpr_urpr", "Úřadu práce : Potvrzení zam.pro posouzení nároku na podporu v nezaměstnanosti"_cp,
                 kLabourPageWidth, kLabourPageHeight),
      Label1(Add<forms::Label>("Label1")),
      Button2(AddPrintWithoutImage(704, "Tisk do předtištěného formuláře"_cp)),
      bfirma(AddButton("bfirma", "Parametry firmy"_cp, 870, 111)),
      lKeys(Add<forms::Label>("lKeys")) {
    SetFont(LabourFont(11));
    Image1.SetBounds(0, 4, kLabourImageWidth, kLabourImageHeight);
    Label1.SetBounds(22, 2, 555, 16);
    Label1.SetCaption("  ÚDAJE V TISKOPISE PŘKONTROLUJTE, PŘÍPADNĚ OPRAVTE A DOPLŇTE CHYBĚJÍCÍ  "_cp);
    forms::Font red = LabourFont(13);
    red.colour = forms::kRed;
    Label1.SetFont(red);
    // The buttons beside the red line, each at its place of the form.
    Button1.SetBounds(586, 2, 115, 25);
    bpismo.SetBounds(644, 2, 111, 25);
    Button3.SetBounds(758, 2, 111, 25);
    Button4.SetBounds(756, 2, 111, 25);
    // Tab takes the form's buttons in their order, the company's parameters
    // after them, then the boxes.
    std::vector<std::string> tabs = {"Button1", "Button2", "Button3", "Button4", "bpismo", "bfirma"};
    // The table is walked once for both creation and tab order, so moving an entry in kLabourBoxes
    // also moves its place in the Tab sequence.
    for (const LabourBox& box : kLabourBoxes) {
        forms::Edit& edit = AddBox(box.name, box.left, box.top, box.width, box.height);
        edit.SetFont(LabourFont(box.font, box.bold));
        if (box.blank) edit.SetText(" ");
        // Narrow boxes are meant for a single mark: "eo3" with a width of 23 takes one character,
        // while "enas1" with 30 can hold a short number.
        if (box.width < 25) edit.SetMaxLength(1);
        tabs.emplace_back(box.name);
    }
    // Set after the loop, when the boxes named in the sequence exist.
    SetTabSequence(std::move(tabs));
    SetBoxMeanings(kLabourMeanings);
    // The keys of the page at its foot; never printed.
    lKeys.SetTag(kFurnitureTag);
    lKeys.SetCaption(std::string(kLabourOfficeHint));
    // Starts at 1155 and is 18 high, so it ends at 1173, within the page.
    lKeys.SetBounds(0, kLabourPageHeight - 20, 400, 18);
    lKeys.SetKeyHelp(true);

    // The page's print command and Button1 do the same, printing with the picture; Button2 is the
    // way to print onto a preprinted form.
    OnPrint([this] { PrintPage(true); });
    Button1.OnClick([this] { PrintPage(true); });
    Button2.OnClick([this] { PrintPage(false); });
    Button4.OnClick([this] {
        // The dialog needs somewhere to put its results, but the page does not use these
        // variables: PrintPage asks for the calibration anew at each print.
        int x = 0, y = 0;
        Real48 fx(1.0L), fy(1.0L);
        fRozmery().EditDimensions(kLabourOfficeCalibration, x, y, fx, fy);
    });
    bpismo.OnClick([this] {
        ChooseClaimFont(*this, PageFontChoice{.nameFile = kLabourOfficeFontFile, .sizeFile = kLabourOfficeFontFile});
    });
    bfirma.OnClick([this] {
        // Leaving the dialog without confirming changes nothing on the page.
        if (!EditFirmParams()) return;
        // An empty setting does not wipe the office already in the box, which may have come from
        // the key file or been typed.
        if (const std::string office = LabourOfficeSetting(); !office.empty()) SetFieldText("eupr", office);
    });
    OnActivate([this] { FormActivate(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        const int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::kVkEscape) {
            // The key is set to 0 to mark it as used up, here and for F10 below.
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        } else if (code == forms::FunctionKey(10)) {
            key = 0;
            PrintPage(true);
        }
    });
    if (forms::Control* amount = FindControl("ecmzda"))
        amount->OnChange([this] {
            // Each change of the amount writes the words anew, so wording corrected by hand is
            // lost when the amount is changed afterwards. The amount should be settled first.
            SetFieldText("eslovy", AmountInWords(Real48(static_cast<long double>(StrToFloatLoose(FieldText("ecmzda"))))));
        });
    for (const char* reason : kLabourReasons)
        if (forms::Control* mark = FindControl(reason)) mark->OnChange([this] { UpdateMarks(); });
}

void Tfpr_urpr::SetFieldText(std::string_view name, std::string_view text) { SetPageText(*this, name, text); }

std::string Tfpr_urpr::FieldText(std::string_view name) const { return PageText(*this, name); }

// Replaces what was typed in the boxes that have a key. "eduvod" and "eduvod2" have none, so their
// text outlives a reload.
void Tfpr_urpr::LoadValues() {
    const std::string file = DataPath(std::string(kLabourOfficeKeys));
    // The order matters for the wages: "ecmzda" comes before "eslovy" in kLabourKeys, so the words
    // stored in the file are written last and stand over those derived from the amount.
    for (const char* key : kLabourKeys) SetFieldText(key, ParGetWhole(file, key));
    // The marks follow the reasons as loaded, whatever the file said of them.
    UpdateMarks();
}

// Keeps "en" and "eb" opposite to each other. With all six reasons blank, "en" gets X and "eb" a
// blank; an X in "ev3" alone turns that round. Any character other than a blank counts as a mark,
// and "ev0" has no say.
void Tfpr_urpr::UpdateMarks() {
    bool none = true;
    for (const char* reason : kLabourReasons) none = none && RemoveBlanks(FieldText(reason)).empty();
    SetFieldText("en", none ? "X" : " ");
    SetFieldText("eb", none ? " " : "X");
}

void Tfpr_urpr::FormActivate() {
    // Later activations stop here, so coming back to the page does not reload the values over what
    // the user has typed.
    if (!FirstActivationOfRun()) return;
    // The older corrections of the file are taken over once, when the
    // calibration dialog was never confirmed and the file holds any of
    // them.
    const std::string word(kLabourOfficeOlderWord);
    bool older = false;
    for (const std::string& key : {CalibrationLeftKey(word), CalibrationTopKey(word), CalibrationWidthKey(word),
                                   CalibrationHeightKey(word)})
        older = older || !CutBlanks(ParGet(kLabourOfficeCalibration, key)).empty();
    if (older) {
        // held_ changes only when the takeover succeeds. After a failure it keeps its former
        // content, and the page still opens with its picture, font and values.
        if (auto run = MigrateCalibration(kLabourOfficeCalibration,
                                          OlderCalibration(word, {}, false, std::string(kLabourOfficeCalibration),
                                                           OlderOffsets::kMillimetres)))
            held_ = *run;
    }
    LoadPageImage(kLabourOfficeImage);
    ApplyClaimFont(*this, kLabourOfficeFontFile);
    LoadValues();
}

// Prints the page as it stands on the screen, with the notice and the key hint hidden meanwhile.
// Asking for the picture does not bring it back: if it is already hidden, the print goes without
// it.
PrintOutcome Tfpr_urpr::PrintPage(bool withImage) {
    const PrintCalibration c = PageCalibration(kLabourOfficeCalibration, false, held_);
    // The state is remembered because the picture may have been hidden before; showing it
    // unconditionally afterwards would change the page.
    const bool picture = Image1.Visible();
    Label1.Hide();
    lKeys.Hide();
    if (!withImage) Image1.Hide();
    // The outcome is held in a variable so that the page can be restored before it is returned.
    const PrintOutcome outcome = PrintFormImage(*this, c.x, c.y, c.fx, c.fy);
    Image1.SetVisible(picture);
    lKeys.Show();
    Label1.Show();
    return outcome;
}

void Tfpr_urpr::ForgetRun() {
    ForgetPageImage();
    // Emptied because FormActivate sets it only when older corrections are found; a run without
    // them would otherwise inherit those of the run before.
    held_ = {};
}

Tfpr_urpr& fpr_urpr() {
    // Built at the first call and kept to the end of the program, so typed text and held_ persist
    // between openings.
    static Tfpr_urpr page;
    return page;
}

void InstallLabourOfficePage() {
    Modules().Register(handover::kLabourOfficePage, []() -> forms::Form* {
        Tfpr_urpr& page = fpr_urpr();
        // Loaded at each hand-over, since FormActivate reads the key file only at the first
        // activation; without this a page opened again would show the previous employee's values.
        page.LoadValues();
        // The pointer leads to the static page, so whoever receives it must not delete it.
        return &page;
    });
}

}  // namespace zido

// The pages of the employer's bulk notice to a health insurer.
#include "health/BulkNoticePages.h"

#include <initializer_list>
#include <span>
#include <vector>

#include "health/BulkNoticeRules.h"
#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "registers/MzFma.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/xmlwriter.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

// A box of a notice page: its name, place, width and print mode.
struct NoticeBox {
    // Doubles as the key under which the box's text is kept in the notice's key file, so a renamed
    // box no longer finds its value.
    const char* name;
    int left, top, width, tag;
};
// A box of every slot: its name without the slot number, its left edge in
// each slot, its width, the top of each slot, and its print mode in each.
struct NoticeSlotBox {
    // BulkNoticeSlotKey joins this with the slot number to form both the box name and the file
    // key.
    const char* name;
    // Index 0 belongs to slot 1; the same holds for tops and tags.
    int lefts[4];
    int width;
    int tops[4];
    int tags[4];
};

namespace {

// The print modes: letters in boxes of 0.17 or 0.18 inch, plain text, and
// the boxes of 0.14 inch at the font's size.
constexpr int kBoxes17 = 1700010;
constexpr int kBoxes18 = 1800010;
constexpr int kPlain = 0;
constexpr int kBoxes14 = 14;
// One height serves every box of all three pages.
constexpr int kNoticeRowHeight = 16;

// The insurer's portal for registered employers.
constexpr std::string_view kVzpPortal = "https://portal.vzp.cz/";

// A slot is four rows of boxes, and each of these arrays gives one row's top in the four slots.
// Slot 2 of the general page thus has its rows at 522, 560, 599 and 637.
constexpr int kTops1[4] = {362, 522, 683, 843};
constexpr int kTops2[4] = {400, 560, 720, 882};
constexpr int kTops3[4] = {438, 599, 759, 920};
constexpr int kTops4[4] = {477, 637, 797, 958};
// For boxes that print the same way in all four slots.
constexpr int kB17[4] = {kBoxes17, kBoxes17, kBoxes17, kBoxes17};
constexpr int kB18[4] = {kBoxes18, kBoxes18, kBoxes18, kBoxes18};
constexpr int kP0[4] = {kPlain, kPlain, kPlain, kPlain};

// Covers the usual box, whose left edge is the same in all slots. A box whose left edge differs
// between slots is written out in full instead. The elements are listed one by one because an
// array member can't be initialised from another array.
#define ZIDO_SLOT(name, left, width, tops, tags) \
    {name, {left, left, left, left}, width, {tops[0], tops[1], tops[2], tops[3]}, {tags[0], tags[1], tags[2], tags[3]}}

// Only this page has the addressee boxes Edit1 to Edit3 and kodp; SetInsurerHeading fills, shows
// and hides them.
constexpr NoticeBox kGeneralHeader[] = {
    {"Edit1", 28, 34, 253, kPlain},   {"Edit2", 28, 52, 253, kPlain},  {"Edit3", 28, 72, 253, kPlain},
    {"kodp", 110, 100, 83, kPlain},   {"ome", 340, 136, 29, kPlain},   {"orok", 394, 136, 61, kPlain},
    {"nazev", 30, 230, 729, kBoxes17}, {"ulice", 30, 269, 387, kBoxes17}, {"cp", 434, 269, 61, kBoxes17},
    {"cor", 518, 269, 47, kBoxes17},  {"ico", 584, 269, 127, kBoxes17}, {"icox", 736, 267, 27, kBoxes17},
    {"psc", 30, 307, 45, kBoxes17},   {"psc2", 92, 307, 27, kBoxes17}, {"obec", 140, 307, 453, kBoxes17},
    {"tel", 616, 307, 147, kBoxes17}, {"list", 214, 1072, 40, kBoxes17}, {"pl", 266, 1072, 40, kBoxes17},
    {"dne", 312, 1072, 40, kBoxes17}, {"ednem", 356, 1072, 40, kBoxes17}, {"edner", 398, 1072, 60, kBoxes17},
};
// The first row holds the code, birth number and date, the second the names, the third the street
// and house numbers, the fourth the post code and town.
constexpr NoticeSlotBox kGeneralSlots[] = {
    ZIDO_SLOT("k", 30, 19, kTops1, kP0),        ZIDO_SLOT("rc", 56, 97, kTops1, kB17),
    ZIDO_SLOT("rczl", 176, 61, kTops1, kB17),   ZIDO_SLOT("dat", 616, 27, kTops1, kB17),
    ZIDO_SLOT("me", 658, 27, kTops1, kB17),     ZIDO_SLOT("ro", 702, 61, kTops1, kB17),
    ZIDO_SLOT("prijm", 56, 421, kTops2, kB17),  ZIDO_SLOT("jm", 496, 267, kTops2, kB17),
    ZIDO_SLOT("adr", 56, 557, kTops3, kB17),    ZIDO_SLOT("cp", 632, 63, kTops3, kB17),
    ZIDO_SLOT("cor", 718, 47, kTops3, kB17),    ZIDO_SLOT("psz", 56, 47, kTops4, kB17),
    ZIDO_SLOT("psz@2", 116, 29, kTops4, kB17),  ZIDO_SLOT("obec", 158, 611, kTops4, kB17),
};

// The ministry's form has its own measurements, so these tops can't be exchanged with those of the
// general page.
constexpr int kZTops1[4] = {346, 506, 664, 821};
constexpr int kZTops2[4] = {384, 544, 704, 858};
constexpr int kZTops3[4] = {422, 582, 743, 896};
constexpr int kZTops4[4] = {461, 621, 775, 934};
constexpr NoticeBox kZpmvHeader[] = {
    {"ome", 349, 150, 29, kPlain},     {"orok", 380, 150, 47, kPlain},    {"nazev", 46, 214, 691, kBoxes17},
    {"ulice", 46, 253, 387, kBoxes17}, {"cp", 450, 253, 61, kBoxes17},    {"cor", 510, 253, 47, kBoxes17},
    {"ico", 576, 253, 127, kBoxes17},  {"icox", 712, 253, 27, kBoxes17},  {"psc", 46, 291, 45, kBoxes17},
    {"psc2", 93, 291, 27, kBoxes17},   {"obec", 140, 291, 421, kBoxes17}, {"tel", 584, 291, 147, kBoxes17},
    {"list", 238, 1047, 40, kBoxes17}, {"pl", 266, 1047, 40, kBoxes17},   {"dne", 312, 1047, 28, kBoxes17},
    {"ednem", 340, 1047, 26, kBoxes17}, {"edner", 366, 1047, 60, kBoxes17},
};
// The boxes written out in full shift sideways in single slots: "rczl" stands at 168 in slot 3 and
// at 176 in the others.
constexpr NoticeSlotBox kZpmvSlots[] = {
    ZIDO_SLOT("k", 46, 19, kZTops1, kP0),
    ZIDO_SLOT("rc", 72, 97, kZTops1, kB17),
    {"rczl", {176, 176, 168, 176}, 61, {346, 506, 664, 821}, {kBoxes17, kBoxes17, kBoxes17, kBoxes17}},
    ZIDO_SLOT("dat", 584, 27, kZTops1, kB17),
    {"me", {618, 618, 618, 626}, 27, {346, 506, 664, 821}, {kBoxes17, kBoxes17, kBoxes17, kBoxes17}},
    {"ro", {654, 654, 662, 662}, 61, {346, 506, 664, 821}, {kBoxes17, kBoxes17, kBoxes17, kBoxes17}},
    ZIDO_SLOT("prijm", 72, 421, kZTops2, kB17),
    ZIDO_SLOT("jm", 520, 217, kZTops2, kB17),
    ZIDO_SLOT("adr", 72, 489, kZTops3, kB17),
    ZIDO_SLOT("cp", 584, 63, kZTops3, kB17),
    {"cor", {654, 654, 654, 646}, 47, {422, 582, 743, 896}, {kBoxes17, kBoxes17, kBoxes17, kBoxes17}},
    ZIDO_SLOT("psz", 72, 47, kZTops4, kB17),
    ZIDO_SLOT("psz@2", 124, 29, kZTops4, kB17),
    {"obec", {174, 174, 166, 174}, 563, {461, 621, 775, 934}, {kBoxes17, kBoxes17, kBoxes17, kBoxes17}},
};

// The tops of the branch insurer's form, again row by row for slots 1 to 4.
constexpr int kOTops1[4] = {365, 522, 681, 840};
constexpr int kOTops2[4] = {402, 560, 719, 878};
constexpr int kOTops3[4] = {440, 598, 758, 915};
constexpr int kOTops4[4] = {477, 634, 793, 950};
constexpr NoticeBox kBranchHeader[] = {
    {"ome", 340, 140, 29, kBoxes18},   {"orok", 392, 142, 63, kBoxes18},  {"nazev", 32, 232, 725, kBoxes17},
    {"ulice", 30, 270, 381, kBoxes17}, {"cp", 430, 270, 63, kBoxes18},    {"co", 518, 270, 47, kBoxes18},
    {"ico", 585, 270, 121, kBoxes17},  {"icox", 736, 270, 29, kBoxes18},  {"psc", 32, 308, 45, kBoxes18},
    {"psc2", 90, 308, 29, kBoxes14},   {"obec", 142, 308, 455, kBoxes17}, {"tel", 618, 308, 147, kBoxes17},
    {"list", 210, 1066, 40, kBoxes18}, {"pl", 264, 1066, 40, kBoxes18},   {"dne", 312, 1066, 40, kBoxes18},
    {"ednem", 354, 1066, 40, kBoxes18}, {"edner", 396, 1066, 60, kBoxes17},
};
// "cor" is written out because its print mode, not its place, differs: slot 3 prints as plain
// text.
constexpr NoticeSlotBox kBranchSlots[] = {
    ZIDO_SLOT("k", 30, 14, kOTops1, kP0),       ZIDO_SLOT("rc", 58, 99, kOTops1, kB17),
    ZIDO_SLOT("rczl", 176, 63, kOTops1, kB18),  ZIDO_SLOT("dat", 615, 35, kOTops1, kB18),
    ZIDO_SLOT("me", 658, 33, kOTops1, kB18),    ZIDO_SLOT("ro", 702, 61, kOTops1, kB17),
    ZIDO_SLOT("prijm", 58, 415, kOTops2, kB17), ZIDO_SLOT("jm", 496, 258, kOTops2, kB17),
    ZIDO_SLOT("adr", 58, 557, kOTops3, kB17),   ZIDO_SLOT("cp", 632, 59, kOTops3, kB17),
    {"cor", {718, 718, 718, 718}, 47, {440, 598, 758, 915}, {kBoxes18, kBoxes18, kPlain, kBoxes18}},
    ZIDO_SLOT("psz", 58, 43, kOTops4, kB18),    ZIDO_SLOT("psz@2", 116, 29, kOTops4, kB18),
    ZIDO_SLOT("obec", 157, 603, kOTops4, kB17),
};

#undef ZIDO_SLOT

// What the boxes of the three pages hold: the sheet's header, then each
// of the four employee lines, whose boxes carry the line's number. The
// addressee is the insurer, its name over three lines.
constexpr BoxMeaning kNoticeHeaderMeanings[] = {
    {"Edit1", "adresát: název zdravotní pojišťovny, 1. řádek"_cpv},
    {"Edit2", "adresát: název zdravotní pojišťovny, 2. řádek"_cpv},
    {"Edit3", "adresát: název zdravotní pojišťovny, 3. řádek"_cpv},
    {"kodp", "kód zdravotní pojišťovny"_cpv},
    {"ome", "měsíc, za který se oznamuje"_cpv},
    {"orok", "rok, za který se oznamuje"_cpv},
    {"nazev", "název zaměstnavatele"_cpv},
    {"ulice", "ulice sídla zaměstnavatele"_cpv},
    {"cp", "číslo popisné"_cpv},
    {"cor", "číslo orientační"_cpv},
    {"co", "číslo orientační"_cpv},
    {"ico", "IČO zaměstnavatele"_cpv},
    {"icox", "dvě pole za IČO"_cpv},
    {"psc", "PSČ: první tři číslice"_cpv},
    {"psc2", "PSČ: poslední dvě číslice"_cpv},
    {"obec", "obec sídla zaměstnavatele"_cpv},
    {"tel", "telefon"_cpv},
    {"list", "číslo listu"_cpv},
    {"pl", "počet listů"_cpv},
    {"dne", "datum vyplnění: den"_cpv},
    {"ednem", "datum vyplnění: měsíc"_cpv},
    {"edner", "datum vyplnění: rok"_cpv},
};
// Names without a slot number; LayOut turns each entry into four, one for each line of the sheet.
constexpr BoxMeaning kNoticeSlotMeanings[] = {
    {"k", "kód oznámení (P přihláška, O odhláška)"_cpv},
    {"rc", "rodné číslo bez koncovky"_cpv},
    {"rczl", "rodné číslo: koncovka"_cpv},
    {"dat", "den přihlášení nebo odhlášení"_cpv},
    {"me", "měsíc přihlášení nebo odhlášení"_cpv},
    {"ro", "rok přihlášení nebo odhlášení"_cpv},
    {"prijm", "příjmení"_cpv},
    {"jm", "jméno"_cpv},
    {"adr", "ulice bydliště"_cpv},
    {"cp", "číslo popisné"_cpv},
    {"cor", "číslo orientační"_cpv},
    {"psz", "PSČ bydliště: první tři číslice"_cpv},
    {"psz@2", "PSČ bydliště: poslední dvě číslice"_cpv},
    {"obec", "obec bydliště"_cpv},
};

// The keys a page loads, in order, and the keys a store writes.
std::vector<std::string> SlotKeys(std::initializer_list<const char*> names) {
    // Runs through the slots within each name, so all four "k" keys come before the first "rc"
    // key.
    std::vector<std::string> keys;
    for (const char* name : names)
        for (int n = 1; n <= 4; ++n) keys.push_back(BulkNoticeSlotKey(name, n));
    return keys;
}

// 14 header keys and 14 names over four slots, 70 keys in all. The date of filling is missing on
// purpose from this list: LoadValues sets it from today's date.
std::vector<std::string> NoticeLoadKeys() {
    std::vector<std::string> keys = {"list", "pl",  "ome", "orok", "nazev", "ulice", "cp",
                                     "cor",  "psc", "psc2", "obec", "tel",  "ico",   "icox"};
    for (const std::string& k : SlotKeys({"k", "rc", "rczl", "prijm", "jm", "dat", "me", "ro", "adr", "cp", "cor",
                                          "psz", "psz@2", "obec"}))
        keys.push_back(k);
    return keys;
}

// Every slot key that is loaded is stored as well, only in another order. The date of filling is
// not stored, since each load sets it anew.
std::vector<std::string> NoticeStoreKeys() {
    // The street and the birth-number suffixes are kept too: a correction
    // typed into them is a correction like any other.
    std::vector<std::string> keys = {"list", "pl",   "ome", "orok", "nazev", "ulice", "cp",
                                     "icox", "psc", "psc2", "obec", "ico",  "tel"};
    for (const std::string& k : SlotKeys({"k", "rc", "rczl", "prijm", "jm"})) keys.push_back(k);
    for (int n = 1; n <= 4; ++n)
        for (const char* name : {"dat", "me", "ro"}) keys.push_back(BulkNoticeSlotKey(name, n));
    for (int n = 1; n <= 4; ++n)
        for (const char* name : {"adr", "cp", "cor", "psz", "psz@2", "obec"}) keys.push_back(BulkNoticeSlotKey(name, n));
    return keys;
}

}  // namespace

// Everything that tells the three pages apart; one class serves them all and reads its differences
// from here. The spans only point at the box tables, so those must live as long as the pages do.
struct BulkNoticePageForm {
    // The window's name, handed to the form base.
    const char* window;
    std::string_view caption;
    bool branch;             // the branch insurer's page
    // The file with the page's print calibration; each page has its own, so adjusting one leaves
    // the others as they are.
    const char* calibration;
    const char* word;        // the older calibration word in MZpar.dta
    // Holds both the font's name and its size. The general and the ministry's page name the same
    // file and so share one font choice.
    std::string_view fontFile;
    std::span<const NoticeBox> header;
    std::span<const NoticeSlotBox> slots;
};

namespace {

// The order is fixed by the accessors at the end: index 0 is the general page, 1 the ministry's, 2
// the branch insurer's.
const BulkNoticePageForm kNoticePages[] = {
    {"fMZHrO", "Hromadné oznámení zaměstnavatele"_cpv, false, "MZHRO.dta", "HROZ", "par\\mzhroz.par", kGeneralHeader,
     kGeneralSlots},
    {"fMZHrzpmv", "Hromadné oznámení zaměstnavatele pro ZP Ministerstva vnitra"_cpv, false, "mzhromv.dta", "HROZMV",
     "par\\mzhroz.par", kZpmvHeader, kZpmvSlots},
    {"fMZHrOZP", "Hromadné oznámení zaměstnavatele"_cpv, true, "mzhrozp.dta", "HROZP", "par\\mzhrozp.par",
     kBranchHeader, kBranchSlots},
};

}  // namespace

// Handed out by reference, so the notice run writes it and the pages read it. It is 0 until an
// insurer is chosen and then keeps its value for later runs.
double& NoticeInsurerCode() {
    static double code = 0;
    return code;
}

// Builds the boxes from the form's tables, then ties the buttons and keys to the methods below.
// The branch insurer's page gets a button that only stores; the other two get the export to a file
// and the portal.
TfBulkNoticePage::TfBulkNoticePage(const BulkNoticePageForm& form)
    : TfFormPage(form.window, std::string(form.caption), 809, 1201), form_(form) {
    Button1.SetCaption("Tisk");
    LayOut();
    Button1.OnClick([this] {
        Button1.Hide();
        PrintPage();
        Button1.Show();
    });
    OnPrint([this] { PrintPage(); });
    Button4.OnClick([this] {
        // The edited values are not used here: PrintPage fetches the stored calibration itself, so
        // a change takes effect at the next print.
        PrintCalibration c;
        fRozmery().EditDimensions(form_.calibration, c.x, c.y, c.fx, c.fy);
    });
    bpismo.OnClick([this] {
        // The font is applied only after a choice was made; leaving the dialog keeps the page as
        // it is.
        if (ChooseClaimFont(*this, PageFontChoice{.nameFile = form_.fontFile, .sizeFile = form_.fontFile}))
            ApplyClaimFont(*this, form_.fontFile);
    });
    if (form_.branch) {
        AddButton("buloz", "Ulož data"_cp, 640).OnClick([this] {
            // The box being typed in is taken over first. If its content is refused, nothing is
            // stored and the page stays as it is.
            if (!TakeFocusedBox()) return;
            SaveValues();
            ShowMessage("Data uložena"_cp);
        });
    } else {
        // The export stores the page's values as well, so these pages need no separate button for
        // it.
        AddButton("buloz", "Ulož data pro odeslání na ZP"_cp, 640).OnClick([this] { ExportForInsurer(); });
        AddButton("binternet", "Vstup na Portál VZP (pro registrované)"_cp, 640).OnClick([] {
            os::OpenInBrowser(kVzpPortal);
        });
    }
    OnActivate([this] { Activate(); });
    // Esc: the branch insurer's page keeps what is on it; the others read
    // the sheet back, so only a written file keeps a correction.
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        // Clears the key so that Esc is not handled a second time after this.
        key = 0;
        if (form_.branch) {
            // A date its boxes refused is not kept: the page stays open.
            if (!TakeFocusedBox()) return;
            SaveValues();
        } else {
            LoadValues();
        }
        Close();
    });
}

// Creates the boxes before anything refers to them by name: the meanings and the date groups below
// are attached to boxes that must already exist.
void TfBulkNoticePage::LayOut() {
    for (const NoticeBox& b : form_.header) AddBox(b.name, b.left, b.top, b.width, kNoticeRowHeight).SetTag(b.tag);
    // Slots count from 1 and the table arrays from 0, hence n - 1. The box name carries the slot
    // number, the same name under which WriteLine stored the value.
    for (const NoticeSlotBox& b : form_.slots)
        for (int n = 1; n <= 4; ++n)
            AddBox(BulkNoticeSlotKey(b.name, n), b.lefts[n - 1], b.tops[n - 1], b.width, kNoticeRowHeight)
                .SetTag(b.tags[n - 1]);
    SetBoxMeanings(kNoticeHeaderMeanings);
    // A line's box names its line first: the four lines ask the same.
    std::vector<std::string> names, texts;
    for (int n = 1; n <= 4; ++n)
        for (const BoxMeaning& m : kNoticeSlotMeanings) {
            names.push_back(BulkNoticeSlotKey(m.name, n));
            texts.push_back(std::to_string(n) + ". řádek: "_cp + std::string(m.meaning));
        }
    // Built only after names and texts are complete. The entries refer to those strings without
    // owning them, and a vector that still grew would move its strings and leave the entries
    // pointing at freed memory.
    std::vector<BoxMeaning> lines;
    for (std::size_t i = 0; i < names.size(); ++i) lines.push_back({names[i], texts[i]});
    SetBoxMeanings(lines);
    // A line's date and the date of filling are typed as day, month and
    // year, each one day.
    for (int n = 1; n <= 4; ++n)
        SetDateTriple({BulkNoticeSlotKey("dat", n), BulkNoticeSlotKey("me", n), BulkNoticeSlotKey("ro", n),
                       std::to_string(n) + ". řádek: datum přihlášení nebo odhlášení"_cp});
    // Outside the loop, because the sheet has a single date of filling.
    SetDateTriple({"dne", "ednem", "edner", "datum vyplnění"_cp});
}

// Must pick the same file as NoticeRun::File, which writes what is read here.
std::string TfBulkNoticePage::ValueFile() const {
    return DataPath(std::string(form_.branch ? kBranchBulkNoticeFile : kBulkNoticeFile));
}

// Chosen anew each time, since the general page serves several insurers. The branch page has one
// fixed image; otherwise codes 111 and 211 have their own and any other code, 0 included, gets the
// common one.
void TfBulkNoticePage::LoadBackground() {
    if (form_.branch) {
        LoadPageImage("\\mz8\\ozp_hroz.bmp");
        return;
    }
    const int code = static_cast<int>(NoticeInsurerCode());
    LoadPageImage(code == 111 ? "\\mz8\\vzp_HrOz.bmp" : code == 211 ? "\\mz8\\zpmv.bmp" : "\\mz8\\obec_HrOz.bmp");
}

// The font and the older calibration are dealt with once, at the first activation; later ones
// return at once.
void TfBulkNoticePage::Activate() {
    if (!FirstActivationOfRun()) return;
    LoadBackground();
    ApplyClaimFont(*this, form_.fontFile);
    // held_ changes only if the migration hands back a calibration; PrintPage passes it on when it
    // asks for the one to print with.
    if (auto run = MigrateCalibration(form_.calibration, OlderCalibration(form_.word))) held_ = *run;
}

// Overwrites every listed box with the file's value, so corrections not yet stored are lost. Esc
// on the general and the ministry's page relies on that.
void TfBulkNoticePage::LoadValues() {
    const std::string file = ValueFile();
    for (const std::string& key : NoticeLoadKeys()) SetPageText(*this, key, ParGet(file, key));
    const std::string today = TodayText();
    // Cut from today's text at characters 0, 3 and 6, two digits each; a year ending in 26 is
    // shown as "2026". The day of filling is thus always that of the last load.
    SetPageText(*this, "dne", today.substr(0, 2));
    SetPageText(*this, "ednem", today.substr(3, 2));
    SetPageText(*this, "edner", "20" + today.substr(6, 2));
}

// The counterpart of LoadValues. The flush at the end puts the corrections into the file before
// the caller goes on, for instance to close the page.
void TfBulkNoticePage::SaveValues() {
    const std::string file = ValueFile();
    for (const std::string& key : NoticeStoreKeys()) ParSet(file, key, PageText(*this, key));
    ParFlush();
}

PrintOutcome TfBulkNoticePage::PrintPage() {
    // The calibration stored for the station, read before every print.
    const PrintCalibration c = PageCalibration(form_.calibration, false, held_);
    return PrintFormImage(*this, c.x, c.y, c.fx, c.fy);
}

// Works in a fixed order: check the dates, check that there is a line at all, ask for the place,
// store the page, write the file. Each early return comes before the storing, so a refused or
// abandoned export changes neither the key file nor an earlier export.
void TfBulkNoticePage::ExportForInsurer() {
    // No file carries a day that is none: every date of the page that is no
    // day, and every line of the file without its date, named at once
    // before the place is asked; the file of an earlier export stays.
    const auto box = [this](const std::string& name) { return PageText(*this, name); };
    // The text is made from the boxes as they stand on the page, not from the key file, so
    // corrections count even if they were never stored.
    const BulkNoticeFile file = BulkNoticeFileText(box);
    std::string refusal = DateBoxesRefusal();
    // Adds the lines whose date is missing. A date that DateBoxesRefusal has already named is
    // passed over, so no date appears twice in the message.
    for (int slot : file.undated)
        if (const DateTriple* date = DateTripleOf(BulkNoticeSlotKey("dat", slot)); date && !DateTripleRefused(*date))
            refusal += (refusal.empty() ? "" : "\n") + XmlBoxRefusal(DateTripleNamed(*date), {.blank = true});
    if (!refusal.empty()) {
        ShowMessage(refusal + ", soubor nebyl vytvořen."_cp);
        return;
    }
    // A file without a line is no notice: nothing is asked or written, and
    // the file of an earlier export stays.
    if (file.text.empty()) {
        ShowMessage("Není co odeslat: žádný řádek hromadného oznámení nemá vyplněno jméno."_cp);
        return;
    }
    // The default name: the company's IČO and "00", at most ten places.
    const std::string ico = RemoveBlanks(LoadCompanyRecord().ico.view());
    // An IČO of eight digits fills the ten places exactly: "12345678" becomes "1234567800". A
    // longer one is cut to ten.
    const std::string shown = (ico + "00").substr(0, 10);
    const std::optional<XmlOutput> out =
        AskXmlOutput({.keyPrefix = "HROZ",
                      .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU"_cpv,
                      .shownName = shown,
                      .blankName = "hroz",
                      .namePrompt = "Název souboru-(IČO+\"00\",max.10 znaků): "_cpv,
                      .nameWidth = 10,
                      .written = {".txt"}});
    // Leaving the dialog ends the export with nothing stored or written.
    if (!out) return;
    // Drops the last four characters, so the name has to end in a dot and a three-letter
    // extension: "x.xml" becomes "x.txt".
    const std::string path = out->file.substr(0, out->file.size() - 4) + ".txt";
    // Stored before the file is written, so the corrections are kept even if the writing fails.
    SaveValues();
    if (const int rc = WriteWholeFile(path, file.text); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", path, rc));
        return;
    }
    ShowMessage("Vytvořen soubor "_cp + path + ". Můžete jej odeslat přes datovou schránku."_cp);
}

// Returns only when the page is closed, which lets the notice run clear the slots right
// afterwards. With empty set, the boxes are left as the caller prepared them.
void TfBulkNoticePage::ShowSheet(bool empty) {
    LoadBackground();
    if (!empty) LoadValues();
    ShowModal();
}

// Built at the first call and kept until the program ends, as are the two pages below. Texts and
// hidden boxes therefore last from one notice to the next, and each run has to reset what it
// needs.
TfBulkNoticePage& fMZHrO() {
    static TfBulkNoticePage page(kNoticePages[0]);
    return page;
}
TfBulkNoticePage& fMZHrzpmv() {
    static TfBulkNoticePage page(kNoticePages[1]);
    return page;
}
TfBulkNoticePage& fMZHrOZP() {
    static TfBulkNoticePage page(kNoticePages[2]);
    return page;
}

}  // namespace zido

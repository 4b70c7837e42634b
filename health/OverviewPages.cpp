// The health insurers' payment-overview pages.
#include "health/OverviewPages.h"

#include "health/ZpmvNotice.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

constexpr int kOverviewPageWidth = 827;
constexpr int kOverviewPageHeight = 1169;
constexpr int kOverviewRowHeight = 16;
// Boxes of 0.19 inch, one letter each.
constexpr int kOverviewBoxedTag = 1900110;
// The station's font files of the pages.
constexpr std::string_view kBranchPageFontFile = "par\\mzobor.par";
constexpr std::string_view kZpmvPageFontFile = "par\\mzpzpmv.par";

const InsurerPageForm kOverviewPages[] = {
    {"fMZZPVZP", "Přehled o platbě poj.na zdrav.poj. VZP "_cpv, "\\mz8\\vzp.bmp", "MZVZP.dta", "VZP", true,
     InsurerForm::Vzp, "VZP", nullptr, "VZP"},
    {"fMZZOBOR", "Přehled o platbě poj.na zdrav.poj.u OBOROVÉ ZP "_cpv, "\\mz8\\ozp.bmp", "MZOBOR.dta", "OBOR", false,
     InsurerForm::Branch, "OBOR", "OBORZP", "OZP"},
    {"fMZZPCN", "Přehled o platbě poj.na zdrav.poj. Česká průmyslová"_cpv, "\\mz8\\cnzp.bmp", "MZCN.dta", "CN", true,
     InsurerForm::Branch, "HUT", "CPZP", "ČPZP"_cpv},
};

// A box of the page: name, place, width in window units.
struct OverviewBox {
    const char* name;
    int left, top, width;
};

// The OZP and ČPZP forms: every value as plain text.
constexpr OverviewBox kBranchBoxes[] = {
    {"er", 560, 120, 16},     {"eo", 700, 120, 16},     {"efma", 60, 190, 700},   {"eulice", 60, 240, 400},
    {"ecp", 480, 240, 80},    {"eco", 580, 240, 60},    {"eico", 60, 290, 160},   {"epsc", 240, 290, 80},
    {"emisto", 340, 290, 420}, {"etel", 60, 340, 200},  {"eme", 300, 400, 30},    {"erok", 340, 400, 60},
    {"epocet", 60, 460, 100}, {"ezaklad", 200, 460, 160}, {"eodvod", 400, 460, 160}, {"ed", 60, 560, 120},
};

// The VZP form: boxes of three digits for the count, the bases and the
// premium, the post code and the date in parts; the marks plain. The first
// box of a figure is wide enough for the whole figure, which it shows until
// the print splits it.
constexpr OverviewBox kVzpBoxes[] = {
    {"er", 560, 120, 16},      {"eo", 700, 120, 16},      {"efma", 60, 190, 700},   {"eulice", 60, 240, 400},
    {"ecp", 480, 240, 80},     {"eco", 580, 240, 60},     {"eico", 60, 290, 160},   {"esp", 230, 290, 40},
    {"epsc", 300, 290, 60},    {"epsc2", 370, 290, 40},   {"emisto", 420, 290, 340}, {"etel", 60, 340, 200},
    {"eme", 300, 400, 40},     {"erok", 350, 400, 80},    {"epocet", 60, 460, 80},  {"epoc2", 150, 460, 40},
    {"ezaklad", 200, 460, 90}, {"ezakl2", 300, 460, 40},  {"ezakl3", 350, 460, 40}, {"eodvod", 400, 460, 90},
    {"eodv2", 500, 460, 40},   {"eodv3", 550, 460, 40},   {"ed", 60, 560, 40},      {"em", 110, 560, 40},
    {"erokod", 160, 560, 80},
};

// What each box of the overview asks for, as the form says it.
constexpr BoxMeaning kOverviewMeanings[] = {
    {"er", "řádný přehled (X)"_cpv},
    {"eo", "opravný přehled (X)"_cpv},
    {"efma", "název zaměstnavatele"_cpv},
    {"eulice", "ulice"_cpv},
    {"ecp", "číslo popisné"_cpv},
    {"eco", "číslo orientační"_cpv},
    {"eico", "IČO zaměstnavatele"_cpv},
    {"esp", "dvě pole za IČO"_cpv},
    {"epsc", "PSČ"_cpv},
    {"epsc2", "PSČ: poslední dvě číslice"_cpv},
    {"emisto", "obec"_cpv},
    {"etel", "telefon"_cpv},
    {"eme", "měsíc přehledu"_cpv},
    {"erok", "rok přehledu"_cpv},
    {"epocet", "počet zaměstnanců"_cpv},
    {"epoc2", "počet zaměstnanců: poslední tři číslice"_cpv},
    {"ezaklad", "úhrn vyměřovacích základů"_cpv},
    {"ezakl2", "vyměřovací základy: prostřední tři číslice"_cpv},
    {"ezakl3", "vyměřovací základy: poslední tři číslice"_cpv},
    {"eodvod", "pojistné celkem"_cpv},
    {"eodv2", "pojistné: prostřední tři číslice"_cpv},
    {"eodv3", "pojistné: poslední tři číslice"_cpv},
    {"ed", "datum vyplnění"_cpv, BoxKind::kDottedDate},
    {"em", "datum vyplnění: měsíc"_cpv},
    {"erokod", "datum vyplnění: rok"_cpv},
};
// The VZP form takes the post code and the date in parts: its first box of
// each holds the first part; the date's three boxes are one day.
constexpr BoxMeaning kVzpMeanings[] = {
    {"epsc", "PSČ: první tři číslice"_cpv},
    {"ed", "datum vyplnění: den"_cpv},
};

// The interior ministry's insurer's form, each box stored under its name.
constexpr OverviewBox kZpmvBoxes[] = {
    {"prehl_r", 560, 120, 16},  {"prehl_opr", 700, 120, 16}, {"zam_nazev", 60, 190, 700}, {"zam_ulice", 60, 240, 400},
    {"zam_cp", 480, 240, 80},   {"zam_co", 580, 240, 60},    {"zam_ico", 60, 290, 160},   {"icox", 230, 290, 60},
    {"zam_psc", 300, 290, 80},  {"zam_obec", 400, 290, 360}, {"zam_tel", 60, 340, 200},   {"mes", 300, 400, 40},
    {"rok", 350, 400, 80},      {"pocet", 60, 460, 100},     {"vym_zakl", 200, 460, 160}, {"pojist", 400, 460, 160},
    {"dne", 60, 560, 120},
};

// What each box of the interior ministry's insurer's form asks for.
constexpr BoxMeaning kZpmvMeanings[] = {
    {"prehl_r", "řádný přehled (X)"_cpv},
    {"prehl_opr", "opravný přehled (X)"_cpv},
    {"zam_nazev", "název zaměstnavatele"_cpv},
    {"zam_ulice", "ulice"_cpv},
    {"zam_cp", "číslo popisné"_cpv},
    {"zam_co", "číslo orientační"_cpv},
    {"zam_ico", "IČO zaměstnavatele"_cpv},
    {"icox", "dvě pole za IČO"_cpv},
    {"zam_psc", "PSČ"_cpv},
    {"zam_obec", "obec"_cpv},
    {"zam_tel", "telefon"_cpv},
    {"mes", "měsíc přehledu"_cpv},
    {"rok", "rok přehledu"_cpv},
    {"pocet", "počet zaměstnanců"_cpv},
    {"vym_zakl", "úhrn vyměřovacích základů"_cpv},
    {"pojist", "pojistné celkem"_cpv},
    {"dne", "datum vyplnění"_cpv, BoxKind::kDottedDate},
};

// The older print's box modes of the ZP MV form: mode 2, boxes of pitch B.
constexpr int kZpmvBoxedTag = 20;

// Esc closes a page; `before` runs first, once the focused box is taken (a
// date its box refused keeps the page open and is not stored).
void CloseOnEscape(TfFormPage& page, std::function<void()> before = {}) {
    page.OnKeyDown([&page, before = std::move(before)](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        if (!page.TakeFocusedBox()) return;
        if (before) before();
        page.Close();
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// VZP, OZP and ČPZP.

TfInsurerOverviewPage::TfInsurerOverviewPage(const InsurerPageForm& form)
    : TfFormPage(form.window, std::string(form.caption), kOverviewPageWidth, kOverviewPageHeight), form_(form) {
    Button1.SetCaption("Tisk");
    LayOut();
    OnPrint([this] { PrintPage(); });
    Button4.OnClick([this] {
        PrintCalibration c;
        fRozmery().EditDimensions(form_.calibration, c.x, c.y, c.fx, c.fy);
    });
    bpismo.OnClick([this] {
        if (ChooseClaimFont(*this, PageFontChoice{.nameFile = kBranchPageFontFile, .sizeFile = kBranchPageFontFile}))
            ApplyClaimFont(*this, kBranchPageFontFile);
    });
    if (form_.dataset) AddButton("bxml", "Vytvoř XML"_cp, 640).OnClick([this] { WriteDataset(); });
    OnActivate([this] { Activate(); });
    CloseOnEscape(*this);
}

void TfInsurerOverviewPage::LayOut() {
    const bool vzp = form_.form == InsurerForm::Vzp;
    const auto add = [this, vzp](const OverviewBox& b) {
        forms::Edit& e = AddBox(b.name, b.left, b.top, b.width, kOverviewRowHeight);
        const std::string_view name = b.name;
        if (vzp && name != "er" && name != "eo") e.SetTag(kOverviewBoxedTag);
    };
    if (vzp)
        for (const OverviewBox& b : kVzpBoxes) add(b);
    else
        for (const OverviewBox& b : kBranchBoxes) add(b);
    SetBoxMeanings(kOverviewMeanings);
    if (!vzp) return;
    SetBoxMeanings(kVzpMeanings);
    SetDateTriple({"ed", "em", "erokod", "datum vyplnění"_cp});
}

void TfInsurerOverviewPage::Activate() {
    if (!FirstActivationOfRun()) return;
    LoadPageImage(form_.image);
    ApplyClaimFont(*this, kBranchPageFontFile);
    if (auto run = MigrateCalibration(form_.calibration, OlderCalibration(form_.word, {}, form_.olderReadOnly)))
        held_ = *run;
}

void TfInsurerOverviewPage::FillFromOverview() {
    const InsurerOverviewKeys keys = ReadInsurerOverviewKeys(form_.keys);
    for (const auto& [name, text] : InsurerPageTexts(form_.form, LoadCompanyRecord(), keys, TodayText()))
        SetPageText(*this, name, text);
    // The keys stay those of the last closing with employees at the
    // insurer: a later closing without any makes no overview of its own.
    earlier_ = {};
    std::optional<tProcessingStage> stage;
    if (ReadStageLocked(stage) && stage)
        earlier_ = EarlierOverviewOf(form_.insurer, keys,
                                     LastOverviewMonth(stage->stage.view(), StrToIntLoose(stage->month.view()),
                                                       StrToIntLoose(stage->year.view()), stage->step));
}

void TfInsurerOverviewPage::ShowFilled() {
    FillFromOverview();
    if (!earlier_.notice.empty()) ShowMessage(earlier_.notice);
    ShowModal();
}

std::map<std::string, std::string> TfInsurerOverviewPage::Texts() const {
    std::map<std::string, std::string> texts;
    for (const forms::Control* c : Children())
        if (c->Tag() >= 0) texts[c->Name()] = c->Text();
    return texts;
}

PrintOutcome TfInsurerOverviewPage::PrintPage() {
    // The VZP form's boxes always hold what the closing counted.
    if (form_.form == InsurerForm::Vzp)
        for (const auto& [name, text] : VzpPrintBoxes(ReadInsurerOverviewKeys(form_.keys)))
            SetPageText(*this, name, text);
    const PrintCalibration c = PageCalibration(form_.calibration, false, held_);
    return PrintFormImage(*this, c.x, c.y, c.fx, c.fy);
}

void TfInsurerOverviewPage::WriteDataset() {
    if (!form_.dataset) return;
    if (const std::string refusal = DateBoxesRefusal(); !refusal.empty()) {
        ShowMessage(refusal + ", soubor XML nebyl vytvořen."_cp);
        return;
    }
    // The file of an earlier month's overview is named after its month.
    const bool earlier = !earlier_.month.empty();
    const std::string name = earlier ? std::string(form_.dataset) + "_" + earlier_.month : std::string(form_.dataset);
    const std::optional<XmlOutput> out = AskXmlOutput({.keyPrefix = form_.dataset,
                                                       .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU"_cpv,
                                                       .shownName = name,
                                                       .blankName = name,
                                                       .namePrompt = "Název souboru: "_cpv,
                                                       .keepName = !earlier});
    if (!out) return;
    if (const int rc = WriteInsurerDataset(Texts(), out->file); rc != 0) {
        ShowMessage(RecordFileError(" Soub: ", out->file, rc));
        return;
    }
    ShowMessage("Vytvořen soubor "_cp + out->file);
}

TfInsurerOverviewPage& fMZZPVZP() {
    static TfInsurerOverviewPage page(kOverviewPages[0]);
    return page;
}
TfInsurerOverviewPage& fMZZOBOR() {
    static TfInsurerOverviewPage page(kOverviewPages[1]);
    return page;
}
TfInsurerOverviewPage& fMZZPCN() {
    static TfInsurerOverviewPage page(kOverviewPages[2]);
    return page;
}

// ---------------------------------------------------------------------------
// The interior ministry's insurer.

TfMZPZPMV::TfMZPZPMV()
    : TfFormPage("fMZPZPMV", "Přehled o platbě poj.na zdrav.poj.u ZP ministerstva vnitra"_cp, kOverviewPageWidth,
                 kOverviewPageHeight) {
    Button1.SetCaption("Tisk");
    for (const OverviewBox& b : kZpmvBoxes) {
        forms::Edit& e = AddBox(b.name, b.left, b.top, b.width, kOverviewRowHeight);
        const std::string_view name = b.name;
        if (name != "prehl_r" && name != "prehl_opr") e.SetTag(kZpmvBoxedTag);
        // The older print's font until the station chooses another.
        e.SetFont(PassBDefaultFont());
        if (name == "dne") e.OnExit([this] { SaveValues(); });
    }
    SetBoxMeanings(kZpmvMeanings);
    // "Tisk" prints with the picture from now on; the pop-up's print
    // without it until then.
    Button1.OnClick([this] {
        tiskPressed_ = true;
        PrintPage(true);
    });
    OnPrint([this] { PrintPage(tiskPressed_); });
    Button4.OnClick([] {
        PrintCalibration c;
        fRozmery().EditDimensions("MZPZMV.dta", c.x, c.y, c.fx, c.fy);
    });
    bpismo.OnClick([this] {
        if (ChooseClaimFont(*this, PageFontChoice{.nameFile = kZpmvPageFontFile, .sizeFile = kZpmvPageFontFile}))
            ApplyClaimFont(*this, kZpmvPageFontFile);
    });
    OnActivate([this] { Activate(); });
    CloseOnEscape(*this, [this] { SaveValues(); });
}

void TfMZPZPMV::Activate() {
    if (!FirstActivationOfRun()) return;
    LoadPageImage("\\mz8\\pzpmv.bmp");
    ApplyClaimFont(*this, kZpmvPageFontFile);
    if (auto run = MigrateCalibration("MZPZMV.dta", OlderCalibration("PZPMV"))) held_ = *run;
}

void TfMZPZPMV::LoadSavedValues() {
    const std::string keys = DataPath(std::string(kZpmvKeysFile));
    for (const OverviewBox& b : kZpmvBoxes) SetPageText(*this, b.name, ParGetWhole(keys, b.name));
}

void TfMZPZPMV::SaveValues() {
    const std::string keys = DataPath(std::string(kZpmvKeysFile));
    for (const OverviewBox& b : kZpmvBoxes) ParSet(keys, b.name, PageText(*this, b.name));
    ParFlush();
}

void TfMZPZPMV::ShowFilled() {
    LoadSavedValues();
    ShowModal();
}

PrintOutcome TfMZPZPMV::PrintPage(bool withPicture) {
    const PrintCalibration c = PageCalibration("MZPZMV.dta", true, held_);
    if (!withPicture) Image1.Hide();
    const PrintOutcome out = PrintFormImage(*this, c.x, c.y, c.fx, c.fy, FormPrintPass::B);
    if (!withPicture) Image1.Show();
    return out;
}

TfMZPZPMV& fMZPZPMV() {
    static TfMZPZPMV page;
    return page;
}

void InstallOverviewPages() {
    Modules().Register(handover::kVzpOverviewPage, [] { fMZZPVZP().ShowFilled(); });
    Modules().Register(handover::kOborovaOverviewPage, [] { fMZZOBOR().ShowFilled(); });
    Modules().Register(handover::kCpzpOverviewPage, [] { fMZZPCN().ShowFilled(); });
    Modules().Register(handover::kZpmvOverviewPage, [] { fMZPZPMV().ShowFilled(); });
}

}  // namespace zido

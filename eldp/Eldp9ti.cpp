#include "eldp/Eldp9ti.h"

#include <cmath>

#include "platform/forms/form_layout.h"
#include "platform/forms/keys.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

namespace {

constexpr int kEldpPageWidth = 787, kEldpPageHeight = 561;
// The notes take the rows between the last boxes and the key line.
constexpr int kEldpNotesTop = 26 * forms::kCellHeight, kEldpNoteWidth = 78 * forms::kCellWidth;

struct EldpLabel {
    const char* name;
    int left, top, width;
};

// The boxes of the form.
constexpr EldpLabel kEldpLabels[] = {
    {"ZaRok", 366, 58, 40},   {"ELDP", 540, 58, 24},      {"Oprava", 586, 58, 90},   {"kod", 32, 90, 50},
    {"ossz", 86, 90, 300},    {"Prijmeni", 32, 138, 225}, {"Jmeno", 262, 138, 150}, {"Titul", 414, 138, 110},
    {"Narozen", 528, 138, 115}, {"RodCislo", 648, 138, 120}, {"Ulice", 32, 168, 375}, {"Cislodomu", 412, 168, 110},
    {"RodPrijm", 528, 168, 240}, {"Obec", 32, 198, 310},    {"Posta", 346, 198, 62},  {"Psc", 412, 198, 110},
    {"stat", 528, 198, 34},   {"Misto", 566, 198, 200},   {"S05", 556, 343, 60},    {"S06", 620, 343, 100},
    {"S07", 724, 343, 50},    {"Nazev", 32, 392, 480},    {"ico", 516, 390, 130},   {"Variab", 650, 390, 120},
    {"Cinnost", 32, 422, 740}, {"DatELDP", 32, 454, 120},
};
// The period rows: their labels at the tops of the rows, the same lefts.
constexpr const char* kEldpRowLabels[3][9] = {
    {"L01", "m0", "L02", "L03", "L04", "K01", "L05", "L06", "L07"},
    {"L11", "m1", "L12", "L13", "L14", "M01", "L15", "L16", "L17"},
    {"L21", "m2", "L22", "L23", "L24", "N01", "L25", "L26", "L27"},
};
constexpr int kEldpRowTops[3] = {248, 280, 312};
constexpr int kEldpRowLefts[9] = {32, 81, 122, 182, 248, 298, 556, 620, 724};
constexpr int kEldpRowWidths[9] = {45, 36, 56, 62, 45, 250, 60, 100, 50};

// The sheet's date of preparation, the one date the user gives it; the
// other dates are the record's, printed as the sheet has them.
constexpr BoxMeaning kEldpDates[] = {
    {"DatELDP", "datum vyhotovení"_cpv, BoxKind::kDottedDate},
};

forms::Font EldpValueFont(int size) { return forms::Font{.name = "Courier", .size = size, .bold = true}; }

}  // namespace

Tfeldp9ti::Tfeldp9ti()
    : TfFormPage("feldp9ti", "Evidenční list"_cp, kEldpPageWidth, kEldpPageHeight),
      Label1(Add<forms::Label>("Label1")), Label2(Add<forms::Label>("Label2")),
      Button2(AddButton("Button2", "Tisk do předtištěného formuláře"_cp, 170, 200)) {
    for (const EldpLabel& l : kEldpLabels) AddValueLabel(l.name, l.left, l.top, l.width).SetFont(EldpValueFont(10));
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 9; ++i) {
            forms::Label& label =
                AddValueLabel(kEldpRowLabels[k][i], kEldpRowLefts[i], kEldpRowTops[k], kEldpRowWidths[i]);
            label.SetFont(EldpValueFont(i == 5 ? 8 : 10));
            if (i == 5) label.SetTag(kMonthMarkTag);
        }
    SetBoxMeanings(kEldpDates);
    // The two notes below the boxes, longer than a row of the page: each
    // on two rows of its own, in lines that a terminal of 80 columns shows
    // whole, above the page's key line.
    int noteTop = kEldpNotesTop;
    for (forms::Label* note : {&Label1, &Label2}) {
        note->SetTag(kFurnitureTag);
        note->SetAutoSize(false);
        note->SetWordWrap(true);
        note->SetBounds(8, noteTop, kEldpNoteWidth, 2 * forms::kCellHeight);
        noteTop += 2 * forms::kCellHeight;
    }
    Label1.SetCaption("POZOR! Nesnažte se umístit X do kolonek 1-12, budou správně rozmístěny až při tisku . Dodržte "_cp
                      "pouze pozici v rámci 13-ti místného údaje. "_cp);
    Label2.SetCaption("Například má-li býr X ve 3-tím a 5-témměsíci, pak stačí jestli jse zadali : mezera,mezera,x,"_cp
                      "mezera,x."_cp);
    OnPrint([this] { PrintSheet(true); });
    Button1.OnClick([this] { PrintSheet(true); });
    Button2.OnClick([this] { PrintSheet(false); });
    Button4.OnClick([this] {
        int x = 0, y = 0;
        Real48 fx(1.0L), fy(1.0L);
        fRozmery().EditDimensions(kEldpCalibrationFile, x, y, fx, fy);
    });
    bpismo.OnClick([this] {
        ChooseClaimFont(*this, PageFontChoice{.nameFile = kEldpFontFile, .sizeFile = kEldpFontFile});
    });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        const int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::kVkEscape) {
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        } else if (code == forms::kVkF1 + 9) {
            key = 0;
            PrintSheet(true);
        }
    });
}

void Tfeldp9ti::SetLabel(std::string_view name, std::string_view text) {
    for (forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) {
            c->SetText(std::string(text));
            return;
        }
}

std::string Tfeldp9ti::LabelText(std::string_view name) const {
    for (const forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) return c->Text();
    return {};
}

void Tfeldp9ti::LoadFont() { ApplyClaimFont(*this, kEldpFontFile); }

void Tfeldp9ti::Prepare() {
    // Both are done once: the take-over while the page's file has no
    // calibration, the image once in the run.
    MigrateCalibration(kEldpCalibrationFile, OlderCalibration(std::string(kEldpCalibrationWord)));
    LoadPageImage(kEldpImage);
}

PrintOutcome Tfeldp9ti::PrintSheet(bool withImage) {
    Prepare();
    int x = 0, y = 0;
    Real48 fx(1.0L), fy(1.0L);
    fRozmery().LoadDimensions(kEldpCalibrationFile, x, y, fx, fy);
    if (fx.value() == 0) fx = Real48(1.0L);
    if (fy.value() == 0) fy = Real48(1.0L);
    const bool imageShown = Image1.Visible();
    Label1.SetVisible(false);
    Label2.SetVisible(false);
    Image1.SetVisible(withImage);
    const PrintOutcome outcome = PrintFormImage(*this, x, y, fx, fy);
    Image1.SetVisible(imageShown);
    Label1.SetVisible(true);
    Label2.SetVisible(true);
    return outcome;
}

void Tfeldp9ti::StartBatch() {
    Prepare();
    const PrintScale& scale = SetPrintScale();
    batch_.emplace(Name(), print::PageSetup{scale.dpiX, scale.dpiY, print::Orientation::Portrait});
    batchPages_ = 0;
}

bool Tfeldp9ti::AddBatchPage(bool withImage) {
    if (const std::string refusal = DateBoxesRefusal(); !refusal.empty()) {
        ShowMessage(refusal + ", tisk nebyl proveden."_cp);
        batch_.reset();
        batchPages_ = 0;
        return false;
    }
    if (!batch_) StartBatch();
    if (batchPages_++ > 0) batch_->NewPage();
    const ClaimCalibration c = ClaimPrintCalibration(kEldpCalibrationWord);
    const bool imageShown = Image1.Visible();
    Label1.SetVisible(false);
    Label2.SetVisible(false);
    Image1.SetVisible(withImage);
    DrawFormImage(*batch_, *this, c.left, c.top, Real48(c.fx), Real48(c.fy));
    Image1.SetVisible(imageShown);
    Label1.SetVisible(true);
    Label2.SetVisible(true);
    return true;
}

std::optional<PrintOutcome> Tfeldp9ti::FinishBatch() {
    std::optional<PrintOutcome> outcome;
    if (batch_ && batchPages_ > 0) outcome = PrintOut(*batch_, Name());
    batch_.reset();
    batchPages_ = 0;
    return outcome;
}

void Tfeldp9ti::ShowSheet() {
    Prepare();
    ShowModal();
}

Tfeldp9ti& feldp9ti() {
    static Tfeldp9ti page;
    return page;
}

}  // namespace zido

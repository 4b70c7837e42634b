#include "social/NoticePages.h"

#include "platform/forms/keys.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

namespace {

constexpr int kPageHeight = 999;

const NoticePageForm kOldForm{"fmzcssz_po", "\\mz8\\cssz_po.bmp", "MZCSSZ.dta", "CSSZ_PO", 793, kOldFormBoxes};
const NoticePageForm kPage1{"fmzcssz2022_po", "\\mz8\\ozn2022_1.bmp", "MZCSSZ22.dta", "CSSZ22_PO", 817,
                            kForm2022Page1Boxes};
const NoticePageForm kPage2{"fmzcssz2022_2_po", "\\mz8\\ozn2022_2.bmp", "MZCSSZ22_2.dta", "CSSZ22_2_PO", 817,
                            kForm2022Page2Boxes};

}  // namespace

TfNoticePage::TfNoticePage(const NoticePageForm& form)
    : TfFormPage(form.window, "Edit", form.width, kPageHeight), Button2(Add<forms::Button>("Button2")),
      form_(form) {
    Button2.SetTag(kFurnitureTag);
    Button2.SetCaption("Tisk do předtištěného formuláře"_cp);
    Button2.SetBounds(640, 2, 170, 25);
    for (const NoticeBox& box : form.boxes) {
        forms::Edit& edit = AddBox(box.name, box.left, box.top, box.width);
        edit.SetFont(forms::Font{.name = "MS Sans Serif", .size = 11});
    }
    // Button1 prints with the image, Button2 into the preprinted form; both
    // keep the choice for F10 and the pop-up's print.
    OnPrint([this] { PrintPage(); });
    Button1.OnClick([this] {
        WithFormImage = true;
        PrintPage();
    });
    Button2.OnClick([this] {
        WithFormImage = false;
        PrintPage();
    });
    Button4.OnClick([this] {
        int x = 0, y = 0;
        Real48 fx(1.0L), fy(1.0L);
        fRozmery().EditDimensions(form_.calibration, x, y, fx, fy);
    });
    bpismo.OnClick([this] { ChooseClaimFont(*this, PageFontChoice{.nameFile = kNoticeFontFile, .sizeFile = kNoticeFontFile}); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        const int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::kVkEscape) {
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        } else if (code == forms::kVkF1 + 9) {
            key = 0;
            PrintPage();
        }
    });
}

void TfNoticePage::SetField(std::string_view name, std::string_view text) {
    for (forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) {
            c->SetText(std::string(text));
            return;
        }
}

std::string TfNoticePage::Field(std::string_view name) const {
    for (const forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) return c->Text();
    return {};
}

void TfNoticePage::PreparePage() {
    LoadPageImage(form_.image);
    MigrateCalibration(form_.calibration, OlderCalibration(form_.word));
}

void TfNoticePage::ShowPage() {
    PreparePage();
    ShowModal();
}

PrintOutcome TfNoticePage::PrintPage() {
    // A page printed with its form before it was ever shown needs its image.
    if (WithFormImage) LoadPageImage(form_.image);
    MigrateCalibration(form_.calibration, OlderCalibration(form_.word));
    int x = 0, y = 0;
    Real48 fx(1.0L), fy(1.0L);
    fRozmery().LoadDimensions(form_.calibration, x, y, fx, fy);
    if (fx.value() == 0) fx = Real48(1.0L);
    if (fy.value() == 0) fy = Real48(1.0L);
    const bool shown = Image1.Visible();
    Image1.SetVisible(WithFormImage);
    const PrintOutcome outcome = PrintFormImage(*this, x, y, fx, fy);
    Image1.SetVisible(shown);
    return outcome;
}

void TfNoticePage::LoadFont() { ApplyClaimFont(*this, kNoticeFontFile); }

TfNoticePage& fmzcssz_po() {
    static TfNoticePage page(kOldForm);
    return page;
}
TfNoticePage& fmzcssz2022_po() {
    static TfNoticePage page(kPage1);
    return page;
}
TfNoticePage& fmzcssz2022_2_po() {
    static TfNoticePage page(kPage2);
    return page;
}

}  // namespace zido

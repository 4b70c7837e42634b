#include "ui/dialogs/OlderFormPage.h"

#include "platform/forms/keys.h"
#include "services/cp.h"
#include "ui/dialogs/ClaimPage.h"

namespace zido {

TfOlderFormPage::TfOlderFormPage(std::string name, std::string caption, int width, int height, std::string image,
                                 std::string word)
    : TfFormPage(std::move(name), std::move(caption), width, height),
      image_(std::move(image)),
      word_(std::move(word)) {
    AddPrintWithoutImage(640, "Tisk do formuláře"_cp);
    OnPrint([this] { PrintPage(); });
    Button4.OnClick([this] { EditClaimPrintCalibration(word_, ShowPrintCalibrationHelp); });
    bpismo.OnClick([this] { ChooseClaimFont(*this, kOverviewFontSizeFile, true); });
    OnActivate([this] {
        // Coming back from the page's own dialogs keeps what is being edited.
        if (!opening_) return;
        opening_ = false;
        LoadPageImage(image_);
        LoadPage();
    });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        // A date its box refused is not stored: the page stays open.
        if (!TakeFocusedBox()) return;
        SavePage();
        SetModalResult(forms::ModalResult::kCancel);
    });
}

void TfOlderFormPage::Open() {
    opening_ = true;
    ShowModal();
}

std::string TfOlderFormPage::Value(std::string_view name) const {
    const forms::Control* c = FindControl(name);
    return c ? c->Text() : std::string();
}

void TfOlderFormPage::SetTextByName(std::string_view name, std::string_view value) {
    for (forms::Control* c : Children())
        if (c->Name() == name) {
            c->SetText(std::string(value));
            return;
        }
}

PrintOutcome TfOlderFormPage::PrintPage() { return PrintClaimPage(*this, word_); }

}  // namespace zido

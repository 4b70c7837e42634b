#include "platform/forms/message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "services/cp.h"

namespace zido::forms {

namespace {

struct ButtonSpec {
    const char* name;
    std::string caption;
    ModalResult result;
};

std::vector<ButtonSpec> ButtonsOf(MessageButtons buttons) {
    ButtonSpec ok{"OK", "OK", ModalResult::kOk}, cancel{"Cancel", "Storno", ModalResult::kCancel};
    ButtonSpec yes{"Yes", "&Ano", ModalResult::kYes}, no{"No", "&Ne", ModalResult::kNo};
    switch (buttons) {
        case MessageButtons::kOk: return {ok};
        case MessageButtons::kOkCancel: return {ok, cancel};
        case MessageButtons::kYesNo: return {yes, no};
        case MessageButtons::kYesNoCancel: return {yes, no, cancel};
    }
    return {ok};
}

std::string CaptionOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::kInformation: return "Informace";
        case MessageKind::kWarning: return "Varování"_cp;
        case MessageKind::kError: return "Chyba";
        case MessageKind::kConfirmation: return "Potvrzení"_cp;
    }
    return {};
}

ModalResult RunBox(std::string_view text, std::string caption, MessageButtons which) {
    Application& app = App();
    Form box("MessageBox");
    box.SetCaption(std::move(caption));
    box.SetKeyPreview(false);
    Label& message = box.Add<Label>("Message");
    // The text wraps inside the screen (a frame and two blanks on each
    // side), so that the box is never wider than the screen; a box taller
    // than the screen scrolls to its focused button.
    std::string wrapped;
    const std::vector<std::string> lines_of_text = WrapLines(text, app.Screen().cols - 6);
    for (std::size_t i = 0; i < lines_of_text.size(); ++i) wrapped += (i ? "\n" : "") + lines_of_text[i];
    message.SetText(wrapped);
    message.SetLeft(2 * kCellWidth);
    message.SetTop(kCellHeight);
    int lines = static_cast<int>(message.Lines().size());

    std::vector<ButtonSpec> specs = ButtonsOf(which);
    int row = (lines + 2) * kCellHeight;
    int buttons_width = 0;
    for (const auto& s : specs) buttons_width += (static_cast<int>(StripAccelerator(s.caption).size()) + 4) * kCellWidth;
    int text_width = message.Width() + 4 * kCellWidth;
    int caption_width = static_cast<int>(box.Caption().size() + 8) * kCellWidth;
    int width = std::max({text_width, buttons_width + 2 * kCellWidth, caption_width});
    box.SetClientSize(width, row + 2 * kCellHeight);
    box.SetLeft(std::max(0, (app.WorkAreaWidth() - box.Width()) / 2));
    box.SetTop(std::max(0, (app.WorkAreaHeight() - box.Height()) / 2));

    // The cancel button: Storno, else Ne, else the only button.
    const ButtonSpec* cancel = &specs.back();
    for (const auto& s : specs)
        if (s.result == ModalResult::kNo) cancel = &s;
    for (const auto& s : specs)
        if (s.result == ModalResult::kCancel) cancel = &s;
    int x = (width - buttons_width) / 2;
    Button* first = nullptr;
    for (int i = 0; i < static_cast<int>(specs.size()); ++i) {
        const ButtonSpec& s = specs[i];
        Button& b = box.Add<Button>(s.name);
        b.SetCaption(s.caption);
        b.SetModalResult(s.result);
        b.SetCancel(&s == cancel);
        b.SetTabOrder(i);
        int w = static_cast<int>(StripAccelerator(s.caption).size() + 2) * kCellWidth;
        b.SetBounds(x, row, w, kCellHeight);
        x += w + 2 * kCellWidth;
        if (!first) first = &b;
    }
    box.OnShow([first] { first->SetFocus(); });
    ModalResult r = box.ShowModal();
    // A box closed without a button gives the cancel button's answer.
    return r == ModalResult::kCancel ? cancel->result : r;
}

}  // namespace

void ShowMessage(std::string_view text) { RunBox(text, App().Title(), MessageButtons::kOk); }

ModalResult MessageDlg(std::string_view text, MessageKind kind, MessageButtons buttons) {
    return RunBox(text, CaptionOf(kind), buttons);
}

void Beep() { App().Beep(); }

}  // namespace zido::forms

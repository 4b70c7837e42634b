/*
 * Runs each yes/no question in one shared modal window. AskYesNo sets the caption and place and
 * then blocks in ShowModal; meanwhile Activated picks the focused button, Reply records the answer
 * and ends the window, and Closed stores position and answer. The caption doubles as the key for
 * the stored values, so it must stay the question until Closed has run. The result stands only
 * until the next question.
 */
#include "ui/dialogs/Dotaz_.h"

#include <cmath>

#include "services/common/keyfiles.h"

namespace zido {

namespace {

constexpr std::string_view kAnswerFile = "par\\dotaz.par";
constexpr forms::Colour kQuestionColour = 0xC8C8FF;
constexpr int kMinimumWidth = 188;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

// Questions that begin alike share one remembered answer, as the key holds only the caption's
// prefix.
std::string AnswerKey(std::string_view question) { return CaptionPrefix(question) + " ANO"; }

}  // namespace

int YesNoWidth(int question_length, const DialogLook& look) {
    int width = Trunc(look.scale * (question_length + 6) * look.cell_width);
    // The minimum applies before the second scaling: at scale 1.5 and cell width 8, 5 characters
    // give 132, raised to 188, then 282; 20 characters give 312, then 468.
    if (width < kMinimumWidth) width = kMinimumWidth;
    return Trunc(width * look.scale);
}

TfDotaz::TfDotaz()
    : Form("fDotaz"), Button1(Add<forms::Button>("Button1")), Button2(Add<forms::Button>("Button2")) {
    SetCaption("fDotaz");
    SetKeyPreview(true);
    Button1.SetCaption("Ano");
    Button1.SetBounds(8, 8, 75, 25);
    Button2.SetCaption("Ne");
    Button2.SetBounds(96, 8, 75, 25);
    Button1.OnClick([this] { Reply(true); });
    Button2.OnClick([this] { Reply(false); });
    Button1.OnEnter([this] { zmenTvar(); });
    Button2.OnEnter([this] { zmenTvar(); });
    OnActivate([this] { Activated(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) { KeyDown(key, shift); });
    OnClose([this](forms::CloseAction&) { Closed(); });
}

TfDotaz::~TfDotaz() = default;

bool TfDotaz::AskYesNo(int column, int row, std::string_view question, YesNoDefault offered) {
    offered_ = offered;
    DialogLook look = CurrentDialogLook();
    SetColor(kQuestionColour);
    SetCaption(std::string(question));
    int left = Left(), top = Top();
    if (column > 0) left = column * look.cell_width;
    if (row > 0) top = row * (look.cell_height + 4);
    std::string prefix = CaptionPrefix(question);
    DialogPlace place = PlaceDialog(left, top, prefix + " DotazLeft", prefix + " DotazTop");
    remembered_left_ = place.kept_left;
    remembered_top_ = place.kept_top;
    SetBounds(place.left, place.top, YesNoWidth(static_cast<int>(question.size()), look), 5 * look.cell_height);
    // Cleared beforehand, so that a window closed without Reply counts as no.
    answer_ = false;
    unanswered_ = ShowModal() == forms::ModalResult::kCancel;
    return answer_;
}

void TfDotaz::Activated() {
    // With YesNoDefault::No the stored answer is not even read; anything but "A" puts the focus on
    // "Ne".
    const bool yes = offered_ == YesNoDefault::Remembered && ParGet(kAnswerFile, AnswerKey(Caption())) == "A";
    forms::Button& offered = yes ? Button1 : Button2;
    offered.SetFocus();
    answer_ = false;
    zmenTvar();
}

void TfDotaz::zmenTvar() {
    for (forms::Button* b : {&Button1, &Button2}) {
        forms::Font font = b->GetFont();
        font.bold = b->Focused();
        font.size = b->Focused() ? 10 : 8;
        b->SetFont(font);
    }
}

// A handled key is zeroed so that the focused button does not act on it too. Other keys return
// untouched, which leaves Enter and Tab to the buttons.
void TfDotaz::KeyDown(int& key, forms::ShiftState shift) {
    switch (forms::CombinedKeyCode(key, shift)) {
        case forms::kVkEscape:
            // Left without an answer, as by the close box.
            answer_ = false;
            SetModalResult(forms::ModalResult::kCancel);
            break;
        case 'A':
        case forms::kShiftCode + 'A':
            Reply(true);
            break;
        case 'N':
        case forms::kShiftCode + 'N':
            Reply(false);
            break;
        case forms::kCtrlCode + forms::FunctionKey(1):
            ShowDialogManual(Caption());
            break;
        default:
            return;
    }
    key = 0;
}

void TfDotaz::Reply(bool yes) {
    answer_ = yes;
    SetModalResult(yes ? forms::ModalResult::kYes : forms::ModalResult::kNo);
}

void TfDotaz::Closed() {
    std::string prefix = CaptionPrefix(Caption());
    WritePositionKey(prefix + " DotazLeft", Left());
    WritePositionKey(prefix + " DotazTop", Top());
    // Esc also stores the empty text, so it clears a remembered yes and the question next opens on
    // "Ne".
    ParSet(kAnswerFile, AnswerKey(Caption()), answer_ ? "A" : "");
}

TfDotaz& fDotaz() {
    static TfDotaz window;
    return window;
}

bool AskYesNo(int column, int row, std::string_view question, YesNoDefault offered) {
    return fDotaz().AskYesNo(column, row, question, offered);
}

YesNoAnswer AskYesNoOrLeave(int column, int row, std::string_view question, YesNoDefault offered) {
    if (fDotaz().AskYesNo(column, row, question, offered)) return YesNoAnswer::Yes;
    // Read at once, since another question in the shared window would overwrite it.
    return fDotaz().Unanswered() ? YesNoAnswer::Left : YesNoAnswer::No;
}

}  // namespace zido

#include "ui/dialogs/Dotazy_.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/numbertext.h"
#include "services/common/text.h"
#include "services/common/message.h"
#include "services/cp.h"
#include "ui/base/EntryForm.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/NumberValues.h"

namespace zido {

namespace {

constexpr forms::Colour kDialogColour = 0xEFEFFF;
// The value form lays its texts out at a fixed width per character,
// whatever the list windows' cell width: six pixels of the platform's small
// font there, one character cell of the window model here, so that prompts
// and fields never overlap.
constexpr int kCharWidth = forms::kCellWidth;
// The left edge of the prompts of column 1, in pixels before scaling.
constexpr int kPromptMargin = 6;

bool g_values_confirmed = false;
// The pairs of the form shown now that take a number or a date
// (NumberValues.h), and the text each field held when the cursor last came
// into it (at first the text it was offered): a refused date gets it back.
std::vector<PairKind> g_pair_kinds;
std::array<std::string, kDialogPlaces> g_held;

// Confirms the form, unless a field that takes a number or a date holds
// another text: then it is refused and the cursor stays there.
void ConfirmValues(TfDotazy& form);
// Refuses the text of a pair that its kind does not take, as ConfirmValues
// does: true when refused.
bool RefusePair(TfDotazy& form, int pair);

int TruncValue(double v) { return static_cast<int>(std::trunc(v)); }

int Length(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace

bool ValuesConfirmed() { return g_values_confirmed; }

ValueLayout LayOutValues(const std::array<std::string, kValueTexts>& texts, int caption_length,
                         const DialogLook& look) {
    const double s = look.scale;
    int p1 = 0, v1 = 0, p2 = 0, v2 = 0;
    for (int i = 1; i <= kDialogPlaces; ++i) {
        int prompt = Length(texts[2 * i - 2]), value = Length(texts[2 * i - 1]);
        if (i <= 30) {
            p1 = std::max(p1, prompt);
            v1 = std::max(v1, value);
        } else {
            p2 = std::max(p2, prompt);
            v2 = std::max(v2, value);
        }
    }
    int t = std::max(p1 + v1 + p2 + v2 + 5, caption_length);
    ValueLayout layout;
    layout.width = TruncValue(s * (t + 8) * kCharWidth);
    layout.height = 80;
    int pitch = look.cell_height + 4;
    int field_left_1 = TruncValue(s * (p1 + 1) * kCharWidth);
    for (int i = 1; i <= kDialogPlaces; ++i) {
        const std::string& prompt = texts[2 * i - 2];
        const std::string& value = texts[2 * i - 1];
        if (prompt.empty()) continue;
        ValuePlace place;
        place.pair = i;
        place.label_height = TruncValue(s * look.cell_height);
        if (i <= 30) {
            place.label_top = TruncValue(s * (i + 1) * pitch);
            place.label_left = TruncValue(s * kPromptMargin);
            place.field_left = field_left_1;
        } else {
            place.label_top = TruncValue(s * (i - 29) * pitch);
            place.label_left = field_left_1 + TruncValue(s * (v1 + 5) * kCharWidth);
            place.field_left = place.label_left + TruncValue(s * p2 * kCharWidth);
        }
        place.field_width = TruncValue(s * (Length(value) + 3) * kCharWidth);
        place.has_field = !value.empty();
        // The lowest prompt of either column sets the height, so that a form
        // whose first column has empty places still shows its second one.
        layout.height = std::max(layout.height, place.label_top + 4 * place.label_height);
        layout.places.push_back(place);
    }
    return layout;
}

std::optional<std::string> CalculatorResultText(long double value) {
    try {
        return RemoveBlanks(RealStr(Real48(value), 0, 2));
    } catch (const Real48RangeError&) {
        return std::nullopt;
    }
}

TfDotazy::TfDotazy() : Form("fDotazy") {
    SetCaption("fDotazy");
    SetKeyPreview(false);
    help_ = NoHelp;
    f2_ = &AddOkButton(*this, 8);
    f2_->OnClick([this] {
        // A click on the button that a field refused to leave for (its date
        // is no day) confirms nothing: the field keeps the cursor.
        if (!f2_->Focused()) return;
        ConfirmValues(*this);
    });
    f2_->OnKeyDown([this](int& key, forms::ShiftState shift) {
        int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::FunctionKey(2)) {
            key = 0;
            ConfirmValues(*this);
        } else if (code == forms::kVkEscape) {
            SetModalResult(forms::ModalResult::kCancel);
            key = 0;
        }
    });
    // On showing, the first field takes the cursor; coming back from a
    // window over the form (a message, the calculator, the manual) leaves it
    // in the field that had it.
    OnActivate([this] {
        if (dynamic_cast<forms::Edit*>(ActiveControl())) return;
        if (forms::Edit* first = Field(first_field_)) first->SetFocus();
    });
    OnClose([this](forms::CloseAction&) { Closed(); });
}

TfDotazy::~TfDotazy() = default;

forms::Edit* TfDotazy::Field(int pair) const { return ControlAt(fields_, pair); }

forms::Label* TfDotazy::Prompt(int pair) const { return ControlAt(prompts_, pair); }

void TfDotazy::FreeFields() {
    FreeControls(*this, fields_);
    FreeControls(*this, prompts_);
}

bool TfDotazy::AskValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
                         std::string_view caption) {
    g_values_confirmed = false;
    count_ = 0;
    first_field_ = -1;
    help_ = help ? help : DialogHelp(NoHelp);
    if (texts.size() > static_cast<std::size_t>(kValueTexts)) {
        RefuseTooManyItems(caption);
        return false;
    }
    FreeFields();
    std::array<std::string, kValueTexts> work{};
    for (std::size_t i = 0; i < texts.size(); ++i) work[i] = texts[i];
    SetCaption(std::string(caption));

    DialogLook look = CurrentDialogLook();
    std::string prefix = CaptionPrefix(caption);
    // The value form places its column at a fixed 8 pixels per column.
    DialogPlace place = PlaceDialog((column - 1) * 8, (row - 1) * look.cell_height, prefix + " DotazyLeft",
                                    prefix + " DotazyTop");
    remembered_left_ = place.kept_left;
    remembered_top_ = place.kept_top;

    ValueLayout layout = LayOutValues(work, Length(std::string(caption)), look);
    SetColor(kDialogColour);
    SetBounds(place.left, place.top, layout.width, layout.height);
    last_pair_ = 0;
    for (const ValuePlace& p : layout.places) {
        ++count_;
        std::size_t at = static_cast<std::size_t>(p.pair - 1);
        auto& label = Add<forms::Label>("lDotazy" + std::to_string(p.pair));
        label.SetCaption(work[2 * at]);
        label.SetBounds(p.label_left, p.label_top, label.Width(), p.label_height);
        auto& field = Add<forms::Edit>("eDotazy" + std::to_string(p.pair));
        field.SetText(work[2 * at + 1]);
        g_held[at] = work[2 * at + 1];
        field.SetBounds(p.field_left, p.label_top, p.field_width, p.label_height);
        field.SetTag(p.pair);
        field.SetTabOrder(p.pair - 1);
        int pair = p.pair;
        field.OnKeyDown([this, pair](int& key, forms::ShiftState shift) { FieldKeyDown(pair, key, shift); });
        // Whatever moves the cursor out of a field (Tab, Shift+Tab, Down,
        // Up, a click elsewhere, the confirmation going to another field),
        // the field's kind is checked on the way out; a refused text gets
        // back what the field held when the cursor came into it.
        field.OnEnter([this, pair, &field] {
            current_ = pair;
            g_held[static_cast<std::size_t>(pair - 1)] = field.Text();
        });
        field.OnExit([this, pair] { RefusePair(*this, pair); });
        if (!p.has_field) {
            field.SetEnabled(false);
            field.Hide();
        } else {
            // The prompt captions its field: a view that follows the focus
            // keeps the two together.
            label.SetCompanion(&field);
            if (first_field_ < 0) first_field_ = p.pair;
        }
        fields_[at] = &field;
        prompts_[at] = &label;
        last_pair_ = p.pair;
    }
    current_ = std::max(first_field_, 0);
    f2_->SetTabOrder(kDialogPlaces);

    ShowModal();
    FreeFields();
    return g_values_confirmed;
}

void TfDotazy::Closed() {
    for (int i = 1; i <= last_pair_; ++i) {
        forms::Edit* field = Field(i);
        SetDialogResults(i, field ? field->Text() : std::string());
    }
    FreeFields();
    std::string prefix = CaptionPrefix(Caption());
    WritePositionKey(prefix + " DotazyLeft", Left());
    WritePositionKey(prefix + " DotazyTop", Top());
}

void TfDotazy::FieldKeyDown(int pair, int& key, forms::ShiftState shift) {
    current_ = pair;
    forms::Edit* field = Field(pair);
    switch (forms::CombinedKeyCode(key, shift)) {
        case forms::kVkEscape:
            SetModalResult(forms::ModalResult::kCancel);
            break;
        case forms::FunctionKey(2):
        case forms::FunctionKey(4):
        case forms::kVkReturn:
            key = 0;
            ConfirmValues(*this);
            return;
        case forms::FunctionKey(9):
            if (field) Calculate(*field);
            break;
        case forms::FunctionKey(10):
            if (field) ChooseFile(*field);
            break;
        case forms::kVkDown:
            StepField(Step::kNext);
            break;
        case forms::kVkUp:
            StepField(Step::kPrevious);
            break;
        case forms::kCtrlCode + forms::FunctionKey(1):
            if (forms::Label* prompt = Prompt(current_)) ShowDialogManual(Caption() + prompt->Caption());
            break;
        case forms::FunctionKey(1): {
            std::string text = field ? field->Text() : std::string();
            help_(current_, text);
            break;
        }
        default:
            return;
    }
    key = 0;
}

namespace {

bool RefusePair(TfDotazy& form, int pair) {
    forms::Edit* field = form.Field(pair);
    if (!field || !field->Enabled()) return false;
    for (const PairKind& k : g_pair_kinds) {
        if (k.pair != pair || !ValueRefused(k.kind, field->Text())) continue;
        if (k.kind == ValueKind::kNumber) {
            forms::Label* prompt = form.Prompt(pair);
            std::string label = prompt ? CutBlanks(prompt->Caption()) : std::string();
            while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
            ShowMessage(InvalidFieldMessage(label, MessageFit::kOneLine));
        } else {
            field->SetText(g_held[static_cast<std::size_t>(pair - 1)]);
            ShowMessage("Chybné datum"_cp);
        }
        field->SetFocus();
        // The refused text is typed over, as on entering the field.
        field->SelectAll();
        return true;
    }
    return false;
}

void ConfirmValues(TfDotazy& form) {
    // A field that takes a number or a date takes nothing else: the form
    // stays open on it, as an entry dialog stays on a field it refuses. The
    // field with the cursor is judged first, so that the cursor does not
    // leave it for another one while its own text is refused.
    if (RefusePair(form, form.CurrentPair())) return;
    for (const PairKind& k : g_pair_kinds)
        if (RefusePair(form, k.pair)) return;
    g_values_confirmed = true;
    form.SetModalResult(forms::ModalResult::kOk);
}

}  // namespace

void TfDotazy::StepField(Step step) {
    int pair = current_;
    for (int k = 0; k < kDialogPlaces; ++k) {
        pair = step == Step::kNext ? pair % kDialogPlaces + 1 : (pair + kDialogPlaces - 2) % kDialogPlaces + 1;
        if (pair == current_) return;
        if (forms::Edit* f = Field(pair); f && f->Enabled()) {
            current_ = pair;
            f->SetFocus();
            return;
        }
    }
}

std::optional<std::string> CalculateFromText(std::string_view text) {
    const DialogSupport& support = CurrentDialogSupport();
    if (!support.calculator) return std::nullopt;
    std::optional<long double> result = support.calculator(StrToFloatLoose(text));
    if (!result) return std::nullopt;
    return CalculatorResultText(*result);
}

void TfDotazy::Calculate(forms::Edit& field) {
    auto life = field.Life();
    std::optional<std::string> text = CalculateFromText(field.Text());
    if (text && !life.expired()) field.SetText(*text);
}

void TfDotazy::ChooseFile(forms::Edit& field) {
    // The chooser may move about the folders; the program's current folder
    // is the same afterwards as before.
    std::error_code ec;
    std::filesystem::path before = std::filesystem::current_path(ec);
    auto life = field.Life();
    TfInOut& chooser = fInOut();
    chooser.Prepare("Otevřít"_cp, "*.*");
    chooser.ShowModal();
    if (!before.empty()) std::filesystem::current_path(before, ec);
    if (!chooser.Confirmed() || life.expired()) return;
    field.SetText(RemoveBlanks(chooser.FullName()));
}

TfDotazy& fDotazy() {
    static TfDotazy window;
    return window;
}

bool AskValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
               std::string_view caption) {
    return AskValues(column, row, help, texts, caption, std::vector<int>{});
}

bool AskValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
               std::string_view caption, const std::vector<int>& numberPairs) {
    std::vector<PairKind> kinds;
    for (int pair : numberPairs) kinds.push_back({.pair = pair, .kind = ValueKind::kNumber});
    return AskCheckedValues(column, row, help, texts, caption, kinds);
}

bool AskCheckedValues(int column, int row, const DialogHelp& help, const std::vector<std::string>& texts,
                      std::string_view caption, const std::vector<PairKind>& kinds) {
    // The kinds and the held texts hold for this form only, also when a
    // form opened from it (its F1 help) asks for values of its own.
    std::vector<PairKind> outer = std::move(g_pair_kinds);
    std::array<std::string, kDialogPlaces> outer_held = g_held;
    g_pair_kinds = kinds;
    struct Restore {
        std::vector<PairKind>& kinds;
        std::vector<PairKind>& outer;
        std::array<std::string, kDialogPlaces>& held;
        std::array<std::string, kDialogPlaces>& outer_held;
        ~Restore() {
            kinds = std::move(outer);
            held = std::move(outer_held);
        }
    } restore{g_pair_kinds, outer, g_held, outer_held};
    return fDotazy().AskValues(column, row, help, texts, caption);
}

bool ValueRefused(ValueKind kind, std::string_view text) {
    switch (kind) {
        case ValueKind::kNumber: return !IsNumberText(text);
        case ValueKind::kDate8: return TypedDate8Invalid(text);
        case ValueKind::kDate6: return TypedDate6Invalid(text);
        case ValueKind::kDottedDay: {
            const std::string day = TypedDateDigits(text, 8);
            return TypedDate8Invalid(day) || day.find_first_not_of('0') == std::string::npos;
        }
        case ValueKind::kMonthYear: {
            const std::string period = RemoveBlanks(text);
            if (period.empty()) return false;
            if (period.size() != 2 && period.size() != 4) return true;
            // The first day of the period: '01' and the month and year, or
            // the first of January of the year.
            const std::string first = period.size() == 4 ? "01" + period : "0101" + period;
            return TypedDate6Invalid(first);
        }
    }
    return true;
}

bool AskText(int column, int row, std::string_view prompt, std::string& text) {
    if (!AskValues(column, row, NoHelp, {std::string(prompt), text}, "")) return false;
    text = DialogResults(1);
    return true;
}

bool AskDate(int column, int row, std::string_view prompt, std::string& text, ValueKind kind) {
    if (!AskCheckedValues(column, row, NoHelp, {std::string(prompt), text}, "", {PairKind{.pair = 1, .kind = kind}}))
        return false;
    text = RemoveBlanks(DialogResults(1));
    return true;
}

bool AskDateRange(std::string_view file, std::string_view prefix, std::string& from, std::string& to) {
    const std::string from_key = std::string(prefix) + "_Od";
    const std::string to_key = std::string(prefix) + "_Do";
    from = RangeDateShown(ParGet(file, from_key));
    to = RangeDateShown(ParGet(file, to_key));
    if (!AskCheckedValues(10, 10, NoHelp, {" Datum od: ", from, " Datum do: ", to}, prefix,
                          {PairKind{.pair = 1, .kind = ValueKind::kDate6}, PairKind{.pair = 2, .kind = ValueKind::kDate6}}))
        return false;
    from = RangeDateStored(RemoveBlanks(DialogResults(1)));
    to = RangeDateStored(RemoveBlanks(DialogResults(2)));
    ParSet(file, from_key, from);
    ParSet(file, to_key, to);
    return true;
}

}  // namespace zido

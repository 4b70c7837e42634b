#include "ui/base/FormPage.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/form_layout.h"
#include "platform/os/end_request.h"
#include "platform/os/files.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPrint.h"
#include "ui/base/StandardDialogs.h"

namespace zido {

namespace {

// The images found missing in this run: each is said once.
std::set<std::string>& MissingImagesSaid() {
    static std::set<std::string> said;
    return said;
}

bool HoldsText(const forms::Control& c) {
    return dynamic_cast<const forms::Edit*>(&c) != nullptr || dynamic_cast<const forms::Label*>(&c) != nullptr;
}

// The key line of a page: the meaning of the focused box, read when the
// screen is drawn, so that no box's own enter handler is taken for it. It
// holds no value and is not printed.
class BoxKeyLine : public forms::Control {
public:
    explicit BoxKeyLine(std::string name) : Control(std::move(name)) {
        SetTag(kFurnitureTag);
        SetTabStop(false);
        SetKeyHelp(true);
    }
    std::string Text() const override {
        const auto* page = dynamic_cast<const TfFormPage*>(OwnerForm());
        const forms::Control* focused = page ? page->ActiveControl() : nullptr;
        return focused ? page->BoxHint(*focused) : std::string();
    }
};

forms::Button& Furniture(forms::Button& b, std::string caption, int left) {
    b.SetTag(kFurnitureTag);
    b.SetCaption(std::move(caption));
    b.SetBounds(left, 2, 150, 25);
    return b;
}

}  // namespace

TfFormPage::TfFormPage(std::string name, std::string caption, int width, int height)
    : Form(std::move(name)),
      Image1(Add<forms::Image>("Image1")),
      Button1(Add<forms::Button>("Button1")),
      Button3(Add<forms::Button>("Button3")),
      Button4(Add<forms::Button>("Button4")),
      bpismo(Add<forms::Button>("bpismo")) {
    SetCaption(std::move(caption));
    SetClientSize(width, height);
    SetKeyPreview(true);
    Image1.SetTag(kFurnitureTag);
    Image1.SetBounds(0, 0, width, height);
    Image1.SetPopupMenu(&PopupMenu1);
    Furniture(Button1, "Tisk včetně formuláře"_cp, 8);
    Furniture(bpismo, "Nastavení písma"_cp, 166);
    Furniture(Button3, "Nastavení tiskárny"_cp, 324);
    Furniture(Button4, "Nastavení parametrů"_cp, 482);
    PopupMenu1.Add("Tisk1", "Tisk").OnClick([this] { Print(); });
    Button1.OnClick([this] { Print(); });
    Button3.OnClick([] { AskPrinter(); });
    Add<BoxKeyLine>("BoxKeyLine").SetBounds(0, height - forms::kCellHeight, width, forms::kCellHeight);
    OnCloseQuery([this](bool& canClose) { canClose = TakeFocusedBox() || os::EndRequested(); });
}

namespace {

// D.M.RRRR (or DD.MM.RRRR) as the three parts of a date; nothing for a
// text of another shape.
std::optional<std::array<std::string, 3>> ShortDottedParts(const std::string& t) {
    const std::size_t first = t.find('.');
    const std::size_t second = first == std::string::npos ? first : t.find('.', first + 1);
    if (second == std::string::npos || t.size() - second - 1 != 4) return std::nullopt;
    std::array<std::string, 3> parts = {t.substr(0, first), t.substr(first + 1, second - first - 1), t.substr(second + 1)};
    if (parts[0].empty() || parts[0].size() > 2 || parts[1].empty() || parts[1].size() > 2) return std::nullopt;
    return parts;
}

// The text of a date box as the typed-date check reads it: DD.MM.RRRR
// without its dots, where the page shows them, D.M.RRRR as the three parts
// of a date where the page shows that, and nowhere else.
std::string DateBoxTyped(BoxKind kind, std::string_view text) {
    std::string t = RemoveBlanks(text);
    if (kind == BoxKind::kDottedDate && t.size() == 10 && t[2] == '.' && t[5] == '.')
        t = t.substr(0, 2) + t.substr(3, 2) + t.substr(6);
    if (kind == BoxKind::kShortDottedDate)
        if (const auto parts = ShortDottedParts(t)) t = TypedDateOfParts((*parts)[0], (*parts)[1], (*parts)[2]);
    return t;
}

}  // namespace

bool BoxDateRefused(BoxKind kind, std::string_view text) {
    return kind != BoxKind::kText && TypedDate8Invalid(DateBoxTyped(kind, text));
}

std::string BoxDateDigits(BoxKind kind, std::string_view text) {
    return kind == BoxKind::kText ? std::string() : TypedDay8(DateBoxTyped(kind, text));
}

std::string NoDayWhy(std::string_view text) { return "není platné datum ("_cp + CutBlanks(text) + ")"; }

std::string NoDayRefusal(std::string_view named, std::string_view text) {
    return XmlBoxRefusal(named, {.why = NoDayWhy(text)});
}

void TfFormPage::SetBoxMeanings(std::span<const BoxMeaning> meanings) {
    for (const BoxMeaning& m : meanings) SetBoxMeaning(std::string(m.name), std::string(m.meaning), m.kind);
}

void TfFormPage::SetBoxMeaning(std::string name, std::string meaning, BoxKind kind) {
    if (kind == BoxKind::kText) {
        kinds_.erase(name);
    } else {
        kinds_[name] = kind;
    }
    meanings_[std::move(name)] = std::move(meaning);
}

BoxKind TfFormPage::KindOf(std::string_view box) const {
    const auto it = kinds_.find(box);
    return it == kinds_.end() ? BoxKind::kText : it->second;
}

std::vector<std::string> TfFormPage::DateBoxes() const {
    std::vector<std::string> names;
    for (const auto& [name, kind] : kinds_)
        if (const forms::Control* box = FindControl(name); box && box->Parent() == this) names.push_back(name);
    return names;
}

std::string TfFormPage::DateBoxesRefusal(std::string_view where) const {
    std::string said;
    for (const auto& [name, kind] : kinds_) {
        const std::string text = PageText(*this, name);
        if (BoxDateRefused(kind, text)) said += (said.empty() ? "" : "\n") + NoDayRefusal(BoxNamed(name, where), text);
    }
    if (const std::string triples = DateTriplesRefusal(where); !triples.empty())
        said += (said.empty() ? "" : "\n") + triples;
    return said;
}

namespace {

// The texts of a date's three boxes, day, month and year.
std::array<std::string, 3> TripleTexts(const forms::Form& page, const DateTriple& t) {
    return {PageText(page, t.day), PageText(page, t.month), PageText(page, t.year)};
}

std::string TripleTyped(const forms::Form& page, const DateTriple& t) {
    const auto texts = TripleTexts(page, t);
    return TypedDateOfParts(texts[0], texts[1], texts[2]);
}

}  // namespace

void TfFormPage::SetDateTriple(DateTriple triple) {
    const auto same = std::find_if(triples_.begin(), triples_.end(),
                                   [&triple](const DateTriple& t) { return t.day == triple.day; });
    if (same != triples_.end()) *same = std::move(triple);
    else triples_.push_back(std::move(triple));
}

std::vector<DateTriple> TfFormPage::DateTriples() const {
    std::vector<DateTriple> held;
    const auto onPage = [this](const std::string& name) {
        const forms::Control* box = FindControl(name);
        return box && box->Parent() == this;
    };
    for (const DateTriple& t : triples_)
        if (onPage(t.day) && onPage(t.month) && onPage(t.year)) held.push_back(t);
    return held;
}

const DateTriple* TfFormPage::DateTripleOf(std::string_view dayBox) const {
    const auto found =
        std::find_if(triples_.begin(), triples_.end(), [dayBox](const DateTriple& t) { return t.day == dayBox; });
    return found == triples_.end() ? nullptr : &*found;
}

bool TfFormPage::DateTripleRefused(const DateTriple& triple) const {
    return TypedDate8Invalid(TripleTyped(*this, triple));
}

std::string TfFormPage::DateTripleNamed(const DateTriple& triple, std::string_view where) const {
    return triple.meaning + " (" + triple.day + ", " + triple.month + ", " + triple.year + std::string(where) + ")";
}

std::string TfFormPage::DateTriplesRefusal(std::string_view where) const {
    std::string said;
    for (const DateTriple& t : DateTriples()) {
        if (!DateTripleRefused(t)) continue;
        const auto texts = TripleTexts(*this, t);
        const std::string typed = CutBlanks(texts[0]) + "." + CutBlanks(texts[1]) + "." + CutBlanks(texts[2]);
        said += (said.empty() ? "" : "\n") + NoDayRefusal(DateTripleNamed(t, where), typed);
    }
    return said;
}

bool TfFormPage::InDateTriple(const DateTriple& triple, const forms::Control* control) const {
    return control && control->Parent() == this &&
           (control->Name() == triple.day || control->Name() == triple.month || control->Name() == triple.year);
}

void TfFormPage::GuardDateTriples() {
    tripleGuards_.resize(triples_.size());
    for (std::size_t i = 0; i < triples_.size(); ++i) {
        const DateTriple& t = triples_[i];
        std::array<forms::Edit*, 3> boxes = {dynamic_cast<forms::Edit*>(FindControl(t.day)),
                                             dynamic_cast<forms::Edit*>(FindControl(t.month)),
                                             dynamic_cast<forms::Edit*>(FindControl(t.year))};
        if (std::any_of(boxes.begin(), boxes.end(), [this](const forms::Edit* b) { return !b || b->Parent() != this; }))
            continue;
        // The page's values may have been replaced since the last showing.
        TripleGuard& guard = tripleGuards_[i];
        guard.held = TripleTexts(*this, t);
        guard.inside = InDateTriple(t, ActiveControl());
        if (guard.installed) continue;
        guard.installed = true;
        for (forms::Edit* box : boxes) {
            box->OnEnter([this, i, entered = box->EnterHandler()] {
                TripleGuard& g = tripleGuards_[i];
                if (!g.inside) {
                    g.held = TripleTexts(*this, triples_[i]);
                    g.inside = true;
                }
                if (entered) entered();
            });
            box->OnExit([this, i, box, left = box->ExitHandler()] {
                const DateTriple& date = triples_[i];
                TripleGuard& g = tripleGuards_[i];
                if (InDateTriple(date, FocusGoingTo()) || !DateTripleRefused(date)) {
                    g.inside = InDateTriple(date, FocusGoingTo());
                    if (left) left();
                    return;
                }
                GiveBackTriple(i);
                box->SetFocus();
            });
        }
    }
}

void TfFormPage::GuardDateBoxes() {
    for (const auto& [name, kind] : kinds_) {
        auto* box = dynamic_cast<forms::Edit*>(FindControl(name));
        if (!box || box->Parent() != this || heldDates_.contains(name)) continue;
        heldDates_[name] = box->Text();
        // What the page itself does on entering and leaving the box follows
        // the check; a refused date is not left.
        box->OnEnter([this, box, entered = box->EnterHandler()] {
            heldDates_[box->Name()] = box->Text();
            if (entered) entered();
        });
        box->OnExit([this, box, left = box->ExitHandler()] {
            if (!GiveBackNoDay(*box)) {
                if (left) left();
                return;
            }
            box->SetFocus();
        });
        KeepGivenText(*box);
    }
}

void TfFormPage::KeepGivenText(forms::Edit& box) {
    box.OnChange([this, &box, changed = box.ChangeHandler()] {
        if (!box.Modified()) heldDates_[box.Name()] = box.Text();
        if (changed) changed();
    });
}

bool TfFormPage::GiveBackNoDay(forms::Edit& box) {
    if (!BoxDateRefused(KindOf(box.Name()), box.Text())) return false;
    ShowMessage("Chybné datum"_cp);
    box.SetText(heldDates_[box.Name()]);
    return true;
}

void TfFormPage::GiveBackTriple(std::size_t i) {
    const DateTriple& date = triples_[i];
    const TripleGuard& g = tripleGuards_[i];
    ShowMessage("Chybné datum"_cp);
    SetPageText(*this, date.day, g.held[0]);
    SetPageText(*this, date.month, g.held[1]);
    SetPageText(*this, date.year, g.held[2]);
}

bool TfFormPage::TakeFocusedBox() {
    // The focus in a date of three boxes: the three are taken together, as
    // the focus leaving them takes them.
    for (std::size_t i = 0; i < triples_.size() && i < tripleGuards_.size(); ++i) {
        TripleGuard& g = tripleGuards_[i];
        if (!g.installed || !g.inside || !InDateTriple(triples_[i], ActiveControl())) continue;
        // Texts the program gave the boxes (a load) are no change of the
        // user's.
        const auto typed = [this](const std::string& name) {
            const auto* b = dynamic_cast<const forms::Edit*>(FindControl(name));
            return b && b->Modified();
        };
        if (TripleTexts(*this, triples_[i]) == g.held ||
            !(typed(triples_[i].day) || typed(triples_[i].month) || typed(triples_[i].year)))
            return true;
        if (DateTripleRefused(triples_[i])) {
            GiveBackTriple(i);
            return false;
        }
        g.held = TripleTexts(*this, triples_[i]);
        return true;
    }
    auto* box = dynamic_cast<forms::Edit*>(ActiveControl());
    const auto held = box ? heldDates_.find(box->Name()) : heldDates_.end();
    // A text the box was given is no change of the user's: a stored value
    // that is no day does not keep the page from closing.
    if (held == heldDates_.end() || box->Text() == held->second) return true;
    if (GiveBackNoDay(*box)) return false;
    // A day the page closes with is taken, as leaving the box takes it.
    held->second = box->Text();
    return true;
}

std::string TfFormPage::BoxHint(const forms::Control& c) const {
    if (c.Tag() < 0 || c.Parent() != this) return {};
    const auto it = meanings_.find(c.Name());
    return it == meanings_.end() ? c.Name() : c.Name() + ": " + it->second;
}

std::string TfFormPage::BoxNamed(std::string_view box, std::string_view where) const {
    const std::string name = std::string(box) + std::string(where);
    const auto it = meanings_.find(box);
    return it == meanings_.end() ? "pole "_cp + name : it->second + " (" + name + ")";
}

void TfFormPage::MarkBoxes() {
    const bool blank = Image1.Picture().empty();
    for (forms::Control* c : Children())
        if (auto* e = dynamic_cast<forms::Edit*>(c); e && e->Tag() >= 0) e->SetBlankMarks(blank);
}

void TfFormPage::BeforeShow() {
    // The screen may be narrower or wider than at the last showing: the
    // buttons are laid out from the page's own places.
    RestorePlaces();
    std::vector<forms::Button*> bar;
    for (forms::Control* c : Children())
        if (auto* b = dynamic_cast<forms::Button*>(c); b && b->Tag() == kFurnitureTag && b->Visible()) bar.push_back(b);
    // The controls the page names for Tab come first, in its order; the
    // others follow as the page is read.
    const auto rankOf = [this](const forms::Control* c) {
        return std::find(tabSequence_.begin(), tabSequence_.end(), c->Name()) - tabSequence_.begin();
    };
    // The buttons in the order Tab takes them, else as the rows of them
    // read: a page shown again keeps the order its first showing gave, the
    // buttons wrapped onto a second row after those of the first.
    std::stable_sort(bar.begin(), bar.end(), [&](const forms::Button* a, const forms::Button* b) {
        return std::tuple(rankOf(a), a->Top() / forms::kCellHeight, a->Left()) <
               std::tuple(rankOf(b), b->Top() / forms::kCellHeight, b->Left());
    });
    // The row ends where the page or the screen's view of it ends.
    int room = ClientWidth();
    if (const forms::Application* app = forms::CurrentApplication())
        room = std::min(room, (app->Screen().cols - 2) * forms::kCellWidth);
    int left = 0, row = 0;
    for (forms::Button* b : bar) {
        const int face = static_cast<int>(forms::StripAccelerator(b->Caption()).size() + 2) * forms::kCellWidth;
        if (left > 0 && left + face > room) {
            left = 0;
            ++row;
        }
        b->SetBounds(left, 2 + row * forms::kCellHeight, face, b->Height());
        left += face + forms::kCellWidth;
    }
    if (!bar.empty()) MakeRoomForButtons(bar, row + 1);
    // Tab goes through the controls the page names in their order, then
    // through the rest as the page is read: row by row, each from the left.
    std::vector<forms::Control*> order = Children();
    const auto rowOf = [](const forms::Control* c) { return (c->Top() + c->Height() / 2) / forms::kCellHeight; };
    std::stable_sort(order.begin(), order.end(), [&](const forms::Control* a, const forms::Control* b) {
        return std::tuple(rankOf(a), rowOf(a), a->Left()) < std::tuple(rankOf(b), rowOf(b), b->Left());
    });
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->SetTabOrder(static_cast<int>(i));
    MarkBoxes();
    GuardDateBoxes();
    GuardDateTriples();
}

void TfFormPage::MakeRoomForButtons(const std::vector<forms::Button*>& bar, int rows) {
    const auto inBar = [&bar](const forms::Control* c) { return std::find(bar.begin(), bar.end(), c) != bar.end(); };
    // The rows of cells as the screen maps the page, counted from its top.
    const forms::Application* app = forms::CurrentApplication();
    const forms::FormPlacement place(*this, app ? app->Screen()
                                                : forms::ScreenSize{ClientWidth() / forms::kCellWidth + 2,
                                                                    ClientHeight() / forms::kCellHeight + 3});
    const int top = place.RowOfY(0);
    // The picture lies under everything, and the key line at the page's
    // foot; what else shows on the buttons' rows would be covered.
    bool covered = false;
    for (const forms::Control* c : Children())
        if (!inBar(c) && c->Visible() && !c->KeyHelp() && dynamic_cast<const forms::Image*>(c) == nullptr)
            covered = covered || place.CellsOf(*c).row - top < rows;
    if (!covered) return;
    room_ = rows * forms::kCellHeight;
    for (forms::Control* c : Children())
        if (!inBar(c)) {
            c->SetTop(c->Top() + room_);
            moved_.push_back(c);
        }
    SetClientSize(ClientWidth(), ClientHeight() + room_);
}

void TfFormPage::RestorePlaces() {
    if (room_ == 0) return;
    for (forms::Control* c : Children())
        if (std::find(moved_.begin(), moved_.end(), c) != moved_.end()) c->SetTop(c->Top() - room_);
    SetClientSize(ClientWidth(), ClientHeight() - room_);
    room_ = 0;
    moved_.clear();
}

int TfFormPage::PaperTop(const forms::Control& control) const {
    return std::find(moved_.begin(), moved_.end(), &control) != moved_.end() ? control.Top() - room_ : control.Top();
}

forms::Edit& TfFormPage::AddBox(std::string name, int left, int top, int width, int height) {
    auto& box = Add<forms::Edit>(std::move(name));
    box.SetBounds(left, top, width, height);
    box.SetTag(0);
    return box;
}

forms::Label& TfFormPage::AddValueLabel(std::string name, int left, int top, int width, bool bold) {
    auto& label = Add<forms::Label>(std::move(name));
    label.SetBounds(left, top, width, 13);
    label.SetTag(0);
    forms::Font font = label.GetFont();
    font.bold = bold;
    label.SetFont(font);
    return label;
}

void TfFormPage::PrintWithoutImage() {
    const bool shown = Image1.Visible();
    Image1.Hide();
    Print();
    Image1.SetVisible(shown);
}

forms::Button& TfFormPage::AddButton(std::string name, std::string caption, int left, int width) {
    forms::Button& b = Furniture(Add<forms::Button>(std::move(name)), std::move(caption), left);
    b.SetBounds(left, 2, width, 25);
    return b;
}

forms::Button& TfFormPage::AddPrintWithoutImage(int left, std::string caption) {
    forms::Button& b = AddButton("Button2", std::move(caption), left);
    b.OnClick([this] { PrintWithoutImage(); });
    return b;
}

void TfFormPage::ClearPageImage() {
    imageLoaded_ = false;
    loadedImage_.clear();
    Image1.ClearPicture();
    MarkBoxes();
}

void TfFormPage::ForgetPageImage() {
    imageLoaded_ = false;
    activated_ = false;
    MissingImagesSaid().clear();
}

void TfFormPage::LoadPageImage(std::string_view programFile) {
    if (imageLoaded_ && loadedImage_ == programFile) return;
    imageLoaded_ = true;
    loadedImage_ = std::string(programFile);
    const std::string path = ProgPath(std::string(programFile));
    std::int64_t size = 0;
    if (os::FileSize(HostPath(path), size) != 0 || size < 1) {
        Image1.ClearPicture();
        MarkBoxes();
        if (MissingImagesSaid().insert(UpperCz(path)).second)
            ShowMessage("Obrázek formuláře "_cp + path + " není v programové složce; formulář se tiskne na čistý papír."_cp);
        return;
    }
    Image1.SetPicture(path);
    MarkBoxes();
}

std::vector<std::string> UnexplainedValueBoxes(const TfFormPage& page) {
    std::vector<std::string> names;
    for (const forms::Control* c : page.Children())
        if (c->Tag() >= 0 && c->CanFocus() && page.BoxHint(*c) == c->Name()) names.push_back(c->Name());
    return names;
}

std::string PageText(const forms::Form& page, std::string_view name) {
    for (const forms::Control* c : page.Children())
        if (c->Tag() >= 0 && c->Name() == name) return c->Text();
    return {};
}

void SetPageText(forms::Form& page, std::string_view name, std::string_view text) {
    for (forms::Control* c : page.Children())
        if (c->Name() == name) {
            if (c->Text() != text) c->SetText(std::string(text));
            return;
        }
}

void SaveClaimPage(const forms::Form& page, std::string_view keyFile) {
    for (const forms::Control* c : page.Children())
        if (c->Tag() >= 0) ParSet(keyFile, c->Name(), GetControlText(page, c->Name()));
}

void LoadClaimPage(forms::Form& page, std::string_view keyFile) {
    for (forms::Control* c : page.Children())
        if (c->Tag() >= 0) SetControlText(page, c->Name(), ParGetWhole(keyFile, c->Name()));
}

std::string CalibrationLeftKey(std::string_view word) { return "Korekce " + std::string(word) + " levý okraj"_cp; }
std::string CalibrationTopKey(std::string_view word) { return "Korekce " + std::string(word) + " horní okraj"_cp; }
std::string CalibrationWidthKey(std::string_view word) { return "Koef." + std::string(word) + " šířka"_cp; }
std::string CalibrationHeightKey(std::string_view word) { return "Koef." + std::string(word) + " výška"_cp; }

ClaimCalibration ReadClaimCalibration(std::string_view word, std::string_view wordFile) {
    ClaimCalibration c;
    c.left = StrToIntLoose(ParGet(wordFile, CalibrationLeftKey(word)));
    c.top = StrToIntLoose(ParGet(wordFile, CalibrationTopKey(word)));
    c.fx = StrToFloatLoose(ParGet(wordFile, CalibrationWidthKey(word)));
    c.fy = StrToFloatLoose(ParGet(wordFile, CalibrationHeightKey(word)));
    return c;
}

ClaimCalibration ClaimPrintCalibration(std::string_view word, std::string_view wordFile) {
    ClaimCalibration c = ReadClaimCalibration(word, wordFile);
    // A factor no 6-byte real holds reads as none, as 0 does.
    const auto factor = [](long double f) { return f == 0 || !Real48::TryFrom(f) ? 1.0L : f; };
    c.fx = factor(c.fx);
    c.fy = factor(c.fy);
    return c;
}

PrintOutcome PrintClaimPage(const forms::Form& page, std::string_view word, std::string_view wordFile) {
    const ClaimCalibration c = ClaimPrintCalibration(word, wordFile);
    return PrintFormImage(page, c.left, c.top, Real48(c.fx), Real48(c.fy));
}

bool ChooseClaimFont(forms::Form& page, std::string_view sizeFile, bool labelsTakeColour) {
    return ChooseClaimFont(page, PageFontChoice{.sizeFile = sizeFile,
                                                .labels = labelsTakeColour ? FontOnLabels::FontAndColour : FontOnLabels::Font});
}

bool ChooseClaimFont(forms::Form& page, const PageFontChoice& choice) {
    forms::Font start;
    for (const forms::Control* c : page.Children())
        if (HoldsText(*c)) {
            start = c->GetFont();
            break;
        }
    const std::optional<forms::Font> chosen = AskFont(start);
    if (!chosen) return false;
    for (forms::Control* c : page.Children()) {
        if (!HoldsText(*c)) continue;
        const bool label = dynamic_cast<const forms::Label*>(c) != nullptr;
        if (label && choice.labels == FontOnLabels::None) continue;
        forms::Font f = c->GetFont();
        f.name = chosen->name;
        f.size = chosen->size;
        f.bold = chosen->bold;
        f.italic = chosen->italic;
        f.underline = chosen->underline;
        if (label && choice.labels == FontOnLabels::FontAndColour) f.colour = chosen->colour;
        c->SetFont(f);
    }
    ParSet(choice.nameFile, "FontName", chosen->name);
    ParSet(choice.sizeFile, "FontSize", FormatMask("#####", Real48(static_cast<long double>(chosen->size))));
    const bool boldAlone = chosen->bold && !chosen->italic && !chosen->underline;
    ParSet(choice.nameFile, "FontStyle", boldAlone ? "Bold" : "Normal");
    return true;
}

forms::Font PassBDefaultFont() {
    forms::Font f;
    f.name = "MS Sherif";
    f.size = 10;
    f.bold = true;
    return f;
}

void ApplyClaimFont(forms::Form& page, std::string_view fontFile) {
    const std::string name = ParGet(fontFile, "FontName");
    const std::string size = ParGet(fontFile, "FontSize");
    const std::string style = ParGet(fontFile, "FontStyle");
    // A station that never chose a font keeps the page's own.
    if (name.empty() && size.empty() && style.empty()) return;
    for (forms::Control* c : page.Children()) {
        if (!HoldsText(*c)) continue;
        forms::Font f = c->GetFont();
        if (!name.empty()) f.name = name;
        if (!size.empty()) f.size = StrToIntLoose(size);
        if (style == "Bold") {
            f.bold = true;
        } else if (style.empty() || style == "Normal") {
            f.bold = false;
            f.italic = false;
            f.underline = false;
        }
        c->SetFont(f);
    }
}

}  // namespace zido

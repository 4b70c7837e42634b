/*
 * Reads and writes the texts of controls found by name in a tree of containers, and wraps a few
 * calls to the application and a window. The searches share one depth-first walk and differ in the
 * test they hand it: whether case matters and whether a negative Tag excludes a control. Copying
 * visits every source control and runs a fresh search of the target for each.
 */
#include "ui/base/FormHelpers.h"

#include <functional>

#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "services/common/text.h"
#include "ui/base/Look.h"

namespace zido {

namespace {

constexpr int kLargeFontsDpi = 120;
constexpr double kLargeFontsScale = 1.25;

// The first control below the container, depth first, that passes the test.
forms::Control* FirstControl(const forms::Container& box, const std::function<bool(const forms::Control&)>& test) {
    // A control is tested before its own children, and the container the search starts from is not
    // tested itself.
    for (forms::Control* c : box.Children()) {
        if (test(*c)) return c;
        if (auto* inner = dynamic_cast<const forms::Container*>(c))
            if (forms::Control* found = FirstControl(*inner, test)) return found;
    }
    return nullptr;
}

void EachControl(const forms::Container& box, const std::function<void(const forms::Control&)>& visit) {
    for (forms::Control* c : box.Children()) {
        visit(*c);
        if (auto* inner = dynamic_cast<const forms::Container*>(c)) EachControl(*inner, visit);
    }
}

std::string Cut(std::string text) {
    if (text.size() > kControlTextCut) text.resize(kControlTextCut);
    return text;
}

}  // namespace

void SetControlTextNoCase(forms::Container& container, std::string_view name, std::string_view text) {
    std::string wanted = UpperCz(name);
    forms::Control* c = FirstControl(container, [&](const forms::Control& c) { return UpperCz(c.Name()) == wanted; });
    if (c) c->SetText(std::string(text));
}

// Controls with a negative Tag are copied too. When several source controls share a name, they all
// write to the same target control, and the last one stays.
void CopyControlTexts(const forms::Container& source, forms::Container& target) {
    EachControl(source, [&](const forms::Control& c) { SetControlTextNoCase(target, c.Name(), Cut(c.Text())); });
}

// A control with a negative Tag does not end the search; a later one of the same name can still
// answer.
std::string GetControlText(const forms::Container& container, std::string_view name) {
    std::string wanted = UpperCz(name);
    forms::Control* c = FirstControl(
        container, [&](const forms::Control& c) { return c.Tag() >= 0 && UpperCz(c.Name()) == wanted; });
    return c ? Cut(c->Text()) : std::string();
}

void SetControlText(forms::Container& window, std::string_view name, std::string_view text) {
    forms::Control* c =
        FirstControl(window, [&](const forms::Control& c) { return c.Tag() >= 0 && c.Name() == name; });
    if (c) c->SetText(text.empty() ? std::string(" ") : std::string(text));
}

WorkArea WorkAreaSize() {
    const forms::Application& app = forms::App();
    return {app.WorkAreaWidth(), app.WorkAreaHeight()};
}

void SetScreenScale() {
    // On any other screen the scale stays as it is (1 from the start).
    if (forms::App().ScreenDpi() == kLargeFontsDpi) SetDisplayScale(kLargeFontsScale);
}

// Works before an application exists, unlike the functions that go through App().
void InfoBeep() {
    if (forms::Application* app = forms::CurrentApplication()) app->Beep();
}

void CloseOnEscape(forms::Form& window) {
    window.SetKeyPreview(true);
    window.OnKeyDown([&window](int& key, forms::ShiftState shift) {
        // Esc with a modifier held passes through untouched.
        if (key != forms::kVkEscape || shift.Any()) return;
        // Zero marks the key as used, so it is cleared before the window closes.
        key = 0;
        window.Close();
    });
}

}  // namespace zido

// Helpers that fill or read the controls of a window by their names (the
// statutory form windows fill dozens of same-named fields this way), and
// the few questions and sounds the windows ask of the screen.
//
// The controls of a container are searched depth first, in the order they
// were added: the first control of the name wins. A control with a negative
// Tag is left out of GetControlText and SetControlText.
#pragma once

#include <string>
#include <string_view>

#include "platform/forms/container.h"
#include "platform/forms/form.h"

namespace zido {

// The longest text the helpers read from a control.
inline constexpr std::size_t kControlTextCut = 250;

// Sets the text of the first control whose name equals the name ignoring
// case (UpperCz on both), whatever its Tag; nothing when none matches.
void SetControlTextNoCase(forms::Container& container, std::string_view name, std::string_view text);
// For every control of the source in order: its text (at most 250
// characters) goes into the first control of the target with the same name
// ignoring case.
void CopyControlTexts(const forms::Container& source, forms::Container& target);
// The text (at most 250 characters) of the first control with Tag >= 0
// whose name equals the name ignoring case; empty when there is none.
std::string GetControlText(const forms::Container& container, std::string_view name);
// Sets the text of the first control with Tag >= 0 whose name equals the
// name exactly; an empty text is set as one blank.
void SetControlText(forms::Container& window, std::string_view name, std::string_view text);

// Esc closes the window, whatever control has the focus.
void CloseOnEscape(forms::Form& window);

// The screen's work area in pixels: where the windows are placed.
struct WorkArea {
    int width = 0;
    int height = 0;
};
WorkArea WorkAreaSize();
// Sets the display scale of the windows to 1.25 when the screen has 120
// dots per inch; otherwise it stays 1.
void SetScreenScale();
// The information sound; nothing while no window can sound it.
void InfoBeep();

}  // namespace zido

// Esc in a record window (the record-file window's edit window, an entry
// dialog): what was typed is thrown away only when the user says so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zido {

struct tSoubField;

// "Zrušit provedené změny?" at cell 10, 10: true (yes) throws the changes
// away, false goes back to the field.
bool AskDiscardChanges();

// A field's text as the field would take it, for comparing: a field
// formats its text when it is entered ("" becomes "0000" in a field of
// digits), which is no change of the user's. Blanks at both ends do not
// count; dates and times are compared as they stand.
std::string ComparableFieldText(const tSoubField& field, std::string_view text);

// Whether the fields differ from the texts they were opened with (both
// made comparable beforehand).
bool FieldTextsChanged(const std::vector<std::string>& opened, const std::vector<std::string>& now);

}  // namespace zido

// The texts an entry dialog's fields showed when it was set up: Esc asks
// ("Zrušit provedené změny?") before it throws away anything typed since.
#pragma once

namespace zido {

class TfOkno;

// Keeps the dialog's field texts as they stand now (the end of its set-up).
void KeepOpenedTexts(const TfOkno& dialog);
// Whether a field's text differs from the one kept (blanks at both ends do
// not count).
bool OpenedTextsChanged(const TfOkno& dialog);

}  // namespace zido

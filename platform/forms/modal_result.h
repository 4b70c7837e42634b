// The end code of a modal form, apart from form.h for the controls and
// callers that name an end code without needing the window itself.
#pragma once

namespace zido::forms {

// The end code of a modal form; kNone while it runs.
enum class ModalResult { kNone = 0, kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };

}  // namespace zido::forms

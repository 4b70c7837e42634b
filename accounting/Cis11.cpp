// The pre-posting window.
#include "accounting/Cis11.h"

#include "services/codepage.h"
#include "services/cp.h"

namespace zido {

TfCis11::TfCis11() {
    // Without an item "i1" in the popup the command is simply not offered.
    if (forms::MenuItem* item = PopupMenu1.Find("i1")) {
        item->SetCaption("Překóduj"_cp);
        item->SetVisible(true);
        item->OnClick([this] { RecodeTexts(); });
    }
}

void TfCis11::RecodeTexts() {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        // Only the text is converted here; rec_ carries the other fields back as they were read.
        rec_.text = KamenickyToCp1250(rec_.text.view());
        WriteRecord(row);
    }
    Redraw();
}

TfCis11& fCis11() {
    static TfCis11 window;
    return window;
}

}  // namespace zido

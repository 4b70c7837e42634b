/*
 * Feeds the rows of a report, read one by one through the viewer's current record, to the stamp
 * window or the cash receipt window, and registers both prints under their hand-over keys.
 */
#include "ui/pozri/Pozri_stamp.h"

#include <algorithm>

#include "services/common/text.h"
#include "services/common/ModuleRegistry.h"
#include "ui/pozri/PoklBlok.h"
#include "ui/pozri/Pozri_.h"
#include "ui/pozri/Razitko.h"

namespace zido {

void PrintWithStamp(TfPozri& viewer) {
    TfRazitko& stamp = fRazitko();
    stamp.StampBegin();
    for (int row : viewer.LinesToPrint()) {
        viewer.ReadRecord(row);
        stamp.StampLine(CutBlanksRight(viewer.Line()));
    }
    // The last page, of up to 70 lines, is still only labels here; StampEnd hands over drawn pages
    // alone, so it must come second.
    stamp.StampPage();
    stamp.StampEnd();
}

void PrintCashReceipt(TfPozri& viewer) {
    const CashReceipt receipt = ReadCashReceipt(
        std::max(viewer.GetCurrentRow(), 1), viewer.GetRowCount(),
        [&viewer](int row) {
            viewer.ReadRecord(row);
            return viewer.Line();
        },
        StationReceiptTexts());
    TfPoklBlok& window = fPoklBlok();
    window.Fill(receipt);
    window.PrintCopies(receipt.copies);
}

void InstallStampAndReceipt() {
    Modules().Register(handover::kStampPrint, &PrintWithStamp);
    Modules().Register(handover::kCashReceipt, &PrintCashReceipt);
}

}  // namespace zido

// The stock-document list.
#include "accounting/StockDocuments.h"

namespace zido {

// Shows the list of stock documents and turns the one picked into pairing data; PickStockDocument
// opens the shared window, shows it, reads the current row and then finishes it.
TfPVHlav::TfPVHlav() : TfSoub("fPVHlav") {}

TfPVHlav& fPVHlav() {
    static TfPVHlav window;
    return window;
}

void TfPVHlav::OpenList(std::string_view fileName) {
    DeclareFields(kStockDocHeaderFields);
    UseRecordBuffers(rec_, shown_);
    const std::string caption = "Příjem-Výdej-Přecenění   Oceňování:   předem stanovené ceny   "_cp;
    Setup({.file = std::string(fileName),
           .listCaption = caption,
           .listKeyLine = " F3-najdi F4-Nový doklad Mezera-oprav  Esc-Konec  Alt F1-Seřadit dle skladu a datumu"_cp,
           .editCaption = " PV Hlavička "_cp,
           .editKeyLine = " Enter-Číselník Esc-nic "_cp,
           .list = {1, 2, 80, 23},
           .edit = {10, 3, 70, 21},
           .startRow = 99999,
           .orderFiles = OrderFileMode::Kept});
    SetCaption(caption);
    PackFields();
}

std::string PickStockDocument() {
    TfPVHlav& list = fPVHlav();
    list.OpenList("sk01h.dta");
    list.ShowModal();
    std::string picked;
    // Without a current row the result stays empty. The record is read before Finish, while the
    // list is still open.
    if (list.GetCurrentRow() > 0) {
        list.ReadRecord(list.GetCurrentRow());
        // Number "000123" gives "0000000123".
        picked = ("0000" + list.Record().number.str()).substr(0, 10);
    }
    list.Finish();
    return picked;
}

}  // namespace zido

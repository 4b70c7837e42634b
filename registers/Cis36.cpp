// The job-order window.
#include "registers/Cis36.h"

#include <cstring>

#include "services/cp.h"

namespace zido {

TfCis36::TfCis36() : TfCodeList("fCis36", kCodeList, 20) { SetCaption(" Činnosti "_cp); }

void TfCis36::OpenList() {
    if (!BeginOpen()) return;
    AllocateFields(4);
    DefineField(Fields[1], FieldCaption("Zakázka"_cp), 2, 1, " ", std::string(20, ' '), 0, 0, "");
    DefineField(Fields[2], FieldCaption("Název 1"_cp), 2, 2, " ", std::string(50, ' '), 0, 0, "");
    DefineField(Fields[3], FieldCaption("Název 2"_cp), 2, 3, " ", std::string(50, ' '), 0, 0, "");
    DefineField(Fields[4], FieldCaption("Datum změny"_cp), 2, 4, " ", ChangeDateToday(), 0, 0, "");
    UseRecordBuffers(rec_, shown_);
    Setup("CI36.DTA", " Činnosti "_cp, " F1-Help  F10=Opis  F4-Nová "_cp, " CI36 ", " F2=zápis  Esc=nic "_cp, 3, 3, 78,
          23, 0xD0FFD0, 0x000000, 6, 8, 76, 14, 0xE0FFE0, 0x000000, 99999, sizeof(tJobOrder), 4,
          KeyOrderMode::Physical);
    EndOpen();
}

int TfCis36::FindJob(std::string_view code) { return SearchKey(code); }

std::string TfCis36::SortMessage() const { return "Třídím zakázky"_cp; }

void TfCis36::SortedRecord(std::string& record) const {
    if (record.size() < sizeof(tJobOrder)) return;
    tJobOrder r;
    std::memcpy(&r, record.data(), sizeof r);
    r.changeDate = ChangeDateToday();
    std::memcpy(record.data(), &r, sizeof r);
}

TfCis36& fCis36() {
    static TfCis36 window;
    return window;
}

}  // namespace zido

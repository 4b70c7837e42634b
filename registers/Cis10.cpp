// The chart-of-accounts window.
#include "registers/Cis10.h"

#include "services/cp.h"

namespace zido {

TfCis10::TfCis10() : TfCodeList("fCis10", kCodeList, 6) { SetCaption(" Účetní osnova "_cp); }

void TfCis10::OpenList() {
    if (!BeginOpen()) return;
    AllocateFields(13);
    const std::string three(3, ' ');
    const std::string one(1, ' ');
    DefineField(Fields[1], FieldCaption("Účet"_cp), 2, 1, "L", kNoAccount, 0, 0, "");
    DefineField(Fields[2], FieldCaption("Název"_cp), 2, 2, " ", std::string(30, ' '), 0, 0, "");
    DefineField(Fields[3], FieldCaption("Rozvaha MD"), 2, 3, "Y", three, 0, 0, "");
    DefineField(Fields[4], FieldCaption("Rozvaha Dal"), 2, 4, "Y", three, 0, 0, "");
    DefineField(Fields[5], FieldCaption("21Výsl"_cp), 2, 5, "Y", three, 0, 0, "");
    DefineField(Fields[6], FieldCaption("22Výsl"_cp), 2, 6, "Y", three, 0, 0, "");
    DefineField(Fields[7], FieldCaption("24Výsl"_cp), 2, 7, "Y", three, 0, 0, "");
    DefineField(Fields[8], FieldCaption("25Výsl"_cp), 2, 8, "Y", three, 0, 0, "");
    DefineField(Fields[9], FieldCaption("DaňVýsl"_cp), 2, 9, "X", one, 0, 0, "");
    DefineField(Fields[10], FieldCaption(""), 2, 10, "Y", three, 0, 0, "");
    DefineField(Fields[11], FieldCaption("Korekce"), 2, 11, "X", one, 0, 0, "");
    DefineField(Fields[12], FieldCaption("Saldo"), 2, 12, "X", one, 0, 0, "");
    DefineField(Fields[13], FieldCaption("Datum změny"_cp), 2, 13, " ", ChangeDateToday(), 0, 0, "");
    FieldState[10] = -1;
    UseRecordBuffers(rec_, shown_);
    Setup("CI10.DTA", " Účetní osnova "_cp, " F1-Help F10=Opis F4-Nová "_cp, " CI10 ", " F2=zápis Esc=nic "_cp, 3, 3,
          78, 23, 0xD0FFD0, 0x000000, 12, 4, 66, 19, 0xE0FFE0, 0x000000, 99999, sizeof(tAccount), 13,
          KeyOrderMode::Physical);
    EndOpen();
}

TfCis10& fCis10() {
    static TfCis10 window;
    return window;
}

}  // namespace zido

// The cost-centre window.
#include "registers/Cis30.h"

#include "services/cp.h"

namespace zido {

bool IsHeadingCentre(const tCostCentre& centre) { return centre.headingOnly.view() != " "; }

TfCis30::TfCis30() : TfCodeList("fCis30", kCodeList, 5) { SetCaption(" Střediska "_cp); }

void TfCis30::OpenList() {
    if (!BeginOpen()) return;
    AllocateFields(10);
    const std::string six(6, ' ');
    DefineField(Fields[1], FieldCaption("Středisko"_cp), 2, 1, "P", kNoCentre, 0, 0, "");
    DefineField(Fields[2], FieldCaption("Název"_cp), 2, 2, " ", std::string(30, ' '), 0, 0, "");
    DefineField(Fields[3], FieldCaption("Název 2"_cp), 2, 3, " ", std::string(30, ' '), 0, 0, "");
    DefineField(Fields[4], FieldCaption("Jen nadpis"), 2, 4, " ", " ", 0, 0, "");
    DefineField(Fields[5], FieldCaption("Typ"), 2, 5, " ", " ", 0, 0, "");
    DefineField(Fields[6], FieldCaption("Účet skladu"_cp), 2, 6, " ", six, 0, 0, "");
    DefineField(Fields[7], FieldCaption("Činnost"_cp), 2, 7, "Y", "   ", 0, 0, "");
    DefineField(Fields[8], FieldCaption("Skl.pol. od"), 2, 8, "Y", six, 0, 0, "");
    DefineField(Fields[9], FieldCaption("Skl.pol. do"), 2, 9, "Y", six, 0, 0, "");
    DefineField(Fields[10], FieldCaption("Datum změny"_cp), 2, 10, " ", ChangeDateToday(), 0, 0, "");
    UseRecordBuffers(rec_, shown_);
    Setup("CI30.DTA", " Střediska "_cp, " F1-Help  F10=Opis  F4-Nová  "_cp, " CI30 ", " F2=zápis  Esc=nic "_cp, 3, 3,
          78, 23, 0xD0FFD0, 0x000000, 12, 5, 66, 17, 0xE0FFE0, 0x000000, 99999, sizeof(tCostCentre), 10,
          KeyOrderMode::Physical);
    EndOpen();
}

int TfCis30::FindCentre(std::string_view centre) {
    int found = SearchKey(centre);
    if (found > 0) {
        // The search may have read another record last.
        ReadRecord(found);
        if (IsHeadingCentre(rec_)) found = -found;
    }
    SetFoundRow(found);
    return found;
}

std::string TfCis30::SortMessage() const { return "Třídím osnovu výsledovky"_cp; }

TfCis30& fCis30() {
    static TfCis30 window;
    return window;
}

}  // namespace zido

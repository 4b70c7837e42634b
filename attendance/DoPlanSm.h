// The shift plans ("Plány směn", "Doplany.dta"): the list window TfDoPlanSm
// is the keeper of the file. It is held in ascending order of the plan key;
// plans added since the last sort follow unsorted and are counted in the
// data folder's "master.job" under "DOPLANY", so that every station's key
// search knows the unsorted tail. A deleted plan gets the key "......." and
// stays until the next sort, which the closing runs when the window changed
// the file or plans were added (and no other station holds it).
//
// The readers (the attendance file of a month made from the employee list)
// open the plans without showing them, find the plan of a group and month
// by its key and close them again:
//
//     TfDoPlanSm& plans = fDoPlanSm();
//     plans.OpenPlans();
//     if (plans.FindKey(ShiftPlanKey("2026", "03", 'A')) >= 1) ... plans.Record() ...
//     plans.Finish();
#pragma once

#include <string>
#include <vector>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/records/ShiftPlan.h"

namespace zido {

inline constexpr CodeListDeclaration kShiftPlanList = AppendedTailList({
    .windowName = kShiftPlanWindow,
    .windowCaption = "Plány směn"_cpv,
    .file = kShiftPlanFile,
    .fields = kShiftPlanFields,
    .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav F8=zruš F10=menu F1=help Esc=konec"_cpv,
    .editCaption = " Pl8nz sm2n ",
    .editKeyLine = " F12=opakuj  F2=zápis na disk  Esc=ven "_cpv,
    .edit = {1, 1, 80, 40},
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 1,
    .deleteMark = kDeletedShiftPlan,
    .keyCase = CodeListKeyCase::Upper,
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Tento plán již existuje."_cpv,
    .newRecordLock = "DOPLANSMEN",
    .sortProtocol = "Doplany",
    .sortFailureProtocol = "          Chyba při třízení"_cpv,
    .sortProtocolEnd = false,
});

class TfDoPlanSm : public TfCodeListOf<tShiftPlan, kShiftPlanList> {
public:
    TfDoPlanSm();
    // Opens the plans in the window without showing it (the read lock of
    // the file for the use); Finish closes them, sorting when due.
    void OpenPlans() { OpenList(); }
    // The search key of a plan is its key upper-cased.
    void RecordKey(int row, std::string& key) override;
    // F1: the help topic "Plán směn".
    void Help(int) override;
    // The edit window: Enter in the key asks "Zadejte RRRRMMS", Enter in a
    // day offers "Vyberte"; leaving a time checks its hours and minutes,
    // leaving a day takes "R", "O", "N" or a blank, leaving the morning
    // start labels the days with their weekdays.
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    // F8 writes the deleted plan's key into the protocol.
    void PrepareDelete() override;
    // "&Opis": the plans in the report "Do_plany", sorted first when the
    // window changed the file or plans were appended.
    void K1Click();

private:
    void ChooseShift(std::string& text);
};

// The report "Do_plany" of the plans in file order: a heading before the
// first plan and whenever a page holds more than pageLines lines, a line
// per plan with the codes of its days under their numbers and the three
// shifts; "Nejsou data" alone when there is no plan.
struct ShiftPlanReportHeading {
    std::string monpar;  // the station's report heading
    std::string today;   // 'DD.MM.YY'
    int pageLines = 64;
};
std::vector<std::string> ShiftPlanReportLines(const std::vector<tShiftPlan>& plans, const ShiftPlanReportHeading& heading);

// The one shift-plan window of the program.
TfDoPlanSm& fDoPlanSm();

// Lets the other units open the plans by the window's name.
void InstallShiftPlans();

}  // namespace zido

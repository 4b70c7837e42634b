// The employees' addenda for the unified report ("PrDod.DTA" of the data
// folder, "Pracovníci - Dodatky"): the elements of the report that the
// employee record does not hold, which the registrations of the employment
// notices take over by the IDs heading the captions. Kept sorted by
// personal number (F6), the notices find an employee's addendum by it.
#pragma once

#include "jmhz/AddendumList.h"
#include "services/cp.h"

namespace zido {

inline constexpr CodeListDeclaration kEmployeeAddendaList{
    .windowName = "fPrDod",
    .windowCaption = "Pracovníci - Dodatky"_cpv,
    .file = "PrDod.DTA",
    .fields = kEmployeeAddendumFields,
    .listCaption = " Pracovníci - Dodatky "_cpv,
    .listKeyLine = "  F1=Help  F3=Najdi  Mezera=Oprav  F4=Přidej  F6=třízení  F8=Zruš  Esc=Konec "_cpv,
    .editCaption = " Pracovníci - dodatky "_cpv,
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {1, 1, 80, 24},
    .edit = {1, 1, 150, 31},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
};

using TfPrDod = TfAddendumList;
TfPrDod& fPrDod();

}  // namespace zido

// The settlement input list of 2023 ("mzrz2023.dta", 270 bytes).
#pragma once

#include "tax/OlderSettlementInput.h"

namespace zido {

// The lock constant is the same one the list from 2024 names, so both lists declare their
// additions under one lock. The key is declared upper case.
inline constexpr CodeListDeclaration kSettlementInput23List = AppendedTailList({
    .windowName = "fMzRZA23",
    .windowCaption = "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2023"_cpv,
    .file = "mzrz2023.dta",
    .fields = kSettlementInput23Fields,
    .listCaption = "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2023"_cpv,
    .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav  F8=zruš F9=zruš vše  F3=hledej F1=help F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 28},
    .columnTitles = kSettlementInput23Columns,
    .keyCase = CodeListKeyCase::Upper,
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Pro toto os.číslo již údaje existují."_cpv,
    .newRecordLock = kSettlementAddingLock,
});

class TfMzRZA23 : public TfCodeListOf<tSettlementInput23, kSettlementInput23List, TfOlderSettlementInputList> {
public:
    // Hands out a reference to the window's own record, not a copy, so a caller that needs the
    // values after rec_ changes must copy them first.
    const tSettlementInput23& Input() const { return rec_; }

protected:
    // Accepts a span of any length: a shorter one leaves the tail of the result zero.
    tSettlementInput23 Lifted(std::span<const char> record) const override;
};

TfMzRZA23& fMzRZA23();

}  // namespace zido

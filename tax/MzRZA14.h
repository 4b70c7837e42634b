// The settlement input list of 2014 to 2022 ("mzrz<YYYY>.dta", 264 bytes),
// the other payers' premiums hidden and their tax and bonus placed anew
// from 2021.
#pragma once

#include "tax/OlderSettlementInput.h"

namespace zido {

inline constexpr CodeListDeclaration kSettlementInput14List = AppendedTailList({
    .windowName = "fMzRZA14",
    .windowCaption = "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2014"_cpv,
    .file = "mzrz2014.dta",
    .fields = kSettlementInput14Fields,
    .listCaption = "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2014"_cpv,
    .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav  F8=zruš F9=zruš vše  F3=hledej F1=help F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 28},
    .columnTitles = kOlderSettlementInputColumns,
    .keyCase = CodeListKeyCase::Upper,
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Pro toto os.číslo již údaje existují."_cpv,
    .newRecordLock = kSettlementAddingLock,
});

// The list works on the 2014 record layout, while Lifted hands a record on in the 2023 layout. It
// copies at most the size of the old structure into a zeroed one, so a shorter record leaves its
// tail zero.
class TfMzRZA14 : public TfCodeListOf<tSettlementInput14, kSettlementInput14List, TfOlderSettlementInputList> {
public:
    // Refers to the list's own buffer, so reading another record changes what the caller sees.
    const tSettlementInput14& Input() const { return rec_; }

protected:
    // The base sets up first; from 2021 the field table is then declared anew.
    void BeforeSetup(SoubSetup& setup) override;
    tSettlementInput23 Lifted(std::span<const char> record) const override;
};

TfMzRZA14& fMzRZA14();

}  // namespace zido

// The supplements of the annual tax settlement for the unified monthly
// report ("MZ_RZD.DTA", "Roční zúčtování daně"): one record an employee,
// loaded from the settlement's results of the chosen year and from the
// employees' taxpayer's declarations (F5), completed by hand, sorted by name
// or personal number (F6), and then made into the items of the year's item
// file "JHRZD<yyyy>.DTA" (the hub's "Doplnění údajů z ročního vyůčtování
// daní a vytvoření dat pro JMHZ").
//
// The list is the one list class of the employees' addenda (the same record
// layout) with its own captions and look-ups. It differs in what it keeps
// at a sort: every record but a blank one (a deleted record), so that an
// employee whose name is not found keeps his supplement.
#pragma once

#include "jmhz/AddendumList.h"
#include "services/cp.h"
#include "services/records/SettlementSupplement.h"
#include "tax/SettlementSupplements.h"

namespace zido {

inline constexpr CodeListDeclaration kSettlementSupplementList{
    .windowName = "fMZ_RZD",
    .windowCaption = "Roční zúčtování daně"_cpv,
    .file = kSettlementSupplementFile,
    .fields = kSettlementSupplementFields,
    .listCaption = " Pracovníci - dodatky "_cpv,
    .listKeyLine = "  F1=Help  F5=načti data F3=Najdi  Mezera=Oprav  F4=Přidej  F6=třízení  F8=Zruš  Esc=Konec "_cpv,
    .editCaption = " Roční zúčtování daně "_cpv,
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    .list = {1, 1, 80, 24},
    .edit = {1, 1, 150, 41},
    .startRow = 1,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
};

class TfMZ_RZD : public TfAddendumList {
public:
    TfMZ_RZD();

    // F5: a record for every result of the chosen year's results file
    // ("mzrzt<yyyy>.dta", made empty when missing) whose personal number
    // the list does not hold yet; the records there stay as they are.
    void LoadResults();
    // Sorted by name, and the list finished.
    void SortAndClose();

    void KeyF5(int arg) override;
    void FieldAccepted(int field, std::string& text) override;
    void FieldExit(int field, std::string& text) override;

protected:
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    // "VOLBA": "ANO", "NE" or three blanks ("nevyplňovat"); the text stays
    // when the choice is left.
    void ChooseYesNo(std::string& text);
};

TfMZ_RZD& fMZ_RZD();

// The hub's button: the list shown, sorted by name when closed, and on
// "Vytvořit JMHZ?" the year's settlement items made and shown.
void RunSettlementSupplements();

}  // namespace zido

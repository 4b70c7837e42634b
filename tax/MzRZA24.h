// The settlement input list from 2024: one record per employee in the chosen
// year's "mzrz<YYYY>.dta", entered with calculators for the credits, checked
// by the law of the year, prefilled from the year's cumulative payroll
// record, listed as "MZ47". New records are appended under the lock
// "MZROZU" (two stations never add at once); the closing sorts the file by
// personal number and drops the deleted records, unless another station
// holds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/records/SettlementInput.h"
#include "tax/SettlementInputList.h"
#include "tax/SettlementRules.h"

namespace zido {

inline constexpr std::string_view kSettlementInputColumns[] = {
    "Os.č."_cpv,       "Jméno               "_cpv, "Na popl.  ",       "Na děti   "_cpv,    "Na manžela"_cpv,
    "Část.inv. "_cpv,  "Plná inv. "_cpv,           "ZTP/P     ",       "Dary      ",        "Úrok-úvěr "_cpv,
    "Penz.přip "_cpv,  "Doplň.penz.sp"_cpv,        "P.p.u inst.PP",    "Živ.poj."_cpv,       "Dlouhod.IP",
    "Poj.Dl.p.",       "Exekuc  ",                 "Hrubý příj."_cpv,  "SZP-fir.  ",         "Sraž.z.d. "_cpv,
    "Vypl.daň.b"_cpv,  "Nevyp.hr.p."_cpv,          "k tomu SZP",       " daň      "_cpv,    "Dopl.hr.p."_cpv,
    "k tomu SZP",      " daň      "_cpv,
};

inline constexpr CodeListDeclaration kSettlementInputList = AppendedTailList({
    .windowName = "fMzRZA24",
    .windowCaption = "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2025"_cpv,
    .file = "mzrz2024.dta",
    .fields = kSettlementInputFields,
    .listCaption = "Doplnění údajů pro roční vyúčtování daní a daň.bonusů za rok 2025"_cpv,
    .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav  F8=zruš F9=zruš vše  F3=hledej F1=help F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 28},
    .columnTitles = kSettlementInputColumns,
    .keyCase = CodeListKeyCase::Upper,
    .keyEdits = CodeListKeyEdits::Fixed,
    .duplicateKey = "Pro toto os.číslo již údaje existují."_cpv,
    .newRecordLock = kSettlementAddingLock,
});

class TfMzRZA24 : public TfCodeListOf<tSettlementInput, kSettlementInputList, TfSettlementInputList> {
public:
    void FormatRow() override;
    void NewRecord(int code) override;
    // F2: the pension and life products against their cap first.
    void KlapkaF2() override;

    const tSettlementInput& Input() const { return rec_; }

protected:
    void CheckField(int field, std::string& text) override;
    void Prefill(std::string_view personalNo) override;
    void WriteListing(const std::vector<std::string>& records) override;
    void BeforeEdit(std::span<const char> record) override;

private:
    // The help beside field 10 from the texts of the edit window (the text
    // of `field` as given).
    void RefreshProductsHelp(int field, const std::string& text);
    // The months of paying the housing-loan interest typed (the text of
    // `field` as given); none while both are 0.
    std::optional<tHousingMonths> TypedHousingMonths(int field, const std::string& text) const;
    // The interest typed against its months (given): the message and the
    // limit in its field when above it.
    void CheckTypedHousingInterest(int field, const std::string& text);
    // The months stand beside the interest: the keys that go on lead from
    // the interest to them and then to field 10, Up the way back; the
    // fields after the income rows pass them by.
    void MoveAroundTheMonths(int field);
};

TfMzRZA24& fMzRZA24();

}  // namespace zido

// The settlement input list from 2024: one record per employee in the chosen
// year's "mzrz<YYYY>.dta", entered with calculators for the credits, checked
// by the law of the year, prefilled from the year's cumulative payroll
// record, listed as "MZ47". New records are appended under the lock
// "MZROZU" (two stations never add at once); the closing sorts the file by
// personal number and drops the deleted records, unless another station
// holds it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/records/SettlementInput.h"
#include "tax/SettlementRules.h"

namespace zido {

// The name locked around a new record.
inline constexpr std::string_view kSettlementAddingLock = "MZROZU";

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

class TfMzRZA24 : public TfCodeListOf<tSettlementInput, kSettlementInputList> {
public:
    // Opens the list on the chosen year's input file (created when missing)
    // with the names of the year's employees and the law of the year; false
    // when the file could not be opened (told).
    bool OpenInput(const LegalYears& table);

    void SearchText(int row, std::string& text) override;
    void FormatRow() override;
    void Help(int) override {}
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    // F9: every record marked deleted, after the question.
    void KeyF9(int arg) override;
    // F2: the pension and life products against their cap first.
    void KlapkaF2() override;
    // A deleted record: an empty one with the mark in the taxpayer credit.
    void PrepareDelete() override;
    // Ctrl+O: the listing "MZ47".
    void K1Click();

    const tSettlementLaw& Law() const { return law_; }
    const tSettlementInput& Input() const { return rec_; }
    int Rows() const { return RowCount; }
    void MakeCurrent(int row) { CurrentRow = row; }
    int FieldInvalidOf(int field) const { return FieldInvalid[static_cast<std::size_t>(field)]; }
    using TfSoub::FieldEditText;

    // The name of an employee of the year's file (blanks and case of the
    // personal number left aside); empty when he is not there.
    std::string NameOf(std::string_view personalNo) const;

protected:
    void BeforeSetup(SoubSetup& setup) override;
    bool LeftOutBySort(std::span<const char> record) const override;

private:
    void LoadNames();
    void Prefill(std::string_view personalNo);
    // The help beside field 10 from the texts of the edit window (the text
    // of `field` as given).
    void RefreshProductsHelp(int field, const std::string& text);
    std::string EditAmountText(int field, long double amount);

    std::unordered_map<std::string, std::string> names_;
    tSettlementLaw law_;
};

TfMzRZA24& fMzRZA24();

}  // namespace zido

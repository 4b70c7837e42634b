// The settlement input lists of the years before 2024 (the record of 2023
// and that of 2014 to 2022): the student and pre-school calculators, the
// checks by the law of the year, the union dues checked against the
// employee's own income of the year when a record is stored, the row and
// the listing of both records.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/records/SettlementInputBefore2024.h"
#include "tax/SettlementInputList.h"

namespace zido {

class TfOlderSettlementInputList : public TfSettlementInputList {
public:
    // The record of 2023 has the credit for a stopped execution before the
    // other payers (its first payer's income is field 17, in that of 2014
    // field 16).
    explicit TfOlderSettlementInputList(const CodeListDeclaration& declaration)
        : TfSettlementInputList(declaration), firstIncome_(declaration.fields.size() == 45 ? 17 : 16) {}

    void FormatRow() override;
    void NewRecord(int code) override;
    // F2: the union dues against 1.5 % of the employee's income first.
    void KlapkaF2() override;

protected:
    void CheckField(int field, std::string& text) override;
    void Calculator(int field, std::string& text) override;
    void Prefill(std::string_view personalNo) override;
    void WriteListing(const std::vector<std::string>& records) override;
    // A record's bytes as a record of 2023.
    virtual tSettlementInput23 Lifted(std::span<const char> record) const = 0;
    bool HasExecution() const { return firstIncome_ == 17; }

private:
    int firstIncome_;
    // The other payers' fields of the edit window: income, premiums.
    long double OtherIncomeTyped() const;
};

inline constexpr std::string_view kOlderSettlementInputColumns[] = {
    "Os.č."_cpv,      "Jméno               "_cpv, "Na poplat.",       "Na děti   "_cpv,   "Na manžela"_cpv,
    "Část.inv. "_cpv, "Plná inv. "_cpv,           "ZTP/P     ",       "Student   ",        "Školka    "_cpv,
    "Dary      ",     "Úrok-úvěr "_cpv,           "Penz.přip "_cpv,       "Živ.poj.  "_cpv,    "Odbory  ",
    "Zkouška "_cpv,   "Hrubý příj"_cpv,           "Sraž.SZP  "_cpv,   "Sraž.z.d. "_cpv,    "Vypl.daň.b"_cpv,
    "Nevyp.hr.p."_cpv, "z toho SZP",              "daň       "_cpv,   "Dopl.hr.p."_cpv,    "z toho SZP",
    "daň       "_cpv,
};
inline constexpr std::string_view kSettlementInput23Columns[] = {
    "Os.č."_cpv,      "Jméno               "_cpv, "Na poplat.",       "Na děti   "_cpv,   "Na manžela"_cpv,
    "Část.inv. "_cpv, "Plná inv. "_cpv,           "ZTP/P     ",       "Student   ",        "Školka    "_cpv,
    "Dary      ",     "Úrok-úvěr "_cpv,           "Penz.přip "_cpv,       "Živ.poj.  "_cpv,    "Odbory  ",
    "Zkouška "_cpv,   "Exekuce "_cpv,             "Hrubý příj"_cpv,   "Sraž.SZP  "_cpv,    "Sraž.z.d. "_cpv,
    "Vypl.daň.b"_cpv, "Nevyp.hr.p."_cpv,          "z toho SZP",       "daň       "_cpv,    "Dopl.hr.p."_cpv,
    "z toho SZP",     "daň       "_cpv,
};

}  // namespace zido

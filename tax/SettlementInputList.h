// What the settlement input lists of every generation share: one record per
// employee of the chosen year in "mzrz<YYYY>.dta" (the personal number
// first, the taxpayer credit after it, 99999 there marking a deleted
// record), the names of the year's employees, the look-up of a personal
// number, the calculators of the child benefit, the spouse and the
// disability credits (fields 3 to 7 in every generation), the deletion of
// one or all records and the listing "MZ47". A generation says its law,
// its checks, its prefill and its listing.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "registers/CodeList.h"
#include "services/common/legalyears.h"
#include "services/cp.h"
#include "tax/SettlementRules.h"

namespace zido {

// The name locked around a new record.
inline constexpr std::string_view kSettlementAddingLock = "MZROZU";

class TfSettlementInputList : public TfCodeList {
public:
    explicit TfSettlementInputList(const CodeListDeclaration& declaration) : TfCodeList(declaration) {}

    // Opens the list on the chosen year's input file (created when missing)
    // with the names of the year's employees and the law of the year; false
    // when the file could not be opened (told).
    bool OpenInput(const LegalYears& table);

    void SearchText(int row, std::string& text) override;
    void Help(int) override {}
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void EditRecord() override;
    // F9: every record marked deleted, after the question.
    void KeyF9(int arg) override;
    // A deleted record: an empty one with the mark in the taxpayer credit.
    void PrepareDelete() override;
    // Ctrl+O: the listing "MZ47".
    void K1Click();

    const tSettlementLaw& Law() const { return law_; }
    int Rows() const { return RowCount; }
    void MakeCurrent(int row) { CurrentRow = row; }
    int FieldInvalidOf(int field) const { return FieldInvalid[static_cast<std::size_t>(field)]; }
    // Where the edit window places a field, and whether it shows it.
    int FieldColumn(int field) const { return Fields[static_cast<std::size_t>(field)].LabelColumn; }
    bool FieldHidden(int field) const { return FieldState[static_cast<std::size_t>(field)] == -1; }
    using TfSoub::FieldEditText;

    // The name of an employee of the year's file (blanks and case of the
    // personal number left aside); empty when he is not there.
    std::string NameOf(std::string_view personalNo) const;

protected:
    void BeforeSetup(SoubSetup& setup) override;
    bool LeftOutBySort(std::span<const char> record) const override;

    // The generation's part: the check of a field left (fields 2 and on),
    // the calculator behind Enter in a field other than 1 and 3 to 7, the
    // prefill of a new record, the listing of the records (each the bytes
    // of one record, deleted ones included).
    virtual void CheckField(int field, std::string& text) = 0;
    virtual void Calculator(int, std::string&) {}
    virtual void Prefill(std::string_view personalNo) = 0;
    virtual void WriteListing(const std::vector<std::string>& records) = 0;
    // Before the edit window opens on a record (nullptr: a new one).
    virtual void BeforeEdit(std::span<const char>) {}

    // The personal number of a record's bytes.
    static std::string PersonalNoOf(std::span<const char> record);
    static bool DeletedRecord(std::span<const char> record);
    // An amount as the edit window shows it in `field`.
    std::string EditAmountText(int field, long double amount);
    void LoadNames();

    tSettlementLaw law_;

private:
    // Refuses a negative amount left in `field` as every refused value is
    // (RefuseFieldText): told, the text the box held put back, the field
    // kept until it is left with an amount taken.
    bool RefusedNegative(int field, std::string& text);

    std::unordered_map<std::string, std::string> names_;
};

}  // namespace zido

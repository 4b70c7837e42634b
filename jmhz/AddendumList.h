// The list windows over the employees' addenda of 1,897 bytes
// (tEmployeeAddendum): one record an employee, his personal number, his
// name and sixty values, each under the element of the unified report that
// heads its caption. The employees' addenda of the registrations
// ("PrDod.DTA") are such a list; another list over the same layout differs
// only in its declaration (file, captions) and in which fields offer which
// look-up on Enter, both given to the one class.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/records/EmploymentNotice.h"

namespace zido {

// What Enter in a field offers.
enum class AddendumLookUp : std::uint8_t {
    kEmployee,          // the employee pick list: the personal number, with the name and more
    kMunicipalityCode,  // the municipalities: the ZUJ code
    kMunicipalityName,  // the municipalities: the name, the ZUJ code into the next field
    kPostalTown,        // the postal codes: the town, the code into the next field
    kCountry,           // the countries: the two-letter code
    kYesNo,             // a question: "A" for yes, "N" for no
    kCodeTable,         // a code table of the program folder: the code
    kChoice,            // a choice list: the code of the item chosen
};

struct AddendumFieldLookUp {
    int field = 0;  // from 1
    AddendumLookUp lookUp = AddendumLookUp::kYesNo;
    std::string_view text = {};                    // the question, the table's program name or the choice's caption
    std::span<const std::string_view> items = {};  // a choice: the items shown
    std::span<const std::string_view> codes = {};  // a choice: the code of each item
};

// How the list is sorted.
enum class AddendumOrder : std::uint8_t { kByName, kByPersonalNo };

class TfAddendumList : public TfCodeList {
    static_assert(StoredSizeOfFields(kEmployeeAddendumFields) == sizeof(tEmployeeAddendum));

public:
    TfAddendumList(const CodeListDeclaration& declaration, std::span<const AddendumFieldLookUp> lookUps);

    // Opens the list over its file (made empty when missing).
    void OpenAddenda();
    // The records the list leaves out dropped (by default those without a
    // name), the others in the order asked; the sorted file replaces the
    // file only once it is whole. Nothing without records.
    void SortAddenda(AddendumOrder order);

    int Rows() const { return RowCount; }
    const tEmployeeAddendum& Addendum() const { return rec_; }
    using TfSoub::FieldEditText;

    void SearchText(int row, std::string& text) override;
    void RecordKey(int row, std::string& key) override;
    void Help(int) override {}
    void NewRecord(int code) override;
    // F8 asks "Zrušit záznam?" first, as every list does; the record then
    // becomes the blank record in its place, which the next sort drops.
    void DeleteRecord(int arg) override;
    void PrepareDelete() override;
    // F6: " Třídit podle: " the name or the personal number.
    void KeyF6(int arg) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;

protected:
    SortLess SortOrder() const override;
    bool LeftOutBySort(std::span<const char> record) const override;

    // A field of the open edit window set to a text (a hidden one too).
    void SetEditField(int field, const std::string& text);

private:
    void LookUp(const AddendumFieldLookUp& l, int field, std::string& text);

    tEmployeeAddendum rec_{}, shown_{};
    std::span<const AddendumFieldLookUp> look_ups_;
    AddendumOrder order_ = AddendumOrder::kByName;
};

}  // namespace zido

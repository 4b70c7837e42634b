// The further data of an employee ("Další údaje o pracovníkovi",
// TfPR_dalsi): 27 fields of the employee record that the edit window keeps
// hidden (citizenship, passport, contact address in the Czech Republic,
// foreign insurer, assigned birth numbers, the identifiers of the unified
// monthly report, the statutory weekly working time), shown at once in an
// entry dialog. The dialog works on its own copy of the texts; the edit
// window takes them back when the dialog is confirmed, and the record is
// written only when the edit window is saved.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "ui/okno/Okno.h"

namespace zido {

inline constexpr int kFurtherDataFields = 27;

// A field of the dialog: its label, width and the employee field (1-based,
// of the record's field table) it stands for.
struct FurtherDataField {
    std::string_view label;
    int width;
    int employeeField;
};
extern const std::array<FurtherDataField, kFurtherDataFields> kFurtherData;

class TfPR_dalsi : public TfOkno {
public:
    TfPR_dalsi();

    // Declares the fields with the given texts (cut to their widths) and
    // sets the dialog up. The header callback gets the identifier of the
    // employee (dialog field 25) whenever the dialog shows its derived
    // texts.
    void Prepare(const std::array<std::string, kFurtherDataFields>& texts,
                 std::function<void(const std::string& oic)> header);

    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    // F1 does nothing here.
    void Help(int field) override;

private:
    std::function<void(const std::string&)> header_;
};

TfPR_dalsi& fPR_dalsi();

// The weekly working time as typed, upper-cased with "," as "."; the
// choice is offered when it is none of the statutory values. The text as
// it stands after the rule (15 characters when a value was chosen).
std::string WeeklyHoursRule(std::string text, bool onEnter);

}  // namespace zido

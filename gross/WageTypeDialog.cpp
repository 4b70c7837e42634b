// The entry dialog of the wage types: one long-lived dialog per wage type,
// laid out from the type's field table. Its record is the type's values in
// field order, packed by the fields' masks.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "gross/SheetKeyChecks.h"
#include "registers/Cis60.h"
#include "gross/WageTypes.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/okno/Okno.h"

namespace zido {

int TypeFieldRow(const tWageTypeUnit& unit, int field) {
    const tTypeField& f = unit.fields[static_cast<std::size_t>(field - 1)];
    return f.row > 0 ? f.row : field;
}

int TypeDialogRows(const tWageTypeUnit& unit) {
    int rows = 0;
    for (int i = 1; i <= static_cast<int>(unit.fields.size()); ++i)
        rows = std::max({rows, TypeFieldRow(unit, i), unit.fields[static_cast<std::size_t>(i - 1)].noteRow});
    return rows;
}

namespace {

constexpr forms::Colour kDialogColour = 0xF0F0F0;
constexpr int kDialogTop = 6;

bool IsKeyField(const tTypeField& f) { return f.mask == "@@@W"; }
// The blanks a field starts with: as wide as its mask shows it.
std::string BlanksFor(std::string_view mask) {
    return std::string(mask.size() == 1 ? 1 : mask.size() - 1, ' ');
}

class TfWageTypeDialog : public TfOkno {
public:
    explicit TfWageTypeDialog(int type) : TfOkno("fTM" + std::to_string(type)) {}

    bool Run(const tWageTypeUnit& unit, tTypeValues& values, bool existing) {
        unit_ = &unit;
        existing_ = existing;
        held_ = 0;
        refused_ = false;
        opened_ = values;
        const int n = static_cast<int>(unit.fields.size());
        AllocateFields(n);
        for (int i = 1; i <= n; ++i) {
            const tTypeField& f = unit.fields[static_cast<std::size_t>(i - 1)];
            // A note as wide as a note may be, filled by ShowDerived.
            const std::string note(f.noteColumn ? kEntryNoteCapacity : 0, ' ');
            DefineEntryField(Fields[static_cast<std::size_t>(i)], f.caption, f.column, TypeFieldRow(unit, i), f.mask,
                             BlanksFor(f.mask), f.noteColumn, f.noteRow, note);
            FieldState[static_cast<std::size_t>(i)] = 1;
        }
        if (unit.openStates) unit.openStates(FieldState);
        Pack(values);
        SetRecordBuffer(record_);
        UnpackRecord();
        Setup(unit.heading ? unit.heading() : std::string(unit.title), " F2=údaje platí  >Enter  ESC=údaje neplatí "_cp, 20,
              kDialogTop, 78,
              kDialogTop + TypeDialogRows(unit) + 2, kDialogColour, 0x000000);
        for (int i = 1; i <= n; ++i)
            if (FieldState[static_cast<std::size_t>(i)] < 0) ShowField(i, false);
        ShowModal();
        Finish();
        if (Cancelled() || GetKeyCode() == 27) return false;
        Unpack(values);
        return true;
    }

    void FieldExit(int field, std::string& text) override {
        TfOkno::FieldExit(field, text);
        if (field == 1 && unit_->hoursFromDays)
            SetEditText(2, FormatNum("###.##-", Real48(StrToFloatLoose(text) * HoursPerDay())));
        if (IsKeyField(FieldOf(field))) {
            const bool emptyKey = text.find_first_not_of(" 0") == std::string::npos;
            const std::string typed = text;
            int invalid = 0;
            if (!emptyKey) invalid = CheckSheetKey(text) ? 1 : (CheckBookableKey(text) ? 1 : 0);
            FieldInvalid[static_cast<std::size_t>(field)] = invalid;
            // The name beside it follows the key picked or emptied.
            if (text != typed) ShowDerived(field, text);
        }
        if (!ListedCode(field, text)) {
            // Held in its field until left with a code of the list.
            FieldInvalid[static_cast<std::size_t>(field)] = 1;
            held_ = field;
            refused_ = true;
        } else if (unit_->fieldExit) {
            RunHook(field, text);
        }
        chosen_ = false;
        listShown_ = false;
    }
    void FieldAccepted(int field, std::string& text) override {
        TfOkno::FieldAccepted(field, text);
        if (IsKeyField(FieldOf(field))) FieldInvalid[static_cast<std::size_t>(field)] = PickSheetKey(text) ? 1 : 0;
        for (const tWageTypeUnit::tChoice& c : unit_->choices) {
            if (c.field != field) continue;
            OfferChoice(c, text);
            listShown_ = true;
        }
        FieldExit(field, text);
    }
    void ShowDerived(int field, std::string& text) override {
        TfOkno::ShowDerived(field, text);
        forms::Label* label = NoteLabel(field);
        if (!label) return;
        if (unit_->note) {
            label->SetCaption(unit_->note(field, text));
        } else if (IsKeyField(FieldOf(field))) {
            std::string name = SheetKeyName(text);
            name.resize(24, ' ');
            label->SetCaption(name);
        }
    }
    // F2 after a refused value keeps the dialog open on the field the
    // cursor went to.
    void FieldF2(int field) override {
        if (refused_) {
            refused_ = false;
            FocusField(CurrentField);
            return;
        }
        TfOkno::FieldF2(field);
    }
    // F1 in the fields of a wage type shows nothing.
    void Help(int) override {}

private:
    const tTypeField& FieldOf(int field) const { return unit_->fields[static_cast<std::size_t>(field - 1)]; }
    // The list of the choice with the item of the current value marked; the
    // number picked becomes the text.
    void OfferChoice(const tWageTypeUnit::tChoice& c, std::string& text) {
        const int current = StrToIntLoose(text);
        std::vector<std::string> items;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            items.push_back((static_cast<int>(i) + 1 == current ? "*" : " ") + std::string(c.names[i]));
        const int picked = ChooseFromList(20, 5, NoHelp, items, c.title);
        if (picked >= 1 && picked <= static_cast<int>(items.size())) text = std::to_string(picked);
        chosen_ = true;
    }
    // Whether the field's code may stand: a field of a list that takes only
    // its codes refuses another one (but for the code it opened with),
    // after offering the list once more unless it was just shown.
    bool ListedCode(int field, std::string& text) {
        for (const tWageTypeUnit::tChoice& c : unit_->choices) {
            if (c.field != field || !c.onlyListed) continue;
            const auto listed = [&] {
                const int code = StrToIntLoose(text);
                return (code >= 1 && code <= static_cast<int>(c.names.size())) ||
                       code == opened_[static_cast<std::size_t>(field)];
            };
            if (listed()) break;
            if (listShown_) return false;
            OfferChoice(c, text);
            // The note of the code picked.
            ShowDerived(field, text);
            return listed();
        }
        if (held_ == field && !unit_->fieldExit) {
            FieldInvalid[static_cast<std::size_t>(field)] = 0;
            held_ = 0;
            refused_ = false;
        }
        return true;
    }
    // The unit's own reaction over the texts of the dialog; the texts it
    // changes go into the edits and their notes are shown anew.
    void RunHook(int field, std::string& text) {
        std::vector<std::string> texts(static_cast<std::size_t>(FieldCount) + 1);
        for (int i = 1; i <= FieldCount; ++i) texts[static_cast<std::size_t>(i)] = i == field ? text : EditText(i);
        std::vector<int> states = FieldState;
        tTypeDialogState dialog{existing_, chosen_, opened_, texts, states};
        unit_->fieldExit(field, dialog);
        // A refused value keeps the cursor in its field (held as invalid
        // until the field is left with a value that stands).
        if (held_ == field) {
            FieldInvalid[static_cast<std::size_t>(field)] = 0;
            held_ = 0;
        }
        refused_ = dialog.goTo > 0;
        if (dialog.goTo == field) {
            FieldInvalid[static_cast<std::size_t>(field)] = 1;
            held_ = field;
        } else if (dialog.goTo > 0) {
            CurrentField = dialog.goTo;
        }
        for (int i = 1; i <= FieldCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (i == field) {
                text = texts[k];
            } else if (texts[k] != EditText(i)) {
                SetEditText(i, texts[k]);
            }
            // A note may follow the other fields (an agreement's total).
            if (i != field) ShowDerived(i, texts[k]);
            if (states[k] != FieldState[k]) {
                FieldState[k] = states[k];
                ShowField(i, states[k] >= 0);
            }
        }
    }
    void ShowField(int i, bool shown) {
        if (forms::Edit* e = FieldEdit(i)) e->SetVisible(shown);
        if (forms::Label* l = FieldLabel(i)) l->SetVisible(shown);
    }
    static long double HoursPerDay() {
        const long double h = GrossMonth().currentEmployee.dailyHours;
        return h == 0 ? 8 : h;
    }
    // The values into the record by the fields' masks, and back.
    void Pack(const tTypeValues& values) {
        record_.clear();
        for (int i = 1; i <= FieldCount; ++i) {
            const tEntryField& f = Fields[static_cast<std::size_t>(i)];
            const long double v = values[static_cast<std::size_t>(i)];
            const std::size_t at = record_.size();
            record_.resize(at + static_cast<std::size_t>(EntryFieldSize(f)));
            const std::string_view mask = unit_->fields[static_cast<std::size_t>(i - 1)].mask;
            if (mask.back() == 'R') {
                const Real48 r(v);
                std::memcpy(&record_[at], &r, sizeof r);
            } else if (mask.back() == 'W') {
                const auto w = static_cast<std::uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
                std::memcpy(&record_[at], &w, sizeof w);
            } else {
                record_[at] = 1;
                record_[at + 1] = v == 0 ? ' ' : static_cast<char>(v);
            }
        }
    }
    void Unpack(tTypeValues& values) const {
        std::size_t at = 0;
        for (int i = 1; i <= FieldCount; ++i) {
            const std::string_view mask = unit_->fields[static_cast<std::size_t>(i - 1)].mask;
            long double& v = values[static_cast<std::size_t>(i)];
            if (mask.back() == 'R') {
                Real48 r;
                std::memcpy(&r, &record_[at], sizeof r);
                v = r;
            } else if (mask.back() == 'W') {
                std::uint16_t w = 0;
                std::memcpy(&w, &record_[at], sizeof w);
                v = w;
            } else {
                v = record_[at] > 0 ? static_cast<unsigned char>(record_[at + 1]) : ' ';
            }
            at += static_cast<std::size_t>(EntryFieldSize(Fields[static_cast<std::size_t>(i)]));
        }
    }

    const tWageTypeUnit* unit_ = nullptr;
    bool existing_ = false;
    bool chosen_ = false;
    bool listShown_ = false;
    int held_ = 0;
    bool refused_ = false;
    tTypeValues opened_{};
    std::vector<char> record_;
};

}  // namespace

bool RunWageTypeDialog(const tWageTypeUnit& unit, tTypeValues& values, bool existing) {
    // The dialogs live as long as the program: they are never destroyed, so
    // that no dialog outlives the window services it was built on.
    static auto* dialogs = new std::map<int, std::unique_ptr<TfWageTypeDialog>>;
    auto& dialog = (*dialogs)[unit.type];
    if (!dialog) dialog = std::make_unique<TfWageTypeDialog>(unit.type);
    return dialog->Run(unit, values, existing);
}

}  // namespace zido

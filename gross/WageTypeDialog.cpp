// The entry dialog of the wage types: one long-lived dialog per wage type,
// laid out from the type's field table. Its record is the type's values in
// field order, packed by the fields' masks.
#include <cstring>
#include <map>
#include <memory>

#include "gross/SheetKeyChecks.h"
#include "gross/WageTypes.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "ui/okno/Okno.h"

namespace zido {

namespace {

constexpr forms::Colour kDialogColour = 0xF0F0F0;

bool IsKeyField(const tTypeField& f) { return f.mask == "@@@W"; }
// The blanks a field starts with: as wide as its mask shows it.
std::string Blanks(std::string_view mask) {
    return std::string(mask.size() == 1 ? 1 : mask.size() - 1, ' ');
}

class TfWageTypeDialog : public TfOkno {
public:
    explicit TfWageTypeDialog(int type) : TfOkno("fTM" + std::to_string(type)) {}

    bool Run(const tWageTypeUnit& unit, tTypeValues& values, bool existing) {
        unit_ = &unit;
        existing_ = existing;
        const int n = static_cast<int>(unit.fields.size());
        AllocateFields(n);
        for (int i = 1; i <= n; ++i) {
            const tTypeField& f = unit.fields[static_cast<std::size_t>(i - 1)];
            DefineEntryField(Fields[static_cast<std::size_t>(i)], f.caption, 2, i, f.mask, Blanks(f.mask), f.noteColumn,
                             f.noteRow, "");
            FieldState[static_cast<std::size_t>(i)] = 1;
        }
        if (unit.openStates) unit.openStates(FieldState);
        Pack(values);
        SetRecordBuffer(record_);
        UnpackRecord();
        Setup(unit.heading ? unit.heading() : std::string(unit.title), " F2=údaje platí  >Enter  ESC=údaje neplatí "_cp, 20, 6, 78, 8 + n,
              kDialogColour, 0x000000);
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
        const tTypeField& f = unit_->fields[static_cast<std::size_t>(field - 1)];
        if (field == 1 && unit_->hoursFromDays)
            SetEditText(2, FormatNum("###.##-", Real48(StrToFloatLoose(text) * HoursPerDay())));
        if (IsKeyField(f)) {
            const bool emptyKey = text.find_first_not_of(" 0") == std::string::npos;
            int invalid = 0;
            if (!emptyKey) invalid = CheckSheetKey(text) ? 1 : (CheckBookableKey(text) ? 1 : 0);
            FieldInvalid[static_cast<std::size_t>(field)] = invalid;
        }
        if (unit_->fieldExit || unit_->check) {
            std::vector<std::string> texts = Texts(field, text);
            std::vector<int> states = FieldState;
            if (unit_->check) {
                if (const int to = unit_->check(field, existing_, texts)) CurrentField = to;
            }
            if (unit_->fieldExit) unit_->fieldExit(field, existing_, texts, states);
            for (int i = 1; i <= FieldCount; ++i) {
                const auto k = static_cast<std::size_t>(i);
                if (i == field) {
                    text = texts[k];
                } else if (texts[k] != EditText(i)) {
                    SetEditText(i, texts[k]);
                }
                if (states[k] != FieldState[k]) {
                    FieldState[k] = states[k];
                    ShowField(i, states[k] >= 0);
                }
            }
            ShowNotes(field, text);
        }
    }
    // The notes beside the fields follow every field left.
    void ShowDerived(int field, std::string& text) override { ShowNotes(field, text); }
    void FieldAccepted(int field, std::string& text) override {
        TfOkno::FieldAccepted(field, text);
        const tTypeField& f = unit_->fields[static_cast<std::size_t>(field - 1)];
        if (IsKeyField(f)) FieldInvalid[static_cast<std::size_t>(field)] = PickSheetKey(text) ? 1 : 0;
        if (unit_->accepted) {
            std::vector<std::string> texts = Texts(field, text);
            unit_->accepted(field, texts);
            text = texts[static_cast<std::size_t>(field)];
            for (int i = 1; i <= FieldCount; ++i)
                if (i != field && texts[static_cast<std::size_t>(i)] != EditText(i))
                    SetEditText(i, texts[static_cast<std::size_t>(i)]);
        }
        FieldExit(field, text);
    }
    // F1 in the fields of a wage type shows nothing.
    void Help(int) override {}

private:
    std::vector<std::string> Texts(int field, const std::string& text) const {
        std::vector<std::string> texts(static_cast<std::size_t>(FieldCount) + 1);
        for (int i = 1; i <= FieldCount; ++i) texts[static_cast<std::size_t>(i)] = i == field ? text : EditText(i);
        return texts;
    }
    void ShowField(int i, bool shown) {
        if (forms::Edit* e = FieldEdit(i)) e->SetVisible(shown);
        if (forms::Label* l = FieldLabel(i)) l->SetVisible(shown);
    }
    // A key field's note is the key's name (24 blanks for an unknown key).
    static std::string KeyName(const std::string& text) {
        const int key = StrToIntLoose(text);
        const auto& names = GrossMonth().keyNames;
        if (key > 0 && key < static_cast<int>(names.size()) && !names[static_cast<std::size_t>(key)].empty())
            return names[static_cast<std::size_t>(key)];
        return std::string(24, ' ');
    }
    void ShowNotes(int field, const std::string& text) {
        const std::vector<std::string> texts = Texts(field, text);
        for (int i = 1; i <= FieldCount; ++i) {
            forms::Label* label = NoteLabel(i);
            if (!label) continue;
            const tTypeField& f = unit_->fields[static_cast<std::size_t>(i - 1)];
            if (unit_->note) {
                label->SetCaption(unit_->note(i, texts));
            } else if (IsKeyField(f)) {
                label->SetCaption(KeyName(texts[static_cast<std::size_t>(i)]));
            }
        }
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
    std::vector<char> record_;
};

}  // namespace

bool RunWageTypeDialog(const tWageTypeUnit& unit, tTypeValues& values, bool existing) {
    // The dialogs live as long as the program.
    static std::map<int, std::unique_ptr<TfWageTypeDialog>> dialogs;
    auto& dialog = dialogs[unit.type];
    if (!dialog) dialog = std::make_unique<TfWageTypeDialog>(unit.type);
    return dialog->Run(unit, values, existing);
}

}  // namespace zido

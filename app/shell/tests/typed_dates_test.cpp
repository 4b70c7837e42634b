// Every date field of every record's edit window held to the one typed-date
// check, as the list window opens the record (a window of its own with the
// record's fields): a date with letters, a day that does not exist and a 29 February of a year that is no leap year are refused with
// "Chybné datum" when the field is left, the box gets back the date it held
// and keeps the cursor, and F2 then stores that date; the same date among
// the saved values put on a stored record by Shift+F12 is refused and named,
// and the record stays as it was; a day, blanks and zeros are taken by the
// field's type. A number refused is put back the same way and is never
// what F2 stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/keyfiles.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/EntryForm.h"
#include "ui/soub/Soub.h"
#include "record_tables.h"

namespace zido {
namespace {

using namespace forms;

// The date a field is opened with, and a day typed into it, as the field
// shows them once taken.
struct DateForms {
    std::string stored, typedDay, shownDay;
    std::vector<std::string> refused;
};

bool IsShortDate(const tSoubField& f) { return TypedDateDigitsOf(f) == 6; }

DateForms FormsOf(const tSoubField& f) {
    const bool shortDate = IsShortDate(f);
    DateForms d;
    d.refused = shortDate ? std::vector<std::string>{"0101xx", "310225", "290221"}
                          : std::vector<std::string>{"0101xx99", "31022025", "29022100"};
    d.typedDay = shortDate ? "150324" : "15032024";
    switch (f.Type) {
        case FieldType::DateYymmdd:
        case FieldType::DateDdmmyy:
            d.stored = "01.03.12";
            d.shownDay = "15.03.24";
            break;
        case FieldType::DateYyyymmdd:
        case FieldType::DateDdmmyyyy:
            d.stored = "01.03.2012";
            d.shownDay = "15.03.2024";
            break;
        default:
            // A text field keeps a day's digits, or the day as 'YYYY-MM-DD'
            // where that is the form its filing takes.
            d.stored = f.IsoDate ? "2012-03-01" : shortDate ? "010312" : "01032012";
            d.shownDay = f.IsoDate ? "2024-03-15" : d.typedDay;
            break;
    }
    return d;
}

// A record's window as the list window opens it, its boxes read.
class DateWindow : public TfSoub {
public:
    DateWindow() : TfSoub("fDates") {}
    using TfSoub::FieldEditText;
};

class TypedDates : public testing::DataFolderTest {
protected:
    // The window over the record's fields, the field opened with `stored`.
    void Open(DateWindow& w, const RecordTable& t, int field, const std::string& stored) {
        w.DeclareFields(t.fields);
        w.SetFieldInitial(field, stored);
        w.Setup({.editCaption = " Záznam "_cp, .editKeyLine = " F2=zápis  Esc=nic "_cp, .edit = t.edit});
    }
    // Into the field by a click, its text selected (as the cursor coming
    // into it selects it; a click on the field that has the cursor does not).
    void Enter(DateWindow& w, int field) {
        const std::string edit = "Edit" + std::to_string(field);
        rig.script.Click(edit).Wait(20).Then([&w, edit] { w.EditForm()->Find<Edit>(edit)->SelectAll(); });
    }
    std::string Shown(DateWindow& w, int field) { return CutBlanks(w.FieldEditText(field)); }
    // The value F2 left in the field: the record as packed from the fields.
    std::string Stored(DateWindow& w, int field) {
        w.PackFields();
        return CutBlanks(w.RecordFieldTexts()[static_cast<std::size_t>(field - 1)]);
    }

    forms::Rig rig;
};

TEST_F(TypedDates, EveryDateFieldRefusesWhatIsNoDayAndKeepsItsDate) {
    // A screen that shows the widest edit window whole (the settlement
    // supplements' 150 columns and 41 rows), every box to be clicked.
    rig.script.Resize({160, 50});
    int dateFields = 0;
    for (const RecordTable& t : kRecordTables) {
        for (std::size_t i = 0; i < t.fields.size(); ++i) {
            const tSoubField f = MakeSoubField(t.fields[i]);
            if (TypedDateDigitsOf(f) == 0 || t.fields[i].access != FieldAccess::Editable) continue;
            // A date kind too narrow for its date with dots shows no date
            // whole: it is its window's fault, not the check's.
            if (!IsTextType(f.Type) && f.Width < 2 + TypedDateDigitsOf(f)) continue;
            ++dateFields;
            const int field = static_cast<int>(i) + 1;
            const DateForms d = FormsOf(f);
            SCOPED_TRACE(std::string(t.name) + ", field " + std::to_string(field) + " \"" +
                         std::string(t.fields[i].caption) + "\"");

            // Refused: the message, the date back in the box, the cursor
            // there; F2 stores the date the field had.
            DateWindow refusing;
            Open(refusing, t, field, d.stored);
            Enter(refusing, field);
            for (const std::string& typed : d.refused) {
                rig.script.Then([this] { messages_.clear(); }).Type(typed).Key(kVkTab).Then([&, typed] {
                    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp}) << typed;
                    EXPECT_EQ(Shown(refusing, field), d.stored) << typed;
                    EXPECT_EQ(refusing.GetCurrentField(), field) << typed;
                });
                rig.script.Wait(20);
            }
            rig.script.Key(FunctionKey(2));
            refusing.EditWindow();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            EXPECT_FALSE(refusing.Cancelled());
            EXPECT_EQ(Stored(refusing, field), d.stored);
            refusing.Finish();

            // The values of a stored record saved (Ctrl+F12 in the list),
            // the date made one that is no day, and put on the record by
            // Shift+F12: refused and named, the record stays as it was.
            std::filesystem::remove_all(dir_ / "data" / "dates.dta");
            DateWindow listed;
            listed.DeclareFields(t.fields);
            listed.SetFieldInitial(field, d.stored);
            listed.Setup({.file = "dates.dta", .listCaption = "Záznamy"_cp, .editCaption = " Záznam "_cp,
                          .list = {3, 3, 78, 23}, .edit = t.edit});
            listed.PackFields();
            listed.AppendRecord(0);
            const std::string record = Read("data/dates.dta");
            const std::string key = std::string(field < 10 ? 2 : field < 100 ? 1 : 0, ' ') + std::to_string(field);
            rig.script.Then([this] { messages_.clear(); })
                .Key(kCtrlCode + FunctionKey(12))
                .Then([&] { ParSet("par\\fDates.F12", key, d.refused[1]); })
                .Key(kShiftCode + FunctionKey(12))
                .Key('A')
                .Then([&] {
                    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Chybné datum"_cp, InvalidFieldMessage(f.Label, MessageFit::kWhole)}));
                })
                .Key(kVkEscape);
            listed.ShowModal();
            EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
            listed.Finish();
            EXPECT_EQ(Read("data/dates.dta"), record);

            // Taken by the field's type: a day (shown in the field's form),
            // blanks and zeros (no date).
            // A field that keeps 'YYYY-MM-DD' takes a day in that form too,
            // and refuses what in that form is no day.
            if (f.IsoDate) {
                std::string day = "2024-03-15", none = "2025-02-31";
                EXPECT_TRUE(FormatFieldText(f, day));
                EXPECT_EQ(CutBlanks(day), "2024-03-15");
                EXPECT_FALSE(FormatFieldText(f, none));
            }
            // The day with dots and one-digit parts is the same day.
            const std::string dotted = IsShortDate(f) ? "15.3.24" : "15.3.2024";
            for (const std::string& typed :
                 {d.typedDay, dotted, std::string(" "), std::string(d.typedDay.size(), '0')}) {
                std::string text = typed;
                EXPECT_TRUE(FormatFieldText(f, text)) << "'" << typed << "'";
                if (typed == d.typedDay || typed == dotted) EXPECT_EQ(CutBlanks(text), d.shownDay) << typed;
                else EXPECT_EQ(text.find_first_not_of("0. "), std::string::npos) << "'" << typed << "' " << text;
            }
        }
    }
    // The card's dates, the notice's, the record sheet's, the bank windows'
    // and the date kinds of the other records are all here.
    EXPECT_GE(dateFields, 15);
}

// A number with a letter is refused as a date is: the box gets back the
// number it held, and F2 pressed again stores that number, never the text
// refused.
TEST_F(TypedDates, ARefusedNumberIsNeverWhatF2Stores) {
    const RecordTable& cards = kRecordTables[0];
    int field = 0;
    for (std::size_t i = 0; i < cards.fields.size() && field == 0; ++i)
        if (IsNumberType(cards.fields[i].Type()) && cards.fields[i].Width() >= 3 &&
            cards.fields[i].access == FieldAccess::Editable)
            field = static_cast<int>(i) + 1;
    ASSERT_GT(field, 0);
    DateWindow w;
    tSoubField f = MakeSoubField(cards.fields[static_cast<std::size_t>(field - 1)]);
    std::string stored = "12";
    ASSERT_TRUE(FormatFieldText(f, stored));
    Open(w, cards, field, stored);
    Enter(w, field);
    rig.script.Type("16O").Key(FunctionKey(2)).Then([&] {
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{InvalidFieldMessage(f.Label, MessageFit::kWhole)});
        EXPECT_EQ(Shown(w, field), CutBlanks(stored));
        EXPECT_EQ(w.GetCurrentField(), field);
    });
    rig.script.Key(FunctionKey(2));
    w.EditWindow();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(w.Cancelled());
    EXPECT_EQ(Stored(w, field), CutBlanks(stored));
    w.Finish();
}

}  // namespace
}  // namespace zido

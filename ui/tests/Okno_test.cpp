// The base entry dialog through the script front end, with a dialog of the
// tests over a record of every field type: set-up, moves between fields,
// invalid fields, cancelling, the mouse, the re-selection timer on the
// virtual clock, the operations of the function keys and the packed record.
#include "ui/okno/Okno.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "ui/base/Handovers.h"
#include "ui/base/Manual.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kAltCode;
using forms::kCtrlCode;
using forms::kShiftCode;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkTab;
using forms::kVkUp;
using forms::ScriptFrontEnd;

#pragma pack(push, 1)
// The members follow the order of the fields defined in TfProbe::Open, and each must have the size
// its mask packs to. The record is packed because the entry fields lie without gaps: with normal
// alignment the number after the one-byte count would move from offset 34 to 36, and all later
// fields would be read from wrong places.
struct tProbe {
    PStr<4> code;      // "P"
    PStr<10> name;     // "X"
    PStr<4> right;     // "Y"
    PStr<4> digits;    // "L"
    PStr<6> plain;     // " "
    std::uint8_t count;  // "###B"
    std::int32_t whole;  // "######-I"
    std::int32_t big;    // "@@@@@@L"
    Real48 amount;       // "#####.##-R"
    // The two dates hold the same kind of day in different orders: 15 March 2026 is "260315" here
    // and "150326" in the next member.
    PStr<6> from;      // "D"
    PStr<6> to;        // "d"
    std::uint16_t word;  // "@@@@@W"
};
#pragma pack(pop)
// 5 + 11 + 5 + 5 + 7 for the texts with their length bytes, 1 + 4 + 4 + 6 for the numbers, 7 + 7
// for the dates and 2 for the word make 64.
ZIDO_RECORD_SIZE(tProbe, 64);

// The whole record as bytes, so that a comparison also sees the length bytes and the filling of
// the texts. No padding can disturb it, as the record is packed.
std::string Bytes(const tProbe& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

// The entry dialog of the tests. Its hooks note what was called; a field
// can refuse one value, and a hook can choose the next field.
class TfProbe : public TfOkno {
public:
    TfProbe() : TfOkno("fProbe") {}

    // Tests fill it before Open, which reads it into the fields, and look at it again after
    // Finish.
    tProbe rec{};
    // The hooks called since the last Open, in order, each with its field number, as "Exit 2".
    std::vector<std::string> calls;
    // Fields count from 1, so 0 here and in jump_from means that no field is refused and none
    // jumps.
    int refuse_field = 0;
    std::string refused;
    int jump_from = 0, jump_to = 0;
    bool base_appearance = true;

    // Prepares the dialog without showing it. The order matters: the fields must be defined before
    // the record can be unpacked into them, and adjust comes before Setup so that the states it
    // changes already hold when the controls are set up.
    void Open(const std::function<void(TfProbe&)>& adjust = {}) {
        calls.clear();
        AllocateFields(12);
        DefineEntryField(Fields[1], "Kód"_cp, 2, 1, "P", "    ", 0, 0, "");
        // Unpacking replaces this text with the record's name at once, but the definition
        // remembers it, and F12 brings it back.
        DefineEntryField(Fields[2], "Název"_cp, 2, 2, "X", "Výchozí   "_cp, 30, 2, "pozn");
        DefineEntryField(Fields[3], "Vpravo", 2, 3, "Y", "    ", 0, 0, "");
        DefineEntryField(Fields[4], "L", 2, 4, "L", "    ", 0, 0, "");
        DefineEntryField(Fields[5], "Volný"_cp, 2, 5, " ", "      ", 0, 0, "");
        DefineEntryField(Fields[6], "Počet"_cp, 2, 6, "###B", "   ", 0, 0, "");
        DefineEntryField(Fields[7], "Celé"_cp, 2, 7, "######-I", "       ", 0, 0, "");
        DefineEntryField(Fields[8], "Dlouhé"_cp, 2, 8, "@@@@@@L", "000000", 0, 0, "");
        DefineEntryField(Fields[9], "Částka"_cp, 2, 9, "#####.##-R", "         ", 0, 0, "");
        DefineEntryField(Fields[10], "Od", 2, 10, "D", "        ", 0, 0, "");
        DefineEntryField(Fields[11], "Do", 2, 11, "d", "        ", 0, 0, "");
        DefineEntryField(Fields[12], "Slovo", 2, 12, "@@@@@W", "     ", 0, 0, "");
        // 1 is a field to edit, 0 one that is shown but cannot be entered, -1 a hidden one. Moves
        // between fields pass over the last two.
        for (int i = 1; i <= 12; ++i) FieldState[i] = 1;
        if (adjust) adjust(*this);
        UseRecordBuffer(rec);
        UnpackRecord();
        Setup(" Zkouška "_cp, " F2=zápis  Esc=konec  F12=původní hodnota"_cp, 10, 3, 40, 16, 0xE0FFE0, 0x000080);
    }
    void SetState(int field, int state) { FieldState[field] = state; }
    void Flag(int field, int flag) { FieldInvalid[field] = flag; }

    // The base runs first, so the refusal or the jump chosen by Check is the last word on this
    // exit.
    void FieldExit(int field, std::string& text) override {
        TfOkno::FieldExit(field, text);
        Note("Exit", field);
        Check(field, text);
    }
    // The same check as on exit, so that the refused value is caught whichever of the two hooks is
    // called.
    void FieldAccepted(int field, std::string& text) override {
        Note("Accepted", field);
        Check(field, text);
    }
    // Only field 2 has a note; for the others NoteLabel gives null and nothing is shown.
    void ShowDerived(int field, std::string& text) override {
        if (forms::Label* note = NoteLabel(field)) note->SetCaption("=" + CutBlanks(text));
    }
    // The call is noted before the base carries it out, so the entry is there even while a window
    // opened by the operation is still on the screen. The hooks for the spool, the manual and the
    // appearance do the same.
    void Help(int field) override {
        Note("Help", field);
        TfOkno::Help(field);
    }
    void ShowSpool(int field) override {
        Note("ShowSpool", field);
        TfOkno::ShowSpool(field);
    }
    void ShowManual(int field) override {
        Note("ShowManual", field);
        TfOkno::ShowManual(field);
    }
    void Appearance(int field) override {
        Note("Appearance", field);
        if (base_appearance) TfOkno::Appearance(field);
    }
    void FieldF2(int field) override {
        Note("FieldF2", field);
        TfOkno::FieldF2(field);
    }
// Makes a hook that only notes its own name and field, with no call to the base. The name comes
// from the macro's argument, so FieldF3 in field 2 is noted as "FieldF3 2"; override stops the
// build if the base has no such hook.
#define ZIDO_NOTED(op) \
    void op(int field) override { Note(#op, field); }
    ZIDO_NOTED(FieldF3)
    ZIDO_NOTED(FieldF4)
    ZIDO_NOTED(FieldF5)
    ZIDO_NOTED(FieldF6)
    ZIDO_NOTED(FieldF7)
    ZIDO_NOTED(FieldF8)
    ZIDO_NOTED(FieldF9)
    ZIDO_NOTED(FieldF10)
    ZIDO_NOTED(FieldAltF1)
    ZIDO_NOTED(FieldAltF2)
    ZIDO_NOTED(FieldAltF3)
    ZIDO_NOTED(FieldAltF4)
    ZIDO_NOTED(FieldAltF5)
    ZIDO_NOTED(FieldAltF6)
    ZIDO_NOTED(FieldAltF7)
    ZIDO_NOTED(FieldAltF8)
    ZIDO_NOTED(FieldAltF9)
    ZIDO_NOTED(FieldAltF10)
    ZIDO_NOTED(FieldCtrlF3)
    ZIDO_NOTED(FieldCtrlF4)
    ZIDO_NOTED(FieldCtrlF5)
    ZIDO_NOTED(FieldCtrlF6)
    ZIDO_NOTED(FieldCtrlF7)
    ZIDO_NOTED(FieldCtrlF8)
    ZIDO_NOTED(KeyCtrlF12)
    ZIDO_NOTED(KeyShiftF12)
#undef ZIDO_NOTED

private:
    void Note(const char* op, int field) { calls.push_back(std::string(op) + " " + std::to_string(field)); }
    // The flag is set or taken back at each check, so a corrected text frees the field again. The
    // blanks are cut because texts may come filled to the field's width. Writing CurrentField here
    // replaces the next field the dialog would have chosen.
    void Check(int field, const std::string& text) {
        if (field == refuse_field) FieldInvalid[field] = CutBlanks(text) == refused ? 1 : 0;
        if (field == jump_from) CurrentField = jump_to;
    }
};

// One dialog object serves all openings within a test, so tests that loop over cases must reset
// the record and the hooks' choices themselves.
class EntryDialog : public testing::DialogTest {
protected:
    // The stored reports handler of one test refers to that test's local counter, so it is taken
    // out here, before anything could call it again.
    void TearDown() override {
        Modules().Register(handover::kShowStoredReports, {});
        settings_.reset();
        testing::DialogTest::TearDown();
    }
    // Station 07 (its code goes into the caption).
    void Station() {
        StationSettings s;
        s.UserCode = "07";
        // Held in the fixture, so the settings outlive this function and stay in force until
        // TearDown resets them.
        settings_.emplace(s);
    }
    // The texts have the full width of their fields, as the dialog writes them back. Confirming
    // without typing must then give exactly the same bytes.
    tProbe Sample() {
        tProbe r{};
        r.code = "0042";
        r.name = "Novák     "_cp;
        r.right = "   7";
        r.digits = "1200";
        r.plain = "abc   ";
        r.count = 3;
        r.whole = -5;
        r.big = 77;
        r.amount = 12.5L;
        r.from = "260315";
        r.to = "150326";
        r.word = 9;
        return r;
    }

public:
    // Shows the dialog until it ends; the script must be used up by then.
    void Run() {
        w.ShowModal();
        EXPECT_TRUE(rig_.script.Finished());
    }
    // False also while another window, such as a question or the manual, lies over the dialog.
    bool Open() const { return rig_.app.ActiveForm() == &w; }
    // Reads the control and not the field's Value, so it sees what is on the screen before the
    // field is left.
    std::string Shown(int field) const { return w.FieldEdit(field)->Text(); }
    bool Has(int field) const { return w.FieldEdit(field)->Focused(); }

    std::optional<ScopedSettings> settings_;
    TfProbe w;
};

TEST_F(EntryDialog, SetUpShowsTheFieldsOfTheRecord) {
    Station();
    // Kept before the dialog is opened: row 3 alone would put the top at 2 * 18 = 36, and the 100
    // from the parameters replaces it.
    ParSet("par\\okna2.par", "fProbe OknoTop", "0100");
    w.rec = Sample();
    w.Open([](TfProbe& p) {
        p.SetState(3, -1);
        p.SetState(4, 0);
    });
    // The checks are a script step because the controls must be examined while the dialog is
    // shown; Run returns only after the Escape.
    rig_.script
        .Then([&] {
            EXPECT_EQ(w.Caption(), " Zkouška  Uživatel:07"_cp);
            // Cells 10..40 and 3..16 of 8 x 18 pixels; the kept top wins.
            EXPECT_EQ((std::vector<int>{w.Left(), w.Top(), w.Width(), w.Height()}),
                      (std::vector<int>{72, 100, 256, 312}));
            EXPECT_EQ(Shown(1), "0042");
            // Five places, the point, two decimals and a place for the sign make 9 characters; the
            // last is blank because the amount is positive.
            EXPECT_EQ(Shown(9), "   12.50 ");
            EXPECT_EQ(Shown(10), "15.03.26");
            // The first editable field has the cursor.
            EXPECT_EQ(w.GetCurrentField(), 1);
            EXPECT_TRUE(Has(1));
            // Hidden and read-only fields.
            EXPECT_FALSE(w.FieldEdit(3)->Visible());
            EXPECT_FALSE(w.FieldLabel(3)->Visible());
            EXPECT_TRUE(w.FieldEdit(4)->Visible());
            EXPECT_FALSE(w.FieldEdit(4)->Enabled());
            // The note shows what the dialog derives from the value.
            ASSERT_NE(w.NoteLabel(2), nullptr);
            EXPECT_EQ(w.NoteLabel(2)->Caption(), "=Novák"_cp);
            EXPECT_EQ(w.NoteLabel(1), nullptr);
            // The key line holds as many characters as the dialog has cells.
            EXPECT_EQ(w.KeyLineEdit()->Text(), " F2=zápis  Esc=konec  F12=původ"_cp);
            // "OK-F2" whole between its brackets, inside the frame.
            EXPECT_LE(w.OkButton()->Left() + w.OkButton()->Width(), w.ClientWidth());
            EXPECT_TRUE(rig_.script.Shows("[OK-F2]"));
            EXPECT_TRUE(rig_.script.Shows("Název"_cp));
        })
        .Key(kVkEscape);
    Run();
    // The parameters checked below are read after Finish, when the run is over and the dialog has
    // been closed.
    w.Finish();
    EXPECT_TRUE(w.Cancelled());
    // The close keeps the place and the look.
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe OknoLeft"), "0072");
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe OknoTop"), "0100");
    // The paper colour given to Setup, 0xE0FFE0, written as a decimal number: 14745568.
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe FontPaperA"), " 0014745568");
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe VyskaFontuA"), " 18");
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe FontStyleA"), "Normal");
}

// Each case plays its keys on a fresh sample record and then compares the whole record. A
// cancelled dialog must leave every byte alone, a confirmed one must pack what it read.
TEST_F(EntryDialog, KeysMoveBetweenFieldsAndEndTheDialog) {
    struct Case {
        std::string name;
        std::function<void(TfProbe&)> adjust;
        std::function<void(ScriptFrontEnd&, EntryDialog&)> steps;
        bool confirmed;
    };
    // Builds a check for later: the step runs when the script reaches it, so the field number is
    // copied into it. Both the dialog's own current field and the real focus are compared, since
    // either could move without the other.
    auto at = [](EntryDialog& t, int field) {
        return [&t, field] {
            EXPECT_EQ(t.w.GetCurrentField(), field);
            EXPECT_TRUE(t.Has(field)) << field;
        };
    };
    const Case cases[] = {
        {"Down, Enter and Tab go to the next editable field, Up to the previous; before the first comes the last",
         [](TfProbe& p) {
             // With field 2 read-only and field 3 hidden, the first Down goes from 1 straight to
             // 4.
             p.SetState(2, 0);
             p.SetState(3, -1);
         },
         [&](ScriptFrontEnd& s, EntryDialog& t) {
             s.Key(kVkDown).Then(at(t, 4)).Key(kVkReturn).Then(at(t, 5)).Key(kVkTab).Then(at(t, 6));
             s.Key(kVkUp).Then(at(t, 5)).Key(kVkUp).Then(at(t, 4)).Key(kVkUp).Then(at(t, 1));
             s.Key(kVkUp).Then(at(t, 12)).Key(kVkEscape);
         },
         false},
        // Shift+Tab is Up: the field left is checked on its way out as on
        // Up, and before the first field comes the last.
        {"Shift+Tab goes back to the previous field with the field's exit, as Up", {},
         [&](ScriptFrontEnd& s, EntryDialog& t) {
             // The notes of the two moves down are dropped, so that what remains is only the exit
             // caused by Shift+Tab.
             s.Key(kVkDown).Key(kVkDown).Then(at(t, 3)).Then([&t] { t.w.calls.clear(); });
             s.Key(kVkTab, forms::ShiftState::Shift()).Then(at(t, 2)).Then([&t] {
                 EXPECT_EQ(t.w.calls, std::vector<std::string>{"Exit 3"});
             });
             // The combined key code must work like the key with a separate shift state above;
             // from field 1 it goes round to 12.
             s.Key(kShiftCode + kVkTab).Then(at(t, 1)).Key(kShiftCode + kVkTab).Then(at(t, 12));
             s.Key(kVkEscape);
         },
         false},
        {"Down in the last editable field confirms", [](TfProbe& p) { p.SetState(12, 0); },
         [&](ScriptFrontEnd& s, EntryDialog& t) { s.Key(kVkUp).Then(at(t, 11)).Key(kVkDown); }, true},
        {"Enter in the last field confirms", {},
         [&](ScriptFrontEnd& s, EntryDialog& t) { s.Key(kVkUp).Then(at(t, 12)).Key(kVkReturn); }, true},
        {"Tab in the last field confirms", {},
         [&](ScriptFrontEnd& s, EntryDialog& t) { s.Key(kVkUp).Then(at(t, 12)).Key(kVkTab); }, true},
        {"F2 confirms from any field", {},
         [&](ScriptFrontEnd& s, EntryDialog& t) { s.Key(kVkDown).Then(at(t, 2)).Key(FunctionKey(2)); }, true},
        // Esc throws away what was typed only when the user says so; Ne
        // goes back to the field, and a dialog unchanged ends at once.
        {"Esc after editing asks, Ano cancels", {},
         [&](ScriptFrontEnd& s, EntryDialog&) {
             // The wait lets the field's text be selected, so the typing replaces the name. The
             // question is then answered with "a" for Ano; "n" stands for Ne in the next case.
             s.Key(kVkDown).Wait(100).Type("Jiný"_cp).Key(kVkDown).Key(kVkEscape).Then([this] {
                 EXPECT_EQ(rig_.app.ActiveForm()->Name(), "fDotaz");
                 EXPECT_TRUE(rig_.script.Shows("Zrušit provedené změny?"_cp));
             });
             s.Type("a");
         },
         false},
        {"Esc after editing asks, Ne goes back to the field", {},
         [&](ScriptFrontEnd& s, EntryDialog& t) {
             s.Key(kVkDown).Wait(100).Type("Jiný"_cp).Key(kVkDown).Then(at(t, 3)).Key(kVkEscape).Type("n");
             // After Ne the change is still there, so the second Escape asks once more and this
             // time needs the "a".
             s.Then(at(t, 3)).Then([this, &t] { EXPECT_EQ(rig_.app.ActiveForm(), &t.w); }).Key(kVkEscape).Type("a");
         },
         false},
        {"the close box cancels", {},
         [&](ScriptFrontEnd& s, EntryDialog&) { s.Key(kVkDown).Wait(100).Type("Jiný"_cp).CloseWindow(); }, false},
        {"a hook's choice of the next field wins",
         [](TfProbe& p) {
             p.jump_from = 1;
             p.jump_to = 5;
         },
         [&](ScriptFrontEnd& s, EntryDialog& t) {
             // The jump is tied to leaving field 1. From 5 the way back runs through 4, 3 and 2 in
             // the normal order, and Enter in field 1 jumps to 5 again.
             s.Key(kVkDown).Then(at(t, 5)).Key(kVkUp).Then(at(t, 4)).Key(kVkUp).Then(at(t, 3));
             s.Key(kVkUp).Then(at(t, 2)).Key(kVkUp).Then(at(t, 1)).Key(kVkReturn).Then(at(t, 5)).Key(kVkEscape);
         },
         false},
        {"F12 brings back the value given at definition and moves on as Down", {},
         [&](ScriptFrontEnd& s, EntryDialog& t) {
             // The typed text is dropped in favour of the text from the definition, not the
             // "Novák" of the record.
             s.Key(kVkDown).Wait(100).Type("Jiný"_cp).Key(FunctionKey(12)).Then(at(t, 3)).Then([&t] {
                 EXPECT_EQ(t.Shown(2), "Výchozí   "_cp);
             });
             s.Key(FunctionKey(2));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.rec = Sample();
        // The case with the jump sets these through adjust, and the dialog object lives on, so
        // they are cleared before every case.
        w.jump_from = w.jump_to = 0;
        const std::string before = Bytes(w.rec);
        w.Open(c.adjust);
        c.steps(rig_.script, *this);
        Run();
        EXPECT_EQ(w.Cancelled(), !c.confirmed);
        // The case is recognised by the beginning of its name; if the name changes, the expected
        // record below must follow.
        const bool f12 = c.name.rfind("F12", 0) == 0;
        w.Finish();
        // Some of these cases typed a new name first, so equal bytes show that the typing never
        // reached the record.
        if (!c.confirmed) {
            EXPECT_EQ(Bytes(w.rec), before);
        } else {
            // Confirmed without typing: the record packs as it was read.
            tProbe want = Sample();
            if (f12) want.name = "Výchozí   "_cp;
            EXPECT_EQ(Bytes(w.rec), Bytes(want));
        }
    }
    EXPECT_TRUE(messages_.messages().empty());
}

// Every way out of the field is tried with a refused value: the key of the round, a click on
// another field and the OK button. The value is then corrected and confirmed, which shows that the
// refusal does not outlast its cause.
TEST_F(EntryDialog, AFieldFlaggedInvalidKeepsTheCursor) {
    const int keys[] = {kVkDown, kVkReturn, kVkUp, kVkTab, kShiftCode + kVkTab, FunctionKey(2)};
    for (int key : keys) {
        SCOPED_TRACE(forms::KeyCodeName(key));
        // The messages are compared as a whole list later, so those of the previous key must go.
        messages_.clear();
        w.rec = Sample();
        w.refuse_field = 2;
        w.refused = "zle";
        w.Open();
        rig_.script.Key(kVkDown)
            .Wait(100)
            .Type("zle")
            .Key(key)
            .Then([&] {
                EXPECT_EQ(w.GetCurrentField(), 2);
                EXPECT_TRUE(Has(2));
                EXPECT_TRUE(Open());
                // F2 in the refused field does not reach the field's F2 operation.
                EXPECT_EQ(std::count(w.calls.begin(), w.calls.end(), "FieldF2 2"), 0);
            })
            // A click elsewhere leaves it neither; OK-F2 names the field.
            .Click("Edit6")
            .Then([&] { EXPECT_TRUE(Has(2)); })
            .Click("bOK")
            .Then([&] {
                // Exactly one message in all: neither the key nor the click on Edit6 has added its
                // own.
                EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Údaj Název je chybný"_cp});
                EXPECT_TRUE(Open());
                EXPECT_TRUE(Has(2));
            })
            .Wait(100)
            .Type("dobře"_cp)
            .Key(FunctionKey(2));
        Run();
        EXPECT_FALSE(w.Cancelled());
        w.Finish();
        // The confirmed text is filled with blanks to the 10 characters of the field.
        EXPECT_EQ(w.rec.name.str(), "dobře     "_cp);
    }
}

// A number field takes no letters: "abc" and "16O" are told when the field
// is left, the cursor stays, and the number typed then is taken.
TEST_F(EntryDialog, ANumberWithALetterIsToldAndNotTaken) {
    struct Case {
        int field;
        std::string label;
        std::string typed;
    } const cases[] = {
        {6, "Počet"_cp, "abc"}, {7, "Celé"_cp, "16O"}, {9, "Částka"_cp, "1a6"}, {12, "Slovo", "16O"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " in " + std::to_string(c.field));
        messages_.clear();
        w.rec = Sample();
        w.Open();
        // Opening puts the cursor in field 1, so field 6, for example, takes five moves down. The
        // fields passed keep the valid values of the sample.
        for (int f = 1; f < c.field; ++f) rig_.script.Key(kVkDown);
        rig_.script.Wait(100)
            .Type(c.typed)
            .Key(kVkDown)
            .Then([&] {
                // One entry only: leaving the field gives the message once, with the field's
                // label.
                EXPECT_EQ(messages_.messages(),
                          std::vector<std::string>{"Údaj "_cp + c.label + " je chybný"_cp});
                EXPECT_TRUE(Has(c.field));
            })
            .Key(FunctionKey(2))
            .Then([&] { EXPECT_TRUE(Open()); })
            .Wait(100)
            .Type("16")
            .Key(FunctionKey(2));
        Run();
        EXPECT_FALSE(w.Cancelled());
        w.Finish();
        // The four fields are stored in different types; each is brought to long double so that
        // one comparison with 16 serves them all.
        const long double taken = c.field == 6 ? w.rec.count : c.field == 7 ? w.rec.whole
                                  : c.field == 9 ? static_cast<long double>(w.rec.amount) : w.rec.word;
        EXPECT_EQ(taken, 16);
    }
}

TEST_F(EntryDialog, EveryTypeTypedInTheDialogPacksByteForByte) {
    // One text for each field in order, typed short: "42" is to become "0042", "12" in the fourth
    // field "1200", and the same date is stored in two orders.
    const std::vector<std::string> typed = {"42", "Novák"_cp, "7", "12", "abc", "3",
                                            "-5", "77", "12,5", "15.3.26", "15.3.26", "9"};
    // The record has not been filled, so it starts as zeros and all that it holds afterwards has
    // come from the typing.
    w.Open();
    // The wait makes each text replace the field's content. Enter moves on, and the twelfth one,
    // in the last field, confirms the dialog, so no F2 is needed.
    for (const std::string& text : typed) rig_.script.Wait(100).Type(text).Key(kVkReturn);
    Run();
    EXPECT_FALSE(w.Cancelled());
    w.Finish();
    EXPECT_EQ(Bytes(w.rec), Bytes(Sample()));
}

// A click on Edit6 does not lead to field 6: the field left is checked, and the cursor goes to the
// one after it, as with Tab. From field 1 that is field 2, and after a Down it is field 3.
TEST_F(EntryDialog, LeavingAFieldWithTheMouseActsAsTab) {
    struct Case {
        std::string name;
        std::function<void(ScriptFrontEnd&)> steps;
        int field;  // where the cursor is afterwards
        std::vector<std::string> calls;
        std::string code;  // field 1 as stored
    };
    const Case cases[] = {
        {"after a move", [](ScriptFrontEnd& s) { s.Key(kVkDown).Click("Edit6"); }, 3, {"Exit 1", "Exit 2"}, "0042"},
        {"after typing", [](ScriptFrontEnd& s) { s.Wait(100).Type("5").Click("Edit6"); }, 2, {"Exit 1"}, "0005"},
        {"onto the key line", [](ScriptFrontEnd& s) { s.Click("eKeys"); }, 2, {"Exit 1"}, "0042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.rec = Sample();
        w.Open();
        c.steps(rig_.script);
        rig_.script
            .Then([&] {
                EXPECT_EQ(w.GetCurrentField(), c.field);
                EXPECT_TRUE(Has(c.field));
                // The list is compared whole, so a field whose exit ran twice for one click would
                // be noticed.
                EXPECT_EQ(w.calls, c.calls);
            })
            .Click("bOK");
        Run();
        EXPECT_FALSE(w.Cancelled());
        w.Finish();
        // The "5" typed before the click must be in the record in its finished form, "0005", which
        // shows that the click took the text over.
        EXPECT_EQ(w.rec.code.str(), c.code);
    }
}

TEST_F(EntryDialog, TheFieldThatGotTheFocusIsSelectedAfter100Ms) {
    // Typing replaces the field's text only once the re-selection has run.
    struct Case {
        int wait;
        std::string name;
    };
    // The script runs on a virtual clock, so the limit is exact. After 99 ms nothing is selected,
    // the cursor stands at the beginning, and "Jan" goes in front of "Novák"; after 100 ms it
    // replaces the name.
    const Case cases[] = {{99, "JanNovák"_cp}, {100, "Jan"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        w.rec = Sample();
        w.Open();
        rig_.script.Key(kVkDown)
            .Then([&] {
                // The edit shows the name without the blanks that fill it in the record.
                EXPECT_EQ(Shown(2), "Novák"_cp);
                EXPECT_EQ(w.FieldEdit(2)->SelLength(), 0);
            })
            .Wait(c.wait)
            .Type("Jan")
            .Key(FunctionKey(2));
        Run();
        w.Finish();
        EXPECT_EQ(CutBlanksRight(w.rec.name.str()), c.name);
    }
}

// Each key must reach just its own hook, with the number of the current field, and leave the
// dialog open with the cursor where it was. Below that, one longer run goes through the calculator
// and the digit mode.
TEST_F(EntryDialog, FunctionKeysCallTheOperationsOfTheField) {
    int stored_reports = 0;
    Modules().Register(handover::kShowStoredReports, [&] { ++stored_reports; });
    std::vector<long double> calculated;
    // The calculator is replaced by a function that notes the number it starts from and returns
    // 99.5 at once, so no window opens and the result is known.
    DialogSupport support;
    support.calculator = [&](long double start) -> std::optional<long double> {
        calculated.push_back(start);
        return 99.5L;
    };
    UseDialogSupport(support);
    // A manual under the dialog's name, so that Ctrl+F1 has a text to find and show.
    Write("NAVODY/fProbe.nav", "Návod okna\r\n"_cp);

    struct Case {
        int key;
        std::function<void(ScriptFrontEnd&)> after;  // steps in a window the key opened
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {FunctionKey(1), {}, {"Help 2"}},
        {FunctionKey(3), {}, {"FieldF3 2"}},
        {FunctionKey(4), {}, {"FieldF4 2"}},
        {FunctionKey(5), {}, {"FieldF5 2"}},
        {FunctionKey(10), {}, {"FieldF10 2"}},
        {FunctionKey(11), [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, {"Appearance 2"}},
        {kAltCode + FunctionKey(1), {}, {"FieldAltF1 2"}},
        {kAltCode + FunctionKey(4), {}, {"FieldAltF4 2"}},
        {kAltCode + FunctionKey(10), {}, {"FieldAltF10 2"}},
        {kCtrlCode + FunctionKey(1), [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, {"ShowManual 2"}},
        {kCtrlCode + FunctionKey(2), {}, {"ShowSpool 2"}},
        {kCtrlCode + FunctionKey(3), {}, {"FieldCtrlF3 2"}},
        {kCtrlCode + FunctionKey(8), {}, {"FieldCtrlF8 2"}},
        {kCtrlCode + FunctionKey(12), {}, {"KeyCtrlF12 2"}},
        {kShiftCode + FunctionKey(12), {}, {"KeyShiftF12 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(forms::KeyCodeName(c.key));
        w.rec = Sample();
        w.Open();
        // Down itself notes the exit of field 1. The list is cleared in a step after it, so that
        // only the tested key is left in it.
        rig_.script.Key(kVkDown).Then([&] { w.calls.clear(); }).Key(c.key);
        // F11 and Ctrl+F1 open a window of their own; its Escape must come before the check that
        // the entry dialog is active again.
        if (c.after) c.after(rig_.script);
        rig_.script
            .Then([&] {
                EXPECT_EQ(w.calls, c.calls);
                EXPECT_TRUE(Open());
                EXPECT_EQ(w.GetCurrentField(), 2);
            })
            .Key(kVkEscape);
        Run();
        w.Finish();
    }
    // Over all the cases only F1 has given a message, and only Ctrl+F2 has called the stored
    // reports.
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Help SOUB   2"});
    EXPECT_EQ(stored_reports, 1);
    EXPECT_TRUE(fHint().Found());

    // Ctrl+F9: the calculator starts from the field's number and gives its
    // result with two decimals; Ctrl+B takes the Czech number row as digits.
    w.rec = Sample();
    w.Open();
    // Eight moves lead from field 1 to field 9, the amount.
    for (int i = 0; i < 8; ++i) rig_.script.Key(kVkDown);
    // The result first stands as plain "99.50" and gets its places and the blank for the sign when
    // Enter leaves the field. The two Ups then go from field 10 back to 8 for the digit mode.
    rig_.script.Key(kCtrlCode + FunctionKey(9))
        .Then([&] { EXPECT_EQ(Shown(9), "99.50"); })
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(Shown(9), "   99.50 "); })
        .Key(kVkUp)
        .Key(kVkUp)
        .Key(kCtrlCode + 'B')
        .Then([&] { EXPECT_TRUE(w.DigitModeOn()); })
        .Wait(100)
        .Type("ěš"_cp)
        .Key(kVkReturn)
        .Then([&] {
            // The digit mode ends when the field is left, so it must be turned on again for each
            // field. "ěš" has become 23, filled with zeros to six places.
            EXPECT_FALSE(w.DigitModeOn());
            EXPECT_EQ(Shown(8), "000023");
        })
        .Key(FunctionKey(2));
    Run();
    w.Finish();
    // The calculator was called once and got the 12.5 of the record as a number, not as the text
    // of the field.
    EXPECT_EQ(calculated, std::vector<long double>{12.5L});
    EXPECT_EQ(w.rec.amount.value(), 99.5L);
    EXPECT_EQ(static_cast<int>(w.rec.big), 23);
}

TEST_F(EntryDialog, AppearanceKeepsTheLetterSizeWhenTheDialogCloses) {
    w.Open();
    // F11 opens a choice whose second item leads to a window with the height first and the width
    // below it. The waits let each old number be selected, so that the typed one replaces it; F2
    // accepts both.
    rig_.script.Key(FunctionKey(11))
        .Key(kVkDown)
        .Key(kVkReturn)  // the second item: the font and the letters
        .Wait(100)
        .Type("20")
        .Key(kVkDown)
        .Wait(100)
        .Type("9")
        .Key(FunctionKey(2))
        .Then([&] {
            // The new cell size is in force while the dialog is still open, before anything has
            // been kept.
            EXPECT_EQ(w.GetCellHeight(), 20);
            EXPECT_EQ(w.GetCellWidth(), 9);
        })
        .Key(kVkEscape);
    Run();
    w.Finish();
    // Even though the dialog was cancelled with Escape, the size is kept, written in three places.
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe VyskaFontuA"), " 20");
    EXPECT_EQ(ParGet("par\\okna2.par", "fProbe SirkaFontuA"), "  9");

    // The next use takes the kept size.
    w.Open();
    // No Setup argument carries the letter size, so 20 and 9 can only come from the kept
    // parameters. The dialog need not be shown for this; Finish ends the use that Open began.
    EXPECT_EQ(w.GetCellHeight(), 20);
    EXPECT_EQ(w.GetCellWidth(), 9);
    w.Finish();
}

}  // namespace
}  // namespace zido

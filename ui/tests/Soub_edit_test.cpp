// The record edit window through the script front end: moving between the
// fields, the kept values, cancelling, refused values, Shift+F4 and the
// saved field values of the ".F12" files.
#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "services/common/message.h"
#include "services/common/tests/file_size_limit.h"
#include "soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

class SoubEdit : public SoubTest {
public:
    void SetUp() override {
        SoubTest::SetUp();
        WriteRecords(Numbered(3));
    }
    Edit* FieldEdit(int i) {
        Form* f = w.EditForm();
        return f ? f->Find<Edit>("Edit" + std::to_string(i)) : nullptr;
    }
    TfZdravPoj w;
};

TEST_F(SoubEdit, KeysMoveBetweenTheFieldsAndEndTheEdit) {
    struct Case {
        std::string name;
        std::function<void(TfZdravPoj&)> prepare;
        std::function<void(ScriptFrontEnd&, SoubEdit&)> keys;  // after Space, before the list's Esc
        bool written;
        std::string name_after;  // of record 1
    };
    const Case cases[] = {
        {"Enter on the last field confirms", {},
         [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kVkReturn).Key(kVkReturn).Key(kVkReturn); }, true,
         "Pojišťovna 1"_cp},
        {"with WrapFields Enter on the last field goes to the first", [](TfZdravPoj& w) { w.SetWrap(true); },
         [](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkReturn).Key(kVkReturn).Key(kVkReturn).Then([&t] { EXPECT_EQ(t.w.GetCurrentField(), 1); });
             s.Key(kVkEscape);
         },
         false, "Pojišťovna 1"_cp},
        {"a read-only field is shown disabled and skipped", [](TfZdravPoj& w) { w.SetState(2, 0); },
         [](ScriptFrontEnd& s, SoubEdit& t) {
             s.Then([&t] {
                  EXPECT_TRUE(t.FieldEdit(2)->Visible());
                  EXPECT_FALSE(t.FieldEdit(2)->Enabled());
              })
                 .Key(kVkReturn)
                 .Then([&t] { EXPECT_EQ(t.w.GetCurrentField(), 3); })
                 .Key(kVkUp)
                 .Then([&t] { EXPECT_EQ(t.w.GetCurrentField(), 1); })
                 .Key(kVkTab)
                 .Then([&t] { EXPECT_EQ(t.w.GetCurrentField(), 3); })
                 .Key(kVkDown);
         },
         true, "Pojišťovna 1"_cp},
        // Shift+Tab is Up: the field left sees Up in its exit (a window
        // that opens a look-up on the way forward opens none), and before
        // the first field comes the last.
        {"Shift+Tab goes back to the previous field as Up", {},
         [](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkDown).Key(kVkDown).Then([&t] {
                  EXPECT_EQ(t.w.GetCurrentField(), 3);
                  t.w.exits.clear();
              })
                 .Key(kVkTab, ShiftState::Shift())
                 .Then([&t] {
                     EXPECT_EQ(t.w.GetCurrentField(), 2);
                     EXPECT_TRUE(t.FieldEdit(2)->Focused());
                     EXPECT_EQ(t.w.exits, (std::vector<TfZdravPoj::Exit>{{3, kVkUp}}));
                 })
                 .Key(kShiftCode + kVkTab)
                 .Key(kShiftCode + kVkTab)
                 .Then([&t] {
                     EXPECT_EQ(t.w.GetCurrentField(), 3);
                     EXPECT_TRUE(t.FieldEdit(3)->Focused());
                 })
                 .Key(kVkEscape);
         },
         false, "Pojišťovna 1"_cp},
        {"a hidden field has no edit shown", [](TfZdravPoj& w) { w.SetState(2, -1); },
         [](ScriptFrontEnd& s, SoubEdit& t) {
             s.Then([&t] { EXPECT_FALSE(t.FieldEdit(2)->Visible()); }).Key(kVkDown).Key(kVkEscape);
         },
         false, "Pojišťovna 1"_cp},
        {"F12 brings the kept value back and moves on", {},
         [](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkDown).Wait(20).Type("Jiný"_cp).Key(FunctionKey(12)).Then([&t] {
                 EXPECT_EQ(t.w.GetCurrentField(), 3);
                 EXPECT_EQ(CutBlanksRight(t.FieldEdit(2)->Text()), "Kept");
             });
             s.Key(FunctionKey(2));
         },
         true, "Kept"},
        // Esc throws away what was typed only when the user says so.
        {"Esc after a change asks, Ano throws it away", {},
         [this](ScriptFrontEnd& s, SoubEdit&) {
             s.Key(kVkDown).Wait(20).Type("Zmena").Key(kVkEscape).Then([this] {
                 EXPECT_EQ(rig.app.ActiveForm()->Name(), "fDotaz");
                 EXPECT_TRUE(rig.script.Shows("Zrušit provedené změny?"_cp));
             });
             s.Type("a");
         },
         false, "Pojišťovna 1"_cp},
        {"Esc after a change asks, Ne goes back to the field", {},
         [this](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkDown).Wait(20).Type("Zmena").Key(kVkEscape).Type("n").Then([this, &t] {
                 EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
                 EXPECT_EQ(t.w.GetCurrentField(), 2);
                 EXPECT_TRUE(t.FieldEdit(2)->Focused());
                 EXPECT_EQ(CutBlanksRight(t.FieldEdit(2)->Text()), "Zmena");
             });
             s.Key(FunctionKey(2));
         },
         true, "Zmena"},
        {"Esc without a change leaves at once", {},
         [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kVkDown).Key(kVkUp).Key(kVkEscape); }, false, "Pojišťovna 1"_cp},
        {"the close box cancels", {},
         [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kVkDown).Wait(20).Type("Zmena").CloseWindow(); }, false,
         "Pojišťovna 1"_cp},
        {"a click on OK-F2 confirms", {},
         [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kVkDown).Wait(20).Type("Klik").Click("bOK"); }, true, "Klik"},
        {"a click on a field moves there", {},
         [](ScriptFrontEnd& s, SoubEdit& t) {
             s.Click("Edit3").Then([&t] { EXPECT_EQ(t.w.GetCurrentField(), 3); }).Key(kVkEscape);
         },
         false, "Pojišťovna 1"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecords(Numbered(3));
        w.Open("zdravpoj.dta", KeyOrderMode::Physical, 1);
        w.Field(2).KeptValue = "Kept";
        if (c.prepare) c.prepare(w);
        rig.script.Key(kVkSpace);
        c.keys(rig.script, *this);
        rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZdravPoj"); }).Key(kVkEscape);
        w.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(w.Cancelled(), !c.written);
        EXPECT_EQ(w.ChangedData(), c.written);
        EXPECT_EQ(Names()[0], c.name_after);
        w.Finish();
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(SoubEdit, ARefusedValueKeepsTheFocusAndOkNamesTheField) {
    w.refused = {{1, "00"}};
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
    rig.script.Key(kVkSpace)
        .Wait(20)
        .Type("0")
        .Key(kVkDown)
        .Then([&] {
            EXPECT_EQ(w.GetCurrentField(), 1);
            EXPECT_EQ(FieldEdit(1)->Text(), "00");
        })
        // Shift+Tab is refused as Up is: the focus stays.
        .Key(kVkTab, ShiftState::Shift())
        .Then([&] {
            EXPECT_EQ(w.GetCurrentField(), 1);
            EXPECT_TRUE(FieldEdit(1)->Focused());
        })
        .Click("bOK")
        .Then([&] {
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Údaj Kód je chybný"_cp});
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
        })
        .Wait(20)
        .Type("9")
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    w.ShowModal();
    EXPECT_EQ(Records()[1].code.str(), "09");
    w.Finish();
}

// Every way a value comes into a record runs the checks that typing runs.
// The window lets Up leave a field without its check (so that the user can
// go back): the value is checked when the record is confirmed. The saved
// values of Shift+F12, in the edit window and on a row of the list, go
// through the fields' checks too. A refused value is named, every one in
// one message, and the file keeps its records; a field the window keeps
// in a stored record keeps its value; a stored value nobody touched does
// not stop the save; an edit left with Esc leaves the field values as the
// edit found them.
TEST_F(SoubEdit, EveryPathIntoARecordRunsTheChecksTypingRuns) {
    struct Case {
        std::string name;
        std::function<void(TfZdravPoj&)> prepare;  // after the list opened
        std::vector<std::string> saved;             // the saved values of fields 1..3 (none: no saved values)
        std::function<void(ScriptFrontEnd&, SoubEdit&)> keys;  // on row 2 of the list, before its Esc
        std::vector<std::string> messages;
        std::string name2, abbr2;  // record 2 afterwards (the others stay)
    };
    const std::string code = "Údaj Kód je chybný"_cp;
    // The edit window named the field and keeps the cursor there: the edit
    // is left, what was typed thrown away.
    const auto namedAndLeft = [this](ScriptFrontEnd& s, SoubEdit&) {
        s.Then([this] {
             EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
             EXPECT_EQ(w.GetCurrentField(), 1);
             Edit* box = FieldEdit(1);
             ASSERT_NE(box, nullptr);
             EXPECT_TRUE(box->Focused());
         })
            .Key(kVkEscape)
            .Type("a");
    };
    const std::string name2 = "Pojišťovna 2"_cp;
    const Case cases[] = {
        {"typed, left with Up, F2", {}, {},
         [&](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkSpace).Wait(20).Type("00").Key(kVkUp).Then([&t] { EXPECT_EQ(t.w.GetCurrentField(), 3); });
             s.Key(FunctionKey(2));
             namedAndLeft(s, t);
         },
         {code}, name2, "P2"},
        {"typed, left with Up, OK-F2", {}, {},
         [&](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkSpace).Wait(20).Type("00").Key(kVkUp).Key(kVkUp).Click("bOK");
             namedAndLeft(s, t);
         },
         {code}, name2, "P2"},
        {"Shift+F12 in the edit window, then F2", {}, {"00", "Uložená"_cp, "U"},
         [&](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkSpace).Key(kVkDown).Key(kShiftCode + FunctionKey(12)).Then([&t] {
                 Edit* box = t.FieldEdit(1);
                 ASSERT_NE(box, nullptr);
                 EXPECT_EQ(box->Text(), "00");
             });
             s.Key(FunctionKey(2));
             namedAndLeft(s, t);
         },
         {code}, name2, "P2"},
        {"Shift+F12 in the list", {}, {"00", "Uložená"_cp, "U"},
         [](ScriptFrontEnd& s, SoubEdit&) {
             s.Key(kShiftCode + FunctionKey(12))
                 .Then([&s] { EXPECT_TRUE(s.Shows("Skutečně přepsat tento řádek"_cp)); })
                 .Key('A');
         },
         {code}, name2, "P2"},
        {"Shift+F12 in the list, two values refused", [](TfZdravPoj& w) { w.refused[3] = "ZZZ"; },
         {"00", "Uložená"_cp, "ZZZ"}, [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kShiftCode + FunctionKey(12)).Key('A'); },
         {code + "\r\n" + "Údaj Zkratka je chybný"_cp}, name2, "P2"},
        {"Shift+F12 in the list, Ne", {}, {"00", "Uložená"_cp, "U"},
         [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kShiftCode + FunctionKey(12)).Key('N'); }, {}, name2, "P2"},
        // The code of a stored record is read-only: the saved code of
        // another record does not come into it.
        {"Shift+F12 in the list, the key kept", [](TfZdravPoj& w) { w.SetState(1, 0); }, {"01", "Uložená"_cp, "U"},
         [](ScriptFrontEnd& s, SoubEdit&) { s.Key(kShiftCode + FunctionKey(12)).Key('A'); }, {}, "Uložená"_cp, "U"},
        // The values the edit began with stay: the next edit window does
        // not show what was thrown away.
        {"typed, left with Esc", {}, {},
         [name2](ScriptFrontEnd& s, SoubEdit& t) {
             s.Key(kVkSpace).Key(kVkDown).Wait(20).Type("Zahozená"_cp).Key(kVkEscape).Type("a").Then([&t, name2] {
                 EXPECT_EQ(CutBlanksRight(t.w.Field(2).Value), name2);
             });
         },
         {}, name2, "P2"},
        // The stored abbreviation is one the window refuses.
        {"a stored value nobody touched", [](TfZdravPoj& w) { w.refused[3] = "P2"; }, {},
         [](ScriptFrontEnd& s, SoubEdit&) {
             s.Key(kVkSpace).Key(kVkDown).Wait(20).Type("Uložená"_cp).Key(FunctionKey(2));
         },
         {}, "Uložená"_cp, "P2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecords(Numbered(3));
        ResetKeyFiles();
        std::filesystem::remove_all(dir_ / "par");
        for (std::size_t i = 0; i < c.saved.size(); ++i)
            ParSet("par\\fZdravPo.F12", "  " + std::to_string(i + 1), c.saved[i]);
        messages_.clear();
        w.refused = {{1, "00"}};
        w.up_unchecked = true;
        w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
        if (c.prepare) c.prepare(w);
        c.keys(rig.script, *this);
        rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZdravPoj"); }).Key(kVkEscape);
        w.ShowModal();
        // A case that ended elsewhere than its keys expected leaves keys
        // that the next case would take for its own.
        ASSERT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(messages_.messages(), c.messages);
        std::vector<tInsurer> expected = Numbered(3);
        expected[1] = Insurer("02", c.name2, c.abbr2);
        const std::vector<tInsurer> now = Records();
        ASSERT_EQ(now.size(), expected.size());
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(std::memcmp(&now[i], &expected[i], sizeof(tInsurer)), 0) << "record " << i + 1;
        w.Finish();
        w.SetState(1, 1);
    }
}

// Every key that writes a record of the list goes through the one edit of
// the window: the row read afresh (the buffer holds the row read last, row
// 3), the window's own check, the one confirmation and the guard against
// another station's change made while the edit was open. A new record is
// appended after whatever another station appended meanwhile.
TEST_F(SoubEdit, EveryWritePathIsTheWindowsEditAndItsGuard) {
    enum class Meanwhile { Nothing, AnotherStationWrites, TheWindowRefuses };
    struct Path {
        std::string name;
        bool appends;
        // The keys on row 2 that write the name typed; `refused`: the
        // window refuses it and the edit must be left.
        std::function<void(ScriptFrontEnd&, bool refused)> keys;
        std::string refusal;  // what the refusal says
    };
    const std::string typed = "Opraveno";
    const auto leave = [](ScriptFrontEnd& s, bool refused) {
        if (refused) s.Key(kVkEscape).Type("a");
    };
    const std::string name = "Údaj Název je chybný"_cp;
    const Path paths[] = {
        {"Space, F2", false,
         [&](ScriptFrontEnd& s, bool refused) {
             s.Key(kVkSpace).Key(kVkDown).Wait(20).Type(typed).Key(FunctionKey(2));
             leave(s, refused);
         },
         ""},
        // Enter leaves no field through its exit: the confirmation past
        // the last field runs the exit of the field typed into.
        {"Space, Enter past the last field", false,
         [&](ScriptFrontEnd& s, bool refused) {
             s.Key(kVkSpace).Key(kVkDown).Wait(20).Type(typed).Key(kVkReturn).Key(kVkReturn);
             leave(s, refused);
         },
         name},
        {"Shift+F4, F2", false,
         [&](ScriptFrontEnd& s, bool refused) {
             s.Key(kShiftCode + FunctionKey(4))
                 .Then([this] {
                     Edit* box = FieldEdit(1);
                     ASSERT_NE(box, nullptr);
                     EXPECT_EQ(box->Text(), "02");
                 })
                 .Key(kVkDown)
                 .Wait(20)
                 .Type(typed)
                 .Key(FunctionKey(2));
             leave(s, refused);
         },
         ""},
        {"Shift+F12 in the list", false,
         [](ScriptFrontEnd& s, bool) { s.Key(kShiftCode + FunctionKey(12)).Key('A'); }, name},
        {"F4", true,
         [&](ScriptFrontEnd& s, bool refused) {
             s.Key(FunctionKey(4)).Wait(20).Type("04").Key(kVkDown).Wait(20).Type(typed).Key(FunctionKey(2));
             leave(s, refused);
         },
         ""},
    };
    const std::string changed = "Od stanice B";
    for (const Path& p : paths) {
        for (const Meanwhile m : {Meanwhile::Nothing, Meanwhile::AnotherStationWrites, Meanwhile::TheWindowRefuses}) {
            SCOPED_TRACE(p.name + ", case " + std::to_string(static_cast<int>(m)));
            WriteRecords(Numbered(3));
            ResetKeyFiles();
            std::filesystem::remove_all(dir_ / "par");
            ParSet("par\\fZdravPo.F12", "  1", "02");
            ParSet("par\\fZdravPo.F12", "  2", typed);
            ParSet("par\\fZdravPo.F12", "  3", "P2");
            messages_.clear();
            w.refused.clear();
            if (m == Meanwhile::TheWindowRefuses) w.refused[2] = typed;
            TfZdravPoj b;
            b.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
            w.on_prepare = [&] {
                if (m != Meanwhile::AnotherStationWrites) return;
                if (p.appends) {
                    b.rec = Insurer("05", changed);
                    b.AppendRecord(0);
                } else {
                    b.ReadRecord(2);
                    b.rec.name = Insurer("", changed).name;
                    b.WriteRecord(2);
                }
            };
            w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
            w.ReadRecord(3);
            p.keys(rig.script, m == Meanwhile::TheWindowRefuses);
            rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZdravPoj"); }).Key(kVkEscape);
            w.ShowModal();
            w.on_prepare = nullptr;
            w.Finish();
            b.Finish();
            ASSERT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();

            std::vector<tInsurer> expected = Numbered(3);
            std::vector<std::string> said;
            if (m == Meanwhile::TheWindowRefuses) {
                if (!p.refusal.empty()) said.push_back(p.refusal);
            } else if (p.appends) {
                if (m == Meanwhile::AnotherStationWrites) expected.push_back(Insurer("05", changed));
                expected.push_back(Insurer("04", typed, "P3"));
            } else if (m == Meanwhile::AnotherStationWrites) {
                expected[1] = Insurer("02", changed, "P2");
                said.push_back("Vaše opravy neplatí, větu změnil jiný uživatel"_cp);
            } else {
                expected[1] = Insurer("02", typed, "P2");
            }
            EXPECT_EQ(messages_.messages(), said);
            const std::vector<tInsurer> now = Records();
            ASSERT_EQ(now.size(), expected.size());
            for (std::size_t i = 0; i < now.size(); ++i)
                EXPECT_EQ(std::memcmp(&now[i], &expected[i], sizeof(tInsurer)), 0)
                    << "record " << i + 1 << ": " << CutBlanksRight(now[i].name.view());
            // Only a record written counts as a change of the data, and an
            // edit not written counts as cancelled: nothing a window does
            // after a stored record follows it.
            const bool stored = m == Meanwhile::Nothing || (p.appends && m != Meanwhile::TheWindowRefuses);
            EXPECT_EQ(w.ChangedData(), stored);
            EXPECT_EQ(w.Cancelled(), !stored);
        }
    }
}

// A write that the disk refuses once the file was opened anew for it (a
// full disk stands in for any failed write) is no edit: the change flag
// stays as it was and the edit counts as cancelled, so that nothing a
// window does after a stored record follows it (a second write, a
// posting); the failure is said once. A new record the disk refuses has no
// row, in a list that leaves records out as well.
TEST_F(SoubEdit, AWriteTheDiskRefusesIsNoEdit) {
    struct Path {
        std::string name;
        std::function<void(ScriptFrontEnd&)> keys;
    };
    const Path paths[] = {
        {"Space, F2",
         [](ScriptFrontEnd& s) {
             s.Key(kVkSpace).Key(kVkDown).Wait(20).Type("Opraveno").Key(FunctionKey(2));
         }},
        {"Shift+F4, F2",
         [](ScriptFrontEnd& s) {
             s.Key(kShiftCode + FunctionKey(4)).Key(kVkDown).Wait(20).Type("Opraveno").Key(FunctionKey(2));
         }},
        {"F4, F2",
         [](ScriptFrontEnd& s) {
             s.Key(FunctionKey(4)).Wait(20).Type("77").Key(kVkDown).Wait(20).Type("Nová"_cp).Key(FunctionKey(2));
         }},
    };
    // Record 2 is deleted and has no row; the last row's record and the end
    // of the file lie beyond what the disk takes, the lock table within it.
    std::vector<tInsurer> records = Numbered(300);
    records[1].abbr = "xxx";
    w.shows = [](std::span<const char> record) {
        tInsurer r;
        std::memcpy(&r, record.data(), sizeof r);
        return r.abbr.str() != "xxx";
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        WriteRecords(records);
        messages_.clear();
        w.Open("zdravpoj.dta", KeyOrderMode::Physical, 299);
        ASSERT_EQ(w.Rows(), 299);
        ASSERT_LT(Read("data/FOT.tab").size(), 8000u);
        p.keys(rig.script);
        rig.script
            .Then([&] {
                EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZdravPoj");
                EXPECT_EQ(w.Rows(), 299);
            })
            .Key(kVkEscape);
        {
            ScopedFileSizeLimit full(8000);
            w.ShowModal();
        }
        ASSERT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{"Uz: 01 pise soubor: zdravpoj.dta err    112 - na disku došlo místo"_cp});
        const std::vector<tInsurer> now = Records();
        ASSERT_EQ(now.size(), records.size());
        EXPECT_EQ(std::memcmp(now.data(), records.data(), now.size() * sizeof(tInsurer)), 0);
        EXPECT_TRUE(w.Cancelled());
        EXPECT_FALSE(w.ChangedData());
        w.Finish();
    }
}

// A window whose rows are not corrected in the edit window says so for
// Shift+F4, and writes nothing.
TEST_F(SoubEdit, ShiftF4IsRefusedByNameWhereRowsAreNotCorrected) {
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
    w.SetEditAllowed(false);
    rig.script.Key(kShiftCode + FunctionKey(4))
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZdravPoj"); })
        .Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Shift+F4: v tomto seznamu se řádky neopravují."_cp});
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pojišťovna 1"_cp, "Pojišťovna 2"_cp, "Pojišťovna 3"_cp}));
}

#pragma pack(push, 1)
struct tValidity {
    PStr<2> code;
    PStr<8> since;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tValidity, 12);

inline constexpr RecordField kValidityFields[] = {
    {.offset = offsetof(tValidity, code), .caption = "Kód"_cpv, .mask = "P", .width = 2, .row = 2},
    {.offset = offsetof(tValidity, since), .caption = "Platí od"_cpv, .mask = "X", .width = 8, .row = 3,
     .dateDigits = 8},
};
ZIDO_RECORD_FIELDS(tValidity, kValidityFields);

// A window whose code, when left, proposes the day its record is valid
// from, as windows complete one field from another.
class TfValidity : public TfSoub {
public:
    TfValidity() : TfSoub("fPlatnost") {}
    tValidity rec{}, shown{};
    std::string proposed;  // none: the date is left as it is
    void Open() {
        DeclareFields(kValidityFields);
        UseRecordBuffers(rec, shown);
        Setup({.file = "platnost.dta", .list = {17, 8, 62, 24}, .edit = {20, 16, 59, 22}});
    }
    void FieldExit(int field, std::string& text) override {
        TfSoub::FieldExit(field, text);
        if (field == 1 && !proposed.empty()) SetFieldEditText(2, proposed);
    }
};

// A text a window's hook puts into a field is held to the field's type as
// a typed one is, when the record is confirmed; a stored value nobody
// changed is left as it is.
TEST_F(SoubEdit, AValueAHookPutsIntoAFieldIsHeldToItsType) {
    struct Case {
        std::string name, stored, proposed;
        std::vector<std::string> messages;
        std::string code, since;  // the record afterwards
    };
    const Case cases[] = {
        {"a day proposed", "01012025", "28022025", {}, "07", "28022025"},
        {"no day proposed", "01012025", "31022025", {"Chybné datum"_cp, "Údaj Platí od je chybný"_cp}, "01", "01012025"},
        {"an odd stored day, untouched", "31022025", "", {}, "07", "31022025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tValidity stored{};
        stored.code = "01";
        stored.since = c.stored;
        Write("data/platnost.dta", std::string_view(reinterpret_cast<const char*>(&stored), sizeof stored));
        messages_.clear();
        TfValidity v;
        v.proposed = c.proposed;
        v.Open();
        // The code typed and the record confirmed at once: the date is
        // never left through its own exit.
        rig.script.Key(kVkSpace).Wait(20).Type("07").Key(FunctionKey(2));
        if (!c.messages.empty()) rig.script.Key(kVkEscape).Type("a");
        rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fPlatnost"); }).Key(kVkEscape);
        v.ShowModal();
        v.Finish();
        ASSERT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(messages_.messages(), c.messages);
        const std::string bytes = Read("data/platnost.dta");
        ASSERT_EQ(bytes.size(), sizeof(tValidity));
        tValidity now;
        std::memcpy(&now, bytes.data(), sizeof now);
        EXPECT_EQ(now.code.str(), c.code);
        EXPECT_EQ(now.since.str(), c.since);
    }
}

TEST_F(SoubEdit, SavedValuesGoToTheF12FileAndComeBack) {
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
    // Ctrl+F12 in the list saves row 2; Shift+F12 on row 3 writes them over it.
    rig.script.Key(kCtrlCode + FunctionKey(12))
        .Key(kVkDown)
        .Key(kShiftCode + FunctionKey(12))
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Skutečně přepsat tento řádek"_cp)); })
        .Key('A')
        .Key(kVkEscape);
    w.ShowModal();
    ParFlush();
    EXPECT_EQ(Read("par/fZdravPo.F12"), "  1 : 02\r\n  2 : Pojišťovna 2        \r\n  3 : P2 \r\n"_cp);
    EXPECT_EQ(Records()[2].code.str(), "02");
    EXPECT_EQ(Names()[2], "Pojišťovna 2"_cp);

    // In the edit window: Ctrl+F12 saves what the edits hold, Shift+F12
    // loads it into the editable fields.
    rig.script.Key(kVkSpace)
        .Key(kVkDown)
        .Wait(20)
        .Type("Uložená"_cp)
        .Key(kCtrlCode + FunctionKey(12))
        .Key(kVkEscape)
        .Type("a")
        .Key(kVkUp)
        .Key(kVkSpace)
        .Key(kShiftCode + FunctionKey(12))
        .Then([&] { EXPECT_EQ(CutBlanksRight(FieldEdit(2)->Text()), "Uložená"_cp); })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    w.ShowModal();
    EXPECT_EQ(Names()[1], "Uložená"_cp);
    w.Finish();
}

TEST_F(SoubEdit, TheEditWindowStandsAtItsCellsUnlessItWasMoved) {
    struct Case {
        std::string kept_left;
        int left;
    };
    const Case cases[] = {{"", 152}, {"0", 152}, {"0300", 300}};
    for (const Case& c : cases) {
        ParSet("par\\okna2.par", "fZdravPoj AktLeft", c.kept_left);
        w.Open();
        int left = -1;
        rig.script.Key(kVkSpace).Then([&] { left = w.EditForm()->Left(); }).Key(kVkEscape).Key(kVkEscape);
        w.ShowModal();
        EXPECT_EQ(left, c.left) << "'" << c.kept_left << "'";
        w.Finish();
    }
}

// The record of the digit-entry window: a card number.
#pragma pack(push, 1)
struct tCard {
    PStr<10> card;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCard, 11);
inline constexpr RecordField kCardFields[] = {
    {.offset = offsetof(tCard, card), .caption = "Karta", .mask = "K", .width = 10, .row = 2},
};
ZIDO_RECORD_FIELDS(tCard, kCardFields);

TEST_F(SoubEdit, DigitEntryTakesTheCzechNumberRowAsDigits) {
    // A window whose code field is a text with digit entry.
    struct Reader : TfZdravPoj {
        void OpenReader() {
            DeclareFields(kCardFields);
            UseRecordBuffers(card, shownCard);
            Setup({.file = "karty.dta",
                   .listCaption = "Karty",
                   .editCaption = "Karta",
                   .list = {17, 8, 62, 24},
                   .edit = {20, 16, 59, 22}});
        }
        tCard card{}, shownCard{};
    } r;
    r.OpenReader();
    rig.script.Key(FunctionKey(4))
        .Key(kCtrlCode + 'B')
        .Type("+ěšč"_cp)
        .Key(kVkReturn)  // ends the digit entry, and on the only field confirms
        .Key(kVkEscape);
    r.ShowModal();
    EXPECT_EQ(Read("data/karty.dta"), "\x0A" "1234      ");
    r.Finish();
}

TEST_F(SoubEdit, EditFontsComeFromTheGlobalLookOrTheWindowsKeys) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> okna2, oknag;
        std::string font;
        forms::Colour text, paper;
        bool global;
    };
    const Case cases[] = {
        {"nothing kept: the colours given", {}, {}, "Ms Sans Serif", 0x000001, 0xD0FFD0, false},
        {"the key without prefix first",
         {{"FontNameA", "Courier"}, {"fWin FontNameA", "Arial"}, {"fWin FontColorA", "255"}}, {}, "Courier", 255,
         0xD0FFD0, false},
        {"the global look", {{"FontNameA", "Courier"}},
         {{"FontNameA", "Fixedsys"}, {"FontPaperA", "65535"}, {"VyskaFontuA", "020"}}, "Fixedsys", 0x000001,
         65535, true},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        std::filesystem::remove_all(dir_ / "par");
        ResetListLook();
        for (auto& [k, v] : c.okna2) ParSet("par\\okna2.par", k, v);
        for (auto& [k, v] : c.oknag) ParSet("par\\oknag.par", k, v);
        ParFlush();
        forms::Colour text = 0x000001, paper = 0xD0FFD0;
        LoadEditFonts("fWin", text, paper);
        EXPECT_EQ(EntryWindowLook().FontName, c.font) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(paper, c.paper) << c.name;
        EXPECT_EQ(GlobalLook(), c.global) << c.name;
        if (c.global) {
            EXPECT_EQ(EntryWindowLook().CellHeight, 20) << c.name;
        }
        ResetListLook();
        SetGlobalLook(false);
    }
}

}  // namespace
}  // namespace zido::testing

// The record-file window over a real file: set-up, reading, writing and
// appending, the scrambling hooks, the locks it takes, and the list keys
// that work on records (through the script front end).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "services/codepage.h"
#include "platform/forms/keys.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

TEST_F(SoubTest, SetupOpensTheFileAndStartsOnTheRowAsked) {
    struct Case {
        std::string name;
        std::string content;  // of data/zdravpoj.dta; "-" for no file
        std::string file;     // as given to Setup
        int start;
        int rows, current;
    };
    const std::string twelve(12 * 28, 'a');
    const Case cases[] = {
        {"start row 99999 starts on the last record", twelve, "zdravpoj.dta", 99999, 12, 12},
        {"a start row within the file stays", twelve, "zdravpoj.dta", 5, 12, 5},
        {"the name matches whatever its case", twelve, "ZDRAVPOJ.DTA", 99999, 12, 12},
        {"an empty file starts on row 0", "", "zdravpoj.dta", 99999, 0, 0},
        {"a missing file is made empty", "-", "zdravpoj.dta", 99999, 0, 0},
        {"a 1-byte file counts as missing", "x", "zdravpoj.dta", 99999, 0, 0},
        {"'=' and a full path opens that path", twelve, "=" + ProgramFolder("data") + "zdravpoj.dta", 99999, 12,
         12},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();  // no row kept from the case before
        std::filesystem::remove(dir_ / "data" / "zdravpoj.dta");
        if (c.content != "-") Write("data/zdravpoj.dta", c.content);
        TfZdravPoj w;
        w.Open(c.file, KeyOrderMode::Physical, c.start);
        EXPECT_EQ(w.Rows(), c.rows) << c.name;
        EXPECT_EQ(w.Current(), c.current) << c.name;
        EXPECT_TRUE(Exists("data/zdravpoj.dta")) << c.name;
        if (c.content == "x") {
            EXPECT_EQ(Read("data/zdravpoj.dta"), "") << c.name;
        }
        // The file is held with a read lock until Finish.
        EXPECT_EQ(Locks(), std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R"}) << c.name;
        w.Finish();
        EXPECT_TRUE(Locks().empty()) << c.name;
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(SoubTest, AMissingFolderIsReportedAndTheWindowShowsNothing) {
    TfZdravPoj w;
    w.Open("=" + ProgramFolder("nikde") + "zdravpoj.dta");
    EXPECT_EQ(w.Rows(), 0);
    // The lock finds no folder either.
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"ERR 3 - neexistuje složka "_cp + Utf8ToCp1250((dir_ / "nikde").string()),
                                        "Uz: 01 otvira soubor: =" + ProgramFolder("nikde") +
                                            "zdravpoj.dta err      3 - neexistuje složka "_cp +
                                            Utf8ToCp1250((dir_ / "nikde").string())}));
    w.Finish();
}

TEST_F(SoubTest, RowsAreReadIntoTheListAndRecordsIntoTheRecordBuffer) {
    WriteRecords(Numbered(12));
    TfZdravPoj w;
    w.Open();
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows("Pojišťovna 12"_cp));
        EXPECT_TRUE(rig.script.Shows("12/     12")) << rig.script.ScreenText();
        EXPECT_EQ(w.Title(1), "Kód"_cp);
        EXPECT_EQ(w.Title(2), "Název"_cp);
    });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    EXPECT_EQ(w.GetCurrentRow(), -1);

    w.ReadRecord(3);
    EXPECT_EQ(w.rec.name.str(), "Pojišťovna 3         "_cp.substr(0, 20));
    // Rows outside the file leave the buffer as it was.
    w.ReadRecord(0);
    w.ReadRecord(13);
    EXPECT_EQ(w.rec.code.str(), "03");
    w.UnpackRecord();
    EXPECT_EQ(w.Field(1).Value, "03");
    w.Finish();
}

TEST_F(SoubTest, WritesAndAppendsGoToTheirRecords) {
    WriteRecords(Numbered(3));
    TfZdravPoj w;
    w.Open();
    w.rec = Insurer("22", "Nahrazena");
    w.WriteRecord(2);
    w.rec = Insurer("99", "Mimo");
    w.WriteRecord(0);
    w.WriteRecord(4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pojišťovna 1"_cp, "Nahrazena", "Pojišťovna 3"_cp}));

    w.rec = Insurer("44", "Nová"_cp);
    w.AppendRecord(0);
    EXPECT_EQ(w.Rows(), 4);
    EXPECT_EQ(w.Current(), 4);
    EXPECT_EQ(Names().back(), "Nová"_cp);
    w.Finish();
}

TEST_F(SoubTest, AppendGoesAfterTheRecordsAnotherStationAppended) {
    WriteRecords(Numbered(2));
    TfZdravPoj a, b;
    a.Open();
    b.Open();
    b.rec = Insurer("03", "Od stanice B");
    b.AppendRecord(0);
    // A still counts two rows; its new record must not land on B's.
    a.rec = Insurer("04", "Od stanice A");
    a.AppendRecord(0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pojišťovna 1"_cp, "Pojišťovna 2"_cp, "Od stanice B", "Od stanice A"}));
    EXPECT_EQ(a.Rows(), 4);
    a.Finish();
    b.Finish();
}

TEST_F(SoubTest, AppendWaitsForTheUpdateLockOfAnotherStation) {
    WriteRecords(Numbered(1));
    TfZdravPoj w;
    w.Open();
    OtherStationHolds("ZDRAVPOJ.DT+", 'W');
    std::vector<std::string> seen;
    waits_.OnWait([&] {
        seen = Locks();
        OtherStationEnds();
    });
    w.rec = Insurer("02", "Druhá"_cp);
    w.AppendRecord(0);
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.substr(0, 30), "Soubor ZDRAVPOJ.DT+ W užívá 02"_cp);
    EXPECT_EQ(seen, (std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R", "ZDRAVPOJ.DT+|02  |W"}));
    EXPECT_EQ(Names().back(), "Druhá"_cp);
    // The update lock is let go at once; the read lock stays until Finish.
    EXPECT_EQ(Locks(), std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R"});
    w.Finish();
}

TEST_F(SoubTest, TheAppendedRecordCounterIsKeptInTheDataFoldersMasterJob) {
    WriteRecords(Numbered(10));
    JobSetIn(ProgramFolder("data"), "ZDRAVPOJ", "7");
    TfZdravPoj w;
    w.SetCounterRequest();
    w.Open();
    EXPECT_EQ(w.GetCounterValue(), 7);
    EXPECT_EQ(w.GetSortedRows(), 3);
    w.rec = Insurer("11", "Jedenáctá"_cp);
    w.AppendRecord(0);
    EXPECT_EQ(JobGetIn(ProgramFolder("data"), "ZDRAVPOJ"), "    8");
    EXPECT_EQ(w.GetCounterValue(), 8);
    w.Finish();

    // A file made anew empties the counter.
    std::filesystem::remove(dir_ / "data" / "zdravpoj.dta");
    TfZdravPoj again;
    again.SetCounterRequest();
    again.Open();
    EXPECT_EQ(JobGetIn(ProgramFolder("data"), "ZDRAVPOJ"), "");
    again.Finish();
}

TEST_F(SoubTest, ScramblingWritesAScrambledCopyAndReadsThePlainRecord) {
    SetScrambleKey(BuildScrambleKey());
    WriteRecords(Numbered(2));
    TfZdravPoj w;
    w.Open();
    const std::string plain = Insurer("01", "Novák Jan"_cp).name.str();
    const std::string scrambled = ScrambleText(plain, ScrambleKey());
    ASSERT_NE(scrambled, plain);

    // Switched off: the hooks are never called.
    w.ReadRecord(1);
    w.rec = Insurer("01", "Novák Jan"_cp);
    w.WriteRecord(1);
    EXPECT_EQ(w.scramble_calls, 0);
    EXPECT_EQ(Records()[0].name.str(), plain);

    // Switched on: two writes of the same buffer store it scrambled once,
    // and the buffer keeps the plain record.
    SetScrambleSwitch(true);
    w.WriteRecord(1);
    w.WriteRecord(1);
    EXPECT_EQ(w.rec.name.str(), plain);
    EXPECT_EQ(Records()[0].name.str(), scrambled);
    w.rec = Insurer("", "");
    w.ReadRecord(1);
    EXPECT_EQ(w.rec.name.str(), plain);
    // The list shows the plain name too.
    w.ReadRow(1);
    EXPECT_EQ(w.shown.name.str(), plain);
    SetScrambleSwitch(false);
    SetScrambleKey("");
    w.Finish();
}

TEST_F(SoubTest, SpaceEditsTheRecordThroughTheEditWindow) {
    WriteRecords(Numbered(3));
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
    rig.script.Key(kVkSpace)
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fAkt");
            EXPECT_TRUE(rig.script.Shows(" Zdravotní pojišťovna  Uživatel:01"_cp)) << rig.script.ScreenText();
            EXPECT_TRUE(rig.script.Shows("plný název"_cp));
            EXPECT_EQ(w.GetCurrentField(), 1);
        })
        .Key(kVkDown)
        .Wait(20)  // the field's text is selected 10 ms after it got the focus
        .Type("VZP")
        .Key(FunctionKey(2))
        .Then([&] { EXPECT_TRUE(rig.script.Shows("VZP")); })
        .Key(kVkEscape);
    w.ShowModal();
    EXPECT_FALSE(w.Cancelled());
    EXPECT_TRUE(w.ChangedData());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Pojišťovna 1"_cp, "VZP", "Pojišťovna 3"_cp}));
    EXPECT_EQ(Records()[1].name.size(), 20u);
    // Where the edit window stood is kept.
    EXPECT_EQ(ParGet("par\\okna2.par", "fZdravPoj AktLeft"), "0152");
    EXPECT_TRUE(messages_.messages().empty());
    w.Finish();
}

// While station A edits record 2, station B changes it: A's edit is refused
// and B's change stays.
TEST_F(SoubTest, AnEditOfARecordAnotherStationChangedMeanwhileIsRefused) {
    struct Case {
        std::string name;
        std::string changed_to;  // by station B
    };
    const Case cases[] = {
        {"another name", "Zdravotní pojišťovna"_cp},
        // Two characters exchanged keep the byte sum of the record.
        {"the same bytes in another order", "Pojišťovna 2"_cp},
    };
    for (const Case& c : cases) {
        std::vector<tInsurer> records = Numbered(3);
        records[1] = Insurer("02", "Pojišťovan 2"_cp);
        WriteRecords(records);
        messages_.clear();
        TfZdravPoj a, b;
        a.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
        b.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
        rig.script.Key(kVkSpace)
            .Key(kVkDown)
            .Wait(20)
            .Type("Moje oprava")
            .Then([&] {
                b.ReadRecord(2);
                b.rec.name = Insurer("", c.changed_to).name;
                b.WriteRecord(2);
            })
            .Key(FunctionKey(2))
            .Key(kVkEscape);
        a.ShowModal();
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vaše opravy neplatí, větu změnil jiný uživatel"_cp})
            << c.name;
        EXPECT_EQ(Names()[1], c.changed_to) << c.name;
        EXPECT_FALSE(a.ChangedData()) << c.name;
        a.Finish();
        b.Finish();
    }
}

// The same with station B a process of its own (user 02), as two stations
// on one data folder are.
TEST_F(SoubTest, AnEditIsRefusedWhenAnotherStationProcessChangedTheRecord) {
    WriteRecords(Numbered(3));
    TfZdravPoj a;
    a.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
    std::vector<std::string> locks_meanwhile;
    int child_status = -1;
    rig.script.Key(kVkSpace)
        .Key(kVkDown)
        .Wait(20)
        .Type("Moje oprava")
        .Then([&] {
            pid_t pid = ::fork();
            if (pid == 0) {
                StationSettings s = Settings();
                s.UserCode = "02";
                s.UserNumber = 2;
                ScopedSettings station_b(s);
                TfZdravPoj b;
                b.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
                b.ReadRecord(2);
                b.rec.name = Insurer("", "Od stanice B").name;
                b.WriteRecord(2);
                const bool both_read = Locks() == std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R", "ZDRAVPOJ.DTA|02  |R"};
                b.Finish();
                ::_exit(both_read ? 0 : 1);
            }
            ASSERT_GT(pid, 0);
            ::waitpid(pid, &child_status, 0);
        })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    a.ShowModal();
    EXPECT_TRUE(WIFEXITED(child_status) && WEXITSTATUS(child_status) == 0) << child_status;
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vaše opravy neplatí, větu změnil jiný uživatel"_cp});
    EXPECT_EQ(Names()[1], "Od stanice B");
    EXPECT_EQ(Locks(), std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R"});
    a.Finish();
}

TEST_F(SoubTest, F4AddsARecordUnlessTheFileIsRefused) {
    WriteRecords(Numbered(2));
    TfZdravPoj w;
    w.Open();
    w.rec = Insurer("", "");
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("7")
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(w.GetCurrentField(), 2); })
        .Wait(20)
        .Type("Nová pojišťovna"_cp)
        .Key(kVkReturn)
        .Wait(20)
        .Type("NP")
        .Key(kVkReturn)  // Enter on the last field confirms
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZdravPoj");
            EXPECT_TRUE(rig.script.Shows("Nová pojišťovna"_cp));
            EXPECT_TRUE(rig.script.Shows("3/      3")) << rig.script.ScreenText();
        })
        .Key(kVkEscape);
    w.ShowModal();
    ASSERT_EQ(Records().size(), 3u);
    EXPECT_EQ(Records()[2].code.str(), "07");
    EXPECT_EQ(Records()[2].abbr.str(), "NP ");
    w.Finish();

    // Listed in "par\zakakt.par": F4 does nothing, without a message.
    ParSet("par\\zakakt.par", "zdravpoj.dta", "A");
    TfZdravPoj refused;
    refused.Open();
    rig.script.Key(FunctionKey(4)).Then([&] { EXPECT_EQ(rig.app.Forms().size(), 1u); }).Key(kVkEscape);
    refused.ShowModal();
    EXPECT_EQ(Records().size(), 3u);
    EXPECT_TRUE(messages_.messages().empty());
    refused.Finish();
}

TEST_F(SoubTest, F8AsksAndMarksTheCurrentRecord) {
    WriteRecords(Numbered(3));
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 2);
    // The buffer holds another record: F8 still marks the current one.
    w.ReadRecord(3);
    rig.script.Key(FunctionKey(8))
        .Then([&] { EXPECT_TRUE(rig.script.Shows("Zrušit záznam?"_cp)); })
        .Key('N')
        .Key(FunctionKey(8))
        .Key('A')
        .Key(kVkEscape);
    w.ShowModal();
    std::vector<tInsurer> r = Records();
    EXPECT_EQ(r[0].abbr.str(), "P1 ");
    EXPECT_EQ(r[1].abbr.str(), "xxx");
    EXPECT_EQ(CutBlanksRight(r[1].name.view()), "Pojišťovna 2"_cp);
    EXPECT_EQ(r[2].abbr.str(), "P3 ");
    w.Finish();
}

TEST_F(SoubTest, F3SearchesTheRecordsAndEndShowsTheLastPage) {
    WriteRecords(Numbered(100));
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 1);
    rig.script.Key(kVkEnd)
        .Then([&] {
            EXPECT_EQ(w.Current(), 100);
            EXPECT_TRUE(rig.script.Shows("Pojišťovna 100"_cp));
        })
        .Key(FunctionKey(3))
        .Type("ovna 42")
        .Key(FunctionKey(3))
        .Then([&] { EXPECT_EQ(w.Current(), 42); })
        .Key(kVkReturn);
    w.ShowModal();
    EXPECT_EQ(w.GetCurrentRow(), 42);
    w.Finish();
}

// The search reads the rows ahead in blocks of about 64 KB (2,340 rows of 28
// bytes): the rows found are those read one by one, across a block's end too.
TEST_F(SoubTest, F3FindsTheNextRowThatHoldsTheText) {
    struct Case {
        std::string name;
        int start;  // the current row when F3 is pressed
        std::string text;
        int found;  // the current row after the search
    };
    const Case cases[] = {
        {"the first row, after the last", 5000, "ovna 1", 1},
        {"a middle row, in the second block", 1, "ovna 2500", 2500},
        {"the last row", 1, "ovna 5000", 5000},
        {"not found: the row stays", 1200, "ovna 6000", 1200},
        {"past the last row to the first rows", 4000, "ovna 3999", 3999},
        {"the text without blanks", 1, "POJISTOVNA2345", 2345},
    };
    WriteRecords(Numbered(5000));
    for (const Case& c : cases) {
        TfZdravPoj w;
        // The window opens on the start row, not where the last case left it.
        ParSet(kWindowKeyFile, "fZdravPoj Index", "");
        w.Open("zdravpoj.dta", KeyOrderMode::Physical, c.start);
        ASSERT_EQ(w.Current(), c.start) << c.name;
        rig.script.Key(FunctionKey(3)).Type(c.text).Key(FunctionKey(3)).Key(kVkReturn);
        w.ShowModal();
        EXPECT_EQ(w.GetCurrentRow(), c.found) << c.name;
        w.Finish();
    }
}

// A record another station changes between two searches is seen by the
// second, although the first read it ahead: rows 2500 and 4000 hold the
// text, the first search finds row 2500, station b writes the text into row
// 2600, and the second search for the same text finds row 2600, not 4000.
TEST_F(SoubTest, ASearchSeesARecordAnotherStationChangedAfterTheLastSearch) {
    std::vector<tInsurer> records = Numbered(5000);
    records[3999] = Insurer("00", "Pojišťovna 2500"_cp);
    WriteRecords(records);
    TfZdravPoj a, b;
    a.Open("zdravpoj.dta", KeyOrderMode::Physical, 1);
    b.Open("zdravpoj.dta", KeyOrderMode::Physical, 1);
    rig.script.Key(FunctionKey(3))
        .Type("ovna 2500")
        .Key(FunctionKey(3))
        .Then([&] {
            EXPECT_EQ(a.Current(), 2500);
            b.ReadRecord(2600);
            b.rec.name = Insurer("", "Pojišťovna 2500"_cp).name;
            b.WriteRecord(2600);
        })
        .Key(FunctionKey(3))
        .Key(FunctionKey(3))
        .Key(kVkReturn);
    a.ShowModal();
    EXPECT_EQ(a.GetCurrentRow(), 2600);
    a.Finish();
    b.Finish();
}

}  // namespace
}  // namespace zido::testing

// The transfer of the month into the cumulative payroll record.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>

#include "closing/tests/closing_fixture.h"
#include "employees/Employee.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/common/tests/other_station.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using Kind = TransferOutcome::Kind;

// The tests run the month's transfer in a scratch folder: they write the record mlnar.dta and the
// sheets ml.dta, start the transfer and compare the files, messages and questions it leaves.
// TransferMonth serves where the dialogue does not matter; AddMonthToCumulative takes a scripted
// or real set of questions. State passes from one transfer to the next through the data folder,
// above all through the journal mlnarjrn.dta, so a loop that transfers the same month again must
// clear that journal first. Later tests cover the merge at the borders of its pieces, a station
// killed in mid-transfer, refused input, and the sort order.
class Transfer : public ClosingTest {};

// Each case runs a whole transfer of month 3 and compares the record as text, so rounding,
// summing, dropping and sorting are checked together on what reaches the disk.
TEST_F(Transfer, LinesAreRoundedSummedAndSortedIntoTheRecord) {
    struct Case {
        std::string what;
        int year;
        std::vector<tCumulativeItem> old;
        std::vector<tSheetLine> lines;
        // An item's text is number;key;month;amount in hundredths;cost centre. A line of 1000 for
        // key 101 in month 3 thus reads 00001;101;3;100000;00010, where 00010 is the cost centre
        // Line and Item give when none is passed. In the second case 1000 + 500.25 gives 150025
        // under cost centre 00011.
        std::vector<std::string> record;
    } cases[] = {
        {"a line of 0.005 becomes 0.01, one of -0.004 is dropped", 2026, {},
         {Line("00001", 101, 1000), Line("00001", 300, 0.005L), Line("00001", 301, -0.004L)},
         {"00001;101;3;100000;00010", "00001;300;3;1;00010"}},
        {"two lines of a key: one item, the cost centre of the first", 2026, {},
         {Line("00001", 101, 1000, "00011"), Line("00001", 101, 500.25L, "00012")},
         {"00001;101;3;150025;00011"}},
        {"old items of 0 are dropped, the others kept before the month", 2026,
         {Item("00001", 101, 1, 900), Item("00001", 102, 2, 0)},
         {Line("00001", 101, 1000)},
         {"00001;101;1;90000;00010", "00001;101;3;100000;00010"}},
        {"from 2021 keys 201, 202, 311, 314 and 315 are not kept", 2021, {},
         {Line("00001", 101, 1), Line("00001", 201, 2), Line("00001", 202, 3), Line("00001", 311, 4),
          Line("00001", 314, 5), Line("00001", 315, 6), Line("00001", 312, 7)},
         {"00001;101;3;100;00010", "00001;312;3;700;00010"}},
        {"in 2020 they are", 2020, {},
         {Line("00001", 101, 1), Line("00001", 201, 2), Line("00001", 315, 6)},
         {"00001;101;3;100;00010", "00001;201;3;200;00010", "00001;315;3;600;00010"}},
        {"employees by the upper-cased number, then month and key", 2026,
         {Item("0000b", 101, 2, 5)},
         {Line("0000A", 385, 1), Line("0000A", 101, 2), Line("00001", 101, 3)},
         {"00001;101;3;300;00010", "0000A;101;3;200;00010", "0000A;385;3;100;00010", "0000b;101;2;500;00010"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder goes as a whole because the journal of the case before is in it. With that
        // journal left, month 3 would count as transferred and the case would end in AlreadyDone.
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::create_directories(dir_ / "data");
        // A case without old items has no mlnar.dta at all, so the transfer must also start a
        // record from nothing.
        if (!c.old.empty()) WriteData("mlnar.dta", Bytes(c.old));
        WriteData("ml.dta", Bytes(c.lines));
        const TransferOutcome o = TransferMonth(3, c.year);
        EXPECT_EQ(o.kind, Kind::Done);
        EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")), c.record);
        // MLNAR.WRK keeps the record as it was before the month, byte for byte, items of 0
        // included. Where there was no record it is empty, which is what Bytes gives for no items.
        EXPECT_EQ(ReadData("MLNAR.WRK"), Bytes(c.old));
        // narust.wrk is the new record while it waits beside the old one; after a finished
        // transfer it must be gone.
        EXPECT_FALSE(Has("narust.wrk"));
    }
    // This list lies beside the data folder, so clearing that folder does not remove it. Only its
    // heading is expected.
    EXPECT_EQ(Read("prot_prohl.txt"), "SEZNAM CHYBÉJÍCÍCH PROHLÁŠENÍ K DANI\r\n"_cp);
}

TEST_F(Transfer, WithoutGrossWagesTheUserDecides) {
    // The refusal comes first on purpose: its checks that MLNAR.WRK and the journal do not exist
    // would fail after a transfer that was carried out in the same folder.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        WriteData("mlnar.dta", "");
        WriteData("ml.dta", "");
        WriteData("mzdy.dta", "gross");
        ScriptedQuestions ask;
        ask.months.push_back("05");
        // The script holds one month and one answer, and the check of ask.asked below proves that
        // they are used in this order: the month first, then whether to go on.
        ask.answers.push_back(yes);
        messages_.clear();
        const TransferOutcome o = AddMonthToCumulative("05", "2026", ask);
        EXPECT_EQ(ask.asked, (std::vector<std::string>{"month 05", "POKRAČOVAT VE ZPRACOVÁNÍ ?"_cp}));
        // Stops the test before messages()[0] is read from an empty list.
        ASSERT_GE(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0], "POZOR ! Zido přenášené do nárustu neobsahují hrubé mzdy."_cp);
        if (!yes) {
            EXPECT_EQ(o.kind, Kind::Refused);
            EXPECT_TRUE(o.Stops());
            EXPECT_EQ(messages_.messages().back(), "Přenos do nárustu se neprovede."_cp);
            EXPECT_FALSE(Has("MLNAR.WRK"));
            EXPECT_FALSE(Has("narust.wrk"));
            EXPECT_FALSE(Has("mlnarjrn.dta"));
            // A refusal must leave mzdy.dta under its own name, since the rename to the month's
            // number belongs to a transfer that is carried out.
            EXPECT_EQ(ReadData("mzdy.dta"), "gross");
        } else {
            EXPECT_EQ(o.kind, Kind::Done);
            EXPECT_EQ(ReadData("mlnar.dta"), "");
            // The finished transfer renames the gross file by the month in three digits: month 05
            // turns mzdy.dta into mzdy.005.
            EXPECT_EQ(ReadData("mzdy.005"), "gross");
            EXPECT_FALSE(Has("mzdy.dta"));
        }
    }
}

TEST_F(Transfer, TheMonthQuestionTakesTheClosingsMonthOnlyAndEscStopsWithNothingWritten) {
    const std::string old = Bytes(std::vector{Item("00001", 101, 1, 900)});
    WriteData("mlnar.dta", old);
    WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 1000)}));
    // Taken after the input files are written, so the comparison below shows only what the refused
    // transfer itself did.
    const auto before = Snapshot();
    {
        ScriptedQuestions ask;
        ask.months = {std::string("01"), std::nullopt};  // January would move the year away
        const TransferOutcome o = AddMonthToCumulative("02", "2026", ask);
        EXPECT_EQ(o.kind, Kind::Refused);
        // The month is asked twice: 01 is turned down with a message and asked again, and the
        // missing second value stands for Esc, which ends in Refused.
        EXPECT_EQ(ask.asked, (std::vector<std::string>{"month 02", "month 02"}));
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{"Do nárustu lze přenést jen zpracovávaný měsíc 02/2026."_cp});
        EXPECT_EQ(Snapshot(), before);
        // Checked apart from the snapshot, because the list of declarations is written outside the
        // data folder.
        EXPECT_FALSE(Exists("prot_prohl.txt"));
    }
    {
        ScriptedQuestions ask;
        // A month typed as one digit is taken as the closing's month 02. That this run ends in
        // Done also shows that the refusal above left no journal entry behind.
        ask.months = {std::string("2")};
        EXPECT_EQ(AddMonthToCumulative("02", "2026", ask).kind, Kind::Done);
        EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")),
                  (std::vector<std::string>{"00001;101;1;90000;00010", "00001;101;2;100000;00010"}));
    }
}

TEST_F(Transfer, TheProgramsValueFormAsksTheMonth) {
    forms::Rig rig;
    WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 1000)}));
    tEmployee known = BlankEmployee();
    known.personalNo = "00001";
    // The employee is known here so that no message about a number not found is added. The check
    // of the messages below expects exactly one.
    WriteData("pr2000.dta", Bytes(std::vector{known}));
    // Esc in the form: nothing is written.
    rig.script.Key(forms::kVkEscape);
    EXPECT_EQ(AddMonthToCumulative("03", "2026", DialogQuestions()).kind, Kind::Refused);
    // The script must be used up: a key left over would mean that the form closed early or was not
    // shown again.
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(Has("mlnar.dta"));
    EXPECT_FALSE(Exists("prot_prohl.txt"));
    // Another month typed is refused and the form asked again; the month
    // offered confirmed with Enter is transferred.
    rig.script.Type("4").Key(forms::kVkReturn).Key(forms::kVkReturn);
    EXPECT_EQ(AddMonthToCumulative("03", "2026", DialogQuestions()).kind, Kind::Done);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Do nárustu lze přenést jen zpracovávaný měsíc 03/2026."_cp});
    EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")), std::vector<std::string>{"00001;101;3;100000;00010"});
}

TEST_F(Transfer, TheReliefOf2020IsAskedInItsMonths) {
    WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 1000)}));
    ScriptedQuestions ask;
    ask.months = {std::string("06")};
    // The one answer is meant for the question about the relief. The sheets hold a line of key
    // 101, so the question about missing gross wages does not use it up.
    ask.answers = {true};
    const TransferOutcome o = AddMonthToCumulative("06", "2020", ask);
    EXPECT_EQ(o.kind, Kind::Done);
    // The answer yes leaves relief false in the outcome; a change to how the answer is stored must
    // keep this direction.
    EXPECT_FALSE(o.relief);
    EXPECT_EQ(ask.asked.back(), "Využijete za 06/2020 ANTIVIRUS C ?"_cp);
}

TEST_F(Transfer, ARepeatedTransferChangesNothing) {
    // January and April take different paths: January moves the old record into the archive
    // Mlnr2025.dta, April adds to the record in place. The repeat must be harmless in both.
    for (int month : {1, 4}) {
        SCOPED_TRACE(month);
        WriteData("mlnar.dta", Bytes(std::vector{Item("00001", 101, 1, 900)}));
        WriteData("Mlnr2025.dta", "old archive");
        // Each round starts without a journal, so the state of the January round does not reach
        // the April one. In the first round there is nothing to remove, which
        // std::filesystem::remove accepts without an error.
        std::filesystem::remove(dir_ / "data" / "mlnarjrn.dta");
        WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 1000)}));
        ASSERT_EQ(TransferMonth(month, 2026).kind, Kind::Done);
        const auto after = Snapshot();
        // The net-wage run of the month run once more, the closing again.
        WriteData("mzdy.dta", "again");
        messages_.clear();
        ScriptedQuestions ask;
        // Two digits and the closing zero, so it fits months 1 to 12 only in the form 01 to 12.
        char mm[3];
        std::snprintf(mm, sizeof mm, "%02d", month);
        EXPECT_EQ(AddMonthToCumulative(mm, "2026", ask).kind, Kind::AlreadyDone);
        // The repeat is recognised before the user is asked anything, even the month.
        EXPECT_TRUE(ask.asked.empty());
        // The test wrote this file after the snapshot, so it is taken away before comparing. Had
        // the repeat renamed it to mzdy.001 or mzdy.004, that file would now show up as a
        // difference.
        std::filesystem::remove(dir_ / "data" / "mzdy.dta");
        EXPECT_EQ(Snapshot(), after);
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_EQ(messages_.messages()[0], "Poslední přenos do nárustu byl proveden za měsíc "_cp + mm +
                                               "/2026. Měsíc "_cp + mm + "/2026 se znovu nepřenáší."_cp);
    }
    // An earlier month after a later one is not added either.
    EXPECT_EQ(TransferMonth(3, 2026).kind, Kind::AlreadyDone);
}

TEST_F(Transfer, JanuaryMovesTheOldYearToItsArchiveOnce) {
    const std::string year2025 = Bytes(std::vector{Item("00001", 101, 12, 900)});
    WriteData("mlnar.dta", year2025);
    WriteData("Mlnr2025.dta", "copy of November");  // the copy a closing refreshes
    WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 1000)}));
    ASSERT_EQ(TransferMonth(1, 2026).kind, Kind::Done);
    // The archive takes the name of the year before the closing's, 2025 for 01/2026, and the whole
    // old record replaces the copy that was there.
    EXPECT_EQ(ReadData("Mlnr2025.dta"), year2025);
    EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")), std::vector<std::string>{"00001;101;1;100000;00010"});
    // The new year starts from an empty record, so the state before the month is empty too.
    // Putting the old year here would bring its items back into 2026.
    EXPECT_EQ(ReadData("MLNAR.WRK"), "");
    // The protocol lines of the transfer, after the prefix of each line.
    std::vector<std::string> protocol;
    // Lines without a run of twelve blanks are passed over; from the others the text after those
    // blanks is kept. The old record held one item, yet the line for opening mlnar.dta shows no
    // count, since January does not read the old year into the new one.
    for (const tProtocolRecord& r : RecordsOfBytes<tProtocolRecord>(ReadData("PROTOKOL.PRT"))) {
        const std::string line = r.line.str();
        if (const auto at = line.find("            "); at != std::string::npos)
            protocol.push_back(CutBlanksLeft(line.substr(at)));
    }
    EXPECT_EQ(protocol, (std::vector<std::string>{"Měsíc 01"_cp, "Open mlnar.dta           ", "Open ml.dta          1",
                                                   "Close mlnar.dta          1",
                                                   "Přejmenování mlnar.dta na Mlnr2025.dta"_cp,
                                                   // No employee file: the line's number is named.
                                                   "Nenalezeno osč : 00001, řádků ML: 1"_cp}));
    // The January of the new year again: the archive stays the old year.
    EXPECT_EQ(TransferMonth(1, 2026).kind, Kind::AlreadyDone);
    // A second January run as a real transfer would put the new year's record over the old one in
    // the archive and lose 2025. The journal prevents this.
    EXPECT_EQ(ReadData("Mlnr2025.dta"), year2025);
}

// Twelve transfers run one on top of the other without clearing the folder, so a fault in one
// month is carried on and shows in the record of the year.
TEST_F(Transfer, AYearBuiltMonthByMonthAndTheNextJanuary) {
    std::string expectedText;
    // The wanted record is read from a text file with one item a line,
    // number;key;month;amount;cost centre. Amounts are in whole units here, not in the hundredths
    // of ItemTexts, and empty lines and those beginning with a semicolon are skipped.
    ASSERT_EQ(ReadWholeFile(ZIDO_CLOSING_TEST_FOLDER "/year2026.expected", expectedText), 0);
    std::vector<tCumulativeItem> expected;
    std::istringstream in(expectedText);
    for (std::string l; std::getline(in, l);) {
        if (l.empty() || l[0] == ';') continue;
        std::istringstream f(l);
        std::string pn, key, month, amount, cc;
        std::getline(f, pn, ';');
        std::getline(f, key, ';');
        std::getline(f, month, ';');
        std::getline(f, amount, ';');
        std::getline(f, cc, ';');
        expected.push_back(Item(pn, std::stoi(key), std::stoi(month), std::stold(amount), cc));
    }
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Key 385 comes twice for 00001 with different cost centres: 10000.20 + 5000.25 makes one
        // item of 15000.45 under the first line's 00010. The amount for 00002 changes with the
        // month, so items put under a wrong month are noticed.
        std::vector<tSheetLine> lines = {Line("00001", 2, 160), Line("00001", 101, 20000),
                                         Line("00001", 385, 10000.20L), Line("00001", 385, 5000.25L, "00011"),
                                         Line("00002", 101, 25000 + month, "00020"),
                                         Line("00002", 201, 100, "00020")};
        // Position 4 is just before the first line of 00002, so the line of key 43 stays with its
        // employee. The key occurs in July alone.
        if (month == 7) lines.insert(lines.begin() + 4, Line("00002", 43, 8, "00020"));
        WriteData("ml.dta", Bytes(lines));
        WriteData("mzdy.dta", "gross " + std::to_string(month));
        // The second gross file exists in even months only. In odd months the transfer must do
        // without it, and no mzdy_a file of that month may appear.
        if (month % 2 == 0) WriteData("mzdy_a.dta", "other " + std::to_string(month));
        // January finds no record, which counts as an empty one in the comparison with MLNAR.WRK.
        const std::string before = Has("mlnar.dta") ? ReadData("mlnar.dta") : "";
        ASSERT_EQ(TransferMonth(month, 2026).kind, Kind::Done);
        EXPECT_EQ(ReadData("MLNAR.WRK"), before);
        char name[16];
        std::snprintf(name, sizeof name, "mzdy.%03d", month);
        EXPECT_EQ(ReadData(name), "gross " + std::to_string(month));
        std::snprintf(name, sizeof name, "mzdy_a.%03d", month);
        EXPECT_EQ(Has(name), month % 2 == 0);
    }
    // The texts are compared first because a failure there can be read; the bytes after them also
    // cover what the texts do not show.
    EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")), ItemTexts(Bytes(expected)));
    EXPECT_EQ(ReadData("mlnar.dta"), Bytes(expected));

    WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 21000)}));
    ASSERT_EQ(TransferMonth(1, 2027).kind, Kind::Done);
    // The next January archives the year under 2026 exactly as the twelve transfers built it.
    EXPECT_EQ(ReadData("Mlnr2026.dta"), Bytes(expected));
    EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")), std::vector<std::string>{"00001;101;1;2100000;00010"});
    EXPECT_EQ(ReadData("MLNAR.WRK"), "");
}

// A small run so that the sort of the tests spills to its work file.
SortParams SmallRuns() {
    SortParams p = CumulativeSortParams();
    // A fourth record already goes to the work file. The other limits stay those of the real
    // transfer.
    p.runLimit = 3;
    return p;
}

// The month's lines are merged into the record, which is kept in order; a
// record out of order (written elsewhere) has all its items sorted with the
// lines instead, into the same record, with the lines' report items, protocol
// and question made once.
TEST_F(Transfer, TheMonthIsMergedIntoTheRecordAndARecordOutOfOrderIsSortedWhole) {
    struct Case {
        std::string what;
        std::optional<std::vector<tCumulativeItem>> old;  // none: no record at all
        std::vector<tSheetLine> lines;
        std::vector<std::string> record;
        // The count at Close is that of the items before summing, without those of 0. In the first
        // case 3 old items and 2 lines give 5 although the record ends with 4; in the case out of
        // order 5 old items less one of 0 and 3 lines give 7.
        std::vector<std::string> protocol;
    } cases[] = {
        {"the record holds the month's employee and key already: one item, the record's first",
         std::vector{Item("00001", 101, 3, 100, "00099"), Item("00001", 102, 3, 5), Item("00002", 101, 2, 7)},
         {Line("00001", 101, 1000, "00011"), Line("00002", 101, 20)},
         {"00001;101;3;110000;00099", "00001;102;3;500;00010", "00002;101;2;700;00010", "00002;101;3;2000;00010"},
         {"Open mlnar.dta          3", "Open ml.dta          2", "Close mlnar.dta          5"}},
        {"an empty record", std::vector<tCumulativeItem>{}, {Line("00002", 101, 20), Line("00001", 101, 10)},
         {"00001;101;3;1000;00010", "00002;101;3;2000;00010"},
         {"Open mlnar.dta           ", "Open ml.dta          2", "Close mlnar.dta          2"}},
        {"an empty month", std::vector{Item("00001", 101, 1, 1), Item("00001", 101, 2, 0), Item("00001", 102, 2, 2)},
         {},
         {"00001;101;1;100;00010", "00001;102;2;200;00010"},
         {"Open mlnar.dta          3", "Open ml.dta           ", "Close mlnar.dta          2"}},
        {"equal items of the record summed, an item without an amount left out",
         std::vector{Item("00001", 101, 1, 1, "00099"), Item("00001", 101, 1, 2), Item("00001", 101, 2, 0),
                     Item("00001", 102, 1, 4)},
         {Line("00001", 101, 10)},
         {"00001;101;1;300;00099", "00001;102;1;400;00010", "00001;101;3;1000;00010"},
         {"Open mlnar.dta          4", "Open ml.dta          1", "Close mlnar.dta          4"}},
        {"a record out of order", std::vector{Item("00002", 101, 1, 1), Item("00001", 101, 2, 2), Item("00001", 101, 1, 0),
                                              Item("00002", 101, 1, 3, "00020"), Item("00001", 101, 1, 4)},
         {Line("00001", 101, 10), Line("00002", 101, 20), Line("00002", 101, 30)},
         {"00001;101;1;400;00010", "00001;101;2;200;00010", "00001;101;3;1000;00010", "00002;101;1;400;00010",
          "00002;101;3;5000;00010"},
         {"Open mlnar.dta          5", "Open ml.dta          3", "Close mlnar.dta          7"}},
        {"numbers upper-cased, shorter numbers and Czech letters in the order of their texts",
         std::vector{Item("ab10", 101, 1, 1), Item("Ab1", 101, 1, 2), Item("\x9a" "0001", 101, 1, 3)},
         {Line("aB1", 101, 10), Line("\x8a" "0001", 101, 20), Line("AB10", 101, 30)},
         {"ab10;101;1;100;00010", "AB10;101;3;3000;00010", "Ab1;101;1;200;00010", "aB1;101;3;1000;00010",
          "\x9a" "0001;101;1;300;00010", "\x8a" "0001;101;3;2000;00010"},
         {"Open mlnar.dta          3", "Open ml.dta          3", "Close mlnar.dta          6"}},
    };
    for (const Case& c : cases) {
        // The result must not depend on whether the sort spills. With runs of three this happens
        // in the case out of order, where the record's items are sorted together with the lines;
        // the other cases have at most three lines to sort.
        for (const SortParams& params : {CumulativeSortParams(), SmallRuns()}) {
            SCOPED_TRACE(c.what + ", runs of " + std::to_string(params.runLimit));
            std::filesystem::remove_all(dir_ / "data");
            std::filesystem::create_directories(dir_ / "data");
            if (c.old) WriteData("mlnar.dta", Bytes(*c.old));
            WriteData("ml.dta", Bytes(c.lines));
            ScriptedQuestions ask;
            ask.months.push_back("03");
            // The answer is supplied only where the question comes, so the number of questions
            // checked below is two for an empty month and one otherwise.
            if (c.lines.empty()) ask.answers.push_back(true);  // no gross wages: go on
            ASSERT_EQ(AddMonthToCumulative("03", "2026", ask, params).kind, Kind::Done);
            EXPECT_EQ(ask.asked.size(), c.lines.empty() ? 2u : 1u);
            // The last case shows what comparing whole texts means: AB10 in month 1 gives
            // AB1001101 and AB1 gives AB101101, so the longer number comes first at the fifth
            // character, 0 against 1. The numbers keep their own spelling in the record.
            EXPECT_EQ(ItemTexts(ReadData("mlnar.dta")), c.record);
            EXPECT_EQ(ReadData("MLNAR.WRK"), c.old ? Bytes(*c.old) : "");
            EXPECT_FALSE(Has("narust.wrk"));
            std::vector<std::string> protocol;
            for (const tProtocolRecord& r : RecordsOfBytes<tProtocolRecord>(ReadData("PROTOKOL.PRT"))) {
                const std::string line = r.line.str();
                const auto at = line.find("            ");
                if (at == std::string::npos) continue;
                const std::string text = CutBlanksLeft(line.substr(at));
                // Other entries, such as the month and the numbers not found, have the same layout
                // and are left out here.
                if (text.starts_with("Open") || text.starts_with("Close")) protocol.push_back(text);
            }
            EXPECT_EQ(protocol, c.protocol);
            // The report items of each employee of the lines, made once.
            std::vector<std::string> unknown;
            // The folder holds no employee file, so every number in the sheets is reported as not
            // found. The text is cut before the dash to leave the number alone.
            for (const std::string& m : messages_.messages())
                if (m.starts_with("Nenalezeno"_cp)) unknown.push_back(m.substr(0, m.find(" - ")));
            // The wanted list follows the order of the sheets, not the sorted one, and compares
            // with the last entry only. A new case must therefore keep the lines of an employee
            // together.
            std::vector<std::string> employees;
            for (const tSheetLine& l : c.lines)
                if (employees.empty() || employees.back() != "Nenalezeno osč : "_cp + l.personalNo.str())
                    employees.push_back("Nenalezeno osč : "_cp + l.personalNo.str());
            EXPECT_EQ(unknown, employees);
            messages_.clear();
        }
    }
}

// A long record's items as wanted: the count, and the first item that
// differs shown rather than the whole record.
void ExpectItems(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    // The sizes must agree before std::mismatch runs, since it is given no end for the second list
    // and would read past it.
    ASSERT_EQ(got.size(), want.size());
    const auto differs = std::mismatch(got.begin(), got.end(), want.begin());
    // The two items are read only when the check fails, so the end of the list is not dereferenced
    // when the records agree.
    EXPECT_TRUE(differs.first == got.end()) << *differs.first << " / " << *differs.second;
}

// A record larger than a piece of the output (some 50,000 items): the merge
// goes on from piece to piece, the month's items and the sums in place.
TEST_F(Transfer, ARecordOfManyPiecesIsMergedWhole) {
    std::vector<tCumulativeItem> old;
    std::vector<tSheetLine> lines;
    std::vector<std::string> want;
    // Each employee has 31 old items, 124,000 in all, which is more than two pieces of the output.
    for (int e = 1; e <= 4000; ++e) {
        char pn[6];
        std::snprintf(pn, sizeof pn, "%05d", e);
        for (int key = 101; key <= 130; ++key) {
            old.push_back(Item(pn, key, 1, 1));
            want.push_back(std::string(pn) + ";" + std::to_string(key) + ";1;100;00010");
        }
        old.push_back(Item(pn, 101, 3, 1));
        // Key 105 comes before 101 so that the lines have to be sorted. Key 101 joins the record's
        // item of month 3, 1 + 2 = 3, while 105 is new in that month.
        lines.push_back(Line(pn, 105, 3));
        lines.push_back(Line(pn, 101, 2));
        want.push_back(std::string(pn) + ";101;3;300;00010");
        want.push_back(std::string(pn) + ";105;3;300;00010");
    }
    WriteData("mlnar.dta", Bytes(old));
    WriteData("ml.dta", Bytes(lines));
    ASSERT_EQ(TransferMonth(3, 2026).kind, Kind::Done);
    ExpectItems(ItemTexts(ReadData("mlnar.dta")), want);
}

// Items of one employee, month and key summed where the output passes from
// one piece to the next between them: the record's item or the month's first
// line is the first piece's last item, the lines after it join its sum.
TEST_F(Transfer, ASumAcrossTwoPiecesOfTheOutputIsWhole) {
    // The items that fill the first piece, the last of which waits for the
    // next piece.
    constexpr int kFirstPiece = 49'934;
    for (const bool recordItemLast : {true, false}) {
        SCOPED_TRACE(recordItemLast ? "the record's item last" : "a line last");
        std::filesystem::remove_all(dir_ / "data");
        std::filesystem::create_directories(dir_ / "data");
        std::vector<tCumulativeItem> old;
        std::vector<std::string> want;
        // The loop makes 49,932 items, 300 keys for each number. Key 102 of 99999 is the 49,933rd,
        // and the item of month 3 whose sum is tested is the 49,934th.
        for (int i = 0; i < kFirstPiece - 2; ++i) {
            char pn[6];
            std::snprintf(pn, sizeof pn, "%05d", i / 300);
            old.push_back(Item(pn, 1 + i % 300, 1, 1));
            want.push_back(std::string(pn) + ";" + std::to_string(1 + i % 300) + ";1;100;00010");
        }
        old.push_back(Item("99999", 102, 1, 4));
        want.push_back("99999;102;1;400;00010");
        if (recordItemLast) old.push_back(Item("99999", 101, 3, 1, "00099"));
        // With the record's item the sum is 1 + 2 + 3 = 6 and the cost centre is the record's
        // 00099; without it 2 + 3 = 5 under the first line's 00020.
        want.push_back(recordItemLast ? "99999;101;3;600;00099" : "99999;101;3;500;00020");
        WriteData("mlnar.dta", Bytes(old));
        WriteData("ml.dta", Bytes(std::vector{Line("99999", 101, 2, "00020"), Line("99999", 101, 3)}));
        ASSERT_EQ(TransferMonth(3, 2026).kind, Kind::Done);
        ExpectItems(ItemTexts(ReadData("mlnar.dta")), want);
    }
}

// For each step a station is killed there, then the transfer is started again in the test's own
// process. The folder must end equal to that of a run without a stop, whichever step was hit.
TEST_F(Transfer, AStationKilledAtAnyWriteLeavesWhatTheNextTransferCompletesExactly) {
    struct Setup {
        int month;
        std::string old;
    };
    const Setup setups[] = {
        {1, Bytes(std::vector{Item("00001", 101, 11, 700), Item("00001", 101, 12, 900)})},
        {3, Bytes(std::vector{Item("00001", 101, 1, 800), Item("00001", 101, 2, 900), Item("00002", 2, 2, 10)})},
    };
    const TransferStep steps[] = {TransferStep::SortInput, TransferStep::Identifiers, TransferStep::Journal,
                                  TransferStep::Archive,   TransferStep::Before,      TransferStep::Replace,
                                  TransferStep::Items,     TransferStep::GrossFile,   TransferStep::GrossFileA,
                                  TransferStep::Done};
    Write("data/FOT02.tab", "");
    for (const Setup& s : setups) {
        auto prepare = [&] {
            // The list names the files of both months, because the two setups share one folder.
            // The journal among them matters most: left in place, it would turn the next transfer
            // into AlreadyDone.
            for (const char* f : {"mlnar.dta", "MLNAR.WRK", "mlnarjrn.dta", "mzdy.001", "mzdy.003", "mzdy_a.001",
                                  "mzdy_a.003", "Mlnr2025.dta", "JHVyk2601.DTA", "JHVyk2603.DTA", "jhvyk.new"})
                std::filesystem::remove(dir_ / "data" / f);
            WriteData("mlnar.dta", s.old);
            WriteData("MLNAR.WRK", "the record before the last transfer");
            WriteData("Mlnr2025.dta", "a copy of the old year");
            // Four lines are one more than SmallRuns holds, so the sort of the lines uses its work
            // file in these runs.
            WriteData("ml.dta", Bytes(std::vector{Line("00002", 101, 1000), Line("00001", 101, 500),
                                                  Line("00001", 2, 160), Line("00001", 101, 1.5L)}));
            WriteData("mzdy.dta", "gross lines");
            WriteData("mzdy_a.dta", "other lines");
            // What the social-insurance list of the month added to the item
            // file: the item file begun anew, it goes with the old file.
            WriteData(std::string(kSocialListRecordFile), "OBDOBI : 0" + std::to_string(s.month) + "2026\r\n");
        };
        prepare();
        ASSERT_EQ(TransferMonth(s.month, 2026, SmallRuns()).kind, Kind::Done);
        // The reference for every killed run of this setup.
        const auto uninterrupted = Snapshot();
        ASSERT_TRUE(uninterrupted.count("mlnar.dta"));
        EXPECT_FALSE(uninterrupted.count(std::string(kSocialListRecordFile)));

        for (TransferStep step : steps) {
            SCOPED_TRACE("month " + std::to_string(s.month) + ", killed at step " +
                         std::to_string(static_cast<int>(step)));
            prepare();
            const auto before = Snapshot();
            const int killed = RunAsStation02([&] {
                // The hook is registered inside the station's process, so the kill ends that
                // process and the restart below runs without the hook. SIGKILL cannot be caught,
                // so no destructor or handler tidies up, as with a real loss of the station.
                Modules().Register(handover::kTransferStep, [step](TransferStep at) {
                    if (at == step) std::raise(SIGKILL);
                });
                TransferMonth(s.month, 2026, SmallRuns());
                return 0;
            });
            // (No archive outside January: the station runs through.)
            const bool reached = step != TransferStep::Archive || s.month == 1;
            EXPECT_EQ(killed, reached ? -1 : 0) << "the station was not stopped";
            // Up to the commit nothing has changed (the new record may wait
            // beside the old one); never is the record missing.
            auto left = Snapshot();
            EXPECT_TRUE(left.count("mlnar.dta"));
            // The journal is the commit. A kill at its step still counts as before it, so the
            // restart does the month afresh and returns Done; from Archive on the restart only
            // completes the rest and returns AlreadyDone.
            const bool uncommitted = step == TransferStep::SortInput || step == TransferStep::Identifiers ||
                                     step == TransferStep::Journal;
            if (uncommitted) {
                // These two are the new files that may wait beside the old ones; apart from them
                // the folder must be as it was.
                left.erase("narust.wrk");
                left.erase("jhvyk.new");
                EXPECT_EQ(left, before);
            }
            // The closing is started again.
            const TransferOutcome o = TransferMonth(s.month, 2026, SmallRuns());
            EXPECT_EQ(o.kind, uncommitted ? Kind::Done : Kind::AlreadyDone);
            EXPECT_FALSE(Has("narust.wrk"));
            // AlreadyDone alone would not be enough: the restart must also have finished the
            // archive, the record, the item file and the gross files that the killed station left
            // undone.
            EXPECT_EQ(Snapshot(), uninterrupted);
            // And once more: nothing is added twice.
            EXPECT_EQ(TransferMonth(s.month, 2026, SmallRuns()).kind, Kind::AlreadyDone);
            EXPECT_EQ(Snapshot(), uninterrupted);
        }
    }
}

TEST_F(Transfer, AFailedSortLeavesEveryFileAsItWasAndSaysWhy) {
    WriteData("mlnar.dta", Bytes(std::vector{Item("00001", 101, 1, 800), Item("00001", 101, 2, 900)}));
    WriteData("MLNAR.WRK", "before");
    // More lines than a run holds: the sort of the month's lines needs its
    // work file.
    WriteData("ml.dta", Bytes(std::vector{Line("00002", 101, 1000), Line("00001", 101, 500), Line("00001", 102, 5),
                                          Line("00003", 101, 7)}));
    WriteData("mzdy.dta", "gross lines");
    const auto before = Snapshot();
    SortParams p = SmallRuns();
    p.workFolder = "missing\\";  // the work file cannot be written
    const TransferOutcome o = TransferMonth(3, 2026, p);
    EXPECT_EQ(o.kind, Kind::Failed);
    EXPECT_TRUE(o.Stops());
    // The sort comes before the journal and the replacing of files, so its failure needs nothing
    // to be undone.
    EXPECT_EQ(Snapshot(), before);
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().back().find("Třízení skončilo chybou"_cp), std::string::npos);
    EXPECT_NE(messages_.messages().back().find("mlnar.dta je beze změny"_cp), std::string::npos);
    // With the folder there the same transfer goes through.
    EXPECT_EQ(TransferMonth(3, 2026, SmallRuns()).kind, Kind::Done);
}

// The record and the sheets are read whole or not at all: a part of a
// record at the end is no item to leave out.
TEST_F(Transfer, ARecordOrSheetsEndingInPartOfARecordStopTheTransferNamingTheFile) {
    const std::string record = Bytes(std::vector{Item("00001", 101, 1, 800), Item("00001", 101, 2, 900)});
    const std::string lines = Bytes(std::vector{Line("00001", 101, 500)});
    struct Case {
        const char* what;
        std::string record, lines;
        const char* file;
    };
    const Case cases[] = {
        {"7 bytes appended to the record", record + "1234567", lines, "mlnar.dta"},
        {"the record cut in its last item", record.substr(0, record.size() - 5), lines, "mlnar.dta"},
        {"the sheets cut in a line", record, lines.substr(0, 30), "ml.dta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew for each case, so the damage of one does not reach the next.
        // Nothing else needs resetting, as a failed transfer changes no file.
        WriteData("mlnar.dta", c.record);
        WriteData("ml.dta", c.lines);
        const auto before = Snapshot();
        messages_.clear();
        EXPECT_EQ(TransferMonth(3, 2026).kind, Kind::Failed);
        EXPECT_EQ(Snapshot(), before);
        // Exactly one message is expected, and it names the damaged file, not the sound one beside
        // it.
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{"Soubor "_cp + c.file + " je poškozen (neúplná věta)."_cp});
    }
}

TEST_F(Transfer, ADamagedJournalStopsTheTransferWithoutGuessing) {
    WriteData("mlnar.dta", Bytes(std::vector{Item("00001", 101, 1, 800)}));
    WriteData("ml.dta", Bytes(std::vector{Line("00001", 101, 500)}));
    // Without a readable journal it cannot be known whether month 2 is in the record already.
    // Going on could add it twice, so the transfer fails before writing.
    WriteData("mlnarjrn.dta", "damaged");
    const auto before = Snapshot();
    EXPECT_EQ(TransferMonth(2, 2026).kind, Kind::Failed);
    EXPECT_EQ(Snapshot(), before);
    ASSERT_FALSE(messages_.messages().empty());
    // Searching backwards from position 0 tests only whether the message begins with this text.
    EXPECT_EQ(messages_.messages().back().rfind("Poškozený záznam přenosu do nárustu "_cp, 0), 0u);
}

TEST_F(Transfer, TheSortOfTheTransferHasTheUsualLimitsAndAFixedOrderOfEqualItems) {
    // The budget of 32,000,000 works out at 32 for each of the 1,000,000 items of a run. A larger
    // sort record would lower the capacity checked below.
    const SortParams p = CumulativeSortParams();
    EXPECT_EQ(p.memoryBudget, 32'000'000);
    EXPECT_EQ(p.runLimit, 1'000'000);
    EXPECT_EQ(p.recordLimit, 10'000'000);
    // A sum takes the cost centre of its first item, so equal items must leave the sort in the
    // order they were added.
    EXPECT_EQ(p.equalKeys, EqualKeys::FirstAddedFirst);
    // A run holds the budget's 1,000,000 items; the 1,000,001st spills the
    // run to the work file; no item, no work file.
    for (std::int64_t n : {0, 1'000'000, 1'000'001}) {
        SCOPED_TRACE(n);
        bool spilled = false;
        std::int64_t taken = 0;
        const SortResult r = SortRecords(
            p,
            [&](tSrtRecord& s) {
                EXPECT_EQ(s.RunCapacity(), 1'000'000);
                tCumulativeSortRecord rec{};
                for (std::int64_t i = 0; i < n; ++i) {
                    // The keys run from 1 to 400 and repeat, so most items are equal to others.
                    // The count taken must still be n, since the sort itself sums nothing.
                    rec.item = Item("00001", static_cast<int>(i % 400) + 1, 1, 1);
                    rec.order = CumulativeOrderText(rec.item);
                    s.Add(&rec);
                }
                // Read after the last Add, when all the items are in and the output has not begun.
                spilled = !s.WorkFile().empty();
            },
            LessByText(0, 10),
            [&](tSrtRecord& s) {
                tCumulativeSortRecord rec;
                while (s.Next(&rec)) ++taken;
            });
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(taken, n);
        EXPECT_EQ(spilled, n > 1'000'000);
    }
    // The order text: the upper-cased number, the month and the key in
    // digits, for numbers of five characters and shorter ones.
    const struct {
        // The parts are joined without padding: ab1, month 3 and key 7 give AB1, 03 and 007, hence
        // AB103007. A full number of five characters gives ten characters in all.
        tCumulativeItem item;
        const char* order;
    } texts[] = {
        {Item("ab1", 7, 3, 0), "AB103007"},
        {Item("12345", 101, 12, 0), "1234512101"},
        {Item("a\x9a" "c9z", 400, 1, 0), "A\x8a" "C9Z01400"},
        {Item("", 999, 0, 0), "00999"},
        {Item("0001", 5, 10, 0), "000110005"},
    };
    for (const auto& t : texts) EXPECT_EQ(CumulativeOrderText(t.item), t.order) << t.order;
}

// The merge compares numeric keys instead of building texts, while the sort goes by the text. If
// the two disagreed on a pair, sorted lines would be merged at the wrong place or equal items not
// summed.
TEST_F(Transfer, TheMergeOrdersTheItemsAsTheirOrderTextsDo) {
    // Items in the order the merge meets them (the upper-cased number kept
    // from one to the next): every pair compares as its two order texts.
    tCumulativeItem longer = Item("12345", 101, 1, 0);
    longer.personalNo.len = 7;  // a damaged length: five characters count
    tCumulativeItem tail = Item("ab1", 7, 3, 0);
    // The number takes positions 0 to 2, so this is the first byte after it.
    tail.personalNo.data[3] = 'x';  // bytes after the number count for nothing
    // Besides ordinary items the list has months above 99 and keys above 999, which do not fit the
    // two and three digits of the text, and numbers of different lengths whose texts run into the
    // month.
    const tCumulativeItem items[] = {
        Item("12345", 101, 1, 0), Item("12345", 101, 12, 0), Item("12345", 400, 1, 0), longer,
        Item("12346", 1, 1, 0), Item("12346", 1000, 1, 0), Item("12346", 999, 0, 0), Item("12346", 5, 100, 0),
        Item("12346", 65535, 255, 0), Item("ab123", 7, 3, 0), Item("AB123", 7, 3, 0), Item("aB123", 8, 3, 0),
        Item("ab1", 7, 3, 0), tail, Item("AB103", 7, 0, 0), Item("ab10", 101, 1, 0), Item("AB1", 101, 1, 0),
        Item("\x9a" "1234", 1, 1, 0), Item("\x8a" "1234", 1, 1, 0), Item("\xe8" "1234", 1, 1, 0),
        Item("d1234", 1, 1, 0), Item("\xff" "1234", 1, 1, 0), Item("\x80" "1234", 1, 1, 0), Item("", 999, 0, 0),
        Item("0001", 5, 10, 0), Item("00010", 5, 10, 0), Item("00010", 510, 0, 0), Item("zzzzz", 1, 1, 0),
    };
    tCumulativeOrder order;
    std::vector<std::uint64_t> keys;
    // The keys are made in the order of the list by one object, which keeps the last number.
    // Neighbours that differ only in case, length or trailing bytes test that the kept number is
    // not used for a different one.
    for (const tCumulativeItem& item : items) keys.push_back(order.Key(item));
    // Only the sign is comparable, since std::string::compare may return any positive or negative
    // value.
    auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
    // Each pair is taken both ways round and each item with itself, so the comparison must also be
    // symmetric and give 0 for equal items. std::string compares bytes as unsigned, which puts
    // those from 0x80 up after the plain letters.
    for (std::size_t i = 0; i < std::size(items); ++i)
        for (std::size_t j = 0; j < std::size(items); ++j) {
            const std::string a = CumulativeOrderText(items[i]), b = CumulativeOrderText(items[j]);
            EXPECT_EQ(sign(tCumulativeOrder::Compare(items[i], keys[i], items[j], keys[j])), sign(a.compare(b)))
                << a << " / " << b;
        }
}

}  // namespace
}  // namespace zido::testing

// The payroll-sheet keys before 2008 (code list 61) and the union dues
// (code list 51): their records, listings, keys and the import of the
// union dues from the old combined code list.
#include <gtest/gtest.h>

#include <sstream>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis51.h"
#include "registers/Cis61.h"
#include "registers/OldCodeList.h"
#include "services/common/jobstore.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// Drives fCis61 and fCis51 as a user would and compares the records that end up in CI61.DTA and
// CI51.DTA. A test writes packed records, opens the list, sends keystrokes or calls the list
// directly, then reads the file back as short texts joined by bars. Finish drops the records with
// a blank key, so the tests on deletion look at the file around that call. TearDown finishes both
// lists because a test may leave one open, as the listing test does.
class OlderKeysAndDues : public CodeListTest {
protected:
    void TearDown() override {
        fCis61().Finish();
        fCis51().Finish();
        CodeListTest::TearDown();
    }
    // Amounts keep their trailing blanks while the dues are turned into a plain number, so a
    // stored 10000 with dues of 100 reads "10000 |100|260302". Expected rows need that blank.
    std::vector<std::string> Dues() const {
        std::vector<std::string> out;
        for (const tUnionDues& r : ReadList<tUnionDues>("CI51.DTA"))
            out.push_back(r.amount.str() + "|" + std::to_string(r.dues) + "|" + r.changed.str());
        return out;
    }
    void WriteOld(const std::vector<tOldCodeListEntry>& entries) { WriteList("CI01.DTA", entries); }
};

// Makes a record as the import meets it: the key holds the amount padded to six characters and u1
// the dues, right-aligned in six.
tOldCodeListEntry Old(const std::string& type, const std::string& key, const std::string& level,
                      const std::string& u1) {
    tOldCodeListEntry e;
    e.listType = type;
    e.key = key;
    e.level = level;
    e.part = "01";
    e.u1 = u1;
    e.u2 = e.u3 = e.u4 = e.u5 = "      ";
    // The import does not take this date over: imported rows come out dated 260302, the day the
    // tests run on.
    e.changeDate = "991231";
    return e;
}

// Compares raw memory instead of reading fields back by name, so a moved field or a changed
// padding fails here.
TEST_F(OlderKeysAndDues, TheKeysBefore2008ByteForByte) {
    std::vector<std::string> texts = {"12", "Název osmnáct znak"_cp, "1", "1", "", "1", "", "1", "521", "331"};
    // The nine pairs run from 51 and 31 to 59 and 39. Their values all differ, so two swapped
    // fields would be noticed.
    for (int c = 1; c <= 9; ++c) texts.insert(texts.end(), {Cat("5", c), Cat("3", c)});
    texts.insert(texts.end(), {"1", "", "250101"});
    const auto r = PackedRecord<tSheetKeyPre2008>(kSheetKeyPre2008Fields, texts);
    const std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    struct Field {
        std::size_t offset;
        std::string stored;
    };
    // An offset points at the length byte, with the characters behind it. The next field therefore
    // starts at offset + 1 + length: 0 + 1 + 3 = 4, then 4 + 1 + 18 = 23. A short key is filled
    // with zeros, 521 is right-aligned in six, and an empty flag is stored as one blank.
    std::vector<Field> layout = {{0, "012"}, {4, "Název osmnáct znak"_cp}, {23, "1"}, {25, "1"}, {27, " "}, {29, "1"},
                                 {31, " "}, {33, "1"}, {35, "   521"}, {42, "   331"}};
    for (int c = 1; c <= 9; ++c) {
        // A pair takes 14 bytes, two fields of 1 + 6. The ninth starts at 49 + 112 = 161 and ends
        // just before 175, where the next field begins.
        layout.push_back({49 + 14 * static_cast<std::size_t>(c - 1), Cat("    5", c)});
        layout.push_back({56 + 14 * static_cast<std::size_t>(c - 1), Cat("    3", c)});
    }
    layout.insert(layout.end(), {{175, "1"}, {177, " "}, {179, "250101"}});
    for (const Field& f : layout) {
        SCOPED_TRACE(f.offset);
        EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(bytes[f.offset])), f.stored.size());
        EXPECT_EQ(bytes.substr(f.offset + 1, f.stored.size()), f.stored);
    }
    // A name of 19 characters is cut to 18.
    EXPECT_FALSE(PackRecordTexts(kSheetKeyPre2008Fields, {"1", Cat("Devatenáct znaků.."_cpv, "x")}).ok());
}

TEST_F(OlderKeysAndDues, TheListingsOfOneLinePerRecord) {
    JobSet("MONPAR", "Firma");
    WriteList<tUnionDues>("CI51.DTA", {PackedRecord<tUnionDues>(kUnionDuesFields, {"10000", "120", "250101"}),
                                       PackedRecord<tUnionDues>(kUnionDuesFields, {"5000", "70", "250101"})});
    TfCis51& dues = fCis51();
    dues.OpenList();
    dues.PrintList();
    // The dues are right-aligned in five characters, so 120 follows 10000 after four blanks and 70
    // follows 5000 after six. The line of equals signs is two longer than the 18 characters of the
    // heading.
    EXPECT_EQ(ReportLines(Read("CI_OPIS.TXT")),
              (std::vector<std::string>{"", "", "FIRMA" + std::string(13, ' ') + "Výkony (51)"_cp + std::string(10, ' ') +
                                                    "List:  1 Datum: 02.03.26",
                                        "", "Částka Odvod Datum"_cp, std::string(20, '='), "", "10000    120 250101",
                                        "5000      70 250101"}));
}

// The import takes the old file as a whole or not at all: one bad record or a wrong file length
// leaves CI51.DTA as it was, with a message. A missing or empty old file is no error and gives no
// message.
TEST_F(OlderKeysAndDues, TheUnionDuesImportFromTheOldList) {
    struct Case {
        std::string name;
        std::optional<std::string> old;  // CI01.DTA
        std::vector<std::string> after;   // CI51.DTA, over the row "99999|1|250101"
        std::string message;
    };
    const auto bytes = [](const std::vector<tOldCodeListEntry>& v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tOldCodeListEntry));
    };
    const std::string existing = "99999 |1|250101";
    tOldCodeListEntry broken = Old("51", "7500  ", "1", "    70");
    // The length byte now claims 200 characters for a text of six. The record stands second in its
    // case, which is the number the message gives.
    broken.u1.len = 200;
    // The later record for 5000 wins, giving 55, while 7500 gets 70 because its 99 is at level 0.
    // The rows are appended as 5000, 7500, 10000, not in text order, which would put 10000 first.
    const std::string good = bytes({Old("10", "311000", "6", "     1"), Old("51", "5000  ", "1", "    50"),
                                    Old("51", "5000  ", "2", "    55"), Old("51", "7500  ", "0", "    99"),
                                    Old("51", "7500  ", "1", "    70"), Old("51", "10000 ", "1", "   100")});
    const Case cases[] = {
        // One row per key, a later record of the key giving the values; level
        // "0" and other lists left out; appended after the existing rows.
        {"a good old list", good, {existing, "5000  |55|260302", "7500  |70|260302", "10000 |100|260302"}, ""},
        {"no old list", std::nullopt, {existing}, ""},
        {"an empty old list", "", {existing}, ""},
        {"a single record is imported", bytes({Old("51", "3000  ", "1", "    30")}), {existing, "3000  |30|260302"}, ""},
        {"a damaged record: nothing appended", bytes({Old("51", "5000  ", "1", "    50"), broken}), {existing},
         "Vadná věta 2 souboru CI01.DTA, nic se nenačetlo"_cp},
        {"a cut file: nothing appended", good.substr(0, good.size() - 3), {existing},
         "Soubor CI01.DTA je poškozený (délka není násobkem věty), nic se nenačetlo"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList<tUnionDues>("CI51.DTA", {PackedRecord<tUnionDues>(kUnionDuesFields, {"99999", "1", "250101"})});
        std::filesystem::remove(dir_ / "data/CI01.DTA");
        // A case without a value leaves the file missing, while an empty string creates a file of
        // no bytes.
        if (c.old) Write("data/CI01.DTA", *c.old);
        messages_.clear();
        TfCis51& list = fCis51();
        list.OpenList();
        list.ImportOldList();
        EXPECT_EQ(Dues(), c.after);
        list.Finish();
        if (c.message.empty()) EXPECT_TRUE(messages_.messages().empty());
        else EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message});
        ResetKeyFiles();
    }
    // Importing twice appends the rows twice.
    Write("data/CI01.DTA", bytes({Old("51", "3000  ", "1", "    30")}));
    // CI51.DTA is not written anew here. The last case appended nothing, so its single row 99999
    // is still the start of the expected result.
    TfCis51& list = fCis51();
    list.OpenList();
    list.ImportOldList();
    list.ImportOldList();
    EXPECT_EQ(Dues(), (std::vector<std::string>{existing, "3000  |30|260302", "3000  |30|260302"}));
}

TEST_F(OlderKeysAndDues, TheDuesAreInTheTextOrderOfTheAmounts) {
    WriteList<tUnionDues>("CI51.DTA", {PackedRecord<tUnionDues>(kUnionDuesFields, {"5000", "50", "250101"})});
    TfCis51& list = fCis51();
    list.OpenList();
    // 10000 goes before 5000; a new row left with a blank amount counts as
    // deleted and goes at the close.
    rig.script.Key(FunctionKey(4)).Wait(20).Type("10000").Key(kVkDown).Wait(20).Type("100").Key(FunctionKey(2));
    rig.script.Key(FunctionKey(4)).Wait(20).Key(kVkDown).Wait(20).Type("1").Key(FunctionKey(2));
    rig.script.Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    // The blank amount sorts before the digits and stands first until the close. The row 5000 was
    // moved by the insertions, so its date changed from 250101 to today.
    EXPECT_EQ(Dues(), (std::vector<std::string>{"      |1|260302", "10000 |100|260302", "5000  |50|260302"}));
    // The key is given with its padding, and rows count from 1. The blank row still takes the
    // first place, which makes 5000 the third.
    EXPECT_EQ(list.FindKey("5000  "), 3);
    list.Finish();
    EXPECT_EQ(Dues(), (std::vector<std::string>{"10000 |100|260302", "5000  |50|260302"}));
}

TEST_F(OlderKeysAndDues, TheKeysBefore2008StayDeletedWhileAnotherStationHoldsTheFile) {
    WriteList<tSheetKeyPre2008>("CI61.DTA", {PackedRecord<tSheetKeyPre2008>(kSheetKeyPre2008Fields, {"1", "A", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "250101"}),
                                             PackedRecord<tSheetKeyPre2008>(kSheetKeyPre2008Fields, {"2", "B"})});
    const auto keys = [&] {
        std::vector<std::string> out;
        for (const tSheetKeyPre2008& r : ReadList<tSheetKeyPre2008>("CI61.DTA")) out.push_back(r.key.str() + "|" + r.changed.str());
        return out;
    };
    // The hold has to be in place before the list is opened and finished, since it is what keeps
    // Finish from dropping the deleted record.
    OtherStationHolds("CI61.DTA", 'R');
    TfCis61& list = fCis61();
    list.OpenList();
    list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow));
    list.DeleteRecord(2);
    list.Finish();
    // Moving record 1 behind the deleted one dated it today.
    EXPECT_EQ(keys(), (std::vector<std::string>{"   |260302", "001|260302"}));
    OtherStationEnds();
    // Opening and finishing is enough to drop the blank key left from the earlier use; no edit is
    // needed.
    list.OpenList();
    list.Finish();
    EXPECT_EQ(keys(), (std::vector<std::string>{"001|260302"}));
}

}  // namespace
}  // namespace zido::testing

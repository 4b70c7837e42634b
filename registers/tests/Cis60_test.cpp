// The payroll-sheet keys (code list 60): the record of 357 bytes, the
// listing "Opis" with its two lines per key, the loaders' table, the keys
// of the list and the delivered list.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis60.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido::testing {
namespace {

using namespace forms;

// A record from the texts of its fields (as typed), packed by the list's
// fields.
tSheetKey SheetKey(const std::vector<std::string>& texts) { return PackedRecord<tSheetKey>(kSheetKeyFields, texts); }

std::vector<std::string> Fields(const std::string& key, const std::string& name, const std::string& flags) {
    std::vector<std::string> v{key, name};
    for (char f : flags) v.emplace_back(1, f);
    return v;
}

class SheetKeys : public CodeListTest {
protected:
    void TearDown() override {
        fCis60().Finish();
        CodeListTest::TearDown();
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> out;
        for (const tSheetKey& r : ReadList<tSheetKey>("CI60.DTA")) out.push_back(r.key.str() + "|" + CutBlanksRight(r.name.view()));
        return out;
    }
};

TEST_F(SheetKeys, TheRecordByteForByte) {
    // Every field where the layout puts it: its length byte at the offset,
    // its text after it.
    std::vector<std::string> texts = {"7", "Mzda", "1", "2", "1", "1", "1", "1", "521", "331000"};
    for (int c = 1; c <= 9; ++c) texts.insert(texts.end(), {"52" + std::to_string(c), "33" + std::to_string(c)});
    texts.insert(texts.end(), {"1", "2", "naše"_cp, "vaše"_cp, " r1 ", "r2", "260115"});
    const tSheetKey r = SheetKey(texts);
    const std::string bytes(reinterpret_cast<const char*>(&r), sizeof r);
    ASSERT_EQ(bytes.size(), 357u);
    struct Field {
        std::size_t offset;
        std::string stored;  // as stored, padded to the width
    };
    std::vector<Field> layout = {{0, "007"}, {4, Padded("Mzda", 25)}, {30, "1"}, {32, "2"}, {34, "1"}, {36, "1"},
                                 {38, "1"}, {40, "1"}, {42, "   521"}, {49, "331000"}};
    for (int c = 1; c <= 9; ++c) {
        layout.push_back({56 + 14 * static_cast<std::size_t>(c - 1), "   52" + std::to_string(c)});
        layout.push_back({63 + 14 * static_cast<std::size_t>(c - 1), "   33" + std::to_string(c)});
    }
    layout.insert(layout.end(), {{182, "1"}, {184, "2"}, {186, Padded("naše"_cp, 50)}, {237, Padded("vaše"_cp, 50)},
                                 {288, Padded("r1", 30)}, {319, Padded("r2", 30)}, {350, "260115"}});
    std::size_t end = 0;
    for (const Field& f : layout) {
        SCOPED_TRACE(f.offset);
        ASSERT_LE(f.offset + 1 + f.stored.size(), bytes.size());
        EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(bytes[f.offset])), f.stored.size());
        EXPECT_EQ(bytes.substr(f.offset + 1, f.stored.size()), f.stored);
        end = f.offset;
    }
    EXPECT_EQ(end + 7, 357u);
    // Unpacked into the window's fields and packed again: the same bytes.
    WriteList<tSheetKey>("CI60.DTA", {r});
    TfCis60& list = fCis60();
    list.OpenList();
    EXPECT_EQ(list.RecordSize(), 357);
    EXPECT_EQ(list.GetRowCount(), 1);
    list.ReadRecord(1);
    list.UnpackRecord();
    std::fill(list.RecordBuffer().begin(), list.RecordBuffer().end(), '\0');
    list.PackFields();
    EXPECT_EQ(std::string(list.RecordBuffer().data(), 357), bytes);
}

TEST_F(SheetKeys, TheListingLineForLine) {
    JobSet("MONPAR", "Firma");
    tSheetKey low = SheetKey(Fields("50", "Nízký klíč"_cp, "11"));
    low.debitAccount = "521000";
    low.creditAccount = "331000";
    low.categories[3].debit = "   524";
    low.categories[3].credit = "   331";
    low.categories[4].debit = "555555";  // keys up to 100: no second line
    low.splitDebitByPerson = "1";
    low.ourNote = Padded("pozn", 50);
    tSheetKey high = SheetKey(Fields("150", "Vysoký"_cp, "111111"));
    high.categories[0].debit = "521100";
    high.categories[0].credit = "331000";
    high.categories[8].debit = "   529";
    high.categories[8].credit = "   339";
    high.splitCreditByPerson = "2";
    high.yourNote = Padded("vaše"_cp, 50);
    tSheetKey blankSecond = SheetKey(Fields("200", "Bez druhého řádku"_cp, ""));
    WriteList<tSheetKey>("CI60.DTA", {low, high, blankSecond});
    TfCis60& list = fCis60();
    list.OpenList();
    list.PrintList();
    const std::string b6(6, ' ');
    const std::string blankPair = b6 + " " + b6 + " ";
    const std::vector<std::string> want = {
        "",
        "",
        "FIRMA" + std::string(13, ' ') + "Klíče ML od roku 2008 (60)"_cp + std::string(20, ' ') + "List:  1 Datum: 02.03.26",
        "",
        "KL  Název                     SDZSOP úč.MD  úč.DAL MD01   DAL01  MD02   DAL02  MD03   DAL03  MD04   DAL04  Naše poznámka"_cp,
        "      M D                            MD05   DAL05  MD06   DAL06  MD07   DAL07  MD08   DAL08  MD09   DAL09  Vaše poznámka"_cp,
        std::string(132, '='),
        // Pair 4 without its blanks; no second line for a key up to 100.
        "050 Nízký klíč                11     521000 331000 "_cp + blankPair + blankPair + blankPair + "524331 pozn",
        CutBlanksRight("150 Vysoký"_cp + "                    111111 " + b6 + " " + b6 + " 521100 331000 " + blankPair + blankPair),
        // The split flags, 33 blanks, the pairs 5 to 8, pair 9 without its blanks, the note.
        Spaces(5) + "  2" + Spaces(33) + blankPair + blankPair + blankPair + blankPair + "529339" + "vaše"_cp,
        // A second line of blanks is not written.
        "200 Bez druhého řádku"_cp,
    };
    EXPECT_EQ(ReportLines(Read("CI_OPIS.TXT")), want);
}

TEST_F(SheetKeys, TheLoadersTable) {
    tSheetKey deleted = SheetKey({"1"});
    deleted.key = "   ";
    WriteList<tSheetKey>("CI60.DTA", {deleted, SheetKey(Fields("0", "Nula", "")),
                                      SheetKey(Fields("7", "Sedm", "1 1")), SheetKey(Fields("400", "Hotově"_cp, "")),
                                      SheetKey(Fields("401", "Nad", "1"))});
    Result<SheetKeyTable> table = LoadSheetKeyTable();
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table->present.count(), 3u);
    EXPECT_TRUE(table->present.test(0));
    EXPECT_TRUE(table->present.test(7));
    EXPECT_TRUE(table->present.test(400));
    EXPECT_EQ(CutBlanksRight(table->records[7].name.view()), "Sedm");
    EXPECT_TRUE(SheetKeyTable::Set(table->records[7].permanent));
    EXPECT_FALSE(SheetKeyTable::Set(table->records[7].inHolidayAverage));  // a blank
    EXPECT_TRUE(SheetKeyTable::Set(table->records[7].inHealthBase));
    // The close of the list sorted the deleted record away.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"000|Nula", "007|Sedm", "400|Hotově"_cp, "401|Nad"}));
    WriteList<tSheetKey>("CI60.DTA", {});
    Result<SheetKeyTable> empty = LoadSheetKeyTable();
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "Nenašel jsem číselník 60"_cp);
}

// A damaged list is refused with the file and its first bad record named
// before anything opens it, so that nothing sorts or rewrites it: the file
// stays byte for byte. The delivered list's holiday-average classes and a
// deleted record waiting for the sort are sound.
TEST_F(SheetKeys, ADamagedListIsRefusedAndLeftAsItIs) {
    const auto bytes = [](const std::vector<tSheetKey>& v) {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tSheetKey));
    };
    tSheetKey deleted = SheetKey({"1"});
    deleted.key = "   ";
    const tSheetKey k7 = SheetKey(Fields("7", "Sedm", "1 1")), k20 = SheetKey(Fields("20", "Rodičovská"_cp, " 4"));
    const tSheetKey k310 = SheetKey(Fields("310", "Zdravotní"_cp, "  1 1"));
    const std::string good = bytes({deleted, k7, k20, k310});
    Write("data/CI60.DTA", good);
    ASSERT_TRUE(CheckSheetKeyFile().ok()) << CheckSheetKeyFile().error();

    tSheetKey flag = k310, letter = k310, overlong = k310;
    flag.inSocialBase = "x";
    letter.key = "3a0";
    reinterpret_cast<unsigned char*>(&overlong)[offsetof(tSheetKey, ourNote)] = 51;
    struct Case {
        std::string what, content, fault;
    };
    const Case cases[] = {
        {"one byte in front", "\x01" + good, "1: není celá (pole \"Název\")"_cp},
        {"random bytes", std::string(400, '\x7f'), "1: není celá (pole \"Klíč ML\")"_cp},
        {"cut short", good.substr(0, good.size() - 1), "4: není celá (délka souboru 1427 není násobkem 357)"_cp},
        {"keys out of order", bytes({k310, k7}), "2: klíč 007 je menší než klíč 310 předchozí věty (seznam není seřazen)"_cp},
        {"a flag", bytes({k7, flag}), "2: klíč 310, pole \"Do v.z.soc.poj.\" má hodnotu \"x\""_cp},
        {"a letter in the key", bytes({letter}), "1: klíč \"3a0\" není trojmístné číslo"_cp},
        {"a text longer than its field", bytes({k7, overlong}), "2: není celá (pole \"Naše poznámka\")"_cp},
    };
    for (const Case& c : cases) {
        Write("data/CI60.DTA", c.content);
        Result<SheetKeyTable> table = LoadSheetKeyTable();
        ASSERT_FALSE(table.ok()) << c.what;
        EXPECT_EQ(table.error(), "Soubor "_cp + DataPath("CI60.DTA") + " (číselník 60) je poškozený, věta "_cp + c.fault +
                                     ". Číselník nelze použít, obnovte jej ze zálohy."_cp)
            << c.what;
        EXPECT_EQ(Read("data/CI60.DTA"), c.content) << c.what;
    }
}

TEST_F(SheetKeys, AnotherModuleSortsTheOpenList) {
    tSheetKey deleted = SheetKey({"1"});
    deleted.key = "   ";
    WriteList<tSheetKey>("CI60.DTA", {SheetKey(Fields("500", "Nad", "")), deleted, SheetKey(Fields("7", "Sedm", "")),
                                      SheetKey(Fields("50", "Padesát"_cp, ""))});
    TfCis60& list = fCis60();
    list.OpenList();
    list.SortFile();
    EXPECT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(Keys(), (std::vector<std::string>{"007|Sedm", "050|Padesát"_cp, "500|Nad"}));
    EXPECT_EQ(list.FindKey("050"), 2);
}

TEST_F(SheetKeys, KeysAddedEditedDeletedAndLookedUp) {
    WriteList<tSheetKey>("CI60.DTA", {SheetKey(Fields("1", "Dny", "")), SheetKey(Fields("101", "Mzda", "")),
                                      SheetKey(Fields("500", "Nad", ""))});
    TfCis60& list = fCis60();
    list.OpenList();
    list.GoToRow(3, static_cast<int>(RowPlacement::kKeepGridRow));
    // A key typed as 7 is stored as 007 and goes into place; record 1 given
    // the key 600 moves to the end; the key 101 deleted.
    rig.script.Key(FunctionKey(4)).Wait(20).Type("7").Key(kVkDown).Wait(20).Type("Sedm").Key(FunctionKey(2));
    rig.script.Key(kVkHome).Key(kVkSpace).Wait(20).Type("600").Key(FunctionKey(2));
    rig.script.Then([&] { list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow)); }).Key(FunctionKey(8));
    rig.script.Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"   |", "007|Sedm", "500|Nad", "600|Dny"}));
    // A look-up from another window finds the key.
    EXPECT_EQ(list.FindKey("500"), 3);
    list.Finish();
    EXPECT_EQ(Keys(), (std::vector<std::string>{"007|Sedm", "500|Nad", "600|Dny"}));
    EXPECT_EQ(CutBlanksRight(SheetKeyName("600")), "Dny");
    EXPECT_EQ(SheetKeyName("101"), "");
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(SheetKeys, ANewDataFolderGetsTheDeliveredLists) {
    // The program folder as the repository delivers it.
    Write("prog.adr", std::string(ZIDO_DELIVERED_PROGRAM_FOLDER) + "\r\n");
    WorkFolderTest::Forget();
    DeliverCodeLists();
    EXPECT_TRUE(messages_.messages().empty());
    const std::vector<tSheetKey> keys = ReadList<tSheetKey>("CI60.DTA");
    ASSERT_GT(keys.size(), 200u);
    std::string before;
    for (const tSheetKey& r : keys) {
        EXPECT_LT(before, r.key.str());
        before = r.key.str();
    }
    EXPECT_EQ(before, "403");
    EXPECT_EQ(ReadList<tCategory>("CI62.DTA").size(), 3u);
    // The lists are the data folder's from now on: a second start leaves
    // them as the user made them.
    WriteList<tSheetKey>("CI60.DTA", {keys[0]});
    DeliverCodeLists();
    EXPECT_EQ(ReadList<tSheetKey>("CI60.DTA").size(), 1u);
}

// A list window opened while the program folder was not found leaves an
// empty list file; the delivery at the next start still fills it, and the
// loaders then find the keys with their flags.
TEST_F(SheetKeys, AnEmptyListFileLeftByTheWindowGetsTheDeliveredKeys) {
    Write("prog.adr", "nikde\r\n");
    WorkFolderTest::Forget();
    DeliverCodeLists();
    ASSERT_FALSE(LoadSheetKeyTable());
    ASSERT_TRUE(Exists("data/CI60.DTA"));
    EXPECT_TRUE(ReadList<tSheetKey>("CI60.DTA").empty());

    Write("prog.adr", std::string(ZIDO_DELIVERED_PROGRAM_FOLDER) + "\r\n");
    WorkFolderTest::Forget();
    DeliverCodeLists();
    const Result<SheetKeyTable> keys = LoadSheetKeyTable();
    ASSERT_TRUE(keys) << keys.error();
    ASSERT_TRUE(keys.value().present[101]);
    EXPECT_TRUE(SheetKeyTable::Set(keys.value().records[101].inSocialBase));
    EXPECT_TRUE(SheetKeyTable::Set(keys.value().records[101].inHealthBase));
}

}  // namespace
}  // namespace zido::testing

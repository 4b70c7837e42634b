// The worker categories (code list 62), the list declared on the code-list
// window with its maintenance: new categories, edits and deletions through
// the keys of the list, the records kept in key order, the closing that
// drops the deleted ones, and the look-up by key.
#include <gtest/gtest.h>

#include <functional>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis62.h"

namespace zido::testing {
namespace {

using namespace forms;


// A record as the tests compare it: "key|name|date", the name without its
// trailing blanks.
std::string Shown(const tCategory& r) {
    return r.category.str() + "|" + CutBlanksRight(r.name.view()) + "|" + r.changed.str();
}

class Categories : public CodeListTest {
protected:
    void TearDown() override {
        fCis62().Finish();
        CodeListTest::TearDown();
    }

    void WriteCategories(const std::vector<std::string>& keys) {
        std::vector<tCategory> v;
        for (const std::string& k : keys) v.push_back(CategoryRecord(k, "Kategorie " + k));
        WriteList("CI62.DTA", v);
    }
    std::vector<std::string> File() const {
        std::vector<std::string> out;
        for (const tCategory& r : ReadList<tCategory>("CI62.DTA")) out.push_back(Shown(r));
        return out;
    }
};

TEST_F(Categories, TheDeclaredFieldsAreTheRecordLayout) {
    const tCategory record = CategoryRecord("07", "Dělníci"_cp, "250101");
    WriteList<tCategory>("CI62.DTA", {record});
    TfCis62& list = fCis62();
    list.OpenList();
    EXPECT_EQ(list.RecordSize(), 41);
    EXPECT_EQ(list.FieldLabel(1), "Kat.    ");
    EXPECT_EQ(list.FieldLabel(3), "Datum změny "_cp);
    list.ReadRecord(1);
    list.UnpackRecord();
    std::fill(list.RecordBuffer().begin(), list.RecordBuffer().end(), '\0');
    list.PackFields();
    EXPECT_EQ(std::string(list.RecordBuffer().data(), 41),
              std::string(reinterpret_cast<const char*>(&record), sizeof record));
    // A list of each use: its Finish closes it, and no look-up state is kept.
    EXPECT_EQ(LookupState(TfCis62::kCodeList), 0);
    list.Finish();
    EXPECT_TRUE(Locks().empty());
}

TEST_F(Categories, TheKeysOfTheListKeepTheFileInKeyOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> keys;  // of the file, each record named "Kategorie <key>", dated 251231
        int row;                        // the row the list stands on
        std::function<void(ScriptFrontEnd&)> keystrokes;
        std::vector<std::string> after;  // the file after the keys, before the closing
        int rowAfter;
        std::vector<std::string> closed;  // the file after the closing
    };
    auto typed = [](std::string key, std::string name) {
        return [key, name](ScriptFrontEnd& s) {
            s.Wait(20).Type(key).Key(kVkDown).Wait(20).Type(name).Key(FunctionKey(2));
        };
    };
    auto add = [&](std::string key, std::string name) {
        return [=](ScriptFrontEnd& s) {
            s.Key(FunctionKey(4));
            typed(key, name)(s);
        };
    };
    auto edit = [&](std::string key, std::string name) {
        return [=](ScriptFrontEnd& s) {
            s.Key(kVkSpace);
            typed(key, name)(s);
        };
    };
    const auto remove = [](ScriptFrontEnd& s) { s.Key(FunctionKey(8)); };
    const std::string k01 = "01|Kategorie 01|251231", k02 = "02|Kategorie 02|251231",
                      k03 = "03|Kategorie 03|251231", k05 = "05|Kategorie 05|251231",
                      k09 = "09|Kategorie 09|251231", k10 = "10|Kategorie 10|251231";
    const std::string deleted = "  ||260302";
    // Every write dates the record, also one only moved by another's move.
    const auto today = [](std::string k) { return k.substr(0, k.size() - 6) + "260302"; };
    const Case cases[] = {
        {"a category typed as 5 is stored as 05 and goes before 10", {"01", "10"}, 2, add("5", "Pět"_cp),
         {k01, "05|Pět|260302"_cp, today(k10)}, 2, {k01, "05|Pět|260302"_cp, today(k10)}},
        {"a new category equal to one of the list lands behind it", {"01", "05", "10"}, 1, add("05", "Druhá"_cp),
         {k01, k05, "05|Druhá|260302"_cp, today(k10)}, 3, {k01, k05, "05|Druhá|260302"_cp, today(k10)}},
        {"a new category above every one stays last", {"01", "05"}, 1, add("09", "Devět"_cp),
         {k01, k05, "09|Devět|260302"_cp}, 3, {k01, k05, "09|Devět|260302"_cp}},
        {"record 1 given a larger key moves down behind the last smaller key", {"01", "02", "03", "09"}, 1,
         edit("05", "Pět"_cp), {today(k02), today(k03), "05|Pět|260302"_cp, k09}, 3,
         {today(k02), today(k03), "05|Pět|260302"_cp, k09}},
        {"the last record given a smaller key moves up", {"01", "05", "09"}, 3, edit("03", "Tři"_cp),
         {k01, "03|Tři|260302"_cp, today(k05)}, 2, {k01, "03|Tři|260302"_cp, today(k05)}},
        {"a record in the middle moves up past the smaller keys", {"01", "03", "05", "09"}, 3, edit("02", "Dvě"_cp),
         {k01, "02|Dvě|260302"_cp, today(k03), k09}, 2, {k01, "02|Dvě|260302"_cp, today(k03), k09}},
        {"a new name keeps the place and dates only that record", {"01", "05", "09"}, 2, edit("05", "Jiná"_cp),
         {k01, "05|Jiná|260302"_cp, k09}, 2, {k01, "05|Jiná|260302"_cp, k09}},
        {"Esc in the edit window, the typing thrown away, changes nothing", {"01", "05"}, 2,
         [](ScriptFrontEnd& s) { s.Key(kVkSpace).Wait(20).Type("09").Key(kVkEscape).Type("a"); }, {k01, k05}, 2,
         {k01, k05}},
        {"a delete blanks the key, goes to the front and the closing drops it", {"01", "02", "03"}, 2, remove,
         {deleted, today(k01), k03}, 2, {today(k01), today(k03)}},
        {"two deletes leave two blank keys that one closing drops", {"01", "02", "03"}, 3,
         [](ScriptFrontEnd& s) { s.Key(FunctionKey(8)).Key(FunctionKey(8)); }, {deleted, deleted, today(k01)}, 3,
         {today(k01)}},
        {"the only record deleted leaves an empty file", {"05"}, 1, remove, {deleted}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteCategories(c.keys);
        TfCis62& list = fCis62();
        list.OpenList();
        list.GoToRow(c.row, static_cast<int>(RowPlacement::kKeepGridRow));
        ASSERT_EQ(list.GetCurrentRow(), c.row);
        c.keystrokes(rig.script);
        int rowAfter = 0;
        rig.script.Then([&] { rowAfter = list.GetCurrentRow(); }).Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(File(), c.after);
        EXPECT_EQ(rowAfter, c.rowAfter);
        list.Finish();
        EXPECT_EQ(File(), c.closed);
        EXPECT_TRUE(Locks().empty());
        ResetKeyFiles();  // the next case opens where it says
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Categories, ADeletedRecordStaysWhileAnotherStationHoldsTheFile) {
    WriteCategories({"01", "02"});
    OtherStationHolds("CI62.DTA", 'R');
    TfCis62& list = fCis62();
    list.OpenList();
    list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow));
    list.DeleteRecord(2);
    list.Finish();
    EXPECT_EQ(File(), (std::vector<std::string>{"  ||260302", "01|Kategorie 01|260302"}));
    OtherStationEnds();
    // The next closing without the other station sorts it away.
    list.OpenList();
    list.Finish();
    EXPECT_EQ(File(), std::vector<std::string>{"01|Kategorie 01|260302"});
}

TEST_F(Categories, LookUpByKey) {
    struct Case {
        std::string key;
        int found;
    };
    const Case cases[] = {
        {"01", 1}, {"05", 2}, {"10", 3},
        {"07", -2},   // between 05 and 10: next to record 2
        {"00", -1},   // below every key
        {"99", -3},   // above every key
        {"5", -3},    // keys compare as texts: "5" is not "05" but above "10"
    };
    WriteCategories({"01", "05", "10"});
    TfCis62& list = fCis62();
    list.OpenList();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int found = list.FindKey(c.key);
        EXPECT_EQ(found, c.found);
        if (found > 0) {
            list.ReadRecord(found);
            EXPECT_EQ(list.Record().category.str(), c.key);
            EXPECT_EQ(CutBlanksRight(list.Record().name.view()), "Kategorie " + c.key);
        }
    }
    list.Finish();
}

}  // namespace
}  // namespace zido::testing

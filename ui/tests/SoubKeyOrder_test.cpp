// The orders of the record-file window over a real file: the key order with
// its sorted insert and "<base>.idx", the order files beside the data file,
// and the sort by a clicked column title.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/forms/keys.h"
#include "services/common/message.h"
#include "soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

// The codes of the rows 1.. as the list shows them.
std::vector<std::string> ShownCodes(TfZdravPoj& w) {
    std::vector<std::string> codes;
    for (int row = 1; row <= w.Rows(); ++row) {
        std::string key;
        w.RecordKey(row, key);
        codes.push_back(key);
    }
    return codes;
}

TEST_F(SoubTest, ANewRecordStandsAtItsKeyInTheKeyOrder) {
    WriteRecords({Insurer("01", "A"), Insurer("03", "C"), Insurer("05", "E")});
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::InMemory, 1);
    w.rec = Insurer("04", "D");
    w.AppendRecord(0);
    EXPECT_EQ(w.Current(), 3);
    EXPECT_EQ(ShownCodes(w), (std::vector<std::string>{"01", "03", "04", "05"}));
    // The file itself only grew at its end.
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "E", "D"}));
    EXPECT_EQ(w.FindKey("04"), 3);
    // The appended row is still counted as unsorted: the search scans it and
    // ends after it.
    EXPECT_EQ(w.FindKey("02"), -5);
    EXPECT_EQ(w.FindKeyPrefix("0"), 1);
    w.Finish();
    // Without "<base>.idx" the next use shows the file's order.
    EXPECT_FALSE(Exists("data/zdravpoj.idx"));
}

TEST_F(SoubTest, TheKeptKeyOrderComesBackFromTheIndexFile) {
    WriteRecords({Insurer("01", "A"), Insurer("03", "C"), Insurer("05", "E")});
    {
        TfZdravPoj w;
        w.Open("zdravpoj.dta", KeyOrderMode::Kept, 1);
        w.rec = Insurer("02", "B");
        w.AppendRecord(0);
        w.Finish();
    }
    ASSERT_EQ(Read("data/zdravpoj.idx").size(), 10000u);
    TfZdravPoj again;
    again.Open("zdravpoj.dta", KeyOrderMode::Kept, 1);
    EXPECT_EQ(ShownCodes(again), (std::vector<std::string>{"01", "02", "03", "05"}));
    // The list shows the rows in that order.
    rig.script.Then([&] { EXPECT_EQ(again.Grid().Cells(1, 2), "02"); }).Key(kVkEscape);
    again.ShowModal();
    again.Finish();
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(SoubTest, TheKeyOrderHoldsMoreThanFiveThousandRecords) {
    // 6,000 records with codes "0000".."5999" of which "2500" is missing,
    // kept in a window whose code field is four characters wide.
    std::vector<tInsurer> records;
    for (int i = 0; i < 6001; ++i) {
        if (i == 2500) continue;
        char code[5];
        std::snprintf(code, sizeof code, "%04d", i);
        records.push_back(Insurer("", code));
    }
    WriteRecords(records);
    struct ByName : TfZdravPoj {
        void RecordKey(int row, std::string& key) override {
            ReadRecord(row);
            key = rec.name.str();
        }
    } w;
    w.Open("zdravpoj.dta", KeyOrderMode::Kept, 1);
    w.rec = Insurer("", "2500");
    w.AppendRecord(0);
    EXPECT_EQ(w.Current(), 2501);
    EXPECT_EQ(w.Rows(), 6001);
    w.Finish();
    EXPECT_EQ(Read("data/zdravpoj.idx").size(), 4u * 6001);

    ByName again;
    again.Open("zdravpoj.dta", KeyOrderMode::Kept, 1);
    std::string key;
    again.RecordKey(2501, key);
    EXPECT_EQ(CutBlanksRight(key), "2500");
    again.RecordKey(6001, key);
    EXPECT_EQ(CutBlanksRight(key), "6000");
    again.Finish();
}

class SoubOrderTest : public SoubTest {
protected:
    // Three insurers, and order 2 beside them: it shows records 2, 3, 1, and
    // record 1 stands at its row 3. Returns the order file's bytes.
    std::string WriteThreeInOrderTwo() {
        WriteRecords({Insurer("01", "C"), Insurer("02", "A"), Insurer("03", "B")});
        std::string order;
        for (auto [record, row] : {std::pair{2, 3}, {3, 1}, {1, 2}}) {
            order.append(reinterpret_cast<const char*>(&record), 4);
            order.append(reinterpret_cast<const char*>(&row), 4);
        }
        Write("data/zdravpoj.dt2", order);
        return order;
    }
};

TEST_F(SoubOrderTest, RecordSizeWithOrderFilesOpensTheOrdersBesideTheFile) {
    WriteThreeInOrderTwo();
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 1, OrderFileMode::Kept);
    EXPECT_EQ(w.RecordSize(), 28);
    EXPECT_EQ(w.OrderEntries(1), 0);
    EXPECT_EQ(w.OrderEntries(2), 3);
    rig.script.Key(kAltCode + FunctionKey(2))
        .Then([&] {
            EXPECT_EQ(w.Order(), 2);
            EXPECT_EQ(w.Grid().Cells(2, 1).substr(0, 1), "A");
            // The record that was current stays current.
            EXPECT_EQ(w.Current(), 3);
            EXPECT_EQ(w.Record(3), 1);
        })
        .Key(kVkUp)
        .Key(kVkUp)
        .Key(kVkReturn);
    w.ShowModal();
    // The pick gives the record number.
    EXPECT_EQ(w.GetCurrentRow(), 2);
    w.Finish();
}

TEST_F(SoubTest, AClickOnAColumnTitleSortsIntoOrderFileOne) {
    WriteRecords({Insurer("01", "Čermák"_cp), Insurer("02", "Adam"), Insurer("03", "Chalupa"),
                  Insurer("04", "Bureš"_cp), Insurer("05", "Hora")});
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 4);
    // Where the title stands, seen in a first showing.
    std::optional<Cell> title;
    rig.script.Then([&] { title = rig.script.Find("Název"_cp); }).Key(kVkEscape);
    w.ShowModal();
    ASSERT_TRUE(title);
    rig.script.Key(kVkDown)
        .Key(kVkUp)  // the list is back on row 4
        .ClickCell(*title)
        .Then([&] {
            EXPECT_EQ(w.Order(), 1);
            EXPECT_EQ(w.BackgroundNow(), 0xE0FFE0u);
            // Czech order: CH after H. The record that was current stays so
            // (and the click on the grid leaves its record number current).
            EXPECT_EQ(w.Grid().Row() + w.GetTopOffset(), 2);
            EXPECT_EQ(w.Record(2), 4);
            EXPECT_EQ(w.GetCurrentRow(), 4);
        })
        .Key(kAltCode + FunctionKey(10))
        .Then([&] {
            EXPECT_EQ(w.Order(), 0);
            EXPECT_EQ(w.Grid().Row() + w.GetTopOffset(), 4);
        })
        // Alt+F1 from the natural order finds the row of the current record
        // through the second number of its entry: record 4 at row 2.
        .Key(kAltCode + FunctionKey(1))
        .Then([&] {
            EXPECT_EQ(w.Order(), 1);
            EXPECT_EQ(w.Grid().Row() + w.GetTopOffset(), 2);
            EXPECT_EQ(w.Record(2), 4);
        })
        .Key(kVkEscape);
    w.ShowModal();
    std::string order = Read("data/zdravpoj.dt1");
    ASSERT_EQ(order.size(), 5u * 8);
    // Each entry: the record shown at the row, and the row at which the
    // record of the entry's number stands.
    std::vector<std::int32_t> records, rows;
    for (int k = 0; k < 5; ++k) {
        std::int32_t r[2] = {};
        std::memcpy(r, order.data() + 8 * k, 8);
        records.push_back(r[0]);
        rows.push_back(r[1]);
    }
    EXPECT_EQ(records, (std::vector<std::int32_t>{2, 4, 1, 5, 3}));
    EXPECT_EQ(rows, (std::vector<std::int32_t>{3, 1, 5, 2, 4}));
    w.Finish();
}

TEST_F(SoubOrderTest, ATitleWithoutAFieldClosesTheOrdersAndKeepsTheRecord) {
    const std::string order = WriteThreeInOrderTwo();
    TfZdravPoj w;
    w.Open("zdravpoj.dta", KeyOrderMode::Physical, 1, OrderFileMode::Kept);
    const forms::Colour natural = w.BackgroundNow();
    rig.script.Key(kAltCode + FunctionKey(2))
        .Key(kVkUp)  // from record 1 at row 3 to row 2: record 3
        .Then([&] {
            EXPECT_EQ(w.Order(), 2);
            w.SortByColumn(0);
            // The natural order, in its own colour, on record 3; the order
            // files stay closed, so Alt+F2 shows nothing now.
            EXPECT_EQ(w.Order(), 0);
            EXPECT_EQ(w.OrderEntries(2), 0);
            EXPECT_EQ(w.BackgroundNow(), natural);
            EXPECT_EQ(w.Grid().Row() + w.GetTopOffset(), 3);
        })
        .Key(kAltCode + FunctionKey(2))
        .Then([&] { EXPECT_EQ(w.Order(), 0); })
        .Key(kVkEscape);
    w.ShowModal();
    EXPECT_EQ(Read("data/zdravpoj.dt2"), order);
    EXPECT_FALSE(Exists("data/zdravpoj.dt1"));
    w.Finish();
}

TEST_F(SoubTest, ColumnSortDoesNothingWithoutAFieldOrWhileAnotherStationWorks) {
    WriteRecords(Numbered(3));
    TfZdravPoj w;
    w.Open();
    w.SortByColumn(0);  // right of the last column
    EXPECT_FALSE(Exists("data/zdravpoj.dt1"));
    EXPECT_EQ(w.Order(), 0);

    OtherStationHolds("ZDRAVPOJ.DTA", 'R');
    w.SortByColumn(2);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Se souborem se pracuje"});
    EXPECT_FALSE(Exists("data/zdravpoj.dt1"));
    w.Finish();
}

}  // namespace
}  // namespace zido::testing

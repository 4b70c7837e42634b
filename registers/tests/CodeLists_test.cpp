// The resident code-list windows over files made by the tests: their
// record layouts against the field declarations, the key searches, opening
// once, and the closing with its maintenance sort.
#include <gtest/gtest.h>

#include <functional>

#include "code_lists_fixture.h"
#include "services/common/startup.h"

namespace zido::testing {
namespace {

// The memory image of a record as a string, so that records compare byte by byte; alignment gaps
// between the fields count too.
template <class T>
std::string Bytes(const T& record) {
    // The length is passed because a record may hold zero bytes, which would end a string built
    // from the pointer alone.
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

TEST_F(CodeListTest, TheDeclaredFieldsAreTheRecordLayouts) {
    struct Case {
        std::string name;
        std::string file;
        std::string record;  // one record in its stored form
        TfCodeList& list;
        std::function<void()> open;
        std::function<std::string()> buffer;  // the record buffer after the round trip
    };
    const Case cases[] = {
        {"chart of accounts", "CI10.DTA", Bytes(AccountRecord("518000", "Ostatní služby"_cp)), fCis10(),
         [] { fCis10().OpenList(); }, [] { return Bytes(fCis10().Record()); }},
        {"cost centres", "CI30.DTA", Bytes(CentreRecord("00040", "Prodej", "A")), fCis30(),
         [] { fCis30().OpenList(); }, [] { return Bytes(fCis30().Record()); }},
        {"job orders", "CI36.DTA", Bytes(JobRecord("STAVBA", "Stavba domu")), fCis36(),
         [] { fCis36().OpenList(); }, [] { return Bytes(fCis36().Record()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("data/" + c.file, c.record);
        c.open();
        EXPECT_EQ(c.list.RecordSize(), static_cast<int>(c.record.size()));
        EXPECT_EQ(c.list.GetRowCount(), 1);
        // Unpacked into the fields and packed again, byte for byte: every
        // field lies where the layout has it, and with the alignment of its kind.
        c.list.ReadRecord(1);
        c.list.UnpackRecord();
        // Clearing after the unpacking makes PackFields prove itself: over an untouched buffer the
        // comparison below would pass even if it wrote nothing. A byte it leaves out stays zero
        // and shows up wherever the record has another value.
        std::fill(c.list.RecordBuffer().begin(), c.list.RecordBuffer().end(), '\0');
        c.list.PackFields();
        EXPECT_EQ(c.buffer(), c.record);
    }
}

TEST_F(CodeListTest, KeySearches) {
    struct Case {
        std::string name;
        std::function<int()> search;
        int result;
    };
    // Both files are written before the openings, because an open list keeps the rows it has read
    // and does not see later changes to its file.
    WriteCentres();
    WriteActivities();
    fCis30().OpenList();
    fCis36().OpenList();
    // A hit gives the row, counted from 1. A miss gives the negated row of the first greater key:
    // 00035 falls before 00040 in row 4, hence -4, and the shorter "0004" sorts there as well. A
    // heading gives its own row negated. Above the last key the result is -1, the same as below
    // the first, so -1 alone does not tell the two apart.
    const Case cases[] = {
        {"a centre", [] { return fCis30().FindCentre("00040"); }, 4},
        {"the first centre", [] { return fCis30().FindCentre("00010"); }, 1},
        {"the last centre", [] { return fCis30().FindCentre("00050"); }, 5},
        {"a heading counts as absent", [] { return fCis30().FindCentre("00020"); }, -2},
        {"a centre between two", [] { return fCis30().FindCentre("00035"); }, -4},
        {"a centre below every centre", [] { return fCis30().FindCentre("00000"); }, -1},
        {"a centre above every centre", [] { return fCis30().FindCentre("99999"); }, -1},
        {"a centre of four characters", [] { return fCis30().FindCentre("0004"); }, -4},
        {"a job", [] { return fCis36().FindJob(Padded("ADMIN", 20)); }, 2},
        {"a job beginning with a blank", [] { return fCis36().FindJob(Padded(" ODPAD", 20)); }, 1},
        {"a job without its blanks", [] { return fCis36().FindJob("ADMIN"); }, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.search(), c.result);
    }
    // The result stays for positioning the list.
    fCis30().FindCentre("00035");
    EXPECT_EQ(fCis30().FoundRow(), -4);
    fCis36().FindJob(Padded("STAVBA", 20));
    EXPECT_EQ(fCis36().FoundRow(), 3);
}

TEST_F(CodeListTest, AnEmptyListFindsNothing) {
    // No file is written beforehand, so this opening also has to cope with a missing one.
    fCis30().OpenList();
    fCis36().OpenList();
    EXPECT_EQ(fCis30().GetRowCount(), 0);
    // With no row to point at, a miss is still -1 and not 0.
    EXPECT_EQ(fCis30().FindCentre("00010"), -1);
    EXPECT_EQ(fCis36().FindJob(""), -1);
    // The missing files are made empty in the data folder.
    EXPECT_EQ(Read("data/CI30.DTA"), "");
    EXPECT_EQ(Read("data/CI36.DTA"), "");
}

TEST_F(CodeListTest, AListOpensOnceAndOnlyTheClosingClosesIt) {
    WriteCentres();
    EXPECT_EQ(LookupState(TfCis30::kCodeList), 0);
    fCis30().OpenList();
    EXPECT_EQ(LookupState(TfCis30::kCodeList), 1);
    // Leaves the first row, so that a second opening that reset the position would be noticed
    // below.
    fCis30().GoToRow(2, 1);
    // A second opening keeps the window, its row and its file.
    WriteList<tCostCentre>("CI30.DTA", {CentreRecord("00010", "Jen jedno")});
    fCis30().OpenList();
    // Five rows although the file now holds one record: the second opening did not read it again.
    EXPECT_EQ(fCis30().GetRowCount(), 5);
    EXPECT_EQ(fCis30().GetCurrentRow(), 2);
    // Finish alone does not close a code list: its entry among the locks stays, and the five rows
    // in memory are not written over the one record in the file.
    fCis30().Finish();
    EXPECT_EQ(Locks(), std::vector<std::string>{"CI30.DTA|01  |R"});
    EXPECT_EQ(ReadList<tCostCentre>("CI30.DTA").size(), 1u);

    // This is the real closing: the state returns to 0, the lock entry goes, and the next opening
    // reads the file afresh, now with one row.
    CloseLookupsAndFlush();
    EXPECT_EQ(LookupState(TfCis30::kCodeList), 0);
    EXPECT_TRUE(Locks().empty());
    fCis30().OpenList();
    EXPECT_EQ(fCis30().GetRowCount(), 1);
}

TEST_F(CodeListTest, TheClosingSortsOutTheDeletedRecords) {
    enum class List { Accounts, Centres, Jobs };
    struct Case {
        std::string name;
        List list;
        // The order matters: the sort runs only if the first record is deleted. A deleted record
        // further back, as in 518000, "", 311000, leaves the file as it is.
        std::vector<std::string> keys;  // of the file, "" for a deleted record
        bool otherStation;              // another station holds the file
        std::string appended;           // a record another station appended while the list was open
        std::vector<std::string> after;
        std::string dates;              // the change date of every record after
    };
    const Case cases[] = {
        {"a deleted account at the front", List::Accounts, {"", "518000", "311000", "", "601000"}, false,
         "", {"311000", "518000", "601000"}, "251231"},
        {"no deleted record at the front: nothing changes", List::Accounts, {"518000", "", "311000"}, false,
         "", {"518000", "", "311000"}, "251231"},
        {"another station holds the file: nothing changes", List::Centres, {"", "00040", "00010"}, true,
         "", {"", "00040", "00010"}, "251231"},
        {"deleted centres", List::Centres, {"", "", "00040", "00010"}, false, "", {"00010", "00040"}, "251231"},
        {"a record appended meanwhile by another station is kept", List::Centres, {"", "00040"}, false, "00020",
         {"00020", "00040"}, "251231"},
        {"the only record deleted leaves an empty file", List::Centres, {""}, false, "", {}, ""},
        {"the job orders sorted get today's date", List::Jobs, {"", "STAVBA", "ADMIN"}, false, "", {"ADMIN", "STAVBA"},
         "260302"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> after;
        std::string dates;
        // Collects the key and the change date of a record read back. The first record sets the
        // date; one that differs turns it to "mixed", which no later record can undo. An empty
        // file leaves it "".
        auto note = [&](const auto& r, const std::string& key) {
            // Without its blanks the key of a deleted record becomes "", the way the cases write
            // it.
            after.push_back(CutBlanksRight(key));
            if (dates.empty() || dates == r.changeDate.str()) dates = r.changeDate.str();
            else dates = "mixed";
        };
        // The entry is made before the list opens and is still there at the closing; even a
        // reading station is enough to prevent the sort.
        if (c.otherStation) OtherStationHolds(c.list == List::Centres ? "CI30.DTA" : "CI10.DTA", 'R');
        switch (c.list) {
            case List::Accounts: {
                std::vector<tAccount> v;
                // A key of blanks marks the record as deleted, six for an account and five for a
                // centre.
                for (const std::string& k : c.keys) v.push_back(AccountRecord(k.empty() ? "      " : k, "Účet"_cp));
                WriteList("CI10.DTA", v);
                fCis10().OpenList();
                CloseLookupsAndFlush();
                for (const tAccount& r : ReadList<tAccount>("CI10.DTA")) note(r, r.account.str());
                break;
            }
            case List::Centres: {
                std::vector<tCostCentre> v;
                for (const std::string& k : c.keys) v.push_back(CentreRecord(k.empty() ? "     " : k, "Centrum"));
                WriteList("CI30.DTA", v);
                fCis30().OpenList();
                // The append comes after the opening, so the window does not know the record. From
                // "", 00040 and the appended 00020 the closing must leave 00020, 00040, which it
                // can do only from the file's present content.
                if (!c.appended.empty()) {
                    v.push_back(CentreRecord(c.appended, "Centrum"));
                    WriteList("CI30.DTA", v);
                }
                CloseLookupsAndFlush();
                for (const tCostCentre& r : ReadList<tCostCentre>("CI30.DTA")) note(r, r.centre.str());
                break;
            }
            // Of the three lists, only this one is expected to come out of the sort with a new
            // change date, 260302 in place of 251231.
            case List::Jobs: {
                std::vector<tJobOrder> v;
                for (const std::string& k : c.keys) v.push_back(JobRecord(k, "Zakázka"_cp));
                WriteList("CI36.DTA", v);
                fCis36().OpenList();
                CloseLookupsAndFlush();
                for (const tJobOrder& r : ReadList<tJobOrder>("CI36.DTA")) note(r, r.job.str());
                break;
            }
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(dates, c.dates);
        if (c.otherStation) {
            EXPECT_EQ(Locks().size(), 1u);  // the other station's entry alone
            // The next case uses the same file and expects a sort, which a leftover entry would
            // block.
            OtherStationEnds();
        } else {
            EXPECT_TRUE(Locks().empty());
        }
    }
    // Checked after all the cases: skipping the sort because of another station is silent as well.
    EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
}  // namespace zido::testing

// Marks belong to records: an action on the marked rows of a record-file
// window acts on the records that were marked, whatever order the list shows
// (the file's, a sorted column's, an order file's) and after a record left
// out of the list renumbered the rows behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

enum class Shown { kFile, kColumn, kOrderFile };

class SoubMarks : public SoubTest {
protected:
    // Record i (1..6): code "0i", name the letter 'G' - i (so that the names
    // sort the records backwards), abbreviation "Pi". An order file 2 shows
    // them as 3, 6, 1, 4, 2, 5.
    void WriteSix() {
        std::vector<tInsurer> v;
        for (int i = 1; i <= 6; ++i) v.push_back(Insurer(Cat("0", i), std::string(1, static_cast<char>('G' - i)), Cat("P", i)));
        WriteRecords(v);
        const int shows[6] = {3, 6, 1, 4, 2, 5};
        const int rowOf[6] = {3, 5, 1, 4, 6, 2};
        std::string order;
        for (int k = 0; k < 6; ++k) {
            const std::int32_t entry[2] = {shows[k], rowOf[k]};
            order.append(reinterpret_cast<const char*>(entry), sizeof entry);
        }
        Write("data/zdravpoj.dt2", order);
    }
    // The codes of the exported rows, in the order exported.
    std::vector<std::string> ExportedCodes() const {
        std::vector<std::string> codes;
        const std::string csv = Read("XLS/ZDRAVPOJ.CSV");
        std::size_t at = 0;
        for (int line = 0; at < csv.size(); ++line) {
            const std::size_t end = csv.find("\r\n", at);
            const std::string text = csv.substr(at, end - at);
            if (line >= 2) codes.push_back(text.substr(1, 2));
            at = end == std::string::npos ? csv.size() : end + 2;
        }
        return codes;
    }
    // The row that shows file record n (before anything is left out the
    // table's rows are the file's records).
    static int RowShowing(TfZdravPoj& w, int n) {
        for (int row = 1; row <= w.Rows(); ++row)
            if (w.Record(row) == n) return row;
        return 0;
    }
};

TEST_F(SoubMarks, AnActionOnMarkedRowsTakesTheMarkedRecordsInEveryOrder) {
    struct Case {
        const char* name;
        Shown shown;
        bool deleteFirst;  // record 1 deleted (and left out) between marking and acting
        std::vector<std::string> exported;
    };
    const Case cases[] = {
        {"the file's order", Shown::kFile, false, {"02", "05"}},
        {"a sorted column", Shown::kColumn, false, {"05", "02"}},
        {"an order file", Shown::kOrderFile, false, {"02", "05"}},
        {"the file's order, a line deleted", Shown::kFile, true, {"02", "05"}},
        {"a sorted column, a line deleted", Shown::kColumn, true, {"05", "02"}},
        {"an order file, a line deleted", Shown::kOrderFile, true, {"02", "05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSix();
        TfZdravPoj w;
        w.shows = [](std::span<const char> record) {
            tInsurer r;
            std::memcpy(&r, record.data(), sizeof r);
            return r.abbr.str() != "xxx";
        };
        w.Open("zdravpoj.dta", KeyOrderMode::Physical, 1, OrderFileMode::Kept);
        if (c.shown == Shown::kColumn) rig.script.Then([&] { w.SortByColumn(2); });
        if (c.shown == Shown::kOrderFile) rig.script.Key(kAltCode + FunctionKey(2));
        for (const int record : {2, 5}) {
            rig.script.Then([&, record] { w.GoToRow(RowShowing(w, record), 0); });
            rig.script.Key(kVkInsert);
        }
        if (c.deleteFirst) {
            rig.script.Then([&] { w.GoToRow(RowShowing(w, 1), 0); });
            rig.script.Key(FunctionKey(8)).Key('A');
        }
        rig.script.Then([&] {
            EXPECT_EQ(w.GetMarkedCount(), 2);
            w.ReopenFile();
            w.Redraw();
            EXPECT_EQ(w.Rows(), c.deleteFirst ? 5 : 6);
            // The mark column shows the marks on the lines of records 2 and 5
            // ("E" and "B") and on no other.
            for (int r = 1; r < w.Grid().RowCount(); ++r) {
                const std::string name = w.Grid().Cells(2, r).substr(0, 1);
                EXPECT_EQ(w.Grid().Cells(0, r) != " ", name == "E" || name == "B") << "row " << r << " " << name;
            }
        });
        rig.script.Key(kCtrlCode + 'E').Key(kVkReturn).Then([&] { EXPECT_EQ(ExportedCodes(), c.exported); });
        rig.script.Key(kVkEscape);
        w.ShowModal();
        w.Finish();
        EXPECT_TRUE(rig.script.Finished());
        // Nothing but the deleted record changed.
        const std::vector<tInsurer> stored = Records();
        ASSERT_EQ(stored.size(), 6u);
        for (int i = 1; i <= 6; ++i)
            EXPECT_EQ(stored[static_cast<std::size_t>(i - 1)].abbr.str(), c.deleteFirst && i == 1 ? "xxx" : Cat("P", i, " "));
        std::filesystem::remove(dir_ / "data" / "zdravpoj.dt1");
    }
}

}  // namespace
}  // namespace zido::testing

// The overview of the working-time account's year table: the months of a
// period across the year end, no month marked, and an empty table.
#include "worktime/MZKPDNAR.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/customer.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/WorkingTimeAccount.h"

namespace zido::testing {
namespace {

// Each test puts its own records into the table file and compares the finished listing as a whole,
// so an extra, missing or shifted line fails it.
class KpdOverview : public EmployeeTest {
protected:
    // The file is the records' bytes laid end to end, with no header, so its size is a multiple of
    // sizeof(tKpdYear). An empty vector gives a table of no bytes.
    void WriteTable(const std::vector<tKpdYear>& records) {
        Write("data/mzkpdnar.dta", std::string(reinterpret_cast<const char*>(records.data()),
                                               records.size() * sizeof(tKpdYear)));
    }
    // The report reaches the test only through MZKPD.TXT. The day's date is replaced by a mark
    // before the lines are compared, so the expected head can hold "<dnes>" and stay valid on any
    // day.
    std::vector<std::string> Overview(const tKpdMonthMarks& months) {
        WriteKpdYearOverview(months, 64);
        return ListingLines(TodayMarked(Read("MZKPD.TXT")));
    }
    // The three arguments are the parts of the head that grow with the marked months, one piece of
    // 15 characters for each month. Empty strings give the head of a report without month columns;
    // the difference column at the right stays.
    std::vector<std::string> Head(const std::string& months, const std::string& worked, const std::string& fixed) {
        return {"\f",
                CutBlanksRight(CustomerName() + std::string(55, ' ') + "Datum:<dnes>"),
                std::string(25, ' ') + "Přehled mezd při kontu prac.doby "_cp + std::string(25, ' ') + "L:  1",
                "",
                "               měsíc:"_cp + months,
                "Os.č.   Odpr.+svátek:"_cp + worked + "   ROZDÍL"_cp,
                "Jméno   Zálohový fix:"_cp + fixed + " hod. příjem"_cp,
                std::string(132, '-')};
    }
};

TEST_F(KpdOverview, APeriodFromNovemberToFebruary) {
    tKpdYear novak = NewKpdYear("00001", "Novák Jan"_cp);
    // The six values are the hours and wage worked, the holiday hours and pay, and the fixed hours
    // and wage. Over the marked months employee 00001 has 170 + 168 + 150 = 488 hours against 168
    // + 168 + 160 = 496 fixed, a difference of -8.00, and 91500 against 93000 in wages, a
    // difference of -1500.
    SetKpdMonth(novak, 11, {160, 30000, 8, 1500, 168, 31000});
    SetKpdMonth(novak, 12, {150, 28000, 0, 0, 160, 31000});
    SetKpdMonth(novak, 1, {170, 32000, 0, 0, 168, 31000});
    // If this month were counted, its 999 hours and 99999 in wages would show in the differences
    // and in the total.
    SetKpdMonth(novak, 6, {999, 99999, 0, 0, 0, 0});  // not marked
    tKpdYear mala = NewKpdYear("00002", "Malá Eva"_cp);
    // 80 - 84 hours gives -4.00 and 15000 - 16000 gives -1000. With the first employee's figures
    // the closing line comes to -12.00 hours and -2500.
    SetKpdMonth(mala, 2, {80, 15000, 0, 0, 84, 16000});
    WriteTable({novak, mala});
    tKpdMonthMarks months{};
    // The marks are indexed from zero, so November sets element 10. They hold no order: a period
    // across the year end is printed from January on, not from November.
    for (int m : {11, 12, 1, 2}) months[static_cast<std::size_t>(m - 1)] = true;
    const std::string blank(15, ' ');
    std::vector<std::string> expected =
        Head(" 1" + std::string(13, ' ') + " 2" + std::string(13, ' ') + "11" + std::string(13, ' ') + "12",
             std::string("hod.  mz+náhr. "_cp) + "hod.  mz+náhr. "_cp + "hod.  mz+náhr. "_cp + "hod.  mz+náhr. "_cp,
             std::string("hod.  fix.mzda ") + "hod.  fix.mzda " + "hod.  fix.mzda " + "hod.  fix.mzda ");
    // Months in calendar order: 1, 2, 11, 12; the holidays added to the
    // hours and wages worked; an empty month and a zero blank.
    const std::vector<std::string> lines = {
        "00001" + std::string(15, ' ') + "170.0    32000 " + blank + "168.0    31500 150.0    28000",
        "Novák Jan           168.0    31000 "_cp + blank + "168.0    31000 160.0    31000  -8.00  -1500",
        "00002" + std::string(15, ' ') + blank + " 80.0    15000",
        "Malá Eva            "_cp + blank + " 84.0    16000 " + blank + blank + " -4.00  -1000",
        "",
        "Celkový rozdíl v hodinách : -12.00       ve mzdě : -2500 Kč"_cp,
    };
    expected.insert(expected.end(), lines.begin(), lines.end());
    EXPECT_EQ(Overview(months), expected);
}

// An employee keeps both his lines even when no month is marked, while a table without records
// replaces the whole report, head included, by a single line.
TEST_F(KpdOverview, NoMonthMarkedAndAnEmptyTable) {
    WriteTable({NewKpdYear("00001", "Novák Jan"_cp)});
    std::vector<std::string> expected = Head("", "", "");
    // The differences of zero as their masks print them: blank.
    for (const std::string& l : {std::string("00001"), std::string("Novák Jan"_cp), std::string(""),
                                 std::string("Celkový rozdíl v hodinách : 0.00       ve mzdě : 0 Kč"_cp)})
        expected.push_back(l);
    EXPECT_EQ(Overview({}), expected);
    WriteTable({});
    EXPECT_EQ(Overview({}), std::vector<std::string>{"Nejsou data"});
}

// The table from the account's menu: the warning when the month is not yet
// through the net-wage run, a missing stage file made empty without one;
// Space shows a record and F2 there writes nothing.
TEST_F(KpdOverview, TheTableWarnsOfAMonthNotRunAndNeverWrites) {
    tKpdYear novak = NewKpdYear("00001", "Novák Jan"_cp);
    SetKpdMonth(novak, 4, {160, 30000, 8, 1500, 168, 31000});
    WriteTable({novak});
    const std::string table = Read("data/mzkpdnar.dta");
    // No stage means that the stage file does not exist, and an empty warning means that no
    // message is expected. The month in the warning comes from the stage record, not from the
    // table, which has figures for April only: the second case warns of 05.
    struct Case {
        std::optional<tProcessingStage> stage;
        std::string warning;
    } const cases[] = {
        {StageOf("HM", "04", "2026", '0'),
         "POZOR! Údaje za měsíc 04 nemusí být aktuální. Pro jejich aktualizaci zpracujte Čisté mzdy"_cp},
        {StageOf("NR", "05", "2026", 'P'),
         "POZOR! Údaje za měsíc 05 nemusí být aktuální. Pro jejich aktualizaci zpracujte Čisté mzdy"_cp},
        {StageOf("CM", "06", "2026", 'E'), ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // The file of the case before must go first, or the last case would still find the stage
        // CM and not a missing file.
        std::filesystem::remove(dir_ / "data" / "MZRozpr.dta");
        if (c.stage) WriteFile<tProcessingStage>("MZRozpr.dta", {*c.stage});
        messages_.clear();
        // The keys are queued before the window exists because ShowModal returns only after they
        // have closed it. The 999 is typed into the open record so that F2 has a change it could
        // write. One Escape then ends the window, where the next test, without F2, needs two.
        rig.script.Wait(20).Key(forms::kVkSpace).Wait(150).Type("999").Key(forms::FunctionKey(2)).Wait(20).Key(
            forms::kVkEscape);
        TfMZKPDNAR window;
        window.OpenRecords(0);
        window.DisplaySwitches(0);
        window.ShowModal();
        window.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        std::vector<std::string> said;
        for (const std::string& m : messages_.messages()) said.push_back(m);
        EXPECT_EQ(said, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        // The bytes are compared with those read before the first case, so a write in any of the
        // cases would show.
        EXPECT_EQ(Read("data/mzkpdnar.dta"), table);
        if (!c.stage) {
            EXPECT_EQ(Read("data/MZRozpr.dta"), "");
        }
    }
}

// Space shows the month's six values on the month's row and their sums on
// the sum row, each in its mask, under the headings of the groups and of
// their columns.
TEST_F(KpdOverview, TheRecordWindowShowsEachMonthsValues) {
    tKpdYear novak = NewKpdYear("00001", "Novák Jan"_cp);
    SetKpdMonth(novak, 4, {160, 30000, 8, 1500, 168, 31000});
    WriteTable({novak});
    // This stage brings no warning, as the test before shows, so no message comes between the
    // table and the scripted keys.
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("CM", "06", "2026", 'E')});
    std::vector<std::string> rows, headings;
    // The step runs inside ShowModal, while the record is on the screen. It only collects the
    // rows; they are checked after the window has closed, so the vectors must be declared out
    // here.
    rig.script.Wait(20).Key(forms::kVkSpace).Wait(150).Then([&] {
        std::istringstream screen(rig.script.ScreenText());
        std::vector<std::string> all;
        for (std::string row; std::getline(screen, row);) {
            // April is the only month filled, so the sums equal its values and "160.00" picks out
            // both rows.
            if (row.find("160.00") != std::string::npos) rows.push_back(row);
            all.push_back(row);
        }
        // The headings are the two rows directly above the row of month 01. Starting at 2 keeps i
        // - 2 inside the vector, and if several rows match, the last one counts.
        for (std::size_t i = 2; i < all.size(); ++i)
            if (all[i].find(" 01 ") != std::string::npos) headings = {all[i - 2], all[i - 1]};
    });
    // The first Escape leaves the record, the second the table.
    rig.script.Key(forms::kVkEscape).Wait(20).Key(forms::kVkEscape);
    TfMZKPDNAR window;
    window.OpenRecords(1);
    window.ShowModal();
    window.Finish();
    ASSERT_EQ(headings.size(), 2u);
    // Each text is searched for behind the end of the one before, so "Hodiny", listed twice, must
    // stand on the row twice, once before "Hod." and once after "Náhrada".
    const auto inOrder = [](const std::string& row, const std::vector<std::string>& texts) {
        std::size_t at = 0;
        for (const std::string& t : texts) {
            at = row.find(t, at);
            if (at == std::string::npos) return false;
            at += t.size();
        }
        return true;
    };
    EXPECT_TRUE(inOrder(headings[0], {"Konto prac.d.", "Svátky"_cp, "FIX (vyplacený)"_cp})) << headings[0];
    EXPECT_TRUE(inOrder(headings[1], {"Měs"_cp, "Hodiny", "Mzda", "Hod.", "Náhrada"_cp, "Hodiny", "Fixní mzda"_cp}))
        << headings[1];
    // This must stop the test when it fails, since rows[0] and rows[1] are read next.
    ASSERT_EQ(rows.size(), 2u);  // April and the sums
    EXPECT_NE(rows[0].find(" 04 "), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("SUMA"), std::string::npos) << rows[1];
    for (const std::string& row : rows)
        for (const char* value : {"30000", "8.00", "1500", "168.00", "31000"})
            EXPECT_NE(row.find(value), std::string::npos) << value << " in " << row;
}

}  // namespace
}  // namespace zido::testing

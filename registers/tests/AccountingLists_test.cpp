// The chart of accounts, the cost centres and the job orders kept through
// their windows: new records, edits and deletions through the keys of the
// list, the refusals while another station holds the chart or the centres
// (also a second station of its own process), the sort "Třiď", the
// renumbering of the centres and the look-ups by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <memory>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "registers/OldCodeList.h"
#include "services/common/dates.h"
#include "services/common/startup.h"

namespace zido::testing {
namespace {

using namespace forms;

enum class List { Accounts, Centres, Jobs };

const char* NameOf(List l) {
    switch (l) {
        case List::Accounts: return "CI10.DTA";
        case List::Centres: return "CI30.DTA";
        case List::Jobs: return "CI36.DTA";
    }
    return "";
}

TfCodeList& Window(List l) {
    switch (l) {
        case List::Accounts: return fCis10();
        case List::Centres: return fCis30();
        case List::Jobs: return fCis36();
    }
    return fCis10();
}

class AccountingLists : public CodeListTest {
protected:
    // The records of a list as "key|name|date", the key and name without
    // their trailing blanks.
    std::vector<std::string> File(List l) const {
        std::vector<std::string> out;
        auto add = [&](std::string_view key, std::string_view name, const std::string& date) {
            out.push_back(CutBlanksRight(key) + "|" + CutBlanksRight(name) + "|" + date);
        };
        switch (l) {
            case List::Accounts:
                for (const tAccount& r : ReadList<tAccount>(NameOf(l))) add(r.account.view(), r.name.view(), r.changeDate.str());
                break;
            case List::Centres:
                for (const tCostCentre& r : ReadList<tCostCentre>(NameOf(l))) add(r.centre.view(), r.name.view(), r.changeDate.str());
                break;
            case List::Jobs:
                for (const tJobOrder& r : ReadList<tJobOrder>(NameOf(l))) add(r.job.view(), r.name.view(), r.changeDate.str());
                break;
        }
        return out;
    }
    // A file of the keys, every record named "N <key>" and dated 251231.
    void WriteKeys(List l, const std::vector<std::string>& keys) {
        switch (l) {
            case List::Accounts: {
                std::vector<tAccount> v;
                for (const std::string& k : keys) v.push_back(AccountRecord(k, "N " + k));
                WriteList(NameOf(l), v);
                break;
            }
            case List::Centres: {
                std::vector<tCostCentre> v;
                for (const std::string& k : keys) v.push_back(CentreRecord(k, "N " + k));
                WriteList(NameOf(l), v);
                break;
            }
            case List::Jobs: {
                std::vector<tJobOrder> v;
                for (const std::string& k : keys) v.push_back(JobRecord(k, "N " + k));
                WriteList(NameOf(l), v);
                break;
            }
        }
    }
    // Opens the list on a row and runs the keystrokes in it, then Esc.
    void RunKeys(List l, int row, const std::function<void(ScriptFrontEnd&)>& keys) {
        TfCodeList& list = Window(l);
        list.OpenList();
        list.GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
        keys(rig.script);
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
};

// Types the key into the first field and the name into the second, F2.
std::function<void(ScriptFrontEnd&)> Typed(int startKey, std::string key, std::string name) {
    return [=](ScriptFrontEnd& s) {
        s.Key(startKey).Wait(20).Type(key).Key(kVkDown).Wait(20).Type(name).Key(FunctionKey(2));
    };
}
std::function<void(ScriptFrontEnd&)> Add(std::string key, std::string name) {
    return Typed(FunctionKey(4), key, name);
}
std::function<void(ScriptFrontEnd&)> Edit(std::string key, std::string name) {
    return Typed(kVkSpace, key, name);
}
void Delete(ScriptFrontEnd& s) { s.Key(FunctionKey(8)); }

TEST_F(AccountingLists, NewRecordsEditsAndDeletionsThroughTheKeys) {
    const std::string today = ChangeDateToday();
    struct Case {
        std::string name;
        List list;
        std::vector<std::string> keys;
        int row;
        std::function<void(ScriptFrontEnd&)> keystrokes;
        std::vector<std::string> after;  // "key|name|date"; "*" in a date: today
        std::vector<std::string> closed;
    };
    const Case cases[] = {
        {"an account typed as 518 is 518000 and goes in its place", List::Accounts, {"311000", "601000"}, 1,
         Add("518", "Služby"_cp), {"311000|N 311000|251231", "518000|Služby|*"_cp, "601000|N 601000|251231"},
         {"311000|N 311000|251231", "518000|Služby|*"_cp, "601000|N 601000|251231"}},
        {"an account edited to a larger number moves down", List::Accounts, {"311000", "518000", "601000"}, 1,
         Edit("521", "Mzdy"), {"518000|N 518000|251231", "521000|Mzdy|*", "601000|N 601000|251231"},
         {"518000|N 518000|251231", "521000|Mzdy|*", "601000|N 601000|251231"}},
        {"a deleted account goes to the front; the closing drops it", List::Accounts, {"311000", "518000", "601000"},
         3, Delete, {"||*", "311000|N 311000|251231", "518000|N 518000|251231"},
         {"311000|N 311000|251231", "518000|N 518000|251231"}},
        {"a centre typed as 12 is 00012", List::Centres, {"00010", "00020"}, 2, Add("12", "Dílna"_cp),
         {"00010|N 00010|251231", "00012|Dílna|*"_cp, "00020|N 00020|251231"},
         {"00010|N 00010|251231", "00012|Dílna|*"_cp, "00020|N 00020|251231"}},
        {"a centre edited to a smaller code moves up", List::Centres, {"00010", "00020", "00030"}, 3,
         Edit("15", "Sklad"), {"00010|N 00010|251231", "00015|Sklad|*", "00020|N 00020|251231"},
         {"00010|N 00010|251231", "00015|Sklad|*", "00020|N 00020|251231"}},
        {"a deleted centre", List::Centres, {"00010", "00020"}, 1, Delete, {"||*", "00020|N 00020|251231"},
         {"00020|N 00020|251231"}},
        {"a new job order near the start dates every order it passes", List::Jobs, {"B", "C", "D"}, 1,
         Add("A", "Nová"_cp), {"A|Nová|*"_cp, "B|N B|*", "C|N C|*", "D|N D|*"},
         {"A|Nová|*"_cp, "B|N B|*", "C|N C|*", "D|N D|*"}},
        {"a job order edited keeps its place", List::Jobs, {"B", "C"}, 2, Edit("C", "Jiná"_cp),
         {"B|N B|251231", "C|Jiná|*"_cp}, {"B|N B|251231", "C|Jiná|*"_cp}},
        {"a deleted job order", List::Jobs, {"B", "C"}, 2, Delete, {"||*", "B|N B|*"}, {"B|N B|*"}},
    };
    auto dated = [&](std::vector<std::string> v) {
        for (std::string& s : v)
            if (s.ends_with("|*")) s.replace(s.size() - 1, 1, today);
        return v;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteKeys(c.list, c.keys);
        RunKeys(c.list, c.row, c.keystrokes);
        EXPECT_EQ(File(c.list), dated(c.after));
        CloseLookupsAndFlush();
        EXPECT_EQ(File(c.list), dated(c.closed));
        EXPECT_TRUE(Locks().empty());
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(AccountingLists, WhileAnotherStationHoldsTheChartOrTheCentresNothingChanges) {
    struct Case {
        List list;
        std::function<void(ScriptFrontEnd&)> keystrokes;
        std::string message;
    };
    const std::string notAdded = "Pozor, záznam se nepřidal, někdo právě pracuje s číselníkem"_cp;
    const std::string notEdited = "Pozor, opravy se neprovedly, někdo právě pracuje s číselníkem"_cp;
    const std::string notDeleted = "Pozor, záznam se nezrušil, někdo právě pracuje s číselníkem"_cp;
    const Case cases[] = {
        {List::Accounts, [](ScriptFrontEnd& s) { s.Key(FunctionKey(4)); }, notAdded},
        {List::Accounts, [](ScriptFrontEnd& s) { s.Key(kVkSpace); }, notEdited},
        {List::Accounts, Delete, notDeleted},
        {List::Centres, [](ScriptFrontEnd& s) { s.Key(FunctionKey(4)); }, notAdded},
        {List::Centres, [](ScriptFrontEnd& s) { s.Key(kVkSpace); }, notEdited},
        {List::Centres, Delete, notDeleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.list)) + " " + c.message);
        messages_.clear();
        WriteKeys(c.list, {"00010", "00020"});
        const std::vector<std::string> before = File(c.list);
        OtherStationHolds(NameOf(c.list), 'R');
        RunKeys(c.list, 2, c.keystrokes);
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(File(c.list), before);
        CloseLookupsAndFlush();
        OtherStationEnds();
    }
    // The job orders do not ask.
    messages_.clear();
    WriteKeys(List::Jobs, {"B", "C"});
    OtherStationHolds("CI36.DTA", 'R');
    RunKeys(List::Jobs, 2, Delete);
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(File(List::Jobs).front(), "||" + ChangeDateToday());
    OtherStationEnds();
}

// Station 02 is a process of its own. While this station has the chart or
// the centres open as a look-up, station 02 reads and finds in them, but
// its new record, edit and deletion are refused, each with its message.
TEST_F(AccountingLists, ASecondStationReadsButCannotChangeWhatTheFirstHolds) {
    for (List l : {List::Accounts, List::Centres}) {
        SCOPED_TRACE(NameOf(l));
        WriteKeys(l, {"00010", "00020", "00030"});
        const std::vector<std::string> before = File(l);
        TfCodeList& held = Window(l);
        held.OpenList();
        held.Finish();  // a look-up stays open after its use
        ASSERT_EQ(Locks().size(), 1u);
        const int codeList = held.CodeList();
        const int exitCode = RunAsStation02([&] {
            // This process's copy of the look-up state belongs to station 01.
            SetLookupState(codeList, 0);
            messages_.clear();
            std::unique_ptr<TfCodeList> b;
            std::function<bool()> reads;
            if (l == List::Accounts) {
                auto* chart = new TfCis10;
                b.reset(chart);
                reads = [chart] { return chart->FindAccount("00020") == 2; };
            } else {
                auto* centres = new TfCis30;
                b.reset(centres);
                reads = [centres] { return centres->CentreName("00020").starts_with("N 00020"); };
            }
            b->OpenList();
            const bool read = b->GetRowCount() == 3 && reads();
            b->GoToRow(2, 1);
            b->NewRecord(0);
            b->EditRecord();
            b->DeleteRecord(2);
            SetLookupState(codeList, -1);
            b->Finish();
            const bool refused =
                messages_.messages() ==
                std::vector<std::string>{"Pozor, záznam se nepřidal, někdo právě pracuje s číselníkem"_cp,
                                         "Pozor, opravy se neprovedly, někdo právě pracuje s číselníkem"_cp,
                                         "Pozor, záznam se nezrušil, někdo právě pracuje s číselníkem"_cp};
            return (read ? 0 : 1) | (refused ? 0 : 2);
        });
        EXPECT_EQ(exitCode, 0) << "1: station 02 could not read, 2: its changes were not refused";
        EXPECT_EQ(File(l), before);
        // Station 02 has let go of the file; this station's look-up is still open.
        EXPECT_EQ(Locks().size(), 1u);
        CloseLookupsAndFlush();
        EXPECT_TRUE(Locks().empty());
    }
}

TEST_F(AccountingLists, LookUpsByName) {
    WriteChart();
    WriteCentres();
    WriteActivities();
    const std::string blanks30(30, ' ');
    fCis10().OpenList();
    EXPECT_EQ(CutBlanksRight(fCis10().AccountName("518000")), "Ostatní služby"_cp);
    EXPECT_EQ(fCis10().AccountName("518000").size(), 30u);
    EXPECT_EQ(fCis10().AccountName("518"), blanks30);  // the account is given as six characters
    EXPECT_EQ(fCis10().AccountName(""), blanks30);
    EXPECT_EQ(fCis10().FindAccount(""), -1);
    EXPECT_EQ(fCis10().FindAccount("519000"), -4);  // minus the last record compared

    fCis30().OpenList();
    EXPECT_EQ(CutBlanksRight(fCis30().CentreName("00020")), "Výroba"_cp);  // a heading has its name
    EXPECT_EQ(fCis30().FindCentre("00020"), -2);
    EXPECT_EQ(fCis30().CentreName("00025"), blanks30);
    EXPECT_EQ(fCis30().Record().centre.str(), "     ");  // a blank record for the callers
    EXPECT_EQ(fCis30().Record().name.str(), blanks30);

    fCis36().OpenList();
    fCis36().FindJob(Padded("STAVBA", 20));
    EXPECT_EQ(CutBlanksRight(fCis36().JobName(Padded("ADMIN", 20))), "Správa"_cp);
    EXPECT_EQ(fCis36().JobName("ADMIN"), std::string(50, ' '));  // not padded to 20
    EXPECT_EQ(fCis36().FoundRow(), 3);                             // the name leaves the row found
}

// "Třiď" sorts the open chart: the deleted accounts go, the records that
// another station appended meanwhile stay, the list shows the sorted file
// and its searches find in it.
TEST_F(AccountingLists, SortingTheOpenChartLosesNothing) {
    WriteKeys(List::Accounts, {"311000", "518000", "601000"});
    TfCis10& list = fCis10();
    list.OpenList();
    list.GoToRow(3, static_cast<int>(RowPlacement::kKeepGridRow));
    list.DeleteRecord(3);
    list.FindAccount("601000");
    // Another station adds an account at the end meanwhile.
    std::vector<tAccount> v = ReadList<tAccount>("CI10.DTA");
    v.push_back(AccountRecord("321000", "Dodavatelé"_cp));
    WriteList("CI10.DTA", v);

    list.K1Click();
    EXPECT_EQ(File(List::Accounts),
              (std::vector<std::string>{"311000|N 311000|251231", "321000|Dodavatelé|251231"_cp,
                                        "518000|N 518000|251231"}));
    EXPECT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(list.GetCurrentRow(), 3);
    EXPECT_EQ(list.FoundRow(), -1);
    EXPECT_EQ(list.FindAccount("321000"), 2);
    EXPECT_EQ(CutBlanksRight(list.Record().name.view()), "Dodavatelé"_cp);
    // The list is still the open look-up with its lock.
    EXPECT_EQ(LookupState(TfCis10::kCodeList), 1);
    EXPECT_EQ(Locks(), std::vector<std::string>{"CI10.DTA|01  |R"});

    // While another station holds the chart nothing is sorted.
    list.DeleteRecord(1);
    const std::vector<std::string> before = File(List::Accounts);
    OtherStationHolds("CI10.DTA", 'R');
    list.K1Click();
    EXPECT_EQ(File(List::Accounts), before);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kChartNotSorted)});
    OtherStationEnds();
}

TEST_F(AccountingLists, RenumberingTheCentresIsAllOrNothing) {
    const std::string today = ChangeDateToday();
    WriteKeys(List::Centres, {"10000", "20000", "12345"});
    TfCis30& list = fCis30();
    list.OpenList();
    list.k1Click();
    EXPECT_EQ(File(List::Centres), (std::vector<std::string>{"00001|N 10000|" + today, "00002|N 20000|" + today,
                                                             "23451|N 12345|" + today}));
    EXPECT_TRUE(messages_.messages().empty());
    EXPECT_EQ(Locks(), std::vector<std::string>{"CI30.DTA|01  |R"});
    list.ReadRecord(3);
    EXPECT_EQ(list.Record().centre.str(), "23451");  // the list shows the new file

    // Another station holds the file: nothing changes.
    const std::vector<std::string> before = File(List::Centres);
    OtherStationHolds("CI30.DTA", 'R');
    list.k1Click();
    EXPECT_EQ(File(List::Centres), before);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{std::string(kCentresNotChanged)});
    OtherStationEnds();

    // The new file cannot be written (a folder stands where it would be
    // made): the file stays as it was and the user is told.
    messages_.clear();
    const std::filesystem::path blocker = os::TempPathBeside((dir_ / "data" / "CI30.DTA").string());
    ASSERT_TRUE(std::filesystem::create_directory(blocker));
    list.k1Click();
    std::filesystem::remove(blocker);
    EXPECT_EQ(File(List::Centres), before);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_TRUE(messages_.messages()[0].starts_with(kCentresNotWritten)) << messages_.messages()[0];
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

TEST_F(AccountingLists, TheListingsOfTheChartAndTheCentres) {
    WriteChart();
    fCis10().OpenList();
    fCis10().PrintList();
    const std::vector<std::string> chart = ReportLines(Read("CIS10.TXT"));
    ASSERT_EQ(chart.size(), 7u + 6u);
    EXPECT_EQ(chart[2], ReportHeadingText() + std::string(13, ' ') + "Účetová osnova (10)"_cp + std::string(10, ' ') +
                            "List:  1 Datum: " + TodayText());
    EXPECT_TRUE(chart[4].starts_with("Účet   Název"_cp)) << chart[4];
    // The "=" line is as long as the column line with its trailing blanks.
    EXPECT_EQ(chart[5], std::string(chart[5].size(), '='));
    EXPECT_GE(chart[5].size(), chart[4].size());
    EXPECT_TRUE(chart[7].starts_with("311000 Odběratelé"_cp)) << chart[7];

    WriteCentres();
    fCis30().OpenList();
    // F10 in the list prints at once.
    rig.script.Key(FunctionKey(10)).Key(kVkEscape);
    fCis30().ShowModal();
    const std::vector<std::string> centres = ReportLines(Read("CI_OPIS.TXT"));
    ASSERT_EQ(centres.size(), 7u + 5u);
    EXPECT_EQ(centres[2], ReportHeadingText() + std::string(13, ' ') + "TYP: 30 " + std::string(33, ' ') + "L:  1 D:" + TodayText());
    EXPECT_EQ(centres[5], std::string(94, '='));
    EXPECT_EQ(centres[7], "00010 " + Padded("Správa"_cp, 30) + " " + Padded("Provoz 00010", 30) + " S 112000  12      1    999");
    EXPECT_EQ(centres[7].size(), 94u);
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

tOldCodeListEntry Old(const std::string& type, const std::string& key, const std::string& level,
                      const std::string& part, std::vector<std::string> u, const std::string& date = "240115") {
    u.resize(5, "      ");
    tOldCodeListEntry e;
    e.listType = type;
    e.key = key;
    e.level = level;
    e.part = part;
    e.u1 = u[0];
    e.u2 = u[1];
    e.u3 = u[2];
    e.u4 = u[3];
    e.u5 = u[4];
    e.changeDate = date;
    return e;
}

TEST_F(AccountingLists, ImportsFromTheOldCodeList) {
    WriteList<tOldCodeListEntry>(
        "CI01.DTA",
        {Old("10", "311000", "6", "00", {"Odběra"_cp, "telé  "_cp}), Old("10", "311000", "6", "10", {"003012", "101021", "A  007", "     K", "     2"}),
         Old("10", "311000", "6", "11", {"", "045024"}), Old("10", "311000", "5", "00", {"Skupin"}),
         Old("30", "012345", "5", "00", {"Dílna "_cp}), Old("30", "012345", "5", "10", {"     S", "    12", "     1", "   999", "112000"}),
         Old("30", "012399", "3", "00", {"Výroba"_cp}), Old("30", "012399", "3", "11", {"ab"}),
         Old("10", "518000", "6", "00", {"Služby"_cp}, "231231")});
    WriteKeys(List::Accounts, {"601000"});
    fCis10().OpenList();
    fCis10().I1Click();
    const std::vector<tAccount> chart = ReadList<tAccount>("CI10.DTA");
    ASSERT_EQ(chart.size(), 3u);  // appended in the old list's order, not sorted in
    EXPECT_EQ(chart[1].account.str(), "311000");
    EXPECT_EQ(CutBlanksRight(chart[1].name.view()), "Odběratelé"_cp);
    EXPECT_EQ(chart[1].balanceDebitLine.str() + chart[1].balanceCreditLine.str(), "012003");
    EXPECT_EQ(chart[1].result21Line.str() + chart[1].result22Line.str(), "021101");
    EXPECT_EQ(chart[1].taxResultMark.str() + chart[1].extraLine.str() + chart[1].correctionMark.str() +
                  chart[1].openItemsMark.str(),
              "A007K2");
    EXPECT_EQ(chart[1].result24Line.str() + chart[1].result25Line.str(), "024045");
    EXPECT_EQ(chart[1].changeDate.str(), "240115");
    EXPECT_EQ(chart[2].account.str(), "518000");
    EXPECT_EQ(chart[2].changeDate.str(), "231231");

    WriteKeys(List::Centres, {});
    fCis30().OpenList();
    fCis30().H1Click();
    const std::vector<tCostCentre> centres = ReadList<tCostCentre>("CI30.DTA");
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_EQ(centres[0].centre.str(), "12345");
    EXPECT_EQ(centres[0].headingOnly.str(), " ");
    EXPECT_EQ(centres[0].centreType.str() + centres[0].activity.str() + centres[0].stockAccount.str(), "S 12112000");
    EXPECT_EQ(centres[1].centre.str(), "123..");
    // The last part of the centre decides: "11" after "00" makes no heading.
    EXPECT_EQ(centres[1].headingOnly.str(), " ");
    EXPECT_EQ(CutBlanksRight(centres[1].name.view()), "Výroba"_cp);
    EXPECT_EQ(CutBlanksRight(centres[1].name2.view()), "STR:ab");
    EXPECT_TRUE(messages_.messages().empty());
}

}  // namespace
}  // namespace zido::testing

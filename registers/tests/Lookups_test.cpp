// The look-ups of accounts, cost centres and activities through the script
// front end, over code-list files made by the tests: where the list opens,
// what the user chooses or leaves, and when the list is shown again.
#include <gtest/gtest.h>

#include <functional>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Lookups.h"
#include "services/common/locks.h"
#include "services/common/startup.h"

namespace zido::testing {
namespace {

using namespace forms;

// One showing of a list: the row it must open at, and the row the user
// takes with Enter (0: the user leaves with Esc).
struct Show {
    // Rows count from 1; 0 appears only for the opening of a list without records, where there is
    // no row to stand on.
    int at;
    int choose;
};

// A test first queues the showings with Expect and then calls the look-up through Run, because the
// look-up takes its keys from the script while it is running. A case without showings queues
// nothing, so a list that opens unasked meets an empty script and fails the case.
class Lookups : public CodeListTest {
protected:
    // Scripts the showings of a window: the row it opens at is checked,
    // the cursor moves to the row to choose and Enter or Esc ends it.
    void Expect(TfRol& list, const std::vector<Show>& shows) {
        for (const Show& s : shows) {
            // The check runs later, when the window is up, so it holds its own copy of the
            // showing: the vector passed in may be a temporary that is gone by then.
            rig.script.Then([this, &list, s] {
                ASSERT_NE(rig.app.ActiveForm(), nullptr);
                EXPECT_EQ(rig.app.ActiveForm()->Name(), list.Name());
                EXPECT_EQ(list.GetCurrentRow(), s.at);
            });
            // For {1, 4} this loop sends Down three times; for {4, 2} the next one sends Up twice.
            // With equal rows neither runs, and with 0 no cursor key goes before Esc.
            for (int r = s.at; s.choose > 0 && r < s.choose; ++r) rig.script.Key(kVkDown);
            for (int r = s.at; s.choose > 0 && r > s.choose; --r) rig.script.Key(kVkUp);
            rig.script.Key(s.choose > 0 ? kVkReturn : kVkEscape);
        }
    }
    // Runs a look-up; every scripted showing must have been used, and no
    // further showing may come (the script would run dry).
    bool Run(const std::function<bool()>& lookup) {
        bool result = false;
        try {
            result = lookup();
        } catch (const ScriptError& e) {
            // Turned into an ordinary failure so that the remaining cases of a table still run;
            // the result then stays false.
            ADD_FAILURE() << "shown more often than scripted: " << e.what();
        }
        EXPECT_TRUE(rig.script.Finished()) << "shown less often than scripted";
        return result;
    }
};

// PickAccount is expected to return false in every case, also after Esc, so the outcomes are told
// apart by the account left behind and by the showings used.
TEST_F(Lookups, PickAccount) {
    struct Case {
        std::string name;
        std::string account;
        std::vector<Show> shows;
        std::string after;
    };
    // In the chart 518000 is row 3, 521000 row 4, 524000 row 5 and 601000 row 6, so 519000 opens
    // at 4. The list opens for 524000 although the chart has it, because its name begins with a
    // blank.
    const Case cases[] = {
        {"an account of the chart is taken as typed", "521000", {}, "521000"},
        {"another account is chosen", "519000", {{4, 3}}, "518000"},
        {"Esc keeps the account", "519000", {{4, 0}}, "519000"},
        {"an absent account opens where it would stand", "519000", {{4, 2}}, "321000"},
        {"below every account the list opens at the first", "100000", {{1, 0}}, "100000"},
        {"above every account at the last", "999999", {{6, 6}}, "601000"},
        {"a name beginning with a blank is shown again", "524000", {{5, 5}, {5, 6}}, "601000"},
        {"Esc after such a choice keeps the choice", "312000", {{2, 5}, {5, 0}}, "524000"},
    };
    WriteChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since the look-up writes the choice into its argument and the table is const.
        std::string account = c.account;
        Expect(fCis10(), c.shows);
        EXPECT_FALSE(Run([&] { return PickAccount(account); }));
        EXPECT_EQ(account, c.after);
    }
}

// Here the result matters: true means that the account is still not usable, which in this table
// happens only after Esc. 524000 is accepted at its first choice, where PickAccount shows the list
// again.
TEST_F(Lookups, CheckAccount) {
    struct Case {
        std::string name;
        std::string account;
        std::vector<Show> shows;
        bool result;
        std::string after;
    };
    const Case cases[] = {
        {"000000 needs no check and shows nothing", "000000", {}, false, "000000"},
        {"an account of the chart shows nothing", "518000", {}, false, "518000"},
        {"an absent account answered with Esc", "519000", {{4, 0}}, true, "519000"},
        {"an absent account replaced by the one chosen", "519000", {{4, 3}}, false, "518000"},
        {"an account of five digits is never found", "52100", {{4, 4}}, false, "521000"},
        {"a name beginning with a blank does not matter here", "519000", {{4, 5}}, false, "524000"},
    };
    WriteChart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string account = c.account;
        Expect(fCis10(), c.shows);
        EXPECT_EQ(Run([&] { return CheckAccount(account); }), c.result);
        EXPECT_EQ(account, c.after);
    }
}

TEST_F(Lookups, PickCentre) {
    struct Case {
        std::string name;
        std::string centre;
        std::vector<Show> shows;
        std::string after;
    };
    // 00010 to 00050 are rows 1 to 5. The heading 00020 and the blank-named 00030 are in the list
    // but open it all the same. Esc at the second showing leaves 00030 in place, and the result is
    // still false.
    const Case cases[] = {
        {"a centre of the list is taken as typed", "00040", {}, "00040"},
        {"Esc keeps the centre", "00035", {{4, 0}}, "00035"},
        {"an absent centre opens where it would stand", "00035", {{4, 5}}, "00050"},
        {"a heading is shown again", "00020", {{2, 2}, {2, 1}}, "00010"},
        {"a name beginning with a blank is shown again", "00030", {{3, 3}, {3, 0}}, "00030"},
    };
    WriteCentres();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string centre = c.centre;
        Expect(fCis30(), c.shows);
        EXPECT_FALSE(Run([&] { return PickCentre(centre); }));
        EXPECT_EQ(centre, c.after);
    }
}

TEST_F(Lookups, CheckCentre) {
    struct Case {
        std::string name;
        bool withNoCentre;  // "00000" is a centre of the list
        std::string account, centre;
        std::vector<Show> shows;
        bool result;
        std::string after;
    };
    // The first digit of the account decides whether 00000 may stand for no centre; any other
    // centre is looked up whatever the account is. A heading chosen brings the list back, but a
    // blank-named centre ends the look-up at once with true and stays in the argument.
    const Case cases[] = {
        {"an account outside classes 5 and 6 needs no centre", false, "311000", "00000", {}, false, "00000"},
        {"no account needs no centre either", false, "", "00000", {}, false, "00000"},
        {"accounts of class 5 need one: Esc", false, "518000", "00000", {{1, 0}}, true, "00000"},
        {"accounts of class 6 need one: a centre chosen", false, "601000", "00000", {{1, 4}}, false, "00040"},
        {"00000 as a centre of the list is found", true, "518000", "00000", {}, false, "00000"},
        {"a centre of the list is found for any account", false, "311000", "00040", {}, false, "00040"},
        {"an absent centre is checked for any account", false, "311000", "00035", {{4, 5}}, false, "00050"},
        {"a heading given counts as absent", false, "518000", "00020", {{2, 1}}, false, "00010"},
        {"a heading chosen is shown again, Esc gives up", false, "518000", "00035", {{4, 2}, {2, 0}}, true,
         "00020"},
        {"a name beginning with a blank ends unusable", false, "518000", "00035", {{4, 3}}, true, "00030"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, because withNoCentre changes the contents of the file.
        WriteCentres(c.withNoCentre);
        std::string centre = c.centre;
        Expect(fCis30(), c.shows);
        EXPECT_EQ(Run([&] { return CheckCentre(c.account, centre); }), c.result);
        EXPECT_EQ(centre, c.after);
        CloseLookupsAndFlush();  // the next case's file is read anew
    }
}

TEST_F(Lookups, PickActivity) {
    struct Case {
        std::string name;
        std::vector<tJobOrder> list;
        std::string code;
        std::vector<Show> shows;
        std::string after;
    };
    // The records stand in the order of their codes; a leading blank sorts before the letters, so
    // the unusable code is row 1.
    const std::vector<tJobOrder> four{JobRecord(" ODPAD", "Odpady"), JobRecord("ADMIN", "Správa"_cp),
                                      JobRecord("STAVBA", "Stavba domu"), JobRecord("ZAHRADA", "Zahrada")};
    const std::string stavba = Padded("STAVBA", 20);
    // Unlike the other look-ups, this one shows its list even for a code that is found, and Esc
    // ends it only when no row is usable. In the last case the refused choice has already replaced
    // the code, so " ODPAD" remains after Esc.
    const Case cases[] = {
        {"opens at the code and takes it", four, stavba, {{3, 3}}, stavba},
        {"a code without its blanks opens at its row", four, "STAVBA", {{3, 4}}, Padded("ZAHRADA", 20)},
        {"Esc shows the list again", four, stavba, {{3, 0}, {3, 2}}, Padded("ADMIN", 20)},
        {"a code beginning with a blank is shown again", four, stavba, {{3, 1}, {1, 2}}, Padded("ADMIN", 20)},
        {"an empty list ends with Esc", {}, stavba, {{0, 0}}, stavba},
        {"a list of codes beginning with blanks ends with Esc", {JobRecord(" ODPAD", "Odpady")}, stavba,
         {{1, 1}, {1, 0}}, Padded(" ODPAD", 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteList("CI36.DTA", c.list);
        std::string code = c.code;
        Expect(fCis36(), c.shows);
        EXPECT_FALSE(Run([&] { return PickActivity(code); }));
        EXPECT_EQ(code, c.after);
        CloseLookupsAndFlush();
    }
}

TEST_F(Lookups, TheListsStayOpenUntilTheLookupsAreClosed) {
    WriteChart();
    std::string account = "322000";
    // Queued before Expect, so it runs at the same showing, while the list is still on the screen.
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows(" Účetní osnova "_cp)) << rig.script.ScreenText();
        EXPECT_TRUE(rig.script.Shows("Dodavatelé"_cp)) << rig.script.ScreenText();
    });
    Expect(fCis10(), {{2, 0}});
    Run([&] { return PickAccount(account); });
    // The state is 1 while the list is open and 0 once it is closed; the look-up has returned, yet
    // the list and its lock remain.
    EXPECT_EQ(LookupState(TfCis10::kCodeList), 1);
    EXPECT_EQ(Locks(), std::vector<std::string>{"CI10.DTA|01  |R"});

    // A record added meanwhile is not seen by the open list.
    std::vector<tAccount> chart = ReadList<tAccount>("CI10.DTA");
    chart.push_back(AccountRecord("701000", "Počáteční účet"_cp));
    WriteList("CI10.DTA", chart);
    account = "701000";
    // 701000 would be row 7; the open list still ends at row 6, so the account counts as absent
    // and Esc gives true.
    Expect(fCis10(), {{6, 0}});
    EXPECT_TRUE(Run([&] { return CheckAccount(account); }));

    // Its Finish leaves it open; the closing of the look-ups closes it.
    fCis10().Finish();
    EXPECT_EQ(Locks(), std::vector<std::string>{"CI10.DTA|01  |R"});
    CloseLookupsAndFlush();
    EXPECT_EQ(LookupState(TfCis10::kCodeList), 0);
    EXPECT_TRUE(Locks().empty());
    // Nothing is scripted here: the list is opened anew, finds the added 701000 and has no reason
    // to show itself.
    EXPECT_FALSE(Run([&] { return CheckAccount(account); }));
}

}  // namespace
}  // namespace zido::testing

// The report items the transfer of the month writes.
#include "closing/JmhzTransferItems.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "closing/tests/closing_fixture.h"
#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

tEmployee Person(const std::string& pn, const std::string& name = "Novák Jan"_cp) {
    tEmployee e = BlankEmployee();
    e.personalNo = pn;
    e.name = name;
    e.birthDate = "01021980";
    e.hireDate = "01012020";
    e.leaveDate = "00000000";
    e.startDate = "";
    e.activityKind = "1";
    e.primaryRelation = "ANO";
    e.weeklyHours = "40";
    e.dailyHours = 8;
    e.oic = "123";
    return e;
}

class TransferItems : public ClosingTest {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        // Repeatable identifiers.
        Modules().Register(handover::kJmhzIdentifier,
                           [](std::string_view pn) { return "id-" + std::string(pn); });
    }
    // April 2026 (30 days, 22 weekdays) transferred with these employees and
    // lines; the items as "employee|child|item" -> value without trailing
    // blanks.
    std::map<std::string, std::string> Transfer(const std::vector<tEmployee>& people, const std::vector<tSheetLine>& lines) {
        WriteData("pr2000.dta", Bytes(people));
        WriteData("ml.dta", Bytes(lines));
        EXPECT_EQ(TransferMonth(4, 2026).kind, TransferOutcome::Kind::Done);
        std::map<std::string, std::string> items;
        for (const tJmhzItem& r : RecordsOfBytes<tJmhzItem>(ReadData("JHVyk2604.DTA")))
            items[CutBlanks(r.employee.view()) + "|" + CutBlanks(r.child.view()) + "|" + r.itemId.str()] =
                CutBlanksRight(r.value.view());
        return items;
    }
    void Declaration(const std::string& pn, const std::vector<std::pair<std::string, std::string>>& keys) {
        for (const auto& [k, v] : keys) ParSet(DataPath("prohl" + pn + ".dta"), k, v);
        ParFlush();
    }
};

std::string Of(const std::map<std::string, std::string>& items, const std::string& key) {
    auto it = items.find(key);
    return it == items.end() ? "<none>" : it->second;
}

TEST_F(TransferItems, EdgeCasesOfTheEmployees) {
    tEmployee skipped = Person("00001");
    skipped.activityKind = "99";
    tEmployee secondary = Person("00002");
    secondary.primaryRelation = "NE";
    secondary.linkText = "KAM:00123;X:1";
    tEmployee none = Person("00003");
    none.weeklyHours = "NEMÁ"_cp;
    tEmployee starter = Person("00004");
    starter.startDate = "15042026";
    starter.workPlaceText = "mp: Brno;kod:  62";
    tEmployee zero = Person("00005");
    tEmployee one = Person("00006");
    Declaration("00006", {{"eprijm", "Novák"_cp}, {"edj1", "Eva"}, {"edp1", "Nová"_cp}, {"erc1", "155215/1234"},
                          {"eu1", " a"}, {"edj3", "Petr"}, {"erc3", "180101/1111"}, {"eztp3", "x"}});
    // The social-insurance overview's number of 00006.
    WriteData("H10277.dta", "00006 : 8\r\n");
    const auto items = Transfer(
        {skipped, secondary, none, starter, zero, one},
        {Line("00001", 101, 1000), Line("00002", 107, 1000), Line("00002", 316, 100), Line("00002", 320, 50),
         Line("00002", 334, 30), Line("00003", 101, 500), Line("00004", 101, 700), Line("00004", 312, 3),
         Line("00004", 313, 50), Line("00004", 314, 100), Line("00004", 374, 10), Line("00004", 339, 58), Line("00005", 2, 0.5L),
         Line("00006", 101, 1)});
    struct Case {
        std::string key, value;
    };
    const Case cases[] = {
        // Activity "99": nothing, and not counted (5 others + 2).
        {"00001||10053", "<none>"},
        {"||10015", "7"},
        {"||10488", "7"},
        {"||10002", "1"},
        {"||10034", "        30"},
        // The secondary employment: the added items go to the main number.
        {"00123||10297", "     100"},
        {"00123||10298", "      50"},
        {"00123||10305", "      30"},
        {"00123||10344", "     970"},
        {"00002||10297", "<none>"},
        {"00002||10329", "    1000"},
        {"00002||10495", "false"},
        {"00003||10495", "true"},
        // Weekly hours "NEMÁ".
        {"00003||10261", "0.0"},
        {"00003||10259", "0.0"},
        {"00003||10260", "0.0"},
        // No hours: the average hourly earnings are 0.
        {"00003||10345", "   0.00"},
        // Started on the 15th: twelve weekdays of the month's 22.
        {"00004||10259", " 96.0"},
        {"00004||10260", " 96.0"},
        {"00004||10265", " 22"},
        {"00004||10261", "40.0"},
        {"00004||10223", "2026-04-15"},
        {"00005||10223", "2020-01-01"},
        // The work place from the employee's list, else the company's.
        {"00004||10229", "Brno"},
        {"00004||10230", "62"},
        {"00005||10229", ""},
        {"00005||10230", ""},
        // TOTAL 0: the groups blank, the required totals 0; TOTAL 1: an
        // empty group prints 0.
        {"00005||10328", "       0"},
        {"00005||10330", ""},
        {"00005||10286", "       0"},
        {"00005||10344", "       0"},
        {"00005||10371", "       0"},
        {"00005||10482", "       0"},
        {"00005||10419", "false"},
        {"00005||10247", "false"},
        {"00005||10348", "<none>"},
        // The health insurance: the employee's third, his own base's, the
        // minimum base's difference and the top-up to it; the employer the
        // rest.
        {"00004||10371", "     121"},
        {"00004||10482", "      90"},
        {"00005||10268", "     0.5"},
        {"00006||10328", "       1"},
        {"00006||10330", "       0"},
        // Children 1 and 3 without 2, by the person's IDs.
        {"00006|1|10431", "Eva"},
        {"00006|1|10432", "Nová"_cp},
        {"00006|1|10433", "2015-02-15"},
        {"00006|1|10434", "1552151234"},
        {"00006|1|10440", "A"},
        {"00006|1|10439", "false"},
        {"00006|3|10431", "Petr"},
        {"00006|3|10439", "true"},
        {"00006|2|10431", "<none>"},
        {"00006||10453", "false"},
        {"00006||10419", "false"},
        // The record items.
        {"00006||10053", "Novák"_cp},
        {"00006||10054", "Jan"},
        {"00006||10056", "1980-02-01"},
        {"00006||10012", "id-00006"},
        {"00006||10001", "<none>"},
        {"00006||10231", "CZ"},
        {"00006||10239", "1"},
        {"00006||10275", "     8.0"},
        {"00005||10275", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Of(items, c.key), c.value) << c.key;
    // Without a declaration file the employee is listed.
    const std::string missing = Read("prot_prohl.txt");
    EXPECT_NE(missing.find("00005 Novák Jan"_cp), std::string::npos) << missing;
    EXPECT_EQ(missing.find("00006 "), std::string::npos) << missing;
}

TEST_F(TransferItems, TheIdentifierOfAnEmployeeIsMadeOnceForTheMonth) {
    ParSet(DataPath(JmhzIdentifierFile(2026, 4)), "00005", "kept-before");
    ParFlush();
    const auto items = Transfer({Person("00005"), Person("00006")}, {Line("00005", 101, 10), Line("00006", 101, 10)});
    EXPECT_EQ(Of(items, "00005||10012"), "kept-before");
    EXPECT_EQ(Of(items, "00006||10012"), "id-00006");
    // The new one is on the disk, for a transfer of the month made again.
    ResetKeyFiles();
    EXPECT_EQ(ParGet(DataPath(JmhzIdentifierFile(2026, 4)), "00006"), "id-00006");
}

TEST_F(TransferItems, ATransferKilledAfterItsIdentifiersGivesTheSameOnesAgain) {
    // Killed after the identifiers reached the disk and before the item
    // file is in place: the transfer done again takes them, it makes no new
    // ones.
    Write("data/FOT02.tab", "");
    WriteData("pr2000.dta", Bytes(std::vector{Person("00005")}));
    WriteData("ml.dta", Bytes(std::vector{Line("00005", 101, 10)}));
    const int killed = RunAsStation02([&] {
        Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return "first-" + std::string(pn); });
        Modules().Register(handover::kTransferStep, [](TransferStep at) {
            if (at == TransferStep::Journal) std::raise(SIGKILL);
        });
        TransferMonth(4, 2026);
        return 0;
    });
    EXPECT_EQ(killed, -1);
    EXPECT_FALSE(Has("JHVyk2604.DTA"));
    const std::string keys = ReadData(JmhzIdentifierFile(2026, 4));
    EXPECT_EQ(keys, "00005 : first-00005\r\n");
    Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return "second-" + std::string(pn); });
    const auto items = Transfer({Person("00005")}, {Line("00005", 101, 10)});
    EXPECT_EQ(Of(items, "00005||10012"), "first-00005");
    EXPECT_EQ(ReadData(JmhzIdentifierFile(2026, 4)), keys);
}

// Another station has the month's items open in the item editor when the
// closing transfers the month: the transfer waits for the editor, whose
// correction is written whole before it closes, and then puts the month's
// items in place whole. The closing builds the month's file anew by design,
// so its items are the month's; neither writer ever sees half a file.
TEST_F(TransferItems, TheTransferWaitsForTheEditorOfAnotherStationAndPutsTheMonthInPlaceWhole) {
    const std::vector<tEmployee> people{Person("00005"), Person("00006")};
    const std::vector<tSheetLine> lines{Line("00005", 101, 10), Line("00006", 101, 20)};
    const std::map<std::string, std::string> alone = Transfer(people, lines);
    const std::string built = ReadData("JHVyk2604.DTA");

    // The same month in a folder of its own where the month's file is
    // already there (made by hand in the editor) and the editor of station
    // 02 is open on it.
    std::filesystem::remove_all(dir_ / "data");
    std::filesystem::create_directories(dir_ / "data");
    ResetKeyFiles();
    tJmhzItemStore edited;
    edited.SetItem({.employee = "00005", .itemId = "10053", .value = "corrected by hand"});
    WriteData("JHVyk2604.DTA", std::string(edited.BytesView()));
    OtherStation editor;
    editor.Holds(dir_ / "data", "JHVYK2604.DTA", 'R');
    ScopedWaitRecorder waits;
    std::string seenWhileWaiting;
    waits.OnWait([&] {
        if (!seenWhileWaiting.empty()) return;
        // While the transfer waits the editor's file is as the editor
        // left it; then the editor closes.
        seenWhileWaiting = ReadData("JHVyk2604.DTA");
        editor.Ends(dir_ / "data");
    });
    EXPECT_EQ(Transfer(people, lines), alone);
    ASSERT_FALSE(waits.shown().empty());
    EXPECT_NE(waits.shown()[0].text.find("JHVYK2604"), std::string::npos) << waits.shown()[0].text;
    EXPECT_EQ(seenWhileWaiting, std::string(edited.BytesView()));
    EXPECT_EQ(ReadData("JHVyk2604.DTA"), built);
    EXPECT_FALSE(Has("jhvyk.new"));
}

// The earnings of a person with a disability (10347 to 10349) are those of
// an employee whose card marks his changed working capacity, whatever way
// he is paid; cash says whether a part is paid in cash, the deductions
// whether the month deducts what the employer claims of him (a loan's
// instalment sent on to the lender is the lender's claim).
TEST_F(TransferItems, TheEarningsOfAPersonWithADisabilityAreOnlyOfOneTheCardMarks) {
    const struct {
        const char* pn;
        const char* capacity;
        std::vector<tSheetLine> lines;
        const char* cash;      // 10348
        const char* deducted;  // 10349
    } cases[] = {
        {"00001", "", {Line("00001", 101, 20000), Line("00001", 400, 16000)}, "<none>", "<none>"},
        {"00002", "CI", {Line("00002", 101, 20000), Line("00002", 400, 16000)}, "true", "false"},
        {"00003", "PI", {Line("00003", 101, 20000), Line("00003", 372, 300), Line("00003", 385, 15000)}, "false", "true"},
        {"00004", "ZTP", {Line("00004", 101, 20000), Line("00004", 367, 2000), Line("00004", 385, 14000)}, "false", "false"},
        {"00005", "OZP", {Line("00005", 101, 20000), Line("00005", 367, 2000), Line("00005", 390, 14000)}, "true", "true"},
        {"00006", "CI ", {Line("00006", 101, 20000), Line("00006", 368, 500), Line("00006", 385, 14000)}, "false", "true"},
    };
    // 00004's instalment goes to the lender's account; 00006's account was
    // deleted.
    tDeductionAccount lender{}, deleted{};
    lender.personalNo = "00004";
    lender.key = 367;
    lender.bankAccount = "550881279";
    deleted.personalNo = "00006";
    deleted.key = 368;
    deleted.bankAccount = std::string(20, '.');
    WriteData("PSK.dta", Bytes(std::vector{lender, deleted}));
    std::vector<tEmployee> people;
    std::vector<tSheetLine> lines;
    for (const auto& c : cases) {
        people.push_back(Person(c.pn));
        people.back().reducedCapacity = c.capacity;
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    }
    const auto items = Transfer(people, lines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pn);
        const std::string pn = c.pn;
        EXPECT_EQ(Of(items, pn + "||10347"), *c.capacity ? "2026-05-01" : "<none>");
        EXPECT_EQ(Of(items, pn + "||10348"), c.cash);
        EXPECT_EQ(Of(items, pn + "||10349"), c.deducted);
    }
}

TEST_F(TransferItems, AnEmployeeWhoSettledTheYearTakesTheYearsItems) {
    tJmhzItemStore year;
    year.SetItem({.employee = "00007", .child = "", .itemId = "10500", .value = "settled"});
    year.SetItem({.employee = "00008", .child = "", .itemId = "10500", .value = "other"});
    WriteData("JHRZD2025.DTA", year.Bytes());
    const auto items = Transfer({Person("00007"), Person("00008")},
                                {Line("00007", 101, 10), Line("00007", 330, 5), Line("00008", 101, 10)});
    EXPECT_EQ(Of(items, "00007||10500"), "settled");
    EXPECT_EQ(Of(items, "00008||10500"), "<none>");
    // The annual settlement's totals go together.
    EXPECT_EQ(Of(items, "||10036"), "         5");
    EXPECT_EQ(Of(items, "||10037"), "         0");
}

// A data folder kept scrambled: the items carry the name and the birth date
// in the clear, and the employee file read for them stays as it was.
TEST_F(TransferItems, AScrambledEmployeeIsReportedInTheClear) {
    SetScrambleKey(BuildScrambleKey());
    tEmployee hidden = Person("00009", "Dvořák Petr"_cp);
    hidden.name = ScrambleText(hidden.name.view(), ScrambleKey());
    hidden.birthDate = ScrambleText(hidden.birthDate.view(), ScrambleKey());
    struct tSwitchOff {
        ~tSwitchOff() { SetScrambleSwitch(false); }
    } off;
    SetScrambleSwitch(true);
    const auto items = Transfer({hidden}, {Line("00009", 101, 10)});
    EXPECT_EQ(Of(items, "00009||10053"), "Dvořák"_cp);
    EXPECT_EQ(Of(items, "00009||10054"), "Petr");
    EXPECT_EQ(Of(items, "00009||10056"), "1980-02-01");
    EXPECT_EQ(ReadData("pr2000.dta"), Bytes(std::vector<tEmployee>{hidden}));
}

// The amounts the items add up read back as their texts of two decimals
// do: whole or not, negative, zero of either sign, at the edge of the
// twelve places and past it.
TEST(JmhzCents, AnAmountIsWhatItsTextReadsBack) {
    const long double amounts[] = {0.0L,         -0.0L,         1.0L,          -1.0L,          1234.0L,
                                   -98765.0L,    0.005L,        0.004999L,     -0.005L,        1234.565L,
                                   0.1L + 0.2L,  19.99L,        -19.99L,       99999999999.0L, -99999999999.0L,
                                   1e11L,        -1e11L,        999999999999.0L, -999999999999.0L, 1e12L,
                                   1e15L,        123456789.994L, 0.5L,         -0.5L,          4503599627370497.0L};
    for (const long double amount : amounts) {
        const long double old = StrToFloatLoose(FormatNumZero("############.##", amount));
        const long double cents = JmhzCents(amount);
        EXPECT_EQ(std::memcmp(&old, &cents, 10), 0) << static_cast<double>(amount);
    }
}

}  // namespace
}  // namespace zido::testing

// The shift plans as their readers use them, and the attendance file of a
// month that the employee list makes from them (Ctrl+D).
#include "attendance/DoPlanSm.h"

#include <gtest/gtest.h>

#include "employees/AttendanceExport.h"
#include "employees/PR.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/records/AttendanceTime.h"
#include "ui/pozri/Pozri_.h"

#include <cstdio>
#include <filesystem>

namespace zido::testing {
namespace {

using namespace forms;

// A plan of the days given (the rest free), its night shift through
// midnight with a break of 30 minutes.
tShiftPlan Plan(const std::string& key, std::string_view days) {
    tShiftPlan p{};
    p.key = key;
    p.nightFrom = 22.00L;
    p.nightTo = 6.00L;
    p.breakMinutes = 30;
    for (std::size_t d = 0; d < 31; ++d) p.days[d] = std::string(1, d < days.size() ? days[d] : ' ');
    p.note = std::string(50, ' ');
    return p;
}

class ShiftPlans : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallShiftPlans();
    }
    void TearDown() override {
        fDoPlanSm().Finish();
        fPr().Finish();
        EmployeeTest::TearDown();
    }
    std::vector<std::string> PlanKeys() const {
        std::vector<std::string> keys;
        for (const tShiftPlan& p : ReadFile<tShiftPlan>("Doplany.dta")) keys.push_back(p.key.str());
        return keys;
    }
    ScopedModules modules_;
};

// The key search covers the sorted plans and the plans appended since (the
// counter "DOPLANY" of master.job), a lower-case group letter finding its
// plan; the closing sorts the file, drops the deleted plan and empties the
// counter.
TEST_F(ShiftPlans, TheReadersFindEveryPlanAndTheClosingSortsTheFile) {
    WriteFile<tShiftPlan>("Doplany.dta", {Plan(".......", ""), Plan("202605A", "R"), Plan("202605C", "N"),
                                          Plan("202603A", "O")});
    SetCounter("DOPLANY", "1");
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    struct Case {
        std::string key;
        std::string day1;  // nothing: no plan
    };
    for (const Case& c : {Case{ShiftPlanKey("2026", "05", 'A'), "R"}, Case{ShiftPlanKey("2026", "05", 'c'), "N"},
                          Case{ShiftPlanKey("2026", "03", 'A'), "O"}, Case{ShiftPlanKey("2026", "04", 'A'), ""}}) {
        const int row = plans.FindKey(c.key);
        if (c.day1.empty()) {
            EXPECT_LT(row, 1) << c.key;
            continue;
        }
        ASSERT_GE(row, 1) << c.key;
        plans.ReadRecord(row);
        EXPECT_EQ(plans.Record().key.str(), c.key);
        EXPECT_EQ(plans.Record().days[0].str(), c.day1) << c.key;
    }
    plans.Finish();
    EXPECT_EQ(PlanKeys(), (std::vector<std::string>{"202603A", "202605A", "202605C"}));
    EXPECT_EQ(CutBlanks(Counter("DOPLANY")), "");
    // The protocol has the sort's start with the records it began with,
    // and no line after it.
    const std::string protocol = Read("data/PROTOKOL.PRT");
    EXPECT_NE(protocol.find("          START - Třízení Doplany, n=    4"_cp), std::string::npos) << protocol;
    EXPECT_EQ(protocol.find("KONEC - Třízení Doplany"_cp), std::string::npos) << protocol;
}

// Ctrl+D for February '24: 29 days for each employee of the list, the one
// of group A with the shifts of its plan; the answer "N" takes the employee
// without a chip too and is remembered. The file again with "A": the
// question before it is overwritten, then only the employee with a chip.
// A month outside the year gets a message and the dialog again.
TEST_F(ShiftPlans, CtrlDMakesTheAttendanceFileOfAMonth) {
    WriteFile<tShiftPlan>("Doplany.dta", {Plan("202402A", "RON")});
    tEmployee shifts = EmployeeRecord("00001", "Novák Jan"_cp);
    shifts.homeMunicipality = "A";
    shifts.chip = "0011223344556677";
    tEmployee plain = EmployeeRecord("00002", "Malá Eva"_cp);
    WriteEmployees({shifts, plain});
    TfPr& list = fPr();
    list.OpenList("pr2000.dta");
    rig.script.Key('D', ShiftState::Ctrl())
        .Type("13").Key(kVkTab).Type("24").Key(kVkTab).Type("n").Key(kVkReturn)  // no 13th month
        .Type("2").Key(kVkTab).Type("24").Key(kVkTab).Type("n").Key(kVkReturn)
        .Then([this] {
            const auto days = ReadFile<tAttendanceDay>("doch0224.dch");
            ASSERT_EQ(days.size(), 2u * 29);
            // Items by name: Malá before Novák.
            EXPECT_EQ(days[0].personalNo.str(), "00002");
            EXPECT_EQ(days[29].personalNo.str(), "00001");
            const std::string shiftsOfDays[] = {days[29].shift.str(), days[30].shift.str(), days[31].shift.str(),
                                                days[32].shift.str()};
            EXPECT_EQ(std::vector<std::string>(std::begin(shiftsOfDays), std::end(shiftsOfDays)),
                      (std::vector<std::string>{"R    ", "O    ", "N    ", "VOLNO"}));
            EXPECT_DOUBLE_EQ(static_cast<double>(days[31].shiftHours), 7.5);
            const int lastDay = days[57].day;
            EXPECT_EQ(lastDay, 29);
            EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "MZDY_CIP")), "N");
        })
        .Key('D', ShiftState::Ctrl())
        .Type("2").Key(kVkTab).Type("24").Key(kVkTab).Type("a").Key(kVkReturn)
        .Type("n")  // do not overwrite
        .Then([this] { EXPECT_EQ(ReadFile<tAttendanceDay>("doch0224.dch").size(), 2u * 29); })
        .Key('D', ShiftState::Ctrl())
        .Type("2").Key(kVkTab).Type("24").Key(kVkTab).Type("a").Key(kVkReturn)
        .Type("a")  // overwrite
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const auto days = ReadFile<tAttendanceDay>("doch0224.dch");
    ASSERT_EQ(days.size(), 29u);
    EXPECT_EQ(days[0].personalNo.str(), "00001");
    const std::string created = "Soubor doch0224.dch vytvořen."_cp;
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chybné období: měsíc musí být 01 až 12 a rok dvoumístný."_cp, created, created}));
}


// A new plan: Enter in the key asks for year, month and group; the six
// times are checked (7.75, 24.30 and 25 refused with their messages, 24.00
// taken); leaving the morning start labels the days with the weekdays of
// March 2026; a day typed "x" opens "Vyberte", one typed "r" is "R".
TEST_F(ShiftPlans, ANewPlanIsCheckedAsItIsTyped) {
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    rig.script.Key(FunctionKey(4)).Key(kVkReturn).Type("2026").Key(kVkTab).Type("3").Key(kVkTab).Type("b");
    rig.script.Key(kVkReturn);
    for (const char* time : {"7.75", "24.30", "25", "6.00"}) rig.script.Type(time).Key(kVkDown);
    rig.script.Then([this] {
        EXPECT_TRUE(rig.script.Shows("neděle"_cp));
        EXPECT_TRUE(rig.script.Shows("úterý"_cp));
    });
    rig.script.Type("24.00");
    for (int i = 0; i < 7; ++i) rig.script.Key(kVkDown);
    rig.script.Type("x").Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    rig.script.Type("r").Key(FunctionKey(2)).Key(kVkEscape);
    plans.ShowModal();
    plans.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Minuty jsou mimo rozsah 0-59", "Čas nemůže být větší než 24.00"_cp,
                                        "Hodiny jsou mimo rozsah 0-24"}));
    const auto stored = ReadFile<tShiftPlan>("Doplany.dta");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].key.str(), "202603B");
    EXPECT_EQ(TimeToMinutes(stored[0].morningFrom), 360);
    EXPECT_EQ(TimeToMinutes(stored[0].morningTo), 1440);
    EXPECT_EQ(stored[0].days[0].str(), "O");
    EXPECT_EQ(stored[0].days[1].str(), "R");
}

// A key typed with a lower-case group is stored upper-cased and found so;
// the same key again is refused.
TEST_F(ShiftPlans, AKeyIsUpperCasedAndNeverTwice) {
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    rig.script.Key(FunctionKey(4)).Type("202603a").Key(FunctionKey(2));
    rig.script.Key(FunctionKey(4)).Type("202603A").Key(kVkDown).Key(kVkEscape).Key(kVkEscape);
    plans.ShowModal();
    plans.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Tento plán již existuje."_cp});
    EXPECT_EQ(PlanKeys(), std::vector<std::string>{"202603A"});
    plans.OpenPlans();
    EXPECT_EQ(plans.FindKey(ShiftPlanKey("2026", "03", 'a')), 1);
}

// F8 writes the plan's key into the protocol and marks it; while another
// station holds the file the closing keeps it, the next closing drops it.
TEST_F(ShiftPlans, ADeletedPlanGoesAtTheNextClosingWithoutOtherStations) {
    WriteFile<tShiftPlan>("Doplany.dta", {Plan("202603A", "R"), Plan("202604A", "O"), Plan("202605A", "N")});
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    rig.script.Key(FunctionKey(8)).Type("a").Key(kVkEscape);
    plans.ShowModal();
    OtherStationHolds("Doplany.dta", 'R');
    plans.Finish();
    // The mark moved to the front of the sorted part, where the look-ups
    // still find the other plans.
    EXPECT_EQ(PlanKeys(), (std::vector<std::string>{".......", "202603A", "202604A"}));
    OtherStationEnds();
    plans.OpenPlans();
    plans.Finish();
    EXPECT_EQ(PlanKeys(), (std::vector<std::string>{"202603A", "202604A"}));
    EXPECT_NE(Read("data/PROTOKOL.PRT").find("          Zrušení plánu: 202605A"_cp), std::string::npos);
}

// "&Opis" (Ctrl+O) sorts the appended plan into place first and prints
// "Do_plany": the heading, a line a plan with the codes under their days;
// the viewer prints it into a PDF whose text has the same lines.
TEST_F(ShiftPlans, TheListingOfThePlans) {
    tShiftPlan march = Plan("202603A", "RRONN RRRRRRRRRRRRRRRRRRRRRRRRO");
    march.morningFrom = 6.00L;
    march.morningTo = 14.30L;
    march.afternoonFrom = 14.30L;
    march.afternoonTo = 23.00L;
    WriteFile<tShiftPlan>("Doplany.dta", {Plan("202604B", "N"), march});
    SetCounter("DOPLANY", "1");
    StationSettings s = Settings();
    s.MONPAR = "MODRÁ LOUKA S.R.O.      "_cp;
    settings_.reset();
    settings_.emplace(s);
    TfDoPlanSm& plans = fDoPlanSm();
    plans.OpenPlans();
    rig.script.Key('O', ShiftState::Ctrl()).Key(kVkEscape);
    plans.ShowModal();
    plans.Finish();
    const std::string today = TodayText();
    const std::vector<std::string> expected = {
        "\f", "", "", "MODRÁ LOUKA S.R.O.      "_cp + std::string(40, ' ') + "D: " + today + " L:   1",
        "", std::string(20, ' ') + "PLÁN SMĚN"_cp, "",
        "Rok  Mě S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 Ranní od-do "_cp
        "Odpol.od-do Noční od-do"_cp,
        std::string(132, '='),
        "2026 03 A R R O N N   R R R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  R  O 06.00-14.30 "
        "14.30-23.00 22.00-06.00",
        "2026 04 B N" + std::string(83, ' ') + "00.00-00.00 "
        "00.00-00.00 22.00-06.00"};
    std::vector<std::string> lines;
    {
        std::istringstream in(Read("Do_plany.TXT"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(CutBlanksRight(line));
        }
    }
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(ShiftPlanReportLines({}, {}), std::vector<std::string>{"Nejsou data"});

    // Condensed print, so that a line of 132 characters fits the page.
    ParSet("REGISTRY.DTA", "Hustota", "3");
    TfPozri viewer;
    viewer.LoadReport("Do_plany.TXT");
    rig.script.Key(FunctionKey(10)).Key(kVkEscape);
    viewer.ShowModal();
    viewer.Finish();
    const std::filesystem::path pdf = dir_ / "Do_plany.pdf";
    ASSERT_TRUE(std::filesystem::exists(pdf));
    std::string text;
    if (FILE* p = ::popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
        ::pclose(p);
    }
    // pdftotext lays the columns out anew: the words are compared.
    std::string words;
    for (char c : text)
        if ((c != ' ' && c != '\n' && c != '\f') || (!words.empty() && words.back() != ' ')) words += c == '\n' || c == '\f' ? ' ' : c;
    EXPECT_NE(words.find(Cp1250ToUtf8("PLÁN SMĚN"_cp)), std::string::npos) << words;
    EXPECT_NE(words.find("2026 03 A R R O N N R R R R R R R R R R R R R R R R R R R R R R R R O 06.00-14.30 14.30-23.00 "
                         "22.00-06.00"),
              std::string::npos)
        << words;
}

}  // namespace
}  // namespace zido::testing

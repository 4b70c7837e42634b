// The 2008 slip editor through the script front end: a slip entered from
// the main window's list, its number taken from the file as it is, F8, and
// the sort at close that waits while another station holds the file.
#include "sickness/Nl2008op.h"
#include "sickness/SickBenefits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "employees/tests/employee_fixture.h"
#include "fake_line.h"
#include "gross/GrossMonth.h"
#include "gross/SickSlipCorrection.h"
#include "gross/WageLineEntry.h"
#include "gross/WageTypes.h"
#include "services/common/ModuleRegistry.h"
#include "platform/forms/keys.h"
#include "services/common/paths.h"
#include "services/common/Error.h"
#include "services/common/tests/other_station.h"

#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zido::testing {
namespace {

using namespace forms;

tSickSlip2008 Stored(const std::string& no, const std::string& pno, const std::string& kind = "NEMOC") {
    tSickSlip2008 s{};
    s.slipNo = no;
    s.personalNo = pno;
    s.kind = kind;
    s.fromDate = "01022008";
    s.toDate = "05022008";
    return s;
}

class SlipEditor : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
        tEmployee e = EmployeeRecord("00001", "Horák Petr"_cp);
        e.costCentre = "00100";
        e.birthNoSuffix = "1237";
        WriteFile<tEmployee>("pr2000.dta", {e});
    }
    void TearDown() override {
        w.Finish();
        EmployeeTest::TearDown();
    }
    std::vector<tSickSlip2008> Slips() const { return ReadFile<tSickSlip2008>("mznl2008.dta"); }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const tSickSlip2008& s : Slips()) out.push_back(s.slipNo.str() + " " + s.kind.str());
        return out;
    }
    // F4 and a sickness of 5 to 14 March 2008 of employee 00001, average 800.
    void EnterSlip(ScriptFrontEnd& s, const std::function<void()>& inEditWindow = {}) {
        s.Key(FunctionKey(4));
        if (inEditWindow) s.Then(inEditWindow);
        s.Key(kVkTab).Wait(20).Type("00001").Key(kVkTab).Key(kVkTab).Wait(20).Type("nemoc");
        s.Key(kVkTab).Wait(20).Type("0503").Key(kVkTab).Wait(20).Type("1403").Key(kVkTab).Key(kVkTab);
        s.Wait(20).Type("800").Key(FunctionKey(2));
    }

    TfNl2008op w;
};

TEST_F(SlipEditor, ASlipEnteredFromTheMainWindowIsComputedAndNumberedAboveTheFile) {
    WriteFile<tSickSlip2008>("mznl2008.dta", {Stored("0000004", "00001"), Stored("0000002", "00001")});
    ASSERT_TRUE(w.OpenSlips());
    w.callerMode = 0;
    // Another station appends slip 9 while the list is open; the new slip
    // takes its number under the lock, from the file as it is then.
    rig.script.Then([&] {
        std::vector<tSickSlip2008> slips = Slips();
        slips.push_back(Stored("0000009", "00001"));
        WriteFile<tSickSlip2008>("mznl2008.dta", slips);
    });
    EnterSlip(rig.script, [&] {
        const std::vector<std::string> locks = Locks();
        EXPECT_NE(std::find(locks.begin(), locks.end(), "NEML2008|01  |W"), locks.end()) << ::testing::PrintToString(locks);
    });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    w.Finish();
    // Sorted at close by number.
    EXPECT_EQ(Numbers(),
              (std::vector<std::string>{"0000002 NEMOC", "0000004 NEMOC", "0000009 NEMOC", "0000010 NEMOC"}));
    const tSickSlip2008 s = Slips()[3];
    EXPECT_EQ(s.personalNo.str(), "00001");
    EXPECT_EQ(s.costCentre.str(), "00100");
    EXPECT_EQ(s.fromDate.str(), "05032008");
    EXPECT_EQ(s.toDate.str(), "14032008");
    EXPECT_EQ(s.limit1, 550);
    EXPECT_EQ(s.limit2, 790);
    EXPECT_EQ(s.calendarDays, 10);
    EXPECT_EQ(s.workingDays, 8);
    EXPECT_EQ(s.unpaidWaitingDays, 3);
    EXPECT_EQ(s.band1Days, 7);
    EXPECT_EQ(s.total, 2688);
    EXPECT_EQ(CutBlanksRight(s.note2.view()), "Zadáno ručně"_cp);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages().front();
}

// Station 02 (a process of its own) enters a new slip while this station
// is in its new slip's edit window: it waits for the numbering lock, which
// this station holds until its slip is written, and then numbers its slip
// above it. Each station says over a socket pair what the other waits for:
// this one that it holds the lock, station 02 that it waits for it; a
// station that ended closes its end, so neither waits for nothing.
TEST_F(SlipEditor, TwoStationsEnteringAtOnceTakeDifferentNumbers) {
    WriteFile<tSickSlip2008>("mznl2008.dta", {Stored("0000004", "00001")});
    int link[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, link), 0);
    const auto say = [](int end) {
        const char said = 1;
        return ::send(end, &said, 1, MSG_NOSIGNAL) == 1;
    };
    const auto hear = [](int end) {
        char said = 0;
        return ::recv(end, &said, 1, 0) == 1;
    };
    const int station02 = StartAsStation02([&] {
        ::close(link[0]);
        try {
            ScopedWaitRecorder waits;
            bool told = false;
            // Told at the first wait for the numbering lock (a wait for the
            // lock table, which this station uses now and then, does not count).
            waits.OnWait([&] {
                if (!told && waits.shown().back().text.find("NEML2008") != std::string::npos) told = say(link[1]);
            });
            TfNl2008op b;
            if (!b.OpenSlips()) return 2;
            b.callerMode = 0;
            rig.script.Then([&] {
                if (!hear(link[1])) throw std::runtime_error("station 01 ended");
            });
            EnterSlip(rig.script);
            rig.script.Key(kVkEscape);
            b.ShowModal();
            b.Finish();
            if (!rig.script.Finished()) return 3;
            return told ? 0 : 5;
        } catch (const std::exception&) {
            return 4;
        }
    });
    ::close(link[1]);
    ASSERT_GE(station02, 0);
    ASSERT_TRUE(w.OpenSlips());
    w.callerMode = 0;
    bool heard = false;
    EnterSlip(rig.script, [&] { heard = say(link[0]) && hear(link[0]); });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    ::close(link[0]);
    EXPECT_TRUE(heard) << "station 02 did not wait for the numbering lock";
    EXPECT_EQ(WaitForStation(station02), 0);
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"0000004 NEMOC", "0000005 NEMOC", "0000006 NEMOC"}));
    const std::vector<tSickSlip2008> slips = Slips();
    ASSERT_EQ(slips.size(), 3u);
    EXPECT_EQ(CutBlanksRight(slips[2].note2.view()), "Zadáno ručně"_cp);
}

// A date left with Up passes unchecked, so that the user can go back to
// the fields above; F2 checks it and refuses a day that does not exist:
// the field is named and gets the cursor, and no slip is stored.
TEST_F(SlipEditor, ADateLeftUpwardsThatIsNoDayIsRefusedByF2) {
    const struct {
        std::string from, to;  // no end typed: the start is left with Up
        int field;
    } cases[] = {{"31022025", "", slip_field::kFrom}, {"0503", "0101xx99", slip_field::kTo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " " + c.to);
        WriteFile<tSickSlip2008>("mznl2008.dta", {Stored("0000004", "00001")});
        const std::string before = Read("data/mznl2008.dta");
        messages_.clear();
        ASSERT_TRUE(w.OpenSlips());
        w.callerMode = 0;
        rig.script.Key(FunctionKey(4));
        rig.script.Key(kVkTab).Wait(20).Type("00001").Key(kVkTab).Key(kVkTab).Wait(20).Type("nemoc");
        rig.script.Key(kVkTab).Wait(20).Type(c.from);
        if (!c.to.empty()) rig.script.Key(kVkTab).Wait(20).Type(c.to);
        rig.script.Key(kVkUp).Then([&] { EXPECT_LT(w.GetCurrentField(), c.field); });
        rig.script.Key(FunctionKey(2)).Then([&] {
            EXPECT_EQ(w.GetCurrentField(), c.field);
            const std::string caption(kSickSlip2008Fields[static_cast<std::size_t>(c.field - 1)].caption);
            EXPECT_EQ(messages_.messages(),
                      (std::vector<std::string>{"Chybné datum"_cp, "Údaj "_cp + caption + " je chybný"_cp}));
        });
        rig.script.Key(kVkEscape).Type("a").Key(kVkEscape);
        w.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        w.Finish();
        EXPECT_EQ(Read("data/mznl2008.dta"), before);
    }
}

TEST_F(SlipEditor, ATakenNumberIsRefused) {
    WriteFile<tSickSlip2008>("mznl2008.dta", {Stored("0000004", "00001")});
    ASSERT_TRUE(w.OpenSlips());
    rig.script.Key(FunctionKey(4)).Wait(20).Type("4").Key(kVkTab);
    rig.script.Then([&] { EXPECT_EQ(w.GetCurrentField(), 1); }).Key(kVkEscape).Type("a").Key(kVkEscape);
    w.ShowModal();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Evid.číslo 0000004 již existuje ! "_cp});
    EXPECT_EQ(Slips().size(), 1u);
}

TEST_F(SlipEditor, F8DeletesAtOnceAndTheSortWaitsForAnotherStation) {
    WriteFile<tSickSlip2008>("mznl2008.dta", {Stored("0000001", "00001"), Stored("0000002", "00001")});
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(1);
    OtherStationHolds("mznl2008.dta", 'R');
    w.DeleteRecord(0);
    // Marked, not yet sorted out: another station holds the file.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"0000000 .....", "0000002 NEMOC"}));
    EXPECT_EQ(w.FindSlipRow(2, "00001"), 2);
    w.Finish();
    EXPECT_EQ(Slips().size(), 2u);
    OtherStationEnds();
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(2);
    w.DeleteRecord(0);
    EXPECT_TRUE(Slips().empty());
    const std::string protocol = Read("data/PROTOKOL.PRT");
    EXPECT_NE(protocol.find("Zrušení nemoc.lístku: 0000001 osč.00001"_cp), std::string::npos);
}

// F9 deletes the slips that ended up to a date, those without an end date
// too (an empty date compares lowest); the sort at close drops them.
TEST_F(SlipEditor, F9DeletesTheSlipsEndedInThePeriod) {
    tSickSlip2008 open = Stored("0000003", "00001");
    open.toDate = "";
    tSickSlip2008 april = Stored("0000002", "00001");
    april.toDate = "20042008";
    WriteFile<tSickSlip2008>("mznl2008.dta", {Stored("0000001", "00001"), april, open});
    ASSERT_TRUE(w.OpenSlips());
    rig.script.Key(FunctionKey(9)).Key(kVkDown).Wait(20).Type("31032008").Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fDotaz"); }).Click("Button1");
    rig.script.Key(kVkEscape);
    w.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"0000000 .....", "0000002 NEMOC", "0000000 ....."}));
    w.Finish();
    EXPECT_EQ(Numbers(), std::vector<std::string>{"0000002 NEMOC"});
    EXPECT_TRUE(messages_.messages().empty());
}

// The period of a deletion, in both widths of date: a date that is no day
// is refused and asked again; the period then typed is asked about.
TEST_F(SlipEditor, ADeletionPeriodDateThatIsNoDayIsAskedAgain) {
    const struct Case {
        bool shortYears;
        std::string refused, from, to;
    } cases[] = {
        {false, "30022008", "01012008", "31032008"},
        {true, "310406", "010106", "310306"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        messages_.clear();
        rig.script.Wait(20).Type(c.refused).Key(FunctionKey(2)).Wait(20);
        rig.script.Type(c.from).Key(kVkDown).Type(c.to).Key(FunctionKey(2)).Wait(20).Click("Button1");
        std::string from, to;
        EXPECT_TRUE(AskDeletionPeriod(" Zrušení nem.l.ukončených v období "_cp, from, to, c.shortYears));
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(CutBlanks(from) + "-" + CutBlanks(to), c.from + "-" + c.to);
        // The refusal is told once.
        EXPECT_EQ(messages_.messages().size(), 1u);
    }
}

// Gross wages of March 2008 hand their lines of wage types 30 and 31 to the
// editor: a new line gets a new slip, its days and total; the line's
// correction edits its slip; the deletion of the line deletes the slip.
TEST_F(SlipEditor, TheLinesOfGrossWages) {
    namespace lf = line_field;
    InstallSickness();
    tGrossMonthValues& month = GrossMonth();
    month.month = "03";
    month.year = "2008";
    month.currentEmployee = ReadFile<tEmployee>("pr2000.dta")[0];
    month.currentEmployee.wtaBalance = Real48(800);
    const auto& entry = *Modules().Find(kSickSlipEntry);
    struct tCase {
        int type;
        long double total;
        std::string note;
    };
    // 2007: 3 days at 25 % and 7 days at 69 % of the 90 % average 639.
    for (const tCase& c : {tCase{30, 2688, "HM-Pravidlo 2008"}, tCase{31, 3 * 160 + 7 * 441, "HM-Pravidlo 2007"}}) {
        SCOPED_TRACE(c.type);
        WriteFile<tSickSlip2008>("mznl2008.dta", {});
        tFakeLine line;
        line.texts[lf::kPersonalNo] = "00001";
        rig.script.Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Wait(20).Type("5").Key(kVkTab).Wait(20).Type("14");
        rig.script.Key(FunctionKey(2));
        ASSERT_TRUE(entry(c.type, line));
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(line.Text(lf::kFromTo), "0514");
        EXPECT_EQ(line.Text(lf::kDaysKey), "008");
        EXPECT_EQ(line.Text(lf::PairKey(6)), "230");
        EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), c.total));
        EXPECT_EQ(line.Text(lf::PairAmount(8)), LineFieldText(lf::PairAmount(8), 10));
        EXPECT_EQ(line.Text(lf::kSickSlip), LineFieldText(lf::kSickSlip, 1));
        ASSERT_EQ(Slips().size(), 1u);
        EXPECT_EQ(Slips()[0].total, c.total);
        EXPECT_EQ(CutBlanksRight(Slips()[0].note2.view()), c.note);
        // The correction of the line: the slip found, its end moved.
        line.existing = true;
        rig.script.Key(kVkTab).Key(kVkTab).Key(kVkTab).Wait(20).Type("20").Key(FunctionKey(2));
        rig.script.Key(kVkReturn);  // the question of a computation
        ASSERT_TRUE(entry(c.type, line));
        EXPECT_EQ(line.Text(lf::kFromTo), "0520");
        EXPECT_EQ(Slips()[0].toDate.str(), "20032008");
        // The deletion of the line.
        EXPECT_TRUE((*Modules().Find(kSickSlipDelete))(1, true));
        EXPECT_TRUE(Slips().empty());
        EXPECT_FALSE((*Modules().Find(kSickSlipDelete))(1, true));
    }
    tFakeLine line;
    line.existing = true;
    line.texts[lf::kSickSlip] = "     7";
    line.texts[lf::kPersonalNo] = "00001";
    EXPECT_FALSE(entry(30, line));
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Záznam v nemocenských lístcích nenalezen!"_cp}));
}

}  // namespace
}  // namespace zido::testing

// The register of the slips from 2009: the rows of the list, F8 after its
// question and at once, F9 by a period, the sort at close and its refusal
// while another station holds the file, and the scrambled personal fields.
#include "sickness/Nl2009op.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "employees/tests/employee_fixture.h"
#include "fake_line.h"
#include "gross/GrossMonth.h"
#include "gross/tests/opened_month_fixture.h"
#include "gross/SickLeaveFollowUp.h"
#include "services/common/keyfiles.h"
#include "gross/WageLineEntry.h"
#include "gross/WageTypes.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "slip_calendar.h"
#include "sickness/Nl2008op.h"
#include "platform/forms/keys.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Vyber_.h"

namespace zido::testing {
namespace {

using namespace forms;

tSickSlip2009 Stored(const std::string& no, const std::string& pno, const std::string& from, const std::string& to,
                     const std::string& kind = "NEMOC") {
    tSickSlip2009 s{};
    s.slipNo = no;
    s.personalNo = pno;
    s.birthNo = "780412/1237";
    s.name = "Horák Petr"_cp;
    s.kind = kind;
    s.costCentre = "00100";
    s.fromDate = from;
    s.toDate = to;
    return s;
}

std::string Bytes(const std::vector<tSickSlip2009>& slips) {
    std::string out(slips.size() * sizeof(tSickSlip2009), '\0');
    if (!slips.empty()) std::memcpy(out.data(), slips.data(), out.size());
    return out;
}

class SlipRegister : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
    }
    void TearDown() override {
        w.Finish();
        SetScrambleSwitch(false);
        EmployeeTest::TearDown();
    }
    std::vector<tSickSlip2009> Slips() const { return ReadFile<tSickSlip2009>("mznl2009.dta"); }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const tSickSlip2009& s : Slips()) out.push_back(s.slipNo.str() + " " + s.kind.str());
        return out;
    }

    // The register opened over no slips in the processed month March 2026,
    // the employee alone in the employee file.
    void OpenInMarch2026(const tEmployee& e) {
        WriteFile<tEmployee>("pr2000.dta", {e});
        tProcessingStage stage{};
        stage.stage = "HM";
        stage.month = "03";
        stage.year = "2026";
        ASSERT_TRUE(WriteStage(stage));
        WriteFile<tSickSlip2009>("mznl2009.dta", {});
        ASSERT_TRUE(w.OpenSlips());
    }

    TfNl2009op w;
};

TEST_F(SlipRegister, TheRowOfASlip) {
    tSickSlip2009 s = Stored("00012", "00001", "04032024", "22032024");
    s.decisionNo = "AB123";
    s.continuedDays = 3;
    s.continuedWorkingDays = 2;
    s.officePaysFrom = "18032024";
    s.unpaidWorkingDays = 0;
    s.compensatedWorkingDays = 10;
    s.compensationHours = 80;
    s.reducedHourlyAverage = 342.41;
    s.hourlyAverageUsed = 0;
    s.statutoryCompensation = 16436;
    s.aboveStatutory = 500;
    EXPECT_EQ(Slip2009Row(s),
              (std::vector<std::string>{"00012", "00001", "780412/1237", "Horák Petr"_cp, "AB123", "NEMOC", "00100",
                                        "04032024", "22032024", "  3", "  2", "18032024", "   ", " 10", " 80",
                                        " 342.41", "       ", " 16436.00", "   500.00"}));
}

// Esc sorts by slip number, personal number and start date (across years),
// and drops deleted slips and slips without a personal number.
TEST_F(SlipRegister, TheSortAtCloseGivesTheFileInOrder) {
    const tSickSlip2009 a = Stored("00002", "00001", "10012025", "12012025");
    const tSickSlip2009 b = Stored("00002", "00001", "20122024", "31122024");
    const tSickSlip2009 c = Stored("00001", "00002", "01022024", "02022024");
    const tSickSlip2009 blank = Stored("00003", "     ", "01022024", "02022024");
    const tSickSlip2009 deleted = Stored("00004", "00001", "01022024", "02022024", ".....");
    WriteFile<tSickSlip2009>("mznl2009.dta", {a, blank, b, deleted, c});
    ASSERT_TRUE(w.OpenSlips());
    rig.script.Key(kVkEscape);
    w.ShowModal();
    // Nothing changed: no sort.
    w.Finish();
    EXPECT_EQ(Slips().size(), 5u);
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(1);
    rig.script.Click("Button1");  // "Zrušit záznam?" yes
    w.DeleteRecord(0);
    EXPECT_EQ(Read("data/mznl2009.dta"), Bytes({c, b}));
    const std::string protocol = Read("data/PROTOKOL.PRT");
    EXPECT_NE(protocol.find("Zrušení noc.lístku: 00002 osč.00001 10012025-"_cp), std::string::npos);
    EXPECT_NE(protocol.find("START - Třízení mznl2009.DTA"_cp), std::string::npos);
}

TEST_F(SlipRegister, F8AsksAndWaitsForAnotherStation) {
    WriteFile<tSickSlip2009>("mznl2009.dta", {Stored("00001", "00001", "01022024", "05022024"),
                                              Stored("00002", "00001", "01032024", "05032024")});
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(1);
    rig.script.Click("Button2");  // no
    w.DeleteRecord(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 NEMOC", "00002 NEMOC"}));
    OtherStationHolds("mznl2009.dta", 'R');
    rig.script.Click("Button1");
    w.DeleteRecord(0);
    // Marked, not sorted out: another station holds the file.
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 .....", "00002 NEMOC"}));
    EXPECT_EQ(Slips()[0].personalNo.str(), "00001");
    EXPECT_EQ(Slips()[0].fromDate.str(), "00000000");
    w.Finish();
    EXPECT_EQ(Slips().size(), 2u);
    // The next sort drops it.
    OtherStationEnds();
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(2);
    rig.script.Click("Button1");
    w.DeleteRecord(0);
    EXPECT_TRUE(Slips().empty());
}

// F9 marks the slips that ended in the period; a running incapacity (no end
// date) has not ended and stays.
TEST_F(SlipRegister, F9DeletesTheSlipsEndedInThePeriod) {
    WriteFile<tSickSlip2009>("mznl2009.dta", {Stored("00001", "00001", "01022024", "05022024"),
                                              Stored("00002", "00001", "01042024", "20042024"),
                                              Stored("00003", "00001", "01032024", "00000000")});
    ASSERT_TRUE(w.OpenSlips());
    rig.script.Key(FunctionKey(9)).Key(kVkDown).Wait(20).Type("31032024").Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm()->Name(), "fDotaz"); }).Click("Button1");
    rig.script.Key(kVkEscape);
    w.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 .....", "00002 NEMOC", "00003 NEMOC"}));
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00002 NEMOC", "00003 NEMOC"}));
}

// The employee's earlier incapacity: kind, DDMM and YY of its last day, its
// calendar and working days; a record still in the 2008 form carries none.
// Gross wages of March 2026 hand a line of wage type 32 to the register: a
// new slip numbered one above the highest number (the deleted slip at the
// end has none), preset from the employee, its results in the line; the
// correction of the line edits its slip; the deletion of the line marks it.
TEST_F(SlipRegister, TheLinesOfWageType32) {
    namespace lf = line_field;
    InstallSickness();
    tSickSlip2009 deleted{};
    deleted.personalNo = "00002";
    deleted.kind = std::string(kDeletedSlipKind);
    WriteFile<tSickSlip2009>("mznl2009.dta", {Stored("0000005", "00002", "01022026", "05022026"), deleted});
    tGrossMonthValues& month = GrossMonth();
    month.month = "03";
    month.year = "2026";
    tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    e.costCentre = "00100";
    e.leaveAverage = Real48(200);
    e.dailyHours = Real48(8);
    e.sickLeaveInfo = "NEM030326010007";
    month.currentEmployee = e;
    const auto& entry = *Modules().Find(kSickSlipEntry);
    tFakeLine line;
    line.texts[lf::kPersonalNo] = "00001";
    rig.script.Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab).Wait(20).Type("4");
    // The office pays from the 15th day of the incapacity: the attachment
    // is offered.
    rig.script.Key(kVkTab).Wait(20).Type("13").Key(FunctionKey(2)).Click("Button2");
    ASSERT_TRUE(entry(32, line));
    EXPECT_TRUE(rig.script.Finished());
    // The new slip is held until its line is stored, and written with it.
    ASSERT_EQ(Slips().size(), 1u);
    tWageLine stored{};
    stored.personalNo = "00001";
    stored.wageType = 32;
    ASSERT_TRUE(StoreLineWithExtras(stored, 0).ok());
    EXPECT_EQ(line.Text(lf::kFromTo), "0413");
    EXPECT_EQ(line.Text(lf::kDaysKey), "008");
    EXPECT_EQ(line.Text(lf::kHoursKey), "030");
    EXPECT_EQ(line.Text(lf::PairKey(6)), "240");
    EXPECT_EQ(line.Text(lf::PairKey(7)), "140");
    EXPECT_EQ(line.Text(lf::PairKey(8)), "007");
    EXPECT_EQ(line.Text(lf::kSickSlip), LineFieldText(lf::kSickSlip, 6));
    // The closing's sort drops the deleted slip.
    ASSERT_EQ(Slips().size(), 2u);
    const tSickSlip2009 s = Slips()[1];
    EXPECT_EQ(StrToFloatLoose(s.slipNo.str()), 6);
    EXPECT_EQ(s.personalNo.str(), "00001");
    EXPECT_EQ(CutBlanksRight(s.name.view()), "Nováková Jana"_cp);
    EXPECT_EQ(s.kind.str(), "NEMOC");
    EXPECT_EQ(s.costCentre.str(), "00100");
    EXPECT_EQ(s.fromDate.str(), "04032026");
    EXPECT_EQ(s.toDate.str(), "13032026");
    EXPECT_EQ(s.processed.str(), "032026");
    EXPECT_EQ(s.dailyAverage, 200);
    EXPECT_EQ(s.hourlyAverage, 25);
    // It starts the day after the employee's earlier sickness ended.
    EXPECT_EQ(s.continuedDays, 10);
    EXPECT_EQ(s.continuedWorkingDays, 7);
    // Computed as the fields were left, and the line holds what the slip
    // holds.
    EXPECT_EQ(s.calendarDays, 10);
    EXPECT_GT(s.statutoryCompensation, 0);
    EXPECT_EQ(line.Text(lf::kDays), LineFieldText(lf::kDays, std::max<double>(s.plannedWorkingDays, s.shiftWorkingDays14)));
    EXPECT_EQ(line.Text(lf::kHours), LineFieldText(lf::kHours, s.compensationHours));
    EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), s.statutoryCompensation));
    EXPECT_EQ(line.Text(lf::PairAmount(8)), LineFieldText(lf::PairAmount(8), 10));
    // Without paid days the above-statutory section and the origin go.
    EXPECT_EQ(CutBlanksRight(s.note2.view()), "");
    // Above the statutory compensation: more paid days than the shift plan
    // gives are cut to it, a percentage above 100 to 100.
    const int planned = static_cast<int>(static_cast<double>(s.shiftWorkingDays14));
    line.existing = true;
    for (int tab = 0; tab < 10; ++tab) rig.script.Key(kVkTab);  // from the decision number to the paid days
    rig.script.Wait(20).Type("99").Key(kVkTab).Key(kVkTab).Wait(20).Type("999").Key(kVkTab).Wait(20).Type("150");
    rig.script.Key(FunctionKey(2)).Click("Button2");
    ASSERT_TRUE(entry(32, line));
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Slips()[1].paidDays, planned);
    EXPECT_EQ(Slips()[1].compensationPercent, 100);
    // An hourly average above the employee's is cut to it.
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Nemůžete proplatit víc prac.dní než přísluší podle rozpisu směn"_cp,
                                        "Nemůžete použít vyšší hodinový průměr než 25.00 "_cp + Settings().CurrencyCode,
                                        "Procento může být max.100"_cp}));
    EXPECT_EQ(Slips()[1].hourlyAverageUsed, 25);
    // The correction of the line: the slip found, its end moved.
    line.existing = true;
    rig.script.Key(kVkTab).Key(kVkTab).Key(kVkTab).Key(kVkTab).Wait(20).Type("20032026").Key(FunctionKey(2));
    rig.script.Click("Button2");
    ASSERT_TRUE(entry(32, line));
    EXPECT_EQ(line.Text(lf::kFromTo), "0420");
    EXPECT_EQ(Slips()[1].toDate.str(), "20032026");
    // The deletion of the line.
    EXPECT_TRUE((*Modules().Find(kSickSlipDelete))(6, false));
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"0000005 NEMOC"}));
    EXPECT_FALSE((*Modules().Find(kSickSlipDelete))(6, false));
}

// The field rules of a slip entered in the main window, in the processed
// period March 2026: an unknown employee is refused and the field emptied,
// a known one fills the slip; a day and month belong to the processed year;
// a date that does not exist is refused; dates the wrong way round are told.
TEST_F(SlipRegister, TheFieldRulesOfANewSlip) {
    tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    e.costCentre = "00200";
    e.leaveAverage = Real48(160);
    e.dailyHours = Real48(8);
    OpenInMarch2026(e);
    struct tSeen {
        std::string personalNo, name, costCentre, from, to;
        int personalInvalid = 0;
    } seen;
    rig.script.Key(kVkTab).Wait(20).Type("99999").Key(kVkTab);
    rig.script.Then([&] { seen.personalInvalid = w.FieldInvalidOf(2); });
    rig.script.Wait(20).Type("00001").Key(kVkTab);
    rig.script.Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab);
    rig.script.Wait(20).Type("3102").Key(kVkTab).Wait(20).Type("1003").Key(kVkTab);
    rig.script.Wait(20).Type("0403").Key(kVkTab).Key(kVkTab);
    rig.script.Then([&] {
        seen.personalNo = w.FieldEditText(2);
        seen.name = CutBlanksRight(w.FieldEditText(4));
        seen.costCentre = w.FieldEditText(7);
        seen.from = w.FieldEditText(8);
        seen.to = w.FieldEditText(9);
    });
    rig.script.Key(kVkEscape).Type("a");  // the typing thrown away
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(seen.personalInvalid, 1);
    EXPECT_EQ(seen.personalNo, "00001");
    EXPECT_EQ(seen.name, "Nováková Jana"_cp);
    EXPECT_EQ(seen.costCentre, "00200");
    EXPECT_EQ(seen.from, "10032026");
    EXPECT_EQ(seen.to, "04032026");
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Toto osobní číslo není v pracovnících."_cp, "Chybné datum"_cp,
                                        "Opravte si datumy od-do, protože jste zadali od>do"_cp}));
    EXPECT_TRUE(Slips().empty());
}

// A date left with Up passes unchecked, so that the user can go back to
// the fields above; F2 checks it and refuses a day that does not exist:
// the field is named and gets the cursor, and no slip is stored.
TEST_F(SlipRegister, ADateLeftUpwardsThatIsNoDayIsRefusedByF2) {
    const struct {
        std::string from, to;  // no end typed: the start is left with Up
        int field;
    } cases[] = {{"31022025", "", 8}, {"0503", "0101xx99", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from + " " + c.to);
        messages_.clear();
        OpenInMarch2026(EmployeeRecord("00001", "Nováková Jana"_cp));
        rig.script.Key(kVkTab).Wait(20).Type("00001").Key(kVkTab);
        rig.script.Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab).Wait(20).Type(c.from);
        if (!c.to.empty()) rig.script.Key(kVkTab).Wait(20).Type(c.to);
        rig.script.Key(kVkUp).Then([&] { EXPECT_LT(w.GetCurrentField(), c.field); });
        rig.script.Key(FunctionKey(2)).Then([&] {
            EXPECT_EQ(w.GetCurrentField(), c.field);
            EXPECT_EQ(messages_.messages(),
                      (std::vector<std::string>{"Chybné datum"_cp, "Údaj "_cp + w.FieldLabel(c.field) + " je chybný"_cp}));
        });
        rig.script.Key(kVkEscape).Type("a");
        w.NewRecord(0);
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_TRUE(Slips().empty());
        w.Finish();
    }
}

class SlipWindow : public SlipRegister {
protected:
    void SetUp() override {
        SlipRegister::SetUp();
        tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
        e.costCentre = "00200";
        e.leaveAverage = Real48(1600);
        e.dailyHours = Real48(8);
        e.linkText = "MATD:31.03.2026;";
        OpenInMarch2026(e);
    }
    void TearDown() override {
        Modules().Remove(kPrefillClaimAttachment.name);
        Modules().Remove(kPrefillEndOfIncapacityNotice.name);
        SlipRegister::TearDown();
    }
    // From the slip number to the case code of a new slip of employee 00001.
    void ToTheCase() { rig.script.Key(kVkTab).Wait(20).Type("00001").Key(kVkTab).Key(kVkTab); }
};

// An unknown code brings the list up until a case is chosen; a benefit
// empties and locks the compensation and opens the child's birth; the end of
// a maternity slip is the leave's end kept with the employee. Enter brings
// up the other list; a correction slip's first note is its description.
TEST_F(SlipWindow, TheCaseOfASlip) {
    struct tSeen {
        std::string kind, to, note1Label, paidDays;
        int index = 0, paidDaysState = 0, birthState = 0;
    };
    std::vector<tSeen> seen;
    const auto look = [&] {
        seen.push_back({w.FieldEditText(6), w.FieldEditText(9), w.FieldLabel(31), w.FieldEditText(33), w.caseIndex,
                        w.FieldStateOf(33), w.FieldStateOf(30)});
    };
    ToTheCase();
    rig.script.Wait(20).Type("nem").Key(kVkTab);
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows(" Označení případu kód "_cp));
        EXPECT_TRUE(rig.script.Shows(" NEMOC - nemoc "));
    });
    rig.script.Key(kVkEscape);  // not left without a case
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(FunctionKey(2));
    rig.script.Key(kVkTab).Wait(20).Type("0103").Key(kVkTab).Wait(20).Type("1504").Key(kVkTab).Then(look);
    rig.script.Key(kVkUp).Key(kVkUp).Key(kVkUp).Key(kVkUp).Key(kVkReturn);
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows(" NEMOC - NEMoc ")); });
    // The list stands on the case last chosen (4).
    for (int i = 0; i < 4; ++i) rig.script.Key(kVkDown);
    rig.script.Key(FunctionKey(2)).Then(look).Key(kVkEscape).Type("a");
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, "MAT.D");
    EXPECT_EQ(seen[0].index, 4);
    EXPECT_EQ(seen[0].to, "31032026");
    EXPECT_EQ(seen[0].paidDaysState, 0);
    EXPECT_EQ(seen[0].birthState, 1);
    EXPECT_EQ(seen[0].note1Label, "Poznámka1          "_cp);
    EXPECT_EQ(seen[1].kind, "OPRAV");
    EXPECT_EQ(seen[1].index, 1);
    EXPECT_EQ(seen[1].birthState, -1);
    EXPECT_EQ(seen[1].note1Label, "Popis opravy       "_cp);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"V pracovníkovi máte nastaven konec mateřské dovolené na :31032026"_cp}));
    EXPECT_TRUE(Slips().empty());
}

// Enter in the case of a corrected slip brings the list up on the slip's
// own case, whatever case the list was left on before.
TEST_F(SlipWindow, TheCaseListOpensOnTheSlipsCase) {
    const std::vector<std::string> kinds = {"KARAN", "OCR  ", "OURAZ", "VYR.P", "NEMOC"};
    std::vector<tSickSlip2009> stored;
    for (std::size_t i = 0; i < kinds.size(); ++i)
        stored.push_back(Stored(FormatNumZero("@@@@@@@", Real48(i + 1)), "00001", "02032026", "06032026", kinds[i]));
    w.Finish();
    WriteFile<tSickSlip2009>("mznl2009.dta", stored);
    ASSERT_TRUE(w.OpenSlips());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The list was last left on maternity.
        PresetChoice(" Označení případu kód "_cp, 4);
        std::string kind;
        rig.script.Key(kVkTab).Key(kVkReturn).Wait(20).Key(FunctionKey(2));
        rig.script.Then([&] { kind = w.FieldEditText(6); }).Key(kVkEscape).Type("a");
        w.MakeCurrent(static_cast<int>(i) + 1);
        w.EditRecord();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(kind, kinds[i]);
    }
}

// Once the slip is written the two documents are offered, each through its
// hand-over or with the program's word that the part is missing. A slip
// whose save was refused offers nothing.
TEST_F(SlipWindow, TheDocumentsAfterTheSlipIsWritten) {
    std::vector<std::string> prefilled;
    Modules().Register(kPrefillClaimAttachment, [&](const tSickSlip2009& s) {
        prefilled.push_back(s.slipNo.str() + " " + s.decisionNo.str() + " " + s.officePaysFrom.str());
    });
    ToTheCase();
    rig.script.Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab);
    rig.script.Wait(20).Type("0403").Key(kVkTab).Wait(20).Type("2003").Key(kVkTab);
    for (int up = 0; up < 5; ++up) rig.script.Key(kVkUp);  // to the decision number
    rig.script.Wait(20).Type("AB12").Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořit tiskopis \"Příloha k žádosti o:\""_cp)); })
        .Click("Button1");
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows(
            "Vytvořit tiskopis \"Hlášení zaměstnavatele při ukončení pracovní neschopnosti:\""_cp));
    });
    rig.script.Click("Button1");
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(Slips().size(), 1u);
    EXPECT_EQ(Slips()[0].officePaysFrom.str(), "18032026");
    EXPECT_EQ(prefilled, (std::vector<std::string>{"0000001 AB12               18032026"}));
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{
                  "Tato část programu zatím není k dispozici: Hlášení zaměstnavatele při ukončení pracovní neschopnosti"_cp}));
    // Refused: the employee is not there.
    rig.script.Key(kVkTab).Wait(20).Type("99999").Key(kVkTab).Key(FunctionKey(2)).Key(kVkEscape);
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Slips().size(), 1u);
    EXPECT_EQ(prefilled.size(), 1u);
}

// A new employee's slip takes an average of 0 from his card, which has no
// probable earnings yet: the slip is named when it is written, with the
// card's field where they go. Once they are written there, F5 in the
// correction takes them and computes the compensation.
TEST_F(SlipWindow, ASlipWithoutAnAverageIsNamedAndTakesTheCardsLater) {
    tEmployee e = ReadFile<tEmployee>("pr2000.dta").at(0);
    e.leaveAverage = Real48(0);
    WriteFile<tEmployee>("pr2000.dta", {e});
    ToTheCase();
    rig.script.Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab);
    rig.script.Wait(20).Type("0403").Key(kVkTab).Wait(20).Type("1003").Key(kVkTab).Key(FunctionKey(2));
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_EQ(Slips().size(), 1u);
    EXPECT_GT(static_cast<double>(Slips()[0].compensationHours), 0);
    EXPECT_EQ(static_cast<double>(Slips()[0].hourlyAverage), 0);
    EXPECT_EQ(static_cast<double>(Slips()[0].statutoryCompensation), 0);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Lístek 0000001 (os.č. 00001) nemá průměrný výdělek, náhrada mzdy je 0 Kč.\n"_cp
                                       "Pravděpodobný výdělek zapište do karty pracovníka do pole \"Prům.dov/den\" a "_cp
                                       "lístek opravte: F5 v lístku převezme průměr z karty a náhradu přepočítá."_cp});

    // The probable earnings of 1 600 a day written on the card.
    e.leaveAverage = Real48(1600);
    WriteFile<tEmployee>("pr2000.dta", {e});
    messages_.clear();
    w.MakeCurrent(1);
    rig.script.Key(FunctionKey(5)).Key(FunctionKey(2));
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_TRUE(w.Written());
    EXPECT_EQ(static_cast<double>(Slips()[0].dailyAverage), 1600);
    EXPECT_EQ(static_cast<double>(Slips()[0].hourlyAverage), 200);
    EXPECT_GT(static_cast<double>(Slips()[0].statutoryCompensation), 0);
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages().front();

    // A slip that has an average keeps it: F5 never replaces it.
    e.leaveAverage = Real48(800);
    WriteFile<tEmployee>("pr2000.dta", {e});
    rig.script.Key(FunctionKey(5)).Key(FunctionKey(2));
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(static_cast<double>(Slips()[0].hourlyAverage), 200);
}

// The card's average is read in the unit of the period whatever MZ.PAR
// holds: per hour from 2021, before by MZ.PAR "MZPRD". 267.86 an hour
// (2 142.88 a day of 8 hours) for 12 to 30 January 2026, 80 hours: below
// the first reduction limit 285.78, 267.86 x 0.9 = 241.074; 80 x 241.074 x
// 0.6 = 11 571.55, 11 572 rounded up. Read per hour, a day's 2 142.88 would
// pay 22 628.
TEST_F(SlipWindow, TheCardsAverageInTheUnitOfThePeriod) {
    struct tCase {
        std::string name, par, year;
        double card;
    };
    const tCase cases[] = {
        {"a new company of 2026", "", "2026", 267.86},
        {"N kept from 2020 in 2026", "MZPRD : N\r\n", "2026", 267.86},
        {"N in 2020: per day", "MZPRD : N\r\n", "2020", 2142.88},
        {"A in 2020: per hour", "MZPRD : A\r\n", "2020", 267.86},
    };
    ScopeExit period([] { SetPeriodYear(""); });
    for (const tCase& c : cases) {
        SetPeriodYear(c.year);
        ResetKeyFiles();
        Write("data/MZ.PAR", c.par);
        tEmployee e = ReadFile<tEmployee>("pr2000.dta").at(0);
        e.leaveAverage = Real48(c.card);
        WriteFile<tEmployee>("pr2000.dta", {e});
        WriteFile<tSickSlip2009>("mznl2009.dta", {});
        w.Finish();
        ASSERT_TRUE(w.OpenSlips());
        ToTheCase();
        rig.script.Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab);
        rig.script.Wait(20).Type("12012026").Key(kVkTab).Wait(20).Type("30012026").Key(kVkTab).Key(FunctionKey(2));
        // The office pays from the 15th day: no claim attachment now.
        rig.script.Wait(20).Key(kVkEscape);
        w.NewRecord(0);
        EXPECT_TRUE(rig.script.Finished()) << c.name << rig.script.ItemsLeft();
        ASSERT_EQ(Slips().size(), 1u) << c.name;
        EXPECT_NEAR(static_cast<double>(Slips()[0].hourlyAverage), 267.86, 1e-9) << c.name;
        EXPECT_EQ(static_cast<double>(Slips()[0].compensationHours), 80) << c.name;
        EXPECT_EQ(static_cast<double>(Slips()[0].statutoryCompensation), 11572) << c.name;
    }
}

// From gross wages the same: the line of a slip without an average pays
// 0 and the slip is named; corrected with F5 once the card holds the
// probable earnings, the line takes the compensation.
TEST_F(SlipRegister, TheLineOfASlipWithoutAnAverageTakesTheCompensationOfItsCorrection) {
    namespace lf = line_field;
    InstallSickness();
    tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    e.costCentre = "00100";
    e.dailyHours = Real48(8);
    e.leaveAverage = Real48(0);
    WriteFile<tEmployee>("pr2000.dta", {e});
    WriteFile<tSickSlip2009>("mznl2009.dta", {});
    tGrossMonthValues& month = GrossMonth();
    month.month = "03";
    month.year = "2026";
    month.currentEmployee = e;
    const auto& entry = *Modules().Find(kSickSlipEntry);
    tFakeLine line;
    line.texts[lf::kPersonalNo] = "00001";
    rig.script.Key(kVkTab).Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab).Wait(20).Type("4");
    rig.script.Key(kVkTab).Wait(20).Type("6").Key(FunctionKey(2));
    ASSERT_TRUE(entry(32, line));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    tWageLine stored{};
    stored.personalNo = "00001";
    stored.wageType = 32;
    ASSERT_TRUE(StoreLineWithExtras(stored, 0).ok());
    EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), 0));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].rfind("Lístek 0000001 (os.č. 00001) nemá průměrný výdělek"_cp, 0), 0u);

    // Another employee's slip after it: the corrected slip is not the
    // register's last row.
    std::vector<tSickSlip2009> slips = Slips();
    ASSERT_EQ(slips.size(), 1u);
    slips.push_back(Stored("0000002", "00002", "02032026", "03032026"));
    WriteFile<tSickSlip2009>("mznl2009.dta", slips);
    e.leaveAverage = Real48(200);
    WriteFile<tEmployee>("pr2000.dta", {e});
    messages_.clear();
    line.existing = true;
    rig.script.Key(FunctionKey(5)).Key(FunctionKey(2));
    ASSERT_TRUE(entry(32, line));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const tSickSlip2009 s = Slips().at(0);
    EXPECT_EQ(static_cast<double>(s.hourlyAverage), 25);
    EXPECT_GT(static_cast<double>(s.statutoryCompensation), 0);
    EXPECT_EQ(line.Text(lf::PairAmount(6)), LineFieldText(lf::PairAmount(6), s.statutoryCompensation));
    EXPECT_TRUE(messages_.messages().empty());
}

// A correction of a slip another station changed meanwhile is refused, and
// nothing is offered from it.
TEST_F(SlipWindow, ARefusedCorrectionOffersNothing) {
    tSickSlip2009 s = Stored("0000001", "00001", "04032026", "20032026");
    s.officePaysFrom = "18032026";
    WriteFile<tSickSlip2009>("mznl2009.dta", {s});
    w.Finish();
    ASSERT_TRUE(w.OpenSlips());
    w.MakeCurrent(1);
    rig.script.Then([&] {
        tSickSlip2009 other = s;
        other.decisionNo = "JINY";
        WriteFile<tSickSlip2009>("mznl2009.dta", {other});
    });
    rig.script.Key(FunctionKey(2));
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(w.Written());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Vaše opravy neplatí, větu změnil jiný uživatel"_cp});
    EXPECT_EQ(Slips()[0].decisionNo.str(), "JINY");
}

// A quarantine of March 2021 is asked about the isolation: its supplement
// goes into field 36 and its computation into the second note.
TEST_F(SlipWindow, TheIsolationOfAQuarantine) {
    ToTheCase();
    rig.script.Wait(20).Type("karan").Key(kVkTab).Key(kVkTab);
    rig.script.Wait(20).Type("08032021").Key(kVkTab).Wait(20).Type("21032021").Key(kVkTab).Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Nařízená karanténa COVID - tzv.IZOLAČKA?"_cp)); })
        .Click("Button1");
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(Slips().size(), 1u);
    const tSickSlip2009 s = Slips()[0];
    EXPECT_GT(s.compensationPercent, 0);
    EXPECT_EQ(s.note2.str().substr(0, 9), "nahr.90%:");
}

// A confirmed slip of a line notes the incapacity in the employee: the
// carry-over, whether it runs on past the month (asked when the slip ends
// on a month's last day, February counted with 28), the month's day count,
// and the decision number under the carry-over. A slip of another month
// only names the line's job order.
TEST_F(SlipRegister, TheEmployeeAfterASlipOfTheMonth) {
    namespace lf = line_field;
    struct tCase {
        std::string kind, from, to, month, year, matd;
        const char* answer;  // the button of the question; none: not asked
        std::string info, marker, reserve;
    };
    const tCase cases[] = {
        {"NEMOC", "04032026", "13032026", "03", "2026", "", nullptr, "NEM130326013009", "     ", "032026- 2     "},
        {"NEMOC", "16032026", "31032026", "03", "2026", "", "Button2", "NEM310326019015", "NEMOC", "032026- 2     "},
        {"PURAZ", "16032026", "31032026", "03", "2026", "", "Button1", "PUR310326019015", "     ", "032026- 2     "},
        {"NEMOC", "16022026", "28022026", "02", "2026", "", "Button1", "NEM280226016012", "     ", "022026- 2     "},
        {"NEMOC", "16022024", "29022024", "02", "2024", "", nullptr, "NEM290224017013", "     ", "022024- 2     "},
        {"MAT.D", "01032026", "31032026", "03", "2026", "MATD:31.03.2026;", nullptr, "MAT310326034030", "     ",
         "032026- 2     "},
        {"MAT.D", "01032026", "31032026", "03", "2026", "MATD:30.04.2026;", nullptr, "MAT310326034030", "NEMOC",
         "032026- 2     "},
        {"MAT.D", "01032026", "31032026", "03", "2026", "", "Button1", "MAT310326034030", "     ", "032026- 2     "},
    };
    for (const tCase& c : cases) {
        tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
        e.linkText = c.matd;
        e.avgDailyHours = std::string(70, 'x');
        WriteFile<tEmployee>("pr2000.dta", {e});
        tSickSlip2009 s = Stored("0000003", "00001", c.from, c.to, c.kind);
        s.decisionNo = "ROZ-" + c.kind;
        s.continuedDays = 3;
        s.continuedWorkingDays = 2;
        s.calendarDays = StrToIntLoose(c.to.substr(0, 2)) - StrToIntLoose(c.from.substr(0, 2)) + 1;
        s.plannedWorkingDays = static_cast<double>(s.calendarDays) - 3;
        tFakeLine line;
        line.texts[lf::kPersonalNo] = "00001";
        if (c.answer) rig.script.Click(c.answer);
        FollowUpSlip2009(line, s, e, 2, c.month, c.year);
        EXPECT_TRUE(rig.script.Finished()) << c.kind << c.to;
        // Held until the line is stored, and written with it.
        EXPECT_EQ(Employees()[0].sickLeaveInfo.str(), e.sickLeaveInfo.str());
        tWageLine stored{};
        stored.personalNo = "00001";
        stored.wageType = 32;
        ASSERT_TRUE(StoreLineWithExtras(stored, 0).ok());
        EXPECT_EQ(line.Text(lf::kJobOrder), c.kind.substr(0, 3));
        const tEmployee after = Employees()[0];
        EXPECT_EQ(after.sickLeaveInfo.str(), c.info) << c.kind << c.to;
        EXPECT_EQ(after.avgDailyHours.str(), std::string(65, 'x') + c.marker) << c.kind << c.to;
        EXPECT_EQ(after.reserve3.str(), c.reserve + " ") << c.kind << c.to;
        EXPECT_EQ(ParGet(DataPath(kSlipDecisionFile), c.info), "ROZ-" + c.kind);
        // In the file at once, beside the slip stored.
        EXPECT_NE(Read("data/" + std::string(kSlipDecisionFile)).find(c.info), std::string::npos) << c.kind << c.to;
        const tSlipCarryOver next = ParseCarryOver2009(after.sickLeaveInfo.view());
        EXPECT_EQ(next.end, c.to);
    }
    // A slip of February in March's wages.
    tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    WriteFile<tEmployee>("pr2000.dta", {e});
    tFakeLine line;
    line.texts[lf::kPersonalNo] = "00001";
    FollowUpSlip2009(line, Stored("0000004", "00001", "16022026", "27022026", "NEMOC"), e, 0, "03", "2026");
    EXPECT_FALSE(HeldSickLeave().employee);
    EXPECT_EQ(line.Text(lf::kJobOrder), "NEM");
    EXPECT_EQ(Employees()[0].sickLeaveInfo.str(), e.sickLeaveInfo.str());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
}

// Esc in the slip editor opened from a gross-wage line leaves the line as
// well: for a new line of either rules and for the correction of a stored
// one the window is back at its list, nothing is stored or changed, and no
// wage type is left to be told wrong. Meanwhile the employee's older
// carry-over is read in the 2009 form.
class GrossLineSlip : public OpenedMonthTest {};

TEST_F(GrossLineSlip, EscInTheSlipEditorLeavesTheLine) {
    InstallSickness();
    tEmployee e = MethodEmployee("00001", "Nováková Jana"_cp, 0, 0);
    e.leaveAverage = 200;
    e.sickLeaveInfo = "NEMO15042026010";
    tWageLine stored = EmptyWageLine();
    stored.personalNo = "00001";
    stored.wageType = 32;
    stored.sickSlipNo = 1;
    const tSickSlip2009 slip = Stored("0000001", "00001", "04052026", "08052026");
    WriteFile<tSickSlip2009>("mznl2009.dta", {slip});
    Open({e}, {stored}, {{"007", "Dny"}, {"008", "Dny nemoci"_cp}, {"030", "Hodiny"}, {"240", "Náhrada"_cp}});
    auto& s = rig.script;
    std::vector<std::string> seen;
    const auto look = [&](const std::string& what) {
        s.Wait(20).Then([&, what] {
            seen.push_back(what + (window_.EditForm() == nullptr ? " list " : " line ") +
                           GrossMonth().currentEmployee.sickLeaveInfo.str());
        });
    };
    for (const char* type : {"32", "30"}) {
        s.Wait(20).Key(FunctionKey(4)).Wait(150).Type("00001").Key(kVkDown).Wait(150).Type(type).Key(kVkDown);
        s.Wait(20).Key(kVkEscape);
        look(type);
    }
    // The stored line: the wage type left, its slip shown, Esc.
    s.Wait(20).Key(kVkHome).Key(kVkSpace).Wait(20).Key(kVkDown).Wait(20).Key(kVkEscape);
    look("correction");
    s.Wait(20).Key(kVkEscape);
    window_.ShowModal();
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(seen, (std::vector<std::string>{"32 list NEM150426010   ", "30 list NEMO15042026010",
                                              "correction list NEM150426010   "}));
    const std::vector<tWageLine> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::memcmp(&lines[0], &stored, sizeof(tWageLine)), 0);
    const std::vector<tSickSlip2009> slips = ReadFile<tSickSlip2009>("mznl2009.dta");
    ASSERT_EQ(slips.size(), 1u);
    EXPECT_EQ(std::memcmp(&slips[0], &slip, sizeof(tSickSlip2009)), 0);
    EXPECT_TRUE(ReadFile<tSickSlip2008>("mznl2008.dta").empty());
    for (const std::string& m : messages_.messages()) EXPECT_EQ(m.find("chybn"), std::string::npos) << m;
    // The employee's record itself stays as it was.
    EXPECT_EQ(Employees()[0].sickLeaveInfo.str(), "NEMO15042026010");
}

// The earlier incapacity ended on Tuesday 3 March 2026.
TEST(SlipRegisterRules, ANewSlipContinuesTheDayAfter) {
    const tSlipCarryOver carry = ParseCarryOver2009("NEM030326010007");
    struct tCase {
        std::string kind, from;
        bool continues;
    };
    const tCase cases[] = {{"NEMOC", "04032026", true},  {"NEMOC", "05032026", false}, {"NEMOC", "03032026", false},
                           {"PURAZ", "04032026", false}, {"NEMOC", "", false}};
    for (const tCase& c : cases)
        EXPECT_EQ(ContinuesCarryOver(carry, c.kind, c.from, Calendar()), c.continues) << c.kind << c.from;
    tSlipCarryOver none = carry;
    none.calendarDays = 0;
    EXPECT_FALSE(ContinuesCarryOver(none, "NEMOC", "04032026", Calendar()));
    EXPECT_FALSE(ContinuesCarryOver(ParseCarryOver2009("NEMO0303260100"), "NEMOC", "04032026", Calendar()));
}

TEST(SlipRegisterRules, TheCarryOverOfTheEmployee) {
    const tSlipCarryOver c = ParseCarryOver2009("NEM040326010007");
    EXPECT_EQ(c.kind, "NEM");
    EXPECT_EQ(c.end, "04032026");
    EXPECT_EQ(c.calendarDays, 10);
    EXPECT_EQ(c.workingDays, 7);
    for (const char* old : {"NEMO0403260100", "OCR 040326", "MAT.040326010007", "PURA", "OURA", "NEMH"})
        EXPECT_TRUE(ParseCarryOver2009(old).kind.empty()) << old;
}

// An older carry-over is read in the 2009 form: the 2008 form keeps its
// kind's first three characters, the day, month and year of the end and
// the calendar days, without working days; the oldest form is a sickness
// of the 2000s. A text in the 2009 form or none stays as it is.
TEST(SlipRegisterRules, AnOlderCarryOverInThe2009Form) {
    const std::pair<std::string, std::string> cases[] = {
        {"NEMO15032026010", "NEM150326010   "}, {"OCR 02022009005", "OCR020209005   "},
        {"MAT.31122008120", "MAT311208120   "}, {"KARA31012021014", "KAR310121014   "},
        {"NEMH01012009001", "NEM010109001   "}, {"PURA28022008003", "PUR280208003   "},
        {"OURA10102008011", "OUR101008011   "}, {"30 150307 012", "NEM150307012   "},
        {"NEM150326010007", "NEM150326010007"}, {"", ""},
    };
    for (const auto& [info, in2009] : cases) EXPECT_EQ(SickLeaveInfoIn2009Form(info), in2009) << info;
    const tSlipCarryOver c = ParseCarryOver2009(SickLeaveInfoIn2009Form("NEMO15032026010"));
    EXPECT_EQ(c.end, "15032026");
    EXPECT_EQ(c.calendarDays, 10);
    EXPECT_EQ(c.workingDays, 0);
}

TEST(SlipRegisterRules, TheCasesOfASlip) {
    struct tCase {
        std::string code;
        int index;
        bool known;
    };
    const tCase cases[] = {{"NEMOC", 1, true}, {"PURAZ", 1, true},  {"OCR  ", 3, true},  {"MAT.D", 4, true},
                           {"OTCOV", 5, true}, {"KARAN", 1, true},  {"DLOOS", 10, true}, {"VYR.P", 11, true},
                           {"OPRAV", 1, true}, {"     ", 1, true},  {"NEM  ", 1, false}, {"OPRA ", 1, false}};
    for (const tCase& c : cases) {
        EXPECT_EQ(Slip2009CaseIndex(c.code), c.index) << c.code;
        EXPECT_EQ(Slip2009KnownCase(c.code), c.known) << c.code;
    }
    const std::vector<std::string> byEnter = Slip2009CaseItems(true), left = Slip2009CaseItems(false);
    ASSERT_EQ(byEnter.size(), 11u);
    EXPECT_EQ(byEnter[0], " NEMOC - NEMoc ");
    EXPECT_EQ(left[0], " NEMOC - nemoc ");
    EXPECT_EQ(byEnter[7], " OPRA - oprava ");
    EXPECT_EQ(left[9], " DLOOS - DLOuhodobé ošetřovné OPP"_cp);
    EXPECT_EQ(left[10], " VYR.P - Vyrovnávací Příspěvek v Mat. "_cp);
    EXPECT_EQ(byEnter[10], " VYR.P - Vyrovnávací Příspěvek v Mat "_cp);
}

// The employer paid 21 days of an incapacity that arose from 2011 to 2013.
TEST(SlipRegisterRules, TheCaptionOfTheShiftDays) {
    const std::string d14 = "Prac.dny dle rozp.směn v době prvních 14-ti kal.d."_cp;
    const std::string d21 = "Prac.dny dle rozp.směn v době prvních 21-ti kal.d."_cp;
    struct tCase {
        std::string from;
        int prior;
        std::string label;
    };
    const tCase cases[] = {{"15032012", 0, d21}, {"10012011", 0, d21},  {"05012011", 10, d14}, {"31122013", 0, d21},
                           {"15032014", 0, d14}, {"01012014", 5, d21},  {"01012014", 0, d14},  {"15032010", 0, d14},
                           {"00000000", 0, d14}};
    for (const tCase& c : cases) EXPECT_EQ(Slip2009ShiftDaysLabel(c.from, c.prior), c.label) << c.from << " " << c.prior;
}

TEST(SlipRegisterRules, TheEndOfAMaternityLeave) {
    struct tCase {
        std::string kept, typed, message, end;
    };
    const std::string wrong = "V pracovníkovi máte nastaven špatně konec mateřské dovolené na :"_cp;
    const std::string cannot = ". Nelze tedy zkontrolovat konec mat.dov."_cp;
    const tCase cases[] = {
        {"31.03.2026", "15042026", "V pracovníkovi máte nastaven konec mateřské dovolené na :31032026"_cp, "31032026"},
        {" 310326", "15042026", "V pracovníkovi máte nastaven konec mateřské dovolené na :31032026"_cp, "31032026"},
        {"30.04.2026", "15042026", "", "15042026"},
        {"15042026", "15042026", "", "15042026"},
        {"", "15042026", wrong + cannot, "15042026"},
        {"31.02.2026", "15042026", wrong + "31.02.2026" + cannot, "15042026"},
    };
    for (const tCase& c : cases) {
        const tSlip2009MaternityEnd m = CheckSlip2009MaternityEnd(c.kept, c.typed);
        EXPECT_EQ(m.message, c.message) << c.kept;
        EXPECT_EQ(m.dateTo, c.end) << c.kept;
    }
}

// The equalisation allowance in maternity has its page set: it is offered
// the attachment like the other benefits.
TEST(SlipRegisterRules, TheDocumentsOfferedForASlip) {
    struct tCase {
        std::string kind, office, decision;
        bool attachment, notice;
    };
    const tCase cases[] = {
        {"NEMOC", "00000000", "                  ", false, false}, {"NEMOC", "00000000", "AB12", false, true},
        {"NEMOC", "18032026", "AB12", true, true},                    {"NEMOC", "18032026", "", true, false},
        {"MAT.D", "00000000", "", true, false},                       {"VYR.P", "00000000", "", true, false},
        {"OTCOV", "00000000", "", true, false},                       {"DLOOS", "00000000", "CD34", true, true},
        {"OCR  ", "00000000", "CD34", true, false},                   {"KARAN", "00000000", "CD34", false, true},
    };
    for (const tCase& c : cases) {
        tSickSlip2009 s = Stored("00001", "00001", "04032026", "20032026", c.kind);
        s.officePaysFrom = c.office;
        s.decisionNo = c.decision;
        EXPECT_EQ(Slip2009OffersAttachment(s), c.attachment) << c.kind << c.office;
        EXPECT_EQ(Slip2009OffersAttachment(s) && Slip2009OffersNotice(s), c.attachment && c.notice) << c.kind;
        EXPECT_EQ(Slip2009OffersNotice(s), c.notice) << c.kind << c.decision;
    }
}

TEST(SlipRegisterRules, TheFieldStates) {
    const std::array<int, 37> main = Slip2009FieldStates(false, false);
    const std::array<int, 37> corr = Slip2009FieldStates(true, false);
    const std::array<int, 37> gross = Slip2009FieldStates(false, true);
    for (int f = 1; f <= 36; ++f) {
        const bool editable = f <= 2 || (f >= 5 && f <= 11) || f == 14 || f == 18 || f == 29 || f >= 33;
        EXPECT_EQ(main[f], f == 25 ? -1 : editable ? 1 : 0) << f;
        EXPECT_EQ(corr[f], f <= 4 ? 0 : main[f]) << f;
        const bool grossEditable = (f >= 5 && f <= 11) || f == 14 || f == 18 || f == 25 || f == 30 || f >= 33;
        EXPECT_EQ(gross[f], grossEditable ? 1 : 0) << f;
    }
}

TEST(SlipRegisterRules, TheSlipsEndedInAPeriod) {
    struct tCase {
        std::string to, from, until;
        bool ended;
    };
    const tCase cases[] = {
        {"05022024", "        ", "31032024", true},  {"31032024", "        ", "31032024", true},
        {"01042024", "        ", "31032024", false}, {"00000000", "        ", "31032024", false},
        {"        ", "        ", "31032024", false}, {"05022024", "01032024", "        ", false},
        {"05032024", "01032024", "        ", true},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(Slip2009EndedInPeriod(Stored("1", "1", "01012024", c.to), c.from, c.until), c.ended) << c.to;
}

// With the switch on, converting, F5, edits and the sort leave one layer.
TEST_F(SlipRegister, ThePersonalFieldsStayScrambledOnce) {
    SetScrambleKey(BuildScrambleKey());
    const tSickSlip2009 plain = Stored("00001", "00001", "01022024", "05022024");
    WriteFile<tSickSlip2009>("mznl2009.dta", {plain, Stored("00002", "00002", "01032024", "05032024")});
    const auto once = [&] {
        const tSickSlip2009 s = Slips()[0];
        EXPECT_EQ(s.name.str(), ScrambleText(plain.name.view(), ScrambleKey()));
        EXPECT_EQ(s.birthNo.str(), ScrambleText(plain.birthNo.view(), ScrambleKey()));
    };
    ASSERT_TRUE(w.OpenSlips());
    SetScrambleSwitch(true);
    w.ScrambleAllRecords();
    once();
    MarkScrambled("mznl2009.dta");
    w.ScrambleAllRecords();
    once();
    rig.script.Key(FunctionKey(5)).Click("Button1").Key(kVkEscape);
    w.ShowModal();
    once();
    std::string row;
    w.RowText(1, row);
    EXPECT_NE(row.find("780412/1237 Horák Petr"_cp), std::string::npos) << row;
    w.MakeCurrent(2);
    rig.script.Click("Button1");
    w.DeleteRecord(0);  // sorted
    EXPECT_EQ(Slips().size(), 1u);
    once();
}

}  // namespace
}  // namespace zido::testing

// Step N of the closing on the files of a data folder: the entries appended
// once, whatever kills the step, and nothing booked without the amounts due.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "accounting/InsuranceApportioning.h"
#include "accounting/MonthPostings.h"
#include "closing/MonthClosing.h"
#include "employees/tests/employee_fixture.h"
#include "registers/Cis60.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/message_capture.h"
#include "services/common/paths.h"
#include "ui/dialogs/ProcessSteps.h"
#include "services/common/ProcessingStage.h"
#include "services/common/tests/other_station.h"
#include "services/records/RecordTable.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

tAccountingEntry StepRaw(std::string_view centre, std::string_view order, std::int64_t crowns) {
    tAccountingEntry e{};
    e.prescriptionNo = "000001";
    e.lineNo = "01";
    e.text = PostingText(101, ' ');
    e.debitAccount = "521000";
    e.creditAccount = "331000";
    e.debitCentre = centre;
    std::string o(order);
    o.resize(20, ' ');
    e.debitOrder = o;
    e.creditCentre = centre;
    e.creditOrder = kNoOrder;
    e.amount = crowns * 10000;
    e.date = "000000";
    e.pairingData = kNoPairing;
    return e;
}

tSheetKey StepKey(std::string_view key, std::string_view name, std::string_view debit, std::string_view credit) {
    tSheetKey k{};
    k.key = key;
    std::string n(name);
    n.resize(25, ' ');
    k.name = n;
    k.debitAccount = debit;
    k.creditAccount = credit;
    return k;
}

tClosingContext StepContext() {
    tClosingContext c;
    c.period = tProcessingStage{std::string_view("NR"), std::string_view("08"), std::string_view("2026"), 'N'};
    c.employerSocialRate = 0.25;
    c.socialBaseKey[101] = c.healthBaseKey[101] = 1;
    return c;
}

class ApportionStep : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ParSet(DataPath("MZ.PAR"), "MZZU", "O");
        WriteFile<tAccountingEntry>("mzucxx.dta", {StepRaw("00100", "", 10000), StepRaw("00200", "A1", 10000)});
        // Last year's August: not a base of this closing.
        tAccountingEntry old = StepRaw("00300", "", 50000);
        old.agenda = "MZ";
        old.prescriptionNo = "MZ0801";
        WriteFile<tAccountingEntry>("mzuc.dta", {old});
        ASSERT_TRUE(TransferPostingsToAccounting(8, 2026));
        WriteFile<tSheetKey>("CI60.DTA", {StepKey("401", "Soc.poj.firma00900", "524000", "336000"),
                                          StepKey("402", "Zdr.poj.firma", "524100", "336100")});
        Write("data/ml90.wrk", "");
        Write("data/ml91.wrk", "");
        JobSet("MZSP", "   5000");
        JobSet("MZZP", "   1800");
        transferred_ = Read("data/mzuc.dta");
        exported_ = Read("data/mzuc_mrp.dta");
    }
    std::string transferred_, exported_;
};

TEST_F(ApportionStep, BooksTheMonthOnceAndClearsTheAmountsDue) {
    ScopedMessageCapture messages;
    ASSERT_TRUE(ApportionInsuranceToCentres(StepContext()));
    const auto books = ReadFile<tAccountingEntry>("mzuc.dta");
    const std::size_t before = transferred_.size() / sizeof(tAccountingEntry);
    ASSERT_EQ(books.size(), before + 4);
    std::int64_t social = 0, health = 0;
    for (std::size_t i = before; i < books.size(); ++i)
        (books[i].debitAccount.view() == "524000" ? social : health) += books[i].amount;
    EXPECT_EQ(social, 5000 * 10000);
    EXPECT_EQ(health, 1800 * 10000);
    EXPECT_EQ(Read("data/mzuc_mrp.dta").size(), exported_.size() + 4 * sizeof(tMrpEntry));
    EXPECT_NE(Read("MZ13.TXT").find("CELKEM"), std::string::npos);
    // Printed from the viewer, the PDF gives back the report's text.
    const std::string printed = PrintedReportText(dir_, "MZ13", rig.script);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(Read("MZ13.TXT"))));
    EXPECT_EQ(JobGet("MZSP"), "");
    EXPECT_EQ(JobGet("MZZP"), "");
    // Pressed again: nothing twice.
    const std::string once = Read("data/mzuc.dta");
    ASSERT_TRUE(ApportionInsuranceToCentres(StepContext()));
    EXPECT_EQ(Read("data/mzuc.dta"), once);
}

TEST_F(ApportionStep, WithoutTheAmountsDueNothingIsBooked) {
    JobSet("MZSP", "");
    const Status s = ApportionInsuranceToCentres(StepContext());
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("MZSP"), std::string::npos);
    EXPECT_EQ(Read("data/mzuc.dta"), transferred_);
}

// A closing resumed after its transfer no longer holds the waiver the user
// claimed there: the step takes it from the month's premium overview, and
// books the employer's premium of the overview, not the amount of the rate.
TEST_F(ApportionStep, TheWaiverOfAResumedClosingComesFromThePremiumOverview) {
    const std::string values = DataPath("mzsp0826.dta");
    ParSet(values, "eano", "X");
    ParSet(values, "eodvfirma", "300");
    ASSERT_TRUE(ApportionInsuranceToCentres(StepContext()));
    const auto books = ReadFile<tAccountingEntry>("mzuc.dta");
    std::vector<std::string> social;
    for (std::size_t i = transferred_.size() / sizeof(tAccountingEntry); i < books.size(); ++i)
        if (books[i].debitAccount.view() == "524000")
            social.push_back(books[i].debitCentre.str() + " " + std::to_string(books[i].amount));
    EXPECT_EQ(social, std::vector<std::string>{"00900 3000000"});
}

int ApportionAsStation(int killAt) {
    return RunAsStation02([killAt] {
        if (killAt > 0) KillAtFileChange(killAt);
        const bool done = static_cast<bool>(ApportionInsuranceToCentres(StepContext()));
        KillAtFileChange(0);
        return done ? 0 : 1;
    });
}

// Killed at every change of the step and pressed again: the books, their
// export and the report as one step that ran through leaves them.
TEST_F(ApportionStep, KilledAnywhereAndPressedAgainBooksTheMonthOnce) {
    ASSERT_EQ(ApportionAsStation(0), 0);
    const std::string books = Read("data/mzuc.dta"), exported = Read("data/mzuc_mrp.dta"), report = Read("MZ13.TXT");
    ASSERT_NE(books, transferred_);
    bool ranThrough = false;
    for (int killAt = 1; !ranThrough; ++killAt) {
        Write("data/mzuc.dta", transferred_);
        Write("data/mzuc_mrp.dta", exported_);
        std::filesystem::remove(dir_ / "data" / std::string(kApportionedPeriodFile));
        std::filesystem::remove(dir_ / "MZ13.TXT");
        JobSet("MZSP", "   5000");
        JobSet("MZZP", "   1800");
        const int status = ApportionAsStation(killAt);
        ASSERT_TRUE(status == 0 || status == -1) << "killed at change " << killAt;
        ranThrough = status == 0;
        ASSERT_TRUE(FinishJournals());
        ASSERT_EQ(ApportionAsStation(0), 0) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc.dta"), books) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc_mrp.dta"), exported) << "killed at change " << killAt;
        EXPECT_EQ(Read("MZ13.TXT"), report) << "killed at change " << killAt;
    }
}

// The closing's step N as the closing runs it, from its step table through
// the hand-over, in a process of its own killed before change `killAt` (0:
// never): the apportioning, then its letter 'O' recorded in the stage. A
// stage past 'N' runs nothing, as the resumed closing goes on from the
// recorded letter.
int ClosingStepNAsStation(int killAt) {
    return RunAsStation02([killAt] {
        InstallInsuranceApportioning();
        std::optional<tProcessingStage> read;
        if (!ReadStageLocked(read) || !read) return 1;
        if (read->step != 'N') return 0;
        tClosingContext closing = StepContext();
        closing.period = *read;
        const ClosingSteps steps = DeliveredClosingSteps();
        if (killAt > 0) KillAtFileChange(killAt);
        const bool done = RunProcessStep(steps[static_cast<std::size_t>(ClosingStepId::Apportioning)], closing, true,
                                         [&](char letter) {
                                             closing.period.step = letter;
                                             return WriteStage(closing.period);
                                         });
        KillAtFileChange(0);
        return done ? 0 : 1;
    });
}

// Killed at every change of step N as the closing runs it, the last one
// between the books' commit and the letter 'O', and pressed again: the
// books, their export and the report as one step that ran through leaves
// them, and the stage on at 'O'.
TEST_F(ApportionStep, TheClosingKilledInStepNAndPressedAgainBooksTheMonthOnce) {
    const tProcessingStage atN{std::string_view("NR"), std::string_view("08"), std::string_view("2026"), 'N'};
    WriteFile<tProcessingStage>("MZRozpr.dta", {atN});
    ASSERT_EQ(ClosingStepNAsStation(0), 0);
    ASSERT_EQ(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).step, 'O');
    const std::string books = Read("data/mzuc.dta"), exported = Read("data/mzuc_mrp.dta"), report = Read("MZ13.TXT");
    ASSERT_NE(books, transferred_);
    bool ranThrough = false;
    int kills = 0;
    for (int killAt = 1; !ranThrough; ++killAt) {
        Write("data/mzuc.dta", transferred_);
        Write("data/mzuc_mrp.dta", exported_);
        std::filesystem::remove(dir_ / "data" / std::string(kApportionedPeriodFile));
        std::filesystem::remove(dir_ / "MZ13.TXT");
        JobSet("MZSP", "   5000");
        JobSet("MZZP", "   1800");
        WriteFile<tProcessingStage>("MZRozpr.dta", {atN});
        const int status = ClosingStepNAsStation(killAt);
        ASSERT_TRUE(status == 0 || status == -1) << "killed at change " << killAt;
        ranThrough = status == 0;
        if (!ranThrough) ++kills;
        ASSERT_TRUE(FinishJournals());
        ASSERT_EQ(ClosingStepNAsStation(0), 0) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc.dta"), books) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc_mrp.dta"), exported) << "killed at change " << killAt;
        EXPECT_EQ(Read("MZ13.TXT"), report) << "killed at change " << killAt;
        EXPECT_EQ(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).step, 'O') << "killed at change " << killAt;
    }
    // The letter is a change of its own: at least one kill fell after the
    // books were complete.
    EXPECT_GT(kills, 1);
}

// Station 02's step notes in a file beside the data folder that it is
// inside its write of "mzuc.wrk", the lock on "mzuc.dta" held.
std::string g_apportionInside;
void NoteApportionInside(const std::string& path) {
    if (g_apportionInside.empty() || !path.ends_with(std::string(kBookPostingsWork))) return;
    std::ofstream(g_apportionInside) << "N";
    g_apportionInside.clear();
}

// Another station changes an entry of the books through the record table
// while step N runs: one waits for the other, and the books end with both.
TEST_F(ApportionStep, AnEntryChangedByAnotherStationMeanwhileIsKept) {
    for (const bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "the table first" : "the step first");
        Write("data/mzuc.dta", transferred_);
        Write("data/mzuc_mrp.dta", exported_);
        std::filesystem::remove(dir_ / "data" / std::string(kApportionedPeriodFile));
        JobSet("MZSP", "   5000");
        JobSet("MZZP", "   1800");
        const std::filesystem::path inside = dir_ / "apportion-inside";
        std::filesystem::remove(inside);

        tRecordTable table;
        auto openTable = [&] {
            for (const Status& s : table.Open("mzuc.dta", {.recordSize = sizeof(tAccountingEntry)}))
                ADD_FAILURE() << s.error();
        };
        if (tableFirst) openTable();
        const int station = StartAsStation02([&] {
            g_apportionInside = inside.string();
            os::WatchFileChanges(NoteApportionInside);
            const bool done = static_cast<bool>(ApportionInsuranceToCentres(StepContext()));
            os::WatchFileChanges(nullptr);
            std::ofstream(inside) << "N";
            return done ? 0 : 1;
        });
        ASSERT_GE(station, 0);
        if (!tableFirst) {
            while (!std::filesystem::exists(inside)) std::this_thread::yield();
            openTable();
        }
        tAccountingEntry before{};
        ASSERT_TRUE(table.Read(1, RecordBytes(before)));
        tAccountingEntry changed = before;
        changed.debitAccount = "521100";
        ASSERT_TRUE(table.WriteIfUnchanged(1, RecordBytes(std::as_const(before)), RecordBytes(std::as_const(changed))));
        table.Close();
        ASSERT_EQ(WaitForStation(station), 0);

        const auto books = ReadFile<tAccountingEntry>("mzuc.dta");
        ASSERT_EQ(books.size(), transferred_.size() / sizeof(tAccountingEntry) + 4);
        EXPECT_EQ(books[0].debitAccount.str(), "521100");
    }
}

}  // namespace
}  // namespace zido::testing

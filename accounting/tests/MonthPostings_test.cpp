// The month's entries handed to the books at the month closing.
#include "accounting/MonthPostings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>
#include <utility>

#include "accounting/PayrollPostings.h"
#include "closing/MonthClosing.h"
#include "net/NetRunWindow.h"
#include "services/common/ModuleRegistry.h"
#include "employees/tests/employee_fixture.h"
#include "services/common/tests/other_station.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "ui/dialogs/ProcessSteps.h"
#include "services/records/RecordTable.h"
#include "platform/os/files.h"

namespace zido::testing {
namespace {

// Fills what the transfer is expected to replace with placeholders: document "000001", line "01"
// and date "000000". The results checked below carry numbers such as "MZ0801" and real dates
// instead. The agenda stays unset here, so a test that needs one sets it afterwards.
tAccountingEntry Raw(int key, char marker, std::string_view debit, std::string_view credit,
                     std::string_view debitCentre, std::string_view creditCentre, std::int64_t amount,
                     std::string_view pairing = kNoPairing) {
    tAccountingEntry e{};
    e.prescriptionNo = "000001";
    e.lineNo = "01";
    e.text = PostingText(key, marker);
    e.debitAccount = debit;
    e.creditAccount = credit;
    e.debitCentre = debitCentre;
    e.creditCentre = creditCentre;
    e.debitOrder = kNoOrder;
    e.creditOrder = kNoOrder;
    e.amount = amount;
    e.date = "000000";
    e.pairingData = pairing;
    return e;
}

// document line | text | debit credit | centres | amount | pairing
std::string ShownBookEntry(const tAccountingEntry& e) {
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased and no position is out of range.
    auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    return e.prescriptionNo.str() + " " + e.lineNo.str() + " | " + trim(e.text.str()) + " | " +
           e.debitAccount.str() + " " + e.creditAccount.str() + " | " + e.debitCentre.str() + " " +
           e.creditCentre.str() + " | " + std::to_string(e.amount) + " | " + e.pairingData.str();
}

// Every document balances by itself: its debit sides and its credit sides
// make the same sum.
void ExpectDocumentsBalance(const std::vector<tAccountingEntry>& entries) {
    std::map<std::string, std::int64_t> difference;
    for (const tAccountingEntry& e : entries) {
        // The map creates a missing document with difference 0, so the first entry needs no
        // special case.
        std::int64_t& d = difference[e.prescriptionNo.str()];
        // An entry with both accounts adds and subtracts the same amount. Only one-sided entries
        // move the difference: debits of 20000, 30000 and 10000 need the total entry of 60000 on
        // the credit side to come back to 0.
        if (e.debitAccount.view() != kNoAccount) d += e.amount;
        if (e.creditAccount.view() != kNoAccount) d -= e.amount;
    }
    for (const auto& [document, d] : difference) EXPECT_EQ(d, 0) << document;
}

TEST(MonthPostings, RawEntriesBecomeBalancedDocuments) {
    // All twenty agree in every field, so they must collapse into a single entry of 20 * 10000 =
    // 200000.
    const std::vector<tAccountingEntry> twenty(20, Raw(101, ' ', "521000", "331000", "00100", "00100", 10000));
    // Each case gives raw entries and the expected lines as ShownBookEntry prints them. The
    // pairing data show the rule for each marker: ' ' and the total lines carry the month, 8; 'D'
    // and 'M' keep their own number; 'Z' gets the month appended, so 11 becomes 1108 and 7 becomes
    // 0708. Split lines come out ordered by pairing, not in input order.
    struct Case {
        std::string what;
        std::vector<tAccountingEntry> raw;
        std::vector<std::string> entries;
    } cases[] = {
        {"equal entries sum into one", twenty,
         {"MZ0801 01 | Zido - klic 101 | 521000 331000 | 00100 00100 | 200000 | 0000000008"}},
        {"debit kept per employee, the credit side as one total",
         {Raw(120, 'D', "521000", "331000", "00100", "00000", 10000, "0000000003"),
          Raw(120, 'D', "521000", "331000", "00100", "00000", 20000, "0000000001"),
          Raw(120, 'D', "521000", "331000", "00100", "00000", 30000, "0000000002")},
         {"MZ0801 01 | Zido - klic 120 | 521000 000000 | 00100 00000 | 20000 | 0000000001",
          "MZ0801 02 | Zido - klic 120 | 521000 000000 | 00100 00000 | 30000 | 0000000002",
          "MZ0801 03 | Zido - klic 120 | 521000 000000 | 00100 00000 | 10000 | 0000000003",
          "MZ0801 04 | Zido - klic 120 SOUČET | 000000 331000 | 00000 00000 | 60000 | 0000000008"_cp}},
        {"credit kept per insurer, the debit side as one total",
         {Raw(131, 'Z', "524000", "336200", "00000", "00100", 45000, "0000000011"),
          Raw(131, 'Z', "524000", "336200", "00000", "00100", 5000, "0000000011"),
          Raw(131, 'Z', "524000", "336200", "00000", "00100", 7000, "0000000007")},
         {"MZ0801 01 | Zido - klic 131 | 000000 336200 | 00000 00100 | 7000 | 0000000708",
          "MZ0801 02 | Zido - klic 131 | 000000 336200 | 00000 00100 | 50000 | 0000001108",
          "MZ0801 03 | Zido - klic 131 SOUČET | 524000 000000 | 00000 00000 | 57000 | 0000000008"_cp}},
        {"a total when the next group begins",
         {Raw(130, 'M', "524000", "336100", "00000", "00100", 10000, "0000000001"),
          Raw(101, ' ', "621000", "331000", "00100", "00100", 10000)},
         {"MZ0801 01 | Zido - klic 130 | 000000 336100 | 00000 00100 | 10000 | 0000000001",
          "MZ0801 02 | Zido - klic 130 SOUČET | 524000 000000 | 00000 00000 | 10000 | 0000000008"_cp,
          "MZ0801 03 | Zido - klic 101 | 621000 331000 | 00100 00100 | 10000 | 0000000008"}},
        {"a hundredth at most is not handed over", {Raw(101, ' ', "521000", "331000", "00100", "00100", 50)}, {}},
    };
    for (const Case& c : cases) {
        MonthPostings out;
        // The month sets the document number and the pairing, while the date is passed separately:
        // month 8 with "130926" gives "MZ0801" dated 13 September.
        ASSERT_TRUE(MonthPostingsOf(c.raw, 8, 2026, "130926", out)) << c.what;
        std::vector<std::string> shown;
        for (const tAccountingEntry& e : out.entries) {
            shown.push_back(ShownBookEntry(e));
            // Raw left the agenda unset and the date at zeros, so both values can only have come
            // from the conversion.
            EXPECT_EQ(e.agenda.str() + e.date.str(), "MZ130926") << c.what;
        }
        // Comparing the whole lists also checks the number and order of entries. The last case
        // expects an empty list together with a successful status.
        EXPECT_EQ(shown, c.entries) << c.what;
        ExpectDocumentsBalance(out.entries);
    }
}

// Distinct entries: each a document line of its own.
std::vector<tAccountingEntry> Distinct(int count, std::string_view debit = "521000") {
    std::vector<tAccountingEntry> raw;
    // Only the debit centre differs, from 00001 upwards, which is enough to keep entries from
    // being summed. Each has both accounts, so a document may end after any of them and still
    // balance.
    for (int i = 1; i <= count; ++i)
        raw.push_back(Raw(101, ' ', debit, "331000", ZeroPadded(i, 5), "00100", 10000));
    return raw;
}

TEST(MonthPostings, NinetyEighthEntryEndsTheDocument) {
    MonthPostings out;
    ASSERT_TRUE(MonthPostingsOf(Distinct(99), 8, 2026, "130926", out));
    EXPECT_EQ(out.entries[97].prescriptionNo.str() + out.entries[97].lineNo.str(), "MZ080198");
    EXPECT_EQ(out.entries[98].prescriptionNo.str() + out.entries[98].lineNo.str(), "MZ080201");
}

TEST(MonthPostings, SplitGroupOnLineNinetyEightTakesLineNinetyNine) {
    std::vector<tAccountingEntry> raw = Distinct(97);
    raw.push_back(Raw(120, 'D', "529000", "331000", "00100", "00000", 10000, "0000000001"));
    raw.push_back(Raw(101, ' ', "621000", "331000", "00100", "00100", 10000));
    MonthPostings out;
    ASSERT_TRUE(MonthPostingsOf(raw, 8, 2026, "130926", out));
    EXPECT_EQ(ShownBookEntry(out.entries[97]), "MZ0801 98 | Zido - klic 120 | 529000 000000 | 00100 00000 | 10000 | 0000000001");
    EXPECT_EQ(ShownBookEntry(out.entries[98]),
              "MZ0801 99 | Zido - klic 120 SOUČET | 000000 331000 | 00000 00000 | 10000 | 0000000008"_cp);
    EXPECT_EQ(ShownBookEntry(out.entries[99]), "MZ0802 01 | Zido - klic 101 | 621000 331000 | 00100 00100 | 10000 | 0000000008");
    // Had the total moved to "MZ0802", both documents would show a difference of 10000, with
    // opposite signs.
    ExpectDocumentsBalance(out.entries);
}

// One entry more than a month can number: 99 documents of 98 entries hold 9702, and the error must
// name the 9703 that were asked for.
TEST(MonthPostings, MonthBeyondItsDocumentNumbersIsRefused) {
    MonthPostings out;
    const Status s = MonthPostingsOf(Distinct(kDocumentsPerMonth * kEntriesPerDocument + 1), 8, 2026, "130926", out);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("9703"), std::string::npos) << s.error();
    // A refused month leaves no partial result that a caller could write by mistake.
    EXPECT_TRUE(out.entries.empty());
}

TEST(MonthPostings, ProtocolAndExportOfAnEntryWithoutDebitAccount) {
    MonthPostings out;
    // One raw entry is enough for two results, because marker 'M' yields the credit line and then
    // its total on the debit side.
    const std::vector<tAccountingEntry> raw{Raw(130, 'M', "524000", "336100", "00000", "00123", 12345678, "0000000001")};
    ASSERT_TRUE(MonthPostingsOf(raw, 8, 2026, "130926", out));
    ASSERT_EQ(out.exports.size(), 2u);
    const tMrpEntry& m = out.exports[0];
    // The missing debit account is exported as "000" followed by three blanks, not as "000000";
    // the credit account keeps its six digits.
    EXPECT_EQ(m.debitHead.str() + m.debitTail.str() + m.creditHead.str() + m.creditTail.str(), "000   336100");
    // With no debit account the centre comes from the credit side, "00123", widened to six digits
    // by a leading zero.
    EXPECT_EQ(m.centre.str(), "000123");
    // Amounts are held in ten-thousandths: 12345678 is 1234.5678, printed rounded to 1234.57.
    const std::string amount = "       1234.57 ";
    // The protocol prints 395000 wherever a side has no account. Here that happens on the credit
    // line's debit side and on the total's credit side, so 395000 is debited and credited with the
    // same amount.
    EXPECT_EQ(out.protocol, "26-M08" "01" "Zido - klic 130               " "395000" "00000" "336100" "00123" + amount +
                                "0000000001\r\n" "26-M08" "02" + "Zido - klic 130 SOUČET        "_cp + "524000" "00000"
                                "395000" "00000" + amount + "0000000008\r\n");
}

// Lays out the two files a transfer works between: "mzucxx.dta" with the raw entries of the month,
// and "mzuc.dta", the books, already holding one older entry. Tests rewrite either file to make
// their own starting point.
class MonthTransfer : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The 'D' entry becomes a line and a total, the plain one a single line. Each transfer of
        // this set therefore adds three entries to the books.
        raw_ = {Raw(120, 'D', "521000", "331000", "00100", "00000", 10000, "0000000001"),
                Raw(101, ' ', "521000", "331000", "00100", "00100", 20000)};
        WriteFile("mzucxx.dta", raw_);
        // The odd amount 777 tells the older entry apart from those of the month. It carries the
        // same agenda, "MZ", as the transferred entries, so a transfer that replaced its own
        // agenda instead of appending would be noticed.
        old_ = Raw(101, ' ', "521000", "331000", "00100", "00100", 777);
        old_.agenda = "MZ";
        WriteFile<tAccountingEntry>("mzuc.dta", {old_});
    }
    std::vector<tAccountingEntry> raw_;
    tAccountingEntry old_{};
};

TEST_F(MonthTransfer, AppendsTheMonthOnceDatedOnThe28th) {
    ParSet(DataPath("MZ.PAR"), "MZZU", "O");
    ASSERT_TRUE(TransferPostingsToAccounting(8, 2026));
    const std::string once = Read("data/mzuc.dta");
    const auto books = ReadFile<tAccountingEntry>("mzuc.dta");
    // One older entry and three of the month.
    ASSERT_EQ(books.size(), 4u);
    EXPECT_EQ(ShownBookEntry(books[0]), ShownBookEntry(old_));
    // Starts at 1 to pass over the older entry, which keeps its date of zeros.
    for (std::size_t i = 1; i < books.size(); ++i) EXPECT_EQ(books[i].date.str(), "280826");
    EXPECT_FALSE(Read("data/mzucto.txt").empty());
    // The export holds one record for each of the three new entries and none for the older one.
    EXPECT_EQ(Read("data/mzuc_mrp.dta").size(), 3 * sizeof(tMrpEntry));
    // Pressed again (killed before the closing stored its letter): nothing twice.
    ASSERT_TRUE(TransferPostingsToAccounting(8, 2026));
    // The repeated call reports success and yet changes no byte, so pressing the closing again is
    // not an error.
    EXPECT_EQ(Read("data/mzuc.dta"), once);
    // The next month appends again and keeps the first.
    ASSERT_TRUE(TransferPostingsToAccounting(9, 2026));
    const auto next = ReadFile<tAccountingEntry>("mzuc.dta");
    // The raw file is still in place, so month 9 posts the same two raw entries again as three
    // more: 4 + 3 = 7.
    ASSERT_EQ(next.size(), 7u);
    EXPECT_EQ(Read("data/mzuc.dta").substr(0, once.size()), once);
    // Index 4 is the first entry after the four already there. Its number starts at 01 again
    // because documents are counted within the month.
    EXPECT_EQ(next[4].prescriptionNo.str(), "MZ0901");
}

// Every transfer runs in a process of its own: a process killed while it
// holds the lock table must not leave its hold in one this process shares.
int TransferAsStation(int killAt) {
    // The result is 0 when the transfer succeeded and 1 when it reported an error; the callers
    // read -1 as a killed process.
    return RunAsStation02([killAt] {
        if (killAt > 0) KillAtFileChange(killAt);
        const bool done = static_cast<bool>(TransferPostingsToAccounting(8, 2026));
        // Disarmed before the return, so a change made while the process ends cannot be taken for
        // one of the transfer's.
        KillAtFileChange(0);
        return done ? 0 : 1;
    });
}

// Moves the kill one file change further on each round until a run ends by itself, so the test
// needs no count of the changes and still covers a change added later.
TEST_F(MonthTransfer, KilledAnywhereAndPressedAgainPostsTheMonthOnce) {
    ParSet(DataPath("MZ.PAR"), "MZZU", "O");
    const std::string before = Read("data/mzuc.dta");
    // An undisturbed run gives the reference bytes that every interrupted round is compared with.
    ASSERT_EQ(TransferAsStation(0), 0);
    const std::string once = Read("data/mzuc.dta");
    // Without this, a transfer that wrote nothing would pass all the comparisons below.
    ASSERT_NE(once, before);
    bool ranThrough = false;
    for (int killAt = 1; !ranThrough; ++killAt) {
        Write("data/mzuc.dta", before);
        // The record of the posted period has to go together with the restored books. If it
        // stayed, the transfer would take the month as posted and the round would test nothing.
        std::filesystem::remove(dir_ / "data" / std::string(kPostedPeriodFile));
        const int status = TransferAsStation(killAt);
        // Status 1 would mean that the transfer itself reported an error, which no kill point may
        // cause.
        ASSERT_TRUE(status == 0 || status == -1) << "killed at change " << killAt;
        ranThrough = status == 0;
        // Settles whatever journal the killed process left, so the books are examined only once
        // they are whole: either without the month or with all of it.
        ASSERT_TRUE(FinishJournals());
        const std::string now = Read("data/mzuc.dta");
        EXPECT_TRUE(now == before || now == once) << "killed at change " << killAt;
        // The closing pressed again.
        ASSERT_EQ(TransferAsStation(0), 0) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc.dta"), once) << "killed at change " << killAt;
    }
}

// The closing's step M as the closing runs it, in a process of its own
// killed before change `killAt` (0: never): the transfer, then its letter
// 'N' recorded in the stage. A stage that already holds 'N' runs nothing, as
// the resumed closing goes on from the recorded letter.
int ClosingStepMAsStation(int killAt) {
    return RunAsStation02([killAt] {
        // The station installs the hand-over for itself; without it the step would only record its
        // letter and post nothing.
        InstallMonthPostings();
        std::optional<tProcessingStage> read;
        // A stage that cannot be read and a stage that is absent both count as failure, so neither
        // is mistaken for a finished step.
        if (!ReadStageLocked(read) || !read) return 1;
        const tProcessingStage stored = *read;
        if (stored.step != 'M') return 0;
        tClosingContext closing;
        closing.period = stored;
        const ClosingSteps steps = DeliveredClosingSteps();
        // Armed only after the stage has been read, so change 1 is the first one made by the step
        // itself.
        if (killAt > 0) KillAtFileChange(killAt);
        // RunProcessStep calls the function given here to store the letter. The write of the stage
        // therefore falls inside the armed stretch and is one of the points where the process gets
        // killed.
        const bool done = RunProcessStep(steps[static_cast<std::size_t>(ClosingStepId::Postings)], closing, true,
                                         [&](char letter) {
                                             closing.period.step = letter;
                                             return WriteStage(closing.period);
                                         });
        KillAtFileChange(0);
        return done ? 0 : 1;
    });
}

// Killed at every change of step M, its letter's included, and pressed
// again: the books hold the month once, byte for byte as one step M that ran
// through leaves them, and the stage goes on to 'N'.
TEST_F(MonthTransfer, TheClosingKilledInStepMAndPressedAgainPostsTheMonthOnce) {
    ParSet(DataPath("MZ.PAR"), "MZZU", "O");
    const std::string before = Read("data/mzuc.dta");
    // The stage of month 08/2026 standing at 'M', the state in which the closing is about to hand
    // over the entries.
    const tProcessingStage atM{std::string_view("NR"), std::string_view("08"), std::string_view("2026"), 'M'};
    WriteFile<tProcessingStage>("MZRozpr.dta", {atM});
    ASSERT_EQ(ClosingStepMAsStation(0), 0);
    const std::string once = Read("data/mzuc.dta");
    ASSERT_NE(once, before);
    bool ranThrough = false;
    for (int killAt = 1; !ranThrough; ++killAt) {
        Write("data/mzuc.dta", before);
        std::filesystem::remove(dir_ / "data" / std::string(kPostedPeriodFile));
        // The stage goes back to 'M' with the books. Left at 'N', the next run would return 0 at
        // once and the loop would end without having tried the remaining changes.
        WriteFile<tProcessingStage>("MZRozpr.dta", {atM});
        const int status = ClosingStepMAsStation(killAt);
        ASSERT_TRUE(status == 0 || status == -1) << "killed at change " << killAt;
        ranThrough = status == 0;
        ASSERT_TRUE(FinishJournals());
        // Depending on the kill point this run posts the month, finds it posted and only stores
        // the letter, or finds 'N' and does nothing. All three must end with the same books.
        ASSERT_EQ(ClosingStepMAsStation(0), 0) << "killed at change " << killAt;
        EXPECT_EQ(Read("data/mzuc.dta"), once) << "killed at change " << killAt;
        EXPECT_EQ(ReadFile<tProcessingStage>("MZRozpr.dta").at(0).step, 'N') << "killed at change " << killAt;
    }
}

// Station 02's transfer notes in a file beside the data folder that it is
// inside its write of "mzuc.wrk", the lock on "mzuc.dta" held.
std::string g_transferInside;
// The watcher passes only the path of the changed file, so the place of the note travels in a
// global. Clearing it after the first match makes the note a single event.
void NoteTransferInside(const std::string& path) {
    if (g_transferInside.empty() || !path.ends_with(std::string(kBookPostingsWork))) return;
    std::ofstream(g_transferInside) << "M";
    g_transferInside.clear();
}

// Another station changes an entry of the books through the record table
// while step M runs: the change waits for the transfer or the transfer for
// the change, and the books end with both. Once the table is open first
// (the transfer waits for it), once the transfer is inside its work first
// (the table waits for it).
TEST_F(MonthTransfer, AnEntryChangedByAnotherStationMeanwhileIsKept) {
    for (const bool tableFirst : {true, false}) {
        SCOPED_TRACE(tableFirst ? "the table first" : "the transfer first");
        WriteFile<tAccountingEntry>("mzuc.dta", {old_});
        // Both rounds post the same month, so the second would add nothing if the record of the
        // first stayed.
        std::filesystem::remove(dir_ / "data" / std::string(kPostedPeriodFile));
        const std::filesystem::path inside = dir_ / "transfer-inside";
        // A note left from the first round would let the second open the table before the transfer
        // holds its lock.
        std::filesystem::remove(inside);

        tRecordTable table;
        auto openTable = [&] {
            for (const Status& s : table.Open("mzuc.dta", {.recordSize = sizeof(tAccountingEntry)}))
                ADD_FAILURE() << s.error();
        };
        if (tableFirst) openTable();
        const int station = StartAsStation02([&] {
            g_transferInside = inside.string();
            os::WatchFileChanges(NoteTransferInside);
            const bool done = static_cast<bool>(TransferPostingsToAccounting(8, 2026));
            os::WatchFileChanges(nullptr);
            // Written again after the transfer in case it ended without reaching its work file;
            // otherwise the loop waiting for the note would never finish.
            std::ofstream(inside) << "M";
            return done ? 0 : 1;
        });
        ASSERT_GE(station, 0);
        if (!tableFirst) {
            // The transfer holds "mzuc.dta" now (or has ended): the table
            // waits for it.
            while (!std::filesystem::exists(inside)) std::this_thread::yield();
            openTable();
        }
        tAccountingEntry before{};
        // Records count from 1, so this is the older entry, which the books list below at index 0.
        ASSERT_TRUE(table.Read(1, RecordBytes(before)));
        tAccountingEntry changed = before;
        changed.debitAccount = "521100";
        // Passes the bytes as they were read along with the new ones, so the write goes through
        // only if the record still holds what was read.
        ASSERT_TRUE(table.WriteIfUnchanged(1, RecordBytes(std::as_const(before)), RecordBytes(std::as_const(changed))));
        // Must come before the wait for the station: in the first round the transfer is waiting
        // for this table, and the two would block each other for good.
        table.Close();
        ASSERT_EQ(WaitForStation(station), 0);

        const auto books = ReadFile<tAccountingEntry>("mzuc.dta");
        // Four entries show that the transfer's three were not lost, and the changed account below
        // shows that it did not write back an older copy of the books.
        ASSERT_EQ(books.size(), 4u);
        EXPECT_EQ(books[0].debitAccount.str(), "521100");
        for (std::size_t i = 1; i < books.size(); ++i) EXPECT_EQ(books[i].prescriptionNo.str(), "MZ0801");
    }
}

// A month without raw entries is a success that writes neither books nor protocol.
TEST_F(MonthTransfer, EmptyRawEntriesLeaveEverything) {
    Write("data/mzucxx.dta", "");
    const std::string before = Read("data/mzuc.dta");
    ASSERT_TRUE(TransferPostingsToAccounting(8, 2026));
    EXPECT_EQ(Read("data/mzuc.dta"), before);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "mzucto.txt"));
}

// The error must name the damaged file, and its bytes must stay as found, with nothing appended or
// cut off.
TEST_F(MonthTransfer, DamagedBooksStopTheStepUnchanged) {
    Write("data/mzuc.dta", std::string(100, 'x'));
    const Status s = TransferPostingsToAccounting(8, 2026);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("mzuc.dta"), std::string::npos) << s.error();
    EXPECT_EQ(Read("data/mzuc.dta"), std::string(100, 'x'));
}

}  // namespace
}  // namespace zido::testing

namespace zido::testing {
namespace {

// The run's step C and the closing's step M reach the entries through the
// hand-overs installed at start; unregistered, each only records its letter.
TEST_F(MonthTransfer, StepsOfRunAndClosingReachTheEntriesThroughTheirHandovers) {
    Write("data/mzucxx.dta", "");
    WriteFile<tSheetLine>("vse.wrk", {});
    auto run = std::make_unique<tNetRunContext>();
    // Marks every account pair as unfilled first, so the pair set for key 101 just below is the
    // only one the step can use.
    for (auto& pairs : run->keyAccounts)
        for (auto& p : pairs) p.debit = p.credit = kUnfilledAccount;
    run->keyAccounts[101][9].debit = "521000";
    run->keyAccounts[101][9].credit = "331000";
    run->keyHasAccounts[101] = 1;
    run->currentYear = "2026";
    tSheetLine line{};
    line.personalNo = "00001";
    line.key = 101;
    line.amount = 100;
    line.costCentre = "00100";
    WriteFile<tSheetLine>("vse.wrk", {line});
    const auto steps = DeliveredNetRunSteps();
    const auto& postings = steps[static_cast<std::size_t>(NetRunStepId::Postings)];
    // Run before anything is installed: the step succeeds, and the raw file stays empty.
    ASSERT_TRUE(postings.work(*run));
    EXPECT_EQ(Read("data/mzucxx.dta"), "");
    InstallPayrollPostings();
    InstallMonthPostings();
    ASSERT_TRUE(postings.work(*run));
    // The one sheet line of key 101 becomes one raw entry, which the closing step below then takes
    // from this same file.
    EXPECT_EQ(ReadFile<tAccountingEntry>("mzucxx.dta").size(), 1u);

    const std::string before = Read("data/mzuc.dta");
    tClosingContext closing;
    closing.period.month = "08";
    closing.period.year = "2026";
    const auto closingSteps = DeliveredClosingSteps();
    ASSERT_TRUE(closingSteps[static_cast<std::size_t>(ClosingStepId::Postings)].work(closing));
    // The older entry and one new one; the comparison below shows that the older bytes still come
    // first.
    EXPECT_EQ(ReadFile<tAccountingEntry>("mzuc.dta").size(), 2u);
    EXPECT_EQ(Read("data/mzuc.dta").substr(0, before.size()), before);
    // The registry outlives this test, so the hand-overs are taken out again for tests that expect
    // the steps without them.
    Modules().Remove(handover::kPayrollPostings.name);
    Modules().Remove(handover::kClosingPostings.name);
}

}  // namespace
}  // namespace zido::testing

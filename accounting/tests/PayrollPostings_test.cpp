// The month's raw entries of the net-wage run.
#include "accounting/PayrollPostings.h"

#include <gtest/gtest.h>

#include <memory>

#include "closing/ClosingFiles.h"
#include "employees/tests/employee_fixture.h"
#include "net/RunKeyTables.h"

namespace zido::testing {
namespace {

// Checks how sheet lines become accounting entries, first in memory and then through the files of
// the data folder. The tests build lines with PostLine, a key table with PostingRun and the
// employees with People, pass them to PayrollPostingsOf and compare each entry as one line of text
// made by ShownRunEntry. The file tests write the same kind of lines to vse.wrk and ml.dta, run
// BuildPayrollPostings and look at mzucxx.dta afterwards. Every run context is built anew, so
// accounts and rates set for one case cannot reach another.
tSheetLine PostLine(const std::string& pn, int key, long double amount, const std::string& order = "ZAK-7") {
    tSheetLine l{};
    l.personalNo = pn;
    l.key = static_cast<std::uint16_t>(key);
    l.amount = amount;
    l.costCentre = "00100";
    l.text = order;
    return l;
}

// The key table: pairs 0..8 the categories 1..9, kMainPair the main pair.
std::unique_ptr<tNetRunContext> PostingRun(int year, long double sicknessRate) {
    auto run = std::make_unique<tNetRunContext>();
    // Every pair starts out unfilled, so a category without its own pair can be told from one that
    // has accounts. Category 3 at key 110 relies on this: its debit is unfilled and the posting
    // falls back to the main pair.
    for (auto& pairs : run->keyAccounts)
        for (auto& p : pairs) p.debit = p.credit = kUnfilledAccount;
    auto pair = [&](int key, std::size_t index, std::string_view debit, std::string_view credit) {
        run->keyAccounts[key][index].debit = debit;
        run->keyAccounts[key][index].credit = credit;
    };
    // Also raises keyHasAccounts, which pair alone leaves at zero. Key 150 never goes through here
    // and therefore gives no entry.
    auto main = [&](int key, std::string_view debit, std::string_view credit) {
        pair(key, kMainPair, debit, credit);
        run->keyHasAccounts[key] = 1;
    };
    main(101, "521000", "331000");
    pair(101, 2, "521300", "331300");  // category 3
    main(110, "521000", "331000");
    // With the debit filled and the credit not, this pair is still used as it stands. Only a
    // missing debit sends a category to the main pair, as the two category cases of key 110 show.
    pair(110, 4, "521500", "999999");  // category 5: no credit account
    main(180, "521800", "331000");
    main(300, "336000", "331000");
    main(120, "521000", "331000");
    // The split codes decide what goes into the pairing data: 1 puts the personal number there
    // (marker D for a debit split, M for a credit split), 2 the number of the insurer (marker Z).
    // In the expected entries the centre of the opposite side becomes 00000.
    run->keySplitDebit[120] = 1;
    main(130, "524000", "336100");
    run->keySplitCredit[130] = 1;
    main(131, "524000", "336200");
    run->keySplitCredit[131] = 2;
    // No case posts key 230 itself. Its debit account 336100 is the account debited by the second
    // entry of key 240.
    main(230, "336100", "331000");
    main(240, "521000", "331000");
    // Key 50 has accounts, so its case shows that a key below 100 is dropped for its number and
    // not for want of accounts.
    main(50, "521000", "331000");
    run->currentYear = ZeroPadded(year, 4);
    run->companyCopy.sicknessRate = sicknessRate;
    return run;
}

// Maps a personal number to category and insurer, in that order: 00002 has category 0 and insurer
// 11, hence the pairing data 0000000011 at key 131. 00009 and 12345 are absent, so their cases
// show what happens to people not found here.
PostingPeople People() {
    return {{"00001", {3, 7}}, {"00002", {0, 11}}, {"00003", {12, 1}}, {"00005", {5, 11}}};
}

// debit credit | centres | orders | amount | marker | pairing
std::string ShownRunEntry(const tAccountingEntry& e) {
    // A text of blanks only becomes empty: find_last_not_of gives npos, npos + 1 wraps to 0 and
    // erase(0) removes everything. Entries without orders therefore show a bare slash.
    auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    return e.debitAccount.str() + " " + e.creditAccount.str() + " | " + e.debitCentre.str() + " " +
           e.creditCentre.str() + " | " + trim(e.debitOrder.str()) + "/" + trim(e.creditOrder.str()) + " | " +
           std::to_string(e.amount) + " | " + SplitMarker(e) + " | " + e.pairingData.str();
}

// Each case posts one line and lists the entries it must give; an empty list means none. Amounts
// are held in ten-thousandths: 100 shows as 1000000, and -12.34567 is -123456.7, rounded to
// -123457. Where year and rate call for it, key 240 adds a second entry over half the amount: 1001
// gives 10010000 and 5005000, while 0.1003 gives 1003 and 501.5, rounded to 502.
TEST(PayrollPostings, EntriesOfSheetLines) {
    struct Case {
        std::string what;
        // True passes the line as one of ml.dta, false as one of vse.wrk. The source matters: key
        // 101 counts only from vse.wrk, key 300 only from ml.dta and key 180 from both.
        bool fromSheets;
        tSheetLine line;
        int year = 2026;
        long double sickness = 2.1L;
        std::vector<std::string> entries;
    } cases[] = {
        {"key below 100", false, PostLine("00002", 50, 100), 2026, 2.1L, {}},
        {"key without accounts", false, PostLine("00002", 150, 100), 2026, 2.1L, {}},
        {"no employee", false, PostLine("00000", 101, 100), 2026, 2.1L, {}},
        {"key 101 from ml.dta", true, PostLine("00002", 101, 100), 2026, 2.1L, {}},
        {"key 300 from vse.wrk", false, PostLine("00002", 300, 100), 2026, 2.1L, {}},
        {"key 300 from ml.dta: no order on accounts of class 3", true, PostLine("00002", 300, 100), 2026, 2.1L,
         {"336000 331000 | 00100 00100 | / | 1000000 |   | 0000000000"}},
        {"key 180 from vse.wrk", false, PostLine("00002", 180, 100), 2026, 2.1L,
         {"521800 331000 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"key 180 from ml.dta", true, PostLine("00002", 180, 100), 2026, 2.1L,
         {"521800 331000 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"category 3 on its pair", false, PostLine("00001", 101, 100), 2026, 2.1L,
         {"521300 331300 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"category 0 on the main pair", false, PostLine("00002", 101, 100), 2026, 2.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"category above 9 on the main pair", false, PostLine("00003", 101, 100), 2026, 2.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"missing from the employees: category 10", false, PostLine("00009", 101, 100), 2026, 2.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"category pair without its debit account", false, PostLine("00001", 110, 100), 2026, 2.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"category pair with a debit and no credit account", false, PostLine("00005", 110, 100), 2026, 2.1L,
         {"521500 999999 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000"}},
        {"a fifth decimal rounds, a negative amount stays", false, PostLine("00002", 101, -12.34567L),
         2026, 2.1L, {"521000 331000 | 00100 00100 | ZAK-7/ | -123457 |   | 0000000000"}},
        {"a thousandth is no entry", false, PostLine("00002", 101, 0.001L), 2026, 2.1L, {}},
        {"debit kept per employee", false, PostLine("12345", 120, 100), 2026, 2.1L,
         {"521000 331000 | 00100 00000 | ZAK-7/ | 1000000 | D | 0000012345"}},
        {"credit kept per employee", false, PostLine("00002", 130, 100), 2026, 2.1L,
         {"524000 336100 | 00000 00100 | / | 1000000 | M | 0000000002"}},
        {"credit kept per insurer", false, PostLine("00002", 131, 100), 2026, 2.1L,
         {"524000 336200 | 00000 00100 | / | 1000000 | Z | 0000000011"}},
        {"the insurer of a person not in the file is 00", false, PostLine("00009", 131, 100), 2026, 2.1L,
         {"524000 336200 | 00000 00100 | / | 1000000 | Z | 0000000000"}},
        {"compensation in 2010: half against the premium", false, PostLine("00002", 240, 1001), 2010, 2.3L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 10010000 |   | 0000000000",
          "336100 521000 | 00100 00100 | ZAK-7/ | 5005000 |   | 0000000000"}},
        {"2011 at 2.3 per cent: one entry", false, PostLine("00002", 240, 1001), 2011, 2.3L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 10010000 |   | 0000000000"}},
        {"2012 at 3.3 per cent: two entries", false, PostLine("00002", 240, 1001), 2012, 3.3L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 10010000 |   | 0000000000",
          "336100 521000 | 00100 00100 | ZAK-7/ | 5005000 |   | 0000000000"}},
        {"2026 at 3.1 per cent: the half to even", false, PostLine("00002", 240, 0.1003L), 2026, 3.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 1003 |   | 0000000000",
          "336100 521000 | 00100 00100 | ZAK-7/ | 502 |   | 0000000000"}},
        {"2026 at 3.1 per cent: two entries", false, PostLine("00002", 240, 0.0030L), 2026, 3.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 30 |   | 0000000000",
          "336100 521000 | 00100 00100 | ZAK-7/ | 15 |   | 0000000000"}},
        {"2026 at 2.1 per cent: one entry", false, PostLine("00002", 240, 1001), 2026, 2.1L,
         {"521000 331000 | 00100 00100 | ZAK-7/ | 10010000 |   | 0000000000"}},
    };
    for (const Case& c : cases) {
        const auto run = PostingRun(c.year, c.sickness);
        const std::vector<tSheetLine> lines{c.line};
        // The lines of vse.wrk come before those of ml.dta in the argument list. The other list
        // stays empty, so an entry can only stem from the line under test.
        const auto entries = c.fromSheets ? PayrollPostingsOf(*run, People(), {}, lines)
                                          : PayrollPostingsOf(*run, People(), lines, {});
        std::vector<std::string> shown;
        for (const tAccountingEntry& e : entries) shown.push_back(ShownRunEntry(e));
        EXPECT_EQ(shown, c.entries) << c.what;
        for (const tAccountingEntry& e : entries) {
            // Twelve fixed characters are followed by three digits of the key. It is the key of
            // the sheet line on the second entry of key 240 too, so both entries lead back to the
            // same line.
            EXPECT_EQ(e.text.str().substr(0, 15), "Zido - klic " + ZeroPadded(c.line.key, 3)) << c.what;
            EXPECT_EQ(e.text.str().substr(28), "MZ") << c.what;
            EXPECT_EQ(e.date.str(), "000000") << c.what;
        }
    }
}

TEST(PayrollPostings, NumbersRunOnInDocumentsOfNinetyNineLines) {
    const auto run = PostingRun(2026, 2.1L);
    // A document number covers at most 99 lines, since the line number has two digits.
    std::vector<tSheetLine> lines(99, PostLine("00002", 101, 10));
    lines.push_back(PostLine("00002", 101, 0.0004L));  // gives its number back
    lines.push_back(PostLine("00002", 101, 20));
    const auto entries = PayrollPostingsOf(*run, People(), lines, {});
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries[0].prescriptionNo.str() + entries[0].lineNo.str(), "00000101");
    EXPECT_EQ(entries[98].prescriptionNo.str() + entries[98].lineNo.str(), "00000199");
    EXPECT_EQ(entries[99].prescriptionNo.str() + entries[99].lineNo.str(), "00000201");
    EXPECT_EQ(static_cast<std::int64_t>(entries[99].amount), 200000);
}

// A suite name of its own is needed because GoogleTest does not allow TEST and TEST_F in one
// suite, and PayrollPostings is already used with TEST.
class PayrollPostingsFile : public EmployeeTest {};

TEST_F(PayrollPostingsFile, RunWritesTheEntriesOfBothFilesWhole) {
    tEmployee a = EmployeeRecord("00001", "Novák Petr"_cp);
    a.category = 3;
    WriteEmployees({a});
    // Both files hold both keys, with different amounts, so the result shows which line was taken:
    // 100 for key 101 from here, 50 for key 300 from ml.dta.
    WriteFile<tSheetLine>("vse.wrk", {PostLine("00001", 101, 100), PostLine("00001", 300, 5)});
    WriteFile<tSheetLine>("ml.dta", {PostLine("00001", 101, 7), PostLine("00001", 300, 50)});
    Write("data/mzucxx.dta", std::string(138 * 3, 'x'));  // the last run's entries go
    const auto run = PostingRun(2026, 2.1L);
    ASSERT_TRUE(BuildPayrollPostings(*run));
    std::vector<std::string> shown;
    // The whole file is read back, so anything left of its former content would show up beside the
    // two expected entries.
    for (const tAccountingEntry& e : ReadFile<tAccountingEntry>("mzucxx.dta")) shown.push_back(ShownRunEntry(e));
    EXPECT_EQ(shown, (std::vector<std::string>{"521300 331300 | 00100 00100 | ZAK-7/ | 1000000 |   | 0000000000",
                                               "336000 331000 | 00100 00100 | / | 500000 |   | 0000000000"}));
}

TEST_F(PayrollPostingsFile, DamagedSheetsStopTheStepAndKeepTheEntries) {
    WriteEmployees({EmployeeRecord("00001", "Novák Petr"_cp)});
    Write("data/vse.wrk", std::string(50, '\0'));
    const std::string old(138, 'x');
    Write("data/mzucxx.dta", old);
    // The step has to fail before it touches its output, because the previous entries must still
    // be there byte for byte afterwards.
    const Status s = BuildPayrollPostings(*PostingRun(2026, 2.1L));
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("vse.wrk"), std::string::npos) << s.error();
    EXPECT_EQ(Read("data/mzucxx.dta"), old);
}

}  // namespace
}  // namespace zido::testing

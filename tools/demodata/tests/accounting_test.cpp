// The demo company keeping its books: its first two months run through the
// main window with the accounting entries made. The net-wage run writes the
// month's raw entries, the month closing condenses them into documents and
// appends them to the entries the books receive (step M), then books the
// employer's insurance to the cost centres by the month's bases (step N,
// with its report "MZ13"); the next month's closing appends again. The files
// of the first month are compared byte for byte with files written out by
// hand, shown one record a line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/InsuranceApportioning.h"
#include "accounting/MonthPostings.h"
#include "accounting/PayrollPostings.h"
#include "health/HealthOverview.h"
#include "services/codepage.h"
#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "tools/demodata/tests/year_fixture.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

template <class Record>
std::vector<Record> PostingRecordsOf(const std::string& bytes) {
    std::vector<Record> records(bytes.size() / sizeof(Record));
    EXPECT_EQ(bytes.size() % sizeof(Record), 0u);
    if (!records.empty()) std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

template <class Record>
std::string PostingBytesOf(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

// A fixed-point amount of units of 0.0001 as "-1234.5678".
std::string PostingAmountText(std::int64_t raw) {
    const std::int64_t a = raw < 0 ? -raw : raw;
    return Cat(raw < 0 ? "-" : "", a / 10000, ".", ZeroPadded(a % 10000, 4));
}

std::int64_t PostingAmountOf(const std::string& text) {
    const bool negative = text.starts_with('-');
    const std::string digits = negative ? text.substr(1) : text;
    const std::size_t dot = digits.find('.');
    const std::int64_t raw = std::stoll(digits.substr(0, dot)) * 10000 + std::stoll(digits.substr(dot + 1));
    return negative ? -raw : raw;
}

std::vector<std::string> SplitPostingLine(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t bar; (bar = line.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(line.substr(from, bar - from));
    parts.push_back(line.substr(from));
    return parts;
}

// One entry a line, every field as stored, separated by '|'.
std::string ShownEntries(const std::vector<tAccountingEntry>& entries) {
    std::string text;
    for (const tAccountingEntry& e : entries)
        text += e.agenda.str() + "|" + e.prescriptionNo.str() + "|" + e.lineNo.str() + "|" + e.text.str() + "|" +
                e.debitAccount.str() + "|" + e.debitCentre.str() + "|" + e.debitOrder.str() + "|" +
                e.creditAccount.str() + "|" + e.creditCentre.str() + "|" + e.creditOrder.str() + "|" +
                PostingAmountText(e.amount) + "|" + e.date.str() + "|" + e.pairingData.str() + "\n";
    return text;
}

// The records of lines shown as above: what the file must hold byte for
// byte.
std::vector<tAccountingEntry> EntriesOfText(const std::string& text) {
    std::vector<tAccountingEntry> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = SplitPostingLine(line);
        EXPECT_EQ(f.size(), 13u) << line;
        if (f.size() != 13) continue;
        tAccountingEntry e{};
        e.agenda = f[0];
        e.prescriptionNo = f[1];
        e.lineNo = f[2];
        e.text = f[3];
        e.debitAccount = f[4];
        e.debitCentre = f[5];
        e.debitOrder = f[6];
        e.creditAccount = f[7];
        e.creditCentre = f[8];
        e.creditOrder = f[9];
        e.amount = PostingAmountOf(f[10]);
        e.date = f[11];
        e.pairingData = f[12];
        entries.push_back(e);
    }
    return entries;
}

std::string ShownExports(const std::vector<tMrpEntry>& exports) {
    std::string text;
    for (const tMrpEntry& m : exports)
        text += m.kind.str() + "|" + std::to_string(m.year) + "|" + std::to_string(m.month) + "|" +
                std::to_string(m.zero1) + "|" + m.text.str() + "|" + std::to_string(m.zero2) + "|" + m.blanks7.str() +
                "|" + m.blanks20.str() + "|" + m.blanks15.str() + "|" + m.centre.str() + "|" +
                PostingAmountText(Curr::From(static_cast<long double>(m.amount)).raw) + "|" + m.debitHead.str() + "|" +
                m.debitTail.str() + "|" + m.creditHead.str() + "|" + m.creditTail.str() + "\n";
    return text;
}

std::vector<tMrpEntry> ExportsOfText(const std::string& text) {
    std::vector<tMrpEntry> exports;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = SplitPostingLine(line);
        EXPECT_EQ(f.size(), 15u) << line;
        if (f.size() != 15) continue;
        tMrpEntry m{};
        m.kind = f[0];
        m.year = std::stoi(f[1]);
        m.month = std::stoi(f[2]);
        m.zero1 = std::stoi(f[3]);
        m.text = f[4];
        m.zero2 = std::stoi(f[5]);
        m.blanks7 = f[6];
        m.blanks20 = f[7];
        m.blanks15 = f[8];
        m.centre = f[9];
        m.amount = static_cast<long double>(PostingAmountOf(f[10])) / 10000;
        m.debitHead = f[11];
        m.debitTail = f[12];
        m.creditHead = f[13];
        m.creditTail = f[14];
        exports.push_back(m);
    }
    return exports;
}

// The expected file of the folder's tests, in UTF-8 as written by hand.
std::string ExpectedPostings(const std::string& name) {
    return Utf8ToCp1250(FileText(std::filesystem::path(ZIDO_DEMO_EXPECTED) / "accounting" / name));
}

// Every document balances by itself: the debit sides and the credit sides
// of its entries, its totals included, make the same sum.
void ExpectDocumentsBalanceThemselves(const std::vector<tAccountingEntry>& entries) {
    std::map<std::string, std::int64_t> difference;
    for (const tAccountingEntry& e : entries) {
        EXPECT_TRUE(e.prescriptionNo.view().starts_with("MZ") && e.prescriptionNo.view().size() == 6)
            << e.prescriptionNo.str();
        std::int64_t& d = difference[e.prescriptionNo.str()];
        if (e.debitAccount.view() != kNoAccount) d += e.amount;
        if (e.creditAccount.view() != kNoAccount) d -= e.amount;
    }
    for (const auto& [document, d] : difference) EXPECT_EQ(d, 0) << document;
}

class DemoYearPostings : public DemoYearTest {
protected:
    void AfterMonth(int month) override {
        if (month != 1) return;
        raw_ = Read("data/mzucxx.dta");
        books_ = Read("data/mzuc.dta");
        protocol_ = Read("data/mzucto.txt");
        exports_ = Read("data/mzuc_mrp.dta");
        report_ = Read("MZ13.TXT");
    }
    std::string raw_, books_, protocol_, exports_, report_;
};

TEST_F(DemoYearPostings, TheMonthsEntriesReachTheBooksOnceAndTheNextMonthAppends) {
    // The demo keeps its books: the station's "FJ" is empty, and the
    // entries are made by the run's step C and the closing's step M.
    InstallPayrollPostings();
    InstallMonthPostings();
    InstallInsuranceApportioning();
    // Step D's health-insurance overview, which leaves the employer's
    // share of each insurer for the split of step N.
    InstallHealthOverview();
    rig.clock.Set(start_);
    RemakeYearFolder(dir_, start_.year - 1);
    InstallYearWindows();
    JobSet("FJ", "");
    for (int month = 1; month <= 2; ++month) {
        ScriptDemoMonth(rig.script, month);
        rig.script.Then([this, month] { AfterMonth(month); });
    }
    rig.script.Key(forms::kVkEscape);
    TForm1 main;
    main.ShowModal();
    ASSERT_TRUE(rig.script.Finished());

    const auto rawEntries = EntriesOfText(ExpectedPostings("mzucxx.expected"));
    EXPECT_EQ(ShownEntries(PostingRecordsOf<tAccountingEntry>(raw_)), ShownEntries(rawEntries));
    EXPECT_EQ(raw_, PostingBytesOf(rawEntries));
    // The books: step M's documents, then step N's entries of the
    // employer's insurance, every document balancing by itself (the split
    // by insurer taken together). Step N's entries as checked by hand: the
    // bases of January's wage entries (centre 00100 127,000 and its order
    // 3,000, centre 00200 150,424 and its order 2,000, centre 00300 38,500)
    // at 24.8 % and 9 %; the corrections to the amounts due of the
    // recapitulation (79,590 is the ceiling of 24.8 % of 320,924; 28,883 the
    // employers' health shares) on the centre of key 401's name (00100); the health
    // credit split by the six insurers' shares of the health overview, each
    // its total 13.5 % of its bases rounded up less the employees' third.
    auto bookEntries = EntriesOfText(ExpectedPostings("mzuc.expected"));
    const auto insuranceEntries = EntriesOfText(ExpectedPostings("mzuc13.expected"));
    ASSERT_FALSE(insuranceEntries.empty());
    bookEntries.insert(bookEntries.end(), insuranceEntries.begin(), insuranceEntries.end());
    EXPECT_EQ(ShownEntries(PostingRecordsOf<tAccountingEntry>(books_)), ShownEntries(bookEntries));
    EXPECT_EQ(books_, PostingBytesOf(bookEntries));
    ExpectDocumentsBalanceThemselves(bookEntries);
    EXPECT_EQ(protocol_, ExpectedPostings("mzucto.expected"));
    auto exports = ExportsOfText(ExpectedPostings("mzuc_mrp.expected"));
    const auto insuranceExports = ExportsOfText(ExpectedPostings("mzuc_mrp13.expected"));
    exports.insert(exports.end(), insuranceExports.begin(), insuranceExports.end());
    EXPECT_EQ(ShownExports(PostingRecordsOf<tMrpEntry>(exports_)), ShownExports(exports));
    EXPECT_EQ(exports_, PostingBytesOf(exports));
    // Step N's report line for line (dated on the closing's day, as the
    // entries are).
    EXPECT_EQ(report_, ExpectedPostings("MZ13.expected"));

    // February's closing appended its own documents and kept January's.
    const std::string both = Read("data/mzuc.dta");
    ASSERT_GT(both.size(), books_.size());
    EXPECT_EQ(both.substr(0, books_.size()), books_);
    const auto february = PostingRecordsOf<tAccountingEntry>(both.substr(books_.size()));
    for (const tAccountingEntry& e : february) EXPECT_TRUE(e.prescriptionNo.view().starts_with("MZ02")) << e.prescriptionNo.str();
    ExpectDocumentsBalanceThemselves(february);
}

}  // namespace
}  // namespace zido::testing

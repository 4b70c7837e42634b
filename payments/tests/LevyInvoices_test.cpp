// The levies of the month as received invoices: the record where the
// accounting piece reads it, every field the posting sets, with and
// without the payment order reflected, the supplier only when the account
// is the partner's, and the series appended to whole or not at all.
#include "payments/LevyInvoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "services/common/Error.h"
#include "services/common/tests/other_station.h"
#include "registers/Cis60.h"
#include "services/common/ProcessingStage.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// The places of the fields in the 485 bytes.
static_assert(offsetof(tReceivedInvoice, variableSymbol) == 5);
// A string field takes one byte more than its text: the ten-character variable symbol starts at 5
// and ends before 16.
static_assert(offsetof(tReceivedInvoice, partnerNumber) == 16);
static_assert(offsetof(tReceivedInvoice, constantSymbol) == 18);
// Five dates of seven bytes follow from here, 23 + 35 = 58, where the payment date starts.
static_assert(offsetof(tReceivedInvoice, issued) == 23);
static_assert(offsetof(tReceivedInvoice, paidOn) == 58);
static_assert(offsetof(tReceivedInvoice, subject) == 65);
// Six amounts of six bytes run from here, the last being tax3 at 136, so withoutTax starts at 142.
static_assert(offsetof(tReceivedInvoice, base1) == 106);
static_assert(offsetof(tReceivedInvoice, tax3) == 136);
static_assert(offsetof(tReceivedInvoice, withoutTax) == 142);
static_assert(offsetof(tReceivedInvoice, paid) == 160);
static_assert(offsetof(tReceivedInvoice, blocked) == 166);
static_assert(offsetof(tReceivedInvoice, ind) == 168);
static_assert(offsetof(tReceivedInvoice, account321) == 174);
static_assert(offsetof(tReceivedInvoice, centre) == 181);
static_assert(offsetof(tReceivedInvoice, ico) == 187);
static_assert(offsetof(tReceivedInvoice, dic) == 196);
// The name and the address lines take 31 bytes each: 213 + 3 * 31 = 306 for the fourth line.
static_assert(offsetof(tReceivedInvoice, firm) == 213);
static_assert(offsetof(tReceivedInvoice, adr4) == 306);
static_assert(offsetof(tReceivedInvoice, postCode) == 337);
static_assert(offsetof(tReceivedInvoice, account) == 343);
static_assert(offsetof(tReceivedInvoice, bankCode) == 363);
static_assert(offsetof(tReceivedInvoice, specificSymbol) == 368);
static_assert(offsetof(tReceivedInvoice, taxOffice) == 379);
static_assert(offsetof(tReceivedInvoice, note1) == 383);
// The last field: 434 + 51 = 485, the size of the whole record.
static_assert(offsetof(tReceivedInvoice, note2) == 434);

// The month is 5 while the test's date lies in June, so the subject shows which of the two is
// used.
tLevyAccount InvoiceLevy(const std::string& code, long double amount, int partner, const std::string& account) {
    tLevyAccount r{};
    r.code = code;
    r.account = FitText(account, 19);
    r.bankCode = "0710";
    r.variableSymbol = FitText("7701", 10);
    r.constantSymbol = "1148";
    r.amount = Real48(amount);
    r.month = 5;
    r.partnerNumber = partner;
    return r;
}

// The partner's number and bank code are left unset. A levy therefore finds its partner by the
// place in the list, and a bank code on the invoice can't have come from here.
tPartner Partner(const std::string& name, const std::string& account) {
    tPartner p{};
    p.ico = "70994234";
    p.dic = "CZ70994234";
    p.adr1 = name;
    p.adr2 = "Odbor daní"_cp;
    p.adr3 = "Náměstí 1"_cp;
    p.adr4 = "Brno";
    p.postalCode = "60200";
    p.account = account;
    p.taxOffice = "451";
    return p;
}

// With 41 invoices before, the first new one is 0042. The credit account is known for key 334
// alone, so that a levy with another key shows what is written when the lookup finds nothing.
LevyInvoiceSettings Settings(bool reflect) {
    LevyInvoiceSettings s;
    s.today = "150626";
    s.stageYear = "2026";
    s.reflectOrder = reflect;
    s.invoicesBefore = 41;
    // The leading blanks are deliberate: the levy has "77628031/0710" without them, and the two
    // must still count as the same account.
    s.partners = {Partner("Finanční úřad"_cp, "  77628031/0710"), Partner("VZP", "1234")};
    s.creditAccountOf = [](std::string_view key) -> std::optional<std::string> {
        if (key == "334") return std::string("342100");
        return std::nullopt;
    };
    return s;
}

TEST(LevyInvoices, EveryFieldWithAndWithoutTheOrder) {
    // Three of the six become invoices: DANZ, ZP11 and PFKB. The zero, the negative and the
    // deleted one are skipped without using up a number, so the three are 0042, 0043 and 0044.
    const std::vector<tLevyAccount> accounts = {
        InvoiceLevy("DANZ", 12345, 1, "77628031/0710"),  // the partner's account, blanks aside
        InvoiceLevy("ZP11", 3100, 2, "9999"),             // another account than the partner's
        InvoiceLevy("SOCP", 0, 1, "1"),                   // nothing to pay
        InvoiceLevy("DANS", -10, 1, "1"),
        InvoiceLevy("PFKB", 500, 7, ""),                  // no such partner
        InvoiceLevy("PFCP", 500, 0, "..................."),  // deleted
    };
    // Reflecting the payment order changes two fields, the ordered amount and the second place of
    // ind; the other expectations are the same in both rounds.
    for (bool reflect : {true, false}) {
        SCOPED_TRACE(reflect);
        const std::vector<tReceivedInvoice> r = LevyInvoices(accounts, Settings(reflect));
        ASSERT_EQ(r.size(), 3u);
        const tReceivedInvoice& t = r[0];
        EXPECT_EQ(t.number.view(), "0042");
        EXPECT_EQ(r[2].number.view(), "0044");
        EXPECT_EQ(t.variableSymbol.view(), "7701      ");
        EXPECT_EQ(t.partnerNumber, 1);
        EXPECT_EQ(t.constantSymbol.view(), "1148");
        // All five dates are today's, written as day, month and two-digit year. The payment date
        // stays blank because nothing has been paid yet.
        for (const PStr<6>* d : {&t.issued, &t.taxableSupply, &t.performed, &t.due, &t.received})
            EXPECT_EQ(d->view(), "150626");
        EXPECT_EQ(t.paidOn.view(), "      ");
        // The month comes from the levy record and the year from the stage, not from today's date.
        EXPECT_EQ(t.subject.view(), FitText("DANZ za 05/2026", 40));
        // A levy carries no tax, so the tax bases and taxes stay zero and the whole amount goes to
        // withoutTax and the total.
        EXPECT_EQ(t.base1.value(), 0);
        EXPECT_EQ(t.tax3.value(), 0);
        EXPECT_EQ(t.withoutTax.value(), 12345);
        EXPECT_EQ(t.total.value(), 12345);
        // An order is not yet a payment: even when it is reflected, only the ordered amount is
        // filled and paid stays 0.
        EXPECT_EQ(t.ordered.value(), reflect ? 12345 : 0);
        EXPECT_EQ(t.paid.value(), 0);
        EXPECT_EQ(t.blocked.view(), " ");
        // The first place is "Z" when the levy's account is the partner's, the second "P" when the
        // order is reflected. The ZP11 invoice below, with another account, has a blank in the
        // first place.
        EXPECT_EQ(t.ind.view(), reflect ? "ZP   " : "Z    ");
        EXPECT_EQ(t.account321.view(), "342100");
        EXPECT_EQ(t.centre.view(), "00000");
        EXPECT_EQ(t.firm.view(), FitText("Finanční úřad"_cp, 30));
        EXPECT_EQ(t.adr3.view(), FitText("Náměstí 1"_cp, 30));
        EXPECT_EQ(t.ico.view(), "70994234");
        EXPECT_EQ(t.dic.view(), FitText("CZ70994234", 16));
        EXPECT_EQ(t.postCode.view(), "60200");
        EXPECT_EQ(t.account.view(), FitText("77628031/0710", 19));
        // Taken from the levy, since the partner here has no bank code.
        EXPECT_EQ(t.bankCode.view(), "0710");
        EXPECT_EQ(t.specificSymbol.view(), std::string(10, ' '));
        EXPECT_EQ(t.taxOffice.view(), "451");
        EXPECT_EQ(t.note2.view(), std::string(50, ' '));
        // Another account than the partner's: the levy code names the
        // supplier, the office is still the partner's; key 313 is not in
        // the list.
        EXPECT_EQ(r[1].firm.view(), FitText("ZP11", 30));
        // When the supplier is not the partner, the partner's identification number must not be
        // written beside the levy code.
        EXPECT_EQ(r[1].ico.view(), std::string(8, ' '));
        EXPECT_EQ(r[1].taxOffice.view(), "451");
        EXPECT_EQ(r[1].ind.view(), reflect ? " P   " : "     ");
        // A key without a credit account gives six zeros, not blanks and not an error.
        EXPECT_EQ(r[1].account321.view(), "000000");
        // No partner, and a blank account equal to the blank partner's.
        EXPECT_EQ(r[2].firm.view(), std::string(30, ' '));
    }
}

class LevyInvoicePosting : public DataFolderTest {
protected:
    template <class R>
    void WriteRecords(const std::string& name, const std::vector<R>& records) {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(R)));
    }
    // Declared before scopedClock_, which refers to it, so that it is also destroyed after it. The
    // date is the "150626" expected in the invoices.
    os::ManualClock clock_{os::DateTime{2026, 6, 15, 10, 30, 0, 0}};
    os::ScopedClock scopedClock_{clock_};
};

TEST_F(LevyInvoicePosting, AppendedToTheSeriesOrRefusedWhole) {
    WriteRecords<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "05", "2026", '0')});
    WriteRecords<tLevyAccount>("mzodv.dta", {InvoiceLevy("DANZ", 12345, 1, "77628031/0710"), InvoiceLevy("ZP11", 3100, 0, "1")});
    WriteRecords<tPartner>("org.dta", {Partner("Finanční úřad"_cp, "77628031/0710")});
    // The posting takes its credit accounts from this list; the 342100 checked below comes from
    // here.
    tSheetKey key{};
    key.key = "334";
    key.creditAccount = "342100";
    WriteRecords<tSheetKey>("CI60.DTA", {key});
    // Two blank records count as two invoices already in the series. Numbering goes by how many
    // records there are, not by what they contain, so the next number is 0003.
    Write("data/DFDMZDY.dta", std::string(2 * sizeof(tReceivedInvoice), ' '));
    // The series name is cut to four characters: "MZDYX" goes to DFDMZDY.dta, the same file that
    // "MZDY" names further down.
    Result<int> posted = PostLevyInvoices("MZDYX", true);
    ASSERT_TRUE(posted.ok()) << posted.error();
    EXPECT_EQ(posted.value(), 2);
    const std::vector<tReceivedInvoice> r = RecordsOfBytes<tReceivedInvoice>(Read("data/DFDMZDY.dta"));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[2].number.view(), "0003");
    EXPECT_EQ(r[2].due.view(), "150626");
    EXPECT_EQ(r[2].ind.view(), "ZP   ");
    EXPECT_EQ(r[2].account321.view(), "342100");
    // Partner 0 is no partner, and the account "1" differs from a blank one, so the levy code
    // stands as the supplier.
    EXPECT_EQ(r[3].firm.view(), FitText("ZP11", 30));

    // A damaged series is refused by name and left as it was.
    Write("data/DFDMZDY.dta", std::string(100, 'x'));
    // 100 bytes are not a multiple of the 485 of one record, so no place for the next invoice can
    // be told. The file must be untouched afterwards.
    posted = PostLevyInvoices("MZDY", true);
    ASSERT_FALSE(posted.ok());
    EXPECT_EQ(posted.error(), "Soubor DFDMZDY.dta je poškozen (neúplná věta), faktury nejsou zapsány."_cp);
    EXPECT_EQ(Read("data/DFDMZDY.dta"), std::string(100, 'x'));
    // A series that would pass 9999 invoices.
    Write("data/DFDFULL.dta", std::string(9998 * sizeof(tReceivedInvoice), ' '));
    // 9998 invoices and two new ones make 10000. The first of them would still fit as 9999, but
    // the size below shows that neither was written.
    posted = PostLevyInvoices("FULL", false);
    ASSERT_FALSE(posted.ok());
    EXPECT_EQ(Read("data/DFDFULL.dta").size(), 9998 * sizeof(tReceivedInvoice));
}

// Two stations post the levies into one series at once: each appends after
// what the other wrote, so no invoice is lost and no number given twice.
TEST_F(LevyInvoicePosting, TwoStationsPostingIntoOneSeriesShareNoNumber) {
    WriteRecords<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "05", "2026", '0')});
    WriteRecords<tLevyAccount>("mzodv.dta", {InvoiceLevy("DANZ", 100, 0, "1"), InvoiceLevy("ZP11", 200, 0, "1")});
    WriteRecords<tPartner>("org.dta", {});
    // Both stations run the same postings, and the outcome is a return value because
    // WaitForStation hands back the other one's result as a number. Five rounds give the two a
    // chance to meet. Anything but two invoices in a round counts as a failure.
    const auto post = [] {
        ScopedWaitRecorder waits;
        for (int i = 0; i < 5; ++i)
            if (Result<int> r = PostLevyInvoices("0001", false); !r.ok() || r.value() != 2) return 1;
        return 0;
    };
    // Started before this station's own postings, so that both work on the series at the same
    // time.
    const int other = StartAsStation02(post);
    ASSERT_GT(other, 0);
    EXPECT_EQ(post(), 0);
    EXPECT_EQ(WaitForStation(other), 0);
    const std::vector<tReceivedInvoice> r = RecordsOfBytes<tReceivedInvoice>(Read("data/DFD0001.dta"));
    // Two stations, five postings, two levies: 20 invoices in a file that did not exist before.
    ASSERT_EQ(r.size(), 20u);
    // The number must match the place in the file whichever station wrote it. Adding 10001 and
    // cutting the first digit keeps the leading zeros: place 0 gives "0001", place 19 gives
    // "0020".
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].number.str(), FitText(std::to_string(10001 + i).substr(1), 4));
}

}  // namespace
}  // namespace zido::testing

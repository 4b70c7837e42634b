// The employer's insurance booked to the cost centres and job orders of the
// month's entries.
#include "accounting/InsuranceApportioning.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// Runs the apportioning on records held in memory and compares the entries and report lines it
// gives back with expected text. ApportionBase and ApportionJanuary build the month's entries and
// the settings. A table case then changes both, and the parameterised test makes the call and
// shows each entry as one line. Side inputs such as insurers or statutory bases reach that test
// through shared vectors, which have to be cleared before each case and filled before they are
// handed over. Separate tests cover the whole report, the run into a next document, the reading of
// a centre from a name, and the check of accounts and centres.
tAccountingEntry ApportionBase(int key, std::string_view centre, std::string_view order, std::int64_t crowns,
                               char marker = ' ') {
    tAccountingEntry e{};
    e.agenda = "MZ";
    e.prescriptionNo = "MZ0101";
    e.lineNo = "01";
    // The key is carried only inside the posting text; the entry gets no key field here. Whether
    // an entry counts as a base is therefore steered through this text.
    e.text = PostingText(key, marker);
    e.debitAccount = "521000";
    e.debitCentre = centre;
    std::string o(order);
    // The order is padded with blanks to 20 characters, so an empty order becomes 20 blanks rather
    // than an empty string.
    o.resize(20, ' ');
    e.debitOrder = o;
    e.creditAccount = "331000";
    e.creditCentre = centre;
    e.creditOrder = kNoOrder;
    // Amounts are whole ten-thousandths of a crown: 6000 crowns are stored as 60000000.
    e.amount = crowns * Curr::kScale;
    e.date = "010124";
    e.pairingData = kNoPairing;
    return e;
}

// document line | text | debit account centre order | credit account centre | amount | pairing
std::string ApportionShown(const tAccountingEntry& e) {
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole string is erased. That is why an entry without an order shows two blanks before the
    // next bar.
    auto trim = [](std::string s) { return s.erase(s.find_last_not_of(' ') + 1); };
    // The amount is shown to two decimals with a trailing minus, so digits below a hundredth are
    // not compared. The date and the credit order are not shown either, and a change in them would
    // pass the table unnoticed.
    return e.prescriptionNo.str() + " " + e.lineNo.str() + " | " + trim(e.text.str()) + " | " +
           e.debitAccount.str() + " " + e.debitCentre.str() + " " + trim(e.debitOrder.str()) + " | " +
           e.creditAccount.str() + " " + e.creditCentre.str() + " | " + FormatCurrMask("#########.##-", Curr::FromRaw(e.amount)) +
           " | " + e.pairingData.str();
}

// Common starting point of the cases. The amounts due, the statutory figures and the split by
// insurer are not set here, so a case that needs them must set them itself.
tApportionSetup ApportionJanuary() {
    tApportionSetup s;
    s.month = 1;
    s.year = 2024;
    s.date = "310124";
    s.headerDate = "31.01.24";
    s.organisation = "FIRMA";
    s.socialRate = 0.25L;
    // Key 101 counts into both bases and key 102 into the social one only, which lets a case book
    // social insurance without any health insurance. Every other key is left unset.
    s.socialKey[101] = s.healthKey[101] = true;
    s.socialKey[102] = true;
    tApportionAccounts& a = s.accounts;
    a.socialDebit = "524000";
    a.socialCredit = "336000";
    a.healthDebit = "524100";
    a.healthCredit = "336100";
    a.statutoryDebit = "538000";
    a.statutoryCredit = "379000";
    // The two centres differ so that an expected line tells them apart: social corrections, the
    // waived premium and the insurers' credits land on 00900, the statutory insurance credit on
    // 00800.
    a.correctionCentre = "00900";
    a.statutoryCentre = "00800";
    a.key230Debit = "521100";
    a.key240Debit = "521200";
    return s;
}

// The change is a plain function pointer, so the lambdas of the table cannot capture anything.
// Whatever does not fit into the setup or the month's entries has to go through the vectors below.
struct ApportionCase {
    const char* name;
    void (*change)(tApportionSetup&, std::vector<tAccountingEntry>&);
    std::vector<std::string> expected;  // the entries
    std::vector<std::string> notes;     // texts the report must hold
};

// Filled by a case's change and read by the table test right after it. Rows left by one case would
// leak into the next, so the test clears all five vectors first; a new vector needs the same
// clearing.
std::vector<tStatutoryBase> g_statutory;
std::vector<tEmployerShare> g_insurers;
std::vector<tCentreAmount> g_key90, g_key91, g_discounts;

// The amount is in crowns with fractions, unlike the scaled integer of an accounting entry, so
// values such as 50.004 can be given.
tCentreAmount CentreAmount(std::string_view centre, long double amount) {
    tCentreAmount r{};
    r.centre = centre;
    r.amount = amount;
    return r;
}

// Gives two groups by centre and order: 00100 without an order from 6000 + 4000, and 00200 with A1
// from 10000. Each makes 2500 social at 0.25 and 900 health at 9 %. The amounts due, 5000 and
// 1800, equal these sums, so no correction entry arises.
void ApportionTwoGroups(tApportionSetup& s, std::vector<tAccountingEntry>& e) {
    e.push_back(ApportionBase(101, "00100", "", 6000));
    e.push_back(ApportionBase(101, "00200", "A1", 10000));
    e.push_back(ApportionBase(101, "00100", "", 4000));
    // A balancing total and a key counting into no base are left out.
    tAccountingEntry total = ApportionBase(101, "00100", "", 99999);
    // Account, centre and key number are those of the first group; only the text marks it as a
    // total. Were it counted, the base of 00100 would be 109999 instead of 10000.
    total.text = "Zido - klic 101 SOUČET"_cp;
    e.push_back(total);
    e.push_back(ApportionBase(250, "00100", "", 77777));
    s.socialDue = 5000;
    s.healthDue = 1800;
}

const ApportionCase kApportionCases[] = {
    {"two_groups_with_the_employer_rate",
     ApportionTwoGroups,
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2500.00  | 0000000001"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100  | 336100 00100 |       900.00  | 0000000001"_cp,
      "MZ0101 08 | Zido - sociální poj.-firma | 524000 00200 A1 | 336000 00200 |      2500.00  | 0000000001"_cp,
      "MZ0101 09 | Zido - zdravotní poj.-firma | 524100 00200 A1 | 336100 00200 |       900.00  | 0000000001"_cp},
     {}},
    {"social_correction_to_the_amount_due",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         // Key 102 makes a social base only. 9999.84 × 0.25 = 2499.96, and the 100.04 missing to
         // the 2600 due is booked on the correction centre. The raw amount is set directly because
         // ApportionBase takes whole crowns.
         tAccountingEntry b = ApportionBase(102, "00100", "", 0);
         b.amount = 99998400;  // 9999.84
         e.push_back(b);
         s.socialDue = 2600;
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2499.96  | 0000000001"_cp,
      "MZ0101 07 | Zido - sociální poj.-firma | 524000 00900  | 336000 00900 |       100.04  | 0000000001"_cp},
     {"KOREKCE O :"}},
    {"social_accounts_unfilled",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         ApportionTwoGroups(s, e);
         s.accounts.socialDebit = s.accounts.socialCredit = std::string(kUnfilledAccount);
     },
     {"MZ0101 06 | Zido - zdravotní poj.-firma | 524100 00100  | 336100 00100 |       900.00  | 0000000001"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00200 A1 | 336100 00200 |       900.00  | 0000000001"_cp},
     {" SP nezaúčt.! "_cp}},
    {"health_split_by_insurer_adding_up",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         ApportionTwoGroups(s, e);
         s.accounts.splitByInsurer = true;
         // The shares add up to the 1800 due, so no difference entry follows. The centres' health
         // entries then carry only the debit side, and each insurer gets one credit entry in the
         // order given here. Its number stands before the month in the pairing data: insurer 7 in
         // January gives 0000000701.
         g_insurers = {{21, 1000}, {7, 800}};
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2500.00  | 0000000001"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100  | 000000 00000 |       900.00  | 0000000001"_cp,
      "MZ0101 08 | Zido - sociální poj.-firma | 524000 00200 A1 | 336000 00200 |      2500.00  | 0000000001"_cp,
      "MZ0101 09 | Zido - zdravotní poj.-firma | 524100 00200 A1 | 000000 00000 |       900.00  | 0000000001"_cp,
      "MZ0101 10 | Zido-zdravotní poj.21-firma MZ | 000000 00000  | 336100 00900 |      1000.00  | 0000002101"_cp,
      "MZ0101 11 | Zido-zdravotní poj.07-firma MZ | 000000 00000  | 336100 00900 |       800.00  | 0000000701"_cp},
     {"doklady MZ0101"}},
    {"health_split_with_a_difference_and_an_insurer_of_0_009",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         e.push_back(ApportionBase(101, "00100", "", 10000));
         s.socialDue = 2500;
         s.healthDue = 900;
         s.accounts.splitByInsurer = true;
         // The first share is booked as 899.99 and the second, below one hundredth, gets no entry.
         // The remaining 900 − 899.99 = 0.01 goes to a difference entry with XX in place of the
         // insurer's number, which keeps debit and credit equal.
         g_insurers = {{11, 899.991L}, {12, 0.009L}};
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2500.00  | 0000000001"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100  | 000000 00000 |       900.00  | 0000000001"_cp,
      "MZ0101 08 | Zido-zdravotní poj.11-firma MZ | 000000 00000  | 336100 00900 |       899.99  | 0000001101"_cp,
      "MZ0101 09 | Zido-zdravotní poj.-rozdíl | 000000 00000  | 336100 00900 |         0.01  | 000000XX01"_cp},
     {}},
    {"statutory_insurance_in_june",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         e.push_back(ApportionBase(101, "00100", "", 10000));
         s.month = 6;
         s.socialDue = 2500;
         s.healthDue = 900;
         s.statutoryByCentre = true;
         s.statutoryPerMille = 4.2L;
         s.statutoryLevy = 126;
         tStatutoryBase b{};
         b.centre = "00300";
         // Index 0 is January, so 3 to 5 are April to June, the quarter ending in the closing's
         // month. 30000 × 4.2 / 1000 = 126, exactly the levy, so no difference is booked.
         b.monthBase[3] = b.monthBase[4] = b.monthBase[5] = 10000;
         // A January base lies outside the quarter. If it were summed too, the centre's amount
         // would no longer be 126.
         b.monthBase[0] = 99999;
         g_statutory = {b};
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2500.00  | 0000000006"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100  | 336100 00100 |       900.00  | 0000000006"_cp,
      "MZ0101 08 | Zido - čtvrtletní zákonné poj. | 538000 00300  | 379000 00800 |       126.00  | 0000000006"_cp},
     {}},
    {"statutory_levy_beyond_the_booked_insurance",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         e.push_back(ApportionBase(101, "00100", "", 10000));
         s.month = 6;
         s.socialDue = 2500;
         s.healthDue = 900;
         s.statutoryByCentre = true;
         s.statutoryPerMille = 4.2L;
         // The centre's base still gives 126, so the 4 left over from 130 is booked as a separate
         // entry, with the statutory centre on both sides.
         s.statutoryLevy = 130;
         tStatutoryBase b{};
         b.centre = "00300";
         b.monthBase[3] = b.monthBase[4] = b.monthBase[5] = 10000;
         g_statutory = {b};
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2500.00  | 0000000006"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100  | 336100 00100 |       900.00  | 0000000006"_cp,
      "MZ0101 08 | Zido - čtvrtletní zákonné poj. | 538000 00300  | 379000 00800 |       126.00  | 0000000006"_cp,
      "MZ0101 09 | Zido - čtvrtl.zák.poj.,hal.roz | 538000 00800  | 379000 00800 |         4.00  | 0000000006"_cp},
     {}},
    {"no_statutory_insurance_outside_a_quarter_end",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         e.push_back(ApportionBase(101, "00100", "", 10000));
         s.month = 5;
         s.socialDue = 2500;
         s.healthDue = 900;
         // A levy is given, but month 5 does not end a quarter, so only the social and health
         // entries are expected.
         s.statutoryLevy = 126;
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100  | 336000 00100 |      2500.00  | 0000000005"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100  | 336100 00100 |       900.00  | 0000000005"_cp},
     {}},
    {"key_240_rounding_of_an_odd_base",
     [](tApportionSetup& s, std::vector<tAccountingEntry>&) { s.roundingBase = 1001; },
     {"MZ0101 06 | Zido - soc.poj.roz.kl 240 | 521100 00900  | 521200 00900 |         0.50  | 0000000001"},
     {"Nejsou data pro výpočet"_cp}},
    {"no_key_240_rounding_of_an_even_base",
     [](tApportionSetup& s, std::vector<tAccountingEntry>&) { s.roundingBase = 1000; },
     {},
     {"Nejsou data pro výpočet"_cp}},
    {"isolation_allowance_to_the_ten_thousandth",
     [](tApportionSetup& s, std::vector<tAccountingEntry>&) { s.isolationAllowance = 123.4567L; },
     {"MZ0101 06 | Zido - soc.poj.IZOLAČKA | 524000 00900  | 336000 00900 |       123.46- | 0000000001"_cp},
     {}},
    {"social_insurance_waived",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         e.push_back(ApportionBase(101, "00100", "", 10000));
         s.socialWaived = true;
         s.socialDue = 2500;
         // Under the waiver the social amount due of 2500 is not booked and no centre gets a
         // social entry. The employer's premium of 300 goes to the correction centre in one sum,
         // after the health entry.
         s.employerPremium = 300;
         s.healthDue = 900;
     },
     {"MZ0101 06 | Zido - zdravotní poj.-firma | 524100 00100  | 336100 00100 |       900.00  | 0000000001"_cp,
      "MZ0101 07 | Zido - sociální poj.-firma | 524000 00900  | 336000 00900 |       300.00  | 0000000001"_cp},
     {}},
    {"centre_totals_of_keys_90_and_91_taken_off_once",
     [](tApportionSetup& s, std::vector<tAccountingEntry>& e) {
         e.push_back(ApportionBase(101, "00100", "Z1", 6000));
         e.push_back(ApportionBase(101, "00100", "Z2", 4000));
         // Key 90 lowers the social base and key 91 the health base, each shared among the
         // centre's orders by their size. Of 1000, Z1 bears 600 and Z2 400: 5400 × 0.25 = 1350 and
         // 3600 × 0.25 = 900. Of 2000, they bear 1200 and 800: 4800 × 9 % = 432 and 3200 × 9 % =
         // 288. Taking the full totals off each order would lower the bases twice.
         g_key90 = {CentreAmount("00100", 1000)};
         g_key91 = {CentreAmount("00100", 2000)};
         s.socialDue = 2250;
         s.healthDue = 720;
     },
     {"MZ0101 06 | Zido - sociální poj.-firma | 524000 00100 Z1 | 336000 00100 |      1350.00  | 0000000001"_cp,
      "MZ0101 07 | Zido - zdravotní poj.-firma | 524100 00100 Z1 | 336100 00100 |       432.00  | 0000000001"_cp,
      "MZ0101 08 | Zido - sociální poj.-firma | 524000 00100 Z2 | 336000 00100 |       900.00  | 0000000001"_cp,
      "MZ0101 09 | Zido - zdravotní poj.-firma | 524100 00100 Z2 | 336100 00100 |       288.00  | 0000000001"_cp},
     {"odečteny jednou"_cp}},
    {"discounts_of_2009",
     [](tApportionSetup& s, std::vector<tAccountingEntry>&) {
         s.year = 2009;
         s.month = 9;
         // Rows of one centre are added together and the entries come out sorted by centre: 00200
         // gives 100 + 20 = 120, after 00100 with 50.004 booked as 50.00. Both are negative, since
         // a discount lowers the cost.
         g_discounts = {CentreAmount("00200", 100), CentreAmount("00100", 50.004L), CentreAmount("00200", 20)};
     },
     {"MZ0101 06 | Zido - soc.poj.-sleva firma | 524000 00100  | 336000 00100 |        50.00- | 0000000009",
      "MZ0101 07 | Zido - soc.poj.-sleva firma | 524000 00200  | 336000 00200 |       120.00- | 0000000009"},
     {}},
};

class ApportionTable : public ::testing::TestWithParam<ApportionCase> {};

// Compares the complete list of entries in order, while the report only has to contain the case's
// notes somewhere. An empty expected list therefore proves that nothing is booked.
TEST_P(ApportionTable, EntriesAndProtocol) {
    const ApportionCase& c = GetParam();
    g_statutory.clear();
    g_insurers.clear();
    g_key90.clear();
    g_key91.clear();
    g_discounts.clear();
    tApportionSetup setup = ApportionJanuary();
    std::vector<tAccountingEntry> month;
    // Has to run before the file records are put together, because it also fills the shared
    // vectors assigned there.
    c.change(setup, month);
    tApportionFiles files;
    files.monthEntries = month;
    files.lastDocument = 101;
    files.lastLine = 5;
    files.key90 = g_key90;
    files.key91 = g_key91;
    files.statutory = g_statutory;
    files.insurers = g_insurers;
    files.discounts = g_discounts;
    tApportionResult out;
    ASSERT_TRUE(ApportionInsuranceCosts(setup, files, out).ok());
    std::vector<std::string> shown;
    for (const tAccountingEntry& e : out.entries) shown.push_back(ApportionShown(e));
    EXPECT_EQ(shown, c.expected);
    for (const std::string& note : c.notes) {
        bool found = false;
        for (const std::string& line : out.report) found = found || line.find(note) != std::string::npos;
        EXPECT_TRUE(found) << note;
    }
    // Every document balances: the split's entries taken together.
    std::map<std::string, std::int64_t> balance;
    for (const tAccountingEntry& e : out.entries) {
        // An ordinary entry adds and subtracts the same amount and cancels itself. A split entry
        // has one side without an account and counts only once, so the health debits must be met
        // by the insurers' credits and the difference entry. The sums are in raw units, so even a
        // ten-thousandth left over would show.
        if (e.debitAccount.view() != kNoAccount) balance[e.prescriptionNo.str()] += e.amount;
        if (e.creditAccount.view() != kNoAccount) balance[e.prescriptionNo.str()] -= e.amount;
    }
    for (const auto& [document, difference] : balance) EXPECT_EQ(difference, 0) << document;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// a new case's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, ApportionTable, ::testing::ValuesIn(kApportionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApportionInsurance, ProtocolOfTwoGroups) {
    tApportionSetup setup = ApportionJanuary();
    std::vector<tAccountingEntry> month;
    ApportionTwoGroups(setup, month);
    tApportionFiles files;
    files.monthEntries = month;
    files.lastDocument = 101;
    files.lastLine = 5;
    tApportionResult out;
    ASSERT_TRUE(ApportionInsuranceCosts(setup, files, out).ok());
    // The report is compared whole, with column widths and trailing blanks. It opens with a form
    // feed, and the correction line is printed even though nothing is corrected here.
    const std::vector<std::string> expected = {
        "\x0C",
        "FIRMA             L: 1   D:31.01.24",
        "  Protokol o zúčtování soc.a zdrav.poj. z nákladů firmy za měsíc : 1"_cp,
        "Střed. Zakázka                  Základ Soc.poj.-FIRMA      Základ Zdrav.poj.-9% "_cp,
        std::string(80, '-'),
        "00100                            10000     2500.00            10000      900.00  ",
        "00200 A1                         10000     2500.00            10000      900.00  ",
        "CELKEM                                    5 000.00                     1 800.00      ",
        "",
        "KOREKCE O :                                                                          ",
    };
    EXPECT_EQ(out.report, expected);
    // Each of the four entries has an export record. The third one belongs to the second group,
    // and its centre 00200 is widened to six digits there.
    EXPECT_EQ(out.exports.size(), 4u);
    EXPECT_EQ(out.exports[2].centre.str(), "000200");
}

// A document is never given a line above 99: the entries go on in the next.
TEST(ApportionInsurance, LinesGoOnInTheNextDocument) {
    tApportionSetup setup = ApportionJanuary();
    std::vector<tAccountingEntry> month = {ApportionBase(101, "00100", "", 10000)};
    setup.accounts.splitByInsurer = true;
    setup.healthDue = 900;
    setup.socialDue = 2500;
    const std::vector<tEmployerShare> insurers = {{11, 900}};
    tApportionFiles files;
    files.monthEntries = month;
    files.lastDocument = 101;
    files.lastLine = 97;
    files.insurers = insurers;
    tApportionResult out;
    ASSERT_TRUE(ApportionInsuranceCosts(setup, files, out).ok());
    std::vector<std::string> numbers;
    for (const tAccountingEntry& e : out.entries) numbers.push_back(e.prescriptionNo.str() + e.lineNo.str());
    EXPECT_EQ(numbers, (std::vector<std::string>{"MZ010198", "MZ010199", "MZ010201"}));
    bool named = false;
    // Since the split runs over two documents, the report has to name both ends of the range.
    for (const std::string& line : out.report) named = named || line.find("MZ0101 až MZ0102"_cp) != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(ApportionInsurance, CentreOfName) {
    // Five characters are read from offset 13, raised to upper case, and the hyphen is replaced by
    // a zero: "ab-1x" gives AB01X.
    EXPECT_EQ(CentreOfName("Zaklad soc.  ab-1x   ", 13), "AB01X");
    // The name ends before offset 13, so the result is the zero centre rather than a read past its
    // end.
    EXPECT_EQ(CentreOfName("short", 13), "00000");
}

// Every account missing from the chart is reported and left unbooked, not
// only the first; missing centres go to 00000.
TEST(ApportionInsurance, AccountsAndCentresChecked) {
    struct Case {
        const char* missingAccount;
        int month;
        bool correctionKnown, statutoryKnown;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"524000", 1, true, true,
         {"Účet 524000 není v C10"_cp, "Opravte si číselník "_cp, "Soc.poj.z nákladů firmy si zaúčtujte sami."_cp,
          "Účet 336100 není v C10"_cp, "Opravte si číselník "_cp,
          "Zrav.poj.z nákladů firmy si zaúčtujte sami."_cp}},
        {"", 3, false, false,
         {"Pro korekci z nákladů firmy chybí v cis 60 středisko."_cp, "Korekce bude zúčtována na středisko 00000."_cp,
          "Pro zákonné pojištění chybí v cis 60 středisko."_cp, "Bude zúčtováno na středisko 00000."_cp}},
        {"", 2, false, false,
         {"Pro korekci z nákladů firmy chybí v cis 60 středisko."_cp, "Korekce bude zúčtována na středisko 00000."_cp}},
    };
    for (const Case& c : cases) {
        tApportionAccounts a = ApportionJanuary().accounts;
        std::vector<std::string> messages;
        // A named case also lacks 336100, so one missing account falls in the social pair and one
        // in the health pair, and both must be reported. For an empty name the set holds only ""
        // and "-", which match no account of the setup.
        const std::set<std::string> missing = {c.missingAccount, c.missingAccount[0] ? "336100" : "-"};
        CheckApportionAccounts(
            a, c.month, [&](std::string_view account) { return !missing.contains(std::string(account)); },
            [&](std::string_view centre) {
                // Only the two special centres can be unknown. The statutory one is reported in
                // month 3 but not in month 2, where no quarter ends.
                return centre == "00900" ? c.correctionKnown : centre == "00800" ? c.statutoryKnown : true;
            },
            messages);
        EXPECT_EQ(messages, c.messages);
        if (c.missingAccount[0]) {
            EXPECT_EQ(a.socialDebit, kUnfilledAccount);
            EXPECT_EQ(a.healthCredit, kUnfilledAccount);
            // Only the missing account of the health pair is replaced; the debit account found in
            // the chart keeps its number.
            EXPECT_EQ(a.healthDebit, "524100");
        } else {
            EXPECT_EQ(a.correctionCentre, kNoCentre);
        }
    }
    tApportionAccounts a = ApportionJanuary().accounts;
    std::vector<std::string> messages;
    // Without lookups the check gives the single message about the missing chart, with no message
    // for each account or centre.
    CheckApportionAccounts(a, 1, {}, {}, messages);
    EXPECT_EQ(messages, std::vector<std::string>{"Nenašel jsem číselník 10"_cp});
}

}  // namespace
}  // namespace zido::testing

/*
 * Books the employer's social and health insurance of a closed month as accounting entries on cost
 * centres and orders, with a printed protocol. ApportionInsuranceToCentres reads the books, the
 * lists and what the closing's recapitulation left behind, and fills a setup and a set of views
 * for ApportionInsuranceCosts. That function works in memory: it sums the month's bases by centre
 * and order and drives ApportionWriter, which gathers entries, export records and report lines in
 * one result. The writer remembers what it has booked, so groups must come before the correction
 * and the correction before the split by insurer. The caller then replaces the files in one
 * journal action together with a period mark, which keeps a second run from booking the month
 * again.
 */
#include "accounting/InsuranceApportioning.h"

#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <algorithm>
#include <map>

#include "accounting/MonthPostings.h"
#include "closing/ClosingFiles.h"
#include "closing/MonthClosing.h"
#include "payments/LevyAccount.h"
#include "platform/os/files.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr int kApportionLines = 99;

// Gives exactly the asked width, cutting longer text and filling shorter with blanks, as the fixed
// fields and the sort keys built from it need.
std::string ApportionPadded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

// kUnfilledAccount stands for an account that is not set or was rejected by
// CheckApportionAccounts. It differs from kNoAccount, which is written on purpose to the side of
// an entry that stays open.
bool AccountFilled(std::string_view account) { return account != kUnfilledAccount; }

bool AccountEmpty(std::string_view account) {
    return account == kNoAccount || account.find_first_not_of(' ') == std::string_view::npos;
}

// Raw amounts count ten-thousandths but are rounded here to whole hundredths: 12.3456 becomes
// 123500, which is 12.35.
std::int64_t RoundedCents(long double amount) { return RoundCurr2(Curr::From(amount)).raw; }

// Whether an amount is above 0.009 in absolute value, taken to 0.0001 first
// so that a stored 0.009 (a 6-byte real a little off it) is not.
bool AboveApportionLimit(long double amount) { return std::llabs(Curr::From(amount).raw) > 90; }

// The way back from RoundedCents: 123500 gives 12.35.
long double AmountOfRaw(std::int64_t raw) { return static_cast<long double>(raw) / Curr::kScale; }

// A centre's amount in a per-centre file: its first record, else 0.
long double CentreAmountOf(std::span<const tCentreAmount> file, std::string_view centre) {
    for (const tCentreAmount& r : file)
        if (r.centre.view() == centre) return static_cast<long double>(r.amount);
    return 0;
}

// One group of the bases: a centre and an order with their sums, and what
// of the centre's totals of keys 90 and 91 it bears.
struct tBaseGroup {
    std::string centre;
    std::string order;
    long double social = 0;
    long double health = 0;
};

// The centre's total taken off its groups once, spread over them by their
// bases: the last group takes what the others leave, so the parts add up
// to the total exactly.
void SpreadCentreTotal(std::span<tBaseGroup> groups, long double total, long double tBaseGroup::*base) {
    if (total == 0 || groups.empty()) return;
    // Summed before the loop, because the loop changes the same bases.
    long double sum = 0;
    for (const tBaseGroup& g : groups) sum += g.*base;
    long double left = total;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        long double part = left;
        if (i + 1 < groups.size()) {
            // A total of 100 over bases of 200 and 100 takes 66.67 from the first group and the
            // remaining 33.33 from the last, leaving 133.33 and 66.67. When the bases sum to 0
            // there is no ratio to divide by, so the first group is given the whole total.
            part = sum != 0 ? total * (groups[i].*base) / sum : (i == 0 ? total : 0);
            part = AmountOfRaw(RoundedCents(part));
        }
        groups[i].*base -= part;
        left -= part;
    }
}

// Turns groups and corrections into entries, export records and protocol lines in the caller's
// result. The setup, the files and the result are held by reference and must outlive the writer.
// Group feeds the sums that Totals corrects, and both feed the health total that Split divides,
// which fixes the order of the calls.
class ApportionWriter {
public:
    ApportionWriter(const tApportionSetup& s, const tApportionFiles& f, tApportionResult& out)
        : s_(s), a_(s.accounts), f_(f), out_(out), counter_(f.lastDocument, kApportionLines) {
        // Moves the counter past the lines the last document already holds, so that numbering goes
        // on behind the books. With a last line of 03, Take runs three times before the first
        // entry.
        for (int n = 0; n < f.lastLine; ++n) counter_.Take();
        month_ = ZeroPadded(s.month, 2);
    }

    // The protocol line of a group is printed after its entries, which add
    // their notes to it.
    void Group(const tBaseGroup& g) {
        // Under a waiver the base is still printed, but the premium is 0, so no social entry
        // arises for the group.
        const long double social = s_.socialWaived ? 0 : g.social * s_.socialRate;
        const long double health = g.health * s_.healthRate;
        std::string line = ApportionPadded(g.centre, 5) + " " + ApportionPadded(g.order, 20);
        AppendMask(line, "  ##########", g.social);
        AppendMask(line, "#########.##-", social);
        AppendMask(line, "    ############", g.health);
        AppendMask(line, "#########.##- ", health);
        PageBreak();
        grouped_ = true;
        // One of the two amounts is enough to call Entries, which tests each of them again before
        // booking it.
        if (AboveApportionLimit(social) || AboveApportionLimit(health))
            Entries(g.centre, g.order, social, health, line);
        Print(line);
        // These totals add the unrounded premiums for the printed sum line; the correction works
        // from booked_ instead.
        socialTotal_ += social;
        healthTotal_ += health;
    }

    void Totals() {
        PageBreak();
        if (!grouped_) Print("Nejsou data pro výpočet"_cp);
        std::string line = "CELKEM" + std::string(21, ' ');
        AppendMask(line, "         ### ### ###.##-", socialTotal_);
        AppendMask(line, "              ### ### ###.##-     ", healthTotal_);
        Print(line);
        Print("");
        // The correction is what is due less what was really booked, so it takes up the rounding
        // of the groups. With 1000.00 due and three groups booked at 333.33, it is 0.01 on the
        // correction centre. Under a waiver the groups booked no social premium, so the whole
        // employerPremium lands here.
        const long double social = (s_.socialWaived ? s_.employerPremium : s_.socialDue) - booked_[0];
        const long double health = s_.healthDue - booked_[1];
        line = "KOREKCE O :" + std::string(21, ' ');
        AppendMask(line, "        ### ###.##-", social);
        AppendMask(line, "              ### ### ###.##-     ", health);
        if (AboveApportionLimit(social) || AboveApportionLimit(health))
            Entries(a_.correctionCentre, "", social, health, line);
        Print(line);
    }

    void Split() {
        // With the split, Entries books health insurance with a debit account and no credit
        // account. The matching credits are written here, one for each insurer with a bookable
        // share, with no debit account.
        if (!a_.splitByInsurer) return;
        for (const tEmployerShare& share : f_.insurers) {
            const long double amount = share.employerShare;
            // Only what is booked is taken off: an insurer's amount too small
            // for an entry stays in the difference, so the credits of the
            // split add up to its debits.
            if (!AboveApportionLimit(amount)) continue;
            // splitTotal_ starts as the sum of the health debits and shrinks by each credit.
            // Debits of 1000.00 against shares of 600.00 and 399.99 leave 0.01 for the difference
            // entry below.
            splitTotal_ -= RoundedCents(amount);
            const std::string code = ZeroPadded(share.insurer, 2);
            // The pairing data carries the insurer and the month: insurer 5 in March gives
            // "0000000503". The text is filled to 28 characters so that "MZ" ends it at 30.
            Write(ApportionPadded(s_.splitPrefix + "zdravotní poj."_cp + code + "-firma", 28) + "MZ", std::string(kNoAccount),
                  std::string(kNoCentre), "", a_.healthCredit, a_.correctionCentre, RoundedCents(amount),
                  "000000" + code + month_, true);
            NoteSplitDocument();
        }
        // The difference may have either sign and is booked without the 0.009 limit, as the
        // credits would otherwise not meet the debits.
        if (splitTotal_ != 0) {
            Write(s_.splitPrefix + "zdravotní poj.-rozdíl"_cp, std::string(kNoAccount), std::string(kNoCentre), "", a_.healthCredit,
                  a_.correctionCentre, splitTotal_, "000000XX" + month_, true);
            NoteSplitDocument();
        }
        // Zero means that no entry of the split was written, and the line naming its documents is
        // then left out.
        if (splitFirst_ != 0) {
            std::string line = "Rozúčtování zdrav.poj. dle pojišťoven: doklady MZ"_cp + ZeroPadded(splitFirst_, 4);
            if (splitLast_ != splitFirst_) line += " až MZ"_cp + ZeroPadded(splitLast_, 4);
            Print(line);
        }
    }

    // The discounts of a file, summed by centre through the sort.
    Status Discounts(std::span<const tCentreAmount> file, std::string_view text) {
        if (file.empty()) return Status{};
        SortParams params;
        params.recordSize = sizeof(tCentreAmount);
        params.equalKeys = EqualKeys::FirstAddedFirst;
        std::vector<std::pair<std::string, long double>> sums;
        const SortResult sorted = SortRecords(
            params, [&](tSrtRecord& sort) { for (const tCentreAmount& r : file) sort.Add(&r); },
            LessByText(offsetof(tCentreAmount, centre), 5),
            [&](tSrtRecord& sort) {
                tCentreAmount r;
                while (sort.Next(&r)) {
                    // The records arrive sorted by centre, so a centre differing from the last
                    // sum's opens a new one.
                    if (sums.empty() || sums.back().first != r.centre.view())
                        sums.emplace_back(r.centre.str(), 0);
                    sums.back().second += static_cast<long double>(r.amount);
                }
            });
        if (!sorted.ok()) return Status::Failed(sorted.message);
        // Without both social accounts nothing can be booked, and this counts as success; the
        // missing accounts are noted on the protocol by Entries.
        if (!AccountFilled(a_.socialDebit) || !AccountFilled(a_.socialCredit)) return Status{};
        for (const auto& [centre, sum] : sums) {
            // A discount lowers the cost, so it is booked on the usual accounts with a minus: a
            // sum of 500 gives -500.00. A waiver makes it 0, and zero amounts are skipped. booked_
            // is left alone, so discounts do not enter the correction.
            const std::int64_t amount = s_.socialWaived ? 0 : -RoundedCents(sum);
            if (amount == 0) continue;
            Write(text, a_.socialDebit, centre, "", a_.socialCredit, centre, amount, Pairing(), false);
        }
        return Status{};
    }

    void RoundingAndIsolation() {
        // An odd base does not halve to a whole number: 1001 gives 500.5, and then 0.50, raw 5000,
        // is moved between the accounts of keys 230 and 240. An even base books nothing.
        const long double half = s_.roundingBase / 2;
        if (half != std::floor(half))
            Write("Zido - soc.poj.roz.kl 240", a_.key230Debit, a_.correctionCentre, "", a_.key240Debit,
                  a_.correctionCentre, 5000, Pairing(), false);
        // The allowance reduces the social premium, hence the minus on the same pair of accounts.
        if (IsNonZero(s_.isolationAllowance))
            Write("Zido - soc.poj.IZOLAČKA"_cp, a_.socialDebit, a_.correctionCentre, "", a_.socialCredit,
                  a_.correctionCentre, -Curr::From(s_.isolationAllowance).raw, Pairing(), true);
    }

    void NoteCentreSpread(const std::string& centre, long double key90, long double key91, std::size_t groups) {
        std::string line = "  Středisko "_cp + centre + ": klíč 90"_cp;
        AppendMask(line, " ### ### ###.##-", key90);
        line += " a klíč 91"_cp;
        AppendMask(line, " ### ### ###.##-", key91);
        line += " odečteny jednou, rozděleny na "_cp + std::to_string(groups) + " zakázky dle základů"_cp;
        PageBreak();
        Print(line);
    }

private:
    // Eight zeros and the month make up the ten characters; the insurer entries of Split put their
    // code in place of the last two zeros.
    std::string Pairing() const { return "00000000" + month_; }

    void PageBreak() {
        // Checked before a block of lines and not at each line, so that a group's line stays with
        // what follows from it. lines_ starts at 90, beyond a page length of 64, and the first
        // call therefore opens page 1.
        if (lines_ <= s_.pageLength) return;
        ++page_;
        out_.report.emplace_back(1, kReportFormFeed);
        out_.report.push_back(s_.organisation + std::string(13, ' ') + "L:" + IntToStrWidth(page_, 2) + "   D:" +
                              s_.headerDate);
        out_.report.push_back("  Protokol o zúčtování soc.a zdrav.poj. z nákladů firmy za měsíc : "_cp +
                              std::to_string(s_.month));
        out_.report.push_back("Střed. Zakázka                  Základ Soc.poj.-FIRMA      Základ Zdrav.poj.-9% "_cp);
        out_.report.push_back(std::string(80, '-'));
        // The four head lines just added count towards the new page; the form feed does not.
        lines_ = 4;
    }

    void Print(std::string line) {
        out_.report.push_back(std::move(line));
        ++lines_;
    }

    // Reads the number Write left in lastDocument_, so it has to follow the Write it belongs to.
    void NoteSplitDocument() {
        if (splitFirst_ == 0) splitFirst_ = lastDocument_;
        splitLast_ = lastDocument_;
    }

    // The one place where entries are made, so numbering, padding and export stay the same for
    // them all. The amount is raw, in ten-thousandths, and may be negative. An exported entry goes
    // to the result twice, as an export record and as a book entry.
    void Write(std::string_view text, const std::string& debitAccount, const std::string& debitCentre,
               std::string_view debitOrder, const std::string& creditAccount, const std::string& creditCentre,
               std::int64_t amount, const std::string& pairing, bool exported) {
        tAccountingEntry e{};
        e.agenda = "MZ";
        e.prescriptionNo = "MZ" + ZeroPadded(counter_.Document(), 4);
        e.lineNo = counter_.LineText();
        e.text = ApportionPadded(text, 30);
        e.debitAccount = debitAccount;
        e.debitCentre = ApportionPadded(debitCentre, 5);
        e.debitOrder = ApportionPadded(debitOrder, 20);
        e.creditAccount = creditAccount;
        e.creditCentre = ApportionPadded(creditCentre, 5);
        e.creditOrder = std::string(kNoOrder);
        e.amount = amount;
        e.date = s_.date;
        e.pairingData = pairing;
        // Kept before Take moves the counter on, since the next line may belong to another
        // document.
        lastDocument_ = counter_.Document();
        counter_.Take();
        // The export names a single centre, that of the side with an account: an insurer credit
        // has no debit account, so its credit centre is used.
        if (exported)
            out_.exports.push_back(MrpEntryOf(e, s_.year, s_.month,
                                              AccountEmpty(e.debitAccount.view()) ? e.creditCentre.view()
                                                                                   : e.debitCentre.view()));
        out_.entries.push_back(e);
    }

    // The entry writer of a group (or of the corrections).
    void Entries(const std::string& centre, const std::string& order, long double social, long double health,
                 std::string& line) {
        // Both accounts are needed. If one is missing, nothing is booked and the protocol line
        // gets a note; booked_ does not grow, and the amount stays open in the correction as well.
        const bool socialFilled = AccountFilled(a_.socialDebit) && AccountFilled(a_.socialCredit);
        if (socialFilled && AboveApportionLimit(social)) {
            const std::int64_t amount = RoundedCents(social);
            Write(s_.groupPrefix + "sociální poj.-firma"_cp, a_.socialDebit, centre, order, a_.socialCredit, centre, amount,
                  Pairing(), true);
            // The rounded amount is added and not the computed one, so that Totals can correct the
            // rounding.
            booked_[0] += AmountOfRaw(amount);
        } else if (!socialFilled) {
            line += " SP nezaúčt.! "_cp;
        }
        const bool healthFilled = AccountFilled(a_.healthDebit) && AccountFilled(a_.healthCredit);
        if (healthFilled && AboveApportionLimit(health)) {
            const std::int64_t amount = RoundedCents(health);
            // With the split by insurer the credit side stays open here and the amount is
            // remembered for Split, which closes it.
            if (a_.splitByInsurer) {
                Write(s_.groupPrefix + "zdravotní poj.-firma"_cp, a_.healthDebit, centre, order, std::string(kNoAccount),
                      std::string(kNoCentre), amount, Pairing(), true);
                splitTotal_ += amount;
                NoteSplitDocument();
            } else {
                Write(s_.groupPrefix + "zdravotní poj.-firma"_cp, a_.healthDebit, centre, order, a_.healthCredit, centre, amount,
                      Pairing(), true);
            }
            booked_[1] += AmountOfRaw(amount);
        } else if (!healthFilled) {
            line += " ZP nezaúčt.! "_cp;
        }
        if (s_.companyTotals) Statutory(line);
    }

    // The quarter's statutory insurance, at the first call of a quarter's
    // last month.
    void Statutory(std::string& line) {
        // Entries calls this for groups and for the correction alike; the flag lets the quarter's
        // insurance through once.
        if (statutoryDone_ || s_.month % 3 != 0) return;
        statutoryDone_ = true;
        const bool filled = AccountFilled(a_.statutoryDebit) && AccountFilled(a_.statutoryCredit);
        std::int64_t booked = 0;
        if (s_.statutoryByCentre) {
            for (const tStatutoryBase& r : f_.statutory) {
                long double base = 0;
                // The month index counts from 0: for June m runs from 3 to 5, which is April to
                // June.
                for (int m = s_.month - 3; m < s_.month; ++m) base += static_cast<long double>(r.monthBase[m]);
                // The rate is in thousandths: a base of 100000 at 4.2 gives 420.
                const long double insurance = base * s_.statutoryPerMille / 1000;
                if (!filled || !AboveApportionLimit(insurance)) continue;
                const std::int64_t amount = RoundedCents(insurance);
                Write("Zido - čtvrtletní zákonné poj."_cp, a_.statutoryDebit, r.centre.str(), "", a_.statutoryCredit,
                      a_.statutoryCentre, amount, Pairing(), true);
                booked += amount;
            }
        }
        // With entries by centre this is the rounding left against the levy. Without them booked
        // is 0, and the whole levy goes to the statutory centre in one entry.
        const std::int64_t difference = RoundedCents(s_.statutoryLevy) - booked;
        if (filled && AboveApportionLimit(AmountOfRaw(difference)))
            Write(s_.statutoryByCentre ? "Zido - čtvrtl.zák.poj.,hal.rozdíl"_cp : "Zido - čtvrtl.zák.poj."_cp,
                  a_.statutoryDebit, a_.statutoryCentre, "", a_.statutoryCredit, a_.statutoryCentre, difference,
                  Pairing(), true);
        if (!filled && std::fabs(s_.statutoryLevy) > 0.09L) line += " ZAPO nezaúčt.! "_cp;
    }

    const tApportionSetup& s_;
    const tApportionAccounts& a_;
    const tApportionFiles& f_;
    tApportionResult& out_;
    EntryCounter counter_;
    std::string month_;
    int page_ = 0;
    // Starts above the usual page length to force the first page head.
    int lines_ = 90;
    long double socialTotal_ = 0, healthTotal_ = 0;
    // Amounts really booked, rounded: social at 0, health at 1.
    long double booked_[2] = {0, 0};
    // Raw health debits that have no credit yet; Split brings it to zero with its difference
    // entry.
    std::int64_t splitTotal_ = 0;
    bool statutoryDone_ = false;
    bool grouped_ = false;
    int lastDocument_ = 0, splitFirst_ = 0, splitLast_ = 0;
};

}  // namespace

// Reads a centre code out of a list name from the given place. Small letters become capitals, and
// other characters as well as places past the end become "0": "a1 2" with width 5 gives "A1020".
std::string CentreOfName(std::string_view name, std::size_t from, std::size_t width) {
    std::string centre(width, '0');
    for (std::size_t i = 0; i < width && from + i < name.size(); ++i) {
        char ch = name[from + i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        centre[i] = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') ? ch : '0';
    }
    return centre;
}

void CheckApportionAccounts(tApportionAccounts& a, int month, const std::function<bool(std::string_view)>& chartHas,
                            const std::function<bool(std::string_view)>& centreHas,
                            std::vector<std::string>& messages) {
    // An empty function means that the list is not there. The accounts then stay unchecked and
    // usable, and a message is the only effect.
    if (!chartHas) {
        messages.push_back("Nenašel jsem číselník 10"_cp);
    } else {
        struct {
            std::string* account;
            bool social;
            bool statutory;
        } const checked[] = {{&a.socialDebit, true, false},  {&a.socialCredit, true, false},
                             {&a.healthDebit, false, false}, {&a.healthCredit, false, false},
                             {&a.statutoryDebit, false, true}, {&a.statutoryCredit, false, true}};
        // Every account is checked: one missing account does not let a later
        // one be booked unchecked.
        for (const auto& c : checked) {
            // An account missing from the chart is reported and set to kUnfilledAccount further
            // down, which is what makes the writer skip the entries that need it.
            if (!AccountFilled(*c.account) || chartHas(*c.account)) continue;
            messages.push_back("Účet "_cp + *c.account + " není v C10"_cp);
            messages.push_back("Opravte si číselník "_cp);
            if (c.social) messages.push_back("Soc.poj.z nákladů firmy si zaúčtujte sami."_cp);
            else if (!c.statutory) messages.push_back("Zrav.poj.z nákladů firmy si zaúčtujte sami."_cp);
            *c.account = kUnfilledAccount;
        }
    }
    // The centres are looked up only while the social debit account still stands and a centre list
    // exists.
    if (!AccountFilled(a.socialDebit) || !centreHas) return;
    if (!centreHas(a.correctionCentre)) {
        messages.push_back("Pro korekci z nákladů firmy chybí v cis 60 středisko."_cp);
        messages.push_back("Korekce bude zúčtována na středisko 00000."_cp);
        a.correctionCentre = kNoCentre;
    }
    // Matters only in a quarter's last month, when the statutory insurance is booked. If the
    // correction centre was just replaced, a statutory centre that used to equal it now differs,
    // is looked up itself and falls back too.
    if (month % 3 == 0 && a.statutoryCentre != a.correctionCentre && !centreHas(a.statutoryCentre)) {
        messages.push_back("Pro zákonné pojištění chybí v cis 60 středisko."_cp);
        messages.push_back("Bude zúčtováno na středisko 00000."_cp);
        a.statutoryCentre = kNoCentre;
    }
}

Status ApportionInsuranceCosts(const tApportionSetup& setup, const tApportionFiles& files, tApportionResult& out) {
    // Starts from an empty result, so a failed sort leaves no entries of an earlier call behind.
    out = tApportionResult{};
    // The bases of the counted entries, grouped by centre and order through
    // the sort.
    SortParams params;
    params.recordSize = sizeof(tInsuranceBaseRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    std::vector<tBaseGroup> groups;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (const tAccountingEntry& e : files.monthEntries) {
                const std::string_view text = e.text.view();
                // Behind the prefix come four characters, and an entry with "SOU" right after them
                // is not counted. With a prefix of 12 characters the word is looked for at offset
                // 16.
                const std::size_t after = setup.entryPrefix.size() + 4;
                if (text.size() >= after + 3 && text.substr(after, 3) == "SOU") continue;
                const int key = StrToIntLoose(PostingKeyDigits(e, setup.entryPrefix));
                // The key indexes the flag arrays next, so numbers outside 1 to kApportioningKeys
                // - 1 must be dropped first.
                if (key <= 0 || key >= kApportioningKeys) continue;
                if (!setup.socialKey[key] && !setup.healthKey[key]) continue;
                const long double amount = AmountOfRaw(e.amount);
                tInsuranceBaseRecord r{};
                // Five characters of centre and twenty of order form the 25 the sort compares; the
                // padding keeps the order in its columns when the centre is short.
                r.centreOrder = ApportionPadded(e.debitCentre.view(), 5) + ApportionPadded(e.debitOrder.view(), 20);
                r.socialBase = setup.socialKey[key] ? amount : 0;
                r.healthBase = setup.healthKey[key] ? amount : 0;
                sort.Add(&r);
            }
        },
        LessByText(offsetof(tInsuranceBaseRecord, centreOrder), 25),
        [&](tSrtRecord& sort) {
            tInsuranceBaseRecord r;
            while (sort.Next(&r)) {
                const std::string key = r.centreOrder.str();
                // Sorted records bring equal keys together, so comparing with the last group is
                // enough to find a new one.
                if (groups.empty() || groups.back().centre + groups.back().order != key)
                    groups.push_back({key.substr(0, 5), key.substr(5), 0, 0});
                groups.back().social += static_cast<long double>(r.socialBase);
                groups.back().health += static_cast<long double>(r.healthBase);
            }
        });
    if (!sorted.ok())
        return Status::Failed(sorted.message.empty() ? "Základy pojištění dle středisek nelze setřídit."_cp
                                                     : sorted.message);

    ApportionWriter writer(setup, files, out);
    // Takes the groups centre by centre, because the amounts of keys 90 and 91 are known for a
    // centre and not for its orders. They are taken off the bases in place before Group computes
    // the premiums from them.
    for (std::size_t first = 0; first < groups.size();) {
        std::size_t end = first + 1;
        while (end < groups.size() && groups[end].centre == groups[first].centre) ++end;
        const std::span<tBaseGroup> centre(groups.data() + first, end - first);
        const long double key90 = CentreAmountOf(files.key90, groups[first].centre);
        const long double key91 = CentreAmountOf(files.key91, groups[first].centre);
        SpreadCentreTotal(centre, key90, &tBaseGroup::social);
        SpreadCentreTotal(centre, key91, &tBaseGroup::health);
        for (const tBaseGroup& g : centre) writer.Group(g);
        if (centre.size() > 1 && (key90 != 0 || key91 != 0))
            writer.NoteCentreSpread(groups[first].centre, key90, key91, centre.size());
        first = end;
    }
    // Without company totals there is nothing to correct against, so the groups and the split by
    // insurer are the whole job.
    if (!setup.companyTotals) {
        writer.Split();
        return Status{};
    }
    // Has to precede Split: the health correction is one more debit that the insurers' credits
    // must cover.
    writer.Totals();
    writer.Split();
    // August 2009 books both the extra and the regular discounts; later months of that year book
    // the regular ones alone.
    if (setup.year == 2009 && setup.month == 8)
        if (Status s = writer.Discounts(files.extraDiscounts, "Zido - soc.poj.-mim.sleva f."); !s) return s;
    if (setup.year == 2009 && setup.month >= 8)
        if (Status s = writer.Discounts(files.discounts, "Zido - soc.poj.-sleva firma"); !s) return s;
    writer.RoundingAndIsolation();
    return Status{};
}

namespace {

bool ApportionListEmpty(std::string_view file) {
    std::int64_t size = 0;
    // A file whose size cannot be found out counts as empty, just as one of zero length does.
    return os::FileSize(HostPath(DataPath(file)), size) != 0 || size == 0;
}

long double ApportionValue(std::string_view file, std::string_view key) {
    return StrToCurrLoose(ParGet(file, key)).ToLongDouble();
}

// A value the recapitulation of the closing left in "master.job"; missing,
// the step cannot know what is due and stops.
Status ApportionDue(std::string_view key, long double& value) {
    // Blank text means that the value is missing and stops the step, while a written zero is a
    // valid amount.
    const std::string text = JobGet(key);
    if (text.find_first_not_of(' ') == std::string::npos)
        return Status::Failed("V master.job chybí hodnota "_cp + std::string(key) +
                              " z rekapitulace dle středisek; pojištění z nákladů firmy nelze zaúčtovat. Spusťte rekapitulaci dle středisek znovu."_cp);
    value = StrToCurrLoose(text).ToLongDouble();
    return Status{};
}

}  // namespace

// Picks the accounts and centres out of the key list by key number. Blank account fields are
// passed over, so the value set before stays, and of several rows with the same key the last
// filled one wins.
tApportionAccounts ApportionAccountsOf(const std::vector<tSheetKey>& list) {
    tApportionAccounts a;
    bool statutoryNamed = false;
    auto take = [](std::string& account, const PStr<6>& field) {
        const std::string text = field.str();
        if (text.find_first_not_of(' ') != std::string::npos) account = text;
    };
    for (const tSheetKey& r : list) {
        const int key = StrToIntLoose(r.key.view());
        if (r.key.view().find_first_not_of(' ') == std::string_view::npos) continue;
        const std::string name = r.name.str();
        switch (key) {
            case 230: take(a.key230Debit, r.debitAccount); break;
            case 240: take(a.key240Debit, r.debitAccount); break;
            case 312:
            case 313:
            case 314:
                // One such row among the three keys is enough to turn on the split by insurer.
                if (r.splitCreditByPerson.view() == "2") a.splitByInsurer = true;
                break;
            case 401:
                take(a.socialDebit, r.debitAccount);
                take(a.socialCredit, r.creditAccount);
                a.correctionCentre = CentreOfName(name, 13);
                break;
            case 402:
                take(a.healthDebit, r.debitAccount);
                take(a.healthCredit, r.creditAccount);
                break;
            case 403: {
                take(a.statutoryDebit, r.debitAccount);
                take(a.statutoryCredit, r.creditAccount);
                const std::string part = name.size() > 16 ? name.substr(16, 5) : std::string();
                // The name counts as holding a centre only if all five places from 16 on are
                // filled; a partly blank stretch is taken for ordinary text. The fallback waits
                // until after the loop, since key 401 may come later in the list.
                statutoryNamed = std::count_if(part.begin(), part.end(), [](char ch) { return ch != ' '; }) >= 5;
                if (statutoryNamed) a.statutoryCentre = CentreOfName(name, 16);
                break;
            }
            default: break;
        }
    }
    // The statutory centre of a name that holds none is the correction centre.
    if (!statutoryNamed) a.statutoryCentre = a.correctionCentre;
    return a;
}

// Joins CheckApportionAccounts to the real lists. A missing or empty list is not opened and is
// passed as an empty function, and the lists opened here are finished here. The lambdas refer to
// the local lists and are used during the call alone.
void CheckApportionAccountsInLists(tApportionAccounts& a, int month, std::vector<std::string>& messages) {
    const bool chartThere = !ApportionListEmpty(kAccountList.file);
    const bool centresThere = !ApportionListEmpty(kCostCentreList.file);
    TfCis10& chart = fCis10();
    TfCis30& centres = fCis30();
    if (chartThere) chart.OpenList();
    if (centresThere) centres.OpenList();
    CheckApportionAccounts(
        a, month,
        chartThere ? std::function<bool(std::string_view)>([&](std::string_view n) { return chart.FindAccount(n) > 0; })
                   : std::function<bool(std::string_view)>(),
        centresThere
            ? std::function<bool(std::string_view)>([&](std::string_view ce) { return centres.FindCentre(ce) > 0; })
            : std::function<bool(std::string_view)>(),
        messages);
    if (chartThere) chart.Finish();
    if (centresThere) centres.Finish();
}

void SetApportionRates(tApportionSetup& setup, const tClosingContext& c) {
    const int month = c.Month(), year = c.Year();
    setup.month = month;
    setup.year = year;
    setup.socialRate = c.employerSocialRate;
    // Two thirds of the health rate is the employer's part: 0.135 gives 0.09. The same 0.09 stands
    // in when there is no law table or it yields nothing positive.
    setup.healthRate = c.law ? c.law->Value("healthRate", year, month) * 2 / 3 : 0.09L;
    if (setup.healthRate <= 0) setup.healthRate = 0.09L;
    for (int key = 1; key < kApportioningKeys; ++key) {
        setup.socialKey[key] = c.socialBaseKey[key] != 0;
        setup.healthKey[key] = c.healthBaseKey[key] != 0;
    }
}

// A month owns the documents from month * 100 + 1 on: for March they start at MZ0301. A document
// of another shape gets number 0, which lies below the range of months from 1.
bool TransferEntryOfMonth(const tAccountingEntry& e, int month) {
    const std::string_view document = e.prescriptionNo.view();
    const int number = document.size() == 6 && document.substr(0, 2) == "MZ" ? StrToIntLoose(document.substr(2)) : 0;
    return e.agenda.view() == "MZ" && e.text.view().starts_with("Zido - klic ") && number >= month * 100 + 1 &&
           number <= month * 100 + kDocumentsPerMonth;
}

MonthBlock MonthBlockOf(std::span<const tAccountingEntry> books, int month) {
    // The transfer numbers its entries from the month's first document,
    // line 01: its block begins at the last such entry (an earlier year's
    // entries of the same month lie before it).
    const std::string first = "MZ" + ZeroPadded(month * 100 + 1, 4);
    // If no first entry is found, start and end both stay at the size, which is an empty block.
    // The end returned is one past the last entry.
    std::size_t start = books.size();
    for (std::size_t i = books.size(); i-- > 0;)
        if (books[i].prescriptionNo.view() == first && books[i].lineNo.view() == "01" &&
            TransferEntryOfMonth(books[i], month)) {
            start = i;
            break;
        }
    std::size_t end = start;
    while (end < books.size() && TransferEntryOfMonth(books[end], month)) ++end;
    return {start, end};
}

Status ApportionInsuranceToCentres(const tClosingContext& c) {
    const int month = c.Month(), year = c.Year();
    if (month <= 0) return Status{};
    const std::string books = DataPath(kBookPostingsFile);
    std::vector<tAccountingEntry> entries;
    if (Status s = ReadRecords(books, entries); !s) return s;
    if (entries.empty()) return Status{};

    // Held from the reading of the entries to the new file in their place,
    // the entries 13 to 15 included: what another station changes waits.
    ScopedDataLock lock(books, "W");
    // The first reading was made without the lock, so the entries are read again now that other
    // stations have to wait.
    if (Status s = ReadRecords(books, entries); !s) return s;
    const std::string period = ZeroPadded(year, 4) + ZeroPadded(month, 2);
    std::string done;
    if (Status s = ReadBytes(DataPath(kApportionedPeriodFile), done); !s) return s;
    // The month is already booked. This must be tested before ApportionDue, which would stop on
    // the two values a finished run has cleared. Clearing them here completes a run broken off
    // between its commit and its own clearing.
    if (done == period) {
        JobSet("MZZP", "");
        JobSet("MZSP", "");
        return Status{};
    }

    tApportionSetup setup;
    SetApportionRates(setup, c);
    setup.headerDate = TodayText();
    // The entries carry the day of the run, the same that the page heads show.
    setup.date = DateWithoutDots(setup.headerDate);
    setup.organisation = CustomerName();
    setup.pageLength = Settings().PageLines > 0 ? Settings().PageLines : 64;
    if (Status s = ApportionDue("MZSP", setup.socialDue); !s) return s;
    if (Status s = ApportionDue("MZZP", setup.healthDue); !s) return s;
    // Named by month and two-digit year: March 2024 reads mzsp0324.dta.
    const std::string values = DataPath("mzsp" + ZeroPadded(month, 2) + ZeroPadded(year % 100, 2) + ".dta");
    // The waiver is what the premium overview of the month recorded, so a
    // closing resumed after its transfer still knows it.
    setup.socialWaived = c.antivirusClaimed || ParGet(values, "eano") == "X";
    setup.employerPremium = ApportionValue(values, "eodvfirma");
    setup.roundingBase = ApportionValue(values, "enahr");
    setup.isolationAllowance = ApportionValue(values, "eizolacka");
    setup.statutoryByCentre = ParGet(DataPath("MZ.PAR"), "ZAPOS") == "A";
    setup.statutoryPerMille = StrToCurrLoose(JobGet("MZPROMIL")).ToLongDouble();

    std::vector<std::string> messages;
    std::vector<tSheetKey> keyList;
    if (Status s = ReadRecords(DataPath(std::string(kSheetKeyList.file)), keyList); !s) return s;
    // A missing key list is reported but does not stop the step; the default accounts are then
    // used.
    if (keyList.empty()) messages.push_back("Nenašel jsem číselník 60"_cp);
    setup.accounts = ApportionAccountsOf(keyList);
    CheckApportionAccountsInLists(setup.accounts, month, messages);
    for (const std::string& m : messages) ShowMessage(m);

    std::vector<tLevyAccount> levies;
    if (Status s = ReadRecords(DataPath(std::string(kLevyFile)), levies); !s) return s;
    for (const tLevyAccount& l : levies)
        if (l.code.view() == "ZAPO") {
            setup.statutoryLevy = static_cast<long double>(l.amount);
            break;
        }

    std::vector<tCentreAmount> key90, key91, extra, discounts;
    std::vector<tStatutoryBase> statutory;
    std::vector<tEmployerShare> insurers;
    std::vector<tMrpEntry> exports;
    const std::string exportFile = DataPath(kPostingsExportFile);
    // Absence has to be told apart from a file without records: CentreAmountOf would return 0 for
    // the centres and nothing would be taken off their bases, with no sign of it.
    for (const std::string_view required : {std::string_view("ml90.wrk"), std::string_view("ml91.wrk")})
        if (!FileIsThere(DataPath(required)))
            return Status::Failed("Soubor "_cp + std::string(required) +
                                  " chybí: rekapitulace dle středisek neproběhla."_cp);
    if (Status s = ReadRecords(DataPath("ml90.wrk"), key90); !s) return s;
    if (Status s = ReadRecords(DataPath("ml91.wrk"), key91); !s) return s;
    if (Status s = ReadRecords(DataPath(kStatutoryBaseFile), statutory); !s) return s;
    if (Status s = ReadRecords(DataPath(kEmployerShareFile), insurers); !s) return s;
    if (Status s = ReadRecords(DataPath(kExtraDiscountFile), extra); !s) return s;
    if (Status s = ReadRecords(DataPath("mzsl" + ZeroPadded(month, 2) + ZeroPadded(year % 100, 2) + ".dta"), discounts);
        !s)
        return s;
    if (Status s = ReadRecords(exportFile, exports); !s) return s;

    // The bases are the entries this closing's transfer booked, and only
    // when it booked this month.
    std::string posted;
    if (Status s = ReadBytes(DataPath(kPostedPeriodFile), posted); !s) return s;
    // If the transfer did not post this period, the block is empty and sits at the end. With
    // company totals the whole amount due then goes to the correction centre.
    const MonthBlock block = posted == period ? MonthBlockOf(entries, month) : MonthBlock{entries.size(), entries.size()};
    tApportionFiles files;
    // The views point into the vectors read above, so none of these may grow or change until
    // ApportionInsuranceCosts has returned; the new entries are appended after it.
    files.monthEntries = std::span<const tAccountingEntry>(entries).subspan(block.first, block.end - block.first);
    const tAccountingEntry& last = entries.back();
    files.lastDocument = StrToIntLoose(last.prescriptionNo.view().substr(std::min<std::size_t>(2, last.prescriptionNo.view().size())));
    files.lastLine = StrToIntLoose(last.lineNo.view());
    files.key90 = key90;
    files.key91 = key91;
    files.statutory = statutory;
    files.insurers = insurers;
    files.extraDiscounts = extra;
    files.discounts = discounts;
    tApportionResult result;
    if (Status s = ApportionInsuranceCosts(setup, files, result); !s) return s;

    // The report first: a step killed after it makes it again the same.
    OpenReport(kApportioningReport, kApportioningWidth);
    for (const std::string& line : result.report) ReportLine(line);
    CloseReport();

    entries.insert(entries.end(), result.entries.begin(), result.entries.end());
    exports.insert(exports.end(), result.exports.begin(), result.exports.end());
    const std::string work = DataPath(kBookPostingsWork);
    const std::string exportWork = DataPath("mzuc_mrp.wrk");
    // The complete new contents go to work files first, so an error here leaves the books and the
    // export untouched.
    if (Status s = ReplaceWhole(work, BytesOf(entries)); !s) return s;
    if (Status s = ReplaceWhole(exportWork, BytesOf(exports)); !s) return s;
    // The entries, their export, the period and the used insurers' shares
    // change together.
    JournalAction action("mznr13");
    action.Put(work, books);
    action.Put(exportWork, exportFile);
    // The mark tested at the start of the step. Committed with the entries, it cannot stand
    // without them, nor they without it.
    action.Write(DataPath(kApportionedPeriodFile), 0, period);
    if (FileIsThere(DataPath(kEmployerShareFile))) action.Remove(DataPath(kEmployerShareFile));
    if (Status s = action.Commit(); !s) return s;
    // Cleared only after the commit, so that a failed one leaves the amounts due for another
    // attempt.
    JobSet("MZZP", "");
    JobSet("MZSP", "");
    return Status{};
}

void InstallInsuranceApportioning() {
    // Registers the step under its handover key, so that the closing can run it without calling
    // this code by name.
    Modules().Register(handover::kClosingApportioning,
                       [](const tClosingContext& c) { return ApportionInsuranceToCentres(c); });
}

}  // namespace zido

#include "accounting/InsuranceApportioning.h"

#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <map>

#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr int kApportionLines = 99;

std::string ApportionPadded(std::string_view text, std::size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

bool AccountFilled(std::string_view account) { return account != kUnfilledAccount; }

bool AccountEmpty(std::string_view account) {
    return account == kNoAccount || account.find_first_not_of(' ') == std::string_view::npos;
}

std::int64_t RoundedCents(long double amount) { return RoundCurr2(Curr::From(amount)).raw; }

// Whether an amount is above 0.009 in absolute value, taken to 0.0001 first
// so that a stored 0.009 (a 6-byte real a little off it) is not.
bool AboveApportionLimit(long double amount) { return std::llabs(Curr::From(amount).raw) > 90; }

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
    long double sum = 0;
    for (const tBaseGroup& g : groups) sum += g.*base;
    long double left = total;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        long double part = left;
        if (i + 1 < groups.size()) {
            part = sum != 0 ? total * (groups[i].*base) / sum : (i == 0 ? total : 0);
            part = AmountOfRaw(RoundedCents(part));
        }
        groups[i].*base -= part;
        left -= part;
    }
}

class ApportionWriter {
public:
    ApportionWriter(const tApportionSetup& s, const tApportionFiles& f, tApportionResult& out)
        : s_(s), a_(s.accounts), f_(f), out_(out), counter_(f.lastDocument, kApportionLines) {
        for (int n = 0; n < f.lastLine; ++n) counter_.Take();
        month_ = ZeroPadded(s.month, 2);
    }

    // The protocol line of a group is printed after its entries, which add
    // their notes to it.
    void Group(const tBaseGroup& g) {
        const long double social = s_.socialWaived ? 0 : g.social * s_.socialRate;
        const long double health = g.health * s_.healthRate;
        std::string line = ApportionPadded(g.centre, 5) + " " + ApportionPadded(g.order, 20);
        AppendMask(line, "  ##########", g.social);
        AppendMask(line, "#########.##-", social);
        AppendMask(line, "    ############", g.health);
        AppendMask(line, "#########.##- ", health);
        PageBreak();
        grouped_ = true;
        if (AboveApportionLimit(social) || AboveApportionLimit(health))
            Entries(g.centre, g.order, social, health, line);
        Print(line);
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
        if (!a_.splitByInsurer) return;
        for (const tEmployerShare& share : f_.insurers) {
            const long double amount = share.employerShare;
            // Only what is booked is taken off: an insurer's amount too small
            // for an entry stays in the difference, so the credits of the
            // split add up to its debits.
            if (!AboveApportionLimit(amount)) continue;
            splitTotal_ -= RoundedCents(amount);
            const std::string code = ZeroPadded(share.insurer, 2);
            Write(ApportionPadded("Zido-zdravotní poj."_cp + code + "-firma", 28) + "MZ", std::string(kNoAccount),
                  std::string(kNoCentre), "", a_.healthCredit, a_.correctionCentre, RoundedCents(amount),
                  "000000" + code + month_, true);
            NoteSplitDocument();
        }
        if (splitTotal_ != 0) {
            Write("Zido-zdravotní poj.-rozdíl"_cp, std::string(kNoAccount), std::string(kNoCentre), "", a_.healthCredit,
                  a_.correctionCentre, splitTotal_, "000000XX" + month_, true);
            NoteSplitDocument();
        }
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
                    if (sums.empty() || sums.back().first != r.centre.view())
                        sums.emplace_back(r.centre.str(), 0);
                    sums.back().second += static_cast<long double>(r.amount);
                }
            });
        if (!sorted.ok()) return Status::Failed(sorted.message);
        if (!AccountFilled(a_.socialDebit) || !AccountFilled(a_.socialCredit)) return Status{};
        for (const auto& [centre, sum] : sums) {
            const std::int64_t amount = s_.socialWaived ? 0 : -RoundedCents(sum);
            if (amount == 0) continue;
            Write(text, a_.socialDebit, centre, "", a_.socialCredit, centre, amount, Pairing(), false);
        }
        return Status{};
    }

    void RoundingAndIsolation() {
        const long double half = s_.roundingBase / 2;
        if (half != std::floor(half))
            Write("Zido - soc.poj.roz.kl 240", a_.key230Debit, a_.correctionCentre, "", a_.key240Debit,
                  a_.correctionCentre, 5000, Pairing(), false);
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
    std::string Pairing() const { return "00000000" + month_; }

    void PageBreak() {
        if (lines_ <= s_.pageLength) return;
        ++page_;
        out_.report.emplace_back(1, kReportFormFeed);
        out_.report.push_back(s_.organisation + std::string(13, ' ') + "L:" + IntToStrWidth(page_, 2) + "   D:" +
                              s_.headerDate);
        out_.report.push_back("  Protokol o zúčtování soc.a zdrav.poj. z nákladů firmy za měsíc : "_cp +
                              std::to_string(s_.month));
        out_.report.push_back("Střed. Zakázka                  Základ Soc.poj.-FIRMA      Základ Zdrav.poj.-9% "_cp);
        out_.report.push_back(std::string(80, '-'));
        lines_ = 4;
    }

    void Print(std::string line) {
        out_.report.push_back(std::move(line));
        ++lines_;
    }

    void NoteSplitDocument() {
        if (splitFirst_ == 0) splitFirst_ = lastDocument_;
        splitLast_ = lastDocument_;
    }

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
        lastDocument_ = counter_.Document();
        counter_.Take();
        if (exported)
            out_.exports.push_back(MrpEntryOf(e, s_.year, s_.month,
                                              AccountEmpty(e.debitAccount.view()) ? e.creditCentre.view()
                                                                                   : e.debitCentre.view()));
        out_.entries.push_back(e);
    }

    // The entry writer of a group (or of the corrections).
    void Entries(const std::string& centre, const std::string& order, long double social, long double health,
                 std::string& line) {
        const bool socialFilled = AccountFilled(a_.socialDebit) && AccountFilled(a_.socialCredit);
        if (socialFilled && AboveApportionLimit(social)) {
            const std::int64_t amount = RoundedCents(social);
            Write("Zido - sociální poj.-firma"_cp, a_.socialDebit, centre, order, a_.socialCredit, centre, amount,
                  Pairing(), true);
            booked_[0] += AmountOfRaw(amount);
        } else if (!socialFilled) {
            line += " SP nezaúčt.! "_cp;
        }
        const bool healthFilled = AccountFilled(a_.healthDebit) && AccountFilled(a_.healthCredit);
        if (healthFilled && AboveApportionLimit(health)) {
            const std::int64_t amount = RoundedCents(health);
            if (a_.splitByInsurer) {
                Write("Zido - zdravotní poj.-firma"_cp, a_.healthDebit, centre, order, std::string(kNoAccount),
                      std::string(kNoCentre), amount, Pairing(), true);
                splitTotal_ += amount;
                NoteSplitDocument();
            } else {
                Write("Zido - zdravotní poj.-firma"_cp, a_.healthDebit, centre, order, a_.healthCredit, centre, amount,
                      Pairing(), true);
            }
            booked_[1] += AmountOfRaw(amount);
        } else if (!healthFilled) {
            line += " ZP nezaúčt.! "_cp;
        }
        Statutory(line);
    }

    // The quarter's statutory insurance, at the first call of a quarter's
    // last month.
    void Statutory(std::string& line) {
        if (statutoryDone_ || s_.month % 3 != 0) return;
        statutoryDone_ = true;
        const bool filled = AccountFilled(a_.statutoryDebit) && AccountFilled(a_.statutoryCredit);
        std::int64_t booked = 0;
        if (s_.statutoryByCentre) {
            for (const tStatutoryBase& r : f_.statutory) {
                long double base = 0;
                for (int m = s_.month - 3; m < s_.month; ++m) base += static_cast<long double>(r.monthBase[m]);
                const long double insurance = base * s_.statutoryPerMille / 1000;
                if (!filled || !AboveApportionLimit(insurance)) continue;
                const std::int64_t amount = RoundedCents(insurance);
                Write("Zido - čtvrtletní zákonné poj."_cp, a_.statutoryDebit, r.centre.str(), "", a_.statutoryCredit,
                      a_.statutoryCentre, amount, Pairing(), true);
                booked += amount;
            }
        }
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
    int lines_ = 90;
    long double socialTotal_ = 0, healthTotal_ = 0;
    long double booked_[2] = {0, 0};
    std::int64_t splitTotal_ = 0;
    bool statutoryDone_ = false;
    bool grouped_ = false;
    int lastDocument_ = 0, splitFirst_ = 0, splitLast_ = 0;
};

}  // namespace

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
            if (!AccountFilled(*c.account) || chartHas(*c.account)) continue;
            messages.push_back("Účet "_cp + *c.account + " není v C10"_cp);
            messages.push_back("Opravte si číselník "_cp);
            if (c.social) messages.push_back("Soc.poj.z nákladů firmy si zaúčtujte sami."_cp);
            else if (!c.statutory) messages.push_back("Zrav.poj.z nákladů firmy si zaúčtujte sami."_cp);
            *c.account = kUnfilledAccount;
        }
    }
    if (!AccountFilled(a.socialDebit) || !centreHas) return;
    if (!centreHas(a.correctionCentre)) {
        messages.push_back("Pro korekci z nákladů firmy chybí v cis 60 středisko."_cp);
        messages.push_back("Korekce bude zúčtována na středisko 00000."_cp);
        a.correctionCentre = kNoCentre;
    }
    if (month % 3 == 0 && a.statutoryCentre != a.correctionCentre && !centreHas(a.statutoryCentre)) {
        messages.push_back("Pro zákonné pojištění chybí v cis 60 středisko."_cp);
        messages.push_back("Bude zúčtováno na středisko 00000."_cp);
        a.statutoryCentre = kNoCentre;
    }
}

Status ApportionInsuranceCosts(const tApportionSetup& setup, const tApportionFiles& files, tApportionResult& out) {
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
                if (text.size() >= 19 && text.substr(16, 3) == "SOU") continue;
                const int key = text.size() >= 15 ? StrToIntLoose(text.substr(12, 3)) : 0;
                if (key <= 0 || key >= kApportioningKeys) continue;
                if (!setup.socialKey[key] && !setup.healthKey[key]) continue;
                const long double amount = AmountOfRaw(e.amount);
                tInsuranceBaseRecord r{};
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
    writer.Totals();
    writer.Split();
    if (setup.year == 2009 && setup.month == 8)
        if (Status s = writer.Discounts(files.extraDiscounts, "Zido - soc.poj.-mim.sleva f."); !s) return s;
    if (setup.year == 2009 && setup.month >= 8)
        if (Status s = writer.Discounts(files.discounts, "Zido - soc.poj.-sleva firma"); !s) return s;
    writer.RoundingAndIsolation();
    return Status{};
}

}  // namespace zido

/*
 * Turns the month's net-wage lines into the health insurance overview: one row per employee,
 * sorted by insurer and name, printed with totals for each insurer and for the run.
 * HealthInsuranceOverview drives it: CollectHealthRows gathers the lines and has FinishHealthRow
 * add the employee's data, SortHealthRows orders the rows, and tHealthPrinter works out the
 * premiums while it prints. The printer relies on that order, since a change of insurer is what
 * closes a group. On the way it fills the insurers' outputs and the items of the unified report,
 * which are written to their files after the printing.
 */
#include "health/HealthOverview.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeScramble.h"
#include "health/InsurerGroup.h"
#include "health/ZpmvNotice.h"
#include "payments/InsuranceOverview.h"
#include "payments/Levies.h"
#include "payments/LevyAccount.h"
#include "platform/os/clock.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/fatal.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr int kWidth = kHealthOverviewWidth;
// Two of these items are sums: Row adds the employee's premium to kShareItem and the employer's to
// kEmployerItem, so a step that is run again must first empty them. The birth number is simply
// set.
constexpr std::string_view kShareItem = "10371";
constexpr std::string_view kEmployerItem = "10482";
constexpr std::string_view kBirthNoItem = "10057";
// The identifier of an employee's form of the month (the transfer's).
constexpr std::string_view kFormItem = "10012";

// Shortens only and never pads; where a column needs its full width FitText is used instead.
std::string Cut(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// Characters from..from+n-1 (from 1) of a text, as far as it has them.
std::string Chars(std::string_view text, std::size_t from, std::size_t n) {
    // The test comes first because substr throws when it starts past the end; a text too short
    // gives an empty string.
    return from - 1 < text.size() ? std::string(text.substr(from - 1, n)) : std::string();
}

std::string TodayLong() {
    const os::DateTime now = os::CurrentClock().Now();
    char text[16];
    // The remainders keep each number to its two or four places, so the ten characters and the
    // closing zero fit the buffer.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", now.day % 100, now.month % 100, now.year % 10000);
    return text;
}

// Each byte of a name as the order compares it: without diacritics, in
// capitals.
const std::array<unsigned char, 256>& FoldTable() {
    // Built once, on the first call, so that a sort looks up one byte per character instead of
    // folding the names at each comparison. A byte whose folded form is not exactly one byte long
    // stands for itself.
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const std::string one(1, static_cast<char>(c));
            const std::string folded = UpperCz(StripDiacritics(one));
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(folded.size() == 1 ? folded[0] : one[0]);
        }
        return t;
    }();
    return table;
}

// The order compares the text of the insurer "###", the name folded, the
// code "##" and the personal number, one after another. Rows are compared
// without making that text: the insurer as its number (the text of a number
// from 0 to 999 sorts as the number), then the rest character by character.
class tRowKey {
public:
    // The key holds a reference to the row and views of its texts, not copies, so the row has to
    // outlive it.
    explicit tRowKey(const tHealthRow& r)
        : r_(r), fold_(FoldTable()), name_(r.name.view()), pn_(r.personalNo.view()) {
        const int code = r.code;
        // Writes the code as "##" would: 0 gives two blanks, 7 gives " 7" and 10 gives "10". The
        // blank sorts before the digits, so the codes keep their order as numbers.
        code_[0] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
        code_[1] = code >= 1 ? static_cast<char>('0' + code % 10) : ' ';
    }
    std::size_t Size() const { return name_.size() + 2 + pn_.size(); }
    // Index i runs over the joined text without building it: first the folded name, then the two
    // characters of the code, then the personal number. With a name of 26 characters, 26 and 27
    // are the code and 28 begins the personal number.
    unsigned char At(std::size_t i) const {
        if (i < name_.size()) return fold_[static_cast<unsigned char>(name_[i])];
        i -= name_.size();
        if (i < 2) return static_cast<unsigned char>(code_[i]);
        return static_cast<unsigned char>(pn_[i - 2]);
    }
    std::int32_t Insurer() const { return r_.insurer; }

private:
    const tHealthRow& r_;
    const std::array<unsigned char, 256>& fold_;
    std::string_view name_, pn_;
    char code_[2];
};

std::string InsurerText(std::int32_t insurer) { return FormatNum("###", insurer); }

bool KeyLess(const tHealthRow& a, const tHealthRow& b) {
    const tRowKey ka(a), kb(b);
    if (ka.Insurer() != kb.Insurer()) {
        // Right-aligned in three places, 7 is "  7" and sorts before " 12", just as the numbers
        // do. Outside 0 to 999 the text no longer follows the number, so the texts themselves are
        // compared.
        if (ka.Insurer() >= 0 && ka.Insurer() <= 999 && kb.Insurer() >= 0 && kb.Insurer() <= 999)
            return ka.Insurer() < kb.Insurer();
        const std::string ta = InsurerText(ka.Insurer()), tb = InsurerText(kb.Insurer());
        if (ta != tb) return ta < tb;
    }
    const std::size_t na = ka.Size(), nb = kb.Size();
    for (std::size_t i = 0; i < na && i < nb; ++i) {
        const unsigned char ca = ka.At(i), cb = kb.At(i);
        if (ca != cb) return ca < cb;
    }
    // When one key is the beginning of the other, the shorter comes first. Equal keys give false
    // both ways, as the sort requires of its comparison.
    return na < nb;
}

bool IsGrossKey(int key) { return key == 180 || key == 185 || key == 188 || key == 190 || key == 195; }
bool IsAbsenceDayKey(int key) {
    return key == 6 || key == 7 || key == 9 || key == 11 || key == 14 || key == 17 || key == 18 || key == 20;
}
// These four keys are among the absence days as well, so a day under key 7 is added to both daysOA
// and daysVD.
bool IsExcludedDayKey(int key) { return key == 7 || key == 9 || key == 14 || key == 18; }
// The keys the overview takes; every other line is passed over, also for
// the change of employee.
bool IsTaken(int key) {
    switch (key) {
        // Key 16 adds nothing in ApplyLine. Its effect is that an employee who has no other taken
        // line still gets a row.
        case 302: case 305: case 303: case 313: case 339: case 312: case 374: case 16: return true;
        default: return IsGrossKey(key) || IsAbsenceDayKey(key);
    }
}

void Add(Real48& field, long double v) { field = static_cast<long double>(field) + v; }

void ApplyLine(tHealthRow& r, int& absenceKind, const tSheetLine& l) {
    const long double amount = l.amount;
    switch (l.key) {
        // The three bases are set, so the last line of a key wins, while the premiums below are
        // added up over all their lines.
        case 302: r.base = amount; break;
        case 305: r.topUpBase = amount; break;
        case 303: r.absenceBase = amount; break;
        case 313: Add(r.employeeShare, amount); break;
        case 339: Add(r.topUp, amount); break;
        case 312: Add(r.absencePremium, amount); break;
        case 374: Add(r.minimumTopUp, amount); break;
        default: break;
    }
    if (IsGrossKey(l.key)) Add(r.gross, amount);
    if (IsAbsenceDayKey(l.key)) Add(r.daysOA, amount);
    if (IsExcludedDayKey(l.key)) Add(r.daysVD, amount);
    // The last line that names a kind decides it. Keys 11, 17 and 18 count as absence days but
    // leave the kind as it was.
    if (l.key == 7 || l.key == 14) absenceKind = kHealthCodeSickness;
    if (l.key == 9 || l.key == 20) absenceKind = kHealthCodeMaternity;
    if (l.key == 6) absenceKind = kHealthCodeMilitary;
}

// The sums of an insurer group and of the whole run.
struct tHealthSums {
    long double employeeShare = 0, bases = 0, gross = 0, absence = 0, topUp = 0, premium = 0;
    void Add(const tHealthSums& o) {
        employeeShare += o.employeeShare;
        bases += o.bases;
        gross += o.gross;
        absence += o.absence;
        topUp += o.topUp;
        premium += o.premium;
    }
};

// The printing of the sorted rows with everything each row and each group
// hands on.
class tHealthPrinter {
public:
    tHealthPrinter(const tHealthMonth& m, const std::vector<tHealthInsurer>& insurers, tInsurerOutputs& outputs,
                   tJmhzItemStore& items)
        : m_(m), insurers_(insurers), out_(outputs), items_(items) {
        // A page length that is not set, or is negative, becomes 64 lines.
        pageLength_ = Settings().PageLines > 0 ? Settings().PageLines : 64;
    }

    // Rows have to come in the order of SortHealthRows. The row is taken by value because the
    // premiums in it are corrected here, and the caller's list stays as collected.
    void Row(tHealthRow r);
    void End();

    const std::vector<std::string>& ZpmvLines() const { return zpmv_; }
    long double NotDeducted() const { return runNotDeducted_; }
    // A group enters the run's sums when it is closed, so this total, unlike NotDeducted, is
    // complete only after End.
    long double Levy() const { return run_.premium + run_.absence + run_.topUp; }
    const Status& Failure() const { return failure_; }
    const tHealthMonth& Month() const { return m_; }

private:
    void PrintInsurerHeading(int insurer, bool changes);
    void PageHeading();
    void LookUp(int insurer);
    void CloseGroup();
    std::string Period() const { return FormatNumZero("@@", m_.month) + "/" + FormatNumZero("@@@@", m_.year); }
    // A negative amount takes back what was counted before: a premium raised from 600 to 900 is
    // passed as -600 and then 900, which leaves 300 as not deducted.
    void NotDeducted(long double v) {
        groupNotDeducted_ += v;
        runNotDeducted_ += v;
    }

    // The month, the insurers, the outputs and the items are held by reference and must live as
    // long as the printer.
    const tHealthMonth& m_;
    const std::vector<tHealthInsurer>& insurers_;
    tInsurerOutputs& out_;
    tJmhzItemStore& items_;
    // Starting at 100, above the default length of 64, the line count makes the first row print a
    // page heading.
    int page_ = 0, lines_ = 100, pageLength_ = 64;
    bool haveCurrent_ = false;
    int current_ = 0;
    std::string currentName_, currentCode_;
    std::string lastBirthNo_;
    tHealthSums group_, run_;
    long double groupNotDeducted_ = 0, runNotDeducted_ = 0;
    std::int32_t count_ = 0;
    std::vector<std::string> zpmv_;
    Status failure_;
};

void tHealthPrinter::LookUp(int insurer) {
    currentName_.clear();
    currentCode_.clear();
    // The list is searched by the two-place text of the number. The first match counts, and an
    // insurer that is not listed leaves the name and the code empty.
    const std::string number = FormatNumZero("@@", insurer);
    for (const tHealthInsurer& i : insurers_) {
        if (i.insurerNo.view() != number) continue;
        currentName_ = InsurerShownName(i.insurerName.view());
        currentCode_ = i.insurerCode.str();
        break;
    }
}

void tHealthPrinter::PageHeading() {
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine(Cut(Settings().MONPAR + Spaces(70) + "D : " + TodayText() + " L:" + FormatNum("####", page_), kWidth));
    ReportLine(Spaces(29) + "ZDRAVOTNÍ POJIŠŤOVNA "_cp + FormatNumZero("@@", current_) + " - " + currentName_);
    ReportLine(Spaces(34) + "za měsíc "_cp + Period());
    ReportLine("Číslo označené N znamená, že se neprovedla srážka ze mzdy,"_cp);
    ReportLine("               C znamená, že se provedla částečně."_cp);
    ReportLine(
        " P.č. Os.č. Rod.číslo  Jméno                     Hrubá mzda   Zákl.poj.  Poj.4.5%    9%  13.5%  Doplatek O.A. V.D. Poznámka    "_cp);
    ReportLine(std::string(kWidth, '='));
    // The seven heading lines after the form feed already count towards the page length.
    lines_ = 7;
}

void tHealthPrinter::CloseGroup() {
    tInsurerGroup g;
    g.insurer = current_;
    g.count = count_;
    g.bases = group_.bases;
    g.premium = group_.premium;
    g.absence = group_.absence;
    g.topUp = group_.topUp;
    g.employeeShare = group_.employeeShare;
    g.name = currentName_;
    g.code = currentCode_;
    // A Status is true while nothing has failed. After a first failure no further group is closed,
    // but the report still runs to its end and Failure hands back that first error.
    if (failure_) failure_ = CloseInsurerGroup(g, out_);
    // The group joins the run before it is emptied; the other way round its amounts would be
    // missing from the closing totals and from Levy.
    run_.Add(group_);
    group_ = tHealthSums{};
    groupNotDeducted_ = 0;
    count_ = 0;
}

void tHealthPrinter::PrintInsurerHeading(int insurer, bool changes) {
    // Without a change of insurer this is just a new page. With one, the totals of the old group
    // are printed and the group closed while current_ still names the old insurer; only then is
    // the new one looked up for the heading.
    if (changes) {
        const tHealthSums& s = group_;
        ReportLine("");
        ReportLine("Odvod z mezd pracovníků"_cp + Spaces(27) + FormatNumZero("#########", s.gross) +
                   FormatNumZero("###########", s.bases) + FormatNum("########", s.employeeShare));
        // What the firm pays from its own costs is the premium less the employees' shares.
        ReportLine("Odvod z nákladů firmy"_cp + Spaces(55) + FormatNumZero("###########.##", s.premium - s.employeeShare));
        ReportLine("Odvod za absence     " + Spaces(61) + FormatNumZero("###########.##", s.absence));
        ReportLine("ODVOD ZA POJIŚŤOVNU NA CELÉ KČ "_cp + Spaces(51) + FormatNumZero("###########.##", s.premium + s.absence) +
                   FormatNum("#########", s.topUp) + " z toho zaměst.nesr.:"_cp + FormatNum("######", groupNotDeducted_));
        ReportLine("K   O D V O D U                " + Spaces(51) +
                   FormatNumZero("###########.##", s.premium + s.absence + s.topUp));
        CloseGroup();
        current_ = insurer;
        LookUp(insurer);
    }
    PageHeading();
}

void tHealthPrinter::Row(tHealthRow r) {
    // The first row only sets the insurer; comparing it with the initial 0 would close a group
    // that never had a row.
    if (!haveCurrent_) {
        haveCurrent_ = true;
        current_ = r.insurer;
        LookUp(current_);
    }
    const bool changes = r.insurer != current_;
    // Forgetting the birth number lets a person with relations at two insurers be counted once in
    // each group.
    if (changes) lastBirthNo_.clear();
    if (lines_ > pageLength_ || changes) PrintInsurerHeading(r.insurer, changes);

    const long double base = r.base, absenceBase = r.absenceBase, topUpBase = r.topUpBase;
    // The premium is rounded first, and the split starts from the rounded amount. With a base of
    // 20000 and a rate of 0.135 it is 2700, the employee's third 900 and the employer's part 1800.
    const long double premium = CeilCrowns(base * m_.rate);
    // The employer's part of the rate: what is left of it after the
    // employee's third.
    const long double employerRate = m_.rate - m_.rate / 3;
    char mark1 = ' ', mark2 = ' ', mark3 = ' ';
    long double share = r.employeeShare;
    // Nothing was deducted although there is a base: in the example above the share becomes 2700 -
    // 20000 * 0.09 = 900, and all 900 count as not deducted.
    if (base != 0 && share == 0) {
        share = CeilCrowns(premium - base * employerRate);
        mark1 = 'N';
        NotDeducted(share);
    }
    // A deduction below the third is raised to it. With 600 deducted out of 900 the two calls
    // leave 300 as not deducted. A deduction above the third is kept as it is, and the employer's
    // part becomes smaller.
    if (const long double third = CeilCrowns(premium / 3); share < third) {
        NotDeducted(-share);
        share = third;
        mark1 = 'C';
        NotDeducted(share);
    }
    // The premiums the employee pays whole: absences and the top-up.
    const auto paidWhole = [&](long double onBase, long double& paid, char& mark) {
        // The full rate applies here, since the employer bears no part. A payment of zero is
        // marked "N" and a partial one "C", each through the reference to the caller's mark.
        const long double full = CeilCrowns(onBase * m_.rate);
        if (onBase != 0 && paid == 0) {
            paid = full;
            mark = 'N';
            NotDeducted(paid);
        }
        if (paid < full) {
            NotDeducted(-paid);
            paid = full;
            mark = 'C';
            NotDeducted(paid);
        }
    };
    long double absencePremium = r.absencePremium, topUp = r.topUp;
    paidWhole(absenceBase, absencePremium, mark2);
    paidWhole(topUpBase, topUp, mark3);
    r.employeeShare = share;
    r.absencePremium = absencePremium;
    r.topUp = topUp;

    // Two relations of one person count once; an agreement on work activity
    // below the small-scale limit is not counted.
    std::string number = Spaces(6);
    const std::string birthNo = r.birthNo.str();
    // Only the row just before is compared; the order by name is what brings the relations of one
    // person together. A row that is not counted prints six blanks in place of its number.
    if (!(birthNo == lastBirthNo_ && !birthNo.empty()) &&
        !(static_cast<long double>(r.gross) < m_.smallScaleLimit && r.code == kHealthCodeWorkActivity)) {
        ++count_;
        number = FormatNum("##### ", count_);
    }
    lastBirthNo_ = birthNo;

    const std::string lead = number + r.personalNo.str() + " " + FitText(birthNo, 10) + " " +
                             FitText(r.name.view(), 26) + " ";
    std::string codeText = RemoveBlanks(HealthCodeName(r.code));
    const std::string note = r.note.str();
    const auto days = FormatNum("###.#", r.daysOA) + FormatNum("###.#", r.daysVD) + " ";
    if (premium + absencePremium == 0 && base + absenceBase + topUpBase == 0) {
        ReportLine(lead + FormatMaskZero("########@", r.gross) + FormatMaskZero("##########@", base) +
                   FormatMaskZero("#######@", share) + mark1 + FormatMaskZero("#######@", premium - share) +
                   FormatMaskZero("#####@", premium) + FormatNum("###########", topUp) + days + codeText + note);
    }
    // The base and the absence each have their own line, so a month partly worked prints two, and
    // a month of absence alone prints just the second.
    if (base + topUp != 0) {
        // A base beside an absence kind means that only a part of the month was missed: "NEMOC" is
        // shown as "NEMOC-část".
        if (r.code >= kHealthCodeSickness && r.code <= kHealthCodeMilitary) codeText = Cut(codeText + "-část"_cp, 12);
        ReportLine(lead + FormatNum("#########", r.gross) + FormatNum("###########", base + topUpBase) +
                   FormatNum("########", share) + mark1 + FormatNum("########", premium - share) +
                   FormatNum("######", premium) + FormatNum("##########", topUp) + mark3 + days + codeText + note);
    }
    if (absenceBase != 0) {
        ReportLine(lead + Spaces(9) + FormatNum("###########", absenceBase) + Spaces(15) +
                   FormatNum("########", absencePremium) + mark2 + Spaces(19) + "  ZA ABSENCI");
    }
    ++lines_;

    // The items of the unified report, under the number the person's
    // income is reported under. The employee's premium is all he pays: his
    // third, and wholly the premium of his absence and of the difference up
    // to the minimum assessment base (592/1992 Sb. § 3), whether the
    // difference is a top-up of its own or within the base; the employer's
    // is the rest of the premium of the base.
    items_.SetItem({.employee = r.personalNo.view(), .child = "", .itemId = kBirthNoItem, .value = birthNo});
    // The number found in "KAM" gathers the premiums of several relations in one item, because
    // AddToItem adds to what is there. The birth number above stays under the relation's own
    // number.
    const std::string target = RemoveBlanks(r.kam.view()).empty() ? r.personalNo.str() : r.kam.str();
    // This difference lies within the base, so it is already a part of the premium. It is added to
    // the employee's item and taken from the employer's: a premium of 2700, a share of 900 and a
    // difference of 300 give 1200 and 1500.
    const long double minimum = r.minimumTopUp;
    items_.AddToItem({.employee = target,
                      .child = "",
                      .itemId = kShareItem,
                      .value = FormatNum("######", share + minimum + absencePremium + topUp)},
                     "######@");
    items_.AddToItem({.employee = target,
                      .child = "",
                      .itemId = kEmployerItem,
                      .value = FormatNum("######", premium - share - minimum)},
                     "######@");

    // The lines are only collected here, from the corrected premiums; HealthInsuranceOverview
    // writes them to their work file after the printing.
    if (IsInteriorMinistryInsurer(currentName_))
        zpmv_.push_back(ZpmvLine(birthNo, r.name.view(), base + absenceBase + topUpBase, premium + absencePremium + topUp));

    // The sums take the corrected premiums, not the deducted ones, so the levy holds the full
    // amounts and the missing deductions are kept apart.
    group_.employeeShare += share;
    group_.bases += base + absenceBase + topUpBase;
    group_.gross += r.gross;
    group_.absence += absencePremium;
    group_.topUp += topUp;
    group_.premium += premium;
}

void tHealthPrinter::End() {
    // No change of insurer follows the last group, so its totals are printed and it is closed
    // here. Without any row this part is skipped, and the closing page shows zeros and "Nejsou
    // data".
    if (haveCurrent_) {
        const tHealthSums& s = group_;
        ReportLine("");
        ReportLine("Odvod z mezd pracovníků"_cp + Spaces(27) + FormatNum("#########", s.gross) +
                   FormatNum("###########", s.bases) + FormatNum("########", s.employeeShare) + Spaces(13) +
                   FormatNum("#############", s.topUp));
        ReportLine("Odvod z nákladů firmy"_cp + Spaces(55) + FormatNum("###########.##", s.premium - s.employeeShare));
        ReportLine("Odvod za absence     " + Spaces(61) + FormatNum("###########.##", s.absence));
        ReportLine("ODVOD ZA POJIŠŤOVNU NA CELÉ Kč "_cp + Spaces(51) + FormatNum("###########.##", s.premium + s.absence) +
                   "+" + FormatNum("#######", s.topUp));
        ReportLine("K   O D V O D U                " + Spaces(51) +
                   FormatNum("###########.##", s.premium + s.absence + s.topUp));
        CloseGroup();
    }
    ++page_;
    const tHealthSums& t = run_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine(Cut(Settings().MONPAR + Spaces(85) + " D: " + TodayText() + "  L:" + FormatNum("####", page_), kWidth));
    ReportLine(Spaces(20) + "ZDRAVOTNÍ POJIŠTĚNÍ ZA OBDOBÍ : "_cp + Period());
    ReportLine("");
    ReportLine("CELKEM Z MEZD ZAMĚSTNANCŮ "_cp + Spaces(23) + FormatNumZero("##########", t.gross) + Spaces(10) +
               FormatNumZero("##########", t.employeeShare) + Spaces(13) + FormatNumZero("############", t.topUp));
    ReportLine("CELKEM ODVOD Z NÁKLADŮ FIRMY "_cp + Spaces(47) +
               FormatNumZero("###########.##", t.premium - t.employeeShare));
    ReportLine("CELKEM ZA ABSENCE            " + Spaces(53) + FormatNumZero("###########.##", t.absence));
    ReportLine("CELKEM ODVOD VŠEM POJIŠŤOVNÁM PO ZAOKROUHLENÍ "_cp + Spaces(36) +
               FormatNumZero("###########.##", t.premium + t.absence) + "+" + FormatNumZero("########", t.topUp));
    ReportLine("K   O D V O D U              " + Spaces(53) +
               FormatNumZero("###########.##", t.premium + t.absence + t.topUp));
    if (!haveCurrent_) ReportLine("Nejsou data");
}

// The report of the sorted rows, each insurer group closed on the way.
Status PrintHealthOverview(const std::vector<tHealthRow>& rows, tHealthPrinter& printer) {
    const tHealthMonth& m = printer.Month();
    OpenReport(std::string(kHealthOverviewReport) + FormatNumZero("@@", m.month) + FormatNumZero("@@", m.year % 100),
               kWidth);
    // The sums live in the printer, so one printer serves one report. Its failure is asked for
    // only after End, which closes the last group.
    for (const tHealthRow& r : rows) printer.Row(r);
    printer.End();
    CloseReport();
    return printer.Failure();
}

// The health-insurance items of the month's file that an earlier overview
// added to: they are begun anew.
enum class ItemsOf { kAll, kBlank };
std::vector<tJmhzItemStore::tItemKey> AddedItems(const tJmhzItemStore& store, ItemsOf which) {
    // The keys are copied into a list of their own, so the callers can set and remove items while
    // they go through it.
    std::vector<tJmhzItemStore::tItemKey> keys;
    for (const tJmhzItem& i : store.Items())
        if ((i.itemId.view() == kShareItem || i.itemId.view() == kEmployerItem) &&
            (which == ItemsOf::kAll || RemoveBlanks(i.value.view()).empty()))
            keys.push_back({i.employee.str(), i.child.str(), i.itemId.str()});
    return keys;
}

Status WriteMonthLevy(int month, long double levy) {
    const std::string path = DataPath(std::string(kPremiumMonthsFile));
    ScopedDataLock lock(path, "W");
    std::vector<tPremiumMonth> months;
    // January does not read the file, so the amounts of the year before fall away and the year
    // begins with twelve empty months. The lock is held from the reading to the replacing.
    if (month != 1)
        if (Status s = ReadRecords(path, months); !s) return s;
    while (months.size() < 12) {
        tPremiumMonth empty{};
        empty.text = std::string(30, ' ');
        months.push_back(empty);
    }
    // The month must be 1 to 12; the filling up to twelve records above guarantees that its place
    // exists.
    months[static_cast<std::size_t>(month - 1)].healthPremium = levy;
    return ReplaceWhole(path, BytesOf(months));
}

std::string LinesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

}  // namespace

std::string_view HealthCodeName(int code) {
    static constexpr std::string_view kNames[] = {
        "            ", "vedl.prac.p.", "NEMOC       ", "MATEŘSKÁ    "_cpv, "VOJNA       ", "nepravid.výp"_cpv,
        "doh.o pr.čin"_cpv, "společ.,kom."_cpv, "člen družst."_cpv, "domácký pr. "_cpv, "doh.o pr.pr.",
    };
    // The code is the index into the names, so their order must not change. A code outside 0 to 10
    // gives the blank name.
    return code >= 0 && code <= 10 ? kNames[code] : kNames[0];
}

tHealthMonth HealthMonthOf(const LegalYears& law, int month, int year) {
    tHealthMonth m;
    m.month = month;
    m.year = year;
    // Both values are asked for the month itself, so a change within a year takes effect from its
    // month.
    m.rate = law.Value("healthRate", year, month);
    m.smallScaleLimit = law.Value("smallScaleLimit", year, month);
    return m;
}

std::string InsurerShownName(std::string_view stored) {
    // The first five letters are compared without diacritics and in capitals, so "Hutní" matches
    // too. The stored name is not changed, only the one shown.
    if (UpperCz(StripDiacritics(Chars(stored, 1, 5))) == "HUTNI") return "Česká průmyslová"_cp;
    return std::string(stored);
}

bool FinishHealthRow(tHealthRow& row, const tEmployee* employee, int absenceKind, const tHealthMonth& m) {
    // Lines whose personal number has no employee record get blanks and insurer 0. Such a row is
    // kept only when it has an absence kind or a premium.
    if (!employee) {
        row.name = Spaces(26);
        row.birthNo = Spaces(10);
        row.insurer = 0;
        row.note = Spaces(5);
        row.kam = "";
        row.code = static_cast<std::uint8_t>(absenceKind != 0 ? absenceKind : kHealthCodeNoInsurance);
    } else {
        // The record is copied only to be unscrambled.
        std::optional<tEmployee> unscrambled;
        if (ScrambleSwitch()) {
            unscrambled = *employee;
            UnscrambleEmployee(*unscrambled);
            // From here the pointer leads to the local copy, so the caller's list of employees
            // stays scrambled as it was read.
            employee = &*unscrambled;
        }
        const tEmployee& e = *employee;
        row.kam = Cut(CutBlanks(ListValue("KAM", e.linkText.view(), ";")), 5);
        // Filled up to five characters, the text can be read at places 0 and 2 below even when the
        // stored one is empty.
        const std::string kind = FitText(e.activityKind.view(), 5);
        // A kind beginning with "99" is left out of the overview altogether, even when premiums
        // were deducted.
        if (kind.starts_with("99")) return false;
        const std::string born = FitText(e.birthDate.view(), 8);
        // DDMMYYYY is turned to YYMMDD and the suffix added: "05031980" with "1234" gives
        // "8003051234", and for sex 1 the next line makes it "8053051234".
        std::string birthNo = Cut(born.substr(6, 2) + born.substr(2, 2) + born.substr(0, 2) + e.birthNoSuffix.str(), 10);
        if (e.sex == 1) birthNo[2] = static_cast<char>(birthNo[2] + 5);
        if (UpperCz(Chars(e.birthNoSuffix.view(), 1, 1)) == "X") birthNo = Cut(e.assignedHealthBirthNo.str(), 10);
        row.birthNo = birthNo;
        row.name = Cut(e.name.str(), 26);
        row.insurer = e.healthInsurer;

        int code = kHealthCodeEmployment;
        std::string note;
        const int n = StrToIntLoose(kind.substr(0, 2));
        if (n >= 2 && n <= 6) note = "DRUHÝ"_cp + kind.substr(0, 1);
        // The order of the tests matters: each later one overrides the code set before it, and an
        // absence kind in the month overrides them all.
        if (n == 11) code = kHealthCodeNoInsurance;
        const char first = kind[0];
        if (first >= 'A' && first <= 'J') code = kHealthCodeWorkActivity;
        if (first == 'L') code = kHealthCodeHomeWorker;
        if (first == 'R' || first == 'S') code = kHealthCodePartner;
        if (first == 'P') code = kHealthCodeCooperative;
        if (absenceKind != 0) code = absenceKind;
        note = Cut(RemoveBlanks(note) + Chars(e.insuranceCountry.view(), 1, 5), 10);
        if (kind[2] == 'M') note = Cut(RemoveBlanks(note) + "Malý "_cp, 10);
        row.note = note;

        // Without insurance, having left before the month: no relation.
        const std::string leave = e.leaveDate.str();
        // Both dates are compared as YYYYMM text: a leave of "31032024" gives "202403", which is
        // before "202404". "00000000" stands for no leave.
        const std::string period = FormatNumZero("@@@@", m.year) + FormatNumZero("@@", m.month);
        if (static_cast<long double>(row.base) + row.absenceBase + row.topUpBase == 0 && leave != "00000000" &&
            Chars(leave, 5, 4) + Chars(leave, 3, 2) < period)
            code = kHealthCodeNoInsurance;
        row.code = static_cast<std::uint8_t>(code);
    }
    // A row without insurance is still shown when a premium was deducted, so that the money
    // appears in the sums.
    return row.code != kHealthCodeNoInsurance ||
           static_cast<long double>(row.employeeShare) + row.topUp + row.absencePremium != 0;
}

std::vector<tHealthRow> CollectHealthRows(const std::vector<tSheetLine>& lines,
                                          const std::vector<tEmployee>& employees, const tHealthMonth& m) {
    // The employees by their personal number in capitals, the first record
    // of a number counting.
    std::unordered_map<std::string, std::size_t> employeeOf;
    employeeOf.reserve(employees.size());
    // emplace does not replace an entry, which is why the first record of a repeated number
    // counts.
    for (std::size_t i = 0; i < employees.size(); ++i) employeeOf.emplace(UpperCz(employees[i].personalNo.view()), i);

    std::vector<tHealthRow> rows;
    rows.reserve(employees.size());
    bool open = false;
    std::string current;
    std::string_view previous;
    tHealthRow row{};
    int absenceKind = 0;
    // Looks the employee up by the capitalised number and stores the row only if FinishHealthRow
    // keeps it. It has to run before current, row and absenceKind are set for the next employee.
    const auto finish = [&] {
        const auto e = employeeOf.find(current);
        row.personalNo = current;
        if (FinishHealthRow(row, e == employeeOf.end() ? nullptr : &employees[e->second], absenceKind, m))
            rows.push_back(row);
    };
    // The lines of one employee must follow each other: a number that comes back after another one
    // opens a second row.
    for (const tSheetLine& l : lines) {
        if (!IsTaken(l.key)) continue;
        // A line of the same personal number as the one before (the usual
        // case) is not upper-cased again.
        if (!open || l.personalNo.view() != previous) {
            std::string pn = UpperCz(l.personalNo.view());
            previous = l.personalNo.view();
            // Numbers that differ only in the case of their letters are one employee and go on in
            // the same row.
            if (!open || pn != current) {
                if (open) finish();
                current = std::move(pn);
                row = tHealthRow{};
                absenceKind = 0;
                open = true;
            }
        }
        ApplyLine(row, absenceKind, l);
    }
    // The last employee has no successor whose line would finish the row.
    if (open) finish();
    return rows;
}

bool HealthRowLess(const tHealthRow& a, const tHealthRow& b) { return KeyLess(a, b); }

Status SortHealthRows(std::vector<tHealthRow>& rows) {
    SortParams params;
    params.recordSize = sizeof(tHealthRow);
    // The result goes to a list of its own, so a sort that fails leaves the caller's rows as they
    // were.
    std::vector<tHealthRow> sorted;
    sorted.reserve(rows.size());
    const SortResult result = SortRecords(
        params, [&](tSrtRecord& s) { for (const tHealthRow& r : rows) s.Add(&r); },
        // The row is packed: a record of the sort is one where it lies.
        SortLess([](const char* a, const char* b) {
            static_assert(alignof(tHealthRow) == 1);
            return KeyLess(*reinterpret_cast<const tHealthRow*>(a), *reinterpret_cast<const tHealthRow*>(b));
        }),
        [&](tSrtRecord& s) {
            tHealthRow r;
            while (s.Next(&r)) sorted.push_back(r);
        });
    if (!result.ok())
        return Status::Failed("Třízení skončilo chybou "_cp + FormatNum("##", result.status), result.status);
    rows = std::move(sorted);
    return Status{};
}

Status HealthInsuranceOverview(int month, int year, const LegalYears& law, const tCompany& company) {
    const std::string employeeFile = DataPath(std::string(kCurrentEmployeeFile));
    // A size of zero or less covers both a missing and an empty file; the step then ends before
    // anything is read or written.
    if (FileSizeRetry(employeeFile) <= 0) return Status::Failed("Neexistuje soubor pracovníků"_cp);
    const std::string sheetFile = DataPath(std::string(kSheetFile));
    if (FileSizeRetry(sheetFile) <= 0) return Status::Failed("Nemáte provedeny čisté mzdy"_cp);

    std::vector<tEmployee> employees;
    std::vector<tSheetLine> lines;
    std::vector<tHealthInsurer> insurers;
    {
        // Each input is locked only while it is read, so no two of these three locks are held
        // together.
        ScopedDataLock lock(employeeFile, "R");
        if (Status s = ReadRecords(employeeFile, employees); !s) return s;
    }
    {
        ScopedDataLock lock(sheetFile, "R");
        if (Status s = ReadRecords(sheetFile, lines); !s) return s;
    }
    {
        const std::string insurerFile = DataPath(std::string(kHealthInsurerList.file));
        ScopedDataLock lock(insurerFile, "R");
        if (Status s = ReadRecords(insurerFile, insurers); !s) return s;
    }

    const tHealthMonth m = HealthMonthOf(law, month, year);
    std::vector<tHealthRow> rows = CollectHealthRows(lines, employees, m);
    // A sort that fails ends the program before anything of the step is
    // written; the closing resumes at this step on the next start.
    if (Status s = SortHealthRows(rows); !s) FatalExit(s.error());

    const std::string itemFile = DataPath(JmhzMonthFileName(year, month));
    // Held to the end of the function, because the items are read here, changed during the
    // printing and replaced near the end.
    ScopedDataLock itemLock(itemFile, "W");
    tJmhzItemStore items;
    if (Status s = items.OpenItems(itemFile); !s) return s;
    // The two items this step adds to begin at nothing, so that a step done
    // again adds once: an item it no longer comes to is removed at the end.
    const std::vector<tJmhzItemStore::tItemKey> earlier = AddedItems(items, ItemsOf::kAll);
    // The items are blanked rather than removed: the sums begin at nothing, and a value still
    // blank after the printing shows an item that no row reached.
    for (const auto& k : earlier)
        items.SetItem({.employee = k.employee, .child = k.child, .itemId = k.itemId, .value = ""});

    tInsurerOutputs outputs;
    outputs.month = month;
    outputs.year = year;
    outputs.company = company;
    outputs.today = TodayLong();
    tHealthPrinter printer(m, insurers, outputs, items);
    // The groups add to `outputs` during the printing, so the shares below are complete only after
    // it. A failure returns before the month's item file is replaced.
    if (Status s = PrintHealthOverview(rows, printer); !s) return s;

    if (Status s = ReplaceWhole(DataPath(std::string(kEmployerShareFile)), BytesOf(outputs.shares)); !s) return s;
    // Written before PrintZpmvNotice is called, which is not handed the lines.
    if (Status s = ReplaceWhole(DataPath(std::string(kZpmvWorkFile)), LinesText(printer.ZpmvLines())); !s) return s;
    // An account appended by a run killed before its sort is put in order
    // as well.
    if (outputs.appended || StrToIntLoose(JobGetIn(DataPath(""), "MZODV")) > 0)
        if (Status s = SortLevies(); !s) return s;
    if (Status s = PrintZpmvNotice(company, month, year, outputs.today); !s) return s;

    // An item begun anew that no row added to is still blank. The form of
    // the month's employee states the nothing he and his employer pay (an
    // agreement without insurance has no row, a further relation's premium
    // is in its main relation's row): the report requires both items of
    // every form. The item of a number without a form of the month goes.
    if (!earlier.empty()) {
        std::vector<tJmhzItemStore::tItemKey> gone;
        const std::string zero = FormatNum("######@", 0);
        for (tJmhzItemStore::tItemKey& k : AddedItems(items, ItemsOf::kBlank)) {
            // The form item decides: a blank one means that the number has no form this month. The
            // keys to remove are gathered first and removed together after the loop.
            if (RemoveBlanks(items.Value({.employee = k.employee, .child = "", .itemId = kFormItem})).empty())
                gone.push_back(std::move(k));
            else
                items.SetItem({.employee = k.employee, .child = k.child, .itemId = k.itemId, .value = zero});
        }
        items.RemoveItems(gone);
    }
    if (Status s = ReplaceWhole(itemFile, items.BytesView()); !s) return s;

    // Kept for later steps: the premiums that were due from employees but not deducted, for the
    // whole run.
    JobSet("MZNESRAZ", FormatNum("########", printer.NotDeducted()));
    if (Status s = WriteMonthLevy(month, printer.Levy()); !s) return s;
    // The insurers' pages read the keys at any later time: they are on the
    // disk before the closing records the step as done.
    if (!ParFlush()) return Status::Failed("Chyba při zápisu souboru "_cp + std::string(kInsurerKeysFile));
    return Status{};
}

// Callers reach the overview through the registry under this key, so this has to run before the
// step is first asked for.
void InstallHealthOverview() {
    Modules().Register(handover::kHealthOverview, [](int month, int year, const LegalYears& law,
                                                     const tCompany& company) {
        return HealthInsuranceOverview(month, year, law, company);
    });
}

}  // namespace zido

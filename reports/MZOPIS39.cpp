/*
 * Turns the sick-leave slips and the cumulative record of a year into one set of totals and prints
 * them as report MZ39. The window's action takes the year and the period from the user and hands
 * them on as one choice. The counting then brings the slips of either layout into that of 2008,
 * sorts them and adds them up, and after that weighs the insured employees month by month. Both
 * steps add into the same totals and look employees up in the same file, which has to be open
 * before the sort starts. Printing comes last, so a failure in an earlier step leaves nothing
 * printed.
 */
#include "reports/MZOPIS39.h"

#include <cstddef>
#include <cstring>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "closing/ClosingFiles.h"
#include "platform/os/end_request.h"
#include "reports/MZOPIS.h"
#include "reports/ReportSteps.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/common/dates.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/SickSlips.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kIncapacityWidth = 80;
// The keys whose items show the employee insured in a month: the base of
// social insurance, the sickness benefit of 2008 and the compensation of
// wages in the first days of incapacity.
constexpr int kInsuredKeys[] = {301, 230, 240};
// The keys of the calendar days of sickness and of care in a month.
constexpr int kSickDaysKey = 7, kCareDaysKey = 14;
// A juvenile is an employee under this age.
constexpr int kAdultAge = 18;

// These values index a tIncapacityRow directly; element 0 of the array stays unused.
enum IncapacityColumn { kAllColumn = 1, kWomenColumn = 2, kJuvenileColumn = 3 };

// The result is a divisor in IncapacityWeight, so a month for which DaysOfMonth gives 0 is taken
// as 30 days rather than dividing by zero.
int IncapacityMonthLength(int year, int month) {
    const int days = DaysOfMonth(month, year);
    return days == 0 ? 30 : days;
}

// A month outside 1 to 12 belongs to no period, not even to the whole year, so items or slips
// carrying one are left out of the counts.
bool IncapacityMonthInPeriod(int month, IncapacityPeriod period) {
    switch (period) {
    case IncapacityPeriod::kFirstHalf: return month >= 1 && month <= 6;
    case IncapacityPeriod::kSecondHalf: return month >= 7 && month <= 12;
    case IncapacityPeriod::kYear: return month >= 1 && month <= 12;
    }
    return false;
}

// Day, month and year of a date 'DDMMYYYY'.
struct IncapacityDate {
    int day = 0, month = 0, year = 0;
};
// The text is brought to eight characters first, so the three substr calls stay within it:
// "05032024" gives day 5, month 3, year 2024.
IncapacityDate IncapacityDateOf(std::string_view ddmmyyyy) {
    const std::string d = FitText(ddmmyyyy, 8);
    return {StrToIntLoose(d.substr(0, 2)), StrToIntLoose(d.substr(2, 2)), StrToIntLoose(d.substr(4, 4))};
}

// The column of the employee on a day: a juvenile (under 18 that day, as
// the Labour Code defines a juvenile employee) before a woman; an employee
// the file does not know, or a man, only in the first.
int IncapacityColumnOn(const tEmployee* e, const IncapacityDate& on) {
    if (!e) return kAllColumn;
    const IncapacityDate born = IncapacityDateOf(e->birthDate.view());
    if (born.year > 0) {
        // Tuples compare year, then month, then day. Born 15.3.2000 gives {2018, 3, 15}: on
        // 14.3.2018 still a juvenile, on 15.3.2018 no longer. Someone born on 29 February of a
        // leap year stays a juvenile through 28 February and is an adult from 1 March when the
        // eighteenth year has no 29th.
        const std::tuple adult{born.year + kAdultAge, born.month, born.day};
        if (std::tuple{on.year, on.month, on.day} < adult) return kJuvenileColumn;
    }
    return e->sex == 1 ? kWomenColumn : kAllColumn;
}

// Column 1 gets the value in any case, as it is the total; columns 2 and 3 are parts of it. The
// test keeps a value meant for column 1 alone from being added there twice.
void IncapacityAdd(tIncapacityRow& row, int column, long double value) {
    row[kAllColumn] += value;
    if (column != kAllColumn) row[static_cast<std::size_t>(column)] += value;
}

// A file of zero length counts as having no data, just like one that is not there.
bool IncapacityFileHasData(std::string_view name) { return FileSizeRetry(DataPath(std::string(name))) > 0; }

// A slip of the rules from 2009 in the layout of 2008, the personal fields
// unscrambled.
tSickSlip2008 IncapacitySlipFrom2009(const tSickSlip2009& s) {
    // Starts zeroed, so fields of the 2008 layout that are not set below hold zeros and not chance
    // bytes.
    tSickSlip2008 r{};
    r.slipNo = s.slipNo;
    r.personalNo = s.personalNo;
    r.birthNo = s.birthNo;
    r.name = s.name;
    // The plain copies above stand when the switch is off. When it is on they are replaced by the
    // unscrambled text, cut to 11 and 30 characters.
    if (ScrambleSwitch()) {
        r.birthNo = UnscrambleText(s.birthNo.view(), ScrambleKey()).substr(0, 11);
        r.name = UnscrambleText(s.name.view(), ScrambleKey()).substr(0, 30);
    }
    r.caseNo = std::string(s.decisionNo.view().substr(0, 10));
    r.kind = s.kind;
    r.costCentre = s.costCentre;
    r.fromDate = s.fromDate;
    r.toDate = s.toDate;
    r.continuedDays = s.continuedDays;
    r.calendarDays = s.calendarDays;
    r.total = s.total;
    r.processed = s.processed;
    r.note1 = s.note1;
    r.note2 = s.note2;
    return r;
}

// The from date alone decides. A slip from 28 June to 10 July belongs to the first half-year with
// all its days, and nothing of it goes to the second.
bool IncapacitySlipInPeriod(const tSickSlip2008& s, int year, IncapacityPeriod period) {
    const IncapacityDate from = IncapacityDateOf(s.fromDate.view());
    return from.year == year && IncapacityMonthInPeriod(from.month, period);
}

// The slips of the period from the files of the year, in the layout of
// 2008: for 2008 its own file, and the file from 2009 as well when the
// last slip of 2008's file begins after 2008 (the slips of the turn of the
// year went on there).
Status IncapacityCollectSlips(const tIncapacityChoice& c, std::vector<tSickSlip2008>& slips) {
    slips.clear();
    // From 2009 on, this file is the sole source; for 2008 the last slip read below decides
    // whether it is needed too.
    bool read2009 = c.year >= 2009;
    if (c.year == 2008) {
        const std::string path = DataPath(std::string(kSlip2008File));
        ScopedDataLock lock(path, "R");
        std::vector<tSickSlip2008> all;
        if (Status s = ReadRecords(path, all); !s) return s;
        for (const tSickSlip2008& slip : all)
            if (IncapacitySlipInPeriod(slip, c.year, c.period)) slips.push_back(slip);
        // Looks at the last record in file order, not at the latest date in the file. If it begins
        // on 3.1.2009, the file from 2009 is read as well, but slips from it still have to begin
        // in 2008 to be taken.
        read2009 = !all.empty() && IncapacityDateOf(all.back().fromDate.view()).year > 2008;
    }
    // For 2008 this second file is optional: when it is missing or empty, the slips gathered so
    // far are the result and no failure is reported.
    if (read2009 && IncapacityFileHasData(kSlip2009File)) {
        const std::string path = DataPath(std::string(kSlip2009File));
        ScopedDataLock lock(path, "R");
        std::vector<tSickSlip2009> all;
        if (Status s = ReadRecords(path, all); !s) return s;
        for (const tSickSlip2009& slip : all) {
            // Converted before the test, because the test, the sort and the counting all work on
            // the 2008 layout.
            const tSickSlip2008 converted = IncapacitySlipFrom2009(slip);
            if (IncapacitySlipInPeriod(converted, c.year, c.period)) slips.push_back(converted);
        }
    }
    return {};
}

// The key of a slip in the sort: the upper-cased personal number and the
// from date as stored.
std::string IncapacitySlipKey(const tSickSlip2008& s) { return UpperCz(s.personalNo.view()) + s.fromDate.str(); }

void IncapacityCountSlip(const tSickSlip2008& s, EmployeeLookup& employees, tIncapacityTotals& t) {
    // A slip with continued days carries on an earlier incapacity: it adds its days but no new
    // case. A first slip of 10 days and a continuation of 5 make one case and 15 days.
    const long double newCase = static_cast<long double>(s.continuedDays) != 0 ? 0 : 1;
    const long double days = static_cast<long double>(s.calendarDays);
    // The age is taken on the first day of the slip, so a juvenile who turns 18 during it keeps
    // all its days in the juvenile column.
    const int column = IncapacityColumnOn(employees.Find(s.personalNo.view()), IncapacityDateOf(s.fromDate.view()));
    const std::string kind = FitText(s.kind.view(), 4);
    // The two kinds share the sickness rows. A kind that matches none of the branches is left out
    // of the report altogether.
    if (kind == "NEMO" || kind == "KARA") {
        IncapacityAdd(t.sicknessCases, column, newCase);
        IncapacityAdd(t.sicknessDays, column, days);
    } else if (kind == "PURA") {
        IncapacityAdd(t.workInjuryCases, column, newCase);
        IncapacityAdd(t.workInjuryDays, column, days);
    } else if (kind == "OURA") {
        IncapacityAdd(t.otherInjuryCases, column, newCase);
        IncapacityAdd(t.otherInjuryDays, column, days);
    }
}

// The weight of an employee insured in a month: the whole month; the days
// up to the leaving day in the month of leaving; after the month of
// leaving the calendar days of sickness or care the month's items hold
// (the benefits of the protection period). An employee the file does not
// know counts the whole month.
long double IncapacityWeight(const tEmployee* e, int year, int month, long double sickDays) {
    if (!e) return 1;
    const std::string leaving = e->leaveDate.str();
    if (StrToIntLoose(leaving) == 0) return 1;
    const IncapacityDate left = IncapacityDateOf(leaving);
    const int length = IncapacityMonthLength(year, month);
    long double w = 1;
    // Leaving on 10 April gives 10/30, about 0.33. Leaving on the last day of the month keeps the
    // whole weight of 1.
    if (left.year == year && left.month == month && left.day < length)
        w = static_cast<long double>(left.day) / length;
    // Year and month are joined into one number so that the comparison holds across the turn of
    // the year: leaving in 12/2023 gives 202312, which is below 202401. With 15 days of sickness
    // in a month of 31 the weight is 15/31, about 0.48; with none it is 0.
    if (left.year * 100 + left.month < year * 100 + month) w = sickDays / length;
    return w;
}

// The insured count: one weight per employee and month of the period that
// holds an item of the insured keys, however many of them it holds.
Status IncapacityCountInsured(const tIncapacityChoice& c, EmployeeLookup& employees, tIncapacityTotals& t) {
    const std::string path = DataPath(c.cumulativeFile);
    ScopedDataLock lock(path, "R");
    std::vector<tCumulativeItem> items;
    if (Status s = ReadRecords(path, items); !s) return s;
    std::string current;
    int currentMonth = -1;
    long double sickDays = 0;
    // Outlives the change of employee or month below, so a pair met again later in the file is
    // still counted once.
    std::set<std::pair<std::string, int>> counted;
    for (const tCumulativeItem& item : items) {
        const std::string pno = UpperCz(item.personalNo.view());
        // The remembered days belong to one employee and month, so they are dropped as soon as
        // either changes. This relies on the items of an employee's month standing together in the
        // record.
        if (pno != current || item.month != currentMonth) {
            current = pno;
            currentMonth = item.month;
            sickDays = 0;
        }
        // Noted before the filters below, since an item of days is not itself an insured key. It
        // takes effect only if it stands before the month's first insured item, where the weight
        // is worked out.
        if (item.key == kSickDaysKey || item.key == kCareDaysKey) sickDays = static_cast<long double>(item.amount);
        bool insuredKey = false;
        for (int k : kInsuredKeys) insuredKey = insuredKey || item.key == k;
        if (!insuredKey || !IncapacityMonthInPeriod(item.month, c.period)) continue;
        // The second item of an insured key in the same month, say 240 after 230, finds the pair
        // already in the set and is skipped.
        if (!counted.emplace(pno, item.month).second) continue;
        const tEmployee* e = employees.Find(item.personalNo.view());
        // The age is judged on the first of the month. An employee born on 15.3.2006 is still a
        // juvenile for the whole of March 2024 and moves to another column from April.
        const int column = IncapacityColumnOn(e, IncapacityDate{1, item.month, c.year});
        IncapacityAdd(t.insured, column, IncapacityWeight(e, c.year, item.month, sickDays));
    }
    return {};
}

std::string IncapacityDashes() { return std::string(75, '-'); }
std::string IncapacityRule() { return std::string(75, '='); }

void IncapacityPrint(const tIncapacityChoice& c, const tIncapacityTotals& t) {
    // The insured totals are sums of month weights, so dividing by the months of the period gives
    // the average. An employee insured for all of a year adds 12 and counts as 1; one with full
    // weight for three months and then 10/30 adds 3.33 and counts as about 0.28.
    const long double divisor = c.period == IncapacityPeriod::kYear ? 12 : 6;
    const std::string year = FormatNumZero("@@@@", Real48(static_cast<long double>(c.year)));
    const auto two = [](long double a, long double b) {
        return FormatNumZero("######.##", Real48(a)) + FormatNumZero("#######.##", Real48(b));
    };
    // The three blanks after the first number take the place of ".##" in the format above, so
    // whole counts line up with the whole part of the averages.
    const auto counts = [](const tIncapacityRow& r) {
        return FormatNumZero("######   ", Real48(r[kAllColumn])) + FormatNumZero("#######", Real48(r[kWomenColumn]));
    };
    const auto sum = [](const tIncapacityRow& a, const tIncapacityRow& b, const tIncapacityRow& d) {
        tIncapacityRow s{};
        for (std::size_t i = 0; i < s.size(); ++i) s[i] = a[i] + b[i] + d[i];
        return s;
    };
    OpenReport(kIncapacityReport, kIncapacityWidth);
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine(FitText(Settings().MONPAR, 24) + std::string(40, ' ') + "Datum: " + TodayText());
    if (c.period == IncapacityPeriod::kYear) {
        ReportLine("     Podklady k ročnímu výkazu o pracovní neschopnosti pro nemoc a úraz"_cp);
        ReportLine(std::string(30, ' ') + "za  rok " + year);
    } else {
        ReportLine("     Podklady k pololetnímu výkazu o pracovní neschopnosti pro nemoc a úraz"_cp);
        // The enum values of the half-years are 1 and 2, so the value itself is printed as the
        // number of the half-year.
        ReportLine(std::string(30, ' ') + "za " + FormatNumZero("#", Real48(static_cast<long double>(c.period))) +
                   " pololetí "_cp + year);
    }
    ReportLine("                                             č.ř.     Celkem   z toho ženy "_cp);
    ReportLine("                                               a         1           2 ");
    ReportLine(IncapacityDashes());
    ReportLine("Oddíl 210 : Pracovní neschopnost pro nemoc a úraz "_cp);
    ReportLine(IncapacityRule());
    ReportLine("Průměrný počet nemocensky pojištěných        : 01 : "_cp +
               two(t.insured[kAllColumn] / divisor, t.insured[kWomenColumn] / divisor));
    ReportLine(IncapacityDashes());
    ReportLine("Počet nově hlášených případů pracovní neschopnosti pro"_cp);
    // Prints three causes and their sum for one kind of figure. It is used twice, for cases under
    // row numbers 02 to 05 and for days under 06 to 09, so the order of the arguments must stay
    // sickness, work injuries, other injuries.
    const auto causes = [&](const char* first, const char* second, const char* third, const char* total,
                            const tIncapacityRow& a, const tIncapacityRow& b, const tIncapacityRow& d) {
        ReportLine("           - nemoc                           : "_cp + first + " : " + counts(a));
        ReportLine("           - pracovní úrazy                  : "_cp + second + " : " + counts(b));
        ReportLine("           - ostatní úrazy                   : "_cp + third + " : " + counts(d));
        ReportLine("             C E L K E M                     : "_cp + total + " : " + counts(sum(a, b, d)));
    };
    causes("02", "03", "04", "05", t.sicknessCases, t.workInjuryCases, t.otherInjuryCases);
    ReportLine(IncapacityDashes());
    ReportLine("Počet kalendářních dnů pracovní neschopnosti pro"_cp);
    causes("06", "07", "08", "09", t.sicknessDays, t.workInjuryDays, t.otherInjuryDays);
    ReportLine(IncapacityDashes());
    // Rows 10 and 11 are printed without a figure, and the control sum below takes nothing for
    // them.
    ReportLine("Smrtelné úrazy (z ř.03)                      : 10 : "_cp);
    ReportLine("Počet nemocí z povolání nově zjištěných      : 11 : "_cp);
    const tIncapacityRow cases = sum(t.sicknessCases, t.workInjuryCases, t.otherInjuryCases);
    const tIncapacityRow days = sum(t.sicknessDays, t.workInjuryDays, t.otherInjuryDays);
    // Cases and days count twice because they stand once in the rows by cause and again in the
    // total rows 05 and 09. An average of 10.5 with 4 cases and 60 days gives 10.5 + 2 * 64 =
    // 138.5.
    ReportLine("Kontrolní součet (ř.01 až 11 )               : 99 : "_cp +
               two(t.insured[kAllColumn] / divisor + 2 * (cases[kAllColumn] + days[kAllColumn]),
                   t.insured[kWomenColumn] / divisor + 2 * (cases[kWomenColumn] + days[kWomenColumn])));
    ReportLine("");
    ReportLine("Oddíl 211 : Pracovní úrazovost mladistvých "_cp);
    ReportLine(IncapacityRule());
    const long double juveniles = t.insured[kJuvenileColumn] / divisor;
    ReportLine("Průměrný počet nemocensky pojiš.(z ř.01/210)  : 01 : "_cp + FormatNumZero("######.##", Real48(juveniles)));
    ReportLine("Počet nově hláš.příp.prac.nesch.(z ř.03/210)  : 02 : "_cp +
               FormatNumZero("######", Real48(t.workInjuryCases[kJuvenileColumn])));
    ReportLine("Počet kalendářních dnů prac.nesch.(z ř.07/210): 03 : "_cp +
               FormatNumZero("######", Real48(t.workInjuryDays[kJuvenileColumn])));
    ReportLine("Počet smrtelných úrazů (z ř.10/210)           : 04 : "_cp);
    // No total row stands in this section, so its figures are added once: 0.5 + 1 case + 14 days
    // gives 15.5.
    ReportLine("Kontrolní součet (ř.01-04)                    : 99 : "_cp +
               FormatNumZero("######.##", Real48(juveniles + t.workInjuryCases[kJuvenileColumn] +
                                                  t.workInjuryDays[kJuvenileColumn])));
    ReportLine("");
    ReportLine("Oddíl 212 : Náhrady a přirážky "_cp);
    ReportLine(IncapacityRule());
    // Fixed text with no figures from the totals; the same holds for the rows of section 213.
    for (std::string_view row : {"Počet odškodněných prac.úrazů a nemocí z pov. : 01 : "_cpv,
                                 "Celková částka vyplaceného odškodného v Kč    : 02 : "_cpv,
                                 "Počet nově vzniklých náhrad dle $195 a 199 ZP : 03 : "_cpv,
                                 "Celkový počet příjemců náhrad dle $195,199 ZP : 04 : "_cpv,
                                 "Celk.částka náhrad v Kč vypl.dle $195,199 ZP  : 05 : "_cpv,
                                 "Počet přirážek uplatněných dle $17 zák.550/91 : 06 : "_cpv,
                                 "Celková částka uhrazených přirážek v Kč       : 07 : "_cpv,
                                 "Kontrolní součet (ř. 01 až 07)                : 99 : "_cpv})
        ReportLine(row);
    ReportLine("");
    ReportLine("Oddíl 213 : Preventivní péče a riziková práce "_cp);
    ReportLine(IncapacityRule());
    for (std::string_view row : {"Počet prac.zahrnutých do preventivní péče     : 01 : "_cpv,
                                 "Počet pracovníků na rizikových pracovištích   : 02 : "_cpv,
                                 "  z toho ženy                                 : 03 : "_cpv,
                                 "Kontrolní součet (ř.01 až 03)"_cpv})
        ReportLine(row);
    ReportLine("");
    CloseReport();
}

}  // namespace

// An empty text means the year is accepted. The year dialog gets this function as its rule, so
// 2007 is answered with the sentence and 2008 passes.
std::string IncapacityYearRefusal(int year) {
    if (year >= kIncapacityFirstYear) return {};
    return "Pro rok "_cp + FormatNumZero("@@@@", Real48(static_cast<long double>(year))) +
           " použijte program ze subsystému Zido do roku 2007."_cp;
}

// All years after 2008 share one file, which is why the slips are also filtered by the year of
// their from date.
std::string IncapacitySlipFile(int year) {
    return std::string(year <= 2008 ? kSlip2008File : kSlip2009File);
}

Result<tIncapacityTotals> WriteIncapacityReport(const tIncapacityChoice& c) {
    if (!IncapacityFileHasData(IncapacitySlipFile(c.year))) return Status::Failed(std::string(kNoSlipFile));
    // Without the cumulative record of the year no insured employee can be
    // counted: said, and nothing is printed.
    if (!IncapacityFileHasData(c.cumulativeFile))
        return Status::Failed("Soubor "_cp + c.cumulativeFile + " chybí nebo je prázdný: bez něj nelze spočítat "_cp +
                              "průměrný počet nemocensky pojištěných, výkaz se netiskne."_cp);
    std::vector<tSickSlip2008> slips;
    if (Status s = IncapacityCollectSlips(c, slips); !s) return s;
    // Opened ahead of the sort because the sort's output step already looks up the employee of
    // each slip.
    EmployeeLookup employees;
    if (Status s = employees.Open(c.employeeFile); !s) return s;
    tIncapacityTotals totals;
    SortParams params;
    // The sort handles the slips as raw bytes of this size; it has to match the type that is
    // added, compared and read back below.
    params.recordSize = sizeof(tSickSlip2008);
    const SortResult sorted = SortRecords(
        params, [&](tSrtRecord& sort) { for (const tSickSlip2008& s : slips) sort.Add(&s); },
        [](const char* a, const char* b) {
            // Copied into real records first, as the char pointers promise neither the alignment
            // nor the type needed to read the fields in place.
            tSickSlip2008 x, y;
            std::memcpy(&x, a, sizeof x);
            std::memcpy(&y, b, sizeof y);
            // Within one employee the date compares as stored, day first, so 05032024 comes before
            // 28012024. The totals are plain sums and do not depend on this order.
            return IncapacitySlipKey(x) < IncapacitySlipKey(y);
        },
        [&](tSrtRecord& sort) {
            tSickSlip2008 slip{};
            while (sort.Next(&slip)) IncapacityCountSlip(slip, employees, totals);
        });
    // A sort that broke off may have counted part of the slips already; leaving here drops those
    // totals with the function.
    if (!sorted.ok()) return Status::Failed(sorted.message);
    if (Status s = IncapacityCountInsured(c, employees, totals); !s) return s;
    IncapacityPrint(c, totals);
    return totals;
}

void TfMZOPIS39::delej() {
    tYearChoiceRule rule;
    rule.needed = YearFilesNeeded::kEmployees;
    rule.processingYear = StrToIntLoose(fMZOPIS().Context().stageRecord.year.view());
    rule.refusal = IncapacityYearRefusal;
    if (!YearChoice(20, 10, rule)) return;
    tIncapacityChoice c;
    c.year = ChosenYearContext().year;
    c.employeeFile = YearEmployeeFile();
    c.cumulativeFile = YearCumulativeFile();
    // Tested here as well as in WriteIncapacityReport, so that the user learns of it before being
    // asked for the period.
    if (!IncapacityFileHasData(IncapacitySlipFile(c.year))) {
        ShowMessage(kNoSlipFile);
        return;
    }
    const std::string year = FormatNumZero("@@@@", Real48(static_cast<long double>(c.year)));
    int chosen = 0;
    // An answer outside 1 to 3 brings the list up again. The way out without a choice is a request
    // to end the program, tested before the list is shown each time.
    while (chosen < 1 || chosen > 3) {
        if (os::EndRequested()) return;
        chosen = ChooseFromList(20, 10, NoHelp, {" 1.pololetí         "_cp, " 2.pololetí "_cp, " Celý rok"_cp},
                                " Výkaz za rok "_cp + year);
    }
    // The cast relies on the list entries standing in the order of the enum values: 1 first half,
    // 2 second half, 3 whole year.
    c.period = static_cast<IncapacityPeriod>(chosen);
    const Result<tIncapacityTotals> done = WriteIncapacityReport(c);
    // On failure the message is shown and the method ends here, so a report left from an earlier
    // run is not displayed as if it were the new one.
    if (!done) {
        ShowMessage(done.error());
        return;
    }
    ShowReport(kIncapacityReport);
}

// The one window of the program, built at the first call and kept until the program ends.
TfMZOPIS39& fMZOPIS39() {
    static TfMZOPIS39 window;
    return window;
}

}  // namespace zido

#include "jmhz/EarningsSurvey.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "employees/Employee.h"
#include "platform/os/readbuffer.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"

namespace zido {

namespace {

using LD = long double;

std::string Two(int n) { return FormatNumZero("@@", Real48(static_cast<LD>(n))); }

// A value held as the mask writes it and reads it back.
LD Held(std::string_view mask, LD v) { return StrToFloatLoose(FormatNum(mask, Real48(v))); }
LD Hours2(LD v) { return Held("####.##", v); }

// 'DDMMYYYY' <-> 'YYYYMMDD'.
std::string Ymd(std::string_view ddmmyyyy) { return DdmmyyyyToYyyymmdd(ddmmyyyy); }
std::string Dmy(std::string_view date) {
    const std::string yyyymmdd = FitText(date, 8);
    return yyyymmdd.substr(6, 2) + yyyymmdd.substr(4, 2) + yyyymmdd.substr(0, 4);
}

struct Counts {
    int calendar = 0, fund = 0;
};
Counts CountDays(const tHolidayCalendar& calendar, std::string_view from, std::string_view to) {
    const DayCounts c = calendar.Svatky(from, to);
    return {c.days_off + c.working_days, c.working_days + c.holidays_on_weekdays};
}

// The days from..to ('YYYYMMDD') that fall in the months of the period.
Counts CountPeriodDays(const tHolidayCalendar& calendar, const SurveyPeriod& period, const std::string& from,
                       const std::string& to) {
    Counts sum;
    const std::string yyyy = FormatNumZero("@@@@", Real48(static_cast<LD>(period.year)));
    for (int m = 1; m <= 12; ++m) {
        if (!period.period[static_cast<std::size_t>(m)]) continue;
        const std::string first = yyyy + Two(m) + "01", last = yyyy + Two(m) + Two(SurveyMonthDays(period.year, m));
        const std::string lo = std::max(from, first), hi = std::min(to, last);
        if (lo > hi) continue;
        const Counts c = CountDays(calendar, Dmy(lo), Dmy(hi));
        sum.calendar += c.calendar;
        sum.fund += c.fund;
    }
    return sum;
}

// Inlined: the pass adds millions of items.
[[gnu::always_inline]] inline void Add(Real48& to, LD v) { to = Real48(static_cast<LD>(to) + v); }

// The biased exponent of a 6-byte real held as a double (not 0).
[[gnu::always_inline]] inline int ExponentOf(double v) {
    return (static_cast<int>(std::bit_cast<std::uint64_t>(v) >> 52) & 0x7FF) - (1023 - 129);
}

// Real48(sum + amount) of the 80-bit reals, the sum and the amount and the
// result held as the doubles of their 6-byte reals. Two amounts at most 12
// binary places apart (or one of them zero) have an exact sum of at most 53
// bits, which the doubles give as the 80-bit reals do, then rounded to the
// real's 40 bits; amounts further apart are added as 80-bit reals.
[[gnu::always_inline]] inline double AddedAmount(double sum, double amount) {
    constexpr int kExactApart = 53 - 40 - 1;
    if (sum == 0 || amount == 0 || std::abs(ExponentOf(sum) - ExponentOf(amount)) <= kExactApart)
        return Real48::NarrowedDouble(sum + amount);
    return Real48(static_cast<LD>(sum) + static_cast<LD>(amount)).ToDouble();
}

// The sums of the year and of the period by key while an employee's items
// come: doubles that hold their 6-byte reals exactly (each stored as a
// Real48 would be, no load waiting on the bytes of the store before), and
// the keys that were summed.
struct KeySums {
    std::array<double, 401> y{}, p{};
    std::array<std::uint64_t, (401 + 63) / 64> keys{};

    [[gnu::always_inline]] void Add(std::uint16_t key, double amount, bool inPeriod) {
        y[key] = AddedAmount(y[key], amount);
        if (inPeriod) p[key] = AddedAmount(p[key], amount);
        keys[key >> 6] |= std::uint64_t{1} << (key & 63);
    }
    // The tables of the sums; the sums start again.
    void Take(SurveyTable& ty, SurveyTable& tp) {
        ty.fill(Real48());
        tp.fill(Real48());
        for (std::size_t w = 0; w < keys.size(); ++w)
            for (std::uint64_t bits = keys[w]; bits != 0; bits &= bits - 1) {
                const std::size_t k = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                ty[k] = Real48::FromDouble(y[k]);
                tp[k] = Real48::FromDouble(p[k]);
                y[k] = p[k] = 0;
            }
        keys.fill(0);
    }
};

bool IsDigitKind(char c) { return c >= '1' && c <= '6'; }
bool IsLetterKind(char c) { return c >= 'A' && c <= 'J'; }

// The hours of step "absences" of one table.
struct Absences {
    LD c = 0, n = 0, o = 0, s = 0;
};
Absences AbsenceHours(const SurveyTable& t, LD dh, std::optional<LD> cap) {
    auto v = [&](int k) { return static_cast<LD>(t[static_cast<std::size_t>(k)]); };
    Absences a;
    a.c = Hours2(dh * (v(3) + v(4) + v(5) + v(11) + v(12) + v(13) + v(15) + v(16) + v(19)));
    if (cap && a.c > *cap) a.c = Hours2(*cap);
    a.n = Hours2(dh * v(8));
    if (a.c < a.n) a.c = Hours2(a.c + a.n);
    a.o = Hours2(dh * v(8) + v(21) + v(24) + v(43) + v(44));
    if (a.c < a.o) a.o = a.c;
    a.s = Hours2(dh * (v(3) + v(16)));
    if (a.o < a.s) a.s = a.o;
    if (a.n + a.o > a.c) a.c = Hours2(a.n + a.o);
    return a;
}

LD BasicPay(const SurveyTable& t) {
    auto v = [&](int k) { return static_cast<LD>(t[static_cast<std::size_t>(k)]); };
    return v(188) + v(180) - (v(103) + v(104) + v(105) + v(106) + v(109) + v(118) + v(154) + v(159) + v(160)) -
           v(150) - v(162) - v(170) - v(178) - v(179) - v(107);
}

char At(std::string_view s, std::size_t i) { return i < s.size() ? s[i] : ' '; }

std::string Num(std::string_view mask, LD v) { return FormatNumZero(mask, Real48(v)); }

}  // namespace

int SurveyMonthDays(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

std::vector<int> SurveyTypedMonths(std::string_view typed) {
    std::vector<int> months;
    std::string piece;
    auto take = [&] {
        if (!piece.empty()) {
            const int m = StrToIntLoose(piece.substr(0, 3));
            if (m >= 1 && m <= 12) months.push_back(m);
        }
        piece.clear();
    };
    for (char c : typed.substr(0, 30)) {
        if (c == ' ' || c == ',') take();
        else piece += c;
    }
    take();
    return months;
}

std::optional<SurveyPeriod> MakeSurveyPeriod(int year, int choice, const std::vector<int>& months) {
    SurveyPeriod p;
    p.year = year;
    if (choice >= 1 && choice <= 5) {
        const int last = choice == 5 ? 12 : choice * 3;
        const int first = choice == 5 ? 1 : last - 2;
        for (int m = 1; m <= last; ++m) p.read[static_cast<std::size_t>(m)] = true;
        for (int m = first; m <= last; ++m) p.period[static_cast<std::size_t>(m)] = true;
        p.startMonth = first;
        p.endDdmm = Two(SurveyMonthDays(year, last)) + Two(last);
    } else if (choice == kSurveyChosenMonths) {
        int highest = 0;
        for (int m : months) {
            if (m < 1 || m > 12) continue;
            p.read[static_cast<std::size_t>(m)] = p.period[static_cast<std::size_t>(m)] = true;
            highest = std::max(highest, m);
        }
        if (highest == 0) return std::nullopt;
        p.startMonth = 1;
        p.endDdmm = Two(SurveyMonthDays(year, highest)) + Two(highest);
    } else {
        return std::nullopt;
    }
    for (int m = 1; m <= 12; ++m)
        if (p.period[static_cast<std::size_t>(m)]) p.periodDays += SurveyMonthDays(year, m);
    return p;
}

SurveyEmployeeLine SurveyEmployeeStep(const tEmployee& stored, SurveyTable y, SurveyTable p,
                                      const SurveyPeriod& period, const SurveySettings& settings,
                                      const tHolidayCalendar& calendar, SurveySums& sums) {
    SurveyEmployeeLine out;
    tEmployee e = stored;
    if (ScrambleSwitch()) {
        e.name = UnscrambleText(stored.name.view(), ScrambleKey());
        e.birthDate = UnscrambleText(stored.birthDate.view(), ScrambleKey());
    }
    auto Y = [&](int k) -> Real48& { return y[static_cast<std::size_t>(k)]; };
    auto P = [&](int k) -> Real48& { return p[static_cast<std::size_t>(k)]; };
    auto Yv = [&](int k) { return static_cast<LD>(Y(k)); };
    auto Pv = [&](int k) { return static_cast<LD>(P(k)); };

    // Who is reported.
    const std::string kind = e.activityKind.str();
    const char k0 = At(kind, 0);
    const LD dh = static_cast<LD>(e.dailyHours);
    if (!IsDigitKind(k0) && !IsLetterKind(k0)) return out;
    if (kind.substr(0, 2) == "10") return out;
    if (dh <= 0 || Yv(20) >= 1) return out;

    // Dates, compared as 'YYYYMMDD'.
    const std::string yyyy = FormatNumZero("@@@@", Real48(static_cast<LD>(period.year)));
    const std::string periodEnd = Ymd(period.endDdmm + yyyy);
    const std::string periodFirst = yyyy + Two(period.startMonth) + "01";
    const bool left = StrToIntLoose(e.leaveDate.view()) != 0;
    const std::string hire = Ymd(e.hireDate.view());
    const std::string toDate = left ? Ymd(e.leaveDate.view()) : periodEnd;
    if (left && toDate.substr(0, 4) < yyyy) return out;
    if (hire > toDate || toDate > periodEnd) return out;
    const std::string yearStart = hire.substr(0, 4) < yyyy ? yyyy + "0101" : hire;
    const std::string periodStart = hire < periodFirst ? periodFirst : hire;

    // Calendar counts.
    const int serviceDays = CountDays(calendar, Dmy(hire), Dmy(toDate)).calendar;
    const Counts year = CountDays(calendar, Dmy(yearStart), Dmy(toDate));
    const Counts inPeriod = CountPeriodDays(calendar, period, periodStart, toDate);
    const LD fy = year.fund, fp = inPeriod.fund;

    // Codes.
    const char sex = e.sex == 1 ? 'Z' : 'M';
    std::string citizenship = FitText(e.citizenship.view().substr(0, std::min<std::size_t>(2, e.citizenship.size())), 2);
    if (citizenship == "  ") citizenship = "CZ";
    const std::string capacity = RemoveBlanks(e.reducedCapacity.view());
    const char disability = capacity == "CI" ? 'C' : (capacity == "PI" || capacity == "ZTP") ? 'P' : 'Z';

    // Working time.
    LD workload = static_cast<LD>(e.workload);
    if (workload == 0) workload = 1;
    const LD fullDay = Held("##.##", dh / workload);
    if (fullDay != 8 && fullDay != 7.75L && fullDay != 7.5L)
        out.message = "U osč "_cp + e.personalNo.str() +
                      "= chybně stanoven pracovní úvazek. Odpovídá stanovenému fondu"_cp + Num("##.##", fullDay) +
                      " hod.za den";

    // Amounts.
    const LD basic = BasicPay(y);
    const LD bonusA = Yv(130) + Yv(131) + Yv(144) + Yv(145) + Yv(165);
    const LD bonusB = Yv(132) + Yv(133);
    LD supplements = Yv(152) + Yv(153);
    for (int k = 119; k <= 129; ++k) supplements += Yv(k);
    const LD compensations =
        Yv(103) + Yv(104) + Yv(105) + Yv(106) + Yv(109) + Yv(118) + Yv(154) + Yv(159) + Yv(160);

    // Absence hours.
    const Absences ya = AbsenceHours(y, dh, fy * dh);
    const Absences pa = AbsenceHours(p, dh, std::nullopt);
    const LD periodWorkedBefore = Pv(2);

    // Fund reconciliation, or the customer's overtime of key 27.
    if (!settings.customerSwitch) {
        const LD e1 = Yv(2) - Yv(22) + ya.c - fy * dh;
        if (e1 > 0) Add(Y(22), e1);
        if (e1 < 0) Add(Y(2), -e1);
        const LD e2 = Pv(2) - Pv(22) + pa.c - fp * dh;
        if (e2 > 0) Add(P(22), e2);
        if (e2 < 0) Add(P(2), -e2);
    } else {
        Add(Y(22), Yv(27));
        Add(P(22), Pv(27));
    }

    // The line.
    std::string& l = out.line;
    l.reserve(kSurveyEmployeeLineWidth);
    l += FitText(settings.ico, 8);
    l += Spaces(5);
    l += FitText(e.personalNo.view(), 5);
    l += FitText(e.birthDate.view().substr(std::min<std::size_t>(4, e.birthDate.size())), 4);
    l += sex;
    l += citizenship;
    l += At(e.education.view(), 0);
    l += FitText(e.ispvEducation.view(), 30);
    l += disability;
    l += FitText(settings.lau1, 6);
    l += FitText(e.occupation.view(), 4);
    l += FitText(e.iscoCode.view(), 5);
    l += FitText(e.ispvJobTitle.view(), 70);
    l += Spaces(184);
    const char payClass = At(e.payClass.view(), 2);
    l += payClass == 'A' || payClass == 'N' ? payClass : 'N';
    l += 'N';
    l += Num("##.##", static_cast<LD>(serviceDays) / 365);
    l += Num("###", year.calendar);
    l += left ? toDate : std::string("00000000");
    l += Num("####.##", fy * fullDay);
    l += Num("####.##", fy * dh);
    l += Num("####.##", fy * dh + Yv(22) + Yv(24) + Yv(27) - (Yv(21) + Yv(43) + Yv(44) + dh * Yv(8)));
    l += Num("####.##", Yv(22) + Yv(27));
    l += Num("####.##", ya.c);
    l += Num("####.##", ya.o);
    l += Num("####.##", ya.s);
    l += Num("####.##", ya.n);
    l += Num("####.##", Yv(30));
    l += Num("########", basic);
    l += Num("########", bonusA);
    l += Num("########", bonusB);
    l += Num("########", Yv(149) + Yv(151));
    l += Num("########", supplements);
    l += Num("########", compensations);
    l += Num("########", Yv(240));
    l += Num("########", Yv(150));
    const LD average = static_cast<LD>(e.leaveAverage);
    l += Num("#####.##", settings.perHourAverage ? average : average / dh);
    out.reported = true;

    // The employer's sums of the period.
    const bool letter = IsLetterKind(k0);
    if (letter) {
        Add(sums.performWorkPay, BasicPay(p));
        Add(sums.performWorkHours, periodWorkedBefore);
    }
    Add(sums.grossWages, Pv(188) + Pv(180) - Pv(162) - Pv(170) - Pv(178) - Pv(179) - Pv(107));
    Add(sums.bonuses, Pv(132) + Pv(133));
    Add(sums.workedHours, Pv(2));
    Add(sums.overtimeHours, Pv(22));
    out.protocol = e.personalNo.str() + Num("#######.##-", Pv(22)) + Num("#######.##-", sums.overtimeHours);
    Add(sums.compensatedHours, pa.c);
    Add(sums.compensatedOther, pa.o);
    Add(sums.otherPersonalCosts, Pv(110) + Pv(170) + Pv(171) + Pv(173) + Pv(188) + Pv(189) + Pv(190));
    if (letter) Add(sums.otherPersonalCosts, Pv(180) - Pv(110) - Pv(170) - Pv(171) - Pv(173));
    Add(sums.completeJobPay, Pv(107) + Pv(109) + Pv(187));
    Add(sums.completeJobHours, Pv(32));
    Add(sums.statutoryPay, Pv(110) + Pv(111));
    Add(sums.severancePay, Pv(170) + Pv(171));

    // Head count: the share of the period's days employed, only the days
    // of the months of the period counted, so it is never above 1.
    if (yearStart < toDate && period.periodDays > 0) {
        const LD share = static_cast<LD>(inPeriod.calendar) / period.periodDays;
        Add(sums.headCount, share);
        Add(sums.headCountFull, share * dh / 8);
    }
    return out;
}

Real48 SurveyAddAmount(const Real48& sum, const Real48& amount) {
    return Real48::FromDouble(AddedAmount(sum.ToDouble(), amount.ToDouble()));
}

void PutSurveySums(tSurveyCompany& c, const SurveySums& s) {
    c.headCount = Num("######.##", s.headCount);
    c.headCountFull = Num("######.##", s.headCountFull);
    c.grossWages = Num("###########", s.grossWages);
    c.bonuses = Num("###########", s.bonuses);
    c.otherPersonalCosts = Num("###########", s.otherPersonalCosts);
    c.performWorkPay = Num("###########", s.performWorkPay);
    c.completeJobPay = Num("###########", s.completeJobPay);
    c.statutoryPay = Num("###########", s.statutoryPay);
    c.severancePay = Num("###########", s.severancePay);
    c.workedHours = Num("########", s.workedHours);
    c.overtimeHours = Num("########", s.overtimeHours);
    c.compensatedHours = Num("########", s.compensatedHours);
    c.compensatedOther = Num("########", s.compensatedOther);
    c.performWorkHours = Num("########", s.performWorkHours);
    c.completeJobHours = Num("########", s.completeJobHours);
}

std::string SurveyEmployerLine(const tSurveyCompany& c) {
    std::string line;
    const char* bytes = reinterpret_cast<const char*>(&c);
    for (const RecordField& f : kSurveyCompanyFields) {
        const auto at = static_cast<std::size_t>(f.offset);
        const std::size_t size = std::min<std::size_t>(static_cast<unsigned char>(bytes[at]), f.Width());
        line += FitText(std::string_view(bytes + at + 1, size), static_cast<std::size_t>(f.Width()));
    }
    return line;
}

std::string SurveyClosingMessage(const SurveySums& s) {
    return "Počet fyz.osob : "_cp + RemoveBlanks(Num("######.##", s.headCount)) + "  Počet fyz.os.přepočtený : "_cp +
           RemoveBlanks(Num("######.##", s.headCountFull)) + "  Hrubé mzdy : "_cp +
           RemoveBlanks(Num("###########", s.grossWages));
}

SurveySettings SurveySettingsOfDataFolder() {
    SurveySettings s;
    // The cards' averages are read in the unit of the processing period.
    s.perHourAverage = LeaveAveragePerHour();
    s.customerSwitch = UpperCz(CustomerName()).substr(0, 5) == "VERUL";
    return s;
}

namespace {

std::string DamagedFile(const std::string& path) { return "Soubor "_cp + path + " je poškozen."_cp; }

template <class Record>
Status ReadYearFile(const std::string& path, std::vector<Record>& records) {
    if (FileSizeRetry(path) < 1) return Status{};
    bool whole = true;
    if (const int rc = ReadAllRecords(path, records, whole); rc != 0)
        return Status::Failed("Soubor "_cp + path + " nelze číst (chyba "_cp + std::to_string(rc) + ").", rc);
    if (!whole) return Status::Failed(DamagedFile(path));
    return Status{};
}

// The year's items as read, in bytes: no pass clears the memory before the
// read writes over it.
Status ReadItems(const std::string& path, os::ReadBuffer& bytes) {
    if (FileSizeRetry(path) < 1) return Status{};
    if (const int rc = ReadWholeFile(path, bytes); rc != 0)
        return Status::Failed("Soubor "_cp + path + " nelze číst (chyba "_cp + std::to_string(rc) + ").", rc);
    if (bytes.size() % sizeof(tCumulativeItem) != 0) return Status::Failed(DamagedFile(path));
    return Status{};
}
tCumulativeItem ItemAt(const os::ReadBuffer& bytes, std::size_t index) {
    tCumulativeItem item;
    std::memcpy(&item, bytes.data() + index * sizeof item, sizeof item);
    return item;
}

std::string Upper5(const PStr<5>& s) { return UpperCz(s.view()); }

// The upper case of every byte, as UpperCz gives it, for the comparisons of
// the sort, which must not build a text for each of millions of items.
const std::array<unsigned char, 256>& UpperBytes() {
    static const std::array<unsigned char, 256> table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const std::string u = UpperCz(std::string(1, static_cast<char>(c)));
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(u.size() == 1 ? u[0] : static_cast<char>(c));
        }
        return t;
    }();
    return table;
}

// An item's place in the sort: the upper-cased personal number padded with
// zero bytes, its length and the key (big-endian), one text of 8 bytes whose
// byte order is the order of the items (a shorter number before a longer one
// it begins, then by key); and the item's index in the year's record.
#pragma pack(push, 1)
struct tItemOrder {
    std::uint8_t orderLength = 8;
    std::array<unsigned char, 8> order{};
    std::uint32_t index = 0;
};
#pragma pack(pop)
static_assert(sizeof(tItemOrder) == 13);

tItemOrder ItemOrder(const tCumulativeItem& item, std::size_t index, const std::array<unsigned char, 256>& upper) {
    tItemOrder o;
    const std::string_view pno = item.personalNo.view();
    for (std::size_t i = 0; i < pno.size() && i < 5; ++i) o.order[i] = upper[static_cast<unsigned char>(pno[i])];
    o.order[5] = static_cast<unsigned char>(std::min<std::size_t>(pno.size(), 5));
    o.order[6] = static_cast<unsigned char>(item.key >> 8);
    o.order[7] = static_cast<unsigned char>(item.key & 0xff);
    o.index = static_cast<std::uint32_t>(index);
    return o;
}

// The places of the items in the sort's order, taken from the sort a few
// ahead of their use, their lines fetched meanwhile: the record is far
// larger than the processor's cache, and the order jumps about in it.
class ItemsAhead {
public:
    explicit ItemsAhead(const os::ReadBuffer& items) : items_(items) {}

    // The place of the next item in order; false when none is left.
    bool Next(tSrtRecord& sort, std::uint32_t& index) {
        while (!done_ && count_ < kAhead) {
            const char* o = sort.NextInPlace();
            if (!o) {
                done_ = true;
                break;
            }
            std::uint32_t at = 0;
            std::memcpy(&at, o + offsetof(tItemOrder, index), sizeof at);
            const char* item = items_.data() + std::size_t{at} * sizeof(tCumulativeItem);
            __builtin_prefetch(item);
            __builtin_prefetch(item + sizeof(tCumulativeItem) - 1);
            places_[(first_ + count_++) % kAhead] = at;
        }
        if (count_ == 0) return false;
        index = places_[first_];
        first_ = (first_ + 1) % kAhead;
        --count_;
        return true;
    }

private:
    static constexpr std::size_t kAhead = 32;
    const os::ReadBuffer& items_;
    std::array<std::uint32_t, kAhead> places_{};
    std::size_t first_ = 0, count_ = 0;
    bool done_ = false;
};
// Bytes of the record ahead of the item at hand that its first pass
// fetches.
constexpr std::size_t kReadAhead = 1024;

// An item of a month 0 or above 12 counts as January.
std::uint8_t MonthOf(std::uint8_t month) { return month == 0 || month > 12 ? 1 : month; }

Status CannotWrite(const std::string& path, int rc) {
    return Status::Failed("Soubor "_cp + path + " nelze zapsat (chyba "_cp + std::to_string(rc) + ").", rc);
}

// The built file beside its place, for the journal.
Status WriteBuilt(const std::string& path, std::string_view bytes, JournalAction& action) {
    const std::string built = path + "+";
    if (const int rc = WriteWholeFile(built, bytes); rc != 0) return CannotWrite(built, rc);
    action.Put(built, path);
    return Status{};
}

}  // namespace

Status RunEarningsSurvey(const SurveyPeriod& period, const SurveySettings& given, const tHolidayCalendar& calendar,
                         SurveyRunResult& result) {
    result = {};
    // A run cut off before is carried out first; files a journal cannot
    // finish are not read (the journal has said why).
    if (!FinishJournals()) return Status::Failed("Výstup ISCP se nevytváří."_cp);
    const std::string companyPath = DataPath(kSurveyCompanyFile);
    ScopedDataLock companyLock(companyPath, "W");
    std::vector<tSurveyCompany> company;
    if (FileSizeRetry(companyPath) < static_cast<std::int64_t>(sizeof(tSurveyCompany)))
        return Status::Failed("Chybí údaje o firmě pro ISCP v souboru "_cp + companyPath +
                              ". Vyplňte je a výstup spusťte znovu."_cp);
    {
        bool whole = true;
        const int rc = ReadAllRecords(companyPath, company, whole);
        if (rc != 0 || company.empty()) return Status::Failed(DamagedFile(companyPath), rc);
    }
    SurveySettings settings = given;
    settings.ico = company[0].ico.str();
    settings.lau1 = company[0].lau1.str();

    const std::string itemsPath = DataPath(YearFileName("Mlnr", period.year));
    const std::string employeesPath = DataPath(YearFileName("mzpr", period.year));
    os::ReadBuffer items;
    std::vector<tEmployee> employees;
    if (Status s = ReadItems(itemsPath, items); !s) return s;
    if (Status s = ReadYearFile(employeesPath, employees); !s) return s;

    // The employees in the order of their personal numbers, for the search.
    std::vector<std::string> keys;
    keys.reserve(employees.size());
    for (const tEmployee& e : employees) keys.push_back(Upper5(e.personalNo));

    // The employee pass, fed by the sort: each employee's items summed as
    // they come, his line made when the next one's items begin.
    std::string mp, protocol;
    SurveySums sums;
    SurveyTable y{}, p{};
    KeySums keySums;
    std::string group;
    bool grouped = false;
    // The stored personal number of the item before, its length byte and
    // its five bytes: a new text of the number only where they change.
    std::array<char, sizeof(PStr<5>)> groupStored{};
    auto finish = [&] {
        keySums.Take(y, p);
        const auto it = std::lower_bound(keys.begin(), keys.end(), group);
        if (it != keys.end() && *it == group) {
            const tEmployee& e = employees[static_cast<std::size_t>(it - keys.begin())];
            SurveyEmployeeLine one = SurveyEmployeeStep(e, y, p, period, settings, calendar, sums);
            if (!one.message.empty()) result.messages.push_back(one.message);
            if (one.reported) {
                mp += one.line + "\r\n";
                protocol += one.protocol + "\r\n";
                result.report.push_back(one.line);
                ++result.lines;
            }
        }
    };
    // Takes an item where it lies in the record, of the month given.
    auto take = [&](const char* item, std::uint8_t month) {
        if (!grouped || std::memcmp(item + offsetof(tCumulativeItem, personalNo), groupStored.data(),
                                    groupStored.size()) != 0) {
            PStr<5> stored;
            std::memcpy(&stored, item + offsetof(tCumulativeItem, personalNo), sizeof stored);
            const std::string pno = Upper5(stored);
            if (!grouped) group = pno;
            if (pno != group) {
                finish();
                group = pno;
            }
            grouped = true;
            std::memcpy(groupStored.data(), &stored, groupStored.size());
        }
        std::uint16_t key = 0;
        Real48 amount;
        std::memcpy(&key, item + offsetof(tCumulativeItem, key), sizeof key);
        std::memcpy(&amount, item + offsetof(tCumulativeItem, amount), sizeof amount);
        keySums.Add(key, amount.ToDouble(), period.period[month]);
    };

    // The items of the months read, by personal number and key: written as
    // the work file, piece by piece, beside its place for the journal, and
    // summed on the way.
    SortParams params;
    params.recordSize = sizeof(tItemOrder);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // The items of an employee come together; the items are in memory, the
    // sort holds only their places, all of them in one run, so that none is
    // written to its work file and read back: 13 bytes an item, and the
    // run's index 28 more (a year of 10,000 employees, 4.8 million items,
    // takes about 200 MB beside the items' 100 MB).
    params.groupedBy = 6;
    const std::size_t count = items.size() / sizeof(tCumulativeItem);
    params.memoryBudget =
        std::max(params.memoryBudget, static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(tItemOrder)));
    params.runLimit =
        static_cast<std::int32_t>(std::min<std::int64_t>(params.memoryBudget / params.recordSize, params.recordLimit));
    const std::string workPath = DataPath(kSurveyWorkFile), workBuilt = workPath + "+";
    std::int64_t workItems = 0;
    ItemsAhead ahead(items);
    const SortResult sorted = SortIntoFileByPieces(
        params,
        [&](tSrtRecord& s) {
            const auto& upper = UpperBytes();
            // The items of an employee lie together: the order's bytes of
            // his personal number are made once for them, as the first
            // eight bytes of the order less the key's high byte.
            std::array<char, sizeof(PStr<5>)> stored{};
            std::uint64_t head = 0;
            bool made = false;
            // The orders are made a batch at a time, their bytes stored
            // from the registers, and then added: the sort reads each in
            // other pieces than it was stored in, which the processor hands
            // on only once the stores are done.
            constexpr std::size_t kBatch = 256;
            std::array<tItemOrder, kBatch> batch;
            std::size_t inBatch = 0;
            const auto addBatch = [&] {
                s.Add(batch.data(), inBatch);
                inBatch = 0;
            };
            static_assert(std::endian::native == std::endian::little);
            for (std::size_t i = 0; i < count; ++i) {
                const char* at = items.data() + i * sizeof(tCumulativeItem);
                // The record is read from memory in order: a few lines
                // ahead are asked for while these are taken.
                if (i * sizeof(tCumulativeItem) + kReadAhead < items.size()) __builtin_prefetch(at + kReadAhead);
                std::uint16_t key = 0;
                std::memcpy(&key, at + offsetof(tCumulativeItem, key), sizeof key);
                if (key == 0 || key > 400) continue;
                if (!period.read[MonthOf(static_cast<std::uint8_t>(at[offsetof(tCumulativeItem, month)]))]) continue;
                if (!made || std::memcmp(at + offsetof(tCumulativeItem, personalNo), stored.data(), stored.size()) != 0) {
                    const tItemOrder o = ItemOrder(ItemAt(items, i), i, upper);
                    std::memcpy(&head, &o, sizeof head);
                    head &= ~(std::uint64_t{0xFF} << 56);
                    std::memcpy(stored.data(), at + offsetof(tCumulativeItem, personalNo), stored.size());
                    made = true;
                }
                char* added = reinterpret_cast<char*>(&batch[inBatch]);
                const std::uint64_t first = head | std::uint64_t{static_cast<unsigned>(key >> 8)} << 56;
                const auto index = static_cast<std::uint32_t>(i);
                std::memcpy(added, &first, sizeof first);
                added[offsetof(tItemOrder, order) + 7] = static_cast<char>(key & 0xff);
                std::memcpy(added + offsetof(tItemOrder, index), &index, sizeof index);
                if (++inBatch == kBatch) addBatch();
            }
            addBatch();
        },
        LessByText(offsetof(tItemOrder, orderLength), 8), workBuilt,
        [&](tSrtRecord& s, std::string& piece) {
            // The items go into the piece a batch at a time, each copied
            // once from the record and taken where it then lies.
            constexpr std::size_t kBatch = 64;
            char batch[kBatch * sizeof(tCumulativeItem)];
            const std::size_t pieceItems = os::File::kOnItsWayPiece / sizeof(tCumulativeItem);
            for (std::size_t put = 0; put < pieceItems; put += kBatch) {
                char* to = batch;
                std::uint32_t index = 0;
                for (std::size_t n = 0; n < kBatch && ahead.Next(s, index); ++n) {
                    // Taken from the record, not from the copy just stored,
                    // whose bytes the processor cannot hand on from its stores.
                    const char* item = items.data() + std::size_t{index} * sizeof(tCumulativeItem);
                    std::memcpy(to, item, sizeof(tCumulativeItem));
                    const std::uint8_t month = MonthOf(static_cast<std::uint8_t>(item[offsetof(tCumulativeItem, month)]));
                    to[offsetof(tCumulativeItem, month)] = static_cast<char>(month);
                    take(item, month);
                    to += sizeof(tCumulativeItem);
                }
                piece.append(batch, static_cast<std::size_t>(to - batch));
                workItems += (to - batch) / static_cast<std::ptrdiff_t>(sizeof(tCumulativeItem));
                if (to != batch + sizeof batch) return false;
            }
            return true;
        });
    if (!sorted.ok()) {
        // Nothing of a pass the sort cut off is reported.
        result = {};
        if (sorted.file == workBuilt) return CannotWrite(workBuilt, sorted.status);
        return Status::Failed(sorted.message, sorted.status);
    }
    if (workItems == 0) {
        os::RemoveFile(HostPath(workBuilt));
        return Status::Failed("V souboru "_cp + itemsPath + " nejsou za zvolené období žádné položky."_cp);
    }
    finish();

    tSurveyCompany record = company[0];
    PutSurveySums(record, sums);
    JournalAction action("iscp");
    const std::string mpPath = DataPath(kSurveyEmployeeFile), miPath = DataPath(kSurveyEmployerFile);
    ScopedDataLock mpLock(mpPath, "W");
    ScopedDataLock miLock(miPath, "W");
    const std::string miLine = SurveyEmployerLine(record);
    action.Put(workBuilt, workPath);
    for (const auto& [path, bytes] : std::vector<std::pair<std::string, std::string_view>>{
             {mpPath, mp},
             {DataPath(kSurveyProtocolFile), protocol},
             {miPath, miLine}})
        if (Status s = WriteBuilt(path, bytes, action); !s) return s;
    action.WriteRecord(companyPath, 1, record);
    if (Status s = action.Commit(); !s) return s;
    result.sums = sums;
    return Status{};
}

}  // namespace zido

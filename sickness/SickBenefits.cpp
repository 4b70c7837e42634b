#include "sickness/SickBenefits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido {

namespace sf = slip_field;

long double tBenefitResult::Value(int field) const {
    const auto it = fields.find(field);
    return it == fields.end() || !it->second ? 0.0L : *it->second;
}

bool tBenefitResult::Blank(int field) const {
    const auto it = fields.find(field);
    return it != fields.end() && !it->second;
}

namespace {

constexpr std::string_view kCare = "OCR  ", kMaternity = "MAT.D", kQuarantine = "KARAN", kSickness = "NEMOC";

bool Given(std::string_view date) { return StrToIntLoose(date) != 0; }
// 'DDMMYYYY' as 'YYYYMMDD', the form dates are compared in.
std::string Sortable(std::string_view date) { return DdmmyyyyToYyyymmdd(date); }
bool Between(std::string_view day, std::string_view from, std::string_view to) { return day >= from && day <= to; }

struct tComputation {
    const tSlipValues& slip;
    const tBenefitContext& context;
    tBenefitResult out;
    long double days = 0;  // D, without its sign
    long double sign = 1;

    void Put(int field, long double value) { out.fields[field] = value; }
    void Blank(int field) { out.fields[field] = std::nullopt; }
    void Warn(std::string text) { out.warnings.push_back(std::move(text)); }

    // Common step 2: the days of the dates, and the warnings of a long care.
    void CountDays() {
        long double calendarDays = slip.calendarDays;
        if (Given(slip.fromDate) && Given(slip.toDate) && context.calendar) {
            const DayCounts c = context.calendar->Svatky(slip.fromDate, slip.toDate);
            calendarDays = c.days_off + c.working_days;
            Put(sf::kCalendarDays, calendarDays);
            Put(sf::kWorkingDays, c.working_days + c.holidays_on_weekdays);
            out.weekdayHolidays = c.holidays_on_weekdays;
            if (out.kind == kCare && calendarDays > 9) {
                Warn("POZOR! Chystáte se proplatit víc než 9 dní OČR.TO LZE JEN PŘI SPLNĚNÍ PODMÍNEK, KTERÉ UKLÁDÁ ZÁKON"_cp);
                if (calendarDays > 16) Warn("POZOR! Chystáte se proplatit víc než 16 dní OČR. TO NEMŮŽETE"_cp);
            }
        }
        sign = calendarDays < 0 ? -1 : 1;
        days = std::fabs(calendarDays);
    }

    // Common steps 4 and 5: the bands shortened by the continued days, and
    // the days split over them; the last band takes what is left.
    template <std::size_t N>
    std::array<long double, N + 1> Split(std::array<long double, N> bands) const {
        const long double c = slip.continuedDays;
        long double before = 0;
        bool placed = false;
        for (std::size_t i = 0; i < N && !placed; ++i) {
            if (c < before + bands[i]) {
                bands[i] = before + bands[i] - c;
                for (std::size_t j = 0; j < i; ++j) bands[j] = 0;
                placed = true;
            } else {
                before += bands[i];
            }
        }
        if (!placed) bands.fill(0);
        std::array<long double, N + 1> split{};
        long double rest = days;
        for (std::size_t i = 0; i < N; ++i) {
            split[i] = std::min(rest, bands[i]);
            rest -= split[i];
        }
        split[N] = rest;
        return split;
    }

    long double Reduced(long double share) const {
        const long double a = slip.average, l1 = slip.limit1, l2 = slip.limit2;
        if (a <= l1) return CeilCrowns(share * a);
        return CeilCrowns(share * l1 + 0.6L * (std::min(a, l2) - l1));
    }

    // Step 9 of the 2008 rules and step 6 of the 2007 rules.
    void Amounts() {
        Put(sf::kBand1Amount, out.Value(sf::kBand1Days) * out.Value(sf::kBand1Rate));
        Put(sf::kBand2Amount, out.Value(sf::kBand2Days) * out.Value(sf::kBand2Rate));
        Put(sf::kBand3Amount, out.Value(sf::kBand3Days) * out.Value(sf::kBand3Rate));
    }
    long double BandTotal() const {
        return out.Value(sf::kBand1Amount) + out.Value(sf::kBand2Amount) + out.Value(sf::kBand3Amount);
    }
    long double SignedCalendarDays() const { return days * sign; }

    void EmployeeChecks() {
        const std::string leave = Sortable(context.leaveDate);
        if (!Given(context.leaveDate)) return;
        const std::string from = Sortable(slip.fromDate), to = Sortable(slip.toDate);
        const bool pensioner = context.pension.find_first_not_of(' ') != std::string::npos;
        if (out.kind == kCare && from > leave)
            Warn("POZOR! Chystáte se proplatit OČR po propuštění zaměstnance. Ta z ochranné lhůty nenáleží-dle §42 odst.1"_cp);
        if (out.kind == kCare && to > leave && pensioner)
            Warn("POZOR! Patrně se chystáte proplatit OČR po poživateli důchodu po skončení jeho prac.poměru. To u starobních a plně invalidních důchodců nelze-dle §25 odst.7"_cp);
        if (to > leave && pensioner)
            Warn("POZOR! Patrně se chystáte proplatit nemocenské dávky poživateli důchodu po skončení jeho prac.poměru. To u starobních a plně invalidních důchodců nelze-dle §21."_cp);
        if (from > leave && DateToDays(slip.fromDate) - DateToDays(context.leaveDate) + 1 > 8)
            Warn("POZOR! Patrně se chystáte proplatit nemocenské dávky po skončení ochranné lhůty, která je 7 dní -dle §42 odst 2 a 3."_cp);
    }

    void PensionerLimit() {
        const bool pensioner = context.pension.find_first_not_of(' ') != std::string::npos;
        if (!context.forGrossWages || out.kind != kSickness || !pensioner || out.pensionerWarned) return;
        if (context.yearSickDays + SignedCalendarDays() > 81) {
            Warn("POZOR! na limit 81 dní u starobních a plně invalidních důchodců! Prověřte si tento případ."_cp);
            out.pensionerWarned = true;
        }
    }

    // The paid waiting days of the transition: each dated waiting day is
    // counted once, at 60 % when the 60 % window of its place (day 1 to
    // 31 August, day 2 to 1 September, day 3 to 2 September) holds it,
    // otherwise at 25 % from 1 September to 31 December 2008.
    void PaidWaitingDays(long double waiting, long double& n60, long double& n25) const {
        const std::string start = Sortable(slip.fromDate);
        if (waiting <= 0 || !(start > "20080627" && start < "20090103")) return;
        static constexpr std::array<std::string_view, 3> kEnd60 = {"20080831", "20080901", "20080902"};
        std::array<std::string, 3> day;
        for (int i = 0; i < 3 && i < waiting; ++i) {
            day[static_cast<std::size_t>(i)] = Sortable(AddDays(slip.fromDate, i));
            const std::string& d = day[static_cast<std::size_t>(i)];
            if (Between(d, "20080630", kEnd60[static_cast<std::size_t>(i)]))
                ++n60;
            else if (Between(d, "20080901", "20081231"))
                ++n25;
        }
        // An incapacity continued from August keeps the 60 % of its first days.
        const auto move = [&] {
            if (n25 > 0) {
                --n25;
                ++n60;
            }
        };
        const long double c = slip.continuedDays;
        if (c == 1 && (day[0] == "20080901" || day[0] == "20080902")) move();
        if (c == 1 && (day[1] == "20080901" || day[1] == "20080902")) move();
        if (c == 2 && day[0] == "20080901") move();
    }
};

}  // namespace

tBenefitResult vypocty(const tSlipValues& slip, const tBenefitContext& context) {
    tComputation c{slip, context, {}};
    c.out.kind = slip.kind;
    c.out.pensionerWarned = context.pensionerWarned;
    c.Blank(sf::kPaidWaiting);
    c.Blank(sf::kPaidWaitingRate);
    if (slip.kind == "OPRAV") return c.out;
    c.CountDays();
    c.EmployeeChecks();
    c.PensionerLimit();
    const auto d = c.Split<3>({3, 27, 30});
    long double n60 = 0, n25 = 0;
    const bool careOrMaternity = c.out.kind == kMaternity || c.out.kind == kCare;
    if (!careOrMaternity) {
        if (c.out.kind == kQuarantine && Sortable(slip.fromDate) > "20080831") c.out.kind = std::string(kSickness);
        if (!(c.out.kind == kQuarantine && c.days <= 3)) c.PaidWaitingDays(d[0], n60, n25);
        c.Put(sf::kUnpaidWaiting, (d[0] - n60 - n25) * c.sign);
        c.Put(sf::kBand1Days, d[1] * c.sign);
        c.Put(sf::kBand2Days, d[2] * c.sign);
        c.Put(sf::kBand3Days, d[3] * c.sign);
        c.Blank(sf::kCareRate);
        c.Put(sf::kPaidWaiting, (n60 + n25) * c.sign);
    } else {
        for (int f : {sf::kUnpaidWaiting, sf::kBand1Days, sf::kBand2Days, sf::kBand3Days}) c.Blank(f);
    }
    const long double r = c.out.kind == kMaternity ? c.Reduced(1.0L) : c.Reduced(0.9L);
    c.Put(sf::kReducedAverage, r);
    c.Put(sf::kBand1Rate, CeilCrowns(r * 0.6L));
    c.Put(sf::kBand2Rate, CeilCrowns(r * 0.66L));
    c.Put(sf::kBand3Rate, CeilCrowns(r * 0.72L));
    if (n60 > 0) c.Put(sf::kPaidWaitingRate, c.out.Value(sf::kBand1Rate));
    if (n25 > 0) c.Put(sf::kPaidWaitingRate, CeilCrowns(r * 0.25L));
    if (careOrMaternity) {
        const long double rate = CeilCrowns(r * (c.out.kind == kMaternity ? 0.69L : 0.6L));
        c.Put(sf::kCareRate, rate);
        c.Put(sf::kTotal, c.SignedCalendarDays() * rate);
    }
    c.Amounts();
    c.out.paidWaitingAmount = c.out.Value(sf::kPaidWaiting) * c.out.Value(sf::kPaidWaitingRate);
    if (!careOrMaternity) c.Put(sf::kTotal, c.BandTotal() + c.out.paidWaitingAmount);
    if (n60 > 0) c.out.note = "; Poč.plac.d.1-3: "_cp + FormatNum("#", Real48(n60)) + " za 60% z vym.z.";
    if (n25 > 0) c.out.note = "; Poč.plac.d.1-3: "_cp + FormatNum("#", Real48(n25)) + " za 25% z vym.z.";
    return c.out;
}

tBenefitResult vypocty2007(const tSlipValues& slip, const tBenefitContext& context) {
    tComputation c{slip, context, {}};
    c.out.kind = slip.kind;
    c.out.pensionerWarned = context.pensionerWarned;
    if (slip.kind == "OPRAV") return c.out;
    c.CountDays();
    const auto t = slip.kind == kCare ? c.Split<2>({0, 14}) : c.Split<2>({3, 11});
    if (slip.kind != kMaternity) {
        c.Put(sf::kBand1Days, t[0] * c.sign);
        c.Put(sf::kBand2Days, t[1] * c.sign);
        c.Put(sf::kBand3Days, t[2] * c.sign);
    } else {
        for (int f : {sf::kBand1Days, sf::kBand2Days, sf::kBand3Days}) c.Blank(f);
    }
    const long double r = c.Reduced(1.0L), r90 = c.Reduced(0.9L);
    c.Put(sf::kReducedAverage, r);
    c.Put(sf::kCareRate, r90);
    c.Put(sf::kBand1Rate, CeilCrowns(r90 * 0.25L));
    c.Put(sf::kBand2Rate, CeilCrowns(r90 * 0.69L));
    c.Put(sf::kBand3Rate, CeilCrowns(r * 0.69L));
    if (slip.kind == kMaternity) {
        c.Put(sf::kTotal, c.out.Value(sf::kBand3Rate) * c.SignedCalendarDays());
        c.Blank(sf::kUnpaidWaiting);
    }
    if (slip.kind == kCare) {
        c.Blank(sf::kUnpaidWaiting);
        c.Blank(sf::kBand1Days);
    }
    c.Amounts();
    if (slip.kind != kMaternity) c.Put(sf::kTotal, c.BandTotal());
    return c.out;
}

}  // namespace zido

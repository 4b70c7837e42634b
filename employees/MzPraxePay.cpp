// Recognised work experience and the pay step.
#include "employees/MzPraxePay.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 12> kMonthLength = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// The upper limits (in years) of steps 1 to 6.
constexpr std::array<int, 6> kStepLimit = {6, 12, 19, 27, 32, 99};
// The days of care that count at most (six years).
constexpr std::int64_t kCareCap = 2190;

constexpr std::array<std::array<std::int32_t, 16>, 6> kTariffs = {{
    {8000, 8300, 8800, 9550, 10350, 11200, 12150, 15000, 20000, 20150, 20350, 20600, 20950, 21600, 23450, 25400},
    {8250, 8750, 9500, 10300, 11150, 12100, 13100, 15600, 20250, 20480, 20700, 21200, 21650, 22830, 25250, 27350},
    {8700, 9450, 10200, 11050, 12000, 13000, 14150, 16250, 20680, 20950, 21280, 22100, 23080, 24600, 27150, 29450},
    {9350, 10150, 11000, 11950, 12950, 14050, 15200, 17000, 21280, 21730, 22130, 23280, 24930, 26930, 29250, 31700},
    {9150, 9950, 10800, 11700, 12700, 13750, 14950, 16200, 17540, 19050, 20650, 22400, 24300, 26350, 29150, 31600},
    {10100, 11000, 11850, 12850, 13950, 15100, 16400, 17800, 22050, 22600, 23250, 25150, 27100, 29750, 31500, 34100},
}};

int Digits(std::string_view text) {
    int n = 0;
    for (char c : text)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

std::string Zeros(std::int64_t n, std::string_view mask) { return FormatNumZero(mask, static_cast<long double>(n)); }

}  // namespace

std::int64_t PraxeDayNumber(std::string_view d) {
    const int day = Digits(d.substr(0, 2));
    const int month = Digits(d.substr(std::min<std::size_t>(2, d.size()), 2));
    const int year = Digits(d.substr(std::min<std::size_t>(4, d.size()), 4));
    // A blank or impossible month adds no days before it.
    const int before = month >= 1 && month <= 12 ? kDaysBefore[static_cast<std::size_t>(month - 1)] : 0;
    return day + static_cast<std::int64_t>(year) * 365 + before - 693500;
}

std::string PraxeDateOfDayNumber(std::int64_t n) {
    std::int64_t r = n % 365;
    if (r <= 0) r += 365;
    int month = 1;
    while (month < 12 && r > kMonthLength[static_cast<std::size_t>(month - 1)]) {
        r -= kMonthLength[static_cast<std::size_t>(month - 1)];
        ++month;
    }
    std::int64_t year = n / 365 + 1899 + (n % 365 != 0 ? 1 : 0);
    return Zeros(r, "@@") + Zeros(month, "@@") + Zeros(year, "@@@@");
}

PraxeKind ClassifyPraxeKind(std::string_view kind) {
    const std::string text = RemoveBlanks(UpperCz(StripDiacritics(kind)));
    if (text.find("PECE") != std::string::npos) return PraxeKind::Care;
    if (text.find("JINA") != std::string::npos) return PraxeKind::Other;
    if (text.find("PRAXE") != std::string::npos) return PraxeKind::Full;
    return PraxeKind::None;
}

std::string EducationLevel(std::string_view education) {
    const std::string code = UpperCz(StripDiacritics(education));
    std::string level;
    if (!code.empty()) {
        switch (code[0]) {
        case 'A': case 'B': case 'C': level = "Z"; break;
        case 'D': case 'E': case 'J': case 'K': level = "SV"; break;
        case 'H': level = "SVVL"; break;
        case 'L': case 'M': level = "SVMAT"; break;
        case 'N': level = "VO"; break;
        case 'R': level = "VSBAK"; break;
        case 'T': case 'V': level = "VS"; break;
        default: level = std::string(1, code[0]);
        }
    }
    level.resize(5, ' ');
    return level;
}

int EducationDeduction(int payClass, std::string_view level) {
    static constexpr std::array<std::string_view, 6> kLevels = {"Z", "SV", "SVVL", "SVMAT", "VO", "VSBAK"};
    static constexpr std::array<std::array<int, 6>, 4> kYears = {{
        {4, 2, 1, 0, 0, 0}, {6, 4, 3, 2, 0, 0}, {7, 5, 4, 3, 1, 0}, {9, 7, 6, 5, 3, 2}}};
    if (payClass < 6) return 0;
    const std::string name = CutBlanks(level);
    const auto at = std::find(kLevels.begin(), kLevels.end(), name);
    if (at == kLevels.end()) return 0;
    const std::size_t row = payClass <= 8 ? 0 : payClass == 9 ? 1 : payClass == 10 ? 2 : 3;
    return kYears[row][static_cast<std::size_t>(at - kLevels.begin())];
}

int PayClassOf(std::string_view payClass) {
    const int n = Digits(payClass);
    return n <= 0 ? 1 : n;
}

int PayStepOfYears(int years) {
    for (std::size_t s = 0; s < kStepLimit.size(); ++s)
        if (years < kStepLimit[s]) return static_cast<int>(s) + 1;
    return 1;
}

std::int32_t PayTariff(int step, int payClass) {
    const int c = std::clamp(payClass, 1, 16);
    const int s = std::clamp(step, 1, 6);
    return kTariffs[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(c - 1)];
}

PayStepOutcome ComputePayStep(const std::vector<PraxePeriod>& periods, int payClass, std::string_view level) {
    PayStepOutcome out;
    std::int64_t care = 0, other = 0, full = 0;
    std::string reference;
    for (const PraxePeriod& p : periods) {
        const std::int64_t days = PraxeDayNumber(p.dateTo) - PraxeDayNumber(p.dateFrom) + 1;
        out.rawDays += days;
        switch (ClassifyPraxeKind(p.kind)) {
        case PraxeKind::Care: care += days; break;
        case PraxeKind::Other: other += days; break;
        case PraxeKind::Full: full += days; break;
        case PraxeKind::None: break;
        }
        reference = p.dateTo;
    }
    std::int64_t total = full + std::min(care, kCareCap) + (other * 2) / 3;
    std::int64_t years = total / 365;
    const int deducted = EducationDeduction(payClass, level);
    years = std::max<std::int64_t>(0, years - deducted);
    total = std::max<std::int64_t>(0, total - static_cast<std::int64_t>(deducted) * 365);
    out.totalDays = total;
    out.years = static_cast<int>(std::min<std::int64_t>(years, 1000000));
    out.step = PayStepOfYears(out.years);
    out.tariff = PayTariff(out.step, payClass);
    if (out.step <= 4) {
        const std::string next = PraxeDateOfDayNumber(
            static_cast<std::int64_t>(kStepLimit[static_cast<std::size_t>(out.step - 1)]) * 365 + PraxeDayNumber(reference) - total);
        const std::string dotted = next.substr(0, 2) + "." + next.substr(2, 2) + "." + next.substr(4, 4);
        out.postup = dotted + " = 01" + dotted.substr(2);
    } else {
        out.postup = " = 01";
    }
    return out;
}

Result<long double> WorkloadCoefficient(long double workload, std::string_view personalNo) {
    if (!(workload > 0))
        return Status::Failed("Pracovník "_cp + std::string(personalNo) +
                              ": úvazek (Prac.úvaz.) není vyplněn, plat se nespočítal."_cp);
    return workload;
}

std::int64_t PraxeSalary(std::int32_t tariff, long double coefficient) {
    return static_cast<std::int64_t>(std::trunc(static_cast<long double>(tariff) * coefficient));
}

}  // namespace zido

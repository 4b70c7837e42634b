#include "gross/SickLeaveFollowUp.h"

#include <algorithm>
#include <iterator>

#include "gross/WageLineEntry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

std::string Days3(long double days) { return FormatNumZero("@@@", Real48(days)); }

// Whether the incapacity is over at the slip's end: asked when the slip
// ends on a month's last day; a maternity leave ends by the date kept with
// the employee when there is a good one.
bool IncapacityEnded(const tSickSlip2009& slip, const tEmployee& e) {
    const std::string to = slip.toDate.str();
    if (!LastDayOfMonthByTable(to)) return true;
    if (slip.kind.view() == "MAT.D") {
        const std::string kept = RemoveBlanks(LinkValue(e, "MATD"));
        const std::string end = kept.empty() ? std::string() : CutBlanks(ParseDate6(kept));
        if (end.empty() || DateInvalid(end)) return AskYesNo(10, 10, "Je mateřská dovolená ukončena ?"_cp);
        const std::string iso = DateToIso(end);
        return iso.size() == 10 && iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) <= DdmmyyyyToYyyymmdd(to);
    }
    return AskYesNo(10, 10, "Je nemocenská ukončena ?"_cp);
}

}  // namespace

std::string SickLeaveInfoOf2009Slip(const tSickSlip2009& s) {
    const std::string to = FitText(s.toDate.view(), 8);
    return FitText(s.kind.view(), 3) + to.substr(0, 4) + to.substr(6, 2) + Days3(s.continuedDays + s.calendarDays) +
           Days3(s.continuedWorkingDays + s.plannedWorkingDays);
}

std::string SickLeaveInfoIn2009Form(std::string_view sickLeaveInfo) {
    std::string t = FitText(sickLeaveInfo, 15);
    if (t[0] == '3') t = "NEMO" + t.substr(3, 4) + "200" + t.substr(8, 1) + t.substr(10, 3);
    for (std::string_view kind : {"NEMO", "OCR ", "NEMH", "PURA", "OURA", "MAT.", "KARA"})
        if (t.substr(0, 4) == kind) return t.substr(0, 3) + t.substr(4, 4) + t.substr(10, 2) + t.substr(12, 3) + "   ";
    return std::string(sickLeaveInfo);
}

bool LastDayOfMonthByTable(std::string_view date) {
    static constexpr int kLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::string d = FitText(date, 8);
    const int day = StrToIntLoose(d.substr(0, 2)), month = StrToIntLoose(d.substr(2, 2));
    return month >= 1 && month <= 12 && day == kLength[month - 1];
}

void FollowUpSlip2009(tLineTexts& line, const tSickSlip2009& slip, const tEmployee& employee, int dayCount,
                      std::string_view month, std::string_view year) {
    line.SetText(line_field::kJobOrder, FitText(slip.kind.view(), 3));
    if (FitText(slip.toDate.view(), 8).substr(2, 6) != std::string(month) + std::string(year)) return;
    const std::string personalNo = line.Text(line_field::kPersonalNo);
    const std::string marker = IncapacityEnded(slip, employee) ? "     " : "NEMOC";
    const std::string info = SickLeaveInfoOf2009Slip(slip);
    const std::string reserve = (std::string(month) + std::string(year) + "-" +
                                 FormatNum("##", Real48(dayCount)) + std::string(15, ' '))
                                    .substr(0, 15);
    tHeldSickLeave& held = HeldSickLeave();
    held.employee = true;
    held.personalNo = personalNo;
    held.marker = marker;
    held.info = info;
    held.reserve = reserve;
    held.decisionNo = slip.decisionNo.str();
}

tHeldSickLeave& HeldSickLeave() {
    static tHeldSickLeave held;
    return held;
}

void DropHeldSickLeave() { HeldSickLeave() = tHeldSickLeave{}; }

}  // namespace zido

namespace zido {

namespace {

// Where a new employee's probable earnings go: the card's average.
std::string WhereTheProbableEarningsGo(bool averagePerHour) {
    return "Pravděpodobný výdělek zapište do karty pracovníka do pole \""_cp +
           std::string(LeaveAverageCaption(averagePerHour)) + "\"";
}

// What the accountant does about a slip without an average.
std::string WhereTheAverageGoes(bool averagePerHour) {
    return WhereTheProbableEarningsGo(averagePerHour) +
           " a lístek opravte: F5 v lístku převezme průměr z karty a náhradu přepočítá."_cp;
}

// The named lines of a message (the first ten) and the count of the rest.
template <class Line, class Name>
std::string NamedLines(std::string text, std::span<const Line> lines, Name name) {
    constexpr std::size_t kNamed = 10;
    for (std::size_t i = 0; i < lines.size() && i < kNamed; ++i) text += "\nos.č. "_cp + name(lines[i]);
    if (lines.size() > kNamed) text += "\na další ("_cp + std::to_string(lines.size() - kNamed) + ")";
    return text;
}

// The keys of compensations paid from the average.
constexpr std::uint16_t kAverageKeys[] = {103, 104, 105, 118, 154};

}  // namespace

bool SlipWithoutAverage(const tSickSlip2009& slip) {
    return slip.kind.view() != kDeletedSlipKind && slip.compensationHours > 0 && slip.hourlyAverage == 0;
}

std::string SlipWithoutAverageText(const tSickSlip2009& slip, bool averagePerHour) {
    return "Lístek "_cp + CutBlanks(slip.slipNo.view()) + " (os.č. "_cp + CutBlanks(slip.personalNo.view()) +
           ") nemá průměrný výdělek, náhrada mzdy je 0 Kč.\n"_cp + WhereTheAverageGoes(averagePerHour);
}

std::vector<tSlipLine> LinesOfSlipsWithoutAverage(std::span<const tWageLine> lines,
                                                  std::span<const tSickSlip2009> slips) {
    std::vector<tSlipLine> out;
    for (const tWageLine& line : lines) {
        const double number = static_cast<double>(line.sickSlipNo);
        if (IsDeletedLine(line) || line.wageType != 32 || number == 0) continue;
        const std::string pn = UpperCz(line.personalNo.view());
        for (const tSickSlip2009& slip : slips) {
            if (slip.kind.view() == kDeletedSlipKind || UpperCz(slip.personalNo.view()) != pn ||
                StrToFloatLoose(slip.slipNo.str()) != number)
                continue;
            if (SlipWithoutAverage(slip)) out.push_back({CutBlanks(line.personalNo.view()), CutBlanks(slip.slipNo.view())});
            break;
        }
    }
    return out;
}

std::string LinesOfSlipsWithoutAverageText(std::span<const tSlipLine> lines, bool averagePerHour) {
    return NamedLines("Nemocenské lístky bez průměrného výdělku, náhrada mzdy by byla 0 Kč:"_cp, lines,
                      [](const tSlipLine& l) { return l.personalNo + "  lístek "_cp + l.slipNo; }) +
           "\n" + WhereTheAverageGoes(averagePerHour);
}

bool PaidFromZeroAverage(const tWageLine& line) {
    if (IsDeletedLine(line) || (line.days <= 0 && line.hours <= 0)) return false;
    return std::ranges::any_of(line.pairs, [](const tWagePair& p) {
        const std::uint16_t key = p.key;  // a packed record's field, read by value
        return p.amount == 0 && std::ranges::find(kAverageKeys, key) != std::end(kAverageKeys);
    });
}

std::vector<tWageLine> LinesPaidFromZeroAverage(std::span<const tWageLine> lines) {
    std::vector<tWageLine> out;
    for (const tWageLine& line : lines)
        if (PaidFromZeroAverage(line)) out.push_back(line);
    return out;
}

std::string LinesPaidFromZeroAverageText(std::span<const tWageLine> lines, bool averagePerHour) {
    const auto name = [](const tWageLine& l) {
        const bool days = l.days > 0;
        return CutBlanks(l.personalNo.view()) + "  TM " + FormatNumZero("@@", l.wageType) + " " +
               CutBlanks(FormatNum("###.#", days ? l.days : l.hours)) + (days ? " dne" : " hod");
    };
    return NamedLines("Řádky placené z průměrného výdělku, průměr je 0 Kč:"_cp, lines, name) + "\n" +
           WhereTheProbableEarningsGo(averagePerHour) +
           " a řádky vytvořte znovu (F9 a F7 v hrubých mzdách), řádek zadaný ručně opravte."_cp;
}

}  // namespace zido

#include "gross/SickLeaveFollowUp.h"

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

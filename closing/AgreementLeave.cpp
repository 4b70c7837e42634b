// The holiday of agreement workers and the report "DOVDOH".
#include "closing/AgreementLeave.h"

#include <cmath>
#include <utility>

#include "employees/Holidays.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The year's sums of these keys together make the hours worked.
constexpr int kWorkedKeys[] = {2, 21, 22, 32};
constexpr int kHolidayHoursKey = 43;
constexpr long double kWarnHoursEarned = 24;
// The lines PrintAgreementLeaveHeader writes after the form feed; the two must change together.
constexpr int kHeaderLines = 8;

int PageLength() {
    const int lines = Settings().PageLines;
    return lines > 0 ? lines : 64;
}

// Lines of the body go through here so that run.line keeps up with the page; the header writes
// directly and sets the count itself.
void Line(tAgreementLeaveRun& run, std::string_view text) {
    ReportLine(text);
    ++run.line;
}

std::string Whole(long double v) { return std::to_string(std::lround(v)); }

// Widens only: a long name is kept whole and pushes the following columns to the right.
std::string Padded(std::string text, std::size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

}  // namespace

void PrintAgreementLeaveHeader(tAgreementLeaveRun& run) {
    ++run.page;
    if (run.page > 1) ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine(ReportTitleLine(run.page, HeaderDate::kNoBlank, 56));
    ReportLine(Spaces(76));
    ReportLine("");
    ReportLine(Spaces(25) + "DOHODY - NÁROKY NA DOVOLENOU na rok : "_cp + FormatNumZero("@@@@", run.year));
    ReportLine("");
    ReportLine("Osč   Jméno                                                      Hod.ŘD   Info z nár.ML"_cp);
    ReportLine(std::string(132, '='));
    run.line = kHeaderLines;
}

// Each check that fails writes its reason and returns 0. The page break is tested only here,
// before the worker's first line, so one worker's lines stay together even if they run past the
// page length.
long double ComputeAgreementLeave(tAgreementLeaveRun& run, const tEmployee& worker) {
    if (run.line > PageLength()) PrintAgreementLeaveHeader(run);
    std::string text = worker.personalNo.str() + " ";
    text = Padded(text + CutBlanksRight(worker.name.view()), 36);
    text = Padded(text + " hod.dov. před výpočtem "_cp, 60);
    text = Padded(text + worker.newLeaveHours.str(), 75);
    Line(run, text);

    // The agreement's end: the date of leaving, else the date it was agreed
    // until; an end not after the beginning is a mistake of the record.
    const std::string hire = FitText(worker.hireDate.view(), 8);
    const std::string leave = FitText(worker.leaveDate.view(), 8);
    const std::string until = FitText(worker.employedUntil.view(), 8);
    const std::string hireKey = DdmmyyyyToYyyymmdd(hire);
    // As yyyymmdd the dates compare as text. The record is refused only when neither date lies
    // after the beginning: begun 20240301 with no leaving date but agreed until 20240630, it goes
    // on.
    if (hireKey >= DdmmyyyyToYyyymmdd(leave) && hireKey >= DdmmyyyyToYyyymmdd(until)) {
        Line(run, Spaces(20) + "Datum ukončení je menší než datum počátku"_cp);
        return 0;
    }
    std::string end = leave != "00000000" && CutBlanksRight(leave) != "" ? leave : until;
    if (CutBlanksRight(end).empty()) end = "00000000";

    const AgreementLeaveLaw law = AgreementLeaveLawOf(*run.law, run.year);
    // A year without weekly hours in the law has no such holiday.
    if (law.weekHours <= 0) {
        Line(run, Spaces(20) + "Dohody nemají v roce "_cp + FormatNumZero("@@@@", run.year) +
                      " nárok na dovolenou."_cp);
        return 0;
    }
    // Both end days count: 1 March to 28 March is 27 + 1 = 28 days, enough for a minimum of 28.
    if (DateToDays(end) - DateToDays(hire) + 1 < law.minDays) {
        Line(run, Spaces(20) + "Neodpracováno "_cp + Whole(law.minDays) + " dnů"_cp);
        return 0;
    }

    if (Status s = run.record->LoadEmployee(worker.personalNo.view()); !s) {
        // The 0 returned here is no result: the caller must look at run.failure before storing it.
        run.failure = std::move(s);
        return 0;
    }
    long double worked = 0;
    for (int key : kWorkedKeys) worked += std::as_const(*run.record).Table().YearSum(key);
    const long double taken = std::as_const(*run.record).Table().YearSum(kHolidayHoursKey);
    // Hours are kept to the hundredth, as the rule counts them.
    worked = RoundCurr2(Curr::From(worked)).ToLongDouble();

    if (worked < law.minHours) {
        Line(run, Spaces(10) + "Neodpracováno "_cp + Whole(law.minHours) + " hodin");
        return 0;
    }
    // Passing the limit only adds a warning line; the computation goes on. A limit of 0 means
    // there is none.
    if (law.hourLimit > 0 && worked > law.hourLimit)
        Line(run, Spaces(10) + "Je odpracováno více jak "_cp + Whole(law.hourLimit) + " hodin.");

    // For 80 hours and 4 weeks, four full weeks earn 4 x 80 / 52 = 6.15, rounded up to 7, less the
    // hours taken. The result is negative when more was taken than earned.
    const long double hours =
        AgreementLeaveOfWork(worked, StrToFloatLoose(worker.leaveWeeksPerYear.view()), law) - taken;

    if (hours > kWarnHoursEarned) Line(run, Spaces(10) + "Nárok na dovolenou více jak 24 hodin."_cp);
    Line(run, Spaces(10) + "Hod.dov. po výpočtu - mají být vyčerpány (proplaceny)  "_cp + FormatNum("####.##", hours) +
                  "  Dosud odprac.hod.=" + FormatNumZero("###.##", worked) + "  vyčerpané hod.ŘD = "_cp +
                  FormatNumZero("##", taken));
    return hours;
}

// Eight blanks and the seven characters of the mask fill the field's 15 exactly.
std::string AgreementLeaveText(long double hours) {
    // FormatNum gives blanks for 0: a worker who does not qualify gets a
    // blank field.
    return FitText(Spaces(8) + FormatNum("####.##", hours), 15);
}

}  // namespace zido

// The run of the holiday-pay averages and its report "mz92".
#include "closing/HolidayAveragesRun.h"

#include <map>
#include <optional>

#include "closing/ClosingFiles.h"
#include "closing/CumulativeTransfer.h"
#include "employees/Employee.h"
#include "employees/EmployeeScramble.h"
#include "employees/MzPS.h"
#include "registers/Cis60.h"
#include "registers/Kalendar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kMethod1 = "(základ/odprac.hodiny)*denní prac.doba"_cpv;
constexpr std::string_view kMethod2 = "(základ/(odprac.hodiny+hod.přesčas)*denní prac.doba"_cpv;
constexpr int kHeaderLines = 9;
constexpr int kRewardSequence = 1;

std::string CutAverage(std::string_view mask, long double v) { return RemoveBlanks(FormatNum(mask, v)); }

struct Report {
    int page = 0, line = 0;
    std::string months, year;
    int method = 1;
    bool perHour = false;
    int stageYear = 0;

    void Header() {
        ++page;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine(ReportTitleLine(page, HeaderDate::kNoBlank, 68));
        ReportLine(Spaces(76));
        ReportLine("");
        ReportLine(Spaces(15) + "PRŮMĚRY NA DOVOLENOU            "_cp);
        ReportLine(Spaces(15) + "POČÍTÁNY Z MĚSÍCŮ : "_cp + (months + "/" + year).substr(0, 50));
        if (method == 1 || method == 2)
            ReportLine(Spaces(15) + "   Způsob výpočtu : "_cp +
                       (perHour ? (method == 1 ? "základ/odprac.hodiny"_cp : "(základ/(odprac.hodiny+hod.přesčas)"_cp)
                                : std::string(method == 1 ? kMethod1 : kMethod2)));
        const std::string unit = perHour ? "Pr.d./hod." : "Pr.d./den ";
        ReportLine("Osč   Jméno                            "_cp + unit +
                   (stageYear <= 2005 ? "    Základ ->z toho min.r.  Odpr.dny  Odpr.hod. Prům.čistý př./měs. při odpočtu"_cp
                                      : "    Základ ->z toho min.r.  Odpr.dny  Odpr.hod. Prům.HM  /Prům.ČM      "_cp));
        ReportLine(std::string(kAveragesReportWidth, '='));
        line = kHeaderLines;
    }
    void Line(const std::string& text) {
        if (page == 0 || line > (Settings().PageLines > 0 ? Settings().PageLines : 64)) Header();
        ReportLine(text.substr(0, kAveragesReportWidth));
        ++line;
    }
};

}  // namespace

Status RunHolidayAverages(AverageRunChoice& choice) {
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage)) return Status::Failed("");
    const int stageYear = stage ? StrToIntLoose(stage->year.view()) : StrToIntLoose(PeriodYear());
    const int stageMonth = stage ? StrToIntLoose(stage->month.view()) : 1;
    int year = stageMonth == 1 ? stageYear - 1 : stageYear;

    // The classes of the keys.
    AverageInput base;
    Result<SheetKeyTable> keys = LoadSheetKeyTable();
    if (!keys || keys.value().present.none()) {
        ShowMessage("Nenašel jsem číselník 60"_cp);
    } else {
        for (int k = 1; k <= kAverageKeys; ++k)
            if (keys.value().present[static_cast<std::size_t>(k)])
                base.classes[static_cast<std::size_t>(k)] =
                    AverageClassOf(keys.value().records[static_cast<std::size_t>(k)].inHolidayAverage.view());
    }

    // The months and the working days of the period, from the calendar of
    // the stage's year.
    const std::string yy = FormatNumZero("@@@@", static_cast<long double>(stageYear)).substr(2, 2);
    std::array<bool, 13> marked{};
    auto quarter = [&](int first) {
        for (int m = first; m < first + 3; ++m) marked[static_cast<std::size_t>(m)] = true;
    };
    switch (choice.period) {
        case AveragePeriod::Quarter1: quarter(1); break;
        case AveragePeriod::Quarter2: quarter(4); break;
        case AveragePeriod::Quarter3: quarter(7); break;
        case AveragePeriod::Quarter4:
        case AveragePeriod::OldHoliday: quarter(10); break;
        case AveragePeriod::Months: marked = choice.months; break;
        case AveragePeriod::None: break;
    }
    long double workingDays = 0;
    for (int m = 1; m <= 12; ++m) {
        if (!marked[static_cast<std::size_t>(m)]) continue;
        std::int32_t off = 0, working = 0, holidays = 0;
        const std::string mm = FormatNumZero("@@", static_cast<long double>(m));
        constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const int last = kDays[m - 1] + (m == 2 && stageYear % 4 == 0 ? 1 : 0);
        fKalendar().svatky("01" + mm + yy, FormatNumZero("@@", static_cast<long double>(last)) + mm + yy, off, working,
                           holidays);
        workingDays += working;
    }

    // The averages are kept in the unit of the period they serve: the
    // fourth quarter's those of the next year (per hour from 2021, the
    // fourth quarter of 2020 already).
    const std::string parFile = DataPath(std::string(kAveragesMarkFile));
    const int served = choice.period == AveragePeriod::Quarter4 ? year + 1 : year;
    const bool perHour = LeaveAveragePerHour(served);
    if (served >= kLeaveAverageHourlyFrom) ParSet(parFile, "MZPRD", "A");
    std::string cumulative(kCumulativeFile);
    if (choice.period == AveragePeriod::OldHoliday) {
        --year;
        cumulative = CumulativeArchiveName(year);
    }
    const std::string cumulativePath = DataPath(cumulative);
    if (FileSizeRetry(cumulativePath) <= 0) return Status::Failed("Nejsou data pro výpočet průměrů."_cp);
    ScopedDataLock cumulativeLock(cumulativePath, "R");
    std::vector<tCumulativeItem> items;
    if (Status s = ReadRecords(cumulativePath, items); !s) return s;

    if (choice.method == 1 || choice.method == 2)
        WriteProtocol("Způsob výpočtu : "_cp + std::string(choice.method == 1 ? kMethod1 : kMethod2));
    WriteProtocol("Zápis do pracovníků "_cp + (choice.write ? "A" : "N"));

    const std::string employeesPath = DataPath(std::string(kCurrentEmployeeFile));
    ScopedDataLock employeesLock(employeesPath, choice.write ? "W" : "R");
    std::vector<tEmployee> employees;
    if (Status s = ReadRecords(employeesPath, employees); !s) return s;
    std::map<std::string, std::size_t> byNumber;
    for (std::size_t i = 0; i < employees.size(); ++i) byNumber.emplace(UpperCz(employees[i].personalNo.view()), i);

    long double insuranceRate = 0, taxRate = 0;
    if (Result<const LegalYears*> law = DeliveredLegalYears(); law) {
        TellPastLastYear(**law, year);
        EstimateRatesOf(**law, year, insuranceRate, taxRate);
    } else {
        return Status::Failed(law.error());
    }

    Report report;
    report.year = FormatNumZero("####", static_cast<long double>(year));
    for (int m = 1; m <= 12; ++m)
        if (marked[static_cast<std::size_t>(m)]) report.months += FormatNum("##", static_cast<long double>(m)) + ", ";
    report.method = choice.method;
    report.perHour = perHour;
    report.stageYear = stageYear;
    OpenReport(kAveragesReport, kAveragesReportWidth);

    // Every employee's record and the standing items go in together.
    JournalAction action("mz92");
    tRecordTable standing;
    const bool carry = choice.period == AveragePeriod::Quarter4;
    // The fourth quarter's averages move each kept average to the old
    // leave's before they replace it: once a year. A run of the same year's
    // fourth quarter again (after a kill, or to write corrected averages)
    // finds the year in MZ.PAR and leaves the old leave's average as the
    // first run set it; the mark goes in with the employees.
    const std::string yearText = std::to_string(year);
    const bool oldAlreadyMoved = carry && ParGet(parFile, kAveragesMarkKey) == yearText;
    if (carry)
        for (const Status& s : standing.Open(kStandingItemsFile, StandingItemsSetup()))
            if (!s) ShowMessage(s.error());
    bool appended = false;
    bool asked = false;
    int rewardAnswer = 0;

    auto evaluate = [&](const std::string& personalNo, AverageInput& in) {
        const auto found = byNumber.find(UpperCz(personalNo));
        if (found == byNumber.end()) return;
        tEmployee& stored = employees[found->second];
        tEmployee e = stored;
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        if (static_cast<long double>(e.dailyHours) == 0) stored.dailyHours = e.dailyHours = 8;
        in.dailyHours = static_cast<long double>(e.dailyHours);
        in.activityKind = e.activityKind.str();
        in.method = choice.method;
        in.perHour = perHour;
        in.workingDays = workingDays;
        in.insuranceRate = insuranceRate;
        in.taxRate = taxRate;
        AverageResult r = EvaluateAverage(in);
        if (r.rewardsPresent && !asked && !r.agreementPath) {
            asked = true;
            rewardAnswer = choice.rewards ? choice.rewards() : 0;
        }
        in.rewardAnswer = rewardAnswer;
        r = EvaluateAverage(in);

        const std::string who = (e.personalNo.str() + " " + e.name.str()).substr(0, 36);
        if (r.agreementPath) {
            report.Line(e.personalNo.str() + " " + e.name.str() + " druh činnosi - "_cp + e.activityKind.str() +
                        " prům./hod.="_cp + FormatNum("####.##", r.perHour) + "(" + FormatNum("#####", in.sums[68]) +
                        "/" + FormatNum("###.##", in.sums[32] + r.hoursWorked) + ")");
        } else {
            report.Line(who + FormatNum(" ### ###.##-", r.stored) + FormatNum(" #######.##-", r.base + r.rewardShare) +
                        "->" + FormatNum("########.##-", r.previousYear) + FormatNum(" #####.##-", in.sums[1]) +
                        FormatNum(" #####.##-", r.hoursWorked) + FormatNum("#######.##", r.gross) + "/" +
                        FormatNum("#######.##", r.net));
            if (r.rewardShare != 0) {
                const std::string parts = CutAverage("########.##", r.base) + "/" + CutAverage("#####.##", r.hoursWorked) + ")+(" +
                                          CutAverage("########.##", r.rewardShare) + " /" + CutAverage("#####.##", r.fund) + ")";
                report.Line(perHour ? "(" + parts : "((" + parts + ")*" + CutAverage("##.##", in.dailyHours));
            }
        }
        if (choice.write) {
            if (choice.period == AveragePeriod::Quarter4 && !oldAlreadyMoved)
                stored.oldLeaveAverage = FormatNum("############.##", stored.leaveAverage);
            if (choice.period == AveragePeriod::OldHoliday)
                stored.oldLeaveAverage = FormatNum("############.##", r.stored);
            else
                stored.leaveAverage = r.stored;
            stored.grossNet = FormatNum("#######", r.gross) + "/" + FormatNum("#######", r.net);
            action.WriteRecord(employeesPath, static_cast<std::int32_t>(found->second + 1), stored);
        }
        if (carry) {
            for (auto [full, target] : {std::pair{r.fullSum2, r.targetKey2}, std::pair{r.fullSum4, r.targetKey4}}) {
                if (full == 0) continue;
                const std::int32_t row = FindStandingItem(standing, e.personalNo.view(),
                                                          static_cast<std::uint16_t>(target), kRewardSequence);
                tStandingItem item{};
                if (row > 0) {
                    standing.Read(row, RecordBytes(item));
                    item.amount = full;
                    action.WriteRecord(DataPath(std::string(kStandingItemsFile)), row, item);
                } else {
                    item.personalNo = e.personalNo.str();
                    item.key = static_cast<std::uint16_t>(target);
                    item.sequence = kRewardSequence;
                    item.amount = full;
                    item.costCentre = e.costCentre.str();
                    if (AppendStandingItem(standing, item)) appended = true;
                }
            }
        }
        report.Line("");
        ++report.line;
    };

    std::string current;
    AverageInput in = base;
    // The latest amount of each credit key, whatever the month.
    std::map<int, long double> credits;
    auto evaluateCurrent = [&] {
        in.creditSum = 0;
        for (const auto& [key, amount] : credits) in.creditSum += amount;
        evaluate(current, in);
    };
    for (const tCumulativeItem& item : items) {
        const std::string pn = item.personalNo.str();
        if (pn != current) {
            if (!current.empty()) evaluateCurrent();
            current = pn;
            in = base;
            credits.clear();
        }
        const int key = item.key;
        const int cls = key >= 1 && key <= kAverageKeys ? in.classes[static_cast<std::size_t>(key)] : 0;
        if (SumsIntoAverage(cls, key, item.month, choice.period, marked))
            in.sums[static_cast<std::size_t>(key)] += static_cast<long double>(item.amount);
        if (cls <= 1 && IsCreditKey(key)) credits[key] = static_cast<long double>(item.amount);
    }
    if (!current.empty()) evaluateCurrent();
    CloseReport();
    if (carry) standing.Close();
    const bool markYear = carry && choice.write && !oldAlreadyMoved && !action.Empty();
    if (markYear) {
        std::string content;
        if (const int rc = KeyFileContentWith(parFile, kAveragesMarkKey, yearText, content); rc != 0)
            return Status::Failed("Soubor "_cp + std::string(kAveragesMarkFile) + " nelze přečíst, průměry nebyly zapsány."_cp, rc);
        const std::string built = parFile + ".prm";
        if (const int rc = WriteWholeFile(built, content); rc != 0)
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + std::string(kAveragesMarkFile) +
                                  ", průměry nebyly zapsány."_cp, rc);
        action.Put(built, parFile);
    }
    if (!action.Empty())
        if (Status s = action.Commit(); !s) return s;
    // The cached key file as the disk holds it now.
    if (markYear) ParSet(parFile, kAveragesMarkKey, yearText);
    if (appended) SortItemFileAtClose(EmployeeSortJob::StandingItems, "Chyba pri sortu");
    return Status{};
}

void TfMZPRU::FormActivate() {
    if (runOnce_) return;
    runOnce_ = true;
    if (!JobGetIn(DataPath(""), "MZCOPYOK").empty()) {
        ShowMessage("Není dokončena obnova mezd z kopie"_cp);
        return;
    }
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage)) return;
    if (stage && stage->stage.view() == "NR" && stage->step != 'P') {
        ShowMessage("Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp);
        return;
    }
    if (stage && stage->stage.view() == "CM" && stage->step != '0') {
        ShowMessage("Jsou ropracovány čisté mzdy. Dokončete je"_cp);
        return;
    }
    const int stageYear = stage ? StrToIntLoose(stage->year.view()) : StrToIntLoose(PeriodYear());
    const int year = stage && StrToIntLoose(stage->month.view()) == 1 ? stageYear - 1 : stageYear;
    AverageRunChoice choice;
    choice.period = static_cast<AveragePeriod>(
        ChooseFromList(10, 10, NoHelp,
                       {"   I.čtvrtletí"_cp, "  II.čtvrtletí"_cp, " III.čtvrtletí"_cp, "  IV.čtvrtletí"_cp,
                        " Výběr měsíců"_cp, "Průměry na starou dovolenou"_cp},
                       " Volba období v roce "_cp + FormatNumZero("####", static_cast<long double>(year))));
    if (choice.period == AveragePeriod::Months) {
        std::vector<std::string> months = {" 1" + Spaces(30)};
        for (int m = 2; m <= 12; ++m) months.push_back(FormatNum("##", static_cast<long double>(m)));
        if (ChooseOptions(10, 10, NoHelp, months, "Vyberte měsíce-označ myší nebo kl.Mezera"_cp))
            for (int m = 1; m <= 12; ++m)
                choice.months[static_cast<std::size_t>(m)] = UpperCz(DialogResults(m)).starts_with("A");
    }
    choice.method = ChooseFromList(10, 10, NoHelp, {std::string(kMethod1), std::string(kMethod2)}, " Způsob výpočtu "_cp);
    choice.write = AskYesNo(10, 10, " Zapsat do pracovníků "_cp);
    choice.rewards = [] {
        return ChooseFromList(10, 10, NoHelp, {"        odpracovanou dobou         ", "        fondem pracovní doby"_cp},
                              " Odměny za delší období propočítat "_cp);
    };
    if (Status s = RunHolidayAverages(choice); !s) {
        if (!s.error().empty()) ShowMessage(s.error());
        return;
    }
    ShowReport(kAveragesReport);
}

TfMZPRU& fMZPRU() {
    static TfMZPRU window;
    return window;
}

void InstallHolidayAverages() {
    Modules().Register(handover::kHolidayAverages, [] {
        TfMZPRU& w = fMZPRU();
        w.ClearRunOnce();
        w.FormActivate();
    });
}

}  // namespace zido

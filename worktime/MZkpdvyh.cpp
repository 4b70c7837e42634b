// The evaluation of the working-time account: the report of the period,
// its proposals and their addition to the standing items.
#include "worktime/MZkpdvyh.h"

#include <algorithm>
#include <optional>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "employees/MzPS.h"
#include "gross/MealVouchers.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/label.h"
#include "reports/ReportSteps.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/customer.h"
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
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/record.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

constexpr int kEvaluationWidth = 132;
constexpr char kEvaluationEsc = 27;
constexpr int EvaluationCellX(int column) { return column * forms::kCellWidth; }
constexpr int EvaluationCellY(int row) { return row * forms::kCellHeight; }

long double KpdSum(const tKpdYear& r, KpdGroup g, const tKpdMonthMarks& months) {
    long double sum = 0;
    for (int m = 1; m <= 12; ++m)
        if (months[static_cast<std::size_t>(m - 1)]) sum += r.values[static_cast<int>(g)][m - 1];
    return sum;
}

// The days of the end month in a common year, as the period's end text
// carries them.
int EvaluationMonthDays(int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? kDays[month - 1] : 0;
}

struct EvaluationTotals {
    long double W = 0, F = 0, D = 0, T = 0, H = 0, FH = 0, O = 0, S = 0, P = 0;
    void Add(const tKpdEvaluation& e) {
        W += e.W;
        F += e.F;
        D += e.D;
        T += e.T;
        H += e.H;
        FH += e.FH;
        O += e.O;
        S += e.S;
        P += e.P;
    }
};

tStandingItem Proposal(const tEmployee& e, std::uint16_t key, long double amount) {
    tStandingItem item{};
    item.personalNo = e.personalNo.str();
    item.key = key;
    item.sequence = 0;
    item.amount = Real48(amount);
    item.costCentre = e.costCentre.str();
    return item;
}

}  // namespace

std::string tKpdEvaluatedPeriod::Mark() const {
    return RemoveBlanks(startMonth) + RemoveBlanks(startYear) + "-" + RemoveBlanks(endMonth) +
           RemoveBlanks(endYear);
}

tKpdMonthMarks KpdEvaluatedMonths(const tKpdEvaluatedPeriod& period) {
    // The texts of the period, 'DDMMYYYY': its first day and the last day
    // of its end month; their years decide.
    const int startMonth = StrToIntLoose(period.startMonth), endMonth = StrToIntLoose(period.endMonth);
    const std::string start = ("01" + period.startMonth + period.startYear).substr(0, 8);
    const std::string end =
        (FormatNumZero("@@", static_cast<long double>(EvaluationMonthDays(endMonth))) + period.endMonth + period.endYear).substr(0, 8);
    const std::string startYear = start.size() > 4 ? start.substr(4) : std::string();
    const std::string endYear = end.size() > 4 ? end.substr(4) : std::string();
    tKpdMonthMarks marks{};
    const auto mark = [&](int from, int to) {
        for (int m = std::max(from, 1); m <= std::min(to, 12); ++m) marks[static_cast<std::size_t>(m - 1)] = true;
    };
    if (startYear != endYear) {
        mark(startMonth, 12);
        mark(1, endMonth);
    } else {
        mark(startMonth, endMonth);
    }
    return marks;
}

tKpdEvaluation EvaluateKpdYear(const tKpdYear& year, const tKpdMonthMarks& months, const tKpdEmployeeBasis& basis) {
    tKpdEvaluation e;
    e.W = KpdSum(year, KpdGroup::EarnedWage, months) + KpdSum(year, KpdGroup::HolidayCompensation, months);
    e.F = KpdSum(year, KpdGroup::FixedWage, months);
    e.H = KpdSum(year, KpdGroup::WorkedHours, months) + KpdSum(year, KpdGroup::HolidayHours, months);
    e.FH = KpdSum(year, KpdGroup::FixedHours, months);
    e.D = e.W - e.F;
    e.O = e.H - e.FH;
    e.T = e.D > 0 ? e.D : 0;
    // The hourly average: a daily average by the employee's daily hours,
    // which are 8 when none are given.
    long double average = basis.leaveAverage;
    if (!basis.perHour) average /= basis.dailyHours != 0 ? basis.dailyHours : 8;
    e.S = e.O > 0 ? CeilCrowns(average * e.O * basis.overtimeRate) : 0;
    if (e.S < 0) e.S = 0;
    // The supplement is owed in full, whatever the wage top-up is.
    e.P = e.S;
    return e;
}

Result<std::vector<tStandingItem>> WriteKpdEvaluation(const tKpdEvaluationRun& run) {
    // The proposals of an earlier run go first: a run that fails leaves
    // none behind.
    if (const int rc = WriteWholeFile(kKpdProposalsFile, ""))
        return Status::Failed("Soubor "_cp + std::string(kKpdProposalsFile) + " nelze zapsat."_cp, rc);
    EmployeeLookup employees;
    if (Status s = employees.Open(std::string(kCurrentEmployeeFile)); !s) return s;
    std::vector<tStandingItem> proposals;
    OpenReport(kKpdEvaluationReport, kEvaluationWidth);
    int page = 0, lines = 100;
    const auto header = [&] {
        ++page;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine(CustomerName() + Spaces(60) + "Datum:" + TodayText());
        ReportLine(Spaces(25) + "Vyhodnocení mezd při kontu prac.doby "_cp + Spaces(26) + "L:" +
                   FormatNumOf("###", page));
        ReportLine("");
        ReportLine("Os.č. Jméno                             Mzda  Zál.fix  Rozdíl  DOPLATEK ZIDO    Hod.   H.fix "_cp
                   "Přesč.h.  Přesč.přípl. DOPLATEK PŘESČ."_cp);
        ReportLine(std::string(kEvaluationWidth, '-'));
        lines = 5;
    };
    EvaluationTotals totals;
    const tKpdEmployeeBasis common{.perHour = run.perHour, .overtimeRate = run.overtimeRate};
    for (const tKpdYear& row : run.rows) {
        const tEmployee* found = employees.Find(row.personalNo.view());
        if (!found) continue;
        tKpdEmployeeBasis basis = common;
        basis.leaveAverage = found->leaveAverage;
        basis.dailyHours = found->dailyHours;
        const tKpdEvaluation e = EvaluateKpdYear(row, run.months, basis);
        if (lines > run.pageLines) header();
        ReportLine(FitText(found->personalNo.str() + " " + found->name.str(), 36) + " " + FormatNumOf("#######", e.W) +
                   " " + FormatNumOf("#######", e.F) + " " + FormatNumOf("#######", e.D) + " " +
                   FormatNumOf("#########", e.T) + Spaces(7) + FormatNumOf("####.##", e.H) + " " +
                   FormatNumOf("####.##", e.FH) + " " + FormatNumOf("###.##", e.O) + Spaces(4) +
                   FormatNumOf("######", e.S) + FormatNumOf("###############", e.P));
        ++lines;
        totals.Add(e);
        if (e.T > 0) proposals.push_back(Proposal(*found, kKpdTopUpKey, e.T));
        if (e.P > 0) {
            proposals.push_back(Proposal(*found, kKpdOvertimeHoursKey, e.O));
            proposals.push_back(Proposal(*found, kKpdOvertimePayKey, e.P));
        }
    }
    ReportLine("      S O U Č T Y "_cp + Spaces(15) + FormatNumOf("###########", totals.W) +
               FormatNumOf("########", totals.F) + FormatNumOf("########", totals.D) + " " +
               FormatNumOf("#########", totals.T) + FormatNumOf("###########.##", totals.H) +
               FormatNumOf("#####.##", totals.FH) + FormatNumOf("####.##", totals.O) +
               FormatNumOf("##########", totals.S) + FormatNumOf("###############", totals.P));
    CloseReport();
    const std::string bytes(reinterpret_cast<const char*>(proposals.data()), proposals.size() * sizeof(tStandingItem));
    if (const int rc = WriteWholeFile(kKpdProposalsFile, bytes))
        return Status::Failed("Soubor "_cp + std::string(kKpdProposalsFile) + " nelze zapsat."_cp, rc);
    return proposals;
}

std::string KpdProposalsAddedFor() {
    std::vector<KeyFileEntry> entries;
    if (ReadKeyFileWhole(DataPath(kKpdSettingsFile), entries) != 0) return {};
    for (const KeyFileEntry& e : entries)
        if (UpperCz(e.key) == UpperCz(kKpdAddedKey)) return e.value;
    return {};
}

Result<int> AddKpdProposals(const std::vector<tStandingItem>& proposals, std::string_view periodMark) {
    if (!FinishJournals()) return Status::Failed("");
    const std::string folder = DataPath("");
    const std::string itemsPath = DataPath(kStandingItemsFile);
    const std::string settingsPath = DataPath(kKpdSettingsFile);
    // New items are appended under the logical lock of new items; the
    // counter of appended items and the settings under their own.
    ScopedDataLock newItems(DataPath(kStandingItemsLock), "W");
    ScopedDataLock jobLock(folder + "master.job", "W");
    ScopedDataLock settingsLock(settingsPath, "W");
    tRecordTable items;
    for (const Status& s : items.Open(kStandingItemsFile, StandingItemsSetup()))
        if (!s) return s;
    std::int32_t at = items.Count();
    JournalAction action("vyhkpd");
    std::vector<tStandingItem> placed;
    for (tStandingItem item : proposals) {
        // The lowest sequence the employee's key has free: an item of the
        // key entered by hand stays as it is beside the proposal.
        const auto taken = [&](std::uint8_t seq) {
            if (FindStandingItem(items, item.personalNo.view(), item.key, seq) > 0) return true;
            for (const tStandingItem& p : placed)
                if (p.key == item.key && p.sequence == seq &&
                    UpperCz(p.personalNo.view()) == UpperCz(item.personalNo.view()))
                    return true;
            return false;
        };
        std::uint8_t seq = 0;
        while (seq < 99 && taken(seq)) ++seq;
        if (taken(seq)) {
            items.Close();
            return Status::Failed(std::string(kItemExists));
        }
        item.sequence = seq;
        placed.push_back(item);
        action.WriteRecord(itemsPath, ++at, item);
    }
    if (!items.CounterKey().empty()) {
        std::string image;
        const auto more = [&](const std::string& now) {
            return FormatMask("#####", StrToIntLoose(now) + static_cast<std::int32_t>(placed.size()));
        };
        if (JobImageChangedIn(folder, items.CounterKey(), more, image) == 0) action.Write(folder + "master.job", 0, image);
    }
    std::string content;
    if (const int rc = KeyFileContentWith(settingsPath, kKpdAddedKey, periodMark, content); rc != 0) {
        items.Close();
        return Status::Failed("Soubor "_cp + std::string(kKpdSettingsFile) + " nelze přečíst, nic nebylo přidáno."_cp, rc);
    }
    const std::string built = settingsPath + ".vyh";
    if (const int rc = WriteWholeFile(built, content); rc != 0) {
        items.Close();
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + std::string(kKpdSettingsFile) +
                                  ", nic nebylo přidáno."_cp,
                              rc);
    }
    action.Put(built, settingsPath);
    const Status done = action.Commit();
    items.Close();
    if (!done) return done;
    // The cached key file as the disk holds it now.
    ParSet(settingsPath, kKpdAddedKey, periodMark);
    return static_cast<int>(placed.size());
}

// ---- the window ----

Tfmzkpdvyh::Tfmzkpdvyh()
    : Form("fmzkpdvyh"),
      ComboBox1(Add<forms::ComboBox>("ComboBox1")),
      ComboBox2(Add<forms::ComboBox>("ComboBox2")),
      ComboBox3(Add<forms::ComboBox>("ComboBox3")),
      ComboBox4(Add<forms::ComboBox>("ComboBox4")),
      Button1(Add<forms::Button>("Button1")) {
    SetCaption("Vyhodnocení konta pracovní doby"_cp);
    SetClientSize(EvaluationCellX(44), EvaluationCellY(8));
    forms::Label& heading = Add<forms::Label>("Label1");
    heading.SetCaption("  VYHODNOCOVANÉ OBDOBÍ  "_cp);
    heading.SetBounds(EvaluationCellX(10), EvaluationCellY(0), EvaluationCellX(24), forms::kCellHeight);
    forms::Label& dash = Add<forms::Label>("Label2");
    dash.SetCaption(" - ");
    dash.SetBounds(EvaluationCellX(20), EvaluationCellY(2), EvaluationCellX(3), forms::kCellHeight);
    std::vector<std::string> months, years;
    for (int m = 1; m <= 12; ++m) months.push_back(FormatNumZero("@@", static_cast<long double>(m)));
    for (int y = 2010; y <= 2020; ++y) years.push_back(std::to_string(y));
    forms::ComboBox* const combos[] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4};
    constexpr int kColumns[] = {2, 9, 24, 31};
    for (int i = 0; i < 4; ++i) {
        forms::ComboBox& c = *combos[i];
        c.SetStyle(forms::ComboStyle::kDropDown);
        c.SetItems(i % 2 == 0 ? months : years);
        c.SetBounds(EvaluationCellX(kColumns[i]), EvaluationCellY(2), EvaluationCellX(i % 2 == 0 ? 5 : 7),
                    forms::kCellHeight);
        c.SetTabOrder(i);
        c.OnChange([this] { ComboBox3Exit(); });
        c.OnExit([this] { ComboBox3Exit(); });
    }
    Button1.SetCaption("Proveď vyhodnocení "_cp);
    Button1.SetBounds(EvaluationCellX(10), EvaluationCellY(5), EvaluationCellX(22), forms::kCellHeight);
    Button1.SetTabOrder(4);
    Button1.OnClick([this] { Button1Click(); });
    // Esc on the button closes the window.
    Button1.OnKeyPress([this](char& ch) {
        if (ch != kEvaluationEsc) return;
        ch = 0;
        Close();
    });
    OnShow([this] { FormActivate(); });
}

tKpdEvaluatedPeriod Tfmzkpdvyh::Period() const {
    return {ComboBox1.Text(), ComboBox2.Text(), ComboBox3.Text(), ComboBox4.Text()};
}

void Tfmzkpdvyh::FormActivate() {
    const std::string file = DataPath(kKpdSettingsFile);
    ComboBox1.SetText(ParGet(file, "mesz"));
    ComboBox2.SetText(ParGet(file, "rokz"));
    ComboBox3.SetText(ParGet(file, "mesk"));
    ComboBox4.SetText(ParGet(file, "rokk"));
    months_ = KpdEvaluatedMonths(Period());
    Button1.SetFocus();
}

void Tfmzkpdvyh::ComboBox3Exit() { months_ = KpdEvaluatedMonths(Period()); }

void Tfmzkpdvyh::Button1Click() {
    months_ = KpdEvaluatedMonths(Period());
    // 1. The month of the stage not yet through the net-wage run.
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage)) return;
    if (!stage) {
        const std::string path = DataPath(kStageFile);
        if (FileSizeRetry(path) < 0) WriteWholeFile(path, "");
    } else if (stage->stage.view() != "CM") {
        const int month = StrToIntLoose(stage->month.view());
        if (month >= 1 && month <= 12 && months_[static_cast<std::size_t>(month - 1)] &&
            !AskYesNo(20, 10,
                      "Pro správné vyhodnocení musíte napřed zpracovat Čisté mzdy. Pokračovat ve vyhodnocování?"_cp))
            return;
    }
    // The overtime supplement's rate of the period's last month.
    const tKpdEvaluatedPeriod period = Period();
    int year = StrToIntLoose(period.endYear);
    if (year <= 0) year = StrToIntLoose(PeriodYear());
    const int month = std::clamp(StrToIntLoose(period.endMonth), 1, 12);
    Result<const LegalYears*> law = DeliveredLegalYears();
    if (!law) {
        ShowMessage(law.error());
        return;
    }
    TellPastLastYear(**law, year);

    tKpdEvaluationRun run;
    run.months = months_;
    run.overtimeRate = (*law)->Value("overtimeSupplementRate", year, month);
    run.pageLines = ReportPageLength();
    // The cards' averages are read in the unit of the processing period.
    run.perHour = LeaveAveragePerHour();

    // 2. and 4. The year table, the rows the user marks or all of them.
    TfMZKPDNAR& table = fMZKPDNAR();
    table.OpenRecords(1);
    const bool choose = AskYesNo(20, 10, "Vybrat pracovníky ?"_cp);
    if (choose) {
        table.SetHelpLine("  Ins=označ pracovníka    Esc=ukončení výběru pracovníků "_cp);
        table.ShowModal();
    }
    {
        const std::string path = DataPath(kKpdYearFile);
        ScopedDataLock lock(path, "R");
        std::vector<tKpdYear> records;
        if (Status s = ReadRecords(path, records); !s) {
            table.Finish();
            ShowMessage(s.error());
            return;
        }
        for (std::size_t i = 0; i < records.size(); ++i)
            if (!choose || table.IsMarked(ListRecord(static_cast<int>(i + 1)))) run.rows.push_back(records[i]);
    }
    table.Finish();

    // 5. to 7. The report and the proposals.
    const Result<std::vector<tStandingItem>> written = WriteKpdEvaluation(run);
    if (!written) {
        ShowMessage(written.error());
        return;
    }
    ShowReport(kKpdEvaluationReport);
    if (written.value().empty()) return;

    // 8. The proposals into the standing items, once a period unless asked.
    if (!AskYesNo(20, 10, "Přidat vyhodnocené doplatky a příplatky za přesčasy do mezd?"_cp)) return;
    const std::string mark = period.Mark();
    if (KpdProposalsAddedFor() == mark &&
        !AskYesNo(20, 10,
                  "Doplatky a příplatky období "_cp + CutBlanks(period.startMonth) + "/" + CutBlanks(period.startYear) +
                      " - " + CutBlanks(period.endMonth) + "/" + CutBlanks(period.endYear) +
                      " už byly do mezd přidány. Přidat je znovu?"_cp,
                  YesNoDefault::No))
        return;
    if (!WhoHoldsFile(DataPath(kStandingItemsUpdateLock)).empty()) {
        ShowMessage("Aktualizaci PS užívá právě jiný uživatel"_cp);
        return;
    }
    const ScopedDataLock held(DataPath(kStandingItemsUpdateLock), "W");
    TfMzPS& list = fMzPS();
    if (list.Showing()) return;
    const Result<int> added = AddKpdProposals(written.value(), mark);
    if (!added) {
        if (!added.error().empty()) ShowMessage(added.error());
        return;
    }
    list.OpenList();
    list.ShowModal();
    list.MarkChanged();
    list.Finish();
    ShowMessage("Proveďte nové zpracování Čistých mezd"_cp);
}

Tfmzkpdvyh& fmzkpdvyh() {
    static Tfmzkpdvyh window;
    return window;
}

void InstallWorkingTimeEvaluation() {
    Modules().Register(handover::kWorkingTimeEvaluation, [] { fmzkpdvyh().ShowModal(); });
}

}  // namespace zido

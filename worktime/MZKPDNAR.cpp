// The overview report of the working-time account's year table.
#include "worktime/MZKPDNAR.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/customer.h"
#include "services/common/message.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/record.h"
#include "services/records/WorkingTimeAccount.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/Volby.h"

namespace zido {

namespace {

constexpr int kOverviewWidth = 132;

long double KpdValue(const tKpdYear& r, KpdGroup g, int month) {
    return r.values[static_cast<int>(g)][month - 1];
}

std::vector<tKpdYear> ReadKpdYearTable() {
    const std::string path = DataPath(kKpdYearFile);
    ScopedDataLock lock(path, "R");
    std::string bytes;
    if (FileSizeRetry(path) < static_cast<std::int64_t>(sizeof(tKpdYear)) || ReadWholeFile(path, bytes) != 0)
        return {};
    return RecordsOfBytes<tKpdYear>(bytes);
}

}  // namespace

void WriteKpdYearOverview(const tKpdMonthMarks& months, int pageLines) {
    const std::vector<tKpdYear> records = ReadKpdYearTable();
    OpenReport("MZKPD", kOverviewWidth);
    if (records.empty()) {
        ReportLine("Nejsou data");
        CloseReport();
        return;
    }
    std::vector<int> chosen;
    for (int m = 1; m <= 12; ++m)
        if (months[static_cast<std::size_t>(m - 1)]) chosen.push_back(m);
    int page = 0, counter = 100;
    auto pageHead = [&] {
        ++page;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine(CustomerName() + Spaces(55) + "Datum:" + TodayText());
        ReportLine(Spaces(25) + "Přehled mezd při kontu prac.doby "_cp + Spaces(25) + "L:" + FormatNum("###", page));
        ReportLine("");
        std::string month = "               měsíc:"_cp, worked = "Os.č.   Odpr.+svátek:"_cp,
                    fixed = "Jméno   Zálohový fix:"_cp;
        for (int m : chosen) {
            month += FormatNum("##", m) + Spaces(13);
            worked += "hod.  mz+náhr. "_cp;
            fixed += "hod.  fix.mzda ";
        }
        ReportLine(month);
        ReportLine(worked + "   ROZDÍL "_cp);
        ReportLine(fixed + " hod. příjem "_cp);
        ReportLine(std::string(kOverviewWidth, '-'));
        counter = 7;
    };
    long double hoursDifference = 0, wageDifference = 0;
    for (const tKpdYear& r : records) {
        if (counter >= pageLines) pageHead();
        long double worked = 0, earned = 0, fixedHours = 0, fixedWage = 0;
        std::string first = r.personalNo.str() + Spaces(15), second = FitText(r.name.view(), 20);
        for (int m : chosen) {
            const long double hours = KpdValue(r, KpdGroup::WorkedHours, m) + KpdValue(r, KpdGroup::HolidayHours, m);
            const long double wage =
                KpdValue(r, KpdGroup::EarnedWage, m) + KpdValue(r, KpdGroup::HolidayCompensation, m);
            const long double paidHours = KpdValue(r, KpdGroup::FixedHours, m);
            const long double paidWage = KpdValue(r, KpdGroup::FixedWage, m);
            worked += hours;
            earned += wage;
            fixedHours += paidHours;
            fixedWage += paidWage;
            first += FormatNumOf("###.#", hours) + FormatNumOf("#########", wage) + " ";
            second += FormatNumOf("###.#", paidHours) + FormatNumOf("#########", paidWage) + " ";
        }
        ReportLine(first);
        ReportLine(second + FormatNumOf("###.##", worked - fixedHours) + FormatNumOf("#######", earned - fixedWage));
        hoursDifference += worked - fixedHours;
        wageDifference += earned - fixedWage;
        counter += 2;
    }
    ReportLine("");
    ReportLine("Celkový rozdíl v hodinách : "_cp + CutBlanksLeft(FormatNumZero("#####@.##", Real48(hoursDifference))) +
               "       ve mzdě : "_cp + CutBlanksLeft(FormatNumZero("#######@", Real48(wageDifference))) + " Kč"_cp);
    CloseReport();
}

TfMZKPDNAR& fMZKPDNAR() {
    static TfMZKPDNAR window;
    return window;
}

void TfMZKPDNAR::OpenRecords(int caller) {
    if (caller == 0) {
        std::optional<tProcessingStage> stage;
        if (ReadStageLocked(stage)) {
            if (!stage) {
                const std::string path = DataPath(kStageFile);
                if (FileSizeRetry(path) < 0) WriteWholeFile(path, "");
            } else if (stage->stage.view() != "CM") {
                ShowMessage(std::string(kKpdStageWarning) + stage->month.str() +
                            " nemusí být aktuální. Pro jejich aktualizaci zpracujte Čisté mzdy"_cp);
            }
        }
    }
    OpenList();
    const struct {
        const char* name;
        std::string_view caption;
    } disabled[] = {
        {"A1", "Oprava věty  &MEZERA"_cpv}, {"b1", "&Nová věta"_cpv}, {"c1", "&Zruš větu "_cpv},
        {"d1", "&Hledej záznam"_cpv},       {"e1", "&Roční přehled soc.poj.a zdrav.poj."_cpv},
    };
    for (const auto& d : disabled)
        if (forms::MenuItem* item = PopupMenu1.Find(d.name)) {
            item->SetCaption(std::string(d.caption));
            item->SetVisible(true);
            item->SetEnabled(false);
            item->OnClick([] {});
        }
    if (forms::MenuItem* item = PopupMenu1.Find("h1")) {
        item->SetCaption("&Opis");
        item->SetVisible(true);
        item->SetEnabled(true);
        item->SetShortCut(forms::kCtrlCode + 'O');
        item->OnClick([] { PrintKpdYearOverview(); });
    }
}

void TfMZKPDNAR::DisplaySwitches(int which) {
    if (which != 0) return;
    NewAllowed = false;
    DeleteAllowed = false;
}

void TfMZKPDNAR::EditRecord() {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    ReadRecord(CurrentRow);
    UnpackRecord();
    KeepStartValues();
    EditWindow();
}

void InstallWorkingTimeRecords() {
    Modules().Register(handover::kWorkingTimeRecords, [](int caller) -> TfRol* {
        fMZKPDNAR().OpenRecords(caller);
        return &fMZKPDNAR();
    });
    Modules().Register(handover::kWorkingTimeRecordsSwitches, [](int which) { fMZKPDNAR().DisplaySwitches(which); });
}

void PrintKpdYearOverview() {
    tKpdMonthMarks months{};
    if (FileSizeRetry(DataPath(kKpdYearFile)) >= static_cast<std::int64_t>(sizeof(tKpdYear))) {
        std::vector<std::string> items;
        for (int m = 1; m <= 12; ++m) items.push_back(FormatNum("##", m));
        items[0].resize(32, ' ');
        if (ChooseOptions(20, 10, NoHelp, items, "Vyberte měsíce-označ myší nebo kl.Mezera"_cp))
            for (int m = 1; m <= 12; ++m) months[static_cast<std::size_t>(m - 1)] = DialogResults(m) == "A";
    }
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    WriteKpdYearOverview(months, pageLines);
    ShowReport("MZKPD");
}

}  // namespace zido

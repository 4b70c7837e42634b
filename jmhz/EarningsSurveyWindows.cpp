#include "jmhz/EarningsSurveyWindows.h"

#include <cstring>

#include "platform/os/end_request.h"
#include "registers/Kalendar.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

Tfiscpmi16::Tfiscpmi16() : TfSoub("fiscpmi16") {}

Tfiscpmi16& fiscpmi16() {
    static Tfiscpmi16 window;
    return window;
}

void Tfiscpmi16::OpenCompanyData() {
    DeclareFields(kSurveyCompanyFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(kSurveyCompanyFile),
           .listCaption = " Údaje o firmě "_cp,
           .listKeyLine = " Mezera=oprav  ESC=ven "_cp,
           .editCaption = " Údaje o firmě "_cp,
           .editKeyLine = " F2=zápis   ESC=ven "_cp,
           .list = {3, 3, 78, 10},
           .edit = {4, 2, 78, 24}});
    SetCaption("Údaje o firmě (struktura dat od roku 2016) "_cp);
    PackFields();
    blank_ = rec_;
}

void Tfiscpmi16::EditRecord() {
    for (int f = kSurveyFirstRunField; f <= static_cast<int>(std::size(kSurveyCompanyFields)); ++f) FieldState[f] = 0;
    if (RowCount < 1) {
        // The employer's identification from the company record of the
        // payroll, once: afterwards the record is the user's.
        TfMzFma& firm = fMzFma();
        firm.LoadCompany();
        tCompany company = firm.Template();
        if (firm.GetRowCount() >= 1) {
            firm.ReadRecord(1);
            company = firm.Record();
        }
        firm.Finish();
        rec_ = blank_;
        rec_.ico = FitText(company.ico.view(), 8);
        rec_.name = FitText(FitText(company.companyName.view(), 30) + Spaces(15), 45);
        rec_.street = FitText(FitText(company.street.view(), 30) + Spaces(7), 37);
        rec_.town = FitText(company.town.view(), 30);
        rec_.postCode = FitText(company.postCode.view(), 5);
        AppendRecord(0);
    }
    CurrentRow = 1;
    TfSoub::EditRecord();
}

namespace {

bool AskedToEnd() { return os::EndRequested(); }

// The year of the processing period, or this year without a stage.
std::string StageYear() {
    const std::string path = DataPath(kStageFile);
    ScopedDataLock lock(path, "W");
    std::string bytes;
    if (FileSizeRetry(path) >= 1 && ReadWholeFile(path, bytes, 4096) == 0 && bytes.size() >= sizeof(tProcessingStage)) {
        tProcessingStage stage;
        std::memcpy(&stage, bytes.data(), sizeof stage);
        return FitText(stage.year.view(), 4);
    }
    return "20" + TodayText().substr(6, 2);
}

}  // namespace

bool EarningsSurveyOutput() {
    const SurveySettings settings = SurveySettingsOfDataFolder();

    if (!AskValues(10, 10, NoHelp, {"Výkaz za rok RRRR"_cp, StageYear()}, ""))
        return false;
    const int year = StrToIntLoose(DialogResults(1).substr(0, 4));
    if (year < 1900 || year > 2999) {
        ShowMessage("Chybný rok "_cp + DialogResults(1).substr(0, 4));
        return false;
    }
    const std::string yyyy = FormatNumZero("@@@@", Real48(static_cast<long double>(year)));

    std::vector<std::string> texts(kSurveyPeriodTexts.begin(), kSurveyPeriodTexts.end());
    const int choice = ChooseFromList(30, 8, NoHelp, texts, (" Volba období v roce "_cp + yyyy).substr(0, 25));
    if (choice < 1 || choice > static_cast<int>(texts.size())) return false;  // Esc: nothing written
    std::vector<int> months;
    if (choice == kSurveyChosenMonths) {
        if (!AskValues(10, 10, NoHelp, {"Měsíce : "_cp, Spaces(30)},
                       "Vyjmenujte měsíce které se mají zpracovat. Oddělte je čárkou nebo mezerou."_cp))
            return false;
        months = SurveyTypedMonths(DialogResults(1));
    }
    const std::optional<SurveyPeriod> period = MakeSurveyPeriod(year, choice, months);
    if (!period) {
        ShowMessage("Nebyl zadán žádný měsíc 1 až 12, výstup ISCP se nevytváří."_cp);
        return false;
    }

    // The holidays of the calendar up to the end of the period.
    TfKalendar& calendarWindow = fKalendar();
    for (;;) {
        std::int32_t off = 0, working = 0, holidays = 0;
        calendarWindow.svatky("0101" + yyyy, period->endDdmm + yyyy, off, working, holidays);
        if (AskYesNo(0, 0,
                     "Počet označených svátků v plánovacím kalendáři za sledované období : "_cp +
                         RemoveBlanks(FormatNum("##", Real48(static_cast<long double>(holidays)))) +
                         ".  Je to vpořádku ?"_cp))
            break;
        if (AskedToEnd()) return false;
        calendarWindow.ShowModal();
        if (AskedToEnd()) return false;
    }

    FlashMessage("Čekejte, vytvářím výstupní soubory"_cp);
    SurveyRunResult result;
    const Status done = RunEarningsSurvey(*period, settings, calendarWindow.Calendar(), result);
    calendarWindow.done();
    FlashClose();
    if (!done) {
        ShowMessage(done.error());
        return false;
    }
    for (const std::string& message : result.messages) ShowMessage(message);
    OpenReport("mp_o", 160);
    for (const std::string& line : result.report) ReportLine(line);
    CloseReport();
    ShowMessage(SurveyClosingMessage(result.sums));
    return true;
}

void InstallEarningsSurvey() {
    using namespace handover;
    Modules().Register(kSurveyCompanyData, []() -> TfSoub* {
        fiscpmi16().OpenCompanyData();
        return &fiscpmi16();
    });
    // The run reads the record as the edit stored it in "mi16.dta".
    Modules().Register(kSurveyCompanyRecord, [](std::string_view) {});
    Modules().Register(kSurveyOutput, [] { return EarningsSurveyOutput(); });
}

}  // namespace zido

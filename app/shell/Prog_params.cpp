// The payroll parameters command of the main menu: the values of "MZ.PAR",
// the value form until the two checked answers are valid, the write-back,
// the recalculation of the holiday averages and the advance-tax button.
#include "app/shell/Prog_params.h"

#include <stdexcept>

#include "employees/Employee.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "ui/dialogs/Dotazy_.h"
#include "services/common/ModuleRegistry.h"
#include "app/shell/Prog.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

// Characters of a stored value the dialog shows.
constexpr std::size_t kShownWidth = 8;

constexpr std::string_view kParameterFile = "MZ.PAR";
constexpr std::string_view kCaption = "Nastavení parametrů"_cpv;
// The name of the holiday averages in the protocol and in the message of
// a module that is not there.
constexpr std::string_view kAveragesName = "Průměry"_cpv;

// The first character of the upper-cased answer is one of `allowed`.
bool BeginsWithOneOf(std::string_view answer, std::string_view allowed) {
    const std::string upper = UpperCz(answer);
    return !upper.empty() && allowed.find(upper.front()) != std::string_view::npos;
}

void Store(std::size_t i, const std::vector<std::string>& answers) {
    const PayrollParameter& p = kPayrollParameters[i];
    ParSet(DataPath(kParameterFile), p.key, StoredParameter(p, answers[i]));
}

// The warning, its protocol line and one run of the holiday averages. The
// averages' window clears its run-once flag itself, so that they are
// computed again also when they ran earlier in this run of the program.
void RecalculateHolidayAverages() {
    ShowMessage(kHolidayAverageWarning);
    std::string_view line = kHolidayAverageWarning;
    if (!line.empty() && line.back() == '.') line.remove_suffix(1);
    WriteProtocol(line);
    WriteProtocol("  START - "_cp + std::string(kAveragesName));
    if (const auto* averages = Modules().Find(handover::kHolidayAverages)) (*averages)();
    else ShowNotAvailable(kAveragesName);
    WriteProtocol("  KONEC - "_cp + std::string(kAveragesName));
}

// The advance-tax button follows the stored switch, when the main window exists.
void ShowAdvanceTaxSwitch() {
    const bool on = ParGet(DataPath("MZ.par"), kPayrollParameters[kAdvanceTaxParameter].key) == "A";
    if (TForm1* main = MainWindowIfAny()) main->MenuButton("bzaldan").SetEnabled(on);
}

}  // namespace

std::vector<std::string> PayrollParameterValues(std::string_view periodYear) {
    const std::string file = DataPath(kParameterFile);
    std::vector<std::string> values;
    values.reserve(kPayrollParameters.size());
    for (const PayrollParameter& p : kPayrollParameters) {
        std::string value = ParGet(file, p.key).substr(0, kShownWidth);
        if (value.empty()) value = std::string(p.fallback);
        values.push_back(std::move(value));
    }
    // The unit the cards read their holiday averages in from 2021, whatever
    // is stored.
    if (StrToFloatLoose(periodYear) >= kLeaveAverageHourlyFrom) values[kHolidayAverageParameter] = "A";
    return values;
}

bool PayrollAnswersValid(const std::vector<std::string>& answers) {
    if (answers.size() <= kHealthListSortParameter) return false;
    return BeginsWithOneOf(answers[kPostingDateParameter], "AO") &&
           BeginsWithOneOf(answers[kHealthListSortParameter], "JO");
}

std::string StoredParameter(const PayrollParameter& parameter, std::string_view answer) {
    return parameter.storing == ParameterStoring::kNoBlanksUpperCase ? UpperCz(RemoveBlanks(answer))
                                                                      : UpperCz(answer);
}

void PayrollParametersCommand() {
    const std::vector<std::string> shown = PayrollParameterValues(PeriodYear());
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < kPayrollParameters.size(); ++i) {
        texts.emplace_back(kPayrollParameters[i].prompt);
        texts.push_back(shown[i]);
    }

    // The answers count whether the form was confirmed or left with Esc;
    // an invalid pair brings the form back with the values read at first.
    std::vector<std::string> answers;
    do {
        AskValues(10, 10, NoHelp, texts, kCaption);
        answers.clear();
        for (std::size_t i = 0; i < kPayrollParameters.size(); ++i)
            answers.push_back(DialogResults(static_cast<int>(i) + 1));
    } while (!PayrollAnswersValid(answers));

    for (std::size_t i = 0; i <= kHolidayAverageParameter; ++i) Store(i, answers);
    // The comparison is made on the text as typed: "a" where "A" was shown
    // counts as a change.
    if (answers[kHolidayAverageParameter] != shown[kHolidayAverageParameter]) RecalculateHolidayAverages();
    for (std::size_t i = kHolidayAverageParameter + 1; i < kAdvanceTaxParameter; ++i) Store(i, answers);
    Store(kAdvanceTaxParameter, answers);
    ShowAdvanceTaxSwitch();
    for (std::size_t i = kAdvanceTaxParameter + 1; i < kPayrollParameters.size(); ++i) Store(i, answers);
    // The settings confirmed are on disk when the command ends; a file that
    // cannot be written is said by the write-back, naming it.
    ParFlush();
}

void SetUpNewCompanyParameters() {
    // Only a file missing from a folder that is there counts: a file held,
    // or a data folder not reached, is no sign of a new company.
    constexpr std::int64_t kMissingFile = -2;
    for (std::string_view file : {kParameterFile, kCurrentEmployeeFile, kStageFile})
        if (FileSizeRetry(DataPath(file)) != kMissingFile) return;
    ParSet(DataPath(kParameterFile), kPayrollParameters[kHolidaysWorkedParameter].key, kNewCompanyHolidaysWorked);
    ParFlush();
}

void InstallPayrollParametersCommand() {
    Modules().Register(handover::kPayrollParametersCommand, [] { PayrollParametersCommand(); });
}

}  // namespace zido

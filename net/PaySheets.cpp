#include "net/PaySheets.h"

#include "employees/EmployeeScramble.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/sort.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::pay {

namespace {

// A file that cannot be opened is told by the open: the failure carries no
// text of its own.
template <class T>
Status ReadAll(tRecFile& f, std::string_view name, std::vector<T>& out) {
    if (!RecFileOpen(f, name, 'I', sizeof(T))) return Status::Failed("");
    out.resize(static_cast<std::size_t>(f.count()));
    for (T& r : out) RecFileRead(f, &r);
    return {};
}

}  // namespace

Status SheetLines::Open() { return ReadAll(file_, kSheetFile, lines_); }

Status EmployeeTable::Open(bool lock) {
    if (lock) return ReadAll(file_, kCurrentEmployeeFile, records_);
    tRecFile f;
    if (int rc = RecFileOpenShared(f, DataPath(kCurrentEmployeeFile), sizeof(tEmployee),
                                   {.lock = RecFileShare::Lock::None, .write = false, .protocol = false}))
        return Status::Failed("Soubor "_cp + std::string(kCurrentEmployeeFile) + " nelze otevřít."_cp, rc);
    records_.resize(static_cast<std::size_t>(f.count()));
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (int rc = RecFileReadAt(f, static_cast<std::int32_t>(i + 1), &records_[i]))
            return Status::Failed("Soubor "_cp + std::string(kCurrentEmployeeFile) + " nelze přečíst."_cp, rc);
    RecFileClose(f);
    return {};
}

const tEmployee* EmployeeTable::Find(std::string_view personalNo) {
    const std::int32_t n = static_cast<std::int32_t>(records_.size());
    const std::int32_t at = BinarySearchCb(
        UpperCz(personalNo), 1, n,
        [&](std::int32_t i) { return UpperCz(records_[static_cast<std::size_t>(i - 1)].personalNo.view()); }, 0);
    if (at < 1) return nullptr;
    found_ = records_[static_cast<std::size_t>(at - 1)];
    if (ScrambleSwitch()) UnscrambleEmployee(found_);
    return &found_;
}

Status OpenReportOverSheets(std::string_view report, int width, SheetLines& sheets, EmployeeTable& employees,
                            bool lockEmployees) {
    OpenReport(report, width);
    Status opened = sheets.Open();
    if (opened) opened = employees.Open(lockEmployees);
    if (!opened) CloseReport();
    return opened;
}

std::string PrintedAmounts::Format(std::string_view mask, Real48 amount, std::string_view who) {
    if (FitsMask(mask, amount)) return FormatNum(mask, amount);
    const std::string whose = who.empty() ? "Součet"_cp : "Částka pracovníka "_cp + CutBlanksRight(who);
    tooWide_.push_back(whose + " " + CutBlanks(RealStr(amount, 1, 2)));
    return std::string(mask.size(), '*');
}

void PrintedAmounts::Tell(std::string_view report) const {
    for (const std::string& what : tooWide_)
        ShowMessage(what + " se do sestavy "_cp + std::string(report) + " nevejde, místo ní jsou hvězdičky."_cp);
}

std::string PayPointText(std::uint8_t payPoint) { return IntToStrWidth(payPoint, 2); }
std::string LineNumber(const tSheetLine& line) { return UpperCz(line.personalNo.view()); }
std::string ReportHeading() { return FitText(Settings().MONPAR, 24); }
int RunYear(const tNetRunContext& run) { return StrToIntLoose(run.currentYear.view()); }
int RunMonth(const tNetRunContext& run) { return StrToIntLoose(run.currentMonth.view()); }
std::string MonthText(const tNetRunContext& run) { return run.currentMonth.str(); }
std::string YearText(const tNetRunContext& run) { return run.currentYear.str(); }

}  // namespace zido::pay

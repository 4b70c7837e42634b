/*
 * Runs the window over the shift plans and prints them as a report. During editing, FieldAccepted
 * fills the key or a day from a dialog and then passes through FieldExit, where times and day
 * codes are checked and the days get their weekday labels. For printing, K1Click reopens the file,
 * sorts it when due and possible, and hands copies of the plans to ShiftPlanReportLines, which
 * touches neither window nor file. Other units reach the one window through fDoPlanSm or the
 * registered opener.
 */
#include "attendance/DoPlanSm.h"

#include <cmath>

#include "employees/AttendanceExport.h"
#include "registers/CodeListLookup.h"
#include "registers/Kalendar.h"
#include "services/common/dates.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The fields of the edit window (from 1).
constexpr int kPlanKeyField = 1;
constexpr int kMorningFromField = 2;
constexpr int kLastTimeField = 7;
constexpr int kFirstDayField = 10;
constexpr int kLastDayField = 40;

// A shift time's check: the message of the first rule it breaks, none
// when it is a time of day from 0.00 to 24.00.
std::string_view ShiftTimeFault(long double value) {
    // Rounding comes first because a value such as 7.30 has no exact binary form; times 100 it
    // becomes the whole number 730, split into 7 and 30. 24.30 passes both range checks and is
    // stopped only by the last one, while -0.30 gives hours 0 and minutes -30 and fails on the
    // minutes.
    const long long n = std::llround(value * 100);
    const long long hours = n / 100, minutes = n % 100;
    if (hours > 24 || hours < 0) return "Hodiny jsou mimo rozsah 0-24";
    if (minutes > 59 || minutes < 0) return "Minuty jsou mimo rozsah 0-59";
    if (n > 2400) return "Čas nemůže být větší než 24.00"_cpv;
    return {};
}

std::string PlanTimes(const Real48& from, const Real48& to) {
    return FormatNumZero("@@.@@", from) + "-" + FormatNumZero("@@.@@", to);
}

}  // namespace

TfDoPlanSm::TfDoPlanSm() {
    struct Item {
        const char* name;
        std::string caption;
        int ctrl;
        bool enabled;
    };
    const Item items[] = {
        {"Opravavety1", "Oprava věty  &MEZERA"_cp, 0, false},
        {"Novavta1", "&Nová věta"_cp, 0, false},
        {"Zrusvetu1", "&Zruš větu"_cp, 0, false},
        {"Hledejzaznam1", "&Hledej záznam"_cp, 0, false},
        {"K1", "&Opis", 'O', true},
    };
    // Every enabled entry is wired to K1Click, so enabling another one in the table would make it
    // print the report.
    for (const Item& i : items) {
        forms::MenuItem& item = PopupMenu1.Add(i.name, i.caption, i.ctrl ? forms::kCtrlCode + i.ctrl : 0);
        item.SetEnabled(i.enabled);
        if (i.enabled) item.OnClick([this] { K1Click(); });
    }
    SetPopupMenu(&PopupMenu1);
}

void TfDoPlanSm::RecordKey(int row, std::string& key) {
    TfCodeListOf::RecordKey(row, key);
    key = UpperCz(key);
}

void TfDoPlanSm::Help(int) { ShowHelpTopic("\\do\\do", "Plán směn"_cp); }

void TfDoPlanSm::ChooseShift(std::string& text) {
    static constexpr std::string_view kCodes[] = {"R", "O", "N", " "};
    // The blank is set before asking, so a dialog left without a choice replaces the old code by a
    // free day, the same value as item 4.
    text = " ";
    const int item = ChooseFromList(10, 10, NoHelp, {"Ranní"_cp, "Odpolední"_cp, "Noční"_cp, "Volný den"_cp}, "Vyberte");
    if (item >= 1 && item <= 4) text = std::string(kCodes[item - 1]);
}

void TfDoPlanSm::FieldAccepted(int field, std::string& text) {
    if (field == kPlanKeyField) {
        // When AskValues returns false the key stays as typed. Otherwise 2026, 3 and A give
        // "202603A"; a missing group becomes a blank, so that the key keeps its 7 characters.
        if (AskValues(10, 10, NoHelp, {"Rok RRRR", "    ", "Měsíc MM"_cp, "  ", "Skupina", " "}, "Zadejte RRRRMMS")) {
            const std::string group = RemoveBlanks(DialogResults(3));
            text = FitText(DialogResults(1), 4).substr(0, 4) + FormatNumZero("@@", StrToIntLoose(DialogResults(2))) +
                   (group.empty() ? std::string(" ") : group.substr(0, 1));
        }
    } else if (field >= kFirstDayField && field <= kLastDayField) {
        ChooseShift(text);
    }
    FieldExit(field, text);
}

void TfDoPlanSm::FieldExit(int field, std::string& text) {
    TfCodeListOf::FieldExit(field, text);
    if (field >= kMorningFromField && field <= kLastTimeField) {
        const std::string_view fault = ShiftTimeFault(StrToFloatLoose(text));
        // The flag is written on both outcomes, so a corrected time clears it. A faulty time is
        // emptied and ends the method, which for the morning start also skips the weekday labels.
        FieldInvalid[field] = fault.empty() ? 0 : 1;
        if (!fault.empty()) {
            ShowMessage(fault);
            text.clear();
            return;
        }
    }
    if (field >= kFirstDayField && field <= kLastDayField) {
        text = UpperCz(text);
        const std::string code = RemoveBlanks(text);
        if (!code.empty() && code != "R" && code != "O" && code != "N") ChooseShift(text);
    }
    if (field == kMorningFromField) {
        // The days of the plan's month with their weekdays.
        const std::string key = FitText(FieldEditText(kPlanKeyField), 7);
        const std::string year = key.substr(0, 4), month = key.substr(4, 2);
        const int days = AttendanceMonthDays(StrToIntLoose(month), StrToIntLoose(year));
        // All 31 notes are written: in a 28-day month days 29 to 31 get an empty one, which
        // removes the labels of a longer month shown before.
        for (int d = 1; d <= 31; ++d) {
            const std::string name =
                d <= days ? tHolidayCalendar::DejDen(FormatNumZero("@@", d) + month + year) : std::string();
            SetFieldNote(kFirstDayField + d - 1, name);
        }
    }
}

void TfDoPlanSm::PrepareDelete() {
    // The protocol is written first, while rec_ still holds the plan's own key; deleting puts
    // kDeletedShiftPlan in its place.
    WriteProtocol(std::string(10, ' ') + "Zrušení plánu: "_cp + rec_.key.str());
    TfCodeListOf::PrepareDelete();
}

std::vector<std::string> ShiftPlanReportLines(const std::vector<tShiftPlan>& plans, const ShiftPlanReportHeading& h) {
    std::vector<std::string> lines;
    if (plans.empty()) {
        lines.emplace_back("Nejsou data");
        return lines;
    }
    int page = 0, count = 0;
    const auto heading = [&] {
        ++page;
        lines.emplace_back("\f");
        lines.emplace_back("");
        lines.emplace_back("");
        lines.push_back(h.monpar + std::string(40, ' ') + "D: " + h.today + " L:" + IntToStrWidth(page, 4));
        lines.push_back(std::string(67, ' '));
        lines.push_back(std::string(20, ' ') + "PLÁN SMĚN"_cp);
        lines.emplace_back("");
        lines.push_back("Rok  Mě S 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 "_cp
                        "Ranní od-do Odpol.od-do Noční od-do"_cp);
        lines.push_back(std::string(132, '='));
        // Nine lines were added, and the form feed is not counted. With pageLines 64 a page takes
        // 57 plans: the count then stands at 65 and the 58th plan opens the next page.
        count = 8;
    };
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (i == 0 || count > h.pageLines) heading();
        const tShiftPlan& p = plans[i];
        const std::string key = FitText(p.key.view(), 7);
        std::string line = key.substr(0, 4) + " " + key.substr(4, 2) + " " + key.substr(6, 1) + " ";
        // Each code stands under the last digit of its day number: one blank before days 2 to 9,
        // two from day 10 on, where the numbers have two digits.
        for (int d = 1; d <= 31; ++d) {
            if (d >= 10) line += "  ";
            else if (d >= 2) line += " ";
            line += FitText(p.days[d - 1].view(), 1);
        }
        line += " " + PlanTimes(p.morningFrom, p.morningTo) + " " + PlanTimes(p.afternoonFrom, p.afternoonTo) + " " +
                PlanTimes(p.nightFrom, p.nightTo);
        lines.push_back(std::move(line));
        ++count;
    }
    return lines;
}

void TfDoPlanSm::K1Click() {
    ReopenFile();
    const bool due = ChangedSinceOpened() || GetCounterValue() > 0 || GetSortedRows() < RowCount;
    // While another station holds the file the sort is left out, and the report shows the plans in
    // their present file order.
    if (due && WhoHoldsFile(FilePath()).empty()) SortFile();
    std::vector<tShiftPlan> plans;
    plans.reserve(static_cast<std::size_t>(std::max(RowCount, 0)));
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        // A deleted plan left by a sort another station put off.
        if (rec_.key.view() != kDeletedShiftPlan) plans.push_back(rec_);
    }
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    OpenReport("Do_plany", 132);
    for (const std::string& line : ShiftPlanReportLines(plans, {Settings().MONPAR, TodayText(), pageLines}))
        ReportLine(line);
    CloseReport();
    ShowReport("Do_plany");
    Redraw();
}

TfDoPlanSm& fDoPlanSm() {
    static TfDoPlanSm window;
    return window;
}

void InstallShiftPlans() {
    RegisterCodeList(kShiftPlanList.windowName, []() -> TfSoub* {
        // The caller receives the plans already open and has to close them with Finish.
        fDoPlanSm().OpenPlans();
        return &fDoPlanSm();
    });
}

}  // namespace zido

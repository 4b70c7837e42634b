#include "gross/WageLineEntry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "gross/SickLeaveFollowUp.h"
#include "gross/SickSlipCorrection.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace lf = line_field;

namespace {

std::string WithoutBlanks(std::string_view text) {
    std::string s(text);
    std::erase(s, ' ');
    return s;
}

// The leave hours are kept as text with this mask (blanks for 0).
constexpr std::string_view kLeaveHoursMask = "############.##";
long double HoursOf(const PStr<15>& text) { return StrToFloatLoose(text.view()); }
void SetHours(PStr<15>& text, long double hours) { text = FormatNum(kLeaveHoursMask, Real48(hours)); }

}  // namespace

// ---- leaving the line's fields ----

long double EmployeeMinimumWage(const tEmployee& employee) {
    const tGrossMonthValues& m = GrossMonth();
    const std::string capacity = WithoutBlanks(employee.reducedCapacity.view());
    const long double reduced = m.constants.reducedCapacityMinimumWage;
    if (reduced != 0 && (capacity == "CI" || capacity == "PI" || capacity == "ZTP")) return reduced;
    return m.constants.periodMinimumWage;
}

void TakeLineEmployee(const tEmployee& employee) {
    tGrossMonthValues& m = GrossMonth();
    m.currentEmployee = employee;
    if (m.currentEmployee.dailyHours == 0) m.currentEmployee.dailyHours = 8;
    const long double average = m.currentEmployee.leaveAverage;
    m.holidayAveragePerDay = m.holidayPerHourSwitch == 'A' ? average * m.currentEmployee.dailyHours : average;
    m.employeeMinimumWage = EmployeeMinimumWage(employee);
}

bool LeavePersonalNo(tLineTexts& line, const tEmployee* found, std::string& text) {
    if (!found) {
        ShowMessage("Toto osobní číslo není v pracovnících."_cp);
        text.clear();
        TakeLineEmployee(BlankEmployee());
        return true;
    }
    // The working-time account's lines are those of its employees alone.
    if (GrossMonth().wageTable == WageTypeTable::WorkingTime && found->grossMethod != 6) {
        ShowMessage("Tento pracovník nemá nastaveno konto pracovní doby, t.j.způsob výpočtu HM 6."_cp);
        text.clear();
        TakeLineEmployee(BlankEmployee());
        return true;
    }
    TakeLineEmployee(*found);
    if (!line.EditingExisting()) {
        const std::string centre = found->costCentre.str();
        line.SetText(lf::kCostCentre, centre);
        // The account's job order is only what its question on F2 gives.
        if (GrossMonth().wageTable == WageTypeTable::Gross) line.SetText(lf::kJobOrder, centre + std::string(15, ' '));
    }
    return false;
}

std::string PaddedFromToDays(std::string text) {
    const std::size_t n = WithoutBlanks(text).size();
    if (n == 1 || n == 3) text.insert(0, "0");
    return text;
}

bool RefusedWageType(int type) { return TableRefusesType(type, WageTypeTable::Gross); }

std::string AutomatQuestion(int grossMethod, int type) {
    const auto in = [](int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); };
    // Overtime (type 3) comes on top of what the automat computes.
    const bool computed = ((type >= 1 && type <= 12) || type == 17) && type != 3;
    if (in(grossMethod, {1, 2, 11, 12}) && computed)
        return "Pracovník má nastaven automat pro výpočet mzdy. Pokračovat? "_cp;
    if (grossMethod == 6 && computed)
        return "Pracovník má nastaveno konto pracovní doby, t.j.automat č.6 pro výpočet mzdy. "_cp +
               "Jeho skutečnou mzdu vykažte programem pro Hrubé mzdy-konto prac.doby."_cp;
    if (in(grossMethod, {2, 3, 5}) && type == 29) return "Pracovník má nastaven automat pro náhr.za svátek. Pokračovat? "_cp;
    return {};
}

std::string AgreementWarning(int type, std::string_view activityKind) {
    if (type == 39 && (activityKind.empty() || activityKind[0] < 'A' || activityKind[0] > 'J'))
        return "UPOZORNĚNÍ: Pracovník nemá nastaven druh činnosti na kód \"A\"nebo \"B\"nebo...\"J\",t.j.doh.o prac.činnosti"_cp;
    if (type == 40 && activityKind.substr(0, 2) != "11")
        return "UPOZORNĚNÍ: Pracovník nemá nastaven druh činnosti na 11,t.j.doh.o provedení práce"_cp;
    return {};
}

tWageTypeExit LeaveWageTypeField(tLineTexts& line, int storedType, bool upwards) {
    tWageTypeExit exit;
    if (storedType >= 0) {
        // A correction keeps the type the line was stored with; an
        // attendance sick-leave line is corrected as a 2009-rule one.
        if (storedType == 65) storedType = 32;
        const std::string stored = FormatNumZero("@@", storedType);
        if (StrToIntLoose(line.Text(lf::kWageType)) != storedType) {
            if (StrToIntLoose(line.Text(lf::kWageType)) != 65 || storedType != 32)
                ShowMessage("Typ mzdy měnit nemůžete."_cp);
        }
        line.SetText(lf::kWageType, stored);
    }
    const WageTypeTable table = GrossMonth().wageTable;
    if (!upwards) {
        const int type = StrToIntLoose(line.Text(lf::kWageType));
        if (TableRefusesType(type, table)) {
            ShowMessage("Chybný typ mzdy"_cp);
            line.SetText(lf::kWageType, "");
            exit.invalid = true;
        } else {
            for (int f = lf::kDaysKey; f <= lf::kSickSlip; ++f) line.SetState(f, 0);
            const tEmployee& e = GrossMonth().currentEmployee;
            // The account's window is where its employees' wages are
            // entered: none of the gross wages' questions applies there.
            const bool asks = table == WageTypeTable::Gross;
            if (const std::string q = asks ? AutomatQuestion(e.grossMethod, type) : std::string();
                !q.empty() && !AskYesNo(0, 0, q)) {
                exit.backToPersonalNo = true;
                return exit;
            }
            if (const std::string w = asks ? AgreementWarning(type, e.activityKind.view()) : std::string(); !w.empty())
                ShowMessage(w);
        }
    }
    GrossMonth().slipLeftWithEsc = false;
    exit.computed = ComputeWageLine(line);
    exit.leaveLine = std::exchange(GrossMonth().slipLeftWithEsc, false);
    // Severance by the labour code is noted in the employee's record: the
    // months of the dialog and the amount.
    if (line.Text(lf::kWageType) == "37") {
        const std::string record = FormatMask("## " + line.Text(lf::PairAmount(8)), Real48(KeptTypeValues(37)[1]));
        UpdateEmployee(line.Text(lf::kPersonalNo), [&](tEmployee& e) { e.freeField = record; });
    }
    return exit;
}

// ---- correcting a stored line ----

bool CorrectionRefused(const tWageLine& line, std::string& message) {
    message.clear();
    if (IsDeletedLine(line)) return true;
    const int type = line.wageType;
    const std::string shown = FormatNumZero("##", type);
    if ((type >= 61 && type <= 64) || (type >= 66 && type <= 69)) {
        message = "Typ mzdy "_cp + shown +
                  " nelze opravovat. Vznikl automatem z docházky.Můžete smazat F8 a vykázat jinak."_cp;
    } else if (type == 11 || type >= 90) {
        message = "Typ mzdy "_cp + shown + " nelze opravovat"_cp;
    }
    return !message.empty();
}

void CorrectLeave(tEmployee& e, int type, int leaveChoice, long double daysBefore, long double hoursBefore,
                  long double days, long double hours) {
    const bool old = type == 13 || ((type == 21 || type == 22) && leaveChoice == 1);
    const bool fresh = type == 23 || ((type == 21 || type == 22) && leaveChoice == 2);
    if (!old && !fresh) return;
    Real48& balance = old ? e.oldLeaveDays : e.newLeaveDays;
    PStr<15>& balanceHours = old ? e.oldLeaveHours : e.newLeaveHours;
    balance = balance + daysBefore - days;
    SetHours(balanceHours, HoursOf(balanceHours) + hoursBefore - hours);
}

// ---- confirming a line ----

std::string& LastJobOrder() {
    static std::string last;
    return last;
}

bool IsApprentice(const tEmployee& employee) {
    return UpperCz(StripDiacritics(employee.education.view())).substr(0, 4) == "UCEN" ||
           employee.activityKind.view().substr(0, 2) == "99";
}

void PutApprenticeKeys(tLineTexts& line) {
    // The working-time account books its apprentices under keys of its own.
    const bool account = GrossMonth().wageTable == WageTypeTable::WorkingTime;
    line.SetText(lf::PairKey(1), account ? "163" : "263");
    line.SetText(lf::PairKey(2), account ? "164" : "264");
    line.SetText(lf::PairKey(3), account ? "165" : "265");
}

bool NeedsJobOrder(int type) {
    return (type >= 1 && type <= 12) || type == 14 || type == 17 || type == 18 || type == 19 || type == 39 ||
           type == 40;
}

std::string CompleteJobOrder(std::string_view answer, std::string_view month, std::string_view year) {
    const std::string suffix = std::string(month) + std::string(year.substr(year.size() >= 2 ? year.size() - 2 : 0));
    std::string order = WithoutBlanks(answer);
    if (order.empty()) order = suffix;
    // A short job order gets the period once: one that already ends with it
    // (the default above) keeps it single.
    if (order.size() < 5 && !order.ends_with(suffix)) order += suffix;
    return order;
}

bool JobOrderListed(std::string_view jobOrder) {
    constexpr int kJobOrderRecord = 87;
    const std::string path = DataPath("zakran.dta");
    if (FileSizeRetry(path) < kJobOrderRecord) return true;
    tRecFile f;
    if (!RecFileOpen(f, "zakran.dta", 'I', kJobOrderRecord)) return true;
    const std::string wanted = WithoutBlanks(jobOrder);
    bool found = false;
    std::array<char, kJobOrderRecord> record{};
    while (!found && !RecFileEof(f)) {
        RecFileRead(f, record.data());
        PStr<20> number;
        std::memcpy(&number, record.data(), sizeof number);
        found = WithoutBlanks(number.view()) == wanted;
    }
    RecFileClose(f);
    return found;
}

bool ConfirmLine(tLineTexts& line, std::string& lastJobOrder) {
    if (NeedsJobOrder(StrToIntLoose(line.Text(lf::kWageType)))) {
        std::string offered = lastJobOrder;
        offered.resize(20, ' ');
        // Esc in the form withdraws the confirmation: the line goes back to
        // its edit window as it was, not stored with a job order half typed.
        if (!AskValues(20, 8, NoHelp, {"      Číslo zakázky "_cp, offered}, " Číslo zakázky "_cp)) return false;
        lastJobOrder = WithoutBlanks(DialogResults(1));
        const tGrossMonthValues& m = GrossMonth();
        const std::string order = CompleteJobOrder(lastJobOrder, m.month, m.year);
        if (!JobOrderListed(order)) ShowMessage("POZOR! Zakázka "_cp + order + " není v seznamu zakázek."_cp);
        line.SetText(lf::kJobOrder, order);
    }
    if (IsApprentice(GrossMonth().currentEmployee)) PutApprenticeKeys(line);
    return true;
}

// ---- storing and deleting ----

std::vector<tWageLine> DriverExtraLines(const tWageLine& confirmed, const tPendingDriverValues& pending) {
    tWageLine base = confirmed;
    base.daysKey = 0;
    base.days = 0;
    base.hoursKey = 0;
    base.hours = 0;
    base.rate = 0;
    base.quantity = 0;
    base.percent = 0;
    for (int i = 0; i < 7; ++i) base.pairs[i] = {0, Real48(0)};
    const auto line = [&](long double hours, long double rate, std::uint16_t hoursKey, std::uint16_t wageKey) {
        tWageLine l = base;
        l.rate = rate;
        l.pairs[7] = {hoursKey, Real48(hours)};
        l.pairs[0] = {wageKey, Real48(WholeCrowns(hours * rate))};
        return l;
    };
    return {line(pending.maintenanceHours, pending.maintenanceRate, 30, 114),
            line(pending.waitingHours, pending.waitingRate, 28, 117)};
}

void TakeLeave(tEmployee& e, int type, int leaveChoice, long double days, long double hours) {
    if (type == 13 || (type == 21 && leaveChoice == 1)) {
        e.oldLeaveDays = e.oldLeaveDays - days;
        SetHours(e.oldLeaveHours, HoursOf(e.oldLeaveHours) - hours);
    } else if (type == 23 || (type == 21 && leaveChoice == 2)) {
        e.newLeaveDays = e.newLeaveDays - days;
        SetHours(e.newLeaveHours, HoursOf(e.newLeaveHours) - hours);
    } else if (type == 22) {
        const long double oldDays = e.oldLeaveDays;
        if (oldDays > 0 && oldDays >= days) {
            e.oldLeaveDays = oldDays - days;
        } else if (oldDays > 0) {
            e.newLeaveDays = e.newLeaveDays - (days - oldDays);
            e.oldLeaveDays = 0;
        } else {
            e.newLeaveDays = e.newLeaveDays - days;
        }
        const long double oldHours = HoursOf(e.oldLeaveHours);
        if (oldHours > 0 && hours <= oldHours) {
            SetHours(e.oldLeaveHours, oldHours - hours);
        } else if (oldHours > 0) {
            SetHours(e.newLeaveHours, HoursOf(e.newLeaveHours) - (hours - oldHours));
            SetHours(e.oldLeaveHours, 0);
        } else {
            SetHours(e.newLeaveHours, HoursOf(e.newLeaveHours) - hours);
        }
    }
}

void GiveBackLeaveDays(tEmployee& e, long double days) {
    e.newLeaveDays = e.newLeaveDays + days;
    if (e.newLeaveDays > kNewLeaveCap) {
        e.oldLeaveDays = e.oldLeaveDays + (e.newLeaveDays - kNewLeaveCap);
        e.newLeaveDays = kNewLeaveCap;
    }
}

void GiveBackLeave(tEmployee& e, long double days, long double hours) {
    GiveBackLeaveDays(e, days);
    SetHours(e.newLeaveHours, HoursOf(e.newLeaveHours) + hours);
}

namespace {

// Finds the employee of the personal number in the open employee file: the
// record's number (0 when it is not there) and the record.
std::int32_t FindEmployee(tRecFile& f, std::string_view personalNo, tEmployee& found) {
    const std::string wanted = UpperCz(personalNo);
    for (std::int32_t n = 1; n <= f.count(); ++n) {
        tEmployee e{};
        if (RecFileReadAt(f, n, &e) != 0) break;
        if (IsDeletedEmployee(e) || UpperCz(e.personalNo.view()) != wanted) continue;
        found = e;
        return n;
    }
    return 0;
}

// The held sick leave of a type-32 line (HeldSickLeave) in the line's
// action: the new slip behind the slips of its file (kept open in `slips`
// until the action is done, as every writer of its records holds it), and,
// for the employee `e` of the line (none: null), the carry-over and the
// decision number under it. The decision numbers are written whole beside
// their file and put in its place; a file that the number leaves as it is
// stays untouched.
Status AddHeldSickLeave(JournalAction& action, tRecFile& slips, tEmployee* e) {
    const tHeldSickLeave& held = HeldSickLeave();
    if (!held.slip.empty()) {
        const std::string path = DataPath(kSlip2009File);
        if (RecFileOpenShared(slips, path, static_cast<int>(held.slip.size()),
                              {.create = RecFileShare::Create::WhenMissing}) != 0 ||
            RecFileRecount(slips) != 0)
            return Status::Failed("Soubor "_cp + std::string(kSlip2009File) + " nelze otevřít, řádek nebyl uložen."_cp);
        action.Write(path, static_cast<std::int64_t>(slips.count()) * static_cast<std::int64_t>(held.slip.size()),
                     std::string_view(held.slip.data(), held.slip.size()));
    }
    if (!held.employee || !e) return Status();
    e->avgDailyHours = FitText(e->avgDailyHours.view(), 65) + held.marker;
    e->sickLeaveInfo = held.info;
    e->reserve3 = held.reserve;
    const std::string decisions = DataPath(kSlipDecisionFile);
    std::string content, disk;
    const int missing = ReadWholeFile(decisions, disk);
    if (KeyFileContentWith(decisions, held.info, held.decisionNo, content) != 0)
        return Status::Failed("Soubor "_cp + std::string(kSlipDecisionFile) + " nelze přečíst, řádek nebyl uložen."_cp);
    if (missing == 0 ? content == disk : content.empty()) return Status();
    const std::string built = decisions + ".rad";
    if (int rc = WriteWholeFile(built, content))
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + std::string(kSlipDecisionFile) +
                              ", řádek nebyl uložen."_cp, rc);
    action.Put(built, decisions);
    return Status();
}

// After the action: the decision number in the cached key file as well,
// so that the next slip of this run reads it (the file holds it already,
// so the write-back leaves the file as it is), and the held sick leave
// done with.
// A slip file whose appended tail is not sorted yet counts the slip in its
// tail too (its count of appended slips in the job store); a sorted file
// takes it as sorted, for its number is the highest.
void HeldSickLeaveStored(bool employeeFound) {
    const tHeldSickLeave& held = HeldSickLeave();
    if (held.employee && employeeFound) ParSet(DataPath(kSlipDecisionFile), held.info, held.decisionNo);
    if (!held.slip.empty()) {
        const std::string counter = UpperCz(kSlip2009File.substr(0, kSlip2009File.find('.')));
        if (const int tail = StrToIntLoose(JobGetIn(DataPath(""), counter)); tail > 0)
            JobSetIn(DataPath(""), counter, FormatMask("#####", tail + 1));
    }
    DropHeldSickLeave();
}

}  // namespace

bool UpdateEmployee(std::string_view personalNo, const std::function<void(tEmployee&)>& change) {
    tRecFile f;
    if (RecFileOpenShared(f, DataPath(kCurrentEmployeeFile), sizeof(tEmployee)) != 0) return false;
    tEmployee e{};
    const std::int32_t n = FindEmployee(f, personalNo, e);
    bool found = false;
    if (n > 0) {
        change(e);
        found = RecFileWriteAt(f, n, &e) == 0;
    }
    RecFileClose(f);
    return found;
}

Status StoreLineWithExtras(const tWageLine& line, int leaveChoice) {
    // What a station killed in the middle of a store left is completed
    // first: the line numbers below count its lines.
    if (!FinishJournals()) return Status::Failed("");
    std::vector<tWageLine> lines{line};
    if (line.wageType == 11) {
        const std::vector<tWageLine> extra = DriverExtraLines(line, PendingDriverValues());
        lines.insert(lines.end(), extra.begin(), extra.end());
    }
    // The files stay open under their read locks until the action is done,
    // as every writer of their records holds them.
    const std::string linePath = DataPath(GrossMonth().lineFile);
    tRecFile lineFile;
    if (RecFileOpenShared(lineFile, linePath, sizeof(tWageLine)) != 0 || RecFileRecount(lineFile) != 0)
        return Status::Failed("Soubor "_cp + GrossMonth().lineFile + " nelze otevřít, řádek nebyl uložen."_cp);
    JournalAction action("radek");
    for (std::size_t i = 0; i < lines.size(); ++i)
        action.WriteRecord(linePath, lineFile.count() + 1 + static_cast<std::int32_t>(i), lines[i]);
    const int type = line.wageType;
    tRecFile employees, slips;
    const bool sick = type == 32;
    std::int32_t n = 0;
    if (type == 13 || type == 21 || type == 22 || type == 23 || sick) {
        const std::string employeePath = DataPath(kCurrentEmployeeFile);
        tEmployee e{};
        if (RecFileOpenShared(employees, employeePath, sizeof(tEmployee)) == 0)
            n = FindEmployee(employees, line.personalNo.view(), e);
        if (sick) {
            // The slip of the line and its employee's change, held since the
            // slip was confirmed, go with the line.
            if (Status held = AddHeldSickLeave(action, slips, n > 0 ? &e : nullptr); !held) return held;
            if (n > 0 && HeldSickLeave().employee) action.WriteRecord(employeePath, n, e);
        } else if (n > 0) {
            TakeLeave(e, type, leaveChoice, line.days, line.hours);
            action.WriteRecord(employeePath, n, e);
        }
    }
    Status done = action.Commit();
    if (done && sick) HeldSickLeaveStored(n > 0);
    return done;
}

Status StoreCorrectedLine(std::int32_t record, const tWageLine& before, const tWageLine& after, int leaveChoice) {
    if (!FinishJournals()) return Status::Failed("");
    JournalAction action("oprava");
    action.WriteRecord(DataPath(GrossMonth().lineFile), record, after);
    const std::string employeePath = DataPath(kCurrentEmployeeFile);
    tRecFile employees;
    tEmployee e{};
    std::int32_t n = 0;
    if (RecFileOpenShared(employees, employeePath, sizeof(tEmployee)) == 0)
        n = FindEmployee(employees, after.personalNo.view(), e);
    const bool sick = after.wageType == 32;
    tRecFile slips;
    if (sick)
        if (Status held = AddHeldSickLeave(action, slips, n > 0 ? &e : nullptr); !held) return held;
    if (n > 0) {
        const tEmployee unchanged = e;
        CorrectLeave(e, after.wageType, leaveChoice, before.days, before.hours, after.days, after.hours);
        if (std::memcmp(&unchanged, &e, sizeof e) != 0 || (sick && HeldSickLeave().employee))
            action.WriteRecord(employeePath, n, e);
    }
    Status done = action.Commit();
    if (done && sick) HeldSickLeaveStored(n > 0);
    return done;
}

void AfterNewLineStored(const tWageLine& line, int) {
    // The sick-leave slip that a free-key line corrected or prepared.
    if (line.wageType == 19 && !PreparedSlip().slip.empty()) WritePreparedSlip();
}

void StoreNewLine(const tWageLine& line, int leaveChoice) {
    ScopedDataLock lock(DataPath(kNewLineLock), "W");
    if (Status stored = StoreLineWithExtras(line, leaveChoice); !stored) {
        if (!stored.error().empty()) ShowMessage(stored.error());
        return;
    }
    AfterNewLineStored(line, leaveChoice);
}

std::string DeletionRefusal(int type) {
    if (type == 13 || type == 22 || type == 23 || type == 33) return "Pro tento typ mzdy musíte použít storno"_cp;
    return {};
}

bool DeleteWageLine(int n) {
    if (!FinishJournals()) return false;
    tWageLine asked{};
    {
        tRecFile f;
        if (RecFileOpenShared(f, DataPath(GrossMonth().lineFile), sizeof(tWageLine)) != 0) return false;
        if (n < 1 || n > f.count() || RecFileReadAt(f, n, &asked) != 0) return false;
    }
    // The list shows no deleted line: this one went since the list was drawn.
    if (IsDeletedLine(asked)) {
        ShowMessage(std::string(kLineDeletedMeanwhile));
        return false;
    }
    if (const std::string refusal = DeletionRefusal(asked.wageType); !refusal.empty()) {
        ShowMessage(refusal);
        return false;
    }
    if (!AskYesNo(0, 0, "Zrušit záznam?"_cp)) return false;
    const Status done = DeleteAskedLine(n, asked);
    if (!done && !done.error().empty()) ShowMessage(done.error());
    return done.ok();
}

Status DeleteAskedLine(std::int32_t n, const tWageLine& asked) {
    if (!FinishJournals()) return Status::Failed({});
    const std::string& lineName = GrossMonth().lineFile;
    const std::string linePath = DataPath(lineName);
    // The lock every station's correction of a line holds from its second
    // reading to its write. Held here from the reading that decides to the
    // commit, no other station corrects or deletes the line in between, and
    // what goes back to the employee is what the line that goes took.
    const ScopedDataLock held(UpdateLockName(linePath), "W");
    tRecFile f;
    if (int rc = RecFileOpenShared(f, linePath, sizeof(tWageLine)); rc != 0)
        return Status::Failed(RecordFileError(" otvira soubor: ", lineName, rc), rc);
    tWageLine line{};
    if (int rc = n < 1 || n > f.count() ? os::kErrHandleEof : RecFileReadAt(f, n, &line); rc != 0)
        return Status::Failed(RecordFileError(" cte soubor: ", lineName, rc), rc);
    if (IsDeletedLine(line)) return Status::Failed(std::string(kLineDeletedMeanwhile));
    if (std::memcmp(&line, &asked, sizeof line) != 0) return Status::Failed(std::string(kLineChangedMeanwhile));
    const int type = line.wageType;
    const std::string personalNo = line.personalNo.str();
    const double slip = line.sickSlipNo;
    const bool before2009 = StrToIntLoose(GrossMonth().year) < 2009;
    if (slip != 0 && (type == 30 || type == 32 || type == 19)) {
        const bool rules2008 = type == 30 || (type == 19 && before2009);
        const auto* remove = Modules().Find(kSickSlipDelete);
        if (!remove || !(*remove)(slip, rules2008)) ShowMessage("Záznam v nemocenských lístcích nenalezen!"_cp);
    }
    // The employee's record with everything the deletion gives back, and the
    // line marked deleted, as one action: a kill between the two would leave
    // the days given back with the line still there, to be given back again
    // at its next deletion.
    const long double days = line.days, hours = line.hours;
    const bool givesLeave = type == 63 || type == 68 || type == 21;
    const bool sick = type == 30 || type == 31 || type == 32;
    JournalAction action("zruseni");
    tRecFile employees;
    if (givesLeave || sick) {
        const std::string employeePath = DataPath(kCurrentEmployeeFile);
        tEmployee e{};
        std::int32_t record = 0;
        if (RecFileOpenShared(employees, employeePath, sizeof(tEmployee)) == 0)
            record = FindEmployee(employees, personalNo, e);
        if (record > 0) {
            if (type == 63 || type == 68) GiveBackLeaveDays(e, days);
            // A deleted payment of untaken holiday gives its days and hours
            // back as well: they were taken when the line was stored.
            if (type == 21) GiveBackLeave(e, days, hours);
            if (sick) e.sickLeaveInfo = std::string(15, ' ');
            action.WriteRecord(employeePath, record, e);
        }
    }
    action.WriteRecord(linePath, n, DeletedWageLine());
    return action.Commit();
}

}  // namespace zido

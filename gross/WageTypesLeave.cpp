// The wage types of time away from ordinary work: holiday against the
// employee's leave balances (13 old leave, 23 new leave, 21 payment of
// untaken holiday, 22 absence that shortens the leave), compensation for a
// business trip (14), and unpaid leave, training, compensation at the
// holiday average and public holidays (15, 24, 27, 29).
//
// The holiday dialogs refuse more days or hours than the employee has left;
// the balances themselves change when the line is stored (StoreNewLine) or
// a stored line is corrected.
#include <cmath>

#include "gross/WageTypeUnits.h"
#include "platform/os/end_request.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Vyber_.h"

namespace zido::wage_units {

namespace {

tEmployee& EmpInMemory() { return GrossMonth().currentEmployee; }
bool AveragePerHour() { return GrossMonth().holidayPerHourSwitch == 'A'; }

// ---------------------------------------------------------------------------
// The leave balances a holiday dialog checks against.

enum class Leave { Old, New };

struct tBalance {
    long double days, hours;
};
tBalance BalanceOf(Leave leave) {
    const tEmployee& e = Emp();
    return leave == Leave::Old ? tBalance{e.oldLeaveDays, StrToFloatLoose(e.oldLeaveHours.view())}
                               : tBalance{e.newLeaveDays, StrToFloatLoose(e.newLeaveHours.view())};
}
Leave ChosenLeave() { return GrossMonth().leaveChoice == 2 ? Leave::New : Leave::Old; }

// Values of one decimal compared without the noise of their binary form.
bool Above(long double value, long double limit) { return value - limit > 0.00005L; }

constexpr std::string_view kLeaveMask = "###.#-";

// The days the hours of the open holiday dialog were last set for. The
// hours follow the days only when the days change: hours that fell back
// to the balance, or were typed, stay when the cursor merely passes
// through the days again, so that the dialog can be confirmed with them
// (else leaving the days would put back the hours just refused, and the
// refusal would come again and again).
long double& DaysOfTheHours() {
    static long double days = 0;
    return days;
}

// Leaving the days or the hours of a holiday dialog: more than the balance
// (plus what a corrected line already took) is refused and the field falls
// back to the balance; changed valid days set the hours when
// `hoursFromDays`.
void CheckLeave(Leave leave, int field, tTypeDialogState& d, bool hoursFromDays) {
    std::vector<std::string>& texts = d.texts;
    const tBalance b = BalanceOf(leave);
    const tGrossMonthValues& m = GrossMonth();
    const std::string which = leave == Leave::Old ? "staré"_cp : "nové"_cp;
    if (field == 1) {
        const long double days = TextNumber(texts, 1);
        if (Above(days, b.days + m.daysBeforeEdit)) {
            // Without any leave left the balance the field falls back to is
            // empty: the message says why.
            if (!Above(b.days + m.daysBeforeEdit, 0))
                ShowMessage("Pracovník nemá nárok na "_cp + (leave == Leave::Old ? "starou"_cp : "novou"_cp) +
                            " dovolenou, zbývá "_cp + CutBlanks(FormatNumZero("###.#-", Real48(b.days + m.daysBeforeEdit))) +
                            " dne.");
            else
                ShowMessage("Pozor, tolik dní "_cp + which + " dovolené nemá"_cp);
            texts[1] = FormatNum(kLeaveMask, Real48(b.days));
            d.goTo = 1;
            return;
        }
        if (hoursFromDays && days != DaysOfTheHours()) texts[2] = FormatNum(kLeaveMask, Real48(days * DailyHours()));
        DaysOfTheHours() = days;
    } else if (field == 2) {
        if (Above(TextNumber(texts, 2), b.hours + m.hoursBeforeEdit)) {
            ShowMessage("Pozor, tolik hodin "_cp + which + " dovolené nemá"_cp);
            texts[2] = FormatNum(kLeaveMask, Real48(b.hours));
            d.goTo = 1;
        }
    }
}

// A holiday line of no days and no hours would be stored empty.
std::string NothingTaken(const tTypeValues& v) {
    return v[1] == 0 && v[2] == 0 ? "Nejsou zadány dny ani hodiny dovolené, řádek nelze zapsat."_cp : std::string();
}

// A new holiday line starts from nothing taken yet.
void StartNewHolidayLine(tTypeValues& v) {
    GrossMonth().daysBeforeEdit = 0;
    GrossMonth().hoursBeforeEdit = 0;
    v[1] = 0;
    v[2] = 0;
    DaysOfTheHours() = 0;
}
void DailyHoursAtLeastSet() {
    if (EmpInMemory().dailyHours == 0) EmpInMemory().dailyHours = 8;
}
void PrefillFromLine(const tLineTexts& line, tTypeValues& v) {
    v[1] = LineNumber(line, lf::kDays);
    v[2] = LineNumber(line, lf::kHours);
    v[3] = LineNumber(line, lf::kRate);
    DaysOfTheHours() = v[1];
}
// The average of the old leave: the current average where none is kept.
long double OldLeaveAverage(std::string_view mask) {
    tEmployee& e = EmpInMemory();
    if (StrToFloatLoose(e.oldLeaveAverage.view()) == 0)
        e.oldLeaveAverage = FormatNum(mask, Real48(static_cast<long double>(e.leaveAverage)));
    return StrToFloatLoose(e.oldLeaveAverage.view());
}

// Days and hours of a holiday line carry one decimal, both by the mask of
// the line's days.
void PutLeaveDaysAndHours(const tTypeValues& v, tLineTexts& line) {
    Put(line, lf::kDays, v[1]);
    line.SetText(lf::kHours, LineFieldText(lf::kDays, v[2]));
}
void PutHolidayPay(const tTypeValues& v, tLineTexts& line, int key) {
    PutLeaveDaysAndHours(v, line);
    Put(line, lf::kRate, v[3]);
    PutKey(line, lf::PairKey(5), key);
    PutAmount(line, lf::PairAmount(5), v[2] * v[3]);
}

std::string DaysNote(std::string_view prefix, Leave leave) {
    return std::string(prefix) + FormatNum("##.#", Real48(BalanceOf(leave).days));
}
std::string HoursNote(std::string_view prefix, Leave leave) {
    return std::string(prefix) + FormatNum("###", Real48(BalanceOf(leave).hours));
}
std::string LeaveHeading(Leave leave) { return leave == Leave::Old ? "STARÁ DOVOLENÁ"_cp : "NOVÁ DOVOLENÁ"_cp; }

// Which leave types 21 and 22 work on; leaving the list without a choice
// ends the dialog as Esc does.
bool ChooseLeave(std::string_view title) {
    const int chosen = ChooseFromList(20, 6, NoHelp, {" staré dovolené"_cp, " nové dovolené"_cp}, title);
    if (chosen != 1 && chosen != 2) return false;
    GrossMonth().leaveChoice = chosen;
    return true;
}

// Types 13 and 23: holiday from the old or the new leave.
tWageTypeUnit HolidayTaken(int type) {
    const Leave leave = type == 13 ? Leave::Old : Leave::New;
    tWageTypeUnit u = Unit(type, "", false);
    if (type == 13) {
        u.fields = {tTypeField(" Dny dovolené    "_cpv, "###.#-R", 30, 3).At(3),
                    tTypeField(" Hodiny dovolené "_cpv, "###.#-R", 30, 4).At(4),
                    tTypeField(" Sazba/hod.      ", "#####.##-R", 15, 1).At(5)};
    } else {
        u.fields = {tTypeField(" Dny dovolené   "_cpv, "###.#-R", 30, 3).At(3),
                    tTypeField(" Hodiny dovolené"_cpv, "###.#-R", 30, 4).At(4),
                    tTypeField(" Sazba/hod.     ", "#####.##-R", 15, 1).At(5)};
    }
    u.prefill = [type](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) return PrefillFromLine(line, v);
        StartNewHolidayLine(v);
        DailyHoursAtLeastSet();
        // The old leave keeps its average in the record (the leave's value
        // in the listings), but its holiday is paid as the new leave's: at
        // the average earnings of the quarter it is taken in, whichever
        // year's entitlement it comes from (Labour Code § 222 (1), § 351).
        OldLeaveAverage("######");
        const long double rate = Emp().leaveAverage;
        v[3] = AveragePerHour() ? rate : Div(rate, DailyHours());
    };
    u.fieldExit = [leave](int field, tTypeDialogState& d) { CheckLeave(leave, field, d, true); };
    u.refusal = NothingTaken;
    u.note = [type, leave](int field, const std::string&) -> std::string {
        if (field == 1) return DaysNote("max.", leave);
        if (field == 2) return HoursNote(type == 13 ? "max." : "max", leave);
        return LeaveHeading(leave);
    };
    u.compute = [type](const tTypeValues& v, tLineTexts& line) { PutHolidayPay(v, line, type == 13 ? 118 : 103); };
    return u;
}

// Type 21: payment of untaken holiday of the chosen leave.
tWageTypeUnit HolidayPaid() {
    tWageTypeUnit u = Unit(21, "", false);
    u.fields = {tTypeField(" Dny dovolené    "_cpv, "###.#-R", 30, 3).At(3),
                tTypeField(" Hodiny dovolené "_cpv, "###.#-R", 30, 4).At(4),
                tTypeField(" Sazba/hod.      ", "#####.##-R", 15, 1).At(5)};
    u.choose = [] { return ChooseLeave("Proplacení"_cp); };
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            DailyHoursAtLeastSet();
            return PrefillFromLine(line, v);
        }
        StartNewHolidayLine(v);
        // The rate is the average as kept, whatever MZPRD says: the
        // employee's average valid now, for the old leave too. Leave not
        // taken is paid at the average earnings of the time of payment
        // (labour code 262/2006 Sb. § 222(2), § 351 and § 352: the average
        // of the preceding calendar quarter); the old leave's own average
        // is that of the year before.
        v[3] = static_cast<long double>(Emp().leaveAverage);
    };
    u.fieldExit = [](int field, tTypeDialogState& d) { CheckLeave(ChosenLeave(), field, d, false); };
    u.refusal = NothingTaken;
    u.note = [](int field, const std::string&) -> std::string {
        if (field == 1) return DaysNote("zbývá "_cp, ChosenLeave());
        if (field == 2) return HoursNote("zbývá "_cp, ChosenLeave());
        return ChosenLeave() == Leave::Old ? LeaveHeading(Leave::Old) : std::string();
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) { PutHolidayPay(v, line, 173); };
    return u;
}

// Type 22: absence that shortens the chosen leave (no amount).
tWageTypeUnit AbsenceShorteningLeave() {
    tWageTypeUnit u = Unit(22, "", false);
    u.fields = {tTypeField(" Dny     ", "###.#-R", 30, 3).At(3), tTypeField(" Hodiny  ", "###.#-R", 30, 4).At(4)};
    u.choose = [] { return ChooseLeave("ABSENCE krácením"_cp); };
    u.heading = [] {
        return ChosenLeave() == Leave::Old ? "ABSENCE krácením staré dovolené"_cp : "ABSENCE krácením nové dovolené"_cp;
    };
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (!existing) return StartNewHolidayLine(v);
        DailyHoursAtLeastSet();
        v[1] = LineNumber(line, lf::kDays);
        v[2] = LineNumber(line, lf::kHours);
        DaysOfTheHours() = v[1];
    };
    u.fieldExit = [](int field, tTypeDialogState& d) { CheckLeave(ChosenLeave(), field, d, true); };
    u.refusal = NothingTaken;
    u.note = [](int field, const std::string&) {
        return field == 1 ? DaysNote("zbývá "_cp, ChosenLeave()) : HoursNote("zbývá "_cp, ChosenLeave());
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) { PutLeaveDaysAndHours(v, line); };
    return u;
}

// ---------------------------------------------------------------------------
// Compensations.

// Type 14: compensation for time on a business trip. The hours are typed in
// addition to the days (leaving the days does not fill them).
tWageTypeUnit BusinessTripCompensation() {
    tWageTypeUnit u = Unit(14, " TYP ZIDO 14 ", false);
    u.fields = {{" Dny náhrad         "_cpv, "###.#-R"},
                {" Hodiny náhrad      "_cpv, "###.##-R"},
                {" Sazba/hodinu       ", "######.##-R"},
                {" Procento ze sazby  ", "###.#-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (!existing) return PrefillAtHourlyAverage(v);
        PrefillFromLine(line, v);
        // A line without hours or rate shows no part of the rate.
        v[4] = Div(LineNumber(line, lf::PairAmount(7)) * 100, v[2] * v[3]);
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        Put(line, lf::kRate, v[3]);
        Put(line, lf::kPercent, v[4]);
        PutAmount(line, lf::PairAmount(7), v[3] * (v[1] * DailyHours() + v[2]) * v[4] / 100);
    };
    return u;
}

// Types 15 (unpaid leave), 24 (training), 27 (compensation at the holiday
// average) and 29 (public holidays): one dialog of three fields whose
// meaning depends on the type.
tWageTypeUnit DaysAtRate(int type) {
    static constexpr std::string_view kTitles[] = {" TYP ZIDO 15", " TYP ZIDO 24", " TYP ZIDO 27", " TYP ZIDO 29"};
    const std::size_t at = type == 15 ? 0 : type == 24 ? 1 : type == 27 ? 2 : 3;
    tWageTypeUnit u = Unit(type, kTitles[at], false);
    switch (type) {
        case 15:
            u.fields = {{" Kal.dny volna  "_cpv, "###.#-R"}, {" Minimální mzda "_cpv, "#########R"}, {"  ", "###.#-R"}};
            break;
        case 24:
            u.fields = {{" Dny školení    "_cpv, "###.#-R"}, {" Sazba          ", "#####.##-R"},
                        {" Hodiny školení "_cpv, "###.#-R"}};
            break;
        case 27:
            u.fields = {{" Dny náhrad     "_cpv, "###.#-R"}, {" Sazba          ", "#####.##-R"},
                        {" Hodiny náhrad  "_cpv, "###.#-R"}};
            break;
        default:
            u.fields = {{" Dny svátků       "_cpv, "###.#-R"}, {" Sazba            ", "#####.##-R"},
                        {" Hodiny ve svátek "_cpv, "###.#-R"}};
            break;
    }
    // From 2015 unpaid leave carries no health-insurance base: only the days.
    if (type == 15)
        u.openStates = [](std::vector<int>& states) {
            if (ProcessedYear() > 2014) states[2] = states[3] = -1;
        };
    u.prefill = [type](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            v[1] = LineNumber(line, lf::kDays);
            v[2] = LineNumber(line, lf::kRate);
            v[3] = LineNumber(line, lf::kHours);
            return;
        }
        const tGrossMonthValues& m = GrossMonth();
        v[1] = type == 29 ? m.periodHolidays : 0;
        if (type == 15) {
            v[2] = m.employeeMinimumWage;
            return;  // field 3 keeps its value
        }
        // From 2021 the holiday average is kept per hour; before, the
        // hourly average as the employee's switch keeps it.
        v[2] = ProcessedYear() > 2020 ? static_cast<long double>(Emp().leaveAverage) : HourlyHolidayAverage();
        v[3] = DailyHours();
    };
    if (type != 15)
        u.fieldExit = [](int field, tTypeDialogState& d) {
            if (field == 1) d.texts[3] = FormatNum("###.#-", Real48(TextNumber(d.texts, 1) * DailyHours()));
        };
    u.compute = [type](const tTypeValues& v, tLineTexts& line) {
        Put(line, lf::kDays, v[1]);
        Put(line, lf::kRate, v[2]);
        if (type != 15) {
            PutKey(line, lf::kHoursKey, 21);
            Put(line, lf::kHours, v[3]);
            PutKey(line, lf::PairKey(7), type == 24 ? 104 : type == 27 ? 105 : 154);
            PutAmount(line, lf::PairAmount(7), v[2] * v[3]);
            return;
        }
        if (ProcessedYear() > 2014) return;
        // Before 2015 the leave carries the health-insurance base of the
        // minimum wage; who pays it must be answered (Esc asks again). The
        // end of the program asked for ends the question: the base is left
        // out, and the line's edit, closed by the same end, stores nothing.
        int payer = 0;
        while (payer != 1 && payer != 2) {
            payer = ChooseFromList(20, 6, NoHelp, {" Zaměstnanec 4,5% a firma 9% "_cp, "* Zaměstnanec 13,5% "_cp},
                                   " Kdo hradí zdrav.poj. "_cp);
            if (payer == 0 && os::EndRequested()) return;
        }
        PutKey(line, lf::PairKey(8), payer == 1 ? 302 : 304);
        PutAmount(line, lf::PairAmount(8), Div(v[1] * v[2], GrossMonth().periodWorkAndRestDays));
    };
    return u;
}

}  // namespace

std::vector<tWageTypeUnit> LeaveUnits() {
    return {HolidayTaken(13),   HolidayTaken(23), HolidayPaid(), AbsenceShorteningLeave(),
            BusinessTripCompensation(), DaysAtRate(15), DaysAtRate(24), DaysAtRate(27), DaysAtRate(29)};
}

}  // namespace zido::wage_units

// The wage types of agreements outside employment (39 on an agreement on
// work activity, 40 on an agreement to complete a job, with its hour limit
// and the income keys taxed by withholding), severance (37 by the labour
// code, 38 voluntary, both in months of the holiday average), parental
// leave (34) and the top-up of the health-insurance base to the minimum
// wage (16).
#include <cmath>
#include <limits>

#include "employees/MinimumHealthBase.h"
#include "gross/ProvisionalPayslip.h"
#include "gross/WageTypeUnits.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/cp.h"

namespace zido::wage_units {

namespace {

// ---------------------------------------------------------------------------
// Types 39 and 40.

constexpr int kMethodField = 3, kAmountField = 4;

// The method and total of the agreement's dialog as its fields were left
// last, which the notes show.
struct tAgreementDialog {
    int method = 1;
    long double total = 0;
};
tAgreementDialog& Shown() {
    static tAgreementDialog shown;
    return shown;
}
void TakeTotal(const std::vector<std::string>& texts) {
    const long double amount = TextNumber(texts, kAmountField);
    Shown().method = StrToIntLoose(texts[kMethodField]);
    Shown().total = Shown().method == 1 ? amount : amount * TextNumber(texts, 2);
}

tWageTypeUnit Agreement(int type) {
    tWageTypeUnit u = Unit(type,
                           type == 39 ? " TYP ZIDO 39 - Dohoda o pracovní činnosti "_cpv
                                      : " TYP ZIDO 40 - Dohoda o provedení práce "_cpv,
                           false);
    // The amount's caption follows the method: it is the amount's own note,
    // before the amount, which has no caption; the total stands beside the
    // amount (the days' note).
    u.fields = {tTypeField(" Dny        ", "###.##-R", 30, 5).At(2),
                tTypeField(" Hodiny     ", "###.##-R").At(3),
                tTypeField(">Způsob výp."_cpv, "#W", 30, 4).At(4),
                tTypeField("", "######.##-R", 2, 5).At(5, 14)};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            v[1] = LineNumber(line, lf::kDays);
            v[2] = LineNumber(line, lf::kHours);
            v[4] = LineNumber(line, lf::kRate);
            v[3] = v[4] == LineNumber(line, lf::PairAmount(8)) ? 1 : 2;
        } else {
            v[1] = 0;
            v[2] = 0;
            v[3] = Emp().basePay > 500 ? 1 : 2;
            v[4] = Emp().basePay;
        }
        Shown().method = static_cast<int>(v[3]);
        Shown().total = v[3] == 1 ? v[4] : v[4] * v[2];
    };
    u.choices = {{kMethodField, " Částka "_cpv, {" Celková částka "_cpv, " Sazba na hodinu "}}};
    u.fieldExit = [type](int field, tTypeDialogState& d) {
        std::vector<std::string>& texts = d.texts;
        const long double limit = GrossMonth().constants.agreementHourLimit;
        if (type == 40 && field == 2 && limit > 0 && TextNumber(texts, 2) > limit) {
            std::string hours = FormatNum("####", Real48(limit));
            hours.erase(0, hours.find_first_not_of(' '));
            ShowMessage("POZOR! Dohoda o prov.práce může mít max."_cp + hours + " hodin!");
            texts[2] = hours;
        }
        // The amount the chosen method suggests (a base pay of 500 or less
        // is an hourly rate: no total to suggest).
        if (field == kMethodField && d.chosen) {
            const int method = StrToIntLoose(texts[kMethodField]);
            if (method == 1 && Emp().basePay > 500) texts[kAmountField] = FormatNum("######.##-", Real48(Emp().basePay));
            if (method == 2) texts[kAmountField] = FormatNum("######.##-", Real48(BaseRatePerHour()));
        }
        TakeTotal(texts);
    };
    u.note = [](int field, const std::string&) -> std::string {
        const bool perHour = Shown().method == 2;
        if (field == kAmountField) return perHour ? " Částka/hod.   "_cp : " Celková částka "_cp;
        if (field == kMethodField) return "(1=částkou, 2=sazba*hod.)"_cp;
        if (!perHour) return std::string(17, ' ');
        std::string total = FormatNum("#########", Real48(Shown().total));
        std::erase(total, ' ');
        return "t.j.celkem " + total;
    };
    u.compute = [type](const tTypeValues& v, tLineTexts& line) {
        PutDaysAndHours(v, line);
        PutAmount(line, lf::kRate, v[4]);
        PutAmount(line, lf::PairAmount(8), v[3] == 1 ? v[4] : v[4] * v[2]);
        // The income taxed by withholding: within the period's limit and
        // with the employee's tax method 1.
        const tGrossYearConstants& c = GrossMonth().constants;
        const long double amount = Written(line, lf::PairAmount(8));
        const bool withholding = Emp().taxMethod == 1;
        if (type == 39) {
            PutKey(line, lf::PairKey(8), withholding && amount < c.periodSmallScaleLimit ? 188 : 108);
        } else {
            PutKey(line, lf::PairKey(8), withholding && amount <= c.periodAgreementLimit ? 187 : 107);
        }
    };
    return u;
}

// ---------------------------------------------------------------------------
// Types 37 and 38, severance.

// The days a month of severance is paid for, the same in every month.
constexpr long double kDaysPerMonth = 21.74L;

// Months of severance by the length of employment: 1, 2 after a year, 3
// after two years, counted in calendar months from the hire month.
long double SeveranceMonths(std::string_view hireDate, int year, int month) {
    const std::string date = std::string(hireDate) + std::string(8, ' ');
    const int hireMonth = StrToIntLoose(date.substr(2, 2)), hireYear = StrToIntLoose(date.substr(4, 4));
    const int processed = year * 100 + month;
    if (processed <= (hireYear + 1) * 100 + hireMonth) return 1;
    return processed > (hireYear + 2) * 100 + hireMonth ? 3 : 2;
}

tWageTypeUnit Severance(int type) {
    tWageTypeUnit u = Unit(type, "", false);
    u.fields = {{" Pocět měsíců   "_cpv, "###.#-R"}, {" Sazba-prům.dov."_cpv, "#####.##-R"}};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (existing) {
            // The line keeps the months only inside its quantity.
            v[1] = std::round(LineNumber(line, lf::kQuantity) / kDaysPerMonth * 10) / 10;
            v[2] = LineNumber(line, lf::kRate);
            return;
        }
        const tGrossMonthValues& m = GrossMonth();
        v[1] = SeveranceMonths(Emp().hireDate.view(), ProcessedYear(), StrToIntLoose(m.month));
        v[2] = m.holidayPerHourSwitch == 'A' ? Emp().leaveAverage * DailyHours() : static_cast<long double>(Emp().leaveAverage);
    };
    u.compute = [type](const tTypeValues& v, tLineTexts& line) {
        Put(line, lf::kRate, v[2]);
        Put(line, lf::kQuantity, v[1] * kDaysPerMonth);
        PutKey(line, lf::PairKey(8), type == 37 ? 170 : 171);
        PutAmount(line, lf::PairAmount(8), v[2] * v[1] * kDaysPerMonth);
    };
    return u;
}

// ---------------------------------------------------------------------------
// Types 34 and 16.

tWageTypeUnit ParentalLeave() {
    tWageTypeUnit u = Unit(34, " TYP ZIDO 34", false);
    u.fields = {tTypeField("Dny rodičovské dovolené"_cpv, "###.#R").At(2)};
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        v[1] = existing ? LineNumber(line, lf::kDays) : 0;
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutKey(line, lf::kDaysKey, 20);
        Put(line, lf::kDays, v[1]);
    };
    return u;
}

// The health insurance of a top-up, up to whole crowns; a negative top-up
// (a storno) gets the same amount negative, so that it cancels the line.
long double TopUpInsurance(long double topUp) {
    const long double insurance = topUp * GrossMonth().constants.healthInsuranceRate;
    return insurance < 0 ? -CeilCrowns(-insurance) : CeilCrowns(insurance);
}

// The top-up offered: the base of the provisional payslip up to the
// employee's minimum base of the month (MinimumHealthBase.h); none where
// the payslip could not be computed.
long double OfferedTopUp() {
    const tGrossMonthValues& m = GrossMonth();
    const tMinimumHealthBase minimum = MinimumHealthBase(m.currentEmployee, ProcessedYear(), StrToIntLoose(m.month),
                                                         m.constants.periodMinimumWage, m.previewDaysOut);
    return MinimumBaseTopUp(minimum, m.previewHealthBase);
}

tWageTypeUnit MinimumWageTopUp() {
    tWageTypeUnit u = Unit(16, " TYP ZIDO 16", false);
    u.fields = {{"Částka doplatku do min.mzdy  "_cpv, "#####-R"},
                {"Doplatek zdrav.poj.-13.5%    "_cpv, "#####-R"},
                {"Kdo platí (0=zaměst.,1=firma)"_cpv, "L"}};
    // The provisional payslip of the month gives the employee's health-
    // insurance base first.
    u.choose = [] {
        tGrossMonthValues& m = GrossMonth();
        m.previewHealthBase = std::numeric_limits<long double>::infinity();
        m.previewDaysOut = 0;
        if (const auto* preview = Modules().Find(handover::kProvisionalPayslip))
            (*preview)();
        else
            ShowMessage("Předběžná výplatnice není v tomto programu k dispozici, doplatek zadejte sami."_cp);
        return true;
    };
    u.prefill = [](const tLineTexts& line, bool existing, tTypeValues& v) {
        if (!existing) {
            v[1] = OfferedTopUp();
            v[2] = TopUpInsurance(v[1]);
            v[3] = ' ';
            return;
        }
        const std::string reserve = line.Text(lf::kReserve) + std::string(20, ' ');
        v[1] = LineNumber(line, lf::PairAmount(8));
        v[2] = StrToFloatLoose(reserve.substr(4, 5));
        v[3] = StrToFloatLoose(reserve.substr(14, 5)) == 0 ? '0' : '1';
    };
    u.fieldExit = [](int field, tTypeDialogState& d) {
        if (field == 1) d.texts[2] = FormatNum("#####-", Real48(TopUpInsurance(TextNumber(d.texts, 1))));
    };
    u.compute = [](const tTypeValues& v, tLineTexts& line) {
        PutKey(line, lf::PairKey(8), 305);
        Put(line, lf::PairAmount(8), v[1]);
        const std::string insurance = FormatNum("#####", Real48(v[2]));
        line.SetText(lf::kReserve, "339:" + insurance + (v[3] == '1' ? " 239:" + insurance : std::string(10, ' ')));
    };
    return u;
}

}  // namespace

std::vector<tWageTypeUnit> AgreementUnits() {
    return {Agreement(39), Agreement(40), Severance(37), Severance(38), ParentalLeave(), MinimumWageTopUp()};
}

}  // namespace zido::wage_units

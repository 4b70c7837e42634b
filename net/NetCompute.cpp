// One employee's month: from the payroll-sheet lines gathered by the
// driver to the payroll sheet in "ml.dta". The steps run in a fixed order;
// each works on the key table of the work area (see NetWorkArea.h for the
// steps built in their own files).
#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "net/NetSteps.h"
#include "services/common/csv.h"
#include "services/common/numbers.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Moves key `from` into key `to`.
void Move(NetKeys& k, int from, int to) {
    k[to] += k[from];
    k[from] = 0;
}

std::string Name30(const tNetWorkArea& a) { return FitText(a.currentName, 30); }

}  // namespace

// Step 2: agreements and similar activities gather their incomes into the
// withholding or advance keys.
void ActivityKindRules(NetKeys& k, const tNetRunContext& run, const tNetEmployee& e) {
    if (!e.found || !(e.letterKind || e.kind11)) return;
    double holidayPart = 0, all = 0;
    for (int key = 101; key <= 179; ++key) {
        if (run.keyInHolidayAverage[key] == 1) holidayPart += k[key];
        all += k[key];
        k[key] = 0;
    }
    const bool method1 = e.record.taxMethod == 1;
    if (e.letterKind) {
        k[68] = k[188] + holidayPart;
        if (method1) {
            k[188] += all;
        } else {
            k[108] = all + k[188];
            k[188] = 0;
        }
    } else {
        k[68] = k[187] + holidayPart;
        if (method1) {
            k[187] += all;
        } else {
            k[107] = all;
        }
        k[31] += k[1];
        k[32] += k[2];
        k[1] = 0;
        k[2] = 0;
    }
}

namespace {

// Step 7: the employer's percentage pension contribution of the employee.
void PensionContribution(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const std::string field = e.record.pensionContribution.str();
    if (e.found && !CutBlanks(field).empty()) {
        double parts[3] = {0, 0, 1000000};
        std::size_t from = 0;
        for (int i = 0; i < 3 && from <= field.size(); ++i) {
            const std::size_t comma = field.find(',', from);
            const std::string part = field.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
            parts[i] = StrToFloatLoose(part);
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        const double base = SumFlagged(k, c.run.keyInSocialBase, 101, 280);
        k[319] = std::trunc(parts[0] * base / 100);
        if (k[319] < parts[1]) k[319] = parts[1];
        if (k[319] > parts[2]) k[319] = parts[2];
        c.files.SetDeductionAccountAmount(c.area.currentPersonalNo, 319, k[319]);
    }
    if (k[1] + k[3] < c.year.minimumShifts) k[319] = 0;
}

// Step 8: the parts of the employer's contributions within the yearly
// exempt limit.
void ExemptContributions(tNetComputation& c) {
    NetKeys& k = c.area.keys;
    if (k[318] + k[319] == 0) return;
    double available = std::max(0.0, c.year.contributionExemptLimit - c.area.yearToDate[319] - c.area.yearToDate[318]);
    k[218] = std::min(k[318], available);
    available -= k[218];
    k[219] = std::min(k[319], available);
    k[178] = k[318] - k[218];
    k[179] = k[319] - k[219];
}

// Step 9: benefits exempt up to the year's caps (what is above a cap is
// taxed through key 184), the meal allowance exempt up to the year's
// amount a shift, key 355 at most 50.
void ExemptBenefits(tNetComputation& c) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    // What is left of a cap after the earlier months takes the benefit;
    // the rest is taxable. A cap already used up leaves nothing exempt
    // (never a negative exempt amount).
    auto cap = [&](int key, double& left) {
        if (k[key] == 0) return;
        if (k[key] > 0) {
            const double taxable = std::max(0.0, k[key] - std::max(0.0, left));
            k[key] -= taxable;
            k[184] += taxable;
        }
        left -= k[key];
        k[key + 100] = k[key];
    };
    if (y.benefitCapCombined > 0) {
        double left = y.benefitCapCombined - c.area.yearToDate[244] - c.area.yearToDate[245];
        cap(244, left);
        cap(245, left);
    } else {
        double left244 = y.benefitCap244 - c.area.yearToDate[244];
        double left245 = y.benefitCap245 - c.area.yearToDate[245];
        cap(244, left244);
        cap(245, left245);
    }
    if (y.mealAllowancePerShift > 0 && k[220] > 0) {
        const double exempt = y.mealAllowancePerShift * std::max(0.0, k[1] + k[3]);
        if (k[220] > exempt) k[184] += RoundByMask(k[220] - exempt);
    }
    if (k[355] > 50) k[355] = 50;
}

// Step 10: agreement and small-scale limits.
void AgreementLimits(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    const double x = SecondIncomeOfSameKind(c.area, e);
    const bool method1 = e.record.taxMethod == 1;
    if (x + k[188] + k[108] >= y.smallScaleLimit) Move(k, 188, 108);
    if (x + k[187] + k[107] > y.agreementLimit) Move(k, 187, 107);
    if (y.year >= 2012 && k[107] > y.agreementLimit) Move(k, 107, 109);
    if (y.year >= 2014) {
        if (method1 && x + k[187] + k[107] <= y.agreementLimit) Move(k, 107, 187);
        if (x + k[187] + k[109] + k[107] > y.agreementLimit) {
            Move(k, 107, 109);
            Move(k, 187, 109);
        }
        if (method1 && x + k[188] + k[108] < y.smallScaleLimit) Move(k, 108, 188);
    }
    if (y.year >= 2012 && k[110] >= y.smallScaleLimit) Move(k, 110, 111);
}

// Step 12: checks of the employee's keys; false when the keys were cleared.
void Checks(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    const std::string& pn = c.area.currentPersonalNo;
    // Tax credits need the taxpayer's signed declaration: an employee whose
    // taxation method says he signed none and who has credits is named, as
    // the provisional payslip names him, so that one or the other is put
    // right before the month is closed.
    if (e.record.taxMethod == 1 && IsNonZero(Real48(k[300])))
        c.files.Message("POZOR ! Nesrovnalost u prac."_cp + pn + " mezi daň.prohl a odpočty."_cp);
    if (y.year >= 2024 && IsNonZero(Real48(k[287]))) {
        c.files.Message("POZOR u osč "_cp + pn + " " + Name30(c.area) +
                        " zrušte slevu na studenta a znovu proveďte čisté mzdy."_cp);
    }
    if (y.year >= 2018 && e.record.taxMethod == 1 && e.activityKind.size() >= 3 && e.activityKind[2] == 'M') {
        const double a = k[187] + k[109] + k[107];
        const double o = k[180] - k[107] - k[108] - k[109];
        const std::string text = "POZOR ! Nepovolená kombinace u prac."_cp + pn + "-" + CutBlanksRight(c.area.currentName) +
                                 ". Nekombinujte dohodu o provedení práce s jinými příjmy malého rozsahu. Použijte dvě osobní čísla."_cp;
        if (a > y.agreementLimit && o < y.withholdingLimit && o != 0) {
            c.files.Message(text);
            for (int key = 1; key <= 400; ++key) k[key] = 0;
        } else if (a > 0.9 && a <= y.agreementLimit && o >= y.withholdingLimit && o != 0) {
            c.files.Message(text);
        }
    }
}

// Until 2013 every income from one employer of an employee without the
// tax declaration was taxed by withholding when the month's incomes did not
// exceed the year's limit, whatever the kind of work (income tax act § 6(4)
// as then in force); above it all of them were taxed by advance, also an
// agreement to complete a job within its own limit. The statutory sick-pay
// compensation (key 240, from 2009) is such an income: it counts towards
// the limit and is withheld with the others; it keeps its own key, which
// the net pay adds.
void AnyIncomeWithheld(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const double limit = c.year.withholdingAnyIncomeLimit;
    if (limit <= 0 || e.record.taxMethod != 1) return;
    const double sickPay = c.year.year >= 2009 ? k[240] : 0;
    if (k[180] + k[185] + k[187] + k[188] + sickPay <= limit) {
        k[195] += k[180] + k[185];
        k[180] = 0;
        k[185] = 0;
        c.area.sickPayWithheld = sickPay != 0;
        return;
    }
    // Keys 107 and 187 are outside the insurance alike, so the agreement
    // moves to the advance as key 107; key 188 (an agreement to perform
    // work below the insurance limit) joins the advance through key 180,
    // key 108 being insured.
    k[180] += k[187] + k[188];
    Move(k, 187, 107);
    k[188] = 0;
}

// Step 13: small incomes of taxation method 1 move to the withholding tax.
void SmallIncomes(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    AnyIncomeWithheld(c, e);
    if (c.year.year >= 2018 && e.record.taxMethod == 1 &&
        k[185] + k[180] - k[107] - k[108] - k[109] < c.year.withholdingLimit) {
        k[195] = k[180] - k[107] - k[108] - k[109] + k[185];
        k[185] = 0;
        k[180] = k[107] + k[108] + k[109];
    }
    if (k[282] > 0) {
        c.files.Message("POZOR ! Nesrovnalost u prac."_cp + c.area.currentPersonalNo + "-" +
                        CutBlanksRight(c.area.currentName) + " Od roku 2005 není nárok na odpočty na děti !"_cp);
    }
}

// Step 18: activity kind "99" of taxation method 1 within the agreement
// limit is taxed by withholding.
void Kind99(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    if (e.record.taxMethod == 1 && e.activityKind.rfind("99", 0) == 0 && k[185] + k[180] <= c.year.agreementLimit) {
        k[195] = k[185] + k[180];
        k[180] = 0;
        k[185] = 0;
    }
}

// The base of the advance rounded as the income tax act asks: up to whole
// crowns up to 100, otherwise up to whole hundreds; a base of taxation
// method 2 above 100 gives none.
double RoundAdvanceBase(double base, int taxMethod) {
    if (base > 0 && base <= 100) return static_cast<double>(CeilCrowns(base));
    if (base > 100 && taxMethod != 2) return static_cast<double>(CeilHundreds(base));
    return 0;
}

// Step 19: tax bases, advance tax and withholding tax.
void IncomeTax(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    const int method = e.record.taxMethod;
    // The statutory sick-pay compensation (key 240) is income from
    // employment (from 2009); only the insurance leaves it out. Withheld
    // with the month's other small incomes, it is no part of the advance.
    const double sickPay = y.year >= 2009 && !c.area.sickPayWithheld ? k[240] : 0;
    const double income = k[199] + k[185] + k[180] + sickPay;
    double e311 = k[311];
    if (y.year <= 2020) {
        if (c.run.companyCopy.sicknessRate.value() > 3) e311 = static_cast<double>(CeilCrowns(y.employerSocialRate * k[301]));
        k[315] = income > 0 ? k[199] + k[314] + e311 + k[185] + k[180] + sickPay - k[374] : 0;
        k[316] = RoundAdvanceBase(k[315], method);
    } else {
        // From 2021 the base is the income itself: the employer's insurance
        // is no longer part of it, so nothing of it is taken off either.
        k[316] = income > 0 ? income : 0;
        if (k[180] < 0.1 && (k[189] > 0.1 || k[190] > 0.1)) {
            k[317] = k[316];
            k[316] = 0;
        } else {
            k[317] = 0;
        }
        if (k[199] > 0.1 && method == 1 && c.area.secondTaxMethod == 2 && k[317] + k[316] < y.smallScaleLimit) {
            k[317] = k[316];
            k[316] = 0;
        }
        k[316] = RoundAdvanceBase(k[316], method);
    }
    k[320] = method == 2 ? 0 : static_cast<double>(CeilCrowns(k[316] * y.advanceTaxRate));
    const double withheld =
        k[190] + k[189] + k[188] + k[187] + k[195] + (c.area.sickPayWithheld ? k[240] : 0);
    if (withheld > 0) {
        k[317] += withheld;
        if (k[315] == 0) {
            // Up to 2020 the withholding base is the income with the
            // insurance that the employer is obliged to pay on it (income tax
            // act 586/1992 Sb. § 6(13) as then in force); the insurance on the
            // difference up to the minimum health base (key 374) is the
            // employee's own (act 592/1992 Sb. § 3(6) and § 9(1)), so it is
            // no part of it, as in the base of the advance.
            if (y.year <= 2020 && k[314] + k[311] != 0) k[317] += k[314] + e311 - k[374];
            k[315] = k[317];
        }
    }
    // The base and the tax withheld are both cut down to whole crowns
    // (income tax act § 36).
    k[317] = std::floor(k[317] + 1e-6);
    k[321] = std::max(0.0, std::trunc(k[317] * y.advanceTaxRate));
    k[334] = std::max(0.0, k[320] - k[300]);
}

// Step 20: the child credit and the tax bonus, then the solidarity increase.
void CreditsAndBonus(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    const tNetYearParameters& y = c.year;
    if (k[332] > 0) {
        double minimumIncome = y.bonusMinimumIncome;
        const std::string capacity = RemoveBlanks(e.record.reducedCapacity.str());
        if (y.bonusMinimumIncomeReduced > 0 && (capacity == "CI" || capacity == "PI" || capacity == "ZTP"))
            minimumIncome = y.bonusMinimumIncomeReduced;
        const double sickPay = y.year >= 2009 ? k[240] : 0;
        const bool entitled = k[199] + k[185] + k[180] + sickPay >= minimumIncome / 2;
        k[334] -= k[332];
        if (k[334] < 0) {
            k[336] = -k[334];
            k[334] = 0;
            if (k[336] < y.bonusMinimum) Move(k, 336, 335);
        }
        if (!entitled) {
            k[335] = 0;
            k[336] = 0;
        }
        if (k[336] > y.taxBonusCap) k[336] = y.taxBonusCap;
    }
    k[334] += k[329] + k[324];
    if (y.year >= 2013 && y.solidarityLimit > 0) {
        // Up to 2020 the solidarity increase is taken from the income; from
        // 2021 the 23 % band is part of the advance itself, so it is taken
        // from the base of the advance as rounded up to hundreds (income tax
        // act § 38h): the part of the rounded base above the limit.
        const double s = y.year <= 2020 ? std::max(k[170] + k[302], k[185] + k[180]) : k[316];
        if (s > y.solidarityLimit) {
            k[87] = s - y.solidarityLimit;
            k[333] = static_cast<double>(CeilCrowns(k[87] * y.solidarityRate));
            k[334] += k[333];
        }
    }
}

// Step 21: union dues.
void UnionDues(tNetComputation& c) {
    NetKeys& k = c.area.keys;
    if (c.area.currentUnionCode == 0) return;
    const auto& flag = c.run.keyInUnionDues;
    double base = SumFlagged(k, flag, 101, 280) - SumFlagged(k, flag, 303, 380);
    if (flag[336] == 1) base += k[336];
    if (flag[337] == 1) base += k[337];
    if (base <= 0) return;
    k[371] = c.area.currentUnionCode == 1 ? 3 : RoundByMask(UnionDuesScale(c.run, base));
}

// Step 22 around the deductions: the outside-tax sum, the bonus total of
// seizures, then (after the deductions) the total of deductions and the
// net pay.
void DeductionsAndNetPay(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    k[280] = AddKeys(k, 203, 279, k[280]);
    if (c.area.bonusMarker) k[356] = -k[331] + k[337] + k[336];
    CourtDeductions(c, e);
    k[380] = AddKeys(k, 308, 379, 0.0, [](int key) {
        switch (key) {
            case 311: case 314: case 315: case 316: case 317: case 320: case 324: case 328:
            case 329: case 330: case 331: case 332: case 333: case 335: case 336:
                return false;
            default:
                return true;
        }
    });
    const double w = k[190] + k[189] + k[188] + k[187] + k[195] + k[336] - k[330] - k[331];
    const double net = k[280] + w + k[180] - k[380];
    k[NetPayKey(e)] = static_cast<double>(std::rint(Curr::From(net).ToLongDouble()));
}

// Step 23: every key that is not zero becomes a line of "ml.dta".
void WriteSheet(tNetComputation& c, const tNetEmployee& e) {
    NetKeys& k = c.area.keys;
    for (int key : {315, 320, 334, NetPayKey(e)})
        if (k[key] == 0) k[key] = 0.00001;
    if (k[67] != 0 && k[367] != 0) k[67] -= k[367];
    tSheetLine line{};
    line.personalNo = c.area.currentPersonalNo;
    line.sequence = c.area.currentPayPoint;
    line.costCentre = e.record.costCentre.view();
    line.text = FitText(e.record.costCentre.view(), 20);
    ForKeysNotZero(k, 0, kSheetKeys - 1, [&](int key) {
        if (std::fabs(k[key]) <= 0.000001) return;
        line.key = static_cast<std::uint16_t>(key);
        line.amount = Real48::FromDouble(k[key]);
        c.files.AppendSheetLine(line);
    });
}

}  // namespace

double RoundByMask(double x) { return static_cast<double>(RoundCurr0(Curr::From(x)).ToLongDouble()); }

void GatherWorkLine(tNetWorkArea& a, const tSheetLine& line, const std::function<double(int sequence)>& coefficientOf) {
    const int key = line.key;
    if (key > 400) return;
    const double amount = static_cast<double>(line.amount.value());
    a.keys[key] += amount;
    const int s = line.sequence;
    if (s >= kSequences) return;
    switch (key) {
        case 63: case 67: case 69: case 363: case 367: case 64: case 362: case 364:
            a.SeqItem(s, key) = amount;
            break;
        default:
            break;
    }
    if (key == 64) {
        a.seqClass[s] = FitText(line.costCentre.view(), 5);
        ++a.deductionLineCount;
        const double coefficient = coefficientOf(s);
        if (coefficient > 0.001) a.seqCoefficient[s] = coefficient;
    }
    if (key == 57) a.seizableMarker = true;
    if (key == 66) a.bonusMarker = true;
}

double SumFlagged(const NetKeys& k, const std::array<std::uint8_t, kSheetKeys>& flag, int from, int to) {
    return AddKeys(k, from, to, 0.0, [&](int key) { return flag[key] == 1; });
}

int NetPayKey(const tNetEmployee& e) {
    switch (e.record.payMethod) {
        case 1: return 385;
        case 2: return 390;
        default: return 400;
    }
}

double UnionDuesScale(const tNetRunContext& run, double base) {
    const int method = run.companyCopy.unionDuesMethod;
    if (base < 0) base = 0;
    if (method == 3) return std::trunc(base * 0.01 + 0.5);
    double dues = 0;
    if (base < 600) {
        dues = 1;
    } else if (base > 7500) {
        dues = 70 + 10 * std::trunc((base - 7500) / 1000);
    } else {
        for (int i = 0; i <= run.unionDuesLast && i < static_cast<int>(run.unionDuesBands.size()); ++i) {
            if (run.unionDuesBands[i].limit.value() > base) {
                dues = run.unionDuesBands[i].dues;
                break;
            }
        }
    }
    if (method == 2 && base > 7500) dues = 70;
    return dues;
}

void DescribeEmployee(tNetEmployee& e) {
    const tEmployee& r = e.record;
    std::string second = ListValue("OSC2", r.linkText.view(), ";");
    second = FitText(second, 5);
    e.secondNo = second;
    e.pensioner = r.pension.size() > 0 && r.pension.view()[0] == '1';
    e.activityKind = r.activityKind.str();
    const char first = e.activityKind.empty() ? ' ' : e.activityKind[0];
    e.letterKind = first >= 'A' && first <= 'J';
    e.kind11 = StrToIntLoose(e.activityKind.substr(0, 2)) == 11;
}

void ComputeNetWage(tNetComputation& c) {
    tNetWorkArea& a = c.area;
    NetKeys& k = a.keys;

    // Step 1: the employee record.
    a.currentName = std::string(30, ' ');
    a.currentPayPoint = 0;
    a.currentUnionCode = 0;
    // The record found is used where it was returned (it is large).
    std::optional<tNetEmployee> found = c.files.FindEmployee(a.currentPersonalNo);
    const bool present = found.has_value();
    if (!present) found.emplace();
    tNetEmployee& e = *found;
    if (present) {
        std::string name = e.record.name.str();
        if (ScrambleSwitch()) name = UnscrambleText(name, ScrambleKey());
        a.currentName = name;
        a.currentPayPoint = e.record.payPoint;
        a.currentUnionCode = e.record.unionDues;
    } else {
        c.files.Message("POZOR! Osobní číslo "_cp + a.currentPersonalNo +
                        " není v souboru pracovníků; jeho výplatní lístek je spočten bez údajů pracovníka."_cp);
    }

    // Step 2: activity-kind rules.
    ActivityKindRules(k, c.run, e);

    // Step 3: the second pass computes only the deductions and the net pay
    // of a second personal number; the first pass leaves taxation method 2
    // to the second pass.
    if (!a.secondPass) {
        if (e.found && e.record.taxMethod == 2) {
            a.leftForSecondPass.push_back(a.currentPersonalNo);
            a.ResetEmployee();
            return;
        }
        // Step 4: year to date.
        a.yearToDate.fill(0);
        if (a.previousSheetPresent) c.files.LoadYearToDate(e, a.yearToDate);
        // Step 5.
        if (k[113] < 0) k[113] = 0;
        // Step 6: the second personal number.
        const bool combined = e.found && CutBlanks(e.secondNo) != "" && e.secondNo != "00000";
        if (combined) CombineSecondNumber(c, e);
        PensionContribution(c, e);                       // step 7
        ExemptContributions(c);                          // step 8
        ExemptBenefits(c);                               // step 9
        AgreementLimits(c, e);                           // step 10
        k[180] = AddKeys(k, 101, 179, k[180]);           // step 11
        k[185] = AddKeys(k, 181, 184, k[185]);
        k[300] = AddKeys(k, 281, 299, k[300]);
        Checks(c, e);                                    // step 12
        SmallIncomes(c, e);                              // step 13
        SocialInsurance(c, e);                           // step 14
        HealthInsurance(c, e);                           // step 15
        if (combined) CompleteSecondNumber(c);           // step 16
        ForeignInsurance(c, e);                          // step 17
        Kind99(c, e);                                    // step 18
        IncomeTax(c, e);                                 // step 19
        CreditsAndBonus(c, e);                           // step 20
    }
    UnionDues(c);                                        // step 21
    DeductionsAndNetPay(c, e);                           // step 22
    WriteSheet(c, e);                                    // step 23
    a.ResetEmployee();                                   // step 24
}

}  // namespace zido

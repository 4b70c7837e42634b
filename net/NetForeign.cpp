/*
 * Recalculates the insurance of an employee whose country field names another state, using that
 * state's percentages, caps and exchange rate. Compute builds the bases and amounts part by part,
 * overwrites the employee's insurance keys with the results, appends one record and prints one
 * listing block. The block reads key 308 and adds to the run's totals, so it has to come after the
 * amounts are in place. Finish prints those totals and belongs after the last employee. Crowns are
 * the leading currency, and amounts in the state's currency are derived from them by the inverse
 * rate.
 */
#include "net/NetForeign.h"

#include <algorithm>
#include <cmath>

#include "net/NetSteps.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr int kListingWidth = 100;

double CeilCrownsOf(double x) { return static_cast<double>(CeilCrowns(x)); }

struct PartRule {
    double percent = 0;
    double cap = 0;
};

std::array<PartRule, kForeignParts> RulesOf(const tStateRules& s) {
    auto r = [](const Real48& pct, const Real48& cap) {
        return PartRule{static_cast<double>(pct.value()), static_cast<double>(cap.value())};
    };
    // The entries must stand in the order of ForeignPart, because callers index the result by
    // part. A swapped pair would still compile and would charge one part by another's percentage.
    // The old-age rules serve the pension parts.
    return {r(s.empSicknessPct, s.empSicknessCap),     r(s.empOldAgePct, s.empOldAgeCap),
            r(s.empDisabilityPct, s.empDisabilityCap), r(s.empUnemploymentPct, s.empUnemploymentCap),
            r(s.erSicknessPct, s.erSicknessCap),       r(s.erOldAgePct, s.erOldAgeCap),
            r(s.erDisabilityPct, s.erDisabilityCap),   r(s.erUnemploymentPct, s.erUnemploymentCap),
            r(s.erGuaranteePct, s.erGuaranteeCap),     r(s.erAccidentPct, s.erAccidentCap),
            r(s.erSolidarityPct, s.erSolidarityCap),   r(s.empHealthPct, s.empHealthCap),
            r(s.erHealthPct, s.erHealthCap)};
}

std::string Mask(std::string_view mask, double x) { return FormatMaskZero(mask, Real48(x)); }

// Its width equals "##.##% " (7) plus the base mask (7) and a blank (1), so total lines leave
// these columns empty and their amounts stand under those of the rows.
const std::string kEmptyColumns(15, ' ');  // the percent and base columns

}  // namespace

// Cutting comes last, after blanks and diacritics are gone: "Česká republika" becomes
// "CESKAREPUBLIKA" and then "CESKA", which InsuredAbroad recognises by its first four letters.
std::string CleanStateCode(std::string_view field) {
    std::string code = UpperCz(StripDiacritics(RemoveBlanks(field)));
    if (code.size() > 5) code.resize(5);
    return code;
}

// Expects a cleaned code, as the comparison is case-sensitive. An empty field counts as insured
// here. The short codes must match exactly, while "CESK" is enough as a beginning.
bool InsuredAbroad(std::string_view code) {
    if (code.empty() || code.starts_with("CESK")) return false;
    return code != "CS" && code != "CZ" && code != "CSR" && code != "CR";
}

void ForeignInsuranceRun::Line(const std::string& text) { out_.listingLine(FitText(text, kListingWidth)); }

void ForeignInsuranceRun::Header() {
    ++pages_;
    onPage_ = 0;
    Line(std::string(1, '\f'));
    Line(out_.companyName + Spaces(45) + "Datum:" + out_.today + Spaces(10) + "L:" + Mask("##", pages_));
    // The title gives up 8 characters of the width so that the date DD.MM.YY still fits at the end
    // of the line.
    Line(FitText(Spaces(30) + "Rozpis soc. a zdrav.poj. cizích státních příslušníků"_cp, kListingWidth - 8) +
         out_.today);
    Line("");
}

void ForeignInsuranceRun::Block(const tNetWorkArea& area, const tStateRules& state, double inv,
                                const std::array<double, kForeignParts>& base,
                                const std::array<double, kForeignParts>& amount) {
    // Five employees fit on a page. Header sets the counter back to 0, so it must run before the
    // increment.
    if (onPage_ == 0 || onPage_ == 5) Header();
    ++onPage_;
    ++employees_;
    std::string who = area.currentPersonalNo + ":" + FitText(area.currentName, 30);
    if (who.size() > 36) who.resize(36);
    Line(who + " měna: "_cp + state.currency.str() + " kurz: " +
         RemoveBlanks(Mask("######.######", static_cast<double>(state.rate.value()))));
    Line(Spaces(30) + "CO  ZAM.:%  vym.z.  odv.Kč  odv.cm  FIR.:%  vym.z.  odv.Kč  odv.cm"_cp);
    const auto rules = RulesOf(state);
    // Each amount is converted and rounded up by itself, so totals in the currency are sums of
    // rounded values. At a rate of 25, two amounts of 30 crowns give 2 + 2 = 4, whereas 60 crowns
    // at once would give 3.
    auto inCurrency = [&](double crowns) { return CeilCrownsOf(inv * crowns); };
    auto columns = [&](int part) {
        return Mask("##.##", rules[part].percent) + "% " + Mask("#######", base[part]) + " " +
               Mask("#######", amount[part]) + " " + Mask("#######", inCurrency(amount[part]));
    };
    // -1 marks a part without an employee's share; 30 blanks then stand in for its columns and
    // keep the employer's side aligned.
    const struct {
        const char* label;
        int employee, employer;
    } rows[] = {{"NP: ", kEmpSickness, kErSickness},       {"SP: ", kEmpPension, kErPension},
                {"IP: ", kEmpDisability, kErDisability},   {"PrN:", kEmpUnemployment, kErUnemployment},
                {"GP: ", -1, kErGuarantee},                {"UP: ", -1, kErAccident},
                {"FS: ", -1, kErSolidarity}};
    double employerSocial = 0;
    double employerSocialCurrency = 0;
    double employeeSocialCurrency = 0;
    for (const auto& row : rows) {
        Line(Spaces(30) + row.label + (row.employee < 0 ? Spaces(30) : columns(row.employee)) + "  " +
             columns(row.employer));
    }
    // Relies on the enum order: the employee's social parts come first and the employer's start at
    // kErSickness. Health is added separately below, with its own total line.
    for (int part = kEmpSickness; part <= kErSolidarity; ++part) {
        crowns_[part] += amount[part];
        currency_[part] += inCurrency(amount[part]);
        if (part >= kErSickness) {
            employerSocial += amount[part];
            employerSocialCurrency += inCurrency(amount[part]);
        } else {
            employeeSocialCurrency += inCurrency(amount[part]);
        }
    }
    const double key308 = area.keys[308];
    key308_ += key308;
    Line(Spaces(18) + "SOC.POJ.CELKEM: " + kEmptyColumns + Mask("#######", key308) + " " +
         Mask("#######", employeeSocialCurrency) + "  " + kEmptyColumns + Mask("#######", employerSocial) + " " +
         Mask("#######", employerSocialCurrency));
    Line(Spaces(30) + "ZP: " + columns(kEmpHealth) + "  " + columns(kErHealth));
    for (int part : {kEmpHealth, kErHealth}) {
        crowns_[part] += amount[part];
        currency_[part] += inCurrency(amount[part]);
    }
    Line(std::string(kListingWidth, '.'));
}

void ForeignInsuranceRun::Compute(tNetComputation& c, const tNetEmployee& employee) {
    const std::string field = employee.record.insuranceCountry.str();
    const std::string code = CleanStateCode(field);
    // An employee insured here leaves with the keys untouched, so the domestic insurance stays
    // valid.
    if (!employee.found || !InsuredAbroad(code)) return;
    auto& k = c.area.keys;

    // The lookup key keeps its diacritics and inner blanks, unlike `code`, which serves the
    // decision above and the record.
    const std::string key = CutBlanksRight(UpperCz(field.substr(0, std::min<std::size_t>(5, field.size()))));
    // A state that is not found leaves rules of zero: the amounts come out as 0, yet the record
    // and the block are still written. The inverse rate is then 0 as well, which avoids a division
    // by zero.
    tStateRules state{};
    if (std::optional<tStateRules> found = out_.findState(key)) state = *found;
    const double rate = static_cast<double>(state.rate.value());
    const double inv = rate == 0 ? 0 : 1 / rate;
    const auto rules = RulesOf(state);

    std::array<double, kForeignParts> base{};
    std::array<double, kForeignParts> amount{};
    k[301] = k[310] = k[311] = 0;
    k[306] += SumFlagged(k, c.run.keyInSocialBase, 101, 280);
    for (int part = kEmpSickness; part <= kErSolidarity; ++part) {
        const double cap = rules[part].cap;
        // What was paid there already (key 99, in the currency) lowers every
        // social base but the accident part's.
        const double paid = part == kErAccident ? 0 : k[99];
        // With a cap, the amount already paid lowers the cap; without one it lowers the base
        // itself. At rate 25, cap 4 000, paid 1 000 and key 306 of 80 000, the base is min(75 000,
        // 80 000) = 75 000. Without the cap it is 80 000 - 25 000 = 55 000. The next line lifts a
        // negative result to 0.
        double b = cap != 0 ? std::min(CeilCrownsOf(rate * (cap - paid)), k[306]) : k[306] - rate * paid;
        base[part] = std::max(0.0, b);
        amount[part] = CeilCrownsOf(rules[part].percent * base[part] / 100);
    }
    k[308] = std::max(0.0, amount[kEmpSickness] + amount[kEmpPension] + amount[kEmpDisability] +
                               amount[kEmpUnemployment]);

    k[302] = k[313] = k[314] = 0;
    // Key 304 is moved into the health base before the flagged keys are added, and cleared so that
    // its amount stands in one key only.
    k[307] += k[304];
    k[304] = 0;
    k[307] += SumFlagged(k, c.run.keyInHealthBase, 101, 280);
    for (int part : {kEmpHealth, kErHealth}) {
        const double cap = rules[part].cap;
        base[part] = std::max(0.0, cap != 0 ? std::min(CeilCrownsOf(rate * cap), k[307]) : k[307]);
        amount[part] = CeilCrownsOf(rules[part].percent * base[part] / 100);
    }
    k[309] = std::max(0.0, CeilCrownsOf(amount[kEmpHealth]));

    tForeignInsuranceLine line{};
    line.personalNo = c.area.currentPersonalNo;
    line.stateCode = code;
    for (int part = 0; part < kForeignParts; ++part) line.amounts[part] = amount[part];
    out_.append(line);
    Block(c.area, state, inv, base, amount);

    // The collecting bases can be cleared only now, since both loops above use them as the upper
    // limit of each part.
    k[306] = k[307] = 0;
    k[311] = 0;
    for (int part = kErSickness; part <= kErSolidarity; ++part) k[311] += amount[part];
    k[314] = amount[kErHealth];
}

// Block counts the employees, so a run without one prints no totals. The employee's social total
// in crowns is the sum of key 308, the other figures are sums by part.
void ForeignInsuranceRun::Finish() {
    if (employees_ == 0) return;
    double employeeCurrency = 0;
    double employerCrowns = 0;
    double employerCurrency = 0;
    for (int part = kEmpSickness; part <= kErSolidarity; ++part) {
        if (part >= kErSickness) {
            employerCrowns += crowns_[part];
            employerCurrency += currency_[part];
        } else {
            employeeCurrency += currency_[part];
        }
    }
    // The employer's crowns get one digit more than in a block and one blank less before them, so
    // the right edge of the column stays the same.
    Line(Spaces(7) + "SOC.POJ.CELKEM ZA VŠECHNY: "_cp + kEmptyColumns + Mask("#######", key308_) + " " +
         Mask("#######", employeeCurrency) + " " + kEmptyColumns + Mask("########", employerCrowns) + " " +
         Mask("#######", employerCurrency));
    Line(Spaces(5) + "ZDRAV.POJ.CELKEM ZA VŠECHNY: "_cp + kEmptyColumns + Mask("#######", crowns_[kEmpHealth]) + " " +
         Mask("#######", currency_[kEmpHealth]) + "  " + kEmptyColumns + Mask("#######", crowns_[kErHealth]) + " " +
         Mask("#######", currency_[kErHealth]));
}

void ForeignInsurance(tNetComputation& c, const tNetEmployee& employee) {
    if (ForeignInsuranceRun* run = c.files.Foreign()) run->Compute(c, employee);
}

}  // namespace zido

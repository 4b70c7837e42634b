// The deductions of the net computation: the seizable part of the net wage
// under the seizure rules of the month, the court-ordered deductions with
// their order of service, the percentage, fixed and instalment deductions,
// the check of every deduction against what the employee earns, and the
// deduction protocol (report "MZ70") that records each of them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "net/NetWorkArea.h"

namespace zido {

// The seizure rules of one month, from the year table: which generation of
// the rules applies (`rules`, see the table's comment) and its amounts.
struct tSeizureRules {
    int rules = 0;                 // 0: the table has no rules for the month
    double base = 0;               // seizureBase
    double factor = 0;             // seizureFactor
    double dependantAmount = 0;    // seizureDependantAmount
    double thresholdBase = 0;      // seizureThresholdBase
    double thresholdFactor = 0;    // seizureThresholdFactor
    int reclassAbove = 0;          // seizureReclassAbove

    static tSeizureRules For(const tNetYearParameters& year);

    // What the debtor keeps with `dependants` dependants, up to whole crowns.
    double ProtectedAmount(int dependants) const;
    // The part of the remainder (net minus the protected amount) above which
    // it is seized without limit.
    double Threshold() const;
};

// The remainder of the net split for the claims: `above` the threshold (for
// every claim), `first` third (maintenance and priority claims) and
// `second` third (every claim), in whole crowns.
struct tSeizableParts {
    double above = 0;
    double first = 0;
    double second = 0;
};
tSeizableParts SplitSeizable(const tSeizureRules& rules, double remainder);

// The seizable amount of a remainder, as a key-57 sheet shows it.
double SeizableAmount(const tSeizureRules& rules, double remainder);

// The net wage for court-ordered deductions minus the protected amount
// (lowered by key 60), from the keys of the employee.
double SeizableNet(const tSeizureRules& rules, const std::array<double, kSheetKeys>& keys, int dependants);

// The deduction protocol, page by page; the lines go to `sink` (the
// report's line writer, or a test's list).
class DeductionProtocol {
public:
    using Sink = std::function<void(std::string_view)>;
    // `heading` is the station's report heading, `today` 'DD.MM.YY'.
    DeductionProtocol(Sink sink, std::string heading, std::string today, std::string month, std::string year);

    // One line, after a page header when the page is new or full.
    void Line(std::string_view text);
    // The run printed nothing: a header and "Nejsou žádné srážky".
    void Finish();
    int Pages() const { return pages_; }

    static std::string DeductionText(std::string_view personalNo, std::string_view name, int key, double requested,
                                     double deducted, std::string_view status);
    static std::string PercentText(std::string_view personalNo, std::string_view name, int sequence, double item,
                                   double deducted, double percent);

private:
    void Header();

    Sink sink_;
    std::string heading_, today_, month_, year_;
    int pages_ = 0;
    int lines_ = 0;
};

// Step 22 of the computation with the seizure rules given: the deductions
// that can be made stay in the keys, the others are cut or cleared, each is
// recorded in the protocol of `c.files` and the court-ordered ones in the
// court lines. `CourtDeductions` calls it with the rules of the run's year.
void MakeDeductions(tNetComputation& c, const tNetEmployee& employee, const tSeizureRules& rules);

}  // namespace zido

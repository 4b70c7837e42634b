/*
 * Turns monthly assessment bases into the quarter's statutory insurance premium and the text of
 * its protocol. AskAccidentRate settles the per-mille rate, and the two Read functions bring back
 * the bases stored by month, which StoreCentreBase updates in memory. QuarterBase sums the three
 * months that both the protocol and the centre's line show, while QuarterPremium turns a base into
 * the amount to pay. Nothing here writes the bases back or posts the premium: the caller saves the
 * records and hands the finished premium to AccidentProtocolLines.
 */
#include "closing/AccidentInsurance.h"

#include <cstdio>

#include "closing/ClosingFiles.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/numbertext.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// A text shorter than n comes back whole, without padding, so the callers add FitText where they
// need a fixed width.
std::string Cut(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

}  // namespace

std::string AskAccidentRate() {
    // The rate travels as text of eight characters, both when it is offered and when it is stored
    // again.
    const std::string stored = FitText(JobGet(kAccidentRateSetting), 8);
    std::string typed;
    // A registered handler replaces the form completely. Its answer is not tested for being a
    // number; it is only fitted to the width and stored.
    if (const auto* ask = Modules().Find(kAccidentRateQuestion)) {
        typed = (*ask)(stored);
    } else {
        // The field's text counts however the form is left: the rate is
        // needed for the quarter either way. The form confirms a number
        // only; a text left there with Esc that is no number keeps the
        // stored rate.
        AskValues(10, 10, NoHelp, {" Promile : ", stored}, "Promile pro výpočet zákonného pojištění zaměstnanců "_cp,
                  {1});
        typed = IsNumberText(DialogResults(1)) ? DialogResults(1) : stored;
    }
    typed = FitText(typed, 8);
    JobSet(kAccidentRateSetting, typed);
    return typed;
}

// With a rate of 2.8, a base of 1,234,567 gives 3456.79 and so 3457 crowns; a base of 20,000 gives
// 56 and is lifted to 100. A base of 0 also costs 100 as long as the rate is not 0.
long double QuarterPremium(long double base, double ratePerMille) {
    const long double premium = CeilCrowns(base * static_cast<long double>(ratePerMille) / 1000);
    if (premium >= 100) return premium;
    return ratePerMille != 0 ? 100 : 0;
}

// The base replaces what the month held, so closing a month again does not count it twice. The
// month must be 1 to 12, since it indexes the record directly. The returned reference points into
// the vector and is lost once another centre is added.
const tCentreBases& StoreCentreBase(std::vector<tCentreBases>& centres, std::string_view centre, int month,
                                    long double base) {
    tCentreBases* r = nullptr;
    for (tCentreBases& c : centres)
        if (c.centre.view() == centre) {
            r = &c;
            break;
        }
    if (!r) {
        r = &centres.emplace_back();
        r->centre = centre;
        // The months without a base must be zero, because QuarterBase adds all three months of a
        // quarter.
        for (Real48& m : r->month) m = 0;
    }
    r->month[month - 1] = base;
    return *r;
}

// Any month of the quarter selects it: month 8 gives q = 2 and sums indices 6 to 8, July to
// September.
long double QuarterBase(const Real48 (&months)[12], int month) {
    const int q = (month - 1) / 3;
    long double sum = 0;
    for (int m = 3 * q; m < 3 * q + 3; ++m) sum += static_cast<long double>(months[m]);
    return sum;
}

std::string CentreQuarterLine(const tCentreBases& bases, int month, double ratePerMille) {
    return "Zákonné pojištění za čtvrtletí                : "_cp +
           FormatNum("### ### ###.##-", QuarterBase(bases.month, month) * static_cast<long double>(ratePerMille) / 1000);
}

std::vector<std::string> AccidentProtocolLines(const tCompany& co, const tCompanyBases& bases, int month, int year,
                                               double ratePerMille, long double premium) {
    const int q = (month - 1) / 3 + 1;
    // The protocol is headed with the quarter after the one computed: month 9 of 2024 names
    // quarter 4 of 2024, month 12 names 01/2025.
    const std::string next =
        q < 4 ? FormatNum("##", q + 1) + "/" + std::to_string(year) : "01/" + FormatNum("####", year + 1);
    std::vector<std::string> out = {
        std::string(1, kReportFormFeed),
        "ORGANIZACE : " + Spaces(50) + "Datum: " + TodayText(),
        FitText(Spaces(13) + co.companyName.str(), 43) + Spaces(3) + "IČO : "_cp + co.ico.str(),
        FitText(Spaces(13) + co.street.str(), 43) + Spaces(3) + "DIČ : "_cp + co.dic.str(),
        Cut(FitText(Spaces(7) + co.postCode.str(), 12) + " " + co.town.str(), 43),
        "",
        Spaces(5) + "Protokol o výpočtu zákonného pojištění zaměstnanců na čtvrtletí : "_cp + next,
        "",
    };
    for (int m = 3 * q - 2; m <= 3 * q; ++m)
        out.push_back("Vyměřovací základ za měsíc "_cp + FormatNum("## : ", m) + FormatNum("###########", bases.month[m - 1]));
    out.push_back("                               ------------");
    out.push_back("Vyměřovací základ za čtvtletí : "_cp + FormatNum("###########", QuarterBase(bases.month, month)));
    // The rate is shown as the factor applied to the base: 2.8 per mille becomes 0.0028.
    out.push_back("Procento pojistného           : *  "_cp + FormatNum("##.#####", static_cast<long double>(ratePerMille) / 1000));
    out.push_back("                               ------------");
    // The premium is printed as passed in. Rounding up and the minimum of 100 can make it differ
    // from the product of the two figures above it.
    out.push_back("P O J I S T N É               : "_cp + FormatNum("########.##", premium));
    out.push_back("                               ================");
    out.push_back("");
    out.push_back("");
    out.push_back(Cut("Uhrazeno z účtu : "_cp + CutBlanksRight(co.accountNumber.str()) + "/" + co.bankCode.str(), 42) + Spaces(8) +
                  "dne : _______________");
    out.push_back("");
    out.push_back("");
    out.push_back(Spaces(40) + "za organizaci : __________________________");
    out.push_back(Spaces(60) + "razítko a podpis"_cp);
    return out;
}

Status ReadCentreBases(int month, std::vector<tCentreBases>& centres) {
    centres.clear();
    // The centres' bases are those of the year: January begins them anew.
    if (month == 1) return Status{};
    return ReadRecords(DataPath(std::string(kCentreBasesFile)), centres);
}

// The bases are zeroed before reading, so they are zero after a failed read as well as after an
// empty file. Only the first record counts.
Status ReadCompanyBases(tCompanyBases& bases) {
    for (Real48& m : bases.month) m = 0;
    std::vector<tCompanyBases> records;
    if (Status s = ReadRecords(DataPath(std::string(kCompanyBasesFile)), records); !s) return s;
    if (!records.empty()) bases = records[0];
    return Status{};
}

}  // namespace zido

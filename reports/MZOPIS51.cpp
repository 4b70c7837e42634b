#include "reports/MZOPIS51.h"

#include <cmath>
#include <cstddef>
#include <memory>

#include "reports/MZOPIS.h"
#include "reports/ReportSteps.h"
#include "services/common/filesort.h"
#include "services/common/legalyears.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kCentreWidth = 132, kCentreTitleGap = 71;

std::string CentrePadded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

int HoursKeyOfCentreListing(int wageType) {
    switch (wageType) {
    case 3: return 22;
    case 20: return 23;
    case 35: return 24;
    default: return 2;
    }
}

class CentrePass {
public:
    CentrePass(const tListingPeriod& period, const tReportContext& context, const tEstimateRates& rates,
               EmployeeLookup& employees, std::string missing, bool everything)
        : period_(period), context_(context), rates_(rates), employees_(employees), missing_(std::move(missing)),
          everything_(everything) {
        centre_.assign(kListingKeys, 0);
        overall_.assign(kListingKeys, 0);
    }

    void Run(tSrtRecord& sort) {
        tWageListingRow r{};
        bool first = true;
        while (sort.Next(&r)) {
            const tWageLine& l = r.line;
            const std::string pno = UpperCz(l.personalNo.view());
            const std::string centre = r.key.str().substr(0, 5);
            if (first) {
                first = false;
                centreCode_ = centre;
                Person(pno);
            }
            if (centre != centreCode_) CentreRecapitulation(centre);
            if (pno != pno_) Person(pno);
            if (page_ == 0 || lines_ > ReportPageLength()) PageHeader();
            if (everything_) Detail(l, r.key.str());
            AddToKeyTable(centre_, l, HoursKeyOfCentreListing(l.wageType));
        }
        if (first) return;
        CentreRecapitulation(centreCode_);
        Overall();
    }
    bool Printed() const { return printed_; }

private:
    void Person(const std::string& pno) {
        pno_ = pno;
        name_ = std::string(15, ' ');
        if (const tEmployee* e = employees_.Find(pno)) name_ = CentrePadded(e->name.str(), 15);
    }

    void NewPage() {
        ++page_;
        printed_ = true;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportTitleLine(page_, HeaderDate::kNoBlank, kCentreTitleGap));
        ReportLine(std::string(100, ' '));
        lines_ = 8;
    }

    void PageHeader() {
        if (!everything_) return;
        NewPage();
        ReportLine(std::string(20, ' ') + "OPIS HRUBÝCH MEZD DLE VYKÁZANÝCH STŘEDISEK za měsíce : "_cp + period_.Text());
        ReportLine("");
        ReportLine("Os.č. Jméno           TM MM/RR   Dny Hodiny  Sazba    Množ. %Pr "_cp +
                   "ZáklMz Prémie Os.př. Přípl. Dovol. Nemoc Náhr. KL.:ostat.  Celkem"_cp);
        if (page_ == 1)
            ReportCsvLine("Os.č. ;Jméno           ;TM ;MM/RR   ;Dny ;Hodiny  ;Sazba    ;Množ. ;%Pr ;ZáklMz ;Prémie ;"_cp
                          "Os.př. ;Přípl. ;Dovol. ;Nemoc ;Náhr. ;KL.;ostat.  ;Celkem"_cp);
        ReportLine(std::string(kCentreWidth, '='));
    }

    void Detail(const tWageLine& l, const std::string& key) {
        const std::string mmrr = key.substr(9, 2) + "/" + key.substr(7, 2);
        const long double rate = static_cast<long double>(l.rate);
        const bool wholeRate = rate > 999 && std::floor(rate) == rate;
        const long double total = ListingLineTotal(l);
        std::string line = CentrePadded(l.personalNo.str(), 5) + " " + name_ + " " + FormatNum("##", Real48(l.wageType)) +
                           " " + mmrr + " " + FormatNum("###.#-", l.days) + FormatNum("###.##-", l.hours) +
                           FormatNum(wholeRate ? "########-" : "#####.##-", l.rate) + FormatNum("####.#-", l.quantity) +
                           FormatNum("###-", l.percent);
        std::string csv = CentrePadded(l.personalNo.str(), 5) + ";" + name_ + ";" + FormatNum("##", Real48(l.wageType)) +
                          ";" + mmrr + ";" + FormatNum("###,#-", l.days) + ";" + FormatNum("###,##-", l.hours) + ";" +
                          FormatNum("########,##-", l.rate) + ";" + FormatNum("####,#-", l.quantity) + ";" +
                          FormatNum("###-", l.percent);
        for (int i = 0; i < 5; ++i) {
            line += FormatNum("######-", l.pairs[i].amount);
            csv += ";" + FormatNum("######-", l.pairs[i].amount);
        }
        for (int i = 5; i < 7; ++i) {
            line += FormatNum("#####-", l.pairs[i].amount);
            csv += ";" + FormatNum("#####-", l.pairs[i].amount);
        }
        const std::string otherKey = FormatNum("###", Real48(l.pairs[7].key));
        line += otherKey + FormatNum("######-", l.pairs[7].amount) + FormatNumOf("########-", total);
        csv += ";" + otherKey + ";" + FormatNum("######-", l.pairs[7].amount) + ";" + FormatNumOf("########-", total);
        ReportLine(line);
        ReportCsvLine(csv);
        ++lines_;
    }

    void KeyLines(const tKeyTable& table) {
        ReportLine("Klíč                                Hodnota"_cp);
        ReportLine(std::string(62, '='));
        for (int k = 1; k <= 400; ++k) {
            const long double v = table[static_cast<std::size_t>(k)];
            if (v == 0) continue;
            ReportLine(FormatNumOf("###", k) + ": " + CentrePadded(context_.keyNames[static_cast<std::size_t>(k)], 24) +
                       FormatNumOf("### ### ###.##-", v) + (k >= 300 ? std::string(kEstimateMark) : std::string()));
        }
    }

    void CentreRecapitulation(const std::string& nextCentre) {
        NewPage();
        ReportLine(std::string(20, ' ') + "REKAPITULACE HRUBÝCH MEZD ZA STŘEDISKO "_cp + centreCode_);
        ReportLine(std::string(20, ' ') + "měsíce : "_cp + period_.Text());
        // The estimate of the insurance from the keys of the bases, at the
        // rates of the period's last month, each part rounded up.
        long double social = 0, health = 0;
        for (int k = 101; k <= 400; ++k) {
            if (k == 301 || k == 302) continue;
            const long double v = centre_[static_cast<std::size_t>(k)];
            if (context_.keyInSocialBase[static_cast<std::size_t>(k)]) social += v;
            if (context_.keyInHealthBase[static_cast<std::size_t>(k)]) health += v;
        }
        centre_[301] += social;
        centre_[302] += health;
        centre_[310] = CeilCrowns(centre_[301] * rates_.employeeSocial);
        centre_[311] = CeilCrowns(centre_[301] * rates_.employerSocial);
        const long double levy = CeilCrowns(centre_[302] * rates_.health);
        centre_[313] = CeilCrowns(levy / 3);
        centre_[314] = levy - centre_[313];
        KeyLines(centre_);
        for (int k = 0; k < kListingKeys; ++k) {
            overall_[static_cast<std::size_t>(k)] += centre_[static_cast<std::size_t>(k)];
            centre_[static_cast<std::size_t>(k)] = 0;
        }
        centreCode_ = nextCentre;
        lines_ = 100;
    }

    void Overall() {
        NewPage();
        ReportLine(std::string(20, ' ') + "REKAPITULACE HRUBÝCH MEZD za měsíce : "_cp + period_.Text());
        for (const std::string& m : MissingMonthLines(missing_)) ReportLine(m);
        overall_[302] += overall_[304];
        overall_[304] = 0;
        KeyLines(overall_);
    }

    const tListingPeriod& period_;
    const tReportContext& context_;
    tEstimateRates rates_;
    EmployeeLookup& employees_;
    std::string missing_;
    bool everything_;
    bool printed_ = false;
    int page_ = 0, lines_ = 0;
    std::string centreCode_, pno_, name_;
    tKeyTable centre_, overall_;
};

}  // namespace

Result<tEstimateRates> EstimateRatesOf(const tListingPeriod& period, long double companySicknessRate) {
    const Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) return Status::Failed(table.error());
    const LegalYears& t = **table;
    const std::vector<std::pair<int, int>> months = ListingMonths(period);
    int year = StrToIntLoose(period.to.size() >= 6 ? period.to.substr(2, 4) : std::string());
    int month = 12;
    if (!months.empty()) {
        year = months.back().first;
        month = months.back().second;
    }
    if (month < 1 || month > 12) month = 12;
    tEstimateRates r;
    r.employeeSocial = t.Value("employeeSocialRate", year, month);
    r.employerSocial = t.Value("employerSocialRate", year, month);
    if (const double sick = t.Value("employerSocialRateSick", year, month); sick > 0 && companySicknessRate > 3)
        r.employerSocial = sick;
    r.health = t.Value("healthRate", year, month);
    return r;
}

Status WriteCentreListing(const tListingPeriod& period, const tReportContext& context, const tEstimateRates& rates,
                          const std::function<int()>& printVariant) {
    EmployeeLookup employees;
    if (Status s = employees.Open("pr2000.dta"); !s) return s;
    std::string missing;
    Status read;
    OpenReport(kCentreListingReport, kCentreWidth);
    SortParams params;
    params.recordSize = sizeof(tWageListingRow);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    bool any = false;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            read = ReadListingMonths(period, MonthInProgressOf(context), missing, [&](int year, int month, tWageLine& l) {
                std::string days = l.fromToDays.str();
                days.resize(2, ' ');
                tWageListingRow r{};
                r.key = CentrePadded(l.costCentre.str(), 5) + FormatNumZero("@@@@", Real48(year)) +
                        FormatNumOf("##", month) + days + CentrePadded(l.personalNo.str(), 5);
                r.line = l;
                sort.Add(&r);
                any = true;
            });
        },
        LessByText(offsetof(tWageListingRow, key), 50),
        [&](tSrtRecord& sort) {
            if (!read || !any) return;
            // Nothing selected: the variant is not asked.
            const bool everything = printVariant() != 2;
            CentrePass pass(period, context, rates, employees, missing, everything);
            pass.Run(sort);
            any = pass.Printed();
        });
    if (read && sorted.ok() && !any) {
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportTitleLine(1, HeaderDate::kNoBlank, kCentreTitleGap));
        ReportLine(std::string(100, ' '));
        ReportLine(std::string(20, ' ') + "OPIS HRUBÝCH MEZD DLE VYKÁZANÝCH STŘEDISEK za měsíce : "_cp + period.Text());
        ReportLine("");
        ReportLine(kNoWagesListed);
    }
    CloseReport();
    if (!read) return read;
    if (!sorted.ok()) return Status::Failed(sorted.message);
    return {};
}

void TfMZOPIS51::delej() {
    tListingPeriod period;
    if (!AskListingPeriod(period)) return;
    const tReportContext& context = fMZOPIS().Context();
    const Result<tEstimateRates> rates = EstimateRatesOf(period, context.sicknessLevyRate);
    if (!rates) {
        ShowMessage(rates.error());
        return;
    }
    const Status done = WriteCentreListing(period, context, *rates, [] {
        return ChooseFromList(10, 10, NoHelp, {"Všechno"_cp, "Jen součty"_cp}, "Varianta tisku");
    });
    if (!done) {
        ShowMessage(done.error());
        return;
    }
    ShowReport(kCentreListingReport);
}

TfMZOPIS51& fMZOPIS51() {
    static TfMZOPIS51 window;
    return window;
}

}  // namespace zido

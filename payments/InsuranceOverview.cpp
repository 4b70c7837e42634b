#include "payments/InsuranceOverview.h"

#include <cstring>

#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

std::string Row(std::string_view label, const long double (&values)[12], long double total) {
    std::string line(label);
    for (long double v : values) line += FormatNum("########", v);
    line += FormatNum("## ### ### ###", total);
    return line.substr(0, 130);
}

Status ReadMonths(std::vector<tPremiumMonth>& months) {
    months.clear();
    const std::string path = DataPath(std::string(kPremiumMonthsFile));
    std::string bytes;
    if (FileSizeRetry(path) > 0)
        if (int rc = ReadWholeFile(path, bytes))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + std::string(kPremiumMonthsFile), rc);
    months = RecordsOfBytes<tPremiumMonth>(bytes);
    return Status{};
}

}  // namespace

long double HalfCompensationDeducted(long double compensation, int year, long double companySicknessPercent) {
    if (year >= 2011 && companySicknessPercent <= 3) return 0;
    return CeilCrowns(compensation / 2);
}

std::vector<std::string> AnnualOverviewLines(const std::vector<tPremiumMonth>& months, std::string_view year,
                                             long double companySicknessPercent) {
    long double a[12] = {}, b[12] = {}, c[12] = {}, d[12] = {}, e[12] = {};
    long double ta = 0, tb = 0, tc = 0, td = 0, te = 0;
    const int y = StrToIntLoose(year);
    for (std::size_t m = 0; m < 12 && m < months.size(); ++m) {
        const tPremiumMonth& r = months[m];
        a[m] = static_cast<long double>(r.healthPremium);
        b[m] = static_cast<long double>(r.socialPremium);
        d[m] = static_cast<long double>(r.benefits);
        c[m] = HalfCompensationDeducted(static_cast<long double>(r.compensation), y, companySicknessPercent);
        e[m] = b[m] - d[m] - c[m];
        ta += a[m], tb += b[m], tc += c[m], td += d[m], te += e[m];
    }
    return {
        Settings().MONPAR + Spaces(90) + "Datum : " + TodayText(),
        Spaces(30) + "Přehled odvodu sociálního a zdravotního pojištění v roce : "_cp + std::string(year),
        "",
        "              1       2       3       4       5       6       7       8       9      10      11      12       Celkem",
        RepeatChar(130, '='),
        Row("Soc.poj.:", b, tb),
        Row("Nem.dáv.:"_cp, d, td),
        Row("1/2 Náhr:"_cp, c, tc),
        RepeatChar(130, '-'),
        Row("Rozdíl : "_cp, e, te),
        Row("Zdr.p. : ", a, ta),
    };
}

Status PrintAnnualInsuranceOverview(long double companySicknessPercent) {
    const std::string path = DataPath(std::string(kPremiumMonthsFile));
    std::vector<tPremiumMonth> months;
    {
        ScopedDataLock lock(path, "R");
        if (Status s = ReadMonths(months); !s) return s;
    }
    if (months.empty()) {
        ShowMessage("Není co tisknout."_cp);
        return Status{};
    }
    tProcessingStage stage;
    if (!ReadOrCreateStage(stage)) return Status::Failed("");
    OpenReport(kAnnualOverviewReport, kAnnualOverviewWidth);
    for (const std::string& line : AnnualOverviewLines(months, stage.year.view(), companySicknessPercent))
        ReportLine(line);
    CloseReport();
    ShowReport("mzodv03");
    return Status{};
}

void InstallAnnualInsuranceOverview() {
    Modules().Register(kAnnualInsuranceOverview, [] {
        // The company's sickness percentage decides whether half of the
        // wage compensation was taken off the premium.
        std::vector<tCompany> company;
        std::string bytes;
        const std::string file = DataPath(TfMzFma::CompanyFile());
        if (FileSizeRetry(file) > 0 && ReadWholeFile(file, bytes) == 0) company = RecordsOfBytes<tCompany>(bytes);
        const long double percent = company.empty() ? 0 : static_cast<long double>(company[0].sicknessRate);
        if (Status s = PrintAnnualInsuranceOverview(percent); !s && !s.error().empty()) ShowMessage(s.error());
    });
}

}  // namespace zido

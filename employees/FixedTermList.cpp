// The list of fixed-term employments that end within a period.
#include "employees/FixedTermList.h"

#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

std::string FixedTermEnd(std::string_view employedUntil) {
    const std::string d = RemoveBlanks(employedUntil.substr(0, 10));
    if (d.size() == 8) return d.substr(6, 2) + d.substr(2, 2) + d.substr(0, 2);
    if (d.size() == 6) return d.substr(4, 2) + d.substr(2, 2) + d.substr(0, 2);
    return "999999";
}

FixedTermPeriod DefaultFixedTermPeriod(std::string_view today) {
    const std::string monthYear(today.substr(2, 4));
    const int month = StrToIntLoose(today.substr(2, 2));
    const int year = StrToIntLoose(today.substr(4, 2));
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = month >= 1 && month <= 12 ? kDays[month - 1] : 31;
    if (month == 2 && year % 4 == 0) last = 29;
    return {"01" + monthYear, FormatNumZero("@@", last) + monthYear};
}

void WriteFixedTermList(const std::vector<tEmployee>& employees, const FixedTermPeriod& period) {
    const std::string low = SwapDate6(period.from), high = SwapDate6(period.to);
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    int page = 0, lines = 100;
    auto heading = [&] {
        ++page;
        if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
        std::string customer = CustomerName();
        customer.resize(24, ' ');
        ReportLine((customer + std::string(38, ' ') + "Datum: " + TodayText()).substr(0, 80));
        ReportLine("");
        ReportLine(std::string(17, ' ') + "PRACOVNÍCI - KONEC PRACOVNÍHO POMĚRU"_cp + std::string(13, ' ') + "L:" +
                   IntToStrWidth(page, 4));
        ReportLine(std::string(17, ' ') + "  v období   "_cp + DateWithDots(period.from) + " - " + DateWithDots(period.to));
        ReportLine(std::string(17, ' ') + std::string(37, '='));
        ReportLine("Os.č. Jméno                          Dat.nar. Střed. Dat.přij.  Prac.p.do dne"_cp);
        ReportLine(std::string(80, '='));
        lines = 6;
    };
    for (const tEmployee& e : employees) {
        if (IsDeletedEmployee(e)) continue;
        std::string typed = RemoveBlanks(e.employedUntil.view().substr(0, 10));
        // Without a date of 6 or 8 characters nobody is listed, also not in
        // a period that reaches "999999".
        if (typed.size() != 6 && typed.size() != 8) continue;
        const std::string end = FixedTermEnd(e.employedUntil.view());
        if (end < low || end > high) continue;
        if (lines > pageLines) heading();
        typed.resize(8, ' ');
        ReportLine(e.personalNo.str() + " " + e.name.str() + " " + e.birthDate.str() + " " + e.costCentre.str() + "  " +
                   e.hireDate.str() + "   " + typed.substr(0, 2) + "." + typed.substr(2, 2) + "." + typed.substr(4, 4));
        ++lines;
    }
    ReportLine("Konec výběru"_cp);
}

}  // namespace zido

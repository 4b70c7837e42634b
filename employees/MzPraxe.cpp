// The listings of the work experience.
#include "employees/MzPraxe.h"

#include <map>

#include "employees/Employee.h"
#include "employees/EmployeeScramble.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

// What the listings take of an employee.
struct PraxeEmployee {
    int payClass = 1;
    std::string level = "     ";
    long double workload = 0;
    std::string name;
};

std::map<std::string, PraxeEmployee> LoadPraxeEmployees() {
    std::map<std::string, PraxeEmployee> out;
    tRecordTable t;
    t.Open("pr2000.dta", {.recordSize = sizeof(tEmployee)});
    tEmployee e;
    for (std::int32_t row = 1; row <= t.Count(); ++row) {
        if (!t.Read(row, RecordBytes(e))) break;
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        // The first record of a personal number counts.
        out.try_emplace(e.personalNo.str(), PraxeEmployee{PayClassOf(e.payClass.view()), EducationLevel(e.education.view()),
                                                          static_cast<long double>(e.workload), e.name.str()});
    }
    t.Close();
    return out;
}

std::vector<tWorkPeriod> LoadWorkPeriods() {
    std::vector<tWorkPeriod> out;
    tRecordTable t;
    t.Open(kWorkPeriodFile, {.recordSize = sizeof(tWorkPeriod)});
    tWorkPeriod p;
    for (std::int32_t row = 1; row <= t.Count(); ++row) {
        if (!t.Read(row, RecordBytes(p))) break;
        out.push_back(p);
    }
    t.Close();
    return out;
}

std::string Num(std::string_view mask, std::int64_t n) { return FormatMask(mask, static_cast<long double>(n)); }

std::string Cut(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

std::vector<std::string> WritePraxeListing(PraxeListing kind) {
    const std::string columns =
        kind == PraxeListing::Details
            ? "Os.č.    od         do      praxe                  dny  roky + dny"_cp
            : "Os.č. Jmeno                    Třída Stupeň    Tarif  Úvazek   Plat     Roky    Dny     Další postup           "_cp;
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    int page = 0, lines = 130;
    OpenReport("MZPRAXE", 200);
    auto line = [&](const std::string& text) {
        if (lines > pageLines) {
            ++page;
            if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
            ReportLine("");
            ReportLine("");
            ReportLine(Cut(ReportHeading(), 24) + std::string(13, ' ') + "Opis praxe " + std::string(10, ' ') + "List:" +
                       IntToStrWidth(page, 3) + " Datum: " + TodayText());
            ReportLine("");
            ReportLine(columns);
            ReportLine(std::string(columns.size(), '='));
            lines = 6;
        }
        ReportLine(text);
        ++lines;
    };

    const std::map<std::string, PraxeEmployee> employees = LoadPraxeEmployees();
    std::vector<std::string> messages;
    std::string current;
    std::vector<PraxePeriod> periods;
    std::int64_t rawDays = 0;
    auto summary = [&] {
        if (current.empty()) return;
        const auto found = employees.find(current);
        const PraxeEmployee employee = found != employees.end() ? found->second : PraxeEmployee{};
        const PayStepOutcome out = ComputePayStep(periods, employee.payClass, employee.level);
        const std::string name = Cut(employee.name, 21);
        if (kind == PraxeListing::Details) {
            line(current + " " + name + " " + std::string(20, ' ') + " " + Num("##### ", rawDays) +
                 Num("##### ", rawDays / 365) + Num("##### ", rawDays % 365));
            line("Třída: "_cp + Num("##", employee.payClass) + "  Stupeň:"_cp + Num("##", out.step) + "  Roky:" +
                 Num("###", out.years) + "  Dny:" + Num("####", out.totalDays % 365) + "  Postup: " + out.postup);
        } else {
            const Result<long double> coefficient = WorkloadCoefficient(employee.workload, current);
            std::string workload(7, ' '), salary(7, ' ');
            if (coefficient) {
                workload = FormatMask("#.#### ", coefficient.value());
                salary = Num("###### ", PraxeSalary(out.tariff, coefficient.value()));
            } else {
                messages.push_back(coefficient.error());
            }
            line(current + " " + name + " " + std::string(5, ' ') + Num("##", employee.payClass) + std::string(4, ' ') +
                 Num("##", out.step) + std::string(5, ' ') + Num("######  ", out.tariff) + workload + salary +
                 std::string(5, ' ') + Num("###", out.years) + std::string(3, ' ') + Num("####", out.totalDays % 365) +
                 std::string(5, ' ') + out.postup);
        }
        periods.clear();
        rawDays = 0;
    };
    for (const tWorkPeriod& p : LoadWorkPeriods()) {
        const std::string pno = p.personalNo.str();
        if (pno == "00000") continue;
        if (pno != current) {
            summary();
            current = pno;
        }
        const PraxePeriod period{YyyymmddToDdmmyyyy(p.dateFrom.view()), YyyymmddToDdmmyyyy(p.dateTo.view()), p.kind.str()};
        const std::int64_t days = PraxeDayNumber(period.dateTo) - PraxeDayNumber(period.dateFrom) + 1;
        if (kind == PraxeListing::Details)
            line(pno + " " + YyyymmddToDotted(p.dateFrom.view()) + " " + YyyymmddToDotted(p.dateTo.view()) + " " +
                 p.kind.str() + " " + Num("##### ", days) + Num("##### ", days / 365) + Num("##### ", days % 365));
        rawDays += days;
        periods.push_back(period);
    }
    summary();
    CloseReport();
    return messages;
}

TfMzPraxe& fMzPraxe() {
    static TfMzPraxe window;
    return window;
}

void TfMzPraxe::OpenPraxe() {
    OpenList();
    const std::pair<const char*, PraxeListing> items[] = {{"Opis", PraxeListing::Summary},
                                                          {"Opis s detaily", PraxeListing::Details}};
    for (const auto& [caption, kind] : items) {
        if (PopupMenu1.Find(caption)) continue;
        PopupMenu1.Add(caption, caption).OnClick([this, kind = kind] { PrintListing(kind); });
    }
}

void TfMzPraxe::PrintListing(PraxeListing kind) {
    const std::vector<std::string> messages = WritePraxeListing(kind);
    for (const std::string& m : messages) ShowMessage(m);
    ShowReport("MZPRAXE");
}

std::string TfMzPraxe::OrderKey(std::span<const char> record) const {
    const auto& p = *reinterpret_cast<const tWorkPeriod*>(record.data());
    return p.personalNo.str() + p.dateFrom.str();
}

SortLess TfMzPraxe::SortOrder() const {
    return SortLess([this](const char* a, const char* b) {
        return OrderKey({a, sizeof(tWorkPeriod)}) < OrderKey({b, sizeof(tWorkPeriod)});
    });
}

}  // namespace zido

#include "reports/MZOPIS98.h"

#include <cstring>
#include <set>
#include <tuple>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "employees/EmployeeScramble.h"
#include "reports/MZOPIS.h"
#include "reports/ReportSteps.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/dates.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"

namespace zido {

namespace {

constexpr int kPartnersWidth = 90;
// The keys of a wage or remuneration paid, and of the statutory body's
// remuneration below the limit of small-scale work.
constexpr int kPartnersPaidKeys[] = {180, 184, 185, 186, 187, 188, 189};
constexpr int kPartnersKey110 = 110;

const std::string kPartnersYes = "ANO";
const std::string kPartnersNo = "NE ";

int PartnersYearOf(std::string_view ddmmyyyy) { return StrToIntLoose(FitText(ddmmyyyy, 8).substr(4, 4)); }
int PartnersMonthOf(std::string_view ddmmyyyy) { return StrToIntLoose(FitText(ddmmyyyy, 8).substr(2, 2)); }

// The items of the cumulative record that the list asks for, by the
// upper-cased personal number, month and key.
class PartnersItems {
public:
    Status Read(const std::string& file) {
        const std::string path = DataPath(file);
        ScopedDataLock lock(path, "R");
        std::vector<tCumulativeItem> items;
        if (Status s = ReadRecords(path, items); !s) return s;
        for (const tCumulativeItem& i : items) {
            const int key = i.key, month = i.month;
            bool wanted = key == kPartnersKey110;
            for (int k : kPartnersPaidKeys) wanted = wanted || key == k;
            if (wanted) held_.emplace(UpperCz(i.personalNo.view()), month, key);
        }
        return {};
    }
    bool Holds(const std::string& upperNo, int month, int key) const {
        return held_.count(std::make_tuple(upperNo, month, key)) > 0;
    }

private:
    std::set<std::tuple<std::string, int, int>> held_;
};

class PartnersOutput {
public:
    explicit PartnersOutput(const tPartnersChoice& c) : c_(c) {}

    void Run(tSrtRecord& sort) {
        tPartnerMonth r{};
        std::string previousMonth;
        while (sort.Next(&r)) {
            if (ReportPageLength() < lines_) Header();
            if (printed_ > 0 && r.month.str() != previousMonth) Line("");
            previousMonth = r.month.str();
            const std::string hire = FitText(r.hireDate.view(), 8);
            const int month = StrToIntLoose(r.month.view());
            const std::string mark = month >= 1 && month <= 12 ? c_.marks[static_cast<std::size_t>(month)] : "";
            Line(r.month.str() + "  " + FitText(r.name.view(), 30) + " " + FitText(r.birthNo.view(), 10) + " " +
                 hire.substr(0, 2) + "." + hire.substr(2, 2) + "." + hire.substr(4, 4) + " " + std::string(6, ' ') +
                 r.paid.str() + "/" + r.key110.str() + std::string(10, ' ') + mark);
            ++printed_;
        }
        if (printed_ == 0) return;
        ReportLine("");
        ReportLine("");
        ReportLine("Datum : " + TodayText() + std::string(40, ' ') + "Razítko a podpis : "_cp);
    }
    int Printed() const { return printed_; }

private:
    void Line(std::string_view text) {
        ReportLine(text);
        ++lines_;
    }
    void Header() {
        ReportLine(std::string(1, kReportFormFeed));
        ++pages_;
        ReportLine("");
        ReportLine("");
        if (c_.year >= kPartnersByActivityYear)
            ReportLine("    Seznam společníků a členů statutárního orgánu obchodní společnosti za rok "_cp +
                       FormatNumZero("@@@@", Real48(static_cast<long double>(c_.year))));
        ReportLine("");
        ReportLine("ORGANIZACE : "_cp + c_.company.companyName.str() + std::string(15, ' ') + "VARIABILNÍ SYMBOL : "_cp +
                   c_.company.socialVarSymbol.str());
        ReportLine(std::string(13, ' ') + c_.company.street.str());
        ReportLine(std::string(13, ' ') + c_.company.postCode.str() + " " + c_.company.town.str());
        ReportLine("Měs. Jméno                          Rodné č.   Funkce od  Vyplac.mzda/odm.   Odvod poj."_cp);
        ReportLine(std::string(90, '='));
        lines_ = 8;
    }

    const tPartnersChoice& c_;
    int lines_ = 100;
    int pages_ = 0;
    int printed_ = 0;
};

}  // namespace

bool PartnerByActivity(std::string_view activityKind) {
    const std::string kind = FitText(activityKind, 5);
    return kind[3] == 'S' || kind[0] == 'S' || kind[0] == 'R';
}

tPartnerMonths PartnerMonths(std::string_view hireDate, std::string_view leaveDate, int year, int processingYear,
                             int processingMonth) {
    tPartnerMonths m;
    const int hired = PartnersYearOf(hireDate);
    m.from = hired < year ? 1 : hired == year ? PartnersMonthOf(hireDate) : 0;
    // A leaving date of zeros, blanks or none is no leaving.
    if (StrToIntLoose(leaveDate) != 0) {
        const int left = PartnersYearOf(leaveDate);
        m.to = left < year ? 0 : left == year ? PartnersMonthOf(leaveDate) : 12;
        if (year == processingYear && processingMonth < m.to) m.to = processingMonth;
    } else {
        m.to = year == processingYear ? processingMonth : 12;
    }
    return m;
}

Status WritePartnersList(const tPartnersChoice& c) {
    const std::string employeePath = DataPath(c.employeeFile);
    ScopedDataLock employeeLock(employeePath, "R");
    std::vector<tEmployee> employees;
    if (Status s = ReadRecords(employeePath, employees); !s) return s;
    PartnersItems items;
    const bool byCategory = c.year < kPartnersByActivityYear;
    const bool anyone = !employees.empty() && (!byCategory || !c.categories.empty());
    if (anyone) {
        if (Status s = items.Read(c.cumulativeFile); !s) return s;
    }
    OpenReport(kPartnersReport, kPartnersWidth);
    PartnersOutput output(c);
    SortParams params;
    params.recordSize = sizeof(tPartnerMonth);
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            if (!anyone) return;
            for (tEmployee e : employees) {
                if (StoredEmployeeIsDeleted(e)) continue;
                if (ScrambleSwitch()) UnscrambleEmployee(e);
                const bool selected =
                    byCategory ? CategoryIncluded(c.categories, e.category) : PartnerByActivity(e.activityKind.view());
                if (!selected) continue;
                const tPartnerMonths months =
                    PartnerMonths(e.hireDate.view(), e.leaveDate.view(), c.year, c.processingYear, c.processingMonth);
                if (months.from < 1) continue;
                const std::string upperNo = UpperCz(e.personalNo.view());
                for (int m = months.from; m <= months.to && m <= 12; ++m) {
                    tPartnerMonth r{};
                    r.month = FormatNumZero("@@", Real48(static_cast<long double>(m)));
                    r.personalNo = e.personalNo;
                    r.name = FitText(e.name.view(), 30);
                    r.birthNo = BirthNumberDigits(e);
                    r.hireDate = e.hireDate;
                    bool paid = false;
                    for (int k : kPartnersPaidKeys) paid = paid || items.Holds(upperNo, m, k);
                    r.paid = paid ? kPartnersYes : kPartnersNo;
                    r.key110 = items.Holds(upperNo, m, kPartnersKey110) ? kPartnersYes : kPartnersNo;
                    std::memset(r.unused, ' ', sizeof r.unused);
                    sort.Add(&r);
                }
            }
        },
        [](const char* a, const char* b) {
            tPartnerMonth x, y;
            std::memcpy(&x, a, sizeof x);
            std::memcpy(&y, b, sizeof y);
            return x.month.str() + x.personalNo.str() < y.month.str() + y.personalNo.str();
        },
        [&](tSrtRecord& sort) { output.Run(sort); });
    if (!sorted.ok()) {
        DropReport();
        return Status::Failed(sorted.message);
    }
    if (output.Printed() == 0) {
        ReportLine("Seznam společníků a členů statutárního orgánu obchodní společnosti - den: "_cp + TodayText());
        ReportLine("Nejsou data");
    }
    CloseReport();
    return {};
}

void TfMZOPIS98::delej() {
    const tProcessingStage& stage = fMZOPIS().Context().stageRecord;
    tPartnersChoice c;
    c.processingYear = StrToIntLoose(stage.year.view());
    c.processingMonth = StrToIntLoose(stage.month.view());
    tYearChoiceRule rule;
    rule.processingYear = c.processingYear;
    if (!YearChoice(20, 10, rule)) return;
    c.year = ChosenYearContext().year;
    c.employeeFile = YearEmployeeFile();
    c.cumulativeFile = YearCumulativeFile();
    if (c.year < kPartnersByActivityYear) c.categories = CategoryMarking(kPartnersCategories);
    // A cancelled dialog keeps the marks of the last confirmed one.
    if (const std::optional<tMonthMarks> owed = MonthMarkingAnswer(10, 10, kPartnersMonthTitle, 73)) {
        for (int m = 1; m <= 12; ++m)
            marks_[static_cast<std::size_t>(m)] = (*owed)[static_cast<std::size_t>(m)] ? kPartnersNo : kPartnersYes;
    }
    c.marks = marks_;
    c.company = fMZOPIS().Context().companyRecord;
    if (const Status s = WritePartnersList(c); !s) {
        ShowMessage(s.error());
        return;
    }
    ShowReport(kPartnersReport);
}

TfMZOPIS98& fMZOPIS98() {
    static TfMZOPIS98 window;
    return window;
}

}  // namespace zido

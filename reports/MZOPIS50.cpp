/*
 * Prints the gross-wage lines of a period grouped by job order, and supplies the period dialog,
 * month reader, line total and key table that the cost-centre listing shares. delej collects the
 * choices; WriteJobOrderListing runs one sort, whose input callback filters the lines from
 * ReadListingMonths and adds them under a text key, and whose output callback feeds the sorted
 * rows to JobOrderPass. The pass finds group ends by comparing neighbouring rows, so the key must
 * begin with the job order. The text of missing months is complete only when the input phase ends,
 * so the pass is built after it.
 */
#include "reports/MZOPIS50.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <unordered_map>

#include "closing/ClosingFiles.h"
#include "registers/ZakRAN.h"
#include "reports/MZOPIS.h"
#include "reports/ReportSteps.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Tabule.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kJobWidth = 132, kJobTitleGap = 71;
constexpr std::string_view kMonthInProgressFile = "mzhm.dta";
constexpr std::string_view kJobLimitFile = "zakran.dta";
// The installation whose job-order totals leave out the days of days key 4:
// the master.job key "ZAK1" beginning with these letters.
constexpr std::string_view kDaysKey4Customer = "ZKD";

// Cuts as well as pads: a text longer than the width loses its end, so the result has exactly that
// width and the print columns and sort key parts after it keep their places.
std::string JobPadded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string JobNumber(std::string_view mask, long double v) { return FormatNumOf(mask, v); }

// The totals of a job order or of a cost centre within it.
struct JobTotals {
    long double days = 0, hours = 0, basic = 0, bonus = 0, personal = 0, supplement = 0, total = 0;
    // Divides the four wage components, not the total, so the other amount that ListingLineTotal
    // may include does not raise the hourly average. Basic 1000 and bonus 200 over 8 hours give
    // 150; without hours the result is 0.
    long double Average() const { return hours != 0 ? (basic + bonus + personal + supplement) / hours : 0; }
};

}  // namespace

std::string tListingPeriod::Text() const {
    // A typed text may be shorter than six characters; a part starting past its end comes out
    // empty, where substr alone would throw. "032024" prints as "03/2024".
    auto part = [](const std::string& t, std::size_t at, std::size_t n) {
        return at < t.size() ? t.substr(at, n) : std::string();
    };
    return part(from, 0, 2) + "/" + part(from, 2, 4) + " - " + part(to, 0, 2) + "/" + part(to, 2, 4);
}

bool AskListingPeriod(tListingPeriod& period) {
    // On Esc the caller's period keeps its old value, because it is assigned only after the dialog
    // was confirmed.
    if (!AskValues(10, 10, NoHelp, {"Od MMRRRR", "      ", "Do MMRRRR", "      "}, "Volba období"_cp)) return false;
    period = {DialogResults(1), DialogResults(2)};
    return true;
}

std::vector<std::pair<int, int>> ListingMonths(const tListingPeriod& p) {
    auto part = [](const std::string& t, std::size_t at, std::size_t n) {
        return at < t.size() ? StrToIntLoose(t.substr(at, n)) : 0;
    };
    const int fromMonth = part(p.from, 0, 2), fromYear = part(p.from, 2, 4);
    const int toMonth = part(p.to, 0, 2), toYear = part(p.to, 2, 4);
    std::vector<std::pair<int, int>> months;
    if (toYear < fromYear) return months;
    // The first year starts at the from-month and the last ends at the to-month; years between run
    // 1 to 12. From 112023 to 022024 gives 2023/11, 2023/12, 2024/1 and 2024/2. Within one year a
    // from-month above the to-month gives no months.
    for (int year = fromYear; year <= toYear; ++year) {
        const int first = year == fromYear ? fromMonth : 1;
        const int last = year == toYear ? toMonth : 12;
        for (int month = first; month <= last; ++month) months.emplace_back(year, month);
    }
    return months;
}

std::string GrossMonthArchive(int year, int month) {
    // Year 2024 and month 3 give "mzhm2024.003".
    return "mzhm" + FormatNumZero("@@@@", Real48(year)) + "." + FormatNumZero("@@@", Real48(month));
}

tMonthInProgress MonthInProgressOf(const tReportContext& context) {
    return {StrToIntLoose(context.stageRecord.year.view()), StrToIntLoose(context.stageRecord.month.view())};
}

// The lines handed to the sink lie in a buffer that the next month overwrites, so a sink must copy
// what it keeps; it may change the line in place. A failure ends the reading at once, when lines
// of earlier months may already have gone to the sink, so a caller has to check the status before
// using them.
Status ReadListingMonths(const tListingPeriod& period, const tMonthInProgress& current, std::string& missing,
                         const ListingLineSink& each) {
    missing.clear();
    // The month's lines, read straight into memory that the next month
    // reads into again, without clearing it first.
    os::ReadBuffer bytes;
    for (const auto& [year, month] : ListingMonths(period)) {
        bool read = false;
        if (year == current.year && month == current.month) {
            // The month being entered: its own file under a read lock, so
            // that no other station's entry or closing is touched.
            const std::string path = DataPath(kMonthInProgressFile);
            // The lock ends with this block, so it is held while the file is read into memory but
            // not while the lines go to the sink.
            ScopedDataLock lock(path, "R");
            if (Status s = ReadRecordBytes(path, sizeof(tWageLine), bytes); !s) return s;
            // An empty current file leaves this false, and the month is then looked for in its
            // archive like any other.
            read = !bytes.empty();
        }
        if (!read) {
            const std::string path = DataPath(GrossMonthArchive(year, month));
            if (Status s = ReadRecordBytes(path, sizeof(tWageLine), bytes); !s) return s;
        }
        const std::span<tWageLine> lines = RecordsOfBuffer<tWageLine>(bytes);
        if (lines.empty()) {
            // The heading goes before the first missing month and a comma before each later one:
            // "Chybí období - 03/2024, 05/2024".
            missing += missing.empty() ? "Chybí období - "_cp : ", ";
            missing += FormatNumZero("@@", Real48(month)) + "/" + FormatNumZero("@@@@", Real48(year));
            continue;
        }
        for (tWageLine& l : lines)
            if (l.personalNo.view() != "ZRUŠ."_cpv) each(year, month, l);
    }
    return {};
}

// A zero amount of a line adds nothing (a sum is never -0 here), so it is
// passed over: most of a line's eight amounts are empty.
long double ListingLineTotal(const tWagePair (&pairs)[8]) {
    long double total = 0;
    // Pairs 5 to 7 take no part in the total. With 1000, 200, 0 and 50 in the first four and 30 in
    // the last pair, the total is 1280 when the last key is 120, but 1250 when it is 310.
    for (int i = 0; i < 4; ++i)
        if (!pairs[i].amount.IsZero()) total += static_cast<long double>(pairs[i].amount);
    if (pairs[7].key > 34 && pairs[7].key < 300 && !pairs[7].amount.IsZero())
        total += static_cast<long double>(pairs[7].amount);
    return total;
}

void AddToKeyTable(tKeyTable& table, int daysKey, const Real48& days, int hoursKey, const Real48& hours,
                   const tWagePair (&pairs)[8]) {
    auto add = [&table](int key, const Real48& v) {
        // The table must already hold kListingKeys entries, as it is indexed directly. A key
        // outside 0 to 400 is passed over, and a key occurring several times in one line is summed
        // each time.
        if (key >= 0 && key < kListingKeys && !v.IsZero()) table[static_cast<std::size_t>(key)] += v.value();
    };
    add(daysKey, days);
    add(hoursKey, hours);
    for (const tWagePair& p : pairs) add(p.key, p.amount);
}

std::vector<std::string> MissingMonthLines(const std::string& missing) {
    std::vector<std::string> lines;
    if (missing.empty()) return lines;
    // The cuts fall between months: the heading takes 15 characters and each month with its
    // separator 9, so 105 characters hold ten months and each continuation of 90 ten more. The
    // indent of 20 puts the continuations under the first month. Text beyond 285 characters is not
    // printed.
    lines.push_back("     " + missing.substr(0, 105));
    if (missing.size() > 105) lines.push_back(std::string(20, ' ') + missing.substr(105, 90));
    // The size test before each further piece also keeps substr from starting past the end of the
    // text.
    if (missing.size() > 195) lines.push_back(std::string(20, ' ') + missing.substr(195, 90));
    return lines;
}

std::string NormalisedJobOrder(std::string_view jobOrder) { return JobPadded(RemoveBlanks(jobOrder), 20); }

// Gives the pattern the same width of 20 as NormalisedJobOrder gives the job order, so both sides
// of the comparison in JobOrderSelected have equal length.
std::string JobOrderPattern(std::string_view typed) { return JobPadded(RemoveBlanks(typed).substr(0, 20), 20); }

// Lines of other types are dropped before the sort, so they are missing from the details, the
// totals and the recapitulation alike.
bool JobOrderListedType(int t) {
    return (t >= 1 && t <= 12) || t == 14 || t == 17 || t == 18 || t == 19 || t == 39 || t == 40;
}

namespace {

// The sort key's parts: year (4), month (2, right-aligned) and the first
// day (2) of the line.
std::string ListingDateKey(int year, int month, const tWageLine& l) {
    // The field holds the first and the last day together; cutting it to two characters leaves the
    // first. Year 2024, month 3 and days "0515" give "2024 305", where the blank before the 3
    // sorts March ahead of month 10.
    std::string days = l.fromToDays.str();
    days.resize(2, ' ');
    return FormatNumZero("@@@@", Real48(year)) + FormatNumOf("##", month) + days;
}

// The listing pass of "MZ50" over the sorted rows.
class JobOrderPass {
public:
    // The choice, context, employees and limits are kept as references and have to outlive the
    // pass; the missing-months text is the pass's own.
    JobOrderPass(const tJobOrderChoice& c, const tReportContext& context, EmployeeLookup& employees,
                 const std::unordered_map<std::string, long double>& limits, std::string missing)
        : c_(c), context_(context), employees_(employees), limits_(limits), missing_(std::move(missing)),
          byCentre_(c.variant == 3 || c.variant == 4), detail_(c.variant == 1 || c.variant == 3),
          keyOffset_(byCentre_ ? 25 : 20) {
        keys_.assign(kListingKeys, 0);
        const std::string customer = UpperCz(JobGet("ZAK1"));
        daysKey4Apart_ = customer.substr(0, kDaysKey4Customer.size()) == kDaysKey4Customer;
    }

    // Reads the sorted rows once and prints a total whenever the job order changes. The order of
    // the checks matters: finished groups are closed first, then the person is renewed, then a
    // page is opened if needed, and only then is the row printed and added, so it never counts
    // towards the group before it.
    void Run(tSrtRecord& sort) {
        tWageListingRow r{};
        bool first = true;
        while (sort.Next(&r)) {
            tWageLine& l = r.line;
            const std::string key = r.key.str();
            const std::string pno = UpperCz(l.personalNo.view());
            const std::string job = l.jobOrder.str();
            const std::string centre = l.costCentre.str();
            // The first row sets the current group without closing one, as there is nothing to
            // total yet.
            if (first) {
                first = false;
                job_ = job;
                centre_ = centre;
                Person(pno);
            }
            // JobTotal also closes the last centre and moves centre_ on to the new row's centre,
            // so the centre check below does not fire a second time for the same row.
            if (job != job_) JobTotal(job, centre, true);
            if (byCentre_ && centre != centre_) CentreSubtotal(centre);
            if (pno != pno_) Person(pno);
            // Checked after the totals, because the header prints job_, which must by then be the
            // job order of this row.
            if (page_ == 0 || lines_ > ReportPageLength()) PageHeader();
            if (detail_) Detail(l, key);
            Add(l);
        }
        if (!first) {
            // The last group has no following row to close it. With false as the last argument no
            // header or column block is printed for a next job order.
            JobTotal(job_, centre_, false);
            Recapitulation();
        }
        // Still 0 when the sort delivered no row; the report then gets one page with the notice.
        if (page_ == 0) {
            PageHeader();
            ReportLine(kNoWagesListed);
        }
    }

private:
    // Called when the number differs from the previous row's, so a run of lines of one person
    // costs one lookup. An unknown number leaves the name as 15 blanks, which keeps the columns in
    // place.
    void Person(const std::string& pno) {
        pno_ = pno;
        name_ = std::string(15, ' ');
        if (const tEmployee* e = employees_.Find(pno)) name_ = JobPadded(e->name.str(), 15);
    }

    std::string Columns() const {
        std::string line = "Zak:" + JobPadded(job_, 20);
        switch (c_.variant) {
        case 2:
            return line + " Prům.HM/hod.       Dny   Hodiny "_cp + "Zákl.mzda  Prémie Os.př. Přípl.   Celkem"_cp +
                   "   Limit  Lim.-Celkem";
        case 4:
            return line + "   Střed Prům.HM/hod.     Dny   Hodiny "_cp + "Zákl.mzda  Prémie Os.př. Přípl.   Celkem"_cp +
                   "   Limit  Lim.-Celkem";
        default:
            return line + " Os.č. Jméno           TM Střed     Dny   Hodiny    Sazba  Množ. %Pr "_cp +
                   "Zákl.mz. Prémie Os.př. Přípl.   Celkem"_cp;
        }
    }

    void TitleLines(std::string_view title) {
        ++page_;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportTitleLine(page_, HeaderDate::kNoBlank, kJobTitleGap));
        ReportLine(std::string(100, ' '));
        // Stands for the fixed lines at the top of a page. The missing-month lines are added
        // below, so a page that names missing months has room for fewer rows.
        lines_ = 8;
        ReportLine(std::string(title) + c_.period.Text());
        const std::vector<std::string> missing = MissingMonthLines(missing_);
        for (const std::string& m : missing) ReportLine(m);
        lines_ += static_cast<int>(missing.size());
    }

    void PageHeader() {
        TitleLines(std::string(30, ' ') + "OPIS HRUBÝCH MEZD DLE ZAKÁZEK za měsíce : "_cp);
        ReportLine("");
        ReportLine(Columns());
        ReportLine(std::string(kJobWidth, '='));
    }

    void Detail(const tWageLine& l, const std::string& key) {
        const std::string days = JobPadded(l.fromToDays.str(), 4);
        // Year and month are read back from the sort key, where ListingDateKey put them. With
        // keyOffset_ 20 the year is at 20 to 23 and the month at 24 and 25, so the offset must
        // change with any change to the key's layout.
        const std::string month = key.substr(static_cast<std::size_t>(keyOffset_) + 4, 2);
        const std::string year = key.substr(static_cast<std::size_t>(keyOffset_), 4);
        std::string line = " Ve dnech:" + days.substr(0, 2) + "-" + days.substr(2, 2) + "/" + month + "." + year +
                           "  " + JobPadded(l.personalNo.str(), 5) + " " + name_ + " " +
                           FormatNum("##", Real48(l.wageType)) + " " + JobPadded(l.costCentre.str(), 5) + " ";
        line += FormatNum("#####.#-", l.days) + FormatNum("#####.##-", l.hours) + FormatNum("#####.##-", l.rate) +
                FormatNum("####.#-", l.quantity) + FormatNum("###-", l.percent) +
                FormatNum("######.#-", l.pairs[0].amount) + FormatNum("######-", l.pairs[1].amount) +
                FormatNum("######-", l.pairs[2].amount) + FormatNum("######-", l.pairs[3].amount) +
                JobNumber("########-", ListingLineTotal(l));
        ReportLine(line);
        ++lines_;
    }

    void Add(const tWageLine& l) {
        const long double days = static_cast<long double>(l.days);
        // Hours of wage type 3 stay out of the totals while its money is counted: a line of 8 such
        // hours with a basic wage of 1200 adds 1200 and no hours, which raises the average. In the
        // recapitulation these hours go under key 22 instead of 2.
        const long double hours = l.wageType == 3 ? 0 : static_cast<long double>(l.hours);
        const long double total = ListingLineTotal(l);
        auto into = [&](JobTotals& t, bool countDays) {
            if (countDays) t.days += days;
            t.hours += hours;
            t.basic += static_cast<long double>(l.pairs[0].amount);
            t.bonus += static_cast<long double>(l.pairs[1].amount);
            t.personal += static_cast<long double>(l.pairs[2].amount);
            t.supplement += static_cast<long double>(l.pairs[3].amount);
            t.total += total;
        };
        // Where daysKey4Apart_ is set, days under days key 4 are left out here but still enter the
        // centre totals and the key table, so a job order's days can be fewer than the sum of its
        // centres.
        into(jobTotals_, !(daysKey4Apart_ && l.daysKey == 4));
        into(centreTotals_, true);
        AddToKeyTable(keys_, l, l.wageType == 3 ? 22 : 2);
    }

    std::string Amounts(const JobTotals& t) const {
        return JobNumber("#####.#-", t.days) + JobNumber("#####.##-", t.hours);
    }
    std::string Money(const JobTotals& t, std::string_view basicMask) const {
        return JobNumber(basicMask, t.basic) + JobNumber("######-", t.bonus) + JobNumber("######-", t.personal) +
               JobNumber("######-", t.supplement) + JobNumber("########-", t.total);
    }

    // Reached only in variants 3 and 4, so the else below means variant 4. The line is built from
    // centre_ and the totals before both are replaced.
    void CentreSubtotal(const std::string& nextCentre) {
        const JobTotals& t = centreTotals_;
        const std::string avg = JobNumber("####.##-", t.Average());
        std::string line;
        if (c_.variant == 3)
            line = "* " + JobPadded(job_, 20) + " **  prům.HM/hod:"_cp + avg + "* *" + JobPadded(centre_, 5) + "*" +
                   Amounts(t) + std::string(20, ' ') + Money(t, "######.#-");
        else
            line = "* " + JobPadded(job_, 20) + " * " + JobPadded(centre_, 5) + " " + avg + "*  " + "  " +
                   Amounts(t) + "    " + Money(t, "######.#-");
        ReportLine(line);
        ++lines_;
        centreTotals_ = {};
        centre_ = nextCentre;
        ++centreSubtotals_;
    }

    void JobTotal(const std::string& nextJob, const std::string& nextCentre, bool another) {
        // A count of 0 means the job order had a single centre, whose subtotal would repeat the
        // job total, so it is omitted. Otherwise the last centre is still open and is printed
        // here.
        if (byCentre_ && centreSubtotals_ > 0) CentreSubtotal(nextCentre);
        const JobTotals& t = jobTotals_;
        long double limit = 0;
        // The search text is prepared like the keys of the map, without blanks and upper-cased.
        // With no entry the limit stays 0, and the difference printed in variants 2 and 4 is then
        // the negated total.
        if (const auto it = limits_.find(UpperCz(RemoveBlanks(job_))); it != limits_.end()) limit = it->second;
        const std::string avg = JobNumber("####.##-", t.Average());
        std::string line;
        switch (c_.variant) {
        case 2:
            line = "* " + JobPadded(job_, 20) + " ** " + avg + "*  " + "  " + Amounts(t) + "  " +
                   Money(t, "######.#-") + JobNumber("########-", limit) + JobNumber("########-", limit - t.total);
            break;
        case 4:
            // Two blanks and the 11-character mask take the same 13 places as the four blanks and
            // 9-character mask of the centre subtotal, so the columns line up while the basic wage
            // gets two more digits.
            line = "* " + JobPadded(job_, 20) + " * " + "*****" + " " + avg + "*  " + "  " + Amounts(t) + "  " +
                   Money(t, "########.#-") + JobNumber("########-", limit) + JobNumber("########-", limit - t.total);
            break;
        default:
            line = "* " + JobPadded(job_, 20) + " **  prům.HM/hod:"_cp + avg + "*  " + std::string(6, ' ') +
                   Amounts(t) + std::string(20, ' ') + Money(t, "######.#-");
            break;
        }
        ReportLine(line);
        ++lines_;
        jobTotals_ = {};
        if (lines_ > ReportPageLength() - 5) {
            job_ = nextJob;
            if (another) PageHeader();
        } else if (detail_ && another) {
            job_ = nextJob;
            ReportLine(std::string(kJobWidth, '.'));
            ReportLine(Columns());
            lines_ += 2;
        }
        job_ = nextJob;
        centre_ = nextCentre;
        centreSubtotals_ = 0;
        // Needed for a job order with a single centre, where CentreSubtotal did not run and its
        // sums would pass into the next job order.
        centreTotals_ = {};
    }

    void Recapitulation() {
        // Key 304 is shown as part of key 302; clearing it makes the loop below skip it, so the
        // amount is not printed twice.
        keys_[302] += keys_[304];
        keys_[304] = 0;
        TitleLines(std::string(20, ' ') + "REKAPITULACE HRUBÝCH MEZD za měsíce : "_cp);
        ReportLine("Klíč                                Hodnota"_cp);
        ReportLine(std::string(62, '='));
        // Key 0 is left out, though AddToKeyTable may have summed amounts under it.
        for (int k = 1; k <= 400; ++k) {
            const long double v = keys_[static_cast<std::size_t>(k)];
            if (v == 0) continue;
            ReportLine(FormatNumOf("###", k) + ": " + JobPadded(context_.keyNames[static_cast<std::size_t>(k)], 24) +
                       FormatNumOf("### ### ###.##-", v));
        }
    }

    const tJobOrderChoice& c_;
    const tReportContext& context_;
    EmployeeLookup& employees_;
    const std::unordered_map<std::string, long double>& limits_;
    std::string missing_;
    // Declared before keyOffset_, whose initial value depends on byCentre_; members are
    // initialised in the order of declaration.
    bool byCentre_, detail_;
    int keyOffset_;
    bool daysKey4Apart_ = false;
    int page_ = 0, lines_ = 0, centreSubtotals_ = 0;
    std::string job_, centre_, pno_, name_;
    JobTotals jobTotals_, centreTotals_;
    tKeyTable keys_;
};

bool JobOrderSelected(const std::vector<std::string>& patterns, const std::string& job) {
    if (patterns.empty()) return true;
    return std::any_of(patterns.begin(), patterns.end(),
                       [&job](const std::string& p) { return MatchStarMask(job, p); });
}

}  // namespace

Status WriteJobOrderListing(const tJobOrderChoice& choice, const tReportContext& context) {
    EmployeeLookup employees;
    // Comes before OpenReport, as does the reading of the limits, so a failure of either returns
    // without a report having been opened.
    if (Status s = employees.Open("pr2000.dta"); !s) return s;
    // The wage limits by job order, as the file's numbers read without
    // blanks and upper-cased.
    std::unordered_map<std::string, long double> limits;
    {
        const std::string path = DataPath(kJobLimitFile);
        ScopedDataLock lock(path, "R");
        std::vector<tJobLimit> rows;
        if (Status s = ReadRecords(path, rows); !s) return s;
        // When a job order occurs more than once, try_emplace keeps the limit of its first row.
        for (const tJobLimit& j : rows)
            limits.try_emplace(UpperCz(RemoveBlanks(j.jobOrderNo.view())), static_cast<long double>(j.wageLimit));
    }
    const bool byCentre = choice.variant == 3 || choice.variant == 4;
    std::string missing;
    // The sort's callbacks return nothing, so the result of reading is carried out to the end of
    // the function in this variable.
    Status read;
    OpenReport(kJobOrderListingReport, kJobWidth);
    SortParams params;
    params.recordSize = sizeof(tWageListingRow);
    // Lines with the same job order, first day and person keep the order in which they were read.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    std::unique_ptr<JobOrderPass> pass;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            read = ReadListingMonths(choice.period, MonthInProgressOf(context), missing,
                                     [&](int year, int month, tWageLine& l) {
                                         const std::string job = NormalisedJobOrder(l.jobOrder.view());
                                         // The normalised number is stored back into the line,
                                         // because the pass compares and prints the line's own
                                         // field; differently spaced spellings of one number would
                                         // otherwise split its group.
                                         l.jobOrder = job;
                                         if (!JobOrderListedType(l.wageType) || !JobOrderSelected(choice.patterns, job))
                                             return;
                                         tWageListingRow r{};
                                         // The parts have fixed widths: 20 for the job order, 5
                                         // for the centre if used, 8 for the date and 5 for the
                                         // person, 33 or 38 in all and within the 50 characters
                                         // compared. The centre has to stand directly after the
                                         // job order for the subtotals to work.
                                         r.key = job + (byCentre ? JobPadded(l.costCentre.str(), 5) : "") +
                                                 ListingDateKey(year, month, l) + JobPadded(l.personalNo.str(), 5);
                                         r.line = l;
                                         sort.Add(&r);
                                     });
        },
        LessByText(offsetof(tWageListingRow, key), 50),
        [&](tSrtRecord& sort) {
            // Rows added before a read failure may be in the sort; they are not printed as if the
            // listing were complete.
            if (!read) return;
            pass = std::make_unique<JobOrderPass>(choice, context, employees, limits, missing);
            pass->Run(sort);
        });
    // Closed before the results are examined, so the failure paths below close the report too.
    CloseReport();
    if (!read) return read;
    if (!sorted.ok()) return Status::Failed(sorted.message);
    return {};
}

void TfMZOPIS50::delej() {
    tJobOrderChoice c;
    if (!AskListingPeriod(c.period)) return;
    c.variant = ChooseFromList(10, 10, NoHelp,
                               {" Podle zakázek      - všechno    "_cp, "                    - jen součty"_cp,
                                " Podle zak.a střed. - všechno    "_cp, "                    - jen součty"_cp},
                               " Volba opisu "_cp);
    // Left without a choice, the listing has nothing to print.
    if (c.variant < 1 || c.variant > 4) return;
    std::vector<std::string> fields;
    for (int i = 0; i < 10; ++i) {
        fields.emplace_back("Zakázka : "_cp);
        fields.emplace_back(kAllJobOrders);
    }
    const DialogHelp help = [](int, std::string&) {
        ShowBoard(5, 5, " Výběr zakázek "_cp,
                  {"", "Pokud ponecháte v seznamu pouze předepsané ********************, znamená to, že se"_cp,
                   "budou brát v úvahu všechny zakázky."_cp, "",
                   "Pokud budete chtít vybírat konkrétní zakázky, pak vepište jejich čísla"_cp,
                   "do připravených kolonek ( ******************** přepište )."_cp, "",
                   "Další možnost je výběr podle určitých pozic kombinací čísel a *."_cp,
                   "Např.: ******************03 - vybere všechny zakázky které končí 03"_cp,
                   "     : *1****************02 - vybere zakázky které mají na druhé pozici 1 a končí 02"_cp});
    };
    AskValues(10, 5, help, fields, "Výběr zakázek"_cp);
    for (int i = 0; i < 10; ++i) {
        const std::string answer = RemoveBlanks(DialogResults(i + 1)).substr(0, 20);
        // Untouched fields add no pattern. If one field is filled and nine stay at the stars, only
        // that one selects; if all ten stay, the list is empty and JobOrderSelected accepts every
        // job order.
        if (answer != kAllJobOrders) c.patterns.push_back(JobOrderPattern(answer));
    }
    if (const Status s = WriteJobOrderListing(c, fMZOPIS().Context()); !s) {
        ShowMessage(s.error());
        return;
    }
    ShowReport(kJobOrderListingReport);
}

TfMZOPIS50& fMZOPIS50() {
    static TfMZOPIS50 window;
    return window;
}

}  // namespace zido

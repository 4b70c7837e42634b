/*
 * Turns the company totals of the cumulative sheets into the twelve monthly rows of the tax
 * statement. RunMonthTotals runs the sheets and takes their totals from memory or from the work
 * file, FillMonthFromTotals builds one month at a time, and SpreadRefunds then works on the whole
 * year. Columns 8 and 9 are stored but derived, so code that alters column 1 or columns 3 to 7
 * must call DeriveMonthColumns before it reads them.
 */
#include "tax/MonthData.h"

#include <cmath>

#include "closing/ClosingFiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/records/ChosenYear.h"

namespace zido {

namespace {

long double MonthAmount(const Real48& r) { return static_cast<long double>(r); }

// Padded to four digits before the cut, so 2005 gives "05"; years a century apart share a name.
std::string TwoYearDigits(int year) { return FormatNumZero("@@@@", Real48(static_cast<long double>(year))).substr(2, 2); }

}  // namespace

std::string MonthDataFileOf(int year) { return "mzrv" + TwoYearDigits(year) + ".dta"; }
std::string MonthDataReportOf(int year) { return "mzrv" + TwoYearDigits(year); }

long double MonthColumn8(long double c4, long double c5, long double c6, long double c7) { return c4 + c5 + c6 - c7; }
long double MonthColumn9(long double c1, long double c3, long double c4, long double c5) { return c1 - c3 - c4 - c5; }

void DeriveMonthColumns(tMonthDataRecord& r) {
    r.column8 = Real48(MonthColumn8(MonthAmount(r.column4), MonthAmount(r.column5), MonthAmount(r.column6),
                                    MonthAmount(r.column7)));
    r.column9 = Real48(MonthColumn9(MonthAmount(r.column1), MonthAmount(r.column3), MonthAmount(r.column4),
                                    MonthAmount(r.column5)));
}

Status MonthTotalsOf(const tSheetsResult& run, std::vector<tMonthTotalsRow>& totals) {
    if (run.totals.size() >= static_cast<std::size_t>(kMonthTotalsRecords)) {
        totals = run.totals;
        return Status{};
    }
    const std::string path = DataPath(std::string(kMonthTotalsFile));
    // The sheets did not run for the year.
    if (!FileIsThere(path)) return ReadFailure(path, 2);
    if (Status s = ReadRecords(path, totals); !s) return s;
    // A short file is padded with empty rows, so that the month fill can index by key without
    // checking the size.
    totals.resize(static_cast<std::size_t>(kMonthTotalsRecords));
    return Status{};
}

std::optional<std::vector<tMonthTotalsRow>> RunMonthTotals(int mode, int& year, bool* failed) {
    const auto fail = [failed](const Status& s) {
        ShowMessage(s.error());
        if (failed) *failed = true;
    };
    if (failed) *failed = false;
    tSheetsRequest request;
    request.mode = mode;
    request.year = mode == kSheetsTotalsMode ? ChosenYearContext().year : 0;
    const tSheetsResult run = RunCumulativeSheets(request);
    if (!run.status) {
        fail(run.status);
        return std::nullopt;
    }
    // Ended by the user: no message, and `failed` stays false, which is how a caller tells this
    // from a failure.
    if (run.ended) return std::nullopt;
    std::vector<tMonthTotalsRow> totals;
    if (Status s = MonthTotalsOf(run, totals); !s) {
        fail(s);
        return std::nullopt;
    }
    year = run.year != 0 ? run.year : ChosenYearContext().year;
    return totals;
}

bool FillMonthFromTotals(tMonthDataRecord& r, const std::vector<tMonthTotalsRow>& totals, int m) {
    const auto k = [&](int key) {
        return MonthAmount(totals[static_cast<std::size_t>(key - 1)].month[static_cast<std::size_t>(m - 1)]);
    };
    r.month = FormatNumZero("@@", Real48(static_cast<long double>(m)));
    // Key 324 is subtracted in both column 1 and column 4, so it cancels out in column 9. With key
    // 334 at 1000, key 324 at -200 and the other keys and column 3 at 0, column 1 is 1200, column
    // 4 is 200 and column 9 is 1000.
    r.column1 = Real48(k(334) - k(329) - k(324));
    r.column2 = Real48(k(334) - k(324));
    r.column4 = Real48(-k(324) + std::fabs(k(330)));
    r.column5 = Real48(k(336) - k(337) + std::fabs(k(331)));
    DeriveMonthColumns(r);
    const long double c9 = MonthAmount(r.column9);
    r.paid = Real48(c9 > 0 ? c9 : 0);
    r.bonusNote = FormatNum("##########", Real48(k(331))) + std::string(60, ' ');
    r.employees = Real48(k(401));
    return !(c9 > 0);
}

// Carries the refunds forward from January. With refunds of 250 in January and column 1 at 100 and
// then 300, January takes 100 and pays 0, February takes the other 150 and pays 150, and nothing
// is left over.
long double SpreadRefunds(std::array<tMonthDataRecord, 12>& months) {
    long double refunds = 0, shortfall = 0;  // R and U
    for (tMonthDataRecord& r : months) {
        refunds += MonthAmount(r.column4);
        r.column4 = Real48(0);
        long double d = MonthAmount(r.column1) - MonthAmount(r.column5);
        if (d < 0) shortfall += d;
        if (d > 0 && (refunds > 0 || shortfall < 0)) {
            // The shortfall is kept as a negative sum. A month with 80 after a shortfall of 50 has
            // 30 left for refunds; one with 40 takes no refund and passes on a shortfall of 10.
            if (shortfall < 0) {
                if (d >= -shortfall) {
                    d += shortfall;
                    shortfall = 0;
                } else {
                    shortfall += d;
                    d = 0;
                }
            }
            if (d > 0.01L) {
                if (d >= refunds) {
                    d -= refunds;
                    r.column4 = Real48(refunds);
                    refunds = 0;
                } else {
                    refunds -= d;
                    r.column4 = Real48(d);
                    d = 0;
                }
            }
            DeriveMonthColumns(r);
            long double paid = MonthAmount(r.column9);
            if (d <= 0.01L || paid < 0) paid = 0;
            r.paid = Real48(paid);
        } else {
            DeriveMonthColumns(r);
        }
    }
    // What no month could take is still refunded: it stays in December, so
    // that column 4 adds up to what was refunded.
    if (refunds > 0.001L) {
        tMonthDataRecord& december = months.back();
        december.column4 = Real48(MonthAmount(december.column4) + refunds);
        DeriveMonthColumns(december);
        return refunds;
    }
    return 0;
}

}  // namespace zido

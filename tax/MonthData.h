// The monthly rows of the employer's annual statement of advance tax: one
// record per month of a year in "mzrv<YY>.dta", what should have been
// withheld, what was withheld, refunds and bonuses and what was paid, filled
// from the year's cumulative sheets (their monthly company totals) and
// corrected by hand. These are the rows' rules without a window: the fill
// of a month, the spreading of the annual settlement's refunds over the
// months, and the two derived columns.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "closing/CumulativeSheets.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tMonthDataRecord {
    PStr<2> month;        // "01" to "12"
    Real48 column1;       // should have been withheld
    Real48 column2;       // withheld
    PStr<30> decision;    // column 3: the reference of the tax office's decision
    Real48 column3;       // column 3: its amount
    Real48 column4;       // overpayments refunded from the annual settlement
    Real48 column5;       // tax bonuses paid
    Real48 column6;       // old overpayments
    Real48 column7;       // old underpayments
    Real48 column8;       // 4 + 5 + 6 - 7
    Real48 column9;       // 1 - 3 - 4 - 5
    Real48 column10;      // additional settlement
    Real48 paid;          // paid to the tax office
    Real48 employees;     // employees reported in the month
    PStr<70> note1;
    PStr<70> note2;
    PStr<70> bonusNote;   // the settlement's tax bonus within column 5
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tMonthDataRecord, 319);

namespace month_data_field {
inline constexpr int kMonth = 1, kColumn1 = 2, kColumn2 = 3, kDecision = 4, kColumn3 = 5, kColumn4 = 6, kColumn5 = 7,
                     kColumn6 = 8, kColumn7 = 9, kColumn8 = 10, kColumn9 = 11, kColumn10 = 12, kPaid = 13,
                     kEmployees = 14;
}

namespace month_data_detail {
constexpr RecordField Column(std::size_t offset, std::string_view caption, int row,
                             std::string_view help = {}) {
    return {.offset = offset, .caption = caption, .mask = "#########-R", .width = 10, .row = row,
            .helpColumn = help.empty() ? 0 : 40, .helpRow = help.empty() ? 0 : row, .helpText = help};
}
}  // namespace month_data_detail

inline constexpr RecordField kMonthDataFields[] = {
    {.offset = offsetof(tMonthDataRecord, month), .caption = "    Za měsíc"_cpv, .mask = "P", .width = 2, .row = 1},
    month_data_detail::Column(offsetof(tMonthDataRecord, column1), "Sl.1. Mělo být sraženo"_cpv, 2),
    month_data_detail::Column(offsetof(tMonthDataRecord, column2), "Sl.2.     Bylo sraženo"_cpv, 3),
    {.offset = offsetof(tMonthDataRecord, decision), .caption = "Sl.3.    Rozhodnutí-čj"_cpv, .mask = "X", .width = 30,
     .row = 4},
    month_data_detail::Column(offsetof(tMonthDataRecord, column3), "Sl.3.    Rozhodnutí-Kč"_cpv, 5),
    month_data_detail::Column(offsetof(tMonthDataRecord, column4), "Sl.4.Vrác.přepl.z r.z."_cpv, 6),
    month_data_detail::Column(offsetof(tMonthDataRecord, column5), "Sl.5.       Daň bonusy"_cpv, 7),
    month_data_detail::Column(offsetof(tMonthDataRecord, column6), "Sl.6. Staré přepl.daně"_cpv, 8),
    month_data_detail::Column(offsetof(tMonthDataRecord, column7), "Sl.7.    Staré nedopl."_cpv, 9),
    month_data_detail::Column(offsetof(tMonthDataRecord, column8), "Sl.8.        Sl4+5+6-7", 10),
    month_data_detail::Column(offsetof(tMonthDataRecord, column9), "Sl.9.        Sl1-3-4-5", 11),
    month_data_detail::Column(offsetof(tMonthDataRecord, column10), "Sl.10.Dodatečné vyúčto"_cpv, 12),
    month_data_detail::Column(offsetof(tMonthDataRecord, paid), "Odvedeno   ", 13,
                              "POZOR!!!!! ZKONTROLUJTE PODLE VÝPISU Z BANKY !!!"_cpv),
    month_data_detail::Column(offsetof(tMonthDataRecord, employees), "Počet zam. "_cpv, 14),
    {.offset = offsetof(tMonthDataRecord, note1), .caption = "Poz1", .mask = "X", .width = 70, .row = 15},
    {.offset = offsetof(tMonthDataRecord, note2), .caption = "Poz2", .mask = "X", .width = 70, .row = 16},
    {.offset = offsetof(tMonthDataRecord, bonusNote), .caption = "Ve sl.5 je z ročního vyúčt. daň.bonus"_cpv,
     .mask = "X", .width = 70, .row = 17},
};
ZIDO_RECORD_FIELDS(tMonthDataRecord, kMonthDataFields);

// The file of a year: "mzrv" + the year's last two digits + ".dta".
std::string MonthDataFileOf(int year);
// The listing's report of a year: "mzrv" + the last two digits.
std::string MonthDataReportOf(int year);

// Column 8 (4 + 5 + 6 - 7) and column 9 (1 - 3 - 4 - 5) of the columns.
long double MonthColumn8(long double c4, long double c5, long double c6, long double c7);
long double MonthColumn9(long double c1, long double c3, long double c4, long double c5);
// Both set in the record from its columns.
void DeriveMonthColumns(tMonthDataRecord& r);

// The company's monthly totals of a year, key k at k - 1 and the counts at
// 400: those a run of the sheets kept, or else the work file it wrote.
Status MonthTotalsOf(const tSheetsResult& run, std::vector<tMonthTotalsRow>& totals);
// The cumulative sheets run in a mode that keeps the month totals (the
// statements' of the chosen year, or the advance-tax administration's) and
// their totals; nothing when the run failed (said, and `failed` set when
// given) or the user ended it. `year` is the run's year.
std::optional<std::vector<tMonthTotalsRow>> RunMonthTotals(int mode, int& year, bool* failed = nullptr);

// The month m (1 to 12) filled from the totals; columns 3, 6, 7, 10 and the
// notes 1 and 2 keep their values. True when the month has nothing to pay
// (column 9 not above 0): its refunds may be spread.
bool FillMonthFromTotals(tMonthDataRecord& r, const std::vector<tMonthTotalsRow>& totals, int m);

// The annual settlement's refunds (column 4) spread over the months whose
// tax can take them, shortfalls of earlier months first. Every month's
// columns 8 and 9 follow their definitions afterwards. What no month could
// take stays in December's column 4 and is returned.
long double SpreadRefunds(std::array<tMonthDataRecord, 12>& months);

}  // namespace zido

// The checks of a sheet's typed fields and the periods filled from the
// employee's year of the cumulative record.
#include "eldp/EldpRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "services/common/fileops.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// The static local reads the delivered table once, on the first call, and later callers share the
// same object. The expectations inside do not stop the run, so a table that cannot be read is
// reported in whichever test calls first. The amounts expected in this file therefore hold only
// together with the delivered ROKY.TXT.
const LegalYears& EldpYears() {
    static const LegalYears table = [] {
        std::string text;
        EXPECT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
        Result<LegalYears> t = LegalYears::OfText(text);
        EXPECT_TRUE(t.ok());
        return t.value();
    }();
    return table;
}

std::string Blank(std::string_view s) { return CutBlanks(s); }

// The checks run while the list of cases is being built, before the loop, so the trace names the
// case only for the comparisons. A new case needs no code beyond its line.
TEST(EldpFieldChecks, TypedValuesGiveValueFlagAndMessage) {
    struct Case {
        const char* what;
        SheetFieldCheck got;
        std::string text;
        // The flag and the messages are independent and must be compared separately. Every
        // activity code below expects -1, even when a message refuses it, and a date given with P
        // as the second character expects 0 together with a message. A date that cannot be read
        // expects 1 and an empty text.
        int invalid;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"blank date", CheckSheetDate("        "), "        ", 0, {}},
        {"digits kept", CheckSheetDate("01.02.1980"), "01021980", 0, {}},
        {"short date", CheckSheetDate("1.2.80"), "", 1, {"Datum není ve tvaru DDMMRRRR."_cp}},
        {"no such day", CheckSheetDate("31021980"), "", 1, {"Chybné datum"_cp}},
        {"date with letters", CheckSheetDate("0101xx99"), "", 1, {"Datum není ve tvaru DDMMRRRR."_cp}},
        {"code upper", CheckActivityCode("1d"), "1D", -1, {}},
        {"one char not checked", CheckActivityCode("z"), "Z", -1, {}},
        {"first char", CheckActivityCode("0N"), "0N", -1, {"Špatně uveden první znak kódu.(povolené kódy:1-9,A-Z)"_cp}},
        {"first char not a kind", CheckActivityCode("%N"), "%N", -1, {"Špatně uveden první znak kódu.(povolené kódy:1-9,A-Z)"_cp}},
        {"agreement to complete a job", CheckActivityCode("t++"), "T++", -1, {}},
        {"kinds 7 to 9, Q and Z", CheckActivityCode("9N"), "9N", -1, {}},
        {"kind Q", CheckActivityCode("QN"), "QN", -1, {}},
        {"kind Z", CheckActivityCode("Z++"), "Z++", -1, {}},
        {"second char", CheckActivityCode("1X"), "1X", -1, {"Špatně uveden druhý znak kódu.(povolené kódy:N,R,M,P,D,V,+)"_cp}},
        {"third char", CheckActivityCode("1NZ"), "1NZ", -1, {"Špatně uveden třetí znak kódu.(povolené kódy:S,+)"_cp}},
        {"K with S", CheckActivityCode("KNS"), "KNS", -1,
         {"Kombinace K,M,O v prvním znaku a S ve třetím znaku není povoleno."_cp}},
        {"MR without code", CheckSmallScale("Q", "   "), "Q", -1, {}},
        {"MR wrong", CheckSmallScale("Q", "1  "), "Q", 1, {"Chybně vyplněný údaj MR. Povolené jsou hodnoty A,N."_cp}},
        {"MR A with P", CheckSmallScale("A", "PN "), "A", 0,
         {"Pro druhy činnosti L,M,P,R,S není možné mít prac.poměr malého rozsahu. Opravte si to!"_cp}},
        {"MR N", CheckSmallScale(" N", "1  "), "N", 0, {}},
        {"date with P second", CheckPeriodDate("1.1.", "1P+", 2025), "", 0, {"Pro kód s P ve druhém znaku se datum neuvádí."_cp}},
        {"date with P second, an agreement", CheckPeriodDate("05.03.", "TP+", 2025), "", 0,
         {"Pro kód s P ve druhém znaku se datum neuvádí."_cp}},
        {"date with P second and S third", CheckPeriodDate("1003", "1PS", 2025), "", 0,
         {"Pro kód s P ve druhém znaku se datum neuvádí."_cp}},
        // Sickness paid after the end has its period.
        {"date after the end, N second", CheckPeriodDate("05.03.", "1N+", 2025), "5.3.", 0, {}},
        {"date dotted", CheckPeriodDate("05.03.", "1  ", 2025), "5.3.", 0, {}},
        {"date digits", CheckPeriodDate("1003", "1  ", 2025), "10.3.", 0, {}},
        {"29 Feb 2012", CheckPeriodDate("29.2.", "1  ", 2012), "29.2.", 0, {}},
        {"29 Feb 2025", CheckPeriodDate("29.2.", "1  ", 2025), "", 1, {"Chybné datum"_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got.text, c.text);
        EXPECT_EQ(c.got.invalid, c.invalid);
        EXPECT_EQ(c.got.messages, c.messages);
    }
    // A sheet type is a two-character code: a single digit is refused, and so is a pair outside
    // the accepted ones, such as 04.
    EXPECT_TRUE(SheetTypeValid("52"));
    EXPECT_FALSE(SheetTypeValid("04"));
    EXPECT_FALSE(SheetTypeValid("1"));
}

// The excluded months are a text read by position: the first character is January, so two blanks
// and an X mark March, and an X in the thirteenth place marks the whole year. Leading blanks in
// that argument must be kept.
tEldpPeriod Row(const char* code, const char* from, const char* to, const char* months = "",
                const char* deductible = "", const char* unpaid = "") {
    tEldpPeriod r{};
    r.activityCode = code;
    r.periodFrom = from;
    r.periodTo = to;
    r.excludedMonths = months;
    r.deductibleDays = deductible;
    r.unpaidLeaveDays = unpaid;
    return r;
}

TEST(EldpRowDays, OneRuleForTheEditAndTheFill) {
    struct Case {
        const char* what;
        tEldpPeriod row;
        int year;
        // Empty means that more days are taken off than the period has, which differs from a valid
        // 0. The period 1.1.-2.1. has 2 days and 5 deductible ones, so it has no result, while
        // 10.3.-20.3. with March marked gives 0.
        std::optional<int> days;
    };
    // The period 10.3.-31.5. has 22 + 30 + 31 = 83 days, and marking March takes off its 22,
    // leaving 61. With D as the second character, 90 days less 28 deductible give 62: the February
    // mark must not take the same 28 days off again.
    const std::vector<Case> cases = {
        {"whole 2012", Row("1", "1.1.", "31.12."), 2012, 366},
        {"February 2012", Row("1", "1.2.", "29.2."), 2012, 29},
        {"unpaid and deductible", Row("1", "1.1.", "31.1.", "", "3", "2"), 2025, 26},
        // March marked: only the days of the period in March leave.
        {"10.3.-31.5. March marked", Row("1", "10.3.", "31.5.", "  x"), 2025, 61},
        {"x and X alike", Row("1", "10.3.", "31.5.", "  X"), 2025, 61},
        {"10.3.-20.3. March marked", Row("1", "10.3.", "20.3.", "  X"), 2025, 0},
        {"whole year mark", Row("1", "1.1.", "31.12.", "            X"), 2025, 0},
        // A code with D second keeps the marked days among its deductible days.
        {"D code", Row("1D", "1.1.", "31.3.", " X", "28"), 2025, 62},
        {"negative", Row("1", "1.1.", "2.1.", "", "5"), 2025, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RowInsuredDays(c.row, c.year), c.days);
    }
}

// Indexes of monthDays start at 0, so [1] is February, with 28 or 29 days by the year. The two
// kinds of amount are used differently by the fill: smallScaleBase is the lowest income that
// counts (4500 does, 4499 does not), while agreementLimit is the highest that does not (11499 does
// not, 11500 does).
TEST(EldpYearLaw, TheYearsAmountsComeFromTheLegalTable) {
    const EldpYearLaw l2011 = EldpYearLawOf(EldpYears(), 2011);
    EXPECT_EQ(l2011.smallScaleBase, 2000);
    EXPECT_EQ(l2011.monthDays[1], 28);
    const EldpYearLaw l2025 = EldpYearLawOf(EldpYears(), 2025);
    EXPECT_EQ(l2025.smallScaleBase, 4500);
    EXPECT_EQ(l2025.previousSmallScaleBase, 4000);
    EXPECT_EQ(l2025.insuranceLimit, 4500);
    EXPECT_EQ(l2025.agreementLimit[0], 11499);
    EXPECT_EQ(EldpYearLawOf(EldpYears(), 2024).agreementLimit[6], 10499);
    EXPECT_EQ(EldpYearLawOf(EldpYears(), 2012).monthDays[1], 29);
}

// A month table given by month and key.
struct Months {
    tYearTable table{};
    // Returning the object lets calls be chained, and a later call replaces what an earlier one
    // set. A table is thus built as a uniform year first and its exceptions after.
    Months& Set(int month, int key, long double v) {
        table.At(month, key) = v;
        return *this;
    }
    // Both end months are included. The amounts under key 301 are the ones the expected assessment
    // bases add up: twelve times 30000 gives 360000.
    Months& Income(int from, int to, long double v) {
        for (int m = from; m <= to; ++m) table.At(m, 301) = v;
        return *this;
    }
};

// A pension continuation from June with days typed wrong: they are counted anew.
tEldpPeriod PensionRow() {
    tEldpPeriod r = Row("1D", "1.6.", "31.12.");
    // The 100 must not survive the fill. From 1.6. to 31.12. there are 214 days, and June without
    // income becomes 30 deductible days, so 184 are expected.
    r.insuredDays = "100";
    return r;
}

// The default leave date of eight zeros stands for employment that has not ended, so no rows for
// the time after the end are expected. The caller must pass no more rows than the record holds.
tEldpRecord Sheet(std::vector<tEldpPeriod> rows, const char* leave = "00000000") {
    tEldpRecord s{};
    s.personalNo = "00001";
    s.surname = "Novák"_cp;
    s.leaveDate = leave;
    for (std::size_t k = 0; k < rows.size(); ++k) s.rows[k] = rows[k];
    return s;
}

// The derived fields of a row as one line: code from to days months excluded base deductible.
std::string Shown(const tEldpPeriod& r) {
    // The excluded months are trimmed only on the right, since their leading blanks tell which
    // month is marked. The small-scale mark stands second in the line, and an empty field still
    // keeps its separator.
    return Blank(r.activityCode.view()) + "|" + Blank(r.smallScale.view()) + "|" + Blank(r.periodFrom.view()) + "|" +
           Blank(r.periodTo.view()) + "|" + Blank(r.insuredDays.view()) + "|" + CutBlanksRight(r.excludedMonths.view()) +
           "|" + Blank(r.excludedDays.view()) + "|" + Blank(r.assessmentBase.view()) + "|" +
           Blank(r.deductibleDays.view());
}

TEST(EldpFill, PeriodsFromTheCumulativeRecord) {
    struct Case {
        const char* what;
        int year;
        tEldpRecord sheet;
        Months months;
        // With no month table the fill only counts the days of row 1. The typed 4 deductible days
        // are cleared, as the code has no D, and 31 days less 2 of unpaid leave give 29.
        bool noItems;
        std::vector<std::string> rows;  // rows 1..n shown
        std::vector<std::string> messages = {};
        // Index 0 is January, so the last case marks February and April: 365 - 28 - 30 = 307 days.
        // Their income is left out as well, and ten months of 8000 give 80000.
        std::array<bool, 12> debt = {};
        SicknessAfterEndTotals sick = {};
    };
    Months full;
    full.Income(1, 12, 30000);
    Months idleMarch = full;
    // Idle March costs the whole-year row its 31 days, leaving 334, and the base becomes eleven
    // times 30000.
    idleMarch.Income(3, 3, 0);
    Months small2011;
    // March is 1 below the 2000 needed in 2011, so it is marked and the base is eleven times 3000.
    // In the 2012 table below, 2500 is enough, and March stays in with its own amount: 33000 +
    // 2500 = 35500.
    small2011.Income(1, 12, 3000).Income(3, 3, 1999);
    Months small2012;
    small2012.Income(1, 12, 3000).Income(3, 3, 2500);
    Months agreement;
    // January and February stay under the limit, so the row typed from 1.1. is moved to 1.3. and
    // has 365 - 59 = 306 days and ten times 12000 as its base.
    agreement.Income(1, 2, 9000).Income(3, 12, 12000);
    Months agreement2025;
    agreement2025.Income(1, 1, 11499).Income(2, 12, 11500);
    Months afterEnd;
    // Employment ends on 31.10., so the November income of 5000 must go to a row of its own, 1P+,
    // and not into the base of row 1. The 1N+ row takes its dates from the sickness totals of the
    // case.
    afterEnd.Income(1, 10, 30000).Income(11, 11, 5000).Set(12, 7, 10).Set(12, 230, 4000).Set(12, 14, 3).Set(12, 232, 900);
    Months maternity;
    // The 30 and 31 days of November and December add up to the 61 excluded days of the 1M+ row,
    // since the maternity source in the loop returns 0.
    maternity.Income(1, 9, 30000).Set(11, 9, 30).Set(11, 233, 20000).Set(12, 9, 31).Set(12, 233, 21000);
    Months pension;
    // The base of the whole year is expected on the D row: eleven months of 20000 give 220000,
    // while row 1 keeps its days and the 5 excluded ones but no base.
    pension.Income(1, 12, 20000).Income(6, 6, 0).Set(4, 6, 5);
    Months three;
    // December has income that none of the three typed rows covers, as the last ends on 30.11. It
    // is not added to row 3, whose base stays at three times 25000; a message asks for another
    // sheet instead.
    three.Income(1, 12, 25000);
    Months owed;
    owed.Income(1, 12, 8000);
    Months smallScale2025;
    // April is 1 below the 4500 of 2025, so 365 - 30 = 335 days and eleven times 4600 remain.
    smallScale2025.Income(1, 12, 4600).Income(4, 4, 4499);
    Months withDeductible = full;
    tEldpRecord typedDeductible = Sheet({Row("1", "1.1.", "31.12.", "", "9")});
    tEldpRecord smallA = Sheet({Row("1", "1.1.", "31.12.")});
    smallA.rows[0].smallScale = "A";
    tEldpRecord smallA12 = smallA;
    tEldpRecord smallA25 = smallA;
    const std::vector<Case> cases = {
        {"income every month", 2025, typedDeductible, withDeductible, false, {"1||1.1.|31.12.|365|||360000|"}},
        {"no items: only row 1's days", 2025, Sheet({Row("1", "1.1.", "31.1.", "", "4", "2")}), full, true,
         {"1||1.1.|31.1.|29||||"}},
        {"idle March", 2025, Sheet({Row("1", "1.1.", "31.12.")}), idleMarch, false,
         {"1||1.1.|31.12.|334|  X||330000|"}},
        {"idle March in a short period", 2025, Sheet({Row("1", "10.3.", "20.3.")}), idleMarch, false,
         {"1||10.3.|20.3.||  X|||"}},
        {"small scale 2011 below", 2011, smallA, small2011, false, {"1|A|1.1.|31.12.|334|  X||33000|"}},
        {"small scale 2012 counts", 2012, smallA12, small2012, false, {"1|A|1.1.|31.12.|366|||35500|"}},
        {"small scale 2025 by the table", 2025, smallA25, smallScale2025, false,
         {"1|A|1.1.|31.12.|335|   X||50600|"}},
        {"T starts with the first month above", 2011, Sheet({Row("T", "1.1.", "31.12.")}), agreement, false,
         {"T||1.3.|31.12.|306|||120000|"}},
        {"T in 2025: above 11 499", 2025, Sheet({Row("T", "1.1.", "31.12.")}), agreement2025, false,
         {"T||1.2.|31.12.|334|||126500|"}},
        {"P without a month that counts", 2025, Sheet({Row("PN", "1.1.", "31.12.")}), small2011, false,
         {"PN|||31.12.||            X|||"}},
        {"after the end", 2025, Sheet({Row("1", "1.1.", "31.10.")}, "31102025"), afterEnd, false,
         {"1||1.1.|31.10.|304|||300000|", "1P+|||||||5000|", "1N+||5.11.|14.11.|10||10||"},
         {"Budete muset vytvořit ještě jeden ev.list pro Novák , protože není kam zapsat poskytování podpory při OČR po skončení prac.poměru."_cp},
         {},
         SicknessAfterEndTotals{10, 0, "05112025", "14112025"}},
        {"maternity after the end", 2025, Sheet({Row("1", "1.1.", "30.9.")}, "30092025"), maternity, false,
         {"1||1.1.|30.9.|273|||270000|", "1M+||||||61||"}},
        {"pension continuation D second", 2025,
         Sheet({Row("1", "1.1.", "31.5."), PensionRow()}), pension, false,
         {"1||1.1.|31.5.|151||5||", "1D||1.6.|31.12.|184|     X||220000|30"}},
        {"three coded rows", 2025,
         Sheet({Row("1", "1.1.", "30.4."), Row("A", "1.5.", "31.8."), Row("B", "1.9.", "30.11.")}), three, false,
         {"1||1.1.|30.4.|120|||100000|", "A||1.5.|31.8.|123|||100000|", "B||1.9.|30.11.|91|||75000|"},
         {"Pro osč:00001 Novák chybí řádek. Musíte vyplnit ještě jeden ELDP."_cp}},
        {"S third with owed months", 2025, Sheet({Row("1NS", "1.1.", "31.12.")}), owed, false,
         {"1NS||1.1.|31.12.|307| X X||80000|"}, {},
         {false, true, false, true, false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fill changes the sheet in place, so each case works on a copy.
        tEldpRecord sheet = c.sheet;
        PeriodSources src;
        // The source keeps a pointer into the case, which outlives the call. Left unset, it means
        // that the year has no items.
        if (!c.noItems) src.months = &c.months.table;
        static const tYearTable kNoYear{};
        // The previous year is handed over as a function returning a reference, so the table
        // behind it must outlive the call; the static one does. It is all zeros, so no expected
        // row draws an amount from it.
        src.previousYear = [&]() -> const tYearTable& { return kNoYear; };
        src.sicknessAfterEnd = [&] { return c.sick; };
        src.maternityDays = [](int) { return 0; };
        src.debtMonths = c.debt;
        const std::vector<std::string> messages = FillPeriodsFromCumulative(sheet, EldpYearLawOf(EldpYears(), c.year), src);
        std::vector<std::string> rows;
        // Only as many rows as the case lists are compared; anything in the rows after them goes
        // unnoticed here.
        for (std::size_t k = 0; k < c.rows.size(); ++k) rows.push_back(Shown(sheet.rows[k]));
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(messages, c.messages);
        // A repeated fill makes the rows of after the end anew: the same sheet.
        tEldpRecord again = sheet;
        FillPeriodsFromCumulative(again, EldpYearLawOf(EldpYears(), c.year), src);
        // Comparing the bytes also covers the fields that Shown leaves out and the rows a case
        // does not list. The second fill starts from a sheet that already has its 1P+ or 1N+ rows,
        // so they must be replaced and not added once more.
        EXPECT_EQ(std::memcmp(&again, &sheet, sizeof sheet), 0);
    }
}

TEST(EldpSlips, SicknessAfterTheEndAndMaternityOfAMonth) {
    std::vector<tSickSlip2008> slips(4);
    const auto slip = [](tSickSlip2008& s, const char* pno, const char* kind, const char* from, const char* to, int days) {
        s.personalNo = pno;
        s.kind = kind;
        s.fromDate = from;
        s.toDate = to;
        s.calendarDays = days;
    };
    slip(slips[0], "00001", "NEMOC", "01102025", "10102025", 10);  // before the end
    slip(slips[1], "00001", "NEMOC", "05112025", "14112025", 10);
    slip(slips[2], "00001", "OCR  ", "20112025", "22112025", 3);
    slip(slips[3], "00002", "NEMOC", "05112025", "14112025", 10);
    // Only slips 1 and 2 count: slip 0 ends before the leave date and slip 3 belongs to another
    // employee. The first and last dates cover the sickness alone, so the care of 20.11.-22.11.
    // does not move the last date past 14.11.
    const SicknessAfterEndTotals t = SicknessAfterEnd(slips, "00001", "31102025");
    EXPECT_EQ(t.sickDays, 10);
    EXPECT_EQ(t.careDays, 3);
    EXPECT_EQ(t.first, "05112025");
    EXPECT_EQ(t.last, "14112025");
    // With a leave date of zeros there is no end, so no slip can come after it, although the same
    // slips counted above.
    EXPECT_EQ(SicknessAfterEnd(slips, "00001", "00000000").sickDays, 0);

    std::vector<tSickSlip2009> mat(1);
    mat[0].personalNo = "00001";
    mat[0].kind = "MAT.D";
    // The start of the maternity days is taken from note1; fromDate is not set here. Both end days
    // count, so 15.3.-31.3. gives 17 days in March, and April, after the last day, gives 0.
    mat[0].note1 = "15032025";
    mat[0].toDate = "31032025";
    EXPECT_EQ(MaternityDaysInMonth(mat, "00001", 3, 2025), 17);
    EXPECT_EQ(MaternityDaysInMonth(mat, "00001", 4, 2025), 0);
}

}  // namespace
}  // namespace zido::testing

// The members of the slip listing for the slips of 2008 ("MZ37_8") and from
// 2009 ("MZ37_9"): the same groups and nearly the same sums, different
// records, entries and summary texts.
#include <cstring>

#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/SickSlips.h"
#include "sickness/SlipListingMembers.h"

namespace zido {

namespace {

constexpr int kWidth = 132;

// The sums of the two members: the first nine have group values.
enum Sum : int {
    // These are indices into both arrays of tListingSums, so a new one must stay below kCount: the
    // last here is 21 and the arrays hold 24. Values from kOtcov on are added straight to the
    // total; their group slot stays zero, so All returns the plain total.
    kKD, kPrD, kNemoc, kKaran, kOcr, kMat, kPracUr, kOstUr, kOpravy,
    kOtcov, kUnpaid, kDaysNemoc, kDaysKaran, kDaysOcr, kDaysMat, kDaysOtcov, kDaysPracUr,
    kPaidDays, kPaidHours, kOverDays, kOverHours, kAbove,
};

// Pads with blanks or cuts to exactly the width, so "AB" at width 5 becomes "AB" and three blanks.
// The print columns depend on it, and so do the substr calls below, which would throw if the text
// were shorter than their start.
std::string Fit(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}
// Shortens to the 132 columns but does not pad, so what doesn't fit at the end of a line is
// dropped instead of wrapping.
std::string Cut(std::string text) {
    if (text.size() > kWidth) text.resize(kWidth);
    return text;
}
std::string N(std::string_view mask, long double v) { return FormatNum(mask, Real48(v)); }
std::string Z(std::string_view mask, long double v) { return FormatNumZero(mask, Real48(v)); }
// For sums in running text, where the number follows its label directly and needs no column of its
// own.
std::string ZB(std::string_view mask, long double v) { return RemoveBlanks(Z(mask, v)); }

// Where the amount and the calendar days of a kind are summed (-1: nowhere).
struct tKindSums {
    // Indices into tListingSums. Other accidents and corrections have an amount but no days of
    // their own, so their calendar days show up in kKD alone.
    int amount = -1, days = -1;
};
// Kinds are compared at their full five characters, hence the two blanks after "OCR". An unknown
// kind, or paternity where the listing doesn't keep it, gives -1 twice: such a slip still counts
// in the overall days, but in no amount.
tKindSums KindSums(std::string_view kind, bool paternity) {
    if (kind == "NEMOC") return {kNemoc, kDaysNemoc};
    if (kind == "KARAN") return {kKaran, kDaysKaran};
    if (kind == "PURAZ") return {kPracUr, kDaysPracUr};
    if (kind == "OURAZ") return {kOstUr, -1};
    if (kind == "OCR  ") return {kOcr, kDaysOcr};
    if (kind == "MAT.D") return {kMat, kDaysMat};
    if (paternity && kind == "OTCOV") return {kOtcov, kDaysOtcov};
    if (kind == kCorrectionSlipKind) return {kOpravy, -1};
    return {};
}

// Amounts go to the group values because the group block prints them; days by kind appear only in
// the summary, so they go straight to the total. A "NEMOC" slip with 1200 and 10 days adds 1200 to
// group[kNemoc] and 10 to total[kDaysNemoc].
void AddByKind(tListingSums& sums, std::string_view kind, bool paternity, long double amount, long double days) {
    const tKindSums at = KindSums(kind, paternity);
    // Paternity has no group value.
    if (at.amount == kOtcov) sums.total[kOtcov] += amount;
    else if (at.amount >= 0) sums.group[at.amount] += amount;
    if (at.days >= 0) sums.total[at.days] += days;
}

// Uses All, so it is right both when the last group has been closed and when an ungrouped listing
// still holds everything in the group values. The paternity amount, kOtcov, is not part of this
// sum.
long double SevenAmounts(const tListingSums& s) {
    return s.All(kNemoc) + s.All(kKaran) + s.All(kOcr) + s.All(kMat) + s.All(kPracUr) + s.All(kOstUr) + s.All(kOpravy);
}

// The group block of both members.
void GroupBlock(tListingOut& out, tListingSums& s) {
    // The line grows from left to right and is cut to 132 after each addition. Working and
    // calendar days are printed even when zero; the amounts by kind follow only if the group has
    // any.
    std::string line = "*****SOUČTY :prac.dny:"_cp + ZB("######", s.group[kPrD]) + "  kal.dny:" + ZB("#####", s.group[kKD]);
    line = Cut(line);
    const auto add = [&](int sum, std::string_view label, std::string text) {
        if (s.group[sum] == 0) return;
        line = Cut(line + std::string(label) + text);
    };
    add(kNemoc, "  nemoc :", CutBlanksRight(Z("#######", s.group[kNemoc])));
    add(kKaran, "  karanténa :"_cpv, CutBlanksRight(Z("#######", s.group[kKaran])));
    add(kOcr, "  OČR:"_cpv, ZB("#########", s.group[kOcr]));
    add(kMat, "  mateřská:"_cpv, ZB("#######", s.group[kMat]));
    add(kPracUr, "  prac.úr.:"_cpv, ZB("#######", s.group[kPracUr]));
    add(kOstUr, "  ost.úr.:"_cpv, ZB("#######", s.group[kOstUr]));
    add(kOpravy, "  opravy:", ZB("#######", s.group[kOpravy]));
    out.Line(line);
    // The order matters: EndGroup clears the values that the line above was built from. It must
    // run once per group, since it is also what carries them into the totals for the summary.
    s.EndGroup();
    out.Line(std::string(kWidth, '='));
    // The block counts a line more than it writes.
    out.Count(1);
}

// The texts in which the summaries of the two members differ.
struct tSummaryTexts {
    // Used when the listing has no groups; the grouped summary takes the fixed texts written in
    // Summary.
    std::string_view ungroupedHead, ungroupedDays, ungroupedUnpaid, ungroupedNemoc, ungroupedKaran;
    bool paternity;
    // Turns on the line of paid days and hours and, in an ungrouped summary, the amount above the
    // limit after the grand total.
    bool aboveLimit;
};

// Reads every figure through All, because an ungrouped listing never called EndGroup and has its
// amounts in the group values, while a grouped one has moved them to the totals. With 300 in the
// group and 700 in the total, either way 1000 is printed.
void Summary(tListingOut& out, const tListingSums& s, bool grouped, const tSummaryTexts& t) {
    std::string line;
    if (!grouped) {
        // The separating rule is needed only here; in a grouped listing the last group block has
        // already ended with one.
        out.Line(std::string(kWidth, '='));
        line = std::string(t.ungroupedHead) + ZB("######-", s.All(kPrD)) + std::string(t.ungroupedDays) +
               ZB("#####-", s.All(kKD)) + std::string(t.ungroupedUnpaid) + ZB("#####-", s.All(kUnpaid));
    } else {
        line = "*****SOUČTY : prac.dny:"_cp + ZB("######-", s.All(kPrD)) + " kal.dny:" +
               CutBlanksRight(N("######-", s.All(kKD))) + "-z toho neplacené:"_cp + ZB("#####-", s.All(kUnpaid));
    }
    line = Cut(line);
    // Kinds whose sum over the whole listing is zero are left out, label included. The trailing
    // minus in the masks leaves room for a negative sum.
    const auto add = [&](int sum, std::string_view label, std::string_view mask) {
        if (s.All(sum) == 0) return;
        line = Cut(line + std::string(label) + ZB(mask, s.All(sum)));
    };
    add(kNemoc, grouped ? "  nemoc :" : t.ungroupedNemoc, "#######-");
    add(kKaran, grouped ? "  karanténa :"_cpv : t.ungroupedKaran, "#######-");
    add(kOcr, "  OČR:"_cpv, "#########-");
    add(kMat, "  mateřská:"_cpv, "#######-");
    if (t.paternity) add(kOtcov, "  otcovská:"_cpv, "#######-");
    add(kPracUr, "  prac.úr.:"_cpv, "#######-");
    add(kOstUr, "  ost.úr.:"_cpv, "#######-");
    add(kOpravy, "  opravy:", "#######-");
    line = Cut(line + "  *CELKEM:" + ZB("##########-", SevenAmounts(s)));
    if (t.aboveLimit && !grouped) line = Cut(line + " z toho nad limit: " + ZB("#######.##", s.All(kAbove)));
    out.Line(line);
    // The calendar days by kind are printed even when zero, unlike the amounts above. Other
    // accidents and corrections have no entry here, so the figures need not add up to the calendar
    // days of the first line.
    std::string days = "ROZPIS KAL.DNÍ: nemoci:"_cp + ZB("#######-", s.All(kDaysNemoc)) + "  Karantény:"_cp +
                       ZB("#######-", s.All(kDaysKaran)) + "  OČR:"_cp + RemoveBlanks(N("#########-", s.All(kDaysOcr))) +
                       "  mateřské:"_cp + ZB("#######-", s.All(kDaysMat));
    if (t.paternity) days += "  otcovské:"_cp + ZB("#######-", s.All(kDaysOtcov));
    days += "  prac.úr.:"_cp + ZB("#######-", s.All(kDaysPracUr));
    out.Line(days);
    if (t.aboveLimit)
        out.Line("Placené dny : "_cp + ZB("#####.##", s.All(kPaidDays)) + " Placené hodiny : "_cp +
                 ZB("#####.##", s.All(kPaidHours)) + " Placené dny nad limit : "_cp + ZB("#####.##", s.All(kOverDays)) +
                 " Placené hodiny nad limit : "_cp + ZB("#####.##", s.All(kOverHours)));
}

// Turns "03022009" into "03.02.2009". Padding to eight characters first keeps substr within the
// text for an empty or short date, which comes out as blanks between the dots.
std::string Dotted8(const std::string& d) {
    const std::string t = Fit(d, 8);
    return t.substr(0, 2) + "." + t.substr(2, 2) + "." + t.substr(4, 4);
}
// Puts the year first, so "03022009" becomes "20090203" and plain text comparison gives the order
// of the days. The sort keys and the date range of Selected both depend on this.
std::string Sortable8(const std::string& d) { return DdmmyyyyToYyyymmdd(Fit(d, 8)); }
// The slips of these two files hold their dates as DDMMYYYY, the form the user types, so nothing
// needs converting before Sortable8 is applied.
std::string Typed8(const std::string& d) { return d; }

// ---- the slips of 2008 ----

tListedSlip Read2008(char* record) {
    // Copied out rather than accessed through a cast pointer, because the record lies in a plain
    // character buffer with no guarantee of alignment. The struct must match the file's layout
    // byte for byte, as recordSize is its sizeof.
    tSickSlip2008 s;
    std::memcpy(&s, record, sizeof s);
    // firstSort is the start date, used to order slips whose main key is equal; lastSort is the
    // end date, which the date selection tests.
    return {.slipNo = s.slipNo.str(),
            .personalNo = s.personalNo.str(),
            .name = s.name.str(),
            .kind = s.kind.str(),
            .processed = s.processed.str(),
            .firstSort = Sortable8(s.fromDate.str()),
            .lastSort = Sortable8(s.toDate.str())};
}

// Days, rate and amount of one band, with masks of 16 places together, so that the bands stand
// under each other in the entry.
std::string Band(Real48 days, Real48 rate, Real48 amount) {
    return FormatNum("###-", days) + FormatNum("#####-", rate) + FormatNum("#####-", amount);
}
// A band that has days but no amount, or an amount but no days, is not empty and still gets its
// line.
bool Empty(Real48 days, Real48 amount) { return days.value() + amount.value() == 0; }

// Picks one of four layouts by kind and rules: correction, short form, the bands 1-3, 4-14 and
// over 14, or the bands 1-3, 4-30, 31-60 and over 60. The same three band fields serve both sets
// of bands, so only the rules tell which days band 1 stands for. Whatever the layout, the slip is
// added to the sums at the end.
void Entry2008(const char* record, tListingOut& out, tListingSums& sums) {
    tSickSlip2008 s;
    std::memcpy(&s, record, sizeof s);
    const std::string kind = s.kind.str();
    const std::string p = Fit(s.slipNo.str(), 7) + " " + Fit(s.personalNo.str(), 5) + " " + Fit(s.birthNo.str(), 11) + " " +
                          Fit(s.name.str(), 30) + " " + Fit(kind, 5);
    // Characters 13 to 16 of the second note decide the rules: "2007" there selects the bands 1-3,
    // 4-14 and over 14. Fit pads the note to 16 characters first, so substr(12, 4) works on a
    // short or empty note as well.
    const bool rules2007 = Fit(s.note2.str(), 16).substr(12, 4) == "2007";
    const std::string dates = " " + FormatNum("###-", s.continuedDays) + Fit(s.fromDate.str(), 8) + "-" +
                              Fit(s.toDate.str(), 8) + " " + FormatNum("#########.##-", s.average) +
                              FormatNum("####-", s.reducedAverage) + FormatNum("###-", s.calendarDays);
    const std::string limits = std::string(30, ' ') + FormatNum("###", s.limit1) + " " + FormatNum("###", s.limit2) +
                               std::string(5, ' ') + FormatNum("###-", s.workingDays);
    const std::string note1 = Fit(s.note1.str(), 50), note2 = Fit(s.note2.str(), 50), caseNo = Fit(s.caseNo.str(), 10);
    // The amount printed between the asterisks in the band layouts is added up from the bands,
    // while the sums below take the slip's stored total.
    const long double bands =
        s.band1Amount.value() + s.band2Amount.value() + s.band3Amount.value();
    // A correction has no dates or bands to show, so it takes a single line with its days and
    // amount.
    if (kind == kCorrectionSlipKind) {
        out.Line(p + " Ruční vstup do klíče ML kal.dny:"_cp + FormatNum("###-", s.calendarDays) + " prac.dny:" +
                 FormatNum("###", s.workingDays) + "  částka:"_cp + FormatNum("######-", s.total));
    } else if (kind == "MAT.D" || (!rules2007 && kind == "OCR  ")) {
        // Maternity lands here under either rules, but care of a family member only when the note
        // doesn't say 2007; otherwise it is printed with bands.
        out.Line(p + dates + std::string(16, ' ') + "*" + FormatNumZero("######-", s.total) + "*");
        out.Line(note2 + " " + caseNo + limits);
        if (CutBlanks(note1).size() > 0) out.Line(note1);
    } else if (rules2007) {
        out.Line(p + dates + " R.pr.90%:" + FormatNum("####", s.careRate) + "  *" + Z("#####-", bands) + "*");
        // With masks printed at their own width, note, case number and limits take 107 characters
        // and the label 5, so the band starts after 112. The later band lines have 106 characters
        // and labels of 6, which gives the same 112; a changed label or gap must keep that sum.
        out.Line(note2 + " " + caseNo + limits + " 1-3:" + Band(s.band1Days, s.band1Rate, s.band1Amount));
        // The first note and the second band share a line, so it is printed if either is there.
        // The note would be lost if only the band were tested.
        if (CutBlanks(note1).size() > 0 || !Empty(s.band2Days, s.band2Amount))
            out.Line(note1 + " " + std::string(55, ' ') + " 4-14:" + Band(s.band2Days, s.band2Rate, s.band2Amount));
        if (!Empty(s.band3Days, s.band3Amount))
            out.Line(std::string(50, ' ') + " " + std::string(55, ' ') + "  >14:" +
                     Band(s.band3Days, s.band3Rate, s.band3Amount));
    } else {
        // The slip has no stored amount for paid waiting days, so it is computed: 3 days at a rate
        // of 180 give 540. It is added to the bands for the amount between the asterisks.
        const long double paid = s.paidWaitingDays.value() * s.paidWaitingRate.value();
        out.Line(p + dates + " 1-3:" + FormatNum("###-", s.unpaidWaitingDays) + "       *" + Z("#####-", bands + paid) +
                 "*");
        // Paid waiting days take the place beside the second note and push the first band to a
        // line of its own, printed only if that band isn't empty. Without them the first band
        // stands beside the note, even when it is empty.
        if (s.paidWaitingDays.value() + s.paidWaitingRate.value() != 0) {
            out.Line(note2 + " " + caseNo + limits + " 1-3:" + FormatNum("###-", s.paidWaitingDays) +
                     FormatNum("#####-", s.paidWaitingRate) + N("#####-", paid));
            if (!Empty(s.band1Days, s.band1Amount))
                out.Line(std::string(50, ' ') + " " + caseNo + limits + "4-30:" +
                         Band(s.band1Days, s.band1Rate, s.band1Amount));
        } else {
            out.Line(note2 + " " + caseNo + limits + "4-30:" + Band(s.band1Days, s.band1Rate, s.band1Amount));
        }
        if (CutBlanks(note1).size() > 0 || !Empty(s.band2Days, s.band2Amount))
            out.Line(note1 + " " + std::string(55, ' ') + "31-60:" + Band(s.band2Days, s.band2Rate, s.band2Amount));
        if (!Empty(s.band3Days, s.band3Amount))
            out.Line(std::string(50, ' ') + " " + std::string(55, ' ') + "  >60:" +
                     Band(s.band3Days, s.band3Rate, s.band3Amount));
    }
    // Slips of every kind count here, corrections included. Calendar and working days go to the
    // group values because the group block prints them; the unpaid days have no place there and go
    // straight to the total.
    sums.group[kKD] += s.calendarDays.value();
    sums.group[kPrD] += s.workingDays.value();
    sums.total[kUnpaid] += s.unpaidWaitingDays.value();
    AddByKind(sums, kind, false, s.total.value(), s.calendarDays.value());
}

// With paternity off the summary has no paternity entries, in step with the false that Entry2008
// passes to AddByKind. The two must be changed together.
constexpr tSummaryTexts kSummary2008{.ungroupedHead = "*****SOUCTY :prac.dny:",
                                     .ungroupedDays = "  kal.dny:",
                                     .ungroupedUnpaid = "-z toho neplacené:"_cpv,
                                     .ungroupedNemoc = "  nemoc :",
                                     .ungroupedKaran = "  karanténa :"_cpv,
                                     .paternity = false,
                                     .aboveLimit = false};

// ---- the slips from 2009 ----

tListedSlip Read2009(char* record) {
    tSickSlip2009 s;
    std::memcpy(&s, record, sizeof s);
    if (ScrambleSwitch()) {
        s.name = UnscrambleText(s.name.view(), ScrambleKey());
        s.birthNo = UnscrambleText(s.birthNo.view(), ScrambleKey());
        std::memcpy(record, &s, sizeof s);
    }
    return {.slipNo = s.slipNo.str(),
            .personalNo = s.personalNo.str(),
            .name = s.name.str(),
            .kind = s.kind.str(),
            .processed = s.processed.str(),
            .firstSort = Sortable8(s.fromDate.str()),
            .lastSort = Sortable8(s.toDate.str())};
}

// Puts semicolons between the fields, none after the last. An empty field keeps its place: "A", ""
// and "B" give "A;;B", which holds later values in their columns.
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? ";" : "") + fields[i];
    return line;
}

// Prints a slip in one of three shapes and gives each shape a matching spreadsheet row. The
// printed masks have a decimal point and the spreadsheet masks a decimal comma, so a change of a
// value's width has to be made in both.
void Entry2009(const char* record, tListingOut& out, tListingSums& sums) {
    tSickSlip2009 s;
    std::memcpy(&s, record, sizeof s);
    const std::string kind = s.kind.str();
    const std::string name20 = Fit(s.name.str(), 20);
    const std::string h = Fit(s.slipNo.str(), 7) + " " + Fit(s.personalNo.str(), 5) + " " + Fit(s.birthNo.str(), 11) +
                          " " + name20 + " " + Fit(kind, 5) + " ";
    const std::string note2 = Fit(s.note2.str(), 50);
    const std::vector<std::string> head = {s.slipNo.str(), s.personalNo.str(), s.birthNo.str(), name20, kind};
    // Each row starts with the same five fields from head, copied so that head stays unchanged.
    // The callers pass only what follows, counted from the calendar days.
    const auto csv = [&](std::vector<std::string> rest) {
        std::vector<std::string> fields = head;
        fields.insert(fields.end(), rest.begin(), rest.end());
        out.Csv(Join(fields));
    };
    // Care, maternity and paternity slips show just their days and dates; no averages, hours or
    // compensation are printed for them.
    const bool shortShape = kind == "OCR  " || kind == "MAT.D" || kind == "OTCOV";
    if (kind == kCorrectionSlipKind) {
        // The last blank of h is dropped, leaving 52 characters. With 4 + 1 + 4 for the days, 59
        // blanks and 9 for the amount, the line ends at 129, exactly where the statutory
        // compensation ends in the full layout.
        out.Line(h.substr(0, h.size() - 1) + FormatNum("###-", s.calendarDays) + " " +
                 FormatNum("###-", s.plannedWorkingDays) + std::string(59, ' ') +
                 FormatNum("######.##", s.statutoryCompensation));
        // The amount above the minimum stands under the statutory one: where
        // the layout of the first line would put it, it fell off the page.
        out.Line(note2 + std::string(70, ' ') + FormatNum("######.##", s.aboveStatutory));
        // The empty fields hold the places of values a correction doesn't have: seven before the
        // statutory compensation and six before the amount above it. That puts the two in the 10th
        // and 18th place after head, as in the full row below.
        csv({FormatNum("###-", s.calendarDays), FormatNum("###-", s.plannedWorkingDays), "", "", "", "", "", "", "",
             FormatNum("######,##", s.statutoryCompensation), s.note2.str(), "", "", "", "", "", "",
             FormatNum("######,##", s.aboveStatutory)});
    } else if (shortShape) {
        out.Line(h + FormatNum("####", s.calendarDays) + " " + FormatNum("###", s.plannedWorkingDays) + " " +
                 Fit(s.fromDate.str(), 8) + "-" + Fit(s.toDate.str(), 8));
        csv({FormatNum("####", s.calendarDays), FormatNum("###", s.plannedWorkingDays), s.fromDate.str(),
             s.toDate.str()});
    } else {
        out.Line(h + FormatNum("####", s.calendarDays) + " " + FormatNum("###", s.plannedWorkingDays) + " " +
                 Fit(s.fromDate.str(), 8) + "-" + Fit(s.toDate.str(), 8) + " " +
                 FormatNum("########.##", s.dailyAverage) + " " + FormatNum("####.##", s.hourlyAverage) + " " +
                 FormatNum("###.##", s.reducedHourlyAverage) + " " + FormatNum("###", s.compensatedWorkingDays) + " " +
                 FormatNum("######.##", s.compensationHours) + " " + FormatNum("#####.##", s.statutoryCompensation));
        // 22 blanks where the layout had 30: the last value, the compensation
        // above the minimum, then ends at the 132nd character instead of
        // falling off the line.
        out.Line(note2 + Fit(s.decisionNo.str(), 18) + std::string(4, ' ') + Fit(s.officePaysFrom.str(), 8) +
                 std::string(22, ' ') + FormatNum("####.##", s.hourlyAverageUsed) + " " +
                 FormatNum("###", s.paidDays) + " " + FormatNum("######.##", s.paidHours) + " " +
                 FormatNum("#####.##", s.aboveStatutory));
        out.Line(Fit(s.note1.str(), 50) + std::string(10, ' ') + FormatNum("####", s.continuedDays) + " " +
                 FormatNum("###", s.continuedWorkingDays));
        // The order follows csvHeader and fixes the places that the correction row above counts
        // with its empty fields, so a field added here needs one there too.
        csv({FormatNum("####", s.calendarDays), FormatNum("###", s.plannedWorkingDays), s.fromDate.str(),
             s.toDate.str(), FormatNum("########,##", s.dailyAverage), FormatNum("####,##", s.hourlyAverage),
             FormatNum("###,##", s.reducedHourlyAverage), FormatNum("###", s.compensatedWorkingDays),
             FormatNum("######,##", s.compensationHours), FormatNum("#####,##", s.statutoryCompensation),
             s.note2.str(), s.decisionNo.str(), s.officePaysFrom.str(), std::string(28, ' '),
             FormatNum("####,##", s.hourlyAverageUsed), FormatNum("###", s.paidDays),
             FormatNum("######,##", s.paidHours), FormatNum("#####,##", s.aboveStatutory)});
    }
    // The working days are the planned ones, not the compensated ones, which are summed apart in
    // kPaidDays.
    sums.group[kKD] += s.calendarDays.value();
    sums.group[kPrD] += s.plannedWorkingDays.value();
    sums.total[kUnpaid] += s.unpaidWorkingDays.value();
    // Passing true lets "OTCOV" slips reach their own amount and days; with false they would count
    // in the calendar and working days alone.
    AddByKind(sums, kind, true, s.total.value(), s.calendarDays.value());
    const long double days = s.compensatedWorkingDays.value(), hours = s.compensationHours.value();
    sums.total[kPaidDays] += days;
    sums.total[kPaidHours] += hours;
    // Only the surplus over the compensated days is added: 12 paid against 10 compensated give 2,
    // while 8 against 10 add nothing. The test per slip keeps one slip's shortfall from lowering
    // another's surplus. The hours follow the same rule on their own.
    if (s.paidDays.value() > days) sums.total[kOverDays] += s.paidDays.value() - days;
    if (s.paidHours.value() > hours) sums.total[kOverHours] += s.paidHours.value() - hours;
    sums.total[kAbove] += s.aboveStatutory.value();
}

// Both switches are on: paternity gets its amount and days, and the summary ends with the line of
// paid days and hours. Entry2009 fills the sums they print.
constexpr tSummaryTexts kSummary2009{.ungroupedHead = "*****SOUCTY :prac.d.:",
                                     .ungroupedDays = "  kal.d.:",
                                     .ungroupedUnpaid = "-z toho nepl.:",
                                     .ungroupedNemoc = "  nemoc:",
                                     .ungroupedKaran = "  kar.:",
                                     .paternity = true,
                                     .aboveLimit = true};

}  // namespace

// Built once on the first call and alive until the program ends, which matters because the window
// and the writer keep references to it. It runs without dialogs in the net-wage run, and its key
// is written only for a listing of the month.
const tSlipListingMember& Listing2008() {
    static const tSlipListingMember member{
        .slipFile = kSlip2008File,
        .workFile = "mznl2008.wrk",
        .reportName = "MZ37_8",
        .recordSize = sizeof(tSickSlip2008),
        .pageSlack = 4,
        .csvHeader = {},
        .columns = {"Ev.č.  Osč   Rodné číslo Jméno                           Druh  KDM   Od dne   Do dne    Pr.sd-100% R.Pr KD      Dny  Kč/d Náhr. *S* "_cp,
                    "Pozn.                                              Číslo příp.                             RH1 RH2      PD    "_cp},
        .periodKey = "PLKDNEM",
        .keyNeedsMonth = true,
        .dialogsInRun = false,
        .numberBlank = "      ",
        .numberFromPrompt = "Od lístku-evid.číslo"_cp,
        .numberToPrompt = "Do lístku-evid.číslo"_cp,
        .dateBlank = "        ",
        .dateFromPrompt = "    Od data (DDMMRRRR) ",
        .dateToPrompt = "    Do data (DDMMRRRR) ",
        .dateKind = ValueKind::kDate8,
        .storedDate = Typed8,
        .sortable = Sortable8,
        .dotted = Dotted8,
        .read = Read2008,
        .entry = Entry2008,
        .groupBlock = GroupBlock,
        .summary = [](tListingOut& out, const tListingSums& s, bool grouped) { Summary(out, s, grouped, kSummary2008); },
        // The paid calendar days of sickness and quarantine.
        .keyValue = [](const tListingSums& s) {
            // 40 days of sickness and 5 of quarantine with 6 unpaid days give 39. The unpaid days
            // are those of all listed slips, whatever their kind. PrintListing formats the result
            // into the month key.
            return s.All(kDaysNemoc) + s.All(kDaysKaran) - s.All(kUnpaid);
        }};
    return member;
}

// Differs from the 2008 member in more than texts: the net-wage run does ask the dialogs here, the
// key is written whatever selection was chosen, and the rows passed to Csv reach the report
// because spreadsheet is set. Dates, prompts and the group block are the same.
const tSlipListingMember& Listing2009() {
    static const tSlipListingMember member{
        .slipFile = kSlip2009File,
        .workFile = "mznl2009.wrk",
        .reportName = "MZ37_9",
        .recordSize = sizeof(tSickSlip2009),
        .pageSlack = 4,
        .spreadsheet = true,
        .csvHeader = "Ev.č.  ;Osč   ;Rodné číslo ;Jméno                 ;Druh  ;KD   ;PrD  ;Od dne   ;Do dne    ;Pr./d-100% ;Pr./h. ;R.p./h. ;Pl.dny ;Hod.   ;Náhrada;Pozn.                                          ;Číslo příp.     ;OSSZ od     ;Náhrada nad limit"_cp,
        .columns = {"Ev.č.  Osč   Rodné číslo Jméno                 Druh  KD   PrD  Od dne   Do dne    Pr./d-100% Pr./h. R.p./h. Pl.dny Hod.   Náhrada"_cp,
                    "Pozn.                                          Číslo příp.               OSSZ od     Náhrada nad limit:                             "_cp,
                    "Výpočet zákonné náhrady                              KDM  PrDM"_cp},
        .periodKey = "MZNEPLD",
        .keyNeedsMonth = false,
        .dialogsInRun = true,
        .numberBlank = "      ",
        .numberFromPrompt = "Od lístku-evid.číslo"_cp,
        .numberToPrompt = "Do lístku-evid.číslo"_cp,
        .dateBlank = "        ",
        .dateFromPrompt = "    Od data (DDMMRRRR) ",
        .dateToPrompt = "    Do data (DDMMRRRR) ",
        .dateKind = ValueKind::kDate8,
        .storedDate = Typed8,
        .sortable = Sortable8,
        .dotted = Dotted8,
        .read = Read2009,
        .entry = Entry2009,
        .groupBlock = GroupBlock,
        .summary = [](tListingOut& out, const tListingSums& s, bool grouped) { Summary(out, s, grouped, kSummary2009); },
        // The unpaid working days.
        .keyValue = [](const tListingSums& s) { return s.All(kUnpaid); }};
    return member;
}

}  // namespace zido

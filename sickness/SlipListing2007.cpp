// The member of the slip listing for the slips up to 2007 ("MZ37"): dates
// of two-digit years, the benefit in reduced days, normal days at 90 % and
// at 100 %, corrections into payroll-sheet keys, seven sums in one line.
#include <cstring>

#include "registers/Cis60.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/SickSlips.h"
#include "sickness/SlipListingMembers.h"

namespace zido {

namespace {

// Cuts a longer text as well as padding a shorter one, so a field fills exactly its width and the
// columns after it keep their place.
std::string Fit2007(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}
std::string Num2007(std::string_view mask, long double v) { return FormatNum(mask, Real48(v)); }
long double V(Real48 x) { return x.value(); }

// Gives the day as YYYYMMDD, so that comparing the texts compares the dates. A blank date gives an
// empty text instead of eight blanks, which sorts before every real day.
std::string Sortable6(const std::string& ddmmyy) {
    const std::string d = Slip2007Date(ddmmyy);
    return d.find_first_not_of(' ') == std::string::npos ? std::string() : DdmmyyyyToYyyymmdd(d);
}
// Relies on Slip2007Date giving eight characters, DDMMYYYY, from the six stored ones; the year is
// cut from position 4.
std::string Dotted10(std::string_view ddmmyy) {
    const std::string d = Slip2007Date(ddmmyy);
    return d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 4);
}

// The processed month: characters 2 to 7 of REZ2 written with "#######";
// a slip without it belongs to the month of its first day.
std::string Processed(const tSickSlip2007& s) {
    // The mask has seven places and the first character is dropped: 1032007 gives "032007", month
    // and year as MMYYYY.
    const std::string rez = FormatNum("#######", s.rez2).substr(1, 6);
    if (rez.find_first_not_of(' ') != std::string::npos) return rez;
    // Same MMYYYY form as above, cut from DDMMYYYY: 15032007 gives "032007".
    const std::string from = Slip2007Date(s.fromDate.view());
    return from.substr(2, 2) + from.substr(4, 4);
}

// Works on a local copy and leaves the caller's record as it was. The two sort dates go through
// Sortable6, so a blank day reaches the engine as an empty text.
tListedSlip Read2007(char* record) {
    tSickSlip2007 s;
    std::memcpy(&s, record, sizeof s);
    return {.slipNo = s.slipNo.str(),
            .personalNo = s.personalNo.str(),
            .name = s.name.str(),
            .kind = s.kind.str(),
            .processed = Processed(s),
            .firstSort = Sortable6(s.fromDate.str()),
            .lastSort = Sortable6(s.toDate.str())};
}

// The name of a payroll-sheet key as code list 60 holds it; a key outside
// the list prints blanks.
std::string KeyName(long double key) {
    // The fraction is dropped before the range check. The check keeps the number at three digits,
    // which fits the buffer, and the list is asked with leading zeros: 7 becomes "007".
    const int n = static_cast<int>(key);
    if (n < 0 || n > 400) return std::string(24, ' ');
    char text[8];
    std::snprintf(text, sizeof text, "%03d", n);
    return Fit2007(SheetKeyName(text), 24);
}

// Writes one line for a correction and two for any other slip, then adds the slip to the sums of
// its group. Corrections use some fields differently, so both the printing and the adding depend
// on the kind.
void Entry2007(const char* record, tListingOut& out, tListingSums& sums) {
    tSickSlip2007 s;
    std::memcpy(&s, record, sizeof s);
    // Padding the name to 30 characters makes name[29] and the cuts below valid for short names
    // too.
    const std::string kind = s.kind.str(), name = Fit2007(s.name.str(), 30);
    const bool correction = kind == kCorrectionSlipKind;
    // In a correction this field holds the payroll-sheet key, not days; it is used as a key only
    // where the slip is a correction.
    const long double key = V(s.reducedDays);
    if (correction) {
        std::string line = Fit2007(s.personalNo.str(), 5) + " " + Fit2007(s.birthNo.str(), 11) + " " + name.substr(0, 26) +
                           Fit2007(s.slipNo.str(), 5) + " " + Fit2007(kind, 5) + " " + Fit2007(s.costCentre.str(), 5) +
                           FormatNum("######", s.average) + "     VSTUP DO KL." + FormatNum("###", s.reducedDays) + " - " +
                           KeyName(key);
        // Keys from 200 print the total in a wide column with room for a sign, lower keys in four
        // places. The same limit decides below whether the total enters the seventh sum.
        line += key >= 200 ? std::string(4, ' ') + FormatNum("############-", s.total) : FormatNum("####", s.total);
        out.Line(line);
    } else {
        // A "!" in the 30th place of the name marks a slip whose note is the text instead of the
        // two numbers. The name is printed to 25 characters here, so the mark itself does not
        // show.
        const std::string note = name[29] == '!' ? "Opraveno přímým vstupem !"_cp
                                                 : FormatNum("####", s.mez1) + "," + FormatNum("#####", s.mez2);
        out.Line(std::string(26, ' ') + Dotted10(s.fromDate.view()) + " " + Dotted10(s.toDate.view()) +
                 std::string(11, ' ') + note + std::string(27, ' ') + FormatNum("#####", s.days100) +
                 FormatNum("######", s.average100) + FormatNum("#########-", s.amount100));
        // This kind prints working days and reduced days side by side, three places each and a
        // blank; other kinds print reduced days in four places and three blanks. Both fill seven
        // characters, so the columns that follow stay aligned.
        const bool hours = kind == "NEMHO";
        out.Line(Fit2007(s.personalNo.str(), 5) + " " + Fit2007(s.birthNo.str(), 11) + " " + name.substr(0, 25) + " " +
                 Fit2007(s.slipNo.str(), 5) + " " + Fit2007(kind, 5) + " " + Fit2007(s.costCentre.str(), 5) + " " +
                 FormatNum("#####", s.average) + " " + FormatNum("####", s.calendarDays) +
                 (hours ? FormatNum("###", s.workingDays) + FormatNum("###", s.reducedDays) + " "
                        : FormatNum("### ", s.reducedDays) + "   ") +
                 FormatNum("#####", s.reducedAverage) + FormatNum("##########-", s.reducedAmount) +
                 FormatNum("#####", s.days90) + FormatNum("######", s.average90) + FormatNum("#########-", s.amount90) +
                 FormatNum("####", s.workingDays) + FormatNum("##########-", s.total));
    }
    // The order of the seven sums is the order SumLine prints them in; changing an index here
    // means changing it there.
    std::array<long double, tListingSums::kCount>& g = sums.group;
    g[0] += V(s.calendarDays);
    // The second sum mixes two fields by kind, as the printed column does. A correction adds
    // nothing, since its key would be counted as days.
    if (kind == "NEMHO") g[1] += V(s.workingDays);
    else if (!correction) g[1] += V(s.reducedDays);
    g[2] += V(s.reducedAmount);
    g[3] += V(s.days90) + V(s.days100);
    g[4] += V(s.amount90) + V(s.amount100);
    g[5] += V(s.workingDays);
    // A correction with key 150 is printed but not summed here; one with key 250 is. The sums
    // above, the second apart, take every correction.
    if (!correction || key >= 200) g[6] += V(s.total);
}

// The gap and the third mask belong together: 9 blanks with 10 places for a group, 8 with 11 for
// the summary. Both make 19 characters, so the later columns stand alike while the summary has
// room for one more digit.
std::string SumLine(const std::array<long double, 7>& v, int gap, std::string_view mask3) {
    return "*****" + std::string(40, ' ') + "SOUCET " + std::string(14, ' ') + Num2007("######", v[0]) + Num2007("### ", v[1]) +
           std::string(gap, ' ') + Num2007(mask3, v[2]) + Num2007("#####", v[3]) + std::string(4, ' ') + Num2007("###########-", v[4]) +
           Num2007("####", v[5]) + Num2007("##########-", v[6]);
}

// The group's sums are copied and printed before EndGroup is called; the block reads nothing from
// the group afterwards.
void GroupBlock2007(tListingOut& out, tListingSums& s) {
    std::array<long double, 7> v{};
    for (int i = 0; i < 7; ++i) v[i] = s.group[i];
    out.Line(SumLine(v, 9, "#########-"));
    out.Line("");
    s.EndGroup();
}

// Takes its values from All instead of the open group. The last parameter is ignored, so the line
// is the same whether the listing was grouped or not.
void Summary2007(tListingOut& out, const tListingSums& s, bool) {
    std::array<long double, 7> v{};
    for (int i = 0; i < 7; ++i) v[i] = s.All(i);
    out.Line(SumLine(v, 8, "##########-"));
}

// Selection 1 offers a blank month and the year "200" with the last digit of
// today's year.
void OfferPeriod(tListingChoice& c) {
    c.month = "  ";
    c.year = "200" + TodayText().substr(7, 1);
}

}  // namespace

const tSlipListingMember& Listing2007() {
    // Built at the first call and kept, so the reference stays valid for the whole run. The blanks
    // match the fields typed: five for a slip number, six for a date as DDMMRR. With an empty
    // periodKey there is no key to leave, and keyValue just returns 0.
    static const tSlipListingMember member{
        .slipFile = kSlip2007File,
        .workFile = "mznl.wrk",
        .reportName = "MZ37",
        .recordSize = sizeof(tSickSlip2007),
        .pageSlack = 3,
        .separator = false,
        .csvHeader = {},
        .columns = {"                          Od         Do                                                       100-Nd Kč/den  Částka "_cp,
                    "Osč   Rodné číslo Jméno                     Č.n.l Typ   Střed Pr.sd  Kd  Sd H. Kč/den  Částka  90-Nd Kč/den  Částka   Pd     Celkem "_cp},
        .periodKey = "",
        .dialogsInRun = true,
        .periodFromStage = false,
        .offerPeriod = OfferPeriod,
        .numberBlank = "     ",
        .numberFromPrompt = "Od lístku číslo"_cp,
        .numberToPrompt = "Do lístku číslo"_cp,
        .dateBlank = "      ",
        .dateFromPrompt = "    Od data (DDMMRR) ",
        .dateToPrompt = "    Do data (DDMMRR) ",
        .dateKind = ValueKind::kDate6,
        .storedDate = [](const std::string& d) { return ParseDate6(d); },
        .sortable = Sortable6,
        .dotted = [](const std::string& d) { return DateWithDots(d); },
        .read = Read2007,
        .entry = Entry2007,
        .groupBlock = GroupBlock2007,
        .summary = Summary2007,
        .keyValue = [](const tListingSums&) -> long double { return 0; }};
    return member;
}

}  // namespace zido

/*
 * Makes the social-insurance list of a month: the sheet lines of the net wages are gathered into
 * one entry per employee, completed from his record and the discount list, and put in the order of
 * personal numbers. The group letters given to an entry there decide later into which base it is
 * added, what its line shows and whether the discount counts it. The totals then pass through one
 * tSocialTotals in a fixed order: sums by key while collecting, bases per entry, premiums from the
 * finished bases, line numbers while printing. The foreign amounts and the discount bases are
 * written before the report items, and the job values and the premium key file come last. Some
 * helpers, such as ListChars and SheetKindWord, stand outside the unnamed namespace and can serve
 * other lists too.
 */
#include "social/SocialInsuranceList.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "closing/ClosingFiles.h"
#include "closing/PremiumOverview.h"
#include "employees/EmployeeScramble.h"
#include "net/NetForeign.h"
#include "registers/MZStaty.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/AgreementInsurance.h"
#include "social/SocialInsuranceItems.h"
#include "social/SocialInsuranceList2022.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr int kWidth = kSocialListWidth;

std::string Cut(std::string s) { return CutToListWidth(std::move(s)); }
std::string Chars(std::string_view text, std::size_t from, std::size_t n) { return ListChars(text, from, n); }

// The note column: the insurance country and the kind word.
std::string NoteOf(const tEmployee* e, std::string_view kindWord) {
    // The note has fixed columns: the country in 1 to 5, a blank in 6, the kind word in 7 to 11.
    // FormOf and tListPrinter::Line test the word by these positions, so a change of width here
    // changes which lines are numbered.
    const std::string country = e ? FitText(e->insuranceCountry.view(), 5) : Spaces(5);
    return FitText(country + " " + std::string(kindWord), 11);
}

// Fills the entry once its sheet lines are applied. The kind word found by ApplyLine is the
// starting value, and the tests below overwrite it in turn, so the last one that holds wins and
// their order matters.
void CompleteEmployee(tSocialListEntry& r, const tEmployee* found, const std::vector<tDiscountListEntry>& discounts,
                      const std::unordered_map<std::string, std::size_t>& discountOf, int month, int year) {
    // Without a record the entry stays with blank columns and no group letter, so its base counts
    // as ordinary and it takes no discount. Kind 200 is none of the kinds FormOf tests, so its
    // line is numbered.
    if (!found) {
        r.costCentre = Spaces(5);
        r.name = Spaces(30);
        r.birthNo = Spaces(10);
        r.employeeKind = 200;
        r.note = NoteOf(nullptr, r.kindWord);
        return;
    }
    // The record is copied only to be unscrambled: a copy of every
    // employee's record would cost more than the rest of the line.
    std::optional<tEmployee> unscrambled;
    if (ScrambleSwitch()) {
        unscrambled = *found;
        UnscrambleEmployee(*unscrambled);
        // The pointer now leads to the local copy, which is declared outside this block so that it
        // lives as long as the reference taken from it below.
        found = &*unscrambled;
    }
    const tEmployee& e = *found;
    r.found = true;
    r.reportedAsNo = FitText(CutBlanks(ListValue("KAM", e.linkText.view(), ";")), 5);
    // FitText has filled a missing value up with blanks. It is emptied again so that an empty text
    // means no such number.
    if (RemoveBlanks(r.reportedAsNo).empty()) r.reportedAsNo.clear();
    r.startDate = FitText(e.hireDate.view(), 8);
    r.leaveDate = FitText(e.leaveDate.view(), 8);
    r.dailyHours = static_cast<long double>(e.dailyHours);
    r.costCentre = FitText(e.costCentre.view(), 5);
    r.name = FitText(e.name.view(), 30);
    r.birthNo = DiscountBirthNumber(e);
    // Fitted to five characters so that the single characters read below by index exist even when
    // the record holds a shorter kind.
    const std::string kind = FitText(e.activityKind.view(), 5);
    const bool pensioner = e.pension.view().starts_with("1");
    const bool agreement = kind.starts_with("11");
    r.agreement = agreement;
    if (year >= 2025 && pensioner) r.kindWord = "PRDU ";
    // Overwrites the word of the line above: a pensioner with an agreement gets "DPP D", not "PRDU
    // ". FormOf treats both alike, but a plain "DPP" by its base.
    if (year >= 2025 && agreement) r.kindWord = pensioner ? "DPP D" : "DPP  ";
    if (kind[2] == 'M') r.kindWord = "Malý "_cp;
    // Kind 3 makes FormOf leave the line without a number when the base is zero. The letters
    // tested here and the "S" below exclude each other, so the two blocks never both apply.
    if (kind[0] >= 'A' && kind[0] <= 'J') {
        r.employeeKind = 3;
        r.kindWord = FitText("DPČ"_cp, 5);
    }
    if (kind[0] == 'S') {
        r.employeeKind = 88;
        r.kindWord = "Jedna";
    }
    if (kind.starts_with("99")) r.employeeKind = 12;
    // Must follow the last change of the kind word: FormOf and the printed line read the word from
    // the note, not from the entry's own field.
    r.note = NoteOf(&e, r.kindWord);
    r.executive = kind[3] == 'S';
    // The first character is the fourth of the kind for an agreement and the first otherwise:
    // "11xSx" gives "S++", "1xxxx" gives "1++". The pluses hold the places of the markers that may
    // be set below.
    r.activityCode = std::string(1, kind.starts_with("11") ? kind[3] : kind[0]) + "++";
    // The third character "S" of the executives belongs to the years before
    // 2014, which this list never closes.
    if (r.executive && year < 2014) r.activityCode[2] = 'S';
    // The month stands in characters 6 and 7 and the year in 8 to 11. Turned round to year and
    // month, the texts compare in order of time: "032024" becomes "202403", which is below
    // "202404", so the marker is set from April and not yet in March. Blanks sort below digits, so
    // a pensioner without a date gets it too.
    const std::string pension = FitText(e.pension.view(), 11);
    if (pensioner && pension.substr(7, 4) + pension.substr(5, 2) < FormatNumZero("@@@@", year) + FormatNumZero("@@", month))
        r.activityCode[1] = 'D';

    // Each letter is added on its own, so an entry can hold several. Where they compete for a
    // rate, GroupColumn and AddToSocialTotals decide by the order of their tests.
    if (pensioner) r.group += 'D';
    // The occupation without diacritics in capitals names the rate group.
    const std::string occupation = UpperCz(StripDiacritics(e.occupation.view()));
    // Nine characters are compared, so a longer occupation beginning with the same nine falls into
    // the same group. The mark of the next group is looked for in characters 6 to 8 instead.
    const std::string word = Chars(occupation, 1, 9);
    if (word == "ZACHRANAR") r.group += 'Z';
    if (Chars(occupation, 6, 3) == "HZS") r.group += 'H';
    if (word == "RIZIKPOVO") r.group += 'R';
    if (word == "OVOCE/ZEL") r.group += 'O';
    // Being in the discount list is not enough: "XXX" in characters 31 to 33 of its text keeps the
    // employee out of the discount. The letter "S" then steers the count, the base, the printed
    // list and the base written back.
    if (const auto d = discountOf.find(e.personalNo.str()); d != discountOf.end()) {
        if (Chars(discounts[d->second].text.view(), 31, 3) != "XXX") r.group += 'S';
    }
}

// A personal number of the records (five characters at most) as one word:
// its length and its bytes.
static_assert(sizeof(tEmployee::personalNo.data) <= 7 && sizeof(tSheetLine::personalNo.data) <= 7);
// The length is stored first and the characters are laid over the zero bytes after it, so "12" and
// "12 " give different words. At most seven bytes are copied because only seven remain beside the
// length; the assertion above keeps longer numbers from being cut to equal keys.
std::uint64_t NumberWord(std::string_view personalNo) {
    std::uint64_t word = personalNo.size();
    std::memcpy(reinterpret_cast<char*>(&word) + 1, personalNo.data(), std::min<std::size_t>(personalNo.size(), 7));
    return word;
}

tSocialListEntry FreshEntry(std::string_view personalNo) {
    tSocialListEntry r;
    r.personalNo = std::string(personalNo);
    r.kindWord = Spaces(5);
    return r;
}

// Days and the base are set, so a later line with the same key replaces the earlier one, while
// premium and gross add up: premium lines of 500 and 200 give 700, but of two lines with key 301
// the last counts.
void ApplyLine(tSocialListEntry& r, const tSheetLine& l, tSocialTotals& sums) {
    const long double amount = static_cast<long double>(l.amount);
    // A key without a word leaves the earlier word standing, so the note shows that of the last
    // line which had one.
    if (const std::string_view word = SheetKindWord(l.key, true); !word.empty()) r.kindWord = word;
    sums.keys.Add(l.key, amount);
    switch (l.key) {
        case 6: r.days6 = amount; break;
        case 7: r.days7 = amount; break;
        case 9: r.days9 = amount; break;
        case 14: r.days14 = amount; break;
        case 11: r.days11 = amount; break;
        case 12: r.days12 = amount; break;
        case 90: r.key90 = amount; break;
        case 240: r.hasKey240 = true; break;
        default: break;
    }
    if (l.key == 301) r.base = amount;
    if (l.key == 310 || l.key == 338) r.premium += amount;
    if (IsSocialGrossKey(l.key)) r.gross += amount;
}

enum class LineForm { kNumbered, kShort, kUnnumbered };

// Decides by the note first and by the employee kind after it. A pensioner's line with amounts is
// numbered in the short form, and without them it has no number. An agreement with a base under 1
// and small-scale work without premium go unnumbered as well; what no test catches is numbered.
LineForm FormOf(const tSocialListEntry& r) {
    const bool dppNote = RemoveBlanks(Chars(r.note, 6, 6)) == "DPP";
    if (Chars(r.note, 7, 4) == "PRDU" || Chars(r.note, 7, 5) == "DPP D")
        return r.base + r.premium != 0 ? LineForm::kShort : LineForm::kUnnumbered;
    if (Chars(r.note, 7, 5) == "Malý "_cp && r.premium == 0) return LineForm::kUnnumbered;
    if (dppNote && r.base < 1) return LineForm::kUnnumbered;
    const int k = r.employeeKind;
    if ((k == 3 || k == 5 || k == 6 || k == 12) && r.base == 0) return LineForm::kUnnumbered;
    return LineForm::kNumbered;
}

// The number comes in as six characters, either a count or blanks, so that the columns after it
// stand in the same place on both kinds of line.
std::string Lead(const tSocialListEntry& r, std::string_view number) {
    // Put together in one text of room for the whole line, not a new text
    // for each part.
    std::string lead;
    lead.reserve(kWidth);
    lead.append(number).append(r.personalNo).append(" ").append(r.birthNo).append(" ");
    lead.append(std::string_view(r.name).substr(0, 20)).append(" ").append(FormatNumOf("#########", r.gross));
    lead.append(" ").append(FormatNumOf("#########", r.base)).append(FormatNumOf("#######", r.premium));
    return lead;
}

// The group column of the line ("indikace"): what each group letter adds.
std::string GroupColumn(const tSocialListEntry& r, const tSocialRates& rates) {
    // The rate is picked by the same order of tests as in AddToSocialTotals, and the two must
    // change together, or a line would show another rate than the one its base is charged at. The
    // amount here is for one employee and is not rounded up to crowns.
    std::string s;
    const auto rateText = [](long double rate) { return FormatNum("##.#%", rate * 100); };
    if (r.Has('Z') || r.Has('H'))
        s += FormatNum("######.##", r.base * rates.rescuers) + " " + rateText(rates.rescuers) + " Záchranáři"_cp;
    else if (r.Has('R') && rates.risky > 0)
        s += FormatNum("######.##", r.base * rates.risky) + " " + rateText(rates.risky) + " Riziková povolání"_cp;
    else
        s += FormatNum("######.##", r.base * rates.employer);
    if (r.Has('S')) s += "       Sleva 5%";
    // The same condition counts the pensioners in AddToSocialTotals, so the lines with this remark
    // are those behind the printed number of pensioners.
    if (r.Has('D') && rates.relief > 0 && r.premium > 0.1L) s += " Pracující důchodce"_cp;
    if (r.Has('O') && r.base > 0.1L) s += " Ovocnář,zelinář"_cp;
    return s;
}

struct tListPrinter {
    const tSocialRates& rates;
    int month, year;
    // The count of lines starts above the default page length, so the first line printed opens a
    // page. A page number still at zero afterwards tells the report that nothing was listed.
    int page = 0, lines = 100, pageLength = 64;

    void Header() {
        ++page;
        PrintSocialPageStart();
        ReportLine(Spaces(15) + "   SOCIÁLNÍ POJIŠTĚNÍ     "_cp + Spaces(57) + "List: " + FormatNum("####", page));
        ReportLine(Spaces(15) + "   za měsíc "_cp + FormatNumZero("@@", month) + "/" + FormatNumZero("@@@@", year));
        ReportLine(
            " P.č. Os.č. Rod.číslo  Jméno                  Hr.mzda Zákl.poj. Pojist O.Země ,pozn. Roz.hm-zp  Soc.p.firma     indikace"_cp);
        ReportLine(std::string(kWidth, '='));
        // Two lines come from PrintSocialPageStart, the form feed being counted as one, and four
        // from the calls above.
        lines = 6;
    }

    void Line(const tSocialListEntry& r, tSocialTotals& t) {
        // The test comes before printing and lets the count reach the page length itself: with 64,
        // the six lines of the heading are followed by 59 employees.
        if (pageLength < lines) Header();
        const LineForm form = FormOf(r);
        std::string text;
        if (form == LineForm::kShort) {
            // The counter lives in the totals, not in the printer, because its last value is
            // handed on as a job value once the report is done.
            ++t.numbered;
            text = Lead(r, FormatNum("##### ", t.numbered)) + " " + r.note + Spaces(21);
        } else if (form == LineForm::kUnnumbered) {
            text = Lead(r, Spaces(6)) + " " + r.note + "  " + FormatNumOf("#######", r.gross - r.base) + Spaces(5);
        } else {
            ++t.numbered;
            // The line's own note; the entry keeps its own.
            std::string note = r.note;
            // Taken before the next step, which blanks the kind word of a line with amounts and
            // keeps just the country. The agreement's word is then put back from this flag.
            const bool dpp = RemoveBlanks(Chars(note, 6, 6)) == "DPP";
            if (r.gross + r.base + r.premium != 0 && RemoveBlanks(note) != "DPP") note = Chars(note, 1, 6) + Spaces(5);
            if (dpp) note = FitText("DPP", 11);
            if (r.employeeKind == 88) note = "Jendat.sml.";
            text = Lead(r, FormatNum("##### ", t.numbered)) + Spaces(7) + note + "  " +
                   FormatNumOf("#######", r.gross - r.base) + Spaces(5);
        }
        // The left part is cut before the group column is added and the whole once more after it,
        // so no line runs over the width the report was opened with.
        ReportLine(Cut(Cut(text) + GroupColumn(r, rates)));
        ++lines;
    }
};

// Prints amounts that are already worked out, so AddToSocialTotals must have run over the whole
// list and FinishSocialTotals after it; otherwise the premiums would show as they were before.
void PrintTotals(const tSocialTotals& t) {
    const auto amount = [](long double v) { return FormatNum("###########", v); };
    const auto base = [](long double v) { return "    ze základu :"_cp + FormatNum("##########.##", v); };
    ReportLine("");
    ReportLine("Součet"_cp + Spaces(36) + FormatNum("###########", t.gross) + " " + FormatNum("#########", t.AllBases()) +
               FormatNum("#######", t.premium) + Spaces(12) + FormatNum("##########", t.gross - t.AllBases()));
    ReportLine("");
    ReportLine("Odvod z nákladů firmy bez záchranářů a rizikových : "_cp + amount(t.ordinaryPremium) +
               base(t.ordinaryBase));
    ReportLine("Odvod z nákladů firmy               za záchranáře : "_cp + amount(t.rescuersPremium) +
               base(t.rescuersBase));
    ReportLine("Odvod z nákladů firmy               za rizikové   : "_cp + amount(t.riskyPremium) +
               base(t.riskyBase));
    ReportLine("Odvod z nákladů firmy               C E L K E M   : "_cp +
               FormatNum("###########-", t.EmployerPremium()));
    ReportLine("Odvod z mezd zaměstnanců    sraženo zaměstnancům  : "_cp + amount(t.premium) + base(t.AllBases()));
    if (t.pensioners > 0)
        ReportLine("           informativně sleva pracující důchodci  : "_cp + amount(t.relief) +
                   base(t.pensionersBase) + "   počet důchodců ="_cp + FormatMask("###", t.pensioners));
    // The relief of the pensioners is added to both premiums here: 2480 from the firm, 710 from
    // the employees and 65 of relief print as 3255.
    ReportLine("                      POJISTNÉ CELKEM PŘED SLEVOU : "_cp +
               FormatNum("###########-", t.EmployerPremium() + t.premium + t.relief));
    ReportLine("");
    ReportLine("           SLEVA - počet zaměstnanců : "_cp + FormatNum("#####", t.discountCount));
    ReportLine("         Vyměřovací základ pro slevu : "_cp + FormatNum("###########-", t.discountBase));
    ReportLine("                               Sleva : " + amount(t.discount));
    ReportLine("");
    ReportLine(" ******* POJISTNÉ K ÚHRADĚ ********* : *** "_cp + FormatNum("###########-", t.ToPay()) + " ***");
    ReportLine("");
    PrintSocialKeySums(t.keys, t.gross - t.AllBases());
}

void PrintDiscountList(const std::vector<tSocialListEntry>& list, const std::vector<tDiscountListEntry>& discounts,
                       const std::unordered_map<std::string, std::size_t>& discountOf) {
    ReportLine("");
    ReportLine("    Seznam zaměstnanců, na které se uplatňuje sleva"_cp);
    ReportLine("");
    ReportLine("Jméno                          Narozen     Rod.číslo  Vym.základ  Důvod Prac.doba/týd."_cp);
    ReportLine(std::string(88, '-'));
    // Exactly the employees counted in the discount, with this month's base.
    for (const tSocialListEntry& r : list) {
        if (!r.Has('S')) continue;
        const tDiscountListEntry& d = discounts[discountOf.at(r.personalNo)];
        // Fitted to eight characters so that the three cuts below stay within the text: "05031990"
        // prints as 05.03.1990, a missing date as blanks between the dots.
        const std::string born = FitText(d.birthDate.view(), 8);
        // The hours are held per day and printed per week of five days, so 8 becomes 40.
        ReportLine(FitText(d.name.str() + " ", 31) + born.substr(0, 2) + "." + born.substr(2, 2) + "." +
                   born.substr(4, 4) + " " + FitText(d.birthNumber.view(), 10) + " " +
                   FormatNum("##########", r.base) + Spaces(5) + FitText(d.reason.view(), 1) + Spaces(5) +
                   FormatMask("##.##", static_cast<long double>(d.hours) * 5));
    }
}

#pragma pack(push, 1)
// Carries the place in the caller's list beside the key, so that sorting yields an order of
// indexes and the large entries need not go through the sort.
struct tSocialSortRecord {
    PStr<5> personalNo;
    std::int32_t index;
};
#pragma pack(pop)

}  // namespace

// The month's amounts of every state: zeroed and stamped with the period,
// then the foreign-insurance lines of the net-wage run added, so that a
// step done again leaves the same amounts. A code without a state is
// skipped.
Status AddForeignAmounts(int month, int year) {
    const std::string statesFile = DataPath("Mzstat.dta");
    // A station without a file of states, or with an empty one, has nothing to add to; that counts
    // as success.
    if (FileSizeRetry(statesFile) <= 0) return Status{};
    // Held from the reading to the replacement at the end, so that no other holder of the lock
    // changes the states in between.
    ScopedDataLock lock(statesFile, "W");
    std::vector<tStateRules> states;
    if (Status s = ReadRecords(statesFile, states); !s) return s;
    std::vector<tForeignInsuranceLine> foreign;
    if (Status s = ReadRecords(DataPath(std::string(kForeignInsuranceFile)), foreign); !s) return s;
    const std::string period = FormatNumZero("@@", month) + FormatNumZero("@@@@", year);
    for (tStateRules& st : states) {
        // Done for all states, also those without a foreign line this month: they are written with
        // zeros under the new period and do not keep last month's amounts.
        st.empSocialAmount = st.erSocialAmount = st.empHealthAmount = st.erHealthAmount = 0;
        st.socialBase = st.healthBase = 0;
        st.period = period;
    }
    // Adds the amounts from one index to the other, both included. The ranges below therefore rely
    // on the insurance kinds of one payer standing next to each other; a kind put between them
    // would be added in.
    const auto sum = [](const tForeignInsuranceLine& l, int from, int to) {
        long double total = 0;
        for (int i = from; i <= to; ++i) total += static_cast<long double>(l.amounts[static_cast<std::size_t>(i)]);
        return total;
    };
    for (const tForeignInsuranceLine& l : foreign) {
        for (tStateRules& st : states) {
            if (st.stateCode.str() != l.stateCode.str()) continue;
            const auto add = [](Real48& field, long double v) { field = static_cast<long double>(field) + v; };
            add(st.empSocialAmount, sum(l, kEmpSickness, kEmpUnemployment));
            add(st.erSocialAmount, sum(l, kErSickness, kErSolidarity));
            add(st.empHealthAmount, sum(l, kEmpHealth, kEmpHealth));
            add(st.erHealthAmount, sum(l, kErHealth, kErHealth));
            // The line goes to the first state with its code. A second record with the same code
            // stays at zero, so the amount is not counted twice.
            break;
        }
    }
    return ReplaceWhole(statesFile, BytesOf(states));
}

std::string CutToListWidth(std::string s) {
    if (s.size() > kSocialListWidth) s.resize(kSocialListWidth);
    return s;
}

// Positions count from 1, and the result is fitted to n characters: from "ABCDE", position 2 and
// length 3 give "BCD", and a position past the end gives blanks. Position 0 is not allowed, as the
// subtraction would wrap round and substr would throw.
std::string ListChars(std::string_view text, std::size_t from, std::size_t n) {
    return FitText(text.size() >= from ? text.substr(from - 1) : std::string_view{}, n);
}

// Other keys are passed over; what they make of the difference between gross and bases shows up in
// PrintSocialKeySums as the remainder.
void tSocialKeySums::Add(int key, long double amount) {
    if (key == 107) key107 += amount;
    if (key == 170) key170 += amount;
    if (key == 187) key187 += amount;
    if (key == 189) key189 += amount;
}

// An empty word means that the key says nothing about the note. The words have five characters,
// the width of the note's second part. The flag switches key 6 on and keys 107 and 187 off.
std::string_view SheetKindWord(int key, bool from2023) {
    switch (key) {
        case 9: return "MAT.D";
        case 11:
        case 12: return "NEP.V";
        case 7: return "NEMOC";
        case 20: return "ROD.P";
        case 170: return "ODST.";
        case 107:
        case 187: return from2023 ? "" : "DOHOD";
        case 6: return from2023 ? "OTCOV" : "";
        default: return "";
    }
}

// Keys 187 and 189 count in the gross and in the sums by key as well, while 107 and 170 are just
// summed by key.
bool IsSocialGrossKey(int key) {
    switch (key) {
        case 180:
        case 185:
        case 187:
        case 188:
        case 189:
        case 190:
        case 195: return true;
        default: return false;
    }
}

void PrintSocialKeySums(const tSocialKeySums& k, long double grossLessBases) {
    const struct {
        int key;
        long double sum;
    } keys[] = {{107, k.key107}, {170, k.key170}, {187, k.key187}, {189, k.key189}};
    for (const auto& key : keys)
        if (key.sum != 0)
            ReportLine("    Součet za klíč ML "_cp + std::to_string(key.key) + " : " + FormatNum("###########.##", key.sum));
    // The remainder is worked out, not collected: with a difference of 1000 and 700 under the
    // named keys, 300 is printed as other differences, and the closing sum comes back to 1000.
    const long double others = grossLessBases - k.Total();
    if (others != 0) ReportLine("Součet za ostatní rozdíly : "_cp + FormatNum("###########.##", others));
    if (k.Total() + others != 0) {
        ReportLine("                            ------------------------");
        ReportLine("                   Celkem : " + FormatNum("###########.##", k.Total() + others));
    }
}

Status ReadSocialListInputs(tSocialListInputs& inputs) {
    const std::string employeeFile = DataPath(std::string(kCurrentEmployeeFile));
    if (FileSizeRetry(employeeFile) <= 0) return Status::Failed("Neexistuje soubor pracovníků"_cp);
    const std::string sheetFile = DataPath(std::string(kSheetFile));
    if (FileSizeRetry(sheetFile) <= 0) return Status::Failed("Nemáte provedeny čisté mzdy"_cp);
    {
        // The block ends the lock on the employees before the one on the sheet is taken, so this
        // method never holds both at once.
        ScopedDataLock employeeLock(employeeFile, "R");
        if (Status s = ReadRecordBytes(employeeFile, sizeof(tEmployee), inputs.employeeBytes); !s) return s;
    }
    inputs.employees = RecordsOfBuffer<tEmployee>(inputs.employeeBytes);
    ScopedDataLock sheetLock(sheetFile, "R");
    if (Status s = ReadRecordBytes(sheetFile, sizeof(tSheetLine), inputs.lineBytes); !s) return s;
    inputs.lines = RecordsOfBuffer<tSheetLine>(inputs.lineBytes);
    return Status{};
}

// Leaves in `order` the index in the input of each number in turn: "00300", "00100", "00200" give
// 1, 2, 0. Equal numbers keep the order they came in. When the sort fails, the order must not be
// used.
Status OrderByPersonalNo(const std::vector<std::string>& personalNos, std::vector<std::int32_t>& order) {
    order.clear();
    order.reserve(personalNos.size());
    SortParams params;
    params.recordSize = sizeof(tSocialSortRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& s) {
            for (std::size_t i = 0; i < personalNos.size(); ++i) {
                tSocialSortRecord r{};
                r.personalNo = personalNos[i];
                r.index = static_cast<std::int32_t>(i);
                s.Add(&r);
            }
        },
        LessByText(offsetof(tSocialSortRecord, personalNo), 5),
        [&](tSrtRecord& s) {
            tSocialSortRecord r;
            while (s.Next(&r)) order.push_back(std::int32_t{r.index});
        });
    if (!sorted.ok()) return Status::Failed(sorted.message, sorted.status);
    return Status{};
}

// The month and the last two digits of the year follow the base name, so March 2024 ends in
// "0324".
std::string SocialListReportName(int month, int year) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d%02d", std::string(kSocialListReport).c_str(), month, year % 100);
    return name;
}

void PrintSocialPageStart() {
    ReportLine(std::string(1, kReportFormFeed));
    // The date is put on after the cut, so a long heading cannot push it off the line.
    ReportLine(Cut(Settings().MONPAR + Spaces(74) + "Datum: ") + TodayText());
}

tSocialRates SocialRatesOf(const LegalYears& law, long double employerRate, int year, int month) {
    tSocialRates r;
    r.employer = employerRate;
    const long double rescuers = law.Value("employerSocialRateRescuers", year, month);
    // Without a rate of their own the rescuers are charged the firm's ordinary rate. The risky
    // occupations are handled otherwise: their rate stays zero, and the tests for a rate above
    // zero send their base to the ordinary one.
    r.rescuers = rescuers > 0 ? rescuers : employerRate;
    r.risky = law.Value("employerSocialRateRisky", year, month);
    r.discount = law.Value("employerSocialDiscount", year, month);
    r.relief = law.Value("pensionerRelief", year, month);
    r.employee = law.Value("employeeSocialRate", year, month);
    r.agreementNotInsured = AgreementIncomeNotInsured(law, year, month);
    return r;
}

// Each run of sheet lines passes through three steps on the last entry of the list: made, given
// its lines, completed. The entry may be dropped only in the third, when the note is known; the
// sums by key have then already taken in its lines.
std::vector<tSocialListEntry> CollectSocialList(std::span<const tSheetLine> lines, std::span<const tEmployee> employees,
                                               const std::vector<tDiscountListEntry>& discounts, int month,
                                               int year, tSocialTotals& sums) {
    // The employees by their personal number (upper-cased) as one word, the
    // first record of a number counting.
    std::unordered_map<std::uint64_t, std::size_t> employeeOf;
    std::unordered_map<std::string, std::size_t> discountOf;
    employeeOf.reserve(employees.size());
    discountOf.reserve(discounts.size());
    // emplace leaves an entry that is already there alone, while the assignment used for the
    // discounts below replaces it. That is how the first record wins here and the last one there.
    for (std::size_t i = 0; i < employees.size(); ++i)
        employeeOf.emplace(NumberWord(UpperCz(employees[i].personalNo.view())), i);
    // The last record of a personal number counts.
    for (std::size_t i = 0; i < discounts.size(); ++i) discountOf[discounts[i].personalNo.str()] = i;

    // Each employee is made in his place in the list, not moved there.
    std::vector<tSocialListEntry> list;
    list.reserve(employees.size());
    ForEachEmployeeRun(
        lines,
        // Every field starts afresh for each employee.
        [&](std::string pn) { list.push_back(FreshEntry(pn)); },
        [&](const tSheetLine& l) { ApplyLine(list.back(), l, sums); },
        [&] {
            tSocialListEntry& current = list.back();
            const auto e = employeeOf.find(NumberWord(current.personalNo));
            CompleteEmployee(current, e == employeeOf.end() ? nullptr : &employees[e->second], discounts,
                             discountOf, month, year);
            // An employee without amounts and without a note is not listed.
            if (current.base + current.gross + current.premium == 0 && RemoveBlanks(current.note) == "")
                list.pop_back();
        });
    return list;
}

// Puts the base into exactly one of three: rescuers go before risky occupations, and the rest is
// ordinary. The discount and the pensioners are counted on top, from the same base.
void AddToSocialTotals(const tSocialListEntry& r, const tSocialRates& rates, tSocialTotals& t) {
    t.gross += r.gross;
    t.premium += r.premium;
    if (r.Has('Z') || r.Has('H')) t.rescuersBase += r.base;
    else if (r.Has('R') && rates.risky > 0) t.riskyBase += r.base;
    else t.ordinaryBase += r.base;
    if (r.Has('S')) {
        ++t.discountCount;
        t.discountBase += r.base;
    }
    if (r.Has('D') && rates.relief > 0 && r.premium > 0.1L) {
        ++t.pensioners;
        t.pensionersBase += r.base;
        // Rounded for each employee, not over the sum: at a rate of 0.065 two bases of 10001 give
        // 651 each, 1302 together, where the sum rounded once would give 1301.
        t.relief += CeilCrowns(r.base * rates.relief);
    }
}

// Runs once, after the last entry is added, as each premium is rounded on its whole base: at a
// rate of 0.25, bases of 101 and 102 give 50.75, so 51, where rounding each would give 52.
void FinishSocialTotals(const tSocialRates& rates, tSocialTotals& t) {
    t.ordinaryPremium = CeilCrowns(t.ordinaryBase * rates.employer);
    t.rescuersPremium = CeilCrowns(t.rescuersBase * rates.rescuers);
    t.riskyPremium = CeilCrowns(t.riskyBase * rates.risky);
    t.discount = CeilCrowns(t.discountBase * rates.discount);
}

Status SocialInsuranceOverview2023(int month, int year, long double employerRate, const LegalYears& law) {
    tSocialListInputs inputs;
    std::vector<tDiscountListEntry> discounts;
    if (Status s = ReadSocialListInputs(inputs); !s) return s;
    if (Status s = ReadRecords(DataPath(DiscountListName(year, month)), discounts); !s) return s;

    const tSocialRates rates = SocialRatesOf(law, employerRate, year, month);
    tSocialTotals t;
    std::vector<tSocialListEntry> list = CollectSocialList(inputs.lines, inputs.employees, discounts, month, year, t);
    // Built by the same rule as in CollectSocialList, the last record winning. The two must agree,
    // or the base would be written to another record than the one that granted the discount.
    std::unordered_map<std::string, std::size_t> discountOf;
    discountOf.reserve(discounts.size());
    for (std::size_t i = 0; i < discounts.size(); ++i) discountOf[discounts[i].personalNo.str()] = i;

    // The list in the order of personal numbers.
    std::vector<std::string> numbers;
    numbers.reserve(list.size());
    for (const tSocialListEntry& r : list) numbers.push_back(r.personalNo);
    std::vector<std::int32_t> order;
    if (Status s = OrderByPersonalNo(numbers, order); !s) return s;

    // The sheet lines come in the order of personal numbers as a rule: the
    // list is then in order already.
    std::vector<tSocialListEntry> inOrder;
    bool ordered = true;
    // The list is in order when every index stands at its own place. One that does not ends the
    // loop, and the entries are then moved into a new list.
    for (std::size_t k = 0; ordered && k < order.size(); ++k) ordered = order[k] == static_cast<std::int32_t>(k);
    if (ordered) {
        inOrder = std::move(list);
    } else {
        inOrder.reserve(order.size());
        for (std::int32_t i : order) inOrder.push_back(std::move(list[static_cast<std::size_t>(i)]));
    }
    // The discount list, the items and the report all work from the ordered list, as the old one
    // has been moved from and must not be read again.
    for (const tSocialListEntry& r : inOrder) AddToSocialTotals(r, rates, t);
    FinishSocialTotals(rates, t);

    if (Status s = AddForeignAmounts(month, year); !s) return s;

    // The discount list keeps the month's base of every employee counted in
    // the discount; the others keep theirs.
    if (!discounts.empty()) {
        for (const tSocialListEntry& r : inOrder)
            if (r.Has('S')) discounts[discountOf.at(r.personalNo)].base = r.base;
        const std::string discountFile = DataPath(DiscountListName(year, month));
        ScopedDataLock discountLock(discountFile, "W");
        if (Status s = ReplaceWhole(discountFile, BytesOf(discounts)); !s) return s;
    }
    // The report is made while the items written beside their files go to
    // the disk, before they are put in place.
    const auto report = [&] {
        // Runs inside WriteSocialListItems, so the lines are numbered, and the count in the totals
        // is complete, only when that call returns.
        OpenReport(SocialListReportName(month, year), kWidth);
        tListPrinter printer{rates, month, year};
        printer.pageLength = Settings().PageLines > 0 ? Settings().PageLines : 64;
        for (const tSocialListEntry& r : inOrder) printer.Line(r, t);
        PrintTotals(t);
        if (t.discountCount > 0) PrintDiscountList(inOrder, discounts, discountOf);
        if (printer.page == 0) ReportLine("Nejsou data");
        CloseReport();
        return Status{};
    };
    // On failure the method ends here, so neither the job values nor the premium keys of a list
    // whose items are not in place are set.
    if (Status s = WriteSocialListItems(inOrder, discounts, discountOf, rates, month, year, report); !s) return s;

    JobSet("MZ_OBD", FormatNumZero("@@", month) + FormatNumZero("@@@@", year));
    // Must stay after the report, which does the numbering; earlier the count would still be zero.
    JobSet("MZ_PP_SP", FormatMask("########", t.numbered));
    JobSet("MZSP", FormatNum("#######-", t.ToPay()));

    const std::string values = DataPath(PremiumKeyFileName(month, year));
    const struct {
        const char* key;
        long double value;
    } keys[] = {
        {"evz", t.ordinaryBase},           {"eodv", t.premium},
        {"evz_zachranari", t.rescuersBase}, {"evz_rizik", t.riskyBase},
        {"epoj_zachranari", t.rescuersPremium}, {"epoj_rizik", t.riskyPremium},
        {"eodvfirma", t.ordinaryPremium},  {"epocet_sleva", static_cast<long double>(t.discountCount)},
        {"evz_sleva", t.discountBase},     {"lslevy", t.discount},
        {"epocet_duch", static_cast<long double>(t.pensioners)}, {"evz_duch", t.pensionersBase},
        {"esleva_duch", t.relief},
    };
    for (const auto& k : keys) ParSet(values, k.key, FormatNumZero("########", k.value));
    // Kept out of the table above because its mask has a place for a minus: the sum to pay is what
    // is left after the reductions and may fall below zero.
    ParSet(values, "k_uhrade", FormatNumZero("###########-", t.ToPay()));
    // The only result tested for the premium keys, so a failed writing of the values set above is
    // reported from here.
    if (!ParFlush()) return Status::Failed("Nelze zapsat soubor "_cp + PremiumKeyFileName(month, year));
    return Status{};
}

// Callers reach both lists through the registry by their handover keys, so this must have run
// before either is asked for. The parameters of each function have to match what the caller of its
// key passes.
void InstallSocialInsuranceList() {
    Modules().Register(handover::kSocialOverview,
                       [](int month, int year, double rate, const LegalYears& law) {
                           return SocialInsuranceOverview2023(month, year, rate, law);
                       });
    Modules().Register(handover::kSocialOverviewTo2022, [](int month, int year, double rate, const LegalYears& law,
                                                           bool antivirusClaimed, double sicknessRate) {
        // The older list takes its input as one structure. The limit is looked up for the month
        // whether or not the claim is made; the flag is passed beside it.
        tSocialMonth2022 m;
        m.month = month;
        m.year = year;
        m.employerRate = rate;
        m.antivirusClaimed = antivirusClaimed;
        m.antivirusLimit = law.Value("antivirusCLimit", year, month);
        m.companySicknessRate = sicknessRate;
        return SocialInsuranceOverview(m);
    });
}

}  // namespace zido

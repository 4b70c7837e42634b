/*
 * Builds, prints and stores one month's list. The sheet lines are gathered run by run into
 * entries, each run is completed from its employee record, and entries with neither amounts nor a
 * note are dropped. The indexes are then sorted by personal number and the printer writes the
 * lines in that order. The totals object is filled in two stages: the key sums while collecting,
 * the other sums while printing. The employer's premium and the stored overview values can
 * therefore be worked out only after the last line is printed.
 */
#include "social/SocialInsuranceList2022.h"

#include <unordered_map>

#include "closing/PremiumOverview.h"
#include "employees/EmployeeScramble.h"
#include "net/PracSoc.h"
#include "gross/GrossPeriod.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/SocialInsuranceList.h"

namespace zido {

namespace {

constexpr int kWidth2022 = kSocialListWidth;

std::string Cut2022(std::string s) { return CutToListWidth(std::move(s)); }
std::string Chars2022(std::string_view text, std::size_t from, std::size_t n) { return ListChars(text, from, n); }

std::string TwoDigits(int v) { return FormatNumZero("@@", v); }
std::string FourDigits(int v) { return FormatNumZero("@@@@", v); }

// Called once for each sheet line of the open run. Key 301 replaces the base, so its last line
// counts, while keys 310 and 338 add up to the premium. A later line with a kind word overwrites
// an earlier one. The key sums go straight to the month's totals, so they also include employees
// who are later dropped from the list.
void ApplyLine(tSocialListEntry2022& r, const tSheetLine& l, tSocialTotals2022& sums) {
    const long double amount = static_cast<long double>(l.amount);
    if (const std::string_view word = SheetKindWord(l.key, false); !word.empty()) r.kindWord = word;
    sums.keys.Add(l.key, amount);
    if (l.key == 301) r.base = amount;
    if (l.key == 310 || l.key == 338) r.premium += amount;
    if (l.key == 241) r.isolation += amount;
    if (IsSocialGrossKey(l.key)) r.gross += amount;
}

// Runs after the run's last line, because it needs the finished base and kind word. With a limit
// of 40000, a base of 50000 leaves 10000 here, and a base of 40000 or less leaves 0.
void CompleteEmployee(tSocialListEntry2022& r, const tEmployee* found, const tSocialMonth2022& m) {
    // The part of the base above the waiver's limit is paid, also for a
    // number missing from the employees.
    r.antivirusBase = r.base > m.antivirusLimit ? r.base - m.antivirusLimit : 0;
    if (!found) {
        r.employeeKind = 200;
        // Six blanks stand where the country and its separator would be, so the kind word begins
        // at character 7 as in the notes of known employees.
        r.note = FitText(Spaces(6) + r.kindWord, 11);
        return;
    }
    // Unscrambling changes the record, so it works on a copy and the employees read from the file
    // stay as they were.
    tEmployee e = *found;
    if (ScrambleSwitch()) UnscrambleEmployee(e);
    r.costCentre = FitText(e.costCentre.view(), 5);
    r.birthNo = DiscountBirthNumber(e);
    r.name = FitText(e.name.view(), 30);
    const std::string kind = FitText(e.activityKind.view(), 5);
    if (kind[2] == 'M') r.kindWord = "Malý "_cp;
    // The rules in the order 3, 88, 12, 0: a later one that matches wins.
    if (kind[0] >= 'A' && kind[0] <= 'J') r.employeeKind = 3;
    if (kind[0] == 'S') r.employeeKind = 88;
    if (kind.starts_with("99")) r.employeeKind = 12;
    if (const long k = StrToIntLoose(kind.substr(0, 2)); k >= 1 && k <= 9) r.employeeKind = 0;
    // This replaces any word set before, including the one from the third character of the kind.
    // It has to come before the note is put together from the word.
    if (r.employeeKind == 88) r.kindWord = "Jedna";
    // Five characters of country, a blank and the five of the word make the 11. FormOf reads the
    // word back from characters 7 to 11, so the layout must not shift.
    r.note = FitText(FitText(e.insuranceCountry.view(), 5) + " " + r.kindWord, 11);
    const std::string mark = CutBlanks(e.spare104.view());
    r.excludedMark = mark.empty() ? std::string() : mark.substr(0, 1);
    r.leaveDate = FitText(e.leaveDate.view(), 8);

    // The whole base of an employee left out of the waiver, leaving on
    // another day than the month's last, or an executive.
    const std::string lastDay = TwoDigits(DaysOfMonth(m.month, m.year)) + TwoDigits(m.month) + FourDigits(m.year);
    if (UpperCz(r.excludedMark) == "V" || (StrToIntLoose(r.leaveDate) != 0 && r.leaveDate != lastDay) ||
        r.employeeKind == 88)
        r.antivirusBase = r.base;
}

enum class LineForm2022 { kNumbered, kUnnumbered };

// Decides whether an entry takes a running number. It reads the word from the note, so it must be
// asked before Line shortens the note. A number missing from the employees has kind 200 and is
// numbered even with a zero base, unless its word matches one of the first two rules.
LineForm2022 FormOf(const tSocialListEntry2022& r) {
    if (Chars2022(r.note, 7, 5) == "Malý "_cp && r.premium == 0) return LineForm2022::kUnnumbered;
    if (Chars2022(r.note, 7, 5) == "DOHOD" && r.base < 1) return LineForm2022::kUnnumbered;
    const int k = r.employeeKind;
    if ((k == 3 || k == 5 || k == 6 || k == 12) && r.base == 0) return LineForm2022::kUnnumbered;
    return LineForm2022::kNumbered;
}

struct tListPrinter2022 {
    const tSocialMonth2022& m;
    // Starting at 100 lines, above the default page length of 64, makes the first entry print a
    // header. The page number stays 0 when no entry is printed, which the caller uses to detect an
    // empty list.
    int page = 0, lines = 100, pageLength = 64;

    void Header() {
        ++page;
        PrintSocialPageStart();
        if (m.year >= 2011 && m.year <= 2014)
            ReportLine(Spaces(15) + "   SOCIÁLNÍ POJIŠTĚNÍ  "_cp + "(firma odvádí nem.poj."_cp +
                       FormatNum("#.##%", m.companySicknessRate) + Spaces(30) + ")   List: " +
                       FormatNum("####", page));
        else
            ReportLine(Spaces(15) + "   SOCIÁLNÍ POJIŠTĚNÍ     "_cp + Spaces(57) + "List: " + FormatNum("####", page));
        ReportLine(Spaces(15) + "   za měsíc "_cp + TwoDigits(m.month) + "/" + FourDigits(m.year) +
                   (m.antivirusClaimed ? " žádán ANTIVIRUS C"_cp : std::string()));
        if (m.antivirusClaimed)
            ReportLine(
                " P.č. Os.č. Rod.číslo  Jméno                  Hr.mzda Zákl.poj. Pojist OdvodZemě p.,pozn. Roz.hm-zp VZantivirusC Výp Propušten"_cp);
        else
            ReportLine(
                " P.č. Os.č. Rod.číslo  Jméno                  Hr.mzda Zákl.poj. Pojist OdvodZemě p.,pozn. Roz.hm-zp  Soc.p.firma"_cp +
                FormatNum("###.##", m.employerRate * 100) + "%+  IZOLAČKA"_cp);
        ReportLine(std::string(kWidth2022, '='));
        // The two lines of the page start and the four printed here. At a length of 64 a page
        // takes 59 entries: the count is then 65 and the next entry opens a new page.
        lines = 6;
    }

    // Takes the entry by value because the note is rewritten for printing. Unnumbered entries are
    // added to the sums just like numbered ones; only the running number skips them.
    void Line(tSocialListEntry2022 r, tSocialTotals2022& t) {
        if (pageLength < lines) Header();
        std::string text;
        if (FormOf(r) == LineForm2022::kNumbered) {
            ++t.numbered;
            // An entry with amounts keeps only the country part of its note; the kind word is
            // blanked.
            if (r.gross + r.base + r.premium != 0) r.note = Chars2022(r.note, 1, 6) + Spaces(5);
            if (r.employeeKind == 88) r.note = "Jendat.sml.";
            text = FormatNum("##### ", t.numbered);
        } else {
            text = Spaces(6);
        }
        text = Cut2022(text + r.personalNo + " " + r.birthNo + " " + r.name.substr(0, 20) + " ");
        text = Cut2022(text + FormatNum("#########", r.gross) + " " + FormatNum("#########", r.base) +
                   FormatNum("#######", r.premium));
        text = Cut2022(text + Spaces(7) + r.note + "  " + FormatNum("#######", r.gross - r.base) + Spaces(5));
        if (m.antivirusClaimed)
            text = Cut2022(text + FormatNum("##########", r.antivirusBase) + "  " + FitText(r.excludedMark, 1) + "  " +
                       r.leaveDate);
        text = Cut2022(text + FormatNum("######.##", r.base * m.employerRate) + Spaces(10) +
                   FormatNum("######", r.isolation));
        ReportLine(text);
        ++lines;
        t.gross += r.gross;
        t.premium += r.premium;
        t.base += r.base;
        t.antivirus += r.antivirusBase;
        t.isolation += r.isolation;
        if (IsNonZero(r.isolation)) ++t.isolationCases;
    }
};

void PrintTotals(const tSocialMonth2022& m, const tSocialTotals2022& t) {
    const auto amount = [](long double v) { return FormatNum("###########.##", v); };
    const auto base = [](long double v) { return " ze základu :"_cp + FormatNum("##########.##", v); };
    ReportLine("");
    ReportLine("Součet"_cp + Spaces(36) + FormatNum("###########", t.gross) + " " + FormatNum("#########", t.base) +
               FormatNum("#######", t.premium) + Spaces(17) + FormatNum("##########", t.gross - t.base) +
               (m.antivirusClaimed ? FormatNum("###############", t.antivirus) : std::string()));
    ReportLine("");
    ReportLine("OSSZ - Odvod z mezd          : " + amount(t.premium) + base(t.base));
    ReportLine("OSSZ - Odvod z nákladů firmy : "_cp + amount(t.employerPremium) +
               base(m.antivirusClaimed ? t.antivirus : t.base) +
               (m.antivirusClaimed ? " ANTIVIRUS C" : ""));
    // The supplements are negated so that they print as a deduction, matching the subtraction in
    // the total below.
    ReportLine("                  - izolačka : "_cp + FormatNum("###########.##-", -t.isolation) +
               "  počet případů :"_cp + FormatNum("####", t.isolationCases));
    ReportLine("OSSZ - C E L K E M           : " +
               FormatNum("###########.##-", t.premium + t.employerPremium - t.isolation));
    ReportLine("");
    PrintSocialKeySums(t.keys, t.gross - t.base);
}

}  // namespace

std::vector<tSocialListEntry2022> CollectSocialList2022(std::span<const tSheetLine> lines,
                                                       std::span<const tEmployee> employees,
                                                       const tSocialMonth2022& m, tSocialTotals2022& sums) {
    std::unordered_map<std::string, std::size_t> employeeOf;
    // The keys are upper-cased because the runs deliver upper-cased numbers. When a number occurs
    // twice among the employees, emplace keeps the first record.
    for (std::size_t i = 0; i < employees.size(); ++i) employeeOf.emplace(UpperCz(employees[i].personalNo.view()), i);
    std::vector<tSocialListEntry2022> list;
    // Shared by the three callbacks: the first resets it, the second fills it and the third
    // completes it and copies it to the list.
    tSocialListEntry2022 current;
    ForEachEmployeeRun(
        lines,
        // Every field starts afresh for each employee.
        [&](std::string pn) {
            current = tSocialListEntry2022{};
            current.personalNo = std::move(pn);
        },
        [&](const tSheetLine& l) { ApplyLine(current, l, sums); },
        [&] {
            const auto e = employeeOf.find(current.personalNo);
            CompleteEmployee(current, e == employeeOf.end() ? nullptr : &employees[e->second], m);
            // An employee without amounts and without a note is not listed.
            if (current.base + current.gross + current.premium != 0 || RemoveBlanks(current.note) != "")
                list.push_back(current);
        });
    return list;
}

Status SocialInsuranceOverview(const tSocialMonth2022& m) {
    // Owns the buffers that both spans point into, so it must live until the entries are
    // collected.
    tSocialListInputs inputs;
    if (Status s = ReadSocialListInputs(inputs); !s) return s;
    tSocialTotals2022 t;
    const std::vector<tSocialListEntry2022> list = CollectSocialList2022(inputs.lines, inputs.employees, m, t);
    std::vector<std::string> numbers;
    numbers.reserve(list.size());
    for (const tSocialListEntry2022& r : list) numbers.push_back(r.personalNo);
    std::vector<std::int32_t> order;
    // The list itself is not moved; the order holds indexes into it. A failed sort returns before
    // the foreign amounts are touched, and a failure there returns before the report is opened.
    if (Status s = OrderByPersonalNo(numbers, order); !s) return s;
    if (Status s = AddForeignAmounts(m.month, m.year); !s) return s;

    OpenReport(SocialListReportName(m.month, m.year), kWidth2022);
    tListPrinter2022 printer{m};
    printer.pageLength = Settings().PageLines > 0 ? Settings().PageLines : 64;
    for (std::int32_t i : order) printer.Line(list[static_cast<std::size_t>(i)], t);
    // Rounded up once on the month's sum, while the employee lines show unrounded products. At a
    // rate of 0.248, three bases of 10001 give 7440.744 together and so 7441 crowns.
    t.employerPremium = CeilCrowns((m.antivirusClaimed ? t.antivirus : t.base) * m.employerRate);
    PrintTotals(m, t);
    if (printer.page == 0) ReportLine("Nejsou data");
    CloseReport();

    JobSet("MZ_OBD", TwoDigits(m.month) + FourDigits(m.year));
    // Counts only the numbered lines, so it can be lower than the number of employees printed.
    JobSet("MZ_PP_SP", FormatMask("########", t.numbered));

    const std::string file = PremiumKeyFileName(m.month, m.year);
    const std::string values = DataPath(file);
    const auto whole = [](long double v) { return FormatNumZero("########", v); };
    ParSet(values, "evz", whole(t.base));
    ParSet(values, "eodv", whole(t.premium));
    if (!m.antivirusClaimed) ParSet(values, "evzfirma", whole(t.base));
    // Without a claim eight blanks are stored, which replaces a value left by an earlier run of
    // the same month.
    ParSet(values, "svzantivirus", m.antivirusClaimed ? whole(t.antivirus) : Spaces(8));
    ParSet(values, "eano", m.antivirusClaimed ? "X" : " ");
    ParSet(values, "ene", m.antivirusClaimed ? " " : "X");
    ParSet(values, "eizolacka", whole(t.isolation));
    ParSet(values, "epocet_izol", whole(static_cast<long double>(t.isolationCases)));
    ParSet(values, "eodvfirma", whole(t.employerPremium));
    // A failed write shows only here, when the report is already closed and the two job settings
    // are made.
    if (!ParFlush()) return Status::Failed("Nelze zapsat soubor "_cp + file);
    return Status{};
}

}  // namespace zido

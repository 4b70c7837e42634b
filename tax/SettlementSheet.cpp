/*
 * Turns calculated settlement rows into the printed lines of an employee's yearly tax sheet, and
 * into the register items and result record drawn from the same rows. The layout lives in constant
 * tables: each entry pairs a row index with its label, number mask and the rule beneath it, and
 * the sheet functions walk a table, fetch the amount and append two or three lines. Sheets from
 * 2024 and those before it share the head, the foot and most rules but have separate tables and
 * row types. The functions keep no state between calls and only return lines or records, so the
 * caller supplies the page numbers and does the output.
 */
#include "tax/SettlementSheet.h"

#include <cmath>
#include <span>

#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The rules are 79 characters wide, as is each table line: 59 up to the bar before the amount, 19
// for the amount and the closing bar. A name gives a row of the sheet from 2024 that the rule
// follows; the older tables reuse the same rules after other row numbers, for example kRuleAfter10
// after their row 9.
constexpr std::string_view kRuleAfter1 =
    "|-----------------------------------------------------------------------------|";
constexpr std::string_view kRuleAfter2 =
    "|---|-------------------|---------------------------------|-------------------|";
constexpr std::string_view kRuleAfter5 =
    "|---|                   |---------------------------------|-------------------|";
// The double line closes a block of single items, and the row after it in these tables holds the
// total of that block.
constexpr std::string_view kRuleAfter10 =
    "|---|=====================================================|===================|";
constexpr std::string_view kRuleAfter12 =
    "|---|-----------------------------------------------------|-------------------|";
// From here on some rules carry words in the second column. Together with the labels above and
// below they form one sentence read downwards, such as "Slevy na dani", "podle" and so on, so
// swapping the rule of one row breaks the text of its neighbours.
constexpr std::string_view kRuleAfter16 =
    "|---| podle             |---------------------------------|-------------------|";
constexpr std::string_view kRuleAfter17 =
    "|---| (§5ba odst.1.zák. |---------------------------------|-------------------|"_cpv;
constexpr std::string_view kRuleAfter25 =
    "|---| $35c odst.1.zák.  |---------------------------------|-------------------|"_cpv;
constexpr std::string_view kRuleAfter27 =
    "|---| na daň po slevě   |---------------------------------|-------------------|"_cpv;
constexpr std::string_view kRuleAfter29 =
    "|---| daňových bonusů   |---------------------------------|-------------------|"_cpv;

// The amount column has 19 characters, and label blanks, mask and closing blanks must fill it
// exactly. The narrow mask takes 8 + 7 + 4, the wide one 6 + 9 + 4, so both end at the same place.
// Changing a mask therefore means changing the blanks at the end of each label that uses it.
constexpr std::string_view kNarrow = "#######";
// The register's page line: the heading of 24 characters, this gap, the
// date and the page number end at the report's 80th character.
constexpr int kRegisterTitleGap = 39;
constexpr std::string_view kWide = "#########";

// One row of the sheet: the label of its amount line (after a first line
// of text when it has one), its mask and the rule under it.
struct tSheetRow {
    // Index into the calculated rows. The number the reader sees is part of the label text, so
    // renumbering a row means changing both.
    int row;
    std::string_view first;  // a line before the amount's line, or empty
    // Includes the bar before the amount column and the blanks that fill the column up to the
    // mask.
    std::string_view label;
    std::string_view mask;   // empty: a line of text only
    std::string_view rule;
};

// Rows 2 to 23 (row 1 and the child block are made apart).
constexpr tSheetRow kTaxRows[] = {
    {2, {}, "| 2.|  §15 odst.1       |    hodnota darů                 |        "_cpv, kNarrow, kRuleAfter2},
    {3, {}, "| 3.|  §15 odst.3,4     |    Úroky z úvěru (-ů)           |        "_cpv, kNarrow, kRuleAfter2},
    {4, {}, "| 4.|  §15 odst.5 a 6  Příspěvky zaplacené poplatníkem na daňově podporované  |"_cpv, {}, kRuleAfter2},
    {5, {}, "| 5.|                   | penzijní přip.se stát.přísp     |        "_cpv, kNarrow, kRuleAfter5},
    {6, {}, "| 6.|                   | doplňkové penzijní spoření      |        "_cpv, kNarrow, kRuleAfter5},
    {7, {}, "| 7.|                   | penzijní poj.u institutu penz.p.|        "_cpv, kNarrow, kRuleAfter5},
    {8, {}, "| 8.|                   | soukromé životní pojištění      |        "_cpv, kNarrow, kRuleAfter5},
    {9, {}, "| 9.|                   | dlouhodobý investiční produkt   |        "_cpv, kNarrow, kRuleAfter5},
    {10, {}, "|10.|                   | pojištění dlouhodobé péče       |        "_cpv, kNarrow, kRuleAfter10},
    {11, {}, "|11.|                     NEZDANITELNÉ ČÁSTKY CELKEM      |      "_cpv, kWide, kRuleAfter1},
    {12, "|12.| Základ daně snížený o nezdanitelné částky           |                   |"_cpv,
     "|   | (zaokrouhlený na celé stovky Kč dolů)               |      "_cpv, kWide, kRuleAfter12},
    {13, {}, "|13.| Vypočtená daň podle                                 |      "_cpv, kWide, kRuleAfter12},
    {14, {}, "|14.| Sleva na dani §35 odst.4 (zastavená exekuce)        |      "_cpv, kWide, kRuleAfter12},
    {15, {}, "|15.|                   | a) na poplatníka                |        "_cpv, kNarrow, kRuleAfter5},
    {16, {}, "|16.| Slevy na dani     | b) na manžela (manželku)        |        "_cpv, kNarrow, kRuleAfter16},
    {17, {}, "|17.|                   | c) na částečnou invaliditu      |        "_cpv, kNarrow, kRuleAfter17},
    {18, {}, "|18.| o daních z příjmů)| d) rozšířená sl.na invaliditu   |        "_cpv, kNarrow, kRuleAfter5},
    {19, {}, "|19.|                   | e) poplat.je držit.průk.ZTP/P   |        "_cpv, kNarrow, kRuleAfter10},
    {20, {}, "|20.| SLEVY na dani dle §35 o.4 a §35ba o.1 zákona CELKEM |      "_cpv, kWide, kRuleAfter12},
    {21, {}, "|21.| Daň po sl.na dani dle $35ba zák.(částka musí být>=0)|      "_cpv, kWide, kRuleAfter12},
    {22, {}, "|22.| Úhrn sražených záloh na daň po slevách              |        "_cpv, kNarrow, kRuleAfter12},
    {23, {}, "|23.| Přeplatek +, nedoplatek -  (ř.22.-ř.21.)            |      "_cpv, kWide, kRuleAfter12},
};

// Rows 24 to 30 (31 and 32 have two lines each).
constexpr tSheetRow kChildRows[] = {
    {24, {}, "|24.|                   | nárok celkem                    |      "_cpv, kWide, kRuleAfter5},
    {25, {}, "|25.| Daňové zvýhodnění | z toho sleva na dani            |      "_cpv, kWide, kRuleAfter25},
    {26, {}, "|26.|                   | daňový bonus (ř.24-ř.25)        |      "_cpv, kWide, kRuleAfter12},
    {27, {}, "|27.| Zúčtování záloh   | daň po slevě (ř.21.-ř.25.)      |      "_cpv, kWide, kRuleAfter27},
    {28, {}, "|28.|    **********     | ROZDÍL DANĚ po sl.(ř.22.-ř.27.) |      "_cpv, kWide, kRuleAfter12},
    {29, {}, "|29.| Zúčt.měsíčních    | vyplacené daň.bon.od všech plát.|      "_cpv, kWide, kRuleAfter29},
    {30, {}, "|30.|    **********     | ROZDÍL DAŇ.BON.  (ř.26.-ř.29.)  |      "_cpv, kWide, kRuleAfter12},
};
// Label of row 26 on a sheet without a child benefit. Its two extra full stops take the place of
// two blanks, which keeps the line as wide as the table's own label.
constexpr std::string_view kRow26WithoutChildren = "|26.|                   | daňový bonus (ř.24.-ř.25.)      |      "_cpv;

// Closes with four blanks and a bar, which fits kNarrow and kWide only. Row 1 has a longer mask
// and is put together by hand in SettlementSheetLines.
std::string AmountLine(std::string_view label, std::string_view mask, long double amount) {
    return std::string(label) + FormatNumOf(mask, amount) + "    |";
}

// Appends the lines of one table entry, with the rule always last. A label passed in replaces the
// table's own one; an empty label means that the table's is used.
void AddRow(std::vector<std::string>& out, const tSheetRow& r, long double amount,
            std::string_view label = {}) {
    // Row 12, for example, gives three lines: its title with an empty amount cell, the rounding
    // note with the amount, and the rule.
    if (!r.first.empty()) out.emplace_back(r.first);
    // A row of text only, such as row 4, has its closing bar in the label already, so the amount
    // passed in is ignored.
    if (r.mask.empty())
        out.emplace_back(r.label);
    else
        out.push_back(AmountLine(label.empty() ? r.label : label, r.mask, amount));
    out.emplace_back(r.rule);
}

// The head of a sheet: the form feed, the page line, the employee.
std::vector<std::string> SheetHeadLines(const tSheetPerson& person, int sheet, int year) {
    // Both generations of sheets start with these lines. The fields of `person` are joined as they
    // stand, so the columns to their right line up only when the fields already have the fixed
    // widths SheetPersonOf gives them.
    std::vector<std::string> out;
    out.emplace_back(1, kReportFormFeed);
    // A title line longer than 132 characters is cut there; a shorter one stays as it is.
    out.push_back(ReportTitleLine(sheet, HeaderDate::kNoBlank, 33).substr(0, 132));
    // The personal number is fitted here because SheetPersonOf keeps it as it was given, unlike
    // the other fields.
    out.push_back("Osobní číslo : "_cp + FitText(person.personalNo, 5) + std::string(10, ' ') + "Střed.: "_cp +
                  person.centre + std::string(19, ' '));
    out.emplace_back();
    out.push_back("Výpočet daně a daňového zvýhodnění z příjmů fyzických osob"_cp);
    out.push_back("ze závislé činnosti a funkčních požitků za zdaňovací období : "_cp + std::to_string(year));
    out.emplace_back();
    out.push_back("JMÉNO A PŘÍJMENÍ   "_cp + person.name);
    out.push_back("POPLATNÍKA         "_cp + person.street + std::string(16, ' ') + "ROD.Č."_cp + person.birthNumber);
    out.push_back("BYDLIŠTĚ           "_cp + person.town + std::string(16, ' ') + "  PSČ:"_cp + person.postCode);
    // Drawn 79 characters wide to serve as the top border of the table that follows.
    out.emplace_back(79, '-');

    return out;
}

// The foot of a sheet: who settled and when.
void AddSheetFootLines(std::vector<std::string>& out, std::string_view accountant, std::string_view today) {
    // This line is also the bottom border of the table: the callers add no rule after their last
    // row.
    out.emplace_back(79, '-');
    out.emplace_back();
    out.push_back("Zúčtování záloh a daňového zvýhodnění provedl:"_cp + std::string(accountant));
    out.emplace_back();
    out.push_back("Dne :   " + std::string(today) + "                        Podpis :...........................");
    out.emplace_back();
}

}  // namespace

// The year becomes part of the name, so each year has a file of its own: 2024 gives
// "mzrzt2024.dta".
std::string SettlementResultFileOf(int year) { return "mzrzt" + std::to_string(year) + ".dta"; }

// An assigned birth number takes precedence and is cut to 11 characters. Otherwise the number is
// put together from the date part, a slash and a suffix of four characters.
std::string SheetBirthNumber(const tEmployee& e) {
    if (HasAssignedBirthNo(e)) return FitText(e.assignedBirthNo.view().substr(0, 11), 11);
    return BirthDatePart(e) + "/" + FitText(e.birthNoSuffix.view(), 4);
}

// Gathers the employee's texts at the fixed widths the head of the sheet relies on. `employee` may
// be null: the personal number is kept and the other fields become blanks of the same widths, so a
// sheet can still be printed with its columns in place.
tSheetPerson SheetPersonOf(std::string_view personalNo, const tEmployee* employee) {
    tSheetPerson p;
    p.personalNo = std::string(personalNo);
    if (!employee) {
        p.name = std::string(30, ' ');
        p.street = std::string(25, ' ');
        p.town = std::string(25, ' ');
        p.postCode = std::string(5, ' ');
        p.centre = std::string(5, ' ');
        p.birthNumber = std::string(11, ' ');
        return p;
    }
    p.name = FitText(employee->name.view(), 30);
    p.street = FitText(employee->street.view(), 25);
    p.town = FitText(employee->town.view(), 25);
    p.postCode = FitText(employee->postCode.view(), 5);
    p.centre = FitText(employee->costCentre.view(), 5);
    p.birthNumber = SheetBirthNumber(*employee);
    return p;
}

// Builds one whole sheet from the form feed to the signature line. Most amounts are printed as
// calculated beforehand; only rows 23, 27 and 28 are worked out here from other rows.
std::vector<std::string> SettlementSheetLines(const tSettlementRows& rows, const tSheetPerson& person, int sheet,
                                              int year, std::string_view accountant, std::string_view today) {
    std::vector<std::string> out = SheetHeadLines(person, sheet, year);
    // Row 1 has a mask of 16 characters, so three closing blanks instead of four fill the 19 of
    // the amount column.
    out.push_back("| 1.| Úhrn příjmů od všech plátců                         |"_cp +
                  FormatNumOf(" ##############-", rows[1]) + "   |");
    out.emplace_back(kRuleAfter1);
    for (const tSheetRow& r : kTaxRows) {
        // Read for each table entry, even for row 4, which prints no amount, so `rows` must accept
        // each index in the table.
        long double amount = rows[r.row];
        // Tax withheld less tax due, so an overpayment is positive: 15 000 in row 22 and 12 000 in
        // row 21 give 3 000, and the other way round -3 000.
        if (r.row == 23) amount = rows[22] - rows[21];
        AddRow(out, r, amount);
    }
    // The child block: the rows with their values while a benefit is
    // claimed, else blank.
    const bool children = ChildBenefitClaimed(rows);
    for (const tSheetRow& r : kChildRows) {
        // Zero is what leaves the amount blank when no benefit is claimed; the labels and rules
        // are printed in either case, so the form keeps its length.
        long double amount = 0;
        if (children) {
            amount = rows[r.row];
            // With 12 000 in row 21, 5 000 in row 25 and 9 000 in row 22, the tax after the credit
            // is 7 000 and row 28 shows 9 000 - 7 000 = 2 000. Row 28 repeats the subtraction
            // instead of reading row 27, so a change to one formula must be made in the other too.
            if (r.row == 27) amount = rows[21] - rows[25];
            if (r.row == 28) amount = rows[22] - (rows[21] - rows[25]);
        }
        AddRow(out, r, amount, !children && r.row == 26 ? kRow26WithoutChildren : std::string_view{});
    }
    out.push_back("|31.| Kompenzace rozdílů na dani a daň.bon.(ř.28.+ř.30.)  |                   |"_cp);
    const std::string row31Label = "|                  (+ =přeplatek  - = nedoplatek)         |      "_cp;
    // Two formatters on purpose: 0 through FormatNumOf gives the blank of a sheet without a
    // benefit, while a claimed benefit goes through FormatNumZero. Merging the calls would lose
    // the difference between no claim and a claim that comes to zero.
    out.push_back(row31Label + (children ? FormatNumZero(kWide, Real48(rows[31])) : FormatNumOf(kWide, 0)) + "    |");
    out.emplace_back(kRuleAfter12);
    // Row 32 has two halves with separate sources: the overpaid tax is in rows[32], the bonus
    // still to be paid in row32b. Both are blank without a benefit.
    out.push_back(AmountLine("|32.| Doplatek ze zúčt. | a)-přeplatek na dani po slevě   |      "_cp, kWide,
                             children ? rows[32] : 0));
    out.push_back(AmountLine("|   | (z ř.31) činí     | b)-doplatek na daňovém bonusu   |      "_cp, kWide,
                             children ? rows.row32b : 0));
    AddSheetFootLines(out, accountant, today);
    return out;
}

namespace {

// The amounts of the sheets before 2024 by the rows of 2008-2022, and the
// amounts that have no row of their own there.
constexpr int kPlacementValue = 32, kExecutionValue = 33, kRow31bValue = 34, kBlankValue = 35;

// Finds the amount for a table entry of the older sheets. The special values start at 32, just
// above row 31, the highest row these sheets print, so they cannot be mistaken for a row; any
// other value is used directly as the index.
long double OlderValue(const tOlderSettlementRows& rows, int value) {
    switch (value) {
        case kPlacementValue:
            return rows.placement;
        case kExecutionValue:
            return rows.execution;
        case kRow31bValue:
            return rows.row31b;
        case kBlankValue:
            return 0;
    }
    return rows[value];
}

// The mask of the income and base rows. It is 16 characters long and goes with kCloseBase, whose
// three blanks complete the 19 of the amount column.
constexpr std::string_view kWideBase = " ##############-";
constexpr std::string_view kRuleDisability =
    "|---| ($35ba odst.1.zák.|---------------------------------|-------------------|"_cpv;

// One row of the sheets before 2024: the amount of `value`, its label
// (after a first line when it has one), mask and closing text, and the rule
// under it.
struct tOlderSheetRow {
    // A row number in the numbering of 2008 to 2022, or one of the special values OlderValue
    // knows. It can differ from the number printed in the label.
    int value;
    std::string_view first;
    std::string_view label;
    std::string_view mask;
    // Kept for each row because it depends on the mask: kClose belongs to the narrow and wide
    // masks, kCloseBase to kWideBase.
    std::string_view closing;
    std::string_view rule;
};

constexpr std::string_view kClose = "    |", kCloseBase = "   |";

// Here the values equal the printed numbers, except for row 18a, which was put between 18 and 19
// and takes its amount from a field of its own.
constexpr tOlderSheetRow kRows08[] = {
    {1, {}, "| 1.| Úhrn příjmů od všech plátců                         |"_cpv, kWideBase, kCloseBase, kRuleAfter1},
    {2, {}, "| 2.| Úhrn pojistného ($6 odst.13 zák.)                   |"_cpv, kWideBase, kCloseBase, kRuleAfter1},
    {3, {}, "| 3.| Dílčí základ daně od všech plátců  (ř.1 + ř.2)      |"_cpv, kWideBase, kCloseBase, kRuleAfter1},
    {4, {}, "| 4.| ($ 15 odst.1)     |    hodnota darů                 |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {5, {}, "| 5.| ($ 15 odst.3,4)   |    Úroky z úvěru (-ů)           |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {6, {}, "| 6.| ($ 15 odst.5)     |    přísp.na penzijní připojiš.  |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {7, {}, "| 7.| ($ 15 odst.6)     |    životní pojištění            |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {8, {}, "| 8.| ($ 15 odst.7)     |    členské přísp.odborové org.  |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {9, {}, "| 9.| ($ 15 odst.8)     |    sleva za náhradu za zkoušku  |        "_cpv, kNarrow, kClose, kRuleAfter10},
    {10, {}, "|10.|                     NEZDANITELNÉ ČÁSTKY CELKEM      |      "_cpv, kWide, kClose, kRuleAfter1},
    {11, "|11.| Základ daně snížený o nezdanitelné částky           |                   |"_cpv,
     "|   | (zaokrouhlený na celé stovky Kč dolů)               |      "_cpv, kWide, kClose, kRuleAfter12},
    {12, {}, "|12.| Vypočtená daň podle                                 |      "_cpv, kWide, kClose, kRuleAfter12},
    {13, {}, "|13.|                   | a) na poplatníka                |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {14, {}, "|14.| Slevy na dani     | b) na manžela (manželku)        |        "_cpv, kNarrow, kClose, kRuleAfter16},
    {15, {}, "|15.|                   | c) na částečnou invaliditu      |        "_cpv, kNarrow, kClose, kRuleDisability},
    {16, {}, "|16.| o daních z příjmů)| d) rozšířená sl.na invaliditu   |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {17, {}, "|17.|                   | e) poplat.je držit.průk.ZTP/P   |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {18, {}, "|18.|                   | f) na studenta                  |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {kPlacementValue, {}, "|18a|                   | g) za umístění dítěte           |        "_cpv, kNarrow, kClose,
     kRuleAfter2},
    {19, {}, "|19.| Slevy na dani podle $35ba zákona celkem             |      "_cpv, kWide, kClose, kRuleAfter12},
    {20, {}, "|20.| Daň po sl.na dani dle $35ba zák.(částka musí být>=0)|      "_cpv, kWide, kClose, kRuleAfter12},
    {21, {}, "|21.| Úhrn sražených záloh na daň po slevách              |        "_cpv, kNarrow, kClose, kRuleAfter12},
    {22, {}, "|22.| Přeplatek +, nedoplatek -  (ř.21.-ř.20.)            |      "_cpv, kWide, kClose, kRuleAfter12},
};
// Rows 2 and 3 from 2021, when the base is the income alone.
constexpr std::string_view kUnused2 = "| 2.| neobsazeno                                          |";
constexpr std::string_view kUnused3 = "| 3.| neobsazeno                                          |";

// The sheet of 2023 prints new numbers over the old values. Rows 2 and 3 are gone, so value 4 is
// printed as 2 and value 12 as 10; the execution credit comes in as 11, so value 13 is printed as
// 12. With 18a now numbered 18, both numberings agree again from 19 on.
constexpr tOlderSheetRow kRows23[] = {
    {1, {}, "| 1.| Úhrn příjmů od všech plátců                         |"_cpv, kWideBase, kCloseBase, kRuleAfter1},
    {4, {}, "| 2.| ($ 15 odst.1)     |    hodnota darů                 |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {5, {}, "| 3.| ($ 15 odst.3,4)   |    Úroky z úvěru (-ů)           |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {6, {}, "| 4.| ($ 15 odst.5)     |    přísp.na penzijní připojiš.  |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {7, {}, "| 5.| ($ 15 odst.6)     |    životní pojištění            |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {8, {}, "| 6.| ($ 15 odst.7)     |    členské přísp.odborové org.  |        "_cpv, kNarrow, kClose, kRuleAfter2},
    {9, {}, "| 7.| ($ 15 odst.8)     |    sleva za náhradu za zkoušku  |        "_cpv, kNarrow, kClose, kRuleAfter10},
    {10, {}, "| 8.|                     NEZDANITELNÉ ČÁSTKY CELKEM      |      "_cpv, kWide, kClose, kRuleAfter1},
    {11, "| 9.| Základ daně snížený o nezdanitelné částky           |                   |"_cpv,
     "|   | (zaokrouhlený na celé stovky Kč dolů)               |      "_cpv, kWide, kClose, kRuleAfter12},
    {12, {}, "|10.| Vypočtená daň podle                                 |      "_cpv, kWide, kClose, kRuleAfter12},
    {kExecutionValue, {}, "|11.| Sleva na dani §35 odst.4 (zastavená exekuce)        |      "_cpv, kWide, kClose,
     kRuleAfter12},
    {13, {}, "|12.|                   | a) na poplatníka                |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {14, {}, "|13.| Slevy na dani     | b) na manžela (manželku)        |        "_cpv, kNarrow, kClose, kRuleAfter16},
    {15, {}, "|14.|                   | c) na částečnou invaliditu      |        "_cpv, kNarrow, kClose, kRuleDisability},
    {16, {}, "|15.| o daních z příjmů)| d) rozšířená sl.na invaliditu   |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {17, {}, "|16.|                   | e) poplat.je držit.průk.ZTP/P   |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {18, {}, "|17.|                   | f) na studenta                  |        "_cpv, kNarrow, kClose, kRuleAfter5},
    {kPlacementValue, {}, "|18.|                   | g) za umístění dítěte           |        "_cpv, kNarrow, kClose,
     kRuleAfter2},
    {19, {}, "|19.| Slevy na dani podle §35 o.4 a §35ba zákona celkem   |      "_cpv, kWide, kClose, kRuleAfter12},
    {20, {}, "|20.| Daň po sl.na dani dle $35ba zák.(částka musí být>=0)|      "_cpv, kWide, kClose, kRuleAfter12},
    {21, {}, "|21.| Úhrn sražených záloh na daň po slevách              |        "_cpv, kNarrow, kClose, kRuleAfter12},
    {22, {}, "|22.| Přeplatek +, nedoplatek -  (ř.21.-ř.20.)            |      "_cpv, kWide, kClose, kRuleAfter12},
};

// The child block of both sheets, rows 23 to 29.
constexpr tOlderSheetRow kOlderChildRows[] = {
    {23, {}, "|23.|                   | nárok celkem                    |      "_cpv, kWide, kClose, kRuleAfter5},
    {24, {}, "|24.| Daňové zvýhodnění | z toho sleva na dani            |      "_cpv, kWide, kClose, kRuleAfter25},
    {25, {}, "|25.|                   | daňový bonus (ř.23-ř.24)        |      "_cpv, kWide, kClose, kRuleAfter12},
    {26, {}, "|26.| Zúčtování záloh   | daň po slevě (ř.20.-ř.24.)      |      "_cpv, kWide, kClose, kRuleAfter27},
    {27, {}, "|27.|    **********     | ROZDÍL DANĚ po sl.(ř.21.-ř.26.) |      "_cpv, kWide, kClose, kRuleAfter12},
    {28, {}, "|28.| Zúčt.měsíčních    | vyplacené daň.bon.od všech plát.|      "_cpv, kWide, kClose, kRuleAfter29},
    {29, {}, "|29.|    **********     | ROZDÍL DAŇ.BON.  (ř.25.-ř.28.)  |      "_cpv, kWide, kClose, kRuleAfter12},
};
// The label used for row 25 when no benefit is claimed, as wide as the one it replaces.
constexpr std::string_view kRow25WithoutChildren = "|25.|                   | daňový bonus (ř.23.-ř.24.)      |      "_cpv;

// The older counterpart of AddRow. It takes the closing text from the entry, so it can also print
// the base rows, and it expects a mask in each entry.
void AddOlderRow(std::vector<std::string>& out, const tOlderSheetRow& r, long double amount,
                 std::string_view label = {}) {
    if (!r.first.empty()) out.emplace_back(r.first);
    out.push_back(std::string(label.empty() ? r.label : label) + FormatNumOf(r.mask, amount) + std::string(r.closing));
    out.emplace_back(r.rule);
}

}  // namespace

// Prints a sheet for a year before 2024: `kind` chooses the table of rows, and `law` only decides
// whether rows 2 and 3 are in use. Unlike on the newer sheet, no difference is worked out here;
// each amount comes ready from `rows`.
std::vector<std::string> OlderSettlementSheetLines(const tOlderSettlementRows& rows, OlderSheet kind,
                                                   const tSheetPerson& person, int sheet, int year,
                                                   const tSettlementYearLaw& law, std::string_view accountant,
                                                   std::string_view today) {
    std::vector<std::string> out = SheetHeadLines(person, sheet, year);
    // The two tables are arrays of different lengths and so of different types. Both sides are
    // turned into spans explicitly to give the conditional one common type.
    const std::span<const tOlderSheetRow> body =
        kind == OlderSheet::Year2023 ? std::span<const tOlderSheetRow>(kRows23) : std::span<const tOlderSheetRow>(kRows08);
    for (const tOlderSheetRow& r : body) {
        // Without the premiums in the base rows 2 and 3 are not used.
        if (!law.superGrossBase && (r.value == 2 || r.value == 3) && kind == OlderSheet::Years2008To2022) {
            // The row is still printed, with the label for an unused row and a zero amount, so the
            // rows below keep their numbers and their place on the page.
            AddOlderRow(out, r, 0, r.value == 2 ? kUnused2 : kUnused3);
            continue;
        }
        AddOlderRow(out, r, OlderValue(rows, r.value));
    }
    // The child block: the rows with their values while a benefit is
    // claimed, else blank.
    const bool children = ChildBenefitClaimed(rows);
    // The values of this block are plain row numbers, 23 to 29, so they index `rows` directly
    // without OlderValue. Both older layouts number these rows alike and can share the table.
    for (const tOlderSheetRow& r : kOlderChildRows)
        AddOlderRow(out, r, children ? rows[r.value] : 0,
                    !children && r.value == 25 ? kRow25WithoutChildren : std::string_view{});
    out.push_back("|30.| Kompenzace rozdílů na dani a daň.bon.(ř.27.+ř.28.)  |                   |"_cp);
    out.push_back("|                  (+ =přeplatek  - = nedoplatek)         |      "_cp +
                  (children ? FormatNumZero(kWide, Real48(rows[30])) : FormatNumOf(kWide, 0)) + "    |");
    out.emplace_back(kRuleAfter12);
    // As on the newer sheet, the second half of the last row has a field of its own, row31b, and
    // the foot supplies the border below.
    out.push_back(AmountLine("|31.| Doplatek ze zúčt. | a)-přeplatek na dani po slevě   |      "_cp, kWide,
                             children ? rows[31] : 0));
    out.push_back(AmountLine("|   | (z ř.30) činí     | b)-doplatek na daňovém bonusu   |      "_cp, kWide,
                             children ? rows.row31b : 0));
    AddSheetFootLines(out, accountant, today);
    return out;
}

// Packs one line of the register. `sheet` is printed in its last column, so it should be the page
// number the employee's sheet was printed with. The name, up to 30 characters on the sheet, is cut
// to 25 here.
tSettlementRegisterItem RegisterItemOf(const tSettlementDifferences& d, const tSheetPerson& person, int sheet) {
    tSettlementRegisterItem item{};
    item.name = FitText(person.name, 25);
    item.personalNo = FitText(person.personalNo, 5);
    item.taxDifference = Real48(d.tax);
    item.bonusDifference = Real48(d.bonus);
    item.sheet = sheet;
    return item;
}

// Derives the two differences from the rows first, then leaves the packing to the overload above,
// so both ways give items of the same form.
tSettlementRegisterItem RegisterItemOf(const tSettlementRows& rows, const tSheetPerson& person, int sheet) {
    return RegisterItemOf(RegisterDifferences(rows), person, sheet);
}

// Makes the record of one employee's result. The outcome is taken from SettlementOutcome, not from
// the printed lines; its two flags become the words "ANO" or "NE" in fields of 10 characters, and
// the amounts are converted to Real48.
tSettlementResult ResultOf(const tSettlementRows& rows, std::string_view personalNo) {
    const tSettlementOutcome o = SettlementOutcome(rows);
    tSettlementResult r{};
    r.personalNo = FitText(personalNo, 5);
    r.spouseCredit = FitText(o.spouse ? "ANO" : "NE", 10);
    r.childBenefit = FitText(o.children ? "ANO" : "NE", 10);
    r.taxOverpayment = Real48(o.tax);
    r.bonusToPay = Real48(o.bonus);
    r.totalOverpayment = Real48(o.total);
    return r;
}

// Prints the items in the order given, 50 to a page, numbering the pages from `nextSheet`. With
// 120 items and nextSheet 121 the pages are 121, 122 and 123. The number reached is not handed
// back, so a caller that prints on must work it out. Without items no page head is made and only
// the total line, with zero, is returned.
std::vector<std::string> SettlementRegisterLines(const std::vector<tSettlementRegisterItem>& items, int nextSheet) {
    constexpr std::size_t kLinesOfPage = 50;
    std::vector<std::string> out, page;
    int sheet = nextSheet;
    long double total = 0;
    // Moves the collected lines into the output under a fresh head and leaves the buffer empty for
    // the next page. It works on `page`, `out` and `sheet` by reference, so each call also
    // advances the page number.
    const auto printPage = [&] {
        out.emplace_back(1, kReportFormFeed);
        out.emplace_back();
        // The page number must stay on the 80 characters of the report.
        out.push_back(ReportTitleLine(sheet++, HeaderDate::kNoBlank, kRegisterTitleGap));
        out.emplace_back(80, ' ');
        out.push_back(std::string(30, ' ') + "R E J S T Ř Í K"_cp);
        out.emplace_back();
        out.push_back("Os.č. Jméno                     V.daně  V.daň.bon.  Přepl.celkem   List   "_cp);
        // Fills a short last page with empty lines, so the total line stands at the same height
        // whatever the number of items; a full page is left unchanged.
        page.resize(kLinesOfPage);
        for (std::string& line : page) out.push_back(std::move(line));
        page.clear();
    };
    for (const tSettlementRegisterItem& item : items) {
        const long double tax = static_cast<long double>(item.taxDifference);
        const long double bonus = static_cast<long double>(item.bonusDifference);
        // The total runs over all pages and is printed once at the end. Overpayments and
        // underpayments offset each other: 3 000 and -1 000 give 2 000.
        total += tax + bonus;
        std::string line = FitText(item.personalNo.view(), 5) + " " + FitText(item.name.view(), 25) + " " +
                           FormatNumOf("######", tax) + " " + FormatNumOf("##########", bonus) + "      " +
                           FormatNumOf("#########", tax + bonus) + "   " +
                           FormatNumOf("####", static_cast<long double>(item.sheet));
        // The columns and gaps add up to 71 characters; the rest is filled with blanks to the
        // report's width of 80.
        page.push_back(FitText(line, 80));
        // A full page is printed at once, so with exactly 50 items the buffer is empty after the
        // loop and no blank page follows.
        if (page.size() == kLinesOfPage) printPage();
    }
    if (!page.empty()) printPage();
    // Added without a form feed, so the total stays on the last page below its 50 lines.
    out.push_back("***** Přeplatky celkem             "_cp + FormatNumOf("##########", total));
    return out;
}

}  // namespace zido

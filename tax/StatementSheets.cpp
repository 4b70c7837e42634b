/*
 * Fills the statement's form fields and computes its totals, all as named texts kept by sheet
 * number in StatementTexts. The Prefill functions write the fields from the month rows, the
 * company and the firm parameters; RecomputeStatement then reads the texts back, works out the
 * monthly labels and column totals, and carries them to the recapitulation. Since the texts are
 * the only state, a typed value and a prefilled one count alike, and the totals are right only
 * after a recomputation. The last functions give the field lists for saving, loading and clearing,
 * and the names of the files.
 */
#include "tax/StatementSheets.h"

#include <array>
#include <cstddef>
#include <string>

#include "registers/Firmpar.h"
#include "registers/MzFma.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::string_view kAmountMask = "##########-";
constexpr std::string_view kSecondPartMask = "###########";
constexpr std::string_view kRowLabelMask = "##############";
constexpr std::string_view kTotalMask = "############";
constexpr std::string_view kLabelTotalMask = "#############";
constexpr std::string_view kDifferenceMask = "########@";
constexpr std::string_view kEmployeesMask = "####";
// Both the prefilling and the key list of the first sheet go by this number, so the lines filled
// are also the lines saved.
constexpr int kRefundLines = 3;
// The sheet numbers under which StatementTexts keeps the fields. Numbers 2 and 3 are the two parts
// of the printed second sheet, as StatementSheetPlace words them.
constexpr int kSheetFirst = 1, kSheetPart1 = 2, kSheetPart2 = 3, kSheetRecap = 4;

// Month and column are joined without a separator: month 1, column 10 is "e110" and month 11,
// column 1 is "e111". The names stay distinct because there is no column 0.
std::string StmtCell(int m, std::string_view column) { return "e" + std::to_string(m) + std::string(column); }
std::string StmtRowLabel(int m, int column) { return "l" + std::to_string(m) + std::to_string(column); }
std::string StmtPaid(int m) { return "ekc" + std::to_string(m); }

// Reads a field as a number from its text, so a value written through a mask comes back as the
// mask left it, not with its full precision.
long double StmtValue(const StatementTexts& t, int sheet, std::string_view name) {
    return StrToFloatLoose(t.Get(sheet, name));
}

std::string StmtFormat(std::string_view mask, long double v) { return FormatNum(mask, Real48(v)); }

// The month of a row, 0 when it is none of the twelve.
int StmtRowMonth(const tMonthDataRecord& r) {
    // Callers skip a row that gives 0, so a damaged month cannot create fields such as "e131".
    const int m = StrToIntLoose(r.month.str());
    return m >= 1 && m <= 12 ? m : 0;
}

std::string StmtFirmValue(std::string_view key) {
    // The position of the key among kFirmParameters is also the position of its value in
    // FirmParams(); a key not found gives an empty text.
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i)
        if (kFirmParameters[i].key == key) return FirmParams()[i];
    return {};
}

}  // namespace

std::string StatementSheetPlace(int sheet) {
    switch (sheet) {
        case 2: return " na 2. listu, 1. části"_cp;
        case 3: return " na 2. listu, 2. části"_cp;
        default: return " na "_cp + std::to_string(sheet) + ". listu";
    }
}

// Words a field for a message: "e11" of sheet 2 becomes "pole e11 na 2. listu, 1. části".
std::string StatementTexts::Named(int sheet, std::string_view name) const {
    return "pole "_cp + std::string(name) + StatementSheetPlace(sheet);
}

// Works from the top down, and the order matters: monthly labels first, then the totals that read
// them, then sheet 4, which copies those totals. It overwrites every label it computes, so it can
// be run again after each change of a field.
void RecomputeStatement(StatementTexts& t) {
    // Indexed by column number for easy reading. Columns 3, 8 and 9 are summed in variables of
    // their own, and their places here stay zero.
    std::array<long double, 11> total{};  // columns 1 to 10, by column number
    long double total3kc = 0, totalPaid = 0, total8 = 0, total9 = 0;
    for (int m = 1; m <= 12; ++m) {
        const long double c1 = StmtValue(t, kSheetPart1, StmtCell(m, "1"));
        const long double c2 = StmtValue(t, kSheetPart1, StmtCell(m, "2"));
        // The amount of column 3 is in the "3kc" field; field "3" holds the text of the decision
        // and is not summed.
        const long double c3 = StmtValue(t, kSheetPart1, StmtCell(m, "3kc"));
        const long double c4 = StmtValue(t, kSheetPart1, StmtCell(m, "4"));
        const long double c5 = StmtValue(t, kSheetPart1, StmtCell(m, "5"));
        const long double c6 = StmtValue(t, kSheetPart2, StmtCell(m, "6"));
        const long double c7 = StmtValue(t, kSheetPart2, StmtCell(m, "7"));
        const long double c10 = StmtValue(t, kSheetPart2, StmtCell(m, "10"));
        const long double paid = StmtValue(t, kSheetPart2, StmtPaid(m));
        // Both labels must be set before the sums below read them; otherwise the totals would add
        // the labels of the previous computation.
        t.Set(kSheetPart2, StmtRowLabel(m, 8), StmtFormat(kRowLabelMask, MonthColumn8(c4, c5, c6, c7)));
        t.Set(kSheetPart2, StmtRowLabel(m, 9), StmtFormat(kRowLabelMask, MonthColumn9(c1, c3, c4, c5)));
        total[1] += c1;
        total[2] += c2;
        total3kc += c3;
        total[4] += c4;
        total[5] += c5;
        total[6] += c6;
        total[7] += c7;
        total[10] += c10;
        totalPaid += paid;
        // The totals of 8 and 9 add the labels as they now show.
        total8 += StmtValue(t, kSheetPart2, StmtRowLabel(m, 8));
        total9 += StmtValue(t, kSheetPart2, StmtRowLabel(m, 9));
    }
    t.Set(kSheetPart1, "l1", StmtFormat(kTotalMask, total[1]));
    t.Set(kSheetPart1, "l2", StmtFormat(kTotalMask, total[2]));
    t.Set(kSheetPart1, "l3", StmtFormat(kTotalMask, total3kc));
    t.Set(kSheetPart1, "l4", StmtFormat(kTotalMask, total[4]));
    t.Set(kSheetPart1, "l5", StmtFormat(kTotalMask, total[5]));
    t.Set(kSheetPart2, "l6", StmtFormat(kTotalMask, total[6]));
    t.Set(kSheetPart2, "l7", StmtFormat(kTotalMask, total[7]));
    t.Set(kSheetPart2, "l8", StmtFormat(kLabelTotalMask, total8));
    t.Set(kSheetPart2, "l9", StmtFormat(kLabelTotalMask, total9));
    t.Set(kSheetPart2, "l10", StmtFormat(kTotalMask, total[10]));
    t.Set(kSheetPart2, "lkc", StmtFormat(kTotalMask, totalPaid));
    // Sheet 4 copies the totals as shown and recapitulates from them.
    t.Set(kSheetRecap, "l1", t.Get(kSheetPart1, "l1"));
    t.Set(kSheetRecap, "l4", t.Get(kSheetPart1, "l4"));
    t.Set(kSheetRecap, "l5", t.Get(kSheetPart1, "l5"));
    t.Set(kSheetRecap, "l6", t.Get(kSheetPart2, "l6"));
    t.Set(kSheetRecap, "l7", t.Get(kSheetPart2, "l7"));
    // The paid total, "lkc" on the second part, appears on sheet 4 under another name, "l11".
    t.Set(kSheetRecap, "l11", t.Get(kSheetPart2, "lkc"));
    // Fields e3 and e5 belong to sheet 4 itself and are not computed here. With l1 1000, l4 100,
    // e3 0, l5 50, e5 0, l6 200 and l7 20 the result is 1000 - 100 - 0 - 50 + 0 - 200 + 20 = 670.
    const long double rek = StmtValue(t, kSheetRecap, "l1") - StmtValue(t, kSheetRecap, "l4") -
                            StmtValue(t, kSheetRecap, "e3") - StmtValue(t, kSheetRecap, "l5") +
                            StmtValue(t, kSheetRecap, "e5") - StmtValue(t, kSheetRecap, "l6") +
                            StmtValue(t, kSheetRecap, "l7");
    t.Set(kSheetRecap, "lrek", StmtFormat(kTotalMask, rek));
    // Paid less due, taken from the shown texts: 700 paid against 670 leaves 30. It reads "lrek"
    // back, so that label has to be set first.
    const long double difference = StmtValue(t, kSheetRecap, "l11") - StmtValue(t, kSheetRecap, "lrek");
    t.Set(kSheetRecap, "lrozdil", FormatNumZero(kDifferenceMask, Real48(difference)));
}

// Fills sheet 2 and, from the same rows, the refund lines, employee counts and two sums of sheet
// 1. The refund lines follow the order of the rows, so the caller's order decides which refunds
// get one.
void PrefillFirstPart(const std::vector<tMonthDataRecord>& rows, StatementTexts& t) {
    int line = 1;
    long double refunds = 0, bonuses = 0;
    for (const tMonthDataRecord& r : rows) {
        const int m = StmtRowMonth(r);
        if (m == 0) continue;
        t.Set(kSheetPart1, StmtCell(m, "1"), StmtFormat(kAmountMask, r.column1.value()));
        t.Set(kSheetPart1, StmtCell(m, "2"), StmtFormat(kAmountMask, r.column2.value()));
        t.Set(kSheetPart1, StmtCell(m, "3"), r.decision.str());
        t.Set(kSheetPart1, StmtCell(m, "3kc"), StmtFormat(kAmountMask, r.column3.value()));
        t.Set(kSheetPart1, StmtCell(m, "4"), StmtFormat(kAmountMask, r.column4.value()));
        t.Set(kSheetPart1, StmtCell(m, "5"), StmtFormat(kAmountMask, r.column5.value()));
        // A month without a refund takes no line. The sum counts every refund, also those beyond
        // the third, which find no line on the form.
        if (r.column4.value() != 0) {
            refunds += r.column4.value();
            if (line <= kRefundLines) {
                // The month the refund is reported in is the next; December
                // stays in the form's last month.
                const int reported = m < 12 ? m + 1 : 12;
                // The month is written with two digits: a refund of March gives "04".
                t.Set(kSheetFirst, "emv" + std::to_string(line), (reported < 10 ? "0" : "") + std::to_string(reported));
                // Copies the text just set on sheet 2, so both sheets show the same figure; the
                // cell of column 4 must therefore be written before this.
                t.Set(kSheetFirst, "ec" + std::to_string(line), t.Get(kSheetPart1, StmtCell(m, "4")));
            }
            ++line;
        }
        bonuses += StrToFloatLoose(r.bonusNote.str());
        t.Set(kSheetFirst, "em" + std::to_string(m), StmtFormat(kEmployeesMask, r.employees.value()));
    }
    // A zero sum leaves the field as it was instead of writing a zero over it.
    if (refunds != 0) t.Set(kSheetFirst, "eprepl", StmtFormat(kAmountMask, refunds));
    // The sum goes in with its sign turned: notes adding up to -300 give 300.
    if (bonuses != 0) t.Set(kSheetFirst, "ebonus", StmtFormat(kAmountMask, -bonuses));
}

// Labels 8 and 9 come here from the stored row; a later RecomputeStatement replaces them with
// values worked out from the columns. The column totals are not set here and need that
// recomputation.
void PrefillSecondPart(const std::vector<tMonthDataRecord>& rows, StatementTexts& t) {
    for (const tMonthDataRecord& r : rows) {
        const int m = StmtRowMonth(r);
        if (m == 0) continue;
        t.Set(kSheetPart2, StmtCell(m, "6"), StmtFormat(kSecondPartMask, r.column6.value()));
        t.Set(kSheetPart2, StmtCell(m, "7"), StmtFormat(kSecondPartMask, r.column7.value()));
        t.Set(kSheetPart2, StmtRowLabel(m, 8), StmtFormat(kRowLabelMask, r.column8.value()));
        t.Set(kSheetPart2, StmtRowLabel(m, 9), StmtFormat(kRowLabelMask, r.column9.value()));
        t.Set(kSheetPart2, StmtCell(m, "10"), StmtFormat(kSecondPartMask, r.column10.value()));
        t.Set(kSheetPart2, StmtPaid(m), StmtFormat(kSecondPartMask, r.paid.value()));
    }
}

void PrefillCompany(const tCompany& company, int year, StatementTexts& t) {
    const std::string y = std::to_string(year);
    // The dates are written without separators: for 2024 the period is "01012024" to "31122024".
    t.Set(kSheetFirst, "eod", "0101" + y);
    t.Set(kSheetFirst, "edo", "3112" + y);
    const std::string dic = company.dic.str();
    // Leaves out the country prefix and takes at most ten characters after it, so "CZ12345678"
    // gives "12345678". A DIČ of two characters or fewer gives an empty text.
    const std::string dicDigits = dic.size() > 2 ? dic.substr(2, 10) : std::string();
    t.Set(kSheetFirst, "edic", dicDigits);
    // A legal person's IČO is the number of its DIČ.
    const bool legal = RemoveBlanks(company.ico.str()) == RemoveBlanks(dicDigits);
    // The name goes into one of the two fields only. The DIČ of a natural person is usually not
    // his IČO, so his name lands in "eprij". With both numbers blank the comparison holds, and the
    // name goes to "efirma1".
    t.Set(kSheetFirst, legal ? "efirma1" : "eprij", company.companyName.str());
    t.Set(kSheetFirst, "eadresa",
          CutBlanksRight(company.street.str()) + ", " + company.postCode.str() + " " +
              CutBlanksRight(company.town.str()));
}

void PrefillTaxOffice(std::string_view office, std::string_view workplace, StatementTexts& t) {
    t.Set(kSheetFirst, "eFU", CutBlanks(office));
    t.Set(kSheetFirst, "efumisto", RemoveBlanks(workplace));
}

// Apart from the date, which the caller gives, the texts come from the firm parameters, and one
// that is not found leaves its part empty. The field "edps" joins three of them in the shape "Jan
// Novák,jednatel".
void PrefillPersons(std::string_view date, StatementTexts& t) {
    t.Set(kSheetRecap, "edat", std::string(date));
    t.Set(kSheetRecap, "esest", StmtFirmValue("sest_jmeno") + StmtFirmValue("sest_prijmeni"));
    t.Set(kSheetRecap, "etel", StmtFirmValue("sest_telef"));
    t.Set(kSheetRecap, "eemail", StmtFirmValue("sest_mail"));
    t.Set(kSheetRecap, "ej", RemoveBlanks(StmtFirmValue("zast_jmeno")) + StmtFirmValue("zast_nazev"));
    t.Set(kSheetRecap, "ep", StmtFirmValue("zast_prijmeni"));
    t.Set(kSheetRecap, "et", StmtFirmValue("zast_kod"));
    t.Set(kSheetRecap, "edps", RemoveBlanks(StmtFirmValue("opr_jmeno")) + " " +
                                   RemoveBlanks(StmtFirmValue("opr_prijmeni")) + "," +
                                   RemoveBlanks(StmtFirmValue("opr_postaveni")));
}

namespace {

// The lists for saving and for loading differ in two pairs: "efumisto" is only in the first, while
// "ekod" and "edatum" are only in the second. A key added to the common part goes into both.
std::vector<std::string> StmtFirstSheetKeys(bool saving) {
    std::vector<std::string> keys;
    if (saving) keys = {"efu", "efumisto"};
    for (const char* k : {"edic", "eod", "edo"}) keys.emplace_back(k);
    if (!saving) keys.insert(keys.end(), {"ekod", "edatum"});
    for (const char* k : {"eprij", "ejmeno", "etitul", "efirma1", "efirma2", "eadresa"}) keys.emplace_back(k);
    for (int m = 1; m <= 12; ++m) keys.push_back("em" + std::to_string(m));
    keys.emplace_back("eprepl");
    for (int k = 1; k <= kRefundLines; ++k)
        for (const char* f : {"emv", "ec", "efu", "ezad"}) keys.push_back(f + std::to_string(k));
    for (const char* k : {"ebonus", "er", "eo", "ed", "edduvod"}) keys.emplace_back(k);
    return keys;
}

// Any sheet other than the first part gets the fields of the second part, so callers must sort out
// sheets 1 and 4 beforehand. The column totals are not among the keys; RecomputeStatement makes
// them from the cells.
std::vector<std::string> StmtGridKeys(int sheet) {
    std::vector<std::string> keys;
    for (int m = 1; m <= 12; ++m) {
        if (sheet == kSheetPart1) {
            for (const char* c : {"1", "2", "3", "3kc", "4", "5"}) keys.push_back(StmtCell(m, c));
        } else {
            keys.push_back(StmtCell(m, "6"));
            keys.push_back(StmtCell(m, "7"));
            keys.push_back(StmtRowLabel(m, 8));
            keys.push_back(StmtRowLabel(m, 9));
            keys.push_back(StmtCell(m, "10"));
            keys.push_back(StmtPaid(m));
        }
    }
    return keys;
}

// Computed labels such as "lrek" and "lrozdil" are listed beside the typed fields, so a saved set
// holds the recapitulation as it was shown.
const std::vector<std::string> kStmtRecapKeys = {"l1",   "l4",  "e3", "l5", "e5", "l6",     "l7",
                                                  "lrek", "l11", "lrozdil", "esest", "etel", "ej", "ep",
                                                  "et",   "eemail", "epost", "edps", "epril", "edat"};

}  // namespace

std::vector<std::string> StatementSaveKeys(int sheet) {
    if (sheet == kSheetFirst) return StmtFirstSheetKeys(true);
    if (sheet == kSheetRecap) return kStmtRecapKeys;
    return StmtGridKeys(sheet);
}

// Only the first sheet loads by a list of its own; the others load what they save.
std::vector<std::string> StatementLoadKeys(int sheet) {
    if (sheet == kSheetFirst) return StmtFirstSheetKeys(false);
    return StatementSaveKeys(sheet);
}

// Gives the same fields as the load lists, so "efumisto" is not among those to be cleared.
std::vector<std::string> StatementClearedFields(int sheet) {
    if (sheet == kSheetFirst) {
        std::vector<std::string> keys = StmtFirstSheetKeys(false);
        return keys;
    }
    return StatementSaveKeys(sheet);
}

std::string StatementYearFile(int year) {
    const std::string y = std::to_string(year);
    // The extension is the year without its first digit: 2024 gives "mzvd.024". A year of fewer
    // than four digits is used whole.
    return "mzvd." + (y.size() >= 4 ? y.substr(1, 3) : y);
}

std::string StatementSetName(std::string_view chosen) {
    std::string name(chosen);
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t dot = name.rfind('.');
    // Only a dot after the last slash starts an extension: "set.txt" becomes "set.rzd", while
    // "data.old/set" keeps its folder and becomes "data.old/set.rzd".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
    return name + ".rzd";
}

}  // namespace zido

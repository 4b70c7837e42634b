/*
 * Builds the texts of a record sheet as a map from label name to text, which serves both the
 * labels of the print form and the plain-text listing. A separate list of employees is written
 * from the sheet itself, one line per person. The caller keeps an EldpListing between calls: its
 * line counter decides where a page breaks, and its record counter gives the total at the end.
 * WriteSheetListing and WriteListLine gather their lines first and pass them to ReportLine last.
 * Building the map also rewrites the activity codes in the sheet.
 */
#include "eldp/EldpPrints.h"

#include <cmath>

#include "eldp/EldpRules.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// 'DDMMYYYY' as D.M.YYYY; the text as it stands when it is no such date.
std::string PrintedDate(std::string_view text) {
    // "07031985" becomes "7.3.1985": going through a number drops the leading zeros of day and
    // month, while the year is copied as text. Only digits are tested here, not the calendar.
    const std::string t = CutBlanks(text);
    if (t.size() < 8) return t;
    for (char c : t.substr(0, 8))
        if (c < '0' || c > '9') return t;
    return std::to_string(StrToIntLoose(t.substr(0, 2))) + "." + std::to_string(StrToIntLoose(t.substr(2, 2))) + "." +
           t.substr(4, 4);
}

// A row's date as D.M. (the forms the sheet accepts read alike).
std::string PrintedRowDate(std::string_view text) {
    // A date that can't be read is printed as typed, trimmed, rather than left out.
    const PeriodDate d = ReadPeriodDate(text);
    return d.Known() ? PeriodDateText(d) : CutBlanks(text);
}

// Inner blanks are removed first, so an amount grouped as "12 345" is read whole. Halves are
// rounded away from zero.
long long Whole(std::string_view text) { return std::llround(StrToFloatLoose(RemoveBlanks(text))); }

std::string Mask(std::string_view mask, long long v) { return FormatNumOf(mask, static_cast<long double>(v)); }

// The code without blanks, three characters, a blank second or third
// character of a code "+".
std::string PaddedCode(std::string_view code) {
    // "T" becomes "T++" and "TD" becomes "TD+". An empty code stays three blanks, so an unused row
    // does not turn into "+++".
    std::string c = RemoveBlanks(code);
    if (c.empty()) return "   ";
    c.resize(3, '+');
    return c.substr(0, 3);
}

// The birth number in groups of 3, 3 and 4 characters; a separator after
// the sixth character is skipped.
std::string PrintedBirthNo(std::string_view text) {
    std::string c = RemoveBlanks(text);
    if (c.size() > 6 && (c[6] == '-' || c[6] == '/' || c[6] == '\\')) c.erase(6, 1);
    // Padding to ten characters keeps the substr calls in range for a short or empty number. The
    // result is always 12 characters, the width the listing reserves: "855307/1234" gives "855 307
    // 1234".
    c.resize(10, ' ');
    return c.substr(0, 3) + " " + c.substr(3, 3) + " " + c.substr(6, 4);
}

std::string PrintedPostCode(std::string_view text) {
    const std::string compact = RemoveBlanks(text);
    // Fewer than five characters are printed as they stand. This covers the three-character code
    // that a foreign address gets in place of a post code; a full "12345" goes through the mask as
    // "123 45".
    if (compact.size() < 5) return CutBlanksRight(text);
    return FormatNumZero("@@@ @@", Real48(static_cast<long double>(StrToIntLoose(compact))));
}

// One line per period row, its columns being code, small scale, from, to, insured days, excluded
// months, excluded days, assessment base and deductible days. EldpFormValues and WriteSheetListing
// both pick names by position, so the order must change in both together. The names have to match
// the form's labels exactly, since SetLabel passes over an unknown one.
const char* const kRowLabels[3][9] = {
    {"L01", "m0", "L02", "L03", "L04", "K01", "L05", "L06", "L07"},
    {"L11", "m1", "L12", "L13", "L14", "M01", "L15", "L16", "L17"},
    {"L21", "m2", "L22", "L23", "L24", "N01", "L25", "L26", "L27"},
};

// The value is fitted to a fixed width so that the fields after it stay in their columns from
// sheet to sheet.
std::string Labelled(std::string_view label, std::string_view value, std::size_t width) {
    return std::string(label) + FitText(value, width);
}

}  // namespace

// Takes the sheet as non-const because the codes of its rows are padded in place. The keys are the
// label names of the form.
std::map<std::string, std::string, std::less<>> EldpFormValues(tEldpRecord& s, std::string_view year,
                                                                const tFirmReportData& company,
                                                                std::string_view preparationDate) {
    std::map<std::string, std::string, std::less<>> v;
    const std::string type = FitText(CutBlanks(s.sheetType.view()), 2);
    v["ZaRok"] = std::string(year);
    v["ELDP"] = type;
    // The date of the corrected sheet is shown only for types beginning with "5"; any other type
    // gets blanks, whatever the field holds.
    v["Oprava"] = type.starts_with("5") ? PrintedDate(s.correctedSheetDate.view()) : std::string(8, ' ');
    v["kod"] = CutBlanksRight(company.osszDistrict.view());
    v["ossz"] = CutBlanksRight(company.osszName.view());
    v["Prijmeni"] = CutBlanksRight(s.surname.view());
    v["Jmeno"] = CutBlanksRight(s.firstName.view());
    v["Titul"] = CutBlanksRight(s.title.view());
    v["Narozen"] = PrintedDate(s.birthDate.view());
    v["RodCislo"] = PrintedBirthNo(s.birthNo.view());
    v["Ulice"] = CutBlanksRight(s.street.view());
    v["Cislodomu"] = CutBlanksRight(s.houseNo.view());
    v["RodPrijm"] = CutBlanksRight(s.birthSurname.view());
    v["Obec"] = CutBlanksRight(s.town.view());
    v["Posta"] = CutBlanksRight(s.postOffice.view());
    v["Psc"] = PrintedPostCode(s.postCode.view());
    v["stat"] = CutBlanksRight(s.state.view());
    v["Misto"] = CutBlanksRight(s.birthPlace.view());
    long long excluded = 0, base = 0, deductible = 0;
    for (int k = 0; k < 3; ++k) {
        tEldpPeriod& r = s.rows[k];
        const char* const* n = kRowLabels[k];
        // The padded code is stored back into the sheet, so the caller's record changes too. A
        // blank code is left blank, which is how the listing recognises an unused row.
        if (!CutBlanks(r.activityCode.view()).empty()) r.activityCode = PaddedCode(r.activityCode.view());
        v[n[0]] = CutBlanks(r.activityCode.view()).empty() ? std::string() : r.activityCode.str();
        v[n[1]] = CutBlanks(r.smallScale.view());
        v[n[2]] = PrintedRowDate(r.periodFrom.view());
        v[n[3]] = PrintedRowDate(r.periodTo.view());
        v[n[4]] = CutBlanks(r.insuredDays.view());
        // Kept at 13 characters and not trimmed, because the place of a mark tells its month and
        // the listing indexes all 13.
        v[n[5]] = FitText(r.excludedMonths.view(), 13);
        v[n[6]] = Mask("###", Whole(r.excludedDays.view()));
        v[n[7]] = Mask("## ### ###", Whole(r.assessmentBase.view()));
        v[n[8]] = Mask("###", Whole(r.deductibleDays.view()));
        // The totals add the rounded values, so they agree with the printed rows: two bases of
        // 100.4 give 200, not 201.
        excluded += Whole(r.excludedDays.view());
        base += Whole(r.assessmentBase.view());
        deductible += Whole(r.deductibleDays.view());
    }
    v["S05"] = Mask("###", excluded);
    v["S06"] = Mask("## ### ###", base);
    v["S07"] = Mask("###", deductible);
    // The day the activity lasts from, where the form asks it.
    const std::string hire = CutBlanks(s.hireDate.view());
    const std::string code = CutBlanks(s.rows[0].activityCode.view());
    // The date is shown when the activity began before the year, when row 1 is small-scale, or
    // when its code begins with P, R or S. The length test comes first because substr(4, 4) needs
    // the eight digits. A hire date "01032010" on a sheet for 2013 prints as "1.3.2010"; a start
    // within the year with the code "T++" and no small scale prints nothing.
    const bool since = hire.size() >= 8 && (StrToIntLoose(hire.substr(4, 4)) < StrToIntLoose(year) ||
                                            CutBlanks(s.rows[0].smallScale.view()) == "A" ||
                                            (!code.empty() && std::string_view("PRS").find(code[0]) != std::string_view::npos));
    v["Cinnost"] = hire.size() >= 4 && since ? PrintedDate(hire) : std::string();
    v["Nazev"] = CutBlanksRight(company.orgName.view()) + " ," + CutBlanksRight(company.townName.view());
    v["ico"] = CutBlanksRight(company.ico.view());
    v["Variab"] = CutBlanksRight(company.varSymbol.view());
    v["DatELDP"] = std::string(preparationDate);
    return v;
}

void FillPrintForm(Tfeldp9ti& page, tEldpRecord& sheet, std::string_view year, const tFirmReportData& company,
                   std::string_view preparationDate) {
    // Empty texts are set as well, so a page used again for the next sheet keeps nothing from the
    // one before.
    for (const auto& [name, text] : EldpFormValues(sheet, year, company, preparationDate)) page.SetLabel(name, text);
}

void WriteSheetListing(EldpListing& listing, tEldpRecord& s, std::string_view year, const tFirmReportData& company,
                       int pageLength) {
    // The listing has no place for the preparation date, so an empty one is passed.
    auto v = EldpFormValues(s, year, company, "");
    std::vector<std::string> out;
    if (listing.lines >= pageLength - 12) {
        out.emplace_back("\f");
        listing.lines = 0;
    }
    out.emplace_back("");
    out.push_back(std::string(57, ' ') + "OPRAVA ZE DNE : " + FitText(v["Oprava"], 10) + std::string(7, ' ') +
                  "KÓD OSSZ : "_cp + FitText(v["kod"], 3) + std::string(7, ' ') + "OSSZ : " + v["ossz"]);
    out.push_back(Labelled("PŘÍJMENÍ : "_cp, v["Prijmeni"], 20) + "  " + Labelled("JMÉNO : "_cp, v["Jmeno"], 15) + "  " +
                  Labelled("TITUL : ", v["Titul"], 10) + "  " + Labelled("NAROZEN : ", v["Narozen"], 10) + "  " +
                  Labelled("RODNÉ ČÍSLO : "_cp, v["RodCislo"], 12));
    out.push_back("   " + Labelled("ULICE : ", v["Ulice"], 30) + "  " + Labelled("ČÍSLO DOMU : "_cp, v["Cislodomu"], 10) +
                  "     " + Labelled("RODNÉ PŘÍJMENÍ : "_cp, v["RodPrijm"], 20));
    out.push_back("    " + Labelled("OBEC : ", v["Obec"], 30) + "  " + Labelled("POŠTA : "_cp, v["Posta"], 5) + "    " +
                  Labelled("PSČ : "_cp, v["Psc"], 6) + " " + Labelled("MÍSTO : "_cp, v["Misto"], 30) + " " +
                  Labelled("STÁT : "_cp, v["stat"], 2));
    // The digits 1 to 9 and 0 to 3 stand over the 13 month marks, so this spacing and that of the
    // rows below must be changed together.
    out.emplace_back("  KÓD M    OD    -  DO           DNY             1 2 3 4 5 6 7 8 9 0 1 2 3       VYL.DOBY   "_cp
                     "VYMĚŘOVACÍ ZÁKLAD   DOBY ODEČT."_cp);
    int rows = 0;
    for (int k = 0; k < 3; ++k) {
        const char* const* n = kRowLabels[k];
        // A row without an activity code gets no line, and the line count below grows only by the
        // rows written.
        if (CutBlanks(v[n[0]]).empty()) continue;
        std::string marks;
        // One blank between the marks makes 25 characters, in step with the spaced digits of the
        // heading.
        for (std::size_t i = 0; i < 13; ++i) marks += std::string(1, v[n[5]][i]) + (i < 12 ? " " : "");
        out.push_back("  " + FitText(v[n[0]], 3) + " : " + FitText(v[n[1]], 1) + " " + FitText(v[n[2]], 6) + " - " +
                      FitText(v[n[3]], 6) + std::string(8, ' ') + PadText(v[n[4]], 'P', ' ', 3) + std::string(13, ' ') +
                      marks + std::string(10, ' ') + v[n[6]] + std::string(9, ' ') + v[n[7]] + std::string(9, ' ') +
                      v[n[8]]);
        ++rows;
    }
    out.push_back(std::string(80, ' ') + "   CELKEM :    " + v["S05"] + std::string(9, ' ') + v["S06"] +
                  std::string(9, ' ') + v["S07"]);
    out.emplace_back("ORGANIZACE : ");
    out.push_back(CutBlanksRight(company.orgName.view()) + ", " + CutBlanksRight(company.townName.view()) +
                  "   IČO : "_cp + v["ico"] + std::string(8, ' ') + "VAR.S.ORG.: " + v["Variab"]);
    listing.lines += 11 + rows;
    // The closing lines are written only as far as the page has room. With a page length of 72 and
    // 71 lines used, one blank line and the signature line still go out, and the dashed line is
    // dropped.
    for (int i = 0; i < 3 && listing.lines < pageLength; ++i) {
        out.emplace_back("");
        ++listing.lines;
    }
    if (listing.lines <= pageLength) {
        out.emplace_back("DATUM A PODPIS POJ.              PODPIS A RAZÍTKO ORG.                  DATUM,PODPIS A RAZÍTKO OSSZ"_cp);
        ++listing.lines;
    }
    if (listing.lines <= pageLength) {
        out.emplace_back(std::string(kEldpReportWidth, '-'));
        ++listing.lines;
    }
    ++listing.count;
    // Sent only now, in order, with the form feed first when a new page was begun.
    for (const std::string& line : out) ReportLine(line);
}

void WriteListLine(EldpListing& listing, const tEldpRecord& s, const tFirmReportData& company, std::string_view today,
                   int pageLength) {
    std::vector<std::string> out;
    // The heading comes only when the counter is past the page length, so a caller who wants it on
    // the first page must start with a counter above that.
    if (listing.lines > pageLength) {
        const std::string street =
            CutBlanksRight(company.streetName.view()) + " " + CutBlanksRight(company.houseNumber.view());
        out.insert(out.end(),
                   {"\f", "", "",
                    "OKRESNÍ SPRÁVĚ SOCIÁLNÍHO ZABEZPEČENÍ : "_cp + CutBlanksRight(company.osszName.view()), "", "",
                    std::string(28, ' ') + "VARIABILNÍ SYMBOL : "_cp + CutBlanksRight(company.varSymbol.view()), "",
                    std::string(25, ' ') + "NÁZEV ZAMĚSTNAVATELE : "_cp + CutBlanksRight(company.orgName.view()),
                    std::string(48, ' ') + CutBlanksRight(street),
                    std::string(48, ' ') + CutBlanksRight(company.postCode.view()) + " " +
                        CutBlanksRight(company.townName.view()),
                    "",
                    std::string(15, ' ') + "SEZNAM ELDP ZAMÉSTNANCŮ"_cp + std::string(15, ' ') + "Datum :" + std::string(today),
                    "", "     Příjmení             Jméno                 Rodné číslo  "_cp,
                    "     --------------------------------------------------------"});
        // The lines of the heading after the form feed. With a page length of 60, 46 names follow
        // before the counter reaches 61 and the next call prints a new heading.
        listing.lines = 15;
    }
    // Fitted to ten characters, so that the three groups can be cut from a short number too.
    const std::string birthNo = FitText(s.birthNo.view(), 10);
    out.push_back("     " + FitText(s.surname.view(), 20) + " " + FitText(s.firstName.view(), 15) + " " +
                  birthNo.substr(0, 3) + " " + birthNo.substr(3, 3) + " " + birthNo.substr(6, 4));
    ++listing.lines;
    // Not reset by a new page, so it runs through the whole list and WriteListEnd can print it as
    // the total.
    ++listing.count;
    for (const std::string& line : out) ReportLine(line);
}

void WriteListEnd(const EldpListing& listing) {
    ReportLine("");
    // The mask is wider than a small count needs; trimming the result removes the leading blanks
    // after the colon.
    ReportLine(std::string(15, ' ') + "CELKEM : " + CutBlanks(FormatNumOf("##### ks", static_cast<long double>(listing.count))));
}

}  // namespace zido

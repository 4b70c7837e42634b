/*
 * Turns the lines gathered in the work file into a printed report and into the keys a form page is
 * later filled from. ZpmvLine writes a row at fixed columns and ZpmvNoticeLines reads the amounts
 * back from those columns to sum them, so the two have to change together. PrintZpmvNotice runs
 * the whole: it reads the file, prints, erases it, and then sets the keys from the sums made for
 * the report.
 */
#include "health/ZpmvNotice.h"

#include "closing/ClosingFiles.h"
#include "platform/os/files.h"
#include "registers/Splitters.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// A line of the notice's head: the piece added, then the whole cut or
// filled to the column where the next piece begins.
std::string To(std::string s, std::size_t column) { return FitText(s, column); }

// `from` counts from 1, as the report's columns do; a line that ends before it gives an empty
// piece, one that ends inside the piece a shorter one.
std::string Piece(std::string_view line, std::size_t from, std::size_t n) {
    return from - 1 < line.size() ? std::string(line.substr(from - 1, n)) : std::string();
}

}  // namespace

// The position found counts from 0, so 16 is the last start accepted.
bool IsInteriorMinistryInsurer(std::string_view shownName) {
    const std::size_t at = UpperCz(StripDiacritics(shownName)).find("MIN");
    return at != std::string::npos && at < 17;
}

// The fixed parts take 1 + 10 + 3 + 26 + 4 = 44 columns, which puts the bases at 45 to 58 and the
// premiums at 59 to 69. A longer name is cut at 26 so that the amounts do not shift.
std::string ZpmvLine(std::string_view birthNo, std::string_view name, long double bases, long double premiums) {
    return " " + FitText(birthNo, 10) + Spaces(3) + FitText(name, 26) + Spaces(4) +
           FormatNum("##############", bases) + FormatNum("###########", premiums);
}

std::vector<std::string> ZpmvNoticeLines(const std::vector<std::string>& workLines, const tCompany& c, int month,
                                         int year, tZpmvTotals& totals) {
    const std::string dashes(73, '-');
    std::vector<std::string> out = {
        std::string(1, '\x0C'),
        Spaces(40) + "ZDRAVOTNÍ POJIŠŤOVNA "_cp,
        Spaces(40) + "MINISTERSTVA VNITRA ČR "_cp,
        Spaces(40) + "pobočka "_cp,
        Spaces(33),
        Spaces(33),
        dashes,
        "",
        "             OZNÁMENÍ PLÁTCE O PLATBÁCH POJISTNÉHO"_cp,
        "             _____________________________________",
        "IČO :                 Bankovní spojení :           Výplatní termín : "_cp,
        To(To(To(To(To(Spaces(6) + c.ico.str(), 14) + Spaces(6), 20) + c.accountNumber.str(), 39) + "/", 40) +
                   c.bankCode.str(),
               44) +
            Spaces(25) + c.payday.str(),
        "",
        "Název a adresa plátce :                            Platba za období : "_cp,
        To(Spaces(6) + c.companyName.str(), 36) + Spaces(20) + FormatNumZero("@@", month) + ". " +
            FormatNumZero("@@@@", year),
        To(Spaces(6) + c.street.str(), 36) + Spaces(15) + "Telefon, kontaktní osoba :"_cp,
        To(c.postCode.str() + " " + c.town.str(), 36) + Spaces(20) + c.phone.str(),
        Spaces(56) + c.accountant.str(),
        dashes,
        " Rodné číslo   Příjmení a jméno              Kód  Vym.základ     13.5%   "_cp,
        dashes,
    };
    // The sums start from zero here, whatever the caller's struct held.
    totals = tZpmvTotals{};
    for (const std::string& line : workLines) {
        out.push_back(line);
        // The sums are made from the amounts as written in the rows, so the total agrees with the
        // printed column.
        totals.bases += StrToFloatLoose(Piece(line, 45, 14));
        totals.premiums += StrToFloatLoose(Piece(line, 59, 11));
        ++totals.lines;
    }
    // The label ends at column 48, so a width of 10 ends the bases at 58 and 11 more end the
    // premiums at 69, under the rows' amounts.
    out.push_back(Spaces(40) + "Celkem  " + FormatNum("##########", totals.bases) +
                  FormatNum("###########", totals.premiums));
    out.push_back("");
    out.push_back(To("Vystavil : " + c.accountant.str(), 29));
    out.push_back("");
    out.push_back("Dne :" + Spaces(35) + "Razítko a podpis :"_cp);
    return out;
}

Status PrintZpmvNotice(const tCompany& c, int month, int year, std::string_view today) {
    const std::string work = DataPath(std::string(kZpmvWorkFile));
    // Two bytes are no more than a single line end: nothing is printed and the keys stay as they
    // were.
    if (FileSizeRetry(work) <= 2) return Status{};
    std::string text;
    if (int rc = ReadWholeFile(work, text)) return ReadFailure(work, rc);
    std::vector<std::string> workLines;
    // A last line without a line end is taken too, and a line end closing the file adds no empty
    // line after it.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        workLines.push_back(std::move(line));
        at = end + 1;
    }
    tZpmvTotals totals;
    OpenReport(kZpmvReport, kZpmvReportWidth);
    // The call fills `totals` before the first line is printed; the keys below need them.
    for (const std::string& line : ZpmvNoticeLines(workLines, c, month, year, totals)) ReportLine(line);
    CloseReport();
    (void)os::RemoveFile(HostPath(work));

    const SplitStreetParts street = SplitStreet(c.street.view());
    const std::string keys = DataPath(std::string(kZpmvKeysFile));
    ParSet(keys, "prehl_r", "x");
    // Emptied explicitly, since a value saved earlier would otherwise stay beside the new "x".
    ParSet(keys, "prehl_opr", "");
    ParSet(keys, "zam_nazev", c.companyName.str());
    ParSet(keys, "zam_ulice", street.streetName);
    ParSet(keys, "zam_cp", street.houseNo);
    // What the user corrected on the page stays.
    const struct {
        const char* key;
        std::string value;
    } once[] = {{"zam_ico", c.ico.str()}, {"zam_psc", c.postCode.str()}, {"zam_obec", c.town.str()}};
    // Only an empty key is filled, so a later change in the company's data does not replace a
    // value already there.
    for (const auto& k : once)
        if (ParGet(keys, k.key).empty()) ParSet(keys, k.key, k.value);
    ParSet(keys, "zam_tel", c.phone.str());
    ParSet(keys, "mes", FormatNumZero("@@", month));
    ParSet(keys, "rok", FormatNumZero("@@@@", year));
    ParSet(keys, "pocet", FormatNum("#####", totals.lines));
    ParSet(keys, "vym_zakl", FormatNum("########", totals.bases));
    ParSet(keys, "pojist", FormatNum("########", totals.premiums));
    ParSet(keys, "dne", today);
    return Status{};
}

}  // namespace zido

// The employer's annual statement of advance tax as its four sheets show it:
// sheet 1 (the heading, the employees by month and the refund lines), sheet
// 2 in its two parts (columns 1 to 5 and 6 to 10 of the twelve months) and
// sheet 4 (the recapitulation and the persons). All values are the texts of
// the sheets' fields under their names; these are the rules over those
// texts without the windows (tax/Mzvd.h): the prefill from the monthly rows
// (tax/MonthData.h), the company and FIRMA.PAR, the recomputation of the
// totals, and the names of the value files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tax/MonthData.h"

namespace zido {

struct tCompany;

// Sheet 1, sheet 2 part 1, sheet 2 part 2 and sheet 4, as the windows
// Tfmzvd_1 to Tfmzvd_4 number them.
inline constexpr int kStatementSheets = 4;

// Where a sheet's box stands, for a message: " na 1. listu", " na 2. listu,
// 1. části".
std::string StatementSheetPlace(int sheet);

// The texts of the four sheets by sheet (1 to 4) and field name.
class StatementTexts {
public:
    virtual ~StatementTexts() = default;
    // Empty for a name the sheet does not have.
    virtual std::string Get(int sheet, std::string_view name) const = 0;
    // Nothing for a name the sheet does not have.
    virtual void Set(int sheet, std::string_view name, std::string text) = 0;
    // A box as a message names it: by its name and sheet; the sheets' own
    // windows name it as their key lines do.
    virtual std::string Named(int sheet, std::string_view name) const;
};

// The recomputation (vypocet_r): the row labels 8 and 9 of sheet 2 part 2,
// the column totals of both parts and sheet 4's recapitulation and
// difference, from the texts as they stand.
void RecomputeStatement(StatementTexts& texts);

// Sheet 2 part 1 from the monthly rows in file order, with sheet 1's
// employees by month, refund lines (the first three refunds, each with the
// following month's code, December's "12"), refund total and bonus total.
// A row whose month is not 1 to 12 changes nothing; what a row does not
// set keeps its text.
void PrefillFirstPart(const std::vector<tMonthDataRecord>& rows, StatementTexts& texts);
// Sheet 2 part 2 from the monthly rows: columns 6 to 10 and the paid.
void PrefillSecondPart(const std::vector<tMonthDataRecord>& rows, StatementTexts& texts);
// Sheet 1's heading: the period of the year and the company.
void PrefillCompany(const tCompany& company, int year, StatementTexts& texts);
// Sheet 1's addressee: the tax office as the form names it and the number
// of its workplace, both of the firm's parameters for the statements, as
// the file for the portal takes them.
void PrefillTaxOffice(std::string_view office, std::string_view workplace, StatementTexts& texts);
// Sheet 4's persons from FIRMA.PAR as loaded (values padded to their
// widths), the date 'DDMMYYYY' given.
void PrefillPersons(std::string_view dateDdmmyyyy, StatementTexts& texts);

// The keys each sheet keeps in its value file; sheet 1 loads a few it does
// not save (ekod, edatum: a loaded set empties them) and saves two it does
// not load (efu, efumisto).
std::vector<std::string> StatementSaveKeys(int sheet);
std::vector<std::string> StatementLoadKeys(int sheet);
// What "Vymaž obsah" empties on a sheet.
std::vector<std::string> StatementClearedFields(int sheet);

// The year file of sheets 2 to 4: "mzvd." and characters 2 to 4 of the
// year (2025: "mzvd.025").
std::string StatementYearFile(int year);
// The default set of sheet 1 in the working folder.
inline constexpr std::string_view kStatementDefaultSet = "mzvd_1.rzd";
// A chosen set name with the extension ".rzd" (replacing another).
std::string StatementSetName(std::string_view chosen);

}  // namespace zido

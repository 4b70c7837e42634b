// The files the employer files through the tax administration's portal:
// the annual statement of advance tax (DPZVD6) and the annual statement of
// withholding tax (DPSVD2), and the request for remittance of the tax bonus
// (DPZMB1). They share one frame: the envelope "Pisemnost"
// with the document element, records "Veta*" that carry their values in
// attributes, the taxpayer record VetaP, the place asked and remembered
// under the writer's keys of MZ.PAR, and the closing message.
//
// The documents are built from their sources without windows (the sheets'
// texts, the company, FIRMA.PAR, the year's archives, the month totals)
// and checked, value by value, against the published schema of the form,
// which the program carries: a value the tax administration would refuse
// is said, naming its attribute, and no file is written. Amounts are
// numbers with a leading minus (the statement of advance tax in whole
// crowns, the statement of withholding tax with two decimals); an empty
// value is left out rather than written empty.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/Firmpar.h"
#include "registers/MzFma.h"
#include "services/common/xmlwriter.h"
#include "tax/StatementSheets.h"

namespace zido {

// The schemas carried inside the program.
extern const std::string_view kDpzvd6Xsd;
extern const std::string_view kDpsvd2Xsd;
extern const std::string_view kDpzmb1Xsd;

// The taxpayer as the filings read it.
struct EpoTaxpayer {
    tCompany company{};
    tFirmParams params{};  // padded to their widths, "P" for a blank type
    // FIRMA.PAR as stored: the tax office, its workplace, the taxpayer type.
    std::string office, workplace, type;
    // The ZÚJ code of the place of work (VetaB of DPZVD6).
    std::string municipalityCode;
};

// An employee of the year's archive with the year's sums of the payroll-
// sheet keys the annex of non-residents needs.
struct EpoForeignEmployee {
    tEmployee employee{};
    long double wages = 0;     // keys 180 + 187
    long double income = 0;    // keys 180 + 185 + 187 + 280
    long double advances = 0;  // key 334
    long double withheld = 0;  // keys 334 + 321
    long double rewards = 0;   // keys 110 + 111
};

// Whether an employee belongs to the annex: a citizenship other than the
// Czech one, and income in the year.
bool EpoNonResident(const EpoForeignEmployee& e);
// The days of employment in the year: calendar days from 2017, Mondays to
// Fridays before.
int EpoEmploymentDays(std::string_view hireDate, std::string_view leaveDate, int year);

// An amount as the sheets show it ("  1 234-", "-12", "") as a number of
// whole crowns ("-1234"); empty for an empty text.
std::string EpoCrowns(std::string_view shown);
// An amount with two decimals ("-1300.00").
std::string EpoAmount(long double v);

// The documents. Each refuses (the reason in `refusal`, nothing returned)
// a value its schema does not allow, or a taxpayer without what the form
// requires.
std::optional<XmlWriter> Dpzvd6Document(const StatementTexts& sheets, const EpoTaxpayer& taxpayer,
                                        const std::vector<EpoForeignEmployee>& employees, int year,
                                        std::string& refusal);
struct EpoWithholdingMonths {
    std::array<long double, 12> withheld{};  // A(m): key 321
    std::array<long double, 12> key325{};    // B(m): key 325
};
std::optional<XmlWriter> Dpsvd2Document(const EpoWithholdingMonths& months, const EpoTaxpayer& taxpayer, int year,
                                        std::string& refusal);
bool Dpsvd2NothingWithheld(const EpoWithholdingMonths& months);

// The request for remittance of the tax bonus (DPZMB1) from the texts of
// its page by the names of its boxes (eME, eML336, eUCET, ...): the month,
// the pay date and the amounts of the closing that found the shortfall, the
// employer, and the remittance to the account or, without one, by postal
// order to the employer's address. A request the tax administration would
// refuse (no month or pay date, amounts that do not make a shortfall, a
// value its schema does not allow) is said instead, naming the box of the
// page as `names` name it.
using BonusRequestTexts = std::map<std::string, std::string>;
std::optional<XmlWriter> Dpzmb1Document(const BonusRequestTexts& page, const EpoTaxpayer& taxpayer,
                                        std::string& refusal, const XmlBoxNames& names = {});

// The taxpayer of the run: the company record (record 1 of the company
// file), FIRMA.PAR as it stands (loaded, and as stored), the code of the place of work
// (the company's, else the municipality list's code of its town).
EpoTaxpayer LoadEpoTaxpayer(const tCompany& company);
// The annex's employees of the chosen year from its archives; a failure
// is said and gives none.
std::vector<EpoForeignEmployee> LoadEpoForeignEmployees();

// The list of tax offices and their workplaces that comes with the program,
// one a line: the number first, the name after it.
inline constexpr std::string_view kTaxOfficeList = "\\MZ8\\fu_cisla.txt";
// The name the list's text gives the office or workplace of that number;
// empty when it names none.
std::string TaxOfficeNameIn(std::string_view listText, std::string_view number);
// The office of that number as a form names it: its name in the program's
// list, the number itself when the list lacks it.
std::string TaxOfficeShown(std::string_view number);

// The names the two statements' files are offered under (keys ROZU_* and
// ROZUSRD_* of MZ.PAR): the stem and the year they state.
inline constexpr std::string_view kDpzvd6NameStem = "rozu";
inline constexpr std::string_view kDpsvd2NameStem = "rozuSRD";
std::string Dpzvd6DefaultName(int year);
std::string Dpsvd2DefaultName(int year);

// Nothing withheld in the whole year: the advance tax withheld (column 2 of
// the sheets' total), the withholding tax of keys 321 and 325.
bool Dpzvd6NothingWithheld(const StatementTexts& sheets);

// The advance-tax statement's file of the chosen year from the texts of
// its sheets: the place asked, the file written, "Vytvořen soubor <path>"
// said. Nothing but the message when a value is refused; a year with
// nothing withheld is said and the file written only when wanted.
void WriteDpzvd6File(const StatementTexts& sheets, const tCompany& company);
// The withholding-tax statement's file from the month totals of the chosen
// year, as the advance-tax one; "Vytvořen soubor za rok <year>: <path>" said.
void WriteDpsvd2File(const EpoWithholdingMonths& months, const tCompany& company);

// The request's file: the place asked (keys DANBON_* of MZ.PAR, the folder
// "XML" when none is typed), the file written, "Vytvořen soubor <path>"
// said.
inline constexpr std::string_view kDpzmb1DefaultName = "dan_bon";
void WriteDpzmb1File(const BonusRequestTexts& page, const tCompany& company, const XmlBoxNames& names = {});

// The tax administration's page for uploading a filing file.
inline constexpr std::string_view kEpoPortal = "https://adisspr.mfcr.cz/pmd/epo/formulare";

}  // namespace zido

// The record sheets of a year as one file of the published ELDP09 schema
// for the social-security administration: the root RELDP and one eldp09
// element per sheet, every value checked against the schema as it is added.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/common/xmlschema.h"
#include "services/common/xmlwriter.h"
#include "services/records/EldpRecord.h"

namespace zido {

inline constexpr std::string_view kEldpNamespace = "http://schemas.cssz.cz/ELDP09";
// The version of the published schema the files declare.
inline constexpr std::string_view kEldpSchemaVersion = "2009.1";
// The schema of the file, carried inside the program.
extern const std::string_view kEldp09Xsd;
// The schema read once; its failure says why.
const Result<XmlSchema>& EldpSchema();

// What every sheet of the file shares.
struct EldpXmlContext {
    std::string year;             // 'YYYY'
    tFirmReportData company;      // the company's data for the reports to the administration
    std::string preparationDate;  // 'DD.MM.YYYY'
    // The whole post office of each employee's card (CardPostOffices).
    std::unordered_map<std::string, std::string> postOffices{};
};

// The whole post office of every card, by personal number.
std::unordered_map<std::string, std::string> CardPostOffices(std::span<const tEmployee> employees);
// The post office the file names for a sheet. The sheet keeps only the
// first five characters of it; the administration gets the whole name
// they begin: the card's post office, else the sheet's town. Five
// characters that begin neither (typed on the sheet) are the name as they
// stand.
std::string SheetPostOffice(const tEldpRecord& sheet, const EldpXmlContext& c);

// The period rows that carry a code.
int CodedRows(const tEldpRecord& sheet);
// What the sheet's dates lack for the file of the year ('YYYY'), in the
// program's words: the birth date, the first and the last day of every
// period row that has a code (but a row of what was paid after the end of
// the employment, which may have none), the hire date, and for a
// corrective sheet the date of the sheet it replaces, each a day of the
// calendar; empty when the dates are there.
std::string SheetDatesMissing(const tEldpRecord& sheet, std::string_view year);
// The message of a sheet without a coded row, which the file cannot take.
std::string IncompleteSheetMessage(const tEldpRecord& sheet);

// The sheet as the run's messages name it: "Os.č. 00006 Veselá".
std::string SheetNamed(const tEldpRecord& sheet);

// What the file makes of one sheet of the year: the sheet as filed, the
// rows that report no insurance (RowReportsNoInsurance) left out and the
// others moved up in their order; a sheet left with no row is not filed,
// nor one that lacks a date it must carry, nor any sheet while the date of
// preparation ('DD.MM.YYYY') is no day. A sheet without its hire date
// leaves out no row: its rows without a start may be the card's fault.
struct SheetFiling {
    enum class Outcome { kFiled, kLeftOut, kRefused };
    Outcome outcome = Outcome::kFiled;
    tEldpRecord sheet{};
    // Why the sheet is left out or refused, naming it; for a filed sheet,
    // the rows left out of it (empty when none).
    std::string note;
};
SheetFiling SheetForFile(const tEldpRecord& sheet, std::string_view year, std::string_view preparationDate);

// The declaration and the opened root.
void BeginRecordSheetXml(XmlWriter& x);
// One eldp09 element; `sequence` from 1.
void WriteSheetElement(XmlWriter& x, const tEldpRecord& sheet, int sequence, const EldpXmlContext& c);
void EndRecordSheetXml(XmlWriter& x);

}  // namespace zido

// The record sheets of a year as one file of the published ELDP09 schema
// for the social-security administration: the root RELDP and one eldp09
// element per sheet, every value checked against the schema as it is added.
#pragma once

#include <string>
#include <string_view>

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
};

// The period rows that carry a code.
int CodedRows(const tEldpRecord& sheet);
// The message of a sheet without a coded row, which the file cannot take.
std::string IncompleteSheetMessage(const tEldpRecord& sheet);

// The declaration and the opened root.
void BeginRecordSheetXml(XmlWriter& x);
// One eldp09 element; `sequence` from 1.
void WriteSheetElement(XmlWriter& x, const tEldpRecord& sheet, int sequence, const EldpXmlContext& c);
void EndRecordSheetXml(XmlWriter& x);

}  // namespace zido

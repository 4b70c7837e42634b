// The two exports of a record-file window's rows for other programs: a
// semicolon-separated text for spreadsheets and word processors, and a
// dBASE III table. Both are built whole in memory from the field
// descriptors and the rows' field values (as UnpackRecord gives them), so
// that the window writes the file in one step and a failed write never
// leaves half a file behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/records/SoubFields.h"

namespace zido {

// The field values of one exported record, one per field in field order.
using ExportRow = std::vector<std::string>;

// "XLS\" + the last path element of the data file (cut to 50 characters)
// with its last three characters replaced: the rest upper-cased, then
// "CSV" ("C:\DATA\zdravpoj.dta" -> "XLS\ZDRAVPOJ.CSV").
std::string CsvExportName(std::string_view fullPath);
// "\ORBENA3W\" + the file name as the window was set up with (without a
// leading '=' and without folders), its part before the first '.',
// upper-cased, + ".DBF".
std::string DbfExportName(std::string_view fileName);

// The semicolon-separated text (code page 1250, CR LF): the labels padded
// and cut to the fields' widths, the fields' type codes as two digits, then
// one line per row. Texts and dates are quoted, a quote inside a text is
// doubled so that the columns stay apart; numbers get a decimal comma; an
// 8-character date of the kinds "D" and "d" is written 'DDMMYY'.
std::string CsvExportText(std::span<const tSoubField> fields, const std::vector<ExportRow>& rows);

// The dBASE III field of a window's field.
struct DbfField {
    std::string name;         // at most 10 characters, upper-cased
    char type = 'C';          // 'C' text, 'N' number, 'D' date
    std::uint8_t length = 0;  // the field's width; 8 for dates
    std::uint8_t decimals = 0;
};
DbfField DbfFieldOf(const tSoubField& field);
// The bytes of one value in a record of the table: texts padded with
// blanks, numbers right-aligned with a decimal point, dates 'YYYYMMDD'
// (blank when there is no date); never more than the field's length.
std::string DbfValue(const DbfField& dbf, std::string_view value);

// The whole table: header, field descriptors, 0x0D, the records (each
// begun by a blank: not deleted), and the end mark 0x1A.
std::string DbfExportBytes(std::span<const tSoubField> fields, const std::vector<ExportRow>& rows);

}  // namespace zido

// The tables of the unified report that the program folder holds (the
// concept list "\MZ8\JMHZ\JHcis.dta" and the code tables of
// "\mz8\jmhz\"): the program delivers each as a text beside its record
// file, one record a line (UTF-8), the fields' texts separated by tabs as
// they would be typed in the edit window. A record file that is missing or
// empty is made from its text before the table is opened; one that holds
// records is never replaced, so what the user keeps in it stays. Lines
// beginning with '#' are notes of the text (the version of the data
// dictionary it was taken from), not records.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/records/RecordFields.h"

namespace zido {

// The text a table's record file is made from: the same path with ".TXT"
// in place of its extension.
std::string TableTextPath(std::string_view recordFile);

// Makes the record file (a program path) from its text when the file is
// missing or empty and the text is there, and again when the text is newer
// than the file (a table delivered since the file was made; what was changed
// in the file is then replaced by the delivered table). The refusal of a
// text (a wrong field, a line of the wrong kind) names the line and the file
// and nothing is written: a file made before stays. True when the file
// holds records afterwards.
bool DeliverProgramTable(std::span<const RecordField> fields, std::string_view recordFile);

// The notes of a table's text: its lines beginning with '#', without it,
// joined by blanks (empty when the text has none or is missing).
std::string TableTextNotes(std::string_view recordFile);

}  // namespace zido

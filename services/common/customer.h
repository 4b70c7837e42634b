// The organisation name shown in the report viewer and in spreadsheet
// exports, and the report heading built from it: the station settings "ZAK1", "ZAK2" and "ZAK3" of
// "master.job" joined, padded with blanks and cut to 24 characters.
#pragma once

#include <string>

namespace zido {

// From the station's own "master.job".
std::string CustomerName();
// From the "master.job" of the data folder (used at start-up).
std::string DataCustomerName();

// The station's report heading MONPAR, printed at the left of the title line
// of every listing page: the station's "master.job" key "MONPAR" when it is
// set, otherwise the customer name; upper-cased, padded with blanks and cut
// to 24 characters. A value of "master.job" holds at most 8 characters, so a
// heading longer than that comes from the three parts of the customer name.
// The start-up reads it once into the settings (Settings().MONPAR).
std::string ReportHeading();

}  // namespace zido

// The organisation name shown at the left of every report page header and in
// spreadsheet exports: the station settings "ZAK1", "ZAK2" and "ZAK3" of
// "master.job" joined, padded with blanks and cut to 24 characters.
#pragma once

#include <string>

namespace zido {

// From the station's own "master.job".
std::string CustomerName();
// From the "master.job" of the data folder (used at start-up).
std::string DataCustomerName();

}  // namespace zido

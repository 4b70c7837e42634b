// A card of the demo company made that of a citizen of Slovakia, born in
// Bratislava, living there and staying in Brno; his birth number is the
// test's to give.
#pragma once

#include "employees/Employee.h"
#include "services/cp.h"

namespace zido::testing {

inline void MakeSlovakStayingInBrno(tEmployee& e) {
    e.citizenship = "SK";
    e.birthPlace = "Bratislava";
    e.street = "Dunajská 12"_cp;
    e.town = "Bratislava";
    e.postCode = "81108";
    e.czStreet = "Kounicova";
    e.czHouseNo = "41";
    e.czTown = "Brno";
    e.czPostCode = "60200";
}

}  // namespace zido::testing

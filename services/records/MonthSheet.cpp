/*
 * Forms a month sheet's file name, folding month and year into 00 to 99: 2026 gives 26, -1 gives
 * 99.
 */
#include "services/records/MonthSheet.h"

#include <cstdio>

namespace zido {

std::string MonthSheetFileName(int month, int year) {
    char name[20];
    std::snprintf(name, sizeof name, "mzso%02d%02d.dta", ((month % 100) + 100) % 100, ((year % 100) + 100) % 100);
    return name;
}

}  // namespace zido

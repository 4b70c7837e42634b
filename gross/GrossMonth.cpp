#include "gross/GrossMonth.h"

#include <algorithm>

#include "services/cp.h"

namespace zido {

const std::array<std::string_view, kTypedWageTypes> WageTypeNames = {
    "00 - ",
    "01 - Fix, prémie %"_cpv,
    "02 - Fix, prémie částkou"_cpv,
    "03 - Přesčasy, příplatky"_cpv,
    "04 - Dělená směna - příplatek "_cpv,
    "05 - Časová, prémie %, přípl.% "_cpv,
    "06 - Časová, prémie %"_cpv,
    "07 - Časová, prémie, přípl.částkou"_cpv,
    "08 - Úkolová, prémie %"_cpv,
    "09 - Úkolová, prémie, přípl.částkou"_cpv,
    "10 - Tarifní mzda"_cpv,
    "11 - Mzda řidičů"_cpv,
    "12 - Plat propočtený hodinami"_cpv,
    "13 - Dovolená-čerpání staré"_cpv,
    "14 - Náhrada za čas na služ.cestě"_cpv,
    "15 - Neplacené volno"_cpv,
    "16 - Dopočet zdrav.poj.do min.mzdy"_cpv,
    "17 - Dny, hod,z.m.,prém.,os.oh"_cpv,
    "18 - Univerzál-krácení částky"_cpv,
    "19 - Univerzál"_cpv,
    "20 - Pracovní pohotovost"_cpv,
    "21 - Proplacení dovolené"_cpv,
    "22 - Absence"_cpv,
    "23 - Dovolená-čerpání nové"_cpv,
    "24 - Školení"_cpv,
    "25 - Náhrady dle ZP (výp.ze základní mzdy)"_cpv,
    "26 - Vojenské cv., zákl.voj.služba"_cpv,
    "27 - Náhrady prům.na dovol."_cpv,
    "28 - Náhrady za dny a hod.prům.na dovolenou x zvolené %"_cpv,
    "29 - Náhrady za svátky"_cpv,
    "30",
    "31",
    "32 - Náhrada za nemoc, evid.nem. od r.2009 "_cpv,
    "33",
    "34 - Rodičovská dovolená"_cpv,
    "35",
    "36",
    "37 - Odstupné podle §67 ZP (bez SZP)"_cpv,
    "38 - Dobrov.kompenzace(odstup.se SZP)"_cpv,
    "39 - Dohoda o pracovní činnosti"_cpv,
    "40 - Dohoda o provedení práce   "_cpv,
};

namespace {

// The working-time account's names: its own text for type 3, the others as
// the gross wages name them.
constexpr int kAccountWageTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17, 18, 19, 20, 29};
constexpr std::string_view kAccountOvertimeName = "03 - Příplatky"_cpv;

constexpr auto kGrossWageTypes = [] {
    std::array<int, 37> types{};
    std::size_t n = 0;
    for (int t = 1; t <= 40; ++t)
        if (t != 33 && t != 35 && t != 36) types[n++] = t;
    return types;
}();

}  // namespace

std::span<const int> OfferedWageTypes(WageTypeTable table) {
    if (table == WageTypeTable::WorkingTime) return kAccountWageTypes;
    return kGrossWageTypes;
}

bool TableRefusesType(int type, WageTypeTable table) {
    const std::span<const int> offered = OfferedWageTypes(table);
    return std::find(offered.begin(), offered.end(), type) == offered.end();
}

std::string_view WageTypeNameOf(int type, WageTypeTable table) {
    if (table == WageTypeTable::WorkingTime) {
        if (TableRefusesType(type, table)) return {};
        if (type == 3) return kAccountOvertimeName;
    }
    if (type < 0 || type >= kTypedWageTypes) return {};
    return WageTypeNames[static_cast<std::size_t>(type)];
}

tGrossMonthValues& GrossMonth() {
    static tGrossMonthValues values;
    return values;
}

}  // namespace zido

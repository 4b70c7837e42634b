#include "gross/GrossMonth.h"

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

tGrossMonthValues& GrossMonth() {
    static tGrossMonthValues values;
    return values;
}

}  // namespace zido

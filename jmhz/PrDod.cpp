/*
 * Supplies the one addenda window of the program and tells it, by field number, which look-up
 * Enter opens in a field. The table pairs a field with a kind of look-up and, where that kind
 * needs them, a title or code table and the lists of a choice. A field without an entry gets no
 * look-up from here.
 */
#include "jmhz/PrDod.h"

#include "jmhz/Relat.h"

namespace zido {

namespace {

// Paired by position with the codes below: "Neuveden" stands at index 0 as "N" does, so an entry
// added, dropped or moved in one list needs the same change in the other.
constexpr std::string_view kWorkingRegimeItems[] = {"Neuveden", "1", "2", "3", "4"};
constexpr std::string_view kWorkingRegimeCodes[] = {"N", "1", "2", "3", "4"};
// The caption in words and its code share an index: "Dvojsměnný" at index 2 goes with "2".
constexpr std::string_view kShiftItems[] = {"Neuveden", "Jednosměnný"_cpv, "Dvojsměnný"_cpv, "Trojsměnný"_cpv};
constexpr std::string_view kShiftCodes[] = {"N", "1", "2", "3"};

// What Enter offers in the fields of the addenda.
constexpr AddendumFieldLookUp kEmployeeAddendaLookUps[] = {
    {.field = 1, .lookUp = AddendumLookUp::kEmployee},
    {.field = 4, .lookUp = AddendumLookUp::kMunicipalityCode},
    {.field = 6, .lookUp = AddendumLookUp::kMunicipalityCode},
    {.field = 8, .lookUp = AddendumLookUp::kMunicipalityCode},
    {.field = 13, .lookUp = AddendumLookUp::kPostalTown},
    {.field = 15, .lookUp = AddendumLookUp::kCountry},
    {.field = 33, .lookUp = AddendumLookUp::kYesNo, .text = "Příslušnost k cizím předpisům"_cpv},
    {.field = 34, .lookUp = AddendumLookUp::kCountry},
    {.field = 35, .lookUp = AddendumLookUp::kYesNo, .text = "Poživ.předč.star.důch."_cpv},
    {.field = 36, .lookUp = AddendumLookUp::kYesNo, .text = "Poživ.star.důch.se sníž.důch.věkem"_cpv},
    {.field = 39, .lookUp = AddendumLookUp::kMunicipalityName},
    {.field = 41, .lookUp = AddendumLookUp::kCodeTable, .text = kOccupationsTable},
    {.field = 44, .lookUp = AddendumLookUp::kCodeTable, .text = kRelationsTable},
    {.field = 45,
     .lookUp = AddendumLookUp::kChoice,
     .text = "Pracovní režim"_cpv,
     .items = kWorkingRegimeItems,
     .codes = kWorkingRegimeCodes},
    {.field = 46,
     .lookUp = AddendumLookUp::kChoice,
     .text = "Pracovní provoz"_cpv,
     .items = kShiftItems,
     .codes = kShiftCodes},
    {.field = 50, .lookUp = AddendumLookUp::kCountry},
    {.field = 55, .lookUp = AddendumLookUp::kCountry},
    {.field = 57, .lookUp = AddendumLookUp::kCodeTable, .text = kTaxOfficesTable},
};

}  // namespace

TfPrDod& fPrDod() {
    // Built on the first call and kept until the program ends, so later calls return the same
    // window with its state.
    static TfPrDod window(kEmployeeAddendaList, kEmployeeAddendaLookUps);
    return window;
}

}  // namespace zido

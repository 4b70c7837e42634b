#include "sickness/ClaimPages.h"

#include <memory>

#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "sickness/ClaimExplanations.h"
#include "sickness/Nempri25.h"
#include "sickness/Nl2009op.h"
#include "ui/base/FormHelpers.h"
#include "ui/dialogs/ClaimPage.h"

namespace zido {

namespace {

constexpr int kPageWidth = 830;
constexpr int kPageHeight = 1160;
// The captions: every later page, the third included, reads "2.strana".
std::string PageCaption(int index) {
    return index == 0 ? "Příloha k žádosti o nem.,ošetř.,mat.,vyr.přísp. - 1.strana      PŘEKONTROLUJTE A DOPLŇTE ÚDAJE NA TISKOPISU"_cp
                      : "Příloha k žádosti o nem.,ošetř.,mat.,vyr.přísp. - 2.strana  PŘEKONTROLUJTE A DOPLŇTE ÚDAJE NA TISKOPISU"_cp;
}

using Names = std::vector<std::string>;

Names operator+(Names a, const Names& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// `prefix`k for k in the range.
Names Numbered(const std::string& prefix, int from, int to) {
    Names n;
    for (int k = from; k <= to; ++k) n.push_back(prefix + std::to_string(k));
    return n;
}

// The period boxes eOd<k> / eDo<k>.
Names FromTo(const std::vector<int>& numbers) {
    Names n;
    for (int k : numbers) {
        n.push_back("eOd" + std::to_string(k));
        n.push_back("eDo" + std::to_string(k));
    }
    return n;
}

const Names kPayment = {"eucr",   "eupredc", "eucu",  "eukodb", "euspecs", "epoukazka", "eulice", "ecd",
                        "eobec",  "ePSC",    "eucizi", "eiban", "euciziu", "eunazev",   "eubanka", "euID",
                        "euIDkod", "euulice", "eucd",  "euobec", "euPSC",  "eustat"};
const Names kContact = {"eDalsi", "etel", "evyplnil", "email"};

// The first page of every set. The employee's own telephone and e-mail
// have boxes of their own: "etel" and "email" are the employer's contact
// person of the last page, which the prefill fills from the company.
Names FirstPage(std::string_view benefit) {
    Names n = {"ekod", "ekde", "enemr", "ezahr", "efirma", "eico", "evs", benefit == "OPP" ? "ePrac" : "eprac",
               "ejm",  "erc",  "etelpoj", "emailpoj", "eprijat", "eprop", "edruh", "eod", "edo"};
    for (int k = 1; k <= 12; ++k)
        for (const char* p : {"eo", "eor", "ep", "evd"}) n.push_back(p + std::to_string(k));
    n = n + Names{"easi", "eano", "ene", "ehod", "epracd"};
    const bool care = benefit == "DLO" || benefit == "OSE";
    if (!care) n.push_back("emalyp");
    if (care || benefit == "PPM") n.push_back("edloos");
    // The claim goes on (the third of the care claim's marks).
    if (care) n = n + Names{"etrvani", "eukon"};
    return n;
}

const Names kSicknessSecond = Names{"eda",    "edn",     "edruhduch", "eza",  "ezn",     "epa",    "epn",
                                    "em",     "en",      "evolnood",  "evolnodo", "ega", "egn",    "egdatnar",
                                    "eha",    "ehn",     "ehd",       "eexeka", "eexekn", "einsola", "einsoln",
                                    "efma",   "efnema"} +
                              kContact + Names{"epocpril"} + kPayment + Names{"eh", "eDuvod"};

// The maternity page's "takes up maternity" has a mark of its own: "eza"
// is the student everywhere else.
const Names kMaternitySecond =
    Names{"ePo", "eNepo", "edruhduch", "eNastPPM", "eNastPPMn", "eByl", "eNebyl", "eDatNar", "eNastupPP"} +
    Numbered("eD", 1, 4) +
    Names{"eJeExe", "eNeniExe", "ePreveden", "eJeIns", "eNeniIns", "ePrijmD1", "eJmD1", "eRCD1", "eNarD1",
          "ePrijmD2", "eJmD2", "eRCD2", "eNarD2"} +
    kContact + Names{"Epocpril"} + kPayment + Names{"eh", "eDuvod"};

const Names kPaternitySecond =
    Names{"enastotc", "ejakootec", "eprevzeti", "emrtve", "eprijmdite", "ejmenodite", "ercdite", "edatnardite"} +
    Numbered("epracovalod", 1, 4) + Numbered("epracovaldo", 1, 4) +
    Names{"ezahajil", "eodpracoval", "epracdoba", "esmenya", "esmenyn", "eVseSmenya", "evsesmenyn"} + kContact +
    Names{"Epocpril"} + kPayment + Names{"eh", "eDuvod"};

// The cared-for person's birth number is "eRcOs": the key file does not
// tell "eRc" from the employee's "erc" of the first page.
const Names kCareSecondCommon = Names{"eZamJe", "eZamNe", "ePeceM", "ePeceN", "eVyplOd", "eVyplDo", "ePojA",
                                      "ePojN",  "eCelouA", "eCelouN", "eDne",  "eSpaA",   "eSpaN",   "ePrijm",
                                      "eJmeno", "eRcOs",  "eNar",   "eVztah"} +
                                FromTo({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) +
                                Names{"eDovOd", "eDovDo", "ePrispA", "ePrispN", "eJinaA", "eJinaN", "eDalsiA",
                                      "eDalsiN"} +
                                kPayment + Names{"eh"};

const Names kLongTermSecond = kCareSecondCommon + Names{"eDomA", "eDomN", "ePrijem"};
const Names kCareSecond = kCareSecondCommon + Names{"eSpolDomA", "eSpolDomN", "eMalyP", "eNazevSkoly", "eIcoSkoly",
                                                    "eOsamelyA", "eOsamelyN", "eMa16A", "eMa16N", "eOsNemOs",
                                                    "eKarD10", "eZarUzav", "eNemocnaOs"};

// The planned shifts of the long-term care claim are the marks esmenya /
// esmenyn, as on the paternity page.
const Names kLongTermThird = Names{"eza", "ezn", "eNastupA", "eNastupN", "eZahajil", "eOdprHod", "ePracDoba",
                                   "esmenya", "esmenyn"} +
                             FromTo({31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}) + kContact +
                             Names{"ePocPril", "eDuvod"};
const Names kCareThird = Names{"eza", "ezn", "eNastupA", "eNastupN", "eOdprHod", "ePracDoba"} +
                         FromTo({31, 32, 33, 34}) + kContact + Names{"epocpril", "eDuvod", "Edit1", "Edit2"};

// What each box of the claim pages asks for. One meaning serves a name on
// every page that carries it: the pages of the six claims ask the same
// thing under the same name (the student is "eza" on every page that asks
// it, the contact person's "etel" and "email" are those of the employer).
// Where the program writes a box into the claim file, the meaning says what
// the office reads from it.
// clang-format off
constexpr BoxMeaning kClaimMeanings[] = {
    // The first page: the office, the employer, the employee, the period.
    {"ekod", "kód OSSZ"_cpv},
    {"ekde", "název OSSZ"_cpv},
    {"enemr", "číslo rozhodnutí o vzniku sociální události"_cpv},
    {"ezahr", "cizinecký prvek: pojištění v cizině (X)"_cpv},
    {"efirma", "název zaměstnavatele"_cpv},
    {"eico", "IČ zaměstnavatele"_cpv},
    {"evs", "variabilní symbol zaměstnavatele"_cpv},
    {"eprac", "příjmení zaměstnance"_cpv},
    {"ePrac", "příjmení zaměstnance"_cpv},
    {"ejm", "jméno zaměstnance"_cpv},
    {"erc", "rodné číslo zaměstnance"_cpv},
    {"etelpoj", "telefon zaměstnance"_cpv},
    {"emailpoj", "e-mail zaměstnance"_cpv},
    {"eprijat", "zaměstnán od"_cpv, BoxKind::kDottedDate},
    {"eprop", "zaměstnán do (jen při skončení zaměstnání)"_cpv, BoxKind::kDottedDate},
    {"edruh", "druh činnosti (kód)"_cpv},
    {"eod", "rozhodné období od"_cpv, BoxKind::kDottedDate},
    {"edo", "rozhodné období do"_cpv, BoxKind::kDottedDate},
    {"easi", "pravděpodobný měsíční příjem (celé Kč)"_cpv},
    {"eano", "v den vzniku nároku pracoval: ano (X)"_cpv},
    {"ene", "v den vzniku nároku pracoval: ne (X)"_cpv},
    {"ehod", "hodiny odpracované v den vzniku nároku"_cpv},
    {"epracd", "pracovní doba podle rozvrhu v ten den (hodiny)"_cpv},
    {"emalyp", "příjem ze zaměstnání malého rozsahu"_cpv},
    {"edloos", "nárok na dávku vzniká (X)"_cpv},
    {"etrvani", "nárok na dávku trvá (X)"_cpv},
    {"eukon", "nárok na dávku končí (X)"_cpv},
    // The employer's statements of the sickness and compensatory pages.
    {"eda", "pobírá důchod (X)"_cpv},
    {"edn", "nepobírá důchod (X)"_cpv},
    {"edruhduch", "druh důchodu"_cpv},
    {"eza", "je student (X)"_cpv},
    {"ezn", "není student (X)"_cpv},
    {"epa", "událost spadá do školních prázdnin (X)"_cpv},
    {"epn", "událost nespadá do školních prázdnin (X)"_cpv},
    {"em", "má dobu volna před prvním zaměstnáním (X)"_cpv},
    {"en", "nemá dobu volna před prvním zaměstnáním (X)"_cpv},
    {"efma", "pracovní volno bez náhrady příjmu: ano (X)"_cpv},
    {"efnema", "pracovní volno bez náhrady příjmu: ne (X)"_cpv},
    {"evolnood", "pracovní volno bez náhrady příjmu od"_cpv, BoxKind::kDottedDate},
    {"evolnodo", "pracovní volno bez náhrady příjmu do"_cpv, BoxKind::kDottedDate},
    {"ega", "nastupuje na peněžitou pomoc v mateřství (X)"_cpv},
    {"egn", "nenastupuje na peněžitou pomoc v mateřství (X)"_cpv},
    {"egdatnar", "datum narození dítěte"_cpv, BoxKind::kDottedDate},
    {"eha", "byla převedena na jinou práci (X)"_cpv},
    {"ehn", "nebyla převedena na jinou práci (X)"_cpv},
    {"ehd", "den převedení na jinou práci"_cpv, BoxKind::kDottedDate},
    {"eexeka", "exekuce: je (X)"_cpv},
    {"eexekn", "exekuce: není (X)"_cpv},
    {"einsola", "insolvence: je (X)"_cpv},
    {"einsoln", "insolvence: není (X)"_cpv},
    {"Edit3", "pole na konci tiskopisu; program je nevyplňuje"_cpv},
    // The maternity page.
    {"ePo", "pobírá důchod (X)"_cpv},
    {"eNepo", "nepobírá důchod (X)"_cpv},
    {"eNastPPM", "nastupuje na peněžitou pomoc v mateřství (X)"_cpv},
    {"eNastPPMn", "nenastupuje na peněžitou pomoc v mateřství (X)"_cpv},
    {"eByl", "otázka tiskopisu eByl/eNebyl: ano (X); do XML se nepíše"_cpv},
    {"eNebyl", "otázka tiskopisu eByl/eNebyl: ne (X); do XML se nepíše"_cpv},
    {"eDatNar", "datum narození dítěte"_cpv, BoxKind::kDottedDate},
    {"eNastupPP", "peněžitá pomoc v mateřství ode dne"_cpv, BoxKind::kDottedDate},
    {"eD1", "důvod péče ROZ: převzetí dítěte na základě rozhodnutí (X)"_cpv},
    {"eD2", "důvod péče DOH: dohoda s matkou dítěte (X)"_cpv},
    {"eD3", "důvod péče ONE: matka nemůže pečovat pro nemoc (X)"_cpv},
    {"eD4", "důvod péče UMR: úmrtí matky dítěte (X)"_cpv},
    {"eJeExe", "exekuce: je (X)"_cpv},
    {"eNeniExe", "exekuce: není (X)"_cpv},
    {"ePreveden", "byla převedena na jinou práci (X)"_cpv},
    {"eJeIns", "insolvence: je (X)"_cpv},
    {"eNeniIns", "insolvence: není (X)"_cpv},
    {"ePrijmD1", "1. dítě: příjmení"_cpv},
    {"eJmD1", "1. dítě: jméno"_cpv},
    {"eRCD1", "1. dítě: rodné číslo"_cpv},
    {"eNarD1", "1. dítě: datum narození"_cpv, BoxKind::kDottedDate},
    {"ePrijmD2", "2. dítě: příjmení"_cpv},
    {"eJmD2", "2. dítě: jméno"_cpv},
    {"eRCD2", "2. dítě: rodné číslo"_cpv},
    {"eNarD2", "2. dítě: datum narození"_cpv, BoxKind::kDottedDate},
    // The paternity page.
    {"enastotc", "otcovská ode dne"_cpv, BoxKind::kDottedDate},
    {"ejakootec", "1. značka (X) za dnem nástupu na otcovskou; do XML se nepíše"_cpv},
    {"eprevzeti", "2. značka (X) za dnem nástupu na otcovskou; do XML se nepíše"_cpv},
    {"emrtve", "3. značka (X) za dnem nástupu na otcovskou; do XML se nepíše"_cpv},
    {"eprijmdite", "dítě: příjmení"_cpv},
    {"ejmenodite", "dítě: jméno"_cpv},
    {"ercdite", "dítě: rodné číslo"_cpv},
    {"edatnardite", "dítě: datum narození"_cpv, BoxKind::kDottedDate},
    {"ezahajil", "den návratu do práce"_cpv, BoxKind::kDottedDate},
    {"eZahajil", "den návratu do práce"_cpv, BoxKind::kDottedDate},
    {"eodpracoval", "hodiny odpracované v poslední den před dávkou"_cpv},
    {"eOdprHod", "hodiny odpracované v poslední den před dávkou"_cpv},
    {"epracdoba", "pracovní doba v poslední den před dávkou (hodiny)"_cpv},
    {"ePracDoba", "pracovní doba v poslední den před dávkou (hodiny)"_cpv},
    {"esmenya", "má v době dávky plánované směny: ano (X)"_cpv},
    {"esmenyn", "má v době dávky plánované směny: ne (X)"_cpv},
    {"eVseSmenya", "plánované směny všechny odpracoval: ano (X)"_cpv},
    {"evsesmenyn", "plánované směny všechny odpracoval: ne (X)"_cpv},
    // The care pages.
    {"eZamJe", "otázka tiskopisu eZamJe/eZamNe: ano (X); do XML se nepíše"_cpv},
    {"eZamNe", "otázka tiskopisu eZamJe/eZamNe: ne (X); do XML se nepíše"_cpv},
    {"ePeceM", "v době péče má volno bez náhrady příjmu: ano (X)"_cpv},
    {"ePeceN", "v době péče má volno bez náhrady příjmu: ne (X)"_cpv},
    {"eVyplOd", "dávku žádá ode dne"_cpv, BoxKind::kDottedDate},
    {"eVyplDo", "dávku žádá do dne"_cpv, BoxKind::kDottedDate},
    {"ePojA", "převeden na jinou práci: ano (X)"_cpv},
    {"ePojN", "převeden na jinou práci: ne (X)"_cpv},
    {"eDne", "den převedení na jinou práci"_cpv, BoxKind::kDottedDate},
    {"eCelouA", "otázka tiskopisu eCelouA/eCelouN: ano (X); do XML se nepíše"_cpv},
    {"eCelouN", "otázka tiskopisu eCelouA/eCelouN: ne (X); do XML se nepíše"_cpv},
    {"eSpaA", "otázka tiskopisu eSpaA/eSpaN: ano (X); do XML se nepíše"_cpv},
    {"eSpaN", "otázka tiskopisu eSpaA/eSpaN: ne (X); do XML se nepíše"_cpv},
    {"ePrijm", "ošetřovaná osoba: příjmení"_cpv},
    {"eJmeno", "ošetřovaná osoba: jméno"_cpv},
    {"eRcOs", "ošetřovaná osoba: rodné číslo"_cpv},
    {"eNar", "ošetřovaná osoba: datum narození"_cpv, BoxKind::kDottedDate},
    {"eVztah", "vztah k ošetřované osobě"_cpv},
    {"eDovOd", "období za otázkou eSpaA/eSpaN: od"_cpv},
    {"eDovDo", "období za otázkou eSpaA/eSpaN: do"_cpv},
    {"ePrispA", "nárok na peněžitou pomoc v mateřství má jiná osoba: ano (X)"_cpv},
    {"ePrispN", "nárok na peněžitou pomoc v mateřství má jiná osoba: ne (X)"_cpv},
    {"eJinaA", "otázka tiskopisu eJinaA/eJinaN: ano (X); do XML se nepíše"_cpv},
    {"eJinaN", "otázka tiskopisu eJinaA/eJinaN: ne (X); do XML se nepíše"_cpv},
    {"eDalsiA", "otázka tiskopisu eDalsiA/eDalsiN: ano (X); do XML se nepíše"_cpv},
    {"eDalsiN", "otázka tiskopisu eDalsiA/eDalsiN: ne (X); do XML se nepíše"_cpv},
    {"eDomA", "otázka tiskopisu eDomA/eDomN: ano (X); do XML se nepíše"_cpv},
    {"eDomN", "otázka tiskopisu eDomA/eDomN: ne (X); do XML se nepíše"_cpv},
    {"eSpolDomA", "žije s ošetřovanou osobou v domácnosti: ano (X)"_cpv},
    {"eSpolDomN", "žije s ošetřovanou osobou v domácnosti: ne (X)"_cpv},
    {"ePrijem", "příjem v době péče (Kč)"_cpv},
    {"eMalyP", "příjem ze zaměstnání malého rozsahu"_cpv},
    {"eNazevSkoly", "název uzavřené školy nebo zařízení"_cpv},
    {"eIcoSkoly", "IČ uzavřené školy nebo zařízení"_cpv},
    {"eOsamelyA", "je osamělý: ano (X)"_cpv},
    {"eOsamelyN", "je osamělý: ne (X)"_cpv},
    {"eMa16A", "má v péči dítě do 16 let: ano (X)"_cpv},
    {"eMa16N", "má v péči dítě do 16 let: ne (X)"_cpv},
    {"eOsNemOs", "důvod: ošetřování nemocné osoby (X)"_cpv},
    {"eKarD10", "důvod: karanténa dítěte do 10 let (X)"_cpv},
    {"eZarUzav", "důvod: uzavření školy nebo zařízení (X)"_cpv},
    {"eNemocnaOs", "důvod: onemocněla osoba, která jinak pečuje (X)"_cpv},
    {"eNastupA", "v den nástupu na dávku pracoval: ano (X)"_cpv},
    {"eNastupN", "v den nástupu na dávku pracoval: ne (X)"_cpv},
    {"Edit1", "1. pole na konci tiskopisu; program je nevyplňuje"_cpv},
    {"Edit2", "2. pole na konci tiskopisu; program je nevyplňuje"_cpv},
    // The contact person and the enclosures of every last page.
    {"eDalsi", "další sdělení"_cpv},
    {"evyplnil", "vyplnil: kontaktní osoba zaměstnavatele"_cpv},
    {"etel", "telefon kontaktní osoby zaměstnavatele"_cpv},
    {"email", "e-mail kontaktní osoby zaměstnavatele"_cpv},
    {"epocpril", "počet příloh"_cpv},
    {"Epocpril", "počet příloh"_cpv},
    {"ePocPril", "počet příloh"_cpv},
    {"eh", "pole před důvodem (eDuvod); program je nevyplňuje"_cpv},
    {"eDuvod", "důvod"_cpv},
    // The payment.
    {"eucr", "výplata na účet v ČR (X)"_cpv},
    {"eupredc", "účet v ČR: předčíslí"_cpv},
    {"eucu", "účet v ČR: číslo účtu"_cpv},
    {"eukodb", "kód banky"_cpv},
    {"euspecs", "účet v ČR: specifický symbol"_cpv},
    {"epoukazka", "výplata poštovní poukázkou (X)"_cpv},
    {"eulice", "adresa pro poukázku: ulice"_cpv},
    {"ecd", "adresa pro poukázku: číslo popisné"_cpv},
    {"eobec", "adresa pro poukázku: obec"_cpv},
    {"ePSC", "adresa pro poukázku: PSČ"_cpv},
    {"eucizi", "výplata na účet v cizině (X)"_cpv},
    {"eiban", "účet v cizině: IBAN"_cpv},
    {"euciziu", "účet v cizině: číslo účtu"_cpv},
    {"eunazev", "účet v cizině: název účtu příjemce"_cpv},
    {"eubanka", "účet v cizině: název banky"_cpv},
    {"euID", "účet v cizině: typ identifikace banky"_cpv},
    {"euIDkod", "účet v cizině: identifikace banky (kód)"_cpv},
    {"euulice", "adresa banky: ulice"_cpv},
    {"eucd", "adresa banky: číslo popisné"_cpv},
    {"euobec", "adresa banky: obec"_cpv},
    {"euPSC", "adresa banky: PSČ"_cpv},
    {"eustat", "adresa banky: stát"_cpv},
};
// clang-format on

// The numbered boxes: the twelve months of the decisive period, the periods
// of care, of the shift schedule and of work during the benefit.
const std::vector<BoxMeaning>& NumberedClaimMeanings() {
    struct Text {
        std::string name, meaning;
        BoxKind kind = BoxKind::kText;
    };
    static const std::vector<Text> texts = [] {
        std::vector<Text> t;
        const auto period = [&t](const std::string& from, const std::string& to, int k, const std::string& what, int n) {
            const std::string row = what + ", " + std::to_string(n) + ". období: "_cp;
            t.push_back({from + std::to_string(k), row + "od", BoxKind::kDottedDate});
            t.push_back({to + std::to_string(k), row + "do", BoxKind::kDottedDate});
        };
        for (int k = 1; k <= 12; ++k) {
            const std::string row = "rozhodné období, "_cp + std::to_string(k) + ". řádek: "_cp;
            t.push_back({"eo" + std::to_string(k), row + "měsíc"_cp});
            t.push_back({"eor" + std::to_string(k), row + "rok"});
            t.push_back({"ep" + std::to_string(k), row + "započitatelný příjem"_cp});
            t.push_back({"evd" + std::to_string(k), row + "vyloučené dny"_cp});
        }
        for (int k = 1; k <= 10; ++k) period("eOd", "eDo", k, "pečoval ve dnech"_cp, k);
        for (int k = 31; k <= 36; ++k) period("eOd", "eDo", k, "rozvrh směn"_cp, k - 30);
        for (int k = 37; k <= 42; ++k) period("eOd", "eDo", k, "pracoval v době dávky"_cp, k - 36);
        for (int k = 1; k <= 4; ++k) period("epracovalod", "epracovaldo", k, "pracoval v době otcovské"_cp, k);
        return t;
    }();
    static const std::vector<BoxMeaning> meanings = [] {
        std::vector<BoxMeaning> m;
        for (const Text& t : texts) m.push_back({t.name, t.meaning, t.kind});
        return m;
    }();
    return meanings;
}

struct SetDef {
    const char* benefit;
    const char* slipCase;
    const char* windows[3];
    const char* image;  // "\mz8\prilnem2025_" + page + ".jpg"
    const Names* later[2];
};

const SetDef kSets[] = {
    {"NEM", "NEMOC", {"fmzsp_n1_25", "fmzsp_n2_25", nullptr}, "\\mz8\\prilnem2025_", {&kSicknessSecond, nullptr}},
    {"PPM", "MAT.D", {"fmzsp_M1_25", "fmzsp_M2_25", nullptr}, "\\mz8\\prilMat2025_", {&kMaternitySecond, nullptr}},
    {"OPP", "OTCOV", {"fmzsp_O1_25", "fmzsp_O2_25", nullptr}, "\\mz8\\prilOtc2025_", {&kPaternitySecond, nullptr}},
    {"VPM", "VYR.P", {"fmzsp_V1_25", "fmzsp_V2_25", nullptr}, "\\mz8\\prilVyr2025_", {nullptr, nullptr}},
    {"DLO", "DLOOS", {"fmzsp_D1_25", "fmzsp_D2_25", "fmzsp_D3_25"}, "\\mz8\\prilDlo2025_",
     {&kLongTermSecond, &kLongTermThird}},
    {"OSE", "OCR", {"fmzsp_S1_25", "fmzsp_S2_25", "fmzsp_S3_25"}, "\\mz8\\prilOse2025_", {&kCareSecond, &kCareThird}},
};

const Names& CompensatorySecond() {
    static const Names n = kSicknessSecond + Names{"Edit3"};
    return n;
}

forms::Button& Furniture(TfFormPage& page, const char* name, std::string caption, int left, int top, int width) {
    auto& b = page.Add<forms::Button>(name);
    b.SetTag(kFurnitureTag);
    b.SetCaption(std::move(caption));
    b.SetBounds(left, top, width, 25);
    return b;
}

std::string KeyFile() { return std::string(kClaimKeyFile); }

int g_claim_pages_open = 0;

}  // namespace

TfClaimPage::TfClaimPage(ClaimPageSet& set, int index, int count, std::string window, std::string image,
                         const Names& boxes)
    : TfFormPage(std::move(window), PageCaption(index), kPageWidth, kPageHeight), set_(set), image_(std::move(image)) {
    role_ = index == 0 ? ClaimPageRole::kFirst : index == count - 1 ? ClaimPageRole::kLast : ClaimPageRole::kMiddle;
    // No scan of the form comes with the program: the boxes stand in the
    // order of the form, four to a row below the buttons, so that the page
    // reads and prints on blank paper.
    int k = 0;
    for (const std::string& name : boxes) {
        AddBox(name, 20 + (k % 4) * 200, 70 + (k / 4) * 20, 190);
        ++k;
    }
    if (role_ == ClaimPageRole::kFirst) {
        const int top = 70 + (k / 4 + 1) * 20;
        AddValueLabel("lp", 20, top, 190);
        AddValueLabel("lvd", 220, top, 190);
        for (int m = 1; m <= 12; ++m)
            for (const char* p : {"ep", "evd"})
                FindControl(p + std::to_string(m))->OnChange([this] { RecalcPeriodTotals(*this); });
    } else {
        bpismo.SetVisible(false);
    }
    SetBoxMeanings(kClaimMeanings);
    SetBoxMeanings(NumberedClaimMeanings());
    OnPrint([this] { PrintClaimPage(*this); });
    Button4.OnClick([] { EditClaimPrintCalibration(); });
    bpismo.OnClick([this] {
        if (!ChooseClaimFont(*this)) return;
        for (TfClaimPage* p : set_.pages)
            if (p != this) ApplyClaimFont(*p);
    });
    Furniture(*this, "Button5", "Vysvětlivky"_cp, 640, 2, 90).OnClick([] { fpouceni().Show(); });
    if (role_ == ClaimPageRole::kLast) {
        Furniture(*this, "bxml", "Vytvoř XML"_cp, 734, 2, 90).OnClick([this] { bxmlClick(); });
        if (set.benefit == "NEM") {
            Furniture(*this, "bUloz", "Ulož"_cp, 640, 30, 90).OnClick([this] { bUlozClick(); });
            Furniture(*this, "bNacti", "Obnov", 734, 30, 90).OnClick([this] { bNactiClick(); });
        }
    }
    OnActivate([this] { FormActivate(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        if (role_ == ClaimPageRole::kLast) ClaimPagesOpen() = 0;
        SetModalResult(forms::ModalResult::kCancel);
    });
    // A first or middle page keeps its values whenever it is left; the last
    // page saves the set only on "Ulož" or the XML.
    OnClose([this](forms::CloseAction&) {
        if (role_ != ClaimPageRole::kLast) SaveClaimPage(*this, KeyFile());
    });
}

std::string TfClaimPage::Value(std::string_view name) const { return GetControlText(*this, name); }

void TfClaimPage::FormActivate() {
    if (role_ != ClaimPageRole::kFirst) {
        if (!ImagePending) return;
        ImagePending = false;
        LoadPageImage(image_);
        return;
    }
    if (!ReloadPending) return;
    ReloadPending = false;
    LoadPageImage(image_);
    LoadClaimPages(set_);
    for (TfClaimPage* p : set_.pages) ApplyClaimFont(*p);
}

void TfClaimPage::bUlozClick() { SaveClaimPages(set_); }

void TfClaimPage::bNactiClick() {
    for (std::size_t i = set_.pages.size(); i-- > 0;) LoadClaimPage(*set_.pages[i], KeyFile());
}

void TfClaimPage::bxmlClick() {
    const std::optional<XmlOutput> out = ClaimXmlFileDialog(kClaimAttachmentsNempri25);
    if (!out) return;
    SaveClaimPages(set_);
    NempriPages pages;
    for (std::size_t i = 0; i < set_.pages.size(); ++i) pages.page[i] = set_.pages[i];
    pages.payment = &set_.PaymentPage();
    pages.last = &set_.Last();
    std::string refusal;
    const std::optional<XmlWriter> doc = NempriDocument(pages, set_.benefit, out->attachments, refusal);
    if (!doc) {
        ShowMessage(refusal);
        return;
    }
    if (const int rc = doc->WriteTo(out->file)) {
        ShowMessage(OutputWriteFailure(rc, out->file, ", příloha nebyla vytvořena."_cp));
        return;
    }
    OfferClaimSubmission(out->file);
    ClaimPagesOpen() = 0;
    Close();
}

int& ClaimPagesOpen() { return g_claim_pages_open; }

const std::vector<ClaimPageSet*>& ClaimPageSets() {
    // The pages live for the whole run, as every window does.
    static std::vector<std::unique_ptr<ClaimPageSet>> owned;
    static std::vector<std::unique_ptr<TfClaimPage>> pages;
    static const std::vector<ClaimPageSet*> sets = [] {
        std::vector<ClaimPageSet*> v;
        for (const SetDef& def : kSets) {
            ClaimPageSet* set = owned.emplace_back(new ClaimPageSet{def.benefit, def.slipCase, {}}).get();
            const int count = def.windows[2] ? 3 : 2;
            for (int i = 0; i < count; ++i) {
                const Names* later = i == 0 ? nullptr : def.later[i - 1];
                if (i == 1 && !later) later = &CompensatorySecond();
                const Names boxes = i == 0 ? FirstPage(def.benefit) : *later;
                set->pages.push_back(pages
                                         .emplace_back(new TfClaimPage(*set, i, count, def.windows[i],
                                                                       std::string(def.image) + std::to_string(i + 1) + ".jpg",
                                                                       boxes))
                                         .get());
            }
            v.push_back(set);
        }
        return v;
    }();
    return sets;
}

ClaimPageSet* ClaimPageSetOf(std::string_view code) {
    const std::string c = UpperCz(CutBlanks(code));
    for (ClaimPageSet* set : ClaimPageSets())
        if (c == set->benefit || c == set->slipCase) return set;
    return nullptr;
}

void RecalcPeriodTotals(TfClaimPage& first) {
    long double income = 0, days = 0;
    for (int m = 1; m <= 12; ++m) {
        income += StrToFloatLoose(first.Value("ep" + std::to_string(m)));
        days += StrToFloatLoose(first.Value("evd" + std::to_string(m)));
    }
    // A sum no stored number holds (a box of nonsense digits) shows nothing.
    const auto shown = [](long double sum) {
        const std::optional<Real48> r = Real48::TryFrom(sum);
        return r ? FormatNum("########", *r) : std::string();
    };
    SetControlText(first, "lp", shown(income));
    SetControlText(first, "lvd", shown(days));
}

void LoadClaimPages(ClaimPageSet& set) {
    for (TfClaimPage* p : set.pages) LoadClaimPage(*p, KeyFile());
    RecalcPeriodTotals(set.First());
}

void SaveClaimPages(ClaimPageSet& set) {
    for (std::size_t i = set.pages.size(); i-- > 0;) SaveClaimPage(*set.pages[i], KeyFile());
}

void ShowClaimPageSet(std::string_view code) {
    ClaimPageSet* set = ClaimPageSetOf(code);
    if (!set) {
        ShowMessage("Pro případ "_cp + std::string(code) + " není tiskopis přílohy k žádosti o dávku."_cp);
        return;
    }
    for (ClaimPageSet* s : ClaimPageSets()) s->First().ReloadPending = true;
    do {
        ClaimPagesOpen() = 1;
        for (TfClaimPage* p : set->pages) {
            if (os::EndRequested()) return;
            p->ShowModal();
        }
    } while (ClaimPagesOpen() != 0 && !os::EndRequested());
    ParFlush();
}

void InstallClaimPages() {
    Modules().Register(kClaimExplanations, [] { fpouceni().Show(); });
    Modules().Register(kShowClaimPages, [](std::string_view code) { ShowClaimPageSet(code); });
}

}  // namespace zido

#include "sickness/Nempri25.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

// The pages by their number as the form counts them.
constexpr int kFirst = 0, kSecond = 1, kThird = 2;

struct Box {
    int page;  // kFirst, kSecond, kThird; -1: the payment page; -2: the last page
    std::string_view name;
};

const forms::Form* PageOf(const NempriDocumentState& d, int page) {
    if (page == -1) return d.pages.payment;
    if (page == -2) return d.pages.last;
    return d.pages.page[static_cast<std::size_t>(page)];
}

// The page's number for a message (1 to 3).
int PageNumber(const NempriDocumentState& d, int page) {
    const forms::Form* p = PageOf(d, page);
    for (int i = 0; i < 3; ++i)
        if (d.pages.page[static_cast<std::size_t>(i)] == p) return i + 1;
    return 1;
}

// The box's text; a box the page does not carry is empty.
std::string Raw(const NempriDocumentState& d, Box b) {
    const forms::Form* p = PageOf(d, b.page);
    return p ? GetControlText(*p, b.name) : std::string();
}
std::string Text(const NempriDocumentState& d, Box b) { return CutBlanks(Raw(d, b)); }
std::string Compact(const NempriDocumentState& d, Box b) { return RemoveBlanks(Raw(d, b)); }
std::string Digits(const NempriDocumentState& d, Box b) { return DigitsOnly(Raw(d, b)); }
bool Marked(const NempriDocumentState& d, Box b) { return !Text(d, b).empty(); }
const char* Flag(const NempriDocumentState& d, Box b) { return Marked(d, b) ? "1" : "0"; }
// A whole number (an income typed 12 345,60 is 12346); blank for none.
// What the schema allows of it is checked where it is written.
std::string Whole(const NempriDocumentState& d, Box b) {
    if (Text(d, b).empty()) return {};
    long double v = std::round(StrToFloatLoose(Raw(d, b)));
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0Lf", v);
    return buf;
}
// A decimal number (hours) with a point, as the schema reads it.
std::string Decimal(const NempriDocumentState& d, Box b) {
    std::string v = Compact(d, b);
    std::replace(v.begin(), v.end(), ',', '.');
    return v;
}

// The first reason to refuse the file that is not a value of a box (an
// attachment), unless a value was refused before.
void Refuse(NempriDocumentState& d, std::string text) {
    if (d.refusal.empty() && !d.x.Refused()) d.refusal = std::move(text);
}

// How a refusal names a box: as its page's key line does, with the page.
std::string Named(const NempriDocumentState& d, Box b) {
    const std::string where = " na "_cp + std::to_string(PageNumber(d, b.page)) + ". straně přílohy"_cp;
    if (const auto* page = dynamic_cast<const TfFormPage*>(PageOf(d, b.page))) return page->BoxNamed(b.name, where);
    return "pole "_cp + std::string(b.name) + where;
}

// A date box's day as YYYY-MM-DD, empty for none; a box holding what is no
// day (a letter, 31.02.2025) refuses the file, naming the box.
std::string Date(NempriDocumentState& d, Box b) {
    const std::string raw = Raw(d, b);
    if (BoxDateRefused(BoxKind::kDottedDate, raw)) {
        Refuse(d, NoDayRefusal(Named(d, b), raw));
        return {};
    }
    return StoredDateToIso(BoxDateDigits(BoxKind::kDottedDate, raw));
}

// A refusal the value of the box has just brought, said by the box.
void SayByBox(NempriDocumentState& d, bool refusedBefore, Box b) {
    if (!refusedBefore && d.x.Refused() && d.refusal.empty()) d.refusal = XmlBoxRefusal(Named(d, b), *d.x.Refused());
}

// The value of a box as its element; the writer checks it against the
// schema, and a refusal names the box.
void Put(NempriDocumentState& d, int indent, std::string_view tag, Box b, const std::string& value) {
    const bool before = d.x.Refused().has_value();
    d.x.Element(indent, tag, value);
    SayByBox(d, before, b);
}
void PutIfAny(NempriDocumentState& d, int indent, std::string_view tag, Box b, const std::string& value) {
    if (!XmlValue(value).empty()) Put(d, indent, tag, b, value);
}

// A value the form requires: when blank the file is refused, naming the
// box and its page.
void Require(NempriDocumentState& d, int indent, std::string_view tag, Box b, const std::string& value) {
    if (value.empty() && d.refusal.empty()) {
        const bool before = d.x.Refused().has_value();
        d.x.Refuse({.element = std::string(tag), .why = "není vyplněn"_cp, .blank = true});
        SayByBox(d, before, b);
    }
    Put(d, indent, tag, b, value);
}

// A list of periods from the numbered boxes `from`k / `to`k of a page:
// written only when it holds a period, and each period needs its end.
void Periods(NempriDocumentState& d, int indent, std::string_view list, int page, std::string_view from,
             std::string_view to, const std::vector<int>& numbers) {
    std::vector<int> filled;
    for (int k : numbers)
        if (Marked(d, {page, std::string(from) + std::to_string(k)})) filled.push_back(k);
    if (filled.empty()) return;
    d.x.Open(indent, list);
    for (int k : filled) {
        const std::string f = std::string(from) + std::to_string(k), t = std::string(to) + std::to_string(k);
        d.x.Open(indent + 1, "obdobi");
        Require(d, indent + 2, "od", {page, f}, Date(d, {page, f}));
        Require(d, indent + 2, "do", {page, t}, Date(d, {page, t}));
        d.x.Close(indent + 1, "obdobi");
    }
    d.x.Close(indent, list);
}

std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int k = from; k <= to; ++k) v.push_back(k);
    return v;
}

// A person: the names required, the birth number and date when filled.
void Person(NempriDocumentState& d, int indent, std::string_view tag, int page, std::string_view first,
            std::string_view surname, std::string_view birthNo, std::string_view born) {
    d.x.Open(indent, tag);
    Require(d, indent + 1, "jmeno", {page, first}, Text(d, {page, first}));
    Require(d, indent + 1, "prijmeni", {page, surname}, Text(d, {page, surname}));
    PutIfAny(d, indent + 1, "rodneCislo", {page, birthNo}, Digits(d, {page, birthNo}));
    PutIfAny(d, indent + 1, "datumNarozeni", {page, born}, Date(d, {page, born}));
}

// The hours and working time of the first day and the small-scale income
// (first page), either always or only when the employee worked that day.
void WorkedThatDay(NempriDocumentState& d, bool always, Box smallScale) {
    const bool worked = Marked(d, {kFirst, "eano"});
    d.x.Element(4, "pracoval", worked ? "1" : "0");
    if (!always && !worked) return;
    PutIfAny(d, 4, "pocetOdpracovanychHodin", {kFirst, "ehod"}, Decimal(d, {kFirst, "ehod"}));
    PutIfAny(d, 4, "pracovniDoba", {kFirst, "epracd"}, Decimal(d, {kFirst, "epracd"}));
    PutIfAny(d, 4, "prijemMalyRozsah", smallScale, Whole(d, smallScale));
}

// A mark and the date that goes with it, the date only when marked.
void FlagWithDate(NempriDocumentState& d, std::string_view flag, Box mark, std::string_view dateTag, Box date) {
    const bool marked = Marked(d, mark);
    d.x.Element(4, flag, marked ? "1" : "0");
    if (marked) PutIfAny(d, 4, dateTag, date, Date(d, date));
}

void Pension(NempriDocumentState& d, Box mark) {
    const bool marked = Marked(d, mark);
    d.x.Element(4, "pobiraDuchod", marked ? "1" : "0");
    if (marked) PutIfAny(d, 4, "druhDuchodu", {kSecond, "edruhduch"}, UpperCz(Compact(d, {kSecond, "edruhduch"})));
}

// The three flags of a care claim: the claim starts, goes on, ends.
void CareClaimFlags(NempriDocumentState& d, std::string_view prefix) {
    const std::string p(prefix);
    d.x.Element(4, p + "Vznik", Flag(d, {kFirst, "edloos"}));
    d.x.Element(4, p + "Trvani", Flag(d, {kFirst, "etrvani"}));
    d.x.Element(4, p + "Ukonceni", Flag(d, {kFirst, "eukon"}));
}

// The confirmation of a care claim: whether the employee worked on the
// first day (with the day's hours and the small-scale income where the
// form asks them), then the student, the transfer to other work and the
// unpaid leave.
void CareConfirmation(NempriDocumentState& d, Box worked, bool hours) {
    d.x.Open(2, "potvrzeniZamestnavatele");
    d.x.Element(4, "pracoval", Flag(d, worked));
    if (hours) {
        PutIfAny(d, 4, "pocetOdpracovanychHodin", {kFirst, "ehod"}, Decimal(d, {kFirst, "ehod"}));
        PutIfAny(d, 4, "pracovniDoba", {kFirst, "epracd"}, Decimal(d, {kFirst, "epracd"}));
        PutIfAny(d, 4, "prijemMalyRozsah", {kSecond, "eMalyP"}, Whole(d, {kSecond, "eMalyP"}));
    }
    // The student is the mark "eza" of the third page, as on every page and
    // in the prefill.
    d.x.Element(4, "jeStudentem", Flag(d, {kThird, "eza"}));
    FlagWithDate(d, "prevedenaNaJinouPraci", {kSecond, "ePojA"}, "datumNaJinouPraci", {kSecond, "eDne"});
    d.x.Element(4, "volnoBezNahrady", Flag(d, {kSecond, "ePeceM"}));
    d.x.Close(2, "potvrzeniZamestnavatele");
}

// The cared-for person, when any of the boxes is filled.
void CaredForPerson(NempriDocumentState& d) {
    for (const char* b : {"eJmeno", "ePrijm", "eRcOs", "eNar"})
        if (Marked(d, {kSecond, b})) {
            Person(d, 4, "osetrovanaOsoba", kSecond, "eJmeno", "ePrijm", "eRcOs", "eNar");
            d.x.Close(4, "osetrovanaOsoba");
            return;
        }
}

// The common start of the two care claims: the flags, the confirmation,
// and of the request the days and the cared-for person.
void CareClaimStart(NempriDocumentState& d, std::string_view tag, Box worked, bool hours) {
    d.x.Open(0, "davka");
    d.x.Open(2, tag);
    CareClaimFlags(d, tag);
    CareConfirmation(d, worked, hours);
    d.x.Open(2, "zadostODavku");
    PutIfAny(d, 4, "odeDne", {kSecond, "eVyplOd"}, Date(d, {kSecond, "eVyplOd"}));
    PutIfAny(d, 4, "doDne", {kSecond, "eVyplDo"}, Date(d, {kSecond, "eVyplDo"}));
    CaredForPerson(d);
}

}  // namespace

const Result<XmlSchema>& Nempri25Schema() {
    static const Result<XmlSchema> schema = XmlSchema::Read({kNempri25Xsd, kNempri25BaseTypesXsd});
    return schema;
}

void WriteNempriHead(NempriDocumentState& d, std::string_view benefit) {
    XmlWriter& x = d.x;
    x.Open(0, "NEMPRI", {{"xmlns", kNempri25Namespace}, {"version", "1.0"}, {"partialAccept", "A"}});
    x.Open(1, "datovaVeta", {{"poradoveCislo", "1"}});
    x.Open(1, "dokument");
    Require(d, 2, "kodOSSZ", {kFirst, "ekod"}, Digits(d, {kFirst, "ekod"}));
    x.Element(2, "druhDavky", benefit);
    PutIfAny(d, 2, "cisloRozhodnuti", {kFirst, "enemr"}, Compact(d, {kFirst, "enemr"}));
    x.Element(2, "zahranicni", Flag(d, {kFirst, "ezahr"}));
    x.Close(1, "dokument");
    x.Open(2, "pojistenec");
    Require(d, 4, "jmeno", {kFirst, "ejm"}, Text(d, {kFirst, "ejm"}));
    Require(d, 4, "prijmeni", {kFirst, "eprac"}, Text(d, {kFirst, "eprac"}));
    Require(d, 4, "rodneCislo", {kFirst, "erc"}, Digits(d, {kFirst, "erc"}));
    const std::string phone = Text(d, {kFirst, "etelpoj"}), mail = Compact(d, {kFirst, "emailpoj"});
    if (!phone.empty() || !mail.empty()) {
        x.Open(3, "kontakt");
        PutIfAny(d, 4, "telefon", {kFirst, "etelpoj"}, phone);
        PutIfAny(d, 4, "email", {kFirst, "emailpoj"}, mail);
        x.Close(3, "kontakt");
    }
    x.Close(2, "pojistenec");
    x.Open(3, "zamestnani");
    Require(d, 4, "VSZamestnavatel", {kFirst, "evs"}, Digits(d, {kFirst, "evs"}));
    PutIfAny(d, 4, "ICZamestnavatel", {kFirst, "eico"}, Compact(d, {kFirst, "eico"}));
    Put(d, 4, "nazevZamestnavatel", {kFirst, "efirma"}, Text(d, {kFirst, "efirma"}));
    Require(d, 4, "zamestnanOd", {kFirst, "eprijat"}, Date(d, {kFirst, "eprijat"}));
    PutIfAny(d, 4, "zamestnanDo", {kFirst, "eprop"}, Date(d, {kFirst, "eprop"}));
    Require(d, 4, "druhCinnosti", {kFirst, "edruh"}, UpperCz(Compact(d, {kFirst, "edruh"})));
    x.Close(3, "zamestnani");
}

void WriteDecisivePeriod(NempriDocumentState& d) {
    // A claim without a decisive period (a continuing incapacity) leaves
    // the whole element out; one begun needs both its dates.
    std::vector<int> months;
    for (int k = 1; k <= 12; ++k)
        if (!Digits(d, {kFirst, "eo" + std::to_string(k)}).empty()) months.push_back(k);
    if (months.empty() && !Marked(d, {kFirst, "eod"}) && !Marked(d, {kFirst, "edo"})) return;
    XmlWriter& x = d.x;
    x.Open(0, "rozhodneObdobi");
    Require(d, 4, "rozhodneObdobiOd", {kFirst, "eod"}, Date(d, {kFirst, "eod"}));
    Require(d, 4, "rozhodneObdobiDo", {kFirst, "edo"}, Date(d, {kFirst, "edo"}));
    if (!months.empty()) {
        x.Open(4, "seznamObdobi");
        for (int k : months) {
            const std::string n = std::to_string(k);
            x.Open(5, "obdobi");
            Put(d, 2, "kalendarniMesic", {kFirst, "eo" + n}, Digits(d, {kFirst, "eo" + n}));
            Require(d, 2, "kalendarniRok", {kFirst, "eor" + n}, Digits(d, {kFirst, "eor" + n}));
            // A listed month without income is written with 0.
            const std::string income = Whole(d, {kFirst, "ep" + n}), days = Whole(d, {kFirst, "evd" + n});
            Put(d, 2, "zapocitatelnyPrijem", {kFirst, "ep" + n}, income.empty() ? "0" : income);
            Put(d, 2, "vylouceneDny", {kFirst, "evd" + n}, days.empty() ? "0" : days);
            x.Close(5, "obdobi");
        }
        x.Close(4, "seznamObdobi");
    }
    PutIfAny(d, 2, "zapocitatelnyPrijemCelkem", {kFirst, "lp"}, Compact(d, {kFirst, "lp"}));
    PutIfAny(d, 2, "vylouceneDnyCelkem", {kFirst, "lvd"}, Compact(d, {kFirst, "lvd"}));
    PutIfAny(d, 2, "pravdepodobnaVysePrijmu", {kFirst, "easi"}, Whole(d, {kFirst, "easi"}));
    x.Close(0, "rozhodneObdobi");
}

void WriteNemBody(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    x.Open(0, "davka");
    x.Open(2, "nem");
    x.Open(2, "potvrzeniZamestnavatele");
    WorkedThatDay(d, true, {kFirst, "emalyp"});
    x.Element(4, "pobiraDuchod", Flag(d, {kSecond, "eda"}));
    x.Element(4, "jeStudentem", Flag(d, {kSecond, "eza"}));
    x.Element(4, "dobaVolnaPrvniZamestnani", Flag(d, {kSecond, "em"}));
    const bool unpaid = Marked(d, {kSecond, "efma"});
    x.Element(4, "volnoBezNahrady", unpaid ? "1" : "0");
    if (unpaid) {
        PutIfAny(d, 4, "volnoBezNahradyOd", {kSecond, "evolnood"}, Date(d, {kSecond, "evolnood"}));
        PutIfAny(d, 4, "volnoBezNahradyDo", {kSecond, "evolnodo"}, Date(d, {kSecond, "evolnodo"}));
    }
    x.Element(4, "prevedenaNaJinouPraci", Flag(d, {kSecond, "eha"}));
    x.Element(4, "exekuce", Flag(d, {kSecond, "eexeka"}));
    x.Element(4, "insolvence", Flag(d, {kSecond, "einsola"}));
    x.Close(2, "potvrzeniZamestnavatele");
    x.Close(2, "nem");
    x.Close(0, "davka");
}

void WritePpmBody(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    x.Open(0, "davka");
    x.Open(2, "ppm");
    x.Open(2, "potvrzeniZamestnavatele");
    WorkedThatDay(d, false, {kFirst, "emalyp"});
    Pension(d, {kSecond, "ePo"});
    FlagWithDate(d, "nastupujePPM", {kSecond, "eNastPPM"}, "narozeniDitete", {kSecond, "eDatNar"});
    x.Element(4, "prevedenaNaJinouPraci", Flag(d, {kSecond, "ePreveden"}));
    x.Element(4, "exekuce", Flag(d, {kSecond, "eJeExe"}));
    x.Element(4, "insolvence", Flag(d, {kSecond, "eJeIns"}));
    x.Close(2, "potvrzeniZamestnavatele");
    x.Open(1, "zadostODavku");
    Require(d, 4, "odeDne", {kSecond, "eNastupPP"}, Date(d, {kSecond, "eNastupPP"}));
    // The reason of the care: the last of the four marked.
    const char* reason = nullptr;
    const std::pair<const char*, const char*> reasons[] = {{"eD1", "ROZ"}, {"eD2", "DOH"}, {"eD3", "ONE"}, {"eD4", "UMR"}};
    for (const auto& [box, code] : reasons)
        if (Marked(d, {kSecond, box})) reason = code;
    if (reason) x.Element(4, "duvodPece", reason);
    std::vector<int> children;
    for (int k : {1, 2})
        if (Marked(d, {kSecond, "ePrijmD" + std::to_string(k)})) children.push_back(k);
    if (!children.empty()) {
        x.Open(2, "deti");
        int order = 0;
        for (int k : children) {
            const std::string n = std::to_string(k);
            Person(d, 4, "dite", kSecond, "eJmD" + n, "ePrijmD" + n, "eRCD" + n, "eNarD" + n);
            x.Element(5, "poradoveCisloDitete", std::to_string(++order));
            x.Close(4, "dite");
        }
        x.Close(2, "deti");
    }
    x.Close(1, "zadostODavku");
    x.Close(2, "ppm");
    x.Close(0, "davka");
}

void WriteOppBody(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    x.Open(0, "davka");
    x.Open(2, "opp");
    x.Open(2, "potvrzeniZamestnavatele");
    WorkedThatDay(d, false, {kFirst, "emalyp"});
    x.Close(2, "potvrzeniZamestnavatele");
    x.Open(2, "zadostODavku");
    Require(d, 4, "odeDne", {kSecond, "enastotc"}, Date(d, {kSecond, "enastotc"}));
    Person(d, 4, "dite", kSecond, "ejmenodite", "eprijmdite", "ercdite", "edatnardite");
    x.Close(4, "dite");
    x.Element(5, "duvodOtcovske", "OTC");
    x.Close(2, "zadostODavku");
    x.Open(2, "podkladyProVyplatDavky");
    PutIfAny(d, 5, "pracovniDobaPoslDenPD", {kSecond, "epracdoba"}, Decimal(d, {kSecond, "epracdoba"}));
    PutIfAny(d, 5, "pocetOdpracHodinPoslDenPD", {kSecond, "eodpracoval"}, Decimal(d, {kSecond, "eodpracoval"}));
    x.Element(5, "planovaneSmeny", Flag(d, {kSecond, "esmenya"}));
    x.Element(5, "planovaneSmenyOdpracoval", Flag(d, {kSecond, "eVseSmenya"}));
    PutIfAny(d, 5, "datumNavratDoPrace", {kSecond, "ezahajil"}, Date(d, {kSecond, "ezahajil"}));
    Periods(d, 4, "seznamPraceVeDnech", kSecond, "epracovalod", "epracovaldo", Range(1, 4));
    x.Close(2, "podkladyProVyplatDavky");
    x.Close(2, "opp");
    x.Close(0, "davka");
}

void WriteVpmBody(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    x.Open(0, "davka");
    x.Open(2, "vpm");
    x.Open(2, "potvrzeniZamestnavatele");
    WorkedThatDay(d, false, {kFirst, "emalyp"});
    Pension(d, {kSecond, "eda"});
    x.Element(4, "jeStudentem", Flag(d, {kSecond, "eza"}));
    x.Element(4, "dobaVolnaPrvniZamestnani", Flag(d, {kSecond, "em"}));
    FlagWithDate(d, "nastupujePPM", {kSecond, "ega"}, "narozeniDitete", {kSecond, "egdatnar"});
    FlagWithDate(d, "prevedenaNaJinouPraci", {kSecond, "eha"}, "datumNaJinouPraci", {kSecond, "ehd"});
    x.Element(4, "exekuce", Flag(d, {kSecond, "eexeka"}));
    x.Element(4, "insolvence", Flag(d, {kSecond, "einsola"}));
    x.Close(2, "potvrzeniZamestnavatele");
    x.Close(2, "vpm");
    x.Close(0, "davka");
}

void WriteDloBody(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    // The first day's work is the mark of the third page.
    CareClaimStart(d, "dlo", {kThird, "eNastupA"}, false);
    Periods(d, 4, "pecovalVeDnech", kSecond, "eOd", "eDo", Range(1, 10));
    x.Close(2, "zadostODavku");
    x.Open(2, "podkladyProVyplatDavky");
    PutIfAny(d, 5, "pracovniDobaPoslDenPD", {kThird, "ePracDoba"}, Decimal(d, {kThird, "ePracDoba"}));
    PutIfAny(d, 5, "pocetOdpracHodinPoslDenPD", {kThird, "eOdprHod"}, Decimal(d, {kThird, "eOdprHod"}));
    PutIfAny(d, 5, "datumNavratDoPrace", {kThird, "eZahajil"}, Date(d, {kThird, "eZahajil"}));
    x.Element(5, "planovaneSmeny", Flag(d, {kThird, "esmenya"}));
    Periods(d, 4, "seznamRozvrhuSmen", kThird, "eOd", "eDo", Range(31, 36));
    Periods(d, 4, "seznamPraceVeDnech", kThird, "eOd", "eDo", Range(37, 40));
    x.Close(2, "podkladyProVyplatDavky");
    x.Close(2, "dlo");
    x.Close(0, "davka");
}

void WriteOseBody(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    CareClaimStart(d, "ose", {kFirst, "eano"}, true);
    const std::pair<const char*, const char*> marks[] = {{"onemocnela", "eNemocnaOs"},
                                                         {"spolecnaDomacnost", "eSpolDomA"},
                                                         {"jeOsamely", "eOsamelyA"},
                                                         {"vPeciDiteDo16Let", "eMa16A"},
                                                         {"narokNaPPMjinouOsobou", "ePrispA"}};
    for (const auto& [tag, box] : marks)
        if (Marked(d, {kSecond, box})) x.Element(5, tag, "1");
    Periods(d, 2, "pecovalVeDnech", kSecond, "eOd", "eDo", Range(1, 4));
    x.Close(2, "zadostODavku");
    x.Close(2, "ose");
    x.Close(0, "davka");
}

void WriteNempriContact(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    PutIfAny(d, 4, "dalsiSdeleni", {-2, "eDalsi"}, Text(d, {-2, "eDalsi"}));
    const std::string phone = Text(d, {-2, "etel"}), mail = Compact(d, {-2, "email"}),
                      person = Text(d, {-2, "evyplnil"});
    if (phone.empty() && mail.empty() && person.empty()) return;
    x.Open(3, "kontaktPracovnik");
    PutIfAny(d, 5, "telefon", {-2, "etel"}, phone);
    PutIfAny(d, 5, "email", {-2, "email"}, mail);
    PutIfAny(d, 5, "kontaktniPracovnik", {-2, "evyplnil"}, person);
    x.Close(3, "kontaktPracovnik");
}

void WritePaymentDetails(NempriDocumentState& d) {
    XmlWriter& x = d.x;
    const bool czech = Marked(d, {-1, "eucr"}), post = Marked(d, {-1, "epoukazka"}),
               abroad = Marked(d, {-1, "eucizi"});
    if (!czech && !post && !abroad) return;
    x.Open(3, "platebniSpojeni");
    if (czech) x.Element(4, "vyplatitUcetCR", "1");
    if (abroad) x.Element(4, "vyplatitUcetCizina", "1");
    if (post) x.Element(4, "vyplatitAdresa", "1");
    if (post) {
        x.Open(4, "adresa");
        Require(d, 5, "obec", {-1, "eobec"}, Text(d, {-1, "eobec"}));
        PutIfAny(d, 5, "ulice", {-1, "eulice"}, Text(d, {-1, "eulice"}));
        Require(d, 5, "cisloPopis", {-1, "ecd"}, Compact(d, {-1, "ecd"}));
        Require(d, 5, "psc", {-1, "ePSC"}, Compact(d, {-1, "ePSC"}));
        x.Close(4, "adresa");
    }
    if (czech) {
        x.Open(4, "ucetCZ");
        PutIfAny(d, 5, "predcisli", {-1, "eupredc"}, Compact(d, {-1, "eupredc"}));
        Require(d, 5, "ucetCislo", {-1, "eucu"}, Compact(d, {-1, "eucu"}));
        PutIfAny(d, 5, "specSymbol", {-1, "euspecs"}, Compact(d, {-1, "euspecs"}));
        Require(d, 5, "bankaKod", {-1, "eukodb"}, Compact(d, {-1, "eukodb"}));
        x.Close(4, "ucetCZ");
    }
    if (abroad) {
        x.Open(4, "ucetZahranicni");
        Require(d, 5, "stat", {-1, "eustat"}, UpperCz(Compact(d, {-1, "eustat"})));
        PutIfAny(d, 5, "IBAN", {-1, "eiban"}, Compact(d, {-1, "eiban"}));
        PutIfAny(d, 5, "ucetCislo", {-1, "euciziu"}, Compact(d, {-1, "euciziu"}));
        PutIfAny(d, 5, "ucetNazev", {-1, "eunazev"}, Text(d, {-1, "eunazev"}));
        PutIfAny(d, 5, "bankaNazev", {-1, "eubanka"}, Text(d, {-1, "eubanka"}));
        PutIfAny(d, 5, "bankaTypId", {-1, "euID"}, Compact(d, {-1, "euID"}));
        PutIfAny(d, 5, "bankaKod", {-1, "euIDkod"}, Compact(d, {-1, "euIDkod"}));
        PutIfAny(d, 5, "obec", {-1, "euobec"}, Text(d, {-1, "euobec"}));
        PutIfAny(d, 5, "ulice", {-1, "euulice"}, Text(d, {-1, "euulice"}));
        PutIfAny(d, 5, "cisloPopis", {-1, "eucd"}, Compact(d, {-1, "eucd"}));
        PutIfAny(d, 5, "psc", {-1, "euPSC"}, Compact(d, {-1, "euPSC"}));
        x.Close(4, "ucetZahranicni");
    }
    x.Close(3, "platebniSpojeni");
}

void WriteNempriTail(NempriDocumentState& d, const std::vector<std::string>& attachments) {
    XmlWriter& x = d.x;
    if (static_cast<int>(attachments.size()) > kClaimAttachmentsNempri25)
        Refuse(d, "Příloh může být nejvýše "_cp + std::to_string(kClaimAttachmentsNempri25));
    if (!attachments.empty()) {
        x.Open(4, "prilohy", {{"coun", std::to_string(attachments.size())}});
        for (std::size_t k = 1; k <= attachments.size(); ++k) {
            const std::string work = AttachmentWorkFile(static_cast<int>(k));
            std::string data;
            // An attachment whose text is gone would be filed empty.
            if (ReadWholeFile(work, data) != 0 || CutBlanks(data).empty())
                Refuse(d, "Příloha "_cp + work + " chybí nebo je prázdná"_cp);
            x.Open(9, "priloha");
            x.Element(10, "nazev", work);
            x.Element(10, "typ", attachments[k - 1]);
            x.Element(10, "base64data", data);
            x.Close(9, "priloha");
        }
        x.Close(5, "prilohy");
    }
    x.Close(1, "datovaVeta");
    x.Close(0, "NEMPRI");
}

std::optional<XmlWriter> NempriDocument(const NempriPages& pages, std::string_view benefit,
                                        const std::vector<std::string>& attachments, std::string& refusal) {
    const Result<XmlSchema>& schema = Nempri25Schema();
    if (!schema) {
        refusal = schema.error() + " Soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    NempriDocumentState d{.x = XmlWriter(), .pages = pages, .refusal = {}};
    d.x.CheckAgainst(*schema);
    WriteNempriHead(d, benefit);
    WriteDecisivePeriod(d);
    if (benefit == "NEM") WriteNemBody(d);
    else if (benefit == "PPM") WritePpmBody(d);
    else if (benefit == "OPP") WriteOppBody(d);
    else if (benefit == "VPM") WriteVpmBody(d);
    else if (benefit == "DLO") WriteDloBody(d);
    else if (benefit == "OSE") WriteOseBody(d);
    WriteNempriContact(d);
    WritePaymentDetails(d);
    WriteNempriTail(d, attachments);
    // A refused value is said by its box; one the writer could not tie to
    // a box, by its element.
    refusal = !d.refusal.empty() ? d.refusal : d.x.Refusal();
    if (refusal.empty()) return std::move(d.x);
    refusal += ", soubor XML nebyl vytvořen."_cp;
    return std::nullopt;
}

}  // namespace zido

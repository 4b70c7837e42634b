#include "tax/EpoFiles.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>

#include "closing/ClosingFiles.h"
#include "closing/MzNar.h"
#include "employees/EmployeeScramble.h"
#include "registers/Splitters.h"
#include "services/common/identifiers.h"
#include "registers/ZUJ.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/common/xmlschema.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

constexpr std::string_view kEpoSoftware = "EPO MF ČR"_cpv;
constexpr int kEpoOfficeListLines = 500;

// The attributes of one record as they are gathered: an attribute with an
// empty value is left out, as the forms want. An attribute taken from a box
// of a page remembers the box as the page names it, so that a refusal of
// its value, or of its absence, names the box.
class EpoRecord {
public:
    EpoRecord& Add(std::string_view name, std::string value, std::string box = {}) {
        if (!box.empty()) boxes_.emplace_back(name, std::move(box));
        if (!CutBlanks(value).empty()) values_.emplace_back(name, std::move(value));
        return *this;
    }
    bool Empty() const { return values_.empty(); }
    // The record as one tag; a value refused there that came from a box is
    // said by the box into `byBox`.
    void WriteTo(XmlWriter& x, std::string_view tag, std::string* byBox = nullptr) const {
        XmlWriter::Attributes a;
        for (const auto& [name, value] : values_) a.emplace_back(name, value);
        const bool refusedBefore = x.Refused().has_value();
        x.Empty(0, tag, a);
        if (!byBox || refusedBefore || !x.Refused() || x.Refused()->parent != tag) return;
        for (const auto& [name, box] : boxes_)
            if (name == x.Refused()->element) *byBox = XmlBoxRefusal(box, *x.Refused());
    }

private:
    std::vector<std::pair<std::string_view, std::string>> values_;
    std::vector<std::pair<std::string_view, std::string>> boxes_;
};

// A filing's document: its element, the versions its envelope names, and
// the schema it is checked against.
struct EpoForm {
    std::string_view document, softwareVersion, documentVersion;
    const Result<XmlSchema>& (*schema)();
};
const Result<XmlSchema>& Dpzvd6Schema() {
    static const Result<XmlSchema> s = XmlSchema::Read({kDpzvd6Xsd});
    return s;
}
const Result<XmlSchema>& Dpsvd2Schema() {
    static const Result<XmlSchema> s = XmlSchema::Read({kDpsvd2Xsd});
    return s;
}
const Result<XmlSchema>& Dpzmb1Schema() {
    static const Result<XmlSchema> s = XmlSchema::Read({kDpzmb1Xsd});
    return s;
}
constexpr EpoForm kDpzvd6{"DPZVD6", "32,7,1", "01.01", Dpzvd6Schema};
constexpr EpoForm kDpsvd2{"DPSVD2", "36.24.1", "04.01", Dpsvd2Schema};
constexpr EpoForm kDpzmb1{"DPZMB1", "33.1.3", "01.01", Dpzmb1Schema};

// The writer with the envelope opened, or nothing when the schema cannot
// be read (said in `refusal`).
std::optional<XmlWriter> EpoBegin(const EpoForm& form, std::string& refusal) {
    const Result<XmlSchema>& schema = form.schema();
    if (!schema) {
        refusal = schema.error() + " Soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    XmlWriter x;
    x.CheckAgainst(*schema);
    x.Open(0, "Pisemnost", {{"nazevSW", kEpoSoftware}, {"verzeSW", form.softwareVersion}});
    x.Open(0, form.document, {{"verzePis", form.documentVersion}});
    return x;
}

// The document closed, or nothing when a value was refused: said by the
// box it was typed in (`byBox`), else naming its element.
std::optional<XmlWriter> EpoEnd(XmlWriter& x, const EpoForm& form, std::string& refusal, const std::string& byBox = {}) {
    x.Close(0, form.document);
    x.Close(0, "Pisemnost");
    if (!x.Refusal().empty()) {
        refusal = (byBox.empty() ? x.Refusal() : byBox) + ", soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    return std::move(x);
}

// 'DDMMYYYY' as 'DD.MM.YYYY'; a text of another form as it stands (the
// schema then says what is wrong with it).
std::string EpoDate(std::string_view ddmmyyyy) {
    const std::string d = RemoveBlanks(ddmmyyyy);
    if (d.size() != 8) return d;
    return YyyymmddToDotted(DdmmyyyyToYyyymmdd(d));
}

std::string EpoParam(const tFirmParams& p, std::string_view key) {
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i)
        if (kFirmParameters[i].key == key) return p[i];
    return {};
}

// The house number apart: the number before "/" (the descriptive number)
// and the one after it (the orientation number).
std::pair<std::string, std::string> EpoHouseNumbers(std::string_view houseNo) {
    const std::string h = RemoveBlanks(houseNo);
    const std::size_t slash = h.find('/');
    if (slash == std::string::npos) return {h, {}};
    return {h.substr(0, slash), h.substr(slash + 1)};
}

std::string EpoWhole(long double v) { return std::to_string(static_cast<long long>(std::llround(v))); }

std::int64_t EpoDayNumber(std::string_view yyyymmdd) {
    const int y = StrToIntLoose(yyyymmdd.substr(0, 4)), m = StrToIntLoose(yyyymmdd.substr(4, 2)),
              d = StrToIntLoose(yyyymmdd.substr(6, 2));
    using namespace std::chrono;
    return sys_days(year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)})
        .time_since_epoch()
        .count();
}

// The taxpayer's street apart (the company's data, the first digit
// beginning the number).
SplitStreetParts EpoCompanyStreet(const tCompany& c) {
    return SplitStreet(c.street.view(), HouseNumberStart::kFirstDigit, 30);
}

// The tax office the statement goes to is typed in the firm's parameters;
// said in those words rather than by the schema's name of it.
bool EpoOfficeMissing(const EpoTaxpayer& t, std::string& refusal) {
    if (!RemoveBlanks(t.office).empty()) return false;
    refusal = "Číslo finančního úřadu není vyplněno v parametrech firmy pro výkazy, soubor XML nebyl vytvořen."_cp;
    return true;
}

// The representative's birth date of the firm's parameters: typed as every
// date (DDMMRRRR), kept by older stations as DD.MM.RRRR; the statement
// wants it with dots. Empty when there is none.
std::string EpoParamDate(const EpoTaxpayer& t) {
    return EpoDate(BoxDateDigits(BoxKind::kDottedDate, EpoParam(t.params, "zast_dat_nar")));
}
// A birth date there that is no day is said (added to `said`) by the
// dialog's words: "Opravte dat.naroz (Parametry firmy pro výkazy): ...".
void EpoParamDateRefused(const EpoTaxpayer& t, std::string& said) {
    const std::string stored = EpoParam(t.params, "zast_dat_nar");
    if (!BoxDateRefused(BoxKind::kDottedDate, stored)) return;
    const std::string prompt = CutBlanks(kFirmParameters[kRepresentativeBirthDate].prompt);
    said += (said.empty() ? "" : "\n") +
            NoDayRefusal(prompt.substr(prompt.find_first_not_of("- ")) + " (Parametry firmy pro výkazy)"_cp, stored);
}

void EpoTaxpayerAddress(EpoRecord& r, const EpoTaxpayer& t) {
    const SplitStreetParts street = EpoCompanyStreet(t.company);
    const auto [descriptive, orientation] = EpoHouseNumbers(street.houseNo);
    r.Add("ulice", CutBlanks(street.streetName));
    r.Add("c_pop", descriptive);
    r.Add("c_orient", orientation);
}

}  // namespace

bool EpoNonResident(const EpoForeignEmployee& e) {
    const std::string country = UpperCz(RemoveBlanks(e.employee.citizenship.view()));
    return !country.empty() && country != "CZ" && e.income > 0;
}

int EpoEmploymentDays(std::string_view hireDate, std::string_view leaveDate, int year) {
    const std::string y = std::to_string(year);
    std::string from = DdmmyyyyToYyyymmdd(RemoveBlanks(hireDate));
    if (from.size() != 8 || from < y + "0101") from = y + "0101";
    std::string to = RemoveBlanks(leaveDate);
    to = to.size() != 8 || to == "00000000" ? y + "1231" : DdmmyyyyToYyyymmdd(to);
    if (to > y + "1231") to = y + "1231";
    const std::int64_t first = EpoDayNumber(from), last = EpoDayNumber(to);
    if (last < first) return 0;
    if (year >= 2017) return static_cast<int>(last - first + 1);
    int days = 0;
    for (std::int64_t d = first; d <= last; ++d) {
        // Day 0 of the count (1 January 1970) was a Thursday.
        const std::int64_t weekday = ((d % 7) + 7 + 3) % 7;  // 0 Monday .. 6 Sunday
        if (weekday < 5) ++days;
    }
    return days;
}

std::string EpoCrowns(std::string_view shown) {
    std::string t = RemoveBlanks(shown);
    if (t.empty()) return {};
    bool negative = false;
    if (t.back() == '-') {
        negative = true;
        t.pop_back();
    }
    if (!t.empty() && t.front() == '-') {
        negative = !negative;
        t.erase(0, 1);
    }
    const long double v = StrToFloatLoose(t);
    return EpoWhole(negative ? -v : v);
}

std::string EpoAmount(long double v) {
    const long long cents = std::llround(v * 100);
    const long long whole = (cents < 0 ? -cents : cents) / 100, part = (cents < 0 ? -cents : cents) % 100;
    return (cents < 0 ? "-" : "") + std::to_string(whole) + "." + (part < 10 ? "0" : "") + std::to_string(part);
}

std::optional<XmlWriter> Dpzvd6Document(const StatementTexts& s, const EpoTaxpayer& t,
                                        const std::vector<EpoForeignEmployee>& employees, int year,
                                        std::string& refusal) {
    refusal.clear();
    if (EpoOfficeMissing(t, refusal)) return std::nullopt;
    if (RemoveBlanks(t.municipalityCode).empty()) {
        refusal = "Obec "_cp + CutBlanks(t.company.town.view()) +
                  " nemá kód ZÚJ (kód obce místa výkonu práce v údajích firmy), soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    // The dates of sheet 1 are days of the calendar, or none: a pattern
    // the schema allows is not yet a day.
    std::string noDay;
    for (const char* box : {"eod", "edo", "edduvod", "ezad1", "ezad2", "ezad3"})
        if (BoxDateRefused(BoxKind::kDate8, s.Get(1, box)))
            noDay += (noDay.empty() ? "" : "\n") + NoDayRefusal(s.Named(1, box), s.Get(1, box));
    EpoParamDateRefused(t, noDay);
    if (!noDay.empty()) {
        refusal = noDay + ", soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    std::optional<XmlWriter> doc = EpoBegin(kDpzvd6, refusal);
    if (!doc) return std::nullopt;
    XmlWriter& x = *doc;
    const auto s1 = [&s](std::string_view n) { return s.Get(1, n); };
    const auto crowns = [&s](int sheet, std::string_view n) { return EpoCrowns(s.Get(sheet, n)); };
    // The box of a sheet a value was typed in, as the sheet names it.
    const auto at = [&s](int sheet, const std::string& n) { return s.Named(sheet, n); };
    std::string byBox;

    const bool corrective = !CutBlanks(s1("eo")).empty(), supplementary = !CutBlanks(s1("ed")).empty();
    const char* kind = corrective && supplementary ? "E" : supplementary ? "D" : corrective ? "O" : "B";
    EpoRecord d;
    d.Add("uhrndopl", crowns(1, "ebonus"), at(1, "ebonus"))
        .Add("zdobd_od", EpoDate(s1("eod")), at(1, "eod"))
        .Add("kc_dpzii08", crowns(4, "lrek"))
        .Add("poc_zam9", crowns(1, "em9"), at(1, "em9"))
        .Add("poc_zam3", crowns(1, "em3"), at(1, "em3"))
        .Add("c_ufo_cil", RemoveBlanks(t.office))
        .Add("poc_zam5", crowns(1, "em5"), at(1, "em5"))
        .Add("kc_dpzii03a", crowns(4, "l5"))
        .Add("kc_dpzii06", crowns(4, "l7"))
        .Add("poc_zam2", crowns(1, "em2"), at(1, "em2"))
        .Add("kc_dpzii09", crowns(4, "l11"))
        .Add("poc_zam1", crowns(1, "em1"), at(1, "em1"))
        .Add("kc_dpzii04a", crowns(4, "e5"), at(4, "e5"))
        .Add("k_uladis", "DPZ")
        .Add("poc_zam10", crowns(1, "em10"), at(1, "em10"))
        .Add("poc_zam11", crowns(1, "em11"), at(1, "em11"))
        .Add("poc_zam12", crowns(1, "em12"), at(1, "em12"))
        .Add("uhrnprepl", crowns(1, "eprepl"), at(1, "eprepl"))
        .Add("poc_zam7", crowns(1, "em7"), at(1, "em7"))
        .Add("poc_zam4", crowns(1, "em4"), at(1, "em4"))
        .Add("kc_dpzii03", crowns(4, "e3"), at(4, "e3"))
        .Add("kc_dpzii10", crowns(4, "lrozdil"))
        .Add("kc_dpzii01", crowns(4, "l1"))
        .Add("kc_dpzii05", crowns(4, "l6"))
        .Add("kc_dpzii02", crowns(4, "l4"))
        .Add("poc_zam8", crowns(1, "em8"), at(1, "em8"))
        .Add("d_zjist", EpoDate(s1("edduvod")), at(1, "edduvod"))
        .Add("vdadpz_typ", kind)
        .Add("poc_zam6", crowns(1, "em6"), at(1, "em6"))
        .Add("zdobd_do", EpoDate(s1("edo")), at(1, "edo"))
        .Add("dokument", "VD6");
    d.WriteTo(x, "VetaD", &byBox);

    const std::string type = RemoveBlanks(t.type).empty() ? std::string("P") : RemoveBlanks(t.type);
    EpoRecord p;
    EpoTaxpayerAddress(p, t);
    if (type == "F")
        p.Add("jmeno", CutBlanks(s1("ejmeno")), at(1, "ejmeno")).Add("prijmeni", CutBlanks(s1("eprij")), at(1, "eprij"));
    p.Add("zkrobchjm", CutBlanks(s1("efirma1")), at(1, "efirma1"))
        .Add("naz_obce", CutBlanks(t.company.town.view()))
        .Add("psc", RemoveBlanks(t.company.postCode.view()))
        .Add("c_pracufo", RemoveBlanks(t.workplace))
        .Add("dic", RemoveBlanks(s1("edic")), at(1, "edic"));
    for (std::string_view k : {"opr_jmeno", "opr_prijmeni", "opr_postaveni", "sest_jmeno", "sest_prijmeni"})
        p.Add(k, CutBlanks(EpoParam(t.params, k)));
    p.Add("sest_telef", RemoveBlanks(EpoParam(t.params, "sest_telef")))
        .Add("sest_email", RemoveBlanks(EpoParam(t.params, "sest_mail")))
        .Add("typ_ds", type);
    p.Add("zast_dat_nar", EpoParamDate(t));
    for (std::string_view k : {"zast_ev_cislo", "zast_ic", "zast_kod", "zast_nazev", "zast_prijmeni", "zast_jmeno"})
        p.Add(k, CutBlanks(EpoParam(t.params, k)));
    p.Add("zast_typ", RemoveBlanks(EpoParam(t.params, "zast_typ")));
    p.WriteTo(x, "VetaP", &byBox);

    for (int m = 1; m <= 12; ++m) {
        const std::string r = std::to_string(m);
        EpoRecord o;
        o.Add("mesic", r)
            .Add("kc_dpzi01", crowns(2, "e" + r + "1"), at(2, "e" + r + "1"))
            .Add("kc_dpzi02", crowns(2, "e" + r + "2"), at(2, "e" + r + "2"))
            .Add("cj_dpzi03", CutBlanks(s.Get(2, "e" + r + "3")), at(2, "e" + r + "3"))
            .Add("kc_dpzi03a", crowns(2, "e" + r + "3kc"), at(2, "e" + r + "3kc"))
            .Add("kc_dpzi04", crowns(2, "e" + r + "4"), at(2, "e" + r + "4"))
            .Add("kc_dpzi05", crowns(2, "e" + r + "5"), at(2, "e" + r + "5"))
            .Add("kc_dpzi06", crowns(3, "e" + r + "6"), at(3, "e" + r + "6"))
            .Add("kc_dpzi07", crowns(3, "e" + r + "7"), at(3, "e" + r + "7"))
            .Add("kc_dpzi08", crowns(3, "l" + r + "8"))
            .Add("kc_dpzi09", crowns(3, "l" + r + "9"))
            .Add("kc_dpzi10", crowns(3, "e" + r + "10"), at(3, "e" + r + "10"))
            .Add("kc_dpzi11", crowns(3, "ekc" + r), at(3, "ekc" + r));
        o.WriteTo(x, "VetaO", &byBox);
    }

    // A December without a count is a December without employees.
    const std::string december = crowns(1, "em12");
    EpoRecord b;
    b.Add("poc_zam", december.empty() ? std::string("0") : december)
        .Add("c_obce_zuj", RemoveBlanks(t.municipalityCode));
    b.WriteTo(x, "VetaB");

    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        EpoRecord g;
        g.Add("d_zadosti_06", EpoDate(s1("ezad" + n)), at(1, "ezad" + n))
            .Add("mesic_06", RemoveBlanks(s1("emv" + n)), at(1, "emv" + n))
            .Add("uhrnprepl_c", crowns(1, "ec" + n), at(1, "ec" + n))
            .Add("uhrnprepl_z", crowns(1, "efu" + n), at(1, "efu" + n));
        if (!g.Empty()) g.WriteTo(x, "VetaG", &byBox);
    }

    EpoRecord total;
    total.Add("s_kc_dpzi01", crowns(2, "l1"))
        .Add("s_kc_dpzi02", crowns(2, "l2"))
        .Add("s_kc_dpzi03a", crowns(2, "l3"))
        .Add("s_kc_dpzi04", crowns(2, "l4"))
        .Add("s_kc_dpzi05", crowns(2, "l5"))
        .Add("s_kc_dpzi06", crowns(3, "l6"))
        .Add("s_kc_dpzi07", crowns(3, "l7"))
        .Add("s_kc_dpzi08", crowns(3, "l8"))
        .Add("s_kc_dpzi09", crowns(3, "l9"))
        .Add("s_kc_dpzi10", crowns(3, "l10"))
        .Add("s_kc_dpzi11", crowns(3, "lkc"));
    total.WriteTo(x, "VetaS");

    for (const EpoForeignEmployee& f : employees) {
        if (!EpoNonResident(f)) continue;
        const tEmployee& e = f.employee;
        // The record of a non-resident names his birth date: one that is
        // none would have the statement refused.
        if (StoredDateToIso(e.birthDate.view()).empty()) {
            refusal = "Os.č. "_cp + e.personalNo.str() + " " + CutBlanksRight(e.name.view()) + ": " +
                      MissingDateText("datum narození"_cpv, {{"Dat.nar.", e.birthDate.view()}}) +
                      ", soubor XML nebyl vytvořen."_cp;
            return std::nullopt;
        }
        const SplitNameParts name = SplitName(e.name.view());
        const SplitStreetParts street = SplitStreet(e.street.view());
        EpoRecord h;
        h.Add("h_dic", CutBlanks(e.taxId.view()))
            .Add("h_psc", RemoveBlanks(e.postCode.view()))
            .Add("h_naz_obce", CutBlanks(e.town.view()));
        if (!CutBlanks(e.idCardNo.view()).empty()) {
            h.Add("h_c_pasu", CutBlanks(e.idCardNo.view())).Add("h_typ_pasu", "I");
        } else if (!CutBlanks(e.passportNo.view()).empty()) {
            h.Add("h_c_pasu", CutBlanks(e.passportNo.view())).Add("h_typ_pasu", "P");
        }
        h.Add("h_jmeno", CutBlanks(name.firstName))
            .Add("h_d_naroz", EpoDate(e.birthDate.view()))
            .Add("h_k_stat", UpperCz(RemoveBlanks(e.citizenship.view())))
            .Add("h_kc_mzdy", EpoWhole(f.wages))
            .Add("h_kc_prijmy", EpoWhole(f.income))
            .Add("h_kc_zalohy", EpoWhole(f.advances))
            .Add("h_c_pop_or", CutBlanks(street.houseNo))
            .Add("h_sraz_dan", EpoWhole(f.withheld))
            .Add("h_delka_vyk", std::to_string(EpoEmploymentDays(e.hireDate.view(), e.leaveDate.view(), year)))
            .Add("h_ulice", CutBlanks(street.streetName))
            .Add("h_prijmeni", CutBlanks(name.surname));
        if (f.rewards > 0) h.Add("h_kc_odmeny", EpoWhole(f.rewards));
        h.WriteTo(x, "VetaH");
    }
    return EpoEnd(x, kDpzvd6, refusal, byBox);
}

std::optional<XmlWriter> Dpsvd2Document(const EpoWithholdingMonths& months, const EpoTaxpayer& t, int year,
                                        std::string& refusal) {
    refusal.clear();
    if (EpoOfficeMissing(t, refusal)) return std::nullopt;
    std::optional<XmlWriter> doc = EpoBegin(kDpsvd2, refusal);
    if (!doc) return std::nullopt;
    XmlWriter& x = *doc;
    long double s1 = 0, s2 = 0;
    for (int m = 0; m < 12; ++m) {
        s1 += months.withheld[static_cast<std::size_t>(m)];
        s2 += months.key325[static_cast<std::size_t>(m)];
    }
    const std::string y = std::to_string(year);
    // Row 5 is what was paid beyond the tax withheld: row 4 less row 1.
    EpoRecord d;
    d.Add("dapdps_forma", "B")
        .Add("zdobd_od", "01.01." + y)
        .Add("zdobd_do", "31.12." + y)
        .Add("c_drp", "772")
        .Add("dokument", "VD2")
        .Add("kc_dpsii01", EpoAmount(s1))
        .Add("kc_dpsii04", EpoAmount(s1 - s2))
        .Add("k_uladis", "DPS")
        .Add("kc_dpsii05", EpoAmount((s1 - s2) - s1))
        .Add("c_ufo_cil", RemoveBlanks(t.office));
    d.WriteTo(x, "VetaD");

    const tCompany& c = t.company;
    const std::string type = RemoveBlanks(EpoParam(t.params, "typ_ds"));
    const std::string agent = RemoveBlanks(EpoParam(t.params, "zast_typ"));
    const std::string dic = RemoveBlanks(c.dic.view());
    EpoRecord p;
    p.Add("opr_jmeno", CutBlanks(EpoParam(t.params, "opr_jmeno")))
        .Add("zast_ic", RemoveBlanks(EpoParam(t.params, "zast_ic")))
        .Add("naz_obce", CutBlanks(c.town.view()))
        .Add("dic", dic.empty() ? RemoveBlanks(c.ico.view()) : RemoveBlanks(dic.substr(std::min<std::size_t>(2, dic.size()), 10)));
    if (type == "P" || agent == "P") p.Add("zkrobchjm", CutBlanks(c.companyName.view()));
    if (type == "F" && !CutBlanks(c.companyName.view()).empty()) {
        const SplitNameParts n = SplitName(c.companyName.view());
        p.Add("prijmeni", CutBlanks(n.surname)).Add("jmeno", CutBlanks(n.firstName)).Add("titul", CutBlanks(n.rest));
    }
    EpoTaxpayerAddress(p, t);
    for (std::string_view k : {"opr_postaveni", "sest_jmeno"}) p.Add(k, CutBlanks(EpoParam(t.params, k)));
    p.Add("sest_telef", RemoveBlanks(EpoParam(t.params, "sest_telef")))
        .Add("zast_nazev", CutBlanks(EpoParam(t.params, "zast_nazev")))
        .Add("sest_email", RemoveBlanks(EpoParam(t.params, "sest_mail")))
        .Add("psc", RemoveBlanks(c.postCode.view()))
        .Add("opr_prijmeni", CutBlanks(EpoParam(t.params, "opr_prijmeni")))
        .Add("sest_prijmeni", CutBlanks(EpoParam(t.params, "sest_prijmeni")))
        .Add("zast_typ", agent)
        .Add("c_pracufo", RemoveBlanks(t.workplace))
        .Add("typ_ds", type.empty() ? std::string("P") : type)
        .Add("zast_kod", RemoveBlanks(EpoParam(t.params, "zast_kod")));
    p.WriteTo(x, "VetaP");

    for (int m = 1; m <= 12; ++m) {
        const long double a = months.withheld[static_cast<std::size_t>(m - 1)];
        const long double b = months.key325[static_cast<std::size_t>(m - 1)];
        EpoRecord o;
        o.Add("kc_dpsi10", EpoAmount(a - b))
            .Add("kc_dpsi09", b != 0 ? EpoAmount(b) : std::string())
            .Add("mesic", std::to_string(m))
            .Add("kc_dpsi08a", EpoAmount(a))
            .Add("kc_dpsi01", EpoAmount(a))
            .Add("kc_dpsi02", EpoAmount(a));
        o.WriteTo(x, "VetaO");
    }
    EpoRecord total;
    total.Add("s_kc_dpsi10", EpoAmount(s1 - s2))
        .Add("s_kc_dpsi09", s2 != 0 ? EpoAmount(s2) : std::string())
        .Add("s_kc_dpsi08a", EpoAmount(s1))
        .Add("s_kc_dpsi02", EpoAmount(s1))
        .Add("s_kc_dpsi01", EpoAmount(s1));
    total.WriteTo(x, "VetaS");
    return EpoEnd(x, kDpsvd2, refusal);
}

namespace {

// The address of a remittance by postal order as typed, "street, town,
// PSČ" (the month closing fills it so), in the schema's parts: a last part
// of digits is the PSČ, the first part the street with its house number and
// the rest the town; a single part is the town (with its house number).
struct BonusPostalAddress {
    std::string street, descriptive, orientation, town, postCode;
};
BonusPostalAddress SplitBonusAddress(std::string_view typed) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : std::string(typed) + ",") {
        if (c != ',') {
            part += c;
            continue;
        }
        if (!CutBlanks(part).empty()) parts.push_back(CutBlanks(part));
        part.clear();
    }
    BonusPostalAddress a;
    if (!parts.empty()) {
        const std::string last = RemoveBlanks(parts.back());
        if (last.find_first_not_of("0123456789") == std::string::npos) {
            a.postCode = last;
            parts.pop_back();
        }
    }
    if (parts.empty()) return a;
    const SplitStreetParts first = SplitStreet(parts.front(), HouseNumberStart::kFirstDigit, parts.front().size());
    std::tie(a.descriptive, a.orientation) = EpoHouseNumbers(first.houseNo);
    if (parts.size() == 1) {
        a.town = CutBlanks(first.streetName);
        return a;
    }
    a.street = CutBlanks(first.streetName);
    for (std::size_t i = 1; i < parts.size(); ++i) a.town += (i > 1 ? ", " : "") + parts[i];
    return a;
}

// A whole amount of the page as the form takes it: without blanks ("1 500"
// is 1500), 0 for an empty box.
std::string BonusCrowns(std::string_view typed) {
    const std::string t = RemoveBlanks(typed);
    return t.empty() ? std::string("0") : t;
}

// The request's date boxes as its page shows them: the day of the request
// as DDMMRRRR, the others with the dots the filing wants.
BoxKind BonusDateKind(std::string_view box) { return box == "eDATUM" ? BoxKind::kDate8 : BoxKind::kDottedDate; }

// A value of the request refused before its document is built, in the
// words of the page: the box it was typed in, and what is wrong with it.
std::string BonusRefusal(const XmlBoxNames& names, std::string_view box, std::string_view typed,
                         std::string why = "není vyplněn"_cp) {
    const bool blank = RemoveBlanks(typed).empty();
    return XmlBoxRefusal(XmlBoxNamed(names, box), {.why = blank ? "není vyplněn"_cp : std::move(why), .blank = blank}) +
           ", soubor XML nebyl vytvořen."_cp;
}

// The checks the tax administration makes of the request's amounts: the
// bonuses paid above zero, the advance tax and the shortfall neither below
// zero nor above the bonuses, an amount left on the account above zero.
bool BonusAmountsRefused(const BonusRequestTexts& page, const XmlBoxNames& names, std::string& refusal) {
    const auto text = [&page](const char* box) {
        const auto it = page.find(box);
        return it == page.end() ? std::string() : it->second;
    };
    const auto value = [&text](const char* box) { return StrToFloatLoose(text(box)); };
    const long double bonuses = value("eML336"), advance = value("eSTACILO"), shortfall = value("eROZDIL");
    const auto refuse = [&](const char* box, std::string why) {
        refusal = BonusRefusal(names, box, text(box), std::move(why));
        return true;
    };
    if (bonuses <= 0) return refuse("eML336", "musí být větší než 0"_cp);
    if (advance < 0 || advance > bonuses)
        return refuse("eSTACILO", "nesmí být záporné ani větší než vyplacené daňové bonusy"_cp);
    if (shortfall <= 0 || shortfall > bonuses)
        return refuse("eROZDIL", "musí být větší než 0 a nejvýše rovný vyplaceným daňovým bonusům"_cp);
    if (!RemoveBlanks(text("eKC_NECHAT")).empty() && value("eKC_NECHAT") <= 0)
        return refuse("eKC_NECHAT", "musí být větší než 0"_cp);
    return false;
}

}  // namespace

std::optional<XmlWriter> Dpzmb1Document(const BonusRequestTexts& page, const EpoTaxpayer& t, std::string& refusal,
                                        const XmlBoxNames& names) {
    refusal.clear();
    const auto box = [&page](const char* name) {
        const auto it = page.find(name);
        return it == page.end() ? std::string() : it->second;
    };
    if (EpoOfficeMissing(t, refusal)) return std::nullopt;
    // The month and the pay date come from the closing that found the
    // shortfall; without them the request names no month.
    const int month = StrToIntLoose(box("eME"));
    if (RemoveBlanks(box("eME")).empty() || month < 1 || month > 12) {
        refusal = BonusRefusal(names, "eME", box("eME"), "musí být číslo měsíce od 1 do 12 (je "_cp + CutBlanks(box("eME")) + ")");
        return std::nullopt;
    }
    if (RemoveBlanks(box("eDENVYPLATY")).empty()) {
        refusal = BonusRefusal(names, "eDENVYPLATY", box("eDENVYPLATY"));
        return std::nullopt;
    }
    // The request's dates are days of the calendar, or none.
    std::string noDay;
    for (const char* b : {"eDENVYPLATY", "eDATUM", "eDatnar"})
        if (BoxDateRefused(BonusDateKind(b), box(b)))
            noDay += (noDay.empty() ? "" : "\n") + NoDayRefusal(XmlBoxNamed(names, b), box(b));
    if (!noDay.empty()) {
        refusal = noDay + ", soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    const auto dotted = [&box](const char* b) { return EpoDate(BoxDateDigits(BonusDateKind(b), box(b))); };
    if (BonusAmountsRefused(page, names, refusal)) return std::nullopt;
    const bool remitted = !RemoveBlanks(box("eROZDILB")).empty();
    const bool toAccount = !CutBlanks(box("eUCET")).empty();
    if (remitted && !toAccount && CutBlanks(box("eADRESAB")).empty()) {
        refusal = "Vyplňte "_cp + XmlBoxNamed(names, "eUCET") + " nebo "_cp + XmlBoxNamed(names, "eADRESAB") +
                  ", soubor XML nebyl vytvořen."_cp;
        return std::nullopt;
    }
    std::optional<XmlWriter> doc = EpoBegin(kDpzmb1, refusal);
    if (!doc) return std::nullopt;
    XmlWriter& x = *doc;
    // The box a value was typed in, as the page names it.
    const auto typedIn = [&names](const char* b) { return XmlBoxNamed(names, b); };
    std::string byBox;

    EpoRecord d;
    d.Add("bonus_mesic", std::to_string(month), typedIn("eME"))
        .Add("bonus_rok", RemoveBlanks(box("eROK")), typedIn("eROK"))
        .Add("zad_typ", "B")
        .Add("k_uladis", "DPZ")
        .Add("dokument", "MB1")
        .Add("d_bonus", dotted("eDENVYPLATY"), typedIn("eDENVYPLATY"))
        .Add("c_ufo_cil", RemoveBlanks(t.office))
        .Add("kc_bonus_celk", BonusCrowns(box("eML336")), typedIn("eML336"))
        .Add("kc_zalohy", BonusCrowns(box("eSTACILO")), typedIn("eSTACILO"))
        .Add("kc_bonus_vl", BonusCrowns(box("eROZDIL")), typedIn("eROZDIL"))
        .Add("kc_ponech", RemoveBlanks(box("eKC_NECHAT")), typedIn("eKC_NECHAT"));
    d.WriteTo(x, "VetaD", &byBox);

    const std::string type = RemoveBlanks(t.type).empty() ? std::string("P") : RemoveBlanks(t.type);
    EpoRecord p;
    p.Add("dic", CutBlanks(box("eDIC")), typedIn("eDIC"));
    EpoTaxpayerAddress(p, t);
    p.Add("psc", RemoveBlanks(t.company.postCode.view()))
        .Add("naz_obce", CutBlanks(t.company.town.view()))
        .Add("typ_ds", type)
        .Add("c_pracufo", RemoveBlanks(t.workplace));
    for (std::string_view k :
         {"opr_postaveni", "opr_prijmeni", "opr_jmeno", "sest_prijmeni", "sest_jmeno", "zast_jmeno"})
        p.Add(k, CutBlanks(EpoParam(t.params, k)));
    if (type == "P") p.Add("zkrobchjm", CutBlanks(box("eFIRMA")), typedIn("eFIRMA"));
    p.Add("zast_kod", CutBlanks(box("eKo")), typedIn("eKo"))
        .Add("sest_telef", CutBlanks(box("eTELEFON")), typedIn("eTELEFON"))
        .Add("zast_dat_nar", dotted("eDatnar"), typedIn("eDatnar"));
    p.WriteTo(x, "VetaP", &byBox);

    if (remitted) {
        EpoRecord v;
        if (toAccount) {
            const BankAccountParts account = SplitBankAccount(CutBlanks(box("eUCET")));
            v.Add("vr_k_bank", RemoveBlanks(box("eKOD")), typedIn("eKOD"))
                .Add("vr_zpusob", "U")
                .Add("vr_naz_bank", CutBlanks(box("eBANKA")), typedIn("eBANKA"))
                .Add("kc_vraceni", RemoveBlanks(box("eROZDILB")), typedIn("eROZDILB"))
                .Add("vr_c_komds", RemoveBlanks(account.number), typedIn("eUCET"))
                .Add("vr_pbu", RemoveBlanks(account.prefix), typedIn("eUCET"))
                .Add("vr_sp_symb", RemoveBlanks(box("eSPECS")), typedIn("eSPECS"));
        } else {
            // The recipient by name and address: the employer.
            const BonusPostalAddress a = SplitBonusAddress(box("eADRESAB"));
            v.Add("kc_vraceni", RemoveBlanks(box("eROZDILB")), typedIn("eROZDILB")).Add("vr_zpusob", "A");
            if (type == "F") {
                const SplitNameParts n = SplitName(box("eFIRMA"));
                v.Add("vr_prijmeni", CutBlanks(n.surname), typedIn("eFIRMA"))
                    .Add("vr_jmeno", CutBlanks(n.firstName), typedIn("eFIRMA"))
                    .Add("vr_titul", CutBlanks(n.rest), typedIn("eFIRMA"));
            } else {
                v.Add("vr_prijmeni", CutBlanks(box("eFIRMA")), typedIn("eFIRMA"));
            }
            v.Add("vr_ulice", a.street, typedIn("eADRESAB"))
                .Add("vr_c_pop", a.descriptive, typedIn("eADRESAB"))
                .Add("vr_c_orient", a.orientation, typedIn("eADRESAB"))
                .Add("vr_naz_obce", a.town, typedIn("eADRESAB"))
                .Add("vr_psc", a.postCode, typedIn("eADRESAB"));
        }
        v.WriteTo(x, "VetaV", &byBox);
    }
    return EpoEnd(x, kDpzmb1, refusal, byBox);
}

EpoTaxpayer LoadEpoTaxpayer(const tCompany& company) {
    EpoTaxpayer t;
    t.company = company;
    // What FIRMA.PAR holds now: the parameters confirmed in this run are
    // in it, and a file written without them takes the stored ones.
    LoadFirmParams();
    t.params = FirmParams();
    t.office = ParGet(kFirmParameterFile, "c_ufo");
    t.workplace = ParGet(kFirmParameterFile, "c_pracufo");
    t.type = ParGet(kFirmParameterFile, "typ_ds");
    t.municipalityCode = RemoveBlanks(company.workPlaceCode.view());
    if (t.municipalityCode.empty()) {
        // The municipality list of the program folder, by the company's town.
        std::vector<tMunicipality> list;
        bool whole = true;
        ReadAllRecords(ProgPath(kMunicipalityList.file), list, whole);
        const std::string town = UpperCz(CutBlanks(company.town.view()));
        for (const tMunicipality& m : list)
            if (!town.empty() && UpperCz(CutBlanks(m.municipalityName.view())) == town) {
                t.municipalityCode = RemoveBlanks(m.zujCode.view());
                break;
            }
    }
    return t;
}

std::vector<EpoForeignEmployee> LoadEpoForeignEmployees() {
    std::vector<EpoForeignEmployee> out;
    std::vector<tEmployee> employees;
    const std::string file = DataPath(YearEmployeeFile());
    if (!FileIsThere(file)) return out;
    if (Status s = ReadRecords(file, employees); !s) {
        ShowMessage(s.error());
        return out;
    }
    TfMzNar& nar = fMzNar();
    for (const Status& s : nar.OpenList(YearCumulativeFile()))
        if (!s) ShowMessage(s.error());
    const tRecordTable::ReadAhead run = nar.ReadInSequence();
    for (tEmployee e : employees) {
        if (ScrambleSwitch()) UnscrambleEmployee(e);
        if (RemoveBlanks(e.citizenship.view()).empty()) continue;
        if (Status s = nar.LoadEmployee(e.personalNo.view()); !s) {
            ShowMessage(s.error());
            out.clear();
            break;
        }
        const tYearTable& y = std::as_const(nar).Table();
        EpoForeignEmployee f{.employee = e,
                             .wages = y.YearSum(180) + y.YearSum(187),
                             .income = y.YearSum(180) + y.YearSum(185) + y.YearSum(187) + y.YearSum(280),
                             .advances = y.YearSum(334),
                             .withheld = y.YearSum(334) + y.YearSum(321),
                             .rewards = y.YearSum(110) + y.YearSum(111)};
        if (EpoNonResident(f)) out.push_back(f);
    }
    nar.Finish();
    return out;
}

std::string Dpzvd6DefaultName(int year) { return std::string(kDpzvd6NameStem) + std::to_string(year); }
std::string Dpsvd2DefaultName(int year) { return std::string(kDpsvd2NameStem) + std::to_string(year); }

bool Dpzvd6NothingWithheld(const StatementTexts& sheets) {
    const std::string withheld = EpoCrowns(sheets.Get(2, "l2"));
    return withheld.empty() || withheld == "0";
}

bool Dpsvd2NothingWithheld(const EpoWithholdingMonths& months) {
    for (std::size_t m = 0; m < 12; ++m)
        if (std::llround(months.withheld[m] * 100) != 0 || std::llround(months.key325[m] * 100) != 0) return false;
    return true;
}

std::string TaxOfficeNameIn(std::string_view listText, std::string_view number) {
    const std::string wanted = CutBlanks(number);
    if (wanted.empty()) return {};
    while (!listText.empty()) {
        const std::size_t end = listText.find('\n');
        std::string_view raw = listText.substr(0, end);
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        const std::string line = CutBlanks(raw);
        listText = end == std::string_view::npos ? std::string_view{} : listText.substr(end + 1);
        const std::size_t digits = line.find_first_not_of("0123456789");
        // A line is the number, then the name.
        if (digits != 0 && digits != std::string::npos && line.substr(0, digits) == wanted)
            return CutBlanks(line.substr(digits));
    }
    return {};
}

std::string TaxOfficeShown(std::string_view number) {
    std::string list;
    if (ReadWholeFile(ProgPath(std::string(kTaxOfficeList)), list) != 0) list.clear();
    const std::string name = TaxOfficeNameIn(list, number);
    return name.empty() ? CutBlanks(number) : name;
}

namespace {

// The tax-office list comes with the program; nothing of it goes into the
// files, so a missing list is no reason to stop.
void EpoCheckOfficeList() {
    std::string text;
    if (ReadWholeFile(ProgPath(std::string(kTaxOfficeList)), text) != 0) return;
    int lines = 0;
    for (char ch : text) lines += ch == '\n';
    if (!text.empty() && text.back() != '\n') ++lines;
    if (lines > kEpoOfficeListLines) ShowMessage("POZOR! Více než 500 fianačních úřadů. Nahlaste na tel."_cp);
}

// The place of a statement's file, offered under the name of its year; a
// name kept from another year's statement gives way to it.
std::optional<XmlOutput> EpoAskPlace(std::string_view prefix, std::string_view stem, const std::string& name) {
    return AskXmlOutput({.keyPrefix = prefix,
                         .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU"_cpv,
                         .shownName = name,
                         .blankName = name,
                         .yearNameStem = stem});
}

// A year with nothing withheld is said before its statement is written;
// true when the file is wanted all the same.
bool EpoWantedWithNothingWithheld(int year, std::string_view what) {
    return AskYesNo(10, 10,
                    "Za rok "_cp + std::to_string(year) + " nebyla sražena žádná "_cp + std::string(what) +
                        ", přesto vytvořit soubor?"_cp,
                    YesNoDefault::No);
}

bool EpoWrite(const XmlWriter& x, const XmlOutput& out) {
    if (int rc = x.WriteTo(out.file)) {
        ShowMessage(OutputWriteFailure(rc, out.file, ", výkaz nebyl vytvořen."_cp));
        return false;
    }
    return true;
}

}  // namespace

void WriteDpzvd6File(const StatementTexts& sheets, const tCompany& company) {
    // The firm's parameters and the place confirmed on the way are kept on
    // disk when the step ends, whatever its end.
    struct Flush {
        ~Flush() { ParFlush(); }
    } flush;
    EpoCheckOfficeList();
    const EpoTaxpayer taxpayer = LoadEpoTaxpayer(company);
    const std::vector<EpoForeignEmployee> employees = LoadEpoForeignEmployees();
    std::string refusal;
    const int year = ChosenYearContext().year;
    const std::optional<XmlWriter> x = Dpzvd6Document(sheets, taxpayer, employees, year, refusal);
    if (!x) {
        ShowMessage(refusal);
        return;
    }
    if (Dpzvd6NothingWithheld(sheets) && !EpoWantedWithNothingWithheld(year, "záloha na daň"_cp)) return;
    const std::optional<XmlOutput> out = EpoAskPlace("ROZU", kDpzvd6NameStem, Dpzvd6DefaultName(year));
    if (!out || !EpoWrite(*x, *out)) return;
    ShowMessage("Vytvořen soubor "_cp + out->file);
}

void WriteDpsvd2File(const EpoWithholdingMonths& months, const tCompany& company) {
    struct Flush {
        ~Flush() { ParFlush(); }
    } flush;
    const EpoTaxpayer taxpayer = LoadEpoTaxpayer(company);
    const int year = ChosenYearContext().year;
    std::string refusal;
    const std::optional<XmlWriter> x = Dpsvd2Document(months, taxpayer, year, refusal);
    if (!x) {
        ShowMessage(refusal);
        return;
    }
    if (Dpsvd2NothingWithheld(months) && !EpoWantedWithNothingWithheld(year, "srážková daň"_cp)) return;
    const std::optional<XmlOutput> out = EpoAskPlace("ROZUSRD", kDpsvd2NameStem, Dpsvd2DefaultName(year));
    if (!out || !EpoWrite(*x, *out)) return;
    ShowMessage("Vytvořen soubor za rok "_cp + std::to_string(year) + ": " + out->file);
}

void WriteDpzmb1File(const BonusRequestTexts& page, const tCompany& company, const XmlBoxNames& names) {
    struct Flush {
        ~Flush() { ParFlush(); }
    } flush;
    EpoCheckOfficeList();
    const EpoTaxpayer taxpayer = LoadEpoTaxpayer(company);
    std::string refusal;
    const std::optional<XmlWriter> x = Dpzmb1Document(page, taxpayer, refusal, names);
    if (!x) {
        ShowMessage(refusal);
        return;
    }
    const std::optional<XmlOutput> out =
        AskXmlOutput({.keyPrefix = "DANBON",
                      .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU PRO ŽÁDOST podle §35d odst.5 (daňový bonus)"_cpv,
                      .shownName = kDpzmb1DefaultName,
                      .blankName = kDpzmb1DefaultName,
                      .blankFolder = "XML"});
    if (!out || !EpoWrite(*x, *out)) return;
    ShowMessage("Vytvořen soubor "_cp + out->file);
}

}  // namespace zido

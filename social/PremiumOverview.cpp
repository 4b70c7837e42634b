#include "social/PremiumOverview.h"

#include <algorithm>
#include <map>

#include "platform/forms/keys.h"
#include "services/common/Handover.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/CsszInfo.h"
#include "social/PremiumOverviewXml.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

namespace {

std::string g_overview_period;

// The older calibration word that the pages take over once.
constexpr std::string_view kOldCalibrationWord = "ODVSP0809";
// The overview pages keep the chosen font's size apart.
constexpr std::string_view kTotalMask = "###########";
// The employer's discount of 2023 and 2024: 5 % of the discounted bases.
constexpr long double kEmployerDiscountRate = 0.05L;

struct Place {
    int left, top, width;
};

// Where the boxes lie over the scanned forms (pixels).
const std::map<std::string, Place, std::less<>>& Places() {
    static const std::map<std::string, Place, std::less<>> places = {
        {"emm", {376, 106, 37}},           {"erok", {448, 106, 73}},           {"ekod", {44, 147, 31}},
        {"eossz", {86, 147, 215}},         {"edatvypl", {64, 216, 97}},        {"enazev", {62, 292, 443}},
        {"eico", {530, 292, 101}},         {"evs", {650, 292, 103}},           {"eulice", {62, 329, 447}},
        {"ecdomu", {530, 329, 107}},       {"eobec", {60, 367, 331}},          {"epsc", {408, 369, 97}},
        {"eStat", {530, 368, 103}},        {"es", {530, 368, 103}},            {"evz", {59, 435, 148}},
        {"eodvfirma", {531, 435, 146}},    {"evz_zachranari", {60, 474, 121}}, {"epoj_zachranari", {530, 474, 121}},
        {"eano", {60, 474, 121}},          {"ene", {530, 474, 121}},           {"svzantivirus", {60, 512, 121}},
        {"evz_rizik", {60, 512, 121}},     {"epoj_rizik", {530, 512, 121}},    {"eodv", {295, 549, 144}},
        {"lr2r4", {64, 552, 26}},          {"lodvcelkem", {530, 551, 65}},     {"epocet_sleva", {60, 613, 121}},
        {"evz_sleva", {296, 614, 121}},    {"lslevy", {534, 614, 33}},         {"epocet_izol", {60, 613, 121}},
        {"eizolacka", {296, 614, 121}},    {"epocet_duch", {60, 677, 121}},    {"evz_duch", {294, 678, 121}},
        {"esleva_duch", {530, 678, 121}},  {"lodvod", {546, 754, 49}},         {"ebanka", {60, 808, 689}},
        {"eprijm", {60, 876, 177}},        {"ejm", {254, 876, 141}},           {"etel", {408, 876, 109}},
        {"email", {530, 876, 223}},
    };
    return places;
}

// What each box of the four generations asks for.
constexpr BoxMeaning kOverviewMeanings[] = {
    {"emm", "měsíc přehledu"_cpv},
    {"erok", "rok přehledu"_cpv},
    {"ekod", "kód OSSZ"_cpv},
    {"eossz", "název OSSZ"_cpv},
    {"edatvypl", "datum vyplnění"_cpv, BoxKind::kDottedDate},
    {"enazev", "název zaměstnavatele"_cpv},
    {"eico", "IČO zaměstnavatele"_cpv},
    {"evs", "variabilní symbol zaměstnavatele"_cpv},
    {"eulice", "ulice"_cpv},
    {"ecdomu", "číslo domu"_cpv},
    {"eobec", "obec"_cpv},
    {"epsc", "PSČ"_cpv},
    {"eStat", "stát"_cpv},
    {"es", "stát"_cpv},
    {"evz", "úhrn vyměřovacích základů"_cpv},
    {"eodvfirma", "pojistné zaměstnavatele"_cpv},
    {"evz_zachranari", "vyměřovací základy záchranářů (skupina B)"_cpv},
    {"epoj_zachranari", "pojistné zaměstnavatele za záchranáře"_cpv},
    {"eano", "snížení vyměřovacího základu uplatněno: ano (X)"_cpv},
    {"ene", "snížení vyměřovacího základu uplatněno: ne (X)"_cpv},
    {"svzantivirus", "snížený vyměřovací základ zaměstnavatele"_cpv},
    {"evz_rizik", "vyměřovací základy rizikových prací (skupina C)"_cpv},
    {"epoj_rizik", "pojistné zaměstnavatele za rizikové práce"_cpv},
    {"eodv", "pojistné zaměstnanců"_cpv},
    {"epocet_sleva", "počet zaměstnanců se slevou zaměstnavatele"_cpv},
    {"evz_sleva", "jejich vyměřovací základy"_cpv},
    {"epocet_izol", "počet odečtených izolačních příspěvků"_cpv},
    {"eizolacka", "úhrn odečtených izolačních příspěvků"_cpv},
    {"epocet_duch", "počet pracujících důchodců se slevou"_cpv},
    {"evz_duch", "jejich vyměřovací základy"_cpv},
    {"esleva_duch", "sleva na pojistném pracujících důchodců"_cpv},
    {"ebanka", "číslo účtu"_cpv},
    {"eprijm", "kontaktní osoba: příjmení"_cpv},
    {"ejm", "kontaktní osoba: jméno"_cpv},
    {"etel", "telefon"_cpv},
    {"email", "e-mail"_cpv},
};

const std::vector<const char*> kCommonBoxes = {"ekod",  "emm",  "erok",  "eossz", "enazev", "eico",  "evs",
                                               "eulice", "ecdomu", "eobec", "epsc",  "evz",    "eodv",  "eodvfirma",
                                               "ebanka", "eprijm", "ejm",   "etel",  "email",  "edatvypl"};

const std::vector<const char*> kFirstSixteen = {"eossz", "enazev", "eico",  "evs",    "eulice", "ecdomu",
                                                "eobec", "epsc",   "evz",   "eodv",   "eodvfirma", "ebanka",
                                                "eprijm", "ejm",   "etel",  "email"};

std::vector<const char*> Joined(std::vector<const char*> a, const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const OverviewForm kForms[] = {
    {OverviewGeneration::k2020, "fmzsp2020", "od 1.6.2020", "\\mz8\\pvpoj2020.bmp", "MZSP2020.dta",
     {"es", "eano", "ene", "svzantivirus"}, {"lodvcelkem"}, Joined(kFirstSixteen, {"es"}), true},
    {OverviewGeneration::k2021, "fmzsp2021", "od 1.3.2021", "\\mz8\\pvpoj2021.bmp", "MZSP2021.dta",
     {"epocet_izol", "eizolacka"}, {"lodvcelkem", "lodvod"}, Joined(kFirstSixteen, {"epocet_izol", "eizolacka"}),
     true},
    {OverviewGeneration::k2023, "fmzsp2023", "od 1.2.2023", "\\mz8\\pvpoj2023.bmp", "mzsp2023.dta",
     {"evz_zachranari", "epoj_zachranari", "epocet_sleva", "evz_sleva"},
     {"lr2r4", "lodvcelkem", "lslevy", "lodvod"},
     {"eossz", "enazev", "eico", "evs", "eulice", "ecdomu", "eobec", "epsc", "evz", "eodv", "evz_zachranari",
      "epoj_zachranari", "eodvfirma", "ebanka", "eprijm", "ejm", "etel", "email", "epocet_sleva", "evz_sleva"},
     true},
    {OverviewGeneration::k2025, "fmzsp2025", "od 1.2.2025", "\\mz8\\pvpoj2025.jpg", "mzsp2025.dta",
     {"eStat", "evz_zachranari", "epoj_zachranari", "evz_rizik", "epoj_rizik", "epocet_sleva", "evz_sleva",
      "epocet_duch", "evz_duch", "esleva_duch"},
     {"lr2r4", "lodvcelkem", "lslevy", "lodvod"},
     {},
     false},
};

// The keys read from the values file, in their order; "emmrrrr" fills the
// month and the year.
std::vector<const char*> LoadedKeys(OverviewGeneration g) {
    std::vector<const char*> common = {"ekod", "emmrrrr", "eossz", "enazev", "eico", "evs", "eulice", "ecdomu",
                                       "eobec", "epsc", "evz", "eodv", "eodvfirma", "ebanka", "eprijm", "ejm",
                                       "etel", "email", "edatvypl"};
    switch (g) {
        case OverviewGeneration::k2020: return Joined(common, {"es", "eano", "ene", "svzantivirus"});
        case OverviewGeneration::k2021: return Joined(common, {"epocet_izol", "eizolacka"});
        case OverviewGeneration::k2023:
            return Joined(common, {"evz_zachranari", "epoj_zachranari", "epocet_sleva", "evz_sleva"});
        case OverviewGeneration::k2025: break;
    }
    return {};
}

// The boxes whose change recomputes the totals.
std::vector<const char*> TotalInputs(OverviewGeneration g) {
    if (g == OverviewGeneration::k2025)
        return {"eodv", "eodvfirma", "evz_sleva", "epoj_zachranari", "epoj_rizik", "esleva_duch"};
    return {"evz", "eodv", "eodvfirma"};
}

// Characters `from` (counted from 1) to from + count - 1, as far as there are.
std::string Part(const std::string& text, std::size_t from, std::size_t count) {
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}

}  // namespace

std::string FillingDateWithCentury(const std::string& date) {
    if (date.size() != 8 || CutBlanks(date).empty()) return date;
    return date.substr(0, 6) + "20" + date.substr(6, 2);
}

const std::string& OverviewPeriod() { return g_overview_period; }
void SetOverviewPeriod(std::string_view period) { g_overview_period = std::string(period.substr(0, 4)); }

const OverviewForm& OverviewFormOf(OverviewGeneration g) {
    for (const OverviewForm& f : kForms)
        if (f.generation == g) return f;
    return kForms[0];
}

Tfmzsp::Tfmzsp(const OverviewForm& form)
    : TfFormPage(form.window, "Přehled o výši pojistného a vyplacených dávkách "_cp + form.captionEnd, 893, 898),
      form_(form) {
    const forms::Font boxFont{.name = "MS Sans Serif", .size = 8};
    for (const std::vector<const char*>* names : {&kCommonBoxes, &form.extraBoxes})
        for (const char* name : *names) {
            const Place& p = Places().find(name)->second;
            AddBox(name, p.left, p.top, p.width, 17).SetFont(boxFont);
        }
    SetBoxMeanings(kOverviewMeanings);
    for (const char* name : form.labels) {
        const Place& p = Places().find(name)->second;
        forms::Label& label = AddValueLabel(name, p.left, p.top, p.width);
        if (std::string_view(name) == "lodvod") label.SetFont(forms::Font{.name = "MS Sans Serif", .size = 10, .bold = true});
    }
    for (const char* name : TotalInputs(form.generation))
        if (forms::Control* c = FindControl(name)) c->OnChange([this] { RecomputeTotals(); });
    for (const char* name : {"email", "ejm", "eprijm"}) {
        forms::Control* c = FindControl(name);
        c->OnChange([this, c, name] {
            if (!loading_) ParSet(valuesFile_, name, c->Text());
        });
    }
    if (form.infoButton) {
        auto& info = Add<forms::Button>("Button5");
        info.SetTag(kFurnitureTag);
        info.SetCaption("Co s vytvořeným XML ?"_cp);
        info.SetBounds(640, 2, 170, 25);
        info.OnClick([] { fmz_cssz_info().ShowModal(); });
        auto& xml = Add<forms::Button>("bxml");
        xml.SetTag(kFurnitureTag);
        xml.SetCaption("Vytvoř XML"_cp);
        xml.SetBounds(814, 2, 76, 25);
        xml.OnClick([this] { WritePvpojXml(*this); });
    }
    OnPrint([this] { PrintPage(); });
    Button4.OnClick([this] {
        int x = 0, y = 0;
        Real48 fx(1.0L), fy(1.0L);
        fRozmery().EditDimensions(form_.calibration, x, y, fx, fy);
    });
    bpismo.OnClick([this] { ChooseClaimFont(*this, kOverviewFontSizeFile, true); });
    OnActivate([this] { FormActivate(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        const int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::kVkEscape) {
            key = 0;
            SaveValues();
            SetModalResult(forms::ModalResult::kCancel);
        } else if (code == forms::kVkF1 + 9) {
            key = 0;
            PrintPage();
        }
    });
}

void Tfmzsp::Open() {
    opening_ = true;
    ShowModal();
}

void Tfmzsp::FormActivate() {
    // Coming back from the page's own dialogs keeps what is being edited.
    if (!opening_) return;
    opening_ = false;
    LoadPageImage(form_.image);
    MigrateCalibration(form_.calibration, OlderCalibration(std::string(kOldCalibrationWord)));
    valuesFile_ = DataPath("mzsp" + OverviewPeriod() + ".dta");
    LoadValues();
}

std::string Tfmzsp::Value(std::string_view name) const {
    const forms::Control* c = FindControl(name);
    return c ? c->Text() : std::string();
}

void Tfmzsp::SetValue(std::string_view name, std::string_view text) { SetControlTextNoCase(*this, name, text); }

long double Tfmzsp::Number(std::string_view name) const { return StrToFloatLoose(Value(name)); }

void Tfmzsp::SetTotal(std::string_view name, long double value) {
    SetValue(name, FormatNum(kTotalMask, Real48(value)));
}

void Tfmzsp::LoadValuesOf(std::string_view file) {
    valuesFile_ = DataPath(std::string(file));
    LoadValues();
}

void Tfmzsp::LoadValues() {
    loading_ = true;
    const auto read = [this](const char* key) {
        const std::string value = ParGetWhole(valuesFile_, key);
        if (std::string_view(key) == "emmrrrr") {
            SetValue("emm", Part(value, 1, 2));
            SetValue("erok", Part(value, 3, 4));
        } else {
            SetValue(key, value);
        }
    };
    if (form_.generation == OverviewGeneration::k2025) {
        for (const char* key : {"ekod", "emmrrrr", "eossz", "enazev", "eico", "evs", "eulice", "ecdomu", "eobec",
                                "epsc", "evz", "eodv", "evz_zachranari", "epoj_zachranari", "evz_rizik",
                                "epoj_rizik", "epocet_duch", "evz_duch", "esleva_duch"})
            read(key);
        // The employees' premium is shown and reported with the working
        // pensioners' discount; the amount to pay takes it off again.
        SetValue("eodv", FormatNum("##########", Real48(Number("eodv") + Number("esleva_duch"))));
        for (const char* key : {"lslevy", "eodvfirma", "ebanka", "eprijm", "ejm", "etel", "email"}) read(key);
        SetValue("eStat", ParGetWhole(valuesFile_, "es"));
        for (const char* key : {"epocet_sleva", "evz_sleva", "edatvypl"}) read(key);
    } else {
        for (const char* key : LoadedKeys(form_.generation)) read(key);
        if (form_.generation == OverviewGeneration::k2020 && UpperCz(RemoveBlanks(Value("es"))) == "CR")
            SetValue("es", "CZ");
    }
    SetValue("edatvypl", FillingDateWithCentury(Value("edatvypl")));
    loading_ = false;
    RecomputeTotals();
}

void Tfmzsp::RecomputeTotals() {
    switch (form_.generation) {
        case OverviewGeneration::k2020: SetTotal("lodvcelkem", Number("eodv") + Number("eodvfirma")); break;
        case OverviewGeneration::k2021:
            SetTotal("lodvcelkem", Number("eodv") + Number("eodvfirma"));
            SetTotal("lodvod", Number("eodv") + Number("eodvfirma") - Number("eizolacka"));
            break;
        case OverviewGeneration::k2023:
            SetTotal("lr2r4", Number("eodvfirma") + Number("epoj_zachranari"));
            SetTotal("lodvcelkem", Number("eodv") + Number("eodvfirma") + Number("epoj_zachranari"));
            SetTotal("lslevy", CeilCrowns(Number("evz_sleva") * kEmployerDiscountRate));
            SetTotal("lodvod",
                     Number("eodv") + Number("eodvfirma") + Number("epoj_zachranari") - Number("lslevy"));
            break;
        case OverviewGeneration::k2025:
            SetTotal("lr2r4", Number("eodvfirma") + Number("epoj_zachranari") + Number("epoj_rizik"));
            SetTotal("lodvcelkem", Number("eodv") + Number("lr2r4"));
            SetTotal("lodvod", Number("lodvcelkem") - Number("lslevy") - Number("esleva_duch"));
            break;
    }
}

void Tfmzsp::SaveValues() {
    for (const char* key : form_.saved) ParSet(valuesFile_, key, Value(key));
}

PrintOutcome Tfmzsp::PrintPage() {
    int x = 0, y = 0;
    Real48 fx(1.0L), fy(1.0L);
    fRozmery().LoadDimensions(form_.calibration, x, y, fx, fy);
    if (fx.value() == 0) fx = Real48(1.0L);
    if (fy.value() == 0) fy = Real48(1.0L);
    return PrintFormImage(*this, x, y, fx, fy);
}

Tfmzsp& fmzsp2020() {
    static Tfmzsp page(OverviewFormOf(OverviewGeneration::k2020));
    return page;
}
Tfmzsp& fmzsp2021() {
    static Tfmzsp page(OverviewFormOf(OverviewGeneration::k2021));
    return page;
}
Tfmzsp& fmzsp2023() {
    static Tfmzsp page(OverviewFormOf(OverviewGeneration::k2023));
    return page;
}
Tfmzsp& fmzsp2025() {
    static Tfmzsp page(OverviewFormOf(OverviewGeneration::k2025));
    return page;
}

void InstallPremiumOverviews() {
    Modules().Register(handover::kPremiumOverview2020, [] { fmzsp2020().Open(); });
    Modules().Register(handover::kPremiumOverview2021, [] { fmzsp2021().Open(); });
    Modules().Register(handover::kPremiumOverview2023, [] { fmzsp2023().Open(); });
    Modules().Register(handover::kPremiumOverview2025, [] { fmzsp2025().Open(); });
}

}  // namespace zido

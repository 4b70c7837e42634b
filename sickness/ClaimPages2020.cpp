#include "sickness/ClaimPages2020.h"

#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "sickness/ClaimPages.h"
#include "sickness/Nempri20.h"
#include "sickness/Nl2009op.h"

namespace zido {

namespace {

// The claim pages' key file (data folder), the one the prefill writes.
constexpr std::string_view kTotalMask = "########";
constexpr int kBoxHeight = 21;
constexpr int kRows = 12;
constexpr int kRowTops[kRows] = {553, 577, 601, 624, 647, 671, 694, 718, 741, 764, 788, 811};

struct Box {
    const char* name;
    int left, top, width;
};

// Page 1 over its scan (pixels at 96 dots per inch).
constexpr Box kPage1Boxes[] = {
    {"enem", 37, 120, 13},     {"enemr", 152, 121, 221},  {"eocr", 398, 118, 23},     {"eocrr", 566, 119, 187},
    {"emat", 37, 159, 15},     {"edloos", 398, 160, 9},   {"edloosr", 560, 160, 193}, {"eotcovska", 37, 201, 17},
    {"evyr", 398, 203, 17},    {"ezahr", 513, 230, 7},    {"ekod", 36, 250, 45},      {"ekde", 84, 250, 293},
    {"efirma", 58, 320, 415},  {"eico", 488, 320, 129},   {"evs", 628, 320, 125},     {"eprac", 56, 380, 265},
    {"ejm", 336, 380, 273},    {"erc", 633, 380, 120},    {"eprijat", 135, 419, 122}, {"eprop", 300, 419, 117},
    {"edruh", 488, 419, 257},  {"eod", 179, 483, 102},    {"edo", 342, 483, 101},     {"easi", 298, 861, 185},
    {"ehod", 128, 921, 121},   {"epracd", 528, 944, 177}, {"eano", 656, 901, 9},      {"ene", 714, 901, 9},
    {"emalyp", 100, 1006, 121},
};

// Page 2; the mark boxes carry the word they mark until the page is loaded.
struct Mark {
    const char* name;
    int left, top;
    std::string_view word;
};
constexpr Mark kPage2Marks[] = {
    {"eda", 138, 28, "pobírá"_cpv},       {"edn", 200, 28, "nepobírá"_cpv},      {"eza", 138, 54, "je"},
    {"ezn", 200, 54, "není"_cpv},         {"epa", 441, 54, "spadá"_cpv},         {"epn", 515, 54, "nespadá"_cpv},
    {"em", 286, 84, "má"_cpv},            {"en", 334, 84, "nemá"_cpv},           {"efma", 591, 120, ""},
    {"efnema", 640, 120, ""},         {"ega", 120, 167, "nastupuje"},    {"egn", 218, 167, "nenastupuje"},
    {"eha", 261, 221, "byla"},        {"ehn", 308, 221, "nebyla"},       {"eexeka", 156, 247, "je"},
    {"eexekn", 197, 247, "není"_cpv},     {"einsola", 602, 247, ""},         {"einsoln", 642, 247, ""},
    {"eucr", 66, 288, ""},            {"eucizi", 66, 352, ""},           {"epoukazka", 66, 490, ""},
    {"eh", 66, 558, ""},
};
constexpr int kMarkWidth = 11;
constexpr Box kPage2Boxes[] = {
    {"edruhduch", 434, 28, 177}, {"evolnood", 398, 143, 111}, {"evolnodo", 566, 143, 107}, {"egdatnar", 96, 192, 129},
    {"ehd", 452, 221, 91},       {"eupredc", 88, 328, 105},   {"eucu", 212, 328, 209},     {"eukodb", 432, 328, 105},
    {"euspecs", 560, 328, 185},  {"eiban", 88, 392, 153},     {"euciziu", 256, 392, 201},  {"eunazev", 480, 392, 273},
    {"eubanka", 88, 430, 449},   {"euID", 552, 430, 89},      {"euIDkod", 656, 430, 97},   {"euulice", 88, 468, 185},
    {"eucd", 288, 468, 49},      {"euobec", 352, 468, 177},   {"euPSC", 554, 468, 54},     {"eustat", 616, 468, 121},
    {"eulice", 88, 532, 185},    {"ecd", 288, 532, 47},       {"eobec", 360, 532, 313},    {"ePSC", 708, 532, 45},
    {"epozn", 74, 606, 561},     {"evyplnil", 56, 709, 483},  {"etel", 574, 709, 149},     {"email", 56, 749, 489},
    {"ev", 76, 827, 133},        {"eddmm", 318, 827, 49},     {"err", 368, 827, 31},       {"Epocpril", 56, 896, 49},
};

// The date boxes of the two pages, as the form asks for them (DD.MM.RRRR).
constexpr BoxMeaning kPage1Dates[] = {
    {"eprijat", "zaměstnán od"_cpv, BoxKind::kDottedDate},
    {"eprop", "zaměstnán do (jen při skončení zaměstnání)"_cpv, BoxKind::kDottedDate},
    {"eod", "rozhodné období od"_cpv, BoxKind::kDottedDate},
    {"edo", "rozhodné období do"_cpv, BoxKind::kDottedDate},
};
constexpr BoxMeaning kPage2Dates[] = {
    {"evolnood", "pracovní volno bez náhrady příjmu od"_cpv, BoxKind::kDottedDate},
    {"evolnodo", "pracovní volno bez náhrady příjmu do"_cpv, BoxKind::kDottedDate},
    {"egdatnar", "datum narození dítěte"_cpv, BoxKind::kDottedDate},
    {"ehd", "den převedení na jinou práci"_cpv, BoxKind::kDottedDate},
};

void ShowExplanations() {
    if (const auto* explanations = Modules().Find(kClaimExplanations)) (*explanations)();
    else ShowNotAvailable("Vysvětlivky"_cp);
}

forms::Font Type(int size, bool bold) { return forms::Font{.name = "MS Sans Serif", .size = size, .bold = bold}; }

}  // namespace

TfClaimPage2020::TfClaimPage2020(std::string name, std::string caption, int width, int height, std::string image)
    : TfOlderFormPage(std::move(name), std::move(caption), width, height, std::move(image), "PRILOHA") {
    Button1.SetBounds(2, 2, 121, 25);
    AddButton("Button5", "Vysvětlivky"_cp, 264, 75).OnClick([] { ShowExplanations(); });
}

void TfClaimPage2020::LoadKey(std::string_view key) {
    SetTextByName(key, ParGetWhole(kClaimKeyFile, key));
}

void TfClaimPage2020::LoadKeys(std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) LoadKey(key);
}

Tfmzsp_n1::Tfmzsp_n1()
    : TfClaimPage2020("fmzsp_n1",
                      "Příloha k žádosti o nem.,ošetř.,mat.,vyr.přísp. - 1.strana      PŘEKONTROLUJTE A DOPLŇTE ÚDAJE NA TISKOPISU"_cp,
                      857, 1123, "\\mz8\\prilnem1_2020.bmp") {
    FindControl("Button2")->SetBounds(126, 2, 127, 25);
    bpismo.SetBounds(424, 4, 111, 25);
    Button3.SetBounds(539, 4, 103, 25);
    Button4.SetBounds(646, 4, 117, 25);
    for (const Box& b : kPage1Boxes) {
        forms::Edit& box = AddBox(b.name, b.left, b.top, b.width, kBoxHeight);
        const std::string_view name = b.name;
        if (name == "eprac" || name == "ejm" || name == "erc") box.SetFont(Type(10, true));
    }
    for (int n = 1; n <= kRows; ++n) {
        const int top = kRowTops[n - 1];
        const std::string row = std::to_string(n);
        AddBox("eo" + row, 55, top, 96, kBoxHeight);
        AddBox("eor" + row, 175, top, 80, kBoxHeight);
        AddBox("ep" + row, 309, top, 175, kBoxHeight).OnChange([this] { RecalcTotals(); });
        AddBox("evd" + row, 548, top, 121, kBoxHeight).OnChange([this] { RecalcTotals(); });
    }
    SetBoxMeanings(kPage1Dates);
    AddValueLabel("lp", 309, 834, 175).SetFont(Type(12, true));
    AddValueLabel("lvd", 548, 834, 121).SetFont(Type(12, true));
}

void Tfmzsp_n1::LoadPage() {
    LoadKeys({"efirma", "eico", "evs", "ekod", "ekde", "enem", "enemr", "eocr", "eocrr", "emat", "evyr", "eotcovska",
              "edloos", "edloosr", "ezahr", "eprac", "ejm", "erc", "eprijat", "eprop", "edruh", "eod", "edo"});
    for (int n = 1; n <= kRows; ++n) {
        const std::string row = std::to_string(n);
        for (const char* prefix : {"eo", "eor", "ep", "evd"}) LoadKey(prefix + row);
    }
    LoadKeys({"easi", "eano", "ene", "ehod", "epracd", "emalyp"});
    RecalcTotals();
}

void Tfmzsp_n1::RecalcTotals() {
    long double income = 0, days = 0;
    for (int n = 1; n <= kRows; ++n) {
        const std::string row = std::to_string(n);
        income += StrToFloatLoose(Value("ep" + row));
        days += StrToFloatLoose(Value("evd" + row));
    }
    SetTextByName("lp", FormatNum(kTotalMask, Real48(income)));
    SetTextByName("lvd", FormatNum(kTotalMask, Real48(days)));
}

Tfmzsp_n2::Tfmzsp_n2()
    : TfClaimPage2020("fmzsp_n2",
                      "Příloha k žádosti o nem.,ošetř.,mat.,vyr.přísp. - 2.strana  PŘEKONTROLUJTE A DOPLŇTE ÚDAJE NA TISKOPISU"_cp,
                      853, 1123, "\\mz8\\prilnem2_2020.bmp") {
    SetBounds(223, 107, Width(), Height());
    SetBoxMeanings(kPage2Dates);
    FindControl("Button2")->SetBounds(128, 2, 127, 25);
    FindControl("Button5")->SetBounds(620, 6, 75, 25);
    // The font, the printer and the calibration are set on page 1.
    for (forms::Button* hidden : {&bpismo, &Button3, &Button4}) hidden->Hide();
    forms::Button& xml = AddButton("bxml", "Vytvoř XML"_cp, 702, 143);
    xml.SetBounds(702, 4, 143, 25);
    xml.SetFont(Type(10, true));
    xml.OnClick([this] { WriteNempri20(fmzsp_n1(), *this); });
    for (const Mark& m : kPage2Marks) AddBox(m.name, m.left, m.top, kMarkWidth, kBoxHeight).SetText(std::string(m.word));
    for (const Box& b : kPage2Boxes) AddBox(b.name, b.left, b.top, b.width, kBoxHeight);
    FindControl("err")->Hide();
    FindControl("Epocpril")->SetText(" ");
}

void Tfmzsp_n2::LoadPage() {
    LoadKey("ev");
    SetTextByName("eddmm", TodayText());
    SetTextByName("err", " ");
    // easi, emalyp, evolno and egkc name nothing of this page.
    LoadKeys({"easi",    "emalyp",   "eda",      "edn",      "edruhduch", "eza",     "ezn",     "epa",
              "epn",     "em",       "en",       "evolno",   "ega",       "egn",     "efma",    "efnema",
              "evolnood", "evolnodo", "egdatnar", "egkc",     "eha",       "ehn",     "ehd",     "eexeka",
              "eexekn",  "einsola",  "einsoln",  "epozn",    "etel",      "email",   "evyplnil", "eucr",
              "eupredc", "eucu",     "eukodb",   "euspecs",  "eucizi",    "eiban",   "euciziu", "eunazev",
              "eubanka", "euID",     "euIDkod",  "euulice",  "eucd",      "euobec",  "euPSC",   "eustat",
              "epoukazka", "eulice", "ecd",      "eobec",    "ePSC",      "eh"});
}

Tfmzsp_n1& fmzsp_n1() {
    static Tfmzsp_n1 page;
    return page;
}

Tfmzsp_n2& fmzsp_n2() {
    static Tfmzsp_n2 page;
    return page;
}

}  // namespace zido

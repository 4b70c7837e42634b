// The further-data dialog of the employee edit window.
#include "employees/PR_dalsi.h"

#include "registers/CodeListLookup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kWeeklyHours = 9;
constexpr int kForeignInsurance = 16;
constexpr int kOicField = 25;
constexpr int kMunicipality = 26;
constexpr int kWeeklyWidth = 15;

bool IsStateField(int field) { return field == 1 || field == 8 || field == 10 || field == 23; }

std::string ForeignInsuranceRule(std::string text, bool always) {
    text = UpperCz(text);
    const std::string kind = CutBlanks(text);
    if (!always && (kind.empty() || kind == "P" || kind == "S" || kind == "N")) return text;
    const int item = ChooseFromList(10, 10, NoHelp, {"S-současné"_cp, "P-poslední"_cp, "N-není"_cp, "ponech prázdné"_cp},
                                    " Cizozemské pojištění"_cp);
    static constexpr std::string_view kCodes[] = {"S", "P", "N", " "};
    if (item >= 1 && item <= 4) return std::string(kCodes[item - 1]);
    return text;
}

}  // namespace

const std::array<FurtherDataField, kFurtherDataFields> kFurtherData = {{
    {"> Státní přísl.-kód   "_cpv, 5, 71},
    {"Číslo pasu            "_cpv, 20, 72},
    {"DIČ je-li přidělené   "_cpv, 16, 73},
    {"MP: místo výk.pr.; KOD: kód obce "_cpv, 70, 74},
    {"OSC2: druhé os.č.; KAM: os.číslo "_cpv, 70, 75},
    {"Přiděl.rod.č.pro soc.p"_cpv, 15, 76},
    {"Přiděl.rod.č.pro zdr.p"_cpv, 15, 105},
    {"> Země pojištění      "_cpv, 15, 77},
    {">Stanovená týd.prac.d."_cpv, 15, 80},
    {">Místo práce,stát-kód "_cpv, 2, 82},
    {"ČR Kont.adr.-ulice    "_cpv, 50, 83},
    {"ČR Kont.adr.-č.domu   "_cpv, 12, 84},
    {"ČR Kont.adr.-místo    "_cpv, 50, 85},
    {"ČR Kont.adr.-PSČ      "_cpv, 11, 86},
    {"ČR Kont.adr.-pošta    "_cpv, 5, 87},
    {">Cizozem.poj. (P,S,N) "_cpv, 1, 88},
    {"Cizozem.poj.-název    "_cpv, 70, 89},
    {"Cizozem.poj.-ulice    "_cpv, 50, 90},
    {"Cizozem.poj.-č.domu   "_cpv, 12, 91},
    {"Cizozem.poj.-místo    "_cpv, 50, 92},
    {"Cizozem.poj.-pošta    "_cpv, 11, 93},
    {"Cizozem.poj.-číslo    "_cpv, 25, 94},
    {">Cizozem.poj.-stát    "_cpv, 2, 95},
    {"Ident.zaměstnání ID PPV "_cpv, 70, 99},
    {"Ident.zaměstnance OIČ   "_cpv, 10, 102},
    {">Kód pobce - bydliště"_cpv, 10, 103},
    {"Čip  "_cpv, 30, 108},
}};

std::string WeeklyHoursRule(std::string text, bool onEnter) {
    text = UpperCz(text);
    for (char& c : text)
        if (c == ',') c = '.';
    const std::string value = RemoveBlanks(text);
    static constexpr std::string_view kValues[] = {"40", "38.75", "37.5", "30", "NEMÁ"_cpv};
    // Left empty, the field passes on as any other: Enter offers the fund.
    if (!onEnter && value.empty()) return text;
    if (!onEnter)
        for (std::string_view v : kValues)
            if (value == v) return text;
    const int item = ChooseFromList(
        10, 10, NoHelp,
        {"40 hod./týden"_cp, "38,75 hod./týden"_cp, "37,5 hod.týden"_cp,
         onEnter ? "30 hod./týden-nepoužívá se!"_cp : "30 hod./týden"_cp, "NEMÁ"_cp},
        " Fond týdenní prac.doby dle $83 Zák.práce"_cp);
    if (item < 1 || item > 5) return text;
    return PadText(std::string(kValues[item - 1]), 'L', ' ', kWeeklyWidth);
}

TfPR_dalsi::TfPR_dalsi() : TfOkno("fPR_dalsi") {}

TfPR_dalsi& fPR_dalsi() {
    static TfPR_dalsi dialog;
    return dialog;
}

void TfPR_dalsi::Prepare(const std::array<std::string, kFurtherDataFields>& texts,
                         std::function<void(const std::string& oic)> header) {
    header_ = std::move(header);
    AllocateFields(kFurtherDataFields);
    for (int i = 1; i <= kFurtherDataFields; ++i) {
        const FurtherDataField& f = kFurtherData[static_cast<std::size_t>(i - 1)];
        std::string value = texts[static_cast<std::size_t>(i - 1)].substr(0, static_cast<std::size_t>(f.width));
        value.resize(static_cast<std::size_t>(f.width), ' ');
        DefineEntryField(Fields[static_cast<std::size_t>(i)], f.label, 2, i, "X", value, 0, 0, "");
        FieldState[static_cast<std::size_t>(i)] = 1;
    }
    Setup(" Další údaje o pracovníkovi "_cp, " F2=údaje platí   ESC=údaje neplatí "_cp, 2, 1, 110, 32, 0xD0FFD0,
          0x000000);
}

void TfPR_dalsi::FieldExit(int field, std::string& text) {
    if (field == kWeeklyHours) text = WeeklyHoursRule(text, false);
    if (field == kForeignInsurance) text = ForeignInsuranceRule(text, false);
    TfOkno::FieldExit(field, text);
}

void TfPR_dalsi::FieldAccepted(int field, std::string& text) {
    if (IsStateField(field)) {
        if (const std::optional<CodeListEntry> e = PickCode("fZeme", text)) text = e->key;
    } else if (field == kWeeklyHours) {
        text = WeeklyHoursRule(text, true);
    } else if (field == kForeignInsurance) {
        text = ForeignInsuranceRule(text, true);
    } else if (field == kMunicipality) {
        if (const std::optional<CodeListEntry> e = PickCode("fZuj", text)) text = e->key;
    }
    TfOkno::FieldAccepted(field, text);
}

void TfPR_dalsi::ShowDerived(int field, std::string& text) {
    if (header_) header_(field == kOicField ? text : EditText(kOicField));
}

void TfPR_dalsi::Help(int) {}

}  // namespace zido

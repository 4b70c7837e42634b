#include "sickness/IncapacityEndNotice.h"

#include "platform/forms/keys.h"
#include "registers/Kalendar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "sickness/ClaimPrefill.h"
#include "sickness/ClaimSources.h"
#include "sickness/Nempri25.h"
#include "sickness/Nl2009op.h"
#include "ui/base/FormHelpers.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

struct NoticeBox {
    std::string_view name;
    int left, top, width;
};

// clang-format off
constexpr NoticeBox kBoxes[] = {
    {"ehz", 168, 96, 9},       {"eho", 344, 104, 9},      {"ekodossz", 32, 152, 33}, {"eossz", 72, 152, 193},
    {"ecr", 536, 152, 121},    {"eprijm", 48, 224, 201},  {"ejm", 272, 224, 145},    {"etit", 440, 224, 65},
    {"edatnar", 528, 224, 97}, {"erc", 648, 224, 105},    {"efirma", 56, 304, 689},  {"eico", 48, 338, 177},
    {"evs", 248, 338, 177},    {"ea", 264, 400, 9},       {"edne", 368, 400, 97},    {"en", 264, 424, 9},
    {"eduvod", 368, 424, 185}, {"ehod", 368, 448, 73},    {"epd", 600, 472, 73},
    {"ed1", 112, 512, 97},     {"ed2", 280, 512, 105},    {"ed3", 464, 512, 105},    {"ed4", 640, 512, 105},
    {"ed5", 112, 536, 97},     {"ed6", 280, 536, 105},    {"ed7", 464, 536, 105},    {"ed8", 640, 536, 105},
    {"ed9", 112, 560, 97},     {"ed10", 280, 560, 105},   {"ed11", 464, 560, 105},   {"ed12", 640, 560, 105},
    {"episemne", 224, 592, 521}, {"edatumvyplneni", 480, 680, 121},
};
// clang-format on

// What each box of the notice asks for.
constexpr BoxMeaning kNoticeMeanings[] = {
    {"ehz", "hlásí zaměstnavatel (X)"_cpv},
    {"eho", "hlásí pojištěnec (X)"_cpv},
    {"ekodossz", "kód OSSZ"_cpv},
    {"eossz", "název OSSZ"_cpv},
    {"ecr", "číslo rozhodnutí o dočasné pracovní neschopnosti"_cpv},
    {"eprijm", "příjmení"_cpv},
    {"ejm", "jméno"_cpv},
    {"etit", "titul"_cpv},
    {"edatnar", "datum narození"_cpv, BoxKind::kDottedDate},
    {"erc", "rodné číslo"_cpv},
    {"efirma", "název zaměstnavatele"_cpv},
    {"eico", "IČ zaměstnavatele"_cpv},
    {"evs", "variabilní symbol zaměstnavatele"_cpv},
    {"ea", "nastoupil do práce (X)"_cpv},
    {"edne", "den nástupu do práce"_cpv, BoxKind::kDottedDate},
    {"en", "nenastoupil do práce (X)"_cpv},
    {"eduvod", "důvod, proč nenastoupil"_cpv},
    {"ehod", "hodiny odpracované v poslední den neschopnosti"_cpv},
    {"epd", "pracovní doba v ten den (hodiny)"_cpv},
    {"ed1", "pracoval během neschopnosti: 1. od"_cpv, BoxKind::kDottedDate},
    {"ed2", "pracoval během neschopnosti: 1. do"_cpv, BoxKind::kDottedDate},
    {"ed3", "pracoval během neschopnosti: 2. od"_cpv, BoxKind::kDottedDate},
    {"ed4", "pracoval během neschopnosti: 2. do"_cpv, BoxKind::kDottedDate},
    {"ed5", "pracoval během neschopnosti: 3. od"_cpv, BoxKind::kDottedDate},
    {"ed6", "pracoval během neschopnosti: 3. do"_cpv, BoxKind::kDottedDate},
    {"ed7", "pracoval během neschopnosti: 4. od"_cpv, BoxKind::kDottedDate},
    {"ed8", "pracoval během neschopnosti: 4. do"_cpv, BoxKind::kDottedDate},
    {"ed9", "pracoval během neschopnosti: 5. od"_cpv, BoxKind::kDottedDate},
    {"ed10", "pracoval během neschopnosti: 5. do"_cpv, BoxKind::kDottedDate},
    {"ed11", "pracoval během neschopnosti: 6. od"_cpv, BoxKind::kDottedDate},
    {"ed12", "pracoval během neschopnosti: 6. do"_cpv, BoxKind::kDottedDate},
    {"episemne", "další sdělení"_cpv},
    {"edatumvyplneni", "datum vyplnění"_cpv, BoxKind::kDottedDate},
};
constexpr int kNoticeBoxHeight = 21;

constexpr std::string_view kImage = "\\mz8\\nem_konec.bmp";
constexpr std::string_view kFontNameFile = "par\\mznem_konecodvsp.par";
constexpr std::string_view kFontSizeFile = "par\\mznem_konec.par";

// The date of a date box for the XML: empty for a blank box, nothing for
// a box that holds no day as the box takes it (DD.MM.RRRR or DDMMRRRR); a
// four-digit year is that year.
std::optional<std::string> BoxDate(std::string_view text) {
    if (BoxDateRefused(BoxKind::kDottedDate, text)) return std::nullopt;
    return StoredDateToIso(BoxDateDigits(BoxKind::kDottedDate, text));
}

// The notice has no schema of its own in the program: its values that the
// claim attachment also carries are held to the claim's rules, so that the
// notice refuses what the claim refuses (an empty office code or variable
// symbol, a decision number over 18 characters, a name of other signs).
const std::vector<std::pair<std::string, std::string>>& SameAsClaim() {
    static const std::vector<std::pair<std::string, std::string>> paths = [] {
        const std::string notice = "PodaniHZUPN/FormularHZUPN/", claim = "NEMPRI/datovaVeta/";
        // The hours of the last day follow those of the paternity claim's
        // payment details (the same type in every claim that has them).
        const std::pair<const char*, const char*> same[] = {
            {"dokument/cisloPotvrzeni", "dokument/cisloRozhodnuti"},
            {"dokument/kodOSSZ", "dokument/kodOSSZ"},
            {"pojistenec/jmeno", "pojistenec/jmeno"},
            {"pojistenec/prijmeni", "pojistenec/prijmeni"},
            {"pojistenec/rodCislo", "pojistenec/rodneCislo"},
            {"zamestnani/nazevZamestnavatel", "zamestnani/nazevZamestnavatel"},
            {"zamestnani/ICZamestnavatel", "zamestnani/ICZamestnavatel"},
            {"zamestnani/variabilniSymbol", "zamestnani/VSZamestnavatel"},
            {"potvrzeniZamestnavatele/pocetOdpracHodinPoslDenPD",
             "davka/opp/podkladyProVyplatDavky/pocetOdpracHodinPoslDenPD"},
            {"potvrzeniZamestnavatele/pracovniDobaPoslDenPD", "davka/opp/podkladyProVyplatDavky/pracovniDobaPoslDenPD"},
        };
        std::vector<std::pair<std::string, std::string>> v;
        for (const auto& [mine, theirs] : same) v.emplace_back(notice + mine, claim + theirs);
        return v;
    }();
    return paths;
}

// The end of every refusal of the notice.
std::string NotWritten(std::string sentence) { return sentence + ", soubor XML se nevytvoří."_cp; }

// A box that should hold a date and does not, said by the box.
std::string NoDateIn(const XmlBoxNames& names, std::string_view box, std::string_view text) {
    return NotWritten(NoDayRefusal(XmlBoxNamed(names, box), text));
}

}  // namespace

const std::vector<std::string_view> kIncapacityEndBoxes = [] {
    std::vector<std::string_view> names;
    for (const NoticeBox& b : kBoxes) names.push_back(b.name);
    return names;
}();

std::vector<KeyFileEntry> IncapacityEndKeys(const tSickSlip2009& slip, const tIncapacityEndSources& src) {
    std::vector<KeyFileEntry> keys;
    const auto set = [&keys](std::string key, std::string value) { keys.push_back({std::move(key), std::move(value)}); };
    if (src.company) {
        set("efirma", src.company->companyName.str());
        set("eico", src.company->ico.str());
        set("evs", src.company->socialVarSymbol.str());
    }
    if (src.office) {
        set("ekodossz", src.office->osszDistrict.str());
        set("eossz", src.office->osszName.str());
    }
    set("ecr", slip.decisionNo.str());
    const std::vector<std::string> words = NameWords(slip.name.view());
    set("eprijm", words.size() > 0 ? words[0] : std::string());
    set("ejm", words.size() > 1 ? words[1] : std::string());
    set("etit", words.size() > 2 ? words[2] : std::string());
    set("erc", BirthNumberDigits(slip.birthNo.view()));
    set("edatnar", DdmmyyyyToDotted(src.employee.birthDate.view()));
    set("ea", "A");
    set("edne", DdmmyyyyToDotted(src.returnDay));
    set("en", " ");
    set("eduvod", std::string(24, ' '));
    set("ehod", std::string(6, ' '));
    const long double hours = static_cast<long double>(src.employee.dailyHours);
    set("epd", RemoveBlanks(FormatNum("##.##", Real48(hours == 0 ? 8.0L : hours))));
    for (int i = 1; i <= 12; ++i) set("ed" + std::to_string(i), std::string(19, ' '));
    set("episemne", std::string(51, ' '));
    set("edatumvyplneni", DdmmyyyyToDotted(src.today));
    return keys;
}

Result<XmlWriter> HzupnDocument(const BoxValue& box, std::string_view birthDate, std::string_view today,
                                const XmlBoxNames& names) {
    const bool returned = !CutBlanks(box("ea")).empty();
    std::string returnDate;
    if (returned) {
        const std::optional<std::string> d = BoxDate(box("edne"));
        if (!d) return Status::Failed(NoDateIn(names, "edne", box("edne")));
        returnDate = *d;
    }
    std::vector<std::pair<std::string, std::string>> intervals;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "ed" + std::to_string(i);
        const std::string text = box(name);
        const std::optional<std::string> d = BoxDate(text);
        if (!d) return Status::Failed(NoDateIn(names, name, text));
        // The first interval is always written; a later box only when filled.
        if (i > 2 && d->empty()) continue;
        intervals.emplace_back(i % 2 == 1 ? "pracovalOd" : "pracovalDo", *d);
    }
    // The birth date is the employee record's, not a box of the page.
    const std::string born = StoredDateToIso(birthDate);
    if (born.empty())
        return Status::Failed(NotWritten("Údaj \"Datum narození\" neobsahuje platné datum ("_cp + CutBlanks(birthDate) +
                                         ")"));
    const std::string issued = YymmddToIso(SwapDate6(DateWithoutDots(today)), "-");
    const auto bare = [&](std::string_view b) { return RemoveBlanks(box(b)); };
    const auto trimmed = [&](std::string_view b) { return CutBlanksRight(box(b)); };

    const Result<XmlSchema>& schema = Nempri25Schema();
    if (!schema) return Status::Failed(schema.error() + " Soubor XML se nevytvoří."_cp);
    XmlWriter x({.indent = '\t', .standalone = true});
    x.CheckAgainst(*schema, SameAsClaim());
    // A value of a box, checked as the claim's; the first one refused is
    // said by its box.
    std::string refused;
    const auto put = [&](std::string_view tag, std::string_view b, const std::string& value) {
        const bool before = x.Refused().has_value();
        x.Element(3, tag, value);
        if (!before && x.Refused()) refused = XmlBoxRefusal(XmlBoxNamed(names, b), *x.Refused());
    };
    x.Open(0, "PodaniHZUPN", {{"xmlns", kHzupnNamespace}, {"version", kHzupnVersion}, {"partialAccept", "A"}});
    x.Open(1, "FormularHZUPN", {{"poradoveCislo", "1"}});
    x.Open(2, "dokument");
    x.Element(3, "hlasZamest", "A");
    x.Element(3, "hlasOsoby", "N");
    put("cisloPotvrzeni", "ecr", bare("ecr"));
    put("kodOSSZ", "ekodossz", bare("ekodossz"));
    put("nazevOSSZ", "eossz", trimmed("eossz"));
    x.Element(3, "datumVystaveni", issued);
    x.Element(3, "opravnePodani", "N");
    x.Close(2, "dokument");
    x.Open(2, "pojistenec");
    put("jmeno", "ejm", trimmed("ejm"));
    put("prijmeni", "eprijm", trimmed("eprijm"));
    put("titul", "etit", trimmed("etit"));
    put("rodCislo", "erc", trimmed("erc"));
    x.Element(3, "datumNar", born);
    x.Close(2, "pojistenec");
    x.Open(2, "zamestnani");
    put("nazevZamestnavatel", "efirma", trimmed("efirma"));
    put("ICZamestnavatel", "eico", bare("eico"));
    put("variabilniSymbol", "evs", bare("evs"));
    x.Close(2, "zamestnani");
    x.Open(2, "potvrzeniZamestnavatele");
    // The schema knows "A" and "N": an employee who did not return is "N".
    x.Element(3, "navratDoPrace", returned ? "A" : "N");
    x.Element(3, "duvodNavratDoPrace", "");
    x.Element(3, "datumNavratDoPrace", returnDate);
    put("pocetOdpracHodinPoslDenPD", "ehod", bare("ehod"));
    put("pracovniDobaPoslDenPD", "epd", bare("epd"));
    x.Close(2, "potvrzeniZamestnavatele");
    x.Open(2, "praceVeDnech");
    x.Open(3, "interval");
    for (const auto& [tag, date] : intervals) x.Element(4, tag, date);
    x.Close(3, "interval");
    x.Close(2, "praceVeDnech");
    x.Close(1, "FormularHZUPN");
    x.Close(0, "PodaniHZUPN");
    if (x.Refused()) return Status::Failed(NotWritten(refused.empty() ? x.Refusal() : refused));
    return x;
}

Tfmznem_konec::Tfmznem_konec()
    : TfFormPage("fmznem_konec",
                 "Hlášení zaměstnavatele při ukončení pracovní neschopnosti -  PŘEKONTROLUJTE A DOPLŇTE ÚDAJE NA TISKOPISU"_cp,
                 880, 720),
      Button2(Add<forms::Button>("Button2")),
      bxml(Add<forms::Button>("bxml")) {
    Image1.SetBounds(0, 0, 853, 1123);
    Image1.OnDblClick([] {
        std::string ignored;
        fKalendar().DejDatum("", ignored);
    });
    auto& label = Add<forms::Label>("Label1");
    label.SetTag(kFurnitureTag);
    label.SetBounds(232, 8, 420, 13);
    label.SetCaption("  DblClick na údajích pro vstup  datumu  zobrazí kalendář"_cp);
    Button1.SetBounds(2, 2, 121, 25);
    Button2.SetTag(kFurnitureTag);
    Button2.SetCaption("Tisk do formuláře"_cp);
    Button2.SetBounds(128, 2, 97, 25);
    bpismo.SetBounds(518, 4, 99, 25);
    Button3.SetBounds(619, 4, 103, 25);
    Button4.SetBounds(728, 4, 117, 25);
    Button4.SetVisible(false);
    bxml.SetTag(kFurnitureTag);
    bxml.SetCaption("Vytvoř XML"_cp);
    bxml.SetBounds(728, 4, 105, 25);
    forms::Font bold = bxml.GetFont();
    bold.bold = true;
    bxml.SetFont(bold);
    // The captions of the six intervals are printed with the page.
    for (int i = 0; i < 6; ++i) {
        const int top = 512 + (i / 2) * 24;
        const bool right = i % 2 == 1;
        auto& od = Add<forms::Label>("od" + std::to_string(i + 1));
        od.SetTag(0);
        od.SetBounds(right ? 416 : 48, top, 48, 13);
        od.SetCaption("od dne:");
        auto& to = Add<forms::Label>("do" + std::to_string(i + 1));
        to.SetTag(0);
        to.SetBounds(right ? 592 : 232, top, 48, 13);
        to.SetCaption("do dne:");
    }
    for (const NoticeBox& b : kBoxes) {
        forms::Edit& e = AddBox(std::string(b.name), b.left, b.top, b.width, kNoticeBoxHeight);
        const bool interval = b.name.starts_with("ed") && b.name.size() <= 4 && b.name[2] >= '0' && b.name[2] <= '9';
        if (b.name == "edne" || interval)
            e.OnDblClick([this, name = b.name] { PickDate(name); });
    }
    SetBoxMeanings(kNoticeMeanings);
    OnPrint([this] { PrintNotice(); });
    Button2.OnClick([this] {
        Image1.Hide();
        PrintNotice();
        Image1.Show();
    });
    bpismo.OnClick([this] {
        ChooseClaimFont(*this, PageFontChoice{.nameFile = kFontNameFile, .sizeFile = kFontSizeFile,
                                              .labels = FontOnLabels::None});
    });
    bxml.OnClick([this] { WriteXml(); });
    OnActivate([this] { FormActivate(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) == forms::kVkEscape) {
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        }
    });
}

void Tfmznem_konec::Open(std::string_view birthDate) {
    birthDate_ = std::string(birthDate);
    opening_ = true;
    ShowModal();
}

void Tfmznem_konec::FormActivate() {
    // Coming back from the calendar or the output dialog keeps what was typed.
    if (!opening_) return;
    opening_ = false;
    LoadPageImage(kImage);
    LoadNotice();
}

void Tfmznem_konec::LoadNotice() {
    for (const NoticeBox& b : kBoxes) SetTextByName(b.name, ParGetWhole(kIncapacityEndKeyFile, b.name));
}

void Tfmznem_konec::SetTextByName(std::string_view name, std::string_view value) {
    for (forms::Control* c : Children())
        if (c->Name() == name) {
            c->SetText(std::string(value));
            return;
        }
}

std::string Tfmznem_konec::Value(std::string_view name) const {
    const forms::Control* c = FindControl(name);
    return c ? c->Text() : std::string();
}

void Tfmznem_konec::PrintNotice() { PrintClaimPage(*this, kIncapacityEndWord); }

void Tfmznem_konec::PickDate(std::string_view box) {
    std::string chosen;
    fKalendar().DejDatum("", chosen);
    if (CutBlanks(chosen).empty()) return;
    SetTextByName(box, DdmmyyToDotted(DateWithoutDots(chosen)));
}

void Tfmznem_konec::WriteXml() {
    if (const std::string refusal = DateBoxesRefusal(); !refusal.empty()) {
        ShowMessage(NotWritten(refusal));
        return;
    }
    // The hours of the last day are written as 0 when none are given, and
    // the user sees it.
    if (CutBlanks(Value("ehod")).empty()) SetTextByName("ehod", "0");
    const auto box = [this](std::string_view name) { return Value(name); };
    Result<XmlWriter> document = HzupnDocument(box, birthDate_, TodayText(), BoxNames());
    if (!document) {
        ShowMessage(document.error());
        return;
    }
    const std::optional<XmlOutput> out =
        AskXmlOutput({.keyPrefix = "pril_konec",
                      .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU PRO HLÁŠENÍ ELEKTRONICKOU CESTOU"_cpv,
                      .shownName = "prilkonec",
                      .blankName = "prilkonec",
                      .namePrompt = "Název souboru: "_cpv});
    if (!out) return;
    if (int rc = document->WriteTo(out->file)) {
        ShowMessage(OutputWriteFailure(rc, out->file, ", hlášení nebylo vytvořeno."_cp));
        return;
    }
    OfferClaimSubmission(out->file);
}

Tfmznem_konec& fmznem_konec() {
    static Tfmznem_konec page;
    return page;
}

void PrefillEndOfIncapacityNotice(const tSickSlip2009& slip) {
    tIncapacityEndSources src;
    if (Status s = ReadCaseSources(slip, "hlášení"_cp, src.employee, src.company, src.office); !s) {
        ShowMessage(s.error());
        return;
    }
    std::string next;
    fKalendar().pracovni(slip.toDate.view(), 1, next);
    src.returnDay = next.size() == 6 ? DdmmyyToDdmmyyyy(next) : next;
    src.today = DdmmyyToDdmmyyyy(DateWithoutDots(TodayText()));
    if (int rc = ParStartEmpty(kIncapacityEndKeyFile)) {
        ShowMessage("Soubor "_cp + std::string(kIncapacityEndKeyFile) + " nelze smazat (chyba "_cp +
                    std::to_string(rc) + "), hlášení se nevyplní."_cp);
        return;
    }
    for (const KeyFileEntry& k : IncapacityEndKeys(slip, src)) ParSet(kIncapacityEndKeyFile, k.key, k.value);
    fmznem_konec().Open(src.employee.birthDate.view());
    // What the page kept goes to disk now, as the claim pages' values do,
    // not only when the program ends.
    ParFlush();
}

void InstallIncapacityEndNotice() { Modules().Register(kPrefillEndOfIncapacityNotice, PrefillEndOfIncapacityNotice); }

}  // namespace zido

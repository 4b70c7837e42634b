#include "sickness/Nempri20.h"

#include <optional>

#include "platform/forms/form.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

// The enclosed files the 2020 layout takes.
constexpr int kMaxEnclosures = 10;

// Characters `from` (counted from 1) to from + count - 1, as far as there are.
std::string Part(std::string_view text, std::size_t from, std::size_t count) {
    return from - 1 < text.size() ? std::string(text.substr(from - 1, count)) : std::string();
}

bool Filled(std::string_view text) { return !RemoveBlanks(text).empty(); }
bool Marked(std::string_view text) { return UpperCz(RemoveBlanks(text)) == "X"; }
const char* YesNo(bool yes) { return yes ? "A" : "N"; }

std::string Amount(std::string_view mask, std::string_view text) {
    return RemoveBlanks(FormatNumZero(mask, Real48(static_cast<long double>(StrToFloatLoose(text)))));
}

// A date as its box holds it (DD.MM.YYYY) -> YYYY-MM-DD; empty when the box
// holds no date (blank, zeros), and then its element is left out. A box
// holding what is no day refuses the file before it is written
// (Nempri20NoDays).
std::string TypedDate(std::string_view typed) {
    return StoredDateToIso(BoxDateDigits(BoxKind::kDottedDate, typed));
}

struct Benefit {
    const char* mark;
    const char* number;  // the box of the certificate's number, or none
    const char* code;
    std::string_view note;
    enum { kWhenFilled, kAlways, kNever } numberLine;
    bool keepBlanks;
};
// clang-format off
const Benefit kBenefits[] = {
    {"enem", "enemr", "NEM", "Příloha k žádosti o \"Nemocenské\""_cpv, Benefit::kWhenFilled, false},
    {"eocr", "eocrr", "OCR", "Příloha k žádosti o \"Ošetřovné\""_cpv, Benefit::kAlways, false},
    {"emat", nullptr, "PPM", "Příloha k žádosti o \"Peněžitou pomoc v mateřství\""_cpv, Benefit::kNever, false},
    {"evyr", nullptr, "VPM", "Příloha k žádosti o \"Vyrovnávací příspěvek v těhotenství a mateřství\""_cpv, Benefit::kNever, false},
    {"eotcovska", nullptr, "OPP", "Příloha k žádosti o \"Otcovskou poporodní péči\""_cpv, Benefit::kNever, false},
    {"edloos", "edloosr", "DLO", "Příloha k žádosti o \"Dlouhodobé ošetřovné\""_cpv, Benefit::kWhenFilled, true},
};
// clang-format on

void Payment(XmlWriter& x, const PageTexts& p2) {
    x.Open(3, "platebniSpojeni");
    if (Filled(p2("eucr"))) {
        x.Element(6, "vyplatitUcetCR", "A");
        x.Open(5, "ucetCZ");
        x.ElementIfAny(5, "predcisli", RemoveBlanks(p2("eupredc")));
        x.ElementIfAny(5, "ucetCislo", RemoveBlanks(p2("eucu")));
        x.ElementIfAny(5, "specSymbol", RemoveBlanks(p2("euspecs")));
        x.ElementIfAny(5, "bankaKod", RemoveBlanks(p2("eukodb")));
        x.Close(5, "ucetCZ");
    }
    if (Filled(p2("epoukazka"))) {
        x.Element(3, "vyplatitAdresa", "A");
        x.Open(3, "adresa");
        x.ElementIfAny(5, "obec", p2("eobec"));
        x.ElementIfAny(5, "ulice", p2("eulice"));
        x.ElementIfAny(5, "cisloPopis", RemoveBlanks(p2("ecd")));
        x.ElementIfAny(5, "psc", RemoveBlanks(p2("ePSC")));
        x.Close(3, "adresa");
    }
    if (Filled(p2("eucizi"))) {
        x.Element(3, "vyplatitUcetCizina", "A");
        x.Open(4, "ucetZahranicni");
        for (const auto& [tag, box] : {std::pair{"stat", "eustat"}, {"IBAN", "eiban"}, {"ucetCislo", "euciziu"},
                                       {"ucetNazev", "eunazev"}, {"bankaNazev", "eubanka"}, {"bankaTypId", "euID"},
                                       {"bankaKod", "euIDkod"}, {"obec", "euobec"}, {"ulice", "euulice"}})
            x.ElementIfAny(5, tag, p2(box));
        x.ElementIfAny(5, "cisloPopis", RemoveBlanks(p2("eucd")));
        x.ElementIfAny(5, "psc", RemoveBlanks(p2("euPSC")));
        x.Close(4, "ucetZahranicni");
    }
    x.Close(3, "platebniSpojeni");
}

void Enclosures(XmlWriter& x, const std::vector<std::string>& types) {
    x.Open(4, "prilohy", {{"coun", std::to_string(types.size())}});
    for (std::size_t i = 1; i <= types.size(); ++i) {
        const std::string work = AttachmentWorkFile(static_cast<int>(i));
        std::string encoded;
        if (FileSizeRetry(work) > 0 && ReadWholeFile(work, encoded) != 0) encoded.clear();
        x.Raw(9, "<priloha nazev=\"Priloha" + std::to_string(i) + "\"");
        x.Raw(10, "typ=\"" + XmlValue(types[i - 1]) + "\"");
        x.Raw(10, "komentar=\"\"");
        x.Raw(10, "base64data=\"");
        x.Raw(0, encoded);
        x.Raw(0, "\"></priloha>");
    }
    x.Close(5, "prilohy");
}

}  // namespace

std::string Nempri20Month(std::string_view typed) {
    std::string month = RemoveBlanks(typed);
    if (!month.empty() && month.back() == '.') month.pop_back();
    return month;
}

XmlWriter Nempri20Document(const PageTexts& p1, const PageTexts& p2, const std::vector<std::string>& enclosures) {
    XmlWriter x(XmlLayout{.standalone = true});
    x.Open(2, "NEMPRI", {{"xmlns", kNempri20Namespace}, {"version", "2020.0"}, {"partialAccept", "A"}});
    x.Open(1, "datovaVeta", {{"poradoveCislo", "1"}});
    x.Open(1, "dokument");
    x.Element(0, "zahranicni", YesNo(Filled(p1("ezahr"))));
    std::string kind;
    for (const Benefit& b : kBenefits) {
        if (!Marked(p1(b.mark))) continue;
        kind = b.code;
        if (b.numberLine != Benefit::kNever) {
            const std::string typed = UpperCz(p1(b.number));
            const std::string number = b.keepBlanks ? typed : RemoveBlanks(typed);
            if (b.numberLine == Benefit::kAlways || Filled(number)) x.Element(2, "cisloPotvrzeni", number);
        }
        x.Element(2, "poznamka", b.note);
    }
    x.Element(2, "kodOSSZ", RemoveBlanks(p1("ekod")));
    x.Element(2, "nazevOSSZ", RemoveBlanks(p1("ekde")));
    x.Element(2, "druhDavky", kind);
    x.Close(2, "dokument");

    x.Open(1, "pojistenec");
    x.Element(2, "jmeno", RemoveBlanks(p1("ejm")));
    x.Element(4, "prijmeni", RemoveBlanks(p1("eprac")));
    x.Element(4, "rodneCislo", RemoveBlanks(p1("erc")));
    x.Close(4, "pojistenec");

    x.Open(3, "zamestnani");
    x.Element(4, "VSZamestnavatel", RemoveBlanks(p1("evs")));
    x.Element(4, "ICZamestnavatel", RemoveBlanks(p1("eico")));
    x.Element(4, "nazevZamestnavatel", p1("efirma"));
    x.ElementIfAny(4, "zamestnanOd", TypedDate(p1("eprijat")));
    x.ElementIfAny(4, "zamestnanDo", TypedDate(p1("eprop")));
    x.Element(4, "druhCinnosti", RemoveBlanks(Part(p1("edruh"), 1, 1)));
    x.Close(4, "zamestnani");

    x.Open(3, "rozhodneObdobi");
    x.ElementIfAny(4, "rozhodneObdobiOd", TypedDate(p1("eod")));
    x.ElementIfAny(4, "rozhodneObdobiDo", TypedDate(p1("edo")));
    x.Open(3, "polozky");
    for (int n = 1; n <= 12; ++n) {
        const std::string row = std::to_string(n);
        const std::string month = Nempri20Month(p1("eo" + row));
        if (month.empty()) continue;
        x.Open(3, "polozka");
        x.Element(4, "kalendarniMesic", month);
        x.Element(4, "kalendarniRok", RemoveBlanks(p1("eor" + row)));
        x.Element(4, "zapocitatelnyPrijem", Amount("#######@", p1("ep" + row)));
        x.Element(4, "vylouceneDny", Amount("#######@", p1("evd" + row)));
        x.Close(4, "polozka");
    }
    x.Close(4, "polozky");
    x.Element(4, "zapocitatelnyPrijemCelkem", Amount("#########@", p1("lp")));
    x.Element(4, "vylouceneDnyCelkem", Amount("#######@", p1("lvd")));
    x.ElementIfAny(4, "pravdepodobnaVysePrijmu", RemoveBlanks(p1("easi")));
    x.Close(4, "rozhodneObdobi");

    x.Open(3, "potvrzeniZamestnavatele");
    x.ElementIfAny(4, "pocetOdpracovanychHodin", RemoveBlanks(p1("ehod")));
    x.ElementIfAny(4, "pracovniDoba", RemoveBlanks(p1("epracd")));
    x.Close(4, "potvrzeniZamestnavatele");

    x.Open(3, "prilohaStrana2");
    x.Element(4, "pracoval", YesNo(Marked(p1("eano"))));
    if (StrToFloatLoose(p1("emalyp")) > 0) x.Element(4, "prijemMalyRozsah", Amount("######@", p1("emalyp")));
    x.Element(4, "pobiraDuchod", YesNo(UpperCz(Part(p2("eda"), 1, 1)) == "X" || Filled(p2("edruhduch"))));
    x.ElementIfAny(4, "druhDuchodu", RemoveBlanks(p2("edruhduch")));
    x.Element(4, "jeStudentem", YesNo(Marked(p2("eza"))));
    x.Element(4, "spadaDoPrazdnin", YesNo(Marked(p2("epa"))));
    x.Element(4, "dobaVolnaPrvniZamestnani", YesNo(Marked(p2("em"))));
    const bool unpaidLeave = Marked(p2("efma"));
    x.Element(4, "volnoBezNahrady", YesNo(unpaidLeave));
    if (unpaidLeave) {
        x.ElementIfAny(4, "volnoBezNahradyOd", TypedDate(p2("evolnood")));
        x.ElementIfAny(4, "volnoBezNahradyDo", TypedDate(p2("evolnodo")));
    }
    x.Element(4, "nastupujePPM", YesNo(Marked(p2("ega"))));
    x.ElementIfAny(4, "narozeniDitete", TypedDate(p2("egdatnar")));
    x.Element(4, "prevedenaNaJinouPraci", YesNo(Filled(p2("eha"))));
    x.ElementIfAny(4, "datumNaJinouPraci", TypedDate(p2("ehd")));
    x.Element(4, "exekuce", YesNo(Filled(p2("eexeka"))));
    x.Element(4, "insolvence", YesNo(Filled(p2("einsola"))));
    x.ElementIfAny(4, "dalsiSdeleni", RemoveBlanks(p2("epozn")));
    x.ElementIfAny(4, "kontaktniPracovnik", p2("evyplnil"));
    x.ElementIfAny(4, "kontaktniTelefon", RemoveBlanks(p2("etel")));
    x.ElementIfAny(4, "kontaktniEmail", RemoveBlanks(p2("email")));
    if (Filled(p1("enem"))) Payment(x, p2);
    x.ElementIfAny(4, "podanoV", CutBlanks(Part(p2("ev"), 1, 10)));
    if (!enclosures.empty()) Enclosures(x, enclosures);
    x.Close(4, "prilohaStrana2");
    x.Close(4, "datovaVeta");
    x.Close(4, "NEMPRI");
    return x;
}

std::string Nempri20NoDays(const forms::Form& page1, const forms::Form& page2) {
    std::string said;
    int number = 0;
    for (const forms::Form* page : {&page1, &page2}) {
        ++number;
        const auto* boxes = dynamic_cast<const TfFormPage*>(page);
        if (!boxes) continue;
        const std::string refused = boxes->DateBoxesRefusal(" na "_cp + std::to_string(number) + ". straně přílohy"_cp);
        if (!refused.empty()) said += (said.empty() ? "" : "\n") + refused;
    }
    return said;
}

void WriteNempri20(const forms::Form& page1, const forms::Form& page2) {
    if (const std::string refusal = Nempri20NoDays(page1, page2); !refusal.empty()) {
        ShowMessage(refusal + ", příloha nebyla vytvořena."_cp);
        return;
    }
    const std::optional<XmlOutput> out =
        AskXmlOutput({.keyPrefix = "pril_nem",
                      .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU PRO HLÁŠENÍ ELEKTRONICKOU CESTOU"_cpv,
                      .shownName = "prilnem",
                      .blankName = "prilnem",
                      .namePrompt = "Název souboru: "_cpv,
                      .maxAttachments = kMaxEnclosures,
                      .attachmentQuestion = kClaimAttachmentQuestion});
    if (!out) return;
    const auto texts = [](const forms::Form& page) {
        return [&page](std::string_view name) {
            const forms::Control* c = page.FindControl(name);
            return c ? c->Text() : std::string();
        };
    };
    if (int rc = Nempri20Document(texts(page1), texts(page2), out->attachments).WriteTo(out->file)) {
        ShowMessage(OutputWriteFailure(rc, out->file, ", příloha nebyla vytvořena."_cp));
        return;
    }
    OfferClaimSubmission(out->file);
}

}  // namespace zido

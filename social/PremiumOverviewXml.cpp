#include "social/PremiumOverviewXml.h"

#include <cmath>
#include <optional>

#include "closing/ClosingFiles.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/PremiumOverviewItems.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

// Characters `from` (counted from 1) to from + count - 1, as far as there are.
std::string XmlChars(const std::string& text, std::size_t from, std::size_t count) {
    return from - 1 < text.size() ? text.substr(from - 1, count) : std::string();
}

// "YYYY-MM-DD" of the filling date typed on the page (DD.MM.YYYY); empty
// when the box holds no date.
std::string IsoFillingDate(const Tfmzsp& page) { return DateToIso(RemoveBlanks(page.Value("edatvypl"))); }

void WriteEmployees(XmlWriter& x, const std::vector<tDiscountListEntry>& list) {
    x.Open(12, "slevaZamestnanci");
    for (const tDiscountListEntry& e : list) {
        if (!DiscountCounted(e)) continue;
        const tNameParts name = SplitDiscountName(e.name.str());
        x.Open(15, "zamestnanec");
        x.Element(24, "jmeno", CutBlanksRight(name.firstName));
        x.Element(24, "prijmeni", CutBlanksRight(name.surname));
        x.Element(24, "rodneCislo", RemoveBlanks(e.birthNumber.str()));
        x.Element(24, "datumNarozeni", StoredDateToIso(e.birthDate.view()));
        x.Element(24, "vymerovaciZaklad", RemoveBlanks(FormatNum("############", e.base)));
        x.Element(24, "duvodSlevy", RemoveBlanks(e.reason.str()));
        // No working time (reason G is not tested for one) is no element:
        // an empty number is refused.
        x.ElementIfAny(24, "kratsiPracovniDoba", RemoveBlanks(FormatNum("####", Real48(e.hours.value() * 5))));
        x.Close(15, "zamestnanec");
    }
    x.Close(12, "slevaZamestnanci");
}

}  // namespace

std::string PvpojWhole(std::string_view typed, std::string_view mask) {
    return RemoveBlanks(FormatNumZero(mask, Real48(std::trunc(static_cast<long double>(StrToFloatLoose(typed))))));
}

std::string PvpojDiscountListName(const Tfmzsp& page) {
    const int yy = StrToIntLoose(XmlChars(page.Value("erok") + "0000", 3, 2));
    return DiscountListName(yy, StrToIntLoose(page.Value("emm")));
}

std::string PvpojDatesMissing(const Tfmzsp& page, const std::vector<tDiscountListEntry>& discountList) {
    std::string missing;
    const auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : "\r\n") + what; };
    if (IsoFillingDate(page).empty()) {
        const forms::Control* box = page.FindControl("edatvypl");
        add("Údaj \""_cp + (box ? page.BoxHint(*box) : std::string("edatvypl")) + "\" neobsahuje platné datum ("_cp +
            CutBlanks(page.Value("edatvypl")) + ")");
    }
    if (page.Form().generation == OverviewGeneration::k2023 && StrToFloatLoose(page.Value("epocet_sleva")) > 0)
        for (const tDiscountListEntry& e : discountList)
            if (DiscountCounted(e) && StoredDateToIso(e.birthDate.view()).empty())
                add("Os.č. "_cp + e.personalNo.str() + " " + CutBlanksRight(e.name.view()) + ": " +
                    MissingDateText("datum narození"_cpv, {{"Datum nar.", e.birthDate.view()}}));
    return missing;
}

XmlWriter PvpojDocument(const Tfmzsp& page, const std::vector<tDiscountListEntry>& discountList) {
    const OverviewGeneration g = page.Form().generation;
    const auto as = [&](const char* box) { return page.Value(box); };
    const auto bare = [&](const char* box) { return RemoveBlanks(page.Value(box)); };
    const auto trimmed = [&](const char* box) { return CutBlanksRight(page.Value(box)); };
    const auto whole = [&](const char* box) { return PvpojWhole(page.Value(box)); };

    std::string_view ns = kPvpoj2023Namespace, version = "2023.0";
    if (g == OverviewGeneration::k2021) ns = kPvpoj2021Namespace, version = "2021.0";
    if (g == OverviewGeneration::k2020) ns = kPvpoj2020Namespace, version = "2020.0";

    XmlWriter x;
    x.Open(0, "pvpoj", {{"xmlns", ns}});
    x.Open(0, "prehled", {{"typPrehledu", "N"}, {"verze", version}});
    x.Open(12, "okres");
    x.Element(24, "kodOSSZ", bare("ekod"));
    x.Element(24, "nazevOSSZ", trimmed("eossz"));
    x.Close(12, "okres");
    x.Open(12, "obdobi");
    x.Element(24, "mesic", as("emm"));
    x.Element(24, "rok", as("erok"));
    x.Close(12, "obdobi");
    x.Open(12, "zamestnavatel");
    x.Element(24, "vs", bare("evs"));
    x.Element(24, "IC", bare("eico"));
    x.Element(24, "nazev", trimmed("enazev"));
    x.Open(24, "adresa");
    x.Element(35, "ulice", trimmed("eulice"));
    x.Element(35, "cisloDomu", trimmed("ecdomu"));
    x.Element(35, "obec", trimmed("eobec"));
    x.Element(35, "PSC", bare("epsc"));
    x.Element(35, "stat", g == OverviewGeneration::k2020 ? trimmed("es") : std::string("CZ"));
    x.Close(24, "adresa");
    x.Close(12, "zamestnavatel");
    x.Open(12, "pojistne");
    if (g == OverviewGeneration::k2023) {
        x.Element(24, "uhrnVymerovacichZakladuBezni", bare("evz"));
        x.Element(24, "pojistneZamestnavateleBezni", whole("eodvfirma"));
        x.Element(24, "uhrnVymerovacichZakladuZachranari", bare("evz_zachranari"));
        x.Element(24, "pojistneZamestnavateleZachranari", whole("epoj_zachranari"));
        x.Element(24, "pojistneZamestnavatelCelkem", whole("lr2r4"));
        x.Element(24, "pojistneZamestnance", bare("eodv"));
    } else {
        x.Element(24, "uhrnVymerovacichZakladu", bare("evz"));
        x.Element(24, "pojistneZamestnance", bare("eodv"));
        if (g == OverviewGeneration::k2020) {
            // The reduced assessment base of 6-8/2020 (ANTIVIRUS C), when claimed.
            const bool claimed = !bare("eano").empty();
            x.Element(23, "uplatneniSnizeniVymerovacihoZakladu", claimed ? "A" : "N");
            if (claimed)
                x.Element(22, "snizenyVymerovaciZakladZamestnavatele", PvpojWhole(page.Value("svzantivirus"), "########@"));
        }
        x.Element(24, "pojistneZamestnavatele", whole("eodvfirma"));
    }
    x.Element(24, "pojistneCelkem", whole("lodvcelkem"));
    x.Close(12, "pojistne");
    if (g == OverviewGeneration::k2023) {
        x.Open(12, "sleva");
        x.Element(13, "pocetZamestnancu", whole("epocet_sleva"));
        x.Element(13, "uhrnVymerovacichZakladu", whole("evz_sleva"));
        x.Element(13, "pojistneSleva", whole("lslevy"));
        x.Close(12, "sleva");
        x.Element(12, "pojistneUhrada", whole("lodvod"));
    } else if (g == OverviewGeneration::k2021) {
        x.Open(12, "odecty");
        x.Element(13, "pocetZamestnancu", whole("epocet_izol"));
        x.Element(13, "uhrnOdecitanychKarantennichPrispevku", whole("eizolacka"));
        x.Close(12, "odecty");
        x.Element(12, "pojistneUhrada", whole("lodvod"));
    }
    x.Open(12, "platebniUdaje");
    x.Element(24, "bankaCisloUctu", bare("ebanka"));
    x.Close(12, "platebniUdaje");
    x.Open(12, "pracovnik");
    x.Element(24, "jmeno", trimmed("ejm"));
    x.Element(24, "prijmeni", trimmed("eprijm"));
    x.Element(24, "telefon", bare("etel"));
    x.Element(24, "email", bare("email"));
    x.Close(12, "pracovnik");
    x.Element(24, "datumVyplneni", IsoFillingDate(page));
    if (g == OverviewGeneration::k2023) {
        if (StrToFloatLoose(as("epocet_sleva")) > 0) WriteEmployees(x, discountList);
    } else {
        x.Empty(12, "poznamka");
    }
    x.Close(0, "prehled");
    x.Close(0, "pvpoj");
    return x;
}

void WritePvpojXml(const Tfmzsp& page) {
    const bool older = page.Form().generation == OverviewGeneration::k2020;
    const std::string_view name = older ? "pvpoj20" : "pvpoj16";
    const std::optional<XmlOutput> out =
        AskXmlOutput({.keyPrefix = "PVPOJ15",
                      .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU PRO HLÁŠENÍ ELEKTRONICKOU CESTOU"_cpv,
                      .shownName = name,
                      .blankName = name,
                      .nameKey = "_nazev",
                      .nameWidth = 20});
    if (!out) return;

    // The employees with the discount: a list that is missing or damaged
    // would file the count without them, so nothing is written.
    std::vector<tDiscountListEntry> list;
    if (page.Form().generation == OverviewGeneration::k2023 && StrToFloatLoose(page.Value("epocet_sleva")) > 0) {
        const std::string file = DataPath(PvpojDiscountListName(page));
        if (FileSizeRetry(file) < 0) {
            ShowMessage("Chybí seznam pracovníků pro slevu "_cp + file + ", soubor "_cp + out->file +
                        " nebyl vytvořen."_cp);
            return;
        }
        if (Status s = ReadRecords(file, list); !s) {
            ShowMessage(s.error() + " Soubor "_cp + out->file + " nebyl vytvořen."_cp);
            return;
        }
    }
    // A date that is none would have the filing refused: it is named, and
    // nothing is written.
    if (const std::string missing = PvpojDatesMissing(page, list); !missing.empty()) {
        ShowMessage(missing + "\r\nSoubor "_cp + out->file + " nebyl vytvořen."_cp);
        return;
    }
    if (int rc = PvpojDocument(page, list).WriteTo(out->file)) {
        ShowMessage(OutputWriteFailure(rc, out->file, ", přehled nebyl vytvořen."_cp));
        return;
    }
    OfferSubmission("Vytvořen soubor "_cp + out->file, "Načíst do e-podání ČSSZ "_cp);
}

}  // namespace zido

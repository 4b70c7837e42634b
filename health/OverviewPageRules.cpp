// What the health insurers' payment-overview pages show and write.
#include "health/OverviewPageRules.h"

#include "health/InsurerGroup.h"
#include "registers/MzFma.h"
#include "registers/Splitters.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/xmlwriter.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"

namespace zido {

namespace {

// The namespaces of the package and of its data, as their formats publish
// them, and the insurers' form the data fills.
constexpr std::string_view kXdpNamespace = "http://ns.adobe.com/xdp/";
constexpr std::string_view kXdpPdfNamespace = "http://ns.adobe.com/xdp/pdf/";
constexpr std::string_view kXfaDataNamespace = "http://www.xfa.org/schema/xfa-data/1.0/";
constexpr std::string_view kInsurerFormPdf = "PPZ_2011_v30_CPZP_web.pdf";

// Characters from..to (1-based) of a text, blanks where it is short.
std::string CharactersOf(std::string_view text, std::size_t from, std::size_t to) {
    // Padding up to the last wanted character keeps substr in range, so an empty key yields blanks
    // instead of an exception. From "05. 2024", 5 to 8 gives "2024". Positions start at 1; a from
    // of 0 would wrap around.
    std::string padded(text);
    if (padded.size() < to) padded.resize(to, ' ');
    return padded.substr(from - 1, to - from + 1);
}

// Looks up without inserting, so a page that lacks a box gives an empty value and the map stays as
// it was.
std::string FieldOf(const std::map<std::string, std::string>& fields, const std::string& name) {
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

}  // namespace

// The key names are the prefix plus the same four endings that CloseInsurerGroup sets; change them
// in both places together.
InsurerOverviewKeys ReadInsurerOverviewKeys(std::string_view prefix) {
    const std::string file = DataPath(std::string(kInsurerKeysFile));
    const std::string p(prefix);
    return {.month = ParGet(file, p + "MES"),
            .count = ParGet(file, p + "POC"),
            .bases = ParGet(file, p + "ZAKL"),
            .premium = ParGet(file, p + "ODV")};
}

OverviewMonth LastOverviewMonth(std::string_view stage, int month, int year, char step) {
    // Step D itself still counts as before the overview, as do all steps of the other stages.
    if (stage == "NR" && step > 'D') return {month, year};
    // January goes back to December: 1/2024 gives 12/2023.
    return month > 1 ? OverviewMonth{month - 1, year} : OverviewMonth{12, year - 1};
}

EarlierOverview EarlierOverviewOf(std::string_view insurer, const InsurerOverviewKeys& keys, OverviewMonth last) {
    // The keys' month as the closing writes it: "MM. YYYY".
    const int month = StrToIntLoose(CharactersOf(keys.month, 1, 2));
    const int year = StrToIntLoose(CharactersOf(keys.month, 5, 8));
    // Missing or unreadable keys end here, with both texts empty and so no notice.
    if (month < 1 || month > 12 || year <= 0) return {};
    // Year times 100 plus month puts months in order across years: 202312 is below 202401. The
    // same or a later month needs no notice.
    if (year * 100 + month >= last.year * 100 + last.month) return {};
    const std::string mm = FormatNumZero("@@", month), yyyy = FormatNumZero("@@@@", year);
    // The keys' month still had employees at the insurer: nobody is there
    // from the month after it on.
    const int sinceMonth = month % 12 + 1, sinceYear = month == 12 ? year + 1 : year;
    const std::string since = FormatNumZero("@@", sinceMonth) + "/" + FormatNumZero("@@@@", sinceYear);
    return {.notice = std::string(insurer) + " nemá od "_cp + since + " žádného zaměstnance: přehled je za "_cp + mm +
                      "/" + yyyy,
            .month = mm + yyyy};
}

std::map<std::string, std::string> InsurerPageTexts(InsurerForm form, const tCompany& company,
                                                    const InsurerOverviewKeys& keys, std::string_view today) {
    // The company keeps street and house number in one text, while the forms have a box for each.
    const SplitStreetParts street = SplitStreet(company.street.view());
    // Boxes common to both forms; the page starts as a regular overview, with "er" marked and "eo"
    // blank. The post code and the date follow below, as the forms divide them differently.
    std::map<std::string, std::string> t = {
        {"er", "X"},
        {"eo", " "},
        {"efma", company.companyName.str()},
        {"eulice", street.streetName},
        {"ecp", street.houseNo},
        {"eco", "   "},
        {"eico", company.ico.str()},
        {"emisto", company.town.str()},
        {"etel", company.phone.str()},
        {"eme", CharactersOf(keys.month, 1, 2)},
        {"erok", CharactersOf(keys.month, 5, 8)},
        {"epocet", keys.count},
        {"ezaklad", "  " + keys.bases},
        {"eodvod", "  " + keys.premium},
    };
    // Fixed at eight characters, so the substr calls below stay in range even for a short date.
    // From "05.03.24" the VZP form gets "05", "03" and "2024", the others "05.03.2024".
    const std::string date = CharactersOf(today, 1, 8);
    if (form == InsurerForm::Vzp) {
        const std::string psc = company.postCode.str();
        t["esp"] = "  ";
        t["epsc"] = CharactersOf(psc, 1, 3);
        t["epsc2"] = CharactersOf(psc, 4, 5);
        t["ed"] = date.substr(0, 2);
        t["em"] = date.substr(3, 2);
        t["erokod"] = "20" + date.substr(6, 2);
    } else {
        // Blanks are dropped before the cut, so "123 45" gives all five digits.
        t["epsc"] = RemoveBlanks(company.postCode.view()).substr(0, 5);
        t["ed"] = date.substr(0, 6) + "20" + date.substr(6, 2);
    }
    return t;
}

// Formats the figures afresh from the keys, not from the page's boxes, so printing replaces what
// was typed there. The splits rely on the patterns giving six and nine characters: a count of
// 123456 becomes "123" and "456".
std::map<std::string, std::string> VzpPrintBoxes(const InsurerOverviewKeys& keys) {
    const auto number = [](const std::string& text) { return Real48(StrToFloatLoose(CutBlanksRight(text))); };
    const std::string count = FormatNum("#####@", number(keys.count));
    const std::string bases = FormatNum("########@", number(keys.bases));
    const std::string premium = FormatNum("########@", number(keys.premium));
    return {
        {"epocet", count.substr(0, 3)},   {"epoc2", count.substr(3, 3)},
        {"ezaklad", bases.substr(0, 3)},  {"ezakl2", bases.substr(3, 3)},  {"ezakl3", bases.substr(6, 3)},
        {"eodvod", premium.substr(0, 3)}, {"eodv2", premium.substr(3, 3)}, {"eodv3", premium.substr(6, 3)},
    };
}

namespace {

// Both the text and the file come from this one routine, so they can't differ. Elements are
// written in the order of the calls, and each Open needs its Close in reverse order.
void BuildInsurerDataset(XmlWriter& x, const std::map<std::string, std::string>& fields) {
    const auto field = [&fields](const char* name) { return FieldOf(fields, name); };
    x.Open(0, "xdp:xdp", {{"xmlns:xdp", kXdpNamespace}});
    x.Open(0, "xfa:datasets", {{"xmlns:xfa", kXfaDataNamespace}});
    x.Open(0, "xfa:data");
    x.Open(0, "PPZ");
    x.Open(0, "Formular");
    // Only "er" decides: anything but blanks in it gives type 1, otherwise type 2. The "eo" mark
    // isn't read.
    x.Element(0, "Typ", RemoveBlanks(field("er")).empty() ? "2" : "1");
    x.Element(0, "ZamNaz", field("efma"));
    x.Element(0, "ZamUli", field("eulice"));
    std::string house = RemoveBlanks(field("ecp"));
    // The slash appears only with a second number: "12" and "3" give "12/3", while the three
    // blanks the page starts with leave "12".
    if (!RemoveBlanks(field("eco")).empty()) house += "/" + CutBlanksRight(field("eco"));
    x.Element(0, "ZamCpCo", house);
    x.Element(0, "ZamIC", RemoveBlanks(field("eico")));
    x.Element(0, "ZamPSC", RemoveBlanks(field("epsc")));
    x.Element(0, "ZamObe", field("emisto"));
    x.Element(0, "ZamTel", RemoveBlanks(field("etel")));
    // The month passes through a number, so a typed "3" is still written with two digits.
    x.Element(0, "ObdHla", FormatNumZero("@@", StrToIntLoose(field("eme"))) + "/" + RemoveBlanks(field("erok")));
    x.Element(0, "PocZam", RemoveBlanks(field("epocet")));
    // InsurerPageTexts puts two blanks before this figure and the next for the page's sake; they
    // must not reach the data.
    x.Element(0, "VymZak", RemoveBlanks(field("ezaklad")));
    x.Element(0, "SumPoj", RemoveBlanks(field("eodvod")));
    // The day of filling as the form has it, DD.MM.RRRR, however its box
    // took it.
    x.Element(0, "DatVyp", CutBlanks(DdmmyyyyToDotted(BoxDateDigits(BoxKind::kDottedDate, field("ed")))));
    x.Close(0, "Formular");
    x.Close(0, "PPZ");
    x.Close(0, "xfa:data");
    x.Close(0, "xfa:datasets");
    // Stands beside the datasets inside the package and names the PDF form that the data belongs
    // to.
    x.Empty(0, "pdf", {{"href", kInsurerFormPdf}, {"xmlns", kXdpPdfNamespace}});
    x.Close(0, "xdp:xdp");
}

}  // namespace

std::string InsurerDatasetText(const std::map<std::string, std::string>& fields) {
    XmlWriter x(XmlLayout{.declaration = false});
    BuildInsurerDataset(x, fields);
    // The fields and the built text are in code page 1250, so conversion comes last, over the
    // whole text at once.
    return Cp1250ToUtf8(x.Text());
}

int WriteInsurerDataset(const std::map<std::string, std::string>& fields, std::string_view path) {
    XmlWriter x(XmlLayout{.declaration = false});
    BuildInsurerDataset(x, fields);
    return x.WriteTo(path);
}

}  // namespace zido

#include "social/PremiumOverviewItems.h"

#include <algorithm>

#include "closing/ClosingFiles.h"
#include "closing/JmhzTransferItems.h"
#include "closing/PremiumOverview.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr std::string_view kCompanyBlockKey = "ZZZZZ";
constexpr std::string_view kCompanyEmployee = "     ";
// The working time of a day against the week of the discount's reason A.
constexpr long double kWorkingDaysOfWeek = 5;
constexpr long double kSmallestBase = 0.1L;

std::string Whole(long double v) { return RemoveBlanks(FormatNumZero("#########@", Real48(v))); }

}  // namespace

std::vector<tOverviewItem> CompanyBlockItems(const Tfmzsp& o, std::string_view recordId, std::string_view stamp) {
    const auto text = [&](const char* box) { return o.Value(box); };
    const auto whole = [&](const char* box) { return Whole(StrToFloatLoose(o.Value(box))); };
    const auto integer = [&](const char* box) {
        return Whole(static_cast<long double>(StrToIntLoose(o.Value(box))));
    };
    const std::string month =
        RemoveBlanks(FormatNum("##", Real48(static_cast<long double>(StrToIntLoose(o.Value("emm"))))));
    const std::string company(kCompanyEmployee);
    // The page shows a missing variable symbol as dots; the item is then
    // empty, and the report's build names it as missing. The contact's
    // e-mail and telephone of the page have no element in the report.
    std::string symbol = RemoveBlanks(text("evs"));
    if (symbol.find_first_not_of('.') == std::string::npos) symbol.clear();
    return {
        {"", "10004", text("ekod")},          {"", "10010", month},
        {"", "10011", text("erok")},          {company, "10001", std::string(recordId)},
        {company, "10007", "R"},              {"", "10221", symbol},
        {"", "10121", text("eico")},          {"", "10120", text("enazev")},
        {"", "10130", text("eulice")},        {"", "10131", text("ecdomu")},
        {"", "10133", text("eobec")},         {"", "10135", text("epsc")},
        {"", "10124", "CZ"},                  {"", "10136", "CZ"},
        {"", "10023", whole("evz")},          {"", "10024", whole("eodvfirma")},
        {"", "10025", whole("evz_zachranari")}, {"", "10026", whole("epoj_zachranari")},
        {"", "10483", whole("evz_rizik")},    {"", "10484", whole("epoj_rizik")},
        {"", "10027", whole("lr2r4")},        {"", "10028", whole("eodv")},
        {"", "10029", whole("lodvcelkem")},   {"", "10030", integer("epocet_sleva")},
        {"", "10031", integer("evz_sleva")},  {"", "10032", integer("lslevy")},
        {"", "10485", integer("epocet_duch")}, {"", "10486", integer("evz_duch")},
        {"", "10487", integer("esleva_duch")}, {"", "10033", integer("lodvod")},
        {"", "10005", std::string(stamp)},
    };
}

std::string CompanyBlockId(std::string_view identifierFile, Status& failure) {
    failure = Status{};
    std::vector<KeyFileEntry> ids;
    const std::string file(identifierFile);
    if (int rc = ReadKeyFileWhole(file, ids)) {
        failure = ReadFailure(file, rc);
        return {};
    }
    // The first key of the name counts, as a look-up from the start finds it.
    auto at = std::find_if(ids.begin(), ids.end(),
                           [](const KeyFileEntry& e) { return UpperCz(CutBlanks(e.key)) == kCompanyBlockKey; });
    if (at != ids.end() && !RemoveBlanks(at->value).empty()) return at->value;
    const auto* maker = Modules().Find(handover::kJmhzIdentifier);
    const std::string id = maker && *maker ? (*maker)(kCompanyBlockKey) : NewUuid();
    if (at != ids.end()) at->value = id;
    else ids.push_back({std::string(kCompanyBlockKey), id});
    if (int rc = WriteKeyFileWhole(file, ids)) {
        failure = Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu identifikátorů hlášení do souboru "_cp +
                                     FileNameOf(file),
                                 rc);
        return {};
    }
    return id;
}

tNameParts SplitDiscountName(std::string_view name) {
    std::vector<std::string> words(1);
    for (char c : name.substr(0, 30)) {
        if (c == ' ' || c == ',') words.emplace_back();
        else words.back() += c;
    }
    return {words[0], words.size() > 1 ? words[1] : std::string()};
}

bool DiscountCounted(const tDiscountListEntry& e) {
    const std::string text = e.text.str();
    if (text.size() >= 33 && text.substr(30, 3) == "XXX") return false;
    // Compared as stored: 0.1 held in six bytes lies a little above 0.1.
    return e.base.value() > Real48(kSmallestBase).value();
}

std::vector<tOverviewItem> DiscountEmployeeItems(const tDiscountListEntry& e) {
    if (!DiscountCounted(e)) return {};
    const std::string no = e.personalNo.str();
    const tNameParts name = SplitDiscountName(e.name.str());
    const std::string base = RemoveBlanks(FormatNum("############", e.base));
    const std::string reason = RemoveBlanks(e.reason.str());
    std::vector<tOverviewItem> items = {
        {no, "10054", RemoveBlanks(name.firstName)}, {no, "10053", RemoveBlanks(name.surname)},
        {no, "10057", RemoveBlanks(e.birthNumber.str())}, {no, "10477", base},
        {no, "10478", base}, {no, "10374", reason},
    };
    if (UpperCz(reason) == "A")
        items.push_back({no, "10373", RemoveBlanks(FormatNum("####", Real48(e.hours.value() * kWorkingDaysOfWeek)))});
    return items;
}

Status FillForMonthClose(int month, int year) {
    // The invisible overview of the latest generation, filled as its page
    // fills itself.
    Tfmzsp overview(OverviewFormOf(OverviewGeneration::k2025));
    overview.LoadValuesOf(PremiumKeyFileName(month, year));

    // The identifier is stored before the items: a closing killed between
    // the two finds it and makes no other.
    Status failure;
    const std::string id = CompanyBlockId(DataPath(JmhzIdentifierFile(year, month)), failure);
    if (!failure) return failure;

    const std::string itemFile = DataPath(JmhzMonthFileName(year, month));
    ScopedDataLock lock(itemFile, "W");
    tJmhzItemStore store;
    if (Status s = store.OpenItems(itemFile); !s) return s;
    const auto set = [&store](const std::vector<tOverviewItem>& items) {
        for (const tOverviewItem& i : items)
            store.SetItem({.employee = i.employee, .child = "", .itemId = i.element, .value = i.value});
    };
    set(CompanyBlockItems(overview, id, XmlNowStamp()));
    if (StrToFloatLoose(overview.Value("epocet_sleva")) > 0) {
        std::vector<tDiscountListEntry> discounts;
        if (Status s = ReadRecords(DataPath(DiscountListName(year, month)), discounts); !s) return s;
        for (const tDiscountListEntry& d : discounts) set(DiscountEmployeeItems(d));
    }
    // The file stays in the order of employees and items the transfer of
    // the month left it in.
    if (Status s = store.SortItems(); !s) return s;
    return ReplaceWhole(itemFile, store.BytesView());
}

void InstallPremiumOverviewItems() {
    Modules().Register(handover::kPremiumOverviewItems, [](int month, int year) { return FillForMonthClose(month, year); });
}

}  // namespace zido

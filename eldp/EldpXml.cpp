#include "eldp/EldpXml.h"

#include <cmath>

#include "eldp/EldpFill.h"
#include "eldp/EldpRules.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// A row's date of the year as YYYY-MM-DD; empty when blank or no day of
// that year.
std::string EldpRowIso(std::string_view text, std::string_view year) {
    const PeriodDate d = ReadPeriodDate(text);
    if (!d.Known()) return {};
    return StoredDateToIso(FormatNumZero("@@", d.day) + FormatNumZero("@@", d.month) + std::string(year));
}

long long EldpWhole(std::string_view text) { return std::llround(StrToFloatLoose(RemoveBlanks(text))); }

// A sum as the file writes it: empty for zero.
std::string EldpSum(long long v) { return v == 0 ? std::string() : std::to_string(v); }

// The schema's whole numbers take no empty value: a blank is 0.
std::string EldpInteger(std::string_view text) {
    const std::string compact = RemoveBlanks(text);
    return compact.empty() ? std::string("0") : compact;
}

// The birth number as ten digits: the first six characters without
// blanks, a separator after them skipped, the next four.
std::string EldpBirthNumber(std::string_view text) {
    const std::string compact = RemoveBlanks(text);
    std::string out = compact.substr(0, std::min<std::size_t>(6, compact.size()));
    std::size_t at = out.size();
    if (at < compact.size() && (compact[at] == '-' || compact[at] == '/' || compact[at] == '\\')) ++at;
    if (at < compact.size()) out += compact.substr(at, 4);
    return out;
}

// The post code's digits right-aligned in five places.
std::string EldpPostNumber(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return std::string(5, ' ');
    return PadText(digits.substr(0, 5), 'P', ' ', 5);
}

}  // namespace

const Result<XmlSchema>& EldpSchema() {
    static const Result<XmlSchema> schema = XmlSchema::Read({kEldp09Xsd});
    return schema;
}

int CodedRows(const tEldpRecord& sheet) {
    int n = 0;
    for (const tEldpPeriod& r : sheet.rows) n += CutBlanks(r.activityCode.view()).empty() ? 0 : 1;
    return n;
}

namespace {

std::string EldpPersonKey(std::string_view personalNo) { return UpperCz(CutBlanks(personalNo)); }

}  // namespace

std::unordered_map<std::string, std::string> CardPostOffices(std::span<const tEmployee> employees) {
    std::unordered_map<std::string, std::string> offices;
    for (const tEmployee& e : employees) offices.emplace(EldpPersonKey(e.personalNo.view()), CardPostOffice(e));
    return offices;
}

std::string SheetPostOffice(const tEldpRecord& s, const EldpXmlContext& c) {
    const std::string stored = CutBlanksRight(s.postOffice.view());
    if (stored.empty()) return stored;
    const auto begunBy = [&stored](std::string_view whole) {
        return !CutBlanks(whole).empty() && CutBlanksRight(FitText(CutBlanksRight(whole), 5)) == stored;
    };
    if (const auto card = c.postOffices.find(EldpPersonKey(s.personalNo.view()));
        card != c.postOffices.end() && begunBy(card->second))
        return CutBlanks(card->second);
    if (begunBy(s.town.view())) return CutBlanks(s.town.view());
    return RemoveBlanks(stored);
}

namespace {

bool HireDateKnown(const tEldpRecord& sheet) { return !StoredDateToIso(sheet.hireDate.view()).empty(); }

}  // namespace

std::string SheetDatesMissing(const tEldpRecord& sheet, std::string_view year) {
    std::string missing;
    const auto add = [&missing](const std::string& text) { missing += (missing.empty() ? "" : ", ") + text; };
    if (StoredDateToIso(sheet.birthDate.view()).empty())
        add(MissingDateText("datum narození"_cpv, {{"Dat.nar.", sheet.birthDate.view()}}));
    for (int k = 0; k < 3; ++k) {
        const tEldpPeriod& r = sheet.rows[k];
        // A row the fill made for what was paid after the end, or one whose
        // code takes no dates, may have no period of its own.
        const std::string_view code = r.activityCode.view();
        if (CutBlanks(code).empty() || IsAfterEndCode(code) || CodeTakesNoDate(code)) continue;
        const std::string row = " v " + std::to_string(k + 1) + ". řádku"_cp;
        if (EldpRowIso(r.periodFrom.view(), year).empty())
            add(MissingDateText("datum začátku období"_cp + row, {{"Od", r.periodFrom.view()}}));
        if (EldpRowIso(r.periodTo.view(), year).empty())
            add(MissingDateText("datum konce období"_cp + row, {{"Do", r.periodTo.view()}}));
    }
    if (!HireDateKnown(sheet))
        add(MissingDateText("datum přijetí"_cpv, {{"Datum přijetí"_cpv, sheet.hireDate.view()}}));
    // The administration matches a corrective sheet to the one it replaces
    // by that sheet's date.
    if (CutBlanks(sheet.sheetType.view()).starts_with("5") && StoredDateToIso(sheet.correctedSheetDate.view()).empty())
        add(MissingDateText("datum opravovaného listu"_cpv,
                            {{"Opr.ELDP ze"_cpv, sheet.correctedSheetDate.view()}}));
    return missing;
}

std::string SheetNamed(const tEldpRecord& sheet) {
    return "Os.č. "_cp + sheet.personalNo.str() + " " + CutBlanksRight(sheet.surname.view());
}

namespace {

// What the sheet's dates lack, and the date of preparation every sheet of
// the file carries when it is no day.
std::string FilingDatesMissing(const tEldpRecord& sheet, std::string_view year, std::string_view preparationDate) {
    std::string missing = SheetDatesMissing(sheet, year);
    if (StoredDateToIso(preparationDate).empty())
        missing += (missing.empty() ? "" : ", ") +
                   MissingDateText("datum vyhotovení"_cpv, {{"Datum vyhotovení"_cpv, preparationDate}});
    return missing;
}

}  // namespace

SheetFiling SheetForFile(const tEldpRecord& sheet, std::string_view year, std::string_view preparationDate) {
    SheetFiling f{.outcome = SheetFiling::Outcome::kFiled, .sheet = sheet, .note = {}};
    if (CodedRows(sheet) == 0) return {SheetFiling::Outcome::kLeftOut, sheet, IncompleteSheetMessage(sheet)};
    // Without the hire date a row without its start may be one the card
    // gave no start, not one that never reached the limit: the sheet is
    // refused with every date it lacks.
    if (!HireDateKnown(sheet))
        return {SheetFiling::Outcome::kRefused, sheet,
                SheetNamed(sheet) + ": " + FilingDatesMissing(sheet, year, preparationDate)};
    std::vector<tEldpPeriod> kept;
    std::string dropped;
    for (int k = 0; k < 3; ++k) {
        const tEldpPeriod& r = sheet.rows[static_cast<std::size_t>(k)];
        if (CutBlanks(r.activityCode.view()).empty()) continue;
        if (RowReportsNoInsurance(r))
            dropped += (dropped.empty() ? "" : ", ") + std::to_string(k + 1) + ". (" + CutBlanks(r.activityCode.view()) + ")";
        else
            kept.push_back(r);
    }
    const std::string why = "v roce "_cp + std::string(year) + " bez rozhodného příjmu"_cp;
    if (kept.empty())
        return {SheetFiling::Outcome::kLeftOut, sheet, SheetNamed(sheet) + ": " + why + ", list nezařazen"_cp};
    if (!dropped.empty()) {
        // The rows that are left move up, so that the file numbers them
        // from 1 as the sheet it describes.
        tEldpPeriod blank{};
        BlankPeriodRow(blank);
        for (std::size_t k = 0; k < 3; ++k) f.sheet.rows[k] = k < kept.size() ? kept[k] : blank;
        f.note = SheetNamed(sheet) + ": řádek "_cp + dropped + " " + why + ", nezařazen"_cp;
    }
    if (const std::string missing = FilingDatesMissing(f.sheet, year, preparationDate); !missing.empty()) {
        f.outcome = SheetFiling::Outcome::kRefused;
        f.note = SheetNamed(sheet) + ": " + missing;
    }
    return f;
}

std::string IncompleteSheetMessage(const tEldpRecord& sheet) {
    return sheet.personalNo.str() + ":" + CutBlanksRight(sheet.surname.view()) + " - neúplná 2.část ELDP. OPRAVTE !!! a vytvořte data znovu."_cp;
}

void BeginRecordSheetXml(XmlWriter& x) {
    x.Open(0, "RELDP", {{"version", kEldpSchemaVersion}, {"xmlns", kEldpNamespace}});
}

void EndRecordSheetXml(XmlWriter& x) { x.Close(0, "RELDP"); }

void WriteSheetElement(XmlWriter& x, const tEldpRecord& s, int sequence, const EldpXmlContext& c) {
    const std::string type = FitText(CutBlanks(s.sheetType.view()), 2);
    x.Open(2, "eldp09", {{"sqnr", std::to_string(sequence)},
                         {"yer", c.year},
                         {"typ", type},
                         {"dre", type.starts_with("5") ? StoredDateToIso(s.correctedSheetDate.view()) : std::string()},
                         {"tco", "  "},
                         {"dep", c.company.osszDistrict.view()},
                         {"nam", CutBlanksRight(c.company.osszName.view())}});
    x.Open(4, "client", {{"bno", EldpBirthNumber(s.birthNo.view())}});
    x.Empty(8, "name", {{"sur", s.surname.view()}, {"fir", s.firstName.view()}, {"tit", s.title.view()}});
    x.Empty(8, "adr", {{"cit", s.town.view()},
                       {"str", s.street.view()},
                       {"num", s.houseNo.view()},
                       {"pos", SheetPostOffice(s, c)},
                       {"pnu", EldpPostNumber(s.postCode.view())},
                       {"cnt", s.state.view()}});
    x.Empty(8, "birth", {{"dat", StoredDateToIso(s.birthDate.view())}, {"nam", s.birthSurname.view()}, {"cit", s.birthPlace.view()}});
    x.Close(4, "client");
    long long excluded = 0, base = 0, deductible = 0;
    for (const tEldpPeriod& r : s.rows) {
        excluded += EldpWhole(r.excludedDays.view());
        base += EldpWhole(r.assessmentBase.view());
        deductible += EldpWhole(r.deductibleDays.view());
    }
    const int coded = CodedRows(s);
    x.Open(4, "items", {{"coun", coded == 0 ? std::string() : std::to_string(coded)},
                        {"sdex", EldpSum(excluded)},
                        {"sinc", std::to_string(base)},
                        {"sdar", EldpSum(deductible)}});
    for (int k = 0; k < 3; ++k) {
        const tEldpPeriod& r = s.rows[k];
        if (CutBlanks(r.activityCode.view()).empty()) continue;
        const std::string marks = FitText(r.excludedMonths.view(), 13);
        std::array<std::string, 13> m;
        for (std::size_t i = 0; i < 13; ++i) m[i] = marks[i] == ' ' ? std::string() : std::string(1, marks[i]);
        x.Empty(8, "t1",
                {{"row", std::to_string(k + 1)},
                 {"cod", r.activityCode.view()},
                 {"sre", r.smallScale.view()},
                 {"fro", EldpRowIso(r.periodFrom.view(), c.year)},
                 {"to", EldpRowIso(r.periodTo.view(), c.year)},
                 {"din", EldpInteger(r.insuredDays.view())},
                 {"m1", m[0]}, {"m2", m[1]}, {"m3", m[2]}, {"m4", m[3]}, {"m5", m[4]}, {"m6", m[5]}, {"m7", m[6]},
                 {"m8", m[7]}, {"m9", m[8]}, {"m10", m[9]}, {"m11", m[10]}, {"m12", m[11]}, {"m13", m[12]},
                 {"inc", EldpInteger(r.assessmentBase.view())},
                 {"dex", RemoveBlanks(r.excludedDays.view())},
                 {"dar", RemoveBlanks(r.deductibleDays.view())}},
                {.breakAfter = {"m4", "m12"}, .continuation = 10});
    }
    x.Close(4, "items");
    const std::string ico = CutBlanks(c.company.ico.view());
    x.Empty(4, "comp",
            {{"nam", CutBlanksRight(c.company.orgName.view()) + ", " + CutBlanksRight(c.company.townName.view())},
             {"id", ico.substr(0, std::min<std::size_t>(8, ico.size()))},
             {"vs", RemoveBlanks(c.company.varSymbol.view())},
             {"cre", StoredDateToIso(c.preparationDate)},
             {"fro", StoredDateToIso(s.hireDate.view())}},
            {.blankBeforeEnd = false});
    x.Close(2, "eldp09");
}

}  // namespace zido

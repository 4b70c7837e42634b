// The personal card of an employee.
#include "employees/PersonalCard.h"

#include "registers/Cis60.h"
#include "registers/CodeList.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/cp.h"

namespace zido {

namespace {

// Prints one employee's card as a fixed run of lines, each built from a field's caption in L and
// its text in V under the same index, so a change of field numbering shifts the whole card. The
// key names are loaded beforehand and passed in; supplement keys are looked up there through Of,
// which falls back to one shared padded name for any number it can't place. The report must
// already be open, as lines are only appended to it.
const std::string& UnknownKey() {
    static const std::string name = [] {
        std::string n = "NEZNÁMÝ KLÍČ"_cp;
        n.resize(21, ' ');
        return n;
    }();
    return name;
}

}  // namespace

const std::string& CardKeyNames::Of(int key) const {
    if (key < 0 || key >= static_cast<int>(names.size())) return UnknownKey();
    return names[static_cast<std::size_t>(key)];
}

CardKeyNames LoadCardKeyNames() {
    CardKeyNames out;
    // Every slot starts as unknown, so a failed load still gives a full table and a gap in the
    // list needs no extra step.
    out.names.assign(kSheetKeySlots, UnknownKey());
    Result<SheetKeyTable> table = LoadSheetKeyTable();
    if (!table) return out;
    out.listFound = true;
    for (int k = 0; k < kSheetKeySlots; ++k)
        if (table.value().present[static_cast<std::size_t>(k)])
            out.names[static_cast<std::size_t>(k)] =
                (table.value().records[static_cast<std::size_t>(k)].name.str() + std::string(6, ' ')).substr(0, 21);
    return out;
}

void WritePersonalCard(const std::vector<std::string>& L, const std::vector<std::string>& V, const CardKeyNames& keys,
                       int page) {
    // Blanks that right-align caption n in k places: a caption of 13 in 20 gets 7. A longer
    // caption gets none and pushes its value to the right.
    auto pad = [&](std::size_t k, int n) {
        const std::size_t len = L[static_cast<std::size_t>(n)].size();
        return std::string(len < k ? k - len : 0, ' ');
    };
    auto lv = [&](int n) { return L[static_cast<std::size_t>(n)] + "  " + V[static_cast<std::size_t>(n)]; };
    auto single = [&](int n) { return pad(20, n) + lv(n); };
    auto cut = [](const std::string& text) { ReportLine(text.substr(0, 75)); };

    // Pages after the first always start with a form feed, the first one only when the setting
    // asks for it.
    if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
    std::string heading = ReportHeadingText();
    heading.resize(24, ' ');
    cut(heading + std::string(33, ' ') + "Datum: " + TodayText() + std::string(13, ' ') + "L:" +
        IntToStrWidth(page, 4));
    ReportLine("");
    ReportLine(L[1] + V[1] + "      " + V[2] + "     " + L[3] + V[3]);
    ReportLine(std::string(80, '='));
    cut(single(4) + std::string(15, ' ') + pad(15, 5) + lv(5));
    for (int n = 6; n <= 11; ++n) ReportLine(single(n));
    cut(single(12) + std::string(15, ' ') + pad(15, 13) + lv(13));
    cut(single(14) + std::string(18, ' ') + pad(15, 15) + lv(15));
    cut(single(66) + std::string(18, ' ') + pad(15, 16) + lv(16));
    for (int n = 17; n <= 22; ++n) ReportLine(single(n));
    // Each supplement takes three fields in a row: key, amount and affected key, so 23, 24 and 25
    // for the first. A zero amount drops the line.
    for (int s = 23; s <= 29; s += 3) {
        const std::string& amount = V[static_cast<std::size_t>(s + 1)];
        if (StrToFloatLoose(amount) == 0) continue;
        std::string text = keys.Of(StrToIntLoose(V[static_cast<std::size_t>(s)])).substr(0, 18) + ":" + amount;
        // Key 0 means that no other key is affected, although slot 0 exists in the names.
        if (const int affected = StrToIntLoose(V[static_cast<std::size_t>(s + 2)]); affected != 0)
            text += " ovlivnit položkou : "_cp + keys.Of(affected);
        cut(text);
    }
    cut(single(32) + std::string(22, ' ') + pad(15, 33) + lv(33));
    cut(single(34) + std::string(21, ' ') + pad(15, 35) + lv(35));
    cut(single(36) + std::string(22, ' ') + pad(15, 37) + lv(37));
    cut(single(38) + std::string(17, ' ') + pad(15, 101) + lv(101));
    for (int n = 39; n <= 47; ++n) ReportLine(single(n));
    // The captions of fields 48 and 100 are fixed here, so changes to L don't reach them.
    cut("Druh důch.,od DDMMRR   "_cp + V[48] + "      " + "  II.důch.pilíř "_cp + V[100]);
    ReportLine(single(49));
    for (int a = 50; a <= 58; a += 2) cut(single(a) + "  " + pad(15, a + 1) + lv(a + 1));
    for (int n = 60; n <= 64; ++n) ReportLine(single(n));
    cut(single(65) + "  " + pad(20, 79) + lv(79));
    ReportLine(single(67));
    // Field 70 is passed over here, as is 78 further down.
    cut(single(68) + "  " + pad(21, 69) + lv(69));
    cut(single(71) + "  " + pad(30, 76) + lv(76));
    cut(single(72) + "  " + lv(77));
    for (int n = 73; n <= 75; ++n) ReportLine(single(n));
}

}  // namespace zido

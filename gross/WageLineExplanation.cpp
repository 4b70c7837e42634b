/*
 * Turns a wage line and its employee into the texts shown around the line's entry; nothing here
 * changes the line or the employee. One part names the keys preset for a wage type, as pairs of
 * field number and key text. Another builds the result panel: a switch on the type reads field
 * texts and key names through the PanelSource, collects them in a Panel, then fits the number of
 * lines to the wage-type table in use. The rest formats the employee's balances under a matching
 * heading and places the panel on the screen. The public functions keep no state between calls and
 * can be called in any order.
 */
#include "gross/WageLineExplanation.h"

#include <algorithm>
#include <initializer_list>

#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The field of the key and of the amount of pair n (1 to 8).
constexpr int PairKeyField(int n) { return 10 + 2 * n; }
// The panel code below mostly writes these fields as plain numbers: pair 1 is 12 and 13, pair 4 is
// 18 and 19, pair 7 is 24 and 25, pair 8 is 26 and 27. Changing the formula means changing those
// numbers too.
constexpr int PairAmountField(int n) { return 11 + 2 * n; }
constexpr int kDaysKeyField = 5, kDaysField = 6, kHoursKeyField = 7, kHoursField = 8;
constexpr int kRateField = 9, kQuantityField = 10, kPercentField = 11, kReserveField = 31;

bool In(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

// Collects the panel's lines in the order of the calls. Each adding method returns the panel
// itself, so the calls chain and their order is the order on the screen.
class Panel {
public:
    // Only a reference to the source is kept, so the source must outlive the panel.
    Panel(const PanelSource& line) : line_(line) {}

    // A fixed key's name and a field's value.
    Panel& Key(int key, int field, bool crowns = false) { return Add(line_.keyName(key), field, crowns); }
    // The name of the key that stands in a key field, and a field's value.
    Panel& KeyOf(int keyField, int field, bool crowns = false) {
        return Add(line_.keyName(StrToIntLoose(line_.text(keyField))), field, crowns);
    }
    Panel& Label(std::string_view label, int field) { return Add(std::string(label), field, false); }
    Panel& Text(std::string text) {
        lines_.push_back(std::move(text));
        return *this;
    }
    Panel& Percent(std::string_view label) {
        return Text(std::string(label) + FormatNum("###.##", Number(kPercentField)) + " %");
    }
    // One line of the last field among the given (value field, key field)
    // whose value is not 0.
    Panel& LastNonZero(const std::vector<std::pair<int, int>>& fields, bool crowns) {
        // Searches from the end, so with amounts in pairs 1 and 4 only pair 4 is shown, and with
        // none no line is added. The list holds value field before key field, while KeyOf takes
        // the key field first.
        for (auto it = fields.rbegin(); it != fields.rend(); ++it)
            if (IsNonZero(Number(it->first))) return KeyOf(it->second, it->first, crowns);
        return *this;
    }
    long double Number(int field) const { return StrToFloatLoose(line_.text(field)); }
    // Moves the collected lines out, so it is called once, after the last line was added.
    std::vector<std::string> Lines() { return std::move(lines_); }

private:
    Panel& Add(std::string name, int field, bool crowns) {
        // Name and value are joined without a blank between them, so any gap has to come from the
        // name or the field text; the fixed labels bring their own trailing blanks.
        return Text(name + line_.text(field) + (crowns ? " Kč"_cp : std::string()));
    }
    const PanelSource& line_;
    std::vector<std::string> lines_;
};

// The amount fields of the pairs 1 to 8 with their key fields.
std::vector<std::pair<int, int>> PairFields() {
    std::vector<std::pair<int, int>> v;
    for (int n = 1; n <= 8; ++n) v.emplace_back(PairAmountField(n), PairKeyField(n));
    return v;
}

}  // namespace

// True does not promise any lines: type 38 passes here but has an empty panel, and the
// working-time table has no panel for a type such as 13.
bool HasExplanation(int wageType) { return wageType >= 1 && wageType <= 40 && !In(wageType, {33, 35, 36}); }

// The result is a list to be applied in order, since a later entry may name the same field again.
// It is empty for types without preset keys, such as 3 or 16. Keys are texts because their leading
// zeros count.
std::vector<std::pair<int, std::string>> DefaultKeys(int type, bool pieceworkCustomer, LeaveChoice leave,
                                                     WageTypeTable table) {
    std::vector<std::pair<int, std::string>> keys;
    auto days = [&](const char* k) { keys.emplace_back(kDaysKeyField, k); };
    auto hours = [&](const char* k) { keys.emplace_back(kHoursKeyField, k); };
    auto pair = [&](int n, const char* k) { keys.emplace_back(PairKeyField(n), k); };
    if (In(type, {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 17, 39})) {
        days("001");
        hours("002");
    }
    // Types 11, 12 and 39 share the days and hours keys above but not these pairs: 11 gets its own
    // below, 12 and 39 get none.
    if (In(type, {1, 2, 5, 6, 7, 8, 9, 10, 17})) {
        pair(1, "101");
        pair(2, "131");
        pair(3, "102");
    }
    const bool account = table == WageTypeTable::WorkingTime;
    switch (type) {
        case 4:
            // The working-time table puts the type's own key on the days field, the other table on
            // pair 8. ExplanationPanel reads its first line for type 4 from the same places, so
            // both must change together.
            if (account) days("032"), pair(4, "129");
            else pair(8, "034"), pair(4, "129");
            break;
        case 5: pair(4, "119"); break;
        case 11: pair(1, "116"), pair(2, "131"), pair(8, "070"); break;
        case 13: days("016"), hours("044"); break;
        case 14: days("005"), hours("021"), pair(7, "155"); break;
        case 15: days("011"); break;
        case 18: days("001"); break;
        case 21: days("033"), hours("045"); break;
        case 22:
            days("012");
            // Any other choice of leave leaves the hours field without a preset key.
            if (leave == LeaveChoice::Paid) hours("047");
            if (leave == LeaveChoice::Unpaid) hours("046");
            break;
        case 23: days("003"), hours("043"); break;
        case 24: days("004"); break;
        case 25: days("005"), pair(7, "105"); break;
        case 26: days("006"), pair(7, "106"); break;
        case 27: days("005"); break;
        case 28: days("005"), hours("021"), pair(7, "105"); break;
        case 29: days("013"); break;
        case 40: days("031"), hours("032"); break;
        default: break;
    }
    if (pieceworkCustomer) {
        // Types 8 and 9 already have 101 for pair 1 in the list. The 116 added here comes later
        // and wins when the entries are applied in order, so this block must stay behind the
        // general one.
        if (In(type, {8, 9})) pair(1, "116"), pair(8, "032");
        if (In(type, {5, 6, 7})) pair(8, "031");
    }
    return keys;
}

namespace {

// The lines of the working-time account's panel by wage type (0: none).
std::size_t AccountPanelLines(int type) {
    switch (type) {
        case 1: case 2: case 7: case 9: case 10: return 5;
        case 3: case 4: case 8: case 20: return 4;
        case 5: return 8;
        case 6: case 12: return 7;
        case 11: case 17: return 6;
        case 18: case 29: return 2;
        case 19: return 1;
        default: return 0;
    }
}

}  // namespace

std::vector<std::string> ExplanationPanel(int type, const PanelSource& line, const DriverValues& driver,
                                          WageTypeTable table) {
    const bool account = table == WageTypeTable::WorkingTime;
    Panel p(line);
    constexpr bool Kc = true;
    const std::string rate = "Použitá sazba           "_cp;
    switch (type) {
        // Key prints the name of a fixed key whatever stands in the line's key field; KeyOf, used
        // by other types, follows the key actually entered.
        case 1: case 2: case 10:
            p.Key(1, kDaysField).Key(2, kHoursField).Key(101, 13, Kc).Key(131, 15, Kc).Key(102, 17, Kc);
            break;
        case 3: case 20:
            p.KeyOf(kHoursKeyField, kHoursField).Label(rate, kRateField).Percent("Procento ze sazby       ");
            p.KeyOf(18, 19, Kc);
            break;
        case 4:
            if (account) p.Key(32, kDaysField);
            else p.Key(34, 27);
            p.Label(rate, kRateField).Percent("Procento ze sazby       ").Key(129, 19, Kc);
            break;
        case 5: case 6:
            p.Key(1, kDaysField).Key(2, kHoursField).Label(rate, kRateField).Percent("Procento prémií         "_cp);
            p.Key(101, 13, Kc).Key(131, 15, Kc).Key(102, 17, Kc);
            if (type == 5) p.Key(119, 19, Kc);
            break;
        case 7: case 9: case 12:
            p.Key(1, kDaysField).Key(2, kHoursField).KeyOf(12, 13, Kc).KeyOf(14, 15, Kc).KeyOf(18, 19, Kc);
            break;
        case 8:
            p.Key(1, kDaysField).Key(2, kHoursField).Key(101, 13, Kc).Key(131, 15, Kc);
            break;
        case 11: {
            p.Key(1, kDaysField).Key(2, kHoursField).Key(131, 15, Kc);
            // These amounts are computed from the driver's values, not read from the line, because
            // maintenance and waiting time are stored as further lines of their own. For example,
            // 120 kilometres at 5.50 show 660 under key 116.
            auto product = [&](int key, long double a, long double b) {
                p.Text(line.keyName(key) + FormatNum("#######.##", a * b) + " Kč"_cp);
            };
            product(116, driver.kilometres, driver.ratePerKilometre);
            product(114, driver.maintenanceHours, driver.maintenanceRate);
            product(117, driver.waitingHours, driver.waitingRate);
            break;
        }
        case 13: case 21: case 23:
            p.KeyOf(kDaysKeyField, kDaysField).KeyOf(kHoursKeyField, kHoursField).KeyOf(20, 21, Kc);
            break;
        case 14:
            p.KeyOf(kDaysKeyField, kDaysField).KeyOf(kHoursKeyField, kHoursField).KeyOf(24, 25, Kc);
            break;
        case 15: p.KeyOf(kDaysKeyField, kDaysField).KeyOf(26, 27, Kc); break;
        case 16: {
            std::string reserve = line.text(kReserveField);
            // Padding to 20 characters keeps the substr calls below from throwing on a short or
            // empty text. Characters 0 to 3 are the key, 4 to 8 the amount, and 14 to 18 a number
            // that means ANO unless it is 0.
            reserve.resize(20, ' ');
            p.KeyOf(26, 27, Kc);
            p.Text("Dopl.zdrav.poj.-klíč: "_cp + reserve.substr(0, 4) + "   " + RemoveBlanks(reserve.substr(4, 5)) +
                   " Kč"_cp);
            p.Text("Firma proplatí : "_cp + (StrToIntLoose(reserve.substr(14, 5)) != 0 ? " ANO" : " NE"));
            break;
        }
        case 17:
            p.Key(1, kDaysField).Key(2, kHoursField).Key(101, 13, Kc).Key(102, 17, Kc).Key(131, 15, Kc);
            p.KeyOf(18, 19, Kc);
            break;
        case 18: {
            p.KeyOf(kDaysKeyField, kDaysField);
            // The hours field goes first in the list and is therefore the last resort: it is shown
            // only when all eight pair amounts are 0.
            std::vector<std::pair<int, int>> fields{{kHoursField, kHoursKeyField}};
            for (const auto& f : PairFields()) fields.push_back(f);
            p.LastNonZero(fields, Kc);
            break;
        }
        case 19: {
            std::vector<std::pair<int, int>> fields{{kDaysField, kDaysKeyField}, {kHoursField, kHoursKeyField}};
            for (const auto& f : PairFields()) fields.push_back(f);
            // No currency is added, as the value found may come from the days or hours field.
            p.LastNonZero(fields, false);
            break;
        }
        case 22: p.KeyOf(kDaysKeyField, kDaysField).KeyOf(kHoursKeyField, kHoursField); break;
        case 24: case 27: case 29:
            p.KeyOf(kDaysKeyField, kDaysField).KeyOf(24, 25, Kc).KeyOf(kHoursKeyField, kHoursField, Kc);
            break;
        case 25: case 28:
            p.KeyOf(kDaysKeyField, kDaysField).Label("Hodiny náhrad           "_cp, kHoursField).KeyOf(24, 25, Kc);
            break;
        case 26: p.KeyOf(kDaysKeyField, kDaysField).KeyOf(24, 25, Kc); break;
        case 30: case 31: case 32: p.KeyOf(kDaysKeyField, kDaysField).KeyOf(26, 27).KeyOf(22, 23); break;
        case 34: p.KeyOf(kDaysKeyField, kDaysField); break;
        case 37:
            p.Key(170, 27).Label("Použitá sazba            "_cp, kRateField);
            // Turns the stored quantity back into the count it was multiplied from: 65.22 / 21.74
            // shows 3. The mask has no decimals, so a fraction is not shown.
            p.Text("Počet měsíců x koeficient"_cp + FormatNum("##", p.Number(kQuantityField) / 21.74L) + "x 21.74");
            break;
        case 39: case 40: p.Key(1, kDaysField).Key(2, kHoursField).KeyOf(26, 27, Kc); break;
        default: break;  // 38 and the types without a panel
    }
    std::vector<std::string> lines = p.Lines();
    // Resizing cuts and also pads: type 29 loses its third line, type 18 without any amount gets
    // an empty second one, and a type with count 0 loses its whole panel.
    if (account) lines.resize(AccountPanelLines(type));
    if (lines.size() > kPanelRows) lines.resize(kPanelRows);
    return lines;
}

namespace {

// The values of the gross wages' window.
std::string GrossWindowValues(const tEmployee& e, bool account) {
    std::string values =
        FormatNum("###.#", e.oldLeaveDays) + " " + FormatNum("####.#", StrToFloatLoose(e.oldLeaveHours.view())) + " " +
        FormatNum("##.#", e.newLeaveDays) + " " + FormatNum("####.#", StrToFloatLoose(e.newLeaveHours.view())) +
        FormatNum("#####.##", e.leaveAverage);
    // The order of pay and balance follows the headings in SummaryOf, where pay comes first only
    // for an employee on the account. Swapping one without the other puts values under the wrong
    // title.
    if (account)
        values += FormatNum("#####.##", e.basePay) + FormatNum("########", e.wtaBalance);
    else
        values += FormatNum("#####.##", e.wtaBalance) + FormatNum("#######.##", e.basePay);
    // An amount replaces a percentage when the employee has both. With neither, nine blanks hold
    // the column, the same width as both masks (7 + 2 for the percentage).
    std::string bonus(9, ' ');
    if (IsNonZero(e.bonusPercent)) bonus = FormatNum("####.##", e.bonusPercent) + " %";
    if (IsNonZero(e.bonus)) bonus = FormatNum("######.##", e.bonus);
    return values + FormatNum("######.##", e.personalBonus) + bonus;
}

// The values of the working-time account's window: the leave days without
// their hours, the bonus percentage only of an employee on the account.
std::string AccountWindowValues(const tEmployee& e, bool account) {
    std::string values = FormatNum("###.#", e.oldLeaveDays) + "  " + FormatNum("##.#", e.newLeaveDays) +
                         FormatNum("#####.##", e.leaveAverage);
    if (account)
        values += FormatNum("#####.##", e.basePay) + FormatNum("########", e.wtaBalance);
    else
        values += FormatNum("#####.##", e.wtaBalance) + FormatNum("######.##", e.basePay);
    values += FormatNum("######.##", e.personalBonus);
    // The amount again goes before the percentage, but here nothing is appended when neither
    // applies, so the text ends after the personal bonus.
    if (IsNonZero(e.bonus)) return values + FormatNum("######.##", e.bonus);
    if (account && IsNonZero(e.bonusPercent)) return values + FormatNum("######.##", e.bonusPercent) + " %";
    return values;
}

}  // namespace

EmployeeSummary SummaryOf(const tEmployee& e, bool perHour, WageTypeTable table) {
    // The headings of each window: for an employee on the account, for the
    // others with holiday averages per hour, per day.
    static const std::string kHeadings[2][3] = {
        {" SDov SDhod. NDov NDhod. dov/den   Plat  HM-konto  Os.ohod.   Prémie    Příplatky"_cp,
         " SDov SDhod. NDov NDhod. dov/hod   HMkonto   Plat  Os.ohod.   Prémie    Příplatky"_cp,
         " SDov SDhod. NDov NDhod. dov/den   HMkonto   Plat  Os.ohod.   Prémie    Příplatky"_cp},
        {" SDov   NDov dov/den   Plat  HM-konto  Os.ohod.   Prémie    Příplatky"_cp,
         " SDov   NDov dov/hod   nemoc     Plat  Os.ohod.   Prémie    Příplatky"_cp,
         " SDov   NDov dov/den   nemoc     Plat  Os.ohod.   Prémie    Příplatky"_cp},
    };
    // Two separate choices: `account` comes from the employee and picks the column order, `own`
    // comes from the table and picks the window. All combinations occur in the code below.
    const bool account = e.grossMethod == 6;
    const bool own = table == WageTypeTable::WorkingTime;
    EmployeeSummary s;
    // An employee on the account gets the first heading even when `perHour` is set.
    s.heading = kHeadings[own ? 1 : 0][account ? 0 : perHour ? 1 : 2];
    s.values = own ? AccountWindowValues(e, account) : GrossWindowValues(e, account);
    if (const double old = StrToFloatLoose(e.oldLeaveAverage.view()); old != 0)
        s.oldAverage = std::string(13, ' ') + FormatNum("#####.##", old);
    const std::uint16_t keys[3] = {e.supplement1Key, e.supplement2Key, e.supplement3Key};
    const Real48 amounts[3] = {e.supplement1, e.supplement2, e.supplement3};
    const std::uint16_t affects[3] = {e.supplement1Affects, e.supplement2Affects, e.supplement3Affects};
    // A supplement with key 0 is skipped even if it has an amount, and its place stays as it was
    // created; the later ones do not move up.
    for (int i = 0; i < 3; ++i)
        if (keys[i] != 0)
            s.supplements[i] = FormatNumZero("@@@", keys[i]) + FormatNum("########.##", amounts[i]) + " (" +
                               FormatNumZero("@@@", affects[i]) + ")";
    return s;
}

std::string PanelHeading(int panelColumn) {
    // "VÝSLEDEK:" stands one column left of the panel's lines.
    const int blanks = std::max(1, 42 - (kPanelColumn - panelColumn));
    return " VSTUP:" + std::string(static_cast<std::size_t>(blanks), ' ') + "VÝSLEDEK:"_cp + std::string(36, ' ');
}

int PanelColumnFor(int screenCols, int least) {
    // The window's frame takes a column on each side; a panel line is 40
    // characters long.
    constexpr int kLine = 40;
    // A screen of 80 columns gives 80 - 2 - 40 = 38 before the limits apply. `least` is itself
    // capped at kPanelColumn because std::clamp needs a lower limit not above the upper one. On a
    // screen too narrow for both, the lower limit wins over fitting the whole line.
    return std::clamp(screenCols - 2 - kLine, std::min(least, kPanelColumn), kPanelColumn);
}

}  // namespace zido

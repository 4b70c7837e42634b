// The working-time account's gross-wage window: the gross-wage window with
// the account's month file, fields and wage types, and its meal vouchers.
#include "worktime/MzHM_KPD.h"

#include <array>
#include <optional>

#include "employees/MzPS.h"
#include "employees/PR.h"
#include "gross/MealVouchers.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/record.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Tabule.h"

namespace zido {

namespace {

constexpr auto kKpdLineFields = [] {
    std::array<RecordField, kWageLineFieldCount> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = kWageLineFields[i];
    // The job order is the answer to the question on F2, not typed.
    RecordField& order = fields[line_field::kJobOrder - 1];
    order.caption = "Zakázka      "_cpv;
    order.access = FieldAccess::Hidden;
    return fields;
}();

// F1 in the form of the voucher key.
void ShowKpdVoucherHelp() {
    std::array<std::string, kBoardLines> lines{};
    lines[0] = "Akcí F6 vygenerujete zápisy do souboru příplatků a srážek na základě toho,"_cp;
    lines[1] = "že v pracovníkovi máte vyplněn údaj přípl. a ovlivnit kl.001"_cp;
    lines[2] = "a máte vykázány pro daný měsíc hrubé mzdy"_cp;
    lines[3] = "Náhrady za stravenky můžete v případě potřeby vymazat pomocí kláves Ctrl+F6"_cp;
    ShowBoard(10, 5, "F6=Generuj náhrady za stravenky, Ctrl+f6=zruš náhrady za stravenky"_cp, lines);
}

// The voucher key confirmed in its form and kept as the station's setting;
// nothing (the setting unchanged) when the form was left with Esc.
std::optional<tMealKeys> AskKpdVoucherKey(std::string_view caption) {
    std::string key = JobGet(kVoucherKeySetting).substr(0, 3);
    key.resize(3, ' ');
    if (!AskValues(10, 10, [](int, std::string&) { ShowKpdVoucherHelp(); }, {"Klíč ML pro stravenky"_cp, key},
                   caption))
        return std::nullopt;
    const std::string answer = CutBlanks(DialogResults(1));
    JobSet(kVoucherKeySetting, answer);
    tMealKeys keys;
    keys.keys[0] = StrToIntLoose(answer);
    keys.keys[1] = keys.keys[2] = 0;
    return keys;
}

}  // namespace

std::string WorkingTimeMonthFile(std::string_view month, std::string_view year) {
    return "MZ" + std::string(month) + std::string(year) + ".dta";
}

TfMzHM_KPD::TfMzHM_KPD()
    : TfMzHM("fMzHM_KPD", {.caption = "Hrubé mzdy-konto prac.doby"_cp,
                           .fields = kKpdLineFields,
                           .table = WageTypeTable::WorkingTime,
                           .fileOfPeriod = [](std::string_view month, std::string_view year) {
                               return WorkingTimeMonthFile(month, year);
                           }}) {
    // The slips of the month are no business of the account.
    for (std::size_t at : {std::size_t{4}, std::size_t{5}}) PopupItems[at]->SetVisible(false);
}

TfMzHM_KPD& fMzHM_KPD() {
    static TfMzHM_KPD window;
    return window;
}

void TfMzHM_KPD::KeyF6(int) {
    if (StandingItemsHeldElsewhere()) return;
    const std::optional<tMealKeys> keys = AskKpdVoucherKey("Generuj náhradu za stravenky (F1=help)"_cp);
    if (keys) MakeMealItemsShown(*keys, VoucherGenerationText);
}

void TfMzHM_KPD::KeyCtrlF6(int) {
    if (StandingItemsHeldElsewhere()) return;
    const std::optional<tMealKeys> keys = AskKpdVoucherKey("Zruš náhrady za stravenky (F1=help)"_cp);
    if (keys) CancelMealItemsShown(*keys, VoucherCancellationText);
}

void InstallWorkingTimeGross() {
    Modules().Register(handover::kWorkingTimeGross, [](int mode) -> TfRol* {
        TfMzHM_KPD& window = fMzHM_KPD();
        return window.OpenMonth(mode) ? &window : nullptr;
    });
}

}  // namespace zido

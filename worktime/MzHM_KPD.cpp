// The working-time account's gross-wage window: the gross-wage window with
// the account's month file, fields and wage types, and its meal vouchers.
#include "worktime/MzHM_KPD.h"

#include <algorithm>
#include <array>
#include <optional>

#include "employees/MzPS.h"
#include "employees/PR.h"
#include "gross/MealVouchers.h"
#include "gross/WageListings.h"
#include "net/NetRunWindow.h"
#include "net/PayOutputs.h"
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
#include "services/records/WorkingTimeAccount.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Tabule.h"

namespace zido {

namespace {

// Where the account's edit window puts a field and the text beside it,
// where they differ from the gross wages': the days and hours keys on the
// rows of the first results, the pairs one row higher, the result texts of
// the employee's summary in the upper rows.
struct KpdFieldPlace {
    int field;  // from 1
    int row, column, helpRow, helpColumn;
};
constexpr KpdFieldPlace kKpdFieldPlaces[] = {
    {5, 9, 2, 9, 13},    {6, 9, 16, 2, 2},    {7, 10, 2, 7, 13},   {8, 10, 16, 3, 3},   {9, 11, 2, 4, 15},
    {10, 12, 2, 3, 61},  {11, 13, 2, 4, 61},  {12, 14, 2, 11, 28}, {13, 14, 16, 5, 61}, {14, 15, 2, 12, 28},
    {15, 15, 16, 0, 0},  {16, 16, 2, 13, 28}, {17, 16, 16, 0, 0},  {18, 17, 2, 14, 28}, {19, 17, 16, 0, 0},
    {20, 18, 2, 15, 28}, {21, 18, 16, 0, 0},  {22, 19, 2, 16, 28}, {23, 19, 16, 0, 0},  {24, 20, 2, 17, 28},
    {25, 20, 16, 0, 0},  {26, 21, 2, 18, 28}, {27, 21, 16, 0, 0},  {28, 22, 2, 0, 0},   {29, 9, 16, 0, 0},
    {30, 10, 16, 0, 0},  {31, 11, 16, 0, 0},
};

constexpr auto kKpdLineFields = [] {
    std::array<RecordField, kWageLineFieldCount> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = kWageLineFields[i];
    for (const KpdFieldPlace& p : kKpdFieldPlaces) {
        RecordField& f = fields[static_cast<std::size_t>(p.field - 1)];
        f.row = p.row;
        f.column = p.column;
        f.helpRow = p.helpRow;
        f.helpColumn = p.helpColumn;
    }
    // The job order is the answer to the question on F2, not typed; the
    // reserve and the real after the slip's number are not shown either.
    RecordField& order = fields[line_field::kJobOrder - 1];
    order.caption = "Zakázka      "_cpv;
    for (std::size_t hidden : {28u, 29u, 30u}) fields[hidden].access = FieldAccess::Hidden;
    return fields;
}();
static_assert(StoredSizeOfFields(kKpdLineFields) == sizeof(tWageLine));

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
                           },
                           // The account has no payslip (F5), automat (F7), top-up
                           // (Ctrl+F7) nor average of a new hire (F6 in a line).
                           .listKeyLine = "F1,Ctrl+F1,Alt+F1=help F3=hledej F4=nový Mezera=opr. F8=zruš "_cpv
                                          "F9=zruš automat F6/^F6=gener.stravenky/zruš  ^F9=zruš dop.m.m. "_cpv
                                          "F10=menu F1=help Esc=konec"_cpv,
                           .editCaption = " Záznam "_cpv,
                           .editKeyLine = " F1,Ctrl+F1,Alt+F1=help Ctrl+F9=kalk  F12=opakuj  F2=zápis   Esc=ven "_cpv,
                           // Its days and hours stand on the panel heading's row.
                           .panelHeading = false,
                           // Its deleted lines stay in the list.
                           .listsDeletedLines = true}) {
    // The slips of the month are no business of the account. The health
    // insurance of unpaid leave stays out of sight in the menu: the
    // account takes neither wage type 15 nor 22, so it is reached by its
    // key, Ctrl+V, alone.
    for (std::size_t at : {std::size_t{4}, std::size_t{5}, std::size_t{10}}) PopupItems[at]->SetVisible(false);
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

Status TfMzHM_KPD::WriteMonthTotals() {
    const std::optional<std::vector<tWageListingItem>> items = SortedForListing(1);
    if (!items) return Status::Failed("");
    std::vector<tKpdMonthTotals> records;
    tListingSource source = ListingSource();
    source.employeeDone = [this, &records](const tListingEmployeeTotals& t) {
        // The public holidays in hours by the employee's working day; none
        // for an employee missing from the employee list.
        long double dailyHours = 0;
        if (const int record = EmployeeRecordOf(t.personalNo); record > 0) {
            fPr().ReadEmployee(record);
            dailyHours = fPr().Record().dailyHours;
        }
        tKpdMonthTotals r{};
        r.personalNo = t.personalNo;
        r.workedHours = Real48(t.hours);
        r.earnedWage = Real48(t.lineTotals - t.compensation);
        r.holidayHours = Real48(t.holidayDays * dailyHours);
        r.holidayCompensation = Real48(t.compensation);
        records.push_back(r);
    };
    WriteSortedLines(*items, 1, 1, source);
    // The payslips look the employees up by a binary search.
    std::stable_sort(records.begin(), records.end(), [](const tKpdMonthTotals& a, const tKpdMonthTotals& b) {
        return UpperCz(CutBlanks(a.personalNo.view())) < UpperCz(CutBlanks(b.personalNo.view()));
    });
    const std::string bytes(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(tKpdMonthTotals));
    if (const int rc = WriteWholeFile(kWorkingTimeFile, bytes))
        return Status::Failed("Soubor "_cp + std::string(kWorkingTimeFile) + " nelze zapsat."_cp, rc);
    return {};
}

void InstallWorkingTimeGross() {
    Modules().Register(handover::kWorkingTimeGross, [](int mode) -> TfRol* {
        TfMzHM_KPD& window = fMzHM_KPD();
        return window.OpenMonth(mode) ? &window : nullptr;
    });
    Modules().Register(handover::kWorkingTimeMonthTotals, [](std::string_view, std::string_view) -> Status {
        // The window takes the period of the run from the stage.
        TfMzHM_KPD& window = fMzHM_KPD();
        if (!window.OpenMonth(1)) return Status::Failed("");
        const Status s = window.WriteMonthTotals();
        window.Finish();
        return s;
    });
}

}  // namespace zido

// The health insurers' form pages on blank paper: every box that takes the
// focus says what the form asks there, on the key line at 80x24.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "health/BulkNoticePages.h"
#include "health/OverviewPages.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/tests/page_dates.h"
#include "ui/tests/page_meanings.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

class HealthPageMeanings : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        InstallCompanyFieldLists();
        InstallOverviewPages();
    }
    ScopedModules modules_;
};

void ShowHandover(Handover<void()> page) {
    const auto* show = Modules().Find(page);
    ASSERT_NE(show, nullptr);
    (*show)();
}

TEST_F(HealthPageMeanings, EveryBoxOfEveryPageIsNamedOnTheKeyLine) {
    ExpectPageMeanings(rig, {
        {[]() -> TfFormPage& { return fMZZPVZP(); }, [] { ShowHandover(handover::kVzpOverviewPage); }, "ezakl2",
         "ezakl2: vyměřovací základy: prostřední tři číslice"_cp},
        {[]() -> TfFormPage& { return fMZZOBOR(); }, [] { ShowHandover(handover::kOborovaOverviewPage); }, "eico",
         "eico: IČO zaměstnavatele"_cp},
        {[]() -> TfFormPage& { return fMZZPCN(); }, [] { ShowHandover(handover::kCpzpOverviewPage); }, "erok",
         "erok: rok přehledu"_cp},
        {[]() -> TfFormPage& { return fMZPZPMV(); }, [] { ShowHandover(handover::kZpmvOverviewPage); }, "vym_zakl",
         "vym_zakl: úhrn vyměřovacích základů"_cp},
        {[]() -> TfFormPage& { return fMZHrO(); }, [] { fMZHrO().ShowSheet(false); }, "psz32",
         "psz32: 3. řádek: PSČ bydliště: poslední dvě číslice"_cp},
        {[]() -> TfFormPage& { return fMZHrzpmv(); }, [] { fMZHrzpmv().ShowSheet(true); }, "icox",
         "icox: dvě pole za IČO"_cp},
        {[]() -> TfFormPage& { return fMZHrOZP(); }, [] { fMZHrOZP().ShowSheet(false); }, "rczl4",
         "rczl4: 4. řádek: rodné číslo: koncovka"_cp},
    });
}

// The day of filling of the OZP, ČPZP and ministry's pages, one box each,
// held to the typed-date check where it is typed; the VZP form takes the
// day, the month and the year in boxes of their own, none of them a date.
TEST_F(HealthPageMeanings, EveryDateBoxRefusesWhatIsNoDayWhereTyped) {
    rig.script.Resize({80, 24});
    ExpectDateBoxesOfPages(rig, messages_, {
        {{[]() -> TfFormPage& { return fMZZOBOR(); }, [] { ShowHandover(handover::kOborovaOverviewPage); }}, 1},
        {{[]() -> TfFormPage& { return fMZZPCN(); }, [] { ShowHandover(handover::kCpzpOverviewPage); }}, 1},
        // The ministry's page keeps its values as Esc closes it.
        {{.page = []() -> TfFormPage& { return fMZPZPMV(); },
          .open = [] { ShowHandover(handover::kZpmvOverviewPage); },
          .stored = [](const std::string& box) { return ParGet(DataPath("pzpmv.dta"), box); }},
         1},
        {{[]() -> TfFormPage& { return fMZZPVZP(); }, [] { ShowHandover(handover::kVzpOverviewPage); }}, 0},
    });
}

// The dates typed as day, month and year: the VZP form's day of filling,
// the bulk notice's lines and its day of filling on each of its pages.
TEST_F(HealthPageMeanings, EveryDateOfThreeBoxesIsOneDayWhereTyped) {
    rig.script.Resize({80, 24});
    const struct {
        DatedPage page;
        int dates;
    } pages[] = {
        {{[]() -> TfFormPage& { return fMZZPVZP(); }, [] { ShowHandover(handover::kVzpOverviewPage); }}, 1},
        {{[]() -> TfFormPage& { return fMZHrO(); }, [] { fMZHrO().ShowSheet(false); }}, 5},
        {{[]() -> TfFormPage& { return fMZHrzpmv(); }, [] { fMZHrzpmv().ShowSheet(false); }}, 5},
        {{[]() -> TfFormPage& { return fMZHrOZP(); }, [] { fMZHrOZP().ShowSheet(false); }}, 5},
    };
    for (const auto& p : pages) EXPECT_EQ(ExpectDateTriplesGuarded(rig, messages_, p.page), p.dates) << p.page.page().Name();
}

}  // namespace
}  // namespace zido::testing

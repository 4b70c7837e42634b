// The annual settlement on the demo company from the main window: "Roční
// vyúčtování daní", the year 2025 chosen (its archives a fixture), the
// input list, a new record prefilled from the year's cumulative record, a
// deletion, and the file sorted when the list closes, byte for byte as
// expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Modules.h"
#include "app/shell/Prog.h"
#include "closing/ClosingFiles.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/tests/cumulative_fixture.h"
#include "services/records/SettlementInput.h"
#include "tools/demodata/DemoData.h"

namespace zido::testing {
namespace {

using namespace forms;

std::string DemoFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

tSettlementInput Settlement(const std::string& pno, long double taxpayer, long double children = 0) {
    tSettlementInput r{};
    r.personalNo = pno;
    r.taxpayerCredit = Real48(taxpayer);
    r.childBenefit = Real48(children);
    return r;
}

class DemoSettlement : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ASSERT_TRUE(static_cast<bool>(
            MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, DemoFileBytes(ZIDO_DEMO_DATA_SET))));
        ResetFolderCaches();
        ForgetChosenYear();
        RegisterBuiltModules();
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    ScopedModules modules_;
};

TEST_F(DemoSettlement, FromTheMainWindowANewRecordADeletionAndTheSortedFile) {
    // The closed year 2025: the employees as they are now, 00001 with the
    // taxpayer credit and two children all year.
    Write("data/Mzpr2025.dta", Read("data/pr2000.dta"));
    std::vector<tCumulativeItem> items;
    for (std::uint8_t m = 1; m <= 12; ++m) {
        items.push_back(CumulativeItem("00001", 281, m, 2570));
        items.push_back(CumulativeItem("00001", 332, m, 1267 + 1860));
    }
    WriteFile("Mlnr2025.dta", items);
    WriteFile<tSettlementInput>("mzrz2025.dta", {Settlement("00005", 30840), Settlement("00003", 30840)});

    rig.script.Click("bMZROZU").Wait(20);
    rig.script.Click("Button3").Wait(20).Type("2025").Key(kVkReturn).Wait(20);
    rig.script.Click("Button1").Wait(20);
    rig.script.Key(FunctionKey(4)).Wait(20).Type("00001").Key(kVkDown).Wait(20).Key(FunctionKey(2)).Wait(20);
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key('A').Wait(20);
    rig.script.Key(kVkEscape).Wait(20).Key(kVkEscape).Wait(20).Key(kVkEscape);
    TForm1 main;
    main.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(ChosenYearContext(), YearContextOf(2025, YearFiles::Archives));
    EXPECT_TRUE(messages_.messages().empty()) << messages_.messages().front();
    const std::vector<tSettlementInput> expected = {Settlement("00001", 30840, 37524), Settlement("00003", 30840)};
    EXPECT_TRUE(Read("data/mzrz2025.dta") == std::string(BytesOf(expected)));
}

}  // namespace
}  // namespace zido::testing

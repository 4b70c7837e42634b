// The demo company under a drives.map that maps C: and A: alone: Ctrl+E
// and Ctrl+D of its lists and their listings write into the station's own
// folders and nothing at the root of this machine, which stands in a folder
// of the test; a table that would land there is refused and said once, with
// the line of drives.map that would send it elsewhere. The map of a first
// start sends it into the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "employees/MZPsk.h"
#include "employees/MzKonta.h"
#include "employees/MzPS.h"
#include "platform/forms/keys.h"
#include "registers/BankKody.h"
#include "registers/ZdravPoj.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/paths.h"
#include "services/common/tests/fake_root.h"
#include "services/cp.h"
#include "services/records/SoubExport.h"
#include "tools/demodata/tests/demo_filings.h"

namespace zido::testing {
namespace {

using namespace forms;

class DemoRootWrites : public DemoFilings {
protected:
    void SetUp() override {
        DemoFilings::SetUp();
        for (const char* drive : {"c", "a"}) std::filesystem::create_directories(dir_ / drive);
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\nA:  " + (dir_ / "a").string() + "\n");
        root_.emplace(dir_ / "root", std::vector<std::filesystem::path>{dir_, ZIDO_PROGRAM_FOLDER});
    }
    void TearDown() override {
        root_.reset();
        DemoFilings::TearDown();
    }

    struct List {
        const char* what;
        std::function<TfSoub&()> open;
        std::function<void()> listing;  // its printed listing, if any
    };
    static std::vector<List> Lists() {
        return {
            {"payout accounts",
             [] () -> TfSoub& {
                 OpenedFromEmployee() = false;
                 fMzKonta().OpenList();
                 return fMzKonta();
             },
             [] { fMzKonta().PrintAccounts(); }},
            {"standing items", [] () -> TfSoub& { fMzPS().OpenList(); return fMzPS(); }, nullptr},
            {"deduction accounts", [] () -> TfSoub& { fMZPsk().OpenList(); return fMZPsk(); }, nullptr},
            {"health insurers", [] () -> TfSoub& { fZdravPoj().OpenList(); return fZdravPoj(); }, nullptr},
            {"own bank accounts", [] () -> TfSoub& { fBankKody().OpenList(); return fBankKody(); }, nullptr},
        };
    }

    std::optional<ScopedFakeRoot> root_;
};

TEST_F(DemoRootWrites, ExportsOfEveryListWriteNothingAtTheRoot) {
    const std::string line = "\\ORBENA3W\\  "_cp + Utf8ToCp1250(dir_.string()) + "/ORBENA3W";
    for (const List& l : Lists()) {
        SCOPED_TRACE(l.what);
        messages_.clear();
        TfSoub& list = l.open();
        ASSERT_GT(list.GetRowCount(), 0);
        const std::string csv = CsvExportName(list.FilePath());
        const std::string dbf = DbfExportName(list.FilePath());
        rig.script.Key(kCtrlCode + 'E')
            .Then([&] { EXPECT_TRUE(rig.script.Shows("Soubor "_cp + csv + " pro EXCEL,WORD je vytvořen"_cp)); })
            .Key(kVkReturn)
            .Key(kCtrlCode + 'D');
        // The refused table ends the action, as the menu's command tells it.
        try {
            list.ShowModal();
            ADD_FAILURE() << "the table was written";
        } catch (const ActionFailed& failure) {
            TellActionFailed(failure);
        }
        if (l.listing) l.listing();
        list.Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_TRUE(std::filesystem::is_regular_file(HostPath(csv)));
        EXPECT_EQ(messages_.messages(),
                  std::vector<std::string>{"Soubor "_cp + dbf + " nelze zapsat, chyba 19 - "_cp +
                                           Utf8ToCp1250(HostPath(dbf)) +
                                           " leží mimo složky stanice, nic se nezapíše; jinam ho pošle řádek "_cp
                                           "drives.map '"_cp + line + "'"});
        EXPECT_EQ(root_->Written(), std::vector<std::string>{});
    }
}

TEST_F(DemoRootWrites, TheFirstStartsMapTakesTheTablesIntoTheWorkingFolder) {
    std::filesystem::remove(dir_ / "drives.map");
    ASSERT_EQ(WriteOwnDrives(dir_.string(), dir_.string()), 0);
    const List konta = Lists().front();
    konta.open();
    rig.script.Key(kCtrlCode + 'D').Key(kVkEscape);
    fMzKonta().ShowModal();
    fMzKonta().Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Soubor \\ORBENA3W\\MZKONTA.DBF je vytvořen"_cp});
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "ORBENA3W" / "MZKONTA.DBF"));
    EXPECT_EQ(root_->Written(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zido::testing

// The demo of the run command made as the company after its year, through
// the program's own start and main window, on a clock of early March: the
// year before closed month by month, January and February of this year
// closed, March's net-wage run done.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "closing/CumulativeTransfer.h"
#include "closing/PremiumOverview.h"
#include "net/SheetLine.h"
#include "platform/os/clock.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/tests/paths_fixture.h"
#include "services/records/CumulativeItem.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoHistory.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

template <class T>
std::vector<T> Records(const fs::path& path) {
    const std::string bytes = FileContent(path);
    std::vector<T> v(bytes.size() / sizeof(T));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
    return v;
}

std::set<int> MonthsOf(const fs::path& cumulative) {
    std::set<int> months;
    for (const tCumulativeItem& i : Records<tCumulativeItem>(cumulative)) months.insert(i.month);
    return months;
}

class DemoHistory : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ClearModules();
    }
    // The folder as a shell's completion gives it, with a '/' at its end.
    Result<std::vector<std::string>> Make() {
        return MakeDemoHistoryFolder((dir_ / "demo" / "").string(), ZIDO_PROGRAM_FOLDER,
                                     FileContent(ZIDO_DEMO_DATA_SET));
    }
    std::vector<std::string> TopNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        return names;
    }

    os::ManualClock clock_{{2026, 3, 2, 8, 0, 0, 0}};
    os::ScopedClock useClock_{clock_};
    ScopedModules modules_;
};

TEST_F(DemoHistory, TheDemoIsTheCompanyAfterItsYearOnTheCurrentMonthsNetRun) {
    // What a making cut off before left beside the folder goes.
    Write("demo.making/data/MZRozpr.dta", "cut off");
    const Result<std::vector<std::string>> made = Make();
    ASSERT_TRUE(made) << Cp1250ToUtf8(made.error());
    // Nothing was written beside the demo: its drives are its own folders.
    EXPECT_EQ(TopNames(), std::vector<std::string>{"demo"});
    const fs::path work = dir_ / "demo", data = work / "data";
    EXPECT_EQ(FileContent(work / "data.adr"), DemoDataAddress(work.string()));
    EXPECT_NE(FileContent(work / "drives.map").find("C:  " + (work / "c").string() + "\n"), std::string::npos);

    const tProcessingStage stage = Records<tProcessingStage>(data / std::string(kStageFile)).at(0);
    EXPECT_EQ(stage.stage.str() + stage.month.str() + stage.year.str(), "CM032026");
    // The cumulative record: the year before whole in its archive, this
    // year's closed months in the current one.
    EXPECT_EQ(MonthsOf(data / CumulativeArchiveName(2025)), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(MonthsOf(data / std::string(kCumulativeFile)), (std::set<int>{1, 2}));
    // Every closed month: its gross-wage lines archived, its social-security
    // overview's values kept.
    for (const auto& [year, last] : {std::pair{2025, 12}, std::pair{2026, 2}})
        for (int month = 1; month <= last; ++month) {
            SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
            char archive[16];
            std::snprintf(archive, sizeof archive, "Mzhm%04d.%03d", year, month);
            EXPECT_GT(fs::file_size(data / archive), 0u);
            EXPECT_TRUE(fs::exists(data / PremiumKeyFileName(month, year)));
        }
    EXPECT_FALSE(fs::exists(data / PremiumKeyFileName(3, 2026)));
    // The averages of a quarter follow its closing: March is not closed, so
    // the last averages written are those of the year before's last quarter.
    EXPECT_NE(FileContent(work / "mz92.TXT").find("POČÍTÁNY Z MĚSÍCŮ : 10, 11, 12, /2025"_cp), std::string::npos);
    // March: the payslips for electronic distribution, and the bank file's
    // orders total March's net pays to accounts and the loan instalments
    // paid to the lenders.
    EXPECT_FALSE(fs::is_empty(work / "VYPLATY" / "202603"));
    long double toAccounts = 0;
    for (const tSheetLine& l : Records<tSheetLine>(data / std::string(kSheetFile)))
        if (l.key == 385 || l.key == 367) toAccounts += static_cast<long double>(l.amount);
    long long orders = 0;
    std::istringstream bank(FileContent(data / "kbmz.wrk"));
    for (std::string line; std::getline(bank, line);)
        if (line.starts_with("1,")) orders += std::stoll(line.substr(line.find(',', 2) + 1));
    EXPECT_EQ(orders, std::llround(toAccounts * 100));
    EXPECT_GT(toAccounts, 0);
}

}  // namespace
}  // namespace zido::testing

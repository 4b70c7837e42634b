// A finished month closing whose letter is set back to A, B or C and then
// resumed: the steps from that letter on run again over the month's item
// file as the later steps left it (step L ordered it anew), and the file is
// byte for byte that of one closing: the social-insurance list adds the
// gross wage and the hours of compensation once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "closing/AccidentInsurance.h"
#include "closing/JmhzTransferItems.h"
#include "closing/MonthClosing.h"
#include "closing/tests/closing_fixture.h"
#include "closing/tests/closing_run_fixture.h"
#include "net/PracSoc.h"
#include "net/tests/run_window_fixture.h"
#include "payments/LevyAccount.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"
#include "services/records/SickSlips.h"
#include "social/PremiumOverviewItems.h"
#include "social/SocialInsuranceList.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

tEmployee Worker(const std::string& pn, const std::string& name) {
    tEmployee e = EmployeeRecord(pn, name);
    e.birthNoSuffix = "1234";
    e.activityKind = "1    ";
    e.dailyHours = 8;
    return e;
}

class ClosingAgain : public ClosingRunTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        JobSet("FJ", "A");
        std::vector<tSheetKey> keys;
        for (const char* key : {"101", "180", "240", "301", "310", "319"}) keys.push_back(SheetKey(key, "Klíč"_cp));
        WriteFile<tSheetKey>("CI60.DTA", keys);
        // The second one's income is reported under the first one's number;
        // the third is counted in the discount.
        tEmployee second = Worker("00002", "Dvořák Petr"_cp);
        second.linkText = FitText("KAM : 00001", 70);
        WriteEmployees({Worker("00001", "Kučera Tomáš"_cp), second, Worker("00003", "Malá Eva"_cp)});
        std::vector<tSheetLine> lines;
        const struct {
            const char* pn;
            int key;
            long double amount;
        } month[] = {
            {"00001", 101, 30000}, {"00001", 180, 30000}, {"00001", 240, 2500}, {"00001", 301, 30000},
            {"00001", 310, 2130},  {"00001", 319, 500},   {"00002", 101, 10000}, {"00002", 180, 10000},
            {"00002", 301, 10000}, {"00002", 310, 710},   {"00003", 101, 20000}, {"00003", 180, 20000},
            {"00003", 301, 20000}, {"00003", 310, 1420},
        };
        for (const auto& l : month)
            lines.push_back(SheetLine(l.pn, static_cast<std::uint16_t>(l.key), 1, l.amount, "00010", "00010"));
        WriteFile<tSheetLine>("ml.dta", lines);
        // A sick leave of March: 2 days and 16 hours compensated of 3 days.
        tSickSlip2009 slip{};
        slip.personalNo = "00001";
        slip.fromDate = "02032026";
        slip.plannedWorkingDays = 3;
        slip.compensatedWorkingDays = 2;
        slip.compensationHours = 16;
        WriteFile<tSickSlip2009>("mznl2009.dta", {slip});
        tDiscountListEntry discount{};
        discount.personalNo = "00003";
        discount.name = "Malá Eva"_cp;
        discount.birthNumber = "8503051234";
        discount.reason = "A";
        discount.hours = 8;
        discount.text = std::string(50, ' ');
        WriteFile<tDiscountListEntry>("Slevy2603.dta", {discount});
        tLevyAccount levy{};
        levy.code = "SOCP";
        levy.account = "19-123456";
        WriteFile<tLevyAccount>("mzodv.dta", {levy});
        WriteStage(StageOf("NR", "03", "2026", 'A'));
        questions.months.assign(4, std::string("03"));
        questions.answers.assign(4, true);
        fMZNR().Context().questions = &questions;
        Modules().Register(kAccidentRateQuestion, [](std::string_view stored) { return std::string(stored); });
        JobSet("MZPROMIL", "4.2");
        int made = 0;
        Modules().Register(handover::kJmhzIdentifier, [made](std::string_view) mutable {
            return "id" + std::to_string(++made);
        });
        InstallSocialInsuranceList();
        InstallPremiumOverviewItems();
    }
    void TearDown() override {
        fMZNR().Context().questions = nullptr;
        for (std::string_view name : {kAccidentRateQuestion.name, handover::kJmhzIdentifier.name,
                                      handover::kSocialOverview.name, handover::kSocialOverviewTo2022.name,
                                      handover::kPremiumOverviewItems.name})
            Modules().Remove(name);
        CloseLookupsAndFlush();
        NetTest::TearDown();
    }
    // The month's items as "employee|child|item|value", in the file's order.
    std::vector<std::string> Items() const {
        std::vector<std::string> out;
        for (const tJmhzItem& i : ReadFile<tJmhzItem>("JHVyk2603.DTA"))
            out.push_back(i.employee.str() + "|" + i.child.str() + "|" + i.itemId.str() + "|" +
                          CutBlanks(i.value.view()));
        return out;
    }
    std::string Item(const char* pn, const char* id) const {
        for (const tJmhzItem& i : ReadFile<tJmhzItem>("JHVyk2603.DTA"))
            if (i.employee.str() == JmhzEmployeeKey(pn) && i.itemId.str() == id) return CutBlanks(i.value.view());
        return "(none)";
    }

    ScriptedQuestions questions;
};

TEST_F(ClosingAgain, TheLetterSetBackToABOrCAndTheClosingResumedLeavesTheItemFileOfOneClosing) {
    Close();
    ASSERT_EQ(StageText(), "NR/03/2026/P");
    // The transfer's 500 of key 319, the gross of the first one and that of
    // the second one reported under his number; the hours of the slip.
    ASSERT_EQ(Item("00001", "10286"), "40500");
    ASSERT_EQ(Item("00001", "10278"), "16.0");
    ASSERT_EQ(Item("00001", "10277"), "8.0");
    // Step L's items of the discount and of the company.
    ASSERT_EQ(Item("00003", "10374"), "A");
    ASSERT_NE(Item("", "10005"), "(none)");
    const std::string once = Read("data/JHVyk2603.DTA");
    const std::vector<std::string> items = Items();
    // Each letter in turn, over what the one before left.
    for (char letter : {'A', 'B', 'C'}) {
        SCOPED_TRACE(letter);
        WriteStage(StageOf("NR", "03", "2026", letter));
        questions.months.assign(4, std::string("03"));
        questions.answers.assign(4, true);
        Close();
        EXPECT_EQ(StageText(), "NR/03/2026/P");
        // The items that differ, as they are now and as one closing left them.
        const std::vector<std::string> now = Items();
        std::vector<std::string> differ;
        for (std::size_t i = 0; i < std::max(now.size(), items.size()); ++i) {
            const std::string a = i < now.size() ? now[i] : "(none)", b = i < items.size() ? items[i] : "(none)";
            if (a != b) differ.push_back(a + " / " + b);
        }
        EXPECT_EQ(differ, std::vector<std::string>{});
        EXPECT_TRUE(Read("data/JHVyk2603.DTA") == once);
    }
}

}  // namespace
}  // namespace zido::testing

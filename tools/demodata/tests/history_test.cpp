// The demo of the run command made as the company after its year, through
// the program's own start and main window, on a clock of early March: the
// year before closed month by month, January and February of this year
// closed, March's net-wage run done; the requests for the annual
// settlement of the year before entered, and its settlement of all run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "closing/CumulativeTransfer.h"
#include "closing/PremiumOverview.h"
#include "employees/Employee.h"
#include "net/NetPaymentOrders.h"
#include "payments/BankFiles.h"
#include "payments/LevyOrder.h"
#include "net/SheetLine.h"
#include "platform/os/clock.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/protocol.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/common/legalyears.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/EldpRecord.h"
#include "services/records/SettlementInput.h"
#include "registers/MzFma.h"
#include "tax/AdvanceTax.h"
#include "tax/MZRZT24.h"
#include "tax/Mzzaldan.h"
#include "tax/SettlementComputation.h"
#include "tax/SettlementSheet.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoHistory.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

std::set<int> MonthsOf(const fs::path& cumulative) {
    std::set<int> months;
    for (const tCumulativeItem& i : RecordsOfFile<tCumulativeItem>(cumulative)) months.insert(i.month);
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

    const tProcessingStage stage = RecordsOfFile<tProcessingStage>(data / std::string(kStageFile)).at(0);
    EXPECT_EQ(stage.stage.str() + stage.month.str() + stage.year.str(), "CM032026");
    // Every closing made its backup onto the demo's disk C: (its folder
    // "c"), the drive its station offers, the protocol telling each copy
    // made and no failure: the twelve months of the year before and January
    // and February, the last copy holding February's net-wage run.
    int backupsMade = 0, backupsFailed = 0;
    for (const tProtocolRecord& r : RecordsOfFile<tProtocolRecord>(data / "PROTOKOL.PRT")) {
        backupsMade += r.line.view().find("KONEC - Zabezpečení dat na C"_cp) != std::string_view::npos ? 1 : 0;
        backupsFailed += r.line.view().find("Při zabezpečení dat došlo k chybě"_cp) != std::string_view::npos ? 1 : 0;
    }
    EXPECT_EQ(backupsMade, 14);
    EXPECT_EQ(backupsFailed, 0);
    const fs::path copies = work / "c" / "or3" / "ZIDO";
    EXPECT_EQ(FileContent(copies / "CISLO.TXT"), "014\r\n");
    const std::vector<tProcessingStage> copied = RecordsOfFile<tProcessingStage>(copies / "kopie.014" / std::string(kStageFile));
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].stage.str() + copied[0].month.str() + copied[0].year.str(), "CM022026");
    // The cumulative record: the year before whole in its archive, this
    // year's closed months in the current one.
    EXPECT_EQ(MonthsOf(data / CumulativeArchiveName(2025)), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(MonthsOf(data / std::string(kCumulativeFile)), (std::set<int>{1, 2}));
    // Every closed month: its gross-wage lines archived, its social-security
    // overview's values kept.
    for (const auto& [year, last] : {std::pair{2025, 12}, std::pair{2026, 2}})
        for (int month = 1; month <= last; ++month) {
            SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
            char archive[32];  // room for any int in each field
            std::snprintf(archive, sizeof archive, "Mzhm%04d.%03d", year, month);
            EXPECT_GT(fs::file_size(data / archive), 0u);
            EXPECT_TRUE(fs::exists(data / PremiumKeyFileName(month, year)));
        }
    EXPECT_FALSE(fs::exists(data / PremiumKeyFileName(3, 2026)));
    // The record sheets of the closed year: one for every employee, filled
    // from the card and from the cumulative record.
    const std::vector<tEldpRecord> sheets = RecordsOfFile<tEldpRecord>(data / EldpSheetFileOf("2025"));
    EXPECT_FALSE(sheets.empty());
    const std::vector<tFirmReportData> firm = RecordsOfFile<tFirmReportData>(data / std::string(kFirmReportFile));
    ASSERT_EQ(firm.size(), 1u);
    EXPECT_EQ(CutBlanks(firm[0].osszName.view()) + " " + CutBlanks(firm[0].osszDistrict.view()), "OSSZ Pardubice 534");
    // The variable symbol begins with the district office's code, as the
    // administration gives it (the report of agreement income reads the
    // office from it).
    EXPECT_EQ(firm[0].varSymbol.str().substr(0, 3), CutBlanks(firm[0].osszDistrict.view()));
    for (const tEldpRecord& s : sheets) {
        SCOPED_TRACE(s.personalNo.str());
        EXPECT_FALSE(CutBlanks(s.rows[0].activityCode.view()).empty());
        EXPECT_FALSE(CutBlanks(s.birthNo.view()).empty());
    }
    // The ten employees of the data set and the technician 00011 hired on
    // 1 March of the year before.
    const std::vector<tEmployee> staff = RecordsOfFile<tEmployee>(data / std::string(kCurrentEmployeeFile));
    ASSERT_EQ(staff.size(), 11u);
    EXPECT_EQ(staff.back().personalNo.str() + " " + staff.back().hireDate.str(), "00011 01032025");
    // Each started on the day the card gives: no one was given another
    // start, so the hire date.
    for (const tEmployee& e : staff) EXPECT_EQ(e.startDate.str(), e.hireDate.str()) << e.personalNo.str();
    // The quarter's statutory accident insurance of the last closed quarter
    // (the fourth of the year before) at the company's rate of 2.8 per
    // mille, as the station keeps it: the premium its quarter's base gives,
    // rounded up to whole crowns (a part below a hundredth of a crown
    // dropped).
    std::istringstream accident(FileContent(work / "MZZAPO.TXT"));
    long long quarterBase = -1;
    std::string rateLine, premiumLine;
    for (std::string line; std::getline(accident, line);) {
        if (line.ends_with('\r')) line.pop_back();
        if (line.starts_with("Vyměřovací základ za čtvtletí : "_cp)) quarterBase = std::stoll(line.substr(32));
        if (line.starts_with("Procento pojistného"_cp)) rateLine = CutBlanksRight(line);
        if (line.starts_with("P O J I S T N É"_cp)) premiumLine = CutBlanksRight(line);
    }
    ASSERT_GT(quarterBase, 0);
    EXPECT_EQ(rateLine, "Procento pojistného           : *   0.00280"_cp);
    char premium[32];  // room for any long long
    std::snprintf(premium, sizeof premium, "%8lld.00", (quarterBase * 28 + 9900) / 10000);
    EXPECT_EQ(premiumLine, "P O J I S T N É               : "_cp + premium);
    // The holiday of the agreement worker 00006 is counted to the end of
    // her agreement, which is after its beginning.
    const std::string agreements = FileContent(work / "DOVDOH.TXT");
    EXPECT_NE(agreements.find("00006 Veselá Lucie"_cp), std::string::npos);
    EXPECT_EQ(agreements.find("Datum ukončení je menší než datum počátku"_cp), std::string::npos);
    // The advance-tax administration is on: every closing entered its
    // month, and without refunds each remits its whole tax; the first
    // period of the empty ledger is not marked as not following.
    const std::vector<tAdvanceTaxRecord> ledger = RecordsOfFile<tAdvanceTaxRecord>(data / std::string(kAdvanceTaxFile));
    ASSERT_EQ(ledger.size(), 14u);
    EXPECT_EQ(ledger.front().period.str(), "202501");
    EXPECT_EQ(ledger.back().period.str(), "202602");
    for (const tAdvanceTaxRecord& r : ledger) {
        SCOPED_TRACE(r.period.str());
        EXPECT_EQ(static_cast<long double>(r.paid), static_cast<long double>(r.due));
        EXPECT_EQ(r.note.view().find("nenavazuje"), std::string_view::npos);
    }
    // The averages of a quarter follow its closing: March is not closed, so
    // the last averages written are those of the year before's last quarter.
    EXPECT_NE(FileContent(work / "mz92.TXT").find("POČÍTÁNY Z MĚSÍCŮ : 10, 11, 12, /2025"_cp), std::string::npos);
    // March: the payslips for electronic distribution.
    EXPECT_FALSE(fs::is_empty(work / "VYPLATY" / "202603"));
    // The company pays by bank: every net pay to an account (key 385) and
    // every loan instalment paid to the lender (key 367) of the payroll
    // sheets is one item of the two bank files, in count and in hundredths;
    // the savings bank's file holds the giro savings account of 00009, the
    // KPC file the other accounts and ends with their total; nothing is
    // left for a printed order.
    std::map<std::string, long long> toAccounts;
    long long sheetCount = 0, sheetSum = 0;
    for (const tSheetLine& l : RecordsOfFile<tSheetLine>(data / std::string(kSheetFile)))
        if ((l.key == 385 || l.key == 367) && static_cast<long double>(l.amount) > 0.001L) {
            const long long hundredths = std::llround(static_cast<long double>(l.amount) * 100);
            toAccounts[l.personalNo.str()] += hundredths;
            sheetSum += hundredths;
            ++sheetCount;
        }
    long long fileCount = 0, fileSum = 0;
    std::map<std::string, long long> inFiles;
    const std::vector<tSavingsBankItem> savings = RecordsOfFile<tSavingsBankItem>(data / "mzcspbz.dta");
    for (const tSavingsBankItem& i : savings) {
        const long long hundredths = std::llround(static_cast<long double>(i.amount) * 100);
        inFiles[i.personalNo.str()] += hundredths;
        fileSum += hundredths;
        ++fileCount;
    }
    std::vector<tIpbItem> kpc = RecordsOfFile<tIpbItem>(data / "mzipbz.dta");
    ASSERT_GE(kpc.size(), 2u);
    const long long kpcTotal = std::llround(static_cast<long double>(kpc.back().amount) * 100);
    kpc.pop_back();
    long long kpcSum = 0;
    for (const tIpbItem& i : kpc) {
        const long long hundredths = std::llround(static_cast<long double>(i.amount) * 100);
        inFiles[i.personalNo.str()] += hundredths;
        kpcSum += hundredths;
        ++fileCount;
    }
    fileSum += kpcSum;
    EXPECT_EQ(fileCount, sheetCount);
    EXPECT_EQ(fileSum, sheetSum);
    EXPECT_EQ(inFiles, toAccounts);
    EXPECT_EQ(kpcTotal, kpcSum);
    ASSERT_EQ(savings.size(), 1u);
    EXPECT_EQ(savings[0].personalNo.str(), "00009");
    EXPECT_EQ(savings[0].accountNumber.str(), "3511621638");
    EXPECT_GT(sheetSum, 0);
    // The two bank files built from the items with the firm's data the demo
    // carries: their item lines count and sum to the same.
    const Result<tBankFile> csFile =
        BuildSavingsBankFile(RecordsOfFile<tCsCompanyData>(data / "Mzcspuz.dta").at(0), savings, 3, 64);
    ASSERT_TRUE(csFile) << Cp1250ToUtf8(csFile.error());
    const Result<tBankFile> kpcFile = BuildKpcFile(RecordsOfFile<tKpcCompanyData>(data / "Mzipuz.dta").at(0), kpc);
    ASSERT_TRUE(kpcFile) << Cp1250ToUtf8(kpcFile.error());
    EXPECT_EQ(csFile.value().items + kpcFile.value().items, sheetCount);
    EXPECT_EQ(csFile.value().hundredths + kpcFile.value().hundredths, sheetSum);
    EXPECT_EQ(csFile.value().name, "27041563.36A");
    EXPECT_EQ(FileContent(data / "kbmz.wrk").find("1,"), std::string::npos);

    // The levies of the last closed month (February: the advance tax, social
    // insurance and the health insurers of the month's employees; the
    // accident insurance is paid by the quarter) are paid to the accounts
    // the accountant keeps: the order pays each with its account and bank
    // code, and every levy account has one.
    const std::vector<tLevyAccount> levies = RecordsOfFile<tLevyAccount>(data / std::string(kLevyFile));
    EXPECT_TRUE(LeviesWithoutAccount(levies).empty());
    for (const tLevyAccount& l : levies) EXPECT_FALSE(CutBlanks(l.account.view()).empty()) << l.code.str();
    std::map<std::string, std::string> paid;
    for (const LevyOrderPage& page : LevyOrderPages(levies, 10, "02", {}))
        for (std::size_t i = 0; i < page.notes.size(); ++i)
            paid[page.notes[i].substr(0, 4)] =
                CutBlanks(page.order.items[i].account) + "/" + CutBlanks(page.order.items[i].bankCode);
    EXPECT_EQ(paid, (std::map<std::string, std::string>{{"DANZ", "713-77622561/0710"},
                                                        {"SOCP", "21012-1234511/0710"},
                                                        {"ZP01", "1110100007/0710"},
                                                        {"ZP02", "2010201091/0710"},
                                                        {"ZP04", "2070101041/0710"},
                                                        {"ZP05", "2092101181/0710"},
                                                        {"ZP06", "2110100001/0710"}}));

    // The requests for the annual settlement of 2025, entered after
    // January's closing: the settlement of all settles those who asked and
    // signed the declaration for every month (00010, with her sick-pay
    // compensation, gets 30 back), and names the others with why at the
    // end of its listing, 00009 without the declaration too.
    const std::vector<tSettlementInput> requests = RecordsOfFile<tSettlementInput>(data / "mzrz2025.dta");
    std::vector<std::string> asked;
    for (const tSettlementInput& r : requests) asked.push_back(r.personalNo.str());
    EXPECT_EQ(asked, (std::vector<std::string>{"00001", "00002", "00010"}));
    SetChosenYearContext(YearContextOf(2025, YearFiles::Archives));
    const Result<const LegalYears*> law = DeliveredLegalYears();
    ASSERT_TRUE(law) << Cp1250ToUtf8(law.error());
    const std::unique_ptr<SettlementGeneration> generation =
        SettlementGenerationOf(SettlementYearLawOf(*law.value(), 2025));
    const Result<tSettlementRunOutcome> run = RunSettlement({}, *generation, "Dvořáková Jana"_cp);
    ForgetChosenYear();
    ASSERT_TRUE(run) << Cp1250ToUtf8(run.error());
    std::map<std::string, long long> refunds;
    for (const tSettlementResult& r : RecordsOfFile<tSettlementResult>(data / "mzrzt2025.dta"))
        refunds[r.personalNo.str()] = std::llround(static_cast<long double>(r.totalOverpayment));
    EXPECT_EQ(refunds.size(), 3u);
    EXPECT_EQ(refunds.count("00001") + refunds.count("00002"), 2u);
    EXPECT_EQ(refunds["00010"], 30);
    const std::string listing = FileContent(work / "MZ47.TXT");
    std::vector<std::string> leftOut;
    std::istringstream lines(listing.substr(std::min(listing.size(), listing.rfind("Os.č. Jméno"_cp))));
    for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) line.pop_back();
        if (!CutBlanks(line).empty()) leftOut.push_back(CutBlanksRight(line));
    }
    EXPECT_EQ(leftOut, (std::vector<std::string>{"Os.č. Jméno                     Důvod"_cp,
                                                 "00003 Kučera Tomáš              bez žádosti o roční zúčtování"_cp,
                                                 "00004 Procházková Eva           bez žádosti o roční zúčtování"_cp,
                                                 "00005 Němec Josef               bez žádosti o roční zúčtování"_cp,
                                                 "00006 Veselá Lucie              bez žádosti o roční zúčtování"_cp,
                                                 "00007 Marek Jiří                bez žádosti o roční zúčtování"_cp,
                                                 "00008 Černá Marie               bez žádosti o roční zúčtování"_cp,
                                                 "00009 Svoboda Martin            bez žádosti o roční zúčtování"_cp,
                                                 "                                bez podepsaného prohlášení k dani"_cp,
                                                 "00011 Beneš Ondřej              bez žádosti o roční zúčtování"_cp}));
}

}  // namespace
}  // namespace zido::testing

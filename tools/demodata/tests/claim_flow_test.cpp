// A sickness slip from its edit window to the documents for the office, as
// the program puts the pieces together: the slip confirmed with F2, the
// claim attachment prefilled from the payroll (the decisive period from the
// closed years' archives) and shown page by page, its XML; then the notice
// at the end of the incapacity, its page and its XML.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "closing/MzNar.h"
#include "closing/tests/closing_fixture.h"
#include "employees/MzKonta.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis60.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "sickness/ClaimPages.h"
#include "sickness/ClaimPrefill.h"
#include "sickness/IncapacityEndNotice.h"
#include "sickness/Nl2009op.h"
#include "sickness/Nl2008op.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

class ClaimFlow : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        fs::create_directories(dir_ / "prog" / "mz8");
        fs::copy_file(ZIDO_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        Write("mz8/PODANI.PAR",
              "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n");
        Write("data/MZ.PAR", "");
        ResetFolderCaches();
        ResetKeyFiles();
        InstallSickness();
        InstallClaimPages();
        InstallCumulativeRecord();
        for (ClaimPageSet* set : ClaimPageSets())
            for (TfClaimPage* page : set->pages) {
                page->ForgetPageImage();
                page->ImagePending = true;
            }
        fmznem_konec().ForgetPageImage();

        tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
        e.costCentre = "00100";
        e.leaveAverage = Real48(1600);
        e.dailyHours = Real48(8);
        e.payMethod = 1;
        e.hireDate = "01012015";
        e.birthDate = "12041978";
        e.birthNoSuffix = "1237";
        e.activityKind = "1    ";
        WriteFile<tEmployee>("pr2000.dta", {e});
        tPayoutAccount account{};
        account.personalNo = "00001";
        account.account = "35-123456";
        account.bankCode = "0800";
        account.specificSymbol = " 123 ";
        WriteFile<tPayoutAccount>("Mzkonta.dta", {account});
        tSheetKey days = SheetKey("005", "Dny nemoci");
        days.inSocialBase = "1";
        WriteFile<tSheetKey>("CI60.DTA", {days, SheetKey("090", "Hrubá mzda"_cp)});
        tCompany firm{};
        firm.companyName = "Novák & syn s.r.o."_cp;
        firm.town = "Brno";
        firm.ico = "12345678";
        firm.socialVarSymbol = "1234567890";
        firm.accountant = "Malá"_cp;
        firm.phone = "541000111";
        WriteFile<tCompany>("Mzfma01.dta", {firm});
        tFirmReportData office{};
        office.osszDistrict = "710";
        office.osszName = "Brno-město"_cp;
        WriteFile<tFirmReportData>("mzfeln.dta", {office});
        // The closed years as the month closing leaves them: 2025 with an
        // income every month and three days of sickness in November, 2026
        // with January and February.
        std::vector<tCumulativeItem> y2025;
        for (int m = 1; m <= 12; ++m) y2025.push_back(Item("00001", 90, m, 30000 + m));
        y2025.push_back(Item("00001", 5, 11, 3));
        y2025.push_back(Item("00002", 90, 3, 99999));
        WriteFile<tCumulativeItem>("Mlnr2025.dta", y2025);
        WriteFile<tCumulativeItem>("Mlnr2026.dta", {Item("00001", 90, 1, 31000), Item("00001", 90, 2, 32000)});

        tProcessingStage stage{};
        stage.stage = "HM";
        stage.month = "03";
        stage.year = "2026";
        ASSERT_TRUE(WriteStage(stage));
        WriteFile<tSickSlip2009>("mznl2009.dta", {});
        ASSERT_TRUE(w.OpenSlips());
    }
    void TearDown() override {
        w.Finish();
        EmployeeTest::TearDown();
    }
    bool Valid(const fs::path& file, const std::string& schema) const {
        return std::system(("xmllint --noout --schema " + schema + " " + file.string() + " 2>/dev/null").c_str()) == 0;
    }
    std::string Page(std::string_view window, std::string_view box) const {
        for (ClaimPageSet* set : ClaimPageSets())
            for (TfClaimPage* p : set->pages)
                if (p->Name() == window) return p->Value(box);
        return "?";
    }

    TfNl2009op w;
};

TEST_F(ClaimFlow, FromTheSlipToBothDocuments) {
    // A new slip: employee, case, 4 to 20 March, the decision number.
    rig.script.Key(kVkTab).Wait(20).Type("00001").Key(kVkTab).Key(kVkTab);
    rig.script.Wait(20).Type("nemoc").Key(kVkTab).Key(kVkTab);
    rig.script.Wait(20).Type("0403").Key(kVkTab).Wait(20).Type("2003").Key(kVkTab);
    for (int up = 0; up < 5; ++up) rig.script.Key(kVkUp);
    rig.script.Wait(20).Type("AB123456").Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořit tiskopis \"Příloha k žádosti o:\""_cp)); })
        .Click("Button1");
    // The start of the social event as offered.
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Sociální událost započala"_cp)); }).Key(FunctionKey(2));
    std::map<std::string, std::string> first, second;
    rig.script.Then([&] {
        ASSERT_EQ(rig.app.ActiveForm()->Name(), "fmzsp_n1_25");
        for (const char* box : {"efirma", "ekod", "ekde", "enemr", "eprac", "ejm", "erc", "eprijat", "eod", "edo",
                                "eo1", "eor1", "ep1", "evd9", "eo12", "eor12", "ep12", "ene", "lp", "lvd"})
            first[box] = Page("fmzsp_n1_25", box);
    });
    rig.script.Key(kVkEscape);
    rig.script.Then([&] {
        ASSERT_EQ(rig.app.ActiveForm()->Name(), "fmzsp_n2_25");
        for (const char* box : {"eucr", "eupredc", "eucu", "eukodb", "euspecs", "evyplnil", "etel", "eexekn"})
            second[box] = Page("fmzsp_n2_25", box);
        dynamic_cast<TfClaimPage*>(rig.app.ActiveForm())->FindControl("bxml")->Click();
    });
    rig.script.Key(FunctionKey(2)).Type("n").Key(kVkEscape);
    // The notice at the end of the incapacity.
    rig.script.Then([&] {
        EXPECT_TRUE(rig.script.Shows(
            "Vytvořit tiskopis \"Hlášení zaměstnavatele při ukončení pracovní neschopnosti:\""_cp));
    });
    rig.script.Click("Button1");
    rig.script.Then([&] {
        Tfmznem_konec& page = fmznem_konec();
        EXPECT_EQ(page.Value("edne"), "23.03.2026");
        // Worked on the Saturday before the return.
        page.SetTextByName("ed1", "21.03.2026");
        page.SetTextByName("ed2", "21.03.2026");
        page.bxml.Click();
    });
    rig.script.Key(FunctionKey(2));  // the place as offered
    rig.script.Key(kVkEscape);       // not sent yet
    rig.script.Key(kVkEscape);
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(ReadFile<tSickSlip2009>("mznl2009.dta").size(), 1u);
    // Both key files are on disk in the station's working folder once their
    // pages are closed.
    EXPECT_NE(Read("pril.wrk").find("eprac : Nováková"_cp), std::string::npos);
    EXPECT_NE(Read("pril_konec.wrk").find("ecr : AB123456"), std::string::npos);

    // Decisive period: the twelve months before March 2026, the days of
    // sickness of November left out.
    const std::map<std::string, std::string> firstExpected = {
        {"efirma", "Novák & syn s.r.o."_cp}, {"ekod", "710"}, {"ekde", "Brno-město"_cp}, {"enemr", "AB123456          "},
        {"eprac", "Nováková"_cp}, {"ejm", "Jana"}, {"erc", "7804121237"}, {"eprijat", "01.01.2015"},
        {"eod", "01.03.2025"}, {"edo", "28.02.2026"}, {"eo1", " 3."}, {"eor1", "2025"}, {"ep1", "    30003"},
        {"evd9", "        3"}, {"eo12", " 2."}, {"eor12", "2026"}, {"ep12", "    32000"}, {"ene", "X"},
        {"lp", "  363075"}, {"lvd", "       3"},
    };
    EXPECT_EQ(first, firstExpected);
    const std::map<std::string, std::string> secondExpected = {
        {"eucr", "X"}, {"eupredc", "35"}, {"eucu", "123456"}, {"eukodb", "0800"}, {"euspecs", "123"},
        {"evyplnil", "Malá"_cp}, {"etel", "541000111"}, {"eexekn", " "},
    };
    EXPECT_EQ(second, secondExpected);

    const fs::path claim = dir_ / "c" / "pril.xml";
    ASSERT_TRUE(fs::exists(claim));
    EXPECT_TRUE(Valid(claim, ZIDO_CLAIM_SCHEMAS "/NEMPRI25.xsd"));
    EXPECT_EQ(FileContent(claim), FileContent(ZIDO_DEMO_EXPECTED "/claim_flow_nempri.expected.xml"));
    const fs::path notice = dir_ / "c" / "prilkonec.xml";
    ASSERT_TRUE(fs::exists(notice));
    EXPECT_EQ(FileContent(notice), FileContent(ZIDO_DEMO_EXPECTED "/claim_flow_hzupn.expected.xml"));
}

}  // namespace
}  // namespace zido::testing

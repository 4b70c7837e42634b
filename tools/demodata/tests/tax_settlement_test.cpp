// The annual settlement on the demo company from the main window: "Roční
// vyúčtování daní", the year 2025 chosen (its archives a fixture), the
// input list, a new record prefilled from the year's cumulative record, a
// deletion, and the file sorted when the list closes, byte for byte as
// expected; and the company's tax filings made of its parameters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "app/Modules.h"
#include "app/shell/Prog.h"
#include "closing/ClosingFiles.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/SettlementInput.h"
#include "services/records/tests/cumulative_fixture.h"
#include "tax/EpoFiles.h"
#include "tax/tests/statement_texts.h"
#include "tools/demodata/DemoData.h"
#include "services/tests/cat.h"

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

// The company's parameters for the statutory forms come with the demo: its
// tax office and workplace as the program's list numbers them, the persons
// who sign and compile. So the statement of advance tax (its sheet 1
// naming the office), the statement of withholding tax and the request for
// the tax bonus are made of them as they stand, each valid by its schema.
TEST_F(DemoSettlement, TheFirmsParametersMakeTheTaxFilings) {
    fMzFma().LoadCompany();
    fMzFma().ReadRecord(1);
    const tCompany company = fMzFma().Record();
    fMzFma().Finish();
    const EpoTaxpayer payer = LoadEpoTaxpayer(company);
    EXPECT_EQ(TaxOfficeShown(payer.office), "Finanční úřad pro Pardubický kraj"_cp);
    EXPECT_EQ(TaxOfficeShown(payer.workplace), "Územní pracoviště v Pardubicích"_cp);

    // The statement of advance tax: a year of 20 000 withheld monthly.
    MapStatementTexts sheets;
    std::vector<tMonthDataRecord> rows;
    for (int m = 1; m <= 12; ++m) {
        tMonthDataRecord r{};
        r.month = Cat(m < 10 ? "0" : "", m);
        r.column1 = r.column2 = r.paid = Real48(20000.0L);
        r.employees = Real48(10.0L);
        DeriveMonthColumns(r);
        rows.push_back(r);
    }
    PrefillCompany(company, 2025, sheets);
    PrefillTaxOffice(TaxOfficeShown(payer.office), payer.workplace, sheets);
    sheets.Set(1, "er", "x");
    PrefillFirstPart(rows, sheets);
    PrefillSecondPart(rows, sheets);
    PrefillPersons("15012026", sheets);
    RecomputeStatement(sheets);
    EXPECT_EQ(sheets.Get(1, "eFU"), "Finanční úřad pro Pardubický kraj"_cp);
    EXPECT_EQ(sheets.Get(1, "efumisto"), "2801");
    EXPECT_EQ(CutBlanks(sheets.Get(4, "edps")), "Petr Horák,jednatel"_cp);

    EpoWithholdingMonths withholding;
    withholding.withheld[2] = 1500;
    const std::string dic = CutBlanks(company.dic.view()).substr(2);
    const BonusRequestTexts request = {
        {"eDIC", dic},           {"eFIRMA", CutBlanks(company.companyName.view())},
        {"eME", "03"},           {"eROK", "2026"},
        {"eML336", "1 500"},     {"eSTACILO", "1 200"},
        {"eROZDIL", "300"},      {"eDENVYPLATY", "15.04.2026"},
        {"eROZDILB", "300"},     {"eUCET", CutBlanks(company.accountNumber.view())},
        {"eKOD", CutBlanks(company.bankCode.view())}, {"eTELEFON", CutBlanks(ParGet(kFirmParameterFile, "sest_telef"))}};
    struct Filing {
        const char* schema;
        std::function<std::optional<XmlWriter>(std::string&)> make;
    } const filings[] = {
        {"dpzvd6.xsd", [&](std::string& r) { return Dpzvd6Document(sheets, payer, {}, 2025, r); }},
        {"dpsvd2.xsd", [&](std::string& r) { return Dpsvd2Document(withholding, payer, 2025, r); }},
        {"dpzmb1.xsd", [&](std::string& r) { return Dpzmb1Document(request, payer, r); }},
    };
    for (const Filing& f : filings) {
        SCOPED_TRACE(f.schema);
        std::string refusal;
        const std::optional<XmlWriter> x = f.make(refusal);
        ASSERT_TRUE(x) << Cp1250ToUtf8(refusal);
        EXPECT_NE(x->Text().find(" c_ufo_cil=\"459\""), std::string::npos);
        EXPECT_NE(x->Text().find(" c_pracufo=\"2801\""), std::string::npos);
        const std::string file = (dir_ / "filing.xml").string();
        ASSERT_EQ(x->WriteTo(file), 0);
        const std::string check =
            "xmllint --noout --schema " + std::string(ZIDO_TAX_SCHEMAS) + "/" + f.schema + " " + file + " 2>/dev/null";
        EXPECT_EQ(std::system(check.c_str()), 0);
    }
}

}  // namespace
}  // namespace zido::testing

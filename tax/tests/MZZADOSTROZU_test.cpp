// The request for the annual settlement: the pictures by year, and the
// module from the main window for two employees, both pages filled,
// switched with Esc and printed with and without their pictures.
#include "tax/MZZADOSTROZU.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/tests/tax_fixture.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;

// The change falls between 2023 and 2024: 2023 still takes the older pair, while 2024 and the
// later 2026 take the 5457 pair. The names are compared letter for letter, so the differing case
// of the folder between page 1 and page 2 counts too.
TEST(SettlementRequestPictures, TheForm5457From2024) {
    EXPECT_EQ(SettlementRequestPicture(1, 2023), "\\MZ8\\zadostrozu.bmp");
    EXPECT_EQ(SettlementRequestPicture(2, 2023), "\\mz8\\zadostrozu2s.bmp");
    for (const int year : {2024, 2026}) {
        EXPECT_EQ(SettlementRequestPicture(1, year), "\\MZ8\\5457-1.bmp");
        EXPECT_EQ(SettlementRequestPicture(2, year), "\\mz8\\5457-2.bmp");
    }
}

class SettlementRequest : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        // The page joins these parts in another order than they are stored: street, then post code
        // and town, giving "Nádražní 5, 50002 Hradec".
        tCompany firm{};
        firm.companyName = "Orbena s.r.o.";
        firm.street = "Nádražní 5"_cp;
        firm.town = "Hradec";
        firm.postCode = "50002";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm});
        tEmployee man = EmployeeRecord("00012", "Novák Jan"_cp);
        // Stored as day, month, year; the birth number turns it round to two-digit year, month,
        // day and adds the suffix: 14021980 with 1234 becomes 800214/1234.
        man.birthDate = "14021980";
        man.birthNoSuffix = "1234";
        tEmployee woman = EmployeeRecord("00013", "Pokorná Eva"_cp);
        // For a woman the birth number carries the month raised by 50, so 05031985 with 4321 has
        // to come out as 855305/4321.
        woman.sex = 1;
        woman.birthDate = "05031985";
        woman.birthNoSuffix = "4321";
        WriteEmployees({man, woman});
    }
    // The fixture does not own the pages, it reaches them through their accessors, so it hides
    // them and drops their page image itself before the base fixture cleans up.
    void TearDown() override {
        for (TfFormPage* p : std::initializer_list<TfFormPage*>{&fMZZADOSTROZU(), &fmzzadostrozu2()}) {
            p->Hide();
            p->ForgetPageImage();
        }
        TaxTest::TearDown();
    }
    static std::string One(const char* name) { return PageText(fMZZADOSTROZU(), name); }
};

TEST_F(SettlementRequest, TwoEmployeesFromTheMainWindowPrinted) {
    InstallSettlementRequest();
    // Only the pictures for 2024 onwards are installed; the second run below relies on the older
    // ones being absent.
    InstallFormPictures({"\\MZ8\\5457-1.bmp", "\\mz8\\5457-2.bmp"});
    std::vector<std::string> pdfs;
    // The steps are only queued here and play once the module is started below; the lambdas hold
    // pdfs by reference, so it has to outlive that run.
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("žádost na rok :"_cp)); })
        .Key(forms::FunctionKey(2))  // the processing year
        .Key(kVkEscape)              // the company as it is
        .Key(forms::kVkHome)
        .Key(kVkReturn)              // the first employee
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm(), &fMZZADOSTROZU());
            EXPECT_EQ(One("erok"), "2026");
            EXPECT_EQ(One("efirma"), "Orbena s.r.o.");
            EXPECT_EQ(One("eadrfirmy"), "Nádražní 5, 50002 Hradec"_cp);
            EXPECT_EQ(One("eprijm"), "Novák"_cp);
            EXPECT_EQ(One("ejm"), "Jan");
            EXPECT_EQ(One("erc"), "800214/1234");
            // The name of this print is kept for the text checks; the print without the picture is
            // not kept and shows up only in the count of files.
            pdfs.push_back(fMZZADOSTROZU().PrintPage().pdf);
            fMZZADOSTROZU().PrintWithoutImage();
        })
        .Key(kVkEscape)
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm(), &fmzzadostrozu2());
            EXPECT_EQ(fmzzadostrozu2().Caption(), "Žádost o roční zúčtování záloh a daňového zvýhodnění - 2.strana"_cp);
            pdfs.push_back(fmzzadostrozu2().PrintPage().pdf);
            fmzzadostrozu2().PrintWithoutImage();
        })
        .Key(kVkEscape)
        .Key(kVkDown)
        .Key(kVkReturn)  // the second employee
        .Then([&] {
            // From here three Esc are needed: to the second page, back to the list, and out of the
            // module.
            EXPECT_EQ(One("eprijm"), "Pokorná"_cp);
            EXPECT_EQ(One("erc"), "855305/4321");
            pdfs.push_back(fMZZADOSTROZU().PrintPage().pdf);
        })
        .Key(kVkEscape)
        .Key(kVkEscape)
        .Key(kVkEscape);  // the list: the module ends
    // The entry is dereferenced unchecked, so InstallSettlementRequest must have run before.
    Modules().Find(handover::kSettlementRequest)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(fMZZADOSTROZU().Visible());
    EXPECT_FALSE(fmzzadostrozu2().Visible());
    // An assertion that stops the test, because the names are indexed below; pdfs[1] is the first
    // employee's second page.
    ASSERT_EQ(pdfs.size(), 3u);
    EXPECT_NE(WithoutBlanks(PdfTextOf(dir_ / pdfs[0])).find("800214/1234"), std::string::npos);
    EXPECT_NE(WithoutBlanks(PdfTextOf(dir_ / pdfs[2])).find("855305/4321"), std::string::npos);
    std::size_t printed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) printed += entry.path().extension() == ".pdf";
    // Two pages printed both ways for the first employee make four, and the second employee's
    // first page makes five.
    EXPECT_EQ(printed, 5u);
    // The pictures of the year were there: nothing said about them.
    for (const std::string& m : messages_.messages()) EXPECT_FALSE(m.starts_with("Obrázek formuláře"_cp)) << m;

    // A year before 2024 takes the older pictures (not installed: said).
    messages_.clear();
    // End and Back cut the last digit of the offered year, so 2026 becomes 202 and the typed 3
    // makes it 2023.
    rig.script.Key(forms::kVkEnd)
        .Key(forms::kVkBack)
        .Type("3")
        .Key(forms::FunctionKey(2))
        .Key(kVkEscape)
        .Key(kVkReturn)
        .Then([&] { EXPECT_EQ(One("erok"), "2023"); })
        .Key(kVkEscape)
        .Key(kVkEscape)
        .Key(kVkEscape);
    Modules().Find(handover::kSettlementRequest)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // The messages are joined into one text, so neither their order nor the wording around the
    // file names matters.
    std::string said;
    for (const std::string& m : messages_.messages()) said += m + "\n";
    EXPECT_NE(said.find("zadostrozu.bmp"), std::string::npos) << said;
    EXPECT_NE(said.find("zadostrozu2s.bmp"), std::string::npos) << said;
}

}  // namespace
}  // namespace zido::testing

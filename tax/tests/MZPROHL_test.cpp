// The taxpayer's declaration: both pages filled from the employee record
// (a table of records), the page switching, the 99 values saved and
// loaded, and both pages printed with and without their pictures; and the
// module from the main window's hand-over: the year, the company, the
// employee list.
#include "tax/MZPROHL.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/SettlementSupplements.h"
#include "tax/tests/tax_fixture.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using forms::kVkEscape;
using forms::kVkReturn;

class Declaration : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        SetChosenYearContext(YearContextOf(2026, YearFiles::Current));
        tCompany c{};
        c.companyName = "Orbena s.r.o.";
        c.street = "Nádražní 5                    "_cp;
        c.town = "Hradec";
        c.postCode = "50002";
        fMZPROHL().SetCompany(c);
        SetPageText(fmzprohl2(), "eano", "");
    }
    void TearDown() override {
        fMZPROHL().Hide();
        fmzprohl2().Hide();
        fMZPROHL().ForgetPageImage();
        fmzprohl2().ForgetPageImage();
        TaxTest::TearDown();
    }
    static tEmployee Man() {
        tEmployee e = EmployeeRecord("00012", "Novák Jan"_cp);
        e.sex = 0;
        e.birthDate = "14021980";
        e.birthNoSuffix = "1234";
        e.street = "Nová 5"_cp;
        e.town = "Lhota";
        e.postCode = "53002";
        e.citizenship = "";
        e.reducedCapacity = "";
        e.spouseName = "Nováková Eva"_cp;
        e.spouseBirthNo = "825101/1111";
        return e;
    }
    // The pair shown for the employee: the checks on page 1, Esc (page 2
    // comes up), the checks on page 2, Esc (the pair ends).
    void ShowPair(const tEmployee& e, const std::function<void()>& first, const std::function<void()>& second) {
        rig.script.Then(first).Key(kVkEscape).Then(second).Key(kVkEscape);
        fMZPROHL().FillFromEmployee(e);
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_FALSE(fMZPROHL().Visible());
        EXPECT_FALSE(fmzprohl2().Visible());
    }
    static std::string One(const char* name) { return PageText(fMZPROHL(), name); }
    static std::string Two(const char* name) { return PageText(fmzprohl2(), name); }
    static void InstallPictures() { InstallFormPictures({"\\MZ8\\prohlkdani1.bmp", "\\mz8\\prohlkdani2.bmp"}); }
};

// The fill of both pages, case by case.
TEST_F(Declaration, BothPagesFilledFromTheEmployee) {
    struct Want {
        bool second;
        const char* field;
        std::string text;
    };
    struct Case {
        const char* what;
        std::function<void(tEmployee&)> change;
        std::string eano;
        std::vector<Want> wants;
    };
    const std::vector<Case> cases = {
        {"a man, his birth number and address, no marks",
         [](tEmployee&) {},
         "",
         {{false, "erok", "2026"},
          {false, "efirma", "Orbena s.r.o."},
          {false, "eadrfirmy", "Nádražní 5, 50002 Hradec"_cp},
          {false, "eprijm", "Novák"_cp},
          {false, "ejm", "Jan"},
          {false, "erc", "800214/1234"},
          {false, "eadr1", "Nová 5"_cp},
          {false, "eadr2", "53002 Lhota"},
          {false, "eslevapopl", "X"},
          {false, "eslevainv", " "},
          {false, "eslevapinv", " "},
          {false, "eslevaztp", " "},
          {false, "enerez_nar", " "},
          {false, "enerez_stat", " "},
          {false, "edj1", ""},
          {false, "eu1", std::string(8, ' ')},
          {false, "edod5", std::string(6, ' ')},
          // eano empty: no other parent even with a spouse in the record.
          {true, "ejm", ""},
          {true, "erc", ""},
          {true, "ene", " "},
          {true, "ezm3", std::string(13, ' ')},
          {true, "eztp2", std::string(3, ' ')}}},
        {"a woman born 05.03.1985",
         [](tEmployee& e) {
             e.sex = 1;
             e.birthDate = "05031985";
             e.birthNoSuffix = "4321";
         },
         "",
         {{false, "erc", "855305/4321"}}},
        {"a suffix x: the assigned number",
         [](tEmployee& e) {
             e.birthNoSuffix = "x";
             e.assignedBirthNo = "9001019999ABCDE";
         },
         "",
         {{false, "erc", "9001019999A"}}},
        {"a street that is a house number",
         [](tEmployee& e) { e.street = "17"; },
         "",
         {{false, "eadr1", "Lhota 17"}}},
        {"PI", [](tEmployee& e) { e.reducedCapacity = "PI"; }, "",
         {{false, "eslevapinv", "X"}, {false, "eslevainv", " "}, {false, "eslevaztp", " "}}},
        {"CI with a trailing blank", [](tEmployee& e) { e.reducedCapacity = "CI "; }, "",
         {{false, "eslevainv", " "}, {false, "eslevapinv", " "}}},
        {"ZTP", [](tEmployee& e) { e.reducedCapacity = "ZTP"; }, "", {{false, "eslevaztp", "X"}}},
        {"no signed declaration", [](tEmployee& e) { e.taxMethod = 1; }, "", {{false, "eslevapopl", " "}}},
        {"children marked *, ! and #",
         [](tEmployee& e) {
             e.child1Name = "*Novák Jan"_cp;
             e.child1BirthNo = "100101/1234";
             e.child2Name = "!Nováková Eva"_cp;
             e.child2BirthNo = "125101/1234";
             e.child3Name = "#Novák Petr"_cp;
             e.child3BirthNo = "150101/1234";
         },
         "",
         {{false, "edj1", "Novák"_cp},
          {false, "edp1", "Jan"},
          {false, "erc1", "100101/1234"},
          {false, "edj2", ""},
          {false, "erc2", ""},
          {false, "edj3", "Novák"_cp},
          {false, "edp3", "Petr"},
          {false, "erc3", "150101/1234"},
          {false, "edj5", ""}}},
        {"a foreigner",
         [](tEmployee& e) {
             e.citizenship = "SK";
             e.passportNo = "EA123456";
         },
         "",
         {{false, "enerez_nar", "14.02.1980"},
          {false, "enerez_dokl", "EA123456"},
          {false, "enerez_ident", std::string(9, ' ')},
          {false, "enerez_statdokl", "SK"},
          {false, "enerez_stat", "SK"}}},
        // No date in the record: the date box blank, not its dots alone.
        {"a foreigner without a birth date",
         [](tEmployee& e) {
             e.citizenship = "SK";
             e.birthDate = "        ";
         },
         "",
         {{false, "enerez_nar", std::string(10, ' ')}}},
        {"a Czech citizenship stated", [](tEmployee& e) { e.citizenship = "CZ"; }, "",
         {{false, "enerez_stat", " "}, {false, "enerez_dokl", " "}}},
        {"the other parent marked",
         [](tEmployee&) {},
         "X",
         {{true, "ejm", "Nováková"_cp},
          {true, "eprijm", "Eva"},
          {true, "erc", "825101/1111"},
          {true, "eadr", "Nová 5,Lhota"_cp}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEmployee e = Man();
        c.change(e);
        SetPageText(fmzprohl2(), "eano", c.eano);
        std::vector<std::pair<std::string, std::string>> first, second;
        ShowPair(
            e,
            [&] {
                EXPECT_EQ(rig.app.ActiveForm(), &fMZPROHL());
                for (const Want& w : c.wants)
                    if (!w.second) first.emplace_back(w.field, One(w.field));
            },
            [&] {
                EXPECT_EQ(rig.app.ActiveForm(), &fmzprohl2());
                EXPECT_TRUE(fMZPROHL().Visible());
                for (const Want& w : c.wants)
                    if (w.second) second.emplace_back(w.field, Two(w.field));
            });
        std::size_t i = 0, j = 0;
        for (const Want& w : c.wants) {
            const auto& got = w.second ? second.at(j++) : first.at(i++);
            EXPECT_EQ(got.second, w.text) << got.first;
        }
    }
}

// Closed otherwise than with Esc, the first page leads to the second,
// shown modally; Esc there brings the first back beside it, and Esc on the
// first ends the pair.
TEST_F(Declaration, TheSecondPageFollowsAFirstPageClosedOtherwise) {
    rig.script.Then([] { fMZPROHL().Close(); })
        .Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fmzprohl2()); })
        .Key(kVkEscape)
        .Then([&] {
            EXPECT_EQ(rig.app.ActiveForm(), &fMZPROHL());
            EXPECT_TRUE(fmzprohl2().Visible());
        })
        .Key(kVkEscape);
    fMZPROHL().FillFromEmployee(Man());
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// "Ulož data z tiskopisu" keeps the 99 values; "Načti uložená data" puts
// them back on both pages, the year and the employer's boxes as they are.
// An employee without them is told so and nothing changes.
TEST_F(Declaration, TheValuesSavedAndLoaded) {
    EXPECT_EQ(DeclarationKeys().size(), 99u);
    const auto text = [](std::size_t i) { return Cat("v", i); };
    rig.script.Then([&] {
        std::size_t i = 0;
        for (const DeclarationKey& k : DeclarationKeys()) {
            forms::Form& page = k.page == DeclarationPage::kFirst ? static_cast<forms::Form&>(fMZPROHL()) : fmzprohl2();
            SetPageText(page, k.field, text(i++));
        }
        SetPageText(fMZPROHL(), "exxx", "mine");
        fmzprohl2().buloz.Click();
        EXPECT_EQ(messages_.messages().back(), "DATA ULOŽENA v souboru prohl00012.dta"_cp);
        // Everything changed, then loaded.
        for (const DeclarationKey& k : DeclarationKeys()) {
            forms::Form& page = k.page == DeclarationPage::kFirst ? static_cast<forms::Form&>(fMZPROHL()) : fmzprohl2();
            SetPageText(page, k.field, "x");
        }
        SetPageText(fMZPROHL(), "erok", "2027");
        fMZPROHL().bnactiulozene.Click();
        i = 0;
        for (const DeclarationKey& k : DeclarationKeys()) {
            const forms::Form& page =
                k.page == DeclarationPage::kFirst ? static_cast<const forms::Form&>(fMZPROHL()) : fmzprohl2();
            EXPECT_EQ(PageText(page, k.field), text(i++)) << k.key;
        }
        EXPECT_EQ(One("erok"), "2027");
        EXPECT_EQ(One("exxx"), "mine");
        EXPECT_EQ(One("efirma"), "Orbena s.r.o.");
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    fMZPROHL().FillFromEmployee(Man());
    EXPECT_TRUE(rig.script.Finished());
    // The keys as the month closing and the supplements read them.
    const std::string file = DataPath("prohl00012.dta");
    EXPECT_EQ(ParGet(file, "p2eAno"), "v49");
    EXPECT_EQ(ParGet(file, "p2rc1"), text(49 + 10 + 4));
    EXPECT_EQ(ParGet(file, "eprijm"), "v0");

    tEmployee other = Man();
    other.personalNo = "00013";
    messages_.clear();
    rig.script.Then([&] {
        SetPageText(fMZPROHL(), "edj1", "typed");
        fMZPROHL().bnactiulozene.Click();
        EXPECT_EQ(One("edj1"), "typed");
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    fMZPROHL().FillFromEmployee(other);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Pro tohoto pracovníka nejsou uložena data"_cp});
}

// Both pages printed with their pictures and without them: the values in
// the PDF either way; the pictures not installed are said once.
TEST_F(Declaration, BothPagesPrintedWithAndWithoutTheirPictures) {
    for (const bool pictures : {false, true}) {
        SCOPED_TRACE(pictures);
        if (pictures) InstallPictures();
        fMZPROHL().ForgetPageImage();
        fmzprohl2().ForgetPageImage();
        messages_.clear();
        std::vector<std::string> pdfs;
        SetPageText(fmzprohl2(), "eano", "X");
        rig.script.Then([&] {
            pdfs.push_back(fMZPROHL().PrintPage().pdf);
            fMZPROHL().PrintWithoutImage();
        });
        rig.script.Key(kVkEscape).Then([&] {
            pdfs.push_back(fmzprohl2().PrintPage().pdf);
            fmzprohl2().PrintWithoutImage();
            EXPECT_TRUE(fmzprohl2().Image1.Visible());
        });
        rig.script.Key(kVkEscape);
        fMZPROHL().FillFromEmployee(Man());
        ASSERT_EQ(pdfs.size(), 2u);
        EXPECT_NE(WithoutBlanks(PdfTextOf(dir_ / pdfs[0])).find("800214/1234"), std::string::npos);
        EXPECT_NE(WithoutBlanks(PdfTextOf(dir_ / pdfs[1])).find("825101/1111"), std::string::npos);
        // The prints without the pictures are the next PDFs of the same names.
        std::size_t printed = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            printed += entry.path().extension() == ".pdf";
        EXPECT_EQ(printed, pictures ? 8u : 4u);
        std::size_t missing = 0;
        for (const std::string& m : messages_.messages()) missing += m.starts_with("Obrázek formuláře"_cp);
        EXPECT_EQ(missing, pictures ? 0u : 2u);
    }
}

// From the main window's hand-over: the year confirmed (one that is not a
// year asked again), the company checked
// (left with Esc), the employee picked with Enter, his pair of pages, and
// back in the list Esc ends the module with the year chosen.
TEST_F(Declaration, FromTheMainWindow) {
    InstallTaxDeclaration();
    WriteEmployees({Man()});
    Stage("CM", "2026", '0');
    ForgetChosenYear();
    // A year the form cannot carry is asked again.
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("VOLBA ROKU")); })
        .Key(forms::kVkEnd)
        .Key(forms::kVkBack)
        .Key(forms::kVkBack)
        .Key(forms::kVkBack)
        .Key(forms::kVkBack)
        .Type("ab")
        .Key(forms::FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("2026")); })
        .Key(forms::kVkEnd)
        .Key(forms::kVkBack)
        .Type("5")
        .Key(forms::FunctionKey(2));
    rig.script.Key(kVkEscape);  // the company
    rig.script.Key(kVkReturn);  // the employee
    // The pages' buttons all lie within the page.
    const auto buttonsWithin = [](const forms::Form& page) {
        for (const forms::Control* c : page.Children())
            if (const auto* b = dynamic_cast<const forms::Button*>(c); b && b->Visible()) {
                EXPECT_LE(b->Left() + b->Width(), page.ClientWidth()) << page.Name() << " " << b->Name();
            }
    };
    rig.script.Then([&] {
        EXPECT_EQ(rig.app.ActiveForm(), &fMZPROHL());
        EXPECT_EQ(One("erok"), "2025");
        EXPECT_EQ(One("eprijm"), "Novák"_cp);
        buttonsWithin(fMZPROHL());
    });
    rig.script.Key(kVkEscape).Then([&] { buttonsWithin(fmzprohl2()); }).Key(kVkEscape).Key(kVkEscape);
    Modules().Find(handover::kTaxDeclaration)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages().front(), "Chybný rok : ab"_cp);
    EXPECT_EQ(ChosenYear(), "2025");
}

}  // namespace
}  // namespace zido::testing

// The certificate for the other spouse: the page filled from the employer
// and the employee (a table of cases), the children's rows kept for the
// same employee shown twice, and the module from the main window: a year
// without its employees asked again, two employees printed with and
// without the picture.
#include "tax/MZOPIS25.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

class SpouseCertificate : public TaxTest {
protected:
    void SetUp() override {
        TaxTest::SetUp();
        firm_.companyName = "Orbena s.r.o.";
        firm_.street = "Nádražní 5"_cp;
        firm_.town = "Hradec";
        firm_.postCode = "50002";
        firm_.dic = "CZ27483151";
        firm_.accountant = "Malá"_cp;
        firm_.phone = "466123456";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {firm_});
        fMZOPIS25().ForgetLastShown();
    }
    void TearDown() override {
        fMZOPIS25().Hide();
        fMZOPIS25().ForgetPageImage();
        TaxTest::TearDown();
    }
    static tEmployee Father() {
        tEmployee e = EmployeeRecord("00012", "Novák Jan"_cp);
        e.birthDate = "14021980";
        e.birthNoSuffix = "1234";
        e.street = "Nová 5"_cp;
        e.town = "Lhota";
        e.postCode = "53002";
        e.child1Name = "*Novák Petr"_cp;
        e.child1BirthNo = "100101/1234";
        e.child3Name = "!Nováková Eva"_cp;
        e.child3BirthNo = "125101/1234";
        return e;
    }
    static std::string Box(const std::string& name) { return PageText(fMZOPIS25(), name); }
    // The page shown for the employee; `check` runs on it, then Esc.
    void Show(const tEmployee& e, const std::function<void()>& check) {
        rig.script.Then(check).Key(kVkEscape);
        fMZOPIS25().FillFromEmployee(e);
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
    tCompany firm_{};
};

TEST_F(SpouseCertificate, ThePageFilledFromTheEmployerAndTheEmployee) {
    fMZOPIS25().FillCompany(firm_, "2025");
    Show(Father(), [] {
        const std::vector<std::pair<std::string, std::string>> want = {
            {"erok", "2025"},
            {"evroce", "2025"},
            {"Edic", "CZ27483151"},
            {"Edico", "27483151  "},
            {"Efirma1", "Orbena s.r.o."},
            {"Efirma2", std::string(20, ' ')},
            {"Eadresafirmy", "Nádražní 5, 50002 Hradec"_cp},
            {"Efirma", "Orbena s.r.o."},
            {"Eadr1", "Nádražní 550002 Hradec"_cp},
            {"Evyhotovil", "Malá"_cp},
            {"Etel", "466123456"},
            {"Eprijm", "Novák"_cp},
            {"Ejmeno", "Jan"},
            {"Erodcislo", "8002141234"},
            {"Eulice", "Nová 5"_cp},
            {"Emisto", "Lhota"},
            {"EPSC", "53002"},
            // Every child, whatever its mark, in its own row.
            {"Ejm1", "Novák"_cp},
            {"Eprijm1", "Petr"},
            {"ERC1", "100101/1234"},
            {"Ejm2", ""},
            {"Ejm3", "Nováková"_cp},
            {"Eprijm3", "Eva"},
            {"ERC3", "125101/1234"},
        };
        for (const auto& [name, text] : want) EXPECT_EQ(Box(name), text) << name;
        EXPECT_EQ(Box("Edne").size(), 10u);
        SetPageText(fMZOPIS25(), "Ejm5", "Novák"_cp);
        SetPageText(fMZOPIS25(), "d1m2", "12");
    });
    // The same employee again: what was typed stays.
    Show(Father(), [] {
        EXPECT_EQ(Box("Ejm5"), "Novák"_cp);
        EXPECT_EQ(Box("d1m2"), "12");
    });
    // A woman born 05.03.1985, without children: the rows start empty.
    tEmployee mother = EmployeeRecord("00013", "Pokorná Eva"_cp);
    mother.sex = 1;
    mother.birthDate = "05031985";
    mother.birthNoSuffix = "4321";
    Show(mother, [] {
        EXPECT_EQ(Box("Erodcislo"), "8553054321");
        for (const char* n : {"Ejm1", "ERC3", "Ejm5", "d1m2"}) EXPECT_EQ(Box(n), "") << n;
    });
}

TEST_F(SpouseCertificate, FromTheMainWindowForTwoEmployees) {
    InstallSpouseCertificate();
    tEmployee mother = EmployeeRecord("00013", "Pokorná Eva"_cp);
    mother.sex = 1;
    mother.birthDate = "05031985";
    mother.birthNoSuffix = "4321";
    WriteEmployees({Father(), mother}, "mzpr2025.dta");
    std::vector<std::string> pdfs;
    int pictures = 0;
    for (const bool withPicture : {false, true}) {
        SCOPED_TRACE(withPicture);
        if (withPicture) InstallFormPictures({"\\MZ8\\potvrz_druhymanzel_ver2.bmp"});
        fMZOPIS25().ForgetPageImage();
        messages_.clear();
        pdfs.clear();
        // The processing year 2026 has no employees of its own yet.
        rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("pracovat s rokem :"_cp)); })
            .Key(forms::FunctionKey(2))
            .Then([&] { EXPECT_TRUE(rig.script.Shows("Data pro rok 2026 nejsou k dispozici. NOVÁ VOLBA ?"_cp)); })
            .Key('A')
            .Key(forms::kVkEnd)
            .Key(forms::kVkBack)
            .Key(forms::kVkBack)
            .Key(forms::kVkBack)
            .Key(forms::kVkBack)
            .Type("2025")
            .Key(forms::FunctionKey(2))
            .Key(kVkEscape)  // the company as it is
            .Key(forms::kVkHome)
            .Key(kVkReturn)
            .Then([&] {
                EXPECT_EQ(rig.app.ActiveForm(), &fMZOPIS25());
                EXPECT_EQ(Box("erok"), "2025");
                EXPECT_EQ(Box("Ejm1"), "Novák"_cp);
                pdfs.push_back(fMZOPIS25().PrintPage().pdf);
                fMZOPIS25().PrintWithoutImage();
            })
            .Key(kVkEscape)
            .Key(kVkDown)
            .Key(kVkReturn)
            .Then([&] {
                EXPECT_EQ(Box("Erodcislo"), "8553054321");
                EXPECT_EQ(Box("Ejm1"), "");
                pdfs.push_back(fMZOPIS25().PrintPage().pdf);
            })
            .Key(kVkEscape)
            .Key(kVkEscape);
        Modules().Find(handover::kSpouseCertificate)->operator()();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(ChosenYear(), "2025");
        ASSERT_EQ(pdfs.size(), 2u);
        EXPECT_NE(WithoutBlanks(PdfTextOf(dir_ / pdfs[0])).find("100101/1234"), std::string::npos);
        EXPECT_NE(WithoutBlanks(PdfTextOf(dir_ / pdfs[1])).find("8553054321"), std::string::npos);
        for (const std::string& m : messages_.messages()) pictures += m.starts_with("Obrázek formuláře"_cp);
    }
    // Said once, in the run without the picture.
    EXPECT_EQ(pictures, 1);

    // A year without its employees, and no new choice: the module ends.
    rig.script.Key(forms::FunctionKey(2)).Key('N');
    Modules().Find(handover::kSpouseCertificate)->operator()();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(fMZOPIS25().Visible());
}

}  // namespace
}  // namespace zido::testing

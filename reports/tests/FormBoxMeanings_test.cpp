// The certificates' pages on blank paper at 80x24: every box that takes the
// focus says on the key line what the form asks there, each page opened as
// its command opens it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "reports/MZOPIS22.h"
#include "reports/pr_urpr.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "services/records/tests/cumulative_fixture.h"

namespace zido::testing {
namespace {

class CertificateBoxes : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
        fMZOPIS22().ForgetRun();
        fpr_urpr().ForgetRun();
    }
    void TearDown() override {
        fMZOPIS22().ForgetRun();
        fpr_urpr().ForgetRun();
        EmployeeTest::TearDown();
    }
};

TEST_F(CertificateBoxes, EveryBoxSaysWhatTheFormAsks) {
    const tEmployee e = EmployeeRecord("00001", "Nováková Jana"_cp);
    WriteFile<tCumulativeItem>("mlnr2025.dta", {CumulativeItem("00001", 317, 1, 10000)});
    tMonthMarks months{};
    months[1] = true;
    struct Case {
        TfFormPage& page;
        const char* box;
        std::string meaning;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {fMZOPIS22(), "edaneu", "poplatník je daňový nerezident (X)"_cp,
         [&] {
             fMZOPIS22().SetRun(2025, "mlnr2025.dta", months);
             fMZOPIS22().ShowWithholdingCertificate(e);
         }},
        // The main window fills the page from its key file and shows it.
        {fpr_urpr(), "edpc", "druh zaměstnání: dohoda o pracovní činnosti (X)"_cp,
         [] {
             fpr_urpr().LoadValues();
             fpr_urpr().ShowModal();
         }},
        // The mark the main window always writes, whose words on the form
        // are not known: the key line says where it stands.
        {fpr_urpr(), "eo3", "značka (X) 1. řádku pod dobami zaměstnání; program ji vyplňuje X"_cp,
         [] {
             ParSet(DataPath("urprace.dta"), "eo3", "X");
             fpr_urpr().LoadValues();
             fpr_urpr().ShowModal();
         }},
    };
    rig.script.Resize({80, 24});
    for (const Case& c : cases) {
        rig.script
            .Then([&] {
                ASSERT_EQ(rig.app.ActiveForm(), &c.page) << c.page.Name();
                EXPECT_EQ(UnexplainedValueBoxes(c.page), std::vector<std::string>()) << c.page.Name();
                ASSERT_TRUE(c.page.FindControl(c.box)->SetFocus()) << c.box;
            })
            .Then([&] {
                EXPECT_TRUE(rig.script.Shows(std::string(c.box) + ": " + c.meaning)) << rig.script.ScreenText();
            })
            .Key(forms::kVkEscape);
        c.open();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
}

}  // namespace
}  // namespace zido::testing

// The certificates' pages on blank paper at 80x24, each opened as its
// command opens it: every box that takes the focus says on the key line
// what the form asks there, and Tab walks the page in the form's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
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
#include "ui/tests/page_dates.h"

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
        WriteFile<tCumulativeItem>("mlnr2025.dta", {CumulativeItem("00001", 317, 1, 10000)});
    }
    // The certificate of an employee for January 2025, as its command opens it.
    void OpenWithholding() {
        tMonthMarks months{};
        months[1] = true;
        fMZOPIS22().SetRun(2025, "mlnr2025.dta", months);
        fMZOPIS22().ShowWithholdingCertificate(EmployeeRecord("00001", "Nováková Jana"_cp));
    }
    // The main window fills the page from its key file and shows it.
    static void OpenLabour() {
        fpr_urpr().LoadValues();
        fpr_urpr().ShowModal();
    }
    void TearDown() override {
        fMZOPIS22().ForgetRun();
        fpr_urpr().ForgetRun();
        EmployeeTest::TearDown();
    }
};

TEST_F(CertificateBoxes, EveryBoxSaysWhatTheFormAsks) {
    struct Case {
        TfFormPage& page;
        const char* box;
        std::string meaning;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {fMZOPIS22(), "edaneu", "poplatník je daňový nerezident (X)"_cp, [this] { OpenWithholding(); }},
        {fpr_urpr(), "edpc", "druh zaměstnání: dohoda o pracovní činnosti (X)"_cp, OpenLabour},
        // The mark the main window always writes, whose words on the form
        // are not known: the key line says where it stands.
        {fpr_urpr(), "eo3", "značka (X) 1. řádku pod dobami zaměstnání; program ji vyplňuje X"_cp,
         [] {
             ParSet(DataPath("urprace.dta"), "eo3", "X");
             OpenLabour();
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

// The dates of the certificate (of its making, of the certificate it
// replaces) and of the labour office's confirmation (the birth, the
// employment and its periods from and to, the day of the confirmation):
// held to the typed-date check where they are typed.
TEST_F(CertificateBoxes, EveryDateBoxRefusesWhatIsNoDayWhereTyped) {
    rig.script.Resize({80, 24});
    ExpectDateBoxesOfPages(rig, messages_, {
        {{[]() -> TfFormPage& { return fMZOPIS22(); }, [this] { OpenWithholding(); }}, 2},
        {{[]() -> TfFormPage& { return fpr_urpr(); }, OpenLabour}, 12},
    });
}

// Tab goes round each page in the order of its form, from the first control
// to the last and on to the first again; a button a page adds to the form's
// ("Parametry firmy") follows the form's buttons. The buttons stand on the
// page in that order, so that Tab goes along them as they read.
TEST_F(CertificateBoxes, TabWalksEachPageInTheOrderOfItsForm) {
    struct Case {
        TfFormPage& page;
        std::vector<std::string> order;
        std::function<void()> open;
    };
    const std::vector<Case> cases = {
        {fMZOPIS22(),
         {"eobdobi", "eprijm", "ejmeno", "erc", "eadr1", "eadr2", "eprijem", "evyplaceno", "edan", "enahrazuje",
          "evyhotovil", "etelefon", "edatum", "efirma", "efirma_ulice", "efirma_misto", "edic", "btiskarna", "btisk",
          "brozmery", "edanrez", "edaneu"},
         [this] { OpenWithholding(); }},
        {fpr_urpr(),
         {"Button1", "Button2", "Button3", "Button4", "bpismo", "bfirma", "eupr", "efirma", "eICO", "eadr", "ejm",
          "enar", "ebydl", "epp", "edpc", "edpp", "enast", "eprop", "eod1", "edo1", "eod2", "edo2", "eod3", "edo3",
          "eod4", "edo4", "eo3", "enas1", "eo12", "enas2", "eano", "ene", "ecmzda", "eslovy", "eb", "en", "ev0", "ev1",
          "ev2", "ev3", "ev4", "ev5", "eduvod", "ev6", "eduvod2", "ezprac", "etel", "edne", "eopravnen"},
         OpenLabour},
    };
    rig.script.Resize({80, 24});
    for (const Case& c : cases) {
        std::vector<std::string> walked;
        std::vector<std::pair<int, int>> buttons;  // where the buttons met stand: top, left
        const auto focused = [&] {
            const forms::Control* at = c.page.ActiveControl();
            walked.push_back(at ? at->Name() : "");
            if (walked.size() <= c.order.size() && dynamic_cast<const forms::Button*>(at) != nullptr)
                buttons.emplace_back(at->Top(), at->Left());
        };
        rig.script.Then([&] {
            ASSERT_EQ(rig.app.ActiveForm(), &c.page) << c.page.Name();
            ASSERT_TRUE(c.page.FindControl(c.order.front())->SetFocus()) << c.order.front();
        });
        rig.script.Then(focused);
        for (std::size_t i = 0; i < c.order.size(); ++i) rig.script.Key(forms::kVkTab).Then(focused);
        rig.script.Key(forms::kVkEscape);
        c.open();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        std::vector<std::string> round = c.order;
        round.push_back(c.order.front());
        EXPECT_EQ(walked, round) << c.page.Name();
        EXPECT_FALSE(buttons.empty()) << c.page.Name();
        EXPECT_TRUE(std::is_sorted(buttons.begin(), buttons.end())) << c.page.Name();
    }
}

}  // namespace
}  // namespace zido::testing

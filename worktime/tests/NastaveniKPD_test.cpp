// The working-time account's settings window through the script front end:
// the period it refuses, the question before writing, the accounts checked
// against the chart, and the window from the account's menu.
#include "worktime/NastaveniKPD.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/Prog_submenus.h"
#include "platform/forms/keys.h"
#include "registers/tests/code_lists_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkTab;

TEST(KpdSettingsPeriod, OnlyAPeriodTheYearTableCanHold) {
    const std::string months = "Měsíc začátku i konce období konta pracovní doby musí být 01 až 12."_cp;
    const std::string years = "Rok začátku i konce období konta pracovní doby musí mít čtyři číslice."_cp;
    const std::string before = "Konec období konta pracovní doby je před jeho začátkem."_cp;
    const std::string longer = "Období konta pracovní doby může mít nejvýše 12 měsíců."_cp;
    struct Case {
        tKpdPeriodTexts period;
        std::string fault;
    };
    const Case cases[] = {
        {{"", "", "", ""}, ""},  // no period set
        {{"  ", " ", "", ""}, ""},
        {{"01", "2026", "12", "2026"}, ""},
        {{"11", "2025", "02", "2026"}, ""},  // across the year end
        {{"05", "2026", "05", "2026"}, ""},  // one month
        {{"02", "2026", "01", "2027"}, ""},  // twelve months
        {{" 03 ", "2026 ", "04", "2026"}, ""},
        {{"01", "2026", "01", "2027"}, longer},  // thirteen months: January twice
        {{"01", "2026", "12", "2027"}, longer},
        {{"06", "2026", "05", "2026"}, before},
        {{"01", "2027", "12", "2026"}, before},
        {{"13", "2026", "12", "2026"}, months},
        {{"00", "2026", "12", "2026"}, months},
        {{"1", "2026", "12", "2026"}, months},
        {{"01", "2026", "", ""}, months},  // half a period
        {{"ab", "2026", "12", "2026"}, months},
        {{"01", "26", "12", "2026"}, years},
        {{"01", "2026", "12", "20266"}, years},
        {{"01", "2026", "12", ""}, years},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KpdPeriodFault(c.period), c.fault)
            << c.period.startMonth << "/" << c.period.startYear << "-" << c.period.endMonth << "/" << c.period.endYear;
}

class KpdSettings : public CodeListTest {
protected:
    void SetUp() override {
        CodeListTest::SetUp();
        WriteChart();
    }
    // Answers the question of the closing window.
    void Answer(bool yes) { rig.script.Wait(20).Click(yes ? "Button1" : "Button2"); }
    void Fill(const std::vector<std::string> &texts) {
        rig.script.Then([texts] {
            TfnastaveniKPD &w = fnastaveniKPD();
            forms::Control *const controls[] = {&w.ComboBox1,   &w.ComboBox2, &w.ComboBox3, &w.ComboBox4,
                                                &w.epracovnici, &w.esoc,      &w.ezdr};
            for (std::size_t i = 0; i < texts.size(); ++i) controls[i]->SetText(texts[i]);
        });
    }
    std::string Stored() { return Read("data/MZKPD_PAR.DTA"); }
};

// "Ne" leaves the file as it was, whatever was changed in the window; "Ano"
// writes the seven values, an empty one dropping its key, a year outside
// the items and an account of blanks as they were typed.
TEST_F(KpdSettings, TheQuestionBeforeWriting) {
    const std::string before =
        "rokk : 2026\r\nmesz : 01\r\nrokz : 2026\r\nmesk "
        ": 12\r\nukpd_pr : 521000\r\n";
    Write("data/MZKPD_PAR.DTA", before);
    rig.script.Then([] {
        const TfnastaveniKPD &w = fnastaveniKPD();
        EXPECT_EQ(w.ComboBox1.Text() + w.ComboBox2.Text() + w.ComboBox3.Text() + w.ComboBox4.Text(),
                  "01202612"
                  "2026");
        EXPECT_EQ(w.epracovnici.Text(), "521000");
        EXPECT_EQ(w.esoc.Text(), "");
    });
    Fill({"03", "2027", "04", "2027", "311000"});
    rig.script.Key(kVkEscape);
    Answer(false);
    fnastaveniKPD().ShowModal();
    ParFlush();
    EXPECT_EQ(Stored(), before);

    Fill({"11", "2025", "02", "2026", "", "   ", "518000"});
    rig.script.Key(kVkEscape);
    Answer(true);
    fnastaveniKPD().ShowModal();
    EXPECT_EQ(Stored(),
              "rokk : 2026\r\nmesz : 11\r\nrokz : 2025\r\nmesk : "
              "02\r\nukpd_sp :    \r\nukpd_zp : 518000\r\n");
    EXPECT_TRUE(messages_.messages().empty());
}

// A missing file shows empty fields and is made by the first writing.
TEST_F(KpdSettings, TheFirstSettingsTyped) {
    rig.script.Type("04").Key(kVkTab).Type("2026").Key(kVkTab).Type("09").Key(kVkTab).Type("2026").Key(kVkTab);
    rig.script.Type("521000").Key(kVkTab).Type("311000").Key(kVkTab).Type("321000").Key(kVkEscape);
    Answer(true);
    fnastaveniKPD().ShowModal();
    EXPECT_EQ(Stored(),
              "mesz : 04\r\nrokz : 2026\r\nmesk : 09\r\nrokk : "
              "2026\r\nukpd_pr : 521000\r\n"
              "ukpd_sp : 311000\r\nukpd_zp : 321000\r\n");
    EXPECT_TRUE(messages_.messages().empty());
}

// A period the year table cannot hold is refused and the window stays
// open with what was typed; the file keeps the period it had.
TEST_F(KpdSettings, APeriodOfThirteenMonthsIsRefused) {
    const std::string before = "mesz : 01\r\nrokz : 2026\r\nmesk : 12\r\nrokk : 2026\r\n";
    Write("data/MZKPD_PAR.DTA", before);
    Fill({"01", "2026", "01", "2027"});
    rig.script.Key(kVkEscape);
    Answer(true);
    rig.script.Wait(20).Then([&] {
        EXPECT_EQ(rig.app.ActiveForm(), &fnastaveniKPD());
        EXPECT_EQ(Stored(), before);
    });
    Fill({"01", "2026", "12", "2026"});
    rig.script.Key(kVkEscape);
    Answer(true);
    fnastaveniKPD().ShowModal();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Období konta pracovní doby může mít nejvýše 12 měsíců."_cp});
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(rig.script.Finished());
}

// An account the chart lacks: the message, then the chart until a row is
// chosen with Enter (Esc shows it again); the account chosen is written.
// The edit left by Esc is checked before writing.
TEST_F(KpdSettings, AnUnknownAccountIsChosenFromTheChart) {
    const auto chartShown = [&](int row) {
        rig.script.Wait(20).Then([&, row] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fCis10");
            EXPECT_EQ(fCis10().GetCurrentRow(), row);
        });
    };
    rig.script.Then([] { fnastaveniKPD().epracovnici.SetFocus(); }).Type("519").Key(kVkTab);
    chartShown(4);  // where 519 would stand
    rig.script.Key(kVkEscape);
    chartShown(4);
    rig.script.Key(kVkDown).Key(kVkReturn).Wait(20).Then(
        [] { EXPECT_EQ(fnastaveniKPD().epracovnici.Text(), "524000"); });
    rig.script.Type("999999").Key(kVkEscape);  // esoc, left by Esc
    Answer(true);
    chartShown(6);
    rig.script.Key(kVkReturn);
    fnastaveniKPD().ShowModal();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Neexistující účet pro pracovníky. Vyberte z číselníku."_cp,
                                        "Neexistující účet pro sociální pojištění. Vyberte z číselníku."_cp}));
    EXPECT_EQ(ParGet(DataPath("MZKPD_PAR.DTA"), "ukpd_pr"), "524000");
    EXPECT_EQ(ParGet(DataPath("MZKPD_PAR.DTA"), "ukpd_sp"), "601000");
    EXPECT_TRUE(rig.script.Finished());
}

// Without a chart no account can be chosen: the message, and the window
// stays open until the account is cleared.
TEST_F(KpdSettings, NoChartNoAccount) {
    std::filesystem::remove(dir_ / "data/CI10.DTA");
    Fill({"", "", "", "", "521000"});
    rig.script.Key(kVkEscape);
    Answer(true);
    rig.script.Wait(20).Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fnastaveniKPD()); });
    Fill({"", "", "", "", ""});
    rig.script.Key(kVkEscape);
    Answer(true);
    fnastaveniKPD().ShowModal();
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Neexistující účet pro pracovníky. Vyberte z číselníku."_cp});
    EXPECT_FALSE(Exists("data/MZKPD_PAR.DTA"));
    EXPECT_TRUE(rig.script.Finished());
}

// The fourth item of the main window's "KONTO PRACOVNÍ DOBY" opens the
// window; the menu comes back after it, and nothing was written.
TEST_F(KpdSettings, FromTheAccountsMenu) {
    ScopedModules modules;
    InstallSubmenuCommands();
    InstallWorkingTimeSettings();
    // The menu stands at its items only when the gross wages are there.
    Modules().Register(handover::kWorkingTimeGross, [](int) -> TfRol * { return nullptr; });
    rig.script.Wait(20).DoubleClick("rbVyber4").Wait(20).Then([&] {
        EXPECT_TRUE(rig.script.Shows("Počáteční nastavení pro konto pracovní doby"_cp));
        EXPECT_TRUE(rig.script.Shows("Zdravotní pojitění (336xxx)"_cp));
    });
    // Half a period is refused, and "Ne" leaves.
    rig.script.Type("07").Key(kVkEscape);
    Answer(true);
    rig.script.Key(kVkEscape);
    Answer(false);
    rig.script.Wait(20).Then([&] { EXPECT_TRUE(rig.script.Shows("KONTO PRACOVNÍ DOBY"_cp)); }).Key(kVkEscape);
    (*Modules().Find(handover::kWorkingTimeMenuCommand))();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(Exists("data/MZKPD_PAR.DTA"));
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Měsíc začátku i konce období konta pracovní doby musí být 01 až 12."_cp});
}

}  // namespace
}  // namespace zido::testing

#include "ui/base/FormHelpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/panel.h"
#include "platform/forms/tests/rig.h"
#include "services/cp.h"
#include "ui/base/Look.h"

namespace zido {
namespace {

// A statutory form window in small: fields on the form and in a panel, one
// of them kept out of the name helpers by a negative Tag.
struct FormWindow {
    forms::Form form{"fTiskopis"};
    forms::Edit& jmeno = form.Add<forms::Edit>("eJmeno");
    forms::Edit& skryte = form.Add<forms::Edit>("eSkryte");
    forms::Panel& adresa = form.Add<forms::Panel>("pAdresa");
    forms::Edit& ulice = adresa.Add<forms::Edit>("eUlice");
    forms::Edit& cislo = adresa.Add<forms::Edit>("eČíslo"_cp);
    forms::Label& nadpis = form.Add<forms::Label>("lNadpis");

    FormWindow() {
        jmeno.SetText("Jan");
        skryte.SetText("tajne");
        skryte.SetTag(-1);
        ulice.SetText("Dlouhá"_cp);
        cislo.SetText(std::string(300, '7'));
        nadpis.SetText("Potvrzení"_cp);
    }
};

TEST(FormHelpers, GetControlTextFindsTheFirstControlOfTheNameIgnoringCase) {
    FormWindow w;
    struct Case {
        std::string name;
        std::string text;
    };
    const Case cases[] = {
        {"eJmeno", "Jan"},
        {"EJMENO", "Jan"},
        {"eulice", "Dlouhá"_cp},             // inside the panel
        {"EČÍSLO"_cp, std::string(250, '7')},  // Czech letters compared upper-cased; cut to 250
        {"lnadpis", "Potvrzení"_cp},
        {"eSkryte", ""},                      // only a control with a negative Tag bears it
        {"eNeni", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetControlText(w.form, c.name), c.text) << c.name;
}

TEST(FormHelpers, SettingTextsByName) {
    struct Case {
        const char* what;
        void (*set)(forms::Container&, std::string_view, std::string_view);
        std::string name;
        std::string text;
        std::string jmeno, skryte;
    };
    const Case cases[] = {
        {"exact name", &SetControlText, "eJmeno", "Petr", "Petr", "tajne"},
        {"an empty text becomes a blank", &SetControlText, "eJmeno", "", " ", "tajne"},
        {"exact name only", &SetControlText, "EJMENO", "Petr", "Jan", "tajne"},
        {"negative Tag left alone", &SetControlText, "eSkryte", "x", "Jan", "tajne"},
        {"ignoring case", &SetControlTextNoCase, "EJMENO", "Petr", "Petr", "tajne"},
        {"ignoring case keeps an empty text", &SetControlTextNoCase, "ejmeno", "", "", "tajne"},
        {"ignoring case, whatever the Tag", &SetControlTextNoCase, "ESKRYTE", "x", "Jan", "x"},
        {"no such control", &SetControlTextNoCase, "eNeni", "x", "Jan", "tajne"},
    };
    for (const Case& c : cases) {
        FormWindow w;
        c.set(w.form, c.name, c.text);
        EXPECT_EQ(w.jmeno.Text(), c.jmeno) << c.what;
        EXPECT_EQ(w.skryte.Text(), c.skryte) << c.what;
    }
}

TEST(FormHelpers, CopyControlTextsFillsTheSameNamedControlsOfTheTarget) {
    FormWindow source;
    forms::Form target("fKopie");
    forms::Edit& jmeno = target.Add<forms::Edit>("EJMENO");
    forms::Edit& cislo = target.Add<forms::Edit>("ečíslo"_cp);
    forms::Edit& skryte = target.Add<forms::Edit>("eSkryte");
    forms::Edit& jine = target.Add<forms::Edit>("eJine");
    jine.SetText("beze zmeny");
    CopyControlTexts(source.form, target);
    EXPECT_EQ(jmeno.Text(), "Jan");
    EXPECT_EQ(cislo.Text(), std::string(250, '7'));
    EXPECT_EQ(skryte.Text(), "tajne");  // every control of the source takes part
    EXPECT_EQ(jine.Text(), "beze zmeny");
}

TEST(FormHelpers, ScreenQuestionsGoThroughTheApplication) {
    forms::Rig rig;  // a screen of 128 x 42 cells
    EXPECT_EQ(WorkAreaSize().width, 1024);
    EXPECT_EQ(WorkAreaSize().height, 756);
    InfoBeep();
    EXPECT_EQ(rig.script.Beeps(), 1);

    ResetListLook();
    SetScreenScale();
    EXPECT_EQ(DisplayScale(), 1.0);
    rig.app.SetScreenDpi(120);
    SetScreenScale();
    EXPECT_EQ(DisplayScale(), 1.25);
    ResetListLook();
}

}  // namespace
}  // namespace zido

// The information windows of the main menu: the links window's buttons and
// the pages they open, the printing of the two texts, and the hand-overs
// through which the menu shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/os/process.h"
#include "services/cp.h"
#include "ui/tests/shell_fixture.h"
#include "ui/base/ColorButton.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"
#include "app/shell/info_odkazy.h"
#include "app/shell/mzinfo2026.h"
#include "app/shell/mzinfoJMHZ.h"

namespace zido::testing {
namespace {

using namespace forms;

// Records the pages opened instead of starting a browser.
class BrowserRecorder {
public:
    // The opener captures this, so the recorder must stay at its address while installed. Members
    // are initialised in declaration order: opened exists before the opener that appends to it is
    // set, and before_ receives the opener that was replaced.
    BrowserRecorder()
        : before_(os::SetBrowserOpener([this](std::string_view address) { opened.emplace_back(address); })) {}
    // Puts back the opener found at construction. Nested recorders must end in reverse order, as
    // block scope makes them do; otherwise an opener pointing at a destroyed recorder would be
    // left installed.
    ~BrowserRecorder() { os::SetBrowserOpener(before_); }
    // A copy would restore the opener a second time, while the installed one still wrote to the
    // first object.
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    // One entry for each page opened, in the order of opening; repeats are kept.
    std::vector<std::string> opened;

private:
    os::BrowserOpener before_;
};

class InfoWindows : public ShellTest {};

TEST_F(InfoWindows, TheLinksWindowHasItsButtonsTopToBottom) {
    // The values hold red in the lowest byte, so 0x000080 is a dark red and 0x808000 is blue and
    // green together.
    constexpr Colour kTeal = 0x808000, kMaroon = 0x000080;
    const struct Row {
        const char* button;
        std::string caption;
        bool coloured;
        Colour text;
    } rows[] = {
        {"bJMHZ", "JMHZ - informace k vyplnění a vše o něm"_cp, false, kGreen},
        {"Button1", "UŽITEČNÉ INFO KE MZDÁM, KALKULAČKY"_cp, false, kBlack},
        {"ColorButton1", "Mini.práce a soc.věcí"_cp, true, kRed},
        {"ColorButton2", "Min. financí"_cp, true, kRed},
        {"ColorButton11", "Finanční správa"_cp, true, kRed},
        {"ColorButton3", "ČSSZ"_cp, true, kGreen},
        {"ColorButton4", "ELDP -metodická pomůcka"_cp, true, kTeal},
        {"ColorButton5", "VZP", true, kNavy},
        {"ColorButton6", "KOOPERATIVA", true, kBlack},
        {"ColorButton7", "PODNIKATEL - přehledné info, poradna, diskuze"_cp, true, kButtonTextColour},
        {"ColorButton8", "Bezplatná právní poradna"_cp, true, kButtonTextColour},
        {"ColorButton9", "Business center - formuláře, zákony, diskuze"_cp, true, kButtonTextColour},
        {"ColorButton10", "Vyplata - info. pro zaměstnavatele,zam. a OSVČ"_cp, true, kButtonTextColour},
        {"bexekuce", "Exekuce - kalkulačka"_cp, false, kBlack},
        {"ColorButton12", "Portál veřejné správy"_cp, true, kMaroon},
        {"ColorButton13", "Daňový portál"_cp, true, kMaroon},
        {"ColorButton14", "Datové schránky"_cp, true, kMaroon},
    };
    Tfinfo_odkazy& window = finfo_odkazy();
    EXPECT_EQ(window.Caption(), "ODKAZY NA UŽITEČNÉ INFORMACE"_cp);
    EXPECT_EQ(window.Width(), 362);
    EXPECT_EQ(window.Height(), 672);
    // Starts below zero so that a first button at Top 0 passes. The comparison is strict: two
    // buttons at the same height fail, as does a table order that differs from the window's.
    int above = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        auto* button = window.Find<Button>(row.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Caption(), row.caption);
        EXPECT_GT(button->Top(), above);
        above = button->Top();
        // The cast gives null for a plain Button, and this decides where the text colour is read
        // from: ForeColor for a TColorButton, the font for the others.
        auto* coloured = dynamic_cast<TColorButton*>(button);
        EXPECT_EQ(coloured != nullptr, row.coloured);
        EXPECT_EQ(coloured ? coloured->ForeColor() : button->GetFont().colour, row.text);
    }
    EXPECT_TRUE(window.Find<Button>("bJMHZ")->GetFont().bold);
}

TEST_F(InfoWindows, EveryLinkButtonOpensItsPageAndTheWindowStays) {
    BrowserRecorder browser;
    std::vector<std::string> expected;
    // The clicks are only queued here and play inside ShowModal. Expected addresses are gathered
    // in the same loop, so the later comparison checks the order and the number of pages as well
    // as the addresses.
    for (const InfoLink& link : InfoLinks()) {
        rig.script.Click(std::string(link.button));
        expected.emplace_back(link.address);
        EXPECT_TRUE(link.address.starts_with("https://")) << link.button;
    }
    // The close comes last in the script: all the clicks before it are meant for one showing of
    // the window, so a link that closed it would upset the steps that follow.
    rig.script.CloseWindow();
    finfo_odkazy().ShowModal();
    EXPECT_EQ(browser.opened, expected);
    EXPECT_TRUE(rig.script.Finished());
    // Both tax-administration buttons open its home page.
    BrowserRecorder again;
    // The second recorder has taken over the opener, so these two clicks are added to its list and
    // not to the first one's.
    rig.script.Click("ColorButton2").Click("ColorButton11").CloseWindow();
    finfo_odkazy().ShowModal();
    EXPECT_EQ(again.opened, std::vector<std::string>(2, std::string(info_page::kTaxAdministration)));
}

TEST_F(InfoWindows, PrintGivesTheMemoLinesAsAReportOf132) {
    // Four cases of fitting a line to 132: "Informace" has 9 characters and gets 123 blanks, the
    // empty line becomes 132 blanks, the indented line has 10 and gets 122, and the 140 x lose
    // their last 8.
    const std::string kLong(140, 'x');
    const std::vector<std::string> kLines = {"Informace"_cp, "", "  odsazeno", kLong};
    const std::string kWanted = std::string("Informace"_cp) + std::string(123, ' ') + "\r\n" + std::string(132, ' ') +
                                "\r\n" + "  odsazeno" + std::string(122, ' ') + "\r\n" + std::string(132, 'x') +
                                "\r\n";
    // Windows of the test's own: the memo text is replaced below, and in the shared windows that
    // replacement would remain for other tests.
    Tfmzinfo2026 info2026;
    TfmzinfoJMHZ jmhz;
    const struct Case {
        InfoTextWindow& window;
        const char* button;
        std::string caption;
        std::string report;
    } cases[] = {
        {info2026, "btisk", "Informace pro rok 2026", "MZ2026INFO"},
        {jmhz, "Button1", "Informace k JMHZ", "JMHZnavod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // Emptied for each case, because exactly two reports are expected from its two clicks.
        ShownReports().clear();
        EXPECT_EQ(c.window.Caption(), c.caption);
        EXPECT_EQ(c.window.ReportName(), c.report);
        // The text the window comes with is printed whole: no line is cut.
        const std::vector<std::string> text = c.window.Memo2.Lines();
        rig.script.Click(c.button);
        // The second click comes after the memo has been given new lines, which shows that
        // printing reads the memo at the moment of the click and not the text the window was built
        // with.
        rig.script.Then([&] { c.window.Memo2.SetLines(kLines); }).Click(c.button).CloseWindow();
        c.window.ShowModal();
        // Stops the test on a wrong count, so that taking the first report below is valid.
        ASSERT_EQ(ShownNames(), std::vector<std::string>(2, c.report));
        EXPECT_GT(text.size(), 10u);
        std::vector<std::string> printed = ShownReports()[0].lines;
        ASSERT_EQ(printed.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(printed[i], CutBlanksRight(text[i]));
        // The file must hold the second printing alone, so it replaces what the first one wrote.
        // It is compared with its padding, unlike the lines handed to the viewer above.
        EXPECT_EQ(Read(c.report + ".TXT"), kWanted);
        EXPECT_TRUE(rig.script.Finished());
    }
}

// Esc closes each window, whichever of its controls has the focus: the
// links window shown modally, the two information windows shown over the
// menu without waiting (the menu stays).
TEST_F(InfoWindows, EscClosesEveryInformationWindow) {
    rig.script.Click("ColorButton5").Key(kVkEscape);
    // Installed after the script is written but before ShowModal plays it, so the click is
    // recorded and starts no browser.
    BrowserRecorder browser;
    EXPECT_EQ(finfo_odkazy().ShowModal(), ModalResult::kCancel);
    EXPECT_EQ(browser.opened.size(), 1u);
    Form menu("fMenu");
    menu.SetBounds(0, 0, 400, 200);
    InfoTextWindow* windows[] = {&fmzinfo2026(), &fmzinfoJMHZ()};
    for (InfoTextWindow* window : windows) {
        // These steps run only in menu.ShowModal() below, after the loop has ended. The window
        // pointer is therefore captured by value; a reference to the loop variable would dangle by
        // then.
        rig.script
            .Then([window] {
                window->Show();
                window->Memo2.SetFocus();
            })
            .Then([&, window] {
                EXPECT_TRUE(window->Visible());
                EXPECT_EQ(rig.app.ActiveForm(), window);
            })
            .Key(kVkEscape)
            .Then([&, window] {
                EXPECT_FALSE(window->Visible()) << window->Name();
                EXPECT_EQ(rig.app.ActiveForm(), &menu);
            });
    }
    // Esc is sent once more with only the menu left, and the closing step after it is what is
    // meant to end the menu's modal run.
    rig.script.Key(kVkEscape).CloseWindow();
    menu.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(InfoWindows, TheMenuReachesTheWindowsThroughItsHandOvers) {
    ScopedModules keep;
    // With the registry emptied first, a hand-over found below can only come from
    // InstallInfoWindows().
    ClearModules();
    InstallInfoWindows();
    const struct Case {
        Handover<handover::WindowOf> handover;
        Form* window;
    } cases[] = {
        {handover::kInfoLinks, &finfo_odkazy()},
        {handover::kInfo2026, &fmzinfo2026()},
        {handover::kInfoJmhz, &fmzinfoJMHZ()},
    };
    for (const Case& c : cases) {
        const auto* open = Modules().Find(c.handover);
        ASSERT_NE(open, nullptr) << c.handover.name;
        // Compares addresses: the hand-over must return the program's one window, and another
        // instance with the same text would fail.
        EXPECT_EQ((*open)(), c.window) << c.handover.name;
    }
}

}  // namespace
}  // namespace zido::testing

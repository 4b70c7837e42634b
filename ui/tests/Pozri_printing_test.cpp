// The viewer's prints: the PDF of the station's printer read back with
// pdftotext, and the exact bytes of a printer port.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/keys.h"
#include "pozri_fixture.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "ui/dialogs/Blik.h"

namespace zido::testing {
namespace {

using namespace forms;

class ViewerPrint : public ViewerTest {
protected:
    // The text of a PDF as pdftotext lays it out (UTF-8): its lines, each
    // page ended by a form feed.
    std::string PdfText(const std::string& pdf) {
        const std::string command = "pdftotext -layout '" + (dir_ / pdf).string() + "' - 2>/dev/null";
        std::string text;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
            ::pclose(p);
        }
        return text;
    }
    void Run(TfPozri& v, const std::function<void(ScriptFrontEnd&)>& keys) {
        keys(rig.script);
        rig.script.Key(kVkEscape);
        v.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
    static std::string Utf8(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }
};

TEST_F(ViewerPrint, F10PrintsAPdfWithAPageForEveryFormFeed) {
    WriteReport("MZ38.txt", {"\fPrvní strana"_cp, "řádek 1"_cp, "\fDruhá strana"_cp, "řádek 2"_cp}, 40);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // F10 prints and takes the key: the menu does not open after it.
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(FunctionKey(10)).Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &v); });
    });
    v.Finish();
    ASSERT_TRUE(Exists("MZ38.pdf"));
    EXPECT_EQ(PdfText("MZ38.pdf"), Utf8("První strana\nřádek 1\n\fDruhá strana\nřádek 2\n\f"_cp));
}

// The print's closing message stands alone over the viewer: the flash of
// the print is down before it, so that no bare frame of it stays beneath.
TEST_F(ViewerPrint, NoFlashStaysUnderThePrintsClosingMessage) {
    WriteReport("MZ38.txt", {"\fStrana 1", "a"}, 20);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    std::vector<std::pair<std::string, bool>> told;
    MessageSink previous;
    if (const auto* sink = Modules().Find(handover::kMessageSink)) previous = *sink;
    Modules().Register(handover::kMessageSink,
                       [&](std::string_view text) { told.emplace_back(std::string(text), fBlik().Visible()); });
    v.PrintToPrinter();
    Modules().Register(handover::kMessageSink, std::move(previous));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first.starts_with("Tisk je uložen v souboru "_cp)) << Utf8(told[0].first);
    EXPECT_FALSE(told[0].second);
    EXPECT_FALSE(fBlik().Visible());
}

TEST_F(ViewerPrint, CopiesRepeatEveryPageAndMarkedRowsPrintAlone) {
    WriteReport("MZ38.txt", {"\fStrana 1", "a", "\fStrana 2", "b"}, 20);
    ParSet("REGISTRY.DTA", "OpakovatTisk", "  2");
    TfPozri v;
    v.LoadReport("MZ38.txt");
    v.PrintToPrinter();
    const std::string page1 = "Strana 1\na\n\f", page2 = "Strana 2\nb\n\f";
    EXPECT_EQ(PdfText("MZ38.pdf"), page1 + page1 + page1 + page2 + page2 + page2);

    // Marked rows print alone, and stay marked; an earlier print is not overwritten.
    ParSet("REGISTRY.DTA", "OpakovatTisk", "");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkDown).Key(kVkInsert).Key(kVkDown).Key(kVkInsert).Key(FunctionKey(10));
        s.Then([&] {
            EXPECT_EQ(v.GetMarkedCount(), 2);
            EXPECT_TRUE(v.IsShownRowMarked(ShownRow(2)));
        });
    });
    v.Finish();
    EXPECT_EQ(PdfText("MZ38_2.pdf"), "a\nb\n\f");
}

TEST_F(ViewerPrint, F9SendsTheBytesOfThePrinterControlFile) {
    Write("prog/2/TEST.dst", "INIT 27 64\r\nNORM 27 80\r\nELIT $1B,$4D\r\nCOND {condensed} 15\r\nXXXX 1 2 3\r\n");
    JobSet("TISKARNA", "TEST");
    JobSet("LPT", "2");
    JobSet("TOPLIST", "1");
    JobSet("DIAKTISK", "k");
    JobSet("F10FF", "A");
    ParSet("REGISTRY.DTA", "Hustota", " 2");
    Write("suple.txt", "\x1Bp0");
    Write("smik.txt", "\x1Di");
    StationSettings s = Station();
    s.Tab = 2;
    UseSettings(s);
    WriteReport("MZ38.txt", {"\fHlava", "Čárka;x\x07"_cp, "\x0FMalé\x12Velké\x10"_cp}, 20);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& sc) { sc.Key(FunctionKey(9)); });
    v.Finish();
    // Kamenický: Č 0x80, á 0xA0, é 0x82.
    const std::string expected = std::string("\x1B@") + "\x1BM" + "\r\n" +  // INIT, elite, TOPLIST
                                 " \fHlava\r\n" + "\r\n" +                   // margin 1 in elite, TOPLIST again
                                 "\x1Bp0" + " \x80\xA0rka;x\r\n" +           // the drawer at the BEL
                                 " \x0F" + "Mal\x82" + "\x1BP" + "\x1Di" + "Velk\x82\r\n" +  // margin before SI
                                 "\f";                                                       // F10FF
    EXPECT_EQ(Read("LPT2.PRN"), expected);
    EXPECT_EQ(v.CurrentPitch(), kPitchNormal);
}

TEST_F(ViewerPrint, APortPrintOfMarkedRowsLeavesNoRowMarked) {
    WriteReport("MZ38.txt", {"a", "b", "c", "d", "e"}, 10);
    TfPozri v;
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkDown).Key(kVkInsert).Key(kVkInsert).Key(kVkDown).Key(kVkInsert).Key(FunctionKey(9));
        s.Then([&] {
            EXPECT_EQ(v.GetMarkedCount(), 0);
            for (int row = 1; row <= 5; ++row) EXPECT_FALSE(v.IsShownRowMarked(ShownRow(row))) << row;
        });
    });
    v.Finish();
    // No control file: the normal sequence DC2 first.
    EXPECT_EQ(Read("LPT1.PRN"), "\x12" "b\r\nc\r\ne\r\n");
}

TEST_F(ViewerPrint, SingleBytesGoToThePort) {
    WriteReport("MZ38.txt", {"a"}, 10);
    JobSet("LPT", "0");
    StationSettings s = Station();
    s.CashDrawerPort = 3;
    UseSettings(s);
    Write("suple.txt", "\x1Bp");
    TfPozri v;
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& sc) {
        sc.Key(kAltCode + FunctionKey(5)).Key(kCtrlCode + FunctionKey(5)).Key(FunctionKey(12));
    });
    v.Finish();
    EXPECT_EQ(Read("LPT1.PRN"), "\r\n\f");
    EXPECT_EQ(Read("LPT3.PRN"), "\x1Bp");
}

TEST_F(ViewerPrint, APortThatCannotBeOpenedEndsThePrint) {
    WriteReport("MZ38.txt", {"a"}, 10);
    JobSet("LPT", "7");
    TfPozri v;
    v.LoadReport("MZ38.txt");
    EXPECT_THROW(v.PrintToPort(), ActionFailed);
    v.Finish();
}

}  // namespace
}  // namespace zido::testing

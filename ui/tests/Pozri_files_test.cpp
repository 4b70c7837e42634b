// The viewer's commands that copy lines into other files: the document
// file, the numbered print file, a chosen file, and another report.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "pozri_fixture.h"
#include "services/common/jobstore.h"
#include "ui/dialogs/InOut.h"
#include "services/common/text.h"

namespace zido::testing {
namespace {

using namespace forms;

class ViewerFiles : public ViewerTest {
protected:
    void Run(TfPozri& v, const std::function<void(ScriptFrontEnd&)>& keys) {
        keys(rig.script);
        rig.script.Key(kVkEscape);
        v.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
    }
    // The chooser's name field starts with the mask; the test types a name instead.
    static void ClearName() { fInOut().Find<Edit>("eSoub")->SetText(""); }
    static std::string Padded(std::string_view text, std::size_t width) { return FitText(text, width); }
};

TEST_F(ViewerFiles, AltF9WritesTheDocumentFile) {
    struct Case {
        const char* what;
        std::string before;  // doklad.txt; "-" for none
        std::function<void(ScriptFrontEnd&)> keys;
        std::string after;   // "-" for none
    };
    const auto lines = [](std::initializer_list<std::string> ls, std::size_t width) {
        std::string out;
        for (const std::string& l : ls) out += Padded(l, width) + "\r\n";
        return out;
    };
    const Case cases[] = {
        {"5 lines asked on the last line write one", "-",
         [](ScriptFrontEnd& s) { s.Key(kVkEnd).Key(kAltCode + FunctionKey(9)).Wait(200).Type("5").Key(kVkReturn); },
         lines({"paty"}, 132)},
        {"two lines from row 2", "-",
         [](ScriptFrontEnd& s) {
             s.Key(kVkDown).Key(kAltCode + FunctionKey(9)).Wait(200).Type("2").Key(kVkReturn);
         },
         lines({"druhy", "treti"}, 132)},
        {"an earlier, longer document keeps no lines of its own", lines({"x", "y", "z"}, 40),
         [](ScriptFrontEnd& s) { s.Key(kAltCode + FunctionKey(9)).Key(kVkReturn); }, lines({"prvni"}, 40)},
        {"0 lines write nothing", "-",
         [](ScriptFrontEnd& s) { s.Key(kAltCode + FunctionKey(9)).Wait(200).Type("0").Key(kVkReturn); }, "-"},
        {"more than 180 past the row write nothing", "-",
         [](ScriptFrontEnd& s) { s.Key(kAltCode + FunctionKey(9)).Wait(200).Type("182").Key(kVkReturn); }, "-"},
        {"leaving the question writes nothing", "-",
         [](ScriptFrontEnd& s) { s.Key(kAltCode + FunctionKey(9)).Key(kVkEscape); }, "-"},
    };
    WriteReport("MZ38.txt", {"prvni", "druhy", "treti", "ctvrty", "paty"}, 30);
    for (const Case& c : cases) {
        messages_.clear();
        std::filesystem::remove(dir_ / "doklad.txt");
        if (c.before != "-") Write("doklad.txt", c.before);
        TfPozri v;
        v.LoadReport("MZ38.txt");
        Run(v, c.keys);
        v.Finish();
        EXPECT_EQ(Exists("doklad.txt") ? Read("doklad.txt") : "-", c.after) << c.what;
        EXPECT_EQ(messages_.messages(), c.after == "-" ? std::vector<std::string>{}
                                                       : std::vector<std::string>{"Doklad je vytvořen v tiscích"_cp})
            << c.what;
    }
}

TEST_F(ViewerFiles, AltF10WritesTheNextNumberedPrintFile) {
    std::filesystem::create_directories(dir_ / "c" / "printer");
    WriteReport("MZ38.txt", {"prvni", "druhý"_cp, "treti", "ctvrty"}, 10);
    JobSet("SPEEDPRN", "999");
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // The marked block: rows 2 and 3.
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkDown).Key(kCtrlCode + 'Y').Key(kVkDown).Key(kCtrlCode + 'K').Key(kAltCode + FunctionKey(10));
    });
    v.Finish();
    EXPECT_EQ(JobGet("SPEEDPRN"), "000");
    // Kamenický ý is 0x98.
    EXPECT_EQ(Read("c/printer/print000.txt"), "druh\x98     \r\ntreti     \r\n");

    // Without the folder the print file cannot be made.
    std::filesystem::remove_all(dir_ / "c" / "printer");
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kAltCode + FunctionKey(10)).Then([&] {
            EXPECT_TRUE(rig.script.Shows("Predešlý tisk není hotový"_cp));
        });
        s.Key(kVkReturn);
    });
    v.Finish();
    EXPECT_EQ(JobGet("SPEEDPRN"), "001");
}

TEST_F(ViewerFiles, CtrlF6WritesLinesIntoAChosenFile) {
    WriteReport("MZ38.txt", {"prvni", "druhy", "treti"}, 10);
    ParSet("REGISTRY.DTA", "Vstupni soubor", "C:\\");
    const std::string line250 = Padded("druhy", 250) + "\r\n" + Padded("treti", 250) + "\r\n";
    TfPozri v;
    v.LoadReport("MZ38.txt");
    // From the current row to the end, into a new file.
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkDown).Key(kCtrlCode + FunctionKey(6)).Click("eSoub").Type("usek.csv").Key(kVkReturn);
    });
    EXPECT_EQ(Read("c/USEK.TXT"), line250);
    EXPECT_EQ(ParGet("REGISTRY.DTA", "Vstupni soubor"), "C:\\USEK.CSV");

    // Into the existing file: appended.
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkDown).Key(kCtrlCode + FunctionKey(6)).Click("eSoub").Type("usek").Key(kVkReturn);
        s.Then([&] { EXPECT_TRUE(rig.script.Shows("Soubor C:\\USEK.TXT již existuje"_cp)); });
        s.Click("rbVyber2").Key(kVkReturn);
    });
    EXPECT_EQ(Read("c/USEK.TXT"), line250 + line250);

    // "Přepsat" rewrites it; the marked block gives the lines.
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kVkHome).Key(kCtrlCode + 'Y').Key(kCtrlCode + 'K');
        s.Key(kCtrlCode + FunctionKey(6)).Click("eSoub").Type("usek").Key(kVkReturn);
        s.Click("rbVyber1").Key(kVkReturn);
    });
    v.Finish();
    EXPECT_EQ(Read("c/USEK.TXT"), Padded("prvni", 250) + "\r\n");
}

TEST_F(ViewerFiles, CtrlF6RefusesToWriteIntoTheOpenReport) {
    Write("drives.map", "C:  " + (dir_ / "c").string() + "\nD:  " + dir_.string() + "\n");
    ResetFolderCaches();
    WriteReport("MZ38.txt", {"prvni"}, 10);
    const std::string before = Read("MZ38.txt");
    ParSet("REGISTRY.DTA", "Vstupni soubor", "D:\\");
    TfPozri v;
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + FunctionKey(6)).Click("eSoub").Type("mz38").Key(kVkReturn);
        // The chooser comes again; leaving it ends the command.
        s.Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &fInOut()); }).Key(kVkEscape);
    });
    v.Finish();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Určete jiný soubor, nemůžu přepsat sám sebe"_cp});
    EXPECT_EQ(Read("MZ38.txt"), before);
}

TEST_F(ViewerFiles, CtrlF2OpensAnotherReport) {
    WriteReport("MZ38.txt", {"prvni", "druhy"}, 10);
    WriteReport("jina.txt", {"jina sestava", "a", "b"}, 20);
    Write("prazdna.txt", "ab");
    TfPozri v;
    v.LoadReport("MZ38.txt");
    Run(v, [&](ScriptFrontEnd& s) {
        // A file of 2 bytes is ignored.
        s.Key(kCtrlCode + FunctionKey(2)).Click("eSoub").Then(ClearName).Type("prazdna.txt").Key(kVkReturn);
        s.Then([&] { EXPECT_EQ(v.LineLength(), 10); });
        s.Key(kVkDown).Key(kVkInsert);
        s.Key(kCtrlCode + FunctionKey(2)).Click("eSoub").Then(ClearName).Type("jina.txt").Key(kVkReturn);
        s.Then([&] {
            EXPECT_EQ(v.GetRowCount(), 3);
            EXPECT_EQ(v.LineLength(), 20);
            EXPECT_EQ(v.GetCurrentRow(), 1);
            EXPECT_EQ(v.GetMarkedCount(), 0);
            EXPECT_TRUE(rig.script.Shows("jina sestava"));
        });
    });
    v.Finish();
}

}  // namespace
}  // namespace zido::testing

// The listings of the employee list on the demo company, each through the
// script front end and compared line for line with its expected file in
// listings/ beside this test (UTF-8; "<dnes>" stands for today's date).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "employees/PR.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "platform/forms/string_grid.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/keyfiles.h"
#include "services/common/message_capture.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "tools/demodata/DemoData.h"
#include "ui/pozri/Pozri_.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

std::string ListingFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lines of a report in UTF-8 without their trailing blanks, today's
// date replaced by "<dnes>".
std::vector<std::string> ReportLines(const std::string& cp1250) {
    std::vector<std::string> lines;
    std::istringstream in(cp1250);
    const std::string today = TodayText();
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (std::size_t at; (at = line.find(today)) != std::string::npos;) line.replace(at, today.size(), "<dnes>");
        lines.push_back(Cp1250ToUtf8(CutBlanksRight(line)));
    }
    return lines;
}

std::vector<std::string> Expected(const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(ListingFileText(fs::path(ZIDO_LISTINGS_EXPECTED) / name));
    for (std::string line; std::getline(in, line);) lines.push_back(line == "<ff>" ? "\f" : line);
    return lines;
}

// The employee list's grid.
StringGrid& Grid() { return *fPr().Find<StringGrid>("sgRol"); }

class DemoListings : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ASSERT_TRUE(static_cast<bool>(MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, ListingFileText(ZIDO_DEMO_DATA_SET))));
        ResetFolderCaches();
        // Short pages, so that ten employees fill more than one.
        StationSettings s = Settings();
        s.PageLines = 12;
        s.MONPAR = "MODRÁ LOUKA S.R.O.      "_cp;
        settings_.reset();
        settings_.emplace(s);
        // The organisation's name in the station's three parts of 8 characters.
        JobSet("ZAK1", "Modrá lo"_cp);
        JobSet("ZAK2", "uka s.r.");
        JobSet("ZAK3", "o.");
    }
    // Opens the list of the demo company and runs the keys on it.
    void RunOnList(const std::function<void(ScriptFrontEnd&)>& keys) {
        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        keys(rig.script);
        rig.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
    }
    std::vector<std::string> Report(const std::string& name) const { return ReportLines(Read(name + ".TXT")); }
    ScopedMessageCapture messages_;
};

TEST_F(DemoListings, EveryEmployeeInTwoLines) {
    RunOnList([](ScriptFrontEnd& s) { s.Key(kCtrlCode + 'O'); });
    EXPECT_EQ(Report("PR02"), Expected("PR02.txt"));
}

TEST_F(DemoListings, HolidayStillToTake) {
    RunOnList([](ScriptFrontEnd& s) { s.Key(kCtrlCode + 'N'); });
    EXPECT_EQ(Report("PR12"), Expected("PR12.txt"));
}

TEST_F(DemoListings, AverageHeadcountOfAPeriod) {
    RunOnList([](ScriptFrontEnd& s) { s.Key(kCtrlCode + 'S').Type("012026").Key(kVkDown).Type("06").Key(kVkReturn); });
    EXPECT_EQ(Report("PR15"), Expected("PR15.txt"));
}

// The forms of May 2026 for every category, and the pay-data form without
// category 2; the kept month comes back as the next dialog's value.
TEST_F(DemoListings, AttendanceSheetOfAMonth) {
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'H').Key(kVkReturn).Type("5").Key(kVkDown).Type("2026").Key(kVkReturn);
    });
    EXPECT_EQ(Report("PR10"), Expected("PR10.txt"));
}

TEST_F(DemoListings, PayDataFormOfAMonth) {
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'T').Type("2").Key(kVkReturn).Type("5").Key(kVkDown).Type("2026").Key(kVkReturn);
    });
    EXPECT_EQ(Report("MZZ84"), Expected("MZZ84.txt"));
}

// By cost centre and name, numbered within each centre, category 1 only,
// with the birth numbers (a woman's month raised by 50) and the total at
// the end.
TEST_F(DemoListings, SelectionByCentreWithItsTotal) {
    RunOnList([](ScriptFrontEnd& s) {
        // The numbered fields stand under the dialogs.
        s.Key(kCtrlCode + 'P').Then([&s] {
            EXPECT_TRUE(s.Shows("  9:Střed."_cp)) << s.ScreenText();
            EXPECT_TRUE(s.Shows("111:Podpis")) << s.ScreenText();
            EXPECT_FALSE(Grid().Visible());
        });
        s.Type("9 2").Key(kVkReturn).Type("a");
        s.Type("1 2 9 11 5").Key(kVkReturn).Type("a");
        s.Type("11").Key(kVkReturn).Type("1").Key(kVkReturn).Type("1").Key(kVkReturn).Key(kVkReturn);
        // The selection stands on the chart while it is confirmed.
        s.Then([&s] {
            const auto heading = s.Find("Vybírat se bude podle :"_cp), selection = s.Find("Kateg.            1.00  -          1.00");
            ASSERT_TRUE(heading && selection) << s.ScreenText();
            EXPECT_LT(heading->row, selection->row);
        });
        s.Type("a");
        s.Key(kVkReturn).Key(kVkReturn).Type("n");
        s.Then([] { EXPECT_TRUE(Grid().Visible() && Grid().Focused()); });
    });
    EXPECT_EQ(Report("PR03"), Expected("PR03-centre.txt"));
}

// The town from "PAR" on, a page per cost centre (break of 5), a title of
// its own and the signature column with its empty lines.
TEST_F(DemoListings, SelectionWithBreaksAndSignatures) {
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'P').Type("9 2").Key(kVkReturn).Type("a");
        s.Type("1 2 7 111").Key(kVkReturn).Type("a");
        s.Type("7").Key(kVkReturn).Type("par").Key(kVkReturn).Key(kVkReturn).Key(kVkReturn).Type("a");
        s.Type("5").Key(kVkReturn).Type("PODPISY PRACOVNÍKŮ"_cp).Key(kVkReturn);
    });
    EXPECT_EQ(Report("PR03"), Expected("PR03-break.txt"));
}

TEST_F(DemoListings, SelectionLeftWithEscFindsNobody) {
    RunOnList([](ScriptFrontEnd& s) { s.Key(kCtrlCode + 'P').Key(kVkEscape); });
    EXPECT_EQ(Report("PR03"), (std::vector<std::string>{Cp1250ToUtf8("OPIS PRACOVNÍKŮ S VÝBĚREM    ze dne <dnes>"_cp), "Nic se nevybralo."}));
}

// Labels two across of the post codes 53002 to 53003 (compared as numbers): an
// odd count leaves the last alone in its row.
TEST_F(DemoListings, AddressLabelsOfAPostCode) {
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'A').Type("n").Type("2").Key(kVkReturn).Type("a");
        s.Type("8").Key(kVkReturn).Type("53002").Key(kVkReturn).Type("53003").Key(kVkReturn).Key(kVkReturn);
        // The labels' selection: the heading at the foot of the chart, the
        // selections high above it; the list's grid hidden meanwhile.
        s.Then([&s] {
            // (The blanks after the heading tell it from the question below.)
            const auto heading = s.Find("Vybírat se bude podle   "_cp), selection = s.Find("53002 - 53003");
            ASSERT_TRUE(heading && selection) << s.ScreenText();
            EXPECT_GT(heading->row, selection->row + 20);
            EXPECT_FALSE(s.Shows("Vybírat se bude podle :"_cp));
            EXPECT_FALSE(Grid().Visible());
        });
        s.Type("a");
        s.Key(kVkReturn);
        s.Then([] {
            EXPECT_TRUE(Grid().Visible());
            EXPECT_TRUE(Grid().Focused());
        });
    });
    EXPECT_EQ(Report("PR04"), Expected("PR04-normal.txt"));
}

TEST_F(DemoListings, ControlLabelsCondensed) {
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'A').Type("a").Type("1").Key(kVkReturn).Type("a");
        s.Type("9").Key(kVkReturn).Type("00300").Key(kVkReturn).Type("00300").Key(kVkReturn).Key(kVkReturn).Type("a");
        s.Type("06").Key(kVkDown).Type("2026").Key(kVkReturn);
        s.Key(kVkDown).Key(kVkReturn);
    });
    EXPECT_EQ(Report("PR04"), Expected("PR04-condensed.txt"));
}

// The sticker sheet with 3 top lines and an indent of 5; the density and
// the condensed font are back as they were afterwards.
TEST_F(DemoListings, StickerSheetKeepsThePrintSettings) {
    ParSet("REGISTRY.DTA", "Hustota", "1");
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'A').Type("n").Type("1").Key(kVkReturn).Type("a").Key(kVkReturn);
        s.Key(kVkDown).Key(kVkDown).Key(kVkReturn);
        s.Type("3").Key(kVkDown).Type("5").Key(kVkReturn);
    });
    EXPECT_EQ(Report("PR04"), Expected("PR04-sheet.txt"));
    EXPECT_EQ(JobGet("mzsamho"), "3");
    EXPECT_EQ(JobGet("mzsamlo"), "5");
    EXPECT_EQ(ParGet("REGISTRY.DTA", "Hustota"), "1");
    EXPECT_EQ(ParGet("cond.fnt", "Height"), ParGet(ProgPath("\\2\\cond.fnt"), "Height"));
    EXPECT_EQ(ParGet("cond.fnt", "Width"), ParGet(ProgPath("\\2\\cond.fnt"), "Width"));
}

// A period beyond the month tables gets the message and the dialog again;
// a first month after the last brings the dialog back without a message.
TEST_F(DemoListings, AverageHeadcountAsksAgainForAPeriodOutsideTheYear) {
    RunOnList([](ScriptFrontEnd& s) {
        s.Key(kCtrlCode + 'S').Type("132026").Key(kVkDown).Type("14").Key(kVkReturn);
        s.Type("052026").Key(kVkDown).Type("03").Key(kVkReturn);
        s.Type("012026").Key(kVkDown).Type("06").Key(kVkReturn);
    });
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné období: měsíce musí být 01 až 12 a rok čtyřmístný."_cp});
    EXPECT_EQ(Report("PR15"), Expected("PR15.txt"));
}

// The holiday listing printed from the viewer (F10) into a PDF of two
// pages, which a PDF reader gives back as the report's text.
TEST_F(DemoListings, HolidayStillToTakePrintsToAPdf) {
    RunOnList([](ScriptFrontEnd& s) { s.Key(kCtrlCode + 'N'); });
    // Condensed print, so that a line of 100 characters fits the page.
    ParSet("REGISTRY.DTA", "Hustota", "3");
    TfPozri viewer;
    viewer.LoadReport("PR12.TXT");
    rig.script.Key(FunctionKey(10)).Key(kVkEscape);
    viewer.ShowModal();
    viewer.Finish();
    ASSERT_TRUE(fs::exists(dir_ / "PR12.pdf"));
    std::string text;
    if (FILE* p = ::popen(("pdftotext -layout '" + (dir_ / "PR12.pdf").string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
        ::pclose(p);
    }
    // pdftotext lays the columns out again and ends each page with a form
    // feed: the texts of the lines are compared with runs of blanks as one
    // blank, without empty lines and form feeds.
    auto words = [](std::string line) {
        std::erase(line, '\f');
        std::string out;
        for (char c : line)
            if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    };
    std::vector<std::string> pdfLines, expected;
    std::istringstream in(text);
    const std::string today = Cp1250ToUtf8(TodayText());
    for (std::string line; std::getline(in, line);) {
        for (std::size_t at; (at = line.find(today)) != std::string::npos;) line.replace(at, today.size(), "<dnes>");
        if (!words(line).empty()) pdfLines.push_back(words(line));
    }
    for (const std::string& line : Expected("PR12.txt"))
        if (!words(line).empty()) expected.push_back(words(line));
    ASSERT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    EXPECT_EQ(pdfLines, expected);
}

}  // namespace
}  // namespace zido::testing

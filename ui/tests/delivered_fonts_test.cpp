// The print fonts the program folder delivers: a report printed in its three
// pitches gives three different character widths in the PDF, and a line of
// 80 normal characters still fits the printable width of the paper.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "pozri_fixture.h"
#include "services/common/tests/readonly_folder.h"
#include "services/common/reports.h"

namespace zido::testing {
namespace {

// A word of a PDF as pdftotext places it: its left and right edge in points.
struct PdfWord {
    double left = 0, right = 0;
    std::string text;
};

std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
    const std::string command = "pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null";
    std::string html;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) html.append(buffer, n);
        ::pclose(p);
    }
    std::vector<PdfWord> words;
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (std::sregex_iterator i(html.begin(), html.end(), word), end; i != end; ++i)
        words.push_back({std::stod((*i)[1]), std::stod((*i)[2]), (*i)[3]});
    return words;
}

class DeliveredFonts : public ViewerTest {};

TEST_F(DeliveredFonts, TheThreePitchesPrintInThreeWidths) {
    // The program folder of the repository, and no font files of the station
    // yet: the print copies the delivered ones.
    CopyReadOnly(ZIDO_DELIVERED_PROGRAM_FOLDER, dir_ / "delivered");
    Write("prog.adr", ProgramFolder("delivered") + "\r\n");
    ResetFolderCaches();
    ASSERT_FALSE(Exists("norm.fnt"));
    const std::string line80(80, 'N'), line100(100, 'E'), line130(130, 'C');
    WriteReport("SIRKA.txt",
                {std::string(1, kReportNormalPitch) + line80, std::string(1, kReportElite) + line100,
                 std::string(1, kReportCondensed) + line130},
                131);
    TfPozri v;
    v.LoadReport("SIRKA.txt");
    v.PrintToPrinter();
    v.Finish();
    EXPECT_TRUE(Exists("norm.fnt") && Exists("12zn.fnt") && Exists("cond.fnt"));

    const std::vector<PdfWord> words = PdfWords(dir_ / "SIRKA.pdf");
    ASSERT_EQ(words.size(), 3u) << "every line prints whole on its own line";
    const double normal = (words[0].right - words[0].left) / 80;
    const double elite = (words[1].right - words[1].left) / 100;
    const double condensed = (words[2].right - words[2].left) / 130;
    EXPECT_EQ(words[0].text, line80);
    EXPECT_EQ(words[1].text, line100);
    EXPECT_EQ(words[2].text, line130);
    EXPECT_GT(normal, elite * 1.1);
    EXPECT_GT(elite, condensed * 1.1);
    // A4 is 595 points wide: each full line stays inside the paper.
    EXPECT_LT(words[0].right, 595);
    EXPECT_LT(words[1].right, 595);
    EXPECT_LT(words[2].right, 595);
    MakeWritable(dir_ / "delivered");
}

// A report wider than the page is never wrapped: it prints at the next
// narrower pitch that holds it, or landscape, and a report wider than even
// landscape in condensed pitch is squeezed to the page.
TEST_F(DeliveredFonts, AReportWiderThanThePagePrintsNarrowerOrLandscape) {
    CopyReadOnly(ZIDO_DELIVERED_PROGRAM_FOLDER, dir_ / "delivered");
    Write("prog.adr", ProgramFolder("delivered") + "\r\n");
    ResetFolderCaches();
    struct Case {
        const char* what;
        char pitch;
        int characters;
        double pageWidth;    // points: A4 portrait 595, landscape 842
        double letterAbout;  // points a letter, within a tenth
    } const cases[] = {
        {"80 in normal pitch as written", kReportNormalPitch, 80, 595, 6.96},
        {"100 in normal pitch at elite", kReportNormalPitch, 100, 595, 5.52},
        {"120 in normal pitch at condensed", kReportNormalPitch, 120, 595, 4.08},
        {"160 in condensed pitch landscape", kReportCondensed, 160, 842, 4.08},
        {"180 in elite pitch landscape condensed", kReportElite, 180, 842, 4.08},
        {"260 in condensed pitch squeezed landscape", kReportCondensed, 260, 842, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line(static_cast<std::size_t>(c.characters), 'W');
        WriteReport("SIROKA.txt", {std::string(1, c.pitch) + line, std::string(1, c.pitch) + "konec"}, 300);
        std::filesystem::remove(dir_ / "SIROKA.pdf");
        TfPozri v;
        v.LoadReport("SIROKA.txt");
        v.PrintToPrinter();
        v.Finish();
        const std::vector<PdfWord> words = PdfWords(dir_ / "SIROKA.pdf");
        ASSERT_EQ(words.size(), 2u) << "the wide line prints whole on its own line";
        EXPECT_EQ(words[0].text, line);
        EXPECT_LT(words[0].right, c.pageWidth);
        if (c.pageWidth > 600) {
            EXPECT_GT(words[0].right, 595);
        }
        if (c.letterAbout > 0) {
            EXPECT_NEAR((words[0].right - words[0].left) / c.characters, c.letterAbout, 0.1);
        }
    }
    MakeWritable(dir_ / "delivered");
}

}  // namespace
}  // namespace zido::testing

// The print job: what it records, how it measures, and the PDF it writes.
#include "platform/print/print_job.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "platform/print/pdf.h"
#include "platform/print/tests/temp_folder.h"
#include "services/codepage.h"
#include "services/cp.h"

namespace zido::print {
namespace {

// The text of a PDF as pdftotext reads it back, in code page 1250, split
// into pages at its form feeds, each page into lines without blank ones.
std::vector<std::vector<std::string>> PdfPages(const std::string& file) {
    std::string out;
    if (FILE* p = ::popen(("pdftotext -layout '" + file + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    auto end_line = [&] {
        const std::string t = Utf8ToCp1250(line);
        const std::size_t first = t.find_first_not_of(' ');
        if (first != std::string::npos) pages.back().push_back(t.substr(first, t.find_last_not_of(' ') - first + 1));
        line.clear();
    };
    for (char c : out) {
        if (c == '\n') {
            end_line();
        } else if (c == '\f') {
            end_line();
            pages.emplace_back();
        } else {
            line += c;
        }
    }
    end_line();
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

TEST(PrintJob, RecordsWhatIsDrawnPageByPage) {
    PrintJob job("Výplatní listina"_cp);
    EXPECT_EQ(job.PageCount(), 1);
    PrintFont bold;
    bold.bold = true;
    job.Text(100, 200, "Mzda"_cp, bold);
    job.Line(100, 260, 900, 260, 3);
    job.NewPage();
    job.Rectangle(10, 20, 30, 40);
    job.Picture(0, 0, 100, 100, std::make_shared<image::RgbImage>());  // empty: left out
    job.Text(5, 6, "Strana 2"_cp, PrintFont{});

    ASSERT_EQ(job.PageCount(), 2);
    ASSERT_EQ(job.Pages()[0].items.size(), 2u);
    ASSERT_EQ(job.Pages()[1].items.size(), 2u);
    const std::vector<TextItem> first = job.TextsOf(0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].x, 100);
    EXPECT_EQ(first[0].y, 200);
    EXPECT_EQ(first[0].text, "Mzda");
    EXPECT_TRUE(first[0].font.bold);
    EXPECT_EQ(std::get<LineItem>(job.Pages()[0].items[1]).width, 3);
    EXPECT_EQ(job.TextsOf(1)[0].text, "Strana 2");
    EXPECT_TRUE(job.TextsOf(2).empty());
}

TEST(PrintJob, PaperAndFontSizesInDots) {
    struct Case {
        PageSetup setup;
        int width, height;
    };
    const Case cases[] = {
        {{300, 300, Orientation::Portrait}, 2480, 3508},
        {{300, 300, Orientation::Landscape}, 3508, 2480},
        {{600, 600, Orientation::Portrait}, 4961, 7016},
        {{72, 72, Orientation::Portrait}, 595, 842},
    };
    for (const Case& c : cases) {
        PrintJob job("x", c.setup);
        EXPECT_EQ(job.PageWidth(), c.width) << c.setup.dpiX;
        EXPECT_EQ(job.PageHeight(), c.height) << c.setup.dpiX;
    }
    EXPECT_EQ(PointsToDots(10, 300), 42);
    EXPECT_EQ(PointsToDots(8, 300), 33);
    EXPECT_EQ(PointsToDots(12, 72), 12);
}

TEST(PrintJob, AWidthGivesThePitch) {
    PrintJob job("x");
    PrintFont font;
    font.height = 50;
    font.width = 25;  // 80 characters of 25 dots fill 20 cm at 300 dpi
    EXPECT_NEAR(job.TextWidth("0123456789", font), 250, 1);
    EXPECT_NEAR(job.Metrics(font).averageWidth, 25, 1);
    font.width = 15;
    EXPECT_NEAR(job.TextWidth(std::string(130, 'M'), font), 1950, 2);
    // Without a width the face keeps its own proportions; the lines of a
    // font stand more than its height apart.
    font.width = 0;
    const FontMetrics m = job.Metrics(font);
    EXPECT_GT(m.averageWidth, 10);
    EXPECT_GE(m.lineHeight, 50);
    EXPECT_GT(m.ascent, m.descent);
}

class Pdf : public testing::TempFolderTest {};

TEST_F(Pdf, TextComesBackPageByPage) {
    PrintJob job("Rekapitulace"_cp);
    PrintFont font;
    font.face = "Courier New";
    font.height = 42;
    job.Text(150, 150, "Výplatní listina za březen"_cp, font);
    job.Text(150, 250, "Příliš žluťoučký kůň 12 345,00"_cp, font);
    job.Line(150, 300, 2000, 300);
    job.NewPage();
    job.Text(150, 150, "Strana 2: § € – Ď Ť Ň"_cp, font);
    job.NewPage();
    job.Text(150, 150, "Tabulka\tse\fznaky"_cp, font);

    ASSERT_EQ(WritePdf(job, "sestava.pdf"), 0);
    EXPECT_EQ(Read("sestava.pdf").substr(0, 5), "%PDF-");
    const std::vector<std::vector<std::string>> pages = PdfPages("sestava.pdf");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], (std::vector<std::string>{"Výplatní listina za březen"_cp,
                                                   "Příliš žluťoučký kůň 12 345,00"_cp}));
    EXPECT_EQ(pages[1], (std::vector<std::string>{"Strana 2: § € – Ď Ť Ň"_cp}));
    // Control characters print as blanks.
    EXPECT_EQ(pages[2], (std::vector<std::string>{"Tabulka se znaky"_cp}));
}

// A report's frame drawn with the DOS code page's bytes prints as lines.
TEST_F(Pdf, AReportsFramePrintsAsLines) {
    PrintJob job("Prikaz");
    PrintFont font;
    font.face = "Courier New";
    job.Text(150, 150, "\xC9\xCD\xCD\xCD\xCD\xBB", font);
    job.Text(150, 200, std::string("\xBA") + "Účet"_cp + "\xBA", font);
    job.Text(150, 250, "\xC8\xCD\xCD\xCD\xCD\xBC", font);
    ASSERT_EQ(WritePdf(job, "prikaz.pdf"), 0);
    std::string out;
    if (FILE* p = ::popen("pdftotext -layout prikaz.pdf - 2>/dev/null", "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    auto utf8 = [](const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); };
    EXPECT_NE(out.find(utf8(u8"╔════╗")), std::string::npos) << out;
    EXPECT_NE(out.find(utf8(u8"║Účet║")), std::string::npos) << out;
    EXPECT_NE(out.find(utf8(u8"╚════╝")), std::string::npos) << out;
}

TEST_F(Pdf, AFailedWriteLeavesTheOldFile) {
    Write("stary.pdf", "old");
    PrintJob job("x");
    EXPECT_EQ(WritePdf(job, "chybi/novy.pdf"), os::kErrPathNotFound);
    EXPECT_EQ(Read("stary.pdf"), "old");
    // An empty job is one blank page.
    ASSERT_EQ(WritePdf(job, "stary.pdf"), 0);
    EXPECT_EQ(Read("stary.pdf").substr(0, 5), "%PDF-");
    EXPECT_EQ(std::filesystem::directory_iterator(dir_)->path().filename(), "stary.pdf");
}

}  // namespace
}  // namespace zido::print

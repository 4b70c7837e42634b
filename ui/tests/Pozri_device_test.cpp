// The printer as a text device: lines, pages, tabs and the right edge.
#include <gtest/gtest.h>

#include "platform/print/print_job.h"
#include "services/common/PrintDevice.h"

namespace zido::testing {
namespace {

class TextDeviceTest : public ::testing::Test {
protected:
    print::PrintJob job{"device"};
    TextDevice device{job};
    int line = job.Metrics(device.Font()).lineHeight;
    int left = device.AreaLeft();
    int top = device.AreaTop();

    std::vector<print::TextItem> Texts(int page) const { return job.TextsOf(page); }
};

TEST_F(TextDeviceTest, LineFeedsGoDownTheLinesAndCarriageReturnsDoNothing) {
    device.Write("A\r\nB\r\n\r\nC");
    ASSERT_EQ(job.PageCount(), 1);
    const auto texts = Texts(0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].y, top);
    EXPECT_EQ(texts[1].y, top + line);
    EXPECT_EQ(texts[2].y, top + 3 * line);
    for (const auto& t : texts) EXPECT_EQ(t.x, left);
}

TEST_F(TextDeviceTest, FormFeedsBeginPagesOnlyWhenSomethingFollows) {
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> pages;
    };
    const Case cases[] = {
        {"\fA", {{"A"}}},
        {"A\fB", {{"A"}, {"B"}}},
        {"A\f", {{"A"}}},
        {"A\f\fB", {{"A"}, {"B"}}},
        {"\n\n\fA", {{"A"}}},
    };
    for (const Case& c : cases) {
        print::PrintJob j("pages");
        TextDevice d(j);
        d.Write(c.text);
        std::vector<std::vector<std::string>> pages;
        for (int p = 0; p < j.PageCount(); ++p) {
            pages.emplace_back();
            for (const auto& t : j.TextsOf(p)) pages.back().push_back(t.text);
        }
        EXPECT_EQ(pages, c.pages) << c.text;
        // A new page begins at its top.
        EXPECT_EQ(j.TextsOf(j.PageCount() - 1).front().y, d.AreaTop()) << c.text;
    }
}

TEST_F(TextDeviceTest, TabsGoToTheNextMultipleOfEightCharacters) {
    device.Write("AB\tC\t\tD");
    const int step = 8 * job.Metrics(device.Font()).averageWidth;
    const auto texts = Texts(0);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1].x, left + step);
    EXPECT_EQ(texts[2].x, left + 3 * step);
}

TEST_F(TextDeviceTest, TextWiderThanThePageContinuesOnTheNextLine) {
    const std::string wide(400, 'W');
    device.Write(wide);
    const auto texts = Texts(0);
    ASSERT_GE(texts.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        joined += texts[i].text;
        EXPECT_EQ(texts[i].y, top + static_cast<int>(i) * line);
        EXPECT_LE(job.TextWidth(texts[i].text, device.Font()), job.PageWidth() - 2 * left);
    }
    EXPECT_EQ(joined, wide);
}

TEST_F(TextDeviceTest, AFullPageContinuesOnTheNextOne) {
    const int per_page = (job.PageHeight() - 2 * top) / line;
    for (int i = 0; i <= per_page; ++i) device.Write("x\n");
    ASSERT_EQ(job.PageCount(), 2);
    EXPECT_EQ(static_cast<int>(Texts(0).size()), per_page);
    EXPECT_EQ(Texts(1).size(), 1u);
    EXPECT_EQ(Texts(1).front().y, top);
}

TEST_F(TextDeviceTest, BlanksTakeRoomButDrawNothing) {
    device.Write("   ");
    device.Write("A");
    const auto texts = Texts(0);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "A");
    EXPECT_EQ(texts[0].x, left + job.TextWidth("   ", device.Font()));
}

}  // namespace
}  // namespace zido::testing

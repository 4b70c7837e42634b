// The processing-state record of "MZRozpr.dta": its bytes, the default a
// missing file stands for, the period label, and the reads and writes of
// the main window and the gates, damaged files included.
#include "services/common/ProcessingStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/os/clock.h"
#include "services/common/tests/paths_fixture.h"
#include "app/shell/tests/prog_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

const auto Record = testing::StageOf;
const auto StageBytes = testing::BytesOf;

class Stage : public testing::WorkFolderTest {
protected:
    os::ManualClock clock_{{2031, 7, 15, 9, 30, 0, 0}};
    os::ScopedClock use_clock_{clock_};
};

TEST(StageRecord, BytesOfTheRecordAndThePeriodLabel) {
    EXPECT_EQ(StageBytes(Record("NR", "03", "2026", 'F')), std::string("\x02NR\x02"
                                                                  "03\x04"
                                                                  "2026F",
                                                                  12));
    EXPECT_EQ(PeriodLabelOf(Record("HM", "11", "2027", '0')), "Nastavené období : 11/2027"_cp);
}

TEST_F(Stage, MainWindowReadOfTheFile) {
    struct Case {
        const char* what;
        std::optional<std::string> content;  // nothing: no file
        std::string stage;                   // the bytes read
        std::size_t messages;
        std::optional<std::string> content_after;
    };
    const std::string nr = StageBytes(Record("NR", "03", "2026", 'F'));
    const std::string fallback = StageBytes(Record("CM", "01", "2031", '0'));
    const Case cases[] = {
        {"a missing file is created empty", std::nullopt, fallback, 0, ""},
        {"an empty file stays empty", "", fallback, 0, ""},
        {"the record", nr, nr, 0, nr},
        {"a longer file: its first record", nr + nr, nr, 0, nr + nr},
        {"a record cut short is reported and left alone", nr.substr(0, 5), fallback, 1, nr.substr(0, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "MZRozpr.dta");
        messages_.clear();
        if (c.content) Write("MZRozpr.dta", *c.content);
        EXPECT_EQ(StageBytes(ReadStageForDisplay()), c.stage);
        EXPECT_EQ(messages_.messages().size(), c.messages);
        ASSERT_TRUE(Exists("MZRozpr.dta"));
        EXPECT_EQ(Read("MZRozpr.dta"), *c.content_after);
    }
}

TEST_F(Stage, MissingDataFolderGivesTheDefaultAndAMessage) {
    Write("data.adr", ProgramFolder("chybi") + "\r\n");
    EXPECT_EQ(StageBytes(ReadStageForDisplay()), StageBytes(Record("CM", "01", "2031", '0')));
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_NE(messages_.messages()[0].find("MZRozpr.dta"), std::string::npos) << messages_.messages()[0];
}

TEST_F(Stage, GateReadsAndWritesUnderTheLock) {
    // The gross-wage gate takes nothing from a missing file and creates none.
    std::optional<tProcessingStage> read;
    ASSERT_TRUE(ReadStageLocked(read));
    EXPECT_FALSE(read);
    EXPECT_FALSE(Exists("MZRozpr.dta"));

    // The month-closing gate creates the default record.
    tProcessingStage stage;
    ASSERT_TRUE(ReadOrCreateStage(stage));
    EXPECT_EQ(StageBytes(stage), StageBytes(Record("CM", "01", "2031", '0')));
    EXPECT_EQ(Read("MZRozpr.dta"), StageBytes(stage));

    const tProcessingStage closing = Record("NR", "01", "2031", 'A');
    ASSERT_TRUE(WriteStage(closing));
    EXPECT_EQ(Read("MZRozpr.dta"), StageBytes(closing));
    ASSERT_TRUE(ReadStageLocked(read));
    ASSERT_TRUE(read);
    EXPECT_EQ(StageBytes(*read), StageBytes(closing));
    ASSERT_TRUE(ReadOrCreateStage(stage));
    EXPECT_EQ(StageBytes(stage), StageBytes(closing));

    // A part of a record after the whole one is refused naming the file,
    // which is left as it is.
    Write("MZRozpr.dta", StageBytes(closing) + "x");
    messages_.clear();
    EXPECT_FALSE(ReadStageLocked(read));
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Soubor MZRozpr.dta je poškozen (neúplná věta)."_cp}));
    EXPECT_EQ(Read("MZRozpr.dta"), StageBytes(closing) + "x");
}

}  // namespace
}  // namespace zido

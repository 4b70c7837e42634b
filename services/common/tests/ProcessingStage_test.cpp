// The processing state "MZRozpr.dta": only a missing or empty file is a new
// data folder; a file that exists and cannot be read whole stops every
// module that needs the period, and stays as it is.
#include "services/common/ProcessingStage.h"

#include <gtest/gtest.h>

#include <cstring>

#include "paths_fixture.h"
#include "services/common/paths.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

class ProcessingStage : public DataFolderTest {};

std::string Bytes(const tProcessingStage& s) { return std::string(reinterpret_cast<const char*>(&s), sizeof s); }

TEST_F(ProcessingStage, OnlyAMissingOrEmptyFileIsANewDataFolder) {
    const std::string sound = Bytes(StageOf("CM", "12", "2025", 'C'));
    EXPECT_TRUE(StageFileSound());  // missing
    Write("data/MZRozpr.dta", "");
    EXPECT_TRUE(StageFileSound());
    tProcessingStage stage;
    ASSERT_TRUE(ReadOrCreateStage(stage));
    EXPECT_EQ(Bytes(stage), Bytes(DefaultStage()));
    Write("data/MZRozpr.dta", sound);
    ASSERT_TRUE(ReadOrCreateStage(stage));
    EXPECT_EQ(Bytes(stage), sound);
    EXPECT_TRUE(messages_.messages().empty());

    const std::string path = DataPath("MZRozpr.dta");
    const std::string unreadable = " Období zpracování nelze určit, nic nebylo zapsáno; obnovte soubor ze zálohy."_cp;
    const std::string noPeriod = "Soubor "_cp + path + " je poškozen: jeho věta neudává platné období."_cp + unreadable;
    std::string month13 = sound, lengthByte = sound;
    month13.replace(4, 2, "13");
    lengthByte[0] = 9;
    struct Case {
        std::string what, content, message;
    } const cases[] = {
        {"cut to 5 bytes", sound.substr(0, 5), "Soubor "_cp + path + " je poškozen: má 5 B, věta stavu zpracování má 12 B."_cp + unreadable},
        {"cut to 11 bytes", sound.substr(0, 11), "Soubor "_cp + path + " je poškozen: má 11 B, věta stavu zpracování má 12 B."_cp + unreadable},
        {"random bytes", std::string(12, '\xA5'), noPeriod},
        {"month 13", month13, noPeriod},
        {"a length beyond its field", lengthByte, noPeriod},
    };
    for (const Case& c : cases) {
        Write("data/MZRozpr.dta", c.content);
        messages_.clear();
        EXPECT_FALSE(StageFileSound()) << c.what;
        std::optional<tProcessingStage> locked;
        EXPECT_FALSE(ReadStageLocked(locked)) << c.what;
        EXPECT_FALSE(ReadOrCreateStage(stage)) << c.what;
        // The main window shows the default period after the message.
        EXPECT_EQ(Bytes(ReadStageForDisplay()), Bytes(DefaultStage())) << c.what;
        EXPECT_EQ(messages_.messages(), std::vector<std::string>(4, c.message)) << c.what;
        EXPECT_EQ(Read("data/MZRozpr.dta"), c.content) << c.what;
    }
}

}  // namespace
}  // namespace zido::testing

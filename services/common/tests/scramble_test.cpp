#include "services/common/scramble.h"

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/message_capture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

using namespace zido;
namespace fs = std::filesystem;

namespace {

// Keeps the program-wide switch and key as they were before a test.
class ScrambleState : public ::testing::Test {
protected:
    void SetUp() override {
        saved_key_ = ScrambleKey();
        saved_switch_ = ScrambleSwitch();
    }
    void TearDown() override {
        SetScrambleKey(saved_key_);
        SetScrambleSwitch(saved_switch_);
    }

private:
    std::string saved_key_;
    bool saved_switch_ = false;
};

std::string Bytes(std::mt19937& rng, std::size_t n) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(byte(rng));
    return s;
}

TEST(ScrambleText, KnownValues) {
    struct Case {
        std::string text, key, want;
    };
    const Case cases[] = {
        {"A", "B", "\x81"},
        {"AA", "B", "\x81\xC0"},
        {"Novak", "key", "\x92\x82\xE1\xA0\x70"},
        {std::string("\0\r\n\xFF", 4), "\xFF", std::string("\xFF\xBC\xBE\0", 4)},
        // The rotation runs 1..7 and starts again at the eighth byte.
        {std::string(8, '\0'), "\x01", "\x80\x40\x20\x10\x08\x04\x02\x80"},
        {"", "key", ""},
        {"plain", "", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrambleText(c.text, c.key), c.want) << c.text;
        EXPECT_EQ(UnscrambleText(c.want, c.key), c.text) << c.text;
    }
}

TEST(ScrambleText, RoundTripsAnyBytesWithAnyKey) {
    std::mt19937 rng(1116);
    std::uniform_int_distribution<int> text_len(0, 300), key_len(1, 40);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = Bytes(rng, text_len(rng));
        const std::string key = Bytes(rng, key_len(rng));
        const std::string scrambled = ScrambleText(text, key);
        ASSERT_EQ(scrambled.size(), text.size());
        ASSERT_EQ(UnscrambleText(scrambled, key), text);
        ASSERT_EQ(ScrambleText(text, key), scrambled);  // no state between calls
    }
}

TEST(ScrambleText, PatternRepeatsEvery119BytesWithTheProgramKey) {
    const std::string key = BuildScrambleKey();
    const std::string scrambled = ScrambleText(std::string(238, 'x'), key);
    EXPECT_EQ(scrambled.substr(0, 119), scrambled.substr(119));
    EXPECT_NE(scrambled.substr(0, 119), std::string(119, 'x'));
}

TEST_F(ScrambleState, KeyAndSwitch) {
    const std::string key = BuildScrambleKey();
    EXPECT_EQ(key.size(), 17u);
    EXPECT_EQ(BuildScrambleKey(), key);
    SetScrambleKey(key);
    EXPECT_EQ(ScrambleKey(), key);
    SetScrambleSwitch(true);
    EXPECT_TRUE(ScrambleSwitch());
    SetScrambleSwitch(false);
    EXPECT_FALSE(ScrambleSwitch());
}

class ScrambleFileTest : public ScrambleState {
protected:
    void SetUp() override {
        ScrambleState::SetUp();
        dir_ = fs::temp_directory_path() /
               ("zido-scramble-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetScrambleKey(BuildScrambleKey());
    }
    void TearDown() override {
        fs::remove_all(dir_);
        ScrambleState::TearDown();
    }
    fs::path Write(const std::string& name, const std::string& content) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Name(const std::string& name) const { return (dir_ / name).string(); }
    std::size_t Entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    fs::path dir_;
};

TEST_F(ScrambleFileTest, FilesAreScrambledInBlocksOf250) {
    std::mt19937 rng(250);
    const std::string key = ScrambleKey();
    for (std::size_t size : {0u, 1u, 2u, 249u, 250u, 251u, 600u, 5000u}) {
        const std::string plain = Bytes(rng, size);
        const fs::path p = Write("data.dta", plain);
        std::string want;
        if (size <= 1) {
            want = plain;  // too small to be worth transforming
        } else {
            for (std::size_t at = 0; at < size; at += 250) want += ScrambleText(plain.substr(at, 250), key);
        }
        ASSERT_EQ(ScrambleFile(p.string()), 0) << size;
        EXPECT_EQ(Read(p), want) << size;
        ASSERT_EQ(UnscrambleFile(p.string()), 0) << size;
        EXPECT_EQ(Read(p), plain) << size;
        EXPECT_EQ(Entries(), 1u) << "no temporary file is left behind";
    }
}

TEST_F(ScrambleFileTest, EmptyKeyAndMissingFileChangeNothing) {
    const fs::path p = Write("a.jpg", "picture bytes");
    SetScrambleKey("");
    EXPECT_EQ(ScrambleFile(p.string()), 0);
    EXPECT_EQ(Read(p), "picture bytes");
    EXPECT_EQ(ScrambleFile(Name("missing.dta")), 0);
    EXPECT_EQ(UnscrambleFile(Name("missing.dta")), 0);
    EXPECT_EQ(Entries(), 1u);
}

TEST_F(ScrambleFileTest, KeepsModeAndRewritesTheFileALinkNames) {
    const fs::path p = Write("rep.txt", "Jan Novak 123456/7890\r\n");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = dir_ / "link.txt";
    fs::create_symlink(p, link);
    ASSERT_EQ(ScrambleFile(link.string()), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(p), ScrambleText("Jan Novak 123456/7890\r\n", ScrambleKey()));
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ScrambleFileTest, FailureIsReportedAndLeavesTheFileWhole) {
    os::ManualClock clock;
    os::ScopedClock use_clock(clock);
    ScopedWaitRecorder waits;
    ScopedMessageCapture messages;

    fs::create_directory(dir_ / "folder.dta");
    EXPECT_EQ(ScrambleFile(Name("folder.dta")), os::kErrAccessDenied);
    EXPECT_EQ(UnscrambleFile(Name("folder.dta")), os::kErrAccessDenied);

    // A file another station holds is waited for, then reported, never half-written.
    const fs::path p = Write("held.dta", "Jan Novak");
    os::File holder;
    ASSERT_EQ(os::OpenExclusive(holder, p.string(), os::OpenMode::ReadWrite), os::kErrNone);
    EXPECT_EQ(ScrambleFile(Name("held.dta")), os::kErrSharingViolation);
    EXPECT_FALSE(waits.shown().empty());
    EXPECT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(Read(p), "Jan Novak");

    // Released during the wait, it is transformed.
    waits.OnWait([&] { holder.Close(); });
    EXPECT_EQ(ScrambleFile(Name("held.dta")), os::kErrNone);
    EXPECT_EQ(Read(p), ScrambleText("Jan Novak", ScrambleKey()));
    EXPECT_EQ(Entries(), 2u);
}

}  // namespace

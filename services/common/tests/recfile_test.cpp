#include "services/common/recfile.h"

#include <gtest/gtest.h>

#include "platform/os/clock.h"
#include "services/common/Error.h"
#include "services/common/locks.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

constexpr int kSize = 21;

struct Rec {
    char bytes[kSize];
};

Rec Numbered(int n) {
    Rec r;
    std::string text = "REC" + std::to_string(n);
    text.resize(kSize, '.');
    std::memcpy(r.bytes, text.data(), kSize);
    return r;
}

std::string Text(const Rec& r) { return std::string(r.bytes, kSize); }

class RecFile : public testing::DataFolderTest {
protected:
    // A data file of n numbered records (n < 0: none at all).
    void Records(const std::string& name, int n) {
        std::filesystem::remove(dir_ / "data" / name);
        if (n < 0) return;
        std::string bytes;
        for (int i = 1; i <= n; ++i) bytes += Text(Numbered(i));
        Write("data/" + name, bytes);
    }
    std::vector<std::string> FileRecords(const std::string& name) const {
        std::string bytes = Read("data/" + name);
        std::vector<std::string> out;
        for (std::size_t at = 0; at + kSize <= bytes.size(); at += kSize) out.push_back(bytes.substr(at, kSize));
        return out;
    }
    // The protocol's lines without their prefix.
    std::vector<std::string> Log() const {
        std::string bytes = Read("data/PROTOKOL.PRT");
        std::vector<std::string> out;
        for (std::size_t at = 80; at + 80 <= bytes.size(); at += 80)
            out.push_back(bytes.substr(at + 25, static_cast<unsigned char>(bytes[at]) - 24));
        return out;
    }
    // The lock table's used entries as 'name|mode'.
    std::vector<std::string> Locks() const {
        std::string bytes = Read("data/FOT.tab");
        std::vector<std::string> out;
        for (std::size_t at = 0; at + 20 <= bytes.size(); at += 20)
            if (bytes[at + 1] != ' ') out.push_back(bytes.substr(at + 1, 12) + "|" + bytes.substr(at + 19, 1));
        return out;
    }

    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
};

// The modes and their protocol lines, as the edge cases give them.
TEST_F(RecFile, ModesOpenWriteAndLogAsTheyShould) {
    const struct {
        int existing;       // records in the file before; -1: no file
        char mode;
        int writes;         // records written after the open
        int reads;          // records read after the open
        std::string open_line, close_line;
        int first_written;  // number of the first record written
        int records_after;
        bool eof_at_once;
    } cases[] = {
        {-1, 'A', 1, 0, "OpenO MZUC.DTA                      0", "Close MZUC.DTA                      1", 1, 1, true},
        {10, 'A', 1, 0, "OpenA MZUC.DTA                     10", "Close MZUC.DTA                     11", 11, 11, true},
        {-1, 'I', 0, 0, "OpenI MZUC.DTA                      0", "Close MZUC.DTA                      0", 0, 0, true},
        {120, 'i', 0, 3, "OpenI MZUC.DTA                    120", "Close MZUC.DTA                    120", 0, 120, false},
        {3, 'O', 5, 0, "OpenO MZUC.DTA                      0", "Close MZUC.DTA                      5", 1, 5, true},
        {3, 'x', 1, 0, "OpenX MZUC.DTA                      3", "Close MZUC.DTA                      1", 1, 3, false},
        {-1, 'x', 2, 0, "OpenX MZUC.DTA                      0", "Close MZUC.DTA                      2", 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.mode) + " on " + std::to_string(c.existing));
        Records("MZUC.DTA", c.existing);
        std::filesystem::remove(dir_ / "data" / "PROTOKOL.PRT");
        tRecFile f;
        ASSERT_TRUE(RecFileOpen(f, "MZUC.DTA", c.mode, kSize));
        EXPECT_EQ(RecFileEof(f), c.eof_at_once);
        for (int i = 0; i < c.reads; ++i) {
            Rec r;
            RecFileRead(f, &r);
            EXPECT_EQ(Text(r), Text(Numbered(i + 1)));
        }
        for (int i = 0; i < c.writes; ++i) {
            Rec r = Numbered(1000 + i);
            RecFileWrite(f, &r);
        }
        RecFileClose(f);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(Log(), (std::vector<std::string>{c.open_line, c.close_line}));
        auto records = FileRecords("MZUC.DTA");
        EXPECT_EQ(records.size(), static_cast<std::size_t>(c.records_after));
        if (c.writes > 0) {
            ASSERT_GE(records.size(), static_cast<std::size_t>(c.first_written));
            EXPECT_EQ(records[c.first_written - 1], Text(Numbered(1000)));
        }
        EXPECT_TRUE(Locks().empty());
    }
}

// A long name is cut to 25 in the protocol line and the count stays in place.
TEST_F(RecFile, ProtocolLinesPadAndCutTheName) {
    Records("X.DTA", 2);
    tRecFile f;
    ASSERT_TRUE(RecFileOpen(f, "X.DTA", 'I', kSize));
    RecFileClose(f);
    ASSERT_TRUE(RecFileOpen(f, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 'O', kSize));
    EXPECT_EQ(f.name(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    RecFileClose(f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"OpenI X.DTA                         2",
                                               "Close X.DTA                         2",
                                               "OpenO ABCDEFGHIJKLMNOPQRSTUVWXY     0",
                                               "Close ABCDEFGHIJKLMNOPQRSTUVWXY     0"}));
}

TEST_F(RecFile, TheLockLivesExactlyAsLongAsTheOpenFile) {
    Records("PR2000.DTA", 2);
    {
        tRecFile in;
        ASSERT_TRUE(RecFileOpen(in, "pr2000.dta", 'I', kSize));
        EXPECT_EQ(Locks(), (std::vector<std::string>{"PR2000.DTA  |R"}));
        tRecFile out;
        ASSERT_TRUE(RecFileOpen(out, "MZUC.DTA", 'O', kSize));
        EXPECT_EQ(Locks(), (std::vector<std::string>{"PR2000.DTA  |R", "MZUC.DTA    |W"}));
        RecFileClose(out);
        EXPECT_EQ(Locks(), (std::vector<std::string>{"PR2000.DTA  |R"}));
        // `in` ends without a close: its end closes, unlocks and logs.
    }
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(Log().back(), "Close pr2000.dta                    2");
    EXPECT_EQ(HeldLockCount(), 0);
}

// A file that is not whole records is left as it is, with a message, and
// keeps no lock; so does a file that cannot be opened.
TEST_F(RecFile, AFailedOpenKeepsNoLockAndChangesNothing) {
    const std::string odd(50, 'z');
    for (char mode : {'I', 'A', 'X'}) {
        SCOPED_TRACE(mode);
        Write("data/ODD.DTA", odd);
        messages_.clear();
        tRecFile f;
        EXPECT_FALSE(RecFileOpen(f, "ODD.DTA", mode, kSize));
        EXPECT_FALSE(f.IsOpen());
        EXPECT_EQ(messages_.messages(),
                  (std::vector<std::string>{"Soubor "_cp + ProgramFolder("data") +
                                            "ODD.DTA má délku 50 B, která není násobkem délky věty 21 B; soubor nebyl otevřen."_cp}));
        EXPECT_EQ(Read("data/ODD.DTA"), odd);
        EXPECT_TRUE(Locks().empty());
    }
    std::filesystem::create_directories(dir_ / "data" / "SLOZKA.DTA");
    messages_.clear();
    tRecFile f;
    EXPECT_FALSE(RecFileOpen(f, "SLOZKA.DTA", 'I', kSize));
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chyba   5 při otevírání "_cp + ProgramFolder("data") + "SLOZKA.DTA"}));
    EXPECT_TRUE(Locks().empty());
    EXPECT_EQ(HeldLockCount(), 0);
}

// Many records through the buffer: written, read back, rewritten in place.
TEST_F(RecFile, RecordsSurviveTheBufferInEveryOrder) {
    const int n = 10000;
    tRecFile f;
    ASSERT_TRUE(RecFileOpen(f, "BIG.DTA", 'O', kSize));
    for (int i = 1; i <= n; ++i) {
        Rec r = Numbered(i);
        RecFileWrite(f, &r);
    }
    RecFileClose(f);
    auto records = FileRecords("BIG.DTA");
    ASSERT_EQ(records.size(), static_cast<std::size_t>(n));
    EXPECT_EQ(records[n - 1], Text(Numbered(n)));

    ASSERT_TRUE(RecFileOpen(f, "BIG.DTA", 'X', kSize));
    const int order[] = {5000, 1, 9999, 2, 10000, 4000};
    for (int k : order) {
        RecFileSeek(f, k);
        Rec r;
        RecFileRead(f, &r);
        EXPECT_EQ(Text(r), Text(Numbered(k)));
        Rec changed = Numbered(-k);
        RecFileSeek(f, k);
        RecFileWrite(f, &changed);
        RecFileSeek(f, k);
        RecFileRead(f, &r);
        EXPECT_EQ(Text(r), Text(changed));
    }
    RecFileSeek(f, n + 1);
    Rec extra = Numbered(n + 1);
    RecFileWrite(f, &extra);
    RecFileClose(f);
    records = FileRecords("BIG.DTA");
    ASSERT_EQ(records.size(), static_cast<std::size_t>(n + 1));
    for (int k : order) EXPECT_EQ(records[k - 1], Text(Numbered(-k)));
    EXPECT_EQ(records[2], Text(Numbered(3)));
    EXPECT_EQ(records[n], Text(extra));
}

TEST_F(RecFile, ReadingPastTheEndEndsTheAction) {
    Records("MZUC.DTA", 2);
    tRecFile f;
    ASSERT_TRUE(RecFileOpen(f, "MZUC.DTA", 'I', kSize));
    Rec r;
    RecFileRead(f, &r);
    RecFileRead(f, &r);
    EXPECT_TRUE(RecFileEof(f));
    try {
        RecFileRead(f, &r);
        FAIL() << "a read past the end must end the action";
    } catch (const ActionFailed& e) {
        EXPECT_EQ(e.code(), os::kErrHandleEof);
    }
    EXPECT_THROW(RecFileSeek(f, 0), ActionFailed);
    RecFileClose(f);
    EXPECT_TRUE(Locks().empty());
}

}  // namespace
}  // namespace zido

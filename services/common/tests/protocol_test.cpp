#include "services/common/protocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string_view>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "services/action_scope.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/tests/file_size_limit.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

class Protocol : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Station("12", "01");
    }
    void TearDown() override {
        settings_.reset();
        WorkFolderTest::TearDown();
    }
    void Station(const std::string& station, const std::string& user) {
        settings_.reset();
        StationSettings s;
        s.StationText = station;
        s.UserCode = user;
        settings_.emplace(s);
    }

    // The records of the protocol as stored: the text of each, and whether
    // every record is whole.
    std::vector<std::string> Lines() const {
        std::string bytes = Read("data/PROTOKOL.PRT");
        EXPECT_EQ(bytes.size() % 80, 0u);
        std::vector<std::string> out;
        for (std::size_t at = 0; at + 80 <= bytes.size(); at += 80)
            out.push_back(bytes.substr(at + 1, static_cast<unsigned char>(bytes[at])));
        return out;
    }

    std::optional<ScopedSettings> settings_;
    os::ManualClock clock_{{2026, 8, 27, 14, 5, 33}};
    os::ScopedClock scoped_clock_{clock_};
    const std::string long_message_ = std::string(100, 'y');
};

TEST_F(Protocol, AMissingProtocolStartsWithItsEmptyLine) {
    WriteProtocol("* START - Zido");
    EXPECT_EQ(Read("data/PROTOKOL.PRT").size(), 160u);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"27.08.26 14:05:33 12 01  Prázdný protokol"_cp,
                                                 "27.08.26 14:05:33 12 01 * START - Zido"}));
    clock_.Advance(1000);
    WriteProtocol("  KONEC - MZCM");
    EXPECT_EQ(Lines().back(), "27.08.26 14:05:34 12 01   KONEC - MZCM");
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Protocol, ThePrefixOfEachLine) {
    JobSet("POCITAC", "ABCDEFGH");
    const struct {
        os::DateTime now;
        const char *station, *user, *want;
    } cases[] = {
        {{2026, 8, 27, 14, 5, 33}, "12", "01", "27.08.26 14:05:33 12 01 "},
        {{2026, 8, 27, 9, 5, 33}, "12", "01", "27.08.26  9:05:33 12 01 "},
        {{2026, 1, 2, 0, 0, 0}, "3", "07", "02.01.26  0:00:00 3 07 "},
        {{1999, 12, 31, 23, 59, 59}, "12", "", "31.12.99 23:59:59 12    "},
        {{2026, 8, 27, 14, 5, 33}, "", "01", "27.08.26 14:05:33 ABCD 01 "},  // from "POCITAC"
    };
    for (const auto& c : cases) {
        clock_.Set(c.now);
        Station(c.station, c.user);
        EXPECT_EQ(LogPrefix(), c.want);
    }
}

TEST_F(Protocol, ALineIsCutAt79Characters) {
    const std::string long_message(100, 'x');
    WriteProtocol(long_message);
    std::string line = Lines().back();
    EXPECT_EQ(line.size(), 79u);
    EXPECT_EQ(line, "27.08.26 14:05:33 12 01 " + std::string(79 - 24, 'x'));
}

// A message read whole goes on over as many lines as it needs, broken
// before a blank where one fits: the lines joined without their "..." give
// the message back. With the prefix of 24 characters a line holds 55.
TEST_F(Protocol, AMessageReadWholeGoesOnOverTheNextLines) {
    const std::string prefix = "27.08.26 14:05:33 12 01 ";
    const std::string refusal =
        "Obnova dat z čísla kopie 002 se nezdařila, data zůstala beze změny. Kompresní program skončil s chybou 3"_cp;
    const std::string path = "/home/mzdy/or3/ZIDO/" + std::string(40, 'k') + "/arch.arj";
    const struct {
        const char* what;
        std::string message;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits in one line", std::string(55, 'x'), {std::string(55, 'x')}},
        {"broken before blanks",
         refusal,
         {"Obnova dat z čísla kopie 002 se nezdařila, data zůstala"_cp,
          "... beze změny. Kompresní program skončil s chybou 3"_cp}},
        {"a word longer than a line is broken where the line ends",
         "u archivu " + path,
         {"u archivu", "... /home/mzdy/or3/ZIDO/" + std::string(31, 'k'), "..." + std::string(9, 'k') + "/arch.arj"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("data/PROTOKOL.PRT", std::string(80, 'x'));
        WriteProtocolWhole(c.message);
        std::vector<std::string> lines = Lines();
        lines.erase(lines.begin());
        std::vector<std::string> want;
        std::string joined;
        for (const std::string& line : c.lines) {
            want.push_back(prefix + line);
            joined += line.rfind("...", 0) == 0 ? line.substr(3) : line;
        }
        EXPECT_EQ(lines, want);
        EXPECT_EQ(joined, c.message);
        for (const std::string& line : lines) EXPECT_LE(line.size(), 79u);
    }
}

// Lines written at once are the lines written one by one: after the empty
// line of a new protocol, after a record cut short, none at all.
TEST_F(Protocol, LinesAtOnceAreTheLinesOneByOne) {
    const std::string_view two[] = {"A", std::string_view(long_message_)};
    const struct {
        const char* what;
        std::string before;
        std::span<const std::string_view> lines;
    } cases[] = {
        {"a new protocol", "", two},
        {"after a record cut short", std::string(110, 'x'), two},
        {"no lines", std::string(80, 'x'), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("data/PROTOKOL.PRT", c.before);
        for (std::string_view line : c.lines) WriteProtocol(line);
        const std::string oneByOne = Read("data/PROTOKOL.PRT");
        Write("data/PROTOKOL.PRT", c.before);
        WriteProtocolLines(c.lines);
        EXPECT_EQ(Read("data/PROTOKOL.PRT"), oneByOne);
    }
}

// A protocol of 0 or 1 byte starts again; part of a record at the end (a
// station stopped in the middle of an append) gives its place to the next
// line, so the file goes on holding whole records.
TEST_F(Protocol, DamagedEndsGiveWayToWholeRecords) {
    Write("data/PROTOKOL.PRT", "x");
    WriteProtocol("A");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"27.08.26 14:05:33 12 01  Prázdný protokol"_cp,
                                                 "27.08.26 14:05:33 12 01 A"}));
    const std::string bytes = Read("data/PROTOKOL.PRT");
    Write("data/PROTOKOL.PRT", bytes.substr(0, 110));
    WriteProtocol("B");
    ASSERT_EQ(Read("data/PROTOKOL.PRT").size(), 160u);
    EXPECT_EQ(Read("data/PROTOKOL.PRT").substr(0, 80), bytes.substr(0, 80));
    EXPECT_EQ(Lines().back(), "27.08.26 14:05:33 12 01 B");
}

// On a full disk a line is whole or not there: what part of it was written
// is taken back and the failure told; the next line, with room again,
// follows the last whole one.
TEST_F(Protocol, ALineThatDoesNotFitIsNotThereAtAll) {
    WriteProtocol("A");
    for (const std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{30}, std::size_t{79}}) {
        SCOPED_TRACE(room);
        const std::string before = Read("data/PROTOKOL.PRT");
        messages_.clear();
        {
            testing::ScopedFileSizeLimit full(before.size() + room);
            WriteProtocol("=17.12.26 0:08: KONEC - Zido");
        }
        EXPECT_EQ(Read("data/PROTOKOL.PRT"), before);
        EXPECT_EQ(messages_.messages(),
                  (std::vector<std::string>{"Uz: 01 pis protokol: - err    112 - na disku došlo místo"_cp}));
    }
    WriteProtocol("B");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"27.08.26 14:05:33 12 01  Prázdný protokol"_cp,
                                                 "27.08.26 14:05:33 12 01 A", "27.08.26 14:05:33 12 01 B"}));
}

// The protocol stays open from one line to the next, yet every line goes
// into the protocol the data folder holds then: a new one after the old was
// moved away, one put in its place (a restore), one made after an erase.
TEST_F(Protocol, EachLineGoesIntoTheProtocolTheFolderHoldsNow) {
    const std::filesystem::path data = dir_ / "data";
    WriteProtocol("A");
    std::filesystem::rename(data / "PROTOKOL.PRT", data / "PROTOKOL.OLD");
    WriteProtocol("B");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"27.08.26 14:05:33 12 01  Prázdný protokol"_cp,
                                                 "27.08.26 14:05:33 12 01 B"}));
    EXPECT_EQ(Read("data/PROTOKOL.OLD").size(), 160u);

    const std::string restored = Read("data/PROTOKOL.PRT").substr(0, 80);
    Write("data/PROTOKOL.NEW", restored);
    std::filesystem::rename(data / "PROTOKOL.NEW", data / "PROTOKOL.PRT");
    WriteProtocol("C");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"27.08.26 14:05:33 12 01  Prázdný protokol"_cp,
                                                 "27.08.26 14:05:33 12 01 C"}));

    std::filesystem::remove(data / "PROTOKOL.PRT");
    WriteProtocol("D");
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines().back(), "27.08.26 14:05:33 12 01 D");
    EXPECT_EQ(Read("data/PROTOKOL.OLD").size(), 160u);
    EXPECT_TRUE(messages_.messages().empty());
}

// A protocol whose name is written in another case on disk (copied there
// by another system) takes the lines: no second protocol is made beside it.
TEST_F(Protocol, AProtocolNamedInAnotherCaseTakesTheLines) {
    const std::filesystem::path data = dir_ / "data";
    WriteProtocol("A");
    std::filesystem::rename(data / "PROTOKOL.PRT", data / "protokol.prt");
    WriteProtocol("B");
    EXPECT_FALSE(std::filesystem::exists(data / "PROTOKOL.PRT"));
    EXPECT_EQ(Read("data/protokol.prt").size(), 240u);
    std::filesystem::rename(data / "protokol.prt", data / "PROTOKOL.PRT");
    WriteProtocol("C");
    EXPECT_EQ(Lines().back(), "27.08.26 14:05:33 12 01 C");
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(Protocol, AProtocolThatCannotBeOpenedIsReported) {
    Write("data.adr", ProgramFolder("chybi") + "\r\n");
    ResetFolderCaches();
    EXPECT_EQ(WriteProtocol("* START - Zido"), os::kErrPathNotFound);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Uz: 01 otvira protokol: - err      3 - neexistuje složka "_cp +
                                                              ShownPath(ProgramFolder("chybi"))}));
}

// An action writes many lines (each record file it opens and closes): a
// protocol that cannot take them is told once per action, and its cause is
// the cause of every file of a data folder that is gone. A folder in the
// place of the protocol refuses it as a read-only file does (err 5), also
// to a test run by root.
TEST_F(Protocol, AProtocolThatCannotBeWrittenIsToldOncePerAction) {
    const std::filesystem::path data = dir_ / "data";
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::string told;
    } cases[] = {
        {"unwritable", [&] { std::filesystem::create_directory(data / "PROTOKOL.PRT"); },
         "Uz: 01 otvira protokol: - err      5"},
        {"data folder gone", [&] { std::filesystem::remove_all(data); },
         "Uz: 01 otvira protokol: - err      3 - neexistuje složka "_cp + ShownPath(ProgramFolder("data"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        c.spoil();
        messages_.clear();
        for (int action = 1; action <= 2; ++action) {
            ActionScope scope;
            EXPECT_NE(WriteProtocol("  START - Zálohy"_cp), 0);
            const std::string_view lines[] = {"OpenI PS.dta", "Close PS.dta"};
            EXPECT_NE(WriteProtocolLines(lines), 0);
            EXPECT_NE(WriteProtocol("  KONEC - Zálohy"_cp), 0);
            EXPECT_EQ(messages_.messages(), std::vector<std::string>(static_cast<std::size_t>(action), c.told));
        }
    }
    // The stage file of the folder gone fails for the same cause.
    ActionScope scope;
    WriteProtocol("A");
    TellFileFailure(os::kErrPathNotFound, DataPath("MZRozpr.dta"), "MZRozpr.dta");
    EXPECT_EQ(messages_.messages().size(), 3u);
}

// Another station appending holds the protocol alone for its moment: the
// line waits for it in the wait window and goes in after it.
TEST_F(Protocol, ALineWaitsForTheAppendOfAnotherStation) {
    WriteProtocol("A");
    os::File other;
    ASSERT_EQ(os::OpenExclusive(other, (dir_ / "data" / "PROTOKOL.PRT").string(), os::OpenMode::ReadWrite), 0);
    ScopedWaitRecorder waits;
    waits.OnWait([&] { other.Close(); });
    WriteProtocol("B");
    ASSERT_EQ(waits.shown().size(), 1u);
    EXPECT_EQ(waits.shown()[0].text, "Je blokován přístup k protokolu, čekám na uvolnění"_cp);
    EXPECT_EQ(Lines().back(), "27.08.26 14:05:33 12 01 B");
    EXPECT_EQ(Lines().size(), 3u);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Protocol, TimeStamps) {
    const struct {
        os::DateTime now;
        const char *stamp, *ms;
    } cases[] = {
        {{2026, 8, 27, 14, 5, 33, 250}, "260827-140533", "14:05:33.250"},
        {{2026, 1, 2, 9, 5, 3, 7}, "260102-090503", "09:05:03.007"},
        {{1999, 12, 31, 0, 0, 0, 0}, "991231-000000", "00:00:00.000"},
    };
    for (const auto& c : cases) {
        clock_.Set(c.now);
        EXPECT_EQ(StampNow(), c.stamp);
        EXPECT_EQ(TimeNowMs(), c.ms);
    }
}

}  // namespace
}  // namespace zido

// The journal of an action over several files: the journal's text, never
// taken whole when cut; a kill at every step of an action, after which the
// next start finds all the files old or all new; an action still running
// left alone; the draft of an action cut off before its journal dropped.
#include "services/common/journal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "paths_fixture.h"
#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

class Journal : public DataFolderTest {
protected:
    std::pair<std::string, std::string> Files() const { return {Read("data/a.dta"), Read("data/b.dta")}; }
    // What the actions leave in their place.
    std::vector<std::string> LeftOver() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data" / ".zido-denik", ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

JournalChange Change(JournalChange::Kind kind, std::string target, std::string source = {}, std::int64_t offset = 0,
                     std::string bytes = {}) {
    JournalChange c;
    c.kind = kind;
    c.target = std::move(target);
    c.source = std::move(source);
    c.offset = offset;
    c.bytes = std::move(bytes);
    return c;
}

TEST_F(Journal, TheTextReadsBackWholeAndNeverWhenCut) {
    using K = JournalChange::Kind;
    const std::vector<JournalChange> changes = {Change(K::Write, "MzHM.dta", {}, 1234, std::string("a\tb\n\0\xff", 6)),
                                                Change(K::Put, "pr2000.dta", ".zido-obnova/pr2000.dta"),
                                                Change(K::Remove, "ml.dta")};
    const std::string text = JournalText(changes);
    std::vector<JournalChange> read;
    ASSERT_TRUE(ParseJournal(text, read));
    ASSERT_EQ(read.size(), changes.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].kind, changes[i].kind);
        EXPECT_EQ(read[i].target, changes[i].target);
        EXPECT_EQ(read[i].source, changes[i].source);
        EXPECT_EQ(read[i].offset, changes[i].offset);
        EXPECT_EQ(read[i].bytes, changes[i].bytes);
    }
    for (std::size_t cut = 0; cut < text.size(); ++cut) EXPECT_FALSE(ParseJournal(text.substr(0, cut), read)) << cut;
}

TEST_F(Journal, AKillAtEveryStepLeavesAllFilesOldOrAllNew) {
    const std::pair<std::string, std::string> before{"AAAAAAAA", "BBBB"};
    const std::pair<std::string, std::string> after{"AAxxAAAAyyyy", "BzBB"};
    bool ranThrough = false;
    int killedBefore = 0, completedLater = 0;
    for (int killAt = 1; killAt < 20 && !ranThrough; ++killAt) {
        SCOPED_TRACE("killed at step " + std::to_string(killAt));
        Write("data/a.dta", before.first);
        Write("data/b.dta", before.second);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Modules().Register(handover::kJournalStep, [killAt](int step) {
                if (step == killAt) ::raise(SIGKILL);
            });
            JournalAction action("zkouska");
            action.Write(DataPath("a.dta"), 2, "xx");
            action.Write(DataPath("a.dta"), 8, "yyyy");
            action.Write(DataPath("b.dta"), 1, "z");
            ::_exit(action.Commit().ok() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ranThrough = WIFEXITED(status);
        if (ranThrough) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        // The next start settles what was left.
        EXPECT_TRUE(FinishJournals());
        if (Files() == before) {
            ++killedBefore;
            EXPECT_EQ(completedLater, 0) << "a kill after the journal was in place left the old files";
        } else {
            EXPECT_EQ(Files(), after);
            if (!ranThrough) ++completedLater;
        }
        EXPECT_TRUE(LeftOver().empty());
    }
    EXPECT_TRUE(ranThrough);
    EXPECT_EQ(killedBefore, 1);  // killed with the guard taken, before the journal
    EXPECT_EQ(completedLater, 5);  // the journal in place, each of three writes, the journal removed
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Journal, AnActionStillRunningIsLeftAloneAndADraftIsDropped) {
    Write("data/a.dta", "AAAA");
    std::filesystem::create_directories(dir_ / "data" / ".zido-denik");
    const std::string place = (dir_ / "data" / ".zido-denik").string();
    ASSERT_EQ(PutJournalInPlace(place + "/bezi.jrn", {Change(JournalChange::Kind::Write, "a.dta", {}, 0, "x")}), 0);
    // Another action was cut off while it wrote its journal.
    Write("data/.zido-denik/preruseno.jrn.novy", "ZIDO-DENIK 1\nW\ta.dta\t1\t79");
    {
        os::File guard;
        ASSERT_EQ(os::OpenExclusive(guard, place + "/bezi.drz", os::OpenMode::Create), 0);
        EXPECT_TRUE(FinishJournals());
        EXPECT_EQ(Read("data/a.dta"), "AAAA");
        EXPECT_EQ(LeftOver(), (std::vector<std::string>{"bezi.drz", "bezi.jrn"}));
    }
    // Its process ended without removing its journal.
    EXPECT_TRUE(FinishJournals());
    EXPECT_EQ(Read("data/a.dta"), "xAAA");
    EXPECT_TRUE(LeftOver().empty());
}

// A sync of a path ending in g_failingSync fails, as on a disk that cannot
// keep the bytes.
std::string g_failingSync;
int FailSync(const std::string& path) { return path.ends_with(g_failingSync) ? os::kErrWriteFault : 0; }

// The journal, and every file it puts in place, lasts before the first
// change; the folders' names last before the journal goes. A failed sync
// before the first change refuses the action with nothing changed and no
// journal left to carry it out later; one after it keeps the journal, and
// the next start finishes the action.
TEST_F(Journal, AFailedSyncChangesNothingOrLeavesTheJournalToFinish) {
    const std::pair<std::string, std::string> before{"AAAA", "BBBB"};
    const std::pair<std::string, std::string> after{"AAxx", "NEW!"};
    const struct {
        const char* failing;
        std::pair<std::string, std::string> files;
        bool journalKept;
    } cases[] = {
        {"b.new", before, false},         // the built file, before the journal
        {".jrn.novy", before, false},     // the journal's own bytes
        {".zido-denik", before, false},   // the journal's name in its folder
        {"/data", after, true},           // the data folder's names after the put
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failing);
        Write("data/a.dta", before.first);
        Write("data/b.dta", before.second);
        Write("data/b.new", "NEW!");
        g_failingSync = c.failing;
        os::CheckSyncs(FailSync);
        JournalAction action("zkouska");
        action.Write(DataPath("a.dta"), 2, "xx");
        action.Put(DataPath("b.new"), DataPath("b.dta"));
        EXPECT_FALSE(action.Commit().ok());
        os::CheckSyncs(nullptr);
        EXPECT_EQ(Files(), c.files);
        const std::vector<std::string> left = LeftOver();
        EXPECT_EQ(left.size(), c.journalKept ? 1u : 0u);
        if (!left.empty()) {
            EXPECT_TRUE(left[0].ends_with(".jrn")) << left[0];
        }
        EXPECT_TRUE(FinishJournals());
        EXPECT_EQ(Files(), c.journalKept ? after : before);
        EXPECT_TRUE(LeftOver().empty());
    }
}

}  // namespace
}  // namespace zido::testing

#include "tools/lockserver/lockbook.h"
#include "services/tests/cat.h"

#include <gtest/gtest.h>

namespace zido::lockserver {
namespace {

using zido::testing::Cat;

const char* kLockW = "Zamkni<F:\\ZIDO\\>PR2000.DTA  #W$01  ";
const char* kLockR = "Zamkni<F:\\ZIDO\\>PR2000.DTA  #R$01  ";
const char* kLockEmpty = "Zamkni<F:\\ZIDO\\>PR2000.DTA  #$02  ";
const char* kUnlock = "Odemkni<F:\\ZIDO\\>PR2000.DTA  #p$01  ";
const char* kWho = "IfVolny<F:\\ZIDO\\>PR2000.DTA  #p$02  ";

TEST(LockServerRequest, SplitsTheFourRequests) {
    struct Case {
        const char* text;
        bool ok;
        const char *command, *folder, *name, *mode, *owner;
    };
    const Case cases[] = {
        {kLockW, true, "Zamkni", "F:\\ZIDO\\", "PR2000.DTA  ", "W", "01  "},
        {kLockEmpty, true, "Zamkni", "F:\\ZIDO\\", "PR2000.DTA  ", "", "02  "},
        {kUnlock, true, "Odemkni", "F:\\ZIDO\\", "PR2000.DTA  ", "p", "01  "},
        {"Client<Vata>#$", true, "Client", "Vata", "", "", ""},
        // A '#' or '$' inside a padded name is found by its place.
        {"Zamkni<F:\\ZIDO\\>A#B$C.DTA   #W$01  ", true, "Zamkni", "F:\\ZIDO\\", "A#B$C.DTA   ", "W", "01  "},
        {"Zamkni F:\\ZIDO\\", false, "", "", "", "", ""},
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA  W$01", false, "", "", "", "", ""},
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA  #W01", false, "", "", "", "", ""},
        // Parts beyond what the client sends.
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA  #W$01   ", false, "", "", "", "", ""},
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA  #WW$01  ", false, "", "", "", "", ""},
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA   #W$01  ", false, "", "", "", "", ""},
        {"Zamknout<F:\\ZIDO\\>PR2000.DTA  #W$01  ", false, "", "", "", "", ""},
        {"", false, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        Request r = ParseRequest(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(r.command, c.command) << c.text;
        EXPECT_EQ(r.folder, c.folder) << c.text;
        EXPECT_EQ(r.name, c.name) << c.text;
        EXPECT_EQ(r.mode, c.mode) << c.text;
        EXPECT_EQ(r.owner, c.owner) << c.text;
    }
}

// A folder as long as the client sends (80 characters) and one longer.
TEST(LockServerRequest, FoldersUpToTheClientsCut) {
    const std::string fits(kMaxFolder, 'F'), too_long(kMaxFolder + 1, 'F');
    EXPECT_TRUE(ParseRequest("Zamkni<" + fits + ">PR2000.DTA  #W$01  ").ok);
    EXPECT_FALSE(ParseRequest("Zamkni<" + too_long + ">PR2000.DTA  #W$01  ").ok);
    EXPECT_EQ(FrameRequest("Zamkni<" + too_long).state, Frame::Bad);
}

// Requests follow one another in a stream: each ends with its owner.
TEST(LockServerRequest, FramesRequestsInAStream) {
    struct Case {
        std::string received;
        Frame::State state;
        std::size_t length;
    };
    const std::string lock = kLockW;
    const Case cases[] = {
        {lock, Frame::Complete, lock.size()},
        {lock + "Client<Vata>#$", Frame::Complete, lock.size()},
        {"Client<Vata>#$" + lock, Frame::Complete, 14},
        {"Client<Vata>#$", Frame::Complete, 14},
        // Not all there yet.
        {"", Frame::Incomplete, 0},
        {"Zamk", Frame::Incomplete, 0},
        {"Zamkni<F:\\ZI", Frame::Incomplete, 0},
        {"Zamkni<F:\\ZIDO\\>PR2000", Frame::Incomplete, 0},
        {lock.substr(0, lock.size() - 1), Frame::Incomplete, 0},
        // No request begins so.
        {"Hallo<x>#$", Frame::Bad, 0},
        {"ZamkniZamkni", Frame::Bad, 0},
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA   X#W$01  ", Frame::Bad, 0},
        {"Zamkni<F:\\ZIDO\\>PR2000.DTA  #RW$01  ", Frame::Bad, 0},
    };
    for (const Case& c : cases) {
        Frame f = FrameRequest(c.received);
        EXPECT_EQ(f.state, c.state) << c.received;
        EXPECT_EQ(f.length, c.length) << c.received;
    }
}

TEST(LockServerBook, OneConnectionHoldsABoundedNumberOfLocks) {
    LockBook book;
    auto lock = [](std::size_t i) {
        std::string name = Cat("F", i, ".DTA");
        name.resize(kNameWidth, ' ');
        return "Zamkni<F:\\ZIDO\\>" + name + "#R$01  ";
    };
    for (std::size_t i = 0; i < LockBook::kMaxLocksPerConnection; ++i) ASSERT_EQ(book.Handle(1, lock(i)), "OK");
    EXPECT_EQ(book.Handle(1, lock(LockBook::kMaxLocksPerConnection)), "ERR too many locks");
    EXPECT_EQ(book.Handle(2, lock(LockBook::kMaxLocksPerConnection)), "OK");  // others are not limited by it
    EXPECT_EQ(book.Handle(1, "Odemkni<F:\\ZIDO\\>F0.DTA      #p$01  "), "OK");
    EXPECT_EQ(book.Handle(1, lock(LockBook::kMaxLocksPerConnection)), "OK");
}

TEST(LockServerBook, ReadersShareAndWritersWaitForEveryOtherStation) {
    // Each step: connection, request, expected answer.
    struct Step {
        ConnectionId c;
        const char* request;
        const char* reply;
    };
    const Step steps[] = {
        {1, kLockR, "OK"},
        {2, kLockEmpty, "OK"},          // an empty mode reads too
        {3, kLockW, "R 01"},            // a writer waits for the first reader
        {1, kUnlock, "OK"},
        {3, kLockW, "R 02"},            // ... and for the second
        {3, kWho, "R 02"},
        {2, kUnlock, "OK"},
        {3, kLockW, "OK"},
        {1, kLockR, "W 01"},            // a reader waits for the writer
        {1, kWho, "W 01"},
        {3, kWho, "OK"},                // the holder itself sees the file free
        {3, kUnlock, "OK"},
        {1, kLockR, "OK"},
        {1, "Client<Vata>#$", "OK"},
        {1, "Hallo<x>#$", "ERR unknown command"},
        {1, "Hallo", "ERR bad request"},
    };
    LockBook book;
    int i = 0;
    for (const Step& s : steps) EXPECT_EQ(book.Handle(s.c, s.request), s.reply) << "step " << i++;
}

TEST(LockServerBook, AStationNeverWaitsForItself) {
    LockBook book;
    EXPECT_EQ(book.Handle(1, kLockR), "OK");
    EXPECT_EQ(book.Handle(1, kLockW), "OK");  // its own read lock is no obstacle
    EXPECT_EQ(book.Handle(1, kLockW), "OK");
    EXPECT_EQ(book.Handle(2, kLockR), "W 01");
    // Unlocks give up the latest locks first: the writes, then the read.
    EXPECT_EQ(book.Handle(1, kUnlock), "OK");
    EXPECT_EQ(book.Handle(1, kUnlock), "OK");
    EXPECT_EQ(book.Handle(2, kLockR), "OK");
    EXPECT_EQ(book.Handle(1, kUnlock), "OK");
    EXPECT_EQ(book.Handle(1, kUnlock), "OK");  // nothing left: still confirmed
    EXPECT_EQ(book.Count(), 1u);
}

TEST(LockServerBook, AnEndedConnectionLosesItsLocks) {
    LockBook book;
    EXPECT_EQ(book.Handle(1, kLockW), "OK");
    EXPECT_EQ(book.Handle(1, "Zamkni<F:\\ZIDO\\>MZ.PAR      #R$01  "), "OK");
    EXPECT_EQ(book.Handle(2, kLockR), "W 01");
    book.Drop(1);
    EXPECT_EQ(book.Count(), 0u);
    EXPECT_EQ(book.Handle(2, kLockR), "OK");
}

// Two stations under one user code: the refusal names the station that
// holds the file, once it has told its number; a number that is none is
// not taken, and the number goes with the connection.
TEST(LockServerBook, RefusalsNameTheStationThatToldItsNumber) {
    LockBook book;
    EXPECT_EQ(book.Handle(1, "Client<Stanice 2>#$"), "OK");
    EXPECT_EQ(book.Handle(3, "Client<Stanice x1>#$"), "OK");
    EXPECT_EQ(book.Handle(1, kLockW), "OK");
    EXPECT_EQ(book.Handle(2, kLockR), "W 01 stanice 2");
    EXPECT_EQ(book.Handle(2, kWho), "W 01 stanice 2");
    EXPECT_EQ(book.Handle(1, kUnlock), "OK");
    EXPECT_EQ(book.Handle(3, kLockW), "OK");
    EXPECT_EQ(book.Handle(2, kLockR), "W 01");
    EXPECT_EQ(book.Handle(1, "Client<Vata>#$"), "OK");
    book.Drop(1);
    EXPECT_EQ(book.Handle(1, kLockW), "W 01");  // a new connection of the same id has told nothing
}

TEST(LockServerBook, FoldersAreSeparateFiles) {
    LockBook book;
    EXPECT_EQ(book.Handle(1, kLockW), "OK");
    EXPECT_EQ(book.Handle(2, "Zamkni<F:\\JINA\\>PR2000.DTA  #W$02  "), "OK");
}

}  // namespace
}  // namespace zido::lockserver

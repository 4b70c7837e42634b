#include "tools/lockserver/lockbook.h"

#include <gtest/gtest.h>

namespace zido::lockserver {
namespace {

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

TEST(LockServerBook, FoldersAreSeparateFiles) {
    LockBook book;
    EXPECT_EQ(book.Handle(1, kLockW), "OK");
    EXPECT_EQ(book.Handle(2, "Zamkni<F:\\JINA\\>PR2000.DTA  #W$02  "), "OK");
}

}  // namespace
}  // namespace zido::lockserver

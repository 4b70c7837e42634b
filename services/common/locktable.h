// The stations beside the entries of the lock table "FOT.tab" (locks.h).
//
// The 99 entries of the table name a user code, not a station: two stations
// under one user code look like one holder. This program keeps, after the
// 99 entries, one record per entry with the number of the station that took
// it, so that a waiting station names the station that holds the file.
// Older stations read and write the first 1,980 bytes only and leave these
// records alone (a table they make has none); the copy of the entry in each
// record tells whether the station still belongs to the entry: an entry an
// older station has put in its place differs from the copy, and its station
// is unknown.
//
// Waits for a lock: the user may end one by choosing to ignore the
// protection of the files (the lock is then not taken, GaveUp); a program
// asked to end (os::EndRequested) stops waiting and ends the action that
// asked for the lock (ActionFailed).
#pragma once

#include "services/common/locks.h"

namespace zido {

#pragma pack(push, 1)
struct tLockStation {
    tLockEntry entry;   // the entry as the station took it
    PStr<4> station;    // the station's number (1 to 9999), digits
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tLockStation, 25);

}  // namespace zido

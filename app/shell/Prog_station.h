// The first start of a station on a shared data folder: before the shared
// services read the station's settings, a working folder without its own
// "master.job" asks for the station's number and the user's code and keeps
// them there ("POCITAC", "UZIVATEL"), so that its locks and every line it
// writes to the protocol name it. (The suite's launcher wrote them; this
// program has none.) A station whose working folder is its data folder
// shares nothing and is not asked. Every working folder's first start also
// gives it its own drives (MapOwnDrivesOnFirstStart).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zido {

struct StationIdentity {
    std::string station;  // 1 to 9999, as "POCITAC" holds it
    std::string user;     // 01 to 99, as "UZIVATEL" holds it
};

// The typed answers checked: blanks removed, a station of 1 to 4 digits
// from 1 to 9999 and a user code of 1 or 2 digits from 1 to 99 (written with
// two digits); nothing when either is wrong.
std::optional<StationIdentity> CheckedStationIdentity(std::string_view station, std::string_view user);

// Whether the working folder is a new station of a shared data folder: no
// "master.job" of its own, and "data.adr" names another folder.
bool IsNewStationOfSharedData();

// Whether a station of that number has worked on the data folder: a line
// of the data folder's protocol names it.
bool StationNumberInUse(std::string_view station);

// Whether the working folder starts for the first time: it holds neither
// a "master.job" of its own nor a "drives.map".
bool IsFirstStartOfWorkingFolder();
// The letters of a new station's own drives, C: and A:, without a letter
// that the data folder's or the program folder's address names (a line for
// it would move that folder).
std::string OwnDriveLetters();
// A working folder's first start maps the drive letters the program
// writes to by default (C:, the backups' and the outputs' disk, and A:,
// the diskettes) and the root folder of the DBF exports ('\ORBENA3W\') to
// folders of its own, "c", "a" and "ORBENA3W" (WriteOwnDrives), so that
// nothing it writes unasked is refused as lying at the root of this
// machine. A failed write is said; the letters then stand for the root,
// where nothing is written, and every door that takes them says so.
void MapOwnDrivesOnFirstStart();

// Asks a new station for its number and user code (again after a wrong
// answer) and writes them into the working folder's "master.job". A
// station number that another station already uses on the data folder is
// warned of, and asked again unless the user keeps it. Esc leaves the
// station unnamed; it is asked at its next start.
void AskStationOnFirstStart();

}  // namespace zido

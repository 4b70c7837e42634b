// The doors that take a drive letter (a backup, a restore, a file for a
// bank or an authority, an export) write nothing outside the folders the
// station maps. A drive letter that the station's "drives.map" does not
// cover stands for the root of this machine (paths.h): before anything is
// written there the user is told so and offered a folder of the data
// folder instead. Taken, a line of "drives.map" sends the letter (or the
// part of it the door writes to) there from then on, for every door and for
// reading back; declined, the door writes nothing there and asks for
// another letter (or ends, where it asks nothing).
#pragma once

#include <string>
#include <string_view>

namespace zido {

// The data folder's own folders offered for a letter the station does not
// map: the copy folders of the backups ("X:\or3"), and a folder of each
// drive letter ("X:" as a whole goes to "DISKY\X\").
inline constexpr std::string_view kOwnBackupFolder = "ZALOHY\\";
inline constexpr std::string_view kOwnDrivesFolder = "DISKY\\";

// The data folder's own folder of a drive letter ("DISKY\C\").
std::string OwnDriveFolder(char drive);

// Whether the door may write to `place` (a program path on a drive letter,
// 'C:\or3\ZIDO\' or 'c:\XML\rozu2026.xml'): a line of the station's map
// covers it (nothing is asked), or the user takes the data folder's folder
// `own` for `prefix`, the part of the place the new line sends there ('C:'
// or 'C:\or3'), and the line is written and the folder made. False when the
// user declines, when the line or the folder cannot be written (said with
// its cause), or when the data or the program folder lies under the prefix
// (said: the line would move it). A path without a drive letter is not
// asked about.
bool PlaceMapped(std::string_view place, std::string_view prefix, std::string_view own);
// PlaceMapped for a place anywhere on its drive: the whole letter, offered
// the data folder's "DISKY\<letter>\".
bool DrivePlaceMapped(std::string_view place);

}  // namespace zido

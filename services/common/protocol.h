// The protocol "PROTOKOL.PRT": the shared log of a data folder.
//
// Every station appends one line when the program starts and ends, when a
// module starts and ends, when a run passes one of its steps and when a
// record file is opened or closed. The file holds records of 80 bytes, each
// a length-prefixed text of up to 79 characters: the prefix (date, time,
// station, user) and the message, for example
//     '27.08.26 14:05:33 12 01 * START - Zido'.
// Records are only ever appended.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tProtocolRecord {
    PStr<79> line;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tProtocolRecord, 80);

// Appends prefix + message (cut to 79 characters) to the data folder's
// protocol; a missing or empty protocol first gets the line
// prefix + " Prázdný protokol". A protocol that cannot be opened or written
// is told ("Uz: 01 otvira protokol: - err      5", with the folder when it
// is the data folder that is missing) once per action (TellOnce): an action
// writes many lines. Returns the error code, 0 when the line is written.
int WriteProtocol(std::string_view message);
// The same for many lines at once, one after another (one open and one
// write of the protocol); none: nothing.
int WriteProtocolLines(std::span<const std::string_view> messages);
// A message read whole (a refusal with its reason): where the prefix and the
// message do not fit in one line, the message goes on over the next lines,
// each beginning with "..." and then the message from where the line before
// broke off, before a blank where one fits ('... beze změny').
void WriteProtocolWhole(std::string_view message);
// 'DD.MM.YY HH:MM:SS SSSS UU ': today, the time of day (a one-digit hour with
// a blank in front: ' 9:05:33'), the station and the user code (two blanks
// when there is none), each followed by a blank.
std::string LogPrefix();
// 'YYMMDD-HHMMSS' of the current date and time.
std::string StampNow();
// 'HH:MM:SS.mmm' of the current time.
std::string TimeNowMs();

}  // namespace zido

// The attendance terminal's replies as data: each reply (a frame) is taken
// apart by a plain function that gives what it holds or says why it holds
// nothing usable. No socket is involved, so the link, its tests and the
// fuzzer call the same functions on the same bytes.
//
// The replies:
//   "#INF$2+" -> 19 characters, the chip presented in characters 4 to 19;
//   "#INF$7+" -> 42 characters, counter k in the four characters from
//                position 7 * (k - 1) + 4;
//   "#RDI$6+" and each "+" -> one attendance record of 31 characters: chip
//                (16), operation (2), time HHMMSS (6), date DDMMYY (6) and
//                the record's end.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zido {

inline constexpr std::size_t kChipReplySize = 19;
inline constexpr std::size_t kCountersReplySize = 42;
inline constexpr std::size_t kTerminalRecordSize = 31;
inline constexpr std::size_t kChipSize = 16;

// Whether the text is a chip code: 16 hexadecimal digits.
bool IsChipCode(std::string_view text);

// The chip of a reply to "#INF$2+"; none when the reply is not whole or its
// characters 4 to 19 are no chip code.
std::optional<std::string> ChipOfReply(std::string_view reply);

// The six counters of a reply to "#INF$7+", each read leniently; what the
// reply lacks reads as 0.
std::array<int, 6> CountersOfReply(std::string_view reply);
// Whether a reply to "#INF$7+" is the six counters: whole, each counter
// four digits at its place.
bool IsCountersReply(std::string_view reply);

// An attendance record as the terminal sends it, checked.
struct TerminalRecord {
    std::string chip;       // 16 hexadecimal digits
    std::string operation;  // "01" .. "09"
    std::string time;       // HHMMSS
    std::string date;       // DDMMYY
};

// A frame of kTerminalRecordSize bytes taken apart: the record, or the
// reason (in the program's words) why it is no record.
struct RecordOfFrame {
    std::optional<TerminalRecord> record;
    std::string refusal;
};
RecordOfFrame ParseTerminalRecord(std::string_view frame);

// A frame as a line of the console's log: what is not printable shown as
// "?", the record's end left out.
std::string FrameText(std::string_view frame);

}  // namespace zido

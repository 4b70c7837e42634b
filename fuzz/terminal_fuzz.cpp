// The attendance terminal's replies on fuzzed bytes: the chip reply, the
// counters reply and the bytes cut into records as the link cuts them. A
// record taken must hold what its checks promise, a refused one must say
// why; anything else, or a crash, is a finding.
#include <cstdlib>
#include <string>
#include <string_view>

#include "attendance/TerminalReplies.h"

namespace {

bool Digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

void Check(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const std::optional<std::string> chip = ChipOfReply(bytes)) Check(IsChipCode(*chip) && bytes.substr(3, 16) == *chip);
    for (int counter : CountersOfReply(bytes)) Check(counter >= -999 && counter <= 9999);

    for (std::size_t at = 0; at < size; at += kTerminalRecordSize) {
        const std::string_view frame = bytes.substr(at, kTerminalRecordSize);
        const RecordOfFrame parsed = ParseTerminalRecord(frame);
        Check(parsed.record.has_value() == parsed.refusal.empty());
        if (parsed.record) {
            const TerminalRecord& r = *parsed.record;
            Check(frame.size() == kTerminalRecordSize && IsChipCode(r.chip));
            Check(r.operation.size() == 2 && r.operation >= "01" && r.operation <= "09");
            Check(r.time.size() == 6 && Digits(r.time) && r.time.substr(0, 2) <= "23" && r.time.substr(2, 2) <= "59" &&
                  r.time.substr(4, 2) <= "59");
            Check(r.date.size() == 6 && Digits(r.date) && r.date.substr(0, 2) >= "01" && r.date.substr(0, 2) <= "31" &&
                  r.date.substr(2, 2) >= "01" && r.date.substr(2, 2) <= "12");
            Check(frame.substr(0, 30) == r.chip + r.operation + r.time + r.date);
        }
        const std::string shown = FrameText(frame);
        Check(shown.size() <= kTerminalRecordSize - 1);
        for (char c : shown) Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }
    return 0;
}

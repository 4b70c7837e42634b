// The terminal's replies taken apart without a socket: a record's fields
// each checked by the record's layout, the chip of the chip reply.
#include "attendance/TerminalReplies.h"

#include <gtest/gtest.h>

#include "services/cp.h"

namespace zido::testing {
namespace {

// Joins the fields in the order they arrive: 16 characters of chip, 2 of operation, 6 of time
// (HHMMSS), 6 of date (DDMMYY) and a closing CR, 31 bytes in all. No length is checked here, so a
// case must pass fields of full width, or the later ones shift and another refusal comes up.
std::string Frame(const std::string& chip, const std::string& op, const std::string& time, const std::string& date) {
    return chip + op + time + date + "\r";
}

// A refusal names one field, the first wrong one in the order of the frame. The 31 zero bytes are
// wrong in each field and give the chip's message; 31 times "A" passes as a chip, since A is a hex
// digit, and stops at the operation. The frame of 30 bytes lacks only its CR and still counts as
// incomplete.
TEST(TerminalRecordFrame, EachFieldIsCheckedByTheRecordLayout) {
    const std::string chip = "0A1B2C3D4E5F6071";
    const struct {
        const char* what;
        std::string frame;
        std::string refusal;  // empty: the record is taken
    } cases[] = {
        {"a whole record", Frame(chip, "01", "063000", "150426"), ""},
        {"lower-case chip, last operation", Frame("0a1b2c3d4e5f6071", "09", "235959", "311226"), ""},
        {"29 February of a leap year", Frame(chip, "03", "000000", "290224"), ""},
        {"operation 99", Frame(chip, "99", "063000", "150426"), "chybná operace"_cp},
        {"operation 00", Frame(chip, "00", "063000", "150426"), "chybná operace"_cp},
        {"operation with a blank", Frame(chip, " 1", "063000", "150426"), "chybná operace"_cp},
        {"hour 25", Frame(chip, "01", "256199", "150426"), "chybný čas"_cp},
        {"second 60", Frame(chip, "01", "235960", "150426"), "chybný čas"_cp},
        {"date 999999", Frame(chip, "01", "063000", "999999"), "chybné datum"_cp},
        {"31 February", Frame(chip, "01", "063000", "310226"), "chybné datum"_cp},
        {"29 February of a common year", Frame(chip, "01", "063000", "290225"), "chybné datum"_cp},
        {"day 00", Frame(chip, "01", "063000", "001226"), "chybné datum"_cp},
        {"binary chip", Frame(std::string("0A1B\x01\xFF") + "2C3D4E5F60", "01", "063000", "150426"), "chybný čip"_cp},
        {"chip padded with blanks", Frame("AB12            ", "01", "063000", "150426"), "chybný čip"_cp},
        {"a flood of A", std::string(31, 'A'), "chybná operace"_cp},
        {"zeros", std::string(31, '\0'), "chybný čip"_cp},
        {"30 bytes", Frame(chip, "01", "063000", "150426").substr(0, 30), "neúplný záznam"_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordOfFrame parsed = ParseTerminalRecord(c.frame);
        EXPECT_EQ(parsed.refusal, c.refusal);
        // A record and a refusal exclude each other. The assertion ends the test at the first case
        // that breaks this.
        ASSERT_EQ(parsed.record.has_value(), c.refusal.empty());
        if (parsed.record) {
            const TerminalRecord& r = *parsed.record;
            // The fields put together again must give the frame byte for byte, so the lower-case
            // chip has to come out in lower case.
            EXPECT_EQ(r.chip + r.operation + r.time + r.date + "\r", c.frame);
        }
    }
}

// The chip is the 16 hex digits after "$2+"; what follows them is ignored, while 15 digits give no
// chip at all.
TEST(TerminalChipReply, OnlyAWholeChipCodeIsAChip) {
    const struct {
        std::string reply;
        std::optional<std::string> chip;
    } cases[] = {
        {"$2+0A1B2C3D4E5F6071", "0A1B2C3D4E5F6071"},
        {"$2+0A1B2C3D4E5F6071AAAA", "0A1B2C3D4E5F6071"},
        {"$2+0A1B2C3D4E5F607", std::nullopt},
        {"", std::nullopt},
        {"$2+0A1B2C\x01" "3D4E5F607", std::nullopt},
        {"$2+ZZZZZZZZZZZZZZZZ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ChipOfReply(c.reply), c.chip) << c.reply;
}

TEST(TerminalCountersReply, CountersAtTheirPlacesAndZerosForWhatIsMissing) {
    // Each group is "+C", the counter's number and four digits, so "+C69952" is counter 6 at 9952.
    EXPECT_EQ(CountersOfReply("+C10012+C20003+C30000+C40150+C50047+C69952"), (std::array<int, 6>{12, 3, 0, 150, 47, 9952}));
    // The second group breaks off after its number: it counts as 0, like the four groups that
    // never came.
    EXPECT_EQ(CountersOfReply("+C10012+C2"), (std::array<int, 6>{12, 0, 0, 0, 0, 0}));
}

// Only six counters of four digits each, whole, are the counters.
TEST(TerminalCountersReply, OnlyAWholeReplyOfDigitsIsTheCounters) {
    // Six groups of 7 characters make 42. This check is stricter than CountersOfReply, which takes
    // a cut reply too.
    EXPECT_TRUE(IsCountersReply("+C10012+C20003+C30000+C40150+C50047+C69952"));
    // One digit too few, one too many, letters throughout, and a blank in a digit's place at the
    // right length.
    for (std::string_view other : {"+C10012+C20003+C30000+C40150+C50047+C6995", "+C10012+C20003+C30000+C40150+C50047+C699520",
                                   "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "+C10012+C20003+C30000+C4 150+C50047+C69952"})
        EXPECT_FALSE(IsCountersReply(other)) << other;
}

}  // namespace
}  // namespace zido::testing

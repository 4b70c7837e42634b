// The employee record: its layout against a record made byte by byte, the
// blank and deleted records, the birth number and the key lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "employees/Employee.h"

namespace zido {
namespace {

// Puts a length-prefixed text at an offset of a raw record.
void Put(std::string& raw, std::size_t offset, std::string_view text) {
    raw[offset] = static_cast<char>(text.size());
    std::memcpy(raw.data() + offset + 1, text.data(), text.size());
}

TEST(EmployeeRecord, TheFieldsLieWhereTheFileHasThem) {
    std::string raw(1812, '\0');
    Put(raw, 0, "00042");
    Put(raw, 6, "Novák Jan Ing."_cp);
    raw[37] = 1;
    Put(raw, 38, "05031985");
    raw[116] = 7;
    raw[190] = static_cast<char>(220 & 0xFF);
    raw[191] = static_cast<char>(220 >> 8);
    raw[222] = 11;
    Put(raw, 223, "11  S");
    Put(raw, 807, "OSC2: 00043; KAM: 00001");
    Put(raw, 1638, "1234567890");
    Put(raw, 1781, "volno");
    const std::uint8_t realTen[6] = {0x84, 0, 0, 0, 0, 0x20};  // 10 as a 6-byte real
    std::memcpy(raw.data() + 1632, realTen, 6);

    tEmployee e;
    std::memcpy(&e, raw.data(), sizeof e);
    EXPECT_EQ(e.personalNo.str(), "00042");
    EXPECT_EQ(e.name.str(), "Novák Jan Ing."_cp);
    EXPECT_EQ(e.sex, 1);
    EXPECT_EQ(e.birthDate.str(), "05031985");
    EXPECT_EQ(e.payPoint, 7);
    EXPECT_EQ(e.supplement1Key, 220);
    EXPECT_EQ(e.healthInsurer, 11);
    EXPECT_EQ(e.activityKind.str(), "11  S");
    EXPECT_EQ(e.oic.str(), "1234567890");
    EXPECT_EQ(e.freeField.str(), "volno");
    EXPECT_EQ(static_cast<double>(e.workload.value()), 10.0);
    EXPECT_EQ(LinkValue(e, "kam"), "00001");
    EXPECT_EQ(LinkValue(e, "OSC2"), "00043");
    EXPECT_EQ(LinkValue(e, "MATD"), "");
}

TEST(EmployeeRecord, TheBlankRecordHoldsTheInitialValues) {
    const tEmployee& b = BlankEmployee();
    EXPECT_EQ(b.personalNo.str(), "00000");
    EXPECT_EQ(b.hireDate.str(), "00000000");
    EXPECT_EQ(b.leaveDate.str(), "00000000");
    EXPECT_EQ(b.startDate.str(), "00000000");
    EXPECT_EQ(b.activityKind.str(), "1    ");
    EXPECT_EQ(b.maritalStatus, 1);
    EXPECT_EQ(b.healthInsurer, 0);
    EXPECT_EQ(b.name.str(), std::string(30, ' '));
    EXPECT_FALSE(IsDeletedEmployee(b));
    const tEmployee d = DeletedEmployee();
    EXPECT_TRUE(IsDeletedEmployee(d));
    EXPECT_EQ(EmployeeKey(d), "00000");
    EXPECT_EQ(d.maritalStatus, 1);
}

TEST(EmployeeRecord, TheBirthNumberFollowsTheRule) {
    struct Case {
        std::uint8_t sex;
        std::string date, suffix, assigned;
        std::string shown, digits;
    } cases[] = {
        {0, "05031985", "1234", "", "850305/1234", "8503051234"},
        {1, "05031985", "1234", "", "855305/1234", "8553051234"},
        {1, "31121999", "567", "", "996231/567 ", "996231567 "},
        {0, "01012001", "X001", "9001010001123", "9001010001", "9001010001"},
        {1, "01012001", "x", "90010100", "90010100", "90010100"},
    };
    for (const Case& c : cases) {
        tEmployee e = BlankEmployee();
        e.sex = c.sex;
        e.birthDate = c.date;
        e.birthNoSuffix = c.suffix;
        e.assignedBirthNo = c.assigned;
        EXPECT_EQ(BirthNumberShown(e), c.shown) << c.date << " " << c.suffix;
        EXPECT_EQ(BirthNumberDigits(e), c.digits) << c.date << " " << c.suffix;
    }
}

}  // namespace
TEST(EmployeeRecord, AWholeBirthNumberGivesItsLastDigitsDateAndSex) {
    struct Case {
        std::string typed;
        bool whole;
        std::string suffix, date;
        int sex;
    } cases[] = {
        {"9003151003", true, "1003", "15031990", 0},
        {"905315/1003", true, "1003", "15031990", 1},
        {" 520315 / 103", true, "103", "15031952", 0},
        {"0472150006", true, "0006", "15022004", 1},  // a woman's month + 70
        {"0403150006", true, "0006", "15032004", 0},
        {"9002301003", false, "", "", 0},  // the 30th of February
        {"480315100", true, "100", "15031948", 0},
        {"90031510031", false, "", "", 0},
        {"90031a1003", false, "", "", 0},
        {"1003", false, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<TypedBirthNumber> n = WholeBirthNumber(c.typed);
        ASSERT_EQ(n.has_value(), c.whole);
        if (!n) continue;
        EXPECT_EQ(n->suffix, c.suffix);
        EXPECT_EQ(n->birthDate, c.date);
        EXPECT_EQ(n->sex, c.sex);
    }
}

// The start of the employment is the start date; where that is empty or
// zero, the hire date, as the edit window fills it in.
TEST(EmployeeRecord, TheStartOfTheEmploymentFallsBackOnTheHireDate) {
    struct Case {
        std::string_view hire, start, expected;
    } const cases[] = {
        {"01092024", "15092024", "15092024"}, {"01092024", "00000000", "01092024"},
        {"01092024", "        ", "01092024"}, {"01092024", "", "01092024"},
        {"00000000", "00000000", "00000000"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        tEmployee e = BlankEmployee();
        e.hireDate = c.hire;
        e.startDate = c.start;
        EXPECT_EQ(EmploymentStart(e), c.expected) << "'" << c.hire << "' '" << c.start << "'";
    }
}

TEST(EmployeeRecord, ActivityKindsTheReportsDoNotAllow) {
    const std::string combination = "Kombinace \"%\" není povolena. Upravte si to."_cp;
    auto refused = [&](std::string c) { return combination.substr(0, 11) + c + combination.substr(12); };
    const std::string kmo = "Pro druhy činnosti K,M,O není povolen na 4-té pozici kód S. Upravte si to."_cp;
    struct Case {
        std::string kind, message;
    } cases[] = {
        {"L M  ", refused("L M")}, {"S M", refused("S M")}, {"1 MS ", refused("MS")}, {"K  S ", kmo},
        {"O  S", kmo},             {"1 M  ", ""},          {"11 T ", ""},             {"A   S", ""},
        {"10 S ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ActivityKindRefusal(c.kind), c.message) << c.kind;
}

}  // namespace zido

// The name and street splitters, case by case as the rules give them.
#include <gtest/gtest.h>

#include "registers/Splitters.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {
namespace {

std::string Padded(std::string_view text, std::size_t width) { return FitText(text, width); }

// One blank or one comma ends a part, so two separators in a row leave an empty part between them.
// In "Novák, Jan" the comma ends the surname, the blank ends an empty first name, and "Jan" falls
// into the rest. A leading blank empties the surname in the same way. Blanks inside the rest are
// dropped.
TEST(Splitters, Names) {
    struct Case {
        std::string name, surname, firstName, rest;
    } cases[] = {
        {"Novák Jan Ing."_cp, "Novák"_cp, "Jan", "Ing."},
        {"Novák Jan Ing. CSc."_cp, "Novák"_cp, "Jan", "Ing.CSc."},
        {"Novák, Jan"_cp, "Novák"_cp, "", "Jan"},
        {"Novák,Jan"_cp, "Novák"_cp, "Jan", ""},
        {"Novák  Jan"_cp, "Novák"_cp, "", "Jan"},
        {" Jan Novák"_cp, "", "Jan", "Novák"_cp},
        {std::string(29, 'A') + " ", std::string(29, 'A'), "", ""},
        {std::string(30, 'A'), std::string(30, 'A'), "", ""},
        {"", "", "", ""},
    };
    // The splitter gets the name as a field of 30 characters; the case of 30 letters has no
    // closing blank at all.
    for (const Case& c : cases) {
        const SplitNameParts parts = SplitName(Padded(c.name, 30));
        EXPECT_EQ(parts.surname, c.surname) << c.name;
        EXPECT_EQ(parts.firstName, c.firstName) << c.name;
        EXPECT_EQ(parts.rest, c.rest) << c.name;
    }
}

// The marks *, # and ! go wherever they stand, inside a word as well as in front of it.
TEST(Splitters, ChildNamesDropTheMarks) {
    struct Case {
        std::string text, surname, firstName;
    } cases[] = {
        {"*Nováková Eva"_cp, "Nováková"_cp, "Eva"},
        {"Nov#ák P!etr#"_cp, "Novák"_cp, "Petr"},
        {"Malá"_cp, "Malá"_cp, ""},
    };
    for (const Case& c : cases) {
        const SplitNameParts parts = SplitChildName(Padded(c.text, 20));
        EXPECT_EQ(parts.surname, c.surname) << c.text;
        EXPECT_EQ(parts.firstName, c.firstName) << c.text;
    }
}

// A street with no accepted house number comes back whole, filled to 25 characters. A split one
// keeps the blank before the number and is not filled. In "Nádražní 0123" the number starts at 1,
// so the zero stays with the name.
TEST(Splitters, Streets) {
    struct Case {
        std::string street, streetName, houseNo;
    } cases[] = {
        {"Dlouhá 12"_cp, "Dlouhá "_cp, "12"},
        {"Dlouhá 12/4"_cp, "Dlouhá "_cp, "12/4"},
        {"28. října 1234/5"_cp, "28. října "_cp, "1234/5"},
        {"Na Příkopě 1234/56a"_cp, Padded("Na Příkopě 1234/56a"_cp, 25), ""},
        {"Polní 12 IV"_cp, Padded("Polní 12 IV"_cp, 25), ""},
        {"Polní 12/IV"_cp, Padded("Polní 12/IV"_cp, 25), ""},
        {"Nádražní 0123"_cp, "Nádražní 0"_cp, "123"},
        {"", Padded("", 25), ""},
        // Positions 24 and 25: a digit there starts the house number, and
        // "I", "V", "X" may follow it.
        {std::string(23, 'a') + "7V", std::string(23, 'a'), "7V"},
        {std::string(24, 'a') + "8", std::string(24, 'a'), "8"},
    };
    // Unlike the names, the street goes in at its own length.
    for (const Case& c : cases) {
        const SplitStreetParts parts = SplitStreet(c.street);
        EXPECT_EQ(parts.streetName, c.streetName) << c.street;
        EXPECT_EQ(parts.houseNo, c.houseNo) << c.street;
    }
}

}  // namespace
}  // namespace zido

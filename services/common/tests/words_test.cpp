/*
 * Pins the Czech wording of amounts, the successor of a document number and the difference of two
 * clock times, mostly through tables whose rows each go through one function. Expected texts with
 * Czech letters pass through _cp, so they are compared as code page bytes. A random run with a
 * fixed seed checks only the lengths of the results. One test depends on stored state and sets the
 * currency in the job store before asking for the words.
 */
#include "services/common/words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "services/common/jobstore.h"
#include "services/cp.h"

namespace zido {
namespace {

TEST(Words, AmountInWordsTable) {
    struct Row {
        long double amount;
        std::string expected;
    };
    // The group decides the gender of a final one: 1000 gives "jeden" before "tisíc", while 21
    // ends in the feminine "jedna". The millions take three endings: 1 and 101 give "milión", 4
    // gives "milióny", 5 and 12 give "miliónů". Zero crowns leave no word at all, only the blank
    // that stands before the currency.
    const Row rows[] = {
        {1234.50L, "jedentisícdvěstětřicetčtyři Kč a 50 hal."_cp},
        {2000000, "dvamilióny Kč"_cp},
        {21, "dvacetjedna Kč"_cp},
        {1.05L, "jedna Kč a  5 hal."_cp},  // "##": a blank before a single digit
        {110, "jednostodeset Kč"_cp},
        {115000, "jednostopatnácttisíc Kč"_cp},
        {0, " Kč"_cp},
        {0.5L, " Kč a 50 hal."_cp},
        {-21, "dvacetjedna Kč"_cp},  // the absolute value
        {1000000021, "dvacetjedna Kč"_cp},  // a thousand million loses its leading digit
        {1000000, "jedenmilión Kč"_cp},
        {101000000, "jednostojedenmilión Kč"_cp},
        {4000000, "čtyřimilióny Kč"_cp},
        {5000000, "pětmiliónů Kč"_cp},
        {12000000, "dvanáctmiliónů Kč"_cp},
        {1000, "jedentisíc Kč"_cp},
        {3000, "třitisíce Kč"_cp},
        {22000, "dvacetdvatisíc Kč"_cp},
        {999999999.99L, "devětsetdevadesátdevětmiliónůdevětsetdevadesátdevěttisícdevětsetdevadesátdevět Kč a 99 hal."_cp},
    };
    for (const Row& r : rows) EXPECT_EQ(AmountInWords(r.amount, "Kč"_cp), r.expected) << double(r.amount);
    // The currency is appended as passed and does not change the gender: 2 stays "dvě" before EUR.
    EXPECT_EQ(AmountInWords(2, "EUR"), "dvě EUR"_cp);
}

TEST(Words, GroupInWordsTable) {
    struct Row {
        const char* group;
        WordForm form;
        std::string expected;
    };
    // Digits are read by position from the left, hundreds first, without padding: "5" is 500, and
    // "a1 " is 0, 1, 0 and so ten. The form matters only for a final one or two.
    const Row rows[] = {
        {"000", WordForm::kMasculine, ""},
        {"100", WordForm::kFeminine, "jednosto"},
        {"215", WordForm::kFeminine, "dvěstěpatnáct"_cp},
        {"310", WordForm::kMasculine, "třistadeset"_cp},
        {"001", WordForm::kMasculine, "jeden"},
        {"001", WordForm::kFeminine, "jedna"},
        {"002", WordForm::kMasculine, "dva"},
        {"002", WordForm::kFeminine, "dvě"_cp},
        {"040", WordForm::kFeminine, "čtyřicet"_cp},
        {"457", WordForm::kMasculine, "čtyřistapadesátsedm"_cp},
        {"619", WordForm::kFeminine, "šestsetdevatenáct"_cp},
        {"999", WordForm::kFeminine, "devětsetdevadesátdevět"_cp},
        // Missing or non-digit characters count as 0.
        {"a1 ", WordForm::kFeminine, "deset"},
        {"5", WordForm::kFeminine, "pětset"_cp},
        {"", WordForm::kFeminine, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(GroupInWords(r.group, r.form), r.expected) << "'" << r.group << "'";
}

TEST(Words, NextDocNumberTable) {
    struct Row {
        const char* number;
        const char* expected;
    };
    // Characters 5-6 are the major number and 7-8 the minor. The minor runs from 01 to 99, then
    // the major goes up and the minor restarts at 01, not 00: 0399 is followed by 0401.
    const Row rows[] = {
        {"20250307", "20250308"},
        {"20250399", "20250401"},
        {"20259999", "20250001"},  // the fifth digit is dropped
        {"ABCD0307", "ABCD0308"},  // characters 1-4 are copied unchanged
        {"2025", "20250001"},
        {"", "0001"},
        {"2025xy07", "20250008"},  // an unreadable major number counts as 0
    };
    for (const Row& r : rows) EXPECT_EQ(NextDocNumber(r.number), r.expected) << "'" << r.number << "'";
}

TEST(Words, TimeDiffTextTable) {
    struct Row {
        const char* t1;
        const char* t2;
        const char* expected;
    };
    // The result is t2 minus t1. A t2 earlier than t1 counts as the next day, while equal times
    // give zero and not 24 hours.
    const Row rows[] = {
        {"08:15:00.250", "09:20:30.100", "01:05:29.850"},
        {"10:00:00.000", "10:00:00.000", "00:00:00.000"},
        {"00:00:00.000", "23:59:59.999", "23:59:59.999"},
        {"23:59:59.900", "00:00:00.200", "00:00:00.300"},  // past midnight
        {"", "", "00:00:00.000"},
    };
    for (const Row& r : rows) EXPECT_EQ(TimeDiffText(r.t1, r.t2), r.expected) << r.t1 << " " << r.t2;
}

// Damaged numbers and times give a text of the usual length, never a crash.
TEST(Words, RandomInputIsHandled) {
    std::mt19937 gen(77);
    std::uniform_int_distribution<int> len(0, 20);
    // Drawn as int and cast later, because the standard distribution is not defined for char
    // types.
    std::uniform_int_distribution<int> byte(0, 255);
    auto random_text = [&] {
        std::string s(static_cast<std::size_t>(len(gen)), '\0');
        for (char& c : s) c = static_cast<char>(byte(gen));
        return s;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string a = random_text();
        const std::string b = random_text();
        // Up to four leading characters are kept and four digits follow: an empty text gives 4,
        // two characters give 6, twenty give 8.
        EXPECT_EQ(NextDocNumber(a).size(), std::min<std::size_t>(a.size(), 4) + 4);
        EXPECT_EQ(TimeDiffText(a, b).size(), 12u);
        EXPECT_LE(GroupInWords(a, WordForm::kFeminine).size(), 50u);
    }
}

}  // namespace
}  // namespace zido

#include "services/common/tests/paths_fixture.h"

namespace zido {
namespace {

using AmountInWordsStation = testing::WorkFolderTest;

TEST_F(AmountInWordsStation, TakesTheCurrencyOfTheStationSettings) {
    Write("master.job", std::string(3600, '\0'));
    JobSet("MENA", "Kč"_cp);
    // No currency is passed here, so the one in the result has to come from the value set under
    // MENA just before.
    EXPECT_EQ(AmountInWords(21), "dvacetjedna Kč"_cp);
}

}  // namespace
}  // namespace zido

namespace zido {
namespace {

// The postal order's two lines: the examples of the form and the edges of
// the split at 30 characters.
TEST(Words, AmountInWordsPostal) {
    struct Row {
        long double amount;
        std::string line1, line2;
    };
    // The split falls after the thousands: 1112 makes 10 + 20 = 30 characters and stays whole,
    // 1111 makes 10 + 21 = 31 and is divided. The crown's ending follows the amount: 101 gives
    // "koruna", 2 "koruny", 21 "korun". Hundredths are not worded, as 1234.50 shows.
    const Row rows[] = {
        {1234.50L, "jedentisíc"_cp, "dvěstětřicetčtyřikorun"_cp},
        {2, "dvěkoruny"_cp, ""},
        {21, "dvacetjednakorun", ""},
        {1500000, "jedenmiliónpětsettisíc"_cp, ""},
        {2000002, "dvamiliónůdvěkoruny"_cp, ""},
        {1000, "jedentisíc"_cp, ""},
        {101, "jednostojednakoruna", ""},
        {111, "jednostojedenáctkorun"_cp, ""},
        {3000, "třitisíce"_cp, ""},
        {0, "", ""},
        // 30 characters stay on one line, 31 split.
        {777777, "sedmsetsedmdesátsedmtisíc"_cp, "sedmsetsedmdesátsedmkorun"_cp},
        {17017, "sedmnácttisícsedmnáctkorun"_cp, ""},
        {200221, "dvěstětisíc"_cp, "dvěstědvacetjednakorun"_cp},
        {1112, "jedentisícjednostodvanáctkorun"_cp, ""},
        {1111, "jedentisíc"_cp, "jednostojedenáctkorun"_cp},
        // A fraction of a hundredth is rounded by the mask.
        {1.999L, "dvěkoruny"_cp, ""},
    };
    for (const Row& r : rows) {
        const PostalWords w = AmountInWordsPostal(Real48(r.amount));
        // The lines are compared separately, so a split at the wrong place fails even when the
        // joined words are right.
        EXPECT_EQ(w.line1, r.line1) << double(r.amount);
        EXPECT_EQ(w.line2, r.line2) << double(r.amount);
    }
}

}  // namespace
}  // namespace zido

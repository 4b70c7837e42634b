// A sheet filled from the employee card: the name, the birth number, the
// street and house number, the state and its routing code, the post office
// of the note, the first row of the year, a pension starting in the year
// and the changes of activity in rows 2 and 3.
#include "eldp/EldpFill.h"
#include "eldp/EldpRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "services/codepage.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// Builds an employee card in memory, runs FillFromEmployee on a sheet and compares the fields that
// come out. The two table tests pair a function that changes the base card with the expected
// result, and each case starts from a fresh card, so their order does not matter. Two tests leave
// that pattern: one fills a sheet that already holds values, the other passes the codes written by
// the fill on to CheckActivityCode.
std::vector<tStateCode> FillStates() {
    std::vector<tStateCode> states(2);
    states[0].alpha2Code = "SK";
    states[0].formCode = "703";
    states[0].stateName = "Slovensko";
    states[1].alpha2Code = "PL";
    states[1].formCode = "616";
    states[1].stateName = "Polsko";
    return states;
}

// The base card is a plain case: a man employed since 2010 and not leaving, without pension,
// citizenship or change of conditions. Dates are day, month, year in eight digits, with zeros for
// no date. Changing a default here shifts the expected values of every table below.
tEmployee Card() {
    tEmployee e = EmployeeRecord("00007", "Novák Jan Ing. Bc."_cp);
    e.sex = 0;
    e.birthDate = "17041980";
    e.birthNoSuffix = "1234";
    e.street = "Lipová 1234/5"_cp;
    e.town = "Pardubice";
    e.postCode = "53002";
    e.hireDate = "01032010";
    e.leaveDate = "00000000";
    e.startDate = "00000000";
    // The kind stands in the first two characters, M for small scale in the third and S in the
    // fourth, so the cases must keep the blanks between them.
    e.activityKind = "1    ";
    e.birthName = "Novák"_cp;
    e.birthPlace = "Chrudim";
    e.pension = std::string(15, ' ');
    e.citizenship = "     ";
    e.conditionsChange = std::string(70, ' ');
    return e;
}

struct Filled {
    tEldpRecord sheet{};
    std::vector<std::string> messages;
    // Puts a period row into one line that a table can hold, such as "1++ N 1.1.-31.12. 365":
    // code, small scale, from-to, days.
    std::string Row(int k) const {
        const tEldpPeriod& r = sheet.rows[k];
        // A row without a code counts as unused, even if dates or days were left in it.
        if (CutBlanks(r.activityCode.view()).empty()) return {};
        return CutBlanks(r.activityCode.view()) + " " + CutBlanks(r.smallScale.view()) + " " +
               CutBlanks(r.periodFrom.view()) + "-" + CutBlanks(r.periodTo.view()) + " " + CutBlanks(r.insuredDays.view());
    }
};

Filled FillCard(const tEmployee& e, int year = 2025) {
    Filled f;
    f.messages = FillFromEmployee(f.sheet, e, year, FillStates());
    return f;
}

TEST(EldpFill, TheIdentityAndTheAddressOfTheCard) {
    struct Case {
        const char* what;
        std::function<void(tEmployee&)> card;
        std::function<void(const tEldpRecord&)> check;
    };
    const std::vector<Case> cases = {
        {"name with titles", [](tEmployee&) {},
         [](const tEldpRecord& s) {
             EXPECT_EQ(CutBlanks(s.surname.view()), "Novák"_cp);
             EXPECT_EQ(CutBlanks(s.firstName.view()), "Jan");
             // The titles after the name are joined without the blank between them.
             EXPECT_EQ(CutBlanks(s.title.view()), "Ing.Bc.");
             // The birth date 17041980 turned round gives 800417, and the suffix 1234 follows.
             EXPECT_EQ(s.birthNo.str(), "8004171234");
             EXPECT_EQ(s.state.str(), "CZ");
             EXPECT_EQ(s.postCode.str(), "53002");
             // The field holds five characters, so the town Pardubice is cut.
             EXPECT_EQ(CutBlanks(s.postOffice.view()), "Pardu");
         }},
        {"a woman's month raised by 50",
         [](tEmployee& e) {
             // Born 5 March 1985: the month becomes 03 + 50 = 53, which gives 855305 before the
             // suffix.
             e.sex = 1;
             e.birthDate = "05031985";
         },
         [](const tEldpRecord& s) { EXPECT_EQ(s.birthNo.str(), "8553051234"); }},
        {"an assigned birth number",
         [](tEmployee& e) {
             // With x in the suffix the assigned number is used instead, without its slash.
             e.birthNoSuffix = "x   ";
             e.assignedBirthNo = "800417/9999";
         },
         [](const tEldpRecord& s) { EXPECT_EQ(s.birthNo.str(), "8004179999"); }},
        {"house number with a letter", [](tEmployee& e) { e.street = "Dlouhá 12/3a"_cp; },
         [](const tEldpRecord& s) {
             EXPECT_EQ(CutBlanks(s.street.view()), "Dlouhá"_cp);
             // The letter after the number is dropped.
             EXPECT_EQ(CutBlanks(s.houseNo.view()), "12/3");
         }},
        {"digits in the street's name", [](tEmployee& e) { e.street = "28. října 5"_cp; },
         [](const tEldpRecord& s) {
             // The split must come at the last number, not at the first digit of the text.
             EXPECT_EQ(CutBlanks(s.street.view()), "28. října"_cp);
             EXPECT_EQ(CutBlanks(s.houseNo.view()), "5");
         }},
        {"Slovak citizenship by its number", [](tEmployee& e) { e.citizenship = "703  "; },
         [](const tEldpRecord& s) {
             EXPECT_EQ(s.state.str(), "SK");
             // For a foreign state in the list the routing code takes the place of the post code,
             // padded to five characters.
             EXPECT_EQ(s.postCode.str(), "703  ");
         }},
        {"another state with its routing code", [](tEmployee& e) { e.citizenship = "pl   "; },
         [](const tEldpRecord& s) {
             EXPECT_EQ(s.state.str(), "PL");
             EXPECT_EQ(s.postCode.str(), "616  ");
         }},
        {"a state the list lacks keeps the post code", [](tEmployee& e) { e.citizenship = "UA   "; },
         [](const tEldpRecord& s) {
             EXPECT_EQ(s.state.str(), "UA");
             EXPECT_EQ(s.postCode.str(), "53002");
         }},
        {"the post office of the note", [](tEmployee& e) { e.linkText = "Přesč : 1; pošta : Holice v Čechách;"_cp; },
         [](const tEldpRecord& s) { EXPECT_EQ(s.postOffice.str(), "Holic"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEmployee e = Card();
        c.card(e);
        c.check(FillCard(e).sheet);
    }
}

// A change of conditions takes 23 characters and begins with the last day of the kind it names.
// "30042025 1 M " therefore means small scale up to 30.4., and the card's present activityKind
// applies from 1.5.
TEST(EldpFill, TheRowsOfTheYear) {
    struct Case {
        const char* what;
        std::function<void(tEmployee&)> card;
        const char* type;
        // Rows in the form of Filled::Row, with a single blank for an unused one.
        std::vector<std::string> rows;
        // In these cases the first three digits mark the recorded changes, and the fourth is 1
        // when the last recorded kind differs from the present one.
        const char* flags;
        bool message;
    };
    const std::vector<Case> cases = {
        {"still employed", [](tEmployee&) {}, "01", {"1++ N 1.1.-31.12. 365", " ", " "}, "", false},
        {"hired in the year, small scale",
         [](tEmployee& e) {
             // From 15 April 16 days are left of the month, and 245 follow up to December: 261.
             e.hireDate = "15042025";
             e.activityKind = "1 M  ";
         },
         "01", {"1++ A 15.4.-31.12. 261", " ", " "}, "", false},
        {"left in the year",
         [](tEmployee& e) { e.leaveDate = "31102025"; }, "02", {"1++ N 1.1.-31.10. 304", " ", " "}, "", false},
        {"an agreement to complete a job", [](tEmployee& e) { e.activityKind = "11   "; }, "01",
         {"T++ N 1.1.-31.12. 365", " ", " "}, "", false},
        {"an old-age pension from July",
         [](tEmployee& e) { e.pension = "1  01072025    "; }, "01",
         {"1++ N 1.1.-30.6. 181", "1D+ N 01.07.-31.12. 184", " "}, "", false},
        {"an old-age pension of an earlier year", [](tEmployee& e) { e.pension = "1  01072020    "; }, "01",
         {"1D+ N 1.1.-31.12. 365", " ", " "}, "", false},
        {"one change from small scale",
         [](tEmployee& e) { e.conditionsChange = FitText("30042025 1 M ", 70); }, "01",
         {"1++ A 1.1.-30.4. 120", "1++ N 1.5.-31.12. 245", " "}, "1001", false},
        // Row 2 ends where row 1 ended, with a second change or without.
        {"two changes, the second of the present kind",
         [](tEmployee& e) { e.conditionsChange = FitText(FitText("31012025 1 M ", 23) + "30062025 1   ", 70); },
         "01", {"1++ A 1.1.-31.1. 31", "1++ N 1.2.-31.12. 334", " "}, "1100", false},
        {"one change, left in the year",
         [](tEmployee& e) {
             // The leaving date closes the last row and turns the type to 02.
             e.conditionsChange = FitText("30042025 1 M ", 70);
             e.leaveDate = "31102025";
         },
         "02", {"1++ A 1.1.-30.4. 120", "1++ N 1.5.-31.10. 184", " "}, "1001", false},
        {"three changes give three rows",
         [](tEmployee& e) {
             // The present kind is small scale again, so the last recorded change differs from it
             // and a third row opens on 1.7.
             e.activityKind = "1 M  ";
             e.conditionsChange = FitText(FitText("31012025 1 M ", 23) + "30062025 1   ", 70);
         },
         "01", {"1++ A 1.1.-31.1. 31", "1++ N 1.2.-30.6. 150", "1++ A 1.7.-31.12. 184"}, "1101", false},
        {"four changes are too many",
         [](tEmployee& e) {
             // Three recorded changes and the present kind make four periods for three rows. Only
             // the present one is written, from 1.10. with 31 + 30 + 31 = 92 days, and one message
             // is returned.
             e.conditionsChange =
                 FitText(FitText("31012025 1 M ", 23) + FitText("30062025 1   ", 23) + "30092025 1 M ", 70);
         },
         "01", {"1++ N 1.10.-31.12. 92", " ", " "}, "1111", true},
        {"a pension and a change of activity",
         [](tEmployee& e) {
             // Row 2 stops on the day before the pension starts: 31 + 30 = 61 days.
             e.pension = "1  01072025    ";
             e.conditionsChange = FitText("30042025 1 M ", 70);
         },
         "01", {"1++ A 1.1.-30.4. 120", "1++ N 1.5.-30.6. 61", " "}, "1001", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEmployee e = Card();
        c.card(e);
        const Filled f = FillCard(e);
        EXPECT_EQ(f.sheet.sheetType.str(), c.type);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(CutBlanks(f.Row(k)), CutBlanks(c.rows[static_cast<std::size_t>(k)])) << k;
        EXPECT_EQ(CutBlanks(f.sheet.reserve1.view()), c.flags);
        EXPECT_EQ(f.messages.size(), c.message ? 1u : 0u);
        // EXPECT_EQ does not stop the test, so the check for empty keeps messages[0] from reading
        // past the end.
        if (c.message && !f.messages.empty()) {
            EXPECT_EQ(f.messages[0], kEldpTooManyChanges);
        }
    }
}

// Calls the fill directly, because FillCard starts from a blank sheet. The unpaid leave survives a
// refill, while the assessment base and the old code of row 2 are cleared.
TEST(EldpFill, TheDaysOfUnpaidLeaveTypedIntoTheSheetStay) {
    Filled f;
    f.sheet.rows[0].unpaidLeaveDays = "  5";
    f.sheet.rows[0].assessmentBase = "    100000";
    f.sheet.rows[1].activityCode = "1P+";
    FillFromEmployee(f.sheet, Card(), 2025, FillStates());
    EXPECT_EQ(f.sheet.rows[0].unpaidLeaveDays.str(), "  5");
    EXPECT_EQ(CutBlanks(f.sheet.rows[0].assessmentBase.view()), "");
    EXPECT_EQ(CutBlanks(f.sheet.rows[1].activityCode.view()), "");
}

// The field check of the sheet's codes takes every code the fill writes:
// each kind of activity of the card (1 to 9, A to Z, "11" an agreement to
// complete a job as T), with a pension (D second), in a change of activity
// and with S third in the years that had it (K, M and O with S stay a
// combination the check warns of).
TEST(EldpFill, TheFieldCheckTakesEveryCodeTheFillWrites) {
    const std::string kinds = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char kind : kinds + "T") {
        SCOPED_TRACE(std::string(1, kind));
        tEmployee e = Card();
        const bool with_s = std::string_view("KMOT").find(kind) == std::string_view::npos;
        e.activityKind = kind == 'T' ? std::string("11   ") : std::string(1, kind) + (with_s ? "  S " : "    ");
        e.pension = "1  01072012    ";
        // The change names the same kind as the card but without S, so codes with and without it
        // can both come up.
        e.conditionsChange = FitText(std::string("30042012 ") + kind + "   ", 70);
        const Filled f = FillCard(e, 2012);
        int codes = 0;
        for (const tEldpPeriod& row : f.sheet.rows) {
            const std::string code = CutBlanks(row.activityCode.view());
            if (code.empty()) continue;
            ++codes;
            EXPECT_EQ(CheckActivityCode(code).messages, std::vector<std::string>{}) << code;
        }
        // Without this count the loop would pass even if the fill wrote no code at all.
        EXPECT_GE(codes, 2);
    }
}

}  // namespace
}  // namespace zido::testing

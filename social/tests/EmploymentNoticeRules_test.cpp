// The rules of the employment notices: the fill from an employee, the
// checks with their coded messages, the form generation, the dates as the
// form and the report write them, the transcript, and the registration
// items of the unified report.
#include "social/EmploymentNoticeRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "services/common/dates.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "social/tests/notice_fixture.h"

namespace zido {
namespace {

tEmployee Employee() {
    tEmployee e = testing::EmployeeRecord("00007", "Novák Jan Ing."_cp);
    e.sex = 0;
    e.birthDate = "05031985";
    e.birthNoSuffix = "0006";
    e.street = "28. října 15"_cp;
    e.town = "Praha";
    e.postCode = "11000";
    e.hireDate = "01042024";
    e.startDate = "00000000";
    e.leaveDate = "00000000";
    e.activityKind = "1    ";
    e.citizenship = "cz";
    e.healthInsurer = 2;
    e.education = "m";
    e.freeField = "03 25000                      ";
    e.grossNet = "        31500  ";
    e.linkText = "KAM : 1; Pošta : Praha 1;"_cp;
    return e;
}

NoticeFillSources Sources() {
    NoticeFillSources s;
    s.preparationDate = "5.3.2026";
    s.companyState = "CZ";
    tHealthInsurer a{}, b{};
    a.insurerNo = "01";
    a.insurerCode = "111";
    b.insurerNo = "02";
    b.insurerCode = "207";
    s.insurers = {a, b};
    return s;
}

std::string T(std::string_view v) { return CutBlanksRight(v); }

TEST(EmploymentNoticeFill, AnEmployeeGivesTheNotice) {
    tEmploymentNotice n = BlankNotice();
    SetNoticeField(n.contactStreet, "Krátká"_cp);
    FillNoticeFromEmployee(n, Employee(), Sources());
    EXPECT_EQ(n.personalNo.str(), "00007");
    EXPECT_EQ(T(n.surname.view()), "Novák"_cp);
    EXPECT_EQ(T(n.firstName.view()), "Jan");
    EXPECT_EQ(T(n.title.view()), "Ing.");
    EXPECT_EQ(n.birthNo.str(), "8503050006");
    EXPECT_EQ(n.sex.str(), "M");
    EXPECT_EQ(n.street.str(), FitText("28. října "_cp, 50));
    EXPECT_EQ(T(n.houseNo.view()), "15");
    EXPECT_EQ(n.action.str(), "1 ");
    EXPECT_EQ(n.startDate.str(), "01042024");
    EXPECT_EQ(n.endDate.str(), "        ");
    EXPECT_EQ(n.state.str(), "CZ");
    EXPECT_EQ(n.citizenship.str(), "CZ");
    EXPECT_EQ(n.postOffice.str(), "Praha");
    EXPECT_EQ(n.healthInsurerCode.str(), "207");
    EXPECT_EQ(n.activity.str(), "1");
    EXPECT_EQ(n.employmentKind.str(), "1");
    EXPECT_EQ(T(n.severanceMonths.view()), "03");
    EXPECT_EQ(n.severanceDue.str(), "A");
    EXPECT_EQ(n.severancePaid.str(), "A");
    EXPECT_EQ(T(n.averageNetIncome.view()), "31500");
    EXPECT_EQ(n.period1From.str(), "01042024  ");
    EXPECT_EQ(n.education.str(), "M     ");
    EXPECT_EQ(n.smallScope.str(), "N");
    // What the fill does not touch stays.
    EXPECT_EQ(T(n.contactStreet.view()), "Krátká"_cp);
}

TEST(EmploymentNoticeFill, BirthNumbersEndsAndActivities) {
    struct Case {
        std::uint8_t sex;
        const char* suffix;
        const char* assigned;
        const char* kind;
        const char* leave;
        const char* birthNo;
        const char* action;
        const char* end;
        const char* activity;
    };
    const Case cases[] = {
        // A woman's month is raised by 50.
        {1, "0006", "", "1    ", "00000000", "8553050006", "1 ", "        ", "1"},
        // An assigned number replaces the date without its slash.
        {0, "X   ", "850305/9999", "1    ", "00000000", "8503059999", "1 ", "        ", "1"},
        // A leaver.
        {0, "0006", "", "1    ", "31012026", "8503050006", "2 ", "31012026", "1"},
        // An agreement whose end lies after the date of preparation has not ended.
        {0, "0006", "", "11  A", "30062026", "8503050006", "1 ", "        ", "A"},
        {0, "0006", "", "11   ", "31012026", "8503050006", "2 ", "31012026", "T"},
        // The card writes the agreement's code as the fourth character; the
        // fifth then holds the student's mark, which is no code.
        {0, "0006", "", "11 V ", "00000000", "8503050006", "1 ", "        ", "V"},
        {0, "0006", "", "11 ZS", "00000000", "8503050006", "1 ", "        ", "Z"},
        {0, "0006", "", "11  S", "00000000", "8503050006", "1 ", "        ", "T"},
        {0, "0006", "", "10   ", "00000000", "8503050006", "1 ", "        ", "9"},
        {0, "0006", "", "92   ", "00000000", "8503050006", "1 ", "        ", "1"},
    };
    for (const Case& c : cases) {
        tEmployee e = Employee();
        e.sex = c.sex;
        e.birthNoSuffix = c.suffix;
        e.assignedBirthNo = c.assigned;
        e.activityKind = c.kind;
        e.leaveDate = c.leave;
        tEmploymentNotice n = BlankNotice();
        FillNoticeFromEmployee(n, e, Sources());
        EXPECT_EQ(n.birthNo.str(), c.birthNo) << c.suffix << c.kind;
        EXPECT_EQ(n.action.str(), c.action) << c.kind << c.leave;
        EXPECT_EQ(n.endDate.str(), c.end) << c.kind << c.leave;
        EXPECT_EQ(n.activity.str(), c.activity) << c.kind;
    }
}

// The birth number only where the card holds one, the citizenship as the
// card names it: the card's state is that of the permanent address too.
TEST(EmploymentNoticeFill, ACitizenOfAnotherStateKeepsHisCitizenshipAndHasNoBirthNumberOfHisDate) {
    struct Case {
        const char* what;
        std::uint8_t sex;
        const char* suffix;
        const char* assigned;
        const char* citizenship;
        const char* birthNo;
        const char* state;
        const char* citizenshipFiled;
    };
    const Case cases[] = {
        {"a Czech", 0, "0006", "", "cz", "8503050006", "CZ", "CZ"},
        {"a Czech whose card names no state", 0, "0006", "", "", "8503050006", "CZ", "CZ"},
        {"a Slovak without a Czech number", 0, "    ", "", "SK", "", "SK", "SK"},
        {"a Slovak woman without one: no month raised", 1, "", "", "sk", "", "SK", "SK"},
        {"a Slovak with a Czech number", 0, "0006", "", "SK", "8503050006", "SK", "SK"},
        {"a Slovak with an assigned number", 0, "X   ", "850305/9999", "SK", "8503059999", "SK", "SK"},
        {"an assigned number the card does not hold", 0, "X", "", "DE", "", "DE", "DE"},
        {"neither a number nor a state: the notice's own kept", 0, "", "", "", "", "CZ", "UA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEmployee e = Employee();
        e.sex = c.sex;
        e.birthNoSuffix = c.suffix;
        e.assignedBirthNo = c.assigned;
        e.citizenship = c.citizenship;
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.citizenship, "UA");
        FillNoticeFromEmployee(n, e, Sources());
        EXPECT_EQ(T(n.birthNo.view()), c.birthNo);
        EXPECT_EQ(n.state.str(), c.state);
        EXPECT_EQ(n.citizenship.str(), c.citizenshipFiled);
    }
}

// The checks and their messages, for a notice of "Jan Novák".
TEST(EmploymentNoticeChecks, BirthNumbers) {
    struct Case {
        const char* birthNo;
        const char* birthDate;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"8001010006", "01011980", 0, ""},
        // First nine digits leaving 10 and a last digit 0: valid up to 1985.
        {"8001010040", "01011980", 0, ""},
        {"8553050000", "05031985", 0, ""},  // a woman
        {"530101123", "01011953", 0, ""},
        {"540101123", "01011954", 2, "Jan Novák - chyba v rodném čísle - chybná délka"_cp},
        {"800101000", "01011980", 2, "Jan Novák - chyba v rodném čísle - chybná délka"_cp},
        {"8001010007", "01011980", 3, "Jan Novák - chyba v rodném čísle - není dělitelné 11"_cp},
        {"8001010006", "02011980", 4, "Jan Novák - chyba v rodném čísle - prvních 6 znaků neodpovídá datu narození"_cp},
        {"8002310008", "31021980", 1,
         "Jan Novák - chyba v rodném čísle - prvních 6 znaků neodpovídá formátu data narození"_cp},
    };
    for (const Case& c : cases) {
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.surname, "Novák"_cp);
        SetNoticeField(n.firstName, "Jan");
        SetNoticeField(n.birthNo, c.birthNo);
        SetNoticeField(n.birthDate, c.birthDate);
        SetNoticeField(n.state, "CZ");
        const NoticeCheck check = CheckNoticeBirthNumberOf(n);
        EXPECT_EQ(check.code, c.code) << c.birthNo;
        EXPECT_EQ(check.messages, c.message.empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{c.message})
            << c.birthNo;
    }
}

TEST(EmploymentNoticeChecks, AddressesPensionsAndDates) {
    const auto base = [] {
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.surname, "Novák"_cp);
        SetNoticeField(n.firstName, "Jan");
        SetNoticeField(n.state, "CZ");
        SetNoticeField(n.startDate, "01022026");
        return n;
    };
    struct Case {
        const char* what;
        std::function<void(tEmploymentNotice&)> change;
        int code;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"complete", [](tEmploymentNotice&) {}, 0, {}},
        {"abroad without a Czech address",
         [](tEmploymentNotice& n) { SetNoticeField(n.state, "DE"); },
         4,
         {"Jan Novák - neúplné bydl.v ČR (ulice)"_cp, "Jan Novák - neúplné bydl.v ČR (číslo domu)"_cp,
          "Jan Novák - neúplné bydl.v ČR (obec)"_cp, "Jan Novák - neúplné bydl.v ČR (PSČ)"_cp}},
        {"CR written with its diacritics",
         [](tEmploymentNotice& n) { SetNoticeField(n.state, "ČR"_cp); },
         0,
         {}},
        {"a foreign insurer without its address",
         [](tEmploymentNotice& n) {
             SetNoticeField(n.foreignInsState, "SK");
             SetNoticeField(n.foreignInsName, "Sociálna poisťovňa"_cp);
             SetNoticeField(n.foreignInsStreet, "Ulica");
             SetNoticeField(n.foreignInsHouseNo, "8");
             SetNoticeField(n.foreignInsTown, "Bratislava");
         },
         14,
         {"Jan Novák - neúplné údaje cizozem.poj.(PSČ)"_cp}},
        {"a Czech insurer needs nothing", [](tEmploymentNotice& n) { SetNoticeField(n.foreignInsState, "CZ"); }, 0,
         {}},
        {"a pension without its date", [](tEmploymentNotice& n) { SetNoticeField(n.pensionKind, "1"); }, 38,
         {"Chybí datum od kdy je pobírán důchod"_cp}},
        {"a pension date without its kind",
         [](tEmploymentNotice& n) { SetNoticeField(n.pensionSince, "01012020"); },
         39,
         {"Chybí kód důchodu."_cp}},
        {"an end before the start",
         [](tEmploymentNotice& n) { SetNoticeField(n.endDate, "31012026"); },
         20,
         {"CHYBA: Datum propuštění je menší než datum nástupu"_cp}},
        {"a start after the date of preparation",
         [](tEmploymentNotice& n) {
             SetNoticeField(n.startDate, "01042026");
             SetNoticeField(n.endDate, "30042026");
         },
         21,
         {"CHYBA: Datum nástupu do zaměstnání je vyšší než datum vyplnění Oznámení"_cp}},
        {"a pension after the date of preparation",
         [](tEmploymentNotice& n) {
             SetNoticeField(n.endDate, "28022026");
             SetNoticeField(n.pensionKind, "1");
             SetNoticeField(n.pensionSince, "01042026");
         },
         22,
         {"CHYBA: Datum pobírání důchodu je vyšší než datum vyplnění Oznámení"_cp}},
    };
    for (const Case& c : cases) {
        tEmploymentNotice n = base();
        c.change(n);
        const NoticeCheck check = CheckAddressesAndDates(n, "5.3.2026");
        EXPECT_EQ(check.code, c.code) << c.what;
        EXPECT_EQ(check.messages, c.messages) << c.what;
    }
}

// The birth number is checked only for a Czech permanent address; the
// notice's code is the larger one.
TEST(EmploymentNoticeChecks, TheNoticeCheckTakesTheLargerCode) {
    tEmploymentNotice n = BlankNotice();
    SetNoticeField(n.birthNo, "8001010007");
    SetNoticeField(n.birthDate, "01011980");
    SetNoticeField(n.state, "CZ");
    SetNoticeField(n.pensionKind, "1");
    EXPECT_EQ(CheckNotice(n, "5.3.2026").code, 38);
    EXPECT_EQ(CheckNotice(n, "5.3.2026").messages.size(), 2u);
    SetNoticeField(n.pensionKind, " ");
    EXPECT_EQ(CheckNotice(n, "5.3.2026").code, 3);
    SetNoticeField(n.state, "SK");
    SetNoticeField(n.czStreet, "a");
    SetNoticeField(n.czHouseNo, "1");
    SetNoticeField(n.czTown, "b");
    SetNoticeField(n.czPostCode, "11000");
    EXPECT_EQ(CheckNotice(n, "5.3.2026").code, 0);
}

// A start, an end, the day a change or correction applies from or a birth
// date that is none -- blank, zero or no day of the calendar -- is named
// with its box, and the notice cannot be registered; a sound notice passes.
TEST(EmploymentNoticeChecks, ADateThatIsNoneIsNamed) {
    const auto sound = [](const char* action) {
        tEmploymentNotice n = testing::SoundNoticeOfStart("00003", "01022019");
        if (std::string_view(action) == "2 ") return testing::NoticeOfLeaving(n, "00003", "30092025");
        SetNoticeField(n.action, action);
        if (NoticeReportsChange(n)) SetNoticeField(n.changeDate, "01032026");
        return n;
    };
    struct Case {
        const char* action;
        std::function<void(tEmploymentNotice&)> change;
        int code;
        std::vector<std::string> messages;
    };
    const auto start = [](const char* d) { return [d](tEmploymentNotice& n) { SetNoticeField(n.startDate, d); }; };
    const auto end = [](const char* d) { return [d](tEmploymentNotice& n) { SetNoticeField(n.endDate, d); }; };
    const auto change = [](const char* d) { return [d](tEmploymentNotice& n) { SetNoticeField(n.changeDate, d); }; };
    const std::vector<Case> cases = {
        {"1 ", [](tEmploymentNotice&) {}, 0, {}},
        {"2 ", [](tEmploymentNotice&) {}, 0, {}},
        {"1 ", start("        "), 40, {"Jan Novák - chybí platné datum nástupu (Datum nástupu prázdné)"_cp}},
        {"1 ", start("00000000"), 40, {"Jan Novák - chybí platné datum nástupu (Datum nástupu 00000000)"_cp}},
        {"1 ", start("29022100"), 40, {"Jan Novák - chybí platné datum nástupu (Datum nástupu 29022100)"_cp}},
        {"2 ", end("        "), 41, {"Jan Novák - chybí platné datum skončení (Datum prop. prázdné)"_cp}},
        // A zero end is no end, not one before the start.
        {"2 ", end("00000000"), 41, {"Jan Novák - chybí platné datum skončení (Datum prop. 00000000)"_cp}},
        {"2 ", end("29022100"), 41, {"Jan Novák - chybí platné datum skončení (Datum prop. 29022100)"_cp}},
        // A change needs neither day; a leaving has its start checked by
        // the order of the dates only.
        {"3 ", start("00000000"), 0, {}},
        {"2 ", start("        "), 0, {}},
        // A change or a correction applies from the day of its field 3.
        {"5 ", [](tEmploymentNotice&) {}, 0, {}},
        {"10", [](tEmploymentNotice&) {}, 0, {}},
        {"3 ", change("        "), 43, {"Jan Novák - chybí platné datum platnosti změny (opravy) (Opr./změna ze prázdné)"_cp}},
        {"5 ", change("0101xx99"), 43, {"Jan Novák - chybí platné datum platnosti změny (opravy) (Opr./změna ze 0101xx99)"_cp}},
        {"6 ", change("00000000"), 43, {"Jan Novák - chybí platné datum platnosti změny (opravy) (Opr./změna ze 00000000)"_cp}},
        {"9 ", change("31022026"), 43, {"Jan Novák - chybí platné datum platnosti změny (opravy) (Opr./změna ze 31022026)"_cp}},
        {"10", change("29022100"), 43, {"Jan Novák - chybí platné datum platnosti změny (opravy) (Opr./změna ze 29022100)"_cp}},
        // A start or an end has no change date to give.
        {"1 ", change("        "), 0, {}},
        {"1 ", [](tEmploymentNotice& n) { SetNoticeField(n.birthDate, "01010000"); }, 42,
         {"Jan Novák - chyba v rodném čísle - chybná délka"_cp,
          "Jan Novák - chybí platné datum narození (Datum narození 01010000)"_cp}},
    };
    for (const Case& c : cases) {
        tEmploymentNotice n = sound(c.action);
        c.change(n);
        SCOPED_TRACE(c.action + n.startDate.str() + "|" + n.endDate.str() + "|" + n.birthDate.str());
        const NoticeCheck check = CheckNotice(n, "5.3.2026");
        EXPECT_EQ(check.code, c.code);
        EXPECT_EQ(check.messages, c.messages);
        EXPECT_EQ(check.datesMissing, c.code >= kNoticeStartMissing);
    }
}

TEST(EmploymentNoticeForm, TheGenerationByTheDates) {
    struct Case {
        const char *action, *start, *end, *change;
        int version;
    };
    const Case cases[] = {
        {"1 ", "31032022", "        ", "        ", 2009}, {"1 ", "01042022", "        ", "        ", 2022},
        {"2 ", "01042022", "        ", "        ", 2009}, {"2 ", "01012020", "01042022", "        ", 2022},
        {"3 ", "01012020", "        ", "15052023", 2022}, {"3 ", "01012020", "        ", "31032022", 2009},
    };
    for (const Case& c : cases) {
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.action, c.action);
        SetNoticeField(n.startDate, c.start);
        SetNoticeField(n.endDate, c.end);
        SetNoticeField(n.changeDate, c.change);
        EXPECT_EQ(NoticeFormVersion(n), c.version) << c.action << c.start << c.end << c.change;
    }
}

TEST(EmploymentNoticeForm, Dates) {
    EXPECT_EQ(DottedToDate8("5.3.2026"), "05032026");
    EXPECT_EQ(DottedToDate8("15.11.2026"), "15112026");
    EXPECT_EQ(DottedToDate8(" 5. 3. 2O26"), "05032026");
    EXPECT_EQ(DottedToDate8(""), "");
    EXPECT_EQ(DottedToDate8("05032026"), "05032026");
    EXPECT_EQ(StoredDateToIso("05032026"), "2026-03-05");
    EXPECT_EQ(StoredDateToIso("        "), "");
    EXPECT_EQ(StoredDateToIso("00000000"), "");
    EXPECT_EQ(DateToShortDotted("05032026"), "5.3.2026");
    EXPECT_EQ(DateToShortDotted("        "), "    ");
    EXPECT_EQ(PostcodeShown("11000"), "110 00");
    EXPECT_EQ(PostcodeShown("110 00"), "110 00");
    EXPECT_EQ(BirthNumberShown("850305/0006"), "8503050006");
    EXPECT_EQ(BirthNumberShown("8503050006"), "8503050006");
}

// The date of preparation as it was taken where typed goes into the page's
// date box as DD.MM.RRRR: a four-digit year stays that year, two digits
// read by the century window; no date leaves the box blank.
TEST(EmploymentNoticeForm, TheDateOfPreparationAsThePagesDateBoxTakesIt) {
    const struct {
        const char* typed;
        std::string shown;
    } cases[] = {{"5.3.2026", "05.03.2026"}, {"05032026", "05.03.2026"}, {"1.1.1935", "01.01.1935"},
                 {"5.3.26", "05.03.2026"},   {"", std::string(10, ' ')}};
    for (const auto& c : cases) {
        const NoticePageValues v = NoticePages(BlankNotice(), tFirmReportData{}, c.typed);
        const auto at = std::find_if(v.page1.begin(), v.page1.end(), [](const auto& kv) { return kv.first == "edatum"; });
        ASSERT_NE(at, v.page1.end());
        EXPECT_EQ(at->second, c.shown) << c.typed;
    }
}

TEST(EmploymentNoticeForm, PageValues) {
    tEmploymentNotice n = BlankNotice();
    SetNoticeField(n.action, "3 ");
    SetNoticeField(n.changeDate, "15052023");
    SetNoticeField(n.street, "Dlouhá"_cp);
    SetNoticeField(n.foreignInsCode, "S");
    SetNoticeField(n.presentSicknessBody, "Nyní"_cp);
    SetNoticeField(n.formerSicknessBody, "Dříve"_cp);
    tFirmReportData c{};
    c.orgName = "Ryba s.r.o.";
    c.streetName = "Dlouhá"_cp;
    c.houseNumber = "12";
    c.townName = "Praha";
    c.postCode = "11000";
    std::map<std::string, std::string> page;
    for (const auto& [k, v] : NoticePages(n, c, "5.3.2026").page1) page[k] = v;
    EXPECT_EQ(page["eplatnost"], "15.5.2023");
    EXPECT_EQ(page["eulice"], "");  // a change leaves the addresses empty
    EXPECT_EQ(page["ecps"], "");
    EXPECT_EQ(page["efirma"], "Ryba s.r.o.,Dlouhá 12,Praha,11000"_cp);
    EXPECT_EQ(page["edatum"], "05.03.2026");
    SetNoticeField(n.action, "1 ");
    page.clear();
    for (const auto& [k, v] : NoticePages(n, c, "5.3.2026").page1) page[k] = v;
    EXPECT_EQ(page["ecps"], "S");
    // The former body in its box, the present one in its own.
    EXPECT_EQ(T(page["eminnazev"]), "Dříve"_cp);
    EXPECT_EQ(T(page["esoucnazev"]), "Nyní"_cp);
    EXPECT_EQ(page["eplatnost"], std::string(10, ' '));

    // Page 2: the end of an employment relationship.
    SetNoticeField(n.action, "2 ");
    SetNoticeField(n.employmentKind, "1");
    SetNoticeField(n.severanceDue, "A");
    SetNoticeField(n.severancePaid, "N");
    SetNoticeField(n.severanceMonths, "4");
    SetNoticeField(n.endReason, "12");
    SetNoticeField(n.period3From, "01012020");
    SetNoticeField(n.period3To, "31122021");
    std::map<std::string, std::string> two;
    for (const auto& [k, v] : NoticePages(n, c, "5.3.2026").page2) two[k] = v;
    EXPECT_EQ(two["eoa"], "X");
    EXPECT_EQ(two["eon"], " ");
    EXPECT_EQ(two["evn"], "X");
    EXPECT_EQ(T(two["eduvpp"]), "12");
    EXPECT_EQ(T(two["eodst2"]), "4");
    EXPECT_EQ(two["eodst1"], "");
    EXPECT_EQ(T(two["epojod3"]), "01012020");
    EXPECT_EQ(T(two["epojdo3"]), "31122021");
}

// The registration items of a start, an end with the end-of-employment
// block of the 2022 form, and a change, with an addendum.
class RegistrationItems : public ::testing::Test {
protected:
    tEmploymentNotice Start() {
        tEmploymentNotice n = BlankNotice();
        FillNoticeFromEmployee(n, Employee(), Sources());
        SetNoticeField(n.surname, "Novák & <syn>"_cp);
        SetNoticeField(n.foreignInsStreet, "A&B");
        SetNoticeField(n.presentSicknessBody, "Nyní"_cp);
        SetNoticeField(n.formerSicknessBody, "Dříve"_cp);
        return n;
    }
    std::map<std::string, std::string> Items(const tJmhzItemStore& store) {
        std::map<std::string, std::string> out;
        for (const tJmhzItem& i : store.Items())
            out[CutBlanks(i.employee.view()) + "|" + CutBlanks(i.child.view()) + "|" + i.itemId.str()] =
                CutBlanksRight(i.value.view());
        return out;
    }
    tFirmReportData company_ = [] {
        tFirmReportData c{};
        c.orgName = "Ryba s.r.o.";
        c.ico = "27483151";
        c.varSymbol = "6041234567";
        c.osszDistrict = "123";
        return c;
    }();
};

TEST_F(RegistrationItems, AStartAnEndAndAChange) {
    tJmhzItemStore store;
    tEmployee e = Employee();
    e.oic = "OIC1";
    e.ppvId = "  PPV1 ";
    const tEmploymentNotice start = Start();
    WriteRegistrationItems(store, {.notice = start, .employee = &e, .company = company_,
                                   .preparationDate = "5.3.2026", .itemNo = 1});
    std::map<std::string, std::string> items = Items(store);
    const std::vector<std::tuple<std::string, std::string>> expected = {
        {"00007||10014", "1"},           {"00007||10004", "123"},          {"00007||10008", "1"},
        {"00007||10005", "2026-03-05"},  {"00007||10009", ""},             {"00007||10051", "OIC1"},
        {"00007||10377", "31500"},       {"00007||10502", "1"},            {"00007||10228", "PPV1"},
        {"00007||10057", "8503050006"},  {"00007||10053", "Novák & <syn>"_cp}, {"00007||10054", "Jan"},
        {"00007||10055", "Ing."},        {"00007||10056", "1985-03-05"},   {"00007||10059", "M"},
        {"00007||10067", "CZ"},          {"00007||10068", "CZ"},           {"00007||10077", "28. října"_cp},
        {"00007||10078", "15"},          {"00007||10082", "11000"},        {"00007||10080", "Praha"},
        {"00007||10083", "CZ"},          {"00007||10221", "6041234567"},   {"00007||10120", "Ryba s.r.o."},
        {"00007||10223", "2024-04-01"},  {"00007||10224", ""},             {"00007||10239", "1"},
        {"00007||10231", "CZ"},          {"00007||10243", "N"},            {"00007||10226", "N"},
        {"00007||10094", "A&B"},         {"00007||10115", "N"},            {"00007||10102", "207"},
        {"00007||10103", "Nyní"_cp},        {"00007||10104", "Dříve"_cp},     {"00007||10091", "M"},
    };
    for (const auto& [key, value] : expected) EXPECT_EQ(items[key], value) << key;
    EXPECT_EQ(items.count("00007||10376"), 0u);
    EXPECT_EQ(items.count("00007|1|10386"), 0u);

    // An end of 2023 with its block; the periods 1 and 3 filled each reach
    // the report as a group of their own.
    tEmploymentNotice end = start;
    SetNoticeField(end.personalNo, "00008");
    SetNoticeField(end.action, "2 ");
    SetNoticeField(end.endDate, "31052023");
    SetNoticeField(end.employmentKind, "1");
    SetNoticeField(end.endReason, " 12");
    SetNoticeField(end.severanceMonths, "2");
    SetNoticeField(end.period1From, "01042024");
    SetNoticeField(end.period1To, "31052023");
    SetNoticeField(end.period3From, "01012020");
    SetNoticeField(end.period3To, "31122021");
    WriteRegistrationItems(store, {.notice = end, .company = company_, .preparationDate = "5.3.2026", .itemNo = 2});
    // A change of 2021 first in the run does not take the end's block away.
    tEmploymentNotice change = start;
    SetNoticeField(change.personalNo, "00009");
    SetNoticeField(change.action, "3 ");
    SetNoticeField(change.changeDate, "01062021");
    SetNoticeField(change.startDate, "01012020");
    WriteRegistrationItems(store, {.notice = change, .company = company_, .preparationDate = "5.3.2026", .itemNo = 3});
    items = Items(store);
    EXPECT_EQ(items["00008||10014"], "2");
    EXPECT_EQ(items["00008||10224"], "2023-05-31");
    EXPECT_EQ(items["00008||10525"], "1");
    EXPECT_EQ(items["00008||10380"], "12");
    EXPECT_EQ(items["00008||10384"], "2");
    EXPECT_EQ(items["00008|1|10386"], "2024-04-01");
    EXPECT_EQ(items["00008|1|10387"], "2023-05-31");
    EXPECT_EQ(items["00008|2|10386"], "2020-01-01");
    EXPECT_EQ(items["00008|2|10387"], "2021-12-31");
    // Without the employee the four items of the employee are left out.
    EXPECT_EQ(items.count("00008||10051"), 0u);
    EXPECT_EQ(items["00009||10014"], "3");
    EXPECT_EQ(items["00009||10008"], "3");
    EXPECT_EQ(items["00009||10009"], "2021-06-01");
    EXPECT_EQ(items.count("00009||10525"), 0u);
}

// A registration without the day of its event (a start, an end, the day a
// change or correction applies from) or the birth date is refused and
// stores nothing; a change without a start says the employee did not
// start, whatever form the start that is none takes.
TEST_F(RegistrationItems, ADayThatIsNoneIsNeverRegistered) {
    const struct {
        const char *action, *start, *end, *birth, *change;
        std::string_view refusal;  // what it names, or nothing
        const char* notStarted;
    } cases[] = {
        {"1 ", "        ", "        ", "05031985", "        ", "datum nástupu (Datum nástupu prázdné)"_cpv, ""},
        {"1 ", "29022100", "        ", "05031985", "        ", "datum nástupu (Datum nástupu 29022100)"_cpv, ""},
        {"2 ", "01042024", "00000000", "05031985", "        ", "datum skončení (Datum prop. 00000000)"_cpv, ""},
        {"3 ", "01042024", "        ", "01010000", "01062024", "datum narození (Datum narození 01010000)"_cpv, ""},
        {"1 ", "01042024", "        ", "05031985", "        ", "", "N"},
        {"3 ", "00000000", "        ", "05031985", "01062024", "", "A"},
        {"3 ", "29022100", "        ", "05031985", "01062024", "", "A"},
        {"3 ", "        ", "        ", "05031985", "01062024", "", "A"},
        {"3 ", "01042024", "        ", "05031985", "        ",
         "datum platnosti změny (opravy) (Opr./změna ze prázdné)"_cpv, ""},
        {"5 ", "01042024", "        ", "05031985", "0101xx99",
         "datum platnosti změny (opravy) (Opr./změna ze 0101xx99)"_cpv, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + c.start + "|" + c.end + "|" + c.birth + "|" + c.change);
        tEmploymentNotice n = Start();
        SetNoticeField(n.action, c.action);
        SetNoticeField(n.startDate, c.start);
        SetNoticeField(n.endDate, c.end);
        SetNoticeField(n.birthDate, c.birth);
        SetNoticeField(n.changeDate, c.change);
        tJmhzItemStore store;
        const Status written =
            WriteRegistrationItems(store, {.notice = n, .company = company_, .preparationDate = "5.3.2026"});
        const auto items = Items(store);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(written);
            EXPECT_NE(written.error().find("chybí platné "_cp + std::string(c.refusal)), std::string::npos) << written.error();
            EXPECT_TRUE(items.empty());
            continue;
        }
        ASSERT_TRUE(written) << written.error();
        EXPECT_EQ(items.at("00007||10226"), c.notStarted);
        EXPECT_EQ(items.at("00007||10223"), StoredDateToIso(c.start));
        EXPECT_EQ(items.count("00007||10009") ? items.at("00007||10009") : "", StoredDateToIso(c.change));
    }
}

TEST_F(RegistrationItems, AReasonForNoDataEndsTheBlock) {
    tJmhzItemStore store;
    tEmploymentNotice end = Start();
    SetNoticeField(end.action, "2 ");
    SetNoticeField(end.endDate, "31052023");
    SetNoticeField(end.dataNotGivenReason, "1");
    WriteRegistrationItems(store, {.notice = end, .company = company_, .preparationDate = "5.3.2026"});
    const auto items = Items(store);
    EXPECT_EQ(items.at("00007||10376"), "1");
    for (const char* id : {"00007||10525", "00007||10384", "00007||10385", "00007|1|10386"}) EXPECT_EQ(items.count(id), 0u) << id;
}

TEST_F(RegistrationItems, TheAddendumAddsWhatItHolds) {
    tJmhzItemStore store;
    tEmployeeAddendum d{};
    d.personalNo = "00007";
    for (auto& v : d.values) v = std::string(30, ' ');
    // Field 20 holds element 10091 and stays blank; field 4 holds 10076.
    d.values[1] = FitText("X1", 30);
    const tEmploymentNotice n = Start();
    WriteRegistrationItems(store, {.notice = n, .addendum = &d, .company = company_, .preparationDate = "5.3.2026"});
    const auto items = Items(store);
    EXPECT_EQ(AddendumElement(1), "10076");
    EXPECT_EQ(AddendumElement(17), "10091");
    EXPECT_EQ(AddendumElement(0), "");
    EXPECT_EQ(items.at("00007||10076"), "X1");
    EXPECT_EQ(items.at("00007||10121"), "27483151");
    // A blank value of the addendum keeps the notice's education.
    EXPECT_EQ(items.at("00007||10091"), "M");
}

TEST(EmploymentNoticeReports, TranscriptAndListLines) {
    tEmploymentNotice n = BlankNotice();
    FillNoticeFromEmployee(n, Employee(), Sources());
    tFirmReportData c{};
    c.osszDistrict = "123";
    c.osszName = "OSSZ Praha";
    const std::vector<std::string> lines = NoticeTranscript(n, c, "5.3.2026", 7);
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(CutBlanksRight(lines[0]), "    Akce: 1                        Oprava údajů ze dne:                                         (poř.č.:   7)"_cp);
    EXPECT_EQ(lines[1].size(), 130u);
    EXPECT_EQ(CutBlanksRight(lines[2]), "1. Datum nástupu: 1.4.2024              Datum ukončení:"_cp);
    EXPECT_EQ(lines[3].size(), 153u);
    EXPECT_EQ(lines[22], std::string(130, '.'));
    EXPECT_EQ(CutBlanksRight(NoticeListLine(n, 7)), "   7 " + FitText("Novák"_cp, 50) + " " + FitText("Jan", 50) + " 850 305 0006");
}

}  // namespace
}  // namespace zido

// The lines of the bulk notice to a health insurer: who gets which line,
// its code, birth number, names, address and date.
#include "health/BulkNoticeRules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "health/tests/notice_employee.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// A woman born on 5 March 1985 at Nová 05, 602 Brno.
tEmployee Noticed(const std::string& hire, const std::string& leave, const std::string& kind = "1    ",
                  const std::string& marks = "") {
    tEmployee e = NoticeEmployee("00001", "Malá Eva Ing."_cp, 1, hire, leave, kind, marks);
    e.sex = 1;
    e.birthDate = "05031985";
    e.street = FitText("Nová 05"_cp, 25);
    e.town = FitText("Brno", 25);
    e.postCode = "602 ";
    return e;
}

std::string NoticeLineText(const BulkNoticeLine& l) {
    return l.k + "|" + l.rc + "|" + l.rczl + "|" + l.prijm + "|" + l.jm + "|" + l.adr + "|" + l.cp + "|" + l.psz +
           "|" + l.psz2 + "|" + l.obec + "|" + l.dat + "." + l.me + "." + l.ro;
}

TEST(BulkNoticeLines, WhoGetsWhichLineAndWhatItHolds) {
    const BulkNoticePeriod march{.month = 3, .year = 2026};
    struct Case {
        std::string what;
        tEmployee e;
        BulkNoticePeriod p;
        BulkNoticeForm form;
        std::string registration, deregistration;  // empty: none due
    } cases[] = {
        {"hired in the month", Noticed("10032026", "00000000"), march, BulkNoticeForm::General,
         "P|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|10.03.2026"_cp, ""},
        {"left in the month", Noticed("01012020", "20032026"), march, BulkNoticeForm::General, "",
         "O|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|20.03.2026"_cp},
        {"both in one month", Noticed("02032026", "27032026"), march, BulkNoticeForm::General,
         "P|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|02.03.2026"_cp,
         "O|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|27.03.2026"_cp},
        {"an agreement marked S", Noticed("02032026", "00000000", "11  S"), march, BulkNoticeForm::General,
         "PD|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|02.03.2026"_cp, ""},
        {"the branch insurer's form has no D", Noticed("02032026", "00000000", "11  S"), march,
         BulkNoticeForm::Branch, "P|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|02.03.2026"_cp, ""},
        {"small-scale work with an income in a leap February", Noticed("01012024", "00000000", "  M  ", "PRIJEM 022024"),
         {.month = 2, .year = 2024}, BulkNoticeForm::General,
         "P|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|01.02.2024"_cp,
         "O|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|29.02.2024"_cp},
        {"and in February of 2025", Noticed("01012024", "00000000", "  M  ", "PRIJEM 022025"),
         {.month = 2, .year = 2025}, BulkNoticeForm::General,
         "P|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|01.02.2025"_cp,
         "O|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|28.02.2025"_cp},
        {"small-scale work hired without income: nothing", Noticed("10032026", "00000000", "  M  "), march,
         BulkNoticeForm::General, "", ""},
        {"activity kind 11 with an income", Noticed("01012024", "00000000", "11   ", "PRIJEM 032026"), march,
         BulkNoticeForm::General, "P|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|01.03.2026"_cp,
         "O|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|31.03.2026"_cp},
        {"an income of another month", Noticed("01012024", "00000000", "11   ", "PRIJEM 022026"), march,
         BulkNoticeForm::General, "", ""},
        {"an absence starting on the 9th", Noticed("01012020", "00000000", "1    ", "032026   N09"), march,
         BulkNoticeForm::General, "N|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|09.03.2026"_cp, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RegistrationDue(c.e, c.p) ? NoticeLineText(RegistrationLine(c.e, c.p, c.form)) : "", c.registration) << c.what;
        EXPECT_EQ(DeregistrationDue(c.e, c.p) ? NoticeLineText(DeregistrationLine(c.e, c.p, c.form)) : "", c.deregistration)
            << c.what;
    }
    // The end of an absence ("K" on the 20th) on a line picked by hand.
    const tEmployee back = Noticed("01012020", "00000000", "1    ", "032026      K20");
    EXPECT_EQ(NoticeLineText(DeregistrationLine(back, march, BulkNoticeForm::General, " ")),
              "K|855305|1234|Malá|Eva|Nová 0|5|602|  |Brno|20.03.2026"_cp);
    // Picked by hand without a leave in the month: code " ", the month's end.
    const tEmployee picked = Noticed("01012020", "00000000", "1    S");
    EXPECT_EQ(DeregistrationLine(picked, march, BulkNoticeForm::General, " ").k, " ");
}

TEST(BulkNoticeLines, BirthNumbersAndStreets) {
    const BulkNoticePeriod march{.month = 3, .year = 2026};
    tEmployee man = Noticed("10032026", "00000000");
    man.sex = 0;
    man.birthDate = "31121979";
    EXPECT_EQ(RegistrationLine(man, march, BulkNoticeForm::General).rc, "791231");
    tEmployee assigned = man;
    assigned.birthNoSuffix = "x   ";
    assigned.assignedHealthBirthNo = FitText("7912319999 a", 15);
    EXPECT_EQ(RegistrationLine(assigned, march, BulkNoticeForm::General).rc, "7912319999 ");
    struct Street {
        std::string street, name, number;
    } streets[] = {
        {"28. října 1234/5"_cp, "28. října"_cp, "1234/5"},
        {"Nová 12"_cp, "Nová"_cp, "12"},
        {"Nová 12a"_cp, "Nová 12a"_cp, ""},
        {"Nová 05"_cp, "Nová 0"_cp, "5"},
    };
    for (const Street& s : streets) {
        man.street = FitText(s.street, 25);
        const BulkNoticeLine l = RegistrationLine(man, march, BulkNoticeForm::General);
        EXPECT_EQ(l.adr + "|" + l.cp, s.name + "|" + s.number) << s.street;
    }
}

TEST(BulkNoticePeriods, OnlyAMonthOfTheYearAndAFourDigitYear) {
    struct Case {
        std::string month, year;
        std::string text;  // empty: refused
    } cases[] = {
        {"03", "2026", "032026"}, {" 3", "2026", "032026"}, {"13", "2026", ""}, {"0", "2026", ""},
        {"03", "26", ""},         {"", "2026", ""},         {"1a", "2026", ""},
    };
    for (const Case& c : cases) {
        const auto p = ParseBulkNoticePeriod(c.month, c.year);
        EXPECT_EQ(p ? p->Text() : "", c.text) << c.month << "/" << c.year;
    }
}

// The insurer's text file: a line for each slot with a first name.
TEST(BulkNoticeFile, OneFixedLineForEachSlotWithAFirstName) {
    const std::map<std::string, std::string> boxes = {
        // Ten digits, the slash dropped, the day "5" as "05", the post code
        // "110" and "00" joined.
        {"k1", "P"}, {"rc1", "855305"}, {"rczl1", "/1234"}, {"prijm1", "Malá"_cp}, {"jm1", "Eva"},
        {"dat1", "5"}, {"me1", "3"}, {"ro1", "2026"}, {"adr1", "Nová"_cp}, {"obec1", "Brno"},
        {"psz1", "110"}, {"psz12", "00"},
        // Nine digits and a blank, a two-letter code, a surname of 35
        // characters cut at 30.
        {"k2", "PD"}, {"rc2", "530101"}, {"rczl2", "123 "}, {"prijm2", std::string(35, 'S')}, {"jm2", "Jan"},
        {"dat2", "31"}, {"me2", "12"}, {"ro2", "2025"}, {"adr2", ""}, {"obec2", "Praha 1"},
        {"psz2", "120 "}, {"psz22", " 0"},
        // No first name: no line.
        {"k3", "O"}, {"rc3", "111111"}, {"prijm3", "Bez"}, {"jm3", "  "},
    };
    const auto box = [&boxes](const std::string& name) {
        const auto found = boxes.find(name);
        return found == boxes.end() ? std::string() : found->second;
    };
    const std::string expected =
        "P8553051234" + FitText("Malá"_cp, 30) + FitText("Eva", 24) + "05032026" + FitText("Nová"_cp, 30) +
        FitText("Brno", 30) + "11000\r\n" + "PD530101123 " + std::string(30, 'S') + FitText("Jan", 24) + "31122025" +
        std::string(30, ' ') + FitText("Praha 1", 30) + "1200 \r\n";
    const BulkNoticeFile file = BulkNoticeFileText(box);
    EXPECT_EQ(file.text, expected);
    EXPECT_EQ(file.text.find("\r\n"), 138u);
    EXPECT_TRUE(file.undated.empty());
}

// A line the file would carry is dated by a day of its three boxes: one
// whose date is no day or none makes no file, and each such line is named
// by its slot; a slot without a first name is no line whatever its date.
TEST(BulkNoticeFile, NoFileWhileALineItWouldCarryHasNoDay) {
    std::map<std::string, std::string> boxes = {
        {"k1", "P"}, {"jm1", "Eva"}, {"dat1", "31"}, {"me1", "02"}, {"ro1", "2025"},
        {"k2", "P"}, {"jm2", " "},   {"dat2", "31"}, {"me2", "02"}, {"ro2", "2025"},
        {"k3", "O"}, {"jm3", "Ida"}, {"dat3", "xx"}, {"me3", "02"}, {"ro3", "2025"},
        {"k4", "O"}, {"jm4", "Petr"},
    };
    const auto box = [&boxes](const std::string& name) { return boxes.contains(name) ? boxes.at(name) : std::string(); };
    BulkNoticeFile file = BulkNoticeFileText(box);
    EXPECT_EQ(file.undated, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(file.text, "");
    // Each dated, the file is made; the day as DDMMRRRR.
    boxes["dat1"] = "29";
    boxes["me1"] = "2";
    boxes["ro1"] = "2024";
    boxes["dat3"] = "1";
    boxes["dat4"] = "15";
    boxes["me4"] = "3";
    boxes["ro4"] = "2025";
    file = BulkNoticeFileText(box);
    EXPECT_TRUE(file.undated.empty());
    const std::vector<std::string> days = {"29022024", "01022025", "15032025"};
    ASSERT_EQ(file.text.size(), 3u * 140u);
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(file.text.substr(n * 140 + 65, 8), days[n]) << n;
}

}  // namespace
}  // namespace zido::testing

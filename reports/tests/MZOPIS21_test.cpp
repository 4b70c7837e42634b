// The employment credit sheet: the words and the kind of the employment as
// tables, the deductions taken and left out, the pages line for line, the
// incapacity periods, the clean-up, and the sheet from the reports menu.
#include "reports/MZOPIS21.h"

#include <gtest/gtest.h>

#include "employees/EmployeeItems.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/ZdravPoj.h"
#include "reports/MZOPIS.h"
#include "reports/OFTX.h"
#include "reports/tests/report_fixture.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/reports.h"
#include "services/common/keyfiles.h"
#include "services/records/SickSlips.h"
#include "ui/base/Handovers.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

// The account is joined to an item by personal number, key and sequence, so the three values given
// here must be repeated in CreditAccountOf for the item to count as a deduction. The fifth
// argument goes to the costCentre field: a text there is printed before the key's name, and the
// clean-up overwrites it with dashes.
tStandingItem CreditItem(const std::string& pno, std::uint16_t key, std::uint8_t seq, long double amount,
                         const std::string& fifth = "     ") {
    tStandingItem r{};
    r.personalNo = pno;
    r.key = key;
    r.sequence = seq;
    r.amount = Real48(amount);
    r.costCentre = fifth;
    return r;
}

// The default account number holds blanks on purpose: a statutory deduction is expected without
// them and a contractual one with them. The bank code stays a separate field and is joined after a
// slash only when the sheet is collected.
tDeductionAccount CreditAccountOf(const std::string& pno, std::uint16_t key, std::uint8_t seq,
                                  const std::string& account = "123 456 789", const std::string& reference = "") {
    tDeductionAccount a{};
    a.personalNo = pno;
    a.key = key;
    a.sequence = seq;
    a.bankAccount = account;
    a.bankCode = "0100";
    a.specificSymbol = "1111";
    a.variableSymbol = "2222";
    a.constantSymbol = "0558";
    a.caseNumber = reference;
    return a;
}

tPayoutAccount PayoutOf(const std::string& pno) {
    tPayoutAccount a{};
    a.personalNo = pno;
    a.account = "19-2000145399";
    a.bankCode = "0800";
    return a;
}

// The days are passed in, not worked out from the two dates, because the collected period adds up
// the slips' own day counts. A case can therefore state a count that differs from the span of its
// dates. Dates are written as day, month and year without separators.
tSickSlip2009 CreditSlip(const std::string& pno, const std::string& kind, const std::string& from,
                         const std::string& to, long double days) {
    tSickSlip2009 s{};
    s.slipNo = "0000001";
    s.personalNo = pno;
    s.kind = kind;
    s.fromDate = from;
    s.toDate = to;
    s.calendarDays = Real48(days);
    return s;
}

// The leave date 31122020 matters beyond the printed page: CollectSickPeriods counts its limit
// back from it, so moving it shifts which slips the incapacity tests should find. The hire and
// leave dates together make 366 days, which is 1 year and 1 day on the sheet.
tEmployee Leaver(const std::string& pno = "00001") {
    tEmployee e = EmployeeRecord(pno, "Nováková Jana Ing."_cp);
    e.sex = 1;
    e.town = "Brno";
    e.postCode = "60200";
    e.idCardNo = "123456789";
    e.hireDate = "01012020";
    e.leaveDate = "31122020";
    e.activityKind = "1    ";
    e.dailyHours = Real48(8);
    e.occupation = "účetní"_cp;
    e.education = "SŠ"_cp;
    e.healthInsurer = 1;
    e.employedUntil = "               ";
    return e;
}

// The names are padded to 24 characters. Key 100, used in the deductions test, has no name here,
// while 374 has one and is still no deduction; having a name is thus not what makes a key count.
tCreditKeyNames CreditKeyNamesForTest() {
    tCreditKeyNames names;
    names[57] = "Výživné                 "_cp;
    names[64] = "Exekuce                 "_cp;
    names[66] = "Insolvence              "_cp;
    names[361] = "Výživné běžné           "_cp;
    names[362] = "Výživné dlužné          "_cp;
    names[365] = "Půjčka                  "_cp;
    names[370] = "Penzijní pojištění      "_cp;
    names[374] = "Stravenky               ";
    return names;
}

class CreditSheet : public EmployeeTest {
protected:
    // The item, account and slip files are read from the test's data directory at the moment of
    // the call, so a test must write them first. The company, insurer and texts are set directly
    // and need no files.
    tCreditSheet SheetFor(const tEmployee& e) {
        tCreditSheet s;
        s.employee = e;
        s.company.companyName = "Stavby Morava s.r.o.";
        s.company.street = "Cejl 10";
        s.company.town = "Brno";
        s.company.postCode = "60200";
        s.company.ico = "12345678";
        s.company.socialVarSymbol = "1234567890";
        s.insurerName = "VZP";
        s.firstText[0] = FitText("Zápočet praxe 3 roky."_cp, 73);
        s.secondText[0] = FitText("Bez dalších sdělení."_cp, 73);
        // EXPECT is used since the function returns a value, which the ASSERT macros do not allow.
        // On a failure the test is marked failed and the sheet goes on with its default, empty
        // deductions. Error texts are in code page 1250 and are converted for the test output.
        Result<tCreditDeductions> d = CollectDeductions(e.personalNo.str(), CreditKeyNamesForTest());
        EXPECT_TRUE(d) << Cp1250ToUtf8(d.error());
        if (d) s.deductions = d.value();
        Result<tSickPeriods> sick = CollectSickPeriods(e.personalNo.str(), e.leaveDate.view());
        EXPECT_TRUE(sick) << Cp1250ToUtf8(sick.error());
        if (sick) s.sick = sick.value();
        return s;
    }
    // Sheet lines are in code page 1250, while the expected pages are compared as UTF-8. Each line
    // gets its own newline, the last one too, so the two pages can be joined without running
    // together.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += Cp1250ToUtf8(l) + "\n";
        return out;
    }
    std::string Pages(const tCreditSheet& s) { return Joined(CreditSheetPage(s)) + Joined(IncapacityPage(s)); }
};

// Years and days are written as one word without blanks, and a part that is zero is left out, so 0
// and 0 give an empty text. Outside the teens and whole tens the last digit picks the form of the
// day: 21 ends in "den", 22 and 364 in "dny", 145 in "dní".
TEST(CreditSheetWords, ThePeriodInWords) {
    struct Case {
        int years, days;
        std::string_view words;
    };
    // The teens and the whole tens take the form of five and more.
    for (const Case& c : {Case{2, 145, "dvarokyjednostočtyřicetpětdní"_cpv}, Case{12, 10, "dvanáctrokůdesetdní"_cpv},
                          Case{1, 1, "jedenrokjedenden"}, Case{0, 0, ""}, Case{1, 0, "jedenrok"},
                          Case{10, 0, "desetroků"_cpv}, Case{3, 22, "třirokydvacetdvadny"_cpv},
                          Case{0, 11, "jedenáctdní"_cpv}, Case{0, 21, "dvacetjedenden"},
                          Case{5, 364, "pětrokůtřistašedesátčtyřidny"_cpv}}) {
        SCOPED_TRACE(Cp1250ToUtf8(c.words));
        EXPECT_EQ(YearsDaysInWords(c.years, c.days), c.words);
    }
}

// Both the first and the last day count, and every 365 days make a year whatever the calendar
// says. The leap year 2020 has 366 days and gives 1 year and 1 day; 01012010 to 29122019 is 3650
// days, exactly 10 years. A leave date one day before the hire date gives zero, as does a zero
// date on either side.
TEST_F(CreditSheet, ThePeriodCountsCalendarDaysBy365) {
    struct Case {
        const char *hire, *leave;
        int years, days;
    };
    for (const Case& c : {Case{"01012020", "31122020", 1, 1}, Case{"01012021", "31122021", 1, 0},
                          Case{"01012010", "29122019", 10, 0}, Case{"15032024", "14032024", 0, 0},
                          Case{"15032024", "15032024", 0, 1}, Case{"00000000", "31122020", 0, 0},
                          Case{"01012020", "00000000", 0, 0}}) {
        SCOPED_TRACE(std::string(c.hire) + "-" + c.leave);
        const tCreditPeriod p = EmploymentPeriod(c.hire, c.leave);
        EXPECT_EQ(p.years, c.years);
        EXPECT_EQ(p.days, c.days);
    }
}

// The same code reads differently by the year of leaving: "0" is the main employment for a leave
// in 2008 and has no text for one in 2009. A code without a text still gets the words on duration,
// so the result is never empty here. Under 2008 the letter "A" gives the same text as code "0".
TEST(CreditSheetKind, TheKindOfEmploymentByLeaveYear) {
    struct Case {
        // An empty end date gives an indefinite employment. A filled one is copied with its
        // padding, so the two blanks after "30062010" appear in the expected text as well.
        const char *leave, *kind, *until;
        std::string_view text;
    };
    for (const Case& c : {
             Case{"31122008", "0    ", "", "Hlavní pracovní poměr na dobu neurčitou "_cpv},
             Case{"31122008", "11   ", "", "Dohoda o provedení práce na dobu neurčitou "_cpv},
             Case{"31122008", "99   ", "", "Učni,žáci na dobu neurčitou "_cpv},
             Case{"31122008", "4    ", "", " na dobu neurčitou "_cpv},
             Case{"31122008", "15   ", "", " na dobu neurčitou "_cpv},
             Case{"31122008", "-3   ", "", " na dobu neurčitou "_cpv},
             Case{"31122008", "A    ", "", "Hlavní pracovní poměr na dobu neurčitou "_cpv},
             Case{"31122009", "1    ", "30062010  ", "1-Pracovní poměr na dobu určitou do 30062010  "_cpv},
             Case{"31122009", "0    ", "", " na dobu neurčitou "_cpv},
             Case{"31122009", "11   ", "", "11-Doh.o prov.práce na dobu neurčitou "_cpv},
             Case{"31122009", "99   ", "", "99-Žáci,učni na dobu neurčitou "_cpv},
             Case{"31122009", "A    ", "", "ADohoda o prac.čin. na dobu neurčitou "_cpv},
             Case{"31122009", "K    ", "", "K-Dobr.fpr.veta.peč.sl. na dobu neurčitou "_cpv},
             Case{"31122009", "S    ", "", "S-Společník na dobu neurčitou "_cpv},
             Case{"31122009", "-3   ", "", " na dobu neurčitou "_cpv},
         }) {
        SCOPED_TRACE(std::string(c.leave) + " " + c.kind);
        EXPECT_EQ(EmploymentKindText(c.leave, c.kind, c.until), c.text);
    }
}

// Items of 0.9 and less, items without a deduction account, keys that are
// no deductions and other employees' items are left out; the items come in
// the order of their keys.
TEST_F(CreditSheet, TheDeductionsTakenAndLeftOut) {
    // Key 365 stands first in the file to show that file order does not matter. Each rejected item
    // fails for one reason: 66 has an account but only 0.9, 362 and 370 have enough but no
    // account, and 374 and 100 have both but are not deduction keys. That leaves 57, 64 and 361 as
    // statutory and 365 as contractual.
    WriteFile<tStandingItem>("PS.dta", {CreditItem("00001", 365, 1, 500), CreditItem("00001", 57, 1, 12000),
                                        CreditItem("00001", 64, 2, 30000, "PREDN"), CreditItem("00001", 66, 1, 0.9L),
                                        CreditItem("00001", 361, 1, 2500), CreditItem("00001", 362, 1, 800),
                                        CreditItem("00001", 370, 1, 300), CreditItem("00001", 374, 1, 100),
                                        CreditItem("00001", 100, 1, 100), CreditItem("00002", 57, 1, 999)});
    WriteFile<tDeductionAccount>(
        "PSK.dta", {CreditAccountOf("00001", 57, 1, "123 456 789", "12 C 45/2020"),
                    CreditAccountOf("00001", 64, 2, "55", "120 EX 1/2019"), CreditAccountOf("00001", 66, 1),
                    CreditAccountOf("00001", 361, 1), CreditAccountOf("00001", 365, 1, "2000 111 222"),
                    CreditAccountOf("00001", 374, 1), CreditAccountOf("00001", 100, 1),
                    CreditAccountOf("00002", 57, 1)});
    Result<tCreditDeductions> d = CollectDeductions("00001", CreditKeyNamesForTest());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->statutory.size(), 3u);
    EXPECT_EQ(d->statutory[0].first, 12000);
    EXPECT_EQ(d->statutory[0].sequence, 1);
    // A statutory account loses its inner blanks and is padded to a fixed width. The contractual
    // account checked further down keeps its blanks and gets no padding.
    EXPECT_EQ(d->statutory[0].account, "123456789/0100           ");
    EXPECT_EQ(d->statutory[0].reference, FitText("12 C 45/2020", 30));
    // The item's costCentre text comes first, then a blank and the key's name, cut to 20
    // characters in all: 5 for "PREDN", 1 for the blank and 14 of the name.
    EXPECT_EQ(Cp1250ToUtf8(d->statutory[1].kind), "PREDN Exekuce       ");
    // Key 361 puts its amount in the second column and leaves the first at 0, the reverse of key
    // 57. Its sequence is reported as 0 although the item has 1, and its reference is blank.
    EXPECT_EQ(d->statutory[2].first, 0);
    EXPECT_EQ(d->statutory[2].second, 2500);
    EXPECT_EQ(d->statutory[2].sequence, 0);
    EXPECT_EQ(d->statutory[2].reference, std::string(30, ' '));
    ASSERT_EQ(d->contractual.size(), 1u);
    EXPECT_EQ(d->contractual[0].account, "2000 111 222/0100");
    EXPECT_EQ(d->contractual[0].first, 500);
    // No item file: none, and no failure.
    std::filesystem::remove(dir_ / "data" / "PS.dta");
    Result<tCreditDeductions> none = CollectDeductions("00001", CreditKeyNamesForTest());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->statutory.empty());
    // A damaged item file is refused with its name.
    Write("data/PS.dta", std::string(30, 'x'));
    Result<tCreditDeductions> damaged = CollectDeductions("00001", CreditKeyNamesForTest());
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().find("PS.dta"), std::string::npos);
}

TEST_F(CreditSheet, ThePagesLineForLine) {
    struct Case {
        const char* expected;
        int statutory;
        bool contractual;
    };
    for (const Case& c : {Case{"MZ21_none.expected", 0, false}, Case{"MZ21_three.expected", 3, true},
                          Case{"MZ21_sixteen.expected", 16, false}, Case{"MZ21_contractual.expected", 0, true}}) {
        SCOPED_TRACE(c.expected);
        std::vector<tStandingItem> items;
        std::vector<tDeductionAccount> accounts;
        // The sequence number sets the items apart, so each finds its own account. The second item
        // takes key 361 to fill the other amount column; as items are sorted by key, it is listed
        // after all those of key 57, not second.
        for (int i = 1; i <= c.statutory; ++i) {
            const std::uint16_t key = i == 2 ? 361 : 57;
            items.push_back(CreditItem("00001", key, static_cast<std::uint8_t>(i), 1000 * i));
            accounts.push_back(CreditAccountOf("00001", key, static_cast<std::uint8_t>(i), "123 456 789", "1 C 1/2020"));
        }
        if (c.contractual) {
            items.push_back(CreditItem("00001", 365, 1, 1500));
            accounts.push_back(CreditAccountOf("00001", 365, 1, "2000111222"));
        }
        // All cases share one data directory, so both files are rewritten on each pass even when
        // their lists are empty. Otherwise the sixteen deductions of one case would still be there
        // in the next.
        WriteFile<tStandingItem>("PS.dta", items);
        WriteFile<tDeductionAccount>("PSK.dta", accounts);
        // The first two slips touch and merge into one period of 20 days, and the October slip
        // stays apart, so every expected page shows two periods.
        WriteFile<tSickSlip2009>("mznl2009.dta", {CreditSlip("00001", "NEMOC", "01032020", "10032020", 10),
                                                  CreditSlip("00001", "NEMOC", "11032020", "20032020", 10),
                                                  CreditSlip("00001", "NEMOC", "05102020", "09102020", 5)});
        EXPECT_EQ(Pages(SheetFor(Leaver())), ReportExpectedFile(c.expected));
    }
}

// Slips that touch or overlap are merged, and the merged period runs from the earliest start to
// the latest end. Its days are the sum of the slips' counts: 4 and 20 give 24, though the dates
// span only 20 days.
TEST_F(CreditSheet, TheIncapacityPeriods) {
    struct Case {
        const char* what;
        std::vector<tSickSlip2009> slips;
        std::vector<std::pair<std::string, std::string>> periods;
        std::vector<long double> days;
    };
    const std::vector<Case> cases = {
        {"slips without a free day between form one period",
         {CreditSlip("00001", "NEMOC", "01032020", "10032020", 10), CreditSlip("00001", "NEMOC", "11032020", "20032020", 10)},
         {{"01032020", "20032020"}},
         {20}},
        {"a free day between: two periods, latest first",
         {CreditSlip("00001", "NEMOC", "01032020", "10032020", 10), CreditSlip("00001", "NEMOC", "12032020", "20032020", 9)},
         {{"12032020", "20032020"}, {"01032020", "10032020"}},
         {9, 10}},
        {"an earlier slip ending after a later one keeps the latest end",
         {CreditSlip("00001", "NEMOC", "05032020", "08032020", 4), CreditSlip("00001", "NEMOC", "01032020", "20032020", 20)},
         {{"01032020", "20032020"}},
         {24}},
        // The leave date 31.12.2020 less 380 days is 17.12.2019.
        {"a slip from the limit date is not taken, one a day later is",
         {CreditSlip("00001", "NEMOC", "17122019", "18122019", 2), CreditSlip("00001", "NEMOC", "18122019", "19122019", 2)},
         {{"18122019", "19122019"}},
         {2}},
        {"other kinds and other employees are not listed",
         {CreditSlip("00001", "PURAZ", "01052020", "10052020", 10), CreditSlip("00001", "KARAN", "01062020", "02062020", 2),
          CreditSlip("00002", "NEMOC", "01072020", "05072020", 5)},
         {},
         {}},
    };
    const tEmployee e = Leaver();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile<tSickSlip2009>("mznl2009.dta", c.slips);
        Result<tSickPeriods> r = CollectSickPeriods("00001", e.leaveDate.view());
        ASSERT_TRUE(r);
        // This must stop the test on a mismatch, because the loop below indexes the found periods
        // by the expected count.
        ASSERT_EQ(r->periods.size(), c.periods.size());
        for (std::size_t i = 0; i < c.periods.size(); ++i) {
            EXPECT_EQ(r->periods[i].from, c.periods[i].first);
            EXPECT_EQ(r->periods[i].to, c.periods[i].second);
            EXPECT_EQ(r->periods[i].days, c.days[i]);
        }
    }
    // The slips of 2008's file count as well; no file of 2009 at all.
    std::filesystem::remove(dir_ / "data" / "mznl2009.dta");
    // The older file has its own record type, but its slips go through the same selection. The
    // dates decide, not the year in the file's name: this slip of February 2020 lies within the
    // limit and is taken.
    tSickSlip2008 old{};
    old.personalNo = "00001";
    old.kind = "NEMOC";
    old.fromDate = "01022020";
    old.toDate = "03022020";
    old.calendarDays = Real48(3);
    WriteFile<tSickSlip2008>("mznl2008.dta", {old});
    Result<tSickPeriods> r = CollectSickPeriods("00001", e.leaveDate.view());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->periods.size(), 1u);
    EXPECT_EQ(r->periods[0].from, "01022020");
    // No slip file: no period.
    std::filesystem::remove(dir_ / "data" / "mznl2008.dta");
    Result<tSickPeriods> none = CollectSickPeriods("00001", e.leaveDate.view());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->periods.empty());
}

// Twelve periods fill seven rows whose last right-hand slots are empty;
// a thirteenth is refused and the latest twelve are kept.
TEST_F(CreditSheet, TwelveAndThirteenPeriods) {
    for (int count : {12, 13}) {
        SCOPED_TRACE(count);
        std::vector<tSickSlip2009> slips;
        for (int i = 0; i < count; ++i) {
            // Slips start 7 days apart and last 3 days, which leaves four free days between them,
            // so none are merged and the number of slips equals the number of periods. The
            // thirteenth starts on 25.3.2020, and all lie after the 380-day limit.
            const std::string from = AddDays("01012020", 7L * i), to = AddDays("01012020", 7L * i + 2);
            slips.push_back(CreditSlip("00001", "NEMOC", from, to, 3));
        }
        WriteFile<tSickSlip2009>("mznl2009.dta", slips);
        tCreditSheet s = SheetFor(Leaver());
        EXPECT_EQ(s.sick.periods.size(), 12u);
        EXPECT_EQ(s.sick.overflow, count == 13);
        // The latest period stands first in the list, so when there are thirteen it is the oldest,
        // starting on 1.1.2020, that drops out.
        EXPECT_EQ(s.sick.periods.front().from, slips.back().fromDate.str());
        const std::vector<std::string> page = IncapacityPage(s);
        int rows = 0;
        // A row with data is known by its left margin of 12 blanks and a bar, and by ".20", which
        // comes from the year of a printed date. Rulings and headings lack one or the other. Seven
        // periods on the left leave five for the right.
        for (const std::string& line : page)
            if (line.starts_with(std::string(12, ' ') + "| ") && line.find(".20") != std::string::npos) ++rows;
        EXPECT_EQ(rows, 7);
        // The seventh row: slot 7 on the left, nothing on the right.
        const auto last = std::find_if(page.rbegin(), page.rend(), [](const std::string& l) {
            return l.starts_with(std::string(12, ' ') + "| ") && l.find(".20") != std::string::npos;
        });
        // The iterator is dereferenced below, so a page without any data row has to end the test
        // here.
        ASSERT_NE(last, page.rend());
        // The tail is built from the widths of the right-hand slot: two date fields of 10 blanks
        // and a day count of 7. The "      3" before it is the left slot's day count,
        // right-aligned in 7 places.
        const std::string emptyRight =
            "  |  " + std::string(10, ' ') + " | " + std::string(10, ' ') + " |" + std::string(7, ' ') + "  |";
        EXPECT_TRUE(last->ends_with("      3" + emptyRight)) << *last;
    }
}

// The clean-up touches the employee's records alone.
TEST_F(CreditSheet, TheCleanUpCancelsTheEmployeesItemsOnly) {
    // The other employee's record stands last in each file, so everything past the first
    // employee's records is his alone. Key 365 has no account record, which shows that an item is
    // cancelled without one.
    WriteFile<tStandingItem>("PS.dta", {CreditItem("00001", 57, 1, 12000), CreditItem("00001", 365, 1, 500, "00010"),
                                        CreditItem("00002", 57, 1, 700, "00020")});
    WriteFile<tDeductionAccount>("PSK.dta", {CreditAccountOf("00001", 57, 1), CreditAccountOf("00002", 57, 1)});
    WriteFile<tPayoutAccount>("Mzkonta.dta", {PayoutOf("00001"), PayoutOf("00002")});
    // The raw bytes are taken before the clean-up. Comparing them afterwards would catch a change
    // in any field of the other employee's records, not just in those checked by name.
    const std::string otherItem = Read("data/PS.dta").substr(2 * sizeof(tStandingItem));
    const std::string otherAccount = Read("data/PSK.dta").substr(sizeof(tDeductionAccount));
    const std::string otherPayout = Read("data/Mzkonta.dta").substr(sizeof(tPayoutAccount));
    ASSERT_TRUE(CancelEmployeeItems("00001"));
    // Repeated (after a kill, say), the same files.
    const std::string once = Read("data/PS.dta") + Read("data/PSK.dta") + Read("data/Mzkonta.dta");
    ASSERT_TRUE(CancelEmployeeItems("00001"));
    EXPECT_EQ(Read("data/PS.dta") + Read("data/PSK.dta") + Read("data/Mzkonta.dta"), once);
    const auto items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 3u);
    // Cancelled records stay in their place with their key; only the amount and costCentre are
    // seen to change. A zero amount falls under the 0.9 limit of CollectDeductions, so a sheet
    // made after the clean-up no longer shows these deductions. The sheet must therefore be
    // collected first.
    for (int i : {0, 1}) {
        EXPECT_EQ(static_cast<long double>(items[i].amount), 0);
        EXPECT_EQ(items[i].costCentre.str(), "-----");
        EXPECT_EQ(static_cast<int>(items[i].key), i == 0 ? 57 : 365);
    }
    // All 20 characters of the account number are replaced by dots, while the bank code is left as
    // it was.
    EXPECT_EQ(ReadFile<tDeductionAccount>("PSK.dta")[0].bankAccount.str(), std::string(20, '.'));
    EXPECT_EQ(ReadFile<tDeductionAccount>("PSK.dta")[0].bankCode.str(), "0100");
    EXPECT_EQ(ReadFile<tPayoutAccount>("Mzkonta.dta")[0].account.str(), std::string(20, '.'));
    EXPECT_EQ(Read("data/PS.dta").substr(2 * sizeof(tStandingItem)), otherItem);
    EXPECT_EQ(Read("data/PSK.dta").substr(sizeof(tDeductionAccount)), otherAccount);
    EXPECT_EQ(Read("data/Mzkonta.dta").substr(sizeof(tPayoutAccount)), otherPayout);
}

// The ten text lines are reached through a pointer to the first, which relies on line1 being
// followed directly by nine more fields of the same type. Adding a field between them or changing
// one's length would break this helper.
tSupplementaryText TextRecord(std::uint16_t number, const std::string& line1) {
    tSupplementaryText t{};
    t.number = number;
    PStr<73>* lines = &t.line1;
    // All ten lines are blanked first and the given text is set afterwards; in the other order the
    // loop would wipe it out.
    for (int i = 0; i < 10; ++i) lines[i] = std::string(kBlankTextLine);
    t.line1 = FitText(line1, 73);
    return t;
}

// From the main window's reports menu: item 9, an employee with
// Enter, the first text chosen, the second left with Esc, the clean-up
// confirmed; the sheet printed to PDF gives back the report.
TEST_F(CreditSheet, FromTheReportsMenu) {
    InstallReportsMenu();
    WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "03", "2026", '0')});
    // Here the names of the keys come from a file, not from CreditKeyNamesForTest. The keys are
    // stored as three digits, so "057" has to match the item's number 57.
    WriteFile<tSheetKey>("CI60.DTA", {SheetKey("057", "Výživné"_cp), SheetKey("365", "Půjčka"_cp)});
    // The insurer number "01" belongs to the 1 in the employee's healthInsurer field; through it
    // the name VZP reaches the report.
    tHealthInsurer vzp{};
    vzp.insurerNo = "01";
    vzp.insurerName = "VZP";
    vzp.insurerCode = "111";
    WriteFile<tHealthInsurer>("zdravpoj.dta", {vzp});
    WriteEmployees({Leaver("00001"), Leaver("00002")});
    // The amounts differ so that the report shows whose sheet was made: the list opens on the last
    // employee, 00002, hence 1200.00 is expected and the record with 700 must stay untouched.
    WriteFile<tStandingItem>("PS.dta", {CreditItem("00001", 57, 1, 700), CreditItem("00002", 57, 1, 1200)});
    WriteFile<tDeductionAccount>("PSK.dta", {CreditAccountOf("00001", 57, 1), CreditAccountOf("00002", 57, 1)});
    WriteFile<tSupplementaryText>("MZ21TX.DTA", {TextRecord(1, "Zápočet praxe."_cp), TextRecord(2, "Jiný text"_cp)});
    ParSet("REGISTRY.DTA", "Hustota", "3");
    const std::string otherItem = Read("data/PS.dta").substr(0, sizeof(tStandingItem));
    auto& s = rig.script;
    // The whole script is queued before the menu is called, as that call returns only when the
    // menu ends. Eight steps down from the first item reach the ninth. Every later key answers one
    // window, so an added or dropped dialog shifts all that follow.
    for (int i = 0; i < 8; ++i) s.Key(kVkDown);
    s.Key(kVkReturn);                     // item 9
    s.Key(kVkReturn);                     // the list opens on the last employee
    s.Key(kVkReturn);                     // the first text
    s.Key(kVkEscape);                     // no second text
    s.Type("a");                          // cancel his items
    s.Key(kVkEscape);                     // the employee list ends
    s.Key(kVkEscape);                     // the menu ends
    const auto* menu = Modules().Find(handover::kReportsMenu);
    ASSERT_NE(menu, nullptr);
    (*menu)();
    // Keys left over would mean that a window expected by the script never opened.
    EXPECT_TRUE(s.Finished());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"00001", "00002"}));
    const std::string report = Cp1250ToUtf8(Read("MZ21.TXT"));
    // The first text under "Jiná sdělení", no second one.
    EXPECT_LT(report.find(Cp1250ToUtf8("Jiná sdělení :"_cp)), report.find(Cp1250ToUtf8("\nZápočet praxe."_cp)));
    EXPECT_EQ(report.find(Cp1250ToUtf8("Jiný text"_cp)), std::string::npos);
    EXPECT_NE(report.find(Cp1250ToUtf8("01    1200.00          Výživné"_cp)), std::string::npos);
    EXPECT_NE(report.find(Cp1250ToUtf8("POJIŠTĚN U ZDRAVOTNÍ POJ.: VZP"_cp)), std::string::npos);
    // The station's density stays; no key file of the print was written.
    EXPECT_EQ(ParGet("REGISTRY.DTA", "Hustota"), "3");
    EXPECT_EQ(ReportDensity("MZ21"), kCreditSheetDensity);
    const auto items = ReadFile<tStandingItem>("PS.dta");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].costCentre.str(), "-----");
    EXPECT_EQ(Read("data/PS.dta").substr(0, sizeof(tStandingItem)), otherItem);
    // Printed from the viewer, the PDF gives back the report's text.
    std::string printed = PrintedReportText(dir_, "MZ21", rig.script);
    // Spacing in the PDF text need not match the columns of the text file, so the comparison is
    // made without blanks. The control characters 0E and 0F are removed from both sides for the
    // same reason: they are not part of the words.
    std::string expected = WithoutBlanks(report);
    for (std::string* t : {&printed, &expected})
        std::erase_if(*t, [](char c) { return c == '\x0E' || c == '\x0F'; });
    // Without this check, two empty texts would compare as equal and the test would pass with
    // nothing printed.
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed, expected);
}

}  // namespace
}  // namespace zido::testing

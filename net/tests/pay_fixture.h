// The pay outputs' tests: a data folder with the month's payroll sheets
// "ml.dta" written by the test, the employees, the program folder with the
// legal values by year, a run of March 2026 with the names of the keys of
// code list 60, and reports compared with expected files kept beside the
// tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "net/NetRun.h"
#include "net/PayOutputs.h"
#include "net/SheetLine.h"
#include "services/codepage.h"
#include "services/common/message_capture.h"
#include "services/common/scramble.h"

namespace zido::testing {

// The pay point travels in the sequence field. The cost centre is 00100 on every line, even for
// employee 00003, whose own record says 00200; a test that depends on the centre has to set it
// itself.
inline tSheetLine Sheet(const std::string& pno, std::uint16_t key, long double amount, std::uint8_t payPoint = 1) {
    tSheetLine l{};
    l.personalNo = pno;
    l.key = key;
    l.sequence = payPoint;
    l.amount = amount;
    l.costCentre = "00100";
    l.text = FitText("00100", 20);
    return l;
}


// An expected report kept beside the tests (UTF-8, "\f" standing for the
// form feed), as its lines in the program's code page.
inline std::vector<std::string> ExpectedLines(const std::string& name) {
    // Read in binary, so the bytes arrive unchanged. Empty lines at the end are dropped below, so
    // a final line break in the kept file makes no difference to the comparison.
    std::ifstream in(std::string(ZIDO_NET_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::vector<std::string> out = ListingLines(std::string(std::istreambuf_iterator<char>(in), {}));
    for (std::string& line : out) {
        // The kept file holds a backslash and an "f" as two characters; they become one form feed,
        // and only at the start of a line.
        if (line.starts_with("\\f")) line.replace(0, 2, "\f");
        // Reports are compared in the program's code page, so the accented letters must be
        // converted or no Czech line would match.
        line = Utf8ToCp1250(line);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// A test writes its data with WriteMonth, or its own lines with WriteSheets, passes run to the
// output under test and compares Report with ExpectedLines.
class PayTest : public EmployeeTest {
protected:
    // The base goes first, because dir_ and settings_ are used right after it. The folder must
    // exist before the copy, and copy_file throws if the delivered table is missing, which fails
    // the test.
    void SetUp() override {
        EmployeeTest::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        // Comes after "prog.adr" is written, so that folders are looked up again with the new
        // program folder.
        ResetFolderCaches();
        // Copied while the old settings_ still holds; the new object then differs from it only in
        // MONPAR.
        StationSettings s = Settings();
        s.MONPAR = "MODRA LOUKA S.R.O.      ";
        settings_.reset();
        settings_.emplace(s);
        // Must agree with WriteMonth: employee 00004, hired 01042026, counts as hired later only
        // while the run is March 2026.
        run.currentMonth = "03";
        run.currentYear = "2026";
        run.companyCopy.minimumWage = 22400;
        run.companyCopy.companyName = FitText("Modrá louka s.r.o."_cp, 30);
        run.companyCopy.street = FitText("Lipová 1234/5"_cp, 30);
        run.companyCopy.town = FitText("53002 Pardubice", 30);
        run.companyCopy.bankName = FitText("Česká spořitelna"_cp, 20);
        run.companyCopy.bankBranch = FitText("Pardubice", 15);
        run.companyCopy.accountNumber = FitText("2704156336", 19);
        run.companyCopy.bankCode = "0800";
        // Covers each key that WriteMonth puts in the sheets, plus 401 to 403, which have no line
        // there. A key added to the sheets needs its name here too, or it keeps the blank one of
        // run{}.
        const std::pair<int, std::string> names[] = {
            {1, "Odpracované dny"_cp},     {2, "Odpracované hodiny"_cp},   {101, "Základní mzda"_cp},
            {120, "Oprava mzdy"},          {180, "HRUBÁ MZDA"_cp},         {199, "Superhrubá mzda"_cp},
            {301, "Vyměř.základ soc.poj."_cp}, {302, "Vyměř.základ zdr.poj."_cp}, {310, "Sociální pojištění"_cp},
            {313, "Zdravotní pojištění"_cp}, {314, "Zdr.poj.zaměstnavatel"_cp}, {320, "Sleva na poplatníka"_cp},
            {321, "Záloha na daň"_cp},     {385, "K výplatě na účet"_cp},  {390, "K výplatě složenkou"_cp},
            {400, "K výplatě v hotovosti"_cp}, {401, "SOCIAL.POJ.ZAMĚSTNAVATEL"_cp},
            {402, "ZDRAV.POJ.ZAMĚSTNAVATEL "_cp}, {403, "* MZD.NÁKL.ZAMĚSTNAVATEL"_cp},
        };
        // The key itself is the index into keyName; names are brought to 24 characters.
        for (const auto& [key, name] : names) run.keyName[static_cast<std::size_t>(key)] = FitText(name, 24);
    }
    // Scrambling is set through free functions and would outlive the fixture, so a test that
    // switches it on must not pass it on to the next one.
    void TearDown() override {
        SetScrambleSwitch(false);
        SetScrambleKey("");
        EmployeeTest::TearDown();
    }

    // Dates are day, month, year without separators: "12041978" is 12 April 1978. Sex is 1 for a
    // woman, 0 for a man.
    static tEmployee Person(const std::string& pno, const std::string& name, std::uint8_t sex,
                            const std::string& born, const std::string& suffix, const std::string& street,
                            const std::string& town, const std::string& postCode, const std::string& centre,
                            const std::string& hired) {
        tEmployee e = EmployeeRecord(pno, name);
        e.sex = sex;
        e.birthDate = born;
        e.birthNoSuffix = suffix;
        e.street = FitText(street, 25);
        e.town = FitText(town, 25);
        e.postCode = postCode;
        e.costCentre = centre;
        e.hireDate = hired;
        return e;
    }

    void WriteSheets(const std::vector<tSheetLine>& lines) { WriteFile("ml.dta", lines); }

    // Three employees of two pay points and one hired after the month.
    void WriteMonth() {
        tEmployee horak = Person("00001", "Horák Petr Ing."_cp, 0, "12041978", "1237", "Lipová 15"_cp, "Pardubice",
                                 "53002", "00100", "01032012");
        // Days and hours agree at 8 hours a day: 3.5 days are 28 hours and 25 days are 200. The
        // hours and the old average are text fields, the days and the new average numbers.
        horak.oldLeaveDays = 3.5L;
        horak.newLeaveDays = 25;
        horak.oldLeaveHours = FitText("28", 15);
        horak.newLeaveHours = FitText("200", 15);
        horak.oldLeaveAverage = FitText("310.25", 15);
        horak.leaveAverage = 320.5L;
        horak.basePay = 52000;
        horak.personalBonus = 6000;
        horak.bonus = 2500;
        horak.bonusPercent = 5;
        horak.spouseName = FitText("*Horáková Jana"_cp, 20);
        horak.spouseBirthNo = "855207/6060";
        // The three children differ in the first character of the name: "*", "#" and none. In
        // birth numbers a woman's month is raised by 50, so 175108 is 8 January 2017.
        horak.child1Name = FitText("*Horák Jakub"_cp, 20);
        horak.child1BirthNo = "140310/1447";
        horak.child2Name = FitText("#Horáková Tereza"_cp, 20);
        horak.child2BirthNo = "175108/2212";
        horak.child3Name = FitText("Horák Adam"_cp, 20);
        horak.child3BirthNo = "200101/0001";

        tEmployee dvorakova = Person("00002", "Dvořáková Jana"_cp, 1, "12061985", "4522", "Sladkovského 402"_cp,
                                     "Pardubice", "53002", "00100", "15092016");
        // The only one of the three paid employees of March without a line of key 321 in the
        // sheets.
        dvorakova.taxMethod = 2;
        dvorakova.reducedCapacity = "ZTP ";
        dvorakova.linkText = FitText("OSC2:00021;", 70);

        const tEmployee kucera = Person("00003", "Kučera Tomáš"_cp, 0, "03091992", "3383", "Polní 88"_cp, "Chrudim",
                                        "53701", "00200", "01022019");
        // Has sheet lines in spite of the later hire date, so an output that goes by the sheets
        // alone would include him.
        tEmployee novy = EmployeeRecord("00004", "Nový Karel"_cp);
        novy.hireDate = "01042026";
        WriteEmployees({horak, dvorakova, kucera, novy});

        // Stands for a key that is written although it has no amount; readers of the sheet have to
        // treat it as 0.
        const long double marker = 0.00001L;
        // The payouts follow from the other lines: for 00001, 52 000 - 3 692 - 2 340 - 5 000 = 40
        // 968; for 00002, 7 500 - 500 - 497 - 315 = 6 188. The payout of 00003 carries a half
        // crown, so rounding shows. Changing one amount means changing its payout and the expected
        // reports.
        WriteSheets({
            Sheet("00001", 1, 21),        Sheet("00001", 2, 168),       Sheet("00001", 101, 52000),
            Sheet("00001", 180, 52000),   Sheet("00001", 301, 52000),   Sheet("00001", 302, 52000),
            Sheet("00001", 310, 3692),    Sheet("00001", 313, 2340),    Sheet("00001", 314, 4680),
            Sheet("00001", 321, 5000),    Sheet("00001", 385, 40968),   Sheet("00002", 101, 7500),
            Sheet("00002", 120, -500),    Sheet("00002", 180, 7000),    Sheet("00002", 301, 7000),
            Sheet("00002", 302, 7000),    Sheet("00002", 310, 497),     Sheet("00002", 313, 315),
            Sheet("00002", 314, 630),     Sheet("00002", 320, marker),  Sheet("00002", 390, 6188),
            Sheet("00003", 2, 160, 2),    Sheet("00003", 101, 34400, 2), Sheet("00003", 180, 34400, 2),
            Sheet("00003", 199, 34400, 2), Sheet("00003", 301, 34400, 2), Sheet("00003", 302, 34400, 2),
            Sheet("00003", 310, 2442, 2), Sheet("00003", 313, 1548, 2), Sheet("00003", 314, 3096, 2),
            Sheet("00003", 321, 2600, 2), Sheet("00003", 400, 27810.5L, 2), Sheet("00004", 101, 10000, 2),
            Sheet("00004", 400, 8000, 2),
        });
    }

    // A report file of the working folder as lines without the blanks that
    // pad them (form feeds kept).
    std::vector<std::string> Report(const std::string& name) const { return ListingLines(Read(name)); }

    // A new fixture is built for each test, so a test may change the run freely.
    tNetRunContext run{};
    // As a member it is in place before SetUp and lasts until after TearDown.
    ScopedMessageCapture messages;
};

}  // namespace zido::testing

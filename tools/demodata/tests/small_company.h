// The small company of the month's tests: three employees paid by the
// hours the gross-wage window is given (one in cash with a supplement, one to
// his account with a loan repaid from the wage, a working old-age pensioner),
// as the demo data set's text. `moreStandingItems` are rows added to its
// standing items.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "closing/JmhzTransferItems.h"
#include "closing/MonthClosing.h"
#include "employees/tests/employee_fixture.h"
#include "gross/MzHM.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "payments/SplitPayments.h"
#include "payments/WageOrder.h"
#include "services/common/ModuleRegistry.h"
#include "net/NetRunWindow.h"
#include "registers/CodeListLookup.h"
#include "registers/Lookups.h"
#include "registers/MzFma.h"
#include "services/codepage.h"
#include "services/common/jobstore.h"
#include "services/cp.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/DemoYearWindows.h"
#include "ui/base/StandardDialogs.h"
#include "ui/pozri/Pozri_.h"

namespace zido::testing {

inline std::string SmallCompany(std::string_view moreStandingItems = {}) {
    constexpr std::string_view kHead = R"([company]
companyName    = Malá dílna s.r.o.
town           = Pardubice
ico            = 27483151
payday         = 15
minimumWage    = 22400

[cost centres]
centre | name
00100  | Dílna

[pay points]
payPointNo | payPointName
01         | Pokladna

[employees]
personalNo | name         | sex | birthDate | birthNoSuffix | costCentre | payPoint | category | hireDate | basePay | payMethod | grossMethod | healthInsurer | activityKind | taxMethod | dailyHours | pension
00001      | Kučera Tomáš | 0   | 03091992  | 3383          | 00100      | 1        | 1        | 01022019 | 215     | 0         | 0           | 1             | 1            | 0         | 8          |
00002      | Marek Jiří   | 0   | 30081988  | 5209          | 00100      | 1        | 1        | 01062015 | 250     | 1         | 0           | 2             | 1            | 0         | 8          |
00003      | Němec Josef  | 0   | 14091960  | 1182          | 00100      | 1        | 1        | 01011998 | 160     | 0         | 0           | 1             | 1            | 0         | 8          | 1  01092024

[tax declarations]
personalNo = 00001
eprijm     = Kučera
ejm        = Tomáš
erc        = 920903/3383
eslevapopl = X

personalNo = 00002
eprijm     = Marek
ejm        = Jiří
erc        = 880830/5209
eslevapopl = X

personalNo = 00003
eprijm     = Němec
ejm        = Josef
erc        = 600914/1182
eslevapopl = X

[standing items]
personalNo | key | sequence | amount | costCentre
00001      | 120 | 0        | 1200   | 00100
00001      | 281 | 0        | 2570   | 00100
00002      | 67  | 0        | 24000  | 00100
00002      | 281 | 0        | 2570   | 00100
00002      | 367 | 0        | 2000   | 00100
00003      | 281 | 0        | 2570   | 00100
)"_cpv;
    constexpr std::string_view kTail = R"(
[payout accounts]
personalNo | account    | bankCode
00002      | 19115625   | 2010

[deduction accounts]
personalNo | key | sequence | amount | bankAccount | bankCode | variableSymbol
00002      | 367 | 0        | 24000  | 550881279   | 0100     | 7000123
)"_cpv;
    return std::string(kHead) + std::string(moreStandingItems) + std::string(kTail);
}

// The small company made in the test's folder, without books (the run checks
// no chart of accounts), with the windows the net-wage run shows.
// A repeatable identifier of the unified report, in the form of the
// identifiers the program makes: the key's letters in hexadecimal.
inline std::string RepeatableJmhzId(std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string tail;
    for (char c : key.substr(0, 6)) {
        tail += kHex[static_cast<unsigned char>(c) >> 4];
        tail += kHex[static_cast<unsigned char>(c) & 15];
    }
    tail.resize(12, '0');
    return "00000000-0000-4000-8000-" + tail;
}

class SmallCompanyTest : public EmployeeTest {
protected:
    void MakeCompany(std::string_view moreStandingItems = {}) {
        ASSERT_TRUE(static_cast<bool>(MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER,
                                                     Cp1250ToUtf8(SmallCompany(moreStandingItems)))));
        InstallRunWindows();
    }
    // The station's caches of the folder dropped, and the windows of the
    // net-wage run and what they look up installed.
    void InstallRunWindows() {
        ResetFolderCaches();
        JobSet("FJ", "A");
        InstallNetRunWindows();
    }
    // The windows of the demo year's presses, the unified report's
    // identifiers made repeatable.
    void InstallYearWindows() {
        InstallRunWindows();
        InstallDemoYearWindows();
        Modules().Register(handover::kJmhzIdentifier, [](std::string_view pn) { return RepeatableJmhzId(pn); });
    }
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
};

}  // namespace zido::testing

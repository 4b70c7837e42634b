/*
 * Checks how the domestic insurance of an employee insured in another state gives way to that
 * state's rates. Each computing test builds a ForeignFiles and an Employee, sets key 99 if needed
 * and calls Run, which hands both to ForeignInsurance. The step reaches the foreign run through
 * the files' foreign pointer; the run asks the fixture for the state's rules and gives back
 * records and listing lines, while the new keys land in the employee's work area. Pages and totals
 * build up in the ForeignFiles, so employees sharing one share a listing.
 */
#include "net/NetForeign.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "net/tests/net_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

// Zeroed first, so a rate not set here is 0: such a part still has its place in the listing, with
// 0.00 % and no contribution. Caps are in the state's currency; at rate 25 the cap of 2 000 is 50
// 000, exactly the default salary, so without key 99 the capped and uncapped parts start from the
// same base.
tStateRules State(const char* code) {
    tStateRules s{};
    s.stateCode = code;
    s.currency = "EUR";
    s.rate = 25;
    s.empSicknessPct = 10;
    s.empSicknessCap = 2000;  // capped, lowered by key 99
    s.empOldAgePct = 10;      // no cap, lowered by key 99
    s.erAccidentPct = 1;      // no cap, never lowered
    s.erOldAgePct = 20;
    s.erOldAgeCap = 3000;
    s.empHealthPct = 5;
    s.empHealthCap = 1000;
    s.erHealthPct = 10;
    return s;
}

// The callbacks capture this and foreign points at the object's own member, so an instance must
// not be copied: the copy would go on filling the first one.
class ForeignFiles : public testing::MemoryFiles {
public:
    ForeignFiles()
        : foreign_({.findState = [this](std::string_view key) -> std::optional<tStateRules> {
                        // Noted before the lookup, so a test sees the code as the step cleaned it.
                        // Any code but AT plays a state missing from the code list.
                        asked.emplace_back(key);
                        if (key == "AT") return State("AT");
                        return std::nullopt;
                    },
                    .append = [this](const tForeignInsuranceLine& l) { records.push_back(l); },
                    .listingLine = [this](std::string_view l) { listing.emplace_back(l); },
                    .companyName = "FIRMA",
                    .today = "12.12.26"}) {
        foreign = &foreign_;
    }
    std::vector<std::string> asked;
    std::vector<tForeignInsuranceLine> records;
    std::vector<std::string> listing;
    // Declared after the vectors its callbacks fill, so they exist before it and outlive it.
    ForeignInsuranceRun foreign_;
};

struct Employee {
    tNetRunContext run{};
    tNetYearParameters year{};
    tNetWorkArea area{};
    tNetEmployee employee{};

    // Key 101 is flagged for both insurance bases, so the salary alone makes the whole base. The
    // domestic amounts fit the default salary only (3 550 is 7.1 % of 50 000, 2 250 is 4.5 %);
    // they must be non-zero for their removal to show.
    explicit Employee(const char* country, double salary = 50000) {
        run.keyInSocialBase[101] = 1;
        run.keyInHealthBase[101] = 1;
        area.currentPersonalNo = "00007";
        area.currentName = "Weber Hans";
        area.keys[101] = salary;
        area.keys[310] = 3550;  // the domestic insurance the foreign replaces
        area.keys[313] = 2250;
        area.keys[301] = salary;
        employee.found = true;
        employee.record = BlankEmployee();
        employee.record.insuranceCountry = country;
    }
    // The step changes area in place; tests read area.keys afterwards, and a second call would
    // start from keys already replaced.
    void Run(ForeignFiles& files) {
        tNetComputation c{run, year, area, files};
        ForeignInsurance(c, employee);
    }
};

TEST(ForeignInsurance, WhoIsInsuredAbroad) {
    // The raw field passes through CleanStateCode first, so case, blanks and accents are covered
    // together with the decision; an empty field counts as insured here.
    const struct {
        std::string field;
        bool abroad;
    } cases[] = {{"ČESKO"_cp, false}, {"cz", false}, {"CR", false}, {" c s r", false}, {"", false},
                 {"Česká rep."_cp, false}, {"SK", true}, {"Rakousko", true}};
    for (const auto& c : cases) EXPECT_EQ(InsuredAbroad(CleanStateCode(c.field)), c.abroad) << c.field;
}

// Key 99 is an amount in the state's currency: a capped part has the base
// 25 x (2 000 - 500) = 37 500, a part without a cap 50 000 - 25 x 500 =
// 37 500 as well; the accident part keeps 50 000.
TEST(ForeignInsurance, KeyNinetyNineInTheCurrencyInBothBranches) {
    // At 2 500 both bases would fall below zero, 25 x (2 000 - 2 500) and 50 000 - 62 500, and are
    // held at 0.
    struct Case {
        double paid, capped, uncapped, accident;
    } const cases[] = {{0, 50000, 50000, 50000}, {500, 37500, 37500, 50000}, {2500, 0, 0, 50000}};
    for (const Case& t : cases) {
        // New files for each case, because records[0] has to be this case's record.
        ForeignFiles files;
        Employee e("AT");
        e.area.keys[99] = t.paid;
        e.Run(files);
        ASSERT_EQ(files.records.size(), 1u);
        const auto& a = files.records[0].amounts;
        EXPECT_DOUBLE_EQ(a[kEmpSickness], t.capped / 10) << t.paid;
        EXPECT_DOUBLE_EQ(a[kEmpPension], t.uncapped / 10) << t.paid;
        EXPECT_DOUBLE_EQ(a[kErAccident], t.accident / 100) << t.paid;
        // Key 308 sums the employee's social parts: with 500 in key 99 it is 3 750 + 3 750 = 7
        // 500.
        EXPECT_DOUBLE_EQ(e.area.keys[308], (t.capped + t.uncapped) / 10);
    }
}

// The domestic keys are replaced: the employer's social parts in key 311,
// the health parts from the capped base 25 x 1 000 = 25 000 (employee
// 1 250) and the whole base (employer 5 000); the bases stay only in the
// record and the listing.
TEST(ForeignInsurance, KeysReplaced) {
    ForeignFiles files;
    Employee e("at");
    e.Run(files);
    const auto& k = e.area.keys;
    // The field holds "at"; the lookup already gets it in capitals.
    EXPECT_EQ(files.asked, std::vector<std::string>{"AT"});
    EXPECT_EQ(files.records[0].stateCode.str(), "AT");
    EXPECT_DOUBLE_EQ(k[310], 0);
    EXPECT_DOUBLE_EQ(k[301], 0);
    EXPECT_DOUBLE_EQ(k[313], 0);
    EXPECT_DOUBLE_EQ(k[306], 0);
    EXPECT_DOUBLE_EQ(k[307], 0);
    EXPECT_DOUBLE_EQ(k[311], 500 + 10000);  // accident 1 % of 50 000, pension 20 % of min(75 000, 50 000)
    EXPECT_DOUBLE_EQ(k[309], 1250);
    EXPECT_DOUBLE_EQ(k[314], 5000);
}

// A state missing from the code list gives nothing, and the domestic
// insurance is gone all the same; an employee insured here is untouched.
TEST(ForeignInsurance, MissingStateAndDomesticEmployee) {
    ForeignFiles files;
    Employee missing("SK");
    missing.Run(files);
    EXPECT_DOUBLE_EQ(missing.area.keys[310], 0);
    EXPECT_DOUBLE_EQ(missing.area.keys[308], 0);
    EXPECT_DOUBLE_EQ(missing.area.keys[311], 0);
    // The unknown state still leaves a record; the count staying at 1 below shows that the
    // domestic employee adds none.
    ASSERT_EQ(files.records.size(), 1u);

    Employee domestic("CZ");
    domestic.Run(files);
    EXPECT_DOUBLE_EQ(domestic.area.keys[310], 3550);
    EXPECT_EQ(files.records.size(), 1u);
}

// The listing of one employee and the run's totals, line for line.
TEST(ForeignInsurance, Listing) {
    ForeignFiles files;
    Employee e("AT");
    e.area.keys[99] = 500;
    e.Run(files);
    // Needed before the comparison, since the expected text ends with the totals of the run.
    files.foreign_.Finish();
    // Blanks at line ends count, and the form feed stands outside the raw string, where escapes
    // are not read. The employer's pension cap gives 25 x (3 000 - 500) = 62 500, above the
    // salary, so its base stays 50 000; the health bases are not lowered by key 99. The last
    // column is in the currency: 3 750 / 25 = 150.
    const std::string expected = "\f" + std::string(99, ' ') + "\n" + R"(FIRMA                                             Datum:12.12.26          L: 1                      
                              Rozpis soc. a zdrav.poj. cizích státních příslušníků          12.12.26
                                                                                                    
00007:Weber Hans                     měna: EUR kurz: 25.000000                                      
                              CO  ZAM.:%  vym.z.  odv.Kč  odv.cm  FIR.:%  vym.z.  odv.Kč  odv.cm    
                              NP: 10.00%   37500    3750     150   0.00%   37500       0       0    
                              SP: 10.00%   37500    3750     150  20.00%   50000   10000     400    
                              IP:  0.00%   37500       0       0   0.00%   37500       0       0    
                              PrN: 0.00%   37500       0       0   0.00%   37500       0       0    
                              GP:                                  0.00%   37500       0       0    
                              UP:                                  1.00%   50000     500      20    
                              FS:                                  0.00%   37500       0       0    
                  SOC.POJ.CELKEM:                   7500     300                   10500     420    
                              ZP:  5.00%   25000    1250      50  10.00%   50000    5000     200    
....................................................................................................
       SOC.POJ.CELKEM ZA VŠECHNY:                   7500     300                   10500     420    
     ZDRAV.POJ.CELKEM ZA VŠECHNY:                   1250      50                    5000     200    
)"_cp;
    std::string written;
    for (const std::string& line : files.listing) written += line + "\n";
    EXPECT_EQ(written, expected);
}

// Five employees a page: the sixth starts page 2.
TEST(ForeignInsurance, SixthEmployeeStartsAPage) {
    ForeignFiles files;
    // A new employee each time but the same files, so the page fills up across the runs.
    for (int i = 0; i < 6; ++i) {
        Employee e("AT");
        e.Run(files);
    }
    int pages = 0;
    for (const std::string& line : files.listing) pages += line[0] == '\f';
    EXPECT_EQ(pages, 2);
    // A page is 4 heading lines and 5 blocks of 12, so index 64 is the first line of page 2.
    EXPECT_EQ(files.listing[4 + 5 * 12].substr(0, 1), "\f");
}

}  // namespace
}  // namespace zido

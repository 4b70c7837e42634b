// The levy accounts' order and the posting of an amount: the sorted part
// and the counted tail searched, deleted records passed over, a missing
// account appended once and counted, the sort dropping deleted records and
// clearing the counter.
#include "payments/Levies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "payments/LevyAccount.h"
#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/record.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

// The month stays 0 from the value-initialisation, which Codes() uses to tell an untouched account
// from a posted one.
tLevyAccount Levy(const std::string& code, const std::string& account = "19-123456") {
    tLevyAccount r{};
    r.code = code;
    r.account = account;
    r.amount = 0;
    return r;
}

class Levies : public DataFolderTest {
protected:
    void Put(const std::vector<tLevyAccount>& v) {
        Write("data/mzodv.dta", std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tLevyAccount)));
    }
    std::vector<tLevyAccount> Get() const { return RecordsOfBytes<tLevyAccount>(Read("data/mzodv.dta")); }
    // Shows a record as its code plus "=month" once a month is set, so SOCP posted in month 3
    // reads "SOCP=3 ". The account is not shown, so a deleted record still appears by its code.
    std::string Codes() const {
        std::string out;
        for (const tLevyAccount& r : Get())
            out += Cat(r.code.view(), r.month ? Cat("=", static_cast<int>(r.month)) : "", " ");
        return out;
    }
    int Counter() const { return StrToIntLoose(JobGetIn(DataPath(""), "MZODV")); }
};

TEST_F(Levies, APostingFindsItsAccountWhereverItIs) {
    struct Case {
        const char* what;
        std::vector<tLevyAccount> file;
        std::string counter;
        std::string code;
        bool appended;
        std::string after;
    };
    // The counter is the number of records at the end of the file that are not yet in order. With
    // "1" and DANZ, ZP11, SOCP, the first two are the sorted part and SOCP is the tail.
    const Case cases[] = {
        {"in the sorted part", {Levy("DANS"), Levy("DANZ"), Levy("SOCP"), Levy("ZP11")}, "", "SOCP", false,
         "DANS DANZ SOCP=3 ZP11 "},
        {"a deleted one passed over", {Levy("DANZ"), Levy("SOCP", "..................."), Levy("SOCP")}, "", "SOCP",
         false, "DANZ SOCP SOCP=3 "},
        {"in the counted tail of a file left unsorted", {Levy("DANZ"), Levy("ZP11"), Levy("SOCP")}, "1", "SOCP",
         false, "DANZ ZP11 SOCP=3 "},
        {"missing: appended", {Levy("DANZ")}, "", "ZAPO", true, "DANZ ZAPO=3 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.file);
        JobSetIn(DataPath(""), "MZODV", c.counter);
        // The value tells whether a record was appended: false means an existing account took the
        // amount.
        Result<bool> posted = PostLevyAmount(c.code, 1500.5, 3);
        ASSERT_TRUE(posted.ok()) << posted.error();
        EXPECT_EQ(posted.value(), c.appended);
        EXPECT_EQ(Codes(), c.after);
    }
    // The appended account counted: a second posting finds it, and the sort
    // puts it in its place and clears the counter.
    EXPECT_EQ(Counter(), 1);
    // Relies on what the last case left behind: DANZ, ZAPO and a counter of 1.
    Result<bool> again = PostLevyAmount("ZAPO", 10, 4);
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again.value());
    // The new account is 19 blanks, not the dots of a deleted record. The amount is 10, not
    // 1510.5, because a posting replaces the amount of the earlier one.
    const tLevyAccount made = Get().back();
    EXPECT_EQ(made.account.str(), std::string(19, ' '));
    EXPECT_EQ(static_cast<long double>(made.amount), 10);
    ASSERT_TRUE(SortLevies().ok());
    EXPECT_EQ(Counter(), 0);
}

TEST_F(Levies, TheSortOrdersByCodeAndDropsDeletedRecords) {
    Put({Levy("ZP11"), Levy("DANZ", "..................."), Levy("SOCP"), Levy("DANS"), Levy("PFCP")});
    JobSetIn(DataPath(""), "MZODV", "2");
    ASSERT_TRUE(SortLevies().ok());
    EXPECT_EQ(Codes(), "DANS PFCP SOCP ZP11 ");
    EXPECT_EQ(Counter(), 0);
    // With nothing but a deleted record the sort succeeds and leaves no records.
    Put({Levy("DANZ", "...................")});
    ASSERT_TRUE(SortLevies().ok());
    EXPECT_EQ(Codes(), "");
}

}  // namespace
}  // namespace zido::testing

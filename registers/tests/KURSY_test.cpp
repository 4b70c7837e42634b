// The exchange rates: a new rate of a known currency takes its quantity and
// analytics, a wrong date and a wrong quantity in the edit window, the
// delete of the current rate or of an interval of dates, the sorts by
// currency and by date, and the rate of one unit.
#include <gtest/gtest.h>

#include <functional>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/KURSY.h"
#include "services/common/keyfiles.h"

namespace zido::testing {
namespace {

using namespace forms;

class ExchangeRates : public CodeListTest {
protected:
    void TearDown() override {
        fKursy().Finish();
        CodeListTest::TearDown();
    }
    static tExchangeRate Rate(const std::string& currency, long double rate, const std::string& date,
                              std::uint16_t quantity = 1, const std::string& analytics = "000") {
        tExchangeRate r{};
        r.currency = Padded(currency, 3);
        r.rate = Real48(rate);
        r.rateDate = Padded(date, 6);
        r.quantity = quantity;
        r.analytics = analytics;
        return r;
    }
    void WriteRates(const std::vector<tExchangeRate>& v) { WriteList("kursy.dta", v); }
    // "currency|date|quantity|analytics".
    std::vector<std::string> File() const {
        std::vector<std::string> out;
        for (const tExchangeRate& r : ReadList<tExchangeRate>("kursy.dta"))
            out.push_back(r.currency.str() + "|" + r.rateDate.str() + "|" + std::to_string(r.quantity) + "|" +
                          r.analytics.str());
        return out;
    }
};

TEST_F(ExchangeRates, ANewRateOfAKnownCurrencyAndTheFieldChecks) {
    WriteRates({Rate("EUR", 25, "010125", 1, "100"), Rate("HUF", 6.5, "010125", 100, "300")});
    TfKursy& list = fKursy();
    list.OpenList();
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("huf")
        .Key(kVkDown)
        .Wait(20)
        .Type("6.7")
        .Key(kVkDown)
        .Wait(20)
        .Type("32.1.25")
        .Key(kVkDown)
        .Then([&] { EXPECT_EQ(messages_.messages().back(), "Chybné datum"_cp); })
        .Wait(20)
        .Type("2.1.25")
        .Key(kVkDown)
        .Key(FunctionKey(2))
        // A quantity of 0 becomes 1.
        .Key(FunctionKey(4))
        .Wait(20)
        .Type("USD")
        .Key(kVkDown)
        .Key(kVkDown)
        .Key(kVkDown)
        .Wait(20)
        .Type("0")
        .Key(kVkDown)
        .Key(FunctionKey(2))
        // Space on EUR: the date of the rate typed anew.
        .Then([&] { list.GoToRow(1, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(kVkSpace)
        .Key(kVkDown)
        .Key(kVkDown)
        .Wait(20)
        .Type("3.1.25")
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(File(), (std::vector<std::string>{"EUR|030125|1|100", "HUF|010125|100|300", "HUF|020125|100|300",
                                                "USD|      |1|000"}));
    EXPECT_EQ(list.FindCurrency("huf"), 3);
    EXPECT_NEAR(static_cast<double>(list.UnitRate()), 0.067, 1e-9);
    EXPECT_EQ(list.FindCurrency("GBP"), -1);
}

// Every way a date comes into a rate runs the check of typed dates: typed
// and left with Tab or Up (F2 then saves the date the rate had), and the
// saved values of Shift+F12 in the edit window and on a row of the list
// (saved from the other rate, the date that is no day put in the file of
// saved values): refused and named, the file keeps its rates.
TEST_F(ExchangeRates, EveryPathIntoARateRunsTheCheckOfTypedDates) {
    const std::string noDay = "Chybné datum"_cp;
    const std::string named = "Údaj Datum :     je chybný"_cp;
    const struct {
        const char* name;
        std::function<void(ScriptFrontEnd&)> keys;  // on the second rate
        std::vector<std::string> messages;
    } cases[] = {
        {"typed, Tab", [](ScriptFrontEnd& s) {
             s.Key(kVkSpace).Key(kVkDown).Key(kVkDown).Wait(20).Type("310225").Key(kVkTab).Key(FunctionKey(2));
         }, {noDay}},
        {"typed, Up, F2", [](ScriptFrontEnd& s) {
             s.Key(kVkSpace).Key(kVkDown).Key(kVkDown).Wait(20).Type("0101xx").Key(kVkUp).Key(FunctionKey(2));
         }, {noDay}},
        {"Shift+F12 in the edit window, F2", [](ScriptFrontEnd& s) {
             s.Key(kVkSpace).Key(kShiftCode + FunctionKey(12)).Key(FunctionKey(2)).Key(kVkEscape).Type("a");
         }, {noDay, named}},
        {"Shift+F12 in the list", [](ScriptFrontEnd& s) {
             s.Key(kShiftCode + FunctionKey(12)).Type("a");
         }, {noDay, named}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRates({Rate("EUR", 25, "010125", 1, "100"), Rate("USD", 22, "020125", 1, "200")});
        const std::vector<std::string> before = File();
        ResetKeyFiles();
        std::filesystem::remove_all(dir_ / "par");
        messages_.clear();
        TfKursy& list = fKursy();
        list.OpenList();
        // The values of the first rate saved, its date made one that is no day.
        rig.script.Key(kVkHome).Key(kCtrlCode + FunctionKey(12)).Then([] { ParSet("par\\fKursy.F12", "  3", "310225"); });
        rig.script.Key(kVkDown);
        c.keys(rig.script);
        rig.script.Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        list.Finish();
        EXPECT_EQ(messages_.messages(), c.messages);
        EXPECT_EQ(File(), before);
    }
}

TEST_F(ExchangeRates, DeletesTheCurrentRateOrAnIntervalOfDates) {
    struct Case {
        std::string name;
        std::string from, to;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"no dates: the current rate only", "", "", {"EUR|150124|1|000", "USD|      |1|000", "EUR|010325|1|000"}},
        {"an interval, both ends included", "150124", "010225", {"USD|      |1|000", "EUR|010325|1|000"}},
        {"only the upper date: everything up to it and the undated", "", "010225", {"EUR|010325|1|000"}},
        {"only the lower date: nothing", "010124", "", {"EUR|150124|1|000", "EUR|010225|1|000",
                                                        "USD|      |1|000", "EUR|010325|1|000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRates({Rate("EUR", 25, "150124"), Rate("EUR", 25, "010225"), Rate("USD", 22, ""),
                    Rate("EUR", 24, "010325")});
        TfKursy& list = fKursy();
        list.OpenList();
        list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow));
        rig.script.Key(FunctionKey(8))
            .Then([&] { EXPECT_TRUE(rig.script.Shows("Rušení vybrané věty - nezadávejte žádné datum"_cp)); })
            .Type(c.from)
            .Key(kVkDown)
            .Type(c.to)
            .Key(FunctionKey(2))
            .Key(kVkEscape);
        list.ShowModal();
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(File(), c.after);
        list.Finish();
        EXPECT_TRUE(Locks().empty());
        ResetKeyFiles();
    }
}

TEST_F(ExchangeRates, AnotherStationHoldingTheFileStopsTheDelete) {
    WriteRates({Rate("EUR", 25, "150124")});
    OtherStationHolds("kursy.dta", 'R');
    TfKursy& list = fKursy();
    list.OpenList();
    list.DeleteRecord(0);
    EXPECT_EQ(File().size(), 1u);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(ExchangeRates, SortsByCurrencyOrByDateAndDropsRatesWithoutCurrency) {
    struct Case {
        int downs;  // in the choice: 0 by currency, 1 by date
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {0, {"EUR|150105|1|000", "EUR|010399|1|000", "USD|010104|1|000"}},
        {1, {"USD|010104|1|000", "EUR|150105|1|000", "EUR|010399|1|000"}},
    };
    for (const Case& c : cases) {
        WriteRates({Rate("EUR", 30, "010399"), Rate("   ", 1, "010101"), Rate("usd", 22, "010104"),
                    Rate("EUR", 25, "150105")});
        TfKursy& list = fKursy();
        list.OpenList();
        rig.script.Key(FunctionKey(10));
        for (int i = 0; i < c.downs; ++i) rig.script.Key(kVkDown);
        rig.script.Key(kVkReturn).Key(kVkEscape).Key(kVkEscape);
        list.ShowModal();
        std::vector<std::string> after = c.after;
        for (std::string& s : after)
            if (s.starts_with("USD")) s.replace(0, 3, "usd");
        EXPECT_EQ(File(), after);
        list.Finish();
        ResetKeyFiles();
    }
}

}  // namespace
}  // namespace zido::testing

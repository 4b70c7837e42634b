// The states and their insurance rules: the record layout, a state added,
// refused, edited and deleted through the keys and the file sorted by the
// code on closing, the look-ups over the sorted part and the appended tail,
// the currency picked from the exchange rates, and the payment orders.
#include <gtest/gtest.h>

#include "appended_tail_script.h"
#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/KURSY.h"
#include "registers/MZStaty.h"
#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"

namespace zido::testing {
namespace {

using namespace forms;

// Builds a record as the edit window would leave it: the declared text fields get their full
// length and their filling first, then the three arguments are put in. That order matters, since
// the loop would overwrite them.
tStateRules StateRecord(const std::string& code, const std::string& currency = "EUR", long double rate = 25) {
    tStateRules r{};
    for (const RecordField& f : kStateRulesFields) {
        // Fields that are not text keep the zero bytes of the initialisation.
        if (!IsTextType(f.Type())) continue;
        char* at = reinterpret_cast<char*>(&r) + f.offset;
        // The first byte of a text field holds its length and the characters follow, so a field
        // takes one byte more than its width.
        at[0] = static_cast<char>(f.Width());
        // Digit fields hold zeros, as the edit window stores them.
        std::memset(at + 1, f.mask == "P" ? '0' : ' ', static_cast<std::size_t>(f.Width()));
    }
    r.stateCode = Padded(code, 5);
    r.currency = Padded(currency, 3);
    r.rate = Real48(rate);
    return r;
}

class StateRules : public CodeListTest {
protected:
    // Both windows are finished before the base class takes its part down, also when a test
    // stopped early with its list open.
    void TearDown() override {
        fMZStaty().Finish();
        fKursy().Finish();
        CodeListTest::TearDown();
    }
    // Reads the file itself, so the codes come in file order and a deleted record still in the
    // file is seen too.
    std::vector<std::string> Codes() const {
        std::vector<std::string> out;
        for (const tStateRules& r : ReadList<tStateRules>("Mzstat.dta")) out.push_back(CutBlanks(r.stateCode.view()));
        return out;
    }
};

TEST_F(StateRules, TheDeclaredFieldsAreTheRecordLayout) {
    tStateRules record = StateRecord("SK", "EUR", 25.125L);
    record.erAccidentCap = Real48(1234.5L);
    record.healthIban = Padded("SK3112000000198742637541", 30);
    record.period = "122025";
    // Even the reserve gets a text, so that leaving it out of the declared fields would show in
    // the comparison.
    record.reserve2 = Padded("rez", 30);
    WriteList<tStateRules>("Mzstat.dta", {record});
    TfMZStaty& list = fMZStaty();
    list.OpenList();
    EXPECT_EQ(list.RecordSize(), 560);
    list.ReadRecord(1);
    list.UnpackRecord();
    // Without the clearing the bytes just read would still be there, and a field missing from the
    // declaration would go unnoticed. Now whatever PackFields does not write stays zero.
    std::fill(list.RecordBuffer().begin(), list.RecordBuffer().end(), '\0');
    list.PackFields();
    // The lengths are given because the record contains zero bytes, at which a plain C string
    // would end.
    EXPECT_EQ(std::string(list.RecordBuffer().data(), 560), std::string(reinterpret_cast<const char*>(&record), 560));
    list.CloseList();
}

TEST_F(StateRules, AddRefuseEditDeleteAndTheClosingSortsByCode) {
    WriteList<tStateRules>("Mzstat.dta", {StateRecord("AT"), StateRecord("DE"), StateRecord("SK")});
    TfMZStaty& list = fMZStaty();
    list.OpenList();
    // The keys are queued before the window is shown. The codes are typed in small letters: "pl"
    // is stored as PL, and "de" is refused because DE exists.
    AddRefuseDelete(rig.script, list, {"pl"}, "de", "Kód státu již existuje"_cp, messages_, 1);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    // Until the closing the file is not rearranged: the deleted AT keeps its place with dots for a
    // code, and PL is appended as the fourth record. The job value MZSTAT counts that one appended
    // record.
    EXPECT_EQ(Codes(), (std::vector<std::string>{".....", "DE", "SK", "PL"}));
    EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "MZSTAT")), "1");
    // The other window of the net-wage run finds the appended state.
    EXPECT_EQ(list.FindKey("PL"), 4);
    list.CloseList();
    // The closing drops the dotted record, puts PL between DE and SK and clears the count of
    // appended records.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"DE", "PL", "SK"}));
    EXPECT_EQ(CutBlanks(JobGetIn(DataPath(""), "MZSTAT")), "");
    EXPECT_TRUE(Locks().empty());
}

TEST_F(StateRules, LookUpsInTheSortedPartAndTheTailInUpperCase) {
    WriteList<tStateRules>("Mzstat.dta", {StateRecord("AT"), StateRecord("DE"), StateRecord("SK"), StateRecord("hu")});
    // Says that the last record is an appended tail: the first three are the sorted part, and "hu"
    // is found apart from it.
    JobSetIn(DataPath(""), "MZSTAT", "    1");
    TfMZStaty& list = fMZStaty();
    list.OpenList();
    EXPECT_EQ(list.FindKey("DE"), 2);
    EXPECT_EQ(list.FindKey("HU"), 4);
    list.ReadRecord(4);
    EXPECT_EQ(CutBlanks(list.Record().stateCode.view()), "hu");
    EXPECT_LT(list.FindKey("PL"), 0);
    list.CloseList();
    // In plain byte order "hu" would come after SK, since small letters follow capitals; the sort
    // compares in upper case but leaves the stored code as it was.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"AT", "DE", "hu", "SK"}));
}

TEST_F(StateRules, TheCurrencyPickedFromTheRatesGivesTheRateOfOneUnit) {
    tExchangeRate huf{};
    huf.currency = "HUF";
    huf.rate = Real48(25.5L);
    huf.rateDate = "010125";
    // The rate holds for 100 units, so one unit costs 25.5 / 100 = 0.255, which is what the state
    // must receive.
    huf.quantity = 100;
    huf.analytics = "000";
    WriteList<tExchangeRate>("kursy.dta", {huf});
    TfMZStaty& list = fMZStaty();
    list.OpenList();
    // F4 begins a new state. Down leaves the code, the first Enter opens the exchange rates and
    // the second takes the rate; F2 then stores the state and Esc leaves the list.
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("HU")
        .Key(kVkDown)
        .Key(kVkReturn)
        .Key(kVkReturn)  // in the exchange rates: the rate of HUF
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tStateRules> file = ReadList<tStateRules>("Mzstat.dta");
    // Stops the test here if nothing was stored, since the next lines read the first record.
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].currency.str(), "HUF");
    EXPECT_NEAR(static_cast<double>(static_cast<long double>(file[0].rate)), 0.255, 1e-9);
}

TEST_F(StateRules, PaymentOrderItemsAndSymbols) {
    struct Case {
        std::string name;
        long double social, health, rate;
        std::string socConstant, healthConstant, socVariable;
        int paid;
        bool collective;
        std::string orderConstant;
        std::vector<std::string> items;  // "variable|constant|amount" of the paid slots
    };
    // Amounts are divided by the rate: 2500 / 25 = 100.00 and 1000 / 25 = 40.00, while rate 0
    // leaves 1000.00. "0558" and "558 " count as the same constant symbol, which moves to the
    // header and leaves blanks in the items.
    const Case cases[] = {
        {"health only, rate 0: the amount in CZK unchanged", 0, 1000, 0, "0558", "0558", "", 1, false, "",
         {"9         |0558|1000.00"}},
        {"the same constant symbol stands once in the header", 2500, 1000, 25, "0558", "558 ", "D123", 2, true, "0558",
         {"   0012   |    |100.00", "9         |    |40.00"}},
        {"different symbols: each item keeps its own", 2500, 1000, 25, "0558", "0379", "777", 2, true, "",
         {"777       |0558|100.00", "9         |0379|40.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tStateRules s = StateRecord("SK", "EUR", c.rate);
        s.empSocialAmount = Real48(c.social);
        s.empHealthAmount = Real48(c.health);
        s.socConstantSymbol = c.socConstant;
        s.healthConstantSymbol = c.healthConstant;
        s.socVariableSymbol = Padded(c.socVariable, 10);
        s.period = "122025";
        const std::vector<PaymentItem> items = StatePaymentItems(s, 3);
        EXPECT_EQ(items.size(), 4u);  // slots 0 to 3
        const PaymentOrder order = PreparePaymentOrder(items, s.period.view());
        EXPECT_EQ(order.paid, c.paid);
        EXPECT_EQ(order.collective, c.collective);
        EXPECT_EQ(order.constantSymbol, c.orderConstant);
        std::vector<std::string> shown;
        // The paid items stand at the front of the order: health is at 0 when social is not paid
        // and at 1 when it is.
        for (int i = 0; i < order.paid; ++i) {
            const PaymentItem& item = order.items[static_cast<std::size_t>(i)];
            shown.push_back(item.variableSymbol + "|" + item.constantSymbol + "|" +
                            CutBlanks(FormatNum("########.##", Real48(item.amount))));
        }
        EXPECT_EQ(shown, c.items);
    }
}

TEST_F(StateRules, TheReportEndsWithTheTotalOfAllOrders) {
    // Two amounts at rate 25 give a collective order of 100 + 40 = 140; Austria below has a single
    // amount and so a plain order. DE has no amounts and adds nothing to the total.
    tStateRules sk = StateRecord("SK", "EUR", 25);
    sk.empSocialAmount = Real48(2500.0L);
    sk.erHealthAmount = Real48(1000.0L);
    tStateRules at = StateRecord("AT", "EUR", 0);
    at.erHealthAmount = Real48(60.0L);
    WriteList<tStateRules>("Mzstat.dta", {at, sk, StateRecord("DE")});
    Write("data/MZ.PAR", "RADKYPL : 3\r\n");
    TfMZStaty& list = fMZStaty();
    list.OpenList();
    list.PrintPaymentOrders();
    const std::string report = Read("MZ_CM.TXT");
    EXPECT_NE(report.find("HROMADNÝ PŘÍKAZ K ÚHRADĚ"_cp), std::string::npos);
    // The mixed case keeps this search from matching inside the collective heading, so both kinds
    // of order are proved.
    EXPECT_NE(report.find("PříKAZ K ÚHRADĚ"_cp), std::string::npos);
    // 60 CZK of Austria (rate 0) and 140 EUR of Slovakia.
    EXPECT_NE(report.find(std::string(75, ' ') + "         200"), std::string::npos);
    list.CloseList();
}

}  // namespace
}  // namespace zido::testing

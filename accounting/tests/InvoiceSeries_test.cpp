// The received-invoice series of the suite: the list of series (entries,
// empty files erased, the attributes of "DFPOZN.DTA", the sort modes, a new
// series, no limit on their number), the browse of a series with its
// remainders and payments, the payment methods, the posting of the levies
// through the series chosen in the list, the picks of the pairing data, and
// the conversion of the older layout, killed at every file change.
#include "accounting/InvoiceSeries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/EntryBrowse.h"
#include "accounting/InvoicePayments.h"
#include "accounting/StockDocuments.h"
#include "accounting/tests/entries_fixture.h"
#include "accounting/tests/kill_points.h"
#include "employees/tests/employee_fixture.h"
#include "payments/LevyInvoices.h"
#include "platform/forms/keys.h"
#include "platform/os/clock.h"
#include "registers/Cis60.h"
#include "registers/Org.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fieldlists.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Vyber_.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// Builds received-invoice and payment records in memory, writes them as raw record files into the
// test's own folder, and checks what the series list, browses, levy posting and conversion make of
// them. Form tests queue keystrokes and checks in rig.script first; the queue is played only once
// a modal form or a pick runs, so everything must be queued before that call. Finished() then
// proves that no queued step was left over. Results are read back from the forms or from the
// files' bytes. The conversion tests cut current records down to the older layout and compare an
// interrupted run with an unbroken one.
tReceivedInvoice Invoice(int n, const std::string& issued, long double total = 0) {
    tReceivedInvoice r{};
    std::memset(static_cast<void*>(&r), ' ', sizeof r);
    r.number = FormatNumZero("@@@@", n);
    r.variableSymbol = FitText("VS" + std::to_string(n), 10);
    r.partnerNumber = 0;
    r.issued = issued;
    r.due = issued;
    r.paidOn = "      ";
    r.subject = "Dodávka "_cp + std::to_string(n);
    r.total = Real48(total);
    r.paid = Real48(0);
    r.ordered = Real48(0);
    r.ind = "     ";
    r.firm = "Firma";
    r.dic = "CZ1";
    r.account = "1/0100";
    return r;
}

// The key is the ten-character form that ReceivedInvoicePaymentKey returns: two blanks, series
// code, invoice number. Only the two amounts vary between calls, so totals in a test can be added
// up from its arguments.
tInvoicePayment Payment(const std::string& key, long double amount, long double foreign = 0) {
    tInvoicePayment p{};
    p.invoice = key;
    p.paidOn = "010626";
    p.document = "BV01";
    p.amount = Real48(amount);
    p.amount1 = Real48(foreign);
    p.rate1 = Real48(0);
    p.rate2 = Real48(0);
    p.amount2 = Real48(0);
    return p;
}

class InvoiceSeries : public EmployeeTest {
protected:
    // Lookups are closed and flushed before the base class takes down what its own set-up made.
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    // Series 0001 of three invoices and the stock receipt 000417.
    void WritePairingDocuments() {
    // A browse opens on the last invoice, so 0003 is what a plain Enter picks and 0002 needs one
    // Up.
    WriteFile<tReceivedInvoice>("DFD0001.dta", {Invoice(1, "010626"), Invoice(2, "020626"), Invoice(3, "030626")});
    tStockDocHeader d{};
    // Blanks instead of zero bytes, so that text fields not set below read as empty padded text.
    std::memset(static_cast<void*>(&d), ' ', sizeof d);
    d.number = "000417";
    d.date = "010626";
    WriteFile<tStockDocHeader>("sk01h.dta", {d});
    }
    std::vector<std::string> Codes(const std::vector<tSeriesEntry>& entries) const {
        std::vector<std::string> out;
        for (const tSeriesEntry& e : entries) out.push_back(e.code.str());
        return out;
    }
    // gtest builds a new fixture object for each test, so this member lives for one test only. A
    // test that looks something up in Modules() therefore calls InstallInvoiceSeries itself first.
    ScopedModules modules_;
};

TEST_F(InvoiceSeries, AListEntryPerSeriesFileEmptyFilesErasedAndTheSuitesAttributesTaken) {
    // The dates rise with the record order, so the first and last issue dates expected below are
    // those of records 1 and 3.
    WriteFile<tReceivedInvoice>("DFD0001.dta", {Invoice(1, "050126"), Invoice(2, "100226"), Invoice(3, "200326")});
    // Zero bytes long: the scan must give it no row and also remove it from the disk.
    Write("data/dfdab12.dta", "");
    // The first line carries the code, the mark P, a twenty-character note and the type 312. The
    // second names series 0009, which has no file, and must not produce a row by itself.
    Write("data/DFPOZN.DTA", "0001 P Poznamka k rade 0001 312\r\n0009   Jina\r\n");
    const std::vector<tSeriesEntry> entries = ScanInvoiceSeries(0);
    ASSERT_EQ(Codes(entries), std::vector<std::string>{"0001"});
    const tSeriesEntry& e = entries[0];
    EXPECT_EQ(e.firstIssued.view(), "050126");
    EXPECT_EQ(e.lastIssued.view(), "200326");
    EXPECT_EQ(static_cast<int>(e.count), 3);
    EXPECT_EQ(e.mark92e.view(), "P");
    EXPECT_EQ(e.note.view(), "Poznamka k rade 0001");
    EXPECT_EQ(e.type.view(), "312");
    EXPECT_FALSE(Exists("data/dfdab12.dta"));
}

TEST_F(InvoiceSeries, TheSortModesOfTheList) {
    // The files are written in the order 3, 1, 2, so a list in code order cannot come from the
    // order of writing. One invoice per series makes the first and last issue dates equal.
    WriteFile<tReceivedInvoice>("DFD0003.dta", {Invoice(1, "010103")});
    WriteFile<tReceivedInvoice>("DFD0001.dta", {Invoice(1, "150603")});
    WriteFile<tReceivedInvoice>("DFD0002.dta", {Invoice(1, "311299")});
    const struct {
        int mode;
        std::vector<std::string> codes;
    } cases[] = {
        {0, {"0001", "0002", "0003"}},
        // Year 99 counts as 099, 03 as 103.
        {1, {"0002", "0001", "0003"}},
        {2, {"0002", "0003", "0001"}},
        {7, {"0001", "0002", "0003"}},  // the folder's order
    };
    // Mode 1 fits ordering by year and then code: 0002 has 099, while 0001 and 0003 share 103 and
    // fall back to their codes. Mode 2 uses the whole date, so January 2003 (0003) comes before
    // June 2003 (0001).
    for (const auto& c : cases) EXPECT_EQ(Codes(ScanInvoiceSeries(c.mode)), c.codes) << c.mode;
}

TEST(NewSeries, TheTypedCodeIsMadeFourCharacters) {
    // Short codes are filled with zeros on the left, a leading blank counts as missing, letters
    // become capitals, and a code that is too long keeps its first four characters.
    const std::pair<const char*, const char*> cases[] = {{"7", "0007"}, {" 12", "0012"}, {"ab", "00AB"}, {"12345", "1234"}};
    for (const auto& [typed, code] : cases) EXPECT_EQ(NewSeriesCode(typed), code) << typed;
}

// More series than the older table's 399 are all listed, and F4 adds one
// more in the list.
TEST_F(InvoiceSeries, EverySeriesIsListedAndF4AddsOneBeyondThem) {
    for (int i = 1; i <= 401; ++i) WriteFile<tReceivedInvoice>("DFD" + FormatNumZero("@@@@", i) + ".dta", {Invoice(1, "010126")});
    TfDfCr_& list = fDfCr_();
    // F4 opens the code field, End and four Backspaces clear whatever it already holds, and " 9"
    // is typed with its blank to go through the same padding as in NewSeriesCode. The last Esc
    // closes the list.
    rig.script.Key(FunctionKey(4)).Key(kVkEnd);
    for (int i = 0; i < 4; ++i) rig.script.Key(kVkBack);
    rig.script.Type(" 9").Key(kVkReturn).Key(kVkEscape);
    list.ChooseSeries();
    // Still 401 here, because the queued F4 is not played before ShowModal.
    EXPECT_EQ(list.GetRowCount(), 401);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_EQ(list.Entries().size(), 402u);
    EXPECT_EQ(list.Entries()[400].code.view(), "0401");
    // The new row is appended at the end and not sorted in, and it is added although a file
    // DFD0009 is already among the 401.
    EXPECT_EQ(list.Entries()[401].code.view(), "0009");
    // The form is reached through fDfCr_() and not owned by the test, so its rows have to be
    // released explicitly.
    list.Finish();
    EXPECT_TRUE(list.Entries().empty());
}

TEST(InvoiceRemainders, TotalLessPaidAndOrderedUnlessSettled) {
    const struct {
        long double total, paid, ordered;
        const char* ind;
        long double remainder;
    } cases[] = {{1000, 300, 200, "     ", 500}, {1000, 300, 200, "  U  ", 0}, {1000, 0, 0, " P   ", 1000}};
    // The first case gives 1000 - 300 - 200 = 500. With the same amounts, a U in the third place
    // of ind settles the invoice and the remainder is 0, whereas a P in the second place changes
    // nothing.
    for (const auto& c : cases) {
        tReceivedInvoice r = Invoice(1, "010126", c.total);
        r.paid = Real48(c.paid);
        r.ordered = Real48(c.ordered);
        r.ind = c.ind;
        EXPECT_EQ(InvoiceRemainder(r), c.remainder) << c.ind;
        // The expected text is built with a fixed picture, so the row must show the remainder with
        // the same width and decimals, not just the same digits.
        EXPECT_NE(InvoiceRowText(r).find(FormatNum("#########.##-", Real48(c.remainder))), std::string::npos);
    }
}

// F9 on invoice 0005 lists its three payments from the payments file of the
// series, Alt+F9 every payment of the series in record order; the list
// only shows them.
TEST_F(InvoiceSeries, ThePaymentsOfAnInvoiceAndOfTheWholeSeries) {
    std::vector<tReceivedInvoice> invoices;
    for (int i = 1; i <= 5; ++i) invoices.push_back(Invoice(i, "010626", 1000));
    WriteFile<tReceivedInvoice>("DFD0001.dta", invoices);
    {
        // The inner block ends the life of this file object before the browse opens the same
        // payments file.
        tPaymentsFile f;
        ASSERT_TRUE(f.Open("DFU0001"));
        // The payment of invoice 0002 stands between those of 0005, so the filter by invoice must
        // skip a record in the middle. It is also the only one with a foreign amount.
        for (const tInvoicePayment& p : {Payment("  00010005", 100), Payment("  00010002", 50, 2),
                                         Payment("  00010005", 200), Payment("  00010005", 300)})
            ASSERT_EQ(f.Add(p.invoice.view(), RecordBytes(p)), 1);
    }
    EXPECT_EQ(ReceivedInvoicePaymentKey("0001", "0005"), "  00010005");
    TfDF_& series = fDF_();
    TfUhrady& payments = fUhrady();
    // The browse shows its invoices' rows.
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("0005 VS5")) << rig.script.ScreenText(); });
    // The three payments of 0005 add up to 100 + 200 + 300 = 600, and none has a foreign amount.
    // The lambdas hold references to local variables, which is fine because they run inside
    // ShowModal below.
    rig.script.Key(FunctionKey(9)).Then([&] {
        EXPECT_EQ(payments.GetRowCount(), 3);
        EXPECT_EQ(payments.HomeTotal(), 600);
        EXPECT_EQ(payments.ForeignTotal(), 0);
        EXPECT_EQ(payments.WorkFile(), "DFU0001.wrk");
    });
    // F4 adds a row in the series list, but here it must only produce the message. Esc then leaves
    // the payment list and returns to the browse.
    rig.script.Key(FunctionKey(4))
        .Then([&] { EXPECT_EQ(messages_.messages(), std::vector<std::string>{NotAvailableText("Úhrady faktur"_cp)}); })
        .Key(kVkEscape);
    // Now the payment of 0002 counts as well: 600 + 50 = 650 at home and 2 in foreign currency.
    rig.script.Key(kAltCode + FunctionKey(9)).Then([&] {
        EXPECT_EQ(payments.GetRowCount(), 4);
        EXPECT_EQ(payments.HomeTotal(), 650);
        EXPECT_EQ(payments.ForeignTotal(), 2);
        // Skipping one record size lands on the second record, which starts with its key stored as
        // a length byte, 0x0a for ten, followed by the ten characters. Finding 0002 there shows
        // that record order was kept.
        EXPECT_EQ(Read("DFU0001.wrk").substr(sizeof(tInvoicePayment), 11), std::string("\x0a  00010002", 11));
    });
    // One Esc for the payment list, one for the browse beneath it.
    rig.script.Key(kVkEscape).Key(kVkEscape);
    series.OpenSeries("DFD0001.dta");
    // The browse opens on its last row, here the fifth of five.
    EXPECT_EQ(series.GetCurrentRow(), 5);
    EXPECT_TRUE(series.Caption().ends_with("0001")) << series.Caption();
    series.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    series.Finish();
    // The payments file still holds exactly four records, so looking at the lists neither added
    // nor dropped one.
    EXPECT_EQ(Read("data/DFU0001.dta").size(), 4 * sizeof(tInvoicePayment));
}

TEST_F(InvoiceSeries, APaymentMethodIsPickedFromItsList) {
    tPaymentMethod a{}, b{};
    a.text = FitText("Převodem"_cp, 18);
    b.text = FitText("Hotově"_cp, 18);
    WriteFile<tPaymentMethod>("ofzpu.dta", {a, b});
    InstallInvoiceSeries();
    // Home and Down reach the second record whatever row the list opens on, so the result cannot
    // be a default first row.
    rig.script.Key(kVkHome).Key(kVkDown).Key(kVkReturn);
    const auto* pick = Modules().Find(handover::kPickPaymentMethod);
    // Both the entry and the function it holds are checked, since calling an empty one below would
    // end the test with an exception or a crash.
    ASSERT_TRUE(pick && *pick);
    EXPECT_EQ((*pick)(), FitText("Hotově"_cp, 18));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// The pairing data of an accounting entry: an invoice picked in a series
// ("00" + code + number) and a stock document ("0000" + its number).
TEST_F(InvoiceSeries, TheInvoiceAndTheStockDocumentOfThePairingData) {
    WritePairingDocuments();
    InstallInvoiceSeries();
    // Enter on the list's only series, Up from the last invoice, Enter.
    rig.script.Key(kVkReturn).Key(kVkUp).Key(kVkReturn);
    // The value is "00" + "0001" + "0002"; Up moved from 0003 to 0002.
    EXPECT_EQ((*Modules().Find(handover::kPickReceivedInvoice))(), "0000010002");
    // One Enter is enough, as 000417 is the only stock document: "0000" + "000417".
    rig.script.Key(kVkReturn);
    EXPECT_EQ((*Modules().Find(handover::kPickStockDocument))(), "0000000417");
    // Esc picks nothing.
    rig.script.Key(kVkEscape);
    EXPECT_EQ((*Modules().Find(handover::kPickReceivedInvoice))(), "");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// Enter in the pairing data of an entry of the entry browse: a stock
// document, then an invoice of a series.
TEST_F(InvoiceSeries, TheEntryBrowseTakesTheDocumentPickedForItsPairingData) {
    WritePairingDocuments();
    const tAccountingEntry entry = CrownEntry("MZ0801", "01", "000000", "000000", 100);
    // The work file is a single raw record, the form in which the browse reads entries.
    Write("opr.wrk", std::string(reinterpret_cast<const char*>(&entry), sizeof entry));
    InstallInvoiceSeries();
    // Only queues keys: Space, then eleven Downs to the pairing data and Enter to ask for a
    // document. The count depends on the order of the fields, so a field added before this one
    // changes it.
    const auto toPairing = [this] {
        rig.script.Key(kVkSpace);
        for (int i = 0; i < 11; ++i) rig.script.Key(kVkDown);
        rig.script.Key(kVkReturn);
    };
    toPairing();
    // The stock documents are the first choice of the menu, so Enter takes them; the next Enter
    // takes the only document.
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Do příjemek-výdejek"_cp)); }).Key(kVkReturn);
    rig.script.Key(kVkReturn).Key(FunctionKey(2));
    TfUc& uc = fUc();
    uc.OpenEntries("00000101", "=opr.wrk");
    rig.script.Key(kVkEscape);
    uc.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // The record is read again after the form has closed, so the check sees what was stored and
    // not what was left on the screen.
    uc.ReadRecord(1);
    EXPECT_EQ(uc.Record().pairingData.str().substr(0, 10), "0000000417");
    toPairing();
    // Down moves to the invoices, then one Enter each for the menu, the only series and the last
    // invoice, 0003. The value expected below is therefore "00" + "0001" + "0003".
    rig.script.Key(kVkDown).Key(kVkReturn).Key(kVkReturn).Key(kVkReturn).Key(FunctionKey(2)).Key(kVkEscape);
    uc.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    uc.ReadRecord(1);
    EXPECT_EQ(uc.Record().pairingData.str().substr(0, 10), "0000010003");
    uc.Finish();
}

// After the levy payment order: " Zapsat do DF ", a new series typed with
// F4 in the list (empty: as if Enter were pressed in it), "Připsat",
// "Promítnout plat.příkaz do faktur"; the levies are the series' invoices.
TEST_F(InvoiceSeries, TheLeviesArePostedIntoTheSeriesChosenInTheList) {
    // The invoice dates come from the clock, so it is held at 15 June 2026. The clock is declared
    // before the object that installs it and is thus destroyed after it.
    os::ManualClock clock{os::DateTime{2026, 6, 15, 10, 30, 0, 0}};
    os::ScopedClock scoped{clock};
    WriteFile<tProcessingStage>(std::string(kStageFile), {StageOf("CM", "05", "2026", '0')});
    tLevyAccount levy{};
    levy.code = "DANZ";
    levy.account = FitText("77628031/0710", 19);
    levy.bankCode = "0710";
    levy.variableSymbol = FitText("7701", 10);
    levy.constantSymbol = "1148";
    levy.amount = Real48(12345);
    levy.month = 5;
    levy.partnerNumber = 1;
    // The copy differs in code, amount and partner. Partner number 0 matches no record of org.dta,
    // so this invoice must take its firm name from the levy code.
    tLevyAccount health = levy;
    health.code = "ZP11";
    health.amount = Real48(3100);
    health.partnerNumber = 0;
    WriteFile<tLevyAccount>("mzodv.dta", {levy, health});
    tPartner office{};
    office.number = 1;
    office.adr1 = "Finanční úřad"_cp;
    office.ico = "72080043";
    office.account = "77628031/0710";
    office.taxOffice = "451";
    WriteFile<tPartner>("org.dta", {office});
    tSheetKey key{};
    key.key = "334";
    key.creditAccount = "342100";
    WriteFile<tSheetKey>("CI60.DTA", {key});
    InstallInvoiceSeries();
    // 'A' accepts the offer to post. Then F4 creates the series, with "7" becoming 0007; the first
    // Enter confirms the code and the second chooses the row.
    rig.script.Key('A').Key(FunctionKey(4)).Key(kVkEnd);
    for (int i = 0; i < 4; ++i) rig.script.Key(kVkBack);
    rig.script.Type("7").Key(kVkReturn).Key(kVkReturn);
    // Each question is checked on the screen before the key that answers it, so a missing or
    // reordered question fails at its own step.
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Připsat"_cp)); }).Key('A');
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Promítnout plat.příkaz do faktur"_cp)); }).Key('A');
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Řada faktur přijatých č. 0007"_cp)); }).Key(kVkEscape);
    OfferLevyInvoices();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tReceivedInvoice> r = ReadFile<tReceivedInvoice>("DFD0007.dta");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].number.view(), "0001");
    EXPECT_EQ(r[1].number.view(), "0002");
    EXPECT_EQ(r[0].variableSymbol.view(), "7701      ");
    EXPECT_EQ(static_cast<int>(r[0].partnerNumber), 1);
    EXPECT_EQ(r[0].constantSymbol.view(), "1148");
    // All four dates are the day of the fixed clock; only the payment date stays blank.
    for (const auto* d : {&r[0].issued, &r[0].performed, &r[0].due, &r[0].received}) EXPECT_EQ(d->view(), "150626");
    EXPECT_EQ(r[0].paidOn.view(), "      ");
    EXPECT_EQ(CutBlanksRight(r[0].subject.view()), "DANZ za 05/2026");
    EXPECT_EQ(static_cast<long double>(r[0].withoutTax), 12345);
    EXPECT_EQ(static_cast<long double>(r[0].total), 12345);
    // The whole amount is marked as ordered after the payment order was carried into the invoices,
    // so by the rule of InvoiceRemainder 12345 - 0 - 12345 leaves nothing to pay.
    EXPECT_EQ(static_cast<long double>(r[0].ordered), 12345);
    EXPECT_EQ(static_cast<long double>(r[0].paid), 0);
    EXPECT_EQ(r[0].ind.view(), "ZP   ");
    EXPECT_EQ(r[0].account321.view(), "342100");
    EXPECT_EQ(r[0].centre.view(), "00000");
    EXPECT_EQ(CutBlanksRight(r[0].firm.view()), "Finanční úřad"_cp);
    EXPECT_EQ(r[0].ico.view(), "72080043");
    EXPECT_EQ(r[0].taxOffice.view(), "451");
    EXPECT_EQ(r[0].bankCode.view(), "0710");
    // The levy without a partner differs in its ind, falls back to account 000000 and shows ZP11
    // as the firm.
    EXPECT_EQ(r[1].ind.view(), " P   ");
    EXPECT_EQ(r[1].account321.view(), "000000");
    EXPECT_EQ(CutBlanksRight(r[1].firm.view()), "ZP11");
    // "No" to " Zapsat do DF " writes nothing.
    rig.script.Key('N');
    OfferLevyInvoices();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // Two records as before: the refused offer neither appended the levies a second time nor
    // rewrote the file to another length.
    EXPECT_EQ(ReadFile<tReceivedInvoice>("DFD0007.dta").size(), 2u);
}

// The older layout: the same records without the second note.
class SeriesConversion : public InvoiceSeries {
protected:
    // Prepares a program folder that holds the current layout and an older one derived from it, so
    // the older one follows later changes of df.pol. The base set-up must run first because it
    // provides dir_, and the folder caches are reset last, once prog.adr names the new folder.
    void SetUp() override {
        InvoiceSeries::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "dlib");
        std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "dlib" / "df.pol",
                                   dir_ / "prog" / "dlib" / "df.pol");
        std::string older = Read("prog/dlib/df.pol");
        // Everything from the first POZN2 on is dropped. If that name were not found, find would
        // return npos and the older layout would equal the current one.
        older = older.substr(0, older.find("POZN2"));
        Write("prog/dlib/df2014.pol", older);
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
    }
    // Series files of the older layout, two invoices each.
    void WriteOlderSeries() {
        for (int s = 1; s <= 3; ++s) {
            std::string bytes;
            for (int i = 1; i <= 2; ++i) {
                // Date and total depend on the series and the number (101 and 102 in series 1, 201
                // and 202 in series 2), so records mixed up between files would show in the byte
                // comparison.
                const tReceivedInvoice r = Invoice(i, Cat("0", s, "0626"), 100 * s + i);
                // The record is cut just before the second note, matching the cut made in the
                // layout text.
                bytes.append(reinterpret_cast<const char*>(&r), offsetof(tReceivedInvoice, note2));
            }
            Write("data/DFD000" + std::to_string(s) + ".dta", bytes);
        }
        // This runs again before each kill point, so it must also take back the marker left by the
        // previous round, not only the files.
        std::filesystem::remove(dir_ / "data" / "2011Konv.dta");
        ResetKeyFiles();
    }
    std::vector<std::string> SeriesBytes() const {
        std::vector<std::string> out;
        for (int s = 1; s <= 3; ++s) out.push_back(Read("data/DFD000" + std::to_string(s) + ".dta"));
        return out;
    }
};

TEST_F(SeriesConversion, EveryFileIsConvertedOnceAndTheMarkerSetAfterTheLast) {
    WriteOlderSeries();
    const Status first = ConvertReceivedInvoiceFiles();
    ASSERT_TRUE(first) << first.error() << messages_.messages().size();
    const std::vector<std::string> converted = SeriesBytes();
    for (const std::string& bytes : converted) {
        ASSERT_EQ(bytes.size(), 2 * sizeof(tReceivedInvoice));
        tReceivedInvoice r;
        // The second record is the telling one: with a wrong record length it would start at the
        // wrong byte and its number would not be 0002.
        std::memcpy(&r, bytes.data() + sizeof r, sizeof r);
        EXPECT_EQ(r.number.view(), "0002");
        EXPECT_EQ(CutBlanksRight(r.note1.view()), "");
    }
    EXPECT_EQ(ParGet(DataPath("2011Konv.dta"), "Konverze2014"), "Ano");
    // Killed at every change of a file, then run again: each file in the
    // new layout, converted exactly once.
    ForEachKillPoint([this] { WriteOlderSeries(); }, [] { ConvertReceivedInvoiceFiles(); }, [&](int at) {
        // The repeated run must succeed from whatever state the kill left behind and reach the
        // same bytes as the unbroken run. A file skipped or converted twice would differ.
        ASSERT_TRUE(ConvertReceivedInvoiceFiles()) << at;
        EXPECT_EQ(SeriesBytes(), converted) << at;
        EXPECT_EQ(ParGet(DataPath("2011Konv.dta"), "Konverze2014"), "Ano") << at;
    });
    // A file that cannot be converted keeps the marker unset.
    WriteOlderSeries();
    // One bad file is enough to make the whole conversion report failure, even though the three
    // good series are present.
    Write("data/DFD0009.dta", std::string(100, 'x'));
    EXPECT_FALSE(ConvertReceivedInvoiceFiles());
    EXPECT_EQ(ParGet(DataPath("2011Konv.dta"), "Konverze2014"), "");
}

}  // namespace
}  // namespace zido::testing

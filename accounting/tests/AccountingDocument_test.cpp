// The entry window of an accounting document and the saldo corrections:
// lines added, edited, cancelled and summed, a pre-posting expanded into
// the document's lines, its pictures and note, the question before the
// document goes to the books; the saldo items listed, checked against the
// chart of accounts, their saldo account replaced, converted to euro, their
// period repaired, the items the entry browse's saldo switch appends, and a
// damaged file of either window refused.
#include "accounting/AccountingDocument.h"

#include <gtest/gtest.h>

#include "accounting/Saldo.h"
#include "accounting/StockDocuments.h"
#include "accounting/tests/entries_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Lookups.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/codepage.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;
using namespace std::string_literals;

TEST(SaldoNumbers, NextNumberKeepsTheFirstTwoCharacters) {
    const std::pair<const char*, const char*> cases[] = {
        {"SA000105", "SA000106"}, {"SA000199", "SA000201"}, {"00000101", "00000102"}};
    for (const auto& [from, next] : cases) EXPECT_EQ(NextSaldoNumber(from), next) << from;
}

TEST(SaldoRecords, TheSaldoAccountsSideGivesAnItemWithItsPairing) {
    SaldoAccounts saldo{.accounts = {{"311000", 3}, {"321000", 0}}, .period = "2608"};
    tAccountingEntry e = CrownEntry("000001", "01", "311000", "521000", 100);
    e.debitCentre = "12345";
    e.pairingData = "0000054321";
    tSaldoItem item;
    EXPECT_FALSE(BuildSaldoRecord(e, 1, saldo, item));  // 521000 is no saldo account
    ASSERT_TRUE(BuildSaldoRecord(e, 2, saldo, item));
    EXPECT_EQ(item.creditAccount.str(), "311000");
    EXPECT_EQ(item.debitAccount.str(), "521000");
    EXPECT_EQ(item.creditCentre.str(), "12345");
    EXPECT_EQ(item.pairingData.str(), "123000000054321");
    EXPECT_EQ(item.period.str(), "2608");
    EXPECT_EQ(item.side, 2);
    e.creditAccount = "321000";
    ASSERT_TRUE(BuildSaldoRecord(e, 1, saldo, item));
    EXPECT_EQ(item.pairingData.str(), "000000000054321");
    EXPECT_EQ(item.side, 1);
    // A pairing length of 3 takes the first three characters, '0' to five.
    EXPECT_EQ(SaldoPairing("311000", 3, "ABCDE1234567890"), "311001234567890");
}

class Ledger : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        std::vector<tAccount> accounts;
        for (const auto& [a, saldo] : std::vector<std::pair<const char*, const char*>>{
                 {"000000", " "}, {"311000", "3"}, {"321000", "0"}, {"331000", " "}, {"521000", " "}})
            accounts.push_back(ChartAccount(a, saldo));
        WriteFile<tAccount>("CI10.DTA", accounts);
        WriteFile<tCostCentre>("CI30.DTA", {WorkshopCentre()});
    }
    void TearDown() override {
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    static std::vector<std::string> Rows(const std::vector<tAccountingEntry>& entries) {
        std::vector<std::string> out;
        for (const tAccountingEntry& e : entries)
            out.push_back(e.prescriptionNo.str() + " " + e.lineNo.str() + " " + e.agenda.str() + " " +
                          e.debitAccount.str() + "/" + e.creditAccount.str() + " " + std::to_string(e.amount / 10000));
        return out;
    }
    void Retype(const std::string& text) { RetypeField(rig.script, text); }
    void Line(const std::string& debit, const std::string& credit, const std::string& amount) {
        TypeEntrySides(rig.script, debit, credit, amount);
    }
    // The entry browse over two entries, one on the saldo account 311000,
    // with its saldo switch appending to "saldo.dta".
    TfUc& EntriesWithTheSaldoSwitch() {
        const std::vector<tAccountingEntry> entries = {CrownEntry("000001", "01", "521000", "311000", 100),
                                                       CrownEntry("000001", "02", "521000", "331000", 7)};
        Write("opr.wrk", std::string(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(tAccountingEntry)));
        TfUc& uc = fUc();
        uc.OpenEntries("00000101", "=opr.wrk");
        uc.SetSaldoSwitch("saldo.dta");
        return uc;
    }
    ScopedModules modules_;
};

// Lines numbered on from the last one with the last date used, the running
// sums shown while a line is edited (the proposed amount is their
// difference), F8 leaves a line with amount 0, and "Zapsat do účetnictví?"
// answered yes writes the document back without it and attaches it to the
// journal; answered no, the document stays as the window left it.
TEST_F(Ledger, ADocumentIsEnteredSummedAndWrittenToTheBooks) {
    WriteFile<tAccountingEntry>("up.dta", {});
    ParSet(DataPath("UPdat.dat"), "Datum", "150826");
    rig.script.Key(FunctionKey(4));
    Line("521000", "000000", "1000");
    rig.script.Key(FunctionKey(4));
    Line("000000", "331000", "400");
    // A third line: Enter in its amount proposes 600.00 on the credit side.
    rig.script.Key(FunctionKey(4));
    for (int i = 0; i < 3; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown);
    Retype("331000");
    rig.script.Key(kVkDown);
    Retype("00100");
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(kVkDown);
    rig.script.Then([this] {
        EXPECT_TRUE(rig.script.Shows("1 000.00  Má dáti"_cp));
        EXPECT_TRUE(rig.script.Shows("400.00  Dal"));
        EXPECT_TRUE(rig.script.Shows("600.00  Rozdíl"_cp));
    });
    rig.script.Key(FunctionKey(2));
    // The second line changed to 500, then cancelled with F8.
    rig.script.Key(kVkHome).Key(kVkDown).Key(kVkSpace);
    for (int i = 0; i < 9; ++i) rig.script.Key(kVkDown);
    Retype("500");
    rig.script.Key(FunctionKey(2)).Key(FunctionKey(8));
    rig.script.Key(kVkEscape)
        .Then([this] { EXPECT_TRUE(rig.script.Shows("Zapsat do účetnictví?"_cp)); })
        .Key('N');
    EXPECT_FALSE(EnterAccountingDocument({.file = "up.dta", .agenda = "up", .journal = "uc01.dta"}));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tAccountingEntry> kept = ReadFile<tAccountingEntry>("up.dta");
    EXPECT_EQ(Rows(kept), (std::vector<std::string>{"000001 01 UP 521000/000000 1000", "000001 02 UP 000000/331000 0",
                                                     "000001 03 UP 000000/331000 600"}));
    EXPECT_EQ(kept[0].date.str(), "150826");
    EXPECT_FALSE(Exists("data/uc01.dta"));

    // Again: a fourth line numbered on from the last, then yes.
    rig.script.Key(FunctionKey(4));
    Line("000000", "331000", "400");
    rig.script.Key(kVkEscape).Key('A');
    EXPECT_TRUE(EnterAccountingDocument({.file = "up.dta", .agenda = "UP", .journal = "uc01.dta"}));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Rows(ReadFile<tAccountingEntry>("uc01.dta")),
              (std::vector<std::string>{"000001 01 UP 521000/000000 1000", "000001 03 UP 000000/331000 600",
                                        "000001 04 UP 000000/331000 400"}));
    EXPECT_TRUE(ReadFile<tAccountingEntry>("up.dta").empty());
    EXPECT_EQ(ParGet(DataPath("UPdat.dat"), "Datum"), "150826");
    // Without lines the window closes without the question.
    rig.script.Key(kVkEscape);
    const std::size_t before = rig.script.Snapshots().size();
    EXPECT_FALSE(EnterAccountingDocument({.file = "up.dta"}));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (std::size_t i = before; i < rig.script.Snapshots().size(); ++i)
        EXPECT_EQ(rig.script.Snapshots()[i].screen.find("Zapsat"), std::string::npos);
}

// The text-entry mode 4: the first line of a document takes a pre-posting
// of code list 11, whose further pairs that count become the next lines.
TEST_F(Ledger, APrePostingIsExpandedIntoTheDocumentsLines) {
    tPrePosting p{};
    p.number = "007";
    p.text = FitText("Mzdy dilna", 30);
    const auto pair = [](std::string_view debit, std::string_view dc, std::string_view credit, std::string_view cc) {
        tPrePostingPair r{};
        r.debitAccount = debit;
        r.debitCentre = dc;
        r.creditAccount = credit;
        r.creditCentre = cc;
        return r;
    };
    for (tPrePostingPair& r : p.pairs) r = pair("      ", "     ", "      ", "     ");
    p.pairs[0] = pair("521000", "00100", "331000", "00100");
    p.pairs[1] = pair("521000", "00100", "000000", "00000");
    p.pairs[3] = pair("000000", "00000", "331000", "00100");
    p.changeDate = "260801";
    WriteFile<tPrePosting>("CI11.DTA", {p});
    ParSet(DataPath("par\\dphint.par"), "UP DoTextu", "4");
    WriteFile<tAccountingEntry>("up.dta", {});
    rig.script.Key(FunctionKey(4)).Key(kVkDown).Key(kVkDown).Key(kVkReturn);
    rig.script.Key(kVkReturn);
    rig.script.Key(kVkEscape).Key('N');
    EnterAccountingDocument({.file = "up.dta", .agenda = "UP"});
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tAccountingEntry> lines = ReadFile<tAccountingEntry>("up.dta");
    EXPECT_EQ(Rows(lines), (std::vector<std::string>{"000001 01 UP 521000/331000 0", "000001 02 UP 521000/000000 0",
                                                      "000001 03 UP 000000/331000 0"}));
    for (const tAccountingEntry& e : lines) EXPECT_EQ(CutBlanksRight(e.text.view()), "Mzdy dilna");
}

// The document's pictures are stepped through with F2 (wrapping to the
// first), Ctrl+Space makes its note file once and shows it; the key line
// names them from the start.
TEST_F(Ledger, TheDocumentKeepsItsPicturesAndNote) {
    ParSet(DataPath("ep.par"), "NzObrProUP", "faktura7");
    Write("data/obr/faktura7-00.jpg", "picture 0");
    Write("data/obr/faktura7-01.jpg", "picture 1");
    WriteFile<tAccountingEntry>("up.dta", {CrownEntry("000001", "01", "521000", "331000", 100)});
    TfUp& up = fUp();
    ASSERT_TRUE(up.OpenDocument({.file = "up.dta", .pictureFolder = DataPath("obr\\")}));
    EXPECT_EQ(up.NotePath(), DataPath("obr\\faktura7.txt"));
    std::vector<int> shown;
    const auto note = [&] { shown.push_back(up.ShownPictureNumber()); };
    // The document's own key line from the start, not the entry browse's.
    rig.script.Then([this] {
        EXPECT_TRUE(rig.script.Shows("F2=Obrázek"_cp)) << rig.script.ScreenText();
        EXPECT_FALSE(rig.script.Shows("Vlož před záznam"_cp)) << rig.script.ScreenText();
    });
    rig.script.Key(FunctionKey(2)).Then(note).Key(FunctionKey(2)).Then(note).Key(FunctionKey(2)).Then(note);
    rig.script.Key(kCtrlCode + kVkSpace).Key(kVkEscape).Key('N');
    up.ShowModal();
    up.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
    const std::string made = Read("data/obr/faktura7.txt");
    EXPECT_GE(made.size(), 2u);
    EXPECT_EQ(made.find_first_not_of(" \r\n"), std::string::npos) << made;
    // A note with text is kept.
    Write("data/obr/faktura7.txt", "Dodavatel zaplatil\r\n");
    ASSERT_TRUE(up.OpenDocument({.file = "up.dta", .pictureFolder = DataPath("obr\\")}));
    rig.script.Key(kCtrlCode + kVkSpace).Key(kVkEscape).Key('N');
    up.ShowModal();
    up.Finish();
    EXPECT_EQ(Read("data/obr/faktura7.txt"), "Dodavatel zaplatil\r\n");
}

// Without the document's name in "ep.par" the pictures and the note are
// no document's: F2 and Ctrl+Space say so, naming the setting, and make
// nothing.
TEST_F(Ledger, WithoutThePictureNameNoNoteIsMade) {
    WriteFile<tAccountingEntry>("up.dta", {CrownEntry("000001", "01", "521000", "331000", 100)});
    TfUp& up = fUp();
    ASSERT_TRUE(up.OpenDocument({.file = "up.dta", .pictureFolder = DataPath("obr\\")}));
    rig.script.Key(FunctionKey(2)).Key(kCtrlCode + kVkSpace).Key(kVkEscape).Key('N');
    up.ShowModal();
    up.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string told =
        "Název obrázků a poznámky dokladu (NzObrProUP v souboru "_cp + DataPath("ep.par") + ") není vyplněn."_cp;
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{told, told}));
    EXPECT_FALSE(Exists("data/obr/.txt"));
    EXPECT_FALSE(Exists("data/obr"));
}

// F6 splits a line by a stock document: the document's amount on 131000
// with its number as pairing data, the rest on 504000 after it, the lines
// that followed moved down.
TEST_F(Ledger, ALineIsSplitByAStockDocument) {
    tStockDocHeader doc{};
    doc.number = "000123";
    doc.document = "PV00000123";
    doc.amount = Real48(300.0);
    WriteFile<tStockDocHeader>("sk01h.dta", {doc});
    WriteFile<tAccountingEntry>("up.dta", {CrownEntry("000001", "01", "521000", "331000", 1000),
                                           CrownEntry("000001", "02", "521000", "331000", 5)});
    rig.script.Key(kVkHome).Key(FunctionKey(6)).Key(kVkReturn).Key(kVkEscape).Key('N');
    EnterAccountingDocument({.file = "up.dta"});
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tAccountingEntry> lines = ReadFile<tAccountingEntry>("up.dta");
    EXPECT_EQ(Rows(lines), (std::vector<std::string>{"000001 01 MZ 131000/331000 300", "000001 01 MZ 504000/000000 700",
                                                      "000001 02 MZ 521000/331000 5"}));
    EXPECT_EQ(lines[0].pairingData.str(), "PV00000123");
    EXPECT_EQ(lines[1].debitCentre.str(), "29400");
}

tSaldoItem Item(std::string_view number, std::string_view account, std::int64_t crowns, std::string_view period) {
    tSaldoItem s{};
    const tAccountingEntry e = CrownEntry(number, "01", "521000", account, crowns, "SA");
    std::memcpy(reinterpret_cast<char*>(&s), &e, offsetof(tSaldoItem, pairingData));
    s.pairingData = "001000000012345";
    s.period = period;
    s.side = 1;
    return s;
}

// The items listed with their pairing data and side; the saldo account of
// the marked items replaced (an account that is no saldo account refused);
// an item edited to an account that is not in the chart refused; F8 marks
// an item's number with '?'; after Ctrl + right click the amounts go to
// euro and the period 3406 becomes 1206; a column's title sorts by it.
TEST_F(Ledger, TheSaldoItemsAreListedCheckedReplacedConvertedAndRepaired) {
    WriteFile<tSaldoItem>("saldo.dta", {Item("SA0001", "311000", 100, "3406"), Item("SA0002", "311000", 250, "2608"),
                                        Item("SA0003", "311000", 50, "3406")});
    StationSettings s = Settings();
    s.EuroRate = Real48(25.0);
    ScopedSettings euro(s);
    TfSA& sa = fSA();
    ASSERT_TRUE(sa.OpenItems({.file = "saldo.dta", .period = "2608"}));
    std::string row;
    sa.RowText(1, row);
    EXPECT_EQ(row, "SA 311000 00100 0000012345 SA0001 01 DAL:         100.00  Zido - klic 101                3406 "
                   "28.08.26 521000 00100");
    EXPECT_FALSE(sa.PopupMenuItem("b1")->Enabled());
    // 331000 is not a saldo account; 321000 is (pairing length 0).
    const auto beeps = [this](const std::string& message) {
        rig.script.Then([this, message] { EXPECT_TRUE(rig.script.Shows(message)) << message; }).Key(kVkReturn);
    };
    rig.script.Key(kVkHome).Key(kVkInsert).Key(kVkInsert).Key(FunctionKey(5));
    Retype("331000");
    rig.script.Key(kVkReturn);
    beeps("Účet 331000 není saldokontní"_cp);
    rig.script.Key(FunctionKey(5));
    Retype("321000");
    rig.script.Key(kVkReturn);
    // The third item's saldo account edited to one missing from the chart:
    // F2 is refused until it is mended.
    rig.script.Key(kVkEnd).Key(kVkSpace);
    for (int i = 0; i < 6; ++i) rig.script.Key(kVkDown);
    Retype("399000");
    rig.script.Key(kVkDown);
    beeps("Účet 399000 není v číselníku"_cp);
    rig.script.Key(kVkEscape).Key('A').Key(FunctionKey(8));
    rig.script.Click("sgRol", MouseButton::kRight, ShiftState::Ctrl()).Then([&sa] {
        EXPECT_TRUE(sa.PopupMenuItem("b1")->Enabled());
        sa.b1Click();
        sa.c1Click();
    });
    rig.script.Key(kVkEscape);
    sa.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_FALSE(sa.PopupMenuItem("b1")->Enabled());
    EXPECT_FALSE(sa.PopupMenuItem("c1")->Enabled());
    // A click on the amount's title lists the smallest first.
    sa.SortByColumn(8);
    std::string first;
    sa.RowText(1, first);
    EXPECT_NE(first.find("?A0003"), std::string::npos) << first;
    sa.Finish();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Saldokontní účet zaměněn u      2 položek"_cp, "OK", "OK"}));
    const std::vector<tSaldoItem> items = ReadFile<tSaldoItem>("saldo.dta");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].creditAccount.str(), "321000");
    EXPECT_EQ(items[0].pairingData.str(), "000000000012345");
    EXPECT_EQ(items[0].text.view()[27], '*');
    EXPECT_EQ(items[1].creditAccount.str(), "321000");
    EXPECT_EQ(items[2].creditAccount.str(), "311000");
    EXPECT_EQ(items[2].prescriptionNo.str(), "?A0003");
    EXPECT_EQ(items[0].amount, 40000);
    EXPECT_EQ(items[1].amount, 100000);
    EXPECT_EQ(items[2].amount, 20000);
    EXPECT_EQ(items[0].period.str(), "1206");
    EXPECT_EQ(items[1].period.str(), "2608");
    EXPECT_EQ(items[2].period.str(), "1206");
}

// On a screen of 80 x 24 an item's edit window stands whole, and shows the
// names of its accounts and centres, its side and the sums as it opens.
TEST_F(Ledger, TheSaldoItemsEditWindowFitsTheScreenAndShowsItsNamesAtOnce) {
    WriteFile<tSaldoItem>("saldo.dta", {Item("SA0001", "311000", 100, "3406"), Item("SA0002", "311000", 250, "2608")});
    TfSA& sa = fSA();
    ASSERT_TRUE(sa.OpenItems({.file = "saldo.dta", .period = "2608"}));
    rig.script.Resize({80, 24}).Key(kVkHome).Key(kVkSpace).Then([&sa, this] {
        const Form* edit = sa.EditForm();
        ASSERT_NE(edit, nullptr);
        EXPECT_LE(edit->Width(), 80 * kCellWidth);
        EXPECT_LE(edit->Height(), 24 * kCellHeight);
        for (const std::string& text : {"Ucet 311000"s, "Ucet 521000"s, "Dilna"s, "Strana(2MD/1D) 1   Dal"s,
                                        "350.00  Dal"s, "350.00- Rozdíl"_cp, "F2-Zápis"_cp})
            EXPECT_TRUE(rig.script.Shows(text)) << text << "\n" << rig.script.ScreenText();
    });
    rig.script.Key(kVkEscape).Key(kVkEscape);
    sa.ShowModal();
    sa.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

// The set-up of the corrections is the file the entry browse's saldo
// switch appends to: a cancelled entry on a saldo account gives its item
// with the amount negated, which the corrections list.
TEST_F(Ledger, TheEntryBrowsesSaldoSwitchAppendsTheItemsTheCorrectionsList) {
    TfUc& uc = EntriesWithTheSaldoSwitch();
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Key(kVkDown).Key(FunctionKey(8)).Key(kVkEscape);
    uc.ShowModal();
    uc.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tSaldoItem> items = ReadFile<tSaldoItem>("saldo.dta");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].amount, -1000000);
    EXPECT_EQ(items[0].side, 1);
    EXPECT_EQ(items[0].pairingData.str(), "001000000000000");
    EXPECT_EQ(items[0].period.str(), "O7  ");
    TfSA& sa = fSA();
    ASSERT_TRUE(sa.OpenItems({}));
    EXPECT_EQ(sa.GetRowCount(), 1);
    sa.Finish();
}

// An account marked for open items while the entries are open counts from
// the next entry on: the switch reads the chart as it stands.
TEST_F(Ledger, TheSaldoSwitchReadsTheChartAsItStandsNow) {
    TfUc& uc = EntriesWithTheSaldoSwitch();
    rig.script.Key(kVkHome).Key(FunctionKey(8)).Then([this] {
        std::vector<tAccount> chart = ReadFile<tAccount>("CI10.DTA");
        for (tAccount& a : chart)
            if (a.account.view() == "331000") a.openItemsMark = "3";
        WriteFile<tAccount>("CI10.DTA", chart);
    });
    rig.script.Key(kVkDown).Key(FunctionKey(8)).Key(kVkEscape);
    uc.ShowModal();
    uc.Finish();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::vector<tSaldoItem> items = ReadFile<tSaldoItem>("saldo.dta");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].creditAccount.str(), "311000");
    EXPECT_EQ(items[1].creditAccount.str(), "331000");
    EXPECT_EQ(items[1].amount, -70000);
}

// A file that does not hold whole records is refused by either window with
// the file named, and left as it was.
TEST_F(Ledger, ADamagedFileIsRefusedByEitherWindow) {
    const std::string cut(sizeof(tAccountingEntry) + 5, 'x');
    Write("data/up.dta", cut);
    EXPECT_FALSE(EnterAccountingDocument({.file = "up.dta"}));
    Write("data/saldo.dta", cut);
    EXPECT_FALSE(fSA().OpenItems({}));
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Soubor up.dta je poškozen (neúplná věta)."_cp,
                                                              "Soubor saldo.dta je poškozen (neúplná věta)."_cp}));
    EXPECT_EQ(Read("data/up.dta"), cut);
    EXPECT_EQ(Read("data/saldo.dta"), cut);
}

}  // namespace
}  // namespace zido::testing

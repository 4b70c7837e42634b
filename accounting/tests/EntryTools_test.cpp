// The tools of the entry browse: tables of entries before and after, the
// reports "UcErrDat" and "MD-Dal" line for line, the date exchange with its
// backup, the menu with its service items, and a correction cancelled after
// the tools changed its work copy.
#include "accounting/EntryTools.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/EntryBrowse.h"
#include "accounting/UnattachedEntries.h"
#include "accounting/tests/entries_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido::testing {
namespace {

using namespace forms;

tAccountingEntry Dated(std::string_view prescription, std::string_view date, std::int64_t raw,
                       std::string_view pairing = "0000000000", std::string_view debit = "521000",
                       std::string_view credit = "331000") {
    tAccountingEntry e = EntryOf(prescription, "01", debit, credit, raw);
    e.date = date;
    e.pairingData = pairing;
    return e;
}

// The prescription and line numbers stand for the whole entry, so a test reads the order of a
// list, or the numbers given to it, from one vector.
std::vector<std::string> Numbers(const std::vector<tAccountingEntry>& entries) {
    std::vector<std::string> out;
    for (const tAccountingEntry& e : entries) out.push_back(e.prescriptionNo.str() + "/" + e.lineNo.str());
    return out;
}

std::vector<std::int64_t> Amounts(const std::vector<tAccountingEntry>& entries) {
    std::vector<std::int64_t> out;
    for (const tAccountingEntry& e : entries) out.push_back(static_cast<std::int64_t>(e.amount));
    return out;
}

// Keys are numbers of sort items, 10 for the amount and 11 for the date. The amounts are not
// ordered as signed numbers: A with -5.00 comes after B and D with 5.00 and before E with 100.00.
// B stays ahead of D because their keys are equal.
TEST(EntryTools, SortByAmountKeepsEqualKeysInOrder) {
    std::vector<tAccountingEntry> entries = {Dated("A", "010326", -50000), Dated("B", "010326", 50000),
                                             Dated("C", "010326", 10000), Dated("D", "010326", 50000),
                                             Dated("E", "010326", 1000000)};
    std::string failure;
    ASSERT_TRUE(SortEntries(entries, 10, failure)) << failure;
    // The dates are held as DDMMYY, which would sort by day first. Turned round, 310325 becomes
    // 250331 and 150326 becomes 260315, so B of 2025 comes before D.
    EXPECT_EQ(Numbers(entries), (std::vector<std::string>{"C/01", "B/01", "D/01", "A/01", "E/01"}));
    // By date (turned to YYMMDD), equal dates in their order.
    entries = {Dated("A", "010426", 1), Dated("B", "310325", 1), Dated("C", "010426", 1), Dated("D", "150326", 1)};
    ASSERT_TRUE(SortEntries(entries, 11, failure)) << failure;
    EXPECT_EQ(Numbers(entries), (std::vector<std::string>{"B/01", "D/01", "A/01", "C/01"}));
}

// A mask has the six places of DDMMYY. The answer loses its blanks, is set to the right and filled
// with asterisks from the left, so "24" fixes the year alone and "0324" the month and the year.
TEST(EntryTools, DateMasksAndTheDateExchange) {
    const std::pair<std::string_view, std::string_view> masks[] = {
        {"0324", "**0324"}, {"24", "****24"}, {"", "******"}, {" 03 24 ", "**0324"}};
    for (const auto& [answer, mask] : masks) EXPECT_EQ(DateMask(answer), mask) << answer;
    const struct {
        std::string_view date, oldMask, newMask, after;
        bool changed;
    } cases[] = {
        {"150323", "****23", "****24", "150324", true},  {"150324", "****23", "****24", "150324", false},
        {"150323", "**0323", "**0424", "150424", true},  {"010223", "**0323", "**0424", "010223", false},
    };
    // An asterisk in the old mask matches any digit, and one in the new mask keeps the digit that
    // is there: 150323 with **0323 and **0424 becomes 150424. The result tells whether the date
    // was changed, so 150324 against ****23 gives false and stays.
    for (const auto& c : cases) {
        tAccountingEntry e = Dated("MZ0101", c.date, 1);
        EXPECT_EQ(ExchangeDate(e, c.oldMask, c.newMask), c.changed) << c.date << c.oldMask;
        EXPECT_EQ(e.date.view(), c.after) << c.date << c.oldMask;
    }
}

// The exchange over the chosen rows is made whole or not at all: a date
// that would become a day that does not exist names its entry (every such
// entry at once) and keeps every date as it was.
TEST(EntryTools, TheDateExchangeMakesNoDayThatDoesNotExist) {
    // The row numbers run parallel to the entries and are used for the messages only. The third
    // entry is therefore named as row 9, its place in the browse, and not as 3.
    const std::vector<int> rows = {2, 5, 9, 12};
    const struct {
        std::vector<std::string> dates;
        std::string_view oldMask, newMask;
        std::vector<std::string> after;  // as before when refused
        std::vector<std::string> named;
    } cases[] = {
        {{"310125", "150125", "280125", "010225"}, "**0125", "**0425", {"310125", "150125", "280125", "010225"},
         {"     2 MZ0101 01  31.01.25 -> 31.04.25"}},
        {{"310125", "150125", "300125", "010225"}, "**0125", "**0225", {"310125", "150125", "300125", "010225"},
         {"     2 MZ0101 01  31.01.25 -> 31.02.25", "     9 MZ0101 01  30.01.25 -> 30.02.25"}},
        {{"310125", "150125", "300125", "010225"}, "**0125", "**0325", {"310325", "150325", "300325", "010225"}, {}},
        // A leap day of 2024 has no day in 2025, but one in 2028.
        {{"290224", "150324", "010125", "281224"}, "****24", "****25", {"290224", "150324", "010125", "281224"},
         {"     2 MZ0101 01  29.02.24 -> 29.02.25"}},
        {{"290224", "150324", "010125", "281224"}, "****24", "****28", {"290228", "150328", "010125", "281228"}, {}},
        // A month that does not exist is mended into one that does; a date
        // that stays as it was is no new day.
        {{"151325", "311325", "010125", "310225"}, "**1325", "**1225", {"151225", "311225", "010125", "310225"}, {}},
        {{"310225", "150225", "010125", "311325"}, "**0225", "**0225", {"310225", "150225", "010125", "311325"}, {}},
    };
    for (const auto& c : cases) {
        std::vector<tAccountingEntry> entries;
        for (const std::string& d : c.dates) entries.push_back(Dated("MZ0101", d, 1));
        // An empty result means that the exchange was made. When a line comes back, dates that
        // would have been good are kept as well: in the first case 280125 could become 280425, but
        // 310125 has no 31 April, so neither moves.
        EXPECT_EQ(ExchangeDates(entries, rows, c.oldMask, c.newMask), c.named) << c.oldMask << c.newMask;
        std::vector<std::string> after;
        for (const tAccountingEntry& e : entries) after.push_back(e.date.str());
        EXPECT_EQ(after, c.after) << c.oldMask << c.newMask;
    }
}

TEST(EntryTools, TheToolsOverAllEntries) {
    // Renumbering: three entries of March and two of April.
    std::vector<tAccountingEntry> e = {Dated("X", "010326", 1), Dated("X", "020326", 1), Dated("X", "310326", 1),
                                       Dated("X", "010426", 1), Dated("X", "300426", 1)};
    // The new number is built from the month of the date, 03 giving SK0301, and the line number
    // starts again from 01 when the month changes. The old prescription number X is lost.
    RenumberByMonth(e);
    EXPECT_EQ(Numbers(e), (std::vector<std::string>{"SK0301/01", "SK0301/02", "SK0301/03", "SK0401/01", "SK0401/02"}));

    // Balanced opening groups: A against 701000 and back cancels; an
    // unbalanced group of B stays.
    e = {Dated("P", "010126", 1000000, "0000000000", "211000", "701000"),
         Dated("P", "010126", 1000000, "0000000000", "701000", "211000"),
         Dated("P", "010126", 500000, "0000000000", "311000", "701000"),
         Dated("P", "010126", 400000, "0000000000", "701000", "311000")};
    // A group is formed by the account that stands against 701000. For 211000 both directions come
    // to 100.00, so both amounts are set to zero; for 311000 it is 50.00 against 40.00 and nothing
    // changes. The entries stay in the vector, cancelled by their zero amount.
    CancelBalancedOpeningGroups(e);
    EXPECT_EQ(Amounts(e), (std::vector<std::int64_t>{0, 0, 500000, 400000}));

    // The euro conversion divides each time it runs, to whole hundredths.
    e = {Dated("E", "010126", 1000000), Dated("E", "010126", 12345)};
    // With the rate 25, 12345 gives 493.8, which rounds to 500, that is 0.05. The second run makes
    // 20 of it, less than half a hundredth, so it ends as 0. A repeated conversion therefore
    // destroys small amounts.
    ConvertToEuro(e, 25);
    EXPECT_EQ(Amounts(e), (std::vector<std::int64_t>{40000, 500}));
    ConvertToEuro(e, 25);
    EXPECT_EQ(Amounts(e), (std::vector<std::int64_t>{1600, 0}));
    e = {Dated("E", "010126", 12345), Dated("E", "010126", -12355)};
    // Rounding goes to the nearest hundredth, a step of 100 in the raw amount, and works on the
    // size of a negative amount too: 12345 goes down to 12300 and -12355 to -12400.
    RoundAmounts(e);
    EXPECT_EQ(Amounts(e), (std::vector<std::int64_t>{12300, -12400}));

    // The agenda forced on entries of no known agenda.
    e = {Dated("A", "010126", 1), Dated("B", "010126", 1), Dated("C", "010126", 1)};
    e[0].agenda = "OF";
    e[1].agenda = "xy";
    e[2].agenda = "  ";
    // The result is the number of entries changed. OF is a known agenda and is kept, while the
    // unknown xy and the blank one both take MZ.
    EXPECT_EQ(ForceAgenda(e, "MZ"), 2);
    EXPECT_EQ(e[0].agenda.view(), "OF");
    EXPECT_EQ(e[1].agenda.view(), "MZ");
    EXPECT_EQ(e[2].agenda.view(), "MZ");

    // Re-postings, dates of the year 2000 repair, texts padded, a range.
    e = {Dated("R", "l5O3O6", 1, "0000000001", "811007", "811007"), Dated("R", "000000", 1, "0000000000", "811007", "331000")};
    // The three tools can run over the same entries because each changes its own field: accounts,
    // date, text. The first entry has 811007 on both sides and gets a different account on each,
    // 821000 and 831000. The second, with zero pairing data and 331000 on the credit side, keeps
    // its 811007.
    Repost811(e);
    RepairDates(e);
    PadTexts(e);
    EXPECT_EQ(e[0].debitAccount.str() + e[0].creditAccount.str() + e[1].debitAccount.str(), "821000831000811007");
    EXPECT_EQ(e[0].date.view(), "15O306");
    // A date of zeros is turned into six blanks, so it reads as no date.
    EXPECT_EQ(e[1].date.view(), "      ");
    EXPECT_EQ(e[1].text.view().size(), 30u);
    tAccountingEntry r = Dated("R", "010126", 1, "0000000000", "221200", "331000");
    EXPECT_TRUE(Repost221200(r));
    EXPECT_EQ(r.debitAccount.view(), "221700");
    // The second call finds 221700 on the debit side and has nothing left to do, so repeating this
    // re-posting is harmless, unlike the conversion to euro.
    EXPECT_FALSE(Repost221200(r));
    e = {Dated("A", "310126", 1), Dated("B", "010226", 1), Dated("C", "280226", 1), Dated("D", "010326", 1)};
    // The bounds are given as YYMMDD although the entries hold DDMMYY, and both bounds belong to
    // the range: B falls on the first day and C on the last.
    EXPECT_EQ(Numbers(EntriesInRange(e, "260201", "260228")), (std::vector<std::string>{"B/01", "C/01"}));
}

// Debit and credit are summed over all entries with the same pairing data. 10001 balances across
// two entries and 10003 within one, so neither is listed. 10002 has 50.00 against 40.00 and gives
// a single line, which carries the number of its last entry, DF0004.
TEST(EntryTools, DebitCreditCheckListsOnlyUnbalancedPairings) {
    const std::vector<tAccountingEntry> e = {
        Dated("DF0001", "010326", 1000000, "0000010001", "501000", "000000"),
        Dated("DF0002", "010326", 1000000, "0000010001", "000000", "321000"),
        Dated("DF0003", "010326", 500000, "0000010002", "501000", "000000"),
        Dated("DF0004", "010326", 400000, "0000010002", "000000", "321000"),
        Dated("DF0005", "010326", 100000, "0000010003", "501000", "321000"),
    };
    EXPECT_EQ(PairingCheckLines(e),
              (std::vector<std::string>{"0000010002 DF0004 01          50.00            40.00   Zido - klic 101               "}));
}

// The tools run in the browse over the correction's work copy.
class EntryBrowseTools : public EmployeeTest {
protected:
    // Lets the tests mark rows by a direct call, without sending keys to a browse that is shown.
    class Browse : public TfUc {
    public:
        void Mark(int n) { ToggleRecord(ListRecord(n)); }
    };
    // WriteFile puts the records into the data folder, but a correction's work copy lies one level
    // above it, where "=opr.wrk" and Copy() look. So the bytes are written there a second time
    // before the browse opens them. Of the four dates, rows 2 and 4 are of March 2024, row 1 of
    // March 2023 and row 3 of February 2023.
    void SetUp() override {
        EmployeeTest::SetUp();
        entries_ = {Dated("MZ0301", "150323", 100000), Dated("MZ0302", "150324", 200000), Dated("MZ0303", "010223", 300000),
                    Dated("MZ0304", "310324", 400000)};
        WriteFile<tAccountingEntry>("opr.wrk", entries_);
        Write("opr.wrk", Read("data/opr.wrk"));
        uc_.OpenEntries("00000101", "=opr.wrk");
    }
    // The browse is finished before the lookups and the base fixture go. Since Finish is called
    // here in every case, a test that finishes uc_ itself opens it again before it ends.
    void TearDown() override {
        uc_.Finish();
        CloseLookupsAndFlush();
        EmployeeTest::TearDown();
    }
    // Reads the work copy from the disk, so the tests see what was really written and not what the
    // browse holds in memory. The records follow one another without a header, so their count is
    // the length divided by the record size. An empty file gives an empty vector and skips the
    // memcpy.
    std::vector<tAccountingEntry> Copy() const {
        const std::string bytes = Read("opr.wrk");
        std::vector<tAccountingEntry> v(bytes.size() / sizeof(tAccountingEntry));
        if (!v.empty()) std::memcpy(v.data(), bytes.data(), bytes.size());
        return v;
    }
    Browse uc_;
    std::vector<tAccountingEntry> entries_;
    ScopedModules modules_;
};

TEST_F(EntryBrowseTools, TheMenuInItsOrderWithTheServiceItemsEnabledByCtrlRightClick) {
    std::vector<std::string> captions;
    std::vector<std::string> enabled;
    for (const MenuItem* item : uc_.PopupMenuItems()) {
        if (!item->Visible()) continue;
        captions.push_back(item->Caption());
        if (item->Enabled()) enabled.push_back(item->Name());
    }
    // The captions take in disabled items and the separator, while the second list has the names
    // of the enabled ones only. Moving an item also breaks the tests that reach it by counting
    // Down keys.
    EXPECT_EQ(captions, (std::vector<std::string>{
                            "Opis", "Setřízení zápisů"_cp, "Vnucení příznaku agendy"_cp,
                            "Nastavení způsobu vkládání textu"_cp, "Kontrola datumu", "Záměna datumu"_cp,
                            "Export pro PAP", "Oprava datumu - rok 2000", "-", "Přepočet na EURa"_cp,
                            "Vlož záznam"_cp, "Přečíslování UP"_cp, "Oprava rozdílu 0.00"_cp, "Úprava PS "_cp,
                            "Přeúčtování Kavur 811"_cp, "221200-221700", "Oprava délky textu"_cp, "vyberdatum",
                            "Kontrola MD-Dal", "Uprav šířky"_cp, "Export UC Kavur"}));
    // This is the state before any Ctrl + right click: neither e1 nor p1, which are checked below,
    // is among the enabled items.
    EXPECT_EQ(enabled, (std::vector<std::string>{"A1", "b1", "c1", "d1", "Kontroladatumu1", "Zmnadatumu1",
                                                 "ExportproPAP1", "O1", "N1", "Upravky1", "ExpUC"}));
    uc_.GridCtrlRightClick();
    // The euro conversion disables itself until the next Ctrl + right click.
    uc_.EuroClick();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Případný rozdíl oprav na účtu 431"_cp});
    // The conversion divides again each time it runs, so its item must not be left ready for a
    // second click. The other service item, p1, stays enabled.
    EXPECT_FALSE(uc_.PopupMenuItem("e1")->Enabled());
    EXPECT_TRUE(uc_.PopupMenuItem("p1")->Enabled());
    uc_.GridCtrlRightClick();
    EXPECT_TRUE(uc_.PopupMenuItem("e1")->Enabled());
}

TEST_F(EntryBrowseTools, DateCheckListsTheMarkedRowsNotOfTheMonthAndUnmarksThem) {
    StationSettings s = Settings();
    // The page length is fixed for the test so that the expected report, with one heading and page
    // number 1, does not depend on the station's settings.
    s.PageLines = 64;
    ScopedSettings pages(s);
    uc_.Mark(1);
    uc_.Mark(2);
    uc_.Mark(3);
    // The answer is queued before the click, because the click itself opens the question and
    // returns only after it has been answered. 0324 becomes the mask **0324, which row 2 fits;
    // rows 1 and 3 do not and go into the report.
    rig.script.Type("0324").Key(kVkReturn);
    uc_.DateCheckClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(uc_.GetMarkedCount(), 0);
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(uc_.IsShownRowMarked(ShownRow(n))) << n;
    const std::string report = Read("UcErrDat.TXT");
    const std::string head = "Seznam účetních zápisů se špatným datumem "_cp + Spaces(6) + "Datum: " + TodayText() + " List:  1";
    // The first column holds the row's number in the browse, hence 1 and 3 with a gap. Each line,
    // the empty ones included, is filled to 100 characters and ended with CR LF, so the comparison
    // covers the trailing blanks as well.
    const std::vector<std::string> lines = {
        "", "", head, "", "  poř. up     čř text                                   částka  DD.MM.RR"_cp, std::string(72, '-'),
        "     1 MZ0301 01 Zido - klic 101                         10.00  15.03.23",
        "     3 MZ0303 01 Zido - klic 101                         30.00  01.02.23"};
    std::string expected;
    for (const std::string& l : lines) expected += FitText(l, 100) + "\r\n";
    EXPECT_EQ(report, expected);
    EXPECT_EQ(Copy().size(), entries_.size());
}

TEST_F(EntryBrowseTools, DateExchangeKeepsTheFileAndChangesTheYearOnly) {
    const std::string before = Read("opr.wrk");
    // A year against a month is asked about; then 23 -> 24.
    rig.script.Type("23").Key(kVkDown).Type("0424").Key(kVkReturn);
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Nové období je širší než staré, opravit"_cp)); }).Key('A');
    rig.script.Key(kVkDown).Key(kVkEnd).Key(kVkBack).Key(kVkBack).Key(kVkBack).Key(kVkBack).Type("24").Key(kVkReturn);
    uc_.DateExchangeClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    std::vector<std::string> dates;
    for (const tAccountingEntry& e : Copy()) dates.push_back(e.date.str());
    // No row is marked, so the exchange runs over all four. Rows 1 and 3 move from 23 to 24, and
    // rows 2 and 4 do not fit ****23 and keep their dates.
    EXPECT_EQ(dates, (std::vector<std::string>{"150324", "150324", "010224", "310324"}));
    int backups = 0;
    // The backup folder gets its name during the run, so it is found by the length of the name, 13
    // characters. It holds the entries as they were before the exchange, in UC01.dta, and both
    // masks in ZMENY.par.
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
        if (!entry.is_directory() || entry.path().filename().string().size() != 13) continue;
        ++backups;
        EXPECT_EQ(Read(std::filesystem::relative(entry.path() / "UC01.dta", dir_)), before);
        const std::string par = DataPath(entry.path().filename().string() + "\\ZMENY.par");
        EXPECT_EQ(ParGet(par, "Puvodni"), "****23");
        EXPECT_EQ(ParGet(par, "Zmenena"), "****24");
    }
    EXPECT_EQ(backups, 1);
}

// In the browse: a new month that does not exist is refused where it is
// typed; an exchange that would make a day that does not exist changes no
// entry and names them all, while the copy made first stays, and the marks
// stay for the next try.
TEST_F(EntryBrowseTools, DateExchangeRefusesAMonthAndDaysThatDoNotExist) {
    entries_ = {Dated("MZ0301", "310125", 100000), Dated("MZ0302", "150125", 200000), Dated("MZ0303", "310125", 300000),
                Dated("MZ0304", "300125", 400000)};
    // SetUp has already opened the browse over other entries, so the work copy is replaced and the
    // browse opened afresh to read the new dates.
    WriteFile<tAccountingEntry>("opr.wrk", entries_);
    Write("opr.wrk", Read("data/opr.wrk"));
    uc_.Finish();
    uc_.OpenEntries("00000101", "=opr.wrk");
    const std::string before = Read("opr.wrk");
    // Row 4 is left unmarked on purpose: 300125 would also become a day that does not exist, 30
    // February, yet the message must name rows 1 and 3 only. Row 2 would give a good date, 150225,
    // but stays with the others.
    uc_.Mark(1);
    uc_.Mark(2);
    uc_.Mark(3);
    // 1325 refused as it is typed (the field gets back what it held), then
    // 0225.
    rig.script.Type("0125").Key(kVkDown).Type("1325").Key(kVkReturn);
    rig.script.Then([this] {
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
        EXPECT_EQ(RemoveBlanks(fDotazy().Field(2)->Text()), "");
    });
    rig.script.Type("0225").Key(kVkReturn);
    uc_.DateExchangeClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Chybné datum"_cp,
                                        "Záměnou by vznikly neexistující dny, žádné datum nebylo změněno (řádek, předpis, čř, datum):\n"_cp
                                        "     1 MZ0301 01  31.01.25 -> 31.02.25\n"
                                        "     3 MZ0303 01  31.01.25 -> 31.02.25"}));
    // The comparison is of the whole file, so it also shows that row 2 was not written on its own.
    EXPECT_EQ(Read("opr.wrk"), before);
    EXPECT_EQ(uc_.GetMarkedCount(), 3);
    int backups = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
        if (!entry.is_directory() || entry.path().filename().string().size() != 13) continue;
        ++backups;
        EXPECT_EQ(Read(std::filesystem::relative(entry.path() / "UC01.dta", dir_)), before);
    }
    EXPECT_EQ(backups, 1);
}

TEST_F(EntryBrowseTools, SortRefusedWhileAnotherStationHoldsTheFile) {
    // A file of the data folder: the work copy of a correction is the
    // station's own.
    WriteFile<tAccountingEntry>("MZuc.dta", {entries_[3], entries_[2], entries_[0], entries_[1]});
    // The equals sign in front of a full path opens that very file, so here the browse works on
    // the shared stack itself and sorting has to have it alone.
    uc_.Finish();
    uc_.OpenEntries("00000101", "=" + DataPath("MZuc.dta"));
    const std::string before = Read("data/MZuc.dta");
    OtherStation other;
    other.Holds(dir_ / "data", "MZuc.dta", 'W');
    // No keys are queued for this click: the refusal comes as a message and the file keeps its
    // order.
    uc_.SortClick();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Se souborem se pracuje"});
    other.Ends(dir_ / "data");
    EXPECT_EQ(Read("data/MZuc.dta"), before);
    // Alone: by amount, sorted in place.
    for (int i = 0; i < 9; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn);
    uc_.SortClick();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Numbers(ReadFile<tAccountingEntry>("MZuc.dta")),
              (std::vector<std::string>{"MZ0301/01", "MZ0302/01", "MZ0303/01", "MZ0304/01"}));
}

TEST_F(EntryBrowseTools, ACancelledCorrectionLeavesTheStackWhateverTheToolsDid) {
    // The correction makes its own opr.wrk, the file that uc_ holds open, so uc_ has to let go of
    // it first.
    uc_.Finish();
    WriteFile<tAccountingEntry>("MZuc.dta", {Dated("MZ0801", "280826", 100000, "0000000000", "521000", "000000"),
                                             Dated("MZ0801", "280826", 100000, "0000000000", "000000", "331000")});
    const std::string before = Read("data/MZuc.dta");
    // One entry cancelled, then the dates exchanged from the menu, then the
    // unbalanced correction left.
    rig.script.Key(FunctionKey(8)).Key(FunctionKey(10));
    for (int i = 0; i < 5; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn).Type("26").Key(kVkDown).Type("25").Key(kVkReturn);
    // The first Esc leaves the browse and the second the difference that is shown; only then comes
    // the question, and N gives the correction up.
    rig.script.Key(kVkEscape).Key(kVkEscape);
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Nesouhlasí strany, chcete je opravit"_cp)); }).Key('N');
    EditUnattachedEntries("MZuc.dta");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Read("data/MZuc.dta"), before);
    std::vector<std::string> dates;
    for (const tAccountingEntry& e : Copy()) dates.push_back(e.date.str());
    // The work copy keeps what the tools did, on the cancelled entry too, while the stack compared
    // above is byte for byte the same. The two files part here because only a balanced correction
    // is written back.
    EXPECT_EQ(dates, (std::vector<std::string>{"280825", "280825"}));
    // TearDown finishes uc_, so it is left open as SetUp had it.
    uc_.OpenEntries("00000101", "=opr.wrk");
}

TEST_F(EntryBrowseTools, PairingCheckReport) {
    std::vector<tAccountingEntry> e = {Dated("DF0001", "010326", 1000000, "0000010001", "501000", "000000"),
                                       Dated("DF0002", "010326", 900000, "0000010001", "000000", "321000")};
    WriteFile<tAccountingEntry>("opr.wrk", e);
    Write("opr.wrk", Read("data/opr.wrk"));
    uc_.Finish();
    uc_.OpenEntries("00000101", "=opr.wrk");
    uc_.PairingCheckClick();
    // The report has no heading: one line for the pairing, with 100.00 debit against 90.00 credit
    // and the number of its last entry, filled to 100 characters. A balanced pairing would add no
    // line.
    EXPECT_EQ(Read("MD-Dal.TXT"),
              FitText("0000010001 DF0002 01         100.00            90.00   Zido - klic 101", 100) + "\r\n");
}

}  // namespace
}  // namespace zido::testing

// The record sheets of a year in their window: a new sheet typed field by
// field with its days counted, a number refused, F2's questions, F6 over
// the year's cumulative record, F9, the sort at the closing (none while
// another station holds the file), two stations adding at once, and the
// rewrite of the scrambling.
#include "eldp/MzEL9.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/CumulativeItem.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido::testing {
namespace {

using namespace forms;

tCumulativeItem CumItem(const char* pno, int month, int key, long double amount) {
    tCumulativeItem i{};
    i.personalNo = pno;
    i.key = static_cast<std::uint16_t>(key);
    i.month = static_cast<std::uint8_t>(month);
    i.amount = amount;
    i.costCentre = "00010";
    return i;
}

tEldpRecord StoredSheet(const char* pno, const char* from = "1.1.", const char* to = "31.12.") {
    tEldpRecord s{};
    s.personalNo = pno;
    s.sheetType = "01";
    s.surname = "Novák"_cp;
    s.firstName = "Jan";
    s.leaveDate = "00000000";
    s.rows[0].activityCode = "1";
    s.rows[0].smallScale = "N";
    s.rows[0].periodFrom = from;
    s.rows[0].periodTo = to;
    return s;
}

class RecordSheets : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        WriteEmployees({EmployeeRecord("00001", "Novák Jan"_cp), EmployeeRecord("00002", "Dvořák Petr"_cp),
                        EmployeeRecord("00003", "Malý Karel"_cp)},
                       "mzpr2025.dta");
        // Employee 00001: 30 000 a month but March, and a correction of
        // December appended after the sorted items.
        std::vector<tCumulativeItem> items;
        for (int m = 1; m <= 12; ++m)
            if (m != 3) items.push_back(CumItem("00001", m, 301, 30000));
        items.push_back(CumItem("00001", 12, 301, 31000));
        WriteFile("mlnr2025.dta", items);
        SetCounter("MLNR2025", "    1");
        w.EldpYear = "2025";
        w.EldpEmployeeFile = "mzpr2025.dta";
        w.EldpCumulativeFile = "mlnr2025.dta";
        w.Silent = true;
    }
    void TearDown() override {
        w.Finish();
        EmployeeTest::TearDown();
    }
    void Open() { ASSERT_TRUE(w.OpenYear("mzel2025.dta")); }
    std::vector<tEldpRecord> Sheets() const { return ReadFile<tEldpRecord>("mzel2025.dta"); }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const tEldpRecord& s : Sheets()) out.push_back(s.personalNo.str() + (SheetDeleted(s) ? " deleted" : ""));
        return out;
    }

    TfMzEL9& w = fMzEL9();
};

// The date of preparation asked at the opening: Esc opens no sheet (none
// could be printed or filed under a date given up), F2 takes the date.
TEST_F(RecordSheets, EscOnTheDateOfPreparationOpensNothing) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00003")});
    w.Silent = false;
    w.EldpPreparationDate = std::string(10, ' ');
    // The company's data as offered, then the date.
    rig.script.Key(kVkEscape).Then([this] {
        EXPECT_TRUE(rig.script.Shows("DATUM VYHOTOVENÍ PRO TISKOPIS ELDP"_cp));
    });
    rig.script.Key(kVkEscape);
    EXPECT_FALSE(w.OpenYear("mzel2025.dta"));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(w.EldpPreparationDate, std::string(10, ' '));
    rig.script.Key(kVkEscape).Then([] { fDotazy().Field(1)->SetText("02032026"); }).Key(FunctionKey(2));
    EXPECT_TRUE(w.OpenYear("mzel2025.dta"));
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(w.EldpPreparationDate, "02.03.2026");
}

TEST_F(RecordSheets, ANewSheetTypedFieldByFieldAndSortedAtTheClosing) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00003")});
    Open();
    std::string days;
    rig.script.Type("00002").Key(kVkTab).Type("01").Key(kVkTab);
    for (int f = 3; f < 17; ++f) rig.script.Key(kVkTab);
    rig.script.Type("1").Key(kVkTab).Type("N").Key(kVkTab).Type("10.3.").Key(kVkTab).Type("31.5.").Key(kVkTab);
    rig.script.Then([&] { days = w.FieldEditText(21); });
    // March marked: only the period's days of March leave, as F6 counts.
    rig.script.Key(kVkTab).Type("  x").Key(kVkTab);
    std::string marked;
    rig.script.Then([&] { marked = w.FieldEditText(21); });
    rig.script.Key(FunctionKey(2));
    w.NewRecord(0);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanks(days), "83");
    EXPECT_EQ(CutBlanks(marked), "61");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00003", "00002"}));
    EXPECT_EQ(CutBlanks(Counter("MZEL2025")), "1");
    EXPECT_EQ(CutBlanks(Sheets()[1].rows[0].periodFrom.view()), "10.3.");
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00002", "00003"}));
    EXPECT_EQ(Counter("MZEL2025"), "");
    EXPECT_EQ(WorkFilesLeft(), 0);
}

TEST_F(RecordSheets, WrongNumbersAndDatesAreRefusedWithTheirMessages) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00001")});
    Open();
    std::string pno = "00009";
    w.FieldExit(1, pno);
    EXPECT_EQ(pno, "");
    EXPECT_EQ(w.FieldInvalidOf(1), 1);
    // A new sheet for an employee who has one.
    std::string seen;
    rig.script.Type("00001").Key(kVkTab).Then([&] { seen = w.FieldEditText(1); }).Key(kVkEscape).Type("a");
    messages_.clear();
    w.NewRecord(0);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Pro toto os.číslo již údaje existují."_cp}));
    EXPECT_EQ(CutBlanks(seen), "");
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001"}));
    messages_.clear();
    // A two-digit year is no DDMMRRRR: the one check of typed dates says so.
    std::string birth = "1.2.80";
    w.FieldExit(7, birth);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Chybné datum"_cp}));
    EXPECT_EQ(w.FieldInvalidOf(7), 1);
}

TEST_F(RecordSheets, F2AsksAboutARowWithoutDatesAndRefusesTooFewDays) {
    tEldpRecord s = StoredSheet("00001", "", "");
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{s});
    Open();
    w.MakeCurrent(1);
    // "MÁ TO TAK BÝT ?" no: the edit stays open; Esc leaves it.
    rig.script.Key(FunctionKey(2)).Click("Button2").Key(kVkEscape);
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished());
    // Days typed below the count of the dates: the two warnings, not saved.
    s = StoredSheet("00001", "1.1.", "31.1.");
    s.rows[0].insuredDays = " 20";
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{s});
    w.Finish();
    Open();
    w.MakeCurrent(1);
    messages_.clear();
    rig.script.Key(FunctionKey(2)).Key(kVkEscape).Type("a");
    w.EditRecord();
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_EQ(messages_.messages()[1],
              "DOPORUČENÍ : Překontrolujte údaje Od, Do a projděte je šipkou. Program Vám Dny napočítá správně."_cp);
}

TEST_F(RecordSheets, F6FillsFromTheCumulativeRecordWithItsAppendedCorrections) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00001"), StoredSheet("00002")});
    Open();
    w.FillAll(1);
    const std::vector<tEldpRecord> v = Sheets();
    ASSERT_EQ(v.size(), 2u);
    // March has no income: marked, its 31 days leave; December's
    // correction appended after the sorted items counts (31 000).
    EXPECT_EQ(v[0].rows[0].insuredDays.str(), "334");
    EXPECT_EQ(CutBlanksRight(v[0].rows[0].excludedMonths.view()), "  X");
    EXPECT_EQ(CutBlanks(v[0].rows[0].assessmentBase.view()), "331000");
    // No item of 00002: only row 1's days.
    EXPECT_EQ(v[1].rows[0].insuredDays.str(), "365");
    EXPECT_EQ(CutBlanks(v[1].rows[0].assessmentBase.view()), "");
}

// A sheet file that ends in part of a sheet is refused naming it, at the
// opening of the list or at F6 when it was damaged meanwhile, and neither
// F6 nor the sort at the closing writes anything.
TEST_F(RecordSheets, ADamagedSheetFileIsRefusedAndF6WritesNothing) {
    const std::vector<tEldpRecord> three{StoredSheet("00001"), StoredSheet("00002"), StoredSheet("00003")};
    const auto append7 = [this] { Write("data/mzel2025.dta", Read("data/mzel2025.dta") + "1234567"); };
    const auto halve = [this] {
        const std::string was = Read("data/mzel2025.dta");
        Write("data/mzel2025.dta", was.substr(0, was.size() / 2));
    };
    const struct {
        const char* what;
        std::function<void()> damage;
        bool opened;  // damaged after the list opened
    } cases[] = {
        {"7 bytes appended", append7, false},
        {"cut to half", halve, false},
        {"7 bytes appended while the list is open", append7, true},
        {"cut to half while the list is open", halve, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("mzel2025.dta", three);
        if (c.opened) Open();
        c.damage();
        const auto before = FilesBelow("data");
        messages_.clear();
        if (!c.opened) {
            EXPECT_FALSE(w.OpenYear("mzel2025.dta"));
        }
        w.FillAll(1);
        w.Finish();
        EXPECT_EQ(messages_.messages(),
                  (std::vector<std::string>{"Soubor mzel2025.dta je poškozen (neúplná věta)."_cp}));
        EXPECT_TRUE(FilesBelow("data") == before);
    }
}

// A code with "S" third asks the months for which premiums are owed: a
// cancelled form comes again at the next F6, a confirmed one not until the
// year is opened again.
TEST_F(RecordSheets, TheMonthsOwedAreAskedOnceAYear) {
    tEldpRecord s = StoredSheet("00001");
    s.rows[0].activityCode = "1NS";
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{s});
    Open();
    rig.script.Key(kVkEscape);
    w.FillAll(1);
    EXPECT_EQ(CutBlanksRight(Sheets()[0].rows[0].excludedMonths.view()), "  X");
    rig.script.Key(kVkDown).Key(kVkReturn).Key(FunctionKey(2));
    w.FillAll(1);
    EXPECT_EQ(CutBlanksRight(Sheets()[0].rows[0].excludedMonths.view()), " XX");
    EXPECT_EQ(Sheets()[0].rows[0].insuredDays.str(), "306");
    w.FillAll(1);
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanksRight(Sheets()[0].rows[0].excludedMonths.view()), " XX");
}

TEST_F(RecordSheets, F9ThenTheClosingLeavesAnEmptyFile) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00001"), StoredSheet("00002")});
    Open();
    rig.script.Click("Button1");  // "Zrušit všechny záznamy?" yes
    w.KeyF9(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 deleted", "00002 deleted"}));
    w.Finish();
    EXPECT_TRUE(Sheets().empty());
}

TEST_F(RecordSheets, TheClosingWaitsForAnotherStationThatHoldsTheFile) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00003"), StoredSheet("00001")});
    SetCounter("MZEL2025", "    1");
    Open();
    OtherStationHolds("mzel2025.dta", 'R');
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00003", "00001"}));
    OtherStationEnds();
    Open();
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00003"}));
    EXPECT_EQ(Counter("MZEL2025"), "");
}

// Two stations add a sheet at once: the second waits for the lock "MZEL"
// and then sees the sheet the first added.
TEST_F(RecordSheets, TwoStationsAddingAtOnce) {
    Open();
    ASSERT_EQ(LockDataFile(DataPath("MZEL"), "W"), LockResult::Granted);
    const int status = AsStationTwo([] {
        const std::string path = DataPath("mzel2025.dta");
        const tEldpRecord s = StoredSheet("00001");
        std::FILE* f = std::fopen(HostPath(path).c_str(), "ab");
        if (!f) return false;
        std::fwrite(&s, sizeof s, 1, f);
        std::fclose(f);
        return true;
    });
    ASSERT_EQ(status, 0);
    UnlockDataFile(DataPath("MZEL"));
    messages_.clear();
    rig.script.Type("00001").Key(kVkTab).Key(kVkEscape).Type("a");
    w.NewRecord(0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Pro toto os.číslo již údaje existují."_cp});
}

TEST_F(RecordSheets, TheScramblingRewritesEveryRecordAsItIs) {
    WriteFile("mzel2025.dta", std::vector<tEldpRecord>{StoredSheet("00002"), StoredSheet("00001")});
    const std::string before = Read("data/mzel2025.dta");
    Open();
    w.ScrambleAllRecords();
    EXPECT_EQ(Read("data/mzel2025.dta"), before);
}

}  // namespace
}  // namespace zido::testing

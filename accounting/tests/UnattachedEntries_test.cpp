// The payroll-accounting menu: the correction's copy rules, the groups of
// the pick list, the attaching (by selection, all, refused, killed at every
// change, entries appended meanwhile), the correction through the browse.
#include "accounting/UnattachedEntries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>

#include "accounting/EntryBrowse.h"
#include "accounting/PrescriptionListing.h"
#include "accounting/tests/entries_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

using namespace forms;

// Checks the way of payroll entries from their stack file, MZuc.dta, into the journal uc01.dta.
// The first tests cover the helpers that work in memory: the correction's copy rules, the grouping
// for the pick list and the sums of both sides. The Attaching fixture then writes a stack and a
// journal anew for each test, and the tests attach entries directly with AttachChosenEntries,
// through the pick list, or through the menu. Dialogs are answered by a script that must be queued
// before the call that opens them. Files are mostly compared byte for byte, so an entry must
// arrive unchanged as well as in the right order.
std::string Shown(const tAccountingEntry& e) {
    return e.agenda.str() + "|" + e.prescriptionNo.str() + " " + e.lineNo.str() + "|" + e.text.str() + "|" +
           e.debitOrder.str() + "|" + e.creditOrder.str() + "|" + std::to_string(e.amount / 10000);
}

TEST(CorrectionCopy, NormalisesByTheFiveRules) {
    tAccountingEntry payment = CrownEntry("MZ0801", "01", "331000", "221000", 100, "DL");
    // Two characters short of the full text length of 30, so the expected text ends with two added
    // blanks.
    payment.text = std::string(28, 'x');
    tAccountingEntry ownAgenda = CrownEntry("MZ0801", "02", "521000", "343000", 50, "PO");
    ownAgenda.text = FitText("PO platba", 30);
    // This entry has an agenda of two blanks and the next one an empty agenda. Both must be
    // treated as missing and take the agenda of the entry before them.
    tAccountingEntry blank = CrownEntry("MZ0801", "03", "521000", "331000", 10, "  ");
    // Empty orders must come out as kNoOrder, the form that the other entries show too.
    blank.debitOrder = "";
    blank.creditOrder = "";
    tAccountingEntry empty = CrownEntry("MZ0801", "04", "521000", "331000", 20, "");
    tAccountingEntry dl = CrownEntry("MZ0802", "01", "521000", "331000", 30, "DL");
    tAccountingEntry first = CrownEntry("MZ0803", "01", "521000", "331000", 40, "");
    // The entries of a case are handled in order, and each result feeds the next: the payment
    // turns from DL to PO, and the three entries after it then take PO from their predecessor.
    // Where there is no predecessor, two blanks remain.
    struct Case {
        std::string what;
        std::vector<tAccountingEntry> in;
        std::vector<std::string> out;
    } cases[] = {
        {"28 characters: padded, agenda PO, then passed on to blank, empty and DL agendas",
         {payment, blank, empty, dl},
         {"PO|MZ0801 01|" + std::string(28, 'x') + "  |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|100",
          "PO|MZ0801 03|Zido - klic 101               |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|10",
          "PO|MZ0801 04|Zido - klic 101               |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|20",
          "PO|MZ0802 01|Zido - klic 101               |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|30"}},
        {"a text beginning with its agenda on 343 takes the previous agenda",
         {CrownEntry("MZ0801", "01", "521000", "331000", 5), ownAgenda},
         {"MZ|MZ0801 01|Zido - klic 101               |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|5",
          "MZ|MZ0801 02|PO platba                     |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|50"}},
        {"a first entry without agenda gets two blanks",
         {first},
         {"  |MZ0803 01|Zido - klic 101               |" + std::string(kNoOrder) + "|" + std::string(kNoOrder) + "|40"}},
    };
    // The reference is not const because NormaliseForCorrection changes the entries of the case in
    // place.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        NormaliseForCorrection(c.in);
        std::vector<std::string> shown;
        for (const tAccountingEntry& e : c.in) shown.push_back(Shown(e));
        EXPECT_EQ(shown, c.out);
    }
}

TEST(PrescriptionGroups, ConsecutiveEntriesOfOneNumberFormAGroup) {
    const std::vector<tAccountingEntry> entries = {
        CrownEntry("MZ0801", "01", "521000", "331000", 1), CrownEntry("MZ0801", "02", "521000", "331000", 1),
        CrownEntry("MZ0802", "01", "521000", "331000", 1), CrownEntry("MZ0801", "03", "521000", "331000", 1)};
    std::vector<std::string> shown;
    // Only neighbours are joined: 0801, 0801, 0802, 0801 give three groups of 2, 1 and 1, so one
    // number can appear in the list more than once.
    for (const PrescriptionGroup& g : PrescriptionGroupsOf(entries)) shown.push_back(g.number + ":" + std::to_string(g.lines));
    EXPECT_EQ(shown, (std::vector<std::string>{"MZ0801:2", "MZ0802:1", "MZ0801:1"}));
    const std::vector<PrescriptionGroup> none = PrescriptionGroupsOf({});
    // An empty stack still gives one group, with no number and no lines. Callers cannot take a
    // non-empty result as proof that there are entries.
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].number, "");
    EXPECT_EQ(none[0].lines, 0);
}

TEST(AttachedSideSums, SaldoEntriesNeverCountAndBothAccountsCountTwice) {
    // An entry with both accounts adds its amount to each side, one with a single account only to
    // that side: the debit is 100 + 7 = 107 and the credit 100 + 3 = 103. The 1000 of agenda SA is
    // in neither sum.
    const SideSums s = AttachedSideSums(std::vector<tAccountingEntry>{
        CrownEntry("MZ0801", "01", "521000", "331000", 100), CrownEntry("MZ0801", "02", "521000", "000000", 7),
        CrownEntry("MZ0801", "03", "000000", "331000", 3), CrownEntry("MZ0801", "04", "521000", "000000", 1000, "SA")});
    EXPECT_EQ(s.debit, 107 * 10000);
    EXPECT_EQ(s.credit, 103 * 10000);
}

// Provides a stack of four entries and a journal of one, both on disk and in memory. The copies in
// memory are what the tests build their expected files from.
class Attaching : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // Three prescriptions, each balanced by itself; MZ0802 in two runs.
        stack_ = {CrownEntry("MZ0801", "01", "521000", "331000", 100), CrownEntry("MZ0802", "01", "521000", "000000", 40),
                  CrownEntry("MZ0803", "01", "524000", "336000", 25), CrownEntry("MZ0802", "02", "000000", "331000", 40)};
        WriteFile<tAccountingEntry>("MZuc.dta", stack_);
        journal_ = {CrownEntry("UC0001", "01", "211000", "311000", 9, "UC")};
        WriteFile<tAccountingEntry>("uc01.dta", journal_);
    }
    // Reduces a file to its document and line numbers in file order, for tests where only the
    // place of the entries matters.
    std::vector<std::string> Numbers(const std::string& file) const {
        std::vector<std::string> out;
        for (const tAccountingEntry& e : ReadFile<tAccountingEntry>(file))
            out.push_back(e.prescriptionNo.str() + " " + e.lineNo.str());
        return out;
    }
    // Gives the bytes a file must have if it holds exactly these entries one after another. It
    // reads the records straight from memory, so it works only while tAccountingEntry is a plain
    // record without pointers.
    std::string Bytes(const std::vector<tAccountingEntry>& v) const {
        return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tAccountingEntry));
    }
    std::vector<tAccountingEntry> stack_, journal_;
    ScopedModules modules_;
};

TEST_F(Attaching, BySelectionMovesTheChosenPrescriptionsUnchanged) {
    struct Case {
        std::string what;
        AttachMode mode;
        bool all;
        // Prescription numbers without a date, which stand for all entries of that number wherever
        // they are in the stack. MZ0802 therefore takes the second and the fourth entry, and they
        // reach the journal in stack order.
        std::vector<std::string> chosen;
        std::vector<tAccountingEntry> journal, stack;
    } cases[] = {
        {"two of three, one of them in two runs", AttachMode::Move, false, {"MZ0801", "MZ0802"},
         {journal_[0], stack_[0], stack_[1], stack_[3]}, {stack_[2]}},
        {"nothing chosen: the stack as it was", AttachMode::Move, false, {}, journal_, stack_},
        {"copy mode keeps the stack", AttachMode::Copy, false, {"MZ0803"}, {journal_[0], stack_[2]}, stack_},
        {"all: the stack goes", AttachMode::Move, true, {}, {journal_[0], stack_[0], stack_[1], stack_[2], stack_[3]}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes both files, so they are put back before the next one.
        WriteFile<tAccountingEntry>("MZuc.dta", stack_);
        WriteFile<tAccountingEntry>("uc01.dta", journal_);
        ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", c.mode, c.all, c.chosen));
        EXPECT_EQ(Read("data/uc01.dta"), Bytes(c.journal));
        EXPECT_EQ(Read("data/MZuc.dta"), Bytes(c.stack));
    }
    // None of these cases, not even the empty selection, may put a message in front of the user.
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(Attaching, AMissingJournalIsCreatedEvenWithNothingChosen) {
    std::filesystem::remove(dir_ / "data" / "uc01.dta");
    // Choosing nothing counts as success and leaves the stack alone, yet the journal exists
    // afterwards with no entries in it. The second call then appends to that empty file.
    ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, false, {}));
    EXPECT_TRUE(Exists("data/uc01.dta"));
    EXPECT_EQ(Read("data/uc01.dta"), "");
    EXPECT_EQ(Read("data/MZuc.dta"), Bytes(stack_));
    ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, false, {"MZ0803"}));
    EXPECT_EQ(Read("data/uc01.dta"), Bytes({stack_[2]}));
}

TEST_F(Attaching, AnUnbalancedSelectionIsRefusedAndChangesNothing) {
    // Half of MZ0802 renumbered by a correction: the selection is off by 40.
    stack_[3].prescriptionNo = "MZ0809";
    // With the fourth entry renumbered, MZ0801 and MZ0802 bring 100 + 40 on the debit side and
    // only 100 on the credit side.
    WriteFile<tAccountingEntry>("MZuc.dta", stack_);
    for (const std::string& wanted : {"Připojením by byl způsoben nesoulad stran MD-DAL o"_cp,
                             "Připojení nelze provést pokud neuvedete strany do souladu"_cp,
                             "Tato chyba pravděpodobně vznikla přepsáním čísla ÚP při opravách"_cp}) {
        // Captured by copy, because the step runs only after the loop, when the texts it went
        // through no longer exist.
        rig.script.Then([this, wanted] { EXPECT_TRUE(rig.script.Shows(wanted)) << wanted; }).Key(kVkReturn);
    }
    // The refusal still returns success, so a caller cannot tell it from an attaching by the
    // result. The messages and the unchanged files are what show it.
    ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, false, {"MZ0801", "MZ0802"}));
    EXPECT_TRUE(rig.script.Saw("40.0000 "));
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Read("data/uc01.dta"), Bytes(journal_));
    EXPECT_EQ(Read("data/MZuc.dta"), Bytes(stack_));
}

// The transfers of two years number their documents alike: the pick list
// shows each year's rows with their date, and a row chosen attaches its
// own year's entries only.
TEST_F(Attaching, ThePickListTellsTheYearsOfOneNumberApart) {
    // The two entries agree in everything but the date, so the date alone can decide which of them
    // is attached.
    tAccountingEntry older = CrownEntry("MZ0101", "01", "521000", "331000", 5), newer = older;
    older.date = "280125";
    newer.date = "280126";
    stack_ = {older, newer};
    WriteFile<tAccountingEntry>("MZuc.dta", stack_);
    ASSERT_TRUE(fSeznamUp().OpenList("MZuc.dta"));
    std::vector<std::string> rows(2);
    // Rows of the list count from 1, the vector from 0.
    for (int row = 1; row <= 2; ++row) fSeznamUp().RowText(row, rows[static_cast<std::size_t>(row - 1)]);
    EXPECT_NE(rows[0].find("MZ0101 28.01.25"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("MZ0101 28.01.26"), std::string::npos) << rows[1];
    // Home goes to the first row, Insert marks it and Escape closes the list with the mark kept.
    rig.script.Key(kVkHome).Key(kVkInsert).Key(kVkEscape);
    fSeznamUp().ShowModal();
    // The marks are collected after the list is closed and before Finish is called on it.
    const std::vector<std::string> chosen = fSeznamUp().MarkedNumbers();
    fSeznamUp().Finish();
    ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, false, chosen));
    // Had the choice carried only the number, both entries would have left the stack.
    EXPECT_EQ(Read("data/uc01.dta"), Bytes({journal_[0], older}));
    EXPECT_EQ(Read("data/MZuc.dta"), Bytes({newer}));
}

// Entries that another station's closing appends after the pick list was
// read stay in the stack: the stack is read again under the held lock.
TEST_F(Attaching, EntriesAppendedAfterThePickListStayInTheStack) {
    ASSERT_TRUE(fSeznamUp().OpenList("MZuc.dta"));
    rig.script.Key(kVkInsert).Key(kVkEscape);
    fSeznamUp().ShowModal();
    const std::vector<std::string> chosen = fSeznamUp().MarkedNumbers();
    fSeznamUp().Finish();
    // A mark consists of the number and the date as stored, six digits without dots.
    // AttachChosenEntries takes this form as well as the bare number used in other tests.
    ASSERT_EQ(chosen, std::vector<std::string>{"MZ0801 280826"});
    const tAccountingEntry late = CrownEntry("MZ0901", "01", "521000", "331000", 7);
    // The other station writes between the choice and the attaching. Its entry is unknown to the
    // pick list, so attaching from the list's own copy of the stack would write the file back
    // without it.
    ASSERT_EQ(RunAsStation02([&] {
                  std::vector<tAccountingEntry> v = stack_;
                  v.push_back(late);
                  WriteFile<tAccountingEntry>("MZuc.dta", v);
                  return 0;
              }),
              0);
    ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, false, chosen));
    // Only MZ0801 has left; the late entry keeps its place at the end.
    EXPECT_EQ(Numbers("MZuc.dta"), (std::vector<std::string>{"MZ0802 01", "MZ0803 01", "MZ0802 02", "MZ0901 01"}));
    EXPECT_EQ(Numbers("uc01.dta"), (std::vector<std::string>{"UC0001 01", "MZ0801 01"}));
}

// Killed before every change of the files and attached again: every entry
// reaches the journal exactly once.
TEST_F(Attaching, KilledAtEveryChangeEveryEntryIsAttachedOnce) {
    // Both ways of attaching are tried, since a selection rewrites the stack file while attaching
    // everything removes it.
    struct Case {
        bool all;
        std::vector<std::string> chosen;
    } cases[] = {{false, {"MZ0802"}}, {true, {}}};
    for (const Case& c : cases) {
        WriteFile<tAccountingEntry>("MZuc.dta", stack_);
        WriteFile<tAccountingEntry>("uc01.dta", journal_);
        // A run without interruption supplies the result against which all the killed ones are
        // measured.
        ASSERT_TRUE(AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, c.all, c.chosen));
        // A dash stands for a missing stack file, so a removed file is not mistaken for an empty
        // one.
        const std::string journal = Read("data/uc01.dta"), stack = Exists("data/MZuc.dta") ? Read("data/MZuc.dta") : "-";
        bool ranThrough = false;
        // The kill moves one file change further each time. The loop ends with the first run that
        // completes, which means that every change of the attaching has been a breaking point
        // once.
        for (int killAt = 1; !ranThrough; ++killAt) {
            SCOPED_TRACE("all " + std::to_string(c.all) + ", killed at change " + std::to_string(killAt));
            WriteFile<tAccountingEntry>("MZuc.dta", stack_);
            WriteFile<tAccountingEntry>("uc01.dta", journal_);
            const auto attach = [&](int at) {
                return RunAsStation02([&] {
                    // Zero leaves the run undisturbed, as needed for the second attempt.
                    if (at > 0) KillAtFileChange(at);
                    const bool done = static_cast<bool>(
                        AttachChosenEntries("MZuc.dta", "uc01.dta", AttachMode::Move, c.all, c.chosen));
                    KillAtFileChange(0);
                    return done ? 0 : 1;
                });
            };
            const int status = attach(killAt);
            // 0 is a finished run and -1 a killed one. The 1 of an attaching that reported failure
            // is accepted in neither role and fails the test.
            ASSERT_TRUE(status == 0 || status == -1);
            ranThrough = status == 0;
            // Settles what the killed run left half done. Only after that may the two files be
            // judged, since before it they need not match each other.
            ASSERT_TRUE(FinishJournals());
            const std::string journalAfter = Read("data/uc01.dta");
            // The journal holds the old entries and then either nothing more
            // (the stack untouched) or the attached ones (the stack without
            // them).
            if (journalAfter == Bytes(journal_)) {
                EXPECT_EQ(Read("data/MZuc.dta"), Bytes(stack_));
                // Attached again, it comes out as the uninterrupted one.
                ASSERT_EQ(attach(0), 0);
            }
            // Holds on both paths: either the journal was already complete after the kill, or the
            // second attempt has completed it. An entry attached twice would make it longer than
            // the reference.
            EXPECT_EQ(Read("data/uc01.dta"), journal);
            EXPECT_EQ(Exists("data/MZuc.dta") ? Read("data/MZuc.dta") : "-", stack);
        }
    }
}

TEST_F(Attaching, TheMenuRefusesWhatItMustNotAttach) {
    struct Case {
        std::string what;
        // The first value says whether the station is read-only, the second is the journal's state
        // as another action left it. Either one stops the attaching before anything is moved.
        std::string readOnly, state;
        bool emptyStack;
        std::vector<std::string> messages;
    } cases[] = {
        {"read-only station", "A", "", false, {"Nemáte práva na připojování účetních zápisů"_cp}},
        {"transfer unfinished", "", "PRENOS", false,
         {"Nedokončen přenos účetnictví na hlavní počítač"_cp, "Potvrďte přenos a teprve pak spusťte tuto akci"_cp}},
        {"new period unfinished", "", "N.OBDOBI", false,
         {"Nedokončeno nastavení nového období"_cp, "Dokončete nastavení nového období a teprve pak spusťte tuto akci"_cp}},
        {"another agenda's attaching: eight characters of it", "", "SKLADY1234", false,
         {"Připojení ÚP z agendy SKLADY12 nedokončeno"_cp}},
        {"empty stack", "", "", true, {"Soubor účetnictví z MZ je prázdný, není co připojovat"_cp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JobSet("CTENI", c.readOnly);
        // Both values are set in every case, empty ones included, so the obstacle of one case does
        // not remain for the next.
        JobSetIn(DataPath(""), "UC01", c.state);
        WriteFile<tAccountingEntry>("MZuc.dta", c.emptyStack ? std::vector<tAccountingEntry>{} : stack_);
        for (const std::string& m : c.messages) {
            // Each message is awaited in the order listed and closed with Return; Finished then
            // proves that all of them came.
            rig.script.Then([this, wanted = m] { EXPECT_TRUE(rig.script.Shows(wanted)) << wanted; }).Key(kVkReturn);
        }
        AttachEntriesToJournal("MZuc.dta", "");
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        // Whatever the reason for the refusal, the journal must be as before.
        EXPECT_EQ(Read("data/uc01.dta"), Bytes(journal_));
    }
}

// A stack that cannot be reached is not an empty one: with the data folder
// gone, the correction, the print and the attaching each say so, naming
// the file and the folder, and nothing else (neither "Dávka je prázdná" nor
// a question).
TEST_F(Attaching, ADataFolderGoneIsNoEmptyStack) {
    const std::function<void()> operations[] = {
        [] { EditUnattachedEntries("MZuc.dta"); },
        [] { PrintUnattachedEntries("MZUC.dta"); },
        [] { AttachEntriesToJournal("MZuc.dta", ""); },
    };
    const std::string folder = ShownPath(ProgramFolder("data"));
    // Renaming the folder makes every file in it unreachable while its content is kept for later.
    std::filesystem::rename(dir_ / "data", dir_ / "data.away");
    for (std::size_t i = 0; i < std::size(operations); ++i) {
        SCOPED_TRACE(i);
        // The messages are cleared so that the count of exactly one applies to this operation
        // alone.
        messages_.clear();
        operations[i]();
        // No script is queued here, so a question from the operation would find no answer
        // prepared.
        EXPECT_TRUE(rig.script.Finished());
        ASSERT_EQ(messages_.messages().size(), 1u) << ::testing::PrintToString(messages_.messages());
        const std::string& told = messages_.messages()[0];
        // The message must begin with this text; 3 is the Windows error code for a path that was
        // not found.
        EXPECT_EQ(told.rfind("Chyba   3 při otevírání "_cp, 0), 0u) << told;
        // The operations name the file in different case, so only its extension is compared,
        // followed by the full folder.
        EXPECT_NE(told.find(".dta - neexistuje složka "_cp + folder), std::string::npos) << told;
    }
    std::filesystem::rename(dir_ / "data.away", dir_ / "data");
}

TEST_F(Attaching, TheMenuAttachesTheMarkedPrescriptionsThenAll) {
    // This file and the job value set next must both be gone once the attaching is done.
    Write("UCALLP.wrk", "x");
    JobSetIn(DataPath(""), "UCALLPOC", "1");
    // "Podle výběru": MZ0801 and MZ0803 marked with Insert.
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Připojit ÚP z MZ"_cp)); }).DoubleClick("rbVyber2");
    // The second mark lands on the third row because Insert also moves one row down: from row 1 to
    // 2, then Down to 3, where MZ0803 is. MZ0802 stays unmarked.
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Seznam UP z MZ")) << rig.script.ScreenText(); })
        .Key(kVkInsert)
        .Key(kVkDown)
        .Key(kVkInsert)
        .Key(kVkEscape);
    AttachEntriesToJournal("MZuc.dta", "");
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(Numbers("uc01.dta"), (std::vector<std::string>{"UC0001 01", "MZ0801 01", "MZ0803 01"}));
    // Both runs of MZ0802 remain and still balance each other, which lets the second round attach
    // them.
    EXPECT_EQ(Numbers("MZuc.dta"), (std::vector<std::string>{"MZ0802 01", "MZ0802 02"}));
    EXPECT_FALSE(Exists("UCALLP.wrk"));
    EXPECT_EQ(JobGetIn(DataPath(""), "UCALLPOC"), "");
    // "Všechny".
    rig.script.DoubleClick("rbVyber3");
    AttachEntriesToJournal("MZuc.dta", "");
    // The remaining entries follow behind those of the first round; the journal is not sorted by
    // number.
    EXPECT_EQ(Numbers("uc01.dta"),
              (std::vector<std::string>{"UC0001 01", "MZ0801 01", "MZ0803 01", "MZ0802 01", "MZ0802 02"}));
    // Attaching everything removes the stack file instead of leaving an empty one.
    EXPECT_FALSE(Exists("data/MZuc.dta"));
}

TEST_F(Attaching, MoreGroupsThanThePickListHoldsAreRefused) {
    std::vector<tAccountingEntry> many;
    // The loop includes its limit and starts at 0, so it makes one group more than the list holds;
    // each entry has its own number and so forms its own group.
    for (int i = 0; i <= kMaxPrescriptionGroups; ++i)
        many.push_back(CrownEntry(ZeroPadded(i, 6), "01", "521000", "000000", 1));
    WriteFile<tAccountingEntry>("MZuc.dta", many);
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("seznam jich pojme nejvýše 9999"_cp)); }).Key(kVkReturn);
    // The list refuses to open rather than show a part of the stack, and the caller learns it from
    // the result.
    EXPECT_FALSE(fSeznamUp().OpenList("MZuc.dta"));
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing

// The payroll-accounting menu: correcting and attaching the unattached
// entries.
#include "accounting/UnattachedEntries.h"

#include <algorithm>
#include <cstdlib>

#include "accounting/EntryBrowse.h"
#include "accounting/PrescriptionListing.h"
#include "closing/ClosingFiles.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kPaymentAgenda = "PO";
constexpr std::string_view kSaldoAgenda = "SA";
// The accounting program's work file, erased by every attaching to the
// default journal (working folder).
constexpr std::string_view kAccountingWorkFile = "UCALLP.wrk";
// The stack's new content while an attaching by selection is committed
// (data folder: the journal of actions puts it in the stack's place).
constexpr std::string_view kAttachRemainder = "uc2.wrk";

bool ReadOnlyStation() { return !JobGet("CTENI").empty(); }

// The first two characters of a file name.
std::string NamePrefix(std::string_view name) { return std::string(name.substr(0, std::min<std::size_t>(2, name.size()))); }

bool HasAccount(const PStr<6>& account) { return account.view() != kNoAccount; }

}  // namespace

void NormaliseForCorrection(std::vector<tAccountingEntry>& entries) {
    std::string previous = "  ";
    for (tAccountingEntry& e : entries) {
        std::string agenda = e.agenda.str();
        if (e.text.view().size() == 28) {
            e.text = e.text.str() + "  ";
            agenda = kPaymentAgenda;
        }
        if (e.text.view().substr(0, 2) == agenda && e.creditAccount.view().starts_with("343")) agenda = previous;
        if (agenda.empty() || agenda == "  ") agenda = previous;
        if (agenda == "DL") agenda = previous;
        if (e.debitOrder.view().empty()) e.debitOrder = kNoOrder;
        if (e.creditOrder.view().empty()) e.creditOrder = kNoOrder;
        e.agenda = agenda;
        previous = e.agenda.str();
    }
}

std::vector<PrescriptionGroup> PrescriptionGroupsOf(std::span<const tAccountingEntry> entries) {
    std::vector<PrescriptionGroup> groups;
    for (const tAccountingEntry& e : entries) {
        if (groups.empty() || groups.back().number != e.prescriptionNo.view() || groups.back().date != e.date.view())
            groups.push_back({e.prescriptionNo.str(), e.date.str(), 0});
        ++groups.back().lines;
    }
    if (groups.empty()) groups.push_back({});
    return groups;
}

SideSums AttachedSideSums(std::span<const tAccountingEntry> entries) {
    SideSums sums;
    for (const tAccountingEntry& e : entries) {
        if (e.agenda.view() == kSaldoAgenda) continue;
        if (HasAccount(e.debitAccount)) sums.debit += e.amount;
        if (HasAccount(e.creditAccount)) sums.credit += e.amount;
    }
    return sums;
}

Status AttachChosenEntries(std::string_view sourceName, std::string_view journalName, AttachMode mode, bool all,
                           const std::vector<std::string>& chosen) {
    const std::string source = DataPath(sourceName), journal = DataPath(journalName);
    // Held from the reading of the stack to the end of the commit: what
    // another station appends meanwhile waits for the attaching.
    ScopedDataLock journalLock(journal, "W");
    ScopedDataLock sourceLock(source, "W");
    // An attaching cut off earlier is finished before the files are read.
    if (!FinishJournals()) return Status::Failed("");
    std::vector<tAccountingEntry> entries;
    if (Status s = ReadRecords(source, entries); !s) return s;
    if (Status s = CheckWholeRecords(journal, sizeof(tAccountingEntry)); !s) return s;

    std::vector<tAccountingEntry> attached, kept;
    for (const tAccountingEntry& e : entries) {
        const std::string dated = e.prescriptionNo.str() + " " + e.date.str();
        const bool take = all || std::find(chosen.begin(), chosen.end(), e.prescriptionNo.view()) != chosen.end() ||
                          std::find(chosen.begin(), chosen.end(), dated) != chosen.end();
        (take ? attached : kept).push_back(e);
    }
    if (!all) {
        const SideSums sums = AttachedSideSums(attached);
        const Curr difference = Curr::FromRaw(sums.debit - sums.credit);
        if (IsNonZero(difference.ToLongDouble())) {
            BeepMessage("Připojením by byl způsoben nesoulad stran MD-DAL o "_cp +
                        FormatCurrMask("#########.####-", difference) + " korun");
            BeepMessage("Připojení nelze provést pokud neuvedete strany do souladu"_cp);
            BeepMessage("Tato chyba pravděpodobně vznikla přepsáním čísla ÚP při opravách"_cp);
            return Status{};
        }
    }

    // The journal first, the stack second, both in one action: a station
    // killed between them finishes the attaching when it (or another one)
    // next uses the files, and never attaches an entry twice.
    const std::int64_t journalSize = std::max<std::int64_t>(FileSizeRetry(journal), 0);
    JournalAction action("uc01");
    action.Write(journal, journalSize, BytesOf(attached));
    if (mode == AttachMode::Move) {
        if (all) {
            action.Remove(source);
        } else {
            const std::string remainder = DataPath(kAttachRemainder);
            if (Status s = ReplaceWhole(remainder, BytesOf(kept)); !s) return s;
            action.Put(remainder, source);
        }
    }
    return action.Commit();
}

// ---- The pick list of prescriptions ----

TfSeznamUp::TfSeznamUp() : TfRol("fSeznamUp") {}

TfSeznamUp& fSeznamUp() {
    static TfSeznamUp window;
    return window;
}

bool TfSeznamUp::OpenList(std::string_view file) {
    std::vector<tAccountingEntry> entries;
    {
        ScopedDataLock lock(DataPath(file), "R");
        if (Status s = ReadRecords(DataPath(file), entries); !s) {
            ShowMessage(s.error());
            return false;
        }
    }
    groups_ = PrescriptionGroupsOf(entries);
    if (groups_.size() > static_cast<std::size_t>(kMaxPrescriptionGroups)) {
        // Rather than attach by a list that leaves prescriptions out.
        BeepMessage("Účetních předpisů je "_cp + std::to_string(groups_.size()) + ", seznam jich pojme nejvýše "_cp +
                    std::to_string(kMaxPrescriptionGroups) + ". Připojte všechny nebo nejprve část opravte."_cp);
        groups_.clear();
        return false;
    }
    TitlesGiven = true;
    ColumnCount = 4;
    FieldCount = 2;
    ColumnTitles = {"", "Číslo ÚP"_cp, "Datum   ", "Počet řádků"_cp, "Pořadí"_cp};
    const std::string caption = "Seznam UP z "_cp + NamePrefix(file);
    Setup(20, 3, 60, 22, static_cast<int>(groups_.size()), 1, caption, " Insert-označte pro připojení"_cp, 0xD0FFD0, 0);
    SetCaption(caption);
    // Each attaching starts on the first prescription.
    GoToRow(1, static_cast<int>(RowPlacement::kTop));
    return true;
}

std::vector<std::string> TfSeznamUp::MarkedNumbers() const {
    std::vector<std::string> numbers;
    // The list shows the groups in their own order: group i is record i + 1.
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (IsMarked(ListRecord(static_cast<int>(i) + 1))) numbers.push_back(groups_[i].Chosen());
    return numbers;
}

void TfSeznamUp::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text = ColumnTexts[1] + " " + ColumnTexts[2] + ColumnTexts[3] + ColumnTexts[4];
}

void TfSeznamUp::ReadRow(int n) { LastRecordRead = n; }

void TfSeznamUp::FormatRow() {
    const int n = LastRecordRead;
    if (ColumnTexts.size() < 5) ColumnTexts.resize(5);
    if (n < 1 || n > static_cast<int>(groups_.size())) {
        ColumnTexts[1] = ColumnTexts[2] = ColumnTexts[3] = ColumnTexts[4] = "";
        return;
    }
    const PrescriptionGroup& g = groups_[static_cast<std::size_t>(n - 1)];
    ColumnTexts[1] = FitText(g.number, 6);
    ColumnTexts[2] = DateWithDots(g.date);
    ColumnTexts[3] = FormatNum("####", g.lines);
    ColumnTexts[4] = FormatNum("   ####", n);
}

// ---- The menu's operations ----

void AttachEntriesToJournal(std::string_view source, std::string_view journalName) {
    if (ReadOnlyStation()) {
        BeepMessage("Nemáte práva na připojování účetních zápisů"_cp);
        return;
    }
    // A stack that cannot be reached (the data folder gone) is told as what
    // it is, never as an empty one, and before anything else is touched.
    const std::optional<std::int64_t> size = FileSizeTold(DataPath(source));
    if (!size) return;
    std::string journal(journalName);
    AttachMode mode = AttachMode::Copy;
    if (journal.empty()) {
        journal = kDefaultJournal;
        mode = AttachMode::Move;
        JobSetIn(DataPath(""), "UCALLPOC", "");
        EraseFiles(kAccountingWorkFile);
    }
    const std::string state = JobGetIn(DataPath(""), "UC01");
    if (!state.empty()) {
        if (state == "PRENOS") {
            BeepMessage("Nedokončen přenos účetnictví na hlavní počítač"_cp);
            BeepMessage("Potvrďte přenos a teprve pak spusťte tuto akci"_cp);
        } else if (state == "N.OBDOBI") {
            BeepMessage("Nedokončeno nastavení nového období"_cp);
            BeepMessage("Dokončete nastavení nového období a teprve pak spusťte tuto akci"_cp);
        } else {
            BeepMessage("Připojení ÚP z agendy "_cp + state.substr(0, 8) + " nedokončeno"_cp);
        }
        return;
    }
    if (*size <= 0) {
        BeepMessage("Soubor účetnictví z "_cp + NamePrefix(source) + " je prázdný, není co připojovat"_cp);
        return;
    }
    const int choice = ChooseFromList(20, 10, NoHelp, {"Nepřipojovat"_cp, "Podle výběru"_cp, "Všechny"_cp},
                                      "Připojit ÚP z "_cp + NamePrefix(source));
    Status done;
    if (choice == 2) {
        TfSeznamUp& list = fSeznamUp();
        if (!list.OpenList(source)) return;
        list.ShowModal();
        // Closing the list without marks is no cancel: nothing is chosen.
        const std::vector<std::string> chosen = list.MarkedNumbers();
        list.Finish();
        done = AttachChosenEntries(source, journal, mode, false, chosen);
    } else if (choice == 3) {
        done = AttachChosenEntries(source, journal, mode, true, {});
    }
    if (!done && !done.error().empty()) ShowMessage(done.error());
}

void EditUnattachedEntries(std::string_view file) {
    if (ReadOnlyStation()) {
        BeepMessage("Nemáte práva na opravy dat"_cp);
        return;
    }
    const std::string path = DataPath(file);
    const std::optional<std::int64_t> size = FileSizeTold(path);
    if (!size) return;
    if (*size <= 2) {
        BeepMessage("Dávka je prázdná -> není co opravovat"_cp);
        return;
    }
    // Held until the browse is closed: the stack does not change under the
    // correction, and its new content goes in place under the same lock.
    ScopedDataLock lock(path, "W");
    if (!FinishJournals()) return;
    std::vector<tAccountingEntry> entries;
    if (Status s = ReadRecords(path, entries); !s) {
        ShowMessage(s.error());
        return;
    }
    NormaliseForCorrection(entries);
    if (Status s = ReplaceWhole(std::string(kCorrectionCopy), BytesOf(entries)); !s) {
        ShowMessage(s.error());
        return;
    }
    TfUc& browse = fUc();
    browse.OpenEntries("00000101", "=" + std::string(kCorrectionCopy));
    ParSet(DataPath("par\\dphint.par"), "Agenda", file);
    browse.GoToRow(browse.GetRowCount(), static_cast<int>(RowPlacement::kBottom));
    for (;;) {
        browse.ShowModal();
        if (browse.CheckBalance()) {
            std::vector<tAccountingEntry> rows = browse.Entries();
            std::erase_if(rows, [](const tAccountingEntry& e) { return !IsNonZero(Curr::FromRaw(e.amount).ToLongDouble()); });
            if (Status s = ReplaceWhole(path, BytesOf(rows)); !s) ShowMessage(s.error());
            break;
        }
        if (!AskYesNo(10, 10, "Nesouhlasí strany, chcete je opravit"_cp)) break;
    }
    browse.Finish();
    CloseLookupsAndFlush();
}

void InstallUnattachedEntries() {
    Modules().Register(handover::kEditUnattachedEntries, [](std::string_view file) { EditUnattachedEntries(file); });
    Modules().Register(handover::kPrintUnattachedEntries, [](std::string_view file) { PrintUnattachedEntries(file); });
    Modules().Register(handover::kAttachEntriesToJournal,
                       [](std::string_view source, std::string_view journal) { AttachEntriesToJournal(source, journal); });
}

}  // namespace zido

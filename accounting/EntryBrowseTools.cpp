// The pop-up menu of the entry browse and its tools.
#include <filesystem>

#include "accounting/EntryBrowse.h"
#include "accounting/EntryTools.h"
#include "accounting/PrescriptionListing.h"
#include "platform/forms/string_grid.h"
#include "platform/os/files.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Look.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The service items: disabled until Ctrl + right click on the grid.
constexpr std::string_view kServiceItems[] = {"e1", "f1", "p1", "h1", "i1", "j1", "k1", "m1", "vyberdatum1", "KontrolaMDDal1"};
// Key file in the data folder: ForceAgendaClick reads its proposed agenda from it and
// TextModeClick stores the chosen text mode in it.
constexpr std::string_view kToolKeys = "par\\dphint.par";
// Both parameters are ignored, so the date dialogs show the same topic whichever field asks for
// help.
void DateHelp(int, std::string&) { ShowHelpTopic("UZ\\UZ", "Změny datumu"_cp); }

}  // namespace

// Items are found by name throughout: names are added first, then captions and actions are bound
// to them, then the order is set and the service items are switched off. A new tool therefore
// needs the same name in each step that concerns it.
void TfUc::SetUpToolMenu() {
    for (const char* name : {"Kontroladatumu1", "Zmnadatumu1", "ExportproPAP1", "O1", "N1", "p1", "m1", "vyberdatum1",
                             "KontrolaMDDal1", "Upravky1", "ExpUC"})
        PopupMenu1.Add(name, name);
    // Each row gives the name, the caption and the action. N1 has the caption "-" and no action,
    // which makes it a separator line. The actions capture this window, so they may only run while
    // it exists.
    SetUpPopupItems(PopupMenu1, {{"A1", "Opis", [this] { ListingClick(); }},
                                 {"b1", "Setřízení zápisů"_cpv, [this] { SortClick(); }},
                                 {"c1", "Vnucení příznaku agendy"_cpv, [this] { ForceAgendaClick(); }},
                                 {"d1", "Nastavení způsobu vkládání textu"_cpv, [this] { TextModeClick(); }},
                                 {"Kontroladatumu1", "Kontrola datumu", [this] { DateCheckClick(); }},
                                 {"Zmnadatumu1", "Záměna datumu"_cpv, [this] { DateExchangeClick(); }},
                                 {"ExportproPAP1", "Export pro PAP", [this] { ExportproPAP1Click(); }},
                                 {"O1", "Oprava datumu - rok 2000", [this] { DateRepairClick(); }},
                                 {"N1", "-", {}},
                                 {"e1", "Přepočet na EURa"_cpv, [this] { EuroClick(); }},
                                 {"f1", "Vlož záznam"_cpv, [this] { ShowOrder4(0); }},
                                 {"p1", "Přečíslování UP"_cpv, [this] { RenumberClick(); }},
                                 {"h1", "Oprava rozdílu 0.00"_cpv, [this] { RoundClick(); }},
                                 {"i1", "Úprava PS "_cpv, [this] { OpeningGroupsClick(); }},
                                 {"j1", "Přeúčtování Kavur 811"_cpv, [this] { Repost811Click(); }},
                                 {"k1", "221200-221700", [this] { Repost221200Click(); }},
                                 {"m1", "Oprava délky textu"_cpv, [this] { PadTextsClick(); }},
                                 {"vyberdatum1", "vyberdatum", [this] { DateRangeClick(); }},
                                 {"KontrolaMDDal1", "Kontrola MD-Dal", [this] { PairingCheckClick(); }},
                                 {"Upravky1", "Uprav šířky"_cpv, [this] { ColumnWidthsClick(); }},
                                 {"ExpUC", "Export UC Kavur", [this] { SpreadsheetClick(); }}});
    PopupMenu1.Arrange({"A1", "b1", "c1", "d1", "Kontroladatumu1", "Zmnadatumu1", "ExportproPAP1", "O1", "N1", "e1", "f1",
                        "p1", "h1", "i1", "j1", "k1", "m1", "vyberdatum1", "KontrolaMDDal1", "Upravky1", "ExpUC"});
    // The service items start disabled and wait for GridCtrlRightClick. Find may give null, so a
    // name without an item is passed over.
    for (std::string_view name : kServiceItems)
        if (forms::MenuItem* item = PopupMenu1.Find(name)) item->SetEnabled(false);
    // g1 gets no action above, so it is hidden rather than left as an item that does nothing.
    if (forms::MenuItem* unused = PopupMenu1.Find("g1")) unused->SetVisible(false);
}

// Enables the whole service list at once, including e1, which EuroClick disables again after its
// run.
void TfUc::GridCtrlRightClick() {
    for (std::string_view name : kServiceItems)
        if (forms::MenuItem* item = PopupMenu1.Find(name)) item->SetEnabled(true);
}

// file_ keeps the form given to OpenEntries, perhaps with a leading '='. The lock check and the
// file copy need the resolved path, so they go through here.
std::string TfUc::BrowsedPath() const {
    return SetUpFilePath(file_);
}

// Element i goes to row i + 1, so the vector must hold the entries from row 1 on without gaps, as
// Entries() gives them. A filtered vector would overwrite the wrong rows, and a shorter one leaves
// the later rows as they were. WriteRecord takes its data from rec_, which afterwards holds the
// last entry written.
void TfUc::WriteBack(const std::vector<tAccountingEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        rec_ = entries[i];
        WriteRecord(static_cast<int>(i) + 1);
    }
    ChangedFlag = true;
    Redraw();
}

// The row numbers are collected before the marks are cleared, because the marks decide the scope.
// With unmark false the marks stay, and clearing them is left to the caller, as in
// DateExchangeClick.
std::vector<int> TfUc::ToolRows(bool unmark) {
    std::vector<int> rows;
    for (const ShownRow row : RowsToActOn(MarkedCount > 0 ? RowScope::kMarked : RowScope::kAll)) rows.push_back(row.n);
    if (unmark) ClearMarks();
    return rows;
}

// Without marks the browsed file itself is listed. With marks, the marked records are first
// gathered into a work file and that file is listed in its place; the marks are kept.
void TfUc::ListingClick() {
    if (MarkedCount <= 0) {
        PrintUnattachedEntries(file_);
        Redraw();
        return;
    }
    std::string bytes;
    for (const ShownRow row : MarkedRows()) {
        ReadRecord(row.n);
        // The records are joined as raw bytes with nothing between them, so three marked rows give
        // exactly three times sizeof rec_ bytes.
        bytes.append(reinterpret_cast<const char*>(&rec_), sizeof rec_);
    }
    const std::string copy = "OPrava.wrk";
    // A failed write must end here, or the listing could show whatever an earlier run left in the
    // work file.
    if (const int rc = WriteWholeFile(copy, bytes)) {
        ShowMessage("Chyba "_cp + std::to_string(rc) + " při zápisu souboru "_cp + copy);
        return;
    }
    // The leading '=' marks a literal path, so the name is not looked up in the data folder.
    PrintUnattachedEntries("=OPRava.wrk");
    Redraw();
}

// Sorting moves entries to other rows and rewrites the whole file, so it is refused while
// WhoHoldsFile names a holder.
void TfUc::SortClick() {
    if (const std::string holder = WhoHoldsFile(BrowsedPath()); !holder.empty()) {
        ShowMessage("Se souborem se pracuje");
        return;
    }
    if (RowCount < 2) return;
    const int key = ChooseFromList(10, 10, NoHelp,
                                   {"Agenda", "Účetní předpis"_cp, "Text", "Účet MD"_cp, "Středisko MD"_cp,
                                    "Zakázka MD"_cp, "Účet Dal"_cp, "Středislo Dal"_cp, "Zakázka DAL"_cp,
                                    "Částka"_cp, "Datum", "Pár.údaj"_cp},
                                   "Setřídit dle"_cp);
    // Keys count from 1 in the order of the list; a result outside the range ends the tool before
    // anything is read or written.
    if (key < 1 || key > kEntrySortKeys) return;
    ReadRecord(CurrentRow >= 1 ? CurrentRow : 1);
    const std::string remembered = rec_.prescriptionNo.str() + rec_.lineNo.str();
    std::vector<tAccountingEntry> entries = Entries();
    std::string failure;
    // The sort works on the copy in memory, so a failure leaves the file as it was.
    if (!SortEntries(entries, key, failure)) {
        ShowMessage(failure);
        return;
    }
    WriteBack(entries);
    ReopenFile();
    // If several entries share the remembered number, the first of them in the new order becomes
    // the current row.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].prescriptionNo.str() + entries[i].lineNo.str() == remembered) {
            GoToRow(static_cast<int>(i) + 1, static_cast<int>(RowPlacement::kKeepGridRow));
            break;
        }
    Redraw();
}

// Works on all entries, whatever is marked. The stored agenda is only a proposal; the answer is
// put in upper case and fitted to the two characters of the field. The file is written only if
// ForceAgenda reports at least one change.
void TfUc::ForceAgendaClick() {
    std::string agenda = PadText(UpperCz(ParGet(DataPath(kToolKeys), "Agenda").substr(0, 2)), 'L', ' ', 3);
    if (!AskValues(10, 10, NoHelp, {"Agenda", agenda}, "Zvolte agendu")) return;
    agenda = FitText(UpperCz(DialogResults(1)), 2);
    std::vector<tAccountingEntry> entries = Entries();
    if (ForceAgenda(entries, agenda) > 0) WriteBack(entries);
}

void TfUc::TextModeClick() {
    const std::string names[] = {"Psát text"_cp, "Vkládat texty T1"_cp, "Vkládat názvy z Obch.partnerů"_cp,
                                 "Vkládat předkontace z číselníku 11"_cp};
    std::vector<std::string> items;
    // The star marks the mode now in use; modes count from 1, so textMode_ 3 stars the third item,
    // index 2.
    for (int i = 0; i < 4; ++i) items.push_back((textMode_ == i + 1 ? "*" : " ") + names[i]);
    int chosen = ChooseFromList(10, 10, NoHelp, items, "Zvol způsob vstupu do textu"_cp);
    // Leaving the list without a valid choice selects mode 1, typing the text, and that is stored
    // as well.
    if (chosen < 1 || chosen > 4) chosen = 1;
    textMode_ = chosen;
    ParSet(DataPath(kToolKeys), "UP DoTextu", std::to_string(chosen));
    ParFlush();
}

// Reports the entries whose date does not fit the period entered and changes none of them. The
// marked rows are tested, or all rows if none is marked, and the marks are cleared.
void TfUc::DateCheckClick() {
    if (!AskValues(10, 10, DateHelp, {"MMRR nebo RR", Spaces(6)}, "Zadej měsíc a rok nebo jen rok"_cp)) return;
    const std::string mask = DateMask(DialogResults(1));
    const std::vector<int> rows = ToolRows();
    OpenReport("UcErrDat", 100);
    // The counter starts above an ordinary page length so that the first line reported brings a
    // heading with it. The heading takes 6 lines; with PageLines at 60, entries are printed at
    // counts 6 to 60, which makes 55 to a page.
    int counter = 100, page = 0;
    for (int n : rows) {
        ReadRecord(n);
        if (MatchStarMask(FitText(rec_.date.view(), 6), mask)) continue;
        if (Settings().PageLines < counter) {
            // The form feed comes only between pages, so the report does not open with a blank
            // one.
            if (page > 0) ReportLine(std::string(1, kReportFormFeed));
            ++page;
            ReportLine("");
            ReportLine("");
            ReportLine("Seznam účetních zápisů se špatným datumem "_cp + Spaces(6) + "Datum: " + TodayText() + " List:" +
                       FormatNum("###", page));
            ReportLine("");
            ReportLine("  poř. up     čř text                                   částka  DD.MM.RR"_cp);
            ReportLine(std::string(72, '-'));
            counter = 6;
        }
        ReportLine(DateCheckLine(n, rec_));
        ++counter;
    }
    CloseReport();
    // A file of two bytes or less counts as an empty report and is not opened.
    if (FileSizeRetry("UcErrDat.txt") > 2) ShowReport("UcErrDat");
    Redraw();
}

// Runs in a fixed order: the periods are settled, the file is copied, the masks are noted beside
// the copy, the dates are exchanged in memory, and only then are rows written.
void TfUc::DateExchangeClick() {
    std::string oldMask, newMask;
    std::string oldAnswer = Spaces(6), newAnswer = Spaces(6);
    for (;;) {
        // The old period may name dates that are no days, to mend them; the
        // new one is a month that exists, or a year.
        if (!AskCheckedValues(
                10, 10, DateHelp,
                {"Starý měsíc a rok nebo jen rok"_cp, oldAnswer, "Nový měsíc a rok nebo jen rok"_cp, newAnswer},
                "Zadej MMRR nebo RR", {PairKind{.pair = 2, .kind = ValueKind::kMonthYear}}))
            return;
        // The answers are kept outside the loop so that the dialog offers them again when the user
        // chooses to correct them.
        oldAnswer = DialogResults(1);
        newAnswer = DialogResults(2);
        oldMask = DateMask(oldAnswer);
        newMask = DateMask(newAnswer);
        // A mask beginning with "****" fixes the year only. Both masks must be equally narrow:
        // going from a year to a month, or from a month to a year, raises a question, as does a
        // mask of six stars, which fixes nothing.
        std::string question;
        if (oldMask == "******" || newMask == "******")
            question = "Staré nebo nové období není určeno, opravit"_cp;
        else if (oldMask.starts_with("****") && !newMask.starts_with("****"))
            question = "Nové období je širší než staré, opravit"_cp;
        else if (newMask.starts_with("****") && !oldMask.starts_with("****"))
            question = "Staré období je širší než nové, opravit"_cp;
        if (question.empty()) break;
        // Yes returns to the dialog for correction; No ends the tool before any file is touched.
        if (!AskYesNo(10, 10, question)) return;
    }
    // The browsed file is kept as it was in a folder of its own.
    const std::string folder = DataPath(StampNow() + "\\");
    ForceFolders(folder);
    // Without the copy there is no way back to the old dates, so a failure here stops the
    // exchange.
    if (const int rc = CopyFileOver(BrowsedPath(), folder + "UC01.dta")) {
        ShowMessage("Chyba "_cp + std::to_string(rc) + " při zálohování souboru do "_cp + folder +
                    "; datumy nebyly změněny."_cp);
        return;
    }
    ParSet(folder + "ZMENY.par", "Puvodni", oldMask);
    ParSet(folder + "ZMENY.par", "Zmenena", newMask);
    ParFlush();
    // Either every date is exchanged or, when one of them would become a
    // day that does not exist, none; the copy above stays either way.
    const std::vector<int> rows = ToolRows(false);
    std::vector<tAccountingEntry> entries;
    entries.reserve(rows.size());
    for (int n : rows) {
        ReadRecord(n);
        entries.push_back(rec_);
    }
    // ExchangeDates alters the entries in place, so the old values are kept to tell which rows
    // really changed. In all three vectors index i stands for the same row, rows[i].
    const std::vector<tAccountingEntry> before = entries;
    const std::vector<std::string> noDays = ExchangeDates(entries, rows, oldMask, newMask);
    if (!noDays.empty()) {
        std::string text = "Záměnou by vznikly neexistující dny, žádné datum nebylo změněno (řádek, předpis, čř, datum):"_cp;
        for (const std::string& line : noDays) text += "\n" + line;
        ShowMessage(text);
        Redraw();
        return;
    }
    // The marks are cleared only now, so a refused exchange leaves the selection in place for
    // another try.
    ClearMarks();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows whose date stayed the same are not rewritten, and ChangedFlag is set only if at
        // least one row was.
        if (entries[i].date.view() == before[i].date.view()) continue;
        rec_ = entries[i];
        WriteRecord(rows[i]);
        ChangedFlag = true;
    }
    Redraw();
}

void TfUc::DateRepairClick() {
    std::vector<tAccountingEntry> entries = Entries();
    RepairDates(entries);
    WriteBack(entries);
}

// A zero rate means no conversion. The rate is applied to the whole file, whatever is marked.
void TfUc::EuroClick() {
    const long double rate = static_cast<long double>(Settings().EuroRate);
    if (RowCount > 0 && IsNonZero(rate)) {
        std::vector<tAccountingEntry> entries = Entries();
        ConvertToEuro(entries, rate);
        WriteBack(entries);
    }
    // A second run would apply the rate to amounts already converted, so the item is disabled
    // until the next Ctrl + right click.
    if (forms::MenuItem* item = PopupMenu1.Find("e1")) item->SetEnabled(false);
    ShowMessage("Případný rozdíl oprav na účtu 431"_cp);
}

void TfUc::RenumberClick() {
    std::vector<tAccountingEntry> entries = Entries();
    RenumberByMonth(entries);
    WriteBack(entries);
}

void TfUc::RoundClick() {
    std::vector<tAccountingEntry> entries = Entries();
    RoundAmounts(entries);
    WriteBack(entries);
}

void TfUc::OpeningGroupsClick() {
    std::vector<tAccountingEntry> entries = Entries();
    CancelBalancedOpeningGroups(entries);
    WriteBack(entries);
    ReopenFile();
    Redraw();
}

void TfUc::Repost811Click() {
    std::vector<tAccountingEntry> entries = Entries();
    Repost811(entries);
    WriteBack(entries);
}

// Takes the marked rows only and rewrites each in its place through rec_; with no marks no entry
// is written. The marks are cleared after the loop, since they supply its rows.
void TfUc::Repost221200Click() {
    for (const ShownRow row : MarkedRows()) {
        ReadRecord(row.n);
        Repost221200(rec_);
        WriteRecord(row.n);
    }
    ClearMarks();
    ChangedFlag = true;
    Redraw();
}

void TfUc::PadTextsClick() {
    std::vector<tAccountingEntry> entries = Entries();
    PadTexts(entries);
    WriteBack(entries);
}

// Writes the entries of a date range to a separate file; the browsed file is only read.
void TfUc::DateRangeClick() {
    std::string name = "ucall.001";
    // Leaving this question does not end the tool; the export is given up only by leaving the date
    // range below.
    if (AskText(10, 10, "Soubor", name)) name = RemoveBlanks(name);
    std::string from, to;
    if (!AskDateRange(DataPath("uc.par"), "Interval", from, to)) return;
    std::string bytes;
    for (const tAccountingEntry& e : EntriesInRange(Entries(), from, to))
        bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    if (const int rc = WriteWholeFile(name, bytes))
        ShowMessage("Chyba "_cp + std::to_string(rc) + " při zápisu souboru "_cp + name);
    Redraw();
}

// The report is opened even when the check yields no lines, unlike the one of DateCheckClick.
void TfUc::PairingCheckClick() {
    OpenReport("MD-Dal", 100);
    for (const std::string& line : PairingCheckLines(Entries())) ReportLine(line);
    CloseReport();
    ShowReport("MD-Dal");
    Redraw();
}

void TfUc::ColumnWidthsClick() {
    if (!sgRol) return;
    int total = 0;
    for (int c = 1; c <= ColumnCount; ++c) {
        // Grid column 1 is therefore field 2, the prescription, and column 11 is field 12, the
        // date.
        const int field = c + 1;  // the agenda is not listed
        int chars = FieldColumnChars(field) + 1;
        if (field == 12) ++chars;  // the date
        // The cast drops the fraction. For example, 10 characters at a cell width of 7 and a scale
        // of 1.25 make 87.5, which is stored as 87.
        const int width = static_cast<int>(chars * CellWidth() * DisplayScale());
        sgRol->SetColWidth(c, width);
        total += width;
    }
    // The sum starts at column 1, so column 0 is not in it; the 50 is added on top of the listed
    // columns.
    sgRol->SetWidth(total + 50);
    Redraw();
}

// The export runs before the target is asked for, so cancelling the chooser skips only the copy.
void TfUc::SpreadsheetClick() {
    ExportToExcel();
    TfInOut& chooser = fInOut();
    chooser.Prepare("Kavur", "x:\\wrk\\*.*");
    chooser.ShowModal();
    if (!chooser.Confirmed()) return;
    const std::string target = RemoveBlanks(chooser.FullName());
    if (const int rc = CopyFileOver("XLS\\OPR.CSV", target)) {
        ShowMessage("Chyba "_cp + std::to_string(rc) + " při kopírování do souboru "_cp + target);
        return;
    }
    ShowMessage("Hotovo");
}

}  // namespace zido

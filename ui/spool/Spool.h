// The list of stored reports ('Seznam tiskových sestav', window TfSpool).
//
// The text reports the modules write stay in the working folder after they
// were shown. This list shows them with their size, date, a readable title
// from the program folder's "listw.tab" and the folder where each lies; it
// opens one in the report viewer (Enter, Space, double click), deletes one
// (F8), sorts the list by a column (a click on its title or the menu), and
// runs a few maintenance commands from its menu: lengthening the lines of a
// report, naming invoice archives, joining and splitting archives, and
// scrambling or unscrambling every listed report and the scanned documents
// of the data folder (the last ones enabled by Ctrl + right click).
//
// "_sestavy.kde" in the working folder (optional, lines of folder prefixes
// such as 'F:\ARCHIV\') lists the reports of those folders instead.
//
// TfSpool is a record-file window without a data file: its rows are entries
// of a table in memory, filled by LoadList before the window is shown and
// freed by Finish.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Handover.h"
#include "services/common/filesort.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
// One stored report, one row of the list.
struct tSpoolEntry {
    PStr<30> name;      // file name without its extension, upper case, padded with blanks
    std::int32_t size;  // thousands of bytes: bytes / 1000 + 1
    PStr<6> date;       // 'DDMMYY'
    PStr<45> title;     // from "listw.tab", padded with blanks
    PStr<50> folder;    // where the file lies, with a final '\'
};
// The record of the column sort: the key, then the entry.
struct tSpoolSortRecord {
    PStr<50> key;
    tSpoolEntry entry;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSpoolEntry, 139);
ZIDO_RECORD_SIZE(tSpoolSortRecord, 190);

// The fields of a row; the widths are those of the list's columns.
inline constexpr RecordField kSpoolEntryFields[] = {
    {.offset = offsetof(tSpoolEntry, name), .caption = "Soubor", .mask = "X", .width = 30, .row = 2},
    {.offset = offsetof(tSpoolEntry, size), .caption = " Velikost ", .mask = "#########I", .width = 9, .row = 3},
    {.offset = offsetof(tSpoolEntry, date), .caption = "DD.MM.RR  ", .mask = "d", .width = 8, .row = 4},
    {.offset = offsetof(tSpoolEntry, title), .caption = "Název sestavy"_cpv, .mask = "X", .width = 45, .row = 5},
    {.offset = offsetof(tSpoolEntry, folder), .caption = "Kde leží"_cpv, .mask = "X", .width = 50, .row = 6},
};
ZIDO_RECORD_FIELDS(tSpoolEntry, kSpoolEntryFields);

// Entries the table holds; the 1001st and later reports all land in the last.
inline constexpr int kSpoolCapacity = 1000;
// Lines of "listw.tab" whose titles are taken.
inline constexpr int kTitleLines = 2000;
// The name a deleted entry gets.
inline constexpr std::string_view kDeletedName = "########";
// The length "Sprav délku vět" brings every line of a report to.
inline constexpr int kFixedLineLength = 140;

// ---------------------------------------------------------------------------
// The rules of the list, on plain values.

// The name shown for a report file: the file name without its last four
// characters (".txt"), padded with blanks to 30, in upper case, with the
// 'L' of a first "ARL" turned into 'l'.
std::string SpoolName(std::string_view fileName);
// The size shown: thousands of bytes, bytes / 1000 + 1.
std::int32_t SpoolSize(std::int64_t bytes);
// Whether a name pattern of "listw.tab" (its columns 1-8) stands for a name
// (its first 8 characters): the same length, each place equal or '*' on
// either side.
bool SpoolPatternMatches(std::string_view pattern, std::string_view name);
// The title a line of "listw.tab" gives: 45 characters from column 19 when
// column 18 is '|', else from column 10, padded with blanks.
std::string SpoolTitleOfLine(std::string_view line);
// Gives every entry the title of the last of the first 2000 lines whose
// pattern matches its name.
void ApplySpoolTitles(std::vector<tSpoolEntry>& entries, const std::vector<std::string>& titleLines);

// The key of the column sort (column 1 name, 2 size, 3 date as 'YYMMDD', 4
// title, 5 folder), followed by the row number so that equal values keep
// their order; at most 50 characters (the folder leaves no room for the
// row number).
std::string SpoolSortKey(const tSpoolEntry& entry, int column, int row);
enum class SortDirection { kAscending, kDescending };
// Sorts the entries by a column through the file-backed sort; the entries
// stay as they were when the sort fails.
SortResult SortSpoolEntries(std::vector<tSpoolEntry>& entries, int column, SortDirection direction);

// The archive joined with an archive named with "AR1" at columns 3-5: the
// name (its trailing blanks cut) with 'l' at column 5; empty for a name
// that is no such archive.
std::string ArchivePartner(std::string_view name);
// The lines of "listw.tab" after a join: every line with "AR1" at columns
// 3-5 (in any case) gets 'l' at column 5.
std::vector<std::string> MarkJoinedArchives(std::vector<std::string> lines);
// The lines of "listw.tab" after the names of the invoice archives were
// taken over from a code file (lines of code in columns 1-4 and name in
// columns 5-34): the line of an archive keeps its first 18 characters and
// gets the name; an archive without a line gets prefix + code + "|" +
// group + "|" + name. Empty lines are dropped.
std::vector<std::string> TransferArchiveNames(std::vector<std::string> lines, const std::vector<std::string>& codes,
                                              std::string_view prefix, std::string_view group);
// Where the halves of a split report go: the path up to its extension
// without the name's last character ('C:\X\MZARl.txt' -> 'C:\X\MZAR').
std::string SplitBase(std::string_view path);

// ---------------------------------------------------------------------------
// What the list takes from the business-partner list of the company-data
// subsystem: the scrambling of the marked partners of a partner file of the
// data folder, whole and once (GDPR.PAR records it). That subsystem
// registers it; without it the command "Zašifruj  ORG a DOKLADY" converts
// nothing and says so.
namespace handover {
inline constexpr Handover<void(std::string_view file)> kPartnerScrambling{"TfOrg.ScrambleMarked"};
}
inline constexpr std::string_view kNoPartnerList = "Seznam obchodních partnerů chybí, nic se nepřevedlo"_cpv;

// ---------------------------------------------------------------------------

class TfSpool : public TfSoub {
public:
    TfSpool();

    // Fills the table from the report files and sets the window up; false
    // (after a message) when it could not be loaded. The caller then shows
    // the window modally and calls Finish.
    bool LoadList();

    // What the owner and the tests read.
    const std::vector<tSpoolEntry>& Entries() const { return entries_; }
    forms::PopupMenu& Menu() { return PopupMenu1; }

    // ---- the overridden operations ----
    void Finish() override;
    void RowText(int row, std::string& text) override;
    void ReadRecord(int n) override;
    void ReadRow(int n) override;
    void WriteRecord(int n) override;
    void EditRecord() override;
    // The list's entries are the stored reports, not records typed in an
    // edit window: saved values have nothing to go into.
    void ApplySavedValues(int) override {}
    void Help(int arg) override;
    void KeyF5(int arg) override;
    void DeleteRecord(int arg) override;
    void GridCtrlRightClick() override;
    void SortByColumn(int column) override;

    // ---- the commands of the menu ----
    void FixLineLength();
    void TakeOverArchiveNames(std::string_view codeFile, std::string_view prefix, std::string_view group);
    enum class JoinOrder { kOneThenL, kLThenOne };
    void JoinArchives(JoinOrder order);
    void SplitArchive();
    enum class Layer { kAdd, kRemove };
    void ScrambleReports(Layer layer);
    void ScrambleDocuments(Layer layer);

private:
    void BuildMenu();
    // Fills the table from the folders and "listw.tab"; false after a message.
    bool LoadEntries();
    void SetUpWindow();
    // The path of the current row's report without its extension; empty
    // when the list has no rows.
    std::string CurrentReport();
    // The commands that Ctrl + right click enables.
    std::vector<forms::MenuItem*> GuardedItems() const;
    void SetGuardedItems(bool enabled);

    std::vector<tSpoolEntry> entries_;
    tSpoolEntry rec_{};
    tSpoolEntry shown_{};
    // The direction of the next date sort flips at every date sort, for the
    // whole run; the first date sort is ascending.
    SortDirection date_direction_ = SortDirection::kDescending;
};

// The one list of stored reports of the program.
TfSpool& fSpool();

// Shows the list: loaded, shown modally and finished (Ctrl+F2 in the lists
// and dialogs, the main window's report button).
void ShowStoredReports();

// Gives the list to the entry dialogs (Ctrl+F2) and to the main window's
// report button.
void InstallStoredReports();

}  // namespace zido

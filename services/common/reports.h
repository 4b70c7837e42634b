// Text reports: the writer of every listing of the program.
//
// A module writes its listing as a plain text file "<name>.TXT" (code page
// 1250, lines of one width ended by CR LF) in the working folder, with a
// semicolon-separated copy "XLS\<name>.CSV" for spreadsheets, and then shows
// it in the report viewer:
//
//     OpenReport("MZ38", 132);
//     ReportPageHeader(1);
//     ReportLine(...);  ReportCsvLine("a;b;c");
//     CloseReport();
//     ShowReport("MZ38");
//
// One report is open at a time in the whole program. Lines are padded with
// blanks or cut to the width; a line that begins with a form feed starts a
// page and is counted; while the personal-data scrambling switch is on each
// line is scrambled after padding, so every line keeps the width in bytes.
// The CSV copy gets exactly what the caller writes, never padded or
// scrambled.
//
// Both files are written beside their place under temporary names and put
// in place by CloseReport (or by the next OpenReport, which closes a report
// left open), so a report whose writing fails never replaces the earlier
// file of that name with a half-written one.
//
// Beside it stands the fixed-line text file tTxtD, whose lines all have one
// length, so that any line can be rewritten in place by its number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "services/common/Handover.h"

namespace zido {

// Control characters inside report lines, as the viewer and the printing
// read them.
inline constexpr char kReportFormFeed = '\x0C';     // as the first character: a new page
inline constexpr char kReportElite = '\x0E';        // SO: elite pitch
inline constexpr char kReportCondensed = '\x0F';    // SI: condensed pitch
inline constexpr char kReportNormalPitch = '\x12';  // DC2: normal pitch
inline constexpr char kReportCashDrawer = '\x07';   // BEL: opens the cash drawer on a printer port
inline constexpr char kReportCutPaper = '\x10';     // DLE: cuts the paper on a printer port

// Opens a new report, replacing any earlier one of the name when it is
// closed. 'MZ38' gives MZ38.TXT in the working folder and the copy
// XLS\MZ38.CSV; 'ABC\DEF' gives ABC\DEF.TXT and XLS\DEF.CSV; a leading '*'
// ('*C:\out\x\LIST') turns the copy off and creates the folders of the path.
// The width (characters per line) is held to 1 .. 255. A report file that
// cannot be created is reported ('Err  5 MZ38.TXT') and the report is not
// open. A report still open is closed first, as CloseReport closes it: what
// it wrote stays (a report is never lost); when that close fails, its
// message is shown and the new report is opened all the same.
void OpenReport(std::string_view name, int width);
// Writes one line. Failures (also a report that is not open) end the
// current action (ActionFailed) and the report is dropped.
void ReportLine(std::string_view text);
// Writes one line to the CSV copy; nothing when the copy is off.
void ReportCsvLine(std::string_view text);
// A line put together in place, where the report collects its lines, for a
// long report of many lines: ReportLineRoom gives room for a line of up to
// `size` characters (and at least the width), ReportLineWritten takes what
// was written up to `end` as ReportLine takes a line. The same for the CSV
// copy (room of its own while the copy is off, where the line is left).
// Nothing else is written to the file between the two calls.
char* ReportLineRoom(std::size_t size);
void ReportLineWritten(const char* end);
char* ReportCsvRoom(std::size_t size);
void ReportCsvWritten(const char* end);
// Puts both files in their place and erases what stayed empty: an empty
// copy, and an empty report with its companion "<name>.txz".
void CloseReport();
// Drops the report open, as a writer that failed leaves it: neither file
// replaces the earlier one of its name, and nothing is told (the failure
// that stopped the writer is its one message).
void DropReport();

// Lines written that begin with a form feed; readable after CloseReport
// until the next OpenReport.
std::int32_t ReportPageCount();
std::int32_t ReportLineCount();

// The common page header of the writers: a line holding a form feed alone
// (a new page), an empty line, and the title line: the station's report
// heading MONPAR (Settings().MONPAR, 24 characters), 81 blanks, "D:" and today as 'DD.MM.YY', " L:" and the writer's
// page number right-aligned in 4 characters. A few writers put a blank after
// "D:".
enum class HeaderDate { kNoBlank, kBlank };
std::string ReportTitleLine(int page, HeaderDate form = HeaderDate::kNoBlank);
// The same with another number of blanks between the heading and "D:".
std::string ReportTitleLine(int page, HeaderDate form, int gap);
// The title line up to its page number (ending in " L:"), for a writer of
// many pages that puts the number after it page by page.
std::string ReportTitleStart(HeaderDate form, int gap);
void ReportPageHeader(int page, HeaderDate form = HeaderDate::kNoBlank);

// The report viewer shows and prints a report by its name without the
// extension. The viewer window registers it; until then ShowReport shows
// nothing and the report stays in the working folder.
namespace handover {
inline constexpr Handover<void(std::string_view name)> kReportViewer{"ShowReport.Viewer"};
}
void ShowReport(std::string_view name);
// The print density a report of this run prints with, in place of the
// station's ("Hustota" of "REGISTRY.DTA"), which stays as it is: a report
// made for a density of its own says so before it is shown. 0: none set.
void SetReportDensity(std::string_view name, int density);
int ReportDensity(std::string_view name);

// A fixed-line text file: every line is the line length in characters
// followed by CR LF, so line n (from 1) starts at byte (n - 1) x (length + 2).
struct tTxtD {
    os::File file;
    std::int32_t lineLength = 0;
    std::int32_t lineCount = 0;
    std::string name;  // as passed to TxtDOpen
};

// The longest line a fixed-line file may have.
inline constexpr int kTxtDMaxLine = 998;

// Opens the file (a program path), taking its line length and count from
// its first lines (from its first line alone when it has only one); a
// missing or empty file is created with lines of 132.
void TxtDOpen(tTxtD& f, std::string_view name);
// Writes line n (1 .. count + 1; any other n is ignored) padded or cut to
// the line length after its leading blanks are removed, scrambled while the
// switch is on.
void TxtDWriteLine(tTxtD& f, int n, std::string_view text);
void TxtDClose(tTxtD& f);

// The line length of a fixed-line text file, found as a CR LF at the same
// length twice within its first 999 bytes (491 when there is none; 0 when
// the file cannot be opened), and through count its number of lines.
int LineLengthAndCount(std::string_view name, int& count);
// The same with only the first CR LF (from position 1 to 490).
int FirstLineLengthAndCount(std::string_view name, int& count);

}  // namespace zido

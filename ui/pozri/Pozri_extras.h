// The report viewer's extras that rework the open report or turn it into
// other files: the line editor over the current line, re-encoding between
// code page 1250 and the Kamenický DOS code page, translation of lines
// through the dictionary into a file, the payment-order work file built
// from marked lines of a payment listing, and one file per page.
//
// The viewer reaches them through its hand-overs (ui/pozri/Pozri_.h), which
// InstallViewerExtras registers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

class TfPozri;

// ---------------------------------------------------------------------------
// A text file that lines of the open report are written into.

enum class LinesFileWay { kCreate, kAppend };
struct LinesFileChoice {
    std::string name;  // LinesFileName of the chosen name
    LinesFileWay way = LinesFileWay::kCreate;
};

// The file a chosen name stands for: in upper case, its own name (after the
// last '\\', '/' or ':') losing what follows its first '.' after its first
// character, and taking ".TXT". A '.' of a folder stays: the file is written
// in the folder chosen.
std::string LinesFileName(std::string_view chosen);

// Asks the user for the file through the file chooser: the chosen name in
// upper case is kept as "Vstupni soubor" of "REGISTRY.DTA" and the file is
// its LinesFileName; the
// open report itself is refused ("Určete jiný soubor, nemůžu přepsat sám
// sebe"), and an existing file is rewritten, appended to or chosen anew.
// Nothing when the user leaves the chooser.
// `start` gives the chooser's start value each time it opens.
std::optional<LinesFileChoice> ChooseLinesFile(std::string_view caption, const std::function<std::string()>& start,
                                               std::string_view openReport);
// Writes lines first .. last into the chosen file, each padded with blanks
// and cut to 250 characters, scrambled while the scrambling switch is on,
// and ended by CR LF; `line` gives the plain text of a row. A file error
// ends the command (ActionFailed).
void WriteLinesFile(const LinesFileChoice& file, int first, int last, const std::function<std::string(int row)>& line,
                    const std::function<void(int row)>& progress = {});

// ---------------------------------------------------------------------------
// The payment-order work file "KB00.wrk".

// The work line of a marked report line: type 1 when column 2 is '2', else
// type 2 when column 42 is '.', else nothing.
std::optional<std::string> PaymentOrderWorkLine(std::string_view reportLine);

// ---------------------------------------------------------------------------
// One file per page.

// Collects the lines of a report page by page; a line beginning with a
// form feed starts a new page. Each page goes to `write` under its number
// (three digits, the first page "000"); a page without lines keeps its
// number but is not written.
class PageSplitter {
public:
    using Writer = std::function<void(const std::string& number, const std::vector<std::string>& lines)>;
    explicit PageSplitter(Writer write) : write_(std::move(write)) {}
    void Add(std::string line);
    // The last page.
    void End() { Flush(); }

private:
    void Flush();
    Writer write_;
    std::vector<std::string> page_;
    int number_ = 0;
};
// The name of a page file: "XXX" + the page number + ".txt".
std::string PageFileName(const std::string& number);

// ---------------------------------------------------------------------------
// The commands as the viewer calls them.

void EditCurrentLine(TfPozri& viewer);
void RecodeToDos(TfPozri& viewer);
void RecodeToWin(TfPozri& viewer);
void TranslateLinesToFile(TfPozri& viewer);
void MakePaymentOrderFile(TfPozri& viewer);
void SplitIntoPages(TfPozri& viewer);

// Registers the commands above as the viewer's hand-overs.
void InstallViewerExtras();

}  // namespace zido

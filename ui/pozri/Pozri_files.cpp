// The viewer's commands that copy lines of the report into other files:
// the document file (Alt+F9), the numbered print file (Alt+F10), a file the
// user chooses (Ctrl+F6), and opening another report (Ctrl+F2).
#include <algorithm>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/dialogs/InOut.h"
#include "ui/pozri/Pozri_.h"
#include "ui/pozri/Pozri_extras.h"
#include "ui/pozri/Pozri_internal.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The document file takes at most this many lines past the current row.
constexpr int kDocumentReach = 180;
// Lines written into a chosen file have exactly this many characters.
constexpr std::size_t kChosenFileLineWidth = 250;
// The numbered print files go round from 000 to 999.
constexpr int kLastPrintNumber = 999;
// The folder the quick print leaves its text files in for the print program.
constexpr std::string_view kSpeedPrintFolder = "c:\\printer\\";


// Appends bytes to an open file at its end; a failure ends the command.
void AppendTo(os::File& file, std::int64_t& at, std::string_view bytes, const std::string& name) {
    if (int rc = file.WriteAt(at, bytes.data(), bytes.size()))
        throw ActionFailed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + name, rc);
    at += static_cast<std::int64_t>(bytes.size());
}

}  // namespace

void TfPozri::KeyAltF9(int) {
    std::string answer = "    1";
    if (!AskText(10, 10, "Kolik řádků vytisknout"_cp, answer)) return;
    int n = StrToIntLoose(answer);
    if (n < 1 || n > CurrentRow + kDocumentReach || CurrentRow < 1) return;
    n = std::min(n, RowCount - CurrentRow + 1);
    tTxtD document;
    TxtDOpen(document, "doklad.txt");
    for (int k = 0; k < n; ++k) {
        ReadRecord(CurrentRow + k);
        TxtDWriteLine(document, k + 1, line_);
    }
    // The document is these lines alone, not the rest of an earlier, longer one.
    if (document.file.IsOpen() && document.lineCount > n)
        document.file.Truncate(static_cast<std::int64_t>(n) * (document.lineLength + 2));
    TxtDClose(document);
    ShowMessage("Doklad je vytvořen v tiscích"_cp);
}

void TfPozri::ShowNaturalOrder(int) {
    if (RowCount < 1) return;
    FlashMessage("Probíhá tisk"_cp);
    ScopeExit closeFlash([] { FlashClose(); });
    const bool block = BlockStart > 0 && BlockEnd >= BlockStart;
    const int first = block ? BlockStart : CurrentRow;
    const int last = block ? std::min(BlockEnd, RowCount) : RowCount;

    // The print program's folder on C:; a C: the station does not map
    // would put it at the root of this machine, so the data folder's own
    // place is offered, and nothing is printed when it is not taken.
    if (!DrivePlaceMapped(kSpeedPrintFolder)) return;
    int number = StrToIntLoose(JobGet("SPEEDPRN")) + 1;
    if (number > kLastPrintNumber) number = 0;
    const std::string digits = FormatNum("@@@", number);
    JobSet("SPEEDPRN", digits);
    const std::string name = std::string(kSpeedPrintFolder) + "print" + digits + ".txt";
    os::File out;
    if (out.Open(HostPath(name), os::OpenMode::Create) != os::kErrNone) {
        BeepMessage("Predešlý tisk není hotový"_cp);
        return;
    }
    std::int64_t at = 0;
    for (int row = std::max(first, 1); row <= last; ++row) {
        ReadRecord(row);
        AppendTo(out, at, Cp1250ToKamenicky(line_) + "\r\n", name);
    }
    if (int rc = out.Close()) throw ActionFailed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + name, rc);
}

void TfPozri::KeyCtrlF6(int) {
    const int first = BlockStart > 0 ? BlockStart : CurrentRow;
    const int last = BlockEnd > 0 ? BlockEnd : RowCount;
    CopyLinesToFile(first, last);
}

void TfPozri::CopyLinesToFile(int first, int last) {
    const std::optional<LinesFileChoice> file = ChooseLinesFile(
        "Urči, kam úsek zapsat (.TXT)"_cp,
        [] {
            // The file chosen last, else "aaa" in the data folder.
            std::string start = ParGet(kRegistryFile, kChosenFileKey);
            return start.empty() ? DataPath("aaa") : start;
        },
        report_);
    if (!file) return;
    FlashMessage("Čekejte - pracuji "_cp);
    ScopeExit closeFlash([] { FlashClose(); });
    WriteLinesFile(*file, std::max(first, 1), std::min(last, RowCount), [this](int row) {
        ReadRecord(row);
        return line_;
    });
}

void TfPozri::ShowSpool(int) {
    TfInOut& chooser = fInOut();
    chooser.Prepare("Vyber novou sestavu", "*.txt");
    chooser.ShowModal();
    if (!chooser.Confirmed() || chooser.FileName().empty()) return;
    OpenOtherReport(chooser.Drive() + chooser.Folder() + chooser.FileName());
}

}  // namespace zido

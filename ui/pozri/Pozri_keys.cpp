// The viewer's keys that ask something or hand over: characters per line
// (F2), finding a page (F4), copies (F5), the calculator, and the extras of
// the viewer's menu.
#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Kalkul.h"
#include "ui/pozri/Pozri_.h"
#include "ui/pozri/Pozri_internal.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

using namespace forms;

namespace {

// A page marker counts within this many lines from a form feed.
constexpr int kPageHeadLines = 4;
// The page search shows a sign of life every this many rows.
constexpr int kProgressRows = 1000;
// The copies are shown with at least this many characters.
constexpr std::size_t kCopiesWidth = 3;

}  // namespace

std::optional<int> PageMarkerNumber(std::string_view line) {
    for (std::string_view marker : {"L:", "L :", "List:", "List :"}) {
        const std::size_t at = line.find(marker);
        if (at == std::string_view::npos) continue;
        return StrToIntLoose(line.substr(at + marker.size(), 4));
    }
    return std::nullopt;
}

std::optional<int> FindPageRow(int rowCount, int start, int page, const std::function<std::string(int row)>& line,
                               const std::function<void(int row)>& progress) {
    if (rowCount < 1) return std::nullopt;
    if (start < 1 || start > rowCount) start = 1;
    int head = 0;  // lines left of the page head being read
    int row = start;
    for (int walked = 0; walked < rowCount; ++walked) {
        if (progress) progress(row);
        const std::string text = line(row);
        if (!text.empty() && text.front() == kReportFormFeed) head = kPageHeadLines;
        if (head > 0) {
            if (PageMarkerNumber(text) == page) return row;
            --head;
        }
        row = row % rowCount + 1;
    }
    return std::nullopt;
}

void TfPozri::KeyF2(int) {
    const int chosen = ChooseFromList(40, 10, NoHelp, {"80" + std::string(13, ' '), "100", "130"},
                                      "Počet znaků na řádku"_cp);
    const int density = chosen >= 1 && chosen <= 3 ? chosen : 1;
    ParSet(kRegistryFile, kDensityKey, FormatNum("##", density));
}

void TfPozri::NewRecord(int) {
    std::string typed = "    ";
    // A page number not given finds nothing.
    if (!AskText(20, 10, "List", typed)) return;
    const int page = StrToIntLoose(typed);
    const std::string help = lHelp->Text();
    lHelp->SetText("Hledám list č. "_cp + typed);
    KeyCode = 10;  // the viewer stays open
    const int start = GridRow() + TopOffset;
    const std::optional<int> found = FindPageRow(
        RowCount, start, page,
        [this](int row) {
            ReadRecord(row);
            return line_;
        },
        [this](int row) {
            if (row % kProgressRows != 0) return;
            lHelp->SetEnabled(!lHelp->Enabled());
            lKolik->SetCaption(FormatNum("######", RowCount) + "/" + FormatNum("######", row));
            Repaint();
        });
    lHelp->SetEnabled(true);
    lHelp->SetText(help);
    GoToRow(found.value_or(start), static_cast<int>(RowPlacement::kTop));
}

void TfPozri::KeyF5(int) {
    std::string copies = ParGet(kRegistryFile, kCopiesKey);
    if (copies.size() < kCopiesWidth) copies.insert(0, kCopiesWidth - copies.size(), ' ');
    AskText(10, 10, "Zadejte počet opakování tisku"_cp, copies);
    ParSet(kRegistryFile, kCopiesKey, copies);
}

void TfPozri::KeyF6(int) {
    if (CurrentRow > 0) EditRecord();
}

void TfPozri::KeyCtrlF9(int) { ShowCalculator(0); }

void TfPozri::KeyShiftF10(int) {
    // The stamp print takes the key: the menu does not open after it.
    KeyCode = 0;
    PrintWithStamp();
}

void TfPozri::PrintWithStamp() { RunExtra(handover::kStampPrint, "Tisk s razítkem"_cp); }

void TfPozri::KeyAltF6(int) { RunExtra(handover::kTranslateLines, "Překlad"_cp); }

void TfPozri::KeyF9(int) { PrintToPort(); }

void TfPozri::KeyF10(int) {
    // The print takes the key: the menu does not open after it.
    KeyCode = 0;
    PrintToPrinter();
}

}  // namespace zido

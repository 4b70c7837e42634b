// The standard-text window.
#include "registers/TXT1.h"

#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

// Serves several text files with one window. OpenList stores the file and the title before it
// opens the list, because BeforeSetup and the listing take them from these members. The texts
// themselves pass through rec_, which ChosenText reloads from the current row.
void TfTXT1::OpenList(std::string_view file, std::string_view title) {
    file_ = file;
    title_ = title;
    TfCodeList::OpenList();
}

void TfTXT1::BeforeSetup(SoubSetup& setup) {
    setup.file = file_;
    setup.listCaption = " " + title_ + " ";
    setup.editCaption = " " + title_ + " ";
    Fields[1].Label = title_ + " ";
    SetCaption(" " + title_ + " ");
}

std::string TfTXT1::ChosenText() {
    if (CurrentRow < 1 || CurrentRow > RowCount) return std::string(30, ' ');
    ReadRecord(CurrentRow);
    return rec_.text.str();
}

void TfTXT1::RowText(int row, std::string& text) {
    TfCodeList::RowText(row, text);
    // Row 7 is shown as "   7 " followed by its text.
    text = FormatNum("####", Real48(static_cast<long double>(row))) + " " + text;
}

std::vector<std::string> TfTXT1::ListingHeading() { return {title_, std::string(94, '='), ""}; }

std::vector<std::string> TfTXT1::ListingRecord(int) { return {rec_.text.str()}; }

void TfTXT1::PrepareDelete() { rec_.text = std::string(30, ' '); }

TfTXT1& fTXT1() {
    static TfTXT1 window;
    return window;
}

}  // namespace zido

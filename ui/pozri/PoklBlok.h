// The graphic cash receipt (window TfPoklBlok): a text cash document of a
// report ("POKLADNÍ DOKLAD") read into a window with the issuer's and the
// partner's address blocks, six text lines, the VAT recapitulation, the
// total and the amount in words, and printed as a picture of that window
// once for every copy the document asks for, each copy with the next
// document number.
//
// ReadCashReceipt is the reading alone, over any source of lines; the
// window only shows and prints what it gives.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/form.h"
#include "ui/pozri/Razitko.h"

namespace zido {

namespace forms {
class Button;
class Edit;
class Label;
class StringGrid;
}  // namespace forms

// The station's texts the reading needs (Settings() gives them): the
// second and third VAT rate as two-character texts, and the currency.
struct ReceiptStation {
    std::string secondRate;
    std::string thirdRate;
    std::string currency;
};
ReceiptStation StationReceiptTexts();

// The VAT recapitulation: 4 columns x 5 rows, titles in row 0 and column 0.
inline constexpr int kReceiptGridCols = 4;
inline constexpr int kReceiptGridRows = 5;
inline constexpr int kReceiptLines = 6;

// What the window shows of one cash document.
struct CashReceipt {
    bool headRead = false;
    int copies = 0;              // copies to print; 0 shows the window instead
    std::string blok;            // lBlok: the document number, its last three characters counted up
    std::string datum;           // lDatum
    std::string slovy;           // lSlovy: the amount in words
    std::string celkem;          // lCelkem: the total
    std::string dodavatel, odberatel, prijal, vydal;  // captions: income or expense
    std::array<std::string, kReceiptLines> issuer;    // lAd1, lAd1a, lAd2, lAd3, lAdICO, lAdDic
    std::array<std::string, kReceiptLines> partner;   // lA1, lA1a, lA2, lA3, lAICO, lADic
    std::array<std::string, kReceiptLines> text;      // r1 .. r6
    int textLines = 0;
    // cells[col][row] of the grid sg.
    std::array<std::array<std::string, kReceiptGridRows>, kReceiptGridCols> cells;
};

// Reads a cash document from row `first` to row `last` of a report, each
// line given by `line`; the reading stops after the amount in words.
CashReceipt ReadCashReceipt(int first, int last, const std::function<std::string(int row)>& line,
                            const ReceiptStation& station);

// The document number of the next copy: the last three characters read as
// a number, raised by 1 and written back as three digits (999 gives 000).
std::string NextReceiptNumber(std::string_view blok);

class TfPoklBlok : public forms::Form {
public:
    TfPoklBlok();
    ~TfPoklBlok() override;

    // Puts a document into the window.
    void Fill(const CashReceipt& receipt);
    // Prints the window once for each copy, the number raised after each,
    // with the window shown without border and button meanwhile; with no
    // copy the window is shown modally instead (its button prints it once).
    void PrintCopies(int copies);

    // The copies printed by the last print.
    const print::PrintJob& Printed() const { return pages_.Job(); }
    int PagesPrinted() const { return pages_.Count(); }
    forms::StringGrid& Grid() const { return *sg; }
    // The text of a label or edit of the window by its name.
    std::string TextOf(std::string_view control) const;

private:
    forms::Label& AddLabel(std::string name, int left, int top);
    // Draws the grid's cells on the page just printed: the printing of
    // forms leaves grids out.
    void DrawGrid(print::PrintJob& job) const;
    // Each copy raises the number after it is printed; the button prints
    // the window as it stands.
    enum class Numbering { kNextPerCopy, kAsShown };
    void PrintPages(int copies, Numbering numbering);

    forms::Label* lBlok = nullptr;
    forms::StringGrid* sg = nullptr;
    forms::Button* bTisk = nullptr;
    FormPages pages_;
};

// The one cash-receipt window of the program.
TfPoklBlok& fPoklBlok();

}  // namespace zido

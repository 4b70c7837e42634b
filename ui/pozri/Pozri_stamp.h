// The viewer's stamp print and graphic cash receipt, plugged into the
// viewer through its hand-overs.
#pragma once

namespace zido {

class TfPozri;

// Prints the lines to print (the marked rows, else the current row and all
// after it) on the stamp window, 70 to a page, with the signature picture.
void PrintWithStamp(TfPozri& viewer);
// Reads the cash document from the viewer's current row into the receipt
// window and prints its copies, or shows it when it asks for none.
void PrintCashReceipt(TfPozri& viewer);
// Registers both with the viewer (kStampPrint, kCashReceipt).
void InstallStampAndReceipt();

}  // namespace zido

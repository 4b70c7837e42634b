// The payments of invoices and the payment methods.
#include "accounting/InvoicePayments.h"

#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"

namespace zido {

namespace {

// Counted from 1: the amount is the fourth entry of kInvoicePaymentFields, so a field inserted
// before it there changes this number.
constexpr int kPaymentAmountField = 4;
constexpr std::string_view kPaymentsWindowCaption = " Úhrady "_cpv;

}  // namespace

// Two blanks and two parts fitted to 4 characters make 2 + 4 + 4 = 10, the full width of
// tInvoicePayment::invoice.
std::string ReceivedInvoicePaymentKey(std::string_view seriesCode, std::string_view invoiceNumber) {
    return "  " + FitText(seriesCode, 4) + FitText(invoiceNumber, 4);
}

void tPaymentsFile::RebuildProgress(int maximum, int position) {
    // The message is put up only at position 0; later calls just move the progress on.
    if (position == 0) FlashMessage("Moment, rozšiřuji soubor"_cp);
    FlashProgress(maximum, position);
}

void tPaymentsFile::RebuildDone() { FlashClose(); }

// ---------------------------------------------------------------------------
// The payments window.

TfUhrady::TfUhrady() : TfSoub("fUhrady") {}

TfUhrady& fUhrady() {
    static TfUhrady window;
    return window;
}

// After true the payments file stays open until Finish; after false it is not left open, so the
// caller has nothing to end.
bool TfUhrady::OpenList(std::string_view fileName, std::string_view key) {
    // The window is one static object, so without this the sums of the previous opening would be
    // carried into the new ones.
    home_total_ = foreign_total_ = 0;
    const std::string wanted(key.substr(0, 10));
    const bool all = key.empty();
    if (Status s = payments_.Open(fileName); !s) {
        ShowMessage(s.error());
        return false;
    }
    std::string copy;
    tInvoicePayment p{};
    // Appends the record just read into p to the copy byte for byte, so the work file keeps the
    // 84-byte layout, and adds its amounts to the sums.
    const auto take = [&] {
        copy.append(reinterpret_cast<const char*>(&p), sizeof p);
        home_total_ += p.amount;
        foreign_total_ += p.amount1;
    };
    if (all) {
        const int count = payments_.DataCount();
        // Records are numbered from 1; one whose read returns other than 0 is left out of both the
        // copy and the sums.
        for (int n = 1; n <= count; ++n)
            if (payments_.ReadData(RecordBytes(p), n) == 0) take();
    } else {
        // Find and FindNext both fill p before take uses it; a number of 0 or less ends the loop,
        // so a key without payments gives an empty list.
        for (int n = payments_.Find(wanted, RecordBytes(p)); n > 0;
             n = payments_.FindNext(RecordBytes(p)))
            take();
    }
    // "DFU12AB.dta" gives "DFU12AB.wrk"; names alike in their first 7 characters share one work
    // file.
    work_file_ = std::string(fileName.substr(0, 7)) + ".wrk";
    if (int rc = WriteWholeFile(work_file_, copy)) {
        payments_.Close();
        ShowMessage("Chyba "_cp + std::to_string(rc) + " při zápisu souboru "_cp + work_file_);
        return false;
    }
    DeclareFields(kInvoicePaymentFields);
    UseRecordBuffers(rec_, shown_);
    // Replaces the fixed "Úhrada Kč" label with the currency set in "MENA", so it has to follow
    // DeclareFields; 12 is the width of the other captions.
    Fields[kPaymentAmountField].Label = FitText("Úhrada "_cp + JobGet("MENA") + "  ", 12);
    const std::string caption = std::string(kPaymentsWindowCaption) + " Celkem " +
                                CutBlanks(FormatNumZero("#########.##-", Real48(home_total_))) + "   cm I " +
                                CutBlanks(FormatNumZero("#########.##-", Real48(foreign_total_))) + " ";
    Setup({.file = "=" + work_file_,
           .listCaption = " Č.faktury D.úhr.     Doklad   č.f.dod.   Úhrada Kč Měna   K u r s  Úhrada-měna ZpÚhr "_cp,
           .listKeyLine = "   Mez=oprav  F4=přidej  F7=opiš  F8=zruš  Esc=ven "_cp,
           .editCaption = " Úhrada faktury "_cp,
           .editKeyLine = " F2=zápis  Esc=ven "_cp,
           .list = {2, 3, 79, 22},
           .edit = {10, 5, 60, 19}});
    SetCaption(caption);
    return true;
}

void TfUhrady::Finish() {
    TfSoub::Finish();
    payments_.Close();
}

void TfUhrady::NotAvailable() { ShowNotAvailable("Úhrady faktur"_cp); }
void TfUhrady::EditRecord() { NotAvailable(); }
void TfUhrady::NewRecord(int) { NotAvailable(); }
void TfUhrady::DeleteRecord(int) { NotAvailable(); }

// ---------------------------------------------------------------------------
// The payment methods.

TfOFZpUh::TfOFZpUh() : TfSoub("fOFZpUh") {}

TfOFZpUh& fOFZpUh() {
    static TfOFZpUh window;
    return window;
}

// The list works on "ofzpu.dta" itself, not on a copy as the payments window does.
void TfOFZpUh::OpenList() {
    DeclareFields(kPaymentMethodFields);
    UseRecordBuffers(rec_, shown_);
    Setup({.file = "ofzpu.dta",
           .listCaption = " Způsob úhrady "_cp,
           .listKeyLine = " Enter,F4,Mez ",
           .editCaption = " Způsob úhrady "_cp,
           .editKeyLine = " F2=zápis  Esc=nic "_cp,
           .list = {30, 5, 55, 18},
           .edit = {30, 8, 60, 11}});
    SetCaption(" Způsob úhrady "_cp);
    PackFields();
}

std::string TfOFZpUh::ChosenText() {
    // Rows count from 1, so an empty list or a row out of range yields an empty text without a
    // read.
    if (CurrentRow < 1 || CurrentRow > RowCount) return {};
    ReadRecord(CurrentRow);
    return rec_.text.str();
}

void InstallInvoicePayments() {
    Modules().Register(handover::kPickPaymentMethod, []() -> std::string {
        TfOFZpUh& list = fOFZpUh();
        list.OpenList();
        list.ShowModal();
        // The text is read before Finish, while the list is still set up; without a current row
        // the pick returns an empty string.
        std::string chosen = list.GetCurrentRow() > 0 ? list.ChosenText() : std::string();
        list.Finish();
        return chosen;
    });
}

}  // namespace zido

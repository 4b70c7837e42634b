// The payments of invoices and the payment methods of the suite's
// invoicing. The payments of a received-invoice series are the hashed file
// "DFU" + series code (records of 84 bytes, key of 10 characters: two
// blanks, the series code and the invoice number); the payments window
// (TfUhrady, "Úhrady") lists those of one invoice, or all of the series,
// from a work copy "<first 7 characters of the name>.wrk" in the working
// folder, with their sums in the home currency and in the first foreign
// currency. The list only shows: a payment typed into the work copy would
// never reach the payments file, so adding, changing and deleting say that
// the module is not available.
//
// The payment methods ("ofzpu.dta", one text of 18 characters a record) are
// picked from their list (TfOFZpUh) in the payment-method field of the
// firm's data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/HashFile.h"
#include "services/records/RecordFields.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tInvoicePayment {
    PStr<10> invoice;  // the key
    PStr<6> paidOn;    // 'DDMMYY'
    PStr<10> document;
    Real48 amount;  // home currency
    PStr<3> currency1;
    Real48 rate1;
    Real48 amount1;
    PStr<3> currency2;
    Real48 rate2;
    Real48 amount2;
    PStr<5> method;
    PStr<10> supplierInvoice;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tInvoicePayment, 84);

// clang-format off
inline constexpr RecordField kInvoicePaymentFields[] = {
    {.offset = offsetof(tInvoicePayment, invoice), .caption = "Čís.faktury "_cpv, .mask = "Y", .width = 10, .row = 1},
    {.offset = offsetof(tInvoicePayment, paidOn), .caption = "Dat.úhrady  "_cpv, .mask = "Y", .width = 6, .row = 2},
    {.offset = offsetof(tInvoicePayment, document), .caption = "Doklad      ", .mask = "Y", .width = 10, .row = 3},
    {.offset = offsetof(tInvoicePayment, amount), .caption = "Úhrada Kč   "_cpv, .mask = "#########.##-R", .row = 4},
    {.offset = offsetof(tInvoicePayment, currency1), .caption = "Kód měny  I "_cpv, .mask = "X", .width = 3, .row = 5},
    {.offset = offsetof(tInvoicePayment, rate1), .caption = "Kurs      I ", .mask = "######.#####-R", .row = 6},
    {.offset = offsetof(tInvoicePayment, amount1), .caption = "Úhrada cm I "_cpv, .mask = "#########.##-R", .row = 7},
    {.offset = offsetof(tInvoicePayment, currency2), .caption = "Kód měny  II"_cpv, .mask = "X", .width = 3, .row = 8},
    {.offset = offsetof(tInvoicePayment, rate2), .caption = "Kurs      II", .mask = "######.#####-R", .row = 9},
    {.offset = offsetof(tInvoicePayment, amount2), .caption = "Úhrada cm II"_cpv, .mask = "#########.##-R", .row = 10},
    {.offset = offsetof(tInvoicePayment, method), .caption = "Zp.úhrady   "_cpv, .mask = "X", .width = 5, .row = 11},
    {.offset = offsetof(tInvoicePayment, supplierInvoice), .caption = "Č.fakt.dod. "_cpv, .mask = "Y", .width = 10, .row = 12},
};
// clang-format on
ZIDO_RECORD_FIELDS(tInvoicePayment, kInvoicePaymentFields);

// The key of the payments of a received invoice: two blanks, the series
// code and the invoice number.
std::string ReceivedInvoicePaymentKey(std::string_view seriesCode, std::string_view invoiceNumber);

// The payments file of a series as the payments window and the suite open
// it: 7 initial slots, 84-byte records, an 11-byte key; its rebuild shows
// the flash window "Moment, rozšiřuji soubor".
class tPaymentsFile : public tHashFile {
public:
    Status Open(std::string_view name) { return tHashFile::Open(name, 7, sizeof(tInvoicePayment), 11); }

protected:
    void RebuildProgress(int maximum, int position) override;
    void RebuildDone() override;
};

class TfUhrady : public TfSoub {
public:
    TfUhrady();
    // Copies the payments of the key (every payment of the file when the
    // key is empty) into the work file and sets the list up over it; false
    // after its message when the payments file cannot be opened. The caller
    // shows the list and ends it with Finish.
    bool OpenList(std::string_view fileName, std::string_view key);
    // The sums of the listed payments: the home currency and "Úhrada cm I".
    long double HomeTotal() const { return home_total_; }
    long double ForeignTotal() const { return foreign_total_; }
    const std::string& WorkFile() const { return work_file_; }

    void Finish() override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;

private:
    void NotAvailable();

    tInvoicePayment rec_{}, shown_{};
    tPaymentsFile payments_;
    std::string work_file_;
    long double home_total_ = 0, foreign_total_ = 0;
};
TfUhrady& fUhrady();

#pragma pack(push, 1)
struct tPaymentMethod {
    PStr<18> text;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPaymentMethod, 19);

inline constexpr RecordField kPaymentMethodFields[] = {
    {.offset = offsetof(tPaymentMethod, text), .caption = "", .mask = "X", .width = 18, .row = 1},
};
ZIDO_RECORD_FIELDS(tPaymentMethod, kPaymentMethodFields);

class TfOFZpUh : public TfSoub {
public:
    TfOFZpUh();
    // The list over "ofzpu.dta"; the caller shows it modally and reads the
    // chosen method with ChosenText.
    void OpenList();
    // The text of the current row (empty when there is none).
    std::string ChosenText();

private:
    tPaymentMethod rec_{}, shown_{};
};
TfOFZpUh& fOFZpUh();

// Registers the payment-method pick of the firm's data.
void InstallInvoicePayments();

}  // namespace zido

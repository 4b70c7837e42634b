// The system parameters of a station ("Parametry systému", TfParSys): the
// entry dialog of the currency and the euro rate, the VAT rates, the page
// length and margins, the printer port and DOS printer, the print fonts,
// the new-page option and the accounting year and period that postings are
// checked against.
//
// The values live in the station's "master.job", in the working folder's
// "UCPARAM.DTA" (the data folder's for the check of cost centres), in
// "par\okna2.par" and in "sys.par". Closing the dialog writes every field
// back, also after Esc (then the values read at the start, corrected), and
// puts the settings that depend on them into force at once.
//
// Use: fParSys().Setup(); fParSys().ShowModal(); fParSys().Finish();
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/okno/Okno.h"

namespace zido {

// The fields of the dialog, numbered as the dialog numbers them.
enum SystemParameterField : int {
    kSysCurrency = 1,        // "MENA"
    kSysEuroCode = 2,        // "UCPARAM.DTA" MenaEU
    kSysEuroRate = 3,        // "UCPARAM.DTA" KursEU
    kSysVatBasic = 4,        // "DAN2"
    kSysVatReduced = 5,      // "DAN1"
    kSysVatSecondReduced = 6,  // "DAN3"
    kSysPageLines = 7,       // "LIMRAD"
    kSysLeftMargin = 8,      // "TAB"
    kSysTopMargin = 9,       // "TOPLIST"
    kSysVatRounding = 10,    // "DAN_DOLU"
    kSysPrinterPort = 11,    // "LPT"
    kSysFormFeedAtEnd = 12,  // "F10FF"
    kSysPrintFonts = 13,     // a button field: the print-font window
    kSysDosPrinter = 14,     // "TISKARNA"
    kSysPortDiacritics = 15,  // "DIAKTISK"
    kSysVatByCompany = 16,   // "FMA343"
    kSysLetterHeight = 17,   // "par\okna2.par" Vyska pismen
    kSysLetterWidth = 18,    // "par\okna2.par" Sirka pismen
    kSysNewPage = 19,        // "NovyList"
    kSysCentreCheck = 20,    // data folder's "UCPARAM.DTA" Kontr56
    kSysAccountingYear = 21,    // "UCPARAM.DTA" UcRok
    kSysAccountingPeriod = 22,  // "UCPARAM.DTA" UcObd
    kSysPrintWorkaround = 23,   // "par\okna2.par" CencTisk
    kSysDefaultPrinter = 24,    // "sys.par" TiskDefault, always removed
};
inline constexpr int kSystemParameterFields = 24;

// The values of the 24 fields as the dialog starts with them (index 0 is
// field 1), each padded with blanks or cut to its width, the accounting
// year and period aligned right.
std::vector<std::string> ReadSystemParameters();
// Writes the 24 field texts (index 0 is field 1) to their files and keys,
// with the corrections of the page length, the VAT rounding and the letter
// size, and puts the settings that depend on them into force.
void StoreSystemParameters(const std::vector<std::string>& values);

// The stored forms of the corrected fields.
std::string StoredPageLength(std::string_view text);    // below 1: '64 '
std::string StoredVatRounding(std::string_view text);   // non-blank: "DOLU", else empty
std::string StoredLetterHeight(std::string_view text);  // below 15: ' 15'
std::string StoredLetterWidth(std::string_view text);   // below 6: '  6'
// The caption of the euro rate: 'Kurs ' + euro code + ' k ' + currency.
std::string EuroRateCaption(std::string_view euroCode, std::string_view currency);
// The printer types of the DOS prints: the names of "\2\*.dst" of the
// program folder, each cut before its first '.'.
std::vector<std::string> PrinterTypes();

class TfParSys : public TfOkno {
public:
    TfParSys();

    // Reads the values, declares the 24 fields and lays out the dialog.
    void Setup();
    // The inherited finish, then every field written back.
    void Finish() override;
    // Enter in the print-font field opens the print-font window; Enter in
    // the DOS printer field offers the printer types.
    void FieldAccepted(int field, std::string& text) override;
    // After the currency or the euro code the caption of the euro rate
    // follows them; any non-blank VAT rounding becomes "DOLU".
    void FieldExit(int field, std::string& text) override;
    // F1: the help topic "Parametry" of the help file "\2\serv".
    void Help(int field) override;

private:
    void ShowRateCaption(int field, const std::string& text);
};

// The one system parameters dialog of the program.
TfParSys& fParSys();

// Registers the dialog (set up, shown modally, finished) under
// handover::kSystemParameters.
void InstallSystemParameters();

}  // namespace zido

// The issued invoices of the suite's invoicing as the payroll reads them
// (services/records/IssuedInvoice.h): the parameters of "OF.PAR", the
// one-time conversions of the series files to the current layout, the list
// of number series (TfOFCR), the invoices of one series (TfOFo) and the
// VAT supplements of a series (TfAfakt). Only the set-up of the three lists
// is here: the invoicing itself is the suite's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/IssuedInvoice.h"
#include "ui/rol/rol.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
// One row of the list of number series (in memory only).
struct tInvoiceSeriesEntry {
    PStr<2> year;    // characters 3 and 4 of the file name; a leading 'L' as 'l'
    PStr<2> series;  // characters 5 and 6
    PStr<10> base;   // the first invoice's number - 1; blank for the series "NP"
    PStr<10> last;   // the last invoice's number
    PStr<25> note;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tInvoiceSeriesEntry, 54);

inline constexpr int kMaxIssuedSeries = 399;

// The parameters of the invoicing in "OF.PAR" of the data folder.
struct InvoiceParams {
    bool ratifa = false, zhutifa = false, blmanfa = false, pkonfa = false, uzivrek = false, zpuhrad = false,
         cuprad = false, ciszak = false, reklama = false, vymban = false, jakdan = false, devuct = false,
         graftisk = false, dluznici = false, neCisZak = false, idiotHal = false, dauDavy = false, buyers = false,
         prepDph = false, halRoz49 = false, tiskPoDo = false;
    bool noVatRounding = false, archGraf = false;  // set when the key is not "ANO"
    char rateDate = ' ';                           // 'V' "Vyst", 'P' "ZdPl"
    std::string today;                             // 'DDMMYY' of the loading
    std::array<std::string, 3> vatRates;           // the station's three rates
};
// Reads "OF.PAR" once a run (later calls keep the first reading).
void LoadInvoiceParams();
const InvoiceParams& IssuedInvoiceParams();
// For tests: the next LoadInvoiceParams reads again.
void ForgetInvoiceParams();
// The account of VAT on advances ("OF.PAR" "zalohaDPH"; "343000" when empty).
std::string AdvanceVatAccount();

inline constexpr std::string_view kIssuedConversionFile2015 = "OFKonv.dta";
inline constexpr std::string_view kIssuedConversionKey2015 = "Konverze2015";
inline constexpr std::string_view kIssuedConversionFile2016 = "OFKonv16.dta";
inline constexpr std::string_view kIssuedConversionKey2016 = "Konverze2016";
inline constexpr std::string_view kIssuedLayout = "\\dlib\\of.pol";
inline constexpr std::string_view kIssuedLayout2014 = "\\dlib\\of2014.pol";
inline constexpr std::string_view kIssuedLayout2016 = "\\dlib\\of2016.pol";

// The invoice files the conversions take: "OF" and "ZF" files of ten
// characters, not the supplements and other companions.
bool IsConvertedInvoiceFile(std::string_view name);
// A series file that gets a row in the list of number series.
bool IsIssuedSeriesFile(std::string_view name);
// The two conversions whose marker is empty, each as the received-invoice
// series are converted (beside, whole, the marker only when every file is
// in the current layout); their messages are shown. The DIČ of an invoice
// is never filled in by them.
Status ConvertIssuedInvoiceFiles();
// The rows of the number series of the data folder, in the order of year
// and series number, with their notes from "ofcrp.dta".
std::vector<tInvoiceSeriesEntry> ScanIssuedSeries();

class TfOFCR : public TfRol {
public:
    TfOFCR();
    // Runs the conversions, builds the table and sets up the list.
    void OpenList();
    const std::vector<tInvoiceSeriesEntry>& Rows() const { return rows_; }

    void Finish() override;
    void ReadRow(int n) override;
    void FormatRow() override;
    void RowText(int row, std::string& text) override;

private:
    std::vector<tInvoiceSeriesEntry> rows_;
};
TfOFCR& fOFCR();

class TfAfakt : public TfSoub {
public:
    TfAfakt();
    void OpenList(std::string_view fileName);
    const tVatSupplement& Record() const { return rec_; }

private:
    tVatSupplement rec_{}, shown_{};
};
TfAfakt& fAfakt();

class TfOFo : public TfSoub {
public:
    TfOFo();
    // Opens the series file "OF" + year + series + ".dta" as the invoice
    // list, after the supplement list on "OFA" + year + series + ".dta".
    void OpenList(std::string_view fileName);
    const tIssuedInvoice& Record() const { return rec_; }
    const std::string& AdvanceAccount() const { return advanceAccount_; }

    void FormatRow() override;
    void RowText(int row, std::string& text) override;

private:
    tIssuedInvoice rec_{}, shown_{};
    std::string advanceAccount_ = "343000";
};
TfOFo& fOFo();

}  // namespace zido

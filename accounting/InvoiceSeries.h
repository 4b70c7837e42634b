// The received-invoice series of the suite's invoicing: each series is a
// file "DFD" + its four-character code + ".dta" of the data folder whose
// record n is invoice n (services/records/ReceivedInvoice.h).
//
// - TfDfCr_, the list of series " Seznam řad faktur přijatých ": one row per
//   series file (its code, the dates of issue of its first and last
//   invoices, its count, and the attributes the suite keeps in
//   "DFPOZN.DTA"), in the order "SICH" of master.job asks; F4 adds a new
//   series to the list, whose file comes into being when it is opened.
//   Empty series files are erased when the list is built. Before that the
//   files of the older layout are converted, once.
// - TfDF_, the browse of one series "Řada faktur přijatých č. <code>": its
//   invoices with their remainders, F9 the payments of the current invoice
//   and Alt+F9 those of the whole series (TfUhrady); records are not
//   changed here.
//
// The payroll posts the levies into a series (the levy payment order's
// " Zapsat do DF ") and picks an invoice as the pairing data of an
// accounting entry ("00" + code + the invoice's number).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"
#include "services/common/Result.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/ReceivedInvoice.h"
#include "ui/rol/rol.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tSeriesEntry {
    PStr<4> code;
    PStr<6> firstIssued;  // 'DDMMYY'
    PStr<6> lastIssued;
    std::uint16_t count;
    PStr<1> mark92e;  // 'P' or blank
    PStr<3> type;
    PStr<20> note;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSeriesEntry, 48);

// The marker of the conversion in "2011Konv.dta" and the field lists of the
// older and the current layout of the series files.
inline constexpr std::string_view kSeriesConversionFile = "2011Konv.dta";
inline constexpr std::string_view kSeriesConversionKey = "Konverze2014";
inline constexpr std::string_view kOlderSeriesLayout = "\\dlib\\df2014.pol";
inline constexpr std::string_view kSeriesLayout = "\\dlib\\df.pol";

// The files of the data folder whose upper-cased name is wanted, in the
// order of the folder, with their sizes (names in CP1250).
std::vector<os::FolderEntry> DataFilesWhere(const std::function<bool(const std::string&)>& wanted);

// The lines of a small text file of the data folder (the notes the suite
// keeps for its series), read whole under its read lock, without their
// line ends; none for a file of at most 2 bytes or one that cannot be read
// (after a message naming it).
std::vector<std::string> ReadNoteLines(std::string_view name);

// A one-time conversion of the suite's record files from an older layout
// to the current one: the files, the key file and key of its marker, the
// two field lists (program paths) and the current record size.
struct LayoutConversion {
    std::string_view markerFile, markerKey, olderList, currentList;
    std::size_t recordSize = 0;
    std::vector<os::FolderEntry> files;
    std::string failureText;  // before the names of the files left over
};
// Converts the files of the older layout into the current one, once: each
// file is converted beside itself and put in its place whole, under its
// write lock, and a file already in the current layout is left alone; the
// marker is set only when every file is in the current layout. A failure
// names the files that are not (they are tried again next time). Nothing
// happens while the program folder lacks either field list. `converted`
// counts the files converted by this call.
Status ConvertFilesOnce(const LayoutConversion& conversion, int* converted = nullptr);

// Converts the series files of the older layout into the current one, once:
// each file is converted beside itself and put in its place whole, under
// its write lock, and a file already in the current layout is left alone;
// the marker is set only when every file is in the current layout. A
// failure names the files that are not (they are tried again next time).
// Nothing happens while the program folder lacks either field list.
Status ConvertReceivedInvoiceFiles();

// The code of a new series as typed: upper case, '0' in front up to four
// characters, blanks among the first four made '0', cut to four.
std::string NewSeriesCode(std::string_view typed);
// The comparison key of an entry under a sort mode of "SICH" (0 code, 1
// year of the first invoice and code, 2 that year and the first date);
// empty for the other modes (the folder's order stays).
std::string SeriesSortKey(const tSeriesEntry& e, int mode);
// The entries of the series files of the data folder, empty ones erased,
// in the order of the mode.
std::vector<tSeriesEntry> ScanInvoiceSeries(int mode);

// What an invoice still owes: total - paid - ordered, 0 once settled ('U'
// as the third indicator).
long double InvoiceRemainder(const tReceivedInvoice& r);
// The browse's row of an invoice.
std::string InvoiceRowText(const tReceivedInvoice& r);

class TfDfCr_ : public TfRol {
public:
    TfDfCr_();
    // Converts the series files when needed, builds the list and sets the
    // window up; the caller shows it and reads ChosenCode.
    void ChooseSeries();
    // The code of the current row's series; empty when there is none.
    std::string ChosenCode() const;
    const std::vector<tSeriesEntry>& Entries() const { return entries_; }

    void Finish() override;
    void RowText(int row, std::string& text) override;
    void ReadRow(int n) override;
    void FormatRow() override;
    void NewRecord(int code) override;

private:
    std::vector<tSeriesEntry> entries_;
};
TfDfCr_& fDfCr_();

class TfDF_ : public TfSoub {
public:
    TfDF_();
    // Opens the series file (made empty when missing) and sets up the
    // browse at its last invoice; the code is characters 4 to 7 of the name.
    void OpenSeries(std::string_view fileName);
    const std::string& SeriesCode() const { return code_; }
    const tReceivedInvoice& Record() const { return rec_; }

    void FormatRow() override;
    void RowText(int row, std::string& text) override;
    void SearchText(int row, std::string& text) override;
    void EditRecord() override;
    void Help(int arg) override;
    void KeyF9(int arg) override;
    void KeyAltF9(int arg) override;
    void ShowDerived(int field, std::string& text) override;
    void ScrambleRecord() override;
    void UnscrambleRecord() override;

private:
    void ShowPayments(bool wholeSeries);

    tReceivedInvoice rec_{}, shown_{};
    std::string code_ = "0000";
};
TfDF_& fDF_();

// Registers the series choice of the levy posting and the invoice pick of
// the entry browse.
void InstallInvoiceSeries();

}  // namespace zido

// The received-invoice series: their list and the browse of one series.
#include "accounting/InvoiceSeries.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "accounting/InvoicePayments.h"
#include "accounting/StockDocuments.h"
#include "payments/LevyInvoices.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fieldlists.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Turns the DFD files of the data folder into a sorted list of series, opens the browse of a
// chosen one, and registers both as hand-overs for the rest of the program. Building the list runs
// in a fixed order: conversion to the current layout, scan and sort, then the notes, because the
// scan counts records by the current record size. The list and the browse are single shared
// windows, so callers read the key and the chosen code before Finish. The note reader, the folder
// filter and the one-time conversion are general and serve the issued invoices too.
constexpr std::string_view kRowAmountMask = "#########.##-";
constexpr std::string_view kSeriesNotes = "DFPOZN.DTA";

// The series files of the data folder ("dfd*.dta" in any case).
std::vector<os::FolderEntry> SeriesFiles() {
    // A match has at least seven characters, prefix plus extension, so taking the code from the
    // fourth character on in ScanInvoiceSeries stays inside the name.
    return DataFilesWhere([](const std::string& upper) {
        return upper.size() >= 7 && upper.starts_with("DFD") && upper.ends_with(".DTA");
    });
}

// The attributes the suite keeps for the series: code, §92e mark, note and
// type of each line of "DFPOZN.DTA".
void TakeSeriesNotes(std::vector<tSeriesEntry>& entries) {
    if (entries.empty()) return;
    for (std::string line : ReadNoteLines(kSeriesNotes)) {
        // A line shorter than four characters cannot hold a code and is passed over.
        if (line.size() < 4) continue;
        // The padding keeps the cuts below in range: the last one starts at 28 and takes 3, which
        // ends at 31. A longer line keeps its tail unread.
        line.resize(std::max<std::size_t>(line.size(), 31), ' ');
        for (tSeriesEntry& e : entries) {
            // The first entry with the code takes the attributes. The break ends the walk over the
            // entries but not over the lines, so of two lines with one code the later wins.
            if (e.code.view() != std::string_view(line).substr(0, 4)) continue;
            e.mark92e = line.substr(5, 1);
            e.note = line.substr(7, 20);
            e.type = line.substr(28, 3);
            break;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// The conversion.

std::vector<std::string> ReadNoteLines(std::string_view name) {
    std::vector<std::string> lines;
    const std::string path = DataPath(name);
    // A missing file has a negative size and ends here too, so absent notes bring no message.
    if (FileSizeRetry(path) <= 2) return lines;
    std::string text;
    {
        // The lock covers the reading alone; the splitting below works on the copy in memory.
        ScopedDataLock lock(path, "R");
        if (int rc = ReadWholeFile(path, text)) {
            ShowMessage("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + std::string(name));
            return lines;
        }
    }
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a line end is taken up to the end of the text. A text that ends with
        // a line end gives no extra empty line, while empty lines in between are kept.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<os::FolderEntry> DataFilesWhere(const std::function<bool(const std::string&)>& wanted) {
    std::vector<os::FolderEntry> entries, out;
    // A nonzero result gives an empty list, so callers see a folder that cannot be listed the same
    // way as one without matching files.
    if (os::ListFolder(HostPath(DataPath("")), entries)) return out;
    for (os::FolderEntry& e : entries) {
        if (e.folder) continue;
        // The name is brought to one byte per character before the test, so the fixed lengths and
        // positions used by the callers count characters. The upper-cased form is used for the
        // test only; the entry keeps its own case.
        e.name = Utf8ToCp1250(e.name);
        if (wanted(UpperCz(e.name))) out.push_back(std::move(e));
    }
    return out;
}

Status ConvertFilesOnce(const LayoutConversion& c, int* converted) {
    // Set before the early returns, so a caller that passes a counter reads 0 when nothing is
    // done.
    if (converted) *converted = 0;
    const std::string marker = DataPath(c.markerFile);
    // Whatever value stands under the key counts as done, not just the "Ano" written below.
    if (!ParGet(marker, c.markerKey).empty()) return {};
    const std::string older = ProgPath(c.olderList), current = ProgPath(c.currentList);
    // This returns success without setting the marker, so the next call looks for the field lists
    // again.
    if (FileSizeRetry(older) < 0 || FileSizeRetry(current) < 0) return {};
    const auto inCurrentLayout = [&](std::string_view name) {
        const std::int64_t size = FileSizeRetry(DataPath(name));
        // The layout is judged by size: with records of 100 bytes a file of 300 passes and one of
        // 350 does not. A negative size, for a file that cannot be found, counts as not converted.
        return size >= 0 && size % static_cast<std::int64_t>(c.recordSize) == 0;
    };
    std::string failed;
    for (const os::FolderEntry& f : c.files) {
        // An empty file has no records to convert and does not hold back the marker.
        if (f.size == 0) continue;
        {
            ScopedDataLock lock(DataPath(f.name), "W");
            // ConvertByPol has to stand first in the condition: with the pointer tested before it,
            // a call without a counter would convert nothing.
            if (ConvertByPol(f.name, "", older, current) && converted) ++*converted;
        }
        // The outcome is read from the file's size rather than from the result of ConvertByPol, so
        // a file that was left alone because it is already current passes as well.
        if (!inCurrentLayout(f.name)) failed += (failed.empty() ? "" : ", ") + f.name;
    }
    if (!failed.empty())
        return Status::Failed(c.failureText + failed +
                              ". Převod se zopakuje při příštím otevření seznamu řad."_cp);
    // Reached when no file failed, which includes an empty list of files. From then on the test of
    // the marker ends each call at once.
    ParSet(marker, c.markerKey, "Ano");
    ParFlush();
    return {};
}

Status ConvertReceivedInvoiceFiles() {
    // The folder is listed while the argument is being built, hence also on calls that then stop
    // at the marker.
    return ConvertFilesOnce({.markerFile = kSeriesConversionFile,
                             .markerKey = kSeriesConversionKey,
                             .olderList = kOlderSeriesLayout,
                             .currentList = kSeriesLayout,
                             .recordSize = sizeof(tReceivedInvoice),
                             .files = SeriesFiles(),
                             .failureText = "Soubory faktur nejsou převedeny na nový tvar: "_cp});
}

// ---------------------------------------------------------------------------
// The list of series.

std::string NewSeriesCode(std::string_view typed) {
    // For example "a 1" becomes "A 1", then "0A 1" by the padding and "0A01" once the blank is
    // replaced; "12345" is cut to "1234".
    std::string code = UpperCz(typed);
    while (code.size() < 4) code.insert(code.begin(), '0');
    // The padding above has made the text at least four characters long, which keeps the index in
    // range.
    for (std::size_t i = 0; i < 4; ++i)
        if (code[i] == ' ') code[i] = '0';
    return code.substr(0, 4);
}

std::string SeriesSortKey(const tSeriesEntry& e, int mode) {
    if (mode == 0) return e.code.str();
    // Equal empty keys never compare as smaller, so the sort in ScanInvoiceSeries moves nothing.
    if (mode != 1 && mode != 2) return {};
    const std::string first = FitText(e.firstIssued.view(), 6);
    int year = StrToIntLoose(first.substr(4, 2));
    // Two-digit years below 50 belong to the next century: 99 stays 99 and 05 becomes 105. With
    // three digits "099" sorts before "105" as text.
    if (year < 50) year += 100;
    const std::string y = FormatNumZero("@@@", year);
    if (mode == 1) return y + e.code.str();
    // Year, month and day in this order make text order the same as date order: "311205" gives
    // "105" + "05" + "12" + "31".
    return y + first.substr(4, 2) + first.substr(2, 2) + first.substr(0, 2);
}

std::vector<tSeriesEntry> ScanInvoiceSeries(int mode) {
    std::vector<tSeriesEntry> entries;
    for (const os::FolderEntry& f : SeriesFiles()) {
        const std::string path = DataPath(f.name);
        if (f.size == 0) {
            ScopedDataLock lock(path, "W");
            // The size in the listing is older than the lock, so it is read again under the lock
            // and the file is erased only if it is still empty. A file filled in the meantime is
            // left for the next scan.
            if (FileSizeRetry(path) == 0) EraseFiles(path);
            continue;
        }
        tSeriesEntry e{};
        e.code = UpperCz(f.name.substr(3, 4));
        // These blanks remain when "DFPOZN.DTA" has no line for the series.
        e.mark92e = " ";
        e.type = "   ";
        e.note = Spaces(20);
        {
            ScopedDataLock lock(path, "R");
            os::File file;
            std::int64_t count = 0;
            int rc = file.Open(HostPath(path), os::OpenMode::Read);
            if (!rc) rc = file.RecordCount(sizeof(tReceivedInvoice), count);
            tReceivedInvoice r{};
            // The first error stops the later reads, since each step runs only while rc is 0. With
            // a single record both dates come from record 0.
            if (!rc && count > 0 && !(rc = file.ReadRecord(0, &r, sizeof r))) e.firstIssued = r.issued.view();
            if (!rc && count > 0 && !(rc = file.ReadRecord(count - 1, &r, sizeof r))) e.lastIssued = r.issued.view();
            // After the message the series is still listed, with the dates that could not be read
            // left empty.
            if (rc) ShowMessage("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + f.name);
            // The entry holds the count in 16 bits, so 70000 records would show as 65535 instead
            // of wrapping round.
            e.count = static_cast<std::uint16_t>(std::clamp<std::int64_t>(count, 0, 65535));
        }
        entries.push_back(e);
        // One pass from the end puts the new entry in its place.
        for (std::size_t i = entries.size() - 1; i > 0; --i) {
            // The entries before the new one are already in order, so it moves forward until its
            // key is no longer smaller. Equal keys are not swapped and keep the order of the
            // folder.
            const std::string a = SeriesSortKey(entries[i], mode), b = SeriesSortKey(entries[i - 1], mode);
            if (a < b) std::swap(entries[i], entries[i - 1]);
        }
    }
    TakeSeriesNotes(entries);
    return entries;
}

TfDfCr_::TfDfCr_() : TfRol("fDfCr_") {}

TfDfCr_& fDfCr_() {
    // Built at the first call and reused afterwards, so every caller works with the same window
    // and its state.
    static TfDfCr_ window;
    return window;
}

void TfDfCr_::ChooseSeries() {
    // A failed conversion is reported, but the list is built all the same.
    if (Status s = ConvertReceivedInvoiceFiles(); !s) ShowMessage(s.error());
    entries_ = ScanInvoiceSeries(StrToIntLoose(JobGetIn(DataPath(""), "SICH")));
    TitlesGiven = true;
    FieldCount = 7;
    ColumnCount = 7;
    // Columns are counted from 1, so the title at index 0 is a filler.
    ColumnTitles = {"", "Číslo řady"_cp, "DD.MM.RR  ", "DD.MM.RR  ", "Počet     "_cp, "Typ       ", "Odst.$19  ",
                    "Poznamka  "};
    const std::string caption = " Seznam řad faktur přijatých "_cp;
    // The number of rows is handed over here, so the entries must be scanned before.
    Setup(4, 3, 78, 20, static_cast<int>(entries_.size()), 1, caption, "     Enter=zvol    Esc=zpět   "_cp, 0xFFFFFF, 0);
    SetCaption(caption);
    if (!entries_.empty()) GoToRow(static_cast<int>(entries_.size()), static_cast<int>(RowPlacement::kBottom));
}

std::string TfDfCr_::ChosenCode() const {
    // Rows count from 1 and entries from 0. The test also covers an empty list and the time after
    // Finish has cleared the entries.
    if (CurrentRow < 1 || CurrentRow > static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<std::size_t>(CurrentRow - 1)].code.str();
}

void TfDfCr_::Finish() {
    entries_.clear();
    TfRol::Finish();
}

void TfDfCr_::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text.clear();
    for (int i = 1; i <= 7; ++i) text += ColumnTexts[static_cast<std::size_t>(i)] + (i < 7 ? " " : "");
}

// The entries are already in memory, so the number is merely remembered for FormatRow.
void TfDfCr_::ReadRow(int n) { LastRecordRead = n; }

void TfDfCr_::FormatRow() {
    if (ColumnTexts.size() < 8) ColumnTexts.resize(8);
    const int n = LastRecordRead;
    if (n < 1 || n > static_cast<int>(entries_.size())) {
        for (int i = 1; i <= 7; ++i) ColumnTexts[static_cast<std::size_t>(i)].clear();
        return;
    }
    const tSeriesEntry& e = entries_[static_cast<std::size_t>(n - 1)];
    const auto dotted = [](const PStr<6>& d) {
        const std::string t = FitText(d.view(), 6);
        // "150305" becomes "15.03.05"; an empty date becomes eight blanks, so no lone dots appear.
        return CutBlanksRight(t).empty() ? std::string(8, ' ') : t.substr(0, 2) + "." + t.substr(2, 2) + "." + t.substr(4, 2);
    };
    ColumnTexts[1] = FitText(e.code.view(), 10);
    ColumnTexts[2] = FitText(dotted(e.firstIssued), 10);
    ColumnTexts[3] = FitText(dotted(e.lastIssued), 10);
    ColumnTexts[4] = FormatNum("######", e.count);
    ColumnTexts[5] = FitText(e.mark92e.view(), 10);
    ColumnTexts[6] = FitText(e.type.view(), 10);
    ColumnTexts[7] = FitText(e.note.view(), 20);
}

void TfDfCr_::NewRecord(int) {
    if (!AskValues(10, 10, NoHelp,
                   {"Označení řady"_cp, "0000", "Par.92e  (P nebo nic) ", " ", "Typ řady"_cp, "   ", "Poznámka"_cp, Spaces(20)},
                   "Zvol novou knihu faktur"_cp))
        return;
    tSeriesEntry e{};
    e.code = NewSeriesCode(DialogResults(1));
    e.mark92e = FitText(UpperCz(DialogResults(2)), 1);
    e.type = FitText(UpperCz(DialogResults(3)), 3);
    e.note = FitText(DialogResults(4), 20);
    e.firstIssued = "";
    e.lastIssued = "";
    // The entry lives in memory alone and goes with the list at Finish unless its series is
    // opened. It is added at the end, outside the sort order, with a count of 0.
    entries_.push_back(e);
    // The window got its row count at Setup, so it has to be raised before the move to the new
    // row, which makes that series the one ChosenCode returns.
    RowCount = static_cast<int>(entries_.size());
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    Redraw();
}

// ---------------------------------------------------------------------------
// The browse of a series.

long double InvoiceRemainder(const tReceivedInvoice& r) {
    // Fitting to five characters makes sure that a third one exists even when the stored
    // indicators are shorter.
    if (FitText(r.ind.view(), 5)[2] == 'U') return 0;
    // A total of 1000 with 400 paid and 250 ordered leaves 350; payments above the total give a
    // negative remainder.
    return static_cast<long double>(r.total) - static_cast<long double>(r.paid) - static_cast<long double>(r.ordered);
}

std::string InvoiceRowText(const tReceivedInvoice& r) {
    // The widths here line up with the column title set in OpenSeries, so a change of one needs
    // the other.
    std::string t = FitText(r.number.view(), 4) + " " + FitText(r.variableSymbol.view(), 15) + " ";
    t += FormatNum("##### ", r.partnerNumber);
    t += FitText(r.firm.view(), 10) + " " + FitText(r.subject.view(), 15) + " ";
    AppendMask(t, kRowAmountMask, r.total);
    t += FitText(r.blocked.view(), 1) + FitText(r.ind.view(), 5);
    AppendMask(t, kRowAmountMask, r.paid);
    AppendMask(t, kRowAmountMask, r.ordered);
    AppendMask(t, kRowAmountMask, Real48(InvoiceRemainder(r)));
    t += FitText(r.issued.view(), 6) + " " + FitText(r.due.view(), 6) + " " + FitText(r.paidOn.view(), 6) + " ";
    t += FitText(r.account.view(), 19) + " " + r.dic.str();
    return t;
}

TfDF_::TfDF_() : TfSoub("fDF_") {}

TfDF_& fDF_() {
    static TfDF_ window;
    return window;
}

void TfDF_::OpenSeries(std::string_view fileName) {
    // The smaller of 3 and the length keeps a shorter name from throwing. "DFD0001.dta" gives
    // "0001".
    code_ = FitText(UpperCz(fileName.substr(std::min<std::size_t>(3, fileName.size()))), 4);
    DeclareFields(kReceivedInvoiceFields);
    // FormatRow formats shown_, which ReadRow fills, while ReadRecord fills rec_ for the search
    // and the payments.
    UseRecordBuffers(rec_, shown_);
    // The captions of the VAT fields carry the station's rates; with the
    // accounting off the account is a document number.
    const std::string folder = DataPath("");
    // Each rate stands twice because the six fields from 12 on come in pairs: an even i is the
    // base and an odd one its tax, so fields 12 and 13 share "DAN2".
    const std::string_view rates[] = {"DAN2", "DAN2", "DAN1", "DAN1", "DAN3", "DAN3"};
    for (int i = 0; i < 6; ++i) {
        const std::string rate = FormatMask("##", StrToIntLoose(JobGetIn(folder, rates[i])));
        Fields[static_cast<std::size_t>(12 + i)].Label = (i % 2 == 0 ? "Základ "_cp + rate + "% " : "Daň "_cp + rate + "%    ");
    }
    if (!JobGetIn(folder, "FJ").empty()) Fields[24].Label = "Doklad     ";
    TitlesGiven = true;
    ColumnCount = 1;
    ColumnTitles = {"", "Fakt Fakt.dod.        Firma      Předmět dodáv.        Celkem  IND     Uhrazeno        Příkaz       "_cp +
                            "Zbývá DatDPH Splatn  Zapl.  Účet                         DIČ"_cp};
    const std::string caption = "Řada faktur přijatých č. "_cp + code_;
    // The start row of 99999 is meant to lie past the end of the file, which puts the browse at
    // its last invoice.
    Setup({.file = std::string(fileName),
           .listCaption = caption,
           .listKeyLine = "  F3=najdi    Mezera=oprav    Enter=výběr   F9,Alt+F9=úhrady   Esc=zpět  "_cp,
           .editCaption = " Přijatá faktura "_cp,
           .editKeyLine = " F2=zápis  Esc=nic "_cp,
           .list = {1, 2, 80, 23},
           .edit = {2, 1, 79, 24},
           .startRow = 99999});
    SetCaption(caption);
    PackFields();
}

void TfDF_::FormatRow() {
    if (ColumnTexts.size() < 2) ColumnTexts.resize(2);
    ColumnTexts[1] = InvoiceRowText(shown_);
}

void TfDF_::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text = ColumnTexts[1];
}

void TfDF_::SearchText(int row, std::string& text) {
    ReadRecord(row);
    // Firm and subject are stripped of diacritics and upper-cased, so "Dřevo" is searched as
    // "DREVO"; the variable symbol goes in as stored.
    text = UpperCz(StripDiacritics(rec_.firm.view())) + rec_.variableSymbol.str() +
           UpperCz(StripDiacritics(rec_.subject.view())) + FormatNum("##########.##-", rec_.total);
}

// Invoices are not changed in the payroll.
void TfDF_::EditRecord() {}

void TfDF_::Help(int) { ShowHelpTopic("\\DF\\DF", "Dodavatelské faktury"_cp); }

void TfDF_::ShowPayments(bool wholeSeries) {
    if (RowCount < 1) return;
    // Read again because rec_ may hold another row, for instance one left by SearchText.
    ReadRecord(CurrentRow);
    TfUhrady& payments = fUhrady();
    // An empty key asks for the payments of the whole series; otherwise the key is made of the
    // series code and the invoice's number.
    if (!payments.OpenList("DFU" + code_, wholeSeries ? std::string() : ReceivedInvoicePaymentKey(code_, rec_.number.view())))
        return;
    payments.ShowModal();
    payments.Finish();
}

void TfDF_::KeyF9(int) { ShowPayments(false); }
void TfDF_::KeyAltF9(int) { ShowPayments(true); }

void TfDF_::ShowDerived(int field, std::string& text) {
    TfSoub::ShowDerived(field, text);
    // Comes after the base class so that this label stands: the series code followed by the
    // invoice number in field 1.
    if (field == 2) SetFieldLabel(2, code_ + FieldEditText(1));
}

// A series file is kept plain whatever the scrambling switch says.
void TfDF_::ScrambleRecord() {}
void TfDF_::UnscrambleRecord() {}

// ---------------------------------------------------------------------------
// The hand-overs.

namespace {

// The series chosen for the levies: Enter on a series in the list, Enter in
// its browse (an empty series counts as Enter) and "Připsat"; Esc in the
// browse or "no" brings the list back.
std::optional<std::string> ChooseSeriesForPosting() {
    for (;;) {
        TfDfCr_& list = fDfCr_();
        list.ChooseSeries();
        list.ShowModal();
        // The code is copied out before Finish, which clears the entries it comes from.
        const std::string code = list.GetKeyCode() == 13 ? list.ChosenCode() : std::string();
        if (code.empty()) {
            list.Finish();
            return std::nullopt;
        }
        TfDF_& series = fDF_();
        series.OpenSeries(InvoiceSeriesFile(code));
        series.SetHelpLine(" Esc=jdi pryč  Enter=přidej "_cp);
        bool confirmed = true;
        if (series.GetRowCount() > 0) {
            series.GoToRow(series.GetRowCount(), static_cast<int>(RowPlacement::kBottom));
            series.ShowModal();
            confirmed = series.GetKeyCode() == 13;
        }
        // After Esc in the browse the question is not asked, since confirmed is tested first.
        const bool add = confirmed && AskYesNo(10, 10, "Připsat"_cp);
        // Both windows are closed on each turn, whatever the answer, because the next turn sets
        // the list up anew.
        series.Finish();
        list.Finish();
        if (add) return code;
    }
}

void ShowSeriesAtItsEnd(std::string_view code) {
    TfDF_& series = fDF_();
    series.OpenSeries(InvoiceSeriesFile(code));
    // The row count is known only after OpenSeries, so the move to the end stands between opening
    // and showing.
    series.GoToRow(series.GetRowCount(), static_cast<int>(RowPlacement::kBottom));
    series.ShowModal();
    series.Finish();
}

// "00" + series code + the invoice's number (four digits), or empty.
std::string PickReceivedInvoice() {
    TfDfCr_& list = fDfCr_();
    list.ChooseSeries();
    list.ShowModal();
    const std::string code = list.GetKeyCode() == 13 ? list.ChosenCode() : std::string();
    list.Finish();
    if (code.empty()) return {};
    TfDF_& series = fDF_();
    series.OpenSeries(InvoiceSeriesFile(code));
    series.ShowModal();
    // Taken before Finish closes the browse. Record n is invoice n, so the row serves as the
    // invoice's number.
    const int row = series.GetCurrentRow();
    series.Finish();
    if (row < 1) return {};
    // Code "0001" and row 12 give "0000010012".
    return "00" + code + FormatNumZero("@@@@", row);
}

}  // namespace

void InstallInvoiceSeries() {
    // Callers reach these functions by their keys in the registry, so this has to run before the
    // first of them asks.
    Modules().Register(handover::kChooseInvoiceSeries, [] { return ChooseSeriesForPosting(); });
    Modules().Register(handover::kShowInvoiceSeries, [](std::string_view code) { ShowSeriesAtItsEnd(code); });
    Modules().Register(handover::kPickReceivedInvoice, [] { return PickReceivedInvoice(); });
    Modules().Register(handover::kPickStockDocument, [] { return PickStockDocument(); });
    InstallInvoicePayments();
}

}  // namespace zido

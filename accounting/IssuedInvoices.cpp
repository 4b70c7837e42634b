// The issued-invoice files: parameters, conversions and the three lists.
#include "accounting/IssuedInvoices.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "accounting/InvoiceSeries.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/common/dates.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// Keeps the parameters of the issued invoicing, brings its files to the current layout, and fills
// the windows for the number series, the invoices and their VAT supplements. The parameters are
// read once into a static store, on first need, and stay until they are forgotten. The list of
// series converts before it scans, because the scan finds the first and last invoice by the
// current record size. Opening an invoice file also opens the supplement file whose name is
// derived from it. Listing the folder, reading notes and converting are shared with the received
// invoices.
constexpr std::string_view kInvoiceParamFile = "OF.PAR";
constexpr std::string_view kSeriesNoteFile = "ofcrp.dta";

// The flag sits beside the parameters so that assigning a fresh value in ForgetInvoiceParams
// resets both together.
struct LoadedInvoiceParams {
    InvoiceParams params;
    bool loaded = false;
};
LoadedInvoiceParams& ParamsStore() {
    static LoadedInvoiceParams store;
    return store;
}

// The 8.3 shape of the name: the dot's position from 1, 0 without a dot.
std::size_t DotPosition(std::string_view name) {
    const std::size_t at = name.find('.');
    return at == std::string_view::npos ? 0 : at + 1;
}

// The number of the invoice at record `index` (from 0) of an open file.
std::string InvoiceNumberAt(const os::File& file, std::int64_t index, int& rc) {
    tIssuedInvoice r{};
    // The error goes back through rc, and the number is then empty; callers test rc before the
    // next read.
    rc = file.ReadRecord(index, &r, sizeof r);
    return rc ? std::string() : r.number.str();
}

// The notes of "ofcrp.dta": year + series (4 characters) then the note.
void TakeIssuedSeriesNotes(std::vector<tInvoiceSeriesEntry>& rows) {
    if (rows.empty()) return;
    for (const std::string& line : ReadNoteLines(kSeriesNoteFile)) {
        if (line.size() < 4) continue;
        // The key is compared as written in the line, while the series of the row is upper-cased
        // for the comparison and its year is not.
        const std::string key = line.substr(0, 4);
        for (tInvoiceSeriesEntry& r : rows) {
            if (r.year.str() + UpperCz(r.series.view()) != key) continue;
            // A line of just four characters is valid here and gives a note of 25 blanks.
            r.note = FitText(std::string_view(line).substr(4), 25);
            break;
        }
    }
}

// The year stands first, so rows sort by year and then by series within it.
std::string SeriesKey(const tInvoiceSeriesEntry& e) { return e.year.str() + e.series.str(); }

}  // namespace

// ---------------------------------------------------------------------------
// The parameters.

void LoadInvoiceParams() {
    LoadedInvoiceParams& store = ParamsStore();
    // Later changes of the parameter file are not seen until ForgetInvoiceParams empties the
    // store.
    if (store.loaded) return;
    const std::string file = DataPath(kInvoiceParamFile);
    // Case and surrounding blanks do not matter, and a missing key counts as no.
    const auto yes = [&](std::string_view key) { return UpperCz(CutBlanks(ParGet(file, key))) == "ANO"; };
    InvoiceParams& p = store.params;
    p.ratifa = yes("RATIFA");
    p.zhutifa = yes("ZHUTIFA");
    p.blmanfa = yes("BLMANFA");
    p.pkonfa = yes("PKONFA");
    p.uzivrek = yes("UZIVREK");
    p.zpuhrad = yes("ZPUHRAD");
    p.cuprad = yes("CUPRAD");
    p.ciszak = yes("CISZAK");
    p.reklama = yes("REKLAMA");
    p.vymban = yes("VYMBAN");
    p.jakdan = yes("JAKDAN");
    p.devuct = yes("DEVUCT");
    p.graftisk = yes("GRAFTISK");
    p.dluznici = yes("DLUZNICI");
    p.neCisZak = yes("NeCisZak");
    p.idiotHal = yes("IdiotHal");
    p.dauDavy = yes("DauDavy");
    p.buyers = yes("Nakupci");
    p.prepDph = yes("PrepDPH");
    p.halRoz49 = yes("HalRoz49");
    p.tiskPoDo = yes("TiskPoDo");
    p.noVatRounding = !yes("NeZaokrDPH");
    // Negated, so a missing key gives true here, unlike the plain switches above.
    p.archGraf = !yes("ArchGraf");
    const std::string rateDate = CutBlanks(ParGet(file, "DatKurz"));
    // Unlike the switches, these words must match in exact case; whatever else is found gives a
    // blank.
    p.rateDate = rateDate == "Vyst" ? 'V' : rateDate == "ZdPl" ? 'P' : ' ';
    const std::string today = TodayText();  // 'DD.MM.YY'
    // The dots are dropped: "15.03.05" becomes "150305". The date is that of the loading and does
    // not move on while the store is kept.
    p.today = today.substr(0, 2) + today.substr(3, 2) + today.substr(6, 2);
    p.vatRates = Settings().VatRateTexts;
    // Set last, so the store counts as loaded only when every value is in place.
    store.loaded = true;
}

const InvoiceParams& IssuedInvoiceParams() {
    // Loads on demand, so callers need no call of their own beforehand. The reference points into
    // the static store, whose contents ForgetInvoiceParams replaces.
    LoadInvoiceParams();
    return ParamsStore().params;
}

void ForgetInvoiceParams() { ParamsStore() = {}; }

std::string AdvanceVatAccount() {
    // Read from the file on each call, outside the store. A missing or blank value gives the
    // account 343000, and a given one is fitted to six characters.
    const std::string account = CutBlanks(ParGet(DataPath(kInvoiceParamFile), "zalohaDPH"));
    return account.empty() ? std::string("343000") : FitText(account, 6);
}

// ---------------------------------------------------------------------------
// The conversions.

bool IsConvertedInvoiceFile(std::string_view name) {
    const std::string upper = UpperCz(name);
    // Ten characters leave exactly four between the two-letter prefix and the extension, as in
    // "OF0112.DTA". The third letter then decides: "OFA112.DTA" is turned away.
    if (upper.size() != 10 || !upper.ends_with(".DTA")) return false;
    if (upper.starts_with("OF"))
        return !(upper.starts_with("OFA") || upper.starts_with("OFU") || upper.starts_with("OFK") ||
                 upper.starts_with("OFZ"));
    if (upper.starts_with("ZF")) return !(upper.starts_with("ZFA") || upper.starts_with("ZFU"));
    return false;
}

bool IsIssuedSeriesFile(std::string_view name) {
    const std::string upper = UpperCz(name);
    if (!upper.starts_with("OF") || !upper.ends_with(".DTA")) return false;
    const std::size_t p = DotPosition(upper);
    // At least six characters must precede the dot, which also keeps the index p - 4 below in
    // range.
    if (p <= 6) return false;
    // In "OF0112.DTA" the dot is at position 7, so the character tested is at index 3, the second
    // digit of the year "01".
    if (!std::isdigit(static_cast<unsigned char>(upper[p - 4]))) return false;
    return upper[2] != 'U' && upper[2] != 'A' && upper[2] != 'Z';
}

Status ConvertIssuedInvoiceFiles() {
    // A function rather than a stored list, so each conversion gets the folder as the one before
    // it left it, with current sizes.
    const auto files = [] {
        return DataFilesWhere([](const std::string& upper) { return IsConvertedInvoiceFile(upper); });
    };
    const auto conversion2015 = [&] {
        return LayoutConversion{.markerFile = kIssuedConversionFile2015,
                                .markerKey = kIssuedConversionKey2015,
                                .olderList = kIssuedLayout2014,
                                .currentList = kIssuedLayout,
                                .recordSize = sizeof(tIssuedInvoice),
                                .files = files(),
                                .failureText = "Soubory vystavených faktur nejsou převedeny na nový tvar: "_cp};
    };
    int converted2015 = 0, converted2016 = 0;
    Status first = ConvertFilesOnce(conversion2015(), &converted2015);
    const bool needs2016 = ParGet(DataPath(kIssuedConversionFile2016), kIssuedConversionKey2016).empty();
    // Repeats the conditions under which ConvertFilesOnce goes to work, so the notice does not
    // flash when the second conversion would return at once. A change there has to be followed
    // here.
    if (needs2016 && FileSizeRetry(ProgPath(kIssuedLayout2016)) >= 0 && FileSizeRetry(ProgPath(kIssuedLayout)) >= 0)
        FlashMessage("Čekejte, provádím rozšíření o DIC a CDD"_cp);
    // Runs even when the first conversion failed, since its success is what lets the first one be
    // tried again.
    const Status second =
        ConvertFilesOnce({.markerFile = kIssuedConversionFile2016,
                          .markerKey = kIssuedConversionKey2016,
                          .olderList = kIssuedLayout2016,
                          .currentList = kIssuedLayout,
                          .recordSize = sizeof(tIssuedInvoice),
                          .files = files(),
                          .failureText = "Soubory vystavených faktur nejsou převedeny na nový tvar: "_cp},
                         &converted2016);
    // A file of the 2016 layout stops the first conversion until the
    // second has taken it; then the first one is complete.
    if (!first && second) first = ConvertFilesOnce(conversion2015());
    // The counter holds the first run alone, because the repeated conversion is called without
    // one.
    if (converted2015 > 0) ShowMessage("Přidání druhé snížené daně provedeno OK"_cp);
    if (converted2016 > 0) ShowMessage("Rozšíření o DIC a CDD provedeno OK"_cp);
    // When both conversions failed, the first failure is the one reported.
    if (!first) return first;
    return second;
}

// ---------------------------------------------------------------------------
// The number series.

std::vector<tInvoiceSeriesEntry> ScanIssuedSeries() {
    std::vector<tInvoiceSeriesEntry> rows;
    const auto files = DataFilesWhere([](const std::string& upper) { return IsIssuedSeriesFile(upper); });
    for (const os::FolderEntry& f : files) {
        // Files of at most one byte are left out of the list but stay in the folder.
        if (f.size <= 1) continue;
        tInvoiceSeriesEntry e{};
        std::string year = UpperCz(f.name.substr(2, 2));
        // A leading L of the year is stored small, and both the sort key and the comparison with
        // the notes use it in that form.
        if (!year.empty() && year[0] == 'L') year[0] = 'l';
        e.year = year;
        e.series = f.name.substr(4, 2);
        e.note = Spaces(25);
        {
            const std::string path = DataPath(f.name);
            ScopedDataLock lock(path, "R");
            os::File file;
            std::int64_t count = 0;
            int rc = file.Open(HostPath(path), os::OpenMode::Read);
            if (!rc) rc = file.RecordCount(sizeof(tIssuedInvoice), count);
            std::string firstNo, lastNo;
            // The number and the error come back together; a failure here leaves rc set and skips
            // the last invoice.
            if (!rc && count > 0) firstNo = InvoiceNumberAt(file, 0, rc);
            if (!rc && count > 0) lastNo = InvoiceNumberAt(file, count - 1, rc);
            if (rc) ShowMessage("Chyba "_cp + std::to_string(rc) + " při čtení souboru "_cp + f.name);
            // The base is the number before the first invoice: a series that starts at 2005001
            // shows 2005000. The series NP shows blanks instead.
            e.base = UpperCz(e.series.view()) == "NP" ? Spaces(10)
                                                       : FormatNumOf("##########", StrToFloatLoose(firstNo) - 1.0L);
            e.last = FormatNumOf("##########", StrToFloatLoose(lastNo));
        }
        // At the limit of kMaxIssuedSeries the list stops growing and a further file takes the
        // place of the last row.
        if (static_cast<int>(rows.size()) < kMaxIssuedSeries)
            rows.push_back(e);
        else
            rows.back() = e;
        // One pass from the end puts the new row in its place.
        for (std::size_t i = rows.size() - 1; i > 0; --i) {
            const tInvoiceSeriesEntry& earlier = rows[i - 1];
            // The rows before the new one are already in order, so one pass is enough. A row with
            // a blank year gives way to the one after it, which moves such rows towards the end;
            // rows with equal keys otherwise keep the order of the folder.
            if (SeriesKey(earlier) > SeriesKey(rows[i]) || CutBlanks(earlier.year.view()).empty())
                std::swap(rows[i], rows[i - 1]);
        }
    }
    // The notes are matched by year and series, not by position, so they can come after the sort,
    // which does not use them.
    TakeIssuedSeriesNotes(rows);
    return rows;
}

TfOFCR::TfOFCR() : TfRol("fOFCR") {}

TfOFCR& fOFCR() {
    static TfOFCR window;
    return window;
}

void TfOFCR::OpenList() {
    LoadInvoiceParams();
    // A failed conversion is shown, and the scan goes ahead with the files as they are.
    if (Status s = ConvertIssuedInvoiceFiles(); !s) ShowMessage(s.error());
    rows_ = ScanIssuedSeries();
    TitlesGiven = true;
    FieldCount = 5;
    ColumnCount = 1;
    ColumnTitles = {"", " Rk  Pč  Předčíslí   PoslFakt  Poznámka "_cp};
    // The row count is taken from the scanned rows, so the scan has to come first.
    Setup(4, 3, 78, 20, static_cast<int>(rows_.size()), 1, "Řady domácích OF"_cp,
          "   F4=přidej  Enter=zvol  F6=opiš  F8=zruš  Esc=ven "_cp, 0xFFFFFF, 0);
    SetCaption("Řady domácích OF"_cp);
}

void TfOFCR::Finish() {
    // With the rows gone, FormatRow gives an empty text for each row number.
    rows_.clear();
    TfRol::Finish();
}

// The rows are in memory, so only the number is kept for FormatRow.
void TfOFCR::ReadRow(int n) { LastRecordRead = n; }

void TfOFCR::FormatRow() {
    if (ColumnTexts.size() < 2) ColumnTexts.resize(2);
    const int n = LastRecordRead;
    // Rows count from 1; a number outside the list clears the text, so nothing of the previous row
    // remains.
    if (n < 1 || n > static_cast<int>(rows_.size())) {
        ColumnTexts[1].clear();
        return;
    }
    const tInvoiceSeriesEntry& e = rows_[static_cast<std::size_t>(n - 1)];
    // The widths follow the title line set in OpenList, and the two have to be changed together.
    ColumnTexts[1] = " " + FitText(e.year.view(), 2) + "  " + FitText(e.series.view(), 2) + " " +
                     FitText(e.base.view(), 10) + " " + FitText(e.last.view(), 10) + "  " + FitText(e.note.view(), 25);
}

void TfOFCR::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text = ColumnTexts[1];
}

// ---------------------------------------------------------------------------
// The supplements and the invoices.

TfAfakt::TfAfakt() : TfSoub("fAfakt") {}

TfAfakt& fAfakt() {
    static TfAfakt window;
    return window;
}

void TfAfakt::OpenList(std::string_view fileName) {
    DeclareFields(kVatSupplementFields);
    // The whole 512 bytes are read and written back: the invoicing's bytes
    // after the fields stay as they were.
    UseRecordBuffers(rec_, shown_);
    Setup({.file = std::string(fileName),
           .listCaption = " Seznam dodatků "_cp,
           .listKeyLine = " F1-Help F4-Nová "_cp,
           .editCaption = " Dodatek k DPH "_cp,
           .editKeyLine = " F2=zápis F6=Přepsat_dodatek_k_DPH F8=Zruš_jeden_řádek F8^=Zruš_všechny_řádky "_cp +
                          "F5=[999]->[003,043]",
           .list = {1, 2, 80, 23},
           .edit = {5, 2, 75, 22}});
    SetCaption(" Seznam dodatků "_cp);
    PackFields();
}

TfOFo::TfOFo() : TfSoub("fOFo") {}

TfOFo& fOFo() {
    static TfOFo window;
    return window;
}

void TfOFo::OpenList(std::string_view fileName) {
    LoadInvoiceParams();
    advanceAccount_ = AdvanceVatAccount();
    const std::string name(fileName);
    // The letter A goes in after the first two characters: "OF0112.DTA" gives "OFA0112.DTA", a
    // name that IsIssuedSeriesFile refuses by its third letter. The length checks keep names of
    // two characters or fewer from throwing.
    fAfakt().OpenList(name.substr(0, std::min<std::size_t>(2, name.size())) + "A" +
                      (name.size() > 2 ? name.substr(2) : std::string()));
    DeclareFields(kIssuedInvoiceFields);
    UseRecordBuffers(rec_, shown_);
    const std::string folder = DataPath("");
    Fields[24].Label = "Celkem "_cp + JobGetIn(folder, "MENA");
    // With "FJ" set, field 32 holds a document number. Its type is derived from the new mask, so
    // mask and type have to change together.
    if (!JobGetIn(folder, "FJ").empty()) {
        Fields[32].Label = "Č.dokladu  "_cp;
        Fields[32].Mask = "X";
        Fields[32].Type = FieldTypeOfMask("X");
    }
    if (IssuedInvoiceParams().buyers) Fields[34].Label = "Nákupce   "_cp;
    // The rates in the title are read from the job settings on each opening, so the headings
    // follow a change of rate.
    const auto rate = [&](std::string_view key) { return FormatMask("@@", StrToIntLoose(JobGetIn(folder, key))); };
    TitlesGiven = true;
    ColumnCount = 1;
    ColumnTitles = {"", " Č.faktury DaVyst DaSpla DaZapl Ind   FaktČástka     Zaplaceno  O d b ě r a t e l"_cp +
                            Spaces(11) + "ČísDodListu     OsvobZdPln  Zákl.DPH "_cp + rate("DAN1") + "      DPH " +
                            rate("DAN1") + "  Zákl.DPH "_cp + rate("DAN2") + "      DPH " + rate("DAN2") +
                            "  Nul.zd.pln.  %Pen Označení dodávky               DaZdPl Stred Adresa odběratele"_cp};
    // As in the received invoices, the high start row is there to open the browse at the end of
    // the file.
    Setup({.file = name,
           .listCaption = " Vystavená faktura "_cp,
           .listKeyLine = " Mezera=oprav  F3=hledej  F9=platby  Enter=výběr  Esc=ven "_cp,
           .editCaption = " Vystavená faktura "_cp,
           .editKeyLine = " F1=hlp  >Tab=soubor  Esc=ven "_cp,
           .list = {1, 2, 80, 23},
           .edit = {2, 1, 79, 24},
           .startRow = 99999});
    SetCaption(" Vystavená faktura "_cp);
    PackFields();
}

void TfOFo::FormatRow() {
    if (ColumnTexts.size() < 2) ColumnTexts.resize(2);
    // Works on shown_, so ReadRow must have filled it first, as RowText does.
    const tIssuedInvoice& r = shown_;
    // The number takes ten characters and the date of issue follows without a blank, so a number
    // that fills its width touches the date.
    std::string t = " " + FitText(r.number.view(), 10) + FitText(r.issued.view(), 6) + " " + FitText(r.due.view(), 6) +
                    " " + FitText(r.paidOn.view(), 6) + " " + FitText(r.ind.view(), 4);
    AppendMask(t, "##########.##", r.total);
    AppendMask(t, "##########.##", r.paid);
    t += "  " + FitText(r.customer.view(), 30);
    ColumnTexts[1] = t;
}

void TfOFo::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text = ColumnTexts[1];
}

}  // namespace zido

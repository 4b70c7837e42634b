// The entry window of an accounting document.
#include "accounting/AccountingDocument.h"

#include <algorithm>
#include <vector>

#include "accounting/StockDocuments.h"
#include "accounting/UnattachedEntries.h"
#include "closing/ClosingFiles.h"
#include "registers/Lookups.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/common/words.h"
#include "services/cp.h"
#include "platform/forms/keys.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Help.h"

namespace zido {

namespace {

// The last date used, the picture name.
constexpr std::string_view kDateKeys = "UPdat.dat";
constexpr std::string_view kPictureKeys = "ep.par";
constexpr int kNoteWidth = 130;

// The accounts alone decide: a pair is unused when both hold six blanks, even if a centre is
// filled in, and one account is enough to make it count.
bool PrePostingPairCounts(const tPrePostingPair& pair) {
    return pair.debitAccount.view() != "      " || pair.creditAccount.view() != "      ";
}

}  // namespace

TfUp::TfUp() : TfUc("fUp") {
    SetUpPopupItems(PopupMenu1, {{"a1", "Opis", {}},
                                 {"b1", "Nastavení způsobu vkládání textu"_cpv, [this] { b1Click(); }}});
}

TfUp& fUp() {
    static TfUp window;
    return window;
}

// The order matters. The record check comes before OpenEntries touches the file, and the caption
// is set after it because OpenEntries puts its own caption on the window. The window object is
// reused, so the number, folder, picture and answer left by an earlier document are reset here.
bool TfUp::OpenDocument(const DocumentSetup& setup) {
    if (!WholeRecordsOrTold(setup.file, sizeof(tAccountingEntry))) return false;
    OpenEntries(setup.next, setup.file);
    SetCaption(" Účetní předpis "_cp);
    SetHelpLine(" Mezera=Oprava  F1=Help  F2=Obrázek  F4=Přidej  F8=Zruš  ^Mezera=Poznámka  Esc=Konec "_cp);
    defaultAgenda_ = FitText(UpperCz(setup.agenda), 2);
    next_ = FitText(setup.next, 8);
    pictureFolder_ = setup.pictureFolder.empty() ? DataPath("doklady\\") : setup.pictureFolder;
    PicturesOn = true;
    ShownPicture = 0;
    toBooks_ = false;
    return true;
}

// Walks up and down from the current row while the document number stays the same, so only
// adjoining rows belong. With numbers 000001, 000002, 000002, 000003 and row 2 current the result
// is {2, 3}. Without a current row it is the whole file, {1, 0} when that is empty. The walk reads
// into rec_, so a caller has to read its own row again.
std::pair<int, int> TfUp::DocumentRows() {
    if (CurrentRow < 1 || CurrentRow > RowCount) return {1, RowCount};
    ReadRecord(CurrentRow);
    const std::string number = rec_.prescriptionNo.str();
    int first = CurrentRow, last = CurrentRow;
    for (; first > 1; --first) {
        ReadRecord(first - 1);
        if (rec_.prescriptionNo.str() != number) break;
    }
    for (; last < RowCount; ++last) {
        ReadRecord(last + 1);
        if (rec_.prescriptionNo.str() != number) break;
    }
    return {first, last};
}

void TfUp::NewRecord(int code) {
    ReopenFile();
    if (RowCount > 0) {
        SumLines(1, RowCount);
        ReadRecord(RowCount);
        next_ = NextDocNumber(rec_.prescriptionNo.str() + rec_.lineNo.str());
    }
    // The line starts as a copy of the one last entered or edited; number, date and agenda are
    // then replaced.
    rec_ = template_;
    rec_.prescriptionNo = next_.substr(0, 6);
    rec_.lineNo = ZeroPadded(StrToIntLoose(next_.substr(6, 2)), 2);
    const std::string last = ParGet(DataPath(kDateKeys), "Datum");
    rec_.date = CutBlanks(last).empty() ? ParseDate6(TodayText()) : last.substr(0, 6);
    rec_.agenda = defaultAgenda_;
    // Goes to TfSoub directly: TfUc::NewRecord would put its own seed number and agenda over the
    // ones set above.
    TfSoub::NewRecord(code);
    if (Cancelled()) return;
    next_ = NextDocNumber(rec_.prescriptionNo.str() + rec_.lineNo.str());
    ParSet(DataPath(kDateKeys), "Datum", rec_.date.str());
    template_ = rec_;
}

void TfUp::EditRecord() {
    if (CurrentRow < 1 || RowCount < 1) return;
    const auto [first, last] = DocumentRows();
    ReadRecord(CurrentRow);
    // Has to come before SumLines, which reads other rows into rec_.
    defaultAgenda_ = FitText(UpperCz(rec_.agenda.view()), 2);
    SumLines(first, last);
    TfSoub::EditRecord();
    ParSet(DataPath(kDateKeys), "Datum", rec_.date.str());
    template_ = rec_;
}

// The base fills the editors from the first pair; this adds a line for each further pair that
// counts. With line number 01 and pairs 1, 2 and 4 in use, rows 1 to 3 get numbers 01, 02 and 03.
// It applies only to row 1 of the file, and only when the second pair counts.
void TfUp::PrePostingChosen(const tPrePosting& posting, std::string& text) {
    TfUc::PrePostingChosen(posting, text);
    // The first line of the document is rebuilt from a pre-posting with
    // further pairs: one line for each pair that counts.
    const bool firstLine = EditExisting ? CurrentRow == 1 : RowCount == 0;
    if (!firstLine || !PrePostingPairCounts(posting.pairs[1])) return;
    // The editors have to reach rec_ before it is copied: the further lines inherit their date,
    // agenda and amount from that copy.
    EditorsToValues();
    PackFields();
    const tAccountingEntry line = rec_;
    // When row 1 of a longer file is edited, the following rows exist already and are written
    // over; past the end the lines are appended.
    const auto put = [this](int row) {
        if (row <= RowCount)
            WriteRecord(row);
        else
            AppendRecord(0);
    };
    put(1);
    int row = 1, number = StrToIntLoose(line.lineNo.view());
    for (int k = 1; k < 10; ++k) {
        const tPrePostingPair& pair = posting.pairs[k];
        if (!PrePostingPairCounts(pair)) continue;
        rec_ = line;
        rec_.text = posting.text.view();
        rec_.debitAccount = pair.debitAccount.view();
        rec_.debitCentre = pair.debitCentre.view();
        rec_.creditAccount = pair.creditAccount.view();
        rec_.creditCentre = pair.creditCentre.view();
        rec_.lineNo = ZeroPadded(++number, 2);
        // The lines follow one another: a pair that does not count leaves
        // no gap.
        put(++row);
    }
    ChangedFlag = true;
    ReopenFile();
    SumLines(1, RowCount);
    template_ = line;
    // The document stands written: the edit of its first line ends.
    LeaveEditAsEscape();
    GoToRow(1, static_cast<int>(RowPlacement::kKeepGridRow));
    Redraw();
}

void TfUp::BeforeClose() {
    toBooks_ = RowCount > 0 && AskYesNo(10, 10, "Zapsat do účetnictví?"_cp);
    if (toBooks_) {
        // The key and the row are made to match the answer: Return with a valid row for yes,
        // Escape with row -1 for no.
        KeyCode = forms::kVkReturn;
        if (CurrentRow < 1) CurrentRow = RowCount;
    } else {
        KeyCode = forms::kVkEscape;
        CurrentRow = -1;
    }
}

void TfUp::Help(int) {
    ShowManual(0);
    ShowHelpTopic("\\uz\\uc", defaultAgenda_ == "SA" ? "Účtování jen"_cp : "Účtování"_cp);
}

// Empty so that F5 does not print the unattached entries, as it does in TfUc.
void TfUp::KeyF5(int) {}

// A line of 1000.00 and a stock document of 800.00 leave 800.00 on the line and put 200.00 on the
// new one, so the two still add up to the first amount.
void TfUp::KeyF6(int) {
    if (CurrentRow < 1 || RowCount < 1) return;
    TfPVHlav& list = fPVHlav();
    list.OpenList("sk01h.dta");
    list.ShowModal();
    const bool chosen = list.GetCurrentRow() > 0;
    if (chosen) list.ReadRecord(list.GetCurrentRow());
    const tStockDocHeader document = list.Record();
    list.Finish();
    if (!chosen) return;
    const int at = CurrentRow;
    ReadRecord(at);
    const std::int64_t whole = rec_.amount;
    const std::int64_t stock = RoundCurr2(Curr::From(static_cast<long double>(document.amount))).raw;
    rec_.pairingData = document.document.view();
    rec_.debitAccount = "131000";
    rec_.amount = stock;
    WriteRecord(at);
    tAccountingEntry rest = rec_;
    rest.debitAccount = "504000";
    rest.debitCentre = "29400";
    rest.creditAccount = kNoAccount;
    rest.amount = RoundCurr2(Curr::FromRaw(whole - stock)).raw;
    // The rest goes in after the line: a following line moves down rather
    // than being written over.
    if (at < RowCount) {
        ShiftDownFrom(at + 1);
        // ShiftDownFrom works through rec_, so the rest is put there only after it.
        rec_ = rest;
        WriteRecord(at + 1);
    } else {
        rec_ = rest;
        AppendRecord(0);
    }
    ChangedFlag = true;
    GoToRow(at, static_cast<int>(RowPlacement::kKeepGridRow));
    Redraw();
}
void TfUp::KeyCtrlF4(int) {}
void TfUp::KeyCtrlF8(int) {}
void TfUp::ShowOrder4(int) {}
void TfUp::GridCtrlRightClick() {}

// Folder and name are joined as they stand, so the folder has to end in a backslash. A name AB
// gives AB-01.jpg for picture 1 and AB.txt for the note.
std::string TfUp::PictureBase() const { return pictureFolder_ + ParGet(DataPath(kPictureKeys), "NzObrProUP"); }

std::string TfUp::RecordPicturePath(int k) { return PictureBase() + "-" + ZeroPadded(k, 2) + ".jpg"; }

std::string TfUp::NotePath() const { return PictureBase() + ".txt"; }

bool TfUp::PictureNameOrTold() const {
    if (!CutBlanks(ParGet(DataPath(kPictureKeys), "NzObrProUP")).empty()) return true;
    ShowMessage("Název obrázků a poznámky dokladu (NzObrProUP v souboru "_cp + DataPath(kPictureKeys) +
                ") není vyplněn."_cp);
    return false;
}

void TfUp::KeyF2(int) {
    if (PictureNameOrTold()) NextPicture();
}

void TfUp::PicturePath(int, std::string& path) {
    // The pictures are the document's, not a line's: a move to another line
    // keeps the picture shown.
    const int shown = ShownPicture;
    // The base gets the picture already shown instead of the number passed in, and ShownPicture is
    // put back in case the base moved it.
    TfSoub::PicturePath(shown, path);
    ShownPicture = shown;
}
void TfUp::FieldF3(int) {
    if (PictureNameOrTold()) NextPicture();
}

void TfUp::KeyCtrlSpace() {
    // Without the document's name the note would be no document's.
    if (!PictureNameOrTold()) return;
    // A new note is an empty report: two blank lines.
    if (FileSizeRetry(NotePath()) < 2) {
        ForceFolders(NotePath());
        if (Status s = ReplaceWhole(NotePath(), std::string(kNoteWidth, ' ') + "\r\n" + std::string(kNoteWidth, ' ') + "\r\n");
            !s) {
            ShowMessage(s.error());
            return;
        }
    }
    ShowReport(PictureBase());
}

bool EnterAccountingDocument(const DocumentSetup& setup) {
    TfUp& window = fUp();
    if (!window.OpenDocument(setup)) return false;
    window.GoToRow(window.GetRowCount(), static_cast<int>(RowPlacement::kBottom));
    window.ShowModal();
    const bool toBooks = window.ToBooks();
    std::vector<tAccountingEntry> lines = window.Entries();
    window.Finish();
    CloseLookupsAndFlush();
    if (!toBooks) return false;
    // The cancelled lines leave the document as it is written back.
    std::erase_if(lines, [](const tAccountingEntry& e) { return !IsNonZero(Curr::FromRaw(e.amount).ToLongDouble()); });
    const std::string path = SetUpFilePath(setup.file);
    {
        // The lock ends with this block, so it is not held while the entries are attached.
        ScopedDataLock lock(path, "W");
        if (Status s = ReplaceWhole(path, BytesOf(lines)); !s) {
            ShowMessage(s.error());
            return false;
        }
    }
    // A file given as '=' and a path is written back but not attached, and still counts as written
    // to the books.
    if (!setup.journal.empty() && !setup.file.starts_with('=')) {
        if (Status s = AttachChosenEntries(setup.file, setup.journal, AttachMode::Move, true, {}); !s) {
            if (!s.error().empty()) ShowMessage(s.error());
            return false;
        }
    }
    return true;
}

}  // namespace zido

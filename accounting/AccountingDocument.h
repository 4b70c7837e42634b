// The entry window of an accounting document (TfUp, "účetní předpis"): the
// lines of a document as accounting entries, numbered on from the last
// line, checked and looked up in the code lists as in the entry browse, a
// pre-posting of code list 11 expanded into the document's lines, the
// running debit and credit sums with their difference, the document's
// scanned pictures and its note file, and the question "Zapsat do
// účetnictví?" when it is closed.
//
// Nothing in the payroll opens the window: whoever does gives it its
// set-up (the file of the document's lines, the default agenda, the number
// of a first line, the picture folder, the journal):
//
//     EnterAccountingDocument({.file = "up.dta", .agenda = "UP", .journal = "uc01.dta"});
#pragma once

#include <string>
#include <string_view>

#include "accounting/EntryBrowse.h"

namespace zido {

struct DocumentSetup {
    // The document's lines: a name of the data folder, or '=' and a path.
    std::string file = {};
    // The agenda of new lines until a line edited gives its own.
    std::string agenda = "UP";
    // The number (document 6 + line 2) of the first line of an empty file.
    std::string next = "00000101";
    // The folder of the document's pictures and note (ending in '\'); empty:
    // "doklady\" of the data folder.
    std::string pictureFolder = {};
    // The journal (a name of the data folder) a document written to the
    // books is attached to; empty: the document is written back only.
    std::string journal = {};
};

class TfUp : public TfUc {
public:
    TfUp();
    // Declares the fields and opens the document; a file that does not hold
    // whole entries is refused with a message naming it, and not opened.
    bool OpenDocument(const DocumentSetup& setup);
    // The lines first .. last summed into the sides (shown as " Má dáti",
    // " Dal" and " Rozdíl").
    void SumLines(int first, int last) { ComputeSideTotals(first, last); }
    // The answer to "Zapsat do účetnictví?" when the window closed.
    bool ToBooks() const { return toBooks_; }
    const std::string& Next() const { return next_; }
    const std::string& DefaultAgenda() const { return defaultAgenda_; }
    // The note file of the document ("<folder><name>.txt").
    std::string NotePath() const;

    void NewRecord(int code) override;
    void EditRecord() override;
    void BeforeClose() override;
    void Help(int arg) override;
    void KeyF2(int arg) override;
    void KeyF5(int arg) override;
    // The current line split by a stock document: it takes the document's
    // amount on account 131000 with the document's number as its pairing
    // data; the rest follows it on 504000 (centre 29400) without credit.
    void KeyF6(int arg) override;
    void KeyCtrlSpace() override;
    void PicturePath(int k, std::string& path) override;
    void FieldF3(int field) override;
    // Not keys of the document.
    void KeyCtrlF4(int arg) override;
    void KeyCtrlF8(int arg) override;
    void ShowOrder4(int arg) override;
    void GridCtrlRightClick() override;
    // "Nastavení způsobu vkládání textu".
    void b1Click() { TextModeClick(); }

protected:
    void PrePostingChosen(const tPrePosting& posting, std::string& text) override;
    std::string RecordPicturePath(int k) override;

private:
    // The rows of the current row's document.
    std::pair<int, int> DocumentRows();
    std::string PictureBase() const;
    // Whether "NzObrProUP" of "ep.par" names the document's pictures and
    // note; when not, the message naming the setting.
    bool PictureNameOrTold() const;

    std::string defaultAgenda_, next_, pictureFolder_;
    bool toBooks_ = false;
};
TfUp& fUp();

// Opens the document window with its set-up and shows it; a document
// written to the books (the question answered yes) is written back without
// its cancelled lines and attached to the set-up's journal. True when it
// was written to the books.
bool EnterAccountingDocument(const DocumentSetup& setup);

}  // namespace zido

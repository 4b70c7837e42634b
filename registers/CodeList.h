// A code list of the suite is a declaration: a record-file window over one
// file kept in ascending order of the key at the start of its records, so
// that every look-up is a binary search over the file itself. What a list
// declares (CodeListDeclaration): its number, file, record (struct and field
// table, field 1 the key), captions and places, the sort message, the field
// of its change date, how long it stays open and whether it keeps itself.
// Each list is a short file that gives this declaration and only what
// differs (a look-up of its own, a hook of the sort).
//
// How long a list stays open:
// - A resident look-up (lists 10, 30, 36): the first OpenList opens the file
//   (with its read lock), sets the code list's look-up state to 1 and
//   registers the list's closing by its number (RegisterLookup); later
//   OpenList calls and every Finish leave the window as it is, with its
//   file, current row and marks. Only CloseLookupsAndFlush, which sets the
//   state to -1 and runs the registered closing, closes it.
// - A list of each use: every OpenList opens it, every Finish closes it.
// Either way the closing keeps the file: a deleted record keeps its place
// with a blank key until then; when one has reached the front and no other
// station holds the file, the closing sorts the file and drops those
// records.
//
// Maintenance (a list that declares it): adding a record (F4: the template
// record, the edit window, appended and moved up into place), editing
// (moved up or down into place), deleting (F8, no question: the record
// becomes the template with a blank key and moves to the front). Records
// written from the edit window carry today's date in the change-date field;
// records only moved keep theirs. Without it the window is for looking up
// and picking only: the records must stay in key order for the searches.
// A maintained list may refuse its changes while another station holds its
// file (whileHeld: one message for a new record, an edit, a deletion).
//
// A list edited in place (InPlace) keeps the records where they are: new
// records start from the list's blank record (PrepareDelete) and go to the
// end, a deleted record is blanked in its place, and no closing sort runs; the list sorts when it
// says so, through SortFile with its own SortOrder and LeftOutBySort.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/common/filesort.h"
#include "services/cp.h"
#include "ui/soub/Soub.h"

namespace zido {

enum class CodeListLife : std::uint8_t {
    ResidentLookup,  // open from the first OpenList to CloseLookupsAndFlush
    EachUse,         // OpenList opens, Finish closes
};

enum class CodeListEdits : std::uint8_t {
    LookUpOnly,  // no new records, edits or deletions
    Maintained,  // add, edit, delete by a blank key, records kept in key order
    InPlace,     // the framework's add at the end, edit and delete in place; no closing sort
};

// What identifies a record of the list.
enum class CodeListKey : std::uint8_t {
    FirstField,  // field 1, a text at the start of the record
    Position,    // the record's place in the file (a list edited in place): no key;
                 // new and deleted records start from the blank record (the
                 // initial values packed when the list opens)
};

enum class CodeListFolder : std::uint8_t {
    Data,     // the file of the data folder
    Program,  // the file is a path in the program folder (ProgPath)
};

// The messages with which a maintained list refuses a new record, an edit
// and a deletion while another station holds its file. Without them the
// list does not ask.
struct CodeListRefusals {
    std::string_view add = {}, edit = {}, remove = {};
};

// Which writes carry today's date in the change-date field.
enum class ChangeDateStamp : std::uint8_t {
    EditedRecords,  // records written from the edit window; records only moved keep theirs
    EveryWrite,     // every write, also a record only moved or rewritten by the sort
};

// Where a listing puts its form feeds: before every page but the first
// (before the first too with the station's NovyList), or before every page.
enum class ListingFormFeed : std::uint8_t { AfterFirstPage, EveryPage };

// The listing "Opis" of a list (popup item, F10). The page heading: two
// empty lines (after a form feed, as `formFeed` says), the station's report heading (MONPAR) + 13 blanks +
// the title + titleGap blanks + "List:" + the page number in 3 + " Datum: "
// + today 'DD.MM.YY', an empty line, the column headings, a line of "=".
// By default the column heading is each field's caption padded or cut to
// its width and followed by a blank, then the "=" line as long and an empty
// line, and a record is one line, its row text; a list with a listing of
// its own form overrides ListingHeading and ListingRecord.
struct CodeListListing {
    std::string_view item = {};   // the popup item ("i1", "h1"); empty: no listing
    std::string_view title = {};  // "Klíče ML (61)"
    int width = 100;              // of the report "CI_OPIS"
    int titleGap = 10;            // blanks between the title and "List:"
    int pageMargin = 0;           // a new page when the line count exceeds LIMRAD minus this
    std::string_view report = "CI_OPIS";  // the report's name
    std::string_view pageWord = "List:", dateWord = " Datum: ";  // "L:" and " D:" in the short heading
    ListingFormFeed formFeed = ListingFormFeed::AfterFirstPage;
};

// A delivered list: a text in the program folder from which a new data
// folder gets the list's file (DeliverCodeList). One record a line (UTF-8),
// the fields' texts in the order of the declaration separated by tabs, each
// as it would be typed in the edit window (formatted by the field's mask);
// fields missing at the end take their initial values.
struct CodeListDelivery {
    std::string_view source = {};  // a program-folder name ("2\\CI60.TXT"); empty: nothing delivered
};

// In which order a maintained list keeps its records.
enum class CodeListOrder : std::uint8_t {
    ByKey,            // key order: records moved into place (new ones appended with the counter)
    SortedOnClosing,  // records stay where written, new ones appended and counted; the closing
                      // sorts after a change or appends
};

// How a delete marks a record, and so which records the sort drops.
enum class CodeListDeletion : std::uint8_t {
    BlankKey,     // the template with a key of blanks
    MarkedField,  // the template with deleteField filled with the first character of deleteMark;
                  // a record whose field begins with deleteMark is deleted
};

// How keys compare (look-ups, the sort, the check of a new key).
enum class CodeListKeyCase : std::uint8_t {
    AsStored,
    Upper,  // upper-cased (UpperCz); a typed key is upper-cased when its field is left
};

// Whether the key of a stored record may be changed in the edit window.
enum class CodeListKeyEdits : std::uint8_t {
    Editable,
    Fixed,  // the key's field is read-only while a stored record is edited
};

struct CodeListDeclaration {
    int number = 0;                       // the code list's number (look-up state, registration)
    std::string_view windowName = {};     // "fCis10"
    std::string_view windowCaption = {};
    std::string_view file = {};           // of the data folder, or a path of the program folder
    CodeListFolder folder = CodeListFolder::Data;
    // The record's fields (RecordFields.h); field 1 is the key, a text at
    // the start of the record. The window's record buffers give the size.
    std::span<const RecordField> fields = {};
    int captionWidth = 0;                 // captions padded with blanks to it (0: as declared)
    std::string_view listCaption = {}, listKeyLine = {}, editCaption = {}, editKeyLine = {};
    CellBounds list = {3, 3, 78, 23};
    CellBounds edit = {};
    forms::Colour listColour = 0xD0FFD0, listFontColour = 0x000000;
    forms::Colour editColour = 0xE0FFE0, editFontColour = 0x000000;
    int startRow = 99999;                 // the last record
    int changeDateField = 0;              // the field of the change date 'YYMMDD' (from 1; 0: none)
    std::string_view sortMessage = {};    // the flash text while the file is sorted (none: no flash)
    CodeListLife life = CodeListLife::ResidentLookup;
    CodeListEdits edits = CodeListEdits::LookUpOnly;
    CodeListRefusals whileHeld = {};
    ChangeDateStamp stamp = ChangeDateStamp::EditedRecords;
    // Kept: new records stay appended at the end (counted in the data
    // folder's "master.job" under the file's name), look-ups search the
    // sorted part and then the appended tail one by one, and the closing
    // sorts the file also after appends. None: new records are moved into
    // key order at once.
    AppendCounter counter = AppendCounter::None;
    CodeListListing listing = {};
    CodeListDelivery delivery = {};
    // The list's column titles when they are not the fields' captions (each
    // column as wide as its title and one character).
    std::span<const std::string_view> columnTitles = {};
    CodeListOrder order = CodeListOrder::ByKey;
    CodeListDeletion deletion = CodeListDeletion::BlankKey;
    int deleteField = 0;                  // MarkedField: the field of the mark (from 1)
    std::string_view deleteMark = {};     // MarkedField: what that field of a deleted record begins with
    std::string_view deleteQuestion = {}; // asked before a delete (none: no question)
    CodeListKeyCase keyCase = CodeListKeyCase::AsStored;
    CodeListKeyEdits keyEdits = CodeListKeyEdits::Editable;
    // A new record whose key another record has (compared in upper case) is
    // refused with this message when the key's field is left (none: no check).
    std::string_view duplicateKey = {};
    // A logical name of the data folder locked for writing around a new
    // record, so that two stations do not add at once (none: no lock).
    std::string_view newRecordLock = {};
    // Shown when the sort of the closing fails (none: nothing shown).
    std::string_view sortFailure = {};
    // The failure is followed by the sort's code formatted "###".
    bool sortFailureCode = false;
    // The protocol lines "START - Třízení <name>, n=" and "KONEC - ..."
    // around the sort of the closing (none: no lines).
    std::string_view sortProtocol = {};
    // The protocol line of a failed sort, and whether the "KONEC - ..."
    // line follows the sort (both with sortProtocol).
    std::string_view sortFailureProtocol = "  !!! Chyba při třízení !!!"_cpv;
    bool sortProtocolEnd = true;
    // The fields shown in the columns titled by columnTitles (none: the
    // fields in their order).
    std::span<const int> columnFields = {};
    // Field lists (program paths) of an older record layout and of this one:
    // a file of the data folder in the older layout is converted when the
    // list is opened (ConvertByPol). Nothing happens while the program
    // folder lacks either list: there is nothing known to convert from.
    std::string_view olderFieldList = {}, fieldList = {};
    CodeListKey key = CodeListKey::FirstField;
    // The order files 1 to 4 beside the data file.
    OrderFileMode orderFiles = OrderFileMode::None;
};

// The payroll's lists kept as a sorted part and an appended tail: lists of
// each use, maintained, new records appended and counted, "Zrušit záznam?"
// before a delete, "Chyba pri sortu" when the closing's sort fails, and
// (unless given) their common key line. A list gives what differs and passes
// it through.
constexpr CodeListDeclaration AppendedTailList(CodeListDeclaration d) {
    if (d.listKeyLine.empty()) d.listKeyLine = " Enter=Výběr  F4=přidej  Mezera=oprav  F8=zruš  Esc=konec"_cpv;
    d.life = CodeListLife::EachUse;
    d.edits = CodeListEdits::Maintained;
    d.counter = AppendCounter::Kept;
    d.order = CodeListOrder::SortedOnClosing;
    d.deleteQuestion = "Zrušit záznam?"_cpv;
    d.sortFailure = "Chyba pri sortu";
    return d;
}

namespace record_check {
void code_list_key_is_not_a_text_at_the_start_of_the_record();
void code_list_change_date_is_not_a_text_of_six_characters(int field);
void code_list_change_date_is_typed(int field);
void code_list_delete_mark_is_not_in_a_text_field(int field);
}  // namespace record_check

// The declaration is one the code-list window can keep: its key is a text
// field at offset 0, its change date a text of six characters that the
// window stamps, not the user.
consteval bool CodeListDeclares(const CodeListDeclaration& d) {
    if (d.fields.empty() ||
        (d.key == CodeListKey::FirstField &&
         (!IsTextType(d.fields[0].Type()) || (d.fields[0].offset != kUncheckedOffset && d.fields[0].offset != 0))))
        record_check::code_list_key_is_not_a_text_at_the_start_of_the_record();
    if (d.changeDateField != 0) {
        if (d.changeDateField < 1 || d.changeDateField > static_cast<int>(d.fields.size()))
            record_check::code_list_change_date_is_not_a_text_of_six_characters(d.changeDateField);
        const RecordField& f = d.fields[static_cast<std::size_t>(d.changeDateField - 1)];
        if (!IsTextType(f.Type()) || f.Width() != 6)
            record_check::code_list_change_date_is_not_a_text_of_six_characters(d.changeDateField);
        // The window stamps it when it writes the record: a date typed
        // into it would be no date of the change, and never stored.
        if (f.access != FieldAccess::ReadOnly)
            record_check::code_list_change_date_is_typed(d.changeDateField);
    }
    if (d.deletion == CodeListDeletion::MarkedField &&
        (d.deleteField < 1 || d.deleteField > static_cast<int>(d.fields.size()) || d.deleteMark.empty() ||
         !IsTextType(d.fields[static_cast<std::size_t>(d.deleteField - 1)].Type()) ||
         static_cast<int>(d.deleteMark.size()) > d.fields[static_cast<std::size_t>(d.deleteField - 1)].Width()))
        record_check::code_list_delete_mark_is_not_in_a_text_field(d.deleteField);
    return true;
}

class TfCodeList : public TfSoub {
public:
    const CodeListDeclaration& Declaration() const { return decl_; }
    // The code list's number in the look-up state table.
    int CodeList() const { return decl_.number; }
    // The result of the last key search: the record found, or minus the
    // record next to which the key would stand (-1 when the file is empty or
    // the key lies outside it).
    int FoundRow() const { return found_row_; }

    // Opens the list in the window (a resident look-up only when it is not
    // open already). A list of the program folder comes with the program:
    // when its file is not there, the list says so, shows no rows, takes no
    // record and makes no file (ProgramFileMissing); only an import that
    // replaces the whole list (ReplaceRecords) makes it, with its records.
    void OpenList();
    // Whether the last OpenList found no file of a program-folder list.
    bool ProgramFileMissing() const { return program_file_missing_; }
    // Says that the file is missing (true) or nothing (false): what an
    // action that would write the list checks first.
    bool TellProgramFileMissing() const;
    // A resident look-up closes only while its look-up state is -1
    // (closing): with state 0 or 1 it does nothing, so that callers may call
    // it after every use. A list of each use closes. The closing sorts the
    // file when record 1 has the blank key and no other station holds it.
    void Finish() override;
    // The key of the record of a row (read into the record buffer).
    void RecordKey(int row, std::string& key) override;
    // The declared columns of a row.
    void FormatRow() override;

    // The maintenance (nothing without it).
    void FieldExit(int field, std::string& text) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void WriteRecord(int n) override;
    void PrepareDelete() override;
    // Moves record n towards the start while its key is smaller than the
    // key before it; towards the end while it is greater than the key after
    // it. Both make the record's new place the current row and return it.
    int InsertSorted(int n);
    int MoveDownSorted(int n);

    // The listing "Opis" (report "CI_OPIS"; only with at least one record
    // and a declared listing), then shown.
    void PrintList();
    // Appends the records (packed, each of the record size) after the last
    // one, in their order, without moving them into key order.
    void AppendRecords(const std::vector<std::string>& records);

protected:
    explicit TfCodeList(const CodeListDeclaration& declaration);

    // The key of the record in the record buffer: field 1, as stored.
    std::string BufferKey() const;
    // Reads the record of a row for the key search. The chart of accounts
    // reads the plain record; the other lists read through ReadRecord.
    virtual void ReadForKey(int row) { ReadRecord(row); }
    // The binary search over records 1 .. RowCount by the key; the result
    // is kept as FoundRow.
    int SearchKey(std::string_view key);
    void SetFoundRow(int row) { found_row_ = row; }

    // What a list sets at run time before its window is set up (a caption
    // that depends on a station setting, the file of a list of several
    // files); the fields are declared by then.
    virtual void BeforeSetup(SoubSetup&) {}

    // The closing maintenance: the records without a blank key, sorted by
    // their key, replace the file. A failed sort leaves the file as it was.
    virtual void SortFile();
    // What becomes of a record when the sort writes it back.
    virtual void SortedRecord(std::string&) const {}
    // The order of the sort and of the moves into place (by default the key
    // as stored), and the records the sort leaves out (by default those of
    // a blank key).
    virtual SortLess SortOrder() const;
    virtual std::string OrderKey(std::span<const char> record) const { return KeyOf(record); }
    // By the declared deletion.
    virtual bool LeftOutBySort(std::span<const char> record) const;

    // The listing's column headings below the title line (with the line of
    // "=" and what follows it), and the lines of the record of a row (read
    // into the record buffer before the call).
    virtual std::vector<std::string> ListingHeading();
    // The title of the listing (by default the declared one; a list of
    // several files names its own).
    virtual std::string ListingTitle() const { return std::string(decl_.listing.title); }
    virtual std::vector<std::string> ListingRecord(int row);

    // A key of blanks only, as deleted records carry.
    bool IsBlankKey(std::string_view key) const { return key == std::string(key_width_, ' '); }
    // The record buffer set to the template.
    void LoadTemplate();
    // The records (each of the record size, in their order) as the whole
    // content of the list's file, written in one step; the list goes on
    // with them. A Windows error code, 0 when written.
    int ReplaceRecords(const std::vector<std::string>& records);
    bool Maintained() const { return decl_.edits == CodeListEdits::Maintained; }
    // Records stay where written after a sorted part until the closing sorts.
    bool AppendedTail() const { return Maintained() && decl_.order == CodeListOrder::SortedOnClosing; }
    // Records are moved into key order at once.
    bool MovedIntoPlace() const { return Maintained() && decl_.order == CodeListOrder::ByKey; }
    // A record was added, edited or deleted since the list was opened.
    bool ChangedSinceOpened() const { return changed_since_open_; }
    void MarkChanged() { changed_since_open_ = true; }
    // False, after the list's message, when the list refuses changes and
    // another station holds its file.
    bool MayChange(std::string_view refusal) const;
    // Today's date in the change-date field of a record.
    void StampChangeDate(std::span<char> record) const;
    // The record new and deleted records start from (a maintained list):
    // the initial values, the change date of the day the list was opened.
    const std::vector<char>& TemplateRecord() const { return template_; }

    // The key of a record's bytes (upper-cased when the keys compare so).
    std::string KeyOf(std::span<const char> record) const;

private:
    // The key of the file's counter of appended records in "master.job".
    std::string AppendCounterKey() const;
    bool Resident() const { return decl_.life == CodeListLife::ResidentLookup; }
    // The closing sorts: a deleted record at the front (key order), or a
    // change or appends since the list was opened (appended tail).
    bool SortDue();

    CodeListDeclaration decl_;
    std::size_t key_width_;
    int found_row_ = -1;
    bool changed_since_open_ = false;
    bool program_file_missing_ = false;
    std::vector<char> template_;  // the packed initial values: new and deleted records
};

// The code-list window of a declaration over its record struct R: the
// record buffers are records of R, and the declaration is checked at
// compile time (its key and change date, its fields against R). A family of
// lists with behaviour of its own derives Base from TfCodeList.
template <class R, const CodeListDeclaration& D, class Base = TfCodeList>
class TfCodeListOf : public Base {
    static_assert(CodeListDeclares(D));
    static_assert(StoredSizeOfFields(D.fields) == sizeof(R), "the fields of the declaration are not its record");

public:
    static constexpr int kCodeList = D.number;

    TfCodeListOf() : Base(D) { this->UseRecordBuffers(rec_, shown_); }

    // The record buffer (what ReadRecord read last).
    const R& Record() const { return rec_; }

protected:
    R rec_{};
    R shown_{};
};

// Today as 'YYMMDD', the change date of the code lists' records.
std::string ChangeDateToday();

// The station's report heading at the left of every listing's title line:
// "MONPAR" of the station's master.job, upper-cased, cut to 24 characters.
std::string ReportHeadingText();

// The packed record of the fields from their texts, each formatted by its
// field's mask as the edit window does (missing texts at the end: the
// initial values). Refused: a text longer than its field, a number the field
// cannot hold, more texts than fields.
Result<std::string> PackRecordTexts(std::span<const RecordField> fields, const std::vector<std::string>& texts);
// The records of a delivered list's text (UTF-8, a record a line, the
// fields' texts separated by tabs, empty lines skipped); the refusal names
// the line and the file.
Result<std::vector<std::string>> RecordsOfText(std::span<const RecordField> fields, std::string_view text,
                                               std::string_view fileName);

// Gives the data folder the delivered list of the declaration when it has
// no file of the list yet or an empty one (a file with a record is never
// replaced): the records of the program folder's text are written as the
// list's file in one step. Without the text nothing is delivered; a text
// that cannot be read or is refused is reported and nothing is written.
// Returns true when the file was made.
bool DeliverCodeList(const CodeListDeclaration& declaration);
// The delivered lists of the program, for a data folder at the start.
void DeliverCodeLists();

}  // namespace zido

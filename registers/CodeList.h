// What the suite's shared accounting code lists have in common: the chart
// of accounts (TfCis10), the cost centres (TfCis30) and the job orders
// (TfCis36). Each is a record-file window over a file kept in ascending
// order of the key at the start of its records, so that every look-up is a
// binary search over the file itself.
//
// The windows are resident look-ups: the first OpenList opens the file
// (with its read lock) and sets the code list's look-up state to 1; later
// OpenList calls and every Finish leave the window as it is, with its file,
// current row and marks. Only CloseLookupsAndFlush, which sets the state to
// -1 and calls the registered Finish, closes it. A deleted record is kept in
// the file with a blank key until then; when one has reached the front and
// no other station holds the file, the closing sorts the file and drops
// those records.
//
// Adding, editing and deleting records are not offered here: the records
// must stay in key order for the searches, which only the code lists' own
// maintenance does. Until a list brings it, its window is for looking up
// and picking.
#pragma once

#include <string>
#include <string_view>

#include "ui/soub/Soub.h"

namespace zido {

class TfCodeList : public TfSoub {
public:
    // The code list's number in the look-up state table.
    int CodeList() const { return code_list_; }
    // The result of the last FindCentre or FindJob: the record found, or
    // minus the record next to which the key would stand (-1 when the file
    // is empty or the key lies outside it).
    int FoundRow() const { return found_row_; }

    // Closes the list only while its look-up state is -1 (closing); with
    // state 0 or 1 it does nothing, so that callers may call it after every
    // use.
    void Finish() override;
    // The key of the record of a row (read into the record buffer).
    void RecordKey(int row, std::string& key) override;

protected:
    TfCodeList(std::string name, int codeList, std::size_t keyWidth);

    // Starts an OpenList: false when the list is open already (nothing to
    // do); otherwise the look-up state becomes 1, the closing is registered
    // and the caller sets the window up.
    bool BeginOpen();
    // After the set-up: only looking up and picking.
    void EndOpen();

    // The key of the record in the record buffer.
    virtual std::string BufferKey() const = 0;
    // Reads the record of a row for the key search. The chart of accounts
    // reads the plain record; the other lists read through ReadRecord.
    virtual void ReadForKey(int row) { ReadRecord(row); }
    // The binary search over records 1 .. RowCount by the key; the result
    // is kept as FoundRow.
    int SearchKey(std::string_view key);
    void SetFoundRow(int row) { found_row_ = row; }

    // The closing maintenance: the records without a blank key, sorted by
    // their key, replace the file. A failed sort leaves the file as it was.
    virtual void SortFile();
    // The flash text while the file is sorted (none: no flash window).
    virtual std::string SortMessage() const { return {}; }
    // What becomes of a record when the sort writes it back.
    virtual void SortedRecord(std::string&) const {}

    // A field caption as the code lists declare it: with blanks up to 12
    // characters.
    static std::string FieldCaption(std::string_view text);

    // A key of blanks only, as deleted records carry.
    bool IsBlankKey(std::string_view key) const { return key == std::string(key_width_, ' '); }

private:
    int code_list_;
    std::size_t key_width_;
    int found_row_ = -1;
};

// Today as 'YYMMDD', the change date of the code lists' records.
std::string ChangeDateToday();

}  // namespace zido

// The read-mostly lists of names delivered in the program folder and filled
// by importing a ';'-separated file of an outside source: the municipalities
// (ZUJ) and the countries (ZEME). Both keep their records in the order of
// the import or of their last sort by name, delete by an empty record, and
// have the popup items "Opis" (the report "TEXTY", also F10), "Setřiď" (by
// the Czech order of the names) and "Nacti z CSV" (the import).
//
// The import reads the whole file first and replaces the list in one step
// only when every line could be taken: a line that does not reach a column
// the list needs, or whose code is no code, is refused with its number and
// the list stays as it was; so does a file without any record.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/common/Result.h"
#include "services/common/csv.h"

namespace zido {

class TfNameList : public TfCodeList {
public:
    void OpenList();
    // "Opis": the names in the report "TEXTY", shown.
    void PrintNames();
    // "Setřiď": the records in the Czech order of their names; records whose
    // name is empty or blank are dropped.
    void SortByName();
    // "Nacti z CSV": the file chooser, then ImportFile.
    void Import();
    // Replaces the list by the records of the file; true when it did.
    bool ImportFile(const std::string& path);

    void KeyF10(int arg) override;

protected:
    TfNameList(const CodeListDeclaration& declaration, int nameField, int headerLines);

    // What an import line gives.
    enum class LineUse { Stored, LeftOut };
    // The record of an import line (all its bytes), or why the line cannot
    // be taken.
    virtual Result<LineUse> RecordOfLine(const tFormSoub& reader, std::string& record) const = 0;
    // The field of the name, as stored.
    std::string NameOf(std::span<const char> record) const;

    SortLess SortOrder() const override;
    bool LeftOutBySort(std::span<const char> record) const override;
    // The empty record (every byte 0): F8 writes it over the current row,
    // and F4 starts from it.
    void PrepareDelete() override;

private:
    int name_field_;
    int header_lines_;
};

// The text of a column of an import line; refused when the line does not
// reach it (the reader's "***").
Result<std::string> ImportColumn(const tFormSoub& reader, int column);

}  // namespace zido

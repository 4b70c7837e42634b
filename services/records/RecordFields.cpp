/*
 * Puts a table of declared fields to use at run time: one function turns an entry into the
 * window's descriptor, the other walks a raw record by the same stored sizes.
 */
#include "services/records/RecordFields.h"

#include <algorithm>
#include <string>

namespace zido {

tSoubField MakeSoubField(const RecordField& f) {
    tSoubField field;
    // DefineField is passed no width, so the length of this text carries it: a field of width 30
    // without an initial value gets 30 blanks.
    const std::string initial =
        f.initial.empty() ? std::string(static_cast<std::size_t>(std::max(f.Width(), 0)), ' ') : std::string(f.initial);
    DefineField(field, f.caption, f.column, f.row, f.mask, initial, f.helpColumn, f.helpRow, f.helpText);
    field.DateDigits = static_cast<std::uint8_t>(f.dateDigits);
    field.IsoDate = f.isoDate;
    return field;
}

// A four-character text is stored in 5 bytes, so a length byte of 5 exceeds 5 - 1 and its index is
// returned. Fields starting past the end of a short record are not tested.
int FirstOverlongText(std::span<const char> record, std::span<const RecordField> fields) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const RecordField& f = fields[i];
        // Texts, dates and times are stored with a length byte in front.
        const FieldType type = f.Type();
        const bool counted = IsTextType(type) || type == FieldType::DateYymmdd || type == FieldType::DateDdmmyy ||
                             type == FieldType::Time || type == FieldType::DateYyyymmdd ||
                             type == FieldType::DateDdmmyyyy;
        // Read as unsigned, since a length byte of 200 could otherwise turn negative and pass.
        if (counted && at < record.size() &&
            static_cast<int>(static_cast<unsigned char>(record[at])) > f.StoredSize() - 1)
            return static_cast<int>(i);
        at += static_cast<std::size_t>(f.StoredSize());
    }
    return -1;
}

}  // namespace zido

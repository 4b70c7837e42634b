#include "services/records/RecordFields.h"

#include <algorithm>
#include <string>

namespace zido {

tSoubField MakeSoubField(const RecordField& f) {
    tSoubField field;
    const std::string initial =
        f.initial.empty() ? std::string(static_cast<std::size_t>(std::max(f.Width(), 0)), ' ') : std::string(f.initial);
    DefineField(field, f.caption, f.column, f.row, f.mask, initial, f.helpColumn, f.helpRow, f.helpText);
    return field;
}

}  // namespace zido

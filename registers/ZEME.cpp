// The country window: its import lines.
#include "registers/ZEME.h"

#include <cstring>

#include "services/common/text.h"

namespace zido {

Result<TfNameList::LineUse> TfZeme::RecordOfLine(const tFormSoub& reader, std::string& record) const {
    Result<std::string> code = ImportColumn(reader, 2);
    Result<std::string> name = ImportColumn(reader, 5);
    if (!code) return Status::Failed(code.error());
    // A line without a name (a heading or a note of the source) is left out.
    if (!name || CutBlanks(name.value()).empty()) return LineUse::LeftOut;
    tCountry c;
    c.countryCode = PadText(code.value(), 'L', ' ', 2);
    c.countryName = PadText(name.value(), 'L', ' ', 30);
    std::memcpy(record.data(), &c, sizeof c);
    return LineUse::Stored;
}

TfZeme& fZeme() {
    static TfZeme window;
    return window;
}

}  // namespace zido

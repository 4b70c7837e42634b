// The municipality window: its search and its import lines.
#include "registers/ZUJ.h"

#include <cstdlib>
#include <cstring>

#include "services/common/sort.h"
#include "services/common/text.h"

namespace zido {

void TfZuj::RecordKey(int row, std::string& key) {
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    key = CzechSortKey(rec_.municipalityName.view());
}

int TfZuj::FindNext(const std::string& text) {
    if (RowCount < 1 || text.empty()) return -1;
    // Both in upper case: the search box gives its text so, and upper and
    // lower case stand next to each other in the list's order.
    const std::string key = CzechSortKey(UpperCz(text));
    const int found = BinarySearchCb(key, 1, RowCount, [this, &key](std::int32_t row) {
        ReadRecord(row);
        return CzechSortKey(UpperCz(rec_.municipalityName.view())).substr(0, key.size());
    }, 0);
    return found == 0 ? -1 : std::abs(found);
}

Result<TfNameList::LineUse> TfZuj::RecordOfLine(const tFormSoub& reader, std::string& record) const {
    Result<std::string> code = ImportColumn(reader, 4);
    Result<std::string> name = ImportColumn(reader, 6);
    Result<std::string> second = ImportColumn(reader, 13);
    for (const Result<std::string>* r : {&code, &name, &second})
        if (!*r) return Status::Failed(r->error());
    const std::string digits = CutBlanks(code.value());
    if (digits.empty() || digits.size() > 6 || HasNonDigit(digits))
        return Status::Failed("kód obce \""_cp + code.value() + "\"");
    tMunicipality m;
    m.zujCode = PadText(digits, 'P', '0', 6);
    m.municipalityName = PadText(name.value(), 'L', ' ', 30);
    m.municipalityCode = PadText(second.value(), 'P', '0', 6);
    std::memcpy(record.data(), &m, sizeof m);
    return LineUse::Stored;
}

TfZuj& fZuj() {
    static TfZuj window;
    return window;
}

}  // namespace zido

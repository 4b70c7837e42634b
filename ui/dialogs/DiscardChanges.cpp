/*
 * Compares a record window's field texts as opened with those held now, and asks before changes
 * are dropped. FieldTextsChanged compares plain strings, so differences of format must be gone by
 * then.
 */
#include "ui/dialogs/DiscardChanges.h"

#include "services/common/text.h"
#include "services/records/SoubFields.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

bool AskDiscardChanges() { return AskYesNo(10, 10, "Zrušit provedené změny?"_cp); }

std::string ComparableFieldText(const tSoubField& field, std::string_view text) {
    std::string t(text);
    switch (field.Type) {
        case FieldType::DateYymmdd:
        case FieldType::DateDdmmyy:
        case FieldType::Time:
        case FieldType::DateYyyymmdd:
        case FieldType::DateDdmmyyyy: break;
        default:
            // A text that cannot be formatted is compared as typed, whatever the failed call left
            // in t.
            if (!FormatFieldText(field, t)) t = text;
            break;
    }
    return CutBlanks(t);
}

bool FieldTextsChanged(const std::vector<std::string>& opened, const std::vector<std::string>& now) {
    for (std::size_t i = 0; i < opened.size() || i < now.size(); ++i) {
        // A missing entry counts as empty, so {"a"} and {"a", ""} do not differ.
        const std::string a = i < opened.size() ? opened[i] : std::string();
        const std::string b = i < now.size() ? now[i] : std::string();
        if (a != b) return true;
    }
    return false;
}

}  // namespace zido

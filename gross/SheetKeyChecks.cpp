#include "gross/SheetKeyChecks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "registers/CodeListLookup.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::string_view kSheetKeyList = "fCis60";
constexpr std::array<int, 14> kSummaryKeys = {180, 185, 195, 201, 202, 280, 300, 315, 316, 317, 380, 385, 390, 400};
constexpr std::array<int, 4> kReservedKeys = {178, 179, 218, 219};
// Every key above it is a deduction.
constexpr int kLastBookableKey = 280;

bool EmptyKey(std::string_view text) {
    const std::string key = RemoveBlanks(text);
    return key.empty() || key == "000";
}

}  // namespace

bool SummaryKey(int key) { return std::ranges::find(kSummaryKeys, key) != kSummaryKeys.end(); }

std::string BookableKeyRefusal(int key) {
    if (SummaryKey(key)) return "Součtový klíč nelze takto vykazovat !"_cp;
    if (std::ranges::find(kReservedKeys, key) != kReservedKeys.end())
        return "Klíč je rezervován pro penzijní přip.nebo životní poj.."_cp;
    if (key > kLastBookableKey) return "Srážky nelze vykazovat tímto programem."_cp;
    return {};
}

bool CheckSheetKey(std::string& keyText) {
    if (EmptyKey(keyText)) return false;
    while (!LookUpCode(kSheetKeyList, keyText)) {
        const std::optional<CodeListEntry> picked = PickCode(kSheetKeyList, keyText);
        if (!picked) return true;
        keyText = picked->key;
    }
    return false;
}

bool PickSheetKey(std::string& keyText) {
    const std::optional<CodeListEntry> picked = PickCode(kSheetKeyList, keyText);
    if (!picked) return true;
    keyText = picked->key;
    return !LookUpCode(kSheetKeyList, keyText);
}

bool CheckBookableKey(std::string& keyText) {
    const std::string refusal = BookableKeyRefusal(StrToIntLoose(keyText));
    if (refusal.empty()) return false;
    ShowMessage(refusal);
    keyText.clear();
    return true;
}

}  // namespace zido

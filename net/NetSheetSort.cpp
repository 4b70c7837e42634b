#include "net/NetSheetSort.h"

#include <cstring>
#include <unordered_map>

#include "services/common/filesort.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"

namespace zido {

namespace {

#pragma pack(push, 1)
struct tSheetSortRecord {
    PStr<35> keyText;  // pay point, [centre], [name], personal number, key
    Real48 amount;
    PStr<5> costCentre;
    PStr<20> text;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSheetSortRecord, 69);

std::string Digits(int n, int width) {
    std::string t = std::to_string(n);
    return t.size() >= static_cast<std::size_t>(width) ? t.substr(t.size() - width) : std::string(width - t.size(), '0') + t;
}

}  // namespace

Status SortPayrollSheets(const std::vector<tSheetLine>& lines, int sortMethod, const EmployeeNameOf& nameOf) {
    std::unordered_map<std::string, std::string> names;
    auto name20 = [&](const std::string& pn) -> const std::string& {
        auto it = names.find(pn);
        if (it == names.end()) it = names.emplace(pn, FitText(UpperCz(nameOf(pn)), 20)).first;
        return it->second;
    };
    SortParams params;
    params.recordSize = sizeof(tSheetSortRecord);
    const SortResult result = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            tSheetSortRecord r{};
            for (const tSheetLine& line : lines) {
                if (line.amount.value() == 0) continue;
                const std::string pn = FitText(UpperCz(line.personalNo.view()), 5);
                const std::string centre = FitText(UpperCz(line.costCentre.view()), 5);
                std::string key = Digits(line.sequence, 2);
                if (sortMethod == 3 || sortMethod == 4) key += centre;
                if (sortMethod == 2 || sortMethod == 4) key += name20(pn);
                key += pn + Digits(line.key, 3);
                r.keyText = key;
                r.amount = line.amount;
                r.costCentre = line.costCentre.view();
                r.text = line.text.view();
                sort.Add(&r);
            }
        },
        LessByText(0, 35), DataPath(kSheetFile),
        [](const char* record, std::string& out) {
            tSheetSortRecord r;
            std::memcpy(&r, record, sizeof r);
            const std::string key = r.keyText.str();
            tSheetLine line{};
            line.sequence = static_cast<std::uint8_t>(StrToIntLoose(key.substr(0, 2)));
            line.personalNo = CutBlanksRight(key.substr(key.size() - 8, 5));
            line.key = static_cast<std::uint16_t>(StrToIntLoose(key.substr(key.size() - 3)));
            line.amount = r.amount;
            line.costCentre = r.costCentre.view();
            line.text = r.text.view();
            out.append(reinterpret_cast<const char*>(&line), sizeof line);
        });
    if (!result.ok()) {
        return Status::Failed("Třízení skončilo chybou "_cp + FormatMask("###", result.status) +
                              (result.message.empty() ? "" : " (" + result.message + ")"));
    }
    return {};
}

}  // namespace zido

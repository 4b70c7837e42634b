#include "net/NetSheetSort.h"

#include <algorithm>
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

}  // namespace

Status SortPayrollSheets(const std::vector<tSheetLine>& lines, int sortMethod, const EmployeeNameOf& nameOf) {
    std::unordered_map<std::string, std::string> names;
    auto name20 = [&](const std::string& pn) -> const std::string& {
        auto it = names.find(pn);
        if (it == names.end()) it = names.emplace(pn, FitText(UpperCz(nameOf(pn)), 20)).first;
        return it->second;
    };
    // The key text: pay point, [centre], [name], personal number, key; the
    // personal number and the key always end it (8 characters).
    auto put = [](char* at, std::string_view text, std::size_t width) {
        const std::size_t n = std::min(text.size(), width);
        std::memcpy(at, text.data(), n);
        std::memset(at + n, ' ', width - n);
        return at + width;
    };
    auto digits = [](char* at, int n, int width) {
        for (int i = width - 1; i >= 0; --i, n /= 10) at[i] = static_cast<char>('0' + n % 10);
        return at + width;
    };
    SortParams params;
    params.recordSize = sizeof(tSheetSortRecord);
    // The run limit only decides when the sort spills to its work file: the
    // month's lines stay in memory as far as the budget holds them (some
    // 460,000 lines) instead of spilling past 250,000; the order is the same.
    params.runLimit = static_cast<std::int32_t>(params.memoryBudget / params.recordSize);
    const SortResult result = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            tSheetSortRecord r{};
            for (const tSheetLine& line : lines) {
                if (line.amount.value() == 0) continue;
                const std::string_view pn = line.personalNo.view();
                char* p = r.keyText.data;
                p = digits(p, line.sequence % 100, 2);
                if (sortMethod == 3 || sortMethod == 4) p = put(p, UpperCz(line.costCentre.view()), 5);
                if (sortMethod == 2 || sortMethod == 4) p = put(p, name20(std::string(pn)), 20);
                p = put(p, pn, 5);
                p = digits(p, line.key % 1000, 3);
                r.keyText.len = static_cast<std::uint8_t>(p - r.keyText.data);
                r.amount = line.amount;
                r.costCentre = line.costCentre;
                r.text = line.text;
                sort.Add(&r);
            }
        },
        LessByText(0, 35), DataPath(kSheetFile),
        [](const char* record, std::string& out) {
            tSheetSortRecord r;
            std::memcpy(&r, record, sizeof r);
            const char* key = r.keyText.data;
            const std::size_t n = r.keyText.size();
            tSheetLine line{};
            line.sequence = static_cast<std::uint8_t>((key[0] - '0') * 10 + (key[1] - '0'));
            std::string_view pn(key + n - 8, 5);
            while (!pn.empty() && pn.back() == ' ') pn.remove_suffix(1);
            line.personalNo = pn;
            line.key = static_cast<std::uint16_t>((key[n - 3] - '0') * 100 + (key[n - 2] - '0') * 10 + (key[n - 1] - '0'));
            line.amount = r.amount;
            line.costCentre = r.costCentre;
            line.text = r.text;
            out.append(reinterpret_cast<const char*>(&line), sizeof line);
        });
    if (!result.ok()) {
        return Status::Failed("Třízení skončilo chybou "_cp + FormatMask("###", result.status) +
                              (result.message.empty() ? "" : " (" + result.message + ")"));
    }
    return {};
}

}  // namespace zido

#include "net/NetSheetSort.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <limits>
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

// The personal number as the key text holds it (cut at 5 characters and
// filled with blanks), as a number in the order of that text.
std::uint64_t NumberKey(const tSheetLine& line) {
    const std::string_view v = line.personalNo.view();
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 5; ++i) key = key << 8 | static_cast<unsigned char>(i < v.size() ? v[i] : ' ');
    return key;
}

// The line of "ml.dta" that a computed line becomes: the pay point and the
// key as the key text holds them, the personal number without its trailing
// blanks, the rest as computed.
tSheetLine SheetLineOf(int payPoint, std::string_view keyNumber, int key, const Real48& amount,
                       const PStr<5>& costCentre, const PStr<20>& text) {
    tSheetLine line{};
    line.sequence = static_cast<std::uint8_t>(payPoint);
    while (!keyNumber.empty() && keyNumber.back() == ' ') keyNumber.remove_suffix(1);
    line.personalNo = keyNumber;
    line.key = static_cast<std::uint16_t>(key);
    line.amount = amount;
    line.costCentre = costCentre;
    line.text = text;
    return line;
}

// Whether a computed line is already its line of "ml.dta" (SheetLineOf
// would give the same bytes): an amount other than 0, the pay point and
// the key as the key text holds them, the personal number without trailing
// blanks and with its unused bytes zero.
bool AsSheetLine(const tSheetLine& line) {
    const PStr<5>& pn = line.personalNo;
    if (line.amount.IsZero() || line.sequence >= 100 || line.key >= 1000 || pn.len > 5) return false;
    if (pn.len > 0 && pn.data[pn.len - 1] == ' ') return false;
    for (std::size_t i = pn.len; i < 5; ++i)
        if (pn.data[i] != 0) return false;
    return true;
}

// The lines of one employee as computed, from `first` to before `end`
// (lines of 0 among them are left out), of one pay point; `copied` when
// every line of them is its line of "ml.dta" as it stands.
struct EmployeeLines {
    std::size_t first = 0, end = 0;
    int payPoint = 0;
    bool copied = true;
};

// The order by pay point, personal number and key without a sort, for
// lines that come as the computation gives them: by personal number, each
// employee's lines of one pay point with their keys rising. A stable split
// of the employees by pay point then gives the sorted order itself (no two
// lines share a key text, so the order of equal keys does not arise).
// Nothing when the lines are not so (the lines of a second personal number
// computed after the others): those go through the sort.
std::optional<std::vector<EmployeeLines>> OrderedByPayPoint(const std::vector<tSheetLine>& lines) {
    std::vector<EmployeeLines> employees;
    std::uint64_t number = 0;
    int lastKey = -1;
    bool leftOut = false;  // a line of 0 since the last line taken
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const tSheetLine& line = lines[i];
        if (line.amount.IsZero()) {
            leftOut = true;
            continue;
        }
        const std::uint64_t n = NumberKey(line);
        const int payPoint = line.sequence % 100;
        const int key = line.key % 1000;
        if (employees.empty() || n != number) {
            if (!employees.empty() && n < number) return std::nullopt;
            employees.push_back({i, i + 1, payPoint});
            number = n;
        } else if (payPoint != employees.back().payPoint || key <= lastKey) {
            return std::nullopt;
        } else if (leftOut) {
            // The employee's lines hold one of 0 between them: not one copy.
            employees.back().copied = false;
        }
        employees.back().end = i + 1;
        employees.back().copied = employees.back().copied && AsSheetLine(line);
        lastKey = key;
        leftOut = false;
    }
    std::array<std::size_t, 101> start{};
    for (const EmployeeLines& e : employees) ++start[static_cast<std::size_t>(e.payPoint) + 1];
    for (std::size_t p = 1; p < start.size(); ++p) start[p] += start[p - 1];
    std::vector<EmployeeLines> split(employees.size());
    for (const EmployeeLines& e : employees) split[start[static_cast<std::size_t>(e.payPoint)]++] = e;
    return split;
}

Status SortFailure(const SortResult& result) {
    return Status::Failed("Třízení skončilo chybou "_cp + FormatMask("###", result.status) +
                          (result.message.empty() ? "" : " (" + result.message + ")"));
}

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
    if (sortMethod != 2 && sortMethod != 3 && sortMethod != 4) {
        if (std::optional<std::vector<EmployeeLines>> order = OrderedByPayPoint(lines)) {
            std::size_t next = 0;
            const SortResult result = WriteOrderedIntoFile(DataPath(kSheetFile), [&](std::string& piece) {
                if (next == order->size()) return false;
                const EmployeeLines& e = (*order)[next++];
                if (e.copied) {
                    piece.append(reinterpret_cast<const char*>(&lines[e.first]), (e.end - e.first) * sizeof(tSheetLine));
                    return true;
                }
                for (std::size_t i = e.first; i < e.end; ++i) {
                    const tSheetLine& l = lines[i];
                    if (l.amount.IsZero()) continue;
                    const tSheetLine out = SheetLineOf(e.payPoint, l.personalNo.view().substr(0, 5), l.key % 1000,
                                                       l.amount, l.costCentre, l.text);
                    piece.append(reinterpret_cast<const char*>(&out), sizeof out);
                }
                return true;
            });
            if (!result.ok()) return SortFailure(result);
            return {};
        }
    }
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
                if (line.amount.IsZero()) continue;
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
            const tSheetLine line = SheetLineOf(
                (key[0] - '0') * 10 + (key[1] - '0'), std::string_view(key + n - 8, 5),
                (key[n - 3] - '0') * 100 + (key[n - 2] - '0') * 10 + (key[n - 1] - '0'), r.amount, r.costCentre, r.text);
            out.append(reinterpret_cast<const char*>(&line), sizeof line);
        });
    if (!result.ok()) return SortFailure(result);
    return {};
}

}  // namespace zido

// The cash-book posting keys.
#include "registers/Kl.h"

#include <array>
#include <cstring>
#include <utility>

#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

namespace {

std::uint8_t Byte(std::string_view text) { return static_cast<std::uint8_t>(StrToIntLoose(text) & 0xFF); }

std::string Records(const std::vector<tCashBookKey>& keys) {
    return std::string(reinterpret_cast<const char*>(keys.data()), keys.size() * sizeof(tCashBookKey));
}

tCashBookKey EmptyKey() {
    tCashBookKey k{};
    k.text = std::string(27, ' ');
    return k;
}

}  // namespace

void BuildCashBookKeys() {
    const std::string target = DataPath("klicew.dta");
    if (FileSizeRetry(target) >= 2) return;
    std::string lines;
    if (FileSizeRetry(DataPath("klice.dta")) < 2 || ReadWholeFile(DataPath("klice.dta"), lines) != 0) {
        WriteWholeFile(target, Records(std::vector<tCashBookKey>(kCashBookKeys, EmptyKey())));
        return;
    }
    // The columns of each key from kl.dta (10-byte records); a later record
    // of a key wins.
    std::array<std::pair<std::uint8_t, std::uint8_t>, 256> columns{};
    std::string kl;
    if (FileSizeRetry(DataPath("kl.dta")) > 2 && ReadWholeFile(DataPath("kl.dta"), kl) == 0) {
        for (std::size_t at = 0; at + 10 <= kl.size(); at += 10) {
            PStr<3> key;
            PStr<2> received, paid;
            std::memcpy(&key, kl.data() + at, 4);
            std::memcpy(&received, kl.data() + at + 4, 3);
            std::memcpy(&paid, kl.data() + at + 7, 3);
            const int k = StrToIntLoose(key.view());
            if (k >= 1 && k <= kCashBookKeys) columns[static_cast<std::size_t>(k)] = {Byte(received.view()), Byte(paid.view())};
        }
    }
    std::vector<tCashBookKey> keys;
    for (std::string_view rest = lines; !rest.empty() || keys.empty();) {
        const std::size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        tCashBookKey k = EmptyKey();
        k.text = KamenickyToCp1250((line + std::string(27, ' ')).substr(0, 27));
        k.target = Byte(line.size() > 27 ? std::string_view(line).substr(27, 3) : std::string_view());
        const std::size_t n = keys.size() + 1;
        if (n < columns.size()) std::tie(k.receivedColumn, k.paidColumn) = columns[n];
        keys.push_back(k);
        if (rest.empty()) break;
    }
    WriteWholeFile(target, Records(keys));
}

void TfKl::OpenCashBookKeys() {
    BuildCashBookKeys();
    OpenList();
    // A key is its record number: keys are only edited.
    NewAllowed = false;
    DeleteAllowed = false;
}

std::string TfKl::KeyText(int n) {
    if (n < 1 || n > RowCount) return std::string(27, ' ');
    ReadRecord(n);
    return rec_.text.str();
}

TfKl& fKl() {
    static TfKl window;
    return window;
}

}  // namespace zido

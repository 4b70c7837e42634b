// Reading the old combined code list whole.
#include "registers/OldCodeList.h"

#include <cstring>
#include <string>

#include "services/common/fileops.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"

namespace zido {

namespace {

template <std::size_t N>
bool Fits(const PStr<N>& s) {
    return s.len <= N;
}

bool Sound(const tOldCodeListEntry& e) {
    return Fits(e.listType) && Fits(e.key) && Fits(e.level) && Fits(e.part) && Fits(e.u1) && Fits(e.u2) &&
           Fits(e.u3) && Fits(e.u4) && Fits(e.u5) && Fits(e.changeDate);
}

}  // namespace

Result<std::vector<tOldCodeListEntry>> ReadOldCodeList() {
    const std::string path = DataPath(kOldCodeListFile);
    std::vector<tOldCodeListEntry> entries;
    if (FileSizeRetry(path) < 2) return entries;
    std::string bytes;
    if (int rc = ReadWholeFile(path, bytes)) return Status::Failed(RecordFileError(" cte soubor: ", kOldCodeListFile, rc), rc);
    if (bytes.size() % sizeof(tOldCodeListEntry) != 0)
        return Status::Failed("Soubor "_cp + std::string(kOldCodeListFile) +
                              " je poškozený (délka není násobkem věty), nic se nenačetlo"_cp);
    entries.resize(bytes.size() / sizeof(tOldCodeListEntry));
    std::memcpy(entries.data(), bytes.data(), bytes.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!Sound(entries[i]))
            return Status::Failed("Vadná věta "_cp + std::to_string(i + 1) + " souboru " + std::string(kOldCodeListFile) +
                                  ", nic se nenačetlo"_cp);
    return entries;
}

std::string OldPart(std::string_view text, std::size_t from, std::size_t to) {
    std::string t(text);
    t.resize(6, ' ');
    return t.substr(from - 1, to - from + 1);
}

}  // namespace zido

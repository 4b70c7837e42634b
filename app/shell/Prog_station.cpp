#include "app/shell/Prog_station.h"

#include <algorithm>
#include <cctype>

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// A station copy of "master.job" shorter than this counts as missing.
constexpr std::int64_t kJobMinBytes = 2;

std::optional<int> NumberOf(std::string_view text, std::size_t digits, int most) {
    const std::string number = RemoveBlanks(text);
    if (number.empty() || number.size() > digits) return std::nullopt;
    if (!std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const int value = std::stoi(number);
    if (value < 1 || value > most) return std::nullopt;
    return value;
}

const std::string& StationPrompt() {
    static const std::string prompt = "Číslo stanice"_cp;
    return prompt;
}
const std::string& UserPrompt() {
    static const std::string prompt = "Kód uživatele"_cp;
    return prompt;
}

}  // namespace

std::optional<StationIdentity> CheckedStationIdentity(std::string_view station, std::string_view user) {
    const std::optional<int> s = NumberOf(station, 4, 9999);
    const std::optional<int> u = NumberOf(user, 2, 99);
    if (!s || !u) return std::nullopt;
    return StationIdentity{std::to_string(*s), FormatNum("@@", Real48(*u))};
}

bool IsNewStationOfSharedData() {
    if (FileSizeRetry("master.job") >= kJobMinBytes) return false;
    if (CutBlanks(ReadFirstLine("data.adr")).empty()) return false;
    const std::string data = DataPath("");
    return !data.empty() && !os::SameFile(HostPath(data), ".");
}

void AskStationOnFirstStart() {
    if (!IsNewStationOfSharedData()) return;
    std::string station = "1   ", user = "01";
    for (;;) {
        if (!AskValues(10, 10, NoHelp,
                       {StationPrompt() + " (1 až 9999): "_cp, station, UserPrompt() + " (01 až 99): "_cp, user},
                       "NOVÁ STANICE NA SPOLEČNÝCH DATECH"_cp))
            return;
        station = DialogResults(1);
        user = DialogResults(2);
        if (const std::optional<StationIdentity> identity = CheckedStationIdentity(station, user)) {
            JobSetIn("", "POCITAC", identity->station);
            JobSetIn("", "UZIVATEL", identity->user);
            return;
        }
        const bool stationWrong = !CheckedStationIdentity(station, "01");
        ShowMessage("Údaj "_cp + (stationWrong ? StationPrompt() : UserPrompt()) + " je chybný"_cp);
    }
}

}  // namespace zido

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
#include "ui/dialogs/Dotaz_.h"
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

bool StationNumberInUse(std::string_view station) {
    std::string content;
    if (ReadWholeFile(DataPath("PROTOKOL.PRT"), content) != 0) return false;
    // Each record: a length byte and 79 characters, 'DD.MM.YY HH:MM:SS ' and
    // then the station's number and a blank.
    constexpr std::size_t kRecord = 80, kStationAt = 18;
    for (std::size_t at = 0; at + kRecord <= content.size(); at += kRecord) {
        const std::string_view line(content.data() + at + 1,
                                    std::min<std::size_t>(static_cast<unsigned char>(content[at]), kRecord - 1));
        if (line.size() <= kStationAt) continue;
        const std::string_view rest = line.substr(kStationAt);
        if (rest.substr(0, rest.find(' ')) == station) return true;
    }
    return false;
}

bool IsNewStationOfSharedData() {
    if (FileSizeRetry("master.job") >= kJobMinBytes) return false;
    if (CutBlanks(ReadFirstLine("data.adr")).empty()) return false;
    const std::string data = DataPath("");
    return !data.empty() && !os::SameFile(HostPath(data), ".");
}

bool IsFirstStartOfWorkingFolder() {
    return FileSizeRetry("master.job") < kJobMinBytes && FileSizeRetry("drives.map") < 0;
}

std::string OwnDriveLetters() {
    std::string letters;
    for (const char letter : {'C', 'A'}) {
        // A data or program folder named on that letter stands where the
        // letter leads now; a line for the letter would move it.
        const std::string prefix = std::string(1, letter) + ":";
        const bool used = UpperCz(DataPath("")).starts_with(prefix) || UpperCz(ProgPath("")).starts_with(prefix);
        if (!used) letters += letter;
    }
    return letters;
}

void MapOwnDrivesOnFirstStart() {
    if (!IsFirstStartOfWorkingFolder()) return;
    const std::string letters = OwnDriveLetters();
    if (const int rc = WriteOwnDrives(".", os::CurrentFolder(), letters))
        ShowMessage("Vlastní mechaniky stanice (drives.map a jejich složky) nelze založit, chyba "_cp +
                    std::to_string(rc) + ". Nezmapované mechaniky vedou do kořene tohoto počítače, kam se nic nezapíše."_cp);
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
            // Two stations of one number would take each other's locks and
            // could not be told apart in the protocol.
            if (StationNumberInUse(identity->station) &&
                !AskYesNo(10, 10,
                          "Stanice číslo "_cp + identity->station +
                              " už na těchto datech pracuje. Každá stanice musí mít své číslo. Přesto ho použít?"_cp))
                continue;
            JobSetIn("", "POCITAC", identity->station);
            JobSetIn("", "UZIVATEL", identity->user);
            return;
        }
        const bool stationWrong = !CheckedStationIdentity(station, "01");
        ShowMessage("Údaj "_cp + (stationWrong ? StationPrompt() : UserPrompt()) + " je chybný"_cp);
    }
}

}  // namespace zido

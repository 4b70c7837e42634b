// The link to the attendance terminal ("ACSTerm", TfACSTerm): a TCP client
// that sends the terminal's text commands and reads its replies. The
// employee card's F3 reads the chip just presented (ReadChipCode, handed
// over as kReadChipCode); the rest is a technician's console (its buttons
// are the operations below, its memo Memo(), its progress bar Progress()),
// shown by the window of ACSTermConsole.h, which no menu shows.
//
// The terminal is an outside input, read as a file is read: every wait for
// a reply has its deadline (the pause the terminal is given, and a margin)
// and ends early when the program is asked to end; at most the bytes of one
// reply are read, and they are taken apart by the plain functions of
// TerminalReplies.h. A reply that is not a whole chip code is no chip;
// records are cut from what arrives 31 characters at a time, however it
// arrives, and only those that pass their checks are stored: the others
// are counted and named in the log. "doch.dta" keeps the records of every
// earlier reading (one nobody collected yet is not lost) and gets each
// record as it arrives; one it already holds (the same chip, operation,
// time and date, as a reading after an unconfirmed reset delivers them
// again) is counted in the log and not stored twice. The terminal is told
// to erase only the records that were taken and are on the disk.
//
// Settings, in "do.par" of the data folder: "ID" (default "01"), the
// address "IPC"+ID, the port "PORT"+ID (default 13000) and "DOCHAZKA_disk",
// the drive of the chip list "<drive>:\DOCHTERM\osc_pin.dta".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "attendance/TerminalReplies.h"
#include "employees/AttendanceExport.h"
#include "platform/os/socket.h"

namespace zido {

// The terminal's check character: CRC-8 of the 1-Wire bus (polynomial
// x^8 + x^5 + x^4 + 1, bits least significant first, initial 0, no final
// inversion) over the bytes, continued from `crc`.
std::uint8_t DallasCrc8(std::string_view bytes, std::uint8_t crc = 0);

// A record of "doch.dta".
#pragma pack(push, 1)
struct tTerminalAttendance {
    char personalNo[6];  // string[5]: blanks when the chip is not in the list
    char chip[17];       // string[16]
    char operation[3];   // string[2]: "01" .. "09"
    char time[7];        // string[6]: HHMMSS
    char date[7];        // string[6]: DDMMYY
};
#pragma pack(pop)
static_assert(sizeof(tTerminalAttendance) == 40);

inline constexpr std::string_view kTerminalAttendanceFile = "doch.dta";
inline constexpr std::string_view kNoChip = "0000000000000000";

class TfACSTerm {
public:
    struct Settings {
        std::string id = "01", address, port = "13000", drive;
    };
    // The settings as "do.par" has them.
    Settings LoadSettings() const;
    // The three edits left: ID, address and port written back.
    void SaveSettings(const Settings& s);

    // ---- one connection ----
    // Opens it and sends "&ML_01"; a terminal that does not answer is told.
    void Connect();
    // How a wait for the terminal's bytes ended.
    enum class WaitEnd { Whole, TimedOut, Closed, Ended, Failed };
    // Sends the command and reads its reply: `size` bytes and no more, as
    // many as came within the deadline (the terminal's pause and a margin),
    // or, with size 0, what came within the pause (up to 4096 bytes).
    std::string Exchange(std::string_view command, std::size_t size = 0);
    // How the last Exchange's wait ended.
    WaitEnd LastWait() const { return last_wait_; }
    void Disconnect();
    // A socket error of this connection was told: the action ends.
    bool Failed() const { return failed_; }

    // The chip presented: characters 4 to 19 of the reply to "#INF$2+";
    // none (told "Terminál nekomunikuje") when the reply lacks them or they
    // are no chip code, none without a word when the program is asked to
    // end meanwhile.
    std::optional<std::string> ReadChipCode();

    // The six counters (PLAN, OPER, ACES, PRAC, DOCH, C6). A reply that is
    // not whole is told, and ends the connection's action (Failed()): no
    // counter is then written back.
    void ReadCounters();
    void WriteCounters();
    void SetClock();
    std::array<int, 6>& Counters() { return counters_; }

    // ---- the console's buttons ----
    void Posli(std::string_view instruction = "#CAL+");
    void DejCip();
    void PrectiPocitadla();
    void NulovaniC6();
    void ZapisCas();
    void ZapisOperaci();
    void ZapisOscPin();
    void ZapisAces();
    // What a reading of the attendance did.
    struct AttendanceReading {
        int announced = 0;  // the DOCH counter
        int stored = 0;     // records written into "doch.dta"
        int skipped = 0;    // records "doch.dta" already held
        int refused = 0;    // records that failed their checks
        WaitEnd end = WaitEnd::Whole;  // why the reading stopped
    };
    // "Přečti docházku" (false) and "Přečti docházku a nuluj" (true).
    AttendanceReading PrectiDochazku(bool reset);
    void PrectiDochZeSouboru();

    const std::vector<std::string>& Memo() const { return memo_; }
    struct ProgressBar {
        bool visible = false;
        int max = 0, position = 0;
    };
    const ProgressBar& Progress() const { return progress_; }
    // Called whenever the log or the progress bar changed (the console
    // shows them as an operation goes on).
    void OnChange(std::function<void()> h) { on_change_ = std::move(h); }

    // The chip list of the settings: "<drive>:\DOCHTERM\osc_pin.dta"; none,
    // told with the setting's name, when "DOCHAZKA_disk" is empty.
    std::optional<std::string> ChipListPath() const;

private:
    void Send(std::string_view bytes);
    // Reads into `into` until it holds `size` bytes (never more), the
    // deadline on the steady clock (milliseconds) passes, the terminal
    // closes the connection or the program is asked to end.
    WaitEnd ReceiveUpTo(std::string& into, std::size_t size, std::int64_t deadlineMs);
    void AddMemo(const std::string& line);
    std::string MemoNumber() const;
    void CounterLines();
    void Changed() const {
        if (on_change_) on_change_();
    }
    // An upload: the counter k (1..6) set to 0, the header, the lines each
    // with a pause, the check character.
    void Upload(int counter, std::string_view header, const std::vector<std::string>& lines);
    // A line made of each record of the chip list, in file order; none when
    // the settings name no chip list.
    std::optional<std::vector<std::string>> ChipListLines(const std::function<std::string(const tTerminalPin&, int row, int rows)>& line);

    Settings settings_;
    os::TcpStream socket_;
    int connect_error_ = 0;
    bool failed_ = false;
    WaitEnd last_wait_ = WaitEnd::Whole;
    bool finishing_ = false;  // a reset under way is finished
    std::array<int, 6> counters_{};
    std::vector<std::string> memo_;
    ProgressBar progress_;
    std::function<void()> on_change_;
};

TfACSTerm& fACSTerm();

// Registers the chip reading of the employee card.
void InstallTerminalLink();

}  // namespace zido

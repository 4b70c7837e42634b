#include "attendance/ACSterm.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "attendance/OscPin.h"
#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

constexpr std::string_view kTerminalSettings = "do.par";
// The pause the terminal is given for a reply, and the margin a reply of
// known length may take beyond it before the terminal counts as silent.
constexpr int kReplyWaitMs = 1000;
constexpr int kReplyMarginMs = 500;
// The longest reply of unknown length that is read.
constexpr std::size_t kLongestReply = 4096;
// Records that keep arriving are written at most this often (and once
// more when the reading ends).
constexpr int kWriteEveryMs = 1000;
constexpr std::string_view kSilentTerminal = "Terminál nekomunikuje"_cpv;

// Socket waits run on the steady clock: they wait for another device.
std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string FourDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v < 0 ? 0 : v > 9999 ? 9999 : v);
    return b;
}

// Sunday 0 .. Saturday 6.
int WeekdayDigit(const os::DateTime& d) {
    using namespace std::chrono;
    const year_month_day ymd{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}};
    return static_cast<int>(weekday{sys_days{ymd}}.c_encoding());
}

void CopyText(char* field, std::size_t capacity, std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity);
    field[0] = static_cast<char>(n);
    std::memcpy(field + 1, text.data(), n);
    std::memset(field + 1 + n, 0, capacity - n);
}

tTerminalAttendance AttendanceRecordOf(const std::string& personalNo, const TerminalRecord& r) {
    tTerminalAttendance a{};
    CopyText(a.personalNo, 5, personalNo);
    CopyText(a.chip, 16, r.chip);
    CopyText(a.operation, 2, r.operation);
    CopyText(a.time, 6, r.time);
    CopyText(a.date, 6, r.date);
    return a;
}

tTerminalAttendance AttendanceRecordOf(const std::string& personalNo, std::string_view record) {
    tTerminalAttendance a{};
    const auto part = [&record](std::size_t at, std::size_t n) {
        return at < record.size() ? record.substr(at, n) : std::string_view();
    };
    CopyText(a.personalNo, 5, personalNo);
    CopyText(a.chip, 16, part(0, 16));
    CopyText(a.operation, 2, part(16, 2));
    CopyText(a.time, 6, part(18, 6));
    CopyText(a.date, 6, part(24, 6));
    return a;
}

// The operation table the terminal offers.
constexpr std::string_view kOperations[] = {"Příchod"_cpv, "Přestávka"_cpv, "Odchod",  "Služební cesta"_cpv,
                                            "Soukromé"_cpv, "Školení"_cpv,   "K lékaři"_cpv, "Dovolená"_cpv,
                                            "Nemoc"};

std::string ZeroFilled(std::string_view text, std::size_t n) {
    std::string s = CutBlanksRight(text);
    s.resize(std::max(s.size(), n), '0');
    return s.substr(0, n);
}

// What makes two attendance records the same event: the chip, the
// operation, the time and the date (the holder is looked up anew each
// reading and may have changed in the chip list).
std::string AttendanceKey(const tTerminalAttendance& a) {
    const auto text = [](const char* field, std::size_t capacity) {
        return std::string_view(field + 1, std::min<std::size_t>(static_cast<unsigned char>(field[0]), capacity));
    };
    std::string key;
    for (const std::string_view part : {text(a.chip, 16), text(a.operation, 2), text(a.time, 6), text(a.date, 6)}) {
        key += part;
        key += '\0';
    }
    return key;
}

// "doch.dta" as it is before a reading: its whole records, or a message
// naming it (and nothing read from the terminal) when it holds a cut-off
// record or cannot be read.
std::optional<std::string> AttendanceBefore(std::string_view file) {
    std::string content;
    if (FileSizeRetry(file) <= 0) return content;
    if (const int rc = ReadWholeFile(file, content); rc != 0) {
        ShowMessage("Soubor "_cp + std::string(file) + " nelze číst, err "_cp + std::to_string(rc));
        return std::nullopt;
    }
    if (content.size() % sizeof(tTerminalAttendance) != 0) {
        ShowMessage("Soubor "_cp + std::string(file) + " je poškozen (neúplná věta)."_cp);
        return std::nullopt;
    }
    return content;
}

}  // namespace

std::uint8_t DallasCrc8(std::string_view bytes, std::uint8_t crc) {
    for (unsigned char byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool feedback = ((crc ^ byte) & 1) != 0;
            crc = static_cast<std::uint8_t>(crc >> 1);
            if (feedback) crc ^= 0x8C;
            byte = static_cast<unsigned char>(byte >> 1);
        }
    }
    return crc;
}

TfACSTerm& fACSTerm() {
    static TfACSTerm link;
    return link;
}

TfACSTerm::Settings TfACSTerm::LoadSettings() const {
    Settings s;
    const std::string file = DataPath(kTerminalSettings);
    if (const std::string id = CutBlanks(ParGet(file, "ID")); !id.empty()) s.id = id;
    s.address = CutBlanks(ParGet(file, "IPC" + s.id));
    if (s.address.empty()) s.address = "192.168.1.100";
    if (const std::string port = CutBlanks(ParGet(file, "PORT" + s.id)); !port.empty()) s.port = port;
    s.drive = RemoveBlanks(ParGet(file, "DOCHAZKA_disk"));
    return s;
}

void TfACSTerm::SaveSettings(const Settings& s) {
    const std::string file = DataPath(kTerminalSettings);
    ParSet(file, "ID", s.id);
    ParSet(file, "IPC" + s.id, s.address);
    ParSet(file, "PORT" + s.id, s.port);
}

std::optional<std::string> TfACSTerm::ChipListPath() const {
    const std::string drive = LoadSettings().drive;
    if (drive.empty()) {
        ShowMessage("Nastavení DOCHAZKA_disk (disk seznamu čipů) v souboru "_cp + DataPath(kTerminalSettings) +
                    " je prázdné, seznam čipů nelze otevřít."_cp);
        return std::nullopt;
    }
    return drive.substr(0, 1) + ":\\DOCHTERM\\osc_pin.dta";
}

// ---------------------------------------------------------------------------
// The connection.

void TfACSTerm::Connect() {
    settings_ = LoadSettings();
    failed_ = false;
    socket_.Close();
    const long port = StrToIntLoose(settings_.port);
    connect_error_ = socket_.Connect(settings_.address, static_cast<std::uint16_t>(port > 0 && port < 65536 ? port : 0),
                                     kReplyWaitMs);
    if (connect_error_ != 0)
        ShowMessage("Terminal "_cp + settings_.id + ":" + " neodpovídá, obraťte se na správce sítě."_cp);
    Send("&ML_01");
}

void TfACSTerm::Send(std::string_view bytes) {
    if (failed_) return;
    const int rc = socket_.IsOpen() ? socket_.Send(bytes) : (connect_error_ != 0 ? connect_error_ : os::kSockNotConnected);
    if (rc == 0) return;
    ShowMessage("Err " + std::to_string(rc));
    failed_ = true;
    socket_.Close();
}

TfACSTerm::WaitEnd TfACSTerm::ReceiveUpTo(std::string& into, std::size_t size, std::int64_t deadlineMs) {
    // The end request wakes the wait through its descriptor; without one
    // (a program that does not catch the signals) it is looked at between
    // short waits. A reset under way is finished whatever is requested.
    const int wake = finishing_ ? -1 : os::EndWakeDescriptor();
    while (into.size() < size) {
        if (!finishing_ && os::EndRequested()) return WaitEnd::Ended;
        const std::int64_t left = deadlineMs - SteadyMs();
        if (left <= 0) return WaitEnd::TimedOut;
        const int handles[2] = {socket_.Handle(), wake};
        bool ready[2] = {false, false};
        const int n = os::WaitReadable(handles, ready, static_cast<int>(wake < 0 ? std::min<std::int64_t>(left, 100) : left));
        if (n < 0) return WaitEnd::Failed;
        if (!ready[0]) continue;
        const int rc = socket_.Receive(into, 0, size - into.size());
        if (rc == os::kSockConnectionReset) return WaitEnd::Closed;
        if (rc != 0 && rc != os::kSockTimedOut) return WaitEnd::Failed;
    }
    return WaitEnd::Whole;
}

std::string TfACSTerm::Exchange(std::string_view command, std::size_t size) {
    std::string reply;
    last_wait_ = WaitEnd::Failed;
    // What the terminal sent unasked (the rest of a record it was cut off
    // in) is no part of this reply.
    for (std::string stale; socket_.IsOpen() && stale.size() < 16 * kLongestReply;)
        if (socket_.Receive(stale, 0) != 0) break;
    Send(command);
    if (failed_) return reply;
    // A reply of known length is waited for until it is whole; one of
    // unknown length is what came within the pause.
    last_wait_ = size > 0 ? ReceiveUpTo(reply, size, SteadyMs() + kReplyWaitMs + kReplyMarginMs)
                          : ReceiveUpTo(reply, kLongestReply, SteadyMs() + kReplyWaitMs);
    if (size == 0 && last_wait_ == WaitEnd::TimedOut) last_wait_ = WaitEnd::Whole;
    return reply;
}

void TfACSTerm::Disconnect() {
    ModalPause("", 100);
    Send("&MLEND");
    socket_.Close();
}

std::optional<std::string> TfACSTerm::ReadChipCode() {
    Connect();
    std::optional<std::string> chip;
    if (!failed_) {
        // One reply, and only a whole chip code is a chip.
        chip = ChipOfReply(Exchange("#INF$2+", kChipReplySize));
        if (!chip && !failed_ && last_wait_ != WaitEnd::Ended) ShowMessage(kSilentTerminal);
    }
    if (!failed_) Disconnect();
    socket_.Close();
    return chip;
}

void TfACSTerm::ReadCounters() {
    const std::string reply = Exchange("#INF$7+", kCountersReplySize);
    ModalPause("", 100);
    counters_ = CountersOfReply(reply);
    if (failed_ || (last_wait_ == WaitEnd::Whole && IsCountersReply(reply))) return;
    // Counters that did not come whole, or are no counters, are none: the
    // action ends before it writes any of them back (zeros in place of the
    // missing ones would reset the terminal's counts).
    if (last_wait_ == WaitEnd::Whole)
        ShowMessage("Terminal "_cp + settings_.id + ": odpověď na #INF$7+ nejsou počitadla, akce se neprovedla."_cp);
    else if (last_wait_ != WaitEnd::Ended)
        ShowMessage(reply.empty() ? std::string(kSilentTerminal)
                                  : "Terminal "_cp + settings_.id + ": neúplná odpověď na #INF$7+ (počitadla), "_cp +
                                        std::to_string(reply.size()) + " z " + std::to_string(kCountersReplySize) +
                                        " znaků, akce se neprovedla."_cp);
    counters_ = {};
    failed_ = true;
    socket_.Close();
}

void TfACSTerm::WriteCounters() {
    std::string data;
    for (std::size_t k = 0; k < 6; ++k) data += "+C" + std::to_string(k + 1) + FourDigits(counters_[k]);
    Send("#SET$7" + data + "*" + static_cast<char>(DallasCrc8(std::string_view(data).substr(1))));
    ModalPause("", 200);
}

void TfACSTerm::SetClock() {
    const std::string data = "+D" + TodayText() + "+T" + TimeNowText() + "+W" +
                             std::to_string(WeekdayDigit(os::CurrentClock().Now()));
    Send("#CFG$5" + data + "*" + static_cast<char>(DallasCrc8(std::string_view(data).substr(1))));
    ModalPause("Čas OK"_cp, 200);
}

// ---------------------------------------------------------------------------
// The console.

std::string TfACSTerm::MemoNumber() const { return std::to_string(memo_.size() + 1); }

void TfACSTerm::AddMemo(const std::string& line) {
    memo_.push_back(line);
    Changed();
}

void TfACSTerm::CounterLines() {
    static constexpr std::string_view kCaptions[] = {" Počet PLAN: "_cpv, " Počet OPER: "_cpv, " Počet ACES: "_cpv,
                                                     " Počet PRAC: "_cpv, " Počet DOCH: "_cpv, " Nulovátko:  "_cpv};
    for (std::size_t k = 0; k < 6; ++k) AddMemo(MemoNumber() + std::string(kCaptions[k]) + std::to_string(counters_[k]));
}

void TfACSTerm::Posli(std::string_view instruction) {
    Connect();
    const std::string reply = Exchange(instruction);
    AddMemo(MemoNumber() + ": " + reply);
    Disconnect();
}

void TfACSTerm::DejCip() {
    const std::optional<std::string> chip = ReadChipCode();
    AddMemo(MemoNumber() + " Čip: "_cp + chip.value_or(std::string(kNoChip)));
}

void TfACSTerm::PrectiPocitadla() {
    Connect();
    ReadCounters();
    Disconnect();
    CounterLines();
}

void TfACSTerm::NulovaniC6() {
    Connect();
    ReadCounters();
    counters_[5] = 9999 - counters_[5];
    WriteCounters();
    Disconnect();
    PrectiPocitadla();
}

void TfACSTerm::ZapisCas() {
    Connect();
    SetClock();
    Disconnect();
}

void TfACSTerm::Upload(int counter, std::string_view header, const std::vector<std::string>& lines) {
    Connect();
    ReadCounters();
    counters_[static_cast<std::size_t>(counter - 1)] = 0;
    WriteCounters();
    Send(header);
    ModalPause("", 100);
    std::uint8_t crc = 0;
    for (const std::string& line : lines) {
        crc = DallasCrc8(line, crc);
        Send(line);
        ModalPause("", 100);
    }
    Send("*" + std::string(1, static_cast<char>(crc)));
    Disconnect();
}

void TfACSTerm::ZapisOperaci() {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::size(kOperations); ++i)
        lines.push_back(FormatNumOf("@@", static_cast<long double>(i + 1)) + FitText(kOperations[i], 16) + "00000000" +
                        (i + 1 < std::size(kOperations) ? "+" : ""));
    Upload(2, "#DLL$1+", lines);
}

std::optional<std::vector<std::string>> TfACSTerm::ChipListLines(
    const std::function<std::string(const tTerminalPin&, int row, int rows)>& line) {
    settings_ = LoadSettings();
    const std::optional<std::string> path = ChipListPath();
    if (!path) return std::nullopt;
    TfOscPin& pins = fOscPin();
    pins.OpenList("=" + *path);
    std::vector<std::string> lines;
    for (int r = 1; r <= pins.GetRowCount(); ++r) {
        pins.ReadRecord(r);
        lines.push_back(line(pins.Record(), r, pins.GetRowCount()));
    }
    pins.Finish();
    return lines;
}

void TfACSTerm::ZapisOscPin() {
    const std::optional<std::vector<std::string>> lines =
        ChipListLines([](const tTerminalPin& p, int row, int rows) {
            return ZeroFilled(p.chip.view(), 16) + ZeroFilled(p.personalNo.view(), 9) + FitText(p.surname.view(), 16) +
                   FitText(p.firstName.view(), 11) + (row < rows ? "+" : "");
        });
    if (!lines) return;
    Upload(4, "#DLL$0+", *lines);
    if (!failed_) ShowMessage("OK");
}

void TfACSTerm::ZapisAces() {
    const std::optional<std::vector<std::string>> lines = ChipListLines([](const tTerminalPin& p, int row, int) {
        return std::string(row > 1 ? "+" : "") + ZeroFilled(p.personalNo.view(), 9) + "00000" + "00000000" +
               "FFFFFFFF" + "000";
    });
    if (!lines) return;
    Upload(3, "#DLL$3+", *lines);
}

TfACSTerm::AttendanceReading TfACSTerm::PrectiDochazku(bool reset) {
    AttendanceReading result;
    // Without a chip list the reading does not start.
    const std::optional<std::string> chipList = ChipListPath();
    if (!chipList) {
        result.end = WaitEnd::Failed;
        return result;
    }
    const std::string file(kTerminalAttendanceFile);
    // The records of earlier readings stay; a damaged file stops the
    // reading before anything is asked or written.
    std::optional<std::string> content = AttendanceBefore(file);
    if (!content) {
        result.end = WaitEnd::Failed;
        return result;
    }
    // A reading after a reset the terminal did not confirm gets the same
    // records again: what the file already holds is not stored twice.
    std::unordered_set<std::string> held;
    held.reserve(content->size() / sizeof(tTerminalAttendance));
    for (std::size_t at = 0; at < content->size(); at += sizeof(tTerminalAttendance)) {
        tTerminalAttendance a;
        std::memcpy(&a, content->data() + at, sizeof a);
        held.insert(AttendanceKey(a));
    }
    std::size_t writtenSize = content->size();
    bool written = true;
    // Writes what has arrived, beside the old file and swapped in.
    const auto write = [&] {
        if (!written || content->size() == writtenSize) return written;
        if (const int rc = WriteWholeFile(file, *content); rc != 0) {
            ShowMessage("Soubor "_cp + file + " nelze zapsat, err " + std::to_string(rc));
            written = false;
        } else {
            writtenSize = content->size();
        }
        return written;
    };
    settings_ = LoadSettings();
    TfOscPin& pins = fOscPin();
    pins.OpenList("=" + *chipList);
    pins.SetOrderMode(TfOscPin::kByPin);
    pins.SortList();
    Connect();
    ReadCounters();
    const int announced = counters_[4];
    result.announced = announced;
    AddMemo(MemoNumber() + " Počet záznamů: "_cp + std::to_string(announced));
    int taken = 0;
    if (announced > 0 && !failed_) {
        progress_ = {true, announced, 0};
        Changed();
        Send("#RDI$6+");
        std::int64_t lastWrite = SteadyMs() - kWriteEveryMs;
        std::string frame;
        for (int r = 1; r <= announced && !failed_; ++r) {
            // A record is the next 31 characters, however they arrive (two
            // records that came together are two), within the deadline.
            frame.clear();
            result.end = ReceiveUpTo(frame, kTerminalRecordSize, SteadyMs() + kReplyWaitMs + kReplyMarginMs);
            if (result.end != WaitEnd::Whole) break;
            ++taken;
            const RecordOfFrame parsed = ParseTerminalRecord(frame);
            const std::string number = PadText(std::to_string(memo_.size() + 1), 'P', ' ', 3) + " >" +
                                       PadText(std::to_string(r), 'P', ' ', 3) + " ";
            if (parsed.record) {
                AddMemo(number + CutBlanksRight(frame.substr(0, kTerminalRecordSize - 1)));
                const tTerminalAttendance a = AttendanceRecordOf(pins.FindPin(parsed.record->chip), *parsed.record);
                if (!held.insert(AttendanceKey(a)).second) {
                    ++result.skipped;
                } else {
                    content->append(reinterpret_cast<const char*>(&a), sizeof a);
                    ++result.stored;
                }
                if (SteadyMs() - lastWrite >= kWriteEveryMs) {
                    if (!write()) break;
                    lastWrite = SteadyMs();
                }
            } else {
                ++result.refused;
                AddMemo(number + "odmítnut, "_cp + parsed.refusal + ": " + FrameText(frame));
            }
            progress_.position = r;
            Changed();
            Send("+");
            ModalPause(FormatNumOf("#####", r) + "/" + FormatNumOf("#####", announced), 100);
            if (os::EndRequested()) {
                result.end = WaitEnd::Ended;
                break;
            }
        }
    }
    // Every record taken is on the disk before the terminal erases any.
    write();
    switch (result.end) {
        case WaitEnd::TimedOut: AddMemo(MemoNumber() + " " + std::string(kSilentTerminal)); break;
        case WaitEnd::Closed:
            AddMemo(MemoNumber() + " Terminál ukončil spojení"_cp);
            socket_.Close();
            failed_ = true;
            break;
        case WaitEnd::Ended: AddMemo(MemoNumber() + " Čtení přerušeno"_cp); break;
        default: break;
    }
    if (announced > 0)
        AddMemo(MemoNumber() + " Přečteno "_cp + std::to_string(result.stored) + " z " + std::to_string(announced));
    if (result.skipped > 0)
        AddMemo(MemoNumber() + " Vynecháno již uložených záznamů: "_cp + std::to_string(result.skipped));
    if (result.refused > 0) AddMemo(MemoNumber() + " Odmítnuto chybných záznamů: "_cp + std::to_string(result.refused));
    if (reset && written && taken > 0 && !failed_) {
        // The records taken (the refused ones named in the log) are erased,
        // also when the program is asked to end meanwhile: the few bounded
        // exchanges of the reset are finished so that a later reading does
        // not take the written records again.
        finishing_ = true;
        counters_[5] = taken;
        WriteCounters();
        ReadCounters();
        // The complement only for the count the terminal took.
        if (last_wait_ == WaitEnd::Whole && counters_[5] == taken) {
            counters_[5] = 9999 - counters_[5];
            WriteCounters();
            SetClock();
        }
        finishing_ = false;
    }
    if (!failed_) Disconnect();
    socket_.Close();
    pins.Finish();
    progress_.visible = false;
    Changed();
    return result;
}

void TfACSTerm::PrectiDochZeSouboru() {
    // The exported file first: without it nothing is opened or written.
    tFormSoub reader;
    if (const int rc = CsvOpen(reader, "20150630.ter"); rc != 0) {
        ShowMessage("Soubor 20150630.ter nelze číst, err "_cp + std::to_string(rc));
        return;
    }
    TfOscPin& pins = fOscPin();
    pins.OpenList("=osc_pin.dta");
    pins.SetOrderMode(TfOscPin::kByPin);
    pins.SortList();
    std::vector<tTerminalAttendance> records;
    progress_ = {true, counters_[4], 0};
    int line = 0;
    while (!reader.endOfFile) {
        CsvReadLine(reader);
        if (!reader.lineHasData) continue;
        ++line;
        const std::string chip = FitText(reader.Field(2), 16);
        const std::string time = FitText(reader.Field(5), 8);
        const std::string date = FitText(reader.Field(3), 8).substr(2, 6);  // YYMMDD
        const std::string record = chip + FormatNumOf("@@", StrToIntLoose(reader.Field(4))) + time.substr(0, 2) +
                                   time.substr(3, 2) + time.substr(6, 2) + date.substr(4, 2) + date.substr(2, 2) +
                                   date.substr(0, 2);
        records.push_back(AttendanceRecordOf(pins.FindPin(chip), record));
        AddMemo(FormatNumOf("#####", line) + "/" + chip);
        progress_.position = line;
    }
    CsvClose(reader);
    if (const int rc = WriteWholeFile("20150630doch.ter", {reinterpret_cast<const char*>(records.data()),
                                                           records.size() * sizeof(tTerminalAttendance)});
        rc != 0)
        ShowMessage("Soubor 20150630doch.ter nelze zapsat, err "_cp + std::to_string(rc));
    pins.Finish();
    progress_.visible = false;
    Changed();
}

void InstallTerminalLink() {
    Modules().Register(handover::kReadChipCode, [] { return fACSTerm().ReadChipCode(); });
}

}  // namespace zido

#include "attendance/ACSterm.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "attendance/OscPin.h"
#include "platform/os/clock.h"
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
// How long a reply may take, and how long the rest of one that has begun.
constexpr int kReplyWaitMs = 1000;
constexpr int kReplyTailMs = 50;
constexpr std::size_t kTerminalRecordSize = 31;
constexpr std::string_view kSilentTerminal = "Terminál nekomunikuje"_cpv;

std::string FourDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v < 0 ? 0 : v > 9999 ? 9999 : v);
    return b;
}

bool Printable(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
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

// Appends records to "doch.dta" whole: the earlier ones stay.
int AppendAttendance(const std::vector<tTerminalAttendance>& records, std::string_view file) {
    std::string content;
    if (FileSizeRetry(file) > 0) {
        if (const int rc = ReadWholeFile(file, content); rc != 0) return rc;
        content.resize(content.size() / sizeof(tTerminalAttendance) * sizeof(tTerminalAttendance));
    }
    content.append(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(tTerminalAttendance));
    return WriteWholeFile(file, content);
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

std::string TfACSTerm::ChipListPath() const {
    return settings_.drive.substr(0, 1) + ":\\DOCHTERM\\osc_pin.dta";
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

std::string TfACSTerm::Exchange(std::string_view command) {
    std::string reply;
    Send(command);
    if (failed_) return reply;
    if (socket_.Receive(reply, kReplyWaitMs) != 0) return {};
    // The rest of a reply that has begun.
    while (reply.size() < 4096 && socket_.Receive(reply, kReplyTailMs) == 0) {
    }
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
        const std::string reply = Exchange("#INF$2+");
        // Only a whole, printable code is a chip.
        if (reply.size() >= 19 && Printable(reply.substr(3, 16)))
            chip = reply.substr(3, 16);
        else if (!failed_)
            ShowMessage(kSilentTerminal);
    }
    if (!failed_) Disconnect();
    socket_.Close();
    return chip;
}

void TfACSTerm::ReadCounters() {
    const std::string reply = Exchange("#INF$7+");
    ModalPause("", 100);
    if (reply.empty() && !failed_) ShowMessage(kSilentTerminal);
    for (std::size_t k = 0; k < 6; ++k) {
        const std::size_t at = 7 * k + 3;
        counters_[k] = at < reply.size() ? StrToIntLoose(reply.substr(at, 4)) : 0;
    }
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

void TfACSTerm::AddMemo(const std::string& line) { memo_.push_back(line); }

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

std::vector<std::string> TfACSTerm::ChipListLines(
    const std::function<std::string(const tTerminalPin&, int row, int rows)>& line) {
    settings_ = LoadSettings();
    TfOscPin& pins = fOscPin();
    pins.OpenList("=" + ChipListPath());
    std::vector<std::string> lines;
    for (int r = 1; r <= pins.GetRowCount(); ++r) {
        pins.ReadRecord(r);
        lines.push_back(line(pins.Record(), r, pins.GetRowCount()));
    }
    pins.Finish();
    return lines;
}

void TfACSTerm::ZapisOscPin() {
    Upload(4, "#DLL$0+", ChipListLines([](const tTerminalPin& p, int row, int rows) {
               return ZeroFilled(p.chip.view(), 16) + ZeroFilled(p.personalNo.view(), 9) + FitText(p.surname.view(), 16) +
                      FitText(p.firstName.view(), 11) + (row < rows ? "+" : "");
           }));
    if (!failed_) ShowMessage("OK");
}

void TfACSTerm::ZapisAces() {
    Upload(3, "#DLL$3+", ChipListLines([](const tTerminalPin& p, int row, int) {
               return std::string(row > 1 ? "+" : "") + ZeroFilled(p.personalNo.view(), 9) + "00000" + "00000000" +
                      "FFFFFFFF" + "000";
           }));
}

void TfACSTerm::PrectiDochazku(bool reset) {
    settings_ = LoadSettings();
    TfOscPin& pins = fOscPin();
    pins.OpenList("=" + ChipListPath());
    pins.SetOrderMode(TfOscPin::kByPin);
    pins.SortList();
    Connect();
    ReadCounters();
    const int announced = counters_[4];
    AddMemo(MemoNumber() + " Počet záznamů: "_cp + std::to_string(announced));
    std::vector<tTerminalAttendance> received;
    if (announced > 0 && !failed_) {
        progress_ = {true, announced, 0};
        Send("#RDI$6+");
        std::string pending;
        for (int r = 1; r <= announced && !failed_; ++r) {
            // A record is the next 31 characters, however they arrive: two
            // records that came together are two.
            while (pending.size() < kTerminalRecordSize && socket_.Receive(pending, kReplyWaitMs) == 0) {
            }
            if (pending.size() < kTerminalRecordSize) break;
            const std::string record = pending.substr(0, kTerminalRecordSize);
            pending.erase(0, kTerminalRecordSize);
            AddMemo(PadText(std::to_string(memo_.size() + 1), 'P', ' ', 3) + " >" +
                    PadText(std::to_string(r), 'P', ' ', 3) + " " + CutBlanksRight(record.substr(0, 30)));
            received.push_back(AttendanceRecordOf(pins.FindPin(record.substr(0, 16)), record));
            progress_.position = r;
            Send("+");
            ModalPause(FormatNumOf("#####", r) + "/" + FormatNumOf("#####", announced), 100);
        }
    }
    // Every record received is on the disk before the terminal erases any.
    bool written = received.empty();
    if (!received.empty()) {
        const int rc = AppendAttendance(received, kTerminalAttendanceFile);
        written = rc == 0;
        if (rc != 0) ShowMessage("Soubor "_cp + std::string(kTerminalAttendanceFile) + " nelze zapsat, err " + std::to_string(rc));
    }
    if (announced > 0)
        AddMemo(MemoNumber() + " Přečteno "_cp + std::to_string(received.size()) + " z " + std::to_string(announced));
    if (reset && written && !received.empty() && !failed_) {
        counters_[5] = static_cast<int>(received.size());
        WriteCounters();
        ReadCounters();
        counters_[5] = 9999 - counters_[5];
        WriteCounters();
        SetClock();
    }
    if (!failed_) Disconnect();
    socket_.Close();
    pins.Finish();
    progress_.visible = false;
}

void TfACSTerm::PrectiDochZeSouboru() {
    TfOscPin& pins = fOscPin();
    pins.OpenList("=osc_pin.dta");
    pins.SetOrderMode(TfOscPin::kByPin);
    pins.SortList();
    tFormSoub reader;
    std::vector<tTerminalAttendance> records;
    if (const int rc = CsvOpen(reader, "20150630.ter"); rc != 0) {
        ShowMessage("Soubor 20150630.ter nelze číst, err "_cp + std::to_string(rc));
    } else {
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
        if (const int rc = WriteWholeFile("20150630doch.ter",
                                          {reinterpret_cast<const char*>(records.data()),
                                           records.size() * sizeof(tTerminalAttendance)});
            rc != 0)
            ShowMessage("Soubor 20150630doch.ter nelze zapsat, err "_cp + std::to_string(rc));
    }
    pins.Finish();
    progress_.visible = false;
}

void InstallTerminalLink() {
    Modules().Register(handover::kReadChipCode, [] { return fACSTerm().ReadChipCode(); });
}

}  // namespace zido

#include "services/common/protocol.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kStationWidth = 4;
constexpr std::size_t kLineWidth = sizeof(tProtocolRecord) - 1;  // the characters of a line
constexpr std::int64_t kRecord = sizeof(tProtocolRecord);

// An append holds the file alone for the moment it takes, so that two
// stations appending at once do not write into one record. Someone who
// keeps the file open longer (a viewer) is not waited for beyond a moment:
// the line is then appended beside them.
constexpr int kExclusiveTries = 20;
constexpr int kExclusivePauseMs = 5;
// A protocol that stays held alone beyond the tries is waited for in the wait
// window, tried again every second.
constexpr int kBlockedWaitMs = 1000;

// The protocol stays open from one line to the next; each append takes it
// as an open would (os::KeptFile), and a protocol erased, renamed or put in
// place meanwhile (a restore, another station) is opened anew.
os::KeptFile g_protocol;

// The protocol at its program path: tried first as the path spells it,
// which an existing protocol almost always is, so that a line costs no
// look at the folder's names; otherwise through the mapping. `alone` tells
// whether the file is held alone for the append (else it is appended
// beside someone who keeps it open, another station perhaps appending too).
int OpenForAppend(const std::string& programPath, bool& alone) {
    alone = true;
    if (std::optional<std::string> spelled = SpelledHostPath(programPath))
        if (g_protocol.Use(*spelled, os::OpenMode::ReadWrite, os::Sharing::Exclusive) == os::kErrNone) return 0;
    const std::string path = HostPath(programPath);
    for (;;) {
        alone = true;
        for (int i = 0; i < kExclusiveTries; ++i) {
            int rc = g_protocol.Use(path, os::OpenMode::ReadWrite, os::Sharing::Exclusive);
            if (rc == os::kErrFileNotFound) {
                rc = g_protocol.Use(path, os::OpenMode::CreateNew, os::Sharing::Exclusive);
                if (rc == os::kErrFileExists) continue;
            }
            if (rc != os::kErrSharingViolation) return rc;
            os::CurrentClock().Sleep(kExclusivePauseMs);
        }
        const int rc = g_protocol.Use(path, os::OpenMode::ReadWrite, os::Sharing::DenyNone);
        alone = false;
        if (rc != os::kErrSharingViolation) return rc;
        // Held alone all this while: another station's append, which ends.
        // The line waits for it in the wait window rather than being lost.
        WaitMessage("Je blokován přístup k protokolu, čekám na uvolnění"_cp, kBlockedWaitMs);
        if (LockWaitCancelled()) return rc;
    }
}

std::string Code6(int code) { return FormatNum("######", Real48(code)); }

bool SameSecond(const os::DateTime& a, const os::DateTime& b) {
    return a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.day == b.day &&
           a.month == b.month && a.year == b.year;
}

}  // namespace

std::string LogPrefix() {
    // The date and the time are made again only when the second has changed
    // (every record-file open and close writes a line).
    static os::DateTime made_at;
    static std::string date_time;
    const os::DateTime now = os::CurrentClock().Now();
    if (date_time.empty() || !SameSecond(now, made_at)) {
        // The platform's long time format writes the hour without a leading
        // zero; a one-digit hour then gets a blank in front: ' 9:05:33'.
        std::string time = TimeNowText(now).substr(0, 8);
        if (!time.empty() && time[0] == '0') time[0] = ' ';
        date_time = TodayText(now) + " " + time;
        made_at = now;
    }
    std::string station = Settings().StationText;
    if (station.empty()) station = JobGet("POCITAC");
    station = station.substr(0, kStationWidth);
    std::string user = Settings().UserCode.empty() ? std::string("  ") : Settings().UserCode;
    return date_time + " " + station + " " + user + " ";
}

int WriteProtocol(std::string_view message) { return WriteProtocolLines({&message, 1}); }

int WriteProtocolLines(std::span<const std::string_view> messages) {
    if (messages.empty()) return 0;
    const std::string path = DataPath("PROTOKOL.PRT");
    const std::string prefix = LogPrefix();
    bool alone = true;
    if (int rc = OpenForAppend(path, alone)) {
        const std::string user = "Uz: " + Settings().UserCode;
        TellFileFailure(rc, path, user + " otvira protokol: - err " + Code6(rc) + FileFailureNote(rc, path));
        return rc;
    }
    os::File& f = g_protocol.file();
    const std::int64_t size = g_protocol.size();
    // The file holds whole records. Part of a record at its end, held
    // alone, is what a station stopped in the middle of an append left (no
    // line, only its beginning): the next line takes its place. Beside
    // another opener it may be an append under way, and the line goes after
    // it.
    std::int64_t end = alone ? size / kRecord : (size + kRecord - 1) / kRecord;
    // The lines go out in one write, each put together in one text.
    std::string records, line;
    records.reserve((messages.size() + 1) * sizeof(tProtocolRecord));
    auto add = [&](std::string_view text) {
        line.assign(prefix).append(text);
        tProtocolRecord r;
        r.line = line;
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
    };
    if (size < 2) {
        add(" Prázdný protokol"_cpv);
        end = 0;
    }
    for (std::string_view message : messages) add(message);
    const int rc = f.WriteAt(end * kRecord, records.data(), records.size());
    // A line is whole or not there: what part of the lines a full disk let
    // through is taken back (held alone, nobody has appended after it).
    if (rc != 0 && alone) f.Truncate(end * kRecord);
    g_protocol.EndUse();
    if (rc != 0) {
        const std::string user = "Uz: " + Settings().UserCode;
        TellFileFailure(rc, path, user + " pis protokol: - err " + Code6(rc) + FileFailureNote(rc, path));
    }
    return rc;
}

void WriteProtocolWhole(std::string_view message) {
    constexpr std::string_view kGoesOn = "...";
    // The room a line leaves after its prefix.
    const std::size_t width = kLineWidth - std::min(LogPrefix().size(), kLineWidth - 2 * kGoesOn.size());
    std::vector<std::string> pieces;
    std::string_view rest = message;
    for (std::string_view lead;; lead = kGoesOn) {
        const std::size_t room = width - lead.size();
        if (rest.size() <= room) {
            pieces.push_back(std::string(lead) + std::string(rest));
            break;
        }
        // Broken before the last blank that fits, which begins the next
        // line; a word longer than a line is broken where the line ends.
        std::size_t cut = rest.rfind(' ', room);
        if (cut == std::string_view::npos || cut == 0) cut = room;
        pieces.push_back(std::string(lead) + std::string(rest.substr(0, cut)));
        rest.remove_prefix(cut);
    }
    const std::vector<std::string_view> lines(pieces.begin(), pieces.end());
    WriteProtocolLines(lines);
}

std::string TimeNowMs() {
    os::DateTime now = os::CurrentClock().Now();
    char text[24];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", now.hour % 100, now.minute % 100, now.second % 100,
                  now.millisecond % 1000);
    return text;
}

std::string StampNow() {
    std::string date = SwapDate6(ParseDate6(TodayText()));
    std::string time = ParseTime6(TimeNowMs()).substr(0, 6);
    return date + "-" + time;
}

}  // namespace zido

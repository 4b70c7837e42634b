#include "services/common/locks.h"
#include "services/common/locktable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "platform/os/end_request.h"
#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/action_scope.h"
#include "services/common/command.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/common/uClient.h"
#include "services/codepage.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kNameWidth = 12;
constexpr int kEntrySize = sizeof(tLockEntry);
constexpr int kTableBytes = kLockEntries * kEntrySize;
constexpr int kStationBytes = kLockEntries * static_cast<int>(sizeof(tLockStation));
constexpr int kRetryMs = 1000;
constexpr std::size_t kUserNameWidth = 24;
constexpr int kUserNameRecords = 100;

// ---------------------------------------------------------------------------
// Who we are and what we hold.

std::string Owner() { return (Settings().UserCode + "  ").substr(0, 4); }

// The number of this station as the table keeps it beside its entries;
// empty for a station without a number (1 to 9999), which is told by its
// user code alone.
std::string OwnStation() {
    return Settings().StationNumber >= 1 ? std::to_string(Settings().StationNumber) : std::string();
}

// Who took an entry: its owner (user code and two blanks) and the number of
// its station, empty when the table does not know it (an older station).
struct Holder {
    std::string owner;
    std::string station;
    bool operator==(const Holder&) const = default;
};

Holder Me() { return {Owner(), OwnStation()}; }

std::string UserCodeOf(std::string_view owner) { return std::string(owner.substr(0, 2)); }

std::string Code5(int code) { return FormatNum("#####", Real48(code)); }

// ---------------------------------------------------------------------------
// The file to lock and its folder.

// The folder of a locked file has two names. Its key, the folder upper-cased
// as every station and the lock server name it, tells one folder from
// another whatever the case a station writes it in. Its place, the folder as
// the path writes it, is where its lock table and the stations' markers are
// opened: the key, looked up on this machine, may lead into another folder
// whose name differs only in case ('FIRMA' beside 'firma'), and the table
// of a folder is the folder's own.
struct Target {
    std::string folder;  // the key: upper case, ends in '\' or '/' as the place does
    std::string place;   // the folder as the path writes it, ends in '\' or '/'
    std::string where;   // the place on this machine: what tells this station's folders apart
    std::string name;    // upper case, padded with blanks and cut to 12
};

// A lock this station holds: its folder (on this machine, and as the path
// wrote it) and the padded name, with the mode it was granted in.
struct Held {
    std::string where;
    std::string place;
    std::string name;
    char mode;
    unsigned command;  // the command that took it (command.h), 0 outside any
    Holder holder;    // the station as it took it
};
std::vector<Held> g_held;

// The place of the latest lock held on a file, or -1.
int LatestHeld(const std::string& where, const std::string& name) {
    const Holder me = Me();
    for (int i = static_cast<int>(g_held.size()) - 1; i >= 0; --i)
        if (g_held[i].where == where && g_held[i].name == name && g_held[i].holder == me) return i;
    return -1;
}

void NoteHeld(const Target& t, char mode) { g_held.push_back({t.where, t.place, t.name, mode, CommandNumber(), Me()}); }

void ForgetHeld(const Target& t) {
    int i = LatestHeld(t.where, t.name);
    if (i >= 0) g_held.erase(g_held.begin() + i);
}

// Releases that could not be written (the folder gone, the table not to be
// opened or written): the station no longer holds these locks, but their
// entries still stand in the table until the release is made, once the
// table can be used again.
std::vector<Held> g_owed;

// The latest lock held on a file stops being held and is owed to the table.
void OweHeld(const Target& t) {
    int i = LatestHeld(t.where, t.name);
    if (i < 0) return;
    g_owed.push_back(g_held[static_cast<std::size_t>(i)]);
    g_held.erase(g_held.begin() + i);
}

// How many locks of each mode this station holds on a file in a folder.
struct OwnCounts {
    int read = 0;
    int write = 0;
};
std::map<std::string, OwnCounts> HeldIn(const std::string& where, const Holder& holder = Me()) {
    std::map<std::string, OwnCounts> m;
    for (const Held& h : g_held)
        if (h.where == where && h.holder == holder) ++(h.mode == 'W' ? m[h.name].write : m[h.name].read);
    return m;
}

// A marker file this station keeps open while it runs (its presence in a
// folder). A process made by fork has not announced itself by its parent's
// markers: it forgets them and opens its own.
class Marker {
public:
    os::File& file() {
        if (file_.IsOpen() && forks_ != os::ForkCount()) file_.Abandon();
        return file_;
    }
    bool IsOpen() { return file().IsOpen(); }
    int Open(const std::string& path, os::OpenMode mode) {
        forks_ = os::ForkCount();
        return file().Open(path, mode);
    }
    // Opens the marker, making it when it is missing.
    void Hold(const std::string& path) {
        if (IsOpen()) return;
        int rc = Open(path, os::OpenMode::Read);
        if (rc == os::kErrFileNotFound) {
            rc = Open(path, os::OpenMode::CreateNew);
            if (rc == os::kErrFileExists) Open(path, os::OpenMode::Read);
        }
    }
    void Close() { file().Close(); }

private:
    os::File file_;
    unsigned forks_ = 0;
};

// What this station knows of a folder whose lock table it used.
struct FolderState {
    std::string place;            // the folder as its first path wrote it
    std::string where;            // the folder on this machine
    std::string table;            // "FOT.tab" on this machine
    std::string work_folder;      // the working folder the check below was made against
    bool is_work_folder = false;
    bool in_program_folder = false;  // the program folder or a folder in it
    bool first_use_done = false;
    // Outside any action (action_scope.h), the folder was told missing and
    // has not been found since.
    bool missing_told = false;
    Marker presence;              // our user code's marker, open while the station runs
    os::KeptFile table_file;      // "FOT.tab", held exclusively during each operation
};
std::map<std::string, FolderState> g_folders;

// Whether a folder is the program folder or lies in it. The program only
// reads there (help texts, the viewer's help, printer files), and the folder
// may be read-only to it: no lock table is ever made there.
bool InProgramFolder(const std::string& folder) {
    const std::string program = ProgPath("");
    if (program.empty()) return false;
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::weakly_canonical(HostPath(program), ec);
    if (ec) return false;
    const std::filesystem::path inner = std::filesystem::weakly_canonical(HostPath(folder), ec);
    if (ec) return false;
    const auto mismatch = std::mismatch(root.begin(), root.end(), inner.begin(), inner.end());
    return mismatch.first == root.end() || (std::next(mismatch.first) == root.end() && mismatch.first->empty());
}

// Whether the folder (its place) is the working folder: the current folder,
// which the program never changes. Its key, the working folder upper-cased,
// would lead on this machine into a folder whose name differs only in case.
bool IsWorkingFolder(const std::string& place) {
    std::error_code ec;
    return std::filesystem::equivalent(HostPath(place), ".", ec) && !ec;
}

// A folder's state, made at the first lock in it.
FolderState& StateOf(const Target& t) {
    FolderState& s = g_folders[t.where];
    if (s.place.empty()) {
        s.place = t.place;
        s.where = t.where;
    }
    const std::string& work = Settings().WorkFolder;
    if (s.table.empty() || s.work_folder != work) {
        s.work_folder = work;
        s.is_work_folder = !work.empty() && (t.folder == UpperCz(work) || IsWorkingFolder(s.place));
        s.in_program_folder = InProgramFolder(s.place);
        // Looked up again until the folder exists, so that a table made later
        // is found by its spelling on disk.
        std::string table = HostPath(s.place + "FOT.tab");
        s.table = os::IsFolder(std::filesystem::path(table).parent_path().string()) ? table : std::string();
    }
    return s;
}

std::string TablePath(FolderState& s) { return s.table.empty() ? HostPath(s.place + "FOT.tab") : s.table; }

// The folder of a path (up to its last '\' or '/', which it keeps) and the
// name after it, as a lock names them. Empty when the path has no folder.
std::optional<Target> TargetOf(std::string_view folder, std::string name) {
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) return std::nullopt;
    Target t{UpperCz(folder), std::string(folder), HostPath(folder), UpperCz(name)};
    t.name.resize(kNameWidth, ' ');
    return t;
}

// Common steps: the path split at its last '\' or '/'. Nothing is locked
// when locking is off, without a folder, in the working folder or in the
// program folder.
std::optional<Target> Prepare(std::string_view path) {
    if (Settings().NoLocking) return std::nullopt;
    // A folder written the way of this machine ('/srv/zido/') is a folder
    // too: its files are locked like those of 'F:\ZIDO\'.
    std::size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos) return std::nullopt;
    std::optional<Target> t = TargetOf(path.substr(0, cut + 1), std::string(path.substr(cut + 1)));
    const FolderState& state = StateOf(*t);
    if (state.is_work_folder || state.in_program_folder) return std::nullopt;
    return t;
}

// ---------------------------------------------------------------------------
// The lock table.

bool IsFree(const tLockEntry& e) { return e.name.empty() || e.name.view()[0] == ' '; }

tLockEntry FreeEntry() {
    tLockEntry e;
    e.name = std::string(kNameWidth, ' ');
    e.owner = "    ";
    e.mode = " ";
    return e;
}

char ModeOf(const tLockEntry& e) { return e.mode.view() == "W" ? 'W' : 'R'; }

// An entry as LockDataFile writes it: a name of 12 printable characters, an
// owner of two digits and two blanks, and the mode 'R' or 'W'. Anything else
// in a used entry (a damaged table, stray bytes) is no lock of anybody's.
bool WellFormed(const tLockEntry& e) {
    std::string_view name = e.name.view(), owner = e.owner.view(), mode = e.mode.view();
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return name.size() == kNameWidth &&
           std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; }) &&
           owner.size() == 4 && digit(owner[0]) && digit(owner[1]) && owner.substr(2) == "  " &&
           (mode == "R" || mode == "W");
}

// The station record of a free entry (locktable.h).
tLockStation FreeStation() {
    tLockStation s;
    s.entry = FreeEntry();
    s.station = "";
    return s;
}

// "FOT.tab" held exclusively, with its entries in memory. The folder keeps
// the file open from one operation to the next (os::KeptFile): only the
// exclusive hold is taken and given up each time, and a table erased or put
// in place by another station meanwhile is opened anew.
struct LockTable {
    std::array<tLockEntry, kLockEntries> entries;
    std::array<tLockStation, kLockEntries> stations;  // the station of each entry, where known
    os::KeptFile* kept = nullptr;  // in use while the table is held

    LockTable() {
        entries.fill(FreeEntry());
        stations.fill(FreeStation());
    }
    ~LockTable() {
        if (kept) kept->EndUse();
    }
    LockTable(const LockTable&) = delete;
    LockTable& operator=(const LockTable&) = delete;

    os::File& file() { return kept->file(); }

    // Reads the whole table; a short (older) table is completed with free
    // entries and gives kLockTableShortRead. A used entry that is no lock
    // (see WellFormed) reads as free, so that a damaged table never looks
    // full for ever; the next write stores it free.
    int Read() {
        std::array<char, kTableBytes + kStationBytes> buf{};
        std::size_t got = 0;
        if (int rc = file().ReadAt(0, buf.data(), buf.size(), got)) return rc;
        std::size_t whole = std::min<std::size_t>(got, kTableBytes) / kEntrySize;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i < whole) std::memcpy(&entries[i], buf.data() + i * kEntrySize, kEntrySize);
            if (i >= whole || (!IsFree(entries[i]) && !WellFormed(entries[i]))) entries[i] = FreeEntry();
        }
        // The stations follow the entries in a table this program wrote.
        const bool with_stations = got == buf.size();
        for (std::size_t i = 0; i < stations.size(); ++i) {
            if (with_stations)
                std::memcpy(&stations[i], buf.data() + kTableBytes + i * sizeof(tLockStation), sizeof(tLockStation));
            else
                stations[i] = FreeStation();
        }
        return got < kTableBytes ? kLockTableShortRead : 0;
    }

    // Writes all 99 entries and their stations from position 0 in one
    // piece: the table is never truncated or written by halves.
    int Write() {
        std::array<char, kTableBytes + kStationBytes> buf{};
        std::memcpy(buf.data(), entries.data(), kTableBytes);
        std::memcpy(buf.data() + kTableBytes, stations.data(), kStationBytes);
        return file().WriteAt(0, buf.data(), buf.size());
    }

    // Frees entry i, and its station with it.
    void Free(std::size_t i) {
        entries[i] = FreeEntry();
        stations[i] = FreeStation();
    }

    // The number of the station that took entry i, as a text; empty when
    // it is not known (an older station took it).
    std::string StationOf(std::size_t i) const {
        const tLockStation& s = stations[i];
        if (IsFree(entries[i]) || s.station.empty() || std::memcmp(&s.entry, &entries[i], sizeof(tLockEntry)) != 0)
            return {};
        std::string number = s.station.str();
        if (!std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
        return number;
    }

    void Close(std::string_view failure_prefix) {
        if (!kept) return;
        const int rc = kept->EndUse();
        kept = nullptr;
        if (rc) ShowMessage(std::string(failure_prefix) + std::to_string(rc));
    }
};

enum class Op { Lock, Unlock, WhoHolds, Clear, Settle };

// The message of a table that can neither be opened nor made.
std::string ReadFailurePrefix(Op op) {
    switch (op) {
        case Op::Lock: return "err cti v zamkni FOT ";
        case Op::WhoHolds: return "err cti FOT 5 ";
        default: return "err cti FOT ";
    }
}

// A failure of a folder's table is told once in an action, under the cause
// of the failure of its file (fileops.h): every lock, unlock and look of the
// action (and of the windows it closes) meets it again, and so do the other
// files of a folder that is gone. The making of owed releases tells nothing.
void TellTable(FolderState& s, Op op, int code, const std::string& text) {
    if (op == Op::Settle) return;
    TellFileFailure(code, TablePath(s), text);
}

// What a write of a folder's table that failed says: its cause and the
// table's file.
std::string TableWriteFailure(FolderState& s, int code) {
    std::string text = FileFailureText(code, " při zápisu tabulky sdílení souborů "_cp, TablePath(s));
    if (code == os::kErrAccessDenied) text += " - do souboru nelze zapisovat (jen pro čtení)"_cp;
    return text;
}

// The failed write told once in an action like every failure of the table.
void TellTableWrite(FolderState& s, Op op, int code) { TellTable(s, op, code, TableWriteFailure(s, code)); }

enum class Opened { Yes, GaveUp };

// Opens the folder's table exclusively, making it when it is missing. Waits
// while another station has it open; the user may give that wait up. The
// making of owed releases (Op::Settle) neither waits nor tells.
Opened OpenTable(const Target& t, Op op, LockTable& table, int& read_code) {
    FolderState& s = StateOf(t);
    for (;;) {
        const std::string path = TablePath(s);
        int rc = s.table_file.Use(path, os::OpenMode::ReadWrite, os::Sharing::Exclusive);
        if (rc != os::kErrPathNotFound) s.missing_told = false;
        if (rc == os::kErrNone) {
            table.kept = &s.table_file;
            read_code = table.Read();
            return Opened::Yes;
        }
        if (rc == os::kErrFileNotFound) {
            // Made only when nobody else made it meanwhile, so that a table
            // another station has just written is never emptied again.
            int made = s.table_file.Use(path, os::OpenMode::CreateNew, os::Sharing::Exclusive);
            if (made == os::kErrNone) {
                table.kept = &s.table_file;
                table.entries.fill(FreeEntry());
                table.stations.fill(FreeStation());
                made = table.Write();
                if (made == os::kErrNone) {
                    read_code = 0;
                    return Opened::Yes;
                }
                table.kept = nullptr;
                s.table_file.Close();
            }
            if (made == os::kErrFileExists || made == os::kErrSharingViolation) continue;
            TellTable(s, op, made, ReadFailurePrefix(op) + Code5(made));
            return Opened::GaveUp;
        }
        if (rc == os::kErrPathNotFound) {
            // Told once in an action, as every file of the folder is; outside
            // any action, once while it stays away.
            if (op != Op::Settle && !s.missing_told)
                TellTable(s, op, rc, "ERR 3 - neexistuje složka "_cp + ShownPath(s.place));
            if (op != Op::Settle && !InAction()) s.missing_told = true;
            return Opened::GaveUp;
        }
        if (rc == os::kErrSharingViolation) {
            if (op == Op::Settle) return Opened::GaveUp;
            WaitMessage("Je blokován přístup k tabulce sdílení souborů, čekám na uvolnění"_cp, kRetryMs);
            if (LockWaitCancelled() || os::EndRequested()) return Opened::GaveUp;
            continue;
        }
        // Anything else (no right to the folder, for example) does not pass
        // by waiting: it is reported and the operation goes on without it.
        TellTable(s, op, rc, ReadFailurePrefix(op) + Code5(rc));
        return Opened::GaveUp;
    }
}

// A table that could not be read is reported and left alone: writing back
// what little was read would wipe the other stations' locks.
bool Unreadable(const Target& t, LockTable& table, int read_code, Op op) {
    if (read_code == 0 || read_code == kLockTableShortRead) return false;
    TellTable(StateOf(t), op, read_code, ReadFailurePrefix(op) + Code5(read_code));
    table.Close("");
    return true;
}

// ---------------------------------------------------------------------------
// Working stations and the entries of ended ones.

Holder HolderOf(const LockTable& table, std::size_t i) {
    return {table.entries[i].owner.str(), table.StationOf(i)};
}

// Whether entry i is this station's: its user code and its station. A
// station without a number owns the entries of its user code whose station
// is not known.
bool Mine(const LockTable& table, std::size_t i) {
    return !IsFree(table.entries[i]) && HolderOf(table, i) == Me();
}

std::string MarkerCode(const std::string& owner) {
    std::string code = UserCodeOf(owner);
    for (char& c : code)
        if (c == ' ') c = '_';
    return code;
}

std::string StationDigits(const std::string& station) {
    return station.size() < 3 ? std::string(3 - station.size(), '0') + station : station;
}

// The marker of a user code ("FOT01.tab") beside the table.
std::string MarkerPath(const FolderState& s, const std::string& owner) {
    return HostPath(s.place + "FOT" + MarkerCode(owner) + ".tab");
}

// The marker of one station of a user code ("FOT01S009.tab" for station 9
// of user 01) in a folder.
std::string StationMarkerName(const std::string& owner, const std::string& station) {
    return "FOT" + MarkerCode(owner) + "S" + StationDigits(station) + ".tab";
}

std::string AbsoluteHost(const std::string& programPath) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(HostPath(programPath), ec);
    return ec ? HostPath(programPath) : p.lexically_normal().string();
}

// This station's open station markers, by their path on this machine.
std::map<std::string, Marker> g_station_markers;

// Keeps this station's marker open in a folder (with its trailing '\').
void HoldStationMarker(const std::string& folder) {
    const std::string path = AbsoluteHost(folder + StationMarkerName(Owner(), OwnStation()));
    g_station_markers[path].Hold(path);
}

// Every station announces itself in a folder whose table it uses: by the
// marker of its user code, which tells the stations that read the entries
// of an older station, and by the marker of its own station.
void Announce(FolderState& s) {
    HoldStationMarker(s.place);
    s.presence.Hold(MarkerPath(s, Owner()));
}

enum class Stations { Working, NoneWorking, Unknown };

// Whether a marker is held by a working station: such a station keeps it
// open, so it cannot be opened exclusively. This station lets go of its own
// marker (`own`) for the probe. A missing marker tells nothing (Unknown).
Stations ProbeMarker(const std::string& path, Marker* own) {
    const bool held = own && own->IsOpen();
    if (held) own->Close();
    os::File probe;
    int rc = os::OpenExclusive(probe, path, os::OpenMode::Read);
    probe.Close();
    if (held) own->Open(path, os::OpenMode::Read);
    if (rc == os::kErrNone) return Stations::NoneWorking;
    return rc == os::kErrSharingViolation ? Stations::Working : Stations::Unknown;
}

// Whether the station that took an entry still works in the folder (this
// station asks about another run of itself). A station the table names is
// judged by its own marker, so that the other stations of its user code do
// not keep its leftovers alive; an older station's entry, and that of a
// station that left no marker of its own here, by the marker of the user
// code. Called only while the table is held, which keeps the checks of all
// stations in one order.
Stations StationsOf(FolderState& s, const Holder& holder) {
    const bool ours_code = holder.owner == Owner();
    if (!holder.station.empty()) {
        const std::string path = AbsoluteHost(s.place + StationMarkerName(holder.owner, holder.station));
        Marker* own = nullptr;
        if (holder == Me())
            if (auto m = g_station_markers.find(path); m != g_station_markers.end()) own = &m->second;
        const Stations st = ProbeMarker(path, own);
        if (st != Stations::Unknown) return st;
        if (holder == Me()) return Stations::NoneWorking;  // this station made no marker here: nothing of it works
    }
    std::string marker = MarkerPath(s, holder.owner);
    Stations st = ProbeMarker(marker, ours_code ? &s.presence : nullptr);
    // Our own user code's marker is made when missing; another user code's
    // missing marker proves nothing, so its entries are left alone.
    if (st == Stations::Unknown && ours_code) {
        os::File probe;
        if (probe.Open(marker, os::OpenMode::CreateNew, os::Sharing::Exclusive) == os::kErrNone)
            st = Stations::NoneWorking;
        probe.Close();
        Announce(s);
    }
    return st;
}

// Frees the entries a holder took, except (for this station) those that it
// holds. Returns whether anything changed.
bool FreeEntriesOf(LockTable& table, const FolderState& s, const Holder& holder) {
    std::map<std::string, OwnCounts> keep;
    if (holder == Me()) keep = HeldIn(s.where);
    bool changed = false;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        const tLockEntry& e = table.entries[i];
        if (IsFree(e) || !(HolderOf(table, i) == holder)) continue;
        auto k = keep.find(e.name.str());
        if (k != keep.end()) {
            int& n = ModeOf(e) == 'W' ? k->second.write : k->second.read;
            if (n > 0) {
                --n;
                continue;
            }
        }
        table.Free(i);
        changed = true;
    }
    return changed;
}

void WriteCleared(FolderState& s, LockTable& table) {
    if (int rc = table.Write()) TellTableWrite(s, Op::Clear, rc);
}

// This station's leftovers (of an earlier run of it) go when no other run of
// it works here.
void ClearOwnLeftovers(FolderState& s, LockTable& table) {
    if (StationsOf(s, Me()) == Stations::NoneWorking && FreeEntriesOf(table, s, Me())) WriteCleared(s, table);
}

// The releases owed to a folder's table are made: for each, the first entry
// of this station of its file and mode, while the table holds more of them
// than the station holds locks. Returns whether the table changed; the
// releases stay owed until it is written.
bool FreeOwedEntries(const FolderState& s, LockTable& table) {
    bool changed = false;
    for (const Held& owed : g_owed) {
        if (owed.where != s.where) continue;
        const OwnCounts keep = HeldIn(s.where, owed.holder)[owed.name];
        int entries = 0, first = -1;
        for (std::size_t i = 0; i < table.entries.size(); ++i) {
            const tLockEntry& e = table.entries[i];
            if (IsFree(e) || !(HolderOf(table, i) == owed.holder) || e.name.view() != owed.name ||
                ModeOf(e) != owed.mode)
                continue;
            if (entries++ == 0) first = static_cast<int>(i);
        }
        if (entries > (owed.mode == 'W' ? keep.write : keep.read)) {
            table.Free(static_cast<std::size_t>(first));
            changed = true;
        }
    }
    return changed;
}

// The owed releases of a folder's table once it is open: made and written;
// they are no longer owed once written, or once the table holds nothing of
// them.
int SettleOwed(FolderState& s, LockTable& table) {
    const bool any = std::any_of(g_owed.begin(), g_owed.end(), [&](const Held& h) { return h.where == s.where; });
    if (!any) return 0;
    if (FreeOwedEntries(s, table))
        if (int rc = table.Write()) return rc;
    std::erase_if(g_owed, [&](const Held& h) { return h.where == s.where; });
    return 0;
}

// The first use of a folder's table in this run: clear what this station
// left there, then announce it. Every use makes the releases owed to it
// first; the code of writing them.
int FirstUse(const Target& t, LockTable& table) {
    FolderState& s = StateOf(t);
    const int rc = SettleOwed(s, table);
    if (s.first_use_done) return rc;
    s.first_use_done = true;
    ClearOwnLeftovers(s, table);
    Announce(s);
    return rc;
}

// The entry that stands in the way of a lock, or -1. This station's own
// entries (as many of each mode as it holds) never do.
int Conflict(const LockTable& table, const Target& t, char mode) {
    OwnCounts ours;
    if (auto m = HeldIn(t.where); m.count(t.name)) ours = m[t.name];
    for (int i = 0; i < kLockEntries; ++i) {
        const tLockEntry& e = table.entries[i];
        if (IsFree(e) || e.name.view() != t.name) continue;
        const char held = ModeOf(e);
        if (Mine(table, static_cast<std::size_t>(i))) {
            int& n = held == 'W' ? ours.write : ours.read;
            if (n > 0) {
                --n;
                continue;
            }
        }
        if (mode == 'W' || held == 'W') return i;
    }
    return -1;
}

int FirstFree(const LockTable& table) {
    for (int i = 0; i < kLockEntries; ++i)
        if (IsFree(table.entries[i])) return i;
    return -1;
}

// A full table: the entries of every station that works here no more are
// cleared. Returns whether anything changed.
bool ClearEndedStations(FolderState& s, LockTable& table) {
    std::vector<Holder> holders;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
        if (IsFree(table.entries[i])) continue;
        Holder h = HolderOf(table, i);
        if (std::find(holders.begin(), holders.end(), h) == holders.end()) holders.push_back(std::move(h));
    }
    bool changed = false;
    for (const Holder& holder : holders)
        if (StationsOf(s, holder) == Stations::NoneWorking && FreeEntriesOf(table, s, holder)) changed = true;
    if (changed) WriteCleared(s, table);
    return changed;
}

// ---------------------------------------------------------------------------
// The three operations on the table.

// Who holds a file, as a wait tells it: the station that took the entry when
// the table knows it ('stanice 2 uživatel 01   ÚČTÁRNA'), else the user code
// alone, as older stations leave it to be told.
std::string HolderName(const tLockEntry& e, const std::string& station) {
    const std::string user = e.owner.str() + " " + UserNameOf(UserCodeOf(e.owner.view()));
    if (station.empty()) return user;
    return "stanice "_cp + station + " uživatel "_cp + user;
}

// The wait text of a file that another holder has ('Soubor MZROZPR.DTA   W
// užívá stanice 2 uživatel 01   ÚČTÁRNA').
std::string HolderText(const std::string& name, const tLockEntry& e, const std::string& station) {
    return "Soubor "_cp + name + " " + e.mode.str() + " užívá "_cp + HolderName(e, station);
}

// The end of a wait for a lock that the program, asked to end, does not
// take: the action that asked for it ends without touching the file.
ActionFailed WaitEnded(const Target& t) {
    return ActionFailed("Čekání na soubor "_cp + CutBlanksRight(t.name) + " skončilo, program se ukončuje."_cp, 0);
}

// The end of an action whose wait for a file another station holds the
// user gave up.
ActionFailed HeldElsewhere(const std::string& holder) {
    return ActionFailed(CutBlanksRight(holder) + ". Ochranu souboru nelze ignorovat, akce se neprovedla."_cp, 0);
}

// Whether a wait for a lock ends without it: the user chose to ignore the
// protection of the files. A program asked to end ends the action instead.
bool WaitGivenUp(const Target& t) {
    if (os::EndRequested()) throw WaitEnded(t);
    return LockWaitCancelled();
}

LockResult LockInTable(const Target& t, char mode) {
    FolderState& s = StateOf(t);
    for (;;) {
        LockTable table;
        int read_code = 0;
        if (OpenTable(t, Op::Lock, table, read_code) == Opened::GaveUp) {
            if (os::EndRequested()) throw WaitEnded(t);
            return LockResult::GaveUp;
        }
        if (Unreadable(t, table, read_code, Op::Lock)) return LockResult::GaveUp;
        FirstUse(t, table);

        int i = Conflict(table, t, mode);
        while (i >= 0) {
            // Entries of a station that works here no more are leftovers.
            const Holder holder = HolderOf(table, static_cast<std::size_t>(i));
            if (StationsOf(s, holder) != Stations::NoneWorking || !FreeEntriesOf(table, s, holder)) break;
            WriteCleared(s, table);
            i = Conflict(table, t, mode);
        }
        if (i >= 0) {
            const tLockEntry e = table.entries[i];
            const std::string station = table.StationOf(static_cast<std::size_t>(i));
            table.Close(mode == 'R' ? "Zamkni R " : "zamkni W poprve ");
            WaitMessage(HolderText(t.name, e, station), kRetryMs);
            // A program asked to end stops waiting. The file is held by a
            // station that works with it: ignoring its protection would let
            // two stations write one file, so a wait given up here ends the
            // action that asked for the lock, without touching the file.
            if (WaitGivenUp(t)) throw HeldElsewhere(HolderText(t.name, e, station));
            continue;
        }

        int free = FirstFree(table);
        if (free < 0 && ClearEndedStations(s, table)) free = FirstFree(table);
        if (free < 0) {
            // Waited out like a held table: the user may give the wait up.
            table.Close(mode == 'R' ? "zamkni R " : "Zamkni W ");
            WaitMessage("Tabulka sdílení souborů je plná, čekám na uvolnění"_cp, kRetryMs);
            if (WaitGivenUp(t)) return LockResult::GaveUp;
            continue;
        }
        tLockEntry& e = table.entries[free];
        e.name = t.name;
        e.owner = Owner();
        e.mode = std::string(1, mode);
        // The station beside its entry; a station without a number (1 to
        // 9999) is told by its user code alone.
        if (!OwnStation().empty()) {
            table.stations[free].entry = e;
            table.stations[free].station = OwnStation();
        } else {
            table.stations[free] = FreeStation();
        }
        int rc = table.Write();
        // A write lock refused so is shown in the wait window, as long as
        // a wait; a read lock is told once in the action.
        if (rc != 0 && mode == 'W') WaitMessage(TableWriteFailure(s, rc), kRetryMs);
        else if (rc != 0) TellTableWrite(s, Op::Lock, rc);
        table.Close("zamkni end ");
        if (rc != 0) return LockResult::GaveUp;
        NoteHeld(t, mode);
        return LockResult::Granted;
    }
}

// Releases this station's latest lock on a file: the entry of its mode, else
// another entry of this station on the file. Entries of other stations are
// never touched, nor anything when the station holds no lock on the file. A
// release that cannot be written is owed to the table and made at its next
// use.
void UnlockInTable(const Target& t) {
    if (LatestHeld(t.where, t.name) < 0) return;
    OweHeld(t);
    LockTable table;
    int read_code = 0;
    if (OpenTable(t, Op::Unlock, table, read_code) == Opened::GaveUp) return;
    if (read_code == kLockTableShortRead) ShowMessage("err cti FOT " + Code5(read_code));
    if (Unreadable(t, table, read_code, Op::Unlock)) return;
    // The owed releases, this one the last of them, are made together.
    if (int rc = FirstUse(t, table)) TellTableWrite(StateOf(t), Op::Unlock, rc);
    table.Close("odemkni ");
}

std::string WhoHoldsInTable(const Target& t) {
    FolderState& s = StateOf(t);
    LockTable table;
    int read_code = 0;
    if (OpenTable(t, Op::WhoHolds, table, read_code) == Opened::GaveUp) return {};
    if (read_code == kLockTableShortRead) ShowMessage("err cti FOT 5 " + Code5(read_code));
    if (Unreadable(t, table, read_code, Op::WhoHolds)) return {};
    FirstUse(t, table);

    std::string result;
    for (int i = 0; i < kLockEntries; ++i) {
        const tLockEntry& e = table.entries[i];
        if (IsFree(e) || e.name.view() != t.name || Mine(table, static_cast<std::size_t>(i))) continue;
        const Holder holder = HolderOf(table, static_cast<std::size_t>(i));
        if (StationsOf(s, holder) == Stations::NoneWorking && FreeEntriesOf(table, s, holder)) {
            WriteCleared(s, table);
            i = -1;  // look again from the start of the cleaned table
            continue;
        }
        // The mode, the user code, the station where the table knows it,
        // and the user's name.
        std::string code = UserCodeOf(holder.owner);
        std::string text = std::string(1, ModeOf(e)) + " " + code + " ";
        if (!holder.station.empty()) text += "stanice " + holder.station + " ";
        result = UpperCz(text + UserNameOf(code));
        break;
    }
    table.Close("If volny ");
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------

LockResult LockDataFile(std::string_view path, std::string_view mode) {
    std::optional<Target> t = Prepare(path);
    if (!t) return LockResult::NotNeeded;
    const char m = mode == "W" ? 'W' : 'R';
    if (!CutBlanks(Settings().LockServerAddress).empty()) {
        ServerLock(t->folder, t->name, mode, Owner());
        NoteHeld(*t, m);
        return LockResult::Granted;
    }
    return LockInTable(*t, m);
}

void UnlockDataFile(std::string_view path) {
    std::optional<Target> t = Prepare(path);
    if (!t) return;
    if (!CutBlanks(Settings().LockServerAddress).empty()) {
        ServerUnlock(t->folder, t->name, Owner());
        ForgetHeld(*t);
        return;
    }
    UnlockInTable(*t);
}

std::string WhoHoldsFile(std::string_view path) {
    std::optional<Target> t = Prepare(path);
    if (!t) return {};
    if (!CutBlanks(Settings().LockServerAddress).empty()) return ServerWhoHolds(t->folder, t->name, Owner());
    return WhoHoldsInTable(*t);
}

std::string UserNameOf(std::string_view userCode) {
    const std::string blanks(kUserNameWidth, ' ');
    const std::string program_path = ProgPath("JMENA.tab");
    os::File f;
    int rc = f.Open(HostPath(program_path), os::OpenMode::Read);
    if (rc == os::kErrFileNotFound) {
        // Made blank, with a record of 24 blanks for each of the 100 users.
        PStr<kUserNameWidth> record(blanks);
        std::string content;
        for (int i = 0; i < kUserNameRecords; ++i)
            content.append(reinterpret_cast<const char*>(&record), sizeof record);
        WriteWholeFile(program_path, content);
        return blanks;
    }
    if (rc != os::kErrNone) return blanks;
    PStr<kUserNameWidth> record;
    std::int32_t n = StrToIntLoose(userCode);
    if (n < 0 || f.ReadRecord(n, &record, sizeof record) != os::kErrNone) return blanks;
    return record.str();
}

namespace {

// Releases the locks held that `which` picks, the latest first.
template <class Pick>
void ReleaseHeld(Pick which) {
    for (;;) {
        auto it = std::find_if(g_held.rbegin(), g_held.rend(), which);
        if (it == g_held.rend()) return;
        const std::size_t before = g_held.size();
        const Held h = *it;
        try {
            UnlockDataFile(h.place + h.name);
        } catch (const ActionFailed&) {
            // The server is gone, and with its connection this station's locks.
        }
        // Whatever the unlock achieved, the lock is not held any longer.
        if (g_held.size() == before) g_held.erase(std::next(it).base());
    }
}

}  // namespace

void ReleaseAllLocks() {
    ReleaseHeld([](const Held&) { return true; });
    MakeOwedReleases();
}

void EndStation() {
    ReleaseAllLocks();
    for (auto& [path, marker] : g_station_markers) marker.Close();
    for (auto& [where, folder] : g_folders) folder.presence.Close();
}

void ReleaseLocksOfCommand(unsigned command) {
    if (command == 0) return;
    ReleaseHeld([command](const Held& h) { return h.command == command; });
}

int HeldLockCount() { return static_cast<int>(g_held.size()); }

int OwedReleaseCount() { return static_cast<int>(g_owed.size()); }

void MakeOwedReleases() {
    std::vector<std::string> folders;
    for (const Held& h : g_owed)
        if (std::find(folders.begin(), folders.end(), h.place) == folders.end()) folders.push_back(h.place);
    for (const std::string& folder : folders) {
        const std::optional<Target> t = TargetOf(folder, "");
        if (!t) continue;
        LockTable table;
        int read_code = 0;
        if (OpenTable(*t, Op::Settle, table, read_code) == Opened::GaveUp) continue;
        if (Unreadable(*t, table, read_code, Op::Settle)) continue;
        SettleOwed(StateOf(*t), table);
        table.Close("");
    }
}

void ClearStaleLocks(std::string_view folder) {
    if (Settings().NoLocking || !CutBlanks(Settings().LockServerAddress).empty()) return;
    const std::optional<Target> t = TargetOf(folder, "");
    if (!t || StateOf(*t).is_work_folder) return;
    LockTable table;
    int read_code = 0;
    if (OpenTable(*t, Op::Clear, table, read_code) == Opened::GaveUp) return;
    if (Unreadable(*t, table, read_code, Op::Clear)) return;
    FolderState& s = StateOf(*t);
    s.first_use_done = true;
    SettleOwed(s, table);
    ClearOwnLeftovers(s, table);
    Announce(s);
    table.Close("odemkni ");
}

// ---------------------------------------------------------------------------
// The stations working in a folder.

namespace {

std::string FolderOrWorking(std::string_view folder) { return folder.empty() ? std::string(".\\") : std::string(folder); }

// "FOT<user code>S<station>.tab" of this station.
std::string OwnStationMarker() { return StationMarkerName(Owner(), OwnStation()); }

// The user code and station of a station's marker name, or false.
bool ParseStationMarker(const std::string& upperName, std::string& code, std::string& station) {
    constexpr std::string_view kEnd = ".TAB";
    if (upperName.size() < 3 + 2 + 1 + 1 + kEnd.size() || upperName.compare(0, 3, "FOT") != 0 ||
        upperName[5] != 'S' || upperName.compare(upperName.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
        return false;
    code = upperName.substr(3, 2);
    station = upperName.substr(6, upperName.size() - 6 - kEnd.size());
    return std::all_of(station.begin(), station.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void AnnounceStation(std::string_view folder) { HoldStationMarker(FolderOrWorking(folder)); }

std::vector<std::string> OtherStationsIn(std::string_view folder) {
    std::vector<std::string> stations;
    const std::string host = AbsoluteHost(FolderOrWorking(folder));
    std::vector<os::FolderEntry> entries;
    if (os::ListFolder(host, entries)) return stations;
    const std::string own = UpperCz(OwnStationMarker());
    for (const os::FolderEntry& e : entries) {
        std::string code, station;
        const std::string upper = UpperCz(Utf8ToCp1250(e.name));
        if (e.folder || !ParseStationMarker(upper, code, station)) continue;
        const std::string path = (std::filesystem::path(host) / e.name).string();
        // A station that works holds its marker; our own is let go for the
        // probe.
        auto mine = upper == own ? g_station_markers.find(path) : g_station_markers.end();
        if (ProbeMarker(path, mine != g_station_markers.end() ? &mine->second : nullptr) != Stations::Working)
            continue;
        std::string text = "stanice "_cp + station + " uživatel "_cp + code;
        const std::string name = CutBlanks(UserNameOf(code));
        if (!name.empty()) text += " " + name;
        stations.push_back(std::move(text));
    }
    return stations;
}

}  // namespace zido

// Helpers shared by the fuzz harnesses: a reader over the fuzzer's bytes, and
// a working folder with a data folder made once per process in a temporary
// directory, where the harnesses write the file under test.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/clock.h"
#include "services/common/Error.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"

namespace zido::fuzz {

// Takes the fuzzer's bytes piece by piece; past the end it gives zeros and
// empty texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t Byte() {
        if (rest_.empty()) return 0;
        auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }
    // A text of up to max bytes, its length taken from the next byte.
    std::string_view Text(std::size_t max = 255) {
        std::size_t n = std::min<std::size_t>({Byte(), max, rest_.size()});
        std::string_view t = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return t;
    }
    // A text of up to 65535 bytes, its length taken from the next two bytes.
    std::string_view LongText() {
        // The length first: the order in which a call's arguments are
        // computed is the compiler's.
        const std::size_t high = Byte();
        const std::size_t length = high << 8 | Byte();
        const std::size_t n = std::min(length, rest_.size());
        std::string_view t = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return t;
    }
    // Everything not taken yet.
    std::string_view Rest() {
        std::string_view t = rest_;
        rest_ = {};
        return t;
    }
    bool Empty() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

// The windows of a harness whose code shows some (a dialog, a message, the
// flash of a sort): the script front end of the tests on a manual clock, so
// that nothing waits. Each input brings the person's answers, up to four
// keys taken from one byte (Enter, Esc, 'A', 'N'); a dialog that finds no
// answer left ends the action with ScriptError, as when the person walks
// away, which the harness takes as the end of the input.
class Windows {
public:
    explicit Windows(Input& in) {
        const std::uint8_t answers = in.Byte();
        for (int n = 0; n < (answers & 3) + 1; ++n) {
            switch ((answers >> (2 + 2 * n)) & 3) {
                case 0: rig_.script.Key(forms::kVkReturn); break;
                case 1: rig_.script.Key(forms::kVkEscape); break;
                case 2: rig_.script.Type("A"); break;
                default: rig_.script.Type("N"); break;
            }
        }
    }

private:
    struct Rig {
        os::ManualClock clock{{2026, 3, 2, 8, 0, 0, 0}};
        os::ScopedClock useClock{clock};
        forms::ScriptFrontEnd script;
        forms::Application app{script};
    } rig_;
};

// The files of one input: sections of a file's number (its index in the
// harness's list of names, taken modulo its length), a length in two bytes
// and the file's bytes, each written into the data folder; a later section
// of the same file replaces it, and a file of no section is missing.
class Folder;
template <std::size_t N>
void WriteDataFiles(Folder& folder, Input& in, const std::string_view (&names)[N]);

// A temporary working folder with the data folder "data" named by
// "data.adr", station 12 of user 01 working there. Made at the first use and
// kept for the whole run (the fuzzer calls the harness many times); each
// Fresh() forgets every cache of the folder services and the files left by
// the previous input.
class Folder {
public:
    static Folder& Get() {
        static Folder folder;
        return folder;
    }

    void Fresh() {
        ReleaseAllLocks();
        ResetKeyFiles();
        ResetFolderCaches();
        ResetJobStore();
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (!Kept(entry.path().filename().string())) std::filesystem::remove_all(entry.path());
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data"))
            std::filesystem::remove_all(entry.path());
    }

    // Writes a file below the working folder.
    void Write(const std::filesystem::path& rel, std::string_view content) const {
        std::filesystem::path p = dir_ / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    // Writes a file of the data folder.
    void WriteData(std::string_view name, std::string_view content) const {
        Write(std::filesystem::path("data") / std::string(name), content);
    }

    // Gives the working folder a program folder "prog" (named by "prog.adr",
    // kept through Fresh) with the legal values by year as the repository
    // delivers them, so that the modules that read them find them.
    void WithProgramFolder() {
        if (std::filesystem::exists(dir_ / "prog.adr")) return;
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
#ifdef ZIDO_DELIVERED_PROGRAM_FOLDER
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
#endif
        Write("prog.adr", Windows(dir_ / "prog") + "\r\n");
        ResetFolderCaches();
    }

    // The data folder in the program's spelling, with its trailing '\'.
    const std::string& Data() const { return data_; }

private:
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zido-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) ::abort();
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
        std::filesystem::create_directories(dir_ / "data");
        data_ = Windows(dir_ / "data");
        Write("data.adr", data_ + "\r\n");
        Modules().Register(handover::kMessageSink, [](std::string_view) {});
        StationSettings s;
        // The texts are assigned as strings: g++ 12 takes the assignment of a
        // literal to a member for a read of it uninitialized when it optimizes.
        s.UserCode = std::string("01");
        s.UserNumber = 1;
        s.StationText = std::string("12");
        s.WorkFolder = UpperCz(Windows(dir_));
        settings_.emplace(s);
    }
    // The folder goes when the run ends (with the static object, whose end
    // comes after every use); an input that crashes leaves it.
    ~Folder() { Remove(); }

    static bool Kept(const std::string& name) {
        return name == "data.adr" || name == "data" || name == "prog.adr" || name == "prog";
    }

    void Remove() {
        ReleaseAllLocks();
        settings_.reset();
        std::error_code ec;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
        std::filesystem::remove_all(dir_, ec);
    }

    static std::string Windows(const std::filesystem::path& p) {
        std::string s = p.string();
        std::replace(s.begin(), s.end(), '/', '\\');
        if (s.back() != '\\') s += '\\';
        return s;
    }

    std::filesystem::path dir_;
    std::string data_;
    std::optional<ScopedSettings> settings_;
};

template <std::size_t N>
void WriteDataFiles(Folder& folder, Input& in, const std::string_view (&names)[N]) {
    while (!in.Empty()) {
        const std::string_view name = names[in.Byte() % N];
        folder.WriteData(name, in.LongText());
    }
}

// One input of a harness over the payroll's files: the working folder made
// fresh (with the program folder when asked), the reader over the bytes and
// the person's answers to the windows.
class PayrollCase {
public:
    PayrollCase(const std::uint8_t* data, std::size_t size, bool programFolder = false)
        : folder(Folder::Get()), in(data, size), windows_(in) {
        folder.Fresh();
        if (programFolder) folder.WithProgramFolder();
    }

    // Runs the readers. A failure that ends the action (a file the
    // record-file object cannot read) or a dialog left without an answer
    // ends the input, as the window model ends the action; anything else
    // is a finding.
    template <class Work>
    static void Run(Work&& work) {
        try {
            work();
        } catch (const ActionFailed&) {
        } catch (const forms::ScriptError&) {
        }
    }

    Folder& folder;
    Input in;

private:
    Windows windows_;
};

}  // namespace zido::fuzz

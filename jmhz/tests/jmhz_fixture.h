// The data and program folders of the unified report's windows: item files
// written from their records, the program folder with the delivered texts
// of the concept list and the code tables.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "employees/tests/employee_fixture.h"
#include "jmhz/ItemList.h"
#include "jmhz/ProgramTables.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/Result.h"
#include "services/codepage.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/records/JmhzItem.h"
#include "services/records/tests/jmhz_item_records.h"
#include "ui/dialogs/InOut.h"

namespace zido::testing {

class JmhzTest : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The program folder with the delivered texts of the tables (their
        // record files are made from them when first opened).
        const std::filesystem::path tables = dir_ / "prog" / "mz8" / "JMHZ";
        std::filesystem::create_directories(tables);
        for (const char* text : {"JHcis.TXT", "ELDP.TXT", "relat.TXT", "prof.TXT", "FinUr.TXT"})
            std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ" / text,
                                       tables / text);
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
    void WriteItems(const std::string& name, const std::vector<tJmhzItem>& items) { WriteFile(name, items); }
    // The item file picked in the chooser of a command.
    void PickItems(const std::string& name) {
        rig.script
            .Then([name] {
                forms::Edit* file = fInOut().Find<forms::Edit>("eSoub");
                file->SetText(name);
                file->SetFocus();
            })
            .Key(forms::kVkReturn);
    }
    // The delivered sample's items: a start, an end with the end of the
    // employment and a change.
    std::vector<tJmhzItem> SampleItems() {
        const std::string sample = ProgPath("\\mz8\\JMHZ\\JHPrVzor.dta");
        EXPECT_TRUE(DeliverProgramTable(kJmhzItemFields, sample));
        std::vector<tJmhzItem> items;
        EXPECT_EQ(ReadWholeRecords(sample, items), 0);
        return items;
    }
    // The report's items as the closing and the overviews leave them: the
    // report level, then per employee.
    static std::vector<tJmhzItem> ReportItems() {
        std::vector<tJmhzItem> v = {
            ItemRecord("", "", "10001", "6f1c1a0e-1b2c-4d3e-8f40-5a6b7c8d9e0f"),
            ItemRecord("", "", "10007", "R"),
            ItemRecord("", "", "10010", "3"),
            ItemRecord("", "", "10011", "2026"),
            ItemRecord("", "", "10005", "2026-04-10T10:00:00+02:00"),
            ItemRecord("", "", "10221", "1234567890"),
        };
        return v;
    }
    static std::vector<tJmhzItem> PersonItems(const std::string& no, const std::string& surname,
                                              const std::string& name, bool primary) {
        return {
            ItemRecord(no, "", "10012", "0e2f0a91-3c4d-4e5f-9a60-" + std::string(12 - no.size(), '0') + no),
            ItemRecord(no, "", "10016", "R"),
            ItemRecord(no, "", "10495", primary ? "true" : "false"),
            ItemRecord(no, "", "10053", surname),
            ItemRecord(no, "", "10054", name),
            ItemRecord(no, "", "10056", "1985-03-05"),
            ItemRecord(no, "", "10223", "2020-01-01"),
            ItemRecord(no, "", "10239", "1"),
            ItemRecord(no, "", "10354", "2026-03-01"),
            ItemRecord(no, "", "10355", "2026-03-31"),
            ItemRecord(no, "", "10356", "31"),
            ItemRecord(no, "", "10229", "Praha"),
            ItemRecord(no, "", "10230", "554782"),
            ItemRecord(no, "", "10231", "CZ"),
            ItemRecord(no, "", "10232", "false"),
            ItemRecord(no, "", "10247", "false"),
            ItemRecord(no, "", "10251", "false"),
            ItemRecord(no, "", "10259", "176"),
            ItemRecord(no, "", "10260", "176"),
            ItemRecord(no, "", "10261", "40"),
            ItemRecord(no, "", "10265", "22"),
            ItemRecord(no, "", "10268", "176"),
            ItemRecord(no, "", "10328", "42000"),
            ItemRecord(no, "", "10345", "238.64"),
            ItemRecord(no, "", "10535", "42000"),
            // The summary of a primary relation.
            ItemRecord(no, "", "10286", "42000"),
            ItemRecord(no, "", "10419", "true"),
            ItemRecord(no, "", "10344", "32000"),
            ItemRecord(no, "", "10116", "false"),
            ItemRecord(no, "", "10482", "3780"),
            ItemRecord(no, "", "10371", "1890"),
        };
    }
    std::vector<std::string> ItemTexts(const std::string& name) const {
        std::vector<std::string> out;
        for (const tJmhzItem& r : ReadFile<tJmhzItem>(name)) out.push_back(ItemText(r));
        return out;
    }
    // A report of the working folder as lines without the blanks padding them.
    std::vector<std::string> ReportLines(const std::string& name) const { return ListingLines(Read(name + ".TXT")); }
    // A file's bytes as they are.
    static std::string ReadHost(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A document valid against a published schema kept with the tests
    // ("jmhzPodani.xsd", "regzec/REGZEC25.xsd"), as xmllint finds it.
    static bool ValidAgainst(const std::filesystem::path& file, const std::string& schema) {
        const std::string xsd = std::string(ZIDO_JMHZ_SCHEMAS) + "/" + schema;
        return std::system(("xmllint --noout --schema " + xsd + " " + file.string() + " 2>/dev/null").c_str()) == 0;
    }
    // The names an archive holds, a line "Path = <name>" each.
    std::string ArchiveListing(const std::filesystem::path& archive) const {
        const std::filesystem::path list = dir_ / "zip.lst";
        std::system(("7z l -slt " + archive.string() + " | grep '^Path = ' | tail -n +2 > " + list.string()).c_str());
        return ReadHost(list);
    }
    // A build the archiver kills while it packs: `build` runs in a child
    // process as station 02, whose "7z" ends it. The station that dies is
    // not this one, which works on under its own user code. The signal that
    // ended the child (0: it ended by itself).
    int BuildKilledWhilePacking(const std::function<void()>& build) const {
        const std::filesystem::path bin = dir_ / "killer";
        std::filesystem::create_directories(bin);
        {
            std::ofstream script(bin / "7z");
            script << "#!/bin/sh\nkill -9 $PPID\nexit 0\n";
        }
        std::filesystem::permissions(bin / "7z", std::filesystem::perms::owner_all);
        const pid_t child = fork();
        if (child == 0) {
            StationSettings s = Settings();
            s.UserCode = "02";
            s.UserNumber = 2;
            ScopedSettings station(s);
            setenv("PATH", bin.c_str(), 1);
            build();
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFSIGNALED(status)) return 0;
        return WTERMSIG(status);
    }
    // Station 02 (user 02) building in a process of its own while it keeps
    // its marker in the data folder open, as a working station does. Its
    // archiver stops it where it packs: when the constructor returns, the
    // station has its documents in its work folder and waits. Go lets it
    // pack with the real archiver and gives its exit code (0: its build
    // succeeded); Kill ends it there, as a station that dies, and gives -1.
    class StationTwoPacking {
    public:
        StationTwoPacking(const std::filesystem::path& dir, const std::function<bool()>& build)
            : folder_(dir / "station02") {
            namespace fs = std::filesystem;
            fs::create_directories(folder_);
            const std::string packing = (folder_ / "packing").string(), go = (folder_ / "go").string();
            EXPECT_EQ(::mkfifo(packing.c_str(), 0600), 0);
            EXPECT_EQ(::mkfifo(go.c_str(), 0600), 0);
            {
                std::ofstream script(folder_ / "7z");
                script << "#!/bin/sh\necho packing > '" << packing << "'\nread go < '" << go << "'\n"
                       << "[ \"$go\" = go ] || exit 1\nPATH='" << SearchPath() << "' exec 7z \"$@\"\n";
            }
            fs::permissions(folder_ / "7z", fs::perms::owner_all);
            // Open before the station starts, which holds the writing end
            // from its start: a station that ends before it packs ends the
            // wait below too.
            packing_ = ::open(packing.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const std::string marker = (dir / "data" / "FOT02.tab").string(), bin = folder_.string();
            process_ = StartAsStation02([=] {
                const int told = ::open(packing.c_str(), O_WRONLY);
                os::File working;
                working.Open(marker, os::OpenMode::Create);
                setenv("PATH", bin.c_str(), 1);
                const bool built = build();
                ::close(told);
                return built ? 0 : 1;
            });
            pollfd ready{packing_, POLLIN, 0};
            ::poll(&ready, 1, -1);
            char said[16];
            packs_ = ::read(packing_, said, sizeof said) > 0;
            EXPECT_TRUE(packs_) << "station 02 ended before it packed";
        }
        ~StationTwoPacking() {
            if (process_ > 0) Kill();
            ::close(packing_);
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
        int Go() { return End("go"); }
        int Kill() {
            if (process_ > 0) ::kill(process_, SIGKILL);
            return End("stop");
        }

    private:
        // The archiver told how to go on, and the station's end.
        int End(const std::string& word) {
            if (packs_) {
                packs_ = false;
                const int go = ::open((folder_ / "go").c_str(), O_WRONLY | O_CLOEXEC);
                const std::string line = word + "\n";
                EXPECT_EQ(::write(go, line.data(), line.size()), static_cast<ssize_t>(line.size()));
                ::close(go);
            }
            const int status = WaitForStation(process_);
            process_ = -1;
            return status;
        }
        std::filesystem::path folder_;
        int packing_ = -1, process_ = -1;
        bool packs_ = false;
    };
    // A build that fails: what spoils it (and mends it after), its items and
    // what its failure says.
    struct tFailedBuild {
        const char* what;
        std::function<void()> spoil, mend;
        std::vector<tJmhzItem> items;
        std::string says;
    };
    // Each failed build says why and leaves the output and the archive of the
    // build before as they were, and no work folder beside them.
    void ExpectFailuresLeaveTheOutput(const std::vector<tFailedBuild>& cases,
                                      const std::function<Status(const std::vector<tJmhzItem>&)>& build,
                                      const std::filesystem::path& output, const std::filesystem::path& archive) const {
        const std::string xml = ReadHost(output), zip = ReadHost(archive);
        for (const tFailedBuild& c : cases) {
            SCOPED_TRACE(c.what);
            c.spoil();
            const Status built = build(c.items);
            c.mend();
            EXPECT_FALSE(built);
            EXPECT_NE(built.error().find(c.says), std::string::npos) << Cp1250ToUtf8(built.error());
            EXPECT_EQ(ReadHost(output), xml);
            EXPECT_EQ(ReadHost(archive), zip);
            for (const auto& entry : std::filesystem::directory_iterator(output.parent_path()))
                EXPECT_FALSE(entry.is_directory()) << entry.path();
        }
    }
    // The program's search path, to be given back after a case that takes it.
    static std::string SearchPath() {
        const char* path = std::getenv("PATH");
        return path ? path : "";
    }
    // An expected report kept beside the tests (UTF-8), its lines in the
    // program's code page.
    static std::vector<std::string> Expected(const std::string& name) {
        std::ifstream in(std::string(ZIDO_JMHZ_TEST_FOLDER) + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return ListingLines(Utf8ToCp1250(text.str()));
    }
};

}  // namespace zido::testing

// The record table without any window: its use of one data file (open,
// count, read, write), appends of two stations on one file, the refusal of
// an edit whose record another user changed, and the key order with its
// appended tail, the appended-record counter and the key search.
#include "services/records/RecordTable.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/startup.h"
#include "services/common/tests/file_size_limit.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/tests/cat.h"

namespace zido {
namespace {

using zido::testing::Cat;

#pragma pack(push, 1)
struct tInsurer {
    PStr<2> code;
    PStr<20> name;
    PStr<3> abbr;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tInsurer, 28);

tInsurer Insurer(std::string code, std::string name) {
    name.resize(20, ' ');
    tInsurer r;
    r.code = code;
    r.name = name;
    r.abbr = "   ";
    return r;
}

std::string Bytes(const std::vector<tInsurer>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(tInsurer));
}

// Codes "01" .. n.
std::vector<tInsurer> Numbered(int n) {
    std::vector<tInsurer> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(Insurer(Cat(i < 10 ? "0" : "", i), Cat("Pojišťovna "_cpv, i)));
    return v;
}

// The key of an insurer: its code.
const RecordKeyOf kCode = [](std::span<const char> record) {
    tInsurer r;
    std::memcpy(&r, record.data(), sizeof r);
    return r.code.str();
};

class RecordTable : public testing::DataFolderTest {
protected:
    void WriteRecords(const std::vector<tInsurer>& records) { Write("data/zdravpoj.dta", Bytes(records)); }
    std::vector<std::string> Codes() const {
        const std::string bytes = Read("data/zdravpoj.dta");
        std::vector<std::string> out;
        for (std::size_t at = 0; at + sizeof(tInsurer) <= bytes.size(); at += sizeof(tInsurer)) {
            tInsurer r;
            std::memcpy(&r, bytes.data() + at, sizeof r);
            out.push_back(r.code.str());
        }
        return out;
    }
    // The codes of the table's rows 1.. in its order.
    static std::vector<std::string> RowCodes(tRecordTable& table) {
        std::vector<std::string> out;
        const ItemText key = table.KeysOfRows(kCode);
        for (int row = 1; row <= table.Count(); ++row) out.push_back(key(row));
        return out;
    }
    // The used entries of the lock table as 'name|owner|mode'.
    std::vector<std::string> Locks() const {
        std::vector<std::string> out;
        // The 99 entries (the stations beside them follow).
        const std::string table = Read("data/FOT.tab").substr(0, kLockEntries * sizeof(tLockEntry));
        for (std::size_t at = 0; at + sizeof(tLockEntry) <= table.size(); at += sizeof(tLockEntry)) {
            tLockEntry e;
            std::memcpy(&e, table.data() + at, sizeof e);
            if (!e.name.empty() && e.name.view()[0] != ' ')
                out.push_back(CutBlanksRight(e.name.view()) + "|" + e.owner.str() + "|" + e.mode.str());
        }
        return out;
    }
    // Another station (user 02) holds a lock on the name in the lock table;
    // Ends() lets go of it.
    void OtherStationHolds(const std::string& name, char mode) { other_.Holds(dir_ / "data", name, mode); }
    void OtherStationEnds() { other_.Ends(dir_ / "data"); }

    testing::OtherStation other_;
    ScopedWaitRecorder waits_;
};

std::vector<std::string> Texts(const std::vector<Status>& failures) {
    std::vector<std::string> out;
    for (const Status& s : failures) out.push_back(s.error());
    return out;
}

TEST_F(RecordTable, OpensCountsReadsAndWritesTheFileUnderItsReadLock) {
    const std::string three = Bytes(Numbered(3));
    struct Case {
        const char* what;
        std::string content;  // "-": no file
        std::string name;     // as given
        int count;
        std::string content_after;
    };
    const Case cases[] = {
        {"three records", three, "zdravpoj.dta", 3, three},
        {"the name in any case", three, "ZDRAVPOJ.DTA", 3, three},
        {"'=' and a full path", three, "=" + ProgramFolder("data") + "zdravpoj.dta", 3, three},
        {"a missing file is made empty", "-", "zdravpoj.dta", 0, ""},
        {"a 1-byte file is made empty", "x", "zdravpoj.dta", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "zdravpoj.dta");
        if (c.content != "-") Write("data/zdravpoj.dta", c.content);
        tRecordTable table;
        EXPECT_TRUE(table.Open(c.name, {.recordSize = 28}).empty());
        EXPECT_TRUE(table.InUse());
        EXPECT_EQ(table.Count(), c.count);
        EXPECT_EQ(table.SortedRows(), c.count);
        EXPECT_EQ(Read("data/zdravpoj.dta"), c.content_after);
        EXPECT_EQ(Locks(), std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R"});
        EXPECT_TRUE(table.Close().empty());
        EXPECT_TRUE(Locks().empty());
    }
    // The list's use writes no protocol lines.
    EXPECT_FALSE(Exists("data/PROTOKOL.PRT"));
    EXPECT_TRUE(messages_.messages().empty());

    // Reads and writes of rows.
    WriteRecords(Numbered(3));
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    tInsurer r = Insurer("", "");
    EXPECT_TRUE(table.Read(2, RecordBytes(r)));
    EXPECT_EQ(r.code.str(), "02");
    const struct {
        int row;
        std::string failure;
    } misses[] = {
        {0, "Uz: 01 cte soubor: zdravpoj.dta err     38"},
        {4, "Uz: 01 cte soubor: zdravpoj.dta err     38"},
    };
    for (const auto& m : misses) {
        const Status s = table.Read(m.row, RecordBytes(r));
        EXPECT_EQ(s.error(), m.failure) << m.row;
        EXPECT_EQ(s.code(), 38) << m.row;
        EXPECT_EQ(r.code.str(), "02") << "the buffer stays as it was";
    }
    const tInsurer changed = Insurer("22", "Nahrazena");
    EXPECT_TRUE(table.Write(2, RecordBytes(changed)));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "22", "03"}));
    EXPECT_EQ(table.Write(0, RecordBytes(changed)).error(), "Uz: 01 pise soubor: zdravpoj.dta err     38");
    // A buffer shorter than a record is refused.
    char few[10] = {};
    EXPECT_EQ(table.Read(1, few).code(), 87);
    table.Close();
    // Without a use nothing is read.
    EXPECT_EQ(table.Read(1, RecordBytes(r)).code(), 6);
}

TEST_F(RecordTable, AFileThatCannotBeOpenedIsReportedAndReopenTriesAgain) {
    tRecordTable table;
    const std::string name = "=" + ProgramFolder("nikde") + "zdravpoj.dta";
    EXPECT_EQ(Texts(table.Open(name, {.recordSize = 28})),
              std::vector<std::string>{"Uz: 01 otvira soubor: " + name + " err      3 - neexistuje složka "_cp +
                                       ShownPath(ProgramFolder("nikde"))});
    EXPECT_TRUE(table.InUse());
    EXPECT_FALSE(table.IsOpen());
    EXPECT_EQ(table.Count(), 0);
    std::filesystem::create_directories(dir_ / "nikde");
    EXPECT_TRUE(table.Reopen().empty());
    EXPECT_TRUE(table.IsOpen());
    table.Close();
}

// Two tables on one file are two stations: each appends after the records
// there at that moment, also those the other appended since it counted.
// A file that ends in part of a record is refused for the whole use, naming
// it, and kept as it is: no row is read, written or appended (a rewrite of
// the rows would drop the part), a reopen does not tell it again, and a
// reopen after the file was mended uses it.
TEST_F(RecordTable, AFileEndingInPartOfARecordIsRefusedAndKeptAsItIs) {
    const std::string three = Bytes(Numbered(3));
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"7 bytes appended", three + "1234567"},
        {"cut to half", three.substr(0, three.size() / 2)},
        {"one byte short", three.substr(0, three.size() - 1)},
        {"a record and one byte more", three + Bytes(Numbered(1)) + "x"},
    };
    const std::string refusal = "Soubor zdravpoj.dta je poškozen (neúplná věta)."_cp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write("data/zdravpoj.dta", c.content);
        const auto before = FilesBelow("data");
        tRecordTable table;
        EXPECT_EQ(Texts(table.Open("zdravpoj.dta", {.recordSize = 28, .counter = true})),
                  std::vector<std::string>{refusal});
        EXPECT_TRUE(table.Damaged());
        EXPECT_FALSE(table.IsOpen());
        EXPECT_EQ(table.Count(), 0);
        tInsurer r = Insurer("09", "Nova");
        EXPECT_FALSE(table.Write(1, RecordBytes(r)));
        EXPECT_FALSE(table.Append(RecordBytes(r)).ok());
        EXPECT_TRUE(table.Reopen().empty());
        EXPECT_TRUE(table.Refresh().empty());
        EXPECT_EQ(table.Count(), 0);
        EXPECT_TRUE(table.Close().empty());
        EXPECT_EQ(FilesBelow("data"), before);

        // Damaged while in use: told at the reopen.
        WriteRecords(Numbered(3));
        ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
        EXPECT_EQ(table.Count(), 3);
        Write("data/zdravpoj.dta", c.content);
        EXPECT_EQ(Texts(table.Reopen()), std::vector<std::string>{refusal});
        EXPECT_EQ(table.Count(), 0);
        // Mended from a backup: used again.
        WriteRecords(Numbered(3));
        EXPECT_TRUE(table.Reopen().empty());
        EXPECT_FALSE(table.Damaged());
        EXPECT_EQ(table.Count(), 3);
        table.Close();
    }
    EXPECT_TRUE(Locks().empty());
}

TEST_F(RecordTable, TwoStationsAppendToOneFileWithoutOverwritingEachOther) {
    WriteRecords(Numbered(2));
    tRecordTable a, b;
    ASSERT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    ASSERT_TRUE(b.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    // A view appends through its own write of the row it is given.
    const struct {
        tRecordTable* station;
        const char* code;
        bool view;
        int row;
    } appends[] = {{&b, "03", false, 3}, {&a, "04", false, 4}, {&a, "05", true, 5}, {&b, "06", true, 6}};
    for (const auto& s : appends) {
        const tInsurer r = Insurer(s.code, "Nová"_cp);
        if (s.view) {
            const std::int32_t row = s.station->Append([&](std::int32_t n) {
                EXPECT_TRUE(s.station->UpdateLocked());
                EXPECT_TRUE(s.station->Write(n, RecordBytes(r)));
            });
            EXPECT_EQ(row, s.row) << s.code;
        } else {
            const Result<std::int32_t> row = s.station->Append(RecordBytes(r));
            ASSERT_TRUE(row) << row.error();
            EXPECT_EQ(*row, s.row) << s.code;
        }
        EXPECT_FALSE(s.station->UpdateLocked());
        EXPECT_EQ(s.station->Count(), s.row) << s.code;
        // The update lock is let go at once; both read locks stay.
        EXPECT_EQ(Locks(), (std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R", "ZDRAVPOJ.DTA|01  |R"}));
    }
    EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "02", "03", "04", "05", "06"}));
    // A reopen counts what the other station appended.
    EXPECT_EQ(a.Count(), 5);
    EXPECT_TRUE(a.Reopen().empty());
    EXPECT_EQ(a.Count(), 6);
    a.Close();
    b.Close();
}

// A table that leaves records out (a record marked "XX" stays in the file
// with no row): its rows map to the records shown, two stations' removals,
// appends and edits all land on their own records, and a key order shows
// every record.
TEST_F(RecordTable, RowsLeaveOutRecordsAndTwoStationsKeepBothEdits) {
    const RecordFilter shown = [](std::span<const char> record) { return kCode(record) != "XX"; };
    const tInsurer removed = Insurer("XX", "");
    WriteRecords({Insurer("01", "A"), removed, Insurer("03", "C"), Insurer("04", "D")});
    tRecordTable a, b;
    ASSERT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28, .shows = shown}).empty());
    ASSERT_TRUE(b.Open("zdravpoj.dta", {.recordSize = 28, .shows = shown}).empty());
    EXPECT_EQ(RowCodes(a), (std::vector<std::string>{"01", "03", "04"}));
    EXPECT_EQ(a.RecordOf(2), 3);
    EXPECT_EQ(a.RowAtRecord(2), 2);
    // Station A removes its first row: the row stays until the reopen.
    ASSERT_TRUE(a.Write(1, RecordBytes(removed)));
    EXPECT_EQ(a.Count(), 3);
    EXPECT_TRUE(a.Reopen().empty());
    EXPECT_EQ(RowCodes(a), (std::vector<std::string>{"03", "04"}));
    EXPECT_EQ(a.RowAtRecord(1), 1);
    EXPECT_EQ(a.RowAtRecord(9), 2);
    // Station B, its rows not counted anew, appends as a view and edits the
    // record it shows in row 2: each on its own record.
    const tInsurer e = Insurer("05", "E");
    EXPECT_EQ(b.Append([&](std::int32_t row) { EXPECT_TRUE(b.Write(row, RecordBytes(e))); }), 4);
    const tInsurer c = Insurer("03", "C"), edited = Insurer("33", "C");
    EXPECT_TRUE(b.WriteIfUnchanged(2, RecordBytes(c), RecordBytes(edited)));
    // Station A appends after the record B appended, and a removed record
    // gets no row.
    const tInsurer f = Insurer("06", "F");
    const Result<std::int32_t> row = a.Append(RecordBytes(f));
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, 4);
    const Result<std::int32_t> none = a.Append(RecordBytes(removed));
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, 0);
    EXPECT_EQ(RowCodes(a), (std::vector<std::string>{"33", "04", "05", "06"}));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"XX", "XX", "33", "04", "05", "06", "XX"}));
    // B's refresh finds the file grown and maps it anew.
    EXPECT_TRUE(b.Refresh().empty());
    EXPECT_EQ(RowCodes(b), (std::vector<std::string>{"33", "04", "05", "06"}));
    a.Close();
    b.Close();
    // A key order shows every record.
    tRecordTable keyed;
    ASSERT_TRUE(keyed.Open("zdravpoj.dta", {.recordSize = 28, .keyOrder = KeyOrderMode::InMemory, .shows = shown})
                    .empty());
    EXPECT_EQ(keyed.Count(), 7);
    keyed.Close();
}

// The same with station B a process of its own (user 02), and the update
// lock of another station waited for.
TEST_F(RecordTable, AnAppendWaitsForTheUpdateLockOfAnotherStationProcess) {
    WriteRecords(Numbered(1));
    tRecordTable a;
    ASSERT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    const pid_t pid = ::fork();
    if (pid == 0) {
        StationSettings s = Settings();
        s.UserCode = "02";
        s.UserNumber = 2;
        ScopedSettings station_b(s);
        tRecordTable b;
        bool ok = b.Open("zdravpoj.dta", {.recordSize = 28}).empty();
        const tInsurer r = Insurer("02", "Od stanice B");
        const Result<std::int32_t> row = b.Append(RecordBytes(r));
        ok = ok && row && *row == 2 &&
             Locks() == std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R", "ZDRAVPOJ.DTA|02  |R"};
        b.Close();
        ::_exit(ok ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    OtherStationHolds("ZDRAVPOJ.DT+", 'W');
    std::vector<std::string> seen;
    waits_.OnWait([&] {
        // A wait that goes on after the other station ended is given up:
        // the test fails instead of hanging.
        if (waits_.shown().size() >= 20) waits_.CancelWaitsBeginningWith(waits_.shown().back().text);
        seen = Locks();
        OtherStationEnds();
    });
    const tInsurer r = Insurer("03", "Od stanice A");
    const Result<std::int32_t> row = a.Append(RecordBytes(r));
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, 3);
    ASSERT_EQ(waits_.shown().size(), 1u);
    EXPECT_EQ(waits_.shown()[0].text.substr(0, 30), "Soubor ZDRAVPOJ.DT+ W užívá 02"_cp);
    EXPECT_EQ(seen, (std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R", "ZDRAVPOJ.DT+|02  |W"}));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(Locks(), std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R"});
    a.Close();
}

// Station A began an edit of row 2 with the record as `before`; station B
// wrote the row meanwhile (or not). A's edit is written only over the very
// bytes it began with.
TEST_F(RecordTable, AnEditOfARecordAnotherUserChangedIsRefused) {
    struct Case {
        const char* what;
        std::optional<std::string> b_writes;  // the name B gives row 2
        bool written;
    };
    const Case cases[] = {
        {"nobody changed it", std::nullopt, true},
        {"B wrote the same bytes", "Pojišťovan 2"_cp, true},
        {"B gave another name", "Zdravotní pojišťovna"_cp, false},
        // Two characters exchanged keep the byte sum of the record.
        {"B exchanged two characters", "Pojišťovna 2"_cp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tInsurer> records = Numbered(3);
        records[1] = Insurer("02", "Pojišťovan 2"_cp);
        WriteRecords(records);
        tRecordTable a, b;
        ASSERT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28}).empty());
        ASSERT_TRUE(b.Open("zdravpoj.dta", {.recordSize = 28}).empty());
        tInsurer before{};
        ASSERT_TRUE(a.Read(2, RecordBytes(before)));
        if (c.b_writes) {
            const tInsurer theirs = Insurer("02", *c.b_writes);
            ASSERT_TRUE(b.Write(2, RecordBytes(theirs)));
        }
        const tInsurer mine = Insurer("02", "Moje oprava");
        const Status s = a.WriteIfUnchanged(2, RecordBytes(before), RecordBytes(mine));
        EXPECT_EQ(s.ok(), c.written);
        tInsurer now{};
        ASSERT_TRUE(b.Read(2, RecordBytes(now)));
        if (c.written) {
            EXPECT_EQ(CutBlanksRight(now.name.view()), "Moje oprava");
        } else {
            EXPECT_EQ(s.error(), std::string(kChangedByAnotherUser));
            EXPECT_EQ(CutBlanksRight(now.name.view()), *c.b_writes);
        }
        // The update lock was held only meanwhile.
        EXPECT_FALSE(a.UpdateLocked());
        EXPECT_EQ(Locks(), (std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R", "ZDRAVPOJ.DTA|01  |R"}));
        a.Close();
        b.Close();
    }
    // A reread that fails writes nothing and says why.
    WriteRecords(Numbered(1));
    tRecordTable a;
    ASSERT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    const tInsurer mine = Insurer("09", "Mimo");
    const Status s = a.WriteIfUnchanged(5, RecordBytes(mine), RecordBytes(mine));
    EXPECT_EQ(s.error(), "Uz: 01 cte soubor: zdravpoj.dta err     38");
    EXPECT_EQ(Codes(), std::vector<std::string>{"01"});
    a.Close();
}

// A scan reads the rows ahead in blocks of about 64 KB (2,340 records of 28
// bytes); what it reads is what reading each row alone gives: in order,
// across a block's end, out of order, and at a last record that is not whole
// (an append under way since the open, which leaves the buffer as it was).
TEST_F(RecordTable, AScanReadsWhatEachRowReadAloneGives) {
    const std::vector<tInsurer> records = Numbered(5000);
    Write("data/zdravpoj.dta", Bytes(records));
    std::vector<int> all(5000);
    for (int row = 1; row <= 5000; ++row) all[row - 1] = row;
    const std::vector<std::vector<int>> scans = {all, {4000, 10, 11, 12, 2341, 2342, 2343, 1}, {4998, 4999, 5000, 5001}};
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    Write("data/zdravpoj.dta", Bytes(records) + std::string(10, 'x'));
    for (const std::vector<int>& rows : scans) {
        const tRecordTable::ReadAhead scan = table.ReadInSequence();
        for (int row : rows) {
            tInsurer got = Insurer("??", "unread");
            const Status s = table.Read(row, RecordBytes(got));
            if (row <= 5000) {
                ASSERT_TRUE(s) << row;
                EXPECT_EQ(Bytes({got}), Bytes({records[row - 1]})) << row;
            } else {
                EXPECT_EQ(s.code(), 38) << row;
                EXPECT_EQ(CutBlanksRight(got.name.view()), "unread");
            }
        }
    }
    table.Close();
}

// Records written together land where one write each would put them, a
// scan going on sees them, and bytes that are not whole records are
// refused with nothing written.
TEST_F(RecordTable, RecordsWrittenTogetherLandInTheirPlaces) {
    WriteRecords(Numbered(10));
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    const std::string run = Bytes({Insurer("A1", "a"), Insurer("A2", "b"), Insurer("A3", "c")});
    {
        const tRecordTable::ReadAhead scan = table.ReadInSequence();
        tInsurer got;
        ASSERT_TRUE(table.Read(1, RecordBytes(got)));
        ASSERT_TRUE(table.WriteRecords(4, {run.data(), run.size()}));
        ASSERT_TRUE(table.Read(5, RecordBytes(got)));
        EXPECT_EQ(got.code.str(), "A2");
    }
    const std::vector<std::string> written = {"01", "02", "03", "A1", "A2", "A3", "07", "08", "09", "10"};
    EXPECT_EQ(Codes(), written);
    const Status cut = table.WriteRecords(1, {run.data(), 30});
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.error().find("zdravpoj.dta"), std::string::npos) << cut.error();
    EXPECT_EQ(Codes(), written);
    table.Close();
}

// Records read together as far as the file holds them; a record counted
// at the open that another writer cut off since is a failure naming the
// file, not an empty read taken for the end.
TEST_F(RecordTable, ReadingCountedRecordsThatAreNoLongerThereFails) {
    const std::vector<tInsurer> records = Numbered(3);
    WriteRecords(records);
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    ASSERT_EQ(table.Count(), 3);
    std::vector<tInsurer> got(3);
    const std::span<char> bytes(reinterpret_cast<char*>(got.data()), got.size() * sizeof(tInsurer));
    std::int32_t n = 0;
    ASSERT_TRUE(table.ReadCountedRecords(2, bytes, n));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Bytes({got[0], got[1]}), Bytes({records[1], records[2]}));

    std::filesystem::resize_file(dir_ / "data" / "zdravpoj.dta", sizeof(tInsurer) + 10);  // in place
    const Status s = table.ReadCountedRecords(2, bytes, n);
    EXPECT_FALSE(s);
    EXPECT_EQ(n, 0);
    EXPECT_NE(s.error().find("zdravpoj.dta"), std::string::npos) << s.error();
    table.Close();
}

// Another station (table b) changes records while table a scans: the next
// scan sees the change, a's own write is seen at once, and the reread of an
// edit goes to the file, never to the records the scan read ahead.
TEST_F(RecordTable, AScanNeverHidesAChangeFromTheNextScanOrFromAnEdit) {
    WriteRecords(Numbered(3000));
    tRecordTable a, b;
    ASSERT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    ASSERT_TRUE(b.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    const auto name_read = [&](int row) {
        tInsurer r{};
        EXPECT_TRUE(a.Read(row, RecordBytes(r))) << row;
        return CutBlanksRight(r.name.view());
    };
    tInsurer before{};
    {
        const tRecordTable::ReadAhead scan = a.ReadInSequence();
        ASSERT_TRUE(a.Read(1, RecordBytes(before)));
        ASSERT_TRUE(a.Read(2, RecordBytes(before)));
        const tInsurer theirs = Insurer("02", "Od stanice B");
        ASSERT_TRUE(b.Write(2, RecordBytes(theirs)));
        const tInsurer mine = Insurer("02", "Moje oprava");
        EXPECT_EQ(a.WriteIfUnchanged(2, RecordBytes(before), RecordBytes(mine)).error(),
                  std::string(kChangedByAnotherUser));
        ASSERT_TRUE(a.Write(5, RecordBytes(mine)));
        EXPECT_EQ(name_read(4), "Pojišťovna 4"_cp);
        EXPECT_EQ(name_read(5), "Moje oprava");
        ASSERT_TRUE(b.Write(6, RecordBytes(theirs)));
    }
    tInsurer in_file{};
    ASSERT_TRUE(b.Read(2, RecordBytes(in_file)));
    EXPECT_EQ(CutBlanksRight(in_file.name.view()), "Od stanice B");
    // The next scan goes on after the last row read, in the window the
    // scan before read ahead.
    const tRecordTable::ReadAhead next = a.ReadInSequence();
    EXPECT_EQ(name_read(6), "Od stanice B");
    EXPECT_EQ(name_read(7), "Pojišťovna 7"_cp);
    EXPECT_EQ(name_read(2), "Od stanice B");
    a.Close();
    b.Close();
}

// Rows 1-3 were sorted when the file was last sorted; rows 4-5 were appended
// since, as the counter in the data folder's "master.job" says.
TEST_F(RecordTable, TheKeySearchCoversTheSortedRowsAndTheAppendedTail) {
    WriteRecords({Insurer("01", "A"), Insurer("03", "C"), Insurer("05", "E"), Insurer("04", "D"), Insurer("00", "0")});
    JobSetIn(ProgramFolder("data"), "ZDRAVPOJ", "2");
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28, .keyOrder = KeyOrderMode::InMemory, .counter = true})
                    .empty());
    EXPECT_EQ(table.CounterKey(), "ZDRAVPOJ");
    EXPECT_EQ(table.CounterValue(), 2);
    EXPECT_EQ(table.SortedRows(), 3);
    const ItemText keys = table.KeysOfRows(kCode);
    const struct {
        const char* key;
        int found;
    } finds[] = {
        {"01", 1}, {"03", 2}, {"05", 3},  // the sorted rows
        {"04", 4}, {"00", 5},             // the tail, scanned
        {"02", -6}, {"99", -6},           // nowhere: after the last row
    };
    for (const auto& f : finds) EXPECT_EQ(table.FindKey(f.key, keys), f.found) << f.key;
    const struct {
        const char* prefix;
        int found;
    } prefixes[] = {{"0", 1}, {"05", 3}, {"1", -3}, {"04", -2}};  // the tail is not searched
    for (const auto& p : prefixes) EXPECT_EQ(table.FindKeyPrefix(p.prefix, keys), p.found) << p.prefix;
    table.Close();

    // Without the appended records the sorted rows are searched alone.
    WriteRecords({Insurer("01", "A"), Insurer("03", "C"), Insurer("05", "E")});
    JobSetIn(ProgramFolder("data"), "ZDRAVPOJ", "");
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28, .keyOrder = KeyOrderMode::InMemory}).empty());
    const struct {
        const char* key;
        int found;
    } sorted[] = {{"00", -1}, {"02", -2}, {"04", -2}, {"09", -3}, {"05", 3}};
    for (const auto& f : sorted) EXPECT_EQ(table.FindKey(f.key, table.KeysOfRows(kCode)), f.found) << f.key;
    table.Close();
}

TEST_F(RecordTable, AnAppendedRecordTakesItsKeyPlaceAndTheKeptOrderComesBack) {
    WriteRecords({Insurer("01", "A"), Insurer("03", "C"), Insurer("05", "E")});
    {
        tRecordTable table;
        ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28, .keyOrder = KeyOrderMode::Kept, .counter = true})
                        .empty());
        for (const char* code : {"04", "00"}) {
            const tInsurer r = Insurer(code, "N");
            const Result<std::int32_t> row = table.Append(RecordBytes(r));
            ASSERT_TRUE(row);
            EXPECT_EQ(table.MoveIntoKeyOrder(*row, table.KeysOfRows(kCode)), std::string(code) == "04" ? 3 : 1);
        }
        EXPECT_EQ(RowCodes(table), (std::vector<std::string>{"00", "01", "03", "04", "05"}));
        EXPECT_EQ(table.RecordOf(1), 5);
        // The file itself only grew at its end; the counter counts both.
        EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "03", "05", "04", "00"}));
        EXPECT_EQ(JobGetIn(ProgramFolder("data"), "ZDRAVPOJ"), "    2");
        EXPECT_EQ(table.CounterValue(), 2);
        EXPECT_TRUE(table.Close().empty());
    }
    ASSERT_EQ(Read("data/zdravpoj.idx").size(), 10000u);

    // The next use shows the rows in the kept order, and a record another
    // station appended meanwhile as the last row.
    {
        tRecordTable other;
        ASSERT_TRUE(other.Open("zdravpoj.dta", {.recordSize = 28}).empty());
        const tInsurer r = Insurer("02", "B");
        ASSERT_TRUE(other.Append(RecordBytes(r)));
        other.Close();
    }
    tRecordTable again;
    ASSERT_TRUE(again.Open("zdravpoj.dta", {.recordSize = 28, .keyOrder = KeyOrderMode::Kept}).empty());
    EXPECT_EQ(RowCodes(again), (std::vector<std::string>{"00", "01", "03", "04", "05", "02"}));
    again.Close();

    // An index that is no index is reported; the rows are in the file's order.
    Write("data/zdravpoj.idx", "nesmysl");
    EXPECT_EQ(Texts(again.Open("zdravpoj.dta", {.recordSize = 28, .keyOrder = KeyOrderMode::Kept})),
              std::vector<std::string>{"Soubor "_cp + ProgramFolder("data") + "zdravpoj.idx" +
                                       " neobsahuje pořadí vět, věty jsou v pořadí souboru."_cp});
    EXPECT_EQ(RowCodes(again), (std::vector<std::string>{"01", "03", "05", "04", "00", "02"}));
    again.Close();
}

TEST_F(RecordTable, AFileMadeAnewEmptiesTheCounter) {
    JobSetIn(ProgramFolder("data"), "ZDRAVPOJ", "7");
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28, .counter = true}).empty());
    EXPECT_EQ(JobGetIn(ProgramFolder("data"), "ZDRAVPOJ"), "");
    EXPECT_EQ(table.CounterValue(), 0);
    table.Close();
}

// Station B, a process of its own, tells through one pipe that it holds
// the update lock of its open and waits for a word through the other one
// before it makes the file anew.
int g_holds[2] = {-1, -1};
int g_goOn[2] = {-1, -1};
void PauseBeforeMakingTheFile(const std::string& path) {
    if (!path.ends_with("zdravpoj.dta")) return;
    os::WatchFileChanges(nullptr);
    char c = 'h';
    if (::write(g_holds[1], &c, 1) != 1 || ::read(g_goOn[0], &c, 1) != 1) ::_exit(8);
}

// A file under 2 bytes is made anew at the open, its counter emptied with
// it, only under the update lock. Two stations open such a file at once:
// B holds the lock while it makes the file and appends its record with its
// count; A waits for it, then finds B's record and count and empties
// neither. When B only opened the file, A makes it anew after the wait.
TEST_F(RecordTable, TwoStationsOpeningAShortFileAtOnceLoseNoAppend) {
    const std::string folder = ProgramFolder("data");
    const struct {
        const char* what;
        const char* file;  // nullptr: missing
        bool bAppends;
    } cases[] = {
        {"missing", nullptr, true},
        {"empty", "", true},
        {"one byte", "x", true},
        {"one byte, B appends nothing", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "data" / "zdravpoj.dta");
        if (c.file) Write("data/zdravpoj.dta", c.file);
        JobSetIn(folder, "ZDRAVPOJ", "7");
        ASSERT_EQ(::pipe(g_holds), 0);
        ASSERT_EQ(::pipe(g_goOn), 0);
        const bool appends = c.bAppends;
        const int b = testing::StartAsStation02([appends] {
            os::WatchFileChanges(PauseBeforeMakingTheFile);
            tRecordTable table;
            if (!table.Open("zdravpoj.dta", {.recordSize = 28, .counter = true}).empty()) return 2;
            const tInsurer r = Insurer("07", "Od stanice B");
            if (appends && !table.Append(RecordBytes(r))) return 3;
            table.Close();
            return 0;
        });
        ASSERT_GT(b, 0);
        char word = 0;
        ASSERT_EQ(::read(g_holds[0], &word, 1), 1);
        // A opens while B is in the middle of its open.
        int bEnded = -1;
        const auto letBGoOn = [&] {
            if (bEnded != -1) return;
            const char go = 'g';
            EXPECT_EQ(::write(g_goOn[1], &go, 1), 1);
            bEnded = testing::WaitForStation(b);
        };
        waits_.OnWait(letBGoOn);
        const std::size_t waitsBefore = waits_.shown().size();
        tRecordTable a;
        EXPECT_TRUE(a.Open("zdravpoj.dta", {.recordSize = 28, .counter = true}).empty());
        letBGoOn();
        for (int* p : {g_holds, g_goOn}) {
            ::close(p[0]);
            ::close(p[1]);
        }
        EXPECT_EQ(bEnded, 0);
        ASSERT_EQ(waits_.shown().size(), waitsBefore + 1);
        EXPECT_EQ(waits_.shown().back().text.substr(0, 30), "Soubor ZDRAVPOJ.DT+ W užívá 02"_cp);
        const int appended = c.bAppends ? 1 : 0;
        EXPECT_EQ(Codes(), c.bAppends ? std::vector<std::string>{"07"} : std::vector<std::string>{});
        EXPECT_EQ(Read("data/zdravpoj.dta").size(), appended * sizeof(tInsurer));
        EXPECT_EQ(a.Count(), appended);
        EXPECT_EQ(StrToIntLoose(JobGetIn(folder, "ZDRAVPOJ")), appended);
        EXPECT_EQ(a.CounterValue(), appended);
        EXPECT_EQ(Locks(), std::vector<std::string>{"ZDRAVPOJ.DTA|01  |R"});
        a.Close();
    }
}

// A counted append writes the record and the counter together: a program
// killed before any change of a file on its way leaves, once the next start
// has finished the journals, both the new record and the counter one
// higher, or neither. The view's append (a window writes the new row
// itself) is kept the same way.
int g_changes = 0;
int g_killAt = 0;

TEST_F(RecordTable, AnAppendKilledAtAnyChangeLeavesTheRecordAndItsCountTogether) {
    const std::string folder = ProgramFolder("data");
    struct Case {
        const char* what;
        bool view;
    };
    for (const Case c : {Case{"record", false}, Case{"view", true}}) {
        bool ranThrough = false;
        int appended = 0;
        for (g_killAt = 1; g_killAt < 60 && !ranThrough; ++g_killAt) {
            Write("data/zdravpoj.dta", Bytes(Numbered(2)));
            Write("data/master.job", "");
            const int status = testing::RunAsStation02([&] {
                tRecordTable table;
                if (!table.Open("zdravpoj.dta", {.recordSize = 28, .counter = true}).empty()) return 2;
                tInsurer added = Insurer("07", "Nová"_cp);
                const std::span<const char> bytes(reinterpret_cast<const char*>(&added), sizeof added);
                g_changes = 0;
                os::WatchFileChanges([](const std::string&) {
                    if (++g_changes == g_killAt) ::raise(SIGKILL);
                });
                if (c.view) table.Append([&](std::int32_t row) { table.Write(row, bytes); });
                else if (!table.Append(bytes)) return 3;
                os::WatchFileChanges(nullptr);
                table.Close();
                return 0;
            });
            ranThrough = status == 0;
            // What the next start of the killed station does.
            EXPECT_EQ(testing::RunAsStation02([&] {
                ClearStaleLocks(folder);
                return FinishJournals() ? 0 : 1;
            }),
                      0);
            const std::string bytes = Read("data/zdravpoj.dta");
            const int counter = StrToIntLoose(JobGetIn(folder, "ZDRAVPOJ"));
            if (bytes.size() == 2 * sizeof(tInsurer)) {
                EXPECT_EQ(counter, 0) << c.what << " killed at change " << g_killAt;
            } else {
                ASSERT_EQ(bytes.size(), 3 * sizeof(tInsurer)) << c.what << " killed at change " << g_killAt;
                EXPECT_EQ(bytes.substr(2 * sizeof(tInsurer), 4), std::string("\x02" "07\x14", 4));
                EXPECT_EQ(counter, 1) << c.what << " killed at change " << g_killAt;
                ++appended;
            }
        }
        EXPECT_TRUE(ranThrough) << c.what;
        // Killed after the journal was in place, the append was finished.
        EXPECT_GT(appended, 1) << c.what;
    }
}

// A damaged master.job does not stop a counted append: the record is
// stored, the file is named, and the damaged file is left as it is.
TEST_F(RecordTable, ACountedAppendBesideADamagedJobFileStoresTheRecordAndSaysSo) {
    Write("data/zdravpoj.dta", Bytes(Numbered(2)));
    Write("data/master.job", std::string(100, 'x'));
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28, .counter = true}).empty());
    tInsurer added = Insurer("07", "Nová"_cp);
    ASSERT_TRUE(table.Append(std::span<const char>(reinterpret_cast<const char*>(&added), sizeof added)));
    table.Close();
    EXPECT_EQ(Read("data/zdravpoj.dta").size(), 3 * sizeof(tInsurer));
    EXPECT_EQ(Read("data/master.job"), std::string(100, 'x'));
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().front().find("master.job"), std::string::npos) << messages_.messages().front();
}

// A write counts only by its own result and goes to the file the data
// folder holds under its name at that moment. A folder moved away while the
// table is in use (a handle still open on the moved file) takes no write,
// edit or append: each is refused with the failure of the path, and the
// moved file stays as it was. A file put in the place of the one open takes
// an edit only when its record is still the one the edit began with.
TEST_F(RecordTable, AWriteGoesToTheFileAtItsPathOrIsRefused) {
    const std::filesystem::path data = dir_ / "data", moved = dir_ / "moved";
    WriteRecords(Numbered(3));
    const std::string three = Bytes(Numbered(3));
    const tInsurer mine = Insurer("02", "Moje oprava");
    tInsurer before{};
    {
        tRecordTable table;
        ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
        ASSERT_TRUE(table.Read(2, RecordBytes(before)));
        std::filesystem::rename(data, moved);
        messages_.clear();
        const std::string refused = "Uz: 01 pise soubor: zdravpoj.dta err      3";
        EXPECT_EQ(table.WriteIfUnchanged(2, RecordBytes(before), RecordBytes(mine)).error(), refused);
        EXPECT_EQ(table.Write(2, RecordBytes(mine)).error(), refused);
        const Result<std::int32_t> appended = table.Append(RecordBytes(mine));
        ASSERT_FALSE(appended);
        EXPECT_EQ(appended.error(), refused);
        EXPECT_EQ(table.Append([&](std::int32_t row) { EXPECT_FALSE(table.Write(row, RecordBytes(mine))); }), 0);
        EXPECT_EQ(table.Count(), 3);
        EXPECT_EQ(Read("moved/zdravpoj.dta"), three);
        // The update lock, whose table was in the folder, said why.
        ASSERT_FALSE(messages_.messages().empty());
        EXPECT_EQ(messages_.messages()[0].rfind("ERR 3 - neexistuje složka "_cp, 0), 0u) << messages_.messages()[0];
        std::filesystem::rename(moved, data);
        table.Close();
    }
    // Another file in the place of the one open.
    tRecordTable table;
    ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28}).empty());
    ASSERT_TRUE(table.Read(2, RecordBytes(before)));
    std::filesystem::rename(data / "zdravpoj.dta", data / "zdravpoj.old");
    std::vector<tInsurer> other = Numbered(3);
    other[1] = Insurer("02", "Jiná"_cp);
    WriteRecords(other);
    EXPECT_EQ(table.Write(2, RecordBytes(mine)).error(), std::string(kChangedByAnotherUser));
    EXPECT_EQ(table.WriteIfUnchanged(2, RecordBytes(before), RecordBytes(mine)).error(),
              std::string(kChangedByAnotherUser));
    EXPECT_EQ(Read("data/zdravpoj.dta"), Bytes(other));
    EXPECT_EQ(Read("data/zdravpoj.old"), three);
    // The edit of a record still as it began goes into the file there now.
    ASSERT_TRUE(table.Read(3, RecordBytes(before)));
    const tInsurer third = Insurer("03", "Třetí"_cp);
    EXPECT_TRUE(table.WriteIfUnchanged(3, RecordBytes(before), RecordBytes(third)));
    EXPECT_EQ(Codes(), (std::vector<std::string>{"01", "02", "03"}));
    EXPECT_EQ(Read("data/zdravpoj.dta").substr(2 * sizeof(tInsurer)), Bytes({third}));
    EXPECT_EQ(Read("data/zdravpoj.old"), three);
    table.Close();
}

// An append that a full disk stops is not there at all: the file keeps its
// whole records (no part of the new one) and the table its rows, and the
// failure goes back to the caller (a view's own write tells it); with room
// again the next append goes where the failed one would have gone. (A
// counted append goes through the journal, which refuses as a whole.) The
// file is larger than the lock table, which the full disk leaves alone. A
// table that leaves records out (record 2 is removed) keeps no row for the
// record that is not there.
TEST_F(RecordTable, AnAppendStoppedByAFullDiskLeavesTheFileAndTheRowsAsTheyWere) {
    std::vector<tInsurer> records = Numbered(200);
    records[1] = Insurer("XX", "");
    const std::string before = Bytes(records);
    const tInsurer added = Insurer("07", "Nová"_cp);
    const RecordFilter shown = [](std::span<const char> record) { return kCode(record) != "XX"; };
    for (const bool leavesOut : {false, true}) {
        for (const bool view : {false, true}) {
            SCOPED_TRACE(std::string(leavesOut ? "records left out" : "every record") + (view ? ", a view" : ""));
            Write("data/zdravpoj.dta", before);
            tRecordTable table;
            ASSERT_TRUE(table.Open("zdravpoj.dta", {.recordSize = 28, .shows = leavesOut ? shown : RecordFilter{}})
                            .empty());
            const int rows = leavesOut ? 199 : 200;
            ASSERT_EQ(table.Count(), rows);
            std::string failure;
            const auto append = [&] {
                if (view)
                    return table.Append(
                        [&](std::int32_t row) { failure = table.Write(row, RecordBytes(added)).error(); });
                const Result<std::int32_t> row = table.Append(RecordBytes(added));
                failure = row ? std::string() : row.error();
                return row ? *row : 0;
            };
            {
                testing::ScopedFileSizeLimit full(before.size() + 10);
                EXPECT_EQ(append(), 0);
            }
            EXPECT_EQ(failure, "Uz: 01 pise soubor: zdravpoj.dta err    112 - na disku došlo místo"_cp);
            EXPECT_EQ(table.Count(), rows);
            EXPECT_EQ(Read("data/zdravpoj.dta"), before);
            EXPECT_EQ(append(), rows + 1);
            EXPECT_EQ(failure, "");
            EXPECT_EQ(table.Count(), rows + 1);
            EXPECT_EQ(table.RecordOf(rows + 1), 201);
            EXPECT_EQ(Read("data/zdravpoj.dta"), before + Bytes({added}));
            EXPECT_TRUE(waits_.shown().empty());
            table.Close();
        }
    }
}
}  // namespace
}  // namespace zido

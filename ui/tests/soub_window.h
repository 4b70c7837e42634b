// A record-file window of the tests over a real file of health insurers
// ("zdravpoj.dta", 28-byte records: code, name, abbreviation), a data folder
// of its own beside a working folder of its own, station 01, and a script
// front end on a manual clock.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/tests/rig.h"
#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/tests/other_station.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "ui/base/Look.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/soub/Soub.h"
#include "services/tests/cat.h"

namespace zido::testing {

#pragma pack(push, 1)
struct tInsurer {
    PStr<2> code;
    PStr<20> name;
    PStr<3> abbr;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tInsurer, 28);

inline constexpr RecordField kInsurerFields[] = {
    {.offset = offsetof(tInsurer, code), .caption = "Kód"_cpv, .mask = "P", .width = 2, .row = 2},
    {.offset = offsetof(tInsurer, name), .caption = "Název"_cpv, .mask = "X", .width = 20, .row = 3, .helpColumn = 30,
     .helpRow = 3, .helpText = "plný název"_cpv},
    {.offset = offsetof(tInsurer, abbr), .caption = "Zkratka", .mask = "X", .width = 3, .row = 4},
};
ZIDO_RECORD_FIELDS(tInsurer, kInsurerFields);

inline tInsurer Insurer(std::string code, std::string name, std::string abbr = "   ") {
    name.resize(20, ' ');
    abbr.resize(3, ' ');
    tInsurer r;
    r.code = code;
    r.name = name;
    r.abbr = abbr;
    return r;
}

class TfZdravPoj : public TfSoub {
public:
    TfZdravPoj() : TfSoub("fZdravPoj") {}

    tInsurer rec;
    tInsurer shown;
    // The text each field's FieldExit refuses (flags the field).
    std::map<int, std::string> refused;
    // Up leaves a field without that check, so that the user can go back.
    bool up_unchecked = false;
    bool scrambles = false;
    int scramble_calls = 0;
    // The records the list shows (none: every record).
    RecordFilter shows;

    void Open(std::string_view file = "zdravpoj.dta", KeyOrderMode mode = KeyOrderMode::Physical,
              int startRow = 99999, OrderFileMode orderFiles = OrderFileMode::None) {
        DeclareFields(kInsurerFields);
        UseRecordBuffers(rec, shown);
        Setup({.file = std::string(file),
               .listCaption = " Zdravotní pojišťovny "_cp,
               .listKeyLine = " Enter=Výběr  F4=přidej  Mezera=oprav  F8=zruš  Esc=konec"_cp,
               .editCaption = " Zdravotní pojišťovna "_cp,
               .editKeyLine = " F1=help  F2=zápis na disk  Esc=ven "_cp,
               .list = {17, 8, 62, 24},
               .edit = {20, 16, 59, 22},
               .listColour = 0xD0FFD0,
               .editColour = 0xD0FFD0,
               .startRow = startRow,
               .orderFiles = orderFiles,
               .counter = counter_,
               .keyOrder = mode,
               .shows = shows});
    }

    // F8 asks first; the deleted record keeps its place with "xxx" as its
    // abbreviation.
    void DeleteRecord(int arg) override {
        if (AskYesNo(0, 0, "Zrušit záznam?"_cp)) TfSoub::DeleteRecord(arg);
    }
    void PrepareDelete() override { rec.abbr = "xxx"; }
    // Runs as the edit window opens, after the edit read its record (what
    // another station does meanwhile).
    std::function<void()> on_prepare;
    void PrepareEditWindow() override {
        if (on_prepare) on_prepare();
    }
    void RecordKey(int row, std::string& key) override {
        ReadRecord(row);
        key = rec.code.str();
    }
    void FieldExit(int field, std::string& text) override {
        TfSoub::FieldExit(field, text);
        exits.push_back({field, KeyCode});
        const auto refusal = refused.find(field);
        if (refusal == refused.end() || (up_unchecked && forms::StrokeOfCode(KeyCode).vk == forms::kVkUp)) return;
        FieldInvalid[field] = CutBlanksRight(text) == refusal->second ? 1 : 0;
    }
    // The fields left, each with the key its exit saw.
    struct Exit {
        int field, key;
        bool operator==(const Exit&) const = default;
    };
    std::vector<Exit> exits;
    // The name is the personal field.
    void ScrambleRecord() override { Transform(true); }
    void UnscrambleRecord() override { Transform(false); }

    // What the tests read and set of the protected state.
    forms::StringGrid& Grid() { return *sgRol; }
    int Rows() const { return RowCount; }
    int Current() const { return CurrentRow; }
    void SetCurrent(int row) { CurrentRow = row; }
    void SetWrap(bool on) { WrapFields = on; }
    void SetState(int field, int state) { FieldState[field] = state; }
    void SetEditAllowed(bool allowed) { EditAllowed = allowed; }
    tSoubField& Field(int i) { return Fields[i]; }
    int Order() const { return ActiveOrder; }
    int OrderEntries(int i) const { return OrderCount[i]; }
    int Record(int row) { return RowToRecord(row); }
    const std::string& Title(int column) const { return ColumnTitles[column]; }
    // The next Open keeps the appended-record counter.
    void SetCounterRequest() { counter_ = AppendCounter::Kept; }
    forms::Colour BackgroundNow() const { return Background; }

private:
    AppendCounter counter_ = AppendCounter::None;

    void Transform(bool scramble) {
        ++scramble_calls;
        tInsurer& r = DisplayBufferFlag ? shown : rec;
        const std::string& key = ScrambleKey();
        r.name = scramble ? ScrambleText(r.name.view(), key) : UnscrambleText(r.name.view(), key);
    }
};

// The working folder, the data folder "data" named by "data.adr", station
// 01 and the window.
class SoubTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        StationSettings s;
        // Assigned as a string: g++ 12 takes the assignment of the literal for
        // a read of the member uninitialized when it optimizes.
        s.UserCode = std::string("01");
        s.UserNumber = 1;
        s.WorkFolder = UpperCz(ProgramFolder());
        settings_.emplace(s);
        ResetListLook();
        ForgetTypedDigitTime();
    }
    void TearDown() override {
        ReleaseAllLocks();
        ResetKeyFiles();
        settings_.reset();
        ResetListLook();
        WorkFolderTest::TearDown();
    }

    // The data file as records.
    void WriteRecords(const std::vector<tInsurer>& records, const std::string& name = "zdravpoj.dta") {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()),
                                               records.size() * sizeof(tInsurer)));
    }
    std::vector<tInsurer> Records(const std::string& name = "zdravpoj.dta") const {
        std::string bytes = Read("data/" + name);
        std::vector<tInsurer> v(bytes.size() / sizeof(tInsurer));
        if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(tInsurer));
        return v;
    }
    std::vector<std::string> Names(const std::string& name = "zdravpoj.dta") const {
        std::vector<std::string> out;
        for (const tInsurer& r : Records(name)) out.push_back(CutBlanksRight(r.name.view()));
        return out;
    }
    // Records named "Pojišťovna 1" .. n with codes 01 .. n.
    static std::vector<tInsurer> Numbered(int n) {
        std::vector<tInsurer> v;
        for (int i = 1; i <= n; ++i) {
            std::string code = Cat(i < 10 ? "0" : "", i % 100);
            v.push_back(Insurer(code, Cat("Pojišťovna "_cpv, i), Cat("P", i % 100)));
        }
        return v;
    }

    // Another station (user 02) in the lock table of the data folder: its
    // entry, and its marker held open while it works.
    void OtherStationHolds(const std::string& name, char mode) { other_.Holds(dir_ / "data", name, mode); }
    void OtherStationEnds() { other_.Ends(dir_ / "data"); }
    // Runs the body in a process of its own as station 02 and returns its
    // wait status: exit code 0 when the body returned true.
    int AsStationTwo(const std::function<bool()>& body) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            StationSettings s = Settings();
            s.UserCode = "02";
            s.UserNumber = 2;
            ScopedSettings stationB(s);
            ::_exit(body() ? 0 : 1);
        }
        int status = -1;
        if (pid > 0) ::waitpid(pid, &status, 0);
        return status;
    }
    // The used entries of the lock table as 'name|owner|mode'.
    std::vector<std::string> Locks() const {
        std::vector<std::string> out;
        // The 99 entries (the stations beside them follow).
        std::string table = Read("data/FOT.tab").substr(0, kLockEntries * sizeof(tLockEntry));
        for (std::size_t at = 0; at + sizeof(tLockEntry) <= table.size(); at += sizeof(tLockEntry)) {
            tLockEntry e;
            std::memcpy(&e, table.data() + at, sizeof e);
            if (!e.name.empty() && e.name.view()[0] != ' ')
                out.push_back(CutBlanksRight(e.name.view()) + "|" + e.owner.str() + "|" + e.mode.str());
        }
        return out;
    }

    std::optional<ScopedSettings> settings_;
    testing::OtherStation other_;
    forms::Rig rig;
    ScopedWaitRecorder waits_;
};

}  // namespace zido::testing

// The setting of the employee-data commands' tests: the main menu's
// fixture with the six commands installed, employee records of 1812 bytes,
// and stand-ins for the employee module's lists.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/Prog_employees.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "ui/base/Handovers.h"
#include "ui/soub/Soub.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido::testing {

// An employee record: every byte the import must leave alone is 'z'.
struct TestEmployee {
    std::string personalNumber;
    bool female = false;
    std::string dateOfBirth;  // 'DDMMYYYY'
    std::string suffix;
    std::string kind;
};
inline void PutText(std::string& record, std::size_t offset, std::string_view text) {
    record[offset] = static_cast<char>(text.size());
    std::memcpy(record.data() + offset + 1, text.data(), text.size());
}
inline std::string EmployeeRecord(const TestEmployee& employee) {
    std::string r(kEmployeeRecordSize, 'z');
    PutText(r, 0, employee.personalNumber);
    r[37] = employee.female ? 1 : 0;
    PutText(r, 38, employee.dateOfBirth);
    PutText(r, 47, employee.suffix);
    PutText(r, 223, employee.kind);
    PutText(r, 1545, "");
    PutText(r, 1638, "");
    return r;
}
inline std::string Records(const std::vector<TestEmployee>& employees) {
    std::string bytes;
    for (const TestEmployee& s : employees) bytes += EmployeeRecord(s);
    return bytes;
}

// The employee record as the stand-in shows it: the personal number, and
// the rest that the stand-in leaves alone.
#pragma pack(push, 1)
struct tEmployeeStandIn {
    PStr<5> personalNumber;
    char rest[kEmployeeRecordSize - 6];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tEmployeeStandIn, kEmployeeRecordSize);
inline constexpr RecordField kEmployeeStandInFields[] = {
    {.offset = offsetof(tEmployeeStandIn, personalNumber), .caption = "Os.č."_cpv, .mask = "X", .width = 5, .row = 2},
};
ZIDO_RECORD_FRONT_FIELDS(tEmployeeStandIn, kEmployeeStandInFields, offsetof(tEmployeeStandIn, rest));

// The employee list standing in for the employee module's: a record-file
// window over a file of 1812-byte records that writes down how it was
// shown and finished.
class TfEmployeesStandIn : public TfSoub {
public:
    explicit TfEmployeesStandIn(std::string name = "fPr") : TfSoub(std::move(name)) {
        OnShow([this] { trail.push_back("show " + std::to_string(GetCurrentRow())); });
    }
    void Open(std::string_view file) {
        DeclareFields(kEmployeeStandInFields);
        UseRecordBuffers(record_, shown_);
        Setup({.file = std::string(file),
               .listCaption = " Pracovníci "_cp,
               .listKeyLine = " Esc=konec",
               .editCaption = " Pracovník "_cp,
               .editKeyLine = " Esc=ven ",
               .list = {17, 8, 62, 24},
               .edit = {20, 16, 59, 22},
               .listColour = 0xD0FFD0,
               .editColour = 0xD0FFD0,
               .startRow = 99999});
    }
    void Finish() override {
        trail.push_back("finish");
        TfSoub::Finish();
    }
    void SetChanged() { ChangedFlag = true; }
    void SetAppended(int n) { Table().SetCounterValue(n); }

    std::vector<std::string> trail;

private:
    tEmployeeStandIn record_{};
    tEmployeeStandIn shown_{};
};

// What a test's stand-ins did, in order.
struct StandIns {
    TfEmployeesStandIn employees;
    FakeList list{4};
    std::vector<std::string> trail;
    // How the employee list reports changes after it is opened.
    bool changed = false;
    int appended = 0;
};

// The employee module's operations of the employees command.
inline void PlugEmployeeList(StandIns& s) {
    using namespace handover;
    Modules().Register(kEmployeeList, [&s](std::string_view file) -> TfRol* {
        s.trail.push_back("open " + std::string(file));
        s.employees.Open(file);
        if (s.changed) s.employees.SetChanged();
        s.employees.SetAppended(s.appended);
        return &s.employees;
    });
    Modules().Register(kEmployeeListPicker, [&s](int v) { s.trail.push_back("picker " + std::to_string(v)); });
    Modules().Register(kSortEmployees, [&s] { s.trail.push_back("sort"); });
}

class EmployeeCommandsTest : public ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        InstallEmployeeCommands();
    }
    // Empties the folder and the registry for the next case of a table.
    void NextCase() {
        ClearFolder();
        ClearModules();
        InstallEmployeeCommands();
    }
    // The protocol lines between the program's start and end lines.
    std::vector<std::string> CommandLines() const {
        std::vector<std::string> lines = Protocol();
        if (lines.size() < 2) return lines;
        return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
    }
};

}  // namespace zido::testing

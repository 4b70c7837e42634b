// The setting of the main window's tests: a working folder of its own (also
// the data folder), a manual clock, a script front end wide enough for the
// whole panel, no module registered but the test's own stand-ins, and the
// protocol read back as its messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/clock.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/common/ModuleRegistry.h"
#include "app/shell/Prog.h"
#include "services/common/ProcessingStage.h"
#include "ui/base/Look.h"
#include "ui/rol/rol.h"
#include "ui/tests/rol_list.h"

namespace zido::testing {

// A stage record and its bytes as the file holds them.
using zido::StageOf;
inline std::string BytesOf(const tProcessingStage& s) {
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

// The clock and the script of a test; the program entry makes its own
// application over them.
struct ProgScript {
    os::ManualClock clock{{2026, 3, 2, 8, 0, 0, 0}};
    os::ScopedClock use_clock{clock};
    forms::ScriptFrontEnd script{{150, 40}};
};

// The messages of the protocol in the working folder, without their
// prefixes, a message that goes on over several lines ("...") joined; the
// empty-protocol line and the record files' open and close lines are left
// out.
inline std::vector<std::string> ProtocolMessages(const std::string& content) {
    std::vector<std::string> lines;
    const std::size_t prefix = LogPrefix().size();
    for (std::size_t at = 0; at + 80 <= content.size(); at += 80) {
        std::size_t len = static_cast<unsigned char>(content[at]);
        std::string line = content.substr(at + 1, std::min<std::size_t>(len, 79));
        std::string message = line.size() > prefix ? line.substr(prefix) : std::string();
        if (message == " Prázdný protokol"_cp || message.rfind("Open", 0) == 0 || message.rfind("Close ", 0) == 0)
            continue;
        if (message.rfind("...", 0) == 0 && !lines.empty())
            lines.back() += message.substr(3);
        else
            lines.push_back(message);
    }
    return lines;
}

// A list window standing in for a module's list: it writes down how it was
// shown and finished.
class FakeList : public TestList {
public:
    explicit FakeList(int rows) : TestList("fFake") {
        Open(rows, 5);
        OnShow([this] { trail.push_back("show " + std::to_string(GetCurrentRow())); });
    }
    void Finish() override {
        trail.push_back("finish");
        TfRol::Finish();
    }
    void KeyF5(int arg) override { trail.push_back("F5 " + std::to_string(arg)); }
    std::vector<std::string> trail;
};

class ProgTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ResetListLook();
        ClearModules();
    }

    // Empties the working folder for the next case of a table.
    void ClearFolder() {
        Forget();
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) std::filesystem::remove_all(entry.path());
        messages_.clear();
    }
    // The station starts as the program does, with the files the test wrote.
    static void Start() { StartSharedServices(); }
    // Shows the menu until the script closes it.
    void RunMenu() {
        TForm1 main;
        main_ = &main;
        main.ShowModal();
        main_ = nullptr;
    }
    TForm1& Main() { return *main_; }
    std::vector<std::string> Protocol() const { return ProtocolMessages(Read("PROTOKOL.PRT")); }
    const std::vector<std::string>& Messages() const { return messages_.messages(); }

    ScopedModules modules_;
    ProgScript rig_;
    forms::Application app_{rig_.script};
    TForm1* main_ = nullptr;
};

}  // namespace zido::testing

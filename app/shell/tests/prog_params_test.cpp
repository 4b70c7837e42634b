// The payroll parameters command: the values the form shows, the answers it
// insists on, what it stores in "MZ.PAR", the recalculation of the holiday
// averages and the advance-tax button, with a stand-in for the averages.
#include "app/shell/Prog_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/edit.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/tests/file_size_limit.h"
#include "ui/dialogs/Dotazy_.h"
#include "app/shell/Prog.h"
#include "ui/base/Handovers.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using testing::ScopedFileSizeLimit;

// What a person does with one showing of the form: the fields typed over
// (by their number) and the key that ends it.
struct Showing {
    std::vector<std::pair<int, std::string>> typed;
    int last_key = kVkReturn;
};

Showing S(std::vector<std::pair<int, std::string>> typed, int last_key = kVkReturn) {
    return {std::move(typed), last_key};
}

void Answer(ScriptFrontEnd& script, const Showing& showing, std::vector<std::vector<std::string>>& seen) {
    script.Then([&seen] {
        std::vector<std::string> texts;
        for (int pair = 1; pair <= 12; ++pair) texts.push_back(fDotazy().Field(pair)->Text());
        seen.push_back(std::move(texts));
    });
    int at = 1;
    for (const auto& [field, text] : showing.typed) {
        for (; at < field; ++at) script.Key(kVkDown);
        // The field's text is selected when it gets the focus: typing
        // replaces it, Delete empties it.
        if (text.empty()) script.Key(forms::kVkDelete);
        else script.Type(text);
    }
    script.Key(showing.last_key);
}

class PayrollParameters : public testing::ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        InstallPayrollParametersCommand();
    }
    void Run() { (*Modules().Find(handover::kPayrollParametersCommand))(); }
    // The protocol's line of the warning: as much of it as a line holds.
    static std::string WarningLine() {
        std::string_view text = kHolidayAverageWarning;
        text.remove_suffix(1);
        return std::string(text.substr(0, 79 - LogPrefix().size()));
    }
};

const std::vector<std::string> kFresh = {"5000", "A", "N", "J", "N", " ", "10      ", "0       ", "N", "   ", "A", "A"};

TEST_F(PayrollParameters, ShownStoredRecalculatedAndSwitched) {
    struct Case {
        const char* what;
        const char* stored;  // "MZ.PAR" before
        const char* year;    // PeriodYear
        std::vector<Showing> person;
        std::vector<std::string> first_shown;  // empty: not checked
        std::map<std::string, std::string> after;
        int averages;
        bool zaldan;
        bool averages_registered = true;
    };
    const std::string warning(kHolidayAverageWarning);
    const std::map<std::string, std::string> fresh_after = {
        {"MZCM72_A", "5000"}, {"MZZU", "A"},          {"MZHM_DNY", "N"}, {"MZ96_TRI", "J"},
        {"MZPRD", "N"},       {"JMENA", " "},         {"RADKYPL", "10      "}, {"SMENY", "0       "},
        {"SPLATPP", "N"},     {"KLICZP", "   "},      {"ZALDAN", "A"},   {"ZAPOS", "A"}};
    std::vector<std::string> fresh2021 = kFresh;
    fresh2021[4] = "A";
    const Case cases[] = {
        {"a fresh file shows the defaults and confirming writes all twelve", "", "2020", {S({})}, kFresh, fresh_after, 0,
         true},
        {"after 2020 the holiday average shows A and is stored unchanged", "MZPRD : N\r\n", "2021", {S({})}, fresh2021,
         {{"MZPRD", "A"}}, 0, true},
        {"values cut to 8 characters", "MZCM72_A : 1234567890\r\nMZZU : O\r\n", "2020", {S({})},
         {"12345678", "O", "N", "J", "N", " ", "10      ", "0       ", "N", "   ", "A", "A"},
         {{"MZCM72_A", "12345678"}, {"MZZU", "O"}}, 0, true},
        {"posting date o is stored as O", "", "2020", {S({{2, "o"}})}, {}, {{"MZZU", "O"}}, 0, true},
        {"posting date X brings back the stored values", "MZCM72_A : 2000\r\n", "2020",
         {S({{1, "7000"}, {2, "X"}}), S({{4, "o"}})}, {}, {{"MZCM72_A", "2000"}, {"MZZU", "A"}, {"MZ96_TRI", "O"}}, 0,
         true},
        {"health list sort Q and an empty posting date come back", "", "2020",
         {S({{4, "Q"}}), S({{2, ""}}), S({{4, "j"}})}, {}, {{"MZ96_TRI", "J"}}, 0, true},
        {"holiday average N to A recalculates", "MZPRD : N\r\n", "2020", {S({{5, "A"}})}, {}, {{"MZPRD", "A"}}, 1,
         true},
        {"a typed where A was shown recalculates", "", "2026", {S({{5, "a"}})}, {}, {{"MZPRD", "A"}}, 1, true},
        {"advance tax ' a ' is stored as A", "ZALDAN : N\r\n", "2020", {S({{11, " a "}})}, {}, {{"ZALDAN", "A"}}, 0,
         true},
        {"advance tax N switches the button off", "", "2020", {S({{11, "N"}})}, {}, {{"ZALDAN", "N"}}, 0, false},
        {"the last two answers lose their blanks", "", "2020", {S({{11, " N"}, {12, "a a"}})}, {},
         {{"ZALDAN", "N"}, {"ZAPOS", "AA"}}, 0, false},
        {"Esc stores what the form holds", "", "2020", {S({{1, "7000"}, {9, "a"}}, kVkEscape)}, {},
         {{"MZCM72_A", "7000"}, {"SPLATPP", "A"}}, 0, true},
        {"without the averages module the warning and the lines still follow", "", "2020", {S({{5, "A"}})}, {},
         {{"MZPRD", "A"}}, 0, true, false},
    };
    TForm1 main;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        Write("MZ.PAR", c.stored);
        SetPeriodYear(c.year);
        int averages = 0;
        if (c.averages_registered) {
            Modules().Register(handover::kHolidayAverages, [&averages] {
                ++averages;
                WriteProtocol("fMZPRU");
            });
        } else {
            Modules().Remove(handover::kHolidayAverages.name);
        }
        main.MenuButton("bzaldan").SetEnabled(!c.zaldan);
        std::vector<std::vector<std::string>> seen;
        for (const Showing& s : c.person) Answer(rig_.script, s, seen);

        Run();

        EXPECT_TRUE(rig_.script.Finished());
        ASSERT_EQ(seen.size(), c.person.size());
        if (!c.first_shown.empty()) {
            EXPECT_EQ(seen[0], c.first_shown);
        }
        // A form shown again shows the values read at first.
        for (const auto& again : seen) EXPECT_EQ(again, seen[0]);
        for (const auto& [key, value] : c.after) EXPECT_EQ(ParGet(DataPath("MZ.PAR"), key), value) << key;
        EXPECT_EQ(averages, c.averages);
        EXPECT_EQ(main.MenuButton("bzaldan").Enabled(), c.zaldan);
        const bool changed = c.averages > 0 || !c.averages_registered;
        std::vector<std::string> protocol, messages;
        if (changed) {
            messages.push_back(warning);
            protocol = {WarningLine(), "  START - Průměry"_cp};
            if (c.averages_registered) protocol.push_back("fMZPRU");
            else messages.push_back(NotAvailableText("Průměry"_cp));
            protocol.push_back("  KONEC - Průměry"_cp);
        }
        EXPECT_EQ(Protocol(), protocol);
        EXPECT_EQ(Messages(), messages);
    }
}

// A new company's first start: a data folder without "MZ.PAR", the
// employee file and the processing stage gets "MZHM_DNY" "A" (a monthly
// wage is not cut for a holiday on a working day, labour code 262/2006 Sb.
// § 115(3)); a company that has any of them keeps what it stores, and a
// missing key still shows the fallback "N".
TEST_F(PayrollParameters, ANewCompanyCountsHolidaysAsWorkedAndAnExistingOneKeepsItsSetting) {
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        const char* stored;
        const char* shown;
    } cases[] = {
        {"an empty data folder", {}, "A", "A"},
        {"MZ.PAR without the key", {{"MZ.PAR", "MZZU : A\r\n"}}, "", "N"},
        {"MZ.PAR with N", {{"MZ.PAR", "MZHM_DNY : N\r\n"}}, "N", "N"},
        {"an employee file alone", {{"pr2000.dta", ""}}, "", "N"},
        {"a processing stage alone", {{"MZRozpr.dta", ""}}, "", "N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        ResetKeyFiles();
        for (const auto& [name, content] : c.files) Write(name, content);
        SetUpNewCompanyParameters();
        ResetKeyFiles();
        EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "MZHM_DNY"), c.stored);
        EXPECT_EQ(PayrollParameterValues("2026")[kHolidaysWorkedParameter], c.shown);
    }
    // Started again, the new company's file stays as it is.
    ClearFolder();
    ResetKeyFiles();
    SetUpNewCompanyParameters();
    Write("MZ.PAR", "MZHM_DNY : N\r\n");
    ResetKeyFiles();
    SetUpNewCompanyParameters();
    ResetKeyFiles();
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "MZHM_DNY"), "N");
}

TEST_F(PayrollParameters, EveryChangeRecalculatesAgainWithoutAMainWindow) {
    int averages = 0;
    Modules().Register(handover::kHolidayAverages, [&averages] { ++averages; });
    SetPeriodYear("2020");
    std::vector<std::vector<std::string>> seen;
    Answer(rig_.script, S({{5, "A"}}), seen);
    Run();
    Answer(rig_.script, S({{5, "N"}}), seen);
    Run();
    EXPECT_EQ(averages, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1][4], "A");
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "MZPRD"), "N");
}

// A setting that cannot be stored is said when the command ends, naming the
// file, and waits for a write-back that can store it: the data folder moved
// away after "MZ.PAR" was read (the folder is not made anew), or a disk
// too full for the file.
TEST_F(PayrollParameters, ASettingThatCannotBeStoredIsSaidNamingTheFile) {
    namespace fs = std::filesystem;
    const std::string stored = "MZCM72_A : 5000\r\nZAPOS : N\r\n";
    std::optional<ScopedFileSizeLimit> full;
    const struct {
        const char* what;
        std::function<void()> fail;
        const char* folder;  // where "MZ.PAR" is meanwhile
        bool shown;          // the file named as the machine names it (else as the program does)
        std::string cause;
    } cases[] = {
        {"the data folder moved away", [&] { fs::rename(dir_ / "data", dir_ / "moved"); }, "moved", true,
         " nelze zapsat, neexistuje složka "_cp},
        {"a full disk", [&] { full.emplace(8); }, "data", false, " err    112"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearFolder();
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Write("data/MZ.PAR", stored);
        const std::string file = DataPath("MZ.PAR");
        SetPeriodYear("2020");
        ASSERT_EQ(ParGet(file, "MZCM72_A"), "5000");  // read at the start, as the main window does
        std::vector<std::vector<std::string>> seen;
        Answer(rig_.script, S({{1, "2000"}}), seen);
        c.fail();
        Run();
        full.reset();
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(Read(fs::path(c.folder) / "MZ.PAR"), stored);
        EXPECT_EQ(fs::exists(dir_ / "data"), c.folder == std::string("data"));
        // Said once; a full disk takes the window places of the form too.
        const std::string said = (c.shown ? ShownPath(file) : file) + c.cause;
        EXPECT_EQ(std::count_if(Messages().begin(), Messages().end(),
                                [&](const std::string& m) { return m.find(said) != std::string::npos; }),
                  1)
            << said;
        // The message says what happens to the setting: kept and written
        // by the next write-back that can store it.
        for (const std::string& m : Messages()) {
            if (m.find(said) == std::string::npos) continue;
            EXPECT_TRUE(m.ends_with("; změny nastavení zatím nejsou zapsány, program je drží a zapíše je, jakmile to půjde."_cp))
                << m;
        }
        // Not lost: the next write-back that can store it does.
        if (c.folder != std::string("data")) fs::rename(dir_ / c.folder, dir_ / "data");
        EXPECT_TRUE(ParFlush());
        EXPECT_EQ(Read("data/MZ.PAR").substr(0, stored.size()), "MZCM72_A : 2000\r\nZAPOS : N\r\n");
    }
}

TEST(PayrollParameterRules, StoredFormsAndValidAnswers) {
    const PayrollParameter& upper = kPayrollParameters[0];
    const PayrollParameter& compact = kPayrollParameters[kAdvanceTaxParameter];
    EXPECT_EQ(StoredParameter(upper, " ažo "_cp), " AŽO "_cp);
    EXPECT_EQ(StoredParameter(compact, " a "), "A");

    const std::pair<std::vector<std::string>, bool> answers[] = {
        {kFresh, true},
        {{"", "o", "", "o"}, true},
        {{"", "Anything", "", "Jméno"_cp}, true},
        {{"", "X", "", "J"}, false},
        {{"", "A", "", "A"}, false},
        {{"", "", "", "J"}, false},
        {{"", "A"}, false},
    };
    for (const auto& [given, valid] : answers) EXPECT_EQ(PayrollAnswersValid(given), valid) << given[1];
}

}  // namespace
}  // namespace zido

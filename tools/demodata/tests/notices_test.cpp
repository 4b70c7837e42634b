// The notices of start and end of employment on the demo company: what the
// main window's "Oznámení o nástupu do zam./skon." does (the company's data
// for the office confirmed, the register opened, F5, closed) gives the
// notice file of notices.expected byte for byte; a second F5 changes
// nothing whatever the answer. Three of them, a change with the employee's
// addendum, a start and an end, sent with Ctrl+F7 become the registration
// XML of the unified report, as expected and valid, with its archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "employees/tests/employee_fixture.h"
#include "jmhz/JHxml.h"
#include "services/records/EmploymentNotice.h"
#include "social/EmploymentNoticeRules.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/common/paths.h"
#include "social/MzSocP09.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/tests/foreign_card.h"

namespace zido::testing {
namespace {

using namespace forms;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DemoNotices : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ASSERT_TRUE(static_cast<bool>(
            MakeDemoFolder(dir_.string(), ZIDO_PROGRAM_FOLDER, FileBytes(ZIDO_DEMO_DATA_SET))));
        ResetFolderCaches();
    }
    void TearDown() override {
        fMzSocP09().Finish();
        EmployeeTest::TearDown();
    }
    // The company's data as offered, then the register over its file.
    void OpenFromTheMainWindow() {
        fMzFma().LoadCompany();
        rig.script.Key(kVkEscape);
        fMzFma().KeyF5(0);
        fMzFma().Finish();
        rig.script.Key(kVkEscape);  // the date of preparation as offered
        ASSERT_TRUE(fMzSocP09().OpenNotices("mzsocp2026.dta"));
    }
    // The office's name and district typed into the company's data, the
    // registration's place (C:) a folder of the test.
    void TypeTheOffice() {
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        std::filesystem::create_directories(dir_ / "c");
        fMzFma().LoadCompany();
        for (int field = 1; field < 9; ++field) rig.script.Key(kVkDown);
        rig.script.Type("OSSZ Pardubice").Key(kVkDown).Type("534").Key(FunctionKey(2));
        fMzFma().KeyF5(0);
        fMzFma().Finish();
    }
};

TEST_F(DemoNotices, F5GivesTheExpectedFileAndNeverDuplicates) {
    OpenFromTheMainWindow();
    fMzSocP09().KeyF5(0);
    fMzSocP09().Finish();
    const std::string expected = FileBytes(std::filesystem::path(ZIDO_DEMO_EXPECTED) / "notices.expected");
    const std::string made = Read("data/mzsocp2026.dta");
    // The closing sorted the new notices into place.
    EXPECT_EQ(Counter("MZSOCP20"), "");
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(made == expected) << "the notice file differs from notices.expected";
    for (const int answer : {0, 1}) {
        OpenFromTheMainWindow();
        rig.script.Click(answer ? "Button1" : "Button2");  // "Přepsat údaje ...?"
        fMzSocP09().KeyF5(0);
        fMzSocP09().Finish();
        EXPECT_TRUE(Read("data/mzsocp2026.dta") == expected) << "answer " << answer;
    }
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(DemoNotices, AStartAnEndAndAChangeBecomeTheRegistrationXml) {
    InstallUnifiedReportBuilder();
    TypeTheOffice();
    rig.script.Key(kVkEscape);
    ASSERT_TRUE(fMzSocP09().OpenNotices("mzsocp2026.dta"));
    fMzSocP09().KeyF5(0);
    fMzSocP09().Finish();
    // 00001 Horák changes his address; 00002 Dvořáková starts; 00003 Kučera
    // leaves, paid out; 00001's addendum names his position.
    std::vector<tEmploymentNotice> notices = ReadFile<tEmploymentNotice>("mzsocp2026.dta");
    ASSERT_GE(notices.size(), 3u);
    SetNoticeField(notices[0].action, "3 ");
    SetNoticeField(notices[0].changeDate, "01032026");
    SetNoticeField(notices[0].street, "Nová"_cp);
    SetNoticeField(notices[2].action, "2 ");
    SetNoticeField(notices[2].endDate, "27022026");
    SetNoticeField(notices[2].endReason, "3");
    SetNoticeField(notices[2].employmentKind, "1");
    SetNoticeField(notices[2].period1From, "01012024");
    SetNoticeField(notices[2].period1To, "31122024");
    WriteFile("mzsocp2026.dta", notices);
    tEmployeeAddendum d{};
    d.personalNo = "00001";
    for (auto& value : d.values) value = std::string(30, ' ');
    for (int k = 0; k < 60; ++k)
        if (AddendumElement(k) == "10235") d.values[k] = FitText("Vedoucí výroby"_cp, 30);
    WriteFile("PrDod.DTA", std::vector<tEmployeeAddendum>{d});

    // The month's unified report made before at its own default place: the
    // registrations never take it.
    std::filesystem::create_directories(dir_ / "c");
    Write("c/prsocp_JMHZ.xml", "REPORT");
    Write("c/prsocp_JMHZ.ZIP", "ARCHIVE");

    rig.script.Key(kVkEscape);  // the date of preparation as offered
    ASSERT_TRUE(fMzSocP09().OpenNotices("mzsocp2026.dta"));
    for (int row = 1; row <= 3; ++row) fMzSocP09().MarkShownRow(ShownRow(row));
    // "Jen označé pracovníky", the place as offered, "Zatím neodesílat".
    rig.script.Key(kVkDown).Key(kVkReturn).Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořen soubor c:\\prihl_JMHZ.xml - 3 prac."_cp)); });
    rig.script.Key(kVkEscape);
    fMzSocP09().KeyCtrlF7(0);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();

    EXPECT_EQ(Read("c/prsocp_JMHZ.xml"), "REPORT");
    EXPECT_EQ(Read("c/prsocp_JMHZ.ZIP"), "ARCHIVE");
    const std::filesystem::path xml = dir_ / "c" / "prihl_JMHZ.xml";
    EXPECT_EQ(FileBytes(xml), FileBytes(std::filesystem::path(ZIDO_DEMO_EXPECTED) / "registration.expected.xml"));
    const std::string schema = std::string(ZIDO_JMHZ_SCHEMAS) + "/regzec/REGZEC25.xsd";
    EXPECT_EQ(std::system(("xmllint --noout --schema " + schema + " " + xml.string()).c_str()), 0);
    EXPECT_GT(std::filesystem::file_size(dir_ / "c" / "prihl_JMHZ.ZIP"), 0u);
}

// Dvořáková's start registered as her card holds her: a Czech, then a
// citizen of Slovakia born in Bratislava, living there and staying in
// Brno, without a Czech birth number, with one and with the number the
// office assigned (the card's "X"). Each registration is filled by F5 and
// written for her marked notice without a question, is valid
// against the published schema and carries her citizenship and a birth
// number only where she has one.
TEST_F(DemoNotices, EachStarterIsRegisteredWithHerCitizenshipAndOnlyHerOwnBirthNumber) {
    InstallUnifiedReportBuilder();
    TypeTheOffice();
    struct Case {
        const char* what;
        bool foreign;
        const char* suffix;
        const char* assigned;
        std::vector<std::string> holds;
    };
    const std::string czech = Cp1250ToUtf8(R"(<adr str="Sladkovského" num="402"  pnu="53002" cit="Pardubice" cnt="CZ" />)"_cp);
    const std::string abroad = Cp1250ToUtf8(R"(<adr str="Dunajská" num="12"  pnu="81108" cit="Bratislava" cnt="SK" />)"_cp);
    const std::string born = R"(<birth dat="1985-06-12"  cit="Bratislava" stat="SK"/>)";
    const std::string stay = R"(<fdr str="Kounicova" num="41"  pnu="60200" cit="Brno" />)";
    const Case cases[] = {
        {"a Czech", false, "4522", "", {R"(<client bno="8556124522">)", Cp1250ToUtf8(R"(<stat mal="Ž" cnt="CZ"/>)"_cp), czech}},
        {"a Slovak without a Czech birth number", true, "    ", "",
         {"<client>", Cp1250ToUtf8(R"(<stat mal="Ž" cnt="SK"/>)"_cp), born, abroad, stay}},
        {"a Slovak with a Czech birth number", true, "4522", "",
         {R"(<client bno="8556124522">)", Cp1250ToUtf8(R"(<stat mal="Ž" cnt="SK"/>)"_cp), born, abroad, stay}},
        {"a Slovak with the number the office assigned", true, "X   ", "855612/0011",
         {R"(<client bno="8556120011">)", Cp1250ToUtf8(R"(<stat mal="Ž" cnt="SK"/>)"_cp), born, abroad, stay}},
    };
    const std::filesystem::path xml = dir_ / "c" / "prihl_JMHZ.xml";
    const std::string schema = std::string(ZIDO_JMHZ_SCHEMAS) + "/regzec/REGZEC25.xsd";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tEmployee> staff = ReadFile<tEmployee>("pr2000.dta");
        for (tEmployee& e : staff) {
            if (e.personalNo.str() != "00002") continue;
            if (c.foreign) MakeSlovakStayingInBrno(e);
            e.birthNoSuffix = c.suffix;
            e.assignedBirthNo = c.assigned;
        }
        WriteFile("pr2000.dta", staff);
        for (const char* made : {"data/mzsocp2026.dta", "c/prihl_JMHZ.xml", "c/prihl_JMHZ.ZIP"})
            std::filesystem::remove(dir_ / made);
        rig.script.Key(kVkEscape);  // the date of preparation as offered
        ASSERT_TRUE(fMzSocP09().OpenNotices("mzsocp2026.dta"));
        fMzSocP09().KeyF5(0);
        fMzSocP09().Finish();
        // Her notice alone ("Jen označé pracovníky"), no question: the place
        // as offered, "Zatím neodesílat".
        rig.script.Key(kVkEscape);
        ASSERT_TRUE(fMzSocP09().OpenNotices("mzsocp2026.dta"));
        const std::vector<tEmploymentNotice> notices = ReadFile<tEmploymentNotice>("mzsocp2026.dta");
        int row = 0;
        while (row < static_cast<int>(notices.size()) && notices[static_cast<std::size_t>(row)].personalNo.str() != "00002")
            ++row;
        ASSERT_LT(row, static_cast<int>(notices.size()));
        fMzSocP09().MarkShownRow(ShownRow(row + 1));
        rig.script.Key(FunctionKey(2));
        rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořen soubor c:\\prihl_JMHZ.xml - 1 prac."_cp)); });
        rig.script.Key(kVkEscape);
        fMzSocP09().RegistrationRun(2);
        fMzSocP09().Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        // Her notice passes the notice check: nothing is said.
        for (const std::string& m : messages_.messages()) ADD_FAILURE() << Cp1250ToUtf8(m);
        const std::string made = FileBytes(xml);
        EXPECT_EQ(std::system(("xmllint --noout --schema " + schema + " " + xml.string()).c_str()), 0) << made;
        for (const std::string& part : c.holds) EXPECT_NE(made.find(part), std::string::npos) << part << "\n" << made;
        // No birth number but a whole one.
        if (const std::size_t bno = made.find("bno=\""); bno != std::string::npos) {
            EXPECT_EQ(made.find('"', bno + 5), bno + 15) << made;
        }
    }
}

}  // namespace
}  // namespace zido::testing

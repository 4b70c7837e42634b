// The registration XML from the notices of start and end of employment:
// Ctrl+F7 in the notice list puts a start, an end (with the end of the
// employment) and a change, one with its addendum, into the item file; the
// builder makes the document, valid and byte for byte the expected one,
// with its archive beside it, and the notices say how many they sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "jmhz/tests/jmhz_fixture.h"
#include "jmhz/JHxml.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "social/EmploymentNoticeRules.h"
#include "social/MzSocP09.h"
#include "social/NoticePages.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

// Runs the whole way from the notice list to the registration document. The setup lays out what
// the builder reads: the templates, the drive map, the firm's record and the builder itself. The
// test then writes employees, notices and an addendum as data files, drives the list by queued
// keys and compares the XML found in the mapped folder. The windows are reached through accessor
// functions and outlive a test, so the setup resets the fields it relies on.
class RegistrationFromNotices : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        // copy_file makes no folders and throws if the target exists, so the base setup must
        // already have made prog/mz8/JMHZ and left these names free.
        for (const char* name : {"PrihlA.mat", "PrihlB.mat", "PrihlC.mat"})
            fs::copy_file(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ" / name,
                          dir_ / "prog" / "mz8" / "JMHZ" / name);
        // Drive C: of the program is mapped to the folder "c" of the test, so c:\prsocp_JMHZ.xml
        // is looked for below as dir_/c/prsocp_JMHZ.xml.
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        tFirmReportData c{};
        // The quotes and the ampersand are there on purpose: the byte comparison at the end then
        // covers the escaping of the firm's name too.
        c.orgName = "Ryba \"U Vody\" & syn s.r.o.";
        c.ico = "27483151";
        c.varSymbol = "6041234567";
        c.osszDistrict = "123";
        WriteFile<tFirmReportData>("mzfeln.dta", {c});
        fMzFma().FirmReportData = tFirmReportData{};
        for (TfNoticePage* page : {&fmzcssz_po(), &fmzcssz2022_po(), &fmzcssz2022_2_po()}) {
            page->ForgetPageImage();
            page->WithFormImage = false;
        }
        // Registers the builder under handover::kBuildRegistration; modules_ holds the
        // registrations for the length of one test.
        InstallUnifiedReportBuilder();
        fJHXML().keepComments = false;
        fJHXML().keepPlaceholders = false;
    }
    void TearDown() override {
        // The window is finished while the base fixture's folder and script still stand, hence
        // before the base's TearDown.
        fMzSocP09().Finish();
        JmhzTest::TearDown();
    }
    static tEmployee Staff(const std::string& no, const std::string& name, const std::string& oic) {
        tEmployee e = EmployeeRecord(no, name);
        e.oic = oic;
        e.ppvId = "1234567" + no;
        return e;
    }
    // A notice with the fields the three kinds share; the caller overwrites what differs. Dates
    // are eight digits, day first: 05031985 is 5 March 1985. The birth numbers passed in must
    // agree with it and with the sex: 850305 for the man, 855305 (month plus 50) for the women,
    // the ten digits divisible by 11, as 8503050006 = 11 * 773004546.
    static tEmploymentNotice Notice(const std::string& no, const char* action, const std::string& surname,
                                    const std::string& firstName, const std::string& birthNo) {
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.personalNo, no);
        SetNoticeField(n.action, action);
        SetNoticeField(n.surname, surname);
        SetNoticeField(n.firstName, firstName);
        SetNoticeField(n.birthDate, "05031985");
        SetNoticeField(n.birthNo, birthNo);
        SetNoticeField(n.sex, "M");
        SetNoticeField(n.citizenship, "CZ");
        SetNoticeField(n.street, "Dlouhá"_cp);
        SetNoticeField(n.houseNo, "12");
        SetNoticeField(n.town, "Pardubice");
        SetNoticeField(n.postCode, "53002");
        SetNoticeField(n.state, "CZ");
        SetNoticeField(n.startDate, "01032026");
        SetNoticeField(n.activity, "1");
        SetNoticeField(n.healthInsurerCode, "111");
        return n;
    }
    ScopedModules modules_;
};

TEST_F(RegistrationFromNotices, AStartAnEndAndAChangeBecomeOneValidDocument) {
    WriteEmployees({Staff("00001", "Novák Jan"_cp, "1000000001"), Staff("00002", "Malá Eva"_cp, "1000000002"),
                    Staff("00003", "Dvořáková Jana"_cp, "1000000003")});
    // The action tells the kinds apart: "1 " a start, "2 " an end, "3 " a change.
    tEmploymentNotice start = Notice("00001", "1 ", "Novák"_cp, "Jan", "8503050006");
    tEmploymentNotice end = Notice("00002", "2 ", "Malá"_cp, "Eva", "8553050000");
    SetNoticeField(end.sex, "Z");
    SetNoticeField(end.startDate, "01042022");
    SetNoticeField(end.endDate, "28022026");
    SetNoticeField(end.employmentKind, "1");
    SetNoticeField(end.endReason, "3");
    SetNoticeField(end.period1From, "01012021");
    SetNoticeField(end.period1To, "30062021");
    tEmploymentNotice change = Notice("00003", "3 ", "Dvořáková"_cp, "Jana", "8553050011");
    SetNoticeField(change.sex, "Z");
    SetNoticeField(change.changeDate, "01032026");
    SetNoticeField(change.earlierSurnames, "Svobodová"_cp);
    SetNoticeField(change.startDate, "01092024");
    WriteFile("mzsocp2026.dta", std::vector<tEmploymentNotice>{start, end, change});
    // The addendum of the change: the position's name.
    tEmployeeAddendum d{};
    // The personal number ties the addendum to the change notice, the only one of the three with
    // an addendum.
    d.personalNo = "00003";
    for (auto& value : d.values) value = std::string(30, ' ');
    // The slot is found by its element ID rather than by a fixed index, so the test survives a
    // reordering of the addendum's fields. Slots without an element give an empty ID and never
    // match.
    for (int k = 0; k < 60; ++k)
        if (AddendumElement(k) == "10235") d.values[k] = FitText("Účetní"_cp, 30);
    WriteFile("PrDod.DTA", std::vector<tEmployeeAddendum>{d});

    rig.script.Key(kVkEscape);  // the date of preparation as offered
    ASSERT_TRUE(fMzSocP09().OpenNotices("mzsocp2026.dta"));
    // "Všechny pracovníky", the place as offered, then "Zatím neodesílat".
    rig.script.Key(kVkReturn).Key(kVkEscape);
    // The check runs between two keys, while the message is still on the screen; the Escape after
    // it closes the window. The count of 3 is one for each notice written above.
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořen soubor c:\\prsocp_JMHZ.xml - 3 prac."_cp)); });
    rig.script.Key(kVkEscape);
    fMzSocP09().KeyCtrlF7(0);
    // Keys left over mean that an expected window never came up; a message shown on the way fails
    // the test as well, with its text.
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    for (const std::string& m : messages_.messages()) ADD_FAILURE() << Cp1250ToUtf8(m);

    const fs::path xml = dir_ / "c" / "prsocp_JMHZ.xml";
    EXPECT_TRUE(ValidAgainst(xml, "regzec/REGZEC25.xsd"));
    EXPECT_EQ(ReadHost(xml), ReadHost(fs::path(ZIDO_JMHZ_TEST_FOLDER) / "prsocp_JMHZ.expected.xml"));
    // file_size throws for a file that isn't there, so a missing archive fails here as well as an
    // empty one.
    EXPECT_GT(fs::file_size(dir_ / "c" / "prsocp_JMHZ.ZIP"), 0u);
}

}  // namespace
}  // namespace zido::testing

// The register of the employment notices: F5 over the employees (never a
// notice twice), a new notice refused for an employee who has one, F8, F9
// and the sort at the closing (none while another station holds the file),
// two stations adding at once, the prints on the form pages, the
// transcript and the list, and the registration items of a run.
#include "social/MzSocP09.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "social/NoticePages.h"
#include "social/tests/notice_fixture.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string PdfText(const fs::path& pdf) { return Utf8ToCp1250(Run("pdftotext '" + pdf.string() + "' - 2>/dev/null")); }
// The pictures the PDF holds, one line each after the list's two heading lines.
int PdfImages(const fs::path& pdf) {
    int lines = 0;
    for (char c : Run("pdfimages -list '" + pdf.string() + "' 2>/dev/null"))
        if (c == '\n') ++lines;
    return std::max(lines - 2, 0);
}

tEmployee Person(const std::string& pno, const std::string& name, const char* leave = "00000000",
                 const char* kind = "1    ") {
    tEmployee e = EmployeeRecord(pno, name);
    e.birthDate = "01011980";
    e.birthNoSuffix = "0006";
    e.hireDate = "01042024";
    e.startDate = "00000000";
    e.leaveDate = leave;
    e.activityKind = kind;
    e.town = "Praha";
    e.postCode = "11000";
    return e;
}

class NoticeRegister : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The registration's file is offered on C:, a folder of the test:
        // no test reaches the machine's root.
        std::filesystem::create_directories(dir_ / "c");
        Write("drives.map", "C: " + (dir_ / "c").string() + "\n");
        ResetFolderCaches();
        WriteEmployees({Person("00001", "Novák Jan"_cp), Person("00002", "Dvořák Petr"_cp, "31012026"),
                        Person("00003", "Malý Karel"_cp, "00000000", "10   ")});
        tFirmReportData c{};
        c.orgName = "Ryba s.r.o.";
        c.streetName = "Dlouhá"_cp;
        c.houseNumber = "12";
        c.townName = "Praha";
        c.postCode = "11000";
        c.ico = "27483151";
        c.varSymbol = "6041234567";
        c.stateCode = "CZ";
        c.osszName = "OSSZ Praha 1";
        c.osszDistrict = "123";
        WriteFile<tFirmReportData>("mzfeln.dta", {c});
        fMzFma().FirmReportData = tFirmReportData{};
        for (TfNoticePage* page : {&fmzcssz_po(), &fmzcssz2022_po(), &fmzcssz2022_2_po()}) {
            page->ForgetPageImage();
            page->WithFormImage = false;
        }
    }
    void TearDown() override {
        w.Finish();
        EmployeeTest::TearDown();
    }
    // Opens the register; the date of preparation as offered (today).
    void Open() {
        rig.script.Key(kVkEscape);
        ASSERT_TRUE(w.OpenNotices("mzsocp2026.dta"));
    }
    std::vector<tEmploymentNotice> Notices() const { return ReadFile<tEmploymentNotice>("mzsocp2026.dta"); }
    std::vector<std::string> Numbers() const {
        std::vector<std::string> out;
        for (const tEmploymentNotice& n : Notices())
            out.push_back(n.personalNo.str() + (NoticeDeleted(n) ? " deleted" : ""));
        return out;
    }
    tEmploymentNotice& NoticeOf(std::vector<tEmploymentNotice>& v, const std::string& pno) {
        for (tEmploymentNotice& n : v)
            if (n.personalNo.str() == pno) return n;
        throw std::runtime_error("no notice " + pno);
    }

    TfMzSocP09& w = fMzSocP09();
};

TEST_F(NoticeRegister, F5FillsEveryEmployeeOnceAndKeepsOrRefillsByTheAnswer) {
    Open();
    // Esc takes the day offered, kept as the page's date box takes it.
    EXPECT_EQ(w.PreparationDate, "02.03.2026");
    w.KeyF5(0);  // an empty file: nothing asked
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));
    // The new notices are counted as appended until the closing sorts.
    EXPECT_EQ(CutBlanks(Counter("MZSOCP20")), "2");
    EXPECT_EQ(Notices()[1].action.str(), "2 ");

    // What the user added to a notice, and a changed employee.
    std::vector<tEmploymentNotice> v = Notices();
    SetNoticeField(NoticeOf(v, "00001").contactStreet, "Krátká"_cp);
    SetNoticeField(NoticeOf(v, "00001").surname, "Opraveno");
    WriteFile("mzsocp2026.dta", v);
    w.Finish();
    EXPECT_EQ(CutBlanks(Counter("MZSOCP20")), "");
    Open();
    rig.script.Click("Button2");  // "Přepsat údaje ...?" no
    w.KeyF5(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));
    EXPECT_EQ(CutBlanksRight(Notices()[0].surname.view()), "Opraveno");
    rig.script.Click("Button1");  // yes
    w.KeyF5(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));
    EXPECT_EQ(CutBlanksRight(Notices()[0].surname.view()), "Novák"_cp);
    EXPECT_EQ(CutBlanksRight(Notices()[0].contactStreet.view()), "Krátká"_cp);

    // A deleted notice is filled again in its place, whatever the answer.
    w.MakeCurrent(2);
    rig.script.Click("Button1");  // "Zrušit záznam?" yes
    w.DeleteRecord(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002 deleted"}));
    rig.script.Click("Button2");
    w.KeyF5(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));
    EXPECT_TRUE(rig.script.Finished());
}

// The date of preparation goes through the check of every typed date where
// it is typed: what is no day (a year 0000, 29 February of a year that is
// not leap, none at all) is refused with "Chybné datum", the field gets
// back what it held and keeps the cursor; a day is taken, with or without
// dots, and kept as DD.MM.RRRR.
TEST_F(NoticeRegister, TheDateOfPreparationTakesOnlyADay) {
    const struct Case {
        const char* typed;
        const char* kept;
    } taken[] = {{"15.03.2026", "15.03.2026"}, {"15032026", "15.03.2026"}, {"5.3.2026", "05.03.2026"}};
    for (const Case& c : taken) {
        SCOPED_TRACE(c.typed);
        messages_.clear();
        for (const char* wrong : {"01.01.0000", "29.02.2100", "01010000", "31.02.2026", "        "}) {
            rig.script.Type(wrong).Key(kVkReturn).Then([wrong] {
                EXPECT_TRUE(fDotazy().Field(1)->Focused()) << wrong;
                EXPECT_EQ(fDotazy().Field(1)->Text(), "2.3.2026") << wrong;
            });
        }
        rig.script.Type(c.typed).Key(kVkReturn);
        ASSERT_TRUE(w.OpenNotices("mzsocp2026.dta"));
        EXPECT_EQ(w.PreparationDate, c.kept);
        EXPECT_EQ(messages_.messages(), std::vector<std::string>(5, "Chybné datum"_cp));
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        w.Finish();
    }
}

// A date of preparation that is no day (kept from before the check) is not
// carried into a transcript: the run is refused as the form's print
// refuses it, naming the box.
TEST_F(NoticeRegister, ATranscriptRefusesADateOfPreparationThatIsNoDay) {
    Open();
    w.KeyF5(0);
    for (const char* old : {"01.01.0000", "29.02.2100"}) {
        SCOPED_TRACE(old);
        messages_.clear();
        w.PreparationDate = old;
        for (const int choice : {5, 6}) w.PrintRun(choice);
        const std::string refusal =
            "Opravte datum vyplnění (edatum): není platné datum ("_cp + old + "), tisk nebyl proveden."_cp;
        EXPECT_EQ(messages_.messages(), std::vector<std::string>(2, refusal));
        EXPECT_FALSE(Exists("MZNP_VSE.TXT"));
        EXPECT_FALSE(Exists("MZNP_VYB.TXT"));
    }
}

TEST_F(NoticeRegister, ANewNoticeForAnEmployeeWithOneIsRefused) {
    Open();
    w.KeyF5(0);
    messages_.clear();
    rig.script.Type("00001").Key(kVkTab).Then([&] { EXPECT_EQ(w.FieldInvalidOf(1), 1); }).Key(kVkEscape).Type("a");
    w.NewRecord(0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Pro toto os.číslo již údaje existují."_cp});
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));
    // An employee who is not there.
    messages_.clear();
    // The number not there is emptied: nothing typed stays, Esc leaves at once.
    rig.script.Type("00009").Key(kVkTab).Key(kVkEscape);
    w.NewRecord(0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Toto osobní číslo není v pracovnících."_cp});
    // A deleted notice does not stand in the way.
    w.MakeCurrent(1);
    rig.script.Click("Button1");
    w.DeleteRecord(0);
    messages_.clear();
    rig.script.Type("00001").Key(kVkTab).Then([&] { EXPECT_EQ(w.FieldInvalidOf(1), 0); }).Key(kVkEscape).Type("a");
    w.NewRecord(0);
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(NoticeRegister, F5InTheEditWindowFillsTheNoticeOfItsEmployee) {
    Open();
    std::string surname, action;
    rig.script.Type("00002")
        .Key(FunctionKey(5))
        .Then([&] {
            surname = CutBlanksRight(w.FieldEditText(4));
            action = w.FieldEditText(2);
        })
        .Key(FunctionKey(2));
    w.NewRecord(0);
    EXPECT_EQ(surname, "Dvořák"_cp);
    EXPECT_EQ(action, "2 ");
    ASSERT_EQ(Numbers(), std::vector<std::string>{"00002"});
    EXPECT_EQ(Notices()[0].endDate.str(), "31012026");
    // A number no employee has: nothing but field 1 changes.
    messages_.clear();
    rig.script.Type("00009")
        .Key(FunctionKey(5))
        .Then([&] {
            EXPECT_EQ(CutBlanks(w.FieldEditText(1)), "");
            EXPECT_EQ(CutBlanks(w.FieldEditText(4)), "");
        })
        .Key(kVkEscape);
    w.NewRecord(0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Toto osobní číslo není v pracovnících."_cp});
}

// The station's font of the notice pages is put on the old page's boxes
// when the register opens.
TEST_F(NoticeRegister, TheStoredFontOnTheOldPage) {
    Write("par/mzpn.par", "FontName : Arial\r\nFontSize :     9\r\nFontStyle : Bold\r\n");
    Open();
    const forms::Font font = fmzcssz_po().FindControl("etyp")->GetFont();
    EXPECT_EQ(font.name, "Arial");
    EXPECT_EQ(font.size, 9);
    EXPECT_TRUE(font.bold);
    for (forms::Control* c : fmzcssz_po().Children())
        if (c->Tag() >= 0) c->SetFont(forms::Font{.name = "MS Sans Serif", .size = 11});
}

TEST_F(NoticeRegister, TheClosingSortsUnlessAnotherStationHoldsTheFile) {
    std::vector<tEmploymentNotice> v;
    for (const char* pno : {"00003", "00001", "00002"}) {
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.personalNo, pno);
        SetNoticeField(n.firstName, "Jan");
        v.push_back(n);
    }
    WriteFile("mzsocp2026.dta", v);
    Open();
    w.MakeCurrent(1);
    rig.script.Click("Button1");
    w.DeleteRecord(0);
    OtherStationHolds("mzsocp2026.dta", 'R');
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00003 deleted", "00001", "00002"}));
    OtherStationEnds();
    Open();
    w.Finish();
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));

    // F9 marks every notice; the closing leaves an empty file.
    Open();
    rig.script.Click("Button1");  // "Zrušit všechny záznamy?" yes
    w.KeyF9(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001 deleted", "00002 deleted"}));
    w.Finish();
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Counter("MZSOCP20"), "");
}

// Two stations add notices at once: the second waits for the lock of
// adding and then sees what the first added.
TEST_F(NoticeRegister, TwoStationsAddingAtOnce) {
    Open();
    // Station 2 holds the lock of adding while it appends its notice for
    // employee 00001.
    ASSERT_EQ(LockDataFile(DataPath("MZSOCP2022"), "W"), LockResult::Granted);
    const int status = AsStationTwo([] {
        const std::string path = DataPath("mzsocp2026.dta");
        tEmploymentNotice n = BlankNotice();
        SetNoticeField(n.personalNo, "00001");
        SetNoticeField(n.firstName, "Jan");
        std::FILE* f = std::fopen(HostPath(path).c_str(), "ab");
        if (!f) return false;
        std::fwrite(&n, sizeof n, 1, f);
        std::fclose(f);
        return true;
    });
    ASSERT_EQ(status, 0);
    UnlockDataFile(DataPath("MZSOCP2022"));
    messages_.clear();
    rig.script.Type("00001").Key(kVkTab).Key(kVkEscape);
    w.NewRecord(0);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Pro toto os.číslo již údaje existují."_cp});
    // F5 finds station 2's notice and adds only employee 00002.
    rig.script.Click("Button2");
    w.KeyF5(0);
    EXPECT_EQ(Numbers(), (std::vector<std::string>{"00001", "00002"}));
}

TEST_F(NoticeRegister, LeavingTheActionOpensTheEndFieldsOnlyForAnEnd) {
    Open();
    std::string action = "2 ";
    w.FieldExit(2, action);
    EXPECT_EQ(w.FieldStateOf(50), 1);
    EXPECT_EQ(w.FieldStateOf(65), 1);
    action = "1 ";
    w.FieldExit(2, action);
    EXPECT_EQ(w.FieldStateOf(50), 0);
    EXPECT_EQ(w.FieldStateOf(65), 0);
    EXPECT_EQ(w.FieldStateOf(49), 1);
    // A date that does not exist in its year, or is not all digits, is
    // refused in every date box; "00000000" is no date.
    for (const int field : {3, 20, 21}) {
        for (const char* wrong : {"31022026", "29022100", "01010000", "010126", "0101xx99", "01012a26"}) {
            messages_.clear();
            std::string date = wrong;
            w.FieldExit(field, date);
            EXPECT_EQ(date, "") << field << " " << wrong;
            EXPECT_EQ(w.FieldInvalidOf(field), 1) << field << " " << wrong;
            EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp}) << field << " " << wrong;
        }
        std::string date = "29022000";
        w.FieldExit(field, date);
        EXPECT_EQ(w.FieldInvalidOf(field), 0) << field;
        date = "00000000";
        w.FieldExit(field, date);
        EXPECT_EQ(w.FieldInvalidOf(field), 0) << field;
    }
}

// A value that no item of a field's list gives, left with Tab: the list
// opens under its caption and the item taken with Enter gives the value.
TEST_F(NoticeRegister, LeavingAFieldWithAValueOutOfItsListOpensTheList) {
    Open();
    const struct {
        int field;
        const char* typed;
        std::string caption, value;
    } cases[] = {
        {8, "X", " POHLAVÍ "_cp, "M"},
        {22, "?", " Druh činnosti "_cp, "1"},
        {37, "", "Druh důchodu"_cp, "0"},
        {39, "Q", "Specifikace", "P"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::string text = c.typed;
        bool shown = false;
        rig.script.Then([&] { shown = rig.script.Shows(c.caption); }).Key(kVkReturn);
        w.FieldExit(c.field, text);
        EXPECT_TRUE(shown);
        EXPECT_EQ(text, c.value);
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    }
}

// The form pages: each notice on the form of its dates, with and without
// the scanned form, and the boxes' values in the PDF.
TEST_F(NoticeRegister, PrintsOnTheFormOfEachNotice) {
    std::filesystem::create_directories(dir_ / "prog" / "mz8");
    Write("prog.adr", ProgramFolder("prog") + "\r\n");
    ResetFolderCaches();
    std::vector<tEmploymentNotice> v;
    tEmploymentNotice old = SoundNoticeOfStart("00001", "31032022");
    SetNoticeField(old.postCode, "11000");
    tEmploymentNotice leaver = NoticeOfLeaving(old, "00002", "30042022");
    SetNoticeField(leaver.surname, "Dvořák"_cp);
    SetNoticeField(leaver.employmentKind, "1");
    SetNoticeField(leaver.endReason, "12");
    SetNoticeField(leaver.period1From, "31032022");
    SetNoticeField(leaver.period1To, "30042022");
    WriteFile("mzsocp2026.dta", std::vector<tEmploymentNotice>{old, leaver});
    Open();
    w.PrintRun(3);  // into preprinted forms: the texts alone
    EXPECT_TRUE(fs::exists(dir_ / "fmzcssz_po.pdf"));
    EXPECT_TRUE(fs::exists(dir_ / "fmzcssz2022_po.pdf"));
    EXPECT_TRUE(fs::exists(dir_ / "fmzcssz2022_2_po.pdf"));
    EXPECT_FALSE(fs::exists(dir_ / "fmzcssz_po_2.pdf"));
    const std::string first = PdfText(dir_ / "fmzcssz_po.pdf");
    for (const std::string& t :
         {"Novák"_cp, std::string("Jan"), std::string("1.1.1980"), std::string("8001010006"), std::string("31.3.2022"),
          std::string("110 00"), "Ryba s.r.o.,Dlouhá 12"_cp})
        EXPECT_NE(first.find(t), std::string::npos) << t;
    EXPECT_NE(PdfText(dir_ / "fmzcssz2022_po.pdf").find("Dvořák"_cp), std::string::npos);
    const std::string second = PdfText(dir_ / "fmzcssz2022_2_po.pdf");
    for (const char* t : {"12", "31032022", "30042022"}) EXPECT_NE(second.find(t), std::string::npos) << t;
    EXPECT_EQ(PdfImages(dir_ / "fmzcssz2022_po.pdf"), 0);

    // With the form: every page loads its image before it prints, also a
    // page of 2022 that was never shown.
    for (const char* image : {"cssz_po.bmp", "ozn2022_1.bmp", "ozn2022_2.bmp"})
        Write(std::string("prog/mz8/") + image,
              image::EncodeBmp(MakePicture(80, 100, [](int x, int) {
                  return static_cast<std::uint32_t>(x) << 16;
              })));
    w.PrintRun(1);
    EXPECT_EQ(PdfImages(dir_ / "fmzcssz_po_2.pdf"), 1);
    EXPECT_EQ(PdfImages(dir_ / "fmzcssz2022_po_2.pdf"), 1);
    EXPECT_EQ(PdfImages(dir_ / "fmzcssz2022_2_po_2.pdf"), 1);
    EXPECT_NE(PdfText(dir_ / "fmzcssz2022_po_2.pdf").find("Dvořák"_cp), std::string::npos);
}

// The notice's dates go into the pages' date boxes in the form the notice
// is printed in, D.M.RRRR, the periods of insurance DDMMRRRR as stored; the
// boxes' check takes them, so the pages print. A stored date that is no
// day (an older file's) leaves its box blank, as no date does.
TEST_F(NoticeRegister, TheNoticesDatesFillThePagesDateBoxesInTheirForm) {
    const struct {
        const char* stored;
        const char* dotted;  // D.M.RRRR
        const char* period;  // DDMMRRRR
    } cases[] = {
        {"05032026", "5.3.2026", "05032026"}, {"29022024", "29.2.2024", "29022024"}, {"31022025", "", ""},
        {"0101xx99", "", ""},                 {"00000000", "", ""},                  {"        ", "", ""},
    };
    // The boxes each action fills with a date of the notice.
    const std::map<std::string, std::vector<std::string>> filled = {
        {"1 ", {"enastup", "edatnar", "educhod"}}, {"2 ", {"ekonec", "epojod1", "epojdo1"}}, {"3 ", {"eplatnost"}}};
    for (const auto& c : cases)
        for (const auto& [action, boxes] : filled) {
            tEmploymentNotice n = BlankNotice();
            SetNoticeField(n.action, action);
            for (PStr<8>* date : {&n.changeDate, &n.startDate, &n.endDate, &n.birthDate, &n.pensionSince})
                SetNoticeField(*date, c.stored);
            SetNoticeField(n.period1From, c.stored);
            SetNoticeField(n.period1To, c.stored);
            const NoticePageValues v = NoticePages(n, tFirmReportData{}, "5.3.2026");
            for (const auto& [name, value] : v.page1) fmzcssz_po().SetField(name, value);
            for (const auto& [name, value] : v.page2) fmzcssz2022_2_po().SetField(name, value);
            const std::string what = std::string(c.stored) + " " + action;
            EXPECT_EQ(fmzcssz_po().DateBoxesRefusal(), "") << what;
            EXPECT_EQ(fmzcssz2022_2_po().DateBoxesRefusal(), "") << what;
            for (const std::string& box : boxes) {
                const bool period = box.starts_with("epoj");
                EXPECT_EQ(CutBlanks((period ? fmzcssz2022_2_po() : fmzcssz_po()).Field(box)), period ? c.period : c.dotted)
                    << what << " " << box;
            }
        }
}

// The older calibration of the station is taken over once into each
// page's own file, before the page first prints.
TEST_F(NoticeRegister, EachPageTakesItsCalibrationOverOnce) {
    Write("MZpar.dta", "Korekce CSSZ22_PO levý okraj : 130\r\nKorekce CSSZ22_PO horní okraj : -20\r\n"_cp
                       "Koef.CSSZ22_PO šířka : 0\r\nKoef.CSSZ22_2_PO šířka : 2\r\n"_cp);
    Open();
    w.KeyF5(0);
    w.PrintRun(3);  // both notices on the form of 2022
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ22.dta", "OdsadX")), "5.0");
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ22.dta", "OdsadY")), "");  // -20 dots are no whole millimetre
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ22.dta", "SirkaXO")), "196.5");
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ22.dta", "SirkaX")), "196.0");
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ22_2.dta", "SirkaX")), "98.0");
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ.dta", "SirkaXO")), "");
    // A file that holds SirkaXO is left as it is.
    ParSet("MZpar.dta", "Korekce CSSZ22_PO levý okraj"_cp, "500");
    w.PrintRun(3);
    EXPECT_EQ(CutBlanks(ParGet("MZCSSZ22.dta", "OdsadX")), "5.0");
}

// A report's lines in UTF-8 without their trailing blanks, a form feed as
// "<ff>", as the expected reports beside the tests hold them.
std::string ReportText(const std::string& cp1250) {
    std::string out;
    for (const std::string& line : ListingLines(cp1250)) out += (line == "\f" ? std::string("<ff>") : Cp1250ToUtf8(line)) + "\n";
    return out;
}

std::string Expected(const std::string& name) {
    std::ifstream in(std::string(ZIDO_SOCIAL_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(NoticeRegister, TranscriptAndListAgainstTheirExpectedReports) {
    std::vector<tEmployee> people = Employees();
    people[0].citizenship = "SK";
    people[0].czStreet = "Krátká"_cp;
    people[0].czTown = "Brno";
    people[0].pension = "1  01012020";
    WriteEmployees(people);
    Open();
    w.KeyF5(0);
    // The first notice lacks its Czech address: taken all the same.
    rig.script.Click("Button1");
    w.PrintRun(5);
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Jan Novák - neúplné bydl.v ČR (číslo domu)"_cp,
                                        "Jan Novák - neúplné bydl.v ČR (PSČ)"_cp}));
    EXPECT_EQ(ReportText(Read("MZNP_VSE.TXT")), Expected("MZNP_VSE.expected"));
    // The list and the transcript of the marked notices only.
    w.MarkShownRow(ShownRow(2));
    w.PrintRun(7);
    EXPECT_EQ(ReportText(Read("MZNP_SEZ.TXT")), Expected("MZNP_SEZ.expected"));
    w.PrintRun(6);
    const std::vector<std::string> marked = ListingLines(Read("MZNP_VYB.TXT"));
    ASSERT_EQ(marked.size(), 24u);
    EXPECT_NE(marked[1].find("(poř.č.:   1)"_cp), std::string::npos);
    EXPECT_NE(marked[4].find("Dvořák"_cp), std::string::npos);
}

std::map<std::string, std::string> ItemsOf(const std::string& bytes) {
    std::map<std::string, std::string> out;
    for (std::size_t at = 0; at + sizeof(tJmhzItem) <= bytes.size(); at += sizeof(tJmhzItem)) {
        tJmhzItem i;
        std::memcpy(&i, bytes.data() + at, sizeof i);
        out[CutBlanks(i.employee.view()) + "|" + CutBlanks(i.child.view()) + "|" + i.itemId.str()] =
            CutBlanksRight(i.value.view());
    }
    return out;
}

TEST_F(NoticeRegister, TheRegistrationRun) {
    // An old hire first, then a leaver of 2023: the leaver keeps its block.
    std::vector<tEmploymentNotice> v;
    tEmploymentNotice hire = SoundNoticeOfStart("00001", "01012020");
    tEmploymentNotice leaver = NoticeOfLeaving(hire, "00002", "31052023");
    SetNoticeField(leaver.employmentKind, "1");
    SetNoticeField(leaver.endReason, "3");
    WriteFile("mzsocp2026.dta", std::vector<tEmploymentNotice>{hire, leaver});
    tEmployeeAddendum d{};
    d.personalNo = "00002";
    for (auto& value : d.values) value = std::string(30, ' ');
    d.values[1] = FitText("Z1", 30);
    WriteFile("PrDod.DTA", std::vector<tEmployeeAddendum>{d});
    Open();
    w.RegistrationRun(1);
    // The builder is not there yet: the item file stays for it.
    EXPECT_EQ(messages_.messages().back(), "Tato část programu zatím není k dispozici: XML přihlášek a odhlášek JMHZ"_cp);
    std::map<std::string, std::string> items = ItemsOf(Read("data/JHPrihl.DTA"));
    EXPECT_EQ(items["00001||10014"], "1");
    EXPECT_EQ(items["00002||10014"], "2");
    EXPECT_EQ(items["00002||10380"], "3");
    EXPECT_EQ(items["00002||10525"], "1");
    EXPECT_EQ(items["00002||10076"], "Z1");
    EXPECT_EQ(items.count("00001||10525"), 0u);
    // The next run counts from 1 again; the marked ones only.
    w.MarkShownRow(ShownRow(2));
    w.RegistrationRun(2);
    items = ItemsOf(Read("data/JHPrihl.DTA"));
    EXPECT_EQ(items.count("00001||10014"), 0u);
    EXPECT_EQ(items["00002||10014"], "1");
    // "Nic" leaves an empty file.
    w.RegistrationRun(3);
    EXPECT_EQ(Read("data/JHPrihl.DTA"), "");
    // Sorted by the surname column the leaver (Adámek) shows first: the
    // notice marked there is the one registered.
    SetNoticeField(leaver.surname, "Adámek"_cp);
    WriteFile("mzsocp2026.dta", std::vector<tEmploymentNotice>{hire, leaver});
    Open();
    w.SortByColumn(4);
    ASSERT_EQ(w.RecordOfShownRow(ShownRow(1)).n, 2);
    w.MarkShownRow(ShownRow(1));
    w.RegistrationRun(2);
    items = ItemsOf(Read("data/JHPrihl.DTA"));
    EXPECT_EQ(items.count("00001||10014"), 0u);
    EXPECT_EQ(items["00002||10014"], "1");
}

// A notice without the day of its event (a start, an end, the day a change
// applies from) is left out of the registration without the question,
// with its date and its leaving out said; the sound notice of the same run
// is written, and the run counts it alone.
TEST_F(NoticeRegister, ANoticeWithoutItsDayIsLeftOutOfTheRegistration) {
    tEmploymentNotice hire = SoundNoticeOfStart("00001", "01012020");
    tEmploymentNotice leaver = NoticeOfLeaving(hire, "00002", "29022100");
    SetNoticeField(leaver.surname, "Dvořák"_cp);
    SetNoticeField(leaver.firstName, "Petr");
    tEmploymentNotice starter = hire;
    SetNoticeField(starter.personalNo, "00003");
    SetNoticeField(starter.surname, "Malý"_cp);
    SetNoticeField(starter.firstName, "Karel");
    SetNoticeField(starter.startDate, "00000000");
    // A change of the address without the day it applies from.
    tEmploymentNotice changer = hire;
    SetNoticeField(changer.personalNo, "00004");
    SetNoticeField(changer.action, "3 ");
    SetNoticeField(changer.surname, "Bílá"_cp);
    SetNoticeField(changer.firstName, "Eva");
    SetNoticeField(changer.changeDate, "        ");
    WriteFile("mzsocp2026.dta", std::vector<tEmploymentNotice>{leaver, hire, starter, changer});
    Open();
    Modules().Register(handover::kBuildRegistration, [](std::string_view, std::string_view) { return Status{}; });
    ScopeExit forget([] { Modules().Remove(handover::kBuildRegistration.name); });
    // No question: the place as offered, then "Zatím neodesílat".
    rig.script.Key(forms::FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Vytvořen soubor c:\\prihl_JMHZ.xml - 1 prac."_cp)); });
    rig.script.Key(kVkEscape);
    w.RegistrationRun(1);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Petr Dvořák - chybí platné datum skončení (Datum prop. 29022100)"_cp,
                                        "Petr Dvořák - oznámení nezařazeno do souboru, doplňte chybějící datum"_cp,
                                        "Karel Malý - chybí platné datum nástupu (Datum nástupu 00000000)"_cp,
                                        "Karel Malý - oznámení nezařazeno do souboru, doplňte chybějící datum"_cp,
                                        "Eva Bílá - chybí platné datum platnosti změny (opravy) (Opr./změna ze prázdné)"_cp,
                                        "Eva Bílá - oznámení nezařazeno do souboru, doplňte chybějící datum"_cp}));
    const std::map<std::string, std::string> items = ItemsOf(Read("data/JHPrihl.DTA"));
    EXPECT_EQ(items.at("00001||10014"), "1");
    EXPECT_EQ(items.at("00001||10223"), "2020-01-01");
    for (const auto& [key, value] : items) EXPECT_TRUE(key.starts_with("00001|")) << key;
}

TEST_F(NoticeRegister, TheRegistrationHandsTheItemsToTheBuilder) {
    Open();
    w.KeyF5(0);
    std::string built;
    Modules().Register(handover::kBuildRegistration,
                       [&built](std::string_view items, std::string_view output) {
                           built = std::string(items) + " -> " + std::string(output);
                           return Status{};
                       });
    ScopeExit forget([] { Modules().Remove(handover::kBuildRegistration.name); });
    // The place as offered, then "Zatím neodesílat": a name of their own,
    // never the month's report's.
    rig.script.Key(forms::FunctionKey(2)).Key(kVkEscape);
    w.RegistrationRun(1);
    EXPECT_NE(built.find("JHPrihl.DTA -> c:\\prihl_JMHZ.xml"), std::string::npos) << built;
}

}  // namespace
}  // namespace zido::testing

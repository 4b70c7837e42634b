// The bulk notice to a health insurer from the main window's command: the
// insurer, the month, the lines four to a sheet on the general page, the
// insurer's text file, the income marks cleared for this notice only.
#include "health/BulkNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "health/BulkNoticePages.h"
#include "health/tests/notice_employee.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "registers/ZdravPoj.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Rozmery.h"
#include "ui/tests/printed_report.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

tHealthInsurer NoticeInsurer(const std::string& no, const std::string& name, const std::string& code) {
    tHealthInsurer i{};
    i.insurerNo = no;
    i.insurerName = FitText(name, 20);
    i.insurerCode = code;
    return i;
}

class BulkNoticeRun : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        InstallCompanyFieldLists();
        std::filesystem::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        InstallBulkNotice();
        NoticeInsurerCode() = 0;
        WriteFile<tHealthInsurer>("zdravpoj.dta", {NoticeInsurer("01", "VZP", "111"),
                                                   NoticeInsurer("02", "Vojenská"_cp, "201")});
        tCompany c{};
        c.companyName = "Modrá louka s.r.o."_cp;
        c.street = "Lipová 1234/5"_cp;
        c.town = "Pardubice";
        c.postCode = "53002";
        c.ico = "27483151";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {c});
        // Six lines at VZP in March 2026; the small-scale worker of the
        // other insurer keeps his mark for that insurer's notice.
        WriteEmployees({NoticeEmployee("00001", "Horák Petr"_cp, 1, "10032026", "00000000"),
                        NoticeEmployee("00002", "Malá Eva"_cp, 1, "01012020", "20032026"),
                        NoticeEmployee("00003", "Kučera Tomáš"_cp, 1, "02032026", "27032026"),
                        NoticeEmployee("00004", "Němec Josef"_cp, 1, "01012024", "00000000", "  M  ", "PRIJEM 032026"),
                        NoticeEmployee("00005", "Pokorná Alena"_cp, 2, "01012024", "00000000", "  M  ", "PRIJEM 032026"),
                        NoticeEmployee("00006", "Svoboda Martin", 1, "01012019", "00000000")});
    }
    void TearDown() override {
        for (TfBulkNoticePage* p : {&fMZHrO(), &fMZHrzpmv(), &fMZHrOZP()}) p->Hide();
        EmployeeTest::TearDown();
    }
    static void RunCommand() {
        const auto* run = Modules().Find(handover::kBulkNotice);
        ASSERT_NE(run, nullptr);
        (*run)();
    }
    ScopedModules modules_;
};

TEST_F(BulkNoticeRun, TwoSheetsFromTheEmployeesThenTheTextFile) {
    std::vector<std::string> firstSheet, secondSheet;
    const auto slots = [](std::vector<std::string>& into) {
        for (int n = 1; n <= 4; ++n)
            into.push_back(Cat(PageText(fMZHrO(), Cat("k", n)), PageText(fMZHrO(), Cat("prijm", n)), " ",
                               PageText(fMZHrO(), Cat("dat", n)), ".", PageText(fMZHrO(), Cat("me", n))));
    };
    // "Údaji z pracovníků", VZP, the month: 13 refused, then 3/2026.
    rig.script.Key(kVkReturn).Key(kVkHome).Key(kVkReturn);
    rig.script.Type("13").Key(kVkDown).Type("2026").Key(kVkReturn);
    rig.script.Type("03").Key(kVkDown).Type("2026").Key(kVkReturn);
    rig.script.Then([&] { slots(firstSheet); })
        .Then([] { EXPECT_EQ(PageText(fMZHrO(), "pl"), "  2"); })
        .Then([] { EXPECT_EQ(PageText(fMZHrO(), "list"), " 1"); })
        .Then([] { EXPECT_EQ(PageText(fMZHrO(), "nazev"), "Modrá louka s.r.o."_cp); })
        .Key(kVkEscape);
    rig.script.Then([&] { slots(secondSheet); })
        .Then([] { EXPECT_EQ(PageText(fMZHrO(), "list"), "  2"); })
        .Then([] { EXPECT_EQ(PageText(fMZHrO(), "kodp"), ""); })
        .Then([] { fMZHrO().ExportForInsurer(); })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    // The income marks: yes.
    rig.script.Type("a");
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(firstSheet, (std::vector<std::string>{"PHorák 10.03"_cp, "OMalá 20.03"_cp, "PKučera 02.03"_cp,
                                                    "OKučera 27.03"_cp}));
    EXPECT_EQ(secondSheet, (std::vector<std::string>{"PNěmec 01.03"_cp, "ONěmec 31.03"_cp, " .", " ."}));
    ASSERT_GE(messages_.messages().size(), 2u);
    EXPECT_EQ(messages_.messages()[0].substr(0, 17), "Období 13/2026 ne"_cp);
    EXPECT_EQ(messages_.messages().back(),
              "Vytvořen soubor c:\\2748315100.txt. Můžete jej odeslat přes datovou schránku."_cp);
    const std::string text = Read("c/2748315100.txt");
    EXPECT_EQ(text.size(), 2u * 140u);
    EXPECT_EQ(text.substr(0, 11), "P9001011234");
    // Němec's mark is gone, Pokorná's (another insurer) stays.
    const std::vector<tEmployee> after = Employees();
    EXPECT_EQ(CutBlanks(after[3].reserve3.view()), "");
    EXPECT_EQ(after[4].reserve3.str().substr(0, 13), "PRIJEM 032026");
}

// "Prázný tiskopis": the same preparation, every sheet shown empty; no
// insurer chosen: no lines, the header alone; an empty employee file: no
// month asked, the page as stored.
TEST_F(BulkNoticeRun, TheEmptyFormNoInsurerAndNoEmployees) {
    std::vector<std::string> shown;
    const auto slot1 = [&shown] { shown.push_back(PageText(fMZHrO(), "k1") + "|" + PageText(fMZHrO(), "nazev")); };
    // The empty form for VZP in March: two sheets, both empty; the income
    // question answered no.
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(kVkHome).Key(kVkReturn);
    rig.script.Type("03").Key(kVkDown).Type("2026").Key(kVkReturn);
    rig.script.Then(slot1).Key(kVkEscape).Then(slot1).Key(kVkEscape).Type("n");
    RunCommand();
    // "Údaji z pracovníků" without an insurer: the header, no line.
    rig.script.Key(kVkUp).Key(kVkUp).Key(kVkUp).Key(kVkReturn).Key(kVkEscape);
    rig.script.Type("03").Key(kVkDown).Type("2026").Key(kVkReturn);
    rig.script.Then(slot1).Then([] { EXPECT_EQ(PageText(fMZHrO(), "pl"), "   "); }).Key(kVkEscape);
    RunCommand();
    // The marks were not cleared by the "no".
    EXPECT_EQ(Employees()[3].reserve3.str().substr(0, 13), "PRIJEM 032026");
    // No employees: no month asked, the page shown.
    WriteEmployees({});
    rig.script.Key(kVkReturn).Key(kVkHome).Key(kVkReturn).Then(slot1).Key(kVkEscape);
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string header = "|Modrá louka s.r.o."_cp;
    EXPECT_EQ(shown, (std::vector<std::string>{header, header, header, header}));
}

// The branch insurer's page: what is typed into a slot is kept by Esc for
// "Údaji naposled uloženými".
TEST_F(BulkNoticeRun, TheBranchPageKeepsATypedSlotForTheLastStored) {
    // "Údaji naposled uloženými", then "Oborová"; the lists open on the
    // items chosen last the second time.
    rig.script.Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(kVkDown).Key(kVkReturn);
    rig.script.Then([] { SetPageText(fMZHrOZP(), "prijm2", "Nováková"_cp); }).Key(kVkEscape);
    RunCommand();
    rig.script.Key(kVkReturn).Key(kVkReturn);
    std::string kept;
    rig.script.Then([&] { kept = PageText(fMZHrOZP(), "prijm2"); }).Key(kVkEscape);
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(kept, "Nováková"_cp);
}

// The branch page left by Esc or "Ulož data" while the focus is in a
// line's date of three boxes that was typed into no day: "Chybné datum",
// the three back at what they held when the focus came, the page open and
// nothing stored; left again, it keeps what they held. A day typed there
// is kept as it is.
TEST_F(BulkNoticeRun, TheBranchPageKeepsNoDateItsBoxesRefused) {
    TfBulkNoticePage& page = fMZHrOZP();
    const auto typeIntoDay = [&](const char* day) {
        rig.script
            .Then([&page, this] {
                page.FindControl("prijm1")->SetFocus();
                SetPageText(page, "dat1", "10");
                SetPageText(page, "me1", "02");
                SetPageText(page, "ro1", "2025");
                auto* box = dynamic_cast<forms::Edit*>(page.FindControl("dat1"));
                ASSERT_TRUE(box->SetFocus());
                box->SelectAll();
                messages_.clear();
            })
            .Type(day);
    };
    struct Case {
        const char* what;
        const char* typed;
        bool byButton;
        const char* kept;
    } const cases[] = {
        {"Esc, a day February lacks", "31", false, "10"},
        {"the button that stores, letters", "xx", true, "10"},
        {"Esc, a day", "28", false, "28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        // "Údaji naposled uloženými", then "Oborová"; the lists open on
        // the items chosen last after the first time.
        if (&c == cases) rig.script.Key(kVkDown).Key(kVkDown).Key(kVkReturn).Key(kVkDown).Key(kVkReturn);
        else rig.script.Key(kVkReturn).Key(kVkReturn);
        typeIntoDay(c.typed);
        const auto leave = [&] {
            if (c.byButton) rig.script.Then([&page] { page.FindControl("buloz")->Click(); });
            else rig.script.Key(kVkEscape);
        };
        leave();
        const bool refused = std::string(c.typed) != c.kept;
        if (refused) {
            rig.script.Then([&] {
                EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
                EXPECT_EQ(PageText(page, "dat1"), "10");
                EXPECT_TRUE(page.Visible());
                EXPECT_TRUE(page.FindControl("dat1")->Focused());
            });
            leave();
        }
        if (c.byButton) rig.script.Key(kVkEscape);
        RunCommand();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        // "Údaji naposled uloženými" shows what the page kept.
        rig.script.Key(kVkReturn).Key(kVkReturn);
        std::string kept;
        rig.script.Then([&] { kept = PageText(page, "dat1"); }).Key(kVkEscape);
        RunCommand();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(kept, c.kept);
    }
}

// Another station preparing its notice holds the notice's key file: this
// one waits for it before it writes a slot, then makes its own.
TEST_F(BulkNoticeRun, ANoticeBeingPreparedOnAnotherStationIsWaitedFor) {
    OtherStationHolds(std::string(kBulkNoticeFile), 'W');
    std::string heldBy;
    waits_.OnWait([&] {
        heldBy = WhoHoldsFile(DataPath(kBulkNoticeFile));
        OtherStationEnds();
    });
    std::string slot1;
    rig.script.Key(kVkReturn).Key(kVkHome).Key(kVkReturn);
    rig.script.Type("03").Key(kVkDown).Type("2026").Key(kVkReturn);
    rig.script.Then([&] { slot1 = PageText(fMZHrO(), "prijm1"); }).Key(kVkEscape).Key(kVkEscape).Type("n");
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    ASSERT_FALSE(waits_.shown().empty());
    EXPECT_NE(UpperCz(waits_.shown()[0].text).find(UpperCz(kBulkNoticeFile)), std::string::npos) << waits_.shown()[0].text;
    EXPECT_EQ(heldBy.substr(0, 1), "W") << heldBy;
    EXPECT_EQ(slot1, "Horák"_cp);
    // The run let its lock go with the last page.
    EXPECT_EQ(WhoHoldsFile(DataPath(kBulkNoticeFile)), "");
}

// At its first activation in the run each page takes the station's older
// calibration word over into its own calibration file, once.
TEST_F(BulkNoticeRun, EachPageTakesItsOlderCalibrationOverOnce) {
    Write("MZpar.dta", "Korekce HROZ levý okraj : 50\r\nKorekce HROZMV levý okraj : 100\r\n"_cp
                       "Korekce HROZP horní okraj : 75\r\n"_cp);
    struct Case {
        TfBulkNoticePage* page;
        const char* file;
        const char* odsadX;
        const char* odsadY;
    };
    const Case cases[] = {{&fMZHrO(), "MZHRO.dta", "2.0", ""},
                          {&fMZHrzpmv(), "mzhromv.dta", "4.0", ""},
                          {&fMZHrOZP(), "mzhrozp.dta", "", "3.0"}};
    for (const Case& c : cases) {
        c.page->ForgetPageImage();
        c.page->Show();
        c.page->Hide();
        EXPECT_EQ(CutBlanks(ParGet(c.file, "OdsadX")), c.odsadX) << c.file;
        EXPECT_EQ(CutBlanks(ParGet(c.file, "OdsadY")), c.odsadY) << c.file;
        EXPECT_EQ(CutBlanks(ParGet(c.file, "SirkaXO")), "196.5") << c.file;
        // A calibration set later is not taken over again.
        ParSet("MZpar.dta", "Korekce HROZ levý okraj"_cp, "500");
        ParSet(c.file, "OdsadX", "9.0");
        c.page->Show();
        c.page->Hide();
        EXPECT_EQ(CutBlanks(ParGet(c.file, "OdsadX")), "9.0") << c.file;
    }
}

// Each station keeps the calibration of a page in its own working folder;
// the notice's values in the data folder are shared, a station's write-back
// merged into what the other wrote.
TEST_F(BulkNoticeRun, EachStationKeepsItsCalibrationWhileTheValuesAreShared) {
    const auto offsetX = [] { return CutBlanks(ParGet("mzhrozp.dta", "OdsadX")); };
    fRozmery().SaveDimensions("mzhrozp.dta", Real48(2.0L), Real48(3.0L), Real48(196.5L), Real48(196.0L),
                              Real48(112.1L), Real48(112.0L));
    SetPageText(fMZHrOZP(), "prijm1", "Horák"_cp);
    fMZHrOZP().SaveValues();
    const int station02 = RunAsStation02([this, &offsetX] {
        std::filesystem::create_directories(dir_ / "st2");
        for (const char* name : {"data.adr", "drives.map"})
            std::filesystem::copy_file(dir_ / name, dir_ / "st2" / name);
        std::filesystem::current_path(dir_ / "st2");
        ResetKeyFiles();
        ResetFolderCaches();
        // No calibration of its own yet: the first station's is not seen.
        if (!offsetX().empty()) return 2;
        fRozmery().SaveDimensions("mzhrozp.dta", Real48(5.0L), Real48(1.0L), Real48(196.5L), Real48(196.0L),
                                  Real48(112.1L), Real48(112.0L));
        if (!ParFlush()) return 5;
        ResetKeyFiles();
        fMZHrOZP().LoadValues();
        if (PageText(fMZHrOZP(), "prijm1") != "Horák"_cp) return 3;
        SetPageText(fMZHrOZP(), "prijm2", "Malá"_cp);
        fMZHrOZP().SaveValues();
        return ParFlush() ? 0 : 4;
    });
    ASSERT_EQ(station02, 0);
    EXPECT_EQ(offsetX(), "2.0");
    EXPECT_NE(Read("st2/mzhrozp.dta").find("OdsadX :    5.0"), std::string::npos) << Read("st2/mzhrozp.dta");
    // This station's next write-back keeps the other's slot.
    ParSet(fMZHrOZP().ValueFile(), "prijm3", "Svoboda");
    ASSERT_TRUE(ParFlush());
    ResetKeyFiles();
    fMZHrOZP().LoadValues();
    EXPECT_EQ(PageText(fMZHrOZP(), "prijm2"), "Malá"_cp);
    EXPECT_EQ(PageText(fMZHrOZP(), "prijm3"), "Svoboda");
}

// "Ručním výběrem pracovníků": the list offered with the notice's marks, the
// user unmarks the first and marks the last; a hire gives its registration
// alone, anyone else a deregistration, "O" only for a leave in the month.
// The sheet prints its lines over the page.
TEST_F(BulkNoticeRun, PickedByHandFromTheMarkedList) {
    std::vector<std::string> lines;
    std::string pdf;
    rig.script.Key(kVkDown).Key(kVkReturn).Key(kVkHome).Key(kVkReturn);
    rig.script.Type("03").Key(kVkDown).Type("2026").Key(kVkReturn);
    // The list: 00001 unmarked, 00006 marked.
    rig.script.Key(kVkHome).Key(kVkInsert).Key(kVkEnd).Key(kVkInsert).Key(kVkEscape);
    rig.script.Then([&] {
        for (int n = 1; n <= 4; ++n)
            lines.push_back(Cat(PageText(fMZHrO(), Cat("k", n)), PageText(fMZHrO(), Cat("prijm", n))));
    })
        .Then([&] { pdf = fMZHrO().PrintPage().pdf; })
        .Key(kVkEscape)
        .Type("n");
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(lines, (std::vector<std::string>{"OMalá"_cp, "PKučera"_cp, " Němec"_cp, " Svoboda"}));
    EXPECT_NE(messages_.messages().front().find("upravte podle sebe"), std::string::npos);
    const std::string printed = PdfTextOf(dir_ / pdf);
    for (const char* name : {"Svoboda", "Pardubice", "27483151"})
        EXPECT_NE(WithoutBlanks(printed).find(name), std::string::npos) << name;
}

// A line whose date is no day, or a line of the file without its date:
// neither the insurer's file nor the print is made, one message names every
// such line and the date of filling, and the file of an earlier export
// stays. Corrected, the file carries each line's day.
TEST_F(BulkNoticeRun, NoFileAndNoPrintWhileALinesDateIsNoDay) {
    Write("c/2748315100.txt", "earlier\r\n");
    const struct {
        const char *jm, *dat, *me, *ro;
    } lines[] = {{"Petr", "31", "02", "2025"}, {"Eva", "xx", "02", "2025"}, {"Jan", "10", "03", "2025"}, {"Ida", "", "", ""}};
    TfBulkNoticePage& page = fMZHrO();
    std::vector<std::string> said;
    std::string pdf = "-";
    rig.script
        .Then([&] {
            for (int n = 1; n <= 4; ++n) {
                const auto& l = lines[n - 1];
                const std::pair<const char*, const char*> boxes[] = {{"k", "P"},       {"prijm", "Novak"}, {"jm", l.jm},
                                                                     {"dat", l.dat}, {"me", l.me},         {"ro", l.ro}};
                for (const auto& [box, text] : boxes) SetPageText(page, Cat(box, n), text);
            }
            SetPageText(page, "dne", "30");
            SetPageText(page, "ednem", "02");
            SetPageText(page, "edner", "2026");
            messages_.clear();
            page.ExportForInsurer();
            pdf = page.PrintPage().pdf;
            said = messages_.messages();
            EXPECT_EQ(Read("c/2748315100.txt"), "earlier\r\n");
            // Corrected, into a place where no earlier file waits.
            std::filesystem::remove(dir_ / "c" / "2748315100.txt");
            SetPageText(page, "dat1", "28");
            SetPageText(page, "dat2", "1");
            SetPageText(page, "dat4", "15");
            SetPageText(page, "me4", "3");
            SetPageText(page, "ro4", "2025");
            SetPageText(page, "dne", "27");
        })
        .Then([&] { page.ExportForInsurer(); })
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    page.ShowSheet(true);
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const std::string named =
        "Opravte 1. řádek: datum přihlášení nebo odhlášení (dat1, me1, ro1): není platné datum (31.02.2025)\n"_cp
        "Opravte 2. řádek: datum přihlášení nebo odhlášení (dat2, me2, ro2): není platné datum (xx.02.2025)\n"_cp
        "Opravte datum vyplnění (dne, ednem, edner): není platné datum (30.02.2026)"_cp;
    EXPECT_EQ(said, (std::vector<std::string>{
                        named + "\nVyplňte 4. řádek: datum přihlášení nebo odhlášení (dat4, me4, ro4), soubor nebyl vytvořen."_cp,
                        named + ", tisk nebyl proveden."_cp}));
    EXPECT_EQ(pdf, "");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
    const std::string text = Read("c/2748315100.txt");
    ASSERT_EQ(text.size(), 4u * 140u);
    const char* days[] = {"28022025", "01022025", "10032025", "15032025"};
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(text.substr(n * 140 + 65, 8), days[n]) << n + 1;
}

// A sheet with no line that has a first name has nothing to send: it is
// said, no place is asked, and neither a file nor the page's values are
// written; an earlier file of the name stays.
TEST_F(BulkNoticeRun, NothingToSendWithoutALineThatHasAFirstName) {
    Write("c/2748315100.txt", "earlier\r\n");
    const std::string stored = Exists("data/mzhro.wrk") ? Read("data/mzhro.wrk") : std::string();
    TfBulkNoticePage& page = fMZHrO();
    const struct {
        std::string what, jm, prijm, dat;
    } cases[] = {{"an empty sheet", "", "", ""}, {"names without a first name", "   ", "Novák"_cp, "10"}};
    for (const auto& c : cases) {
        rig.script.Then([&] {
            for (int n = 1; n <= 4; ++n) {
                const std::pair<std::string, std::string> boxes[] = {
                    {"k", c.prijm.empty() ? "" : "P"}, {"prijm", c.prijm}, {"jm", c.jm}, {"dat", c.dat},
                    {"me", c.dat.empty() ? "" : "03"}, {"ro", c.dat.empty() ? "" : "2026"}};
                for (const auto& [box, text] : boxes) SetPageText(page, Cat(box, n), text);
            }
            messages_.clear();
            page.ExportForInsurer();
            EXPECT_EQ(messages_.messages(),
                      std::vector<std::string>{
                          "Není co odeslat: žádný řádek hromadného oznámení nemá vyplněno jméno."_cp})
                << c.what;
        });
        rig.script.Key(kVkEscape);
        page.ShowSheet(true);
        EXPECT_TRUE(rig.script.Finished()) << c.what << " " << rig.script.ItemsLeft();
        EXPECT_EQ(Read("c/2748315100.txt"), "earlier\r\n") << c.what;
        EXPECT_EQ(Exists("data/mzhro.wrk") ? Read("data/mzhro.wrk") : std::string(), stored) << c.what;
    }
}

// The general page's addressee is the insurer chosen, its name over the
// three lines of the heading: each line's key line says it holds a line of
// the insurer's name, as it does.
TEST_F(BulkNoticeRun, TheAddresseeLinesHoldTheInsurersName) {
    const std::pair<const char*, std::string> lines[] = {
        {"Edit1", "Vojenská zdravotní"_cp}, {"Edit2", "pojišťovna"_cp}, {"Edit3", "České republiky           ."_cp}};
    rig.script.Resize({80, 24});
    // "Údaji z pracovníků", the second insurer, March 2026.
    rig.script.Key(kVkReturn).Key(kVkHome).Key(kVkDown).Key(kVkReturn);
    rig.script.Type("03").Key(kVkDown).Type("2026").Key(kVkReturn);
    for (int n = 0; n < 3; ++n) {
        const auto& [box, holds] = lines[n];
        rig.script
            .Then([&] {
                ASSERT_EQ(rig.app.ActiveForm(), &fMZHrO());
                EXPECT_EQ(CutBlanks(PageText(fMZHrO(), box)), holds) << box;
                ASSERT_TRUE(fMZHrO().FindControl(box)->SetFocus()) << box;
            })
            .Then([&, n] {
                EXPECT_TRUE(rig.script.Shows(std::string(box) + ": adresát: název zdravotní pojišťovny, "_cp +
                                             std::to_string(n + 1) + ". řádek"_cp))
                    << rig.script.ScreenText();
            });
    }
    rig.script.Key(kVkEscape).Type("n");
    RunCommand();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
}

}  // namespace
}  // namespace zido::testing

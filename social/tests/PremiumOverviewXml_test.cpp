// The PVPOJ files of the overview pages of 2020, 2021 and 2023: each written
// from a page as the button writes it, byte for byte against its expected
// file and well-formed; the employees with the discount; the whole amounts;
// a file that cannot be written and a missing discount list.
//
// The published standalone PVPOJ schemas of 2020 to 2023 are not among the
// schemas kept for the tests, so the expected files follow the layout of
// the form's filing element by element.
#include "social/PremiumOverviewXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "closing/ClosingFiles.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkEscape;

// The month's values as the closing leaves them, with a company name that
// needs escaping and an employer's premium corrected by hand.
std::string ValuesFile(const std::string& period, const std::string& extra) {
    return "ekod : 123\r\nemmrrrr : " + period + "\r\neossz : OSSZ Praha 1  \r\nenazev : Ryba & <Syn> s.r.o.  \r\n"
           "eico : 274 83 151\r\nevs : 6041234567\r\neulice : " + "Dlouhá"_cp + "  \r\necdomu : 12/3\r\n"
           "eobec : Praha\r\nepsc : 110 00\r\nevz : 100000\r\neodv : 7100\r\neodvfirma : 12345,60\r\n"
           "ebanka : 123/0100\r\neprijm : " + "Nováková"_cp + "\r\nejm : Jana\r\netel : 777 123 456\r\n"
           "email : mzdy@ryba.cz\r\nedatvypl : 05.03.23\r\n" + extra;
}

tDiscountListEntry Discounted(const char* no, const std::string& name, long double base, long double hours,
                              const char* reason, const char* text = "") {
    tDiscountListEntry e{};
    e.personalNo = no;
    e.name = FitText(name, 30);
    e.birthDate = "03091992";
    e.birthNumber = "9209033383";
    e.base = Real48(base);
    e.hours = Real48(hours);
    e.reason = reason;
    e.text = FitText(text, 50);
    return e;
}

class PvpojXml : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        fs::create_directories(dir_ / "mz8");
        Write("mz8/PODANI.PAR",
              "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n");
        ResetFolderCaches();
        InstallPremiumOverviews();
        for (Tfmzsp* page : {&fmzsp2020(), &fmzsp2021(), &fmzsp2023()}) page->ForgetPageImage();
        previous_ = os::SetBrowserOpener([this](std::string_view a) { opened_.emplace_back(a); });
    }
    void TearDown() override {
        os::SetBrowserOpener(previous_);
        SoubTest::TearDown();
    }
    // The page of the period shown, "Vytvoř XML" pressed, the place taken
    // as offered, the offer answered, the page left.
    void Press(Handover<handover::Action> handover, const char* period, const std::vector<int>& offer) {
        SetOverviewPeriod(period);
        rig.script.Then([this] {
            auto* page = dynamic_cast<Tfmzsp*>(rig.app.ActiveForm());
            ASSERT_NE(page, nullptr);
            page->FindControl("bxml")->Click();
        });
        rig.script.Key(FunctionKey(2));
        for (int key : offer) rig.script.Key(key);
        rig.script.Key(kVkEscape);
        (*Modules().Find(handover))();
        EXPECT_TRUE(rig.script.Finished());
        ParFlush();
    }
    static std::string Expected(const std::string& name) {
        return FileContent(std::string(ZIDO_SOCIAL_TEST_FOLDER) + "/" + name);
    }
    bool WellFormed(const std::string& rel) const {
        return std::system(("xmllint --noout " + (dir_ / rel).string()).c_str()) == 0;
    }
    os::BrowserOpener previous_;
    std::vector<std::string> opened_;
};

TEST_F(PvpojXml, EachGenerationWritesItsFile) {
    struct Case {
        Handover<handover::Action> page;
        const char* period;
        std::string values;
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {handover::kPremiumOverview2020, "0720", ValuesFile("072020", "es : cr\r\neano : X\r\nsvzantivirus : 52253,9\r\n"),
         "c/pvpoj20.xml", "pvpoj2020.expected.xml"},
        // Without the reduced base the "N" line alone.
        {handover::kPremiumOverview2020, "0820", ValuesFile("082020", "es : SK \r\neano :  \r\nsvzantivirus : 5000\r\n"),
         "c/pvpoj20.xml", "pvpoj2020n.expected.xml"},
        {handover::kPremiumOverview2021, "0321", ValuesFile("032021", "epocet_izol : 3\r\neizolacka : 1500,5\r\n"),
         "c/pvpoj16.xml", "pvpoj2021.expected.xml"},
        // Two employees counted: the list's employee without a sheet this
        // month (no base) and the one the net run dropped are not listed.
        {handover::kPremiumOverview2023, "0223",
         ValuesFile("022023", "evz_zachranari : 20000\r\nepoj_zachranari : 5960\r\nepocet_sleva : 2\r\n"
                              "evz_sleva : 45001\r\n"),
         "c/pvpoj16.xml", "pvpoj2023.expected.xml"},
    };
    Write("data/Slevy2302.dta",
          std::string(BytesOf(std::vector<tDiscountListEntry>{
              Discounted("00001", "Nová Jana Ing."_cp, 20000, 4, "A"),
              Discounted("00002", "Bez Listu", 0, 8, "B"),
              Discounted("00003", "Vyřazený Petr"_cp, 30000, 8, "C", "                              XXX"),
              Discounted("00004", "Dlouhý,Karel"_cp, 25001.4L, 0, "G")})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        fs::remove(dir_ / c.file);
        // Each page with its own name offered: the name is kept for all three.
        Write("data/MZ.PAR", "");
        Write("data/mzsp" + std::string(c.period) + ".dta", c.values);
        ResetKeyFiles();
        Press(c.page, c.period, {kVkEscape});
        ASSERT_TRUE(Exists(c.file));
        EXPECT_EQ(Read(c.file), Expected(c.expected));
        EXPECT_TRUE(WellFormed(c.file));
    }
    const std::string mz = DataPath("MZ.PAR");
    EXPECT_EQ(ParGet(mz, "_nazev") + "|" + ParGet(mz, "PVPOJ15_disk") + "|" + ParGet(mz, "PVPOJ15_adres"),
              "pvpoj16|c|");  // as the 2023 page offered it
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(messages_.messages().size() == 3u) << "each missing image said once";
}

// A count above 0 with no one counted on the list (every one dropped by
// the net run, or without a base this month): the block is there, empty.
TEST_F(PvpojXml, NoOneCountedOnTheListLeavesTheBlockEmpty) {
    Write("data/mzsp0323.dta", ValuesFile("032023", "epocet_sleva : 1\r\nevz_sleva : 20000\r\n"));
    Write("data/Slevy2303.dta", std::string(BytesOf(std::vector<tDiscountListEntry>{
                                    Discounted("00003", "Vyřazený Petr"_cp, 30000, 8, "C",
                                               "                              XXX"),
                                    Discounted("00002", "Bez Listu", 0.1L, 8, "B")})));
    Press(handover::kPremiumOverview2023, "0323", {kVkEscape});
    const std::string file = Read("c/pvpoj16.xml");
    EXPECT_NE(file.find("</datumVyplneni>\r\n            <slevaZamestnanci>\r\n            </slevaZamestnanci>\r\n"
                        "</prehled>"),
              std::string::npos)
        << file;
}

TEST_F(PvpojXml, TheOfferOpensTheEPortal) {
    Write("data/mzsp0321.dta", ValuesFile("032021", ""));
    Press(handover::kPremiumOverview2021, "0321", {forms::kVkDown, forms::kVkReturn});
    EXPECT_TRUE(Exists("c/pvpoj16.xml"));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://ep.example/"});
}

// A date the file would carry as none is named, the filling date by its
// box and a birth date by the employee, and nothing is written.
TEST_F(PvpojXml, ADateThatIsNoneIsNamedAndNothingWritten) {
    struct Case {
        const char* what;
        std::string values;
        tDiscountListEntry listed;
        std::string_view named;
    };
    tDiscountListEntry unborn = Discounted("00005", "Bezdatá Ema"_cp, 20000, 4, "A");
    unborn.birthDate = "00000000";
    std::string undated = ValuesFile("022023", "epocet_sleva : 1\r\nevz_sleva : 20000\r\n");
    undated.replace(undated.find("05.03.23"), 8, "        ");
    const Case cases[] = {
        {"no filling date", undated, Discounted("00001", "Nová Jana"_cp, 20000, 4, "A"),
         "Údaj \"edatvypl: datum vyplnění\" neobsahuje platné datum ()"_cpv},
        {"an employee without a birth date", ValuesFile("022023", "epocet_sleva : 1\r\nevz_sleva : 20000\r\n"),
         unborn, "Os.č. 00005 Bezdatá Ema: chybí platné datum narození (Datum nar. 00000000)"_cpv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("data/mzsp0223.dta", c.values);
        Write("data/Slevy2302.dta", std::string(BytesOf(std::vector<tDiscountListEntry>{c.listed})));
        Write("c/pvpoj16.xml", "old");
        messages_.clear();
        Press(handover::kPremiumOverview2023, "0223", {'A'});  // even when it may be replaced
        EXPECT_EQ(Read("c/pvpoj16.xml"), "old");
        ASSERT_FALSE(messages_.messages().empty());
        EXPECT_NE(messages_.messages().back().find(c.named), std::string::npos) << messages_.messages().back();
        EXPECT_NE(messages_.messages().back().find("nebyl vytvořen"_cp), std::string::npos);
    }
    EXPECT_TRUE(opened_.empty());
}

// Nothing is written without the month's discount list or where the folder
// cannot take the file: an earlier file stays, the user is told, and
// nothing is offered.
TEST_F(PvpojXml, NothingWrittenKeepsTheEarlierFile) {
    Write("data/mzsp0223.dta", ValuesFile("022023", "epocet_sleva : 1\r\nevz_sleva : 20000\r\n"));
    Write("c/pvpoj16.xml", "old");
    Press(handover::kPremiumOverview2023, "0223", {'A'});  // even when it may be replaced
    EXPECT_EQ(Read("c/pvpoj16.xml"), "old");
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_NE(messages_.messages().back().find("Slevy2302.dta"), std::string::npos) << messages_.messages().back();

    Write("data/mzsp0321.dta", ValuesFile("032021", ""));
    ParSet(DataPath("MZ.PAR"), "PVPOJ15_adres", "NOFOLDER\\DEEP\\");
    ParSet(DataPath("MZ.PAR"), "_nazev", "pvpoj16");
    ParFlush();
    Write("c/NOFOLDER/x", "");
    fs::remove_all(dir_ / "c" / "NOFOLDER");
    Press(handover::kPremiumOverview2021, "0321", {});
    EXPECT_FALSE(Exists("c/NOFOLDER/DEEP/pvpoj16.xml"));
    EXPECT_NE(messages_.messages().back().find("NOFOLDER"), std::string::npos) << messages_.messages().back();
    EXPECT_TRUE(opened_.empty());
}

TEST(PvpojWhole, TheIntegerPartOfTheTypedAmount) {
    const std::pair<const char*, const char*> cases[] = {
        {"12345,60", "12345"}, {"12345.99", "12345"}, {"", "0"}, {"  700 ", "700"}, {"abc", "0"}, {"-250,5", "-250"},
    };
    for (const auto& [typed, written] : cases) EXPECT_EQ(PvpojWhole(typed), written) << typed;
}

}  // namespace
}  // namespace zido::testing

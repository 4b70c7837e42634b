// A company of one's own from two empty folders, the station's working
// folder and its data folder, through the program's own start and main
// window as the README's section "A new company from an empty folder" leads
// a newcomer: the station's first start, the company record with its bank
// account and the chart of accounts, the place of work, the cards with
// their pay point, the tax credits generated, the payout accounts, the
// declarations, the gross wages of November 2026, the net-wage run, the
// bank file, the closing with its backup, the registrations and the unified
// report. Nothing is typed in "Úprava dat pro JMHZ": the report is valid
// against the published schema as the month left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/Modules.h"
#include "app/shell/Prog_entry.h"
#include "net/SheetLine.h"
#include "payments/LevyAccount.h"
#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "platform/os/clock.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "tax/MZPROHL.h"
#include "tools/demodata/tests/year_windows.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using namespace forms;

int Count(const std::string& text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The row of "11 - dohoda o provedení práce" in the list of the kinds of
// activity.
constexpr int kAgreementToPerformWork = 29;

class NewCompany : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ClearModules();
        // The station's folder names its data folder and the program's, and
        // maps its drives C: and A: to folders of its own, as the README has
        // a newcomer make them.
        fs::create_directories(dir_ / "data");
        fs::create_directories(dir_ / "c");
        fs::create_directories(dir_ / "a");
        Write("data.adr", (dir_ / "data" / "").string() + "\n");
        // The program folder is the delivered one, copied: the town added to
        // its list of municipalities stays in the test's folder.
        fs::copy(ZIDO_PROGRAM_FOLDER, dir_ / "prog", fs::copy_options::recursive);
        Write("prog.adr", (dir_ / "prog").string() + "\r\n");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\nA:  " + (dir_ / "a").string() + "\n");
    }

    // Keys each followed by a short wait for the window they open.
    void Keys(std::initializer_list<int> keys) {
        for (int key : keys) s_.Key(key).Wait(20);
    }
    // A field of the waiting edit window: its text taken back, the value
    // typed, and the next field taken with the arrow down.
    void Field(const std::string& field, const std::string& text, bool leave = true) {
        s_.Click(field).Wait(20).Key(kVkEnd);
        for (int i = 0; i < 30; ++i) s_.Key(kVkBack);
        s_.Type(text);
        if (leave) s_.Key(kVkDown).Wait(20);
    }
    // Values typed into the fields that follow one another from the current
    // one, each left with the arrow down.
    void Down(std::initializer_list<std::string> values) {
        for (const std::string& v : values) s_.Type(v).Key(kVkDown).Wait(20);
    }

    // "Prohlášení k dani ": the year as offered, the company record, and
    // the list of the employees, whose declarations `declare` makes.
    void Declarations(const std::function<void()>& declare) {
        s_.Click("bprohlkdani").Wait(20);
        Keys({FunctionKey(2)});
        declare();
        Keys({kVkEscape});
    }

    // The company record ("Údaje pro mzdy o vlastní firmě"), first shown by
    // "Prohlášení k dani ": the firm, its bank account with the chart of
    // accounts made from it, its IČO and social-security symbol, the pay
    // day and the place of work.
    void CompanyRecord() {
        Field("Edit1", "Nová dílna s.r.o."_cp);
        Field("Edit2", "Husova 12");
        Field("Edit3", "Chrudim");
        Field("Edit4", "53701");
        // "Název banky": Enter opens the firm's own accounts ("Bankovní
        // konta"), F4 a new one; Enter on its posting account opens the
        // chart of accounts ("Účetní osnova"), empty at first.
        s_.Click("Edit6").Wait(20).Key(kVkReturn).Wait(20).Key(FunctionKey(4)).Wait(20);
        Down({"KB", "Komerční banka"_cp, "1234567936", "0100", "KOMBCZPP", "", "CZK"});
        Keys({kVkReturn});
        // The accounts the delivered payroll-sheet keys book to.
        const std::pair<const char*, std::string> accounts[] = {
            {"211000", "Pokladna"},
            {"221000", "Bankovní účty"_cp},
            {"331000", "Zaměstnanci"_cp},
            {"333000", "Ost. závazky vůči zaměstnancům"_cp},
            {"335000", "Pohledávky za zaměstnanci"_cp},
            {"336100", "Sociální zabezpečení"_cp},
            {"336200", "Zdravotní pojištění"_cp},
            {"342000", "Ostatní přímé daně"_cp},
            {"379000", "Jiné závazky"_cp},
            {"512000", "Cestovné"_cp},
            {"521000", "Mzdové náklady"_cp},
            {"523000", "Odměny členům orgánů"_cp},
            {"524000", "Zákonné sociální pojištění"_cp},
            {"525000", "Ostatní sociální pojištění"_cp},
            {"527000", "Zákonné sociální náklady"_cp},
        };
        for (const auto& [account, name] : accounts) {
            s_.Key(FunctionKey(4)).Wait(20).Type(account).Key(kVkDown).Type(name);
            Keys({FunctionKey(2)});
        }
        // The bank's posting account taken from the chart (its second row),
        // the account saved and chosen.
        Keys({kVkHome, kVkDown, kVkReturn, FunctionKey(2), kVkReturn});
        Field("Edit11", "25596641");
        Field("Edit12", "CZ25596641");
        Field("Edit13", "5311234567");
        Field("Edit15", "15");
        Field("Edit20", "Chrudim");
        // The place of work: "Seznam obcí" holds Prague only; F4 adds the
        // town with its code, Enter takes it.
        s_.Click("Edit23").Wait(20).Key(kVkReturn).Wait(20).Key(FunctionKey(4)).Wait(20);
        Down({"571164", "Chrudim"});
        s_.Type("571164");
        Keys({FunctionKey(2), kVkReturn, FunctionKey(2)});
    }

    // A card of "Pracovnici" (F4 in the current employees): the fields the
    // month needs; the pay point and the kind of activity from their lists.
    struct Card {
        std::string personalNo, name, sex, birthDate, suffix, street, pay, payMethod, grossMethod;
        int kind;  // the row of the kind of activity in its list
        std::string taxMethod, dailyHours, workload, isco, child, childBirthNo, until;
    };
    void TypeCard(const Card& c, bool firstCard) {
        Keys({FunctionKey(4)});
        Field("Edit1", c.personalNo);
        Field("Edit2", c.name);
        Field("Edit3", c.sex);
        Field("Edit4", c.birthDate);
        Field("Edit5", c.suffix);
        Field("Edit6", c.street);
        Field("Edit7", "Chrudim");
        Field("Edit8", "53701");
        if (firstCard) {
            // The pay points are empty at first: Enter on "Výpl.m." opens
            // them, F4 adds one, Enter takes it.
            s_.Click("Edit10").Wait(20).Key(kVkReturn).Wait(20).Key(FunctionKey(4)).Wait(20);
            s_.Type("01").Key(kVkDown).Type("Banka");
            Keys({FunctionKey(2), kVkReturn});
        } else {
            Field("Edit10", "01");
        }
        Field("Edit11", "01");
        Field("Edit12", "01112026");
        Field("Edit19", c.pay);
        Field("Edit32", c.payMethod);
        Field("Edit33", c.grossMethod);
        Field("Edit34", "01");
        // Leaving the insurer enters the kind of activity: Enter offers its
        // list and then its options (none).
        s_.Key(kVkReturn).Wait(20).Key(kVkHome);
        for (int i = 1; i < c.kind; ++i) s_.Key(kVkDown);
        Keys({kVkReturn, FunctionKey(2)});
        // An agreement to perform work asks for its code as offered.
        if (c.kind == kAgreementToPerformWork) Keys({kVkReturn});
        Field("Edit36", c.taxMethod);
        if (!c.dailyHours.empty()) Field("Edit38", c.dailyHours);
        if (!c.workload.empty()) Field("Edit101", c.workload);
        Field("Edit67", c.isco);
        if (!c.child.empty()) {
            Field("Edit52", c.child);
            Field("Edit53", c.childBirthNo);
        }
        if (!c.until.empty()) Field("Edit63", c.until, false);
        Keys({FunctionKey(2)});
    }

    // A declaration of the employee on row `row` of the list: the form is
    // filled from the card; the child's order typed; saved on the second
    // page ("Ulož data z tiskopisu").
    void Declare(int row, bool child) {
        Keys({kVkHome});
        for (int i = 1; i < row; ++i) s_.Key(kVkDown);
        Keys({kVkReturn});
        if (child) Field("eu1", "1", false);
        Keys({kVkEscape});
        // The second page stands beside the first, which keeps the keys:
        // its button is pressed as the page's own tests press it.
        s_.Then([] { fmzprohl2().buloz.Click(); });
        Keys({kVkEscape});
    }

    // The net pay of every employee in whole crowns: cash (key 400) or to
    // the account (key 385).
    std::map<std::string, double> NetPays() const {
        std::map<std::string, double> pays;
        for (const tSheetLine& l : RecordsOfFile<tSheetLine>(dir_ / "data" / std::string(kSheetFile)))
            if (l.key == 385 || l.key == 400) pays[l.personalNo.str()] += std::round(static_cast<double>(l.amount));
        return pays;
    }

    std::map<std::string, double> netPays_;
    os::ManualClock clock_{{2026, 12, 7, 8, 0, 0, 0}};
    os::ScopedClock useClock_{clock_};
    ScopedModules modules_;
    ScriptFrontEnd s_;
};

TEST_F(NewCompany, FromEmptyFoldersTheFirstMonthGivesItsNetPaysAndAValidUnifiedReport) {
    // The station's first start: number 1, user 01, as offered.
    Keys({FunctionKey(2)});
    // The company record, first at the declarations, with no employee yet.
    Declarations([this] { CompanyRecord(); });

    // The three employees: a full-time monthly salary with a child, a
    // part-timer by the hour, an agreement to perform work (without the
    // declaration, taxed by withholding).
    s_.Click("Button2").Wait(20).Click("rbVyber1").Key(kVkReturn).Wait(20);
    TypeCard({"00001", "Dvořák Petr"_cp, "0", "15031985", "1008", "Palackého 5"_cp, "42000", "1", "1", 1, "0",
              "8", "40", "72221", "*Dvořák Jan"_cp, "180512/1010", ""},
             true);
    TypeCard({"00002", "Nováková Jana"_cp, "1", "22071990", "1008", "Husova 8", "180", "1", "2", 1, "0", "4",
              "20", "52230", "", "", ""},
             false);
    // The agreement's card asks for its end.
    TypeCard({"00003", "Černý Tomáš"_cp, "0", "08041996", "1003", "Nerudova 3", "9000", "1", "0",
              kAgreementToPerformWork, "1", "", "", "93290", "", "", "30112026"},
             false);
    Keys({kVkEscape});

    // The tax credits generated from the cards (Ctrl+G), as the year's
    // amounts offer them.
    s_.Click("Button4").Wait(20);
    Keys({kCtrlCode + 'G', FunctionKey(2), kVkReturn, kVkEscape});
    // The payout accounts.
    s_.Click("Button3").Wait(20);
    for (const auto& [pn, account, bank] : {std::tuple{"00001", "1234567899", "0800"},
                                            std::tuple{"00002", "1234567901", "0100"},
                                            std::tuple{"00003", "1234567928", "0300"}}) {
        s_.Key(FunctionKey(4)).Wait(20).Type(pn).Key(kVkDown).Type(account).Key(kVkDown).Type(bank);
        Keys({FunctionKey(2)});
    }
    Keys({kVkEscape});
    // The declarations of the two who signed one: the company record as it
    // stands, then each employee's form.
    Declarations([this] {
        Keys({FunctionKey(2)});
        Declare(1, true);
        Declare(2, false);
    });

    // November's gross wages: the month typed, the automatic lines (no
    // absences: go on), the agreement's line typed (type 40: its hours,
    // the amount of the card).
    s_.Click("BHM").Wait(20).Key(kVkEnd).Key(kVkBack).Key(kVkBack).Type("11").Key(kVkDown).Key(kVkDown);
    Keys({FunctionKey(2), FunctionKey(7), 'A'});
    s_.Key(FunctionKey(4)).Wait(20).Type("00003").Key(kVkDown).Type("40").Key(kVkDown).Wait(20);
    s_.Key(kVkDown).Type("30").Key(kVkDown);
    Keys({FunctionKey(2), FunctionKey(2), FunctionKey(2), kVkEscape});

    // The net-wage run: the company record, the payslips one to a sheet,
    // yes to the two bank files; the protocol of the health bases below the
    // minimum (the part-timer) looked at.
    // The hourly worker's holiday of 17 November is paid from his average,
    // which his card does not hold yet: the run names it and goes on on Yes.
    s_.Click("BCM").Wait(20);
    Keys({kVkReturn, 'A', FunctionKey(2), FunctionKey(2), FunctionKey(2), 'A', 'A', kVkEscape});
    s_.Then([this] { netPays_ = NetPays(); });

    // The ČSOB file: its header typed, the file copied to A:.
    s_.Click("bIPB").Wait(20).Key(kVkDown);
    Down({"000001", "151226", "001", "0100", "1234567936", "0025596641", "NOVA DILNA SRO", "0001", "001", "999"});
    Keys({FunctionKey(2), FunctionKey(2), kVkEscape});

    // The closing: its backup onto C:, the company record as it stands, the
    // company's data for the social-security administration with its office
    // typed, the month confirmed, its two reports looked at.
    s_.Click("BNR").Wait(20).Key(kVkEnd).Key(kVkBack).Type("C");
    Keys({kVkReturn, kVkEscape, kVkEscape});
    Field("eDotazy9", "OSSZ Chrudim");
    Field("eDotazy10", "531", false);
    Keys({FunctionKey(2), FunctionKey(2), kVkEscape, kVkEscape});

    // The registrations of the three starts: each filled from the card
    // (F5), all into the file for the administration on C:, not sent yet.
    s_.Click("bNempoj").Wait(20);
    Keys({FunctionKey(2), FunctionKey(2)});
    for (const char* pn : {"00001", "00002", "00003"}) {
        s_.Key(FunctionKey(4)).Wait(20).Type(pn);
        Keys({FunctionKey(5), FunctionKey(2)});
    }
    Keys({kCtrlCode + FunctionKey(7), FunctionKey(2), FunctionKey(2)});
    s_.Click("rbVyber3").Key(kVkReturn).Wait(20);
    Keys({kVkEscape});

    // The unified report of November from its item file, regular, onto C:.
    s_.Click("bjmhz").Wait(20).Click("eSoub").Key(kVkEnd);
    for (int i = 0; i < 20; ++i) s_.Key(kVkBack);
    s_.Type("JHVyk2611.DTA").Key(kVkReturn).Wait(20);
    Keys({FunctionKey(2), FunctionKey(2)});
    s_.Click("rbVyber3").Key(kVkReturn).Wait(20);
    s_.Key(kVkEscape);

    RegisterBuiltModules();
    std::vector<std::string> messages;
    try {
        RunProgram(s_, [&messages](std::string_view text) { messages.emplace_back(text); });
    } catch (const ScriptError& e) {
        FAIL() << e.what() << "\n" << s_.ScreenText();
    }
    ASSERT_TRUE(s_.Finished()) << s_.ScreenText();

    // Every net pay of the month to the crown: 42 000 less the insurance
    // and the advance after both credits; 80 h x 180 less the insurance
    // (the tax is below the credit); the agreement less its 15 % withheld.
    EXPECT_EQ(netPays_, (std::map<std::string, double>{{"00001", 34665}, {"00002", 12729}, {"00003", 7650}}));
    // The run said it was done; the chart of accounts held every account
    // it checked.
    EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                           [](const std::string& m) {
                               return m.find("Čisté mzdy za 11/2026 jsou zpracovány. Spočteno pracovníků: 3."_cp) !=
                                      std::string::npos;
                           }),
              messages.end());
    for (const std::string& m : messages) {
        EXPECT_EQ(m.find("není v C10"_cp), std::string::npos) << Cp1250ToUtf8(m);
        EXPECT_EQ(m.find("Nenašel jsem číselník"_cp), std::string::npos) << Cp1250ToUtf8(m);
    }
    // The declarations of the two who signed, the child's credit claimed
    // as the first child's; none of the agreement worker's.
    EXPECT_EQ(ParGet(DataPath("prohl00001.dta"), "eslevapopl"), "X");
    EXPECT_EQ(CutBlanks(ParGet(DataPath("prohl00001.dta"), "eu1")), "1");
    EXPECT_EQ(ParGet(DataPath("prohl00002.dta"), "eslevapopl"), "X");
    EXPECT_FALSE(fs::exists(dir_ / "data" / "prohl00003.dta"));
    // The month is closed, its levies in the levy accounts.
    const fs::path data = dir_ / "data";
    const tProcessingStage stage = RecordsOfFile<tProcessingStage>(data / std::string(kStageFile)).at(0);
    EXPECT_EQ(stage.stage.str() + stage.month.str() + stage.year.str() + stage.step, "NR112026P");
    std::map<std::string, double> levies;
    for (const tLevyAccount& a : RecordsOfFile<tLevyAccount>(data / std::string(kLevyFile)))
        levies[a.code.str()] = std::round(static_cast<double>(a.amount));
    EXPECT_EQ(levies["DANZ"], 2463);
    EXPECT_EQ(levies["DANS"], 1350);
    EXPECT_EQ(levies["SOCP"], 17993);
    // The backup on C:, the bank file's copy on A: with the three payments
    // in hundredths.
    EXPECT_TRUE(fs::exists(dir_ / "c" / "or3" / "ZIDO" / "kopie.001"));
    std::string kpc;
    for (const auto& entry : fs::directory_iterator(dir_ / "a")) kpc += FileContent(entry.path());
    for (const char* payment : {"1234567899 3466500 00001", "1234567901 1272900 00002", "1234567928 765000 00003"})
        EXPECT_NE(kpc.find(payment), std::string::npos) << payment;

    // The registrations and the unified report on C:, each valid against
    // its published schema; the report has a form for each of the three,
    // no earnings of a person with a disability, the month's advance tax.
    const std::string schemas = ZIDO_JMHZ_SCHEMAS;
    const fs::path registrations = dir_ / "c" / "prihl_JMHZ.xml", report = dir_ / "c" / "prsocp_JMHZ.xml";
    EXPECT_EQ(std::system(("xmllint --noout --schema " + schemas + "/regzec/REGZEC25.xsd " + registrations.string())
                              .c_str()),
              0);
    const std::string starts = FileContent(registrations);
    EXPECT_EQ(Count(starts, "<employee "), 3);
    EXPECT_EQ(Count(starts, "dep=\"531\""), 3);
    EXPECT_EQ(std::system(("xmllint --noout --schema " + schemas + "/jmhzPodani.xsd " + report.string()).c_str()), 0);
    const std::string xml = FileContent(report);
    for (const std::string& surname : {"Dvořák"_cp, "Nováková"_cp, "Černý"_cp})
        EXPECT_NE(xml.find(Cp1250ToUtf8(surname)), std::string::npos) << Cp1250ToUtf8(surname);
    EXPECT_EQ(xml.find("vydelekOZP"), std::string::npos);
    // Each form's place of work is the company record's.
    EXPECT_EQ(Count(xml, "<form:kodObce>571164</form:kodObce>"), 3);
    EXPECT_NE(xml.find("<so:danZalohaPoSleve>2463</so:danZalohaPoSleve>"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "c" / "prsocp_JMHZ.ZIP"));
}

}  // namespace
}  // namespace zido::testing

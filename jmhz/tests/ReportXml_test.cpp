// The monthly report's XML from the template matrices: the fill and the
// pruning by their rules, then whole builds over small item files checked
// against the published schema, byte for byte where the document is fixed,
// and the failures that must leave the old output whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

#include "closing/tests/closing_fixture.h"
#include "jmhz/JHxml.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"
#include "ui/dialogs/Vyber_.h"
#include "services/common/ModuleRegistry.h"
#include "social/SocialInsuranceList.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

template <class T>
std::vector<T> ReportRecordsOf(const std::string& bytes) {
    std::vector<T> v(bytes.size() / sizeof(T));
    if (!v.empty()) std::memcpy(static_cast<void*>(v.data()), bytes.data(), v.size() * sizeof(T));
    return v;
}

const tJmhzConcepts kReportRuleConcepts = {
    {"10001", {.mandatory = true, .defaultValue = "0", .summary = false, .inMonthlyReport = true, .xmlName = ""}},
    {"10002", {.mandatory = false, .defaultValue = "", .summary = false, .inMonthlyReport = true, .xmlName = ""}},
    {"10003", {.mandatory = true, .defaultValue = "", .summary = false, .inMonthlyReport = true, .xmlName = ""}},
};

TEST(ReportTemplateFill, LinesOfATemplateBecomeLinesOfTheFragment) {
    struct Case {
        const char* what;
        Lines tmpl;
        std::vector<tJmhzKeyLine> keys;
        tJmhzFillSwitches switches;
        Lines want;
    };
    const Case cases[] = {
        {"a value fills its element, escaped once",
         {"<a>", "<b> ######## </b>", "<!--10002-->", "</a>"},
         {{"10002", "A & <B> \"c\""}},
         {},
         {"<a>", "<b>A &amp; &lt;B&gt; &quot;c&quot;</b>", "</a>"}},
        {"every element of the ID is filled, the last value wins",
         {"<b> ######## </b>", "<!--10002-->", "<c> ######## </c>", "<!--10002-->"},
         {{"10002", "1"}, {"10002", "2"}},
         {},
         {"<b>2</b>", "<c>2</c>"}},
        {"an empty value of a mandatory element takes its default",
         {"<b> ######## </b>", "<!--10001-->"},
         {{"10001", ""}},
         {},
         {"<b>0</b>"}},
        {"an unfilled placeholder: the default of a mandatory element, else left out with its marker",
         {"<a>", "<b> ######## </b>", "<!--10001-->", "<c> ######## </c>", "<!--10002-->", "</a>"},
         {},
         {},
         {"<a>", "<b>0</b>", "</a>"}},
        {"kept placeholders and comments stay",
         {"<c> ######## </c>", "<!--10002-->"},
         {},
         {.keepPlaceholders = true, .keepComments = true},
         {"<c> ######## </c>", "<!--10002-->"}},
        {"a comment over several lines goes, the person's marker stays",
         {"<a>", "<!-- a note", "over lines -->", "<!--ZAMESTNANEC 1-->", "<!-- one line -->", "</a>"},
         {},
         {},
         {"<a>", "<!--ZAMESTNANEC 1-->", "</a>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FillTemplateLines(c.tmpl, c.keys, kReportRuleConcepts, c.switches, nullptr), c.want);
    }
}

TEST(ReportTemplateFill, TheSummaryNamesThePersonAndAPrimaryRelation) {
    std::string summary;
    FillTemplateLines({"<a>"}, {{"10495", "true"}, {"10054", "Jan"}, {"10053", "Malý"_cp}}, kReportRuleConcepts, {}, &summary);
    EXPECT_EQ(summary, "PRIM:A; JM:Jan; PR:Malý; "_cp);
}

TEST(ReportPruning, EmptyElementsAndTheContainersTheyLeaveEmptyGo) {
    struct Case {
        const char* what;
        Lines in;
        Lines want;
    };
    const Case cases[] = {
        {"an empty element goes, a filled one stays",
         {"<a>", "<b></b>", "<c>1</c>", "</a>"},
         {"<a>", "<c>1</c>", "</a>"}},
        {"containers emptied up the stack",
         {"<a>", "<b>", "<c>", "<d> </d>", "</c>", "</b>", "<e>x</e>", "</a>"},
         {"<a>", "<e>x</e>", "</a>"}},
        {"a wholly empty document part goes whole",
         {"<a>", "<b>", "<c></c>", "</b>", "</a>"},
         {}},
        {"comment lines are passed over and go with their container",
         {"<a>", "<!--10002-->", "<b></b>", "</a>", "<f>", "<g>2</g>", "<!--10003-->", "</f>"},
         {"<f>", "<g>2</g>", "<!--10003-->", "</f>"}},
        {"deeper than twenty containers", Lines(30, "<x>"), Lines(30, "<x>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PruneEmptyElementLines(c.in), c.want);
    }
}

TEST(ReportArchive, TheArchiveIsTheOutputsNameWithZip) {
    EXPECT_EQ(JmhzArchiveName("c:\\VYST\\HL_JMHZ.xml"), "c:\\VYST\\HL_JMHZ.ZIP");
    EXPECT_EQ(JmhzArchiveName("c:\\V.1\\vykaz"), "c:\\V.1\\vykaz.ZIP");
    EXPECT_EQ(JmhzArchiveName("c:\\VYST\\a.b.xml"), "c:\\VYST\\a.b.ZIP");
}

class ReportXml : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        const fs::path tables = dir_ / "prog" / "mz8" / "JMHZ";
        for (const auto& entry : fs::directory_iterator(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ"))
            if (entry.path().extension() == ".MAT" || entry.path().extension() == ".mat")
                fs::copy_file(entry.path(), tables / entry.path().filename());
        fs::create_directories(dir_ / "c" / "VYST");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
    }
    std::string Output() const { return "c:\\VYST\\HL_JMHZ.xml"; }
    fs::path OutputFile() const { return dir_ / "c" / "VYST" / "HL_JMHZ.xml"; }
    fs::path ArchiveFile() const { return dir_ / "c" / "VYST" / "HL_JMHZ.ZIP"; }
    Status Build(const std::vector<tJmhzItem>& items, bool comments = false) {
        WriteItems("JHVYK0326.DTA", items);
        fJHXML().keepComments = comments;
        return fJHXML().BuildReport({.items = DataPath("JHVYK0326.DTA"), .output = Output(), .chosen = {}});
    }
    static bool Valid(const fs::path& file) { return ValidAgainst(file, "jmhzPodani.xsd"); }
    std::string ArchiveListing() const { return JmhzTest::ArchiveListing(ArchiveFile()); }
    std::vector<tEmployee> Employees() {
        tEmployee a = EmployeeRecord("00001", "Müßig Anna–Marie"_cp);
        a.oic = "1234567890";
        tEmployee b = EmployeeRecord("00002", "Beneš & <Syn>"_cp);
        b.birthNoSuffix = "1234";
        return {a, b};
    }
    // Five employees Malá Eva, Evaa, ... with their items added to the
    // month's, both files written.
    void WriteFivePersons(std::vector<tJmhzItem> items) {
        std::vector<tEmployee> staff;
        for (int n = 1; n <= 5; ++n) {
            const std::string no = "0000" + std::to_string(n);
            tEmployee e = EmployeeRecord(no, "Malá Eva"_cp);
            e.oic = no + "00000";
            staff.push_back(e);
            for (const tJmhzItem& i : PersonItems(no, "Malá"_cp, "Eva" + std::string(n, 'a'), true)) items.push_back(i);
        }
        WriteEmployees(staff);
        WriteItems("JHVYK0326.DTA", items);
    }
};

TEST_F(ReportXml, ARegularReportIsValidByteForByteAndPackedAlone) {
    WriteEmployees(Employees());
    std::vector<tJmhzItem> items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Müßig"_cp, "Anna", true)) items.push_back(i);
    for (const tJmhzItem& i : PersonItems("00002", "Beneš"_cp, "Jan", true)) items.push_back(i);
    const Status built = Build(items);
    ASSERT_TRUE(built) << built.error();
    EXPECT_TRUE(Valid(OutputFile()));
    EXPECT_EQ(ReadHost(OutputFile()), ReadHost(fs::path(ZIDO_JMHZ_TEST_FOLDER) / "HL_JMHZ.expected.xml"));
    EXPECT_EQ(ArchiveListing(), "Path = HL_JMHZ.xml\n");
    // The build's own folder is gone; the working folder keeps the
    // extended items for inspection.
    for (const auto& entry : fs::directory_iterator(dir_ / "c" / "VYST"))
        EXPECT_FALSE(entry.is_directory()) << entry.path();
    EXPECT_EQ(fs::file_size(dir_ / "JHVYK1.dta") % sizeof(tJmhzItemEx), 0u);
}

// Values go into the document in UTF-8 whatever letters of the code page
// they hold; a name of letters the schema does not allow in names ("&",
// "<", the en dash) is refused, naming the person, before anything is
// written.
TEST_F(ReportXml, ValuesAreRecodedWholeAndLettersTheSchemaRefusesAreNamed) {
    WriteEmployees(Employees());
    std::vector<tJmhzItem> items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Müßig Šťáva"_cp, "Anna", true)) items.push_back(i);
    ASSERT_TRUE(Build(items));
    const std::string xml = ReadHost(OutputFile());
    EXPECT_NE(xml.find(Cp1250ToUtf8("<form:prijmeni>Müßig Šťáva</form:prijmeni>"_cp)), std::string::npos);
    EXPECT_EQ(std::system(("iconv -f utf-8 -t utf-16 " + OutputFile().string() + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_TRUE(Valid(OutputFile()));

    fs::remove(OutputFile());
    items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Müßig – Beneš & <Syn>"_cp, "Anna", true)) items.push_back(i);
    const Status refused = Build(items);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().find("zaměstnanec 1 Müßig – Beneš & <Syn> Anna (osobní číslo 00001): údaj prijmeni (ID 10053"_cp),
              std::string::npos)
        << Cp1250ToUtf8(refused.error());
    EXPECT_NE(refused.error().find("nemá tvar, který schéma dovoluje (Müßig – Beneš & <Syn>)"_cp), std::string::npos);
    EXPECT_FALSE(fs::exists(OutputFile()));
}

// A person's relations are forms of their own, the primary one first by its
// agreement; children of the primary relation each a part; an employee
// without OIČ is the person of his birth number.
TEST_F(ReportXml, RelationsChildrenAndTheBirthNumberForAMissingOic) {
    std::vector<tEmployee> staff = Employees();
    staff[0].activityKind = "1    ";
    tEmployee agreement = staff[0], another = staff[0];
    agreement.personalNo = "00003";
    agreement.activityKind = "11 D ";
    another.personalNo = "00004";
    another.activityKind = "2    ";
    staff.push_back(agreement);
    staff.push_back(another);
    WriteEmployees(staff);
    std::vector<tJmhzItem> items = ReportItems();
    for (const auto& [no, primary] : {std::pair{"00003", false}, {"00001", true}, {"00004", false}, {"00002", true}})
        for (const tJmhzItem& i : PersonItems(no, "Malá"_cp, "Eva", primary)) items.push_back(i);
    items.push_back(ItemRecord("00001", "", "10453", "false"));
    for (const char* child : {"1", "2", "3"})
        for (const auto& [id, value] : {std::pair{"10431", "Petr"}, {"10432", "Maly"}, {"10433", "2015-01-0"},
                                        {"10439", "false"}, {"10440", "1"}})
            items.push_back(ItemRecord("00001", child, id, std::string(value) + (id == std::string("10433") ? child : "")));
    const Status built = Build(items, true);
    ASSERT_TRUE(built) << Cp1250ToUtf8(built.error());
    const std::string xml = ReadHost(OutputFile());
    EXPECT_TRUE(Valid(OutputFile()));
    auto count = [&xml](std::string_view what) {
        std::size_t n = 0;
        for (std::size_t at = xml.find(what); at != std::string::npos; at = xml.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("<formularOsoby>"), 4u);
    const std::size_t first = xml.find(Cp1250ToUtf8("<!-- ZAMESTNANEC 1 Malá Eva -->"_cp)), second = xml.find(Cp1250ToUtf8("<!-- ZAMESTNANEC 1-01 Malá Eva -->"_cp)),
                      third = xml.find(Cp1250ToUtf8("<!-- ZAMESTNANEC 1-02 Malá Eva -->"_cp)), other = xml.find(Cp1250ToUtf8("<!-- ZAMESTNANEC 2 Malá Eva -->"_cp));
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(other, std::string::npos);
    EXPECT_TRUE(first < second && second < third && third < other);
    // The primary relation's section with its three children of the
    // month's advance (the annual settlement numbers none of them, so it
    // has none); none in the others.
    EXPECT_EQ(count("<form:vyzivovaneDite>"), 3u);
    EXPECT_LT(xml.rfind("<form:vyzivovaneDite>"), second);
    EXPECT_NE(xml.find("<form:datumNarozeni>2015-01-03</form:datumNarozeni>"), std::string::npos);
    // The persons as the extended items name them: OIČ, or the birth number.
    std::set<std::string> persons;
    for (const tJmhzItemEx& x : ReportRecordsOf<tJmhzItemEx>(ReadHost(dir_ / "JHVYK1.dta"))) persons.insert(x.oic.str());
    EXPECT_EQ(persons, (std::set<std::string>{"          ", "1234567890", "8503051234"}));
}

// An agreement to complete a job is insured only in a month whose counted
// income exceeds the limit of the month (act 187/2006 Sb. § 7a; 11 999 in
// 2026): the forms of both months, with the items the social-insurance list
// leaves, are forms the schema takes; the uninsured one states no insured
// days, no base and no period of the pension record, its income as that of
// an uninsured activity.
TEST_F(ReportXml, AnAgreementsFormWithAndWithoutInsurance_187_2006_Section7a) {
    const struct {
        const char* pn;
        const char* what;
        long double gross;
        std::vector<std::string> holds, lacks;
    } cases[] = {
        {"00001", "5 000 in the month: not insured", 5000,
         {"<form:pocetDnu>0</form:pocetDnu>", "<form:prijemNepojistenaCinnost>5000</form:prijemNepojistenaCinnost>"},
         {"<form:kod>", "<form:platnostOd>", "<form:vymerovaciZaklad>12000"}},
        {"00002", "12 000 in the month: insured", 12000,
         {"<form:pocetDnu>31</form:pocetDnu>", "<form:kod>T++</form:kod>",
          "<form:platnostOd>2026-03-01</form:platnostOd>",
          "<form:vymerovaciZaklad>12000</form:vymerovaciZaklad>",
          "<form:prijemNepojistenaCinnost>0</form:prijemNepojistenaCinnost>"},
         {}},
    };
    std::vector<tEmployee> staff = Employees();
    std::vector<tJmhzItem> items = ReportItems();
    std::vector<tSheetLine> lines;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        tEmployee& e = staff[k];
        e.activityKind = "11 T ";
        e.hireDate = "01012025";
        const std::string pn = cases[k].pn;
        lines.push_back(Line(pn, 180, cases[k].gross));
        // The net-wage run counts the agreement's income above the limit
        // in the base.
        if (cases[k].gross > 11999) lines.push_back(Line(pn, 301, cases[k].gross));
        // The list sets the insurance's items.
        for (const tJmhzItem& i : PersonItems(pn, "Malá"_cp, "Eva", true))
            if (i.itemId.view() != "10354" && i.itemId.view() != "10355" && i.itemId.view() != "10356")
                items.push_back(i);
        items.push_back(ItemRecord(pn, "", "10239", "T"));
    }
    WriteEmployees(staff);
    WriteFile("ml.dta", lines);
    WriteItems(JmhzMonthFileName(2026, 3), items);
    ASSERT_TRUE(SocialInsuranceOverview2023(3, 2026, 0.248, DeliveredLaw()));
    fJHXML().keepComments = false;
    const Status built = fJHXML().BuildReport(
        {.items = DataPath(JmhzMonthFileName(2026, 3)), .output = Output(), .chosen = {}});
    ASSERT_TRUE(built) << Cp1250ToUtf8(built.error());
    EXPECT_TRUE(Valid(OutputFile()));
    const std::string xml = ReadHost(OutputFile());
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        // The person's form, up to the next one.
        const std::size_t from = xml.find("<form:prijmeni>", k == 0 ? 0 : xml.find("</formularOsoby>"));
        const std::string form = xml.substr(from, xml.find("</formularOsoby>", from) - from);
        EXPECT_NE(form.find("<form:pojisteniOd>2026-03-01</form:pojisteniOd>"), std::string::npos);
        for (const std::string& h : cases[k].holds) EXPECT_NE(form.find(h), std::string::npos) << h;
        for (const std::string& l : cases[k].lacks) EXPECT_EQ(form.find(l), std::string::npos) << l;
    }
}

// Failures say what failed and leave the output and the archive of the last
// good build as they were, with no work folder behind.
TEST_F(ReportXml, AFailedBuildLeavesTheLastOutputWhole) {
    WriteEmployees(Employees());
    std::vector<tJmhzItem> items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) items.push_back(i);
    ASSERT_TRUE(Build(items));
    const std::string savedPath = SearchPath();
    const fs::path tmpl = dir_ / "prog" / "mz8" / "JMHZ" / "mPVzamC.MAT";
    std::vector<tJmhzItem> noSymbol = items, letters = items, noSurname;
    noSymbol[5] = ItemRecord("", "", "10221", "");
    letters[5] = ItemRecord("", "", "10221", "12a");
    for (const tJmhzItem& i : items)
        if (i.itemId.str() != "10053") noSurname.push_back(i);
    const std::vector<tFailedBuild> cases = {
        {"an item file without records", [] {}, [] {}, {}, "neobsahuje žádné položky"_cp},
        {"a required value missing", [] {}, [] {}, noSymbol, "výkaz: údaj variabilniSymbol (ID 10221) chybí"_cp},
        {"a value the schema refuses", [] {}, [] {}, letters,
         "výkaz: údaj variabilniSymbol (ID 10221) musí mít právě 10 znaků (má 3)"_cp},
        {"a person's required value missing", [] {}, [] {}, noSurname,
         "zaměstnanec 1 Eva (osobní číslo 00001): údaj prijmeni (ID 10053"_cp},
        {"a missing template", [&] { fs::rename(tmpl, dir_ / "aside.MAT"); }, [&] { fs::rename(dir_ / "aside.MAT", tmpl); },
         items, "Chybí šablona výkazu JMHZ "_cp},
        {"no archiver", [] { setenv("PATH", "/nonexistent", 1); }, [&] { setenv("PATH", savedPath.c_str(), 1); }, items,
         "Nelze spustit archivační program 7z"_cp},
    };
    ExpectFailuresLeaveTheOutput(cases, [this](const std::vector<tJmhzItem>& v) { return Build(v); }, OutputFile(),
                                 ArchiveFile());
    EXPECT_NE(std::string(savedPath).find('/'), std::string::npos);
}

// A build killed while it packs (the archiver ends the building process):
// the output and the archive of the build before are whole and unchanged.
TEST_F(ReportXml, ABuildKilledWhileItPacksLeavesTheLastOutputWhole) {
    WriteEmployees(Employees());
    std::vector<tJmhzItem> items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) items.push_back(i);
    ASSERT_TRUE(Build(items));
    const std::string xml = ReadHost(OutputFile()), zip = ReadHost(ArchiveFile());
    items[2] = ItemRecord("", "", "10010", "4");  // another month
    WriteItems("JHVYK0326.DTA", items);
    EXPECT_EQ(BuildKilledWhilePacking([&] {
                  fJHXML().BuildReport({.items = DataPath("JHVYK0326.DTA"), .output = Output(), .chosen = {}});
              }),
              SIGKILL);
    EXPECT_EQ(ReadHost(OutputFile()), xml);
    EXPECT_EQ(ReadHost(ArchiveFile()), zip);
    // A second kill leaves no second work folder, and the next build clears
    // the killed ones' folder.
    const auto folders = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(OutputFile().parent_path()))
            if (entry.is_directory()) names.push_back(entry.path().filename().string());
        return names;
    };
    EXPECT_EQ(folders().size(), 1u);
    EXPECT_EQ(BuildKilledWhilePacking([&] {
                  fJHXML().BuildReport({.items = DataPath("JHVYK0326.DTA"), .output = Output(), .chosen = {}});
              }),
              SIGKILL);
    EXPECT_EQ(folders().size(), 1u);
    ASSERT_TRUE(Build(items));
    EXPECT_NE(ReadHost(OutputFile()).find("<mesic>4</mesic>"), std::string::npos);
    EXPECT_TRUE(folders().empty());
}

// A build removes the work folders that builds of the program before the
// named work folders left beside the output ("JH" and eight hexadecimal
// digits, holding an output's documents and its archive), and leaves every
// other folder, also one of such a name that holds anything else; not while
// another build on the same data is under way.
TEST_F(ReportXml, ABuildRemovesTheWorkFoldersOlderBuildsLeft) {
    WriteEmployees(Employees());
    std::vector<tJmhzItem> items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) items.push_back(i);
    const fs::path place = OutputFile().parent_path();
    const auto make = [&](const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files) {
        fs::create_directories(place / folder);
        for (const auto& [name, bytes] : files) std::ofstream(place / folder / name, std::ios::binary) << bytes;
    };
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", zip = std::string("PK\3\4") + "rest";
    make("JH1a2b3c4d", {{"HL_JMHZ.xml", xml}, {"HL_JMHZ_2.xml", xml}, {"HL_JMHZ.ZIP", zip}});
    make("JH00FF00FF", {{"prsocp_JMHZ.xml", xml}, {"prsocp_JMHZ.ZIP", ""}});  // killed while it packed
    make("JHabcdef01", {});                                                   // killed as it began
    make("JH0badc0de", {{"HL_JMHZ.xml", xml}, {"notes.txt", "mine"}});
    make("JHcafe0001", {{"HL_JMHZ.xml", "not a document"}});
    make("JHcafe0002", {{"HL_JMHZ.xml", xml}, {"JINY.ZIP", zip}});
    make("JHcafe0003/sub", {{"HL_JMHZ.xml", xml}});
    make("JH1234567", {{"HL_JMHZ.xml", xml}});
    make("JHnothex00", {{"HL_JMHZ.xml", xml}});
    make("JH_JINY", {{"JINY.xml", xml}});
    // While another build on the data holds its mark, they are left for the
    // next build.
    {
        os::File other;
        ASSERT_EQ(other.Open(HostPath(DataPath("JHBUILD.LCK")), os::OpenMode::CreateNew, os::Sharing::Exclusive),
                  os::kErrNone);
        ASSERT_TRUE(Build(items));
        EXPECT_TRUE(fs::exists(place / "JH1a2b3c4d"));
    }
    ASSERT_TRUE(Build(items));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(place))
        if (entry.is_directory()) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"JH0badc0de", "JH1234567", "JH_JINY", "JHcafe0001", "JHcafe0002",
                                              "JHcafe0003", "JHnothex00"}));
    EXPECT_EQ(ReadHost(place / "JH0badc0de" / "notes.txt"), "mine");
}

// Two stations build one output. While station 02's build of it is under
// way (its documents in the work folder named by the output, packing),
// station 01's build of it is refused, saying so, and touches neither the
// output nor station 02's documents, which then go in place whole. A
// station that dies while it builds holds the output no longer.
TEST_F(ReportXml, AnOutputAnotherStationIsBuildingIsRefused) {
    WriteEmployees(Employees());
    fs::copy_file(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ" / "JHPrVzor.TXT",
                  dir_ / "prog" / "mz8" / "JMHZ" / "JHPrVzor.TXT");
    fJHXML().keepComments = false;
    std::vector<tJmhzItem> report = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) report.push_back(i);
    struct Case {
        std::string what, items, output, subject;
        std::vector<tJmhzItem> first;
    } const cases[] = {
        {"the report", "JHVYK0326.DTA", "c:\\VYST\\HL_JMHZ.xml", "Výkaz "_cp, report},
        {"the registration", "JHPrihl.DTA", "c:\\VYST\\prsocp_JMHZ.xml", "Přihlášku "_cp, SampleItems()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto build = [&] {
            if (c.items == "JHPrihl.DTA") return fJHXML().BuildRegistration(DataPath(c.items), c.output);
            return fJHXML().BuildReport({.items = DataPath(c.items), .output = c.output, .chosen = {}});
        };
        const fs::path output = HostPath(c.output);
        WriteItems(c.items, c.first);
        ASSERT_TRUE(build());
        const std::string first = ReadHost(output);
        // Station 02's build names another surname.
        std::vector<tJmhzItem> second = c.first;
        const auto surname = std::find_if(second.begin(), second.end(),
                                          [](const tJmhzItem& i) { return i.itemId.view() == "10053"; });
        ASSERT_NE(surname, second.end());
        surname->value = "Stanicedva";
        WriteItems(c.items, second);
        {
            StationTwoPacking station02(dir_, [&] { return build().ok(); });
            WriteItems(c.items, c.first);
            const Status refused = build();
            EXPECT_EQ(refused.error(), c.subject + ShownPath(c.output) + " právě vytváří jiná stanice."_cp);
            EXPECT_EQ(ReadHost(output), first);
            const fs::path work = output.parent_path() / ("JH_" + output.stem().string());
            EXPECT_NE(ReadHost(work / output.filename()).find("Stanicedva"), std::string::npos);
            EXPECT_EQ(station02.Go(), 0);
        }
        EXPECT_NE(ReadHost(output).find("Stanicedva"), std::string::npos);
        {
            StationTwoPacking station02(dir_, [&] { return build().ok(); });
            EXPECT_EQ(station02.Kill(), -1);
        }
        ASSERT_TRUE(build());
        EXPECT_EQ(ReadHost(output).find("Stanicedva"), std::string::npos);
        EXPECT_TRUE(Locks().empty());
    }
}

// More forms than one package holds go into further packages, each a
// document with its place and counts, all in the one archive; items of a
// personal number the employee file lacks are named and stay out of the
// report's header.
TEST_F(ReportXml, NothingIsLeftOutWithoutAWord) {
    std::vector<tEmployee> staff;
    std::vector<tJmhzItem> items = ReportItems();
    for (int n = 1; n <= 1501; ++n) {
        char no[6];
        std::snprintf(no, sizeof no, "%05d", n);
        tEmployee e = EmployeeRecord(no, "Malá Eva"_cp);
        e.oic = std::string(no) + "00000";
        staff.push_back(e);
        for (const tJmhzItem& i : PersonItems(no, "Malá"_cp, "Eva", true)) items.push_back(i);
    }
    WriteEmployees(staff);
    const Status built = Build(items);
    ASSERT_TRUE(built) << built.error();
    EXPECT_EQ(fJHXML().Packages(), 2u);
    const std::string first = ReadHost(OutputFile()), second = ReadHost(dir_ / "c" / "VYST" / "HL_JMHZ_2.xml");
    for (const auto& [xml, place, count] : {std::tuple{first, "1", "1502"}, std::tuple{second, "2", "1"}}) {
        SCOPED_TRACE(place);
        EXPECT_NE(xml.find("<balikPoradi>" + std::string(place) + "</balikPoradi>"), std::string::npos);
        EXPECT_NE(xml.find("<balikyPocet>2</balikyPocet>"), std::string::npos);
        EXPECT_NE(xml.find("<formularePocetVBaliku>" + std::string(count) + "</formularePocetVBaliku>"),
                  std::string::npos);
        EXPECT_NE(xml.find("<formularePocetCelkem>1503</formularePocetCelkem>"), std::string::npos);
    }
    EXPECT_TRUE(Valid(OutputFile()));
    EXPECT_TRUE(Valid(dir_ / "c" / "VYST" / "HL_JMHZ_2.xml"));
    EXPECT_NE(second.find("ZAMESTNANEC 1501 "), std::string::npos);
    EXPECT_EQ(ArchiveListing(), "Path = HL_JMHZ.xml\nPath = HL_JMHZ_2.xml\n");

    WriteEmployees(Employees());
    items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) items.push_back(i);
    items.push_back(ItemRecord("00077", "", "10001", "ffffffff-ffff-4fff-8fff-ffffffffffff"));
    ASSERT_TRUE(Build(items));
    EXPECT_EQ(fJHXML().LeftOut(), (std::vector<std::string>{"00077"}));
    EXPECT_EQ(ReadHost(OutputFile()).find("ffffffff"), std::string::npos);
    EXPECT_TRUE(Valid(OutputFile()));
}

// The corrective report: only the chosen persons' forms, of type "O", and
// the report level counting them.
TEST_F(ReportXml, ACorrectiveReportCarriesOnlyTheChosenPersons) {
    std::vector<tJmhzItem> items = ReportItems();
    items.push_back(ItemRecord("", "", "10015", "7"));
    items.push_back(ItemRecord("", "", "10488", "7"));
    WriteFivePersons(items);
    fJHXML().keepComments = false;
    const Status built = fJHXML().BuildReport({.items = DataPath("JHVYK0326.DTA"),
                                               .output = Output(),
                                               .kind = JmhzReportKind::kCorrective,
                                               .chosen = {"00002", "00004"}});
    ASSERT_TRUE(built) << built.error();
    const std::string xml = ReadHost(OutputFile());
    EXPECT_TRUE(Valid(OutputFile()));
    EXPECT_NE(xml.find("<typPodani>O</typPodani>"), std::string::npos);
    EXPECT_NE(xml.find("<formularePocetVBaliku>4</formularePocetVBaliku>"), std::string::npos);
    EXPECT_NE(xml.find("<formularePocetCelkem>4</formularePocetCelkem>"), std::string::npos);
    EXPECT_EQ(xml.find("<typFormulare>R</typFormulare>"), std::string::npos);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(xml.find("<form:jmeno>Eva" + std::string(n, 'a') + "</form:jmeno>") != std::string::npos,
                  n == 2 || n == 4)
            << n;
}

// The corrective report asked from the kind's choice: the persons marked
// with Ins in the pick list, of all employees or of those the month's list
// names.
TEST_F(ReportXml, TheCorrectiveReportsPersonsAreMarkedInThePickList) {
    WriteFivePersons(ReportItems());
    struct Case {
        const char* what;
        std::string list;  // "JMHZPOD200326.PAR"
        std::vector<int> keys;
        std::vector<int> sent;
    };
    using namespace forms;
    const Case cases[] = {
        {"all employees, the second and the fourth marked", "", {kVkDown, kVkInsert, kVkDown, kVkInsert}, {2, 4}},
        {"the list names the fifth and the third: the first row is the third", "00005\r\n00003\r\n", {kVkInsert}, {3}},
        {"nothing marked: nothing built", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("data/JMHZPOD200326.PAR", c.list);
        fs::remove(OutputFile());
        PresetChoice("Zvolte typ hlášení"_cp, 1);  // the list opens on the kind chosen last
        rig.script.Key(kVkDown).Key(kVkReturn);   // "Opravné"
        rig.script.Key(kVkHome);  // the list opens on its last row
        for (int key : c.keys) rig.script.Key(key);
        rig.script.Key(kVkEscape);
        const Status built = fJHXML().BuildMonthlyReport(DataPath("JHVYK0326.DTA"), Output());
        EXPECT_TRUE(rig.script.Finished());
        ASSERT_EQ(static_cast<bool>(built), !c.sent.empty()) << Cp1250ToUtf8(built.error());
        if (c.sent.empty()) {
            EXPECT_FALSE(fs::exists(OutputFile()));
            continue;
        }
        const std::string xml = ReadHost(OutputFile());
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(xml.find("<form:jmeno>Eva" + std::string(n, 'a') + "</form:jmeno>") != std::string::npos,
                      std::find(c.sent.begin(), c.sent.end(), n) != c.sent.end())
                << n;
        EXPECT_TRUE(Valid(OutputFile()));
    }
}

// The taxpayer's credit of the net run without a declaration that claims it
// is named with the window where the declaration is kept before anything is
// written; the report is built only when the user says so, as the records
// hold it. A declaration the window keeps by now is taken into the month's
// items first: the report then says it is there.
TEST_F(ReportXml, ACreditWithoutADeclarationIsNamedBeforeTheReportIsWritten) {
    std::vector<tJmhzItem> items = ReportItems();
    const struct {
        const char* no;
        const char* credit;    // 10299
        const char* declared;  // 10419
    } persons[] = {
        {"00001", "    2570", "true"},   // claimed
        {"00002", "    2570", "false"},  // no declaration
        {"00003", "    2570", "false"},  // the window keeps it by now
        {"00004", "", "false"},          // no credit
        {"00005", "    2570", "false"},  // a declaration that does not claim it
    };
    std::vector<tEmployee> staff;
    for (const auto& p : persons) {
        tEmployee e = EmployeeRecord(p.no, "Malá Eva"_cp);
        e.oic = std::string(p.no) + "00000";
        staff.push_back(e);
        for (tJmhzItem i : PersonItems(p.no, "Malá"_cp, "Eva", true)) {
            if (i.itemId.str() == "10419") i.value = p.declared;
            items.push_back(i);
        }
        items.push_back(ItemRecord(p.no, "", "10299", p.credit));
    }
    WriteEmployees(staff);
    const auto declaration = [](const std::string& no, const std::vector<std::pair<std::string, std::string>>& keys) {
        for (const auto& [k, v] : keys) ParSet(DataPath("prohl" + no + ".dta"), k, v);
        ParFlush();
    };
    declaration("00003", {{"eprijm", "Malá"_cp}, {"eslevapopl", "X"}, {"edj1", "Jan"}, {"edp1", "Malý"_cp},
                          {"erc1", "150101/1234"}, {"eu1", "1"}});
    declaration("00005", {{"eprijm", "Malá"_cp}, {"eslevapopl", ""}});
    const auto declared = [&](const char* no) {
        for (const tJmhzItem& i : ReadFile<tJmhzItem>("JHVYK0326.DTA"))
            if (i.employee.str() == JmhzEmployeeKey(no) && i.itemId.str() == "10419") return CutBlanks(i.value.view());
        return std::string("(none)");
    };
    const struct {
        const char* what;
        int answer;
        bool written;
    } cases[] = {
        {"Esc: nothing written", forms::kVkEscape, false},
        {"Ano: written as the records hold", 'A', true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteItems("JHVYK0326.DTA", items);
        fs::remove(OutputFile());
        messages_.clear();
        PresetChoice("Zvolte typ hlášení"_cp, 1);
        rig.script.Key(forms::kVkReturn);  // "Řádné"
        rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Vytvořit výkaz přesto?"_cp)); }).Key(c.answer);
        const Status built = fJHXML().BuildMonthlyReport(DataPath("JHVYK0326.DTA"), Output());
        EXPECT_TRUE(rig.script.Finished());
        ASSERT_EQ(static_cast<bool>(built), c.written) << Cp1250ToUtf8(built.error());
        // Then the report's own message when it is written.
        ASSERT_EQ(messages_.messages().size(), c.written ? 3u : 2u);
        EXPECT_EQ(messages_.messages()[0],
                  "Do položek výkazu převzato prohlášení k dani uložené v okně \"Prohlášení k dani\":\r\n"_cp
                  "00003 Malá Eva"_cp);
        EXPECT_EQ(messages_.messages()[1],
                  "Sleva na poplatníka bez prohlášení k dani, které ji uplatňuje:\r\n00002 Malá Eva\r\n00005 Malá Eva\r\n"_cp
                  "Prohlášení se ukládá v okně \"Prohlášení k dani\" hlavního okna; uložené výkaz převezme."_cp);
        // The declaration taken is the month's whatever the answer.
        EXPECT_EQ(declared("00003"), "true");
        EXPECT_EQ(declared("00002"), "false");
        if (!c.written) {
            EXPECT_EQ(built.error(), "Výkaz "_cp + ShownPath(Output()) + " nebyl vytvořen."_cp);
            EXPECT_FALSE(fs::exists(OutputFile()));
            continue;
        }
        EXPECT_TRUE(Valid(OutputFile()));
        const std::string xml = ReadHost(OutputFile());
        const auto form = [&xml](const char* no) {
            const std::size_t from = xml.find("<idFormulare>0e2f0a91-3c4d-4e5f-9a60-0000000" + std::string(no));
            return from == std::string::npos ? std::string() : xml.substr(from, xml.find("</formularOsoby>", from) - from);
        };
        EXPECT_NE(form("00002").find("<form:prohlaseniPoplatnika>false</form:prohlaseniPoplatnika>"), std::string::npos);
        EXPECT_NE(form("00002").find("<form:zakladniSleva>2570</form:zakladniSleva>"), std::string::npos);
        EXPECT_NE(form("00003").find("<form:prohlaseniPoplatnika>true</form:prohlaseniPoplatnika>"), std::string::npos);
        EXPECT_NE(form("00003").find("<form:jmeno>Jan</form:jmeno>"), std::string::npos);
    }
    // Declared by now for all: nothing named, nothing asked.
    declaration("00002", {{"eprijm", "Malá"_cp}, {"eslevapopl", "X"}});
    declaration("00005", {{"eslevapopl", "X"}});
    messages_.clear();
    fs::remove(OutputFile());
    PresetChoice("Zvolte typ hlášení"_cp, 1);
    rig.script.Key(forms::kVkReturn);
    ASSERT_TRUE(fJHXML().BuildMonthlyReport(DataPath("JHVYK0326.DTA"), Output()));
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_NE(messages_.messages()[0].find("00002 Malá Eva\r\n00005 Malá Eva"_cp), std::string::npos);
    EXPECT_TRUE(Valid(OutputFile()));
}

// Two stations building at once, each its month into its own output: each
// build works in a folder of its own, so another build's work folder beside
// the same outputs is never touched and both outputs are right.
TEST_F(ReportXml, TwoBuildsBesideEachOtherKeepToTheirOwnFiles) {
    WriteEmployees(Employees());
    const fs::path foreign = dir_ / "c" / "VYST" / "JH0badc0de";
    fs::create_directories(foreign);
    Write("c/VYST/JH0badc0de/HL_JMHZ.xml", "another station's half-written report");
    std::vector<tJmhzItem> march = ReportItems(), april = ReportItems();
    april[2] = ItemRecord("", "", "10010", "4");
    for (const tJmhzItem& i : PersonItems("00001", "Malá"_cp, "Eva", true)) {
        march.push_back(i);
        april.push_back(i);
    }
    WriteItems("JHVYK0426.DTA", april);
    ASSERT_TRUE(Build(march));
    ASSERT_TRUE(fJHXML().BuildReport({.items = DataPath("JHVYK0426.DTA"), .output = "c:\\VYST\\HL_0426.xml", .chosen = {}}));
    EXPECT_NE(ReadHost(OutputFile()).find("<mesic>3</mesic>"), std::string::npos);
    EXPECT_NE(ReadHost(dir_ / "c" / "VYST" / "HL_0426.xml").find("<mesic>4</mesic>"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "c" / "VYST" / "HL_0426.ZIP"));
    EXPECT_EQ(ReadHost(foreign / "HL_JMHZ.xml"), "another station's half-written report");
}

}  // namespace
}  // namespace zido::testing

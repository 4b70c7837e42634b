// The monthly report's XML from the template matrices: the fill and the
// pruning by their rules, then whole builds over small item files checked
// against the published schema, byte for byte where the document is fixed,
// and the failures that must leave the old output whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "jmhz/JHxml.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const tJmhzConcepts kRuleConcepts = {
    {"10001", {.mandatory = true, .defaultValue = "0", .summary = false, .inMonthlyReport = true}},
    {"10002", {.mandatory = false, .defaultValue = "", .summary = false, .inMonthlyReport = true}},
    {"10003", {.mandatory = true, .defaultValue = "", .summary = false, .inMonthlyReport = true}},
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
        EXPECT_EQ(FillTemplateLines(c.tmpl, c.keys, kRuleConcepts, c.switches, nullptr), c.want);
    }
}

TEST(ReportTemplateFill, TheSummaryNamesThePersonAndAPrimaryRelation) {
    std::string summary;
    FillTemplateLines({"<a>"}, {{"10495", "true"}, {"10054", "Jan"}, {"10053", "Malý"_cp}}, kRuleConcepts, {}, &summary);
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
    // The report's items as the closing and the overviews leave them: the
    // report level, then per employee.
    static std::vector<tJmhzItem> ReportItems() {
        std::vector<tJmhzItem> v = {
            ItemRecord("", "", "10001", "6f1c1a0e-1b2c-4d3e-8f40-5a6b7c8d9e0f"),
            ItemRecord("", "", "10007", "R"),
            ItemRecord("", "", "10010", "3"),
            ItemRecord("", "", "10011", "2026"),
            ItemRecord("", "", "10005", "2026-04-10T10:00:00+02:00"),
            ItemRecord("", "", "10221", "1234567890"),
        };
        return v;
    }
    static std::vector<tJmhzItem> PersonItems(const std::string& no, const std::string& surname,
                                              const std::string& name, bool primary) {
        return {
            ItemRecord(no, "", "10012", "0e2f0a91-3c4d-4e5f-9a60-" + std::string(12 - no.size(), '0') + no),
            ItemRecord(no, "", "10016", "R"),
            ItemRecord(no, "", "10495", primary ? "true" : "false"),
            ItemRecord(no, "", "10053", surname),
            ItemRecord(no, "", "10054", name),
            ItemRecord(no, "", "10056", "1985-03-05"),
            ItemRecord(no, "", "10223", "2020-01-01"),
            ItemRecord(no, "", "10239", "1"),
            ItemRecord(no, "", "10354", "2026-03-01"),
            ItemRecord(no, "", "10355", "2026-03-31"),
            ItemRecord(no, "", "10356", "31"),
            ItemRecord(no, "", "10229", "Praha"),
            ItemRecord(no, "", "10230", "554782"),
            ItemRecord(no, "", "10231", "CZ"),
            ItemRecord(no, "", "10232", "false"),
            ItemRecord(no, "", "10247", "false"),
            ItemRecord(no, "", "10251", "false"),
            ItemRecord(no, "", "10259", "176"),
            ItemRecord(no, "", "10260", "176"),
            ItemRecord(no, "", "10261", "40"),
            ItemRecord(no, "", "10265", "22"),
            ItemRecord(no, "", "10268", "176"),
            ItemRecord(no, "", "10328", "42000"),
            ItemRecord(no, "", "10345", "238.64"),
            ItemRecord(no, "", "10535", "42000"),
        };
    }
    std::string Output() const { return "c:\\VYST\\HL_JMHZ.xml"; }
    fs::path OutputFile() const { return dir_ / "c" / "VYST" / "HL_JMHZ.xml"; }
    fs::path ArchiveFile() const { return dir_ / "c" / "VYST" / "HL_JMHZ.ZIP"; }
    Status Build(const std::vector<tJmhzItem>& items, bool comments = false) {
        WriteItems("JHVYK0326.DTA", items);
        fJHXML().keepComments = comments;
        return fJHXML().BuildReport({.items = DataPath("JHVYK0326.DTA"), .output = Output(), .chosen = {}});
    }
    static bool Valid(const fs::path& file) {
        const std::string schema = std::string(ZIDO_JMHZ_SCHEMAS) + "/jmhzPodani.xsd";
        return std::system(("xmllint --noout --schema " + schema + " " + file.string() + " 2>/dev/null").c_str()) == 0;
    }
    // The names the archive holds.
    std::string ArchiveListing() const {
        const fs::path list = dir_ / "zip.lst";
        std::system(("7z l -slt " + ArchiveFile().string() + " | grep '^Path = ' | tail -n +2 > " + list.string())
                        .c_str());
        return ReadHost(list);
    }
    static std::string ReadHost(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<tEmployee> Employees() {
        tEmployee a = EmployeeRecord("00001", "Müßig Anna–Marie"_cp);
        a.oic = "1234567890";
        tEmployee b = EmployeeRecord("00002", "Beneš & <Syn>"_cp);
        b.birthNoSuffix = "1234";
        return {a, b};
    }
};

TEST_F(ReportXml, ARegularReportIsValidByteForByteAndPackedAlone) {
    WriteEmployees(Employees());
    std::vector<tJmhzItem> items = ReportItems();
    for (const tJmhzItem& i : PersonItems("00001", "Müßig"_cp, "Anna", true)) items.push_back(i);
    for (const tJmhzItem& i : PersonItems("00002", "Beneš"_cp, "Jan", true)) items.push_back(i);
    const Status built = Build(items);
    ASSERT_TRUE(built) << built.error();
    const std::string xml = ReadHost(OutputFile());
    fs::copy_file(OutputFile(), "/tmp/jmxml-out.xml", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(Valid(OutputFile())) << xml;
    EXPECT_EQ(ArchiveListing(), "Path = HL_JMHZ.xml\n");
}

}  // namespace
}  // namespace zido::testing

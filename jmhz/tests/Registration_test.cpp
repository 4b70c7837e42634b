// The registrations and deregistrations of employees from the registration
// templates: the fill of the attribute placeholders and the pruning by
// their rules as tables of lines, then whole builds from the delivered
// templates and sample items, checked against the published schema and
// byte for byte, and the failures that must leave the last output whole.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "jmhz/ItemList.h"
#include "jmhz/JHxml.h"
#include "jmhz/ProgramTables.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "ui/base/Handovers.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using RegLines = std::vector<std::string>;

// A concept as the fill reads it: mandatory with its default, and whether a
// registration and a deregistration write it.
tJmhzConceptUse RegConcept(bool mandatory, const char* defaultValue, bool registration, bool deregistration) {
    tJmhzConceptUse use;
    use.mandatory = mandatory;
    use.defaultValue = defaultValue;
    use.inRegistration = registration;
    use.inDeregistration = deregistration;
    return use;
}

// Each entry stands for one behaviour of the fill: 10002 is for registrations only, 10003 has a
// default to fall back on, 10004 is mandatory without one, 10008 changes the switches, and 10386
// with 10387 form the repeated group. 10601 is left out on purpose, since a case below needs an ID
// without a switch.
const tJmhzConcepts kRegistrationConcepts = {
    {"10001", RegConcept(false, "", true, true)},  {"10002", RegConcept(false, "", true, false)},
    {"10003", RegConcept(true, "X", true, true)},  {"10004", RegConcept(true, "", true, true)},
    {"10008", RegConcept(false, "", true, true)},  {"10386", RegConcept(false, "", true, true)},
    {"10387", RegConcept(false, "", true, true)},
};

// Leading blanks don't count. From the first other character on, the result is one plus the number
// of blanks, so a double blank counts twice: "a  b" gives 1 + 2 = 3, and "a " gives 2 although no
// second word follows. Text of blanks alone gives 0.
TEST(RegistrationBlanks, CountBlankSeparatedCountsEveryBlankAfterTheFirstWord) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0}, {"   ", 0}, {"a", 1}, {"  </job>", 1}, {"a b", 2}, {"a  b", 3}, {"a ", 2}, {"  a b c", 3},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(CountBlankSeparated(text), want) << '"' << text << '"';
}

TEST(RegistrationFill, LinesOfATemplateBecomeLinesOfTheDocument) {
    // The keys stand in the order of the item file, and that order matters: equal IDs are used up
    // one after another, and 10008 acts on the keys behind it. Empty switches mean that unfilled
    // placeholders and comments are removed.
    struct Case {
        const char* what;
        RegLines tmpl;
        std::vector<tJmhzKeyLine> keys;
        tJmhzFillSwitches switches;
        RegLines want;
    };
    // A placeholder is seven characters, # and five digits and #. In the case with "#1#" the pair
    // is only three long, so the scan stops there: the y attribute is dropped although 10002 has a
    // value, and the stray signs become blanks, giving x=" 1 ". An attribute that is removed
    // leaves the blank before it, which is why blanks before "/>" are part of the expected text.
    // In the repeated group the first 10386 goes with the first 10387, the second with the second.
    const Case cases[] = {
        {"several placeholders on a line; an item fills the first of its ID",
         {R"(<a x="#10001#" y="#10002#" z="#10001#"/>)"},
         {{"10001", "1"}, {"10002", "2"}},
         {},
         {R"(<a x="1" y="2" />)"}},
        {"values escaped once, quotes and # included",
         {R"(<comp nam="#10001#"/>)"},
         {{"10001", "Pekárna \"U Nováků\" & syn #1"_cp}},
         {},
         {"<comp nam=\"Pekárna &quot;U Nováků&quot; &amp; syn &#35;1\"/>"_cp}},
        {"a pair not seven apart ends the scan; its strays lose their #",
         {R"(<a x="#1#" y="#10002#"/>)"},
         {{"10002", "2"}},
         {},
         {R"(<a x=" 1 " />)"}},
        {"a stray # beside a quote goes, one inside a value stays",
         {R"(<a x="A#" y="B#C" z="#10002#"/>)"},
         {{"10002", "2"}},
         {},
         {R"(<a x="A " y="B#C" z="2"/>)"}},
        {"a mandatory default; a mandatory concept without one goes like any other",
         {R"(<a x="#10003#" y="#10004#" z="#10002#"/>)"},
         {{"10003", ""}},
         {},
         {R"(<a x="X"  />)"}},
        {"an element left without attributes goes; a start tag stays for the pruning",
         {R"(<job fro="#10002#">)", R"(<insh cnr="#10002#"/>)", "</job>"},
         {},
         {},
         {"<job >", "</job>"}},
        {"a placeholder right after the element's name goes alone",
         {R"(<a"#10002#" b="#10001#"/>)", R"(<cd="#10002#" e="1"/>)"},
         {{"10001", "1"}},
         {},
         {R"(<a b="1"/>)", R"(<cd e="1"/>)"}},
        {"an ID without a switch is not written",
         {R"(<a x="#10601#" y="#10001#"/>)"},
         {{"10601", "6"}, {"10001", "1"}},
         {},
         {R"(<a  y="1"/>)"}},
        {"10008 = 2: the items from it on by the deregistration's switches",
         {R"(<e act="#10008#" a="#10002#" b="#10001#"/>)"},
         {{"10002", "before"}, {"10008", "2"}, {"10001", "1"}},
         {},
         {R"(<e act="2" a="before" b="1"/>)"}},
        {"after 10008 = 2 an item only the registration carries is not written",
         {R"(<e act="#10008#" a="#10002#"/>)"},
         {{"10008", "2"}, {"10002", "after"}},
         {},
         {R"(<e act="2" />)"}},
        {"a repeated group: a copy of the line per value",
         {"<u>", R"(<p fro="#10386#" to="#10387#"/>)", "</u>"},
         {{"10386", "2021-01-01"}, {"10386", "2023-01-01"}, {"10387", "2021-06-30"}, {"10387", "2023-12-31"}},
         {},
         {"<u>", R"(<p fro="2021-01-01" to="2021-06-30"/>)", R"(<p fro="2023-01-01" to="2023-12-31"/>)", "</u>"}},
        {"comments go, over one line or several",
         {"<!-- a -->", "<a>", "<!-- b", "c -->", "</a>"},
         {},
         {},
         {"<a>", "</a>"}},
        {"placeholders and comments kept when asked",
         {"<!-- a -->", R"(<a x="#10002#"/>)"},
         {},
         {.keepPlaceholders = true, .keepComments = true},
         {"<!-- a -->", R"(<a x="#10002#"/>)"}},
    };
    // The switches come from the concepts once and serve all cases. They decide the two cases with
    // 10008 = 2: 10002 is for registrations only, so listed before 10008 it is still written, and
    // listed after it, it is dropped, while 10001, allowed in both, is written either way.
    const tJmhzRegistrationSwitches switches = RegistrationSwitches(kRegistrationConcepts);
    for (const Case& c : cases) {
        // All cases fail on the same line, so the trace is what names the one that went wrong.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FillRegistrationTemplate(c.tmpl, c.keys, kRegistrationConcepts, switches, c.switches), c.want);
    }
}

TEST(RegistrationPruning, ContainersLeftEmptyGoWithAllTheirLines) {
    struct Case {
        const char* what;
        RegLines in;
        RegLines want;
    };
    // The pruning works from the inside out: in the second case b is empty and goes, then a has
    // nothing left, then r, and no line remains. An attribute counts as content, so the employee
    // with sqnr="1" stays even after its empty job is gone. A comment doesn't count as content,
    // and a tag inside a comment of several lines, such as the <b> of the last case, opens no
    // container.
    const Case cases[] = {
        {"a bare container without content goes, blanks before > go",
         {"<?xml version=\"1.0\" ?>", "<r>", "  <job >", "  </job>", "  <a x=\"1\"/>", "</r>"},
         {"<?xml version=\"1.0\" ?>", "<r>", "  <a x=\"1\"/>", "</r>"}},
        {"containers emptied up the stack",
         {"<r>", "<a>", "<b>", "</b>", "</a>", "</r>"},
         {}},
        {"a container with attributes keeps itself and those around it",
         {"<r>", "<employees>", "<employee sqnr=\"1\">", "<job>", "</job>", "</employee>", "</employees>", "</r>"},
         {"<r>", "<employees>", "<employee sqnr=\"1\">", "</employee>", "</employees>", "</r>"}},
        {"content deep inside keeps every container around it",
         {"<r>", "<a>", "<b>", "<c x=\"1\"/>", "</b>", "</a>", "</r>"},
         {"<r>", "<a>", "<b>", "<c x=\"1\"/>", "</b>", "</a>", "</r>"}},
        {"comments are passed over and go with their container",
         {"<r>", "<a>", "<!-- note -->", "</a>", "<!-- x", "<b>", "-->", "<c y=\"2\"/>", "</r>"},
         {"<r>", "<!-- x", "<b>", "-->", "<c y=\"2\"/>", "</r>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PruneRegistration(c.in), c.want);
    }
}

TEST(RegistrationPlaceholder, OnlyAQuotedIdIsAPlaceholder) {
    EXPECT_TRUE(HoldsRegistrationPlaceholder(R"(<a x="#10001#"/>)"));
    // This is what an escaped value looks like: the text #1000# becomes &#35;1000#. It must not be
    // mistaken for a placeholder that was left unfilled. The next line has the right length but a
    // letter among the digits, and the last a single # inside a value.
    EXPECT_FALSE(HoldsRegistrationPlaceholder(R"(<a x="&#35;1000#"/>)"));
    EXPECT_FALSE(HoldsRegistrationPlaceholder(R"(<a x="#1000a#"/>)"));
    EXPECT_FALSE(HoldsRegistrationPlaceholder(R"(<a x="B#C"/>)"));
}

class RegistrationXml : public JmhzTest {
protected:
    void SetUp() override {
        JmhzTest::SetUp();
        const fs::path tables = dir_ / "prog" / "mz8" / "JMHZ";
        for (const char* name : {"PrihlA.mat", "PrihlB.mat", "PrihlC.mat", "JHPrVzor.TXT"})
            fs::copy_file(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ" / name, tables / name);
        // The output goes one folder deeper than the drive's root, so VYST is made beforehand; a
        // test can then list it and see just what the build left there.
        fs::create_directories(dir_ / "c" / "VYST");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        // The builder object is shared by the tests, so both switches are set here instead of
        // relying on what an earlier test left.
        fJHXML().keepComments = false;
        fJHXML().keepPlaceholders = false;
    }
    std::string Output() const { return "c:\\VYST\\prsocp_JMHZ.xml"; }
    fs::path OutputFile() const { return dir_ / "c" / "VYST" / "prsocp_JMHZ.xml"; }
    fs::path ArchiveFile() const { return dir_ / "c" / "VYST" / "prsocp_JMHZ.ZIP"; }
    // The item file is written anew on each call, so one test can build several times from
    // different items. A failed build comes back as a Status whose error text is in code page 1250
    // and has to be converted before it is printed.
    Status Build(const std::vector<tJmhzItem>& items) {
        WriteItems("JHPrihl.DTA", items);
        return fJHXML().BuildRegistration(DataPath("JHPrihl.DTA"), Output());
    }
    static bool Valid(const fs::path& file) { return ValidAgainst(file, "regzec/REGZEC25.xsd"); }
    // This name hides the base's function that takes a path, so the call has to be qualified.
    std::string ArchiveListing() const { return JmhzTest::ArchiveListing(ArchiveFile()); }
    // The search goes on one character after each hit, so overlapping hits count as well: "aa" is
    // found twice in "aaa".
    static std::size_t Count(const std::string& text, std::string_view what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    ScopedModules modules_;
};

TEST_F(RegistrationXml, TheSampleIsValidByteForByteAndPackedBesideIt) {
    const std::vector<tJmhzItem> sample = SampleItems();
    const Status built = Build(sample);
    ASSERT_TRUE(built) << Cp1250ToUtf8(built.error());
    EXPECT_TRUE(Valid(OutputFile()));
    EXPECT_EQ(ReadHost(OutputFile()), ReadHost(fs::path(ZIDO_JMHZ_TEST_FOLDER) / "PRIHLASKA.expected.xml"));
    EXPECT_EQ(ArchiveListing(), "Path = prsocp_JMHZ.xml\n");
    // A folder beside the output would be a leftover of the packing; only files may remain.
    for (const auto& entry : fs::directory_iterator(dir_ / "c" / "VYST"))
        EXPECT_FALSE(entry.is_directory()) << entry.path();
}

// The employer's name with a double quote and "&" stays one attribute, and
// the document well-formed and valid.
TEST_F(RegistrationXml, ANameWithAQuoteAndAnAmpersandStaysValid) {
    std::vector<tJmhzItem> items = SampleItems();
    // 10120 is the employer's name and is carried by each employee's items, so it is replaced in
    // all of them.
    for (tJmhzItem& i : items)
        if (i.itemId.str() == "10120") i.value = FitText("Pekárna \"U Nováků\" & syn"_cp, 64);
    ASSERT_TRUE(Build(items));
    EXPECT_TRUE(Valid(OutputFile()));
    const std::string xml = ReadHost(OutputFile());
    // One name for each of the sample's three employees. The document is UTF-8, hence the
    // conversion of the expected text.
    EXPECT_EQ(Count(xml, Cp1250ToUtf8("nam=\"Pekárna &quot;U Nováků&quot; &amp; syn\""_cp)), 3u);
}

// The registration's kinds: the start's items, the end with its periods of
// pension insurance and what only a registration carries left out, the
// change with its date.
TEST_F(RegistrationXml, AStartAnEndAndAChange) {
    ASSERT_TRUE(Build(SampleItems()));
    const std::string xml = ReadHost(OutputFile());
    // The sample's order is start, end, change, and the text is cut at the act attributes.
    // Whatever the end's tag writes before act="2" therefore still belongs to the first part, and
    // the checks on the leaver look only at what follows it.
    const std::size_t end = xml.find(R"(act="2")"), change = xml.find(R"(act="3")");
    ASSERT_NE(end, std::string::npos);
    ASSERT_NE(change, std::string::npos);
    const std::string start = xml.substr(0, end), leaver = xml.substr(end, change - end);
    EXPECT_NE(start.find(R"(<insh cnr="111"/>)"), std::string::npos);
    EXPECT_NE(leaver.find(R"(<pensionperiod fro="2021-01-01" to="2021-06-30"/>)"), std::string::npos);
    EXPECT_NE(leaver.find(R"(<pensionperiod fro="2023-01-01" to="2023-12-31"/>)"), std::string::npos);
    EXPECT_NE(leaver.find(R"(to="2026-02-28")"), std::string::npos);
    // The insurer is found in the start's part above and must be missing here: an item for
    // registrations only is left out once the action is 2.
    EXPECT_EQ(leaver.find("<insh"), std::string::npos);
    EXPECT_NE(xml.find(R"(fro="2026-03-01">)"), std::string::npos);
    // The blank after the name keeps the surrounding <employees> out of the count.
    EXPECT_EQ(Count(xml, "<employee "), 3u);
    // A # would be a placeholder left unfilled. The check works because the sample's values have
    // no # of their own; an escaped one, &#35;, would be found too.
    EXPECT_EQ(xml.find('#'), std::string::npos);
}

TEST_F(RegistrationXml, AFailedBuildLeavesTheLastOutputWhole) {
    const std::vector<tJmhzItem> items = SampleItems();
    // This first build provides the output and archive that the failing ones must leave as they
    // are.
    ASSERT_TRUE(Build(items));
    // The case without an archiver replaces PATH for the whole process, so the old value is kept
    // for its undo step.
    const std::string savedPath = SearchPath();
    const fs::path tmpl = dir_ / "prog" / "mz8" / "JMHZ" / "PrihlB.mat";
    std::vector<tJmhzItem> badDistrict = items, noName;
    // Each list spoils one employee only, so the message can be checked for naming the right one:
    // 00002 gets a district of two digits, 00003 loses the employer's name.
    for (tJmhzItem& i : badDistrict)
        if (i.employee.str() == "00002" && i.itemId.str() == "10004") i.value = FitText("12", 64);
    for (const tJmhzItem& i : items)
        if (i.itemId.str() != "10120" || i.employee.str() != "00003") noName.push_back(i);
    // A case is its name, the step that breaks something, the step that undoes it, the items and a
    // part of the expected message. The undo matters because the cases share one folder and one
    // process: a template still moved aside would make the next case fail for the wrong reason.
    // The steps hold references to tmpl and savedPath, which must outlive the list.
    const std::vector<tFailedBuild> cases = {
        {"an item file without records", [] {}, [] {}, {}, "neobsahuje žádného zaměstnance"_cp},
        {"a value the schema refuses", [] {}, [] {}, badDistrict,
         "zaměstnanec Malá Eva (osobní číslo 00002): údaj dep (ID 10004) "_cp},
        {"a required value missing", [] {}, [] {}, noName,
         "zaměstnanec Dvořáková Jana (osobní číslo 00003): údaj nam (ID 10120) chybí"_cp},
        {"a missing template", [&] { fs::rename(tmpl, dir_ / "aside.mat"); },
         [&] { fs::rename(dir_ / "aside.mat", tmpl); }, items, "Chybí šablona přihlášky JMHZ "_cp},
        {"no archiver", [] { setenv("PATH", "/nonexistent", 1); }, [&] { setenv("PATH", savedPath.c_str(), 1); },
         items, "Nelze spustit archivační program 7z; přihláška "_cp},
    };
    ExpectFailuresLeaveTheOutput(cases, [this](const std::vector<tJmhzItem>& v) { return Build(v); }, OutputFile(),
                                 ArchiveFile());
}

// A build killed while it packs: the output and the archive of the build
// before are whole and unchanged.
TEST_F(RegistrationXml, ABuildKilledWhileItPacksLeavesTheLastOutputWhole) {
    std::vector<tJmhzItem> items = SampleItems();
    ASSERT_TRUE(Build(items));
    const std::string xml = ReadHost(OutputFile()), zip = ReadHost(ArchiveFile());
    // One item less makes the killed build's document differ from the last one; with the same
    // items, unchanged files would prove nothing.
    items.pop_back();
    // The items are written here, since the build itself runs in another process, the one that
    // gets killed. SIGKILL as the result shows that it neither finished nor failed by itself.
    WriteItems("JHPrihl.DTA", items);
    EXPECT_EQ(BuildKilledWhilePacking([&] { fJHXML().BuildRegistration(DataPath("JHPrihl.DTA"), Output()); }),
              SIGKILL);
    EXPECT_EQ(ReadHost(OutputFile()), xml);
    EXPECT_EQ(ReadHost(ArchiveFile()), zip);
}

// More employees than one document holds go into a further document, each
// numbered from 1, both in the one archive and both valid.
TEST_F(RegistrationXml, TheEmployeeAfterFifteenHundredGoesIntoAFurtherDocument) {
    const std::vector<tJmhzItem> sample = SampleItems();
    std::vector<tJmhzItem> items;
    // One employee more than the 1500 a document holds, the smallest number that needs a second
    // one. Each is a copy of the items of the sample's 00001 under a key of its own, since items
    // under one key would count as one employee.
    for (int n = 1; n <= 1501; ++n) {
        const std::string no = std::to_string(n);
        for (const tJmhzItem& i : sample) {
            if (i.employee.str() != "00001") continue;
            tJmhzItem copy = i;
            copy.employee = JmhzEmployeeKey(no);
            items.push_back(copy);
        }
    }
    const Status built = Build(items);
    ASSERT_TRUE(built) << Cp1250ToUtf8(built.error());
    // The further document takes the number before its extension, _2 for the second.
    const fs::path second = dir_ / "c" / "VYST" / "prsocp_JMHZ_2.xml";
    EXPECT_EQ(Count(ReadHost(OutputFile()), "<employee "), 1500u);
    const std::string rest = ReadHost(second);
    EXPECT_EQ(Count(rest, "<employee "), 1u);
    // The numbering starts again in each document: the 1501st employee is number 1 here, not 1501.
    EXPECT_NE(rest.find(R"(<employee sqnr="1" )"), std::string::npos);
    EXPECT_TRUE(Valid(OutputFile()));
    EXPECT_TRUE(Valid(second));
    EXPECT_EQ(ArchiveListing(), "Path = prsocp_JMHZ.xml\nPath = prsocp_JMHZ_2.xml\n");
}

// The registered function must do the same as the direct call in Build, so the items are written
// by hand and the builder is fetched by its key, as a caller that knows only the registry would
// do.
TEST_F(RegistrationXml, TheBuilderIsTheNoticesHandOver) {
    InstallUnifiedReportBuilder();
    const auto* build = Modules().Find(handover::kBuildRegistration);
    ASSERT_NE(build, nullptr);
    WriteItems("JHPrihl.DTA", SampleItems());
    const Status built = (*build)(DataPath("JHPrihl.DTA"), Output());
    EXPECT_TRUE(built) << Cp1250ToUtf8(built.error());
    EXPECT_TRUE(Valid(OutputFile()));
}

}  // namespace
}  // namespace zido::testing

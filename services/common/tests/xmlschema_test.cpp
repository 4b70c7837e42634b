// The restrictions of a schema read from its text, as the writers of the
// filings check their values against them: lengths, patterns, enumerations,
// bounds, digits and the built-in kinds, through named and anonymous types, an
// imported file of base types, extensions and choices; the writer that
// refuses a value names its field and writes nothing.
#include "services/common/xmlschema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <unistd.h>
#include <string>

#include "platform/os/files.h"
#include "services/common/xmlwriter.h"
#include "services/cp.h"

using namespace zido;
namespace fs = std::filesystem;

namespace {

// Base types with the XSD as the default namespace, as the authorities'
// files of base types have them.
constexpr std::string_view kBase = R"(<?xml version="1.0" encoding="utf-8"?>
<schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:base">
  <simpleType name="digits"><restriction base="string"><pattern value="[0-9]*"/></restriction></simpleType>
  <simpleType name="notZero"><restriction base="nonNegativeInteger"><pattern value="[1-9].*|0"/></restriction></simpleType>
  <element name="note"><complexType><sequence><element name="code"><simpleType><restriction base="string"><pattern value="[0-9]*"/></restriction></simpleType></element></sequence></complexType></element>
</schema>)";

// The main schema, which takes digits, notZero and the element note from kBase through the prefix
// b, so it can be read only together with that text. The paths used by the tests follow from its
// nesting: CtExt extends CtBase, so r/child holds x first and then either y or z. Elements without
// minOccurs="0" are required, which decides what a checked document may leave out. The pattern
// text [0-9]+$ is also searched for and replaced by a later test, so it has to stay findable here.
constexpr std::string_view kMain = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns="urn:main" xmlns:b="urn:base" xmlns:xs="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:main">
  <xs:import schemaLocation="base.xsd" namespace="urn:base"/>
  <xs:element name="r" type="CtR"/>
  <xs:complexType name="CtR">
    <xs:sequence>
      <xs:element name="id"><xs:simpleType><xs:restriction base="b:digits"><xs:length value="4"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element minOccurs="0" name="mail"><xs:simpleType><xs:restriction base="xs:string">
        <xs:pattern value="[^@]+@[^\.]+\..+"/><xs:maxLength value="20"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="kind" type="StKind"/>
      <xs:element name="office"><xs:simpleType><xs:restriction base="b:notZero">
        <xs:minInclusive value="100"/><xs:maxInclusive value="999"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="month"><xs:simpleType><xs:restriction base="xs:short"><xs:maxInclusive value="12"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="day" type="xs:date"/>
      <xs:element name="flag" type="xs:boolean"/>
      <xs:element name="hours"><xs:simpleType><xs:restriction base="xs:double">
        <xs:minInclusive value="0"/><xs:maxExclusive value="24.5"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="price"><xs:simpleType><xs:restriction base="xs:string"><xs:pattern value="[0-9]+$"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="name"><xs:simpleType><xs:restriction base="xs:string">
        <xs:minLength value="2"/><xs:maxLength value="5"/></xs:restriction></xs:simpleType></xs:element>
      <xs:element name="free" type="xs:string"/>
      <xs:element name="child" type="CtExt"/>
      <xs:element name="rec" minOccurs="0"><xs:complexType>
        <xs:attribute name="amount" use="optional"><xs:simpleType><xs:restriction base="xs:decimal">
          <xs:totalDigits value="5"/><xs:fractionDigits value="2"/></xs:restriction></xs:simpleType></xs:attribute>
        <xs:attribute name="crowns"><xs:simpleType><xs:restriction base="xs:decimal">
          <xs:totalDigits value="4"/><xs:fractionDigits value="0"/></xs:restriction></xs:simpleType></xs:attribute>
        <xs:attribute fixed="DPZ" name="office" use="required"/>
        <xs:attribute name="kind" type="StKind" use="required"/>
      </xs:complexType></xs:element>
      <xs:element ref="b:note" minOccurs="0"/>
      <xs:element name="amount" minOccurs="0"><xs:simpleType><xs:restriction base="xs:decimal">
        <xs:totalDigits value="5"/><xs:fractionDigits value="2"/></xs:restriction></xs:simpleType></xs:element>
    </xs:sequence>
  </xs:complexType>
  <xs:complexType name="CtBase">
    <xs:sequence><xs:element name="x"><xs:simpleType><xs:restriction base="xs:string"><xs:maxLength value="2"/></xs:restriction></xs:simpleType></xs:element></xs:sequence>
  </xs:complexType>
  <xs:complexType name="CtExt">
    <xs:complexContent><xs:extension base="CtBase"><xs:sequence>
      <xs:choice><xs:element name="y" type="b:digits"/><xs:element name="z" type="StKind"/></xs:choice>
    </xs:sequence></xs:extension></xs:complexContent>
  </xs:complexType>
  <xs:simpleType name="StKind"><xs:restriction base="xs:string"><xs:enumeration value="A"/><xs:enumeration value="N"/></xs:restriction></xs:simpleType>
</xs:schema>)";

// The function's static result means both texts are parsed once, on the first call, and the
// reference stays valid for the facet pointers and writers that use it afterwards. A failed read
// is reported with the reader's own message.
const XmlSchema& Schema() {
    static const Result<XmlSchema> schema = XmlSchema::Read({kMain, kBase});
    EXPECT_TRUE(schema.ok()) << schema.error();
    return *schema;
}

// The rows also fix which reason wins when several apply. An empty id is called not filled in,
// although its pattern admits an empty text and its length does not. Office "071" fails the
// inherited pattern, which forbids a leading zero, before its range 100 to 999 is considered,
// while "7a0" is refused as no whole number although that pattern would accept it.
TEST(XmlSchema, EachValueAgainstTheFacetsOfItsElement) {
    struct Case {
        // Element names from the root down, joined by "/" and without namespace prefixes; an
        // attribute comes last with "@" before its name.
        const char* path;
        // Digits are counted on the number, not on the text: 00123.450 counts as 123.45, five
        // digits with two decimals, and passes, while 12345.6 has six. Lengths count code page
        // characters, so "Alžběta" is 7. Bounds combine with those of the built-in type: month
        // sets only a maximum of 12 and takes its minimum, -32768, from xs:short.
        std::string value;
        std::string refusal;  // the start of the reason; empty: allowed
    } const cases[] = {
        {"r/id", "0123", ""},
        {"r/id", "123", "musí mít právě 4 znaky (má 3)"_cp},
        {"r/id", "", "není vyplněn"_cp},
        {"r/id", "12a4", "nemá tvar, který schéma dovoluje (12a4)"_cp},
        {"r/mail", "jan@firma.cz", ""},
        {"r/mail", "jan.firma.cz", "nemá tvar"_cp},
        {"r/mail", "jan@cz", "nemá tvar"_cp},
        {"r/mail", "jan.novak@firma-velka.cz", "může mít nejvýše 20 znaků (má 24)"_cp},
        {"r/kind", "N", ""},
        {"r/kind", "X", "musí být jedna z hodnot A, N (je X)"_cp},
        {"r/office", "710", ""},
        {"r/office", "", "není vyplněn"_cp},
        {"r/office", "071", "nemá tvar"_cp},
        {"r/office", "99", "musí být číslo od 100 do 999 (je 99)"_cp},
        {"r/office", "7a0", "není celé číslo (7a0)"_cp},
        {"r/month", "-3", ""},
        {"r/month", "13", "musí být číslo od -32768 do 12 (je 13)"_cp},
        {"r/day", "2024-02-29", ""},
        {"r/day", "2023-02-29", "není platné datum (2023-02-29)"_cp},
        {"r/day", "29.02.2024", "není platné datum"_cp},
        {"r/flag", "1", ""},
        {"r/flag", "A", "musí být 0 nebo 1 (je A)"_cp},
        {"r/hours", "24.25", ""},
        {"r/hours", "24.5", "musí být číslo od 0 menší než 24.5 (je 24.5)"_cp},
        {"r/hours", "8,5", "není číslo (8,5)"_cp},
        {"r/amount", "-123.45", ""},
        {"r/amount", "00123.450", ""},
        {"r/amount", "12345.6", "může mít nejvýše 5 číslic (je 12345.6)"_cp},
        {"r/amount", "1.234", "může mít nejvýše 2 desetinná místa (je 1.234)"_cp},
        {"r/price", "12$", ""},
        {"r/price", "12", "nemá tvar"_cp},
        {"r/name", "Eva", ""},
        {"r/name", "E", "musí mít nejméně 2 znaky (má 1)"_cp},
        {"r/name", "Alžběta"_cp, "může mít nejvýše 5 znaků (má 7)"_cp},
        {"r/free", "", ""},
        {"r/child/x", "abc", "může mít nejvýše 2 znaky"_cp},
        {"r/child/y", "9", ""},
        {"r/child/y", "x", "nemá tvar"_cp},
        {"r/child/z", "B", "musí být jedna z hodnot"_cp},
        {"r/rec/@amount", "-123.40", ""},
        {"r/rec/@amount", "0.05", ""},
        {"r/rec/@amount", "1234.56", "může mít nejvýše 5 číslic (je 1234.56)"_cp},
        {"r/rec/@amount", "1.234", "může mít nejvýše 2 desetinná místa (je 1.234)"_cp},
        {"r/rec/@amount", "", "není vyplněn"_cp},
        {"r/rec/@crowns", "-9999", ""},
        {"r/rec/@crowns", "12.5", "musí být celé číslo (je 12.5)"_cp},
        {"r/rec/@crowns", "1234-", "není číslo (1234-)"_cp},
        {"r/rec/@office", "DPS", "musí být jedna z hodnot DPZ (je DPS)"_cp},
        {"r/rec/@kind", "A", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.value);
        const XmlFacets* f = Schema().Find(c.path);
        // Ends the test at a path that is not found, because the pointer is dereferenced on the
        // next line.
        ASSERT_NE(f, nullptr);
        const std::optional<std::string> why = f->Refusal(c.value);
        if (c.refusal.empty()) {
            // The streamed text is evaluated only when the expectation fails, which is exactly
            // when there is a reason to dereference.
            EXPECT_FALSE(why) << *why;
        } else {
            ASSERT_TRUE(why);
            // Only the start is compared, so a row may give the whole message with its numbers or
            // just its first words, such as "nemá tvar".
            EXPECT_EQ(why->substr(0, c.refusal.size()), c.refusal) << *why;
        }
    }
    // What the schema does not declare, or holds no simple value, is not
    // looked at.
    EXPECT_EQ(Schema().Find("r/child"), nullptr);
    EXPECT_EQ(Schema().Find("r/other"), nullptr);
    // A path has to begin at the root element; the bare name of a nested element finds nothing.
    EXPECT_EQ(Schema().Find("id"), nullptr);
}

// A whole document: the values refused, the children missing that an
// element must have (of a sequence, one alternative of a choice), an
// element declared by reference in another file; where each fault lies.
TEST(XmlSchema, ADocumentIsCheckedForItsValuesAndTheChildrenItMustHave) {
    // Holds four faults: id has two characters instead of four, child has x but neither y nor z,
    // code contains a letter, and free is absent. The elements mail, rec and amount are absent
    // too, but they are optional and so add nothing.
    const std::string doc =
        "<r xmlns=\"urn:main\" xmlns:b=\"urn:base\"><id>12</id><kind>A</kind><office>100</office><month>1</month>"
        "<day>2026-01-01</day><flag>true</flag><hours>1</hours><price>1$</price><name>Jan</name>"
        "<child><x>ab</x></child><b:note><b:code>x1</b:code></b:note></r>";
    struct Seen {
        std::string path, element, why;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const XmlFault& f : Schema().Check(doc)) {
        // Keeps the first word of the reason, enough to tell a missing child ("chybí") from a
        // refused value. A reason without a blank would be kept whole.
        seen.push_back({f.path, f.element, f.why.substr(0, f.why.find(' '))});
        // The offset of a fault, a missing child included, has to point at the "<" of a tag in the
        // text.
        EXPECT_EQ(doc.compare(f.offset, 1, "<"), 0) << f.path;
    }
    // A missing child is listed under the path of its parent and after the faults found inside
    // that parent, so the missing free of r comes last. For an unmet choice the first alternative,
    // y, is named.
    EXPECT_EQ(seen, (std::vector<Seen>{{"r/id", "id", "musí"_cp},
                                       {"r/child", "y", "chybí"_cp},
                                       {"r/note/code", "code", "nemá"_cp},
                                       {"r", "free", "chybí"_cp}}));
    // The choice is met by either alternative.
    EXPECT_EQ(Schema().Required("r/child"), (std::vector<XmlRequirement>{{{"x"}}, {{"y"}, {"z"}}}));
    // Text that is not well formed gives a single fault about the whole document instead of a list
    // of missing children.
    const std::vector<XmlFault> broken = Schema().Check("<r><id>");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].why.rfind("není platný dokument XML"_cp, 0), 0u);
}

// A value met again is judged as where it was first met, refused or not,
// and each of its places named.
TEST(XmlSchema, AValueMetAgainIsJudgedAsWhereItWasFirstMet) {
    // The four notes alternate between x1, which is refused, and 12, which is allowed, so both
    // verdicts come up a second time.
    const std::string doc =
        "<r xmlns=\"urn:main\" xmlns:b=\"urn:base\"><id>1234</id><kind>A</kind><office>100</office><month>1</month>"
        "<day>2026-01-01</day><flag>true</flag><hours>1</hours><price>1$</price><name>Jan</name><free>x</free>"
        "<child><x>ab</x></child><b:note><b:code>x1</b:code></b:note><b:note><b:code>12</b:code></b:note>"
        "<b:note><b:code>x1</b:code></b:note><b:note><b:code>12</b:code></b:note></r>";
    std::vector<std::size_t> refused;
    // Only the faults of code are collected; the child here also lacks its y or z, which is not
    // the point of this test.
    for (const XmlFault& f : Schema().Check(doc))
        if (f.path == "r/note/code") refused.push_back(f.offset);
    // Offsets are compared because both refused codes have the same path. There are just two x1,
    // so the first and the last occurrence are all of them.
    EXPECT_EQ(refused, (std::vector<std::size_t>{doc.find("<b:code>x1"), doc.rfind("<b:code>x1")}));
}

// The attributes of an element: each value against its facets, a required
// one missing, the namespaces' declarations passed over.
TEST(XmlSchema, TheAttributesOfADocumentAreChecked) {
    // Valid up to this point and left without its closing tag, so that each call can add its own
    // rec and close r. Every fault then comes from the attributes. The empty free is allowed,
    // since xs:string sets no facet.
    const std::string base =
        "<r xmlns=\"urn:main\"><id>1234</id><kind>A</kind><office>100</office><month>1</month><day>2026-01-01</day>"
        "<flag>true</flag><hours>1</hours><price>1$</price><name>Jan</name><free/><child><x>a</x><y>1</y></child>";
    struct Seen {
        std::string path, element, why;
        bool operator==(const Seen&) const = default;
    };
    const auto faults = [&](const std::string& rec) {
        std::vector<Seen> seen;
        for (const XmlFault& f : Schema().Check(base + rec + "</r>"))
            seen.push_back({f.path, f.element, f.why.substr(0, f.why.find(' '))});
        return seen;
    };
    EXPECT_EQ(faults(R"(<rec amount="12.50" office="DPZ" kind="A"/>)"), std::vector<Seen>{});
    // The amount breaks two facets at once, six digits where five are allowed and three decimals
    // where two are, yet gives one fault; both messages begin with the same word, so the row does
    // not tell which was chosen. A missing attribute carries its own name in the path, unlike a
    // missing child element.
    EXPECT_EQ(faults(R"(<rec amount="123.456" office="DPZ"/>)"),
              (std::vector<Seen>{{"r/rec/@amount", "amount", "může"_cp}, {"r/rec/@kind", "kind", "chybí"_cp}}));
}

TEST(XmlSchema, ASchemaThatCannotBeReadSaysSo) {
    EXPECT_FALSE(XmlSchema::Read({kMain}).ok());  // the base types missing
    // A text cut off inside its first tag must make the whole read fail, even though the base
    // types beside it are complete.
    EXPECT_FALSE(XmlSchema::Read({"<schema", kBase}).ok());
    // Replaces the seven characters of the price pattern with a class that is never closed, so the
    // schema stays well-formed XML and only the expression is unreadable.
    const std::string badPattern =
        std::string(kMain).replace(std::string(kMain).find("[0-9]+$"), 7, "[0-9+");
    EXPECT_FALSE(XmlSchema::Read({badPattern, kBase}).ok());
}

// A pattern says of a value what std::regex says of it: the patterns the
// schemas use by the pattern's own automaton, others by std::regex, and an
// expression neither reads is refused.
TEST(XmlSchema, APatternMatchesAsTheStandardExpressionDoes) {
    // In the code page each of these letters is one byte, so it can stand in a character class as
    // a single character.
    const std::string letters = "ŠšŽžÁáčČÝýŮů"_cp;
    struct Case {
        std::string expression;
        // Whether the pattern's own automaton is expected to take the expression. Groups, counted
        // repeats, lazy marks and \d are within its reach; the rows with \w, \s or a lookahead
        // fall to std::regex.
        bool automaton;
        // No outcome is written beside the values, because std::regex is asked at run time and the
        // two answers must agree. Several sit on an edge: "07" fits only the second alternative of
        // its expression, and "7x\n" tests that a dot does not take a line end.
        std::vector<std::string> values;
    } const cases[] = {
        {"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}",
         true,
         {"0e2f0a91-3c4d-4e5f-9a60-000000000001", "0e2f0a91-3c4d-4e5f-9a60-00000000001", "0E2F0A91-3C4D-4E5F-9A60-0000000000g1", ""}},
        {"([0-9A-Za-z" + letters + "\\-,\\.'])*", true, {"", "Nov"_cp + "ák"_cp, "a b", "O'Neil-Smith,Jr.", "x\"y", "é"_cp}},
        {"([A-Za-z" + letters + "\\-,\\.']+( +[A-Za-z" + letters + "\\-,\\.']+)*)|",
         true,
         {"", "Jan", "Jan  Nov"_cp + "ák"_cp, " Jan", "Jan ", "J4n"}},
        {"(A|N){12}", true, {"AAAAAANNNNNN", "AAAAAANNNNN", "AAAAAANNNNNNA", "AAAAAANNNNNX"}},
        {"[\\+\\-]?\\d*[,\\.]?\\d*", true, {"", "+12,5", "-.5", "1.2.3", "12a"}},
        {"([1-9][0-9]?)|[A-Z]{1,2}", true, {"9", "99", "09", "AB", "ABC", ""}},
        {"(?:[1-9].*|0)|(?:[0-9]{2,})", true, {"0", "07", "7x\n", "7x\r", "7\xA0", "10", "1"}},
        {"[^@]+@[^\\.]+\\..+", true, {"jan@firma.cz", "jan@cz", "@a.b", "a@b.\n"}},
        {"[0-9]+\\$", true, {"12$", "12"}},
        {"a{2,}b?c*?", true, {"aa", "aaabcc", "ab", "a"}},
        {"(ab|a)(bc|c)", true, {"abc", "abbc", "ac"}},
        {"\\w+\\s?", false, {"abc ", "ab-c"}},
        {"(?=a)[a-z]", false, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        const XmlPattern pattern(c.expression);
        EXPECT_EQ(pattern.Automaton(), c.automaton);
        // regex_match needs the whole value to fit, so a pattern is held to the full text and not
        // to a part found within it.
        const std::regex expression(c.expression, std::regex::ECMAScript);
        for (const std::string& v : c.values)
            EXPECT_EQ(pattern.Matches(v), std::regex_match(v, expression)) << v;
    }
    EXPECT_THROW(XmlPattern("[0-9+"), std::regex_error);
    // Here the syntax is complete but the repeat has a minimum above its maximum, which has to be
    // refused as well.
    EXPECT_THROW(XmlPattern("a{2,1}"), std::regex_error);
}

// Gives each test a folder of its own with an output file already holding "old", so that a refused
// write can be told from one that replaced the file. The process id in the folder's name keeps
// test programs running at the same time apart.
class XmlSchemaFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("zido_xmlschema_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        out_ = (dir_ / "out.xml").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the test body starts.
        std::ofstream(out_, std::ios::binary) << "old";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Returns what the output file holds now, which is the new document after a successful write.
    std::string Old() const {
        std::ifstream in(out_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
    std::string out_;
};

// The first value refused is kept, naming the field as the caller names it
// (the tag by default); the document is then never written. A document
// held to another's rules is checked on the paths it names.
TEST_F(XmlSchemaFile, TheWriterRefusesNamingTheFieldAndWritesNothing) {
    XmlWriter x;
    x.CheckAgainst(Schema());
    x.Open(0, "r");
    // The last argument is the name used in a refusal; it does not get into the document.
    x.Element(1, "id", "1234", "id (pole ecislo)");
    // A blank value is left out before it is checked, so it causes no refusal although the mail
    // pattern would not accept an empty text.
    x.ElementIfAny(1, "mail", "  ");
    EXPECT_EQ(x.Refusal(), "");
    x.Element(1, "mail", "nikdo", "mail (pole email)");
    // Also refused by the schema, but the earlier refusal of mail has to remain.
    x.Element(1, "kind", "X");
    x.Close(0, "r");
    // Completeness concerns only the tags, all closed here, so the failed write below is due to
    // the refused value.
    EXPECT_TRUE(x.Complete());
    EXPECT_EQ(x.Refusal(), "Údaj mail (pole email) nemá tvar, který schéma dovoluje (nikdo)"_cp);
    EXPECT_EQ(x.WriteTo(out_), os::kErrInvalidData);
    EXPECT_EQ(Old(), "old");

    XmlWriter k;
    k.CheckAgainst(Schema());
    k.Open(0, "r");
    k.Element(1, "kind", "X");
    k.Close(0, "r");
    EXPECT_EQ(k.Refusal(), "Údaj kind musí být jedna z hodnot A, N (je X)"_cp);

    XmlWriter n;
    // Each pair ties a path of this document to the path in the schema whose rules apply:
    // notice/code is held to r/id, that is, to four digits.
    n.CheckAgainst(Schema(), {{"notice/code", "r/id"}});
    n.Open(0, "notice");
    // As r/name this value would be too short, since two characters are the least allowed there.
    n.Element(1, "name", "X");  // not named: not checked
    n.Element(1, "code", "1234");
    n.Close(0, "notice");
    EXPECT_EQ(n.Refusal(), "");
    ASSERT_EQ(n.WriteTo(out_), os::kErrNone);
    EXPECT_EQ(Old(), n.Text());
    // Assigning a fresh writer drops the text and the rules together, so the rules have to be
    // given again before the document is opened.
    n = XmlWriter();
    n.CheckAgainst(Schema(), {{"notice/code", "r/id"}});
    n.Open(0, "notice");
    // Element, unlike ElementIfAny, checks an empty value too, and r/id refuses it as not filled
    // in.
    n.Element(1, "code", "", "code (pole ekod)");
    n.Close(0, "notice");
    EXPECT_EQ(n.Refusal(), "Údaj code (pole ekod) není vyplněn"_cp);
}

// A record of attributes is one tag; each value is held to its attribute,
// and an attribute the element requires must be there. The refusal keeps
// the attribute, so that the box it was typed in can be named: what to
// fill when it is missing, what to correct and why when it is wrong.
TEST_F(XmlSchemaFile, ARecordOfAttributesIsCheckedWholeAndEscaped) {
    struct Case {
        // The order is free: the second row gives office before amount and is still judged by
        // name.
        XmlWriter::Attributes attributes;
        std::string refusal;
        // The attribute expected to be refused, and the sentence for the user once the box is
        // named. The first row leaves both empty because nothing is refused there, even though r
        // has none of its other required children: the writer does not refuse a document for
        // missing child elements.
        std::string attribute, byBox;
    } const cases[] = {
        {{{"amount", "12.50"}, {"office", "DPZ"}, {"kind", "A"}}, "", "", ""},
        {{{"office", "DPZ"}, {"amount", "1.234"}, {"kind", "A"}},
         "Údaj amount (rec) může mít nejvýše 2 desetinná místa (je 1.234)"_cp, "amount",
         "Opravte částku (ekc): může mít nejvýše 2 desetinná místa (je 1.234)"_cp},
        {{{"office", "DPZ"}}, "Údaj kind (rec) není vyplněn"_cp, "kind", "Vyplňte částku (ekc)"_cp},
    };
    for (const Case& c : cases) {
        XmlWriter x;
        x.CheckAgainst(Schema());
        x.Open(0, "r");
        x.Empty(1, "rec", c.attributes);
        x.Close(0, "r");
        EXPECT_EQ(x.Refusal(), c.refusal);
        // Checked before the optional is used: a refusal has to be present exactly when the row
        // expects a text.
        ASSERT_EQ(x.Refused().has_value(), !c.refusal.empty());
        if (!x.Refused()) continue;
        // For an attribute, element holds the attribute's name and parent the tag it belongs to;
        // joining them checks both at once, as in "amount@rec".
        EXPECT_EQ(x.Refused()->element + "@" + x.Refused()->parent, c.attribute + "@rec");
        // The wording depends on the kind of refusal: a missing value asks for the box to be
        // filled in, a wrong one asks for a correction and adds the reason.
        EXPECT_EQ(XmlBoxRefusal("částku (ekc)"_cp, *x.Refused()), c.byBox);
    }
    // Without CheckAgainst no schema applies, so name, which rec does not declare, is written like
    // any other attribute.
    XmlWriter x;
    x.Open(0, "r");
    x.Empty(1, "rec", {{"name", " A & <B> "}, {"kind", "N"}});
    x.Close(0, "r");
    // Searching for "<r>" skips the declaration and cannot stop at "<rec". The values come out
    // trimmed and escaped, in the order given, behind one blank of indentation.
    EXPECT_EQ(x.Text().substr(x.Text().find("<r>")), "<r>\r\n <rec name=\"A &amp; &lt;B&gt;\" kind=\"N\" />\r\n</r>\r\n");
}

}  // namespace

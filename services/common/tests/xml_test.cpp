#include "services/common/xml.h"
#include "services/common/xmlwriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "services/cp.h"

using namespace zido;
namespace fs = std::filesystem;

namespace {

// The machine's zone set for the life of the object, and put back after.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) saved_ = was;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedZone() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> saved_;
};

// A stamp states the machine's civil time with the offset that time really
// has: the same instant reads the same on a machine kept on UTC and on one
// kept on Prague's time, summer and winter.
TEST(Xml, TheStampStatesTheOffsetOfTheMachinesTime) {
    struct Case {
        const char* zone;
        std::time_t instant;
        const char* stamp;
    };
    // 2026-12-16 10:23:11 UTC and 2026-07-14 07:05:00 UTC.
    constexpr std::time_t kWinter = 1797416591, kSummer = 1784012700;
    const Case cases[] = {
        {"UTC", kWinter, "2026-12-16T10:23:11+00:00"},
        {"Europe/Prague", kWinter, "2026-12-16T11:23:11+01:00"},
        {"UTC", kSummer, "2026-07-14T07:05:00+00:00"},
        {"Europe/Prague", kSummer, "2026-07-14T09:05:00+02:00"},
        // The night of the switch to summer time: 01:59:59 and 03:00:00.
        {"Europe/Prague", 1774745999, "2026-03-29T01:59:59+01:00"},
        {"Europe/Prague", 1774746000, "2026-03-29T03:00:00+02:00"},
        {"America/New_York", kWinter, "2026-12-16T05:23:11-05:00"},
    };
    for (const Case& c : cases) {
        ScopedZone zone(c.zone);
        os::ManualClock clock(os::LocalDateTimeOf(c.instant));
        os::ScopedClock scoped(clock);
        EXPECT_EQ(XmlNowStamp(), c.stamp) << c.zone << " " << c.instant;
    }
}

TEST(Xml, StampOfTheClock) {
    struct Case {
        os::DateTime now;
        const char* stamp;
    };
    const Case cases[] = {
        {{2026, 7, 14, 9, 5, 0, 0, 120}, "2026-07-14T09:05:00+02:00"},
        {{2026, 1, 5, 23, 59, 58, 999, 60}, "2026-01-05T23:59:58+01:00"},
        {{2031, 3, 30, 0, 0, 0, 0, 0}, "2031-03-30T00:00:00+00:00"},
        {{2026, 2, 1, 8, 0, 0, 0, 330}, "2026-02-01T08:00:00+05:30"},
        {{2026, 2, 1, 8, 0, 0, 0, -210}, "2026-02-01T08:00:00-03:30"},
    };
    for (const Case& c : cases) {
        os::ManualClock clock(c.now);
        os::ScopedClock scoped(clock);
        EXPECT_EQ(XmlNowStamp(), c.stamp);
        // Moving on keeps the zone.
        clock.Advance(1000);
        EXPECT_EQ(XmlNowStamp().substr(19), std::string(c.stamp).substr(19));
    }
}

TEST(Xml, UuidsAreVersion4AndNeverRepeat) {
    // A frozen clock: identifiers must differ even within one tick.
    os::ManualClock clock({2026, 7, 14, 9, 5, 0});
    os::ScopedClock scoped(clock);
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string id = NewUuid();
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t k = 0; k < id.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23) ASSERT_EQ(id[k], '-') << id;
            else ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(id[k])) || (id[k] >= 'a' && id[k] <= 'f')) << id;
        }
        ASSERT_EQ(id[14], '4') << id;
        ASSERT_EQ(id[19], '8') << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(Xml, Escape) {
    struct Case {
        std::string text, want;
    };
    const Case cases[] = {
        {"a<b & c>d", "a&lt;b &amp; c&gt;d"},
        {"\"x\"", "&quot;x&quot;"},
        {"it's", "it's"},
        {"\x91x\x92", "&apos;x&apos;"},
        {"Žluťoučký „kůň“"_cp, "Žluťoučký „kůň“"_cp},
        {"&amp;", "&amp;amp;"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(XmlEscape(c.text), c.want) << c.text;
}

TEST(Xml, Element) {
    struct Case {
        std::string name, value, want;
    };
    const Case cases[] = {
        {"Jmeno", "  Novák "_cp, "<Jmeno>Novák</Jmeno>"_cp},
        {"A", "\t x\r\n", "<A>x</A>"},
        {"A", " a  b ", "<A>a  b</A>"},
        {"A", "", "<A></A>"},
        {"A", "a<b", "<A>a<b</A>"},
        {"A", "\xA0x\xA0", "<A>\xA0x\xA0</A>"},  // a no-break space is text
    };
    for (const Case& c : cases) EXPECT_EQ(XmlElement(c.name, c.value), c.want) << c.value;
}

class Base64File : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("zido-base64-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), fs::directory_iterator{}));
    }

    fs::path dir_;
};

TEST_F(Base64File, KnownVectors) {
    struct Case {
        std::string in, want;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {"a", "YQ=="},
        {std::string("\x00\xff\xfe", 3), "AP/+"},
        // Longer than one read of the encoder: the padding comes only at the end.
        {std::string(3 * 16384 + 1, 'a'), [] {
             std::string w;
             for (int i = 0; i < 16384; ++i) w += "YWFh";
             return w + "YQ==";
         }()},
    };
    const std::string out = At("out.b64");
    for (const Case& c : cases) {
        const std::string in = Write("in.bin", c.in);
        ASSERT_EQ(Base64EncodeFile(in, out), os::kErrNone) << c.in.size();
        EXPECT_EQ(Read(out), c.want) << c.in.substr(0, 10);
    }
    EXPECT_EQ(FileCount(), 2u);  // the input and the output, no temporary left
}

TEST_F(Base64File, FailuresLeaveTheOutputAsItWas) {
    const std::string in = Write("in.bin", "foobar");
    const std::string out = Write("out.b64", "old");
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::string in, out;
        int want;
    };
    const Case cases[] = {
        {At("missing.bin"), out, os::kErrFileNotFound},
        {At("folder"), out, os::kErrAccessDenied},
        {in, At("no-such-folder/out.b64"), os::kErrPathNotFound},
        {in, At("folder"), os::kErrAccessDenied},
    };
    for (const Case& c : cases) EXPECT_EQ(Base64EncodeFile(c.in, c.out), c.want) << c.in << " -> " << c.out;
    EXPECT_EQ(Read(out), "old");
    EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
    EXPECT_EQ(FileCount(), 3u);  // nothing half-written or temporary left behind
    EXPECT_EQ(Base64EncodeFile(in, out), os::kErrNone);
    EXPECT_EQ(Read(out), "Zm9vYmFy");
}

// The writer's lines: the declaration, the indentation given, CR LF, the
// values trimmed and escaped once, attributes in their order, an element
// left out when blank.
TEST(XmlWriter, LinesAsTheLayoutGivesThem) {
    XmlWriter x;
    x.Open(0, "podani", {{"xmlns", " http://example.cz/A "}, {"verze", "1"}});
    x.Element(2, "nazev", "  Ryba & <Syn> \"a\" \x91" "b\x92  ");
    x.Element(2, "castka", "&amp;");
    x.ElementIfAny(2, "misto", "   ");
    x.ElementIfAny(2, "obec", " Brno\t");
    x.Close(0, "podani");
    EXPECT_TRUE(x.Complete());
    EXPECT_EQ(x.Text(),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
              "<podani xmlns=\"http://example.cz/A\" verze=\"1\">\r\n"
              "  <nazev>Ryba &amp; &lt;Syn&gt; &quot;a&quot; &apos;b&apos;</nazev>\r\n"
              "  <castka>&amp;amp;</castka>\r\n"
              "  <obec>Brno</obec>\r\n"
              "</podani>\r\n");
}

// A layout indented by tabs whose declaration says it stands alone.
TEST(XmlWriter, TabsAndAStandaloneDeclaration) {
    XmlWriter x({.indent = '\t', .standalone = true});
    x.Open(0, "a");
    x.Element(2, "b", "1");
    x.Close(0, "a");
    EXPECT_EQ(x.Text(), "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>\r\n<a>\r\n\t\t<b>1</b>\r\n</a>\r\n");
}

class XmlWriterFile : public Base64File {};

// A document is written whole and reads back as well-formed XML in code
// page 1250; an unfinished one (an element left open, or closed under
// another name) is not written, and neither is a file in a folder that does
// not exist: the earlier file stays as it was.
TEST_F(XmlWriterFile, WholeOrNotAtAll) {
    const std::string out = Write("out.xml", "old");
    XmlWriter x;
    x.Open(0, "a");
    x.Element(1, "b", "Žluťoučký kůň & <spol.>"_cp);
    EXPECT_EQ(x.WriteTo(out), os::kErrInvalidData);
    x.Close(0, "b");
    EXPECT_FALSE(x.Complete());
    EXPECT_EQ(x.WriteTo(out), os::kErrInvalidData);

    XmlWriter y;
    y.Open(0, "a");
    y.Element(1, "b", "Žluťoučký kůň & <spol.>"_cp);
    y.Close(0, "a");
    EXPECT_EQ(y.WriteTo(At("missing/out.xml")), os::kErrPathNotFound);
    EXPECT_EQ(Read(out), "old");
    ASSERT_EQ(y.WriteTo(out), os::kErrNone);
    EXPECT_EQ(Read(out), y.Text());
    EXPECT_EQ(FileCount(), 1u);
    EXPECT_EQ(std::system(("xmllint --noout " + out).c_str()), 0);
}

// The expected files of the tests are stored in the encoding their XML
// declaration names, as the files the program writes are, so that a file
// compares byte for byte and an XML tool reads it as the authority would: a
// file declaring windows-1250 holds its Czech letters as one byte each (it
// is no UTF-8 text), one declaring UTF-8 is valid UTF-8.
TEST(Xml, TheTestsExpectedFilesAreInTheEncodingTheyDeclare) {
    const auto utf8 = [](const std::string& t, bool& multibyte) {
        multibyte = false;
        for (std::size_t i = 0; i < t.size();) {
            const std::size_t at = i;
            if (DecodeUtf8(t.data(), t.size(), i) < 0) return false;
            multibyte = multibyte || i - at > 1;
        }
        return true;
    };
    std::vector<std::string> checked;
    const fs::path root(ZIDO_SOURCE_DIR);
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.starts_with(".") || (it.depth() == 0 && name == "build"))) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !name.ends_with(".expected.xml")) continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // A document without a declaration is UTF-8, as XML has it.
        const std::size_t from = text.find("encoding=\""), to = text.find('"', from + 10);
        std::string declared = from == std::string::npos || !text.starts_with("<?xml") ? std::string("utf-8")
                                                                                      : text.substr(from + 10, to - from - 10);
        for (char& c : declared) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        bool multibyte = false;
        const bool valid = utf8(text, multibyte);
        if (declared == "windows-1250") EXPECT_FALSE(valid && multibyte) << it->path() << " is UTF-8";
        else if (declared == "utf-8") EXPECT_TRUE(valid) << it->path() << " is not UTF-8";
        else ADD_FAILURE() << it->path() << " declares " << declared;
        checked.push_back(it->path().string());
    }
    EXPECT_FALSE(checked.empty());
}

}  // namespace

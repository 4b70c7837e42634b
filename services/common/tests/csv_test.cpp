/*
 * Checks the CSV reader against real files and the list look-ups against plain strings. In the
 * reader tests bytes go to disk, CsvOpen prepares a tFormSoub, and CsvReadLine then replaces its
 * fields line by line until endOfFile, so whatever a test wants to keep must be copied out between
 * two reads. Fields are numbered from 1, while the vectors collected here count from 0. The tables
 * fix the exact treatment of quotes, line ends and blanks; the random files check only rules that
 * hold for any content.
 */
#include "services/common/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "services/cp.h"
#include "services/tests/cat.h"

using namespace zido;
namespace fs = std::filesystem;

namespace {

using zido::testing::Cat;

// Gives each test a folder of its own, so file names can repeat between tests without one seeing
// another's files.
class CsvReader : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zido_csv_XXXXXX").string();
        // mkdtemp replaces the X's inside the string it is given, so the pattern must be writable
        // and holds the real folder name only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& bytes, const std::string& name = "in.csv") {
        std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the path is returned. Binary mode keeps "\r\n" as written, and a repeated
        // name replaces the earlier content.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A copy of one line's result. hasData is kept beside the fields because an empty line also
    // reports one field, an empty one.
    struct Line {
        std::vector<std::string> fields;  // the fields the line reached
        bool hasData;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // Reads the whole file the way the importing modules do.
    static std::vector<Line> ReadAll(tFormSoub& r) {
        std::vector<Line> lines;
        // The end is tested before each read, so CsvOpen must leave endOfFile false even for an
        // empty file: "" still gives one read, with one empty field and no data.
        while (!r.endOfFile) {
            CsvReadLine(r);
            Line line{{}, r.lineHasData};
            for (int i = 1; i <= r.fieldCount; ++i) line.fields.push_back(r.Field(i));
            // Fields past the count must not show the previous line: after "a;b\nc" the second
            // read has one field, and field 2 must no longer be "b".
            for (int i = r.fieldCount + 1; i <= kCsvMaxFields; ++i) EXPECT_EQ(r.Field(i), kCsvNotReached);
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<Line> ReadFile(const std::string& bytes) {
        tFormSoub r;
        // EXPECT is used because ASSERT cannot return from a function that has a result.
        EXPECT_EQ(CsvOpen(r, Write(bytes)), 0);
        std::vector<Line> lines = ReadAll(r);
        EXPECT_TRUE(r.endOfLine);
        // Dropped bytes count as read too: "x\ry;\r" yields only "xy" and an empty field, yet
        // bytesRead must reach 5.
        EXPECT_EQ(r.bytesRead, r.size);
        EXPECT_EQ(r.size, static_cast<std::int64_t>(bytes.size()));
        CsvClose(r);
        return lines;
    }

    fs::path dir_;
};

TEST_F(CsvReader, LinesAndFieldsTable) {
    using L = std::vector<Line>;
    const Line endRead{{""}, false};  // the read that meets the end after a final line feed
    struct Case {
        std::string bytes;
        L want;
    };
    // A doubled quote stands for one quote only inside quotes. In "\"\"\"\"" the first opens, the
    // next two give one quote and the last closes; in "\"\";x" the second is followed by the
    // separator, so it closes an empty field.
    const Case cases[] = {
        {"a;\"b;c\";d", {{{"a", "b;c", "d"}, true}}},
        {"", {endRead}},
        {"\n", {{{""}, false}, endRead}},
        {"a;b\n", {{{"a", "b"}, true}, endRead}},
        {"a;b\nc", {{{"a", "b"}, true}, {{"c"}, true}}},  // a last line without a line feed
        {"a;b\r\nc\r\n", {{{"a", "b"}, true}, {{"c"}, true}, endRead}},
        {"a;b\n\nc", {{{"a", "b"}, true}, {{""}, false}, {{"c"}, true}}},
        {"x\ry;\r", {{{"xy", ""}, true}}},           // carriage returns dropped anywhere
        {";", {{{"", ""}, true}}},                   // two empty fields are data
        {"a;", {{{"a", ""}, true}}},
        {" a ; b ", {{{" a ", " b "}, true}}},       // blanks kept
        {"a\"b\"c", {{{"abc"}, true}}},              // quotes within a field only switch
        {"\"a\nb\"", {{{"a"}, true}, {{"b"}, true}}},  // a line feed ends the line inside quotes
        {"\"\";x", {{{"", "x"}, true}}},
        {"\"Restaurace \"\"U L\xEDpy\"\"\";2", {{{"Restaurace \"U L\xEDpy\"", "2"}, true}}},
        {"\"\"\"\"", {{{"\""}, true}}},
        {"\"a;\"\"", {{{"a;\""}, true}}},  // a doubled quote at the very end
        {"\xE8\x9A\x80;\x01", {{{"\xE8\x9A\x80", "\x01"}, true}}},  // bytes as they stand
    };
    for (const Case& c : cases) EXPECT_EQ(ReadFile(c.bytes), c.want) << c.bytes;
}

TEST_F(CsvReader, FullLineAndLongerLine) {
    auto numbers = [](int count) {
        std::string s = "1";
        for (int i = 2; i <= count; ++i) s += Cat(";", i);
        return s;
    };
    {
        std::vector<Line> lines = ReadFile(numbers(399) + "\n");
        ASSERT_EQ(lines[0].fields.size(), 399u);
        EXPECT_EQ(lines[0].fields[0], "1");
        EXPECT_EQ(lines[0].fields[398], "399");
    }
    {
        // Field 399 keeps being overwritten and ends with the line's last field.
        std::vector<Line> lines = ReadFile(numbers(450) + "\nnext");
        ASSERT_EQ(lines.size(), 2u);
        ASSERT_EQ(lines[0].fields.size(), 399u);
        EXPECT_EQ(lines[0].fields[397], "398");
        EXPECT_EQ(lines[0].fields[398], "450");
        // The surplus fields must not spill over: the next line starts again at field 1.
        EXPECT_EQ(lines[1].fields, std::vector<std::string>{"next"});
    }
}

TEST_F(CsvReader, VeryLongFieldIsReadWhole) {
    const std::string big(1'000'000, 'x');
    std::vector<Line> lines = ReadFile("a;" + big + ";b");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].fields.size(), 3u);
    EXPECT_EQ(lines[0].fields[1], big);
    // The field after the long one shows that its closing separator was still recognised.
    EXPECT_EQ(lines[0].fields[2], "b");
}

TEST_F(CsvReader, FieldOutsideTheLineIsNotReached) {
    tFormSoub r;
    ASSERT_EQ(CsvOpen(r, Write("a;b")), 0);
    EXPECT_EQ(r.separator, ';');
    EXPECT_EQ(r.quote, '"');
    CsvReadLine(r);
    EXPECT_EQ(r.Field(1), "a");
    EXPECT_EQ(r.Field(2), "b");
    // 0 and -1 lie below the numbering, 3 is just past this line's fields, 399 is the last field a
    // line can have, and 400 is the first number beyond it.
    for (int n : {0, -1, 3, 399, 400, 100000}) EXPECT_EQ(r.Field(n), kCsvNotReached) << n;
}

TEST_F(CsvReader, UnopenableFileIsReportedAndReadsNothing) {
    struct Case {
        std::string path;
        int error;
    };
    const Case cases[] = {
        {(dir_ / "missing.csv").string(), os::kErrFileNotFound},
        {(dir_ / "no" / "missing.csv").string(), os::kErrFileNotFound},
        {dir_.string(), os::kErrAccessDenied},
    };
    for (const Case& c : cases) {
        tFormSoub r;
        EXPECT_EQ(CsvOpen(r, c.path), c.error) << c.path;
        EXPECT_EQ(r.fileName, c.path);
        // With the end already set, a loop like the one in ReadAll makes no pass at all after a
        // failed open.
        EXPECT_TRUE(r.endOfFile);
        CsvReadLine(r);
        EXPECT_FALSE(r.lineHasData);
        EXPECT_EQ(r.bytesRead, 0);
        CsvClose(r);
        // Closing again must be harmless, even though the open failed.
        CsvClose(r);
    }
}

TEST_F(CsvReader, NameIsAProgramPath) {
    Write("a;b", "partneri.csv");
    tFormSoub r;
    // The file was written in lower case, so on a case-sensitive file system this opens only if
    // CsvOpen translates both the backslash and the letter case.
    ASSERT_EQ(CsvOpen(r, dir_.string() + "\\PARTNERI.CSV"), 0);
    CsvReadLine(r);
    EXPECT_EQ(r.Field(2), "b");
}

TEST_F(CsvReader, ReopenStartsAfresh) {
    tFormSoub r;
    ASSERT_EQ(CsvOpen(r, Write("a\nb\n", "one.csv")), 0);
    CsvReadLine(r);
    // The first file is neither closed nor read to its end, so "b" is still waiting; none of that
    // state may survive the second open.
    ASSERT_EQ(CsvOpen(r, Write("c", "two.csv")), 0);
    EXPECT_EQ(r.bytesRead, 0);
    EXPECT_EQ(r.size, 1);
    CsvReadLine(r);
    EXPECT_EQ(r.Field(1), "c");
    EXPECT_TRUE(r.endOfFile);
}

TEST_F(CsvReader, RandomFilesAreReadToTheirEnd) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(19540101);
    const std::string special = ";;\"\"\r\n";
    for (int round = 0; round < 300; ++round) {
        std::string bytes(rng() % 600, '\0');
        // Every tenth round has fewer than 20 bytes, which makes empty and tiny files more likely.
        if (round % 10 == 0) bytes.resize(rng() % 20);
        for (char& ch : bytes)
            ch = rng() % 3 ? static_cast<char>(rng() % 256) : special[rng() % special.size()];

        tFormSoub r;
        ASSERT_EQ(CsvOpen(r, Write(bytes)), 0);
        std::size_t lines = 0;
        while (!r.endOfFile) {
            CsvReadLine(r);
            ++lines;
            ASSERT_GE(r.fieldCount, 1);
            ASSERT_LE(r.fieldCount, kCsvMaxFields);
            for (int i = 1; i <= r.fieldCount; ++i)
                ASSERT_EQ(r.Field(i).find_first_of("\r\n"), std::string::npos);
            // Stops the loop if a read ever fails to advance; n bytes hold at most n line feeds,
            // hence at most n + 1 lines.
            ASSERT_LE(lines, bytes.size() + 1);
        }
        // Every line feed ends one line; the last read meets the end.
        EXPECT_EQ(lines, static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
        EXPECT_EQ(r.bytesRead, r.size);
    }
}

TEST(ListValue, Table) {
    const std::string list = "MP : 12; KOD : A7;OSC2 : 1234";
    struct Case {
        std::string key, list, separator, want;
    };
    // The separator may be longer than one character: "A : 1 // B : 2" is cut at "//", which
    // leaves "1 " with its blank.
    const Case cases[] = {
        {"KOD", list, ";", "A7"},
        {"kod", list, ";", "A7"},
        {"OSC2", list, ";", "1234"},
        {"MATD", list, ";", ""},
        {"MP", list, ";", "12"},
        {"KOD", list, "", "A7"},                  // an empty separator means ';'
        {"MP", "MPX : 3; MP : 12", ";", "12"},    // part of a longer word is skipped
        {"MP", "TEMP : 5; MP : 12", ";", "5"},    // what stands before is not examined
        {"KAM", "KAM 5;", ";", "5"},              // one blank and no colon
        {"KAM", "KAM:5", ";", "5"},
        {"KAM", "", ";", ""},
        {"", list, ";", ""},
        {"KOD", "X : 1; KOD", ";", ""},           // nothing after the key
        {"KOD", "kod : Ab", ";", "Ab"},           // the value keeps its case
        {"A", "A :  x  ;B:1", ";", "x  "},        // trailing blanks stay
        {"B", "A :  x  ;B:1", ";", "1"},
        {"B", "A : 1, B : 2", ",", "2"},
        {"A", "A : 1, B : 2", ",", "1"},
        {"A", "A : 1 // B : 2", "//", "1 "},
        {"čaj"_cp, "ČAJ : Zelený"_cp, ";", "Zelený"_cp},  // Czech letters in upper case
    };
    for (const Case& c : cases) EXPECT_EQ(ListValue(c.key, c.list, c.separator), c.want) << c.key << " in " << c.list;
}

TEST(ListValue, ExactComparesCase) {
    const std::string list = "MP : 12; KOD : A7;OSC2 : 1234";
    EXPECT_EQ(ListValueExact("KOD", list, ";"), "A7");
    EXPECT_EQ(ListValueExact("kod", list, ";"), "");
    // "KOD" is passed over because its case differs, and the empty separator again means ';', so
    // the second entry is found.
    EXPECT_EQ(ListValueExact("kod", "KOD : 1; kod : 2", ""), "2");
    EXPECT_EQ(ListValueExact("", list, ";"), "");
}

}  // namespace

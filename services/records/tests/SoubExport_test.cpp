// The export writers of the record-file window, byte for byte: the
// semicolon-separated text, and the dBASE III table read back by a reader
// made here from the format's layout (header, field descriptors, records,
// end mark), and the page of a record picture's print.
#include <gtest/gtest.h>

#include <memory>

#include "dbf_reader.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"
#include "services/records/SoubExport.h"
#include "services/records/SoubPicturePrint.h"

namespace zido::testing {
namespace {

// DefineField takes the width from the length of the initial value, so a string of `width` blanks
// is passed as that value. Positions and help text stay at zero and empty.
tSoubField Field(std::string_view label, std::string_view mask, int width) {
    tSoubField f;
    DefineField(f, label, 0, 0, mask, std::string(static_cast<std::size_t>(width), ' '), 0, 0, "");
    return f;
}

TEST(SoubExportNames, FromTheDataFile) {
    // The folder is dropped, the name upper-cased, Czech letters included, and its last three
    // characters give way to CSV whether or not they are an extension. So "ab" leaves nothing
    // before CSV, and sixty letters come out as 47 plus CSV, 50 characters in all.
    const std::pair<std::string, std::string> csv[] = {
        {"C:\\DATA\\zdravpoj.dta", "XLS\\ZDRAVPOJ.CSV"},
        {"zdravpoj.dta", "XLS\\ZDRAVPOJ.CSV"},
        {"C:\\DATA\\číselník.dta"_cp, "XLS\\ČÍSELNÍK.CSV"_cp},
        {"C:\\" + std::string(60, 'a'), "XLS\\" + std::string(47, 'A') + "CSV"},
        {"C:\\DATA\\ab", "XLS\\CSV"},
    };
    for (const auto& [path, name] : csv) EXPECT_EQ(CsvExportName(path), name) << path;
    // Here the name ends at its first dot, so "mz.hm.dta" gives MZ, and a name without a dot is
    // kept whole. The leading "=" goes away with the folder.
    const std::pair<std::string, std::string> dbf[] = {
        {"zdravpoj.dta", "\\ORBENA3W\\ZDRAVPOJ.DBF"},
        {"=C:\\DATA\\mz.hm.dta", "\\ORBENA3W\\MZ.DBF"},
        {"sub\\pr", "\\ORBENA3W\\PR.DBF"},
        {"úvazky.dta"_cp, "\\ORBENA3W\\ÚVAZKY.DBF"_cp},
    };
    for (const auto& [file, name] : dbf) EXPECT_EQ(DbfExportName(file), name) << file;
}

// Fields of every kind the exports tell apart.
std::vector<tSoubField> Fields() {
    // The rows of the CSV and read-back tests list their values in this order, so a field added or
    // moved here changes both tests' rows and expectations.
    return {Field("Kód"_cp, "P", 2),        Field("Název zdravotní pojišťovny"_cp, "X", 8),
            Field("Částka"_cp, "##.##R", 5), Field("Od", "d", 8),
            Field("Do", "D", 8),            Field("Vznik", "Q", 10),
            Field("Čas"_cp, "T", 8),         Field("Počet"_cp, "### ###.##-R", 11)};
}

TEST(SoubExportCsv, HeaderLinesAndValuesByKind) {
    const std::vector<ExportRow> rows = {
        {"01", "Žluťouč"_cp, "12.50", "01.02.26", "O1.12.l9", "01.02.2026", "12:30:00", "  1 234.50-"},
        {"02", "A\"B;C", " 1.00", "        ", "15.06.87", "          ", "        ", "           "},
    };
    // Labels are cut or padded to the field's width: "Kód" in width 2 gives "Kó". The second line
    // holds the type codes, such as 03 for mask P and 10 for d. Texts and dates are quoted, with
    // inner quotes doubled; numbers and times are not, and numbers take a decimal comma. The d and
    // D dates lose their dots, and the letters O and l count as 0 and 1: "O1.12.l9" becomes
    // "011219".
    const std::string expected =
        "Kó;Název zd;Částk;Od      ;Do      ;Vznik     ;Čas     ;Počet      ;\r\n"_cp
        "03;00;08;10;09;15;13;08;\r\n"
        "\"01\";\"Žluťouč\";12,50;\"010226\";\"011219\";\"01.02.2026\";12:30:00;  1 234,50-;\r\n"_cp
        "\"02\";\"A\"\"B;C\"; 1,00;\"      \";\"150687\";\"          \";        ;           ;\r\n";
    EXPECT_EQ(CsvExportText(Fields(), rows), expected);
    // No rows: the two header lines alone.
    EXPECT_EQ(CsvExportText(Fields(), {}), expected.substr(0, expected.find("\"01\"")));
}

TEST(SoubExportDbf, FieldsAndValuesByKind) {
    struct Case {
        std::string label, mask;
        int width;
        std::string value;
        // The field expected, its members one by one: g++ 12 takes a
        // string inside a nested member of an array's element for one that
        // may be used uninitialized when it optimizes.
        std::string name;
        char type;
        int length, decimals;
        std::string bytes;
    };
    // Names are upper-cased and cut to ten characters. Numbers lose their thousands blanks, move a
    // trailing minus to the front and are right-aligned: "  1 234.50-" becomes "   -1234.50",
    // still 11 wide. Dates take eight digits with the century added, 26 giving 2026 and 87 giving
    // 1987, while a blank date stays blank.
    const Case cases[] = {
        {"Částka"_cp, "##.##R", 5, "12.50", "ČÁSTKA"_cp, 'N', 5, 2, "12.50"},
        {"Počet"_cp, "### ###.##-R", 11, "  1 234.50-", "POČET"_cp, 'N', 11, 2, "   -1234.50"},
        {"Kusy", "@@@W", 3, "007", "KUSY", 'N', 3, 0, "007"},
        {"Suma", "####,##C", 7, "  12,50", "SUMA", 'N', 7, 2, "  12.50"},
        {"Od", "d", 8, "01.02.26", "OD", 'D', 8, 0, "20260201"},
        {"Od", "d", 8, "15.06.87", "OD", 'D', 8, 0, "19870615"},
        {"Do", "D", 8, "01.02.l9", "DO", 'D', 8, 0, "20190201"},
        {"Vznik", "q", 10, "01.02.2026", "VZNIK", 'D', 8, 0, "20260201"},
        {"Od", "d", 8, "        ", "OD", 'D', 8, 0, "        "},
        {"Název zdravotní pojišťovny"_cp, "X", 6, "Žluť"_cp, "NÁZEV ZDRA"_cp, 'C', 6, 0, "Žluť  "_cp},
        {"Kód"_cp, "P", 2, "0123", "KÓD"_cp, 'C', 2, 0, "01"},
        {"Text", "K", 3, "ab", "TEXT", 'C', 3, 0, "ab "},
    };
    for (const Case& c : cases) {
        const tSoubField f = Field(c.label, c.mask, c.width);
        const DbfField d = DbfFieldOf(f);
        EXPECT_EQ(d.name, c.name) << c.label << " " << c.value;
        EXPECT_EQ(d.type, c.type) << c.label << " " << c.value;
        EXPECT_EQ(d.length, c.length) << c.label << " " << c.value;
        EXPECT_EQ(d.decimals, c.decimals) << c.label << " " << c.value;
        EXPECT_EQ(DbfValue(d, c.value), c.bytes) << c.label << " " << c.value;
    }
}

TEST(SoubExportDbf, OneFieldOneRecordByteForByte) {
    const std::vector<tSoubField> fields = {Field("Kód"_cp, "P", 2)};
    std::string expected;
    // The date is expected as a constant, because DbfExportBytes is handed none; a writer stamping
    // the current day would fail here and in the read-back test.
    expected += std::string("\x03\x61\x06\x11", 4);             // version, 97-06-17
    // The explicit length is needed because a string built from the literal alone would end at its
    // first zero byte.
    expected += std::string("\x01\x00\x00\x00", 4);             // 1 record
    expected += std::string("\x41\x00", 2);                     // header 32 + 32 + 1
    expected += std::string("\x03\x00", 2);                     // record 1 + 2
    expected += std::string(20, '\0');
    expected += "KÓD"_cp + std::string(8, '\0') + "C";          // name, type
    expected += std::string("\x01\x00\x00\x00", 4);             // position 1
    expected += std::string("\x02\x00", 2) + std::string(14, '\0');  // length 2, no decimals
    expected += "\x0D";
    // The leading blank is the deletion mark of a live record, the one byte counted in the record
    // size besides the field.
    expected += " 42";
    expected += "\x1A";
    EXPECT_EQ(DbfExportBytes(fields, {{"42"}}), expected);
}

TEST(SoubExportDbf, ReadBackByTheFormat) {
    const std::vector<ExportRow> rows = {
        {"01", "Žluťouč"_cp, "12.50", "01.02.26", "01.12.19", "01.02.2026", "12:30:00", "  1 234.50-"},
        {"02", "Příliš"_cp, " 1.00", "15.06.87", "        ", "          ", "        ", "           "},
    };
    const std::string bytes = DbfExportBytes(Fields(), rows);
    DbfTable t = ReadDbf(bytes);
    ASSERT_TRUE(t.error.empty()) << t.error;
    EXPECT_EQ(t.version, 3);
    EXPECT_EQ(t.updated, (std::array<int, 3>{97, 6, 17}));
    // Positions start at 1, after the deletion mark, and each adds the length before it: 1 + 2 =
    // 3, 3 + 8 = 11, 11 + 5 = 16. VZNIK takes 8 bytes in the table, not its 10 on screen, so ČAS
    // starts at 40.
    const std::vector<DbfColumn> columns = {
        {"KÓD"_cp, 'C', 1, 2, 0},      {"NÁZEV ZDRA"_cp, 'C', 3, 8, 0}, {"ČÁSTKA"_cp, 'N', 11, 5, 2},
        {"OD", 'D', 16, 8, 0},         {"DO", 'D', 24, 8, 0},           {"VZNIK", 'D', 32, 8, 0},
        {"ČAS"_cp, 'C', 40, 8, 0},      {"POČET"_cp, 'N', 48, 11, 2},
    };
    EXPECT_EQ(t.columns, columns);
    EXPECT_EQ(t.records,
              (std::vector<std::vector<std::string>>{
                  {"01", "Žluťouč "_cp, "12.50", "20260201", "20191201", "20260201", "12:30:00", "   -1234.50"},
                  {"02", "Příliš  "_cp, " 1.00", "19870615", "        ", "        ", "        ", "           "}}));
}

TEST(SoubPicturePrint, TheMarginsStandWhereTheyBelong) {
    // 3600 bytes are 40 by 30 pixels at three bytes each.
    auto picture = std::make_shared<const image::RgbImage>(image::RgbImage{40, 30, std::vector<std::uint8_t>(3600, 0x80)});
    struct Case {
        int dpi;
        PictureMargins margins;
        int left, top, right, bottom;
    };
    // Margins move only the left and top edges; right and bottom are the scaled size alone. At 300
    // dpi a pixel becomes 3 dots, so the picture ends at 120 and 90 whatever the margins.
    const Case cases[] = {
        {300, {25, 40}, 25, 40, 120, 90},
        {600, {0, 0}, 0, 0, 240, 180},
        {72, {7, 3}, 7, 3, 28, 21},
    };
    for (const Case& c : cases) {
        print::PrintJob job = PicturePrintJob("obr", picture, PrintScaleOf(c.dpi, c.dpi), c.margins);
        // These checks must stop the test, since the lines after them index the first page and its
        // first item and dereference the result.
        ASSERT_EQ(job.PageCount(), 1);
        ASSERT_EQ(job.Pages()[0].items.size(), 1u) << c.dpi;
        const auto* item = std::get_if<print::ImageItem>(&job.Pages()[0].items[0]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->left, c.left) << c.dpi;
        EXPECT_EQ(item->top, c.top) << c.dpi;
        EXPECT_EQ(item->right, c.right) << c.dpi;
        EXPECT_EQ(item->bottom, c.bottom) << c.dpi;
        EXPECT_EQ(item->picture, picture);
        EXPECT_EQ(job.DpiX(), c.dpi);
    }
}

class PictureMarginKeys : public WorkFolderTest {};

TEST_F(PictureMarginKeys, LeftFromHorniOkrajTopFromLevyOkraj) {
    struct Case {
        const char* what;
        std::string file;  // "OF.PAR"; empty for none
        int left, top;
    };
    // The keys cross over: "Horni okraj" 40 is expected as left and "Levy okraj" 25 as top. A
    // missing or unreadable value gives 0.
    const Case cases[] = {
        {"both keys", "Levy okraj : 25\r\nHorni okraj : 40\r\n", 40, 25},
        {"only the left key of the file", "Levy okraj : 25\r\n", 0, 25},
        {"unreadable values", "Levy okraj : abc\r\nHorni okraj : \r\n", 0, 0},
        {"no file", "", 0, 0},
    };
    for (const Case& c : cases) {
        // The previous case's file must go first, or "no file" would read its keys. Removing a
        // file that is not there is no error, so the first pass works too.
        std::filesystem::remove(dir_ / "OF.PAR");
        if (!c.file.empty()) Write("OF.PAR", c.file);
        Forget();  // the key files are read afresh
        const PictureMargins m = ReadPictureMargins();
        EXPECT_EQ(m.left, c.left) << c.what;
        EXPECT_EQ(m.top, c.top) << c.what;
    }
}

}  // namespace
}  // namespace zido::testing

// The record sheets of a demo year as the ELDP09 file: byte for byte as
// expected and valid against its schema; a value the schema
// refuses stops the file before it is written.
#include "eldp/EldpXml.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eldp/EldpRules.h"
#include "eldp/tests/eldp_fixture.h"
#include "services/codepage.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

std::string EldpExpected(const std::string& name) {
    std::ifstream in(std::string(ZIDO_ELDP_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

tEldpPeriod XmlRow(const char* code, const char* small, const char* from, const char* to, const char* days,
                   const char* marks, const char* excluded, const char* base, const char* deductible) {
    tEldpPeriod r{};
    r.activityCode = code;
    r.smallScale = small;
    r.periodFrom = from;
    r.periodTo = to;
    r.insuredDays = days;
    r.excludedMonths = marks;
    r.excludedDays = excluded;
    r.assessmentBase = base;
    r.deductibleDays = deductible;
    return r;
}

tEldpRecord XmlSheet(const char* pno, const char* type, const std::string& surname, const char* first) {
    tEldpRecord s{};
    s.personalNo = pno;
    s.sheetType = type;
    s.surname = surname;
    s.firstName = first;
    s.birthDate = "17041980";
    s.birthNo = "8004171234";
    s.street = "Lipová"_cp;
    s.houseNo = "12/3";
    s.birthSurname = surname;
    s.town = "Pardubice";
    s.postOffice = "Pardu";
    s.postCode = "53002";
    s.state = "CZ";
    s.birthPlace = "Chrudim";
    s.hireDate = "01032010";
    s.leaveDate = "00000000";
    return s;
}

// The demo year: a sheet that lasts, one that ended with income after the
// end (a "P" row without dates) and marked months, a corrective one of a
// Slovak with his routing code, and a name with "&".
std::vector<tEldpRecord> DemoSheets() {
    tEldpRecord a = XmlSheet("00001", "01", "Novák"_cp, "Jan");
    a.title = "Ing.";
    a.rows[0] = XmlRow("1++", "N", "1.1.", "31.12.", "365", "", "", "    504000", "");
    tEldpRecord b = XmlSheet("00002", "02", "Dvořák & syn"_cp, "Petr");
    b.leaveDate = "31102025";
    // A birth number of nine digits as typed, with its slash.
    b.birthDate = "01011953";
    b.birthNo = "530101/123";
    b.rows[0] = XmlRow("1++", "N", "1.1.", "31.10.", "273", "  X", " 11", "    271000", "");
    b.rows[1] = XmlRow("1P+", " ", "", "", "", "", "", "      5000", "");
    b.rows[2] = XmlRow("1N+", " ", " 5.11.", "14.11.", " 10", "", " 10", "", "  4");
    tEldpRecord c = XmlSheet("00003", "52", "Kováč"_cp, "Marek");
    c.correctedSheetDate = "15032025";
    c.birthNo = "7512241234";
    c.street = "Hlavná"_cp;
    c.houseNo = "5";
    c.town = "Bratislava";
    c.postOffice = "Brati";
    c.postCode = "703  ";
    c.state = "SK";
    c.rows[0] = XmlRow("1++", "A", "15.4.", "31.12.", "261", "x          x ", "", "     48000", "");
    return {a, b, c};
}

EldpXmlContext DemoContext() {
    EldpXmlContext c;
    c.year = "2025";
    c.company = EldpFirm();
    c.company.osszName = "OSSZ Pardubice & Chrudim";
    c.preparationDate = "14.12.2026";
    return c;
}

std::string WrittenXml(const std::vector<tEldpRecord>& sheets, XmlWriter& x) {
    x.CheckAgainst(EldpSchema().value());
    BeginRecordSheetXml(x);
    int n = 0;
    for (const tEldpRecord& s : sheets) WriteSheetElement(x, s, ++n, DemoContext());
    EndRecordSheetXml(x);
    return x.Text();
}

class EldpXmlFile : public EmployeeTest {};

TEST_F(EldpXmlFile, TheDemoYearAsExpectedAndValidAgainstThePublishedSchema) {
    ASSERT_TRUE(EldpSchema().ok()) << EldpSchema().error();
    XmlWriter x;
    const std::string text = WrittenXml(DemoSheets(), x);
    EXPECT_EQ(x.Refusal(), "");
    EXPECT_EQ(text, EldpExpected("reldp_2025.expected.xml"));
    EXPECT_TRUE(EldpSchema().value().Check(Cp1250ToUtf8(text)).empty());
    // The schema's own check, by another reader.
    ASSERT_EQ(x.WriteTo((dir_ / "reldp.xml").string()), 0);
    const std::string command = "xmllint --noout --schema '" + std::string(ZIDO_ELDP_TEST_FOLDER) +
                                "/../schemas/ELDP09.xsd' '" + (dir_ / "reldp.xml").string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(EldpXmlFile, AValueTheSchemaRefusesStopsTheFile) {
    struct Case {
        const char* what;
        std::function<void(tEldpRecord&)> change;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"a birth number of letters", [](tEldpRecord& s) { s.birthNo = "80041A1234"; }, "bno"},
        {"a month marked by another letter", [](tEldpRecord& s) { s.rows[0].excludedMonths = "  a"; }, "m3"},
        {"a base that is no number", [](tEldpRecord& s) { s.rows[0].assessmentBase = "12a"; }, "inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<tEldpRecord> sheets = DemoSheets();
        c.change(sheets[0]);
        XmlWriter x;
        WrittenXml(sheets, x);
        EXPECT_NE(x.Refusal().find(c.field), std::string::npos) << x.Refusal();
        EXPECT_NE(x.WriteTo((dir_ / "refused.xml").string()), 0);
        EXPECT_FALSE(fs::exists(dir_ / "refused.xml"));
    }
}

// A date the sheet holds as none (blanks, zeros, no day of the year) is
// never written: a sheet without its birth date, its hire date, the first
// or last day of a period or, corrective, the date of the sheet it
// replaces is named, each date with its box.
TEST_F(EldpXmlFile, DatesThatAreNoneAreNoDatesInTheFile) {
    struct Case {
        const char* what;
        std::function<void(tEldpRecord&)> change;
        const char* attribute;  // as written
        std::string_view missing;
    };
    const std::vector<Case> cases = {
        {"a hire date with dots", [](tEldpRecord& s) { s.hireDate = "01.03.2010"; }, "fro=\"2010-03-01\"", ""},
        {"a corrective sheet with the date it corrects",
         [](tEldpRecord& s) {
             s.sheetType = "51";
             s.correctedSheetDate = "28022026";
         },
         "dre=\"2026-02-28\"", ""},
        {"a sheet that corrects nothing", [](tEldpRecord& s) { s.correctedSheetDate = "28022026"; }, "dre=\"\"", ""},
        {"a corrective sheet of no date",
         [](tEldpRecord& s) {
             s.sheetType = "52";
             s.correctedSheetDate = "00000000";
         },
         "", "chybí platné datum opravovaného listu (Opr.ELDP ze 00000000)"_cpv},
        {"a corrective sheet left blank",
         [](tEldpRecord& s) {
             s.sheetType = "51";
             s.correctedSheetDate = "        ";
         },
         "", "chybí platné datum opravovaného listu (Opr.ELDP ze prázdné)"_cpv},
        {"a corrective sheet of a day the calendar has not",
         [](tEldpRecord& s) {
             s.sheetType = "53";
             s.correctedSheetDate = "30022026";
         },
         "", "chybí platné datum opravovaného listu (Opr.ELDP ze 30022026)"_cpv},
        // Only the rows of what was paid after the end go without dates:
        // the fill's codes, and any code with "P" second, which takes none.
        {"a sickness row of another activity without dates",
         [](tEldpRecord& s) { s.rows[1] = XmlRow("2N+", " ", "", "", "", "", "", "", ""); }, "",
         "chybí platné datum začátku období v 2. řádku (Od prázdné), chybí platné datum konce období v 2. řádku (Do prázdné)"_cpv},
        {"income after the end of another activity",
         [](tEldpRecord& s) { s.rows[1] = XmlRow("2P+", " ", "", "", "", "", "", "      3000", ""); },
         "cod=\"2P+\"", ""},
        {"a zero birth date", [](tEldpRecord& s) { s.birthDate = "00000000"; }, "",
         "chybí platné datum narození (Dat.nar. 00000000)"_cpv},
        {"a zero hire date", [](tEldpRecord& s) { s.hireDate = "00000000  "; }, "",
         "chybí platné datum přijetí (Datum přijetí 00000000)"_cpv},
        {"a blank hire date", [](tEldpRecord& s) { s.hireDate = "          "; }, "",
         "chybí platné datum přijetí (Datum přijetí prázdné)"_cpv},
        {"a period without its first day", [](tEldpRecord& s) { s.rows[0].periodFrom = "      "; }, "",
         "chybí platné datum začátku období v 1. řádku (Od prázdné)"_cpv},
        {"a period ending on a day the year has not",
         [](tEldpRecord& s) { s.rows[0].periodTo = "29.2."; }, "",
         "chybí platné datum konce období v 1. řádku (Do 29.2.)"_cpv},
        {"a period and a card without a start",
         [](tEldpRecord& s) {
             s.rows[0].periodFrom = "";
             s.hireDate = "00000000";
         },
         "",
         "chybí platné datum začátku období v 1. řádku (Od prázdné), chybí platné datum přijetí (Datum přijetí 00000000)"_cpv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEldpRecord s = DemoSheets()[0];
        c.change(s);
        EXPECT_EQ(SheetDatesMissing(s, "2025"), c.missing);
        if (!c.missing.empty()) continue;
        XmlWriter x;
        const std::string text = WrittenXml({s}, x);
        EXPECT_EQ(x.Refusal(), "");
        EXPECT_NE(text.find(c.attribute), std::string::npos) << text;
        EXPECT_EQ(text.find("0000-00-00"), std::string::npos) << text;
    }
    // A row of what was paid after the end has no period of its own; the
    // 29th of February is a day of a leap year.
    EXPECT_EQ(SheetDatesMissing(DemoSheets()[1], "2025"), "");
    tEldpRecord leap = DemoSheets()[0];
    leap.rows[0].periodTo = "29.2.";
    EXPECT_EQ(SheetDatesMissing(leap, "2024"), "");
}

TEST(EldpRows, TheRowsOfWhatWasPaidAfterTheEnd) {
    for (const char* code : {"1P+", "1N+", "1R+", "1M+", " 1P+ "}) EXPECT_TRUE(IsAfterEndCode(code)) << code;
    for (const char* code : {"2P+", "1N", "1NS", "1D+", "1++", ""}) EXPECT_FALSE(IsAfterEndCode(code)) << code;
}

// A row of an agreement, or of employment of small scale, in which no
// month reached the decisive income reports no insurance: the fill left
// its start and days blank. It is left out of the file, the other rows
// moving up; a sheet left without a row is not filed. A row that reports
// insurance and lacks its start is still refused.
TEST_F(EldpXmlFile, ARowThatReportsNoInsuranceIsLeftOutByName) {
    using Outcome = SheetFiling::Outcome;
    const auto none = [](const char* code, const char* small = "N") {
        return XmlRow(code, small, "", "31.12.", "", "", "", "      9000", "");
    };
    const tEldpPeriod employed = XmlRow("1++", "N", "1.1.", "30.6.", "181", "", "", "    240000", "");
    struct Case {
        const char* what;
        std::vector<tEldpPeriod> rows;
        Outcome outcome;
        std::vector<std::string> filedCodes;
        std::string_view note;
    };
    const std::vector<Case> cases = {
        {"an agreement to complete a job", {none("T++")}, Outcome::kLeftOut, {},
         "Os.č. 00001 Novák: v roce 2025 bez rozhodného příjmu, list nezařazen"_cpv},
        {"an agreement to perform work", {none("P++")}, Outcome::kLeftOut, {},
         "Os.č. 00001 Novák: v roce 2025 bez rozhodného příjmu, list nezařazen"_cpv},
        {"employment of small scale", {none("1++", "A")}, Outcome::kLeftOut, {},
         "Os.č. 00001 Novák: v roce 2025 bez rozhodného příjmu, list nezařazen"_cpv},
        {"an agreement under the limit, then an employment", {none("T++"), employed}, Outcome::kFiled, {"1++"},
         "Os.č. 00001 Novák: řádek 1. (T++) v roce 2025 bez rozhodného příjmu, nezařazen"_cpv},
        {"an employment, then an agreement under the limit, income after",
         {employed, none("S++"), XmlRow("1P+", " ", "", "", "", "", "", "      5000", "")}, Outcome::kFiled,
         {"1++", "1P+"}, "Os.č. 00001 Novák: řádek 2. (S++) v roce 2025 bez rozhodného příjmu, nezařazen"_cpv},
        // Days of insurance without a start: the row reports insurance.
        {"an agreement with days and no start",
         {XmlRow("T++", "N", "", "31.12.", "120", "", "", "     90000", "")}, Outcome::kRefused, {},
         "Os.č. 00001 Novák: chybí platné datum začátku období v 1. řádku (Od prázdné)"_cpv},
        {"an employment without its start", {none("1++")}, Outcome::kRefused, {},
         "Os.č. 00001 Novák: chybí platné datum začátku období v 1. řádku (Od prázdné)"_cpv},
        {"an agreement that reached the limit", {XmlRow("T++", "N", "1.4.", "31.12.", "275", "", "", "     90000", "")},
         Outcome::kFiled, {"T++"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tEldpRecord s = DemoSheets()[0];
        for (std::size_t k = 0; k < 3; ++k)
            s.rows[k] = k < c.rows.size() ? c.rows[k] : XmlRow("", "", "", "", "", "", "", "", "");
        const SheetFiling f = SheetForFile(s, "2025", "16.03.2026");
        EXPECT_EQ(f.outcome, c.outcome);
        EXPECT_EQ(f.note, c.note);
        if (c.outcome != Outcome::kFiled) continue;
        EXPECT_EQ(CodedRows(f.sheet), static_cast<int>(c.filedCodes.size()));
        for (std::size_t k = 0; k < c.filedCodes.size(); ++k)
            EXPECT_EQ(CutBlanks(f.sheet.rows[k].activityCode.view()), c.filedCodes[k]);
        XmlWriter x;
        const std::string text = WrittenXml({f.sheet}, x);
        EXPECT_EQ(x.Refusal(), "");
        EXPECT_TRUE(EldpSchema().value().Check(Cp1250ToUtf8(text)).empty());
        // The rows filed are numbered from 1 and every one has its start.
        EXPECT_NE(text.find("coun=\"" + std::to_string(c.filedCodes.size()) + "\""), std::string::npos) << text;
        EXPECT_NE(text.find("row=\"1\" cod=\"" + c.filedCodes[0]), std::string::npos) << text;
        EXPECT_EQ(text.find("fro=\"\" to=\"2025-12-31\""), std::string::npos) << text;
    }
    // A sheet without a coded row is left out as before.
    tEldpRecord blank = XmlSheet("00009", "01", "Malá"_cp, "Eva");
    const SheetFiling f = SheetForFile(blank, "2025", "16.03.2026");
    EXPECT_EQ(f.outcome, Outcome::kLeftOut);
    EXPECT_EQ(f.note, IncompleteSheetMessage(blank));
}

TEST_F(EldpXmlFile, ASheetWithoutACodedRowIsNamed) {
    tEldpRecord s = XmlSheet("00009", "01", "Malá"_cp, "Eva");
    EXPECT_EQ(CodedRows(s), 0);
    EXPECT_EQ(IncompleteSheetMessage(s), "00009:Malá - neúplná 2.část ELDP. OPRAVTE !!! a vytvořte data znovu."_cp);
    EXPECT_EQ(CodedRows(DemoSheets()[1]), 3);
}

}  // namespace
}  // namespace zido::testing

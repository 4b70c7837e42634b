// The extended items: a person's relations sorted together, by agreement
// before personal number, the records without keys dropped, and the export
// with its empty lines and its values in UTF-8; the listing of the items.
#include <gtest/gtest.h>

#include "jmhz/JHvyk2.h"
#include "jmhz/tests/jmhz_fixture.h"

namespace zido::testing {
namespace {

// Writes small JHvyk.dta files, lets the extended items' window work on them and compares what
// comes out: the records read back, the exported text or the listing. ExItem fills each field to
// its stored width, so a key left empty is blanks. A test opens the file through fJHvyk2(), runs
// one action and calls Finish() before it reads the result.
tJmhzItemEx ExItem(std::string_view oic, std::string_view agreement, std::string_view employee, std::string_view itemId,
                   std::string_view value) {
    tJmhzItemEx r{};
    r.oic = FitText(oic, 10);
    r.agreement = FitText(agreement, 1);
    r.employee = FitText(employee, 5);
    r.child = " ";
    r.itemId = FitText(itemId, 5);
    r.value = FitText(value, 64);
    return r;
}

class ExtendedItems : public JmhzTest {
protected:
    // Finishes the window before the base class clears up, so that a test left early by a failed
    // ASSERT does not hand an open file to the next one.
    void TearDown() override {
        fJHvyk2().Finish();
        JmhzTest::TearDown();
    }
    // Joins just the keys, with their padding, so a blank agreement shows as a single space; the
    // value is left out of the comparison.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const tJmhzItemEx& r : ReadFile<tJmhzItemEx>("JHvyk.dta"))
            out.push_back(r.oic.str() + "|" + r.agreement.str() + "|" + r.employee.str() + "|" + r.itemId.str());
        return out;
    }
};

// Blanks sort before digits and letters, so the record with only an item number comes first and
// stays, while the wholly blank one goes: five records become four. For 8501011234 the blank
// agreement puts 00005 ahead of 00002 with T, the reverse of the order by personal number.
TEST_F(ExtendedItems, APersonsRelationsSortTogetherByAgreementAndRecordsWithoutKeysGo) {
    WriteFile<tJmhzItemEx>("JHvyk.dta",
                           {ExItem("8501011234", "T", "00002", "10053", "Malá"_cp), ExItem("", "", "", "", ""),
                            ExItem("7001011234", " ", "00003", "10053", "x"),
                            ExItem("8501011234", " ", "00005", "10053", "Malá"_cp), ExItem("", "", "", "10015", "4")});
    fJHvyk2().OpenItems("JHvyk.dta");
    fJHvyk2().SortItems();
    EXPECT_EQ(fJHvyk2().Rows(), 4);
    fJHvyk2().Finish();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"          | |     |10015", "7001011234| |00003|10053",
                                                 "8501011234| |00005|10053", "8501011234|T|00002|10053"}));
}

// The second record has a blank value and writes nothing. The third is blank too but starts a new
// employee, so its empty line is the second line end expected.
TEST_F(ExtendedItems, TheExportSeparatesEmployeesEvenWithBlankValuesAndWritesValuesInUtf8) {
    WriteFile<tJmhzItemEx>("JHvyk.dta", {ExItem("8501011234", " ", "00001", "10053", "Malá"_cp),
                                         ExItem("8501011234", " ", "00001", "10054", ""),
                                         ExItem("7001011234", " ", "00002", "10054", "")});
    fJHvyk2().OpenItems("JHvyk.dta");
    fJHvyk2().ExportValues();
    fJHvyk2().Finish();
    std::string value = Cp1250ToUtf8("Malá"_cp);  // as the report carries it
    // Four letters and 60 blanks fill the 64 places; in UTF-8 the accented letter takes two bytes,
    // which makes 65.
    value.resize(65, ' ');                        // the 64 stored places, one letter two bytes
    EXPECT_EQ(Read("JHvyk.txt"), "8501011234; ;10053;" + value + "\r\n\r\n");
}

TEST_F(ExtendedItems, TheListingShowsThePersonsKeysAndValuesUnderTheReportsTitle) {
    WriteFile<tJmhzItemEx>("JHvyk.dta", {ExItem("8501011234", "T", "00001", "10053", "Malá"_cp),
                                         ExItem("7001011234", " ", "00002", "10054", "Eva")});
    fJHvyk2().OpenItems("JHvyk.dta");
    fJHvyk2().PrintList();
    fJHvyk2().Finish();
    const std::vector<std::string> lines = ReportLines("CI_OPIS");
    ASSERT_GE(lines.size(), 4u);
    std::vector<std::string> rows;
    bool title = false;
    for (const std::string& l : lines) {
        title = title || l.find("Jednotné Hlášení"_cp) != std::string::npos;
        if (l.find("10053") != std::string::npos || l.find("10054") != std::string::npos) rows.push_back(l);
    }
    EXPECT_TRUE(title);
    ASSERT_EQ(rows.size(), 2u);
    // No sort is called, so the rows follow the file and 8501011234 comes before 7001011234.
    for (const std::string& part : {std::string("8501011234"), std::string("T"), std::string("00001"),
                                    std::string("10053"), "Malá"_cp})
        EXPECT_NE(rows[0].find(part), std::string::npos) << Cp1250ToUtf8(part) << " in " << Cp1250ToUtf8(rows[0]);
    for (const char* part : {"7001011234", "00002", "10054", "Eva"})
        EXPECT_NE(rows[1].find(part), std::string::npos) << part << " in " << rows[1];
}

}  // namespace
}  // namespace zido::testing

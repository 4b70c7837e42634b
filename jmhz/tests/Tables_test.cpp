// The concept list and the code tables of the program folder, made from
// the delivered texts: the look-ups of a concept, its deletion, sort and
// XML names, the refusal of a missing list, the listing with the version
// of the dictionary; a code picked from a table or none.
#include <gtest/gtest.h>

#include "jmhz/JHcis.h"
#include "jmhz/Relat.h"
#include "jmhz/tests/jmhz_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/files.h"

namespace zido::testing {
namespace {

using namespace forms;

class Tables : public JmhzTest {
protected:
    void TearDown() override {
        fJHcis().Finish();
        JmhzTest::TearDown();
    }
    std::vector<tConcept> Concepts() const {
        const std::string bytes = Read("prog/mz8/JMHZ/JHcis.dta");
        std::vector<tConcept> v(bytes.size() / sizeof(tConcept));
        if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(tConcept));
        return v;
    }
};

TEST_F(Tables, TheConceptListIsMadeFromItsTextAndLooksUpByItsOrder) {
    TfJHcis& list = fJHcis();
    ASSERT_TRUE(list.OpenConcepts());
    EXPECT_GT(list.Rows(), 200);
    EXPECT_EQ(list.ConceptName("10053"), "Příjmení zaměstnance (Základní identifikace)"_cp);
    EXPECT_EQ(list.Concept().inRegistration.str() + list.Concept().inMonthlyReport.str(), "11");
    EXPECT_EQ(list.ConceptName("10999"), "");
    const int row = list.FindConcept("10054");
    ASSERT_GE(row, 1);
    // A concept without a name is not found by its name, but by its ID.
    tConcept blankName = list.Concept();
    blankName.conceptName = "";
    list.PutConcept(row, blankName);
    EXPECT_EQ(list.ConceptName("10054"), "");
    EXPECT_EQ(list.FindConcept("10054"), row);
    // Deleted: "00000", kept until the sort removes it.
    const int rows = list.Rows();
    list.SetCurrentRowValue(row);
    list.DeleteRecord(0);
    EXPECT_EQ(list.FindConcept("00000"), row);
    list.SortConcepts();
    EXPECT_EQ(list.Rows(), rows - 1);
    EXPECT_EQ(list.FindConcept("00000"), -1);
    // The XML names blanked, nothing else.
    std::vector<tConcept> before = Concepts();
    list.ClearXmlNames();
    std::vector<tConcept> after = Concepts();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].xmlName.str(), std::string(64, ' '));
        before[i].xmlName = std::string(64, ' ');
        EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof(tConcept)), 0) << i;
    }
    // Out of order, the name look-up misses a concept that is there.
    const std::vector<tConcept> sorted = Concepts();
    const tConcept second = sorted[1], lastButOne = sorted[sorted.size() - 2];
    list.PutConcept(2, lastButOne);
    list.PutConcept(list.Rows() - 1, second);
    EXPECT_EQ(list.ConceptName(lastButOne.conceptId.str()), "");
    EXPECT_EQ(list.FindConcept(lastButOne.conceptId.str()), 2);
    list.Finish();
}

TEST_F(Tables, AMissingConceptListIsRefusedByNameAndNotMade) {
    std::filesystem::remove(dir_ / "prog" / "mz8" / "JMHZ" / "JHcis.TXT");
    const Status s = fJHcis().OpenConcepts();
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().find("JHcis.dta"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prog" / "mz8" / "JMHZ" / "JHcis.dta"));
}

// A list made before keeps what was changed in it until a newer text is
// delivered: that one is made again; a newer text that is refused leaves
// the list made before.
TEST_F(Tables, ADeliveredTextNewerThanTheListMakesItAgain) {
    const std::filesystem::path text = dir_ / "prog" / "mz8" / "JMHZ" / "JHcis.TXT";
    const std::filesystem::path made = dir_ / "prog" / "mz8" / "JMHZ" / "JHcis.dta";
    const auto age = [](const std::filesystem::path& p, std::int64_t ns) {
        ASSERT_EQ(os::SetModTime(p.string(), ns), os::kErrNone);
    };
    TfJHcis& list = fJHcis();
    ASSERT_TRUE(list.OpenConcepts());
    const int row = list.FindConcept("10053");
    tConcept renamed = list.Concept();
    renamed.conceptName = "Upraveno";
    list.PutConcept(row, renamed);
    list.Finish();
    struct Case {
        const char* what;
        std::int64_t text, list;
        bool refusedText;
        std::string name;
    };
    const std::int64_t day = 86'400'000'000'000;
    const Case cases[] = {
        {"the text older", 1 * day, 2 * day, false, "Upraveno"},
        {"a newer text refused", 3 * day, 2 * day, true, "Upraveno"},
        {"a newer text", 3 * day, 2 * day, false, "Příjmení zaměstnance (Základní identifikace)"_cp},
    };
    const std::string delivered = Read("prog/mz8/JMHZ/JHcis.TXT");
    for (const Case& c : cases) {
        messages_.clear();
        Write("prog/mz8/JMHZ/JHcis.TXT", c.refusedText ? delivered + "nesmysl\r\n" : delivered);
        age(text, c.text);
        age(made, c.list);
        ASSERT_TRUE(list.OpenConcepts()) << c.what;
        EXPECT_EQ(list.ConceptName("10053"), c.name) << c.what;
        EXPECT_EQ(messages_.messages().empty(), !c.refusedText) << c.what;
        list.Finish();
    }
}

TEST_F(Tables, TheListingOfTheConceptsStartsEveryPageWithAFormFeedAndNamesTheDictionary) {
    ASSERT_TRUE(fJHcis().OpenConcepts());
    fJHcis().PrintList();
    fJHcis().Finish();
    const std::vector<std::string> lines = ReportLines("JHcis");
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[0], "\f");
    EXPECT_NE(lines[3].find("Seznam pojmů - Datový slovník JMHZ"_cp), std::string::npos) << Cp1250ToUtf8(lines[3]);
    EXPECT_EQ(lines[5].substr(0, 22), "Klíč  S P Defaul P O V"_cp);
    int feeds = 0;
    for (const std::string& l : lines) feeds += l == "\f";
    EXPECT_EQ(feeds, (fJHcis().Rows() + 57) / 58);
}

// The hidden "Oprav Prihl": the concepts of the registration's sample
// items are marked as concepts of the registration; an ID the list does not
// know is passed by; a sample that is missing or not whole records is told
// by name and marks nothing.
TEST_F(Tables, TheRegistrationSampleMarksItsConceptsAndAFaultySampleIsTold) {
    ASSERT_TRUE(fJHcis().OpenConcepts());
    std::string unmarked;
    for (const tConcept& c : Concepts())
        if (c.inRegistration.str() != "1") {
            unmarked = c.conceptId.str();
            break;
        }
    ASSERT_FALSE(unmarked.empty());
    const std::string sample = "prog/mz8/JMHZ/JHPRvzor.dta";
    const std::vector<std::string> faults[] = {{}, {"broken"}};
    for (const std::vector<std::string>& fault : faults) {
        SCOPED_TRACE(fault.empty() ? "missing" : "not whole records");
        messages_.clear();
        std::filesystem::remove(dir_ / sample);
        if (!fault.empty()) Write(sample, fault[0]);
        const std::vector<tConcept> before = Concepts();
        fJHcis().MarkRegistrationConcepts();
        ASSERT_EQ(messages_.messages().size(), 1u);
        EXPECT_NE(messages_.messages()[0].find("JHPRvzor.dta"), std::string::npos) << messages_.messages()[0];
        EXPECT_EQ(Read("prog/mz8/JMHZ/JHcis.dta"), std::string(reinterpret_cast<const char*>(before.data()),
                                                                 before.size() * sizeof(tConcept)));
    }
    messages_.clear();
    const std::vector<tJmhzItem> items{ItemRecord("1", "", unmarked, "x"), ItemRecord("1", "", "10999", "y")};
    Write(sample, std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(tJmhzItem)));
    fJHcis().MarkRegistrationConcepts();
    EXPECT_TRUE(messages_.messages().empty());
    const int row = fJHcis().FindConcept(unmarked);
    ASSERT_GE(row, 1);
    EXPECT_EQ(fJHcis().Concept().inRegistration.str(), "1");
    fJHcis().Finish();
}

TEST_F(Tables, ACodeIsPickedFromATableOrNoneWhenLeftWithEsc) {
    rig.script.Key(kVkDown).Key(kVkReturn);
    EXPECT_EQ(PickTableCode(kTaxOfficesTable), "452");
    rig.script.Key(kVkEscape);
    EXPECT_EQ(PickTableCode(kOccupationsTable), std::nullopt);
    // A table neither delivered nor made is empty: nothing to pick.
    rig.script.Key(kVkEscape);
    EXPECT_EQ(PickTableCode("\\mz8\\jmhz\\chybi.dta"), std::nullopt);
    EXPECT_TRUE(rig.script.Finished());
}

}  // namespace
}  // namespace zido::testing

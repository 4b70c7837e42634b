// The supplementary texts: a new text's number checked, a text cancelled
// and dropped by the order at the closing, a text from a partner's address
// put first by it, the print "OF31" line for line.
#include "reports/OFTX.h"

#include <gtest/gtest.h>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/Org.h"
#include "reports/tests/report_fixture.h"
#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/common/text.h"

namespace zido::testing {
namespace {

using namespace forms;

tSupplementaryText NumberedText(std::uint16_t number, const std::string& line1, const std::string& line2 = "") {
    tSupplementaryText t{};
    t.number = number;
    PStr<73>* lines = &t.line1;
    for (int i = 0; i < 10; ++i) lines[i] = std::string(kBlankTextLine);
    t.line1 = FitText(line1, 73);
    if (!line2.empty()) t.line2 = FitText(line2, 73);
    return t;
}

class SupplementaryTexts : public EmployeeTest {
protected:
    // The numbers and first lines of the file, in file order.
    std::vector<std::string> Stored() const {
        std::vector<std::string> out;
        for (const tSupplementaryText& t : ReadFile<tSupplementaryText>("MZ21TX.DTA"))
            out.push_back(std::to_string(t.number) + ":" + CutBlanksRight(t.line1.view()));
        return out;
    }
};

TEST_F(SupplementaryTexts, ANewTextsNumberIsCheckedAndTheClosingPutsTheTextsInOrder) {
    WriteFile<tSupplementaryText>("MZ21TX.DTA", {NumberedText(7, "Sedmý"_cp), NumberedText(2, "Druhý"_cp),
                                                 NumberedText(4, "ZRUSENO ručně"_cp)});
    TfOFTX& texts = fOFTX();
    texts.OpenList("MZ21TX.DTA");
    EXPECT_EQ(texts.GetRowCount(), 3);
    // A new text numbered 7: refused, the number blanked; then 5.
    rig.script.Key(FunctionKey(4)).Wait(20).Type("7").Key(kVkDown).Type("5").Key(kVkDown).Type("Pátý"_cp);
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    texts.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().front(), kTextNumberTaken);
    EXPECT_EQ(texts.GetRowCount(), 4);
    // Correcting a stored text keeps its number, even one another has.
    std::string key;
    texts.RecordKey(1, key);
    EXPECT_EQ(key, "  7");
    // F8 cancels the second text without asking.
    texts.GoToRow(2, 0);
    texts.DeleteRecord(0);
    texts.CloseList();
    // The cancelled text is dropped; a text typed "ZRUSENO" stays.
    EXPECT_EQ(Stored(), (std::vector<std::string>{"4:ZRUSENO ručně"_cp, "5:Pátý"_cp, "7:Sedmý"_cp}));
    EXPECT_TRUE(Locks().empty());
}

TEST_F(SupplementaryTexts, ASingleCancelledTextIsNotSorted) {
    WriteFile<tSupplementaryText>("MZ21TX.DTA", {NumberedText(3, "Třetí"_cp)});
    TfOFTX& texts = fOFTX();
    texts.OpenList("MZ21TX.DTA");
    texts.GoToRow(1, 0);
    texts.DeleteRecord(0);
    texts.CloseList();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"3:Zruseno"}));
}

// While another station holds the file the closing leaves it as it is;
// the next closing of the run puts it in order.
TEST_F(SupplementaryTexts, AFileHeldElsewhereIsSortedLater) {
    WriteFile<tSupplementaryText>("MZ21TX.DTA", {NumberedText(2, "Druhý"_cp), NumberedText(1, "První"_cp),
                                                 NumberedText(3, "Třetí"_cp)});
    TfOFTX& texts = fOFTX();
    texts.OpenList("MZ21TX.DTA");
    texts.GoToRow(3, 0);
    texts.DeleteRecord(0);
    OtherStationHolds("MZ21TX.DTA", 'R');
    texts.CloseList();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"2:Druhý"_cp, "1:První"_cp, "3:Zruseno"}));
    OtherStationEnds();
    texts.OpenList("MZ21TX.DTA");
    texts.CloseList();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"1:První"_cp, "2:Druhý"_cp}));
}

TEST_F(SupplementaryTexts, APartnersAddressBecomesTheFirstText) {
    tPartner p = BlankPartner();
    p.number = 1;
    p.adr1 = "Okresní soud"_cp;
    p.adr2 = "Brno-venkov";
    p.adr3 = "Polní 39"_cp;
    p.adr4 = "Brno";
    p.postalCode = "60800";
    WriteFile<tPartner>("org.dta", {p});
    WriteFile<tSupplementaryText>("MZ21TX.DTA", {NumberedText(2, "Druhý"_cp), NumberedText(1, "První"_cp)});
    TfOFTX& texts = fOFTX();
    texts.OpenList("MZ21TX.DTA");
    rig.script.Key(FunctionKey(5)).Wait(20).Key(kVkReturn).Key(kVkEscape);
    texts.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(texts.GetRowCount(), 3);
    texts.CloseList();
    const auto stored = ReadFile<tSupplementaryText>("MZ21TX.DTA");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].number, 0);
    EXPECT_EQ(stored[0].line1.str(), FitText("Okresní soud Brno-venkov"_cp, 73));
    EXPECT_EQ(stored[0].line2.str(), FitText("Polní 39 60800 Brno"_cp, 73));
    EXPECT_EQ(stored[1].number, 1);
    EXPECT_EQ(stored[2].number, 2);
}

TEST_F(SupplementaryTexts, ThePrintLineForLine) {
    WriteFile<tSupplementaryText>("MZ21TX.DTA", {NumberedText(0, "Bez čísla"_cp), NumberedText(12, "Dvanáctý"_cp, "druhý řádek"_cp),
                                                 NumberedText(5, "Zruseno"), NumberedText(6, "zruseno malými"_cp)});
    TfOFTX& texts = fOFTX();
    texts.OpenList("MZ21TX.DTA");
    texts.KeyF6(0);
    texts.CloseList();
    const std::string expected = std::string("\f\r\n") +
                                 Cp1250ToUtf8("Opis poznámek"_cp) + std::string(30, ' ') + "Datum : DD.MM.YY    List :   1\r\n" +
                                 std::string(73, '=') + "\r\n" +
                                 "   \r\n" + Cp1250ToUtf8("Bez čísla"_cp) + std::string(64, ' ') + "\r\n" +
                                 " 12\r\n" + Cp1250ToUtf8("Dvanáctý"_cp) + std::string(65, ' ') + "\r\n" + Cp1250ToUtf8("druhý řádek"_cp) +
                                 std::string(62, ' ') + "\r\n";
    const std::string report = ReportAsExpected(Read("OF31.TXT"));
    // The report's lines as written, blanks at the end cut to compare.
    std::vector<std::string> lines, wanted;
    for (const std::string* t : {&report, &expected}) {
        std::vector<std::string>& out = t == &report ? lines : wanted;
        std::string line;
        for (char c : *t) {
            if (c == '\n') {
                out.push_back(CutBlanksRight(line));
                line.clear();
            } else if (c != '\r') {
                line += c;
            }
        }
    }
    EXPECT_EQ(lines, wanted);
}

}  // namespace
}  // namespace zido::testing

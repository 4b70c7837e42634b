/*
 * Pins down the fixed-width posting text and its reading back, the numbering of document lines,
 * and the conversion of an accounting entry into its export record.
 */
#include "services/records/AccountingEntry.h"

#include <gtest/gtest.h>

namespace zido {
namespace {

TEST(AccountingEntry, TextCarriesKeyMarkerAndSuffix) {
    struct Case {
        int key;
        char marker;
        std::string_view suffix;
        std::string_view text;
    } cases[] = {
        {101, ' ', "MZ", "Zido - klic 101             MZ"},
        {240, 'D', "MZ", "Zido - klic 240D            MZ"},
        {7, 'Z', "", "Zido - klic 007Z              "},
    };
    for (const Case& c : cases) {
        // The key takes three digits with leading zeros, the marker the place right after them,
        // and the suffix the end of the 30 characters: 7 with 'Z' gives "007Z".
        const std::string text = PostingText(c.key, c.marker, c.suffix);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(text.size(), 30u);
        tAccountingEntry e{};
        e.text = text;
        EXPECT_EQ(SplitMarker(e), c.marker);
        EXPECT_EQ(PostingKeyDigits(e), ZeroPadded(c.key, 3));
    }
}

TEST(AccountingEntry, CounterStartsTheNextDocumentAfterTheLastLine) {
    EntryCounter n(801, 98);
    for (int i = 0; i < 97; ++i) n.Take();
    EXPECT_EQ(n.Document(), 801);
    EXPECT_EQ(n.LineText(), "98");
    n.Take();
    EXPECT_EQ(n.Document(), 802);
    EXPECT_EQ(n.LineText(), "01");
}

TEST(AccountingEntry, ExportSplitsAccountsAndDropsDiacritics) {
    tAccountingEntry e{};
    e.text = "Zido - klic 240 SOUČET"_cp;
    e.debitAccount = "000000";
    e.creditAccount = "331100";
    e.amount = -12345678;
    const tMrpEntry m = MrpEntryOf(e, 2026, 8, "00012");
    EXPECT_EQ(m.kind.str(), "N");
    EXPECT_EQ(static_cast<int>(m.year), 2026);
    EXPECT_EQ(static_cast<int>(m.month), 8);
    EXPECT_EQ(m.text.str(), "Zido - klic 240 SOUCET             ");
    EXPECT_EQ(m.centre.str(), "000012");
    // The amount is a whole number of ten-thousandths. The expected value passes through Real48
    // too, so both sides carry the same rounding.
    EXPECT_EQ(static_cast<long double>(m.amount), static_cast<long double>(Real48(-1234.5678L)));
    // A tail of "000" is exported as blanks, while "100" stays.
    EXPECT_EQ(m.debitHead.str() + m.debitTail.str(), "000   ");
    EXPECT_EQ(m.creditHead.str() + m.creditTail.str(), "331100");
    e.debitAccount = "      ";
    e.creditAccount = "518000";
    const tMrpEntry b = MrpEntryOf(e, 2026, 8, "00012");
    // A blank account gives the same result as "000000".
    EXPECT_EQ(b.debitHead.str() + b.debitTail.str(), "000   ");
    EXPECT_EQ(b.creditHead.str() + b.creditTail.str(), "518   ");
}

}  // namespace
}  // namespace zido

// The graphic cash receipt: a text cash document read into the receipt's
// fields, the VAT recapitulation, the copies printed with their numbers,
// and the command of the report viewer.
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "platform/forms/string_grid.h"
#include "pozri_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "ui/pozri/PoklBlok.h"
#include "ui/pozri/Pozri_stamp.h"

namespace zido::testing {
namespace {

using namespace forms;
using namespace std::string_literals;

// A line with texts at their columns (from 1).
std::string At(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line;
    for (const auto& [column, text] : parts) {
        // Pads with blanks up to the column before the text. If the line already reaches further,
        // the text overwrites what stands there, so the parts should be given from left to right.
        // Columns start at 1: a 0 would become a huge size in the cast.
        if (line.size() < static_cast<std::size_t>(column - 1)) line.resize(static_cast<std::size_t>(column - 1), ' ');
        OverwriteAt(line, text, column);
    }
    return line;
}

// A line of the sums: a caption, the base in columns 32-45 and the tax in
// columns 51-64, both right-aligned.
std::string Sums(const std::string& caption, const std::string& base, const std::string& tax) {
    // Each amount fills its 14 columns, so "1000.00" gets seven blanks in front and starts in
    // column 39. An empty amount gives 14 blanks, which the test of the rates relies on.
    return At({{2, caption}, {32, PadText(base, 'P', ' ', 14)}, {51, PadText(tax, 'P', ' ', 14)}});
}

// A number of ten digits fills columns 63 to 72, so the copies in column 73 follow it without a
// blank. The reader can tell the two apart by column only.
std::string Head(const std::string& kind, const std::string& number, const std::string& copies) {
    return At({{1, "POKLADNÍ DOKLAD "_cp}, {20, " *** "}, {26, kind}, {55, "Číslo:"_cp}, {63, number}, {73, copies}});
}

const std::string kIncome = "PŘÍJMOVÝ"_cp;
const std::string kWords = "Slovy : jedentisícčtyřistašedesátdva"_cp;

// A cash document as the cash book writes it, with lines of no content.
std::vector<std::string> Document(const std::string& kind = kIncome, const std::string& copies = "3") {
    return {
        "\f",
        "-------------------------------------",
        Head(kind, "2026000007", copies),
        At({{1, "DODAVATEL"}, {38, "ODBĚRATEL"_cp}}),
        At({{1, "Firma s.r.o."}, {38, "Jan Novák"_cp}}),
        At({{1, "Dlouhá 1"_cp}, {38, "Krátká 2"_cp}}),
        At({{1, "Praha 1"}, {38, "Brno"}}),
        At({{1, "110 00"}, {38, "602 00"}}),
        At({{1, "IČO: 12345678"_cp}, {38, "IČO:"_cp}}),
        At({{1, "DIČ: CZ12345678"_cp}, {38, "DIČ:"_cp}}),
        "passed over",
        "Za zboží dle faktury 12"_cp,
        "",
        "\x12" "pitch",
        "---",
        "Hotově"_cp,
        "S O U Č T Y :"_cp,
        Sums(" 0%", "100.00", "0.00"),
        Sums("12%", "1000.00", "120.00"),
        Sums("21%", "200,50", "42.11"),
        Sums("C e l k e m :", "1300.50", "162.11"),
        At({{1, "Dne 12.12.2026"}, {31, "1 462.61 CZK"}}),
        kWords,
        "Dne 01.01.2000",
    };
}

const ReceiptStation kStation{"12", "21", "CZK"};

CashReceipt ReadDoc(const std::vector<std::string>& lines, int first = 1) {
    // Rows are counted from 1 and the vector from 0, hence the shift. The lookup does not check
    // its index, so the reader must stay between the first row and the last one given here.
    return ReadCashReceipt(first, static_cast<int>(lines.size()),
                           [&lines](int row) { return lines[static_cast<std::size_t>(row - 1)]; }, kStation);
}

TEST(CashReceiptReading, AnIncomeDocumentFillsEveryField) {
    const CashReceipt r = ReadDoc(Document());
    EXPECT_TRUE(r.headRead);
    EXPECT_EQ(r.copies, 3);
    // The field starts with the kind of document and ends with the number. The printing tests use
    // both ends: the start to find the text on a page, the last three characters as the copy's
    // number.
    EXPECT_EQ(r.blok, "PŘÍJMOVÝ                    2026000007"_cp);
    // Reading stops at the line with the amount in words, so the "Dne 01.01.2000" after it does
    // not replace this date.
    EXPECT_EQ(r.datum, "Dne 12.12.2026");
    EXPECT_EQ(r.celkem, "Celkem : 1 462.61 CZK");
    EXPECT_EQ(r.slovy, "Slovy: jedentisícčtyřistašedesátdva"_cp);
    EXPECT_EQ(r.issuer, (std::array<std::string, 6>{"Firma s.r.o.", "Dlouhá 1"_cp, "Praha 1", "110 00",
                                                    "IČO: 12345678"_cp, "DIČ: CZ12345678"_cp}));
    EXPECT_EQ(r.partner,
              (std::array<std::string, 6>{"Jan Novák"_cp, "Krátká 2"_cp, "Brno", "602 00", "IČO:"_cp, "DIČ:"_cp}));
    // Of the lines between the addresses and the sums, two count: the first line after the address
    // block is passed over, and the empty line, the pitch line and the dashes are ignored.
    EXPECT_EQ(r.textLines, 2);
    EXPECT_EQ(r.text, (std::array<std::string, 6>{"Za zboží dle faktury 12"_cp, "Hotově"_cp, "", "", "", ""}));
    using Column = std::array<std::string, 5>;
    // The cells are indexed by column first, then by row. Row 0 holds the headings, rows 1 to 3
    // the untaxed sums and the two rates of the station, row 4 the total.
    EXPECT_EQ(r.cells[0], (Column{"", "Bez daně"_cp, "DPH 12", "DPH 21", "Celkem"}));
    // Base and tax keep their 14 characters as they stand in the document, comma included. The
    // comma still counts as a decimal point in the total: 200,50 + 42.11 gives 242.61.
    EXPECT_EQ(r.cells[1], (Column{"Základ"_cp, "        100.00", "       1000.00", "        200,50", "       1300.50"}));
    EXPECT_EQ(r.cells[2], (Column{"Daň"_cp, "          0.00", "        120.00", "         42.11", "        162.11"}));
    // The total of the date line stands in the last cell: it comes after the sums.
    EXPECT_EQ(r.cells[3], (Column{"včetně DPH"_cp, "        100.00 ", "      1 120.00 ", "        242.61 ",
                                  "1 462.61 CZK"}));
}

TEST(CashReceiptReading, CaptionsStopsAndIgnoredLines) {
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        std::function<void(const CashReceipt&)> check;
    };
    const Case cases[] = {
        {"an expense swaps the captions", [](auto& d) { d = Document("VÝDAJOVÝ"_cp); },
         [](const CashReceipt& r) {
             EXPECT_EQ((std::array<std::string, 4>{r.dodavatel, r.odberatel, r.prijal, r.vydal}),
                       (std::array<std::string, 4>{"Plátce"_cp, "Příjemce"_cp, "Zaplatil", "Přijal"_cp}));
         }},
        {"income captions", [](auto&) {},
         [](const CashReceipt& r) {
             EXPECT_EQ((std::array<std::string, 4>{r.dodavatel, r.odberatel, r.prijal, r.vydal}),
                       (std::array<std::string, 4>{"Příjemce"_cp, "Plátce"_cp, "Přijal"_cp, "Zaplatil"}));
         }},
        {"without the words the document is read to the end",
         [](auto& d) { std::erase(d, kWords); },
         [](const CashReceipt& r) {
             EXPECT_EQ(r.slovy, "");
             // With no words to stop at, the reader comes to the last date line, and the later
             // date replaces the earlier one.
             EXPECT_EQ(r.datum, "Dne 01.01.2000");
         }},
        {"six text lines at most, a second head is text",
         [](auto& d) {
             // Position 12 is just behind the first text line. That line, t3 to t6 and the second
             // head make six, so t8 and "Hotově" find no room.
             d.insert(d.begin() + 12, {"t3", "t4", "t5", "t6", Head(kIncome, "2026000099", "1"), "t8"});
         },
         [](const CashReceipt& r) {
             EXPECT_EQ(r.text, (std::array<std::string, 6>{"Za zboží dle faktury 12"_cp, "t3", "t4", "t5", "t6",
                                                           CutBlanksRight(Head(kIncome, "2026000099", "1"))}));
             // The second head asks for 1 copy. The 3 of the first head stays, because a head is
             // read as such once and later ones are plain text.
             EXPECT_EQ(r.copies, 3);
         }},
        {"a document that ends inside its address block",
         [](auto& d) { d.resize(6); },
         [](const CashReceipt& r) {
             // The document is cut after the second address line. The reader must stop there, as
             // asking ReadDoc for a further row would index past the end of the vector; what was
             // read so far is kept.
             EXPECT_TRUE(r.headRead);
             EXPECT_EQ(r.issuer[1], "Dlouhá 1"_cp);
             EXPECT_EQ(r.issuer[2], "");
             EXPECT_EQ(r.textLines, 0);
         }},
        {"no document gives an empty receipt", [](auto& d) { d = {"Dne", "", "x"}; },
         [](const CashReceipt& r) {
             EXPECT_FALSE(r.headRead);
             EXPECT_EQ(r.copies, 0);
             EXPECT_EQ(r.textLines, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes its own fresh copy, so the order of the cases does not matter.
        std::vector<std::string> d = Document();
        c.change(d);
        c.check(ReadDoc(d));
    }
}

TEST(CashReceiptReading, TheSumsFillTheRowOfTheirRate) {
    struct Case {
        std::string caption;
        int row;  // 0: no row
        const char* total;
    };
    const Case cases[] = {
        {"Bez DPH  0%", 1, "        150.25 "},
        {"Sazba 12%", 2, "        150.25 "},
        {"Sazba 21%", 3, "        150.25 "},
        {"Sazba 15%", 0, ""},
        {"C e l k e m :", 4, "        150.25 CZK"},
    };
    for (const Case& c : cases) {
        // The sums are read here without any head before them. The closing total line has blank
        // amounts, so that row 4 is touched in every case but stays without figures.
        std::vector<std::string> d = {"S O U Č T Y :"_cp, Sums(c.caption, "100,25", "50"), Sums("C e l k e m :", "", "")};
        // When the case itself is the total line, the blank one after it has to go, or it would
        // overwrite the amounts under test.
        if (c.row == 4) d.pop_back();
        const CashReceipt r = ReadDoc(d);
        for (int row = 1; row <= 4; ++row) {
            const bool filled = row == c.row;
            const auto cell = [&](int col) { return r.cells[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; };
            // Every row is looked at, so an amount put into a wrong row is noticed too. Rows not
            // met stay empty, while row 4 has the blanks of the blank total line, followed by the
            // currency in its last column. A rate the station does not have, such as 15, fills
            // nothing.
            EXPECT_EQ(cell(1), filled ? "        100,25" : row == 4 ? "              " : "") << c.caption << row;
            EXPECT_EQ(cell(2), filled ? "            50" : row == 4 ? "              " : "") << c.caption << row;
            EXPECT_EQ(cell(3), filled ? c.total : row == 4 ? "               CZK" : "") << c.caption << row;
        }
    }
}

TEST(CashReceiptReading, TheNextNumberRaisesTheLastThreeDigits) {
    // Only the last three digits count up, with no carry into the digits before them: 2026000999
    // becomes 2026000000. A shorter text is filled with zeros to three digits, so "7" gives "008"
    // and an empty one "001".
    const std::pair<const char*, const char*> cases[] = {
        {"2026000007", "2026000008"}, {"X 099", "X 100"}, {"2026000999", "2026000000"}, {"7", "008"}, {"", "001"},
    };
    for (const auto& [blok, next] : cases) EXPECT_EQ(NextReceiptNumber(blok), next) << blok;
}

class Receipt : public ViewerTest {
protected:
    // The document numbers printed, page by page.
    std::vector<std::string> PrintedNumbers() {
        std::vector<std::string> numbers;
        const print::PrintJob& job = fPoklBlok().Printed();
        for (int p = 0; p < fPoklBlok().PagesPrinted(); ++p)
            for (const print::TextItem& t : job.TextsOf(p))
                if (t.text.starts_with(kIncome)) numbers.push_back(t.text.substr(t.text.size() - 3));
        return numbers;
    }
};

TEST_F(Receipt, TheCopiesPrintWithTheirNumbersOrTheWindowIsShown) {
    struct Case {
        const char* copies;
        std::vector<std::string> printed;
        const char* left;  // the number the window keeps
        bool shown;        // shown modally: the button prints the window as it stands
        bool message;
    };
    // Each copy raises the number after it is printed: 3 copies from 007 print 007, 008 and 009
    // and leave 010. With 0 copies the window is shown instead, and its button prints without
    // raising the number. 1000 copies are refused with a message and the number stays.
    const Case cases[] = {
        {"3", {"007", "008", "009"}, "010", false, false},
        {"1", {"007"}, "008", false, false},
        {"0", {"007"}, "007", true, false},
        {"1000", {}, "007", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copies);
        messages_.clear();
        const CashReceipt r = ReadDoc(Document(kIncome, c.copies));
        TfPoklBlok& w = fPoklBlok();
        w.Fill(r);
        if (c.shown) {
            // Queued before PrintCopies, which for 0 copies shows the window modally and returns
            // once the Esc has closed it.
            rig.script.Then([&] { EXPECT_EQ(rig.app.ActiveForm(), &w); }).Click("bTisk").Key(kVkEscape);
        }
        w.PrintCopies(r.copies);
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(PrintedNumbers(), c.printed);
        EXPECT_TRUE(w.TextOf("lBlok").ends_with(c.left));
        // A printed receipt says where its print went, once for all its copies.
        EXPECT_EQ(messages_.messages().size(), (c.message ? 1U : 0U) + (c.printed.empty() ? 0U : 1U));
        if (!c.printed.empty()) {
            EXPECT_TRUE(messages_.messages().back().starts_with("Tisk je uložen v souboru "_cp));
        }
        // The window is left closed, framed, with its button.
        EXPECT_FALSE(w.Visible());
        EXPECT_TRUE(w.Framed());
        EXPECT_TRUE(w.FindControl("bTisk")->Visible());
        // A refused case has no page 0 to look at and no file to remove.
        if (c.printed.empty()) continue;
        // Every page is the whole receipt: its texts, the lines and the VAT grid.
        std::vector<std::string> texts;
        for (const print::TextItem& t : w.Printed().TextsOf(0)) texts.push_back(t.text);
        // The suffix s is needed because the elements of such a list must all have one type, and
        // the _cp literals are strings already.
        for (const std::string& wanted : {"Příjemce"_cp, "Firma s.r.o."s, "Hotově"_cp, "DPH 12"s, "1 462.61 CZK"s,
                                          "Slovy: jedentisícčtyřistašedesátdva"_cp})
            EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
        std::filesystem::remove(dir_ / "fPoklBlok.pdf");
    }
}

TEST_F(Receipt, TheViewerReadsTheDocumentFromItsCurrentRow) {
    StationSettings s = Station();
    s.VatRateTexts = {"10", "12", "21"};
    s.CurrencyCode = "CZK";
    UseSettings(s);
    ScopedModules modules;
    InstallStampAndReceipt();
    // An earlier document above the current row is not read.
    std::vector<std::string> lines = Document(kIncome, "1");
    // If the reader went back above the current row, this document would show itself by the number
    // 001 and a single copy.
    lines[2] = Head(kIncome, "2026000001", "1");
    for (const std::string& line : Document(kIncome, "2")) lines.push_back(line);
    WriteReport("POKL.txt", lines, 90);
    TfPozri v;
    v.LoadReport("POKL.txt");
    // Rows count from 1. One document has 24 lines, so row 25 is the form feed that opens the
    // second one.
    v.SetCurrentRowValue(static_cast<int>(Document().size()) + 1);
    (*Modules().Find(handover::kCashReceipt))(v);
    v.Finish();
    EXPECT_EQ(PrintedNumbers(), (std::vector<std::string>{"007", "008"}));
    EXPECT_EQ(fPoklBlok().Grid().Cells(3, 2), "      1 120.00 ");
    EXPECT_EQ(fPoklBlok().TextOf("r2"), "Hotově"_cp);
    EXPECT_TRUE(Exists("fPoklBlok.pdf"));
}

}  // namespace
}  // namespace zido::testing

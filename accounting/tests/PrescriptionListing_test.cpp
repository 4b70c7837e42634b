// The listing of accounting prescriptions: the proposed agenda and the
// normalised numbers, the full and short forms line for line, the selection,
// paging, and the listing from the menu's file through its dialog and PDF.
#include "accounting/PrescriptionListing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "accounting/tests/entries_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/cp.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

// Checks the listing of accounting prescriptions from its small helper functions up to the printed
// PDF. Posted makes entries from amounts in cents, and the Listing fixture holds five of them,
// which the tests hand to WritePrescriptionListing with varying choices. That call returns the
// report's name, and the tests then read the text file of that name, so a later listing of the
// same name replaces the earlier one and each must be checked before the next is written. The last
// test goes the user's way instead, from the stack file through the dialog to the printout.
tAccountingEntry Posted(std::string_view agenda, std::string_view prescription, std::string_view line,
                        std::string_view text, std::string_view debit, std::string_view credit, std::int64_t cents,
                        std::string_view date = "280826") {
    tAccountingEntry e = EntryOf(prescription, line, debit, credit, cents * 100, agenda, text);
    if (credit != kNoAccount) e.creditCentre = "00020";
    e.date = date;
    e.pairingData = "0000000012";
    return e;
}

TEST(ListingChoices, ProposedAgendaAndNumbers) {
    const std::pair<const char*, const char*> agendas[] = {
        {"MZUC.dta", "MZ"}, {"=opr.wrk", "  "}, {"UPxx.dta", "UC"}, {"XX.dta", "  "},
        {"12uc.dta", "  "}, {"00uc.dta", "00"}, {"=UC01.dta", "UC"},
    };
    // The agenda comes from the start of the file name, but not always literally: UPxx.dta
    // proposes UC, a leading equals sign is skipped for =UC01.dta, and 12uc.dta gives two blanks
    // although 00uc.dta gives 00.
    for (const auto& [file, agenda] : agendas) EXPECT_EQ(ProposedListingAgenda(file), agenda) << file;
    const std::pair<const char*, const char*> numbers[] = {
        {"12", "000012"}, {"000000", "000000"}, {"mz0801", "MZ0801"}, {"", "000000"}, {"mz08011", "MZ0801"},
    };
    // A number ends up six characters long in capitals: 12 is filled with zeros to 000012, mz08011
    // is cut to MZ0801, and an empty input becomes 000000.
    for (const auto& [typed, number] : numbers) EXPECT_EQ(NormalisedPrescription(typed), number) << typed;
}

// Holds entries whose order matters: MZ0801, MZ0802, MZ0801 of agenda PO and MZ0801 again form
// four separate runs, although only two different numbers occur.
class Listing : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // MZ0801 balanced; MZ0802 with one side missing (a group flagged);
        // MZ0801 again in another agenda; MZ0801 coming back later.
        entries_ = {Posted("MZ", "MZ0801", "01", "Mzdy", "521000", "331000", 1234567),
                    Posted("MZ", "MZ0801", "02", "Soc.poj.", "524000", "336000", 250000, "010124"),
                    Posted("MZ", "MZ0802", "01", "Zaokrouhleni", "521000", "000000", 50),
                    Posted("PO", "MZ0801", "01", "Platba", "331000", "221000", 100000),
                    Posted("MZ", "MZ0801", "03", "Doplatek", "521000", "331000", 10000)};
        // Works on a copy of the current settings. The page length of 64 is the figure on which
        // the paging test bases its line count.
        StationSettings s = Settings();
        s.MONPAR = "FIRMA S.R.O.";
        s.PageLines = 64;
        settings_.emplace(s);
    }
    // Returns the report with today's date replaced by a fixed mark, since the expected files
    // could otherwise match on one day only. The search starts again from the beginning after each
    // replacement and ends because the mark itself contains no date.
    std::string Report(const std::string& name) const {
        std::string text = Read(name + ".TXT");
        const std::string today = TodayText();
        for (std::size_t at; (at = text.find(today)) != std::string::npos;) text.replace(at, today.size(), "<dnes>..");
        return text;
    }
    void ExpectReport(const std::string& name, const std::string& expectedFile) {
        const std::string path = std::string(ZIDO_ACCOUNTING_TEST_FOLDER) + "/" + expectedFile;
        const std::string got = Report(name);
        // With this variable set, the current report becomes the expected file before the
        // comparison, which then passes by itself. The temporary stream is closed at the end of
        // the statement, so the read below gets the complete file.
        if (std::getenv("ZIDO_WRITE_EXPECTED")) std::ofstream(path, std::ios::binary) << got;
        std::string expected;
        ASSERT_EQ(ReadWholeFile(path, expected), 0) << path;
        std::istringstream a(got), b(expected);
        int n = 0;
        for (std::string x, y; std::getline(a, x) && std::getline(b, y);) EXPECT_EQ(x, y) << expectedFile << " line " << ++n;
        // The loop ends with the shorter of the two texts. Comparing the sizes catches lines that
        // only one of them has.
        EXPECT_EQ(got.size(), expected.size()) << expectedFile;
    }
    std::vector<tAccountingEntry> entries_;
};

TEST_F(Listing, FullAndShortFormLineForLine) {
    ListingChoice all;
    all.agenda = "  ";
    all.year = "26";
    all.period = "08";
    // Blanks as agenda select all agendas, and the report is then named UC22; a given agenda names
    // it instead, as in MZ22.
    EXPECT_EQ(WritePrescriptionListing(entries_, all), "UC22");
    ExpectReport("UC22", "UC22_full.expected");
    ListingChoice brief = all;
    brief.shortForm = "A";
    brief.paging = "A";  // no effect on the short form
    EXPECT_EQ(WritePrescriptionListing(entries_, brief), "UC22");
    ExpectReport("UC22", "UC22_short.expected");
}

TEST_F(Listing, TheSelectionLimitsAndIsNamed) {
    struct Case {
        std::string what;
        ListingChoice choice;
        std::string report;
        std::vector<std::string> lines;  // the lines that begin with a prescription number
        std::string selection;
    } cases[] = {
        {"agenda MZ from 802", {.first = "mz0802", .agenda = "mz"}, "MZ22",
         {"MZ0802 01 Zaokrouhleni"}, "VÝBĚR:  OD ČÍS. ÚP: MZ0802      DO ČÍS. ÚP: DO KONCE      AGENDA: MZ"_cp},
        {"up to 801, all agendas", {.last = "MZ0801", .agenda = " "}, "UC22",
         {"MZ0801 01 Mzdy", "MZ0801 02 Soc.poj.", "MZ0801 01 Platba", "MZ0801 03 Doplatek"},
         "VÝBĚR:  OD ČÍS. ÚP: OD ZAČÁTKU      DO ČÍS. ÚP: MZ0801      AGENDA: VŠECHNO"_cp},
        {"nothing selected", {.first = "ZZ0000", .agenda = "MZ"}, "MZ22", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WritePrescriptionListing(entries_, c.choice), c.report);
        std::istringstream text(Read(c.report + ".TXT"));
        std::vector<std::string> lines;
        bool selection = false, none = false;
        for (std::string l; std::getline(text, l);) {
            // The first nine characters are prescription and line number, and the entry's text
            // takes 30 characters from column 10. Both prescriptions of the fixture begin with
            // MZ08, which sets entry lines apart from heads and totals.
            if (l.starts_with("MZ08")) lines.push_back(l.substr(0, 9) + " " + CutBlanksRight(l.substr(10, 30)));
            // Every line starts with an empty text, so a case without an expected selection line
            // must not get this far.
            if (!c.selection.empty() && l.starts_with(c.selection)) selection = true;
            if (l.starts_with("*********** PRO ZADANÝ VÝBĚR NENALEZENY ZÁZNAMY"_cp)) none = true;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(selection, !c.selection.empty());
        EXPECT_EQ(none, c.lines.empty());
    }
}

TEST_F(Listing, PagingStartsAPageForEveryPrescriptionAndAtThePageLength) {
    const auto pages = [this](const std::string& report) {
        int n = 0;
        // Pages are counted by their form feeds; each true comparison adds one.
        for (char c : Read(report + ".TXT")) n += c == '\f';
        return n;
    };
    ListingChoice paged;
    paged.paging = "A";
    paged.agenda = "  ";
    WritePrescriptionListing(entries_, paged);
    // Four runs give four pages: MZ0801 of agenda PO and the MZ0801 that comes back later each
    // start a page of their own.
    EXPECT_EQ(pages("UC22"), 4);
    // The head counts 8 lines, so 57 more fill the page of 64: 47 entries
    // of one prescription, its foot of five lines and the totals of five.
    std::vector<tAccountingEntry> many;
    for (int i = 1; i <= 47; ++i)
        many.push_back(Posted("MZ", "MZ0900", ZeroPadded(i, 2), "Radek", "521000", "331000", 100));
    // Paging per prescription is not asked for here, so only the page length can start a new page.
    ListingChoice all;
    all.agenda = "  ";
    WritePrescriptionListing(many, all);
    EXPECT_EQ(pages("UC22"), 1);
    // The 48th entry makes 58 lines after the head where 57 fit, so a second page begins.
    many.push_back(Posted("MZ", "MZ0900", "48", "Radek", "521000", "331000", 100));
    WritePrescriptionListing(many, all);
    EXPECT_EQ(pages("UC22"), 2);
}

TEST_F(Listing, TheMenusListingThroughItsDialogAndThePrintedPdf) {
    std::vector<tAccountingEntry> v = entries_;
    WriteFile<tAccountingEntry>("MZUC.dta", v);
    // Year and period are taken from these job values; the head of the report shows them with the
    // period first, as 0826.
    JobSetIn(DataPath(""), "UCROK", "26");
    JobSetIn(DataPath(""), "UCDAT", "08");
    ParSet("DF.par", "PREDKONTACEprisp", "Ano");
    // The report viewer is replaced by a handler that does nothing, so handing over the finished
    // report opens no window.
    Modules().Register(handover::kReportViewer, [](std::string_view) {});
    // The script must be queued before the call, because the dialog takes its keys from it while
    // the call is still running. Escape closes the dialog, and the listing is written all the
    // same.
    rig.script.Then([this] { EXPECT_TRUE(rig.script.Shows("Agenda nebo mezera=všechno"_cp)); }).Key(kVkEscape);
    PrintUnattachedEntries("MZUC.dta");
    EXPECT_TRUE(rig.script.Finished());
    const std::string text = Read("MZ22.TXT");
    EXPECT_NE(text.find("ÚČETNÍ PŘEDPISY       [VÝBĚR]            OBDOBÍ: 0826"_cp), std::string::npos);
    EXPECT_NE(text.find("Doklad byl řádně přezkoušen. (hlavní účetní)"_cp), std::string::npos);
    // This entry belongs to agenda PO. Its absence shows that the agenda MZ, proposed from the
    // file name, limited the listing.
    EXPECT_EQ(text.find("Platba"), std::string::npos);
    const std::string printed = PrintedReportText(dir_, "MZ22", rig.script);
    ASSERT_FALSE(printed.empty());
    // The printed text is compared without blanks and in UTF-8, so the report file is brought to
    // the same form first.
    EXPECT_EQ(printed, WithoutBlanks(Cp1250ToUtf8(text)));

    // An empty stack: the message and no report.
    WriteFile<tAccountingEntry>("MZUC.dta", {});
    // The report of the first part has to go, or the final check could not tell whether a new one
    // was written.
    std::filesystem::remove(dir_ / "MZ22.TXT");
    rig.script.Then([this] {
                  EXPECT_TRUE(rig.script.Shows("Zásobník účetních předpisů agendy MZ je prázdný -> není co tisknout"_cp));
              })
        .Key(kVkReturn);
    PrintUnattachedEntries("MZUC.dta");
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_FALSE(Exists("MZ22.TXT"));
}

}  // namespace
}  // namespace zido::testing

// The export of marked entries for the auxiliary analytic statement: the
// pieces of a line, ten marked entries with received-invoice and
// issued-invoice partners byte for byte, the opening balances, an empty
// marking and a company without its IČO.
#include "accounting/PapExport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "accounting/EntryBrowse.h"
#include "accounting/tests/entries_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "registers/Org.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

using namespace forms;

// The first two letters of a document become two digits: MZ gives 05, UC 01, PD 17, and an unknown
// pair such as XY gives 00. A number of digits only is kept, and "MZ07", being too short, becomes
// all zeros.
TEST(PapPieces, DocumentNumbersAmountsAndThePeriod) {
    const std::pair<std::string_view, std::string_view> documents[] = {
        {"MZ0301", "050301"}, {"UC1234", "011234"}, {"PD0001", "170001"}, {"250001", "250001"},
        {"XY0007", "000007"}, {"MZ07", "000000"},   {"1A0001", "000001"},
    };
    for (const auto& [prescription, number] : documents) EXPECT_EQ(PapDocumentNumber(prescription), number) << prescription;
    // Raw amounts are ten-thousandths and the field holds hundredths with the sign behind: 15000
    // gives 150, and -123456789 is rounded to 1234568 with a minus. Zero leaves the whole field
    // blank.
    const std::pair<std::int64_t, std::string_view> amounts[] = {
        {15000, "000000000000000150 "},
        {-50000, "000000000000000500-"},
        {0, "                   "},
        {1234567890123LL * 100, "000001234567890123 "},
        {-123456789, "000000000001234568-"},
        {15049, "000000000000000150 "},
    };
    for (const auto& [raw, field] : amounts) EXPECT_EQ(PapAmountField(raw), field) << raw;
    // The proposal is the month before the given one. January wraps to 12, and an empty month also
    // gives 12.
    const std::pair<std::string_view, std::string_view> periods[] = {{"01", "12"}, {"04", "03"}, {"12", "11"}, {"", "12"}};
    for (const auto& [month, period] : periods) EXPECT_EQ(PapProposedPeriod(month), period) << month;
    EXPECT_EQ(PapHeader("27483151", "03", "00", "2026"),
              FitText("5/@274831510003000DEMO", 64) + "\r\n" + FitText("6/@274831510300 2 2026", 64) + "\r\n");
}

tAccountingEntry PapEntry(std::string_view prescription, std::string_view debit, std::string_view credit,
                          std::int64_t raw, std::string_view pairing = "0000000000", std::string_view agenda = "MZ") {
    tAccountingEntry e = EntryOf(prescription, "01", debit, credit, raw, agenda);
    e.date = "280326";
    e.pairingData = pairing;
    return e;
}

// The browse with rows marked as Insert marks them.
class MarkingBrowse : public TfUc {
public:
    // Rows count from 1 in the order of the list. Toggling means that a second call for the same
    // row would take the mark off again.
    void Mark(int n) { ToggleRecord(ListRecord(n)); }
};

// Sets up a company, its invoices and partners, and a file of entries, then drives the export
// through the browse. The dialogs run inside the click, so each test queues its keys before it
// calls Export.
class PapExport : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallCompanyFieldLists();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        std::filesystem::create_directories(dir_ / "c" / "pap");
        // Maps drive C: to a folder of the test, so an export to "C:\pap\" lands in "c/pap" below
        // it, where Exported reads it.
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        // Folders found before "drives.map" was written must be forgotten, or paths would still be
        // resolved the old way.
        ResetFolderCaches();
        tCompany c{};
        c.companyName = "Obec Lipová"_cp;
        c.ico = "00274831";
        WriteFile<tCompany>(TfMzFma::CompanyFile(), {c});
        StationSettings s = Settings();
        s.AccountingYear = "26";
        settings_.emplace(s);
        // Month "04" makes the dialog propose period 03, which is why the tests expect the file
        // "03.txt".
        JobSetIn(DataPath(""), "UCDAT", "04");
        ParSet(DataPath("par\\dphint.par"), "PAP_Gordic", "C:\\pap\\");

        // A received-invoice series with two suppliers.
        std::vector<tReceivedInvoice> received(2);
        for (std::size_t i = 0; i < received.size(); ++i) {
            // Character fields in these records are filled with blanks, not zero bytes, so every
            // field not set below reads as empty text.
            std::memset(static_cast<void*>(&received[i]), ' ', sizeof(tReceivedInvoice));
            received[i].number = FormatNumZero("@@@@", static_cast<long double>(i + 1));
            // The second supplier's number has only four digits, to cover an IČO shorter than its
            // field.
            received[i].ico = i == 0 ? "11111111" : "4567";
        }
        WriteFile<tReceivedInvoice>("DFD0001.dta", received);
        // An issued-invoice series 25/01 of three invoices and the partners.
        std::vector<tIssuedInvoice> issued(3);
        for (std::size_t i = 0; i < issued.size(); ++i) {
            std::memset(static_cast<void*>(&issued[i]), ' ', sizeof(tIssuedInvoice));
            issued[i].number = "250100000" + std::to_string(i + 1);
            // Only the third invoice names customer 2, who is on file; customer 9 of the others
            // lies beyond the two partners written.
            issued[i].customerNo = static_cast<std::uint16_t>(i == 2 ? 2 : 9);
        }
        WriteFile<tIssuedInvoice>("OF2501.dta", issued);
        std::vector<tPartner> partners(2);
        partners[0].ico = "99999999";
        // Blanks around and inside the number, so the expected file also fixes how such an IČO is
        // exported.
        partners[1].ico = " 26 168 ";
        WriteFile<tPartner>("org.dta", partners);

        // The pairing data cover found and missing partners: "2501000003" is the third issued
        // invoice, while "9999000001" matches none of those written. Also included are a negative
        // amount, a zero amount, a short document number and an unknown prefix.
        entries_ = {
            PapEntry("MZ0301", "521000", "331000", 15000),
            PapEntry("MZ0301", "701000", "336000", 2000000),
            PapEntry("SA0001", "521000", "331000", 990000, "0000000000", "SA"),
            PapEntry("DF0012", "501000", "321000", 12100000, "0000010002", "DF"),
            PapEntry("OF0005", "311000", "602000", 3630000, "2501000003", "OF"),
            PapEntry("250001", "343000", "221000", 500000),
            PapEntry("XY0007", "314000", "221000", 10000, "0000019999"),
            PapEntry("MZ07", "521000", "343000", 123400),
            PapEntry("MZ0302", "521000", "331000", -50000),
            PapEntry("OF0006", "311000", "602000", 0, "9999000001", "OF"),
        };
        // An entry not marked.
        std::vector<tAccountingEntry> file = entries_;
        // Inserted at index 3, it is row 4 of the list, the one row the first test leaves
        // unmarked.
        file.insert(file.begin() + 3, PapEntry("MZ0399", "521000", "331000", 777700));
        WriteFile<tAccountingEntry>("opr.wrk", file);
        Write("opr.wrk", Read("data/opr.wrk"));
    }
    // Closes the browse while its settings and files still exist, then undoes the setup in reverse
    // order.
    void TearDown() override {
        uc_.Finish();
        settings_.reset();
        EmployeeTest::TearDown();
    }
    // Runs the export from the browse over "opr.wrk" with the rows marked.
    void Export(const std::vector<int>& marked) {
        // Each call opens the entries anew, so tests that export several times call Finish in
        // between.
        uc_.OpenEntries("00000101", "=opr.wrk");
        for (int n : marked) uc_.Mark(n);
        uc_.ExportproPAP1Click();
    }
    static std::string ReadExpected(const std::string& name) {
        std::string text;
        EXPECT_EQ(ReadWholeFile(std::string(ZIDO_ACCOUNTING_TEST_FOLDER) + "/" + name, text), 0) << name;
        return text;
    }
    std::string Exported(const std::string& name) const { return Read("c/pap/" + name); }
    std::optional<ScopedSettings> settings_;
    std::vector<tAccountingEntry> entries_;
    MarkingBrowse uc_;
};

TEST_F(PapExport, TenMarkedEntriesByteForByte) {
    // Taken before the export to show at the end that exporting only reads the entries.
    const std::string before = Read("opr.wrk");
    // Movements, the proposed period (the month before "UCDAT"), the stored folder.
    rig.script.Key('N').Key(kVkReturn).Key(kVkEscape);
    // All rows but 4, which is the ten entries of entries_ in their order.
    Export({1, 2, 3, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Hotovo"});
    const std::string expected = ReadExpected("PAP_ten.expected");
    EXPECT_EQ(Exported("03.txt"), expected);
    // A finished export takes the marks off, so the same rows are not exported again by accident.
    EXPECT_EQ(uc_.GetMarkedCount(), 0);
    for (int n = 1; n <= 11; ++n) EXPECT_FALSE(uc_.IsShownRowMarked(ShownRow(n))) << n;
    EXPECT_EQ(Read("opr.wrk"), before);
}

TEST_F(PapExport, OpeningBalancesNoMarksAndNoIco) {
    // Opening balances go to "PS.txt" whatever the period; with no row
    // marked the file keeps its two header lines.
    rig.script.Key('A').Key(kVkReturn).Key(kVkEscape);
    Export({});
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // An empty marking is reported but does not stop the export, hence both messages.
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Nejsou žádné záznamy označeny"_cp, "Hotovo"}));
    // The third argument is "01" for opening balances, where movements have "00".
    EXPECT_EQ(Exported("PS.txt"), PapHeader("00274831", "03", "01", "2026"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "c" / "pap" / "03.txt"));
    uc_.Finish();

    // A period typed that is not a month number is refused; the marks stay.
    rig.script.Key('N').Key(kVkEnd).Key(kVkBack).Key(kVkBack).Type("..").Key(kVkReturn);
    Export({1});
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    // Messages add up over the whole test: two from the first export and one for the refused
    // period.
    ASSERT_EQ(messages_.messages().size(), 3u);
    EXPECT_NE(messages_.messages()[2].find("není číslo měsíce"_cp), std::string::npos);
    EXPECT_EQ(uc_.GetMarkedCount(), 1);
    uc_.Finish();

    // Without an accounting year the payroll's processed year stands in the
    // header; with neither the export is refused.
    StationSettings noYear = Settings();
    noYear.AccountingYear = "";
    settings_.reset();
    settings_.emplace(noYear);
    // The file of the first export is there: it is replaced on yes only.
    ASSERT_TRUE(WriteStage(StageOf("HM", "11", "2025", '0')));
    // The order matters: "n" must still find the header of 2026, and only then may "a" replace it
    // with 2025.
    for (const char* answer : {"n", "a"}) {
        rig.script.Key('A').Key(kVkReturn).Key(kVkEscape);
        // The check is queued as a step of the script, so it looks at the screen while the
        // question is standing there.
        rig.script.Then([&] { EXPECT_TRUE(rig.script.Shows("Soubor C:\\pap\\PS.txt už existuje. Přepsat?"_cp)); }).Type(answer);
        Export({});
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        EXPECT_EQ(Exported("PS.txt"), PapHeader("00274831", "03", "01", *answer == 'a' ? "2025" : "2026")) << answer;
        uc_.Finish();
    }
    // Refusing to overwrite adds one message, and the accepted export adds two, the empty marking
    // and "Hotovo": 3 + 1 + 2 = 6.
    ASSERT_EQ(messages_.messages().size(), 6u);
    EXPECT_EQ(messages_.messages()[3], "Soubor C:\\pap\\PS.txt zůstal beze změny, nic nebylo zapsáno."_cp);

    // Without the company's IČO nothing is asked and nothing written.
    tCompany c{};
    // An IČO of blanks counts as missing. No keys are queued for this export, since it must end
    // before any dialog.
    c.ico = "        ";
    WriteFile<tCompany>(TfMzFma::CompanyFile(), {c});
    Export({1});
    ASSERT_EQ(messages_.messages().size(), 7u);
    EXPECT_NE(messages_.messages()[6].find("IČO firmy"_cp), std::string::npos);
    // The mark survives the refusal, so the user can export the same rows once the company is
    // completed.
    EXPECT_EQ(uc_.GetMarkedCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "c" / "pap" / "03.txt"));
}

}  // namespace
}  // namespace zido::testing

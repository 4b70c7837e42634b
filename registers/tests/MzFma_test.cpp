// The company record: its layout byte for byte, the defaults of a new data
// folder, the IČO check, the minimum-wage reminders, the field checks of the
// edit window, the data for the notices (F5) and for payment orders (F6),
// and the splitters on the loaded record.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "code_lists_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/BankKody.h"
#include "registers/CodeListLookup.h"
#include "registers/MzFma.h"
#include "registers/ZUJ.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fieldlists.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "ui/dialogs/Dotazy_.h"

namespace zido::testing {
namespace {

using namespace forms;

// Starts from the window's template, so the fields not set here keep the template's values. The
// default IČO passes the check: with the weights 8 down to 2 its first seven digits give 112, the
// remainder by 11 is 2, and 11 - 2 = 9 is the last digit.
tCompany Company(const std::string& name, const std::string& street, const std::string& ico = "12345679",
                 const std::string& dic = "CZ12345679") {
    tCompany c = fMzFma().Template();
    c.companyName = Padded(name, 30);
    c.street = Padded(street, 30);
    c.town = Padded("Brno", 30);
    c.postCode = "60200";
    c.ico = Padded(ico, 8);
    c.dic = Padded(dic, 14);
    c.socialVarSymbol = Padded("4711", 10);
    c.payday = "15";
    c.minimumWage = 22400;
    return c;
}

// A test sets the period and writes the company file first and calls Loaded() afterwards, because
// loading takes both from the data folder. The period set here, March 2014, holds unless a test
// writes another.
class CompanyRecord : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        // The program folder with the table of legal values (the minimum wage).
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        // Names the program folder; it must be in place before the company is loaded, as the
        // minimum wage comes from the table in that folder.
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        Period("03", "2014");
        // Loaded once and finished while no company file has been written; the tests load again
        // over their own files.
        fMzFma().LoadCompany();
        fMzFma().Finish();
    }
    void TearDown() override {
        fMzFma().Finish();
        SoubTest::TearDown();
    }
    // Replaces the stage record that LoadCompany takes the processing month and year from, so a
    // call after the loading would not reach the window.
    void Period(const std::string& month, const std::string& year) {
        tProcessingStage stage;
        stage.stage = "CM";
        stage.month = month;
        stage.year = year;
        Write("data/MZRozpr.dta", std::string_view(reinterpret_cast<const char*>(&stage), sizeof stage));
    }
    // The file becomes exactly one record, the bytes of the structure as they lie in memory.
    void WriteCompany(const tCompany& c) {
        Write("data/Mzfma01.dta", std::string_view(reinterpret_cast<const char*>(&c), sizeof c));
    }
    // Reads the file and not the window, so it shows what was really stored. The size must be that
    // of one record; a shorter file fails the check and gives an empty record without reading past
    // its end.
    tCompany StoredCompany() const {
        tCompany c{};
        const std::string bytes = Read("data/Mzfma01.dta");
        EXPECT_EQ(bytes.size(), sizeof c);
        if (bytes.size() >= sizeof c) std::memcpy(&c, bytes.data(), sizeof c);
        return c;
    }
    // Loads the company and reads record 1 when there is one.
    TfMzFma& Loaded() {
        TfMzFma& w = fMzFma();
        w.LoadCompany();
        // Without a record the window keeps the defaults it was loaded with.
        if (w.GetRowCount() >= 1) w.ReadRecord(1);
        return w;
    }
};

TEST_F(CompanyRecord, TheRecordLiesByteForByte) {
    // The gaps are the field sizes: a text of 30 characters takes 31 bytes with its length, hence
    // 0, 31, 62. The last field begins at 400 and has the 51 bytes up to the record size of 451.
    const std::size_t offsets[] = {0,   31,  62,  93,  99,  115, 136, 152, 172, 177, 188, 197,
                                   212, 223, 242, 245, 251, 253, 255, 261, 292, 298, 349, 400};
    // The loop below indexes both arrays, so a field added to one of them must stop the test here.
    ASSERT_EQ(std::size(kCompanyFields), std::size(offsets));
    for (std::size_t i = 0; i < std::size(offsets); ++i) EXPECT_EQ(FieldOffset(kCompanyFields, i), offsets[i]) << i;
    EXPECT_EQ(sizeof(tCompany), 451u);
    EXPECT_EQ(sizeof(tFirmReportData), 310u);

    tCompany c = Company("Stavby Novák s.r.o."_cp, "Dlouhá 12"_cp);
    c.payslipOrder = 3;
    c.sicknessRate = 3.3L;
    WriteCompany(c);
    const std::string bytes = Read("data/Mzfma01.dta");
    // The length byte holds 30, the padded width, and not the 19 characters of the name.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 30);
    // The text is in the one-byte code page, so 19 characters are 19 bytes; in UTF-8 the accented
    // letter would take two.
    EXPECT_EQ(bytes.substr(1, 19), "Stavby Novák s.r.o."_cp);
    // The field begins at 188 with its length byte, so the digits begin at 189.
    EXPECT_EQ(bytes.substr(189, 8), "12345679");
    // A two-byte number with the low byte first: 3 is stored as 3, 0.
    EXPECT_EQ(static_cast<unsigned char>(bytes[251]), 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[252]), 0);

    TfMzFma& w = Loaded();
    EXPECT_EQ(w.GetRowCount(), 1);
    // The fields are also reached by their titles, which must keep matching the declaration letter
    // for letter.
    EXPECT_EQ(CutBlanksRight(w.RecordFieldText("Adr1 - název"_cpv)), "Stavby Novák s.r.o."_cp);
    EXPECT_EQ(w.RecordFieldText("I Č O  firmy"_cpv), "12345679");
    EXPECT_NEAR(static_cast<double>(w.Record().sicknessRate), 3.3, 1e-9);
    EXPECT_EQ(w.processingYear, 2014);
    EXPECT_EQ(w.processingMonth, 3);
}

TEST_F(CompanyRecord, AnOlderCompanyFileIsWidenedByTheDeliveredFieldLists) {
    std::filesystem::create_directories(dir_ / "prog" / "dlib");
    for (const char* list : {"Mzfma.pol", "mzfma17.pol"})
        std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "dlib" / list,
                                   dir_ / "prog" / "dlib" / list);
    Write("prog.adr", ProgramFolder("prog") + "\r\n");
    // The folders were already used in the set-up, so what was remembered about them is dropped
    // before the field lists are looked for.
    ResetFolderCaches();
    toPol current;
    // The delivered field list must describe the same 451 bytes as the structure, or the widened
    // file would not fit the window.
    ASSERT_TRUE(PolLoad(current, "Mzfma01.dta", ProgPath("\\dlib\\Mzfma.pol")));
    EXPECT_EQ(current.recordLength, 451);
    PolFree(current);

    // The older record ends before the mail.
    const tCompany c = Company("Firma", "Polní 3"_cp);
    // Cuts the record off just before the mail, which gives a file of one shorter record.
    Write("data/Mzfma01.dta", std::string_view(reinterpret_cast<const char*>(&c), offsetof(tCompany, mail)));
    TfMzFma& w = Loaded();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
    EXPECT_EQ(Read("data/Mzfma01.dta").size(), 451u);
    EXPECT_EQ(w.Record().ico.str(), "12345679");
    // The added field comes out as a text of full length filled with blanks, not as zero bytes.
    EXPECT_EQ(w.Record().mail.str(), std::string(50, ' '));
    // Converted once: the next load leaves the file alone.
    w.LoadCompany();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{});
}

TEST_F(CompanyRecord, ANewDataFolderFindsTheDefaultsAndTheFirstEditWritesThem) {
    Period("03", "2026");
    TfMzFma& w = Loaded();
    EXPECT_EQ(w.GetRowCount(), 0);
    EXPECT_EQ(static_cast<double>(w.Record().minimumWage), 22400);
    EXPECT_EQ(static_cast<int>(w.Record().payslipOrder), 1);
    EXPECT_EQ(static_cast<int>(w.Record().unionDuesMethod), 1);
    EXPECT_NEAR(static_cast<double>(w.Record().sicknessRate), 2.3, 1e-9);
    EXPECT_EQ(w.Record().companyName.str(), std::string(30, ' '));
    // Loading alone must not store the defaults; an empty file may exist, but no record.
    EXPECT_FALSE(Exists("data/Mzfma01.dta") && !Read("data/Mzfma01.dta").empty());

    // F2 alone is enough: 22400 is already the amount for March 2026, so no question comes, and
    // the blank IČO brings up no dialog.
    rig.script.Key(FunctionKey(2));
    w.EditRecord();
    const tCompany stored = StoredCompany();
    EXPECT_EQ(static_cast<double>(stored.minimumWage), 22400);
    EXPECT_EQ(static_cast<int>(stored.payslipOrder), 1);
    EXPECT_EQ(static_cast<int>(stored.unionDuesMethod), 1);
    EXPECT_NEAR(static_cast<double>(stored.sicknessRate), 2.3, 1e-9);
    EXPECT_TRUE(rig.script.Finished());
}

// The last digit checks the first seven, weighted 8 down to 2. For 25596641 the sum is 176, which
// 11 divides, and the digit is then 1; for 12345678 it would have to be 9. A blank IČO passes. One
// that is too long or has a letter gives its own message first and the modulo message after it.
TEST_F(CompanyRecord, TheIcoCheck) {
    const struct {
        const char* ico;
        int result;
        std::vector<std::string> messages;
    } cases[] = {
        {"12345679", 0, {}},
        {"", 0, {}},
        {"   ", 0, {}},
        {"25596641", 0, {}},
        {"12345678", 3, {"IČO nesplňuje podmínku modulo 11"_cp}},
        {"123", 3, {"IČO nesplňuje podmínku modulo 11"_cp}},
        {"123456789", 3, {"IČO nemá správnou délku."_cp, "IČO nesplňuje podmínku modulo 11"_cp}},
        {"1234567a", 3, {"IČO obsahuje nepřípustný tnak \"a\""_cp, "IČO nesplňuje podmínku modulo 11"_cp}},
    };
    for (const auto& c : cases) {
        // The messages pile up from case to case, so they are cleared before each check.
        messages_.clear();
        EXPECT_EQ(CheckIco(c.ico), c.result) << c.ico;
        EXPECT_EQ(messages_.messages(), c.messages) << c.ico;
    }
}

// The amounts and the month they apply from come from the table of legal
// values; a year after its last keeps the last amount and says so.
TEST_F(CompanyRecord, TheMinimumWageOfThePeriod) {
    std::string text;
    ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
    const Result<LegalYears> table = LegalYears::OfText(text);
    ASSERT_TRUE(table) << table.status().error();
    // Taken from the table, so it stays one year beyond it when the table grows. The expected
    // texts name 2026 outright and must be changed along with the table.
    const int past = table.value().LastYear() + 1;
    // The texts name the date the amount came into force, not the period asked for: March 2014
    // still has the 8500 of 1.8.2013. The two cases of 2006 lie on either side of a change within
    // the year, 7570 in June and 7955 from July.
    const struct {
        int year, month, amount;
        std::string message, question;
    } cases[] = {
        {2006, 6, 7570, "Od roku 2006 byste si měli min.mzdu upravit na 7570 Kč."_cp,
         "Opravit minimální mzdu ? Od 1.1.2006 by měla být 7570 Kč."_cp},
        {2006, 7, 7955, "Od roku 2006 od 1.7. byste si měli min.mzdu upravit na 7955 Kč."_cp,
         "Opravit minimální mzdu ? Od 1.7.2006 by měla být 7955 Kč."_cp},
        {2013, 7, 8000, "Od roku 2007 byste si měli min.mzdu upravit na 8000 Kč."_cp,
         "Opravit minimální mzdu ? Od 1.1.2007 by měla být 8000 Kč."_cp},
        {2014, 3, 8500, "Od roku 2013 od 1.8. byste si měli min.mzdu upravit na 8500 Kč."_cp,
         "Opravit minimální mzdu ? Od 1.8.2013 by měla být 8500 Kč."_cp},
        {2026, 3, 22400, "Od roku 2026 byste si měli min.mzdu upravit na 22400 Kč."_cp,
         "Opravit minimální mzdu ? Od 1.1.2026 by měla být 22400 Kč."_cp},
        {past, 1, 22400, "Od roku 2026 byste si měli min.mzdu upravit na 22400 Kč."_cp,
         "Opravit minimální mzdu ? Od 1.1.2026 by měla být 22400 Kč."_cp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
        const auto rule = MinimumWageOf(table.value(), c.year, c.month);
        // Must hold before the rule is read, since a period before the table gives none.
        ASSERT_TRUE(rule);
        EXPECT_EQ(rule->amount, c.amount);
        EXPECT_EQ(rule->message, c.message);
        EXPECT_EQ(rule->question, c.question);
        EXPECT_EQ(rule->note, table.value().PastLastYearNote(c.year));
    }
    // The year before the first amount has no rule at all, whereas a year after the last one falls
    // back on the last amount.
    EXPECT_FALSE(MinimumWageOf(table.value(), 2005, 12));
    EXPECT_EQ(MinimumWageOf(table.value(), past, 1)->note, "Parametry roku "_cp + std::to_string(past) +
                                                             " nejsou v programu, použity hodnoty roku 2026."_cp);
}

TEST_F(CompanyRecord, LeavingTheMinimumWageAndTheAccount) {
    // The wage is compared with the amount for the period. In 2099 the note about the missing year
    // comes only together with a wage that differs; with 22400 both are left out. In the account
    // 19-2000145399 the weighted digits of the main part add up to 121, a multiple of 11; ending
    // in 8 they give 120 and the account is refused. A blank account passes.
    const struct {
        const char* month;
        const char* year;
        int field;
        std::string text;
        std::vector<std::string> messages;
    } cases[] = {
        {"03", "2026", kCoMinimumWage, "20800", {"Od roku 2026 byste si měli min.mzdu upravit na 22400 Kč."_cp}},
        {"03", "2026", kCoMinimumWage, "22400", {}},
        {"03", "2014", kCoMinimumWage, "1", {"Od roku 2013 od 1.8. byste si měli min.mzdu upravit na 8500 Kč."_cp}},
        {"03", "2099", kCoMinimumWage, "1",
         {"Parametry roku 2099 nejsou v programu, použity hodnoty roku 2026."_cp,
          "Od roku 2026 byste si měli min.mzdu upravit na 22400 Kč."_cp}},
        {"03", "2099", kCoMinimumWage, "22400", {}},
        {"03", "2026", kCoAccount, "19-2000145399", {}},
        {"03", "2026", kCoAccount, "19-2000145398", {"Chybný účet"_cp}},
        {"03", "2026", kCoAccount, "   ", {}},
    };
    for (const auto& c : cases) {
        // The period must be written before the loading, and the window is finished at the end of
        // each pass, so that each case loads its own year.
        Period(c.month, c.year);
        TfMzFma& w = Loaded();
        // Cleared after the loading, so only what FieldExit says is compared.
        messages_.clear();
        std::string text = c.text;
        w.FieldExit(c.field, text);
        EXPECT_EQ(messages_.messages(), c.messages) << c.text;
        w.Finish();
    }
}

TEST_F(CompanyRecord, F2OffersTheMinimumWageAndInsistsOnTheIcoOfACzechVatPayer) {
    Period("05", "2026");
    tCompany c = Company("Firma", "Polní 3"_cp, "12345678", "CZ12345678");
    // Below the 22400 of 2026, so F2 asks about the wage before it gets to the IČO.
    c.minimumWage = 20800;
    WriteCompany(c);
    TfMzFma& w = Loaded();
    // The order is wage question, then IČO dialog. The dialog comes back with the wrong text still
    // in it, and the first valid IČO ends the edit and stores the record without another F2.
    rig.script.Key(FunctionKey(2))
        .Type("a")  // yes, the minimum wage of 2026
        .Then([] { EXPECT_EQ(fDotazy().Caption(), "Opravte IČO"_cp); })
        .Type("1234567")  // still wrong
        .Key(kVkReturn)
        .Then([] { EXPECT_EQ(fDotazy().Field(1)->Text(), "1234567"); })
        .Type("12345679")
        .Key(kVkReturn);
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished());
    const tCompany stored = StoredCompany();
    EXPECT_EQ(stored.ico.str(), "12345679");
    EXPECT_EQ(static_cast<double>(stored.minimumWage), 22400);

    // Esc in the IČO dialog keeps the edit window open; Esc there leaves
    // the record as it was.
    c.ico = "12345678";
    WriteCompany(c);
    // The window still holds the record stored before, so the rewritten file has to be loaded
    // again. Its wage is 20800, which brings the question back, answered "n" this time.
    Loaded();
    rig.script.Key(FunctionKey(2)).Type("n").Key(kVkEscape).Key(kVkEscape);
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(StoredCompany().ico.str(), "12345678");
}

// A year after the table of legal values: F2 says that the last year's
// amount is offered before it asks.
TEST_F(CompanyRecord, F2AfterTheTablesLastYearSaysSoBeforeOfferingTheLastAmount) {
    Period("01", "2099");
    tCompany c = Company("Firma", "Polní 3"_cp);
    c.minimumWage = 20800;
    WriteCompany(c);
    TfMzFma& w = Loaded();
    // Drops whatever the loading said, so the list below holds just the note that F2 gives.
    messages_.clear();
    rig.script.Key(FunctionKey(2))
        .Then([] { EXPECT_EQ(fDotaz().Caption(), "Opravit minimální mzdu ? Od 1.1.2026 by měla být 22400 Kč."_cp); })
        .Type("a");
    w.EditRecord();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Parametry roku 2099 nejsou v programu, použity hodnoty roku 2026."_cp});
    EXPECT_EQ(static_cast<double>(StoredCompany().minimumWage), 22400);
}

TEST_F(CompanyRecord, F5PreparesTheNoticeDataFromTheCompany) {
    // The house number is split off the street: "Dlouhá 105" fills the second field with "Dlouhá "
    // and the third with 105, each padded to the width of its field.
    WriteCompany(Company("Stavby Novák s.r.o."_cp, "Dlouhá 105"_cp));
    TfMzFma& w = Loaded();
    rig.script
        .Then([] {
            EXPECT_EQ(fDotazy().Field(1)->Text(), Padded("Stavby Novák s.r.o."_cp, 60));
            EXPECT_EQ(fDotazy().Field(2)->Text(), Padded("Dlouhá "_cp, 50));
            EXPECT_EQ(fDotazy().Field(3)->Text(), "105     ");
            EXPECT_EQ(fDotazy().Field(8)->Text(), "CZ");
        })
        .Key(kVkReturn);
    w.KeyF5(0);
    EXPECT_TRUE(rig.script.Finished());
    // One record of the notice data, the size of tFirmReportData.
    EXPECT_EQ(Read("data/mzfeln.dta").size(), 310u);
    EXPECT_EQ(w.FirmReportData.houseNumber.str(), "105     ");

    // A Czech IČO that fails brings the dialog back; another state's not.
    const struct {
        std::string state;
        int showings;
    } cases[] = {{"CZ", 2}, {"ČR"_cp, 2}, {"SK", 1}};
    // Both CZ and ČR count as the Czech state, so 12345678 brings the dialog back for them; with
    // SK the same number is accepted at once.
    for (const auto& c : cases) {
        int showings = 0;
        rig.script.Then([&] { ++showings; })
            .Then([&] {
                fDotazy().Field(6)->SetText("12345678");
                fDotazy().Field(8)->SetText(c.state);
            })
            .Key(kVkReturn);
        // The second answer is scripted only where a second showing is expected; one that fails to
        // come leaves the script unfinished.
        if (c.showings == 2)
            rig.script.Then([&] { ++showings; })
                .Then([] { fDotazy().Field(6)->SetText("12345679"); })
                .Key(kVkReturn);
        messages_.clear();
        w.KeyF5(0);
        EXPECT_EQ(showings, c.showings) << c.state;
        EXPECT_TRUE(rig.script.Finished()) << c.state;
    }
}

// The questions asked again until answered (a coded field's choice, the
// notice data with a Czech IČO that fails) end when the end of the program
// is asked for: the field keeps its text, nothing is written.
TEST_F(CompanyRecord, QuestionsAskedUntilAnsweredEndWithTheProgram) {
    WriteCompany(Company("Stavby Novák s.r.o."_cp, "Dlouhá 105"_cp));
    TfMzFma& w = Loaded();
    for (const int field : {static_cast<int>(kCoPayslipOrder), static_cast<int>(kCoUnionDues)}) {
        // Esc does not answer the question, so it would come again; the request to end, made at
        // that point, is what breaks the loop.
        rig.script.Key(kVkEscape).Then([] { os::RequestEnd(); });
        std::string text = "1";
        w.FieldAccepted(field, text);
        // The request would otherwise still stand and cut short the next field's question.
        os::ForgetEndRequest();
        EXPECT_EQ(CutBlanks(text), "1") << field;
        EXPECT_TRUE(rig.script.Finished()) << field;
    }
    // The wrong IČO brings the dialog back, and the end is asked for at the second showing, so
    // KeyF5 returns without a valid number.
    rig.script.Then([] { fDotazy().Field(6)->SetText("12345678"); }).Key(kVkReturn).Then([] { os::RequestEnd(); });
    w.KeyF5(0);
    os::ForgetEndRequest();
    EXPECT_TRUE(rig.script.Finished());
}

TEST_F(CompanyRecord, F6WritesThePaymentOrderKeysAlsoWhenCancelled) {
    WriteCompany(Company("Firma", "Polní 3"_cp));
    TfMzFma& w = Loaded();
    // The dialog is left with Esc on purpose: the keys checked below must be in the file all the
    // same.
    rig.script.Then([] { EXPECT_EQ(fDotazy().Field(2)->Text().substr(0, 4), "Brno"); }).Key(kVkEscape);
    w.KeyF6(0);
    const std::string keys = DataPath("MZ.PAR");
    // The payday 15 set by Company() gives the first three characters, and its town gives the
    // place below.
    EXPECT_EQ(ParGet(keys, "SPLAT_PP").substr(0, 3), "15.");
    EXPECT_EQ(CutBlanksRight(ParGet(keys, "MISTO_PP")), "Brno");
    EXPECT_EQ(ParGet(keys, "DATUM_PP").size(), 10u);
}

// Enter on the bank name picks one of the firm's own accounts, which gives
// the bank, the account, the bank code and the SWIFT code; Enter on the
// place of work picks a municipality, which gives its name and code.
TEST_F(CompanyRecord, EnterOnTheBankNameAndOnThePlaceOfWorkPicksFromTheirLists) {
    ScopedModules modules;
    InstallCodeListLookups();
    WriteCompany(Company("Modrá louka s.r.o."_cp, "Luční 5"_cp));
    // The file gets this single account, so Enter in the list can take no other; the municipality
    // below is likewise the only one in its file.
    tOwnBankAccount own{};
    own.designation = "A";
    own.bankName = Padded("Česká spořitelna"_cp, 20);
    own.account = Padded("19-2000145399", 19);
    own.bankCode = "0800";
    own.swift = Padded("GIBACZPX", 15);
    own.currency = "CZK";
    Write("data/bako.dta", std::string_view(reinterpret_cast<const char*>(&own), sizeof own));
    tMunicipality town{};
    town.zujCode = "583171";
    town.municipalityName = Padded("Kuřim"_cp, 30);
    town.municipalityCode = "583171";
    Write("prog.adr", ProgramFolder("prog") + "\r\n");
    std::filesystem::create_directories(dir_ / "prog/2");
    // The folder has just been made, so what was remembered about the program folders is dropped
    // before the window looks there.
    ResetFolderCaches();
    Write("prog/2/ZUJ.dta", std::string_view(reinterpret_cast<const char*>(&town), sizeof town));

    TfMzFma& w = Loaded();
    rig.script.Wait(20);
    // The cursor starts at field 1, so it takes one Down fewer than the number of the bank name
    // field.
    for (int i = 1; i < kCoBankName; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn)
        .Then([&] {
            // Stops this step when no window is up, since the next line asks the window for its
            // name.
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fBankKody");
        })
        .Key(kVkReturn)
        .Then([&] {
            for (const std::string& shown : {"Česká spořitelna"_cp, std::string("19-2000145399"), std::string("0800"),
                                             std::string("GIBACZPX")})
                EXPECT_TRUE(rig.script.Shows(shown)) << shown;
        });
    // Enter moved on to the next field; down to the place of work.
    for (int i = 0; i < 14; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn)
        .Then([&] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fZuj");
            EXPECT_EQ(w.GetCurrentField(), kCoWorkPlace);
        })
        .Key(kVkReturn)
        .Then([&] {
            EXPECT_TRUE(rig.script.Shows("Kuřim"_cp));
            EXPECT_TRUE(rig.script.Shows("583171"));
        })
        .Key(kVkEscape)
        .Type("a");  // the picked values thrown away
    w.EditRecord();
    EXPECT_EQ(rig.script.ItemsLeft(), 0u);
}

// The street is cut where the number begins and keeps its blank at the end. In the name the first
// word is the surname and the second the first name; the titles after them are joined without the
// blank between them, so "Ing. CSc." becomes "Ing.CSc.".
TEST_F(CompanyRecord, TheSplittersOnTheLoadedRecord) {
    WriteCompany(Company("Novák Jan Ing. CSc."_cp, "Dlouhá 12/4"_cp));
    TfMzFma& w = Loaded();
    std::string street, number, surname, first, rest;
    w.SplitStreet(street, number);
    EXPECT_EQ(street, "Dlouhá "_cp);
    EXPECT_EQ(number, "12/4");
    w.SplitPersonName(surname, first, rest);
    EXPECT_EQ(surname, "Novák"_cp);
    EXPECT_EQ(first, "Jan");
    EXPECT_EQ(rest, "Ing.CSc.");
}

}  // namespace
}  // namespace zido::testing

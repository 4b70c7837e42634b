// The two statements and the request for the tax bonus filed through the
// tax administration's portal, built from their sources: byte for byte the expected files, each valid against
// the form's published schema (xmllint), and the values the schema would
// refuse said before anything is written.
#include "tax/EpoFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "tax/tests/statement_texts.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

using EpoTexts = MapStatementTexts;

// Each slot whose key matches gets the value fitted to that parameter's own width, so later
// readers see it as a parameter field and not as a bare text. A key that kFirmParameters does not
// hold changes nothing and raises no error, so a misspelt key in a test leaves the old value
// standing.
void EpoSetParam(tFirmParams& p, std::string_view key, std::string_view value) {
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i)
        if (kFirmParameters[i].key == key) p[i] = FitText(value, static_cast<std::size_t>(kFirmParameters[i].width));
}

// The common starting point of the document tests: they take a fresh copy and change only what
// they are about. The company name carries "&", "<" and ">" so that the expected files also prove
// the escaping in the XML, and the Czech texts are in code page 1250 through _cp, as the program
// holds them.
EpoTaxpayer Taxpayer() {
    EpoTaxpayer t;
    t.company.companyName = "Ryba & <syn> s.r.o.";
    t.company.street = "Dlouhá 1234/5"_cp;
    t.company.postCode = "53002";
    t.company.town = "Pardubice";
    t.company.ico = "27483151";
    t.company.dic = "CZ27483151";
    // These go through EpoSetParam because the parameters are found by key and kept at fixed
    // widths. The empty zast_typ leaves the taxpayer without a representative's type; the
    // withholding tax test sets one.
    for (const auto& [k, v] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"opr_jmeno", "Jan"},
             {"opr_prijmeni", "Ryba"},
             {"opr_postaveni", "jednatel"},
             {"sest_jmeno", "Eva"},
             {"sest_prijmeni", "Malá"_cpv},
             {"sest_telef", "466 123 456"},
             {"sest_mail", "mzdy@ryba.cz"},
             {"zast_typ", ""},
             {"typ_ds", "P"}})
        EpoSetParam(t.params, k, v);
    t.office = "2105";
    t.workplace = "";
    // Left empty on purpose of the default: the request for the bonus must then still say
    // typ_ds="P". When a test sets "F" here, the request follows it even though the parameter
    // typ_ds stays "P".
    t.type = "";
    // Dpzvd6Document refuses to make the statement when this code is empty, so the default has to
    // carry one.
    t.municipalityCode = "555134";
    return t;
}

// A year of 2025: four employees and 20000 withheld each month, refunds in
// February, June and November (June's more than it had to withhold, so
// column 9 goes below zero), August without anything.
EpoTexts AdvanceSheets() {
    // One row is made for each month in calendar order, so the row of month m is rows[m - 1]; the
    // refunds below rely on that.
    std::vector<tMonthDataRecord> rows;
    for (int m = 1; m <= 12; ++m) {
        tMonthDataRecord r{};
        // The month is a text of two digits, "01" to "12". A row whose month lies outside 1 to 12
        // would be passed over by the prefill.
        r.month = Cat(m < 10 ? "0" : "", m);
        // August still gets its row, with the amounts left at the zeros of r{}. Leaving the row
        // out would shift the later months by one index and put November's refund into December.
        if (m != 8) {
            // Ten months of 20000 and June's 300 make 200300 for the year in column 1. June is
            // kept this small so that its refund of 500 exceeds it.
            r.column1 = Real48(m == 6 ? 300.0L : 20000.0L);
            r.column2 = r.column1;
            r.paid = r.column1;
            r.employees = Real48(4.0L);
        }
        rows.push_back(r);
    }
    // February, June and November by index. The three refunds, 3000 together, fill sheet 1's three
    // refund lines, with the codes of the following months: "03", "07" and "12".
    rows[1].column4 = Real48(1000.0L);
    rows[5].column4 = Real48(500.0L);
    rows[10].column4 = Real48(1500.0L);
    // The derived columns are worked out only once the refunds are in the rows, and before the
    // prefill copies the rows to the sheets. Deriving them earlier would miss column 4.
    for (tMonthDataRecord& r : rows) DeriveMonthColumns(r);
    EpoTexts s;
    tCompany c = Taxpayer().company;
    PrefillCompany(c, 2025, s);
    s.Set(1, "er", "x");
    PrefillFirstPart(rows, s);
    PrefillSecondPart(rows, s);
    // Set after the first part's prefill, which writes the refund lines, so that the prefill
    // cannot replace it. It must be a real day as DDMMYYYY, since Dpzvd6Document checks this box
    // against the calendar.
    s.Set(1, "ezad1", "15032025");
    // Has to come last: the totals and the recapitulation are computed from the texts as they
    // stand, so a prefill after it would leave them out of date.
    RecomputeStatement(s);
    return s;
}

// Builds an employee whose wages and income are the same amount. The name is expected in code page
// 1250 already. The caller overrides what its case needs, as the address, the papers or the days
// of employment.
EpoForeignEmployee Foreigner(const std::string& pno, std::string name, const char* country, long double income) {
    EpoForeignEmployee f;
    f.employee = EmployeeRecord(pno, std::move(name));
    f.employee.citizenship = country;
    f.employee.birthDate = "01021990";
    f.employee.hireDate = "15032025";
    // Zeros stand for no leaving date. With the hire date of 15 March the employment in 2025 then
    // runs to 31 December, 292 calendar days.
    f.employee.leaveDate = "00000000";
    f.employee.postCode = "81101";
    f.employee.town = "Bratislava";
    f.wages = income;
    f.income = income;
    // Advances at 15 % of the income: 100000 gives 15000 and 50000 gives 7500. Withheld is set to
    // the same amount, so the two do not differ in these records.
    f.advances = income * 0.15L;
    f.withheld = f.advances;
    return f;
}

// The order matters: the refusal cases change e[0] and expect Kováč in the message, and change
// e[3] and expect Weber. A new record belongs at the end.
std::vector<EpoForeignEmployee> Foreigners() {
    EpoForeignEmployee sk = Foreigner("00001", "Kováč Ján"_cp, "SK", 100000);
    sk.employee.street = "Na Vyhlídce & <A> 12"_cp;
    sk.employee.passportNo = "PA123456";
    sk.rewards = 2000;
    EpoForeignEmployee none = Foreigner("00002", "Bondar Oleh", "UA", 0);  // no income
    EpoForeignEmployee home = Foreigner("00003", "Novák Petr"_cp, "CZ", 30000);
    // The country is given in small letters, unlike the other records. The employment began before
    // the year and ended in it, so only 1 January to 31 May 2025 counts, 151 days.
    EpoForeignEmployee de = Foreigner("00004", "Weber Anna", "de", 50000);
    de.employee.hireDate = "01012020";
    de.employee.leaveDate = "31052025";
    de.employee.street = "Hauptstrasse 7";
    de.employee.town = "Dresden";
    de.employee.postCode = "01067";
    de.employee.idCardNo = "ID998877";
    return {sk, none, home, de};
}

// Gives the document tests a working folder, the expected files and the schema check. BonusFile
// below is another name for the same class, so a change here reaches the tests of the request too.
class EpoFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // folder. Tests within one process use the same path in turn, because TearDown removes it
        // with its content.
        dir_ = fs::temp_directory_path() / ("zido_epo_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Read in binary so that line ends and code page bytes are compared as they are stored. A file
    // that cannot be opened yields an empty text, which then shows up as a failed comparison.
    static std::string Expected(const std::string& name) {
        std::ifstream in(std::string(ZIDO_TAX_TEST_FOLDER) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Written to a file and checked by the published schema.
    bool Valid(const XmlWriter& x, const std::string& schema) const {
        // The same name is used for each check, so a second call in a test overwrites the first
        // document. WriteTo reports success with 0.
        const std::string file = (dir_ / "out.xml").string();
        if (x.WriteTo(file) != 0) return false;
        // The output of xmllint is thrown away and only its exit status counts. A missing xmllint
        // or schema therefore also looks like an invalid document; run the command by hand to see
        // the reason.
        const std::string cmd =
            "xmllint --noout --schema " + std::string(ZIDO_TAX_SCHEMAS) + "/" + schema + " " + file + " 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }
    fs::path dir_;
};

TEST_F(EpoFiles, TheAdvanceTaxStatementOfAYear) {
    std::string refusal;
    const std::optional<XmlWriter> x = Dpzvd6Document(AdvanceSheets(), Taxpayer(), Foreigners(), 2025, refusal);
    // Stops the test before the empty optional is dereferenced. The refusal is in code page 1250
    // and is converted so that the failure message can be read on a UTF-8 terminal.
    ASSERT_TRUE(x) << Cp1250ToUtf8(refusal);
    EXPECT_EQ(x->Text(), Expected("dpzvd6.expected.xml"));
    EXPECT_TRUE(Valid(*x, "dpzvd6.xsd"));
}

TEST_F(EpoFiles, TheWithholdingTaxStatementOfAYear) {
    // Months are indexed from 0, so [2] is March and [7] August. The year has ten months of 1000
    // and March's 1500, 11500 in all, with 200 under key 325 kept apart in March and nothing in
    // August.
    EpoWithholdingMonths months;
    for (std::size_t m = 0; m < 12; ++m) months.withheld[m] = 1000;
    months.withheld[2] = 1500;
    months.key325[2] = 200;
    months.withheld[7] = 0;
    EpoTaxpayer t = Taxpayer();
    // The statement of withholding tax is made without the company's tax number, unlike the
    // advance tax statement, which refuses an empty edic on sheet 1.
    t.company.dic = "";
    EpoSetParam(t.params, "zast_typ", "F");
    EpoSetParam(t.params, "zast_nazev", "Daně s.r.o."_cp);
    t.workplace = "3001";
    std::string refusal;
    const std::optional<XmlWriter> x = Dpsvd2Document(months, t, 2025, refusal);
    ASSERT_TRUE(x) << Cp1250ToUtf8(refusal);
    EXPECT_EQ(x->Text(), Expected("dpsvd2.expected.xml"));
    EXPECT_TRUE(Valid(*x, "dpsvd2.xsd"));
}

// A natural person files under the name split from the company's name.
TEST_F(EpoFiles, ANaturalPersonFilesUnderHisName) {
    // The single company name is split into surname, first name and title: "Ryba Jan Ing." gives
    // prijmeni "Ryba", jmeno "Jan" and titul "Ing.". The company name attribute zkrobchjm must
    // then be absent. Both the parameter typ_ds and the type are set to "F".
    EpoTaxpayer t = Taxpayer();
    t.company.companyName = "Ryba Jan Ing.";
    EpoSetParam(t.params, "typ_ds", "F");
    t.type = "F";
    std::string refusal;
    // The months are all zero here; a year with nothing withheld still gives a valid document.
    const std::optional<XmlWriter> w = Dpsvd2Document({}, t, 2025, refusal);
    ASSERT_TRUE(w) << Cp1250ToUtf8(refusal);
    EXPECT_NE(w->Text().find(" prijmeni=\"Ryba\" jmeno=\"Jan\" titul=\"Ing.\""), std::string::npos);
    EXPECT_EQ(w->Text().find("zkrobchjm"), std::string::npos);
    EXPECT_TRUE(Valid(*w, "dpsvd2.xsd"));

    EpoTexts s = AdvanceSheets();
    // For the advance tax statement the name is also given in sheet 1's own boxes. The attributes
    // come in the other order there, jmeno before prijmeni, so the searched text differs from the
    // one above.
    s.Set(1, "eprij", "Ryba");
    s.Set(1, "ejmeno", "Jan");
    const std::optional<XmlWriter> a = Dpzvd6Document(s, t, {}, 2025, refusal);
    ASSERT_TRUE(a) << Cp1250ToUtf8(refusal);
    EXPECT_NE(a->Text().find(" jmeno=\"Jan\" prijmeni=\"Ryba\""), std::string::npos);
    EXPECT_TRUE(Valid(*a, "dpzvd6.xsd"));
}

// What the schema would refuse is said and no document is made: a value
// typed on a sheet by its box and sheet, one taken from the company, the
// firm's parameters or an employee by its element.
TEST_F(EpoFiles, AValueTheSchemaRefusesIsSaid) {
    // Each case makes a change to sources that are otherwise accepted, and holds the whole message
    // expected. The changes are plain function pointers, so the lambdas must not capture anything;
    // their auto& parameter takes its type from the pointer.
    struct Case {
        const char* what;
        void (*change)(EpoTexts&, EpoTaxpayer&, std::vector<EpoForeignEmployee>&);
        std::string refusal;
    } const cases[] = {
        {"no tax office", [](EpoTexts&, EpoTaxpayer& t, auto&) { t.office = ""; },
         "Číslo finančního úřadu není vyplněno v parametrech firmy pro výkazy, soubor XML nebyl vytvořen."_cp},
        {"a tax office of five digits", [](EpoTexts&, EpoTaxpayer& t, auto&) { t.office = "27011"; },
         "Údaj c_ufo_cil (VetaD) může mít nejvýše 4 číslice (je 27011), soubor XML nebyl vytvořen."_cp},
        {"no tax number", [](EpoTexts& s, EpoTaxpayer&, auto&) { s.Set(1, "edic", ""); },
         "Vyplňte pole edic na 1. listu, soubor XML nebyl vytvořen."_cp},
        // A date of sheet 1 is a day of the calendar: not a pattern the
        // schema happens to allow; every such box is named.
        {"a date typed wrong", [](EpoTexts& s, EpoTaxpayer&, auto&) { s.Set(1, "eod", "3201202"); },
         "Opravte pole eod na 1. listu: není platné datum (3201202), soubor XML nebyl vytvořen."_cp},
        {"the period from and to on days February lacks",
         [](EpoTexts& s, EpoTaxpayer&, auto&) {
             // Two wrong days in one document are reported together: one line for each box, parted
             // by a line feed, with the closing words about the file once, after the last.
             s.Set(1, "eod", "31022025");
             s.Set(1, "edo", "30022025");
         },
         "Opravte pole eod na 1. listu: není platné datum (31022025)\n"_cp
         "Opravte pole edo na 1. listu: není platné datum (30022025), soubor XML nebyl vytvořen."_cp},
        {"the day the reasons were found with letters", [](EpoTexts& s, EpoTaxpayer&, auto&) { s.Set(1, "edduvod", "0101xx25"); },
         "Opravte pole edduvod na 1. listu: není platné datum (0101xx25), soubor XML nebyl vytvořen."_cp},
        {"a refund requested on 29 February of a common year",
         [](EpoTexts& s, EpoTaxpayer&, auto&) { s.Set(1, "ezad1", "29022025"); },
         "Opravte pole ezad1 na 1. listu: není platné datum (29022025), soubor XML nebyl vytvořen."_cp},
        {"the representative born on no day",
         [](EpoTexts&, EpoTaxpayer& t, auto&) { t.params[kRepresentativeBirthDate] = "0101xx99  "; },
         "Opravte dat.naroz (Parametry firmy pro výkazy): není platné datum (0101xx99), soubor XML nebyl vytvořen."_cp},
        {"a house number of seven digits",
         [](EpoTexts&, EpoTaxpayer& t, auto&) { t.company.street = "Dlouhá 1234567/8"_cp; },
         "Údaj c_pop (VetaP) může mít nejvýše 6 číslic (je 1234567), soubor XML nebyl vytvořen."_cp},
        {"a citizenship of three letters", [](EpoTexts&, EpoTaxpayer&, auto& e) { e[0].employee.citizenship = "SVK"; },
         "Údaj h_k_stat (VetaH) může mít nejvýše 2 znaky (má 3), soubor XML nebyl vytvořen."_cp},
        // The annex's birth date that the card leaves empty names the employee.
        {"a non-resident without a birth date", [](EpoTexts&, EpoTaxpayer&, auto& e) { e[0].employee.birthDate = "00000000"; },
         "Os.č. 00001 Kováč Ján: chybí platné datum narození (Dat.nar. 00000000), soubor XML nebyl vytvořen."_cp},
        {"a non-resident born on no day", [](EpoTexts&, EpoTaxpayer&, auto& e) { e[3].employee.birthDate = "31021990"; },
         "Os.č. 00004 Weber Anna: chybí platné datum narození (Dat.nar. 31021990), soubor XML nebyl vytvořen."_cp},
        {"no code of the place of work",
         [](EpoTexts&, EpoTaxpayer& t, auto&) { t.municipalityCode = ""; },
         "Obec Pardubice nemá kód ZÚJ (kód obce místa výkonu práce v údajích firmy), soubor XML nebyl vytvořen."_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sources are built anew for each case, so a change cannot leak into the next one and
        // the message can only come from the change just made.
        EpoTexts s = AdvanceSheets();
        EpoTaxpayer t = Taxpayer();
        std::vector<EpoForeignEmployee> e = Foreigners();
        c.change(s, t, e);
        std::string refusal;
        EXPECT_FALSE(Dpzvd6Document(s, t, e, 2025, refusal));
        // Both sides are converted, which leaves the comparison as strict for these texts and
        // makes a difference readable in the output.
        EXPECT_EQ(Cp1250ToUtf8(refusal), Cp1250ToUtf8(c.refusal));
    }
}

// The request of a legal person in March 2026: 1500 paid in bonuses, 1200
// withheld, 100 of arrears settled, 50 left on the account.
BonusRequestTexts RequestTexts() {
    // The boxes agree with each other: 1500 less 1200 is the 300 of eROZDIL, and 300 less 100 less
    // 50 is the 150 of eROZDILB. Amounts may hold a space between thousands. The bank code in eKOD
    // differs from the one after the slash in eUCET, so a test can tell which of them was written.
    return {{"eDIC", "27483151"},      {"eFIRMA", "Ryba & syn s.r.o."}, {"eME", "03"},
            {"eROK", "2026"},          {"eML336", "1 500"},             {"eSTACILO", "1 200"},
            {"eROZDIL", "300"},        {"eDENVYPLATY", "15.04.2026"},   {"eKC1", "100"},
            {"eKC_NECHAT", "50"},      {"eROZDILB", "150"},             {"eBANKA", "Komerční banka"_cp},
            {"eUCET", "19-123456/0100"}, {"eKOD", "0800"},              {"eSPECS", "2026"},
            {"eADRESAB", ""},          {"eKo", ""},                     {"eTELEFON", "466 123 456"},
            {"eDatnar", ""}};
}

// The taxpayer of the request: the statements' one, named with "&".
EpoTaxpayer BonusTaxpayer() {
    // The name has to match eFIRMA of RequestTexts, and it drops the angle brackets of the
    // statements' company.
    EpoTaxpayer t = Taxpayer();
    t.company.companyName = "Ryba & syn s.r.o.";
    return t;
}

// The representative's birth date of the firm's parameters, typed as every
// date (DDMMRRRR) or kept by an older station with dots, is written as the
// statement wants it; no date leaves the attribute out.
TEST_F(EpoFiles, TheRepresentativesBirthDateAsTheStatementWantsIt) {
    const struct {
        const char* stored;
        const char* written;  // empty: no attribute
    } cases[] = {{"01012000  ", "01.01.2000"}, {"01.01.2000", "01.01.2000"}, {"29022024  ", "29.02.2024"},
                 {"          ", ""}, {"00000000  ", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EpoTaxpayer t = Taxpayer();
        // Written straight into the slot, past EpoSetParam, so the texts of the table are padded
        // by hand to the ten characters of the field.
        t.params[kRepresentativeBirthDate] = c.stored;
        std::string refusal;
        const std::optional<XmlWriter> x = Dpzvd6Document(AdvanceSheets(), t, {}, 2025, refusal);
        ASSERT_TRUE(x) << Cp1250ToUtf8(refusal);
        const std::size_t at = x->Text().find(" zast_dat_nar=\"");
        // 15 is the length of the searched text up to and including the opening quote, and 10 that
        // of a date as DD.MM.YYYY. A missing attribute becomes an empty text, which is what the
        // table holds for blank and zero dates.
        EXPECT_EQ(at == std::string::npos ? std::string() : x->Text().substr(at + 15, 10), c.written);
        EXPECT_TRUE(Valid(*x, "dpzvd6.xsd"));
    }
}

using BonusFile = EpoFiles;

// To an account and by postal order: the expected files, each valid.
TEST_F(BonusFile, TheRequestToAnAccountAndByPostalOrder) {
    std::string refusal;
    const std::optional<XmlWriter> account = Dpzmb1Document(RequestTexts(), BonusTaxpayer(), refusal);
    ASSERT_TRUE(account) << Cp1250ToUtf8(refusal);
    EXPECT_EQ(account->Text(), Expected("dpzmb1_account.expected.xml"));
    EXPECT_TRUE(Valid(*account, "dpzmb1.xsd"));

    // Payment by postal order is the same request with the account emptied and an address filled
    // in; with both empty the request is refused.
    BonusRequestTexts postal = RequestTexts();
    postal["eUCET"] = "";
    postal["eADRESAB"] = "Dlouhá 1234/5, Pardubice, 53002"_cp;
    const std::optional<XmlWriter> order = Dpzmb1Document(postal, BonusTaxpayer(), refusal);
    ASSERT_TRUE(order) << Cp1250ToUtf8(refusal);
    EXPECT_EQ(order->Text(), Expected("dpzmb1_postal.expected.xml"));
    EXPECT_TRUE(Valid(*order, "dpzmb1.xsd"));
}

// Each case checks fragments that must be in the document and fragments that must not, and then
// the whole against the schema, so a fragment cannot be right in an invalid file.
TEST_F(BonusFile, TheAttributesCaseByCase) {
    struct Case {
        const char* what;
        std::function<void(BonusRequestTexts&, EpoTaxpayer&)> change;
        std::vector<std::string> present, absent;
    };
    // The absent fragments are looked for in the whole document, not in one element. The "0100" of
    // the account case would thus also fail if another value of the request came to contain these
    // digits. In that case "19-123456" becomes the number "0000123456", filled to ten digits, and
    // the prefix "000019", filled to six.
    const std::vector<Case> cases = {
        {"month 02, the pay date, the fixed values",
         [](BonusRequestTexts& p, EpoTaxpayer&) { p["eME"] = "02"; },
         {R"(<VetaD bonus_mesic="2" bonus_rok="2026" zad_typ="B" k_uladis="DPZ" dokument="MB1" d_bonus="15.04.2026")"},
         {}},
        {"the account split, the bank code of its own box",
         [](BonusRequestTexts&, EpoTaxpayer&) {},
         {R"(vr_k_bank="0800" vr_zpusob="U")", R"(vr_c_komds="0000123456" vr_pbu="000019")"},
         {"0100"}},
        {"by postal order",
         [](BonusRequestTexts& p, EpoTaxpayer&) {
             p["eUCET"] = "";
             // The address is parted at its commas: street with house number, town, postcode.
             // "Hlavní 12" gives vr_ulice "Hlavní" and vr_c_pop "12".
             p["eADRESAB"] = "Hlavní 12, Dolní Lhota, 73401"_cp;
         },
         {R"(<VetaV kc_vraceni="150" vr_zpusob="A" vr_prijmeni="Ryba &amp; syn s.r.o." vr_ulice="Hlavní" vr_c_pop="12" vr_naz_obce="Dolní Lhota" vr_psc="73401" />)"_cp},
         {"vr_k_bank", "vr_nazobce"}},
        {"a village without streets",
         [](BonusRequestTexts& p, EpoTaxpayer&) {
             p["eUCET"] = "";
             // With only two parts the first is the village with its house number: "Lhota 17"
             // gives vr_naz_obce "Lhota" and vr_c_pop "17", and no street is written.
             p["eADRESAB"] = "Lhota 17, 53002";
         },
         {R"(vr_c_pop="17" vr_naz_obce="Lhota" vr_psc="53002")"},
         {"vr_ulice"}},
        {"nothing to remit", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eROZDILB"] = std::string(1, ' '); }, {"sest_telef=\"466 123 456\" />\r\n</DPZMB1>"},
         {"<VetaV"}},
        {"a natural person",
         [](BonusRequestTexts&, EpoTaxpayer& t) { t.type = std::string(1, 'F'); },
         {R"(typ_ds="F")"},
         {"zkrobchjm", "prijmeni=\"Ryba &amp;"}},
        {"a type stored empty is a legal person, an empty workplace left out",
         [](BonusRequestTexts&, EpoTaxpayer&) {},
         {R"(typ_ds="P")", R"(zkrobchjm="Ryba &amp; syn s.r.o.")", R"(ulice="Dlouhá" c_pop="1234" c_orient="5")"_cp},
         {"c_pracufo"}},
        {"the dates typed as every date, DDMMRRRR, written with dots",
         [](BonusRequestTexts& p, EpoTaxpayer&) {
             p["eDENVYPLATY"] = "15042026";
             p["eDatnar"] = "01012000";
         },
         {R"(d_bonus="15.04.2026")", R"(zast_dat_nar="01.01.2000")"},
         {}},
        {"amounts without any advance tax: 0 written",
         [](BonusRequestTexts& p, EpoTaxpayer&) {
             // An empty eSTACILO is written as kc_zalohy="0", while an empty eKC_NECHAT leaves
             // kc_ponech out altogether. With no advance tax the shortfall is the full 1500, so
             // eROZDIL is changed along with it.
             p["eSTACILO"] = "";
             p["eROZDIL"] = "1500";
             p["eKC_NECHAT"] = "";
         },
         {R"(kc_bonus_celk="1500" kc_zalohy="0" kc_bonus_vl="1500" />)"},
         {"kc_ponech"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BonusRequestTexts p = RequestTexts();
        EpoTaxpayer t = BonusTaxpayer();
        c.change(p, t);
        std::string refusal;
        const std::optional<XmlWriter> x = Dpzmb1Document(p, t, refusal);
        ASSERT_TRUE(x) << Cp1250ToUtf8(refusal);
        // The fragments with Czech letters are in code page 1250 because they are compared with
        // the bytes of the document; they are converted only for the message.
        for (const std::string& s : c.present) EXPECT_NE(x->Text().find(s), std::string::npos) << Cp1250ToUtf8(s);
        for (const std::string& s : c.absent) EXPECT_EQ(x->Text().find(s), std::string::npos) << s;
        EXPECT_TRUE(Valid(*x, "dpzmb1.xsd"));
    }
}

// A request the tax administration would refuse is said, naming the box
// that is missing or wrong (by its name alone, without its page), and
// gives no file.
TEST_F(BonusFile, ARequestTheAdministrationWouldRefuseIsSaid) {
    // The refusals stand here without their common ending, which the comparison at the end of the
    // loop adds. A message naming two boxes has the ending once.
    struct Case {
        const char* what;
        std::function<void(BonusRequestTexts&, EpoTaxpayer&)> change;
        std::string refusal;
    };
    const std::vector<Case> cases = {
        {"no month", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eME"] = "  "; }, "Vyplňte pole eME"_cp},
        {"no such month", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eME"] = "13"; },
         "Opravte pole eME: musí být číslo měsíce od 1 do 12 (je 13)"_cp},
        {"no pay date", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eDENVYPLATY"] = ""; }, "Vyplňte pole eDENVYPLATY"_cp},
        // The dates are days: not a pattern the schema allows.
        {"paid on 31 April", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eDENVYPLATY"] = "31.04.2026"; },
         "Opravte pole eDENVYPLATY: není platné datum (31.04.2026)"_cp},
        {"a request dated with letters and a representative born on no day",
         [](BonusRequestTexts& p, EpoTaxpayer&) {
             // RequestTexts has no eDATUM, so this adds the box. Its absence alone is no reason to
             // refuse, but once filled in it must hold a real day.
             p["eDATUM"] = "0101xx26";
             p["eDatnar"] = "30.02.1980";
         },
         "Opravte pole eDATUM: není platné datum (0101xx26)\nOpravte pole eDatnar: není platné datum (30.02.1980)"_cp},
        {"no tax office", [](BonusRequestTexts&, EpoTaxpayer& t) { t.office = ""; },
         "Číslo finančního úřadu není vyplněno v parametrech firmy pro výkazy"_cp},
        {"no bonuses", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eML336"] = ""; }, "Vyplňte pole eML336"_cp},
        {"more advance tax than bonuses", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eSTACILO"] = "1 600"; },
         "Opravte pole eSTACILO: nesmí být záporné ani větší než vyplacené daňové bonusy"_cp},
        {"no shortfall",
         [](BonusRequestTexts& p, EpoTaxpayer&) {
             // Advance tax equal to the bonuses passes the check that it must not be larger, 1500
             // against 1500, so the refusal comes from the empty eROZDIL.
             p["eSTACILO"] = "1500";
             p["eROZDIL"] = "";
         },
         "Vyplňte pole eROZDIL"_cp},
        {"neither account nor address",
         [](BonusRequestTexts& p, EpoTaxpayer&) { p["eUCET"] = ""; }, "Vyplňte pole eUCET nebo pole eADRESAB"_cp},
        // The schema's refusals: a value it does not allow, a value it requires.
        {"a tax number with its prefix", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eDIC"] = "CZ27483151"; },
         "Opravte pole eDIC: nemá tvar, který schéma dovoluje (CZ27483151)"_cp},
        {"no tax number", [](BonusRequestTexts& p, EpoTaxpayer&) { p["eDIC"] = " "; }, "Vyplňte pole eDIC"_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BonusRequestTexts p = RequestTexts();
        EpoTaxpayer t = BonusTaxpayer();
        c.change(p, t);
        std::string refusal;
        // A refused request gives an empty optional, and the reason is handed back only through
        // the refusal text.
        EXPECT_FALSE(Dpzmb1Document(p, t, refusal));
        EXPECT_EQ(Cp1250ToUtf8(refusal), Cp1250ToUtf8(c.refusal + ", soubor XML nebyl vytvořen."_cp));
    }
}

// EpoCrowns drops the padding and moves a trailing minus to the front, "1234-" to "-1234". A blank
// text stays empty and does not become 0, so a box left blank can be told from a zero.
TEST(EpoValues, AmountsAndDaysOfEmployment) {
    for (const auto& [shown, crowns] : std::vector<std::pair<std::string, std::string>>{
             {"      1234-", "-1234"}, {"  -12 ", "-12"}, {"       60000", "60000"}, {"   ", ""}, {"0", "0"}})
        EXPECT_EQ(EpoCrowns(shown), crowns) << shown;
    EXPECT_EQ(EpoAmount(-1300), "-1300.00");
    EXPECT_EQ(EpoAmount(0.05L), "0.05");
    struct Case {
        const char* hire;
        const char* leave;
        int year, days;
    } const cases[] = {
        {"15032016", "00000000", 2016, 209},  // Mondays to Fridays, 15 March to 31 December
        {"15032025", "00000000", 2025, 292},  // calendar days from 2017
        {"01012020", "31052025", 2025, 151},
        {"01022026", "00000000", 2025, 0},   // hired after the year
    };
    // Both end days count and the span is cut to the given year: employment from 2020 to 31 May
    // 2025 gives 31 + 28 + 31 + 30 + 31 = 151 days. A hire after the year gives 0, not a negative
    // number.
    for (const Case& c : cases) EXPECT_EQ(EpoEmploymentDays(c.hire, c.leave, c.year), c.days) << c.hire;
}

// The list of tax offices the program delivers: a number and a name on
// every line, no more lines than the statements read, and each office and
// workplace found by its number alone.
TEST(EpoValues, TheDeliveredListNamesTheOfficesAndTheirWorkplaces) {
    // Opened in binary because the loop looks for the carriage return and line feed that end a
    // line.
    std::ifstream in(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/fu_cisla.txt", std::ios::binary);
    const std::string list(std::istreambuf_iterator<char>(in), {});
    std::size_t lines = 0;
    for (std::size_t at = 0; at < list.size(); ++lines) {
        const std::size_t end = list.find("\r\n", at);
        // Must stop the test, not just report: end + 2 would wrap round to 1 when no line end is
        // found, and the loop would start over near the beginning of the list.
        ASSERT_NE(end, std::string::npos) << "the last line ends";
        const std::string line = list.substr(at, end - at);
        // The length of the number at the start of the line. A line that starts with something
        // else gives 0 and one of digits alone gives npos; both fail the check before substr is
        // reached.
        const std::size_t digits = line.find_first_not_of("0123456789");
        EXPECT_TRUE(digits > 0 && digits <= 4 && !TaxOfficeNameIn(list, line.substr(0, digits)).empty()) << line;
        at = end + 2;
    }
    EXPECT_LE(lines, 500u);
    // The number is compared whole, with spaces around it ignored: "45" and "4599" find nothing
    // although 459 is in the list, and an empty number gives an empty name.
    for (const auto& [number, name] : std::vector<std::pair<std::string, std::string>>{
             {"459", "Finanční úřad pro Pardubický kraj"_cp},
             {" 2801 ", "Územní pracoviště v Pardubicích"_cp},
             {"13", "Specializovaný finanční úřad"_cp},
             {"2105", "Územní pracoviště v Brandýse n.L.-Staré Bol."_cp},
             {"45", ""},
             {"4599", ""},
             {"", ""}})
        EXPECT_EQ(TaxOfficeNameIn(list, number), name) << number;
}

// Nothing withheld in the whole year, by each statement's own amounts.
TEST(EpoValues, NothingWithheldInTheYear) {
    // Either key is enough to make the year count as one with tax withheld, in whichever of the
    // tested months it stands, and an amount below one crown counts too.
    struct Case {
        const char* what;
        std::function<void(EpoWithholdingMonths&)> change;
        bool nothing;
    } const withholding[] = {
        {"no month", [](EpoWithholdingMonths&) {}, true},
        {"key 321 in December", [](EpoWithholdingMonths& m) { m.withheld[11] = 150; }, false},
        {"key 325 alone", [](EpoWithholdingMonths& m) { m.key325[0] = 0.5L; }, false},
    };
    for (const Case& c : withholding) {
        EpoWithholdingMonths m;
        c.change(m);
        EXPECT_EQ(Dpsvd2NothingWithheld(m), c.nothing) << c.what;
    }
    // An empty text and a padded 0 both mean nothing withheld. A negative total, written with its
    // minus at the end, is still an amount, so "200-" does not count as nothing.
    for (const auto& [total, nothing] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"           0", true}, {"       60000", false}, {"         200-", false}}) {
        // Fresh sheets for each total, with no other box set, so the answer depends on this text
        // alone.
        EpoTexts s;
        s.Set(2, "l2", total);
        EXPECT_EQ(Dpzvd6NothingWithheld(s), nothing) << total;
    }
}

}  // namespace
}  // namespace zido::testing

// The issued-invoice files: the parameters of "OF.PAR", the list of number
// series (which files get a row, their numbers, notes and order), the
// invoice list with its supplements, and the two conversions of the older
// layouts, killed at every file change and run again.
#include "accounting/IssuedInvoices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "accounting/tests/kill_points.h"
#include "employees/tests/employee_fixture.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

// Builds issued invoices and writes them as raw files under various names, then checks the
// parameters, the list of number series, the opening of a series with its supplements, and the
// conversions. Parameters stay loaded between calls, so the fixture forgets them after each test.
// The conversion fixture removes fields from the current layout text and the same bytes from the
// records, so both must agree on what is left out. An unbroken conversion gives the reference
// bytes against which every interrupted and repeated run is compared.
tIssuedInvoice IssuedInvoice(const std::string& number, std::uint16_t customer = 1) {
    tIssuedInvoice r{};
    r.number = PadText(number, 'P', ' ', 10);
    // The texts stand at their full width, as the invoicing stores them.
    r.deliveryNote = FitText("DL " + number, 12);
    r.customerNo = customer;
    r.customer = "Odběratel "_cp + number;
    r.dic = "";
    r.total = Real48(100);
    return r;
}

// Consecutive numbers from first on: 2501000101 with a count of 42 ends at 2501000142. The start
// is a long long because such numbers do not fit in 32 signed bits.
std::vector<tIssuedInvoice> IssuedRun(long long first, int count) {
    std::vector<tIssuedInvoice> v;
    for (int i = 0; i < count; ++i) v.push_back(IssuedInvoice(std::to_string(first + i)));
    return v;
}

class IssuedInvoices : public EmployeeTest {
protected:
    // The parameters are read once and then kept, so without this the next test would see the
    // values of this one.
    void TearDown() override {
        ForgetInvoiceParams();
        EmployeeTest::TearDown();
    }
    bool Shown(const std::string& text) const {
        for (const std::string& m : messages_.messages())
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // Only the note is trimmed. The numbers keep their leading blanks, so the expected rows also
    // check how they are aligned.
    static std::string RowOf(const tInvoiceSeriesEntry& e) {
        return e.year.str() + "|" + e.series.str() + "|" + e.base.str() + "|" + e.last.str() + "|" + CutBlanksRight(e.note.view());
    }
};

TEST_F(IssuedInvoices, TheParametersAreReadOnceAndTheAdvanceAccountAtEveryOpening) {
    const std::string par = DataPath("OF.PAR");
    ParSet(par, "Nakupci", "ANO");
    ParSet(par, "RATIFA", "ano");
    ParSet(par, "NeZaokrDPH", "ANO");
    ParSet(par, "DatKurz", "ZdPl");
    LoadInvoiceParams();
    // Changed after the first load, and the second load must not pick it up: buyers stays true
    // below.
    ParSet(par, "Nakupci", "NE");
    LoadInvoiceParams();
    const InvoiceParams& p = IssuedInvoiceParams();
    EXPECT_TRUE(p.buyers);
    EXPECT_TRUE(p.ratifa);
    // Never set in the file, so this is the value for a missing key; archGraf is also unset but
    // defaults to true.
    EXPECT_FALSE(p.zhutifa);
    EXPECT_FALSE(p.noVatRounding);
    EXPECT_TRUE(p.archGraf);
    EXPECT_EQ(p.rateDate, 'P');
    EXPECT_EQ(p.today.size(), 6u);
    // The key is missing, so the default account comes back. Once it is set, the next call returns
    // the new value without another LoadInvoiceParams.
    EXPECT_EQ(AdvanceVatAccount(), "343000");
    ParSet(par, "zalohaDPH", "343100");
    EXPECT_EQ(AdvanceVatAccount(), "343100");
}

TEST_F(IssuedInvoices, TheNumberSeriesOfTheDataFolder) {
    // Written out of order; the supplements, payments and other companions
    // and an empty series get no row.
    WriteFile<tIssuedInvoice>("OF2602.dta", IssuedRun(2602000001LL, 2));
    // The base shown in the list is one less than the first number: 2501000101 gives 2501000100,
    // and the last number is 2501000142.
    WriteFile<tIssuedInvoice>("OF2501.dta", IssuedRun(2501000101LL, 42));
    WriteFile<tIssuedInvoice>("OFL601.dta", IssuedRun(1601000001LL, 1));
    // The numbers are 7 to 9. The row is expected with a blank base and a 9 right-aligned to ten
    // characters.
    WriteFile<tIssuedInvoice>("of25np.dta", IssuedRun(7, 3));
    WriteFile<tIssuedInvoice>("OFA2501.dta", IssuedRun(1, 1));
    WriteFile<tIssuedInvoice>("OFU2501.dta", IssuedRun(1, 1));
    WriteFile<tIssuedInvoice>("OFZ2501.dta", IssuedRun(1, 1));
    // One byte is less than a record, so this series counts as empty. OFAB.dta below has the
    // length of a full record and is refused for its name alone.
    Write("data/OF2402.dta", "x");
    Write("data/OFAB.dta", std::string(sizeof(tIssuedInvoice), ' '));
    // Each line starts with year and series, then the note. The note of 26NP must not reach the
    // row of 25 and np, since the year differs.
    Write("data/ofcrp.dta", "2501Hlavní řada\r\n26NPnikdo\r\n2602Zálohy\r\n"_cp);
    std::vector<std::string> rows;
    // The rows come sorted by year and series as text, so l6 follows 26 because digits sort before
    // letters.
    for (const tInvoiceSeriesEntry& e : ScanIssuedSeries()) rows.push_back(RowOf(e));
    EXPECT_EQ(rows, (std::vector<std::string>{"25|01|2501000100|2501000142|Hlavní řada"_cp,
                                              "25|np|          |         9|", "26|02|2602000000|2602000002|Zálohy"_cp,
                                              "l6|01|1601000000|1601000001|"}));
    const std::pair<std::string_view, bool> names[] = {
        {"OF2501.dta", true}, {"of25np.DTA", true}, {"OFL601.dta", true}, {"OFA2501.dta", false},
        {"OFU2501.dta", false}, {"OFZ2501.dta", false}, {"OFAB.dta", false}, {"OF25.dta", false}, {"OFXY01.dta", false},
    };
    // Upper and lower case do not matter, and one letter is accepted in the year, as in L6. A
    // third letter A, U or Z before a full year and series marks a companion file.
    for (const auto& [name, series] : names) EXPECT_EQ(IsIssuedSeriesFile(name), series) << name;
}

TEST_F(IssuedInvoices, OpeningASeriesSetsUpItsSupplements) {
    WriteFile<tIssuedInvoice>("OF2501.dta", IssuedRun(2501000001LL, 3));
    std::vector<tVatSupplement> supplements(2);
    for (tVatSupplement& s : supplements) {
        // Blanks first, so that only the document number ties the supplement to invoice
        // 2501000001.
        std::memset(static_cast<void*>(&s), ' ', sizeof s);
        s.document = "2501000001";
    }
    WriteFile<tVatSupplement>("OFA2501.dta", supplements);
    TfOFo& list = fOFo();
    // Opening the list also fills the supplement form, which the test never opens itself; the name
    // OFA2501 corresponds to OF2501.
    list.OpenList("OF2501.dta");
    EXPECT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(fAfakt().GetRowCount(), 2);
    EXPECT_EQ(list.AdvanceAccount(), "343000");
    // Records are counted from 1, so 2 is the second invoice.
    list.ReadRecord(2);
    EXPECT_EQ(list.Record().number.view(), "2501000002");
    list.Finish();
    // The supplement form was opened along with the list but is closed separately.
    fAfakt().Finish();
}

// The older layouts: before the second reduced rate (and the VAT numbers),
// and before the VAT number and the tax document number.
class IssuedConversion : public IssuedInvoices {
protected:
    void SetUp() override {
        IssuedInvoices::SetUp();
        std::filesystem::create_directories(dir_ / "prog" / "dlib");
        std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "dlib" / "of.pol",
                                   dir_ / "prog" / "dlib" / "of.pol");
        const std::string current = Read("prog/dlib/of.pol");
        // Copies the layout text line by line without the named fields. The colon is part of the
        // comparison, so a longer name that merely begins with DIC is kept; a last line without a
        // line end is handled as well.
        const auto without = [&](std::initializer_list<std::string_view> names) {
            std::string out, rest = current;
            std::size_t at = 0;
            while (at < rest.size()) {
                std::size_t end = rest.find('\n', at);
                end = end == std::string::npos ? rest.size() : end + 1;
                const std::string line = rest.substr(at, end - at);
                bool keep = true;
                for (std::string_view n : names)
                    if (line.starts_with(std::string(n) + ":")) keep = false;
                if (keep) out += line;
                at = end;
            }
            return out;
        };
        // Two older layouts: the first lacks all four fields, the second only the VAT number and
        // the tax document number. They must match the bytes that Older leaves out.
        Write("prog/dlib/of2014.pol", without({"ZAKLAD3", "DAN3", "DIC", "CDD"}));
        Write("prog/dlib/of2016.pol", without({"DIC", "CDD"}));
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
    }
    // An invoice in a layout without the given tail pieces: the front up to
    // the second reduced rate, then (2016) that rate, then the rest without
    // the VAT number and the tax document number.
    static std::string Older(const tIssuedInvoice& r, bool with2015) {
        const char* b = reinterpret_cast<const char*>(&r);
        std::string bytes(b, offsetof(tIssuedInvoice, base3));
        // Twelve bytes are the base and the tax of the second reduced rate, two six-byte reals.
        if (with2015) bytes.append(b + offsetof(tIssuedInvoice, base3), 12);
        // The copy stops before dic and resumes at reserve2, so whatever lies between them is left
        // out. This relies on the order base3, zeroRated, dic, reserve2 in the record.
        bytes.append(b + offsetof(tIssuedInvoice, zeroRated), offsetof(tIssuedInvoice, dic) - offsetof(tIssuedInvoice, zeroRated));
        bytes.append(b + offsetof(tIssuedInvoice, reserve2), sizeof r - offsetof(tIssuedInvoice, reserve2));
        return bytes;
    }
    void WriteOlderFiles() {
        std::string a, b, c;
        for (int i = 1; i <= 2; ++i) {
            a += Older(IssuedInvoice("250100000" + std::to_string(i)), false);
            // This file already has the second reduced rate, while the other two lack it, so the
            // conversions meet both starting layouts in one folder.
            b += Older(IssuedInvoice("160100000" + std::to_string(i)), true);
            c += Older(IssuedInvoice("250200000" + std::to_string(i)), false);
        }
        Write("data/OF2501.dta", a);
        Write("data/OFL601.dta", b);
        Write("data/ZF2502.dta", c);
        // Fill bytes, not records: any attempt to convert these companions would alter them
        // visibly.
        Write("data/OFA2501.dta", std::string(512, 'a'));
        Write("data/OFU2501.dta", std::string(100, 'u'));
        std::filesystem::remove(dir_ / "data" / "OFKonv.dta");
        std::filesystem::remove(dir_ / "data" / "OFKonv16.dta");
        ResetKeyFiles();
    }
    // The order matters to the test: places 0 to 2 are the converted files, 3 and 4 the untouched
    // companions.
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (const char* f : {"OF2501.dta", "OFL601.dta", "ZF2502.dta", "OFA2501.dta", "OFU2501.dta"})
            out.push_back(Read(std::string("data/") + f));
        return out;
    }
    bool Marked() const {
        return ParGet(DataPath("OFKonv.dta"), "Konverze2015") == "Ano" &&
               ParGet(DataPath("OFKonv16.dta"), "Konverze2016") == "Ano";
    }
};

TEST_F(IssuedConversion, EachFileIsConvertedOnceTheCompanionsNeverAndAnEmptyDicStaysEmpty) {
    WriteOlderFiles();
    const Status first = ConvertIssuedInvoiceFiles();
    // Gathers the messages so that a failed conversion prints its reason along with the error.
    std::string said;
    for (const std::string& m : messages_.messages()) said += m + "\n";
    ASSERT_TRUE(first) << first.error() << "\n" << said;
    EXPECT_TRUE(Marked());
    EXPECT_TRUE(Shown("Přidání druhé snížené daně provedeno OK"_cp));
    EXPECT_TRUE(Shown("Rozšíření o DIC a CDD provedeno OK"_cp));
    const std::vector<std::string> converted = Files();
    for (int f = 0; f < 3; ++f) {
        ASSERT_EQ(converted[static_cast<std::size_t>(f)].size(), 2 * sizeof(tIssuedInvoice)) << f;
        tIssuedInvoice r;
        std::memcpy(&r, converted[static_cast<std::size_t>(f)].data() + sizeof r, sizeof r);
        // The first four characters differ between the three files (2501, 1601, 2502), so they are
        // cut off and one expected value serves all.
        EXPECT_EQ(CutBlanks(r.number.view()).substr(4), "000002") << f;
        EXPECT_EQ(static_cast<long double>(r.total), 100) << f;
        // The field did not exist in the older record, so it must come out blank and not filled
        // with neighbouring bytes.
        EXPECT_EQ(CutBlanksRight(r.dic.view()), "") << f;
    }
    EXPECT_EQ(converted[3], std::string(512, 'a'));
    EXPECT_EQ(converted[4], std::string(100, 'u'));

    // Killed at every change of a file, then run again: each file converted
    // exactly once, the markers set only at the end.
    ForEachKillPoint([this] { WriteOlderFiles(); }, [] { ConvertIssuedInvoiceFiles(); }, [&](int at) {
        // The second run starts from the state left by the kill and must end with the same five
        // files as the unbroken run, companions included.
        ASSERT_TRUE(ConvertIssuedInvoiceFiles()) << at;
        EXPECT_EQ(Files(), converted) << at;
        EXPECT_TRUE(Marked()) << at;
    });
    // A file that cannot be converted keeps the markers unset.
    WriteOlderFiles();
    // A file that fits none of the layouts makes the whole run fail, and neither of the two
    // markers may then be set.
    Write("data/OF2509.dta", std::string(100, 'x'));
    EXPECT_FALSE(ConvertIssuedInvoiceFiles());
    EXPECT_EQ(ParGet(DataPath("OFKonv.dta"), "Konverze2015"), "");
    EXPECT_EQ(ParGet(DataPath("OFKonv16.dta"), "Konverze2016"), "");
}

}  // namespace
}  // namespace zido::testing

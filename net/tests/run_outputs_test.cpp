// The run's outputs of the deductions and of the foreign-state insurance
// over a data folder: the deduction protocol "MZ70", "mz_c_szp.dta" and its
// listing.
#include <gtest/gtest.h>

#include <cstring>

#include "net/NetForeign.h"
#include "net/PayOutputs.h"
#include "net_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

template <class T>
std::string RecordBytes(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

// A report's lines without the blanks that pad them.
std::vector<std::string> ReportLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

tSheetLine WorkLine(const std::string& pn, int key, double amount) {
    tSheetLine l{};
    l.personalNo = pn;
    l.key = static_cast<std::uint16_t>(key);
    l.amount = amount;
    l.costCentre = "00010";
    l.text = FitText("00010", 20);
    return l;
}

class RunOutputs : public NetDataFolderTest {
protected:
    void SetUp() override {
        NetDataFolderTest::SetUp();
        run_ = TestRunContext();
        run_.currentYear = "2026";
        run_.currentMonth = "03";
    }
    tNetRunContext run_;
};

// A deduction larger than the net is cut and recorded; an employee insured
// in Austria gets a record and a block of the listing.
TEST_F(RunOutputs, ProtocolAndForeignInsurance) {
    tEmployee abroad = NetEmployee("00002", "Weber Hans");
    abroad.insuranceCountry = "AT";
    Write("data/pr2000.dta", RecordBytes(std::vector<tEmployee>{NetEmployee("00001"), abroad}));
    Write("data/vse.wrk", RecordBytes(std::vector<tSheetLine>{WorkLine("00001", 101, 10000), WorkLine("00001", 340, 20000),
                                                             WorkLine("00002", 101, 30000)}));
    tStateRules at{};
    at.stateCode = "AT";
    at.currency = "EUR";
    at.rate = 25;
    at.empOldAgePct = 10;
    Write("data/Mzstat.dta", RecordBytes(std::vector<tStateRules>{at}));
    ASSERT_TRUE(RunNetWages(run_).ok());

    const std::string protocol = Read("MZ70.TXT");
    EXPECT_NE(protocol.find("PROTOKOL O PROVEDENÍ SRÁŽEK DLE OS. ČÍSEL za měsíc : 03/2026"_cp), std::string::npos);
    EXPECT_NE(protocol.find("00001 Novák Jan"_cp), std::string::npos);
    EXPECT_NE(protocol.find("CASTECNE"), std::string::npos);

    const std::string records = Read("data/mz_c_szp.dta");
    ASSERT_EQ(records.size(), sizeof(tForeignInsuranceLine));
    tForeignInsuranceLine r;
    std::memcpy(&r, records.data(), sizeof r);
    EXPECT_EQ(r.personalNo.str(), "00002");
    EXPECT_DOUBLE_EQ(static_cast<double>(r.amounts[kEmpPension].value()), 3000);
    EXPECT_NE(Read("data/mz_c_szp.txt").find("00002:Weber Hans"), std::string::npos);
}

// A run without deductions (not even insurance or tax: only an addition
// outside tax) says so in the protocol; nobody insured abroad leaves the
// record file empty.
TEST_F(RunOutputs, NoDeductions) {
    Write("data/pr2000.dta", RecordBytes(std::vector<tEmployee>{NetEmployee("00001")}));
    Write("data/vse.wrk", RecordBytes(std::vector<tSheetLine>{WorkLine("00001", 203, 500)}));
    ASSERT_TRUE(RunNetWages(run_).ok());
    EXPECT_NE(Read("MZ70.TXT").find("Nejsou žádné srážky"_cp), std::string::npos);
    EXPECT_EQ(Read("data/mz_c_szp.dta"), "");
}


// The statutory sick-pay compensation is taxed with the wage but stands
// outside the gross wage: the payslip's net wage counts it as the pay does,
// so that it says what is paid out (30 000 + 4 873 − 2 130 social − 1 350
// health − 5 235 tax on 34 900), in the layout with the net total and in
// the one with the net wage beside the paid amount.
TEST_F(RunOutputs, ThePayslipsNetWageCountsTheTaxedSickPayCompensation) {
    Write("data/pr2000.dta", RecordBytes(std::vector<tEmployee>{NetEmployee("00001")}));
    Write("data/vse.wrk",
          RecordBytes(std::vector<tSheetLine>{WorkLine("00001", 101, 30000), WorkLine("00001", 240, 4873)}));
    ASSERT_TRUE(RunNetWages(run_).ok());

    ASSERT_TRUE(PrintPayslipsAs(run_, {PayslipLayout::kSingle, 1}).ok());
    const std::vector<std::string> single = ReportLines(Read("MZ71.TXT"));
    auto lineOf = [](const std::vector<std::string>& lines, std::string_view start) {
        for (const std::string& l : lines)
            if (l.starts_with(start)) return l;
        return std::string();
    };
    EXPECT_TRUE(lineOf(single, "385 ").ends_with("26 158.00 ***")) << lineOf(single, "385 ");
    EXPECT_EQ(lineOf(single, "CELKEM"), "CELKEM ČISTÁ MZDA               26 158.00"_cp);

    ASSERT_TRUE(PrintPayslipsAs(run_, {PayslipLayout::kFourPerSheet, 2}).ok());
    const std::vector<std::string> four = ReportLines(Read("MZ71.TXT"));
    EXPECT_NE(lineOf(four, "385 ").find("*** ČM:  26 158 Kč"_cp), std::string::npos) << lineOf(four, "385 ");
}

}  // namespace
}  // namespace zido::testing

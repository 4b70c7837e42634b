// The net computation of one employee over files kept in memory: the test
// gives the year, the employee and the lines of the month, and reads the
// keys of the payroll sheet written.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "net/NetSteps.h"
#include "net/NetWorkArea.h"
#include "services/common/fileops.h"
#include "services/common/legalyears.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {

inline const LegalYears& RepositoryYears() {
    static const LegalYears table = [] {
        std::string text;
        EXPECT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
        Result<LegalYears> t = LegalYears::OfText(text);
        EXPECT_TRUE(t.ok());
        return t.value();
    }();
    return table;
}

// An employee of the tests: full-time, paid to an account, cost centre 00010.
inline tEmployee NetEmployee(const std::string& personalNo, const std::string& name = "Novák Jan"_cp) {
    tEmployee e = BlankEmployee();
    e.personalNo = personalNo;
    std::string n = name;
    n.resize(30, ' ');
    e.name = n;
    e.birthDate = "05031985";
    e.costCentre = "00010";
    e.payPoint = 1;
    e.payMethod = 1;
    e.activityKind = "1";
    e.taxMethod = 0;
    e.dailyHours = 8;
    return e;
}

// The code-list flags of the tests: salary (101), agreement income above
// the limit (109) and key 108 in both insurance bases; salary also in the
// union-dues base.
inline tNetRunContext TestRunContext() {
    tNetRunContext run;
    for (int key : {101, 108, 109, 110, 111}) {
        run.keyInSocialBase[key] = 1;
        run.keyInHealthBase[key] = 1;
    }
    run.keyInUnionDues[101] = 1;
    run.companyCopy.payslipOrder = 1;
    run.companyCopy.unionDuesMethod = 1;
    run.companyCopy.sicknessRate = 2.1L;
    return run;
}

class MemoryFiles : public NetRunFiles {
public:
    std::vector<tEmployee> employees;
    std::vector<tSheetLine> work;
    std::map<std::string, std::array<double, kSheetKeys>> yearToDate;
    std::map<std::string, double> accounts;  // "pn|key" -> amount; present = exists
    std::optional<tDiscountEntry> discount;
    std::vector<tSheetLine> sheet;
    std::vector<std::string> messages;
    std::vector<tCourtLineOut> court;
    DeductionProtocol* protocol = nullptr;
    ForeignInsuranceRun* foreign = nullptr;

    std::optional<tNetEmployee> FindEmployee(std::string_view pn) override {
        for (std::size_t i = 0; i < employees.size(); ++i) {
            if (employees[i].personalNo.view() != pn) continue;
            tNetEmployee e;
            e.found = true;
            e.record = employees[i];
            e.recordNo = static_cast<std::int32_t>(i + 1);
            DescribeEmployee(e);
            return e;
        }
        return std::nullopt;
    }
    void RewriteEmployee(std::int32_t recordNo, const tEmployee& record) override { employees[recordNo - 1] = record; }
    bool SetDeductionAccountAmount(std::string_view pn, int key, double amount) override {
        auto it = accounts.find(std::string(pn) + "|" + std::to_string(key));
        if (it == accounts.end()) return false;
        it->second = amount;
        return true;
    }
    void ForEachWorkLine(std::string_view pn, const std::function<void(const tSheetLine&)>& each) override {
        for (const tSheetLine& l : work)
            if (l.personalNo.view() == pn) each(l);
    }
    void LoadYearToDate(const tNetEmployee& e, std::array<double, kSheetKeys>& amounts) override {
        auto it = yearToDate.find(e.record.personalNo.str());
        if (it != yearToDate.end()) amounts = it->second;
    }
    void AppendSheetLine(const tSheetLine& line) override { sheet.push_back(line); }
    void AppendCourtLine(const tCourtLineOut& line) override { court.push_back(line); }
    void Message(std::string_view text) override { messages.emplace_back(text); }
    std::optional<tDiscountEntry> FindDiscountEntry(std::string_view) override { return discount; }
    void RewriteDiscountEntry(const tDiscountEntry& entry) override { discount = entry; }
    DeductionProtocol* Protocol() override { return protocol; }
    ForeignInsuranceRun* Foreign() override { return foreign; }
};

// One employee's month computed: the keys of the sheet.
struct NetCase {
    int year = 2026;
    int month = 3;
    tEmployee employee = NetEmployee("00001");
    std::map<int, double> lines;               // key -> amount of the month
    std::map<int, double> yearToDate;          // key -> amount through the previous month
    tNetRunContext run = TestRunContext();
    MemoryFiles files;

    std::map<int, double> Compute() {
        tNetYearParameters year = tNetYearParameters::For(RepositoryYears(), this->year, month,
                                                                 static_cast<double>(run.companyCopy.sicknessRate.value()));
        tNetWorkArea area;
        area.ResetEmployee();
        files.employees.push_back(employee);
        if (!yearToDate.empty()) {
            std::array<double, kSheetKeys> ytd{};
            for (auto [k, v] : yearToDate) ytd[k] = v;
            files.yearToDate[employee.personalNo.str()] = ytd;
            area.previousSheetPresent = true;
        }
        for (auto [k, v] : lines) area.keys[k] += v;
        area.currentPersonalNo = employee.personalNo.str();
        tNetComputation c{run, year, area, files};
        ComputeNetWage(c);
        std::map<int, double> keys;
        for (const tSheetLine& l : files.sheet) keys[l.key] = static_cast<double>(l.amount.value());
        return keys;
    }
};

// A data folder with the program folder as the repository delivers it
// (the legal values by year).
class NetDataFolderTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        std::string table;
        ASSERT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", table), 0);
        Write("prog/mz8/ROKY.TXT", table);
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
};

// A line of the work file "vse.wrk", of cost centre 00010.
inline tSheetLine Line(const std::string& pn, int key, double amount, int sequence = 0) {
    tSheetLine l{};
    l.personalNo = pn;
    l.key = static_cast<std::uint16_t>(key);
    l.sequence = static_cast<std::uint8_t>(sequence);
    l.amount = amount;
    l.costCentre = "00010";
    l.text = FitText("00010", 20);
    return l;
}

template <class T>
inline std::string Bytes(const std::vector<T>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
}

inline std::vector<tSheetLine> SheetLines(const std::string& bytes) {
    std::vector<tSheetLine> v(bytes.size() / sizeof(tSheetLine));
    if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(tSheetLine));
    return v;
}

// The amount of a key of the sheet; 0 when the sheet has no line of it
// (the always-written keys of 0.00001 count as 0).
inline double Key(const std::map<int, double>& keys, int key) {
    auto it = keys.find(key);
    return it == keys.end() || std::abs(it->second) < 0.0001 ? 0 : it->second;
}

// A data folder with the program folder's table of legal values, for the
// run over files.
}  // namespace zido::testing

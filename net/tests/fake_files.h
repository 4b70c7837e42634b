// The run's files of the computation's tests, in memory: no employee file
// or work file behind them; what the steps write is kept for the test.
#pragma once

#include <string>
#include <vector>

#include "net/NetWorkArea.h"

namespace zido::testing {

class MemoryRunFiles : public NetRunFiles {
public:
    std::optional<tNetEmployee> FindEmployee(std::string_view) override { return std::nullopt; }
    void RewriteEmployee(std::int32_t, const tEmployee&) override {}
    bool SetDeductionAccountAmount(std::string_view, int, double) override { return false; }
    void ForEachWorkLine(std::string_view, const std::function<void(const tSheetLine&)>&) override {}
    void LoadYearToDate(const tNetEmployee&, std::array<double, kSheetKeys>&) override {}
    void AppendSheetLine(const tSheetLine&) override {}
    void AppendCourtLine(const tCourtLineOut& line) override { court.push_back(line); }
    void Message(std::string_view text) override { messages.emplace_back(text); }
    DeductionProtocol* Protocol() override { return protocol; }
    ForeignInsuranceRun* Foreign() override { return foreign; }

    std::vector<tCourtLineOut> court;
    std::vector<std::string> messages;
    DeductionProtocol* protocol = nullptr;
    ForeignInsuranceRun* foreign = nullptr;
};

}  // namespace zido::testing

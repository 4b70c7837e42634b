#include "employees/MZPsk.h"

#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

bool InGroup(const tDeductionAccount& a) { return IsNonZero(a.coefficient); }
bool StartsGroup(const tDeductionAccount& a) { return a.key == 64 && InGroup(a); }

}  // namespace

bool HasConcurrentExecutions(std::span<const tDeductionAccount> accounts) {
    for (const tDeductionAccount& a : accounts)
        if (StartsGroup(a)) return true;
    return false;
}

std::string ZeroSumMessage(std::string_view personalNo) {
    return "Součet částek souběžných exekucí u osč "_cp + std::string(personalNo) +
           " je nulový, koeficienty jsou 0"_cp;
}

CoefficientOutcome RecomputeCoefficients(std::span<tDeductionAccount> accounts) {
    CoefficientOutcome out;
    const std::size_t n = accounts.size();
    for (std::size_t first = 0; first < n;) {
        if (!StartsGroup(accounts[first])) {
            ++first;
            continue;
        }
        std::size_t end = first + 1;
        while (end < n && accounts[end].personalNo.view() == accounts[first].personalNo.view() &&
               InGroup(accounts[end]))
            ++end;
        long double sum = 0;
        for (std::size_t i = first; i < end; ++i) sum += static_cast<long double>(accounts[i].amount);
        if (sum == 0) out.zeroSumEmployees.push_back(accounts[first].personalNo.str());
        for (std::size_t i = first; i < end; ++i) {
            const long double share = sum == 0 ? 0.0L : static_cast<long double>(accounts[i].amount) / sum;
            accounts[i].coefficient = Real48(share);
            out.written.push_back(static_cast<int>(i + 1));
        }
        first = end;
    }
    return out;
}

bool RecomputeCoefficientsOfFile(bool ask) {
    std::vector<tDeductionAccount> accounts;
    {
        tRecFile f;
        if (!RecFileOpen(f, "PSK.dta", 'I', sizeof(tDeductionAccount))) return false;
        while (!RecFileEof(f)) {
            accounts.emplace_back();
            RecFileRead(f, &accounts.back());
        }
        RecFileClose(f);
    }
    if (!HasConcurrentExecutions(accounts)) return false;
    if (ask && !AskYesNo(20, 10, "Přepočítat koeficienty u souběžných exekucí?"_cp)) return false;

    ScopedDataLock lock(DataPath(kDeductionAccountsLock), "W");
    // Read again under the lock: another station may have added meanwhile.
    accounts.clear();
    tRecFile f;
    if (!RecFileOpen(f, "PSK.dta", 'U', sizeof(tDeductionAccount))) return false;
    while (!RecFileEof(f)) {
        accounts.emplace_back();
        RecFileRead(f, &accounts.back());
    }
    const CoefficientOutcome outcome = RecomputeCoefficients(accounts);
    for (int n : outcome.written) {
        RecFileSeek(f, n);
        RecFileWrite(f, &accounts[static_cast<std::size_t>(n - 1)]);
    }
    RecFileClose(f);
    for (const std::string& pno : outcome.zeroSumEmployees) ShowMessage(ZeroSumMessage(pno));
    return true;
}

}  // namespace zido

#include "net/RunKeyTables.h"

#include <algorithm>
#include <utility>

#include "registers/Cis51.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

void ClearSheetKeys(tNetRunContext& run) {
    // Anew at every run: a key taken out of the list since the last run
    // keeps nothing of it.
    run.keyInUnionDues.fill(0);
    run.keyInHealthBase.fill(0);
    run.keyInSocialBase.fill(0);
    run.keyInHolidayAverage.fill(0);
    run.keyName.fill({});
    run.keySplitDebit.fill(0);
    run.keySplitCredit.fill(0);
    for (auto& pairs : run.keyAccounts)
        for (auto& p : pairs) {
            p.debit = kAccountMain;
            p.credit = kAccountMain;
        }
    run.keyHasAccounts.fill(0);
    run.accountCount = 0;
    const std::pair<int, std::string_view> fixed[] = {
        {88, "VZjen důch.poj.z dr.pom."_cpv},  {89, "Vym.zakl.info-záchr.,HZS"_cpv},
        {90, "Vym.zakl.soc.p.nad limit"_cpv},  {91, "Vym.zakl.zdr.p.nad limit"_cpv},
        {92, "Vym.zakl.info-sleva SP5%"_cpv},  {93, "Vym.zakl.info-rizik.pov."_cpv},
        {401, "SOCIAL.POJ.ZAMĚSTNAVATEL"_cpv}, {402, "ZDRAV.POJ.ZAMĚSTNAVATEL "_cpv},
        {403, "* MZD.NÁKL.ZAMĚSTNAVATEL"_cpv},
    };
    for (const auto& [key, name] : fixed) run.keyName[static_cast<std::size_t>(key)] = name;
}

}  // namespace

bool IsAccount(std::string_view account) {
    const std::string t = CutBlanks(account);
    return !t.empty() && t.find_first_not_of('0') != std::string::npos;
}

bool FillUnionDues(tNetRunContext& run) {
    run.unionDuesLast = -1;
    // A missing list has no bands; it is not made here, so that a reading
    // that writes no file (the provisional payslip) stays so.
    if (FileSizeRetry(DataPath(kUnionDuesList.file)) < 2) return true;
    TfCis51& list = fCis51();
    list.OpenList();
    const int count = list.GetRowCount();
    int n = 0;
    for (int row = 1; row <= count; ++row) {
        list.ReadRecord(row);
        const tUnionDues& r = list.Record();
        if (CutBlanks(r.amount.view()).empty()) continue;  // deleted, waiting for the list's sort
        if (n == static_cast<int>(run.unionDuesBands.size())) {
            list.Finish();
            run.unionDuesLast = n - 1;
            return false;
        }
        run.unionDuesBands[static_cast<std::size_t>(n)] = {StrToFloatLoose(r.amount.view()), r.dues};
        ++n;
    }
    list.Finish();
    run.unionDuesLast = n - 1;
    return true;
}

void TakeKeyAccounts(tNetRunContext& run, std::size_t key, const tSheetKey& record) {
    auto take = [&](std::size_t pair, const PStr<6>& debit, const PStr<6>& credit) {
        if (IsAccount(debit.view())) {
            run.keyAccounts[key][pair].debit = debit;
            run.keyHasAccounts[key] = 1;
        }
        if (IsAccount(credit.view())) {
            run.keyAccounts[key][pair].credit = credit;
            run.keyHasAccounts[key] = 1;
        }
    };
    take(kMainPair, record.debitAccount, record.creditAccount);
    for (std::size_t c = 0; c < 9; ++c) take(c, record.categories[c].debit, record.categories[c].credit);
}

Result<std::vector<std::string>> ReadSheetKeys(tNetRunContext& run, bool books) {
    ClearSheetKeys(run);
    Result<SheetKeyTable> table = LoadSheetKeyTable();
    if (!table) return table.status();
    std::vector<std::string> accounts;
    auto list = [&](const PStr<6>& account) {
        if (!IsAccount(account.view())) return;
        const std::string a = account.str();
        if (std::find(accounts.begin(), accounts.end(), a) != accounts.end()) return;
        accounts.push_back(a);
        if (run.accountCount < static_cast<int>(run.accountList.size()))
            run.accountList[static_cast<std::size_t>(run.accountCount++)] = a;
    };
    for (std::size_t key = 0; key < kSheetKeySlots; ++key) {
        if (!table.value().present.test(key)) continue;
        const tSheetKey& r = table.value().records[key];
        run.keyInHolidayAverage[key] = SheetKeyTable::Set(r.inHolidayAverage);
        run.keyInHealthBase[key] = SheetKeyTable::Set(r.inHealthBase);
        run.keyInSocialBase[key] = SheetKeyTable::Set(r.inSocialBase);
        run.keyInUnionDues[key] = SheetKeyTable::Set(r.inUnionDues);
        run.keyName[key] = FitText(r.name.view(), 24);
        run.keySplitDebit[key] = StrToIntLoose(r.splitDebitByPerson.view());
        run.keySplitCredit[key] = StrToIntLoose(r.splitCreditByPerson.view());
        if (books && key >= 100) {
            list(r.debitAccount);
            list(r.creditAccount);
            for (const tSheetKeyAccounts& c : r.categories) {
                list(c.debit);
                list(c.credit);
            }
            TakeKeyAccounts(run, key, r);
        }
    }
    return accounts;
}

}  // namespace zido

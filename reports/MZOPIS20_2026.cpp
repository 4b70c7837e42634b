#include "reports/MZOPIS20_2026.h"

#include <vector>

#include "closing/ClosingFiles.h"
#include "reports/ReportSteps.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// From 2024 on the settlement of the year holds what was not paid by the
// end of January and what was paid for the year before.
constexpr int kItemsSettlementFrom = 2024;

bool JanuaryYearFilesThere(const tYearContext& files) {
    return FileSizeRetry(DataPath(files.cumulativeFile)) > 0 && FileSizeRetry(DataPath(files.employeeFile)) > 0;
}

}  // namespace

void CollectCertificateItems(tJmhzItemStore& store, std::string_view personalNo, const tCertificateMonths& months,
                             const tEmployee* employee, const tSettlementValues& settlement, int year) {
    if (employee == nullptr) return;
    const tCertificateValues v = CertifyEmployee(months, *employee, settlement, year);
    for (const tCertificateItem& i : CertificateItems(v))
        store.SetItem({.employee = personalNo, .child = "", .itemId = i.itemId, .value = i.value});
}

Status TfMZOPIS20_2026::delej(int itemYear, int dataYear) {
    const tYearContext files = YearContextOf(dataYear, YearFiles::Archives);
    const std::string itemFile = JmhzMonthFileName(itemYear, 1);
    // Inside the closing the files of the year cannot appear while the
    // question stands: it is asked once, and the closing goes on without
    // the items.
    if (!JanuaryYearFilesThere(files) &&
        (!AskYesNo(0, 0, YearNotAvailableText(FormatNumZero("@@@@", Real48(dataYear)))) ||
         !JanuaryYearFilesThere(files))) {
        WriteProtocol(" Chybí data roku "_cp + std::to_string(dataYear) + ": položky 10313-10318 nezapsány"_cp);
        return {};
    }
    // The second station waits here until the first is done.
    ScopedDataLock running(DataPath(std::string(kCertificateItemsLock)), "W");
    SettlementLookup settlement;
    if (Status s = settlement.Open(DataPath(files.settlementFile), dataYear, kItemsSettlementFrom); !s) return s;
    EmployeeLookup employees;
    if (Status s = employees.Open(files.employeeFile); !s) return s;
    const std::string cumulativePath = DataPath(files.cumulativeFile);
    if (Status s = CheckWholeRecords(cumulativePath, sizeof(tCumulativeItem)); !s) return s;
    const std::string itemPath = DataPath(itemFile);
    tJmhzItemStore store;
    if (Status s = store.OpenItems(itemPath); !s) return s;
    if (Status s = ForEachCertificateEmployee(cumulativePath,
                                              [&](std::string_view pno, const tCertificateMonths& months) {
                                                  CollectCertificateItems(store, pno, months, employees.Find(pno),
                                                                          settlement.Find(pno), dataYear);
                                              });
        !s)
        return s;
    // The file in the order of employees and items the closing keeps.
    if (Status s = store.SortItems(); !s) return s;
    if (Status s = ReplaceWhole(itemPath, store.BytesView()); !s) return s;
    WriteProtocol(" Položky 10313-10318 za rok "_cp + std::to_string(dataYear) + " do "_cp + itemFile);
    return {};
}

TfMZOPIS20_2026& fMZOPIS20_2026() {
    static TfMZOPIS20_2026 window;
    return window;
}

}  // namespace zido

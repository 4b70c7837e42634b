// The reports menu ("OPISY, PŘEHLEDY Z MEZD", window fMZOPIS): the entry
// of the payroll reports. Each showing refuses while a month's transfer into
// the cumulative record is unfinished, prepares the report context that the
// report modules read (the names and flags of the payroll-sheet keys, the
// company record, the sickness-insurance levy rate), makes the period's year
// the year of the run's reports, and then offers the list " Výběr přehledu "
// again and again, running the chosen report each time, until the list is
// ended.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "registers/MzFma.h"
#include "services/common/ProcessingStage.h"
#include "services/cp.h"

namespace zido {

inline constexpr std::string_view kReportsMenuTitle = " Výběr přehledu "_cpv;
inline constexpr std::string_view kReportsTransferUnfinished = "Je rozpracován přenos mezd do nárustu. Dokončete jej."_cpv;

// The items of the list, in its order; the texts are the list's own.
enum class ReportItem {
    kKeyExtract = 1,
    kCumulativeSheets,
    kSheetsWithSickLeave,
    kCategoryReport,
    kOvertime,
    kAdvanceTaxCertificate,
    kWithholdingCertificate,
    kIncomeOverview,
    kCreditSheet,
    kIncapacityReport,
    kPartners,
    kByJobOrder,
    kByCentre,
    kPension,
    kEnd,
};
const std::vector<std::string>& ReportsMenuItems();
// The help topic of an item ("" for the items without one).
std::string_view ReportsMenuHelpTopic(int item);

// What the report modules read of the menu, filled at each showing.
inline constexpr int kReportKeySlots = 401;  // keys 1 to 400; slot 0 unused
struct tReportContext {
    tProcessingStage stageRecord = DefaultStage();
    std::array<std::string, kReportKeySlots> keyNames;  // up to 24 characters each
    std::bitset<kReportKeySlots> keyInUnionDues, keyInSocialBase, keyInHealthBase;
    tCompany companyRecord{};
    long double sicknessLevyRate = 0;  // the company's "% odv.nem.poj."
};

class TfMZOPIS {
public:
    inline static constexpr std::string_view kCaption = "OPISY, PŘEHLEDY Z MEZD"_cpv;

    // The main window clears the run-once flag before each showing.
    void ClearRunOnce() { runOnce_ = false; }
    // The activation: the whole menu, once per showing.
    void FormActivate();

    const tReportContext& Context() const { return context_; }

private:
    // False (after the message) when the menu must not run.
    bool PrepareContext();
    void LoadKeys();
    void LoadCompanyRecord();
    void Run(ReportItem item);

    tReportContext context_;
    bool runOnce_ = false;
};

TfMZOPIS& fMZOPIS();

// Registers the menu under the main window's hand-over.
void InstallReportsMenu();

}  // namespace zido

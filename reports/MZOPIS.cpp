/*
 * Runs the menu of payroll reports: it gathers the context the reports share, offers the list and
 * starts the chosen report, until the user leaves or the program is asked to end.
 * InstallReportsMenu registers the menu under a handover key, and its handler clears the run-once
 * flag before it activates the window. FormActivate then has PrepareContext read the processing
 * stage, the key names and the company record into context_, and passes each choice to Run. A
 * choice is a bare position in the list, so the list, the help topics and ReportItem have to agree
 * on their numbering.
 */
#include "reports/MZOPIS.h"

#include <utility>

#include "closing/CategoryReport.h"
#include "closing/CumulativeSheets.h"
#include "closing/MonthClosing.h"
#include "platform/os/end_request.h"
#include "registers/Cis60.h"
#include "reports/MZOPIS20.h"
#include "reports/MZOPIS20_2026.h"
#include "reports/MZOPIS21.h"
#include "reports/MZOPIS22.h"
#include "reports/MZOPIS39.h"
#include "reports/MZOPIS50.h"
#include "reports/MZOPIS51.h"
#include "reports/MZOPIS83.h"
#include "reports/MZOPIS84.h"
#include "reports/MZOPIS94.h"
#include "reports/MZOPIS98.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kMenuHelpFile = "\\mz8\\mz";

// The keys whose names the program fixes whatever code list 60 calls them:
// the bases it derives itself.
constexpr std::pair<int, std::string_view> kMenuFixedKeyNames[] = {
    {88, "VZjen důch.poj.z dr.pom."_cpv},
    {89, "Vym.zakl.info-záchr.,HZS"_cpv},
    {90, "Vym.zakl.soc.p.nadlimit "_cpv},
    {91, "Vym.zakl.zdr.p.nadlimit "_cpv},
    {92, "Vym.zakl.inf.-sleva SP5%"_cpv},
};

}  // namespace

// The position of a line, counted from 1, is its item number: the third line comes back as 3,
// which picks case 3 of the help topics and is cast to ReportItem. A line put in or moved here
// therefore needs the same change in both.
const std::vector<std::string>& ReportsMenuItems() {
    static const std::vector<std::string> items = {
        " Výpis zvolených klčů– ML "_cp,
        " Nárustové ML "_cp,
        " Nárustové ML s přehledem nemoc."_cp,
        " Výkaz dle kategorií za období  a přepočtené stavy prac.podle vyhl.518/2004Sb."_cp,
        " Vyhodnocení přesčasů"_cp,
        " Potvrzení o zdanit.příjmech -zál.daň"_cp,
        " Potvrzení o zdanit.příjmech -sráž.daň"_cp,
        " Přehled příjmů za zvolené období (pro žádost o soc.dávky)"_cp,
        " Zápočtový list, potvrzení o prac.neschop. "_cp,
        " Podklady pro výkaz Nem Úr 1-02 o prac.nesch."_cp,
        " Výpis společníků a statutárů pro OSSZ"_cp,
        " Přehled HM dle zakázek"_cp,
        " Přehled HM dle středisek"_cp,
        " Přehled penzijního přip."_cp,
        " K O N E C ",
    };
    return items;
}

// An item without a topic yields an empty view, on which the help handler opens nothing. Items 6
// and 7 share one topic, as do 12 and 13.
std::string_view ReportsMenuHelpTopic(int item) {
    switch (item) {
    case 1: return "Výpis zvolených "_cpv;
    case 2: return "Nárustové ML"_cpv;
    case 3: return "Nárustové ML + nemoc"_cpv;
    case 4: return "Výkaz dle kategorií"_cpv;
    case 5: return "Vyhodnocení přesčasů"_cpv;
    case 6:
    case 7: return "Potvrzení o zdanit"_cpv;
    case 8: return "Přehled příjmů za zvolené"_cpv;
    case 9: return "Zápočtový list"_cpv;
    case 10: return "Podklady pro výkaz Nem"_cpv;
    case 11: return "Výpis společníků a statutárů"_cpv;
    case 12:
    case 13: return "Přehled HM"_cpv;
    default: return {};
    }
}

// The flag is set before the preparation, so a failed preparation also counts as a run, and the
// menu opens again only after ClearRunOnce().
void TfMZOPIS::FormActivate() {
    if (runOnce_) return;
    runOnce_ = true;
    if (!PrepareContext()) return;
    const DialogHelp help = [](int item, std::string&) {
        if (const std::string_view topic = ReportsMenuHelpTopic(item); !topic.empty())
            ShowHelpTopic(kMenuHelpFile, topic);
    };
    for (;;) {
        // Asked before each showing of the list, so that a request to end made while a report ran
        // does not bring the list up again.
        if (os::EndRequested()) return;
        const int chosen = ChooseFromList(10, 10, help, ReportsMenuItems(), kReportsMenuTitle);
        if (chosen <= 0 || chosen == static_cast<int>(ReportItem::kEnd)) return;
        Run(static_cast<ReportItem>(chosen));
    }
}

bool TfMZOPIS::PrepareContext() {
    // Cleared first because LoadKeys writes only the keys that are present; names and flags of an
    // earlier opening would otherwise remain.
    context_ = tReportContext{};
    std::optional<tProcessingStage> stage;
    // A damaged or unreadable stage file has been told; nothing is run over
    // a period the program cannot tell.
    if (!ReadStageLocked(stage)) return false;
    // A stage read without error may still be absent; the default stage then supplies the year
    // used below.
    context_.stageRecord = stage ? *stage : DefaultStage();
    // The reports' year starts as the period's; a year choice of a report
    // moves it for the next report of the run too.
    SetChosenYearContext(YearContextOf(StrToIntLoose(context_.stageRecord.year.view()), YearFiles::Archives));
    // Stage "NR" is let through only at step 'P'. The chosen year has already been set by then,
    // even when the menu is refused.
    if (context_.stageRecord.stage.view() == "NR" && context_.stageRecord.step != 'P') {
        ShowMessage(kReportsTransferUnfinished);
        return false;
    }
    LoadKeys();
    LoadCompanyRecord();
    return true;
}

void TfMZOPIS::LoadKeys() {
    // An empty (or damaged) key list is told and the menu goes on without
    // key data: only the reports that print key names miss them.
    const Result<SheetKeyTable> table = LoadSheetKeyTable();
    if (!table) {
        ShowMessage(table.error());
    } else {
        const SheetKeyTable& t = table.value();
        for (int key = 1; key < kReportKeySlots; ++key) {
            if (!t.present[static_cast<std::size_t>(key)]) continue;
            const tSheetKey& r = t.records[static_cast<std::size_t>(key)];
            // Six blanks are added and the result is cut at 24: a name of 20 characters fills all
            // 24, one of 10 becomes 16.
            context_.keyNames[key] = (r.name.str() + "      ").substr(0, 24);
            context_.keyInUnionDues[static_cast<std::size_t>(key)] = SheetKeyTable::Set(r.inUnionDues);
            context_.keyInSocialBase[static_cast<std::size_t>(key)] = SheetKeyTable::Set(r.inSocialBase);
            context_.keyInHealthBase[static_cast<std::size_t>(key)] = SheetKeyTable::Set(r.inHealthBase);
        }
    }
    // Comes after the list so that these names win over it, and outside the branch so that they
    // are set even when the list failed to load.
    for (const auto& [key, name] : kMenuFixedKeyNames) context_.keyNames[key] = std::string(name);
}

void TfMZOPIS::LoadCompanyRecord() {
    TfMzFma& company = fMzFma();
    company.LoadCompany();
    // With no row nothing is read, and the record is taken as LoadCompany() left it.
    if (company.GetRowCount() >= 1) company.ReadRecord(1);
    context_.companyRecord = company.Record();
    context_.sicknessLevyRate = static_cast<long double>(context_.companyRecord.sicknessRate);
    company.Finish();
}

void TfMZOPIS::Run(ReportItem item) {
    switch (item) {
    case ReportItem::kKeyExtract:
        fMZOPIS83().delej();
        return;
    case ReportItem::kAdvanceTaxCertificate:
        fMZOPIS20().delej();
        return;
    case ReportItem::kWithholdingCertificate:
        fMZOPIS22().delej();
        return;
    case ReportItem::kIncomeOverview:
        fMZOPIS94().delej();
        return;
    case ReportItem::kCumulativeSheets:
    case ReportItem::kSheetsWithSickLeave: {
        TfMZ82& sheets = fMZ82();
        // Both items print through the same form and differ only in the mode, which is set on
        // every run together with the questions, so nothing left from an earlier use decides the
        // print.
        sheets.mode = item == ReportItem::kCumulativeSheets ? kSheetsMenuMode : kSheetsSickLeaveMode;
        sheets.questions = nullptr;
        sheets.PrintCumulativeSheets();
        return;
    }
    case ReportItem::kCategoryReport: {
        TfMZCM76& report = fMZCM76();
        report.Mode = 3;
        report.questions = nullptr;
        // A failure is shown here and goes no further; the user returns to the list.
        if (const Status done = report.PrintCategoryReport(); !done) ShowMessage(done.error());
        return;
    }
    case ReportItem::kCreditSheet:
        fMZOPIS21().delej();
        return;
    case ReportItem::kIncapacityReport:
        fMZOPIS39().delej();
        return;
    case ReportItem::kPartners:
        fMZOPIS98().delej();
        return;
    case ReportItem::kOvertime:
        fMZOPIS84().delej();
        return;
    case ReportItem::kByJobOrder:
        fMZOPIS50().delej();
        return;
    case ReportItem::kByCentre:
        fMZOPIS51().delej();
        return;
    default: {
        // The reports still to come, and the pension-contribution overview,
        // which no report of the payroll serves: said so, and back to the
        // list.
        const std::string& text = ReportsMenuItems()[static_cast<std::size_t>(item) - 1];
        ShowNotAvailable(CutBlanks(text));
        return;
    }
    }
}

// One window serves the whole program, so its context and run-once flag outlast each opening.
TfMZOPIS& fMZOPIS() {
    static TfMZOPIS window;
    return window;
}

void InstallReportsMenu() {
    Modules().Register(handover::kReportsMenu, [] {
        TfMZOPIS& menu = fMZOPIS();
        menu.ClearRunOnce();
        menu.FormActivate();
    });
    // Goes straight to the certificate items and hands their result back to the caller; the menu
    // and its context take no part.
    Modules().Register(handover::kCertificateItems,
                       [](int itemYear, int dataYear) { return fMZOPIS20_2026().delej(itemYear, dataYear); });
}

}  // namespace zido

// The commands of the main menu: which button runs what, the few patterns
// every command follows (run window, list, dialog, window), the protocol
// lines and the focus after a command.
#include <functional>

#include "platform/forms/keys.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/cp.h"
#include "app/shell/Prog.h"
#include "app/shell/Prog_rules.h"
#include "ui/soub/Soub.h"

namespace zido {

namespace {

// After these commands the focus goes to the button of the next step.
struct NextFocus {
    std::string_view after;
    std::string_view next;
};
constexpr NextFocus kNextFocus[] = {
    {"BMzOdv", "bsocpoj"},
    {"bsocpoj", "bVPDPP"},
    {"bVPDPP", "bzdravpoj"},
    {"bzdravpoj", "duc25"},
};

}  // namespace

std::string TForm1::ProtocolCount(std::string_view mask, int count) {
    return FormatNum(mask, Real48(static_cast<long double>(count)));
}

bool TForm1::CommandStart(std::string_view line) {
    if (WriteProtocol(line) == 0) return true;
    return MissingFolderOf(DataPath("PROTOKOL.PRT")).empty();
}

int TForm1::Recount(TfRol& list) {
    if (auto* file = dynamic_cast<TfSoub*>(&list)) file->ReopenFile();
    return list.GetRowCount();
}

void TForm1::WireCommands() {
    using namespace handover;
    auto on = [this](std::string_view button, std::function<void()> command) {
        MenuButton(button).OnClick([this, command = std::move(command)] { RunAction(command); });
    };
    auto later = [this, &on](std::string_view button, Handover<Action> module) {
        on(button, [this, button, module] { LaterCommand(button, module); });
    };
    auto run = [this, &on](std::string_view button, Handover<Action> module, std::string_view protocolName = {}) {
        on(button, [this, button, module, protocolName] { RunWindowCommand(button, module, protocolName); });
    };
    auto list = [this, &on](std::string_view button, Handover<ListSetup> module, ListStart start = ListStart::kAsSetUp,
                            ListRepeat repeat = ListRepeat::kOnce) {
        on(button, [this, button, module, start, repeat] { ListCommand(button, module, start, repeat); });
    };

    // Column 1.
    later("Button2", kEmployeesCommand);
    list("Bpr_dod", kEmployeeAddenda);
    later("Button4", kStandingItemsCommand);
    later("Button3", kPayoutAccountsCommand);
    on("BHM", [this] { BHMClick(); });
    later("bSleva", kDiscountEmployees);
    on("BCM", [this] { BCMClick(); });
    run("bMZZAL", kAdvances, "Zálohy"_cpv);
    later("bkonto_prac_doby", kWorkingTimeMenuCommand);
    on("bTisky", [this] { bTiskyClick(); });
    later("bZabDat", kBackupCommand);
    later("bObnovaDat", kRestoreCommand);
    // Column 2.
    later("BOIC", kOicImportCommand);
    on("BNR", [this] { BNRClick(); });
    later("bjmhz", kUnifiedReportCommand);
    on("BMzOdv", [this] {
        const auto* setup = Module(kLevyAccounts, "BMzOdv");
        if (!setup) return;
        if (!CommandStart("  START - Odvody z mezd")) return;
        if (TfRol* accounts = (*setup)()) {
            ShowList(*accounts, ListStart::kAtLast, ListRepeat::kOnce);
            accounts->Finish();
        }
        WriteProtocol("  KONEC - Odvody z mezd");
        AfterCommand("BMzOdv");
    });
    list("bodvcz", kStates);
    later("bsocpoj", kPremiumOverviewCommand);
    run("bVPDPP", kDppIncomeReport, "Výkaz příjmů DPP"_cpv);
    later("bzdravpoj", kHealthOverviewsCommand);
    later("duc25", kAccountingMenuCommand);
    run("bMF5241", kTaxBonusRequest);
    on("bNempoj", [this] { bNempojClick(); });
    later("bhroz", kBulkNotice);
    run("Bpotvrzdrm", kSpouseCertificate);
    later("burprace", kLabourOfficeCommand);
    // Column 3.
    later("bobnovaJMHZ", kUnifiedBackupCommand);
    run("BMZPru", kHolidayAverages, "Průměry"_cpv);
    run("bMzOpisy", kReportsMenu, "Opisy");
    later("bdochazka", kAttendanceCommand);
    later("bmzel", kRecordSheetsCommand);
    run("bMZROZU", kTaxSettlement, "Roční zúčtování"_cpv);
    run("bMzNaroky", kHolidayEntitlements, "Nároky na dovolenou"_cpv);
    list("bzaldan", kAdvanceTax);
    run("bprohlkdani", kTaxDeclaration);
    run("Bzadostrozu", kSettlementRequest);
    list("Button5", kWorkExperience);
    // Column 4.
    later("bMZPar", kPayrollParametersCommand);
    later("BitBtn1", kUnifiedItemsCommand);
    run("Bplankal", kPayrollCalculator);
    later("bvycisti_psk", kClearDeductionAccountsCommand);
    on("bMZOprNar", [this] {
        const auto* setup = Module(kCumulativeCorrections, "bMZOprNar");
        if (!setup) return;
        TfRol* corrections = (*setup)();
        if (!corrections) return;
        const std::string name = "Oprava nárustových ML, n="_cp;
        if (!CommandStart("  START - " + name + ProtocolCount("##########", corrections->GetRowCount()))) {
            corrections->Finish();
            return;
        }
        ShowList(*corrections, ListStart::kAtLast, ListRepeat::kOnce);
        WriteProtocol("  KONEC - " + name + ProtocolCount("##########", Recount(*corrections)));
        corrections->Finish();
    });
    later("bMZOprNeml", kSickLeaveCommand);
    later("bIscp", kEarningsSurveyCommand);
    list("bmzsoudy", kCourtPayments);
    on("bzakran", [this] { bzakranClick(); });
    later("bmzoprhm", kJobOrderCorrectionCommand);
    later("bBanky", kSavingsBankFileCommand);
    later("bIPB", kCsobFileCommand);
    run("bml373", kSavingsExport);
    // The corners.
    on("BitBtn2", [this] { BitBtn2Click(); });
    MenuButton("BitBtn2").OnExit([this] { BitBtn2Exit(); });
    on("binfo", [this] {
        const auto* window = Module(kInfoLinks, "binfo");
        if (!window) return;
        if (forms::Form* links = (*window)()) {
            links->ShowModal();
            links->Close();
        }
    });
    on("BitJMHZinfo", [this] { ShowWindowCommand("BitJMHZinfo", kInfoJmhz); });
    on("bhelp", [this] { bhelpClick(); });
    on("bpruvodce", [this] { bpruvodceClick(); });
    later("bGDPR", kScrambleArchivesCommand);

    // The right mouse button on a button with help shows its help.
    for (forms::Control* c : Children()) {
        const ButtonHelp* help = HelpOfButton(c->Name());
        if (!help || help->keys != HelpKeys::kF1AndRightButton) continue;
        std::string name = c->Name();
        c->OnMouseDown([this, name](forms::MouseButton button, forms::ShiftState, int, int) {
            if (button == forms::MouseButton::kRight) ShowButtonHelp(name);
        });
    }
}

void TForm1::RunWindowCommand(std::string_view button, Handover<handover::Action> module,
                              std::string_view protocolName) {
    const auto* run = Module(module, button);
    if (!run) return;
    if (!protocolName.empty() && !CommandStart("  START - " + std::string(protocolName))) return;
    (*run)();
    if (!protocolName.empty()) WriteProtocol("  KONEC - " + std::string(protocolName));
    AfterCommand(button);
}

void TForm1::ListCommand(std::string_view button, Handover<handover::ListSetup> module, ListStart start,
                         ListRepeat repeat) {
    const auto* setup = Module(module, button);
    if (!setup) return;
    TfRol* list = (*setup)();
    if (!list) return;
    ShowList(*list, start, repeat);
    list->Finish();
    AfterCommand(button);
}

void TForm1::LaterCommand(std::string_view button, Handover<handover::Action> module) {
    const auto* run = Module(module, button);
    if (!run) return;
    (*run)();
    AfterCommand(button);
}

void TForm1::ShowWindowCommand(std::string_view button, Handover<handover::WindowOf> module) {
    const auto* window = Module(module, button);
    if (!window) return;
    if (forms::Form* shown = (*window)()) shown->Show();
}

void TForm1::AfterCommand(std::string_view button) {
    for (const NextFocus& f : kNextFocus)
        if (f.after == button) FocusButton(f.next);
}

void TForm1::ShowList(TfRol& list, ListStart start, ListRepeat repeat) {
    for (;;) {
        if (start == ListStart::kAtLast) list.GoToRow(list.GetRowCount(), static_cast<int>(RowPlacement::kBottom));
        list.ShowModal();
        if (repeat == ListRepeat::kOnce || list.GetKeyCode() != forms::kVkReturn) return;
    }
}

void TForm1::bTiskyClick() {
    const auto* load = Module(handover::kStoredReports, "bTisky");
    if (!load) return;
    if (TfRol* reports = (*load)()) {
        reports->GoToRow(1, static_cast<int>(RowPlacement::kTop));
        reports->ShowModal();
        reports->Finish();
    }
    // After the closing the unified report is the next step. After the
    // net-wage run the focus stays here: the closing is a step taken on
    // purpose, never one Enter away from looking at the prints.
    if (next_step_hint_ == 2) FocusButton("bjmhz");
    next_step_hint_ = 0;
}

void TForm1::bNempojClick() {
    const auto* company = Modules().Find(handover::kLoadCompany);
    const auto* notices = Modules().Find(handover::kOpenNotices);
    if (!company || !notices) {
        ShowNotAvailable(CaptionOf("bNempoj"));
        return;
    }
    // The notices are made with the employer's data as the user leaves them.
    if (TfSoub* firm = (*company)()) {
        firm->KeyF5(0);
        firm->Finish();
    }
    if (TfRol* list = (*notices)("mzsocp2026.dta")) {
        ShowList(*list, ListStart::kAsSetUp, ListRepeat::kWhileEnter);
        list->Finish();
    }
}

void TForm1::bzakranClick() {
    const auto* open = Modules().Find(handover::kOpenJobLimits);
    const auto* close = Modules().Find(handover::kCloseJobLimits);
    if (!open || !close) {
        ShowNotAvailable(CaptionOf("bzakran"));
        return;
    }
    if (TfRol* limits = (*open)("zakran.dta")) {
        limits->ShowModal();
        (*close)(*limits);
    }
}

void TForm1::BitBtn2Click() {
    const auto* window = Module(handover::kInfo2026, "BitBtn2");
    if (!window) return;
    if (forms::Form* info = (*window)()) {
        info2026_ = info;
        info->Show();
    }
}

void TForm1::BitBtn2Exit() {
    if (info2026_) info2026_->Close();
}

}  // namespace zido

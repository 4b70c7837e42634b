#include "net/NetRunWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "gross/AutoLines.h"
#include "gross/SickLeaveFollowUp.h"
#include "gross/WageLine.h"
#include "net/NetDataFiles.h"
#include "net/NetPaymentOrders.h"
#include "net/PayOutputs.h"
#include "net/PracSoc.h"
#include "net/RunKeyTables.h"
#include "net/SheetLine.h"
#include "net/WorkFile.h"
#include "registers/Cis10.h"
#include "platform/os/end_request.h"
#include "registers/MzFma.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fatal.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports_made.h"
#include "services/common/recfile.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

const std::string kNoteIndent(10, ' ');

// Shown and written to the protocol after ten blanks.
void Note(const std::string& text) {
    ShowMessage(text);
    WriteProtocol(kNoteIndent + text);
}

// The books are kept here unless "FJ" begins with "A".
bool KeepsBooks() { return UpperCz(JobGet("FJ") + " ").substr(0, 1) != "A"; }

NetRunStep StepOf(char letter, std::string_view module, std::string_view what, std::string_view flash,
                bool accounting = false) {
    NetRunStep s;
    s.letter = letter;
    s.start = "START - " + std::string(module) + " (" + std::string(what);
    s.flash = std::string(flash);
    s.end = "KONEC - " + std::string(module);
    s.accounting = accounting;
    return s;
}

// What the run's reports are, for its closing message; a report not named
// here is given by its name alone.
std::string ReportMeaning(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kMeanings[] = {
        {"MZ70", "protokol o provedení srážek"_cpv},
        {"MZ71", "výplatní lístky"_cpv},
        {"MZ72", "výplatní listina"_cpv},
        {"MZ72P", "podpisová výplatní listina"_cpv},
        {"MZ73", "platební příkaz - výplaty"_cpv},
        {"MZ74", "seznam složenek"_cpv},
        {"MZ78", "platební příkazy - srážky"_cpv},
        {"MZ76", "výkaz P1-04"_cpv},
        {"MZ37", "nemocenské lístky do roku 2007"_cpv},
        {"MZ37_8", "nemocenské lístky roku 2008"_cpv},
        {"MZ37_9", "nemocenské lístky od roku 2009"_cpv},
        {"PRACSOC", "seznam pro slevu na sociálním pojištění"_cpv},
    };
    const std::string upper = UpperCz(name);
    for (const auto& [report, meaning] : kMeanings)
        if (report == upper) return std::string(meaning);
    return {};
}

// The employees the run computed: those with a payroll sheet.
int SheetEmployees() {
    std::set<std::string> employees;
    for (const tSheetLine& line : ReadDataRecords<tSheetLine>(kSheetFile)) employees.insert(line.personalNo.str());
    return static_cast<int>(employees.size());
}

}  // namespace

std::string NetRunDoneText(std::string_view month, std::string_view year, int employees,
                           const std::vector<std::string>& reports) {
    std::string text = "Čisté mzdy za "_cp + std::string(month) + "/" + std::string(year) +
                       " jsou zpracovány. Spočteno pracovníků: "_cp + std::to_string(employees) + ".";
    if (reports.empty()) return text + "\nŽádná sestava nevznikla."_cp;
    text += "\nVytvořené sestavy (najdete je pod tlačítkem Tisky):"_cp;
    // A report made twice in the run (a step repeated) is named once.
    std::vector<std::string> named;
    for (const std::string& report : reports) {
        if (std::find(named.begin(), named.end(), report) != named.end()) continue;
        named.push_back(report);
        const std::string meaning = ReportMeaning(report);
        text += "\n  " + report + (meaning.empty() ? std::string() : " - " + meaning);
    }
    return text;
}

NetRunSteps DeliveredNetRunSteps() {
    NetRunSteps t;
    auto at = [&t](NetRunStepId id) -> NetRunStep& { return t[static_cast<std::size_t>(id)]; };
    at(NetRunStepId::CostCentres) = StepOf('\0', "mz09", "srovnání středisek)"_cp,
                                         "MZ09 - Srovnávám střediska (čekejte prosím)"_cp);
    at(NetRunStepId::CostCentres).work = [](tNetRunContext& run) {
        return SyncCostCentres(StrToIntLoose(run.currentYear.view()));
    };
    // The line as the program always wrote it, without its closing bracket.
    at(NetRunStepId::Merge) =
        StepOf('A', "mz01", "mzdy.dta+ps.dta->vse.wrk", "MZ01 - mzdy.dta+ps.dta->vse.wrk (čekejte prosím)"_cp);
    at(NetRunStepId::Merge).work = [](tNetRunContext&) { return MergeWagesToWork(); };
    at(NetRunStepId::Merge).endBeforeLetter = true;
    at(NetRunStepId::Computation) =
        StepOf('B', "mzcm70", "čisté mzdy)"_cp, "MZCM70 - Zpracování čistých mezd (čekejte prosím)"_cp);
    at(NetRunStepId::Computation).work = [](tNetRunContext& run) {
        run.discountDropout = false;
        return RunNetWages(run);
    };
    at(NetRunStepId::Postings) = StepOf('C', "mz10", "podklady pro zúčtování)"_cp,
                                      "MZ10 - Zpracování podkladů pro zaúčtování (čekejte prosím)"_cp, true);
    at(NetRunStepId::Postings).work = [](tNetRunContext& run) {
        const auto* postings = Modules().Find(handover::kPayrollPostings);
        return postings && *postings ? (*postings)(run) : Status{};
    };
    at(NetRunStepId::Payslips) =
        StepOf('D', "mzcm71", "výplatní lístky)"_cp, "MZCM71 - Výplatní lístky (čekejte prosím)"_cp);
    at(NetRunStepId::Payslips).work = [](tNetRunContext& run) {
        // The working-time account's totals of the month are made anew before
        // the payslips read them: one that stayed (its message shown) would
        // put last month's values on the payslips and into the year table.
        EraseFiles(kWorkingTimeFile);
        if (FileSizeRetry(kWorkingTimeFile) >= 0) return Status::Failed("");
        const std::string accountFile =
            DataPath("MZ" + std::string(run.currentMonth.view()) + std::string(run.currentYear.view()) + ".dta");
        if (FileSizeRetry(accountFile) > 0) {
            const auto* totals = Modules().Find(handover::kWorkingTimeMonthTotals);
            if (totals && *totals)
                if (Status s = (*totals)(run.currentMonth.view(), run.currentYear.view()); !s) return s;
        }
        return PrintPayslips(run);
    };
    at(NetRunStepId::PayList) =
        StepOf('\0', "mzcm72", "výplatní listina)"_cp, "MZCM72 - Výplatní listina (čekejte prosím)"_cp);
    at(NetRunStepId::PayList).end.clear();
    at(NetRunStepId::SignatureList) = StepOf('E', "mzcm72p", "podpisová výplatní listina)"_cp,
                                           "MZCM72P - Podpisová výplatní listina (čekejte prosím)"_cp);
    at(NetRunStepId::SignatureList).end = "KONEC - mzcm72";
    at(NetRunStepId::PayList).work = [](tNetRunContext& run) { return PrintPayList(run); };
    at(NetRunStepId::SignatureList).work = [](tNetRunContext& run) { return PrintSignatureList(run); };
    at(NetRunStepId::WageOrder) =
        StepOf('F', "mzcm73", "plat.přík.-výplaty)"_cp, "MZCM73 - Platební příkazy (čekejte prosím)"_cp);
    at(NetRunStepId::WageOrder).work = [](tNetRunContext&) {
        const auto* order = Modules().Find(handover::kWagePaymentOrder);
        return order ? (*order)(385) : Status{};
    };
    at(NetRunStepId::PostalOrders) =
        StepOf('G', "mzcm74", "seznam složenek)"_cp, "MZCM74 - Seznam složenek (čekejte prosím)"_cp);
    at(NetRunStepId::PostalOrders).work = [](tNetRunContext& run) { return PrintPostalOrders(run); };
    at(NetRunStepId::DeductionOrders) =
        StepOf('H', "mzcm78", "plat.přík.-srážky)"_cp, "MZCM78 - Platební příkazy (čekejte prosím)"_cp);
    at(NetRunStepId::DeductionOrders).work = [](tNetRunContext& run) { return MakeDeductionPaymentOrders(run); };
    at(NetRunStepId::CategoryReport) = StepOf('I', "mzcm76", "P1.04)", "MZCM76 - Výkaz P1.04 (čekejte prosím)"_cp);
    // The report of the month by worker category, in its mode 1; the closing
    // installs it.
    at(NetRunStepId::CategoryReport).work = [](tNetRunContext&) {
        const auto* report = Modules().Find(handover::kCategoryReport);
        return report && *report ? (*report)(1) : Status{};
    };
    at(NetRunStepId::SickLeave) = StepOf('0', "mzcm37", "nemoc.lístky)"_cp,
                                       "MZCM37_8 a MZCM37_9 - Nemocenské lístky (čekejte prosím)"_cp);
    at(NetRunStepId::SickLeave).work = [](tNetRunContext& run) {
        if (const auto* listings = Modules().Find(handover::kNetRunSlipListings))
            return (*listings)(run.currentMonth.view(), run.currentYear.view());
        return Status{};
    };
    // The two actions around the run have no protocol lines and no letter.
    at(NetRunStepId::PaymentSplit) = NetRunStep{};
    at(NetRunStepId::DiscountDropouts) = NetRunStep{};
    // The split of the payment orders over the firm's accounts, which the
    // payments install.
    at(NetRunStepId::PaymentSplit).work = [](tNetRunContext&) {
        if (const auto* split = Modules().Find(handover::kPaymentSplit); split && *split) (*split)();
        return Status{};
    };
    // Who fell out of the insurance discount: the month's list, its listing
    // of the drop-outs.
    at(NetRunStepId::DiscountDropouts).work = [](tNetRunContext& run) {
        const int year = StrToIntLoose(run.currentYear.view()), month = StrToIntLoose(run.currentMonth.view());
        char period[8];
        std::snprintf(period, sizeof period, "%02d%02d", year % 100, month % 100);
        TfPracSoc list;
        list.OpenList(DiscountListName(year, month), period);
        list.Opis(1);
        list.Finish();
        return Status{};
    };
    return t;
}

bool SetNetRunStep(char letter) {
    // A letter that cannot be written is not recorded: the next run
    // resumes at the step.
    try {
        tRecFile f;
        if (!RecFileOpen(f, kStageFile, 'U', sizeof(tProcessingStage))) return false;
        tProcessingStage stage = DefaultStage();
        if (f.count() >= 1) RecFileRead(f, &stage);
        stage.stage = "CM";
        stage.step = letter;
        RecFileSeek(f, 1);
        RecFileWrite(f, &stage);
        RecFileClose(f);
    } catch (const ActionFailed& failure) {
        Note(failure.what());
        return false;
    }
    return true;
}

std::vector<std::string> FillSheetKeys(tNetRunContext& run, bool books) {
    Result<std::vector<std::string>> read = ReadSheetKeys(run, books);
    if (!read) ShowMessage(read.error());
    std::vector<std::string> accounts = read ? std::move(read.value()) : std::vector<std::string>{};

    // Key 241 is bound: its accounts mirror those of key 310 unless the
    // user has given it an account of the group 336.
    const std::string debit241 = run.keyAccounts[241][kMainPair].debit.str();
    if (!(IsAccount(debit241) && debit241.rfind("336", 0) == 0)) {
        Result<std::string> blank = PackRecordTexts(kSheetKeyFields, {});
        tSheetKey r{};
        if (blank) std::memcpy(&r, blank.value().data(), sizeof r);
        r.key = "241";
        r.name = "Přípl.IZOLAČKA-covid     "_cp;
        r.ourNote = FitText("Závazný klíč"_cp, 50);
        r.changed = ChangeDateToday();
        const auto& k310 = run.keyAccounts[310];
        r.debitAccount = k310[kMainPair].credit;
        r.creditAccount = k310[kMainPair].debit;
        for (std::size_t c = 0; c < 9; ++c) {
            if (k310[c].credit.view() != kAccountMain) r.categories[c].debit = k310[c].credit;
            if (k310[c].debit.view() != kAccountMain) r.categories[c].credit = k310[c].debit;
        }
        run.keyName[241] = "Přípl.IZOLAČKA-covid    "_cp;
        TfCis60& keys = fCis60();
        keys.OpenList();
        keys.StoreKeyRecord(r);
        keys.Finish();
        TakeKeyAccounts(run, 241, r);
    }
    return accounts;
}

void CheckAccounts(const std::vector<std::string>& accounts) {
    TfCis10& chart = fCis10();
    chart.OpenList();
    for (const std::string& a : accounts)
        if (chart.FindAccount(a) <= 0) ShowMessage(" Účet "_cp + a + " není v C10"_cp);
    chart.Finish();
}

TfMZCM::TfMZCM() : steps(DeliveredNetRunSteps()) {}

bool TfMZCM::FormActivate() {
    if (runOnce_) return true;
    const DialogHelp help = [](int item, std::string&) {
        ShowHelpTopic(item == 2 ? kPaymentSplitHelp : kNetWagesHelp);
    };
    const int chosen = ChooseFromList(20, 10, help, {" Zpracování ČM "_cp, " Přerozdělení plat.přík.z ČM "_cp},
                                      "Vyberte akci  (F1=help)");
    bool whole = true;
    if (chosen == 1) {
        runOnce_ = true;
        Process();
        whole = ranToTheEnd_;
    } else if (chosen == 2) {
        whole = RunStep(NetRunStepId::PaymentSplit, true);
    }
    AtTheEnd();
    return whole;
}

bool TfMZCM::RunStep(NetRunStepId id, bool books) {
    return RunProcessStep(steps[static_cast<std::size_t>(id)], run_, books, SetNetRunStep);
}

void TfMZCM::Process() {
    // Held to the end of the run (and through each step's own use of it).
    ScopedDataLock stageLock(DataPath(kStageFile), "W");
    // A gross-wage line that a killed station left half stored is completed
    // before the run reads the lines. A damaged input stops the run before
    // it writes anything: the state of the processing, the legal table, the
    // list of the payroll-sheet keys.
    if (!FinishJournals() || !StageFileSound()) return;
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.error());
        return;
    }
    if (Status keys = CheckSheetKeyFile(); !keys) {
        ShowMessage(keys.error());
        return;
    }
    tProcessingStage stage;
    {
        tRecFile f;
        if (!RecFileOpen(f, kStageFile, 'U', sizeof(tProcessingStage))) return;
        if (f.count() >= 1) {
            RecFileRead(f, &stage);
        } else {
            stage = DefaultStage();
            stage.step = 'P';
            RecFileWrite(f, &stage);
        }
        if (stage.stage.view() == "NR" && stage.step != 'P') {
            RecFileClose(f);
            Note("Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp);
            return;
        }
        if (stage.stage.view() == "NR") {
            stage = PeriodToProcess(stage);
            RecFileSeek(f, 1);
            RecFileWrite(f, &stage);
            SetPeriodYear(stage.year.view());
            SetPeriodLabel(PeriodLabelOf(stage));
        }
        RecFileClose(f);
    }
    run_.currentMonth = stage.month.view();
    run_.currentYear = stage.year.view();
    const int month = StrToIntLoose(stage.month.view());
    const int year = StrToIntLoose(stage.year.view());
    if (year < 2008) {
        ShowMessage("Tento program používejte pro zpracování mezd počínaje rokem 2008. Vy máte nastaveno období : "_cp +
                    stage.month.str() + stage.year.str());
        return;
    }
    TellPastLastYear(*table.value(), year);
    run_.minimumWage = table.value()->Value("minimumWage", year, month);
    if (stage.stage.view() == "CM" && stage.step != '0') Note("Zpracování čistých mezd - pokračování."_cp);
    if (!WagesStandAsTheAutomatWouldMakeThem() || !AveragesOfTheMonthStand()) return;

    if (!FillUnionDues(run_)) FatalExit("Číselník ROH je příliš dlouhý"_cp);
    const bool books = KeepsBooks();
    const std::vector<std::string> accounts = FillSheetKeys(run_, books);
    if (books) CheckAccounts(accounts);
    if (!ConfirmCompany(*table.value(), year, month)) return;

    if (!RunStep(NetRunStepId::CostCentres, books)) return;
    if (year == 2015 && month == 1 && !AskYesNo(10, 10, "Zapsali jste do příplatků,srážek a slev, slevu na děti?"_cp) &&
        !AskYesNo(10, 10,
                  "Pokud žádný pracovník neuplatňuje slevu na dítě, tak pokračujte ve zpracování.Pokračovat?"_cp))
        return;
    reportsBefore_ = ReportsMadeCount();
    for (int id = static_cast<int>(NetRunStepId::Merge); id <= static_cast<int>(NetRunStepId::SickLeave); ++id)
        if (!RunStep(static_cast<NetRunStepId>(id), books)) return;
    ranToTheEnd_ = true;
}

bool WagesStandAsTheAutomatWouldMakeThem() {
    std::string bytes;
    {
        const ScopedDataLock read(DataPath(kWageLineFile), "R");
        if (FileSizeRetry(DataPath(kWageLineFile)) < 1 || ReadWholeFile(DataPath(kWageLineFile), bytes) != 0)
            return true;
    }
    const std::vector<tStaleAutomatWage> stale = StaleAutomatWages(RecordsOfBytes<tWageLine>(bytes));
    if (stale.empty()) return true;
    ShowMessage(StaleAutomatWagesText(stale) + "\nV hrubých mzdách je vytvoří znovu F7."_cp);
    // Going on pays the wages as they stand: the question opens on No.
    if (AskYesNo(10, 10, "Pokračovat ve zpracování čistých mezd?"_cp, YesNoDefault::No)) return true;
    WriteProtocol(kNoteIndent + "Zastaveno uživatelem: mzdy automatu nejsou kráceny o doby vykázané po nich"_cp);
    return false;
}

namespace {
template <class Record>
Status ReadLocked(std::string_view name, std::vector<Record>& records) {
    const ScopedDataLock read(DataPath(name), "R");
    return ReadWholeDataRecords(name, records);
}
}  // namespace

bool AveragesOfTheMonthStand() {
    std::vector<tWageLine> lines, second;
    std::vector<tSickSlip2009> slips;
    Status read = ReadLocked(kWageLineFile, lines);
    if (read) read = ReadLocked(kSecondWageLineFile, second);
    if (read) read = ReadLocked(kSlip2009File, slips);
    if (!read) {
        ShowMessage(read.error());
        return false;
    }
    lines.insert(lines.end(), second.begin(), second.end());
    const std::vector<tSlipLine> named = LinesOfSlipsWithoutAverage(lines, slips);
    const std::vector<tWageLine> paid = LinesPaidFromZeroAverage(lines);
    if (named.empty() && paid.empty()) return true;
    const bool perHour = LeaveAveragePerHour();
    std::string told;
    if (!named.empty()) told = LinesOfSlipsWithoutAverageText(named, perHour);
    if (!paid.empty()) told += (told.empty() ? "" : "\n") + LinesPaidFromZeroAverageText(paid, perHour);
    ShowMessage(told);
    // Going on pays the compensation as 0: the question opens on No.
    if (AskYesNo(10, 10, "Pokračovat ve zpracování čistých mezd?"_cp, YesNoDefault::No)) return true;
    WriteProtocol(kNoteIndent + (named.empty() ? "Zastaveno uživatelem: řádky bez průměru"_cp
                                               : "Zastaveno uživatelem: lístky bez průměru"_cp));
    return false;
}

bool TfMZCM::ConfirmCompany(const LegalYears& table, int year, int month) {
    TfMzFma& w = fMzFma();
    w.LoadCompany();
    w.EditRecord();
    // Esc or the close box on the company data (or the end of the program
    // asked for) ends the run before its first step.
    if (w.Cancelled()) {
        w.Finish();
        return false;
    }
    if (w.GetRowCount() >= 1) w.ReadRecord(1);
    tCompany company = w.Record();
    if (company.payslipOrder == 0 || company.payslipOrder > 4) company.payslipOrder = 1;
    if (ParGet(DataPath("MZ.PAR"), "SPLATPP") == "A") w.KeyF6(0);
    // The table's percentage is that of the ordinary scheme; a company in
    // the scheme of the higher sickness insurance (above 3 %) keeps its own,
    // which is what marks it as one.
    const double rate = table.Value("employerSicknessRate", year, month);
    const bool inHigherScheme = static_cast<long double>(company.sicknessRate) > 3;
    const bool rateChanges = rate > 0 && !inHigherScheme &&
                             static_cast<long double>(company.sicknessRate) != static_cast<long double>(Real48(rate));
    if (rateChanges) company.sicknessRate = rate;
    w.Finish();
    if (rateChanges) {
        tRecFile f;
        if (!RecFileOpen(f, TfMzFma::CompanyFile(), 'U', sizeof(tCompany))) return false;
        RecFileSeek(f, 1);
        RecFileWrite(f, &company);
        RecFileClose(f);
    }
    run_.companyCopy = company;
    return true;
}

void TfMZCM::AtTheEnd() {
    CloseLookupsAndFlush();
    // The employees below the minimum health base need a line of wage type
    // 16 before the month is closed; the payslips only wrote them into a
    // protocol.
    const bool done = ranToTheEnd_;
    if (done) ShowLowHealthBases();
    ranToTheEnd_ = false;
    if (run_.discountDropout) {
        ShowMessage("Prohlédněte si kdo vypadl ze slevy na sociálním pojištění"_cp);
        RunStep(NetRunStepId::DiscountDropouts, true);
    }
    // The last word of a run that went through: that it is done, for which
    // month, and what it made, so that nobody goes on to the closing
    // without knowing it.
    if (done)
        ShowMessage(NetRunDoneText(run_.currentMonth.view(), run_.currentYear.view(), SheetEmployees(),
                                   ReportsMadeSince(reportsBefore_)));
}

TfMZCM& fMZCM() {
    static TfMZCM window;
    return window;
}

void InstallNetWageRun() {
    Modules().Register(handover::kNetWageRun, [] {
        TfMZCM& w = fMZCM();
        w.ClearRunOnce();
        return w.FormActivate();
    });
}

}  // namespace zido

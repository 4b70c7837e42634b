#include "net/NetRunWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "net/NetPaymentOrders.h"
#include "net/PayOutputs.h"
#include "net/PracSoc.h"
#include "net/WorkFile.h"
#include "registers/Cis10.h"
#include "registers/Cis51.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fatal.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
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

const std::string kStepIndent(12, ' ');
const std::string kNoteIndent(10, ' ');
constexpr std::string_view kHelpFile = "\\mz8\\mz";
constexpr std::string_view kAccountMain = "999999";
constexpr int kMainPair = 9;  // keyAccounts: pairs 0..8 the categories "01".."09", 9 the main pair

std::string Padded(std::string_view text, std::size_t width) {
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
}

void Protocol(std::string_view text) { WriteProtocol(kStepIndent + std::string(text)); }

// Shown and written to the protocol after ten blanks.
void Note(const std::string& text) {
    ShowMessage(text);
    WriteProtocol(kNoteIndent + text);
}

// A zero or blank account stands for none.
bool IsAccount(std::string_view account) {
    const std::string t = CutBlanks(account);
    return !t.empty() && t.find_first_not_of('0') != std::string::npos;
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

}  // namespace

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
    at(NetRunStepId::Payslips) =
        StepOf('D', "mzcm71", "výplatní lístky)"_cp, "MZCM71 - Výplatní lístky (čekejte prosím)"_cp);
    at(NetRunStepId::Payslips).work = [](tNetRunContext& run) {
        // The working-time account's listing of the month is rebuilt before
        // the payslips read it; until that account exists there is none.
        EraseFiles(DataPath("mzkpd.wrk"));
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
    at(NetRunStepId::PostalOrders) =
        StepOf('G', "mzcm74", "seznam složenek)"_cp, "MZCM74 - Seznam složenek (čekejte prosím)"_cp);
    at(NetRunStepId::PostalOrders).work = [](tNetRunContext& run) { return PrintPostalOrders(run); };
    at(NetRunStepId::DeductionOrders) =
        StepOf('H', "mzcm78", "plat.přík.-srážky)"_cp, "MZCM78 - Platební příkazy (čekejte prosím)"_cp);
    at(NetRunStepId::DeductionOrders).work = [](tNetRunContext& run) {
        MakeDeductionPaymentOrders(run);
        return Status{};
    };
    at(NetRunStepId::CategoryReport) = StepOf('I', "mzcm76", "P1.04)", "MZCM76 - Výkaz P1.04 (čekejte prosím)"_cp);
    at(NetRunStepId::SickLeave) = StepOf('0', "mzcm37", "nemoc.lístky)"_cp,
                                       "MZCM37_8 a MZCM37_9 - Nemocenské lístky (čekejte prosím)"_cp);
    // The two actions around the run have no protocol lines and no letter.
    at(NetRunStepId::PaymentSplit) = NetRunStep{};
    at(NetRunStepId::DiscountDropouts) = NetRunStep{};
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
    tRecFile f;
    if (!RecFileOpen(f, kStageFile, 'U', sizeof(tProcessingStage))) return false;
    tProcessingStage stage = DefaultStage();
    if (f.count() >= 1) RecFileRead(f, &stage);
    stage.stage = "CM";
    stage.step = letter;
    RecFileSeek(f, 1);
    RecFileWrite(f, &stage);
    RecFileClose(f);
    return true;
}

bool FillUnionDues(tNetRunContext& run) {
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
            return false;
        }
        run.unionDuesBands[static_cast<std::size_t>(n)] = {StrToFloatLoose(r.amount.view()), r.dues};
        ++n;
    }
    list.Finish();
    run.unionDuesLast = n - 1;
    return true;
}

std::vector<std::string> FillSheetKeys(tNetRunContext& run, bool books) {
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
    std::vector<std::string> accounts;
    auto take = [&](std::size_t key, std::size_t pair, const PStr<6>& debit, const PStr<6>& credit) {
        for (const PStr<6>* a : {&debit, &credit}) {
            if (!IsAccount(a->view())) continue;
            (a == &debit ? run.keyAccounts[key][pair].debit : run.keyAccounts[key][pair].credit) = *a;
            run.keyHasAccounts[key] = 1;
        }
    };
    auto list = [&](const PStr<6>& account) {
        if (!IsAccount(account.view())) return;
        const std::string a = account.str();
        if (std::find(accounts.begin(), accounts.end(), a) != accounts.end()) return;
        accounts.push_back(a);
        if (run.accountCount < static_cast<int>(run.accountList.size()))
            run.accountList[static_cast<std::size_t>(run.accountCount++)] = a;
    };

    Result<SheetKeyTable> table = LoadSheetKeyTable();
    if (!table) {
        ShowMessage(table.error());
    } else {
        for (std::size_t key = 0; key < kSheetKeySlots; ++key) {
            if (!table.value().present.test(key)) continue;
            const tSheetKey& r = table.value().records[key];
            run.keyInHolidayAverage[key] = SheetKeyTable::Set(r.inHolidayAverage);
            run.keyInHealthBase[key] = SheetKeyTable::Set(r.inHealthBase);
            run.keyInSocialBase[key] = SheetKeyTable::Set(r.inSocialBase);
            run.keyInUnionDues[key] = SheetKeyTable::Set(r.inUnionDues);
            run.keyName[key] = Padded(r.name.view(), 24);
            run.keySplitDebit[key] = StrToIntLoose(r.splitDebitByPerson.view());
            run.keySplitCredit[key] = StrToIntLoose(r.splitCreditByPerson.view());
            if (books && key >= 100) {
                list(r.debitAccount);
                list(r.creditAccount);
                for (const tSheetKeyAccounts& c : r.categories) {
                    list(c.debit);
                    list(c.credit);
                }
                take(key, kMainPair, r.debitAccount, r.creditAccount);
                for (std::size_t c = 0; c < 9; ++c) take(key, c, r.categories[c].debit, r.categories[c].credit);
            }
        }
    }

    // Key 241 is bound: its accounts mirror those of key 310 unless the
    // user has given it an account of the group 336.
    const std::string debit241 = run.keyAccounts[241][kMainPair].debit.str();
    if (!(IsAccount(debit241) && debit241.rfind("336", 0) == 0)) {
        Result<std::string> blank = PackRecordTexts(kSheetKeyFields, {});
        tSheetKey r{};
        if (blank) std::memcpy(&r, blank.value().data(), sizeof r);
        r.key = "241";
        r.name = "Přípl.IZOLAČKA-covid     "_cp;
        r.ourNote = Padded("Závazný klíč"_cp, 50);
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
        take(241, kMainPair, r.debitAccount, r.creditAccount);
        for (std::size_t c = 0; c < 9; ++c) take(241, c, r.categories[c].debit, r.categories[c].credit);
    }

    const std::pair<int, std::string_view> fixed[] = {
        {88, "VZjen důch.poj.z dr.pom."_cpv},  {89, "Vym.zakl.info-záchr.,HZS"_cpv},
        {90, "Vym.zakl.soc.p.nad limit"_cpv},  {91, "Vym.zakl.zdr.p.nad limit"_cpv},
        {92, "Vym.zakl.info-sleva SP5%"_cpv},  {93, "Vym.zakl.info-rizik.pov."_cpv},
        {401, "SOCIAL.POJ.ZAMĚSTNAVATEL"_cpv}, {402, "ZDRAV.POJ.ZAMĚSTNAVATEL "_cpv},
        {403, "* MZD.NÁKL.ZAMĚSTNAVATEL"_cpv},
    };
    for (const auto& [key, name] : fixed) run.keyName[static_cast<std::size_t>(key)] = name;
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

void TfMZCM::FormActivate() {
    if (runOnce_) return;
    const DialogHelp help = [](int item, std::string&) {
        ShowHelpTopic(kHelpFile, item == 2 ? "Přerozdělení plat.přík.z čistých mezd"_cp : "Čisté mzdy"_cp);
    };
    const int chosen = ChooseFromList(20, 10, help, {" Zpracování ČM "_cp, " Přerozdělení plat.přík.z ČM "_cp},
                                      "Vyberte akci  (F1=help)");
    if (chosen == 1) {
        runOnce_ = true;
        Process();
    } else if (chosen == 2) {
        RunStep(NetRunStepId::PaymentSplit, true);
    }
    AtTheEnd();
}

bool TfMZCM::RunStep(NetRunStepId id, bool books) {
    const NetRunStep& s = steps[static_cast<std::size_t>(id)];
    const bool runs = s.work && (books || !s.accounting);
    if (runs) {
        if (!s.start.empty()) Protocol(s.start);
        if (!s.flash.empty()) FlashMessage(s.flash);
        Status done = s.work(run_);
        if (!s.flash.empty()) FlashClose();
        if (!done.ok()) {
            if (!done.error().empty()) Note(done.error());
            return false;
        }
    }
    if (runs && s.endBeforeLetter && !s.end.empty()) Protocol(s.end);
    if (s.letter != '\0' && !SetNetRunStep(s.letter)) return false;
    if (runs && !s.endBeforeLetter && !s.end.empty()) Protocol(s.end);
    return true;
}

void TfMZCM::Process() {
    // Held to the end of the run (and through each step's own use of it).
    ScopedDataLock stageLock(DataPath(kStageFile), "W");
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
            int month = StrToIntLoose(stage.month.view()) + 1;
            int year = StrToIntLoose(stage.year.view());
            if (month > 12) {
                month = 1;
                ++year;
            }
            stage.month = (month < 10 ? "0" : "") + std::to_string(month);
            stage.year = std::to_string(year);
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
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.error());
        return;
    }
    TellPastLastYear(*table.value(), year);
    run_.minimumWage = table.value()->Value("minimumWage", year, month);
    if (stage.stage.view() == "CM" && stage.step != '0') Note("Zpracování čistých mezd - pokračování."_cp);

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
    for (int id = static_cast<int>(NetRunStepId::Merge); id <= static_cast<int>(NetRunStepId::SickLeave); ++id)
        if (!RunStep(static_cast<NetRunStepId>(id), books)) return;
}

bool TfMZCM::ConfirmCompany(const LegalYears& table, int year, int month) {
    TfMzFma& w = fMzFma();
    w.LoadCompany();
    w.EditRecord();
    if (w.GetRowCount() >= 1) w.ReadRecord(1);
    tCompany company = w.Record();
    if (company.payslipOrder == 0 || company.payslipOrder > 4) company.payslipOrder = 1;
    if (ParGet(DataPath("MZ.PAR"), "SPLATPP") == "A") w.KeyF6(0);
    const double rate = table.Value("employerSicknessRate", year, month);
    const bool rateChanges = rate > 0 && static_cast<long double>(company.sicknessRate) != static_cast<long double>(Real48(rate));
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
    if (run_.discountDropout) {
        ShowMessage("Prohlédněte si kdo vypadl ze slevy na sociálním pojištění"_cp);
        RunStep(NetRunStepId::DiscountDropouts, true);
    }
}

TfMZCM& fMZCM() {
    static TfMZCM window;
    return window;
}

void InstallNetWageRun() {
    Modules().Register(handover::kNetWageRun, [] {
        TfMZCM& w = fMZCM();
        w.ClearRunOnce();
        w.FormActivate();
    });
}

}  // namespace zido

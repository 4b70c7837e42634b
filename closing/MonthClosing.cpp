#include "closing/MonthClosing.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "closing/AgreementLeave.h"
#include "closing/CentreRecap.h"
#include "closing/CategoryReport.h"
#include "closing/ClosingFiles.h"
#include "closing/ClosingInputs.h"
#include "closing/CumulativeSheets.h"
#include "closing/IrregularIncome.h"
#include "closing/MzNar.h"
#include "closing/StandingItemsCleanup.h"
#include "employees/MZPsk.h"
#include "employees/Employee.h"
#include "employees/Holidays.h"
#include "payments/FundExports.h"
#include "payments/LevyAccount.h"
#include "platform/os/files.h"
#include "registers/Cis60.h"
#include "services/records/JmhzItem.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

ClosingStep StepOf(char letter, char next, std::string_view start, std::string_view end, std::string_view flash) {
    ClosingStep s;
    s.letter = letter;
    s.next = next;
    s.start = std::string(start);
    s.end = std::string(end);
    s.flash = std::string(flash);
    s.work = [](tClosingContext&) { return Status{}; };
    return s;
}

// The insurance overviews refuse a month without an employee file or
// without the payroll sheets of the net wages.
Status NetWagesDone() {
    if (!os::Exists(HostPath(DataPath(std::string(kCurrentEmployeeFile)))))
        return Status::Failed("Neexistuje soubor pracovníků"_cp);
    if (FileSizeRetry(DataPath("ml.dta")) <= 0) return Status::Failed("Nemáte provedeny čisté mzdy"_cp);
    return Status{};
}

std::string TwoDigits(int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

// A copy of the file put in the place of the target in one step (the older
// copy stays until the new one is complete).
Status CopyInPlace(const std::string& source, const std::string& target) {
    if (!os::Exists(HostPath(source))) return Status{};
    std::string bytes;
    if (int rc = ReadWholeFile(source, bytes)) return ReadFailure(source, rc);
    return ReplaceWhole(target, bytes);
}

}  // namespace

bool ClosingKeepsBooks() { return UpperCz(JobGet("FJ") + " ").substr(0, 1) != "A"; }

int tClosingContext::Year() const { return StrToIntLoose(period.year.view()); }
int tClosingContext::Month() const { return StrToIntLoose(period.month.view()); }

ClosingSteps DeliveredClosingSteps() {
    ClosingSteps t;
    auto at = [&t](ClosingStepId id) -> ClosingStep& { return t[static_cast<std::size_t>(id)]; };
    at(ClosingStepId::Transfer) = StepOf('A', 'B', "START - mznr80 (přidej do nárustu)"_cp,
                                         "KONEC - mznr80 (přidej do nárustu)"_cp,
                                         "MZNR80 - Přidávám mzdy do nárustu (čekejte prosím)"_cp);
    at(ClosingStepId::Transfer).work = [](tClosingContext& c) {
        const TransferOutcome done = AddMonthToCumulative(c.period.month.view(), c.period.year.view(),
                                                          c.questions ? *c.questions : DialogQuestions());
        c.antivirusClaimed = !done.relief;
        c.antivirusKnown = AntivirusMonth(c.Month(), c.Year());
        // The transfer has shown its own messages.
        return done.Stops() ? Status::Failed("") : Status{};
    };
    at(ClosingStepId::ClearLevies) =
        StepOf('B', 'C', "START - mzodnul (vynuluj odvody)", "KONEC - mzodnul", "");
    at(ClosingStepId::ClearLevies).work = [](tClosingContext&) { return ClearLevyAmounts(); };
    at(ClosingStepId::SocialOverview) = StepOf('C', 'D', "START - mznr86 (soc.poj.)", "KONEC - mznr86",
                                               "MZNR86 - Sociální pojištění - přehled (čekejte prosím)"_cp);
    // The social-insurance list of the month's generation, which
    // social-security reporting offers; without it the step only refuses a
    // month without net wages.
    at(ClosingStepId::SocialOverview).work = [](tClosingContext& c) {
        const auto* list = Modules().Find(handover::kSocialOverview);
        if (c.Year() > 2022 && c.law && list && *list)
            return (*list)(c.Month(), c.Year(), c.employerSocialRate, *c.law);
        const auto* older = Modules().Find(handover::kSocialOverviewTo2022);
        if (c.Year() <= 2022 && c.law && older && *older) {
            // A closing resumed after its transfer has not got the answer:
            // asked again, or the overview would charge the waived premium.
            if (!c.antivirusKnown && AntivirusMonth(c.Month(), c.Year())) {
                TransferQuestions& ask = c.questions ? *c.questions : DialogQuestions();
                c.antivirusClaimed = ask.YesNo(AntivirusQuestion(c.period.month.view(), c.period.year.view()));
                c.antivirusKnown = true;
            }
            return (*older)(c.Month(), c.Year(), c.employerSocialRate, *c.law, c.antivirusClaimed,
                            static_cast<double>(static_cast<long double>(c.company.sicknessRate)));
        }
        return NetWagesDone();
    };
    at(ClosingStepId::HealthOverview) = StepOf('D', 'E', "START - mznr96 ( zdrav.poj.)", "KONEC - mznr96",
                                               "MZNR96 - Zdravotní pojištění - přehled (čekejte prosím)"_cp);
    // The health-insurance overview, which health-insurer reporting offers;
    // without it the step only refuses a month without net wages.
    at(ClosingStepId::HealthOverview).work = [](tClosingContext& c) {
        const auto* overview = Modules().Find(handover::kHealthOverview);
        if (c.law && overview && *overview) return (*overview)(c.Month(), c.Year(), *c.law, c.company);
        return NetWagesDone();
    };
    at(ClosingStepId::CentreRecap) = StepOf('E', 'G', "START - mznr99 (rekapitulace dle střed.)"_cp, "KONEC - mznr99",
                                            "MZNR99 - Rekapitulace dle středisek (čekejte prosím)"_cp);
    at(ClosingStepId::CentreRecap).work = [](tClosingContext& c) { return PrintCentreRecap(c); };
    // The two exports share the letter G: the first stores it again, the
    // second stores H.
    at(ClosingStepId::PensionFunds) =
        StepOf('G', 'G', "START - mz88 (vyber penzijní přip. a II.důch.pil.)"_cp, "KONEC - mz88",
               "MZ88 - Výběr pro penzijní připojištění a II.důch.pilíř (čekejte prosím)"_cp);
    at(ClosingStepId::LifeInsurance) = StepOf('G', 'H', "START - mz88zp (vyber životní poj.)"_cp, "KONEC - mz88zp",
                                              "MZ88ZP - Výběr pro životní pojištění (čekejte prosím)"_cp);
    at(ClosingStepId::PensionFunds).work = [](tClosingContext& c) { return ExportPensionFunds(c.Month()); };
    at(ClosingStepId::LifeInsurance).work = [](tClosingContext& c) { return ExportLifeInsurance(c.Month()); };
    at(ClosingStepId::IrregularIncome) =
        StepOf('H', 'I', "START - mznr87 (Přehled nepravidelných výpomocí, srážkové daně)"_cp, "KONEC - mznr87",
               "MZNR87 - Přehled nepravidelné výpomoci (čekejte prosím)"_cp);
    at(ClosingStepId::IrregularIncome).work = [](tClosingContext& c) {
        return PrintIrregularIncome(c.period.month.str(), c.period.year.str());
    };
    at(ClosingStepId::CleanUp) = StepOf('I', 'K', "START - mznr81 (vyčisti P+S)"_cp, "KONEC - mznr81",
                                        "MZNR81 - Čistím P+S (čekejte prosím)"_cp);
    at(ClosingStepId::CleanUp).work = [](tClosingContext& c) {
        if (Status s = CleanStandingItems(c.period.month.view(), c.period.year.view(), c.permanentKey, c.keyKnown); !s)
            return s;
        // The coefficients of concurrent executions follow the new balances.
        RecomputeCoefficientsOfFile(false);
        return Status{};
    };
    at(ClosingStepId::Sheets) = StepOf('K', 'L', "START - mz82 (opis nárustových ML)"_cp, "KONEC - mz82",
                                       "MZ82 - Opis nárustových ML (čekejte prosím)"_cp);
    at(ClosingStepId::Sheets).work = [](tClosingContext& c) {
        tSheetsRequest sheets;
        sheets.mode = kSheetsClosingMode;
        sheets.law = c.law;
        sheets.closingMonth = c.Month();
        sheets.closingYear = c.Year();
        return RunCumulativeSheets(sheets).status;
    };
    at(ClosingStepId::CategoryReport) = StepOf('L', 'M', "START - mzcm76 (výkaz P1,04)"_cp, "KONEC - mzcm76",
                                               "MZCM76 - Výkaz P1.04 (čekejte prosím)"_cp);
    // Then the premium overview of the month as items of the unified report,
    // which social-security reporting offers. It is done before the letter
    // is stored, so that a closing killed in it does it again.
    at(ClosingStepId::CategoryReport).work = [](tClosingContext& c) {
        TfMZCM76& report = fMZCM76();
        report.Mode = 2;
        if (Status s = report.PrintCategoryReport(); !s) return s;
        const auto* items = Modules().Find(handover::kPremiumOverviewItems);
        return items && *items ? (*items)(c.Month(), c.Year()) : Status{};
    };
    at(ClosingStepId::Postings) = StepOf('M', 'N', "START - mz11 (zúčtování)"_cp, "KONEC - mz11",
                                         "MZ11 - Zúčtování mezd (čekejte prosím)"_cp);
    at(ClosingStepId::Postings).accounting = true;
    at(ClosingStepId::Postings).work = [](tClosingContext& c) {
        const auto* postings = Modules().Find(handover::kClosingPostings);
        return postings && *postings ? (*postings)(c.Month(), c.Year()) : Status{};
    };
    at(ClosingStepId::Apportioning) =
        StepOf('N', 'O', "START - mznr13 (zúčt.SZP z nákl.firmy dle střed.)"_cp, "KONEC - mznr13",
               "MZNR13 - Doúčtování SZP z nákladů firmy (čekejte prosím)"_cp);
    at(ClosingStepId::Apportioning).accounting = true;
    at(ClosingStepId::Apportioning).work = [](tClosingContext& c) {
        const auto* apportioning = Modules().Find(handover::kClosingApportioning);
        return apportioning && *apportioning ? (*apportioning)(c) : Status{};
    };
    // The working-time account's postings of the month. The step stores no
    // letter of its own: a closing resumed at O runs it again, and it finds
    // the month appended already.
    at(ClosingStepId::TimeAccount) = StepOf('O', 'O', "", "", "");
    at(ClosingStepId::TimeAccount).work = [](tClosingContext& c) {
        const auto* postings = Modules().Find(handover::kClosingTimeAccount);
        return postings && *postings ? (*postings)(c) : Status{};
    };
    at(ClosingStepId::Archives) = StepOf('O', 'O', "", "", "");
    at(ClosingStepId::Archives).work = [](tClosingContext& c) { return ArchiveMonth(c); };
    // The closing is complete only when the leave is stored: a closing
    // killed in it does the archives (which can be done again) and the leave
    // again.
    at(ClosingStepId::AgreementLeave) = StepOf('O', 'P', "", "", "");
    at(ClosingStepId::AgreementLeave).work = [](tClosingContext& c) { return StoreAgreementLeave(c); };
    return t;
}

Status FillClosingKeys(tClosingContext& c) {
    Result<SheetKeyTable> table = LoadSheetKeyTable();
    if (!table) return table.status();
    // A key taken out of the list since the last activation is not kept.
    c.socialBaseKey = {};
    c.healthBaseKey = {};
    c.keyName = {};
    c.permanentKey = {};
    c.keyKnown = table.value().present;
    for (std::size_t key = 1; key < kClosingKeys; ++key) {
        if (!table.value().present.test(key)) continue;
        const tSheetKey& r = table.value().records[key];
        c.socialBaseKey[key] = SheetKeyTable::Set(r.inSocialBase);
        c.healthBaseKey[key] = SheetKeyTable::Set(r.inHealthBase);
        c.keyName[key] = FitText(r.name.str() + "      ", 24);
        c.permanentKey[key] = StrToIntLoose(r.permanent.view());
    }
    if (c.Year() >= 2015) c.permanentKey[332] = 1;
    c.keyName[88] = "VZjen důch.poj.z dr.pom."_cp;
    c.keyName[89] = "Vym.zakl.inf.-záchr.,HZS"_cp;
    c.keyName[90] = "Vym.zakl.soc.p.nad limit"_cp;
    c.keyName[91] = "Vym.zakl.zdr.p.nad limit"_cp;
    c.keyName[92] = "Vym.zakl.inf.-sleva SP5%"_cp;
    c.keyName[93] = "Vym.zakl.info-rizik.pov."_cp;
    return Status{};
}

void SetClosingYearValues(tClosingContext& c) {
    if (!c.law) return;
    const int year = c.Year(), month = c.Month();
    c.employerSocialRate = c.law->Value("employerSocialRate", year, month);
    // A company paying the higher sickness rate pays the higher rate of
    // social insurance in the years the law had one.
    const double sick = c.law->Value("employerSocialRateSick", year, month);
    if (sick > 0 && static_cast<long double>(c.company.sicknessRate) > 3) c.employerSocialRate = sick;
    c.smallScaleLimit = c.law->Value("smallScaleLimit", year, month);
}

Status ClearLevyAmounts() {
    const std::string path = DataPath(std::string(kLevyFile));
    ScopedDataLock lock(path, "W");
    std::vector<tLevyAccount> levies;
    if (Status s = ReadRecords(path, levies); !s) return s;
    for (tLevyAccount& l : levies) {
        l.amount = 0;
        l.month = 0;
    }
    return ReplaceWhole(path, BytesOf(levies));
}

Status ArchiveMonth(const tClosingContext& c) {
    const std::string year = c.period.year.str(), month = TwoDigits(c.Month());
    // The archives of the month are made once: the leave of agreement
    // workers changes the employees afterwards, and a closing killed in it
    // does not copy them again.
    const std::string mark = DataPath(std::string(kArchiveMark));
    std::string done;
    if (Status s = ReadBytes(mark, done); !s) return s;
    if (done == month + year) return Status{};
    // The month's gross-wage lines go to their archive. Once renamed they
    // are not there any more: a step done again leaves the archive as it is.
    {
        const std::string lines = DataPath("Mzhm.dta"), archive = DataPath("Mzhm" + year + ".0" + month);
        ScopedDataLock lock(DataPath("mzhm.dta"), "W");
        if (os::Exists(HostPath(lines))) {
            if (int rc = os::ReplaceFile(HostPath(lines), HostPath(archive)))
                return Status::Failed("Chyba "_cp + std::to_string(rc) + " při přejmenování na soubor "_cp +
                                      FileNameOf(archive));
        }
        WriteProtocol(" Přejmenování Mzhm.dta na Mzhm"_cp + year + ".0" + month);
    }
    {
        ScopedDataLock lock(DataPath("mlnar.dta"), "W");
        if (Status s = CopyInPlace(DataPath("Mlnar.dta"), DataPath("Mlnr" + year + ".dta")); !s) return s;
        WriteProtocol(" Překopírování Mlnr.dta na Mlnr"_cp + year + ".dta");
    }
    const std::string employees = DataPath(std::string(kCurrentEmployeeFile));
    {
        ScopedDataLock lock(employees, "W");
        if (Status s = CopyInPlace(employees, DataPath("Mzpr" + year + ".dta")); !s) return s;
        WriteProtocol(" Překopírování pr2000.dta na Mzpr"_cp + year + ".dta");
    }
    if (month == "12") {
        // The year's changes of working conditions and the average daily
        // hours begin anew with the next year.
        ScopedDataLock lock(employees, "W");
        std::vector<tEmployee> records;
        if (Status s = ReadRecords(employees, records); !s) return s;
        JournalAction action("prosinec");
        const std::string blank(70, ' ');
        for (std::size_t i = 0; i < records.size(); ++i) {
            tEmployee r = records[i];
            r.conditionsChange = blank;
            r.avgDailyHours = blank;
            if (std::memcmp(&r, &records[i], sizeof r) != 0)
                action.WriteRecord(employees, static_cast<std::int32_t>(i + 1), r);
        }
        if (!action.Empty())
            if (Status s = action.Commit(); !s) return s;
    }
    if (month == "01") {
        // The year's sums of keys 317 and 321 belong to report items whose
        // six-digit IDs do not fit the five places of an item: cut, both
        // would be one item and the second would overwrite the first. They
        // are not written until the report settles their IDs.
        WriteProtocol(" Položky 100311 (klíč 317) a 100312 (klíč 321) se do "_cp + JmhzMonthFileName(c.Year(), 1) +
                      " nezapisují: ID položky má jen pět míst."_cp);
        // The certificates' items of the year whose archives were just
        // written; made again, they give the same file.
        if (const auto* items = Modules().Find(handover::kCertificateItems))
            if (Status s = (*items)(c.Year(), c.Year()); !s) return s;
    }
    // The working-time account's year file goes to its archive at the
    // account's end.
    const std::string account = DataPath("mzkpdnar.dta"), parameters = DataPath("MZKPD_PAR.DTA");
    if (os::Exists(HostPath(account)) && StrToIntLoose(ParGet(parameters, "mesk")) == c.Month() &&
        StrToIntLoose(ParGet(parameters, "rokk")) == c.Year()) {
        const std::string from = ParGet(parameters, "rokz");
        const std::string archive = "mzkpd" + ParGet(parameters, "mesz") + from.substr(0, 1) + "." +
                                    (from.size() > 1 ? from.substr(1, 3) : std::string());
        if (int rc = os::ReplaceFile(HostPath(account), HostPath(DataPath(archive))))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při přejmenování na soubor "_cp + archive);
    }
    CloseLookupsAndFlush();
    return ReplaceWhole(mark, month + year);
}

Status StoreAgreementLeave(const tClosingContext& c) {
    const std::string employees = DataPath(std::string(kCurrentEmployeeFile));
    ScopedDataLock lock(employees, "W");
    std::vector<tEmployee> records;
    if (Status s = ReadRecords(employees, records); !s) return s;
    TfMzNar& record = fMzNar();
    ScopeExit finish([&] { record.Finish(); });
    // The hours come from the record: one that cannot be read stops the
    // step before anything is stored.
    for (Status& s : record.OpenList("mlnar.dta"))
        if (!s) return std::move(s);
    tAgreementLeaveRun run;
    run.year = c.Year();
    run.law = c.law;
    run.record = &record;
    OpenReport(kAgreementLeaveReport, kAgreementLeaveReportWidth);
    PrintAgreementLeaveHeader(run);
    // Every worker's hours go in together: a step done again after a kill
    // finds the records as they were or as they are to be.
    JournalAction action("dovdoh");
    const tRecordTable::ReadAhead scan = record.ReadInSequence();
    for (std::size_t i = 0; i < records.size(); ++i) {
        tEmployee r = records[i];
        if (!IsAgreementWorker(r.activityKind.view())) continue;
        r.newLeaveHours = AgreementLeaveText(ComputeAgreementLeave(run, r));
        if (!run.failure) break;
        if (std::memcmp(&r, &records[i], sizeof r) != 0)
            action.WriteRecord(employees, static_cast<std::int32_t>(i + 1), r);
    }
    CloseReport();
    if (!run.failure) return run.failure;
    if (!action.Empty())
        if (Status s = action.Commit(); !s) return s;
    ParFlush();
    ShowReport(kAgreementLeaveReport);
    ShowReport("prot_prohl");
    return Status{};
}

TfMZNR::TfMZNR() : steps(DeliveredClosingSteps()) {}

bool TfMZNR::SetStep(char letter) {
    if (c_.stopFlag == 0) {
        c_.period.stage = "NR";
        c_.period.step = letter;
    }
    return WriteStage(c_.period);
}

bool TfMZNR::FormActivate(const tProcessingStage& stage) {
    if (runOnce_) return false;
    runOnce_ = true;
    // One closing at a time: a second station is told who closes and does
    // nothing.
    const std::string lock = DataPath(std::string(kClosingLock));
    if (const std::string elsewhere = ClosingOnAnotherStation(); !elsewhere.empty()) {
        ShowMessage(elsewhere);
        return false;
    }
    const LockResult locked = LockDataFile(lock, "W");
    if (locked == LockResult::GaveUp) return false;
    ScopeExit unlock([&] {
        if (locked == LockResult::Granted) UnlockDataFile(lock);
    });
    c_.period = stage;
    const bool ended = Process();
    CloseLookupsAndFlush();
    return ended;
}

bool TfMZNR::Process() {
    // The state as it is now: another station may have gone on meanwhile.
    if (!FinishJournals() || !ReadOrCreateStage(c_.period)) return false;
    if (c_.period.stage.view() != "NR") return false;
    if (c_.period.step == 'P') return true;
    c_.stopFlag = 0;
    // Each press of the closing is a run of its own: the transfer's answer
    // of an earlier run is not taken for this one's.
    c_.antivirusClaimed = false;
    c_.antivirusKnown = false;
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.error());
        return false;
    }
    c_.law = table.value();
    // Nothing is written when the list of the payroll-sheet keys cannot be
    // used: the clean-up would take every permanent standing item for one
    // of the month.
    if (Status keys = FillClosingKeys(c_); !keys) {
        ShowMessage(keys.error());
        return false;
    }
    // Nor while a file the steps read is damaged or uses a key the list
    // does not hold: a later step would refuse it after the earlier ones
    // committed the month. A resumed closing checks again before its step.
    if (Status inputs = CheckClosingInputs(c_.Month(), c_.Year(), c_.keyKnown); !inputs) {
        ShowMessage(inputs.error());
        return false;
    }
    TfMzFma& company = fMzFma();
    company.LoadCompany();
    company.EditRecord();
    if (company.GetRowCount() >= 1) company.ReadRecord(1);
    c_.company = company.Record();
    company.KeyF5(0);
    company.Finish();
    SetPeriodYear(c_.period.year.view());
    TellPastLastYear(*c_.law, c_.Year());
    SetClosingYearValues(c_);

    const bool books = ClosingKeepsBooks();
    for (const ClosingStep& s : steps) {
        if (c_.period.step != s.letter) continue;
        c_.stopFlag = 0;
        if (!RunProcessStep(s, c_, books, [this](char l) { return SetStep(l); })) {
            c_.stopFlag = 1;
            return false;
        }
    }
    return c_.period.step == 'P';
}

TfMZNR& fMZNR() {
    static TfMZNR window;
    return window;
}

void InstallMonthClosing() {
    InstallCategoryReport();
    Modules().Register(handover::kMonthClosing, [](const tProcessingStage& stage) {
        TfMZNR& w = fMZNR();
        w.ClearRunOnce();
        return w.FormActivate(stage);
    });
    Modules().Register(handover::kMonthClosingInputs, [](const tProcessingStage& stage) {
        Result<SheetKeyTable> table = LoadSheetKeyTable();
        if (!table) return table.error();
        const Status inputs = CheckClosingInputs(StrToIntLoose(stage.month.view()), StrToIntLoose(stage.year.view()),
                                                table.value().present);
        return inputs ? std::string() : inputs.error();
    });
}

}  // namespace zido

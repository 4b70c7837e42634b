#include "reports/MZOPIS20.h"

#include <vector>

#include "closing/ClosingFiles.h"
#include "employees/PR.h"
#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "reports/MZOPIS.h"
#include "reports/ReportSteps.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/JmhzItem.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/pozri/Pozri_print.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

std::string CertYearText(int year) { return FormatNumZero("@@@@", Real48(year)); }

struct tCertificateRun {
    tCertificateRun(const tCertificateRunChoice& c, const tCertificatePrintContext& x, EmployeeLookup& e,
                    const SettlementLookup& s, tJmhzItemStore* i)
        : choice(c), context(x), employees(e), settlement(s), items(i) {
        for (const std::string& p : c.marked) marked.insert(UpperCz(p));
    }

    const tCertificateRunChoice& choice;
    const tCertificatePrintContext& context;
    EmployeeLookup& employees;
    const SettlementLookup& settlement;
    tJmhzItemStore* items;  // the preview's, else none
    std::set<std::string> marked;  // upper-cased
    std::vector<tCertificateIndexEntry> index;
    int page = 0;
    bool childrenNoted = false, productsNoted = false;

    bool Certified(std::string_view personalNo) const {
        switch (choice.who) {
        case tCertificateRunChoice::Who::kAll: return true;
        case tCertificateRunChoice::Who::kMarked: return marked.count(UpperCz(personalNo)) != 0;
        default: return false;
        }
    }

    void Employee(std::string_view personalNo, const tCertificateMonths& months) {
        const bool preview = items != nullptr;
        const bool certified = choice.who != tCertificateRunChoice::Who::kNobody && (preview || Certified(personalNo));
        if (!certified) return;
        tEmployee e{};
        if (const tEmployee* found = employees.Find(personalNo)) e = *found;
        else e.personalNo = personalNo;
        const tCertificateValues v = CertifyEmployee(months, e, settlement.Find(personalNo), choice.year);
        if (preview)
            for (const tCertificateItem& i : CertificateItems(v))
                items->SetItem({.employee = personalNo, .child = "", .itemId = i.itemId, .value = i.value});
        ++page;
        tCertificateIndexEntry entry{};
        entry.name = e.name.view().substr(0, 25);
        entry.personalNo = personalNo;
        entry.page = page;
        index.push_back(entry);
        WriteCertificateLines(v, e, context, page, [](std::string_view line) { ReportLine(line); });
        if (choice.year < 2013) return;
        if (!childrenNoted && !v.childLines.empty()) {
            childrenNoted = true;
            ShowMessage(kChildrenNote);
        }
        if (!productsNoted && v.Sum(319) + v.Sum(318) > 0) {
            productsNoted = true;
            ShowMessage(kProductsNote);
        }
    }
};

// The employees marked with Insert in the employee list of the year.
std::set<std::string> MarkedCertificateEmployees(const std::string& file) {
    ShowMessage("Označte v následujícím seznamu klávesou Insert pracovníky, kterým se má vystavit potvrzení."_cp);
    TfPr& list = fPr();
    list.OpenList(file);
    list.SetHelpLine(" Mezera=oprav pracovníka   Insert=označ pracovníka    Esc=jdi pryč"_cp);
    list.Redraw();
    for (;;) {
        list.ShowModal();
        if (list.PickedRecord() < 1 || os::EndRequested()) break;
    }
    std::set<std::string> marked;
    for (const ShownRow row : list.MarkedRows()) {
        list.ReadShownEmployee(row);
        marked.insert(list.Record().personalNo.str());
    }
    list.Finish();
    return marked;
}

}  // namespace

std::string CertificatePreviewFile(int year) { return "JHZALD" + CertYearText(year) + ".DTA"; }

std::string CertificateTodayLong() {
    const os::DateTime now = os::CurrentClock().Now();
    return FormatNumZero("@@", Real48(now.day)) + "." + FormatNumZero("@@", Real48(now.month)) + "." +
           CertYearText(now.year);
}

std::string CertificateYearNote(int year) {
    if (year == 2005)
        return "Pokud nebyly (nebudou) všechny příjmy vyplaceny do 31.1.2006, musíte nejdříve jejich výši doplnit přes akci Roční vyúčtování daní za rok 2005"_cp;
    if (year < 2006) return {};
    const std::string y = CertYearText(year);
    return "Pokud nebyly (nebudou) všechny příjmy vyplaceny do 31.1."_cp + CertYearText(year + 1) +
           " musíte nejdříve jejich výši doplnit přes akci Roční vyúčtování daní za rok"_cp + y + "." +
           " Pokud po 31.1."_cp + y + " byly doplaceny mzdy z minulého roku,"_cp +
           " musíte také jejich výši doplnit přes akci Roční vyúčtování daní za rok "_cp + y + ".";
}

Result<tCertificateRunOutcome> WriteIncomeCertificates(const tCertificateRunChoice& choice,
                                                       const tCertificatePrintContext& context) {
    const tYearContext files = YearContextOf(choice.year, YearFiles::Archives);
    SettlementLookup settlement;
    if (Status s = settlement.Open(DataPath(files.settlementFile), choice.year); !s) return s;
    // The cumulative record is checked whole before anything is begun.
    const std::string cumulativePath = DataPath(files.cumulativeFile);
    if (Status s = CheckWholeRecords(cumulativePath, sizeof(tCumulativeItem)); !s) return s;
    const bool preview = choice.action == CertificateAction::kPreview;
    const std::string itemPath = DataPath(CertificatePreviewFile(choice.year));
    tJmhzItemStore items;
    if (preview) {
        // Begun anew: the run's own items alone.
        if (Status s = items.OpenItems(itemPath); !s) return s;
        items.Clear();
    }
    ScopedDataLock cumulativeLock(cumulativePath, "R");
    // One station at a time builds the index.
    const std::string indexPath = DataPath(std::string(kCertificateIndexFile));
    ScopedDataLock indexLock(indexPath, "W");
    EmployeeLookup employees;
    if (Status s = employees.Open(files.employeeFile); !s) return s;

    tCertificateRun run(choice, context, employees, settlement, preview ? &items : nullptr);
    OpenReport(kCertificateReport, 80);
    if (Status s = ForEachCertificateEmployee(
            cumulativePath, [&run](std::string_view pno, const tCertificateMonths& months) { run.Employee(pno, months); });
        !s) {
        DropReport();
        return s;
    }

    tCertificateRunOutcome outcome;
    outcome.printed = static_cast<int>(run.index.size());
    if (Status s = ReplaceWhole(indexPath, BytesOf(run.index)); !s) {
        DropReport();
        return s;
    }
    if (run.index.empty()) {
        ReportLine("Nárust ML - den: "_cp + TodayText());
        ReportLine("Nejsou data");
    } else if (Status s = PrintCertificateIndex(indexPath, run.page); !s) {
        outcome.indexFailure = s.error();
    }
    CloseReport();
    if (preview) {
        if (Status s = ReplaceWhole(itemPath, items.BytesView()); !s) return s;
    }
    return outcome;
}

void TfMZOPIS20::delej() {
    tYearChoiceRule rule;
    rule.chosen = [](int year) {
        if (const std::string note = CertificateYearNote(year); !note.empty()) ShowMessage(note);
    };
    if (!YearChoice(20, 10, rule)) return;
    tCertificateRunChoice choice;
    choice.year = ChosenYearContext().year;
    const DialogHelp help = [](int, std::string&) { ShowMessage("volba 2 způsobí předplnění dat pro JMHZ"_cp); };
    const int action = ChooseFromList(
        20, 10, help, {"Vytvořit tiskopisy s potvrzením"_cp, "Vytvořit předběžně jen k nahlédnutí data pro JMHZ"_cp},
        "VYBERTE AKCI");
    if (action == 2) {
        choice.action = CertificateAction::kPreview;
    } else if (action != 1) {
        choice.who = tCertificateRunChoice::Who::kNobody;
    } else {
        const int who = ChooseFromList(20, 10, NoHelp, {"všechny "_cp, "vybrané"_cp}, " Potvrzení pro "_cp);
        if (who == 2) {
            choice.who = tCertificateRunChoice::Who::kMarked;
            choice.marked = MarkedCertificateEmployees(YearEmployeeFile());
        } else if (who != 1) {
            choice.who = tCertificateRunChoice::Who::kNobody;
        }
    }

    tCertificatePrintContext context;
    context.year = choice.year;
    context.company = fMZOPIS().Context().companyRecord;
    if (const Result<const LegalYears*> law = DeliveredLegalYears(); law) {
        const double rate = law.value()->Value("employerSocialRate", choice.year);
        if (rate > 0) context.employerSocialRate = rate;
    }
    context.todayLong = CertificateTodayLong();

    const Result<tCertificateRunOutcome> run = WriteIncomeCertificates(choice, context);
    if (!run) {
        ShowMessage(run.error());
        return;
    }
    if (!run.value().indexFailure.empty()) ShowMessage(run.value().indexFailure);
    {
        ScopedPrintFontHeight height(kCertificateFontHeight);
        ShowReport(kCertificateReport);
    }
    if (choice.action != CertificateAction::kPreview) return;
    const auto* open = Modules().Find(handover::kUnifiedItems);
    if (!open) {
        ShowNotAvailable(kCertificateItemWindow);
        return;
    }
    // '=' makes the path the item window's file exactly as given.
    if (TfRol* window = (*open)("=" + DataPath(CertificatePreviewFile(choice.year)))) {
        window->ShowModal();
        window->Finish();
    }
}

TfMZOPIS20& fMZOPIS20() {
    static TfMZOPIS20 window;
    return window;
}

}  // namespace zido

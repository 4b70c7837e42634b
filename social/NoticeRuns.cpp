// The runs over the notices of the register: the print menu (the form
// pages, the transcripts and the list) and the registration items of the
// unified report.
#include <unordered_map>

#include "employees/EmployeeScramble.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "social/MzSocP09.h"
#include "social/NoticePages.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPage.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

namespace {

constexpr int kReportWidth = 132;
// A transcript begins a page when fewer lines than this are left.
constexpr int kTranscriptRoom = 18;
constexpr int kTranscriptLines = 21;

enum PrintChoice {
    kAllWithForm = 1,
    kMarkedWithForm,
    kAllPreprinted,
    kMarkedPreprinted,
    kTranscriptAll,
    kTranscriptMarked,
    kList,
};

bool MarkedOnly(int choice) {
    return choice == kMarkedWithForm || choice == kMarkedPreprinted || choice == kTranscriptMarked || choice == kList;
}

void NoticePageBreak(int& lines) {
    ReportLine(std::string(1, kReportFormFeed));
    lines = 0;
}

}  // namespace

NoticeCheck TfMzSocP09::FillPrintPages() {
    const NoticeCheck check = CheckNotice(rec_, PreparationDate);
    Tell(check.messages);
    const NoticePageValues values = NoticePages(rec_, NoticeCompanyData(), PreparationDate);
    for (const auto& [name, value] : values.page1) fmzcssz_po().SetField(name, value);
    for (const auto& [name, value] : values.page2) fmzcssz2022_2_po().SetField(name, value);
    return check;
}

void TfMzSocP09::KeyF7(int) {
    const int choice = ChooseFromList(10, 10, NoHelp,
                                      {"Tisk všech včetně formulářů"_cp, "Tisk jen označených včetně formulářů"_cp,
                                       "Tisk všech do předtištěných formulářů"_cp,
                                       "Tisk jen označených do předtištěných formulářů"_cp, "Opis všech"_cp,
                                       "Opis označených"_cp, "Tisk seznamu "},
                                      "");
    PrintRun(choice);
}

void TfMzSocP09::PrintRun(int choice) {
    if (choice < kAllWithForm || choice > kList) return;
    // A transcript carries the date of preparation as it stands: one that is
    // no day is refused as the form's print refuses it, naming its box.
    if (choice == kTranscriptAll || choice == kTranscriptMarked) {
        const std::string prepared = PreparationDayShown(PreparationDate);
        if (BoxDateRefused(BoxKind::kDottedDate, prepared)) {
            ShowMessage(NoDayRefusal(fmzcssz_po().BoxNamed("edatum"), prepared) + ", tisk nebyl proveden."_cp);
            return;
        }
    }
    const bool report = choice >= kTranscriptAll;
    if (report) OpenReport(choice == kTranscriptAll ? "MZNP_VSE" : choice == kTranscriptMarked ? "MZNP_VYB" : "MZNP_SEZ",
                           kReportWidth);
    const int pageLength = Settings().PageLines;
    int lines = 100;
    IncludedCount = 0;
    ReopenFile();
    for (const ShownRow shown : RowsToActOn(MarkedOnly(choice) ? RowScope::kMarked : RowScope::kAll)) {
        const int row = shown.n;
        ReadRecord(row);
        if (NoticeDeleted(rec_)) continue;
        // A form on paper may be printed with a date that is none: it is
        // completed by hand before it is signed, and the check has named
        // the date.
        const int check = FillPrintPages().code;
        // Each notice on the form of its own dates.
        NoticeFormVersionValue = NoticeFormVersion(rec_);
        if (NoticeFormVersionValue == 2022) {
            CopyControlTexts(fmzcssz_po(), fmzcssz2022_po());
            CopyControlTexts(fmzcssz_po(), fmzcssz2022_2_po());
        }
        if (check != 0 && !AskYesNo(0, 0, "Zařadit do zpracování i s chybou ?"_cp)) continue;
        ++IncludedCount;
        if (choice <= kMarkedPreprinted) {
            const bool withForm = choice == kAllWithForm || choice == kMarkedWithForm;
            if (NoticeFormVersionValue == 2009) {
                fmzcssz_po().WithFormImage = withForm;
                fmzcssz_po().PrintPage();
            } else {
                fmzcssz2022_po().WithFormImage = withForm;
                fmzcssz2022_2_po().WithFormImage = withForm;
                fmzcssz2022_po().PrintPage();
                fmzcssz2022_2_po().PrintPage();
            }
        } else if (choice == kList) {
            if (pageLength < lines) {
                ReportLine(std::string(1, kReportFormFeed));
                ReportLine(CustomerName());
                ReportLine(Spaces(30) + "SEZNAM " + Spaces(30) + "Datum :" + TodayText());
                ReportLine("");
                lines = 3;
            }
            ReportLine(NoticeListLine(rec_, IncludedCount));
            ++lines;
        } else {
            if (lines >= pageLength - kTranscriptRoom) NoticePageBreak(lines);
            for (const std::string& line :
                 NoticeTranscript(rec_, NoticeCompanyData(), PreparationDate, IncludedCount))
                ReportLine(line);
            lines += kTranscriptLines;
        }
    }
    if (!report) return;
    CloseReport();
    ShowReport(choice == kTranscriptAll ? "MZNP_VSE" : choice == kTranscriptMarked ? "MZNP_VYB" : "MZNP_SEZ");
}

void TfMzSocP09::FieldF7(int) {
    EditorsToValues();
    PackFields();
    FillPrintPages();
    NoticeFormVersionValue = NoticeFormVersion(rec_);
    if (NoticeFormVersionValue == 2009) {
        fmzcssz_po().ShowPage();
        return;
    }
    CopyControlTexts(fmzcssz_po(), fmzcssz2022_po());
    CopyControlTexts(fmzcssz_po(), fmzcssz2022_2_po());
    fmzcssz2022_po().ShowPage();
    fmzcssz2022_2_po().ShowPage();
}

void TfMzSocP09::KeyCtrlF7(int) {
    const int answer = ChooseFromList(10, 10, NoHelp,
                                      {"Všechny pracovníky"_cp, "Jen označé pracovníky"_cp, "Nic"},
                                      "Zařaď do souboru pro odeslání na OSSZ"_cp);
    RegistrationRun(answer);
}

void TfMzSocP09::RegistrationRun(int answer) {
    // The item file holds only the last run's items.
    const std::string itemsPath = DataPath(std::string(kRegistrationItemFile));
    if (int rc = WriteWholeFile(itemsPath, ""); rc != 0) {
        ShowMessage(FileError(" zapisuje soubor: ", itemsPath, rc));
        return;
    }
    IncludedCount = 0;
    if (answer != 1 && answer != 2) return;

    std::vector<tEmployee> employees;
    {
        const std::string path = DataPath(std::string(kCurrentEmployeeFile));
        ScopedDataLock reading(path, "R");
        ReadWholeRecords(path, employees);
    }
    if (ScrambleSwitch())
        for (tEmployee& e : employees) UnscrambleEmployee(e);
    std::unordered_map<std::string, const tEmployee*> byNumber;
    for (const tEmployee& e : employees) byNumber.try_emplace(UpperCz(CutBlanks(e.personalNo.view())), &e);
    std::vector<tEmployeeAddendum> addenda;
    ReadWholeRecords(DataPath(std::string(kEmployeeAddendumFile)), addenda);
    std::unordered_map<std::string, const tEmployeeAddendum*> addendumOf;
    for (const tEmployeeAddendum& d : addenda) addendumOf.try_emplace(UpperCz(CutBlanks(d.personalNo.view())), &d);

    const tFirmReportData company = NoticeCompanyData();
    tJmhzItemStore store;
    ReopenFile();
    for (const ShownRow shown : RowsToActOn(answer == 2 ? RowScope::kMarked : RowScope::kAll)) {
        const int row = shown.n;
        ReadRecord(row);
        if (NoticeDeleted(rec_)) continue;
        // A notice without the day of its event or its birth date is not put
        // to the question: the writer refuses it, the check has named the
        // date, and the notice is not counted.
        const NoticeCheck check = FillPrintPages();
        if (!check.datesMissing && check.code != 0 && !AskYesNo(0, 0, "Zařadit do zpracování i s chybou ?"_cp))
            continue;
        const std::string key = UpperCz(CutBlanks(rec_.personalNo.view()));
        const auto e = byNumber.find(key);
        const auto d = addendumOf.find(key);
        const Status written = WriteRegistrationItems(store, {.notice = rec_,
                                                              .employee = e == byNumber.end() ? nullptr : e->second,
                                                              .addendum = d == addendumOf.end() ? nullptr : d->second,
                                                              .company = company,
                                                              .preparationDate = PreparationDate,
                                                              .itemNo = IncludedCount + 1});
        if (!written) {
            ShowMessage(NoticeLeftOutMessage(rec_));
            continue;
        }
        ++IncludedCount;
        if (e == byNumber.end()) ShowMessage("Nenalezeno osč : "_cp + rec_.personalNo.str());
    }
    // Written beside the old file and put in its place in one step.
    if (int rc = WriteWholeFile(itemsPath, store.BytesView()); rc != 0) {
        ShowMessage(FileError(" zapisuje soubor: ", itemsPath, rc));
        return;
    }

    // The XML is the unified report's builder's; until it is there the item
    // file stays for it.
    const auto* build = Modules().Find(handover::kBuildRegistration);
    if (!build) {
        ShowNotAvailable(kRegistrationBuilderCaption);
        return;
    }
    const std::optional<XmlOutput> out =
        AskXmlOutput({.keyPrefix = "PRSOCPJMHZ",
                      .caption = "UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU XML - JMHZ)"_cpv,
                      .shownName = kRegistrationFileName,
                      .blankName = kRegistrationFileName,
                      .written = {".xml", ".ZIP"}});
    if (!out) return;
    auto run = *build;
    if (const Status built = run(itemsPath, out->file); !built) {
        if (!built.error().empty()) ShowMessage(built.error());
        return;
    }
    OfferSubmission("Vytvořen soubor "_cp + out->file + " - " +
                        RemoveBlanks(FormatNum("#####", Real48(static_cast<long double>(IncludedCount)))) + " prac.",
                    "Načíst přes e-portál ČSSZ "_cp);
}

TfMzSocP09& fMzSocP09() {
    static TfMzSocP09 window;
    return window;
}

void InstallEmploymentNotices() {
    Modules().Register(handover::kOpenNotices, [](std::string_view file) -> TfRol* {
        if (!fMzSocP09().OpenNotices(file)) return nullptr;
        return &fMzSocP09();
    });
}

}  // namespace zido

// The employer's bulk notice to a health insurer.
#include "health/BulkNotice.h"

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "employees/Employee.h"
#include "employees/PR.h"
#include "health/BulkNoticePages.h"
#include "health/BulkNoticeRules.h"
#include "platform/os/end_request.h"
#include "registers/MzFma.h"
#include "registers/Splitters.h"
#include "registers/ZdravPoj.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "ui/base/FormPage.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Writes the employees to be notified to one insurer for one month as numbered slots of a key file
// and shows them sheet by sheet on a notice page. RunBulkNotice drives the steps: insurer, month,
// a counting pass that fixes the number of sheets, a writing pass, the last sheet, and the
// clearing of income marks on request. NoticeRun carries the page kind and the slot and sheet
// counters between them. The insurer's heading has to be settled before the key file is touched,
// because it decides which file is used.
struct HeadingRow {
    std::string_view words[2];
    std::string_view line1, line2, line3, code;
};
// Searched from the top, and the first row with a matching word wins, so a row's place counts as
// much as its words. The words are capitals without diacritics because the name is brought to that
// form before it is compared.
const HeadingRow kHeadings[] = {
    {{"HUT", "CES"}, "   Česká průmyslová     "_cpv, "           zdravotní                           ."_cpv,
     "           pojišťovna       "_cpv, "kód 2 0 5"_cpv},
    {{"OBOR", {}}, "   Oborová zdravotní  "_cpv, "       pojišťovna       "_cpv,
     ".                                  .", "kód 2 0 7"_cpv},
    {{"VOJ", {}}, " Vojenská zdravotní  "_cpv, "       pojišťovna       "_cpv, "   České republiky           ."_cpv,
     "kód 2 0 1"_cpv},
    {{"MET", {}}, "   METAL-ALIANCE       ", "zdravotní pojišťovna  "_cpv, ".                                    .",
     "kód 2 1 7"_cpv},
    {{"NAR", {}}, "   Česká národní       "_cpv, "zdravotní pojišťovna    "_cpv,
     ".                                  .", "kód 2 2 2"_cpv},
    {{"REVIR", {}}, "  REVÍRNÍ BRATRSKÁ  "_cpv, "        POKLADNA       ", ".                                     .",
     "kód 2 1 3"_cpv},
    {{"AGEL", {}}, "             AGEL   ", " zdravotní pojišťovna  "_cpv, ".                                     .",
     "kód 2 2 7"_cpv},
    {{"SKODA", {}}, "   ZAMĚSTNANECKÁ  "_cpv, "       POJIŠŤOVNA "_cpv, "          ŠKODA              ."_cpv,
     "kód 2 0 9"_cpv},
    {{"MIN", {}}, "  Zdravotní pojišťovna "_cpv, "MINISTERSTVA VNITRA ČR"_cpv, {}, "kód 2 1 1"_cpv},
    {{"MEDIA", {}}, "         MEDIA        ", "zdravotní pojišťovna  "_cpv, ".                                    .",
     "kód 2 2 8"_cpv},
};

// The keys of one slot.
const char* const kSlotKeys[] = {"k",  "rc",   "rczl", "prijm", "jm",  "adr", "cp",
                                 "cor", "psz", "psz@2", "obec",  "dat", "me",  "ro"};

// The run's state: the page kind, the key file, the line counter and sheets.
struct NoticeRun {
    // 1 takes the lines from the employees, 2 from rows marked by hand, 3 shows what was stored
    // last, 4 shows the empty form.
    int choice = 0;
    // Stays at this value when the insurer list is left without a choice; it is still the number
    // the employees are compared with.
    std::string insurerNo = "-9";
    bool branch = false;   // the branch insurer's page
    bool ministry = false; // the interior ministry's insurer's page
    // The next slot to write, 1 to 4; 5 means the sheet is full but not yet shown.
    int slot = 1;
    int sheet = 1;
    // Known only after the counting pass; stays 0 when nothing is prepared.
    int sheets = 0;
    // Set in the counting pass when an employee of the insurer has an income to report; without it
    // the closing question is not asked.
    bool incomeMarked = false;
    // The ministry's page has no file of its own: it shares the general one.
    // TfBulkNoticePage::ValueFile makes the same choice, and the two must agree or a page would
    // read a file this run did not write.
    std::string File() const {
        return DataPath(std::string(branch ? kBranchBulkNoticeFile : kBulkNoticeFile));
    }
    // The branch flag is tested first, so it wins if both flags are set.
    TfBulkNoticePage& Page() const { return branch ? fMZHrOZP() : ministry ? fMZHrzpmv() : fMZHrO(); }
};

// The slots of the key file emptied and the page of the kind filled from
// the file, its sheet count and number emptied.
void ClearSlots(const NoticeRun& run) {
    // Only the 14 keys of each of the four slots are emptied, 56 in all; the header keys of the
    // file stay for the next sheet.
    const std::string file = run.File();
    for (int n = 1; n <= 4; ++n)
        for (const char* key : kSlotKeys) ParSet(file, BulkNoticeSlotKey(key, n), "");
    // The page is read again after the clearing, so its header boxes show what the file holds. The
    // sheet count and number are then blanked on the page alone; the file keeps both.
    TfBulkNoticePage& page = run.branch ? fMZHrOZP() : fMZHrO();
    page.LoadValues();
    SetPageText(page, "pl", "");
    SetPageText(page, "list", "");
}

// Expects slot to be 1 to 4; the caller shows a full sheet first. Moves on to the next slot when
// the line is written.
void WriteLine(NoticeRun& run, const BulkNoticeLine& l) {
    const std::string file = run.File();
    // Paired with kSlotKeys by position. A value added or moved here needs the same change there,
    // or texts land in the wrong boxes.
    const std::string values[] = {l.k, l.rc, l.rczl, l.prijm, l.jm, l.adr, l.cp, l.cor, l.psz, l.psz2, l.obec,
                                  l.dat, l.me, l.ro};
    for (std::size_t i = 0; i < std::size(kSlotKeys); ++i) ParSet(file, BulkNoticeSlotKey(kSlotKeys[i], run.slot), values[i]);
    ++run.slot;
}

// A full sheet shown, its slots cleared, the next sheet begun.
void FinishNoticeSheet(NoticeRun& run) {
    // The order matters: the keys are flushed, then the page is shown until the user closes it,
    // and only then are the slots cleared. Clearing earlier would show an empty sheet. The sheet
    // count needs no rewriting, since its key is not among those cleared.
    ParFlush();
    run.Page().ShowSheet(run.choice == 4);
    ClearSlots(run);
    ++run.sheet;
    ParSet(run.File(), "list", FormatNum("###", Real48(run.sheet)));
    run.slot = 1;
}

// Needs the run's page kind settled, as File() depends on it, and has to run before ClearSlots,
// which reads the page back from the file.
void WriteHeader(const NoticeRun& run, const BulkNoticePeriod& period) {
    const tCompany c = LoadCompanyRecord();
    const std::string file = run.File();
    const SplitStreetParts street = SplitStreet(c.street.view());
    const std::string psc = CutBlanksRight(c.postCode.view());
    ParSet(file, "nazev", CutBlanksRight(c.companyName.view()));
    ParSet(file, "ulice", CutBlanksRight(street.streetName));
    ParSet(file, "cp", CutBlanksRight(street.houseNo));
    // The post code is split over two boxes: "11000" gives "110" and "00". The length test in the
    // second part keeps substr from throwing on a code shorter than three characters.
    ParSet(file, "psc", FitText(psc, 3));
    ParSet(file, "psc2", FitText(psc.size() > 3 ? psc.substr(3) : std::string(), 2));
    ParSet(file, "obec", CutBlanksRight(c.town.view()));
    ParSet(file, "ico", c.ico.str());
    ParSet(file, "tel", CutBlanksRight(c.phone.view()));
    ParSet(file, "ome", FormatNumZero("@@", period.month));
    ParSet(file, "orok", FormatNumZero("@@@@", period.year));
    ParSet(file, "list", FormatNum("##", Real48(run.sheet)));
}

// The month of the notice, offered from the processing stage; asked again
// while it is no month of the year. Nothing when the dialog is left.
std::optional<BulkNoticePeriod> AskNoticePeriod() {
    // The offer when the stage file can't be read or is shorter than one record: January of the
    // current year. Characters 6 and 7 of today's text are the year's last two digits, so "26"
    // becomes 2026.
    std::string month = "01", year = FormatNumZero("@@@@", 2000 + StrToIntLoose(TodayText().substr(6, 2)));
    if (std::string bytes; ReadWholeFile(DataPath(kStageFile), bytes, 4096) == 0 &&
                           bytes.size() >= sizeof(tProcessingStage)) {
        tProcessingStage stage;
        std::memcpy(&stage, bytes.data(), sizeof stage);
        month = stage.month.str();
        year = stage.year.str();
    }
    // Also ends when the program is asked to close, so a month that is refused again and again
    // can't hold up the shutdown.
    while (!os::EndRequested()) {
        if (!AskValues(10, 10, NoHelp, {"                měsíc : "_cp, month, "                  rok  ", year},
                       "Hlášení za období "_cp))
            return std::nullopt;
        // The typed values replace the offered ones, so after a refusal the dialog comes back with
        // what the user entered.
        month = DialogResults(1);
        year = DialogResults(2);
        if (auto p = ParseBulkNoticePeriod(month, year)) return p;
        ShowMessage("Období "_cp + CutBlanks(month) + "/" + CutBlanks(year) +
                    " není měsíc roku: měsíc 1 až 12, rok čtyřmi číslicemi."_cp);
    }
    return std::nullopt;
}

// Fills the addressee boxes of the general page, whichever page is used later, and sets the run's
// branch flag, on which File() and Page() depend.
void SetInsurerHeading(NoticeRun& run, std::string_view name) {
    TfBulkNoticePage& page = fMZHrO();
    const InsurerHeading h = InsurerHeadingOf(name);
    run.branch = h.branch;
    const std::pair<const char*, const std::string*> boxes[] = {
        {"Edit1", &h.line1}, {"Edit2", &h.line2}, {"Edit3", &h.line3}, {"kodp", &h.code}};
    for (const auto& [box, text] : boxes) {
        SetPageText(page, box, *text);
        // With no heading found all four boxes stay hidden. Edit3 is also hidden when its line is
        // empty, as in the "MIN" row, which has only two lines of text.
        for (forms::Control* c : page.Children())
            if (c->Name() == box) c->SetVisible(h.found && !(std::string_view(box) == "Edit3" && text->empty()));
    }
}

}  // namespace

InsurerHeading InsurerHeadingOf(std::string_view insurerName) {
    // The diacritics go first and the capitals follow, so "Škoda" is compared as "SKODA".
    const std::string name = UpperCz(StripDiacritics(insurerName));
    for (const HeadingRow& row : kHeadings)
        for (std::string_view word : row.words) {
            // Rows with one word have an empty second one. It must be skipped, because an empty
            // text is found in every name and the row would match all insurers.
            if (word.empty() || name.find(word) == std::string::npos) continue;
            return {.line1 = std::string(row.line1),
                    .line2 = std::string(row.line2),
                    .line3 = std::string(row.line3),
                    .code = std::string(row.code),
                    .branch = word == "OBOR",
                    .found = true};
        }
    return {};
}

// Choices 1, 2 and 4 go through insurer, month and both passes; choice 3 goes straight to the
// page. Leaving the month dialog skips the passes, yet a page is still shown.
void RunBulkNotice() {
    NoticeRun run;
    run.choice = ChooseFromList(10, 10, NoHelp,
                                {"Údaji z pracovníků"_cp, "Ručním výběrem pracovníků"_cp, "Údaji naposled uloženými"_cp,
                                 "Prázný tiskopis"_cp},
                                "Hlášení předplnit"_cp);
    // The page lives as long as the program, so the heading of an earlier run would still be
    // visible if its boxes were not hidden here.
    for (const char* box : {"kodp", "Edit1", "Edit2", "Edit3"})
        for (forms::Control* c : fMZHrO().Children())
            if (c->Name() == box) c->Hide();
    ClearSlots(run);
    const bool prepares = run.choice == 1 || run.choice == 2 || run.choice == 4;
    // Declared outside the block below so that the lock lasts until the last sheet has been
    // closed.
    std::optional<ScopedDataLock> held;
    std::optional<BulkNoticePeriod> period;
    if (prepares) {
        // A blank name matches no heading, so leaving the list without a choice keeps the
        // addressee boxes hidden.
        std::string insurerName(20, ' ');
        TfZdravPoj& insurers = fZdravPoj();
        insurers.OpenList();
        insurers.SetCaption("ZVOLTE ZDRAVOTNÍ POJIŠŤOVNU (Enter)"_cp);
        if (insurers.ShowModal() == forms::ModalResult::kOk && insurers.GetCurrentRow() > 0) {
            insurers.ReadRecord(insurers.GetCurrentRow());
            const tHealthInsurer& i = insurers.Record();
            insurerName = i.insurerName.str();
            // Whatever name the register holds for code 205, this text contains "CES" once
            // capitalised and so leads to the first heading.
            if (i.insurerCode.view() == "205") insurerName = "Česká průmyslová ZP"_cp;
            // Shared with the pages: it picks their background image, and 211 switches to the
            // ministry's page further down.
            NoticeInsurerCode() = StrToFloatLoose(i.insurerCode.view());
            run.insurerNo = i.insurerNo.str();
        }
        insurers.CloseList();
        SetInsurerHeading(run, insurerName);

        TfPr& list = fPr();
        list.OpenList("pr2000.dta");
        if (list.GetRowCount() > 0) period = AskNoticePeriod();
        if (period) {
            // Another station's notice would write its slots into ours.
            held.emplace(run.File(), "W");
            // Keys that WriteHeader does not set, such as "icox", would otherwise carry over from
            // the earlier notice.
            if (FileSizeRetry(run.File()) > 1) EraseFiles(run.File());
            ResetKeyFiles();
            // The header goes in before ClearSlots, which loads the page from the file. The empty
            // form relies on this, as its page is not loaded again before it is shown.
            WriteHeader(run, *period);
            ClearSlots(run);
            const int insurer = StrToIntLoose(run.insurerNo);
            // The counting pass: the lines of the notice, the rows marked.
            int lines = 0;
            for (const ShownRow r : list.RowsToActOn(TfRol::RowScope::kAll)) {
                list.ReadShownEmployee(r);
                const tEmployee& e = list.Record();
                if (e.healthInsurer != insurer) continue;
                // The mark alone is not enough: the employee must also be in small-scale work or
                // of activity kind 11.
                const bool income = IncomeMarked(e, *period) && (SmallScaleWork(e) || ActivityKind11(e));
                if (income) run.incomeMarked = true;
                // An employee with both a registration and a deregistration due takes two lines.
                lines += (RegistrationDue(e, *period) ? 1 : 0) + (DeregistrationDue(e, *period) ? 1 : 0);
                // These marks are the starting selection that choice 2 lets the user change.
                if (((HiredIn(e, *period) || LeftIn(e, *period)) && !SmallScaleWork(e)) || income) list.MarkShownRow(r);
            }
            const std::string sheetsMask = run.branch ? "##" : "###";
            if (run.choice == 2) {
                ShowMessage("V následujícím seznamu si upravte podle sebe označení vybraných zaměstnanců pro hlášení."_cp);
                list.ShowModal();
                lines = 0;
                // Replaces the count of due lines, since the hand-picked pass writes exactly one
                // line for each marked row.
                lines = static_cast<int>(list.MarkedRows().size());
            }
            // Rounds up to whole sheets of four: 4 lines give 7 / 4 = 1, 5 lines give 8 / 4 = 2,
            // and no lines give 0.
            run.sheets = (lines + 3) / 4;
            // Has to be stored before the first line is written, because full sheets are already
            // shown during the writing pass.
            ParSet(run.File(), "pl", FormatNum(sheetsMask, Real48(run.sheets)));
            const BulkNoticeForm form = run.branch ? BulkNoticeForm::Branch : BulkNoticeForm::General;
            const auto write = [&](const BulkNoticeLine& line) {
                // A full sheet is shown only when a fifth line arrives. With exactly four lines
                // the sheet is left for the display after the passes.
                if (run.slot > 4) FinishNoticeSheet(run);
                WriteLine(run, line);
            };
            const std::vector<ShownRow> notified =
                list.RowsToActOn(run.choice == 2 ? TfRol::RowScope::kMarked : TfRol::RowScope::kAll);
            for (const ShownRow r : notified) {
                if (run.choice == 2) {
                    list.ReadShownEmployee(r);
                    const tEmployee e = list.Record();
                    // A hand-picked employee gets one line: a registration if hired in the month,
                    // otherwise a deregistration, whose code is blank unless the employee left in
                    // it. The insurer is not compared here; the user's marking decides.
                    if (HiredIn(e, *period)) write(RegistrationLine(e, *period, form));
                    else write(DeregistrationLine(e, *period, form, LeftIn(e, *period) ? "O" : " "));
                    continue;
                }
                list.ReadShownEmployee(r);
                // A copy, so that both lines of an employee use the same data even if a full sheet
                // is shown between them.
                const tEmployee e = list.Record();
                if (e.healthInsurer != insurer) continue;
                if (RegistrationDue(e, *period)) write(RegistrationLine(e, *period, form));
                if (DeregistrationDue(e, *period)) write(DeregistrationLine(e, *period, form));
            }
        }
        list.Finish();
    }
    // No insurer was chosen on this path, so the user is asked for the page kind, which also
    // decides the key file.
    if (run.choice == 3) {
        const int kind = ChooseFromList(10, 10, NoHelp, {"Min.vnitra", "Oborová"_cp, "jiná"_cp}, "Pojištovna"_cp);
        run.ministry = kind == 1;
        run.branch = kind == 2;
    }
    // The code overrides the kind set so far. Clearing the branch flag matters, because Page() and
    // File() test it first.
    if (static_cast<int>(NoticeInsurerCode()) == 211) {
        run.ministry = true;
        run.branch = false;
    }
    ParFlush();
    // The last sheet, unless it was shown full and nothing followed it.
    if (!(run.choice == 1 && run.slot == 1 && run.sheet > 1)) {
        TfBulkNoticePage& page = run.Page();
        page.LoadBackground();
        // The empty form is left out: its page keeps the header and the blank slots that
        // ClearSlots put there.
        if (run.choice >= 1 && run.choice <= 3) page.LoadValues();
        page.ShowModal();
    }
    // Released once the last sheet is closed, so other stations do not wait while the question
    // below is open.
    held.reset();
    if (!run.incomeMarked || !period) return;
    if (!AskYesNo(10, 10,
                  "Zapsat pracovníkům s druhem činnosti 11 a pracovníkům s malým pra.pom., že byli přihlášenia odhlášeni"_cp))
        return;
    // Only the income marks this notice reported: those of the insurer and
    // the month; the other insurers' notices still need theirs.
    tRecordTable employees;
    for (const Status& s : employees.Open("pr2000.dta", {.recordSize = static_cast<std::int32_t>(sizeof(tEmployee))}))
        if (!s) ShowMessage(s.error());
    const int insurer = StrToIntLoose(run.insurerNo);
    for (std::int32_t r = 1; r <= employees.Count(); ++r) {
        tEmployee e{};
        if (!employees.Read(r, RecordBytes(e))) continue;
        // Repeats the conditions of the counting pass, because this loop runs over the whole
        // employee file and not over the rows of the list.
        if (e.healthInsurer != insurer || !IncomeMarked(e, *period) || !(SmallScaleWork(e) || ActivityKind11(e)))
            continue;
        // The state as read goes along with the write, so a record changed by another station in
        // the meantime is not overwritten.
        const tEmployee before = e;
        e.reserve3 = std::string(15, ' ');
        if (Status s = employees.WriteIfUnchanged(r, RecordBytes(before), RecordBytes(std::as_const(e))); !s)
            ShowMessage(s.error());
    }
    for (const Status& s : employees.Close())
        if (!s) ShowMessage(s.error());
}

void InstallBulkNotice() { Modules().Register(handover::kBulkNotice, [] { RunBulkNotice(); }); }

}  // namespace zido

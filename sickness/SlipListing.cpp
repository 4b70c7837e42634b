/*
 * Turns one slip file into a sorted report of 132 columns. PrintListing settles the month and the
 * choice from the caller's mode, asks what is still open and hands both to WriteSlipListing. That
 * reads the whole file under a lock, lets SortSlips filter and sort the records through a work
 * file, and has tListingWriter print them with headers and group blocks. What differs between
 * generations goes through the member's functions, which print through tListingOut and add to one
 * shared tListingSums. The mode must be set before PrintListing, and the month key is written only
 * after a listing whose sort succeeded.
 */
#include "sickness/SlipListing.h"

#include <cstring>
#include <optional>
#include <vector>

#include "employees/Employee.h"
#include "gross/GrossMonth.h"
#include "platform/os/end_request.h"
#include "platform/os/files.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "sickness/EmployeeCentres.h"
#include "services/records/SickSlips.h"
#include "sickness/SlipListingMembers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kWidth = 132;
// Longest sort key kept; SortKey's result is cut to this. It also fixes where the record starts
// inside a sort item, at byte 1 + 50, and has to stay small enough for the single length byte in
// front.
constexpr int kKeyChars = 50;

// The month is compared as joined text, so "03" and "2009" match a slip processed in "032009",
// while an unpadded "3" would match none. Number and date ranges include both ends. The dates are
// turned into sortable text first, and the slip's last day is what counts. Selection 2 falls to
// the default and takes every slip.
bool Selected(const tSlipListingMember& m, const tListedSlip& s, const tListingChoice& c) {
    switch (c.selection) {
        case 1: return s.processed == c.month + c.year;
        case 3: {
            const long double number = StrToFloatLoose(s.slipNo);
            return c.from <= number && number <= c.to;
        }
        case 4: return m.sortable(c.fromDate) <= s.lastSort && s.lastSort <= m.sortable(c.toDate);
        default: return true;
    }
}

// Keys compare as text, so the second part decides only where the first is equal, for example one
// person's slips by start date. Order 4 dereferences centres, which the caller must have filled;
// SortSlips does so for that order alone.
std::string SortKey(const tListedSlip& s, int order, const std::optional<tCentres>& centres) {
    switch (order) {
        case 2: return UpperCz(s.personalNo) + s.firstSort;
        case 3: return UpperCz(s.name) + s.firstSort;
        case 4: return centres->Of(UpperCz(s.personalNo)) + UpperCz(s.name) + s.firstSort;
        case 5: return s.firstSort + UpperCz(s.slipNo);
        default: return UpperCz(s.slipNo) + s.firstSort;
    }
}

std::string SelectionTitle(const tSlipListingMember& m, const tListingChoice& c) {
    const std::string title = "OPIS NEMOCENSKÝCH LÍSTKŮ "_cp;
    switch (c.selection) {
        case 1: return Spaces(35) + title + "zpracovaných v měsíci "_cp + c.month + "/" + c.year;
        case 3:
            return Spaces(30) + title + "od čísla : "_cp + FormatNum("#####", Real48(c.from)) + " - do čísla : "_cp +
                   FormatNum("#####", Real48(c.to));
        case 4: return Spaces(30) + title + "od data : " + m.dotted(c.fromDate) + " - do data : " + m.dotted(c.toDate);
        default: return Spaces(40) + title;
    }
}

// The sorted slips: the sort writes them into a work file of this run's
// own name beside the slip file (two stations, or the net-wage run and an
// editor, each list into their own), which is read back and erased.
struct tSorted {
    Status status;
    std::string records;
};

// Each sort item is one length byte, 50 key characters and the raw record, so a record of 200
// bytes gives an item of 251. Slips with equal keys keep their order from the slip file. On
// failure the status carries the text to show, and the records must not be used.
tSorted SortSlips(const tSlipListingMember& m, std::string& bytes, const tListingChoice& choice) {
    const std::size_t n = static_cast<std::size_t>(m.recordSize);
    std::optional<tCentres> centres;
    if (choice.order == 4) centres.emplace();
    SortParams params;
    params.recordSize = static_cast<std::int32_t>(1 + kKeyChars + n);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const std::string work = os::TempPathBeside(DataPath(m.workFile));
    std::vector<char> item(params.recordSize);
    // The first callback feeds the chosen slips to the sort; the last one strips length byte and
    // key again, so the work file holds bare records that List can step through by recordSize.
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            // Stops before an incomplete last record: 1050 bytes with records of 200 give five
            // slips, and the remaining 50 bytes are ignored.
            for (std::size_t at = 0; at + n <= bytes.size(); at += n) {
                char* record = bytes.data() + at;
                const tListedSlip s = m.read(record);
                if (!Selected(m, s, choice)) continue;
                // Slips without a personal number and deleted ones are dropped here, before the
                // sort, so they reach neither the report nor the sums.
                if (s.personalNo.find_first_not_of(' ') == std::string::npos || s.kind == kDeletedSlipKind) continue;
                const std::string key = SortKey(s, choice.order, centres).substr(0, kKeyChars);
                // The item buffer is reused for each slip; without the clearing, a short key would
                // be followed by the tail of a longer one before it.
                std::fill(item.begin(), item.end(), '\0');
                item[0] = static_cast<char>(key.size());
                std::memcpy(item.data() + 1, key.data(), key.size());
                std::memcpy(item.data() + 1 + kKeyChars, record, n);
                sort.Add(item.data());
            }
        },
        LessByText(0, kKeyChars), work, [n](const char* record, std::string& out) { out.append(record + 1 + kKeyChars, n); });
    tSorted result;
    if (!sorted.ok()) {
        result.status = Status::Failed(sorted.message.empty() ? RecordFileError(" tridi soubor: ", m.slipFile, sorted.status)
                                                              : sorted.message);
        // The work file has to go on this path too, since each run uses a name of its own and no
        // later run would overwrite it.
        EraseFiles(work);
        return result;
    }
    if (const int rc = ReadWholeFile(work, result.records); rc != 0)
        result.status = Status::Failed(RecordFileError(" cte soubor: ", m.workFile, rc));
    EraseFiles(work);
    return result;
}

// The pages, the groups and the sums of one listing.
class tListingWriter final : public tListingOut {
public:
    // A page length of zero or less in the settings means 64 lines. The writer keeps references to
    // the member and the choice, so both must outlive it.
    tListingWriter(const tSlipListingMember& m, const tListingChoice& c) : m_(m), c_(c) {
        pageLength_ = Settings().PageLines > 0 ? Settings().PageLines : 64;
    }

    // Lines of the report body go through here, because the page break relies on lines_.
    // Spreadsheet lines are written without counting, as they take no room on the page.
    void Line(std::string_view text) override {
        ReportLine(text);
        ++lines_;
    }
    void Csv(std::string_view text) override {
        if (m_.spreadsheet) ReportCsvLine(text);
    }
    void Count(int extra) override { lines_ += extra; }

    // Expects records already sorted by the same order, since a group ends simply where its value
    // changes. Order 3 groups by name, orders 2 and 4 by personal number; orders 1 and 5 have no
    // group blocks, and their amounts stay in the group values until the summary reads them
    // through All.
    void List(const std::string& records) {
        const std::size_t n = static_cast<std::size_t>(m_.recordSize);
        std::vector<char> record(n);
        bool grouped = c_.order >= 2 && c_.order <= 4;
        bool first = true;
        for (std::size_t at = 0; at + n <= records.size(); at += n) {
            std::memcpy(record.data(), records.data() + at, n);
            const tListedSlip s = m_.read(record.data());
            const std::string group = c_.order == 3 ? UpperCz(s.name) : UpperCz(s.personalNo);
            if (grouped) {
                // The first slip only opens its group; there is nothing to close before it.
                if (first) group_ = group;
                if (group != group_) {
                    // The closing block must come before the new slip's entry, because it prints
                    // the group values and moves them to the totals. An entry added earlier would
                    // be counted to the wrong group.
                    m_.groupBlock(*this, sums_);
                    group_ = group;
                }
            }
            first = false;
            // With 64 lines and a slack of 4, a new page starts once more than 60 lines are
            // counted. The test runs before an entry, not within it. Page 0 forces the first
            // header, so no header is written when there is no slip.
            if (page_ == 0 || lines_ > pageLength_ - m_.pageSlack) Header();
            m_.entry(record.data(), *this, sums_);
            if (m_.separator) Line(std::string(kWidth, '-'));
        }
        if (first) return;
        // No change of group follows the last slip, so its block is written here, before the
        // summary.
        if (grouped) m_.groupBlock(*this, sums_);
        Line("");
        m_.summary(*this, sums_, grouped);
    }

    bool Started() const { return page_ > 0; }
    const tListingSums& Sums() const { return sums_; }

private:
    // The form feed bypasses Line and the count restarts after it, so the header's own lines count
    // towards the new page. The spreadsheet header is written once, on the first page, and not
    // repeated at page breaks.
    void Header() {
        ++page_;
        ReportLine(std::string(1, kReportFormFeed));
        lines_ = 0;
        Line("");
        Line(ReportTitleLine(page_));
        Line(Spaces(110));
        Line(SelectionTitle(m_, c_));
        for (std::string_view column : m_.columns) Line(column);
        Line(std::string(kWidth, '='));
        if (page_ == 1 && !m_.csvHeader.empty()) Csv(m_.csvHeader);
    }

    const tSlipListingMember& m_;
    const tListingChoice& c_;
    tListingSums sums_;
    std::string group_;
    int page_ = 0, lines_ = 0, pageLength_ = 64;
};

}  // namespace

// A file shorter than one record counts as having no slips. A failed read or sort is reported in
// outcome.sort with all sums at zero, and the report is still opened and closed properly.
tListingOutcome WriteSlipListing(const tSlipListingMember& m, const tListingChoice& choice) {
    tListingOutcome outcome;
    OpenReport(m.reportName, kWidth);
    tListingWriter writer(m, choice);
    const std::string path = DataPath(m.slipFile);
    std::string bytes;
    if (FileSizeRetry(path) >= m.recordSize) {
        // The lock covers just the reading; sorting and printing work on the copy, so other
        // stations can go on using the file meanwhile.
        ScopedDataLock lock(path, "");
        if (const int rc = ReadWholeFile(path, bytes); rc != 0) {
            outcome.sort = Status::Failed(RecordFileError(" cte soubor: ", m.slipFile, rc));
            bytes.clear();
        }
    }
    if (!bytes.empty()) {
        const tSorted sorted = SortSlips(m, bytes, choice);
        outcome.sort = sorted.status;
        if (sorted.status) writer.List(sorted.records);
    }
    // This line also appears when the choice matched nothing or the sort failed; outcome.sort
    // tells a failure from an empty listing.
    if (!writer.Started()) ReportLine("Nemocenské dávky -  žádné nejsou"_cp);
    CloseReport();
    outcome.sums = writer.Sums();
    outcome.anySlip = writer.Started();
    return outcome;
}

// The typed values are brought to two and four digits, so "3" becomes "03" and Selected can
// compare them with the slip's text. Leaving the dialog keeps the former month and year.
bool TfSlipListing::AskMonth() {
    if (!AskValues(30, 20, NoHelp, {"MM : ", choice_.month, "RRRR : ", choice_.year}, "Měsíc"_cp)) return false;
    char month[8], year[8];
    std::snprintf(month, sizeof month, "%02d", static_cast<int>(StrToIntLoose(DialogResults(1)) % 100));
    std::snprintf(year, sizeof year, "%04d", static_cast<int>(StrToIntLoose(DialogResults(2)) % 10000));
    choice_.month = month;
    choice_.year = year;
    return true;
}

// The limits are converted by the same StrToFloatLoose that Selected applies to the slip's number,
// so both sides are read by one rule.
bool TfSlipListing::AskRange() {
    const std::string offered(member_.numberBlank);
    if (!AskValues(30, 20, NoHelp,
                   {std::string(member_.numberFromPrompt), offered, std::string(member_.numberToPrompt), offered},
                   "Od - do lístku "_cp))
        return false;
    choice_.from = StrToFloatLoose(DialogResults(1));
    choice_.to = StrToFloatLoose(DialogResults(2));
    return true;
}

bool TfSlipListing::AskDates() {
    const std::string blank = member_.dateBlank;
    // The form stays until both dates are days (a blank date passes).
    if (!AskCheckedValues(30, 20, NoHelp,
                          {std::string(member_.dateFromPrompt), blank, std::string(member_.dateToPrompt), blank},
                          " Výběr nem.l.ukončených v období "_cp,
                          {PairKind{.pair = 1, .kind = member_.dateKind}, PairKind{.pair = 2, .kind = member_.dateKind}}))
        return false;
    choice_.fromDate = member_.storedDate(DialogResults(1));
    choice_.toDate = member_.storedDate(DialogResults(2));
    return true;
}

// True means go on with the listing, also for an empty file, where no question is asked. False
// means that the user left one of the value dialogs or that the program is to end.
bool TfSlipListing::Ask(std::int64_t slips) {
    if (slips < 1) return true;
    const bool editor = mode != 0;
    // The position of an item is the selection number that Selected and SelectionTitle switch on,
    // so the items can't be reordered alone. The same holds for the orders below and SortKey.
    const std::vector<std::string> items =
        editor ? std::vector<std::string>{"          jen vybraný měsíc "_cp, "          všechny "_cp,
                                          " Od lístku číslo do lístku číslo "_cp, " Od data - do data"}
               : std::vector<std::string>{"          jen zpracovávaný měsíc "_cp, "          všechny "_cp,
                                          " Od lístku číslo do lístku číslo "_cp, " Od data - do data "};
    int selection = 0;
    while ((selection = ChooseFromList(30, 20, NoHelp, items, " Opis nemocenských lístků "_cp)) < 1)
        if (os::EndRequested()) return false;
    choice_.selection = selection;
    // Only an editor asks for the month; in the net-wage run it was already set by PrintListing.
    if (selection == 1 && editor && !AskMonth()) return false;
    if (selection == 3 && !AskRange()) return false;
    if (selection == 4 && !AskDates()) return false;
    const std::vector<std::string> orders = {"    čísel lístků      "_cp, "    osobních čísel "_cp, "    jmen ",
                                             "    středisek a jmen "_cp, "    datumu začátku "_cp};
    int order = 0;
    while ((order = ChooseFromList(30, 20, NoHelp, orders, " Lístky seřadit dle "_cp)) < 1)
        if (os::EndRequested()) return false;
    choice_.order = order;
    return true;
}

// Leaving a dialog is no failure: the result is a good status, but neither a report nor a key is
// written.
Status TfSlipListing::PrintListing(std::string_view runMonth, std::string_view runYear) {
    const std::int64_t size = FileSizeRetry(DataPath(member_.slipFile));
    const std::int64_t slips = size > 0 ? size / member_.recordSize : 0;
    // The month of selection 1: gross wages' month for an editor opened from
    // it, the net-wage run's own month in the run, else the processing stage.
    if (mode == 2) {
        choice_.month = GrossMonth().month;
        choice_.year = GrossMonth().year;
    } else if (mode == 0) {
        choice_.month = std::string(runMonth);
        choice_.year = std::string(runYear);
    } else if (member_.periodFromStage) {
        std::optional<tProcessingStage> stage;
        if (!ReadStageLocked(stage)) return Status::Failed("");
        const tProcessingStage period = stage.value_or(DefaultStage());
        choice_.month = period.month.str();
        choice_.year = period.year.str();
    } else {
        member_.offerPeriod(choice_);
    }
    if (mode == 2) {
        choice_.selection = 1;
        choice_.order = 1;
    }
    // The window keeps its choice between calls, so a run without dialogs has to set selection and
    // order itself.
    if (mode == 0 && !member_.dialogsInRun) {
        choice_.selection = 1;
        choice_.order = 1;
    } else if (!Ask(slips)) {
        return Status{};
    }
    const tListingOutcome outcome = WriteSlipListing(member_, choice_);
    if (mode != 0) ShowReport(member_.reportName);
    if (!outcome.sort) {
        // What a failed sort leaves is not the month's figure: the key the
        // month closing reports is not written from it.
        // The net-wage run shows the failure of its step itself.
        const bool keyed = mode == 0 && !member_.periodKey.empty();
        const std::string told = "Opis nemocenských lístků "_cp + std::string(member_.reportName) +
                                 (keyed ? " není úplný, klíč do MZNEMOC.PAR nezapsán: "_cp : " není úplný: "_cp) +
                                 outcome.sort.error();
        if (mode != 0) ShowMessage(told);
        return Status::Failed(told);
    }
    // The key is the member's prefix with the run's month and year, such as "PLKDNEM032008". A
    // member with keyNeedsMonth writes it only if the listing covered exactly that month;
    // otherwise the figure would belong to another set of slips.
    if (mode == 0 && !member_.periodKey.empty() && (!member_.keyNeedsMonth || choice_.selection == 1))
        ParSet(DataPath("MZNEMOC.PAR"), std::string(member_.periodKey) + std::string(runMonth) + std::string(runYear),
               FormatNum("########", Real48(member_.keyValue(outcome.sums))));
    return Status{};
}

// Each window is built on first use and lives until the program ends, so its mode and choice carry
// over to the next call.
TfSlipListing& fMZCM37() {
    static TfSlipListing window(Listing2007());
    return window;
}

TfSlipListing& fMZCM37_8() {
    static TfSlipListing window(Listing2008());
    return window;
}

TfSlipListing& fMZCM37_9() {
    static TfSlipListing window(Listing2009());
    return window;
}

Status ListSlipsOfNetRun(std::string_view month, std::string_view year) {
    // The mode is set again for each window, as an editor may have left another value there. The
    // 2009 listing runs even if the 2008 one failed; the earlier failure is the one returned.
    fMZCM37_8().mode = 0;
    const Status of2008 = fMZCM37_8().PrintListing(month, year);
    fMZCM37_9().mode = 0;
    const Status of2009 = fMZCM37_9().PrintListing(month, year);
    return of2008 ? of2009 : of2008;
}

}  // namespace zido

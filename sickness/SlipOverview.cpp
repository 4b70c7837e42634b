/*
 * Prints an overview of sick slips, one line a slip, from one of three yearly record layouts. A
 * member describes each layout: its file, record size, titles and the function that turns a raw
 * record into a common view, so choosing, sorting and printing are shared. A window reads the
 * processed month, asks for selection and order, has the report written and shows it. The writer
 * copies the file under a lock, sorts the chosen records by a text key and passes them to the page
 * printer. The windows are static, so their last choices live on between runs.
 */
#include "sickness/SlipOverview.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <vector>

#include "employees/Employee.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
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
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The stored dates have two-digit years and are widened to DDMMYYYY, so the shared code handles
// one form. storedFrom keeps the six-character original. This layout sets no deleted mark; the
// field stays at its default.
tOverviewSlip View2007(const char* record) {
    tSickSlip2007 s;
    std::memcpy(&s, record, sizeof s);
    return {.slipNo = s.slipNo.str(),
            .personalNo = s.personalNo.str(),
            .birthNo = s.birthNo.str(),
            .name = s.name.str(),
            .kind = s.kind.str(),
            .fromDate = Slip2007Date(s.fromDate.view()),
            .toDate = Slip2007Date(s.toDate.view()),
            .sortDate = DdmmyyyyToYyyymmdd(Slip2007Date(s.fromDate.view())),
            .storedFrom = s.fromDate.str()};
}

// Dates are stored here with full years, so they are only padded and reordered. A slip of the
// deleted kind is marked, and SortAndWrite leaves it out.
tOverviewSlip View2008(const char* record) {
    tSickSlip2008 s;
    std::memcpy(&s, record, sizeof s);
    // The added blanks make the cuts valid for a short or empty date; without them substr could
    // throw. A blank date gives a blank sort date, which comes before any digits.
    const std::string from = s.fromDate.str() + std::string(8, ' ');
    return {.slipNo = s.slipNo.str(),
            .personalNo = s.personalNo.str(),
            .birthNo = s.birthNo.str(),
            .name = s.name.str(),
            .kind = s.kind.str(),
            .fromDate = from.substr(0, 8),
            .toDate = (s.toDate.str() + std::string(8, ' ')).substr(0, 8),
            .sortDate = from.substr(4, 4) + from.substr(2, 2) + from.substr(0, 2),
            .storedFrom = s.fromDate.str(),
            .deleted = s.kind.view() == kDeletedSlipKind};
}

// A slip from 2009; the personal fields plain while the switch is on.
tOverviewSlip View2009(const char* record) {
    tSickSlip2009 s;
    std::memcpy(&s, record, sizeof s);
    std::string birthNo = s.birthNo.str(), name = s.name.str();
    // Only the local copies are unscrambled, the record keeps its stored bytes. SortAndWrite
    // relies on this: it reads each record once to build the key and again to print it, and a
    // change in place would be applied twice.
    if (ScrambleSwitch()) {
        birthNo = UnscrambleText(birthNo, ScrambleKey());
        name = UnscrambleText(name, ScrambleKey());
    }
    const std::string from = (s.fromDate.str() + std::string(8, ' ')).substr(0, 8);
    return {.slipNo = s.slipNo.str(),
            .personalNo = s.personalNo.str(),
            .birthNo = birthNo,
            .name = name,
            .kind = s.kind.str(),
            .fromDate = from,
            .toDate = (s.toDate.str() + std::string(8, ' ')).substr(0, 8),
            .sortDate = DdmmyyyyToYyyymmdd(from),
            .storedFrom = s.fromDate.str(),
            .deleted = s.kind.view() == kDeletedSlipKind};
}

// The year of birth of a birth number 'YYMMDD/NNNN': the numbers of nine
// digits were given up to 1953, those of ten digits from 1954, so a ten-digit
// number of a year below 54 is of this century.
std::string BirthYear(std::string_view birthNo, bool century) {
    // The blanks keep the cut two characters long even for an empty birth number, which then
    // prints as "19" and two blanks.
    const std::string yy = (std::string(birthNo) + "  ").substr(0, 2);
    if (!century) return "19" + yy;
    // Counts digits only, so the slash does not matter. Year 05 with ten digits gives 2005, with
    // nine digits 1905; year 60 gives 1960 either way. Without two leading digits the century
    // stays 19.
    const auto digits = std::count_if(birthNo.begin(), birthNo.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    const bool twoDigits = std::isdigit(static_cast<unsigned char>(yy[0])) && std::isdigit(static_cast<unsigned char>(yy[1]));
    return (digits == 10 && twoDigits && yy < "54" ? "20" : "19") + yy;
}

std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A blank date still prints its two dots; a caller that wants an empty column must test for blanks
// first, as Slip does.
std::string Dotted(std::string_view ddmmyyyy) {
    const std::string d = std::string(ddmmyyyy) + std::string(8, ' ');
    return d.substr(0, 2) + "." + d.substr(2, 2) + "." + d.substr(4, 4);
}

// Keeps references to the member and the choice, so both must outlive it; month and year are
// copied. It carries the page, line and slip counts across the whole report.
class tOverviewPages {
public:
    tOverviewPages(const tSlipOverviewMember& member, const tOverviewChoice& choice, std::string_view month,
                   std::string_view year)
        : member_(member), choice_(choice), month_(month), year_(year) {}

    // Begins a page when none is open or the current one is full, then prints the slip. The
    // heading comes before the test for corrections, so a correction prints no line and takes no
    // number but still makes Started true.
    void Slip(const tOverviewSlip& s) {
        // Without a page length in the settings 64 is used. The heading counts 7 lines and a new
        // page starts above 61, so such a page holds 55 slips.
        const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
        if (page_ == 0 || lines_ > pageLines - 3) Heading();
        if (s.kind == kCorrectionSlipKind) return;
        std::string able;
        // The person is able to work from the day after the last day of the slip: 31.03.2007 gives
        // 01.04.2007. A kind with "-" in its fifth place leaves the column empty, as does a blank
        // result. The length is tested first, so that kind[4] exists.
        if (s.kind.size() < 5 || s.kind[4] != '-') {
            const std::string next = AddDays(s.toDate, 1);
            if (next.find_first_not_of(' ') != std::string::npos) able = Dotted(next);
        }
        // Counts printed slips only and runs on over the pages.
        ++number_;
        ReportLine(FormatNum("####", Real48(number_)) + "  " + Padded(s.name, 20) +
                   BirthYear(s.birthNo, member_.birthCentury) + "  " +
                   s.slipNo + "  " + Padded(s.kind, 5) + "  " + Dotted(s.fromDate) + "    " + able);
        ++lines_;
    }
    bool Started() const { return page_ > 0; }

private:
    void Heading() {
        ++page_;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine(ReportTitleLine(page_));
        ReportLine(std::string(110, ' '));
        const std::string title = "PŘEHLED NEMOCENSKÝCH LÍSTKŮ "_cp;
        // The member's shift makes room for a longer title: 32 less 8 gives 24 blanks for 2009.
        // The sum must not fall below zero, since the cast would turn it into a huge length; the
        // smallest base used is 27.
        const auto indent = [this](int n) { return std::string(static_cast<std::size_t>(n + member_.titleIndent), ' '); };
        if (choice_.selection == 1)
            ReportLine(indent(32) + std::string(member_.monthTitle) + std::string(month_) + "/" + std::string(year_));
        else if (choice_.selection == 2)
            ReportLine(indent(37) + title);
        else if (choice_.selection == 3)
            ReportLine(indent(27) + title + "od čísla : "_cp + FormatNum(member_.numberMask, Real48(choice_.from)) +
                       " - do čísla : "_cp + FormatNum(member_.numberMask, Real48(choice_.to)));
        ReportLine(std::string(member_.columns));
        ReportLine(std::string(132, '='));
        // Stands for the seven lines just written, the form feed among them. Adding or removing a
        // heading line means changing this number.
        lines_ = 7;
    }

    const tSlipOverviewMember& member_;
    const tOverviewChoice& choice_;
    std::string month_, year_;
    int page_ = 0, lines_ = 0;
    long double number_ = 0;
};

// Length of the sort key; it must agree in the key field, the cut of the key and the comparison.
// Text beyond it has no effect on the order.
constexpr int kKeyChars = 50;

#pragma pack(push, 1)
// What the sort moves about: the key first, then the untouched record. Packing leaves no gaps, and
// the comparison expects the key at offset 0.
template <int N>
struct tKeyedSlip {
    PStr<kKeyChars> key;
    char slip[N];
};
#pragma pack(pop)

// Filters and sorts the records in the first function given to SortRecords and prints them in the
// second. N must be the record size of the member, because it sets both the step through the bytes
// and the size copied.
template <int N>
void SortAndWrite(const tSlipOverviewMember& member, const std::string& bytes, const tOverviewChoice& choice,
                  std::string_view month, std::string_view year, tOverviewPages& pages) {
    using tItem = tKeyedSlip<N>;
    // The centres are set up only for the order that needs them.
    std::optional<tCentres> centres;
    if (choice.order == 4) centres.emplace();
    SortParams params;
    params.recordSize = sizeof(tItem);
    // Slips with the same key keep the order they have in the file.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // A cut-off record at the end is ignored: two and a half records count as two.
    const std::size_t whole = bytes.size() / N;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            for (std::size_t i = 0; i < whole; ++i) {
                // Zeroing the item for each record leaves no bytes of an earlier key behind a
                // shorter one.
                tItem item{};
                std::memcpy(item.slip, bytes.data() + i * N, N);
                tOverviewSlip s = member.read(item.slip);
                const std::string personalNo = UpperCz(s.personalNo);
                // The first day alone decides the month: a slip from 28 February to 10 March is
                // listed in February only.
                if (choice.selection == 1 && (s.fromDate.substr(2, 2) != month || s.fromDate.substr(4, 4) != year))
                    continue;
                const long double number = StrToFloatLoose(s.slipNo);
                // Both limits belong to the range: from 10 to 20 lists slips 10 and 20 too.
                if (choice.selection == 3 && (number < choice.from || number > choice.to)) continue;
                if (personalNo.find_first_not_of(' ') == std::string::npos || s.deleted) continue;
                std::string key;
                // Keys are compared as text, with letters raised to capitals so that case does not
                // split the order. The sort date as the second part puts slips of one number or
                // name in order of their first day. Any other order value falls back to slip
                // numbers.
                switch (choice.order) {
                    case 2: key = personalNo + s.sortDate; break;
                    case 3: key = UpperCz(s.name) + s.sortDate; break;
                    case 4: key = centres->Of(personalNo) + UpperCz(s.name) + s.storedFrom; break;
                    default: key = UpperCz(s.slipNo) + s.sortDate; break;
                }
                item.key = key.substr(0, kKeyChars);
                sort.Add(&item);
            }
        },
        LessByText(0, kKeyChars),
        [&](tSrtRecord& sort) {
            // The view is made anew from the stored record, since the sort carries only the key
            // and the raw bytes.
            tItem item{};
            while (sort.Next(&item)) pages.Slip(member.read(item.slip));
        });
    if (!sorted.ok()) ShowMessage(sorted.message);
}

}  // namespace

// Slip numbers have five places in this layout. birthCentury is left at its default; titles need
// no shift.
const tSlipOverviewMember& Overview2007() {
    static const tSlipOverviewMember member{
        .slipFile = kSlip2007File,
        .recordSize = sizeof(tSickSlip2007),
        .reportName = "MZ38",
        .numberDefault = "     ",
        .numberMask = "#####",
        .columns = "P.č.   Jméno           Rok nar. Č.n.l  Druh  Neschopen od   Schopen od "_cpv,
        .read = View2007,
        .monthTitle = "PŘEHLED NEMOCENSKÝCH LÍSTKŮ za měsíc "_cpv,
        .noSlips = "Nemocenské dávky -  žádné nejsou"_cpv};
    return member;
}

// Differs from 2007 in six-place slip numbers, a file and report of its own, and View2008, which
// marks deleted slips.
const tSlipOverviewMember& Overview2008() {
    static const tSlipOverviewMember member{
        .slipFile = kSlip2008File,
        .recordSize = sizeof(tSickSlip2008),
        .reportName = "mz38_8",
        .numberDefault = "      ",
        .numberMask = "######",
        .columns = "P.č.   Jméno           Rok nar. Č.n.l.   Druh  Neschopen od   Schopen od "_cpv,
        .read = View2008,
        .monthTitle = "PŘEHLED NEMOCENSKÝCH LÍSTKŮ za měsíc "_cpv,
        .noSlips = "Nemocenské dávky -  žádné nejsou"_cpv};
    return member;
}

// The title names wage compensations too and is longer, hence the shift to the left. birthCentury
// lets BirthYear tell births from 2000 on.
const tSlipOverviewMember& Overview2009() {
    static const tSlipOverviewMember member{
        .slipFile = kSlip2009File,
        .recordSize = sizeof(tSickSlip2009),
        .reportName = "mz38_9",
        .numberDefault = "      ",
        .numberMask = "######",
        .columns = "P.č.   Jméno           Rok nar. Č.n.l.   Druh  Neschopen od   Schopen od "_cpv,
        .read = View2009,
        .titleIndent = -8,
        .monthTitle = "PŘEHLED NEMOCENSKÝCH LÍSTKŮ A NÁHRAD za měsíc "_cpv,
        .noSlips = "Nemocenské lístky a náhrady -  žádné nejsou"_cpv,
        .birthCentury = true};
    return member;
}

// Writes the whole report without asking anything, so the caller must have settled the choice.
// month and year matter only for selection 1. The report is opened and closed here on every path,
// also when there is nothing to list.
void WriteSlipOverview(const tSlipOverviewMember& member, const tOverviewChoice& choice, std::string_view month,
                       std::string_view year) {
    // The report is as wide as its rule of "=": the page number at the end
    // of the title line stays whole.
    OpenReport(member.reportName, 132);
    tOverviewPages pages(member, choice, month, year);
    const std::string path = DataPath(member.slipFile);
    std::string bytes;
    // A file shorter than one record is not read; the bytes stay empty and the report gets the
    // line for no slips.
    if (FileSizeRetry(path) >= member.recordSize) {
        // The lock lasts to the end of this block only. Sorting and printing work on the copy in
        // memory and do not hold up other users of the file.
        ScopedDataLock lock(path, "");
        if (const int rc = ReadWholeFile(path, bytes); rc != 0) {
            ShowMessage(RecordFileError(" cte soubor: ", member.slipFile, rc));
            // Whatever was read before the failure is dropped, so no partial list is printed as if
            // it were complete.
            bytes.clear();
        }
    }
    // The record size picks the instance, as N must be known when compiling. The last branch takes
    // every other size as the 2007 layout, so a new layout needs a branch of its own.
    if (member.recordSize == sizeof(tSickSlip2009))
        SortAndWrite<sizeof(tSickSlip2009)>(member, bytes, choice, month, year, pages);
    else if (member.recordSize == sizeof(tSickSlip2008))
        SortAndWrite<sizeof(tSickSlip2008)>(member, bytes, choice, month, year, pages);
    else
        SortAndWrite<sizeof(tSickSlip2007)>(member, bytes, choice, month, year, pages);
    // Must come after the sorting, when it is known whether any slip reached the pages.
    if (!pages.Started()) ReportLine(std::string(member.noSlips));
    CloseReport();
}

// Collects the answers in a copy and stores it only when every dialog was answered. Leaving any of
// them returns false and keeps the choices of the last run whole.
bool TfSlipOverview::Ask() {
    const int selection = ChooseFromList(
        30, 20, NoHelp,
        {"          jen zpracovávaný měsíc "_cp, "          všechny "_cp, " Od lístku číslo do lístku číslo "_cp},
        " Přehled nemocenských lístků "_cp);
    if (selection < 1) return false;
    tOverviewChoice choice = choice_;
    choice.selection = selection;
    if (selection == 3) {
        const std::string offered(member_.numberDefault);
        if (!AskValues(30, 20, NoHelp, {"Od lístku číslo"_cp, offered, "Do lístku číslo"_cp, offered}, " Od - do lístku "_cp))
            return false;
        // The answers are numbered from 1 in the order of the fields. A range typed the wrong way
        // round is not swapped and selects nothing.
        choice.from = StrToFloatLoose(DialogResults(1));
        choice.to = StrToFloatLoose(DialogResults(2));
    }
    const int order = ChooseFromList(
        30, 20, NoHelp,
        {"    čísel lístků      "_cp, "    osobních čísel "_cp, "    jmen ", "    středisek a jmen "_cp},
        " Lístky seřadit dle "_cp);
    if (order < 1) return false;
    choice.order = order;
    choice_ = choice;
    return true;
}

// Stops without a report when the stage cannot be read or a dialog is left. A stage that was read
// but is absent is replaced by the default one.
void TfSlipOverview::delej() {
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage)) return;
    const tProcessingStage period = stage.value_or(DefaultStage());
    // Taken before the dialogs and without the lock; it only decides whether to ask. An empty file
    // also skips the dialogs and still gives a report.
    const std::int64_t size = FileSizeRetry(DataPath(member_.slipFile));
    // With a single slip the choices of the last run apply.
    if (size >= 2 * member_.recordSize && !Ask()) return;
    WriteSlipOverview(member_, choice_, period.month.view(), period.year.view());
    ShowReport(member_.reportName);
}

// The window is made at the first call and kept, which is what carries its choices from one run to
// the next. Each layout has its own window and so its own choices.
TfSlipOverview& fMZ38() {
    static TfSlipOverview window(Overview2007());
    return window;
}

TfSlipOverview& fMZ38_8() {
    static TfSlipOverview window(Overview2008());
    return window;
}

TfSlipOverview& fMZ38_9() {
    static TfSlipOverview window(Overview2009());
    return window;
}

}  // namespace zido

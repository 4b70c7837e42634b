/*
 * Checks and completes the values typed into a sick slip, and searches and sorts the slip file.
 * The field checks take texts and give back a message or a corrected value, keeping nothing
 * between calls. The searches read from row 1 upwards, some through the head common to the slip
 * layouts and some through the whole record, and give a row number or 0. DeletedSlip builds a
 * marked record that SortSlipFile later drops; as the sort rewrites the file in a new order, row
 * numbers found before it no longer hold after it.
 */
#include "sickness/SlipRules.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "employees/EmployeeScramble.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/jobstore.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// An empty text counts as blank too.
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
bool Zero(std::string_view date) { return StrToIntLoose(date) == 0; }

}  // namespace

// The digit test comes before the value test: "12a" fails the first, while "000" passes it and is
// refused because its value is zero.
std::string SlipNumberRefusal(std::string_view text) {
    const std::string t = CutBlanks(text);
    const bool digits = !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || StrToFloatLoose(t) == 0) return "Evid.číslo musí obsahovat jen číslice !"_cp;
    return {};
}

std::string SlipNumberTakenMessage(std::string_view text) {
    return "Evid.číslo "_cp + std::string(text) + " již existuje ! "_cp;
}

// With processed "032008" in caller mode 1, "15" becomes "15032008" and "1504" becomes "15042008".
// In caller mode 0 the year comes from `ownYear`, and a lone day is read as 'DDMM' and fails the
// date check. Values above 3112 are taken as full dates.
tCompletedDate CompleteSlipDate(std::string_view typed, int callerMode, std::string_view processed,
                                std::string_view ownYear) {
    std::string date(typed);
    // Digits only: a letter makes no day of the digits before it, nor no
    // date.
    if (RemoveBlanks(date).find_first_not_of("0123456789") != std::string::npos) return {{}, "Chybné datum"_cp};
    if (Blank(date) || Zero(date)) return {date, {}};
    const std::int32_t n = StrToIntLoose(date);
    // The six blanks keep the substr calls below in range when the processed period is short or
    // empty.
    const std::string period = std::string(processed) + std::string(6, ' ');
    if (callerMode == 1 && n < 99)
        date = FormatNumZero("@@", Real48(n)) + period.substr(0, 6);
    else if (n <= 3112)
        date = FormatNumZero("@@@@", Real48(n)) + (callerMode == 1 ? period.substr(2, 4) : std::string(ownYear));
    // The check runs after the completion, so "3102" is refused as 31 February, just like a full
    // date typed that way.
    if (TypedDate8Invalid(date)) return {{}, "Chybné datum"_cp};
    return {date, {}};
}

// The year is read from the fifth character on; the start is capped at the length because substr
// throws beyond the end.
std::optional<std::pair<double, double>> ProposedLimits(const LegalYears& table, std::string_view startDate) {
    const int year = StrToIntLoose(std::string(startDate).substr(std::min<std::size_t>(4, startDate.size())));
    const auto first = table.ValueInForce("sickReductionLimit1", year);
    const auto second = table.ValueInForce("sickReductionLimit2", year);
    // Only a year the table names: the limits of another year are typed.
    if (!first || !second || first->fromYear != year || second->fromYear != year) return std::nullopt;
    return std::make_pair(first->value, second->value);
}

// Reads two layouts, told apart by a leading '3'. "30 080315 012" gives NEMO, "15032008" and 12
// days; "NEMO15032008012" gives the same.
tRecordedAbsence ParseRecordedAbsence(std::string_view info) {
    tRecordedAbsence a;
    // Fifteen blanks let every substr below stay in range on a shortened text.
    const std::string t = std::string(info) + std::string(15, ' ');
    if (Blank(info)) return a;
    if (t[0] == '3') {
        static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
            {"30", "NEMO"}, {"31", "PURA"}, {"32", "OCR "}, {"33", "MAT."}, {"35", "NEMH"}, {"36", "OURA"}};
        // A code outside the table leaves the kind empty, while the end date and days are still
        // filled.
        for (const auto& [code, kind] : kKinds)
            if (t.substr(0, 2) == code) a.kind = std::string(kind);
        const std::string yymmdd = t.substr(3, 6);
        const int yy = StrToIntLoose(yymmdd.substr(0, 2));
        // Two-digit years below 40 belong to 20xx, the rest to 19xx: "08" gives 2008 and "95"
        // gives 1995.
        a.end = yymmdd.substr(4, 2) + yymmdd.substr(2, 2) + (yy < 40 ? "20" : "19") + yymmdd.substr(0, 2);
        a.days = StrToFloatLoose(t.substr(10, 3));
    } else {
        a.kind = t.substr(0, 4);
        a.end = t.substr(4, 8);
        a.days = StrToFloatLoose(t.substr(12, 3));
    }
    return a;
}

std::optional<long double> ContinuedDays(const tRecordedAbsence& absence, std::string_view kind,
                                         std::string_view startDate) {
    // Kinds are compared on four characters including blanks, so "OCR  " is cut to "OCR " and
    // matches the table's entry.
    if (absence.kind != std::string(kind.substr(0, 4)) || Blank(absence.end) || absence.days == 0) return std::nullopt;
    // Counted with both ends, adjoining days make 2: an absence ended on the 14th and a slip from
    // the 15th give 15 - 14 + 1.
    if (DateToDays(startDate) - DateToDays(absence.end) + 1 != 2) return std::nullopt;
    return absence.days;
}

// An unusable maternity end gives a message but leaves the typed end date alone. With a maternity
// end of "10032008" and a typed "15032008", the slip takes "10032008"; an equal or later maternity
// end gives no message.
tMaternityCheck CheckMaternityEnd(std::string_view maternityEnd, std::string_view endDate) {
    std::string end;
    for (char c : maternityEnd)
        if (c != ' ') end += c;
    if (end.size() != 8 || Zero(end) || DateInvalid(end))
        return {"V pracovníkovi máte nastaven špatně konec mateřské dovolené na :"_cp + end + "." +
                    " Nelze tedy zkontrolovat konec mat.dov."_cp,
                std::string(endDate)};
    if (DdmmyyyyToYyyymmdd(end) < DdmmyyyyToYyyymmdd(endDate))
        return {"V pracovníkovi máte nastaven konec mateřské dovolené na :"_cp + end, end};
    return {{}, std::string(endDate)};
}

std::string AugustSeptemberRefusal(std::string_view kind, std::string_view startDate, std::string_view endDate) {
    // These kinds are compared at five characters, so "OCR" matches only with its two trailing
    // blanks.
    if (kind == "MAT.D" || kind == "OCR  " || kind == "KARAN") return {};
    // Turned to year, month, day, the dates compare correctly as texts: 30082008 becomes 20080830.
    const std::string from = DdmmyyyyToYyyymmdd(startDate), to = DdmmyyyyToYyyymmdd(endDate);
    if (from >= "20080830" && from <= "20080831" && to.starts_with("200809"))
        return "Tento případ náhrady musíte vykázat pomocí 2 zápisů. Srpen zvlášť a září také zvlášť!"_cp;
    return {};
}

// The length is tested first, as substr would throw on a text shorter than twelve characters.
bool SlipOf2007Rules(std::string_view note2) { return note2.size() >= 16 && note2.substr(12, 4) == "2007"; }

namespace {

// Every slip layout begins with the slip number and the personal number.
struct tSlipHead {
    PStr<7> slipNo;
    PStr<5> personalNo;
};
// VisitSlipHeads copies raw record bytes into tSlipHead, so a shifted field in either layout must
// stop the build.
static_assert(offsetof(tSickSlip2008, personalNo) == offsetof(tSlipHead, personalNo));
static_assert(offsetof(tSickSlip2009, personalNo) == offsetof(tSlipHead, personalNo));

// Calls `visit` with the head of every readable row until it returns true;
// the row it stopped at, or 0.
template <class Visit>
std::int32_t VisitSlipHeads(tRecordTable& slips, Visit visit) {
    // The buffer is at least as large as the head, so the memcpy below stays inside it even for a
    // smaller record size.
    std::vector<char> record(static_cast<std::size_t>(std::max<std::int32_t>(slips.RecordSize(), sizeof(tSlipHead))));
    tSlipHead head{};
    const auto ahead = slips.ReadInSequence();
    for (std::int32_t row = 1; row <= slips.Count(); ++row) {
        // An unreadable row is passed over and the search goes on.
        if (!slips.Read(row, record)) continue;
        std::memcpy(&head, record.data(), sizeof head);
        if (visit(head)) return row;
    }
    return 0;
}

}  // namespace

std::optional<tEmployee> FindSlipEmployee(std::string_view personalNo) {
    tRecordTable employees;
    employees.Open(kCurrentEmployeeFile, {.recordSize = sizeof(tEmployee)});
    bool found = false;
    tEmployee e{};
    {
        // The inner block ends the read-ahead before the table is closed.
        const auto ahead = employees.ReadInSequence();
        for (std::int32_t row = 1; row <= employees.Count() && !found; ++row)
            found = employees.Read(row, RecordBytes(e)).ok() && UpperCz(e.personalNo.view()) == UpperCz(personalNo);
    }
    employees.Close();
    if (!found) return std::nullopt;
    if (ScrambleSwitch()) UnscrambleEmployee(e);
    return e;
}

long double NextSlipNumber(tRecordTable& slips) {
    long double highest = 0;
    // The visitor returns false to go through every row. Marked rows count as well, gaps are not
    // refilled, and an empty file gives 1.
    VisitSlipHeads(slips, [&highest](const tSlipHead& h) {
        highest = std::max(highest, static_cast<long double>(StrToFloatLoose(h.slipNo.str())));
        return false;
    });
    return highest + 1;
}

// Unlike FindSlipEmployee, this compares the personal number without changing its case.
std::int32_t FindSlip(tRecordTable& slips, double number, std::string_view personalNo) {
    return VisitSlipHeads(slips, [&](const tSlipHead& h) {
        return static_cast<double>(StrToFloatLoose(h.slipNo.str())) == number && h.personalNo.view() == personalNo;
    });
}

namespace {

// Comparing values makes "0012" and "12" the same number. Deleted slips do not block a number, and
// since rows start at 1, an `except` of 0 leaves none out.
template <class Slip>
std::int32_t FindNumberOf(tRecordTable& slips, std::string_view number, std::int32_t except) {
    const long double wanted = StrToFloatLoose(number);
    Slip s{};
    const auto ahead = slips.ReadInSequence();
    for (std::int32_t row = 1; row <= slips.Count(); ++row) {
        if (row == except || !slips.Read(row, RecordBytes(s))) continue;
        if (s.kind.view() != kDeletedSlipKind && StrToFloatLoose(s.slipNo.str()) == wanted) return row;
    }
    return 0;
}

}  // namespace

std::int32_t FindSlipNumber(tRecordTable& slips, std::string_view number, std::int32_t except) {
    return FindNumberOf<tSickSlip2008>(slips, number, except);
}

std::int32_t FindSlip2009Number(tRecordTable& slips, std::string_view number, std::int32_t except) {
    return FindNumberOf<tSickSlip2009>(slips, number, except);
}

// Every field but the two set here comes from the template, the slip number included, so
// DeletionProtocol needs the slip as it was before.
tSickSlip2008 DeletedSlip(const tSickSlip2008& slip, const tSickSlip2008& slipTemplate) {
    tSickSlip2008 d = slipTemplate;
    d.personalNo = slip.personalNo.str();
    d.kind = std::string(kDeletedSlipKind);
    return d;
}

std::string DeletionProtocol(const tSickSlip2008& s) {
    return "Zrušení nemoc.lístku: "_cp + s.slipNo.str() + " osč."_cp + s.personalNo.str() + " " + s.fromDate.str() + "-" +
           s.toDate.str();
}

// Both limits are inclusive, and a blank limit leaves its side open. A slip without an end date
// passes only when `from` is blank too.
bool EndedInPeriod(const tSickSlip2008& slip, std::string_view from, std::string_view to) {
    const auto sortable = [](std::string_view d) { return Blank(d) ? std::string() : DdmmyyyyToYyyymmdd(d); };
    const std::string end = sortable(slip.toDate.view());
    const std::string f = sortable(from), t = sortable(to);
    return !(end < f) && (t.empty() || !(end > t));
}

namespace {

#pragma pack(push, 1)
// Packing puts the slip directly behind the key, where the output step of SortSlipFile cuts it
// off.
struct tSlipSortItem {
    PStr<20> key;
    tSickSlip2008 slip;
};
#pragma pack(pop)

// Slip number, personal number, then the start date as year, month, day.
std::string SlipSortKey(const tSickSlip2008& s) {
    // Added blanks keep the substr calls in range for an empty start date.
    const std::string from = s.fromDate.str() + std::string(8, ' ');
    return (s.slipNo.str() + s.personalNo.str()).substr(0, 12) + from.substr(4, 2) + from.substr(2, 2) +
           from.substr(0, 2);
}

}  // namespace

Result<bool> SortSlipFile() {
    const std::string path = DataPath(kSlip2008File);
    if (!WhoHoldsFile(path).empty()) return false;
    // The lock is held until the function returns, covering the read, the sort and the
    // replacement.
    ScopedDataLock lock(path, "W");
    std::string bytes;
    if (FileSizeRetry(path) >= 2)
        if (int rc = ReadWholeFile(path, bytes)) return Status::Failed(RecordFileError(" cte soubor: ", kSlip2008File, rc), rc);
    // The division ignores an incomplete record at the end of the file.
    const std::size_t whole = bytes.size() / sizeof(tSickSlip2008);
    WriteProtocol(std::string(10, ' ') + "Start - Třízení mznl2008.DTA, n="_cp +
                  FormatNum("##########", Real48(static_cast<long double>(whole))));
    SortParams params;
    params.recordSize = sizeof(tSlipSortItem);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // Input comes from `bytes` in memory, which is why the output can go to the same path.
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            for (std::size_t i = 0; i < whole; ++i) {
                tSlipSortItem item{};
                std::memcpy(&item.slip, bytes.data() + i * sizeof item.slip, sizeof item.slip);
                // Rows marked by DeletedSlip leave the file here.
                if (Blank(item.slip.personalNo.view()) || item.slip.kind.view() == kDeletedSlipKind) continue;
                item.key = SlipSortKey(item.slip);
                sort.Add(&item);
            }
        },
        LessByText(0, 20), path,
        [](const char* record, std::string& out) {
            // The key served the ordering only; the file gets the bare slip.
            out.append(record + sizeof(PStr<20>), sizeof(tSickSlip2008));
        });
    if (!sorted.ok()) {
        WriteProtocol(std::string(15, ' ') + "Chyba třízení "_cp + FormatNum("###", Real48(sorted.status)));
        return Status::Failed("Chyba pri sortu", sorted.status);
    }
    // Reached only after a successful sort, so a failure leaves the counter as it was.
    JobSetIn(DataPath(""), "MZNL2008", "");
    WriteProtocol(std::string(10, ' ') + "KONEC - Třízení mznl2008.DTA, n="_cp +
                  FormatNum("##########", Real48(static_cast<long double>(sorted.records))));
    return true;
}

}  // namespace zido

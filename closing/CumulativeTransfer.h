// The transfer of the month into the cumulative payroll record: the first
// step of the month closing. The month's payroll-sheet lines of "ml.dta"
// and the items of "mlnar.dta" go through the one file sort into a new
// record "narust.wrk", equal items summed; the new record then takes the
// place of the old one, which stays as "MLNAR.WRK". A January transfer
// moves the old year's record to "Mlnr<yyyy>.dta" and begins the year anew.
// The month's gross-wage files "mzdy.dta" and "mzdy_a.dta" are renamed
// "mzdy.<mmm>" and "mzdy_a.<mmm>".
//
// Losing the record or adding a month twice is the worst this step can do,
// so the files change only through one action of the data folder's journal
// (services/common/journal.h):
// - until the new record is complete nothing of the old files changes; a
//   refused or failed transfer (and one killed then) leaves them as they
//   were and the next start builds the new record again;
// - the complete new record is committed by the action: the old record
//   under its second name ("MLNAR.WRK", in January the archive; a hard link
//   made beforehand, so that the record never misses from the data folder),
//   the new record in its place, the month's gross-wage files under their
//   month names, and the transfer's record "mlnarjrn.dta" (a data file, so
//   that a copy of the data takes it along) saying 'H' (done) with its
//   period. An action cut off is carried out whole by the next start;
// - a transfer of that period (or an earlier one) again changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "services/common/Handover.h"
#include "services/common/filesort.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/records/CumulativeItem.h"

namespace zido {

inline constexpr std::string_view kTransferJournal = "mlnarjrn.dta";
inline constexpr std::string_view kNewCumulativeFile = "narust.wrk";
inline constexpr std::string_view kMissingDeclarations = "prot_prohl.txt";
// The record of what the social-insurance list of the month (step C of the
// closing) did to the month's item file, which a list made again takes
// back. The transfer begins the item file anew and removes the record in
// the same action: nothing of the new file is the list's.
inline constexpr std::string_view kSocialListRecordFile = "hpuvod.dta";

// The archive of a year's record: "Mlnr" + yyyy + ".dta".
std::string CumulativeArchiveName(int year);

// What the transfer sorts: the item and, before it, its order text (the
// personal number upper-cased, the month as two digits and the key as three
// digits), so that the sort orders the items by the text alone.
#pragma pack(push, 1)
struct tCumulativeSortRecord {
    PStr<10> order;
    tCumulativeItem item;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCumulativeSortRecord, 32);

// The sort of the transfer: the usual budget and limit, runs as large as
// the budget holds (the month's lines stay in memory as far as it holds
// them, some 1,000,000, instead of spilling to the work file past 250,000;
// the order is the same), items of equal order in the order they were
// released (the old record's first, then the month's lines in their order),
// so that a transfer always gives the same record.
SortParams CumulativeSortParams();
// The order text of an item.
std::string CumulativeOrderText(const tCumulativeItem& item);
// The same into a text field, with the personal number upper-cased already
// (the callers keep it from item to item of one employee).
void PutCumulativeOrderText(const tCumulativeItem& item, std::string_view upperPersonalNo, PStr<10>& order);

// The order of the order texts read off the items without making the
// texts (the transfer's merge takes the record's items so): for a personal
// number of five characters (the usual one) a number that orders as the
// text does; the upper-cased number is kept from item to item of one
// employee, so one object serves one sequence of items.
class tCumulativeOrder {
public:
    // The item's place; 0 where the number is not of five characters and
    // the order text decides.
    std::uint64_t Key(const tCumulativeItem& item) {
        // The number's length byte and characters, read as one word.
        static_assert(offsetof(tCumulativeItem, personalNo) == 0 && sizeof(tCumulativeItem) >= 8);
        std::uint64_t raw;
        std::memcpy(&raw, &item, sizeof raw);
        raw &= 0xFFFF'FFFF'FFFF;
        if (raw != raw_) Remember(item, raw);
        if (upper_ == 0) return 0;
        const unsigned month = item.month, key = item.key;
        // The month below 100 and the key below 1000 as they are (the usual
        // items: no division).
        if (month < 100 && key < 1000) [[likely]]
            return upper_ << 17 | static_cast<std::uint64_t>(month) << 10 | key;
        return upper_ << 17 | static_cast<std::uint64_t>(month % 100) << 10 | static_cast<std::uint64_t>(key % 1000);
    }
    // Below 0, 0 or above 0 as the order texts of a and b (of the keys ka
    // and kb) compare.
    static int Compare(const tCumulativeItem& a, std::uint64_t ka, const tCumulativeItem& b, std::uint64_t kb) {
        if (ka != 0 && kb != 0) return ka < kb ? -1 : ka > kb;
        return CompareTexts(a, b);
    }

private:
    // The upper-cased number of the item (raw: its length and characters).
    void Remember(const tCumulativeItem& item, std::uint64_t raw);
    static int CompareTexts(const tCumulativeItem& a, const tCumulativeItem& b);
    std::uint64_t raw_ = 0, upper_ = 0;
};

// An amount of a payroll-sheet line as the record keeps it: to the hundredth,
// half away from zero.
long double CumulativeAmount(long double amount);
// Keys no longer kept in the record from 2021 on.
bool KeyDroppedInYear(int key, int year);

// What the transfer asks of the user.
class TransferQuestions {
public:
    virtual ~TransferQuestions() = default;
    // The month to transfer, offered as `month` ("MM"); the text typed, or
    // nothing when the user left the question with Esc.
    virtual std::optional<std::string> Month(std::string_view month) = 0;
    // A yes/no question.
    virtual bool YesNo(std::string_view question) = 0;
};
// The questions through the program's dialogs (the value form and the
// yes/no window).
TransferQuestions& DialogQuestions();

// The months of the waiver ANTIVIRUS C (June to August 2020), and the
// question whether the employer claims it ("MM", "YYYY").
inline bool AntivirusMonth(int month, int year) { return year == 2020 && month >= 6 && month <= 8; }
std::string AntivirusQuestion(std::string_view mm, std::string_view yyyy);

struct TransferOutcome {
    enum class Kind {
        Done,        // the month is in the record
        AlreadyDone, // the month (or a later one) was transferred before: nothing changed
        Refused,     // the user stopped it: nothing changed
        Failed,      // a file could not be read or written (message shown)
    } kind = Kind::Done;
    std::string message;  // of a failure, in the program's words
    // The relief of 2020 (months 6 to 8 of 2020: cleared when the employer
    // uses it).
    bool relief = true;
    std::int64_t itemsSorted = 0;
    // The closing stops at this step.
    bool Stops() const { return kind == Kind::Refused || kind == Kind::Failed; }
};

// The transfer of the closing's month (month "MM" and year "YYYY" of the
// closing). The sort parameters are those of CumulativeSortParams unless a
// caller gives others (the tests give small runs and a work folder).
TransferOutcome AddMonthToCumulative(std::string_view month, std::string_view year, TransferQuestions& ask,
                                     const SortParams& sort = CumulativeSortParams());

// Completes a transfer that was committed and not finished (the station was
// stopped meanwhile) by carrying out the data folder's journals. The
// transfer does this first; the result is empty or the failure.
std::string FinishInterruptedTransfer();

// The steps of the transfer that write, each announced before it is done
// (for the tests that stop a station there).
enum class TransferStep {
    SortInput,     // inside the sort, after the old record was read
    Identifiers,   // the report identifiers written, the items built beside
    Journal,       // the journal that commits the new record
    Archive,       // January: the old year's record given the archive's name
    Before,        // "MLNAR.WRK" made
    Replace,       // the new record put in place
    Items,         // the month's report items put in place
    GrossFile,     // "mzdy.dta" renamed
    GrossFileA,    // "mzdy_a.dta" renamed
    Done,          // the journal's state 'H'
};
namespace handover {
inline constexpr Handover<void(TransferStep)> kTransferStep{"AddMonthToCumulative.Step"};
}

}  // namespace zido

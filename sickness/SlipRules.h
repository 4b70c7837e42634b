// What the 2008 slip editor checks and derives when a field is left, and
// what it does to the slip file ("mznl2008.dta") as a whole: the numbering
// of new slips, the deletion of one slip or of the slips ended in a period,
// and the sort at close. Nothing here shows a window; the editor shows the
// messages these give.
#pragma once

#include "employees/Employee.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/records/RecordTable.h"
#include "services/records/SickSlips.h"

namespace zido {

// The logical lock under which a new slip takes its number.
inline constexpr std::string_view kSlipNumberingLock = "NEML2008";
// The work file of the sort at close.
inline constexpr std::string_view kSlip2008SortFile = "mznl2008.srt";

// ---- checks of a field ----

// A slip number that is not a number other than zero: the message; empty
// for a good one.
std::string SlipNumberRefusal(std::string_view text);
// The message of a number another slip has.
std::string SlipNumberTakenMessage(std::string_view text);

// A date as typed and formatted to eight digits, completed: in caller mode 1
// a value below 99 is a day of the processed period 'MMYYYY'; a value up to
// 3112 is 'DDMM' of the processed year (caller mode 1) or of `ownYear`
// (caller mode 0). An empty or zero value stays as it is. `error` is "Chybné
// datum" (and the date empty) for a text with a letter and for a date that
// does not exist; the field refuses it as every field refuses a text.
struct tCompletedDate {
    std::string date;
    std::string error;
};
tCompletedDate CompleteSlipDate(std::string_view typed, int callerMode, std::string_view processed,
                                std::string_view ownYear = "2008");

// The reduction limits proposed by the year of the start date: the table's
// lines of the year ("sickReductionLimit1", "sickReductionLimit2"); nothing
// for a year the table names no limits for.
std::optional<std::pair<double, double>> ProposedLimits(const LegalYears& table, std::string_view startDate);

// The employee's last recorded absence (the employee record's sick-leave
// information): kind (4 characters), last day 'DDMMYYYY', calendar days.
struct tRecordedAbsence {
    std::string kind, end;
    long double days = 0;
};
tRecordedAbsence ParseRecordedAbsence(std::string_view info);

// Field 10 of a new slip when its start date is left: the days of the
// recorded absence when the slip starts the day after it ended and the kind
// is the absence's; nothing (a blank field) otherwise.
std::optional<long double> ContinuedDays(const tRecordedAbsence& absence, std::string_view kind,
                                         std::string_view startDate);

// The maternity end of the employee (the "MATD" item, blanks removed)
// against the end date of a maternity slip: a message, and the end date the
// slip takes (the maternity end when it lies before the typed end).
struct tMaternityCheck {
    std::string message;
    std::string endDate;
};
tMaternityCheck CheckMaternityEnd(std::string_view maternityEnd, std::string_view endDate);

// A benefit of the waiting days that starts on 30 or 31 August 2008 and ends
// in September must be entered as two slips: the message, or empty.
std::string AugustSeptemberRefusal(std::string_view kind, std::string_view startDate, std::string_view endDate);

// Whether a slip counts as one of the 2007 rules ("2007" at characters 13
// to 16 of its field 32).
bool SlipOf2007Rules(std::string_view note2);

// The employee of a personal number (compared in upper case) in the file of
// the current employees, plain; nothing when the number is not there.
std::optional<tEmployee> FindSlipEmployee(std::string_view personalNo);

// ---- the slip file ----

// The number a new slip takes (in a slip file of any rules): one above the
// highest number in the file
// (the table's rows as they are now).
long double NextSlipNumber(tRecordTable& slips);

// The row of the first slip with the number (read as a number) and the
// personal number; 0 when there is none.
std::int32_t FindSlip(tRecordTable& slips, double number, std::string_view personalNo);
// The row of another slip than `except` with the number; 0 when none.
std::int32_t FindSlipNumber(tRecordTable& slips, std::string_view number, std::int32_t except);
std::int32_t FindSlip2009Number(tRecordTable& slips, std::string_view number, std::int32_t except);

// The slip as a deletion leaves it: the template with the personal number
// kept and the kind ".....".
tSickSlip2008 DeletedSlip(const tSickSlip2008& slip, const tSickSlip2008& slipTemplate);
// The protocol text of a deleted slip.
std::string DeletionProtocol(const tSickSlip2008& slip);

// Whether the slip's end date ('YYYYMMDD') lies from `from` to `to` (texts
// 'DDMMYYYY'; an empty end date compares lowest).
bool EndedInPeriod(const tSickSlip2008& slip, std::string_view from, std::string_view to);

// The sort at close: the slips other than deleted ones and ones without a
// personal number, ordered by slip number, personal number and start date,
// replace the file when the sort succeeded; the appended-record counter is
// cleared and the protocol has the start and end lines. Not while another
// station holds the file: false then, and nothing is done.
Result<bool> SortSlipFile();

}  // namespace zido

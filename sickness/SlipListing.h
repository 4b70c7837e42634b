// The slip listings ("opis") of the three rule generations: every chosen
// slip of one slip file, sorted in the order the user chose, with group
// blocks per person or name and the sums by kind of absence, into a report
// of 132 columns. One engine serves the three generations; a member gives
// what its generation differs in: the record, the dates, the entry layouts,
// the sums and their lines, the page-break rule, the report and the key of
// "MZNEMOC.PAR" it leaves for the month closing.
//
//   slips up to 2007  "mznl.dta"      report "MZ37"    no key
//   slips of 2008     "mznl2008.dta"  report "MZ37_8"  "PLKDNEM" + MMYYYY
//   slips from 2009   "mznl2009.dta"  report "MZ37_9"  "MZNEPLD" + MMYYYY,
//                                     with the spreadsheet lines
//
// The caller's mode: 0 the net-wage run, 1 a slip editor, 2 a slip editor
// opened from gross wages.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "services/common/Result.h"

namespace zido {

// The sums of one listing: each with a group value (cleared by the group
// block, which adds it to the total) and a running total.
struct tListingSums {
    static constexpr int kCount = 24;
    std::array<long double, kCount> group{}, total{};
    // The value of the whole listing so far.
    long double All(int i) const { return group[i] + total[i]; }
    void EndGroup() {
        for (int i = 0; i < kCount; ++i) {
            total[i] += group[i];
            group[i] = 0;
        }
    }
};

// The chosen slips and their order. selection: 1 the month, 2 all, 3 a range
// of slip numbers, 4 slips ended within a range of dates; order: 1 slip
// numbers, 2 personal numbers, 3 names, 4 cost centres and names, 5 start
// dates.
struct tListingChoice {
    int selection = 1;
    int order = 1;
    std::string month, year;          // of selection 1
    long double from = 0, to = 0;     // of selection 3
    std::string fromDate, toDate;     // of selection 4, as typed
};

// The part of the report that the listing writes itself and what it leaves.
struct tListingOutcome {
    Status sort;             // a failed sort lists nothing
    tListingSums sums;
    bool anySlip = false;
};

struct tSlipListingMember;
const tSlipListingMember& Listing2007();
const tSlipListingMember& Listing2008();
const tSlipListingMember& Listing2009();

// Writes the report of the member for the choice, without asking anything;
// the caller shows it. The sort goes into a work file of this run's own
// name beside the slip file, erased at the end.
tListingOutcome WriteSlipListing(const tSlipListingMember& member, const tListingChoice& choice);

// The listing window of a member: its choices outlive a call, the caller
// sets the mode before each call.
class TfSlipListing {
public:
    explicit TfSlipListing(const tSlipListingMember& member) : member_(member) {}
    // The whole listing: the dialogs, the report, shown in modes 1 and 2.
    // In mode 0 the period of the net-wage run ('MM', 'YYYY') is the month
    // of the slips and of the key left in "MZNEMOC.PAR"; a listing whose
    // sort failed leaves no key and returns the failure (told).
    Status PrintListing(std::string_view runMonth = {}, std::string_view runYear = {});

    int mode = 0;
    tListingChoice& Choice() { return choice_; }

private:
    bool Ask(std::int64_t slips);
    bool AskMonth();
    bool AskRange();
    bool AskDates();

    const tSlipListingMember& member_;
    tListingChoice choice_;
};

// "Nemocenské lístky - opis", "Nemocenské lístky 2008 - opis",
// "Nemocenské lístky a náhrady za nemoc 2009 - opis".
TfSlipListing& fMZCM37();
TfSlipListing& fMZCM37_8();
TfSlipListing& fMZCM37_9();

// The net-wage run's last step: the 2008 listing, then the 2009 listing, both
// in mode 0 for the run's period.
Status ListSlipsOfNetRun(std::string_view month, std::string_view year);

}  // namespace zido

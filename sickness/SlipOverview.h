// The slip overview: one line a slip of one rule generation, who was unable
// to work, with which slip and kind, from when and from when able again.
// One writer serves the three generations, which differ only in their
// member's parameters: the slips up to 2007 ("mznl.dta", report "MZ38"),
// the slips of 2008 ("mznl2008.dta", report "mz38_8") and the slips and
// compensations from 2009 ("mznl2009.dta", report "mz38_9").
//
// The slips are chosen (the processed month, all, or a range of slip
// numbers) and ordered (by slip number, personal number, name, or cost
// centre and name); correction slips ("OPRAV") are left out of the lines.
#pragma once

#include <string>
#include <string_view>

namespace zido {

// What the writer reads of a slip.
struct tOverviewSlip {
    std::string slipNo, personalNo, birthNo, name, kind;
    std::string fromDate, toDate;  // 'DDMMYYYY'
    std::string sortDate;          // the start date as the orders compare it
    std::string storedFrom;        // the start date as stored
    bool deleted = false;
};

struct tSlipOverviewMember {
    std::string_view slipFile;
    int recordSize = 0;
    std::string_view reportName;
    std::string_view numberDefault;  // the range values offered
    std::string_view numberMask;     // of the range in the title line
    std::string_view columns;        // the column heading
    tOverviewSlip (*read)(const char* record) = nullptr;
    int titleIndent = 0;               // blanks less (or more) before the titles
    std::string_view monthTitle = {};  // the title of the processed month, before the period
    std::string_view noSlips = {};     // the only line of a report without slips
    bool birthCentury = false;         // "Rok nar." from the birth number (else "19")
};

// The members of the two generations.
const tSlipOverviewMember& Overview2007();
const tSlipOverviewMember& Overview2008();
const tSlipOverviewMember& Overview2009();

// The choices of a run, kept between runs: selection 1 the processed month,
// 2 all, 3 a range of slip numbers (0: never chosen); order 1 to 4.
struct tOverviewChoice {
    int selection = 0;
    int order = 0;
    long double from = 0, to = 0;
};

// Writes the report of the member with the choices and the processed
// period ('MM', 'YYYY'), without asking; the caller shows it.
void WriteSlipOverview(const tSlipOverviewMember& member, const tOverviewChoice& choice, std::string_view month,
                       std::string_view year);

// The overview window of a member: asks the choices when the file holds
// more than one slip, writes the report and shows it.
class TfSlipOverview {
public:
    explicit TfSlipOverview(const tSlipOverviewMember& member) : member_(member) {}
    void delej();
    tOverviewChoice& Choice() { return choice_; }

private:
    bool Ask();

    const tSlipOverviewMember& member_;
    tOverviewChoice choice_;
};

// "Přehled nemocenských lístků" of the slips up to 2007.
TfSlipOverview& fMZ38();
// "Přehled nemoc.lístků 2008".
TfSlipOverview& fMZ38_8();
// "Přehled nemoc.lístků a náhrad za nemoci 2009".
TfSlipOverview& fMZ38_9();

}  // namespace zido

// What a slip listing's member gives the engine of sickness/SlipListing.cpp:
// its files and report, its record as the engine selects and orders it,
// its dates, its dialogs' texts, its page lines, entries, sums and the key
// it leaves in "MZNEMOC.PAR".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/dialogs/NumberValues.h"

#include "sickness/SlipListing.h"

namespace zido {

// What the engine reads of a slip to choose, order and group it.
struct tListedSlip {
    std::string slipNo, personalNo, name, kind;
    std::string processed;            // 'MMYYYY'
    std::string firstSort, lastSort;  // the first and the last day, comparable as text
};

// The lines of the report as an entry, a group block or the summary write
// them; every line is counted on the page, Count adds lines not written.
class tListingOut {
public:
    virtual ~tListingOut() = default;
    virtual void Line(std::string_view text) = 0;
    virtual void Csv(std::string_view text) = 0;
    virtual void Count(int extra) = 0;
};

struct tSlipListingMember {
    std::string_view slipFile, workFile, reportName;
    int recordSize = 0;
    // A new page when the line count exceeds the page length less this.
    int pageSlack = 4;
    bool separator = true;  // 132 "-" after every entry
    bool spreadsheet = false;
    std::string csvHeader;
    std::vector<std::string> columns;  // the column lines of the page header
    std::string_view periodKey;        // of "MZNEMOC.PAR"; empty: none
    bool keyNeedsMonth = false;        // the key only when the month was listed
    bool dialogsInRun = true;          // the dialogs also in the net-wage run
    bool periodFromStage = true;       // else offerPeriod fills the month offered
    void (*offerPeriod)(tListingChoice&) = nullptr;
    std::string numberBlank, numberFromPrompt, numberToPrompt;
    std::string dateBlank, dateFromPrompt, dateToPrompt;
    ValueKind dateKind = ValueKind::kDate8;  // what the two date fields take
    std::string (*storedDate)(const std::string& typed) = nullptr;
    std::string (*sortable)(const std::string& date) = nullptr;
    std::string (*dotted)(const std::string& date) = nullptr;
    // Reads the slip; the 2009 member unscrambles its record in place.
    tListedSlip (*read)(char* record) = nullptr;
    void (*entry)(const char* record, tListingOut& out, tListingSums& sums) = nullptr;
    void (*groupBlock)(tListingOut& out, tListingSums& sums) = nullptr;
    void (*summary)(tListingOut& out, const tListingSums& sums, bool grouped) = nullptr;
    long double (*keyValue)(const tListingSums& sums) = nullptr;
};

}  // namespace zido

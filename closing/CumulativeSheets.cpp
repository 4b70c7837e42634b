/*
 * Turns the cumulative items of a year into printed sheets, one per employee, followed by a
 * company summary and an index of the pages. A run settles mode, year and order, loads the
 * employees, brings the items into groups by personal number, then collects one employee at a time
 * into a month-by-key table. When the number changes, that table gets its derived lines, is
 * printed, added to the company's amounts and cleared for the next employee, so collecting and
 * printing must alternate strictly. Besides the report the run writes the page index and,
 * depending on the mode, the month sheets or the monthly totals. Questions go through an
 * interface, so a caller can supply its own answers in place of the dialogs.
 */
#include "closing/CumulativeSheets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <unordered_map>

#include "closing/ClosingFiles.h"
#include "platform/os/end_request.h"
#include "platform/os/files.h"
#include "platform/os/memory.h"
#include "registers/Cis60.h"
#include "registers/Cis61.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/MonthSheet.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kReportWidth = 132;
// Lines of a sheet page before the header is printed again.
constexpr int kPageLines = 65;
constexpr std::string_view kSheetBlanks61 = "                                                             ";
constexpr std::string_view kSheetDashes132 =
    "------------------------------------------------------------------------------------------------------------------------------------";
static_assert(kSheetBlanks61.size() == 61 && kSheetDashes132.size() == 132);

using tMarks = tSheetMarks;

#pragma pack(push, 1)
// The record of the sort by name or cost centre: the order text, then the item.
struct tSheetSortRecord {
    // The longest order text is 31 characters: centre 5, name 18, number 5 and key 3. The rest of
    // the 33 is filled with blanks, so records compare over one fixed length.
    PStr<33> order;
    tCumulativeItem item;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSheetSortRecord, 55);

#pragma pack(push, 1)
// The record of the sort of the index: the name without diacritics in
// upper case and the page's last four digits, then the entry.
struct tIndexSortRecord {
    // Room for 25 characters of name and 4 digits of page. Name and page are joined without a gap:
    // NOVAK on page 12 gives "NOVAK0012".
    PStr<29> order;
    tSheetIndexEntry entry;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tIndexSortRecord, 78);

#pragma pack(push, 1)
// The annual tax settlement input of 2006, "mzrz2006.dta", as far as the
// sheets of 2006 read it.
struct tSettlement2006 {
    PStr<5> personalNo;
    // The skipped bytes are kept as plain arrays so that the amounts stay at their places: 6 bytes
    // of number, 192 here, six amounts of 6 and 30 at the end make the 264 of the record.
    char other[192];
    Real48 unpaidWage;  // up to 31.1.2007
    Real48 unpaidInsurance;
    Real48 unpaidTax;
    Real48 backPay2005;
    Real48 backPayInsurance;
    Real48 backPayTax;
    char rest[30];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSettlement2006, 264);

// Cuts or fills to exactly the given width, so "AB" at width 4 becomes "AB" and two blanks. The
// fixed columns and the sort texts depend on this exact length.
std::string Pad(std::string_view text, std::size_t width) {
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
}

// "24122006" becomes "24.12.2006". A text that is too short, blank or all zeros gives ten blanks,
// so the columns after the date keep their place.
std::string Date10(std::string_view ddmmyyyy) {
    if (ddmmyyyy.size() < 8 || CutBlanks(ddmmyyyy).empty() || ddmmyyyy == "00000000") return Spaces(10);
    std::string date(10, '.');
    ddmmyyyy.copy(date.data(), 2, 0);
    ddmmyyyy.copy(date.data() + 3, 2, 2);
    ddmmyyyy.copy(date.data() + 6, 4, 4);
    return date;
}

// The stem "mlnr" and the year 2006 give "mlnr2006.dta"; the year fills four digits with leading
// zeros.
std::string FileOfYear(std::string_view stem, int year) {
    return std::string(stem) + FormatNumZero("@@@@", static_cast<long double>(year)) + ".dta";
}

// An empty file counts the same as a missing one, so the year question is repeated for both.
bool HasBytes(const std::string& name) { return FileSizeRetry(DataPath(name)) > 0; }

// The employees of a file by the upper-cased personal number, unscrambled.
class EmployeeFile {
public:
    // Meant to be called once per object, because the index is not cleared first. If two records
    // share a personal number, emplace keeps the first and the later one is not found.
    Status Load(const std::string& name) {
        if (Status s = ReadRecordBytes(DataPath(name), sizeof(tEmployee), bytes_); !s) return s;
        records_ = RecordsOfBuffer<tEmployee>(bytes_);
        const bool scrambled = ScrambleSwitch();
        for (std::size_t i = 0; i < records_.size(); ++i) {
            tEmployee& e = records_[i];
            if (scrambled) Unscramble(e);
            // The key comes from the personal number as read, which is not among the unscrambled
            // fields. Upper-casing here obliges callers of Find to pass an upper-cased number too.
            index_.emplace(UpperCz(e.personalNo.view()), i);
        }
        return {};
    }
    std::size_t Count() const { return records_.size(); }
    // Gives null for a number without a record, which the sheets allow for: such an employee is
    // printed with empty details. The pointer leads into the buffer of this object and lives as
    // long as it.
    const tEmployee* Find(const std::string& upperPersonalNo) const {
        auto it = index_.find(upperPersonalNo);
        return it == index_.end() ? nullptr : &records_[it->second];
    }

private:
    // Touches only the fields listed here; personal number, cost centre, dates of employment and
    // the rest are used as they stand in the record. A newly scrambled field has to be added to
    // this list, or it is printed unreadable.
    static void Unscramble(tEmployee& e) {
        const std::string& k = ScrambleKey();
        auto un = [&k](auto& field) { field = UnscrambleText(field.view(), k); };
        un(e.name);
        un(e.birthDate);
        un(e.street);
        un(e.birthName);
        un(e.formerSurname);
        un(e.spouseName);
        un(e.spouseBirthNo);
        un(e.child1Name);
        un(e.child1BirthNo);
        un(e.child2Name);
        un(e.child2BirthNo);
        un(e.child3Name);
        un(e.child3BirthNo);
        un(e.child4Name);
        un(e.child4BirthNo);
    }
    // The records as read, unscrambled in place.
    os::ReadBuffer bytes_;
    // A view into bytes_, not a copy, so the buffer must stay untouched while records or pointers
    // from Find are in use.
    std::span<tEmployee> records_;
    std::unordered_map<std::string, std::size_t> index_;
};

// The names of keys 1 to 400 for the rows, 20 characters each.
std::array<std::string, 401> KeyNames(int year, SheetsQuestions& ask) {
    std::array<std::string, 401> names;
    // Filled first, so a key that neither list names is still printed, with a text saying that the
    // key is unknown. Index 0 is not used.
    names.fill("NEZNÁMÝ KLÍČ !      "_cp);
    // The names come from two different lists: the key table for years after 2007, the older list
    // for 2007 and before.
    if (year > 2007) {
        Result<SheetKeyTable> table = LoadSheetKeyTable();
        if (!table) {
            ask.Message(table.error());
        } else {
            for (std::size_t k = 1; k <= 400; ++k)
                if (table.value().present.test(k)) names[k] = Pad(table.value().records[k].name.view(), 20);
        }
        // These three are set after the table is read and so replace whatever it holds for keys 89
        // to 91.
        names[89] = "V.zakl.- jen důch.po"_cp;
        names[90] = "V.zakl.soc.p.nad lim"_cp;
        names[91] = "V.zakl.zdr.p.nad lim"_cp;
    } else {
        std::vector<tSheetKeyPre2008> list;
        Status read = ReadRecords(DataPath(std::string(kSheetKeyPre2008List.file)), list);
        if (!read) ask.Message(read.error());
        bool any = false;
        for (const tSheetKeyPre2008& r : list) {
            const int k = StrToIntLoose(r.key.view());
            // Blank keys, and those outside 1 to 400, are passed over; without the range test the
            // loose conversion could yield an index outside the array.
            if (CutBlanks(r.key.view()).empty() || k < 1 || k > 400) continue;
            // 18 characters of name and two blanks give the same 20 as the names of the other
            // years.
            names[static_cast<std::size_t>(k)] = Pad(r.name.view(), 18) + "  ";
            any = true;
        }
        // Shown only when the list was read but named no usable key; a failed read has already
        // shown its own message.
        if (!any && read) ask.Message("Nenašel jsem číselník 61"_cp);
    }
    // Must follow the block above, since from 2023 the keys 89 to 91 get other names than the ones
    // just set there.
    if (year >= 2023) {
        names[89] = "Vym.zakl.info-záchr."_cp;
        names[90] = "Vym.zakl.soc.p.nad l"_cp;
        names[91] = "Vym.zakl.zdr.p.nad l"_cp;
        names[92] = "Vym.zakl.info-sleva "_cp;
        names[93] = "Vym.zakl.info-rizik."_cp;
    }
    return names;
}

std::string RowLabel(int key, const std::array<std::string, 401>& names) {
    static const std::array<std::string, 4> derived = {"* Základ daně        "_cp, "* Čistá mzda         "_cp,
                                                       "* Soc.poj.firma   INF"_cp, "* Zdrav.poj.firma INF"_cp};
    if (key > 400) return Spaces(4) + derived[static_cast<std::size_t>(key - 401)];
    return FormatNum("###", static_cast<long double>(key)) + " " + Pad(names[static_cast<std::size_t>(key)], 20) + " ";
}

// The order text of an item in the sort by name or cost centre.
std::string OrderText(int order, const std::string& upperNo, const std::string& name18, const std::string& centre,
                      int key) {
    // The key gets leading zeros because the order compares text: key 9 becomes "009" and comes
    // before "010".
    const std::string k = FormatNumZero("@@@", static_cast<long double>(key));
    // In orders 2 to 4 the personal number stands before the key, so two employees of the same
    // name are not mixed and each one's items stay together. The month is left out: items of one
    // number and key have equal texts and keep the order of the file.
    switch (order) {
        case 2: return name18 + upperNo + k;
        case 3: return centre + upperNo + k + name18;
        case 4: return centre + name18 + upperNo + k;
        default: return upperNo;
    }
}

// The bits of a computed amount, looked at without the 80-bit unit: equal
// bits are the same amount, and the amount is zero where its exponent and
// mantissa are (of either sign).
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit real");
struct SheetAmountBits {
    std::uint64_t mantissa = 0;
    std::uint16_t signExponent = 0;
    // Copies 8 bytes of mantissa and 2 of sign and exponent. The padding behind them in a long
    // double is left out, as its content is undefined and would make equal amounts look different.
    explicit SheetAmountBits(const long double& v) {
        std::memcpy(&mantissa, &v, sizeof mantissa);
        std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + sizeof mantissa, sizeof signExponent);
    }
    // The mask drops the sign bit, so a negative zero counts as zero as well.
    bool Zero() const { return mantissa == 0 && (signExponent & 0x7FFFu) == 0; }
    bool operator==(const SheetAmountBits&) const = default;
};

// The row of a key (SheetRow) written at the end of `out`, its twelve
// months' total given: the columns' masks, read once, fill the line in
// place; a marked amount gives its first place to the mark.
void AppendCumulativeSheetRow(std::string& out, int key, std::string_view label, const tSheetTable& t,
                              const tMarks& marks, long double total) {
    static const ColumnMask kSmall("####.##-"), kSmallMarked("###.##-"), kSmallSum("#######.##-");
    static const ColumnMask kLarge("#######-"), kLargeMarked("######-"), kLargeSum("##########-");
    // Keys below 50 are shown with two decimals, the others as whole numbers. Both kinds of column
    // are 8 wide and both totals 11, so the rows line up.
    const bool small = key < 50;
    const ColumnMask& wide = small ? kSmall : kLarge;
    const ColumnMask& withMark = small ? kSmallMarked : kLargeMarked;
    const ColumnMask& sum = small ? kSmallSum : kLargeSum;
    const std::size_t from = out.size();
    // The new part starts as blanks and months of zero are simply not written, so they stay empty.
    // Text already in the buffer is kept.
    out.resize(from + label.size() + 12 * wide.size() + sum.size(), ' ');
    char* at = out.data() + from;
    std::memcpy(at, label.data(), label.size());
    at += label.size();
    // A month of the amount and the mark of the month before repeats its
    // text (the monthly wage of a key stays the same for months).
    SheetAmountBits before(0.0L);
    bool markedBefore = false;
    for (std::size_t m = 1; m <= 12; ++m, at += wide.size()) {
        const long double& amount = t[m][static_cast<std::size_t>(key)];
        const SheetAmountBits bits(amount);
        if (bits.Zero()) {
            // A zero month must end the run of equal amounts. With 100 in January, nothing in
            // February and 100 in March, March would otherwise copy the blank column of February.
            before = bits;
            continue;
        }
        const bool mark = marks[m][static_cast<std::size_t>(key)];
        if (bits == before && mark == markedBefore) {
            // Cannot reach back before the first column: the comparison starts from zero and zero
            // amounts have been left above, so January never matches.
            std::memcpy(at, at - wide.size(), wide.size());
            continue;
        }
        const long double v = amount;
        before = bits;
        markedBefore = mark;
        // The marked mask is one character shorter, so "!" and the amount together fill the same 8
        // places as an unmarked amount.
        if (mark) {
            *at = '!';
            withMark.Write(at + 1, Real48(v));
        } else {
            wide.Write(at, Real48(v));
        }
    }
    sum.Write(at, Real48(total));
}

// The state of one run.
class SheetsRun final : public SheetPage {
public:
    // The request, the questions and the rates are held by reference and must outlive the run. An
    // object serves one run, since the collected state is not reset.
    SheetsRun(const tSheetsRequest& r, SheetsQuestions& ask, const LegalYears& law) : req_(r), ask_(ask), law_(law) {}
    tSheetsResult Run();

    int LinesOnPage() const override { return lines_; }
    // Used by the sick leave details, which print under a finished sheet. By then the employee's
    // table is cleared, so the header is told that every row is gone and enters zero sums in the
    // index.
    void NewPage() override { PageHeader(sheetOf_, employment_, childCredit_, kSheetRows); }
    // Counts the line as well, so that details printed through this interface can see from
    // LinesOnPage when a new page is due.
    void Line(std::string_view text) override {
        ReportLine(text);
        ++lines_;
    }

private:
    bool ChooseYear();
    Status CollectItems(std::span<const tCumulativeItem>& items);
    void Take(const tCumulativeItem& item);
    void Sheet();
    void PageHeader(const tEmployee* e, const std::string& employment, long double childCredit, int clearedUpTo);
    void CompanySheet();
    void CompanyHeader();
    void PrintIndex(std::vector<tSheetIndexEntry>& sorted);
    Status Finish(bool anyItem);
    // Called after a failed print as well as after a good one, so that the module which prepared
    // the sick leave data can close its work. In the other modes it does nothing.
    void FinishSickLeave() {
        if (mode_ != kSheetsSickLeaveMode) return;
        if (const auto* finish = Modules().Find(handover::kSheetSickLeaveFinish)) (*finish)();
    }

    const tSheetsRequest& req_;
    SheetsQuestions& ask_;
    const LegalYears& law_;
    tSheetsResult result_;
    // The mode may change while the year is chosen: sick leave falls back to the menu mode for
    // early years, and the advance tax mode becomes the totals mode. Later steps must test this
    // field and not the request.
    int mode_ = 0, year_ = 0, month_ = 0, order_ = 1;
    std::string cumulativeFile_, employeeFile_;
    // Indexed by month 1 to 12, place 0 unused. It has to be set before the first item is taken,
    // because amounts of months not selected are dropped there.
    std::array<bool, 13> selected_{};
    std::array<std::string, 401> names_;
    // The row labels of the keys and the derived lines, made once a run.
    std::array<std::string, kSheetRows + 1> labels_;
    EmployeeFile employees_;
    // The amounts of the employee being collected, by month and key. Between two employees it must
    // be all zero; Sheet clears each row it has gone through.
    tSheetTable table_{};
    // The company's amounts by key, its twelve months side by side for the
    // row of each employee added to them.
    std::array<std::array<long double, 13>, kSheetRows + 1> company_{};
    tMarks marks_{};
    // For each month, the number of employees whose keys 1 to 32 add up to more than zero; printed
    // under the company's sheet and saved with the monthly totals.
    std::array<std::int32_t, 13> counts_{};
    std::string current_;  // the upper-cased personal number being collected
    // The number shown in the header and put into the index and the month sheets. It is set
    // together with current_, to the same upper-cased text.
    std::string currentAsStored_;
    // pages_ counts the sheets' and the company's pages and becomes the result; page_ is the
    // printed page number and runs on through the index pages too. lines_ belongs to the current
    // page only.
    int pages_ = 0, page_ = 0, lines_ = 0;
    std::vector<tMonthSheet> monthSheets_;
    tMonthSheet scratchSheet_{};
    std::vector<tSheetIndexEntry> index_;
    // The items as read, and in order when the file is not.
    os::ReadBuffer itemBytes_;
    // The items being printed are a view into this vector or into the bytes read, so neither may
    // change until the last sheet is done.
    std::vector<tCumulativeItem> sortedItems_;
    std::vector<tSheetIndexEntry> sortedIndex_;
    // The keys the current employee's items touched (amounts or marks): the
    // rows, the company table and the clearing look at these alone.
    std::array<bool, kSheetRows + 1> used_{};
    // In the order the items came; Sheet sorts it before relying on ascending keys.
    std::vector<int> usedKeys_;
    // The rows of the sheet being printed and the line being put together.
    std::vector<int> rows_;
    std::string line_;
    // The page header's line being put together, and its lines that stay
    // the same through the run.
    std::string header_, yearLine_, monthsLine_, titleStart_;
    std::array<tSheetRates, 13> rates_{};
    // The settlement lines of 2006 by the upper-cased personal number.
    std::optional<std::unordered_map<std::string, tSettlement2006>> settlement2006_;
    // The employee of the sheet being printed, for a page begun by the
    // details under it.
    const tEmployee* sheetOf_ = nullptr;
    std::string employment_;
    long double childCredit_ = 0;
};

// Repeats the question until both the cumulative file and the employee file of the year have data,
// or until the user declines another choice. False ends the run as left by the user, not as a
// failure.
bool SheetsRun::ChooseYear() {
    for (;;) {
        if (os::EndRequested()) return false;
        // Every year choice of the sheets (the reports menu's and the
        // statements') offers the run's chosen year and makes the answer
        // the chosen year, which the settlement, the statements and the
        // other reports read too; the processing period stays as it is.
        const bool statements = mode_ == kSheetsAdvanceTaxMode;
        const std::string offered = !ChosenYear().empty() ? ChosenYear() : PeriodYear();
        const std::string answer = ask_.Year(Pad(offered, 4));
        year_ = StrToIntLoose(answer);
        const tYearContext context = YearContextOf(year_, YearFiles::Archives);
        SetChosenYearContext(context);
        // The switch happens at the first answer, so from here on the run behaves as the totals
        // mode: no question about order or months, and the totals file is written.
        if (statements) mode_ = kSheetsTotalsMode;
        cumulativeFile_ = context.cumulativeFile;
        employeeFile_ = context.employeeFile;
        if (HasBytes(cumulativeFile_) && HasBytes(employeeFile_)) break;
        if (!ask_.YesNo("Data pro rok "_cp + FormatNumZero("@@@@", static_cast<long double>(year_)) + " nejsou k dispozici. NOVÁ VOLBA ?"_cp))
            return false;
    }
    // For these years the sheets are still printed, only without the details. As the run goes on
    // in the menu mode, the question about the months is asked too.
    if (mode_ == kSheetsSickLeaveMode && year_ < 2008) {
        ask_.Message(
            "Pro opis nárustových ML s opisem nemocenkých dávek do roku 2007 použijte program v subsystému Zido do roku 2007 Nyní se provede opis bez nemocenských dávek."_cp);
        mode_ = kSheetsMenuMode;
    }
    return true;
}

// The items to print, grouped by employee: straight from the file when it
// is in order of the personal number, otherwise through the sort (the order
// by name or cost centre, or items appended by the corrections and not yet
// sorted in), equal keys in the order of the file.
Status SheetsRun::CollectItems(std::span<const tCumulativeItem>& items) {
    const std::string path = DataPath(cumulativeFile_);
    {
        // The lock covers the reading only; afterwards the run works on its own copy, and other
        // stations are not held up while it prints.
        ScopedDataLock lock(path, "R");
        if (Status s = ReadRecordBytes(path, sizeof(tCumulativeItem), itemBytes_); !s) return s;
    }
    items = RecordsOfBuffer<tCumulativeItem>(itemBytes_);
    if (order_ == 1) {
        // The items of one employee follow each other: the number is
        // upper-cased once for each of them.
        bool inOrder = true;
        std::string previous;
        const tCumulativeItem* before = nullptr;
        for (const tCumulativeItem& i : items) {
            // Equal stored bytes are the same number.
            const bool same = before && (std::memcmp(&i.personalNo, &before->personalNo, sizeof i.personalNo) == 0 ||
                                         i.personalNo.view() == before->personalNo.view());
            before = &i;
            if (same) continue;
            std::string pn = UpperCz(i.personalNo.view());
            // Only a falling number spoils the order: 00001, 00003, 00002 goes to the sort, while
            // 00001, 00003, 00003 does not. Months and keys are not looked at, since the table
            // takes them in any sequence.
            if (pn < previous) {
                inOrder = false;
                break;
            }
            previous = std::move(pn);
        }
        if (inOrder) return {};
    }
    SortParams params;
    params.recordSize = sizeof(tSheetSortRecord);
    // Needed for more than tidiness: Take lets the later of two items of the same month and key
    // win, so a correction appended behind the old item must still come after it once sorted.
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const std::string work = DataPath("mlnar.srt");
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& s) {
            std::string lastNo, upper, name18, centre;
            for (const tCumulativeItem& i : items) {
                // The employee is looked up once for a run of equal numbers. The test for an empty
                // text makes sure the first item goes through here even if its number is blank.
                if (i.personalNo.view() != lastNo || upper.empty()) {
                    lastNo = i.personalNo.view();
                    upper = UpperCz(lastNo);
                    const tEmployee* e = employees_.Find(upper);
                    // The name is cut to 18 characters and stripped of diacritics before
                    // comparing. An item without an employee record sorts with a blank name and
                    // the centre "00000", so it is still printed.
                    name18 = e ? UpperCz(StripDiacritics(Pad(e->name.view(), 18))) : Spaces(18);
                    centre = e ? UpperCz(StripDiacritics(Pad(e->costCentre.view(), 5))) : std::string("00000");
                }
                tSheetSortRecord r{};
                // The number is filled to five places so that the parts behind it begin at the
                // same position in every record.
                r.order = Pad(OrderText(order_, Pad(upper, 5), name18, centre, i.key), 33);
                r.item = i;
                s.Add(&r);
            }
        },
        LessByText(0, 33), work);
    if (!sorted.ok())
        return Status::Failed("Třízení skončilo chybou "_cp + FormatNum("##", static_cast<long double>(sorted.status)) + ": "_cp + sorted.message +
                              " Nárustové mzdové listy nebyly vytištěny."_cp);
    std::vector<tSheetSortRecord> records;
    if (Status s = ReadRecords(work, records); !s) return s;
    sortedItems_.clear();
    sortedItems_.reserve(records.size());
    for (const tSheetSortRecord& r : records) sortedItems_.push_back(r.item);
    // The view now leads into the sorted copy instead of the bytes read from the file.
    items = sortedItems_;
    return {};
}

void SheetsRun::Take(const tCumulativeItem& item) {
    const int key = item.key, month = item.month;
    // Items with a key or month outside the table are skipped silently; they would otherwise index
    // past the arrays.
    if (key < 1 || key > kSheetRows || month < 1 || month > 12) return;
    // Notes each key once, however many months or repeated items it has, so the row is printed and
    // added to the company only once.
    if (!used_[static_cast<std::size_t>(key)]) {
        used_[static_cast<std::size_t>(key)] = true;
        usedKeys_.push_back(key);
    }
    // Of two items of one month and key the later counts, as the record's
    // accessor reads them: the corrections append the corrected item.
    marks_[static_cast<std::size_t>(month)][static_cast<std::size_t>(key)] =
        item.costCentre.size() > 0 && item.costCentre.data[0] == '!';
    // An item of a month that was not selected leaves the amount at zero. Its key still counts as
    // touched, which costs nothing: a row without amounts is not printed.
    if (selected_[static_cast<std::size_t>(month)])
        table_[static_cast<std::size_t>(month)][static_cast<std::size_t>(key)] = static_cast<long double>(item.amount);
}

// Called for the first page of a sheet and again whenever the rows overflow. The argument
// clearedUpTo is the highest key whose row is already printed and cleared.
void SheetsRun::PageHeader(const tEmployee* e, const std::string& employment, long double childCredit,
                           int clearedUpTo) {
    ++pages_;
    ++page_;
    auto yearSum = [&](int key) {
        // On a page begun before row 331 the key 330 is already cleared, so its sum is entered as
        // 0, while 331 still gives its full year.
        if (clearedUpTo >= key) return 0.0L;
        long double s = 0;
        for (int m = 1; m <= 12; ++m) s += table_[static_cast<std::size_t>(m)][static_cast<std::size_t>(key)];
        return s;
    };
    // Every page gets its own index entry, also the second page of one employee, so the index may
    // name a person more than once with different pages.
    tSheetIndexEntry entry{};
    entry.name = e ? std::string(e->name.view().substr(0, 25)) : std::string();
    entry.personalNo = currentAsStored_;
    entry.page = page_;
    entry.sum330 = yearSum(330);
    entry.sum331 = yearSum(331);
    index_.push_back(entry);

    // The lines put together in one buffer, the run's own lines made once.
    static const tEmployee blank = BlankEmployee();
    const tEmployee& p = e ? *e : blank;
    // Without an employee record the fields come out empty and the header keeps its fixed lines,
    // so the line count below holds in both cases.
    const auto text = [e](const auto& field) { return e ? field.view() : std::string_view(); };
    const auto date = [e](const auto& field) { return e ? Date10(field.view()) : std::string(); };
    std::string& l = header_;
    const auto put = [&l](std::initializer_list<std::string_view> parts) {
        l.clear();
        for (std::string_view part : parts) l += part;
        ReportLine(l);
    };
    // An empty yearLine_ means that neither of the two lines has been made; they depend only on
    // the year and the selected months, which no longer change once printing begins.
    if (yearLine_.empty()) {
        yearLine_ = Spaces(9) + "ROK : " + FormatNumZero("@@@@", static_cast<long double>(year_));
        std::string months = "VÝPIS MĚSÍCŮ : "_cp;
        for (int m = 1; m <= 12; ++m)
            if (selected_[static_cast<std::size_t>(m)]) months += FormatNum("##", static_cast<long double>(m)) + ", ";
        // The heading takes 15 characters and each month 4: three months make 27 and are filled up
        // to 48. From nine months on the text is longer and pushes what follows to the right.
        if (months.size() < 48) months.resize(48, ' ');
        monthsLine_ = months + "TYP PRAC.POM.: ";
    }
    ReportLine(std::string_view(&kReportFormFeed, 1));
    ReportLine("");
    // The title of the run's date, made once, and the page's number.
    if (titleStart_.empty()) titleStart_ = ReportTitleStart(HeaderDate::kNoBlank, 86);
    put({titleStart_, IntToStrWidth(page_, 4)});
    ReportLine(yearLine_);
    put({monthsLine_, employment});
    put({"  OSČ.: "_cpv, currentAsStored_, " ", text(p.name), " R.JM.: ", text(p.birthName), " ", "    R.Č.: "_cpv,
         e ? BirthNumberShown(p) : std::string(), "  DAT.NAR.: ", date(p.birthDate), " DR.DŮCH.:"_cpv,
         text(p.pension)});
    put({"  ADR.: ", text(p.street), " ", text(p.postCode), " ", text(p.town), "  ", "   PŘIJAT: "_cpv,
         date(p.hireDate), "    PROPUŠTĚN: "_cpv, date(p.leaveDate), "  STŘEDISKO:"_cpv,
         e ? p.costCentre.view() : std::string_view("00000")});
    put({std::string_view(kSheetBlanks61), "NÁSTUP DO PRÁCE: "_cpv, date(p.startDate)});
    // Counts the lines printed only for some employees, so that the room left on the page is known
    // exactly.
    int optional = 0;
    if (e && p.taxMethod == 2) {
        put({Spaces(20), " Druhý prac.poměr od os.čísla "_cpv, p.primaryRelation.view()});
        ++optional;
    }
    put({"    ČÍSLO PASU : "_cpv, text(p.passportNo), Spaces(29), "KÓD STÁTU : "_cpv, text(p.citizenship), Spaces(14),
         "DIČ : "_cpv, text(p.taxId)});
    put({"      ČÍSLO OP : "_cpv, text(p.idCardNo)});
    put({"      POZNÁMKA : "_cpv, text(p.workPlaceText)});
    if (e && !CutBlanks(p.avgDailyHours.view()).empty()) {
        put({"PRACOVNÍ ÚVAZEK: "_cpv, p.avgDailyHours.view()});
        ++optional;
    }
    // The leading asterisk is a switch in the stored name: it makes the line appear and is itself
    // not printed.
    if (e && p.spouseName.view().starts_with("*")) {
        put({"VYŽ.MA: "_cpv, Pad(p.spouseName.view().substr(1), 19), "  ", p.spouseBirthNo.view()});
        ++optional;
    }
    put({"VYŽIVOVANÉ DĚTI:"_cpv, Spaces(75), "MÍSTO NAR.: "_cpv, text(p.birthPlace)});
    if (e) {
        const std::array<std::pair<const PStr<20>*, const PStr<11>*>, 4> children = {
            {{&p.child1Name, &p.child1BirthNo},
             {&p.child2Name, &p.child2BirthNo},
             {&p.child3Name, &p.child3BirthNo},
             {&p.child4Name, &p.child4BirthNo}}};
        for (std::size_t c = 0; c < children.size(); ++c) {
            const std::string_view name = children[c].first->view();
            const char mark = name.empty() ? ' ' : name[0];
            // The first character of the child's name decides: "*" and "#" are printed, "!" only
            // when the year's child credit is above zero, anything else is left out.
            if (mark != '*' && mark != '#' && !(mark == '!' && childCredit > 0)) continue;
            std::string line = Pad(name.substr(1), 18) + "  " + children[c].second->str();
            if (c != 1 && mark == '#') line += " držitel ZTP/P"_cp;
            if (c == 1 && mark == '!') line += " po část roku"_cp;
            ReportLine(line);
            ++optional;
        }
    }
    ReportLine("");
    ReportLine("Klíč ML                        1       2       3       4       5       6       7       8       9      10      11      12     SOUČET"_cpv);
    ReportLine(kSheetDashes132);
    // Fourteen is the number of fixed lines without the one holding the form feed. A page without
    // optional lines therefore takes 52 rows before lines_ passes 65; two children reduce that to
    // 50.
    lines_ = 14 + optional;
}

// Expects all items of the current employee to be taken, and leaves the table, the marks and the
// list of keys empty for the next one.
void SheetsRun::Sheet() {
    const tEmployee* e = employees_.Find(current_);
    const std::string employment = e ? EmploymentTypeText(e->activityKind.view(), year_) : std::string();
    long double childCredit = 0;
    // Keys 282 and 332 over the whole year. It has to be summed now, because the rows are cleared
    // while they are printed and a later page needs the value again for its header.
    for (int m = 1; m <= 12; ++m) childCredit += table_[static_cast<std::size_t>(m)][282] + table_[static_cast<std::size_t>(m)][332];
    // The keys the items did not touch hold zero: the sums go over the
    // touched ones, in the order of the keys.
    std::sort(usedKeys_.begin(), usedKeys_.end());
    // An employee without a record is treated as insured at home, the same as one whose country is
    // blank.
    const bool atHome = !e || InsuredAtHome(e->insuranceCountry.view());
    for (int m = 1; m <= 12; ++m) {
        auto& month = table_[static_cast<std::size_t>(m)];
        DerivedLines(table_, m, year_, rates_[static_cast<std::size_t>(m)], atHome);
        long double first32 = 0;
        for (int k : usedKeys_) {
            // Stopping here is right only because the keys were sorted above.
            if (k > 32) break;
            first32 += month[static_cast<std::size_t>(k)];
        }
        if (first32 > 0) ++counts_[static_cast<std::size_t>(m)];
    }
    PageHeader(e, employment, childCredit, 0);
    // The closing keeps the sheet of every employee: it is made in its place.
    tMonthSheet& sheet = mode_ == kSheetsClosingMode ? monthSheets_.emplace_back() : scratchSheet_;
    // Also resets the scratch sheet that the other modes reuse, so no amount of the employee
    // before remains in it.
    sheet = tMonthSheet{};
    sheet.personalNo = currentAsStored_;
    if (e) {
        sheet.primaryRelation = e->primaryRelation.view();
        sheet.name = e->name.view();
        sheet.birthDate = e->birthDate.view();
        sheet.birthNoSuffix = e->birthNoSuffix.view();
    }
    std::vector<int>& rows = rows_;
    rows.clear();
    // Touched keys above 400 are left out here because the derived rows are all added below;
    // taking them from both places would add them to the company twice.
    for (int k : usedKeys_)
        if (k <= 400) rows.push_back(k);
    for (int k = 401; k <= kSheetRows; ++k) rows.push_back(k);
    for (int k : rows) {
        const auto key = static_cast<std::size_t>(k);
        used_[key] = false;
        // The row's total and the company's months in one pass; the table
        // is cleared after the row (a page begun before it reads the row).
        long double total = 0;
        bool any = false;
        for (std::size_t m = 1; m <= 12; ++m) {
            // The amount's bits looked at where it is stored.
            const long double& v = table_[m][key];
            total += v;
            any = any || !SheetAmountBits(v).Zero();
            // Added for every row, including those the next condition does not print, so the
            // company's amounts cover keys 50 to 69 as well.
            company_[key][m] += v;
        }
        // Testing the bits of each month rather than the total keeps a row whose months cancel
        // out, such as 500 in May and -500 in June.
        if (any && (k < 50 || k > 69)) {
            // The page is begun before the row is written and the rows up to k - 1 are cleared,
            // which is what the header is told. Row k itself is still whole.
            if (lines_ > kPageLines) PageHeader(e, employment, childCredit, k - 1);
            line_.clear();
            AppendCumulativeSheetRow(line_, k, labels_[key], table_, marks_, total);
            ReportLine(line_);
            ++lines_;
        }
        // Zero written as the bytes of +0 (the 80-bit unit's own stores,
        // each read again for the next, wait on one another).
        for (std::size_t m = 1; m <= 12; ++m) {
            std::memset(&table_[m][key], 0, sizeof(long double));
            marks_[m][key] = false;
        }
        if (k <= kMonthSheetKeys) sheet.SetAmount(k, total);
    }
    usedKeys_.clear();
    if (settlement2006_) {
        tSettlement2006 r{};
        if (auto it = settlement2006_->find(current_); it != settlement2006_->end()) r = it->second;
        const auto amount = [](Real48 v) { return FormatNum("########", v); };
        ReportLine("       Doplatek mzdy z r.2005 : " + amount(r.backPay2005) + "  z toho SZP : " +
                   amount(r.backPayInsurance) + "  z toho daň : "_cp + amount(r.backPayTax));
        ReportLine("Nevyplacená mzda do 31.1.2007 : "_cp + amount(r.unpaidWage) + "  z toho SZP : " +
                   amount(r.unpaidInsurance) + "  z toho daň : "_cp + amount(r.unpaidTax));
    }
    if (mode_ == kSheetsSickLeaveMode)
        if (const auto* details = Modules().Find(handover::kSheetSickLeaveDetails)) {
            // The details may begin a new page through NewPage, which has no arguments; what the
            // header needs is left here for it.
            sheetOf_ = e;
            employment_ = employment;
            childCredit_ = childCredit;
            (*details)(currentAsStored_, year_, *this);
        }
}

void SheetsRun::CompanyHeader() {
    ++pages_;
    ++page_;
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("");
    ReportLine("");
    ReportLine(ReportTitleLine(page_, HeaderDate::kNoBlank, 86).substr(0));
    ReportLine(Spaces(112));
    ReportLine(Spaces(10) + "MZDOVÝ LIST   SOUČET ZA PODNIK"_cp);
    // Only these two modes show the list of months; the others print a blank line, so both headers
    // have the same height.
    if (mode_ == kSheetsMenuMode || mode_ == kSheetsSickLeaveMode) {
        std::string months = "VÝPIS MĚSÍCŮ : "_cp;
        for (int m = 1; m <= 12; ++m)
            if (selected_[static_cast<std::size_t>(m)]) months += FormatNum("##", static_cast<long double>(m)) + ", ";
        ReportLine(months + "/" + FormatNumZero("@@@@", static_cast<long double>(year_)));
    } else {
        ReportLine("");
    }
}

void SheetsRun::CompanySheet() {
    // The company's table is stored by key first and month second, the reverse of the employee's
    // table; this helper takes the month first.
    const auto C = [&](int m, int k) { return company_[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)]; };
    const auto cell = [](long double v) { return FormatNum("#### ### ###- ", v); };
    // Up to 2007 the sum covers keys 183 to 195. Later years take 180, 185 and 186 to 195, leaving
    // out 183 and 184; the printed label names the same keys.
    const auto summary = [&](int m) {
        long double s = 0;
        if (year_ <= 2007) {
            for (int k = 183; k <= 195; ++k) s += C(m, k);
        } else {
            s = C(m, 180) + C(m, 185);
            for (int k = 186; k <= 195; ++k) s += C(m, k);
        }
        return s;
    };
    CompanyHeader();
    ReportLine("KlÍČ ML                             1            2             3             4             5             6"_cp);
    ReportLine(std::string(132, '-'));
    // The first page judges by its own six months: a key with amounts only from July on gets no
    // row here.
    for (int k = 1; k <= kSheetRows; ++k) {
        long double sum = 0;
        std::string row = labels_[static_cast<std::size_t>(k)];
        for (int m = 1; m <= 6; ++m) {
            sum += C(m, k);
            row += cell(C(m, k));
        }
        if (sum != 0) ReportLine(row);
    }
    std::string line = year_ <= 2007 ? "** SUMA ML 183 až 195 ** "_cp : "*ML:180,185,186 až 195  *"_cp;
    for (int m = 1; m <= 6; ++m) line += cell(summary(m));
    ReportLine(line);
    line = "Počet vykázaných prac.   "_cp;
    for (int m = 1; m <= 6; ++m) line += cell(static_cast<long double>(counts_[static_cast<std::size_t>(m)]));
    ReportLine(line);

    CompanyHeader();
    ReportLine("Klíč ML                             7             8             9            10            11            12               SOUČET"_cp);
    ReportLine(std::string(132, '-'));
    for (int k = 1; k <= kSheetRows; ++k) {
        long double total = 0;
        std::string row = labels_[static_cast<std::size_t>(k)];
        // The second page takes the total of all twelve months. A key paid only in March has a row
        // here too, with zero months and its total for the year.
        for (int m = 1; m <= 12; ++m) total += C(m, k);
        for (int m = 7; m <= 12; ++m) row += cell(C(m, k));
        row += FormatNum("### ### ### ### ###- ", total);
        if ((k < 50 || k > 66) && total != 0) ReportLine(row);
    }
    line = year_ <= 2007 ? "** SUMA ML 183 až 195 ** "_cp : "**ML:180,185,186 až 195 *"_cp;
    for (int m = 7; m <= 12; ++m) line += cell(summary(m));
    ReportLine(line + Spaces(14));
    line = "Počet vykázaných prac.   "_cp;
    for (int m = 7; m <= 12; ++m) line += cell(static_cast<long double>(counts_[static_cast<std::size_t>(m)]));
    ReportLine(line);
}

// Entries are gathered as finished lines and printed in blocks of at most 300, each under a header
// of its own. The page numbers continue those of the sheets.
void SheetsRun::PrintIndex(std::vector<tSheetIndexEntry>& sorted) {
    std::vector<std::string> buffer;
    auto page = [&] {
        ReportLine(std::string(1, kReportFormFeed));
        ++page_;
        ReportLine("");
        ReportLine(ReportTitleLine(page_, HeaderDate::kNoBlank, 86));
        ReportLine(Spaces(112));
        ReportLine(Spaces(10) +
                   "R E J S T Ř Í K   (ke mzdovým listům pracovníků, kteří měli ML330 nebo ML331, doložte tiskopis ročního zúčtování daně)"_cp);
        ReportLine("");
        ReportLine("Os.č. Jméno                     ML330   ML331   List   "_cp);
        for (const std::string& l : buffer)
            if (!CutBlanks(l).empty()) ReportLine(l);
        buffer.clear();
    };
    for (const tSheetIndexEntry& r : sorted) {
        // Tested before adding, so a full block goes out only when a further entry follows. With
        // exactly 300 entries the last line of the function prints the single block and no empty
        // page comes after it.
        if (buffer.size() == 300) page();
        buffer.push_back(r.personalNo.str() + " " + Pad(r.name.view(), 25) + " " + FormatNum("#####", r.sum330) +
                         FormatNum("#######", r.sum331) + "  " + FormatNum("#####", static_cast<long double>(r.page)));
    }
    if (!buffer.empty()) page();
}

Status SheetsRun::Finish(bool anyItem) {
    if (anyItem) CompanySheet();
    // The company sheet raises the page count, so zero means that there were no items; the report
    // then says so instead of staying empty.
    if (pages_ == 0) {
        ReportLine("Nárust ML - den: "_cp + TodayText());
        ReportLine("Nejsou data");
    }
    // The index in order of the name and the page.
    std::vector<tSheetIndexEntry>& sorted = sortedIndex_;
    sorted.clear();
    sorted.reserve(index_.size());
    SortParams params;
    params.recordSize = sizeof(tIndexSortRecord);
    const SortResult s = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            tIndexSortRecord r{};
            for (const tSheetIndexEntry& e : index_) {
                r.order = UpperCz(StripDiacritics(e.name.view())) +
                          FormatNumZero("@@@@", static_cast<long double>(e.page));
                r.entry = e;
                sort.Add(&r);
            }
        },
        LessByText(0, sizeof(tIndexSortRecord::order) - 1),
        [&](tSrtRecord& sort) {
            tIndexSortRecord r;
            while (sort.Next(&r)) sorted.push_back(r.entry);
        });
    if (!s.ok()) return Status::Failed(s.message);
    // The sorted entries are kept in the member, because Run writes the same list into the index
    // file after the report is closed.
    PrintIndex(sorted);
    return {};
}

tSheetsResult SheetsRun::Run() {
    mode_ = req_.mode;
    result_.status = Status{};
    // The files of the run.
    if (mode_ == kSheetsClosingMode) {
        year_ = req_.closingYear;
        month_ = req_.closingMonth;
        // A closing year of 0 means that the caller gave none; year and month are then both taken
        // from the processing stage.
        if (year_ == 0) {
            std::optional<tProcessingStage> stage;
            if (!ReadStageLocked(stage) || !stage) {
                result_.status = Status::Failed("Nelze přečíst období zpracování (MZRozpr.dta)."_cp);
                return result_;
            }
            year_ = StrToIntLoose(stage->year.view());
            month_ = StrToIntLoose(stage->month.view());
        }
        SetPeriodYear(FormatNumZero("@@@@", static_cast<long double>(year_)));
        cumulativeFile_ = std::string(kCumulativeFile);
        employeeFile_ = std::string(kCurrentEmployeeFile);
    } else if (mode_ == kSheetsTotalsMode) {
        // The totals mode asks nothing: it takes the requested year, or the chosen one when the
        // request has 0.
        year_ = req_.year != 0 ? req_.year : ChosenYearContext().year;
        cumulativeFile_ = FileOfYear("mlnr", year_);
        employeeFile_ = FileOfYear("mzpr", year_);
    } else if (!ChooseYear()) {
        result_.ended = true;
        return result_;
    }
    result_.year = year_;
    for (int m = 1; m <= 12; ++m) rates_[static_cast<std::size_t>(m)] = SheetRatesOf(law_, year_, m);
    // The names need the year and the labels need the names, so both come only after the year is
    // settled.
    names_ = KeyNames(year_, ask_);
    for (int k = 1; k <= kSheetRows; ++k) labels_[static_cast<std::size_t>(k)] = RowLabel(k, names_);
    // The advance tax mode has already become the totals mode in ChooseYear and so passes here
    // without a question.
    if (mode_ == kSheetsClosingMode || mode_ == kSheetsTotalsMode) {
        order_ = 1;
    } else {
        // Starts from 0 to force the first question and repeats it until the answer is 1 to 4. The
        // test inside lets a request to end the program break the loop.
        for (order_ = 0; order_ < 1 || order_ > 4;) {
            if (os::EndRequested()) {
                result_.ended = true;
                return result_;
            }
            order_ = ask_.SortOrder();
        }
    }
    // Must come before the items are collected, since sorting by name or centre looks the
    // employees up.
    if (Status s = employees_.Load(employeeFile_); !s) {
        result_.status = s;
        return result_;
    }
    // Room for one sheet per employee is made in advance, so the vector need not move its contents
    // while it grows.
    if (mode_ == kSheetsClosingMode) os::ReserveLarge(monthSheets_, employees_.Count());
    std::span<const tCumulativeItem> items;
    if (Status s = CollectItems(items); !s) {
        result_.status = s;
        return result_;
    }
    bool allMonths = true;
    if (mode_ == kSheetsMenuMode && !items.empty()) {
        // Months are asked for only in the menu mode and only when there is something to print. In
        // all other cases the whole year is selected.
        selected_ = ask_.Months(allMonths);
    } else {
        selected_.fill(true);
    }
    // The sheets of 2006 of every month show the wage of 2005 paid late and
    // the wage unpaid up to January 2007 from the tax settlement's input.
    if (year_ == 2006 && !items.empty() && (mode_ == kSheetsSickLeaveMode || (mode_ == kSheetsMenuMode && allMonths)) &&
        HasBytes("mzrz2006.dta")) {
        std::vector<tSettlement2006> records;
        if (Status s = ReadRecords(DataPath("mzrz2006.dta"), records); !s) {
            result_.status = s;
            return result_;
        }
        // Set even when no line fits an employee: the two settlement lines are then printed under
        // every sheet, with zeros for those who have no record.
        settlement2006_.emplace();
        for (const tSettlement2006& r : records) settlement2006_->emplace(UpperCz(r.personalNo.view()), r);
    }
    // Done before the report is opened, so a failure here ends the run without a started report.
    if (mode_ == kSheetsSickLeaveMode)
        if (const auto* prepare = Modules().Find(handover::kSheetSickLeavePrepare))
            if (Status s = (*prepare)(year_); !s) {
                result_.status = s;
                return result_;
            }
    const std::string report = mode_ == kSheetsClosingMode  ? "MZ82"
                               : mode_ == kSheetsTotalsMode ? "MZ82RV"
                               : mode_ == kSheetsMenuMode   ? "MZ82O"
                                                            : "MZ82N";
    result_.report = report;
    OpenReport(report, kReportWidth);
    try {
        std::string pn;
        const tCumulativeItem* previous = nullptr;
        for (const tCumulativeItem& item : items) {
            // The next employee's items begin where the stored number
            // changes (equal bytes are the same number).
            if (!previous || (std::memcmp(&item.personalNo, &previous->personalNo, sizeof item.personalNo) != 0 &&
                              item.personalNo.view() != previous->personalNo.view())) {
                pn = UpperCz(item.personalNo.view());
                // True at the first item, where there is no finished employee to print yet.
                if (current_.empty() && currentAsStored_.empty()) {
                    current_ = pn;
                    currentAsStored_ = pn;
                } else if (pn != current_) {
                    Sheet();
                    current_ = pn;
                    currentAsStored_ = pn;
                }
            }
            previous = &item;
            Take(item);
        }
        // The loop prints a sheet only when another number follows, so the last employee is
        // printed here.
        if (!items.empty()) Sheet();
        if (Status s = Finish(!items.empty()); !s) {
            CloseReport();
            FinishSickLeave();
            result_.status = s;
            return result_;
        }
        CloseReport();
    } catch (const ActionFailed& failure) {
        result_.status = Status::Failed(failure.what());
        FinishSickLeave();
        return result_;
    }
    FinishSickLeave();
    result_.pages = pages_;
    const auto* written = Modules().Find(handover::kSheetsOutputWritten);
    // Tells a registered listener after each finished output: 1 for the report, 2 for the index, 3
    // for the month sheets or the monthly totals.
    const auto done = [written](int output) {
        if (written) (*written)(output);
    };
    done(1);

    // The outputs beside the report, each put in place whole.
    const std::string indexFile = mode_ == kSheetsClosingMode  ? "mz82.kli"
                                  : mode_ == kSheetsTotalsMode ? "mz82RV.kli"
                                  : mode_ == kSheetsMenuMode   ? "mz82o.kli"
                                                               : "mz82n.kli";
    if (Status s = ReplaceWhole(DataPath(indexFile), BytesOf(sortedIndex_)); !s) {
        result_.status = s;
        return result_;
    }
    done(2);
    if (mode_ == kSheetsClosingMode) {
        // Reached only when the report and the index are complete. The file holds the sheets in
        // the order of printing, which in this mode is by personal number.
        if (Status s = ReplaceWhole(DataPath(MonthSheetFileName(month_, year_)), BytesOf(monthSheets_)); !s) {
            result_.status = s;
            return result_;
        }
        done(3);
    }
    if (mode_ == kSheetsTotalsMode) {
        result_.totals.assign(kMonthTotalsRecords, tMonthTotalsRow{});
        for (int k = 1; k <= 400; ++k)
            for (int m = 1; m <= 12; ++m)
                result_.totals[static_cast<std::size_t>(k - 1)].month[static_cast<std::size_t>(m - 1)] =
                    company_[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)];
        for (int m = 1; m <= 12; ++m)
            result_.totals[400].month[static_cast<std::size_t>(m - 1)] =
                static_cast<long double>(counts_[static_cast<std::size_t>(m)]);
        if (Status s = ReplaceWhole(DataPath(std::string(kMonthTotalsFile)), BytesOf(result_.totals)); !s) {
            result_.status = s;
            return result_;
        }
        done(3);
    }
    return result_;
}

class DialogAsk final : public SheetsQuestions {
public:
    std::string Year(std::string_view prefill) override {
        AskValues(20, 8, {}, {"pracovat s rokem : ", std::string(prefill)}, "VOLBA ROKU");
        return DialogResults(1);
    }
    bool YesNo(std::string_view question) override { return AskYesNo(10, 10, question); }
    // The places in this list are the numbers of the orders in OrderText, so the two must be
    // changed together.
    int SortOrder() override {
        return ChooseFromList(20, 8, {},
                              {" Dle os.čísel "_cp, " Dle jmen ", " Dle střed.+os.čísel "_cp, " Dle střed.+jmen"_cp},
                              " Způsob setřízení "_cp);
    }
    // Tells "all months" apart from a selection that happens to tick all twelve: only choice 5
    // sets the flag, and the settlement lines of 2006 depend on it in the menu mode. An answer
    // outside 1 to 6 selects no month.
    std::array<bool, 13> Months(bool& allMonths) override {
        std::array<bool, 13> months{};
        allMonths = false;
        const int choice = ChooseFromList(
            20, 8, {},
            {"   I.čtvrtletí"_cp, "  II.čtvrtletí"_cp, " III.čtvrtletí"_cp, "  IV.čtvrtletí"_cp, " Všechny měsíce"_cp,
             " Výběr měsíců"_cp},
            " Volba období "_cp);
        if (choice >= 1 && choice <= 4) {
            // A quarter is turned into its months: choice 2 runs from 3 * 2 - 2 = 4 to 3 * 2 = 6.
            for (int m = 3 * choice - 2; m <= 3 * choice; ++m) months[static_cast<std::size_t>(m)] = true;
        } else if (choice == 5) {
            allMonths = true;
            for (int m = 1; m <= 12; ++m) months[static_cast<std::size_t>(m)] = true;
        } else if (choice == 6) {
            std::vector<std::string> items;
            for (int m = 1; m <= 12; ++m) items.push_back(Pad(FormatNum("##", static_cast<long double>(m)), 32));
            if (ChooseOptions(20, 4, {}, items, "Vyberte měsíce-označ myší nebo kl.Mezera"_cp))
                for (int m = 1; m <= 12; ++m)
                    months[static_cast<std::size_t>(m)] = DialogResults(m) == "A";
        }
        return months;
    }
    void Message(std::string_view text) override { ShowMessage(text); }
};

}  // namespace

SheetsQuestions& DialogSheetsQuestions() {
    static DialogAsk ask;
    return ask;
}

std::string EmploymentTypeText(std::string_view kind, int year) {
    if (year < 2009) {
        static const std::array<std::string, 12> before = {
            "0 - hlavní prac.pom."_cp,         "1 - vedlejší prac.pom."_cp,      "2 - další vedlejší poměr"_cp,
            "3 - další dohoda o prac.čin."_cp, "4 -",                            "5 - nepravidelná výpomoc"_cp,
            "6 - dohoda o prac.čin."_cp,       "7 - společ. s.r.o.,komandisté"_cp, "8 - členové družstev"_cp,
            "9 - domáčtí pracovníci"_cp,       "10- nepatří do výkazu soc.poj."_cp, "11- dohoda o provedení práce"_cp};
        const std::string t = CutBlanks(kind);
        // Insists on digits before converting, so that a letter code from the later years gives an
        // empty text and is not read as some number.
        if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
        const int n = StrToIntLoose(t);
        return n >= 0 && n <= 11 ? before[static_cast<std::size_t>(n)] : std::string();
    }
    // Filled to two characters, so both places can be read even when the kind is empty.
    const std::string two = Pad(kind, 2);
    if (two == "11") return two + "-Doh.o prov.práce"_cp;
    if (two == "99") return two + "-Žáci,učni"_cp;
    const char c = two[0];
    // "3" followed by a blank reads as 3 and is accepted. "12" passes the tests of its characters
    // but reads as 12, so it goes on to the switch and ends as an empty text.
    if (c >= '1' && c <= '6' && (two[1] == ' ' || (two[1] >= '0' && two[1] <= '9')) && StrToIntLoose(two) >= 1 &&
        StrToIntLoose(two) <= 6)
        return std::string(1, c) + "-Pracovní poměr"_cp;
    if (c >= 'A' && c <= 'J') return std::string(1, c) + "Dohoda o prac.čin."_cp;
    // From here on the first character alone decides; what stands in the second place has no
    // influence.
    switch (c) {
        case 'K': return "K-Dobr.prac.peč.sl."_cp;
        case 'L': return "L-Domácký prac"_cp;
        case 'M': return "M-Pěstouni"_cp;
        case 'N': return "N-Smluvní zam."_cp;
        case 'O': return "O-Čl.družst.§5 a)b.4"_cp;
        case 'P': return "P-Čl.družst.§5 odst.1x)"_cp;
        case 'R': return "R-Jedn.,komand."_cp;
        case 'S': return "S-Společník"_cp;
        default: return {};
    }
}

// Blanks, diacritics and letter case are removed before the first five characters are compared:
// "Česká republika" becomes "CESKA" and counts as home, "Slovensko" becomes "SLOVE" and does not.
// A blank country counts as home.
bool InsuredAtHome(std::string_view insuranceCountry) {
    const std::string t = UpperCz(StripDiacritics(RemoveBlanks(insuranceCountry))).substr(0, 5);
    return t.empty() || t.starts_with("CESK") || t == "CS" || t == "CSR" || t == "CR";
}

tSheetRates SheetRatesOf(const LegalYears& law, int year, int month) {
    tSheetRates r;
    r.social = law.Value("employerSocialRate", year, month);
    // A social rate of zero or below is replaced by 24.8 percent. The other rates are taken as the
    // table gives them.
    if (r.social <= 0) r.social = 0.248L;
    r.rescuers = law.Value("employerSocialRateRescuers", year, month);
    r.risky = law.Value("employerSocialRateRisky", year, month);
    r.discount = law.Value("employerSocialDiscount", year, month);
    r.health = law.Value("healthRate", year, month);
    return r;
}

// For callers that hold the table of years; the run itself looks the rates up once per month and
// uses the other form for every employee.
void DerivedLines(tSheetTable& table, int month, int year, const LegalYears& law, bool insuredAtHome) {
    DerivedLines(table, month, year, SheetRatesOf(law, year, month), insuredAtHome);
}

void DerivedLines(tSheetTable& table, int month, int year, const tSheetRates& rates, bool insuredAtHome) {
    auto& t = table[static_cast<std::size_t>(month)];
    // Reads the table at the moment of the call, so lines written earlier in this function are
    // seen by the later ones.
    const auto T = [&](int k) { return t[static_cast<std::size_t>(k)]; };
    // 401: the tax base of the years before 2008.
    long double base = 0;
    if (year <= 2007) {
        // When these three keys add up to zero the base stays zero and nothing is deducted. For
        // someone insured at home, 20000 in key 183, 1600 in 310 and 900 in 313 give 17500;
        // another 800 in key 190 adds an eighth of it, 100.
        const long double g = T(183) + T(186) + T(189);
        if (g != 0)
            base = insuredAtHome ? g - T(310) - T(313) - T(312) - T(311) - T(314) + (T(190) + T(185)) * 0.125L
                                 : g - T(308) - T(309);
    }
    t[401] = base;
    // 402: the net wage.
    long double net = 0;
    if (year >= 2005 && year <= 2007) {
        net = T(401) - T(334) - T(322) + T(336) + T(337) - T(181) - T(330);
    } else if (year >= 2008 && year <= 2020) {
        // Up to 3, key 311 is deducted as it stands; above that, a quarter of key 301 rounded up
        // takes its place. With 20001 in key 301 that is 5000.25, so 5001.
        const long double x = T(311) <= 3 ? T(311) : CeilCrowns(T(301) * 0.25L);
        net = T(315) - T(199) - x - T(314) - T(310) - T(313) - T(334) - T(321) - T(330) + T(336) + T(337) - T(342);
    } else if (year >= 2021) {
        net = T(301) - T(310) - T(313) - T(334) - T(321) - T(330) + T(336) + T(337) - T(342);
    }
    // A negative result is shown as zero. Years before 2005 have no formula here and also give
    // zero.
    t[402] = net < 0 ? 0 : net;
    // 403: the employer's social insurance, at the rates of the year.
    const long double r = rates.social;
    if (year <= 2024) {
        // With 30000 in key 301 and a rate of 0.248 this gives 7440, less whatever key 241 holds.
        t[403] = T(301) * r - T(241);
    } else {
        const long double rescuers = rates.rescuers, risky = rates.risky, discount = rates.discount;
        long double v = 0;
        if (T(89) > 0) v += T(89) * rescuers;
        if (T(93) > 0) v += T(93) * risky;
        if (T(92) > 0) v += (r - discount) * T(92);
        // What remains of key 301 after the three separate parts is charged at the ordinary rate.
        // With 100000 in key 301, 20000 in key 92 and a discount of 0.05, the parts are 0.198 *
        // 20000 = 3960 and 0.248 * 80000 = 19840, together 23800.
        v += r * (T(301) - T(89) - T(93) - T(92));
        t[403] = v;
    }
    // 404: the employer's health insurance, rounded up to whole crowns.
    t[404] = CeilCrowns(T(302) * rates.health) - T(313);
}

// Makes one row by itself and adds up the twelve months for it, where a printed sheet passes a
// total it already has. The key is used as an index unchecked and must lie within the table.
std::string SheetRow(int key, std::string_view label, const tSheetTable& t, const tMarks& marks) {
    long double total = 0;
    for (std::size_t m = 1; m <= 12; ++m) total += t[m][static_cast<std::size_t>(key)];
    std::string row;
    AppendCumulativeSheetRow(row, key, label, t, marks, total);
    return row;
}

// Keeps the result in last_ for later reading. A failure is shown as a message; a run that the
// user left ends quietly.
void TfMZ82::PrintCumulativeSheets() {
    tSheetsRequest request;
    request.mode = mode;
    request.questions = questions;
    last_ = RunCumulativeSheets(request);
    if (!last_.status) {
        ShowMessage(last_.status.error());
        return;
    }
    // Only the reports of the two menu modes are opened for viewing; those of the closing and of
    // the totals are written without being shown.
    if (!last_.ended && (last_.report == "MZ82O" || last_.report == "MZ82N")) ShowReport(last_.report);
}

// The parts that the request leaves out are filled in here: the dialogs when no questions are
// given, the delivered table of years when no rates are. If that table cannot be loaded, the
// failure is returned before anything is asked or printed.
tSheetsResult RunCumulativeSheets(const tSheetsRequest& request) {
    SheetsQuestions& ask = request.questions ? *request.questions : DialogSheetsQuestions();
    const LegalYears* law = request.law;
    if (!law) {
        Result<const LegalYears*> table = DeliveredLegalYears();
        if (!table) {
            tSheetsResult failed;
            failed.status = table.status();
            return failed;
        }
        law = table.value();
    }
    SheetsRun run(request, ask, *law);
    return run.Run();
}

TfMZ82& fMZ82() {
    static TfMZ82 window;
    return window;
}

}  // namespace zido

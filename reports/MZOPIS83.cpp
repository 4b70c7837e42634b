/*
 * Sums the marked keys per employee over the chosen months and prints one row per employee, with
 * subtotals by cost centre in two of the sort orders, to a report and its CSV copy.
 * WriteKeyExtract drives the steps: ExtractInput adds the items into rows of sums, the sort orders
 * one small record per employee, and ExtractOutput prints from the sorted records. The amounts
 * themselves are not sorted; a record carries the number of its row in the sums that both classes
 * share. That number holds only while both use the same list of keys and the input object is
 * alive.
 */
#include "reports/MZOPIS83.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "closing/ClosingFiles.h"
#include "net/SheetLine.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"

namespace zido {

namespace {

constexpr int kExtractWidth = 132, kExtractGap = 78, kExtractTitleIndent = 45;
// The largest amount the key columns of a subtotal or total hold.
constexpr long double kExtractColumnLimit = 9'999'999;

// Where the fields lie in the sort key of each order (0-based; -1: none).
struct ExtractKeyLayout {
    // The offsets must match the order in which ExtractInput::Begin joins the parts, and the sort
    // choice is the index, so it must lie between 0 and 4. In order 3 the centre takes 0 to 4, the
    // personal number 5 to 9, three zeros 10 to 12, the name 13 to 30 and the birth number 31 to
    // 41.
    int personalNo, key3, name18, birth11, centre;
};
constexpr ExtractKeyLayout kExtractLayouts[5] = {
    {0, 0, 0, 0, -1}, {0, 5, 8, 26, -1}, {18, 23, 0, 26, -1}, {5, 10, 13, 31, 0}, {23, 28, 5, 31, 0}};

// The sort key as it is compared, kept in the record: the sort then orders
// the records by their bytes, most of them by the leading bytes alone. The
// lines take the name and the birth number from the employee file again.
std::string ExtractCollated(std::string key) {
    // ExtractOutput::Run cuts the personal number and the centre out of this translated key and
    // uses them as they stand.
    const auto& t = ReportCollation();
    for (char& c : key) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return key;
}

std::string ExtractPadded(std::string text, std::size_t width) {
    // Longer text is cut as well as shorter text filled, so each part has its exact width and the
    // fixed offsets of kExtractLayouts hold.
    text.resize(width, ' ');
    return text;
}


// The employee a run of items belongs to, as the sort key carries it.
struct ExtractEmployee {
    // These values stand for an employee missing from the employee file. Such a person still goes
    // through the category and centre choice, as category 0 of centre 00000.
    std::string name18 = std::string(18, ' ');
    std::string birth11 = std::string(11, ' ');
    std::string centre = "00000";
    int category = 0;
};

// The items of the file summed per employee and key in the file's order,
// exactly as a listing item by item would add them, and one record per
// employee to sort.
class ExtractInput {
public:
    ExtractInput(const tKeyExtractChoice& c, EmployeeLookup& employees)
        : c_(c), employees_(employees), width_(c.keys.size()) {
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const int k = StrToIntLoose(c.keys[i]);
            // The first position wins when a key is marked twice: amounts go to that column and
            // the later one stays zero. With keys 002 and 180 marked, entry 2 holds 0 and entry
            // 180 holds 1.
            if (k >= 0 && k < static_cast<int>(keyIndex_.size()) && keyIndex_[static_cast<std::size_t>(k)] < 0)
                keyIndex_[static_cast<std::size_t>(k)] = static_cast<int>(i);
        }
    }

    // Expects a key from 0 to 65535, as it indexes keyIndex_ directly. The month and key are
    // tested before the employee is looked up, so someone without a chosen item gets no record and
    // no line.
    void Take(std::string_view personalNo, int key, int month, Real48 amount) {
        // A month outside 1 to 12 counts as January.
        if (month < 1 || month > 12) month = 1;
        const int at = keyIndex_[static_cast<std::size_t>(key)];
        if (!c_.months[static_cast<std::size_t>(month)] || at < 0) return;
        // The map is asked only when the personal number changes. An employee who comes back later
        // in the file finds the earlier row again, so the items need not be grouped.
        if (!any_ || personalNo != current_) {
            any_ = true;
            current_ = personalNo;
            const auto [it, added] = numbers_.try_emplace(current_, static_cast<int>(records_.size()));
            if (added) Begin(personalNo);
            // -1 marks an employee left out by category or centre, whose further items are dropped
            // without another lookup.
            currentSums_ = passes_[static_cast<std::size_t>(it->second)] ? it->second : -1;
        }
        if (currentSums_ < 0) return;
        // Rows lie one after another: with three keys, employee 2 and key position 1 meet at 2 * 3
        // + 1 = 7.
        sums_[static_cast<std::size_t>(currentSums_) * width_ + static_cast<std::size_t>(at)] +=
            static_cast<long double>(amount);
    }

    // The employees' records, in the order they first came.
    void Give(tSrtRecord& sort) {
        for (std::size_t n = 0; n < records_.size(); ++n)
            if (passes_[n]) sort.Add(&records_[n]);
    }
    const std::vector<long double>& Sums() const { return sums_; }

private:
    // Adds one entry to records_ and passes_ and one row to sums_, also for an employee who is
    // left out. The three must grow together, because the number given in Take indexes all of
    // them.
    void Begin(std::string_view personalNo) {
        ExtractEmployee employee;
        if (const tEmployee* e = employees_.Find(personalNo)) {
            employee.name18 = ExtractPadded(e->name.str(), 18);
            employee.birth11 = PrintedBirthNumber(*e);
            employee.centre = ExtractPadded(e->costCentre.str(), 5);
            employee.category = e->category;
        }
        passes_.push_back(CategoryIncluded(c_.categories, employee.category) &&
                          CentreIncluded(c_.centre, employee.centre));
        const std::string pno = ExtractPadded(std::string(personalNo), 5);
        const std::string key3 = "000";
        std::string k;
        switch (c_.sort) {
        case 2: k = employee.name18 + pno + key3 + employee.birth11; break;
        case 3: k = employee.centre + pno + key3 + employee.name18 + employee.birth11; break;
        case 4: k = employee.centre + employee.name18 + pno + key3 + employee.birth11; break;
        default: k = pno + key3 + employee.name18 + employee.birth11; break;
        }
        tKeyExtractRecord r{};
        r.sortKey = ExtractCollated(std::move(k));
        // This is the row number of the employee, not an amount. It must be taken before the
        // push_back, while the size still equals the new index.
        r.sums = Real48(static_cast<long double>(records_.size()));
        records_.push_back(r);
        sums_.resize(sums_.size() + width_, 0);
    }

    const tKeyExtractChoice& c_;
    EmployeeLookup& employees_;
    std::size_t width_;
    // The position in the marked keys of every key a file can hold.
    std::vector<int> keyIndex_ = std::vector<int>(65536, -1);
    bool any_ = false;
    std::string current_;
    int currentSums_ = -1;
    std::unordered_map<std::string, int> numbers_;
    std::vector<tKeyExtractRecord> records_;
    std::vector<bool> passes_;
    std::vector<long double> sums_;  // width_ per employee
};

class ExtractOutput {
public:
    ExtractOutput(const tKeyExtractChoice& c, EmployeeLookup& employees, const std::vector<long double>& sums)
        : c_(c), employees_(employees), sums_(sums), frame_(std::string(kKeyExtractReport), kExtractWidth, kExtractGap), layout_(kExtractLayouts[c.sort]) {
        for (const std::string& k : c.keys) keys_.push_back(StrToIntLoose(k));
        amounts_.assign(keys_.size(), 0);
        centreTotals_.assign(keys_.size(), 0);
        grandTotals_.assign(keys_.size(), 0);
        // The ratio needs key 2 marked first and key 180 second, since EmployeeLine divides the
        // amounts at these two positions.
        ratio_ = keys_.size() >= 2 && keys_[0] == 2 && keys_[1] == 180;
        byCentre_ = c.sort == 3 || c.sort == 4;
    }

    // An employee is printed only when the next one arrives, or after the loop for the last. If no
    // record comes, nothing is opened and Written stays false, which WriteKeyExtract turns into
    // the message of an empty selection.
    void Run(tSrtRecord& sort) {
        tKeyExtractRecord r{};
        bool any = false;
        while (sort.Next(&r)) {
            const std::string_view key = r.sortKey.view();
            const std::string_view pno = key.substr(static_cast<std::size_t>(layout_.personalNo), 5);
            if (!any) {
                frame_.Open();
                if (byCentre_) previousCentre_ = currentCentre_ = std::string(key.substr(0, 5));
            } else if (pno != group_) {
                // The centre of the new record is set before the previous employee is printed, so
                // that EmployeeLine can see the change. With centres 00100, 00100, 00200 the third
                // record prints the second employee and then the subtotal of 00100.
                if (byCentre_) currentCentre_ = std::string(key.substr(0, 5));
                EmployeeLine();
            }
            if (!any || pno != group_) {
                any = true;
                // A copy is needed, as the next call of Next overwrites the record the key was
                // read from.
                group_ = std::string(pno);
                pno_ = group_;
                name18_ = std::string(18, ' ');
                birth11_ = std::string(11, ' ');
                if (const tEmployee* e = employees_.Find(pno)) {
                    pno_ = ExtractPadded(e->personalNo.str(), 5);
                    name18_ = ExtractPadded(e->name.str(), 18);
                    birth11_ = PrintedBirthNumber(*e);
                }
            }
            const auto first = static_cast<std::size_t>(static_cast<long double>(r.sums)) * keys_.size();
            for (std::size_t i = 0; i < keys_.size(); ++i) amounts_[i] += sums_[first + i];
        }
        if (!any) return;
        written_ = true;
        // A value unlike a real centre forces the subtotal of the last one. It must come before
        // GrandTotals, which gets the amounts of centres through their subtotals.
        if (byCentre_) currentCentre_ = "-----";
        EmployeeLine();
        GrandTotals();
        frame_.Line("Počet vypsaných pracovníků :"_cp + FormatNumOf("#####", employeeLines_));
        if (centreClosed_) frame_.Line(" ** CELKEM PRACOVNÍKŮ  "_cp + FormatNumOf("#####", allCentres_));
        frame_.Finish();
    }
    bool Written() const { return written_; }

private:
    std::string KeyColumn(std::size_t i, long double v) const {
        // Keys below 33 show one decimal, the others whole numbers. Both masks are 8 characters
        // wide, like a key's heading in NewPage.
        return FormatNumOf(keys_[i] < 33 ? "#####.#-" : "#######-", v);
    }
    std::string KeyColumns(const std::vector<long double>& v) const {
        std::string out;
        for (std::size_t i = 0; i < keys_.size(); ++i) out += KeyColumn(i, v[i]);
        return out;
    }
    // One sum above the limit moves the whole set to ListForm. 9 999 999 still fits the seven
    // digits, 10 000 000 does not.
    static bool FitsColumns(const std::vector<long double>& v) {
        for (long double x : v)
            if (std::fabs(x) > kExtractColumnLimit) return false;
        return true;
    }
    void ListForm(const std::vector<long double>& v) {
        // Sums that are zero, or only a rounding remainder away from it, get no line.
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (std::fabs(v[i]) >= 0.000001L)
                frame_.Line(c_.keys[i] + " : " + FormatNumOf("#### ### ###.##-", v[i]));
    }
    // The blanks that take the place of the birth-number column in the
    // lines of sums, so that their amounts stand under the key columns.
    std::string BirthGap() const { return c_.birthNumbers ? std::string(13, ' ') : std::string(); }

    void NewPage() {
        std::vector<std::string> titles;
        const std::string indent(kExtractTitleIndent, ' ');
        if (c_.data == ReportData::kCumulative) {
            titles.push_back(indent + "VÝPIS KLÍČŮ ML Z NÁRUSTU ML ZA ROK "_cp + c_.year);
            std::string months = indent + "VYBRANÉ MĚSÍCE : "_cp;
            for (int m = 1; m <= 12; ++m)
                if (c_.months[static_cast<std::size_t>(m)]) months += FormatNumOf("###", m);
            titles.push_back(months);
        }
        std::string categories = indent + "VYBRANÉ KATEGORIE : "_cp;
        for (const std::string& cat : c_.categories) categories += FormatNumZero("@@", Real48(StrToIntLoose(cat))) + " ";
        titles.push_back(categories);
        if (c_.centre != kAllCentres) titles.push_back(indent + "VYBRANÉ STŘEDISKO : "_cp + c_.centre);
        std::string columns = c_.birthNumbers ? "Osč   Jméno               Rodné číslo"_cp : "Osč   Jméno              "_cp;
        std::string csv = c_.birthNumbers ? "Osč  ;Jméno             ; Rodné číslo;"_cp : "Osč  ;Jméno             ;"_cp;
        for (int k : keys_) {
            columns += "    " + FormatNumOf("###", k) + " ";
            csv += "    " + FormatNumOf("###", k) + ";";
        }
        if (ratio_) {
            columns += " 180/002";
            csv += "180/002";
        }
        // The sum column appears only if its heading fits the 132 characters. Without birth
        // numbers the heading starts at 25, so 12 keys give 121 and keep the sum, while 13 give
        // 129 and lose it.
        sumColumn_ = columns.size() < 122;
        if (sumColumn_) columns += "    součet"_cp;
        frame_.PageHeader(titles, columns, csv);
    }

    void EmployeeLine() {
        // The heading must come first, because NewPage decides sumColumn_, which the line below
        // reads.
        if (frame_.PageDue()) NewPage();
        std::string line = pno_ + " " + name18_ + " ";
        std::string csv = pno_ + ";" + name18_ + ";";
        if (c_.birthNumbers) {
            line += " " + birth11_ + " ";
            csv += birth11_ + ";";
        }
        long double sum = 0;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            line += KeyColumn(i, amounts_[i]);
            csv += FormatNumOf(keys_[i] < 33 ? "####,#-" : "######-", amounts_[i]) + ";";
            sum += amounts_[i];
        }
        if (ratio_) {
            // An employee without an amount of key 2 has no ratio; the
            // column stays blank so that the sum keeps its place.
            if (amounts_[0] > 0) {
                // With 160 in key 2 and 32 000 in key 180 this prints 200.00.
                line += FormatNumOf("####.##-", amounts_[1] / amounts_[0]);
                csv += FormatNumOf("###,##-", amounts_[1] / amounts_[0]);
            } else {
                line += std::string(8, ' ');
            }
        }
        if (sumColumn_) line += FormatNumOf("########.##", sum);
        frame_.Line(line.substr(0, kExtractWidth));
        frame_.Csv(csv);
        frame_.SetLines(frame_.Lines() + 1);
        ++employeeLines_;
        ++centreCount_;
        // By centre, the amounts go only to the centre's totals and reach the overall ones in
        // CentreSubtotal; adding them to both here would count them twice.
        std::vector<long double>& into = byCentre_ ? centreTotals_ : grandTotals_;
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            into[i] += amounts_[i];
            // Run adds to these amounts, so they must be cleared for the next employee.
            amounts_[i] = 0;
        }
        if (byCentre_ && currentCentre_ != previousCentre_) CentreSubtotal();
    }

    void CentreSubtotal() {
        if (FitsColumns(centreTotals_)) {
            // Starts a new page if fewer than four lines are left, which keeps the subtotal and
            // the count beneath it together.
            if (frame_.Lines() > ReportPageLength() - 4) NewPage();
            // The label, the centre and a blank take 19 + 5 + 1 = 25 characters, as do the number
            // and name in an employee's line, so the sums stand under their columns.
            frame_.Line(("    SOUČET za stř.:"_cp + previousCentre_ + " " + BirthGap() + KeyColumns(centreTotals_))
                            .substr(0, kExtractWidth));
        } else {
            frame_.Line("Součet za středisko : "_cp + previousCentre_);
            ListForm(centreTotals_);
        }
        frame_.Line("    Počet pracovníků : "_cp + FormatNumOf("#####", centreCount_));
        allCentres_ += centreCount_;
        centreCount_ = 0;
        centreClosed_ = true;
        // Opens the next centre; without it every following employee would trigger a subtotal.
        previousCentre_ = currentCentre_;
        // Each centre begins on a page of its own where pages are shorter
        // than 66 lines.
        frame_.SetLines(66);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            grandTotals_[i] += centreTotals_[i];
            centreTotals_[i] = 0;
        }
    }

    void GrandTotals() {
        // The title is padded to the same 25 characters as the start of an employee's line.
        const std::string title = " ** SOUČET CELKEM        "_cp;
        if (FitsColumns(grandTotals_)) {
            frame_.Line((title + BirthGap() + KeyColumns(grandTotals_)).substr(0, kExtractWidth));
        } else {
            frame_.Line(title);
            ListForm(grandTotals_);
        }
    }

    const tKeyExtractChoice& c_;
    EmployeeLookup& employees_;
    const std::vector<long double>& sums_;
    ReportFrame frame_;
    ExtractKeyLayout layout_;
    std::vector<int> keys_;
    std::vector<long double> amounts_, centreTotals_, grandTotals_;
    bool ratio_ = false, byCentre_ = false, sumColumn_ = false, centreClosed_ = false, written_ = false;
    std::string group_, pno_, name18_, birth11_, previousCentre_, currentCentre_;
    int employeeLines_ = 0, centreCount_ = 0, allCentres_ = 0;
};

}  // namespace

Status WriteKeyExtract(const tKeyExtractChoice& choice) {
    EmployeeLookup employees;
    if (Status s = employees.Open(choice.employeeFile); !s) return s;
    ExtractInput input(choice, employees);
    if (Status s = ReadReportItems(choice.data, choice.dataFile,
                                   [&input](std::string_view pno, int key, int month, Real48 amount) {
                                       input.Take(pno, key, month, amount);
                                   });
        !s)
        return s;
    // The output keeps a reference to the sums, so input must outlive it and all items must be
    // read before the sort starts printing.
    ExtractOutput output(choice, employees, input.Sums());
    SortParams params;
    params.recordSize = sizeof(tKeyExtractRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // The keys are already translated for collation, so comparing their text is enough. The
    // longest key, in orders 3 and 4, has 42 characters and lies within the 44 compared.
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) { input.Give(sort); },
        LessByText(offsetof(tKeyExtractRecord, sortKey), 44), [&](tSrtRecord& sort) { output.Run(sort); });
    // A failed sort is told as what it is, never as an empty selection.
    if (!sorted.ok()) return Status::Failed(sorted.message);
    if (!output.Written()) return Status::Failed(std::string(kNothingSelected));
    return {};
}

// Leaving the data choice, or a sort choice below 1, ends without a report; the other answers are
// passed on unchecked.
void TfMZOPIS83::delej() {
    tKeyExtractChoice c;
    tReportDataChoice data;
    if (!ChooseReportData(20, 10, data)) return;
    c.data = data.data;
    c.dataFile = data.dataFile;
    c.employeeFile = data.employeeFile;
    c.year = data.year;
    c.keys = KeyMarking();
    if (c.data == ReportData::kCumulative) {
        c.months = MonthMarking(20, 10);
    } else {
        // Months are asked only for cumulative data; otherwise all are set so that Take drops
        // nothing by month.
        c.months.fill(true);
    }
    c.categories = CategoryMarking();
    c.centre = CentreChoice(20, 10);
    c.sort = SortChoice();
    if (c.sort < 1) return;
    c.birthNumbers = BirthNumberQuestion(10, 10);
    if (const Status s = WriteKeyExtract(c); !s) ShowMessage(s.error());
}

TfMZOPIS83& fMZOPIS83() {
    // Created at the first call and shared by all later ones.
    static TfMZOPIS83 window;
    return window;
}

}  // namespace zido

/*
 * Adds up each employee's days and hours as the items are read, sorts the sums and prints one line
 * for each. OvertimeInput feeds the sort and OvertimeOutput reads it back, both inside the
 * callbacks that WriteOvertimeEvaluation gives to SortRecords. Name and number travel only inside
 * the sort key, which the output cuts apart again by the chosen order, so both sides must agree on
 * its layout. delej gathers the choices first and shows the report only after a successful write.
 */
#include "reports/MZOPIS84.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "closing/ClosingFiles.h"
#include "net/SheetLine.h"
#include "reports/MZOPIS83.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "ui/dialogs/Tabule.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kOvertimeWidth = 132, kOvertimeGap = 78, kOvertimeIndent = 45;

// resize both pads and cuts: "Kos" at width 5 gets two spaces, a longer text loses its end.
std::string OvertimePadded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// The sums of one run of an employee's items.
class OvertimeInput {
public:
    OvertimeInput(const tOvertimeChoice& c, EmployeeLookup& employees, tSrtRecord& sort)
        : c_(c), employees_(employees), sort_(sort) {}

    // Items of one employee must arrive side by side: a changed number closes the sums so far, and
    // a number that came back later would begin a second record. The run is opened before month
    // and key are tested, so an employee without a matching item still gets a record of zeros.
    void Take(std::string_view personalNo, int key, int month, Real48 amount) {
        if (!open_ || personalNo != current_) {
            Close();
            open_ = true;
            current_ = std::string(personalNo);
        }
        // The range is tested first because months is indexed by the month number itself.
        if (month < 1 || month > 12 || !c_.months[static_cast<std::size_t>(month)]) return;
        int at = -1;
        switch (key) {
        case 1: at = 0; break;
        case 2: at = 1; break;
        case 22: at = 2; break;
        case 25: at = 3; break;
        case 26: at = 4; break;
        case 27: at = 5; break;
        default: return;
        }
        sums_[static_cast<std::size_t>(at)] += static_cast<long double>(amount);
    }

    // Finishes the open run; without one it does nothing. Take calls it when the number changes,
    // and the feeding callback once more at the end, since no change follows the last employee.
    void Close() {
        if (!open_) return;
        open_ = false;
        tOvertimeSum r{};
        std::string name(18, ' ');
        // For a number that is not found the name stays blank and the daily hours 0, so the fund
        // is 0 and the difference equals the sum of hours.
        if (const tEmployee* e = employees_.Find(current_)) {
            name = OvertimePadded(e->name.str(), 18);
            // The sign is dropped: a stored -7.5 counts as 7.5 hours a day.
            r.dailyHours = Real48(std::fabs(static_cast<long double>(e->dailyHours)));
        }
        const std::string pno = OvertimePadded(current_, 5);
        // 23 characters in either order, 5 for the number and 18 for the name;
        // OvertimeOutput::Line cuts at the same places.
        r.sortKey = c_.sort == 2 || c_.sort == 4 ? name + pno : pno + name;
        // The order must match the slots Take assigns: key 25 goes to slot 3, and into[3] is
        // night.
        Real48* into[] = {&r.days, &r.hours, &r.overtime, &r.night, &r.afternoon, &r.weekend};
        for (std::size_t i = 0; i < 6; ++i) {
            *into[i] = Real48(sums_[i]);
            sums_[i] = 0;
        }
        sort_.Add(&r);
        ++released_;
    }
    int Released() const { return released_; }

private:
    const tOvertimeChoice& c_;
    EmployeeLookup& employees_;
    tSrtRecord& sort_;
    bool open_ = false;
    std::string current_;
    long double sums_[6] = {};
    int released_ = 0;
};

class OvertimeOutput {
public:
    explicit OvertimeOutput(const tOvertimeChoice& c)
        : c_(c), frame_(std::string(kOvertimeReport), kOvertimeWidth, kOvertimeGap) {}

    void Run(tSrtRecord& sort) {
        frame_.Open();
        tOvertimeSum r{};
        while (sort.Next(&r)) {
            if (frame_.PageDue()) Header();
            Line(r);
        }
        if (frame_.Page() == 0) {
            Header();
            frame_.Line("Nejsou data.");
        }
        CloseReport();
    }

private:
    void Header() {
        std::vector<std::string> titles;
        const std::string indent(kOvertimeIndent, ' ');
        // Only the cumulative record gets the year and the month list; for the month's file the
        // column titles stand alone.
        if (c_.data == ReportData::kCumulative) {
            titles.push_back(indent + "VYHODNOCENÍ PŘESČASŮ V ROCE "_cp + c_.year);
            std::string months = indent + "VYBRANÉ MĚSÍCE : "_cp;
            for (int m = 1; m <= 12; ++m)
                if (c_.months[static_cast<std::size_t>(m)]) months += FormatNumOf("###", m);
            titles.push_back(months);
        }
        titles.push_back("Os.č. Jméno              Den.p.d. Odpr.dny Odpr.hod. Přesčasy  Přípl.noc Přípl.odp. "_cp
                         "Př.S,N,SV    Součet hod.  Fond hod.    ROZDÍL"_cp);
        std::string keys = "                                  kl:1     kl:2      kl:22     kl:25     kl:26      kl:27        kl:";
        // With 2, 22 and 26 marked, the heading of the sum ends in "kl:2+22+26".
        constexpr std::string_view kKeyTexts[] = {"2", "+22", "+25", "+26", "+27"};
        for (std::size_t i = 0; i < kOvertimeKeys.size(); ++i)
            if (c_.keys[i]) keys += kKeyTexts[i];
        frame_.PageHeader(titles, keys,
                          "Os.č. ;Jméno              ;Den.p.d. ;Odpr.dny kl1;Odpr.hod.kl2 ;Přesčasy kl22 ;Přípl.noc kl25;"_cp
                          "Přípl.odp.kl26 ;Př.S,N,SV kl27   ;Součet hod.;Fond hod.;ROZDÍL"_cp);
    }

    void Line(const tOvertimeSum& r) {
        const std::string key = r.sortKey.str();
        const bool byName = c_.sort == 2 || c_.sort == 4;
        // By name the number begins at position 18, otherwise at 0. The min keeps substr from
        // throwing on a shorter key.
        const std::string pno = OvertimePadded(byName ? key.substr(std::min<std::size_t>(18, key.size())) : key.substr(0, 5), 5);
        const std::string name = OvertimePadded(byName ? key.substr(0, 18) : key.substr(std::min<std::size_t>(5, key.size())), 18);
        const Real48 keySums[] = {r.hours, r.overtime, r.night, r.afternoon, r.weekend};
        long double sum = 0;
        // keySums follows the order of kOvertimeKeys, so one index serves both. An unmarked key is
        // still printed in its column and only stays out of the sum.
        for (std::size_t i = 0; i < kOvertimeKeys.size(); ++i)
            if (c_.keys[i]) sum += static_cast<long double>(keySums[i]);
        // 20 days at 8 hours make a fund of 160. With 150 hours under key 2 and 15 under key 22,
        // marking both gives 165 and a difference of 5; key 2 alone gives -10.
        const long double fund = static_cast<long double>(r.days) * static_cast<long double>(r.dailyHours);
        const long double difference = sum - fund;
        std::string line = pno + " " + name + " " + FormatNum("##.##", r.dailyHours) + " " + FormatNum("#####.#-", r.days);
        std::string csv = pno + ";" + name + ";" + FormatNum("##,##", r.dailyHours) + ";" + FormatNum("#####,#-", r.days);
        for (const Real48& v : keySums) {
            line += " " + FormatNum("######.#-", v);
            csv += ";" + FormatNum("######,#-", v);
        }
        line += " " + FormatNumOf("##############.#-", sum) + FormatNumOf("#########.#-", fund) + " " +
                FormatNumOf("########.#-", difference);
        csv += ";" + FormatNumOf("##############,#-", sum) + ";" + FormatNumOf("#########,#-", fund) + ";" +
               FormatNumOf("########,#-", difference);
        frame_.Line(line);
        frame_.Csv(csv);
        frame_.SetLines(frame_.Lines() + 1);
    }

    const tOvertimeChoice& c_;
    ReportFrame frame_;
};

}  // namespace

// The employee file is opened first because OvertimeInput::Close looks employees up while the sort
// is being fed.
Status WriteOvertimeEvaluation(const tOvertimeChoice& choice) {
    EmployeeLookup employees;
    if (Status s = employees.Open(choice.employeeFile); !s) return s;
    SortParams params;
    params.recordSize = sizeof(tOvertimeSum);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    // Without diacritics and upper-cased: "Č" among the "C"s.
    const auto& collation = ReportCollation();
    // Compares raw records: sortKey is the first field and its byte 0 the length, so the
    // characters begin at 1. Of two keys with the same beginning the shorter comes first.
    const SortLess less = [&collation](const char* a, const char* b) {
        const auto la = static_cast<unsigned char>(a[0]), lb = static_cast<unsigned char>(b[0]);
        const std::size_t n = std::min<std::size_t>(std::min(la, lb), 23);
        for (std::size_t i = 1; i <= n; ++i) {
            const unsigned char x = collation[static_cast<unsigned char>(a[i])];
            const unsigned char y = collation[static_cast<unsigned char>(b[i])];
            if (x != y) return x < y;
        }
        return la < lb;
    };
    int released = 0;
    Status read;
    const SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& sort) {
            OvertimeInput input(choice, employees, sort);
            read = ReadReportItems(choice.data, choice.dataFile,
                                   [&input](std::string_view pno, int key, int month, Real48 amount) {
                                       input.Take(pno, key, month, amount);
                                   });
            input.Close();
            // A failed read sets the count to 0, so the output callback writes no report from part
            // of the items.
            released = read ? input.Released() : 0;
        },
        less,
        [&](tSrtRecord& sort) {
            if (released > 0) OvertimeOutput(choice).Run(sort);
        });
    // The read error is returned first: the count is 0 after it too, and the last test would call
    // it an empty selection.
    if (!read) return read;
    // A failed sort is told as what it is, never as an empty selection.
    if (!sorted.ok()) return Status::Failed(sorted.message);
    if (released == 0) return Status::Failed(std::string(kNothingSelected));
    return {};
}

void TfMZOPIS84::delej() {
    tOvertimeChoice c;
    tReportDataChoice data;
    if (!ChooseReportData(20, 10, data)) return;
    c.data = data.data;
    c.dataFile = data.dataFile;
    c.employeeFile = data.employeeFile;
    c.year = data.year;
    if (c.data == ReportData::kCumulative) {
        c.months = MonthMarking(20, 10);
    } else {
        // Every line of the month's file counts.
        c.months.fill(true);
    }
    const DialogHelp help = [](int, std::string&) {
        ShowBoard(25, 6, "Které klíče označit?"_cp,
                  {"Označení klíčů závisí na zvyklostech při vykazování hrubých mezd."_cp,
                   "Pokud klíč 2 obsahuje i přesčasové hodiny, pak označíte jen klíč 2."_cp,
                   "Pokud přesčasové hodiny vykazujete výhradně typem mzdy 3, pak označíte i klíč 22."_cp,
                   "Obdobné úvahy platí i pro klíče 25,26 a 27."_cp});
    };
    std::string first = "  2";
    first.resize(73, ' ');
    // Only a confirmed dialog changes keyMarks; otherwise the earlier marks stand and the
    // evaluation goes on with them. Results are counted from 1, the array from 0.
    if (ChooseOptions(20, 10, help, {first, " 22", " 25", " 26", " 27"},
                      "(F1=help) Vyberte kl.ML,které se mají pro vyhodnocení sečíst-označ myší nebo kl.Mezera"_cp))
        for (std::size_t i = 0; i < keyMarks.size(); ++i) keyMarks[i] = DialogResults(static_cast<int>(i) + 1) == "A";
    c.keys = keyMarks;
    c.sort = SortChoice();
    if (c.sort < 1) return;
    if (const Status s = WriteOvertimeEvaluation(c); !s) {
        ShowMessage(s.error());
        return;
    }
    ShowReport(kOvertimeReport);
}

// The one object lives until the program ends, which keeps keyMarks from run to run.
TfMZOPIS84& fMZOPIS84() {
    static TfMZOPIS84 window;
    return window;
}

}  // namespace zido

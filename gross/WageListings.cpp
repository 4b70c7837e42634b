// The gross-wage listings MZ52, MZ53 and MZ58.
#include "gross/WageListings.h"

#include <array>
#include <cmath>

#include "services/common/legalyears.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The width of MZ52 and MZ53. It draws the ruled lines and is where CutToListing cuts, while MZ58
// rules its heads with its own width.
constexpr int kListingWidth = 130;
constexpr int kInsuranceWidth = 132;
constexpr int kTitleGap = 71;

using tKeyTotals = std::array<long double, kWageSheetKeys>;

// The value passes through Real48 before it is formatted, so the printed figure has that type's
// precision and not long double's.
std::string F(std::string_view mask, long double x) { return FormatNum(mask, Real48(x)); }
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// `pair` counts from 0, so the pair 8 of the comments and of EighthCounts is index 7 here and in
// Key.
long double Amount(const tWageLine& l, int pair) { return l.pairs[pair].amount; }
int Key(const tWageLine& l, int pair) { return l.pairs[pair].key; }
bool InSheetKeys(int key) { return key >= 0 && key < kWageSheetKeys; }
// A key outside the sheet is dropped without a message, which keeps a stray key from writing past
// the array. Key 0 is inside the range and collects in slot 0.
void AddTo(tKeyTotals& t, int key, long double x) {
    if (InSheetKeys(key)) t[static_cast<std::size_t>(key)] += x;
}
// Pair 8 counts into the line's total under the keys of wages.
bool EighthCounts(int key) { return key >= 35 && key <= 299; }

std::string Period(const tGrossMonthValues& v) { return v.month + "/" + v.year; }

// An unknown employee yields blanks of the full width, so the columns after the name stay in
// place.
std::string NameOf(const tListingSource& s, std::string_view personalNo, int width) {
    const std::optional<std::string> name = s.nameOf(personalNo);
    return name ? FitText(*name, static_cast<std::size_t>(width)) : Blanks(width);
}

std::string KeyName(const tGrossMonthValues& v, int key) {
    return InSheetKeys(key) ? v.keyNames[static_cast<std::size_t>(key)] : std::string(24, ' ');
}

// The lines of a recapitulation by key: the keys from `first` whose total
// is not 0.
void RecapLines(const tKeyTotals& totals, int first, const tGrossMonthValues& v) {
    for (int k = first; k < kWageSheetKeys; ++k)
        if (totals[static_cast<std::size_t>(k)] != 0)
            ReportLine(F("###: ", k) + FitText(KeyName(v, k), 24) + F("### ### ###.##-", totals[static_cast<std::size_t>(k)]));
}

// The key of the hours of a line in the key totals, by its wage type.
int HoursKeyByType(int wageType) {
    // The sorted listing books hours by this table, whereas MZ52 books them under the line's own
    // hoursKey. A new wage type with an hours key of its own must also be considered in
    // OtherHoursType, which names the same four types.
    switch (wageType) {
        case 3: return 22;
        case 20: return 23;
        case 35: return 24;
        case 32: return 30;
        default: return 2;
    }
}
// Hours of these types are totalled apart in the sorted listing, so that they do not enter the
// hours by which the average wage is divided.
bool OtherHoursType(int wageType) { return wageType == 3 || wageType == 20 || wageType == 32 || wageType == 35; }

// ---- MZ52 ----

const std::string kEntryColumns = "Os.č. Jméno            TM Střed   Dny Hodiny   Sazba  Množ. %Pr ZáklMz"_cp +
                                  std::string(" Prémie Os.př. Přípl. Dovol. Nemoc Náhr. KL.:ostat.  Celkem"_cp);

// Pairs 1 to 7 count whatever their key, pair 8 only under keys 35 to 299. With 10000 in the first
// seven and 500 in pair 8, the total is 10500 under key 40 but 10000 under key 302, although the
// 500 still prints in its own column.
long double EntryLineTotal(const tWageLine& l) {
    long double total = 0;
    for (int p = 0; p < 7; ++p) total += Amount(l, p);
    if (EighthCounts(Key(l, 7))) total += Amount(l, 7);
    return total;
}

// Chooses between two masks of equal width, so the columns hold either way. With the limit 99, a
// rate of 150 prints without decimals, while 150.5 and exactly 99 keep them.
bool WholeAbove(long double rate, long double limit) { return rate > limit && rate == std::trunc(rate); }

// The CSV columns of a compact line up to the percent.
std::string CsvHead(const tWageLine& l, std::string_view name, std::string_view rateMask, std::string_view quantityMask) {
    // The masks written here have a comma where those of the printed line have a point. The rate
    // and quantity masks come from the caller because the two listings differ in them.
    return l.personalNo.str() + ";" + std::string(name) + ";" + F("##", l.wageType) + ";" + l.costCentre.str() + ";" +
           F("###,#-", l.days) + ";" + F("###,##-", l.hours) + ";" + F(rateMask, l.rate) + ";" +
           F(quantityMask, l.quantity) + ";" + F("###-", l.percent);
}

// The amounts of pairs 1 to 7, key and amount 8 and the line's total onto
// a compact line and its CSV copy.
void AppendAmounts(const tWageLine& l, long double total, std::string& text, std::string& csv) {
    // Pairs 1 to 5 take seven characters and pairs 6 and 7 take six. EmployeeTotal repeats these
    // widths for its subtotal, so a change here must be made there too.
    for (int p = 0; p < 7; ++p) {
        const std::string_view mask = p < 5 ? "######-" : "#####-";
        text += F(mask, Amount(l, p));
        csv += ";" + F(mask, Amount(l, p));
    }
    text += F("###", Key(l, 7)) + F("######-", Amount(l, 7)) + F("########-", total);
    csv += ";" + F("###", Key(l, 7)) + ";" + F("######-", Amount(l, 7)) + ";" + F("########-", total);
}

}  // namespace

// An item's position, counted from 1, is the order number that the sorted listing tests: 2 and 4
// group by cost centre and 6 is kJobOrderListing. The "-" holds place 5, and removing it would
// shift the job orders off their number.
std::vector<std::string> ListingOrderItems() {
    return {"Dle os.čísel"_cp, "Dle středisek"_cp, "Dle jmen", "Dle středisek a jmen"_cp, "-", "Dle zakázek"_cp};
}
// The position counted from 1 is the style: 1 is the compact print, 2 the key list. The digit also
// ends the report's name.
std::vector<std::string> ListingStyleItems() { return {"*úsporný tisk"_cp, "rozšířený tisk"_cp}; }

// Makes one pass over the lines, printing each and adding it to the key totals, then writes the
// recapitulation on a page of its own. The recapitulation page is written even when no line was
// listed.
void WriteLinesInEntryOrder(const std::vector<tWageLine>& lines, const tListingSource& s) {
    const tGrossMonthValues& v = s.month;
    OpenReport("MZ52", kListingWidth);
    tKeyTotals totals{};
    int page = 0, counter = 0, listed = 0;
    auto pageHead = [&] {
        ++page;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportTitleLine(page, HeaderDate::kNoBlank, kTitleGap));
        // Eight lines follow the form feed in a full page head, and the counter starts from them.
        // With 64 lines a page, a data line prints while the counter is 8 to 64, which makes 57
        // lines before the next head.
        counter = 8;
    };
    auto dataHead = [&] {
        pageHead();
        ReportLine(Blanks(100));
        ReportLine(Blanks(40) + "OPIS HRUBÝCH MEZD za měsíc "_cp + Period(v));
        ReportLine("");
        ReportLine(kEntryColumns);
        ReportLine(std::string(kListingWidth, '='));
        // The CSV copy has no pages, so its column names are written with the first page only.
        if (page == 1)
            ReportCsvLine("Os.č.; Jméno            ;TM ;Střed   ;Dny ;Hodiny   ;Sazba  ;Množ. ;%Pr ;ZáklMz ;Prémie ;"_cp
                          "Os.př. ;Přípl. ;Dovol. ;Nemoc ;Náhr. ;KL.:ostat.  ;Celkem"_cp);
    };
    std::string lastPersonalNo, name;
    bool first = true;
    for (const tWageLine& l : lines) {
        // Skipped before anything else, so a deleted line enters neither the page count nor the
        // recapitulation.
        if (IsDeletedLine(l)) continue;
        // The name is looked up only when the personal number changes from the line before.
        // `first` is needed because an empty number on the first line would otherwise equal the
        // initial empty lastPersonalNo and leave the name unset.
        if (first || l.personalNo.view() != lastPersonalNo) name = NameOf(s, l.personalNo.view(), 16);
        first = false;
        lastPersonalNo = l.personalNo.str();
        // The head is written only when a line is about to follow it, so a full last page does not
        // leave an empty one behind.
        if (page == 0 || counter > s.pageLines) dataHead();
        const long double total = EntryLineTotal(l);
        const long double rate = l.rate;
        std::string text = l.personalNo.str() + " " + name + " " + F("##", l.wageType) + " " + l.costCentre.str() +
                           " " + F("###.#-", l.days) + F("###.##-", l.hours) +
                           (WholeAbove(rate, 99) ? F("#######-", rate) : F("####.##-", rate)) +
                           F("####.#-", l.quantity) + F("###-", l.percent);
        std::string csv = CsvHead(l, name, "#######,##-", "####,#-");
        AppendAmounts(l, total, text, csv);
        ReportLine(text);
        ReportCsvLine(csv);
        ++counter;
        ++listed;
        // Days and hours go under the keys stored in the line. The amounts go in whatever their
        // key, so pair 8 reaches the recapitulation even where EntryLineTotal leaves it out.
        AddTo(totals, l.daysKey, l.days);
        AddTo(totals, l.hoursKey, l.hours);
        for (const tWagePair& p : l.pairs) AddTo(totals, p.key, p.amount);
    }
    pageHead();
    ReportLine(Blanks(100));
    ReportLine(Blanks(20) + "REKAPITULACE HRUBÝCH MEZD za měsíc "_cp + Period(v));
    ReportLine("");
    ReportLine("Klíč                                Hodnota"_cp);
    ReportLine(std::string(62, '='));
    // Keys 302 and 304 appear as one row: 500 and 200 print as 700 under 302, and the emptied 304
    // is then passed over by RecapLines. MonthRecap does the same, while the cost centre's
    // recapitulation keeps the two apart.
    totals[302] += totals[304];
    totals[304] = 0;
    // Starting at 0 also shows what was booked without a key. The recapitulations of the sorted
    // listing start at 1.
    RecapLines(totals, 0, v);
    if (listed == 0) {
        dataHead();
        ReportLine("Nejsou žádné vykázané mzdy"_cp);
    }
    CloseReport();
}

// ---- MZ53 ----

namespace {

// The from-to days of a line: "DD-DD" of four digits, otherwise the field
// as stored; 5 characters.
std::string FromToText(const tWageLine& l) {
    // Blanks inside the field are removed before the length test, so "0115" and "01 15" both give
    // "01-15". Anything shorter than four characters stays as stored, which also keeps substr
    // within the text.
    const std::string days = RemoveBlanks(l.fromToDays.view());
    return FitText(days.size() > 3 ? days.substr(0, 2) + "-" + days.substr(2, 2) : l.fromToDays.str(), 5);
}

std::string CutToListing(std::string text) {
    if (text.size() > static_cast<std::size_t>(kListingWidth)) text.resize(static_cast<std::size_t>(kListingWidth));
    return text;
}

// Prints the sorted lines and closes a subtotal whenever the employee, cost centre or job order
// differs from the line before, so the items must arrive already sorted by the chosen order. Each
// line is printed first and then added to the totals of its employee or job order, its centre and
// the month. An object serves one Run, because the month's totals and the page number are not
// reset.
class tSortedListing {
public:
    tSortedListing(int order, int style, const tListingSource& s)
        : order_(order), style_(style), account_(s.workingTimeAccount), s_(s) {}

    void Run(const std::vector<tWageListingItem>& items) {
        OpenReport(s_.sortedReport + std::to_string(style_), kListingWidth);
        bool first = true;
        for (const tWageListingItem& item : items) {
            const tWageLine& l = item.line;
            // Numbers are compared in upper case, so two that differ only in case belong to one
            // employee. The printed line keeps the number as stored.
            const std::string pno = UpperCz(l.personalNo.view());
            // The first line sets the current groups. Without this its values would differ from
            // the empty initial ones and print a subtotal of nothing.
            if (first) {
                TakeEmployee(pno);
                centre_ = l.costCentre.str();
                jobOrder_ = l.jobOrder.str();
                first = false;
            }
            if (order_ == kJobOrderListing) {
                // In the job-order listing a change of employee only fetches the new name.
                // Subtotals there follow the job order alone.
                if (l.jobOrder.str() != jobOrder_) JobOrderTotal(l);
                if (pno != personalNo_) TakeEmployee(pno);
            } else {
                // The employee is closed before the centre, so that his subtotal stands on the
                // centre's pages ahead of its recapitulation.
                if (pno != personalNo_) EmployeeTotal(pno);
                if ((order_ == 2 || order_ == 4) && l.costCentre.str() != centre_) CentreRecap(l.costCentre.str());
            }
            // Tested after the subtotals, because they move the counter: CentreRecap raises it on
            // purpose to bring a new head here.
            if (page_ == 0 || counter_ > s_.pageLines) PageHead();
            PrintLine(l);
            Accumulate(l);
        }
        // The last groups have no following line to close them, so they are closed here in the
        // same order. The "next" values passed are the current ones, as nothing comes after them.
        if (!first) {
            if (order_ == kJobOrderListing) JobOrderTotal(items.back().line);
            else EmployeeTotal(personalNo_);
            if (order_ == 2 || order_ == 4) CentreRecap(centre_);
            MonthRecap();
        }
        if (page_ == 0) {
            PageHead();
            ReportLine("Nejsou žádné vykázané mzdy"_cp);
        }
        ReportLine("Počet vykázaných pracovníků :"_cp + F("#####", employees_));
        CloseReport();
    }

private:
    // The group totals.
    enum Total { kDays, kHours, kPair1, kPair8 = kPair1 + 7, kLineTotals, kOtherHours, kTotals };

    bool JobOrders() const { return order_ == kJobOrderListing; }

    // Body lines go through here so that the page counter follows them. Heads and recapitulations
    // call ReportLine directly and are not counted.
    void Print(const std::string& text) {
        ReportLine(text);
        ++counter_;
    }

    // The column line of a page head, or of the separation after a
    // subtotal.
    std::string Columns(bool separation = false) const {
        if (JobOrders())
            return "            Zakázka   DD-DD Os.č. Jméno           TM Střed   Dny Hodiny  Sazba  Množ. %Pr "_cp +
                   std::string("Zákl.mz. Prémie Os.př. Přípl.   Celkem"_cp) +
                   (account_ ? (separation ? " " : "  DDMM") : "");
        if (account_) {
            const std::string head = "Os.č. Jméno           TM DD-DD Střed   Dny Hodiny  Sazba    Množ. %Pr "_cp;
            // The account's extra DD-DD column makes the key-list heading longer than the
            // listing's 130 characters, hence the cut.
            return CutToListing(head + (style_ == 2 ? "Klíč                    Hodnota  Klíč                    Hodnota"_cp
                                                    : "ZáklMz Prémie Os.př. Přípl. Náhr. KL.:ostat.  Celkem"_cp));
        }
        const std::string head = "Os.č. Jméno           TM Střed   Dny Hodiny  Sazba    Množ. %Pr "_cp;
        if (style_ == 2) return head + "Klíč                    Hodnota  Klíč                    Hodnota"_cp;
        return head + "ZáklMz Prémie Os.př. Přípl. Dovol. Nemoc Náhr. KL.:ostat.  Celkem"_cp;
    }

    void HeadLines() {
        ++page_;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportTitleLine(page_, HeaderDate::kNoBlank, kTitleGap));
        ReportLine(Blanks(100));
    }

    void PageHead() {
        HeadLines();
        const std::string period = Period(s_.month);
        ReportLine(JobOrders() ? Blanks(35) + "OPIS HRUBÝCH MEZD DLE ZAKÁZEK za měsíc : "_cp + period
                               : Blanks(40) + "OPIS HRUBÝCH MEZD za měsíc : "_cp + period);
        ReportLine("");
        ReportLine(Columns());
        ReportLine(std::string(kListingWidth, '='));
        counter_ = 8;
        if (page_ != 1) return;
        if (JobOrders())
            ReportCsvLine("            Zakázka   ;DD-DD ;Os.č. ;Jméno           ;TM ;Střed   ;Dny ;Hodiny  ;Sazba  ;Množ. "_cp
                          ";%Pr ;Zákl.mz. ;Prémie ;Os.př. ;Přípl.   ;Celkem  ;DDMM"_cp);
        else if (style_ == 2)
            ReportCsvLine("Os.č. ;Jméno           ;TM ;Střed   ;Dny ;Hodiny  ;Sazba    ;Množ. ;%Pr "_cp);
        else
            ReportCsvLine("Os.č. ;Jméno           ;TM ;Střed   ;Dny ;Hodiny  ;Sazba    ;Množ. ;%Pr "_cp
                          ";ZáklMz ;Prémie ;Os.př. ;Přípl. ;Dovol. ;Nemoc ;Náhr. ;KL.;ostat.  ;Celkem"_cp);
    }

    void RecapHead(const std::string& title) {
        HeadLines();
        ReportLine(Blanks(20) + title);
        ReportLine(Blanks(20) + "měsíc : "_cp + Period(s_.month));
        ReportLine("Klíč                                Hodnota"_cp);
        ReportLine(std::string(62, '='));
    }

    // The columns from the days to the percent.
    static std::string Quantities(const tWageLine& l) {
        // Both rate masks are nine characters wide: 1200 prints whole, while 1200.5 and 999 keep
        // their decimals.
        const long double rate = l.rate;
        return F("###.#-", l.days) + F("###.##-", l.hours) +
               (WholeAbove(rate, 999) ? F("########-", rate) : F("#####.##-", rate)) + F("####.#-", l.quantity) +
               F("###-", l.percent);
    }

    std::string PairText(int key, long double amount) const {
        return F("###:", key) + FitText(KeyName(s_.month, key), 19) + F("#####.##-", amount) + " ";
    }

    // The job-order listing totals pairs 1 to 4 and has no column for pair 8, yet adds it when its
    // key is one of wages. In the account's listing the total still includes pairs 5 and 6, which
    // its lines do not show.
    long double LineTotal(const tWageLine& l) const {
        long double total = 0;
        for (int p = 0; p < (JobOrders() ? 4 : 7); ++p) total += Amount(l, p);
        if (EighthCounts(Key(l, 7))) total += Amount(l, 7);
        return total;
    }

    // There are three layouts: the job-order line, the key list and the compact line. Only the
    // compact one writes a CSV row.
    void PrintLine(const tWageLine& l) {
        const long double total = LineTotal(l);
        if (JobOrders()) {
            std::string text = " " + FitText(l.jobOrder.view(), 20) + " " + FromToText(l) + " " + l.personalNo.str() + " " +
                               name_ + " " + F("##", l.wageType) + " " + l.costCentre.str() + " " + Quantities(l);
            for (int p = 0; p < 4; ++p) text += F("######-", Amount(l, p));
            Print(text + F("########-", total));
            return;
        }
        const std::string head = l.personalNo.str() + " " + name_ + " " + F("##", l.wageType) + " " +
                                 (account_ ? FromToText(l) + " " : "") + l.costCentre.str() + " " + Quantities(l);
        if (style_ == 2) {
            std::string text = head;
            int onLine = 0;
            for (int p = 0; p < 8; ++p) {
                // Key 0 marks an unused pair. The account's key list also leaves out pairs 5 and
                // 6.
                if (Key(l, p) == 0 || (account_ && (p == 4 || p == 5))) continue;
                text += PairText(Key(l, p), Amount(l, p));
                // Two pairs fit on a line and further ones continue under blanks. Five pairs give
                // lines of 2, 2 and 1; after four, the prepared blank line is not printed because
                // onLine is 0 again.
                if (++onLine == 2) {
                    Print(text);
                    text = Blanks(62);
                    onLine = 0;
                }
            }
            if (onLine > 0) Print(text);
            return;
        }
        std::string text = head;
        std::string csv = CsvHead(l, name_, "########,##-", "####.#-");
        if (account_) {
            for (int p : {0, 1, 2, 3, 6}) {
                const std::string amount = F(p < 4 ? "######-" : "#####-", Amount(l, p));
                text += amount;
                csv += ";" + amount;
            }
            const std::string rest = F("###", Key(l, 7)) + F("######-", Amount(l, 7)) + F("########-", total);
            text += rest;
            csv += ";" + F("###", Key(l, 7)) + ";" + F("######-", Amount(l, 7)) + ";" + F("########-", total);
        } else {
            AppendAmounts(l, total, text, csv);
        }
        Print(CutToListing(text));
        ReportCsvLine(csv);
    }

    // Feeds two kinds of totals: group_ for the columns of the next subtotal, and the totals by
    // key for the key list and the recapitulations.
    void Accumulate(const tWageLine& l) {
        group_[kDays] += l.days;
        group_[OtherHoursType(l.wageType) ? kOtherHours : kHours] += l.hours;
        for (int p = 0; p < 8; ++p) group_[kPair1 + p] += Amount(l, p);
        group_[kLineTotals] += LineTotal(l);
        if (l.wageType == 29) holidayDays_ += l.days;
        // All hours of a line with an amount in pair 5 are remembered here, whatever its type, and
        // EmployeeTotal takes them off before it works out the average.
        if (IsNonZero(l.pairs[4].amount)) holidayHours_ += l.hours;
        const bool centres = order_ == 2 || order_ == 4;
        auto add = [&](int key, long double x) {
            AddTo(employeeKeys_, key, x);
            if (centres) AddTo(centreKeys_, key, x);
            AddTo(monthKeys_, key, x);
        };
        add(l.daysKey, l.days);
        add(HoursKeyByType(l.wageType), l.hours);
        for (const tWagePair& p : l.pairs) add(p.key, p.amount);
        if (l.wageType == 16) {
            // The health insurance of the minimum-wage top-up in the reserve.
            const std::string reserve = l.reserve.str();
            // Two five-character numbers at offsets 4 and 14 go into the key totals only, not into
            // the line total. substr throws when it starts past the end, so the text must have at
            // least 14 characters.
            add(339, StrToFloatLoose(reserve.substr(4, 5)));
            add(239, StrToFloatLoose(reserve.substr(14, 5)));
        }
    }

    void TakeEmployee(const std::string& pno) {
        personalNo_ = pno;
        name_ = NameOf(s_, pno, 15);
    }

    void Separate() {
        // A subtotal ending near the foot starts a new page instead of repeating the column names
        // there. With 64 lines a page that happens once the counter passes 59.
        if (counter_ > s_.pageLines - 5) {
            PageHead();
            return;
        }
        Print(std::string(kListingWidth, '.'));
        Print(Columns(true));
    }

    void EmployeeTotal(const std::string& next) {
        // The average divides pairs 1 to 4 and pair 8 by the hours without those of pair 5. With
        // wages of 30400, 160 hours and 8 of them under pair 5, that is 30400 / 152 = 200. The
        // account leaves out pair 8 and keeps all the hours, which with the same 30400 in pairs 1
        // to 4 gives 190.
        const long double worked = account_ ? group_[kHours] : group_[kHours] - holidayHours_;
        const long double wages = group_[kPair1] + group_[kPair1 + 1] + group_[kPair1 + 2] + group_[kPair1 + 3] +
                                  (account_ ? 0 : group_[kPair8]);
        const long double average = worked != 0 ? wages / worked : 0;
        const std::string head = "*****"
                                 "* prům.HM/hod:"_cp +
                                 F("####.##-", average) + "*  " + " ";
        if (style_ == 2) {
            std::string text = head + Blanks(31);
            int onLine = 0;
            bool any = false;
            for (int k = 1; k < kWageSheetKeys; ++k) {
                const long double x = employeeKeys_[static_cast<std::size_t>(k)];
                if (x == 0) continue;
                text += PairText(k, x);
                any = true;
                if (++onLine == 2) {
                    Print(text);
                    text = Blanks(62);
                    onLine = 0;
                }
            }
            if (any && onLine > 0) Print(text);
        } else if (account_) {
            std::string text = head + Blanks(6) + F("###.#-", group_[kDays]) + F("###.##-", group_[kHours]) + Blanks(20);
            for (int p : {0, 1, 2, 3, 6}) text += F(p < 4 ? "######-" : "#####-", group_[kPair1 + p]);
            Print(CutToListing(text + Blanks(2) + F("######-", group_[kPair8]) + F("########-", group_[kLineTotals])));
            if (group_[kOtherHours] != 0) Print(Blanks(34) + "ost.hod.:" + F("###.##-", group_[kOtherHours]));
        } else {
            std::string text = head + F("###.#-", group_[kDays]) + F("###.##-", group_[kHours]) + Blanks(20);
            for (int p = 0; p < 7; ++p) text += F(p < 5 ? "######-" : "#####-", group_[kPair1 + p]);
            Print(text + Blanks(3) + F("######-", group_[kPair8]) + F("########-", group_[kLineTotals]));
            if (group_[kOtherHours] != 0) Print(Blanks(30) + "ost.hod.:" + F("###.##-", group_[kOtherHours]));
        }
        // Must run before the totals are cleared and before TakeEmployee replaces personalNo_,
        // since it hands on both. Both styles reach it, but the job-order listing does not.
        if (s_.employeeDone)
            s_.employeeDone({personalNo_, group_[kHours], group_[kLineTotals], group_[kPair1 + 6], holidayDays_});
        group_.fill(0);
        holidayHours_ = 0;
        holidayDays_ = 0;
        Separate();
        TakeEmployee(next);
        employeeKeys_.fill(0);
        ++employees_;
    }

    // Unlike the employee's average, this one takes pairs 1 to 4 only and does not deduct the
    // hours of pair 5.
    void JobOrderTotal(const tWageLine& next) {
        const long double hours = group_[kHours];
        const long double wages = group_[kPair1] + group_[kPair1 + 1] + group_[kPair1 + 2] + group_[kPair1 + 3];
        const long double average = hours != 0 ? wages / hours : 0;
        std::string text = Blanks(13) + "*****" + "       * prům.HM/hod:"_cp + F("####.##-", average) + "*  " +
                           Blanks(9) + F("###.#-", group_[kDays]) + F("###.##-", hours) + Blanks(18) +
                           F("######.#-", group_[kPair1]);
        for (int p = 1; p < 4; ++p) text += F("######-", group_[kPair1 + p]);
        Print(text + F("########-", group_[kLineTotals]));
        group_.fill(0);
        Separate();
        jobOrder_ = next.jobOrder.str();
        employeeKeys_.fill(0);
        holidayHours_ = 0;
    }

    // The heading still needs the centre being closed, so `centre_` changes only after the rows
    // are out.
    void CentreRecap(const std::string& next) {
        RecapHead("REKAPITULACE HRUBÝCH MEZD ZA STŘEDISKO "_cp + centre_);
        RecapLines(centreKeys_, 1, s_.month);
        centreKeys_.fill(0);
        centre_ = next;
        // Any value above the page length would do: it makes Run write a new page head before the
        // next line, so that the next centre does not continue under the recapitulation.
        counter_ = 100;
    }

    void MonthRecap() {
        RecapHead("REKAPITULACE HRUBÝCH MEZD"_cp);
        monthKeys_[302] += monthKeys_[304];
        monthKeys_[304] = 0;
        RecapLines(monthKeys_, 1, s_.month);
    }

    const int order_, style_;
    const bool account_;
    // Held by reference, so the source and the month it refers to must outlive the listing.
    const tListingSource& s_;
    std::string personalNo_, name_, centre_, jobOrder_;
    // Indexed by Total: days at 0, hours at 1, pairs 1 to 8 at 2 to 9, line totals at 10 and other
    // hours at 11.
    std::array<long double, kTotals> group_{};
    long double holidayHours_ = 0;
    long double holidayDays_ = 0;
    // The three levels differ in when they are cleared: the employee's at each subtotal, the
    // centre's after its recapitulation, the month's not at all.
    tKeyTotals employeeKeys_{}, centreKeys_{}, monthKeys_{};
    int page_ = 0, counter_ = 0, employees_ = 0;
};

}  // namespace

void WriteSortedLines(const std::vector<tWageListingItem>& items, int order, int style, const tListingSource& source) {
    // Job orders have one layout only, so the style is forced to 1, and with it the digit in the
    // report's name.
    tSortedListing(order, order == kJobOrderListing ? 1 : style, source).Run(items);
}

// ---- MZ58 ----

void WriteUnpaidLeaveInsurance(const std::vector<tWageListingItem>& items, const tListingSource& s) {
    const tGrossMonthValues& v = s.month;
    const Result<const LegalYears*> table = DeliveredLegalYears();
    // Without the table of legal years the rate is 0. The report is still written then, with every
    // levy 0.
    const long double rate = table ? (*table)->Value("healthRate", StrToIntLoose(v.year), StrToIntLoose(v.month)) : 0;
    OpenReport("MZ58", kInsuranceWidth);
    int page = 0, counter = 0;
    bool printed = false;
    long double firmTotal = 0, employeeTotal = 0;
    auto pageHead = [&] {
        ++page;
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine(ReportTitleLine(page, HeaderDate::kNoBlank, kTitleGap));
        ReportLine(Blanks(25) + " PŘEHLED ZDRAVOTNÍHO POJIŠTĚNÍ ZA NEPLACENÉ VOLNO - typy mezd 15 a 22"_cp);
        ReportLine(Blanks(25) + " za měsíc : "_cp + Period(v));
        ReportLine("Os.č. Jméno             TM Střed   Dny kal. Zvýšení základu  Odvod firma        Odvod zaměstnanec "_cp);
        ReportLine(std::string(kInsuranceWidth, '='));
        counter = 5;
    };
    // One printed row: consecutive lines of the same employee, wage type and key of pair 8, with
    // their days and amounts of pair 8 added up.
    struct Group {
        std::string personalNo, centre;
        int key = 0, type = 0;
        long double days = 0, base = 0;
    } g;
    bool open = false;
    auto printGroup = [&] {
        if (page == 0 || counter > s.pageLines) pageHead();
        std::string text = g.personalNo + " " + NameOf(s, g.personalNo, 17) + " " + FormatNumZero("@@", g.type) +
                           " " + g.centre + " " + F("#####.#-", g.days) + Blanks(5) + F("#######.##-", g.base);
        // The levy: 13.5 % of the increase, rounded up; the employee pays a
        // third of it (rounded up) unless the key puts it all on him.
        const long double levy = CeilCrowns(g.base * rate);
        // The firm bears what is left after the employee's rounded third, so the two parts add up
        // to the levy. At a rate of 0.135 a base of 1001 gives 135.135, so a levy of 136; a third
        // is 45.33, so the employee pays 46 and the firm 90.
        const long double third = CeilCrowns(levy / 3);
        std::string_view label;
        long double firm = 0, employee = 0;
        // Key 302 splits the levy, 303 and 304 put it all on the employee. Under another key the
        // label stays empty, and the row prints without a levy and adds nothing to the totals.
        if (g.key == 302) {
            employee = third;
            firm = levy - third;
            label = "    4.5% : ";
        } else if (g.key == 303 || g.key == 304) {
            employee = levy;
            label = g.key == 303 ? "   13.5% : " : "9%+ 4.5% : ";
        }
        if (!label.empty()) {
            text += F("#########.##-", firm) + Blanks(7) + std::string(label) + F("#####.##-", employee);
            firmTotal += firm;
            employeeTotal += employee;
        }
        ReportLine(text);
        ++counter;
        printed = true;
    };
    for (const tWageListingItem& item : items) {
        const tWageLine& l = item.line;
        const std::string pno = l.personalNo.str();
        // Only neighbouring lines are joined, so the items must be sorted to bring equal ones
        // together. Wage types are not filtered here: the caller must pass only the lines of
        // unpaid leave.
        if (open && (UpperCz(pno) != UpperCz(g.personalNo) || Key(l, 7) != g.key || l.wageType != g.type)) {
            printGroup();
            open = false;
        }
        if (!open) g = Group{pno, "", Key(l, 7), l.wageType, 0, 0};
        open = true;
        // Overwritten by each line, so the row shows the cost centre of the group's last line.
        g.centre = l.costCentre.str();
        g.days += l.days;
        g.base += Amount(l, 7);
    }
    // The last group has no following line to trigger its printing.
    if (open) printGroup();
    if (printed) {
        ReportLine("***** " + Blanks(18) + " " + "**" + Blanks(5) + " " + Blanks(8) + Blanks(5) + Blanks(10) +
                   F("##########.##-", firmTotal) + Blanks(7) + F("################.##-", employeeTotal));
    } else {
        pageHead();
        ReportLine("Není vykázáno žádné neplacené volno"_cp);
    }
    CloseReport();
}

}  // namespace zido

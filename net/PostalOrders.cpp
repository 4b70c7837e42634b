// The list of postal orders ("MZ74"): the wages the post office pays to the
// home addresses of the employees paid by post, twenty orders a page with
// the post's fee of each, the sums carried from page to page.
#include <cmath>

#include "net/PayOutputs.h"
#include "net/PaySheets.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Run takes just the sheet lines under this key; lines with another key make no order.
constexpr int kPostalKey = 390;
constexpr int kOrdersPerPage = 20;

struct Order {
    std::string personalNo;
    double amount = 0;
};

// One object makes one report. The sums, the order number and the page number run on from page to
// page, so a second Run on the same object would continue from the old values.
class PostalList {
public:
    PostalList(const tNetRunContext& run, const LegalYears& years) : run_(run), years_(years) {}
    Status Run();

private:
    void PrintPage();
    // Printed above and below the orders of a page. PrintPage adds to the sums between the two
    // calls, so the upper line shows what the earlier pages brought and the lower one includes
    // this page.
    std::string CarriedSums() const {
        return "|     | PŘEVOD |"_cp + amounts_.Format("########.##", sumAmounts_, {}) + " |" +
               amounts_.Format("#####.##", sumFees_, {}) + " |" + Spaces(40) + "|";
    }

    const tNetRunContext& run_;
    const LegalYears& years_;
    std::vector<Order> orders_;
    int page_ = 1, orderNo_ = 0;
    double sumAmounts_ = 0, sumFees_ = 0;
    pay::EmployeeTable employees_;
    // Mutable because the const CarriedSums formats through it. The same object serves the whole
    // report, and Run calls its Tell after the report is closed.
    mutable pay::PrintedAmounts amounts_;
};

// Prints one page from the orders gathered in orders_ and then empties the buffer. It also works
// with no orders: the heading and both carried lines still come out.
void PostalList::PrintPage() {
    const tCompany& c = run_.companyCopy;
    const std::string rule52 = std::string(52, '-'), rule78 = std::string(78, '-');
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine("     S E Z N A M   P O Š T O V N Í C H   P O U K Á Z E K  \"B\" (mzdy za měs."_cp +
               pay::MonthText(run_) + ")");
    ReportLine(Spaces(58) + "D.: " + TodayText() + " L.:" + FormatNum("####", page_));
    ReportLine(CutBlanksRight(c.bankName.view()) + ", pobočka : "_cp + CutBlanksRight(c.bankBranch.view()) +
               "    Z příkazu:"_cp);
    ReportLine("+" + rule52 + "+");
    // An account is shown with its bank code; the box keeps its width also
    // when there is none.
    const std::string account = CutBlanksRight(c.accountNumber.view());
    // The label with its closing bar takes 15 columns and the fitted text 37, which together make
    // the 52 of the rule above. A longer label needs a shorter text here and in the name line
    // below.
    ReportLine("|  ČÍSLO ÚČTU  |"_cp + FitText(account.empty() ? std::string() : account + "/" + c.bankCode.str(), 37) +
               "|     Pošta provede níže"_cp);
    ReportLine("|" + rule52 + "|     uvedené poukázky:"_cp);
    ReportLine("|  NÁZEV ÚČTU  |"_cp +
               FitText(CutBlanksRight(c.companyName.view()) + "," + CutBlanksRight(c.street.view()) + "," +
                           c.town.str(),
                       37) +
               "|");
    ReportLine("|" + rule78 + "+");
    ReportLine("|  1. |   2.   |     3.     |    4.   |                    5.                  |");
    ReportLine("| P.Č.| POD.Č. |   ČÁSTKA   |  SAZBY  |              A D R E S Á T             |"_cp);
    ReportLine("|     |        |     KČ     |         |                                        |"_cp);
    ReportLine("|" + rule78 + "|");
    ReportLine(CarriedSums());
    ReportLine("|-----+--------+------------+---------+----------------------------------------|");
    const int year = pay::RunYear(run_);
    for (const Order& o : orders_) {
        const tEmployee* e = employees_.Find(o.personalNo);
        // An employee who is not found gets blanks for name and address. The order is still
        // printed, numbered and added to the sums, so the totals agree with the sheets.
        const std::string name = e ? e->name.str() : Spaces(30);
        const std::string street = e ? e->street.str() : Spaces(25);
        const std::string town = e ? e->town.str() : Spaces(25);
        const std::string postCode = e ? e->postCode.str() : Spaces(5);
        const double fee = PostalOrderFee(o.amount, years_, year);
        ++orderNo_;
        const std::string who = o.personalNo + " " + name;
        ReportLine("|" + FormatNum("#####", orderNo_) + "|" + "        |" + amounts_.Format("########.##", o.amount, who) +
                   " |" + amounts_.Format("#####.##", fee, who) + " |" + FitText(name, 24) + " " + street + "|");
        ReportLine("|     |        |            |         |" + Spaces(18) + postCode + "  " + town + "|");
        sumAmounts_ += o.amount;
        sumFees_ += fee;
    }
    ReportLine("|" + rule78 + "|");
    ReportLine(CarriedSums());
    ReportLine("+" + rule78 + "+");
    // The buffer must be empty before Run puts in the next order, or the same orders would be
    // printed again. The sums and orderNo_ are left alone on purpose, as they carry over.
    orders_.clear();
    ++page_;
}

Status PostalList::Run() {
    pay::SheetLines sheets;
    // This fills the sheets and the employee table that PrintPage searches, so it comes before any
    // printing. On failure its status goes back to the caller and no page is made.
    if (Status s = pay::OpenReportOverSheets("MZ74", 85, sheets, employees_, true); !s) return s;
    for (const tSheetLine& line : sheets.lines()) {
        // An amount of 0.1 or less makes no order.
        if (line.key != kPostalKey || !(line.amount > 0.1)) continue;
        // A full page is printed when the next order arrives, not when the twentieth is added.
        // With 40 orders the 21st prints the first page and the call after the loop prints the
        // other twenty, so no empty page follows.
        if (static_cast<int>(orders_.size()) == kOrdersPerPage) PrintPage();
        orders_.push_back({pay::LineNumber(line), static_cast<double>(line.amount)});
    }
    PrintPage();
    ReportLine(Spaces(16) + amounts_.Format("########.##", sumAmounts_, {}) +
               amounts_.Format("#######.##", sumFees_, {}));
    ReportLine("Poukázečné cel."_cp + amounts_.Format("#########.##", sumFees_, {}));
    ReportLine(Spaces(15) + "------------  ");
    ReportLine(Spaces(15) + amounts_.Format("#########.##", sumAmounts_ + sumFees_, {}));
    ReportLine(Spaces(15) + "============");
    ReportLine("");
    ReportLine("Dne: " + TodayText() + Spaces(35) + std::string(40, '.'));
    ReportLine(Spaces(54) + "Razítko a podpisy"_cp);
    CloseReport();
    amounts_.Tell("MZ74");
    return {};
}

}  // namespace

// There are three bands: below the small limit the small fee, up to and including the step the
// basic fee, and above it the basic fee plus further ones. An amount equal to the small limit no
// longer gets the small fee.
double PostalOrderFee(double amount, const LegalYears& years, int year) {
    const double smallLimit = years.Value("postalOrderSmallLimit", year);
    const double step = years.Value("postalOrderStep", year);
    if (amount < smallLimit) return years.Value("postalOrderFeeSmall", year);
    const double fee = years.Value("postalOrderFee", year);
    if (amount <= step) return fee;
    // A further fee for every started step above the first (in whole
    // halíře, so that a step's exact multiple does not start another).
    const double above = std::round((amount - step) * 100.0) / 100.0;
    // If the step were 5000, an amount of 12000 would leave 7000 above it, 1.4 steps, rounded up
    // to 2 further fees; 10000 would leave exactly one. The step must not be zero, as it is the
    // divisor.
    return fee + years.Value("postalOrderFeeStep", year) * std::ceil(above / step);
}

Status PrintPostalOrders(const tNetRunContext& run) {
    Result<const LegalYears*> years = DeliveredLegalYears();
    // Without the yearly values no fee can be worked out, so the status is returned before a
    // report is opened.
    if (!years) return years.status();
    TellPastLastYear(*years.value(), pay::RunYear(run));
    return PostalList(run, *years.value()).Run();
}

}  // namespace zido

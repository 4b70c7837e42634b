/*
 * Turns the tax law of one year into the limits, calculator amounts, texts and listing of the
 * yearly settlement. SettlementLawOf reads the table once into a tSettlementLaw, and the checks
 * and calculators take that structure as an argument instead of reading the table again. A field
 * check shows nothing itself: it returns messages with the text the field should hold, and puts a
 * question through the callback it is given. The prefill draws yearly sums from a TfMzNar list,
 * and the listing lays the records out in pages.
 */
#include "tax/SettlementRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "closing/MzNar.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/SettlementInputBefore2024.h"

namespace zido {

namespace {

namespace sf = settlement_field;

// A whole amount without blanks ("30840").
std::string Whole(long double amount) { return CutBlanks(FormatNumOf("############", amount)); }

// The month's amount of a disability field.
long double DisabilityMonth(int field, const tSettlementLaw& law) {
    switch (field) {
        case sf::kPartialDisability:
            return law.partialDisabilityMonth;
        case sf::kFullDisability:
            return law.fullDisabilityMonth;
        case sf::kZtp:
            return law.ztpMonth;
    }
    // A field without a monthly rate gives 0, and DisabilityAmountOf then gives 0 too.
    return 0;
}

}  // namespace

tSettlementLaw SettlementLawOf(const LegalYears& table, int year) {
    // The credits in force at the year's end: the settlement takes twelve
    // times the month's amount of the year's law.
    const auto value = [&](std::string_view name) { return static_cast<long double>(table.Value(name, year, 12)); };
    tSettlementLaw law;
    law.year = year;
    law.taxpayerMonth = value("taxpayerCredit");
    law.childMonth = {value("firstChildCredit"), value("secondChildCredit"), value("furtherChildCredit")};
    // The table holds the spouse credit by the month while the law keeps it by the year, so 2070
    // in the table becomes 24840 here. The checks divide by 12 to get back to the month.
    law.spouseYear = 12 * value("spouseCredit");
    law.spouseIncomeLimit = value("spouseIncomeLimit");
    // The table knows numbers alone, so a condition is stored as a value and anything but 0 means
    // it applies.
    law.spouseChildUnder3 = value("spouseChildUnder3") != 0;
    law.partialDisabilityMonth = value("partialDisabilityCredit");
    law.fullDisabilityMonth = value("fullDisabilityCredit");
    law.ztpMonth = value("ztpCredit");
    law.retirementProductsCap = value("retirementProductsCap");
    law.housingInterestCap = value("housingInterestCap");
    law.housingInterestCapOlderLoan = value("housingInterestCapOlderLoan");
    law.executionCredit = value("executionCredit");
    // Read for January, unlike the values above, which are those of December; a change of the wage
    // during the year is therefore not taken.
    law.minimumWage = static_cast<long double>(table.Value("minimumWage", year, 1));
    law.studentMonth = value("studentCredit");
    law.pensionCap = value("pensionInsuranceCap");
    law.lifeCap = value("lifeInsuranceCap");
    law.unionDuesCap = value("unionDuesCap");
    law.unionDuesShare = value("unionDuesShare");
    law.examinationFeesCap = value("examinationFeesCap");
    law.examinationFeesCapDisabled = value("examinationFeesCapDisabled");
    law.examinationFeesCapSevere = value("examinationFeesCapSevere");
    law.preschoolCredit = value("preschoolCredit") != 0;
    law.pastLastYearNote = table.PastLastYearNote(year);
    return law;
}

std::string ExecutionCreditHelp(const tSettlementLaw& law) {
    if (law.executionCredit <= 0) return {};
    return "nejvýše "_cp + ThousandsText(law.executionCredit) + " Kč za 1 exekuci"_cp;
}

std::string ThousandsText(long double amount) {
    const std::string digits = Whole(amount);
    std::string out;
    // A minus sign is skipped when groups are counted, so "-123456" becomes "-123 456" with no
    // blank after the sign.
    const std::size_t lead = digits.starts_with('-') ? 1 : 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A blank goes in where the digits still to come are a multiple of three: in "30840" three
        // remain at index 2, which gives "30 840".
        if (i > lead && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

std::string NegativeAmountRefusal(std::string_view caption, std::string_view text) {
    // An empty result means the amount is accepted, zero included; callers test for that.
    if (StrToFloatLoose(text) >= 0) return {};
    // The box as its label shows it, without the mark of a calculator.
    std::string_view name = caption;
    while (!name.empty() && (name.front() == '>' || name.front() == ' ')) name.remove_prefix(1);
    return "Údaj "_cp + CutBlanks(name) + " nesmí být záporný"_cp;
}

tFieldOutcome CheckSettlementField(int field, std::string_view text, const tSettlementLaw& law,
                                   const SettlementQuestion& ask) {
    // The outcome starts with the typed text and no messages, so a field without a rule below
    // comes back unchanged.
    tFieldOutcome out{.messages = {}, .text = std::string(text)};
    const long double v = StrToFloatLoose(text);
    switch (field) {
        case sf::kTaxpayer: {
            const long double year = law.TaxpayerYear();
            if (v > year) out.messages.push_back("POZOR ! Za celý rok lze odečíst pouze "_cp + Whole(year) + ",-Kč"_cp);
            if (v < year) out.messages.push_back("POZOR ! Může se odečíst "_cp + Whole(year) + " Kč"_cp);
            // The field ends with the full year's credit whatever was typed; the messages just
            // tell in which direction the entry differed. With 2570 a month, 20000 brings the
            // second message and becomes 30840, while 30840 passes silently.
            out.text = Whole(year);
            break;
        }
        case sf::kSpouse: {
            // A twelfth of the year's credit for each month the conditions
            // held, twice for a month with a ZTP/P card: every whole number
            // of months' amounts up to the doubled year is lawful.
            const long double one = law.spouseYear, two = 2 * law.spouseYear, month = one / 12;
            // The month must be above zero before it divides. With 24840 a year the month is 2070,
            // so 4140 is two months and passes, while 5000 is no whole number of months.
            const bool months = month > 0 && v >= 0 && std::trunc(v / month) == v / month;
            if (!months || v > two)
                out.messages.push_back("POZOR ! Za celý rok lze odečíst pouze "_cp + Whole(one) + ",-Kč nebo "_cp +
                                       Whole(two) + ",-Kč u držitelů ZTP/P"_cp);
            // An amount that is no multiple is reported but kept. Above the doubled year it is
            // replaced by the single year's credit: with 24840 a year, 30000 stays after the
            // message and 50000 becomes 24840.
            if (v > two) out.text = Whole(one);
            break;
        }
        case sf::kPartialDisability:
        case sf::kFullDisability:
        case sf::kZtp: {
            const long double month = DisabilityMonth(field, law), year = 12 * month;
            // The two tests are independent and may both speak. At 210 a month, 2600 is no
            // multiple and also exceeds 2520, so it brings two messages and becomes 2520; 500
            // brings the first and stays.
            if (month > 0 && std::trunc(v / month) != v / month)
                out.messages.push_back("POZOR ! Uvedli jste špatnou částku. Není násobkem "_cp + Whole(month) + ".");
            if (v > year) {
                out.messages.push_back("POZOR ! Za celý rok lze odečíst pouze "_cp + Whole(year) + ",-Kč"_cp);
                out.text = Whole(year);
            }
            break;
        }
        case sf::kHousingInterest:
            // This path has no month counts to pass, so an amount above the lower cap is settled
            // by a question about the loan's age.
            return CheckHousingInterest(text, std::nullopt, law, ask);
        case sf::kHousingMonths:
        case sf::kHousingMonthsOlderLoan:
            // Month counts are brought into 0 to 12 without a message.
            if (v > 12) out.text = "12";
            if (v < 0) out.text = "0";
            break;
        default:
            break;
    }
    return out;
}

long double HousingInterestLimit(const tHousingMonths& months, long double cap, long double capOlderLoan) {
    const auto twelfths = [](long double amount, int count) { return amount * std::clamp(count, 0, 12) / 12; };
    // Each loan adds a twelfth of its cap for each month paid, and the sum may not pass the older
    // loan's cap. With caps of 150000 and 300000, six months of each give 75000 + 150000 = 225000;
    // twelve months of each would give 450000 and are held to 300000.
    return std::min(twelfths(cap, months.fromLoan2021) + twelfths(capOlderLoan, months.olderLoan), capOlderLoan);
}

tFieldOutcome CheckHousingInterest(std::string_view text, const std::optional<tHousingMonths>& months,
                                   const tSettlementLaw& law, const SettlementQuestion& ask) {
    tFieldOutcome out{.messages = {}, .text = std::string(text)};
    const long double v = StrToFloatLoose(text);
    // Known month counts decide the limit by themselves, so this branch returns without asking
    // anything.
    if (months) {
        const long double limit = HousingInterestLimit(*months, law.housingInterestCap, law.housingInterestCapOlderLoan);
        if (v > limit) {
            out.messages.push_back("POZOR ! Za uvedené měsíce placení úroků lze odečíst pouze "_cp + Whole(limit) +
                                   ",-Kč"_cp);
            out.text = Whole(limit);
        }
        return out;
    }
    if (v <= law.housingInterestCap) return out;
    const std::string question = "POZOR ! Uvedli jste částku větší než "_cp + ThousandsText(law.housingInterestCap) +
                                 " Kč. Vznikl úvěr před rokem 2021?"_cp;
    // With caps of 150000 and 300000, an entry of 200000 becomes 150000 when the loan is not older
    // and stays when it is. An entry of 350000 for an older loan becomes 300000. An amount within
    // the lower cap never gets as far as the question.
    if (!ask(question)) out.text = Whole(law.housingInterestCap);
    else if (v > law.housingInterestCapOlderLoan) out.text = Whole(law.housingInterestCapOlderLoan);
    return out;
}

// The months come as two groups of three, first the children without ZTP and then those with it,
// whose amount counts twice. With 1267 for the first child, {12, 0, 0, 6, 0, 0} gives 12 * 1267 +
// 6 * 1267 * 2 = 30408. The order of the array must match the boxes of the calculator.
long double ChildBenefitOf(const std::array<int, 6>& months, const tSettlementLaw& law) {
    long double amount = 0;
    for (std::size_t i = 0; i < months.size(); ++i) {
        const std::size_t order = i % 3;
        // The first and second child of each kind count at most the year's
        // months; the third and further are the months of several children.
        const int counted = order < 2 ? std::clamp(months[i], 0, 12) : std::max(months[i], 0);
        amount += counted * law.childMonth[order] * (i < 3 ? 1 : 2);
    }
    return amount;
}

std::string ChildCalculatorTitle(const tSettlementLaw& law) {
    return "Sleva na děti "_cp + std::to_string(law.year) + " (" + Whole(law.childMonth[0]) + "," +
           Whole(law.childMonth[1]) + "," + Whole(law.childMonth[2]) + ", ZTP-dvojnásobky)"_cp;
}

std::string ChildBenefitQuestion(long double amount) {
    std::string shown = ThousandsText(amount);
    // Padded on the left to seven places, so "30 408" gets one blank. A longer text is left as it
    // is, which also keeps the subtraction from wrapping below zero.
    if (shown.size() < 7) shown.insert(0, 7 - shown.size(), ' ');
    return "Zapsat celkovou slevu na děti ve výši"_cp + shown + " Kč"_cp;
}

std::string SpouseChoiceTitle(const tSettlementLaw& law) {
    const std::string head = "Sleva na manželku "_cp + std::to_string(law.year);
    // From 2024 also the child under 3: both conditions in one line of the
    // screen.
    if (law.spouseChildUnder3)
        return head + ": příjem do "_cp + ThousandsText(law.spouseIncomeLimit) + " Kč, dítě do 3 let v domácnosti"_cp;
    return head + ", pokud nedosáhla příjmu "_cp + ThousandsText(law.spouseIncomeLimit) + ",-Kč/rok"_cp;
}

std::vector<std::string> SpouseChoiceItems(const tSettlementLaw& law) {
    // The order is tied to SpouseChoiceText, which counts from 1: the blank item is 1, the plain
    // credit 2 and the doubled one 3. Reordering one without the other would store the wrong
    // amount.
    return {"        ", ThousandsText(law.spouseYear) + ",-Kč"_cp, ThousandsText(2 * law.spouseYear) + ",-Kč (ZTP/P)"_cp};
}

std::string SpouseChoiceText(int item, const tSettlementLaw& law) {
    if (item == 2) return Whole(law.spouseYear);
    if (item == 3) return Whole(2 * law.spouseYear);
    return "";
}

std::string DisabilityCalculatorTitle(int field, const tSettlementLaw& law) {
    const std::string year = std::to_string(law.year);
    const std::string rate = " (" + Whole(DisabilityMonth(field, law)) + ",-Kč/měsíc)"_cp;
    switch (field) {
        case sf::kPartialDisability:
            return "Sleva na částečnou invaliditu "_cp + year + rate;
        case sf::kFullDisability:
            return "Sleva na plnou invaliditu "_cp + year + rate;
        default:
            return "Sleva pro ZTP/P "_cp + year + rate;
    }
}

long double DisabilityAmountOf(int field, int months, const tSettlementLaw& law) {
    // Months outside 0 to 12 are pulled to the nearer end, so 14 months at 420 give 5040, the
    // amount of a full year.
    return std::clamp(months, 0, 12) * DisabilityMonth(field, law);
}

long double RetirementProductsSum(const tSettlementInput& record) {
    long double sum = 0;
    // Runs over every field number between the two ends, so the retirement products must stay
    // numbered in one unbroken row.
    for (int f = sf::kPensionInsurance; f <= sf::kLongTermCare; ++f) sum += SettlementAmountOf(record, f);
    return sum;
}

std::string RetirementProductsHelp(long double sum) { return "Součet PP a ŽP : "_cp + FormatNumOf("######", sum); }

// True means the record may be stored. Above the cap the user is told the sum and asked whether to
// correct it: yes returns false and keeps the record from being stored, no lets it through with
// the higher sum. A sum equal to the cap passes without a word.
bool SettlementMayBeStored(long double productsSum, const tSettlementLaw& law,
                           const std::function<void(std::string_view)>& tell, const SettlementQuestion& ask) {
    if (productsSum <= law.retirementProductsCap) return true;
    tell("POZOR ! Uvedli jste v součtu u položek penzijních a životních pojištění a spořeni v součtu částku "_cp +
         FormatNumOf("######", productsSum) + ",-Kč, což je víc než povolených "_cp +
         ThousandsText(law.retirementProductsCap) + ",-Kč)"_cp);
    return !ask("Opravit částky ?"_cp);
}

Result<tSettlementPrefill> SettlementPrefillOf(TfMzNar& record, std::string_view file, std::string_view personalNo) {
    tSettlementPrefill out;
    // A missing name or an empty file is no error: the prefill goes back as it was constructed and
    // the list is not opened.
    if (file.empty() || FileSizeRetry(DataPath(std::string(file))) < 1) return out;
    // The position of a key decides which prefill field gets its sum, so the order here must
    // follow that of out.fields, which needs a place for each key.
    static constexpr int kKeys[] = {281, 332, 283, 284, 285, 286, 287};
    static constexpr int kGrossKeys[] = {180, 182, 188, 189, 190};
    const std::vector<Status> opened = record.OpenList(file);
    for (const Status& s : opened)
        if (!s) {
            // The list is finished even when just a part of it opened; the first failure found is
            // what the caller gets.
            record.Finish();
            return s;
        }
    const Status loaded = record.LoadEmployee(personalNo);
    if (loaded) {
        for (std::size_t i = 0; i < std::size(kKeys); ++i) out.fields[i] = record.Table().YearSum(kKeys[i]);
        out.unionDues = record.Table().YearSum(371);
        for (int key : kGrossKeys) out.gross += record.Table().YearSum(key);
    }
    // Finish comes before the result of the load is looked at, so a failed load leaves the list
    // closed as well.
    record.Finish();
    if (!loaded) return loaded;
    return out;
}

// Each inner vector is one record's lines. The heading is printed when the first record arrives,
// so with no records the report is opened and closed with nothing in it.
void WriteSettlementListingOf(int year, const std::vector<std::string>& columnLines,
                              const std::vector<std::vector<std::string>>& recordLines) {
    OpenReport("MZ47", 130);
    // A setting of zero or less falls back to 64 lines a page.
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    int page = 0, lines = 0;
    // All output has to go through here, because the page break relies on the count it keeps.
    const auto line = [&lines](const std::string& text) {
        ReportLine(text);
        ++lines;
    };
    const auto head = [&] {
        ++page;
        // Reset before the heading is printed, so the heading's own lines count towards the page.
        lines = 0;
        std::string heading = Settings().MONPAR;
        heading.resize(24, ' ');
        line(std::string(1, kReportFormFeed));
        line("");
        line("");
        line(heading + Spaces(75) + "L:" + IntToStrWidth(page, 2) + " D:" + TodayText());
        line(Spaces(87));
        line(Spaces(20) + "POMOCNÉ ÚDAJE PRO ROČNÍ ZÚČTOVÁNÍ DANÍ A DAŇ.BONUSŮ ZA ROK "_cp + std::to_string(year));
        line("");
        for (const std::string& c : columnLines) line(c);
        line(std::string(132, '='));
    };
    for (const std::vector<std::string>& record : recordLines) {
        // Tested between records, never inside one, so a record is not split by a heading. With 64
        // lines a page and two column lines the heading takes 10; thirteen records of four lines
        // bring the count to 62, above 61, and the next record starts a new page.
        if (page == 0 || lines > pageLines - 3) head();
        for (const std::string& l : record) line(l);
    }
    CloseReport();
}

void WriteSettlementListing(const std::vector<tSettlementInput>& records,
                            const std::function<std::string(std::string_view personalNo)>& nameOf, int year) {
    std::vector<std::vector<std::string>> lines;
    for (const tSettlementInput& r : records) {
        // Deleted records still come in with the others and are dropped here, before a name is
        // looked up for them.
        if (SettlementDeleted(r)) continue;
        const auto amount = [&r](int field) { return SettlementAmountOf(r, field); };
        // The name is fitted to 21 places and the amounts have fixed widths so that they stay
        // under the column lines passed below; a change of one width means a change of those
        // texts.
        std::string first = r.personalNo.str() + " " + FitText(nameOf(r.personalNo.view()), 21) + " ";
        first += FormatNumOf("######", amount(2));
        for (int f = 3; f <= 7; ++f) first += FormatNumOf("#######", amount(f));
        first += FormatNumOf("######", amount(8));
        first += FormatNumOf("########", amount(9));
        for (int f = 10; f <= 15; ++f) first += FormatNumOf("######", amount(f));
        first += FormatNumOf("#####", amount(16));
        std::string others = Spaces(30) + "Součet příjmů od jiných zaměstnavatelů   "_cp;
        for (int column = 0; column < 4; ++column) {
            long double sum = 0;
            // The other incomes lie row after row with four fields each, so stepping by 4 from the
            // same column adds up one kind of amount across the rows.
            for (int row = 0; row < kOtherIncomeRows; ++row) sum += amount(sf::kFirstIncomeRow + row * 4 + column);
            others += FormatNumOf("##########", sum);
        }
        std::string unpaid = Spaces(49) + "Nevyplaceno do 31.1.  ";
        for (int f = 37; f <= 39; ++f) unpaid += FormatNumOf("##########", amount(f));
        std::string later = Spaces(49) + "Doplatky z min.let    ";
        for (int f = 40; f <= 42; ++f) later += FormatNumOf("##########", amount(f));
        lines.push_back({first, others, unpaid, later});
    }
    WriteSettlementListingOf(
        year,
        {"  Osč Jméno                Na popl. Vyž.d. Vyž.m. Č.inv. P.inv.  ZTP/P Dary  Úr-úvěr  Penzijní           Životní           Exek"_cp,
         Spaces(73) + "Hr.příjem  k tomu SZP daň po sl.  "_cp},
        lines);
}

namespace {

// A whole number of months of a monthly credit, at most the year's.
void CheckMonthlyCredit(long double v, long double month, tFieldOutcome& out) {
    // No credit in the year means nothing to compare with, and it also keeps the division below
    // from a zero divisor.
    if (month <= 0) return;
    if (std::trunc(v / month) != v / month)
        out.messages.push_back("POZOR ! Uvedli jste špatnou částku. Není násobkem "_cp + Whole(month) + ".");
    if (v > 12 * month) {
        out.messages.push_back("POZOR ! Za celý rok lze odečíst pouze "_cp + Whole(12 * month) + ",-Kč"_cp);
        out.text = Whole(12 * month);
    }
}

void CheckCap(long double v, long double cap, tFieldOutcome& out) {
    // An amount equal to the cap passes. With a cap of 0, every positive amount is reported and
    // set to 0.
    if (v <= cap) return;
    out.messages.push_back("POZOR ! Uvedli jste částku větší než "_cp + ThousandsText(cap) + " Kč. "_cp);
    out.text = Whole(cap);
}

}  // namespace

long double ExaminationFeesCapOf(const tSettlementLaw& law, long double partial, long double full, long double ztp) {
    // Tested first because the highest degree decides: a record with both a ZTP and a disability
    // credit gets the severe cap.
    if (ztp > 0) return law.examinationFeesCapSevere;
    if (partial > 0 || full > 0) return law.examinationFeesCapDisabled;
    return law.examinationFeesCap;
}

tFieldOutcome CheckOlderSettlementField(int field, std::string_view text, const tSettlementLaw& law,
                                        const SettlementQuestion& ask, long double feesCap) {
    namespace of = older_settlement_field;
    tFieldOutcome out{.messages = {}, .text = std::string(text)};
    const long double v = StrToFloatLoose(text);
    switch (field) {
        case of::kTaxpayer:
        case of::kSpouse:
        case of::kPartialDisability:
        case of::kFullDisability:
        case of::kZtp:
            // The field number is handed over unchanged, so these five fields must have the same
            // numbers in both generations' lists.
            return CheckSettlementField(field, text, law, ask);
        case of::kChildren: {
            // While one amount serves every child the benefit is a whole
            // number of its months.
            const long double month = law.childMonth[0];
            // Once the amounts differ by the child's order, a lawful sum may mix them and is no
            // multiple of any one, so the test is left out. A wrong amount is reported here but
            // kept.
            if (month > 0 && law.childMonth[1] == month && law.childMonth[2] == month &&
                std::trunc(v / month) != v / month)
                out.messages.push_back("POZOR ! Uvedli jste špatnou částku. Není násobkem "_cp + Whole(month) + ".");
            break;
        }
        case of::kStudent:
            CheckMonthlyCredit(v, law.studentMonth, out);
            break;
        case of::kPreschool:
            if (!law.preschoolCredit && v != 0) {
                out.messages.push_back("Sleva za umístění dítěte se v roce "_cp + std::to_string(law.year) +
                                       " neuplatňuje."_cp);
                out.text = "0";
            }
            break;
        case of::kHousingInterest:
            // One cap for every loan up to 2020; a lower one for newer loans
            // since.
            if (law.housingInterestCap >= law.housingInterestCapOlderLoan) {
                if (v > law.housingInterestCap) {
                    out.messages.push_back("POZOR ! Uvedli jste částku větší než "_cp +
                                           ThousandsText(law.housingInterestCap) + " Kč."_cp);
                    out.text = Whole(law.housingInterestCap);
                }
            } else {
                return CheckSettlementField(settlement_field::kHousingInterest, text, law, ask);
            }
            break;
        case of::kPensionInsurance:
            CheckCap(v, law.pensionCap, out);
            break;
        case of::kLifeInsurance:
            CheckCap(v, law.lifeCap, out);
            break;
        case of::kUnionDues:
            CheckCap(v, law.unionDuesCap, out);
            break;
        case of::kExaminationFees:
            // The cap comes from the caller, since it depends on the disability credits in other
            // fields of the record; ExaminationFeesCapOf derives it from them.
            CheckCap(v, feesCap, out);
            break;
        default:
            break;
    }
    return out;
}

std::string StudentCalculatorTitle(const tSettlementLaw& law) {
    return "Sleva na studenta "_cp + std::to_string(law.year) + " (" + Whole(law.studentMonth) + ",-Kč/měsíc)"_cp;
}

long double StudentAmountOf(int months, const tSettlementLaw& law) {
    return std::clamp(months, 0, 12) * law.studentMonth;
}

std::string PreschoolCalculatorTitle(const tSettlementLaw& law) {
    return "Školkovné na děti "_cp + std::to_string(law.year) + " (max." + FormatNumOf("#####", law.minimumWage) +
           ",-/dítě)"_cp;
}

long double PreschoolAmountOf(const std::array<long double, 6>& fees, const tSettlementLaw& law) {
    long double sum = 0;
    // Each child's fee is limited on its own before adding, so a high fee cannot use up room left
    // by a low one. With a minimum wage of 18900, fees of 25000 and 10000 give 28900. The wage
    // must not be negative, because std::clamp needs its bounds in order.
    for (long double fee : fees) sum += std::clamp(fee, 0.0L, law.minimumWage);
    return sum;
}

std::string PreschoolQuestion(long double amount) {
    return "Zapsat celkové školkovné"_cp + FormatNumOf("######.##", amount) + "Kč"_cp;
}

tUnionDuesCheck CheckUnionDues(long double dues, long double income, long double base, bool newRecord,
                               const tSettlementLaw& law) {
    tUnionDuesCheck out;
    // Without income there is no share to measure against, so the dues are not checked; the user
    // is warned about it for a new record and not again at later edits.
    if (income == 0) {
        if (newRecord) out.message = "POZOR! Zdanitelný příjem = 0."_cp;
        return out;
    }
    // In ten-thousandths: 1.5 % of 150 000 is 2 250 exactly.
    const long double share = std::round(law.unionDuesShare * 10000);
    // Both sides are scaled by 10000, which keeps the comparison in whole numbers for whole
    // amounts. For a base of 150000 and a share of 150, dues of 2250 equal the limit and pass,
    // while 2251 brings the message and 2250 as the amount offered.
    if (base <= 0 || dues * 10000 <= base * share) return out;
    const long double offered = base * share / 10000;
    out.message = "POZOR ! Uvedli jste u položky \"Odbory\" částku větší než 1.5% daňového základu.                          Odpovídající částka ="_cp +
                  FormatNumOf("####", offered);
    out.offered = offered;
    return out;
}

}  // namespace zido

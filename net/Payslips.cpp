// The payslips of the month (report "MZ71") with the total payslips of the
// pay points and of the company, the estimate of the month's wage costs and
// the index of names.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "employees/MinimumHealthBase.h"
#include "net/PayOutputs.h"
#include "net/PaySheets.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/record.h"
#include "services/records/WorkingTimeAccount.h"
#include "ui/dialogs/Tabule.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

using pay::EmployeeTable;
using pay::SheetLines;

constexpr int kLastKey = 403;
constexpr std::string_view kAmountMask = "###### ###.##-";
constexpr std::string_view kSlipReport = "MZ71";
constexpr std::string_view kIndexFile = "mz71.kli";
constexpr std::string_view kNegativeProtocol = "mz71_zap.txt";
constexpr std::string_view kHealthBaseProtocol = kLowHealthBaseProtocol;

// One entry of the index of printed payslips "mz71.kli".
#pragma pack(push, 1)
struct tPayslipIndexEntry {
    PStr<25> name;
    PStr<5> personalNo;
    std::int32_t page;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tPayslipIndexEntry, 36);

// Keys never printed on a payslip (they still count in its sums).
bool NeverPrinted(int k) {
    return (k >= 34 && k <= 42) || (k >= 48 && k <= 66) || k == 68 || k == 201 || k == 202 || k == 311 ||
           k == 314 || k == 315;
}
bool NeverOnTotals(int k) { return NeverPrinted(k) || k == 199; }

bool In(int k, std::initializer_list<int> keys) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

// The amount that the net computation writes for a key whose value is 0.
bool IsZeroMarker(Real48 amount) {
    const Real48 marker(0.00001L);
    return std::memcmp(&amount, &marker, sizeof amount) == 0;
}

// The key and its name from code list 60, as the key lines begin.
std::string KeyAndName(const tNetRunContext& run, int key) {
    return IntToStrWidth(key, 3) + " " + FitText(run.keyName[static_cast<std::size_t>(key)].view(), 24);
}

// A payslip line is built 65 wide; the double layouts print it twice.
std::string Fit65(std::string_view s) { return FitText(s, 65); }

std::string DateLine(int page) {
    return Spaces(30) + "D:" + TodayText() + " L:" + IntToStrWidth(page, 4);
}

// The net pay of an employee from the sums of his keys so far. The
// statutory sick-pay compensation (key 240) stands outside the gross wage
// and the insurance bases the sum starts from, but from 2009 it is taxed
// with the wage (the net computation puts it into the tax base): the net
// wage that takes its tax off counts the compensation too, or it would
// fall short of what is paid out by the compensation.
double NetPay(const std::array<double, 404>& k, bool withKey170, bool sickPayTaxed) {
    const double tail = k[187] + k[188] - k[334] - k[321] - k[330] + k[336] + k[337] - k[342] +
                        (sickPayTaxed ? k[240] : 0.0);
    if (k[301] < 0.1) return k[180] + tail;
    return k[301] + (withKey170 ? k[170] : 0.0) + k[107] - k[310] - k[313] + tail;
}
bool SickPayTaxed(int year) { return year >= 2009; }
bool NoNetPay(const std::array<double, 404>& k) { return k[316] + k[317] + k[180] + k[187] < 0.1; }

// The values of an employee's header.
struct Header {
    std::string personalNo;
    std::string name = Spaces(30);
    std::string address = Spaces(30);
    std::string birthNo = Spaces(11);
    std::string birthName, costCentre, hireDate = "  .  .    ", hireMonth = "000000";
    double oldLeaveDays = 0, newLeaveDays = 0, oldLeaveHours = 0, newLeaveHours = 0;
    double oldAverage = 0, average = 0;
    double basePay = 0, personalBonus = 0, bonus = 0, bonusPercent = 0;
    std::string spouse, spouseNo;
    std::vector<std::pair<std::string, std::string>> children;
    std::string second = "00000";
    int taxMethod = 0, grossMethod = 0;
    std::string reducedCapacity;
};

Header HeaderOf(std::string_view personalNo, const tEmployee* e) {
    Header h;
    h.personalNo = std::string(personalNo);
    if (!e) return h;
    h.name = e->name.str();
    h.address = e->street.str() + " " + e->postCode.str() + " " + e->town.str();
    h.birthNo = BirthNumberShown(*e);
    h.birthName = e->birthName.str();
    h.costCentre = e->costCentre.str();
    const std::string hire = FitText(e->hireDate.view(), 8);
    h.hireDate = hire.substr(0, 2) + "." + hire.substr(2, 2) + "." + hire.substr(4, 4);
    h.hireMonth = hire.substr(4, 4) + hire.substr(2, 2);
    h.oldLeaveDays = e->oldLeaveDays;
    h.newLeaveDays = e->newLeaveDays;
    h.oldLeaveHours = StrToFloatLoose(e->oldLeaveHours.view());
    h.newLeaveHours = StrToFloatLoose(e->newLeaveHours.view());
    h.oldAverage = StrToFloatLoose(e->oldLeaveAverage.view());
    h.average = e->leaveAverage;
    h.basePay = e->basePay;
    h.personalBonus = e->personalBonus;
    h.bonus = e->bonus;
    h.bonusPercent = e->bonusPercent;
    if (!e->spouseName.empty() && e->spouseName.view()[0] == '*') {
        h.spouse = FitText(e->spouseName.view().substr(1), 19);
        h.spouseNo = e->spouseBirthNo.str();
    }
    const std::pair<const PStr<20>*, const PStr<11>*> kids[] = {{&e->child1Name, &e->child1BirthNo},
                                                                 {&e->child2Name, &e->child2BirthNo},
                                                                 {&e->child3Name, &e->child3BirthNo},
                                                                 {&e->child4Name, &e->child4BirthNo}};
    for (const auto& [kidName, kidNo] : kids)
        if (!kidName->empty() && (kidName->view()[0] == '*' || kidName->view()[0] == '#'))
            h.children.emplace_back(FitText(kidName->view().substr(1), 18) + "  ", kidNo->str());
    h.second = FitText(LinkValue(*e, "OSC2") + "00000", 5);
    h.taxMethod = e->taxMethod;
    h.grossMethod = e->grossMethod;
    h.reducedCapacity = RemoveBlanks(e->reducedCapacity.view());
    return h;
}

// The choice lists' help boards.
void LayoutHelp(int, std::string&) {
    ShowBoard(4, 4, "Úprava tisku výplatních lístků"_cp,
              {"Jednoduchý tisk - na celou šířku papíru se vytiskne"_cp,
               "                  pouze jeden výplatní lístek."_cp,
               "",
               "Dvojitý tisk    - vytisknou se vedle sebe dva výplatní lístky,"_cp,
               "                  originál a kopie."_cp,
               "",
               "Čtyři různé/list- vytisknou se vedle sebe dva různé výplatní lístky,"_cp,
               "                  pod sebou budou na listě rovněž dva různé lístky"_cp,
               "                  V případě, že se některý výplatní lístek nevejde"_cp,
               "                  na půl listu, bude následující lístek pokračovací."_cp,
               "POUZE PRO VOLBU JEDNODUCHÝ TISK nebo DVA STEJNË VEDLE SEBE A JEDEN NA LIST"_cp,
               "SE VYTVOŘÍ VÝPLATNÍ LÍSTKY PRO ELEKTRONICKÉ ROZESLÁNÍ"_cp});
}
void PerSheetHelp(int, std::string&) {
    ShowBoard(4, 4, " Počet pracovníků na list "_cp,
              {"1 - na jeden list papíru se vytiskne pouze jeden výplatní lístek."_cp,
               "",
               "2 - na jeden list papíru se vytisknou pod sebou dva výplatní lístky"_cp,
               "    v případě, že se některý výplatní lístek nevejde na půl listu,"_cp,
               "    bude n\u00A0sledující lístek pokračovací."_cp,
               "POUZE PRO VOLBU JEDNODUCHÝ TISK nebo DVA STEJNË VEDLE SEBE A JEDEN NA LIST"_cp,
               "SE VYTVOŘÍ VÝPLATNÍ LÍSTKY PRO ELEKTRONICKÉ ROZESLÁNÍ"_cp});
}

class PayslipPrinter {
public:
    PayslipPrinter(const tNetRunContext& run, const PayslipChoice& choice, const LegalYears& years)
        : run_(run), layout_(static_cast<int>(choice.layout)), years_(years) {
        perSheet_ = layout_ == 3 ? 2 : layout_ == 4 ? 1 : (choice.perSheet == 2 ? 2 : 1);
        maxLines_ = perSheet_ == 1 ? 62 : 31;
        for (auto& slot : slots_) slot.fill(Spaces(65));
        month_ = pay::MonthText(run);
        year_ = pay::YearText(run);
        minimumWage_ = years.Value("minimumWage", pay::RunYear(run), StrToIntLoose(month_));
    }

    Status Run();

private:
    using Sums = std::array<double, 404>;

    // ---- output of one line ----
    void Print(std::string_view line) { ReportLine(line); }
    void FormFeed() { ReportLine(std::string(1, kReportFormFeed)); }
    // A 65-wide line, doubled except in the single layout.
    void PrintSlipLine(std::string_view line) {
        const std::string l = Fit65(line);
        Print(layout_ == 1 ? l : FitText(l + "|     " + l, 132));
    }
    void PrintBlank() { Print(layout_ == 1 ? std::string() : Spaces(65) + "|"); }

    void StartEmployee(const std::string& personalNo);
    void ProcessLine(const tSheetLine& line);
    void StartPayslip();
    void FillSlotHeader();
    void ContinuationHead();
    std::vector<std::string> HeadLines(bool slot) const;
    std::string KeyText(int key, Real48 amount) const;
    // An amount of the employee's payslip, or of a total.
    std::string Amount(double x) const {
        return amounts_.Format(kAmountMask, x, header_.personalNo + " " + header_.name);
    }
    std::string TotalAmount(double x) const { return amounts_.Format(kAmountMask, x, {}); }
    std::string Mark(int key) const;
    void PlaceLine(int key, Real48 amount);
    void PlaceInSlot(int key, Real48 amount);
    void AfterPayKey();
    void CheckedSlipLine(std::string_view line);
    void RecordWorkingTime();
    void Protocols(int key, Real48 amount);
    void LowHealthBase();
    void PrintSlots();
    void RollUp(int level);

    // ---- totals, estimate, index ----
    void TotalHead(std::string_view payPoint, std::string_view caption);
    void TotalKeys(const Sums& sums, std::string_view notice);
    std::string TotalMark(int key) const;
    void PrintPayPointTotal(const std::string& nextPersonalNo, const std::string& nextPayPoint);
    void PrintCompanyTotal();
    void PrintEstimate();
    Status PrintIndex();

    const tNetRunContext& run_;
    int layout_;
    const LegalYears& years_;
    int perSheet_ = 1;
    int maxLines_ = 62;
    std::string month_, year_;
    double minimumWage_ = 0;

    std::array<Sums, 4> totals_{};  // levels 1 (employee), 2 (pay point), 3 (company)
    std::array<std::array<std::string, 66>, 4> slots_;
    int slot_ = -1;
    int lineCount_ = 0, slipCount_ = 0, page_ = 0, sheet_ = 0;
    std::string employee_;
    bool started_ = false;
    bool headerPrinted_ = false;
    std::string payPoint_;
    Header header_;
    std::array<double, 4> workingTime_{};  // hours worked, wage earned, holiday hours, holiday amount

    EmployeeTable employees_;
    std::vector<tKpdMonthTotals> kpd_;
    bool haveKpd_ = false;
    std::vector<tPayslipIndexEntry> index_;
    std::vector<std::string> negative_, lowHealthBase_;
    bool healthBaseLine_ = false;  // the employee has a key-302 line
    mutable pay::PrintedAmounts amounts_;
};

void PayslipPrinter::RollUp(int level) {
    for (int k = 1; k <= kLastKey; ++k) {
        totals_[level + 1][k] += totals_[level][k];
        totals_[level][k] = 0;
    }
}

void PayslipPrinter::StartEmployee(const std::string& personalNo) {
    if (layout_ == 4 && slot_ == 1) PrintSlots();
    if (layout_ == 3 && slot_ == 3) PrintSlots();
    LowHealthBase();
    RollUp(1);
    employee_ = personalNo;
    headerPrinted_ = false;
    if (layout_ >= 3) ++slot_;
}

std::vector<std::string> PayslipPrinter::HeadLines(bool slot) const {
    const Header& h = header_;
    std::vector<std::string> out;
    out.push_back(pay::ReportHeading());
    out.push_back(DateLine(page_));
    out.push_back("  OSČ.: "_cp + h.personalNo + " " + h.name + (h.taxMethod == 2 ? "Druhý prac.poměr"_cp : ""));
    out.push_back(" R.JM.: "_cp + FitText(h.birthName, 20) + "     " + "R.Č.: "_cp + h.birthNo);
    out.push_back("  ADR.: "_cp + h.address);
    if (!h.spouse.empty()) out.push_back("VYŽ.MA: "_cp + h.spouse + "  " + h.spouseNo);
    bool first = true;
    for (const auto& [name, no] : h.children) {
        out.push_back((first ? "VYŽ.DĚ: "_cp : Spaces(8)) + name + " " + no);
        first = false;
    }
    out.push_back("STŘED.: "_cp + h.costCentre + "             PŘIJAT: "_cp + h.hireDate);
    out.push_back("DEKRET ZÁKLAD   :"_cp + FormatNum("######", h.basePay) + "   " + "OS.OH.:" +
                  FormatNum(slot ? "## ###" : "#####", h.personalBonus));
    out.push_back("       PRÉMIE Kč:"_cp + FormatNum("######", h.bonus) + " " + "      % :" +
                  FormatNum("###", h.bonusPercent));
    out.push_back("NÁROK STARÉ DOV.:"_cp + RealStr(h.oldLeaveDays, 5, 1) + "      NOVÉ:"_cp +
                  RealStr(h.newLeaveDays, 5, 1));
    out.push_back("     V HODINÁCH :"_cp + FormatNum("####", h.oldLeaveHours) + Spaces(12) +
                  FormatNum("####", h.newLeaveHours));
    out.push_back("         PRŮMĚR :"_cp + FormatNum("####.##", h.oldAverage) + "/h.      " +
                  FormatNum("####.##", h.average) + "/h.");
    if (slot) {
        out.push_back("    KLÍČE ML ZA MĚSÍC : "_cp + month_ + "/" + year_ + "     HODNOTA");
    } else {
        out.push_back("");
        out.push_back("    KLÍČE ML ZA MĚSÍC : "_cp + month_ + "        HODNOTA");
    }
    out.push_back(std::string(50, '-'));
    return out;
}

void PayslipPrinter::StartPayslip() {
    ++slipCount_;
    if (perSheet_ == 2) {
        if (slipCount_ % 2 == 1) {
            FormFeed();
            lineCount_ = 0;
            ++page_;
        } else {
            do {
                PrintBlank();
                ++lineCount_;
            } while (lineCount_ <= 30);
            Print(layout_ == 1 ? std::string(65, '-') : std::string(132, '-'));
        }
    } else {
        FormFeed();
        lineCount_ = 0;
        ++page_;
        PrintBlank();
    }
    for (const std::string& line : HeadLines(false)) {
        if (line.empty())
            PrintBlank();
        else
            PrintSlipLine(line);
    }
    lineCount_ = 14 + (header_.spouse.empty() ? 0 : 1) + static_cast<int>(header_.children.size());
    index_.push_back({});
    index_.back().name = FitText(header_.name, 25);
    index_.back().personalNo = header_.personalNo;
    index_.back().page = page_;
}

void PayslipPrinter::FillSlotHeader() {
    ++page_;
    lineCount_ = 0;
    for (const std::string& line : HeadLines(true)) slots_[slot_][lineCount_++] = Fit65(line);
    index_.push_back({});
    index_.back().name = FitText(header_.name, 25);
    index_.back().personalNo = header_.personalNo;
    index_.back().page = sheet_ + 1;
}

void PayslipPrinter::ContinuationHead() {
    const std::string lines[] = {
        pay::ReportHeading(),
        DateLine(page_),
        "  OSČ.: "_cp + header_.personalNo + " " + header_.name,
        "              POKRAČOVACÍ LÍSTEK !"_cp,
        "",
        "    KLÍČE ML ZA MĚSÍC : "_cp + month_ + "/" + year_ + "     HODNOTA",
    };
    lineCount_ = 0;
    for (const std::string& line : lines) slots_[slot_][lineCount_++] = Fit65(line);
}

std::string PayslipPrinter::Mark(int k) const {
    std::string mark;
    if (In(k, {320, 324, 329, 333})) mark = "D+";
    if (k == 332) mark = "D-";
    if (k >= 89 && k <= 92) mark = "INF";
    if (In(k, {180, 185, 195, 199, 280, 380})) mark = "**";
    if (k >= 334 && k <= 336) mark = "*D";
    if (In(k, {87, 199, 301, 302, 303, 306, 307, 316, 317})) mark += "*";
    if (k == 300) mark = pay::RunYear(run_) < 2006 ? "!!" : "D-";
    if (layout_ == 3 ? (k == 181 || k == 182) : (k >= 181 && k <= 184)) mark = "!";
    if (k >= 281 && k <= 299) mark = "!";
    if (k >= 381 && k <= kLastKey) {
        const Sums& s = totals_[1];
        const double pay = NetPay(s, false, SickPayTaxed(pay::RunYear(run_)));
        const std::string net = NoNetPay(s) ? std::string() : FormatNum("### ###", pay) + " Kč"_cp;
        if (layout_ <= 2) mark = "***";
        if (layout_ == 3) mark = "*** ČM: "_cp + net;
        if (layout_ == 4) mark = "***' ČM:"_cp + net;
    }
    return mark;
}

std::string PayslipPrinter::KeyText(int key, Real48 amount) const {
    std::string text = KeyAndName(run_, key);
    if (key == 320 && IsZeroMarker(amount) && header_.taxMethod == 2)
        text = KeyAndName(run_, 320) + " na osc. " + header_.second;
    if (key == 199) {
        const bool newText = layout_ == 4 || pay::RunYear(run_) > 2020;
        text = "199 " + (newText ? "* ZDANIT.PŘ.Z OSČ: "_cp : "* SUPERHRMZ.Z OSČ: "_cp) + header_.second;
    }
    text += IsZeroMarker(amount) ? std::string("         0.00 ") : Amount(amount);
    return Fit65(text + Mark(key));
}

void PayslipPrinter::CheckedSlipLine(std::string_view line) {
    if (lineCount_ > maxLines_) StartPayslip();
    if (line.empty())
        PrintBlank();
    else
        PrintSlipLine(line);
    ++lineCount_;
}

void PayslipPrinter::PlaceLine(int key, Real48 amount) {
    const std::string line = KeyText(key, amount);
    if (key > 0) totals_[1][key] += amount;
    if (lineCount_ > maxLines_) StartPayslip();
    if (!NeverPrinted(key)) {
        PrintSlipLine(line);
        ++lineCount_;
    }
    if (key == 385 || key == 390 || key == 400) AfterPayKey();
}

void PayslipPrinter::AfterPayKey() {
    Sums& k = totals_[1];
    const auto& [worked, earned, holidayHours, holidayAmount] = workingTime_;
    if (worked + earned != 0) {
        CheckedSlipLine("KONTO PRACOVNÍ DOBY"_cp);
        CheckedSlipLine("Skutečně odpracované hodiny  "_cp + Amount(worked));
        CheckedSlipLine("Skutečně dosažená mzda       "_cp + Amount(earned));
        if (holidayHours + holidayAmount != 0)
            CheckedSlipLine("Náhrada za "_cp + FormatNum("##.##", holidayHours) + " hod.svátků  "_cp +
                            Amount(holidayAmount));
        CheckedSlipLine("ROZDÍL: K.P.D.- 002 Odprac.h."_cp + Amount(worked + holidayHours - k[2]));
        CheckedSlipLine("ROZDÍL: K.P.D.- 112 Fixní mz."_cp + Amount(earned + holidayAmount - k[112]));
        RecordWorkingTime();
    }
    CheckedSlipLine("");
    const double net = NetPay(k, true, SickPayTaxed(pay::RunYear(run_)));
    CheckedSlipLine(NoNetPay(k) ? std::string() : "CELKEM ČISTÁ MZDA           "_cp + Amount(net));
    k[401] = EstimatedEmployerSocial(k, years_, pay::RunYear(run_), pay::RunMonth(run_),
                                     static_cast<double>(run_.companyCopy.sicknessRate.value()));
    k[402] = k[314];
    k[403] = k[180] + k[185] + k[195] + k[187] + k[188] + k[189] + k[190] + k[401] + k[402] + k[240];
}

// The month's values of the working-time account in the employee's record
// of the year table: the listing's four totals and the hours and the fixed
// wage the payroll sheet paid (keys 2 and 112). A record that cannot be
// written is told and the payslips go on.
void PayslipPrinter::RecordWorkingTime() {
    const auto& [worked, earned, holidayHours, holidayAmount] = workingTime_;
    const Status s = WriteKpdYearMonth(kKpdYearFile, header_.personalNo, header_.name, pay::RunMonth(run_),
                                       {worked, earned, holidayHours, holidayAmount, totals_[1][2], totals_[1][112]});
    if (!s && !s.error().empty()) ShowMessage(s.error());
}

void PayslipPrinter::PlaceInSlot(int key, Real48 amount) {
    if (NeverPrinted(key)) return;
    slots_[slot_][lineCount_] = KeyText(key, amount);
    if (key > 0) totals_[1][key] += amount;
    ++lineCount_;
    const int full = layout_ == 3 ? 30 : 61;
    if (lineCount_ < full) return;
    if ((layout_ == 3 && slot_ == 3) || (layout_ == 4 && slot_ == 1)) {
        PrintSlots();
        slot_ = 0;
        headerPrinted_ = false;
    } else {
        ++slot_;
        ContinuationHead();
    }
}

void PayslipPrinter::PrintSlots() {
    auto pair = [&](int a, int b, int lines) {
        for (int i = 0; i < lines; ++i) Print(FitText(slots_[a][i] + "|     " + slots_[b][i], 132));
    };
    FormFeed();
    Print(Spaces(65) + "|");
    if (layout_ == 4) {
        pair(0, 1, 63);
        for (auto& slot : slots_) slot.fill(Spaces(65));
    } else {
        pair(0, 1, 30);
        Print(Spaces(65) + "|");
        Print(std::string(132, '-'));
        Print(Spaces(65) + "|");
        pair(2, 3, 30);
        for (auto& slot : slots_) std::fill(slot.begin(), slot.begin() + 30, Spaces(65));
    }
    slot_ = -1;
    headerPrinted_ = false;
    ++sheet_;
}

void PayslipPrinter::Protocols(int key, Real48 amount) {
    const std::string who = header_.personalNo + " " + header_.name + " ";
    if (amount < 0)
        negative_.push_back(FitText(who + FormatNum("###", key) + " " + FormatNum("#######.##-", amount) +
                                        (key > 380 ? " *** K výplatě ***"_cp : ""),
                                    100));
    if (key == 302) healthBaseLine_ = true;
}

// The employee's health-insurance base of the month (with what he pays
// alone and its top-ups) below his minimum base: the minimum wage of the
// month for the days of his employment the law counts, none for the
// persons it exempts (MinimumHealthBase.h).
void PayslipPrinter::LowHealthBase() {
    if (!healthBaseLine_) return;
    healthBaseLine_ = false;
    const Sums& k = totals_[1];
    const auto key = [&k](int n) { return static_cast<long double>(k[static_cast<std::size_t>(n)]); };
    const tEmployee* e = employees_.Find(employee_);
    const tMinimumHealthBase minimum = MinimumHealthBaseOfKeys(e ? *e : BlankEmployee(), pay::RunYear(run_),
                                                               StrToIntLoose(month_), minimumWage_, key);
    if (MinimumBaseTopUp(minimum, AssessedHealthBase(key)) == 0) return;
    lowHealthBase_.push_back(FitText(header_.personalNo + " " + header_.name + " " + FormatNum("###", 302) + " " +
                                         FormatNum("#######.##-", Real48(key(302))) + " min.vyměř.zákl."_cp +
                                         FormatNum("######", Real48(minimum.amount)),
                                     100));
}

void PayslipPrinter::ProcessLine(const tSheetLine& line) {
    const int key = line.key;
    if (!headerPrinted_) {
        header_ = HeaderOf(employee_, employees_.Find(employee_));
        if (header_.hireMonth > year_ + month_) return;
        if (layout_ <= 2)
            StartPayslip();
        else
            FillSlotHeader();
        headerPrinted_ = true;
    }
    workingTime_ = {};
    if (haveKpd_ && header_.grossMethod == 6) {
        // The listing writes the records in ascending personal-number order.
        const std::string wanted = UpperCz(CutBlanks(header_.personalNo));
        const auto at = std::lower_bound(kpd_.begin(), kpd_.end(), wanted,
                                         [](const tKpdMonthTotals& w, const std::string& no) {
                                             return UpperCz(CutBlanks(w.personalNo.view())) < no;
                                         });
        if (at != kpd_.end() && UpperCz(CutBlanks(at->personalNo.view())) == wanted)
            workingTime_ = {static_cast<double>(at->workedHours), static_cast<double>(at->earnedWage),
                            static_cast<double>(at->holidayHours), static_cast<double>(at->holidayCompensation)};
    }
    if (layout_ <= 2)
        PlaceLine(key, line.amount);
    else
        PlaceInSlot(key, line.amount);
    Protocols(key, line.amount);
}

// ---- totals ----

void PayslipPrinter::TotalHead(std::string_view payPoint, std::string_view caption) {
    ++slipCount_;
    ++page_;
    FormFeed();
    PrintBlank();
    PrintSlipLine(pay::ReportHeading());
    PrintSlipLine(DateLine(page_));
    PrintSlipLine(Spaces(10) + "MZDOVÝ LIST   SOUČET"_cp);
    PrintBlank();
    PrintSlipLine("VM:" + std::string(payPoint) + "   " + std::string(caption));
    PrintBlank();
    PrintSlipLine("    KLÍČE ML ZA MĚSÍC : "_cp + month_ + "/" + year_ + "     HODNOTA");
    PrintSlipLine(std::string(50, '-'));
    lineCount_ = 9;
}

std::string PayslipPrinter::TotalMark(int k) const {
    if (In(k, {320, 324, 329, 333})) return "D+";
    if (k == 332) return "D-";
    if (k >= 89 && k <= 92) return "INF";
    if (In(k, {180, 185, 195, 280, 380})) return "**";
    if (k >= 334 && k <= 336) return "*D";
    if (In(k, {87, 301, 302, 306, 307, 316, 317})) return "*";
    if (k >= 381 && k <= kLastKey) return "***";
    if (k == 300) return pay::RunYear(run_) < 2006 ? "!!" : "D-???";
    if (k >= 281 && k <= 299) return "!";
    return {};
}

void PayslipPrinter::TotalKeys(const Sums& sums, std::string_view notice) {
    for (int k = 1; k <= kLastKey; ++k) {
        if (k == 401) PrintSlipLine(notice);
        if (!IsNonZero(sums[k]) || NeverOnTotals(k)) continue;
        PrintSlipLine(KeyAndName(run_, k) + TotalAmount(sums[k]) + TotalMark(k));
    }
}

void PayslipPrinter::PrintPayPointTotal(const std::string& nextPersonalNo, const std::string& nextPayPoint) {
    StartEmployee(nextPersonalNo);
    TotalHead(payPoint_, "SOUČET ZA VM"_cp);
    TotalKeys(totals_[2], "    (pouze orientační údaje)"_cp);
    RollUp(2);
    payPoint_ = nextPayPoint;
    lineCount_ = maxLines_ + 1;
    slipCount_ = 2;
}

void PayslipPrinter::PrintCompanyTotal() {
    PrintPayPointTotal(std::string(), payPoint_);
    TotalHead("  ", "SOUČET ZA PODNIK"_cp);
    TotalKeys(totals_[3], "    (poze orientační údaje)"_cp);
    PrintEstimate();
}

void PayslipPrinter::PrintEstimate() {
    const Sums& k = totals_[3];
    auto keyLine = [&](int key) {
        Print(Fit65(KeyAndName(run_, key) + TotalAmount(k[key])));
    };
    FormFeed();
    ++page_;
    Print("");
    Print(pay::ReportHeading());
    Print(DateLine(page_));
    Print(Spaces(10) + "PŘEDBĚŽNÉ STANOVENÍ MZDOVÝCH NÁKLADů"_cp);
    Print("");
    Print("    POLOžKA           "_cp + month_ + "/" + year_ + "     HODNOTA");
    Print(std::string(50, '-'));
    keyLine(180);
    for (int key = 184; key <= 190; ++key)
        if (IsNonZero(k[key])) keyLine(key);
    if (IsNonZero(k[240])) keyLine(240);
    if (k[336] + k[337] - k[334] > 0) Print("Dopl.daň.bonusu z vlast.zdr."_cp + TotalAmount(k[336] + k[337] - k[334]));
    Print("Přibližné sociální p.firma  "_cp + TotalAmount(k[401]));
    Print("Přibližné zdravotní p.firma "_cp + TotalAmount(k[402]) + " ");
    Print("*****  CELKEM NÁKLADY ***** "_cp + TotalAmount(k[403]));
}

Status PayslipPrinter::PrintIndex() {
    std::stable_sort(index_.begin(), index_.end(), [](const tPayslipIndexEntry& a, const tPayslipIndexEntry& b) {
        return UpperCz(a.name.view()) + PadText(std::to_string(a.page), 'P', '0', 4) <
               UpperCz(b.name.view()) + PadText(std::to_string(b.page), 'P', '0', 4);
    });
    const std::string bytes(reinterpret_cast<const char*>(index_.data()), index_.size() * sizeof(tPayslipIndexEntry));
    if (int rc = WriteWholeFile(DataPath(kIndexFile), bytes))
        return Status::Failed("Soubor "_cp + std::string(kIndexFile) + " nelze zapsat."_cp, rc);
    std::array<std::string, 55> buffer;
    int used = 0;
    auto printPage = [&] {
        FormFeed();
        ++page_;
        Print("");
        Print(Fit65(pay::ReportHeading() + Spaces(20) + "D:" + TodayText() + " L:" + IntToStrWidth(page_, 4)));
        Print(Spaces(57));
        Print(Spaces(15) + "R E J S T Ř Í K"_cp);
        Print("");
        Print("Os.č. Jméno                     List   "_cp);
        for (std::string& line : buffer) {
            Print(line);
            line.clear();
        }
        used = 0;
    };
    for (const tPayslipIndexEntry& e : index_) {
        if (used == 55) printPage();
        buffer[static_cast<std::size_t>(used++)] =
            FitText(e.personalNo.str() + " " + e.name.str() + " " + FormatNum("####", e.page), 36);
    }
    if (used > 0) printPage();
    return {};
}

// Writes a protocol file of the run: its first line, the lines, its last
// line, each 100 wide (scrambled while the switch is on).
Status WriteProtocolFile(std::string_view name, const std::vector<std::string>& lines, std::string_view last) {
    auto fit = [](std::string_view s) {
        const std::string l = FitText(s, 100);
        return ScrambleSwitch() ? ScrambleText(l, ScrambleKey()) : l;
    };
    std::string text = fit("Zpracováno dne : "_cp + TodayText()) + "\r\n";
    for (const std::string& l : lines) text += fit(l) + "\r\n";
    text += fit(last) + "\r\n";
    if (int rc = WriteWholeFile(name, text))
        return Status::Failed("Soubor "_cp + std::string(name) + " nelze zapsat (chyba "_cp + std::to_string(rc) + ").",
                              rc);
    return {};
}

Status PayslipPrinter::Run() {
    SheetLines sheets;
    if (Status s = sheets.Open(); !s) return s;
    if (sheets.lines().empty()) return {};
    ScopedDataLock zapLock(DataPath(kNegativeProtocol), "W");
    ScopedDataLock lowLock(DataPath(kHealthBaseProtocol), "W");
    if (FileSizeRetry(kWorkingTimeFile) > 0) {
        std::string bytes;
        if (ReadWholeFile(kWorkingTimeFile, bytes) == 0) {
            kpd_ = RecordsOfBytes<tKpdMonthTotals>(bytes);
            haveKpd_ = true;
        }
    }
    ScopedDataLock indexLock(DataPath(kIndexFile), "W");
    if (Status s = employees_.Open(true); !s) return s;
    OpenReport(kSlipReport, layout_ == 1 ? 65 : 131);

    std::string badKeys;
    for (const tSheetLine& line : sheets.lines()) {
        const std::string no = pay::LineNumber(line);
        const std::string point = pay::PayPointText(line.sequence);
        // A key outside the payroll sheet (a damaged file) is left out and named.
        if (line.key < 1 || line.key >= kSheetKeys) {
            badKeys += " " + no + "/" + std::to_string(line.key);
            continue;
        }
        if (!started_) {
            started_ = true;
            payPoint_ = point;
            StartEmployee(no);
        }
        if (point != payPoint_) PrintPayPointTotal(no, point);
        if (no != employee_) StartEmployee(no);
        ProcessLine(line);
    }
    if (layout_ >= 3 && slot_ >= 0) PrintSlots();
    PrintCompanyTotal();
    Status indexed = PrintIndex();
    CloseReport();
    amounts_.Tell(kSlipReport);
    if (!indexed) return indexed;

    // Every output is tried and every failure said: one that failed does
    // not keep the others from being written, nor hide their failures.
    std::string failures;
    const auto failed = [&failures](const Status& s) {
        if (!s) failures += (failures.empty() ? "" : "\n") + s.error();
    };
    if (layout_ <= 2 && perSheet_ == 1) {
        const std::string yyyymm = year_ + month_;
        const Status split = SplitPayslipsToFiles("MZ71.TXT", yyyymm);
        if (split)
            ShowMessage("Výplatní lístky pro elektronické rozeslání zaměstnancům jsou připraveny ve složce "_cp +
                        ShownPath(PayslipFolder(yyyymm)));
        failed(split);
    }
    failed(WriteProtocolFile(kNegativeProtocol, negative_, "Konec protokolu o záporných ML"_cp));
    failed(WriteProtocolFile(kHealthBaseProtocol, lowHealthBase_,
                             "Konec protokolu o vyměř. zákl. zdravotního pojištění menších než "_cp +
                                 FormatNum("#####", minimumWage_)));
    if (!badKeys.empty())
        failed(Status::Failed("Řádky ml.dta s neplatným klíčem nejsou na výplatních lístcích (os.č./klíč):"_cp + badKeys));
    return failures.empty() ? Status{} : Status::Failed(failures);
}

}  // namespace

bool ShowLowHealthBases() {
    std::string text;
    if (ReadWholeFile(kLowHealthBaseProtocol, text) != 0) return false;
    // The date and the closing line alone name nobody.
    if (std::count(text.begin(), text.end(), '\n') <= 2) return false;
    ShowReport(kLowHealthBaseProtocol.substr(0, kLowHealthBaseProtocol.size() - 4));
    return true;
}

double EstimatedEmployerSocial(const std::array<double, 404>& k, const LegalYears& years, int year, int month,
                               double companySicknessRate) {
    double rate = years.Value("employerSocialRate", year, month);
    if (const double sick = years.Value("employerSocialRateSick", year, month); sick > 0 && companySicknessRate > 3)
        rate = sick;
    // Key 89 holds the rescuers' base from 2023 and, in 2009 to 2011, the
    // base of the agreements insured at the special rate.
    const double rescuers = years.Value(year >= 2023 ? "employerSocialRateRescuers" : "specialEmployerRate", year, month);
    const double risky = years.Value("employerSocialRateRisky", year, month);
    const double discount = years.Value("employerSocialDiscount", year, month);
    const double x = k[89] * rescuers + k[93] * risky + k[92] * (rate - discount) +
                     (k[301] - k[89] - k[92] - k[93]) * rate;
    // Up to whole crowns on the exact amount (40 000 x 0.248 is 9 920).
    return static_cast<double>(CeilCrowns(x));
}

Status PrintPayslipsAs(const tNetRunContext& run, const PayslipChoice& choice) {
    Result<const LegalYears*> years = DeliveredLegalYears();
    if (!years) return years.status();
    TellPastLastYear(*years.value(), pay::RunYear(run));
    PayslipPrinter printer(run, choice, *years.value());
    return printer.Run();
}

Status PrintPayslips(const tNetRunContext& run) {
    PayslipChoice choice;
    const int layout = ChooseFromList(30, 10, LayoutHelp,
                                      {"    Jednoduchý tisk        "_cp, "    Dvojitý tisk        "_cp,
                                       "    Čtyři různé/list "_cp, "    Dva různé vedle sebe na celý list"_cp},
                                      " Úprava tisku výplatních lístků "_cp);
    if (layout == 0) return Status::Failed("");
    choice.layout = static_cast<PayslipLayout>(layout);
    if (layout <= 2) {
        const int perSheet = ChooseFromList(30, 10, PerSheetHelp,
                                            {"           Jeden         ", "           Dva                    "},
                                            " Počet pracovníků na list "_cp);
        if (perSheet == 0) return Status::Failed("");
        choice.perSheet = perSheet;
    }
    return PrintPayslipsAs(run, choice);
}

}  // namespace zido

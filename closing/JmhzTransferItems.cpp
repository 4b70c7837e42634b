#include "closing/JmhzTransferItems.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "platform/os/files.h"
#include "services/codepage.h"
#include "registers/Kalendar.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/identifiers.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/cp.h"

namespace zido {

namespace {

std::string ItemDigits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value < 0 ? -value : value);
    return text;
}

// Room for the items a month stores of an employee (some seventy, more with
// a declaration's children) and of the company. Room not taken costs no
// memory: only the records stored touch it.
constexpr std::size_t kItemsPerEmployee = 128;
constexpr std::size_t kCompanyItems = 16;

// The company's items, in the order the sorted file keeps them (they go
// before every employee's).
constexpr std::string_view kCompanyItemIds[] = {"10002", "10003", "10015", "10034", "10035", "10036", "10037", "10488"};

constexpr std::string_view kCount = "########";
constexpr std::string_view kCentsMask = "############.##";
constexpr std::string_view kCountZero = "#######@";
constexpr std::string_view kHours = "##@.@";

bool EmptyDate(std::string_view date) {
    const std::string d = RemoveBlanks(date);
    return d.empty() || d == "00000000";
}

// 'DDMMYYYY' as a number YYYYMMDD, for comparing dates.
long DateKey(std::string_view date) { return StrToIntLoose(DdmmyyyyToYyyymmdd(date)); }

// The deductions of the month that satisfy the employer's own claims on the
// employee: the instalment of a loan, the compensation of a damage and the
// employee's share of the meals, booked to the receivables from employees.
constexpr int kEmployerDeductionKeys[] = {367, 368, 372};

// The employee's key of a deduction sent to a payee ("personal number|key"),
// the personal number upper-cased and without its blanks.
std::string PayeeKey(std::string_view personalNo, int key) {
    return UpperCz(RemoveBlanks(personalNo)) + "|" + std::to_string(key);
}

}  // namespace

long double JmhzCents(long double amount) {
    // A whole amount reads back as itself (a negative zero is written as
    // the text makes it).
    if (std::fabs(amount) < 1e11L && amount == std::trunc(amount) && !(amount == 0 && std::signbit(amount)))
        return amount;
    return StrToFloatLoose(FormatNumZero(kCentsMask, amount));
}

std::string JmhzIdentifierFile(int year, int month) { return "JMHZpod" + ItemDigits(year, 4) + ItemDigits(month, 2) + ".par"; }

Status tJmhzTransferItems::Begin(int month, int year) {
    month_no_ = month;
    year_ = year;
    const std::string mm = ItemDigits(month_no_, 2), yyyy = ItemDigits(year_, 4);
    const int days = month_no_ == 2 && year_ % 4 == 0 ? 29 : kMonthLengths[static_cast<std::size_t>(month_no_ - 1)];
    firstDay_ = StrToIntLoose(yyyy + mm + "01");
    lastDay_ = StrToIntLoose(yyyy + mm + ItemDigits(days, 2));
    monthFrom_ = "01" + mm + yyyy;
    monthTo_ = ItemDigits(days, 2) + mm + yyyy;
    monthWeekdays_ = -1;
    month_.Clear();
    sums_ = Sums{};
    company334_ = company336_ = company330_ = company331_ = 0;
    counted_ = 0;
    missing_.clear();
    unknown_.clear();
    newIds_ = false;
    idFile_ = DataPath(JmhzIdentifierFile(year, month));
    // The employees read in place, the buffer not cleared before the read.
    employees_ = {};
    if (Status s = ReadRecordBytes(DataPath(std::string(kCurrentEmployeeFile)), sizeof(tEmployee), employeeBytes_); !s)
        return s;
    employees_ = RecordsOfBuffer<tEmployee>(std::as_const(employeeBytes_));
    upper_.clear();
    upper_.reserve(employees_.size());
    for (const tEmployee& e : employees_) upper_.push_back(UpperCz(e.personalNo.view()));
    std::vector<tCompany> company;
    if (Status s = ReadRecords(DataPath(TfMzFma::CompanyFile()), company); !s) return s;
    company_ = company.empty() ? tCompany{} : company.front();
    // The identifiers and the overview's numbers are looked up once per
    // employee: both files hold a key per employee, more than the cached
    // key files keep, and a look-up in them goes key by key.
    idAt_.clear();
    if (int rc = ReadKeyFileWhole(idFile_, ids_)) return ReadFailure(idFile_, rc);
    for (std::size_t i = 0; i < ids_.size(); ++i) idAt_.emplace(UpperCz(CutBlanks(ids_[i].key)), i);
    std::vector<KeyFileEntry> overview;
    const std::string overviewFile = DataPath("H10277.dta");
    if (int rc = ReadKeyFileWhole(overviewFile, overview)) return ReadFailure(overviewFile, rc);
    overview_.clear();
    for (const KeyFileEntry& e : overview) overview_.emplace(UpperCz(CutBlanks(e.key)), e.value);
    // The deductions the employees' deduction accounts send to a payee
    // (a lender, a court) are not the employer's own.
    std::vector<tDeductionAccount> accounts;
    const std::string accountFile = DataPath(std::string(kDeductionAccountsFile));
    if (Status s = ReadRecords(accountFile, accounts); !s) return s;
    toPayee_.clear();
    for (const tDeductionAccount& a : accounts) {
        const std::string account = RemoveBlanks(a.bankAccount.view());
        // An account of full stops alone is a deleted one.
        if (account.find_first_not_of('.') == std::string::npos) continue;
        for (const int key : kEmployerDeductionKeys)
            if (a.key == key) toPayee_.insert(PayeeKey(a.personalNo.view(), key));
    }
    declarations_.clear();
    weekdays_.clear();
    std::vector<os::FolderEntry> entries;
    if (os::ListFolder(HostPath(DataPath("")), entries) == 0)
        for (const os::FolderEntry& e : entries) {
            if (e.folder) continue;
            std::string name = UpperCz(Utf8ToCp1250(e.name));
            if (name.starts_with("PROHL") && name.ends_with(".DTA")) declarations_.insert(std::move(name));
        }
    // The items of each employee, stored anew: the store grows once.
    month_.Reserve(employees_.size() * kItemsPerEmployee + kCompanyItems);
    // The company's records take their places first, so that the sorted
    // store need not move every employee's records after them: their
    // values are set when the last employee is done.
    for (const std::string_view id : kCompanyItemIds)
        month_.SetItem({.employee = "", .child = "", .itemId = id, .value = ""});
    month_.OrderLastEmployee();
    // Only read: the yearly file is not held locked for the transfer.
    Status s = yearly_.OpenItems(DataPath(JmhzYearFileName(year - 1)));
    yearly_.Release();
    return s;
}

void tJmhzTransferItems::AddLine(int key, long double amount) {
    if (key < 0 || key > 400) return;
    const auto k = static_cast<std::size_t>(key);
    ++sums_.lines;
    if (sums_.lastAt[k] == 0) sums_.keys.push_back(static_cast<std::uint16_t>(k));
    sums_.sum[k] += amount;
    sums_.last[k] = amount;
    sums_.lastAt[k] = sums_.lines;
    if (key == 110) sums_.seen110 = true;
    // The company's sums take every employee's lines.
    if (key == 334) company334_ += amount;
    if (key == 336) company336_ += amount;
    if (key == 330) company330_ += amount;
    if (key == 331) company331_ += amount;
    if (key == 320 && sums_.seen110) sums_.t320b = amount;
}

void tJmhzTransferItems::Sums::Clear() {
    for (const std::uint16_t k : keys) {
        sum[k] = last[k] = 0;
        lastAt[k] = 0;
    }
    keys.clear();
    seen110 = false;
    t320b = 0;
    lines = 0;
}

long double tJmhzTransferItems::S(std::initializer_list<int> keys) const {
    long double s = 0;
    for (int k : keys) s += sums_.sum[static_cast<std::size_t>(k)];
    return s;
}

long double tJmhzTransferItems::Range(int from, int to) const {
    long double s = 0;
    for (int k = from; k <= to; ++k) s += sums_.sum[static_cast<std::size_t>(k)];
    return s;
}

std::string_view tJmhzTransferItems::Number(std::string_view mask, long double value) {
    const ColumnMask& column = MaskOf(mask);
    column.Write(number_, value);
    return {number_, column.size()};
}

const ColumnMask& tJmhzTransferItems::MaskOf(std::string_view mask) {
    // The masks are the same few texts: the same place is the same mask.
    for (const tItemMask& m : masks_)
        if (m.at == mask.data() && m.text.size() == mask.size()) return m.column;
    for (const tItemMask& m : masks_)
        if (m.text == mask) return m.column;
    return masks_.emplace_back(tItemMask{mask.data(), std::string(mask), ColumnMask(mask)}).column;
}

int tJmhzTransferItems::MonthWeekdays() {
    if (monthWeekdays_ < 0) monthWeekdays_ = Weekdays(monthFrom_, monthTo_);
    return monthWeekdays_;
}

int tJmhzTransferItems::Weekdays(std::string_view from, std::string_view to) {
    std::string period(from);
    period += '-';
    period += to;
    const auto [at, added] = weekdays_.try_emplace(std::move(period), 0);
    if (added) {
        std::int32_t off = 0, working = 0, holidays = 0;
        fKalendar().svatky(from, to, off, working, holidays);
        at->second = working + holidays;
    }
    return at->second;
}

std::string tJmhzTransferItems::PaydayAfter() const {
    const int month = month_no_ == 12 ? 1 : month_no_ + 1, year = month_no_ == 12 ? year_ + 1 : year_;
    const int days = month == 2 && year % 4 == 0 ? 29 : kMonthLengths[static_cast<std::size_t>(month - 1)];
    const int payday = std::clamp(static_cast<int>(StrToIntLoose(company_.payday.view())), 1, days);
    return ItemDigits(year, 4) + "-" + ItemDigits(month, 2) + "-" + ItemDigits(payday, 2);
}

void tJmhzTransferItems::WriteEmployeeJmhzItems(std::string_view personalNo) {
    const std::string pn(personalNo);
    const std::string upper = UpperCz(pn);
    key_ = UpperCz(CutBlanks(pn));
    auto at = std::lower_bound(upper_.begin(), upper_.end(), upper);
    const bool found = at != upper_.end() && *at == upper;
    // The employee's record where it is read; a copy only where the name
    // and the birth date are unscrambled.
    const tEmployee* employee = nullptr;
    std::optional<tEmployee> unscrambled;
    std::string name;
    std::string mainPn;
    bool write = true;
    if (!found) {
        unknown_.push_back({pn, sums_.lines});
        write = false;
    } else {
        employee = &employees_[static_cast<std::size_t>(at - upper_.begin())];
        if (ScrambleSwitch()) {
            unscrambled.emplace(*employee);
            unscrambled->name = UnscrambleText(unscrambled->name.view(), ScrambleKey());
            unscrambled->birthDate = UnscrambleText(unscrambled->birthDate.view(), ScrambleKey());
            employee = &*unscrambled;
        }
        const tEmployee& e = *employee;
        name = e.name.str();
        if (RemoveBlanks(e.primaryRelation.view()) == "NE")
            mainPn = ListValue("KAM", e.linkText.view(), ";").substr(0, 5);
        if (e.activityKind.view().substr(0, 2) == "99") {
            // Not an employee of the report: nothing at all.
            sums_.Clear();
            return;
        }
    }
    if (write) {
        ++counted_;
        WriteRecordItems(pn, *employee, name);
    }
    WriteDeclarationItems(pn, name, found);
    WriteSumItems(pn, mainPn, employee ? static_cast<long double>(employee->dailyHours) : 0,
                  employee && MarkedWithDisability(*employee));
    if (sums_.lastAt[330] || sums_.lastAt[331]) {
        std::int32_t first = -1;
        const std::int32_t n = yearly_.FindEmployeeItems(pn, first);
        for (std::int32_t i = 0; i < n; ++i) {
            const tJmhzItem& r = yearly_.Items()[static_cast<std::size_t>(first + i)];
            month_.SetItem({.employee = r.employee.view(),
                            .child = r.child.view(),
                            .itemId = r.itemId.view(),
                            .value = r.value.view()});
        }
    }
    // His items are all stored: ordered now, while they are at hand.
    month_.OrderLastEmployee();
    sums_.Clear();
}

void tJmhzTransferItems::WriteRecordItems(const std::string& pn, const tEmployee& e, const std::string& name) {
    tJmhzItemStore::tEmployeeItems items = month_.ItemsOf(pn);
    auto set = [&](std::string_view id, std::string_view value) { items.Set("", id, value); };
    // The name as "Surname First ...": the surname up to the first blank or
    // comma, the first name up to the next one.
    const std::size_t sep = name.find_first_of(" ,");
    const std::string surname = name.substr(0, sep);
    std::string first;
    if (sep != std::string::npos) {
        const std::string rest = name.substr(sep + 1);
        first = rest.substr(0, rest.find_first_of(" ,"));
    }
    set("10053", surname);
    set("10054", first);
    set("10051", e.oic.str());
    set("10228", RemoveBlanks(e.ppvId.view()));
    set("10056", StoredDateToIso(e.birthDate.view()));
    const std::string& idKey = key_;
    auto known = idAt_.find(idKey);
    std::string id = known == idAt_.end() ? std::string() : RemoveBlanks(ids_[known->second].value);
    if (id.empty()) {
        const auto* maker = Modules().Find(handover::kJmhzIdentifier);
        id = maker && *maker ? (*maker)(CutBlanks(pn)) : NewUuid();
        if (known == idAt_.end()) {
            idAt_.emplace(idKey, ids_.size());
            ids_.push_back({CutBlanks(pn), id});
        } else {
            ids_[known->second].value = id;
        }
        newIds_ = true;
    }
    // The form's own identifier; the report's identifier (10001) is the
    // company block's.
    set("10012", id);
    set("10016", "R");
    // The work place's list is mostly blank: nothing to look for in it.
    const std::string_view workPlace = e.workPlaceText.view();
    const bool listed = workPlace.find_first_not_of(' ') != std::string_view::npos;
    std::string place = listed ? ListValue("MP", workPlace, ";") : std::string();
    if (place.empty()) place = company_.workPlace.str();
    set("10229", place);
    std::string code = listed ? ListValue("KOD", workPlace, ";") : std::string();
    if (code.empty()) code = RemoveBlanks(company_.workPlaceCode.view());
    set("10230", code);
    const std::string state = CutBlanksRight(e.workStateCode.view());
    set("10231", state.empty() ? "CZ" : state);
    set("10232", "false");
    // Functional benefits (section 6(10) of the income tax act) are paid to
    // holders of public offices, not to the employees of a company.
    set("10247", "false");
    const std::string kind = FitText(e.activityKind.view(), 5);
    const std::string two = kind.substr(0, 2);
    std::string contract = kind.substr(0, 1);
    if (two == "11") contract = AgreementCode(kind);
    if (two == "10") contract = "90";
    if (two == "91") contract = "11";
    if (two == "92") contract = "12";
    if (two == "93") contract = "13";
    if (two == "94") contract = "14";
    set("10239", RemoveBlanks(contract));
    set("10251", "false");
    set("10495", RemoveBlanks(UpperCz(e.primaryRelation.view())) == "NE" ? "false" : "true");

    std::string weekly = FitText(e.weeklyHours.view(), 15);
    const int kindNumber = StrToIntLoose(two);
    if (kindNumber >= 1 && kindNumber <= 9 && CutBlanks(weekly.substr(0, 4)).empty()) weekly = "40";
    // The employment in the month, for the hours of the month.
    const long firstDay = firstDay_, lastDay = lastDay_;
    const bool started = !EmptyDate(e.startDate.view()), left = !EmptyDate(e.leaveDate.view());
    const long start = started ? DateKey(e.startDate.view()) : 0, leave = left ? DateKey(e.leaveDate.view()) : 0;
    const bool from = started && start >= firstDay && start <= lastDay;
    const bool to = left && leave >= firstDay && leave <= lastDay;
    // Employment that begins after the month or ended before it has no
    // days in it.
    int employed = from || to ? Weekdays(from ? e.startDate.view() : std::string_view(monthFrom_),
                                         to ? e.leaveDate.view() : std::string_view(monthTo_))
                              : MonthWeekdays();
    if ((started && start > lastDay) || (left && leave < firstDay)) employed = 0;
    const bool none = UpperCz(weekly).rfind("NEMÁ"_cp, 0) == 0;
    if (none) {
        // The working time's fund is required even of one who has none.
        set("10259", "0.0");
        set("10260", "0.0");
        set("10261", "0.0");
    } else {
        const long double hours = StrToFloatLoose(weekly.substr(0, 4));
        set("10261", CutBlanks(Number(kHours, hours)));
        set("10259", Number(kHours, hours / 5 * employed));
        set("10260", Number(kHours, static_cast<long double>(e.dailyHours) * employed));
    }
    set("10265", Number("##@", MonthWeekdays()));
    set("10223", StoredDateToIso(EmploymentStart(e)));
}

bool MarkedWithDisability(const tEmployee& e) {
    const std::string capacity = FitText(UpperCz(e.reducedCapacity.view()), 3);
    return capacity == "CI " || capacity == "PI " || capacity == "ZTP" || capacity == "OZP";
}

std::string JmhzDeclarationFile(std::string_view personalNo) {
    return DataPath("prohl" + CutBlanks(personalNo) + ".dta");
}

void tJmhzTransferItems::WriteDeclarationItems(const std::string& pn, const std::string& name, bool known) {
    // Most employees of a large company keep no declaration file: a missing
    // one is not loaded into the key files' cache (which holds a hundred),
    // nor its path looked for.
    const bool exists = declarations_.contains("PROHL" + key_ + ".DTA");
    tJmhzItemStore::tEmployeeItems items = month_.ItemsOf(pn);
    if (exists && SetJmhzDeclarationItems(items, JmhzDeclarationFile(pn))) return;
    // An employee missing from the employee file has had his message; the
    // list names those whose declaration is to be asked for.
    if (!known) return;
    // Whether the taxpayer's declaration is signed is required of every
    // form.
    items.Set("", "10419", "false");
    const std::string shown = ScrambleSwitch() ? ScrambleText(name, ScrambleKey()) : name;
    missing_ += FitText(pn + " ", 6) + shown + "\r\n";
}

bool SetJmhzDeclarationItems(tJmhzItemStore::tEmployeeItems& items, const std::string& file) {
    auto get = [&](std::string_view key) { return ParGet(file, key); };
    auto set = [&](std::string_view child, std::string_view id, std::string_view value) {
        items.Set(child, id, value);
    };
    if (RemoveBlanks(get("eprijm")).empty()) return false;
    auto isoOf = [](std::string birthNo) { return DateToIso(SplitBirthNumber(birthNo).date); };
    auto plain = [](std::string_view birthNo) {
        std::string t = CutBlanks(birthNo);
        t.erase(std::remove(t.begin(), t.end(), '/'), t.end());
        return t;
    };
    set("", "10419", CutBlanks(get("eslevapopl")).empty() ? "false" : "true");
    for (int n = 1; n <= 5; ++n) {
        const std::string c = std::to_string(n);
        if (CutBlanks(get("edj" + c)).empty()) continue;
        // A child is a person of the report as the other person is: its
        // name and birth under the person's own IDs, by the child's number.
        set(c, "10431", get("edj" + c));
        set(c, "10432", get("edp" + c));
        set(c, "10433", isoOf(get("erc" + c)));
        set(c, "10434", plain(get("erc" + c)));
        set(c, "10440", UpperCz(RemoveBlanks(get("eu" + c))).substr(0, 1));
        set(c, "10439", CutBlanks(get("eztp" + c)).empty() ? "false" : "true");
    }
    const bool spouse = !CutBlanks(get("p2eAno")).empty();
    set("", "10453", spouse ? "true" : "false");
    if (spouse) {
        set("", "10431", get("p2ejm"));
        set("", "10432", get("p2eprijm"));
        set("", "10433", isoOf(get("p2erc")));
        set("", "10434", plain(get("p2erc")));
    }
    return true;
}

void tJmhzTransferItems::WriteSumItems(const std::string& pn, const std::string& mainPn, long double daily,
                                       bool disabled) {
    // The masks looked up once per employee, not per item.
    const ColumnMask& count = MaskOf(kCount);
    const ColumnMask& countZero = MaskOf(kCountZero);
    const ColumnMask& tenths = MaskOf("######.#");
    // His items, and those added to the employment they count to (his own
    // or the main one's).
    tJmhzItemStore::tEmployeeItems items = month_.ItemsOf(pn);
    const std::string& to = mainPn.empty() ? pn : mainPn;
    tJmhzItemStore::tEmployeeItems toItems = month_.ItemsOf(to);
    auto set = [&](std::string_view id, long double value, const ColumnMask& column) {
        char text[80];
        column.Write(text, value);
        items.Set("", id, std::string_view(text, column.size()));
    };
    auto add = [&](std::string_view id, long double value) { toItems.AddTo(id, JmhzCents(value), kCount); };
    const long double s1 = S({101, 107, 108, 109, 112, 115, 141, 142, 163, 187, 188, 189});
    const long double s2 = S({102, 113, 116, 117, 131, 144, 145, 152, 164, 165});
    const long double s3 = Range(120, 130) + S({132, 133, 150, 153, 166});
    const long double s4 = S({103, 105, 106, 118, 154, 159, 173});
    const long double s5 = S({103, 118, 173});
    const long double b152 = sums_.lastAt[153] > sums_.lastAt[152] ? Last(153) : Last(152);
    const long double total = s1 + s2 + s3 + (b152 + Last(149)) + Last(151) + s4;
    // A required number is written as 0, never left blank: the wage in
    // total always; its parts when it has any, and the compensations' total
    // when one of them is there.
    const ColumnMask& groupMask = IsNonZero(total) ? countZero : count;
    set("10328", total, countZero);
    set("10329", s1, groupMask);
    set("10330", s2, groupMask);
    set("10331", s3, groupMask);
    set("10332", b152 + Last(149), groupMask);
    set("10333", Last(151), groupMask);
    set("10334", b152, count);
    set("10335", Last(149), count);
    set("10336", 0, count);
    const bool compensations = IsNonZero(Last(240) + s4) || IsNonZero(s5) || IsNonZero(Last(154)) ||
                               IsNonZero(Last(159)) || IsNonZero(Last(105));
    set("10337", Last(240) + s4, compensations ? countZero : count);
    set("10338", s5, count);
    set("10339", Last(154), count);
    set("10340", Last(159), count);
    set("10341", Last(105), count);
    set("10342", Last(240), count);
    set("10343", Last(150), count);
    add("10297", Last(316));
    add("10298", Last(320));
    set("10299", Last(281), count);
    set("10300", Last(284), count);
    set("10301", Last(285), count);
    set("10302", Last(286), count);
    set("10303", Last(332), count);
    set("10304", S({332}) - S({336}), count);
    add("10305", Last(334));
    set("10306", Last(336), count);
    set("10307", Last(317), count);
    set("10308", S({110, 189}), count);
    set("10309", Last(321), count);
    set("10310", sums_.t320b, count);
    const long double h1 = S({1, 31}), h2 = S({2, 22, 25, 26, 27, 32}), h3 = S({22, 25, 26, 27});
    const long double h4 = S({21, 30, 43, 44}), h5 = S({43, 44});
    set("10345", h2 != 0 ? total / h2 : 0, MaskOf("###@.@@"));
    set("10417", Last(319), count);
    set("10292", Last(319), count);
    set("10295", Last(318), count);
    const long double l318 = S({318, 319, 346});
    set("10289", l318, count);
    items.AddTo("10286", JmhzCents(l318), kCountZero);
    set("10267", h1, count);
    set("10268", h2, MaskOf("#####@.@"));
    set("10269", h3, tenths);
    const long double hw = h4 + daily * S({5, 13, 19});
    const long double hs = daily * S({15});
    set("10276", hw, tenths);
    set("10279", h5, tenths);
    set("10280", hs, tenths);
    set("10471", S({21}) + daily * S({5}), count);
    set("10472", daily * S({4, 19}), count);
    auto number = overview_.find(key_);
    const long double overview = number == overview_.end() ? 0 : StrToFloatLoose(number->second);
    set("10275", hw + overview + hs, tenths);
    set("10535", S({316, 317}), countZero);
    set("10273", 0, count);
    set("10274", 0, count);
    const long double net = S({107, 170, 187, 188}) - S({310, 313, 321, 330, 334, 336, 337, 342});
    const long double sp = S({301});
    toItems.AddTo("10344", JmhzCents(sp > 0 ? net + sp : net), kCountZero);
    // The health insurance of the month: the employee's third, his insurance
    // of the base he pays alone and of the difference up to his minimum base
    // (592/1992 Sb. § 3), both the difference within the base (374) and the
    // top-up of the gross wages (339), as the closing's health overview
    // states them; the employer's rest.
    set("10371", S({312, 313, 339, 374}), countZero);
    set("10482", S({314}) - S({374}), countZero);
    const long double ex = S({356, 357}) + Range(361, 364), en = S({390, 400});
    items.Set("", "10116", ex > 0 ? "true" : "false");
    // The earnings of a person with a disability, of an employee whose card
    // marks his changed working capacity alone: the day the wage and its
    // levies are paid (the company's payday of the next month), whether a
    // part of it is paid in cash (by a postal order or at the pay point)
    // and whether the month deducts from it what the employer claims of
    // him.
    if (disabled) {
        long double deducted = 0;
        for (const int key : kEmployerDeductionKeys)
            if (!toPayee_.contains(PayeeKey(pn, key))) deducted += S({key});
        items.Set("", "10347", PaydayAfter());
        items.Set("", "10348", en > 0 ? "true" : "false");
        items.Set("", "10349", deducted > 0 ? "true" : "false");
    }
}

Status tJmhzTransferItems::WriteCompanyItems() {
    auto set = [&](std::string_view id, std::string_view value) {
        month_.SetItem({.employee = "", .child = "", .itemId = id, .value = value});
    };
    // The month's tax advances are required whenever the summary is
    // written; the annual settlement's two totals go together or not at all.
    set("10034", FormatNum("#########@", company334_));
    set("10035", FormatNum("##########", company336_));
    const std::string_view annual = IsNonZero(company330_) || IsNonZero(company331_) ? "#########@" : "##########";
    set("10036", FormatNum(annual, company330_));
    set("10037", FormatNum(annual, company331_));
    set("10002", "1");
    set("10003", "1");
    const std::string count = CutBlanks(FormatNum("####", static_cast<long double>(counted_ + 2)));
    set("10015", count);
    set("10488", count);
    return month_.SortItems();
}

Status tJmhzTransferItems::StoreIdentifiers() {
    if (!newIds_) return Status{};
    if (int rc = WriteKeyFileWhole(idFile_, ids_))
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu identifikátorů hlášení do souboru "_cp +
                                  JmhzIdentifierFile(year_, month_no_),
                              rc);
    newIds_ = false;
    return Status{};
}

}  // namespace zido

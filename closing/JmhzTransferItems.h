// The items of the unified monthly report that the transfer of the month
// writes while it reads the month's payroll-sheet lines: per employee the
// identity, employment, working time, income groups, insurance, tax,
// taxpayer declaration and children; at the end a few company items.
//
// The items are built in memory over the month's item file begun anew and
// reach the data folder only with the transfer's commit (the file built
// beside "JHVyk<yy><mm>.DTA" and put in place by the transfer's journal).
// The record identifiers (item 10001) live in the key file
// "JMHZpod<yyyy><mm>.par"; it is written before the item file is put in
// place, so that a transfer killed in between makes no new identifiers the
// next time and the item file always carries those of the key file.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "employees/Employee.h"
#include "platform/os/readbuffer.h"
#include "registers/MzFma.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/Handover.h"
#include "services/common/Result.h"
#include "services/records/JmhzItem.h"

namespace zido {

// "JMHZpod" + yyyy + mm + ".par".
std::string JmhzIdentifierFile(int year, int month);

// The maker of a new record identifier for a personal number; a random
// identifier unless one is registered (the tests make them repeatable).
namespace handover {
inline constexpr Handover<std::string(std::string_view personalNo)> kJmhzIdentifier{"Jmhz.NewIdentifier"};
}

// An amount as the items' sums take it: written with two decimals and read
// back. A whole amount of fewer than twelve digits is itself, not written.
long double JmhzCents(long double amount);

// Whether the employee's card marks a changed working capacity (a
// disability of the first to third degree, the card of a severely disabled
// person, a health disadvantage: "CI", "PI", "ZTP", "OZP").
bool MarkedWithDisability(const tEmployee& e);

// The key file of the employee's taxpayer's declaration as the declaration
// window ("Prohlášení k dani ") keeps it: "prohl" + personal number + ".dta"
// of the data folder.
std::string JmhzDeclarationFile(std::string_view personalNo);
// The report's items of the declaration kept in the file: whether the
// taxpayer's credit is claimed (10419), the children by their numbers and
// the other parent. False, nothing set, where the file holds no declaration.
bool SetJmhzDeclarationItems(tJmhzItemStore::tEmployeeItems& items, const std::string& file);

class tJmhzTransferItems {
public:
    // Reads what the items need: the employees ("pr2000.dta"), the company
    // record, the yearly item file of the year before. The month file is
    // begun anew.
    Status Begin(int month, int year);
    // One line of the month, its amount rounded as the record keeps it.
    void AddLine(int key, long double amount);
    // Writes the items of the employee whose lines were just read and
    // clears the employee's sums.
    void WriteEmployeeJmhzItems(std::string_view personalNo);
    // The company items' values after the last employee (their records
    // took their places first), then the file sorted.
    Status WriteCompanyItems();
    // The new identifiers into their key file, on the disk.
    Status StoreIdentifiers();

    const tJmhzItemStore& Items() const { return month_; }
    // The lines of the employees without a taxpayer declaration.
    const std::string& MissingDeclarations() const { return missing_; }
    // The employees of the month's lines whose personal number the employee
    // file does not hold, in the order of the lines: their lines go to the
    // record all the same, their report items lack the employee's data.
    struct UnknownEmployee {
        std::string personalNo;
        std::int64_t lines = 0;  // of the month's sheets
    };
    const std::vector<UnknownEmployee>& UnknownEmployees() const { return unknown_; }

private:
    struct Sums {
        std::array<long double, 401> sum{};
        std::array<long double, 401> last{};
        std::array<std::int64_t, 401> lastAt{};  // line number of the key's last line, 0: none
        bool seen110 = false;
        long double t320b = 0;
        std::int64_t lines = 0;
        // The keys of the lines added since the sums were cleared (an
        // employee's few dozen): those alone are cleared for the next one.
        std::vector<std::uint16_t> keys;
        void Clear();
    };
    long double S(std::initializer_list<int> keys) const;
    long double Range(int from, int to) const;
    long double Last(int key) const { return sums_.last[static_cast<std::size_t>(key)]; }
    void WriteRecordItems(const std::string& pn, const tEmployee& e, const std::string& name);
    void WriteDeclarationItems(const std::string& pn, const std::string& name, bool known);
    void WriteSumItems(const std::string& pn, const std::string& mainPn, long double dailyHours, bool disabled);
    int Weekdays(std::string_view from, std::string_view to);
    // Weekdays of the whole month.
    int MonthWeekdays();
    // The mask of the items' numbers, read once per run: FormatNum of each
    // value written without a text of its own.
    const ColumnMask& MaskOf(std::string_view mask);
    // FormatNum(mask, value) through MaskOf, valid until the next number.
    std::string_view Number(std::string_view mask, long double value);
    char number_[80] = {};
    // The company's payday in the month after the transferred one, as an
    // ISO date (the month's last day where the payday lies beyond it).
    std::string PaydayAfter() const;

    int month_no_ = 0, year_ = 0;
    // The personal number of the employee whose items are written, without
    // its blanks and upper-cased: his key in the identifiers, the overview
    // and the declaration files' names.
    std::string key_;
    // The month as the employment's days are counted in it: its first and
    // last day as numbers YYYYMMDD and as dates 'DDMMYYYY', its weekdays
    // (-1: not counted yet).
    long firstDay_ = 0, lastDay_ = 0;
    std::string monthFrom_, monthTo_;
    int monthWeekdays_ = -1;
    tJmhzItemStore month_;
    tJmhzItemStore yearly_;
    os::ReadBuffer employeeBytes_;
    std::span<const tEmployee> employees_;
    std::vector<std::string> upper_;  // the employees' personal numbers upper-cased, in file order
    tCompany company_{};
    Sums sums_;
    long double company334_ = 0, company336_ = 0, company330_ = 0, company331_ = 0;
    int counted_ = 0;
    std::string idFile_;
    bool newIds_ = false;
    // The identifiers' key file and the social-insurance overview's numbers,
    // one key per employee: read whole (upper-cased keys).
    std::vector<KeyFileEntry> ids_;
    std::unordered_map<std::string, std::size_t> idAt_;
    std::unordered_map<std::string, std::string> overview_;
    // The employees' declaration files of the data folder, their names
    // upper-cased: the folder is read once per run rather than a file
    // looked for per employee.
    std::unordered_set<std::string> declarations_;
    // The deductions of the employer's own claims that the employees'
    // deduction accounts send to a payee instead ("personal number|key").
    std::unordered_set<std::string> toPayee_;
    // The weekdays of the periods asked for in the run (most employees
    // ask for the whole month), by the period's two dates.
    std::unordered_map<std::string, int> weekdays_;
    std::string missing_;
    std::vector<UnknownEmployee> unknown_;
    struct tItemMask {
        const char* at;  // where the text was given
        std::string text;
        ColumnMask column;
    };
    std::deque<tItemMask> masks_;
};

}  // namespace zido

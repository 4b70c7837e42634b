// The certificate of taxable income ("Potvrzení o zdanitelných příjmech"):
// the yearly values of one employee from his items of the cumulative record
// of the year and his annual-settlement record, the text of his certificate
// as the report "MZ20" prints it, the index of the certificates, and the
// four items of the unified monthly report that the certificate yields.
//
// The values are computed by plain functions from the gathered items, so
// that the certificate run (MZOPIS20.h) and the January items of the month
// closing (MZOPIS20_2026.h) compute them alike.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

inline constexpr std::string_view kCertificateReport = "MZ20";
inline constexpr std::string_view kCertificateIndexFile = "mz20.kli";
inline constexpr int kCertificateKeys = 401;  // keys 1 to 400; 0 unused

// The items of one employee as the cumulative record gives them: per month
// (1 to 12) and key (1 to 400) the sum of his items. Only the places that
// were written are cleared again, so that a year of 10,000 employees does
// not clear the whole table 10,000 times.
class tCertificateMonths {
public:
    void Add(int month, int key, long double amount);
    void Clear();
    long double At(int month, int key) const { return table_[Index(month, key)]; }
    bool Empty() const { return touched_.empty(); }
    // The places written, as month * kCertificateKeys + key.
    const std::vector<std::uint16_t>& Touched() const { return touched_; }

private:
    static std::size_t Index(int month, int key) { return static_cast<std::size_t>(month * kCertificateKeys + key); }
    std::array<long double, 13 * kCertificateKeys> table_{};
    std::array<bool, 13 * kCertificateKeys> set_{};
    std::vector<std::uint16_t> touched_;
};

// The cumulative record of a year (program path) read once, in pieces, one
// employee after another: `employee` is given each employee's personal
// number with his items gathered. A file that cannot be read, or that ends
// in part of a record, is the failure (the employees before it were given).
Status ForEachCertificateEmployee(const std::string& path,
                                  const std::function<void(std::string_view personalNo, const tCertificateMonths&)>& employee);

// R1 to R8 of the annual settlement (index 1 to 8; 0 unused).
using tSettlementValues = std::array<long double, 9>;

// The values of one certificate.
struct tCertificateValues {
    std::array<long double, kCertificateKeys> sum{};  // over the counted months
    std::array<bool, 13> counted{};
    // The months as read, before any month is dropped: keys 301, 311, 314,
    // 316 and 317 per month.
    std::array<std::array<long double, 13>, 5> perMonth{};
    int firstMonth = 1, lastMonth = 0;
    std::string declarationMonths;  // '3,11,' (at most 27 characters)
    // Per key 284, 285 and 286 the counted months with an amount.
    std::array<std::array<bool, 13>, 3> invalidity{};
    std::vector<std::string> childLines;  // of the marked children, in slot order
    tSettlementValues r{};
    // The statutory sick-pay compensation of the counted months that their
    // advances counted (from 2009).
    long double advancedSickPay = 0;

    long double Sum(int key) const { return sum[static_cast<std::size_t>(key)]; }
};
inline constexpr int kCertificatePerMonthKeys[5] = {301, 311, 314, 316, 317};

// The values of one employee for the tax year: the month drop (months of
// withholding tax only), the sums, the first and last month, the months of
// the declaration, of invalidity, the children. `employee` is the record of
// the employee file (blank for an employee it does not hold), unscrambled.
tCertificateValues CertifyEmployee(const tCertificateMonths& months, const tEmployee& employee,
                                   const tSettlementValues& settlement, int year);

// The settlement file of a year read once, its R1 to R8 found by the
// personal number. Which years have a record the certificate reads, and at
// which length: 2005 (252 bytes), 2006 to 2013 (264) and from 2024 (270);
// `fromYear` narrows it further (the January items read from 2024 only).
class SettlementLookup {
public:
    static int RecordLengthOf(int year);
    // A missing or empty file, or a year without values, holds none. A file
    // that does not hold whole records is refused, naming it.
    Status Open(const std::string& file, int year, int fromYear = 0);
    // Zeros for an employee without a record.
    tSettlementValues Find(std::string_view personalNo) const;
    bool Read() const { return length_ > 0; }

private:
    std::string bytes_;
    std::vector<std::string> keys_;  // upper-cased personal numbers in file order
    int length_ = 0, year_ = 0;
};

// The four items of the unified report the certificate yields, when its
// advance tax or the tax on the previous year's income is not zero; none
// otherwise. The values formatted "########".
struct tCertificateItem {
    std::string itemId, value;
};
std::vector<tCertificateItem> CertificateItems(const tCertificateValues& v);

// What the printed rows need besides the values.
struct tCertificatePrintContext {
    int year = 0;
    tCompany company{};
    // The employer's social-insurance rate of the year's super-gross wage
    // (up to 2020), for a company with the higher sickness rate.
    long double employerSocialRate = 0.25L;
    std::string todayLong;  // 'DD.MM.YYYY' of the footer
};

// The rows 1 to 14 as amounts (index 1 to 14; the rows that hold text are 0)
// with the adjusted sums they come from.
struct tCertificateRows {
    std::array<long double, 15> row{};
    long double income = 0;         // A
    long double insurance = 0;      // Y
};
tCertificateRows CertificateRowsOf(const tCertificateValues& v, const tCertificatePrintContext& c);

// The birth number as the certificate prints it: 'YYMMDD/SSSS' (a woman's
// month raised by 50), or the assigned number of a person without a Czech one.
std::string CertificateBirthNumber(const tEmployee& e);

// The lines of one certificate from its form-feed line to the footer, one
// after another; the page number is the certificate's page in the report.
void WriteCertificateLines(const tCertificateValues& v, const tEmployee& e, const tCertificatePrintContext& c,
                           int page, const std::function<void(std::string_view line)>& out);
// The same lines gathered.
std::vector<std::string> CertificateLines(const tCertificateValues& v, const tEmployee& e,
                                          const tCertificatePrintContext& c, int page);

// The two notes shown while the certificates print, each once a run.
inline constexpr std::string_view kChildrenNote = " Vyživované děti - doplňte v tiskopisech ručně od-do !!!!!"_cpv;
inline constexpr std::string_view kProductsNote =
    "Příspěvek zaměstnavatele na produkty spoření na stáří - zkontrolujte v tiskopisech rozčlenění  !!!!!"_cpv;

#pragma pack(push, 1)
// One printed certificate in the index work file "mz20.kli".
struct tCertificateIndexEntry {
    PStr<25> name;
    PStr<5> personalNo;
    std::int32_t page;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCertificateIndexEntry, 36);

// The index pages of the certificates ("R E J S T Ř Í K"): the entries of
// the file sorted by name (without diacritics, upper-cased) and page, put
// back into the file in that order, and printed into the open report, 100
// entries a page in two columns. `page` is the report's page counter, moved
// on by each index page. A failed sort prints no index and is the failure
// (the sort holds at most `recordLimit` records).
Status PrintCertificateIndex(const std::string& indexPath, int& page, std::int32_t recordLimit = 10'000'000);
// The lines of one index page of up to 100 entries.
std::vector<std::string> CertificateIndexPage(const std::vector<std::string>& entries, int page);

}  // namespace zido

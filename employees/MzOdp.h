// The monthly tax credits of employees ("Odpočitatelné položky"): the
// amounts of a year (tTaxReliefAmounts), confirmed by the user in the small
// window over "MZOdp.dta" before the credits are written, and the
// generation of every employee's credit items from his record:
//
//   281 taxpayer, 284/285/286 partial or full disability or the ZTP-P card,
//   287 student (years before 2024 only: the law repealed it), 332 children
//   (the first marked child "*" the first amount, the second the second,
//   every further one the third; "#" a disabled child, written by hand).
//
// The monthly credits belong only to employees who signed the tax
// declaration (income tax act § 38k): tax method 0 (monthly table, signed)
// and 3 (signed, with the student credit). An employee of method 1 (not
// signed) or 2 (a further employment in the firm, whose credits the main
// employment takes) gets none. An employee who left before the processed
// month gets no new credit and his items of keys 281 to 299 and 332 become
// 0, so that the net-wage run pays him no credit or child bonus. One who
// leaves within the month is employed in it: he signed the declaration for
// it (§ 38k) and the conditions were met at its start (§ 35c(6)), so he
// keeps the credits of the month he leaves in.
//
// The built-in amounts of a year come from the credit rows of the program
// folder's table of legal values (LegalYears); a year after the table's
// last year keeps the last amounts and says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "services/common/Result.h"
#include "services/common/legalyears.h"
#include "services/cp.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "services/records/RecordTable.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tTaxReliefAmounts {
    std::uint16_t taxpayerCredit;
    std::uint16_t firstChildCredit;
    std::uint16_t spouseCredit;
    std::uint16_t partialDisabilityCredit;
    std::uint16_t fullDisabilityCredit;
    std::uint16_t ztpCredit;
    std::uint16_t studentCredit;
    std::uint16_t secondChildCredit;
    std::uint16_t furtherChildCredit;
    char reserved[18];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tTaxReliefAmounts, 36);

inline constexpr RecordField kTaxReliefFields[] = {
    {.offset = offsetof(tTaxReliefAmounts, taxpayerCredit), .caption = "281:Sleva na poplatníka     "_cpv, .mask = "#####W", .width = 5, .row = 1},
    {.offset = offsetof(tTaxReliefAmounts, firstChildCredit), .caption = "332:Sleva na 1.dítě         "_cpv, .mask = "#####W", .width = 5, .row = 2},
    {.offset = offsetof(tTaxReliefAmounts, spouseCredit), .caption = "283:Sleva na manžela        "_cpv, .mask = "#####W", .width = 5, .row = 3},
    {.offset = offsetof(tTaxReliefAmounts, partialDisabilityCredit), .caption = "284:Sleva na část.inval.    "_cpv, .mask = "#####W", .width = 5, .row = 4},
    {.offset = offsetof(tTaxReliefAmounts, fullDisabilityCredit), .caption = "285:Sleva na plnou inval.   "_cpv, .mask = "#####W", .width = 5, .row = 5},
    {.offset = offsetof(tTaxReliefAmounts, ztpCredit), .caption = "286:Sleva -držitel ZTP-P    "_cpv, .mask = "#####W", .width = 5, .row = 6},
    {.offset = offsetof(tTaxReliefAmounts, studentCredit), .caption = "287:Sleva - student         "_cpv, .mask = "#####W", .width = 5, .row = 7},
    {.offset = offsetof(tTaxReliefAmounts, secondChildCredit), .caption = "332:Sleva na 2.dítě         "_cpv, .mask = "#####W", .width = 5, .row = 8},
    {.offset = offsetof(tTaxReliefAmounts, furtherChildCredit), .caption = "332:Sleva na 3.,4.dítě      "_cpv, .mask = "#####W", .width = 5, .row = 9},
    {.offset = offsetof(tTaxReliefAmounts, reserved), .caption = "", .mask = "X", .width = 17, .row = 10,
     .access = FieldAccess::Hidden},
};
ZIDO_RECORD_FIELDS(tTaxReliefAmounts, kTaxReliefFields);

// The first year without the student credit.
inline constexpr int kStudentCreditRepealed = 2024;

// The amounts of a month of a year from the table of legal values (the law
// may change them within a year: the child credits of July 2017); `note`
// tells when the year lies after the table's last year and its last amounts
// are used.
struct TaxReliefYear {
    tTaxReliefAmounts amounts{};
    std::string note;  // empty when the table covers the year
};
TaxReliefYear TaxReliefOf(const LegalYears& table, int year, int month = 1);
// The same from the program folder's table.
Result<TaxReliefYear> TaxReliefOfYear(int year, int month = 1);

// The credit items of one employee.
struct CreditItem {
    std::uint16_t key = 0;
    long double amount = 0;
    bool operator==(const CreditItem&) const = default;
};
struct EmployeeCredits {
    bool left = false;                  // the employee left before the month: his credits become 0
    std::vector<CreditItem> items;      // in the order they are written
    std::vector<std::string> messages;  // the disabled children to write by hand
};
// The credits of the month `month` of the year `year`.
EmployeeCredits CreditsOf(const tEmployee& employee, const tTaxReliefAmounts& amounts, int year, int month);
// Whether a key is a credit that becomes 0 for an employee who has left.
constexpr bool CreditOfLeaver(std::uint16_t key) { return (key >= 281 && key <= 299) || key == 332; }

// Writes the credits of the month `month` of the year `year` of every
// employee of the list into the standing items (the table opened with
// StandingItemsSetup), showing the messages. The number of items written
// or zeroed.
int GenerateTaxCredits(tRecordTable& items, const std::vector<tEmployee>& employees,
                       const tTaxReliefAmounts& amounts, int year, int month);

// The window of the amounts ("Odpočitatelné položky") over "MZOdp.dta":
// its list is never shown, only the edit window of a new record, which
// starts from the amounts of the processed month (with the table's note
// when the year lies past its last row); confirming appends them.
class TfMzOdp : public TfSoub {
public:
    TfMzOdp();
    // The window of the year's January (0: of the month the next run
    // processes, PeriodToProcess of the stage).
    void OpenList(int year = 0);
    int Year() const { return year_; }
    int Month() const { return month_; }
    // The amounts as the edit window showed them when it closed.
    tTaxReliefAmounts ShownAmounts();
    void FieldExit(int field, std::string& text) override;

private:
    tTaxReliefAmounts rec_{}, shown_{};
    int year_ = 0;
    int month_ = 1;
};

TfMzOdp& fMzOdp();

}  // namespace zido

// The monthly report of income from agreements to complete a job: for the
// social-security administration an XML file (one form a person) and the
// printed list "VPDPP" of the persons reported with their income and the
// total.
//
// The incomes come from the cumulative payroll record of the chosen year:
// the current "mlnar.dta" for the year being processed, the archive
// "Mlnr<YYYY>.dta" for an earlier or later one. The persons come from the
// employee file: workers whose activity kind begins with "11", hired by
// the chosen month, whose agreement ended in July 2024 or later or has no
// end yet; one whose agreement ended before the month is reported only with
// income in it.
#pragma once

#include <string>
#include <vector>

#include "employees/Employee.h"
#include "registers/ZdravPoj.h"
#include "services/common/xmlwriter.h"

namespace zido {

inline constexpr std::string_view kDppReport = "VPDPP";
inline constexpr int kDppReportWidth = 132;
// The namespace of the administration's schema of the report, version 2024.
inline constexpr std::string_view kDppNamespace = "http://schemas.cssz.cz/POJ/VPDPP2024";

// The chosen month as YYYYMM.
struct tDppPeriod {
    int year = 0;
    int month = 0;
    int Key() const { return year * 100 + month; }
};

// What the report says of one person.
struct tDppPerson {
    std::string personalNo;
    std::string name;  // as stored (unscrambled)
    std::string surname, firstName;
    std::string birthNumber;  // ten characters at most
    std::string birthDate;    // YYYY-MM-DD
    std::string birthPlace, birthName;
    std::string sex;          // "M" or "Z"
    std::string insurerCode;  // the official code; empty when not in the list
    std::string citizenship;  // two characters, "CZ" when blank
    std::string agreementCode;
    std::string hireDate, leaveDate;  // DDMMYYYY as stored
    std::string startDate;            // DDMMYYYY, the hire date where the card has no start date
    long double income = 0;
    int action = 1;            // 1 income, 2 and start, 3 and end
    bool afterEnd = false;     // the month lies after the agreement's end
    // The dates the form needs that the records leave empty (or hold as no
    // date), named with their stored values; empty when the form is whole.
    std::string missingDates;
};

// YYYYMM of a stored date DDMMYYYY; 0 for a blank or zero date.
int DppMonthOf(std::string_view ddmmyyyy);

// Whether the employee is one of the report's persons (the income aside).
bool DppReportable(const tEmployee& e, const tDppPeriod& period);

// The person's values from the record (unscrambled) and the insurers; the
// income and the action follow from the period.
tDppPerson PrepareDppEmployee(const tEmployee& e, const std::vector<tHealthInsurer>& insurers,
                              const tDppPeriod& period, long double income);

// Whether a reportable person is left out: the agreement ended before the
// month, which holds no income.
bool DppLeftOut(const tDppPerson& p);

// Whether the person's form carries the end of the agreement.
bool DppLeavingWritten(const tDppPerson& p);

// The person's form in the XML, numbered `sequence`.
void WriteDppForm(XmlWriter& x, int sequence, const tDppPerson& p, const tDppPeriod& period,
                  std::string_view companyName, std::string_view ico, std::string_view varSymbol);

// The person's line of the list "VPDPP".
std::string DppListLine(int sequence, const tDppPerson& p);

// The whole run of the main window's button: the period, the output place,
// the file, the list, the offer to send.
void RunDppIncomeReport();

// Registers the run under its hand-over.
void InstallDppIncomeReport();

}  // namespace zido

// The earnings survey ("ISCP"): the employer's record "mi16.dta" with the
// employer's identification and the sums of the last run, and the run that
// writes the survey's files for a quarter, the whole year or chosen months
// of a closed year: "mp.txt" (one line of 479 characters per employee, CR LF
// after each), "mi.txt" (the employer's line of 274 characters, no line
// end), the protocol "mpprot.txt" and the work file "mlnar.wrk" (the items
// selected, by personal number and key).
//
// The run reads the year's copies of the cumulative record and of the
// employee file, "Mlnr<yyyy>.dta" and "mzpr<yyyy>.dta", that every month
// closing refreshes, so it covers the closed months only. Everything is
// decided before anything is written, and the files of a run (with the sums
// in "mi16.dta") are put in place together through the journal: a run that
// fails or is killed leaves the files of the last good run.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/Kalendar.h"
#include "services/common/Result.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
struct tSurveyCompany {
    PStr<8> ico;
    PStr<45> name;
    PStr<37> street;
    PStr<30> town;
    PStr<5> postCode;
    PStr<6> lau1;  // territory by LAU 1, never filled by the program
    // The sums of the last run, numbers as text.
    PStr<11> grossWages;
    PStr<11> bonuses;
    PStr<8> workedHours;
    PStr<8> overtimeHours;
    PStr<8> compensatedHours;
    PStr<8> compensatedOther;  // other than sickness and care
    PStr<9> headCount;
    PStr<9> headCountFull;  // recalculated to full time
    PStr<11> otherPersonalCosts;
    PStr<11> performWorkPay;  // agreements to perform work
    PStr<8> performWorkHours;
    PStr<11> completeJobPay;  // agreements to complete a job
    PStr<8> completeJobHours;
    PStr<11> statutoryPay;  // members of statutory bodies
    PStr<11> severancePay;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSurveyCompany, 295);

inline constexpr std::string_view kSurveyCompanyFile = "mi16.dta";
inline constexpr std::string_view kSurveyEmployeeFile = "mp.txt";
inline constexpr std::string_view kSurveyEmployerFile = "mi.txt";
inline constexpr std::string_view kSurveyProtocolFile = "mpprot.txt";
inline constexpr std::string_view kSurveyWorkFile = "mlnar.wrk";
inline constexpr std::size_t kSurveyEmployeeLineWidth = 479;
inline constexpr std::size_t kSurveyEmployerLineWidth = 274;

// The record's fields, one a row; fields 7 to 21 are the run's and are
// never typed.
inline constexpr RecordField kSurveyCompanyFields[] = {
    {.offset = offsetof(tSurveyCompany, ico), .caption = "          IČO firmy : "_cpv, .mask = "X", .width = 8, .row = 1},
    {.offset = offsetof(tSurveyCompany, name), .caption = "   Název organizace : "_cpv, .mask = "X", .width = 45, .row = 2},
    {.offset = offsetof(tSurveyCompany, street), .caption = " Ulice a číslo pop. : "_cpv, .mask = "X", .width = 37, .row = 3},
    {.offset = offsetof(tSurveyCompany, town), .caption = "              Místo : "_cpv, .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tSurveyCompany, postCode), .caption = "                PSČ : "_cpv, .mask = "X", .width = 5, .row = 5},
    {.offset = offsetof(tSurveyCompany, lau1), .caption = "   Území podle LAU1 : "_cpv, .mask = "X", .width = 6, .row = 6},
    {.offset = offsetof(tSurveyCompany, grossWages), .caption = "Hr.mz.-suma čtvrtl. : "_cpv, .mask = "X", .width = 11, .row = 7, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, bonuses), .caption = "Prém.,odm.-suma čt. : "_cpv, .mask = "X", .width = 11, .row = 8, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, workedHours), .caption = " Odpr.hod.-suma čt. : "_cpv, .mask = "X", .width = 8, .row = 9, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, overtimeHours), .caption = "Přesč.hod.-suma čt. : "_cpv, .mask = "X", .width = 8, .row = 10, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, compensatedHours), .caption = "Hod.náhrad-suma čt. : "_cpv, .mask = "X", .width = 8, .row = 11, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, compensatedOther), .caption = "H.náhr.bez nem.,očr : "_cpv, .mask = "X", .width = 8, .row = 12, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, headCount), .caption = "Prům.fyz.počet zam. : "_cpv, .mask = "X", .width = 9, .row = 13, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, headCountFull), .caption = "Prům.přep.počet zam.: "_cpv, .mask = "X", .width = 9, .row = 14, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, otherPersonalCosts), .caption = "   OON-suma čtvrtl. : "_cpv, .mask = "X", .width = 11, .row = 15, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, performWorkPay), .caption = "Odm.prac.čin.-čtvrtl: "_cpv, .mask = "X", .width = 11, .row = 16, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, performWorkHours), .caption = "Hod.prac.čin.-čtvrtl: "_cpv, .mask = "X", .width = 8, .row = 17, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, completeJobPay), .caption = "Odm.DohProvPr-čtvrtl: "_cpv, .mask = "X", .width = 11, .row = 18, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, completeJobHours), .caption = "Hod.DohProvPr-čtvrtl: "_cpv, .mask = "X", .width = 8, .row = 19, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, statutoryPay), .caption = "Odm.čl.stat.org.-čt.: "_cpv, .mask = "X", .width = 11, .row = 20, .access = FieldAccess::ReadOnly},
    {.offset = offsetof(tSurveyCompany, severancePay), .caption = "Odstupné,odchod.-čt.: "_cpv, .mask = "X", .width = 11, .row = 21, .access = FieldAccess::ReadOnly},
};
ZIDO_RECORD_FIELDS(tSurveyCompany, kSurveyCompanyFields);
inline constexpr int kSurveyFirstRunField = 7;

// The six periods of the choice, in the order of the list.
inline constexpr std::array<std::string_view, 6> kSurveyPeriodTexts = {
    " I.čtvrtletí"_cpv, " II.čtvrtletí"_cpv, " III.čtvrtletí"_cpv, " IV.čtvrtletí"_cpv, " Celý rok"_cpv,
    " Volené měsíce"_cpv};
inline constexpr int kSurveyChosenMonths = 6;

// The period of a run: the months whose items are read (a quarter reads
// from January on, so an employee's values are the year's to date), the
// months of the period itself (the employer's sums), the first month of the
// period and its end 'DDMM'.
struct SurveyPeriod {
    int year = 0;
    std::array<bool, 13> read{};    // 1..12
    std::array<bool, 13> period{};  // 1..12
    int startMonth = 1;
    std::string endDdmm;
    int periodDays = 0;  // the days of the months of the period
};

// The days of a month; February has 29 in a year divisible by 4.
int SurveyMonthDays(int year, int month);
// The months typed for " Volené měsíce": pieces split at blanks and commas,
// each cut to 3 characters; 1..12 taken, anything else ignored.
std::vector<int> SurveyTypedMonths(std::string_view typed);
// The period of a choice (1..6 in the order of kSurveyPeriodTexts); for
// chosen months the months typed. Nothing for a choice out of range or
// chosen months of which none is a month 1..12.
std::optional<SurveyPeriod> MakeSurveyPeriod(int year, int choice, const std::vector<int>& months = {});

// What a run takes besides the period.
struct SurveySettings {
    std::string ico;   // "IČO firmy" of the employer's record
    std::string lau1;  // "Území podle LAU1"
    bool perHourAverage = false;  // the cards' holiday averages per hour
    bool customerSwitch = false;  // the customer whose overtime is key 27
};

// The employer's sums of the period.
struct SurveySums {
    Real48 headCount, headCountFull, grossWages, bonuses, workedHours, overtimeHours, compensatedHours,
        compensatedOther, otherPersonalCosts, performWorkPay, performWorkHours, completeJobPay, completeJobHours,
        statutoryPay, severancePay;
};

// One employee's amounts by payroll-sheet key 1..400.
using SurveyTable = std::array<Real48, 401>;

// What the employee step gives.
struct SurveyEmployeeLine {
    bool reported = false;
    std::string line;      // 479 characters, without its line end
    std::string protocol;  // the protocol line, without its line end
    std::string message;   // the working-time warning, empty when none
};

// The employee step: the line of one employee (the record as the yearly
// file holds it, unscrambled here while the scrambling switch is on) from
// the year-to-date table `y` and the period table `p`, and the employee's
// additions to the sums. An employee left out gives no line and adds
// nothing.
SurveyEmployeeLine SurveyEmployeeStep(const tEmployee& stored, SurveyTable y, SurveyTable p,
                                      const SurveyPeriod& period, const SurveySettings& settings,
                                      const tHolidayCalendar& calendar, SurveySums& sums);

// An item's amount added to a sum of the tables: the bytes of the sum of
// the two as 80-bit reals narrowed, Real48(sum + amount).
Real48 SurveyAddAmount(const Real48& sum, const Real48& amount);

// The sums written into fields 7 to 21 of the employer's record.
void PutSurveySums(tSurveyCompany& company, const SurveySums& sums);
// The employer's line: the 21 fields at their stored widths (274).
std::string SurveyEmployerLine(const tSurveyCompany& company);
// The message that closes a run.
std::string SurveyClosingMessage(const SurveySums& sums);

// What a run made.
struct SurveyRunResult {
    SurveySums sums;
    int lines = 0;
    std::vector<std::string> messages;  // the working-time warnings
    std::vector<std::string> report;    // the lines of the report "mp_o"
};

// The run over the data folder: reads "mi16.dta", "Mlnr<yyyy>.dta" and
// "mzpr<yyyy>.dta", and puts "mlnar.wrk", "mp.txt", "mpprot.txt", "mi.txt"
// and the sums of "mi16.dta" in place together. A missing employer's
// record, a damaged file or a period without any item stops it with a
// message naming the file, and nothing is written.
Status RunEarningsSurvey(const SurveyPeriod& period, const SurveySettings& settings,
                         const tHolidayCalendar& calendar, SurveyRunResult& result);

// The settings of the data folder: the unit of the cards' holiday averages
// (`LeaveAveragePerHour` of the processing period) and the customer.
SurveySettings SurveySettingsOfDataFolder();

}  // namespace zido

// The rules of the notices of start and end of employment, without any
// window: a notice filled from its employee, the checks of its birth number,
// addresses and dates with their coded messages, the generation of the
// official form it belongs to, the conversions of its dates for the form
// and the report, the transcript and list lines of the reports, and the
// registration items of the unified monthly report made from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "registers/ZdravPoj.h"
#include "services/common/Result.h"
#include "services/records/EmploymentNotice.h"
#include "services/records/JmhzItem.h"

namespace zido {

// A field of a notice set to a text, padded with blanks to its width.
template <std::size_t N>
void SetNoticeField(PStr<N>& field, std::string_view text) {
    std::string t(text.substr(0, std::min(text.size(), N)));
    t.resize(N, ' ');
    field = t;
}

// A notice with every field blank, as a new one starts.
tEmploymentNotice BlankNotice();
// True when the notice is deleted (its first name begins with ".....").
bool NoticeDeleted(const tEmploymentNotice& n);

// What the fill takes besides the employee: the date of preparation as
// typed (D.M.YYYY), the state of the company's reporting data and the
// health insurers in their list's order.
struct NoticeFillSources {
    std::string preparationDate;
    std::string companyState;
    std::vector<tHealthInsurer> insurers;
};

// Fills the notice from the employee record (plain, not scrambled). Fields
// 29 to 35, 39, 48 to 50, 56 and 59 to 64 keep what the notice holds.
void FillNoticeFromEmployee(tEmploymentNotice& n, const tEmployee& e, const NoticeFillSources& sources);

// F5 over all employees: a notice for every employee without one (appended
// in the order of the employees) and for every one whose notice is deleted
// (filled in its place), but none for an employee of activity kind 10; with
// `overwrite` the other notices are filled again too. Returns the number of
// notices filled.
int FillAllNotices(std::vector<tEmploymentNotice>& notices, const std::vector<tEmployee>& employees, bool overwrite,
                   const NoticeFillSources& sources);

// The check of the birth number (field 9) against the birth date
// ('DDMMYYYY'): 0 right, 1 the first six digits are not a date, 2 the length
// does not fit the year of birth, 3 the number fails the check digit, 4 the
// first six digits are not the birth date. Of several faults the code of
// the last test made counts (2 before 4 before 1 before 3).
int CheckNoticeBirthNumber(std::string_view birthNo, std::string_view birthDate);

// The code of a check and the messages of every test that failed, in order.
// `datesMissing`: a date the registration must carry is none, and the
// notice is not registered.
struct NoticeCheck {
    int code = 0;
    std::vector<std::string> messages;
    bool datesMissing = false;
};
// The codes of the dates a registration cannot go without: the start of a
// notice of starting, the end of a notice of leaving, the birth date of
// every notice. They come after every other code of the checks.
inline constexpr int kNoticeStartMissing = 40;
inline constexpr int kNoticeEndMissing = 41;
inline constexpr int kNoticeBirthDateMissing = 42;
inline constexpr int kNoticeChangeDateMissing = 43;
// Whether the notice reports a change or a correction (actions 3, 5, 6, 9
// and 10), which applies from the day of its field 3.
bool NoticeReportsChange(const tEmploymentNotice& n);
// The birth number's check with its message (only the one of the code).
NoticeCheck CheckNoticeBirthNumberOf(const tEmploymentNotice& n);
// The completeness of the Czech address of a resident abroad and of the
// foreign insurer's data, the pension's kind and date, and the order of the
// dates against the date of preparation (as typed).
NoticeCheck CheckAddressesAndDates(const tEmploymentNotice& n, std::string_view preparationDate);
// The dates the notice reports: a start (action 1), an end (action 2), the
// day a change or correction applies from (NoticeReportsChange) or a birth
// date that is none -- blank, zero or no day of the calendar -- is named
// with the box that holds it.
NoticeCheck CheckNoticeDates(const tEmploymentNotice& n);
// The three, the birth number only for a Czech permanent address: the
// larger code and all messages.
NoticeCheck CheckNotice(const tEmploymentNotice& n, std::string_view preparationDate);
// What a registration run says of a notice it leaves out for its dates.
std::string NoticeLeftOutMessage(const tEmploymentNotice& n);

// The form a notice is printed on and registered by: 2022 for a start on or
// after 1 April 2022 (action 1), an end or a change dated from then on,
// otherwise 2009.
int NoticeFormVersion(const tEmploymentNotice& n);

// 'D.M.YYYY' or 'DD.MM.YYYY' as typed -> 'DDMMYYYY' (blanks removed first;
// an "O" typed for a zero in the year read as 0).
std::string DottedToDate8(std::string_view typed);
// 'DDMMYYYY' -> 'D.M.YYYY', day and month without leading zeros; a day or
// month of 0 gives nothing of it.
std::string DateToShortDotted(std::string_view date);
// A postcode without blanks; five characters as 'NNN NN'.
std::string PostcodeShown(std::string_view postcode);
// The birth number as the form's box takes it: ten characters, a "/", "-"
// or "\" after the sixth left out.
std::string BirthNumberShown(std::string_view birthNo);

// The date of preparation as the page's date box takes it and as the
// register keeps it, DD.MM.RRRR: a four-digit year as typed, two digits by
// the century window; a text that is no day stays as it is, and what
// prints it names it.
std::string PreparationDayShown(std::string_view typed);

// The values of the form's boxes for the notice, by component name: the
// page used before April 2022 (and, by the same names, page 1 of the 2022
// form) and the boxes of page 2 of the 2022 form. The date of preparation
// goes into its box as DD.MM.RRRR, as the box takes a date; the notice's
// dates as D.M.RRRR, the periods of insurance as DDMMRRRR, each blank where
// the notice holds no day.
struct NoticePageValues {
    std::vector<std::pair<std::string, std::string>> page1;
    std::vector<std::pair<std::string, std::string>> page2;
};
NoticePageValues NoticePages(const tEmploymentNotice& n, const tFirmReportData& company,
                             std::string_view preparationDate);

// The transcript of the notice (23 report lines); `number` is its running
// number in the run.
std::vector<std::string> NoticeTranscript(const tEmploymentNotice& n, const tFirmReportData& company,
                                          std::string_view preparationDate, int number);
// One line of the list of notices.
std::string NoticeListLine(const tEmploymentNotice& n, int number);

// The registration items of one notice, written into the store under the
// notice's personal number. `employee` is the notice's employee (none: the
// items that need it are left out), `addendum` the employee's addendum
// (none: only the notice's items). `itemNo` is the notice's running number
// in the run (element 10014). Texts are stored plain; the builder of the
// XML escapes them. Every filled period of pension insurance is stored
// under the child code of its place among the filled ones ("1" to "4"),
// the repeated groups of the report. A notice whose dates are none
// (CheckNoticeDates) is refused with their messages and nothing is stored.
struct RegistrationInput {
    const tEmploymentNotice& notice;
    const tEmployee* employee = nullptr;
    const tEmployeeAddendum* addendum = nullptr;
    const tFirmReportData& company;
    std::string_view preparationDate;
    int itemNo = 1;
};
Status WriteRegistrationItems(tJmhzItemStore& store, const RegistrationInput& in);

// The addendum's element identifier of its value field k (0 to 59, fields 3
// to 62); empty for a field that no registration takes.
std::string_view AddendumElement(int k);

}  // namespace zido

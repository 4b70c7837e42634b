// The employee-data commands of the main menu: the employee list of the
// current or of an archive year with the yearly copy of the employee file,
// the standing items and the payout accounts, the import of the employees'
// OIČ numbers, the clearing of deduction accounts whose item is gone, and
// the one-off scrambling of the personal data in the archives.
//
// Two logical locks keep the employees and the standing items from being
// edited at once on two stations: "glob_pr", a read lock held while the
// current employee list is open (several stations may edit the employees
// together), and "glob_ps", a write lock held while the standing items are
// open. Each command refuses while another station holds the other's lock.
//
// The lists themselves belong to the employee module; the commands reach
// them through the hand-overs of Prog_handovers.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "employees/Employee.h"
#include "services/common/ProcessingStage.h"

namespace zido {

// ---- the rules of the commands ----

// The file of the employees and its record size.
inline constexpr std::string_view kEmployeeFile = kCurrentEmployeeFile;
inline constexpr int kEmployeeRecordSize = static_cast<int>(sizeof(tEmployee));

// The code of the employment relationship that the import file compares
// with an employee's kind of activity: its first character; for a kind
// beginning with "11" its fourth character ("T" when blank); for a kind
// whose first two characters read as a number of 90 or more, that number
// minus 80 formatted "##".
std::string RelationCode(std::string_view kindOfActivity);
// The birth number as the import file writes it: the year, the month (raised
// by 50 for women), the day of the date of birth 'DDMMYYYY' and the suffix
// without surrounding blanks.
std::string BirthNumberOf(const tEmployee& employee);
// The OIČ and the identification of the employment as they are stored:
// right-aligned in 10 characters, left-aligned in 70.
std::string StoredOic(std::string_view field);
std::string StoredEmploymentId(std::string_view field);

// Whether the current employees are copied into the archive of the stored
// year. Not while the stage is "NR" for month "12": the December closing has
// archived the year already and then clears the histories of the current
// file, so a copy would overwrite the year-end archive.
bool YearlyCopyAllowed(const tProcessingStage& stage);
// The archive of the year: "Mzpr" + year + ".dta".
std::string YearlyArchiveName(const tProcessingStage& stage);
// The archive file of a year as the user answered it: "mzpr" + the number
// formatted "@@@@" + ".dta"; empty when the answer is no year of four digits
// at most.
std::string ArchiveFileOfAnswer(std::string_view answer);

// The key of a standing item or of a deduction account: the personal number
// upper-cased, the payroll-sheet key formatted "@@@" and the sequence "@@".
std::string DeductionKey(std::string_view personalNumber, std::uint16_t key, std::uint8_t sequence);


// ---- the commands ----

void EmployeesCommand();
void StandingItemsCommand();
void PayoutAccountsCommand();
void OicImportCommand();
void ClearDeductionAccountsCommand();
void ScrambleArchivesCommand();

// Registers the six commands under their hand-overs.
void InstallEmployeeCommands();

}  // namespace zido

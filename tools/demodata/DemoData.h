// The demo company of the run command: a working folder of one station with
// a data folder of its own, made from the demo data set of the project
// (demo.txt beside this file) and the lists the program delivers.
//
// The data set is a readable text (UTF-8). A line "[kind]" begins the
// records of one kind (company, cost centres, pay points, own bank accounts,
// employees, standing items, payout accounts, deduction accounts, the
// discount list of the demo's month); '#'
// begins a comment line. A record is either a block of lines
// "member = value", ended by an empty line, or a row of a table: the first
// line with '|' names the members of the columns, every further one is a
// record. Members are those of the record's struct; each value is packed as
// the edit window would take it typed into the field (the field table of the
// record), and members not given keep the field's initial value. The
// section "[tax declarations]" holds blocks of a personal number and the
// keys of that employee's signed taxpayer's declaration, each block the key
// file "prohl<personal number>.dta" as the declaration window saves it.
// The section "[firm parameters]" holds the keys of the company's
// parameters for the statutory forms, the station's key file "FIRMA.PAR".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"

namespace zido {

// The user code of the demo station (its company file "Mzfma01.dta").
inline constexpr std::string_view kDemoUserCode = "01";
// The number of the demo station: not 1 or 2, which new stations that work
// on a copy of the demo's data take first (the number a station offers, and
// the README's two stations), so that they find their numbers free.
inline constexpr std::string_view kDemoStation = "9";
// The company's rate of the statutory accident insurance in per mille, as
// its station keeps it: the lowest of the rates by the employer's activity
// (ordinance 125/1993 Sb.).
inline constexpr std::string_view kDemoAccidentRate = "2.8";
// The file that the data set's discount list stands under until the demo's
// month names it ("Slevy<YY><MM>.dta").
inline constexpr std::string_view kDemoDiscountList = "Slevy.dta";
// The file that the working-time account's lines stand under until the
// demo's month names it ("MZ<MM><YYYY>.dta").
inline constexpr std::string_view kDemoWorkingTimeLines = "MZKPD.dta";
// The settings of the working-time account in the data folder.
inline constexpr std::string_view kDemoWorkingTimeSettings = "MZKPD_PAR.DTA";
// The data folder below the working folder.
inline constexpr std::string_view kDemoDataFolder = "data";

// The content of "data.adr" of the working folder `work` (a path of this
// machine): its data folder.
std::string DemoDataAddress(const std::string& work);

// The packed records of the data set, by the file of the data folder they
// belong to, each file's records in the order of the text.
using DemoFiles = std::map<std::string, std::vector<std::string>>;

// The records of a data set; the refusal names the line and what is wrong.
Result<DemoFiles> ReadDemoSet(std::string_view text);

// The identifiers of the data set checked by the program's own rules: every
// birth number (of the employees, their spouses and children, and in the
// declarations), the IČO of the company, and every bank account; and the
// declarations against the employees: one of every employee whose taxation
// method says he signed it, none of one who did not, and the taxpayer's
// credit only with one. The refusal lists each one that fails.
Status CheckDemoSet(const DemoFiles& files);

// The processing-stage record of the demo: gross wages of the current month
// open (stage "HM", step '0').
std::string DemoStageRecord();

// Makes what is missing of the demo working folder `folder` (created when
// missing): the station's "master.job" (station kDemoStation, user 01, its
// backup drive C:, the accident insurance's rate kDemoAccidentRate),
// "prog.adr" naming `programFolder`, "data.adr" naming the data folder, the
// firm's parameters "FIRMA.PAR" of the data set, and in the data
// folder every file of the data set, the holiday calendar, the processing
// stage and the delivered code lists. A file that is there is never changed,
// so a second run changes nothing. A "data.adr" naming another data folder
// is refused. Returns the names of the files made.
Result<std::vector<std::string>> MakeDemoFolder(const std::string& folder, const std::string& programFolder,
                                                std::string_view demoText);

// The working-time account's lines of the data set as the demo's month of
// the account: fitted to the month by the data folder's calendar, written
// into the account's file of that month, and the account's settings naming
// the months of that calendar year as its period. A file that is there is
// never changed. The maker of the demo folder does the same for its own
// month.
Status PlaceDemoWorkingTimeMonth(std::string_view demoText, int month, int year);

}  // namespace zido

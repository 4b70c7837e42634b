// The main menu's commands that do a little work of their own before they
// hand over to a module of another subsystem: they ask for a period or a
// year and build the file name of that month or year from it, offer a short
// menu of related actions, or let the user check the firm's bank data
// before a bank file is made.
//
// The names and periods are built by the plain functions below (tested
// without a window); the commands gather the answers through the standard
// dialogs and reach the modules through the hand-overs of Prog_handovers.h.
#pragma once

#include <string>
#include <string_view>

#include "social/PremiumOverview.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

// 'MMRR' from the answers of the period form: the month with two digits
// followed by characters 3 and 4 of the year; empty for a month that is
// not 1 to 12. The period itself is kept by the overview pages
// (OverviewPeriod, social/PremiumOverview.h).
std::string OverviewPeriodOf(std::string_view month, std::string_view year);

// Which premium-overview window belongs to a period: the year followed by
// the month, compared as text, picks the rules of the overview; a period
// before the first overview, or between the 2020 overview's months and
// 2021, has none.
enum class PremiumOverview { kNone, k2020, k2021, k2023, k2025 };
PremiumOverview PremiumOverviewFor(std::string_view month, std::string_view year);

// The attendance file of a month, "DOCH" + MM + RR + ".dch": each answer
// cut to 2 characters, read as a whole number and written with two digits.
std::string AttendanceFileName(std::string_view month, std::string_view year);
// The month archive of the gross wages, "mzhm" + YYYY + ".0" + MM, from the
// typed year and month.
std::string JobOrderArchiveName(std::string_view year, std::string_view month);

// The year of the record sheets as typed: read as a whole number, written
// with four digits.
std::string RecordSheetYear(std::string_view answer);
// The files the record sheets of a year work on: the current employee and
// cumulative files for the year of the processing period, the year's
// archives for any other year.
struct RecordSheetFiles {
    std::string employees;
    std::string cumulative;
    std::string sheets;
};
RecordSheetFiles RecordSheetFilesFor(std::string_view year, std::string_view periodYear);

// The character cell at which the sick-leave menu opens: under the button
// that called it, from the button's place in the main window and the main
// window's place on the screen (whole-number divisions by the cell).
struct MenuCell {
    int column = 0;
    int row = 0;
};
MenuCell SickLeaveMenuCell(int buttonLeft, int buttonTop, int windowLeft, int windowTop, const DialogLook& look);

// The command line that starts the suite's table export tool for the
// accounting entries (program folder): the field list and the data file.
std::string TableExportCommandLine();

// Registers the ten commands with the main menu's hand-overs.
void InstallSubmenuCommands();

}  // namespace zido

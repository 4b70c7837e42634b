// The output commands of the main menu for the statistical office and the
// social-security administration: the earnings survey (bIscp) written and
// copied to a drive the user names, the unified monthly employer report
// (bjmhz) built as XML into a named file with the ways of sending it, and
// the editing of the report's item files (BitBtn1).
//
// The survey and report modules do the work; these commands remember the
// output places ("ISCP" and "MZ.PAR"), ask for them, list the survey's
// company data in the report "mi_o" and copy the survey's files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/cp.h"

namespace zido {

class TfSoub;

// The key file of the survey's destination (a bare name: the working folder).
inline constexpr std::string_view kSurveyKeyFile = "ISCP";

// Where the survey's files go: the drive ("A:") and the folder on it.
struct SurveyDestination {
    std::string drive;
    std::string folder;
    bool operator==(const SurveyDestination&) const = default;
};
// The destination of the two answers of the destination form: the first
// letter of the first answer without blanks ('a' when empty), upper-case,
// with ':'; the folder by OutputFolder.
SurveyDestination SurveyDestinationOf(std::string_view driveAnswer, std::string_view folderAnswer);

// The 21 lines of the listing "mi_o" of the survey's company record: each
// label padded to 19 characters and the text of the field in the same place
// (fields 1 to 21; a missing one is empty).
std::vector<std::string> SurveyCompanyLines(const std::vector<std::string>& fieldTexts);

// The three commands (the buttons "ISCP ver.1.8.2025 ", "JMHZ - vytvoření"
// and "Úprava dat pro JMHZ").
void EarningsSurveyCommand();
void UnifiedReportCommand();
void UnifiedItemsCommand();

// Registers the three commands under their hand-overs.
void InstallOutputCommands();

}  // namespace zido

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

// Configuration of the sending choice after the report's XML is built: the
// data box of the social-security administration that receives the report,
// the login page of the public data-box system and the administration's
// e-portal, where the file is sent by hand.
inline constexpr std::string_view kSocialSecurityDataBox = "5ffu6xk";
inline constexpr std::string_view kDataBoxLoginAddress = "https://www.mojedatovaschranka.cz/";
inline constexpr std::string_view kSocialSecurityPortalAddress = "https://eportal.cssz.cz/";

// The key file of the survey's destination (a bare name: the working folder).
inline constexpr std::string_view kSurveyKeyFile = "ISCP";

// A folder as the output places keep it: without blanks, upper-case,
// without a leading '\' and ending in '\'; empty for no folder (also when
// only a '\' was typed: the root of the drive).
std::string OutputFolder(std::string_view answer);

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

// Where the report's XML goes.
struct ReportOutput {
    std::string typed_drive;  // as typed, trailing blanks cut (what "HLJMHZ_disk" keeps)
    std::string folder;       // by OutputFolder (what "HLJMHZ_adres" keeps)
    std::string typed_name;   // as typed, trailing blanks cut (what "HLJMHZ_nazev" keeps)
    std::string name;         // the name, "HL_JMHZ" when blank
    std::string file;         // drive letter ('c' when blank) + ":\" + folder + name without blanks + ".xml"
    bool operator==(const ReportOutput&) const = default;
};
// The output of the three answers of the report's form.
ReportOutput ReportOutputOf(std::string_view driveAnswer, std::string_view folderAnswer, std::string_view nameAnswer);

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

// Where an XML file for an authority goes, and the ways of sending it.
//
// Every filing asks the same three things: the drive, the folder on it and
// the file's name, remembered in the data folder's "MZ.PAR" under the
// filing's own keys (<prefix>_disk, <prefix>_adres, <prefix>_nazev). After
// the file is written the user is offered to send it: through the data box
// of the social-security administration, through its e-portal, or later.
// The program sends nothing itself; it opens the page in the browser.
//
// The data box's identifier and the two public pages are kept in one key
// file of the program folder, "mz8\PODANI.PAR", which every send offer
// reads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zido {

// The program folder's key file of the public addresses, and its keys.
inline constexpr std::string_view kSubmissionKeyFile = "mz8\\PODANI.PAR";
inline constexpr std::string_view kSocialSecurityDataBoxKey = "DS_CSSZ";
inline constexpr std::string_view kDataBoxLoginKey = "DS_prihlaseni";
inline constexpr std::string_view kSocialSecurityPortalKey = "ePortal_CSSZ";
// The value of a key of that file; empty when missing.
std::string SubmissionValue(std::string_view key);

// A folder as the output places keep it: without blanks, upper-case,
// without a leading '\' and ending in '\'; empty for no folder (also when
// only a '\' was typed: the root of the drive).
std::string OutputFolder(std::string_view answer);

// The drive letters present, joined by ",".
std::string JoinedDriveLetters();

// The output file of the three answers.
struct XmlOutput {
    std::string typed_drive;  // as typed, trailing blanks cut (what <prefix>_disk keeps)
    std::string folder;       // by OutputFolder (what <prefix>_adres keeps)
    std::string typed_name;   // as typed, trailing blanks cut (what <prefix>_nazev keeps)
    std::string name;         // the name, `blankName` when blank
    std::string file;         // drive letter ('c' when blank) + ":\" + folder + name without blanks + ".xml"
    bool operator==(const XmlOutput&) const = default;
};
XmlOutput XmlOutputOf(std::string_view driveAnswer, std::string_view folderAnswer, std::string_view nameAnswer,
                      std::string_view blankName);

// One filing's output place.
struct XmlOutputPlace {
    std::string_view keyPrefix;  // "PRVPDPP": PRVPDPP_disk, PRVPDPP_adres, PRVPDPP_nazev
    std::string_view caption;    // of the dialog
    std::string_view shownName;  // offered when no name is kept
    std::string_view blankName;  // the name of a blank answer
};

// Asks for the place (at column 10, row 10; Esc takes the answers shown, as
// F2 does), stores the three keys, makes the folder's last level when it is
// missing. Nothing when the drive is not present: that is said.
std::optional<XmlOutput> AskXmlOutput(const XmlOutputPlace& place);

// The offer after the file is written: the caption names the file, the
// second choice names the way the e-portal takes it ("Načíst přes e-portál
// ČSSZ "); the first opens the data box's login page, the second the
// e-portal.
void OfferSubmission(std::string_view caption, std::string_view portalChoice);

}  // namespace zido

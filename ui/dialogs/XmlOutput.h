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

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/cp.h"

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
    // The attachments chosen: the last three characters of each file's
    // name; attachment n is kept as base64 text in the work file
    // "Priloha<n>" of the current folder.
    std::vector<std::string> attachments;
    bool operator==(const XmlOutput&) const = default;
};
// A blank folder answer is `blankFolder` (none by default).
XmlOutput XmlOutputOf(std::string_view driveAnswer, std::string_view folderAnswer, std::string_view nameAnswer,
                      std::string_view blankName, std::string_view blankFolder = {});

// One filing's output place.
struct XmlOutputPlace {
    std::string_view keyPrefix;  // "PRVPDPP": PRVPDPP_disk, PRVPDPP_adres, PRVPDPP_nazev
    std::string_view caption;    // of the dialog
    std::string_view shownName;  // offered when no name is kept
    std::string_view blankName;  // the name of a blank answer
    // What the filings differ in: the name's prompt, the help of F1, and
    // attachments (none asked when the maximum is 0; the question names the
    // maximum, "<question> Vložit můžete až <n> různých příloh.").
    std::string_view namePrompt = "Název souboru : "_cpv;
    std::function<void(int item, std::string& text)> help = {};
    int maxAttachments = 0;
    std::string_view attachmentQuestion = {};
    // The key of the name when it is not <prefix>_nazev, and the width the
    // offered name is padded and cut to.
    std::string_view nameKey = {};
    std::size_t nameWidth = 70;
    // The folder of a blank answer ("XML"), kept as the folder typed.
    std::string_view blankFolder = {};
    // For a file named after the year it states ("rozu" of "rozu2025"): a
    // kept name of that stem and another year gives way to shownName.
    std::string_view yearNameStem = {};
    // A name that names the file's own period is offered as `shownName`
    // every time and not kept: a name kept would offer one period's name
    // for another. The drive and the folder are kept all the same.
    bool keepName = true;
    // The files the filing writes at the place: the name with each of these
    // extensions (a package also its ".ZIP", a text file ".txt" in place of
    // the ".xml"). An existing one is replaced only when the user says so.
    std::vector<std::string_view> written = {".xml"};
};
// Whether a kept name is the stem followed by a year of four digits.
bool IsYearName(std::string_view kept, std::string_view stem);
// The files a filing writes at its place (the output's file with each
// extension of `written`).
std::vector<std::string> WrittenFiles(const XmlOutput& out, const std::vector<std::string_view>& written);
// The work file of attachment n (1, 2, ...).
std::string AttachmentWorkFile(int n);

// Asks for the place (at column 10, row 10), stores the three keys, makes
// the folder's last level when it is missing. Nothing when the form is left
// with Esc: no key is stored and ShowNothingWritten says so. A drive letter
// the station does not map is said and the data folder's own folder of the
// letter offered (DrivePlaceMapped); declined, the form is shown again with
// the answers typed. Nothing either
// when the drive is not present, or when a file of the place exists and the
// user does not want it replaced (MayReplaceFiles): that is said too. Every
// caller writes nothing without a place. Then, when the place takes
// attachments and the user wants them, the file chooser ("Vyber soubor") is
// shown again after every file taken, until it is left or the maximum is
// reached.
std::optional<XmlOutput> AskXmlOutput(const XmlOutputPlace& place);

// Says that an output the user declined was not made.
void ShowNothingWritten();

// The offer after the file is written: the caption names the file, the
// second choice names the way the e-portal takes it ("Načíst přes e-portál
// ČSSZ "); the first opens the data box's login page, the second the
// e-portal.
void OfferSubmission(std::string_view caption, std::string_view portalChoice);

}  // namespace zido

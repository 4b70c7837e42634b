// The dialogs of the form pages (ui/base/FormPage.h): the calibration of a
// calibration word, the output place of a claim's XML with its attachments,
// the send offer, and the one-time take-over of an older calibration word
// into the calibration file of a page (TfRozmery).
#pragma once

#include <optional>
#include <string_view>

#include "services/cp.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/XmlOutput.h"

namespace zido {

// The attachments the NEMPRI25 schema admits ("priloha" at most 9 times).
inline constexpr int kClaimAttachmentsNempri25 = 9;

// Asks the four values of the word at column 10, row 10 and stores them as
// typed when confirmed; Esc stores nothing. F1 in it runs the help given.
// The words are those of the key file given (MZpar.dta unless named).
void EditClaimPrintCalibration(std::string_view word = "PRILOHA", const DialogHelp& help = NoHelp,
                               std::string_view wordFile = "MZpar.dta");
// The help board of the calibration and of the claims' output place: how
// to move a print that lies too high, too low or aside.
void ShowPrintCalibrationHelp(int item, std::string& text);

// The question before the attachments of a claim (the dialog adds how many
// may be attached).
// clang-format off
inline constexpr std::string_view kClaimAttachmentQuestion = "Vložit přílohu (například Rozhodnutí o dočasné pracovní neschopnosti, lístek na peníze,záznam o úrazu,...?)."_cpv;
// clang-format on

// The output place of a claim (MZ.PAR pril_disk, pril_adres, pril_nazev;
// "pril" when blank) and up to `maxAttachments` attachments.
std::optional<XmlOutput> ClaimXmlFileDialog(int maxAttachments);

// The send offer after a claim's file was written.
void OfferClaimSubmission(std::string_view path);

}  // namespace zido

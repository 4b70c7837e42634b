// The employer's attachment to a benefit claim as the social-security
// administration takes it electronically: the NEMPRI25 file (root NEMPRI,
// version "1.0"), written through the one XML writer from the texts of the
// boxes of a claim's pages, in the order of the published schema:
// dokument, pojistenec, zamestnani, rozhodneObdobi, davka, dalsiSdeleni,
// kontaktPracovnik, platebniSpojeni, prilohy.
//
// The office refuses a file whose required element is empty or a list
// without an item, so a list is written only with items, and a required
// value that the pages leave blank stops the writing with a message naming
// its box; so does every value the published schema (carried inside the
// program) does not allow in its element. No file is written then.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/form.h"
#include "services/common/Result.h"
#include "services/common/xmlschema.h"
#include "services/common/xmlwriter.h"

namespace zido {

inline constexpr std::string_view kNempri25Namespace = "http://schemas.cssz.cz/nem/NEMPRI25";

// The texts of the published schema and of the base types it imports, as
// the build puts them into the program (sickness/schemas).
extern const std::string_view kNempri25Xsd;
extern const std::string_view kNempri25BaseTypesXsd;
// The schema read from them once; the reason when it cannot be read.
const Result<XmlSchema>& Nempri25Schema();

// What the writers read: the claim's pages (first, second, third; a
// two-page claim has no third) and the page of the payment details.
struct NempriPages {
    std::array<const forms::Form*, 3> page{};
    const forms::Form* payment = nullptr;
    const forms::Form* last = nullptr;
};

// The document being written, and the first required value found blank
// (the message that refuses the file), empty while all is well.
struct NempriDocumentState {
    XmlWriter x;
    NempriPages pages;
    std::string refusal;
};

// The parts of the document, in the order they are written.
void WriteNempriHead(NempriDocumentState& d, std::string_view benefit);
void WriteDecisivePeriod(NempriDocumentState& d);
void WriteNemBody(NempriDocumentState& d);
void WritePpmBody(NempriDocumentState& d);
void WriteOppBody(NempriDocumentState& d);
void WriteVpmBody(NempriDocumentState& d);
void WriteDloBody(NempriDocumentState& d);
void WriteOseBody(NempriDocumentState& d);
// The further note and the employer's contact person (last page).
void WriteNempriContact(NempriDocumentState& d);
void WritePaymentDetails(NempriDocumentState& d);
// The attachments (the types of the chosen files; attachment n is the
// base64 text of the work file "Priloha<n>" of the current folder) and the
// closing tags.
void WriteNempriTail(NempriDocumentState& d, const std::vector<std::string>& attachments);

// The whole file of a claim of the benefit ("NEM", "PPM", "OPP", "VPM",
// "DLO", "OSE"); nothing, with the reason in `refusal`, when a required
// value is blank, an attachment cannot be read or there are more
// attachments than the schema admits.
std::optional<XmlWriter> NempriDocument(const NempriPages& pages, std::string_view benefit,
                                        const std::vector<std::string>& attachments, std::string& refusal);

}  // namespace zido

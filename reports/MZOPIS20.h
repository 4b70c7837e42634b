// The certificate of taxable income (menu item 6, report "MZ20", window
// "Potvrzení o zdanitelných příjmech"): for a chosen year the certificates of
// all employees or of those marked in the employee list, one page each,
// followed by their index by name; or, as a preview, the items of the
// unified monthly report that the certificates yield, written into
// "JHZALD" + year + ".DTA" (begun anew at each run) and shown in the item
// window. The cumulative record of the year is read once, one employee
// after another; nothing of the payroll is changed.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "reports/IncomeCertificate.h"
#include "services/common/Result.h"
#include "services/cp.h"

namespace zido {

// The item window of the unified report, as the preview names it when the
// window is not there.
inline constexpr std::string_view kCertificateItemWindow = "Úprava dat pro JMHZ"_cpv;
// The report's font height while it is shown and printed.
inline constexpr int kCertificateFontHeight = 36;

// "JHZALD" + yyyy + ".DTA".
std::string CertificatePreviewFile(int year);

enum class CertificateAction { kCertificates = 1, kPreview = 2 };

struct tCertificateRunChoice {
    int year = 0;
    CertificateAction action = CertificateAction::kCertificates;
    // Who gets a certificate: everybody, or the marked personal numbers;
    // nobody after an Esc in the choice.
    enum class Who { kAll, kMarked, kNobody } who = Who::kAll;
    std::set<std::string> marked;  // personal numbers as the employee file keeps them
};

// The message of a year before its certificates are made (none before 2005).
std::string CertificateYearNote(int year);

// The report "MZ20" of a choice (not shown), with the index, and in the
// preview the item file. A file that cannot be read or written is the
// failure (a preview's item file is then left as it was); a failed sort of
// the index leaves the certificates without their index and is told.
struct tCertificateRunOutcome {
    int printed = 0;
    std::string indexFailure;  // empty: the index printed (or none needed)
};
Result<tCertificateRunOutcome> WriteIncomeCertificates(const tCertificateRunChoice& choice,
                                                       const tCertificatePrintContext& context);

class TfMZOPIS20 {
public:
    // The dialogs, the run, the report shown, the preview's items shown.
    void delej();
};
TfMZOPIS20& fMZOPIS20();

// Today as 'DD.MM.YYYY'.
std::string CertificateTodayLong();

}  // namespace zido

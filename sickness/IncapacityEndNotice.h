// The employer's notice at the end of a temporary incapacity for work
// ("Hlášení zaměstnavatele při ukončení pracovní neschopnosti"): filled
// from the confirmed slip into the station's key file "pril_konec.wrk",
// shown as one form page over the scanned paper form, printed, and written
// as the XML the social-security administration takes (HZUPN20).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "employees/Employee.h"
#include "registers/MzFma.h"
#include "services/common/Result.h"
#include "services/common/keyfiles.h"
#include "services/common/xmlwriter.h"
#include "services/records/SickSlips.h"
#include "ui/base/FormPage.h"

namespace zido {

// The published schema of the notice.
inline constexpr std::string_view kHzupnNamespace = "http://schemas.cssz.cz/nem/HZUPN20";
inline constexpr std::string_view kHzupnVersion = "2020.0";
// The calibration word of the page's print.
inline constexpr std::string_view kIncapacityEndWord = "PRILOHA_KONEC";

// The 33 boxes of the page, in the order they are loaded.
extern const std::vector<std::string_view> kIncapacityEndBoxes;

// What the notice is filled from besides the slip.
struct tIncapacityEndSources {
    std::optional<tCompany> company;
    std::optional<tFirmReportData> office;
    tEmployee employee{};
    std::string returnDay;  // 'DDMMYYYY' the first working day after the slip
    std::string today;      // 'DDMMYYYY'
};
std::vector<KeyFileEntry> IncapacityEndKeys(const tSickSlip2009& slip, const tIncapacityEndSources& src);

// The notice's XML from the values of the boxes, the employee's birth date
// ('DDMMYYYY') and today ('DD.MM.YY'); a date box (the return day, the
// days worked) that holds no day as the page's box takes it (DD.MM.RRRR or
// DDMMRRRR) is refused with a message naming it as `names` name the page's
// boxes, and so is a value that the claim attachment's schema would refuse
// in the claim's element of the same meaning (the notice refuses what the
// claim refuses).
using BoxValue = std::function<std::string(std::string_view box)>;
Result<XmlWriter> HzupnDocument(const BoxValue& box, std::string_view birthDate, std::string_view today,
                                const XmlBoxNames& names = {});

class Tfmznem_konec : public TfFormPage {
public:
    Tfmznem_konec();

    // Shows the page modally, its boxes loaded from the key file; the
    // employee's birth date goes into the XML.
    void Open(std::string_view birthDate);
    // Every box from its key of "pril_konec.wrk" (a missing key empties it).
    void LoadNotice();
    // The text of the direct child of the name (any Tag); nothing else.
    void SetTextByName(std::string_view name, std::string_view value);
    std::string Value(std::string_view name) const;
    void PrintNotice();
    // "Vytvoř XML": the output place, the file, the send offer.
    void WriteXml();

    forms::Button& Button2;  // "Tisk do formuláře"
    forms::Button& bxml;     // "Vytvoř XML"

private:
    void FormActivate();
    void PickDate(std::string_view box);

    std::string birthDate_;
    bool opening_ = false;
};

Tfmznem_konec& fmznem_konec();

// The whole prefill of a confirmed slip, then the page.
void PrefillEndOfIncapacityNotice(const tSickSlip2009& slip);

// Registers the prefill under its hand-over.
void InstallIncapacityEndNotice();

}  // namespace zido

// The links window "ODKAZY NA UŽITEČNÉ INFORMACE" (Tfinfo_odkazy): a column
// of buttons, each opening a page of an authority or an information site in
// the station's browser. Nothing waits for the browser.
//
// The addresses are configuration: the one table below names every page
// the buttons open, so that a page that moves is changed in one place.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/forms/form.h"
#include "platform/forms/look.h"

namespace zido {

namespace info_page {
// The labour ministry's pages of the unified monthly employer report with
// its technical documentation.
inline constexpr std::string_view kJmhzDocumentation = "https://jmhz.mpsv.cz/";
// On-line wage calculators.
inline constexpr std::string_view kWageCalculators = "https://www.kurzy.cz/kalkulacka/";
inline constexpr std::string_view kLabourMinistry = "https://www.mpsv.cz/";
inline constexpr std::string_view kTaxAdministration = "https://financnisprava.gov.cz/";
// The social-security administration's pages on pension insurance, with
// the employers' duties in it.
inline constexpr std::string_view kPensionInsuranceEmployers = "https://www.cssz.cz/web/cz/duchodove-pojisteni";
// The methodological guide to the pension-insurance record sheets is
// published on this page (the document's own address changes with each
// edition).
inline constexpr std::string_view kRecordSheetGuide = "https://www.cssz.cz/web/cz/evidencni-list-duchodoveho-pojisteni";
inline constexpr std::string_view kHealthInsurerPayers = "https://www.vzp.cz/platci";
inline constexpr std::string_view kKooperativa = "https://www.koop.cz/";
inline constexpr std::string_view kEntrepreneurEmployees = "https://www.podnikatel.cz/zamestnanci-a-personalistika/";
inline constexpr std::string_view kFreeLegalAdvice = "https://www.bezplatnapravniporadna.cz/";
inline constexpr std::string_view kBusinessTemplates = "https://business.center.cz/business/vzory/";
inline constexpr std::string_view kPayrollInformation = "https://www.vyplata.cz/";
// Deductions from wages for enforcement and insolvency.
inline constexpr std::string_view kDeductionCalculator = "https://www.kurzy.cz/kalkulacka/srazky-ze-mzdy/";
inline constexpr std::string_view kPublicPortalCitizens = "https://portal.gov.cz/obcan";
inline constexpr std::string_view kTaxFilingPortal = "https://adisspr.mfcr.cz/pmd/";
inline constexpr std::string_view kDataBoxLogin = "https://www.mojedatovaschranka.cz/as/login";
}  // namespace info_page

// What a button of the window is: the picture button of the report, plain
// buttons, and coloured buttons (TColorButton).
enum class LinkButtonKind { kPicture, kPlain, kColoured };

struct InfoLink {
    std::string_view button;
    std::string_view caption;
    LinkButtonKind kind;
    std::optional<forms::Colour> text_colour;  // nothing: the button's own
    std::string_view address;
};

// The buttons of the window, top to bottom.
std::span<const InfoLink> InfoLinks();

class Tfinfo_odkazy : public forms::Form {
public:
    Tfinfo_odkazy();
};

// The one links window of the program.
Tfinfo_odkazy& finfo_odkazy();

// Gives the main menu its three information windows: the links window
// (shown modally), "Informace pro rok 2026" and "Informace k JMHZ" (shown
// without waiting).
void InstallInfoWindows();

}  // namespace zido

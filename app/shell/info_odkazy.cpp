// The links window: its buttons, their colours and the pages they open;
// and the registration of the information windows with the main menu.
#include "app/shell/info_odkazy.h"

#include "platform/forms/button.h"
#include "platform/os/process.h"
#include "services/cp.h"
#include "ui/base/ColorButton.h"
#include "ui/base/FormHelpers.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"
#include "app/shell/mzinfo2026.h"
#include "app/shell/mzinfoJMHZ.h"

namespace zido {

using namespace forms;

namespace {

// These two values put blue in the highest byte and red in the lowest, which is what makes them
// teal and maroon; with red first, 0x000080 would come out navy.
constexpr Colour kTeal = 0x808000;
constexpr Colour kMaroon = 0x000080;
// The desktop's colour as the screen shows it around the windows.
constexpr Colour kDesktopColour = kBlack;

using enum LinkButtonKind;
namespace page = info_page;

// The order here is the order on screen, since the constructor walks the table from the top. Two
// entries may share an address, as the ministry of finance and the tax administration do.
constexpr InfoLink kLinks[] = {
    {"bJMHZ", "JMHZ - informace k vyplnění a vše o něm"_cpv, kPicture, kGreen, page::kJmhzDocumentation},
    {"Button1", "UŽITEČNÉ INFO KE MZDÁM, KALKULAČKY"_cpv, kPlain, std::nullopt, page::kWageCalculators},
    {"ColorButton1", "Mini.práce a soc.věcí"_cpv, kColoured, kRed, page::kLabourMinistry},
    {"ColorButton2", "Min. financí"_cpv, kColoured, kRed, page::kTaxAdministration},
    {"ColorButton11", "Finanční správa"_cpv, kColoured, kRed, page::kTaxAdministration},
    {"ColorButton3", "ČSSZ"_cpv, kColoured, kGreen, page::kPensionInsuranceEmployers},
    {"ColorButton4", "ELDP -metodická pomůcka"_cpv, kColoured, kTeal, page::kRecordSheetGuide},
    {"ColorButton5", "VZP", kColoured, kNavy, page::kHealthInsurerPayers},
    {"ColorButton6", "KOOPERATIVA", kColoured, kDesktopColour, page::kKooperativa},
    {"ColorButton7", "PODNIKATEL - přehledné info, poradna, diskuze"_cpv, kColoured, std::nullopt,
     page::kEntrepreneurEmployees},
    {"ColorButton8", "Bezplatná právní poradna"_cpv, kColoured, std::nullopt, page::kFreeLegalAdvice},
    {"ColorButton9", "Business center - formuláře, zákony, diskuze"_cpv, kColoured, std::nullopt,
     page::kBusinessTemplates},
    {"ColorButton10", "Vyplata - info. pro zaměstnavatele,zam. a OSVČ"_cpv, kColoured, std::nullopt,
     page::kPayrollInformation},
    {"bexekuce", "Exekuce - kalkulačka"_cpv, kPlain, std::nullopt, page::kDeductionCalculator},
    {"ColorButton12", "Portál veřejné správy"_cpv, kColoured, kMaroon, page::kPublicPortalCitizens},
    {"ColorButton13", "Daňový portál"_cpv, kColoured, kMaroon, page::kTaxFilingPortal},
    {"ColorButton14", "Datové schránky"_cpv, kColoured, kMaroon, page::kDataBoxLogin},
};

// The column of buttons: one every 37 pixels, two rows of cells apart.
constexpr int kButtonLeft = 8;
constexpr int kButtonTop = 6;
// The step exceeds the height by 7, which is the gap between neighbours. The last of the 17
// buttons starts at 6 + 16 * 37 = 598 and ends at 628.
constexpr int kButtonStep = 37;
constexpr int kButtonHeight = 30;

// Creates the button on the form and leaves caption, place and click handler to the constructor,
// which treats both button classes alike through the returned Button reference. Without a text
// colour the button keeps its own.
Button& MakeButton(Form& form, const InfoLink& link) {
    if (link.kind != kColoured) {
        Button& b = form.Add<Button>(std::string(link.button));
        // The bold caption is set inside this branch too, so a picture entry without a colour
        // would stay in the normal weight.
        if (link.text_colour) {
            Font font = b.GetFont();
            font.colour = *link.text_colour;
            // The picture button of the report carries a bold caption.
            font.bold = link.kind == kPicture;
            // The font was changed in a local copy, so it has to be handed back to take effect.
            b.SetFont(font);
        }
        return b;
    }
    TColorButton& b = form.Add<TColorButton>(std::string(link.button));
    if (link.text_colour) b.SetForeColor(*link.text_colour);
    return b;
}

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run.
std::span<const InfoLink> InfoLinks() { return kLinks; }

Tfinfo_odkazy::Tfinfo_odkazy() : Form("finfo_odkazy") {
    SetCaption("ODKAZY NA UŽITEČNÉ INFORMACE"_cp);
    // The size comes first because the loop takes the button width from ClientWidth(). The height
    // is fixed and does not grow with the table: another entry would end at 665, so the 672 has to
    // be raised with it.
    SetBounds(330, 40, 362, 672);
    CloseOnEscape(*this);
    int top = kButtonTop;
    for (const InfoLink& link : kLinks) {
        Button& b = MakeButton(*this, link);
        b.SetCaption(std::string(link.caption));
        b.SetBounds(kButtonLeft, top, ClientWidth() - 2 * kButtonLeft, kButtonHeight);
        // The handler keeps a copy of this view, not the text. That holds because the addresses
        // are string constants; addresses built at run time would need a std::string here.
        std::string_view address = link.address;
        b.OnClick([address] { os::OpenInBrowser(address); });
        top += kButtonStep;
    }
}

Tfinfo_odkazy& finfo_odkazy() {
    // Built on the first call and reused afterwards, so reopening shows the same window object.
    static Tfinfo_odkazy window;
    return window;
}

void InstallInfoWindows() {
    // The registry receives functions, not windows, and each window is constructed when its
    // function first runs. The explicit Form* return type gives all three the same signature
    // although their window classes differ.
    Modules().Register(handover::kInfoLinks, []() -> Form* { return &finfo_odkazy(); });
    Modules().Register(handover::kInfo2026, []() -> Form* { return &fmzinfo2026(); });
    Modules().Register(handover::kInfoJmhz, []() -> Form* { return &fmzinfoJMHZ(); });
}

}  // namespace zido

/*
 * Builds the payroll menu window from one table of buttons and keeps it fitted to a screen
 * measured in character cells. The constructor creates the controls, has the commands wired and
 * lays the window out; LayOut then runs again on show and on a change of screen size. LayOut turns
 * the table's pixel positions into cell places, and PlaceButtons moves the buttons to them for the
 * current scroll row. The table, the places in layout_ and the items given to LayOutMenu share one
 * index, so their order has to stay the same. Free functions give other code the current window
 * through a single pointer.
 */
#include "app/shell/Prog.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/forms/application.h"

#include "services/common/ModuleRegistry.h"
#include "services/cp.h"

namespace zido {

namespace {

// Not owned: the constructor sets it and the destructor of the same window clears it, so it is
// null whenever no menu exists.
TForm1* g_form1 = nullptr;

constexpr int kClientWidth = 1129;
constexpr int kClientHeight = 529;
constexpr int kButtonWidth = 161;
constexpr int kWideButtonWidth = 171;
constexpr int kButtonHeight = 25;
constexpr int kColumn1 = 24, kColumn2 = 200, kColumn3 = 388, kColumn4 = 570;
// The screen the menu is laid out to while no application shows it: the
// panel's own window in character cells.
constexpr forms::ScreenSize kPanelScreen = {142, 31};
// "Nastavené období : MM/YYYY"
constexpr int kPeriodLabelLength = 26;

// The look chooses only the font in BuildPanel; the button face has the same colour for each of
// them.
enum class Look {
    kPlain,
    kMonthStep,  // the three bold buttons of the monthly run
    kBlue,       // the payroll parameters
    kRed,        // the information of the year
};

// One row of the panel, in pixels. LayOutMenu receives left and top but not width and height,
// which hold only until PlaceButtons gives the button the size of its cells. The name is the key
// for MenuButton, ScrollToButton and the layout of the focused button, so it has to be unique. The
// visible flag is just the starting state; later layouts ask the button itself.
struct ButtonSpec {
    std::string_view name;
    std::string_view caption;
    int left, top, width, height;
    Look look = Look::kPlain;
    bool visible = true;
};

// The panel, in the order of the focus chain: the columns top to bottom,
// then the buttons of the corners.
constexpr ButtonSpec kPanel[] = {
    // Column 1.
    {"Button2", "Pracovnici", kColumn1, 100, kButtonWidth, kButtonHeight},
    {"Bpr_dod", "Doplnění údajů zam.pro JMHZ"_cpv, 26, 131, kButtonWidth, kButtonHeight},
    {"Button4", "Pŕíplatky, srážky, slevy z daně"_cpv, kColumn1, 162, kButtonWidth, kButtonHeight},
    {"Button3", "Konta pro výplaty"_cpv, kColumn1, 194, kButtonWidth, kButtonHeight},
    {"BHM", "Hrubé mzdy a náhrady"_cpv, kColumn1, 225, kButtonWidth, kButtonHeight, Look::kMonthStep},
    {"bSleva", "Pracovníci pro slevu soc.poj."_cpv, kColumn1, 256, kButtonWidth, kButtonHeight},
    {"BCM", "Čisté mzdy"_cpv, kColumn1, 287, kButtonWidth, kButtonHeight, Look::kMonthStep},
    {"bMZZAL", "Zálohy mezd"_cpv, kColumn1, 318, kButtonWidth, kButtonHeight},
    {"bkonto_prac_doby", "KONTO PRACOVNÍ DOBY"_cpv, kColumn1, 348, kButtonWidth, kButtonHeight},
    {"bTisky", "Tisky", 44, 410, 95, kButtonHeight},
    {"bZabDat", "Zabezpečení dat"_cpv, 16, 442, kButtonWidth, kButtonHeight},
    {"bObnovaDat", "Obnova dat", 16, 472, kButtonWidth, kButtonHeight},
    // Column 2.
    {"BOIC", "OIČ do pracovníků"_cpv, kColumn2, 66, kWideButtonWidth, kButtonHeight},
    {"BNR", "Přenos mezd do nárustu"_cpv, kColumn2, 100, kWideButtonWidth, kButtonHeight, Look::kMonthStep},
    {"bjmhz", "JMHZ - vytvoření"_cpv, kColumn2, 131, kWideButtonWidth, kButtonHeight},
    {"BMzOdv", "Odvody z mezd", kColumn2, 162, kWideButtonWidth, kButtonHeight},
    {"bodvcz", "Odvody SZP do jiných zemí"_cpv, kColumn2, 194, kWideButtonWidth, kButtonHeight},
    {"bsocpoj", "Přehl.o výši poj.a vypl.dávkách"_cpv, kColumn2, 225, kWideButtonWidth, kButtonHeight},
    {"bVPDPP", "Výkaz příjmů - dohody o prov.práce"_cpv, kColumn2, 256, kWideButtonWidth, kButtonHeight},
    {"bzdravpoj", "Přehled pro ZP (grafický)"_cpv, kColumn2, 287, kWideButtonWidth, kButtonHeight},
    {"duc25", "Účetnictví z mezd"_cpv, kColumn2, 318, kWideButtonWidth, kButtonHeight},
    {"bMF5241", "Žádost o poukázání ..."_cpv, kColumn2, 348, kWideButtonWidth, kButtonHeight},
    {"bNempoj", "Oznámení o nástupu do zam./skon."_cpv, kColumn2, 379, kWideButtonWidth, kButtonHeight},
    {"bhroz", "Hromadné oznámení pro ZP"_cpv, kColumn2, 410, kWideButtonWidth, kButtonHeight},
    {"Bpotvrzdrm", "Potvrzení druhého z manželů"_cpv, kColumn2, 442, kWideButtonWidth, kButtonHeight},
    {"burprace", "Potvrzení pro úřad práce"_cpv, kColumn2, 472, kWideButtonWidth, kButtonHeight},
    // Column 3.
    {"bobnovaJMHZ", "Zabezpečení aktuálních  dat a Obnova dat jen pro účely JMHZ"_cpv, kColumn3, 66, 343,
     kButtonHeight},
    {"BMZPru", "Průměry"_cpv, kColumn3, 100, kButtonWidth, kButtonHeight},
    {"bMzOpisy", "Přehledy, opisy"_cpv, kColumn3, 131, kButtonWidth, kButtonHeight},
    {"bdochazka", "Docházka"_cpv, kColumn3, 162, kButtonWidth, kButtonHeight},
    {"bmzel", "Evidenční listy"_cpv, kColumn3, 194, kButtonWidth, kButtonHeight},
    {"bMZROZU", "Roční vyúčtování daní"_cpv, kColumn3, 225, kButtonWidth, kButtonHeight},
    {"bMzNaroky", "Nároky na dovolenou"_cpv, kColumn3, 256, kButtonWidth, kButtonHeight},
    {"bzaldan", "Správa zálohové daně"_cpv, kColumn3, 287, kButtonWidth, kButtonHeight},
    {"bprohlkdani", "Prohlášení k dani "_cpv, kColumn3, 379, kButtonWidth, kButtonHeight},
    {"Bzadostrozu", "Žádost o roční zúčt.záloh"_cpv, kColumn3, 410, kButtonWidth, kButtonHeight},
    {"Button5", "ZŠ - platové postupy,pracovní úvazky"_cpv, kColumn3, 442, 195, kButtonHeight},
    // Column 4.
    {"bMZPar", "Parametry", 618, 14, 113, kButtonHeight, Look::kBlue},
    {"BitBtn1", "Úprava dat pro JMHZ"_cpv, 740, 68, 137, kButtonHeight},
    {"Bplankal", "Plánovací kalendář"_cpv, kColumn4, 100, kButtonWidth, kButtonHeight},
    {"bvycisti_psk", "Vyčisti účty pro srážky"_cpv, kColumn4, 131, kButtonWidth, kButtonHeight},
    {"bMZOprNar", "Oprava nárustových ML"_cpv, kColumn4, 162, kButtonWidth, kButtonHeight},
    {"bMZOprNeml", "Evidence nem.lístků a náhrad"_cpv, kColumn4, 194, kButtonWidth, kButtonHeight},
    {"bIscp", "ISCP ver.1.8.2025 ", kColumn4, 225, kButtonWidth, kButtonHeight},
    {"bmzsoudy", "Platby - soudy", kColumn4, 256, kButtonWidth, kButtonHeight},
    {"bzakran", "Zakázky - limity"_cpv, kColumn4, 287, kButtonWidth, kButtonHeight},
    {"bmzoprhm", "Opr.zakázky v HM"_cpv, kColumn4, 318, kButtonWidth, kButtonHeight},
    {"bBanky", "Data pro ČS a.s."_cpv, kColumn4, 348, kButtonWidth, kButtonHeight},
    {"bIPB", "Disketa pro ČSOB"_cpv, kColumn4, 379, kButtonWidth, kButtonHeight},
    {"bml373", "Výstup pro spoření"_cpv, kColumn4, 410, kButtonWidth, kButtonHeight},
    // Top left.
    {"BitBtn2", "INFORMACE 2026", 4, 0, 185, 32, Look::kRed},
    {"binfo", "Informace-odkazy včetně JMHZ"_cpv, 4, 34, 185, 29},
    {"BitJMHZinfo", "JMHZ info ke zpracování"_cpv, 4, 66, 185, 25},
    // Bottom right.
    {"bhelp", "F1-help nebo pravé tl.myši"_cpv, 606, 476, 131, 19},
    {"bpruvodce", "Ctrl+F1-průvodce"_cpv, 646, 500, 91, 19},
    // Shown by Ctrl + right click on the background.
    {"bGDPR", "bGDPR", 440, 348, 75, 25, Look::kPlain, false},
};

}  // namespace


TForm1& Form1() {
    if (!g_form1) throw std::logic_error("the main window does not exist");
    return *g_form1;
}

TForm1* MainWindowIfAny() { return g_form1; }

// Without a window the name itself is returned, so a message can still say which command was
// meant. With a window, a name that is not in the menu ends in the std::logic_error of MenuButton.
std::string MenuCaption(std::string_view button) {
    if (g_form1) return g_form1->CaptionOf(button);
    return std::string(button);
}

// The order of the steps matters: LayOut looks up every button of the table and PlaceButtons uses
// scroll_bar_, and BuildPanel creates both. The bounds and client size set first are replaced by
// the screen's size at the end of that first LayOut.
TForm1::TForm1() : forms::Form("Form1"), Label1(Add<forms::Label>("Label1")), lobdobi(Add<forms::Label>("lobdobi")) {
    SetCaption("ZIDO 2026");
    SetBounds(0, 0, 0, 0);
    SetClientSize(kClientWidth, kClientHeight);
    SetKeyPreview(true);
    BuildPanel();
    WireCommands();
    LayOut();
    OnShow([this] { LayOut(); });
    OnScreenResize([this] { LayOut(); });
    OnActivate([this] { FormActivate(); });
    OnClose([this](forms::CloseAction&) { FormClose(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) { FormKeyDown(key, shift); });
    OnKeyPress([this](char& ch) { FormKeyPress(ch); });
    OnMouseDown([this](forms::MouseButton button, forms::ShiftState shift, int, int) { FormMouseDown(button, shift); });
    // Set after the panel is built, so Form1 and MenuCaption cannot reach a window whose buttons
    // do not exist yet.
    g_form1 = this;
    Modules().Register(handover::kShowPeriodLabel, [this](const std::string& label) { lobdobi.SetCaption(label); });
}

// The registered period operation holds this window's pointer, so it has to go with the window. If
// a later window has taken over g_form1, nothing is removed, because the registration then belongs
// to that one.
TForm1::~TForm1() {
    if (g_form1 == this) {
        g_form1 = nullptr;
        Modules().Remove(handover::kShowPeriodLabel.name);
    }
}

// Creates the controls in table order, which also becomes the tab order; a hidden button takes its
// number too. The positions given to the title and the period label here last only until LayOut
// moves them to the first two rows.
void TForm1::BuildPanel() {
    forms::Font title;
    title.name = "Times New Roman";
    title.size = 14;
    title.bold = true;
    title.colour = forms::kBlue;
    Label1.SetFont(title);
    Label1.SetCaption(" M Z D Y  2026 - ver.27.8.2026");
    Label1.SetLeft(230);
    Label1.SetTop(6);
    forms::Font period;
    period.size = 10;
    lobdobi.SetFont(period);
    lobdobi.SetLeft(306);
    lobdobi.SetTop(38);

    int order = 0;
    for (const ButtonSpec& place : kPanel) {
        forms::Button& b = Add<forms::Button>(std::string(place.name));
        b.SetCaption(std::string(place.caption));
        b.SetBounds(place.left, place.top, place.width, place.height);
        // Buttons keep their own face whatever the window's background.
        b.SetColor(forms::kButtonFace);
        b.SetTabOrder(order++);
        b.SetVisible(place.visible);
        forms::Font font;
        switch (place.look) {
            case Look::kPlain:
                break;
            case Look::kMonthStep:
                font.size = 10;
                font.bold = true;
                break;
            case Look::kBlue:
                font.colour = forms::kBlue;
                break;
            case Look::kRed:
                font.name = "Times New Roman";
                font.size = 12;
                font.bold = true;
                font.colour = forms::kRed;
                break;
        }
        b.SetFont(font);
        // A button reached by the keys scrolls into view.
        b.OnEnter([this, name = place.name] { ScrollToButton(name); });
    }
    scroll_bar_ = &Add<forms::ScrollBar>("sbMenu");
    // Kept out of the tab chain, so the keys move among the buttons only.
    scroll_bar_->SetTabStop(false);
    scroll_bar_->SetVisible(false);
    scroll_bar_->OnChange([this] {
        // PlaceButtons sets the bar's range and position itself; a change reported from there must
        // not start another placing.
        if (placing_) return;
        scroll_ = std::clamp(scroll_bar_->Position(), 0, layout_.MaxScroll());
        PlaceButtons();
    });
}

// Works out the places afresh and then repairs the scroll: first into the new range, then so that
// the focused button is in view. PlaceButtons comes last because it needs both the places and the
// final scroll row.
void TForm1::LayOut() {
    const forms::Application* app = forms::CurrentApplication();
    const forms::ScreenSize screen = app ? app->Screen() : kPanelScreen;
    std::vector<MenuItem> items;
    items.reserve(std::size(kPanel));
    for (const ButtonSpec& place : kPanel) {
        // Caption and visibility come from the live button, not the table, so a button shown or
        // hidden while the program runs is laid out as it is now.
        const forms::Button& b = MenuButton(place.name);
        items.push_back({place.left, place.top, forms::StripAccelerator(b.Caption()), b.Visible()});
    }
    // The period text can change through the registered operation without a new layout, so room
    // for 26 characters is kept even while the label is empty; a caption of 30 would get 30.
    const int period = std::max(kPeriodLabelLength, static_cast<int>(lobdobi.Caption().size()));
    layout_ = LayOutMenu(screen, items, static_cast<int>(Label1.Caption().size()), period);
    SetBounds(0, 0, screen.cols * forms::kCellWidth, screen.rows * forms::kCellHeight);
    Label1.SetLeft(layout_.title_col * forms::kCellWidth);
    Label1.SetTop(0);
    lobdobi.SetLeft(layout_.period_col * forms::kCellWidth);
    lobdobi.SetTop(forms::kCellHeight);
    // A larger screen can leave fewer rows to scroll, and the old scroll row would then lie past
    // the end.
    scroll_ = std::clamp(scroll_, 0, layout_.MaxScroll());
    if (forms::Control* focused = ActiveControl()) {
        for (std::size_t i = 0; i < std::size(kPanel); ++i)
            if (kPanel[i].name == focused->Name()) scroll_ = layout_.ScrollToShow(layout_.places[i], scroll_);
    }
    PlaceButtons();
}

// Moves the buttons for the present scroll_ without computing the layout again. A button with an
// empty place is skipped and keeps its previous bounds.
void TForm1::PlaceButtons() {
    placing_ = true;
    const int cw = forms::kCellWidth, ch = forms::kCellHeight;
    for (std::size_t i = 0; i < std::size(kPanel); ++i) {
        const forms::CellRect& place = layout_.places[i];
        if (place.Empty()) continue;
        // Rows count from 0, so client.rows is the first row below the window. With a band
        // starting at row 3 and a scroll of 4, a button at place row 10 stands in window row 3 +
        // 10 - 4 = 9.
        const int row = layout_.InView(place, scroll_) ? layout_.band_top + place.row - scroll_ : layout_.client.rows;
        MenuButton(kPanel[i].name).SetBounds(place.col * cw, row * ch, place.cols * cw, place.rows * ch);
    }
    scroll_bar_->SetVisible(layout_.scrolls);
    scroll_bar_->SetBounds((layout_.client.cols - 1) * cw, layout_.band_top * ch, cw, layout_.band_rows * ch);
    // The range is set before the position, so that the position is judged against the new maximum
    // and not the one of the previous layout.
    scroll_bar_->SetMax(layout_.MaxScroll());
    // A page leaves one row of the previous view visible: a band of 20 rows moves by 19. The lower
    // limit of 1 keeps a band of a single row moving.
    scroll_bar_->SetLargeChange(std::max(1, layout_.band_rows - 1));
    scroll_bar_->SetPosition(scroll_);
    placing_ = false;
}

// Runs when a button gets the focus. If the scroll would not change, it returns without moving any
// control; an unknown name or an empty place does nothing.
void TForm1::ScrollToButton(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kPanel); ++i) {
        if (kPanel[i].name != name || layout_.places[i].Empty()) continue;
        const int scroll = layout_.ScrollToShow(layout_.places[i], scroll_);
        if (scroll == scroll_) return;
        scroll_ = scroll;
        PlaceButtons();
        return;
    }
}

// Fails loudly on a wrong name, since the names are plain strings that the compiler cannot check
// against the table.
forms::Button& TForm1::MenuButton(std::string_view name) const {
    auto* b = Find<forms::Button>(name);
    if (!b) throw std::logic_error("the menu has no button " + std::string(name));
    return *b;
}

std::string TForm1::CaptionOf(std::string_view button) const {
    return forms::StripAccelerator(MenuButton(button).Caption());
}

// An unknown name throws here as well. When the button takes the focus, its OnEnter handler brings
// it into view.
void TForm1::FocusButton(std::string_view name) { MenuButton(name).SetFocus(); }

}  // namespace zido

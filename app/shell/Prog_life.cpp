// The main window's life: the start-up work of its first activation, the
// period shown at every activation (and looked at again while it cannot be
// read), the shut-down, its keys and mouse, and the help of the menu
// buttons.
#include <functional>

#include "services/action_scope.h"
#include "services/common/Error.h"
#include "services/common/command.h"
#include "services/common/fieldlists.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/uClient.h"
#include "services/cp.h"
#include "services/scope_exit.h"
#include "app/shell/Prog.h"
#include "app/shell/Prog_rules.h"
#include "ui/base/Manual.h"

namespace zido {

namespace {

// The keep-alive timer looks at the lock-server client this often; the
// client itself sends every 10 seconds.
constexpr int kKeepAliveLookMs = 1000;
// How often the period that cannot be read and the releases of locks owed
// to a lock table are looked at again.
constexpr int kLookAgainMs = 1000;

// Light text on a dark background, dark text on a light one.
bool Dark(forms::Colour c) {
    return forms::RedOf(c) * 299 + forms::GreenOf(c) * 587 + forms::BlueOf(c) * 114 < 128 * 1000;
}

void ShowHelp(std::string_view file, std::string_view topic) {
    if (const auto* show = Modules().Find(handover::kShowHelpTopic)) {
        (*show)(file, topic);
        return;
    }
    // Without the help window a help file that exists cannot be shown yet;
    // a missing one shows nothing, as the help window itself would do.
    if (FileSizeRetry(ProgPath(std::string(file) + ".hlp")) > 0) ShowNotAvailable("Nápověda"_cp);
}

}  // namespace

void TForm1::FormActivate() {
    if (first_activation_) {
        first_activation_ = false;
        // An activation is not an event of the loop, whose error box would
        // show a failure that ends an action: it is shown here and the menu
        // stays. The windows the start-up shows (the lock server's
        // messages, the rights message) activate the main window again when
        // they close; the start-up itself decides what follows.
        starting_ = true;
        // The start is one action: what it meets at each of its steps is
        // told once.
        ActionScope action;
        try {
            FirstActivation();
        } catch (const ActionFailed& failure) {
            starting_ = false;
            TellActionFailed(failure);
        }
        starting_ = false;
        return;
    }
    // The windows the shut-down shows (a protocol that cannot be written)
    // activate the main window again as they close: nothing is read for a
    // window that is going.
    if (starting_ || closing_) return;
    FormPaint();
}

void TForm1::RunAction(const std::function<void()>& command) {
    // However the command ends, a release it left owed is looked at again
    // while the menu waits.
    ScopeExit lookAgain([this] { KeepLookingAgain(); });
    CommandScope scope;
    command();
}

void TForm1::KeepLookingAgain() {
    const bool waits = !closing_ && (period_unknown_ || OwedReleaseCount() > 0);
    if (!waits) {
        LookAgain.Stop();
        return;
    }
    if (LookAgain.Enabled()) return;
    LookAgain.SetInterval(kLookAgainMs);
    LookAgain.OnTimer([this] {
        if (OwedReleaseCount() > 0) MakeOwedReleases();
        // The repaint shows the period once it can be read; it tells nothing.
        if (period_unknown_) FormPaint();
        KeepLookingAgain();
    });
    LookAgain.Start();
}

void TForm1::FirstActivation() {
    // The start is a command of its own: what it locks goes with it.
    CommandScope start;
    const StationSettings& settings = Settings();
    if (!settings.LockServerAddress.empty()) {
        if (fClient().Connect() != 0) {
            // The client has said why; the program ends here.
            Close();
            return;
        }
        KeepAlive.SetInterval(kKeepAliveLookMs);
        KeepAlive.OnTimer([] { fClient().Tick(); });
        KeepAlive.Start();
    }
    // A step that fails shows why and the next one still runs: above all
    // the user's rights must be applied whatever happened before them.
    const std::function<void()> steps[] = {
        [this, &settings] { SetCaption(MainCaption(settings.UserCode)); },
        [this] { ApplyBackground(static_cast<forms::Colour>(StrToIntLoose(ParGet("par\\sys.par", "Pozadi8")))); },
        [] { WriteProtocol("* START - Zido"); },
        // Window geometry that an installation may carry in its program folder.
        [] { EraseFiles(ProgPath("\\mz8\\par\\okna2.par")); },
        // The start is an action: a period it cannot read is told, once.
        [this] {
            next_step_hint_ = 0;
            ShowPeriod(ReadStageTold());
        },
        [this] { MenuButton("bzaldan").SetEnabled(ParGet(DataPath("MZ.par"), "ZALDAN") == "A"); },
        [this] { ApplyUserRights(); },
        [this] {
            MenuButton("duc25").SetVisible(!AccountingButtonHidden(JobGet("FJ")));
            LayOut();
        },
        // The health insurers' code list in its current layout. Without the
        // field lists in the program folder there is no older layout known to
        // convert from, and the list is taken as it is.
        [] {
            const std::string older = ProgPath("\\dlib\\zdravpoj.pol"), current = ProgPath("\\dlib\\zdrp.pol");
            if (FileSizeRetry(DataPath("zdravpoj.dta")) > 0 && FileSizeRetry(older) >= 2 && FileSizeRetry(current) >= 2)
                ConvertByPol("zdravpoj.dta", "", older, current);
        },
    };
    for (const auto& step : steps) {
        try {
            step();
        } catch (const ActionFailed& failure) {
            TellActionFailed(failure);
        }
    }
}

void TForm1::ApplyBackground(forms::Colour background) {
    SetColor(background);
    forms::Font title = Label1.GetFont();
    title.colour = Dark(background) ? forms::MakeColour(0, 255, 255) : forms::kBlue;
    Label1.SetFont(title);
    forms::Font period = lobdobi.GetFont();
    period.colour = Dark(background) ? forms::kWhite : forms::kBlack;
    lobdobi.SetFont(period);
}

void TForm1::ApplyUserRights() {
    UserRights rights = RightsOf(JobGet("CTENI"), JobGet("ZIDO"));
    if (rights == UserRights::kFull) return;
    for (std::string_view name : RestrictedButtons()) MenuButton(name).SetEnabled(false);
    if (rights == UserRights::kBlocked)
        for (std::string_view name : BlockedExtraButtons()) MenuButton(name).SetEnabled(false);
    ShowMessage(NoRightsText());
}

void TForm1::FormPaint() {
    // Every message box that closes activates the main window and so
    // repaints it: a failure told here would come back after each of them.
    try {
        ShowPeriod(GlanceAtStage());
    } catch (const ActionFailed&) {
        ShowPeriod(std::nullopt);
    }
}

void TForm1::ShowPeriod(const std::optional<tProcessingStage>& stage) {
    if (!stage) {
        // The year the modules were given stays: those that need the
        // period read the file themselves and say what they meet.
        SetPeriodLabel(UnknownPeriodLabel());
        period_unknown_ = true;
        KeepLookingAgain();
        return;
    }
    period_unknown_ = false;
    KeepLookingAgain();
    stage_ = *stage;
    SetPeriodLabel(PeriodLabelOf(stage_));
    SetPeriodYear(stage_.year.str());
}

void TForm1::FormClose() {
    closing_ = true;
    KeepAlive.Stop();
    LookAgain.Stop();
    CloseLookupsAndFlush();
    WriteProtocol("* KONEC - Zido");
    fClient().Close();
}

void TForm1::FormKeyDown(int& key, forms::ShiftState shift) {
    // Alt+X ends the program as Esc does, whatever has the focus.
    if (forms::CombinedKeyCode(key, shift) == forms::kAltCode + 'X') {
        key = 0;
        Close();
        return;
    }
    forms::Control* focused = ActiveControl();
    const bool onButton = focused && dynamic_cast<forms::Button*>(focused);
    if (key == forms::kVkF1) {
        // F1 with any Shift, Ctrl or Alt state.
        if (onButton && HelpOfButton(focused->Name())) {
            key = 0;
            ShowButtonHelp(focused->Name());
        }
        return;
    }
    // The arrow keys move along the panel as on every window of buttons
    // (the platform's dialog keys).
}

void TForm1::FormKeyPress(char& ch) {
    if (ch != forms::kVkEscape) return;
    ch = 0;
    Close();
}

void TForm1::FormMouseDown(forms::MouseButton button, forms::ShiftState shift) {
    if (button != forms::MouseButton::kRight || shift != forms::ShiftState::Ctrl()) return;
    MenuButton("bGDPR").Show();
    LayOut();
}

void TForm1::ShowButtonHelp(std::string_view button) {
    if (const ButtonHelp* help = HelpOfButton(button)) ShowHelp(help->file, help->topic);
}

void TForm1::bhelpClick() {
    ShowHelp(kMainWindowHelp.file, kMainWindowHelp.topic);
    FocusButton("Button2");
}

void TForm1::bpruvodceClick() {
    fHint().ShowManual(ProgPath("\\NAVODY\\"), "MZ");
    FocusButton("Button2");
}

}  // namespace zido

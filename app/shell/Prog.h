// The main window of the program (TForm1): the payroll's menu.
//
// A fixed panel of buttons, one per command, a title and the period label
// `lobdobi`. Each button runs its command to its end inside its click and
// returns to the menu; commands of other subsystems are reached through the
// module registry (Prog_handovers.h), so a module plugs in without a change
// here, and a button whose module is not there yet says so and changes
// nothing. The first activation does the start-up work (lock server,
// caption, colour, start line of the protocol, period, user rights); every
// activation re-reads the processing state and shows the period; closing
// the window (also by Esc) writes the key files back and logs the end.
//
// The file is split by concern: Prog.cpp (the panel), Prog_life.cpp
// (activation, repaint, close, keys, mouse, help), Prog_menu.cpp (the
// commands and their patterns), Prog_gatecmds.cpp (the month-state gates).
#pragma once

#include <functional>

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/forms/button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/timer.h"
#include "ui/base/Handovers.h"
#include "services/common/ProcessingStage.h"
#include "app/shell/Prog_layout.h"

namespace zido {

class TfRol;


// How the list pattern of a command shows its list window.
enum class ListStart { kAsSetUp, kAtLast };    // the last record current at the bottom
enum class ListRepeat { kOnce, kWhileEnter };  // shown again while closed with Enter

class TForm1 : public forms::Form {
public:
    TForm1();
    ~TForm1() override;

    forms::Label& Label1;   // the title
    forms::Label& lobdobi;  // the period label
    // Drives the lock-server client's keep-alive from the event loop.
    forms::Timer KeepAlive{*this};
    // While something the menu shows or owes waits for the data folder (a
    // period that cannot be read, the releases of locks the lock table could
    // not take, locks.h), looks at it again every second, so that it is
    // shown or made once the folder is back, not only when a window closes
    // over the menu.
    forms::Timer LookAgain{*this};

    // The menu button of that name; std::logic_error when there is none.
    forms::Button& MenuButton(std::string_view name) const;

    // Lays the menu out to the screen (Prog_layout.h): at the show, at
    // every activation, when the screen changes its size and when a button
    // is shown or hidden. The focused button stays in view.
    void LayOut();
    const MenuLayout& Layout() const { return layout_; }
    // The first row of the buttons shown when they scroll.
    int ScrollRow() const { return scroll_; }

    // ---- life cycle (Prog_life.cpp) ----
    // Every activation: the start-up work once, then the repaint.
    void FormActivate();
    // Re-reads the stage record and rewrites the period label and PeriodYear;
    // a record that cannot be read shows the period unknown, and nothing is
    // told (the action that meets the failure tells it).
    void FormPaint();
    void FormClose();
    // Esc and Alt+X close the window, which ends the program.
    void FormKeyDown(int& key, forms::ShiftState shift);
    void FormKeyPress(char& ch);
    void FormMouseDown(forms::MouseButton button, forms::ShiftState shift);
    // A command of the menu (command.h): what it locked goes when it ends,
    // however it ends; releases it could not make are tried again while the
    // menu waits.
    void RunAction(const std::function<void()>& command);
    // Starts LookAgain while something waits for the data folder, stops it
    // when nothing does.
    void KeepLookingAgain();
    // The help of a menu button (F1 or the right mouse button).
    void ShowButtonHelp(std::string_view button);

    // ---- the month-state gates (Prog_gatecmds.cpp) ----
    void BHMClick();
    void BCMClick();
    void BNRClick();

    // ---- commands with steps of their own (Prog_menu.cpp) ----
    void bTiskyClick();
    void bNempojClick();
    void bzakranClick();
    void bhelpClick();
    void bpruvodceClick();
    void BitBtn2Click();
    void BitBtn2Exit();

    // The list pattern: shows an open list window modally (again while it
    // is closed with Enter, when asked), placing it at its last record
    // first when asked. The caller finishes the window.
    void ShowList(TfRol& list, ListStart start, ListRepeat repeat);
    // Moves the focus to a menu button (when it can take it).
    void FocusButton(std::string_view name);

    // What the print list reads: 0 none, 1 after the net-wage run, 2 after
    // the month closing.
    int NextStepHint() const { return next_step_hint_; }
    // The caption of a menu button, as the not-available message names it.
    std::string CaptionOf(std::string_view button) const;
    // A record count as the protocol lines show it.
    static std::string ProtocolCount(std::string_view mask, int count);
    // Reopens the list's file and counts its records again, so that records
    // another station appended meanwhile are counted.
    static int Recount(TfRol& list);
    // Writes a command's start line: false when the data folder is gone
    // (the protocol has said so), and the command ends there, since nothing
    // of it could work. A protocol that cannot be written for another
    // reason (read-only, a full disk) does not stop the command.
    static bool CommandStart(std::string_view line);

    // The window's copy of the stage record.
    const tProcessingStage& StageRecord() const { return stage_; }
    // Commands that read the stage record under their own lock hand it to
    // the window here.
    void SetStageRecord(const tProcessingStage& stage) { stage_ = stage; }

private:
    void BuildPanel();
    // Puts the buttons on their cells for the scroll; those out of view
    // stand below the window, where nothing shows or takes them.
    void PlaceButtons();
    // Scrolls the buttons so that this one stands whole in view.
    void ScrollToButton(std::string_view name);
    void WireCommands();
    void FirstActivation();
    // The period label and PeriodYear of the record; the period unknown
    // for nothing.
    void ShowPeriod(const std::optional<tProcessingStage>& stage);
    void ApplyUserRights();
    // The window's colour, and label colours that read on it.
    void ApplyBackground(forms::Colour background);
    // The registered operation, or the not-available message and nothing.
    template <class Signature>
    const std::function<Signature>* Module(Handover<Signature> handover, std::string_view button) const {
        const auto* operation = Modules().Find(handover);
        if (!operation) ShowNotAvailable(CaptionOf(button));
        return operation;
    }
    // The patterns of the menu's commands.
    void RunWindowCommand(std::string_view button, Handover<handover::Action> module, std::string_view protocolName);
    void ListCommand(std::string_view button, Handover<handover::ListSetup> module, ListStart start, ListRepeat repeat);
    // A command that a module (or a later part of the shell) runs whole.
    void LaterCommand(std::string_view button, Handover<handover::Action> module);
    void ShowWindowCommand(std::string_view button, Handover<handover::WindowOf> module);
    void AfterCommand(std::string_view button);
    // The month-closing backup of the wages; false when the user stopped
    // the closing after a failed backup.
    bool BackUpBeforeClosing(const tProcessingStage& stage);
    bool first_activation_ = true;
    bool starting_ = false;
    // The shut-down has begun.
    bool closing_ = false;
    // The period could not be read when it was last looked at.
    bool period_unknown_ = false;
    int next_step_hint_ = 0;
    tProcessingStage stage_;
    forms::Form* info2026_ = nullptr;
    forms::ScrollBar* scroll_bar_ = nullptr;
    MenuLayout layout_;
    int scroll_ = 0;
    bool placing_ = false;
};

// The main window of the run (Form1); std::logic_error while there is none.
TForm1& Form1();
// The main window, or nothing while there is none (a command run by a test
// or by another module without the menu).
TForm1* MainWindowIfAny();

// The caption of a menu button for the not-available message; the button's
// name while there is no main window.
std::string MenuCaption(std::string_view button);

// True when every operation a command needs is registered; otherwise the
// not-available message of the button, once. Commands ask before they take
// a lock or write anything, so that none of them runs half.
template <class... Signatures>
bool OperationsAvailable(std::string_view button, Handover<Signatures>... handovers) {
    if ((Modules().Find(handovers) && ...)) return true;
    ShowNotAvailable(MenuCaption(button));
    return false;
}

// An operation the command has found registered.
template <class Signature>
const std::function<Signature>& Operation(Handover<Signature> handover) {
    const auto* operation = Modules().Find(handover);
    if (!operation) throw std::logic_error("module " + std::string(handover.name) + " is gone");
    return *operation;
}

}  // namespace zido

// The modal loop: nesting, results back to the callers, the end of a window
// and a script that runs dry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"
#include "platform/forms/string_grid.h"
#include "platform/os/end_request.h"
#include "rig.h"
#include "services/cp.h"

namespace zido::forms {
namespace {

// Level 4: a value form that returns the number typed.
int AskCount(std::vector<std::string>& trail) {
    Form form("fDotazy");
    form.SetCaption("Počet"_cp);
    Edit& value = form.Add<Edit>("eValue");
    value.SetBounds(8, 8, 80, 18);
    int result = 0;
    value.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkReturn) {
            result = std::stoi(value.Text());
            form.SetModalResult(ModalResult::kOk);
        }
    });
    form.ShowModal();
    trail.push_back("count " + std::to_string(result));
    return result;
}

// Level 3: a choice list; Enter asks for a count before it closes.
std::string ChooseItem(std::vector<std::string>& trail) {
    Form form("fVyber");
    ListBox& list = form.Add<ListBox>("lbItems");
    list.SetBounds(8, 8, 120, 72);
    list.SetItems({"Alfa", "Beta", "Gama"});
    list.SetItemIndex(0);
    std::string chosen;
    list.OnKeyDown([&](int& key, ShiftState) {
        if (key != kVkReturn) return;
        chosen = list.Text() + " x" + std::to_string(AskCount(trail));
        form.SetModalResult(ModalResult::kOk);
    });
    form.ShowModal();
    trail.push_back("chosen " + chosen);
    return chosen;
}

// Level 2: an edit window; F4 fills the field from the choice list, F2 confirms.
std::string EditRow(const std::string& text, std::vector<std::string>& trail) {
    Form form("fEdit");
    Edit& field = form.Add<Edit>("eText");
    field.SetBounds(8, 8, 160, 18);
    field.SetText(text);
    field.OnKeyDown([&](int& key, ShiftState) {
        if (key == FunctionKey(4)) field.SetText(ChooseItem(trail));
        if (key == FunctionKey(2)) form.SetModalResult(ModalResult::kOk);
    });
    ModalResult r = form.ShowModal();
    trail.push_back("edited " + field.Text());
    return r == ModalResult::kOk ? field.Text() : text;
}

// Level 1: a list window over a grid; Enter edits the current row, Esc closes.
ModalResult RunList(StringGrid*& grid_out, std::vector<std::string>& trail, Form& form) {
    StringGrid& grid = form.Add<StringGrid>("sgRol");
    grid.SetBounds(0, 0, 300, 90);
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.SetRowSelect(true);
    for (int r = 1; r < 4; ++r) grid.SetCells(1, r, "row " + std::to_string(r));
    grid.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkReturn) grid.SetCells(1, grid.Row(), EditRow(grid.Cells(1, grid.Row()), trail));
        if (key == kVkEscape) form.Close();
    });
    grid_out = &grid;
    return form.ShowModal();
}

TEST(ModalLoop, NestsFourDeepAndEachLevelReturnsToItsCaller) {
    Rig rig;
    std::vector<std::string> trail;
    std::vector<std::string> windows;
    rig.script.Key(kVkDown)
        .Key(kVkReturn)
        .Key(FunctionKey(4))
        .Key(kVkDown)
        .Key(kVkReturn)
        .Then([&] {
            for (Form* f : rig.app.Forms()) windows.push_back(f->Name());
        })
        .Type("3")
        .Key(kVkReturn)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    Form list("fRol");
    StringGrid* grid = nullptr;
    EXPECT_EQ(RunList(grid, trail, list), ModalResult::kCancel);
    EXPECT_EQ(windows, (std::vector<std::string>{"fRol", "fEdit", "fVyber", "fDotazy"}));
    EXPECT_EQ(trail, (std::vector<std::string>{"count 3", "chosen Beta x3", "edited Beta x3"}));
    EXPECT_EQ(grid->Cells(1, 2), "Beta x3");
    EXPECT_EQ(grid->Cells(1, 1), "row 1");
    EXPECT_TRUE(rig.app.Forms().empty());
    EXPECT_TRUE(rig.script.Finished());
}

// An end requested from outside (a signal) closes every window in turn,
// the innermost first, each returning to its caller as Esc would.
TEST(ModalLoop, AnEndRequestClosesEveryLevelDownToTheFirst) {
    Rig rig;
    std::vector<std::string> trail;
    rig.script.Key(kVkDown).Key(kVkReturn).Key(FunctionKey(4)).Then([] { os::RequestEnd(); });
    Form list("fRol");
    StringGrid* grid = nullptr;
    EXPECT_EQ(RunList(grid, trail, list), ModalResult::kCancel);
    os::ForgetEndRequest();
    EXPECT_EQ(trail, (std::vector<std::string>{"chosen ", "edited "}));
    EXPECT_EQ(grid->Cells(1, 2), "row 2");
    EXPECT_TRUE(rig.app.Forms().empty());
    EXPECT_TRUE(rig.script.Finished());
}

// The windows shown without waiting over the one waited on close too, the
// top one first, each as its close box closes it; one that stays open does
// not keep the window waited on from closing.
TEST(ModalLoop, AnEndRequestClosesTheWindowsShownOverTheOneWaitedOn) {
    Rig rig;
    Form base("fBase"), lower("fLower"), upper("fUpper"), held("fHeld");
    std::vector<std::string> closed;
    for (Form* f : {&lower, &upper, &held})
        f->OnClose([&closed, f](CloseAction& action) {
            closed.push_back(f->Name());
            if (f->Name() == "fHeld") action = CloseAction::kNone;
        });
    rig.script.Then([&] {
        held.Show();
        lower.Show();
        upper.Show();
        os::RequestEnd();
    });
    base.ShowModal();
    os::ForgetEndRequest();
    EXPECT_EQ(closed, (std::vector<std::string>{"fUpper", "fLower", "fHeld"}));
    EXPECT_FALSE(upper.Visible());
    EXPECT_FALSE(lower.Visible());
    EXPECT_FALSE(base.Visible());
    EXPECT_TRUE(held.Visible());
    EXPECT_TRUE(rig.script.Finished());
    held.Hide();
}

// An end that the windows' closing does not bring about is overdue: a
// window that will not close, still open past the grace, or a window that
// shows another each time one closes over it, nesting loop in loop. The
// program's handler then ends it (here by throwing, or, where the loop is
// inside a window's closing, by ending the process with the count of the
// windows shown). Each half has a bound of its own far past the rule's
// limit: a loop that has not ended there never will, and the test fails
// at once instead of spinning.
TEST(ModalLoop, AnEndTheWindowsDoNotBringAboutIsOverdue) {
    struct Overdue {};
    struct NeverOverdue {};
    {
        Rig rig;
        rig.app.OnEndOverdue([] { throw Overdue{}; });
        Form stubborn("fStubborn");
        int refused = 0;
        stubborn.OnCloseQuery([&](bool& canClose) {
            canClose = false;
            if (++refused > 10 * (Application::kEndGraceMs / 1000 + 1)) throw NeverOverdue{};
            rig.clock.Advance(1000);
        });
        rig.script.Then([] { os::RequestEnd(); });
        EXPECT_THROW(stubborn.ShowModal(), Overdue);
        os::ForgetEndRequest();
        EXPECT_EQ(refused, Application::kEndGraceMs / 1000 + 1);
    }
    Rig rig;
    int boxes = 0;
    rig.app.OnEndOverdue([&] { std::_Exit(boxes); });
    Form main("fMain");
    const auto box = [&] {
        if (++boxes > 4 * Application::kEndingDepth) std::_Exit(255);
        Form shown("fBox");
        shown.ShowModal();
    };
    main.OnClose([&](CloseAction&) { box(); });
    main.OnActivate([&] {
        if (os::EndRequested()) box();
    });
    rig.script.Then([] { os::RequestEnd(); });
    EXPECT_EXIT(main.ShowModal(), ::testing::ExitedWithCode(Application::kEndingDepth), "");
}

TEST(ModalLoop, ScriptThatRunsDryNamesTheWindowAndTheStep) {
    Rig rig;
    std::vector<std::string> trail;
    rig.script.Key(kVkReturn).Type("Nov");
    Form list("fRol");
    StringGrid* grid = nullptr;
    try {
        RunList(grid, trail, list);
        FAIL() << "the loop must not wait for ever";
    } catch (const ScriptError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("fEdit"), std::string::npos) << what;
        EXPECT_NE(what.find("step 2 (type \"Nov\")"), std::string::npos) << what;
    }
    // Every level was taken down on the way out.
    EXPECT_TRUE(rig.app.Forms().empty());
    EXPECT_FALSE(list.Modal());
}

TEST(ModalLoop, ScriptWithNothingQueuedFailsBeforeTheFirstStep) {
    Rig rig;
    Form form("fPrazdny");
    try {
        form.ShowModal();
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("fPrazdny"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("before the first step"), std::string::npos);
    }
}

TEST(ModalLoop, CloseQueryKeepsTheWindowOpenAndCloseRunsOnce) {
    Rig rig;
    Form form("fOkno");
    int queries = 0, closes = 0;
    form.OnCloseQuery([&](bool& can) { can = ++queries >= 2; });
    form.OnClose([&](CloseAction&) { ++closes; });
    form.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkEscape) form.Close();
    });
    rig.script.Key(kVkEscape).Then([&] { EXPECT_TRUE(form.Visible()); }).Key(kVkEscape);
    EXPECT_EQ(form.ShowModal(), ModalResult::kCancel);
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(form.Visible());
}

TEST(ModalLoop, CloseActionNoneKeepsTheWindowOpen) {
    Rig rig;
    Form form("fOkno");
    int closes = 0;
    form.OnClose([&](CloseAction& action) {
        if (++closes == 1) action = CloseAction::kNone;
    });
    rig.script.CloseWindow().CloseWindow();
    EXPECT_EQ(form.ShowModal(), ModalResult::kCancel);
    EXPECT_EQ(closes, 2);
}

TEST(ModalLoop, EventsOfShowingActivationAndTheButtonsEndCode) {
    Rig rig;
    std::vector<std::string> log;
    Form owner("fOwner"), child("fChild");
    owner.OnShow([&] { log.push_back("show owner"); });
    owner.OnActivate([&] { log.push_back("activate owner"); });
    child.OnShow([&] { log.push_back("show child"); });
    child.OnActivate([&] { log.push_back("activate child"); });
    Button& ok = child.Add<Button>("bOK");
    ok.SetCaption("OK");
    ok.SetModalResult(ModalResult::kOk);
    Button& open = owner.Add<Button>("bOpen");
    open.SetCaption("Open");
    open.OnClick([&] { log.push_back(child.ShowModal() == ModalResult::kOk ? "child ok" : "child cancelled"); });
    rig.script.Key(kVkReturn).Key(kVkReturn).Key(kVkEscape);
    owner.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkEscape) owner.Close();
    });
    owner.SetKeyPreview(true);
    owner.ShowModal();
    EXPECT_EQ(log, (std::vector<std::string>{"show owner", "activate owner", "show child", "activate child",
                                             "activate owner", "child ok"}));
}

TEST(ModalLoop, ResizeEventOnlyWhenTheSizeChanges) {
    Form form("fOkno");
    int resized = 0;
    form.OnResize([&] { ++resized; });
    form.SetBounds(10, 10, 320, 240);  // the size it has
    form.SetLeft(40);
    form.SetWidth(400);
    form.SetClientSize(100, 100);
    EXPECT_EQ(resized, 2);
    EXPECT_EQ(form.ClientWidth(), 100);
    EXPECT_EQ(form.Width(), 100 + kFrameWidth);
}

TEST(ModalLoop, HidingAModalWindowEndsIt) {
    Rig rig;
    Form form("fOkno");
    form.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkSpace) form.Hide();
    });
    rig.script.Key(kVkSpace);
    EXPECT_EQ(form.ShowModal(), ModalResult::kCancel);
}

TEST(ModalLoop, NonModalWindowStaysUpWhileTheCallerWorks) {
    Rig rig;
    Form flash("fBlik"), main("fMain");
    flash.SetCaption(" ");
    int work_done = 0;
    main.OnActivate([&] {
        if (work_done) return;
        flash.Show();
        EXPECT_TRUE(flash.Active());
        for (int i = 0; i < 3; ++i) {
            ++work_done;
            rig.app.ProcessEvents();  // takes no script input
            EXPECT_TRUE(flash.Visible());
        }
        flash.Close();
    });
    rig.script.Then([&] { EXPECT_FALSE(flash.Visible()); }).Key(kVkEscape);
    main.OnKeyDown([&](int& key, ShiftState) {
        if (key == kVkEscape) main.Close();
    });
    main.ShowModal();
    EXPECT_EQ(work_done, 3);
}

}  // namespace
}  // namespace zido::forms

namespace zido::forms {
namespace {

TEST(ModalLoop, FailureInAHandlerGoesToTheErrorHandlerAndTheLoopGoesOn) {
    Rig rig;
    Form form("fOkno");
    form.OnKeyDown([&](int& key, ShiftState) {
        if (key == FunctionKey(5)) throw std::runtime_error("Err   32 data.adr");
        if (key == kVkEscape) form.Close();
    });
    std::vector<std::string> shown;
    rig.script.Key(FunctionKey(5)).Key(kVkEscape);
    rig.app.OnEventError([&](const std::exception& e) {
        shown.push_back(e.what());
        return true;
    });
    EXPECT_EQ(form.ShowModal(), ModalResult::kCancel);
    EXPECT_EQ(shown, (std::vector<std::string>{"Err   32 data.adr"}));
    // A script that runs dry inside a handler is not the handler's to take.
    form.OnKeyDown([&](int& key, ShiftState) {
        if (key == FunctionKey(6)) Form("fInner").ShowModal();
    });
    rig.script.Key(FunctionKey(6));
    EXPECT_THROW(form.ShowModal(), ScriptError);
    // Without a handler that takes it, the failure leaves the loop.
    rig.app.OnEventError(nullptr);
    rig.script.Key(FunctionKey(5));
    EXPECT_THROW(form.ShowModal(), std::runtime_error);
    EXPECT_FALSE(form.Visible());
}

// A window whose showing fails (its show handler meets a file it cannot
// read) is taken down again with the failure: it does not stay on top,
// shown and modal with no loop to end it, taking the keys of the window
// below, which ends with Esc as ever.
TEST(ModalLoop, AWindowWhoseShowingFailsIsTakenDown) {
    Rig rig;
    Form main("fMain"), list("fList");
    list.OnShow([] { throw std::runtime_error("Chyba  30 pri cteni MZHM.DTA"); });
    std::vector<std::string> told;
    rig.app.OnEventError([&](const std::exception& e) {
        told.emplace_back(e.what());
        return true;
    });
    main.OnKeyDown([&](int& key, ShiftState) {
        if (key == FunctionKey(4)) list.ShowModal();
        if (key == kVkEscape) main.Close();
    });
    rig.script.Key(FunctionKey(4))
        .Then([&] {
            EXPECT_FALSE(list.Visible());
            EXPECT_FALSE(list.Modal());
            EXPECT_EQ(rig.app.ActiveForm(), &main);
        })
        .Key(kVkEscape);
    EXPECT_EQ(main.ShowModal(), ModalResult::kCancel);
    EXPECT_EQ(told, std::vector<std::string>{"Chyba  30 pri cteni MZHM.DTA"});
    EXPECT_TRUE(rig.script.Finished());
}

// A person who types several keys at once: each bunch is typed when a
// window waits and nothing typed before is left, that is once the window
// is on the screen, and the front end reads the whole bunch ahead, as the
// terminal's does. Input read ahead is dropped as the model asks; a window
// that waits when nothing more is typed fails the test.
class TypingPerson : public FrontEnd {
public:
    explicit TypingPerson(std::vector<std::vector<int>> bunches) {
        for (const std::vector<int>& keys : bunches) {
            std::deque<Input>& bunch = bunches_.emplace_back();
            for (int vk : keys) bunch.push_back(KeyInput{vk, ShiftState::None(), 0});
        }
    }
    std::optional<Input> NextEvent(const WaitInfo& wait) override {
        if (read_.empty()) {
            if (bunches_.empty()) throw std::logic_error("nothing more is typed for " + wait.window);
            read_ = std::move(bunches_.front());
            bunches_.pop_front();
        }
        Input in = read_.front();
        read_.pop_front();
        return in;
    }
    ScreenSize Size() const override { return {80, 24}; }
    void DrawText(Cell, const CellStyle&, std::string_view) override {}
    void PlaceCursor(std::optional<Cell>) override {}
    void Flush() override {}
    void Beep() override {}
    void DropInputReadAhead() override { read_.clear(); }

private:
    std::deque<std::deque<Input>> bunches_;
    std::deque<Input> read_;
};

std::string KeyName(int vk) {
    switch (vk) {
        case kVkReturn: return "Enter";
        case kVkEscape: return "Esc";
        default: return vk == FunctionKey(4) ? "F4" : std::string(1, static_cast<char>(vk));
    }
}

// Keys go only to the window that was on the screen when they were typed:
// those typed at once with the key that brought another window on top (or
// took one away) are dropped, while the keys typed ahead into one window
// all reach it. The main window opens a dialog with F4 and ends with Esc;
// the dialog ends with Enter or Esc.
TEST(ModalLoop, KeysTypedBeforeAWindowCameOnTopDoNotReachIt) {
    const int f4 = FunctionKey(4), x = kVkA + 23, y = kVkA + 24;
    struct Case {
        const char* what;
        std::vector<std::vector<int>> bunches;
        std::vector<std::string> trail;
    } const cases[] = {
        {"Esc typed with the key that opens the dialog",
         {{f4, kVkEscape}, {kVkReturn}, {kVkEscape}},
         {"main F4", "dialog Enter", "main Esc"}},
        {"Enter typed twice on the dialog",
         {{f4}, {kVkReturn, kVkReturn}, {kVkEscape}},
         {"main F4", "dialog Enter", "main Esc"}},
        {"keys typed ahead into one window", {{x, y, kVkEscape}}, {"main X", "main Y", "main Esc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::ManualClock clock{{2026, 3, 2, 8, 0, 0, 0, 60}};
        os::ScopedClock use_clock{clock};
        TypingPerson person(c.bunches);
        Application app{person};
        std::vector<std::string> trail;
        Form main("fMain");
        main.OnKeyDown([&](int& key, ShiftState) {
            trail.push_back("main " + KeyName(key));
            if (key == kVkEscape) main.Close();
            if (key != FunctionKey(4)) return;
            Form dialog("fDialog");
            dialog.OnKeyDown([&](int& inner, ShiftState) {
                trail.push_back("dialog " + KeyName(inner));
                if (inner == kVkReturn || inner == kVkEscape) dialog.Close();
            });
            dialog.ShowModal();
        });
        main.ShowModal();
        EXPECT_EQ(trail, c.trail);
    }
}

}  // namespace
}  // namespace zido::forms

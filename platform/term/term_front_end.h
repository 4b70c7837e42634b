// The terminal front end: shows the window model on a terminal through
// ncursesw and turns what the terminal sends into the model's input.
//
// One character cell stands for 8 x 18 pixels of the model. Text leaves as
// UTF-8 (the model's CP1250 is converted at this edge), colours are the
// nearest the terminal has, the focused control's cursor is the terminal's
// cursor, and mouse reports come as clicks on cells. Timers are served while
// the terminal is read: a read waits only until the next timer falls due.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/forms/front_end.h"

namespace zido::term {

class TermFrontEnd : public forms::FrontEnd {
public:
    // Takes over the terminal; std::runtime_error when there is none.
    TermFrontEnd();
    // Gives the terminal back as it was.
    ~TermFrontEnd() override;
    TermFrontEnd(const TermFrontEnd&) = delete;
    TermFrontEnd& operator=(const TermFrontEnd&) = delete;

    std::optional<forms::Input> NextEvent(const forms::WaitInfo& wait) override;
    forms::ScreenSize Size() const override;
    void DrawText(forms::Cell at, const forms::CellStyle& style, std::string_view text) override;
    void PlaceCursor(std::optional<forms::Cell> at) override { cursor_ = at; }
    void Flush() override;
    void Beep() override;
    void DropInputReadAhead() override;

    // How long the rest of a key sequence may take to arrive after its ESC.
    static constexpr int kSequenceWaitMs = 30;
    // Two presses of a button on one cell within this time make a double click.
    static constexpr int kDoubleClickMs = 500;

private:
    // Reads what the terminal sent within the time (ms; -1 waits for ever)
    // and queues the inputs; false when nothing came. The wait ends early
    // when the end of the program is requested; a terminal that is gone
    // requests it.
    bool Read(int timeout_ms);
    // Waits until the terminal has sent something (true), the time is up,
    // the end is requested or the terminal is gone (false).
    bool WaitForTerminal(std::int64_t until);
    void Queue(const forms::Input& input);
    int Pair(const forms::CellStyle& style);

    std::string pending_;
    std::deque<forms::Input> inputs_;
    std::optional<forms::Cell> cursor_;
    std::map<std::pair<int, int>, int> pairs_;
    int palette_ = 0;
    forms::ScreenSize size_;
    // The last press, for double clicks.
    std::optional<forms::MouseInput> last_press_;
    std::int64_t last_press_ms_ = 0;
};

}  // namespace zido::term

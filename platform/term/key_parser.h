// Turns the bytes a terminal sends into the model's input: keys with their
// combined-code parts and the CP1250 character they type, and mouse
// buttons. A pure function, so that every sequence is tested with a table
// of byte strings.
//
// Understood: UTF-8 text; control characters (Ctrl+letter, Tab, Enter,
// Backspace as DEL, Ctrl+Space as NUL); ESC before a key for Alt; the
// cursor, editing and function keys of xterm, rxvt and the Linux console,
// with xterm's modifier parameter (Shift, Alt, Ctrl); the numeric pad in
// application mode; xterm's modifyOtherKeys and the CSI u form of modified
// keys; SGR and X10 mouse reports.
//
// Chords a desktop or a terminal keeps for itself have stand-ins: Alt+1 to
// Alt+9, Alt+0, Alt+- and Alt+= give Ctrl+F1 to Ctrl+F12 (the README of this
// folder lists them all).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/forms/input.h"

namespace zido::term {

// Whether more bytes may still come after the ones given: an ESC at the end
// is then kept back (it may begin a sequence); otherwise it is the Esc key.
enum class InputEnd { kMoreMayFollow, kComplete };

struct ParsedInput {
    std::vector<forms::Input> inputs;
    // Bytes used; the rest (an unfinished sequence) waits for more.
    std::size_t used = 0;
};

ParsedInput ParseTerminalInput(std::string_view bytes, InputEnd end);

}  // namespace zido::term

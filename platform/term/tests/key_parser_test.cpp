#include "platform/term/key_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zido::term {
namespace {

using forms::FunctionKey;
using forms::Input;
using forms::KeyInput;
using forms::MouseInput;

// An input written as text: "key <combined code> <char code>" or
// "press|release left|right|middle <col>,<row> [ctrl] [shift] [alt]".
std::string Describe(const Input& in) {
    if (const auto* k = std::get_if<KeyInput>(&in))
        return "key " + std::to_string(forms::CombinedKeyCode(k->vk, k->shift)) + " " +
               std::to_string(static_cast<unsigned char>(k->ch));
    if (const auto* m = std::get_if<MouseInput>(&in)) {
        if (m->action == forms::MouseAction::kMove)
            return "move " + std::to_string(m->cell.col) + "," + std::to_string(m->cell.row);
        if (m->action == forms::MouseAction::kWheelUp || m->action == forms::MouseAction::kWheelDown)
            return std::string(m->action == forms::MouseAction::kWheelUp ? "wheel up " : "wheel down ") +
                   std::to_string(m->cell.col) + "," + std::to_string(m->cell.row);
        std::string s = m->action == forms::MouseAction::kPress ? "press " : "release ";
        s += m->button == forms::MouseButton::kLeft ? "left " : m->button == forms::MouseButton::kRight ? "right " : "middle ";
        s += std::to_string(m->cell.col) + "," + std::to_string(m->cell.row);
        if (m->shift.ctrl) s += " ctrl";
        if (m->shift.shift) s += " shift";
        if (m->shift.alt) s += " alt";
        return s;
    }
    return "other";
}

std::vector<std::string> Parse(std::string_view bytes, InputEnd end = InputEnd::kComplete) {
    std::vector<std::string> out;
    for (const Input& in : ParseTerminalInput(bytes, end).inputs) out.push_back(Describe(in));
    return out;
}

TEST(TerminalInput, ByteStringsToKeysAndMouse) {
    struct Case {
        std::string bytes;
        std::vector<std::string> inputs;
    };
    const Case cases[] = {
        // Text: ASCII and UTF-8 to CP1250 with the key of the Czech keyboard.
        {"a", {"key 65 97"}},
        {"A", {"key 2065 65"}},
        {"\xC4\x9B", {"key 50 236"}},                 // e with caron: the key 2
        {"\xC5\xAF", {"key 0 249"}},                  // u with ring: no key of its own
        {"\xE2\x82\xAC", {"key 0 128"}},              // the euro sign
        {"\xE4\xB8\xAD", {}},                         // a character CP1250 lacks
        // Control characters.
        {"\r", {"key 13 13"}},
        {"\t", {"key 9 9"}},
        {"\x7F", {"key 8 8"}},                        // Backspace
        {"\x08", {"key 1072 8"}},                     // Ctrl+H
        {"\x05", {"key 1069 5"}},                     // Ctrl+E
        {"\x02", {"key 1066 2"}},                     // Ctrl+B
        {std::string(1, '\0'), {"key 1032 0"}},       // Ctrl+Space
        {"\x1B", {"key 27 27"}},                      // Esc alone
        {"\x1B\x1B", {"key 27 27", "key 27 27"}},
        // ESC before a key is Alt; Alt+digits stand in for Ctrl+F1..F12.
        {"\x1Bx", {"key 3088 0"}},
        {"\x1B ", {"key 3032 0"}},
        {"\x1B\r", {"key 3013 0"}},
        {"\x1B""1", {"key 1112 0"}},
        {"\x1B""0", {"key 1121 0"}},
        {"\x1B-", {"key 1122 0"}},
        {"\x1B=", {"key 1123 0"}},
        // Cursor and editing keys, in both modes and with xterm's modifiers.
        {"\x1B[A", {"key 38 0"}},
        {"\x1BOB", {"key 40 0"}},
        {"\x1B[1;5C", {"key 1039 0"}},                // Ctrl+Right
        {"\x1B[1;5D", {"key 1037 0"}},
        {"\x1B[H", {"key 36 0"}},
        {"\x1B[F", {"key 35 0"}},
        {"\x1B[1~", {"key 36 0"}},
        {"\x1B[4~", {"key 35 0"}},
        {"\x1B[2~", {"key 45 0"}},
        {"\x1B[3~", {"key 46 0"}},
        {"\x1B[5~", {"key 33 0"}},
        {"\x1B[6~", {"key 34 0"}},
        {"\x1B[Z", {"key 2009 0"}},                   // Shift+Tab
        {"\x1B\x1B[A", {"key 3038 0"}},               // ESC before a sequence: Alt+Up
        // Function keys: xterm, with modifiers, rxvt and the Linux console.
        {"\x1BOP", {"key 112 0"}},
        {"\x1B[15~", {"key 116 0"}},
        {"\x1B[24~", {"key 123 0"}},
        {"\x1B[1;2S", {"key 2115 0"}},                // Shift+F4
        {"\x1B[1;6S", {"key 2115 0"}},                // Ctrl+Shift+F4 is Shift+F4
        {"\x1B[1;3S", {"key 3115 0"}},                // Alt+F4
        {"\x1B[1;4S", {"key 3115 0"}},                // Alt+Shift+F4, the stand-in under a desktop
        {"\x1B[1;5P", {"key 1112 0"}},                // Ctrl+F1
        {"\x1B[1;7P", {"key 3112 0"}},                // Ctrl+Alt+F1
        {"\x1B[15;6~", {"key 2116 0"}},               // Ctrl+Shift+F5
        {"\x1B[21;2~", {"key 2121 0"}},               // Shift+F10
        {"\x1B[23;5~", {"key 1122 0"}},               // Ctrl+F11
        {"\x1B[11~", {"key 112 0"}},
        {"\x1B[[A", {"key 112 0"}},
        {"\x1B[[E", {"key 116 0"}},
        // The numeric pad in application mode.
        {"\x1BOk", {"key 107 43"}},
        {"\x1BOm", {"key 109 45"}},
        {"\x1BOj", {"key 106 42"}},
        {"\x1BOM", {"key 13 13"}},
        {"\x1BOu", {"key 101 53"}},
        // Modified keys that plain control characters cannot tell apart.
        {"\x1B[27;5;104~", {"key 1072 8"}},           // Ctrl+H, not Backspace
        {"\x1B[27;5;109~", {"key 1077 13"}},          // Ctrl+M, not Enter
        {"\x1B[105;5u", {"key 1073 9"}},              // Ctrl+I, not Tab
        {"\x1B[13;3u", {"key 3013 0"}},
        // Mouse: SGR and X10 reports.
        {"\x1B[<0;10;5M", {"press left 9,4"}},
        {"\x1B[<0;10;5m", {"release left 9,4"}},
        {"\x1B[<2;1;1M", {"press right 0,0"}},
        {"\x1B[<18;3;4M", {"press right 2,3 ctrl"}},
        {"\x1B[<64;3;4M", {"wheel up 2,3"}},
        {"\x1B[<65;3;4M", {"wheel down 2,3"}},
        {"\x1B[<65;3;4m", {}},                        // no release of a wheel
        {"\x1B[<35;3;4M", {"move 2,3"}},              // motion, no button
        {"\x1B[<32;3;4M", {"move 2,3"}},              // motion with the left button held
        {"\x1B[M !!", {"press left 0,0"}},
        {"\x1B[M#*%", {"release left 9,4"}},
        // Unknown and broken sequences are dropped, the keys after them kept.
        {"\x1B[99~a", {"key 65 97"}},
        {"\x1B[1;5Xb", {"key 66 98"}},
        // Several at once.
        {"ab\x1B[Ac", {"key 65 97", "key 66 98", "key 38 0", "key 67 99"}},
    };
    for (const Case& c : cases) {
        ParsedInput all = ParseTerminalInput(c.bytes, InputEnd::kComplete);
        EXPECT_EQ(Parse(c.bytes), c.inputs) << "bytes: " << testing::PrintToString(c.bytes);
        EXPECT_EQ(all.used, c.bytes.size()) << testing::PrintToString(c.bytes);
    }
}

TEST(TerminalInput, UnfinishedSequencesWaitForTheirRest) {
    struct Case {
        std::string bytes;
        std::size_t used;
        std::vector<std::string> inputs;
    };
    const Case cases[] = {
        {"\x1B", 0, {}},
        {"a\x1B", 1, {"key 65 97"}},
        {"\x1B\x1B", 0, {}},                           // may be ESC before a sequence
        {"\x1B[", 0, {}},
        {"\x1B[1;5", 0, {}},
        {"\x1BO", 0, {}},
        {"\x1B[<0;10", 0, {}},
        {"\x1B[M!", 0, {}},
        {"\xC4", 0, {}},
        {"x\xC5", 1, {"key 88 120"}},
    };
    for (const Case& c : cases) {
        ParsedInput p = ParseTerminalInput(c.bytes, InputEnd::kMoreMayFollow);
        EXPECT_EQ(p.used, c.used) << testing::PrintToString(c.bytes);
        EXPECT_EQ(Parse(c.bytes, InputEnd::kMoreMayFollow), c.inputs) << testing::PrintToString(c.bytes);
    }
    // Once nothing more comes, a lone ESC is the Esc key and ESC O is Alt+Shift+O.
    EXPECT_EQ(Parse("\x1B"), (std::vector<std::string>{"key 27 27"}));
    EXPECT_EQ(Parse("\x1BO"), (std::vector<std::string>{"key 3079 0"}));
}

// The front end reads what has come, keeps the unfinished rest and parses it
// again with what follows. Wherever a read ends inside the bytes, the keys
// must come out as when the bytes arrive in one piece.
TEST(TerminalInput, BytesSplitOverTwoReadsGiveTheSameKeys) {
    const std::string cases[] = {
        "\x1B[1;4S",             // Alt+Shift+F4
        "\x1B\x1B[1;2S",         // ESC before Shift+F4: Alt+Shift+F4
        "\x1B\x1BOP",            // ESC before F1 in application mode
        "\x1Bx\x1B""1",          // Alt+X, Alt+1
        "\x1B\xC4\x9B",          // Alt with a UTF-8 character
        "\x1B[<0;12;7M\x1B[<0;12;7m",
        "\x1B[M !!",
        "\x1B[[A",
        "\x1B[27;5;104~",
        "a\xC5\xAF\x1B[A",
    };
    for (const std::string& bytes : cases) {
        const std::vector<std::string> whole = Parse(bytes);
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            std::string first = bytes.substr(0, cut);
            ParsedInput head = ParseTerminalInput(first, InputEnd::kMoreMayFollow);
            std::vector<std::string> got;
            for (const Input& in : head.inputs) got.push_back(Describe(in));
            for (const std::string& rest : Parse(first.substr(head.used) + bytes.substr(cut))) got.push_back(rest);
            EXPECT_EQ(got, whole) << testing::PrintToString(bytes) << " cut after " << cut;
        }
    }
}

}  // namespace
}  // namespace zido::term

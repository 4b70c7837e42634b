// The record-file window on a real terminal: a list over a file of 300
// records, scrolled with Page Down and End (the scroll bar's thumb with
// the current row), searched with F3 and typed text, a record edited with
// Space, typed text and F2, and a row clicked with the
// mouse and taken with Enter. The screen is checked after every step, the
// demo's log and the file at the end.
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/term/tests/tmux_session.h"
#include "services/codepage.h"
#include "services/cp.h"
#include "ui/tests/demo/list_demo_record.h"

namespace zido {
namespace {

using namespace tmux_testing;


std::string Code(int i) {
    std::string s = std::to_string(i);
    return std::string(4 - s.size(), '0') + s;
}

// Records 0001 .. 0300 named "Osoba 1" .. "Osoba 300", with "Dvořák Jan" at 123.
std::vector<tDemoPerson> People() {
    const char* towns[] = {"Praha", "Brno", "Ostrava", "Plzen"};
    std::vector<tDemoPerson> v;
    for (int i = 1; i <= 300; ++i) {
        tDemoPerson p;
        p.code = Code(i);
        std::string name = i == 123 ? "Dvořák Jan"_cp : "Osoba " + std::to_string(i);
        name.resize(30, ' ');
        p.name = name;
        std::string town = towns[i % 4];
        town.resize(12, ' ');
        p.town = town;
        v.push_back(p);
    }
    return v;
}

std::string Bytes(const std::vector<tDemoPerson>& v) {
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(tDemoPerson));
}

// The current row as the status line shows it ('    300/    123  Vybráno:'), or 0.
int StatusRow(const std::string& screen) {
    static const std::regex status("300/ *([0-9]+)  Vybr");
    std::smatch m;
    return std::regex_search(screen, m, status) ? std::stoi(m[1].str()) : 0;
}

TEST(ListWindowInTerminal, ScrolledSearchedEditedAndClicked) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is missing";
    TmuxSession tmux;
    const std::vector<tDemoPerson> people = People();
    const std::filesystem::path file = tmux.Folder() / std::string(kDemoFile);
    {
        std::ofstream out(file, std::ios::binary);
        const std::string bytes = Bytes(people);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    tmux.Start(ZIDO_LIST_DEMO);
    std::vector<std::string> expected{"ready"};
    ASSERT_TRUE(tmux.LogReads(expected)) << "the demo did not start";
    // Each step is checked on one settled screen that shows everything the
    // step changes: the terminal takes a repaint in pieces (the status
    // line, then the rows), and a screen read between them shows half of
    // one step.
    std::string screen;
    const auto settles = [&](auto shows) { return WaitFor([&] { return shows(screen = tmux.SettledScreen()); }); };
    const auto has = [](const std::string& s, const std::string& utf8) { return s.find(utf8) != std::string::npos; };
    // The scroll bar's thumb follows the current row.
    const auto thumb = [](const std::string& s) {
        ScrollThumb t;
        FindScrollThumb(s, t);
        return t;
    };
    ASSERT_TRUE(settles([&](const std::string& s) {
        return StatusRow(s) == 1 && has(s, "Seznam osob") && has(s, "0001 Osoba 1 ") && thumb(s).AtTop();
    })) << screen;

    // Insert marks the first record: the terminal shows the mark's sign in
    // the mark column (not the blank its control code would become).
    tmux.Keys("IC");
    const std::string mark = Cp1250ToUtf8("\xBB");
    ASSERT_TRUE(settles([&](const std::string& s) {
        return StatusRow(s) == 2 && has(s, mark + "0001 Osoba 1 ") && !has(s, mark + "0002 ");
    })) << screen;

    // Page Down moves a page on: the first row is gone, the new current row shown.
    tmux.Keys("NPage");
    ASSERT_TRUE(settles([&](const std::string& s) {
        const int row = StatusRow(s);
        return row > 1 && has(s, Code(row) + " Osoba " + std::to_string(row) + " ") && !has(s, "0001 Osoba 1 ") &&
               !thumb(s).AtBottom();
    })) << screen;

    // End: the last record, the thumb at the bottom of its track.
    tmux.Keys("End");
    ASSERT_TRUE(settles([&](const std::string& s) {
        return StatusRow(s) == 300 && has(s, "0300 Osoba 300") && thumb(s).AtBottom();
    })) << screen;

    // F3 opens the search box, the text typed without diacritics and in
    // lower case finds "Dvořák" after the search wrapped past the end.
    tmux.Keys("F3");
    tmux.Keys("-l dvorak");
    ASSERT_TRUE(settles([&](const std::string& s) { return has(s, "dvorak"); })) << screen;
    tmux.Keys("F3");
    ASSERT_TRUE(settles([&](const std::string& s) {
        return StatusRow(s) == 123 && has(s, "0123 " + Cp1250ToUtf8("Dvořák Jan"_cp));
    })) << screen;

    // Space edits the record: Down to the name, the name typed over, F2
    // writes it. Each key goes to the window once its box has the focus
    // and takes keys.
    tmux.Keys("Space");
    const std::string edit_caption = Cp1250ToUtf8("Údaje osoby"_cp);
    ASSERT_TRUE(settles([&](const std::string& s) { return has(s, edit_caption); })) << screen;
    ASSERT_TRUE(tmux.AwaitFocusIn(Cp1250ToUtf8("Kód"_cp))) << tmux.Screen();
    tmux.Keys("Down");
    ASSERT_TRUE(tmux.AwaitFocusIn(Cp1250ToUtf8("Jméno"_cp))) << tmux.Screen();
    // The name is emptied before the new one is typed, whatever of it the
    // box has selected.
    std::string erase = "End";
    for (int i = 0; i < 32; ++i) erase += " BSpace";
    tmux.Keys(erase);
    tmux.Keys("-l '" + Cp1250ToUtf8("Novák Petr"_cp) + "'");
    ASSERT_TRUE(settles([&](const std::string& s) { return has(s, Cp1250ToUtf8("Novák Petr"_cp)); })) << screen;
    tmux.Keys("F2");
    ASSERT_TRUE(settles([&](const std::string& s) {
        return !has(s, edit_caption) && has(s, "0123 " + Cp1250ToUtf8("Novák Petr"_cp)) && !has(s, Cp1250ToUtf8("Dvořák"_cp));
    })) << screen;

    // A click on the row of 0120 (an SGR mouse report) makes it current;
    // Enter takes it (the status line follows keys, not clicks, so the
    // pick tells).
    int col = 0, row = 0;
    ASSERT_TRUE(settles([&](const std::string& s) { return FindOnScreen(s, "0120 Osoba 120", col, row); })) << screen;
    tmux.Keys(ClickKeys(col + 1, row));
    tmux.Keys("Enter");
    expected.push_back("pick 120 0120");
    expected.push_back("end");
    ASSERT_TRUE(tmux.LogReads(expected)) << tmux.Screen();

    // The file: record 123 renamed, every other byte as it was.
    std::vector<tDemoPerson> after = people;
    std::string renamed = "Novák Petr"_cp;
    renamed.resize(30, ' ');
    after[122].name = renamed;
    std::ifstream in(file, std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(stored, Bytes(after));
}

}  // namespace
}  // namespace zido

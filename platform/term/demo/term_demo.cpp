// A small window with Czech texts on the terminal, for the end-to-end test:
// it writes every key code that reaches the window, the clicks and the
// answers it gets into a log file, one line each, and "end" when it closes.
// It closes as every window of the program does: by Alt+F4 (Alt+Shift+F4
// where the desktop keeps Alt+F4) or by its close box. Esc is only logged,
// so that the test can see it arrive and carry on. F3 stands for a command
// that works a while before it asks: it works until the terminal has sent
// something more (a key typed while it works), then asks as F2 does.
//
// Usage: term_demo <log file>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/message_box.h"
#include "platform/term/term_front_end.h"
#include "services/cp.h"

namespace {

using namespace zido::forms;
using zido::operator""_cp;

class Log {
public:
    explicit Log(const char* path) : file_(std::fopen(path, "w")) {}
    ~Log() {
        if (file_) std::fclose(file_);
    }
    void Line(const std::string& text) {
        if (!file_) return;
        std::fprintf(file_, "%s\n", text.c_str());
        std::fflush(file_);
    }
    bool Open() const { return file_ != nullptr; }

private:
    std::FILE* file_;
};

int Run(Log& log) {
    zido::term::TermFrontEnd terminal;
    Application app(terminal);
    Form form("fDemo");
    form.SetCaption("Zkouška obrazovky"_cp);
    form.SetBounds(8, 18, 640, 300);
    form.SetKeyPreview(true);
    Label& title = form.Add<Label>("lTitle");
    title.SetCaption("Příliš žluťoučký kůň úpěl ďábelské ódy"_cp);
    title.SetLeft(8);
    Label& months = form.Add<Label>("lMesic");
    months.SetCaption("Měsíc:"_cp);
    months.SetTop(36);
    months.SetLeft(8);
    ListBox& list = form.Add<ListBox>("lbMonths");
    list.SetBounds(8, 54, 120, 72);
    list.SetItems({"Leden", "Únor"_cp, "Březen"_cp, "Duben"});
    list.SetItemIndex(0);
    Label& name_label = form.Add<Label>("lJmeno");
    name_label.SetCaption("Jméno:"_cp);
    name_label.SetLeft(160);
    name_label.SetTop(36);
    Edit& name = form.Add<Edit>("eJmeno");
    name.SetBounds(160, 54, 160, 18);
    name.SetText("Šťastný"_cp);
    // A report's frame in the DOS code page's bytes, as reports hold it.
    Label& frame = form.Add<Label>("lRamecek");
    frame.SetCaption("\xC9\xCD\xCD\xCD\xCD\xBB");
    frame.SetLeft(400);
    frame.SetTop(36);
    Button& ok = form.Add<Button>("bOK");
    ok.SetCaption("OK-F2");
    ok.SetBounds(160, 90, 64, 18);

    bool started = false;
    form.OnActivate([&] {
        if (!started) log.Line("ready");
        started = true;
    });
    form.OnKeyDown([&](int& key, ShiftState shift) {
        log.Line("key " + std::to_string(CombinedKeyCode(key, shift)));
        if ((key == FunctionKey(2) || key == FunctionKey(3)) && !shift.Any()) {
            if (key == FunctionKey(3)) {
                log.Line("working");
                // Bounded, so that a test that sends nothing still gets its question.
                pollfd terminal{STDIN_FILENO, POLLIN, 0};
                ::poll(&terminal, 1, 60000);
            }
            key = 0;
            ModalResult r = MessageDlg("Uložit změny?"_cp, MessageKind::kConfirmation, MessageButtons::kYesNo);
            log.Line(r == ModalResult::kYes ? "answer yes" : "answer no");
        }
    });
    list.OnClick([&] { log.Line("click lbMonths " + std::to_string(list.ItemIndex())); });
    list.OnDblClick([&] { log.Line("double lbMonths " + std::to_string(list.ItemIndex())); });
    ok.OnClick([&] { log.Line("click bOK"); });
    form.ShowModal();
    log.Line("end");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: term_demo <log file>\n");
        return 2;
    }
    Log log(argv[1]);
    if (!log.Open()) {
        std::fprintf(stderr, "term_demo: cannot write %s\n", argv[1]);
        return 1;
    }
    try {
        return Run(log);
    } catch (const std::exception& e) {
        log.Line(std::string("failed: ") + e.what());
        return 1;
    }
}

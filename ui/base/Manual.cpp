// The manual window: a text per window, kept as "<name>.nav" in the
// program folder's "\NAVODY\" folder, shown read-only; F2 lets the user
// write it, and the text is saved when the window closes, into the data
// folder's "NAVODY\" (the program folder is never written).
#include "ui/base/Manual.h"

#include <algorithm>

#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/forms/memo.h"
#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

using namespace forms;

namespace {

// The manual window's own geometry keys have no window prefix.
constexpr std::string_view kHintKeys[4] = {" HintLeft", " HintTop", " HintWidth", " HintHeight"};
// The folder of the manuals the users write, in the data folder.
constexpr std::string_view kOwnManuals = "NAVODY\\";
// A manual file shorter than this counts as missing.
constexpr std::int64_t kManualMinBytes = 3;

}  // namespace

std::string CleanManualName(std::string_view name) {
    std::string out = StripDiacritics(RemoveBlanks(name));
    for (char& c : out)
        if (c == '"' || c == '.' || c == ':' || c == '\\' || c == '/' || c == '?' || c == '*') c = '_';
    return out;
}

std::vector<std::string> ManualLines(std::string_view content) {
    std::vector<std::string> lines;
    // A line break at the end closes the last line; it begins none.
    if (content.ends_with("\n") || content.ends_with("\r")) content.remove_suffix(content.ends_with("\r\n") ? 2 : 1);
    if (content.empty()) return lines;
    for (std::string& line : SplitLines(content))
        if (line.empty() || line[0] != '&') lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> NoManualNote(std::string_view name, std::string_view file) {
    return {"K oknu "_cp + std::string(name) + " zatím není návod."_cp, "F2 - napsat návod, Esc - zpět."_cp,
            "Napsaný návod se uloží do souboru "_cp + std::string(file)};
}

TfHint::TfHint() : Form("fHint") {
    SetBounds(80, 60, 640, 432);
    Memo1 = &Add<Memo>("Memo1");
    Memo1->SetReadOnly(true);
    Font font = Memo1->GetFont();
    font.name = "Fixedsys";
    Memo1->SetFont(font);
    SetKeyPreview(true);
    OnKeyDown([this](int& key, ShiftState shift) { FormKeyDown(key, shift); });
    Memo1->OnKeyDown([this](int& key, ShiftState shift) { Memo1KeyDown(key, shift); });
    OnClose([this](CloseAction&) { FormClose(); });
}

void TfHint::ShowManual(std::string_view folder, std::string_view name) {
    int bounds[4] = {Left(), Top(), Width(), Height()};
    for (int i = 0; i < 4; ++i)
        if (int v = StrToIntLoose(ParGet(kWindowKeyFile, kHintKeys[i])); v > 0) bounds[i] = v;
    SetBounds(bounds[0], bounds[1], bounds[2], bounds[3]);

    folder_ = std::string(folder);
    name_ = CleanManualName(name);
    // The folder as this machine names it.
    SetCaption(ShownPath(folder_) + " : " + name_);
    Memo1->Clear();
    own_file_ = DataPath(std::string(kOwnManuals) + name_ + ".nav");
    file_ = FileSizeRetry(own_file_) >= kManualMinBytes ? own_file_ : folder_ + name_ + ".nav";
    found_ = FileSizeRetry(file_) >= kManualMinBytes;
    if (found_) {
        std::string content;
        if (ReadWholeFile(file_, content) != 0) content.clear();
        Memo1->SetLines(ManualLines(content));
    } else {
        // A window without its manual says so, and how one is written,
        // rather than opening empty; F2 clears the note for the new text.
        Memo1->SetLines(NoManualNote(name_, ShownPath(own_file_)));
    }
    Memo1->SetBounds(0, 0, std::max(0, ClientWidth() - 25), std::max(0, ClientHeight() - 5));
    ShowModal();
}

void TfHint::FormKeyDown(int& key, ShiftState shift) {
    if (key == kVkEscape && !shift.Any()) {
        key = 0;
        Close();
    }
}

void TfHint::Memo1KeyDown(int& key, ShiftState shift) {
    if (key == FunctionKey(2) && !shift.Any()) {
        key = 0;
        if (!found_ && !editable_) Memo1->Clear();
        editable_ = true;
        Memo1->SetReadOnly(false);
    }
}

void TfHint::FormClose() {
    if (editable_ && !own_file_.empty()) {
        Memo1->AddLine("&" + own_file_);
        std::string content;
        for (const std::string& line : Memo1->Lines()) content += line + "\r\n";
        ForceFolders(own_file_);
        if (int err = WriteWholeFile(own_file_, content); err != 0)
            ShowMessage("Err " + FormatNum("#####", err) + " " + own_file_);
    }
    const int values[4] = {Left(), Top(), Width(), Height()};
    for (int i = 0; i < 4; ++i) ParSet(kWindowKeyFile, kHintKeys[i], FormatNum("@@@@", values[i]));
}

TfHint& fHint() {
    static TfHint window;
    return window;
}

}  // namespace zido

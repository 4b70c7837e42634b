// Look-ups in the code lists registered by the names of their windows.
#include "registers/CodeListLookup.h"

#include "registers/Cis30.h"
#include "registers/Cis60.h"
#include "registers/Cis61.h"
#include "registers/Cis62.h"
#include "registers/VyplMista.h"
#include "registers/ZEME.h"
#include "registers/ZUJ.h"
#include "registers/ZdravPoj.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

using OpenOperation = TfSoub*();

std::string HandoverName(std::string_view windowName) { return "CodeList." + std::string(windowName); }

CodeListEntry EntryOfRow(TfSoub& list, int row) {
    list.ReadRecord(row);
    const std::vector<std::string> texts = list.RecordFieldTexts();
    CodeListEntry e;
    if (!texts.empty()) e.key = CutBlanksRight(texts[0]);
    if (texts.size() > 1) e.name = CutBlanksRight(texts[1]);
    return e;
}

// The row a picked list opens on: the code held, or the first code that
// begins with it, else the first row; never where the list was left, so
// that Enter in the list takes the code held, or a code of the list's
// beginning.
int StartRow(TfSoub& list, const std::string& code) {
    const int rows = list.GetRowCount();
    if (code.empty()) return 1;
    if (const int found = list.FindKey(code); found >= 1 && found <= rows) return found;
    if (const int begins = list.FindKeyPrefix(code); begins >= 1 && begins <= rows) return begins;
    return 1;
}

template <class T>
void RegisterOpening(std::string_view windowName, T& (*window)()) {
    RegisterCodeList(windowName, [window]() -> TfSoub* {
        T& list = window();
        list.OpenList();
        // A list the program folder lacks has said so: nothing to pick from.
        if (list.ProgramFileMissing()) {
            list.Finish();
            return nullptr;
        }
        return &list;
    });
}

}  // namespace

void RegisterCodeList(std::string_view windowName, std::function<TfSoub*()> open) {
    const std::string name = HandoverName(windowName);
    Modules().Register(Handover<OpenOperation>{name}, std::move(open));
}

bool CodeListRegistered(std::string_view windowName) { return Modules().Has(HandoverName(windowName)); }

TfSoub* OpenCodeList(std::string_view windowName) {
    const std::string name = HandoverName(windowName);
    const auto* open = Modules().Find(Handover<OpenOperation>{name});
    if (!open || !*open) return nullptr;
    // A copy: the list may change the registry while it is open.
    const std::function<OpenOperation> run = *open;
    return run();
}

std::optional<CodeListEntry> LookUpCode(std::string_view windowName, std::string_view code) {
    TfSoub* list = OpenCodeList(windowName);
    if (!list) return std::nullopt;
    ScopeExit finish([list] { list->Finish(); });
    const std::string wanted = CutBlanksRight(code);
    if (wanted.empty() || list->GetRowCount() < 1) return std::nullopt;
    const int row = list->FindKey(wanted);
    if (row < 1 || row > list->GetRowCount()) return std::nullopt;
    CodeListEntry e = EntryOfRow(*list, row);
    if (e.key != wanted) return std::nullopt;
    return e;
}

std::optional<CodeListEntry> PickCode(std::string_view windowName, std::string_view start) {
    TfSoub* list = OpenCodeList(windowName);
    if (!list) return std::nullopt;
    ScopeExit finish([list] { list->Finish(); });
    list->LeaveTopRow(true);
    ScopeExit whole([list] { list->LeaveTopRow(false); });
    if (list->GetRowCount() > 0)
        list->GoToRow(StartRow(*list, CutBlanksRight(start)), static_cast<int>(RowPlacement::kTop));
    list->ShowModal();
    const int row = list->GetCurrentRow();
    if (row < 1 || row > list->GetRowCount()) return std::nullopt;
    return EntryOfRow(*list, row);
}

void InstallCodeListLookups() {
    RegisterOpening("fCis62", &fCis62);
    RegisterOpening("fCis30", &fCis30);
    RegisterOpening("fCis60", &fCis60);
    RegisterOpening("fCis61", &fCis61);
    RegisterOpening("fZdravPoj", &fZdravPoj);
    RegisterOpening("fVyplMista", &fVyplMista);
    RegisterOpening("fZuj", &fZuj);
    RegisterOpening("fZeme", &fZeme);
}

}  // namespace zido

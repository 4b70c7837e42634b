// The code lists that other units look codes up in, reached by the name of
// the list's window ("fZdravPoj", "fCis62"): each list registers how it is
// opened, and a caller that checks a typed code, shows the name beside it
// or lets the user pick one needs no more than that name. A list that is
// not registered (its unit not built into the program) gives no entry: the
// caller keeps the typed code.
//
//     if (std::optional<CodeListEntry> e = PickCode("fCis62", typed)) text = e->key;
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zido {

class TfSoub;

// Registers the opening of a code list under the name of its window: the
// operation opens the list (its OpenList) and gives its window, or nothing
// when it could not be opened (it has said why). The list is closed after
// each use with its Finish (a resident look-up stays open until
// CloseLookupsAndFlush). An empty operation removes the list.
void RegisterCodeList(std::string_view windowName, std::function<TfSoub*()> open);
bool CodeListRegistered(std::string_view windowName);
// Opens a registered list for the caller's own look-ups (FindKey and
// ReadRecord on its window, without showing it); nothing when the list is
// not registered or could not be opened. The caller closes it with Finish.
TfSoub* OpenCodeList(std::string_view windowName);

// A code found in or chosen from a list: the record's first field (its key)
// and second field (its name), as the list's columns show them, trailing
// blanks removed.
struct CodeListEntry {
    std::string key;
    std::string name;
};

// The entry of the code (compared as the list stores its keys, trailing
// blanks of both ignored); nothing when the list has no such code or is
// not registered.
std::optional<CodeListEntry> LookUpCode(std::string_view windowName, std::string_view code);
// Shows the list modally, positioned at the start text's code, else at the
// first key that begins with it, else (an empty text, or one the list has
// nothing of) at its first row, and gives the entry of the row chosen;
// nothing after Esc or when the list is not registered.
std::optional<CodeListEntry> PickCode(std::string_view windowName, std::string_view start);

// The code lists of this unit that others look codes up in.
void InstallCodeListLookups();

}  // namespace zido

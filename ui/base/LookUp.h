// Enter in a look-up field: the field of an edit window or an entry dialog
// whose value is a key of a list (a personal number, a wage type, a code)
// and that offers the list on Enter.
//
// A key typed that exists is taken as it is, as Tab would take it: the list
// is not shown, so a second Enter never takes another row than the one
// typed. Only a key that does not exist opens the list, and the list stands
// on the typed key, or the nearest one, not where it was left last time.
// Esc in the list leaves the field's typed text as it was: the field stays
// where it is, and its own check tells what is wrong with it.
#pragma once

namespace zido {

// The rule in one place: `existing()` gives what the typed key stands for
// (a record, an item: anything that converts to true when found), else
// `pickAt()` shows the list positioned on the typed key and gives what was
// chosen (converting to false after Esc).
template <class Existing, class PickAt>
auto EnterLookUp(Existing existing, PickAt pickAt) -> decltype(pickAt()) {
    if (auto found = existing()) return found;
    return pickAt();
}

}  // namespace zido

// The question before an output replaces a file of the same name.
//
// A file the user sends (a filing's XML and its archive, a statement's
// file, a bank or fund file, an export for the accounting) is never written
// over without a word: every writer of such a file asks here first, naming
// the files that are there. "Ne" or Esc keeps them and says that nothing was
// written; the question opens on "Ne", so that Enter keeps them too.
#pragma once

#include <string>
#include <vector>

namespace zido {

// The files of the list (program paths) that exist (a folder of the name
// is none).
std::vector<std::string> ExistingFiles(const std::vector<std::string>& files);

// True when the files may be written: none of them exists, or the user
// agreed to replace those that do. False after "Ne" or Esc, when the
// message "Soubor <path> zůstal beze změny, nic nebylo zapsáno." has been
// shown.
bool MayReplaceFiles(const std::vector<std::string>& files);

}  // namespace zido

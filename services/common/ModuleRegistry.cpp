/*
 * Removes and lists operations by name, holds the program's one registry, and words and shows the
 * missing-module message.
 */
#include "services/common/ModuleRegistry.h"

#include "services/common/message.h"
#include "services/cp.h"

namespace zido {

void ModuleRegistry::Remove(std::string_view name) {
    auto it = operations_.find(name);
    // An unknown name changes nothing, so Register may pass an empty operation for it.
    if (it != operations_.end()) operations_.erase(it);
}

std::vector<std::string> ModuleRegistry::NamesWithPrefix(std::string_view prefix) const {
    std::vector<std::string> names;
    // Names sharing a prefix are neighbours in the sorted map, so the first mismatch ends the
    // walk.
    for (auto it = operations_.lower_bound(prefix); it != operations_.end() && it->first.starts_with(prefix); ++it)
        names.push_back(it->first);
    return names;
}

ModuleRegistry& Modules() {
    // Built on the first call, so start-up registrations find it ready.
    static ModuleRegistry registry;
    return registry;
}

std::string NotAvailableText(std::string_view caption) {
    return "Tato část programu zatím není k dispozici: "_cp + std::string(caption);
}

void ShowNotAvailable(std::string_view caption) { ShowMessage(NotAvailableText(caption)); }

}  // namespace zido

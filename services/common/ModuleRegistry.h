// The one registry of late binding: the hand-overs from the main menu to the
// modules of the other subsystems, and what a lower layer calls of a higher
// one (the message box, the wait window, the report viewer, the fatal end's
// clean-up ...), each under a Handover constant beside the code that calls it.
//
// The menu starts many modules that other subsystems build (the levy
// accounts, the net-wage run, the month closing, the tax dialogs ...). It
// reaches every one of them only through this registry, under the name of
// the operation it calls ("TfMZOdv.OpenList", "fMZCM"). A subsystem plugs its
// module in by registering the operation when the program starts; the
// menu's code does not change for it. The names and the shapes of the
// operations are fixed once, as Handover constants, in ui/base/Handovers.h
// (the menu's) or beside the code that calls them.
//
// A button whose module is not registered says so in one message and
// changes nothing.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/common/Handover.h"

namespace zido {

class ModuleRegistry {
public:
    // Registers the operation under the hand-over's name, replacing one
    // registered before; an empty operation removes it.
    template <class Signature>
    void Register(Handover<Signature> handover, std::type_identity_t<std::function<Signature>> operation) {
        if (!operation) {
            Remove(handover.name);
            return;
        }
        operations_[std::string(handover.name)] = std::move(operation);
    }

    // The registered operation, or nothing. A name registered with another
    // shape is a fault of the program and throws std::logic_error.
    template <class Signature>
    const std::function<Signature>* Find(Handover<Signature> handover) const {
        auto it = operations_.find(handover.name);
        if (it == operations_.end()) return nullptr;
        const auto* operation = std::any_cast<std::function<Signature>>(&it->second);
        if (!operation) throw std::logic_error("module " + it->first + " was registered with another shape");
        return operation;
    }

    bool Has(std::string_view name) const { return operations_.find(name) != operations_.end(); }
    // The names registered that begin with the prefix, in name order.
    std::vector<std::string> NamesWithPrefix(std::string_view prefix) const;
    void Remove(std::string_view name);
    void Clear() { operations_.clear(); }

private:
    std::map<std::string, std::any, std::less<>> operations_;
};

// The registry of the program.
ModuleRegistry& Modules();

// Keeps the registry as it is and gives it back at the end of the scope
// (tests register their stand-ins inside one).
class ScopedModules {
public:
    ScopedModules() : saved_(Modules()) {}
    ~ScopedModules() { Modules() = std::move(saved_); }
    ScopedModules(const ScopedModules&) = delete;
    ScopedModules& operator=(const ScopedModules&) = delete;

private:
    ModuleRegistry saved_;
};

// The message of a command whose module is not there yet; the caption is
// the command's name as the button shows it.
std::string NotAvailableText(std::string_view caption);
// Shows that message (one message box).
void ShowNotAvailable(std::string_view caption);

}  // namespace zido

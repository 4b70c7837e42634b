// The name of a hand-over in the module registry and, in its type, the shape
// of its operation. A header of its own so that a service can name its
// hand-overs without pulling the registry into every file that includes it;
// the registry itself is in ModuleRegistry.h.
#pragma once

#include <string_view>

namespace zido {

template <class Signature>
struct Handover {
    std::string_view name;
};

}  // namespace zido

#include "services/action_scope.h"

#include <set>
#include <string>
#include <vector>

namespace zido {

namespace {

// The causes told by each action under way, the outermost first. Windows
// and their messages belong to one thread.
thread_local std::vector<std::set<std::string, std::less<>>> g_told;

}  // namespace

ActionScope::ActionScope() { g_told.emplace_back(); }

ActionScope::~ActionScope() {
    std::set<std::string, std::less<>> told = std::move(g_told.back());
    g_told.pop_back();
    if (!g_told.empty()) g_told.back().merge(told);
}

bool InAction() { return !g_told.empty(); }

bool FirstInAction(std::string_view cause) {
    if (g_told.empty()) return true;
    return g_told.back().emplace(cause).second;
}

}  // namespace zido

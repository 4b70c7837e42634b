// Runs an action when the scope ends, however it ends (return or
// exception): the one way to undo a step at the end of a block.
//
//     FlashMessage(text);
//     ScopeExit closeFlash([] { FlashClose(); });
//
// Release() drops the action (the step was handed on and must stay).
#pragma once

#include <utility>

namespace zido {

template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() {
        if (armed_) action_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void Release() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

}  // namespace zido

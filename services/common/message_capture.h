// A capture of the messages shown through ShowMessage (message.h), for
// tests: apart from message.h so that a test fixture holding one does not
// make its tests depend on the message box's declarations.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// Collects every message shown while it lives (tests); the receiver in
// force before comes back when it ends.
class ScopedMessageCapture {
public:
    ScopedMessageCapture();
    ~ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;
    const std::vector<std::string>& messages() const { return messages_; }
    void clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    std::function<void(std::string_view)> previous_;
};

}  // namespace zido

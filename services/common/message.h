// The program's message box, headless until the window model exists.
//
// Every message the shared services show goes through ShowMessage. By
// default the text is written to the standard error stream in UTF-8; a test
// installs a capture to read what a person would have seen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zido {

// Shows a message (code page 1250 text) and returns when it has been seen.
void ShowMessage(std::string_view text);

// The receiver of the messages; an empty function restores the default.
using MessageSink = std::function<void(std::string_view)>;
void SetMessageSink(MessageSink sink);

// Collects every message shown while it lives (tests).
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
};

}  // namespace zido

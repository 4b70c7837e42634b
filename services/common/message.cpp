#include "services/common/message.h"

#include <cstdio>
#include <utility>

#include "services/action_scope.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message_capture.h"
#include "services/common/text.h"

namespace zido {

std::string ShownSeparators(std::string_view text) {
    // Only what follows a slash changes.
    if (text.find('/') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    bool slash = false, changed = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            slash = changed = false;
        } else if (c == '/') {
            // A slash doubled by a folder that ends in one and a name that
            // begins with a backslash.
            if (changed && !out.empty() && out.back() == '/') continue;
            slash = true;
        } else if (c == '\\' && slash) {
            changed = true;
            if (!out.empty() && out.back() == '/') continue;
            c = '/';
        }
        out += c;
    }
    return out;
}

void ShowMessage(std::string_view text) {
    const std::string shown = ShownSeparators(text);
    text = shown;
    if (const auto* sink = Modules().Find(handover::kMessageSink)) {
        // A copy: the receiver may change the registry while it shows the text.
        MessageSink show = *sink;
        show(text);
        return;
    }
    std::string utf8 = Cp1250ToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

void TellOnce(std::string_view cause, std::string_view text) {
    if (FirstInAction(cause)) ShowMessage(text);
}

ScopedMessageCapture::ScopedMessageCapture() {
    if (const auto* sink = Modules().Find(handover::kMessageSink)) previous_ = *sink;
    Modules().Register(handover::kMessageSink, [this](std::string_view text) { messages_.emplace_back(text); });
}

ScopedMessageCapture::~ScopedMessageCapture() { Modules().Register(handover::kMessageSink, std::move(previous_)); }

}  // namespace zido

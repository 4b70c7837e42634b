#include "services/common/message.h"

#include <cstdio>
#include <utility>

#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message_capture.h"
#include "services/common/text.h"

namespace zido {

void ShowMessage(std::string_view text) {
    if (const auto* sink = Modules().Find(handover::kMessageSink)) {
        // A copy: the receiver may change the registry while it shows the text.
        MessageSink show = *sink;
        show(text);
        return;
    }
    std::string utf8 = Cp1250ToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

ScopedMessageCapture::ScopedMessageCapture() {
    if (const auto* sink = Modules().Find(handover::kMessageSink)) previous_ = *sink;
    Modules().Register(handover::kMessageSink, [this](std::string_view text) { messages_.emplace_back(text); });
}

ScopedMessageCapture::~ScopedMessageCapture() { Modules().Register(handover::kMessageSink, std::move(previous_)); }

}  // namespace zido

#include "services/common/message.h"

#include <cstdio>
#include <utility>

#include "services/codepage.h"

namespace zido {

namespace {

MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}

}  // namespace

void ShowMessage(std::string_view text) {
    if (Sink()) {
        Sink()(text);
        return;
    }
    std::string utf8 = Cp1250ToUtf8(text);
    std::fprintf(stderr, "%s\n", utf8.c_str());
}

void SetMessageSink(MessageSink sink) { Sink() = std::move(sink); }

ScopedMessageCapture::ScopedMessageCapture() {
    SetMessageSink([this](std::string_view text) { messages_.emplace_back(text); });
}

ScopedMessageCapture::~ScopedMessageCapture() { SetMessageSink({}); }

}  // namespace zido

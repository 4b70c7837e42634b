#include "ui/base/MessageRoute.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/forms/message_box.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"

namespace zido {

void RouteMessagesToMessageBox() {
    Modules().Register(handover::kMessageSink, [](std::string_view text) {
        if (forms::CurrentApplication()) {
            forms::ShowMessage(text);
            return;
        }
        std::fprintf(stderr, "%s\n", Cp1250ToUtf8(text).c_str());
    });
}

}  // namespace zido

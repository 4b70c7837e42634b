// The messages of the shared services reach the program's message box.
#include "ui/base/MessageRoute.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/forms/form.h"
#include "platform/forms/tests/rig.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/cp.h"

namespace zido {
namespace {

TEST(MessageRoute, ServiceMessagesAreShownInTheMessageBox) {
    ScopedModules modules;
    RouteMessagesToMessageBox();
    {
        forms::Rig rig;
        bool shown = false;
        rig.script.Then([&] {
            shown = rig.app.ActiveForm() && rig.app.ActiveForm()->Name() == "MessageBox";
            EXPECT_TRUE(rig.script.Shows("Chyba 32 při otevírání F:\\DATA\\PR2000.DTA"_cp));
        });
        rig.script.Key(forms::kVkReturn);
        ShowMessage("Chyba 32 při otevírání F:\\DATA\\PR2000.DTA"_cp);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_TRUE(rig.app.Forms().empty());
    }
    // Without an application the message still gets out, and nothing waits.
    ::testing::internal::CaptureStderr();
    ShowMessage("Údaj je chybný"_cp);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\xC3\x9A" "daj je chybn\xC3\xBD\n");
}

}  // namespace
}  // namespace zido

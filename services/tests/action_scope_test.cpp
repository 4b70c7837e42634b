#include "services/action_scope.h"

#include <gtest/gtest.h>

namespace zido {
namespace {

// Outside every action everything is told; within one, a cause once.
TEST(ActionScope, ACauseIsToldOncePerAction) {
    EXPECT_TRUE(FirstInAction("folder"));
    EXPECT_TRUE(FirstInAction("folder"));
    for (int action = 0; action < 2; ++action) {
        ActionScope scope;
        EXPECT_TRUE(FirstInAction("folder")) << action;
        EXPECT_FALSE(FirstInAction("folder")) << action;
        EXPECT_TRUE(FirstInAction("protocol")) << action;
    }
    EXPECT_TRUE(FirstInAction("folder"));
}

// An action within another (a key in a window the outer one showed) tells
// anew what the outer one told before it; what it told counts as told by
// the outer one once it ends (the end line after a list closed by Esc).
TEST(ActionScope, AnInnerActionTellsAnewAndWhatItToldCountsForTheOuter) {
    ActionScope outer;
    EXPECT_TRUE(FirstInAction("start line"));
    {
        ActionScope key;
        EXPECT_TRUE(FirstInAction("start line"));
        EXPECT_TRUE(FirstInAction("close"));
        EXPECT_FALSE(FirstInAction("close"));
    }
    {
        ActionScope box;  // the Enter that closes a message box tells nothing
    }
    EXPECT_FALSE(FirstInAction("close"));
    EXPECT_FALSE(FirstInAction("start line"));
    EXPECT_TRUE(FirstInAction("other"));
}

}  // namespace
}  // namespace zido

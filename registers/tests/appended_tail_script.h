// The keys of one use of a list kept as a sorted part and an appended tail,
// as the tests of those lists play them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/script_front_end.h"
#include "services/common/message_capture.h"
#include "ui/rol/rol.h"

namespace zido::testing {

// F4 with the fields of a new record typed (Down between them) and F2; F4
// with a key the list has already, refused with `refusal` when its field is
// left, and Esc; F8 on row `deleteRow`, confirmed; Esc closes the list.
inline void AddRefuseDelete(forms::ScriptFrontEnd& s, TfRol& list, const std::vector<std::string>& fields,
                            const std::string& takenKey, const std::string& refusal,
                            const ScopedMessageCapture& messages, int deleteRow) {
    using namespace forms;
    s.Key(FunctionKey(4));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) s.Key(kVkDown);
        s.Wait(20).Type(fields[i]);
    }
    s.Key(FunctionKey(2))
        .Key(FunctionKey(4))
        .Wait(20)
        .Type(takenKey)
        .Key(kVkDown)
        .Then([&messages, refusal] {
            ASSERT_FALSE(messages.messages().empty());
            EXPECT_EQ(messages.messages().back(), refusal);
        })
        .Key(kVkEscape)
        .Then([&list, deleteRow] { list.GoToRow(deleteRow, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(FunctionKey(8))
        .Key('A')
        .Key(kVkEscape);
}

}  // namespace zido::testing

// The table of legal values as the repository delivers it, for the tests
// of the modules that read it (their test target defines the delivered
// program folder).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "services/common/fileops.h"
#include "services/common/legalyears.h"

namespace zido::testing {

#ifdef ZIDO_DELIVERED_PROGRAM_FOLDER
inline const LegalYears& DeliveredLegalTable() {
    static const LegalYears table = [] {
        std::string text;
        EXPECT_EQ(ReadWholeFile(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", text), 0);
        Result<LegalYears> t = LegalYears::OfText(text);
        EXPECT_TRUE(t) << t.error();
        return t.value();
    }();
    return table;
}
#endif

}  // namespace zido::testing

// The setting of the tests of the viewer's extras: the viewer's setting
// with a data folder "data" of its own (named by "data.adr"), and the
// dictionary records written into it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "pozri_fixture.h"
#include "ui/pozri/Slov.h"

namespace zido::testing {

// A dictionary record: the Czech phrase, its length text and the translation.
inline tSlovo Pair(std::string_view czech, std::string_view length, std::string_view translation) {
    tSlovo r{};
    r.cesky = czech;
    r.znaku = length;
    r.preklad = translation;
    r.znakuPrekladu = length;
    return r;
}

class ExtrasTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        Write("data.adr", ProgramFolder("data") + "\r\n");
        ResetFolderCaches();
    }

    void WriteDictionary(const std::vector<tSlovo>& records, const std::string& name = "slov1.dta") {
        Write("data/" + name, std::string_view(reinterpret_cast<const char*>(records.data()),
                                               records.size() * sizeof(tSlovo)));
    }
};

}  // namespace zido::testing

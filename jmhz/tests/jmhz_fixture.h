// The data and program folders of the unified report's windows: item files
// written from their records, the program folder with the delivered texts
// of the concept list and the code tables.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "employees/tests/employee_fixture.h"
#include "services/codepage.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/JmhzItem.h"
#include "services/records/tests/jmhz_item_records.h"

namespace zido::testing {

class JmhzTest : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        // The program folder with the delivered texts of the tables (their
        // record files are made from them when first opened).
        const std::filesystem::path tables = dir_ / "prog" / "mz8" / "JMHZ";
        std::filesystem::create_directories(tables);
        for (const char* text : {"JHcis.TXT", "ELDP.TXT", "relat.TXT", "prof.TXT", "FinUr.TXT"})
            std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "JMHZ" / text,
                                       tables / text);
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
    void WriteItems(const std::string& name, const std::vector<tJmhzItem>& items) { WriteFile(name, items); }
    std::vector<std::string> ItemTexts(const std::string& name) const {
        std::vector<std::string> out;
        for (const tJmhzItem& r : ReadFile<tJmhzItem>(name)) out.push_back(ItemText(r));
        return out;
    }
    // A report of the working folder as lines without the blanks padding them.
    std::vector<std::string> ReportLines(const std::string& name) const { return ListingLines(Read(name + ".TXT")); }
    // An expected report kept beside the tests (UTF-8), its lines in the
    // program's code page.
    static std::vector<std::string> Expected(const std::string& name) {
        std::ifstream in(std::string(ZIDO_JMHZ_TEST_FOLDER) + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return ListingLines(Utf8ToCp1250(text.str()));
    }
};

}  // namespace zido::testing

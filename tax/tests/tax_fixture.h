// The data folder of the settlement's tests: the delivered table of legal
// values, employees of the current year and of a closed one, the processing
// stage and the payroll's parameters; the chosen year forgotten between
// tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "closing/ClosingFiles.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "employees/tests/employee_fixture.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/records/ChosenYear.h"
#include "services/records/CumulativeItem.h"
#include "services/records/tests/cumulative_fixture.h"
#include "services/records/SettlementInput.h"

namespace zido::testing {

inline tSettlementInput SettlementRecord(const std::string& pno, long double taxpayer, long double children = 0) {
    tSettlementInput r{};
    r.personalNo = pno;
    r.taxpayerCredit = Real48(taxpayer);
    r.childBenefit = Real48(children);
    return r;
}

// An employee with what a settlement sheet prints of him.
inline tEmployee SettledPerson(const std::string& pno, const std::string& name, const std::string& centre,
                               std::uint8_t sex = 0) {
    tEmployee e = EmployeeRecord(pno, name);
    e.costCentre = centre;
    e.sex = sex;
    e.birthNoSuffix = "1234";
    e.town = "Pardubice                ";
    e.postCode = "53002";
    return e;
}

class TaxTest : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        InstallLegalTable();
        InstallCompanyFieldLists();
        ForgetChosenYear();
        Stage("CM", "2026", '0');
    }
    void TearDown() override {
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    void Stage(const char* stage, const char* year, char step) {
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf(stage, "11", year, step)});
    }
    void StoredYear(const std::string& year) { ParSet(DataPath("MZ.PAR"), "MZRZROK", year); }
    std::string Stored() const { return ParGet(DataPath("MZ.PAR"), "MZRZROK"); }
    // A listing's expected text (UTF-8) from the tests' folder.
    static std::string ExpectedText(const std::string& name) {
        std::ifstream in(std::string(ZIDO_TAX_TEST_FOLDER) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A closed year's archives: the employees and their cumulative items.
    void Archives(int year, const std::vector<tEmployee>& employees, const std::vector<tCumulativeItem>& items) {
        WriteEmployees(employees, YearFileName("mzpr", year));
        WriteFile(YearFileName("mlnr", year), items);
    }
    std::string Bytes(const std::vector<tSettlementInput>& records) const { return std::string(BytesOf(records)); }
    // Generated pictures of A4 forms (a grid) in the program folder.
    static void InstallFormPictures(std::initializer_list<const char*> programFiles) {
        const std::string bmp = image::EncodeBmp(MakePicture(794, 1123, [](int x, int y) {
            return (x % 40 == 0 || y % 40 == 0) ? 0x808080u : 0xFFFFFFu;
        }));
        for (const char* name : programFiles) {
            const std::filesystem::path path = HostPath(ProgPath(name));
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bmp;
        }
    }

    ScopedModules modules_;
};

}  // namespace zido::testing

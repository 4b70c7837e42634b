// A data folder for the health-insurance overview: the insurers, employees
// made from a few values, the month's sheet lines, the company.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "closing/tests/closing_fixture.h"
#include "employees/tests/employee_fixture.h"
#include "health/HealthOverview.h"
#include "payments/LevyAccount.h"
#include "registers/ZdravPoj.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"

namespace zido::testing {

inline tHealthInsurer HealthInsurer(const std::string& no, const std::string& name, const std::string& code) {
    tHealthInsurer i{};
    i.insurerNo = no;
    i.insurerName = name;
    i.insurerCode = code;
    return i;
}

// An employee of the insurer, born on 5 March 1985 with the suffix given.
inline tEmployee Insured(const std::string& pn, const std::string& name, int insurer, const std::string& kind = "1",
                         const std::string& suffix = "1234") {
    tEmployee e = EmployeeRecord(pn, name);
    e.healthInsurer = static_cast<std::uint8_t>(insurer);
    e.activityKind = FitText(kind, 5);
    e.birthNoSuffix = suffix;
    e.leaveDate = "00000000";
    e.insuranceCountry = std::string(15, ' ');
    return e;
}

class HealthTest : public ClosingTest {
protected:
    void SetUp() override {
        ClosingTest::SetUp();
        WriteData("zdravpoj.dta", Bytes(std::vector<tHealthInsurer>{
                                      HealthInsurer("01", "VZP", "111"), HealthInsurer("02", "Vojenská"_cp, "201"),
                                      HealthInsurer("03", "Hutnická (Česká prů"_cp, "205"),
                                      HealthInsurer("04", "Oborová"_cp, "207"), HealthInsurer("06", "Ministerstva vnitra", "211")}));
        company.companyName = "Strojírny Pardubice s.r.o."_cp;
        company.street = "28. října 15/3"_cp;
        company.town = "Pardubice";
        company.postCode = "53002";
        company.phone = "466123456";
        company.accountNumber = "123456789";
        company.bankCode = "0100";
        company.ico = "27483151";
        company.accountant = "Nováková"_cp;
        company.payday = "15";
    }

    Status Run(int month = 3, int year = 2026) {
        return HealthInsuranceOverview(month, year, DeliveredLaw(), company);
    }
    // The keys as the disk holds them.
    std::string Key(const std::string& file, const std::string& key) {
        ResetKeyFiles();
        return ParGetWhole(DataPath(file), key);
    }
    std::string Item(const std::string& pn, const std::string& id, int year = 2026, int month = 3) const {
        for (const tJmhzItem& i : RecordsOfBytes<tJmhzItem>(ReadData(JmhzMonthFileName(year, month))))
            if (i.employee.str() == JmhzEmployeeKey(pn) && i.itemId.str() == id) return CutBlanks(i.value.view());
        return "(none)";
    }
    // The report's lines that hold the text.
    std::vector<std::string> ReportLinesWith(const std::string& text, const std::string& report = "MZ960326") const {
        std::vector<std::string> out;
        for (const std::string& l : ReportTextLines(Read(report + ".TXT")))
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    // Every file of the data folder and the step's files of the working
    // folder, by name (the lock table and the protocol left out).
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        const auto take = [&](const std::filesystem::path& folder, const std::string& prefix) {
            if (!std::filesystem::exists(folder)) return;
            for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
                if (!e.is_regular_file()) continue;
                const std::string name = std::filesystem::relative(e.path(), folder).string();
                if (name.starts_with("FOT") || name == "PROTOKOL.PRT" || name.ends_with(".tmp")) continue;
                std::string bytes = FileContent(e.path());
                files[prefix + name] = bytes;
            }
        };
        take(dir_ / "data", "data/");
        for (const char* name : {"MZ960326.TXT", "MZZPMV.TXT", "MZ_ZP01.txt", "MZ_ZP03.txt", "MZ_ZP04.txt",
                                 "MZ_ZP06.txt", "MZ_ZP24.txt"})
            if (Exists(name)) files[name] = Read(name);
        return files;
    }

    tCompany company{};
};

}  // namespace zido::testing

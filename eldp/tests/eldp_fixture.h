// What the record-sheet tests share: an employee card of the year with the
// data a sheet takes, the company's data for the reports, and the output
// place of the filings (drive C: in the test folder, the sending offer's
// addresses).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "employees/tests/employee_fixture.h"
#include "registers/MzFma.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {

inline tEmployee EldpCard(const char* pno, const std::string& name, const char* born, const std::string& street) {
    tEmployee e = EmployeeRecord(pno, name);
    e.birthDate = born;
    e.birthNoSuffix = "1234";
    e.street = FitText(street, 25);
    e.town = FitText("Pardubice", 25);
    e.postCode = "53002";
    e.hireDate = "01032010";
    e.leaveDate = "00000000";
    e.startDate = "00000000";
    e.activityKind = "1    ";
    e.birthPlace = FitText("Chrudim", 15);
    e.pension = std::string(15, ' ');
    e.citizenship = "     ";
    e.conditionsChange = std::string(70, ' ');
    return e;
}

inline tFirmReportData EldpFirm() {
    tFirmReportData firm{};
    firm.orgName = "Modrá & louka s.r.o."_cp;
    firm.streetName = "Lipová"_cp;
    firm.houseNumber = "7";
    firm.townName = "Pardubice";
    firm.postCode = "53002";
    firm.ico = "27483151";
    firm.varSymbol = "6041234567";
    firm.osszName = "OSSZ Pardubice";
    firm.osszDistrict = "534";
    return firm;
}

// Drive C: is the folder "c" of the test folder; the program folder's
// "mz8\PODANI.PAR" names the data box and the two pages.
inline void PrepareEldpOutputPlace(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "c");
    std::ofstream(dir / "drives.map", std::ios::binary) << "C:  " + (dir / "c").string() + "\n";
    ResetFolderCaches();
    const std::filesystem::path podani = HostPath(ProgPath("mz8\\PODANI.PAR"));
    std::filesystem::create_directories(podani.parent_path());
    std::ofstream(podani, std::ios::binary)
        << "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n";
}

}  // namespace zido::testing

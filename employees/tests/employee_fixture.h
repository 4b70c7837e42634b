// Employee files of the tests: records made from a personal number and a
// name, written into and read back from the data folder of the record-file
// window's fixture.
#pragma once

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "registers/Cis60.h"
#include "services/common/jobstore.h"
#include "services/common/paths.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {

inline tEmployee EmployeeRecord(const std::string& personalNo, std::string name) {
    tEmployee e = BlankEmployee();
    e.personalNo = personalNo;
    name.resize(30, ' ');
    e.name = name;
    e.birthDate = "05031985";
    e.street = "Dlouhá 12                "_cp;
    return e;
}

// A payroll-sheet key of code list 60: a standing key with no flags and
// no accounts.
inline tSheetKey SheetKey(const std::string& key, std::string name) {
    tSheetKey k{};
    k.key = key;
    name.resize(25, ' ');
    k.name = name;
    k.permanent = "1";
    k.changed = "251231";
    std::string blank;
    for (auto* f : {&k.inHolidayAverage, &k.inHealthBase, &k.inSocialBase, &k.inUnionDues, &k.overtimeBudgetOrg,
                    &k.splitDebitByPerson, &k.splitCreditByPerson})
        *f = " ";
    k.debitAccount = "      ";
    k.creditAccount = "      ";
    for (auto& c : k.categories) {
        c.debit = "      ";
        c.credit = "      ";
    }
    k.ourNote = std::string(50, ' ');
    k.yourNote = std::string(50, ' ');
    k.reserve1 = std::string(30, ' ');
    k.reserve2 = std::string(30, ' ');
    return k;
}

// A standing item of the tests.
inline tStandingItem Item(const std::string& pno, std::uint16_t key, std::uint8_t seq, long double amount,
                          const std::string& centre = "00010") {
    tStandingItem i{};
    i.personalNo = pno;
    i.key = key;
    i.sequence = seq;
    i.amount = amount;
    i.costCentre = centre;
    return i;
}

// The lines of a listing without the blanks that pad them to the report's
// width, for comparison with an expected listing.
inline std::vector<std::string> ListingLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        out.push_back(line);
    }
    return out;
}

#ifdef ZIDO_EMPLOYEES_TEST_FOLDER
// An expected listing kept beside the tests (UTF-8).
inline std::string ExpectedListing(const std::string& name) {
    std::ifstream in(std::string(ZIDO_EMPLOYEES_TEST_FOLDER) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
#endif

class EmployeeTest : public SoubTest {
protected:
    template <class T>
    void WriteFile(const std::string& name, const std::vector<T>& records) {
        Write("data/" + name,
              std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T)));
    }
    template <class T>
    std::vector<T> ReadFile(const std::string& name) const {
        const std::string bytes = Read("data/" + name);
        std::vector<T> v(bytes.size() / sizeof(T));
        if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(T));
        return v;
    }
    void WriteEmployees(const std::vector<tEmployee>& v, const std::string& name = "pr2000.dta") { WriteFile(name, v); }
    std::vector<tEmployee> Employees(const std::string& name = "pr2000.dta") const {
        return ReadFile<tEmployee>(name);
    }
    // The personal numbers of the file, in file order.
    std::vector<std::string> Keys(const std::string& name = "pr2000.dta") const {
        std::vector<std::string> out;
        for (const tEmployee& e : Employees(name)) out.push_back(e.personalNo.str());
        return out;
    }
#ifdef ZIDO_DELIVERED_PROGRAM_FOLDER
    // The program folder with the delivered table of legal values.
    void InstallLegalTable() {
        std::filesystem::create_directories(dir_ / "prog" / "mz8");
        std::filesystem::copy_file(ZIDO_DELIVERED_PROGRAM_FOLDER "/mz8/ROKY.TXT", dir_ / "prog" / "mz8" / "ROKY.TXT");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
    }
    // The company window's delivered field lists, which LoadCompany opens.
    void InstallCompanyFieldLists() {
        std::filesystem::create_directories(dir_ / "prog" / "dlib");
        for (const char* list : {"Mzfma.pol", "mzfma17.pol"})
            std::filesystem::copy_file(std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "dlib" / list,
                                       dir_ / "prog" / "dlib" / list, std::filesystem::copy_options::overwrite_existing);
    }
#endif
    std::string Counter(const std::string& key) const { return JobGetIn(DataPath(""), key); }
    void SetCounter(const std::string& key, const std::string& value) { JobSetIn(DataPath(""), key, value); }
    // The work files of the sort left in the working folder.
    int WorkFilesLeft() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            if (entry.path().extension() == ".WRK") ++n;
        return n;
    }
};

}  // namespace zido::testing

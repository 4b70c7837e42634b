#include "sickness/EmployeeCentres.h"

#include "employees/Employee.h"
#include "services/common/text.h"
#include "services/record.h"
#include "services/records/RecordTable.h"

namespace zido {

tCentres::tCentres() {
    tRecordTable employees;
    employees.Open(kCurrentEmployeeFile, {.recordSize = sizeof(tEmployee)});
    tEmployee e{};
    const auto ahead = employees.ReadInSequence();
    for (std::int32_t row = 1; row <= employees.Count(); ++row)
        if (employees.Read(row, RecordBytes(e)).ok())
            centres_.emplace(UpperCz(e.personalNo.view()), UpperCz(e.costCentre.view()));
    employees.Close();
}

std::string tCentres::Of(const std::string& personalNo) const {
    const auto found = centres_.find(personalNo);
    return found == centres_.end() ? std::string("00000") : found->second;
}

}  // namespace zido

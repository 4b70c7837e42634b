// The attendance recap of a month read whole.
#include "services/records/AttendanceRecap.h"

#include <cstring>

#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/records/AttendanceTime.h"

namespace zido {

std::string AttendanceRecapFile(int month, int year) {
    return "MZDO" + FormatNumZero("@@", month) + FormatNumZero("@@", year % 100) + ".dta";
}

Result<std::vector<tAttendanceRecap>> LoadAttendanceRecap(std::string_view name) {
    const std::string path = DataPath(name);
    std::vector<tAttendanceRecap> records;
    if (FileSizeRetry(path) < 1) return records;
    std::string bytes;
    const bool locked = LockDataFile(path, "R") == LockResult::Granted;
    const int rc = ReadWholeFile(path, bytes);
    if (locked) UnlockDataFile(path);
    if (rc != 0) return Status::Failed("Nelze číst soubor "_cp + std::string(name) + ".", rc);
    // A recap cut in the middle of a record was not finished by the
    // attendance side: nothing of it is taken.
    if (bytes.size() % sizeof(tAttendanceRecap) != 0)
        return Status::Failed("Soubor "_cp + std::string(name) + " je poškozen (neúplná věta)."_cp);
    records.resize(bytes.size() / sizeof(tAttendanceRecap));
    std::memcpy(static_cast<void*>(records.data()), bytes.data(), bytes.size());
    return records;
}

long double HoursOfHoursMinutes(long double hm) { return MinutesToHours(TimeToMinutes(hm)); }

}  // namespace zido

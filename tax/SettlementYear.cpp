/*
 * Settles which year the hub works on and whether it reads the archives or the current files. Both
 * entry points ask ArchivesThere, but only the opening lets the answer pick the files; a chosen
 * processing year takes the current ones either way and just reports the archives.
 */
#include "tax/SettlementYear.h"

#include <string>

#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

bool ArchivesThere(int year, const FileHasData& has) {
    const tYearContext archives = YearContextOf(year, YearFiles::Archives);
    return has(archives.cumulativeFile) && has(archives.employeeFile);
}

}  // namespace

tYearContext OpeningYearContext(std::string_view stored, int processingYear, const FileHasData& has) {
    const std::string first = std::string(stored.substr(0, 4));
    // A stored "2023" gives 2023; "202" or blanks give the processing year.
    int year = RemoveBlanks(first).size() == 4 ? StrToIntLoose(first) : processingYear;
    // Four characters that are no year (a damaged key file) count as none.
    if (year < 1) year = processingYear;
    const bool current = year == processingYear && !ArchivesThere(year, has);
    return YearContextOf(year, current ? YearFiles::Current : YearFiles::Archives);
}

tYearChoice ChosenYearOf(int year, int processingYear, const FileHasData& has) {
    tYearChoice out;
    out.archivesThere = ArchivesThere(year, has);
    out.context = YearContextOf(year, year == processingYear ? YearFiles::Current : YearFiles::Archives);
    return out;
}

}  // namespace zido

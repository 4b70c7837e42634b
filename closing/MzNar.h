// The accessor of the cumulative payroll record: every module that needs one
// employee's year of payroll-sheet amounts opens a record file (the current
// "mlnar.dta" or a closed year's "Mlnr<yyyy>.dta") and loads one employee
// after another into the year table, amounts by month and payroll-sheet key.
//
//     TfMzNar& nar = fMzNar();
//     nar.OpenList("mlnar.dta");
//     nar.LoadEmployee("00012");
//     long double hours = nar.Table().At(3, 2);   // March, key 2
//     nar.Finish();
//
// The file is kept in order of the personal number, the month and the key;
// the corrections of the record append items at its end and sort it again
// only when no other station uses it. A load therefore searches the sorted
// part and then reads the appended items one by one (the appended-record
// counter "MLNAR" of the data folder's master.job says how many there are);
// of two items of one month and key the later in the file counts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"
#include "services/real48.h"
#include "services/records/CumulativeItem.h"
#include "services/records/RecordTable.h"
#include "sickness/DecisivePeriod.h"

namespace zido {

inline constexpr int kYearTableKeys = 501;  // keys 0 to 500
inline constexpr int kFirstLoadedKey = 1, kLastLoadedKey = 400;

// One employee's year: amounts by month 1 to 12 and key 0 to 500. A load
// fills keys 1 to 400; key 0 and keys 401 to 500 are the callers' own.
struct tYearTable {
    std::array<std::array<Real48, kYearTableKeys>, 12> amount{};

    Real48& At(int month, int key) { return amount[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(key)]; }
    const Real48& At(int month, int key) const {
        return amount[static_cast<std::size_t>(month - 1)][static_cast<std::size_t>(key)];
    }
    // The sum over months 1 to 12 of a key.
    long double YearSum(int key) const;
};

class TfMzNar {
public:
    // Begins the use of the record file of the data folder (the name is not
    // checked). A file that is missing is used as an empty record.
    std::vector<Status> OpenList(std::string_view fileName);
    // Fills the year table with the employee's year from the file as it is
    // now (items other stations appended or changed included); the
    // employee's current personal number is kept. A read failure is
    // returned; the table then holds what was read before it.
    //
    // The file stays open from load to load while its path names it (a file
    // put in its place is opened anew). Employees asked for in the order of
    // the file are read on from where the last load ended, in one read each;
    // any other is searched for. Only the rows of a load are read in it.
    Status LoadEmployee(std::string_view personalNo);
    // A run that loads employee after employee (a settlement, a report)
    // holds this while it loads and writes nothing into the file: the
    // file is looked at at the first load only, and read on in pieces of
    // some 64 KB that serve the loads after, the items appended since the
    // last sort read once. The loads see the file as it was when looked at,
    // with what was read on the way, as any scan of a table does (the
    // accessor's own writes and reopen end that view).
    [[nodiscard]] tRecordTable::ReadAhead ReadInSequence() { return records_.ReadInSequence(); }
    // The personal numbers the file holds items of, each once: those of the
    // sorted part in its order, then those only the appended items hold, in
    // the order they were appended.
    Status ListEmployees(std::vector<std::string>& numbers);
    // Ends the use.
    void Finish();

    // The table to write into: from then on, for the rest of the
    // accessor's life, every load clears the whole of keys 1 to 400 first,
    // not only the cells the loads before set (what is written through a
    // table handed out is not seen). Callers that only read take the const
    // one (std::as_const).
    tYearTable& Table() {
        tableLent_ = true;
        return table_;
    }
    const tYearTable& Table() const { return table_; }
    // The personal number of the last load (five characters at most).
    const std::string& CurrentPersonalNo() const { return current_; }
    tRecordTable& Records() { return records_; }

private:
    // The item of a row, from the rows read in this load or read now with
    // up to `rows` rows after it in one read; nullptr (and the failure in
    // `status`) when it cannot be read.
    const tCumulativeItem* ItemAt(std::int32_t row, std::int32_t rows, Status& status);

    // Zeroes keys 1 to 400 of every month: only the cells the loads have
    // set since the last whole clear while nobody else could write into
    // the table, else all.
    void ClearLoadedKeys();

    tRecordTable records_;
    tYearTable table_;
    // The cells (their byte offsets in the table) loads set since keys 1 to
    // 400 were last all zero, while `setKnown_`; `tableLent_` once the
    // table was handed out to be written.
    std::array<std::uint16_t, 12 * (kLastLoadedKey - kFirstLoadedKey + 1)> setCells_{};
    std::size_t setCount_ = 0;
    bool setKnown_ = true, tableLent_ = false;
    std::string current_;
    // The items appended since the last sort (rows `sorted` + 1 to the
    // count), read whole.
    Status ReadAppended(std::int32_t sorted);

    // The rows read in the current load: chunk_[0 .. chunkRows_) are the
    // rows from chunkFirst_ on. Kept from one load to the next only in a
    // run's view (ReadInSequence), so that every other load sees the file
    // as it is then; the same for the appended items.
    std::vector<tCumulativeItem> chunk_;
    std::int32_t chunkFirst_ = 0, chunkRows_ = 0;
    std::vector<tCumulativeItem> appended_;
    // The last load ended well in a run's view: what it read stands.
    bool viewHeld_ = false;
    // Where the last load's scan of the sorted rows ended (0: nowhere known),
    // the order text it scanned for, and the file and sorted rows it had; the
    // rows of the last load's employee (the size of the next first read).
    std::int32_t next_ = 0;
    std::string lastPrefix_;
    std::uint64_t nextOpens_ = 0;
    std::int32_t nextSorted_ = 0;
    std::int32_t lastRows_ = 0;
};

// The accessor of the program.
TfMzNar& fMzNar();

// The sum over months 1 to 12 of one key of an employee's year in the
// current record "mlnar.dta" (0 without the file or its items).
long double CumulativeYearSum(std::string_view personalNo, int key);

// The employee's year of a closed year's archive ("Mlnr<yyyy>.dta") for
// the claims of sick leave; a missing file is an archive not present.
Result<tArchivedYear> ArchivedYearOf(std::string_view archive, std::string_view personalNo);

// Registers the hand-overs of the employee window (holiday taken, hours
// worked) and of the claims of sick leave to the record.
void InstallCumulativeRecord();

}  // namespace zido

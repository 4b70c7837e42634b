// The removal of the leavers of a year.
#include "employees/Leavers.h"

#include <set>
#include <vector>

#include "employees/EmployeeScramble.h"
#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/text.h"
#include "services/common/wholerecords.h"
#include "services/cp.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

std::string NewFileOf(const std::string& path) { return path + ".NEW"; }

}  // namespace

bool LeftInYear(const tEmployee& e, std::string_view year) {
    if (year.size() != 4) return false;
    for (char c : year)
        if (c < '0' || c > '9') return false;
    const std::string date = e.leaveDate.str();
    if (CutBlanks(date).empty() || date == "00000000" || date.size() < 8) return false;
    return date.substr(4, 4) == year;
}

Result<LeaversRemoved> RemoveLeaversOfYear(tRecordTable& employees, std::string_view year,
                                           const EmployeeSortOptions& options) {
    LeaversRemoved removed;
    const std::string employeeFile = employees.FullPath();
    const std::string itemFile = DataPath(EmployeeItemFile(EmployeeSortJob::StandingItems));
    const std::string files[] = {employeeFile, itemFile};

    // Nothing is touched while another station works with either file.
    for (const std::string& path : files)
        if (const std::string holder = WhoHoldsFile(path); !holder.empty())
            return Status::Failed("Soubor "_cp + FileNameOf(path) + " užívá jiný uživatel ("_cp + CutBlanksRight(holder) +
                                  "), pracovníci nebyli zrušeni."_cp);
    std::vector<std::string> locked;
    ScopeExit unlock([&] {
        for (auto it = locked.rbegin(); it != locked.rend(); ++it) UnlockDataFile(*it);
    });
    for (const std::string& path : files) {
        const LockResult r = LockDataFile(path, "W");
        if (r == LockResult::GaveUp)
            return Status::Failed("Soubor "_cp + FileNameOf(path) +
                                  " nelze zamknout, pracovníci nebyli zrušeni."_cp);
        if (r == LockResult::Granted) locked.push_back(path);
    }

    // The leavers, read afresh with what other stations appended.
    employees.Reopen();
    std::set<std::string> leavers;
    {
        tEmployee e;
        auto scan = employees.ReadInSequence();
        for (std::int32_t row = 1; row <= employees.Count(); ++row) {
            if (Status s = employees.Read(row, RecordBytes(e)); !s)
                return Status::Failed("Chyba čtení souboru "_cp + FileNameOf(employeeFile) +
                                      ", pracovníci nebyli zrušeni."_cp);
            if (!StoredEmployeeIsDeleted(e) && LeftInYear(e, year)) leavers.insert(UpperCz(e.personalNo.view()));
        }
    }
    if (leavers.empty()) return removed;

    // Each file is written into its new file first; a failure erases the
    // new files and leaves both old ones as they were.
    std::vector<std::pair<std::string, std::string>> ready;  // new file, its place
    ScopeExit eraseNew([&] {
        for (const auto& [fresh, place] : ready) os::RemoveFile(HostPath(fresh));
    });
    auto failed = [&](const SortResult& r, const std::string& path) {
        return Status::Failed((r.message.empty() ? "Chyba zápisu souboru "_cp + FileNameOf(path) : r.message) +
                              " - pracovníci nebyli zrušeni."_cp);
    };
    {
        EmployeeRewrite rewrite{.personalNos = &leavers, .target = NewFileOf(employeeFile), .dropped = &removed.employees};
        os::RemoveFile(HostPath(rewrite.target));
        const SortResult r = RewriteEmployeeFile(employees, options, rewrite);
        if (!r.ok()) return failed(r, employeeFile);
        ready.emplace_back(rewrite.target, employeeFile);
    }
    // The standing items of the leavers go with them (and the items of
    // amount 0, which the file's sort drops). Their deduction and payout
    // accounts are left alone: a payment after the leaving still finds them.
    if (FileSizeRetry(itemFile) > 0) {
        EmployeeRewrite rewrite{.personalNos = &leavers, .target = NewFileOf(itemFile), .dropped = &removed.standingItems};
        os::RemoveFile(HostPath(rewrite.target));
        const SortResult r = CompactItemFile(EmployeeSortJob::StandingItems, options, rewrite);
        ready.emplace_back(rewrite.target, itemFile);
        if (!r.ok()) return failed(r, itemFile);
        // A file that loses nothing stays as it is.
        if (removed.standingItems == 0) {
            os::RemoveFile(HostPath(rewrite.target));
            ready.pop_back();
        }
    }

    // The new files take the old ones' places together, through the journal,
    // each under the name the old one has.
    JournalAction action("propusteni");
    for (const auto& [fresh, place] : ready) action.Put(fresh, place);
    // The journal answers for the new files from here on: a commit cut off
    // after its journal was in place puts them in place later.
    ready.clear();
    employees.Detach();
    const Status done = action.Commit();
    if (!done) {
        // The journal's message says whether anything changed.
        employees.Reopen();
        return done;
    }
    if (!employees.CounterKey().empty()) JobSetIn(DataPath(""), employees.CounterKey(), "");
    employees.Reopen();
    WriteProtocol("          Zrušeni propuštění v roce "_cp + std::string(year) + ": "_cp +
                  std::to_string(removed.employees));
    return removed;
}

}  // namespace zido

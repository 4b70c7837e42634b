// The journal of an action that changes several files: either every change
// of the action is made or none is, whenever the program is killed.
//
// The changes are first written whole into the journal, which is made
// lasting and put in place in one step (the intent); then each change is
// made; then the journal goes. Each change can be made twice (bytes written
// at an offset, a built file put in a file's place, a file removed), so a
// journal that was cut off anywhere is carried out again from its start:
//
//     JournalAction action("radek");
//     action.Write(DataPath("MzHM.dta"), offset, lineBytes);
//     action.Write(DataPath("pr2000.dta"), offset, employeeBytes);
//     if (Status done = action.Commit(); !done) ShowMessage(done.error());
//
// An action's journal lies in the folder ".zido-denik" of the data folder,
// beside a guard file that the action holds open exclusively from its start
// to its end; the system drops the hold of a process that was killed.
// FinishJournals, called at the program start and before each use of the
// files an action writes, carries out every journal whose guard nobody
// holds, and drops the drafts of actions that were cut off before their
// journal was in place: those changed nothing.
//
// The restore of a copy builds its own journal with the functions below
// (its built files put in the places of the data files).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Handover.h"
#include "services/common/Result.h"

namespace zido {

// One change, with names of this machine relative to the folder the
// journal is carried out in.
struct JournalChange {
    enum class Kind : char {
        Write = 'W',   // `bytes` written at `offset` of `target` (made when missing)
        Put = 'P',     // the built file `source` takes the place of `target`
        Remove = 'D',  // `target` goes
    };
    Kind kind = Kind::Write;
    std::string target;
    std::string source;
    std::int64_t offset = 0;
    std::string bytes;
};

// The text of a journal, with a head line and an end line that counts the
// changes, so that a journal cut short is never taken for a whole one.
std::string JournalText(const std::vector<JournalChange>& changes);
// False when the text is not a whole journal.
bool ParseJournal(std::string_view text, std::vector<JournalChange>& changes);
// Writes the journal whole and lasting beside its place, then puts it in
// place in one step. The code of the failure (nothing in place), or 0.
int PutJournalInPlace(const std::string& path, const std::vector<JournalChange>& changes);
// Makes the changes in the folder `base` (a path of this machine), each
// made lasting; `made` is told after each change. A name that leads out of
// the folder, or into a place whose name begins with a dot, is skipped.
// False when a change could not be made: the journal is then kept.
bool CarryOutJournal(const std::string& base, const std::vector<JournalChange>& changes,
                     const std::function<void()>& made = {});

// An action of the data folder through its journal.
class JournalAction {
public:
    // The name tells the journal's file apart ("radek": a gross-wage line).
    explicit JournalAction(std::string_view name);

    // A change of a data file at its program path (DataPath).
    void Write(std::string_view path, std::int64_t offset, std::string_view bytes);
    template <class Record>
    void WriteRecord(std::string_view path, std::int32_t number, const Record& record) {
        Write(path, static_cast<std::int64_t>(number - 1) * static_cast<std::int64_t>(sizeof(Record)),
              std::string_view(reinterpret_cast<const char*>(&record), sizeof(Record)));
    }
    // The file `built` (a program path in the data folder, written whole and
    // used by nothing else) takes the place of `path`; once put in place it
    // is gone, so a journal carried out again leaves the file as it is.
    void Put(std::string_view built, std::string_view path);
    // The file goes.
    void Remove(std::string_view path);
    bool Empty() const { return changes_.empty(); }

    // The journal put in place, the changes made, the journal removed. A
    // failure before the journal is in place changed nothing; one after it
    // leaves the journal for the next FinishJournals. The message names the
    // file.
    // `step`, when given, is told each step as the handover kJournalStep
    // below is (a caller that announces its own steps).
    Status Commit(const std::function<void(int step)>& step = {});

private:
    std::string name_;
    std::vector<std::string> paths_;  // program paths of the changes, for the messages
    std::vector<JournalChange> changes_;
};

// Carries out the journals of the data folder that no running action holds
// and removes what cut-off actions left. False, after a message naming the
// data folder, when a journal cannot be carried out whole: the files it
// names must not be used then.
bool FinishJournals();

// For tests: called at each step of an action, from 1 on (a test process
// may end itself there): the guard taken, the journal in place, each change
// made, the journal removed.
namespace handover {
inline constexpr Handover<void(int step)> kJournalStep{"Journal.Step"};
}

}  // namespace zido

// The processing state of the payroll month: the single 12-byte record of
// "MZRozpr.dta" in the data folder. The gross-wage set-up writes stage "HM",
// the net-wage run "CM" with a step letter after each of its steps, the
// month closing "NR" with the letters 'A' to 'P'; the main menu reads the
// record to show the period and to decide whether a month step may begin.
//
// The main window glances at it at every activation without a lock, a
// protocol line or a message (a glance of the record-file object's shared
// use: the record is read in one piece; the writers hold a write lock while
// they write). The menu's commands read and write it through the record-file object under the
// lock of "mzrozpr.dta".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/common/ModuleRegistry.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
struct tProcessingStage {
    PStr<2> stage;    // "HM", "CM" or "NR"
    PStr<2> month;    // "01" to "12"
    PStr<4> year;     // "2026"
    char step = '0';  // '0', 'A' to 'I' in the net-wage run, 'A' to 'P' in the closing
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tProcessingStage, 12);

inline constexpr std::string_view kStageFile = "MZRozpr.dta";

// The named lock of the month closing in the data folder: held by the
// station that closes the month from its gate (before the closing's first
// letter is stored) to the closing's end. The gross wages do not open while
// another station holds it: lines entered into a month being closed would
// reach neither its payroll sheets nor the next month.
inline constexpr std::string_view kClosingLock = "MZNR.LCK";
// "Přenos mezd do nárustu právě provádí jiný uživatel: " and the holder
// ('W 01 ÚČTÁRNA') while another station holds the closing's lock; an
// empty text otherwise.
std::string ClosingOnAnotherStation();

// A record of the stage, month, year and step.
tProcessingStage StageOf(std::string_view stage, std::string_view month, std::string_view year, char step);
// The record a missing or empty file stands for: stage "CM", month "01",
// the year "20" followed by the two year digits of today, step '0'.
tProcessingStage DefaultStage();
// The period the next month's work is done in: after a finished month
// closing ("NR" with 'P') the month after the stored one (December to
// January of the next year), stage and step as stored; any other record
// as it is. The gross wages and the net-wage run open this period; what
// is written for the next run (the standing items) belongs to it.
tProcessingStage PeriodToProcess(const tProcessingStage& stored);
// "Nastavené období : " + month + "/" + year.
std::string PeriodLabelOf(const tProcessingStage& stage);
// The label while the record cannot be read: "Nastavené období : --/----".
std::string UnknownPeriodLabel();

// Whether the file can be used: true when it is missing or empty (a new
// data folder) or holds its record whole and sound (its first 12 bytes, the
// stage "HM", "CM" or "NR", a month 01 to 12, a year of four digits, a step
// '0' to '9' or 'A' to 'Z'). A file that exists and cannot be read whole is
// told in a message naming it, and false is returned: every module that
// needs the period stops before it writes anything, and the file is left as
// it is for the user to restore.
bool StageFileSound();

// The read of a module that shows the period: the record, or the default
// when the file is missing or empty (a missing file is then created empty).
// A file that cannot be read or created is reported in a message and the
// default is given; a damaged one is told unless it is the damage told last.
// The modules that use the period check the file themselves.
tProcessingStage ReadStageForDisplay();
// The same, told the same way, without a stand-in: nothing when the file
// cannot be read or created, or is damaged (the main window's start).
std::optional<tProcessingStage> ReadStageTold();
// The main window's repaint: as ReadStageTold, but nothing is ever told. A
// repaint is no action: what it cannot read is told by the action that
// meets it, never at each repaint (a message box that closes activates the
// window below it, which would repaint and tell again without end).
std::optional<tProcessingStage> GlanceAtStage();

// The gross-wage gate's read, under a read lock: the record when the file
// holds one, nothing when the file is missing or empty. False (after the
// message) when the file cannot be used or is damaged.
bool ReadStageLocked(std::optional<tProcessingStage>& stage);
// The month-closing gate's read, under a write lock: the record, or, when
// the file is missing or empty, the default record written into it. False
// (after the message) when the file cannot be used or is damaged.
bool ReadOrCreateStage(tProcessingStage& stage);
// Writes the record as record 1 of the file under a write lock; false after
// the message when the file cannot be used.
bool WriteStage(const tProcessingStage& stage);
// Writes `next` only while the file still holds `expected` (or nothing, when
// `expected` is the default record of an empty file), under one write
// lock, so that of two stations that checked the same state only one goes
// on. False after the message when the file cannot be used; `changed` tells
// that another station had changed the state and nothing was written.
bool WriteStageIfStill(const tProcessingStage& expected, const tProcessingStage& next, bool& changed);

// The year of the processing period ('YYYY'): set from the stage record at
// every repaint of the main window and by the modules that move the period.
const std::string& PeriodYear();
void SetPeriodYear(std::string_view year);
// The period label of the main window, "Nastavené období : MM/YYYY": the
// month in characters 20 and 21, the year in characters 23 to 26. Modules
// that move the period set it; the main window, which registers the
// hand-over below while it exists, shows it at once.
const std::string& PeriodLabel();
void SetPeriodLabel(std::string_view text);

namespace handover {
inline constexpr Handover<void(const std::string& label)> kShowPeriodLabel{"TForm1.lobdobi"};
}

}  // namespace zido

#include "services/common/ProcessingStage.h"

#include <cstdint>
#include <cstring>

#include "platform/os/files.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::int32_t kRecordSize = sizeof(tProcessingStage);
// The mode of the record-file object that reads and writes in place (and
// locks for writing).
constexpr char kUpdateMode = 'U';

void ReportFailure(int code, std::string_view doing, const std::string& path) {
    TellFileFailure(code, path, FileFailureText(code, doing, path));
}

// Whether the record is one the writers of the stage make.
bool SoundStage(const tProcessingStage& s) {
    const auto digits = [](std::string_view text, std::size_t n) {
        return text.size() == n && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view stage = s.stage.view();
    const bool known = stage == "HM" || stage == "CM" || stage == "NR";
    const int month = digits(s.month.view(), 2) ? StrToIntLoose(s.month.view()) : 0;
    const bool step = (s.step >= '0' && s.step <= '9') || (s.step >= 'A' && s.step <= 'Z');
    return s.stage.len <= 2 && s.month.len <= 2 && s.year.len <= 4 && known && month >= 1 && month <= 12 &&
           digits(s.year.view(), 4) && step;
}

}  // namespace

namespace {

// How the check tells what it finds: always (a module that needs the
// period), unless it is the damage told last (a module that only shows the
// period), or never (the main window's repaint, which is no action: what
// it cannot read is told by the action that meets it).
enum class Telling { kAlways, kUnlessToldLast, kNever };

bool CheckStageFile(Telling telling) {
    static std::string toldLast;
    const std::string path = DataPath(kStageFile);
    const std::int64_t size = FileSizeRetry(path);
    if (size == 0 || size == -os::kErrFileNotFound) return true;
    if (size < 0) {
        // A file held too long by another station was told already.
        if (size != -os::kErrSharingViolation && telling != Telling::kNever)
            ReportFailure(static_cast<int>(-size), " při otevírání "_cp, path);
        return false;
    }
    std::string bytes;
    if (int rc = ReadWholeFile(path, bytes, 4096); rc != os::kErrNone) {
        if (telling != Telling::kNever) ReportFailure(rc, " při čtení "_cp, path);
        return false;
    }
    const std::string unusable = " Období zpracování nelze určit, nic nebylo zapsáno; obnovte soubor ze zálohy."_cp;
    tProcessingStage stage;
    std::string damage;
    // A part of a record after the whole one is refused by the record
    // file's open, naming the file; here only the record counts.
    if (bytes.size() < sizeof stage) {
        damage = "Soubor "_cp + path + " je poškozen: má "_cp + std::to_string(bytes.size()) +
                 " B, věta stavu zpracování má 12 B."_cp + unusable;
    } else {
        std::memcpy(&stage, bytes.data(), sizeof stage);
        if (!SoundStage(stage)) damage = "Soubor "_cp + path + " je poškozen: jeho věta neudává platné období."_cp + unusable;
    }
    if (damage.empty()) return true;
    if (telling == Telling::kNever) return false;
    const std::string told = path + '\0' + bytes;
    if (telling == Telling::kAlways || told != toldLast) ShowMessage(damage);
    toldLast = told;
    return false;
}

// The read of the record to show it: the record, the default for a missing
// or empty file (a missing one made empty), nothing when the file cannot be
// read or made or is damaged.
std::optional<tProcessingStage> ReadStageToShow(Telling telling) {
    const auto report = [telling](int code, std::string_view doing, const std::string& path) {
        if (telling != Telling::kNever) ReportFailure(code, doing, path);
    };
    const std::string path = DataPath(kStageFile);
    const std::int64_t size = FileSizeRetry(path);
    if (size == 0) return DefaultStage();
    // Only a missing file is created; any other failure was either reported
    // already (a file held too long) or is reported here, and the file, which
    // may well exist, is left alone.
    const bool missing = size == -os::kErrFileNotFound;
    if (size > 0 && !CheckStageFile(telling)) return std::nullopt;
    if (size < 0 && !missing) {
        if (size != -os::kErrSharingViolation) report(static_cast<int>(-size), " při otevírání "_cp, path);
        return std::nullopt;
    }
    // A glance: no lock and no protocol line.
    tRecFile file;
    int rc = RecFileOpenShared(file, path, kRecordSize,
                               {.lock = RecFileShare::Lock::None,
                                .create = RecFileShare::Create::WhenMissing,
                                .write = false,
                                .protocol = false});
    if (missing) {
        if (rc != os::kErrNone) {
            report(rc, " při zakládání "_cp, path);
            return std::nullopt;
        }
        return DefaultStage();
    }
    tProcessingStage stage;
    if (rc == os::kErrNone) rc = RecFileReadAt(file, 1, &stage);
    if (rc != os::kErrNone) {
        report(rc, " při čtení "_cp, path);
        return std::nullopt;
    }
    return stage;
}

}  // namespace

bool StageFileSound() { return CheckStageFile(Telling::kAlways); }

tProcessingStage StageOf(std::string_view stage, std::string_view month, std::string_view year, char step) {
    tProcessingStage s;
    s.stage = stage;
    s.month = month;
    s.year = year;
    s.step = step;
    return s;
}

tProcessingStage DefaultStage() { return StageOf("CM", "01", "20" + TodayText().substr(6, 2), '0'); }

tProcessingStage PeriodToProcess(const tProcessingStage& stored) {
    if (stored.stage.view() != "NR" || stored.step != 'P') return stored;
    int month = StrToIntLoose(stored.month.view()) + 1;
    int year = StrToIntLoose(stored.year.view());
    if (month > 12) {
        month = 1;
        ++year;
    }
    tProcessingStage next = stored;
    next.month = (month < 10 ? "0" : "") + std::to_string(month);
    next.year = std::to_string(year);
    return next;
}

std::string PeriodLabelOf(const tProcessingStage& stage) {
    return "Nastavené období : "_cp + stage.month.str() + "/" + stage.year.str();
}

std::string UnknownPeriodLabel() { return "Nastavené období : --/----"_cp; }

tProcessingStage ReadStageForDisplay() {
    return ReadStageToShow(Telling::kUnlessToldLast).value_or(DefaultStage());
}

std::optional<tProcessingStage> ReadStageTold() { return ReadStageToShow(Telling::kUnlessToldLast); }

std::optional<tProcessingStage> GlanceAtStage() { return ReadStageToShow(Telling::kNever); }

bool ReadStageLocked(std::optional<tProcessingStage>& stage) {
    stage.reset();
    // A file that cannot be reached (the data folder gone) is no missing
    // record: it is told, and the gate does not open.
    const std::optional<std::int64_t> size = FileSizeTold(DataPath(kStageFile));
    if (!size) return false;
    if (*size <= 0) return true;
    if (!StageFileSound()) return false;
    tRecFile file;
    if (!RecFileOpen(file, kStageFile, 'I', kRecordSize)) return false;
    if (!RecFileEof(file)) {
        tProcessingStage read;
        RecFileRead(file, &read);
        stage = read;
    }
    RecFileClose(file);
    return true;
}

bool ReadOrCreateStage(tProcessingStage& stage) {
    if (!StageFileSound()) return false;
    tRecFile file;
    if (!RecFileOpen(file, kStageFile, kUpdateMode, kRecordSize)) return false;
    if (file.count() < 1) {
        stage = DefaultStage();
        RecFileWrite(file, &stage);
    } else {
        RecFileRead(file, &stage);
    }
    RecFileClose(file);
    return true;
}

bool WriteStage(const tProcessingStage& stage) {
    tRecFile file;
    if (!RecFileOpen(file, kStageFile, kUpdateMode, kRecordSize)) return false;
    RecFileSeek(file, 1);
    RecFileWrite(file, &stage);
    RecFileClose(file);
    return true;
}

bool WriteStageIfStill(const tProcessingStage& expected, const tProcessingStage& next, bool& changed) {
    changed = false;
    tRecFile file;
    if (!RecFileOpen(file, kStageFile, kUpdateMode, kRecordSize)) return false;
    tProcessingStage now = DefaultStage();
    if (file.count() >= 1) RecFileRead(file, &now);
    if (std::memcmp(&now, &expected, sizeof now) != 0) {
        changed = true;
        RecFileClose(file);
        return true;
    }
    RecFileSeek(file, 1);
    RecFileWrite(file, &next);
    RecFileClose(file);
    return true;
}

std::string ClosingOnAnotherStation() {
    const std::string holder = WhoHoldsFile(DataPath(kClosingLock));
    return holder.empty() ? std::string() : "Přenos mezd do nárustu právě provádí jiný uživatel: "_cp + holder;
}

namespace {
std::string g_period_year;
std::string g_period_label;
}  // namespace

const std::string& PeriodYear() { return g_period_year; }
void SetPeriodYear(std::string_view year) { g_period_year = std::string(year.substr(0, 4)); }

const std::string& PeriodLabel() { return g_period_label; }
void SetPeriodLabel(std::string_view text) {
    g_period_label = std::string(text);
    if (const auto* show = Modules().Find(handover::kShowPeriodLabel)) (*show)(g_period_label);
}

}  // namespace zido

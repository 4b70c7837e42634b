// The processing state "MZRozpr.dta" on a fuzzed file: the main window's
// read, the gross-wage gate's read under a read lock and the closing gate's
// read-or-create under a write lock, then a write and the reads again.
#include <optional>

#include "fuzz/fuzz_input.h"
#include "services/common/ProcessingStage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::PayrollCase c(data, size);
    const bool write = c.in.Byte() & 1;
    c.folder.WriteData(kStageFile, c.in.Rest());

    fuzz::PayrollCase::Run([&] {
        PeriodLabelOf(ReadStageForDisplay());
        std::optional<tProcessingStage> locked;
        ReadStageLocked(locked);
        tProcessingStage stage = DefaultStage();
        if (ReadOrCreateStage(stage) && write) {
            stage.step = 'B';
            WriteStage(stage);
            ReadStageLocked(locked);
        }
        PeriodLabelOf(ReadStageForDisplay());
    });
    return 0;
}

// The record-file object on a fuzzed data file: open in each mode with any
// record size, seek, read to the end, write some records, close. A failed
// read or write ends the action with ActionFailed, which is what the program
// expects; anything else is a finding.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "services/common/Error.h"
#include "services/common/recfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Folder& folder = fuzz::Folder::Get();
    folder.Fresh();
    fuzz::Input in(data, size);
    const std::int32_t recordSize = (in.Byte() << 8 | in.Byte()) % 700 + 1;
    const char mode = "IOAUiu"[in.Byte() % 6];
    const std::int32_t seekTo = static_cast<std::int8_t>(in.Byte());
    const int writes = in.Byte() % 4;
    folder.Write("data/FUZZ.DTA", in.Rest());

    std::vector<char> record(static_cast<std::size_t>(recordSize), 'x');
    tRecFile f;
    if (!RecFileOpen(f, "FUZZ.DTA", mode, recordSize)) return 0;
    try {
        if (seekTo != 0) RecFileSeek(f, seekTo);
        for (int n = 0; !RecFileEof(f) && n < 100000; ++n) RecFileRead(f, record.data());
        // An input file is only read.
        for (int n = 0; n < writes && f.mode() != 'I'; ++n) RecFileWrite(f, record.data());
        RecFileSeek(f, 1);
        if (!RecFileEof(f)) RecFileRead(f, record.data());
        RecFileClose(f);
    } catch (const ActionFailed&) {
    }
    try {
        RecFileClose(f);
    } catch (const ActionFailed&) {
    }
    if (f.IsOpen()) std::abort();
    return 0;
}

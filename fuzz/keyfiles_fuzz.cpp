// The key-file reader on a fuzzed file: look-ups, a change, the write-back
// and a second read of what was written.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "services/common/keyfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Folder& folder = fuzz::Folder::Get();
    folder.Fresh();
    fuzz::Input in(data, size);
    const std::string key(in.Text(80));
    const std::string value(in.Text(100));
    folder.Write("par/fuzz.par", in.Rest());

    const std::string file = "par\\FUZZ.par";
    ParGet(file, key);
    ParGet(file, "TISK");
    ParSet(file, key, value);
    ParGet(file, key);
    if (!ParFlush()) std::abort();
    ParGet(file, key);
    ResetKeyFiles();
    return 0;
}

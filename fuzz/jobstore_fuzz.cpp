// The station settings store on fuzzed "master.job" files in the working and
// the data folder: look-ups in both read modes, a change and its read-back.
#include "fuzz/fuzz_input.h"
#include "services/common/jobstore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Folder& folder = fuzz::Folder::Get();
    folder.Fresh();
    fuzz::Input in(data, size);
    const std::string key(in.Text(10));
    const std::string value(in.Text(10));
    const std::uint8_t how = in.Byte();
    const std::string_view shared = in.LongText();
    if (how & 1) folder.Write("data/master.job", shared);
    if (how & 2) folder.Write("master.job", in.Rest());
    SetJobReadMode(how & 4 ? JobReadMode::ReadEveryCall : JobReadMode::ReadOnceThenKeep);

    JobGet(key);
    JobGetIn(folder.Data(), key);
    JobSet(key, value);
    JobSetIn(folder.Data(), key, value);
    JobGet(key);
    JobGetIn(folder.Data(), key);
    return 0;
}

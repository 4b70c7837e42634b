// The import-file reader on a fuzzed file, and the 'key : value' list reader.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "services/common/csv.h"

// Feeds a key, a separator and a list to the list readers, then the remaining bytes as a file to
// the import reader. A broken limit aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zido;
    fuzz::Folder& folder = fuzz::Folder::Get();
    folder.Fresh();
    fuzz::Input in(data, size);
    const std::string_view key = in.Text(16);
    const std::string_view separator = in.Text(3);
    const std::string_view list = in.Text();
    ListValue(key, list, separator);
    ListValueExact(key, list, separator);

    folder.Write("IMPORT.CSV", in.Rest());
    tFormSoub reader;
    if (CsvOpen(reader, "IMPORT.CSV") != 0) std::abort();
    int lines = 0;
    while (!reader.endOfFile) {
        CsvReadLine(reader);
        if (reader.fieldCount < 0 || reader.fieldCount > kCsvMaxFields) std::abort();
        if (reader.bytesRead > reader.size) std::abort();
        // Asks also for 0 and one past the count: three fields mean 0 to 4.
        if (reader.lineHasData)
            for (int n = 0; n <= reader.fieldCount + 1; ++n) reader.Field(n);
        // Stops a reader that never reaches the end: ten bytes allow twelve lines.
        if (++lines > static_cast<int>(size) + 2) std::abort();  // every line takes a byte
    }
    CsvClose(reader);
    return 0;
}

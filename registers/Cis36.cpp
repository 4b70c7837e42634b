// The job-order window.
#include "registers/Cis36.h"

namespace zido {

std::string TfCis36::JobName(std::string_view code) {
    // SearchKey overwrites FoundRow, so the earlier value is saved and put back before either
    // return.
    const int kept = FoundRow();
    const int found = SearchKey(code);
    SetFoundRow(kept);
    if (found < 1) return std::string(50, ' ');
    ReadRecord(found);
    return rec_.name.str();
}

TfCis36& fCis36() {
    static TfCis36 window;
    return window;
}

}  // namespace zido

// The job-order window.
#include "registers/Cis36.h"

namespace zido {

void TfCis36::SortedRecord(std::string& record) const {
    if (record.size() < sizeof(tJobOrder)) return;
    StampChangeDate(record);
}

TfCis36& fCis36() {
    static TfCis36 window;
    return window;
}

}  // namespace zido

// The cost-centre window.
#include "registers/Cis30.h"

namespace zido {

bool IsHeadingCentre(const tCostCentre& centre) { return centre.headingOnly.view() != " "; }

int TfCis30::FindCentre(std::string_view centre) {
    int found = SearchKey(centre);
    if (found > 0) {
        // The search may have read another record last.
        ReadRecord(found);
        if (IsHeadingCentre(rec_)) found = -found;
    }
    SetFoundRow(found);
    return found;
}

TfCis30& fCis30() {
    static TfCis30 window;
    return window;
}

}  // namespace zido

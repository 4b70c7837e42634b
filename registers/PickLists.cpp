// The pick lists of postal codes, municipalities and states.
#include "registers/PSC.h"
#include "registers/Staty.h"
#include "registers/obce.h"

#include "services/common/fieldlists.h"
#include "services/common/paths.h"

namespace zido {

void TfObce::OpenList() {
    // Only a file of the older layout is changed.
    ConvertByPol("obce.DTA", "", ProgPath("\\dlib\\obce_puv.pol"), ProgPath("\\dlib\\obce.pol"));
    TfCodeList::OpenList();
}

Tfpsc& fpsc() {
    static Tfpsc window;
    return window;
}

TfObce& fObce() {
    static TfObce window;
    return window;
}

TfStaty& fStaty() {
    static TfStaty window;
    return window;
}

}  // namespace zido

// The pay-point window.
#include "registers/VyplMista.h"

namespace zido {

TfVyplMista& fVyplMista() {
    static TfVyplMista window;
    return window;
}

}  // namespace zido

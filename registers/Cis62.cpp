// The worker-category window.
#include "registers/Cis62.h"

namespace zido {

TfCis62& fCis62() {
    static TfCis62 window;
    return window;
}

}  // namespace zido

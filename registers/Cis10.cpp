// The chart-of-accounts window.
#include "registers/Cis10.h"

namespace zido {

TfCis10& fCis10() {
    static TfCis10 window;
    return window;
}

}  // namespace zido

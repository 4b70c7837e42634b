// The payroll-sheet keys before 2008: the window.
#include "registers/Cis61.h"

namespace zido {

TfCis61& fCis61() {
    static TfCis61 window;
    return window;
}

}  // namespace zido

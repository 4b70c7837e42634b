// The job-order limits window.
#include "registers/ZakRAN.h"

namespace zido {

TfZakRAN& fZakRAN() {
    static TfZakRAN window;
    return window;
}

TfRol* OpenJobLimits(std::string_view) {
    // The list's file is the declared one; the main window names the same.
    fZakRAN().OpenList();
    return &fZakRAN();
}

void CloseJobLimits(TfRol& list) { list.Finish(); }

}  // namespace zido

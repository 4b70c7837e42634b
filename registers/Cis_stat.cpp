// The states pick list.
#include "registers/Cis_stat.h"

namespace zido {

TfCis_stat& fCis_stat() {
    static TfCis_stat window;
    return window;
}

}  // namespace zido

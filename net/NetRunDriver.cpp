#include "net/NetRun.h"

#include "services/cp.h"

namespace zido {

Status RunNetWages(tNetRunContext&) { return Status::Failed("Výpočet čistých mezd není k dispozici."_cp); }

}  // namespace zido

// The code lists the program delivers in its program folder: a data folder
// without one of them gets it at the start of the program.
#include "registers/Cis60.h"
#include "registers/Cis62.h"
#include "registers/CodeList.h"
#include "registers/ZdravPoj.h"

namespace zido {

void DeliverCodeLists() {
    for (const CodeListDeclaration* list : {&kSheetKeyList, &kCategoryList, &kHealthInsurerList}) DeliverCodeList(*list);
}

}  // namespace zido

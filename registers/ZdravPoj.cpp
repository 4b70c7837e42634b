// The health-insurer window: the official codes and the choice of a public
// insurer.
#include "registers/ZdravPoj.h"

#include <string>
#include <vector>

#include "services/common/text.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

std::string_view OfficialInsurerCode(std::string_view name) {
    for (const OfficialInsurer& insurer : kOfficialInsurers)
        if (name.starts_with(insurer.prefix)) return insurer.code;
    return {};
}

void TfZdravPoj::OpenList() {
    TfCodeList::OpenList();
    // The codes follow the table whatever was typed; every record is written
    // back, as the stations have always done.
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string_view code = OfficialInsurerCode(rec_.insurerName.view());
        if (!code.empty()) rec_.insurerCode = code;
        WriteRecord(row);
    }
    if (RowCount > 0) ReadRecord(RowCount);
}

void TfZdravPoj::FieldAccepted(int field, std::string& text) {
    if (field != 2 && field != 3) return;
    std::vector<std::string> items;
    for (const OfficialInsurer& insurer : kOfficialInsurers) items.emplace_back(insurer.name);
    // From the code the last item tells who is meant by it.
    if (field == 3) items.back() = "Ostatní (Cizinci bez pobytu v Č, bez poj.)"_cp;
    const int chosen = ChooseFromList(10, 5, NoHelp, items, "Vyberte pojišťovnu"_cp);
    if (chosen < 1 || chosen > static_cast<int>(std::size(kOfficialInsurers))) return;
    const OfficialInsurer& insurer = kOfficialInsurers[chosen - 1];
    const std::string name = PadText(insurer.name.substr(0, 20), 'L', ' ', 20);
    if (field == 2) {
        text = CutBlanks(name);
        SetFieldEditText(3, std::string(insurer.code));
    } else {
        text = std::string(insurer.code);
        SetFieldEditText(2, CutBlanks(name));
    }
}

void TfZdravPoj::Help(int) { ShowHelpTopic("\\mz\\pr", "V seznamu zdravotních"_cp); }

TfZdravPoj& fZdravPoj() {
    static TfZdravPoj window;
    return window;
}

}  // namespace zido

// The company parameters for the statutory forms.
#include "registers/Firmpar.h"

#include <vector>

#include "services/common/keyfiles.h"
#include "services/common/text.h"
#include "ui/base/FormPage.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Every value in memory has exactly its declared width, so an unset one is a run of blanks and not
// an empty string.
std::string Fitted(std::string_view value, int width) { return PadText(value, 'L', ' ', width); }

}  // namespace

tFirmParams& FirmParams() {
    static tFirmParams values;
    return values;
}

void LoadFirmParams() {
    tFirmParams& values = FirmParams();
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i)
        values[i] = Fitted(ParGet(kFirmParameterFile, kFirmParameters[i].key), kFirmParameters[i].width);
    // The value was padded just above, so a missing type is one blank here; it must be trimmed
    // before the test for empty.
    if (CutBlanks(values[kTaxpayerType]).empty()) values[kTaxpayerType] = "P";
}

void SaveFirmParams() {
    // Keys and values are paired by position alone, so the values must stay in the order of
    // kFirmParameters.
    const tFirmParams& values = FirmParams();
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i) ParSet(kFirmParameterFile, kFirmParameters[i].key, values[i]);
}

std::string LabourOfficeSetting() {
    return CutBlanks(ParGet(kFirmParameterFile, kFirmParameters[kLabourOffice].key));
}

bool EditFirmParams() {
    LoadFirmParams();
    tFirmParams& values = FirmParams();
    std::vector<std::string> texts;
    // Prompt and value alternate, so the value of parameter i stands at texts[2 * i + 1]: the
    // birth date, parameter 13, is texts[27].
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i) {
        texts.emplace_back(kFirmParameters[i].prompt);
        texts.push_back(values[i]);
    }
    // The representative's birth date is typed as every date, DDMMRRRR; a
    // station that kept it as DD.MM.RRRR is offered the same day so.
    std::string& born = texts[2 * kRepresentativeBirthDate + 1];
    // An empty answer means the text is no dotted date, and it is then shown as it was stored.
    if (const std::string day = BoxDateDigits(BoxKind::kDottedDate, born); !day.empty()) born = day;
    if (!AskCheckedValues(10, 3, NoHelp, texts, "Parametry firmy pro výkazy"_cp,
                          {PairKind{static_cast<int>(kRepresentativeBirthDate) + 1, ValueKind::kDate8}}))
        return false;
    // Reached only after a confirmation. DialogResults counts the answers from 1, so parameter 0
    // is answer 1.
    for (std::size_t i = 0; i < kFirmParameters.size(); ++i) {
        std::string answer = DialogResults(static_cast<int>(i) + 1);
        if (i == kTaxpayerType) answer = UpperCz(answer);
        values[i] = Fitted(answer, kFirmParameters[i].width);
    }
    SaveFirmParams();
    return true;
}

}  // namespace zido

// The own-firm record of the station's user.
#include "registers/FMA.h"

#include "services/common/fieldlists.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "ui/base/Handovers.h"

namespace zido {

std::string OwnFirmFile(std::string_view userCode) { return "fmw" + std::string(userCode.substr(0, 2)) + ".dta"; }

void TfFMA::OpenCompany() {
    const std::string file = OwnFirmFile(Settings().UserCode);
    // Each conversion changes only a file of its older layout.
    ConvertByPol(file, "", ProgPath("\\dlib\\fma2004.pol"), ProgPath("\\dlib\\fma2014.pol"));
    ConvertByPol(file, "", ProgPath("\\dlib\\fma.pol"), ProgPath("\\dlib\\fma2014.pol"));
    OpenList();
}

void TfFMA::BeforeSetup(SoubSetup& setup) { setup.file = OwnFirmFile(Settings().UserCode); }

void TfFMA::FieldAccepted(int field, std::string& text) {
    constexpr int kPaymentMethodField = 21;
    if (field == kPaymentMethodField) {
        if (const auto* pick = Modules().Find(handover::kPickPaymentMethod); pick && *pick) {
            const auto run = *pick;
            if (std::string chosen = run(); !chosen.empty()) {
                text = chosen;
                SetFieldEditText(field, text);
            }
        }
    }
    TfSoub::FieldAccepted(field, text);
}

TfFMA& fFMA() {
    static TfFMA window;
    return window;
}

}  // namespace zido

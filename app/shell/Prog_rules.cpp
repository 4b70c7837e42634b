#include "app/shell/Prog_rules.h"

#include <array>

#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

constexpr std::size_t kCaptionWidth = 9;

constexpr std::array<std::string_view, 15> kRestricted{
    "Button2",   "Button3",    "Button4", "bZabDat", "BCM",    "BHM", "bMzNaroky",  "BMzOdv",
    "bMZOprNar", "bMZOprNeml", "BMZPru",  "bMZROZU", "bMZZAL", "BNR", "bObnovaDat",
};
constexpr std::array<std::string_view, 3> kBlockedExtra{"bMzOpisy", "duc25", "bTisky"};

constexpr std::string_view kMz = "\\mz8\\mz";

constexpr std::array<ButtonHelp, 28> kHelp{{
    {"Button2", "\\mz8\\pr", "pracovnici"},
    {"Button3", kMz, "Konta pracovniku"},
    {"Button4", kMz, "Priplatky, srazky a konta, odp"},
    {"BHM", kMz, "Hrubé mzdy"_cpv},
    {"BCM", kMz, "Čisté mzdy"_cpv},
    {"BNR", kMz, "Přenos mezd do nárustu"_cpv},
    {"BMzOdv", kMz, "Odvody z mezd"},
    {"BMZPru", kMz, "Průměry"_cpv},
    {"bMzOpisy", kMz, "Přehledy"_cpv},
    {"bMZZAL", kMz, "Zálohová"_cpv},
    {"bMzNaroky", kMz, "Přiznání nároků na dovolenou"_cpv},
    {"bMZOprNar", kMz, "Oprava nárustu ML"_cpv},
    {"bMZOprNeml", kMz, "Oprava nemoc"},
    {"bMZROZU", kMz, "Roční vyúčtování"_cpv},
    {"duc25", kMz, "Účetnictví z mezd"_cpv},
    {"bZabDat", kMz, "Zabezpečení dat"_cpv},
    {"bObnovaDat", kMz, "Obnova dat"},
    {"bTisky", "\\2\\spool", "Tisky"},
    {"bIscp", "\\mz8\\iscp", "ISCP"},
    {"bml373", "\\mz8\\mz_spor", "Podnikové spoření"_cpv},
    {"bmzel", kMz, "Evidenční listy - úplné"_cpv},
    {"bMF5241", kMz, "Žádost o poukázání chybějící částky na daňové bonusy"_cpv},
    {"bNempoj", kMz, "Oznámení o nástupu do zaměstnání /skončení"_cpv},
    {"bhroz", kMz, "Hromadné oznámení"_cpv},
    {"bdochazka", kMz, "Docházka"_cpv, HelpKeys::kF1Only},
    {"bzaldan", kMz, "Správa zálohové daně"_cpv},
    {"bmzsoudy", kMz, "Platby - soudy"},
    {"bSleva", kMz, "Pracovníci pro slevu soc.poj."_cpv},
}};

}  // namespace

std::string MainCaption(std::string_view userCode) {
    return ("ORBENA " + std::string(userCode)).substr(0, kCaptionWidth);
}

UserRights RightsOf(std::string_view cteni, std::string_view zido) {
    if (zido == "BLOK") return UserRights::kBlocked;
    return cteni.empty() ? UserRights::kFull : UserRights::kRestricted;
}

std::span<const std::string_view> RestrictedButtons() { return kRestricted; }
std::span<const std::string_view> BlockedExtraButtons() { return kBlockedExtra; }

std::string NoRightsText() { return "Na nepřístupné akce nemáte zajištěna přístupová práva."_cp; }

bool AccountingButtonHidden(std::string_view fj) { return UpperCz(std::string(fj) + "   ").front() == 'A'; }

std::span<const ButtonHelp> MenuButtonHelp() { return kHelp; }

const ButtonHelp* HelpOfButton(std::string_view button) {
    for (const ButtonHelp& help : kHelp)
        if (help.button == button) return &help;
    return nullptr;
}

}  // namespace zido

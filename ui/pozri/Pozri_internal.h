// Values shared by the files of the report viewer, not by its users.
#pragma once

#include <string_view>

#include "services/cp.h"
#include "ui/dialogs/Blik.h"

namespace zido {

// The key file of the windows' places, where the viewer's row is kept.
// The station's print choices: density, copies, the last file chosen.
inline constexpr std::string_view kRegistryFile = "REGISTRY.DTA";
inline constexpr std::string_view kDensityKey = "Hustota";
inline constexpr std::string_view kCopiesKey = "OpakovatTisk";
inline constexpr std::string_view kChosenFileKey = "Vstupni soubor";

// The key line of the viewer.
// clang-format off
inline constexpr std::string_view kViewerKeyLine = " F1-Help F2-Znaky ^F2-Nová_sestava F3-Najdi F4-Najdi_list F10,F9-Tisk MEZERA-Edit F5-Počet_opakování ~F9-Tisk_z_velkého_archivu ^F5-Nový_list ~F5-Řádek ^F6-Do_souboru ~F6-Překlad F7-Vlož_řádek F8-Zruš_radek ^F7-Vlož_text"_cpv;
// clang-format on

}  // namespace zido

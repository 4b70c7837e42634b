#include "ui/dialogs/DrivePlace.h"

#include <cctype>
#include <filesystem>

#include "platform/forms/message_box.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// The drive letter of a program path, upper-cased; 0 when it has none.
char DriveOf(std::string_view path) {
    if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
}

// Whether a folder of the program (a program path) lies under the prefix:
// a line of the map for the prefix would send it elsewhere.
bool Under(std::string_view folder, std::string_view prefix) {
    const std::string f = UpperCz(folder), p = UpperCz(prefix);
    return f.size() >= p.size() && f.compare(0, p.size(), p) == 0 && (f.size() == p.size() || f[p.size()] == '\\');
}

}  // namespace

std::string OwnDriveFolder(char drive) { return std::string(kOwnDrivesFolder) + drive + "\\"; }

bool PlaceMapped(std::string_view place, std::string_view prefix, std::string_view own) {
    const char drive = DriveOf(place);
    if (drive == 0 || DrivePathMapped(place)) return true;
    const std::string letter = std::string(1, drive) + ":";
    const std::string said = "Mechanika "_cp + letter + " není v mapě mechanik této stanice (drives.map)"_cp;
    if (Under(DataPath(""), prefix) || Under(ProgPath(""), prefix)) {
        ShowMessage(said + " a vede do kořene tohoto počítače, kde je i datová nebo programová složka. "_cp +
                    "Doplňte ji do drives.map, nic se nezapíše."_cp);
        return false;
    }
    const std::string folder = DataPath(own);
    // A box whose text wraps: the paths are told whole at 80 columns.
    if (forms::MessageDlg(said + ", zápis by šel do kořene tohoto počítače ("_cp + ShownPath(place) +
                              "). Použít místo ní složku "_cp + ShownPath(folder) + " datové složky?"_cp,
                          forms::MessageKind::kConfirmation, forms::MessageButtons::kYesNo) != forms::ModalResult::kYes)
        return false;
    if (const int rc = AddPathMapLine(prefix, Cp1250ToUtf8(ShownPath(folder)))) {
        ShowMessage("Chyba "_cp + IntToStrWidth(rc, 3) + " při zápisu drives.map"_cp);
        return false;
    }
    // The folder is there before the door looks at its drive (a letter
    // whose folder is missing is no drive present); a failure is said by
    // the making.
    ForceFolders(folder);
    std::error_code ec;
    return std::filesystem::is_directory(HostPath(folder), ec);
}

bool DrivePlaceMapped(std::string_view place) {
    const char drive = DriveOf(place);
    if (drive == 0) return true;
    return PlaceMapped(place, std::string(1, drive) + ":", OwnDriveFolder(drive));
}

}  // namespace zido

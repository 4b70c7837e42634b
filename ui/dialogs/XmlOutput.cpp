#include "ui/dialogs/XmlOutput.h"

#include <filesystem>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/DrivePlace.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/ReplaceQuestion.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The help of the sending choice (F1).
void SendingHelp(int item, std::string&) {
    switch (item) {
        case 1:
            ShowMessage("Přihlaste se do datové schránky zaměstnavatele a vytvořený soubor odešlete do schránky "_cp +
                        SubmissionValue(kSocialSecurityDataBoxKey) + " (ČSSZ)."_cp);
            break;
        case 2: ShowMessage("Přihlaste se na e-portál ČSSZ a vytvořený soubor na něm načtěte."_cp); break;
        case 3: ShowMessage("Soubor zůstane uložen, odeslat jej můžete později."_cp); break;
        default: break;
    }
}

// Opens the page of a key in the browser; a key file without it is said.
void OpenPage(std::string_view key) {
    const std::string address = SubmissionValue(key);
    if (address.empty()) {
        ShowMessage("V souboru "_cp + ProgPath(std::string(kSubmissionKeyFile)) + " chybí adresa "_cp + std::string(key));
        return;
    }
    os::OpenInBrowser(address);
}

// The attachments of a filing: the chooser again after every file taken,
// up to the maximum. The chooser may move about the folders; the current
// folder is the same afterwards, and the work files lie in it.
std::vector<std::string> ChooseAttachments(const XmlOutputPlace& place, const XmlOutput& out) {
    std::vector<std::string> taken;
    if (!AskYesNo(10, 10, std::string(place.attachmentQuestion) + "Vložit můžete až "_cp +
                              std::to_string(place.maxAttachments) + " různých příloh."_cp))
        return taken;
    while (static_cast<int>(taken.size()) < place.maxAttachments) {
        std::error_code ec;
        const std::filesystem::path before = std::filesystem::current_path(ec);
        TfInOut& chooser = fInOut();
        chooser.Prepare("Vyber soubor", out.file.substr(0, 3) + out.folder + "*.*");
        chooser.ShowModal();
        if (!before.empty()) std::filesystem::current_path(before, ec);
        if (!chooser.Confirmed()) break;
        const std::string chosen = RemoveBlanks(chooser.FullName());
        const std::string work = AttachmentWorkFile(static_cast<int>(taken.size()) + 1);
        if (Base64EncodeFile(chosen, work) != 0) {
            ShowMessage("Přílohu "_cp + chosen + " nelze přečíst, nevložena."_cp);
            continue;
        }
        // The type of the attachment: the last three characters of its name.
        const std::string name = chosen.substr(chosen.find_last_of('\\') + 1);
        taken.push_back(name.size() > 3 ? name.substr(name.size() - 3) : name);
    }
    return taken;
}

}  // namespace

bool IsYearName(std::string_view kept, std::string_view stem) {
    const std::string name = CutBlanks(kept);
    if (stem.empty() || name.size() != stem.size() + 4 || !name.starts_with(stem)) return false;
    return name.find_first_not_of("0123456789", stem.size()) == std::string::npos;
}

std::string AttachmentWorkFile(int n) { return "Priloha" + std::to_string(n); }

std::string SubmissionValue(std::string_view key) {
    return CutBlanks(ParGet(ProgPath(std::string(kSubmissionKeyFile)), key));
}

std::string OutputFolder(std::string_view answer) {
    std::string folder = UpperCz(RemoveBlanks(answer));
    if (folder.empty()) return folder;
    if (folder.front() == '\\') folder.erase(0, 1);
    // A lone '\' is the root of the drive: no folder.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

std::string JoinedDriveLetters() {
    std::string joined;
    for (char letter : DriveLetters()) {
        if (!joined.empty()) joined += ',';
        joined += letter;
    }
    return joined;
}

XmlOutput XmlOutputOf(std::string_view driveAnswer, std::string_view folderAnswer, std::string_view nameAnswer,
                      std::string_view blankName, std::string_view blankFolder) {
    XmlOutput out;
    out.typed_drive = CutBlanksRight(driveAnswer);
    out.folder = OutputFolder(RemoveBlanks(folderAnswer).empty() ? blankFolder : folderAnswer);
    out.typed_name = CutBlanksRight(nameAnswer);
    out.name = RemoveBlanks(out.typed_name).empty() ? std::string(blankName) : out.typed_name;
    std::string letter = RemoveBlanks(out.typed_drive).substr(0, 1);
    if (letter.empty()) letter = "c";
    out.file = letter + ":\\" + out.folder + RemoveBlanks(out.name) + ".xml";
    return out;
}

std::vector<std::string> WrittenFiles(const XmlOutput& out, const std::vector<std::string_view>& written) {
    // The file always ends in ".xml" (XmlOutputOf).
    const std::string base = out.file.substr(0, out.file.size() - 4);
    std::vector<std::string> files;
    for (std::string_view extension : written) files.push_back(base + std::string(extension));
    return files;
}

std::optional<XmlOutput> AskXmlOutput(const XmlOutputPlace& place) {
    const std::string file = DataPath("MZ.PAR");
    const std::string prefix(place.keyPrefix);
    const std::string nameKey = place.nameKey.empty() ? prefix + "_nazev" : std::string(place.nameKey);
    std::string name = place.keepName ? ParGet(file, nameKey) : std::string();
    if (RemoveBlanks(name).empty() || (!place.yearNameStem.empty() && IsYearName(name, place.yearNameStem)))
        name = place.shownName;
    std::string drive = ParGet(file, prefix + "_disk");
    if (RemoveBlanks(drive).empty()) drive = "c";
    std::string folder = ParGet(file, prefix + "_adres");
    XmlOutput out;
    for (;;) {
        // Esc means "not now": a file written to a place the user declined
        // might be sent, and an answer kept from there would be offered again.
        if (!AskValues(10, 10, place.help ? place.help : DialogHelp(NoHelp),
                       {"Označení disku ("_cp + JoinedDriveLetters() + "): ", drive, "Adresář :"_cp,
                        folder + std::string(70, ' '), std::string(place.namePrompt),
                        (name + std::string(place.nameWidth, ' ')).substr(0, place.nameWidth)},
                       std::string(place.caption))) {
            ShowNothingWritten();
            return std::nullopt;
        }
        out = XmlOutputOf(DialogResults(1), DialogResults(2), DialogResults(3), place.blankName, place.blankFolder);
        // A letter the station does not map would put the file at the root
        // of this machine: the data folder's own place is offered, and the
        // place asked for again when it is not taken.
        if (DrivePlaceMapped(out.file)) break;
        drive = out.typed_drive;
        folder = out.folder;
        name = out.typed_name;
    }
    if (place.keepName) ParSet(file, nameKey, out.typed_name);
    ParSet(file, prefix + "_disk", out.typed_drive);
    ParSet(file, prefix + "_adres", out.folder);
    if (!DrivePresent(out.file[0])) {
        BeepMessage("Disk "_cp + out.file.substr(0, 2) + " není k dispozici, nic se nezapíše"_cp);
        return std::nullopt;
    }
    // Only the last level is made: a missing parent fails the write, which
    // says so.
    if (!out.folder.empty()) os::MakeFolder(HostPath(out.file.substr(0, 3) + out.folder));
    if (!MayReplaceFiles(WrittenFiles(out, place.written))) return std::nullopt;
    if (place.maxAttachments > 0) out.attachments = ChooseAttachments(place, out);
    return out;
}

void ShowNothingWritten() { ShowMessage("Soubor nebyl vytvořen."_cp); }

void OfferSubmission(std::string_view caption, std::string_view portalChoice) {
    const int chosen = ChooseFromList(10, 10, SendingHelp,
                                      {"Odeslat přes datové schránky do schránka "_cp +
                                           SubmissionValue(kSocialSecurityDataBoxKey),
                                       std::string(portalChoice), "Zatím neodesílat"_cp},
                                      std::string(caption));
    if (chosen == 1)
        OpenPage(kDataBoxLoginKey);
    else if (chosen == 2)
        OpenPage(kSocialSecurityPortalKey);
}

}  // namespace zido

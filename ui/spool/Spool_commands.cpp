// The menu of the list of stored reports and its maintenance commands:
// lengthening the lines of a report, naming, joining and splitting invoice
// archives, and scrambling the reports and the scanned documents.
#include <memory>

#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/pozri/Pozri_.h"
#include "ui/spool/Spool.h"
#include "ui/spool/Spool_internal.h"

namespace zido {

namespace {

// Passed to ListFolders and ListFiles alike as the width of the listed names.
constexpr int kListedNameWidth = 256;
// Folders of scanned documents most listed, documents of one folder.
constexpr int kMaxDocumentFolders = 1000;
constexpr int kMaxDocuments = 10000;
// Characters of the flash window's text.
constexpr std::size_t kFlashWidth = 39;

// Each line, the last included, ends with CR LF. No lines give an empty text, so WriteLines then
// writes an empty file, as it does for one half when SplitArchive cuts at 0 or at the end.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Writes the lines as a text file; false after the error box.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    if (int rc = WriteWholeFile(path, JoinLines(lines))) {
        ShowFileError(rc, path);
        return false;
    }
    return true;
}

// The lines of a text file; nothing after the error box.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    std::optional<std::vector<std::string>> lines = ReadTextLines(path);
    if (!lines) ShowFileError(ReadFailure(path), path);
    return lines;
}

// The titles a command changes: the data folder's own once it has them,
// else the delivered ones.
std::optional<std::vector<std::string>> TitlesToChange() {
    // A missing or empty own file counts as not there yet, and the delivered titles are read. The
    // callers write their result to OwnTitlesPath, so the first such command creates the data
    // folder's own copy and the program folder's file stays unchanged.
    const std::string own = OwnTitlesPath();
    return ReadLines(FileSizeRetry(own) > 0 ? own : DeliveredTitlesPath());
}

// Only the first two characters decide, in either case: "of2023" passes as "OF". Entries such as
// "." and ".." match no kind and drop out here.
bool IsDocumentFolder(std::string_view folder) {
    const std::string kind = UpperCz(folder.substr(0, 2));
    for (std::string_view k : {"OF", "ZF", "PO", "PZ", "DF", "DZ"})
        if (kind == k) return true;
    return false;
}

// The documents of these two kinds are converted as .jpg files besides their .txt files; the other
// four kinds have only their .txt files converted.
bool HoldsImages(std::string_view folder) {
    const std::string kind = UpperCz(folder.substr(0, 2));
    return kind == "OF" || kind == "ZF";
}

// Adds or removes one layer of scrambling on every line of a report,
// through the report viewer, which keeps the lines of its reports.
void ReportLayer(const std::string& path, TfSpool::Layer layer) {
    // The list may have been opened from a window over the open viewer: the
    // reports then go through a viewer of their own.
    std::unique_ptr<TfPozri> own;
    TfPozri* viewer = &fPozri();
    if (viewer->Modal()) {
        own = std::make_unique<TfPozri>();
        viewer = own.get();
    }
    viewer->LoadReport(path);
    if (layer == TfSpool::Layer::kAdd) viewer->ScrambleAll();
    else viewer->UnscrambleAll();
    // Closes what LoadReport opened, for the shared viewer as well as for a separate one, which is
    // destroyed only when this function returns.
    viewer->Finish();
}

}  // namespace

std::string DeliveredTitlesPath() { return ProgPath(kTitleFile); }
std::string OwnTitlesPath() { return DataPath(kTitleFile); }

// Columns 3-5 are indexes 2-4, so "OFAR1023" gives "OFARl023". A name that already has the 'l'
// reads "ARL" in upper case and gives nothing, which keeps JoinArchives from treating the 'l'
// archive as a starting point. The length test must come first, since both substr and partner[4]
// rely on it.
std::string ArchivePartner(std::string_view name) {
    std::string partner = CutBlanksRight(name);
    if (partner.size() < 5 || UpperCz(partner).substr(2, 3) != "AR1") return {};
    partner[4] = 'l';
    return partner;
}

// The test is the one ArchivePartner uses, so a title line changes in the same way as the file
// name: "OFAR1023|..." becomes "OFARl023|...". Shorter lines and all others pass through
// unchanged.
std::vector<std::string> MarkJoinedArchives(std::vector<std::string> lines) {
    for (std::string& line : lines)
        if (line.size() >= 5 && UpperCz(line).substr(2, 3) == "AR1") line[4] = 'l';
    return lines;
}

std::vector<std::string> TransferArchiveNames(std::vector<std::string> lines, const std::vector<std::string>& codes,
                                              std::string_view prefix, std::string_view group) {
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    // The padding fixes the layout of a new line. With prefix "OFAR", code "0012" and group "OF"
    // it is "OFAR0012|OF      |" and the name: 8 + 1 + 8 + 1 = 18 characters. The name thus starts
    // at column 19 behind a '|' at column 18, where SpoolTitleOfLine looks for it.
    std::string padded_group(group);
    padded_group.resize(8, ' ');
    for (const std::string& code_line : codes) {
        const std::string code = code_line.substr(0, 4);
        // A line without a code names no archive.
        if (CutBlanks(code).empty()) continue;
        // substr throws when its start lies beyond the end of the string, so a line of four
        // characters or fewer gives an empty name instead.
        const std::string name = code_line.size() > 4 ? code_line.substr(4, 30) : std::string();
        const std::string start = std::string(prefix) + code;
        bool found = false;
        for (std::string& line : lines) {
            // The comparison is case-sensitive, and a line shorter than the start never matches.
            // The search goes on after a hit, so every line of the archive gets the name.
            if (line.compare(0, start.size(), start) != 0) continue;
            line = line.substr(0, 18) + name;
            found = true;
        }
        // The added line takes part in the search for the codes that follow: a code listed twice
        // rewrites its line, the last name winning, and gets no second one.
        if (!found) lines.push_back(start + "|" + padded_group + "|" + name);
    }
    return lines;
}

// Empty when the path has no dot, when the dot is its first character, or when the last dot
// belongs to a folder, as in 'C:\X.Y\REP'. SplitArchive takes the empty result as a reason to
// stop.
std::string SplitBase(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t cut = path.find_last_of('\\');
    if (dot == std::string_view::npos || dot < 1 || (cut != std::string_view::npos && dot < cut)) return {};
    return std::string(path.substr(0, dot - 1));
}

// ---------------------------------------------------------------------------

void TfSpool::BuildMenu() {
    struct Item {
        const char* name;
        std::string caption;
        std::function<void()> action;
    };
    // The order matters: GuardedItems takes everything behind "mDelka" as guarded, so an item
    // added below it starts disabled and one added above it does not. The sort items pass the
    // column numbers that SpoolSortKey uses.
    const Item items[] = {
        {"mSoubor", "Dle souboru", [this] { SortByColumn(1); }},
        {"mVelikost", "Dle velikosti", [this] { SortByColumn(2); }},
        {"mDatum", "Dle data", [this] { SortByColumn(3); }},
        {"mNazev", "Dle názvu"_cp, [this] { SortByColumn(4); }},
        {"mUmisteni", "Dle umístění"_cp, [this] { SortByColumn(5); }},
        {"mOddel", "-", nullptr},
        {"mDelka", "Sprav délku vět"_cp, [this] { FixLineLength(); }},
        {"mNazvyOF", "Přenes názvy archívů OF "_cp, [this] { TakeOverArchiveNames("OFCRP.DTA", "OFAR", "OF"); }},
        {"mNazvyZF", " Přenes názvy archívů ZF "_cp, [this] { TakeOverArchiveNames("ZFCRP.DTA", "ZFAR", "ZF"); }},
        {"mSpoj1", "Spoj archiv 1+ l -> l", [this] { JoinArchives(JoinOrder::kOneThenL); }},
        {"mSpojL", "Spoj archiv l + 1 -> l", [this] { JoinArchives(JoinOrder::kLThenOne); }},
        {"mRozdel", "Rozděl archiv"_cp, [this] { SplitArchive(); }},
        {"mSifruj", "Zašifruj sestavy (lok. nebo glob)."_cp, [this] { ScrambleReports(Layer::kAdd); }},
        {"mSifrujDoklady", "Zašifruj  ORG a DOKLADY (.txt a .jpg)"_cp, [this] { ScrambleDocuments(Layer::kAdd); }},
        {"mDesifruj", "Dešifruj sestavy"_cp, [this] { ScrambleReports(Layer::kRemove); }},
        {"mDesifrujDoklady", "Dešifruj jen Doklady (.txt a .jpg)"_cp, [this] { ScrambleDocuments(Layer::kRemove); }},
    };
    for (const Item& item : items) {
        forms::MenuItem& added = PopupMenu1.Add(item.name, item.caption);
        if (item.action) added.OnClick(item.action);
        else added.SetEnabled(false);
    }
    // The file-name sort is only offered by a click on the column title.
    PopupMenu1.Find("mSoubor")->SetEnabled(false);
    // Must follow the loop, because the guarded items are looked up in the menu itself.
    SetGuardedItems(false);
}

// The flag is set after the push, so "mDelka" itself stays out and the nine items behind it are
// returned. The pointers refer to the menu's own items; without "mDelka" the result is empty.
std::vector<forms::MenuItem*> TfSpool::GuardedItems() const {
    std::vector<forms::MenuItem*> guarded;
    bool after = false;
    for (forms::MenuItem* item : PopupMenu1.Items()) {
        if (after) guarded.push_back(item);
        if (item->Name() == "mDelka") after = true;
    }
    return guarded;
}

void TfSpool::SetGuardedItems(bool enabled) {
    for (forms::MenuItem* item : GuardedItems()) item->SetEnabled(enabled);
}

void TfSpool::FixLineLength() {
    const std::string report = CurrentReport();
    if (report.empty()) return;
    const std::string path = report + ".txt";
    std::optional<std::vector<std::string>> lines = ReadLines(path);
    if (!lines) return;
    for (std::string& line : *lines) line = PadText(line, 'L', ' ', kFixedLineLength);
    // The padded text goes to a work file first, and the report is replaced only once that has
    // been written, so a failed write leaves the report as it was. The name has no folder and
    // therefore means the current one.
    const std::string work = "xxx.txt";
    if (!WriteLines(work, *lines)) return;
    if (int rc = RenameReplace(work, path)) ShowFileError(rc, path);
}

void TfSpool::TakeOverArchiveNames(std::string_view codeFile, std::string_view prefix, std::string_view group) {
    const std::optional<std::vector<std::string>> lines = TitlesToChange();
    if (!lines) return;
    // With no title line but empty ones the command ends silently, before the code file is read
    // and without writing anything.
    if (std::none_of(lines->begin(), lines->end(), [](const std::string& l) { return !l.empty(); })) return;
    const std::string codes_path = DataPath(codeFile);
    const std::optional<std::vector<std::string>> codes = ReadLines(codes_path);
    if (!codes) return;
    // The result goes to the data folder even when the lines came from the delivered file. A
    // failed write has already shown its box, and nothing after it depends on it.
    WriteLines(OwnTitlesPath(), zido::TransferArchiveNames(*lines, *codes, prefix, group));
}

void TfSpool::JoinArchives(JoinOrder order) {
    for (int row = 1; row <= RowCount; ++row) {
        // Fills rec_, from which the name and the partner are taken below; it has to run before
        // them for each row.
        ReadRecord(row);
        const std::string partner = ArchivePartner(rec_.name.view());
        if (partner.empty()) continue;
        // The archives' names come from the list's records: they stay in
        // the data folder.
        const Result<std::string> own_path = CheckedDataPath(CutBlanksRight(rec_.name.view()) + ".txt");
        const Result<std::string> other_path = CheckedDataPath(partner + ".txt");
        if (!own_path || !other_path) {
            ShowMessage((own_path ? other_path : own_path).status().error());
            return;
        }
        const std::string& own = own_path.value();
        const std::string& other = other_path.value();
        // 1 + l: the "AR1" archive's lines, then the 'l' archive's, under
        // the 'l' name; l + 1: the 'l' archive's, then the "AR1" archive's,
        // under the "AR1" name.
        const std::string& first = order == JoinOrder::kOneThenL ? own : other;
        // The second file is appended to the first, which then takes the second's name, so one
        // file is left. For "OFAR1023" and kOneThenL, the lines of "OFARl023" go behind those of
        // "OFAR1023" and the whole ends up as "OFARl023.txt". An error ends the whole run: pairs
        // already joined stay joined, and the title step below is not reached.
        const std::string& second = order == JoinOrder::kOneThenL ? other : own;
        if (int rc = AppendFileTo(second, first)) {
            ShowFileError(rc, first);
            return;
        }
        if (int rc = RenameReplace(first, second)) {
            ShowFileError(rc, first);
            return;
        }
        GoToRow(row, static_cast<int>(RowPlacement::kKeepGridRow));
        Redraw();
    }
    // Only this order leaves the archive under its 'l' name, so only here must the title lines
    // follow. After l + 1 the "AR1" name survives and its line still fits.
    if (order == JoinOrder::kOneThenL) {
        const std::optional<std::vector<std::string>> lines = TitlesToChange();
        if (!lines || !WriteLines(OwnTitlesPath(), MarkJoinedArchives(*lines))) return;
    }
    ShowMessage("OK");
}

void TfSpool::SplitArchive() {
    const std::string report = CurrentReport();
    if (report.empty()) return;
    const std::string path = report + ".txt";
    const std::string base = SplitBase(path);
    if (base.empty()) return;
    std::string answer = Spaces(9);
    if (!AskText(10, 10, "Zadejte hranici pro střih (číslo řádku)"_cp, answer)) return;
    const std::optional<std::vector<std::string>> lines = ReadLines(path);
    if (!lines) return;
    const std::size_t cut = static_cast<std::size_t>(std::clamp<long>(StrToIntLoose(answer), 0, static_cast<long>(lines->size())));
    if (!WriteLines(base + "_A.txt", {lines->begin(), lines->begin() + static_cast<std::ptrdiff_t>(cut)})) return;
    if (!WriteLines(base + "_B.txt", {lines->begin() + static_cast<std::ptrdiff_t>(cut), lines->end()})) return;
    // The list is loaded anew with the two halves; the commands stay as
    // they were enabled.
    const bool guarded_on = !GuardedItems().empty() && GuardedItems().front()->Enabled();
    // Finish frees the table that LoadList fills again, so the state of the guarded items is read
    // before it and put back after the reload.
    Finish();
    if (!LoadList()) {
        // The old rows are already gone and LoadList has shown its message, so the window closes
        // instead of staying open without a list.
        SetModalResult(forms::ModalResult::kCancel);
        return;
    }
    SetGuardedItems(guarded_on);
}

void TfSpool::ScrambleReports(Layer layer) {
    // The loop runs over a copy, so it does not depend on entries_ staying unchanged while the
    // reports pass through the viewer.
    for (const tSpoolEntry& entry : std::vector<tSpoolEntry>(entries_)) {
        const std::string name = CutBlanksRight(entry.name.view());
        // Leaves out deleted entries, whose name is kDeletedName, and with them any other name
        // that starts with '#'.
        if (name.empty() || name.front() == '#') continue;
        FlashMessage(("Převádím "_cp + name).substr(0, kFlashWidth));
        // The folder ends with '\', so the parts join directly, and reports listed from other
        // folders are converted where they lie.
        ReportLayer(entry.folder.str() + name + ".txt", layer);
    }
    // Only adding a layer records GDPR and turns the switch on; removing one leaves both as they
    // are.
    if (layer == Layer::kAdd) {
        JobSetIn(DataPath(""), "GDPR", "ANO");
        SetScrambleSwitch(true);
    }
    FlashClose();
    ShowMessage("OK");
}

void TfSpool::ScrambleDocuments(Layer layer) {
    if (layer == Layer::kAdd) {
        FlashMessage("Převádím ORG"_cp);
        // Without the partner list the conversion would be recorded as done
        // with the partners left plain: nothing is converted then.
        if (!ScramblePartners("org.dta")) {
            FlashClose();
            ShowMessage(std::string(kNoPartnerList));
            return;
        }
    }
    FlashMessage("Převádím archivy"_cp);
    const std::string documents = DataPath("doklady\\");
    for (const std::string& folder : ListFolders(documents + "*.*", kListedNameWidth, kMaxDocumentFolders)) {
        if (!IsDocumentFolder(folder)) continue;
        const std::string place = documents + folder + "\\";
        FlashMessage("Převádím "_cp + folder + " .txt");
        // Text documents go line by line through the viewer like the reports, while the images
        // below are converted as whole files.
        for (const std::string& file : ListFiles(place + "*.txt", kListedNameWidth, kMaxDocuments))
            ReportLayer(place + file, layer);
        if (!HoldsImages(folder)) continue;
        FlashMessage("Převádím "_cp + folder + " .jpg");
        for (const std::string& file : ListFiles(place + "*.jpg", kListedNameWidth, kMaxDocuments)) {
            const std::string path = place + file;
            // The first image that fails ends the command: documents handled before it stay
            // converted, the remaining ones are untouched, and the GDPR record below is not
            // written.
            if (int rc = layer == Layer::kAdd ? ScrambleFile(path) : UnscrambleFile(path)) {
                FlashClose();
                ShowFileError(rc, path);
                return;
            }
        }
    }
    FlashClose();
    if (layer == Layer::kAdd) {
        JobSetIn(DataPath(""), "GDPR", "ANO");
        SetScrambleSwitch(true);
    }
    ShowMessage("Hotovo");
}

}  // namespace zido

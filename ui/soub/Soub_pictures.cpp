// Record pictures of a record-file window: scanned documents kept as JPEG
// files <data folder>\doklady\<picture subfolder>\<key>-NN.jpg, numbered
// from 00 without gaps. F attaches one, T prints the shown one, Delete
// deletes it, a double click on the pane pages through them.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/forms/panel.h"
#include "platform/print/print_job.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/printhelpers.h"
#include "services/common/printing.h"
#include "services/common/scramble.h"
#include "services/cp.h"
#include "ui/dialogs/PictureChooser.h"
#include "ui/soub/Soub.h"
#include "services/records/SoubPicturePrint.h"

namespace zido {

namespace {

constexpr int kLetterF = 'F';
constexpr int kLetterT = 'T';
// The most pictures one record keeps: numbers 00 to 99.
constexpr int kMaxPictures = 100;
constexpr int kListedNameWidth = 64;
// The picture stands this many pixels inside the pane.
constexpr int kPaneBorder = 3;
// The plain copy of a scrambled picture in the working folder.
constexpr std::string_view kUnscrambledPicture = "a.jpg";
// A file this small holds no picture.
constexpr std::int64_t kNoPictureBytes = 2;

bool HoldsPicture(const std::string& path) { return !path.empty() && FileSizeRetry(path) > kNoPictureBytes; }

// The picture decoded; while the scrambling switch is on the stored file is
// scrambled, so a plain copy in the working folder is read instead.
image::ImageResult PlainPicture(const std::string& path) {
    if (!ScrambleSwitch()) return LoadPicture(path);
    if (int rc = CopyFileOver(path, kUnscrambledPicture)) {
        image::ImageResult failed;
        failed.error = "Obrázek "_cp + path + " nelze přečíst, chyba "_cp + std::to_string(rc);
        return failed;
    }
    UnscrambleFile(kUnscrambledPicture);
    return LoadPicture(kUnscrambledPicture);
}

// The program's current folder, put back when the scope ends: the picture
// chooser moves through folders while it lists them.
class CurrentFolderKept {
public:
    CurrentFolderKept() : folder_(std::filesystem::current_path(ec_)) {}
    ~CurrentFolderKept() {
        if (!ec_) std::filesystem::current_path(folder_, ec_);
    }
    CurrentFolderKept(const CurrentFolderKept&) = delete;
    CurrentFolderKept& operator=(const CurrentFolderKept&) = delete;

private:
    std::error_code ec_;
    std::filesystem::path folder_;
};

}  // namespace

std::string TfSoub::RecordPicturePath(int k) {
    if (!PicturesOn) return {};
    std::string key;
    PictureKey(CurrentRow, key);
    return DataPath("doklady\\" + PictureFolder + "\\" + key + "-" + FormatNum("@@", Real48(k)) + ".jpg");
}

void TfSoub::PicturePath(int k, std::string& path) {
    path = RecordPicturePath(k);
    ShownPicture = 0;
    // The pane names the picture and its size (a terminal cannot draw it).
    if (!path.empty()) LoadPicture(*Image, path);
}

void TfSoub::KeyLetter(int code) {
    if (code == kLetterF) AttachPicture();
    if (code == kLetterT) PrintShownPicture();
    Redraw();
}

void TfSoub::AttachPicture() {
    if (!PicturesOn) return;
    const std::string first = RecordPicturePath(0);
    const std::string folder = first.substr(0, first.find_last_of('\\') + 1);
    std::string key;
    PictureKey(CurrentRow, key);
    const int count =
        static_cast<int>(ListFiles(folder + key + "-??.jpg", kListedNameWidth, kMaxPictures).size());
    if (count >= kMaxPictures) {
        ShowMessage("Záznam má už "_cp + std::to_string(kMaxPictures) + " obrázků"_cp);
        return;
    }
    const std::string target = RecordPicturePath(count);
    bool taken = false;
    std::string source;
    {
        CurrentFolderKept kept;
        TfFotoDialog& chooser = fFotoDialog();
        taken = chooser.Choose("Vyber obrázek"_cp, ParGet("par\\sys.par", "SlozkaObr"), "*.jpg");
        if (taken) {
            ParSet("par\\sys.par", "SlozkaObr", chooser.Folder());
            source = chooser.Folder() + chooser.ChosenFile();
        }
    }
    if (!taken || FileSizeRetry(source) <= kNoPictureBytes) return;
    if (int rc = CopyFileOver(source, target))
        ShowMessage("Obrázek "_cp + source + " nelze uložit, chyba "_cp + std::to_string(rc));
}

void TfSoub::PrintShownPicture() {
    if (!PicturesOn || !Panel->Visible()) return;
    const std::string path = RecordPicturePath(ShownPicture);
    image::ImageResult loaded = PlainPicture(path);
    if (!loaded.ok()) {
        ShowMessage(loaded.error);
        return;
    }
    const PrintScale& scale = SetPrintScale();
    const PictureMargins margins = ReadPictureMargins();
    auto picture = std::make_shared<const image::RgbImage>(std::move(loaded.image));
    std::string name = path.substr(path.find_last_of('\\') + 1);
    name = name.substr(0, name.rfind('.'));
    PrintOut(PicturePrintJob(name, picture, scale, margins), name);
}

void TfSoub::KeyDelete() {
    if (!PicturesOn || !Panel->Visible()) return;
    int a = ShownPicture;
    const std::string shown = RecordPicturePath(a);
    EraseFiles(shown);
    // The pictures after it move one place down, so the numbers stay without gaps.
    for (std::string next = RecordPicturePath(a + 1); FileSizeRetry(next) >= 0; next = RecordPicturePath(a + 1)) {
        if (int rc = RenameReplace(next, RecordPicturePath(a))) {
            ShowMessage("Obrázek "_cp + next + " nelze přečíslovat, chyba "_cp + std::to_string(rc));
            break;
        }
        ++a;
    }
    Redraw();
}

void TfSoub::NextPicture() {
    if (!PicturesOn) return;
    const int n = ShownPicture + 1;
    const std::string path = RecordPicturePath(n);
    if (!HoldsPicture(path)) {
        if (n != 0) {
            // Past the last picture: round again from the first.
            ShownPicture = -1;
            NextPicture();
        }
        return;
    }
    ShownPicture = n;
    LoadPicture(*Image, path);
    image::ImageResult loaded = PlainPicture(path);
    if (loaded.ok()) {
        Image->SetBounds(kPaneBorder, kPaneBorder, loaded.image.width, loaded.image.height);
        Panel->SetBounds(Panel->Left(), Panel->Top(), loaded.image.width + 2 * kPaneBorder,
                         loaded.image.height + 2 * kPaneBorder);
    }
    Panel->SetVisible(true);
}

}  // namespace zido

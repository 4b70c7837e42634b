#include "ui/dialogs/PictureChooser.h"

#include "platform/os/files.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/printhelpers.h"
#include "services/cp.h"
#include "ui/dialogs/DirDialX.h"

namespace zido {

namespace {

// Picture names are listed whole: a name cut short would name no file.
constexpr int kNameWidth = 256;
constexpr int kThumbnailSize = 150;
constexpr int kPerRow = 5;

}  // namespace

int LoadPicture(forms::Image& image, std::string_view path) {
    std::int64_t bytes = 0;
    int rc = os::FileSize(HostPath(path), bytes);
    image.SetPicture(std::string(path));
    image.SetNote(rc ? "err " + std::to_string(rc) : std::to_string(bytes) + " B");
    return rc;
}

ThumbnailPlace ThumbnailPlaceOf(int i) { return {20 + ((i - 1) % kPerRow) * 160, 250 + ((i - 1) / kPerRow) * 200}; }

std::string PictureLine(int i, std::string_view name) { return FormatNum("### ", Real48(i)) + std::string(name); }

std::string PictureCaption(int i, std::string_view name) { return FormatNum("@@@ ", Real48(i)) + std::string(name); }

// ---- TfFoto ------------------------------------------------------------------------

TfFoto::TfFoto() : Form("fFoto"), Image1(Add<forms::Image>("Image1")) {
    SetBounds(492, 0, 532, 402);
    SetKeyPreview(true);
    Image1.SetStretch(true);
    Image1.SetBounds(0, 0, ClientWidth(), ClientHeight());
    // The picture fills the window whatever its size.
    OnResize([this] { Image1.SetBounds(0, 0, ClientWidth(), ClientHeight()); });
    OnKeyPress([this](char& key) {
        if (key != forms::kVkEscape) return;
        key = 0;
        Hide();
    });
}

void TfFoto::ShowPicture(std::string_view path, std::string caption) {
    LoadPicture(Image1, path);
    SetCaption(std::move(caption));
    Show();
}

TfFoto& fFoto() {
    static TfFoto window;
    return window;
}

// ---- TfFotoDialog --------------------------------------------------------------------

TfFotoDialog::TfFotoDialog()
    : Form("fFotoDialog"),
      DriveComboBox1(Add<forms::ComboBox>("DriveComboBox1")),
      ListBox1(Add<forms::ListBox>("ListBox1")),
      ListBox2(Add<forms::ListBox>("ListBox2")),
      Button1(Add<forms::Button>("Button1")),
      Label1(Add<forms::Label>("Label1")),
      Label2(Add<forms::Label>("Label2")),
      Label3(Add<forms::Label>("Label3")),
      Label4(Add<forms::Label>("Label4")) {
    SetCaption("Urči fotku"_cp);
    SetBounds(0, 0, 953, 619);
    SetKeyPreview(true);
    DriveComboBox1.SetStyle(forms::ComboStyle::kDropDownList);
    // The controls stand left of where the picture window opens, so that
    // the lists and OK stay in reach while a picture is shown large.
    DriveComboBox1.SetBounds(8, 8, 200, 21);
    ListBox1.SetBounds(8, 36, 200, 144);
    ListBox2.SetBounds(216, 8, 260, 172);
    Label1.SetBounds(8, 188, 0, 0);
    Label1.SetCaption("Vybraná složka:"_cp);
    Label2.SetBounds(136, 188, 0, 0);
    Label3.SetBounds(8, 210, 0, 0);
    Label3.SetCaption("Vybraný soubor:"_cp);
    Label4.SetBounds(136, 210, 0, 0);
    forms::Font bold = Label2.GetFont();
    bold.bold = true;
    Label2.SetFont(bold);
    Label4.SetFont(bold);
    Button1.SetBounds(400, 188, 75, 25);
    Button1.SetCaption("OK");
    DriveComboBox1.SetTabOrder(0);
    ListBox1.SetTabOrder(1);
    ListBox2.SetTabOrder(2);
    Button1.SetTabOrder(3);

    DriveComboBox1.OnChange([this] { DriveComboBox1Change(); });
    ListBox1.OnDblClick([this] { OpenFolder(); });
    OnEnterKey(ListBox1, [this] { OpenFolder(); });
    ListBox2.OnClick([this] { ListBox2Click(); });
    ListBox2.OnDblClick([this] { TakeMarked(); });
    OnEnterKey(ListBox2, [this] { TakeMarked(); });
    Button1.OnClick([this] { Button1Click(); });
    // The arrow keys walk through the pictures from the start.
    OnShow([this] { ListBox2.SetFocus(); });
    OnKeyPress([this](char& key) { FormKeyPress(key); });
    // The picture window goes with the chooser.
    OnClose([](forms::CloseAction&) { fFoto().Hide(); });
}

bool TfFotoDialog::Choose(std::string_view caption, std::string_view startFolder, std::string_view mask) {
    confirmed_ = false;
    preparing_ = true;
    FolderStart s = SplitFolderStart(startFolder, EmptyStartPath::kRoot);
    drive_ = s.drive;
    // The folder is joined with the names it lists: it always ends in '\'.
    folder_ = s.path.back() == '\\' ? s.path : s.path + "\\";
    sub_path_.clear();
    chosen_file_.clear();
    mask_ = std::string(mask);
    DriveComboBox1.SetItems(DriveBoxItems());
    DriveComboBox1.SetText(DriveBoxItem(drive_));
    preparing_ = false;
    Fill();
    SetCaption(std::string(caption));
    ShowModal();
    return confirmed_;
}

void TfFotoDialog::FreeThumbnails() {
    for (forms::Image* image : thumbnails_) Remove(*image);
    for (forms::Label* label : captions_) Remove(*label);
    thumbnails_.clear();
    captions_.clear();
}

std::string TfFotoDialog::PicturePath(int n) const {
    return drive_ + ":" + folder_ + sub_path_ + file_names_[static_cast<std::size_t>(n - 1)];
}

void TfFotoDialog::Fill() {
    folder_names_ = FolderLines(drive_ + ":" + folder_ + "*.*", DotLines::kWith);
    ListBox1.SetItems(folder_names_);
    Label2.SetCaption(drive_ + ":" + folder_ + sub_path_);

    FreeThumbnails();
    ListBox2.Clear();
    file_names_ = ListFiles(drive_ + ":" + folder_ + sub_path_ + mask_, kNameWidth, kMaxListedPictures);
    picture_count_ = static_cast<std::int32_t>(file_names_.size());
    for (int i = 1; i <= picture_count_; ++i) {
        const std::string& name = file_names_[static_cast<std::size_t>(i - 1)];
        ListBox2.AddItem(PictureLine(i, name));
        ThumbnailPlace at = ThumbnailPlaceOf(i);
        forms::Image& image = Add<forms::Image>("Image" + std::to_string(i));
        image.SetBounds(at.left, at.top, kThumbnailSize, kThumbnailSize);
        image.SetStretch(true);
        LoadPicture(image, PicturePath(i));
        image.OnClick([this, i] { ShowLarge(i); });
        image.OnDblClick([this, i] { Take(i); });
        forms::Label& caption = Add<forms::Label>("Name" + std::to_string(i));
        caption.SetAutoSize(false);
        caption.SetBounds(at.left, at.top + kThumbnailSize + 10, kThumbnailSize, 22);
        caption.SetCaption(name);
        thumbnails_.push_back(&image);
        captions_.push_back(&caption);
    }
    if (picture_count_ > 0) {
        Highlight(1);
    } else {
        chosen_file_.clear();
        chosen_number_ = 0;
        Label4.SetCaption("");
    }
}

forms::Image* TfFotoDialog::Thumbnail(int i) const {
    return i >= 1 && i <= static_cast<int>(thumbnails_.size()) ? thumbnails_[static_cast<std::size_t>(i - 1)] : nullptr;
}

void TfFotoDialog::Highlight(int n) {
    chosen_file_ = file_names_[static_cast<std::size_t>(n - 1)];
    chosen_number_ = n;
    ListBox2.SetItemIndex(n - 1);
    Label4.SetCaption(chosen_file_);
}

void TfFotoDialog::ShowLarge(int n) {
    Highlight(n);
    fFoto().ShowPicture(PicturePath(n), PictureCaption(n, chosen_file_));
}

void TfFotoDialog::Take(int n) {
    fFoto().Hide();
    chosen_number_ = n;
    chosen_file_ = file_names_[static_cast<std::size_t>(n - 1)];
    std::string folder = folder_ + sub_path_;
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    folder_ = drive_ + ":" + folder;
    sub_path_.clear();
    confirmed_ = true;
    SetModalResult(forms::ModalResult::kOk);
}

void TfFotoDialog::OpenFolder() {
    if (ListBox1.ItemIndex() < 0) return;
    folder_ = OpenFolderLine(folder_, ListBox1.Text());
    sub_path_.clear();
    Fill();
}

void TfFotoDialog::DriveComboBox1Change() {
    if (preparing_) return;
    std::string chosen = DriveComboBox1.Text();
    if (chosen.empty()) return;
    drive_ = chosen.substr(0, 1);
    folder_ = "\\";
    sub_path_.clear();
    Fill();
}

void TfFotoDialog::ListBox2Click() {
    int index = ListBox2.ItemIndex();
    if (index < 0) return;
    Highlight(index + 1);
    // An open picture window follows the marked picture; it does not take
    // the keys away from the list.
    TfFoto& foto = fFoto();
    if (foto.Visible()) {
        LoadPicture(foto.Image1, PicturePath(index + 1));
        foto.SetCaption(PictureCaption(index + 1, chosen_file_));
    }
}

void TfFotoDialog::TakeMarked() {
    if (ListBox2.ItemIndex() >= 0) Take(ListBox2.ItemIndex() + 1);
}

void TfFotoDialog::Button1Click() {
    if (chosen_number_ >= 1 && chosen_number_ <= picture_count_) {
        Take(chosen_number_);
        return;
    }
    Close();
}

void TfFotoDialog::FormKeyPress(char& key) {
    if (key != forms::kVkEscape) return;
    key = 0;
    Close();
}

TfFotoDialog& fFotoDialog() {
    static TfFotoDialog dialog;
    return dialog;
}

int JpegToBmp(std::string_view jpegPath, std::string_view bmpPath) {
    const std::int64_t size = FileSizeRetry(jpegPath);
    if (size < 0) return static_cast<int>(-size);
    const image::ImageResult picture = LoadPicture(jpegPath);
    if (!picture.ok()) return os::kErrInvalidData;
    return WriteWholeFile(bmpPath, image::EncodeBmp(picture.image));
}

}  // namespace zido

// The picture chooser "Urči fotku", through which a list window attaches a
// picture to a record, and the picture window TfFoto that shows one picture
// large.
//
// The chooser lists the subfolders of its folder and lays out every picture
// of the folder as a thumbnail, five in a row, each with its name below it.
// A click on a thumbnail shows it large in TfFoto; a double click takes it.
// The list of the pictures does the same from the keyboard:
// - a click or an arrow key marks a picture (TfFoto, when it is up, follows);
// - a double click or Enter takes it; OK takes the marked one;
// - in the folder list a double click or Enter opens the line ("." the
//   root, ".." one level up, a folder one level down);
// - Esc, or the close box, leaves without a picture.
//
// Pictures are put into the image controls by LoadPicture, the one place
// that reads a picture file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"

namespace zido {

// The most pictures and folders a filling lists.
inline constexpr int kMaxListedPictures = 500;

// Puts a picture file (a program path) into an image control and returns the
// Windows error code of reading it (0: loaded). Pictures are not decoded
// yet: the control holds the file and shows its name, with its size in bytes
// under it, or the error code when the file cannot be read.
int LoadPicture(forms::Image& image, std::string_view path);

// Writes the picture of a JPEG (or BMP) file as a 24-bit bitmap file of the
// same size (the list window shows "obrazek.bmp" made this way). Both are
// program paths. Returns the Windows error code (0: written); a picture
// that cannot be decoded writes nothing and gives kErrInvalidData.
int JpegToBmp(std::string_view jpegPath, std::string_view bmpPath);

// Where thumbnail i (from 1) stands in the chooser: five in a row, 160
// pixels apart, rows 200 pixels apart from the top 250.
struct ThumbnailPlace {
    int left = 0;
    int top = 0;
    bool operator==(const ThumbnailPlace&) const = default;
};
ThumbnailPlace ThumbnailPlaceOf(int i);
// The line of picture i in the list of pictures: its number and its name.
std::string PictureLine(int i, std::string_view name);
// The caption of the picture window for picture i: "001 NAME.JPG".
std::string PictureCaption(int i, std::string_view name);

// The picture window: one picture stretched over the whole window.
class TfFoto : public forms::Form {
public:
    TfFoto();
    // Loads the picture, takes the caption and shows the window without waiting.
    void ShowPicture(std::string_view path, std::string caption);

    forms::Image& Image1;
};

TfFoto& fFoto();

class TfFotoDialog : public forms::Form {
public:
    TfFotoDialog();

    // Shows the chooser over a start folder (it may hold a drive) and a file
    // mask ("*.jpg"); true when a picture was taken. Folder() then holds the
    // drive, ':' and the folder ending in '\', ChosenFile() the picture's name.
    bool Choose(std::string_view caption, std::string_view startFolder, std::string_view mask);
    // Lists the folders and lays out the pictures of the folder.
    void Fill();

    bool Confirmed() const { return confirmed_; }
    const std::string& Drive() const { return drive_; }
    const std::string& Folder() const { return folder_; }
    const std::string& SubPath() const { return sub_path_; }
    const std::string& ChosenFile() const { return chosen_file_; }
    const std::string& Mask() const { return mask_; }
    int PictureCount() const { return picture_count_; }
    int ChosenNumber() const { return chosen_number_; }
    const std::vector<std::string>& FolderNames() const { return folder_names_; }
    const std::vector<std::string>& FileNames() const { return file_names_; }
    // The thumbnail of picture i (from 1), or nothing.
    forms::Image* Thumbnail(int i) const;

private:
    // Marks picture n as the chosen one.
    void Highlight(int n);
    // A click on thumbnail n: marks it and shows it large.
    void ShowLarge(int n);
    // A double click on thumbnail n: takes it and ends the dialog.
    void Take(int n);
    void OpenFolder();
    void FreeThumbnails();
    void DriveComboBox1Change();
    void ListBox2Click();
    // The picture marked in the list of pictures is taken (double click, Enter).
    void TakeMarked();
    void Button1Click();
    void FormKeyPress(char& key);
    std::string PicturePath(int n) const;

    forms::ComboBox& DriveComboBox1;
    forms::ListBox& ListBox1;
    forms::ListBox& ListBox2;
    forms::Button& Button1;
    forms::Label& Label1;
    forms::Label& Label2;
    forms::Label& Label3;
    forms::Label& Label4;

    bool confirmed_ = false;
    bool preparing_ = false;
    std::string folder_;
    std::string sub_path_;
    std::string chosen_file_;
    std::string mask_;
    std::string drive_;
    std::int32_t picture_count_ = 0;
    std::int32_t chosen_number_ = 0;
    std::vector<forms::Image*> thumbnails_;
    std::vector<forms::Label*> captions_;
    std::vector<std::string> folder_names_;
    std::vector<std::string> file_names_;
};

TfFotoDialog& fFotoDialog();

}  // namespace zido

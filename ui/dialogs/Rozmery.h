// The print calibration of a form printed over its scanned image: a left
// and a top offset and, for each direction, the size of a test print
// against the size of the blank paper form, all in millimetres, kept in a
// key file named by the form module ("MZ5459_3.dta"). The dialog
// `TfRozmery` ("Rozměry tisku grafiky") edits the six values; the module
// gets the offsets and scale factors that it hands to PrintFormImage
// (ui/base/FormPrint.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "services/real48.h"

namespace zido {

// The six values of a form's key file, in millimetres; 0 is "not set".
struct FormDimensions {
    long double offsetX = 0;         // OdsadX: shift to the right
    long double offsetY = 0;         // OdsadY: shift downwards
    long double printedWidth = 0;    // SirkaX
    long double paperWidth = 0;      // SirkaXO
    long double printedHeight = 0;   // VyskaY
    long double paperHeight = 0;     // VyskaYO
};

// What PrintFormImage takes: offsets in printer dots and the two factors.
struct PrintCalibration {
    int x = 0;
    int y = 0;
    Real48 fx = 1.0L;
    Real48 fy = 1.0L;
};

// The stored values; x and y (millimetres) stand for offsets the file does
// not hold. A value that cannot be read, or that no 6-byte real can hold,
// counts as not set.
FormDimensions ReadDimensions(std::string_view file, int x, int y);
// The offsets trunc(mm x 25.4) and the factors paper / printed size of
// each direction when both sizes are above 10, else 1.
PrintCalibration DeriveCalibration(const FormDimensions& d);

class TfRozmery : public forms::Form {
public:
    TfRozmery();

    // Writes the six values (offsets with "####.#-", sizes with "#####.#").
    void SaveDimensions(std::string_view file, Real48 odsadX, Real48 odsadY, Real48 sirkaXO, Real48 sirkaX,
                        Real48 vyskaYO, Real48 vyskaY);
    // Shows the dialog over the stored values; OK stores what is shown.
    // Returns the derived values, confirmed or not.
    void EditDimensions(std::string_view file, int& x, int& y, Real48& fx, Real48& fy);
    // The derived values without the dialog.
    void LoadDimensions(std::string_view file, int& x, int& y, Real48& fx, Real48& fy);

    forms::Label& Label1;  // "Odsazení zleva"
    forms::Label& Label2;  // "Odsazení shora"
    forms::Label& Label3;  // "Šířka vytištěná"
    forms::Label& Label4;  // "Šířka orginálu"
    forms::Label& Label5;  // "Výška vytištěná"
    forms::Label& Label6;  // "Výškaka orginálu"
    forms::Label& Label7;  // "Rozměry v mm"
    forms::Edit& eX;
    forms::Edit& eY;
    forms::Edit& eS;
    forms::Edit& eSO;
    forms::Edit& eV;
    forms::Edit& eVO;
    forms::Button& Button1;

    bool Confirmed() const { return confirmed_; }

private:
    bool confirmed_ = false;
};

// The one calibration dialog of the program.
TfRozmery& fRozmery();

// A page's older calibration: the word of its four keys in the word file
// ("Koef.<word> šířka", ...; MZpar.dta of the station unless the page kept
// them in a file of its own), the word of its top offset when that key was
// spelled otherwise, whether the page only reads the older keys and never
// writes its calibration file, and what its older offsets counted: printer
// dots, or millimetres (the pages whose older print multiplied them by
// 25.4 into dots).
enum class OlderOffsets { kDots, kMillimetres };
struct OlderCalibration {
    explicit OlderCalibration(std::string w, std::string top = {}, bool onlyRead = false, std::string file = {},
                              OlderOffsets units = OlderOffsets::kDots)
        : word(std::move(w)), topWord(std::move(top)), readOnly(onlyRead), wordFile(std::move(file)), offsets(units) {}
    std::string word;
    std::string topWord;  // empty: the word
    bool readOnly;
    std::string wordFile;  // empty: the station's MZpar.dta
    OlderOffsets offsets;
};
// The take-over of a page's older calibration, at the page's first
// activation in the run: nothing when the calibration file holds a paper
// width (SirkaXO); else the four older keys are the page's calibration for
// the run (a factor of 0 is 1, the offsets printer dots as stored), and
// unless the page is read only the file gets the six values: offsets dots
// div 25, paper 196.5 x 112.1 mm and the printed sizes trunc(paper /
// factor). Offsets kept in millimetres go into the file as they are and
// into the run's calibration as dots, as the dialog's are.
std::optional<PrintCalibration> MigrateCalibration(std::string_view calibrationFile, const OlderCalibration& older);

// The calibration a page prints with: the one stored in its file, after the
// dialog when `ask` (confirmed or not). A file that holds none of the six
// values leaves `held` (what the take-over of the run gave, or none).
PrintCalibration PageCalibration(std::string_view calibrationFile, bool ask, const PrintCalibration& held = {});

}  // namespace zido

// The postal money order of type A ("Poukazka A") for a business partner:
// the partner is the payee, the amount is the partner's note 1 (also in
// Czech words), the firm's own account from the own-firm data is credited.
// The window carries the scanned form "\of\DoPoA.bmp" of the program folder
// as its background and an edit for each box; it is printed without the
// background, shifted by the station's calibration (sek.par POSX, POSY).
#pragma once

#include <string>

#include "platform/forms/form.h"

namespace zido {

struct tPartner;

namespace forms {
class Edit;
class Image;
}  // namespace forms

class TfPoukazkA : public forms::Form {
public:
    TfPoukazkA();

    // Asks for the calibration and keeps it (written back also when the
    // dialog is cancelled).
    void SetupOffsets();
    // Fills the boxes from the partner and prints the order as one page.
    void Print(const tPartner& partner);
    // Fills the boxes only.
    void Fill(const tPartner& partner);

    forms::Edit& Box(const std::string& name);
    int OffsetX() const { return pos_x_; }
    int OffsetY() const { return pos_y_; }

private:
    forms::Image* picture_ = nullptr;
    int pos_x_ = 0, pos_y_ = 0;
};

TfPoukazkA& fPoukazkA();

}  // namespace zido

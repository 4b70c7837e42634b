// The postal order window: its boxes, their filling and the print.
#include "registers/PoukazkA.h"

#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "registers/FMA.h"
#include "registers/Org.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/words.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Lays a set of edits over a scanned form, fills them from a partner and the own-firm record and
// prints them as a page. The constructor makes one edit for each row of kBoxes, and Fill reaches
// the edits again by those names. Print calls Fill itself and shifts the page by pos_x_ and
// pos_y_. Both stay 0 until SetupOffsets has run, so a station that needs a shift must run it
// before Print.
constexpr std::string_view kCalibration = "sek.par";

// The name is the key by which Box finds the edit, so renaming a row needs the same change in
// Fill.
struct BoxPlace {
    const char* name;
    int left, top, width, height;
    const char* font;
    int size;
    int tag;
};

// The boxes of the form (pixels of the scanned form).
constexpr BoxPlace kBoxes[] = {
    {"hEdit1", 84, 128, 75, 20, "MS Sans Serif", 13, 100},  {"hEdit2", 196, 128, 21, 20, "MS Sans Serif", 13, 100},
    {"hEdit3", 12, 156, 215, 15, "MS Serif", 13, 100},      {"hEdit4", 12, 172, 157, 15, "MS Serif", 13, 100},
    {"hEdit5", 204, 172, 25, 15, "MS Serif", 13, 100},      {"hEdit6", 56, 318, 175, 13, "MS Serif", 13, 100},
    {"hEdit7", 56, 333, 175, 13, "MS Serif", 13, 100},      {"hEdit8", 10, 348, 31, 13, "MS Serif", 13, 100},
    {"hEdit9", 56, 348, 175, 13, "MS Serif", 13, 100},      {"hEdit10", 476, 18, 153, 20, "MS Sans Serif", 16, 30},
    {"hEdit11", 594, 84, 199, 21, "MS Sans Serif", 16, 30}, {"hEdit12", 594, 118, 197, 21, "MS Sans Serif", 16, 30},
    {"hEdit13", 476, 176, 300, 25, "CourierPS", 16, 30},    {"hEdit20", 476, 205, 300, 24, "CourierPS", 16, 30},
    {"hEdit14", 476, 232, 300, 25, "CourierPS", 16, 30},    {"hEdit15", 476, 260, 101, 25, "CourierPS", 16, 30},
    {"hEdit16", 584, 260, 193, 25, "CourierPS", 16, 30},    {"hEdit17", 634, 18, 39, 20, "MS Sans Serif", 16, 30},
    {"hEdit18", 56, 276, 167, 15, "MS Serif", 13, 100},     {"hEdit19", 56, 290, 167, 15, "MS Serif", 13, 100},
    {"hBK", 475, 84, 74, 21, "MS Sans Serif", 16, 30},      {"hKS", 475, 116, 74, 21, "MS Sans Serif", 16, 30},
    {"hPredc", 478, 52, 109, 20, "MS Sans Serif", 16, 30},  {"hUcet", 596, 52, 181, 20, "MS Sans Serif", 16, 30},
};

// Gives exactly `width` characters: "19" at width 6 becomes "000019", while a longer text loses
// its front, "1234567" becoming "234567".
std::string ZerosLeft(std::string text, std::size_t width) {
    if (text.size() >= width) return text.substr(text.size() - width);
    return std::string(width - text.size(), '0') + text;
}

}  // namespace

TfPoukazkA::TfPoukazkA() : forms::Form("fPoukazkA") {
    SetCaption("Poukazka A");
    SetBounds(0, 0, 860, 454);
    SetTag(100);
    picture_ = &Add<forms::Image>("Image1");
    picture_->SetBounds(0, 0, 835, 413);
    for (const BoxPlace& b : kBoxes) {
        auto& edit = Add<forms::Edit>(b.name);
        edit.SetBounds(b.left, b.top, b.width, b.height);
        edit.SetFont(forms::Font{.name = b.font, .size = b.size});
        edit.SetTag(b.tag);
        edit.SetText(" ");
    }
}

// The result of Find is dereferenced at once, so the name must be one from kBoxes.
forms::Edit& TfPoukazkA::Box(const std::string& name) { return *Find<forms::Edit>(name); }

void TfPoukazkA::SetupOffsets() {
    std::string x = PadText(ParGet(kCalibration, "POSX"), 'L', ' ', 6);
    std::string y = PadText(ParGet(kCalibration, "POSY"), 'L', ' ', 6);
    // On cancel x and y keep the values just read, so the stored calibration still reaches pos_x_
    // and pos_y_ below.
    if (AskValues(10, 10, {}, {"Souřadnice X "_cp, x, "Souřadnice Y "_cp, y}, "Posunout o ")) {
        x = DialogResults(1);
        y = DialogResults(2);
    }
    ParSet(kCalibration, "POSX", x);
    ParSet(kCalibration, "POSY", y);
    pos_x_ = StrToIntLoose(x);
    pos_y_ = StrToIntLoose(y);
}

void TfPoukazkA::Fill(const tPartner& partner) {
    TfFMA& firm = fFMA();
    firm.OpenCompany();
    tOwnFirm own{};
    // Without a row `own` stays zeroed: the bank code box comes out empty and the account number
    // becomes ten zeros.
    if (firm.GetRowCount() >= 1) {
        firm.ReadRecord(1);
        own = firm.Firm();
    }
    firm.Finish();

    const Real48 amount(static_cast<long double>(StrToFloatLoose(partner.note1.view())));
    PostalWords words = AmountInWordsPostal(amount);
    // The amount in hundredths on ten places, the last two being the hundredths: 1234.50 gives "
    // 123450", so crowns "1234", hundredths "50" and crowns8 "====1234".
    const std::string t = FormatMask("##########", Real48(amount.value() * 100));
    const std::string crowns = RemoveBlanks(t.substr(0, 8));
    const std::string hundredths = t.substr(8, 2);
    const std::string crowns8 = crowns.size() >= 8 ? crowns : std::string(8 - crowns.size(), '=') + crowns;
    // Words that fit on one line move to the second, and asterisks fill the first so that it is
    // not left blank.
    if (words.line2.empty()) {
        words.line2 = words.line1;
        words.line1 = std::string(40, '*');
    }
    const std::string order = RemoveBlanks(partner.orderNo.view());
    const std::string account = own.account.str();
    std::string prefix = "000000", number;
    // "19-123457" gives the prefix "000019" and the number "0000123457"; without a dash the prefix
    // stays at six zeros.
    if (const std::size_t dash = account.find('-'); dash != std::string::npos) {
        prefix = ZerosLeft(RemoveBlanks(account.substr(0, dash)), 6);
        number = ZerosLeft(RemoveBlanks(account.substr(dash + 1, 10)), 10);
    } else {
        number = ZerosLeft(RemoveBlanks(account), 10);
    }
    // One value may go to several boxes, as the form repeats it. Boxes without a value are set to
    // empty text, because the window is reused and would otherwise keep what they held. Fill does
    // not write hKS.
    const struct {
        const char* box;
        std::string text;
    } filled[] = {
        {"hEdit1", crowns},           {"hEdit2", hundredths},        {"hEdit3", words.line1},
        {"hEdit4", words.line2},      {"hEdit5", hundredths},        {"hEdit6", partner.adr1.str()},
        {"hEdit7", partner.adr3.str()}, {"hEdit8", partner.postalCode.str()}, {"hEdit9", partner.adr4.str()},
        {"hEdit10", crowns8},         {"hEdit11", order},            {"hEdit12", ""},
        {"hEdit13", partner.adr1.str()}, {"hEdit20", partner.adr3.str()}, {"hEdit14", partner.adr4.str()},
        {"hEdit15", partner.postalCode.str()}, {"hEdit16", partner.adr5.str()}, {"hEdit17", hundredths},
        {"hEdit18", order},           {"hEdit19", ""},               {"hBK", own.bankCode.str()},
        {"hPredc", prefix},           {"hUcet", number},
    };
    for (const auto& f : filled) Box(f.box).SetText(f.text);
}

void TfPoukazkA::Print(const tPartner& partner) {
    picture_->SetPicture(ProgPath("\\of\\DoPoA.bmp"));
    Fill(partner);
    // The order is printed onto the pre-printed paper: without the picture.
    picture_->SetVisible(false);
    PrintFormImage(*this, pos_x_, pos_y_, Real48(1), Real48(1));
    picture_->SetVisible(true);
}

// The same window is returned on each call, which is how the offsets from SetupOffsets are still
// there when Print runs.
TfPoukazkA& fPoukazkA() {
    static TfPoukazkA window;
    return window;
}

}  // namespace zido

/*
 * Turns the six measured millimetre values of a form's key file into print offsets in dots and two
 * scale factors. ReadDimensions loads the values and DeriveCalibration computes from them;
 * EditDimensions puts the dialog between these two steps, LoadDimensions joins them directly.
 * MigrateCalibration fills the file from the older keys while it holds no paper width, and
 * PageCalibration then chooses between the dialog, the file and the calibration handed in, so the
 * take-over has to come first for its result to count.
 */
#include "ui/dialogs/Rozmery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/forms/keys.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"

namespace zido {

namespace {

constexpr std::string_view kOffsetMask = "####.#-";
constexpr std::string_view kSizeMaskShown = "#####.#-";
// SaveDimensions writes sizes with this mask, while the dialog shows and stores them with
// kSizeMaskShown.
constexpr std::string_view kSizeMaskSaved = "#####.#";
// A size of 10 mm or less is no measurement.
constexpr long double kSmallestSize = 10;
constexpr long double kDotsPerMm = 25.4L;
// The paper that the older factors were taken over against, in mm.
constexpr long double kOlderPaperWidth = 196.5L;
constexpr long double kOlderPaperHeight = 112.1L;
// The older offsets were printer dots; the file keeps millimetres.
constexpr int kOlderDotsPerMm = 25;
// PageCalibration asks just whether one of these keys holds text, so their order has no effect.
constexpr const char* kSixDimensionKeys[] = {"OdsadX", "OdsadY", "SirkaX", "SirkaXO", "VyskaY", "VyskaYO"};

// A value as read: what no 6-byte real can hold is not set.
long double Millimetres(std::string_view text) {
    const double v = StrToFloatLoose(text);
    return Real48::TryFrom(v) ? v : 0;
}

// Truncates toward zero on both sides: 0.3 mm is 7.62 and gives 7, -0.3 mm gives -7. The nudge
// follows the sign, so an exact negative product keeps its dot too.
int Dots(long double mm) {
    // The nudge keeps an exact product (5 mm: 127) from falling to the dot
    // below through the binary form of 25.4; offsets stay within an int.
    long double v = mm * kDotsPerMm;
    v += v < 0 ? -1e-9L : 1e-9L;
    constexpr long double kLimit = std::numeric_limits<int>::max();
    // The clamp must come before the cast, because converting a value outside the range of int is
    // undefined.
    return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// Both sizes must be above 10, which also keeps an unset 0 out of the division. Paper 210 against
// a print of 200 gives 1.05; a size of exactly 10 gives 1.
Real48 Factor(long double paper, long double printed) {
    return paper > kSmallestSize && printed > kSmallestSize ? Real48(paper / printed) : Real48(1.0L);
}

}  // namespace

FormDimensions ReadDimensions(std::string_view file, int x, int y) {
    FormDimensions d;
    d.offsetX = x;
    d.offsetY = y;
    // Read in this order; each value that is not 0 replaces its start value.
    const std::pair<const char*, long double*> keys[] = {
        {"OdsadX", &d.offsetX}, {"OdsadY", &d.offsetY},      {"SirkaX", &d.printedWidth},
        {"VyskaY", &d.printedHeight}, {"SirkaXO", &d.paperWidth}, {"VyskaYO", &d.paperHeight}};
    // A stored 0 cannot override the caller's offset: with x = 3 and OdsadX at 0 the result stays
    // 3 mm.
    for (const auto& [key, value] : keys)
        if (long double v = Millimetres(ParGet(file, key)); v != 0) *value = v;
    return d;
}

PrintCalibration DeriveCalibration(const FormDimensions& d) {
    PrintCalibration c;
    c.fx = Factor(d.paperWidth, d.printedWidth);
    c.fy = Factor(d.paperHeight, d.printedHeight);
    c.x = Dots(d.offsetX);
    c.y = Dots(d.offsetY);
    return c;
}

TfRozmery::TfRozmery()
    : Form("fRozmery"),
      Label1(Add<forms::Label>("Label1")),
      Label2(Add<forms::Label>("Label2")),
      Label3(Add<forms::Label>("Label3")),
      Label4(Add<forms::Label>("Label4")),
      Label5(Add<forms::Label>("Label5")),
      Label6(Add<forms::Label>("Label6")),
      Label7(Add<forms::Label>("Label7")),
      eX(Add<forms::Edit>("eX")),
      eY(Add<forms::Edit>("eY")),
      eS(Add<forms::Edit>("eS")),
      eSO(Add<forms::Edit>("eSO")),
      eV(Add<forms::Edit>("eV")),
      eVO(Add<forms::Edit>("eVO")),
      Button1(Add<forms::Button>("Button1")) {
    SetCaption("Rozměry tisku grafiky"_cp);
    SetClientSize(296, 250);
    SetKeyPreview(true);
    Label7.SetCaption("Rozměry v mm"_cp);
    Label7.SetBounds(176, 8, 100, 18);
    // One row for each value: its label on the left, its field on the right.
    forms::Label* labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
    // Labels and fields are paired by index, so the captions set below must keep this order: the
    // printed size before the paper size.
    forms::Edit* fields[] = {&eX, &eY, &eS, &eSO, &eV, &eVO};
    // The tops run from 32 to 182 in steps of 30; the last field ends at 203, above the button at
    // 214.
    for (int i = 0; i < 6; ++i) {
        const int top = 32 + 30 * i;
        labels[i]->SetBounds(16, top + 2, 150, 18);
        fields[i]->SetBounds(176, top, 96, 21);
        fields[i]->SetTabOrder(i);
    }
    Label1.SetCaption("Odsazení zleva"_cp);
    Label2.SetCaption("Odsazení shora"_cp);
    Label3.SetCaption("Šířka vytištěná"_cp);
    Label4.SetCaption("Šířka orginálu"_cp);
    Label5.SetCaption("Výška vytištěná"_cp);
    Label6.SetCaption("Výškaka orginálu"_cp);
    Button1.SetCaption("OK");
    Button1.SetBounds(176, 214, 96, 25);
    Button1.SetTabOrder(6);

    // The window is reused, so an OK from an earlier showing must be cleared. Esc leaves the flag
    // false, and EditDimensions then stores nothing.
    OnActivate([this] { confirmed_ = false; });
    Button1.OnClick([this] {
        confirmed_ = true;
        SetModalResult(forms::ModalResult::kOk);
    });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        SetModalResult(forms::ModalResult::kCancel);
    });
}

// The paper size comes before the printed size here, the reverse of the field order in the dialog.
// The arguments share one type, so the compiler does not notice a swap.
void TfRozmery::SaveDimensions(std::string_view file, Real48 odsadX, Real48 odsadY, Real48 sirkaXO, Real48 sirkaX,
                               Real48 vyskaYO, Real48 vyskaY) {
    ParSet(file, "OdsadX", FormatMask(kOffsetMask, odsadX));
    ParSet(file, "OdsadY", FormatMask(kOffsetMask, odsadY));
    ParSet(file, "SirkaXO", FormatMask(kSizeMaskSaved, sirkaXO));
    ParSet(file, "SirkaX", FormatMask(kSizeMaskSaved, sirkaX));
    ParSet(file, "VyskaYO", FormatMask(kSizeMaskSaved, vyskaYO));
    ParSet(file, "VyskaY", FormatMask(kSizeMaskSaved, vyskaY));
}

// x and y come in as millimetres and go out as dots, as in LoadDimensions. A caller must reset
// them before another call: 127 dots passed back for an offset the file lacks would count as 127
// mm.
void TfRozmery::EditDimensions(std::string_view file, int& x, int& y, Real48& fx, Real48& fy) {
    FormDimensions d = ReadDimensions(file, x, y);
    const std::pair<forms::Edit*, long double*> fields[] = {
        {&eX, &d.offsetX},      {&eY, &d.offsetY},         {&eS, &d.printedWidth},
        {&eSO, &d.paperWidth},  {&eV, &d.printedHeight},   {&eVO, &d.paperHeight}};
    // Runs parallel to the fields above; the first two entries are the offsets, which is what i <
    // 2 relies on when it picks the mask.
    const char* keys[] = {"OdsadX", "OdsadY", "SirkaX", "SirkaXO", "VyskaY", "VyskaYO"};
    for (int i = 0; i < 6; ++i)
        fields[i].first->SetText(FormatMask(i < 2 ? kOffsetMask : kSizeMaskShown, Real48(*fields[i].second)));
    ShowModal();
    // After a cancel d still holds what was read, so the results below come from the stored
    // values.
    if (confirmed_) {
        for (int i = 0; i < 6; ++i) {
            *fields[i].second = Millimetres(fields[i].first->Text());
            ParSet(file, keys[i], FormatMask(i < 2 ? kOffsetMask : kSizeMaskShown, Real48(*fields[i].second)));
        }
    }
    const PrintCalibration c = DeriveCalibration(d);
    x = c.x;
    y = c.y;
    fx = c.fx;
    fy = c.fy;
}

void TfRozmery::LoadDimensions(std::string_view file, int& x, int& y, Real48& fx, Real48& fy) {
    const PrintCalibration c = DeriveCalibration(ReadDimensions(file, x, y));
    x = c.x;
    y = c.y;
    fx = c.fx;
    fy = c.fy;
}

TfRozmery& fRozmery() {
    static TfRozmery window;
    return window;
}

std::optional<PrintCalibration> MigrateCalibration(std::string_view calibrationFile, const OlderCalibration& older) {
    // Once the take-over has written SirkaXO, later calls stop here and leave the user's own
    // measurements alone. A read-only page writes nothing and so takes over its older keys again
    // on each call.
    if (!CutBlanks(ParGet(calibrationFile, "SirkaXO")).empty()) return std::nullopt;
    const std::string_view wordFile = older.wordFile.empty() ? kCalibrationWordFile : std::string_view(older.wordFile);
    const ClaimCalibration c = ReadClaimCalibration(older.word, wordFile);
    // The second read supplies the top offset alone; the left offset and both factors stay those
    // of the main word.
    const int top = older.topWord.empty() ? c.top
                                          : ReadClaimCalibration(older.topWord, wordFile).top;
    const bool millimetres = older.offsets == OlderOffsets::kMillimetres;
    // A zero factor must become 1 before the printed sizes are worked out, since the paper size is
    // divided by it.
    const long double fx = c.fx == 0 ? 1.0L : c.fx;
    const long double fy = c.fy == 0 ? 1.0L : c.fy;
    PrintCalibration run;
    run.x = millimetres ? Dots(c.left) : c.left;
    run.y = millimetres ? Dots(top) : top;
    // A factor outside the range of a 6-byte real also falls back to 1.
    run.fx = Real48::TryFrom(fx) ? Real48(fx) : Real48(1.0L);
    run.fy = Real48::TryFrom(fy) ? Real48(fy) : Real48(1.0L);
    // Integer division keeps whole millimetres: 80 dots become 3 mm, which read back as 76 dots.
    // With a factor of 1.05 the printed width below is 196.5 / 1.05 = 187.1, stored as 187.
    const int mmLeft = millimetres ? c.left : c.left / kOlderDotsPerMm;
    const int mmTop = millimetres ? top : top / kOlderDotsPerMm;
    if (!older.readOnly)
        fRozmery().SaveDimensions(calibrationFile, Real48(static_cast<long double>(mmLeft)),
                                  Real48(static_cast<long double>(mmTop)), Real48(kOlderPaperWidth),
                                  Real48(std::trunc(kOlderPaperWidth / run.fx.value())), Real48(kOlderPaperHeight),
                                  Real48(std::trunc(kOlderPaperHeight / run.fy.value())));
    return run;
}

PrintCalibration PageCalibration(std::string_view calibrationFile, bool ask, const PrintCalibration& held) {
    bool stored = false;
    // Any non-blank key counts, even one holding 0, so the file then wins over the held
    // calibration.
    for (const char* key : kSixDimensionKeys) stored = stored || !CutBlanks(ParGet(calibrationFile, key)).empty();
    PrintCalibration c = held;
    // The dialog and the file start from offsets of 0 mm, not the dots held.
    if (ask) {
        c.x = c.y = 0;
        fRozmery().EditDimensions(calibrationFile, c.x, c.y, c.fx, c.fy);
    } else if (stored) {
        c.x = c.y = 0;
        fRozmery().LoadDimensions(calibrationFile, c.x, c.y, c.fx, c.fy);
    }
    // A held calibration can arrive with a factor of 0; 1 prints at unchanged scale.
    if (c.fx.value() == 0) c.fx = Real48(1.0L);
    if (c.fy.value() == 0) c.fy = Real48(1.0L);
    return c;
}

}  // namespace zido

// Form pages: an official paper form filled in on screen. The page shows the
// scanned image of the blank form with borderless value boxes laid over its
// blanks, keeps its values in a key file under the names of the boxes, and
// prints the texts at the same places, with or without the image, on the
// printer's scale corrected by the station's calibration.
//
// A control whose Tag is 0 or more holds a value; Tag -1 is furniture (the
// image, the buttons). The Tag also says how the value prints (one letter
// per box of a pitch, ui/base/FormPrint.h). Every page of the program is a TfFormPage with its
// own boxes and parameters; what differs between the pages (the image, the
// key file, the calibration word or file, which values are stored) is
// given by the page, the mechanism is here once.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/popup_menu.h"
#include "services/common/printing.h"
#include "services/common/xmlwriter.h"
#include "services/real48.h"
#include "ui/base/FormPrint.h"

namespace zido {

inline constexpr int kFurnitureTag = -1;

// The station's key file of the older calibration words (working folder).
inline constexpr std::string_view kCalibrationWordFile = "MZpar.dta";
// The key file of the words the second pages of the tax forms still use.
inline constexpr std::string_view kTaxFormWordFile = "MZprohlkdani.par";
// The station's key file of the page font (working folder).
inline constexpr std::string_view kPageFontFile = "par\\mzodvsp.par";
// The station's key file of the font size that the premium-overview pages,
// old and new, choose (the name and the style go to the page font file).
inline constexpr std::string_view kOverviewFontSizeFile = "par\\mzpodvsp.par";
// The station's key file of the whole font of the employment-notice pages
// and the enrolment form.
inline constexpr std::string_view kNoticeFontFile = "par\\mzpn.par";

// What a box of a page takes: any text, or a date. A date box holds a day
// in the form its page shows: eight digits DDMMRRRR, DD.MM.RRRR where the
// official form or its filing wants the dots, or D.M.RRRR where the page
// shows the day and the month without their leading zeros (the notice's
// dates); blanks or zeros are no date.
enum class BoxKind { kText, kDate8, kDottedDate, kShortDottedDate };

// Whether the text of a box of that kind is refused by the typed-date check
// (TypedDate8Invalid, the dots of DD.MM.RRRR or D.M.RRRR standing where they
// belong).
bool BoxDateRefused(BoxKind kind, std::string_view text);
// The day a date box of that kind holds, as DDMMRRRR; empty when it holds
// none or no day.
std::string BoxDateDigits(BoxKind kind, std::string_view text);

// Why a date box's text is refused, as the end of a sentence that names the
// box (XmlBoxRefusal): "není platné datum (31022025)".
std::string NoDayWhy(std::string_view text);
// The refusal of a date box's text that is no day, naming the box:
// "Opravte zdaňovací období od (DDMMRRRR) (eod na 1. listu): není platné
// datum (31022025)".
std::string NoDayRefusal(std::string_view named, std::string_view text);

// A date that a page takes in three boxes of its own, the day, the month
// and the year ("dat1", "me1", "ro1"), and what the date is, as a message
// names it ("1. řádek: datum přihlášení nebo odhlášení").
struct DateTriple {
    std::string day, month, year;
    std::string meaning;
};

// What a box of a page asks for, as the key line names it when the box has
// the focus: the official form's own words stand on its image, which a page
// on blank paper lacks; and what the box takes.
struct BoxMeaning {
    std::string_view name;
    std::string_view meaning;
    BoxKind kind = BoxKind::kText;
};

class TfFormPage : public forms::Form, public PaperPlaces {
public:
    TfFormPage(std::string name, std::string caption, int width, int height);

    // A value box (borderless edit, Tag 0) and a computed value (label, Tag 0).
    forms::Edit& AddBox(std::string name, int left, int top, int width, int height = 13);
    forms::Label& AddValueLabel(std::string name, int left, int top, int width, bool bold = true);

    // Loads the image below the program folder ("\mz8\pvpoj2025.jpg") into
    // Image1 the first time it is asked in the run; later calls for the same
    // file keep what was loaded, a call for another file (a page whose
    // picture follows the insurer) loads that one. An image that is not installed leaves the page on blank
    // paper, which is said once in the run, naming the file.
    void LoadPageImage(std::string_view programFile);
    // No picture: the page shows and prints on blank paper (a form of which
    // no image belongs to the page's case); the next LoadPageImage loads.
    void ClearPageImage();
    // Forgets the loaded image and the images said missing (a new run).
    void ForgetPageImage();
    // True at the page's first activation in the run only: what a page does
    // once (its picture, the take-over of an older calibration) is done
    // then, and not again even when its files changed meanwhile.
    bool FirstActivationOfRun() {
        const bool first = !activated_;
        activated_ = true;
        return first;
    }

    // The meanings of the page's boxes; a box without one is named by its
    // name alone.
    void SetBoxMeanings(std::span<const BoxMeaning> meanings);
    // One meaning, for the boxes of a page's rows, whose names and
    // meanings are made from the row's number.
    void SetBoxMeaning(std::string name, std::string meaning, BoxKind kind = BoxKind::kText);
    // What the box of that name takes by the page's table.
    BoxKind KindOf(std::string_view box) const;
    // The boxes of the page that the table declares dates, by name (a table
    // shared by several pages may name boxes another page holds).
    std::vector<std::string> DateBoxes() const;
    // Every date box of the page whose text is no day, named as a refusal
    // names a box, with what it holds: "Chybné datum: datum podpisu
    // (DDMMRRRR) (edat) 0101xx99"; empty when every date box holds a day or
    // none. What is printed or written from the page is refused with it.
    std::string DateBoxesRefusal(std::string_view where = {}) const;
    // Declares three boxes of the page one date, typed as its day, month
    // and year: they are checked together as one day (TypedDateOfParts),
    // where they are typed and with the page's date boxes before anything
    // is printed or written from the page. Declaring the same day box again
    // replaces its date.
    void SetDateTriple(DateTriple triple);
    // The page's dates in three boxes whose boxes the page holds, in the
    // order declared; the one whose day box is of that name, or none.
    std::vector<DateTriple> DateTriples() const;
    const DateTriple* DateTripleOf(std::string_view dayBox) const;
    // Whether what the three boxes hold is refused by the typed-date check.
    bool DateTripleRefused(const DateTriple& triple) const;
    // The date as a message names it, by its meaning and its three boxes:
    // "1. řádek: datum přihlášení nebo odhlášení (dat1, me1, ro1)".
    std::string DateTripleNamed(const DateTriple& triple, std::string_view where = {}) const;
    // Every date of three boxes that is no day, named, with what the boxes
    // hold: "Opravte datum vyplnění (dne, ednem, edner): není platné datum
    // (31.02.2025)"; empty when each holds a day or none. DateBoxesRefusal
    // ends with it.
    std::string DateTriplesRefusal(std::string_view where = {}) const;
    // The page's tab order where its form gives one: the controls of these
    // names in this order, every other control after them as the page is
    // read; the buttons at the top stand in that order, so that Tab goes
    // along them. Without it the whole page takes Tab as it is read.
    void SetTabSequence(std::vector<std::string> names) { tabSequence_ = std::move(names); }

    // The box that has the focus (or the date of three boxes it is in)
    // checked as leaving it checks it, for a page
    // closed or left another way than by moving the focus: a date box whose
    // text the user changed to what is no day says "Chybné datum" and gets
    // back its last value taken (what it held when it took the focus, or was
    // given since), the focus staying there; false then. Every close of a page (its close box, Esc,
    // Alt+F4, the end of its modal showing) asks it first and the page stays
    // open on a refusal, so that what a page saves as it closes never holds
    // a date its box refused; the end of the program, which no window may
    // hold, closes the page with the value given back.
    bool TakeFocusedBox();

    // The key line of a focused control: "eME: měsíc, za který se žádá";
    // empty for a control that holds no value (a button).
    std::string BoxHint(const forms::Control& c) const;
    // A box as a message names it, by the meaning its key line shows:
    // "měsíc, za který se žádá (eME)"; `where` follows the name ("eOd3 na
    // 2. straně přílohy"). A box without a meaning is named alone.
    std::string BoxNamed(std::string_view box, std::string_view where = {}) const;
    // The same for the refusals of a document written from the page's boxes.
    XmlBoxNames BoxNames() const {
        return [this](std::string_view box) { return BoxNamed(box); };
    }

    // What Button1 and the pop-up's "Tisk" do.
    void OnPrint(std::function<void()> h) { onPrint_ = std::move(h); }
    // The page's print as it stands (what Button1 and "Tisk" do).
    void Print() {
        if (onPrint_) onPrint_();
    }
    // The print of the texts alone, for a preprinted form: the image is
    // hidden while the page prints and shown again afterwards.
    void PrintWithoutImage();
    // A further button of the page (furniture, Tag -1) at the top.
    forms::Button& AddButton(std::string name, std::string caption, int left, int width = 150);
    // Button2, "Tisk do formuláře" of the older pages: PrintWithoutImage.
    forms::Button& AddPrintWithoutImage(int left, std::string caption);

    forms::Image& Image1;
    forms::Button& Button1;  // "Tisk včetně formuláře"
    forms::Button& Button3;  // "Nastavení tiskárny"
    forms::Button& Button4;  // "Nastavení parametrů"
    forms::Button& bpismo;   // "Nastavení písma"
    forms::PopupMenu PopupMenu1{"PopupMenu1"};

    // Where a control stands on the paper form: where the page placed it,
    // above the room its showing made for the buttons.
    int PaperTop(const forms::Control& control) const override;

protected:
    // The buttons at the top as wide as their captions, each right of the
    // one before it and on a further row where the screen's width ends: a
    // page's own places for them come from a screen whose font is narrower
    // than a character cell. Where anything else of the page (a label, a
    // box) stands on the rows the buttons take, the rest of the page moves
    // down by those rows, so that no button covers it; each showing lays
    // the buttons out anew for its screen. The boxes take Tab in reading
    // order (or in the order the page gives) and, on blank paper, show
    // where they stand.
    void BeforeShow() override;

private:
    void MarkBoxes();
    // A date box is checked where it is typed: leaving it with a text that
    // is no day says "Chybné datum", gives it back what it held when it
    // took the focus, and keeps the focus there; what the page does itself
    // on leaving the box follows only a day taken. Each box once.
    void GuardDateBoxes();
    // A date of three boxes is checked when the focus leaves the three (not
    // when it goes from one of them to another): what is no day says
    // "Chybné datum", the three get back what they held when the focus came
    // to them, and the focus stays in the box it was leaving. Each showing
    // starts from what the boxes hold then.
    void GuardDateTriples();
    // Whether the control is one of the three boxes of the date.
    bool InDateTriple(const DateTriple& triple, const forms::Control* control) const;
    // The date of three boxes refused: "Chybné datum", and the three get
    // back what they held when the focus came to them.
    void GiveBackTriple(std::size_t i);
    // A guarded date box holding what is no day: "Chybné datum", and the
    // box gets back its last value taken. False, and nothing done, where it
    // holds a day or none.
    bool GiveBackNoDay(forms::Edit& box);
    // A text the program gives a guarded date box (a load, a prefill) is
    // its value taken, also while the box has the focus; what the user
    // types is not until it is checked.
    void KeepGivenText(forms::Edit& box);
    // The page's own places again: what the last showing moved down for its
    // buttons moves back up.
    void RestorePlaces();
    // Moves every control but the buttons of the bar down by the rows the
    // bar takes, when one of them stands on those rows.
    void MakeRoomForButtons(const std::vector<forms::Button*>& bar, int rows);

    std::map<std::string, std::string, std::less<>> meanings_;
    std::map<std::string, BoxKind, std::less<>> kinds_;
    // The date boxes guarded, and the last value each took: what it held
    // when it took the focus, or was given since.
    std::map<std::string, std::string, std::less<>> heldDates_;
    std::vector<std::string> tabSequence_;
    // The dates of three boxes, and for each whether its boxes have their
    // check installed, whether the focus is in them, and what the three
    // held when it came.
    struct TripleGuard {
        bool installed = false;
        bool inside = false;
        std::array<std::string, 3> held;
    };
    std::vector<DateTriple> triples_;
    std::vector<TripleGuard> tripleGuards_;
    bool imageLoaded_ = false;
    std::string loadedImage_;
    bool activated_ = false;
    std::function<void()> onPrint_;
    // The room made above the page for its buttons, in pixels, and the
    // controls moved down by it.
    int room_ = 0;
    std::vector<const forms::Control*> moved_;
};

// The value boxes of a shown page that take the focus and have no meaning
// in the page's table, by name: on blank paper the key line names them
// alone, and the user does not learn what the form asks there.
std::vector<std::string> UnexplainedValueBoxes(const TfFormPage& page);

// The text of the page's value control of exactly that name (case
// matters); empty for a name the page does not have.
std::string PageText(const forms::Form& page, std::string_view name);
// Sets the text of the control of exactly that name; nothing for another.
void SetPageText(forms::Form& page, std::string_view name, std::string_view text);

// Stores every value control placed directly on the page (Tag 0 or more)
// under its component name in the key file; texts of at most 250 characters.
void SaveClaimPage(const forms::Form& page, std::string_view keyFile);
// Sets every value control from its key, whole however long; a key the file
// lacks sets one blank.
void LoadClaimPage(forms::Form& page, std::string_view keyFile);

// The four values of a calibration word of MZpar.dta ("PRILOHA"): the
// corrections in printer dots and the factors as typed (0 when absent).
struct ClaimCalibration {
    int left = 0;
    int top = 0;
    long double fx = 0;
    long double fy = 0;
};
// The words are read from the key file given (the station's MZpar.dta, or
// MZprohlkdani.par for the tax forms).
ClaimCalibration ReadClaimCalibration(std::string_view word, std::string_view wordFile = kCalibrationWordFile);
// The same as the print takes it: a factor of 0 (or none a 6-byte real
// holds) is 1.
ClaimCalibration ClaimPrintCalibration(std::string_view word, std::string_view wordFile = kCalibrationWordFile);
// The keys of a word: "Korekce <word> levý okraj", "Korekce <word> horní
// okraj", "Koef.<word> šířka", "Koef.<word> výška".
std::string CalibrationLeftKey(std::string_view word);
std::string CalibrationTopKey(std::string_view word);
std::string CalibrationWidthKey(std::string_view word);
std::string CalibrationHeightKey(std::string_view word);

// Prints the page over its image with the calibration of the word; a factor
// of 0 prints at 1.
PrintOutcome PrintClaimPage(const forms::Form& page, std::string_view word = "PRILOHA",
                            std::string_view wordFile = kCalibrationWordFile);

// The font of the page set: the chosen font on every edit box and label of
// the page (any Tag), stored as FontName, FontSize ("#####") and FontStyle
// ("Bold" for bold alone, else "Normal"). False when the dialog was left.
// The overview pages keep the size in a file of its own and give their
// labels the chosen colour as well.
bool ChooseClaimFont(forms::Form& page, std::string_view sizeFile = kPageFontFile, bool labelsTakeColour = false);
// The same with what a page differs in: the files of the name and style and
// of the size, and whether the labels take the chosen colour, or keep their
// font altogether (the chosen font then goes on the edit boxes alone).
enum class FontOnLabels { Font, FontAndColour, None };
struct PageFontChoice {
    std::string_view nameFile = kPageFontFile;
    std::string_view sizeFile = kPageFontFile;
    FontOnLabels labels = FontOnLabels::Font;
};
bool ChooseClaimFont(forms::Form& page, const PageFontChoice& choice);
// The font the pages printed the older way (pass B) start from until the
// station chooses one: "MS Sherif", bold, 10 points.
forms::Font PassBDefaultFont();

// The stored font on every edit box and label of the page.
void ApplyClaimFont(forms::Form& page, std::string_view fontFile = kPageFontFile);

}  // namespace zido

// The look of the windows chosen with the program's own colour and font
// dialogs (F11 of a list window, an entry dialog and a record edit window),
// kept in "par\okna2.par" and shown again on the next opening; the print of
// a window as it is shown (F10); its pictures; the calculator of the edit
// window; and the date range asked in the value form.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/forms/standard_dialogs.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/scramble.h"
#include "services/cp.h"
#include "ui/base/StandardDialogs.h"
#include "ui/base/WindowPicture.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/okno/Okno.h"
#include "ui/tests/dialog_fixture.h"
#include "ui/tests/rol_list.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

// A number comes back even for a key that was never written, so a test of absence compares
// KeptText with an empty string instead.
int Kept(const std::string& key) { return StrToIntLoose(ParGet("par\\okna2.par", key)); }
std::string KeptText(const std::string& key) { return ParGet("par\\okna2.par", key); }

// The place of a colour in the colour dialog's list.
int ColourPlace(Colour colour) {
    // The index is also the number of Down presses from the top of the list. For a colour not
    // offered, -1 makes the loop in PickColour run zero times, so the first colour would be
    // confirmed and the caller's expectation has to catch it.
    for (int i = 0; i < kTerminalColourCount; ++i)
        if (TerminalColours()[static_cast<std::size_t>(i)].colour == colour) return i;
    return -1;
}

// In the colour dialog: the colour chosen and confirmed.
void PickColour(ScriptFrontEnd& s, Colour colour) {
    // Home comes first because the dialog may open on another entry; only from the top does the
    // count of Down presses equal the index.
    s.Key(kVkHome);
    for (int i = 0; i < ColourPlace(colour); ++i) s.Key(kVkDown);
    s.Key(kVkReturn);
}

// In the font dialog: the last name of its list, a size, bold, confirmed.
void PickLastFont(ScriptFrontEnd& s, const std::string& size) {
    // End takes the last name, Tab goes to the size, where End and two backspaces remove a size of
    // up to two digits before the new one is typed; after another Tab, Space ticks bold and Enter
    // confirms.
    s.Key(kVkEnd).Key(kVkTab).Key(kVkEnd).Key(kVkBack).Key(kVkBack).Type(size).Key(kVkTab).Key(kVkSpace).Key(
        kVkReturn);
}

// Taken from the offered list itself, so the expected name is the one End reaches in the dialog,
// whatever fonts are offered. The list must not be empty, since back() needs an element.
const std::string& LastFontName() { return OfferedFontNames().back(); }

// ---------------------------------------------------------------------------
// A list window.

class ListLook : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        InstallStandardDialogs();
    }
    // The style of the cell where a row's text stands on the screen.
    CellStyle RowStyle(const std::string& text) const {
        // A text that is not on the screen gives a default style, so the caller's expectation
        // judges that style and no empty optional is read.
        std::optional<Cell> at = rig.script.Find(text);
        return at ? rig.script.StyleAt(*at) : CellStyle{};
    }
    // As a member it exists before SetUp installs the dialogs and goes only after TearDown, so it
    // encloses the whole test.
    ScopedModules modules_;
};

TEST_F(ListLook, ColourAndFontOfAListWindowAreKeptAndComeBack) {
    list.Open(20, 10);
    // The script is written out before ShowModal, and its keys and Then blocks take their turn
    // while the window is open. In a list window rbVyber2 leads to the colour and rbVyber3 to the
    // font; the entry and edit windows below use rbVyber1 and rbVyber2.
    rig.script.Key(FunctionKey(11)).Click("rbVyber2").Key(kVkReturn);
    PickColour(rig.script, 0x0000FF);
    rig.script.Then([&] { EXPECT_EQ(RowStyle("Row 3").background, 0x0000FFu); });
    rig.script.Key(FunctionKey(11)).Click("rbVyber3").Key(kVkReturn);
    PickLastFont(rig.script, "11");
    // The confirmed font is followed by a question for further numbers. The 20 is kept as
    // VyskaFontu, and F2 accepts the answers.
    rig.script.Type("20").Key(kVkDown).Type("9").Key(FunctionKey(2));
    rig.script.Then([&] { EXPECT_TRUE(RowStyle("Row 3").bold); }).Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    // A key is the window's name, a space and the setting. A list's settings have no final A,
    // while those of the entry and edit windows do, as in "fTwo FontPaperA".
    EXPECT_EQ(Kept("fTest FontPaper"), 0x0000FF);
    EXPECT_EQ(KeptText("fTest FontName"), LastFontName());
    EXPECT_EQ(KeptText("fTest FontStyle"), "Bold");
    EXPECT_EQ(Kept("fTest FontSize"), 11);
    EXPECT_EQ(Kept("fTest VyskaFontu"), 20);
    // The flush must come before the key files are reset below, because the second opening is
    // meant to take the look from the file and not from values still in memory.
    ParFlush();

    // Opened again: the window looks as it was left.
    ResetListLook();
    ResetKeyFiles();
    list.Open(20, 10);
    // Checked before ShowModal, so the kept look must already be applied by Open; the Then block
    // afterwards checks the same on the drawn screen.
    EXPECT_EQ(list.BackgroundNow(), 0x0000FFu);
    EXPECT_EQ(list.Grid().GetFont().name, LastFontName());
    rig.script.Then([&] {
        EXPECT_EQ(RowStyle("Row 3").background, 0x0000FFu);
        EXPECT_TRUE(RowStyle("Row 3").bold);
    });
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
}

TEST_F(ListLook, CancelledDialogsChangeNothing) {
    list.Open(5, 5);
    // Down moves to another colour before Escape, so the test shows that merely selecting a colour
    // does not apply it. The Escape on the next line closes the list itself.
    rig.script.Key(FunctionKey(11)).Click("rbVyber2").Key(kVkReturn).Key(kVkDown).Key(kVkEscape);
    rig.script.Key(kVkEscape);
    list.ShowModal();
    list.Finish();
    EXPECT_EQ(list.BackgroundNow(), 0xFFFFFFu);
    EXPECT_EQ(KeptText("fTest FontPaper"), "");
}

// ---------------------------------------------------------------------------
// An entry dialog.

#pragma pack(push, 1)
struct tTwo {
    // Packed, so the fields follow each other without padding. The widths 4 and 10 match the
    // lengths of the two templates given to DefineEntryField in Open.
    PStr<4> code;
    PStr<10> name;
};
#pragma pack(pop)

class TfTwo : public TfOkno {
public:
    TfTwo() : TfOkno("fTwo") {}
    tTwo rec{};
    void Open() {
        // Fields and FieldState are used from index 1 here, so the two entry fields are 1 and 2.
        AllocateFields(2);
        DefineEntryField(Fields[1], "Kód"_cp, 2, 1, "P", "    ", 0, 0, "");
        DefineEntryField(Fields[2], "Název"_cp, 2, 2, "X", "Pokus     ", 0, 0, "");
        FieldState[1] = FieldState[2] = 1;
        // The buffer has to be named before UnpackRecord, which fills the fields from it; rec is
        // zeroed, so the window starts with an empty record.
        UseRecordBuffer(rec);
        UnpackRecord();
        Setup(" Dva ", " F2=zápis"_cp, 10, 3, 40, 10, 0xE0FFE0, 0x000080);
    }
};

class EntryLook : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        InstallStandardDialogs();
    }
    ScopedModules modules_;
    TfTwo w;
};

TEST_F(EntryLook, ColourAndFontOfAnEntryDialogAreKeptAndComeBack) {
    w.Open();
    rig_.script.Key(FunctionKey(11)).Click("rbVyber1").Key(kVkReturn);
    PickColour(rig_.script, 0x00FFFF);
    rig_.script.Then([&] {
        std::optional<Cell> at = rig_.script.Find("Kód"_cp);
        // A failed ASSERT inside a Then block leaves only that block. The remaining keys still run
        // and close the window, so ShowModal can return.
        ASSERT_TRUE(at);
        EXPECT_EQ(rig_.script.StyleAt(*at).background, 0x00FFFFu);
    });
    rig_.script.Key(FunctionKey(11)).Click("rbVyber2").Key(kVkReturn);
    PickLastFont(rig_.script, "12");
    rig_.script.Type("20").Key(kVkDown).Type("9").Key(FunctionKey(2)).Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_EQ(Kept("fTwo FontPaperA"), 0x00FFFF);
    EXPECT_EQ(KeptText("fTwo FontNameA"), LastFontName());
    EXPECT_EQ(KeptText("fTwo FontStyleA"), "Bold");
    EXPECT_EQ(Kept("fTwo FontSizeA"), 12);
    EXPECT_EQ(Kept("fTwo VyskaFontuA"), 20);

    w.Open();
    // Open passes 0xE0FFE0 and 0x000080 to Setup again, so finding 0x00FFFF here proves that the
    // kept colour overrides the coded ones.
    EXPECT_EQ(w.Color(), 0x00FFFFu);
    EXPECT_EQ(w.GetFont().name, LastFontName());
    EXPECT_TRUE(w.GetFont().bold);
    EXPECT_EQ(w.GetFont().size, 12);
    w.Finish();
}

// ---------------------------------------------------------------------------
// The record edit window.

class EditLook : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        InstallStandardDialogs();
        // The records are written after the base has set up its folder, and they give the list a
        // row whose edit window Space can open.
        WriteRecords(Numbered(3));
    }
    // The text of a PDF of the working folder as pdftotext reads it (UTF-8).
    std::string PdfText(const std::string& pdf) const {
        // Stays empty when the command cannot be started or prints nothing. Its error output is
        // dropped, so a missing tool shows up as expected words not being found.
        std::string text;
        if (FILE* p = ::popen(("pdftotext -layout '" + (dir_ / pdf).string() + "' - 2>/dev/null").c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
            ::pclose(p);
        }
        return text;
    }
    ScopedModules modules_;
    // The base calls its rig "rig"; this alias lets the scripts read like those of the DialogTest
    // fixtures.
    forms::Rig& rig_ = rig;
    TfZdravPoj w;
};

TEST_F(EditLook, ColourAndFontOfTheEditWindowAreKeptAndComeBack) {
    w.Open();
    rig_.script.Key(kVkSpace).Key(FunctionKey(11)).Click("rbVyber1").Key(kVkReturn);
    PickColour(rig_.script, 0x00FF00);
    rig_.script.Then([&] { EXPECT_EQ(w.EditForm()->Color(), 0x00FF00u); });
    rig_.script.Key(FunctionKey(11)).Click("rbVyber2").Key(kVkReturn);
    PickLastFont(rig_.script, "14");
    // Only one number is typed after the font here, the height kept as VyskaFontuA.
    rig_.script.Type("22").Key(FunctionKey(2));
    // The first Escape leaves the edit window and the second the list.
    rig_.script.Key(kVkEscape).Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_EQ(Kept("fZdravPoj FontPaperA"), 0x00FF00);
    // The chosen colour is kept under two keys, FontPaperA and AktPaper, and both must agree.
    EXPECT_EQ(Kept("fZdravPoj AktPaper"), 0x00FF00);
    EXPECT_EQ(KeptText("fZdravPoj FontNameA"), LastFontName());
    EXPECT_EQ(KeptText("fZdravPoj FontStyleA"), "Bold");
    EXPECT_EQ(Kept("fZdravPoj FontSizeA"), 14);
    EXPECT_EQ(Kept("fZdravPoj VyskaFontuA"), 22);

    // The next edit window looks the same, on the screen too.
    w.Open();
    rig_.script.Key(kVkSpace)
        .Then([&] {
            ASSERT_TRUE(w.EditForm());
            EXPECT_EQ(w.EditForm()->Color(), 0x00FF00u);
            EXPECT_EQ(w.EditForm()->GetFont().name, LastFontName());
            std::optional<Cell> at = rig_.script.Find("Zkratka");
            ASSERT_TRUE(at);
            EXPECT_EQ(rig_.script.StyleAt(*at).background, 0x00FF00u);
            EXPECT_TRUE(rig_.script.StyleAt(*at).bold);
        })
        .Key(kVkEscape)
        .Key(kVkEscape);
    w.ShowModal();
    w.Finish();
}

TEST_F(EditLook, F10PrintsTheEditWindowAsShown) {
    w.Open();
    // The typed text makes the record differ from the stored one, so the Escape on the next line
    // is followed by "a" to answer the question about leaving. The unchanged window in the second
    // half needs no such answer.
    rig_.script.Key(kVkSpace).Key(kVkDown).Type("Zkusebni"_cp).Key(FunctionKey(10)).Key(kVkReturn);
    rig_.script.Key(kVkEscape).Type("a").Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    ASSERT_TRUE(Exists("fAkt.pdf"));
    const std::string text = PdfText("fAkt.pdf");
    for (const std::string& shown : {"Zdravotní pojišťovna"_cp, "Kód"_cp, "Název"_cp, "Zkratka"_cp,
                                     "plný název"_cp, "Zkusebni"_cp, "OK-F2"_cp})
        EXPECT_NE(text.find(Cp1250ToUtf8(shown)), std::string::npos) << Cp1250ToUtf8(shown) << "\n" << text;
    // The print dialog made the PDF file the station's printer.
    EXPECT_EQ(KeptText("TiskovaFronta"), "");

    // Cancelled: nothing printed.
    w.Open();
    // The three Escapes leave the print dialog, the edit window and the list in turn.
    rig_.script.Key(kVkSpace).Key(FunctionKey(10)).Key(kVkEscape).Key(kVkEscape).Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    // The first print's fAkt.pdf is still in the folder, so its presence would prove nothing; a
    // second print would have appeared under this numbered name.
    EXPECT_FALSE(Exists("fAkt_2.pdf"));
}

TEST_F(EditLook, CtrlF9TakesTheCalculatorsResultIntoTheField) {
    // Collects what each call of the calculator was started with. The first call answers 1234.5
    // and the second gives no result, which covers both ways of returning to the field.
    std::vector<long double> started;
    Modules().Register(handover::kDialogCalculator, [&](long double start) -> std::optional<long double> {
        started.push_back(start);
        return started.size() == 1 ? std::optional<long double>(1234.5L) : std::nullopt;
    });
    w.Open();
    rig_.script.Key(kVkSpace)
        .Key(kVkDown)
        .Type("12,5")
        .Key(kCtrlCode + FunctionKey(9))
        .Then([&] { EXPECT_EQ(w.EditForm()->Find<Edit>("Edit2")->Text(), "1234.50"); })
        .Key(kCtrlCode + FunctionKey(9))  // left without a result: the text stays
        .Then([&] { EXPECT_EQ(w.EditForm()->Find<Edit>("Edit2")->Text(), "1234.50"); })
        .Key(kVkEscape)
        .Type("a")
        .Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    ASSERT_EQ(started.size(), 2u);
    // "12,5" typed with a comma reaches the calculator as 12.5, while the result is put back with
    // a point and two decimals. An exact comparison works because 12.5 has an exact binary form.
    EXPECT_EQ(started[0], 12.5L);
}

// ---------------------------------------------------------------------------
// F10 of the choice list, pictures of a window, the date range.

class WindowPictures : public DialogTest {
protected:
    ScopedModules modules_;
};

TEST_F(WindowPictures, F10OfTheChoiceListPrintsItAfterThePrintDialog) {
    InstallStandardDialogs();
    rig_.script.Key(FunctionKey(10)).Key(kVkReturn).Key(kVkEscape);
    // The script's last Escape leaves the list without a choice, which is returned as 0.
    EXPECT_EQ(ChooseFromList(10, 10, NoHelp, {"První"_cp, "Druhá"_cp}, "Volba"), 0);
    EXPECT_TRUE(Exists("fVyber.pdf"));
}

TEST_F(WindowPictures, ThePrintDialogMakesTheChosenPrinterTheStations) {
    InstallStandardDialogs();
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(std::string(kPdfOnlyPrinter))); })
        .Key(kVkEnd)
        .Key(kVkReturn);
    EXPECT_EQ(AskPrinter(), std::optional<std::string>("LPT4"));
    EXPECT_EQ(StationPrintQueue(), "LPT4");
    // Home moves away from LPT4 before Escape, so the unchanged queue shows that a cancelled
    // selection is not stored.
    rig_.script.Key(kVkHome).Key(kVkEscape);
    EXPECT_EQ(AskPrinter(), std::nullopt);
    EXPECT_EQ(StationPrintQueue(), "LPT4");
}

TEST_F(WindowPictures, SnapshotsAreImageFilesOfTheWindow) {
    Form window("fOkno");
    window.SetBounds(40, 200, 40 * kCellWidth, 10 * kCellHeight);
    window.SetColor(0x00FFFF);
    Label& label = window.Add<Label>("Label1");
    label.SetCaption("Snímek okna"_cp);
    label.SetBounds(8, 18, 120, 18);

    SaveFormSnapshot(window, "okno.jpg", 0);
    // Taking the picture moves the window from 200 to the top and leaves it there.
    EXPECT_EQ(window.Top(), 0);
    const std::string bmp = Read("a.bmp");
    // 54 bytes are the 14 of the bitmap file header and the 40 of the common information header.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    image::ImageResult visible = image::DecodeImage(bmp);
    ASSERT_TRUE(visible.ok()) << visible.error;
    // The picture leaves out one cell of frame on each side: 40 - 2 = 38 cells wide and 10 - 2 = 8
    // cells high.
    EXPECT_EQ(visible.image.width, 38 * kCellWidth);
    EXPECT_EQ(visible.image.height, 8 * kCellHeight);
    // The window's colour in the middle of its empty part.
    const std::uint8_t* p = visible.image.At(300, 120);
    // The label ends at 8 + 120 = 128 across and 18 + 18 = 36 down, so the pixel at 300, 120 lies
    // clear of it. The colour is read from the bitmap because JPEG compression may alter it
    // slightly.
    EXPECT_EQ(MakeColour(p[0], p[1], p[2]), 0x00FFFFu);
    const std::string jpeg = Read("okno.jpg");
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    image::ImageResult picture = image::DecodeImage(jpeg);
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.image.width, visible.image.width);
    EXPECT_EQ(picture.image.height, visible.image.height);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Snímek je hotov"_cp}));
    // The content fits in one view, so no second part is taken.
    EXPECT_FALSE(Exists("b.bmp"));
}

TEST_F(WindowPictures, ATallContentIsSavedWhole) {
    Form window("fDlouhe");
    window.SetBounds(0, 300, 60 * kCellWidth, 12 * kCellHeight);
    Label& bottom = window.Add<Label>("Dole");
    bottom.SetCaption("Konec obsahu");
    // The label's lower edge is at 900 + 18 = 918, below a window of 600 pixels, so one view
    // cannot hold the content.
    bottom.SetBounds(8, 900, 120, 18);

    SetScrambleSwitch(true);
    SaveFormSnapshot(window, "dlouhe.jpg", 1);
    // Switched off before the first assertion, because a failed ASSERT would end the test and
    // leave scrambling on for later ones.
    SetScrambleSwitch(false);
    // Mode 1 makes the window 600 pixels high; the content reaches 918.
    EXPECT_EQ(window.Height(), 600);
    image::ImageResult top = image::DecodeImage(Read("a.bmp"));
    image::ImageResult low = image::DecodeImage(Read("b.bmp"));
    ASSERT_TRUE(top.ok() && low.ok());
    // The 600 pixels are rounded up to whole rows, less two rows of frame. With a cell 18 high
    // that would be 617 / 18 = 34 rows, 32 without the frame, or 576 pixels.
    EXPECT_EQ(top.image.height, ((600 + kCellHeight - 1) / kCellHeight - 2) * kCellHeight);
    EXPECT_EQ(low.image.height, top.image.height);
    // The saved file is scrambled: unscrambled it is the whole picture.
    ASSERT_EQ(UnscrambleFile("dlouhe.jpg"), 0);
    image::ImageResult whole = image::DecodeImage(Read("dlouhe.jpg"));
    ASSERT_TRUE(whole.ok()) << whole.error;
    EXPECT_EQ(whole.image.width, 800);
    EXPECT_GE(whole.image.height, 918);
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"Klikněte prosím a čekejte na zpracování obrázku"_cp}));
}

TEST_F(WindowPictures, APictureThatCannotBeWrittenSaysWhere) {
    Form window("fOkno");
    window.SetBounds(0, 0, 100, 100);
    try {
        // The folder "chybi" does not exist, so the write must fail. Another exception type would
        // pass this catch and fail the test too.
        SaveClientBitmap(window, "chybi\\a.bmp");
        FAIL() << "written";
    } catch (const ActionFailed& e) {
        EXPECT_NE(std::string(e.what()).find("chybi\\a.bmp"), std::string::npos) << e.what();
    }
}

TEST_F(WindowPictures, ADateRangeIsAskedAndKept) {
    // Dates are kept with the year first and shown with the day first, so 260101 appears as
    // 010126. The name given to AskDateRange begins both keys, with _Od for the start and _Do for
    // the end.
    Write("par/obdobi.par", "Prehled_Od : 260101\r\nPrehled_Do : 260131\r\n");
    std::string from, to;
    rig_.script.Then([&] {
                    EXPECT_TRUE(rig_.script.Shows("Prehled"));
                    EXPECT_TRUE(rig_.script.Shows("010126"));
                    EXPECT_TRUE(rig_.script.Shows("310126"));
                })
        .Type("010226")
        .Key(kVkDown)
        .Type("280226")
        .Key(FunctionKey(2));
    EXPECT_TRUE(AskDateRange("par\\obdobi.par", "Prehled", from, to));
    EXPECT_EQ(from, "260201");
    EXPECT_EQ(to, "260228");
    EXPECT_EQ(ParGet("par\\obdobi.par", "Prehled_Od"), "260201");

    // Left: the kept dates as shown, nothing kept.
    rig_.script.Type("050526").Key(kVkEscape);
    EXPECT_FALSE(AskDateRange("par\\obdobi.par", "Prehled", from, to));
    // After a refusal the dates come back day first, unlike the year-first form after F2, so a
    // caller must look at the result before using them.
    EXPECT_EQ(from, "010226");
    EXPECT_EQ(to, "280226");
    EXPECT_EQ(ParGet("par\\obdobi.par", "Prehled_Od"), "260201");
}

}  // namespace
}  // namespace zido::testing

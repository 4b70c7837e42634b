// The picture chooser: the layout of the thumbnails, the picture window, and
// the ways a picture is taken or the chooser left.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "choosers_fixture.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/label.h"
#include "services/cp.h"
#include "ui/dialogs/PictureChooser.h"

namespace zido {
namespace {

using forms::ScriptFrontEnd;
using testing::ChooserTest;
using Lines = std::vector<std::string>;

TEST(PictureRules, PlacesLinesAndCaptions) {
    // A row holds five thumbnails, 160 apart, and rows lie 200 apart. Number 5 therefore stands at
    // 20 + 4 * 160 = 660, and number 6 goes back to 20 one row lower, at 250 + 200 = 450.
    const std::pair<int, ThumbnailPlace> places[] = {
        {1, {20, 250}}, {5, {660, 250}}, {6, {20, 450}}, {7, {180, 450}}, {11, {20, 650}},
    };
    for (const auto& [i, place] : places) EXPECT_EQ(ThumbnailPlaceOf(i), place) << i;
    // The list pads the number to three places with blanks, the caption of the picture window with
    // zeros: 1 gives "  1 A.JPG" in the list, 7 gives "007 A.JPG" as a caption.
    EXPECT_EQ(PictureLine(1, "A.JPG"), "  1 A.JPG");
    EXPECT_EQ(PictureLine(123, "B.JPG"), "123 B.JPG");
    EXPECT_EQ(PictureCaption(7, "A.JPG"), "007 A.JPG");
    EXPECT_EQ(PictureCaption(42, "A.JPG"), "042 A.JPG");
}

class PictureChooser : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        MapDrive('D', "d");
        Folder("d/fotky/Sub");
        // Picture i is i bytes long, so a size shown as "3 B" tells that it belongs to a3.jpg.
        for (int i = 1; i <= 7; ++i) Write("d/fotky/a" + std::to_string(i) + ".jpg", std::string(i, 'x'));
        // An empty picture file and a file outside the mask: both must stay out of the list, which
        // the tests expect to hold just the seven pictures a1 to a7.
        Write("d/fotky/e.jpg", "");
        Write("d/fotky/x.txt", "x");
        Write("d/fotky/Sub/s1.jpg", "s");
        // The one picture in the root of drive c, which the cases for another drive and for no
        // start folder end up taking.
        Write("c/c1.jpg", "c");
    }

public:
    // Public because the scripts in the case table reach these lists through a PictureChooser
    // reference, and a derived test class may not use protected members that way.
    forms::ListBox& Folders() { return *fFotoDialog().Find<forms::ListBox>("ListBox1"); }
    forms::ListBox& Pictures() { return *fFotoDialog().Find<forms::ListBox>("ListBox2"); }
};

TEST_F(PictureChooser, SevenPicturesStandInTwoRows) {
    // Then only queues these checks. They run while Choose below shows the dialog, so the whole
    // script, with the Esc that ends it, has to be queued before Choose is called.
    rig_.script.Then([&] {
        const TfFotoDialog& d = fFotoDialog();
        EXPECT_EQ(Folders().Items(), (Lines{".", "..", "SUB"}));
        EXPECT_EQ(Pictures().Items(), (Lines{"  1 a1.jpg", "  2 a2.jpg", "  3 a3.jpg", "  4 a4.jpg", "  5 a5.jpg",
                                             "  6 a6.jpg", "  7 a7.jpg"}));
        EXPECT_EQ(d.PictureCount(), 7);
        const std::pair<int, ThumbnailPlace> places[] = {{1, {20, 250}}, {5, {660, 250}}, {6, {20, 450}},
                                                         {7, {180, 450}}};
        for (const auto& [i, place] : places) {
            forms::Image* image = d.Thumbnail(i);
            // Inside this callback a failed ASSERT leaves the callback alone, not the test. It is
            // needed here because the image is dereferenced in the next lines.
            ASSERT_NE(image, nullptr) << i;
            EXPECT_EQ((ThumbnailPlace{image->Left(), image->Top()}), place) << i;
            EXPECT_EQ(image->Width(), 150);
            EXPECT_EQ(image->Height(), 150);
            EXPECT_TRUE(image->Stretch());
            auto* caption = d.Find<forms::Label>("Name" + std::to_string(i));
            ASSERT_NE(caption, nullptr) << i;
            EXPECT_EQ(caption->Caption(), "a" + std::to_string(i) + ".jpg");
            // The caption starts 160 below the top of its thumbnail, 10 under the image of height
            // 150: the first row has images at 250 and captions at 410.
            EXPECT_EQ((ThumbnailPlace{caption->Left(), caption->Top()}), (ThumbnailPlace{place.left, place.top + 160}));
            EXPECT_EQ(caption->Height(), 22);
        }
        EXPECT_EQ(d.Thumbnail(8), nullptr);
        EXPECT_EQ(d.Thumbnail(3)->Picture(), "d:\\fotky\\a3.jpg");
        EXPECT_EQ(d.Thumbnail(3)->Note(), "3 B");
        // The first picture is the chosen one.
        EXPECT_EQ(d.ChosenNumber(), 1);
        EXPECT_EQ(d.ChosenFile(), "a1.jpg");
        EXPECT_EQ(Pictures().ItemIndex(), 0);
        EXPECT_EQ(d.Find<forms::Label>("Label2")->Caption(), "d:\\fotky\\");
        EXPECT_EQ(d.Find<forms::Label>("Label4")->Caption(), "a1.jpg");
        EXPECT_TRUE(rig_.script.Shows("Urči fotku"_cp));
        // Under the picture's name its size, until pictures are drawn.
        std::optional<forms::Cell> name = rig_.script.Find("[a3.jpg]");
        ASSERT_TRUE(name);
        EXPECT_EQ(rig_.script.Find("3 B"), (forms::Cell{name->col, name->row + 1}));
        EXPECT_TRUE(rig_.script.Shows("Vybraný soubor:"_cp));
    });
    rig_.script.Key(forms::kVkEscape);
    EXPECT_FALSE(fFotoDialog().Choose("Urči fotku"_cp, "d:\\fotky\\", "*.jpg"));
    // After Esc the folder comes without its drive, which is asked for separately. After a
    // confirmed choice the folder carries the drive in front, as the cases of the next test show
    // with "D:\\fotky\\".
    EXPECT_EQ(fFotoDialog().Folder(), "\\fotky\\");
    EXPECT_EQ(fFotoDialog().Drive(), "d");
    EXPECT_EQ(fFotoDialog().Mask(), "*.jpg");
}

TEST_F(PictureChooser, TakingAPictureOrLeaving) {
    using forms::kVkDown;
    using forms::kVkEscape;
    using forms::kVkReturn;
    auto foto_shows = [](std::string caption, std::string picture) {
        // The texts are captured by value because the returned check runs later, from the script,
        // when the parameters of foto_shows are long gone.
        return [caption, picture] {
            EXPECT_TRUE(fFoto().Visible());
            EXPECT_TRUE(fFoto().Active());
            EXPECT_EQ(fFoto().Caption(), caption);
            EXPECT_EQ(fFoto().Image1.Picture(), picture);
        };
    };
    struct Case {
        const char* what;
        std::string_view start;
        // Queues the steps of the case without running them. The fields after it are compared once
        // Choose has returned, also when the chooser was left without a choice.
        std::function<void(ScriptFrontEnd&, PictureChooser&)> script;
        bool confirmed;
        std::string_view folder;
        std::string_view file;
        int number;
    };
    const Case cases[] = {
        {"a double click on a thumbnail", "D:\\fotky\\",
         [](ScriptFrontEnd& s, PictureChooser&) { s.DoubleClick("Image3"); }, true, "D:\\fotky\\", "a3.jpg", 3},
        {"a click shows it large, Esc closes the picture, Esc the chooser", "D:\\fotky",
         [&](ScriptFrontEnd& s, PictureChooser&) {
             // The first Esc reaches the picture window and closes just that, leaving the chooser
             // active, so a second Esc is needed to leave. The clicked picture stays the chosen
             // one (a2.jpg, number 2) although Choose returns false. The start folder has no
             // closing backslash here, yet the path shown has one.
             s.Click("Image2").Then(foto_shows("002 a2.jpg", "D:\\fotky\\a2.jpg")).Key(kVkEscape).Then([] {
                 EXPECT_FALSE(fFoto().Visible());
                 EXPECT_TRUE(fFotoDialog().Active());
             });
             s.Key(kVkEscape);
         },
         false, "\\fotky\\", "a2.jpg", 2},
        {"OK takes the picture shown large", "D:\\fotky\\",
         [&](ScriptFrontEnd& s, PictureChooser&) {
             s.Click("Image6").Then(foto_shows("006 a6.jpg", "D:\\fotky\\a6.jpg")).Click("Button1");
         },
         true, "D:\\fotky\\", "a6.jpg", 6},
        {"the picture window follows the list", "D:\\fotky\\",
         [&](ScriptFrontEnd& s, PictureChooser& t) {
             // Lines count from 0, so 4 is the fifth picture. The click lands in the chooser while
             // the picture window is open, which shows that the window does not block the chooser
             // and is reloaded when the chosen line changes.
             s.Click("Image1").ClickCell(t.LineCell(fFotoDialog(), t.Pictures(), 4)).Then([] {
                 EXPECT_TRUE(fFoto().Visible());
                 EXPECT_EQ(fFoto().Caption(), "005 a5.jpg");
                 EXPECT_EQ(fFoto().Image1.Picture(), "D:\\fotky\\a5.jpg");
             });
             s.Key(kVkReturn);
         },
         true, "D:\\fotky\\", "a5.jpg", 5},
        {"arrow and Enter in the list of pictures", "D:\\fotky\\",
         [](ScriptFrontEnd& s, PictureChooser&) { s.Key(kVkDown).Key(kVkReturn); }, true, "D:\\fotky\\", "a2.jpg",
         2},
        {"OK takes the first picture", "D:\\fotky\\", [](ScriptFrontEnd& s, PictureChooser&) { s.Click("Button1"); },
         true, "D:\\fotky\\", "a1.jpg", 1},
        {"Enter on a folder opens it", "D:\\fotky\\",
         [](ScriptFrontEnd& s, PictureChooser& t) {
             s.ClickCell(t.LineCell(fFotoDialog(), t.Folders(), 2)).Key(kVkReturn).Then([&t] {
                 EXPECT_EQ(t.Pictures().Items(), (Lines{"  1 s1.jpg"}));
                 EXPECT_EQ(t.Folders().Items(), (Lines{".", ".."}));
             });
             s.DoubleClick("Image1");
         },
         true, "D:\\fotky\\SUB\\", "s1.jpg", 1},
        {"\"..\" goes up, \".\" to the root", "D:\\fotky\\Sub\\",
         [](ScriptFrontEnd& s, PictureChooser& t) {
             s.DoubleClickCell(t.LineCell(fFotoDialog(), t.Folders(), 1)).Then([&t] {
                 EXPECT_EQ(t.Pictures().Count(), 7);
             });
             s.DoubleClickCell(t.LineCell(fFotoDialog(), t.Folders(), 0)).Key(kVkEscape);
         },
         false, "\\", "", 0},
        {"another drive", "D:\\fotky\\",
         [](ScriptFrontEnd& s, PictureChooser&) {
             // The focus has to be on the drive box for the Up key to change the drive from d to
             // c. The folder then reads "c:\\" in lower case, while a drive given in the start
             // folder keeps its case.
             s.Then([] { fFotoDialog().Find<forms::ComboBox>("DriveComboBox1")->SetFocus(); })
                 .Key(forms::kVkUp)
                 .Click("Button1");
         },
         true, "c:\\", "c1.jpg", 1},
        {"no start folder: the root of drive c", "", [](ScriptFrontEnd& s, PictureChooser&) { s.Click("Button1"); },
         true, "c:\\", "c1.jpg", 1},
        {"a folder without pictures: OK leaves", "D:\\", [](ScriptFrontEnd& s, PictureChooser&) { s.Click("Button1"); },
         false, "\\", "", 0},
        {"close box", "D:\\fotky\\", [](ScriptFrontEnd& s, PictureChooser&) { s.CloseWindow(); }, false,
         "\\fotky\\", "a1.jpg", 1},
    };
    for (const Case& c : cases) {
        c.script(rig_.script, *this);
        EXPECT_EQ(fFotoDialog().Choose("Urči fotku"_cp, c.start, "*.jpg"), c.confirmed) << c.what;
        EXPECT_EQ(fFotoDialog().Folder(), c.folder) << c.what;
        EXPECT_EQ(fFotoDialog().ChosenFile(), c.file) << c.what;
        EXPECT_EQ(fFotoDialog().ChosenNumber(), c.number) << c.what;
        // The picture window must go away with the chooser, also when OK or Enter ended the choice
        // while it was still open.
        EXPECT_FALSE(fFoto().Visible()) << c.what;
        // A step left over would be played into the next case, so each case has to use up its
        // script.
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
}

TEST_F(PictureChooser, APictureThatCannotBeReadShowsItsError) {
    forms::Image image("Image1");
    // a4.jpg holds four letters x and no image, and loading it still gives 0: the result depends
    // on reading the file, not on decoding it, and the note is its size.
    EXPECT_EQ(LoadPicture(image, "D:\\fotky\\a4.jpg"), 0);
    EXPECT_EQ(image.Note(), "4 B");
    EXPECT_EQ(LoadPicture(image, "D:\\fotky\\chybi.jpg"), 2);
    // The name is kept after a failure, so the box still tells which file the error in its note
    // belongs to.
    EXPECT_EQ(image.Picture(), "D:\\fotky\\chybi.jpg");
    EXPECT_EQ(image.Note(), "err 2");
}

}  // namespace
}  // namespace zido

#include "platform/image/tests/jpeg_maker.h"

namespace zido {
namespace {

using JpegToBmpTest = testing::WorkFolderTest;

TEST_F(JpegToBmpTest, WritesTheBitmapOfTheSameSizeOrAnError) {
    // A width of 5 makes rows of 15 bytes, which a bitmap has to pad, so the padding is tested
    // too. The largest values, 4 * 50 = 200 and 2 * 80 = 160, still fit into one byte each.
    const image::RgbImage picture = testing::MakePicture(5, 3, [](int x, int y) {
        return static_cast<std::uint32_t>((x * 50) << 16 | (y * 80) << 8 | 0x40);
    });
    const std::string jpeg = testing::EncodeJpeg(picture, 100);
    Write("foto.jpg", jpeg);
    // The file starts like a JPEG and then breaks off into text, so it can be opened but not
    // decoded; that gives 13, where a missing file gives 2.
    Write("vadny.jpg", "\xFF\xD8\xFF not a picture");
    ASSERT_EQ(JpegToBmp("foto.jpg", "obrazek.bmp"), 0);
    const std::string bmp = Read("obrazek.bmp");
    ASSERT_EQ(bmp.size(), 54u + 3 * 16);  // rows of 15 bytes padded to 16
    const image::ImageResult back = image::DecodeBmp(bmp);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.image.width, 5);
    EXPECT_EQ(back.image.height, 3);
    // The comparison is with the decoded JPEG and not with the picture made above, because JPEG
    // loses detail even at quality 100.
    EXPECT_EQ(back.image.pixels, image::DecodeJpeg(jpeg).image.pixels);  // the decoded picture, pixel for pixel
    EXPECT_EQ(JpegToBmp("chybi.jpg", "jiny.bmp"), 2);
    EXPECT_EQ(JpegToBmp("vadny.jpg", "jiny.bmp"), 13);
    // Neither failed conversion may leave a file under the target name.
    EXPECT_FALSE(Exists("jiny.bmp"));
}

}  // namespace
}  // namespace zido

// Ctrl+E and Ctrl+D of a record-file window over a real file (through the
// script front end), and the record pictures under "doklady\": attached
// through the picture chooser, shown in the pane, paged, printed and deleted.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/forms/panel.h"
#include "services/records/tests/dbf_reader.h"
#include "platform/forms/keys.h"
#include "platform/image/tests/jpeg_maker.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "ui/dialogs/PictureChooser.h"
#include "soub_window.h"

namespace zido::testing {
namespace {

using namespace forms;

class SoubExportWindow : public SoubTest {
protected:
    void SetUp() override {
        SoubTest::SetUp();
        // The root folder of the tables, and drive D with the pictures to take.
        std::filesystem::create_directories(dir_ / "orbena");
        std::filesystem::create_directories(dir_ / "d" / "fotky");
        Write("drives.map", "\\ORBENA3W\\  " + (dir_ / "orbena").string() + "\nD:  " + (dir_ / "d").string() + "\n");
        ResetFolderCaches();
    }

    // Marks rows 2, 5 and 7 (Insert marks the row and steps down).
    static void MarkThree(ScriptFrontEnd& s) {
        s.Key(kVkHome).Key(kVkDown).Key(kVkInsert).Key(kVkDown).Key(kVkDown).Key(kVkInsert).Key(kVkDown).Key(
            kVkInsert);
    }
    static std::string CsvLine(int i) {
        std::string name = "Pojišťovna "_cp + std::to_string(i);
        name.resize(20, ' ');
        return "\"0" + std::to_string(i) + "\";\"" + name + "\";\"P" + std::to_string(i) + " \";\r\n";
    }
};

TEST_F(SoubExportWindow, BothExportsTakeTheMarkedRowsOrAllAndClearTheMarks) {
    WriteRecords(Numbered(9));
    TfZdravPoj w;
    w.Open();
    const std::string header = "Kó;Název               ;Zkr;\r\n03;00;00;\r\n"_cp;
    MarkThree(rig.script);
    rig.script.Then([&] { EXPECT_EQ(w.GetMarkedCount(), 3); });
    rig.script.Key(kCtrlCode + 'E').Then([&] {
        EXPECT_TRUE(rig.script.Shows("Soubor XLS\\ZDRAVPOJ.CSV pro EXCEL,WORD je vytvořen"_cp)) << rig.script.ScreenText();
    });
    rig.script.Key(kVkReturn).Then([&] {
        EXPECT_EQ(w.GetMarkedCount(), 0);
        EXPECT_EQ(Read("XLS/ZDRAVPOJ.CSV"), header + CsvLine(2) + CsvLine(5) + CsvLine(7));
    });
    MarkThree(rig.script);
    rig.script.Key(kCtrlCode + 'D').Then([&] {
        EXPECT_EQ(w.GetMarkedCount(), 0);
        DbfTable t = ReadDbf(Read("orbena/ZDRAVPOJ.DBF"));
        ASSERT_TRUE(t.error.empty()) << t.error;
        EXPECT_EQ(t.columns, (std::vector<DbfColumn>{{"KÓD"_cp, 'C', 1, 2, 0},
                                                     {"NÁZEV"_cp, 'C', 3, 20, 0},
                                                     {"ZKRATKA", 'C', 23, 3, 0}}));
        ASSERT_EQ(t.records.size(), 3u);
        EXPECT_EQ(t.records[1], (std::vector<std::string>{"05", "Pojišťovna 5        "_cp, "P5 "}));
        // The labels keep the table's names until the next set-up.
        EXPECT_EQ(w.Field(2).Label, "NÁZEV"_cp);
    });
    // Nothing marked: every row (under the labels the table left).
    rig.script.Key(kCtrlCode + 'E').Key(kVkReturn).Then([&] {
        std::string all = "KÓ;NÁZEV               ;ZKR;\r\n03;00;00;\r\n"_cp;
        for (int i = 1; i <= 9; ++i) all += CsvLine(i);
        EXPECT_EQ(Read("XLS/ZDRAVPOJ.CSV"), all);
    });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Soubor \\ORBENA3W\\ZDRAVPOJ.DBF je vytvořen"_cp});
}

TEST_F(SoubExportWindow, AnEmptyWindowExportsNothing) {
    TfZdravPoj w;
    w.Open();
    rig.script.Key(kCtrlCode + 'E').Key(kCtrlCode + 'D').Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_FALSE(Exists("XLS/ZDRAVPOJ.CSV"));
    EXPECT_FALSE(Exists("orbena/ZDRAVPOJ.DBF"));
    EXPECT_TRUE(messages_.messages().empty());
}

// The insurers' window with pictures in "doklady\OF01\".
class TfPictured : public TfZdravPoj {
public:
    void OpenWithPictures() {
        Open();
        PicturesOn = true;
        PictureFolder = "OF01";
    }
    bool PaneShown() const { return Panel->Visible(); }
    const forms::Image& Pane() const { return *Image; }
};

std::string Jpeg(int width, int height, std::uint32_t colour) {
    return EncodeJpeg(MakePicture(width, height, [colour](int, int) { return colour; }));
}

TEST_F(SoubExportWindow, APictureIsAttachedShownPrintedAndDeleted) {
    WriteRecords(Numbered(3));
    const std::string scan = Jpeg(40, 30, 0x336699);
    Write("d/fotky/sken.jpg", scan);
    Write("par/sys.par", "SlozkaObr : D:\\fotky\\\r\n");
    Write("OF.PAR", "Levy okraj : 25\r\nHorni okraj : 40\r\n");
    const std::string pictures = "data/doklady/OF01/";
    TfPictured w;
    w.OpenWithPictures();
    // The last row is current: key 000003. F takes the chooser's first picture.
    rig.script.Key('F').Then([&] { EXPECT_EQ(fFotoDialog().Caption(), "Vyber obrázek"_cp); }).Click("Button1");
    rig.script.Then([&] {
        EXPECT_EQ(Read(pictures + "000003-00.jpg"), scan);
        EXPECT_TRUE(w.PaneShown());
        EXPECT_TRUE(rig.script.Shows("[000003-00.jpg]")) << rig.script.ScreenText();
        EXPECT_TRUE(rig.script.Shows(std::to_string(scan.size()) + " B"));
    });
    // A second one gets the next number.
    rig.script.Key('F').Click("Button1").Then([&] { EXPECT_EQ(Read(pictures + "000003-01.jpg"), scan); });
    // T prints the shown picture.
    rig.script.Key('T').Then([&] {
        ASSERT_TRUE(Exists("000003-00.pdf"));
        const std::string pdf = Read("000003-00.pdf");
        EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
        EXPECT_NE(pdf.find("/Image"), std::string::npos);
    });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_EQ(ParGet("par\\sys.par", "SlozkaObr"), "D:\\fotky\\");
}

TEST_F(SoubExportWindow, PagingAndDeletingKeepTheNumbersWithoutGaps) {
    WriteRecords(Numbered(3));
    const std::string pictures = "data/doklady/OF01/";
    const std::string p0 = Jpeg(10, 8, 0x000000), p1 = Jpeg(12, 8, 0xFF0000), p2 = Jpeg(14, 9, 0x00FF00);
    Write(pictures + "000003-00.jpg", p0);
    Write(pictures + "000003-01.jpg", p1);
    Write(pictures + "000003-02.jpg", p2);
    TfPictured w;
    w.OpenWithPictures();
    // Every key shows picture 0 of the current row.
    rig.script.Key(kVkEnd).Then([&] { EXPECT_TRUE(rig.script.Shows("[000003-00.jpg]")); });
    // A double click shows the next picture, its pane sized to it.
    rig.script.DoubleClick("Image").Then([&] {
        EXPECT_EQ(w.ShownPictureNumber(), 1);
        EXPECT_EQ(w.Pane().Picture().substr(w.Pane().Picture().size() - 13), "000003-01.jpg");
        EXPECT_EQ(w.Pane().Width(), 12);
        EXPECT_EQ(w.Pane().Height(), 8);
    });
    rig.script.DoubleClick("Image").DoubleClick("Image").Then([&] { EXPECT_EQ(w.ShownPictureNumber(), 0); });
    rig.script.DoubleClick("Image");
    // Delete takes picture 01; the former 02 becomes 01.
    rig.script.Key(kVkDelete).Then([&] {
        EXPECT_EQ(Read(pictures + "000003-00.jpg"), p0);
        EXPECT_EQ(Read(pictures + "000003-01.jpg"), p2);
        EXPECT_FALSE(Exists(pictures + "000003-02.jpg"));
        // Picture 0 again, in the pane as the last picture sized it.
        EXPECT_TRUE(w.PaneShown());
        EXPECT_EQ(w.ShownPictureNumber(), 0);
        EXPECT_EQ(w.Pane().Picture().substr(w.Pane().Picture().size() - 13), "000003-00.jpg");
    });
    rig.script.Key(kVkEscape);
    w.ShowModal();
    w.Finish();
}

TEST_F(SoubExportWindow, WithoutPicturesTheLettersAndDeleteDoNothing) {
    WriteRecords(Numbered(2));
    Write("data/doklady/OF01/000002-00.jpg", Jpeg(4, 4, 0));
    TfZdravPoj w;
    w.Open();
    rig.script.Key('F').Key('T').Key(kVkDelete).Key(kVkEscape);
    w.ShowModal();
    w.Finish();
    EXPECT_TRUE(Exists("data/doklady/OF01/000002-00.jpg"));
    EXPECT_EQ(Records().size(), 2u);
}

}  // namespace
}  // namespace zido::testing

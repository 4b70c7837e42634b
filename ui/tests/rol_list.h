// A list window of the tests: rows of text shown on demand, the calls of its
// virtual operations written down, and a working folder and script front
// end of its own for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/label.h"
#include "platform/forms/panel.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/string_grid.h"
#include "platform/forms/tests/rig.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/paths_fixture.h"
#include "ui/base/Look.h"
#include "ui/rol/rol.h"

namespace zido::testing {

class TestList : public TfRol {
public:
    explicit TestList(std::string name = "fTest") : TfRol(std::move(name)) {}

    // The rows of the list (row n is rows[n - 1]).
    std::vector<std::string> rows;
    // The operations called, in order, with the current row where it matters.
    std::vector<std::string> calls;
    // KeyCode as each operation saw it.
    std::vector<int> codes;
    // The digit buffer as SearchEntered saw it.
    std::string entered;
    // The rows SearchText examined.
    std::vector<int> examined;
    // When set, KeyF10 takes the key for itself by changing KeyCode.
    bool f10_takes_key = false;

    // Shows the rows in one column titled "Text of the row", `visible` rows at a time.
    void Open(int rowCount, int visible, int currentRow = 1) {
        OpenIn(rowCount, 60, BottomFor(visible), " Help line", currentRow);
    }
    // The same in a window of cells 1, 1 to right, bottom with its key lines.
    void OpenIn(int rowCount, int right, int bottom, std::string keyLines, int currentRow = 1) {
        if (rows.size() < static_cast<std::size_t>(rowCount)) {
            for (int n = static_cast<int>(rows.size()) + 1; n <= rowCount; ++n)
                rows.push_back("Row " + std::to_string(n));
        }
        TitlesGiven = true;
        ColumnCount = 1;
        FieldCount = 1;
        ColumnTitles[1] = "Text of the row";
        Setup(1, 1, right, bottom, rowCount, currentRow, "Test", std::move(keyLines), 0xFFFFFF, 0);
    }
    // The bottom row of a cell rectangle from row 1 whose window fits
    // exactly `visible` data rows.
    static int BottomFor(int visible) {
        for (int bottom = 1; bottom < 200; ++bottom) {
            int height = std::max((bottom + 7) * 18, 180);
            if (height / 19 - 7 == visible) return bottom;
        }
        return 1;
    }

    void ReadRow(int n) override { LastRecordRead = n; }
    void FormatRow() override {
        int n = LastRecordRead;
        ColumnTexts[1] = n >= 1 && n <= static_cast<int>(rows.size()) ? rows[n - 1] : std::string();
    }
    void SearchText(int row, std::string& text) override {
        examined.push_back(row);
        TfRol::SearchText(row, text);
    }
    void SearchEntered() override {
        entered = DigitBuffer;
        Log("SearchEntered");
    }
    void BeforeClose() override { Log("BeforeClose " + std::to_string(CurrentRow)); }
    void EditRecord() override { Log("EditRecord " + std::to_string(CurrentRow)); }
    void KeyShiftF4(int) override { Log("KeyShiftF4"); }
    void KeyF2(int arg) override { Log("KeyF2 " + std::to_string(arg)); }
    void KeyF6(int arg) override { Log("KeyF6 " + std::to_string(arg)); }
    void KeyF10(int) override {
        Log("KeyF10");
        if (f10_takes_key) KeyCode = 0;
    }
    void KeyLetter(int code) override { Log("KeyLetter " + std::to_string(code)); }
    void KeyDelete() override { Log("KeyDelete"); }
    void KeyCtrlSpace() override { Log("KeyCtrlSpace"); }
    void KeyAltF5(int) override { Log("KeyAltF5"); }
    void ShowOrder1(int arg) override {
        Log("ShowOrder1");
        TfRol::ShowOrder1(arg);
    }
    void KeyCtrlF9(int) override { Log("KeyCtrlF9"); }
    void SaveRowValues(int) override { Log("SaveRowValues"); }
    void ApplySavedValues(int) override { Log("ApplySavedValues"); }
    void ExportToExcel() override { Log("ExportToExcel"); }
    void ExportToDbf() override { Log("ExportToDbf"); }
    void KeyNumStar(int) override { Log("KeyNumStar"); }
    void RowMarkToggled() override { Log("RowMarkToggled"); }
    void SortByColumn(int column) override { Log("SortByColumn " + std::to_string(column)); }

    void Log(std::string call) {
        calls.push_back(std::move(call));
        codes.push_back(KeyCode);
    }

    // What the tests read and set of the protected state.
    forms::StringGrid& Grid() { return *sgRol; }
    forms::Edit& SearchBox() { return *eHled; }
    forms::Label& SearchLabel() { return *lhled; }
    forms::Label& StatusLine() { return *lKolik; }
    forms::Edit& HelpLine() { return *lHelp; }
    forms::Panel& PicturePane() { return *Panel; }
    forms::PopupMenu& Popup() { return PopupMenu1; }
    forms::ScrollBar& Bar() { return *ScrollBar1; }
    int FirstColumnNow() const { return FirstColumn; }
    int CharOffsetNow() const { return CharOffset; }
    void SetScrollByChars(bool on) { ScrollByChars = on; }
    void PutOnSearchLine(forms::Label& label, int cellsAfterStatus, int widthCells) {
        PlaceOnSearchLine(label, cellsAfterStatus, widthCells);
    }
    void SetFieldCount(int n) { FieldCount = n; }
    int ShownRowsNow() const { return ShownRows; }
    int VisibleRowsNow() const { return VisibleRows; }
    int BlockStartNow() const { return BlockStart; }
    int BlockEndNow() const { return BlockEnd; }
    int ColumnCountNow() const { return ColumnCount; }
    Colour BackgroundNow() const { return Background; }
    bool DigitModeNow() const { return DigitMode; }
    const std::string& JumpDigitsNow() const { return JumpDigits; }
    void SetEditMode(bool on) { EditMode = on; }
    void SetPicturesOn(bool on) { PicturesOn = on; }
    void SetColumns(std::vector<std::string> titles) {
        TitlesGiven = true;
        ColumnCount = static_cast<int>(titles.size());
        for (int i = 1; i <= ColumnCount; ++i) ColumnTitles[i] = titles[i - 1];
    }
    // Opens order file i, as the record-file window does.
    void OpenOrder(int i, const std::string& path) {
        ASSERT_EQ(OrderFiles[i].Open(path), 0);
        OrderCount[i] = OrderFiles[i].Count();
    }
    void CloseOrders() {
        for (int i = 1; i <= 4; ++i) {
            OrderFiles[i].Close();
            OrderCount[i] = 0;
        }
    }
    int OrderCountOf(int i) const { return OrderCount[i]; }
    void GrowRows(int n) { RowCount = n; }
};

// A working folder, a script front end on a manual clock, and the list.
class ListTest : public WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        ForgetTypedDigitTime();
        ResetListLook();
    }
    void TearDown() override {
        list.CloseOrders();
        ResetKeyFiles();
        WorkFolderTest::TearDown();
    }

    forms::Rig rig;
    TestList list;
};

}  // namespace zido::testing

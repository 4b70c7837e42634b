// The gross-wage window ("Hrubé mzdy a náhrady", TfMzHM): the list of the
// processed month's gross-wage lines "MzHM.dta" with the edit window of one
// line. Opening it opens the month: the processing stage is read under the
// write lock of "MZRozpr.dta", the period is confirmed in the period dialog
// and written as stage "HM", and the month's values (GrossMonth.h) are set.
// The lock is held until the window finishes, so that a second station's
// gross wages, net-wage run or month closing waits meanwhile.
//
// The window's keys: F3 search, F4 a new line and Space the edit of a line
// (the framework's edit window with the pick lists of the fields on F4, the
// key checks on leaving a key field and the explanation of the line), Esc
// the end. Leaving the wage-type field computes the line (ComputeWageLine).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gross/GrossMonth.h"
#include "gross/MealVouchers.h"
#include "gross/WageLine.h"
#include "gross/WageTypes.h"
#include "services/common/filesort.h"
#include "services/common/recfile.h"
#include "services/cp.h"
#include "ui/dialogs/Help.h"
#include "ui/soub/Soub.h"

namespace forms {
class Label;
}

namespace zido {

// The help topics of the gross-wage window: F1, Alt+F1 in the list and in a
// field of the edit window, and F1 in the list of wage types.
inline constexpr HelpTopic kGrossWagesHelp{"\\mz8\\mz", "Hrubé mzdy"_cpv};
inline constexpr HelpTopic kGrossListKeysHelp{"\\mz8\\mzhm_ovl",
                                              "FUNKČNÍ KLÁVESY V ROLOVACÍM REŽIMU - Hrubé mzdy a náhrady"_cpv};
inline constexpr HelpTopic kGrossFieldKeysHelp{"\\mz8\\mzhm_ovl",
                                               "FUNKČNÍ KLÁVESY V AKTUALIZAČNÍM REŽIMU - Hrubé mzdy a náhrady"_cpv};
inline constexpr HelpTopic kWageTypesHelp{"\\mz8\\mz", "Typy mezd"};
// F1 in the period dialog of the opening.
inline constexpr HelpTopic kGrossPeriodHelp{"\\mz8\\mz", "Zpracovávané období"_cpv};
inline constexpr HelpTopic kGrossWindowHelpTopics[] = {kGrossWagesHelp, kGrossListKeysHelp, kGrossFieldKeysHelp,
                                                       kWageTypesHelp, kGrossPeriodHelp};

// The sort engine's parameters of the window's sort: items of the given
// size (the listing records of 222 bytes, or the lines), all in memory, by
// the text at the item's start.
SortParams WageSortParams(int itemSize);
// The listing key of a line by the sort mode (1 to 6) with the employee's
// name key (the first 15 characters of his name without diacritics, upper
// case; blanks when unknown); empty when the mode leaves the line out.
std::string WageListingKey(const tWageLine& line, int sortMode, std::string_view nameKey);
// The search key of a line of "mzdy.wrk" (BinarySearchCb over the sorted
// lines), as of an employee: the personal number upper-cased. The standing
// items and deduction accounts are searched by ItemSortKey (EmployeeSort.h).
std::string LineSearchKey(const tWageLine& line);
// The pick list of the wage-type field: types 1 to 40 by name, "*" before
// the line's type when it is one of them, else before type 1.
// The working-time account's list offers its own types the same way.
std::vector<std::string> WageTypeChoices(int currentType, WageTypeTable table = WageTypeTable::Gross);
// Whether the minimum-wage top-up counts a line of the wage type.
bool TopUpCountsType(int wageType);

// The listing record of "Mzhm.srt": the sort key, then the line.
#pragma pack(push, 1)
struct tWageListingItem {
    PStr<50> key;
    tWageLine line;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tWageListingItem, 222);

struct tListingSource;

// What sets one gross-wage window apart from another: the working-time
// account's window is this window over a month file of its own, with its
// own wage types and the places of its fields.
struct tGrossWindowKind {
    std::string caption;
    std::span<const RecordField> fields{kWageLineFields};
    WageTypeTable table = WageTypeTable::Gross;
    // The month file by the period; none: the gross wages' "MzHM.dta",
    // whose lines stay those of the month until it is closed.
    std::string (*fileOfPeriod)(std::string_view month, std::string_view year) = nullptr;
    // The key lines of the list and of the edit window, and the edit
    // window's caption: the keys the window has.
    std::string_view listKeyLine =
        "F1,Ctrl+F1,Alt+F1=help F3=hledej F4=nový Mezera=opr. F5=výpl.l. F8=zruš F7=automat "_cpv
        "F9=zruš automat F6/^F6=gener.stravenky/zruš  ^F7=dop.min.mz. ^F9=zruš dop.m.m. "_cpv
        "F10=menu F1=help Esc=konec"_cpv;
    std::string_view editCaption =
        " Záznam   (F5=výplatní lístek  F6=počítej prům.soc.d.prac.přijatého ve zprac.měsíci) "_cpv;
    std::string_view editKeyLine =
        " F1,Ctrl+F1,Alt+F1=help Ctrl+F9=kalk  F6=prům.soc.d. F12=opakuj  F5=výpl.l.  F2=zápis   Esc=ven "_cpv;
    // The heading "VÝSLEDEK:" of the result panel on the row above it; a
    // window whose fields stand on that row shows the results without it.
    bool panelHeading = true;
    // A deleted line, which stays in its file, is left out of the list; the
    // account's window lists it as the empty line it is.
    bool listsDeletedLines = false;
};

class TfMzHM : public TfSoub {
public:
    TfMzHM();

    // Sets the window up over the month's lines and opens the month; false
    // (with everything released) when the month was not opened: the user
    // left the period dialog over a year the program does not take, or a
    // file could not be used. Mode 0 asks the period and writes the stage
    // "HM"; another mode (a run that reads the lines) takes the stored
    // period and writes nothing of the stage. A failure that leaves it as
    // an exception (a file that cannot be written) has closed the window.
    bool OpenMonth(int mode = 0);
    // Releases the stage lock, the previous month's sheet file and the
    // employee picker, and ends the use of the lines: the window's own close,
    // also of an opening that failed.
    void Finish() override;

    // Where a wage type's dialog computes the line after its wage type was
    // left: the dialogs write their results into the line's fields; then
    // the explanation of the line is refreshed.
    virtual void ComputeWageLine();
    // The default keys of the line's wage type into its key fields and the
    // panel of its results (nothing for a type without a panel).
    void RefreshExplanation();

    // Sorts the month's lines as the month's sortPurpose and sortMode ask
    // into "Mzhm.srt" (listings) or "mzdy.wrk" (automats), held under its
    // write lock for the caller, who releases it; the sort's result code.
    int SortWageLines(int itemSize);

    // ---- the list and the edit window ----
    void FormatRow() override;
    void RecordKey(int row, std::string& key) override;
    // F4: a new line under the lock that keeps two stations from appending
    // at once, then what follows it (the driver's further lines, the leave
    // of a holiday line).
    void NewRecord(int code) override;
    // A new line is stored with its further lines and the leave it takes,
    // as one action (StoreLineWithExtras), not by the list's own append.
    void AppendRecord(int n) override;
    // A corrected line is written with the correction of the leave it
    // takes, as one action (StoreCorrectedLine); other writes as ever.
    void WriteRecordRaw(int n) override;
    // F8: the current line deleted after the question (WageLineEntry.h).
    void DeleteRecord(int arg) override;
    // The correction of a line that may be corrected, with its holiday
    // balance corrected afterwards.
    void EditRecord() override;
    // F2 in the edit window: the job order and apprentice keys first. A new
    // line whose wage type has not given its values (its dialog left with
    // Esc, "No" to the automat question) is refused at its wage type.
    void KlapkaF2() override;
    void FieldAccepted(int field, std::string& text) override;
    void FieldExit(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    // F5 in the list and in the edit window: the provisional payslip of the
    // line's employee.
    void KeyF5(int arg) override;
    void FieldF5(int field) override;
    // F1 (the list and the edit window): the help of the gross wages; Alt+F1
    // in the list and in a field: the keys of the list and of the edit
    // window.
    void Help(int arg) override;
    void ShowOrder1(int arg) override;
    void FieldAltF1(int field) override;
    // The current employee's amounts in the previous month's sheet file
    // into the month's previousSheetKeys (all 0 without the file).
    void SumPreviousSheet();

    // The automatic lines (F7, F9), the minimum-wage top-up (Ctrl+F7,
    // Ctrl+F9) and the listings of the menu, MzHM_actions.cpp.
    void KeyF7(int arg) override;
    void KeyF9(int arg) override;
    // The automatic lines of the month (F7), the lines of the employees
    // named cancelled and made anew in the same action; the list then goes
    // to its first line, or stays where it is when `stay`.
    void MakeAutomaticLines(const std::vector<std::string>& redo, bool stay = false);
    // An employee whose wage the automat made before days it should leave
    // out were entered is named, and making his automatic lines anew is
    // offered (in the list) or pointed to (in the edit window, where his
    // lines cannot change under the line being edited); false when his
    // wage stands as the automat would make it.
    bool OfferAutomatAgain(std::string_view personalNo, bool offer);
    void KeyCtrlF7(int arg) override;
    void KeyCtrlF9(int arg) override;
    // The meal vouchers of the month as standing items (F6) and their
    // cancellation (Ctrl+F6).
    void KeyF6(int arg) override;
    void KeyCtrlF6(int arg) override;
    // F6 in a field of the edit window: the benefit average of the line's
    // employee hired in the processed month.
    void FieldF6(int field) override;
    // The lines in the order of entry (MZ52), sorted (MZ53, after the two
    // choice lists; Esc in either ends it) and the health insurance of
    // unpaid leave (MZ58).
    void H1Click();
    void I1Click();
    void K1Click();

    // What the owner and the tests read.
    const tWageLine& Line() const { return rec_; }
    const std::string& PeriodText() const { return period_text_; }
    const std::vector<std::string>& PanelShown() const { return panel_; }
    bool StageLocked() const { return stage_locked_; }
    // The row of the first line of the personal number (upper case), 0
    // when the month has none.
    int FirstRowOf(std::string_view personalNo);

protected:
    TfMzHM(std::string name, tGrossWindowKind kind);
    // The sorted listing records of "Mzhm.srt" for the sort mode.
    // Nothing when the sort failed (told).
    std::optional<std::vector<tWageListingItem>> SortedForListing(int sortMode);
    tListingSource ListingSource();
    // The employee's record number in the employee file, 0 when unknown.
    int EmployeeRecordOf(std::string_view personalNo) const;
    // The sort of the lines as the month asks (SortWageLines), with its
    // failure in the program's words.
    SortResult SortLines(int itemSize);
    // Another station maintains the standing items: told, and true.
    static bool StandingItemsHeldElsewhere();
    // The meal items of the month's lines made with `keys`, under the
    // standing items' update lock, `text` saying what was made; the list
    // of standing items shown after. CancelMealItemsShown takes them away
    // again and says so.
    void MakeMealItemsShown(const tMealKeys& keys, std::string (*text)(const tMealTally&));
    static void CancelMealItemsShown(const tMealKeys& keys, std::string (*text)(const tMealTally&));

private:
    // The line's edit texts as the wage types and the line checks use them.
    tCallbackLine EditLine();
    // Steps of the opening.
    bool OpenMonthSteps(int mode);
    void SetUpList(const std::string& file);
    bool OpenPeriod(int mode);
    tGrossWindowKind kind_;
    // Whether the last new or corrected line went in.
    bool line_stored_ = false;
    // The line as it was before the edit under way.
    std::optional<tWageLine> correcting_;
    void SetMonthValues();
    void LoadKeyNames();
    void OpenPreviousSheet();
    void LoadEmployeeIndex();
    void ReleaseMonth();
    struct EmployeeEntry;
    const EmployeeEntry* EmployeeOf(std::string_view personalNo) const;
    std::string NameKeyOf(std::string_view personalNo) const;
    // The employee of the line becomes the current employee.
    void TakeEmployee(const tEmployee& employee);
    std::string KeyName(int key) const;
    void DrawPanel(const std::vector<std::string>& lines);
    // The listings' items of the menu.
    void SetUpListingMenu();

    tWageLine rec_{}, shown_{};
    bool stage_locked_ = false;
    // The new line holds what its wage type computed (see KlapkaF2).
    bool type_computed_ = false;
    // The employees' list is open for the month's picking.
    bool picker_open_ = false;
    tRecFile previous_sheet_;
    std::string period_text_;
    std::vector<std::string> panel_;
    // The employees by personal number (upper case): name and record number.
    struct EmployeeEntry {
        std::string key, name;
        int record = 0;
    };
    std::vector<EmployeeEntry> employees_;
    forms::Label* lobdobi = nullptr;
};

TfMzHM& fMzHM();

// Gives the main window its gross-wage command.
void InstallGrossWages();

}  // namespace zido

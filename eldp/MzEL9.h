// The record sheets of a year ("mzel<YYYY>.dta"): the list and its edit
// window with the checks of every field, F6 that fills the periods from the
// cumulative record, deletion, marking, and the sort by personal number
// when the window closes (unless another station holds the file).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "eldp/EldpRules.h"
#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/records/EldpRecord.h"

namespace zido {

inline constexpr std::string_view kEldpColumns[] = {"Os.č."_cpv, "Ty", "Opr.ELDP", "Příjm.:             "_cpv, "Jméno:         "_cpv, "Tit.:     ", "Dat.nar.", "Rod.č.:   "_cpv, "Ulice:                        ", "Č.d.:     "_cpv, "Rodné př.:          "_cpv, "Obec:                         ", "Pošta"_cpv, "PSČ: "_cpv, "St"_cpv, "Místo nar.:                   "_cpv, "Kód"_cpv, "M", "Od    ", "Do    ", "Dny", "             ", "V.d", "V.z.      ", "D.o"_cpv, "D.n", "Kód"_cpv, "M", "Od    ", "Do    ", "Dny", "             ", "V.d", "V.z.      ", "D.o"_cpv, "D.n", "Kód"_cpv, "M", "Od    ", "Do    ", "Dny", "             ", "V.d", "V.z.      ", "D.o"_cpv, "D.n", "Datum přij"_cpv, "Datum prop"_cpv, "1.změna druhu čin.:           "_cpv, "2.změna druhu čin.:           "_cpv, "3.změna druhu čin.:           "_cpv, "Rezerva:                      ", "Rezerva:                      ", "Rezerva:                      "};

inline constexpr CodeListDeclaration kEldpList = AppendedTailList({
    .windowName = "fMzEL9",
    .windowCaption = " Evidenční listy 2009-2012"_cpv,
    .file = "mzel2025.dta",
    .fields = kEldpRecordFields,
    .listCaption = "Os.č. Jméno                  "_cpv,
    .listKeyLine = " F5=doplň údaje z prac. Ins=označ prac. F6=doplň údaje z ML  F7=tisk ELDP ^F7=soubor pro OSSZ  "_cpv
                   "F4=přidej Mezera=oprav  F8=zruš F9=zruš vše  F3=hledej F1=help F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " F5=naplň z evid.prac. F6=naplň z ML  F7=graf.ELDP   F2=zápis na disk  Ctrl+F9=kalkulačka   Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    // Wide enough for the ruler of the months and its note beside the
    // periods' fields.
    .edit = {1, 1, 128, 23},
    .listColour = 0xA0FFFF,
    .editColour = 0xF0F0F0,
    .columnTitles = kEldpColumns,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 5,
    .deleteMark = kDeletedSheetMark,
    .keyEdits = CodeListKeyEdits::Fixed,
    .newRecordLock = kSheetAddingLock,
});

class TfMzEL9 : public TfCodeListOf<tEldpRecord, kEldpList> {
public:
    // The files of the year, set by the main window before OpenYear.
    std::string EldpYear, EldpSheetFile, EldpEmployeeFile = "pr2000.dta", EldpCumulativeFile = "mlnar.dta";
    std::string EldpPreparationDate = std::string(10, ' ');
    bool Silent = false;
    EldpYearLaw Law;
    // The months owed (for codes with "S" third), asked once per OpenYear.
    std::array<bool, 12> DebtMonths{};
    bool DebtMonthsChosen = false;

    // Opens the year's sheets; false when the file could not be opened or
    // the date of preparation was left with Esc (the list is then closed).
    bool OpenYear(std::string_view sheetFile);
    // Rewrites every record in its place as it is (the scrambling of
    // archives: the sheets carry nothing scrambled).
    void ScrambleAllRecords();

    void SearchText(int row, std::string& text) override;
    void Help(int arg) override;
    void FieldAccepted(int field, std::string& text) override;
    void FieldExit(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void KlapkaF2() override;
    void KeyF6(int arg) override;
    // F5: every employee's sheet filled from the card (F5 in the edit
    // window: this sheet's).
    void KeyF5(int arg) override;
    // F7: the prints and listings of the sheets; Ctrl+F7: the XML file for
    // the social-security administration.
    void KeyF7(int arg) override;
    void KeyCtrlF7(int arg) override;
    void FieldF5(int field) override;
    void KeyF9(int arg) override;
    void FieldF6(int field) override;
    // F7 in the edit window: the sheet on its print form.
    void FieldF7(int field) override;

    // F6 in the list with its answer given: 1 every sheet, 2 the marked ones.
    void FillAll(int answer);
    // "Označ pracovníky" with its answer (1 to 3).
    void MarkEmployees(int answer);
    // F5 in the list with the answer to overwriting the sheets there.
    void FillAllFromEmployees(bool overwrite);
    // F7 with the entry of the print menu (1 to 7) and the order (1 by
    // personal number, 2 by name).
    void PrintSheets(int entry, int order);
    // Ctrl+F7 with its choice answered (1 every sheet, 2 the marked ones).
    void WriteRecordSheetXml(int answer);

    const tEldpRecord& Sheet() const { return rec_; }
    int Rows() const { return RowCount; }
    void MakeCurrent(int row) { CurrentRow = row; }
    int FieldInvalidOf(int field) const { return FieldInvalid[static_cast<std::size_t>(field)]; }
    using TfSoub::FieldEditText;
    using TfSoub::SetFieldEditText;

protected:
    void BeforeSetup(SoubSetup& setup) override { setup.file = EldpSheetFile; }

private:
    // The employee's name in the year's employee file (empty: not there).
    std::string EmployeeName(std::string_view personalNo);
    // The period row k (0 to 2) as its edits hold it, with the text of the
    // field being left.
    tEldpPeriod RowFromEdits(int k, int field, const std::string& text);
    void Recount(int k, int field, const std::string& text);
    // Fills the sheet of the record buffer; the cumulative file is open.
    void FillBuffer();
    bool AskDebtMonths();
    // The undeleted sheets of the marked rows (all rows when `all`) in the
    // order asked (0 as in the file, 1 by personal number, 2 by name): the
    // run's own extract, read from the file as it is now.
    std::vector<tEldpRecord> Extract(bool all, int order);
};

TfMzEL9& fMzEL9();

// Registers the record sheets under the main window's hand-overs.
void InstallRecordSheets();

}  // namespace zido

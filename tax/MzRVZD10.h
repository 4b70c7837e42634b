// The monthly data of the employer's annual statement of advance tax: the
// list of the twelve months of the chosen year's "mzrv<YY>.dta"
// (tax/MonthData.h), opened from the settlement hub. F5 fills the months
// from the year's cumulative sheets and offers to spread the annual
// settlement's refunds over the months; the edit window keeps columns 8
// and 9 by their definitions; Ctrl+O lists the months ("mzrv<YY>").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "tax/MonthData.h"

namespace zido {

// The list's column titles: each as wide as its column's values, so that
// the titles stand apart over their columns.
inline constexpr std::string_view kMonthDataTitles[] = {
    "Mě"_cpv,         "Sl.1 Mělo "_cpv, "Sl.2 Bylo ",   "Sl.3 Rozhodnutí-čj            "_cpv,
    "Sl.3 Rozh.",     "Sl.4 Vrác."_cpv, "Sl.5 Bonus",   "Sl.6 St.př"_cpv,
    "Sl.7 St.ne",     "Sl.8 4+5+6-7",   "Sl.9 1-3-4-5", "Sl.10 Dod.",
    "Odvedeno  ",     "Počet zam."_cpv, "Poznámka 1"_cpv, "Poznámka 2"_cpv,
    "Bonus z ročního vyúčtování"_cpv,
};

inline constexpr CodeListDeclaration kMonthDataList = {
    .windowName = "fMzRVZD10",
    .windowCaption = "Vyúčtování daně z příjmů fyz.os.ze záv.čin a f.p.- rok : "_cpv,
    .fields = kMonthDataFields,
    .listCaption = "Vyúčtování daně z příjmů fyz.os.ze záv.čin a f.p."_cpv,
    .listKeyLine = " Enter=Výběr F5=předplň  F4=přidej Mezera=oprav  F8=zruš F7=graf.výk. F3=hledej F1=help "_cpv
                   "F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 20},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::InPlace,
    .columnTitles = kMonthDataTitles,
    .key = CodeListKey::Position,
};

inline constexpr std::string_view kSpreadQuestion =
    "Rozpočítat přeplatek daně z ročního vyůčtování do více měsíců?"_cpv;

class TfMzRVZD10 : public TfCodeListOf<tMonthDataRecord, kMonthDataList> {
public:
    // Opens the list on the file (of the data folder), with twelve empty
    // months when it has none; false when it could not be opened or the
    // months not written (told once).
    bool OpenMonthData(const std::string& file);
    // F5: the chosen year's cumulative sheets run, the months filled from
    // their totals, and the refunds spread when the user wants. False when
    // the run or a write failed (told once); true also when the user ended
    // the run.
    bool FillFromCumulative();
    // The months filled from the totals (key k at k - 1), then the
    // question when a month has nothing to pay. False when a read or write
    // failed (told once; the fill ends there, no question).
    bool FillFromTotals(const std::vector<tMonthTotalsRow>& totals);

    void FormatRow() override;
    void Help(int) override {}
    void FieldExit(int field, std::string& text) override;
    void NewRecord(int code) override;
    void KlapkaF2() override;
    void KeyF5(int) override { FillFromCumulative(); }
    // F7: the graphical statement.
    void KeyF7(int arg) override;
    // Ctrl+O: the listing.
    void K1Click();

    int Rows() const { return RowCount; }
    using TfSoub::FieldEditText;

protected:
    void BeforeSetup(SoubSetup& setup) override;

private:
    // Columns 8 and 9 (and, for a new record, the paid) of the edit window
    // from its columns, the text of `field` as given.
    void DeriveEdits(int field, const std::string& text);
    // The refunds spread over the twelve months; false when a read or
    // the write failed (told once).
    bool Spread();
    // The list opened on file_, with its caption and its menu.
    void OpenOnFile();

    std::string file_;
    bool adding_ = false;
};

TfMzRVZD10& fMzRVZD10();

}  // namespace zido

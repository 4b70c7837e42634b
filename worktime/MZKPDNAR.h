// The working-time account's year table "mzkpdnar.dta": its overview
// report "MZKPD" of the months the user marks, per employee the hours and
// wages worked (with the public holidays) against those paid by the fixed
// wage, and their differences.
//
// The service window TfMZKPDNAR shows the table in the order of its file
// (personal number and name in the list, the six groups of months in the
// record window) and never writes it: Space shows a record, and what is
// typed there is not kept.
#pragma once

#include <array>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/records/WorkingTimeAccount.h"

namespace zido {

inline constexpr int kKpdYearColumns[] = {1, 2};

inline constexpr CodeListDeclaration kKpdYearList{
    .windowName = "fMZKPDNAR",
    .windowCaption = "Servisní program pro  konto prac.doby"_cpv,
    .file = kKpdYearFile,
    .fields = kKpdYearFields,
    .listCaption = "Os.č. Jméno  "_cpv,
    .listKeyLine = "  Mezera=vysvit F3=hledej F1=help F10=menu Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 20},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::LookUpOnly,
    .columnFields = kKpdYearColumns,
    .key = CodeListKey::Position,
};

inline constexpr std::string_view kKpdStageWarning = "POZOR! Údaje za měsíc "_cpv;

class TfMZKPDNAR : public TfCodeListOf<tKpdYear, kKpdYearList> {
public:
    // Opens the table (not shown). Caller 0, the account's menu: the month
    // of the processing stage is named in a warning unless the stage is the
    // net-wage run's ("CM"); a missing stage file is made empty without
    // one. Caller 1: no warning.
    void OpenRecords(int caller);
    // Switch 0 (from the menu): no adding (F4) and no deleting (F8).
    void DisplaySwitches(int which);
    // Space: the record shown in the record window, nothing written back.
    void EditRecord() override;
    void NewRecord(int) override {}
    void DeleteRecord(int) override {}
};

TfMZKPDNAR& fMZKPDNAR();

// Registers the year table's opening and its switches for the account's
// menu.
void InstallWorkingTimeRecords();

// The months 1 to 12 that the overview shows.
using tKpdMonthMarks = std::array<bool, 12>;

// Writes the report "MZKPD" (width 132) from the year table of the data
// folder: "Nejsou data" when the table is missing or empty; pages of
// `pageLines` lines.
void WriteKpdYearOverview(const tKpdMonthMarks& months, int pageLines);

// Asks the months ("Vyberte měsíce-označ myší nebo kl.Mezera"; a cancelled
// choice marks none, unless the table is empty, when nothing is asked),
// writes the overview and shows it.
void PrintKpdYearOverview();

}  // namespace zido

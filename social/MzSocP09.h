// The register of the notices of start, end and change of employment
// ("mzsocp2026.dta", one notice per employee): filled from the employees
// (F5), checked, printed on the official form, as a transcript or a list
// (F7), and turned into the registration items of the unified monthly
// report (Ctrl+F7). New notices are appended and counted; the closing
// sorts the file by personal number and drops the deleted notices, unless
// another station holds it.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "registers/CodeList.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Handovers.h"
#include "services/cp.h"
#include "services/records/EmploymentNotice.h"
#include "social/EmploymentNoticeRules.h"

namespace zido {

// The name locked while a station adds notices, so that two stations never
// add a notice for one employee.
inline constexpr std::string_view kNoticeAddingLock = "MZSOCP2022";
// The registration items of the notices (data folder).
inline constexpr std::string_view kRegistrationItemFile = "JHPrihl.DTA";
// The registrations' XML file when no name is kept: a name of their own, so
// that they never take the month's unified report's place ("prsocp_JMHZ").
inline constexpr std::string_view kRegistrationFileName = "prihl_JMHZ";

// The column titles of the list: each field's caption without its mark of
// a look-up and its leading blanks, as wide as the field.
inline constexpr std::string_view kEmploymentNoticeColumns[] = {
    "Os.č."_cpv, "Ak", "Opr./změ"_cpv, "Příjmení                                          "_cpv,
    "Jméno                                             "_cpv, "Tit.                          ", "Datum na", "M",
    "Rod.č.    "_cpv, "Rodné příjmení                                    "_cpv,
    "Místo narození                                    "_cpv,
    "Dřívější příj.                                                                                      "_cpv, "St",
    "Ulice                                             ", "Č.d.        "_cpv,
    "Obec                                              ", "PSČ        "_cpv, "Pošta"_cpv, "St", "Datum ná"_cpv,
    "Datum pr", "D", "St", "ČR-Ulice                                          "_cpv, "Č.d.        "_cpv,
    "ČR-Obec                                           "_cpv, "PSČ        "_cpv, "Pošta"_cpv,
    "Kont.adr.-Ulice                                   ", "Č.d.        "_cpv,
    "Obec                                              ", "PSČ        "_cpv, "Pošta"_cpv, "St", "Variab.s.n", "M",
    "D", "Důchod p"_cpv, "K",
    "Název cizoz.p.                                                                                      "_cpv,
    "Ulice p.c.p.                                      ", "Č.d.        "_cpv,
    "Obec p.c.p.                                       ", "PSČ        "_cpv, "St", "Č.cizoz.poj.             "_cpv,
    "Zdr", "Náz.souč.org.nem.poj.                                                                               "_cpv,
    "Náz.min.org.nem.poj.                                                                                "_cpv, "D",
    "D", "Průměrný č"_cpv, "O", "O", "Ods", "Dův"_cpv, "Důchod.poj"_cpv, "do ddmmrrr", "Důchod.poj"_cpv, "do ddmmrrr",
    "Důchod.poj"_cpv, "do ddmmrrr", "Důchod.poj"_cpv, "do ddmmrrr", "Nejvyš"_cpv,
};

inline constexpr CodeListDeclaration kEmploymentNoticeList = AppendedTailList({
    .windowName = "fMzSocP09",
    .windowCaption = "Oznámení o nástupu do zaměstnání/skončení"_cpv,
    .file = kEmploymentNoticeFile,
    .fields = kEmploymentNoticeFields,
    .listCaption = " Oznámení o nástupu do zaměstnání/skončení "_cpv,
    .listKeyLine = " F5=doplň údaje z prac. Ins=označ prac. F7=tisk tiskopisů ^F7=XML F4=přidej Mezera=oprav  F8=zruš "_cpv
                   "F9=zruš vše  F3=hledej F1=help F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " F5=naplň z evid.prac. F7=graf.tiskopis   F2=zápis na disk  Ctrl+F9=kalkulačka   Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 130, 44},
    .columnTitles = kEmploymentNoticeColumns,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 5,
    .deleteMark = kDeletedNoticeMark,
    .keyEdits = CodeListKeyEdits::Fixed,
    .newRecordLock = kNoticeAddingLock,
});

// What the program says while the builder is not there.
inline constexpr std::string_view kRegistrationBuilderCaption = "XML přihlášek a odhlášek JMHZ"_cpv;

class TfMzSocP09 : public TfCodeListOf<tEmploymentNotice, kEmploymentNoticeList> {
public:
    // Prepares the window over the file (the addenda file opened, created
    // empty when missing; the date of preparation asked); false when the
    // file could not be opened (told).
    bool OpenNotices(std::string_view file);
    void Finish() override;

    void SearchText(int row, std::string& text) override;
    void ShowSearch(int arg) override;
    void Help(int arg) override;
    void FieldAccepted(int field, std::string& text) override;
    void FieldExit(int field, std::string& text) override;
    // F9: every notice marked deleted, after the question.
    void KeyF9(int arg) override;
    // F5: a notice for every employee but those of kind 10.
    void KeyF5(int arg) override;
    // F7: the print menu.
    void KeyF7(int arg) override;
    // Ctrl+F7: the registration run.
    void KeyCtrlF7(int arg) override;
    void FieldF5(int field) override;
    void FieldF7(int field) override;

    // The form pages filled with the notice of the record buffer; the
    // notice's check, its messages shown (code 0: no error).
    NoticeCheck FillPrintPages();
    // The run with the answer of its menu given (1 to 7; the registration
    // run 1 all, 2 the marked ones).
    void PrintRun(int choice);
    void RegistrationRun(int answer);

    std::string PreparationDate;
    int IncludedCount = 0;
    int NoticeFormVersionValue = 2009;

    const tEmploymentNotice& Notice() const { return rec_; }
    int Rows() const { return RowCount; }
    void MakeCurrent(int row) { CurrentRow = row; }
    int FieldInvalidOf(int field) const { return FieldInvalid[static_cast<std::size_t>(field)]; }
    int FieldStateOf(int field) const { return FieldState[static_cast<std::size_t>(field)]; }
    using TfSoub::FieldEditText;

protected:
    void BeforeSetup(SoubSetup& setup) override { setup.file = file_; }

private:
    NoticeFillSources FillSources() const;
    // Messages shown one by one.
    static void Tell(const std::vector<std::string>& messages);

    std::string file_ = std::string(kEmploymentNoticeFile);
    std::string addendaPath_;
    std::unordered_map<std::string, std::string> searchNames_;
    bool searchNamesRead_ = false;
    int pageLines_ = 0;
};

TfMzSocP09& fMzSocP09();

// The company's data for the notices: what the company window's F5 left,
// else the record of "mzfeln.dta".
tFirmReportData NoticeCompanyData();

// Registers the register under the main window's hand-over.
void InstallEmploymentNotices();

}  // namespace zido

// The advance-tax administration ("Správa zálohové daně"): the list of the
// ledger "mzzaldan.dta" (tax/AdvanceTax.h), opened from the main window
// when the payroll's parameter "ZALDAN" is "A". Every month closing enters
// its month through AddFromRecap and takes back the amount to remit; the
// user checks the list, loads whole years from the cumulative sheets (F5),
// recalculates the carried overpayments (F7), adds and corrects records by
// hand and lists them ("MZZALDAN"). Whatever writes records holds the name
// "MZZALD" of the data folder meanwhile, so that two stations never add at
// once; the list is kept in period order, re-sorted when it closes.
#pragma once

#include <string>
#include <string_view>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "tax/AdvanceTax.h"

namespace zido {

inline constexpr std::string_view kAdvanceTaxColumns[] = {
    "Období"_cpv, "Kl 334 ", "Kl 330 ", "Kl 331 ", "Kl 336 ", "Kl 337 ", "ODVOD   ", "Odvedeno", "VratkaFÚ"_cpv,
    "ZŮSTATEK"_cpv, "Poznámka"_cpv,
};
inline constexpr int kAdvanceTaxColumnFields[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};

inline constexpr CodeListDeclaration kAdvanceTaxList = {
    .windowName = "fMzzaldan",
    .windowCaption = "Spáva zálohové daně"_cpv,
    .file = kAdvanceTaxFile,
    .fields = kAdvanceTaxFields,
    .listCaption =
        "Období   Kl 334   Kl 330   Kl 331   Kl 336   Kl 337   ODVOD   Odvedeno  Vratka FÚ  ZŮSTATEK  Poznámka"_cpv,
    .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav  F5k=načti z ML  F7k=přepočítej  F8=zruš F9=zruš vše  "_cpv
                   "F3=hledej F1=help F10=menu  Esc=konec"_cpv,
    .editCaption = " Položka "_cpv,
    .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cpv,
    .list = {1, 2, 80, 23},
    .edit = {1, 1, 80, 16},
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .columnTitles = kAdvanceTaxColumns,
    .order = CodeListOrder::SortedOnClosing,
    .deletion = CodeListDeletion::MarkedField,
    .deleteField = 1,
    .deleteMark = kDeletedPeriod,
    .deleteQuestion = "Zrušit záznam?"_cpv,
    .keyEdits = CodeListKeyEdits::Fixed,
    .newRecordLock = kAdvanceTaxLock,
    .columnFields = kAdvanceTaxColumnFields,
};

// The notes of the actions.
inline constexpr std::string_view kAddedByHand = "Založeno ručně"_cpv;
inline constexpr std::string_view kCorrectedByHand = "Ručně opraveno"_cpv;
// Told when a period entered does not follow the one before it.
inline constexpr std::string_view kPeriodDoesNotFollow =
    "Načítané období nenavazuje na poslední zápis, Přeplatek nastavuji na 0."_cpv;
inline constexpr std::string_view kClosingPrefix = "SPRÁVA ZÁLOHOVÉ DANĚ PRO ODVODY Z MEZD : "_cpv;
// The report of the listing.
inline constexpr std::string_view kAdvanceTaxReport = "MZZALDAN";

class TfMzzaldan : public TfCodeListOf<tAdvanceTaxRecord, kAdvanceTaxList> {
public:
    // Declares the fields, sets the caption with the processing year and
    // opens the ledger; false when the file could not be opened (told).
    bool OpenAdvanceTax();
    // The month closing's month: its keys from the key file "ZALDAN", the
    // record entered (a month entered before is updated in place), and the
    // amount to remit left under "ODVOD". Nothing is left there when the
    // month was not entered: the closing then takes the tax it computed
    // when nothing failed (the lock given up), and fails with the cause
    // returned, untold here, when the ledger could not be read or written
    // (the closing's hand-over tells it).
    Status AddFromRecap();

    void FormatRow() override;
    void SearchText(int row, std::string& text) override;
    void Help(int) override {}
    void FieldExit(int field, std::string& text) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    // F2: stored with the note of the action, also when no field was left.
    void KlapkaF2() override;
    // F5: a year loaded from the cumulative sheets.
    void KeyF5(int arg) override;
    // F7: every record recomputed in period order.
    void KeyF7(int arg) override;
    // F9: every record marked deleted, after the question.
    void KeyF9(int arg) override;
    // Ctrl+O: the listing "MZZALDAN".
    void K1Click();

    int Rows() const { return RowCount; }
    using TfSoub::FieldEditText;

protected:
    // The closing's sort: through the ledger's own sort.
    void SortFile() override;

private:
    // The records as the whole ledger, sorted, under the file's write lock;
    // false after the message when it could not be written.
    bool StoreLedger(const std::vector<tAdvanceTaxRecord>& ledger, LedgerRecalculation recalculation);
    // The same untold: false when the lock was given up (nothing written),
    // the failure of the write with its cause.
    Result<bool> WriteLedger(const std::vector<tAdvanceTaxRecord>& ledger, LedgerRecalculation recalculation);
    // The ledger as the file holds it now; false after the message.
    bool LoadLedger(std::vector<tAdvanceTaxRecord>& ledger);

    std::string action_;  // the note of the action under way
};

TfMzzaldan& fMzzaldan();

// Registers the list for the main window and the month closing's
// hand-over.
void InstallAdvanceTax();

}  // namespace zido

#include "tax/Mzzaldan.h"

#include "tax/MonthData.h"

#include <functional>
#include <optional>

#include "closing/ClosingFiles.h"
#include "closing/CumulativeSheets.h"
#include "closing/TaxLevies.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/base/PopupItems.h"

namespace zido {

namespace {

namespace af = advance_tax_field;

// The key file of the month closing's hand-over, by its bare name.
long double HandedOverKey(std::string_view key) { return StrToFloatLoose(ParGet(kAdvanceTaxKeys, key)); }

long double AmountOfLedger(const Real48& r) { return static_cast<long double>(r); }

// The processing period as the stage record holds it; nothing when the
// record could not be read (told).
std::optional<tProcessingStage> ProcessingPeriodOfLedger() {
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage)) return std::nullopt;
    return stage ? *stage : DefaultStage();
}

}  // namespace

TfMzzaldan& fMzzaldan() {
    static TfMzzaldan window;
    return window;
}

bool TfMzzaldan::OpenAdvanceTax() {
    action_.clear();
    OpenList();
    const std::optional<tProcessingStage> stage = ProcessingPeriodOfLedger();
    SetCaption(std::string(kAdvanceTaxList.windowCaption) + "- rok : " + (stage ? stage->year.str() : std::string()));
    SetUpPopupItems(PopupMenu1, {
        {"A1", "Oprava věty  &MEZERA"_cpv, [this] { EditRecord(); }},
        {"b1", "&Přidej větu"_cpv, [this] { NewRecord(0); }},
        {"c1", "&Zruš větu"_cpv, [this] { DeleteRecord(0); }},
        {"d1", "Zruš &všechny"_cpv, [this] { KeyF9(0); }, false},
        {"e1", "&Hledej záznam"_cpv, [this] { KlNajdiClick(); }},
        {"k1", "&Opis", [this] { K1Click(); }},
    });
    if (forms::MenuItem* item = PopupMenu1.Find("k1")) item->SetShortCut(forms::kCtrlCode + 'O');
    return Table().IsOpen();
}

void TfMzzaldan::FormatRow() {
    const tAdvanceTaxRecord& r = shown_;
    ColumnTexts.assign(std::size(kAdvanceTaxColumns) + 1, std::string());
    std::size_t c = 1;
    ColumnTexts[c++] = r.period.str();
    for (const Real48* a : {&r.key334, &r.key330, &r.key331, &r.key336, &r.key337, &r.due, &r.paid, &r.refunded,
                            &r.balance})
        ColumnTexts[c++] = FormatNum("########", *a);
    ColumnTexts[c++] = r.note.str();
}

void TfMzzaldan::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = shown_.period.str() + UpperCz(StripDiacritics(shown_.note.view()));
}

void TfMzzaldan::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field == af::kPeriod && !EditExisting) {
        // A period stands once in the ledger: the one typed is looked for
        // among the records as they are now.
        FieldInvalid[af::kPeriod] = 0;
        const std::string typed = CutBlanks(text);
        if (!typed.empty()) {
            std::vector<tAdvanceTaxRecord> ledger;
            if (Status s = ReadAdvanceTaxLedger(FilePath(), ledger); !s) ShowMessage(s.error());
            for (const tAdvanceTaxRecord& r : ledger)
                if (CutBlanks(r.period.view()) == typed) {
                    ShowMessage(" Období "_cp + typed + " již je již v evidenci ! "_cp);
                    text.clear();
                    FieldInvalid[af::kPeriod] = 1;
                    break;
                }
        }
    }
    if (field >= af::k334 && field <= af::k337) {
        const auto key = [&](int f) { return StrToFloatLoose(f == field ? text : FieldEditText(f)); };
        const long double due = AdvanceTaxDue({key(af::k334), key(af::k330), key(af::k331), key(af::k336),
                                               key(af::k337)});
        SetFieldEditText(af::kDue, FormatNumOf("########-", due));
    }
    SetFieldEditText(af::kNote, action_);
}

void TfMzzaldan::EditRecord() {
    if (RowCount < 1 || CurrentRow < 1 || CurrentRow > RowCount) return;
    action_ = std::string(kCorrectedByHand);
    TfCodeList::EditRecord();
}

void TfMzzaldan::NewRecord(int code) {
    action_ = std::string(kAddedByHand);
    TfCodeList::NewRecord(code);
}

void TfMzzaldan::KlapkaF2() {
    SetFieldEditText(af::kNote, action_);
    TfCodeList::KlapkaF2();
}

bool TfMzzaldan::LoadLedger(std::vector<tAdvanceTaxRecord>& ledger) {
    ReopenFile();
    if (Status s = ReadAdvanceTaxLedger(FilePath(), ledger); !s) {
        ShowMessage(s.error());
        return false;
    }
    return true;
}

Result<bool> TfMzzaldan::WriteLedger(const std::vector<tAdvanceTaxRecord>& ledger, LedgerRecalculation recalculation) {
    // The file is replaced: no other station may have it open meanwhile.
    // The station's own read lock does not stand in the way.
    const std::string path = FilePath();
    const LockResult lock = LockDataFile(path, "W");
    if (lock == LockResult::GaveUp) return false;
    const Status stored = SortAdvanceTaxRecords(path, ledger, recalculation);
    if (lock == LockResult::Granted) UnlockDataFile(path);
    ReopenFile();
    if (!stored) return stored;
    return true;
}

bool TfMzzaldan::StoreLedger(const std::vector<tAdvanceTaxRecord>& ledger, LedgerRecalculation recalculation) {
    const Result<bool> stored = WriteLedger(ledger, recalculation);
    if (!stored) ShowMessage(stored.status().error());
    return stored.ok() && stored.value();
}

void TfMzzaldan::SortFile() {
    std::vector<tAdvanceTaxRecord> ledger;
    if (LoadLedger(ledger)) StoreLedger(ledger, LedgerRecalculation::None);
}

Status TfMzzaldan::AddFromRecap() {
    const std::string_view keys = kAdvanceTaxKeys;
    // No answer but the one of this month: the closing takes the tax it
    // computed when the month cannot be entered.
    ParSet(keys, "ODVOD", "");
    const std::optional<tProcessingStage> stage = ProcessingPeriodOfLedger();
    if (!stage) return Status{};
    const std::string period = stage->year.str() + stage->month.str();
    const std::string lock = DataPath(std::string(kAdvanceTaxLock));
    const LockResult locked = LockDataFile(lock, "W");
    if (locked == LockResult::GaveUp) return Status{};
    std::vector<tAdvanceTaxRecord> ledger;
    ReopenFile();
    Status done = ReadAdvanceTaxLedger(FilePath(), ledger);
    std::optional<tAdvanceTaxRecord> entered;
    if (done) {
        const tPeriodStart start = PeriodStartIn(ledger, period);
        if (!start.follows) ShowMessage(std::string(kClosingPrefix) + std::string(kPeriodDoesNotFollow));
        const tAdvanceTaxKeys month{HandedOverKey("KL334"), HandedOverKey("KL330"), HandedOverKey("KL331"),
                                    HandedOverKey("KL336"), HandedOverKey("KL337")};
        const std::string note = "Aut.naplněno z MZNR99 "_cp +
                                 (ParGet(DataPath("MZ.PAR"), "ZALDAN") == "A" ? "Správa daně A"_cp : "Správa daně N"_cp);
        entered = EnterAdvanceTaxPeriod(ledger, period, month, start.carried, note);
        const Result<bool> stored = WriteLedger(ledger, LedgerRecalculation::None);
        if (!stored) done = stored.status();
        if (!stored.ok() || !stored.value()) entered.reset();
    }
    if (locked == LockResult::Granted) UnlockDataFile(lock);
    if (entered) ParSet(keys, "ODVOD", FormatNum("##########", entered->paid));
    Redraw();
    return done;
}

void TfMzzaldan::KeyF5(int) {
    action_.clear();
    int year = 0;
    const std::optional<std::vector<tMonthTotalsRow>> run = RunMonthTotals(kSheetsAdvanceTaxMode, year);
    if (!run) return;
    const std::vector<tMonthTotalsRow>& totals = *run;
    const std::string lock = DataPath(std::string(kAdvanceTaxLock));
    const LockResult locked = LockDataFile(lock, "W");
    if (locked == LockResult::GaveUp) return;
    std::vector<tAdvanceTaxRecord> ledger;
    if (LoadLedger(ledger)) {
        const tPeriodStart start = PeriodStartIn(ledger, AdvanceTaxPeriod(year, 1));
        if (!start.follows) ShowMessage(kPeriodDoesNotFollow);
        const std::string note = "Automaticky naplněno "_cp + (start.follows ? "" : "Období nenavazuje"_cp);
        long double carried = start.carried;
        for (int m = 1; m <= 12; ++m) {
            const auto at = [&](int key) {
                return static_cast<long double>(totals[static_cast<std::size_t>(key - 1)].month[static_cast<std::size_t>(m - 1)]);
            };
            const tAdvanceTaxKeys month{at(334), at(330), at(331), at(336), at(337)};
            // A month without anything is not entered; what is carried
            // passes it by.
            if (!AdvanceTaxKeysHoldAnything(month)) continue;
            carried = AmountOfLedger(EnterAdvanceTaxPeriod(ledger, AdvanceTaxPeriod(year, m), month, carried, note).balance);
        }
        StoreLedger(ledger, LedgerRecalculation::None);
    }
    if (locked == LockResult::Granted) UnlockDataFile(lock);
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    Redraw();
}

void TfMzzaldan::KeyF7(int) {
    std::vector<tAdvanceTaxRecord> ledger;
    if (LoadLedger(ledger)) StoreLedger(ledger, LedgerRecalculation::Carry);
    GoToRow(RowCount, static_cast<int>(RowPlacement::kBottom));
    Redraw();
}

void TfMzzaldan::KeyF9(int) {
    if (RowCount < 1 || !AskYesNo(0, 0, "Zrušit všechny záznamy?"_cp)) return;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        PrepareDelete();
        WriteRecord(row);
    }
    MarkChanged();
    Redraw();
}

void TfMzzaldan::K1Click() {
    ReopenFile();
    OpenReport(kAdvanceTaxReport, 132);
    const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
    // A page header only for paper of a usual length; a long page (a
    // continuous listing) goes without one.
    if (pageLines < 100) {
        ReportLine(std::string(1, kReportFormFeed));
        ReportLine("");
        ReportLine("");
        ReportLine(ReportHeadingText() + Spaces(75) + "L:" + IntToStrWidth(1, 2) + " D:" + TodayText());
        ReportLine(Spaces(87));
        ReportLine(Spaces(30) + "Správa zálohové daně"_cp);
        ReportLine("");
        ReportLine("RRRRMM    Kl 334   Kl 330   Kl 331   Kl 336   Kl 337     Odvod   Odvedeno  Vratka FÚ   Zůstatek  Poznámka "_cp);
        ReportLine(std::string(132, '='));
    }
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const tAdvanceTaxRecord& r = rec_;
        std::string line = r.period.str() + " ";
        AppendMask(line, "########-", r.key334);
        AppendMask(line, "#########-", r.key330);
        AppendMask(line, "##########-", r.key331);
        AppendMask(line, "##########-", r.key336);
        AppendMask(line, "##########-", r.key337);
        line += ' ';
        AppendMask(line, "##########-", r.due);
        AppendMask(line, "###########-", r.paid);
        AppendMask(line, "#########-", r.refunded);
        AppendMask(line, "########", r.balance);
        line += ' ' + r.note.str();
        ReportLine(line);
    }
    CloseReport();
    ShowReport(kAdvanceTaxReport);
    Redraw();
}

void InstallAdvanceTax() {
    Modules().Register(handover::kAdvanceTax, []() -> TfRol* {
        TfMzzaldan& list = fMzzaldan();
        list.OpenAdvanceTax();
        return &list;
    });
    Modules().Register(kAdvanceTaxFromRecap, [] {
        TfMzzaldan& list = fMzzaldan();
        // A ledger the list could not open it has told: the closing fails
        // with nothing more to say.
        if (!list.OpenAdvanceTax()) {
            ParSet(kAdvanceTaxKeys, "ODVOD", "");
            list.Finish();
            return Status::Failed("");
        }
        // The cause is told by the administration that met it; the closing
        // fails its step with nothing more to say.
        const Status added = list.AddFromRecap();
        list.Finish();
        if (added) return added;
        ShowMessage(added.error());
        return Status::Failed("");
    });
}

}  // namespace zido

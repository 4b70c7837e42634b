// The browse of a file of accounting entries.
#include "accounting/EntryBrowse.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "accounting/PapExport.h"
#include "accounting/PrescriptionListing.h"
#include "closing/ClosingFiles.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis36.h"
#include "registers/Kalendar.h"
#include "registers/Lookups.h"
#include "registers/Org.h"
#include "registers/TXT1.h"
#include "accounting/Cis11.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kBrowseAmountMask = "### ### ###.##-";
constexpr std::string_view kIncomeAccount = "701000";


// The empty account and 701000 do not count, so an entry with one of them on a side can add to the
// other side only.
bool CountsOnSide(const PStr<6>& account) {
    return account.view() != kNoAccount && account.view() != kIncomeAccount;
}

std::int64_t RoundedAdd(std::int64_t total, std::int64_t amount) {
    return RoundCurr2(Curr::FromRaw(total + amount)).raw;
}

bool IsAccountField(int f) { return f == kDebitAccountField || f == kCreditAccountField; }
bool IsCentreField(int f) { return f == kDebitCentreField || f == kCreditCentreField; }
bool IsOrderField(int f) { return f == kDebitOrderField || f == kCreditOrderField; }
// The account field of the side of a centre or order field.
int SideAccountField(int f) { return f < kCreditAccountField ? kDebitAccountField : kCreditAccountField; }

}  // namespace

// The name up.dta is looked for in the data folder, while a leading '=' is cut off and the rest
// taken as the path.
std::string SetUpFilePath(std::string_view file) {
    return file.starts_with('=') ? std::string(file.substr(1)) : DataPath(file);
}

bool WholeRecordsOrTold(std::string_view file, std::size_t recordSize) {
    // A cut-off record is refused before anything reads or writes the file.
    if (Status s = CheckWholeRecords(SetUpFilePath(file), recordSize); !s) {
        ShowMessage(s.error());
        return false;
    }
    return true;
}

int AccountingAgendaIndex(std::string_view code) {
    const auto at = std::find(kAccountingAgendas.begin(), kAccountingAgendas.end(), code);
    return at == kAccountingAgendas.end() ? 0 : static_cast<int>(at - kAccountingAgendas.begin()) + 1;
}

std::string NextEntryNumber(std::string_view number) {
    const std::string n = FitText(number, 8);
    const int a = StrToIntLoose(n.substr(2, 4));
    const int b = StrToIntLoose(n.substr(6, 2));
    const int c = b + 1 > 99 ? 101 : b + 1;
    return n.substr(0, 2) + FormatNumZero("@@@@@@", static_cast<long double>(a) * 100 + c);
}

// An entry of amount zero is a cancelled one and is left out, as is the agenda SA. The sums are
// rounded after every addition, not once at the end.
SideTotals SideTotalsOf(const std::vector<tAccountingEntry>& entries) {
    SideTotals t;
    for (const tAccountingEntry& e : entries) {
        if (!IsNonZero(Curr::FromRaw(e.amount).ToLongDouble()) || e.agenda.view() == "SA") continue;
        if (CountsOnSide(e.debitAccount)) t.debit = RoundedAdd(t.debit, e.amount);
        if (CountsOnSide(e.creditAccount)) t.credit = RoundedAdd(t.credit, e.amount);
    }
    return t;
}

// Only the window built without a name gets the tool menu; a derived window such as TfUp passes
// its name to the other constructor and sets up its own popup.
TfUc::TfUc() : TfSoub("fUc") { SetUpToolMenu(); }

TfUc::TfUc(std::string name) : TfSoub(std::move(name)) {}

TfUc& fUc() {
    static TfUc window;
    return window;
}

// Starts the reused window afresh: the settings are read, the totals and the seed are reset, and
// only then are the fields declared, the buffers attached and the file set up. The agenda comes
// from the first two characters of the name, so uc01.dta gives UC. A text mode outside 1 to 4
// becomes 1, which opens no list for the text field.
void TfUc::OpenEntries(std::string_view seed, std::string_view file) {
    textMode_ = StrToIntLoose(ParGet(DataPath("par\\dphint.par"), "UP DoTextu"));
    if (textMode_ < 1 || textMode_ > 4) textMode_ = 1;
    seed_ = FitText(seed, 8);
    file_ = std::string(file);
    year_ = Settings().AccountingYear.substr(0, 2);
    period_ = Settings().AccountingPeriod.substr(0, 2);
    std::string_view name = file;
    if (name.starts_with('=')) name.remove_prefix(1);
    windowAgenda_ = FitText(UpperCz(name.substr(0, 2)), 2);
    lastAgenda_ = windowAgenda_;
    totals_ = {};
    saldoFile_.clear();

    DeclareFields(kEntryWindowFields);
    UseRecordBuffers(rec_, shown_);
    TitlesGiven = true;
    ColumnCount = 12;
    // Short titles, each column as wide as its field (column i shows field
    // i + 1: the agenda is not listed).
    ColumnTitles = {"", "Předpis"_cp, "Ř."_cp, "Text", "Účet MD"_cp, "Stř."_cp, "Zakázka MD"_cp,
                    "Účet D"_cp, "Stř."_cp, "Zakázka D"_cp, "Částka"_cp, "Datum", "Párování"_cp};
    for (int i = 1; i < static_cast<int>(ColumnTitles.size()); ++i) {
        const std::size_t width = static_cast<std::size_t>(TfSoub::FieldColumnChars(i + 1));
        ColumnTitles[static_cast<std::size_t>(i)] =
            FitText(ColumnTitles[static_cast<std::size_t>(i)], std::max(width, ColumnTitles[static_cast<std::size_t>(i)].size()));
    }
    Setup({.file = file_,
           .listCaption = " Účetní zápisy "_cp,
           .listKeyLine = " Mezera=Oprava  F1=Help  F4=Přidej  ^F4=Vlož před záznam  F8=Zruš  ^F8=Zruš_označené "_cp +
                          "Esc=Konec  F10=Menu ",
           .editCaption = " Účetní zápis "_cp,
           .editKeyLine = " F1=help  >Enter=číselník,Dal-MD  Esc=ven F2-Zápis "_cp,
           .list = {1, 2, 80, 24},
           .edit = {10, 4, 75, 20},
           .startRow = 99999});
    SetCaption(" Účetní zápisy "_cp);
    PackFields();
    // The field values just packed into rec_ are what a new entry starts from.
    template_ = rec_;
    ChangedFlag = false;
}

std::vector<tAccountingEntry> TfUc::Entries() {
    std::vector<tAccountingEntry> out;
    out.reserve(static_cast<std::size_t>(RowCount > 0 ? RowCount : 0));
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        out.push_back(rec_);
    }
    return out;
}

// Reads the rows through rec_, which is left holding the last of them: a caller that needs the
// current row has to read it again. An empty file or range leaves the totals at zero.
void TfUc::ComputeSideTotals(int first, int last) {
    totals_ = {};
    if (RowCount < 1 || last < first) return;
    std::vector<tAccountingEntry> rows;
    for (int n = first; n <= last; ++n) {
        ReadRecord(n);
        rows.push_back(rec_);
    }
    totals_ = SideTotalsOf(rows);
}

std::string TfUc::Money(std::int64_t raw) const { return FormatCurrMask(kBrowseAmountMask, Curr::FromRaw(raw)); }

bool TfUc::CheckBalance() {
    if (RowCount < 1) return true;
    ComputeSideTotals(1, RowCount);
    if (!IsNonZero(Curr::FromRaw(totals_.Difference()).ToLongDouble())) return true;
    AskValues(40, 10, NoHelp, {"Rozdíl MD-Dal "_cp, Money(totals_.Difference())}, "Rozdíl MD-DAL"_cp);
    return false;
}

void TfUc::FormatRow() {
    TfSoub::FormatRow();
    // The agenda is not listed.
    if (ColumnTexts.size() > 1) ColumnTexts.erase(ColumnTexts.begin() + 1);
}

void TfUc::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text.clear();
    // Starts at 1 because index 0 is no column, just as the first title is blank.
    for (int c = 1; c <= ColumnCount && c < static_cast<int>(ColumnTexts.size()); ++c) {
        if (c > 1) text += ' ';
        text += ColumnTexts[static_cast<std::size_t>(c)];
    }
}

// Steps 1 and 2 of a new entry: the totals, the agenda of the current row
// and the template numbered from the seed.
void TfUc::Propose() {
    // The totals come first because they overwrite rec_; the current row is then read for its
    // agenda, and only after that does the template take the buffer over.
    if (RowCount > 0) {
        ComputeSideTotals(1, RowCount);
        if (CurrentRow >= 1) {
            ReadRecord(CurrentRow);
            windowAgenda_ = rec_.agenda.str();
        }
    }
    rec_ = template_;
    rec_.prescriptionNo = seed_.substr(0, 6);
    rec_.lineNo = seed_.substr(6, 2);
    rec_.agenda = windowAgenda_;
    lastAgenda_ = rec_.agenda.str();
}

void TfUc::NewRecord(int code) {
    Propose();
    TfSoub::NewRecord(code);
    // The flag is false for an entry that comes to stand and true for one that is replaced or
    // deleted.
    if (!Cancelled()) PostSaldo(rec_, false);
    // Confirmed or not, the seed moves on from the number in the buffer.
    seed_ = NextEntryNumber(rec_.prescriptionNo.str() + rec_.lineNo.str());
}

void TfUc::KeyCtrlF4(int) {
    Propose();
    if (!FileName.empty() && !ParGet("par\\zakakt.par", FileName).empty()) NewAllowed = false;
    if (NewAllowed && CurrentRow >= 1 && RowCount >= 1) {
        const int at = CurrentRow;
        EditExisting = false;
        UnpackRecord();
        EditWindow();
        EditExisting = true;
        if (!Cancelled()) {
            PackFields();
            // Kept apart because ShiftDownFrom uses rec_ for its copying. The shift leaves row
            // `at` standing twice, and the new entry then takes the upper place.
            const tAccountingEntry added = rec_;
            PostSaldo(added, false);
            ShiftDownFrom(at);
            rec_ = added;
            WriteRecord(at);
            ChangedFlag = true;
            ReopenFile();
            GoToRow(at, static_cast<int>(RowPlacement::kKeepGridRow));
        }
    }
    seed_ = NextEntryNumber(rec_.prescriptionNo.str() + rec_.lineNo.str());
    Redraw();
}

void TfUc::ShiftDownFrom(int at) {
    // From the last row up to `at`, each entry is copied one row down (the
    // last one appended): row `at` then stands twice.
    ReadRecord(RowCount);
    AppendRecord(0);
    // Going upwards keeps a row from being overwritten before it is copied. Rows A B C D with `at`
    // = 2 become A B C D D by the append, then A B C C D and A B B C D. When `at` was the last
    // row, the append is enough and the loop does not run.
    for (int n = RowCount - 1; n > at; --n) {
        ReadRecord(n - 1);
        WriteRecord(n);
    }
}

void TfUc::ShowOrder4(int) {
    if (CurrentRow < 1 || RowCount < 1) return;
    const int at = CurrentRow;
    ShiftDownFrom(at);
    ChangedFlag = true;
    GoToRow(at, static_cast<int>(RowPlacement::kKeepGridRow));
    Redraw();
}

void TfUc::EditRecord() {
    if (CurrentRow < 1 || RowCount < 1) return;
    ReadRecord(CurrentRow);
    lastAgenda_ = rec_.agenda.str();
    ComputeSideTotals(1, RowCount);
    // Read again, as summing left the last row in rec_.
    ReadRecord(CurrentRow);
    const tAccountingEntry before = rec_;
    TfSoub::EditRecord();
    // An edit that changed no byte posts nothing; otherwise the old state is taken back before the
    // new one is posted.
    if (!Cancelled() && std::memcmp(&before, &rec_, sizeof rec_) != 0) {
        PostSaldo(before, true);
        PostSaldo(rec_, false);
    }
}

void TfUc::DeleteRecord(int) {
    if (CurrentRow < 1 || RowCount < 1) return;
    ReadRecord(CurrentRow);
    // Has to come before the amount is cleared, so that it is posted with its real value. The row
    // itself stays in the file with amount zero, which is how a cancelled entry is known.
    PostSaldo(rec_, true);
    rec_.amount = 0;
    lastAgenda_ = rec_.agenda.str();
    WriteRecord(CurrentRow);
    ChangedFlag = true;
    Redraw();
}

void TfUc::KeyCtrlF8(int) {
    if (MarkedCount <= 0) return;
    // The rows keep their places while they are cleared, so the marked row numbers stay right
    // through the loop.
    for (const ShownRow row : MarkedRows()) {
        ReadRecord(row.n);
        rec_.amount = 0;
        WriteRecord(row.n);
    }
    ClearMarks();
    ChangedFlag = true;
    Redraw();
}

void TfUc::ExportproPAP1Click() {
    std::vector<tAccountingEntry> marked;
    for (const ShownRow row : MarkedRows()) {
        ReadRecord(row.n);
        marked.push_back(rec_);
    }
    if (!ExportEntriesForPap(marked)) return;
    ClearMarks();
    Redraw();
}

void TfUc::KeyF5(int) {
    // The browsed file itself is listed.
    PrintUnattachedEntries(file_);
    Redraw();
}

void TfUc::Help(int) { ShowHelpTopic("uz\\uz", "Opravy"); }

// Checks a field as it is left. The checks work on a copy that they may change, and the result
// goes back both to the text and to the editor. The flag in FieldInvalid is cleared first, so that
// a corrected value does not stay marked.
void TfUc::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    // A text the field's type refused is back as it was, flagged.
    if (FieldRefused(field)) return;
    FieldInvalid[field] = 0;
    if (IsAccountField(field)) {
        if (text != kNoAccount) {
            std::string account = text;
            if (CheckAccount(account)) FieldInvalid[field] = 1;
            text = account;
            SetFieldEditText(field, text);
        }
    } else if (IsCentreField(field)) {
        const std::string account = FieldEditText(SideAccountField(field));
        // A centre has no meaning without an account on its side, so whatever was typed is
        // replaced by the empty centre.
        if (account == kNoAccount) {
            text = kNoCentre;
            SetFieldEditText(field, text);
        } else {
            std::string centre = text;
            if (CheckCentre(account, centre)) FieldInvalid[field] = 1;
            text = centre;
            SetFieldEditText(field, text);
        }
    } else if (field == kDateField) {
        const std::string date = ParseDate6(text);  // DDMMYY
        if (date.size() == 6 && date.front() != ' ') {
            text = DateWithDots(date);
            SetFieldEditText(field, text);
            // The date is DDMMYY, so the year stands at position 4 and the month, compared with
            // the period, at 2. A mismatch is only reported and does not mark the field invalid;
            // an empty setting turns its check off.
            if (!year_.empty() && year_ != date.substr(4, 2))
                ShowMessage("Neodpovídá účetní rok :"_cp + year_ + ":" + date.substr(4, 2) + ":");
            if (!period_.empty() && period_ != date.substr(2, 2))
                ShowMessage("Neodpovídá účetní období :"_cp + period_ + ":" + date.substr(2, 2) + ":");
        }
    }
    ShowDerived(field, text);
}

void TfUc::FieldAccepted(int field, std::string& text) {
    TfSoub::FieldAccepted(field, text);
    // Keeps the caller's text and the editor in step, as both are read later.
    const auto take = [&](const std::string& value) {
        text = value;
        SetFieldEditText(field, text);
    };
    if (field == kTextField) {
        if (textMode_ == 2) {
            TfTXT1& list = fTXT1();
            list.OpenList("txt1.dta", "Text");
            list.ShowModal();
            if (!list.Cancelled() && list.GetCurrentRow() > 0) take(list.ChosenText());
            list.Finish();
        } else if (textMode_ == 3) {
            TfOrg& list = fOrg();
            list.OpenList();
            list.ShowModal();
            if (!list.Cancelled() && list.GetCurrentRow() > 0) {
                list.ReadRecord(list.GetCurrentRow());
                take(list.Partner().adr1.str());
            }
            list.Finish();
        } else if (textMode_ == 4) {
            TfCis11& list = fCis11();
            list.OpenList();
            list.ShowModal();
            std::optional<tPrePosting> chosen;
            if (!list.Cancelled() && list.GetCurrentRow() > 0) {
                list.ReadRecord(list.GetCurrentRow());
                chosen = list.Record();
            }
            list.Finish();
            // Called after Finish on a copy of the record, so the list is closed by the time an
            // override such as that of TfUp rewrites the document.
            if (chosen) PrePostingChosen(*chosen, text);
        }
    } else if (IsAccountField(field)) {
        std::string account = text;
        PickAccount(account);
        take(account);
    } else if (IsCentreField(field) || IsOrderField(field)) {
        if (FieldEditText(SideAccountField(field)) != kNoAccount) {
            std::string code = text;
            if (IsCentreField(field))
                PickCentre(code);
            else
                PickActivity(code);
            take(code);
        }
    } else if (field == kAmountField) {
        std::int64_t proposal = totals_.Difference();
        // The proposal is what would balance the file. With debit 300.00 and credit 500.00 the
        // difference is -200.00; an entry without a credit account can only add to debit, so
        // 200.00 is proposed. With a credit account the negative amount stays.
        if (proposal < 0 && FieldEditText(kCreditAccountField) == kNoAccount) proposal = -proposal;
        take(FormatCurrMask("### ### ###.##-", Curr::FromRaw(proposal)));
    } else if (field == kDateField) {
        std::string picked;
        fKalendar().DejDatum(ParseDate6(text), picked);
        if (!picked.empty()) take(picked);
    } else if (field == kPairingField) {
        const int choice =
            ChooseFromList(10, 10, NoHelp, {"Do příjemek-výdejek"_cp, "Do přijatých faktur"_cp}, "Párovací údaj"_cp);
        const auto& pick = choice == 1 ? handover::kPickStockDocument : handover::kPickReceivedInvoice;
        if (choice == 1 || choice == 2) {
            // The pickers are looked up at run time, so a program without the module gets a
            // message instead. An empty result leaves the field as it was.
            if (const auto* run = Modules().Find(pick); run && *run) {
                const std::string picked = (*run)();
                if (!picked.empty()) take(picked.substr(0, 10));
            } else {
                ShowMessage(NotAvailableText(choice == 1 ? "Do příjemek-výdejek"_cp : "Do přijatých faktur"_cp));
            }
        }
    }
    ShowDerived(field, text);
    // A value picked from a list goes through the same checks as a typed one.
    FieldExit(field, text);
}

// Fills the editors and not the record, so the values can still be changed before the entry is
// written. TfUp calls this first and then adds the lines of the further pairs.
void TfUc::PrePostingChosen(const tPrePosting& p, std::string& text) {
    text = p.text.str();
    SetFieldEditText(kTextField, text);
    // Only the first pair fills the entry.
    SetFieldEditText(kDebitAccountField, p.pairs[0].debitAccount.str());
    SetFieldEditText(kDebitCentreField, p.pairs[0].debitCentre.str());
    SetFieldEditText(kCreditAccountField, p.pairs[0].creditAccount.str());
    SetFieldEditText(kCreditCentreField, p.pairs[0].creditCentre.str());
}

void TfUc::ShowDerived(int field, std::string& text) {
    // The resident look-ups open on first use and stay open until the
    // caller closes them (CloseLookupsAndFlush).
    const auto accountName = [](std::string_view account) {
        TfCis10& chart = fCis10();
        chart.OpenList();
        std::string name = chart.AccountName(account);
        chart.Finish();
        // An unknown account gives thirty blanks, so a blank first character tells the order
        // branch below that there is no such account.
        return name.empty() || name.front() == ' ' ? Spaces(30) : FitText(name, 30);
    };
    if (IsAccountField(field)) {
        SetFieldNote(field, accountName(text));
    } else if (IsCentreField(field)) {
        TfCis30& centres = fCis30();
        centres.OpenList();
        SetFieldNote(field, centres.FindCentre(text) < 0 ? Spaces(30) : centres.CentreName(text));
        centres.Finish();
    } else if (IsOrderField(field)) {
        std::string name = Spaces(30);
        if (accountName(FieldEditText(SideAccountField(field))).front() != ' ') {
            TfCis36& orders = fCis36();
            orders.OpenList();
            name = orders.JobName(text);
            orders.Finish();
            name = name.empty() || name.front() == ' ' ? Spaces(30) : FitText(name, 30);
        }
        SetFieldNote(field, name);
    } else if (field == kAmountField) {
        // The notes beside the amount, date and pairing fields carry the debit, credit and
        // difference. They show totals_ as last computed and do not follow what is being typed.
        SetFieldNote(field, Money(totals_.debit) + " Má dáti"_cp);
    } else if (field == kDateField) {
        // A blank date is replaced by today's, even when the notes are only being drawn.
        if (CutBlanksRight(text).empty()) {
            text = TodayText();
            SetFieldEditText(field, text);
        }
        SetFieldNote(field, Money(totals_.credit) + " Dal");
    } else if (field == kPairingField) {
        SetFieldNote(field, Money(totals_.Difference()) + " Rozdíl"_cp);
    }
}

void TfUc::PrepareEditWindow() {
    TfSoub::PrepareEditWindow();
    // Without this the names and sums would appear only as the fields are visited.
    ShowDerivedOfEveryField();
}

}  // namespace zido

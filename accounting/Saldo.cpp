// The saldo items and their correction window.
#include "accounting/Saldo.h"

#include <algorithm>
#include <cstring>

#include "accounting/EntryTools.h"
#include "closing/ClosingFiles.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Lookups.h"
#include "services/common/dates.h"
#include "services/common/jobstore.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/records/RecordTable.h"
#include "ui/base/PopupItems.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"

namespace zido {

namespace {

// Builds open items from accounting entries and lets the user correct them in a window. PostSaldo
// loads the saldo accounts, has BuildSaldoRecord try the credit and then the debit side of an
// entry, and appends each resulting item to the saldo file. TfSA works on such a file: OpenItems
// must succeed before the window is shown, and rec_ is the buffer shared by reading, editing and
// writing. Setting changed_ makes the next WriteRecord mark the item's text. SaldoPairing is the
// common rule for the pairing data, both for posted items and for corrected ones.
constexpr std::string_view kSaldoItemAgenda = "SA";
constexpr std::string_view kSaldoAmountMask = "### ### ###.##-";
constexpr int kMostSaldoAccounts = 999;
// The period "Oprav uc.obd." repairs, and what it becomes.
constexpr std::string_view kWrongPeriod = "3406", kRepairedPeriod = "1206";

// Takes raw units of 0.0001, so 1234.50 comes in as 12345000.
std::string SaldoMoney(std::int64_t raw) { return FormatCurrMask(kSaldoAmountMask, Curr::FromRaw(raw)); }

// The amount mask groups thousands with blanks, which must go before the text is read as a number:
// "1 250.00" becomes "1250.00".
std::string AmountDigits(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

std::string NextSaldoNumber(std::string_view number) {
    // The rule of the entries' numbers.
    return NextEntryNumber(number);
}

const SaldoAccount* SaldoAccounts::Find(std::string_view account) const {
    // Binary search, valid only while the accounts stay sorted by account as LoadSaldoAccounts
    // leaves them. lower_bound may stop at the next larger account, hence the comparison for
    // equality. The pointer goes into the vector and ends with it.
    const auto at = std::lower_bound(accounts.begin(), accounts.end(), account,
                                     [](const SaldoAccount& a, std::string_view key) { return a.account < key; });
    return at != accounts.end() && at->account == account ? &*at : nullptr;
}

SaldoAccounts LoadSaldoAccounts() {
    SaldoAccounts saldo;
    std::string year = JobGetIn(DataPath(""), "UCROK");
    // With "26" in UCROK and "08" in UCDAT the period is "2608".
    saldo.period = FitText(year.empty() ? std::string("O7") : year, 2) + FitText(JobGetIn(DataPath(""), "UCDAT"), 2);
    std::vector<tAccount> chart;
    // When the chart can't be read the result has its period but no accounts, so BuildSaldoRecord
    // finds nothing and no item is made.
    if (Status s = ReadRecords(DataPath("CI10.DTA"), chart); !s) {
        ShowMessage(s.error());
        return saldo;
    }
    for (const tAccount& a : chart) {
        // An empty mark becomes a blank, which the range check below rejects. The mark '0' passes:
        // it is a saldo account with pairing length 0, not an ordinary account.
        const char type = a.openItemsMark.view().empty() ? ' ' : a.openItemsMark.view().front();
        if (type < '0' || type > '5') continue;
        if (static_cast<int>(saldo.accounts.size()) >= kMostSaldoAccounts) {
            BeepMessage("Více jak "_cp + IntToStrWidth(1000, 5) + " saldokontních účtů v čís. 10"_cp);
            WriteProtocol("Přetečení počtu účtů"_cp);
            break;
        }
        saldo.accounts.push_back({a.account.str(), type - '0'});
    }
    // Find needs this order. The sort is stable, so of two entries with the same account the one
    // earlier in the chart stays in front and is the one found.
    std::stable_sort(saldo.accounts.begin(), saldo.accounts.end(),
                     [](const SaldoAccount& a, const SaldoAccount& b) { return a.account < b.account; });
    return saldo;
}

// Prefix "12345", n 3 and pairing data "000001234567890" give "12300" + "1234567890". A length
// above 5 counts as 5, and a prefix shorter than n is filled up with zeros.
std::string SaldoPairing(std::string_view prefix, int n, std::string_view pairing) {
    std::string head = n > 0 ? std::string(prefix.substr(0, std::min<std::size_t>(static_cast<std::size_t>(n), 5))) : "";
    head.resize(5, '0');
    // Blanks inside the prefix become zeros as well, so a centre "12   " with n 3 gives "12000".
    std::replace(head.begin(), head.end(), ' ', '0');
    // Filled to 15 characters first, so that cutting at position 5 is valid for short or empty
    // pairing data too.
    const std::string old = FitText(pairing, 15);
    return head + old.substr(5);
}

bool BuildSaldoRecord(const tAccountingEntry& entry, int side, const SaldoAccounts& saldo, tSaldoItem& item) {
    tAccountingEntry e = entry;
    // After the swap the account in question stands in the credit fields for either side, so the
    // lookup and the pairing below read only those. The side field keeps which one it was.
    if (side == 2) {
        std::swap(e.debitAccount, e.creditAccount);
        std::swap(e.debitCentre, e.creditCentre);
        std::swap(e.debitOrder, e.creditOrder);
    }
    const SaldoAccount* account = saldo.Find(e.creditAccount.view());
    // The caller's item is left untouched when there is nothing to build.
    if (account == nullptr) return false;
    item = {};
    // Copies agenda to date in one block. This relies on both records having the same packed
    // layout up to pairingData, so a field added or resized in front of it must change in both.
    std::memcpy(reinterpret_cast<char*>(&item), &e, offsetof(tSaldoItem, pairingData));
    // The five zeros push the entry's own pairing data to position 6, where SaldoPairing keeps it;
    // without them its first five characters would be overwritten.
    item.pairingData = SaldoPairing(e.creditCentre.view(), account->pairingLength, "00000" + e.pairingData.str());
    item.period = FitText(saldo.period, 4);
    item.side = static_cast<std::uint8_t>(side == 2 ? 2 : 1);
    return true;
}

void TfUc::PostSaldo(const tAccountingEntry& entry, bool negated) {
    // An empty file name means that posting to the saldo is switched off.
    if (saldoFile_.empty()) return;
    // The chart as it is now: an account marked for open items since the
    // last entry counts at once.
    const SaldoAccounts saldo = LoadSaldoAccounts();
    tAccountingEntry e = entry;
    // Items are only appended here, never taken out, so a negated posting offsets an earlier one:
    // 100.00 and -100.00 add up to zero.
    if (negated) e.amount = -e.amount;
    tRecordTable items;
    ShowFailures(items.Open(saldoFile_, {.recordSize = sizeof(tSaldoItem)}));
    // One entry gives no item, one or two, depending on which of its two accounts are saldo
    // accounts.
    for (int side : {1, 2}) {
        tSaldoItem item;
        if (!BuildSaldoRecord(e, side, saldo, item)) continue;
        if (Result<std::int32_t> row = items.Append(RecordBytes(item)); !row.ok()) ShowMessage(row.error());
    }
    ShowFailures(items.Close());
}

// ---- The correction window ----

TfSA::TfSA() : TfSoub("fSA") {
    SetUpPopupItems(PopupMenu1, {{"a1", "Opis", {}},
                                 {"b1", "Převeď na EURa"_cpv, [this] { b1Click(); }},
                                 {"c1", "Oprav uc.obd."_cpv, [this] { c1Click(); }}});
    for (std::string_view name : {"b1", "c1"})
        if (forms::MenuItem* item = PopupMenu1.Find(name)) item->SetEnabled(false);
}

TfSA& fSA() {
    static TfSA window;
    return window;
}

bool TfSA::OpenItems(const SaldoSetup& setup) {
    // Checked before any member changes, so a refused file leaves the window's state as it was.
    if (!WholeRecordsOrTold(setup.file, sizeof(tSaldoItem))) return false;
    // Eight characters are needed: NewRecord cuts the number into a document of 6 and a line of 2.
    next_ = FitText(setup.next, 8);
    period_ = FitText(setup.period, 4);
    pairingLength_ = 0;
    changed_ = false;
    DeclareFields(kSaldoItemFields);
    UseRecordBuffers(rec_, shown_);
    TitlesGiven = true;
    ColumnCount = 13;
    // Index 0 is unused. The order must match the texts set in FormatRow and the cases of
    // ColumnOrderKey.
    ColumnTitles = {"", "Ag", "Účet D"_cp, "Stř."_cp, "Párování"_cp, "Předpis"_cp, "Ř."_cp, "Str.", "Částka"_cp,
                    "Text", "Obd.", "Datum", "Účet MD"_cp, "Stř."_cp};
    const int widths[] = {0, 2, 6, 5, 10, 6, 2, 4, 15, 30, 4, 8, 6, 5};
    // A title longer than its column is kept whole: "Předpis" stays uncut over a width of 6.
    for (std::size_t i = 1; i < ColumnTitles.size(); ++i)
        ColumnTitles[i] = FitText(ColumnTitles[i], std::max<std::size_t>(static_cast<std::size_t>(widths[i]), ColumnTitles[i].size()));
    const std::string caption = "SALDOKONTO NEPÁRY OPRAVY"_cp;
    Setup({.file = setup.file,
           .listCaption = caption,
           .listKeyLine = " Mezera=Oprava  F1=Help  F4=Přidej  F5=Záměna účtu  F8=Zruš  Ins=Označ  Esc=Konec "_cp,
           .editCaption = " Saldokontní položka "_cp,
           .editKeyLine = " F1=help  >Enter=číselník  Esc=ven F2-Zápis "_cp,
           .list = {1, 2, 80, 24},
           // The fifteen rows of an item, the sums and the key line on a
           // screen of 80 x 24.
           .edit = {8, 2, 76, 19},
           .startRow = 99999});
    SetCaption(caption);
    PackFields();
    template_ = rec_;
    // The window object lives as long as the program, so the two commands may still be enabled
    // from an earlier use.
    for (std::string_view name : {"b1", "c1"})
        if (forms::MenuItem* item = PopupMenu1.Find(name)) item->SetEnabled(false);
    return true;
}

// Rows count from 1. Each read goes through rec_, which holds the last item afterwards.
std::vector<tSaldoItem> TfSA::Items() {
    std::vector<tSaldoItem> out;
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        out.push_back(rec_);
    }
    return out;
}

// Expects the items in the order Items gave them, as element i is written to row i + 1. changed_
// is not set here, so these bulk changes put no mark in the texts.
void TfSA::SetBack(const std::vector<tSaldoItem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        rec_ = items[i];
        WriteRecord(static_cast<int>(i) + 1);
    }
    ChangedFlag = true;
}

void TfSA::FormatRow() {
    TfSoub::FormatRow();
    const tSaldoItem& s = *reinterpret_cast<const tSaldoItem*>(DisplayBuffer().data());
    // Filled to 15 so that the cut at 5 below is valid for short data.
    const std::string pairing = FitText(s.pairingData.view(), 15);
    // The columns of a row: agenda, saldo account, credit centre, the own
    // part of the pairing data, document, line, side, amount, text, period,
    // date, debit account and centre.
    ColumnTexts = {"",
                   FitText(s.agenda.view(), 2),
                   FitText(s.creditAccount.view(), 6),
                   FitText(s.creditCentre.view(), 5),
                   pairing.substr(5),
                   FitText(s.prescriptionNo.view(), 6),
                   FitText(s.lineNo.view(), 2),
                   s.side == 2 ? "MD: " : "DAL:",
                   SaldoMoney(s.amount),
                   FitText(s.text.view(), 30),
                   FitText(s.period.view(), 4),
                   DateWithDots(FitText(s.date.view(), 6)),
                   FitText(s.debitAccount.view(), 6),
                   FitText(s.debitCentre.view(), 5)};
}

void TfSA::RowText(int row, std::string& text) {
    ReadRow(row);
    FormatRow();
    text.clear();
    for (std::size_t c = 1; c < ColumnTexts.size(); ++c) {
        if (c > 1) text += ' ';
        text += ColumnTexts[c];
    }
}

// The mark is a '*' over the 28th character of the text, and the fill to 30 makes sure that
// position exists. The flag is cleared at once, so it marks a single write; whoever wants a mark
// sets changed_ right before.
void TfSA::WriteRecord(int n) {
    if (changed_) {
        std::string text = FitText(rec_.text.view(), 30);
        text[27] = '*';
        rec_.text = text;
        changed_ = false;
    }
    TfSoub::WriteRecord(n);
}

void TfSA::NewRecord(int code) {
    // A new item starts from the last one accepted, so repeated values need not be typed again;
    // number, agenda, period and side are then set afresh.
    rec_ = template_;
    rec_.prescriptionNo = next_.substr(0, 6);
    rec_.lineNo = next_.substr(6, 2);
    rec_.agenda = kSaldoItemAgenda;
    rec_.period = period_;
    rec_.side = AskYesNo(10, 10, "Účování na straně Má dáti ?"_cp) ? 2 : 1;
    changed_ = true;
    TfSoub::NewRecord(code);
    if (!Cancelled()) template_ = rec_;
    // A cancelled entry may not have reached WriteRecord, and the flag left set would mark the
    // next item written.
    changed_ = false;
    // Counted from the number in rec_, so a number typed over by the user continues the series
    // from there.
    next_ = NextSaldoNumber(rec_.prescriptionNo.str() + rec_.lineNo.str());
}

void TfSA::EditRecord() {
    if (CurrentRow < 1 || RowCount < 1) return;
    ReadRecord(CurrentRow);
    // The edit works in rec_ itself, so the old values have to be copied first for the comparison.
    const tSaldoItem before = rec_;
    // Marked as the edit ends: the framework writes the item with the mark.
    TfSoub::EditRecord();
    // Changes to the text, date, period, side or the debit fields alone set no mark.
    const bool moved = before.prescriptionNo != rec_.prescriptionNo || before.creditAccount != rec_.creditAccount ||
                       before.creditCentre != rec_.creditCentre || before.lineNo != rec_.lineNo ||
                       before.amount != rec_.amount || before.pairingData != rec_.pairingData;
    if (!Cancelled() && moved) {
        changed_ = true;
        WriteRecord(CurrentRow);
        Redraw();
    }
}

// The row stays in the file: the first character of its number becomes '?', so "SA0001" turns into
// "?A0001", and the text gets the change mark.
void TfSA::DeleteRecord(int) {
    if (CurrentRow < 1 || RowCount < 1) return;
    ReadRecord(CurrentRow);
    std::string number = FitText(rec_.prescriptionNo.view(), 6);
    number[0] = '?';
    rec_.prescriptionNo = number;
    changed_ = true;
    WriteRecord(CurrentRow);
    ChangedFlag = true;
    Redraw();
}

void TfSA::Help(int) { ShowHelpTopic("uz\\uz", "Opravy nepárů"_cp); }

// Opens the shared chart window for the lookup and finishes it on each path. The negative results
// keep a missing account and an ordinary one apart from the valid length 0.
int TfSA::PairingLength(std::string_view account) {
    TfCis10& chart = fCis10();
    chart.OpenList();
    int n = -1;
    if (chart.FindAccount(account) > 0) {
        chart.ReadRecord(chart.FindAccount(account));
        const std::string_view mark = chart.Record().openItemsMark.view();
        n = mark.empty() || mark.front() == ' ' ? -2 : std::max(0, mark.front() - '0');
    }
    chart.Finish();
    return n;
}

void TfSA::KeyF5(int) {
    if (!AskValues(10, 10, NoHelp,
                   {" Zadejte účet, jímž se má zaměnit saldokontní účet v označených řádcích "_cp, "000000"},
                   "Záměna účtu"_cp))
        return;
    const std::string account = FitText(DialogResults(1), 6);
    // Looked up once before the loop, so a wrong account is refused before any row is changed.
    const int n = PairingLength(account);
    if (n == -1) {
        BeepMessage("Účet "_cp + account + " není v číselníku"_cp);
        return;
    }
    if (n == -2) {
        BeepMessage("Účet "_cp + account + " není saldokontní"_cp);
        return;
    }
    int count = 0;
    for (const ShownRow row : MarkedRows()) {
        ReadRecord(row.n);
        rec_.creditAccount = account;
        // The pairing length belongs to the new account, so the first five characters are built
        // again from the item's credit centre; the other ten stay.
        rec_.pairingData = SaldoPairing(rec_.creditCentre.view(), n, rec_.pairingData.view());
        changed_ = true;
        WriteRecord(row.n);
        ++count;
    }
    ClearMarks();
    ChangedFlag = true;
    ShowMessage("Saldokontní účet zaměněn u "_cp + IntToStrWidth(count, 6) + " položek"_cp);
    Redraw();
}

void TfSA::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    // A text the field's type refused is back as it was, flagged.
    if (FieldRefused(field)) return;
    // Clears the flag of an earlier attempt, so a corrected value is accepted.
    FieldInvalid[field] = 0;
    const auto refuse = [&](const std::string& message) {
        BeepMessage(message);
        FieldInvalid[field] = 1;
    };
    if (field == kPrescriptionField && text == "000000") {
        refuse("Chybné číslo účetního předpisu"_cp);
    } else if (field == kLineField && StrToIntLoose(text) == 0) {
        refuse("Chybné číslo řádku"_cp);
    } else if ((field == kDebitAccountField && text != kNoAccount) || field == kCreditAccountField) {
        // A debit account only has to exist in the chart, while the credit account must also be a
        // saldo account. Its length is kept for the pairing data.
        const int n = PairingLength(text);
        if (n == -1)
            refuse("Účet "_cp + text + " není v číselníku"_cp);
        else if (field == kCreditAccountField && n == -2)
            refuse("Účet "_cp + text + " není saldokontní"_cp);
        else if (field == kCreditAccountField)
            pairingLength_ = n;
    } else if ((field == kDebitCentreField || field == kCreditCentreField) && text != kNoCentre) {
        TfCis30& centres = fCis30();
        centres.OpenList();
        const bool missing = centres.FindCentre(text) < 0;
        centres.Finish();
        if (missing) refuse("Středisko "_cp + text + " není v čís. 30"_cp);
    } else if (field == kAmountField && !IsNonZero(StrToCurrLoose(AmountDigits(text)).ToLongDouble())) {
        refuse("Nulová částka"_cp);
    } else if (field == kDateField) {
        // Text that doesn't give a full six-character date is left as typed.
        const std::string date = ParseDate6(text);
        if (date.size() == 6 && date.front() != ' ') {
            text = DateWithDots(date);
            SetFieldEditText(field, text);
        }
    }
    if (field == kCreditAccountField || field == kCreditCentreField || field == kPairingField) {
        // The first five characters of the pairing data follow the saldo account.
        const std::string pairing =
            SaldoPairing(FieldEditText(kCreditAccountField), pairingLength_, FieldEditText(kPairingField));
        if (field == kPairingField) text = pairing;
        SetFieldEditText(kPairingField, pairing);
    }
    ShowDerived(field, text);
}

void TfSA::FieldAccepted(int field, std::string& text) {
    TfSoub::FieldAccepted(field, text);
    if (field == kDebitAccountField || field == kCreditAccountField) {
        // The pick may replace the text, so the field is set again from it.
        PickAccount(text);
        SetFieldEditText(field, text);
    } else if ((field == kDebitCentreField || field == kCreditCentreField) && !CutBlanks(text).empty()) {
        PickCentre(text);
        SetFieldEditText(field, text);
    } else if (field == kDateField) {
        const std::string date = ParseDate6(text);
        if (date.size() == 6 && date.front() != ' ') text = DateWithDots(date);
        SetFieldEditText(field, text);
    }
    ShowDerived(field, text);
}

void TfSA::PrepareEditWindow() {
    TfSoub::PrepareEditWindow();
    // The names, the side and the sums from the start, not only once their
    // fields are left.
    ShowDerivedOfEveryField();
}

void TfSA::ShowDerived(int field, std::string& text) {
    if (field == kDebitAccountField || field == kCreditAccountField) {
        TfCis10& chart = fCis10();
        chart.OpenList();
        SetFieldNote(field, FitText(chart.AccountName(text), 30));
        chart.Finish();
    } else if (field == kDebitCentreField || field == kCreditCentreField) {
        TfCis30& centres = fCis30();
        centres.OpenList();
        // Thirty blanks wipe the name left from a centre entered before.
        SetFieldNote(field, centres.FindCentre(text) < 0 ? Spaces(30) : centres.CentreName(text));
        centres.Finish();
    } else if (field == kSaldoSideField) {
        SetFieldNote(field, StrToIntLoose(text) == 2 ? " Má dáti"_cp : " Dal");
    } else if (field == kAmountField || field == kDateField || field == kPairingField) {
        // The sums of the items on each side.
        std::int64_t debit = 0, credit = 0;
        // The rows are read through the display buffer, not rec_, which holds the item being
        // edited.
        for (int n = 1; n <= RowCount; ++n) {
            ReadRow(n);
            const tSaldoItem& s = *reinterpret_cast<const tSaldoItem*>(DisplayBuffer().data());
            (s.side == 2 ? debit : credit) += s.amount;
        }
        if (field == kAmountField) SetFieldNote(field, SaldoMoney(debit) + " Má dáti"_cp);
        if (field == kDateField) SetFieldNote(field, SaldoMoney(credit) + " Dal");
        if (field == kPairingField) SetFieldNote(field, SaldoMoney(debit - credit) + " Rozdíl"_cp);
    }
}

// Returns a function that gives the sort key of a row. It reads each row into rec_, so the item
// held there before is replaced.
ItemText TfSA::ColumnOrderKey(int column) {
    if (column < 1 || column > 13) return {};
    return [this, column](std::int32_t row) {
        ReadRecord(row);
        const tSaldoItem& s = rec_;
        // The date as YYMMDD, the years 2000 to 2019 after 1999.
        std::string date = FitText(s.date.view(), 6);
        date = date.substr(4, 2) + date.substr(2, 2) + date.substr(0, 2);
        // As characters, 'O' comes after '9' and 'l' after 'O'. A date "150305" becomes "O50315"
        // and "150312" becomes "l20315", both behind "991231".
        if (date[0] == '0') date[0] = 'O';
        if (date[0] == '1') date[0] = 'l';
        std::string value;
        switch (column) {
            case 1: value = FitText(s.agenda.view(), 2); break;
            case 2: value = FitText(s.creditAccount.view(), 6); break;
            case 3: value = FitText(s.creditCentre.view(), 5); break;
            case 4: value = FitText(s.pairingData.view(), 15); break;
            case 5: value = FitText(s.prescriptionNo.view(), 6) + FitText(s.lineNo.view(), 2); break;
            case 6: value = FitText(s.lineNo.view(), 2); break;
            case 7: value = std::to_string(s.side); break;
            // Amounts as digits that sort as numbers.
            case 8: value = ZeroPadded(s.amount + 500000000000000000LL, 18); break;
            case 9: value = CzechSortKey(FitText(s.text.view(), 25)); break;
            case 10: value = FitText(s.period.view(), 4); break;
            case 11: value = date; break;
            case 12: value = FitText(s.debitAccount.view(), 6); break;
            default: value = FitText(s.debitCentre.view(), 5); break;
        }
        // The row number at the end keeps items of equal value in file order.
        return value.substr(0, 45) + ZeroPadded(row, 5);
    };
}

void TfSA::GridCtrlRightClick() {
    for (std::string_view name : {"b1", "c1"})
        if (forms::MenuItem* item = PopupMenu1.Find(name)) item->SetEnabled(true);
}

void TfSA::b1Click() {
    const long double rate = static_cast<long double>(Settings().EuroRate);
    // A zero rate leaves the amounts alone, as it can't be divided by. At a rate of 25 an amount
    // of 250.00 becomes 10.00.
    if (IsNonZero(rate)) {
        std::vector<tSaldoItem> items = Items();
        for (tSaldoItem& s : items)
            s.amount = RoundCurr2(Curr::From(Curr::FromRaw(s.amount).ToLongDouble() / rate)).raw;
        SetBack(items);
    }
    // Disabled after the run, since a second one would divide the converted amounts again.
    if (forms::MenuItem* item = PopupMenu1.Find("b1")) item->SetEnabled(false);
    ShowMessage("OK");
    Redraw();
}

void TfSA::c1Click() {
    std::vector<tSaldoItem> items = Items();
    // Touches just the items with that exact period, so running it again changes nothing.
    for (tSaldoItem& s : items)
        if (s.period.view() == kWrongPeriod) s.period = kRepairedPeriod;
    SetBack(items);
    if (forms::MenuItem* item = PopupMenu1.Find("c1")) item->SetEnabled(false);
    ShowMessage("OK");
    Redraw();
}

}  // namespace zido

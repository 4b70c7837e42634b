// The window of the states' rules: its pickers and checks, and the payment
// orders of the month's premiums.
#include "registers/MZStaty.h"

#include <cstring>

#include "platform/forms/keys.h"
#include "registers/BankKody.h"
#include "registers/Cis_stat.h"
#include "registers/KURSY.h"
#include "registers/Lookups.h"
#include "services/common/dates.h"
#include "services/common/identifiers.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"

namespace zido {

namespace {

// Field numbers are one-based positions in kStateRulesFields, so inserting or moving a field there
// shifts every number here, as well as kStateRulesColumnFields.
constexpr int kStateField = 1, kCurrencyOfState = 2, kRateField = 3;
constexpr int kSocialPostingField = 30, kHealthPostingField = 31;
constexpr int kPayerBankNameField = 32, kPayerAccountField = 33, kSocAccountField = 37, kHealthAccountField = 43;

// The same limit decides which items PreparePaymentOrder counts and which rows PrintPaymentOrder
// fills; the two must agree, or the single or bulk form would not match its rows.
constexpr long double kPaidAbove = 0.001L;

// A modal pick list: the row chosen with Enter, 0 after Esc.
int ChosenRow(TfRol& list) {
    if (list.ShowModal() != forms::ModalResult::kOk) return 0;
    // A current row below 0 becomes 0, so callers need only test for a row above 0.
    return std::max(list.GetCurrentRow(), 0);
}

// The mask is 16 characters long, the width of the amount column in the printed order; changing
// one means changing the other.
std::string Money(long double amount) { return FormatMaskZero("#### ### ###.##-", Real48(amount)); }

// A text in a cell of a width: cut or padded with blanks.
std::string Cell(std::string_view text, int width) { return PadText(text, 'L', ' ', width); }

// The box characters of the printed order (the DOS code page's).
constexpr char kV = '\xBA', kH = '\xCD', kTL = '\xC9', kTR = '\xBB', kBL = '\xC8', kBR = '\xBC', kv = '\xB3',
               kh = '\xC4', kLT = '\xC7', kRT = '\xB6';
constexpr int kOrderWidth = 79;

// The inner text keeps its leading blanks: a row whose first cells are
// empty stays in its columns.
std::string InFrame(std::string_view inner) {
    // The inner text is cut or padded to 77 characters, so with both borders each row is exactly
    // 79 wide and the right edge stays in line.
    std::string row(inner.substr(0, kOrderWidth - 2));
    row.resize(kOrderWidth - 2, ' ');
    return kV + row + kV;
}
std::string Rule(char left, char fill, char right) { return left + std::string(kOrderWidth - 2, fill) + right; }

}  // namespace

std::vector<PaymentItem> StatePaymentItems(const tStateRules& s, int rows) {
    // One slot more than the configured rows: 10 rows give 11 slots, and those left unfilled are
    // printed as blank lines of a bulk order.
    std::vector<PaymentItem> items(static_cast<std::size_t>(rows) + 1);
    const long double rate = static_cast<long double>(s.rate) == 0 ? 1 : static_cast<long double>(s.rate);
    std::size_t slot = 0;
    const long double social = static_cast<long double>(s.empSocialAmount) + static_cast<long double>(s.erSocialAmount);
    const long double health = static_cast<long double>(s.empHealthAmount) + static_cast<long double>(s.erHealthAmount);
    // Slots fill from the front without gaps: with no social premium the health insurer takes slot
    // 0. For example, 1000 from the employee and 2500 from the employer at a rate of 25 give one
    // item of 140.
    if (social > 0 && slot < items.size())
        items[slot++] = {s.socAccount.str(), s.socBankCode.str(), s.socVariableSymbol.str(),
                         s.socConstantSymbol.str(), std::string(10, ' '), social / rate};
    if (health > 0 && slot < items.size())
        items[slot++] = {s.healthAccount.str(), s.healthBankCode.str(), s.healthVariableSymbol.str(),
                         s.healthConstantSymbol.str(), std::string(10, ' '), health / rate};
    return items;
}

std::string OrderVariableSymbol(std::string_view symbol, std::string_view period) {
    const std::string text = CutBlanks(symbol);
    if (text.empty()) return PadText("9", 'L', ' ', 10);
    // For a period starting with "03" the result is "   0003   ", ten characters like the padded
    // "9" above.
    if (text.front() == 'D') return "   00" + std::string(period.substr(0, 2)) + "   ";
    return std::string(symbol);
}

PaymentOrder PreparePaymentOrder(std::vector<PaymentItem> items, std::string_view period) {
    PaymentOrder order;
    for (PaymentItem& item : items) {
        // Empty slots get the symbol "9" here too; it never reaches paper, because rows at or
        // below the paid limit are printed blank.
        item.variableSymbol = OrderVariableSymbol(item.variableSymbol, period);
        if (item.amount > kPaidAbove) ++order.paid;
        order.total += item.amount;
    }
    // An order without a paid item also counts as collective; only exactly one paid item gives the
    // single form.
    order.collective = order.paid != 1;
    // A symbol common to the paid items is the order's own.
    if (order.paid > 1) {
        // Only the first `paid` slots are compared, which relies on the paid items standing at the
        // front. Blank symbols are passed over: "0308" with a blank one agrees on "0308", while
        // "0308" with "0558" does not, and then each item keeps its own symbol and the order's
        // stays empty.
        std::string common;
        bool agree = true;
        for (int i = 0; i < order.paid && agree; ++i) {
            const std::string symbol = CutBlanks(items[static_cast<std::size_t>(i)].constantSymbol);
            if (symbol.empty()) continue;
            // Equal as numbers ("0308" and "308"); the first one is shown.
            if (common.empty()) common = symbol;
            else agree = StrToFloatLoose(common) == StrToFloatLoose(symbol);
        }
        if (agree) {
            // Items without a symbol of their own pay under the usual one.
            order.constantSymbol = common.empty() ? "0138" : common;
            // The items' symbols are blanked because the bulk form prints the common one in its
            // head. A single order never gets here and keeps its symbol in the item row, as its
            // head has no column for it.
            for (PaymentItem& item : items) item.constantSymbol = std::string(4, ' ');
        }
    }
    order.items = std::move(items);
    return order;
}

int PaymentOrderRows() {
    const int rows = StrToIntLoose(ParGet(DataPath("MZ.PAR"), "RADKYPL"));
    // A negative number falls back to 10 as well; a setting of 80 is cut to 50.
    if (rows <= 0) return 10;
    return std::min(rows, 50);
}

TfMZStaty::TfMZStaty() {
    forms::MenuItem& order = PopupMenu1.Add("PlatPrikaz1", "&Platební příkaz"_cp);
    order.SetShortCut(forms::kCtrlCode + 'P');
    // The handler holds a pointer to this window, so the window must stay in place as long as its
    // menu can be used.
    order.OnClick([this] { PrintPaymentOrders(); });
    SetPopupMenu(&PopupMenu1);
}

void TfMZStaty::Help(int) {}

namespace {
// The caps are the fields after each percentage: 5, 7, ... 29.
constexpr int kFirstCapField = 5, kLastCapField = 29;
}  // namespace

void TfMZStaty::OpenList() {
    TfCodeList::OpenList();
    const std::string currency = rec_.currency.str();
    // Caps have the odd numbers from 5 to 29 and percentages the even ones between, so a step of
    // two reaches just the 13 caps.
    for (int cap = kFirstCapField; cap <= kLastCapField; cap += 2) SetFieldNote(cap, currency);
}

void TfMZStaty::ShowDerived(int field, std::string&) {
    // Only a cap field triggers the refresh, but all 13 notes are then rewritten together.
    if (field < kFirstCapField || field > kLastCapField || (field - kFirstCapField) % 2 != 0) return;
    // The currency comes from the field being edited, not from the record buffer, so a change not
    // yet saved shows at once.
    const std::string currency = FieldEditText(kCurrencyOfState);
    for (int cap = kFirstCapField; cap <= kLastCapField; cap += 2) SetFieldNote(cap, currency);
}

void TfMZStaty::RecordKey(int row, std::string& key) {
    // A row outside the list leaves the key as the caller passed it.
    if (row < 1 || row > RowCount) return;
    // This replaces the contents of rec_, so a caller must not count on the buffer still holding
    // its earlier record.
    ReadRecord(row);
    key = CutBlanksRight(UpperCz(rec_.stateCode.view()));
}

void TfMZStaty::FieldAccepted(int field, std::string& text) {
    if (field == kStateField) {
        // Each picker follows the same order: open the list, choose, read the chosen row, then
        // close it whether or not a row was chosen. Esc leaves the text untouched.
        TfCis_stat& states = fCis_stat();
        states.OpenList();
        if (const int row = ChosenRow(states); row > 0) {
            states.ReadRecord(row);
            text = states.Record().alpha2Code.str();
        }
        states.CloseList();
    } else if (field == kCurrencyOfState) {
        TfKursy& rates = fKursy();
        rates.OpenList();
        if (const int row = ChosenRow(rates); row > 0) {
            rates.ReadRecord(row);
            text = CutBlanks(rates.Record().currency.view());
            // The rate depends on the record just read, and it overwrites whatever rate was typed
            // before. It goes through SetFieldEditText because `text` belongs to the currency
            // field alone.
            std::string rate = FormatNum("#####.########", Real48(rates.UnitRate()));
            SetFieldEditText(kRateField, rate);
        }
        rates.Finish();
    } else if (field == kSocialPostingField || field == kHealthPostingField) {
        PickAccount(text);
    } else if (field == kPayerBankNameField) {
        TfBankKody& accounts = fBankKody();
        accounts.OpenList();
        if (const int row = ChosenRow(accounts); row > 0) {
            accounts.ReadRecord(row);
            // This refers to the list's own record, so all its values are taken before Finish is
            // called.
            const tOwnBankAccount& a = accounts.Record();
            text = a.bankName.str();
            SetFieldEditText(kPayerAccountField, a.account.str());
            // The offsets 1 to 3 rely on bank code, SWIFT and IBAN directly following the payer's
            // account, as fields 34, 35 and 36.
            SetFieldEditText(kPayerAccountField + 1, a.bankCode.str());
            SetFieldEditText(kPayerAccountField + 2, a.swift.str());
            SetFieldEditText(kPayerAccountField + 3, a.iban.str());
        }
        accounts.Finish();
    }
    if (field == kPayerAccountField || field == kSocAccountField || field == kHealthAccountField)
        if (!CutBlanks(text).empty() && !CheckBankAccount(text)) ShowMessage("Chybný účet"_cp);
}

void TfMZStaty::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field == kSocialPostingField || field == kHealthPostingField) {
        // The mark is cleared on each exit, so an account corrected after an earlier refusal is
        // accepted.
        FieldInvalid[field] = 0;
        const std::string account = RemoveBlanks(text);
        // An empty account and "000000" pass without a look-up. CheckAccount returns true only
        // when the user gave up with Esc, and that marks the field; an account chosen from the
        // chart replaces the text instead.
        if (!account.empty() && account != "000000" && CheckAccount(text)) FieldInvalid[field] = 1;
    } else if (field == kPayerAccountField || field == kSocAccountField || field == kHealthAccountField) {
        // A bad bank account brings only a message; unlike a posting account, it does not mark the
        // field invalid.
        if (!CutBlanks(text).empty() && !CheckBankAccount(text)) ShowMessage("Chybný účet"_cp);
    }
}

void PrintPaymentOrder(const PaymentOrderHead& head, const PaymentOrder& order,
                       const std::function<std::string(std::size_t)>& note) {
    const bool single = !order.collective;
    // The form feed comes first, so each order starts on a page of its own.
    ReportLine(std::string(1, kReportFormFeed));
    ReportLine(Cell(" BANCE   " + head.bankName, 29) +
               (single ? "       ________________           PříKAZ K ÚHRADĚ"_cp
                       : "            HROMADNÝ PŘÍKAZ K ÚHRADĚ"_cp));
    // A single order shows its due date here; a bulk order shows it inside the frame, beside the
    // total.
    ReportLine(" POBOČCE "_cp + head.branch + (single ? "       datum splatnosti " + head.dueDate : ""));
    ReportLine("");
    ReportLine("");
    ReportLine(Rule(kTL, kH, kTR));
    ReportLine(InFrame(Cell("bankovní spojení"_cp, 60) + "D:" + TodayText()));
    ReportLine(Rule(kLT, kh, kRT));
    // The cell widths of this heading must match those of the row below it, 20, 6, 16, 12 and 8,
    // or the vertical bars no longer line up.
    ReportLine(InFrame(Cell("Číslo účtu plátce "_cp, 20) + kv + "kód b."_cp + kv +
                      (single ? std::string() : "celková částka  "_cp + std::string(1, kv) + "datum splat." + kv +
                                                    "konst.s." + kv) +
                      "za mes." + head.period));
    ReportLine(InFrame(Cell(std::string_view(head.account).substr(0, 18), 20) + kv + Cell(head.bankCode, 6) + kv +
                      (single ? std::string()
                              : Money(order.total) + kv + Cell(head.dueDate, 12) + kv + Cell(order.constantSymbol, 8) +
                                    kv)));
    ReportLine(Rule(kLT, kh, kRT));
    ReportLine(InFrame(Cell("", 28) + Cell("měna"_cp, 18) + "symboly plateb"));
    ReportLine(InFrame(Cell("Číslo účtu příj. "_cp, 20) + kv + "kód b."_cp + kv + Cell("částka"_cp, 16) + kv +
                      "variabilní"_cp + kv + "konst." + kv + "specifický"_cp));
    ReportLine(Rule(kLT, kh, kRT));
    // A single order prints slot 0 alone, whereas a bulk order prints every slot, blank ones
    // included, so its table has the same height however few items are paid.
    const std::size_t shown = single ? 1 : order.items.size();
    for (std::size_t i = 0; i < shown && i < order.items.size(); ++i) {
        const PaymentItem& item = order.items[i];
        std::string line;
        if (item.amount > kPaidAbove)
            line = InFrame(Cell(item.account.substr(0, 18), 20) + kv + Cell(item.bankCode, 6) + kv +
                           Money(item.amount) + kv + Cell(item.variableSymbol, 10) + kv + Cell(item.constantSymbol, 6) +
                           kv + Cell(item.specificSymbol, 10));
        else
            line = InFrame(Cell("", 20) + kv + Cell("", 6) + kv + Cell("", 16) + kv + Cell("", 10) + kv + Cell("", 6) +
                           kv + Cell("", 10));
        // The note stands outside the frame: of the report's 94 characters the frame takes 79 and
        // the blank one, which leaves 14. Its argument is the item's slot, counted from 0.
        if (note && item.amount > kPaidAbove) line += " " + note(i);
        ReportLine(line);
    }
    ReportLine(Rule(kLT, kh, kRT));
    ReportLine(InFrame(Cell("doplňující údaj banky"_cp, 38) + "údaj pro vnitřní potřebu příkazce"_cp));
    ReportLine(Rule(kBL, kH, kBR));
    ReportLine("");
    ReportLine("");
    ReportLine(head.placeAndDate.empty() ? "  ______________________________          ______________________________"
                                         : Cell("  " + head.placeAndDate, 42) + "______________________________");
    ReportLine(Cell("  místo a datum vystavení"_cp, 42) + "podpis(y), razítko příkazce"_cp);
}

void TfMZStaty::PrintPaymentOrders() {
    const int rows = PaymentOrderRows();
    ShowMessage(" Za obsah platebního příkazu, který právě tvříte, si ručíte sami."_cp);
    OpenReport("MZ_CM", 94);
    ReopenFile();
    long double all = 0;
    for (int n = 1; n <= RowCount; ++n) {
        ReadRecord(n);
        // A copy is taken, so the order is built from values that later reads into rec_ cannot
        // change.
        const tStateRules state = rec_;
        PaymentOrder order = PreparePaymentOrder(StatePaymentItems(state, rows), state.period.view());
        // A state without premiums gets no page and adds nothing to the closing sum.
        if (order.total <= 0) continue;
        all += order.total;
        // Branch, due date and place stay empty here, so the printed form leaves them to be filled
        // in by hand.
        PaymentOrderHead head;
        head.bankName = state.payerBankName.str();
        head.account = state.payerAccount.str();
        head.bankCode = state.payerBankCode.str();
        head.period = std::string(state.period.view().substr(0, 2));
        PrintPaymentOrder(head, order);
    }
    // The sum is printed without decimals, after 75 blanks and in a mask of 12, so it ends at
    // column 87 of 94.
    ReportLine(std::string(75, ' ') + FormatMaskZero("############", Real48(all)));
    CloseReport();
    ShowReport("MZ_CM");
}

TfMZStaty& fMZStaty() {
    // The window is built on the first call and lives until the program ends, so references to it
    // stay valid.
    static TfMZStaty window;
    return window;
}

}  // namespace zido

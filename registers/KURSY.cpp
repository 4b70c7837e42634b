// The exchange-rate window: the checks of the edit window, the delete of an
// interval, the sort by currency or by date.
#include "registers/KURSY.h"

#include <cstring>
#include <vector>

#include "services/common/dates.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/scope_exit.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kCurrencyField = 1, kQuantityField = 4, kAnalyticsField = 5;

tExchangeRate RateOf(const char* bytes) {
    tExchangeRate r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// The date of a rate as 'YYMMDD', which compares as text.
std::string SortableDate(const tExchangeRate& r) { return SwapDate6(PadText(r.rateDate.view(), 'L', ' ', 6)); }

std::string CurrencyKey(const tExchangeRate& r) { return UpperCz(StripDiacritics(r.currency.view())); }

}  // namespace

TfKursy::TfKursy() {
    forms::MenuItem& sort = PopupMenu1.Add("A1Sort", "Třídit kursy"_cp);
    sort.OnClick([this] { KeyF10(0); });
    forms::MenuItem& repair = PopupMenu1.Add("b1Repair", "Oprav datum - 21 století"_cp);
    repair.OnClick([this] { RepairDates(); });
    SetPopupMenu(&PopupMenu1);
}

int TfKursy::FindCurrency(std::string_view code) {
    const std::string wanted = UpperCz(CutBlanks(code));
    for (int row = RowCount; row >= 1; --row) {
        ReadRecordRaw(row);
        if (UpperCz(CutBlanks(rec_.currency.view())) == wanted) return row;
    }
    return -1;
}

long double TfKursy::UnitRate() const {
    const long double quantity = rec_.quantity == 0 ? 1 : rec_.quantity;
    return static_cast<long double>(rec_.rate) / quantity;
}

void TfKursy::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    // A date that is no day was refused by the field's type, and its box
    // holds the date it had.
    if (FieldRefused(field)) return;
    FieldInvalid[field] = 0;
    if (field == kCurrencyField) {
        text = UpperCz(text);
        if (EditExisting) return;
        // A new rate of a currency takes its quantity and analytics from the
        // last rate of that currency.
        const std::vector<char> kept(RecordBuffer().begin(), RecordBuffer().end());
        if (FindCurrency(text) > 0) {
            std::string quantity = FormatNum("#####", Real48(static_cast<long double>(rec_.quantity)));
            std::string analytics = rec_.analytics.str();
            FormatFieldText(kQuantityField, quantity);
            SetFieldEditText(kQuantityField, quantity);
            SetFieldEditText(kAnalyticsField, analytics);
        }
        std::copy(kept.begin(), kept.end(), RecordBuffer().begin());
    } else if (field == kQuantityField) {
        const int quantity = StrToIntLoose(text);
        if (quantity < 1 || quantity > 1000) text = "    1";
    }
}

void TfKursy::DeleteRecord(int) {
    const std::string path = FilePath();
    UnlockDataFile(path);
    // The read lock of the list again, however the delete ends.
    ScopeExit relock([this, &path] {
        LockDataFile(path, "R");
        ReopenFile();
        Redraw();
    });
    ReopenFile();
    // Another station that holds the file, or an empty file: nothing.
    if (!WhoHoldsFile(path).empty() || RowCount < 1) return;
    if (LockDataFile(path, "W") == LockResult::GaveUp) return;
    ScopeExit unlock([&path] { UnlockDataFile(path); });
    // The two dates are typed as the rates keep them, DDMMYY.
    const bool confirmed =
        AskCheckedValues(10, 10, NoHelp,
                         {"Rušení intervalu kurzů - zadejte datum od "_cp, std::string(6, ' '),
                          "                                       do ", std::string(6, ' '),
                          "Rušení vybrané věty - nezadávejte žádné datum"_cp, ""},
                         " Rušení  "_cp,
                         {PairKind{.pair = 1, .kind = ValueKind::kDate6}, PairKind{.pair = 2, .kind = ValueKind::kDate6}});
    if (!confirmed) return;
    const std::string from = RangeDateStored(RemoveBlanks(DialogResults(1)));
    const std::string to = RangeDateStored(RemoveBlanks(DialogResults(2)));
    const bool only_current = CutBlanks(from).empty() && CutBlanks(to).empty();
    std::vector<std::string> kept;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecordRaw(row);
        const std::string date = SortableDate(rec_);
        const bool gone = only_current ? row == CurrentRow : from <= date && date <= to;
        if (!gone) kept.emplace_back(RecordBuffer().data(), RecordBuffer().size());
    }
    if (const int rc = ReplaceRecords(kept)) ShowMessage(FileError(" zapis: ", FileName, rc));
    CurrentRow = std::min(CurrentRow, std::max(RowCount, 1));
    MarkChanged();
}

SortLess TfKursy::SortOrder() const {
    return [mode = sort_mode_](const char* a, const char* b) {
        const tExchangeRate ra = RateOf(a), rb = RateOf(b);
        if (mode == 2) return SortableDate(ra) + CurrencyKey(ra) < SortableDate(rb) + CurrencyKey(rb);
        return CurrencyKey(ra) + SortableDate(ra) < CurrencyKey(rb) + SortableDate(rb);
    };
}

void TfKursy::NewRecord(int code) {
    LoadTemplate();
    TfCodeList::NewRecord(code);
}

bool TfKursy::LeftOutBySort(std::span<const char> record) const {
    return RateOf(record.data()).currency.view() == "   ";
}

void TfKursy::KeyF10(int) {
    const int chosen = ChooseFromList(10, 10, NoHelp, {"Dle kódů"_cp, "Dle data"}, "Jak seřadit"_cp);
    // Esc keeps the file as it is.
    if (chosen < 1) return;
    sort_mode_ = chosen;
    if (RowCount < 2) return;
    SortFile();
    Redraw();
}

void TfKursy::RepairDates() {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecordRaw(row);
        rec_.rateDate = RepairDate6(PadText(rec_.rateDate.view(), 'L', ' ', 6));
        WriteRecordRaw(row);
    }
}

void TfKursy::Help(int) { ShowHelpTopic("DZ", "Kurs"); }

TfKursy& fKursy() {
    static TfKursy window;
    return window;
}

}  // namespace zido

// The open items of the saldo accounts of the suite's accounting program:
// the saldo item (an accounting entry with the item's pairing data, its
// accounting period and the side of its saldo account), the saldo records
// an entry gives, and the correction window of the unmatched items (TfSA,
// "SALDOKONTO NEPÁRY OPRAVY").
//
// Nothing in the payroll opens the window: whoever does gives it its
// set-up, the file of the items (the file the entry browse's saldo switch
// appends to) and the accounting period of new items:
//
//     TfSA& items = fSA();
//     if (items.OpenItems({.file = "saldo.dta", .period = "2608"})) {
//         items.ShowModal();
//         items.Finish();
//     }
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/EntryBrowse.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "services/records/AccountingEntry.h"
#include "services/records/RecordFields.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
// One open item (149 bytes): the entry's fields up to its date as in
// tAccountingEntry, then the item's own.
struct tSaldoItem {
    PStr<2> agenda;
    PStr<6> prescriptionNo;
    PStr<2> lineNo;
    PStr<30> text;
    PStr<6> debitAccount;
    PStr<5> debitCentre;
    PStr<20> debitOrder;
    PStr<6> creditAccount;  // the saldo account
    PStr<5> creditCentre;
    PStr<20> creditOrder;
    std::int64_t amount;  // units of 0.0001
    PStr<6> date;         // 'DDMMYY'
    PStr<15> pairingData;
    PStr<4> period;     // the accounting period
    std::uint8_t side;  // 2: the saldo account was on the debit side, 1: on the credit side
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSaldoItem, 149);
static_assert(offsetof(tSaldoItem, pairingData) == offsetof(tAccountingEntry, pairingData));

// The default file of the items (the set-up may name another).
inline constexpr std::string_view kSaldoItemsFile = "saldo.dta";

enum SaldoField : int {
    kSaldoPeriodField = kPairingField + 1,
    kSaldoSideField,
};

// The entry window's fields with the item's longer pairing data, its period
// and its side (1 or 2).
inline constexpr auto kSaldoItemFields = [] {
    std::array<RecordField, std::size(kEntryWindowFields) + 2> f{};
    for (std::size_t i = 0; i < std::size(kEntryWindowFields); ++i) f[i] = kEntryWindowFields[i];
    f[kPairingField - 1].width = 15;
    f[kSaldoPeriodField - 1] = {.offset = offsetof(tSaldoItem, period), .caption = "Účetní období  "_cpv,
                                .mask = "X", .width = 4, .row = 14};
    f[kSaldoSideField - 1] = {.offset = offsetof(tSaldoItem, side), .caption = "Strana(2MD/1D) ", .mask = "#B",
                              .row = 15, .helpColumn = 18, .helpRow = 15, .helpText = kNoteRoom};
    return f;
}();
ZIDO_RECORD_FIELDS(tSaldoItem, kSaldoItemFields);

// The number after an item's document number (6) and line (2): characters
// 1 and 2 kept, then a * 100 + b + 1 as six digits (a the characters 3 to
// 6, b the line), where b + 1 above 99 counts as 101.
std::string NextSaldoNumber(std::string_view number);

// The saldo accounts of the chart of accounts: each with its pairing
// length (the type character '0' to '5'), in the chart's order.
struct SaldoAccount {
    std::string account;
    int pairingLength = 0;
};
struct SaldoAccounts {
    std::vector<SaldoAccount> accounts;
    std::string period;  // the period code of the items made
    // The account's entry by binary search; nullptr when it is no saldo account.
    const SaldoAccount* Find(std::string_view account) const;
};
// The saldo accounts of "CI10.DTA" (at most 999; the 1,000th is told and
// ends the loading) and the period code: "UCROK" of the data folder's
// "master.job" ("O7" when empty) followed by the first two characters of
// "UCDAT".
SaldoAccounts LoadSaldoAccounts();

// The saldo item of one side of an entry (1: its credit account, 2: its
// debit account, the sides swapped first); none when that account is no
// saldo account. The item's pairing data is "00000" + the entry's, its
// first n characters those of the credit centre (after the swap) for a
// pairing length n above 0.
bool BuildSaldoRecord(const tAccountingEntry& entry, int side, const SaldoAccounts& saldo, tSaldoItem& item);

// The pairing data of an item with the saldo account's pairing length n:
// the first n characters of `prefix` filled with '0' to five ("00000" for
// n 0), then characters 6 to 15 of the old pairing data.
std::string SaldoPairing(std::string_view prefix, int n, std::string_view pairing);

// The set-up of one use of the correction window.
struct SaldoSetup {
    std::string file = std::string(kSaldoItemsFile);  // a name of the data folder, or '=' and a path
    std::string period = "    ";                       // the accounting period of new items
    std::string next = "SA000101";                     // the number of the first new item
};

class TfSA : public TfSoub {
public:
    TfSA();
    // Opens the window over the items' file; a file that does not hold
    // whole items is refused with a message naming it, and not opened.
    bool OpenItems(const SaldoSetup& setup);
    const tSaldoItem& Record() const { return rec_; }
    const std::string& Next() const { return next_; }

    void RowText(int row, std::string& text) override;
    void FormatRow() override;
    void WriteRecord(int n) override;
    void EditRecord() override;
    void NewRecord(int code) override;
    void DeleteRecord(int arg) override;
    void Help(int arg) override;
    void KeyF5(int arg) override;
    void FieldExit(int field, std::string& text) override;
    void FieldAccepted(int field, std::string& text) override;
    void ShowDerived(int field, std::string& text) override;
    void PrepareEditWindow() override;
    void GridCtrlRightClick() override;
    // A click on a column's title sorts the items by it (refused while
    // another station holds the file).
    ItemText ColumnOrderKey(int column) override;
    // "Převeď na EURa" and "Oprav uc.obd.", enabled by Ctrl + right click.
    void b1Click();
    void c1Click();
    forms::MenuItem* PopupMenuItem(std::string_view name) const { return PopupMenu1.Find(name); }

private:
    // The account's pairing length; -1 when it is not in the chart, -2
    // when it is no saldo account.
    int PairingLength(std::string_view account);
    // Every item, and every item written back at its row.
    void SetBack(const std::vector<tSaldoItem>& items);
    std::vector<tSaldoItem> Items();

    tSaldoItem rec_{}, shown_{}, template_{};
    std::string next_, period_;
    int pairingLength_ = 0;
    bool changed_ = false;  // the item is marked changed
};
TfSA& fSA();

}  // namespace zido

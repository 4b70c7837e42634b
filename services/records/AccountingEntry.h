// The accounting entry that the payroll hands to the suite's books, and the
// rules every writer of entries shares: the text of an entry with its key
// and split marker, the counter of documents and lines, and the export
// record of a transfer for another accounting system. Declared once here so
// that the payroll's postings and the working-time account's postings write
// the same records by the same rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/NoCodes.h"
#include "services/records/RecordFields.h"

namespace zido {

#pragma pack(push, 1)
// One entry (138 bytes) of "mzucxx.dta", "mzuc.dta", "mzuc.wrk", the journal
// and the working-time account's twins. The amount is fixed point: units
// of 0.0001.
struct tAccountingEntry {
    PStr<2> agenda;
    PStr<6> prescriptionNo;
    PStr<2> lineNo;
    PStr<30> text;
    PStr<6> debitAccount;
    PStr<5> debitCentre;
    PStr<20> debitOrder;
    PStr<6> creditAccount;
    PStr<5> creditCentre;
    PStr<20> creditOrder;
    std::int64_t amount;
    PStr<6> date;
    PStr<10> pairingData;
};

// One record (128 bytes) of the export "mzuc_mrp.dta".
struct tMrpEntry {
    PStr<1> kind;  // "N"
    std::int32_t year;
    std::int32_t month;
    std::int32_t zero1;
    PStr<35> text;  // without diacritics
    std::int32_t zero2;
    PStr<7> blanks7;
    PStr<20> blanks20;
    PStr<15> blanks15;
    PStr<6> centre;  // "0" + a cost centre
    Real48 amount;
    PStr<3> debitHead, debitTail, creditHead, creditTail;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tAccountingEntry, 138);
ZIDO_RECORD_SIZE(tMrpEntry, 128);

// clang-format off
inline constexpr RecordField kAccountingEntryFields[] = {
    {.offset = offsetof(tAccountingEntry, agenda), .caption = "Agenda", .mask = "X", .width = 2, .row = 1},
    {.offset = offsetof(tAccountingEntry, prescriptionNo), .caption = "Účetní předpis"_cpv, .mask = "X", .width = 6, .row = 2},
    {.offset = offsetof(tAccountingEntry, lineNo), .caption = "Řádek"_cpv, .mask = "P", .width = 2, .row = 3},
    {.offset = offsetof(tAccountingEntry, text), .caption = "Text", .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tAccountingEntry, debitAccount), .caption = "Účet Má dáti"_cpv, .mask = "P", .width = 6, .row = 5},
    {.offset = offsetof(tAccountingEntry, debitCentre), .caption = "Středisko MD"_cpv, .mask = "P", .width = 5, .row = 6},
    {.offset = offsetof(tAccountingEntry, debitOrder), .caption = "Zakázka MD"_cpv, .mask = "X", .width = 20, .row = 7},
    {.offset = offsetof(tAccountingEntry, creditAccount), .caption = "Účet Dal"_cpv, .mask = "P", .width = 6, .row = 8},
    {.offset = offsetof(tAccountingEntry, creditCentre), .caption = "Středisko Dal"_cpv, .mask = "P", .width = 5, .row = 9},
    {.offset = offsetof(tAccountingEntry, creditOrder), .caption = "Zakázka DAL"_cpv, .mask = "X", .width = 20, .row = 10},
    {.offset = offsetof(tAccountingEntry, amount), .caption = "Částka"_cpv, .mask = "### ### ###.##-C", .row = 11},
    {.offset = offsetof(tAccountingEntry, date), .caption = "Datum", .mask = "X", .width = 6, .row = 12},
    {.offset = offsetof(tAccountingEntry, pairingData), .caption = "Párovací údaj"_cpv, .mask = "X", .width = 10, .row = 13},
};
ZIDO_RECORD_FIELDS(tAccountingEntry, kAccountingEntryFields);

inline constexpr RecordField kMrpEntryFields[] = {
    {.offset = offsetof(tMrpEntry, kind), .caption = "Druh", .mask = "X", .width = 1, .row = 1},
    {.offset = offsetof(tMrpEntry, year), .caption = "Rok", .mask = "####I", .row = 2},
    {.offset = offsetof(tMrpEntry, month), .caption = "Měsíc"_cpv, .mask = "##I", .row = 3},
    {.offset = offsetof(tMrpEntry, zero1), .caption = "Číslo"_cpv, .mask = "#I", .row = 4},
    {.offset = offsetof(tMrpEntry, text), .caption = "Text", .mask = "X", .width = 35, .row = 5},
    {.offset = offsetof(tMrpEntry, zero2), .caption = "Doklad", .mask = "#I", .row = 6},
    {.offset = offsetof(tMrpEntry, blanks7), .caption = "Symbol", .mask = "X", .width = 7, .row = 7},
    {.offset = offsetof(tMrpEntry, blanks20), .caption = "Zakázka"_cpv, .mask = "X", .width = 20, .row = 8},
    {.offset = offsetof(tMrpEntry, blanks15), .caption = "Činnost"_cpv, .mask = "X", .width = 15, .row = 9},
    {.offset = offsetof(tMrpEntry, centre), .caption = "Středisko"_cpv, .mask = "X", .width = 6, .row = 10},
    {.offset = offsetof(tMrpEntry, amount), .caption = "Částka"_cpv, .mask = "#########.##-R", .row = 11},
    {.offset = offsetof(tMrpEntry, debitHead), .caption = "MD syntetika", .mask = "X", .width = 3, .row = 12},
    {.offset = offsetof(tMrpEntry, debitTail), .caption = "MD analytika", .mask = "X", .width = 3, .row = 13},
    {.offset = offsetof(tMrpEntry, creditHead), .caption = "Dal syntetika", .mask = "X", .width = 3, .row = 14},
    {.offset = offsetof(tMrpEntry, creditTail), .caption = "Dal analytika", .mask = "X", .width = 3, .row = 15},
};
ZIDO_RECORD_FIELDS(tMrpEntry, kMrpEntryFields);
// clang-format on

// Accounts, centres and orders that stand for none (kNoAccount and
// kNoCentre in NoCodes.h).
inline constexpr std::string_view kUnfilledAccount = "999999";
inline constexpr std::string_view kNoOrder = "                    ";
inline constexpr std::string_view kNoPairing = "0000000000";

// The split marker of an entry (the side a transfer gathers into a total):
// ' ' none, 'D' the credit side, 'M' and 'Z' the debit side.
//
// The text of an entry begins with its writer's prefix, the key's three
// digits follow it and the marker follows them: the payroll's entries
// "Zido - klic ", the working-time account's "MzdyKPD-klic ".
inline constexpr std::string_view kPayrollPostingPrefix = "Zido - klic ";

// The prefix + the key as three digits + the marker, blank-padded to 30,
// with `suffix` in the last characters (the raw entries of a run: "MZ").
std::string PostingText(int key, char marker, std::string_view suffix = "MZ",
                        std::string_view prefix = kPayrollPostingPrefix);
// The three digits of the key and the split marker of an entry's text.
std::string_view PostingKeyDigits(const tAccountingEntry& entry, std::string_view prefix = kPayrollPostingPrefix);
char SplitMarker(const tAccountingEntry& entry, std::string_view prefix = kPayrollPostingPrefix);

// The numbers of the entries of one writer: documents of `linesPerDocument`
// lines, numbered from `firstDocument`. Next() gives the number of the entry
// being written; an entry that is not written gives its number back by not
// calling Take().
class EntryCounter {
public:
    EntryCounter(int firstDocument, int linesPerDocument) : document_(firstDocument), lines_(linesPerDocument) {}
    int Document() const { return document_; }
    int Line() const { return line_; }
    // The number is used: the next entry takes the following line, the
    // first line of the next document after the last line.
    void Take() {
        if (++line_ > lines_) {
            line_ = 1;
            ++document_;
        }
    }
    // Line numbers as stored: two digits with a leading zero.
    std::string LineText() const;

private:
    int document_;
    int lines_;
    int line_ = 1;
};

// The export record of an entry: `centre` is the cost centre the writer
// chose; the accounts split into three and three characters.
tMrpEntry MrpEntryOf(const tAccountingEntry& entry, int year, int month, std::string_view centre);

// Digits with leading zeros.
std::string ZeroPadded(long long n, int width);

}  // namespace zido

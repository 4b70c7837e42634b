// Code list 11 of the suite, the pre-postings ("Předkontace", "CI11.DTA"):
// ready-made postings, each a number, a text and up to ten account pairs
// with their cost centres. The entry browse fills an entry's text and its
// first pair from a chosen one; the other pairs are kept for the user's
// reference. A list of each use kept in the order of the number: new and
// edited records are moved into place ("Zatřizuji větu"), a deleted one
// takes a blank number and is dropped by the sort of the closing, and
// every write stamps the change date.
#pragma once

#include <cstddef>

#include "registers/CodeList.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"

namespace zido {

#pragma pack(push, 1)
// A debit and a credit account, each with its cost centre. TfUc copies the four strings of the
// first pair into the editors of an entry, and TfUp can turn the further pairs into lines of their
// own. TfUp passes over a pair whose two accounts are blank, whatever its centres hold, so it is
// the accounts that put a pair in use.
struct tPrePostingPair {
    PStr<6> debitAccount;
    PStr<5> debitCentre;
    PStr<6> creditAccount;
    PStr<5> creditCentre;
};
// Packed to single bytes, so the members follow one another without gaps: the number at offset 0,
// the text at 4, the pairs at 35 and the change date at 295, which ends the record at 302.
// Reordering or resizing a member moves what follows it, and records already stored in the old
// layout would then be read wrongly.
struct tPrePosting {
    PStr<3> number;  // "číslo ", three digits
    PStr<30> text;
    // Counted from zero, pair k starts at 35 + 26 * k, so the third pair (k = 2) starts at 87. The
    // field table below writes these steps as plain numbers (0, 26, 52 up to 234). In that table
    // pair k takes the fields 3 + 4 * k to 6 + 4 * k, counted from 1: the second pair has fields 7
    // to 10. A blank pair may stand between used ones, as TfUp skips it and goes on to the next.
    tPrePostingPair pairs[10];
    // Year first, unlike the DDMMYY dates of the accounting entries, so a value cannot be copied
    // from one to the other without turning it round. The field table makes it read-only, as the
    // stamp on writing sets it and not the user.
    PStr<6> changeDate;  // 'YYMMDD'
};
#pragma pack(pop)
// A PStr takes one length byte besides its characters: 7 + 6 + 7 + 6 = 26. The pair offsets in the
// field table are multiples of this size, so a change of width here has to be carried into them as
// well.
ZIDO_RECORD_SIZE(tPrePostingPair, 26);
// The number takes 4 bytes, the text 31, the ten pairs 260 and the change date 7, together 302.
ZIDO_RECORD_SIZE(tPrePosting, 302);

// clang-format off
inline constexpr RecordField kPrePostingFields[] = {
    {.offset = offsetof(tPrePosting, number), .caption = "číslo "_cpv, .mask = "P", .initial = "000", .row = 1},
    {.offset = offsetof(tPrePosting, text), .caption = "", .mask = "X", .width = 30, .column = 16, .row = 1},
    {.offset = offsetof(tPrePosting, pairs) + 0 + offsetof(tPrePostingPair, debitAccount), .caption = " 1.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 3},
    {.offset = offsetof(tPrePosting, pairs) + 0 + offsetof(tPrePostingPair, debitCentre), .caption = " 1.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 3},
    {.offset = offsetof(tPrePosting, pairs) + 0 + offsetof(tPrePostingPair, creditAccount), .caption = " 1.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 3},
    {.offset = offsetof(tPrePosting, pairs) + 0 + offsetof(tPrePostingPair, creditCentre), .caption = " 1.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 3},
    {.offset = offsetof(tPrePosting, pairs) + 26 + offsetof(tPrePostingPair, debitAccount), .caption = " 2.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 4},
    {.offset = offsetof(tPrePosting, pairs) + 26 + offsetof(tPrePostingPair, debitCentre), .caption = " 2.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 4},
    {.offset = offsetof(tPrePosting, pairs) + 26 + offsetof(tPrePostingPair, creditAccount), .caption = " 2.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 4},
    {.offset = offsetof(tPrePosting, pairs) + 26 + offsetof(tPrePostingPair, creditCentre), .caption = " 2.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 4},
    {.offset = offsetof(tPrePosting, pairs) + 52 + offsetof(tPrePostingPair, debitAccount), .caption = " 3.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 5},
    {.offset = offsetof(tPrePosting, pairs) + 52 + offsetof(tPrePostingPair, debitCentre), .caption = " 3.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 5},
    {.offset = offsetof(tPrePosting, pairs) + 52 + offsetof(tPrePostingPair, creditAccount), .caption = " 3.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 5},
    {.offset = offsetof(tPrePosting, pairs) + 52 + offsetof(tPrePostingPair, creditCentre), .caption = " 3.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 5},
    {.offset = offsetof(tPrePosting, pairs) + 78 + offsetof(tPrePostingPair, debitAccount), .caption = " 4.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 6},
    {.offset = offsetof(tPrePosting, pairs) + 78 + offsetof(tPrePostingPair, debitCentre), .caption = " 4.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 6},
    {.offset = offsetof(tPrePosting, pairs) + 78 + offsetof(tPrePostingPair, creditAccount), .caption = " 4.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 6},
    {.offset = offsetof(tPrePosting, pairs) + 78 + offsetof(tPrePostingPair, creditCentre), .caption = " 4.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 6},
    {.offset = offsetof(tPrePosting, pairs) + 104 + offsetof(tPrePostingPair, debitAccount), .caption = " 5.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 7},
    {.offset = offsetof(tPrePosting, pairs) + 104 + offsetof(tPrePostingPair, debitCentre), .caption = " 5.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 7},
    {.offset = offsetof(tPrePosting, pairs) + 104 + offsetof(tPrePostingPair, creditAccount), .caption = " 5.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 7},
    {.offset = offsetof(tPrePosting, pairs) + 104 + offsetof(tPrePostingPair, creditCentre), .caption = " 5.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 7},
    {.offset = offsetof(tPrePosting, pairs) + 130 + offsetof(tPrePostingPair, debitAccount), .caption = " 6.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 8},
    {.offset = offsetof(tPrePosting, pairs) + 130 + offsetof(tPrePostingPair, debitCentre), .caption = " 6.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 8},
    {.offset = offsetof(tPrePosting, pairs) + 130 + offsetof(tPrePostingPair, creditAccount), .caption = " 6.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 8},
    {.offset = offsetof(tPrePosting, pairs) + 130 + offsetof(tPrePostingPair, creditCentre), .caption = " 6.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 8},
    {.offset = offsetof(tPrePosting, pairs) + 156 + offsetof(tPrePostingPair, debitAccount), .caption = " 7.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 9},
    {.offset = offsetof(tPrePosting, pairs) + 156 + offsetof(tPrePostingPair, debitCentre), .caption = " 7.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 9},
    {.offset = offsetof(tPrePosting, pairs) + 156 + offsetof(tPrePostingPair, creditAccount), .caption = " 7.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 9},
    {.offset = offsetof(tPrePosting, pairs) + 156 + offsetof(tPrePostingPair, creditCentre), .caption = " 7.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 9},
    {.offset = offsetof(tPrePosting, pairs) + 182 + offsetof(tPrePostingPair, debitAccount), .caption = " 8.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 10},
    {.offset = offsetof(tPrePosting, pairs) + 182 + offsetof(tPrePostingPair, debitCentre), .caption = " 8.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 10},
    {.offset = offsetof(tPrePosting, pairs) + 182 + offsetof(tPrePostingPair, creditAccount), .caption = " 8.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 10},
    {.offset = offsetof(tPrePosting, pairs) + 182 + offsetof(tPrePostingPair, creditCentre), .caption = " 8.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 10},
    {.offset = offsetof(tPrePosting, pairs) + 208 + offsetof(tPrePostingPair, debitAccount), .caption = " 9.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 11},
    {.offset = offsetof(tPrePosting, pairs) + 208 + offsetof(tPrePostingPair, debitCentre), .caption = " 9.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 11},
    {.offset = offsetof(tPrePosting, pairs) + 208 + offsetof(tPrePostingPair, creditAccount), .caption = " 9.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 11},
    {.offset = offsetof(tPrePosting, pairs) + 208 + offsetof(tPrePostingPair, creditCentre), .caption = " 9.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 11},
    {.offset = offsetof(tPrePosting, pairs) + 234 + offsetof(tPrePostingPair, debitAccount), .caption = "10.Účet M "_cpv, .mask = "P", .width = 6, .column = 2, .row = 12},
    {.offset = offsetof(tPrePosting, pairs) + 234 + offsetof(tPrePostingPair, debitCentre), .caption = "10.Stř. M "_cpv, .mask = "P", .width = 5, .column = 19, .row = 12},
    {.offset = offsetof(tPrePosting, pairs) + 234 + offsetof(tPrePostingPair, creditAccount), .caption = "10.Účet D "_cpv, .mask = "P", .width = 6, .column = 35, .row = 12},
    {.offset = offsetof(tPrePosting, pairs) + 234 + offsetof(tPrePostingPair, creditCentre), .caption = "10.Stř. D "_cpv, .mask = "P", .width = 5, .column = 52, .row = 12},
    {.offset = offsetof(tPrePosting, changeDate), .caption = "Datum změny "_cpv, .mask = "X", .width = 6, .row = 14, .access = FieldAccess::ReadOnly},
};
// clang-format on
ZIDO_RECORD_FIELDS(tPrePosting, kPrePostingFields);

// The titles as wide as their fields (number, text, the first debit account).
inline constexpr std::string_view kPrePostingColumns[] = {"CISLO", "Text                          ", "Kam   "};
// Field numbers count from 1 in the order of kPrePostingFields, and each stands for the title at
// the same place in kPrePostingColumns, so the two arrays have to keep the same length and order.
// Field 3 is the debit account of the first pair; the other accounts and the centres are not
// columns of the list.
inline constexpr int kPrePostingColumnFields[] = {1, 2, 3};

// Ties the file, the field table and the columns above into one list. The change date is given by
// its field number, counted from 1: two fields for number and text, forty for the ten pairs, then
// the date, 2 + 40 + 1 = 43. A field added or removed before it moves that number, and the column
// fields too if it stands among the first three.
inline constexpr CodeListDeclaration kPrePostingList{
    .number = 11,
    .windowName = "fCis11",
    .windowCaption = "Předkontace"_cpv,
    .file = "CI11.DTA",
    .fields = kPrePostingFields,
    .listCaption = " Účetní osnova "_cpv,
    .listKeyLine = " F1-Help F10=Opis F4-Nová "_cpv,
    .editCaption = " CI11 ",
    .editKeyLine = " F2=zápis  Esc=nic "_cpv,
    // Ten pairs of a caption and a field each, side by side, on a screen of
    // 80 x 24.
    .edit = {1, 4, 70, 20},
    .changeDateField = 43,
    .sortMessage = "Třídím seznam účtů"_cpv,
    .life = CodeListLife::EachUse,
    .edits = CodeListEdits::Maintained,
    .stamp = ChangeDateStamp::EveryWrite,
    .listing = {.item = "h1", .title = "Předkontace (11)"_cpv},
    .columnTitles = kPrePostingColumns,
    .columnFields = kPrePostingColumnFields,
};

// The base brings the list and its record; this class adds just the recoding command. A caller
// runs it as TfUc::FieldAccepted does: OpenList, ShowModal, a check that it was not cancelled and
// a row is current, ReadRecord, a copy of Record(), and Finish last. The window is a single shared
// object, so a use has to be finished before the next one begins.
class TfCis11 : public TfCodeListOf<tPrePosting, kPrePostingList> {
public:
    // Runs once the base is built, so that the popup menu is there to be searched for the item
    // that gets the caption and the handler.
    TfCis11();
    // "Překóduj": every text from the Kamenický code page to 1250.
    void RecodeTexts();
};

// The one pre-posting window of the program.
TfCis11& fCis11();

}  // namespace zido

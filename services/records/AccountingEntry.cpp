/*
 * Lays out the text of an accounting entry at fixed positions, reads its key and split marker
 * back, and turns an entry into an export record. The readers go by position alone, so they need
 * the prefix the text was written with. Document and line numbers are counted apart from this, in
 * EntryCounter.
 */
#include "services/records/AccountingEntry.h"

#include "services/common/text.h"

namespace zido {

std::string ZeroPadded(long long n, int width) {
    // The sign is left out of the width: -7 at width 3 gives "-007".
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

std::string PostingText(int key, char marker, std::string_view suffix, std::string_view prefix) {
    // Keys must stay within 0 to 999, since a fourth character would push the marker off the place
    // where SplitMarker looks.
    std::string text = std::string(prefix) + ZeroPadded(key, 3);
    text += marker;
    // Key 7 with 'D' and the default prefix puts "007" at offsets 12 to 14, 'D' at 15 and "MZ" at
    // 28.
    text.resize(30 - suffix.size(), ' ');
    text += suffix;
    return text;
}

std::string_view PostingKeyDigits(const tAccountingEntry& entry, std::string_view prefix) {
    const std::string_view text = entry.text.view();
    return text.size() >= prefix.size() + 3 ? text.substr(prefix.size(), 3) : std::string_view{};
}

char SplitMarker(const tAccountingEntry& entry, std::string_view prefix) {
    const std::string_view text = entry.text.view();
    const std::size_t at = prefix.size() + 3;
    // A text too short for a marker reads as unsplit.
    return text.size() > at ? text[at] : ' ';
}

std::string EntryCounter::LineText() const { return ZeroPadded(line_, 2); }

namespace {

// An account as the export splits it: the first three characters ("000"
// for a blank account), then the last three, blank when they are "000".
void SplitExportAccount(std::string_view account, PStr<3>& head, PStr<3>& tail) {
    const bool blank = account.find_first_not_of(' ') == std::string_view::npos;
    head = blank ? std::string_view("000") : account.substr(0, 3);
    const std::string_view rest = account.size() > 3 ? account.substr(3, 3) : std::string_view{};
    // "311000" gives "311" and blanks, "311100" gives "311" and "100".
    tail = blank || rest == "000" ? std::string_view("   ") : rest;
}

}  // namespace

tMrpEntry MrpEntryOf(const tAccountingEntry& entry, int year, int month, std::string_view centre) {
    // Zeroing here is what sets zero1 and zero2.
    tMrpEntry m{};
    m.kind = "N";
    m.year = year;
    m.month = month;
    std::string text = StripDiacritics(entry.text.view());
    text.resize(35, ' ');
    m.text = text;
    m.blanks7 = std::string(7, ' ');
    m.blanks20 = std::string(20, ' ');
    m.blanks15 = std::string(15, ' ');
    m.centre = "0" + std::string(centre);
    // A stored 12345600 becomes 1234.56.
    m.amount = static_cast<long double>(entry.amount) / 10000;
    SplitExportAccount(entry.debitAccount.view(), m.debitHead, m.debitTail);
    SplitExportAccount(entry.creditAccount.view(), m.creditHead, m.creditTail);
    return m;
}

}  // namespace zido

/*
 * Trims, pads, overwrites and maps texts in which one byte is one character, so sizes, positions
 * and widths are byte counts. Upper case, plain letters and the sort key share one method: a table
 * built at compile time is applied to the text, and the sort key then corrects the places of the
 * digraph CH. Zero cutting and padding build on the blank-cutting routines, and no state is kept
 * between calls. The lock client uses the same routines to trim its server address and the texts
 * of its messages.
 */
#include "services/common/text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "services/bytemap.h"
#include "services/cp.h"

namespace zido {

namespace {

using namespace bytemap;

// ---- upper case and plain letters ------------------------------------------

constexpr ByteMap kUpperCz = [] {
    // ď, ť, ň and ů have no pair here, so UpperCz leaves them unchanged.
    ByteMap m = MapOf<11>({
        {u'á'_cpc, u'Á'_cpc}, {u'é'_cpc, u'É'_cpc}, {u'í'_cpc, u'Í'_cpc},
        {u'ú'_cpc, u'Ú'_cpc}, {u'ý'_cpc, u'Ý'_cpc}, {u'ó'_cpc, u'Ó'_cpc},
        {u'ě'_cpc, u'Ě'_cpc}, {u'ř'_cpc, u'Ř'_cpc}, {u'š'_cpc, u'Š'_cpc},
        {u'č'_cpc, u'Č'_cpc}, {u'ž'_cpc, u'Ž'_cpc},
    });
    for (int c = 'a'; c <= 'z'; ++c) m[c] = static_cast<unsigned char>(c - 'a' + 'A');
    return m;
}();

constexpr ByteMap kStripDiacritics = MapOf<37>({
    {u'Š'_cpc, 'S'}, {u'Ť'_cpc, 'T'}, {u'Ž'_cpc, 'Z'}, {u'š'_cpc, 's'},
    {u'ť'_cpc, 't'}, {u'ž'_cpc, 'z'}, {u'ľ'_cpc, 'l'}, {u'Á'_cpc, 'A'},
    {u'Ĺ'_cpc, 'L'}, {u'Č'_cpc, 'C'}, {u'É'_cpc, 'E'}, {u'Ě'_cpc, 'E'},
    {u'Í'_cpc, 'I'}, {u'Ď'_cpc, 'D'}, {u'Ň'_cpc, 'N'}, {u'Ó'_cpc, 'O'},
    {u'Ö'_cpc, 'O'}, {u'Ř'_cpc, 'R'}, {u'Ů'_cpc, 'U'}, {u'Ú'_cpc, 'U'},
    {u'Ü'_cpc, 'U'}, {u'Ý'_cpc, 'Y'}, {u'á'_cpc, 'a'}, {u'ĺ'_cpc, 'l'},
    {u'č'_cpc, 'c'}, {u'é'_cpc, 'e'}, {u'ě'_cpc, 'e'}, {u'í'_cpc, 'i'},
    {u'ď'_cpc, 'd'}, {u'ň'_cpc, 'n'}, {u'ó'_cpc, 'o'}, {u'ö'_cpc, 'o'},
    {u'ř'_cpc, 'r'}, {u'ů'_cpc, 'u'}, {u'ú'_cpc, 'u'}, {u'ü'_cpc, 'u'},
    {u'ý'_cpc, 'y'},
});

// ---- Czech collation ---------------------------------------------------------

// Bytes that stand for the first CH, Ch and ch of a text in the sort key.
constexpr unsigned char kMarkCH = 0xA0, kMarkCh = 0xA1, kMarkch = 0xA2;

// The order of letters; bytes 00..40 keep their value and everything not
// listed follows the letters in byte order, so the table is a permutation.
constexpr ByteMap kCzechOrder = [] {
    // The place in these lists is the rank: A gets hex 41, h 60, the three CH marks 61 to 63 and I
    // 64, which puts CH between H and I.
    constexpr std::string_view before_ch = "AaÁáÂĂÄäBbCcČčDdĎďEeÉéĚěęëFfGgHh"_cpv;
    constexpr unsigned char ch_marks[] = {kMarkCH, kMarkCh, kMarkch};
    constexpr std::string_view after_ch =
        "IiÍíîJjKkLlĹľMmNnŇňOoÓóőÔôŐÖöPpQqRrŘřSsŠšTtŤťUuÚúŮůŰűÜüVvWwXxYyÝýZzŽž"_cpv;
    ByteMap m{};
    std::array<bool, 256> placed{};
    for (int b = 0; b <= 0x40; ++b) {
        m[b] = static_cast<unsigned char>(b);
        placed[b] = true;
    }
    int next = 0x41;
    // Gives b the next free rank. A byte may be placed only once: a letter repeated in the lists
    // would use up an extra rank, and the last byte placed would wrap round to 00.
    auto place = [&](unsigned char b) {
        m[b] = static_cast<unsigned char>(next++);
        placed[b] = true;
    };
    for (char c : before_ch) place(U8(c));
    for (unsigned char c : ch_marks) place(c);
    for (char c : after_ch) place(U8(c));
    for (int b = 0x41; b < 256; ++b)
        if (!placed[b]) place(static_cast<unsigned char>(b));
    return m;
}();

}  // namespace

std::string RepeatChar(int n, char c) {
    if (n <= 0) return {};
    return std::string(static_cast<std::size_t>(n > 255 ? 255 : n), c);
}

// The cast wraps before RepeatChar limits the count: -1 becomes 65535 and gives 255 blanks, 65536
// becomes 0 and gives none, 65546 gives 10.
std::string Spaces(int n) { return RepeatChar(static_cast<std::uint16_t>(n), ' '); }

std::string CutBlanksRight(std::string_view text) {
    std::size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string CutBlanksLeft(std::string_view text) {
    std::size_t start = text.find_first_not_of(' ');
    // The npos case needs its own branch, because substr throws when it starts beyond the end.
    return std::string(start == std::string_view::npos ? std::string_view() : text.substr(start));
}

std::string CutBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

std::string RemoveBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

std::string CutZeros(std::string_view text) {
    std::size_t start = text.find_first_not_of(" 0");
    // A text of zeros and blanks alone comes back empty, so "000" does not leave a "0"; " 0120 "
    // gives "120".
    if (start == std::string_view::npos) return {};
    return CutBlanksRight(text.substr(start));
}

std::string ZerosToBlanks(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Stops at the first other character, a blank included: "007" becomes "  7", but " 07"
        // stays as it is.
        if (c != '0') break;
        c = ' ';
    }
    return out;
}

std::string DigitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if (IsDigit(c)) out += c;
    return out;
}

// An empty or all-blank text gives false too, so false does not prove that there is a number.
bool HasNonDigit(std::string_view text) {
    for (char c : text)
        if (!IsDigit(c) && c != ' ') return true;
    return false;
}

std::string PadText(std::string_view text, char side, std::string_view fill, int n) {
    // An empty fill would never reach the width; a blank is what callers mean.
    if (fill.empty()) fill = " ";
    std::size_t width = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (side == 'L' || side == 'l') {
        std::string out = CutBlanksLeft(text);
        while (out.size() < width) out += fill;
        // The loop adds whole fills and may overshoot; this cuts the excess, as it does a text
        // that was too long. "ab" filled with "xy" to 5 gives "abxyx".
        out.resize(width);
        return out;
    }
    if (side == 'P' || side == 'p') {
        std::string body = CutBlanksRight(text);
        std::string front;
        while (front.size() + body.size() < width) front += fill;
        std::string out = front + body;
        // After the loop out is at least width long, so the subtraction cannot wrap. "abc" filled
        // with "xy" to 6 becomes "xyxyabc" and then "yxyabc".
        return out.substr(out.size() - width);
    }
    return {};
}

// A p beyond the end leaves no gap: "xy" written at 5 into "ab" gives "abxy". The text must not be
// a view of target itself, since appending can move target's storage.
void OverwriteAt(std::string& target, std::string_view text, int p) {
    if (text.empty() || p < 1) return;
    const std::size_t old_size = target.size();
    std::size_t pos = static_cast<std::size_t>(p) - 1;
    for (char c : text) {
        if (pos < old_size)
            target[pos] = c;
        else
            target += c;
        ++pos;
    }
}

std::string UpperCz(std::string_view text) { return Apply(text, kUpperCz); }

std::string StripDiacritics(std::string_view text) { return Apply(text, kStripDiacritics); }

std::string CzechSortKey(std::string_view text) {
    std::string key = Apply(text, kCzechOrder);
    // Only the first CH, Ch and ch of a text count as the letter CH; its C is
    // given the place of the marker, the H keeps its own.
    const std::pair<std::string_view, unsigned char> digraphs[] = {
        {"CH", kMarkCH}, {"Ch", kMarkCh}, {"ch", kMarkch}};
    for (const auto& [digraph, mark] : digraphs) {
        // Searches the text, not the key, whose bytes are already ranks; both have the same
        // length, so the position fits. In "Chata" the C gets 62, above the 5F of H and below the
        // 64 of I.
        std::size_t at = text.find(digraph);
        if (at != std::string_view::npos) key[at] = static_cast<char>(kCzechOrder[mark]);
    }
    return key;
}

std::string FitText(std::string_view text, std::size_t width) {
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
}

}  // namespace zido

// The name and street splitters.
#include "registers/Splitters.h"

#include <algorithm>

namespace zido {

namespace {

// The text at its positions 1..width, blanks past its end.
std::string Positions(std::string_view text, std::size_t width) {
    std::string t(text.substr(0, std::min(text.size(), width)));
    t.resize(width, ' ');
    return t;
}

bool Separator(char c) { return c == ' ' || c == ','; }
bool Digit(char c) { return c >= '1' && c <= '9'; }

// The two words of a name of `width` positions; `skip` tells the characters
// that are never copied.
template <class Skip>
SplitNameParts TwoWords(std::string_view text, std::size_t width, Skip skip) {
    const std::string t = Positions(text, width);
    SplitNameParts parts;
    std::size_t p = 0;
    for (; p < width && !Separator(t[p]); ++p)
        if (!skip(t[p])) parts.surname += t[p];
    // The first name only when the separator stands before the last position.
    if (p + 1 < width) {
        std::size_t q = p + 1;
        for (; q < width && !Separator(t[q]); ++q)
            if (!skip(t[q])) parts.firstName += t[q];
        for (++q; q < width; ++q)
            if (!Separator(t[q]) && !skip(t[q])) parts.rest += t[q];
    }
    return parts;
}

}  // namespace

SplitNameParts SplitName(std::string_view name) {
    return TwoWords(name, 30, [](char) { return false; });
}

SplitNameParts SplitChildName(std::string_view text) {
    return TwoWords(text, 20, [](char c) { return c == '*' || c == '!' || c == '#'; });
}

SplitStreetParts SplitStreet(std::string_view street, HouseNumberStart start, std::size_t width) {
    // The last position looked ahead of; a digit from there on starts the
    // house number.
    const std::size_t lookAheadEnd = start == HouseNumberStart::kFirstDigit ? 0 : width - 1;
    const std::string t = Positions(street, width);
    SplitStreetParts parts;
    for (std::size_t p = 0; p < width; ++p) {
        const char c = t[p];
        if (!Digit(c)) {
            parts.streetName += c;
            continue;
        }
        // Index p is position p + 1: a digit before position 24 is looked
        // ahead of, up to position 24 (index 23).
        bool inStreet = false;
        if (p + 1 < lookAheadEnd)
            for (std::size_t q = p + 1; q < lookAheadEnd; ++q) {
                const char d = t[q];
                if (!Digit(d) && d != ' ' && d != '0' && d != '/') {
                    inStreet = true;
                    break;
                }
            }
        if (inStreet) {
            parts.streetName += c;
            continue;
        }
        // A digit in the last position starts a house number too.
        parts.houseNo += c;
        for (std::size_t q = p + 1; q < width; ++q) {
            const char d = t[q];
            if (!Digit(d) && d != '0' && d != '/' && d != 'I' && d != 'V' && d != 'X') break;
            parts.houseNo += d;
        }
        break;
    }
    return parts;
}

}  // namespace zido

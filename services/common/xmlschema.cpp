/*
 * Reads XSD texts into a tree with a node per element path and checks XML documents against it,
 * gathering faults instead of stopping at the first. The schema reader first collects named
 * declarations, then walks the first text's elements, merging the facets of their types into the
 * nodes. Required names are turned into node numbers once the tree is built. The checker walks a
 * document and the tree together and has values judged by their facets in code page 1250. Patterns
 * run on a byte automaton, or on std::regex where the automaton's reader gives up.
 */
#include "services/common/xmlschema.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <memory>

#include "services/codepage.h"
#include "services/common/dates.h"
#include "services/cp.h"

namespace zido {

namespace {

// Type names are compared with this after their prefix is expanded, so a schema may bind whatever
// prefix it likes to the built-in types.
constexpr std::string_view kXsd = "http://www.w3.org/2001/XMLSchema";

// The result is a view into the argument and must not outlive it: "xs:element" gives "element",
// and a name without a colon comes back whole.
std::string_view LocalName(std::string_view qname) {
    const std::size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// Only the local name is compared, so "xs:element" and "xsd:element" both count as "element".
bool Is(const pugi::xml_node& n, std::string_view local) { return LocalName(n.name()) == local; }

// A bound for a message: whole numbers without a decimal point.
std::string NumberText(long double v) {
    char buf[64];
    // "%Lg" keeps six significant digits and would show 2147483647 as 2.14748e+09. Whole numbers
    // are therefore printed in full, up to a size that fits the buffer easily.
    if (v == std::floor(v) && std::fabs(v) < 1e18L) std::snprintf(buf, sizeof buf, "%.0Lf", v);
    else std::snprintf(buf, sizeof buf, "%Lg", v);
    return buf;
}

// "5 znaků", "2 znaky", "1 znak".
std::string Chars(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " znak"_cp : n >= 2 && n <= 4 ? " znaky"_cp : " znaků"_cp);
}

// "6 číslic", "4 číslice", "1 číslici" (after "nejvýše").
std::string Digits(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " číslici"_cp : n >= 2 && n <= 4 ? " číslice"_cp : " číslic"_cp);
}

std::optional<long double> ParseNumber(std::string_view text, bool whole) {
    std::string_view t = text;
    // XSD allows a leading plus sign, but std::from_chars does not accept one.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    // This filter keeps out "inf" and "nan", which from_chars would read as numbers, and for whole
    // numbers also the decimal point and the exponent.
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != '-' && (whole || (c != '.' && c != 'e' && c != 'E')))
            return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // A number must use up the whole text: "1-2" gets through the character filter, but parsing
    // stops after the 1, so it is refused here.
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return static_cast<long double>(v);
}

bool IsDate(std::string_view t) {
    // The length is tested first, so the fixed positions read below exist. A date followed by a
    // time zone is longer than 10 and is refused.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9') return false;
    const auto number = [t](std::size_t from, std::size_t places) {
        int n = 0;
        for (std::size_t i = from; i < from + places; ++i) n = n * 10 + (t[i] - '0');
        return n;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // The month must be in range before DaysOfMonth is asked about it, and the year 0000 is
    // refused here as well.
    if (y == 0 || m < 1 || m > 12 || d < 1) return false;
    return d <= DaysOfMonth(m, y);
}

// An XSD pattern as an ECMAScript expression: the XSD's '^' and '$' outside
// a class are plain characters; everything else the schemas use (classes,
// escapes \d \. \- \\, groups, counts, alternatives) reads the same.
std::string EcmaPattern(std::string_view xsd) {
    std::string out;
    bool inClass = false;
    for (std::size_t i = 0; i < xsd.size(); ++i) {
        const char c = xsd[i];
        // An escaped pair is copied as one, so "\[" does not open a class and "\^" is not escaped
        // twice. A lone backslash at the end falls through and is left for the pattern's readers
        // to refuse.
        if (c == '\\' && i + 1 < xsd.size()) {
            out += c;
            out += xsd[++i];
            continue;
        }
        // "a^b" becomes "a\^b", while the "^" of "[^a]" stays as it is because there it negates
        // the class.
        if (!inClass && (c == '^' || c == '$')) {
            out += '\\';
            out += c;
            continue;
        }
        if (c == '[') inClass = true;
        else if (c == ']') inClass = false;
        out += c;
    }
    return out;
}

}  // namespace

// Reads an expression into the pattern's automaton; false where the
// expression holds anything beyond what it reads (std::regex reads it then).
class XmlPatternReader {
public:
    // Keeps a view of the text and a reference to the pattern, so the reader must not outlive
    // either. XmlPattern's constructor uses it as a temporary.
    XmlPatternReader(std::string_view text, XmlPattern& pattern) : text_(text), pattern_(pattern) {}

    // Works in two steps: the text is parsed into a tree of nodes, then the tree is compiled from
    // its end to its start. Each state needs the number of the one after it, so the match state
    // has to be added first.
    bool Read() {
        Node whole;
        // Sequence stops at a ")" without taking it, so an unmatched one leaves text over and is
        // caught by the position test.
        if (!Alternatives(whole) || at_ != text_.size()) return false;
        const std::size_t match = Add({});
        pattern_.start_ = Compile(whole, match);
        // Compile leaves parts out once the limit is passed, so an automaton over the limit is
        // incomplete and must be refused here.
        return pattern_.states_.size() <= kMostStates;
    }

private:
    using Set = std::bitset<256>;
    // The expression as read: a class of characters, a sequence, a choice or
    // a count of its one part.
    struct Node {
        enum class Kind { kSet, kSequence, kChoice, kCount } kind = Kind::kSequence;
        Set set;
        std::vector<Node> parts;
        std::size_t least = 0, most = 0;  // kNoLimit: any number
    };
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
    // A counted part is compiled again for each repetition, so large counts multiply the states. A
    // greater count or a larger automaton sends the pattern to std::regex.
    static constexpr std::size_t kMostCount = 64, kMostStates = 4096;

    bool More() const { return at_ < text_.size(); }
    // Has no range check of its own: callers must test More() first.
    char Peek() const { return text_[at_]; }
    static unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

    // The parser descends from alternatives to sequences to atoms, and an opening bracket leads
    // back here. A single alternative is handed over as its plain sequence, without a choice
    // around it.
    bool Alternatives(Node& into) {
        Node sequence;
        if (!Sequence(sequence)) return false;
        if (!More() || Peek() != '|') {
            into = std::move(sequence);
            return true;
        }
        // Cleared because Atom has already marked the node as a set before it comes here for a
        // bracketed group.
        into = {};
        into.kind = Node::Kind::kChoice;
        into.parts.push_back(std::move(sequence));
        while (More() && Peek() == '|') {
            ++at_;
            Node next;
            if (!Sequence(next)) return false;
            into.parts.push_back(std::move(next));
        }
        return true;
    }

    bool Sequence(Node& into) {
        into = {};
        into.kind = Node::Kind::kSequence;
        // The "|" or ")" that ends a sequence is left for the caller to judge. A sequence may be
        // empty, so in "(a|)" the second alternative matches an empty text.
        while (More() && Peek() != '|' && Peek() != ')') {
            Node atom;
            if (!Atom(atom) || !Count(atom)) return false;
            into.parts.push_back(std::move(atom));
        }
        return true;
    }

    bool Atom(Node& into) {
        // Needs no More() test, since Sequence calls this with at least one character left.
        const char c = text_[at_++];
        into.kind = Node::Kind::kSet;
        switch (c) {
            case '(':
                // Only a match of the whole value matters, so a capturing group and "(?:" are read
                // alike. Other forms such as "(?=" are refused.
                if (text_.substr(at_, 2) == "?:") at_ += 2;
                else if (More() && Peek() == '?') return false;
                if (!Alternatives(into) || !More() || Peek() != ')') return false;
                ++at_;
                return true;
            case '[': return Class(into.set);
            case '.':
                // The dot takes any byte except the two line ends, as in ECMAScript.
                into.set.set();
                into.set.reset('\n');
                into.set.reset('\r');
                return true;
            case '\\': return Escape(into.set);
            // These signs have a meaning of their own and cannot stand here as plain characters.
            // std::regex then either reads the expression or throws, which the schema reader
            // reports.
            case '^': case '$': case '*': case '+': case '?': case '{': case '}': case ']': case ')': case '|':
                return false;
            default:
                into.set.set(Byte(c));
                return true;
        }
    }

    // "\d" or an escaped sign; any other escape is left to std::regex.
    bool Escape(Set& set) {
        if (!More()) return false;
        const char c = text_[at_++];
        if (c == 'd') {
            for (char d = '0'; d <= '9'; ++d) set.set(Byte(d));
            return true;
        }
        // A letter or digit after the backslash has a special meaning, as in "\w" or "\1", and
        // must not be read as the plain character.
        if (std::isalnum(Byte(c)) || Byte(c) >= 0x80) return false;
        set.set(Byte(c));
        return true;
    }

    bool Class(Set& set) {
        bool negated = false;
        if (More() && Peek() == '^') negated = true, ++at_;
        // Refuses "[]" and "[^]", where the closing bracket would leave the class empty.
        if (!More() || Peek() == ']') return false;
        while (More() && Peek() != ']') {
            Set one;
            char low = text_[at_++];
            // An inner "[" may begin a named class such as "[:alpha:]", which this reader does not
            // know.
            if (low == '[') return false;
            if (low == '\\') {
                if (!Escape(one)) return false;
                if (one.count() != 1) {  // "\d": no end of a range
                    // "\d" stands for ten characters, so it cannot begin a range; a "-" after it
                    // is accepted only as the last sign of the class.
                    if (More() && Peek() == '-' && at_ + 1 < text_.size() && text_[at_ + 1] != ']') return false;
                    set |= one;
                    continue;
                }
                low = static_cast<char>(FirstOf(one));
            }
            // A "-" makes a range only when something other than "]" follows: "[a-f]" is a range,
            // while "[a-]" holds the letter and the minus sign.
            if (More() && Peek() == '-' && at_ + 1 < text_.size() && text_[at_ + 1] != ']') {
                ++at_;
                char high = text_[at_++];
                if (high == '[') return false;
                if (high == '\\') {
                    Set end;
                    // The end of a range must be one character, so an escaped sign will do but
                    // "\d" will not.
                    if (!Escape(end) || end.count() != 1) return false;
                    high = static_cast<char>(FirstOf(end));
                }
                // Ranges over letters beyond ASCII compare as std::regex
                // compares them: left to it.
                if (Byte(low) >= 0x80 || Byte(high) >= 0x80 || Byte(low) > Byte(high)) return false;
                for (unsigned b = Byte(low); b <= Byte(high); ++b) set.set(b);
                continue;
            }
            set.set(Byte(low));
        }
        // The text ended before the closing bracket.
        if (!More()) return false;
        ++at_;  // ']'
        // Turned over after all members are in, across the full 256 bytes. A negated class thus
        // takes line ends and bytes from 0x80 up, unless they are named in it.
        if (negated) set.flip();
        return true;
    }

    static std::size_t FirstOf(const Set& set) {
        // Callers pass sets of exactly one member, so the 0 after the loop is not mistaken for a
        // found character.
        for (std::size_t b = 0; b < set.size(); ++b)
            if (set.test(b)) return b;
        return 0;
    }

    bool Number(std::size_t& n) {
        const std::size_t from = at_;
        n = 0;
        while (More() && Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + static_cast<std::size_t>(Peek() - '0');
            // Testing inside the loop keeps n from overflowing on a long run of digits: 64 is
            // accepted and 65 refused.
            if (n > kMostCount) return false;
            ++at_;
        }
        // At least one digit must have been read, so "{,3}" is refused.
        return at_ > from;
    }

    // A count after an atom: "*", "+", "?" or "{n}", "{n,}", "{n,m}" (a
    // lazy "?" after it changes nothing in a match of the whole value).
    bool Count(Node& atom) {
        if (!More()) return true;
        std::size_t least = 0, most = 0;
        const char c = Peek();
        if (c == '*') least = 0, most = kNoLimit, ++at_;
        else if (c == '+') least = 1, most = kNoLimit, ++at_;
        else if (c == '?') least = 0, most = 1, ++at_;
        else if (c == '{') {
            ++at_;
            if (!Number(least)) return false;
            // "{3}" leaves both limits at 3, "{2,}" lifts the upper one, and "{2,5}" replaces it
            // with 5. An upper limit below the lower, as in "{5,2}", is refused.
            most = least;
            if (More() && Peek() == ',') {
                ++at_;
                if (More() && Peek() == '}') most = kNoLimit;
                else if (!Number(most) || most < least) return false;
            }
            if (!More() || Peek() != '}') return false;
            ++at_;
        } else {
            return true;
        }
        if (More() && Peek() == '?') ++at_;
        // A second count straight after the first, as in "a+*", is refused here.
        if (More() && (Peek() == '*' || Peek() == '+' || Peek() == '?' || Peek() == '{')) return false;
        Node count;
        count.kind = Node::Kind::kCount;
        count.least = least;
        count.most = most;
        // The atom is moved inside the count before the count takes its place, so the caller's
        // node now holds the repeated part one level down.
        count.parts.push_back(std::move(atom));
        atom = std::move(count);
        return true;
    }

    std::size_t Add(XmlPattern::State state) {
        // States are referred to by index because the vector may move its elements as it grows; an
        // index stays good where a reference would not.
        pattern_.states_.push_back(state);
        return pattern_.states_.size() - 1;
    }
    // A split reads no character: both ways are open at once, which is how choices and optional
    // parts are expressed.
    std::size_t Split(std::size_t next, std::size_t other) {
        XmlPattern::State s;
        s.kind = XmlPattern::State::Kind::kSplit;
        s.next = next;
        s.other = other;
        return Add(s);
    }

    // The state that matches the node and goes on to `then`.
    std::size_t Compile(const Node& node, std::size_t then) {
        // Nested counts such as "((a{64}){64}){64}" would ask for 262144 characters. Past the
        // limit the node is skipped, and Read refuses the result.
        if (pattern_.states_.size() > kMostStates) return then;
        switch (node.kind) {
            case Node::Kind::kSet: {
                XmlPattern::State s;
                s.kind = XmlPattern::State::Kind::kCharacter;
                s.characters = node.set;
                s.next = then;
                return Add(s);
            }
            case Node::Kind::kSequence:
                // Parts are compiled from last to first: for "ab" the state of "b" is made first,
                // leading to what follows, and then "a" leading to "b".
                for (auto part = node.parts.rbegin(); part != node.parts.rend(); ++part) then = Compile(*part, then);
                return then;
            case Node::Kind::kChoice: {
                // All alternatives go on to the same state. "a|b|c" starts with "c", then puts a
                // split between "b" and "c", and another between "a" and that split.
                std::size_t entry = Compile(node.parts.back(), then);
                for (std::size_t k = node.parts.size() - 1; k-- > 0;) entry = Split(Compile(node.parts[k], then), entry);
                return entry;
            }
            case Node::Kind::kCount: {
                const Node& part = node.parts.front();
                std::size_t entry = then;
                if (node.most == kNoLimit) {
                    // The split is made first with a placeholder because the body must lead back
                    // to it; its way into the body is filled in once the body has a number.
                    // Entering at the split allows no repetition at all.
                    const std::size_t loop = Split(0, then);
                    const std::size_t body = Compile(part, loop);
                    pattern_.states_[loop].next = body;
                    entry = loop;
                } else {
                    // Each optional copy may be skipped straight to the end. "a{2,4}" gives two
                    // optional copies, and the next loop puts two compulsory ones before them.
                    for (std::size_t k = node.least; k < node.most; ++k) entry = Split(Compile(part, entry), then);
                }
                for (std::size_t k = 0; k < node.least; ++k) entry = Compile(part, entry);
                return entry;
            }
        }
        return then;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    XmlPattern& pattern_;
};

XmlPattern::XmlPattern(const std::string& expression) {
    if (!XmlPatternReader(expression, *this).Read()) {
        // A refused reading can leave some states behind. They are dropped, and the presence of
        // expression_ tells Matches to use std::regex, whose constructor throws on an expression
        // it cannot read either.
        states_.clear();
        expression_.emplace(expression, std::regex::ECMAScript | std::regex::optimize);
        return;
    }
    MakeTable();
}

// Replaces a set of states with the character and match states reachable from it through splits,
// so that callers need not deal with splits.
void XmlPattern::Reach(std::vector<std::size_t>& into) const {
    std::vector<std::size_t> pending(into.begin(), into.end());
    std::vector<bool> seen(states_.size());
    into.clear();
    while (!pending.empty()) {
        const std::size_t s = pending.back();
        pending.pop_back();
        // Splits can lead back to themselves, as in "(a*)*", and without this test the walk would
        // not end.
        if (seen[s]) continue;
        seen[s] = true;
        if (states_[s].kind == State::Kind::kSplit) {
            pending.push_back(states_[s].other);
            pending.push_back(states_[s].next);
        } else {
            into.push_back(s);
        }
    }
    // Sorted so that the same states form the same vector, which MakeTable uses as a map key to
    // recognise a set it already has.
    std::sort(into.begin(), into.end());
}

// Turns the automaton into a table with a row per set of states that can hold at once and a column
// per byte. Matching then takes one look-up for each character, however many alternatives the
// pattern has.
void XmlPattern::MakeTable() {
    // A row adds at most 256 new sets, so testing before each row keeps the row numbers below
    // 1280, well within 16 bits. A full table takes 1024 * 256 * 2 bytes, or 512 KB.
    constexpr std::size_t kMostRows = 1024;
    std::map<std::vector<std::size_t>, std::uint16_t> rows;
    std::vector<std::vector<std::size_t>> sets;
    const auto rowOf = [&](std::vector<std::size_t> set) -> std::uint16_t {
        // An empty set means that no continuation can match, so it gets a marker instead of a row.
        if (set.empty()) return kNoRow;
        const auto known = rows.find(set);
        if (known != rows.end()) return known->second;
        const auto row = static_cast<std::uint16_t>(sets.size());
        rows.emplace(set, row);
        sets.push_back(std::move(set));
        return row;
    };
    std::vector<std::size_t> first{start_};
    Reach(first);
    // The start set must be entered first, because Matches begins at row 0.
    rowOf(std::move(first));
    // The loop runs over a list that rowOf extends, and ends when each set found has its row.
    for (std::size_t row = 0; row < sets.size(); ++row) {
        if (sets.size() > kMostRows) {
            // Without a table Matches follows the sets of states itself, with the same result but
            // more work per character.
            table_.clear();
            accepting_.clear();
            return;
        }
        std::array<std::uint16_t, 256> next{};
        for (std::size_t byte = 0; byte < 256; ++byte) {
            std::vector<std::size_t> reached;
            for (std::size_t s : sets[row])
                if (states_[s].kind == State::Kind::kCharacter && states_[s].characters.test(byte))
                    reached.push_back(states_[s].next);
            Reach(reached);
            next[byte] = rowOf(std::move(reached));
        }
        table_.push_back(next);
        // A row accepts when the match state is in its set. This is asked once the value is used
        // up, so a match of just its beginning does not count.
        accepting_.push_back(std::any_of(sets[row].begin(), sets[row].end(),
                                         [this](std::size_t s) { return states_[s].kind == State::Kind::kMatch; }));
    }
}

bool XmlPattern::Matches(std::string_view value) const {
    if (expression_) return std::regex_match(value.begin(), value.end(), *expression_);
    if (!table_.empty()) {
        std::uint16_t row = 0;
        for (char c : value) {
            row = table_[row][static_cast<unsigned char>(c)];
            // Tested before the next step because the marker is not a row that may be looked up.
            if (row == kNoRow) return false;
        }
        return accepting_[row];
    }
    // The sets of states the value so far leads to.
    std::vector<std::size_t> now{start_};
    // Takes the same steps as the table's construction, but works out just the sets this value
    // leads to.
    Reach(now);
    for (char c : value) {
        std::vector<std::size_t> next;
        const auto byte = static_cast<unsigned char>(c);
        for (std::size_t s : now)
            if (states_[s].kind == State::Kind::kCharacter && states_[s].characters.test(byte))
                next.push_back(states_[s].next);
        Reach(next);
        now.swap(next);
        if (now.empty()) return false;
    }
    return std::any_of(now.begin(), now.end(), [this](std::size_t s) { return states_[s].kind == State::Kind::kMatch; });
}

// A type derived in several steps has a pattern for each step that states any, and the value must
// match them all. Alternatives within one step are already joined in one expression.
bool XmlFacets::MatchesPatterns(std::string_view value) const {
    for (const XmlPattern& p : patterns)
        if (!p.Matches(value)) return false;
    return true;
}

bool XmlPatternMemo::Matches(const XmlFacets& facets, std::string_view value) {
    if (facets.patterns.empty()) return true;
    // An automaton of the pattern's own is quicker than a look-up.
    if (std::all_of(facets.patterns.begin(), facets.patterns.end(), [](const XmlPattern& p) { return p.Automaton(); }))
        return facets.MatchesPatterns(value);
    // Results are kept by the address of the facets, so the schema must stay unchanged and in
    // place for as long as the memo is used.
    auto& seen = seen_[&facets];
    const auto at = seen.find(value);
    if (at != seen.end()) return at->second;
    const bool matches = facets.MatchesPatterns(value);
    // The value is copied because the view may point into the checker's recoding buffer, which the
    // next text overwrites.
    seen.emplace(std::string(value), matches);
    return matches;
}

// Returns the first reason for refusing the value, or nothing when it is accepted. The order
// matters for the message: kind and length come before patterns and lists, and the numeric limits
// come last because they need the parsed number.
std::optional<std::string> XmlFacets::Refusal(std::string_view value, XmlPatternMemo* memo) const {
    const std::string_view v = value;
    // Counts bytes, which equal characters because the value comes in code page 1250. In UTF-8 an
    // accented letter would count twice.
    const std::size_t n = v.size();
    if (kind != Kind::kText && v.empty()) return "není vyplněn"_cp;
    long double number = 0;
    switch (kind) {
        case Kind::kText:
            break;
        case Kind::kBoolean:
            if (v != "0" && v != "1" && v != "true" && v != "false") return "musí být 0 nebo 1 (je "_cp + std::string(v) + ")";
            break;
        case Kind::kDate:
            if (!IsDate(v)) return "není platné datum ("_cp + std::string(v) + ")";
            break;
        case Kind::kInteger:
        case Kind::kNumber: {
            const std::optional<long double> parsed = ParseNumber(v, kind == Kind::kInteger);
            if (!parsed) return (kind == Kind::kInteger ? "není celé číslo ("_cp : "není číslo ("_cp) + std::string(v) + ")";
            number = *parsed;
            break;
        }
    }
    if (kind == Kind::kText) {
        const bool needed = (length && *length > 0) || (minLength && *minLength > 0);
        // An empty text is reported as not filled in before the length tests can complain of 0
        // characters. Where no length asks for content, it goes on to the patterns and lists.
        if (v.empty() && needed) return "není vyplněn"_cp;
        if (length && n != *length)
            return "musí mít právě "_cp + Chars(*length) + " (má "_cp + std::to_string(n) + ")";
        if (minLength && n < *minLength)
            return "musí mít nejméně "_cp + Chars(*minLength) + " (má "_cp + std::to_string(n) + ")";
        if (maxLength && n > *maxLength)
            return "může mít nejvýše "_cp + Chars(*maxLength) + " (má "_cp + std::to_string(n) + ")";
    }
    if (!(memo ? memo->Matches(*this, v) : MatchesPatterns(v))) {
        if (v.empty()) return "není vyplněn"_cp;
        return "nemá tvar, který schéma dovoluje ("_cp + std::string(v) + ")";
    }
    // There is one list for each derivation step that enumerates, and another for a fixed
    // attribute value. The value must be in each of them.
    for (const std::vector<std::string>& values : enumerations) {
        bool found = false;
        for (const std::string& e : values) found = found || e == v;
        if (found) continue;
        std::string list;
        for (const std::string& e : values) list += (list.empty() ? "" : ", ") + (e.empty() ? "(prázdná)"_cp : e);
        return "musí být jedna z hodnot "_cp + list + " (je "_cp + std::string(v) + ")";
    }
    if (kind == Kind::kInteger || kind == Kind::kNumber) {
        // Digits are counted in the text, without sign and padding zeros: "007.50" leaves "7" and
        // "5", so one decimal place and two digits in all.
        std::string_view digits = v;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        const std::size_t point = digits.find('.');
        std::string_view whole = digits.substr(0, point);
        std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
        while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
        while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
        if (fractionDigits && fraction.size() > *fractionDigits)
            return *fractionDigits == 0 ? "musí být celé číslo (je "_cp + std::string(v) + ")"
                                        : "může mít nejvýše "_cp + std::to_string(*fractionDigits) +
                                              " desetinná místa (je "_cp + std::string(v) + ")";
        // A lone zero before the point is not counted when decimals follow: "0.25" has two digits
        // in all, while "0" has one.
        const std::size_t total = (whole == "0" && !fraction.empty() ? 0 : whole.size()) + fraction.size();
        if (totalDigits && total > *totalDigits)
            return "může mít nejvýše "_cp + Digits(*totalDigits) + " (je "_cp + std::string(v) + ")";
        const bool low = (minInclusive && number < *minInclusive) || (minExclusive && number <= *minExclusive);
        const bool high = (maxInclusive && number > *maxInclusive) || (maxExclusive && number >= *maxExclusive);
        if (low || high) {
            // The message states the full range, not just the limit that failed: 13 against 1 to
            // 12 reads "musí být číslo od 1 do 12 (je 13)".
            std::string range;
            if (minInclusive) range += " od "_cp + NumberText(*minInclusive);
            if (minExclusive) range += " větší než "_cp + NumberText(*minExclusive);
            if (maxInclusive) range += " do "_cp + NumberText(*maxInclusive);
            if (maxExclusive) range += " menší než "_cp + NumberText(*maxExclusive);
            return "musí být číslo"_cp + range + " (je "_cp + std::string(v) + ")";
        }
    }
    return std::nullopt;
}

// Reads the files of a schema into the facets of its elements' paths.
class XmlSchemaReader {
public:
    explicit XmlSchemaReader(XmlSchema& schema) : schema_(schema) {}

    // Names are collected from all the texts before any element is walked, since an element may
    // refer to a type that stands later or in another text.
    Status Read(const std::vector<std::string_view>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto doc = std::make_unique<pugi::xml_document>();
            const pugi::xml_parse_result r = doc->load_buffer(texts[i].data(), texts[i].size());
            pugi::xml_node root = doc->document_element();
            if (!r || !Is(root, "schema"))
                return Status::Failed("Schéma XML č. "_cp + std::to_string(i + 1) + " nelze přečíst ("_cp +
                                      r.description() + ").");
            const std::string ns = root.attribute("targetNamespace").value();
            for (pugi::xml_node n : root.children()) {
                const std::string name = n.attribute("name").value();
                if (name.empty()) continue;
                // The namespace is part of the key, so equal names in two namespaces stay apart.
                // Expanded builds the same form for references.
                const std::string key = "{" + ns + "}" + name;
                if (Is(n, "simpleType")) simple_[key] = n;
                else if (Is(n, "complexType")) complex_[key] = n;
                else if (Is(n, "element")) declared_[key] = n;
            }
            docs_.push_back(std::move(doc));
        }
        // Paths start from the top elements of the first text; the others serve for what is
        // referred to in them.
        pugi::xml_node main = docs_.empty() ? pugi::xml_node() : docs_.front()->document_element();
        for (pugi::xml_node n : main.children())
            if (Is(n, "element"))
                if (Status s = Element(n, n.attribute("name").value(), 0); !s) return s;
        return {};
    }

private:
    // The expanded name "{namespace}local" of a reference made in the node.
    static std::string Expanded(pugi::xml_node at, std::string_view qname) {
        const std::size_t colon = qname.find(':');
        const std::string prefix(colon == std::string_view::npos ? "" : qname.substr(0, colon));
        const std::string attr = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
        // The nearest declaration going up the tree wins, as XML namespaces require. A prefix
        // declared nowhere gives "{}name", the same key that a schema without a target namespace
        // gives its own declarations.
        for (pugi::xml_node n = at; n; n = n.parent())
            if (pugi::xml_attribute a = n.attribute(attr.c_str()))
                return "{" + std::string(a.value()) + "}" + std::string(LocalName(qname));
        return "{}" + std::string(LocalName(qname));
    }

    // Follows the type named in the attribute, or else the one written inside the element. A
    // complex type leads on to child paths, while a simple one ends here with facets for the
    // element's text.
    Status Element(pugi::xml_node e, const std::string& path, int depth) {
        if (depth > 64) return {};  // a recursive type: its deeper levels are not checked
        if (const char* type = e.attribute("type").value(); *type) {
            const std::string key = Expanded(e, type);
            if (auto c = complex_.find(key); c != complex_.end()) return Complex(c->second, path, depth);
            XmlFacets f;
            if (Status s = Simple(e, type, f); !s) return s;
            schema_.Make(path).facets = std::move(f);
            return {};
        }
        for (pugi::xml_node n : e.children()) {
            if (Is(n, "complexType")) return Complex(n, path, depth);
            if (Is(n, "simpleType")) {
                XmlFacets f;
                if (Status s = SimpleType(n, f); !s) return s;
                schema_.Make(path).facets = std::move(f);
                return {};
            }
        }
        // An element without a type gets no facets and no node here. If it is required,
        // ResolveRequired adds a node so that its presence can be noted.
        return {};
    }

    // An attribute's facets under "<element path>/@<name>"; a fixed value
    // is the one value allowed.
    Status Attribute(pugi::xml_node a, const std::string& path) {
        const std::string name = a.attribute("name").value();
        if (name.empty()) return {};
        XmlFacets f;
        if (const char* type = a.attribute("type").value(); *type) {
            if (Status s = Simple(a, type, f); !s) return s;
        } else {
            for (pugi::xml_node n : a.children())
                if (Is(n, "simpleType"))
                    if (Status s = SimpleType(n, f); !s) return s;
        }
        if (pugi::xml_attribute fixed = a.attribute("fixed"))
            f.enumerations.push_back({Utf8ToCp1250(fixed.value())});
        XmlSchema::Node& element = schema_.Make(path);
        if (std::string_view(a.attribute("use").value()) == "required") element.requiredAttributes.push_back(name);
        // An extension may declare an attribute again after its base did; the later facets then
        // replace the earlier ones instead of standing beside them.
        const auto same = std::find_if(element.attributes.begin(), element.attributes.end(),
                                       [&name](const auto& known) { return known.first == name; });
        if (same != element.attributes.end()) same->second = std::move(f);
        else element.attributes.emplace_back(name, std::move(f));
        return {};
    }

    Status Complex(pugi::xml_node ct, const std::string& path, int depth) {
        for (pugi::xml_node n : ct.children()) {
            if (Is(n, "attribute")) {
                if (Status s = Attribute(n, path); !s) return s;
            } else if (Is(n, "sequence") || Is(n, "choice") || Is(n, "all")) {
                // The outermost group starts as required, and Group withdraws that where the
                // group's own minOccurs is 0.
                if (Status s = Group(n, path, depth, true); !s) return s;
            } else if (Is(n, "complexContent")) {
                for (pugi::xml_node d : n.children()) {
                    if (!Is(d, "extension") && !Is(d, "restriction")) continue;
                    // An extension adds to its base's content; a restriction
                    // repeats what it keeps of it.
                    if (Is(d, "extension"))
                        if (auto b = complex_.find(Expanded(d, d.attribute("base").value())); b != complex_.end())
                            if (Status s = Complex(b->second, path, depth + 1); !s) return s;
                    // The extension or restriction holds attributes and groups just as a complex
                    // type does, so it is read as one. It comes after the base so that its own
                    // declarations prevail.
                    if (Status s = Complex(d, path, depth + 1); !s) return s;
                }
            }
        }
        return {};
    }

    // XSD takes a missing minOccurs as 1, so an absent attribute means that the particle must
    // occur.
    static bool Optional(pugi::xml_node n) { return std::string_view(n.attribute("minOccurs").value()) == "0"; }

    // The name an element particle gives its element in the document.
    std::string NameOf(pugi::xml_node n) const {
        if (const char* ref = n.attribute("ref").value(); *ref) return std::string(LocalName(ref));
        return n.attribute("name").value();
    }

    // The names one alternative of a choice requires: an element its own, a
    // sequence those it requires itself (a choice inside it, none).
    std::vector<std::string> AlternativeNames(pugi::xml_node particle) const {
        std::vector<std::string> names;
        // An empty list tells Group that this alternative can be met by nothing at all.
        if (Optional(particle)) return names;
        if (Is(particle, "element")) names.push_back(NameOf(particle));
        else if (Is(particle, "sequence"))
            for (pugi::xml_node n : particle.children())
                if (Is(n, "element") && !Optional(n)) names.push_back(NameOf(n));
        return names;
    }

    void Require(const std::string& path, XmlRequirement requirement) {
        std::vector<XmlRequirement>& must = schema_.Make(path).required;
        // The same child may be met twice under one path, for instance when it stands at two
        // places in a sequence. One requirement keeps the checker from reporting it twice.
        if (std::find(must.begin(), must.end(), requirement) == must.end()) must.push_back(std::move(requirement));
    }

    // The elements of a group. Those of a sequence that must occur (as must
    // the groups around it) are required children of the path; a choice
    // that must occur requires one of its alternatives whole (none when an
    // alternative may be empty). An element named by reference is the
    // declaration it names.
    Status Group(pugi::xml_node g, const std::string& path, int depth, bool required) {
        // Once a group may be left out, nothing inside it is required by itself, however deeply
        // nested.
        required = required && !Optional(g);
        if (required && Is(g, "choice")) {
            XmlRequirement alternatives;
            bool any = true;
            for (pugi::xml_node n : g.children()) {
                if (!Is(n, "element") && !Is(n, "sequence")) continue;
                alternatives.push_back(AlternativeNames(n));
                any = any && !alternatives.back().empty();
            }
            // A choice between element "a" and a sequence of "b" and an optional "c" requires {a}
            // or {b}. With an optional "a" nothing is required, since the choice may be left
            // empty.
            if (any && !alternatives.empty()) Require(path, std::move(alternatives));
        }
        const bool inSequence = required && !Is(g, "choice");
        for (pugi::xml_node n : g.children()) {
            if (Is(n, "element")) {
                // With a reference, the type comes from the declaration it names, but whether the
                // element must occur is read from the reference itself.
                pugi::xml_node declaration = n;
                if (const char* ref = n.attribute("ref").value(); *ref) {
                    const auto d = declared_.find(Expanded(n, ref));
                    if (d == declared_.end()) return Status::Failed("Schéma XML neobsahuje prvek "_cp + ref + ".");
                    declaration = d->second;
                }
                const std::string name = NameOf(n);
                // A plain required element is a requirement with one alternative that holds one
                // name, so the checker can treat it like a choice.
                if (inSequence && !Optional(n)) Require(path, {{name}});
                // The depth grows with each level of elements, which is what ends the walk through
                // a type that contains itself.
                if (Status s = Element(declaration, path + "/" + name, depth + 1); !s) return s;
            } else if (Is(n, "sequence") || Is(n, "choice")) {
                // The members of a choice's sequence are required by the
                // choice's alternative, not one by one.
                if (Status s = Group(n, path, depth, inSequence); !s) return s;
            }
        }
        return {};
    }

    // The facets of a type named in the node: a built-in type gives its
    // kind (and the bounds it implies), a declared one its whole derivation.
    Status Simple(pugi::xml_node at, std::string_view qname, XmlFacets& f) {
        const std::string key = Expanded(at, qname);
        // Simple and SimpleType call each other up the chain of bases until a built-in type is
        // reached, and the facets are filled in on the way back.
        if (auto s = simple_.find(key); s != simple_.end()) return SimpleType(s->second, f);
        if (!key.starts_with("{" + std::string(kXsd) + "}"))
            return Status::Failed("Schéma XML neobsahuje typ "_cp + key + ".");
        // Built-in names not listed below, such as "string", leave the facets as they came.
        const std::string_view b = LocalName(qname);
        using K = XmlFacets::Kind;
        if (b == "boolean") f.kind = K::kBoolean;
        else if (b == "date") f.kind = K::kDate;
        else if (b == "decimal" || b == "double" || b == "float") f.kind = K::kNumber;
        else if (b.find("nteger") != std::string_view::npos || b == "long" || b == "int" || b == "short" ||
                 b == "byte" || b.starts_with("unsigned")) {
            f.kind = K::kInteger;
            // The limits of a built-in type add up from several lines: "unsignedByte" takes 0 from
            // here and 255 from the last one.
            if (b == "nonNegativeInteger" || b.starts_with("unsigned")) f.minInclusive = 0;
            if (b == "positiveInteger") f.minInclusive = 1;
            if (b == "negativeInteger") f.maxInclusive = -1;
            if (b == "nonPositiveInteger") f.maxInclusive = 0;
            if (b == "int") f.minInclusive = -2147483648.0L, f.maxInclusive = 2147483647.0L;
            if (b == "short") f.minInclusive = -32768, f.maxInclusive = 32767;
            if (b == "byte") f.minInclusive = -128, f.maxInclusive = 127;
            if (b == "unsignedShort") f.maxInclusive = 65535;
            if (b == "unsignedByte") f.maxInclusive = 255;
        }
        return {};
    }

    Status SimpleType(pugi::xml_node st, XmlFacets& f) {
        pugi::xml_node r;
        for (pugi::xml_node n : st.children())
            if (Is(n, "restriction")) r = n;
        if (!r) return {};  // a list or a union: not checked
        // The base is read first into the same facets. A single-valued facet is then overwritten,
        // so a maxLength of 20 in the base and 10 here leaves 10, while patterns and lists are
        // added and all stay in force.
        if (const char* base = r.attribute("base").value(); *base) {
            if (Status s = Simple(r, base, f); !s) return s;
        } else {
            for (pugi::xml_node n : r.children())
                if (Is(n, "simpleType"))
                    if (Status s = SimpleType(n, f); !s) return s;
        }
        // The facets of this step narrow those of its base.
        std::string alternatives;
        std::vector<std::string> values;
        bool enumerates = false;
        for (pugi::xml_node n : r.children()) {
            // Recoded because the values checked against patterns and lists are in code page 1250
            // too.
            const std::string v = Utf8ToCp1250(n.attribute("value").value());
            const auto size = [&v] { return static_cast<std::size_t>(std::stoul(v)); };
            const auto number = [&v] { return static_cast<long double>(std::stold(v)); };
            // std::stoul and std::stold throw on a text that is no number or is out of range, and
            // the catch turns that into a failure naming the facet.
            try {
                if (Is(n, "length")) f.length = size();
                else if (Is(n, "minLength")) f.minLength = size();
                else if (Is(n, "maxLength")) f.maxLength = size();
                else if (Is(n, "minInclusive")) f.minInclusive = number();
                else if (Is(n, "maxInclusive")) f.maxInclusive = number();
                else if (Is(n, "minExclusive")) f.minExclusive = number();
                else if (Is(n, "maxExclusive")) f.maxExclusive = number();
                else if (Is(n, "totalDigits")) f.totalDigits = size();
                else if (Is(n, "fractionDigits")) f.fractionDigits = size();
                else if (Is(n, "pattern"))
                    alternatives += (alternatives.empty() ? "(?:" : "|(?:") + EcmaPattern(v) + ")";
                else if (Is(n, "enumeration")) enumerates = true, values.push_back(v);
            } catch (const std::exception&) {
                return Status::Failed("Schéma XML má nečitelnou hodnotu "_cp + v + " u " + n.name() + ".");
            }
        }
        // Patterns of one step are alternatives, each in its own group so that a "|" inside one
        // does not reach into the next: "\d{5}" and "\d{3}" become "(?:\d{5})|(?:\d{3})".
        if (!alternatives.empty()) {
            try {
                f.patterns.emplace_back(alternatives);
            } catch (const std::regex_error&) {
                return Status::Failed("Vzor schématu XML nelze přečíst: "_cp + alternatives);
            }
        }
        if (enumerates) f.enumerations.push_back(std::move(values));
        return {};
    }

    XmlSchema& schema_;
    // The nodes kept in the maps are handles into these documents, so the documents must live as
    // long as the reader uses the maps.
    std::vector<std::unique_ptr<pugi::xml_document>> docs_;
    std::map<std::string, pugi::xml_node> simple_, complex_, declared_;
};

Result<XmlSchema> XmlSchema::Read(const std::vector<std::string_view>& texts) {
    XmlSchema schema;
    if (Status s = XmlSchemaReader(schema).Read(texts); !s) return s;
    // Must wait until the whole schema is read, since a requirement is noted before the node of
    // the child it names is made.
    schema.ResolveRequired();
    return schema;
}

void XmlSchema::ResolveRequired() {
    // The size is read anew each round because nodes may be added on the way. The added ones have
    // no requirements, so visiting them changes nothing.
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        // Laid out as the required names are: requirement, alternative, then name. The checker
        // uses the same three indexes on both, one for the presence test and the other for the
        // message.
        std::vector<std::vector<std::vector<std::size_t>>> resolved;
        for (const XmlRequirement& alternatives : nodes_[n].required) {
            resolved.emplace_back();
            for (const std::vector<std::string>& names : alternatives) {
                resolved.back().emplace_back();
                for (const std::string& name : names) {
                    std::size_t child = Child(n, name);
                    if (child == kNoNode) {
                        // A required child that has no node gets an empty one, since the checker
                        // can mark a child as present only by its node.
                        child = nodes_.size();
                        nodes_.emplace_back();
                        nodes_[n].children.emplace(name, child);
                    }
                    resolved.back().back().push_back(child);
                }
            }
        }
        nodes_[n].requiredNodes = std::move(resolved);
    }
}

std::size_t XmlSchema::Child(std::size_t node, std::string_view name) const {
    const auto& children = nodes_[node].children;
    const auto at = children.find(name);
    return at != children.end() ? at->second : kNoNode;
}

std::size_t XmlSchema::NodeOf(std::string_view path) const {
    // Node 0 stands above the root element, so the first name of a path is looked up among its
    // children.
    std::size_t node = 0;
    for (std::size_t from = 0; node != kNoNode;) {
        const std::size_t slash = path.find('/', from);
        // Without a further slash the length is larger than what is left, and substr cuts it to
        // the rest: "a/b" looks up "a" and then "b".
        node = Child(node, path.substr(from, slash - from));
        if (slash == std::string_view::npos) break;
        from = slash + 1;
    }
    return node;
}

// Walks the path as NodeOf does but adds the nodes that are missing. Callers should use the
// returned reference before they call this again, since that may add to nodes_.
XmlSchema::Node& XmlSchema::Make(std::string_view path) {
    std::size_t node = 0;
    for (std::size_t from = 0;;) {
        const std::size_t slash = path.find('/', from);
        const std::string_view name = path.substr(from, slash - from);
        std::size_t child = Child(node, name);
        if (child == kNoNode) {
            // The new node's number is the size before it is added.
            child = nodes_.size();
            nodes_.emplace_back();
            nodes_[node].children.emplace(std::string(name), child);
        }
        node = child;
        if (slash == std::string_view::npos) return nodes_[node];
        from = slash + 1;
    }
}

const XmlFacets* XmlSchema::Find(std::string_view path) const {
    const std::size_t slash = path.rfind('/');
    // "a/b/@id" is split at the last slash into the element path "a/b" and the attribute "id".
    if (slash != std::string_view::npos && path.compare(slash + 1, 1, "@") == 0) {
        const std::size_t node = NodeOf(path.substr(0, slash));
        if (node == kNoNode) return nullptr;
        const std::string_view name = path.substr(slash + 2);
        for (const auto& [known, facets] : nodes_[node].attributes)
            if (known == name) return &facets;
        return nullptr;
    }
    const std::size_t node = NodeOf(path);
    // A null result means either that the path is unknown or that the element has no facets for
    // its text. The pointer leads into the schema and must not outlive it.
    return node == kNoNode || !nodes_[node].facets ? nullptr : &*nodes_[node].facets;
}

const std::vector<std::string>& XmlSchema::RequiredAttributes(std::string_view path) const {
    // Static so that the reference returned for an unknown path stays valid after the call.
    static const std::vector<std::string> kNone;
    const std::size_t node = NodeOf(path);
    return node == kNoNode ? kNone : nodes_[node].requiredAttributes;
}

const std::vector<XmlRequirement>& XmlSchema::Required(std::string_view path) const {
    static const std::vector<XmlRequirement> kNone;
    const std::size_t node = NodeOf(path);
    return node == kNoNode ? kNone : nodes_[node].required;
}

// A document's elements walked along the schema's tree: an element the
// schema does not declare holds nothing it checks, nor do those inside it.
// The path of an element is spelled out only for its faults.
class XmlSchemaChecker {
public:
    XmlSchemaChecker(const XmlSchema& schema, std::vector<XmlFault>& faults)
        : schema_(schema), faults_(faults), present_(schema.nodes_.size(), 0) {}

    void Element(pugi::xml_node node, std::size_t at) {
        // Each element visited gets a new stamp, so for two siblings of the same name the children
        // found in the first do not count for the second. Stamps start at 1, which leaves 0 to
        // mean not yet seen.
        const XmlSchema::Node& declared = schema_.At(at);
        // The children present are marked with this element's own stamp.
        const std::uint32_t stamp = ++stamps_;
        bool children = false;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            children = true;
            if (const std::size_t child = schema_.Child(at, LocalName(c.name())); child != XmlSchema::kNoNode) {
                // Each path has a node of its own, so the descent into this child marks deeper
                // nodes and leaves the marks of its siblings as they are.
                present_[child] = stamp;
                Element(c, child);
            }
        }
        for (std::size_t r = 0; r < declared.requiredNodes.size(); ++r) {
            // The alternative nearest to complete names what is missing.
            const auto& alternatives = declared.requiredNodes[r];
            std::size_t nearest = alternatives.size(), missing = 0;
            for (std::size_t a = 0; a < alternatives.size(); ++a) {
                const auto n = static_cast<std::size_t>(std::count_if(
                    alternatives[a].begin(), alternatives[a].end(), [&](std::size_t k) { return present_[k] != stamp; }));
                // On a tie the earlier alternative stays. With {a, b} or {c} required and just "a"
                // present, both lack one, and the fault names "b".
                if (nearest == alternatives.size() || n < missing) nearest = a, missing = n;
            }
            if (nearest == alternatives.size() || missing == 0) continue;
            for (std::size_t k = 0; k < alternatives[nearest].size(); ++k)
                if (present_[alternatives[nearest][k]] != stamp) {
                    // One fault for each requirement: the first name missing from the chosen
                    // alternative, with the place and path of the parent, since the child itself
                    // has none.
                    faults_.push_back({OffsetOf(node), PathOf(node), declared.required[r][nearest][k], "chybí"_cp});
                    break;
                }
        }
        // The attributes: each value against its facets, every required one there.
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            // Namespace declarations and prefixed attributes such as "xsi:schemaLocation" belong
            // to XML itself or to other vocabularies, and are not matched against the declared
            // ones.
            if (name == "xmlns" || name.find(':') != std::string_view::npos) continue;
            for (const auto& [known, facets] : declared.attributes) {
                if (known != name) continue;
                if (std::optional<std::string> why = facets.Refusal(Cp1250Of(a.value()), &memo_))
                    faults_.push_back({OffsetOf(node), PathOf(node) + "/@" + std::string(name), std::string(name), *why});
                break;
            }
        }
        // Asks just whether the attribute is there. One that is present but empty has been judged
        // by its facets above.
        for (const std::string& name : declared.requiredAttributes)
            if (!node.attribute(name.c_str())) faults_.push_back({OffsetOf(node), PathOf(node) + "/@" + name, name, "chybí"_cp});
        // The text facets apply to elements without child elements; the blanks between children
        // are no value.
        if (children || !declared.facets) return;
        if (std::optional<std::string> why = declared.facets->Refusal(Trimmed(Cp1250Of(node.child_value())), &memo_))
            faults_.push_back({OffsetOf(node), PathOf(node), std::string(LocalName(node.name())), *why});
    }

private:
    // The offset of the element's "<" (pugixml gives its name's).
    static std::size_t OffsetOf(pugi::xml_node node) {
        // pugixml gives -1 where it has no offset, and the lower limit keeps that from wrapping to
        // a huge unsigned number.
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug() - 1));
    }

    // The path of an element from the document's root ("jmhz/hlavicka").
    static std::string PathOf(pugi::xml_node node) {
        // The names are collected from the element up to the root and then joined in reverse.
        std::vector<std::string_view> names;
        for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
            names.push_back(LocalName(n.name()));
        std::string path;
        for (auto name = names.rbegin(); name != names.rend(); ++name)
            path.append(path.empty() ? "" : "/").append(*name);
        return path;
    }

    // A text of the document in code page 1250: ASCII as it stands, other
    // texts recoded into a buffer of the checker's.
    std::string_view Cp1250Of(std::string_view utf8) {
        if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return utf8;
        // The view returned leads into this buffer and is good until the next recoding, so a
        // caller must finish with one text before it asks for another.
        recoded_ = Utf8ToCp1250(utf8);
        return recoded_;
    }

    static std::string_view Trimmed(std::string_view value) {
        const std::size_t first = value.find_first_not_of(" \t\r\n");
        // A value of nothing but blanks becomes empty, so it is judged as not filled in wherever
        // content is needed.
        if (first == std::string_view::npos) return {};
        return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
    }

    const XmlSchema& schema_;
    std::vector<XmlFault>& faults_;
    // Lives as long as the checker, so a value repeated in a document is matched by std::regex
    // once for the same facets.
    XmlPatternMemo memo_;
    std::vector<std::uint32_t> present_;  // by node: the stamp of the element it was last present in
    std::uint32_t stamps_ = 0;
    std::string recoded_;
};

std::vector<XmlFault> XmlSchema::Check(std::string_view utf8Document) const {
    pugi::xml_document doc;
    // The encoding is stated, so the bytes are read as UTF-8 whatever the document's own
    // declaration says.
    const pugi::xml_parse_result r = doc.load_buffer(utf8Document.data(), utf8Document.size(),
                                                     pugi::parse_default, pugi::encoding_utf8);
    // A document that cannot be parsed gives this one fault, with the parser's offset and no path.
    if (!r)
        return {{static_cast<std::size_t>(r.offset), {}, {}, "není platný dokument XML ("_cp + r.description() + ")"}};
    const pugi::xml_node root = doc.document_element();
    std::vector<XmlFault> faults;
    // Elements the schema does not declare are passed over, and that includes the root: the result
    // is then empty too.
    if (const std::size_t node = Child(0, LocalName(root.name())); node != kNoNode)
        XmlSchemaChecker(*this, faults).Element(root, node);
    return faults;
}

}  // namespace zido

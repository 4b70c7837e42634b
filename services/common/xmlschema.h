// What a published schema (XSD) allows in the values of its elements, read
// from the schema's own text, and the check of one value against it.
//
// An authority refuses a whole file for one value its schema does not
// allow (a number too long, an e-mail of the wrong form, a required value
// left empty). The writers of the filings check each value as they add it
// (XmlWriter::CheckAgainst), so such a file is never written: the schema
// itself says what is allowed, not a list kept by hand beside it.
//
// Read are the element declarations reachable from the top-level elements
// of the first file (sequences, choices, elements named by reference to a
// declaration of any of the files, extensions and restrictions of complex
// types, named and anonymous simple types through every level of their
// derivation), the children each element must have, and the facets length, minLength, maxLength, pattern, enumeration and the
// four bounds, the digits of a number (totalDigits, fractionDigits), over
// the built-in kinds text, boolean, date, whole number and
// number, for the values of elements and of attributes. Texts of values, patterns and
// enumerations are code page 1250, as in the rest of the program.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <regex>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "services/common/Result.h"

namespace zido {

class XmlPatternMemo;

// A pattern of a schema as an ECMAScript expression, matched whole. The
// expressions the schemas use (characters, classes, "." and "\\d", groups,
// alternatives and counts) are matched by an automaton of the pattern's
// own, in time linear in the value; any other expression by std::regex.
// An expression std::regex cannot read throws std::regex_error.
class XmlPattern {
public:
    explicit XmlPattern(const std::string& expression);
    bool Matches(std::string_view value) const;
    // Whether the pattern's own automaton matches (not std::regex).
    bool Automaton() const { return !expression_; }

private:
    struct State {
        enum class Kind : std::uint8_t { kCharacter, kSplit, kMatch };
        Kind kind = Kind::kMatch;
        std::bitset<256> characters;
        std::size_t next = 0, other = 0;
    };
    // The states reached from these without a character, each once, in
    // `into` (sorted).
    void Reach(std::vector<std::size_t>& into) const;
    // The automaton's sets of states made into single states, where they
    // are few: a value is then matched at a look-up per character.
    void MakeTable();

    std::vector<State> states_;
    std::size_t start_ = 0;
    static constexpr std::uint16_t kNoRow = 0xFFFF;
    std::vector<std::array<std::uint16_t, 256>> table_;  // row 0: the start
    std::vector<bool> accepting_;
    std::optional<std::regex> expression_;
    friend class XmlPatternReader;
};

// What a schema asks of the value of one element: the facets of every
// restriction on the way from its built-in type.
struct XmlFacets {
    enum class Kind { kText, kBoolean, kDate, kInteger, kNumber };
    Kind kind = Kind::kText;
    std::optional<std::size_t> length, minLength, maxLength;
    // One expression per restriction that has patterns (its patterns as
    // alternatives); the value must match all of them whole.
    std::vector<XmlPattern> patterns;
    // One list per restriction that enumerates; the value must be in each.
    std::vector<std::vector<std::string>> enumerations;
    std::optional<long double> minInclusive, maxInclusive, minExclusive, maxExclusive;
    // Digits in all, and after the decimal point.
    std::optional<std::size_t> totalDigits, fractionDigits;

    // Why the value (trimmed, code page 1250) is not allowed, as the end of
    // a sentence that begins with the field's name ("může mít nejvýše 18
    // znaků (má 20)"); nothing when it is allowed.
    std::optional<std::string> Refusal(std::string_view value, XmlPatternMemo* memo = nullptr) const;
    // Whether the value matches every expression of `patterns`.
    bool MatchesPatterns(std::string_view value) const;
};

// Whether the patterns of an element's facets matched a value, remembered
// for the values met again within one check of a document (most are).
class XmlPatternMemo {
public:
    bool Matches(const XmlFacets& facets, std::string_view value);

private:
    // Looked up by the value's view, without a copy of it.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view v) const { return std::hash<std::string_view>()(v); }
    };
    std::unordered_map<const XmlFacets*, std::unordered_map<std::string, bool, Hash, std::equal_to<>>> seen_;
};

// A requirement on an element's children: one of the alternatives present
// whole (a sequence's element is one alternative of one name).
using XmlRequirement = std::vector<std::vector<std::string>>;

// What a document breaks of its schema: the element (the missing one, or
// the one whose value is refused), its place and why.
struct XmlFault {
    std::size_t offset = 0;  // in the document, of the element the fault is found in
    std::string path;        // of that element from the root ("jmhz/hlavicka")
    std::string element;     // the element the fault is about
    std::string why;         // the end of a sentence ("chybí", "není vyplněn")
};

class XmlSchema {
public:
    // The schema from the texts of its files (UTF-8, as published): the
    // first declares the documents, the others are the files it imports or
    // includes. Fails, saying why, on a text that is not XML, a type that
    // no file declares, or a pattern that cannot be read.
    static Result<XmlSchema> Read(const std::vector<std::string_view>& texts);

    // The facets of the element at the path of its tags from the document's
    // root ("NEMPRI/datovaVeta/dokument/kodOSSZ"); nullptr for an element the
    // schema does not declare or whose content is not a simple value.
    const XmlFacets* Find(std::string_view path) const;
    // The attributes the element at the path requires (use="required").
    const std::vector<std::string>& RequiredAttributes(std::string_view path) const;
    // What the children of an element of the path must be.
    const std::vector<XmlRequirement>& Required(std::string_view path) const;

    // A whole document (UTF-8) against the schema: every value against its
    // element's facets, every element for the children it must have, every
    // attribute's value against its facets and every required attribute
    // there (a fault of an attribute has the path "<element>/@<name>"). The
    // document's structure beyond that (order, repetitions, elements the
    // schema does not know) is not checked.
    std::vector<XmlFault> Check(std::string_view utf8Document) const;

private:
    // An element of the schema's tree of paths: what the element at its
    // path must hold, and its children by name. The tree is walked along a
    // document's elements, so that no path is spelled out for an element
    // that holds no fault.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    struct Node {
        std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> children;  // by name
        std::optional<XmlFacets> facets;
        std::vector<XmlRequirement> required;
        // The same with the nodes of the names (each name has one).
        std::vector<std::vector<std::vector<std::size_t>>> requiredNodes;
        std::vector<std::string> requiredAttributes;
        std::vector<std::pair<std::string, XmlFacets>> attributes;
    };
    static constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);
    const Node& At(std::size_t node) const { return nodes_[node]; }
    // The child of that name (kNoNode where the schema declares none); the
    // roots of the documents are the children of node 0.
    std::size_t Child(std::size_t node, std::string_view name) const;
    // The node of a path (its tags joined by "/"), kNoNode where there is none.
    std::size_t NodeOf(std::string_view path) const;
    // The node of a path, made with those above it where missing.
    Node& Make(std::string_view path);
    // The children a node requires found as nodes, made where missing.
    void ResolveRequired();

    std::vector<Node> nodes_{1};
    friend class XmlSchemaReader;
    friend class XmlSchemaChecker;
};

}  // namespace zido

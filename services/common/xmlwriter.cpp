/*
 * Builds an XML document as text in memory, line by line, while a stack of open tags records where
 * the writer stands. That stack serves twice: it shows whether the document is finished, and it
 * gives the path under which a value's schema rules are looked up. Elements and attributes both
 * pass through one check before their line is added. A refusal does not stop the building; later
 * calls still append text, and only the final write looks at the refusal and the stack.
 */
#include "services/common/xmlwriter.h"

#include <algorithm>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/xml.h"
#include "services/common/xmlschema.h"
#include "services/cp.h"

namespace zido {

namespace {

// The cast matters where char is signed: "č" is the byte 0xE8, which would read as -24 and be
// trimmed as a blank.
bool IsXmlBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view v) {
    while (!v.empty() && IsXmlBlank(v.front())) v.remove_prefix(1);
    while (!v.empty() && IsXmlBlank(v.back())) v.remove_suffix(1);
    return v;
}

}  // namespace

std::string XmlValue(std::string_view value) { return XmlEscape(Trimmed(value)); }

std::string XmlRefusal::Text() const {
    // The caller's field name wins; otherwise an attribute is named with its element, as "dic
    // (VetaP)", and an element by its tag alone.
    const std::string named = !field.empty() ? field : parent.empty() ? element : element + " (" + parent + ")";
    return "Údaj "_cp + named + " " + why;
}

std::string XmlBoxNamed(const XmlBoxNames& names, std::string_view box) {
    return names ? names(box) : "pole "_cp + std::string(box);
}

std::string XmlBoxRefusal(std::string_view named, const XmlRefusal& r) {
    return r.blank ? "Vyplňte "_cp + std::string(named) : "Opravte "_cp + std::string(named) + ": " + r.why;
}

void XmlWriter::Refuse(XmlRefusal r) {
    if (refused_) return;
    refused_ = std::move(r);
}

XmlWriter::XmlWriter(XmlLayout layout) : layout_(layout) {
    if (!layout.declaration) return;
    text_ = std::string("<?xml version=\"1.0\" encoding=\"windows-1250\"") +
            (layout.standalone ? " standalone=\"yes\"?>\r\n" : "?>\r\n");
}

void XmlWriter::Line(int indent, const std::string& content) {
    // A negative indent counts as 0, since cast to size_t it would ask for an enormous run of
    // characters.
    text_.append(static_cast<std::size_t>(indent > 0 ? indent : 0), layout_.indent);
    text_ += content;
    text_ += "\r\n";
}

void XmlWriter::Open(int indent, std::string_view tag, const Attributes& attributes) {
    // The tag goes on the stack only after StartTag, which adds it to the path itself; pushed
    // earlier, it would appear twice there. StartTag may also change indent, which the next line
    // uses.
    const std::string line = StartTag(indent, tag, attributes, {});
    Line(indent, line + ">");
    open_.emplace_back(tag);
}

void XmlWriter::Close(int indent, std::string_view tag) {
    // A close that does not match the open element leaves the document
    // unfinished, so that it is never written.
    if (open_.empty() || open_.back() != tag) {
        // The extra entry also keeps a later close of the real element from matching.
        open_.emplace_back("?");
        return;
    }
    open_.pop_back();
    Line(indent, "</" + std::string(tag) + ">");
}

void XmlWriter::CheckAgainst(const XmlSchema& schema, std::vector<std::pair<std::string, std::string>> sameAs) {
    schema_ = &schema;
    sameAs_ = std::move(sameAs);
}

// With NEMPRI and datovaVeta open, the tag dokument gives "NEMPRI/datovaVeta/dokument". An entry
// of sameAs_ replaces a whole path only, so mapping an element does not map its children or
// attributes; the first match counts.
std::string XmlWriter::SchemaPath(std::string_view tag) const {
    std::string path;
    for (const std::string& o : open_) path += o + "/";
    path += tag;
    for (const auto& [mine, theirs] : sameAs_)
        if (mine == path) return theirs;
    return path;
}

void XmlWriter::Check(std::string_view path, std::string_view value, XmlRefusal named) {
    if (!schema_ || refused_) return;
    const XmlFacets* facets = schema_->Find(SchemaPath(path));
    if (!facets) return;
    // The value is judged trimmed, as it will be written, but before escaping, so "&" counts as
    // one character and not as "&amp;".
    if (std::optional<std::string> why = facets->Refusal(Trimmed(value))) {
        named.why = *why;
        named.blank = Trimmed(value).empty();
        Refuse(std::move(named));
    }
}

void XmlWriter::Element(int indent, std::string_view tag, std::string_view value, std::string_view field) {
    Check(tag, value, {.element = std::string(tag), .field = std::string(field)});
    const std::string t(tag);
    Line(indent, "<" + t + ">" + XmlValue(value) + "</" + t + ">");
}

void XmlWriter::ElementIfAny(int indent, std::string_view tag, std::string_view value, std::string_view field) {
    // A blank value is dropped before Check, so the schema's rules are not applied to it.
    if (!Trimmed(value).empty()) Element(indent, tag, value, field);
}

void XmlWriter::Empty(int indent, std::string_view tag) { Line(indent, "<" + std::string(tag) + "/>"); }

std::string XmlWriter::StartTag(int& indent, std::string_view tag, const Attributes& attributes,
                                const AttributeLines& lines) {
    std::string line = "<" + std::string(tag);
    for (const auto& [name, value] : attributes) {
        Check(std::string(tag) + "/@" + std::string(name), value,
              {.element = std::string(name), .parent = std::string(tag)});
        // A continuation line begins with its first attribute.
        line += (line.empty() ? "" : " ") + std::string(name) + "=\"" + XmlValue(value) + "\"";
        // With a break after a and a continuation of 4, the line holding a="1" is written at once
        // and b="2" starts the next, indented by 4. A break after the last attribute leaves the
        // tag's end on a line of its own.
        if (std::find(lines.breakAfter.begin(), lines.breakAfter.end(), name) != lines.breakAfter.end()) {
            Line(indent, line);
            indent = lines.continuation;
            line.clear();
        }
    }
    // Looks only at whether the name was given; an attribute given with a blank value passes here
    // and is left to Check.
    if (schema_ && !refused_)
        for (const std::string& required : schema_->RequiredAttributes(SchemaPath(tag))) {
            bool given = false;
            for (const auto& a : attributes) given = given || a.first == required;
            if (!given) {
                Refuse({.element = required, .parent = std::string(tag), .why = "není vyplněn"_cp, .blank = true});
                break;
            }
        }
    return line;
}

void XmlWriter::Empty(int indent, std::string_view tag, const Attributes& attributes) {
    Empty(indent, tag, attributes, {});
}

void XmlWriter::Empty(int indent, std::string_view tag, const Attributes& attributes, const AttributeLines& lines) {
    const std::string line = StartTag(indent, tag, attributes, lines);
    Line(indent, line + (lines.blankBeforeEnd ? " />" : "/>"));
}

// Bypasses both the check and the stack: an element opened this way is missing from the paths of
// its children and cannot be ended with Close.
void XmlWriter::Raw(int indent, std::string_view text) { Line(indent, std::string(text)); }

int XmlWriter::WriteTo(std::string_view path) const {
    if (!Complete() || refused_) return os::kErrInvalidData;
    return WriteWholeFile(path, layout_.declaration ? text_ : Cp1250ToUtf8(text_));
}

}  // namespace zido

// The writer of every XML file the program files with an authority.
//
// A file is built line by line, one element or tag a line, each line with
// the number of leading blanks (or tabs) its layout gives (the layouts of the forms
// prescribe them; they carry no meaning), and put on disk in one step:
//
//     XmlWriter x;                                  // the declaration line
//     x.Open(0, "podaniVpdpp", {{"xmlns", kNamespace}});
//     x.Element(2, "obdobiMesic", "07");
//     x.Close(0, "podaniVpdpp");
//     int rc = x.WriteTo("C:\\DPP\\vpdpp.xml");
//
// The text is code page 1250 and the file declares "windows-1250"; lines
// end in CR LF. Every value, of an element or of an attribute, is cut of
// its leading and trailing blanks and control characters and escaped here,
// once (& < > " and the typographic single quotes): callers pass the plain
// text. The file is written beside its place under a temporary name and
// put in place when whole, so a failed write leaves an earlier file of the
// name as it was.
//
// A writer given the schema of its filing (CheckAgainst) checks each value
// against what the schema allows in its element, as the value is added;
// the first value refused is kept (Refused), with the element and why, and
// the document is then never written. A document built from the boxes of a
// page says the refusal by the box the value was typed in (XmlBoxRefusal);
// one built from records says it naming the element (XmlRefusal::Text).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zido {

class XmlSchema;

// A value that is not allowed: the element it was to be written in, and why.
struct XmlRefusal {
    std::string element = {};  // the element's tag, or the attribute's name
    std::string parent = {};   // for an attribute, the tag of the element that carries it
    std::string field = {};    // where the caller said the value comes from; empty: the element
    std::string why = {};      // the end of a sentence: "není vyplněn", "může mít nejvýše 18 znaků (má 20)"
    bool blank = false;   // no value was given
    // The sentence naming the element, without its end: "Údaj dic (VetaP)
    // není vyplněn", "Údaj cisloRozhodnuti (pole enemr) může mít ...".
    std::string Text() const;
};

// How the page a document's values were typed on names one of its boxes
// in a message: as its key line does, "DIČ zaměstnavatele (eDIC)".
using XmlBoxNames = std::function<std::string(std::string_view box)>;
// The box as the names say it; a document built without its page names
// the box alone ("pole eDIC").
std::string XmlBoxNamed(const XmlBoxNames& names, std::string_view box);
// A refused value in the words of its page, without the sentence's end:
// what to fill ("Vyplňte DIČ zaměstnavatele (eDIC)") or what to correct
// and why ("Opravte DIČ zaměstnavatele (eDIC): nemá tvar, ...").
std::string XmlBoxRefusal(std::string_view named, const XmlRefusal& r);

// What the layouts of the filings differ in: the character that indents a
// line (a blank, or a tab), whether the declaration says the document
// stands alone, and whether there is a declaration at all. A document
// without one (the data of an electronic form) is written in UTF-8; the
// text is kept in code page 1250 all the same and recoded as it is written.
struct XmlLayout {
    char indent = ' ';
    bool standalone = false;
    bool declaration = true;
};

class XmlWriter {
public:
    using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

    // Begins with the declaration line (windows-1250) unless the layout has
    // none.
    explicit XmlWriter(XmlLayout layout = {});

    // How the tag of an element with attributes is laid out: the attributes
    // after whose values the tag goes on in a new line (indented by
    // `continuation`), and whether an empty element ends in " />" or "/>".
    struct AttributeLines {
        std::vector<std::string_view> breakAfter = {};
        int continuation = 0;
        bool blankBeforeEnd = true;
    };

    // The opening tag of an element, with its attributes in the order given.
    // Each value is checked against the schema's attribute of that name, and
    // every attribute the schema requires of the element must be given.
    void Open(int indent, std::string_view tag, const Attributes& attributes = {});
    // The closing tag of the innermost open element, which must be `tag`.
    void Close(int indent, std::string_view tag);
    // An element with its text on one line. `field` names where the value
    // comes from in a refusal ("cisloRozhodnuti (pole enemr)"); the tag by
    // default.
    void Element(int indent, std::string_view tag, std::string_view value, std::string_view field = {});
    // An element only when its value is not blank.
    void ElementIfAny(int indent, std::string_view tag, std::string_view value, std::string_view field = {});
    // An element without content, as one tag ("<tag/>").
    void Empty(int indent, std::string_view tag);
    // An element without content that carries its values in attributes, in
    // the order given, on one line ("<tag a="1" b="x" />"). Each value is
    // checked against the schema's attribute of that name, and every
    // attribute the schema requires of the element must be given.
    void Empty(int indent, std::string_view tag, const Attributes& attributes);
    void Empty(int indent, std::string_view tag, const Attributes& attributes, const AttributeLines& lines);
    // A line as given, for the pieces of a layout that are no whole tag (a
    // start tag spread over several lines, an encoded file as an attribute's
    // value). The caller escapes what it passes.
    void Raw(int indent, std::string_view text);

    // Checks every value added from now on against the schema's element of
    // its path (tags from the root, "NEMPRI/datovaVeta/dokument/kodOSSZ").
    // `sameAs` lets a document that has no schema of its own be held to
    // another's: a path of this document and the schema's path whose rules
    // it follows; a path neither names nor the schema knows is not checked.
    // The schema must outlive the writer.
    void CheckAgainst(const XmlSchema& schema, std::vector<std::pair<std::string, std::string>> sameAs = {});
    // The first value the schema refused, as a sentence without its end
    // ("Údaj cisloRozhodnuti (pole enemr) může mít nejvýše 18 znaků (má
    // 20)"); empty while every value is allowed.
    std::string Refusal() const { return refused_ ? refused_->Text() : std::string(); }
    // The same with its element and reason; nothing while every value is
    // allowed.
    const std::optional<XmlRefusal>& Refused() const { return refused_; }
    // A value the document itself refuses (one it requires, one its rules
    // do not allow), kept as the schema's refusals are: the first refusal
    // stands and the document is never written.
    void Refuse(XmlRefusal r);

    // The text so far.
    const std::string& Text() const { return text_; }
    // Whether every opened element was closed.
    bool Complete() const { return open_.empty(); }

    // Writes the whole text (recoded to UTF-8 without a declaration) to the
    // program path. Returns the Windows error
    // code (0 when written); an incomplete document, or one with a refused
    // value, is not written (kErrInvalidData).
    int WriteTo(std::string_view path) const;

private:
    void Line(int indent, const std::string& content);
    // The start tag with its attributes checked, laid out by `lines`: the
    // lines before the last are written, the last is returned without its
    // end, and `indent` becomes the last line's indent.
    std::string StartTag(int& indent, std::string_view tag, const Attributes& attributes, const AttributeLines& lines);
    // Checks the value of the element or attribute at `path` (below the
    // open elements); a refusal is kept with the names given.
    void Check(std::string_view path, std::string_view value, XmlRefusal named);
    std::string SchemaPath(std::string_view tag) const;
    XmlLayout layout_;
    std::string text_;
    std::vector<std::string> open_;
    const XmlSchema* schema_ = nullptr;
    std::vector<std::pair<std::string, std::string>> sameAs_;
    std::optional<XmlRefusal> refused_;
};

// The value as the writer puts it between tags: trimmed and escaped.
std::string XmlValue(std::string_view value);

}  // namespace zido

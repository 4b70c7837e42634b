// The registrations and deregistrations of employees (REGZEC) from the
// registration templates of the program folder ("\MZ8\JMHZ\PrihlA.mat",
// "PrihlB.mat", "PrihlC.mat"): the items of "JHPrihl.DTA" sorted and split
// into the document's key lines and each employee's, "PrihlA.mat" filled
// from the document's, "PrihlB.mat" from each employee's, "PrihlC.mat" at
// the end; the values stand in attributes. The document is pruned,
// recoded to UTF-8, checked against the published schema and packed as the
// monthly report is.
#include <algorithm>
#include <map>

#include "jmhz/JHxml.h"
#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/common/xmlschema.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"
#include "ui/dialogs/Blik.h"

namespace zido {

// The published schema of the registration, built into the program.
extern const std::string_view kJmhzRegXsdREGZEC25, kJmhzRegXsdbaseTypes2;

namespace {

constexpr std::string_view kJrTemplateFolder = "\\MZ8\\JMHZ\\";
// The schema holds at most this many employees in one document.
constexpr std::size_t kJrEmployeesInDocument = 1500;

bool JrBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// A placeholder pair found in a line: the quote-hash at `at`, the
// hash-quote seven characters later.
struct JrPair {
    std::size_t at;
    std::string id;
};

// The pairs of a line from the left; the first quote-hash whose hash-quote
// is not seven characters later ends the scan.
std::vector<JrPair> JrPairs(std::string_view line) {
    std::vector<JrPair> pairs;
    std::size_t from = 0;
    for (;;) {
        const std::size_t qh = line.find("\"#", from);
        if (qh == std::string_view::npos) break;
        const std::size_t hq = line.find("#\"", qh + 1);
        if (hq != qh + 7) break;
        pairs.push_back({qh, std::string(line.substr(qh + 2, 5))});
        from = hq + 2;
    }
    return pairs;
}

// A value as it stands in an attribute: escaped once, and a "#" as its
// character reference, so that no value ever reads as a placeholder.
std::string JrAttributeValue(std::string_view value) {
    std::string quoted = "\"";
    for (char c : XmlEscape(value)) {
        if (c == '#')
            quoted += "&#35;";
        else
            quoted += c;
    }
    return quoted + "\"";
}

bool JrNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

// The placeholder at `qh` (its pair seven characters on) removed with its
// attribute's name and "=": back over blanks, "=" and the name's
// characters; a name that begins right after "<" is the element's, and
// then only the placeholder and its "=" go. The blank before the name stays.
void JrRemoveAttribute(std::string& line, std::size_t qh) {
    std::size_t from = qh;
    while (from > 0 && line[from - 1] == ' ') --from;
    if (from > 0 && line[from - 1] == '=') {
        --from;
        while (from > 0 && line[from - 1] == ' ') --from;
        std::size_t name = from;
        while (name > 0 && JrNameChar(line[name - 1])) --name;
        if (name < from && !(name > 0 && line[name - 1] == '<')) from = name;
    } else {
        from = qh;
    }
    line.erase(from, qh + 9 - from);
}

}  // namespace

tJmhzRegistrationSwitches RegistrationSwitches(const tJmhzConcepts& concepts) {
    tJmhzRegistrationSwitches s;
    for (const auto& [id, use] : concepts) {
        if (use.inRegistration) s.registration.insert(id);
        if (use.inDeregistration) s.deregistration.insert(id);
    }
    return s;
}

std::size_t CountBlankSeparated(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    return 1 + static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), ' '));
}

bool HoldsRegistrationPlaceholder(std::string_view text) {
    for (std::size_t at = text.find("\"#"); at != std::string_view::npos; at = text.find("\"#", at + 1)) {
        if (at + 8 >= text.size() || text.compare(at + 7, 2, "#\"") != 0) continue;
        const std::string_view id = text.substr(at + 2, 5);
        if (std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    }
    return false;
}

std::vector<std::string> FillRegistrationTemplate(const std::vector<std::string>& templateLines,
                                                  const std::vector<tJmhzKeyLine>& keys,
                                                  const tJmhzConcepts& concepts,
                                                  const tJmhzRegistrationSwitches& registration,
                                                  tJmhzFillSwitches switches) {
    // The values used, per ID in the order of the key lines.
    std::map<std::string, std::vector<std::string>, std::less<>> values;
    bool deregistration = false;
    for (const tJmhzKeyLine& key : keys) {
        if (key.value.empty()) continue;
        if (key.id == "10008" && key.value == "2") deregistration = true;
        const auto& table = deregistration ? registration.deregistration : registration.registration;
        if (table.contains(key.id)) values[key.id].push_back(key.value);
    }
    std::vector<std::string> lines;
    lines.reserve(templateLines.size());
    for (const std::string& line : templateLines) {
        const std::vector<JrPair> pairs = JrPairs(line);
        // The placeholders of each ID on the line, and how many copies of the
        // line its values take.
        std::map<std::string, std::size_t, std::less<>> places;
        for (const JrPair& p : pairs) ++places[p.id];
        std::size_t copies = 1;
        for (const auto& [id, count] : places)
            if (const auto v = values.find(id); v != values.end())
                copies = std::max(copies, (v->second.size() + count - 1) / count);
        for (std::size_t copy = 0; copy < copies; ++copy) {
            std::string filled;
            std::map<std::string, std::size_t, std::less<>> taken;
            std::size_t from = 0;
            for (const JrPair& p : pairs) {
                filled.append(line, from, p.at - from);
                from = p.at + 9;
                const auto v = values.find(p.id);
                const std::size_t k = copy * places[p.id] + taken[p.id]++;
                if (v != values.end() && k < v->second.size())
                    filled += JrAttributeValue(v->second[k]);
                else
                    filled.append(line, p.at, 9);
            }
            filled.append(line, from);
            lines.push_back(std::move(filled));
        }
    }
    if (!switches.keepPlaceholders) {
        for (std::string& line : lines) {
            for (;;) {
                const std::size_t qh = line.find("\"#");
                const std::size_t hq = line.find("#\"", qh == std::string::npos ? 0 : qh + 1);
                if (qh == std::string::npos && hq == std::string::npos) break;
                if (qh != std::string::npos && hq == qh + 7) {
                    const auto c = concepts.find(line.substr(qh + 2, 5));
                    if (c != concepts.end() && c->second.mandatory && !c->second.defaultValue.empty())
                        line.replace(qh, 9, JrAttributeValue(c->second.defaultValue));
                    else
                        JrRemoveAttribute(line, qh);
                } else if (qh != std::string::npos) {
                    line[qh + 1] = ' ';
                } else {
                    line[hq] = ' ';
                }
            }
        }
    }
    if (!switches.keepComments) RemoveTemplateComments(lines, false);
    for (std::string& line : lines) {
        // An element left without attributes.
        const std::size_t lt = line.find('<');
        const std::size_t end = line.find("/>");
        if (lt != std::string::npos && end != std::string::npos && lt < end &&
            CountBlankSeparated(CutBlanks(std::string_view(line).substr(lt + 1, end - lt - 1))) == 1)
            line.clear();
    }
    std::vector<std::string> out;
    for (std::string& line : lines)
        if (!JrBlank(line)) out.push_back(std::move(line));
    return out;
}

namespace {

// The pruning with the lines kept in their places (the removed ones empty).
void JrPrune(std::vector<std::string>& lines) {
    struct Open {
        std::size_t line;
        bool empty;
    };
    std::vector<Open> stack;
    bool inComment = false;
    const auto content = [&stack] {
        for (Open& o : stack) o.empty = false;
    };
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string& line = lines[n];
        if (line.find("<?") != std::string::npos) continue;
        const bool opens = line.find("<!--") != std::string::npos, closes = line.find("-->") != std::string::npos;
        if (opens || closes || inComment) {
            inComment = (inComment || opens) && !closes;
            continue;
        }
        if (const std::size_t gt = line.find('>'); gt != std::string::npos) {
            std::size_t from = gt;
            while (from > 0 && line[from - 1] == ' ') --from;
            line.erase(from, gt - from);
        }
        const std::string text = CutBlanks(line);
        if (text.empty()) continue;
        if (text.starts_with("</") && CountBlankSeparated(text) == 1) {
            if (!stack.empty()) {
                if (stack.back().empty)
                    for (std::size_t k = stack.back().line; k <= n; ++k) lines[k].clear();
                stack.pop_back();
            }
        } else if (text.starts_with("<") && text.find("/>") == std::string_view::npos &&
                   text.find("</") == std::string_view::npos) {
            const bool bare = CountBlankSeparated(text) == 1;
            if (!bare) content();
            stack.push_back({n, bare});
        } else {
            content();
        }
    }
}

}  // namespace

std::vector<std::string> PruneRegistration(std::vector<std::string> lines) {
    JrPrune(lines);
    std::vector<std::string> out;
    for (std::string& line : lines)
        if (!JrBlank(line)) out.push_back(std::move(line));
    return out;
}

namespace {

Result<std::vector<std::string>> JrReadTemplate(std::string_view name) {
    const std::string path = ProgPath(std::string(kJrTemplateFolder) + std::string(name));
    std::string text;
    if (ReadWholeFile(path, text) != 0 || JrBlank(text))
        return Status::Failed("Chybí šablona přihlášky JMHZ "_cp + ShownPath(path));
    return JmhzTextLines(text);
}

std::string JrVersionOf(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        const std::size_t at = line.find(" version=\"");
        if (at == std::string::npos || line.find("<?") != std::string::npos) continue;
        const std::size_t end = line.find('"', at + 10);
        if (end != std::string::npos) return line.substr(at + 10, end - at - 10);
    }
    return {};
}

// The published schema of the registration, read once.
const Result<XmlSchema>& JrSchema() {
    static const Result<XmlSchema> schema = XmlSchema::Read({kJmhzRegXsdREGZEC25, kJmhzRegXsdbaseTypes2});
    return schema;
}

// One employee of the document: his personal number, name and key lines.
struct JrEmployee {
    std::string employee;
    std::string name;
    std::vector<tJmhzKeyLine> keys;
};

// The item IDs of each attribute ("element/@name") as the templates place them.
std::map<std::string, std::string, std::less<>> JrAttributeIds(const std::vector<std::string>& lines) {
    std::map<std::string, std::string, std::less<>> ids;
    for (const std::string& line : lines) {
        const std::size_t lt = line.find('<');
        if (lt == std::string::npos) continue;
        std::size_t end = lt + 1;
        while (end < line.size() && JrNameChar(line[end])) ++end;
        const std::string element = line.substr(lt + 1, end - lt - 1);
        for (const JrPair& p : JrPairs(line)) {
            std::size_t name = p.at;
            if (name == 0 || line[name - 1] != '=') continue;
            std::size_t from = --name;
            while (from > 0 && JrNameChar(line[from - 1])) --from;
            std::string& known = ids[element + "/@" + line.substr(from, name - from)];
            if (known.find(p.id) == std::string::npos) known += (known.empty() ? "" : ", ") + p.id;
        }
    }
    return ids;
}

}  // namespace

Status TfJHXML::BuildRegistration(std::string_view items, std::string_view output) {
    const JmhzOutputHold hold(output, "Přihlášku "_cp);
    if (!hold.status()) return hold.status();
    FlashMessage("Příprava přihlášky"_cp);
    struct JrFlash {
        ~JrFlash() { FlashClose(); }
    } closeFlash;
    Result<tJmhzConcepts> concepts = ReadJmhzConcepts();
    if (!concepts) return concepts.status();
    const tJmhzRegistrationSwitches registration = RegistrationSwitches(concepts.value());
    Result<std::vector<std::string>> head = JrReadTemplate("PrihlA.mat");
    if (!head) return head.status();
    Result<std::vector<std::string>> body = JrReadTemplate("PrihlB.mat");
    if (!body) return body.status();
    Result<std::vector<std::string>> tail = JrReadTemplate("PrihlC.mat");
    if (!tail) return tail.status();
    const std::string version = JrVersionOf(head.value());

    // The items sorted by employee and ID, split into the document's key
    // lines ("PrihlHlav") and each employee's ("<ppppp>Prihl").
    std::vector<tJmhzKeyLine> header;
    std::vector<JrEmployee> employees;
    {
        tJmhzItemStore store;
        if (Status s = store.OpenItems(items); !s) return s;
        if (Status s = store.SortItems(); !s) return s;
        store.Release();
        std::string last;
        bool first = true;
        for (const tJmhzItem& item : store.Items()) {
            const std::string employee = item.employee.str();
            if (first || employee != last) {
                if (!JrBlank(employee)) employees.push_back({CutBlanks(employee), {}, {}});
                last = employee;
                first = false;
            }
            tJmhzKeyLine key{item.itemId.str(), CutBlanks(item.value.view())};
            if (JrBlank(employee)) {
                header.push_back(std::move(key));
                continue;
            }
            JrEmployee& e = employees.back();
            if (key.id == "10053") e.name = key.value + (e.name.empty() ? "" : " " + e.name);
            if (key.id == "10054") e.name += (e.name.empty() ? "" : " ") + key.value;
            e.keys.push_back(std::move(key));
        }
    }
    if (employees.empty())
        return Status::Failed("Soubor "_cp + ShownPath(items) +
                              " neobsahuje žádného zaměstnance; přihláška nebyla vytvořena."_cp);

    // The documents: at most 1,500 employees each, every one numbered from 1
    // in its document.
    FlashMessage("A teď zaměstnanci"_cp);
    const tJmhzFillSwitches switches{keepPlaceholders, keepComments};
    const std::vector<std::string> headLines =
        FillRegistrationTemplate(head.value(), header, concepts.value(), registration, switches);
    const std::vector<std::string> tailLines =
        FillRegistrationTemplate(tail.value(), header, concepts.value(), registration, switches);
    std::map<std::string, std::string, std::less<>> attributeIds = JrAttributeIds(body.value());
    const std::size_t count = (employees.size() + kJrEmployeesInDocument - 1) / kJrEmployeesInDocument;
    std::vector<std::string> documents;
    for (std::size_t d = 0; d < count; ++d) {
        const std::size_t from = d * kJrEmployeesInDocument;
        const std::size_t to = std::min(employees.size(), from + kJrEmployeesInDocument);
        std::vector<std::string> lines = headLines;
        // Where each employee's lines begin, for the schema's faults.
        std::vector<std::pair<std::size_t, std::size_t>> starts;
        for (std::size_t p = from; p < to; ++p) {
            FlashMessage("A teď zaměstnanci: "_cp + FormatNum("#####", Real48(static_cast<long double>(p + 1))));
            std::vector<tJmhzKeyLine> keys = employees[p].keys;
            const std::string sqnr = std::to_string(p - from + 1);
            const auto n = std::find_if(keys.begin(), keys.end(), [](const tJmhzKeyLine& k) { return k.id == "10014"; });
            if (n != keys.end())
                n->value = sqnr;
            else
                keys.insert(keys.begin(), {"10014", sqnr});
            starts.emplace_back(lines.size(), p);
            const std::vector<std::string> filled =
                FillRegistrationTemplate(body.value(), keys, concepts.value(), registration, switches);
            lines.insert(lines.end(), filled.begin(), filled.end());
        }
        lines.insert(lines.end(), tailLines.begin(), tailLines.end());
        // Pruned with its lines kept in their places, so that each
        // employee's first line is known.
        JrPrune(lines);
        std::string text, xml;
        std::vector<std::pair<std::size_t, std::string>> places;  // byte offset in the UTF-8 text, whose
        std::size_t employee = 0;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            std::string& line = lines[n];
            while (employee < starts.size() && starts[employee].first == n) {
                const JrEmployee& e = employees[starts[employee++].second];
                places.emplace_back(xml.size(), "zaměstnanec "_cp + e.name + " (osobní číslo "_cp + e.employee + ")");
            }
            if (JrBlank(line)) continue;
            if (const std::size_t at = line.find("WINDOWS-1250"); at != std::string::npos) line.replace(at, 12, "utf-8");
            line += "\r\n";
            xml += Cp1250ToUtf8(line);
            text += line;
        }
        // The finished document holds no placeholder, and the authority would
        // take it: every attribute against the published schema.
        if (!keepPlaceholders) {
            if (HoldsRegistrationPlaceholder(text))
                return Status::Failed("Přihláška "_cp + ShownPath(output) +
                                      " obsahuje nevyplněný údaj šablony a nebyla zapsána."_cp);
            const Result<XmlSchema>& schema = JrSchema();
            if (!schema) return schema.status();
            if (const std::vector<XmlFault> faults = schema.value().Check(xml); !faults.empty()) {
                std::string why;
                constexpr std::size_t kNamed = 5;
                for (std::size_t k = 0; k < faults.size() && k < kNamed; ++k) {
                    const XmlFault& f = faults[k];
                    std::string who = "přihláška"_cp;
                    for (const auto& [at, name] : places)
                        if (at <= f.offset) who = name;
                    // The attribute's IDs: by its element and name.
                    std::string ids;
                    const std::size_t attr = f.path.find("/@");
                    if (attr != std::string::npos) {
                        const std::size_t slash = f.path.rfind('/', attr - 1);
                        const std::string key = f.path.substr(slash == std::string::npos ? 0 : slash + 1);
                        if (const auto i = attributeIds.find(key); i != attributeIds.end()) ids = " (ID " + i->second + ")";
                    }
                    why += "\r\n" + who + ": " + "údaj "_cp + f.element + ids + " " + f.why;
                }
                if (faults.size() > kNamed) why += "\r\n" + "a další, celkem "_cp + std::to_string(faults.size());
                return Status::Failed("Přihláška "_cp + ShownPath(output) + " neodpovídá schématu REGZEC verze "_cp +
                                      version + " a nebyla zapsána:"_cp + why);
            }
        }
        documents.push_back(xml);
    }
    FlashMessage("Hotovo!"_cp);
    Result<std::size_t> written =
        WriteJmhzPackage(output, std::move(documents), "přihláška "_cp, " nebyla zapsána"_cp);
    if (!written) return written.status();
    packages_ = written.value();
    return {};
}

}  // namespace zido

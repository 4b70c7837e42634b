#include "jmhz/JHxml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include "closing/ClosingFiles.h"
#include "closing/JmhzTransferItems.h"
#include "employees/Employee.h"
#include "employees/pr_rol.h"
#include "jmhz/JHcis.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/tree.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/common/xmlschema.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/ReplaceQuestion.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::string_view kJhPlaceholder = "> ######## </";
constexpr std::string_view kJhPersonMarker = "<!--ZAMESTNANEC 1-->";
constexpr std::string_view kJhTemplateFolder = "\\MZ8\\JMHZ\\";
// The schema holds at most this many persons' forms in one package; more
// are written in further packages.
constexpr std::size_t kJhFormsInPackage = 1500;
// The archiver's time: long enough for any report, short of a hang.
constexpr int kJhArchiverTimeoutMs = 30 * 60 * 1000;

bool JhBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::vector<std::string> JhSplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        at = end + 1;
    }
    return lines;
}

// The value of "KEY:" in the person's summary ("PRIM:A; JM:Jan; PR:Novák; ").
std::string JhSummaryValue(std::string_view summary, std::string_view key) {
    const std::string want = std::string(key) + ":";
    std::size_t at = 0;
    while (at < summary.size()) {
        std::size_t end = summary.find(';', at);
        if (end == std::string_view::npos) end = summary.size();
        const std::string part = CutBlanks(summary.substr(at, end - at));
        if (part.starts_with(want)) return CutBlanks(std::string_view(part).substr(want.size()));
        at = end + 1;
    }
    return {};
}

}  // namespace

namespace {

// What a line is to the pruning.
enum JhLineKind : std::uint8_t { kJhOther, kJhStart, kJhEnd, kJhEmpty, kJhFull };

JhLineKind JhKindOf(std::string_view line) {
    // The first "<", the first "</" and whether a "<!--" is there, in one
    // pass over the line's "<".
    const std::size_t lt = line.find('<');
    if (lt == std::string_view::npos) return kJhOther;
    std::size_t end = std::string_view::npos;
    for (std::size_t at = lt; at != std::string_view::npos; at = line.find('<', at + 1)) {
        if (at + 3 < line.size() && line[at + 1] == '!' && line[at + 2] == '-' && line[at + 3] == '-') return kJhOther;
        if (end == std::string_view::npos && at + 1 < line.size() && line[at + 1] == '/') end = at;
    }
    if (end == std::string_view::npos) return kJhStart;
    if (end == lt) return kJhEnd;
    const std::size_t gt = line.find('>');
    const std::size_t next = gt == std::string_view::npos ? std::string_view::npos : line.find('<', gt);
    const bool blank =
        gt == std::string_view::npos || next == std::string_view::npos || JhBlank(line.substr(gt + 1, next - gt - 1));
    return blank ? kJhEmpty : kJhFull;
}

tJmhzTemplate::Facts JhFactsOf(std::string_view line) {
    return {line.find(kJhPlaceholder), line.find("<!--"), line.find("-->"), JhBlank(line), JhKindOf(line)};
}

// A line of a fragment: a view into a template or the arena, and what it
// is to the pruning.
struct JhLine {
    std::string_view text;
    std::uint8_t kind;
};

// The ID a marker line names ("<!--10012-->" after anything), empty where
// the line is none.
std::string_view JhMarkerId(std::string_view line, std::size_t open, std::size_t close) {
    if (open == std::string_view::npos || close == std::string_view::npos || open >= close) return {};
    return line.substr(open + 4).substr(0, 5);
}

// The texts a build makes for the lines of its fragments, kept until the
// form that holds them is written; the blocks serve form after form.
class JhArena {
public:
    std::string_view Keep(std::initializer_list<std::string_view> parts) {
        std::size_t size = 0;
        for (std::string_view p : parts) size += p.size();
        char* const to = Room(size);
        char* at = to;
        for (std::string_view p : parts) {
            if (!p.empty()) std::memcpy(at, p.data(), p.size());
            at += p.size();
        }
        return {to, size};
    }
    // The texts kept so far are no longer read.
    void Reset() { block_ = used_ = 0; }

private:
    char* Room(std::size_t size) {
        constexpr std::size_t kBlock = 64 * 1024;
        while (block_ < blocks_.size() && used_ + size > blocks_[block_].size) ++block_, used_ = 0;
        if (block_ == blocks_.size()) {
            const std::size_t n = std::max(size, kBlock);
            blocks_.push_back({std::make_unique<char[]>(n), n});
        }
        char* at = blocks_[block_].bytes.get() + used_;
        used_ += size;
        return at;
    }
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::size_t block_ = 0, used_ = 0;
};

// What a fill works in, kept from fill to fill.
struct JhFillWork {
    JhArena arena;
    std::vector<std::string_view> lines;
    std::vector<tJmhzTemplate::Facts> facts;
    std::vector<std::size_t> openElements;
    std::vector<bool> emptyElements;
};

// A template filled: its lines (views into the template or the arena) that
// are not blank added to `out`.
void JhFill(const tJmhzTemplate& prepared, const std::vector<tJmhzKeyLine>& keys, const tJmhzConcepts& concepts,
            tJmhzFillSwitches switches, std::string* summary, JhFillWork& work, std::vector<JhLine>& out) {
    // The lines a fill changes are made anew; the others are read where the
    // template holds them, with what was found in them once.
    const std::size_t count = prepared.lines.size();
    std::vector<std::string_view>& lines = work.lines;
    std::vector<tJmhzTemplate::Facts>& facts = work.facts;
    lines.assign(prepared.lines.begin(), prepared.lines.end());
    facts.assign(prepared.facts.begin(), prepared.facts.end());
    auto change = [&](std::size_t n, std::string_view text) {
        lines[n] = text;
        facts[n] = JhFactsOf(text);
    };
    auto clear = [&](std::size_t n) {
        lines[n] = {};
        facts[n] = {std::string_view::npos, std::string_view::npos, std::string_view::npos, true, kJhOther};
    };
    const auto& filledBy = prepared.filledBy;
    if (summary) summary->clear();
    for (const tJmhzKeyLine& key : keys) {
        if (summary) {
            if (key.id == "10495" && key.value == "true") *summary += "PRIM:A; ";
            if (key.id == "10054") *summary += "JM:" + key.value + "; ";
            if (key.id == "10053") *summary += "PR:" + key.value + "; ";
        }
        const auto at = filledBy.find(key.id);
        if (at == filledBy.end()) continue;
        std::string value;
        if (key.value.empty()) {
            const auto c = concepts.find(key.id);
            if (c != concepts.end() && c->second.mandatory) value = CutBlanks(c->second.defaultValue);
        }
        const std::string escaped = XmlEscape(key.value.empty() ? value : key.value);
        for (std::size_t n : at->second) {
            const std::string_view line = lines[n];
            const std::size_t gt = line.find('>');
            const std::size_t close = line.find("</");
            if (gt == std::string::npos || close == std::string::npos || gt > close) continue;
            change(n, work.arena.Keep({line.substr(0, gt + 1), escaped, line.substr(close)}));
        }
    }
    if (!switches.keepPlaceholders) {
        // A fill takes a placeholder away and never makes one: the lines
        // that hold one are among the template's.
        const bool bound = prepared.boundTo == &concepts;
        for (const tJmhzTemplate::Placeholder& p : prepared.placeholders) {
            const std::size_t n = p.line;
            const std::size_t at = facts[n].placeholder;
            if (at == std::string::npos) continue;
            const tJmhzConceptUse* use = nullptr;
            std::string defaultText;
            if (bound && (n + 1 == count || lines[n + 1].data() == prepared.lines[n + 1].data())) {
                use = p.use;
            } else if (n + 1 < count) {
                const std::string_view id = JhMarkerId(lines[n + 1], facts[n + 1].open, facts[n + 1].close);
                const auto c = id.empty() ? concepts.end() : concepts.find(id);
                if (c != concepts.end()) use = &c->second;
                if (use) defaultText = XmlEscape(CutBlanks(use->defaultValue));
            }
            if (use && use->mandatory) {
                const std::string_view line = lines[n];
                change(n, work.arena.Keep({line.substr(0, at + 1), use == p.use && bound ? p.defaultText : defaultText,
                                           line.substr(at + kJhPlaceholder.size() - 2)}));
            } else {
                clear(n);
                if (n + 1 < count) clear(n + 1);
            }
        }
    }
    if (!switches.keepComments) {
        // As RemoveTemplateComments, the person's marker kept.
        bool inside = false;
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t open = facts[n].open;
            const std::size_t close = facts[n].close;
            if (open != std::string::npos && close != std::string::npos && open < close) {
                if (lines[n].substr(open + 4).substr(0, 11) != "ZAMESTNANEC") clear(n);
            } else if (open != std::string::npos) {
                clear(n);
                inside = true;
            } else if (close != std::string::npos) {
                clear(n);
                inside = false;
            } else if (inside) {
                clear(n);
            }
        }
    }
    for (std::size_t n = 0; n < count; ++n)
        if (!facts[n].blank) out.push_back({lines[n], facts[n].kind});
}

// Elements without content left out of the lines from `from` on (none of
// them blank), and the containers left empty by that, up to the outermost
// one; comment lines are passed over. The lines left out are taken out of
// the list.
void JhPrune(std::vector<JhLine>& lines, std::size_t from, JhFillWork& work) {
    std::vector<std::size_t>& open = work.openElements;
    std::vector<bool>& empty = work.emptyElements;
    open.clear();
    empty.clear();
    for (std::size_t n = from; n < lines.size(); ++n) {
        switch (lines[n].kind) {
            case kJhStart:
                open.push_back(n);
                empty.push_back(true);
                break;
            case kJhEnd:
                if (!open.empty()) {
                    if (empty.back())
                        for (std::size_t k = open.back(); k <= n; ++k) lines[k].text = {};
                    open.pop_back();
                    empty.pop_back();
                }
                break;
            case kJhEmpty:
                lines[n].text = {};
                break;
            case kJhFull:
                // Every container open holds content now: none of them goes.
                for (std::size_t k = empty.size(); k > 0 && empty[k - 1]; --k) empty[k - 1] = false;
                break;
            default:
                break;
        }
    }
    const auto kept = std::remove_if(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end(),
                                     [](const JhLine& line) { return line.text.empty(); });
    lines.erase(kept, lines.end());
}

std::vector<std::string> JhStrings(const std::vector<JhLine>& lines) {
    std::vector<std::string> strings;
    strings.reserve(lines.size());
    for (const JhLine& line : lines) strings.emplace_back(line.text);
    return strings;
}

}  // namespace

tJmhzTemplate::tJmhzTemplate(std::vector<std::string> templateLines) : lines(std::move(templateLines)) {
    facts.reserve(lines.size());
    for (const std::string& line : lines) facts.push_back(JhFactsOf(line));
    // The lines filled by each ID: the line before its marker.
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const std::size_t open = lines[n].find("<!--");
        if (open == std::string::npos || lines[n].size() < open + 4 + 5) continue;
        if (lines[n].compare(open + 9, 3, "-->") != 0) continue;
        filledBy[lines[n].substr(open + 4, 5)].push_back(n - 1);
    }
    for (std::size_t n = 0; n < lines.size(); ++n)
        if (facts[n].placeholder != std::string::npos) placeholders.push_back({n, nullptr, {}});
}

void tJmhzTemplate::Bind(const tJmhzConcepts& concepts) {
    for (Placeholder& p : placeholders) {
        p.use = nullptr;
        p.defaultText.clear();
        if (p.line + 1 >= lines.size()) continue;
        const Facts& next = facts[p.line + 1];
        const std::string_view id = JhMarkerId(lines[p.line + 1], next.open, next.close);
        const auto c = id.empty() ? concepts.end() : concepts.find(id);
        if (c == concepts.end()) continue;
        p.use = &c->second;
        p.defaultText = XmlEscape(CutBlanks(c->second.defaultValue));
    }
    boundTo = &concepts;
}

void RemoveTemplateComments(std::vector<std::string>& lines, bool keepPersonMarker) {
    bool inside = false;
    for (std::string& line : lines) {
        const std::size_t open = line.find("<!--");
        const std::size_t close = line.find("-->");
        if (open != std::string::npos && close != std::string::npos && open < close) {
            if (!keepPersonMarker || line.compare(open + 4, 11, "ZAMESTNANEC") != 0) line.clear();
        } else if (open != std::string::npos) {
            line.clear();
            inside = true;
        } else if (close != std::string::npos) {
            line.clear();
            inside = false;
        } else if (inside) {
            line.clear();
        }
    }
}

std::vector<std::string> JmhzTextLines(std::string_view text) { return JhSplitLines(text); }

std::vector<std::string> FillTemplateLines(const std::vector<std::string>& templateLines,
                                           const std::vector<tJmhzKeyLine>& keys, const tJmhzConcepts& concepts,
                                           tJmhzFillSwitches switches, std::string* summary) {
    return FillTemplate(tJmhzTemplate(templateLines), keys, concepts, switches, summary);
}

std::vector<std::string> FillTemplate(const tJmhzTemplate& prepared, const std::vector<tJmhzKeyLine>& keys,
                                      const tJmhzConcepts& concepts, tJmhzFillSwitches switches,
                                      std::string* summary) {
    JhFillWork work;
    std::vector<JhLine> lines;
    JhFill(prepared, keys, concepts, switches, summary, work, lines);
    return JhStrings(lines);
}

std::vector<std::string> PruneEmptyElementLines(std::vector<std::string> lines) {
    JhFillWork work;
    std::vector<JhLine> views;
    for (const std::string& line : lines)
        if (!JhBlank(line)) views.push_back({line, JhKindOf(line)});
    JhPrune(views, 0, work);
    return JhStrings(views);
}

std::string JmhzArchiveName(std::string_view output) {
    const std::size_t slash = output.find_last_of("\\/");
    const std::size_t dot = output.rfind('.');
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        return std::string(output.substr(0, dot)) + ".ZIP";
    return std::string(output) + ".ZIP";
}

std::vector<std::string> JmhzArchiverCommand(std::string_view archive, const std::vector<std::string>& files) {
    std::vector<std::string> command{"7z", "a", "-tzip", "-mx=1", "-bd", "-y", std::string(archive)};
    command.insert(command.end(), files.begin(), files.end());
    return command;
}

// The files of the published schema, built into the program.
extern const std::string_view kJmhzXsdjmhzPodani, kJmhzXsdsouhrn, kJmhzXsdPVPOJ, kJmhzXsdform, kJmhzXsdformCommonTypes,
    kJmhzXsdformBezPriznaku, kJmhzXsdformCinnostKS, kJmhzXsdformJinyPrijem, kJmhzXsdformMezinarodniPronajemSily,
    kJmhzXsdformOdlozenyPrijem, kJmhzXsdformOzpTpp, kJmhzXsdformPestoun, kJmhzXsdformVezen, kJmhzXsdbaseTypes2;

namespace {

struct JhTemplates {
    std::map<std::string, tJmhzTemplate, std::less<>> byName;
    const tJmhzTemplate& operator[](std::string_view name) const { return byName.find(name)->second; }
};

constexpr std::string_view kJhTemplateNames[] = {
    "mPVhlav.MAT",    "mPVzamA.MAT",     "mPVzamZecA.MAT", "mPVdetiHlav.MAT", "mPVdetiStred.MAT",
    "mPVdetiPata.MAT", "mPVzamProhl.mat", "mPVRUA.MAT",     "mPVRUCdi.MAT",    "mPVRUD.MAT",
    "mPVzamZecB.MAT", "mPVzamC.MAT",     "mPVpata.MAT"};

Result<JhTemplates> JhReadTemplates() {
    JhTemplates t;
    for (std::string_view name : kJhTemplateNames) {
        const std::string path = ProgPath(std::string(kJhTemplateFolder) + std::string(name));
        std::string text;
        if (ReadWholeFile(path, text) != 0 || JhBlank(text))
            return Status::Failed("Chybí šablona výkazu JMHZ "_cp + ShownPath(path));
        t.byName.emplace(std::string(name), tJmhzTemplate(JhSplitLines(text)));
    }
    return t;
}

}  // namespace

Result<tJmhzConcepts> ReadJmhzConcepts() {
    if (Status s = fJHcis().OpenConcepts(); !s) return s;
    fJHcis().Finish();
    std::vector<tConcept> records;
    const std::string path = ProgPath(kConceptListFile);
    if (ReadWholeRecords(path, records) != 0 || records.empty())
        return Status::Failed("Chybí seznam pojmů JMHZ "_cp + ShownPath(path));
    tJmhzConcepts concepts;
    for (const tConcept& c : records) {
        const std::string id = c.conceptId.str();
        if (id == "00000") continue;
        tJmhzConceptUse& use = concepts[id];
        use.mandatory = StrToFloatLoose(c.mandatory.view()) != 0;
        use.defaultValue = CutBlanks(c.defaultValue.view());
        use.summary = c.summary.view() == "x";
        use.inMonthlyReport = c.inMonthlyReport.view() == "1";
        use.inRegistration = c.inRegistration.view() == "1";
        use.inDeregistration = c.inDeregistration.view() == "1";
        use.xmlName = CutBlanks(c.xmlName.view());
    }
    return concepts;
}

namespace {

// The published schema of the report, built into the program, read once.
const Result<XmlSchema>& JhSchema() {
    static const Result<XmlSchema> schema = XmlSchema::Read(
        {kJmhzXsdjmhzPodani, kJmhzXsdsouhrn, kJmhzXsdPVPOJ, kJmhzXsdform, kJmhzXsdformCommonTypes,
         kJmhzXsdformBezPriznaku, kJmhzXsdformCinnostKS, kJmhzXsdformJinyPrijem, kJmhzXsdformMezinarodniPronajemSily,
         kJmhzXsdformOdlozenyPrijem, kJmhzXsdformOzpTpp, kJmhzXsdformPestoun, kJmhzXsdformVezen, kJmhzXsdbaseTypes2});
    return schema;
}

// Where a document's forms begin (in the UTF-8 text) and whose they are.
struct JhFormPlace {
    std::size_t from;
    std::string who;
};

// The faults the schema finds in a document, in the program's words: whose
// form, the element with the IDs of the items that fill it, and why. At
// most a few are named; the rest counted.
std::string JhSchemaRefusal(const std::vector<XmlFault>& faults, const std::vector<JhFormPlace>& places,
                            const tJmhzConcepts& concepts) {
    constexpr std::size_t kNamed = 5;
    std::string text;
    for (std::size_t n = 0; n < faults.size() && n < kNamed; ++n) {
        const XmlFault& f = faults[n];
        std::string who = "výkaz"_cp;
        for (const JhFormPlace& p : places)
            if (p.from <= f.offset) who = p.who;
        std::string ids;
        for (const auto& [id, use] : concepts)
            if (use.inMonthlyReport && use.xmlName == f.element) ids += (ids.empty() ? " (ID " : ", ") + id;
        if (!ids.empty()) ids += ")";
        text += "\r\n" + who + ": " + "údaj "_cp + f.element + ids + " " + f.why;
    }
    if (faults.size() > kNamed) text += "\r\n" + "a další, celkem "_cp + std::to_string(faults.size());
    return text;
}

// One relation: its key lines and its children's.
struct JhRelation {
    std::string employee;
    std::vector<tJmhzKeyLine> keys;
    std::vector<std::vector<tJmhzKeyLine>> children;
};
struct JhPerson {
    std::vector<JhRelation> relations;
};

std::string JhVersionOf(const std::vector<std::string>& header) {
    for (const std::string& line : header) {
        const std::size_t at = line.find("verze=\"");
        if (at == std::string::npos) continue;
        const std::size_t end = line.find('"', at + 7);
        if (end != std::string::npos) return line.substr(at + 7, end - at - 7);
    }
    return {};
}

}  // namespace

std::string JmhzTemplateVersion() {
    std::string text;
    ReadWholeFile(ProgPath(std::string(kJhTemplateFolder) + "mPVhlav.MAT"), text);
    return JhVersionOf(JhSplitLines(text));
}

namespace {

// The file in the data folder that a build of a report or a registration
// holds open alone while it removes the work folders older builds left: the
// system's file lock, which ends with the process that held it, also with a
// build killed on the way.
constexpr std::string_view kJhBuildMark = "JHBUILD.LCK";


bool JhLowerEnds(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])) != ending[i]) return false;
    return true;
}

bool JhStartsWith(const std::filesystem::path& file, std::string_view start) {
    std::string head(start.size(), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    return in.gcount() == 0 || (in.gcount() == static_cast<std::streamsize>(head.size()) && head == start);
}

}  // namespace

bool IsOldJmhzWorkFolder(const std::filesystem::path& folder) {
    // Named "JH" and eight hexadecimal digits.
    const std::string name = folder.filename().string();
    if (name.size() != 10 || name.compare(0, 2, "JH") != 0 ||
        !std::all_of(name.begin() + 2, name.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
        return false;
    // Holding only the documents of one output (each empty, or an XML
    // document) and their archive (empty, or a ZIP archive named as a
    // document is).
    std::error_code ec;
    std::vector<std::string> stems;
    std::vector<std::filesystem::path> archives;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& entry = it->path();
        const std::string file = entry.filename().string();
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) return false;
        if (JhLowerEnds(file, ".xml") && JhStartsWith(entry, "<?xml")) {
            stems.push_back(UpperCz(file.substr(0, file.size() - 4)));
        } else if (JhLowerEnds(file, ".zip") && JhStartsWith(entry, "PK")) {
            archives.push_back(entry);
        } else {
            return false;
        }
    }
    if (ec) return false;
    for (const std::filesystem::path& archive : archives) {
        const std::string file = archive.filename().string();
        if (std::find(stems.begin(), stems.end(), UpperCz(file.substr(0, file.size() - 4))) == stems.end()) return false;
    }
    return true;
}

std::size_t RemoveOldJmhzWorkFolders(std::string_view folder) {
    std::size_t removed = 0;
    std::error_code ec;
    std::vector<std::filesystem::path> old;
    for (std::filesystem::directory_iterator it(HostPath(folder.empty() ? std::string_view(".") : folder), ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec) && IsOldJmhzWorkFolder(it->path())) old.push_back(it->path());
    for (const std::filesystem::path& path : old) {
        std::error_code gone;
        if (os::RemoveTree(path, gone) > 0 && !gone) ++removed;
    }
    return removed;
}

namespace {

// Removes the work folders older builds left beside the output where no
// other build on the same data holds the mark; where one does, they wait for
// the next build.
void JhRemoveOldWorkFolders(std::string_view folder) {
    const std::string mark = HostPath(DataPath(kJhBuildMark));
    os::File building;
    int rc = building.Open(mark, os::OpenMode::ReadWrite, os::Sharing::Exclusive);
    if (rc == os::kErrFileNotFound) rc = building.Open(mark, os::OpenMode::CreateNew, os::Sharing::Exclusive);
    if (rc == os::kErrFileExists) rc = building.Open(mark, os::OpenMode::ReadWrite, os::Sharing::Exclusive);
    if (rc == os::kErrNone) RemoveOldJmhzWorkFolders(folder);
}

}  // namespace

Result<std::size_t> WriteJmhzPackage(std::string_view outputPath, std::vector<std::string> documents,
                                     std::string_view subject, std::string_view notWritten) {
    // Written and packed in a work folder of this build beside the output,
    // then put in place: the XML first, its archive after it. The further
    // packages are named by the output with their number ("HL_JMHZ_2.xml").
    const std::string output(outputPath);
    const std::size_t slash = output.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : output.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? output : output.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::vector<std::string> names{name};
    for (std::size_t k = 2; k <= documents.size(); ++k)
        names.push_back(dot == std::string::npos ? name + "_" + std::to_string(k)
                                                 : name.substr(0, dot) + "_" + std::to_string(k) + name.substr(dot));
    const std::string archive = JmhzArchiveName(output);
    const std::string archiveName = archive.substr(folder.size());
    // The first document and the archive were offered for replacing where
    // their place was asked; the further documents are known only now.
    std::vector<std::string> further;
    for (std::size_t k = 1; k < names.size(); ++k) further.push_back(folder + names[k]);
    if (!MayReplaceFiles(further)) return Status::Failed({});
    // The work folder is named by the output, so that a build killed in it
    // leaves one folder, which the next build of that output clears.
    const std::string work = folder + "JH_" + (dot == std::string::npos ? name : name.substr(0, dot)) + "\\";
    // The work folders that builds of the program before this one left with
    // their random names go too.
    JhRemoveOldWorkFolders(folder);
    {
        std::error_code ec;
        os::RemoveTree(HostPath(work), ec);
    }
    ForceFolders(work);
    struct JhWorkFolder {
        std::string path;
        ~JhWorkFolder() {
            std::error_code ec;
            os::RemoveTree(HostPath(path), ec);
        }
    } cleanUp{work};
    for (std::size_t k = 0; k < documents.size(); ++k)
        if (int rc = WriteWholeFile(work + names[k], documents[k]); rc != 0)
            return Status::Failed("Nelze zapsat soubor "_cp + ShownPath(work + names[k]), rc);
    documents.clear();
    const int packed = os::RunArgumentsAndWait(JmhzArchiverCommand(archiveName, names), HostPath(work),
                                               kJhArchiverTimeoutMs);
    if (packed == os::kNotStarted)
        return Status::Failed("Nelze spustit archivační program 7z; "_cp + std::string(subject) + ShownPath(output) +
                              std::string(notWritten) + ".");
    if (packed != 0 || FileSizeRetry(work + archiveName) <= 0)
        return Status::Failed("Archiv "_cp + ShownPath(archive) + " nebyl vytvořen (7z skončil s kódem "_cp +
                                  std::to_string(packed) + "); " + std::string(subject) + CutBlanks(notWritten) + ".",
                              packed);
    for (const std::string& n : names)
        if (int rc = RenameReplace(work + n, folder + n); rc != 0)
            return Status::Failed("Nelze zapsat soubor "_cp + ShownPath(folder + n), rc);
    if (int rc = RenameReplace(work + archiveName, archive); rc != 0)
        return Status::Failed("Nelze zapsat soubor "_cp + ShownPath(archive), rc);
    return names.size();
}

namespace {

// The name a build's hold locks in the data folder: "JH" and the eight
// hexadecimal digits of the output's path.
std::string JhOutputLockName(std::string_view output) {
    // The output as the lock table names files, so that one output spelled
    // in another case or with the other slash is the same output.
    std::uint32_t hash = 2166136261u;
    for (char c : UpperCz(output)) {
        hash ^= static_cast<unsigned char>(c == '/' ? '\\' : c);
        hash *= 16777619u;
    }
    char name[11];
    std::snprintf(name, sizeof name, "JH%08X", static_cast<unsigned>(hash));
    return name;
}

}  // namespace

JmhzOutputHold::JmhzOutputHold(std::string_view output, std::string_view subject) {
    const std::string path = DataPath(JhOutputLockName(output));
    if (!WhoHoldsFile(path).empty()) {
        status_ = Status::Failed(std::string(subject) + ShownPath(output) + " právě vytváří jiná stanice."_cp);
        return;
    }
    lock_.emplace(path, "W");
}

tJmhzPersons ReadJmhzPersons() {
    std::vector<tEmployee> employees;
    ReadWholeRecords(DataPath("pr2000.dta"), employees);
    tJmhzPersons who;
    for (const tEmployee& e : employees) {
        const std::string no = e.personalNo.str();
        if (who.contains(no)) continue;
        std::string id = CutBlanksRight(e.oic.view()).empty() ? BirthNumberDigits(e) : e.oic.str();
        id.resize(10, ' ');
        const std::string kind = e.activityKind.str();
        std::string agreement = kind.empty() ? std::string(" ") : kind.substr(0, 1);
        if (StrToFloatLoose(kind.substr(0, std::min<std::size_t>(2, kind.size()))) == 11 && kind.size() >= 4)
            agreement = kind.substr(3, 1);
        who[no] = {std::move(id), std::move(agreement)};
    }
    return who;
}

namespace {

// The concepts by ID: the five-digit IDs in a table, any other in the list.
class JhConceptIndex {
public:
    explicit JhConceptIndex(const tJmhzConcepts& concepts) : concepts_(concepts), table_(100000, nullptr) {
        for (const auto& [id, use] : concepts)
            if (const int n = Number(id); n >= 0) table_[static_cast<std::size_t>(n)] = &use;
    }
    const tJmhzConceptUse* Find(std::string_view id) const {
        if (const int n = Number(id); n >= 0) return table_[static_cast<std::size_t>(n)];
        const auto c = concepts_.find(id);
        return c == concepts_.end() ? nullptr : &c->second;
    }

private:
    static int Number(std::string_view id) {
        if (id.size() != 5) return -1;
        int n = 0;
        for (char c : id) {
            if (c < '0' || c > '9') return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    }
    const tJmhzConcepts& concepts_;
    std::vector<const tJmhzConceptUse*> table_;
};

}  // namespace

std::vector<tJmhzItemEx> ExtendJmhzItems(std::span<const tJmhzItem> items, const tJmhzConcepts& concepts,
                                         const tJmhzPersons& who, std::vector<std::string>& leftOut) {
    leftOut.clear();
    const JhConceptIndex byId(concepts);
    std::vector<tJmhzItemEx> extended;
    extended.reserve(items.size());
    // The items of an employee stand together: his person is looked up once
    // for them.
    std::string_view lastEmployee;
    const tJmhzPerson* lastPerson = nullptr;
    for (const tJmhzItem& item : items) {
        const std::string_view id = item.itemId.view();
        if (JhBlank(id)) continue;  // a deleted record
        tJmhzItemEx x{};
        const std::string_view employee = item.employee.view();
        if (JhBlank(employee)) {
            x.oic = std::string_view("          ");
            x.agreement = std::string_view(" ");
        } else {
            if (!lastPerson || employee != lastEmployee) {
                const auto w = who.find(std::string(employee));
                lastPerson = w == who.end() ? nullptr : &w->second;
                lastEmployee = employee;
            }
            if (!lastPerson) {
                // Items of a personal number the employee file does not hold
                // belong to no person of the report: named, never put in the
                // report's header.
                if (leftOut.empty() || leftOut.back() != CutBlanks(employee)) leftOut.push_back(CutBlanks(employee));
                continue;
            }
            x.oic = lastPerson->oic;
            x.agreement = lastPerson->agreement;
        }
        const tJmhzConceptUse* use = byId.Find(id);
        x.employee = use && use->summary && !JhBlank(employee) ? std::string_view("zzzzz") : employee;
        x.child = item.child.view().empty() ? std::string_view(" ") : item.child.view();
        x.itemId = id;
        x.value = item.value.view();
        extended.push_back(x);
    }
    // The keys made once, as numbers that compare as their bytes do, the
    // records put in their order after.
    struct JhOrder {
        std::uint64_t high, middle, low;
        std::uint32_t at;
    };
    const auto put = [](char* to, std::string_view text, std::size_t places) {
        for (std::size_t i = 0; i < places; ++i) to[i] = i < text.size() ? text[i] : ' ';
    };
    const auto number = [](const unsigned char* bytes) {
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i) n = n << 8 | bytes[i];
        return n;
    };
    std::vector<JhOrder> order(extended.size());
    for (std::size_t i = 0; i < extended.size(); ++i) {
        const tJmhzItemEx& r = extended[i];
        std::array<unsigned char, 24> key{};
        char* k = reinterpret_cast<char*>(key.data());
        put(k, r.oic.view(), 10);
        put(k + 10, r.agreement.view(), 1);
        put(k + 11, r.employee.view(), 5);
        put(k + 16, r.child.view(), 1);
        put(k + 17, r.itemId.view(), 5);
        order[i] = {number(key.data()), number(key.data() + 8), number(key.data() + 16), static_cast<std::uint32_t>(i)};
    }
    // Equal keys in the order of the file. The items of an employee stand
    // together in the file: the runs of one person, agreement and employee
    // (the first sixteen places of the key) are put in their order, and
    // only the items of each such group are sorted by the rest of the key.
    struct JhRun {
        std::uint64_t high, middle;
        std::size_t from, to;
    };
    std::vector<JhRun> runs;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (runs.empty() || runs.back().high != order[i].high || runs.back().middle != order[i].middle)
            runs.push_back({order[i].high, order[i].middle, i, i + 1});
        else
            runs.back().to = i + 1;
    std::sort(runs.begin(), runs.end(), [](const JhRun& a, const JhRun& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.middle != b.middle) return a.middle < b.middle;
        return a.from < b.from;
    });
    std::vector<JhOrder> grouped;
    grouped.reserve(order.size());
    for (std::size_t r = 0; r < runs.size();) {
        const std::size_t first = grouped.size();
        std::size_t next = r;
        for (; next < runs.size() && runs[next].high == runs[r].high && runs[next].middle == runs[r].middle; ++next)
            grouped.insert(grouped.end(), order.begin() + static_cast<std::ptrdiff_t>(runs[next].from),
                           order.begin() + static_cast<std::ptrdiff_t>(runs[next].to));
        std::sort(grouped.begin() + static_cast<std::ptrdiff_t>(first), grouped.end(),
                  [](const JhOrder& a, const JhOrder& b) { return a.low != b.low ? a.low < b.low : a.at < b.at; });
        r = next;
    }
    order.swap(grouped);
    std::vector<tJmhzItemEx> sorted;
    sorted.reserve(extended.size());
    for (const JhOrder& o : order) sorted.push_back(extended[o.at]);
    return sorted;
}

Result<tJmhzCreditDeclarations> TakeLateDeclarations(std::string_view itemFile,
                                                     const std::vector<std::string>& only) {
    std::vector<tJmhzItem> items;
    if (int rc = ReadWholeRecords(itemFile, items); rc != 0)
        return Status::Failed("Nelze číst soubor "_cp + ShownPath(itemFile), rc);
    // Per employee of the month (his own items, not his children's): the
    // credit, whether the declaration claims it, and his name.
    struct Person {
        std::string employee, surname, first;
        bool credit = false, claimed = false;
    };
    std::vector<Person> persons;
    std::unordered_map<std::string, std::size_t> at;
    for (const tJmhzItem& i : items) {
        const std::string_view id = i.itemId.view();
        if (id != "10299" && id != "10419" && id != "10053" && id != "10054") continue;
        const std::string employee = CutBlanks(i.employee.view());
        if (employee.empty() || !CutBlanks(i.child.view()).empty()) continue;
        const auto [place, added] = at.try_emplace(employee, persons.size());
        if (added) persons.push_back({.employee = employee, .surname = {}, .first = {}});
        Person& p = persons[place->second];
        if (id == "10299") p.credit = p.credit || StrToFloatLoose(i.value.view()) != 0;
        if (id == "10419") p.claimed = CutBlanks(i.value.view()) == "true";
        if (id == "10053") p.surname = CutBlanks(i.value.view());
        if (id == "10054") p.first = CutBlanks(i.value.view());
    }
    const auto sent = [&only](const std::string& employee) {
        return only.empty() || std::any_of(only.begin(), only.end(),
                                           [&](const std::string& o) { return CutBlanks(o) == employee; });
    };
    tJmhzCreditDeclarations out;
    std::vector<std::string> take;
    for (const Person& p : persons) {
        if (!p.credit || p.claimed || !sent(p.employee)) continue;
        const std::string file = JmhzDeclarationFile(p.employee);
        const bool kept = FileIsThere(file) && !RemoveBlanks(ParGet(file, "eprijm")).empty() &&
                          !CutBlanks(ParGet(file, "eslevapopl")).empty();
        std::string named = p.employee + " " + p.surname + " " + p.first;
        (kept ? out.taken : out.unclaimed).push_back(std::move(named));
        if (kept) take.push_back(p.employee);
    }
    if (take.empty()) return out;
    // The item file is held from its reading to its putting back.
    tJmhzItemStore store;
    if (Status s = store.OpenItems(itemFile); !s) return s;
    for (const std::string& employee : take) {
        tJmhzItemStore::tEmployeeItems own = store.ItemsOf(employee);
        SetJmhzDeclarationItems(own, JmhzDeclarationFile(employee));
    }
    if (Status s = store.SortItems(); !s) return s;
    if (Status s = ReplaceWhole(std::string(itemFile), store.BytesView()); !s) return s;
    return out;
}

Status TfJHXML::BuildMonthlyReport(std::string_view items, std::string_view output) {
    const int kind = ChooseFromList(10, 10, NoHelp, {"Řádné"_cp, "Opravné"_cp}, "Zvolte typ hlášení"_cp);
    if (kind != 1 && kind != 2) return Status::Failed({});
    tJmhzReportRequest request;
    request.items = std::string(items);
    request.output = std::string(output);
    if (kind == 2) {
        // The persons of a corrective report, marked in a pick list over a
        // working copy of the employees in the station's working folder;
        // the month's list "JMHZPOD20<yymm>.PAR" of the data folder, where
        // there is one, narrows the copy to the persons it names.
        request.kind = JmhzReportKind::kCorrective;
        std::vector<tEmployee> staff;
        ReadWholeRecords(DataPath("pr2000.dta"), staff);
        std::string name(items);
        const std::size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) name.erase(0, slash + 1);
        const std::size_t dot = name.find('.');
        if (dot != std::string::npos && dot >= 4) {
            std::string text;
            if (ReadWholeFile(DataPath("JMHZPOD20" + name.substr(dot - 4, 4) + ".PAR"), text) == 0 && text.size() > 2) {
                // A set: the employees are not searched through the list one by one.
                std::set<std::string, std::less<>> listed;
                for (const std::string& line : JhSplitLines(text))
                    if (!JhBlank(line)) listed.insert(FitText(line, 5));
                const auto named = [&listed](const tEmployee& e) { return listed.contains(FitText(e.personalNo.view(), 5)); };
                const auto end = std::stable_partition(staff.begin(), staff.end(), named);
                if (end != staff.begin()) staff.erase(end, staff.end());
            }
        }
        const std::string copy = ProgramCurrentFolder() + "PR20wrk.dta";
        if (int rc = WriteWholeFile(copy, std::string_view(reinterpret_cast<const char*>(staff.data()),
                                                           staff.size() * sizeof(tEmployee)));
            rc != 0)
            return Status::Failed("Nelze zapsat soubor "_cp + ShownPath(copy), rc);
        ShowMessage("Opravné hlášení, označte [Ins] posílané osoby "_cp);
        Tfpr_rol& pick = fpr_rol();
        pick.OpenList("=" + copy);
        pick.ShowModal();
        for (const ShownRow row : pick.MarkedRows()) {
            pick.ReadRecord(row.n);
            request.chosen.push_back(JmhzEmployeeKey(pick.Record().personalNo.view()));
        }
        pick.Finish();
        if (request.chosen.empty())
            return Status::Failed("Opravné hlášení: není označena žádná osoba, výkaz nebyl vytvořen."_cp);
    }
    // The net run gave the taxpayer's credit from the card and the standing
    // items; the report says whether a declaration claims it. A declaration
    // the window keeps by now is taken; a credit still without one is named
    // with the window before anything is written.
    Result<tJmhzCreditDeclarations> credits = TakeLateDeclarations(items, request.chosen);
    if (!credits) return credits.status();
    const auto lines = [](const std::vector<std::string>& persons) {
        std::string text;
        for (const std::string& p : persons) text += "\r\n" + p;
        return text;
    };
    if (!credits->taken.empty())
        ShowMessage("Do položek výkazu převzato prohlášení k dani uložené v okně \"Prohlášení k dani\":"_cp +
                    lines(credits->taken));
    if (!credits->unclaimed.empty()) {
        ShowMessage("Sleva na poplatníka bez prohlášení k dani, které ji uplatňuje:"_cp + lines(credits->unclaimed) +
                    "\r\nProhlášení se ukládá v okně \"Prohlášení k dani\" hlavního okna; uložené výkaz převezme."_cp);
        if (!AskYesNo(1, 10, "Vytvořit výkaz přesto?"_cp, YesNoDefault::No))
            return Status::Failed("Výkaz "_cp + ShownPath(output) + " nebyl vytvořen."_cp);
    }
    const Status built = BuildReport(request);
    FlashClose();
    if (built) ShowMessage("Výkaz "_cp + request.output + " je hotový (šablony verze "_cp + JmhzTemplateVersion() + ")");
    return built;
}

Status TfJHXML::BuildReport(const tJmhzReportRequest& request) {
    left_out_.clear();
    const JmhzOutputHold hold(request.output, "Výkaz "_cp);
    if (!hold.status()) return hold.status();
    std::vector<tJmhzItem> items;
    if (int rc = ReadWholeRecords(request.items, items); rc != 0)
        return Status::Failed("Nelze číst soubor "_cp + ShownPath(request.items), rc);
    if (items.empty())
        return Status::Failed("Soubor "_cp + ShownPath(request.items) +
                              " neobsahuje žádné položky; výkaz nebyl vytvořen."_cp);
    Result<JhTemplates> templates = JhReadTemplates();
    if (!templates) return templates.status();
    Result<tJmhzConcepts> concepts = ReadJmhzConcepts();
    if (!concepts) return concepts.status();

    const tJmhzPersons who = ReadJmhzPersons();
    const bool corrective = request.kind == JmhzReportKind::kCorrective;
    // The persons of a corrective report, found without a search through
    // all of them for each item.
    const std::set<std::string, std::less<>> chosen(request.chosen.begin(), request.chosen.end());
    std::vector<tJmhzItemEx> extended = ExtendJmhzItems(items, *concepts, who, left_out_);
    items = {};  // read no more
    // Kept in the working folder for inspection ("JHvyk2").
    WriteWholeFile(ProgramCurrentFolder() + "JHVYK1.dta",
                   std::string_view(reinterpret_cast<const char*>(extended.data()), extended.size() * sizeof(tJmhzItemEx)));

    // The groups.
    std::vector<tJmhzKeyLine> header;
    std::vector<JhPerson> persons;
    std::size_t marked = 0;
    if (corrective) {
        for (const std::string& e : request.chosen)
            if (who.contains(e)) ++marked;
    }
    const JhConceptIndex byId(*concepts);
    // Views into the extended items, which stay as they are from here on.
    std::string_view lastOic, lastEmployee, lastChild;
    for (const tJmhzItemEx& x : extended) {
        const std::string_view id = x.itemId.view();
        const tJmhzConceptUse* use = byId.Find(id);
        if (!use || !use->inMonthlyReport) continue;
        const std::string_view oic = x.oic.view();
        const std::string_view employee = x.employee.view();
        const std::string_view child = x.child.view();
        std::string_view value = x.value.view();
        std::string replaced;
        if (JhBlank(oic)) {
            if (corrective && (id == "10007" || id == "10016")) value = "O";
            if (corrective && (id == "10015" || id == "10488"))
                value = replaced = CutBlanks(FormatNum("#####", Real48(static_cast<long double>(marked + 2))));
            header.push_back({std::string(id), CutBlanks(value)});
            continue;
        }
        if (corrective && !chosen.contains(employee == "zzzzz" ? lastEmployee : employee)) continue;
        if (corrective && (id == "10007" || id == "10016")) value = "O";
        if (persons.empty() || oic != lastOic) {
            persons.emplace_back();
            persons.back().relations.push_back({std::string(employee), {}, {}});
            lastOic = oic;
            lastEmployee = employee;
            lastChild = " ";
        } else if (employee != lastEmployee) {
            persons.back().relations.push_back({std::string(employee), {}, {}});
            lastEmployee = employee;
            lastChild = " ";
        }
        JhRelation& relation = persons.back().relations.back();
        if (child != lastChild || (!JhBlank(child) && relation.children.empty())) {
            if (!JhBlank(child)) relation.children.emplace_back();
            lastChild = child;
        }
        std::vector<tJmhzKeyLine>& keys = JhBlank(child) ? relation.keys : relation.children.back();
        keys.push_back({std::string(id), CutBlanks(value)});
    }

    // The document: each relation one form, in packages of at most 1,500
    // forms, every package a document of its own with the report's header
    // (the summary and the premium overview only in the first one). The
    // lines of the fragments are views into the templates and the texts the
    // fill made, written straight into their document, recoded to UTF-8
    // line by line (the recoding is byte by byte).
    const tJmhzFillSwitches switches{keepPlaceholders, keepComments};
    for (auto& [name, prepared] : templates->byName) prepared.Bind(*concepts);
    const JhTemplates& t = *templates;
    JhFillWork work;
    std::vector<JhLine> lines;
    auto fill = [&](std::string_view name, const std::vector<tJmhzKeyLine>& keys, std::string* summary = nullptr) {
        JhFill(t[name], keys, *concepts, switches, summary, work, lines);
    };
    auto add = [&](std::string_view name) {  // a template's lines as they stand, but the blank
        const tJmhzTemplate& own = t[name];
        for (std::size_t n = 0; n < own.lines.size(); ++n)
            if (!own.facts[n].blank) lines.push_back({own.lines[n], own.facts[n].kind});
    };
    auto begin = [&] {
        lines.clear();
        work.arena.Reset();
    };
    auto write = [&](std::string& xml) {
        for (const JhLine& line : lines) {  // none blank
            AppendCp1250AsUtf8(xml, line.text);
            xml += "\r\n";
        }
    };
    std::size_t formCount = 0;
    for (const JhPerson& person : persons) formCount += person.relations.size();
    const std::size_t packages = formCount == 0 ? 1 : (formCount + kJhFormsInPackage - 1) / kJhFormsInPackage;
    std::vector<std::string> documents;
    std::size_t p = 0, a = 0;  // the person and the relation of the next form
    for (std::size_t k = 0; k < packages; ++k) {
        const std::size_t from = k * kJhFormsInPackage, to = std::min(formCount, from + kJhFormsInPackage);
        std::vector<tJmhzKeyLine> keys;
        if (packages == 1) {
            keys = header;
        } else {
            // The package's place and counts; the further packages carry the
            // header's own elements only.
            static constexpr std::string_view kOwnHeader[] = {"10001", "10007", "10221", "10010", "10011", "10005"};
            for (const tJmhzKeyLine& key : header)
                if (k == 0 || std::find(std::begin(kOwnHeader), std::end(kOwnHeader), key.id) != std::end(kOwnHeader))
                    keys.push_back(key);
            keys.push_back({"10002", std::to_string(k + 1)});
            keys.push_back({"10003", std::to_string(packages)});
            keys.push_back({"10015", std::to_string(to - from + (k == 0 ? 2 : 0))});
            keys.push_back({"10488", std::to_string(formCount + 2)});
        }
        begin();
        fill("mPVhlav.MAT", keys);
        JhPrune(lines, 0, work);
        for (JhLine& line : lines) {
            const std::size_t at = line.text.find("WINDOWS-1250");
            if (at == std::string_view::npos) continue;
            line.text = work.arena.Keep({line.text.substr(0, at), "utf-8", line.text.substr(at + 12)});
            line.kind = JhKindOf(line.text);
        }
        std::string xml;
        write(xml);
        // Where each form begins is known for the schema's faults.
        std::vector<JhFormPlace> places;
        for (std::size_t f = from; f < to; ++f) {
            const JhPerson& person = persons[p];
            if (a == 0 && p % 100 == 0)
                FlashMessage(FormatNum("#####", Real48(static_cast<long double>(p + 1))) + " zaměstnanec"_cp);
            const JhRelation& relation = person.relations[a];
            const std::size_t formFrom = xml.size();
            std::string summary;
            begin();
            fill("mPVzamA.MAT", relation.keys, &summary);
            JhPrune(lines, 0, work);
            const std::string jm = JhSummaryValue(summary, "JM");
            const std::string pr = JhSummaryValue(summary, "PR");
            const bool primary = JhSummaryValue(summary, "PRIM") == "A";
            std::string label = std::to_string(p + 1);
            if (a > 0) label += "-" + std::string(a < 10 ? "0" : "") + std::to_string(a);
            // A comment may not hold "--": the name is written without it.
            std::string names = pr + " " + jm;
            for (std::size_t at; (at = names.find("--")) != std::string::npos;) names.replace(at, 2, "- ");
            for (JhLine& line : lines) {
                const std::size_t at = line.text.find(kJhPersonMarker);
                if (at == std::string_view::npos) continue;
                line.text = work.arena.Keep({line.text.substr(0, at), "<!-- ZAMESTNANEC ", label, " ", names, " -->",
                                             line.text.substr(at + kJhPersonMarker.size())});
                line.kind = JhKindOf(line.text);
            }
            write(xml);
            if (primary) {
                begin();
                fill("mPVzamZecA.MAT", relation.keys);
                if (!relation.children.empty()) {
                    fill("mPVdetiHlav.MAT", relation.keys);
                    for (const auto& child : relation.children) fill("mPVdetiStred.MAT", child);
                    fill("mPVdetiPata.MAT", relation.keys);
                }
                add("mPVzamProhl.mat");
                fill("mPVRUA.MAT", relation.keys);
                // The annual settlement's children are those it numbers: a
                // child of the month's advance alone is not one of them.
                for (const auto& child : relation.children)
                    if (std::any_of(child.begin(), child.end(), [](const tJmhzKeyLine& k) { return k.id == "10451"; }))
                        fill("mPVRUCdi.MAT", child);
                add("mPVRUD.MAT");
                fill("mPVzamZecB.MAT", relation.keys);
                JhPrune(lines, 0, work);
                write(xml);
            }
            begin();
            fill("mPVzamC.MAT", relation.keys);
            JhPrune(lines, 0, work);
            write(xml);
            places.push_back({formFrom, "zaměstnanec "_cp + label + " " + CutBlanks(names) + " (osobní číslo "_cp +
                                            CutBlanks(relation.employee) + ")"});
            // The document's room from its first form.
            if (f == from) xml.reserve(xml.size() + (xml.size() - formFrom) * (to - from) * 9 / 8 + 4096);
            if (++a == person.relations.size()) ++p, a = 0;
        }
        begin();
        add("mPVpata.MAT");
        write(xml);
        // A document the authority would refuse is never written: every
        // value against the published schema, every element for what it must
        // hold. The notes of the templates' switches are no filing.
        if (!keepPlaceholders) {
            const Result<XmlSchema>& schema = JhSchema();
            if (!schema) return schema.status();
            if (const std::vector<XmlFault> faults = schema.value().Check(xml); !faults.empty())
                return Status::Failed("Výkaz "_cp + ShownPath(request.output) + " neodpovídá schématu JMHZ verze "_cp +
                                      JmhzTemplateVersion() + " a nebyl zapsán:"_cp +
                                      JhSchemaRefusal(faults, places, *concepts));
        }
        documents.push_back(std::move(xml));
    }

    Result<std::size_t> written = WriteJmhzPackage(request.output, std::move(documents), "výkaz "_cp, " nebyl zapsán"_cp);
    if (!written) return written.status();
    packages_ = written.value();
    if (!left_out_.empty()) {
        std::string list;
        for (const std::string& e : left_out_) list += " " + e;
        ShowMessage("Položky osobních čísel, která nejsou v kmeni, nejsou ve výkazu:"_cp + list);
    }
    return {};
}

TfJHXML& fJHXML() {
    static TfJHXML builder;
    return builder;
}

void InstallUnifiedReportBuilder() {
    using namespace handover;
    Modules().Register(kReportBuilderNotes, [](int on) { fJHXML().keepComments = on == 1; });
    Modules().Register(kBuildMonthlyReport, [](std::string_view items, std::string_view output) {
        return fJHXML().BuildMonthlyReport(items, output);
    });
    Modules().Register(kBuildRegistration, [](std::string_view items, std::string_view output) {
        return fJHXML().BuildRegistration(items, output);
    });
}

}  // namespace zido

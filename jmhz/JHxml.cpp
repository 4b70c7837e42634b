#include "jmhz/JHxml.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include "employees/Employee.h"
#include "employees/pr_rol.h"
#include "jmhz/JHcis.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/numbers.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/common/xmlschema.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Blik.h"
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

bool JhBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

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

void JhAppendLines(std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (JhBlank(line)) continue;
        out += line;
        out += "\r\n";
    }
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

tJmhzTemplate::Facts JhFactsOf(std::string_view line) {
    return {line.find(kJhPlaceholder), line.find("<!--"), line.find("-->"), JhBlank(line)};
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
    // The lines a fill changes are made anew; the others are read where the
    // template holds them, with what was found in them once.
    const std::size_t count = prepared.lines.size();
    std::vector<std::string_view> lines(prepared.lines.begin(), prepared.lines.end());
    std::vector<tJmhzTemplate::Facts> facts = prepared.facts;
    std::vector<std::string> made;  // the changed lines' texts, by line
    std::vector<std::int32_t> madeAt(count, -1);
    auto change = [&](std::size_t n, std::string text) {
        if (madeAt[n] < 0) {
            madeAt[n] = static_cast<std::int32_t>(made.size());
            made.emplace_back();
        }
        std::string& to = made[static_cast<std::size_t>(madeAt[n])];
        to = std::move(text);
        lines[n] = to;
        facts[n] = JhFactsOf(to);
    };
    auto clear = [&](std::size_t n) {
        lines[n] = {};
        facts[n] = {std::string_view::npos, std::string_view::npos, std::string_view::npos, true};
    };
    made.reserve(count);  // the views into it stay valid
    const auto& filledBy = prepared.filledBy;
    if (summary) summary->clear();
    for (const tJmhzKeyLine& key : keys) {
        std::string value = key.value;
        if (summary) {
            if (key.id == "10495" && value == "true") *summary += "PRIM:A; ";
            if (key.id == "10054") *summary += "JM:" + value + "; ";
            if (key.id == "10053") *summary += "PR:" + value + "; ";
        }
        if (value.empty()) {
            const auto c = concepts.find(key.id);
            if (c != concepts.end() && c->second.mandatory) value = CutBlanks(c->second.defaultValue);
        }
        const auto at = filledBy.find(key.id);
        if (at == filledBy.end()) continue;
        const std::string escaped = XmlEscape(value);
        for (std::size_t n : at->second) {
            const std::string_view line = lines[n];
            const std::size_t gt = line.find('>');
            const std::size_t close = line.find("</");
            if (gt == std::string::npos || close == std::string::npos || gt > close) continue;
            std::string text;
            text.reserve(line.size() - (close - gt - 1) + escaped.size());
            text.append(line.substr(0, gt + 1)).append(escaped).append(line.substr(close));
            change(n, std::move(text));
        }
    }
    if (!switches.keepPlaceholders) {
        for (std::size_t n = 0; n < count; ++n) {
            const std::size_t at = facts[n].placeholder;
            if (at == std::string::npos) continue;
            std::string_view id;
            if (n + 1 < count) {
                const std::size_t open = facts[n + 1].open;
                const std::size_t close = facts[n + 1].close;
                if (open != std::string::npos && close != std::string::npos && open < close)
                    id = lines[n + 1].substr(open + 4, 5);
            }
            const auto c = id.empty() ? concepts.end() : concepts.find(id);
            if (c != concepts.end() && c->second.mandatory) {
                std::string text(lines[n]);
                text.replace(at + 1, kJhPlaceholder.size() - 3, XmlEscape(CutBlanks(c->second.defaultValue)));
                change(n, std::move(text));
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
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t n = 0; n < count; ++n)
        if (!facts[n].blank) out.emplace_back(lines[n]);
    return out;
}

std::vector<std::string> PruneEmptyElementLines(std::vector<std::string> lines) {
    struct Open {
        std::size_t line;
        bool empty;
    };
    std::vector<Open> stack;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (line.find("<!--") != std::string::npos) continue;
        const std::size_t lt = line.find('<');
        if (lt == std::string::npos) continue;
        const std::size_t end = line.find("</");
        if (end == std::string::npos) {
            stack.push_back({n, true});
        } else if (end == lt) {
            if (!stack.empty()) {
                if (stack.back().empty)
                    for (std::size_t k = stack.back().line; k <= n; ++k) lines[k].clear();
                stack.pop_back();
            }
        } else {
            const std::size_t gt = line.find('>');
            const std::size_t next = gt == std::string::npos ? std::string::npos : line.find('<', gt);
            const bool blank = gt == std::string::npos || next == std::string::npos ||
                               JhBlank(std::string_view(line).substr(gt + 1, next - gt - 1));
            if (blank)
                lines[n].clear();
            else
                for (Open& o : stack) o.empty = false;
        }
    }
    std::vector<std::string> out;
    for (std::string& line : lines)
        if (!JhBlank(line)) out.push_back(std::move(line));
    return out;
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
        if (std::filesystem::remove_all(path, gone) > 0 && !gone) ++removed;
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
        std::filesystem::remove_all(HostPath(work), ec);
    }
    ForceFolders(work);
    struct JhWorkFolder {
        std::string path;
        ~JhWorkFolder() {
            std::error_code ec;
            std::filesystem::remove_all(HostPath(path), ec);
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

std::vector<tJmhzItemEx> ExtendJmhzItems(const std::vector<tJmhzItem>& items, const tJmhzConcepts& concepts,
                                         const tJmhzPersons& who, std::vector<std::string>& leftOut) {
    leftOut.clear();
    std::vector<tJmhzItemEx> extended;
    extended.reserve(items.size());
    for (const tJmhzItem& item : items) {
        const std::string id = item.itemId.str();
        if (JhBlank(id)) continue;  // a deleted record
        tJmhzItemEx x{};
        const std::string employee = item.employee.str();
        const auto w = who.find(employee);
        if (JhBlank(employee)) {
            x.oic = std::string(10, ' ');
            x.agreement = " ";
        } else if (w == who.end()) {
            // Items of a personal number the employee file does not hold
            // belong to no person of the report: named, never put in the
            // report's header.
            if (leftOut.empty() || leftOut.back() != CutBlanks(employee)) leftOut.push_back(CutBlanks(employee));
            continue;
        } else {
            x.oic = w->second.oic;
            x.agreement = w->second.agreement;
        }
        const auto c = concepts.find(id);
        x.employee = c != concepts.end() && c->second.summary && !JhBlank(employee) ? std::string("zzzzz") : employee;
        x.child = item.child.str().empty() ? std::string(" ") : item.child.str();
        x.itemId = id;
        x.value = item.value.str();
        extended.push_back(x);
    }
    // The keys made once, the records put in their order after.
    struct JhOrder {
        std::array<char, 22> key;
        std::uint32_t at;
    };
    const auto put = [](char* to, std::string_view text, std::size_t places) {
        const std::size_t n = std::min(text.size(), places);
        std::memcpy(to, text.data(), n);
        std::memset(to + n, ' ', places - n);
    };
    std::vector<JhOrder> order(extended.size());
    for (std::size_t i = 0; i < extended.size(); ++i) {
        const tJmhzItemEx& r = extended[i];
        char* k = order[i].key.data();
        put(k, r.oic.view(), 10);
        put(k + 10, r.agreement.view(), 1);
        put(k + 11, r.employee.view(), 5);
        put(k + 16, r.child.view(), 1);
        put(k + 17, r.itemId.view(), 5);
        order[i].at = static_cast<std::uint32_t>(i);
    }
    // Equal keys in the order of the file.
    std::sort(order.begin(), order.end(), [](const JhOrder& a, const JhOrder& b) {
        const int c = std::memcmp(a.key.data(), b.key.data(), a.key.size());
        return c != 0 ? c < 0 : a.at < b.at;
    });
    std::vector<tJmhzItemEx> sorted;
    sorted.reserve(extended.size());
    for (const JhOrder& o : order) sorted.push_back(extended[o.at]);
    return sorted;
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
                std::vector<std::string> listed;
                for (const std::string& line : JhSplitLines(text))
                    if (!JhBlank(line)) listed.push_back(FitText(line, 5));
                const auto named = [&listed](const tEmployee& e) {
                    return std::find(listed.begin(), listed.end(), FitText(e.personalNo.view(), 5)) != listed.end();
                };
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
        for (int row = 1; row <= pick.GetRowCount(); ++row) {
            if (!pick.IsRowMarked(row)) continue;
            pick.ReadRecord(row);
            request.chosen.push_back(JmhzEmployeeKey(pick.Record().personalNo.view()));
        }
        pick.Finish();
        if (request.chosen.empty())
            return Status::Failed("Opravné hlášení: není označena žádná osoba, výkaz nebyl vytvořen."_cp);
    }
    const Status built = BuildReport(request);
    FlashClose();
    if (built) ShowMessage("Výkaz "_cp + request.output + " je hotový (šablony verze "_cp + JmhzTemplateVersion() + ")");
    return built;
}

Status TfJHXML::BuildReport(const tJmhzReportRequest& request) {
    left_out_.clear();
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
    auto chosen = [&](const std::string& employee) {
        return std::find(request.chosen.begin(), request.chosen.end(), employee) != request.chosen.end();
    };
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
    std::string lastOic, lastEmployee, lastChild;
    for (const tJmhzItemEx& x : extended) {
        const std::string id = x.itemId.str();
        const auto c = concepts->find(id);
        if (c == concepts->end() || !c->second.inMonthlyReport) continue;
        const std::string oic = x.oic.str();
        const std::string employee = x.employee.str();
        const std::string child = x.child.str();
        std::string value = CutBlanksRight(x.value.view());
        if (JhBlank(oic)) {
            if (corrective && (id == "10007" || id == "10016")) value = "O";
            if (corrective && (id == "10015" || id == "10488"))
                value = CutBlanks(FormatNum("#####", Real48(static_cast<long double>(marked + 2))));
            header.push_back({id, CutBlanks(value)});
            continue;
        }
        if (corrective && !chosen(employee == "zzzzz" ? lastEmployee : employee)) continue;
        if (corrective && (id == "10007" || id == "10016")) value = "O";
        if (persons.empty() || oic != lastOic) {
            persons.emplace_back();
            persons.back().relations.push_back({employee, {}, {}});
            lastOic = oic;
            lastEmployee = employee;
            lastChild = " ";
        } else if (employee != lastEmployee) {
            persons.back().relations.push_back({employee, {}, {}});
            lastEmployee = employee;
            lastChild = " ";
        }
        JhRelation& relation = persons.back().relations.back();
        if (child != lastChild || (!JhBlank(child) && relation.children.empty())) {
            if (!JhBlank(child)) relation.children.emplace_back();
            lastChild = child;
        }
        std::vector<tJmhzKeyLine>& keys = JhBlank(child) ? relation.keys : relation.children.back();
        keys.push_back({id, CutBlanks(value)});
    }

    // The document: the persons' forms first, each relation one form; then
    // the packages of at most 1,500 forms each, every package a document of
    // its own with the report's header (the summary and the premium
    // overview only in the first one).
    const tJmhzFillSwitches switches{keepPlaceholders, keepComments};
    const JhTemplates& t = *templates;
    auto fill = [&](std::string_view name, const std::vector<tJmhzKeyLine>& keys, std::string* summary = nullptr) {
        return FillTemplate(t[name], keys, *concepts, switches, summary);
    };
    auto append = [&](std::vector<std::string>& into, const std::vector<std::string>& lines) {
        into.insert(into.end(), lines.begin(), lines.end());
    };
    std::vector<std::string> forms, whose;
    for (std::size_t p = 0; p < persons.size(); ++p) {
        const JhPerson& person = persons[p];
        if (p % 100 == 0) FlashMessage(FormatNum("#####", Real48(static_cast<long double>(p + 1))) + " zaměstnanec"_cp);
        for (std::size_t a = 0; a < person.relations.size(); ++a) {
            const JhRelation& relation = person.relations[a];
            std::string form;
            form.reserve(16384);
            std::string summary;
            std::vector<std::string> first = PruneEmptyElementLines(fill("mPVzamA.MAT", relation.keys, &summary));
            const std::string jm = JhSummaryValue(summary, "JM");
            const std::string pr = JhSummaryValue(summary, "PR");
            const bool primary = JhSummaryValue(summary, "PRIM") == "A";
            std::string label = std::to_string(p + 1);
            if (a > 0) label += "-" + std::string(a < 10 ? "0" : "") + std::to_string(a);
            // A comment may not hold "--": the name is written without it.
            std::string names = pr + " " + jm;
            for (std::size_t at; (at = names.find("--")) != std::string::npos;) names.replace(at, 2, "- ");
            for (std::string& line : first) {
                const std::size_t at = line.find(kJhPersonMarker);
                if (at != std::string::npos)
                    line.replace(at, kJhPersonMarker.size(), "<!-- ZAMESTNANEC " + label + " " + names + " -->");
            }
            JhAppendLines(form, first);
            if (primary) {
                std::vector<std::string> section = fill("mPVzamZecA.MAT", relation.keys);
                if (!relation.children.empty()) {
                    append(section, fill("mPVdetiHlav.MAT", relation.keys));
                    for (const auto& child : relation.children) append(section, fill("mPVdetiStred.MAT", child));
                    append(section, fill("mPVdetiPata.MAT", relation.keys));
                }
                append(section, t["mPVzamProhl.mat"].lines);
                append(section, fill("mPVRUA.MAT", relation.keys));
                // The annual settlement's children are those it numbers: a
                // child of the month's advance alone is not one of them.
                for (const auto& child : relation.children)
                    if (std::any_of(child.begin(), child.end(), [](const tJmhzKeyLine& k) { return k.id == "10451"; }))
                        append(section, fill("mPVRUCdi.MAT", child));
                append(section, t["mPVRUD.MAT"].lines);
                append(section, fill("mPVzamZecB.MAT", relation.keys));
                JhAppendLines(form, PruneEmptyElementLines(std::move(section)));
            }
            JhAppendLines(form, PruneEmptyElementLines(fill("mPVzamC.MAT", relation.keys)));
            forms.push_back(std::move(form));
            whose.push_back("zaměstnanec "_cp + label + " " + CutBlanks(names) + " (osobní číslo "_cp +
                            CutBlanks(relation.employee) + ")");
        }
    }
    const std::size_t packages = forms.empty() ? 1 : (forms.size() + kJhFormsInPackage - 1) / kJhFormsInPackage;
    std::vector<std::string> documents;
    for (std::size_t k = 0; k < packages; ++k) {
        const std::size_t from = k * kJhFormsInPackage, to = std::min(forms.size(), from + kJhFormsInPackage);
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
            keys.push_back({"10488", std::to_string(forms.size() + 2)});
        }
        std::vector<std::string> head = PruneEmptyElementLines(fill("mPVhlav.MAT", keys));
        for (std::string& line : head) {
            const std::size_t at = line.find("WINDOWS-1250");
            if (at != std::string::npos) line.replace(at, 12, "utf-8");
        }
        // Recoded piece by piece (the recoding is byte by byte), so that
        // where each form begins is known for the schema's faults.
        std::size_t size = 0;
        for (std::size_t f = from; f < to; ++f) size += forms[f].size();
        std::string text;
        JhAppendLines(text, head);
        std::string xml = Cp1250ToUtf8(text);
        xml.reserve(size + size / 8 + 4096 * 4);
        std::vector<JhFormPlace> places;
        for (std::size_t f = from; f < to; ++f) {
            places.push_back({xml.size(), std::move(whose[f])});
            xml += Cp1250ToUtf8(forms[f]);
            forms[f] = {};
        }
        text.clear();
        JhAppendLines(text, t["mPVpata.MAT"].lines);
        xml += Cp1250ToUtf8(text);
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
    forms.clear();
    forms.shrink_to_fit();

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

// The unified monthly report's XML, built from the template matrices of the
// program folder ("\MZ8\JMHZ\*.MAT"): the month's items extended with the
// person's identifier and sorted so that a person's relations and children
// come together, grouped into the report's header, a person's relations and
// their children, each group filled into its templates by item ID, the
// fragments put together, recoded to UTF-8 and packed into a ZIP archive
// beside the output.
//
// A build holds its groups in memory and writes in a work folder of its own
// beside the output, so two stations building at once never meet; the XML
// and its archive take the place of the old ones only when both are
// complete and the archiver said it succeeded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jmhz/JHvyk2.h"
#include "services/common/Result.h"
#include "services/records/JmhzItem.h"


namespace zido {

// One line of a group's key lines: the item ID and its value (code page
// 1250, blanks cut off).
struct tJmhzKeyLine {
    std::string id;
    std::string value;
};

// What a build needs of a concept: mandatory and its default.
struct tJmhzConceptUse {
    bool mandatory = false;
    std::string defaultValue;
    bool summary = false;
    bool inMonthlyReport = false;
    std::string xmlName;  // the element's name in the schema
};
using tJmhzConcepts = std::map<std::string, tJmhzConceptUse, std::less<>>;

struct tJmhzFillSwitches {
    bool keepPlaceholders = false;
    bool keepComments = false;
};

// A template's lines filled from the key lines: every element whose next
// line carries the marker of an ID gets that ID's value (escaped once, here);
// an empty value of a mandatory element its default; unfilled placeholders
// the default of a mandatory element or are left out with their marker;
// comments removed unless kept, the person's "ZAMESTNANEC" marker always
// kept. `summary` gets "PRIM:A; " for a primary relation, "JM:<first name>; "
// and "PR:<surname>; ". Blank lines are dropped.
std::vector<std::string> FillTemplateLines(const std::vector<std::string>& templateLines,
                                           const std::vector<tJmhzKeyLine>& keys, const tJmhzConcepts& concepts,
                                           tJmhzFillSwitches switches, std::string* summary);
// A template's lines with the lines each ID fills, found once.
struct tJmhzTemplate {
    explicit tJmhzTemplate(std::vector<std::string> templateLines);
    std::vector<std::string> lines;
    std::unordered_map<std::string, std::vector<std::size_t>> filledBy;
};
std::vector<std::string> FillTemplate(const tJmhzTemplate& prepared, const std::vector<tJmhzKeyLine>& keys,
                                      const tJmhzConcepts& concepts, tJmhzFillSwitches switches,
                                      std::string* summary);

// Elements without content left out, and the containers left empty by that,
// up to the outermost one; comment lines are passed over.
std::vector<std::string> PruneEmptyElementLines(std::vector<std::string> lines);

// The report's kind.
enum class JmhzReportKind : std::uint8_t { kRegular, kCorrective };

// The parts of a report of one item file: for the corrective report the
// personal numbers of the persons sent.
struct tJmhzReportRequest {
    std::string items;   // program path of the item file
    std::string output;  // program path of the XML
    JmhzReportKind kind = JmhzReportKind::kRegular;
    std::vector<std::string> chosen;  // personal numbers as stored (corrective)
};

// The templates' version (from the header template's "verze").
std::string JmhzTemplateVersion();

// The archive of an output: its name with ".ZIP" as the extension.
std::string JmhzArchiveName(std::string_view output);

class TfJHXML {
public:
    TfJHXML();
    // Asks the kind ("Zvolte typ hlášení") and builds; a cancelled choice
    // builds nothing and gives a failure without text.
    Status BuildMonthlyReport(std::string_view items, std::string_view output);
    // The build itself, without questions.
    Status BuildReport(const tJmhzReportRequest& request);

    bool keepPlaceholders = false;
    bool keepComments = false;

    // The persons whose items were left out (personal numbers not in the
    // employee file), of the last build.
    const std::vector<std::string>& LeftOut() const { return left_out_; }
    // The packages (documents) of the last good build.
    std::size_t Packages() const { return packages_; }

private:
    std::vector<std::string> left_out_;
    std::size_t packages_ = 0;
};

TfJHXML& fJHXML();

void InstallUnifiedReportBuilder();

}  // namespace zido

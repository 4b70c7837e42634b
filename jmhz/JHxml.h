// The unified monthly report's XML, built from the template matrices of the
// program folder ("\MZ8\JMHZ\*.MAT"): the month's items extended with the
// person's identifier and sorted so that a person's relations and children
// come together, grouped into the report's header, a person's relations and
// their children, each group filled into its templates by item ID, the
// fragments put together, recoded to UTF-8 and packed into a ZIP archive
// beside the output.
//
// A build holds its groups in memory and writes in a work folder beside the
// output, named by it; the build holds the output's name for its whole run,
// so that no second build of it (on another station) meets it there. The
// XML and its archive take the place of the old ones only when both are
// complete and the archiver said it succeeded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "jmhz/JHvyk2.h"
#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "services/common/Result.h"
#include "services/common/locks.h"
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
    bool inRegistration = false;    // "Prihl"
    bool inDeregistration = false;  // "Odhl"
    std::string xmlName;  // the element's name in the schema
};
using tJmhzConcepts = std::map<std::string, tJmhzConceptUse, std::less<>>;

struct tJmhzFillSwitches {
    bool keepPlaceholders = false;
    bool keepComments = false;
};

// The concepts of the program folder's concept list "\MZ8\JMHZ\JHcis.dta"
// by ID; a missing or empty list is refused, naming it.
Result<tJmhzConcepts> ReadJmhzConcepts();

// The lines of a text (CR LF or LF).
std::vector<std::string> JmhzTextLines(std::string_view text);

// Template comments emptied line by line (one-line comments, and every line
// of a comment over several lines); with `keepPersonMarker` a comment
// "<!--ZAMESTNANEC…" stays.
void RemoveTemplateComments(std::vector<std::string>& lines, bool keepPersonMarker);

// The documents of a build written and packed in a work folder beside the
// output named by it ("JH_prsocp_JMHZ" for "prsocp_JMHZ.xml"), cleared at
// the start of the build and removed at its end, then put in place, each file whole: the documents
// first (the further ones named by the output with their number,
// "HL_JMHZ_2.xml"), the archive (JmhzArchiveName) after them. The earlier
// files stay as they were until then. `subject` and `notWritten` name the
// document in a failure ("výkaz ", " nebyl zapsán"). A further document
// that exists is replaced only when the user says so (the first and the
// archive are asked for with their place); otherwise nothing is written and
// the failure has no text. The number of documents written.
// Whether a folder is a work folder that a build of the program before the
// named work folders left behind: named "JH" and eight hexadecimal digits,
// holding nothing but the XML documents of one output and their ZIP archive
// (each file empty or begun as such a file begins). A folder holding
// anything else is the user's and is never taken for one.
bool IsOldJmhzWorkFolder(const std::filesystem::path& folder);
// Removes those left in a folder (as the program names it); how many went.
std::size_t RemoveOldJmhzWorkFolders(std::string_view folder);

Result<std::size_t> WriteJmhzPackage(std::string_view output, std::vector<std::string> documents,
                                     std::string_view subject, std::string_view notWritten);

// A build's hold on its output for the whole build. Two builds of one
// output would share the work folder named by it: the second would clear
// the first one's documents and put its own in place under the first one's
// message. The hold is a lock in the data folder's lock table under a name
// made from the output's path ("JH" and eight hexadecimal digits), so a
// build of an output that another station is building is refused and
// starts nothing; the refusal names the output after `subject` ("Výkaz ",
// "Přihlášku "). A station of the same user code is not told apart from
// this one by the lock table's holder: it waits for the lock in the wait
// window instead, and builds after the first build. The lock goes at the
// end of the hold's scope however the build ends, and by the fatal exit
// with the station's other locks; the entry of a station that died holding
// it is cleared by the lock table as soon as it stands in another
// station's way.
class JmhzOutputHold {
public:
    JmhzOutputHold(std::string_view output, std::string_view subject);
    // Succeeded when the output is held; else the refusal.
    const Status& status() const { return status_; }

private:
    Status status_;
    std::optional<ScopedDataLock> lock_;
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
    // Where a line holds the placeholder, "<!--" and "-->" (npos where it
    // does not), whether it is blank and what it is to the pruning (a
    // comment or text, an element's start, its end, an element empty or
    // with content): found once for each line, for the lines a fill leaves
    // as they stand.
    struct Facts {
        std::size_t placeholder, open, close;
        bool blank;
        std::uint8_t kind;
    };
    std::vector<Facts> facts;
    // The lines that hold the placeholder, each with the concept its marker
    // names in the concepts the template is bound to (nullptr: none) and
    // that concept's default, escaped; a fill with those concepts looks
    // none of them up again.
    struct Placeholder {
        std::size_t line;
        const tJmhzConceptUse* use;
        std::string defaultText;
    };
    std::vector<Placeholder> placeholders;
    const tJmhzConcepts* boundTo = nullptr;
    void Bind(const tJmhzConcepts& concepts);
};
std::vector<std::string> FillTemplate(const tJmhzTemplate& prepared, const std::vector<tJmhzKeyLine>& keys,
                                      const tJmhzConcepts& concepts, tJmhzFillSwitches switches,
                                      std::string* summary);

// Elements without content left out, and the containers left empty by that,
// up to the outermost one; comment lines are passed over.
std::vector<std::string> PruneEmptyElementLines(std::vector<std::string> lines);

// ---- Registrations and deregistrations of employees ----
// Which items a registration and a deregistration write, by the whole item
// ID: the concept list's "Prihl" and "Odhl". An ID without a switch is not
// written.
struct tJmhzRegistrationSwitches {
    std::set<std::string, std::less<>> registration, deregistration;
};
tJmhzRegistrationSwitches RegistrationSwitches(const tJmhzConcepts& concepts);

// The number of blank-separated parts of a text: leading blanks are
// skipped, the first other character counts 1 and every later blank 1
// more; an empty or blank text counts 0.
std::size_t CountBlankSeparated(std::string_view text);

// A registration template's lines filled from one employee's key lines (or
// the document's): the values go into attribute placeholders, a double
// quote, "#", the item's five-digit ID, "#" and a double quote. Item
// "10008" with the value "2" makes the rest of the key lines a
// deregistration's; an item is used when its ID has the switch of the
// current kind, and fills, in every line, the first placeholder of its ID
// (the scan of a line ends at the first pair of quote-hash and hash-quote
// not seven apart). Several used items of one ID (a repeated group, as the
// periods of pension insurance) repeat each line holding the ID, a copy per
// value. Values are escaped once here. Unless the placeholders are kept, a
// placeholder left gets its concept's default when it is mandatory and has
// one, otherwise it goes with its attribute's name (never into the
// element's name), and a stray quote-hash or hash-quote loses its "#".
// Comments go unless kept; an element left without attributes goes; blank
// lines are dropped.
std::vector<std::string> FillRegistrationTemplate(const std::vector<std::string>& templateLines,
                                                  const std::vector<tJmhzKeyLine>& keys,
                                                  const tJmhzConcepts& concepts,
                                                  const tJmhzRegistrationSwitches& registration,
                                                  tJmhzFillSwitches switches);

// A registration document's containers left without attributes and content
// removed with all their lines, up to the outermost one; blanks before a
// line's first ">" removed; blank lines dropped. The XML declaration and
// comments are passed over.
std::vector<std::string> PruneRegistration(std::vector<std::string> lines);

// Whether a text still holds an attribute placeholder ("#nnnnn#" in quotes).
bool HoldsRegistrationPlaceholder(std::string_view text);

// The employees of the employee file by personal number (as stored): the
// report's identifier of the person (the OIČ, else the birth number, 10
// places) and the agreement code of the activity kind.
struct tJmhzPerson {
    std::string oic;
    std::string agreement;
};
using tJmhzPersons = std::unordered_map<std::string, tJmhzPerson>;
tJmhzPersons ReadJmhzPersons();

// The items of an item file extended with the person and the agreement
// code, sorted by person, agreement, employee, child and ID (equal keys in
// the file's order); the items of summary concepts with the employee
// "zzzzz", deleted items dropped. The items of a personal number the
// employees do not hold are left out and named in `leftOut`.
std::vector<tJmhzItemEx> ExtendJmhzItems(std::span<const tJmhzItem> items, const tJmhzConcepts& concepts,
                                         const tJmhzPersons& who, std::vector<std::string>& leftOut);

// A text with every tab replaced by eight blanks.
std::string TabsToBlanks(std::string_view text);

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

// The employees of an item file whose month carries the taxpayer's credit
// (item 10299, key 281 of the net run) without a declaration that claims it
// (10419 not "true"), of all of them or of those `only` names (personal
// numbers): "personal number surname first name" each, in the order of the
// items. An employee whose declaration the declaration window keeps by now
// (with the credit claimed) has its items taken into the item file, put back
// whole, and is named among the taken ones; the others are the unclaimed.
struct tJmhzCreditDeclarations {
    std::vector<std::string> taken, unclaimed;
};
Result<tJmhzCreditDeclarations> TakeLateDeclarations(std::string_view itemFile,
                                                     const std::vector<std::string>& only);

// The templates' version (from the header template's "verze").
std::string JmhzTemplateVersion();

// The archive of an output: its name with ".ZIP" as the extension.
std::string JmhzArchiveName(std::string_view output);

// The archiver's command that packs the named files of its folder into the
// archive of that folder (the fastest deflate: an archive a fifth larger,
// made twenty times faster than at the archiver's default level).
std::vector<std::string> JmhzArchiverCommand(std::string_view archive, const std::vector<std::string>& files);

// The report builder, and its tool window "Tvorba JH XML": buttons that
// show the item files, the concept list, the extended items and the code
// tables, switch the templates' placeholders and comments, and build the
// report and the registration into the data folder's "JH" folder. Esc
// closes it.
class TfJHXML : public forms::Form {
public:
    TfJHXML();
    // Asks the kind ("Zvolte typ hlášení"), takes the declarations kept by
    // now of the persons sent whose credit had none (TakeLateDeclarations)
    // and names those still without one, asking whether to build all the
    // same (Ne or Esc builds nothing); then builds. A cancelled choice
    // builds nothing and gives a failure without text.
    Status BuildMonthlyReport(std::string_view items, std::string_view output);
    // The build itself, without questions.
    Status BuildReport(const tJmhzReportRequest& request);
    // The registrations and deregistrations of the item file ("JHPrihl.DTA")
    // into the output, with its archive beside it; more employees than one
    // document holds (1,500) go into further documents. A document the
    // schema would refuse is not written: the failure names the employee
    // and the attribute with its item IDs.
    Status BuildRegistration(std::string_view items, std::string_view output);

    bool keepPlaceholders = false;
    bool keepComments = false;

    // The persons whose items were left out (personal numbers not in the
    // employee file), of the last build.
    const std::vector<std::string>& LeftOut() const { return left_out_; }
    // The packages (documents) of the last good build.
    std::size_t Packages() const { return packages_; }

protected:
    // The captions of the two switches as they stand (the main window's
    // report switches the comments on).
    void BeforeShow() override;

private:
    // The buttons' work.
    void ShowItemFile();           // "JHvyk"
    void ShowConcepts();           // "JHCIS"
    void ShowRegistrationItems();  // "Prihl rozni"
    void ShowRegistrationSample(); // "Vzor Prihl (MZ8)"
    void BuildExtendedItemsFile(); // "JHvyk -> JHvyk2"
    void ShowExtendedItems();      // "JHvyk2"
    void BuildReportInto(std::string_view output);  // "JHvyk2 -> Xml", "Vykaz do XML"
    void BuildRegistrationFile();  // "Prih do XML"
    void RemoveTabs();             // "Odstraň Tabelátory"
    void ShowEmployees();          // "Prac"
    void ShowAddenda();            // "PRdod"
    void SetMasterCaption();       // "MasterMatrice"
    // A builder's failure shown; a cancelled one (no text) not.
    static void ShowFailure(const Status& status);

    forms::Button* placeholders_ = nullptr;
    forms::Button* comments_ = nullptr;
    forms::Button* master_ = nullptr;
    forms::Edit* master_number_ = nullptr;
    std::vector<std::string> left_out_;
    std::size_t packages_ = 0;
};

TfJHXML& fJHXML();

void InstallUnifiedReportBuilder();

}  // namespace zido

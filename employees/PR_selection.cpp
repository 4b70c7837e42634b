// The listing with selection "PR03": the employees chosen by field values,
// in the order of chosen fields (job 1 of the employee sort), with chosen
// columns.
#include <algorithm>
#include <cstring>

#include "employees/PR.h"
#include "employees/PR_listings.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "platform/forms/form.h"
#include "platform/forms/string_grid.h"
#include "ui/base/Look.h"
#include "ui/rol/rol.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// Asks which employees to list, in what order and with which columns, and prints them. B1Click
// opens the chart window and the report, AskListingSelection gathers the answers into a
// ListingRun, and PrintSelection has ListingItems sort the employees by a key text, then reads
// each record again, filters it through PassesSelection and prints the chosen fields. Field
// numbers 1 to 110 index kEmployeeFields, kFieldHeadings and the field texts at number minus 1, so
// all three must keep the same order. gChart points at the open chart window that the dialogs
// redraw.
struct FieldHeading {
    std::string_view line1, line2;
    int width;
};
// The two heading lines of every employee field, each as wide as the third
// number.
const FieldHeading kFieldHeadings[kListingFieldCount] = {
    {"Osob.", "číslo"_cpv, 5},
    {"Jméno"_cpv, "", 30},
    {"M", "Z", 1},
    {"Datum", "narození"_cpv, 8},
    {"Rodné"_cpv, "číslo"_cpv, 11},
    {"Ulice", "", 25},
    {"Místo"_cpv, "", 25},
    {"P S Č"_cpv, "", 5},
    {"Střed"_cpv, "", 5},
    {"VM", "", 2},
    {"KT", "", 2},
    {" Datum", " přijetí"_cpv, 8},
    {" Datum", " propuš."_cpv, 8},
    {"Nar.", "st.d", 4},
    {"Nar.", "no.d", 4},
    {"Průměr"_cpv, "dovol.", 7},
    {"Průměr"_cpv, "soc.dáv"_cpv, 7},
    {"Průměr"_cpv, "přesčas"_cpv, 7},
    {"Zákl.plat"_cpv, "    sazba", 9},
    {"   Osobní"_cpv, " příplat."_cpv, 9},
    {"   Prémie"_cpv, "", 9},
    {"Proc", "prém"_cpv, 4},
    {"Kl.", "př1"_cpv, 3},
    {"   Částka"_cpv, " příplatku"_cpv, 10},
    {"ovl", "kl.", 3},
    {"Kl.", "př2"_cpv, 3},
    {"   Částka"_cpv, " příplatku"_cpv, 10},
    {"ovl", "kl.", 3},
    {"Kl.", "př3"_cpv, 3},
    {"   Částka"_cpv, " příplatku"_cpv, 10},
    {"ovl", "kl.", 3},
    {"Z", "v", 1},
    {"Vý"_cpv, "HM", 2},
    {"Zd", "po", 2},
    {"Dr", "čin."_cpv, 5},
    {"Zp", "zd", 2},
    {"O", "z", 1},
    {" Den.", "pr.d.", 5},
    {"Rodné jméno"_cpv, "", 15},
    {"Původní příjm."_cpv, "", 15},
    {"Místo nar."_cpv, "", 15},
    {"Číslo"_cpv, "obč.průk."_cpv, 10},
    {"Vzděl"_cpv, "vzděl."_cpv, 6},
    {"Pr.", "tř"_cpv, 3},
    {"Povolání"_cpv, "", 19},
    {"Původní povolání"_cpv, "", 20},
    {"Změn"_cpv, "p.s.", 4},
    {"Dr.", "dů"_cpv, 15},
    {"R", "s", 1},
    {"Jméno"_cpv, "manžela (-ky)"_cpv, 20},
    {"Rodné číslo"_cpv, "manž."_cpv, 11},
    {"1.vyživovaná osoba"_cpv, "", 20},
    {"Rodné číslo"_cpv, "1.v.o.", 11},
    {"2.vyživovaná osoba"_cpv, "", 20},
    {"Rodné číslo"_cpv, "2.v.o.", 11},
    {"3.vyživovaná  osoba"_cpv, "", 21},
    {"Rodné číslo"_cpv, "3.v.o.", 11},
    {"4.vyživovaná osoba"_cpv, "", 20},
    {"Rodné číslo"_cpv, "4.v.o.", 11},
    {"Druhé"_cpv, "os.č."_cpv, 5},
    {"Pokr.", "os.č."_cpv, 5},
    {"Prům.čistý"_cpv, "příjem"_cpv, 15},
    {"Prac.pom.do", "", 15},
    {"% p.p.,min,max", "", 15},
    {"PF", "", 15},
    {"Starý prům."_cpv, "dovolené"_cpv, 15},
    {"Č.povol."_cpv, "KZAM_R", 15},
    {"Kód7"_cpv, "", 15},
    {"Kód8"_cpv, "", 15},
    {"Kód9"_cpv, "", 15},
    {"Stát"_cpv, "", 5},
    {"Č.pasu"_cpv, "", 20},
    {"DIČ"_cpv, "", 16},
    {"Poznámka na mzdový list"_cpv, "", 70},
    {"Poznámka interní"_cpv, "", 70},
    {"Přidělené rod.č"_cpv, "", 15},
    {"Země odvodu SZP"_cpv, "", 15},
    {"Rez3", "", 15},
    {"Rez4", "", 15},
    {"Rez5", "", 15},
    {"Den nást"_cpv, "do práce"_cpv, 8},
    {"MP", "", 2},
    {"Kontaktní adresa"_cpv, "", 70},
    {"K", "Ó"_cpv, 1},
    {"Cizozemské pojištění-název"_cpv, "", 70},
    {"Cizozemské pojištění-ulice"_cpv, "", 50},
    {"Cizoz.p.-č.d"_cpv, "", 12},
    {"Cizozemské pojištění-místo"_cpv, "", 50},
    {"Cizoz.poj.", "PSČ"_cpv, 11},
    {"Cizoz.poj.číslo poj."_cpv, "", 25},
    {"", "", 70},
    {"", "", 70},
    {"", "", 70},
    {"", "", 70},
    {"", "", 70},
    {"Změny pracovních podmínek"_cpv, "", 70},
    {"Měsíce s uplatněnou slevou na dítě"_cpv, "", 70},
    {"", "", 70},
    {"Předdefinovaná docházka"_cpv, "", 70},
    {"II.důchod.pilíř"_cpv, "", 15},
    {"Prac.úvazek"_cpv, "", 11},
    {"Mistr", "", 10},
    {"Skupina", "", 10},
    {"", "směna"_cpv, 10},
    {"", "", 15},
    {"", "", 15},
    {"", "", 15},
    {"Čip"_cpv, "", 30},
    {"", "", 30},
    {"", "", 30},
};

// Lies one past the tables and has no text in a record, so code that looks a field up by number
// must deal with it before indexing.
constexpr int kSignatureField = 111;

// Only shortens; a text below the width stays as it is, which is why Draw adds blanks before
// cutting.
std::string Cut(const std::string& text, std::size_t width) { return text.substr(0, std::min(text.size(), width)); }

int SelectionPageLength() { return Settings().PageLines > 0 ? Settings().PageLines : 64; }

// These fields are stored as 'DDMMYYYY' and are turned round in the caller's texts by both
// ListingSortKey and PassesSelection.
bool IsDateField(int field) { return field == 4 || field == 12 || field == 13; }

const std::string kDefaultTitle = "OPIS PRACOVNÍKŮ S VÝBĚREM"_cp;
const std::string kDefaultPrintFields = "1 2 4 5 6 7 8 9 12";

}  // namespace

// Decides by the field's mask: a first character '#' or '@' makes a number, while a text needs the
// whole mask to be "X", "P" or one blank. The range test comes first because the number indexes
// the field table; the signature column is of kind None.
ListingFieldKind KindOfListingField(int field) {
    if (field < 1 || field > kListingFieldCount) return ListingFieldKind::None;
    const std::string_view mask = kEmployeeFields[field - 1].mask;
    if (mask.empty()) return ListingFieldKind::None;
    if (mask.front() == '#' || mask.front() == '@') return ListingFieldKind::Number;
    if (mask == "X" || mask == "P" || mask == " ") return ListingFieldKind::Text;
    return ListingFieldKind::None;
}

// ListingPrintFields and SortKeyFields add these widths up to see what still fits. A number
// outside the table has width 0.
int ListingFieldWidth(int field) {
    if (field == kSignatureField) return 20;
    if (field < 1 || field > kListingFieldCount) return 0;
    return kEmployeeFields[field - 1].width;
}

std::string ListingFieldLabel(int field) {
    if (field == kSignatureField) return "Podpis";
    if (field < 1 || field > kListingFieldCount) return {};
    std::string label(kEmployeeFields[field - 1].caption);
    if (!label.empty() && label.front() == '>') label.erase(0, 1);
    return label;
}

std::string DateToSortable(std::string_view date) {
    // Brought to 8 characters first, so that the cuts below find their places. 15032024 becomes
    // 20240315, and texts in that form compare in calendar order.
    const std::string d = FitText(std::string(date), 8);
    return (d.substr(4, 4) + d.substr(2, 2) + d.substr(0, 2)).substr(0, 8);
}

// Joins the field texts without separators, so later fields line up only if the texts before them
// have a constant width. The numbers must lie within 1 to 110, since they index the texts
// unchecked. The texts are changed for the caller too, so one who still needs the dates as stored
// must pass a copy.
std::string ListingSortKey(std::vector<std::string>& texts, const std::vector<int>& fields) {
    std::string key;
    for (int field : fields) {
        std::string& text = texts[static_cast<std::size_t>(field - 1)];
        if (IsDateField(field)) text = DateToSortable(text);
        key += UpperCz(text);
    }
    return key.substr(0, std::min<std::size_t>(key.size(), 70));
}

// Every selection must hold, so the first one that fails ends the test, and an empty list lets
// everybody pass. The bounds are not turned round as the dates are; a date bound is therefore
// compared in the form 'YYYYMMDD'.
bool PassesSelection(std::vector<std::string>& texts, const std::vector<ListingSelection>& selection,
                     SelectionRule rule) {
    for (const ListingSelection& s : selection) {
        std::string& text = texts[static_cast<std::size_t>(s.field - 1)];
        if (IsDateField(s.field)) text = DateToSortable(text);
        ListingFieldKind kind = KindOfListingField(s.field);
        // Number masks take the same path under both rules. For the labels, "L" and "P" are
        // compared as integers, "X" and "Y" by their beginning, and other masks are not tested.
        if (rule == SelectionRule::Labels && kind != ListingFieldKind::Number) {
            const std::string_view mask = kEmployeeFields[s.field - 1].mask;
            if (mask == "L" || mask == "P") {
                const int v = StrToIntLoose(text);
                if (v < StrToIntLoose(s.lower) || v > StrToIntLoose(s.upper)) return false;
                continue;
            }
            kind = mask == "X" || mask == "Y" ? ListingFieldKind::Text : ListingFieldKind::None;
        }
        switch (kind) {
            case ListingFieldKind::Number: {
                const double v = StrToFloatLoose(text);
                if (v < StrToFloatLoose(s.lower) || v > StrToFloatLoose(s.upper)) return false;
                break;
            }
            case ListingFieldKind::Text: {
                // Field text and bounds go through the same folding, so case and diacritics do not
                // decide.
                auto plain = [](std::string_view t) { return StripDiacritics(UpperCz(t)); };
                const std::string value = plain(text);
                const std::string lower = plain(s.lower), upper = plain(s.upper);
                // Only as many characters as the bound has are compared, so one beginning can
                // serve as both bounds: from "NOV" to "NOV" takes NOVAK and NOVOTNY alike. An
                // empty bound leaves its side open.
                if (!lower.empty() && value.substr(0, lower.size()) < lower) return false;
                if (!upper.empty() && value.substr(0, upper.size()) > upper) return false;
                break;
            }
            case ListingFieldKind::None: break;
        }
    }
    return true;
}

ListingSelection SelectionBounds(int field, std::string_view lower, std::string_view upper) {
    ListingSelection s{field, RemoveBlanks(UpperCz(lower)), RemoveBlanks(UpperCz(upper))};
    // A lower bound longer than the field would sort after a value with the same beginning and
    // shut it out, so it is cut to the width. Numbers are compared by value and keep all their
    // digits.
    if (KindOfListingField(field) != ListingFieldKind::Number) {
        const auto width = static_cast<std::size_t>(ListingFieldWidth(field));
        if (s.lower.size() > width) s.lower.resize(width);
        if (s.upper.size() > width) s.upper.resize(width);
    }
    return s;
}

// Takes the parts of the 'DDMMYYYY' birth date in reverse. The 50 is added on the tens digit
// alone: 0 becomes 5 and 1 becomes 6, so a woman born on 07121985 gets 856207 before the slash.
// Any other character there stays as it is.
std::string ListingBirthNumber(const tEmployee& e) {
    const std::string d = FitText(e.birthDate.str(), 8);
    std::string month = d.substr(2, 2);
    if (e.sex == 1 && month[0] == '0') month[0] = '5';
    else if (e.sex == 1 && month[0] == '1') month[0] = '6';
    return d.substr(6, 2) + month + d.substr(0, 2) + "/" + e.birthNoSuffix.str();
}

// Adds up the line width field by field. skipLines is only ever turned on here, so the caller has
// to start it at false.
std::optional<std::vector<int>> ListingPrintFields(std::string_view answer, bool& skipLines, bool& tooWide) {
    std::vector<int> taken;
    int width = 0;
    tooWide = false;
    for (int field : ParseNumberList(answer)) {
        if (field < 1 || field > kSignatureField) return std::nullopt;
        if (field == kSignatureField) {
            width += 21;
            skipLines = true;
        } else {
            width += ListingFieldWidth(field) + 1;
        }
        taken.push_back(field);
        // Together with the four characters of the running number, 128 makes the 132 of the
        // printed line. At 126, a field of width 1 costs 2 and fills the line exactly; a field of
        // width 2 brings 129 and sets tooWide. Either way the field stays in the list and the
        // following ones are dropped.
        if (width >= 128) break;
    }
    tooWide = width > 128;
    return taken;
}

// ---- the field chart ----

namespace {
// Points at the form owned by the living FieldChartWindow and is null without one. The static
// drawing methods reach the window only through it, so one chart is meant to be open at a time.
forms::Form* gChart = nullptr;
constexpr Colour kChartText = 0xD04000, kChartPaper = 0xF0F0F0;
void ClearChart() {
    if (gChart == nullptr) return;
    for (forms::Control* child : gChart->Children()) gChart->Remove(*child);
}
}  // namespace

std::pair<int, int> FieldChartWindow::CellOf(int field) {
    // Four columns of 20 fields begin at cells 1, 24, 48 and 72: field 21 stands at column 24, row
    // 1, and field 80 at column 72, row 20.
    if (field <= 80) return {1 + (field - 1) / 20 * 24 - ((field - 1) / 20 > 0 ? 1 : 0), 1 + (field - 1) % 20};
    // Fields 81 to 110 in the last column; the signature below them.
    return {96, field - 80};
}

// The covered control is not owned and may be null; when given, it must outlive this window,
// because the destructor shows it again.
FieldChartWindow::FieldChartWindow(std::string caption, forms::Control* covered)
    : form_(std::make_unique<forms::Form>("fPrTisk")), covered_(covered) {
    if (covered_) covered_->SetVisible(false);
    form_->SetCaption(std::move(caption));
    form_->SetColor(kChartPaper);
    // Leaves room for the last column, which begins at cell 96 and is 24 wide, and for the
    // signature in row 31.
    form_->SetClientSize(122 * CellWidth(), 32 * (CellHeight() + 4));
    form_->SetVisible(true);
    gChart = form_.get();
}

FieldChartWindow::~FieldChartWindow() {
    // Cleared first, so that a drawing call from here on finds no chart instead of a form about to
    // be destroyed.
    gChart = nullptr;
    form_->SetVisible(false);
    if (covered_) {
        covered_->SetVisible(true);
        covered_->SetFocus();
    }
}

void FieldChartWindow::Draw(const std::vector<int>& highlighted) {
    if (gChart == nullptr) return;
    for (int field = 1; field <= kSignatureField; ++field) {
        const bool marked = std::find(highlighted.begin(), highlighted.end(), field) != highlighted.end();
        const std::string caption = field == kSignatureField ? "Podpis " : ListingFieldLabel(field);
        // Filled with blanks before the cut, so each field paints a full 24 cells and a changed
        // marking covers the old one completely. The number and colon go in front, which leaves
        // the caption the rest.
        const std::string text = Cut(FormatNum("###", field) + ":" + caption + std::string(30, ' '), 24);
        const auto [column, row] = CellOf(field);
        DrawTextAt(*gChart, column, row, marked ? kChartText : kChartPaper, marked ? kChartPaper : kChartText,
                   "fixedsys", text);
    }
}

void FieldChartWindow::ShowSelection(const std::vector<ListingSelection>& selection, SelectionRule rule) {
    if (gChart == nullptr) return;
    // The selection takes the place of the numbered fields.
    ClearChart();
    constexpr Colour kLight = 0xFFFFF0;
    const bool labels = rule == SelectionRule::Labels;
    if (labels) DrawTextAt(*gChart, 1, 28, kLight, kChartText, "fixedsys", "Vybírat se bude podle"_cp);
    else DrawTextAt(*gChart, 5, 1, kLight, kChartText, "fixedsys", "   Vybírat se bude podle : "_cp);
    // The rows start below the heading for the listing and at row 7 for the labels, one row for
    // each selection.
    int row = labels ? 7 : 2;
    for (const ListingSelection& s : selection) {
        std::string text = Cut(ListingFieldLabel(s.field), 30) + " ";
        // Numbers are shown as they were read from the typed text, so the user sees the values
        // that will really be compared.
        if (KindOfListingField(s.field) == ListingFieldKind::Number)
            text += FormatNumZero("##########.##-", StrToFloatLoose(s.lower)) + " - " +
                    FormatNumZero("##########.##-", StrToFloatLoose(s.upper));
        else
            text += s.lower + " - " + s.upper;
        DrawTextAt(*gChart, 5, row++, kLight, kChartText, "fixedsys", text);
    }
}

// ---- the dialogs and the listing ----

namespace {

// The sort key's fields: the numbers while their widths stay below 70.
std::optional<std::vector<int>> SortKeyFields(std::string_view answer) {
    std::vector<int> taken;
    int width = 0;
    for (int field : ParseNumberList(answer)) {
        // One number out of range refuses the whole answer, and AskSortKey then asks again.
        if (field < 1 || field > 109) return std::nullopt;
        // The width is tested before a field is taken, so the last one may run over. With three
        // fields of width 30, the third is taken at 60 and the key reaches 90, which
        // ListingSortKey cuts to 70.
        if (width >= 70) break;
        taken.push_back(field);
        width += ListingFieldWidth(field);
    }
    return taken;
}

// F1 in a dialog of the listing: its topic of the help file of the employees.
DialogHelp Topic(std::string topic) {
    // The closure keeps its own copy of the topic, since the help may be called long after this
    // function has returned.
    return [topic = std::move(topic)](int, std::string&) { ShowHelpTopic("\\mz8\\pr", topic); };
}

void TooWideMessage() { ShowMessage("Nevyznačené údaje nelze zahrnout do tisku. Přesahují délku řádku."_cp + "\a\a\a"); }
void BadFieldNumberMessage() { ShowMessage("Řádek obsahuje vadné číslo údaje !"_cp + "\a\a\a"); }

}  // namespace

void TfPr::B1Click() {
    // Lives until the end of the method, so the grid stays hidden through the dialogs and the
    // printing and comes back after Redraw.
    FieldChartWindow chart("Přehledy z pracovníků s výběrem"_cp, sgRol);
    OpenReport("PR03", 132);
    ListingRun run;
    // A listing left with Esc in its dialogs ends as one that found nobody.
    if (!(AskListingSelection(run) && PrintSelection(run))) {
        // Reached when a dialog was left and also when PrintSelection printed no page, so the
        // report is never shown empty.
        ReportLine("OPIS PRACOVNÍKŮ S VÝBĚREM    ze dne "_cp + TodayText());
        ReportLine("Nic se nevybralo.");
    }
    CloseReport();
    ShowReport("PR03");
    Redraw();
}

bool TfPr::AskSortKey(ListingRun& run) {
    // The answer is a member and is proposed again the next time; field 1 is the first proposal.
    if (sort_key_answer_.empty()) sort_key_answer_ = "1 " + std::string(48, ' ');
    for (;;) {
        FieldChartWindow::Draw({});
        if (!AskValues(5, 5, Topic("Sortovací klíč"_cp), {"čísla údajů"_cp, sort_key_answer_},
                       "Sortovací klíč -vol čísla údajů, odděluj je mezerou a za posledním dej [Enter] "_cp))
            return false;
        sort_key_answer_ = DialogResults(1);
        // An answer without a usable number is wiped to blanks, whereas one with a number out of
        // range is proposed again for correction.
        if (ParseNumberList(sort_key_answer_).empty()) {
            sort_key_answer_ = std::string(50, ' ');
            continue;
        }
        const std::optional<std::vector<int>> fields = SortKeyFields(sort_key_answer_);
        if (!fields) continue;
        FieldChartWindow::Draw(*fields);
        if (!AskYesNo(20, 10, "Sortovat se bude podle vyznačených údajů. Souhlasí ?"_cp)) continue;
        run.sortFields = *fields;
        // Numbering within a cost centre is right only if the employees of a centre follow one
        // another, so it depends on field 9 leading the sort key. The list is known not to be
        // empty here.
        run.perCentre = ParseNumberList(sort_key_answer_).front() == 9;
        return true;
    }
}

// Collects selections until the user leaves the field dialog or enters 0, then shows them for
// approval. A refusal starts over with an empty list. It returns nothing because no selection at
// all is a valid answer and means everybody.
void TfPr::AskSelection(ListingRun& run, SelectionRule rule) {
    for (;;) {
        run.selection.clear();
        for (;;) {
            if (!AskValues(20, 8, Topic("Výběr"_cp), {"číslo údaje    "_cp, "   "}, "Výběr podle údaje"_cp)) break;
            const int field = StrToIntLoose(DialogResults(1));
            if (field == 0) break;
            if (field < 1 || field > 110) continue;
            const std::string label = ListingFieldLabel(field);
            AskValues(20, 8, Topic("-od"), {"od ", std::string(30, ' ')}, label + " : Výběr od hodnoty"_cp);
            // Saved before the second dialog overwrites DialogResults.
            const std::string lower = DialogResults(1);
            AskValues(20, 8, Topic("-do"), {"do", std::string(30, ' ')}, label + " : Výběr do hodnoty"_cp);
            run.selection.push_back(SelectionBounds(field, lower, DialogResults(1)));
        }
        if (run.selection.empty()) return;
        FieldChartWindow::ShowSelection(run.selection, rule);
        const bool agreed = AskYesNo(20, 10, "Vybírat se bude podle vyznačených údajů. Souhlasí ?"_cp);
        // Draw only paints over and clears nothing, so the selection texts must be removed before
        // the captions come back.
        ClearChart();
        FieldChartWindow::Draw({});
        if (agreed) return;
    }
}

// Fills the run step by step. Leaving the sort key or the print field dialog gives up the listing;
// the later questions have no such way out.
bool TfPr::AskListingSelection(ListingRun& run) {
    if (!AskSortKey(run)) return false;
    if (print_answer_.empty()) print_answer_ = kDefaultPrintFields + std::string(52, ' ');
    for (;;) {
        FieldChartWindow::Draw({});
        if (!AskValues(5, 5, Topic("Údaje pro tisk"_cp), {"čísla údajů"_cp, print_answer_},
                       "Zvol čísla údajů,které chceš vytisknout. Odděl je mezerou, za posl.dej [Enter]"_cp))
            return false;
        print_answer_ = DialogResults(1);
        if (print_answer_.empty()) print_answer_ = kDefaultPrintFields;
        // An empty answer has already become the default fields, so what arrives here without a
        // number is blanks or zeros, and the dialog comes back blank.
        if (ParseNumberList(print_answer_).empty()) {
            print_answer_ = std::string(70, ' ');
            continue;
        }
        bool skip = false, tooWide = false;
        const std::optional<std::vector<int>> fields = ListingPrintFields(print_answer_, skip, tooWide);
        if (!fields) {
            BadFieldNumberMessage();
            continue;
        }
        FieldChartWindow::Draw(*fields);
        // The message only informs. The user may still agree, and the last field is then cut off
        // at the end of the printed line.
        if (tooWide) TooWideMessage();
        if (!AskYesNo(20, 10, "Tisknout se budou vyznačené údaje. Souhlasí ?"_cp)) continue;
        run.printFields = *fields;
        run.skipLines = skip;
        break;
    }
    AskSelection(run, SelectionRule::Listing);
    AskValues(20, 8, Topic("Zlom"), {" Počet míst zlomu "_cp, "   "}, "");
    // The number of leading characters of the sort key that must change to start a new page. With
    // a first key field five characters wide, 5 breaks at each change of that field; 0 means no
    // breaks.
    run.breakWidth = StrToIntLoose(DialogResults(1));
    AskValues(10, 8, Topic("Nadpis"), {"Nadpis do tiskové sestavy "_cp, kDefaultTitle}, "");
    // A title of blanks falls back to the default; the heading then gets it at a fixed width of 50
    // so that the page number keeps its place.
    run.title = CutBlanks(DialogResults(1)).empty() ? kDefaultTitle : DialogResults(1);
    run.title = FitText(run.title, 50);
    // Not asked when the signature column has already turned the empty lines on.
    if (!run.skipLines && AskYesNo(20, 10, " Vynechávat řádky "_cp)) run.skipLines = true;
    return true;
}

// Sorts all employees that are not deleted; the selection is applied later, while printing. Each
// item carries only the key and the row number.
std::vector<tListingItem> TfPr::ListingItems(const std::vector<int>& sortFields) {
    return RunListingJob<tListingItem>(EmployeeSortJob::ListingSelection, "pr.srt", [&](tSrtRecord& sort) {
        for (int n = 1; n <= RowCount; ++n) {
            ReadRecord(n);
            if (IsDeletedEmployee(rec_)) continue;
            std::vector<std::string> texts = RecordFieldTexts();
            tListingItem item{};
            // The dates are turned round in this turn's own texts, so the record in rec_ keeps its
            // stored form.
            item.key = ListingSortKey(texts, sortFields);
            item.record = n;
            sort.Add(&item);
        }
    });
}

bool TfPr::PrintSelection(const ListingRun& run) {
    // Has to come before ListingItems: the items refer to employees by row number, and a later
    // sort of the file would make them point at others.
    SortBeforeListing();
    const std::vector<tListingItem> items = ListingItems(run.sortFields);
    // The high line count brings the heading with the first employee printed, and number starts at
    // 1 and always stands one ahead of the count.
    int page = 0, lines = 100, number = 1, inCentre = 0;
    std::string centre, breakKey;
    bool first = true;
    auto heading = [&] {
        ++page;
        if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
        ReportLine(std::string(40, ' ') + run.title + std::string(16, ' ') + "   L:" + IntToStrWidth(page, 4));
        ReportLine(FitText(Settings().MONPAR, 24) + std::string(81, ' ') + "Datum: " + TodayText());
        ReportLine("");
        std::string h1 = "P.C.", h2 = std::string(4, ' '), c1 = "P.C.", c2 = std::string(4, ' ');
        for (int field : run.printFields) {
            // Fields 19 to 21 get five more blanks in both heading lines, so with a width of 9
            // their heads take 5 + 1 + 9 = 15 characters.
            const std::string lead = field >= 19 && field <= 21 ? std::string(5, ' ') : std::string();
            if (field == kSignatureField) {
                h1 += FitText(" Podpis", 21);
                h2 += std::string(21, ' ');
                continue;
            }
            const FieldHeading& f = kFieldHeadings[field - 1];
            const auto w = static_cast<std::size_t>(f.width);
            h1 += lead + " " + FitText(std::string(f.line1), w);
            h2 += lead + " " + FitText(std::string(f.line2), w);
            c1 += lead + ";" + FitText(std::string(f.line1), w);
            c2 += lead + ";" + FitText(std::string(f.line2), w);
        }
        ReportLine(h1);
        ReportLine(h2);
        // The CSV output gets its two heading lines once; they omit the signature, as its rows do.
        if (page == 1) {
            ReportCsvLine(c1);
            ReportCsvLine(c2);
        }
        ReportLine(std::string(132, '='));
        lines = 6;
    };
    for (const tListingItem& item : items) {
        ReadRecord(item.record);
        std::vector<std::string> texts = RecordFieldTexts();
        std::string key;
        if (run.breakWidth > 0) {
            // The key is built from a copy because building it turns the dates round.
            // PassesSelection turns them itself, and a second pass would scramble them: 05031998
            // becomes 19980305 and then 03059819.
            std::vector<std::string> keyTexts = texts;
            key = ListingSortKey(keyTexts, run.sortFields).substr(0, static_cast<std::size_t>(run.breakWidth));
            // Taken from the first employee in sort order, even if the selection then leaves him
            // out.
            if (first) breakKey = key;
        }
        first = false;
        // Tested before the break, so a group in which nobody is selected does not cause a page of
        // its own.
        if (!PassesSelection(texts, run.selection)) continue;
        if (run.breakWidth > 0 && key != breakKey) {
            heading();
            breakKey = key;
        }
        // A break has just set the counter back to 6, so no second heading follows it. With 64
        // lines a page, 59 employees fit, or 30 when empty lines are put between them.
        if (lines > SelectionPageLength()) heading();
        if (run.perCentre) {
            if (rec_.costCentre.str() != centre) {
                // The numbering restarts with each centre, while number goes on counting everybody
                // for the total.
                inCentre = 1;
                centre = rec_.costCentre.str();
            } else {
                ++inCentre;
            }
        }
        std::string line = IntToStrWidth(run.perCentre ? inCentre : number, 4);
        std::string csv = IntToStrWidth(run.perCentre ? inCentre : number, 4);
        for (int field : run.printFields) {
            if (field == kSignatureField) {
                // A blank and 20 dots make the 21 characters that ListingPrintFields reserved.
                line += " " + std::string(20, '.');
                continue;
            }
            // The birth number is put together from several fields of the record, so it does not
            // come from the field texts.
            const std::string value = field == 5 ? ListingBirthNumber(rec_) : texts[static_cast<std::size_t>(field - 1)];
            line += " " + value;
            csv += ";" + value;
        }
        // Only the printed line is cut to the report width; the CSV line keeps every chosen value
        // whole.
        ReportLine(line.substr(0, std::min<std::size_t>(line.size(), 132)));
        ReportCsvLine(csv);
        ++number;
        ++lines;
        if (run.skipLines) {
            ReportLine("");
            ++lines;
        }
    }
    // One is taken off because number already stands at the next employee.
    if (run.perCentre) ReportLine("Celkem pracovníků : "_cp + FormatNum("####", number - 1));
    // False when no heading was written, which makes B1Click print its notice instead.
    return page > 0;
}

}  // namespace zido

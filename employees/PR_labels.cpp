// Address labels "PR04": the employees chosen as for the listing with
// selection, in three layouts for the user's label stock.
#include <algorithm>

#include "employees/PR.h"
#include "employees/PR_listings.h"
#include "platform/forms/string_grid.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

std::string CutTo(const std::string& text, std::size_t width) { return text.substr(0, std::min(text.size(), width)); }
// A negative count gives an empty string; without the clamp the cast would turn it into an
// enormous size.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), ' '); }

}  // namespace

// For control labels the personal number takes the place of the salutation; otherwise sex 1 gives
// "Paní" and every other value "Pan". The texts are fitted to fixed widths because the layouts
// place the neighbouring label by counting on them. The cost centre is left as it is and fitted
// where it is printed.
AddressLabel AddressLabelOf(const tEmployee& e, bool control) {
    AddressLabel label;
    label.title = FitText(control ? "Osč: "_cp + CutTo(e.personalNo.str(), 10) : e.sex == 1 ? "Paní"_cp : "Pan ", 25);
    label.name = FitText(e.name.str(), 30);
    label.street = FitText(e.street.str(), 25);
    label.town = FitText(e.postCode.str() + " " + e.town.str(), 25);
    label.centre = e.costCentre.str();
    return label;
}

// Labels wait in held_ until a row is full, four for the sheet and two for the other layouts. The
// caller has to call Flush after the last one, or an incomplete row is never printed.
void AddressLabelLayout::Add(const AddressLabel& label) {
    held_.push_back(label);
    const std::size_t perRow = layout_ == LabelLayout::Sheet ? 4 : 2;
    if (held_.size() == perRow) Flush();
}

void AddressLabelLayout::Flush() {
    // The row methods read held_[0] without asking, so an empty row must stop here.
    if (held_.empty()) return;
    switch (layout_) {
        case LabelLayout::Normal: NormalRow(); break;
        case LabelLayout::Condensed: CondensedRow(); break;
        case LabelLayout::Sheet: SheetRow(); break;
    }
    held_.clear();
}

std::string AddressLabelLayout::Period() const { return month_ + " / " + year_; }

// The cut at 132 matches the width with which C1Click opens the report.
void AddressLabelLayout::Line(const std::string& text) { ReportLine(CutTo(text, 132)); }

// Prints two labels side by side. Without control the right one lies 41 columns from the left: its
// title starts at 25 + 16 = 41, and its name at 9 + 30 + 11 = 50 against 9.
void AddressLabelLayout::NormalRow() {
    const AddressLabel& a = held_[0];
    const std::string title = control_ ? CutTo(a.title, 18) + Period() + Blanks(8) : a.title;
    std::string titleLine = title, nameLine = Blanks(9) + a.name, streetLine = Blanks(9) + a.street,
                townLine = Blanks(3) + a.town;
    if (held_.size() > 1) {
        const AddressLabel& b = held_[1];
        titleLine += control_ ? Blanks(2) + CutTo(b.title, 18) + Period() + Blanks(8) : Blanks(16) + b.title;
        nameLine += Blanks(11) + b.name;
        streetLine += Blanks(16) + b.street;
        townLine += Blanks(16) + b.town;
    }
    for (const std::string& line : {std::string(), titleLine, std::string(), nameLine, streetLine, townLine}) Line(line);
    // A row takes six lines and three blank ones. The eighth row on a page has a form feed instead
    // of the blanks, and the count starts again.
    if (++page_rows_ < 8) {
        for (int i = 0; i < 3; ++i) Line("");
    } else {
        Line(std::string(1, kReportFormFeed));
        page_rows_ = 0;
    }
}

void AddressLabelLayout::CondensedRow() {
    struct Parts {
        std::string title, name, street, town, centre;
    };
    // Both variants are laid out for a cell of 30 columns; control labels shift street and town
    // right by five. The side matters only for the control title, where the left one keeps 16
    // characters before the period and the right one 18.
    auto partsOf = [this](const AddressLabel& l, bool left) {
        const std::string s6 = Blanks(6) + CutTo(l.street, 19);
        const std::string c = control_ ? FitText("            Stř.: "_cp + l.centre, 25) : Blanks(25);
        Parts p;
        if (control_) {
            p.title = left ? CutTo(l.title, 16) + Period() : CutTo(l.title, 18) + Period() + Blanks(8);
            p.name = l.name;
            p.street = Blanks(5) + s6;
            p.town = Blanks(5) + l.town;
        } else {
            p.title = l.title + Blanks(5);
            p.name = Blanks(6) + CutTo(l.name, 24);
            p.street = s6 + Blanks(5);
            p.town = l.town + Blanks(5);
        }
        p.centre = Blanks(5) + c;
        // Equal widths keep the bar in column 30 on each line, in step with the rule lines.
        for (std::string* part : {&p.title, &p.name, &p.street, &p.town, &p.centre}) *part = FitText(*part, 30);
        return p;
    };
    const Parts a = partsOf(held_[0], true);
    // A lone label leaves the right half empty, but the bar is still printed.
    const Parts b = held_.size() > 1 ? partsOf(held_[1], false) : Parts{};
    const std::string rule = Blanks(30) + "|";
    Line("");
    Line(a.title + "| " + b.title);
    Line(rule);
    Line(a.name + "| " + b.name);
    Line(rule);
    Line(a.street + "| " + b.street);
    Line(a.town + "| " + b.town);
    Line(a.centre + "| " + b.centre);
    Line("");
}

void AddressLabelLayout::SheetRow() {
    // The top margin is printed only before the first row of a sheet.
    if (sheet_rows_ == 0)
        for (int i = 0; i < top_lines_; ++i) Line("");
    std::string title = Blanks(indent_), name = title, street = title, town = title;
    for (const AddressLabel& l : held_) {
        std::string t = control_ ? CutTo(l.title, 18) + Period() : l.title + Blanks(7);
        // Control titles are shortened by the part of the indent above 4, because four columns of
        // 32 take 128 of the 132 characters of a line. With an indent of 10 a title of 27
        // characters is cut to 21; an indent up to 4 cuts nothing.
        if (control_) t = CutTo(t, static_cast<std::size_t>(std::max<int>(0, static_cast<int>(t.size()) - std::max(indent_ - 4, 0))));
        title += FitText(t, 32);
        name += FitText(Blanks(6) + l.name, 32);
        street += FitText(Blanks(6) + l.street + " ", 32);
        town += FitText(l.town + Blanks(7), 32);
    }
    for (const std::string& line : {std::string(), title, std::string(), name, street, town}) Line(line);
    ++sheet_rows_;
    // One extra blank line follows rows 3, 5 and 8, so ten rows of six lines come to 63 lines
    // besides the top margin.
    if (sheet_rows_ == 3 || sheet_rows_ == 5 || sheet_rows_ == 8) Line("");
    // Ten rows of four fill the sheet; setting the count to zero makes the next row print the top
    // margin again.
    if (sheet_rows_ == 10) {
        Line(std::string(1, kReportFormFeed));
        sheet_rows_ = 0;
    }
}

// The report is opened before the questions, so leaving any of them still runs on to the end,
// where the report gets its "nothing chosen" line, is closed and shown.
void TfPr::C1Click() {
    FieldChartWindow chart("Tisk na samolepky", sgRol);
    const bool control = AskYesNo(20, 10, "Tisk pro kontrolky ?");
    OpenReport("PR04", 132);
    ListingRun run;
    int printed = 0;
    std::optional<AddressLabelLayout> layout;
    // The sticker sheet prints condensed: the station's density and the
    // condensed font are set for it and put back afterwards.
    std::string density, height, width;
    // Set only where the station's settings are saved. It keeps restoreFont from writing the empty
    // strings that height, width and density hold until then.
    bool sheet = false;
    auto restoreFont = [&] {
        if (FileSizeRetry("cond.fnt") < 200) CopyFileOver(ProgPath("\\2\\cond.fnt"), "cond.fnt");
        ParSet("cond.fnt", "Height", height);
        ParSet("cond.fnt", "Width", width);
        ParSet("REGISTRY.DTA", "Hustota", density);
    };
    if (AskSortKey(run)) {
        AskSelection(run, SelectionRule::Labels);
        std::string month = "  ", year = "    ";
        bool go = true;
        if (control) {
            go = AskValues(20, 8, NoHelp, {"       měsíc : "_cp, month, "         rok : ", year}, "Tisk na období"_cp);
            // The answers are taken at once, because the margins dialog further down returns its
            // own under the same numbers 1 and 2.
            month = DialogResults(1);
            year = DialogResults(2);
        }
        const int choice =
            go ? ChooseFromList(30, 10, NoHelp, {"normální"_cp, "zhuštěný"_cp, "Samolepky 4x10 na listě"_cp}, "Způsob tisku"_cp)
               : 0;
        if (choice >= 1) {
            int top = 0, indent = 0;
            if (choice == 3) {
                // Set before the margins are asked for, so the font and density are put back even
                // when that dialog is left.
                sheet = true;
                // The old values must be read before the ParSet calls below overwrite them.
                density = ParGet("REGISTRY.DTA", "Hustota");
                if (FileSizeRetry("cond.fnt") < 200) CopyFileOver(ProgPath("\\2\\cond.fnt"), "cond.fnt");
                height = ParGet("cond.fnt", "Height");
                width = ParGet("cond.fnt", "Width");
                ParSet("cond.fnt", "Height", FormatNum("####", 48));
                ParSet("cond.fnt", "Width", FormatNum("####", 17));
                ParSet("REGISTRY.DTA", "Hustota", "3");
                ReportLine(std::string(1, kReportFormFeed));
                // Esc prints no label and keeps the station's margins as
                // they were, as leaving the choice of the print does.
                go = AskValues(10, 8, NoHelp,
                               {"Počet volných řádků na horním okraji"_cp, JobGet("mzsamho") + "  ",
                                "Odsazení od levého okraje"_cp, JobGet("mzsamlo") + "  "},
                               "Parametry pro umístění na listě"_cp);
                if (go) {
                    // The margins are stored for the job and offered as defaults the next time.
                    JobSet("mzsamho", DialogResults(1));
                    JobSet("mzsamlo", DialogResults(2));
                    top = StrToIntLoose(DialogResults(1));
                    indent = StrToIntLoose(DialogResults(2));
                }
            }
            if (go) {
                // The position in the list becomes the enum value, so the order of the offered
                // choices and the values of LabelLayout must agree.
                layout.emplace(static_cast<LabelLayout>(choice), control, month, year, top, indent);
                SortBeforeListing();
                for (const tListingItem& item : ListingItems(run.sortFields)) {
                    // The sorted items lead back to their records, so each employee is read again
                    // into rec_ before the selection is tested and the label made.
                    ReadRecord(item.record);
                    std::vector<std::string> texts = RecordFieldTexts();
                    if (!PassesSelection(texts, run.selection, SelectionRule::Labels)) continue;
                    layout->Add(AddressLabelOf(rec_, control));
                    ++printed;
                }
                // Prints the last incomplete row: nine labels on a sheet make two full rows and
                // one with a single label.
                layout->Flush();
            }
        }
    }
    if (printed == 0) ReportLine("Nic se nevybralo.");
    CloseReport();
    ShowReport("PR04");
    if (sheet) restoreFont();
    Redraw();
}

}  // namespace zido

/*
 * Shows the four sheets of the annual statement as form pages and steers them from a navigator
 * window. The texts of the boxes are the working data: the statement rules read and write them by
 * sheet number and box name through one adapter, and the XML is made from the same texts. Changes
 * in chosen boxes call the navigator's recompute, which a shared quiet flag holds back while many
 * boxes are being set. Value files must be attached before values are loaded or saved: sheet 1
 * uses the chosen set file, the other three the file of the chosen year.
 */
#include "tax/Mzvd.h"

#include <array>
#include <span>

#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/os/process.h"
#include "registers/Firmpar.h"
#include "registers/MzFma.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/EpoFiles.h"
#include "tax/MzRVZD10.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/InOut.h"

namespace zido {

namespace {

// Boxes of 0.19 inch, one letter each (print mode 1).
constexpr int kMzvdBoxedTag = 1900110;
constexpr int kMzvdPageWidth = 820;
constexpr int kMzvdPageHeight = 1120;
constexpr int kMzvdRowHeight = 13;

// The position matters: fmzvd_1() to fmzvd_4() take entries 0 to 3. The sheet number inside an
// entry selects the layout, the box meanings and the boxes that trigger a recompute.
const StatementSheetForm kMzvdSheets[kStatementSheets] = {
    {1, "fmzvd_1", "Vyúčtování daně z příjmů FO ze závislé čin."_cpv, "\\MZ8\\ZDzavcin1.bmp", "MZVD_1.dta",
     "MZVD_1", "MZVD_1"},
    {2, "fmzvd_2", "Vyúčtování daně z příjmů FO ze závislé čin.-2 list/1.část"_cpv, "\\MZ8\\mzvd_2.bmp",
     "MZVD_2.dta", "MZVD_2", "MZDV_2"},
    {3, "fmzvd_3", "Vyúčtování daně z příjmů FO ze závislé čin.-2 list/2.část"_cpv, "\\MZ8\\mzvd_3.bmp",
     "MZVD_3.dta", "MZVD_3", "MZVD_3"},
    {4, "fmzvd_4", "Vyúčtování daně z příjmů FO ze závislé čin.-4.list"_cpv, "\\MZ8\\ZDzavcin4.bmp", "MZVD_4.dta",
     "MZVD_4", "MZVD_4"},
};

// What the boxes of the sheets ask for, as the form says it; the rows of
// months and of refunds are made from their columns below.
constexpr BoxMeaning kSheet1Meanings[] = {
    {"eFU", "finanční úřad, kterému se vyúčtování podává"_cpv},
    {"efumisto", "územní pracoviště finančního úřadu"_cpv},
    {"edic", "DIČ plátce bez předpony CZ"_cpv},
    {"er", "řádné vyúčtování (x)"_cpv},
    {"eo", "opravné vyúčtování (x)"_cpv},
    {"ed", "dodatečné vyúčtování (x)"_cpv},
    {"ekod", "kód rozlišení vyúčtování"_cpv},
    {"eod", "zdaňovací období od (DDMMRRRR)"_cpv, BoxKind::kDate8},
    {"edo", "zdaňovací období do (DDMMRRRR)"_cpv, BoxKind::kDate8},
    {"edduvod", "den zjištění důvodů dodatečného vyúčtování (DDMMRRRR)"_cpv, BoxKind::kDate8},
    {"edatum", "datum k údaji kódu rozlišení (DDMMRRRR)"_cpv, BoxKind::kDate8},
    {"eprij", "plátce - fyzická osoba: příjmení"_cpv},
    {"ejmeno", "plátce - fyzická osoba: jméno"_cpv},
    {"etitul", "plátce - fyzická osoba: titul"_cpv},
    {"efirma1", "plátce - právnická osoba: název, 1. řádek"_cpv},
    {"efirma2", "plátce - právnická osoba: název, 2. řádek"_cpv},
    {"eadresa", "adresa plátce"_cpv},
    {"eprepl", "úhrn vrácených přeplatků z ročního zúčtování"_cpv},
    {"ebonus", "úhrn doplatků na daňovém bonusu z ročního zúčtování"_cpv},
};
// Sheet 1's three lines of refunded overpayments: "emv1" and so on.
constexpr BoxMeaning kRefundColumns[] = {
    {"emv", "měsíc, kdy byl přeplatek vrácen"_cpv},
    {"ec", "částka vráceného přeplatku"_cpv},
    {"efu", "částka vrácená správcem daně na žádost"_cpv},
    {"ezad", "datum žádosti o vrácení (DDMMRRRR)"_cpv, BoxKind::kDate8},
};
// The columns of the twelve months of sheet 2, part 1 and part 2:
// "e<month><column>", the remitted amount "ekc<month>".
constexpr BoxMeaning kMonthColumns[] = {
    {"1", "sl. 1, záloha, která měla být sražena"_cpv},
    {"2", "sl. 2, záloha, která byla sražena"_cpv},
    {"3", "sl. 3, č.j. rozhodnutí (platebního výměru)"_cpv},
    {"3kc", "sl. 3, částka podle rozhodnutí"_cpv},
    {"4", "sl. 4, vrácený přeplatek z ročního zúčtování"_cpv},
    {"5", "sl. 5, vyplacené daňové bonusy"_cpv},
    {"6", "sl. 6, starý přeplatek daně"_cpv},
    {"7", "sl. 7, starý nedoplatek daně"_cpv},
    {"10", "sl. 10, rozdíl dodatečného vyúčtování"_cpv},
};
// Kept outside the column table because its box is named the other way round, with the month last:
// "ekc3", not "e3" and a column.
constexpr std::string_view kRemittedMeaning = "sl. 11, částka odvedená finančnímu úřadu"_cpv;
constexpr BoxMeaning kSheet4Meanings[] = {
    {"e3", "část II, řádek 3 (vyplní se ručně)"_cpv},
    {"e5", "část II, řádek 5 (vyplní se ručně)"_cpv},
    {"epril", "počet příloh"_cpv},
    {"esest", "vyúčtování sestavil: jméno a příjmení"_cpv},
    {"etel", "telefon sestavitele"_cpv},
    {"eemail", "e-mail sestavitele"_cpv},
    {"et", "kód podepisující osoby (zástupce)"_cpv},
    {"ej", "podepisující osoba: jméno, nebo název právnické osoby"_cpv},
    {"ep", "podepisující osoba: příjmení"_cpv},
    {"epost", "řádek pod zástupcem; program jej nevyplňuje"_cpv},
    {"edps", "osoba oprávněná k podpisu: jméno, příjmení, postavení"_cpv},
    {"edat", "datum podpisu (DDMMRRRR)"_cpv, BoxKind::kDate8},
};

// Gives the sheet the meanings of its boxes.
void ExplainSheet(TfFormPage& page, int sheet) {
    if (sheet == 4) {
        page.SetBoxMeanings(kSheet4Meanings);
        return;
    }
    if (sheet == 1) {
        page.SetBoxMeanings(kSheet1Meanings);
        for (int m = 1; m <= 12; ++m)
            page.SetBoxMeaning("em" + std::to_string(m), "počet zaměstnanců v měsíci "_cp + std::to_string(m));
        for (int k = 1; k <= 3; ++k)
            for (const BoxMeaning& c : kRefundColumns)
                page.SetBoxMeaning(std::string(c.name) + std::to_string(k),
                                   "přeplatek "_cp + std::to_string(k) + ": " + std::string(c.meaning), c.kind);
        return;
    }
    // The split relies on the table's order: the first six entries (1, 2, 3, 3kc, 4, 5) belong to
    // sheet 2, the rest (6, 7, 10) to sheet 3. A column added in the middle needs the 6 moved too.
    const std::span<const BoxMeaning> columns =
        sheet == 2 ? std::span(kMonthColumns).first(6) : std::span(kMonthColumns).subspan(6);
    for (int m = 1; m <= 12; ++m) {
        const std::string month = "měsíc "_cp + std::to_string(m) + ", ";
        // The box name is built as in LayOut: month 3 with column "3kc" gives "e33kc". Both places
        // must change together.
        for (const BoxMeaning& c : columns)
            page.SetBoxMeaning("e" + std::to_string(m) + std::string(c.name), month + std::string(c.meaning));
        if (sheet == 3) page.SetBoxMeaning("ekc" + std::to_string(m), month + std::string(kRemittedMeaning));
    }
}

// Element i is sheet i + 1. The first call creates all four windows.
std::array<TfStatementSheet*, kStatementSheets> MzvdSheets() {
    return {&fmzvd_1(), &fmzvd_2(), &fmzvd_3(), &fmzvd_4()};
}

// The texts of the four sheet windows for the rules.
class MzvdWindowTexts : public StatementTexts {
public:
    // The sheet number must be 1 to 4, as it is used as an index without a check. An unknown box
    // name gives an empty text.
    std::string Get(int sheet, std::string_view name) const override { return MzvdSheets()[sheet - 1]->Value(name); }
    // Setting a different text can fire the box's change handler, so callers that set many boxes
    // raise the navigator's quiet flag first.
    void Set(int sheet, std::string_view name, std::string text) override {
        MzvdSheets()[sheet - 1]->SetTextByName(name, text);
    }
    std::string Named(int sheet, std::string_view name) const override {
        return MzvdSheets()[sheet - 1]->BoxNamed(name, StatementSheetPlace(sheet));
    }
};

}  // namespace

TfStatementSheet::TfStatementSheet(const StatementSheetForm& form)
    : TfFormPage(form.window, std::string(form.caption), kMzvdPageWidth, kMzvdPageHeight), form_(form) {
    Button1.SetCaption("Tisk");
    bpismo.Hide();
    LayOut();
    ExplainSheet(*this, form_.sheet);
    OnPrint([this] { PrintSheet(); });
    Button4.OnClick([this] {
        // Part 1 of sheet 2 has the button without an action.
        if (form_.sheet == 2) return;
        PrintCalibration c;
        fRozmery().EditDimensions(form_.calibration, c.x, c.y, c.fx, c.fy);
    });
    // Only sheet 1 has this button. The callback is looked up at the click, so the navigator can
    // supply it after the sheet was built; until then the button does nothing.
    if (form_.sheet == 1) AddButton("bpredpl", "Předplň"_cp, 640).OnClick([this] {
            if (onPrefill_) onPrefill_();
        });
    OnActivate([this] { ActivateSheet(); });
    // Esc puts the sheet away as its close box does (the values are saved
    // as it closes); the navigator still counts it open.
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        Close();
    });
    // Saving is skipped by SaveValues while no value file is attached. The window is hidden, not
    // destroyed, so its texts stay readable for the rules and the XML.
    OnClose([this](forms::CloseAction& action) {
        SaveValues();
        action = forms::CloseAction::kHide;
    });
}

// Trigger takes the name from the finished control, because `name` has been moved from by then.
void TfStatementSheet::AddSheetBox(std::string name, int left, int top, int width, bool boxed) {
    forms::Edit& e = AddBox(std::move(name), left, top, width, kMzvdRowHeight);
    if (boxed) e.SetTag(kMzvdBoxedTag);
    Trigger(e);
}

// Labels carry results and get no change handler, so writing a result into one does not start a
// recompute.
void TfStatementSheet::AddSheetLabel(std::string name, int left, int top, int width) {
    forms::Label& l = AddValueLabel(std::move(name), left, top, width, false);
    l.SetText("");
}

void TfStatementSheet::Trigger(forms::Control& c) {
    const std::string& n = c.Name();
    bool triggers = false;
    switch (form_.sheet) {
        case 1: triggers = n == "eprepl"; break;
        case 2: {
            // Columns 2, 3 amount, 4 and 5 of every month, and e11 and e61;
            // the other columns wait for the next of these.
            const char column = n.back();
            // The last letter is the column digit: "e112" is month 11, column 2, and triggers,
            // while "e121" is month 12, column 1, and does not. "e33kc" ends in a letter and is
            // caught by its suffix.
            triggers = n == "e11" || n == "e61" || n.ends_with("3kc") || column == '2' || column == '4' ||
                       column == '5';
            break;
        }
        // Columns 6, 7 and 10; the paid waits for the next change.
        case 3: triggers = n.starts_with("e") && !n.starts_with("ekc"); break;
        case 4: triggers = n == "e3" || n == "e5"; break;
        default: break;
    }
    // The callback is tested at each change, so boxes may be built and filled before the navigator
    // has set it.
    if (triggers)
        c.OnChange([this] {
            if (onRecompute_) onRecompute_();
        });
}

// Places the boxes and labels under the names by which values are loaded, saved, explained and
// recomputed. Renaming one here breaks those lookups silently, since a name that is not found is
// simply passed over.
void TfStatementSheet::LayOut() {
    const int s = form_.sheet;
    if (s == 1) {
        AddSheetBox("eFU", 60, 110, 300, false);
        AddSheetBox("efumisto", 420, 110, 60, false);
        AddSheetBox("edic", 120, 150, 190, true);
        AddSheetBox("er", 100, 190, 15, false);
        AddSheetBox("eo", 200, 190, 15, false);
        AddSheetBox("ed", 300, 190, 15, false);
        AddSheetBox("ekod", 420, 190, 38, true);
        AddSheetBox("eod", 120, 230, 152, true);
        AddSheetBox("edo", 420, 230, 152, true);
        AddSheetBox("edduvod", 120, 270, 152, true);
        AddSheetBox("edatum", 420, 270, 152, true);
        AddSheetBox("eprij", 60, 320, 340, true);
        AddSheetBox("ejmeno", 420, 320, 200, true);
        AddSheetBox("etitul", 640, 320, 120, true);
        AddSheetBox("efirma1", 60, 360, 700, true);
        AddSheetBox("efirma2", 60, 390, 700, true);
        AddSheetBox("eadresa", 60, 430, 700, true);
        // Two rows of six months: month 8 has column 1 and row 1, so it stands at left 180, top
        // 520.
        for (int m = 1; m <= 12; ++m)
            AddSheetBox("em" + std::to_string(m), 60 + (m - 1) % 6 * 120, 490 + (m - 1) / 6 * 30, 60, false);
        AddSheetBox("eprepl", 300, 570, 120, false);
        for (int k = 1; k <= 3; ++k) {
            const int top = 590 + 30 * k;
            AddSheetBox("emv" + std::to_string(k), 60, top, 30, false);
            AddSheetBox("ec" + std::to_string(k), 120, top, 120, false);
            AddSheetBox("efu" + std::to_string(k), 300, top, 120, false);
            AddSheetBox("ezad" + std::to_string(k), 460, top, 120, false);
        }
        AddSheetBox("ebonus", 300, 740, 120, false);
        return;
    }
    if (s == 2 || s == 3) {
        for (int m = 1; m <= 12; ++m) {
            // Months run from top 180 for January to 620 for December, 40 apart.
            const int top = 140 + 40 * m;
            const std::string row = std::to_string(m);
            if (s == 2) {
                AddSheetBox("e" + row + "1", 80, top, 100, false);
                AddSheetBox("e" + row + "2", 190, top, 100, false);
                AddSheetBox("e" + row + "3", 300, top, 110, false);
                AddSheetBox("e" + row + "3kc", 420, top, 100, false);
                AddSheetBox("e" + row + "4", 530, top, 100, false);
                AddSheetBox("e" + row + "5", 640, top, 100, false);
            } else {
                AddSheetBox("e" + row + "6", 80, top, 100, false);
                AddSheetBox("e" + row + "7", 190, top, 100, false);
                AddSheetLabel("l" + row + "8", 300, top, 110);
                AddSheetLabel("l" + row + "9", 420, top, 110);
                AddSheetBox("e" + row + "10", 530, top, 100, false);
                AddSheetBox("ekc" + row, 640, top, 100, false);
            }
        }
        // The totals take the place of a thirteenth month, 10 lower: 140 + 520 + 10 = 670.
        const int top = 140 + 40 * 13 + 10;
        if (s == 2) {
            // The position 300 is left out because that column holds decision numbers, which have
            // no total. Label l3 therefore stands at 420, under the amounts of the "3kc" boxes.
            const int lefts[] = {80, 190, 420, 530, 640};
            for (int c = 1; c <= 5; ++c) AddSheetLabel("l" + std::to_string(c), lefts[c - 1], top, 100);
        } else {
            const char* names[] = {"l6", "l7", "l8", "l9", "l10", "lkc"};
            const int lefts[] = {80, 190, 300, 420, 530, 640};
            for (int c = 0; c < 6; ++c) AddSheetLabel(names[c], lefts[c], top, 110);
        }
        return;
    }
    // Sheet 4: the recapitulation down the right, then the persons.
    const char* recap[] = {"l1", "l4", "e3", "l5", "e5", "l6", "l7", "lrek", "l11", "lrozdil"};
    // The first letter decides the kind: names with 'e' become boxes to type in, the others
    // labels. For example "e3" is entry 2 and lands at top 210.
    for (int i = 0; i < 10; ++i) {
        const int top = 150 + 30 * i;
        if (recap[i][0] == 'e') {
            AddSheetBox(recap[i], 600, top, 120, false);
        } else {
            AddSheetLabel(recap[i], 600, top, 120);
        }
    }
    AddSheetBox("epril", 60, 480, 40, false);
    AddSheetBox("esest", 60, 520, 700, true);
    AddSheetBox("etel", 60, 560, 266, true);
    AddSheetBox("eemail", 340, 560, 420, true);
    AddSheetBox("et", 60, 600, 38, true);
    AddSheetBox("ej", 120, 600, 300, true);
    AddSheetBox("ep", 440, 600, 320, true);
    AddSheetBox("epost", 60, 640, 700, true);
    AddSheetBox("edps", 60, 680, 700, true);
    AddSheetBox("edat", 60, 720, 152, true);
}

void TfStatementSheet::ActivateSheet() {
    // The image and the calibration are prepared at the first activation only; later ones return
    // here.
    if (!FirstActivationOfRun()) return;
    LoadPageImage(form_.image);
    // A calibration returned by the migration is kept in held_ and passed on at printing; without
    // one held_ keeps its value.
    if (auto run = MigrateCalibration(form_.calibration, OlderCalibration(form_.word, form_.topWord))) held_ = *run;
}

// Controls with a negative tag are passed over. A missing box and an empty one both give an empty
// text, so a misspelt name shows up only as a missing value.
std::string TfStatementSheet::Value(std::string_view name) const {
    for (const forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) return c->Text();
    return {};
}

void TfStatementSheet::SetTextByName(std::string_view name, std::string_view text) {
    for (forms::Control* c : Children())
        if (c->Name() == name) {
            // An equal text is not set again, which spares the change handler and with it a
            // recompute.
            if (c->Text() != text) c->SetText(std::string(text));
            return;
        }
}

// Without a value file the boxes stay as they are.
void TfStatementSheet::LoadValues() {
    if (valueFile_.empty()) return;
    for (const std::string& key : StatementLoadKeys(form_.sheet)) SetTextByName(key, ParGetWhole(valueFile_, key));
    // Comes after the loop so that the office from the firm parameters replaces whatever the value
    // file held for this box.
    if (form_.sheet == 1) SetTextByName("efumisto", ParGet(kFirmParameterFile, "c_pracufo"));
}

void TfStatementSheet::SaveValues() {
    if (valueFile_.empty()) return;
    // The value file spells this key "efu", but the box is named "eFU" and names are compared
    // exactly, so the key is translated before the lookup.
    for (const std::string& key : StatementSaveKeys(form_.sheet))
        ParSet(valueFile_, key, Value(key == "efu" ? std::string("eFU") : key));
}

void TfStatementSheet::ClearValues() {
    for (const std::string& key : StatementClearedFields(form_.sheet)) SetTextByName(key, "");
}

// The page is printed from the form itself, so the print button is hidden for that time and shown
// again afterwards, whatever the outcome.
PrintOutcome TfStatementSheet::PrintSheet() {
    Button1.Hide();
    const PrintCalibration c = PageCalibration(form_.calibration, true, held_);
    const PrintOutcome out = PrintFormImage(*this, c.x, c.y, c.fx, c.fy);
    Button1.Show();
    return out;
}

TfStatementSheet& fmzvd_1() {
    static TfStatementSheet page(kMzvdSheets[0]);
    return page;
}
TfStatementSheet& fmzvd_2() {
    static TfStatementSheet page(kMzvdSheets[1]);
    return page;
}
TfStatementSheet& fmzvd_3() {
    static TfStatementSheet page(kMzvdSheets[2]);
    return page;
}
TfStatementSheet& fmzvd_4() {
    static TfStatementSheet page(kMzvdSheets[3]);
    return page;
}

Tfmzvd::Tfmzvd()
    : Form("fmzvd"),
      bstart(Add<forms::Button>("bstart")),
      bvycisti(Add<forms::Button>("bvycisti")),
      bpredpln(Add<forms::Button>("bpredpln")),
      bnacti(Add<forms::Button>("bnacti")),
      buloz(Add<forms::Button>("buloz")),
      bxml(Add<forms::Button>("bxml")),
      bpripoj(Add<forms::Button>("bpripoj")),
      bkonec(Add<forms::Button>("bkonec")) {
    SetCaption("Grafický výkaz - Vyúčtování daně z příjmů f.o.ze záv.čin.a funkč.pož."_cp);
    SetClientSize(560, 140);
    SetKeyPreview(true);
    const std::pair<forms::Button*, std::string_view> buttons[] = {
        {&bstart, "start"},
        {&bvycisti, "Vymaž obsah"_cpv},
        {&bpredpln, "Předplň"_cpv},
        {&bnacti, "Načti uložený"_cpv},
        {&buloz, "Ulož "_cpv},
        {&bxml, "Vytvoř XML"_cpv},
        {&bpripoj, "Vstup na Portál české daňové správy"_cpv},
        {&bkonec, "Konec"},
    };
    // Four buttons to a row: button 5 gets left 144 and top 48. The table order is also the tab
    // order.
    for (int i = 0; i < 8; ++i) {
        buttons[i].first->SetCaption(std::string(buttons[i].second));
        buttons[i].first->SetBounds(8 + (i % 4) * 136, 8 + (i / 4) * 40, 130, 25);
        buttons[i].first->SetTabOrder(i);
    }
    // The last two buttons were placed in the second row by the loop; they are moved to a row of
    // their own, so this has to follow it.
    bpripoj.SetBounds(8, 88, 400, 25);
    bkonec.SetBounds(416, 88, 130, 25);
    bstart.OnClick([this] { Start(); });
    bvycisti.OnClick([this] {
        if (AskYesNo(10, 10, "Vymazat obsah")) ClearSheets();
    });
    bpredpln.OnClick([this] { Prefill(); });
    bnacti.OnClick([this] { LoadSet(); });
    buloz.OnClick([this] { SaveSet(); });
    bxml.OnClick([this] { WriteXml(); });
    bpripoj.OnClick([] { os::OpenInBrowser(kEpoPortal); });
    bkonec.OnClick([this] { Close(); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        Close();
    });
    // A sheet that keeps its window open (a date its box refused) keeps
    // the navigator open too.
    OnClose([this](forms::CloseAction& action) {
        // Finish does the saving and closing of the sheets; false leaves the navigator on the
        // screen.
        action = Finish() ? forms::CloseAction::kHide : forms::CloseAction::kNone;
    });
    // The sheets get their callbacks here, so they recompute nothing until the navigator has been
    // created. Prefilling from sheet 1 also marks the statement as regular, which the navigator's
    // own button does not.
    for (TfStatementSheet* sheet : MzvdSheets()) sheet->OnRecompute([this] { Recompute(); });
    fmzvd_1().OnPrefill([this] { Prefill(true); });
}

void Tfmzvd::Open() {
    AttachValueFiles();
    Show();
}

void Tfmzvd::AttachValueFiles() {
    // The year file follows the year chosen now, also after another year
    // was chosen in the hub since the sheets were first shown.
    const std::string yearFile = StatementYearFile(ChosenYearContext().year);
    // Sheets 2 to 4 share the year file. For a sheet whose file has changed the order is: take the
    // focused box, save to the old file, switch, load from the new one. Switching earlier would
    // write the old year's values into the new year's file.
    for (TfStatementSheet* sheet : MzvdSheets())
        if (sheet->Form().sheet != 1 && sheet->ValueFile() != yearFile) {
            // The other year's file keeps the last values its sheet took.
            sheet->TakeFocusedBox();
            if (!sheet->ValueFile().empty()) sheet->SaveValues();
            sheet->SetValueFile(yearFile);
            sheet->LoadValues();
        }
    // Sheet 1 is attached once and is not tied to the year here; SaveSet and LoadSet change its
    // file later.
    if (fmzvd_1().ValueFile().empty()) {
        fmzvd_1().SetValueFile(StatementSetFile);
        fmzvd_1().LoadValues();
    }
}

void Tfmzvd::Start() {
    // Shows the sheets only once until Finish has closed them; a second click in between does
    // nothing.
    if (!SheetsClosed) return;
    const std::array<TfStatementSheet*, kStatementSheets> sheets = MzvdSheets();
    // Shown from the last to the first, so sheet 1 is shown last.
    for (int i = kStatementSheets - 1; i >= 0; --i) sheets[i]->Show();
    SheetsClosed = false;
}

// The quiet flag holds back a recompute for every emptied box; one run at the end brings the
// results in line with the empty boxes.
void Tfmzvd::ClearSheets() {
    quiet_ = true;
    for (TfStatementSheet* sheet : MzvdSheets()) sheet->ClearValues();
    quiet_ = false;
    Recompute();
}

std::vector<tMonthDataRecord> Tfmzvd::MonthRows() const {
    std::vector<tMonthDataRecord> rows;
    TfMzRVZD10& list = fMzRVZD10();
    // The list as it stands when it is open (its edits included); else
    // the year's file.
    if (list.Visible() && list.Rows() > 0) {
        // List rows count from 1. ReadRecord makes the row the list's current record, and each is
        // copied into the result before the next is read.
        for (int row = 1; row <= list.Rows(); ++row) {
            list.ReadRecord(row);
            rows.push_back(list.Record());
        }
        return rows;
    }
    bool whole = true;
    ReadAllRecords(DataPath(MonthDataFileOf(ChosenYearContext().year)), rows, whole);
    return rows;
}


// Uses the texts of the windows, shown or hidden, and not the value files, so unsaved values are
// included. The company is loaded afresh each time.
void Tfmzvd::WriteXml() {
    WriteDpzvd6File(MzvdWindowTexts(), LoadCompanyRecord());
}

// The files come first, so the prefill lands on top of the stored values; attached afterwards, a
// newly loaded file could overwrite the prefilled boxes. No sheet is shown.
void Tfmzvd::PrefillAndWriteXml() {
    AttachValueFiles();
    Prefill();
    WriteXml();
}

// Fills the sheets in stages, with the quiet flag raised while boxes are set and lowered while the
// firm parameters are edited. The results are worked out once, at the end. Without markRegular the
// mark is not set here.
void Tfmzvd::Prefill(bool markRegular) {
    const int year = ChosenYearContext().year;
    MzvdWindowTexts texts;
    const tCompany company = LoadCompanyRecord();
    quiet_ = true;
    PrefillCompany(company, year, texts);
    if (markRegular) texts.Set(1, "er", "x");
    quiet_ = false;
    // The parameters are edited before the office is read from them, so the sheets get the values
    // just confirmed.
    LoadFirmParams();
    EditFirmParams();
    const std::vector<tMonthDataRecord> rows = MonthRows();
    quiet_ = true;
    // The office the statement goes to, as confirmed just now.
    PrefillTaxOffice(TaxOfficeShown(ParGet(kFirmParameterFile, "c_ufo")), ParGet(kFirmParameterFile, "c_pracufo"),
                     texts);
    PrefillFirstPart(rows, texts);
    PrefillSecondPart(rows, texts);
    // Today's date goes from six digits to eight, the DDMMRRRR form that the signature date box
    // asks for.
    PrefillPersons(DdmmyyToDdmmyyyy(DateWithoutDots(TodayText())), texts);
    quiet_ = false;
    Recompute();
}

// The rules write results back into the boxes, whose change handlers call this method again; the
// flag ends those inner calls at once. The early return also leaves a flag raised by a caller
// untouched, so a bulk change stays quiet to its end.
void Tfmzvd::Recompute() {
    if (quiet_) return;
    quiet_ = true;
    MzvdWindowTexts texts;
    RecomputeStatement(texts);
    quiet_ = false;
}

namespace {

// A set of sheet 1 chosen in the file chooser, starting at `start`; empty
// when none was chosen.
std::string ChosenStatementSet(std::string_view caption, std::string_view start) {
    TfInOut& chooser = fInOut();
    chooser.Prepare(caption, start);
    chooser.ShowModal();
    // A cancelled choice, a blank name and a file mask all count as nothing chosen. LoadSet opens
    // the chooser with "*.rzd", so confirming that unchanged loads nothing.
    if (!chooser.Confirmed() || CutBlanks(chooser.FileName()).empty() || IsFileMask(chooser.FileName())) return {};
    return chooser.Drive() + chooser.Folder() + CutBlanks(chooser.FileName());
}

}  // namespace

// All four sheets are asked to take their focused box before the chooser opens, so a refusal on
// sheet 4 also keeps sheets 1 to 3 from being saved.
void Tfmzvd::SaveSet() {
    // A date a sheet's box refused is not saved: nothing is, the sheet
    // comes up with the focus in that box.
    for (TfStatementSheet* sheet : MzvdSheets())
        if (!sheet->TakeFocusedBox()) {
            if (sheet->Visible()) sheet->Show();
            return;
        }
    const std::string name = ChosenStatementSet("Uložit jako (*.rzd) "_cp, StatementSetFile);
    if (name.empty()) return;
    // The new name is kept for the next save, where the chooser starts from it. Only sheet 1 is
    // moved to it; the others save to the year file they already have.
    StatementSetFile = StatementSetName(name);
    fmzvd_1().SetValueFile(StatementSetFile);
    for (TfStatementSheet* sheet : MzvdSheets()) sheet->SaveValues();
    ParFlush();
}

// Only sheet 1 takes the chosen set. The other sheets read their own year file again, so stored
// values replace those typed there since the last save.
void Tfmzvd::LoadSet() {
    const std::string name = ChosenStatementSet("Výběr Vyúčtování daně ze záv.čin... "_cp, "*.rzd");
    if (name.empty()) return;
    StatementSetFile = name;
    fmzvd_1().SetValueFile(StatementSetFile);
    quiet_ = true;
    for (TfStatementSheet* sheet : MzvdSheets()) sheet->LoadValues();
    quiet_ = false;
    // The loading was quiet, so the results are worked out once here from the complete set of
    // boxes.
    Recompute();
}

// Saves and closes the sheets and tells whether the navigator may close. Sheets already closed
// when a later one refuses stay closed, and SheetsClosed stays false; the next attempt saves the
// hidden ones again and retries the rest.
bool Tfmzvd::Finish() {
    if (SheetsClosed) return true;
    for (TfStatementSheet* sheet : MzvdSheets()) {
        // A hidden sheet is saved directly, as it needs no closing; its boxes may have changed
        // since, for example through a prefill.
        if (!sheet->Visible()) {
            sheet->SaveValues();
            continue;
        }
        // A shown sheet closes as by its close box, saving as it closes; one
        // that stays open (a date its box refused) comes to the top and
        // keeps the rest open.
        sheet->Close();
        if (sheet->Visible()) {
            sheet->Show();
            return false;
        }
    }
    // Reached only when no sheet refused; it lets Start show the sheets again.
    SheetsClosed = true;
    return true;
}

Tfmzvd& fmzvd() {
    static Tfmzvd window;
    return window;
}

}  // namespace zido

// The working-time account's settings window.
#include "worktime/NastaveniKPD.h"

#include <cctype>

#include "platform/forms/form_layout.h"
#include "registers/Lookups.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/WorkingTimeAccount.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"

namespace zido {

namespace {

// Edits the seven values of the account's key file in one modal window and lets them be written
// only after they have passed their checks. Each showing fills the controls from the file; leaving
// an account edit checks that account against the chart at once. Esc leads to Close and so to the
// closing question, where Yes runs the period check, then the account checks, then the writes and
// the flush. The controls are the only working copy between showing and writing, so a No simply
// leaves them unread.
constexpr char kKpdSettingsEsc = 27;

// Places are given in character cells: the window is laid out for the
// terminal's grid.
constexpr int KpdCellX(int column) { return column * forms::kCellWidth; }
constexpr int KpdCellY(int row) { return row * forms::kCellHeight; }

// The length is compared first, so an empty or short text fails before a character is looked at.
// The cast to unsigned char is needed because isdigit is undefined for the negative values that
// accented characters may have in a plain char.
bool KpdAllDigits(std::string_view text, std::size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The month "01" to "12", or 0.
int KpdMonthOf(std::string_view text) {
    // Both digits are required: "7" gives 0 by its length, "00" and "13" by their range, while
    // "07" gives 7.
    if (!KpdAllDigits(text, 2)) return 0;
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    return month >= 1 && month <= 12 ? month : 0;
}

}  // namespace

std::string KpdPeriodFault(const tKpdPeriodTexts &period) {
    const std::string texts[] = {CutBlanks(period.startMonth), CutBlanks(period.startYear), CutBlanks(period.endMonth),
                                 CutBlanks(period.endYear)};
    // One filled value is enough to demand all four: a start of "01" and "2015" with an empty end
    // is refused by the month check, as the empty text gives month 0.
    bool anySet = false;
    for (const std::string &t : texts) anySet = anySet || !t.empty();
    if (!anySet) return {};
    const int startMonth = KpdMonthOf(texts[0]), endMonth = KpdMonthOf(texts[2]);
    if (startMonth == 0 || endMonth == 0)
        return "Měsíc začátku i konce období konta pracovní doby musí být 01 až 12."_cp;
    if (!KpdAllDigits(texts[1], 4) || !KpdAllDigits(texts[3], 4))
        return "Rok začátku i konce období konta pracovní doby musí mít čtyři číslice."_cp;
    // Both ends become a running count of months, so they compare across a change of year. 07/2015
    // is 2015 * 12 + 6 = 24186 and 06/2016 is 24197; the difference of 11 means twelve months with
    // both ends counted and is accepted. An end of 07/2016 gives 12 and is refused. Four digits
    // are already assured here, so stoi can neither throw nor overflow.
    const int start = std::stoi(texts[1]) * 12 + startMonth - 1;
    const int end = std::stoi(texts[3]) * 12 + endMonth - 1;
    if (end < start) return "Konec období konta pracovní doby je před jeho začátkem."_cp;
    if (end - start >= 12) return "Období konta pracovní doby může mít nejvýše 12 měsíců."_cp;
    return {};
}

// The control members are references, so they have to be bound here, before the body uses them.
TfnastaveniKPD::TfnastaveniKPD()
    : Form("fnastaveniKPD"),
      ComboBox1(Add<forms::ComboBox>("ComboBox1")),
      ComboBox2(Add<forms::ComboBox>("ComboBox2")),
      ComboBox3(Add<forms::ComboBox>("ComboBox3")),
      ComboBox4(Add<forms::ComboBox>("ComboBox4")),
      epracovnici(Add<forms::Edit>("epracovnici")),
      esoc(Add<forms::Edit>("esoc")),
      ezdr(Add<forms::Edit>("ezdr")) {
    SetCaption("Počáteční nastavení pro konto pracovní doby"_cp);
    // Cells count from 0: the last edit stands on row 14 of 15, and the year boxes, 7 wide from
    // column 68, end at column 74 of 76.
    SetClientSize(KpdCellX(76), KpdCellY(15));
    // The key handler below belongs to the form and has to see Esc whichever field has the focus.
    SetKeyPreview(true);
    AddLabel("GroupBox1", "  Období  konta pracovní doby  "_cp, 1, 0);
    AddLabel("Label1", "Začátek období konta pracovní doby  : měsíc (MM)"_cp, 1, 2);
    AddLabel("Label2", "Rok (RRRR)", 57, 2);
    AddLabel("Label3", "Konec období konta pracovní doby : měsíc (MM)"_cp, 1, 4);
    AddLabel("Label4", "Rok (RRRR)", 57, 4);
    AddLabel("GroupBox2", "  Nahradit při zúčtování účty  "_cp, 1, 6);
    AddLabel("Label5", "Běžně používaný účet  "_cp, 1, 8);
    AddLabel("Label6", "Účet vnitopodnikového zúčtování   "_cp, 40, 8);
    AddLabel("Label7", "Pracovníci (331xxx)"_cp, 1, 10);
    AddLabel("Label8", "Sociální pojištění  (336xxx)"_cp, 1, 12);
    AddLabel("Label9", "Zdravotní pojitění (336xxx)"_cp, 1, 14);

    std::vector<std::string> months, startYears, endYears;
    for (int m = 1; m <= 12; ++m) months.push_back((m < 10 ? "0" : "") + std::to_string(m));
    // The year lists are only what is offered; KpdPeriodFault accepts any four digits and does not
    // look at these ranges.
    for (int y = 2010; y <= 2020; ++y) startYears.push_back(std::to_string(y));
    for (int y = 2011; y <= 2020; ++y) endYears.push_back(std::to_string(y));
    forms::ComboBox *const combos[] = {&ComboBox1, &ComboBox2, &ComboBox3, &ComboBox4};
    for (int i = 0; i < 4; ++i) {
        forms::ComboBox &c = *combos[i];
        c.SetStyle(forms::ComboStyle::kDropDown);
        // Even indexes are the months and odd ones the years, the first two on the start's row and
        // the last two on the end's. Index 3 thus gets endYears at column 68, row 4.
        c.SetItems(i % 2 == 0 ? months : (i == 1 ? startYears : endYears));
        c.SetBounds(KpdCellX(i % 2 == 0 ? 50 : 68), KpdCellY(i < 2 ? 2 : 4), KpdCellX(i % 2 == 0 ? 5 : 7),
                    forms::kCellHeight);
        c.SetTabOrder(i);
    }
    forms::Edit *const edits[] = {&epracovnici, &esoc, &ezdr};
    for (int i = 0; i < 3; ++i) {
        edits[i]->SetMaxLength(6);
        edits[i]->SetBounds(KpdCellX(50), KpdCellY(10 + 2 * i), KpdCellX(8), forms::kCellHeight);
        edits[i]->SetTabOrder(4 + i);
    }

    // Read when the window is shown, not each time it becomes active again:
    // the question and the chart over it would put back the stored values
    // over what was typed.
    OnShow([this] { FormActivate(); });
    epracovnici.OnExit([this] { epracovniciExit(); });
    esoc.OnExit([this] { esocExit(); });
    ezdr.OnExit([this] { ezdrExit(); });
    // Esc in any field closes the window, which asks whether to write.
    OnKeyPress([this](char &ch) {
        if (ch != kKpdSettingsEsc) return;
        ch = 0;
        Close();
    });
    OnCloseQuery([this](bool &canClose) { canClose = FormCloseQuery(); });
}

void TfnastaveniKPD::AddLabel(std::string name, std::string_view caption, int column, int row) {
    forms::Label &label = Add<forms::Label>(std::move(name));
    label.SetCaption(std::string(caption));
    // The width is one cell for each byte of the caption, which fits texts with one byte per
    // character: "Rok (RRRR)" takes 10 cells from column 57 and ends before the box at 68.
    label.SetBounds(KpdCellX(column), KpdCellY(row), KpdCellX(static_cast<int>(caption.size())), forms::kCellHeight);
}

void TfnastaveniKPD::FormActivate() {
    const std::string file = DataPath(kKpdSettingsFile);
    ComboBox1.SetText(ParGet(file, "mesz"));
    ComboBox2.SetText(ParGet(file, "rokz"));
    ComboBox3.SetText(ParGet(file, "mesk"));
    ComboBox4.SetText(ParGet(file, "rokk"));
    epracovnici.SetText(ParGet(file, "ukpd_pr"));
    esoc.SetText(ParGet(file, "ukpd_sp"));
    ezdr.SetText(ParGet(file, "ukpd_zp"));
    ComboBox1.SetFocus();
}

// A blank edit passes without a look at the chart, so an account may be left unset. On false the
// edit keeps its text.
bool TfnastaveniKPD::CheckEditAccount(forms::Edit &edit, std::string_view notFound) {
    std::string account = edit.Text();
    if (RemoveBlanks(account).empty()) return true;
    if (!InsistOnAccount(account, notFound)) return false;
    // The text differs when another account was chosen from the chart; the edit must take it over,
    // because FormCloseQuery writes what the edits hold.
    if (account != edit.Text()) edit.SetText(account);
    return true;
}

// The result is not used on leaving a field; it is FormCloseQuery that repeats the check and keeps
// the window open when it fails.
void TfnastaveniKPD::epracovniciExit() {
    CheckEditAccount(epracovnici, "Neexistující účet pro pracovníky. Vyberte z číselníku."_cp);
}

void TfnastaveniKPD::esocExit() {
    CheckEditAccount(esoc, "Neexistující účet pro sociální pojištění. Vyberte z číselníku."_cp);
}

void TfnastaveniKPD::ezdrExit() {
    CheckEditAccount(ezdr, "Neexistující účet pro zdravotní pojištění. Vyberte z číselníku."_cp);
}

// Returning true lets the window close, false keeps it open. No returns before any check, so even
// a faulty period can be abandoned. After Yes every check comes before the first ParSet, so a
// refusal leaves no part of the values written.
bool TfnastaveniKPD::FormCloseQuery() {
    if (!AskYesNo(20, 10, "Přepsat parametry ?"_cp)) return true;
    const std::string fault = KpdPeriodFault({ComboBox1.Text(), ComboBox2.Text(), ComboBox3.Text(), ComboBox4.Text()});
    if (!fault.empty()) {
        ShowMessage(fault);
        return false;
    }
    // An account the chart lacks is never written: the edit left by Esc has
    // not been checked yet.
    if (!CheckEditAccount(epracovnici, "Neexistující účet pro pracovníky. Vyberte z číselníku."_cp) ||
        !CheckEditAccount(esoc, "Neexistující účet pro sociální pojištění. Vyberte z číselníku."_cp) ||
        !CheckEditAccount(ezdr, "Neexistující účet pro zdravotní pojištění. Vyberte z číselníku."_cp))
        return false;
    const std::string file = DataPath(kKpdSettingsFile);
    // The period is kept without blanks around it: the closing builds the
    // archive name of the year table from the first month's text.
    ParSet(file, "mesz", CutBlanks(ComboBox1.Text()));
    ParSet(file, "rokz", CutBlanks(ComboBox2.Text()));
    ParSet(file, "mesk", CutBlanks(ComboBox3.Text()));
    ParSet(file, "rokk", CutBlanks(ComboBox4.Text()));
    ParSet(file, "ukpd_pr", epracovnici.Text());
    ParSet(file, "ukpd_sp", esoc.Text());
    ParSet(file, "ukpd_zp", ezdr.Text());
    // Other stations and the closing read the file: it is written now, not
    // when the program ends.
    ParFlush();
    return true;
}

TfnastaveniKPD &fnastaveniKPD() {
    // Built on the first call and reused afterwards, so the controls keep their last texts between
    // showings until FormActivate replaces them from the file.
    static TfnastaveniKPD window;
    return window;
}

void InstallWorkingTimeSettings() {
    // Registering does not build the window; that happens when the entry is first called.
    Modules().Register(handover::kWorkingTimeSettings, [] { fnastaveniKPD().ShowModal(); });
}

}  // namespace zido

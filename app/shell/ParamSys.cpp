// The system parameters dialog: where each of its 24 fields is read from
// and written to, the corrections made on writing, the settings put into
// force at once, and the dialog's own keys (the print fonts, the printer
// types, the caption of the euro rate, the help).
#include "app/shell/ParamSys.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/common/ModuleRegistry.h"
#include "ui/base/Look.h"
#include "ui/pozri/Pozri_.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/UprFontu.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

// Where a field's value lives.
enum class Source {
    kJob,         // the station's "master.job"
    kAccounting,  // "UCPARAM.DTA" of the working folder
    kDataAccounting,  // "UCPARAM.DTA" of the data folder
    kWindows,     // "par\okna2.par"
    kNone,        // the print-font button and the default printer
};

enum class Align { kLeft, kRight };

struct SystemField {
    std::string_view caption;  // empty for the euro rate, whose caption follows fields 1 and 2
    int width;
    Source source;
    std::string_view key;
    Align align;
};

constexpr std::string_view kAccountingFile = "UCPARAM.DTA";
constexpr std::string_view kSystemFile = "sys.par";

// The fields in their order (index 0 is field 1).
constexpr std::array<SystemField, kSystemParameterFields> kFields = {{
    {"                         Měna "_cpv, 4, Source::kJob, "MENA", Align::kLeft},
    {"Přepočítávat na měnu          "_cpv, 3, Source::kAccounting, "MenaEU", Align::kLeft},
    {"", 14, Source::kAccounting, "KursEU", Align::kLeft},
    {"         DPH základní sazba % "_cpv, 4, Source::kJob, "DAN2", Align::kLeft},
    {"          DPH snížená sazba % "_cpv, 4, Source::kJob, "DAN1", Align::kLeft},
    {"    DPH druhá snížená sazba % "_cpv, 4, Source::kJob, "DAN3", Align::kLeft},
    {"          Délka stránky řádků "_cpv, 3, Source::kJob, "LIMRAD", Align::kLeft},
    {"           Levý okraj stránky "_cpv, 3, Source::kJob, "TAB", Align::kLeft},
    {"          Horní okraj stránky "_cpv, 2, Source::kJob, "TOPLIST", Align::kLeft},
    {"     Výpočet DPH (nahoru nic) "_cpv, 4, Source::kJob, "DAN_DOLU", Align::kLeft},
    {"                          LPT "_cpv, 1, Source::kJob, "LPT", Align::kLeft},
    {" Odstránkování na konci tisku "_cpv, 1, Source::kJob, "F10FF", Align::kLeft},
    {">  Úprava vel. fontu pro tisk "_cpv, 4, Source::kNone, "", Align::kLeft},
    {"> Tiskárna pro DOSovské tisky "_cpv, 8, Source::kJob, "TISKARNA", Align::kLeft},
    {"Diakritika LPT \"K\",\"L\",\" \",\"N\"", 1, Source::kJob, "DIAKTISK", Align::kLeft},
    {"DPH účtovat dle údajů o firmě "_cpv, 1, Source::kJob, "FMA343", Align::kLeft},
    {"Výška písmen                  "_cpv, 3, Source::kWindows, "Vyska pismen", Align::kLeft},
    {"Šířka písmen                  "_cpv, 3, Source::kWindows, "Sirka pismen", Align::kLeft},
    {"Tisky začínat novou stránkou  "_cpv, 1, Source::kJob, "NovyList", Align::kLeft},
    {"Kontr. stř. jen u úč.tř. 5 a 6"_cpv, 1, Source::kDataAccounting, "Kontr56", Align::kLeft},
    {"Účetní rok pro kontrolu       "_cpv, 2, Source::kAccounting, "UcRok", Align::kRight},
    {"Účetní období pro kontrolu    "_cpv, 2, Source::kAccounting, "UcObd", Align::kRight},
    {"Odstranit problém tisků       "_cpv, 1, Source::kWindows, "CencTisk", Align::kLeft},
    {"Vybrana tiskárna pro ORBENU   "_cpv, 1, Source::kNone, "TiskDefault", Align::kLeft},
}};

const SystemField& FieldOf(int field) { return kFields[static_cast<std::size_t>(field - 1)]; }

// The letter size of the windows when none is kept, the least kept and
// what a smaller one is raised to.
constexpr std::string_view kDefaultLetterHeight = " 15";
constexpr std::string_view kDefaultLetterWidth = "  8";
constexpr int kLeastLetterHeight = 15;
constexpr int kLeastLetterWidth = 6;
constexpr std::string_view kRaisedLetterHeight = " 15";
constexpr std::string_view kRaisedLetterWidth = "  6";
// Lines of a report page when the length given is below 1.
constexpr std::string_view kDefaultPageLength = "64 ";

// The printer types offered: the program folder's files, at most 20.
constexpr int kPrinterTypeWidth = 13;
constexpr int kMostPrinterTypes = 20;

// The place of the dialog in character cells and its colours.
constexpr int kLeft = 10, kTop = 2, kRight = 62, kBottom = 28;
constexpr int kLabelColumn = 1;
constexpr forms::Colour kPaper = 0xFFF0E0;
constexpr forms::Colour kInk = 0x000000;
// Pixels between a label and its field.
constexpr int kLabelGap = 10;

std::string First(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

// A value in a field of its width: blanks added or characters cut, on
// the right or, for the right-aligned fields, on the left.
std::string Fitted(std::string_view value, int width, Align align) {
    const auto w = static_cast<std::size_t>(width);
    if (align == Align::kRight) {
        std::string text = First(CutBlanksRight(value), w);
        return std::string(w - text.size(), ' ') + text;
    }
    std::string text = First(value, w);
    text.resize(w, ' ');
    return text;
}

std::string Read(const SystemField& f) {
    switch (f.source) {
        case Source::kJob: return JobGet(f.key);
        case Source::kAccounting: return ParGet(kAccountingFile, f.key);
        case Source::kDataAccounting: return ParGet(DataPath(kAccountingFile), f.key);
        case Source::kWindows: return ParGet(kWindowKeyFile, f.key);
        case Source::kNone: break;
    }
    return {};
}

void Write(const SystemField& f, std::string_view value) {
    switch (f.source) {
        case Source::kJob: JobSet(f.key, value); break;
        case Source::kAccounting: ParSet(kAccountingFile, f.key, value); break;
        case Source::kDataAccounting: ParSet(DataPath(kAccountingFile), f.key, value); break;
        case Source::kWindows: ParSet(kWindowKeyFile, f.key, value); break;
        case Source::kNone: break;
    }
}

// A switch of the settings: on when the value, upper-cased and without
// trailing blanks, is "A".
bool SwitchOn(std::string_view value) { return UpperCz(CutBlanksRight(value)) == "A"; }

// The settings that follow the stored values at once, by the rules of the
// start-up, so that they are what the next start would make of them.
void PutIntoForce(const std::vector<std::string>& stored) {
    auto v = [&stored](int field) -> const std::string& { return stored[static_cast<std::size_t>(field - 1)]; };
    StationSettings s = Settings();

    s.CurrencyCode = First(CutBlanksRight(v(kSysCurrency)), 3);
    if (s.CurrencyCode.empty()) s.CurrencyCode = "CZK";
    s.CurrencyCode.resize(3, ' ');
    s.EuroCurrencyCode = First(v(kSysEuroCode), 3);
    s.EuroRate = Real48(StrToFloatLoose(v(kSysEuroRate)));
    SetVatRate(s, 0, StrToFloatLoose(v(kSysVatSecondReduced)));
    SetVatRate(s, 1, StrToFloatLoose(v(kSysVatReduced)));
    SetVatRate(s, 2, StrToFloatLoose(v(kSysVatBasic)));
    s.Tab = StrToIntLoose(v(kSysLeftMargin));
    s.PageLines = static_cast<std::int16_t>(StrToIntLoose(v(kSysPageLines)));
    if (s.PageLines == 0) s.PageLines = 64;
    s.VatByCompany = SwitchOn(v(kSysVatByCompany));
    s.NovyList = SwitchOn(v(kSysNewPage));
    s.AccountingYear = First(RemoveBlanks(v(kSysAccountingYear)), 2);
    s.AccountingPeriod = First(RemoveBlanks(v(kSysAccountingPeriod)), 2);
    s.PrintWorkaround = SwitchOn(v(kSysPrintWorkaround));

    UpdateSettings(s);
}

}  // namespace

std::string StoredPageLength(std::string_view text) {
    return StrToIntLoose(text) < 1 ? std::string(kDefaultPageLength) : std::string(text);
}

std::string StoredVatRounding(std::string_view text) { return CutBlanks(text).empty() ? std::string() : "DOLU"; }

std::string StoredLetterHeight(std::string_view text) {
    return StrToIntLoose(text) < kLeastLetterHeight ? std::string(kRaisedLetterHeight) : std::string(text);
}

std::string StoredLetterWidth(std::string_view text) {
    return StrToIntLoose(text) < kLeastLetterWidth ? std::string(kRaisedLetterWidth) : std::string(text);
}

std::string EuroRateCaption(std::string_view euroCode, std::string_view currency) {
    return "Kurs " + CutBlanks(euroCode) + " k " + CutBlanks(currency);
}

std::vector<std::string> PrinterTypes() {
    std::vector<std::string> names = ListFiles(ProgPath("\\2\\*.dst"), kPrinterTypeWidth, kMostPrinterTypes);
    for (std::string& name : names) name = name.substr(0, name.find('.'));
    return names;
}

std::vector<std::string> ReadSystemParameters() {
    std::vector<std::string> values;
    values.reserve(kFields.size());
    for (int i = 1; i <= kSystemParameterFields; ++i) {
        const SystemField& f = FieldOf(i);
        std::string value = Read(f);
        if (i == kSysLetterHeight && value.empty()) value = kDefaultLetterHeight;
        if (i == kSysLetterWidth && value.empty()) value = kDefaultLetterWidth;
        if (i == kSysPrintWorkaround) value = UpperCz(value);
        values.push_back(Fitted(value, f.width, f.align));
    }
    return values;
}

void StoreSystemParameters(const std::vector<std::string>& values) {
    std::vector<std::string> stored(values.begin(), values.end());
    stored.resize(kFields.size());
    auto v = [&stored](int field) -> std::string& { return stored[static_cast<std::size_t>(field - 1)]; };
    v(kSysPageLines) = StoredPageLength(v(kSysPageLines));
    v(kSysVatRounding) = StoredVatRounding(v(kSysVatRounding));
    v(kSysLetterHeight) = StoredLetterHeight(v(kSysLetterHeight));
    v(kSysLetterWidth) = StoredLetterWidth(v(kSysLetterWidth));
    // The switches are stored as they are read, so that what the dialog
    // shows and the setting in force agree.
    v(kSysNewPage) = UpperCz(v(kSysNewPage));
    v(kSysCentreCheck) = UpperCz(v(kSysCentreCheck));
    v(kSysPrintWorkaround) = UpperCz(v(kSysPrintWorkaround));

    for (int i = 1; i <= kSystemParameterFields; ++i) Write(FieldOf(i), v(i));
    // The printer chosen for the program's prints is forgotten: the
    // station's own default printer holds again.
    ParSet(kSystemFile, FieldOf(kSysDefaultPrinter).key, "");
    PutIntoForce(stored);
}

// ---------------------------------------------------------------------------
// The dialog.

TfParSys::TfParSys() : TfOkno("fParSys") {}

void TfParSys::Setup() {
    const std::vector<std::string> values = ReadSystemParameters();
    AllocateFields(kSystemParameterFields);
    for (int i = 1; i <= kSystemParameterFields; ++i) {
        const SystemField& f = FieldOf(i);
        std::string caption(f.caption);
        int column = kLabelColumn;
        if (i == kSysEuroRate) {
            // Right-aligned with the other captions, which are all 30 long.
            caption = EuroRateCaption(values[kSysEuroCode - 1], values[kSysCurrency - 1]);
            column = std::max(1, kLabelColumn + static_cast<int>(kEntryLabelCapacity) - static_cast<int>(caption.size()));
        }
        const std::string_view mask = f.align == Align::kRight ? "Y" : " ";
        DefineEntryField(Fields[static_cast<std::size_t>(i)], caption, column, i, mask, values[static_cast<std::size_t>(i - 1)],
                         0, 0, "");
        FieldState[static_cast<std::size_t>(i)] = 1;
    }
    TfOkno::Setup(" Parametry systému "_cp, " F2=zápis parametrů  >Enter-Výběr varianty  ESC=ven "_cp, kLeft, kTop,
                  kRight, kBottom, kPaper, kInk);
}

void TfParSys::Finish() {
    TfOkno::Finish();
    std::vector<std::string> values;
    values.reserve(kFields.size());
    for (int i = 1; i <= kSystemParameterFields && i <= GetFieldCount(); ++i) values.push_back(Field(i).Value);
    if (static_cast<int>(values.size()) < kSystemParameterFields) return;
    StoreSystemParameters(values);
}

void TfParSys::FieldAccepted(int field, std::string& text) {
    if (field == kSysPrintFonts) {
        fFontyTisky().ShowModal();
    } else if (field == kSysDosPrinter) {
        const std::vector<std::string> types = PrinterTypes();
        if (types.empty()) return;
        const int chosen = ChooseFromList(10, 10, NoHelp, types, "Typ tiskárny"_cp);
        if (chosen >= 1 && chosen <= static_cast<int>(types.size()))
            text = Fitted(types[static_cast<std::size_t>(chosen - 1)], FieldOf(field).width, Align::kLeft);
    }
}

void TfParSys::FieldExit(int field, std::string& text) {
    TfOkno::FieldExit(field, text);
    if (field == kSysCurrency || field == kSysEuroCode) ShowRateCaption(field, text);
    if (field == kSysVatRounding) text = Fitted(StoredVatRounding(text), FieldOf(field).width, Align::kLeft);
}

void TfParSys::ShowRateCaption(int field, const std::string& text) {
    auto now = [&](int i) { return i == field ? text : EditText(i); };
    if (forms::Label* euro = FieldLabel(kSysEuroCode)) euro->SetCaption(std::string(FieldOf(kSysEuroCode).caption));

    const std::string caption = EuroRateCaption(now(kSysEuroCode), now(kSysCurrency));
    Fields[kSysEuroRate].Label = caption.substr(0, kEntryLabelCapacity);
    forms::Label* label = FieldLabel(kSysEuroRate);
    forms::Edit* edit = FieldEdit(kSysEuroRate);
    if (!label || !edit) return;
    label->SetCaption(Fields[kSysEuroRate].Label);
    // The caption keeps its right edge at the field, as it was laid out.
    const double s = DisplayScale();
    int width = static_cast<int>(std::trunc(s * static_cast<double>(Fields[kSysEuroRate].Label.size()) * GetCellWidth()));
    if (width == GetCellWidth()) width = 2 * GetCellWidth();
    label->SetBounds(edit->Left() - kLabelGap - width, label->Top(), width, label->Height());
}

void TfParSys::Help(int) {
    if (const auto* show = Modules().Find(handover::kShowHelpTopic)) (*show)(kSystemParametersHelp.file, kSystemParametersHelp.topic);
    else ShowNotAvailable("Nápověda"_cp);
}

TfParSys& fParSys() {
    static TfParSys dialog;
    return dialog;
}

void InstallSystemParameters() {
    Modules().Register(handover::kSystemParameters, [] {
        TfParSys& dialog = fParSys();
        dialog.Setup();
        dialog.ShowModal();
        dialog.Finish();
    });
}

}  // namespace zido

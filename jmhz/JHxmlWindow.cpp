// The report builder's tool window "Tvorba JH XML": its buttons, laid out
// in three columns, and their work. The builds themselves are the
// builder's (JHxml.cpp, Registration.cpp); the windows shown are the item
// lists, the concept list, the extended items, the employee pick list, the
// addenda and the code tables, each opened, shown and finished here.
#include <array>
#include <string>
#include <string_view>

#include "employees/pr_rol.h"
#include "jmhz/JHcis.h"
#include "jmhz/JHvyk2.h"
#include "jmhz/JHxml.h"
#include "jmhz/ItemList.h"
#include "jmhz/PrDod.h"
#include "jmhz/ProgramTables.h"
#include "jmhz/Relat.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/ReplaceQuestion.h"

namespace zido {

namespace {

// The program folder's sample of registration items.
constexpr std::string_view kJhSampleFile = "\\mz8\\JMHZ\\JHPrVzor.dta";
// The build's outputs in the data folder's "JH" folder.
constexpr std::string_view kJhReportOutput = "\\JH\\VYKAZ.xml";
constexpr std::string_view kJhReportOutput2 = "\\jh\\Vykaz.XML";
constexpr std::string_view kJhRegistrationOutput = "\\JH\\PRIHLASKA.XML";
// The extended items: the button's own in the data folder, the monthly
// report's in the working folder.
constexpr std::string_view kJhExtendedFile = "JHvyk.dta";
constexpr std::string_view kJhReportExtendedFile = "JHVYK1.dta";

// Three columns of buttons, one row high, a row apart.
constexpr int kJhColumns[] = {8, 216, 424};
constexpr int kJhButtonWidth = 192;
constexpr int kJhRowStep = 2 * forms::kCellHeight;
constexpr int kJhTop = forms::kCellHeight;

std::string JhSwitchCaption(std::string_view name, bool on) { return std::string(name) + (on ? " ANO" : " NE"); }

// The item file chosen, or nothing.
std::optional<std::string> JhChooseItems(std::string_view caption, std::string_view mask) {
    return ChooseFile(caption, DataPath(mask));
}

// A list window over a file, shown until it is left and finished.
template <class List>
void JhShowList(List& list) {
    list.ShowModal();
    list.Finish();
}

// Whether a file is a yearly item file ("JHRZD<yyyy>.DTA"), which has the
// window of its own beside the month's.
bool JhYearFile(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::string name = UpperCz(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
    return name.starts_with("JHRZD");
}

}  // namespace

std::string TabsToBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out.append(8, ' ');
        else
            out.push_back(c);
    }
    return out;
}

TfJHXML::TfJHXML() : Form("fJHXML") {
    SetCaption("Tvorba JH XML");
    SetBounds(0, 0, 80 * forms::kCellWidth, 18 * forms::kCellHeight);
    CloseOnEscape(*this);
    struct JhButton {
        std::string_view name;
        std::string_view caption;
        void (TfJHXML::*action)();
    };
    // Column by column, top to bottom; the switches and the caption's
    // number are set apart below.
    static constexpr std::array<std::array<JhButton, 7>, 3> kButtons{{
        {{{"bJHvyk", "JHvyk", &TfJHXML::ShowItemFile},
          {"bPrihlRozni", "Prihl rozni", &TfJHXML::ShowRegistrationItems},
          {"bVzorPrihl", "Vzor Prihl (MZ8)", &TfJHXML::ShowRegistrationSample},
          {"bJHcis", "JHCIS", &TfJHXML::ShowConcepts},
          {"bZebriky", "", nullptr},
          {"bPoznamky", "", nullptr},
          {"bTabelatory", "Odstraň Tabelátory"_cpv, &TfJHXML::RemoveTabs}}},
        {{{"bJHvykJHvyk2", "JHvyk -> JHvyk2", &TfJHXML::BuildExtendedItemsFile},
          {"bJHvyk2", "JHvyk2", &TfJHXML::ShowExtendedItems},
          {"bJHvyk2Xml", "JHvyk2 -> Xml", nullptr},
          {"bVykazXml", "Vykaz do XML", nullptr},
          {"bPrihXml", "Prih do XML", &TfJHXML::BuildRegistrationFile},
          {"bPrac", "Prac", &TfJHXML::ShowEmployees},
          {"bPRdod", "PRdod", &TfJHXML::ShowAddenda}}},
        {{{"bRelat", "Relat", nullptr},
          {"bProfese", "Profese", nullptr},
          {"bFinUrady", "FinUrady", nullptr},
          {"bELDP", "ELDP", nullptr},
          {"", "", nullptr},
          {"bMasterMatrice", "MasterMatrice", &TfJHXML::SetMasterCaption},
          {"", "", nullptr}}},
    }};
    for (std::size_t col = 0; col < kButtons.size(); ++col) {
        for (std::size_t row = 0; row < kButtons[col].size(); ++row) {
            const JhButton& button = kButtons[col][row];
            if (button.name.empty()) continue;
            forms::Button& b = Add<forms::Button>(std::string(button.name));
            b.SetCaption(std::string(button.caption));
            b.SetBounds(kJhColumns[col], kJhTop + static_cast<int>(row) * kJhRowStep, kJhButtonWidth,
                        forms::kCellHeight);
            if (button.action) b.OnClick([this, action = button.action] { (this->*action)(); });
            if (button.name == "bZebriky") placeholders_ = &b;
            if (button.name == "bPoznamky") comments_ = &b;
            if (button.name == "bMasterMatrice") master_ = &b;
        }
    }
    placeholders_->OnClick([this] {
        keepPlaceholders = !keepPlaceholders;
        BeforeShow();
    });
    comments_->OnClick([this] {
        keepComments = !keepComments;
        BeforeShow();
    });
    Find<forms::Button>("bJHvyk2Xml")->OnClick([this] { BuildReportInto(kJhReportOutput); });
    Find<forms::Button>("bVykazXml")->OnClick([this] { BuildReportInto(kJhReportOutput2); });
    const std::pair<std::string_view, std::string_view> tables[] = {{"bRelat", kRelationsTable},
                                                                     {"bProfese", kOccupationsTable},
                                                                     {"bFinUrady", kTaxOfficesTable},
                                                                     {"bELDP", kEldpCodesTable}};
    for (const auto& [button, table] : tables)
        Find<forms::Button>(std::string(button))->OnClick([table] { PickTableCode(table); });
    // The number the caption takes, in the free place above its button.
    master_number_ = &Add<forms::Edit>("Edit1");
    master_number_->SetBounds(kJhColumns[2], kJhTop + 4 * kJhRowStep, kJhButtonWidth, forms::kCellHeight);
    // A field with its value in sight (an empty one would not be seen on
    // the window's paper).
    master_number_->SetText("0");
    BeforeShow();
}

void TfJHXML::BeforeShow() {
    placeholders_->SetCaption(JhSwitchCaption("Žebříky"_cp, keepPlaceholders));
    comments_->SetCaption(JhSwitchCaption("Poznámky"_cp, keepComments));
}

void TfJHXML::ShowFailure(const Status& status) {
    if (!status && !status.error().empty()) ShowMessage(status.error());
}

void TfJHXML::ShowItemFile() {
    const std::optional<std::string> items = JhChooseItems("Urči výkaz JHvyk.dta"_cp, "JHVYK????.dta");
    if (!items) return;
    // A yearly file of the tax settlement has the window of its own.
    TfJmhzItemList& list = JhYearFile(*items) ? fJHvykX() : fJHvyk();
    list.OpenItems("=" + *items);
    JhShowList(list);
}

void TfJHXML::ShowConcepts() {
    TfJHcis& concepts = fJHcis();
    if (const Status opened = concepts.OpenConcepts(); !opened) {
        ShowMessage(opened.error());
        return;
    }
    JhShowList(concepts);
}

void TfJHXML::ShowRegistrationItems() {
    const std::optional<std::string> items = JhChooseItems("Urči soubor prihl"_cp, "JHPrihl*.dta");
    if (!items) return;
    fJHvyk().OpenItems("=" + *items);
    JhShowList(fJHvyk());
}

void TfJHXML::ShowRegistrationSample() {
    const std::string sample = ProgPath(kJhSampleFile);
    DeliverProgramTable(kJmhzItemFields, sample);
    fJHvyk().OpenItems("=" + sample);
    JhShowList(fJHvyk());
}

void TfJHXML::BuildExtendedItemsFile() {
    const std::optional<std::string> path = JhChooseItems("Urči výkaz JHvyk.dta"_cp, "JHVYK????.dta");
    if (!path) return;
    fpr_rol().OpenList("pr2000.dta");
    JhShowList(fpr_rol());
    Result<tJmhzConcepts> concepts = ReadJmhzConcepts();
    if (!concepts) {
        ShowFailure(concepts.status());
        return;
    }
    std::vector<tJmhzItemEx> extended;
    {
        tJmhzItemStore store;
        if (const Status opened = store.OpenItems(*path); !opened) {
            ShowFailure(opened);
            return;
        }
        extended = ExtendJmhzItems(store.Items(), concepts.value(), ReadJmhzPersons(), left_out_);
    }
    const std::string target = DataPath(kJhExtendedFile);
    if (const int rc = WriteWholeFile(target, std::string_view(reinterpret_cast<const char*>(extended.data()),
                                                               extended.size() * sizeof(tJmhzItemEx)));
        rc != 0) {
        ShowMessage("Nelze zapsat soubor "_cp + target + " (chyba " + std::to_string(rc) + ")");
        return;
    }
    if (!left_out_.empty()) {
        std::string list;
        for (const std::string& e : left_out_) list += " " + e;
        ShowMessage("Položky osobních čísel, která nejsou v kmeni, nejsou v rozšířených položkách:"_cp + list);
    }
    fJHvyk2().OpenItems("=" + target);
    JhShowList(fJHvyk2());
}

void TfJHXML::ShowExtendedItems() {
    fJHvyk2().OpenItems("=" + ProgramCurrentFolder() + std::string(kJhReportExtendedFile));
    JhShowList(fJHvyk2());
}

void TfJHXML::BuildReportInto(std::string_view output) {
    const std::optional<std::string> items = JhChooseItems("Urči výkaz JHvyk.dta"_cp, "JHVYK????.dta");
    if (!items) return;
    const std::string target = DataPath(output);
    ForceFolders(target);
    if (!MayReplaceFiles({target, JmhzArchiveName(target)})) return;
    ShowFailure(BuildMonthlyReport(*items, target));
}

void TfJHXML::BuildRegistrationFile() {
    // The chooser offers the registrations of the employment notices; Esc
    // in it builds nothing.
    const std::optional<std::string> items = JhChooseItems("Urči soubor prihl"_cp, "JHprihl.dta");
    if (!items) return;
    const std::string target = DataPath(kJhRegistrationOutput);
    ForceFolders(target);
    if (!MayReplaceFiles({target, JmhzArchiveName(target)})) return;
    const Status built = BuildRegistration(*items, target);
    if (built) ShowMessage("Přihláška "_cp + target + " je hotová"_cp);
    ShowFailure(built);
}

void TfJHXML::RemoveTabs() {
    const std::optional<std::string> path = ChooseFile("Urči Matrici"_cp, ProgPath("\\mz8\\jmhz\\*.MAT"));
    if (!path) return;
    std::string text;
    if (const int rc = ReadWholeFile(*path, text); rc != 0) {
        ShowMessage("Nelze číst soubor "_cp + *path + " (chyba " + std::to_string(rc) + ")");
        return;
    }
    // The whole template replaced at once, never half written.
    if (const int rc = WriteWholeFile(*path, TabsToBlanks(text)); rc != 0)
        ShowMessage("Nelze zapsat soubor "_cp + *path + " (chyba " + std::to_string(rc) + ")");
}

void TfJHXML::ShowEmployees() {
    fpr_rol().OpenList("pr2000.dta");
    JhShowList(fpr_rol());
}

void TfJHXML::ShowAddenda() {
    fPrDod().OpenAddenda();
    JhShowList(fPrDod());
}

void TfJHXML::SetMasterCaption() {
    const double number = StrToFloatLoose(master_number_->Text());
    SetCaption(FormatNumOf("#########", number));
    master_->SetCaption(FormatNumOf("######.##", static_cast<long double>(static_cast<long long>(number + 0.999999))));
}

}  // namespace zido

#include "tax/MZPROHL.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "platform/os/end_request.h"
#include "registers/Splitters.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/ChosenYear.h"
#include "tax/SettlementSupplements.h"
#include "tax/SettlementYear.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

namespace {

constexpr int kDeclarationWidth = 794, kDeclarationHeight = 1123;
constexpr int kDeclarationBoxHeight = 16;
constexpr int kOwnButtonLeft = 600;
// A button's width below its caption's: the page widens it to the caption.
constexpr int kFaceWidth = 1;

// A box of a declaration page: its name, left edge, top and width.
struct DeclarationBox {
    const char* name;
    int left, top, width;
};

constexpr DeclarationBox kFirstPageBoxes[] = {
    {"erok", 560, 96, 60},          {"exxx", 700, 96, 40},           {"eprijm", 40, 190, 300},
    {"ejm", 360, 190, 250},         {"erc", 630, 190, 130},          {"eadr1", 40, 236, 450},
    {"eadr2", 500, 236, 260},       {"enerez_nar", 40, 300, 120},    {"enerez_dokl", 180, 300, 200},
    {"enerez_ident", 400, 300, 150}, {"enerez_statdokl", 570, 300, 90}, {"enerez_stat", 680, 300, 90},
    {"efirma", 40, 362, 450},       {"eadrfirmy", 40, 388, 720},     {"eslevapopl", 60, 452, 20},
    {"eslevainv", 60, 478, 20},     {"eslevapinv", 60, 504, 20},     {"eslevaztp", 60, 530, 20},
    {"eyyy", 700, 562, 30},
};
// The children's rows of the first page: a column's name without the row,
// its left edge and width.
constexpr DeclarationBox kFirstPageChildColumns[] = {
    {"edj", 40, 0, 150}, {"edp", 200, 0, 150}, {"erc", 360, 0, 110}, {"eu", 480, 0, 80},
    {"eztp", 570, 0, 30}, {"ez", 610, 0, 20},  {"edod", 640, 0, 70},
};
constexpr int kFirstPageChildTop = 640, kChildRowPitch = 28;

constexpr DeclarationBox kSecondPageBoxes[] = {
    {"eano", 60, 120, 20},      {"ene", 140, 120, 20},     {"ejm", 40, 170, 200},
    {"eprijm", 260, 170, 250},  {"erc", 530, 170, 130},    {"eadr", 40, 210, 720},
    {"eupl", 40, 250, 40},      {"ezam", 100, 250, 30},    {"ezamest", 40, 290, 400},
    {"ezamestadr", 40, 320, 720},
};
constexpr DeclarationBox kSecondPageOtherRows[] = {{"ezm", 40, 0, 150}, {"em", 220, 0, 150}};
constexpr int kSecondPageOtherTop = 380, kSecondPageRowPitch = 26;
constexpr DeclarationBox kSecondPageChildColumns[] = {
    {"edj", 40, 0, 140}, {"edp", 190, 0, 140}, {"erc", 340, 0, 110},
    {"eu", 460, 0, 110}, {"eztp", 580, 0, 40}, {"ez", 630, 0, 60},
};
constexpr int kSecondPageChildTop = 560;

// What the boxes of the declaration hold, as the form says it where the
// program fills them; the rows are made from their columns below.
constexpr BoxMeaning kFirstPageMeanings[] = {
    {"erok", "zdaňovací období (rok)"_cpv},
    {"exxx", "pole vpravo od zdaňovacího období; program je nevyplňuje"_cpv},
    {"eprijm", "poplatník: příjmení"_cpv},
    {"ejm", "poplatník: jméno"_cpv},
    {"erc", "poplatník: rodné číslo"_cpv},
    {"eadr1", "bydliště poplatníka: ulice a číslo"_cpv},
    {"eadr2", "bydliště poplatníka: PSČ a obec"_cpv},
    {"enerez_nar", "nerezident: datum narození"_cpv, BoxKind::kDottedDate},
    {"enerez_dokl", "nerezident: číslo dokladu totožnosti"_cpv},
    {"enerez_ident", "nerezident: daňové identifikační číslo ve státě rezidence"_cpv},
    {"enerez_statdokl", "nerezident: stát, který doklad vydal"_cpv},
    {"enerez_stat", "nerezident: stát daňové rezidence"_cpv},
    {"efirma", "zaměstnavatel (plátce daně): název"_cpv},
    {"eadrfirmy", "zaměstnavatel (plátce daně): adresa"_cpv},
    {"eslevapopl", "sleva na poplatníka (X)"_cpv},
    {"eslevainv", "sleva na invaliditu 1. nebo 2. stupně (X)"_cpv},
    {"eslevapinv", "sleva na invaliditu 3. stupně (X)"_cpv},
    {"eslevaztp", "sleva na držitele průkazu ZTP/P (X)"_cpv},
    {"eyyy", "pole vpravo pod slevami na dani; program je nevyplňuje"_cpv},
};
// The children's rows of the first page: "edj1" and so on. A child's name
// is split as the record keeps it, the surname first; the columns after
// the birth number are those of the form's table of children.
constexpr BoxMeaning kChildColumnMeanings[] = {
    {"edj", "příjmení (1. slovo jména)"_cpv},
    {"edp", "jméno (2. slovo jména)"_cpv},
    {"erc", "rodné číslo"_cpv},
    {"eu", "uplatňuji nárok ve výši na (1., 2., 3. a další dítě)"_cpv},
    {"eztp", "dítě je držitelem průkazu ZTP/P (X)"_cpv},
    {"ez", "zletilé dítě (X)"_cpv},
    {"edod", "dodatečně za kalendářní měsíce"_cpv},
};
// The children's rows of the second page, which the user fills.
constexpr BoxMeaning kSecondPageChildMeanings[] = {
    {"edj", "příjmení"_cpv},
    {"edp", "jméno"_cpv},
    {"erc", "rodné číslo"_cpv},
    {"eu", "4. sloupec tabulky dětí; program jej nevyplňuje"_cpv},
    {"eztp", "5. sloupec tabulky dětí; program jej nevyplňuje"_cpv},
    {"ez", "6. sloupec tabulky dětí; program jej nevyplňuje"_cpv},
};
constexpr BoxMeaning kSecondPageMeanings[] = {
    {"eano", "otázka tiskopisu na druhého z poplatníků: ano (X)"_cpv},
    {"ene", "otázka tiskopisu na druhého z poplatníků: ne (X)"_cpv},
    {"ejm", "druhý z poplatníků: příjmení (1. slovo jména)"_cpv},
    {"eprijm", "druhý z poplatníků: jméno (2. slovo jména)"_cpv},
    {"erc", "druhý z poplatníků: rodné číslo"_cpv},
    {"eadr", "druhý z poplatníků: bydliště"_cpv},
    {"eupl", "pole pod bydlištěm druhého z poplatníků; program je nevyplňuje"_cpv},
    {"ezam", "pole vpravo od eupl; program je nevyplňuje"_cpv},
    {"ezamest", "zaměstnavatel druhého z poplatníků: název"_cpv},
    {"ezamestadr", "zaměstnavatel druhého z poplatníků: adresa"_cpv},
};
constexpr BoxMeaning kSecondPageOtherMeanings[] = {
    {"ezm", "1. sloupec tabulky druhého z poplatníků; program jej nevyplňuje"_cpv},
    {"em", "2. sloupec tabulky druhého z poplatníků; program jej nevyplňuje"_cpv},
};

// The years the declaration is asked for: four digits of this century.
constexpr int kFirstDeclarationYear = 2000, kLastDeclarationYear = 2099;

std::string Row(const char* column, int n) { return column + std::to_string(n); }

// The meanings of rows of boxes: the column's name and the row's number,
// the meaning after the row's word and number ("dítě 2: rodné číslo").
void ExplainRows(TfFormPage& page, std::span<const BoxMeaning> columns, std::string_view row) {
    for (int n = 1; n <= 5; ++n)
        for (const BoxMeaning& c : columns)
            page.SetBoxMeaning(Row(std::string(c.name).c_str(), n),
                               std::string(row) + " " + std::to_string(n) + ": " + std::string(c.meaning));
}

// A citizenship that is Czech: the declaration's non-resident part stays
// empty for it, as for no citizenship at all.
bool Resident(std::string_view citizenship) {
    const std::string c = UpperCz(StripDiacritics(RemoveBlanks(citizenship)));
    return c.empty() || c == "CZ" || c == "CR" || c == "CZE";
}

// A year of the dialog's answer: its number as "@@@@".
std::string YearText(int year) { return FormatNumZero("@@@@", Real48(static_cast<long double>(year))); }

bool YearHasData(std::string_view file) { return FileSizeRetry(DataPath(std::string(file))) > 0; }

}  // namespace

void ExplainDeclarationFirstPage(TfFormPage& page) {
    page.SetBoxMeanings(kFirstPageMeanings);
    ExplainRows(page, kChildColumnMeanings, "dítě"_cpv);
}

void TaxFormButtons(TfFormPage& page, std::string print) {
    const auto place = [](forms::Button& b, int left) { b.SetBounds(left, b.Top(), kFaceWidth, b.Height()); };
    page.Button1.SetCaption(std::move(print));
    page.Button3.SetCaption("Volba tiskárny"_cp);
    page.Button4.SetCaption("Nastav velikost tiskopisu");
    place(page.Button1, 8);
    place(page.Button3, 80);
    place(page.Button4, 216);
    page.bpismo.Hide();
    place(page.AddPrintWithoutImage(440, "Tisk do formuláře"_cp), 440);
}

bool AskTaxFormYear(std::string_view prompt) {
    // The year, offered as the processing period's.
    const int processingYear = StrToIntLoose(ReadStageForDisplay().year.view());
    const std::string offered = YearText(processingYear);
    int year = 0;
    for (;;) {
        if (os::EndRequested()) return false;
        const bool confirmed = AskValues(10, 10, NoHelp, {std::string(prompt), offered}, "VOLBA ROKU");
        // Left with Esc too: the year shown is taken.
        year = StrToIntLoose(DialogResults(1));
        if (year >= kFirstDeclarationYear && year <= kLastDeclarationYear) break;
        // A year the form cannot carry is asked again; left with Esc, the
        // module ends.
        ShowMessage("Chybný rok : "_cp + CutBlanks(DialogResults(1)));
        if (!confirmed) return false;
    }
    SetChosenYearContext(ChosenYearOf(year, processingYear, YearHasData).context);
    return true;
}

tCompany CheckTaxFormCompany() {
    TfMzFma& firm = fMzFma();
    firm.LoadCompany();
    firm.EditRecord();
    if (firm.GetRowCount() >= 1) firm.ReadRecord(1);
    const tCompany company = firm.Record();
    firm.Finish();
    return company;
}

std::string TaxFormCompanyAddress(const tCompany& c) {
    return CutBlanksRight(c.street.view()) + ", " + c.postCode.str() + " " + c.town.str();
}

PrintOutcome PrintTaxFormPage(const TfFormPage& page, std::string_view calibrationFile) {
    // The station's calibration as stored, at every print.
    int x = 0, y = 0;
    Real48 fx, fy;
    fRozmery().LoadDimensions(calibrationFile, x, y, fx, fy);
    return PrintFormImage(page, x, y, fx, fy);
}

void TaxFormCalibrationButton(TfFormPage& page, std::string_view calibrationFile) {
    page.Button4.OnClick([file = std::string(calibrationFile)] {
        int x = 0, y = 0;
        Real48 fx, fy;
        fRozmery().EditDimensions(file, x, y, fx, fy);
    });
}

void TaxFormFirstPageEscape(TfFormPage& first, bool& secondMarked, TfFormPage& (*secondPage)()) {
    first.OnKeyDown([&secondMarked, secondPage](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        // The second page comes up beside this one, once.
        TfFormPage& second = secondPage();
        secondMarked = false;
        if (second.Modal()) {
            second.Close();
            return;
        }
        second.Hide();
        second.Show();
    });
}

void TaxFormSecondPage(TfFormPage& second, TfFormPage& (*firstPage)()) {
    TaxFormButtons(second, "Tisk ");
    second.OnPrint([&second] { PrintClaimPage(second, "PRILOHA", kTaxFormWordFile); });
    // "Tisk " shows the picture again before it prints.
    second.Button1.OnClick([&second] {
        second.Image1.Show();
        second.Print();
    });
    second.Button4.OnClick([] { EditClaimPrintCalibration("PRILOHA", ShowPrintCalibrationHelp, kTaxFormWordFile); });
    second.OnKeyDown([&second, firstPage](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        key = 0;
        TfFormPage& first = firstPage();
        // While the first page is the modal one this ends the pair;
        // otherwise the first page comes back beside this one.
        if (first.Modal()) {
            first.Close();
            second.Hide();
            return;
        }
        first.Show();
    });
}

const std::vector<DeclarationKey>& DeclarationKeys() {
    static const std::vector<DeclarationKey> keys = [] {
        std::vector<DeclarationKey> k;
        for (const char* f : {"eprijm", "ejm", "erc", "eadr1", "eadr2", "enerez_nar", "enerez_dokl", "enerez_ident",
                              "enerez_statdokl", "enerez_stat", "eslevapopl", "eslevainv", "eslevapinv", "eslevaztp"})
            k.push_back({DeclarationPage::kFirst, f, f});
        for (int n = 1; n <= 5; ++n)
            for (const char* c : {"edj", "edp", "erc", "eu", "eztp", "ez", "edod"})
                k.push_back({DeclarationPage::kFirst, Row(c, n), Row(c, n)});
        const std::pair<const char*, const char*> second[] = {
            {"eano", "p2eAno"}, {"ene", "p2eNe"},    {"ejm", "p2ejm"},     {"eprijm", "p2eprijm"},
            {"erc", "p2erc"},   {"eadr", "p2adr"},   {"eupl", "p2eupl"},   {"ezam", "p2ezam"},
            {"ezamest", "p2ezamest"}, {"ezamestadr", "p2ezamestadr"},
        };
        for (const auto& [f, key] : second) k.push_back({DeclarationPage::kSecond, f, key});
        const std::pair<const char*, const char*> rows[] = {
            {"ezm", "p2ezm"}, {"em", "p2em"}, {"edj", "p2edj"}, {"edp", "p2edp"},
            {"erc", "p2rc"},  {"eu", "p2eu"}, {"eztp", "p2eZTP"}, {"ez", "p2ez"},
        };
        for (int n = 1; n <= 5; ++n)
            for (const auto& [f, key] : rows) k.push_back({DeclarationPage::kSecond, Row(f, n), Row(key, n)});
        return k;
    }();
    return keys;
}

std::string DeclarationBirthNo(const tEmployee& e) {
    const std::string suffix = e.birthNoSuffix.str();
    if (UpperCz(suffix).starts_with('X')) return e.assignedBirthNo.str().substr(0, 11);
    std::string date = e.birthDate.str();
    date.resize(8, ' ');
    std::string month = date.substr(2, 2);
    if (e.sex == 1 && month[0] >= '0' && month[0] <= '4') month[0] = static_cast<char>(month[0] + 5);
    return date.substr(6, 2) + month + date.substr(0, 2) + "/" + suffix;
}

std::string DeclarationAddressLine(const tEmployee& e) {
    const std::string street = e.street.str();
    const std::string number = CutBlanks(street);
    const bool houseNumberOnly = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
        return c >= '0' && c <= '9';
    }) && number.find_first_not_of('0') != std::string::npos;
    if (!houseNumberOnly) return street;
    return CutBlanksRight(e.town.view()) + " " + street;
}

// ---------------------------------------------------------------------------
// The first page.

TfMZPROHL::TfMZPROHL()
    : TfFormPage("fMZPROHL", "Prohlášení poplatníka daně z příjmů fyz.os.ze závislé činnosti"_cp, kDeclarationWidth,
                 kDeclarationHeight),
      bnactiulozene(AddButton("bnactiulozene", "Načti uložená data"_cp, kOwnButtonLeft, kFaceWidth)) {
    TaxFormButtons(*this, "Tisk");
    LayOut();
    ExplainDeclarationFirstPage(*this);
    OnPrint([this] { PrintPage(); });
    TaxFormCalibrationButton(*this, kDeclarationCalibrationFile);
    bnactiulozene.OnClick([this] { bnactiulozeneClick(); });
    TaxFormFirstPageEscape(*this, page2Marked_, [] () -> TfFormPage& { return fmzprohl2(); });
}

void TfMZPROHL::LayOut() {
    for (const DeclarationBox& b : kFirstPageBoxes) AddBox(b.name, b.left, b.top, b.width, kDeclarationBoxHeight);
    for (int n = 1; n <= 5; ++n)
        for (const DeclarationBox& c : kFirstPageChildColumns)
            AddBox(Row(c.name, n), c.left, kFirstPageChildTop + (n - 1) * kChildRowPitch, c.width,
                   kDeclarationBoxHeight);
}

PrintOutcome TfMZPROHL::PrintPage() { return PrintTaxFormPage(*this, kDeclarationCalibrationFile); }

void TfMZPROHL::FillCompany() {
    SetPageText(*this, "efirma", company_.companyName.str());
    SetPageText(*this, "eadrfirmy", TaxFormCompanyAddress(company_));
}

void TfMZPROHL::FillFromEmployee(const tEmployee& e) {
    personalNo_ = e.personalNo.str();
    Tfmzprohl2& second = fmzprohl2();
    auto one = [this](const char* name, std::string_view text) { SetPageText(*this, name, text); };
    auto two = [&second](const std::string& name, std::string_view text) { SetPageText(second, name, text); };

    one("erok", ChosenYear());
    FillCompany();
    const SplitNameParts name = SplitName(e.name.view());
    one("eprijm", name.surname);
    one("ejm", name.firstName);
    one("erc", DeclarationBirthNo(e));
    one("eadr1", DeclarationAddressLine(e));
    one("eadr2", (e.postCode.str() + " " + e.town.str()).substr(0, 31));
    if (!Resident(e.citizenship.view())) {
        // DD.MM.RRRR as the box takes it; a record without the date leaves
        // the box blank.
        one("enerez_nar", DdmmyyyyToDotted(e.birthDate.view()));
        one("enerez_dokl", e.passportNo.str());
        one("enerez_ident", std::string(9, ' '));
        one("enerez_statdokl", e.citizenship.str());
        one("enerez_stat", e.citizenship.str());
    } else {
        for (const char* f : {"enerez_nar", "enerez_dokl", "enerez_ident", "enerez_statdokl", "enerez_stat"}) one(f, " ");
    }
    one("eslevapopl", e.taxMethod == 1 ? " " : "X");
    const std::string capacity = e.reducedCapacity.str();
    one("eslevainv", capacity == "CI" ? "X" : " ");
    one("eslevapinv", capacity == "PI" ? "X" : " ");
    one("eslevaztp", capacity == "ZTP" ? "X" : " ");
    one("eyyy", "  ");
    const std::pair<const PStr<20>*, const PStr<11>*> children[] = {
        {&e.child1Name, &e.child1BirthNo}, {&e.child2Name, &e.child2BirthNo},
        {&e.child3Name, &e.child3BirthNo}, {&e.child4Name, &e.child4BirthNo},
    };
    for (int n = 1; n <= 5; ++n) {
        std::string first, second2, birthNo;
        if (n <= 4) {
            const std::string child = children[n - 1].first->str();
            if (child.starts_with('*') || child.starts_with('#')) {
                const SplitNameParts words = SplitChildName(child);
                first = words.surname;
                second2 = words.firstName;
                birthNo = children[n - 1].second->str();
            }
        }
        one(Row("edj", n).c_str(), first);
        one(Row("edp", n).c_str(), second2);
        one(Row("erc", n).c_str(), birthNo);
        one(Row("eu", n).c_str(), std::string(8, ' '));
        one(Row("eztp", n).c_str(), std::string(2, ' '));
        one(Row("ez", n).c_str(), std::string(1, ' '));
        one(Row("edod", n).c_str(), std::string(6, ' '));
    }

    // The second page: the other parent only when the form says there is one.
    two("ene", " ");
    if (!RemoveBlanks(PageText(second, "eano")).empty()) {
        const SplitNameParts spouse = SplitChildName(e.spouseName.view());
        two("ejm", spouse.surname);
        two("eprijm", spouse.firstName);
        two("erc", e.spouseBirthNo.str());
        two("eadr", CutBlanksRight(e.street.view()) + "," + CutBlanksRight(e.town.view()));
    } else {
        for (const char* f : {"ejm", "eprijm", "erc", "eadr"}) two(f, "");
    }
    two("eupl", std::string(3, ' '));
    two("ezam", std::string(2, ' '));
    two("ezamest", std::string(10, ' '));
    two("ezamestadr", std::string(10, ' '));
    for (int n = 1; n <= 5; ++n) {
        for (const char* f : {"ezm", "em", "edj", "edp", "erc", "eu"}) two(Row(f, n), std::string(13, ' '));
        two(Row("eztp", n), std::string(3, ' '));
        two(Row("ez", n), std::string(5, ' '));
    }

    LoadPageImage("\\MZ8\\prohlkdani1.bmp");
    page2Marked_ = true;
    ShowModal();
    if (page2Marked_) {
        page2Marked_ = false;
        second.ShowModal();
    }
}

void TfMZPROHL::bnactiulozeneClick() {
    const std::string file = DataPath(DeclarationFileName(personalNo_));
    if (RemoveBlanks(ParGet(file, "eprijm")).empty()) {
        ShowMessage("Pro tohoto pracovníka nejsou uložena data"_cp);
        return;
    }
    Tfmzprohl2& second = fmzprohl2();
    for (const DeclarationKey& k : DeclarationKeys()) {
        forms::Form& page = k.page == DeclarationPage::kFirst ? static_cast<forms::Form&>(*this) : second;
        SetPageText(page, k.field, ParGet(file, k.key));
    }
}

void TfMZPROHL::delej() {
    if (!AskTaxFormYear("potvrzení na rok : "_cp)) return;
    SetPageText(*this, "erok", ChosenYear());
    // The company checked and corrected first.
    company_ = CheckTaxFormCompany();
    FillCompany();
    LoadPageImage("\\MZ8\\prohlkdani1.bmp");
    // The current employees, whatever year was chosen.
    PickEmployeesOneByOne("pr2000.dta", kOneByOneHelpLine, [this](const tEmployee& e) {
        FillFromEmployee(e);
        Hide();
        fmzprohl2().Hide();
    });
}

// ---------------------------------------------------------------------------
// The second page.

Tfmzprohl2::Tfmzprohl2()
    : TfFormPage("fmzprohl2", "PROHLÁŠENI poplatníka daně z příjmů fyz.os.ze závislé činnosti - 2.strana"_cp,
                 kDeclarationWidth, kDeclarationHeight),
      buloz(AddButton("buloz", "Ulož data z tiskopisu"_cp, kOwnButtonLeft, kFaceWidth)) {
    LayOut();
    SetBoxMeanings(kSecondPageMeanings);
    ExplainRows(*this, kSecondPageOtherMeanings, "řádek"_cpv);
    ExplainRows(*this, kSecondPageChildMeanings, "dítě"_cpv);
    TaxFormSecondPage(*this, [] () -> TfFormPage& { return fMZPROHL(); });
    OnActivate([this] { LoadPageImage("\\mz8\\prohlkdani2.bmp"); });
    buloz.OnClick([this] { bulozClick(); });
}

void Tfmzprohl2::LayOut() {
    for (const DeclarationBox& b : kSecondPageBoxes) AddBox(b.name, b.left, b.top, b.width, kDeclarationBoxHeight);
    for (int n = 1; n <= 5; ++n) {
        for (const DeclarationBox& c : kSecondPageOtherRows)
            AddBox(Row(c.name, n), c.left, kSecondPageOtherTop + (n - 1) * kSecondPageRowPitch, c.width,
                   kDeclarationBoxHeight);
        for (const DeclarationBox& c : kSecondPageChildColumns)
            AddBox(Row(c.name, n), c.left, kSecondPageChildTop + (n - 1) * kSecondPageRowPitch, c.width,
                   kDeclarationBoxHeight);
    }
}

PrintOutcome Tfmzprohl2::PrintPage() { return PrintClaimPage(*this, "PRILOHA", kTaxFormWordFile); }

void Tfmzprohl2::bulozClick() {
    TfMZPROHL& first = fMZPROHL();
    const std::string name = DeclarationFileName(first.PersonalNo());
    const std::string file = DataPath(name);
    for (const DeclarationKey& k : DeclarationKeys()) {
        const forms::Form& page = k.page == DeclarationPage::kFirst ? static_cast<const forms::Form&>(first) : *this;
        ParSet(file, k.key, PageText(page, k.field));
    }
    // Said saved only when written; a write that failed has said why.
    if (ParFlush()) ShowMessage("DATA ULOŽENA v souboru "_cp + name);
}

TfMZPROHL& fMZPROHL() {
    static TfMZPROHL page;
    return page;
}

Tfmzprohl2& fmzprohl2() {
    static Tfmzprohl2 page;
    return page;
}

void InstallTaxDeclaration() { Modules().Register(handover::kTaxDeclaration, [] { fMZPROHL().delej(); }); }

}  // namespace zido

/*
 * Fills in the yearly certificate of income taxed by withholding over a picture of the printed
 * form, or writes the same kind of figures to an item file for a preview. A run starts in delej,
 * which asks for the year and the action; the preview ends there, while the certificates go on to
 * the choice of months. SetRun then hands over the year, the cumulative file and the month marks,
 * and FillCompany fills the payer's boxes once. For each employee picked, the person's boxes and
 * sums are filled, the form picture is loaded and the page is shown, from where it can be printed.
 * One page object serves all runs, so what a run leaves in its fields lasts until it is set anew
 * or ForgetRun clears it.
 */
#include "reports/MZOPIS22.h"

#include <vector>
#include <utility>

#include "closing/ClosingFiles.h"
#include "closing/MzNar.h"
#include "employees/PR.h"
#include "platform/forms/keys.h"
#include "registers/Splitters.h"
#include "reports/IncomeCertificate.h"
#include "reports/MZOPIS.h"
#include "reports/MZOPIS20.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/JmhzItem.h"
#include "services/scope_exit.h"
#include "ui/base/FormPrint.h"
#include "ui/base/Handovers.h"
#include "ui/base/StandardDialogs.h"
#include "ui/dialogs/Rozmery.h"
#include "ui/dialogs/Volby.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

constexpr std::string_view kWithholdingFontName = "MS Sans Serif";
// The mask of the page's boxes splits an amount into groups of three; the mask below it, for the
// item file, is one unbroken run of places.
constexpr std::string_view kWithholdingAmountMask = "### ### ###";
constexpr std::string_view kWithholdingItemMask = "########";

forms::Font WithholdingFont(int size, bool bold = false) {
    return forms::Font{.name = std::string(kWithholdingFontName), .size = size, .bold = bold};
}

// The result goes into file names as well as into shown text, so another mask here would also
// change which form picture and which preview file are looked for.
std::string WithholdingYearText(int year) { return FormatNumZero("@@@@", Real48(year)); }

// A box of the page: its place and the height of its font in pixels.
struct WithholdingBox {
    int left, top, width, height;
    int font = 11;
    bool bold = false;
};

// What the boxes of the certificate ask for, as the form says it.
constexpr BoxMeaning kWithholdingMeanings[] = {
    {"eobdobi", "období: vybrané měsíce a rok"_cpv},
    {"edanrez", "poplatník je daňový rezident ČR (X)"_cpv},
    {"edaneu", "poplatník je daňový nerezident (X)"_cpv},
    {"eprijm", "poplatník: příjmení"_cpv},
    {"ejmeno", "poplatník: jméno"_cpv},
    {"erc", "poplatník: rodné číslo"_cpv},
    {"eadr1", "bydliště poplatníka: ulice a číslo"_cpv},
    {"eadr2", "bydliště poplatníka: PSČ a obec"_cpv},
    {"eprijem", "úhrn příjmů zdaněných srážkovou daní"_cpv},
    {"evyplaceno", "z toho vyplaceno"_cpv},
    {"edan", "sražená daň"_cpv},
    {"enahrazuje", "datum potvrzení, které toto nahrazuje"_cpv, BoxKind::kDottedDate},
    {"evyhotovil", "vyhotovil"_cpv},
    {"etelefon", "telefon"_cpv},
    {"edatum", "datum vyhotovení"_cpv, BoxKind::kDottedDate},
    {"efirma", "plátce daně: název"_cpv},
    {"efirma_ulice", "plátce daně: ulice a číslo"_cpv},
    {"efirma_misto", "plátce daně: PSČ a obec"_cpv},
    {"edic", "DIČ plátce bez předpony CZ"_cpv},
};

}  // namespace

// From 2015 to 2020 each year has its own picture, 2021 takes that of 2020, and 2022 and later
// share that of 2022; so 2024 gives "\MZ8\potvrz_srdan2022.bmp". An empty result means that there
// is no form for the year, which LoadWithholdingImage answers with blank paper.
std::string WithholdingImageFile(int year) {
    if (year < 2015) return {};
    const int form = year >= 2022 ? 2022 : year > 2020 ? 2020 : year;
    return "\\MZ8\\potvrz_srdan" + WithholdingYearText(form) + ".bmp";
}

// Each marked month adds its number and a comma, and the last comma is then turned into the slash
// before the year: January, February and May of 2023 grow to "1,2,5," and end as "1,2,5/2023". The
// marks are indexed by month number from 1. No mark gives an empty text, tested before back() is
// used, as back() on an empty string is undefined.
std::string WithholdingPeriodText(const tMonthMarks& months, bool wholeYear, int year) {
    const std::string y = WithholdingYearText(year);
    if (wholeYear) return "1-12/" + y;
    std::string text;
    for (int m = 1; m <= 12; ++m)
        if (months[static_cast<std::size_t>(m)]) text += std::to_string(m) + ",";
    if (text.empty()) return {};
    text.back() = '/';
    return text + y;
}

// The writer and the item window in delej both take the name from here, so the window opens the
// file just written; 2023 gives "JHSRD2023.DTA".
std::string WithholdingPreviewFile(int year) { return "JHSRD" + WithholdingYearText(year) + ".DTA"; }

// Collects the whole year's income and tax of the employees into the preview file of the year.
// ReplaceWhole stands last, so a failure in reading the employees or the sums returns before the
// new content is written.
Status WriteWithholdingPreview(int year, std::string_view cumulativeFile, std::string_view employeeFile) {
    const std::string employeePath = DataPath(employeeFile);
    std::vector<tEmployee> employees;
    {
        // The inner block ends the lock as soon as the employees are in memory; the long pass over
        // the cumulative file runs without it.
        ScopedDataLock lock(employeePath, "R");
        if (Status s = ReadRecords(employeePath, employees); !s) return s;
    }
    const std::string cumulativePath = DataPath(cumulativeFile);
    if (Status s = CheckWholeRecords(cumulativePath, sizeof(tCumulativeItem)); !s) return s;
    TfMzNar nar;
    for (const Status& s : nar.OpenList(cumulativeFile))
        if (!s) return s;
    const std::string itemPath = DataPath(WithholdingPreviewFile(year));
    tJmhzItemStore items;
    // From here on, each way out of the function calls nar.Finish() itself, and a new early return
    // has to do the same.
    if (Status s = items.OpenItems(itemPath); !s) {
        nar.Finish();
        return s;
    }
    // Begun anew: the run's items alone.
    items.Clear();
    // Kept in a named variable so that it lives through the whole loop; an unnamed result would be
    // destroyed at the end of this statement.
    const tRecordTable::ReadAhead run = nar.ReadInSequence();
    for (const tEmployee& e : employees) {
        const std::string pno = e.personalNo.str();
        if (Status s = nar.LoadEmployee(pno); !s) {
            nar.Finish();
            return s;
        }
        const long double income = std::as_const(nar).Table().YearSum(317);
        const long double tax = std::as_const(nar).Table().YearSum(321);
        // An employee is left out when both sums are zero. With income but no tax he still gets
        // both items, the second with a zero amount.
        if (income == 0 && tax == 0) continue;
        items.SetItem(
            {.employee = pno, .child = "", .itemId = "10311", .value = FormatNumOf(kWithholdingItemMask, income)});
        items.SetItem(
            {.employee = pno, .child = "", .itemId = "10312", .value = FormatNumOf(kWithholdingItemMask, tax)});
    }
    nar.Finish();
    return ReplaceWhole(itemPath, items.BytesView());
}

// Builds the page once: the boxes stand at fixed pixel places over a picture of 909 by 1013, so
// their positions and the size of the picture have to be changed together.
TfMZOPIS22::TfMZOPIS22()
    : TfFormPage("fMZOPIS22", std::string(kWithholdingCaption), kWithholdingPageWidth, kWithholdingPageHeight),
      eobdobi(AddBox("eobdobi", 368, 196, 217, 28)),
      eprijm(AddBox("eprijm", 150, 374, 261, 24)),
      ejmeno(AddBox("ejmeno", 492, 374, 223, 24)),
      erc(AddBox("erc", 290, 404, 223, 21)),
      eadr1(AddBox("eadr1", 290, 434, 445, 21)),
      eadr2(AddBox("eadr2", 290, 464, 447, 21)),
      edanrez(AddBox("edanrez", 46, 303, 27, 21)),
      edaneu(AddBox("edaneu", 210, 303, 25, 21)),
      eprijem(AddBox("eprijem", 532, 564, 175, 21)),
      evyplaceno(AddBox("evyplaceno", 532, 606, 175, 21)),
      edan(AddBox("edan", 532, 642, 173, 21)),
      enahrazuje(AddBox("enahrazuje", 192, 754, 153, 21)),
      evyhotovil(AddBox("evyhotovil", 480, 754, 263, 21)),
      etelefon(AddBox("etelefon", 480, 789, 261, 21)),
      edatum(AddBox("edatum", 480, 823, 263, 21)),
      efirma(AddBox("efirma", 54, 826, 291, 21)),
      efirma_ulice(AddBox("efirma_ulice", 54, 848, 291, 21)),
      efirma_misto(AddBox("efirma_misto", 54, 870, 291, 21)),
      edic(AddBox("edic", 80, 913, 185, 21)),
      btiskarna(AddButton("btiskarna", "Volba tiskárny"_cp, 6, 89)),
      btisk(AddButton("btisk", "Tisk", 106, 75)),
      brozmery(AddButton("brozmery", "Nastav velikost tiskopisu"_cp, 642, 149)) {
    SetFont(WithholdingFont(11));
    Image1.SetBounds(0, 0, 909, 1013);
    // The buttons of the other pages are not this page's.
    for (forms::Button* b : {&Button1, &Button3, &Button4, &bpismo}) b->Hide();
    btiskarna.SetBounds(6, 24, 89, 25);
    btisk.SetBounds(106, 26, 75, 25);
    brozmery.SetBounds(642, 28, 149, 25);
    // The tab order of the form: the boxes from the period to the tax
    // number (the replaced certificate's date between the tax and the
    // preparer), the buttons, then the two marks of residence.
    SetTabSequence({"eobdobi", "eprijm", "ejmeno", "erc", "eadr1", "eadr2", "eprijem", "evyplaceno", "edan",
                    "enahrazuje", "evyhotovil", "etelefon", "edatum", "efirma", "efirma_ulice", "efirma_misto", "edic",
                    "btiskarna", "btisk", "brozmery", "edanrez", "edaneu"});
    for (forms::Edit* e : {&eobdobi, &eprijm, &ejmeno, &erc, &eadr1, &eadr2, &edanrez, &edaneu, &eprijem, &evyplaceno,
                           &edan, &enahrazuje, &evyhotovil, &etelefon, &edatum, &efirma, &efirma_ulice,
                           &efirma_misto, &edic}) {
        e->SetFont(WithholdingFont(11));
        e->SetText(" ");
    }
    SetBoxMeanings(kWithholdingMeanings);
    // These sizes are set after the loop above, which would otherwise put the boxes back to size
    // 11.
    eobdobi.SetFont(WithholdingFont(16, true));
    eprijm.SetFont(WithholdingFont(13));
    ejmeno.SetFont(WithholdingFont(13));
    edic.SetTag(kWithholdingBoxTag);

    OnPrint([this] { PrintPage(); });
    btisk.OnClick([this] { PrintPage(); });
    btiskarna.OnClick([] { AskPrinter(); });
    // The offsets and scales given to the dialog are the fields that PrintPage reads, so the
    // calibration belongs to the page and not to one employee.
    brozmery.OnClick([this] { fRozmery().EditDimensions(kWithholdingCalibration, x_, y_, fx_, fy_); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) == forms::kVkEscape) {
            // The key is passed by reference; setting it to 0 leaves nothing of Esc for later
            // handling, and the modal result closes the page.
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        }
    });
}

// Needed because the page object outlives the run. A scale of 0 is not a real scale but the sign
// for "not calibrated", which PrintPage turns into 1.
void TfMZOPIS22::ForgetRun() {
    ForgetPageImage();
    Image1.ClearPicture();
    x_ = y_ = 0;
    fx_ = fy_ = Real48(0.0L);
    months_ = {};
    year_ = 0;
    noImageSaid_ = false;
    cumulativeFile_.clear();
}

// Depends on year_, so the run has to be set first. The flag keeps the message about a missing
// form to one showing in a run, however many employees are picked; delej lowers it again.
void TfMZOPIS22::LoadWithholdingImage() {
    const std::string file = WithholdingImageFile(year_);
    if (!file.empty()) {
        // Said once in the run when the form is not installed.
        LoadPageImage(file);
        return;
    }
    // No form of the year: blank paper, never another year's picture.
    ClearPageImage();
    if (!noImageSaid_) {
        noImageSaid_ = true;
        ShowMessage("Pro rok "_cp + WithholdingYearText(year_) +
                    " není obrázek tiskopisu; potvrzení se tiskne na čistý papír."_cp);
    }
}

// Called once in a run, before the first employee. FillEmployee does not touch these boxes, so
// they carry over from one certificate to the next.
void TfMZOPIS22::FillCompany(const tCompany& company) {
    evyhotovil.SetText(company.accountant.str());
    etelefon.SetText(company.phone.str());
    efirma.SetText(company.companyName.str());
    efirma_ulice.SetText(company.street.str());
    efirma_misto.SetText(company.postCode.str() + " " + company.town.str());
    // The tax number without its two-letter prefix, ten boxes.
    edic.SetText((company.dic.str() + std::string(12, ' ')).substr(2, 10));
    edatum.SetText(CertificateTodayLong());
}

// Fills the boxes that change with the employee and sums his marked months. The name and address
// are set before the cumulative file is read, so after a failure the page is half filled; the
// caller then shows the error instead of the page.
Status TfMZOPIS22::FillEmployee(const tEmployee& e) {
    erc.SetText(CertificateBirthNumber(e));
    const SplitNameParts name = SplitName(e.name.view());
    eprijm.SetText(name.surname);
    ejmeno.SetText(name.firstName);
    eadr1.SetText(e.street.str());
    eadr2.SetText(e.postCode.str() + " " + e.town.str());
    // A citizenship code names a foreign state: a tax non-resident.
    const bool resident = RemoveBlanks(e.citizenship.view()).empty();
    edanrez.SetText(resident ? "X" : " ");
    edaneu.SetText(resident ? " " : "X");
    long double income = 0, tax = 0;
    TfMzNar nar;
    Status loaded;
    // Keeps the first failure and goes on instead of returning, so that the one nar.Finish() below
    // is reached on every path.
    for (const Status& s : nar.OpenList(cumulativeFile_))
        if (!s && loaded) loaded = s;
    if (loaded) loaded = nar.LoadEmployee(e.personalNo.view());
    if (loaded) {
        const tYearTable& t = std::as_const(nar).Table();
        // Income is item 317, tax is 321 and 325 together. With January and March marked, incomes
        // of 5000 in each, 750 under 321 in January and 200 under 325 in March, the sums are 10000
        // and 950. With no month marked both stay 0.
        for (int m = 1; m <= 12; ++m) {
            if (!months_[static_cast<std::size_t>(m)]) continue;
            income += static_cast<long double>(t.At(m, 317));
            tax += static_cast<long double>(t.At(m, 321)) + static_cast<long double>(t.At(m, 325));
        }
    }
    nar.Finish();
    if (!loaded) return loaded;
    eprijem.SetText(FormatNumOf(kWithholdingAmountMask, income));
    // The amount paid out is not summed separately: the box gets the same figure as the income.
    evyplaceno.SetText(FormatNumOf(kWithholdingAmountMask, income));
    edan.SetText(FormatNumOf(kWithholdingAmountMask, tax));
    return {};
}

void TfMZOPIS22::ShowWithholdingCertificate(const tEmployee& e) {
    if (Status s = FillEmployee(e); !s) {
        ShowMessage(s.error());
        return;
    }
    LoadWithholdingImage();
    ShowModal();
}

// Serves the print button and the form's own print event alike. Each scale is tested alone, so an
// fx_ of 0 with an fy_ of 1.02 prints with 1 and 1.02.
PrintOutcome TfMZOPIS22::PrintPage() {
    // The button is never printed, and is back also after a print that failed.
    btisk.Hide();
    const ScopeExit shown([this] { btisk.Show(); });
    // Uncalibrated in the run: no offsets, the scale of the printer.
    const Real48 fx = static_cast<long double>(fx_) == 0 ? Real48(1.0L) : fx_;
    const Real48 fy = static_cast<long double>(fy_) == 0 ? Real48(1.0L) : fy_;
    return PrintFormImage(*this, x_, y_, fx, fy);
}

// Runs the menu item from the choice of the year to the last employee. The year has to be chosen
// first, because the chosen-year context is read right after it; without a choice nothing else
// happens.
void TfMZOPIS22::delej() {
    if (!YearChoice(20, 10)) return;
    const int year = ChosenYearContext().year;
    const DialogHelp help = [](int, std::string&) { ShowMessage("volba 2 způsobí předplnění dat pro JMHZ"_cp); };
    const int action = ChooseFromList(
        20, 10, help, {"Vytvořit tiskopisy s potvrzením"_cp, "Vytvořit jen předběžně pro nahlédnutí data pro JMHZ"_cp},
        "VYBERTE AKCI");
    if (action == 2) {
        if (Status s = WriteWithholdingPreview(year, YearCumulativeFile(), YearEmployeeFile()); !s) {
            ShowMessage(s.error());
            return;
        }
        // The item window is looked up in the module registry by its handover name. When it is not
        // registered, the user is told so, but the preview file has been written by then and
        // stays.
        const auto* open = Modules().Find(handover::kUnifiedItems);
        if (!open) {
            ShowNotAvailable(kCertificateItemWindow);
            return;
        }
        // '=' makes the path the item window's file exactly as given.
        if (TfRol* window = (*open)("=" + DataPath(WithholdingPreviewFile(year)))) {
            window->ShowModal();
            window->Finish();
        }
        return;
    }

    // The certificates (also after Esc in the list of actions).
    noImageSaid_ = false;
    eobdobi.SetText("");
    // The whole year is the first item and January the second, so month m is answered by result m
    // + 1; the order of this list and the index below have to agree.
    std::vector<std::string> items = {"Celý rok "_cp, " 1" + std::string(30, ' ')};
    for (int m = 2; m <= 12; ++m) items.push_back((m < 10 ? " " : "") + std::to_string(m));
    tMonthMarks months{};
    bool wholeYear = false;
    if (ChooseOptions(10, 10, NoHelp, items, kMonthMarkingTitle)) {
        wholeYear = DialogResults(1) == "A";
        // March, for example, is read from result 4. The whole year sets all twelve marks, so
        // FillEmployee needs no separate case for it. If the choice is left without confirming, no
        // month is marked, the period box stays empty and the run goes on.
        for (int m = 1; m <= 12; ++m) months[static_cast<std::size_t>(m)] = wholeYear || DialogResults(m + 1) == "A";
        eobdobi.SetText(WithholdingPeriodText(months, wholeYear, year));
    }
    // Has to come before the employees are picked: the callback below reads the month marks, the
    // cumulative file and the year from the page's fields.
    SetRun(year, YearCumulativeFile(), months);
    FillCompany(fMZOPIS().Context().companyRecord);

    PickEmployeesOneByOne(YearEmployeeFile(), kOneByOneHelpLine,
                          [this](const tEmployee& e) { ShowWithholdingCertificate(e); });
}

// The page is built at the first call and every later call returns the same object.
TfMZOPIS22& fMZOPIS22() {
    static TfMZOPIS22 page;
    return page;
}

}  // namespace zido

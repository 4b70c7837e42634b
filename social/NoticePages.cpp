#include "social/NoticePages.h"

#include "platform/forms/keys.h"
#include "services/cp.h"
#include "ui/base/FormHelpers.h"
#include "ui/base/FormPrint.h"
#include "ui/dialogs/ClaimPage.h"
#include "ui/dialogs/Rozmery.h"

namespace zido {

namespace {

constexpr int kPageHeight = 999;

const NoticePageForm kOldForm{"fmzcssz_po", "\\mz8\\cssz_po.bmp", "MZCSSZ.dta", "CSSZ_PO", 793, kOldFormBoxes};
const NoticePageForm kPage1{"fmzcssz2022_po", "\\mz8\\ozn2022_1.bmp", "MZCSSZ22.dta", "CSSZ22_PO", 817,
                            kForm2022Page1Boxes};
const NoticePageForm kPage2{"fmzcssz2022_2_po", "\\mz8\\ozn2022_2.bmp", "MZCSSZ22_2.dta", "CSSZ22_2_PO", 817,
                            kForm2022Page2Boxes};

// What each box of the three pages asks for; the old form and the first
// page of 2022 share their names. The notice's dates show as D.M.RRRR, the
// form the notice is printed in; the date of filling as DD.MM.RRRR.
constexpr BoxMeaning kNoticeMeanings[] = {
    {"etyp", "druh oznámení (1, 2, 3, 5, 6, 9, 10)"_cpv},
    {"eplatnost", "datum, od kterého změna nebo oprava platí"_cpv, BoxKind::kShortDottedDate},
    {"ekod", "kód OSSZ"_cpv},
    {"eossz", "název OSSZ"_cpv},
    {"enastup", "den nástupu do zaměstnání"_cpv, BoxKind::kShortDottedDate},
    {"ekonec", "den skončení zaměstnání"_cpv, BoxKind::kShortDottedDate},
    {"eprijm", "příjmení"_cpv},
    {"ejm", "jméno"_cpv},
    {"etitl", "titul"_cpv},
    {"edatnar", "datum narození"_cpv, BoxKind::kShortDottedDate},
    {"erc", "rodné číslo"_cpv},
    {"eulice", "trvalý pobyt: ulice"_cpv},
    {"ecd", "trvalý pobyt: číslo domu"_cpv},
    {"emxz", "pohlaví (M/Ž)"_cpv},
    {"eobec", "trvalý pobyt: obec"_cpv},
    {"eposta", "trvalý pobyt: pošta"_cpv},
    {"epsc", "trvalý pobyt: PSČ"_cpv},
    {"estat", "trvalý pobyt: stát"_cpv},
    {"erodprij", "rodné příjmení"_cpv},
    {"ekulice", "kontaktní adresa: ulice"_cpv},
    {"ekcd", "kontaktní adresa: číslo domu"_cpv},
    {"emistonar", "místo narození"_cpv},
    {"ekobec", "kontaktní adresa: obec"_cpv},
    {"ekposta", "kontaktní adresa: pošta"_cpv},
    {"ekpsc", "kontaktní adresa: PSČ"_cpv},
    {"ekstat", "kontaktní adresa: stát"_cpv},
    {"eobc", "státní občanství"_cpv},
    {"epuvprij", "dřívější příjmení"_cpv},
    {"ecrulice", "adresa v ČR: ulice"_cpv},
    {"ecrcd", "adresa v ČR: číslo domu"_cpv},
    {"ecrobec", "adresa v ČR: obec"_cpv},
    {"ecrposta", "adresa v ČR: pošta"_cpv},
    {"ecrpsc", "adresa v ČR: PSČ"_cpv},
    {"efirma", "název a adresa zaměstnavatele"_cpv},
    {"eico", "IČO zaměstnavatele"_cpv},
    {"evs", "variabilní symbol zaměstnavatele"_cpv},
    {"ecin", "kód činnosti"_cpv},
    {"estatprace", "stát výkonu práce"_cpv},
    {"emalya", "zaměstnání malého rozsahu: ano (X)"_cpv},
    {"emalyne", "zaměstnání malého rozsahu: ne (X)"_cpv},
    {"evsnovy", "nový variabilní symbol (převod zaměstnanců)"_cpv},
    {"edruhduch", "druh důchodu"_cpv},
    {"educhod", "důchod pobírán od"_cpv, BoxKind::kShortDottedDate},
    {"ecpnazev", "cizozemský nositel pojištění: název"_cpv},
    {"ecps", "cizozemský nositel pojištění: kód"_cpv},
    {"ecpulice", "cizozemský nositel pojištění: ulice"_cpv},
    {"ecpcd", "cizozemský nositel pojištění: číslo domu"_cpv},
    {"ecpobec", "cizozemský nositel pojištění: obec"_cpv},
    {"ecpposta", "cizozemský nositel pojištění: pošta"_cpv},
    {"ecpstat", "cizozemský nositel pojištění: stát"_cpv},
    {"ecpcislo", "cizozemské číslo pojištění"_cpv},
    {"ekodzp", "kód zdravotní pojišťovny"_cpv},
    {"eminnazev", "název dřívějšího nositele nemocenského pojištění"_cpv},
    {"esoucnazev", "název současného nositele nemocenského pojištění"_cpv},
    {"eppril", "počet příloh"_cpv},
    {"edatum", "datum vyplnění"_cpv, BoxKind::kDottedDate},
    {"eduvod", "důvod neuvedení údajů"_cpv},
    {"edruh", "druh pracovního vztahu (pracovní / služební poměr)"_cpv},
    {"eprumCM", "průměrný čistý výdělek bez daňového bonusu"_cpv},
    {"eoa", "nárok na odstupné: ano (X)"_cpv},
    {"eon", "nárok na odstupné: ne (X)"_cpv},
    {"eva", "odstupné vyplaceno: ano (X)"_cpv},
    {"evn", "odstupné vyplaceno: ne (X)"_cpv},
    {"eduvpp", "důvod skončení pracovního poměru"_cpv},
    {"eodst1", "odstupné: násobek průměrného výdělku"_cpv},
    {"eodst2", "odstupné: násobek průměrného výdělku nad trojnásobek"_cpv},
    {"eduvsp", "důvod skončení služebního poměru"_cpv},
    {"eodch", "odchodné: násobek služebního příjmu"_cpv},
    {"eodbyt", "odbytné: násobek služebního příjmu"_cpv},
};

}  // namespace

TfNoticePage::TfNoticePage(const NoticePageForm& form)
    : TfFormPage(form.window, "Edit", form.width, kPageHeight), Button2(Add<forms::Button>("Button2")),
      form_(form) {
    Button2.SetTag(kFurnitureTag);
    Button2.SetCaption("Tisk do předtištěného formuláře"_cp);
    Button2.SetBounds(640, 2, 170, 25);
    for (const NoticeBox& box : form.boxes) {
        forms::Edit& edit = AddBox(box.name, box.left, box.top, box.width);
        edit.SetFont(forms::Font{.name = "MS Sans Serif", .size = 11});
    }
    SetBoxMeanings(kNoticeMeanings);
    // The twelve periods of pension insurance of the second page of 2022,
    // each date as the notice stores it, DDMMRRRR.
    std::vector<std::string> names, texts;
    for (int k = 1; k <= 12; ++k)
        for (const char* end : {"od", "do"}) {
            names.push_back("epoj" + std::string(end) + std::to_string(k));
            texts.push_back(std::to_string(k) + ". doba důchodového pojištění: "_cp + end);
        }
    std::vector<BoxMeaning> periods;
    for (std::size_t i = 0; i < names.size(); ++i) periods.push_back({names[i], texts[i], BoxKind::kDate8});
    SetBoxMeanings(periods);
    // Button1 prints with the image, Button2 into the preprinted form; both
    // keep the choice for F10 and the pop-up's print.
    OnPrint([this] { PrintPage(); });
    Button1.OnClick([this] {
        WithFormImage = true;
        PrintPage();
    });
    Button2.OnClick([this] {
        WithFormImage = false;
        PrintPage();
    });
    Button4.OnClick([this] {
        int x = 0, y = 0;
        Real48 fx(1.0L), fy(1.0L);
        fRozmery().EditDimensions(form_.calibration, x, y, fx, fy);
    });
    bpismo.OnClick([this] { ChooseClaimFont(*this, PageFontChoice{.nameFile = kNoticeFontFile, .sizeFile = kNoticeFontFile}); });
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        const int code = forms::CombinedKeyCode(key, shift);
        if (code == forms::kVkEscape) {
            key = 0;
            SetModalResult(forms::ModalResult::kCancel);
        } else if (code == forms::kVkF1 + 9) {
            key = 0;
            PrintPage();
        }
    });
}

void TfNoticePage::SetField(std::string_view name, std::string_view text) {
    for (forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) {
            c->SetText(std::string(text));
            return;
        }
}

std::string TfNoticePage::Field(std::string_view name) const {
    for (const forms::Control* c : Children())
        if (c->Tag() >= 0 && c->Name() == name) return c->Text();
    return {};
}

void TfNoticePage::PreparePage() {
    LoadPageImage(form_.image);
    MigrateCalibration(form_.calibration, OlderCalibration(form_.word));
}

void TfNoticePage::ShowPage() {
    PreparePage();
    ShowModal();
}

PrintOutcome TfNoticePage::PrintPage() {
    // A page printed with its form before it was ever shown needs its image.
    if (WithFormImage) LoadPageImage(form_.image);
    MigrateCalibration(form_.calibration, OlderCalibration(form_.word));
    int x = 0, y = 0;
    Real48 fx(1.0L), fy(1.0L);
    fRozmery().LoadDimensions(form_.calibration, x, y, fx, fy);
    if (fx.value() == 0) fx = Real48(1.0L);
    if (fy.value() == 0) fy = Real48(1.0L);
    const bool shown = Image1.Visible();
    Image1.SetVisible(WithFormImage);
    const PrintOutcome outcome = PrintFormImage(*this, x, y, fx, fy);
    Image1.SetVisible(shown);
    return outcome;
}

void TfNoticePage::LoadFont() { ApplyClaimFont(*this, kNoticeFontFile); }

TfNoticePage& fmzcssz_po() {
    static TfNoticePage page(kOldForm);
    return page;
}
TfNoticePage& fmzcssz2022_po() {
    static TfNoticePage page(kPage1);
    return page;
}
TfNoticePage& fmzcssz2022_2_po() {
    static TfNoticePage page(kPage2);
    return page;
}

}  // namespace zido

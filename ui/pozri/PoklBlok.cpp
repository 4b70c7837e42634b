#include "ui/pozri/PoklBlok.h"

#include <algorithm>
#include <cmath>

#include "platform/forms/button.h"
#include "platform/forms/edit.h"
#include "platform/forms/image.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "platform/forms/string_grid.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/printhelpers.h"
#include "services/common/reports.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/scope_exit.h"

namespace zido {

namespace {

// The mask of the sums of the VAT recapitulation.
constexpr std::string_view kSumMask = "### ### ###.##-";
// The copies are numbered in three digits: more than this many would print
// numbers twice.
constexpr int kMaxCopies = 999;
// The receipt is printed without offsets (window units are hundredths of an inch).
constexpr int kUnitsPerInch = 100;

// The characters of a text from position `from` (from 1), at most `count`;
// empty where the text does not reach. A position below 1 counts as 1.
std::string Part(std::string_view text, int from, int count) {
    from = std::max(from, 1);
    if (count <= 0 || static_cast<std::size_t>(from) > text.size()) return {};
    return std::string(text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(count)));
}

// Where a text first stands in a line, from 1; 0 when it does not.
int Where(std::string_view line, std::string_view text) {
    const std::size_t p = line.find(text);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// Lines of no content for the receipt: blank ones, page and pitch switches,
// and rules of dashes.
bool Passed(std::string_view line) {
    if (CutBlanks(line).empty()) return true;
    const char first = line.front();
    return first == kReportFormFeed || first == kReportNormalPitch || first == kReportCondensed || line.starts_with("---");
}

// A row of the VAT recapitulation from a line of the sums: base and tax as
// they stand, and their total.
void FillSums(CashReceipt& r, int row, std::string_view line, std::string_view suffix) {
    const std::string base = Part(line, 32, 14), tax = Part(line, 51, 14);
    const long double total = static_cast<long double>(StrToFloatLoose(base)) + StrToFloatLoose(tax);
    r.cells[1][static_cast<std::size_t>(row)] = base;
    r.cells[2][static_cast<std::size_t>(row)] = tax;
    r.cells[3][static_cast<std::size_t>(row)] =
        FormatMask(kSumMask, Real48(Curr::From(total).ToLongDouble())) + std::string(suffix);
}

// The head of a document: its number, copies, and whether it is income.
void ReadHead(CashReceipt& r, std::string_view line, const ReceiptStation& station) {
    const int number = Where(line, "íslo"_cpv);
    r.blok = CutBlanksRight(Part(line, Where(line, " *** ") + 6, 28) + Part(line, number + 7, 10));
    r.copies = StrToIntLoose(Part(line, number + 17, 10));
    if (Where(line, "PŘÍJMOVÝ"_cpv)) {
        r.dodavatel = "Příjemce"_cp;
        r.odberatel = "Plátce"_cp;
        r.prijal = "Přijal"_cp;
        r.vydal = "Zaplatil";
    } else {
        r.dodavatel = "Plátce"_cp;
        r.odberatel = "Příjemce"_cp;
        r.prijal = "Zaplatil";
        r.vydal = "Přijal"_cp;
    }
    r.headRead = true;
    r.text = {};
    r.textLines = 0;
    for (auto& column : r.cells) column = {};
    r.cells[1][0] = "Základ"_cp;
    r.cells[2][0] = "Daň"_cp;
    r.cells[3][0] = "včetně DPH"_cp;
    r.cells[0][1] = "Bez daně"_cp;
    r.cells[0][2] = "DPH " + station.secondRate;
    r.cells[0][3] = "DPH " + station.thirdRate;
    r.cells[0][4] = "Celkem";
    r.celkem = "Celkem";
}

}  // namespace

ReceiptStation StationReceiptTexts() {
    const StationSettings& s = Settings();
    return ReceiptStation{s.VatRateTexts[1], s.VatRateTexts[2], s.CurrencyCode};
}

CashReceipt ReadCashReceipt(int first, int last, const std::function<std::string(int row)>& line,
                            const ReceiptStation& station) {
    CashReceipt r;
    const std::string second = Part(station.secondRate, 1, 2) + "%";
    const std::string third = Part(station.thirdRate, 1, 2) + "%";
    for (int row = std::max(first, 1); row <= last; ++row) {
        const std::string s = line(row);
        if (Passed(s)) continue;
        if (const int f = Where(s, "Slovy :")) {
            r.slovy = "Slovy: " + Part(s, f + 8, 50);
            break;
        }
        if (const int g = Where(s, "Dne ")) {
            r.datum = Part(s, g, 14);
            const std::string total = Part(s, g + 30, 18);
            r.celkem = "Celkem : " + total;
            r.cells[3][4] = total;
            continue;
        }
        if (Where(s, "S O U Č T Y :"_cpv)) {
            while (++row <= last) {
                const std::string t = line(row);
                if (Where(t, "C e l k e m :")) {
                    FillSums(r, 4, t, station.currency);
                    break;
                }
                if (Where(t, " 0%")) FillSums(r, 1, t, "");
                else if (Where(t, second)) FillSums(r, 2, t, "");
                else if (Where(t, third)) FillSums(r, 3, t, "");
            }
            continue;
        }
        // After the head, its text lines; a further head is no more than text.
        if (r.headRead) {
            if (r.textLines < kReceiptLines) r.text[static_cast<std::size_t>(r.textLines++)] = CutBlanksRight(s);
            continue;
        }
        if (!Where(s, "POKLADNÍ DOKLAD "_cpv)) continue;
        ReadHead(r, s, station);
        // The address blocks: the six lines after the one naming the issuer,
        // issuer on the left, partner on the right.
        while (++row <= last && !Where(line(row), "DODAVATEL")) {
        }
        for (std::size_t i = 0; i < kReceiptLines && row < last; ++i) {
            const std::string t = line(++row);
            r.issuer[i] = CutBlanksRight(Part(t, 1, 36));
            r.partner[i] = CutBlanksRight(Part(t, 38, 36));
        }
        // The line under the address blocks is passed over.
        ++row;
    }
    return r;
}

std::string NextReceiptNumber(std::string_view blok) {
    const std::size_t keep = blok.size() >= 3 ? blok.size() - 3 : 0;
    const std::int32_t number = StrToIntLoose(blok.substr(keep));
    return std::string(blok.substr(0, keep)) + FormatMask("@@@", Real48(static_cast<long double>(number) + 1));
}

// ---------------------------------------------------------------------------
// The window.

namespace {

// The place of a label of the window.
struct LabelPlace {
    const char* name;
    int left, top;
};

// clang-format off
constexpr LabelPlace kLabels[] = {
    {"lBlok", 420, 12}, {"lDatum", 420, 34},
    {"lDodavatel", 12, 70}, {"lOdberatel", 380, 70},
    {"lAd1", 12, 90},  {"lAd1a", 12, 106},  {"lAd2", 12, 122},  {"lAd3", 12, 138},  {"lAdICO", 12, 154},  {"lAdDic", 12, 170},
    {"lA1", 380, 90},  {"lA1a", 380, 106},  {"lA2", 380, 122},  {"lA3", 380, 138},  {"lAICO", 380, 154},  {"lADic", 380, 170},
    {"lSlovy", 12, 430}, {"lCelkem", 420, 404},
    {"lTecky1", 12, 500}, {"lTecky2", 420, 500},
    {"lPrijal", 12, 516}, {"lVydal", 420, 516},
};
// clang-format on

constexpr const char* kIssuerLabels[] = {"lAd1", "lAd1a", "lAd2", "lAd3", "lAdICO", "lAdDic"};
constexpr const char* kPartnerLabels[] = {"lA1", "lA1a", "lA2", "lA3", "lAICO", "lADic"};
constexpr const char* kTextEdits[] = {"r1", "r2", "r3", "r4", "r5", "r6"};
constexpr int kGridWidths[kReceiptGridCols] = {90, 130, 130, 170};
constexpr int kGridRowHeight = 18;

// Window units to printer dots, as the printing of forms scales them.
int Dots(int dpi, int units) { return static_cast<int>(std::int64_t{dpi} * units / kUnitsPerInch); }

}  // namespace

TfPoklBlok::TfPoklBlok() : Form("fPoklBlok"), pages_("fPoklBlok") {
    SetCaption("Pokladní bloček"_cp);
    SetClientSize(720, 560);
    SetKeyPreview(true);
    OnKeyDown([this](int& key, forms::ShiftState shift) {
        if (forms::CombinedKeyCode(key, shift) != forms::kVkEscape) return;
        SetModalResult(forms::ModalResult::kCancel);
        key = 0;
    });

    // The pictures of the receipt's form; no picture is given to them, so
    // they stay hidden rather than show empty panes over the receipt.
    Add<forms::Image>("Image1").SetBounds(0, 0, 720, 560);
    Add<forms::Image>("imLogo").SetBounds(12, 8, 120, 50);
    Add<forms::Image>("imRazitko").SetBounds(240, 450, 160, 80);
    for (const char* name : {"Image1", "imLogo", "imRazitko"}) FindControl(name)->Hide();
    for (const LabelPlace& place : kLabels) AddLabel(place.name, place.left, place.top);
    lBlok = Find<forms::Label>("lBlok");
    forms::Font bold = lBlok->GetFont();
    bold.bold = true;
    lBlok->SetFont(bold);
    Find<forms::Label>("lCelkem")->SetFont(bold);
    const std::string dots(40, '.');
    Find<forms::Label>("lTecky1")->SetCaption(dots);
    Find<forms::Label>("lTecky2")->SetCaption(dots);

    int top = 196;
    for (const char* name : kTextEdits) {
        Add<forms::Edit>(name).SetBounds(12, top, 696, kGridRowHeight);
        top += 20;
    }

    sg = &Add<forms::StringGrid>("sg");
    sg->SetColCount(kReceiptGridCols);
    sg->SetRowCount(kReceiptGridRows);
    sg->SetFixedCols(1);
    sg->SetFixedRows(1);
    sg->SetDefaultRowHeight(kGridRowHeight);
    int width = 0;
    for (int c = 0; c < kReceiptGridCols; ++c) {
        sg->SetColWidth(c, kGridWidths[c]);
        width += kGridWidths[c];
    }
    sg->SetBounds(12, 320, width + 4, kGridRowHeight * kReceiptGridRows + 4);
    forms::Font grid_font = sg->GetFont();
    grid_font.bold = true;
    sg->SetFont(grid_font);

    bTisk = &Add<forms::Button>("bTisk");
    bTisk->SetCaption("Tisk");
    bTisk->SetBounds(620, 520, 80, 25);
    bTisk->OnClick([this] { PrintPages(1, Numbering::kAsShown); });
}

TfPoklBlok::~TfPoklBlok() = default;

forms::Label& TfPoklBlok::AddLabel(std::string name, int left, int top) {
    auto& label = Add<forms::Label>(std::move(name));
    label.SetBounds(left, top, label.Width(), label.Height());
    return label;
}

std::string TfPoklBlok::TextOf(std::string_view control) const {
    const forms::Control* c = FindControl(control);
    return c ? c->Text() : std::string();
}

void TfPoklBlok::Fill(const CashReceipt& r) {
    auto set = [this](const char* name, const std::string& text) { FindControl(name)->SetText(text); };
    set("lBlok", r.blok);
    set("lDatum", r.datum);
    set("lSlovy", r.slovy);
    set("lCelkem", r.celkem);
    set("lDodavatel", r.dodavatel);
    set("lOdberatel", r.odberatel);
    set("lPrijal", r.prijal);
    set("lVydal", r.vydal);
    for (std::size_t i = 0; i < kReceiptLines; ++i) {
        set(kIssuerLabels[i], r.issuer[i]);
        set(kPartnerLabels[i], r.partner[i]);
        set(kTextEdits[i], r.text[i]);
    }
    for (int c = 0; c < kReceiptGridCols; ++c)
        for (int row = 0; row < kReceiptGridRows; ++row)
            sg->SetCells(c, row, r.cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(row)]);
}

void TfPoklBlok::DrawGrid(print::PrintJob& job) const {
    if (!sg->Visible()) return;
    const PrintScale& scale = CurrentPrintScale();
    const forms::Font font = sg->GetFont();
    print::PrintFont pf;
    pf.face = font.name;
    pf.height = print::PointsToDots(std::abs(font.size), scale.dpiY);
    pf.bold = font.bold;
    pf.colour = font.colour;
    int left = sg->Left();
    for (int c = 0; c < sg->ColCount(); ++c) {
        const int right = left + sg->ColWidth(c);
        for (int row = 0; row < sg->RowCount(); ++row) {
            const int top = sg->Top() + row * sg->DefaultRowHeight();
            const int bottom = top + sg->DefaultRowHeight();
            job.Rectangle(Dots(scale.dpiX, left), Dots(scale.dpiY, top), Dots(scale.dpiX, right),
                          Dots(scale.dpiY, bottom));
            const std::string text = sg->Cells(c, row);
            if (!text.empty()) job.Text(Dots(scale.dpiX, left + 2), Dots(scale.dpiY, top + 2), text, pf);
        }
        left = right;
    }
}

void TfPoklBlok::PrintPages(int copies, Numbering numbering) {
    pages_ = FormPages(Name());
    for (int i = 0; i < copies; ++i) {
        DrawGrid(pages_.AddPage(*this, 0, 0));
        if (numbering == Numbering::kNextPerCopy) lBlok->SetCaption(NextReceiptNumber(lBlok->Caption()));
    }
    pages_.Print();
}

void TfPoklBlok::PrintCopies(int copies) {
    pages_ = FormPages(Name());
    if (copies < 1) {
        ShowModal();
        return;
    }
    if (copies > kMaxCopies) {
        ShowMessage("Chybný počet výtisků dokladu: "_cp + std::to_string(copies));
        return;
    }
    // The window prints as the receipt alone: no frame, no button. It gets
    // them back also when the print fails.
    ScopeExit restore([this] {
        bTisk->Show();
        SetFramed(true);
        Close();
    });
    Show();
    bTisk->Hide();
    SetFramed(false);
    PrintPages(copies, Numbering::kNextPerCopy);
}

TfPoklBlok& fPoklBlok() {
    static TfPoklBlok window;
    return window;
}

}  // namespace zido

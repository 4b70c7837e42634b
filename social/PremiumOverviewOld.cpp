#include "social/PremiumOverviewOld.h"

#include <cmath>

#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "social/PremiumOverview.h"

namespace zido {

namespace {

constexpr int kBoxHeight = 17;
constexpr std::string_view kOldTotalMask = "########";

struct Box {
    const char* name;
    int left, top, width;
    bool totals;  // a change recomputes the totals
};

// The thirty boxes over the scan, in the order they are loaded and stored.
constexpr Box kBoxes[] = {
    {"ekod", 36, 94, 27, false},         {"emmrrrr", 328, 64, 135, false},   {"eossz", 86, 94, 671, false},
    {"enazev", 36, 154, 455, false},     {"eico", 512, 154, 113, false},     {"evs", 646, 154, 115, false},
    {"eulice", 38, 188, 355, false},     {"ecdomu", 408, 188, 87, false},    {"eobec", 36, 220, 353, false},
    {"epsc", 408, 220, 83, false},       {"esazba", 438, 282, 21, false},    {"evz", 362, 348, 135, true},
    {"eodv", 532, 348, 131, true},       {"evzd", 360, 378, 133, true},      {"eodvd", 532, 378, 131, true},
    {"enahr", 360, 412, 131, true},      {"e007", 404, 540, 47, false},      {"e230", 532, 540, 121, true},
    {"e014", 402, 572, 51, false},       {"e232", 532, 572, 121, true},      {"emd", 402, 604, 51, false},
    {"e233", 532, 604, 121, true},       {"ematprisp", 402, 638, 49, false}, {"exx", 532, 638, 121, true},
    {"ebanka", 194, 830, 277, false},    {"edenodv", 492, 830, 107, false},  {"eprijm", 138, 896, 211, false},
    {"ejm", 370, 896, 121, false},       {"etel", 520, 896, 121, false},     {"edatvypl", 46, 990, 121, false},
};

// The page's date box; its other boxes are named by their names alone.
constexpr BoxMeaning kDateMeanings[] = {
    {"edatvypl", "datum vyplnění"_cpv, BoxKind::kDottedDate},
};

}  // namespace

Tfmzsocpoj::Tfmzsocpoj()
    : TfOlderFormPage("fmzsocpoj", "Přehled o výši pojistného a vyplacených dávkách"_cp, 787, 1123,
                      "\\mz8\\fsocpoj.bmp", "ODVSP") {
    for (const Box& b : kBoxes) {
        forms::Edit& box = AddBox(b.name, b.left, b.top, b.width, kBoxHeight);
        if (b.totals) box.OnChange([this] { UpdateTotals(); });
    }
    AddValueLabel("lnahrpul", 532, 412, 37);
    AddValueLabel("lrozdil", 532, 476, 26);
    AddValueLabel("lcelkem", 532, 704, 36);
    AddValueLabel("lodvod", 532, 770, 32);
    SetBoxMeanings(kDateMeanings);
}

void Tfmzsocpoj::LoadValues() {
    valuesFile_ = DataPath("mzsp" + OverviewPeriod() + ".dta");
    for (const Box& b : kBoxes) SetTextByName(b.name, ParGetWhole(valuesFile_, b.name));
    SetTextByName("edatvypl", FillingDateWithCentury(Value("edatvypl")));
    UpdateTotals();
}

void Tfmzsocpoj::SaveValues() {
    for (const Box& b : kBoxes) ParSet(valuesFile_, b.name, Value(b.name));
    // A file that cannot be written is said by the flush, naming it.
    ParFlush();
}

void Tfmzsocpoj::UpdateTotals() {
    const auto number = [this](const char* name) -> long double { return StrToFloatLoose(Value(name)); };
    const auto show = [this](const char* name, long double value) {
        SetTextByName(name, FormatNum(kOldTotalMask, Real48(value)));
    };
    show("lnahrpul", std::trunc(number("enahr") / 2 + 0.99L));
    show("lrozdil", number("eodv") + number("eodvd") - number("lnahrpul"));
    show("lcelkem", number("e230") + number("e232") + number("e233") + number("exx"));
    show("lodvod", number("lrozdil") - number("lcelkem"));
}

Tfmzsocpoj& fmzsocpoj() {
    static Tfmzsocpoj page;
    return page;
}

}  // namespace zido

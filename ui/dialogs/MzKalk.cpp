// The date calculator: the computations of the third value, the window
// with its keys, and the holiday calendar it asks.
#include "ui/dialogs/MzKalk.h"

#include <string>

#include "platform/forms/keys.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Kalkul.h"
#include "ui/base/Handovers.h"

namespace zido {

using namespace forms;

namespace {

// The years whose four digits the day numbers hold.
constexpr int kFirstYear = 1901;
constexpr int kLastYear = 2099;

bool Blank(std::string_view text) { return CutBlanks(text).empty(); }

// The count typed, an empty one taken as 1.
int CountOf(std::string_view count) { return Blank(count) ? 1 : StrToIntLoose(count); }

// The date n days from an end, both ends counted: n days forward end on
// d + n - 1, n of 0 or less on d + n + 1.
long OtherEnd(long days, int n, int direction) {
    return n > 0 ? days + direction * (n - 1) : days + direction * (n + 1);
}

std::optional<std::string> DottedOrNothing(long days) {
    std::string text = DottedDateOfDays(days);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> TypedDate8(std::string_view typed) {
    const std::string short_form = ParseDate6(typed);
    if (Blank(short_form)) return std::nullopt;
    // A year typed with four digits stands as typed; two digits go through
    // the century window.
    const std::string long_form = ParseDate8(typed);
    const int year = StrToIntLoose(std::string_view(long_form).substr(4));
    if (year >= kFirstYear && year <= kLastYear && !DateInvalid(long_form)) return long_form;
    const std::string widened = DdmmyyToDdmmyyyy(short_form);
    if (Blank(widened)) return std::nullopt;
    return widened;
}

bool TypedDayRefused(std::string_view typed) {
    if (Blank(typed)) return false;
    // A day with its four-digit year, or with two through the century
    // window, as the label and the calendar give it.
    return TypedDate8Invalid(TypedDateDigits(typed, 8)) && TypedDate6Invalid(TypedDateDigits(typed, 6));
}

std::optional<long> TypedDateDays(std::string_view typed) {
    const std::optional<std::string> date = TypedDate8(typed);
    if (!date) return std::nullopt;
    const long days = DateToDays(*date);
    if (days < 1) return std::nullopt;
    return days;
}

std::string DottedDateOfDays(long days) {
    const std::string date = DaysToDate(days);
    if (Blank(date)) return {};
    if (date.size() == 6) return DdmmyyToDotted(date);
    return YyyymmddToDotted(DdmmyyyyToYyyymmdd(date));
}

std::optional<std::string> CountFromRange(std::string_view start, std::string_view end) {
    const std::optional<long> from = TypedDateDays(start);
    const std::optional<long> to = TypedDateDays(Blank(end) ? start : end);
    if (!from || !to) return std::nullopt;
    const long k = *to - *from;
    return std::to_string(k >= 0 ? k + 1 : k - 1);
}

std::optional<std::string> EndFromStart(std::string_view start, std::string_view count) {
    const std::optional<long> from = TypedDateDays(start);
    if (!from) return std::nullopt;
    return DottedOrNothing(OtherEnd(*from, CountOf(count), +1));
}

std::optional<std::string> StartFromEnd(std::string_view end, std::string_view count) {
    const std::optional<long> to = TypedDateDays(end);
    if (!to) return std::nullopt;
    return DottedOrNothing(OtherEnd(*to, CountOf(count), -1));
}

std::string DayCountText(const DayCounts& counts) {
    return "Soboty a Neděle:"_cp + FormatMask("###@", counts.days_off) + "  Všední:"_cp +
           FormatMask("###@", counts.working_days) + " Svatky:" + FormatMask("###@", counts.holidays_on_weekdays);
}

// ---------------------------------------------------------------------------

TfMzKalk::TfMzKalk()
    : Form("fMzKalk"),
      Label1(Add<Label>("Label1")),
      odedne(Add<Edit>("odedne")),
      lOd(Add<Label>("lOd")),
      Label2(Add<Label>("Label2")),
      pocetkd(Add<Edit>("pocetkd")),
      lPocKD(Add<Label>("lPocKD")),
      Label3(Add<Label>("Label3")),
      doDne(Add<Edit>("doDne")),
      lDo(Add<Label>("lDo")),
      Panel1(Add<Panel>("Panel1")),
      Memo1(Panel1.Add<Memo>("Memo1")) {
    SetCaption("Kalkulačka mzdové účetní"_cp);
    SetBounds(120, 120, 498, 333);
    SetKeyPreview(true);

    Label1.SetCaption("Počáteční den (DDMMRRRR) : "_cp);
    Label1.SetBounds(8, 12, Label1.Width(), Label1.Height());
    odedne.SetBounds(232, 12, 96, 18);
    lOd.SetBounds(344, 12, 0, 0);
    Label2.SetCaption("Počet kal.dní : "_cp);
    Label2.SetBounds(8, 48, Label2.Width(), Label2.Height());
    pocetkd.SetBounds(232, 48, 96, 18);
    lPocKD.SetBounds(8, 72, 0, 0);
    Label3.SetCaption("Konečný den (DDMMRRRR):"_cp);
    Label3.SetBounds(8, 108, Label3.Width(), Label3.Height());
    doDne.SetBounds(232, 108, 96, 18);
    lDo.SetBounds(344, 108, 0, 0);
    for (Edit* field : {&odedne, &pocetkd, &doDne}) field->SetText(" ");

    Panel1.SetBounds(8, 144, 472, 150);
    Memo1.SetBounds(4, 4, 464, 142);
    Memo1.SetReadOnly(true);
    Memo1.SetTabStop(false);
    Memo1.SetLines({"Ovládání klávesami"_cp,
                    "(ze dvou údajů se počítá třetí - ten, na který poskočíte šipkou)"_cp,
                    "Šipka dolů, šipka nahoru - další nebo předchozí údaj"_cp,
                    "Enter v datu - kalendář"_cp,
                    "Ctrl+F9 v počtu dní - kalkulačka"_cp,
                    "Esc - konec"});

    const std::pair<Edit*, Field> fields[] = {{&odedne, Field::kStart}, {&pocetkd, Field::kCount}, {&doDne, Field::kEnd}};
    for (const auto& [edit, field] : fields) {
        const Field f = field;
        edit->OnKeyDown([this, f](int& key, ShiftState shift) { FieldKeyDown(f, key, shift); });
        edit->OnExit([this, f] { FieldExit(f); });
    }
    odedne.OnEnter([this] { heldStart_ = odedne.Text(); });
    doDne.OnEnter([this] { heldEnd_ = doDne.Text(); });
    // Each opening starts in the start date. The field that had the focus at
    // the last closing is not left by the user: nothing is computed.
    OnShow([this] {
        opening_ = true;
        heldStart_ = odedne.Text();
        heldEnd_ = doDne.Text();
        odedne.SetFocus();
        opening_ = false;
    });
    OnKeyDown([this](int& key, ShiftState shift) {
        if (key == kVkEscape && !shift.Any()) {
            key = 0;
            SetModalResult(ModalResult::kCancel);
        }
    });
}

void TfMzKalk::Run() { ShowModal(); }

Edit& TfMzKalk::EditOf(Field field) {
    switch (field) {
        case Field::kStart: return odedne;
        case Field::kCount: return pocetkd;
        case Field::kEnd: break;
    }
    return doDne;
}

void TfMzKalk::FieldKeyDown(Field field, int& key, ShiftState shift) {
    last_key_ = CombinedKeyCode(key, shift);
    // Down and Up go round the three fields in the order start, count, end.
    Edit* down = nullptr;
    Edit* up = nullptr;
    switch (field) {
        case Field::kStart: down = &pocetkd, up = &doDne; break;
        case Field::kCount: down = &doDne, up = &odedne; break;
        case Field::kEnd: down = &odedne, up = &pocetkd; break;
    }
    if (last_key_ == kVkDown) {
        down->SetFocus();
    } else if (last_key_ == kVkUp) {
        up->SetFocus();
    } else if (last_key_ == kVkReturn && field != Field::kCount) {
        PickDate(EditOf(field));
    } else if (last_key_ == kCtrlCode + FunctionKey(9) && field == Field::kCount) {
        Calculator();
    } else {
        return;
    }
    key = 0;
}

void TfMzKalk::PickDate(Edit& field) {
    const auto* pick_date = Modules().Find(handover::kCalendarPickDate);
    if (!pick_date) return;
    // A date that cannot be read opens the calendar without a date.
    const std::string date = ParseDate6(field.Text());
    const std::string chosen = (*pick_date)(Blank(date) ? std::string_view() : std::string_view(date));
    if (!chosen.empty()) field.SetText(chosen);
}

void TfMzKalk::Calculator() {
    const std::optional<long double> result = AskCalculator(StrToFloatLoose(pocetkd.Text()));
    if (!result) return;
    // A result taken with the F2-OK button and the close box has no text of
    // its own: the number is written as F2 would have written it.
    std::string text = CalculatorResult();
    if (text.empty()) text = CalculatorResultText(*result).value_or(std::string());
    pocetkd.SetText(text);
    doDne.SetFocus();
}

void TfMzKalk::FieldExit(Field field) {
    if (opening_) return;
    // A date that is no day: the field gets back what it held, keeps the
    // cursor, and nothing is computed from it.
    if (field != Field::kCount && TypedDayRefused(EditOf(field).Text())) {
        Edit& edit = EditOf(field);
        zido::ShowMessage("Chybné datum"_cp);
        edit.SetText(field == Field::kStart ? heldStart_ : heldEnd_);
        edit.SetFocus();
        return;
    }
    const bool up = last_key_ == kVkUp;
    auto set = [](Edit& edit, const std::optional<std::string>& text) {
        if (text) edit.SetText(*text);
    };
    auto count_from_range = [&] {
        if (Blank(doDne.Text())) doDne.SetText(odedne.Text());
        set(pocetkd, CountFromRange(odedne.Text(), doDne.Text()));
    };
    auto end_from_start = [&] {
        if (Blank(pocetkd.Text())) pocetkd.SetText("1");
        set(doDne, EndFromStart(odedne.Text(), pocetkd.Text()));
    };
    auto start_from_end = [&] {
        if (Blank(pocetkd.Text())) pocetkd.SetText("1");
        set(odedne, StartFromEnd(doDne.Text(), pocetkd.Text()));
    };
    switch (field) {
        case Field::kStart: up ? end_from_start() : count_from_range(); break;
        case Field::kCount: up ? start_from_end() : end_from_start(); break;
        case Field::kEnd:
            if (const std::optional<std::string> date = TypedDate8(doDne.Text()))
                doDne.SetText(YyyymmddToDotted(DdmmyyyyToYyyymmdd(*date)));
            up ? count_from_range() : start_from_end();
            break;
    }
    RefreshLabels();
}

void TfMzKalk::RefreshLabels() {
    const std::optional<std::string> from = TypedDate8(odedne.Text());
    const std::optional<std::string> to = TypedDate8(doDne.Text());
    const auto* day_name = Modules().Find(handover::kCalendarDayName);
    const auto* count_days = Modules().Find(handover::kCalendarCountDays);
    auto name = [day_name](const std::optional<std::string>& date) {
        return date && day_name ? (*day_name)(*date) : std::string();
    };
    lOd.SetCaption(name(from));
    lDo.SetCaption(name(to));
    // Counts of another range than the one shown would mislead: without two
    // dates the line is empty.
    lPocKD.SetCaption(from && to && count_days ? DayCountText((*count_days)(*from, *to)) : std::string());
}

TfMzKalk& fMzKalk() {
    static TfMzKalk window;
    return window;
}

void InstallDateCalculator() { Modules().Register(handover::kPayrollCalculator, [] { fMzKalk().Run(); }); }

}  // namespace zido

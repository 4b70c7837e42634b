// The value form: its layout as numbers, and the window through the script
// front end.
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/NumberValues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/form_layout.h"
#include "platform/forms/label.h"
#include "services/cp.h"
#include "ui/base/Manual.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::kVkUp;
using forms::ScriptFrontEnd;
using testing::DialogTest;
using Steps = std::function<void(ScriptFrontEnd&)>;

// Prompts sit at even indexes and values at odd ones. The given texts fill the array from the
// front and the rest stay empty. The caller keeps the list within kValueTexts, since the loop runs
// over the list's own length.
std::array<std::string, kValueTexts> Texts(const std::vector<std::string>& given) {
    std::array<std::string, kValueTexts> texts{};
    for (std::size_t i = 0; i < given.size(); ++i) texts[i] = given[i];
    return texts;
}

TEST(ValueLayout, PromptsAndFieldsInOneOrTwoColumns) {
    DialogLook look;
    // One pair: prompt 5 characters, value 3; six pixels of the platform
    // are one character cell here.
    ValueLayout one = LayOutValues(Texts({"Počet"_cp, "  1"}), 0, look);
    // No count is passed: two texts followed by empty ones come out as one pair.
    ASSERT_EQ(one.places.size(), 1u);
    EXPECT_EQ(one.width, (5 + 3 + 5 + 8) * 8);
    EXPECT_EQ(one.height, 44 + 4 * 18);
    EXPECT_EQ(one.places[0].label_top, 44);  // (1 + 1) x (18 + 4)
    EXPECT_EQ(one.places[0].label_left, 6);
    // The field starts one blank cell after the prompt, at 6 x 8 = 48 pixels, and is three cells
    // wider than its text, again 6 x 8 = 48.
    EXPECT_EQ(one.places[0].field_left, (5 + 1) * 8);
    EXPECT_EQ(one.places[0].field_width, (3 + 3) * 8);
    EXPECT_TRUE(one.places[0].has_field);

    // A longer caption widens the form; an empty value has no field.
    ValueLayout captioned = LayOutValues(Texts({"Počet"_cp, ""}), 30, look);
    // The caption asks for 38 cells, 304 pixels. The pair above took 21 cells even with its value,
    // so here the caption decides the width.
    EXPECT_EQ(captioned.width, (30 + 8) * 8);
    EXPECT_FALSE(captioned.places[0].has_field);

    // 31 pairs: pair 31 stands level with pair 1, right of the first column.
    std::vector<std::string> given;
    for (int i = 1; i <= 31; ++i) {
        given.push_back("Otazka " + std::to_string(i));  // 8 or 9 characters
        given.push_back("hodnota");                      // 7
    }
    // Index 60 is the prompt of pair 31 (30 x 2). Its 5 characters differ from the 9 of "Otazka
    // 10", so the numbers below show that the second column goes by its own prompt.
    given[60] = "Dalsi";
    ValueLayout two = LayOutValues(Texts(given), 0, look);
    ASSERT_EQ(two.places.size(), 31u);
    const ValuePlace& p31 = two.places[30];
    EXPECT_EQ(p31.label_top, two.places[0].label_top);
    // The first column takes 80 pixels for prompts (9 + 1 cells) and 96 for values (7 + 5 cells),
    // which puts the second at 176. Its field follows at 216, straight after the prompt's 5
    // characters, without the blank cell that the first column has.
    EXPECT_EQ(p31.label_left, (9 + 1) * 8 + (7 + 5) * 8);
    EXPECT_EQ(p31.field_left, p31.label_left + 5 * 8);
    EXPECT_EQ(two.width, (9 + 7 + 5 + 7 + 5 + 8) * 8);

    look.scale = 1.25;
    ValueLayout scaled = LayOutValues(Texts({"Počet"_cp, "  1"}), 0, look);
    EXPECT_EQ(scaled.places[0].label_top, 55);   // trunc(1.25 x 2 x 22)
    EXPECT_EQ(scaled.places[0].label_left, 7);   // trunc(1.25 x 6)
    // 18 x 1.25 is 22.5: scaled sizes are cut, not rounded.
    EXPECT_EQ(scaled.places[0].label_height, 22);
}

TEST(ValueLayout, CalculatorResultsAreWrittenWithTwoDecimals) {
    const std::pair<long double, const char*> cases[] = {
        {1234.5L, "1234.50"}, {-3, "-3.00"}, {0, "0.00"}, {0.5L, "0.50"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(CalculatorResultText(value), std::optional<std::string>(text));
    // A number too large for the result text gives no value at all, so a caller has to test the
    // optional before using it.
    EXPECT_EQ(CalculatorResultText(1e60L), std::nullopt);
}

class ValueForm : public DialogTest {
protected:
    // The three pairs hold a text padded with blanks, blanks alone, and an empty value. Blanks
    // alone still make a field to type in; the empty value leaves just the prompt, so the cursor
    // has pairs 1 and 2 to stand on.
    const std::vector<std::string> pairs_{"Příjmení:"_cp, "Novák   "_cp, "Počet:"_cp, "   ", "Jen poznámka"_cp, ""};
    const std::string caption_ = "Údaje zaměstnance"_cp;
};

TEST_F(ValueForm, FieldsComeBackConfirmedOrNot) {
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> steps;
        bool confirmed;
        // One text per pair, including the pair without a field, whose result is empty.
        std::vector<std::string> results;
    };
    // The first field opens with its text selected, so typing replaces "Novák   " whole, blanks
    // included. Down goes from pair 1 to 2 and then back to 1, since pair 3 has no field; Up from
    // pair 1 lands on 2 for the same reason. Esc and the close box hand over the typed text too
    // and differ from confirming in the returned flag.
    const Case cases[] = {
        {"typing and Enter", [](ScriptFrontEnd& s) { s.Type("Dvořák"_cp).Key(kVkReturn); }, true,
         {"Dvořák"_cp, "   ", ""}},
        {"F2", [](ScriptFrontEnd& s) { s.Key(FunctionKey(2)); }, true, {"Novák   "_cp, "   ", ""}},
        {"F4", [](ScriptFrontEnd& s) { s.Key(kVkDown).Type("7").Key(FunctionKey(4)); }, true,
         {"Novák   "_cp, "7", ""}},
        {"Esc still gives the texts", [](ScriptFrontEnd& s) { s.Type("X").Key(kVkEscape); }, false,
         {"X", "   ", ""}},
        {"Up wraps to the last field", [](ScriptFrontEnd& s) { s.Key(kVkUp).Type("9").Key(kVkReturn); }, true,
         {"Novák   "_cp, "9", ""}},
        {"Down skips the pair without a field",
         [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(kVkDown).Type("Z").Key(kVkReturn); }, true, {"Z", "   ", ""}},
        {"the button", [](ScriptFrontEnd& s) { s.Click("F2Klapka"); }, true, {"Novák   "_cp, "   ", ""}},
        {"the close box", [](ScriptFrontEnd& s) { s.Type("Y").CloseWindow(); }, false, {"Y", "   ", ""}},
    };
    for (const Case& c : cases) {
        // Seeds the three results with a text that no row expects, so a result that AskValues did
        // not write would show up as "old".
        for (int i = 1; i <= 3; ++i) SetDialogResults(i, "old");
        // Has to come before AskValues: that call returns when the form closes, so keys queued
        // after it would be too late.
        c.steps(rig_.script);
        EXPECT_EQ(AskValues(10, 10, NoHelp, pairs_, caption_), c.confirmed) << c.what;
        EXPECT_EQ(ValuesConfirmed(), c.confirmed) << c.what;
        for (int i = 1; i <= 3; ++i) EXPECT_EQ(DialogResults(i), c.results[i - 1]) << c.what << i;
        // Keys left over would mean that the form closed earlier than the row intends.
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
        EXPECT_TRUE(rig_.app.Forms().empty()) << c.what;
    }
}

// A field that takes a number takes nothing else: "abc4,2x" is told and
// the form stays on it until a number stands there; a comma is the decimal
// point as well. Esc leaves as ever, with the texts as typed.
TEST_F(ValueForm, AFieldThatTakesANumberRefusesOtherText) {
    const std::vector<std::string> pairs{" Promile : ", "    1.50", " Pozn\xe1mka : ", "abc"};
    const std::string caption = "Promile pro výpočet zákonného pojištění zaměstnanců "_cp;
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> steps;
        bool confirmed;
        std::string result;
        std::vector<std::string> messages;
    };
    // The message names the field by its prompt without the outer blanks and the colon: " Promile
    // : " becomes Promile.
    const std::string refused = "Údaj Promile je chybný"_cp;
    // Unlike a refused date, a refused number stays in the field as typed, so "abc4,2x" is refused
    // by Enter and again by F2, giving two messages for one text. "1.2.3" fails because two points
    // do not make a number. "4,2" passes and comes back with its comma, not rewritten to a point.
    const Case cases[] = {
        {"a comma as the point", [](ScriptFrontEnd& s) { s.Type("4,2").Key(kVkReturn); }, true, "4,2", {}},
        {"letters around it",
         [&](ScriptFrontEnd& s) {
             s.Type("abc4,2x").Key(kVkReturn).Then([&] {
                 EXPECT_EQ(fDotazy().CurrentPair(), 1);
                 EXPECT_TRUE(fDotazy().Field(1)->Focused());
             });
             s.Key(FunctionKey(2)).Key(kVkEscape);
         },
         false, "abc4,2x", {refused, refused}},
        {"the button refuses too, Esc leaves", [](ScriptFrontEnd& s) { s.Type("1.2.3").Click("F2Klapka").Key(kVkEscape); },
         false, "1.2.3", {refused}},
    };
    for (const Case& c : cases) {
        // The messages gather from form to form. Without this the list compared below would also
        // hold the refusals of earlier rows.
        messages_.clear();
        c.steps(rig_.script);
        // The last argument lists the numbers of the pairs that take a number, counted from 1;
        // pair 2 is not listed.
        EXPECT_EQ(AskValues(10, 10, NoHelp, pairs, caption, {1}), c.confirmed) << c.what;
        EXPECT_EQ(DialogResults(1), c.result) << c.what;
        EXPECT_EQ(DialogResults(2), "abc") << c.what << ": a text field takes any text";
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
}

// A six-digit date is judged when the cursor would leave its field or the form would be confirmed.
// A refusal puts the offered text back, so Esc afterwards returns the offer and not the bad input.
TEST_F(ValueForm, ADateFieldTakesOnlyADay) {
    const std::vector<std::string> pairs{" Od DDMMRR : ", "011226", " Do DDMMRR : ", "311226"};
    const std::string wrong = "Chybné datum"_cp;
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> steps;
        bool confirmed;
        std::string from, to;
        std::vector<std::string> messages;
    };
    // Typing after a refusal replaces the restored text: 300226 is refused, as February has no
    // 30th, and 280226 then stands alone and is taken. 000000 passes for kDate6, although
    // kDottedDay refuses a date of zeros. In the last row "1" and "2" are each too short, so Down
    // and Up give one message each and the cursor stays in pair 1.
    const Case cases[] = {
        {"letters: refused on confirming, the offer is back",
         [&](ScriptFrontEnd& s) {
             // The letters raise no message while they are typed; the one message expected comes
             // from Enter.
             s.Key(kVkDown).Type("01xx30").Key(kVkReturn).Then([&] {
                 EXPECT_EQ(fDotazy().CurrentPair(), 2);
                 EXPECT_TRUE(fDotazy().Field(2)->Focused());
                 EXPECT_EQ(fDotazy().Field(2)->Text(), "311226");
             });
             s.Key(kVkEscape);
         },
         false, "011226", "311226", {wrong}},
        {"no such day: refused on leaving by Tab, then a day",
         [&](ScriptFrontEnd& s) {
             s.Type("300226").Key(forms::kVkTab).Then([&] {
                 EXPECT_TRUE(fDotazy().Field(1)->Focused());
                 EXPECT_EQ(fDotazy().Field(1)->Text(), "011226");
             });
             s.Type("280226").Key(forms::kVkTab).Type("000000").Key(kVkReturn);
         },
         true, "280226", "000000", {wrong}},
        {"Up and Down refuse too",
         [&](ScriptFrontEnd& s) { s.Type("1").Key(kVkDown).Type("2").Key(kVkUp).Key(kVkEscape); },
         false, "011226", "311226", {wrong, wrong}},
    };
    for (const Case& c : cases) {
        messages_.clear();
        c.steps(rig_.script);
        EXPECT_EQ(AskCheckedValues(10, 10, NoHelp, pairs, "", {PairKind{1, ValueKind::kDate6}, PairKind{2, ValueKind::kDate6}}),
                  c.confirmed)
            << c.what;
        EXPECT_EQ(DialogResults(1), c.from) << c.what;
        EXPECT_EQ(DialogResults(2), c.to) << c.what;
        EXPECT_EQ(messages_.messages(), c.messages) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }

    // One date asked for: asked until a day is typed; Esc keeps the text.
    std::string date = "01012026";
    messages_.clear();
    // Both refusals come from the calendar: February 2025 has no 31st, and 2100 is no leap year
    // because it divides by 100 but not by 400. The third date is taken, hence two messages for
    // three Enters.
    rig_.script.Type("31022025").Key(kVkReturn).Type("29022100").Key(kVkReturn).Type("28022025").Key(kVkReturn);
    EXPECT_TRUE(AskDate(10, 10, " Datum DDMMRRRR ", date));
    EXPECT_EQ(date, "28022025");
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{wrong, wrong}));
    // The variable is both the offer and the answer, and it changes on confirming. The value form
    // differs here: after Esc it hands the typed text back.
    rig_.script.Type("0101xx99").Key(kVkEscape);
    EXPECT_FALSE(AskDate(10, 10, " Datum DDMMRRRR ", date));
    EXPECT_EQ(date, "28022025");
}

// A date refused gives its field back what the field held when the cursor
// came into it, not what the form first offered: 15052001 taken by Tab,
// then 31022000 typed there again is refused on every way out of the
// field; the form stays open with the cursor there, and F2 then takes the
// date that was taken. Esc takes nothing and says nothing.
TEST_F(ValueForm, ARefusedDateGetsBackTheDateItsFieldHeld) {
    const std::vector<std::string> pairs{" Od DDMMRRRR : ", "01012000", " Do DDMMRRRR : ", "31122000"};
    const std::vector<PairKind> kinds{{1, ValueKind::kDate8}, {2, ValueKind::kDate8}};
    const std::string wrong = "Chybné datum"_cp;
    // The leave step is the way out under test, and the flag tells whether that way has the date
    // judged. Esc is the one row that does not.
    const struct Case {
        const char* path;
        Steps leave;
        bool refused;
    } cases[] = {
        {"Tab", [](ScriptFrontEnd& s) { s.Key(forms::kVkTab); }, true},
        {"Shift+Tab", [](ScriptFrontEnd& s) { s.Key(forms::kVkTab, forms::ShiftState::Shift()); }, true},
        {"Enter", [](ScriptFrontEnd& s) { s.Key(kVkReturn); }, true},
        {"Down", [](ScriptFrontEnd& s) { s.Key(kVkDown); }, true},
        {"Up", [](ScriptFrontEnd& s) { s.Key(kVkUp); }, true},
        {"F2", [](ScriptFrontEnd& s) { s.Key(FunctionKey(2)); }, true},
        {"a click on the other field", [](ScriptFrontEnd& s) { s.Click("eDotazy2"); }, true},
        {"a click on the button", [](ScriptFrontEnd& s) { s.Click("F2Klapka"); }, true},
        {"Esc", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        messages_.clear();
        // Tab accepts 15052001 and Shift+Tab enters the field afresh, which moves the text to fall
        // back on from 01012000 to 15052001. Without this round trip the test could not tell the
        // held date from the first offer.
        rig_.script.Type("15052001").Key(forms::kVkTab).Key(forms::kVkTab, forms::ShiftState::Shift()).Type("31022000");
        c.leave(rig_.script);
        if (c.refused) {
            // These checks run inside AskCheckedValues below, between the refused exit and the F2.
            // Exactly one message is expected, so no way out may have the date judged twice.
            rig_.script.Then([&] {
                EXPECT_TRUE(fDotazy().Field(1)->Focused());
                EXPECT_EQ(fDotazy().Field(1)->Text(), "15052001");
                EXPECT_EQ(messages_.messages(), std::vector<std::string>{wrong});
            });
            rig_.script.Key(FunctionKey(2));
        }
        // A refused row goes on to F2 and returns true, while the Esc row returns false, so the
        // flag doubles as the expected answer. Esc hands back 31022000 unjudged.
        EXPECT_EQ(AskCheckedValues(10, 10, NoHelp, pairs, "", kinds), c.refused);
        EXPECT_EQ(DialogResults(1), c.refused ? "15052001" : "31022000");
        EXPECT_EQ(DialogResults(2), "31122000");
        EXPECT_EQ(messages_.messages(), c.refused ? std::vector<std::string>{wrong} : std::vector<std::string>{});
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    }

    // One date asked for: a date taken there (by Tab to the button and back)
    // is what a refusal gives back.
    std::string date = "01012000";
    messages_.clear();
    rig_.script.Type("15052001").Key(forms::kVkTab).Key(forms::kVkTab, forms::ShiftState::Shift()).Type("31022000");
    // The first Enter is refused and restores 15052001; the second finds that date in the field
    // and confirms it.
    rig_.script.Key(kVkReturn).Then([&] { EXPECT_EQ(fDotazy().Field(1)->Text(), "15052001"); }).Key(kVkReturn);
    EXPECT_TRUE(AskDate(10, 10, " Datum DDMMRRRR ", date));
    EXPECT_EQ(date, "15052001");
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{wrong});
}

// A field that wants a day typed with or without dots: what the one check of
// typed dates refuses, and no date at all, stay out.
TEST(ValueKinds, ADottedDayIsADayWithOrWithoutDots) {
    // With dots, the day and the month may have one digit, and outer blanks do not count.
    // 29.02.2028 passes because 2028 is a leap year.
    for (const char* day : {"15.03.2026", "15032026", "5.3.2026", " 29.02.2028 "})
        EXPECT_FALSE(ValueRefused(ValueKind::kDottedDay, day)) << day;
    // 15.03.26 fails for its two-digit year, and the year 0000 fails in both spellings. An empty
    // or blank text is refused too, so a field of this kind has to be filled in.
    for (const char* no : {"01.01.0000", "29.02.2100", "01010000", "31.02.2026", "15.03.26", "0101xx99", "", "  ",
                           "00.00.0000", "00000000"})
        EXPECT_TRUE(ValueRefused(ValueKind::kDottedDay, no)) << no;
}

// A month and a year, or a year alone, judged as the first day of it.
TEST(ValueKinds, AMonthAndYearIsAMonthThatExists) {
    // Four digits are a month and a year, two are a year alone. Blanks are dropped even from the
    // middle, so " 02 25 " reads as 0225. An empty text passes here, unlike for a dotted day.
    for (const char* period : {"0125", "1225", " 02 25 ", "25", "00", "", "   "})
        EXPECT_FALSE(ValueRefused(ValueKind::kMonthYear, period)) << period;
    // Months 13 and 00 do not exist. The other texts fail on their length, such as "125", or on a
    // character that is not a digit, such as the point in "12.25".
    for (const char* no : {"1325", "0025", "125", "10125", "010125", "2x", "1x25", "12.25", "5"})
        EXPECT_TRUE(ValueRefused(ValueKind::kMonthYear, no)) << no;
}

TEST_F(ValueForm, ShowsPromptsFieldsAndKeepsItsPlace) {
    ListWindowLook().CellWidth = 10;  // the value form's column counts 8 pixels whatever the cell
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows(" Údaje zaměstnance"_cp));
            EXPECT_TRUE(rig_.script.Shows("Novák"_cp));
            EXPECT_TRUE(rig_.script.Shows("Jen poznámka"_cp));
            std::optional<forms::Cell> prompt = rig_.script.Find("Příjmení:"_cp);
            std::optional<forms::Cell> value = rig_.script.Find("Novák"_cp);
            // A failed ASSERT leaves this lambda and not the whole test, so the form still gets
            // its Esc and closes.
            ASSERT_TRUE(prompt && value);
            EXPECT_EQ(prompt->row, value->row);
            // The prompt is 9 characters long, so the value must start at least one blank after
            // it.
            EXPECT_GT(value->col, prompt->col + 9);
            // The note has no field; the first field has the focus.
            EXPECT_FALSE(fDotazy().Field(3)->Visible());
            EXPECT_EQ(fDotazy().FirstField(), 1);
            EXPECT_TRUE(fDotazy().Field(1)->Focused());
            // Column and row 10 count from 1: 9 x 8 = 72 pixels across and 9 x 18 = 162 down.
            // Going by the cell width of 10 set above would give 90 across.
            EXPECT_EQ(fDotazy().Left(), 72);
            EXPECT_EQ(fDotazy().Top(), 162);
        })
        .Key(kVkEscape);
    AskValues(10, 10, NoHelp, pairs_, caption_);
    // The place is stored even though Esc closed the form. The key is the first 15 of the
    // caption's 17 characters and then the name of the setting; the number is padded with zeros to
    // six digits.
    EXPECT_EQ(ParGet("par\\okna2.par", "Údaje zaměstnan DotazyLeft"_cp), "000072");
    EXPECT_EQ(ParGet("par\\okna2.par", "Údaje zaměstnan DotazyTop"_cp), "000162");

    // The kept place wins over the cell, within the work area.
    ResetKeyFiles();
    // 400 is used as it stands. A top of 9999 would lie below the work area, so the form is
    // brought up to 656.
    Write("par/okna2.par", "Údaje zaměstnan DotazyLeft : 000400\r\nÚdaje zaměstnan DotazyTop : 009999\r\n"_cp);
    rig_.script.Then([&] {
        EXPECT_EQ(fDotazy().Left(), 400);
        EXPECT_EQ(fDotazy().Top(), 656);
    }).Key(kVkEscape);
    AskValues(10, 10, NoHelp, pairs_, caption_);
}

TEST_F(ValueForm, AskTextOnOneField) {
    struct Case {
        const char* what;
        std::string start;
        std::function<void(ScriptFrontEnd&)> steps;
        bool confirmed;
        std::string text;
    };
    // Confirming writes the field into the caller's text, while Esc leaves it, so "3" survives
    // although "5" was typed. An empty start makes a pair without a field: the button gets the
    // keys, and confirming returns the empty text.
    const Case cases[] = {
        {"typed and confirmed", "3", [](ScriptFrontEnd& s) { s.Type("5").Key(kVkReturn); }, true, "5"},
        {"Esc keeps the text", "3", [](ScriptFrontEnd& s) { s.Type("5").Key(kVkEscape); }, false, "3"},
        {"an empty text: F2 on the button confirms it", "", [](ScriptFrontEnd& s) { s.Key(FunctionKey(2)); }, true,
         ""},
        {"an empty text: Esc on the button", "", [](ScriptFrontEnd& s) { s.Key(kVkEscape); }, false, ""},
    };
    for (const Case& c : cases) {
        std::string text = c.start;
        rig_.script.Then([&] {
            EXPECT_TRUE(rig_.script.Shows("Zadejte počet opakování tisku"_cp));
            // FirstField gives -1 when no pair has a field.
            EXPECT_EQ(fDotazy().FirstField(), c.start.empty() ? -1 : 1);
        });
        c.steps(rig_.script);
        EXPECT_EQ(AskText(10, 10, "Zadejte počet opakování tisku"_cp, text), c.confirmed) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_TRUE(rig_.script.Finished()) << c.what;
    }
}

TEST_F(ValueForm, CalculatorOpensWithTheFieldsNumber) {
    std::vector<long double> started;
    std::optional<long double> answer = 99.5L;
    DialogSupport support;
    // The lambda holds both locals by reference, so emptying the answer further down changes what
    // the calculator returns without installing the support again.
    support.calculator = [&](long double start) {
        started.push_back(start);
        return answer;
    };
    UseDialogSupport(support);
    rig_.script.Key(FunctionKey(9)).Key(FunctionKey(2));
    // The field's text is read as a number before the calculator opens: the blank is dropped and
    // the comma taken as the point, giving 1234.5. The answer 99.5 then comes back into the field
    // with two decimals.
    EXPECT_TRUE(AskValues(1, 1, NoHelp, {"Částka"_cp, "1 234,5"}, ""));
    EXPECT_EQ(started, (std::vector<long double>{1234.5L}));
    EXPECT_EQ(DialogResults(1), "99.50");

    // A calculator left without a result leaves the field as it was.
    answer.reset();
    rig_.script.Key(FunctionKey(9)).Key(FunctionKey(2));
    EXPECT_TRUE(AskValues(1, 1, NoHelp, {"Částka"_cp, "12"}, ""));
    EXPECT_EQ(DialogResults(1), "12");
}

TEST_F(ValueForm, FTenTakesAFileNameWithoutBlanks) {
    // Kept for the last check: choosing a file must not move the working directory.
    std::filesystem::path before = std::filesystem::current_path();
    // F10 puts the file window over the value form. Home and Shift+End select whatever name it
    // offers, so the typed one replaces it. The first Enter closes that window and the second
    // confirms the form beneath.
    rig_.script.Key(FunctionKey(10))
        .Then([&] { EXPECT_EQ(Windows(), (std::vector<std::string>{"fDotazy", "fInOut"})); })
        .Click("eSoub")
        .Key(forms::kVkHome)
        .Key(forms::kVkEnd, forms::ShiftState::Shift())
        .Type("moje data.txt")
        .Key(kVkReturn)
        .Key(kVkReturn);
    EXPECT_TRUE(AskValues(1, 1, NoHelp, {"Soubor:", "x"}, "Import"));
    std::string name = DialogResults(1);
    EXPECT_EQ(name.find(' '), std::string::npos) << name;
    EXPECT_TRUE(name.ends_with("\\mojedata.txt")) << name;
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(ValueForm, HelpAndManualOfTheCurrentPair) {
    std::vector<std::pair<int, std::string>> helped;
    DialogHelp help = [&](int pair, std::string& text) { helped.push_back({pair, text}); };
    // Down makes pair 2 current, so both kinds of help concern it. F1 goes to the callback, while
    // Ctrl+F1 opens the manual window; the single entry expected at the end shows that the manual
    // does not go through the callback.
    rig_.script.Key(kVkDown)
        .Key(FunctionKey(1))
        .Key(forms::kCtrlCode + FunctionKey(1))
        .Then([&] {
            EXPECT_EQ(Windows(), (std::vector<std::string>{"fDotazy", "fHint"}));
            // The manual's file name is built from the form's caption and the pair's prompt
            // together, so rewording either can point to another file.
            EXPECT_TRUE(fHint().ManualFile().ends_with(CleanManualName(caption_ + "Počet:"_cp) + ".nav"));
        })
        .Key(kVkEscape)
        // The manual closed, the cursor is in the field that had it.
        .Then([&] { EXPECT_TRUE(fDotazy().Field(2)->Focused()); })
        .Key(kVkEscape);
    EXPECT_FALSE(AskValues(1, 1, help, pairs_, caption_));
    EXPECT_EQ(helped, (std::vector<std::pair<int, std::string>>{{2, "   "}}));
}

TEST_F(ValueForm, MoreThanOneHundredAndTwentyTextsAreRefused) {
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("Dotaz - příliš mnoho parametrů"_cp)); }).Key(kVkReturn);
    // One text over the limit of 120, which is 60 pairs. The Enter queued above answers the
    // message, and the call reports false like a form left unconfirmed.
    EXPECT_FALSE(AskValues(1, 1, NoHelp, std::vector<std::string>(121, "x"), "Dotaz"));
    EXPECT_EQ(rig_.script.Beeps(), 1);
    EXPECT_FALSE(ValuesConfirmed());
}

}  // namespace
}  // namespace zido

namespace zido {
namespace {

// A form wider than an 80 x 24 terminal, its first value padded with blanks
// to a field that ends beyond the view together with its caption: the form
// opens with the captions whole and the cursor after the selected value's
// words, not after its blanks; what is typed replaces it and the view stays.
TEST_F(ValueForm, AWideFormOpensWithItsCaptionsWhole) {
    // The first value is 18 characters and 42 blanks, 60 in all. The 100 blanks of the fourth pair
    // push the form past 80 columns.
    const std::vector<std::string> texts = {
        "Název org.:"_cp, "Modrá louka s.r.o."_cp + std::string(42, ' '), "Ulice :", std::string(50, ' '),
        "PSČ :"_cp, std::string(5, ' '), "Název OSSZ :"_cp, std::string(100, ' '), "Čís.okresu OSSZ :"_cp, "   "};
    const auto expectWhole = [&] {
        const forms::Form& form = fDotazy();
        const forms::FormPlacement place = rig_.app.PlacementOf(form);
        // In a form that fits, the view could not scroll and the column 0 checked next would prove
        // nothing.
        ASSERT_GT(place.ScrollRange().col, 0) << "the form fits: " << rig_.script.ScreenText();
        EXPECT_EQ(place.Scroll().col, 0) << rig_.script.ScreenText();
        for (const std::string& caption : {"Název org.:"_cp, "Ulice :"_cp, "Čís.okresu OSSZ :"_cp}) {
            const std::optional<forms::Cell> at = rig_.script.Find(caption);
            ASSERT_TRUE(at) << caption << "\n" << rig_.script.ScreenText();
            EXPECT_EQ(at->col, place.Client().col) << caption;
        }
    };
    // The terminal is 80 x 24 before the form opens: the view is laid out
    // there first, from the focused field and its prompt.
    rig_.script.Resize({80, 24}).Key(kVkEscape);
    AskValues(10, 5, NoHelp, {"Rok :", "2026"}, "Rok");
    // Declared outside the steps because the first one finds the cell and the second compares with
    // it.
    std::optional<forms::Cell> value;
    rig_.script
        .Then([&] {
            expectWhole();
            value = rig_.script.Find("Modrá louka"_cp);
            ASSERT_TRUE(value);
            // The words are 18 characters long; the end of the padded text would be at 60.
            EXPECT_EQ(rig_.script.Cursor(), (forms::Cell{value->col + 18, value->row}));
        })
        .Type("Lipa")
        .Then([&] {
            expectWhole();
            // Equal cells show that the new text starts where the old one did and that the view
            // has not moved.
            EXPECT_EQ(rig_.script.Find("Lipa"), value);
            ASSERT_TRUE(value);
            EXPECT_EQ(rig_.script.Cursor(), (forms::Cell{value->col + 4, value->row}));
        })
        .Key(kVkEscape);
    AskValues(10, 5, NoHelp, texts, "Údaje o firmě pro hlášení na OSSZ"_cp);
}

}  // namespace
}  // namespace zido

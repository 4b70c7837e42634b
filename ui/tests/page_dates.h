// The date boxes of form pages: every box a page's table declares a date
// goes through the typed-date check where it is typed. What is no day is
// refused with "Chybné datum" when the box is left, the box gets back what
// it held, and the focus stays; a day is taken and the focus moves on. A
// page closed while a box holds what is no day stays open as the box does,
// and what it saves as it closes does not take the text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "services/common/message_capture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/FormPage.h"

namespace zido::testing {

struct DatedPage {
    std::function<TfFormPage&()> page;
    std::function<void()> open;  // shows the page modally
    // How the page is closed once its boxes were tried.
    std::function<void(forms::ScriptFrontEnd&)> close = [](forms::ScriptFrontEnd& s) { s.Key(forms::kVkEscape); };
    // What the page keeps of a box, for a page that saves as it closes.
    std::function<std::string(const std::string& box)> stored = {};
};

// A day as a box of that kind shows it, from its eight digits.
inline std::string DayShown(BoxKind kind, const std::string& ddmmyyyy) {
    if (kind == BoxKind::kShortDottedDate)
        return std::to_string(std::stoi(ddmmyyyy.substr(0, 2))) + "." + std::to_string(std::stoi(ddmmyyyy.substr(2, 2))) +
               "." + ddmmyyyy.substr(4);
    return kind == BoxKind::kDottedDate ? ddmmyyyy.substr(0, 2) + "." + ddmmyyyy.substr(2, 2) + "." + ddmmyyyy.substr(4)
                                        : ddmmyyyy;
}

// Returns the number of date boxes tried, so that a page whose table
// declares none is seen.
inline int ExpectDateBoxesGuarded(forms::Rig& rig, ScopedMessageCapture& messages, const DatedPage& p) {
    TfFormPage& page = p.page();
    const std::vector<std::string> boxes = page.DateBoxes();
    const std::vector<std::string> refused = {"Chybné datum"_cp};
    // The page is left as it came: its boxes' texts and the focus.
    auto kept = std::make_shared<std::pair<forms::Control*, std::vector<std::string>>>();
    rig.script.Then([&page, kept, boxes] {
        kept->first = page.ActiveControl();
        for (const std::string& name : boxes) kept->second.push_back(PageText(page, name));
    });
    for (const std::string& name : boxes) {
        const BoxKind kind = page.KindOf(name);
        const std::string held = DayShown(kind, "15032025");
        rig.script.Then([&page, &messages, name, held] {
            ASSERT_NE(page.FindControl(name), nullptr) << name;
            // Given its text before it takes the focus, as a box is.
            if (page.FindControl(name)->Focused()) page.SelectNext(true);
            SetPageText(page, name, held);
            EXPECT_TRUE(page.FindControl(name)->SetFocus()) << name;
            messages.clear();
        });
        // No day, then letters: each refused, the box as it was.
        for (const char* typed : {"31022025", "0101xx25", "29022100"}) {
            rig.script.Type(typed).Key(forms::kVkTab).Then([&page, &messages, name, held, refused, typed] {
                EXPECT_EQ(PageText(page, name), held) << page.Name() << " " << name << " " << typed;
                EXPECT_TRUE(page.FindControl(name)->Focused()) << page.Name() << " " << name << " " << typed;
                EXPECT_EQ(messages.messages(), refused) << page.Name() << " " << name << " " << typed;
                messages.clear();
            });
        }
        // A day, in the form the box shows, is taken.
        const std::string day = DayShown(kind, "28022024");
        rig.script.Type(day).Key(forms::kVkTab).Then([&page, &messages, name, day] {
            EXPECT_EQ(RemoveBlanks(PageText(page, name)), day) << page.Name() << " " << name;
            EXPECT_FALSE(page.FindControl(name)->Focused()) << page.Name() << " " << name;
            EXPECT_TRUE(messages.messages().empty()) << page.Name() << " " << name;
        });
    }
    if (!boxes.empty()) {
        const std::string name = boxes.back();
        const std::string day = DayShown(page.KindOf(name), "28022024");
        rig.script.Then([&page, &messages, name] {
            EXPECT_TRUE(page.FindControl(name)->SetFocus()) << name;
            messages.clear();
        });
        rig.script.Type("31022025");
        p.close(rig.script);
        rig.script.Then([&page, &messages, name, day, refused, stored = p.stored] {
            EXPECT_TRUE(page.Visible()) << page.Name() << " " << name;
            EXPECT_EQ(RemoveBlanks(PageText(page, name)), day) << page.Name() << " " << name;
            EXPECT_TRUE(page.FindControl(name)->Focused()) << page.Name() << " " << name;
            // A page that brings up another on its way to closing may say
            // that one's missing picture.
            const std::vector<std::string>& said = messages.messages();
            EXPECT_EQ(std::count(said.begin(), said.end(), refused[0]), 1) << page.Name() << " " << name;
            if (stored) {
                EXPECT_NE(RemoveBlanks(stored(name)), "31022025") << page.Name() << " " << name;
            }
            messages.clear();
        });
    }
    rig.script.Then([&page, kept, boxes] {
        for (std::size_t i = 0; i < boxes.size(); ++i) SetPageText(page, boxes[i], kept->second[i]);
        if (kept->first) kept->first->SetFocus();
    });
    p.close(rig.script);
    p.open();
    page.Hide();
    EXPECT_TRUE(rig.script.Finished()) << page.Name() << " " << rig.script.ItemsLeft();
    return static_cast<int>(boxes.size());
}

// The dates a page takes in three boxes, day, month and year: each is one
// day, checked when the focus leaves its three boxes, not while it goes
// from one to another. A day that does not exist, letters, a date partly
// filled are refused with "Chybné datum": the three get back what they
// held and the focus stays in them; a day and an empty date are taken. The
// page's first date goes through the whole table and is left backwards
// too, every other through a refusal and a day. Returns the number of
// dates tried.
inline int ExpectDateTriplesGuarded(forms::Rig& rig, ScopedMessageCapture& messages, const DatedPage& p) {
    TfFormPage& page = p.page();
    const std::vector<DateTriple> dates = page.DateTriples();
    using Parts = std::array<std::string, 3>;
    struct Case {
        Parts typed;
        bool taken;
    };
    const std::vector<Case> table = {
        {{"31", "02", "2025"}, false}, {{"29", "02", "2024"}, true}, {{"29", "02", "2025"}, false},
        {{"xx", "02", "2025"}, false}, {{"", "", ""}, true},         {{"31", "", ""}, false},
        {{"5", "3", "2026"}, true},
    };
    const Parts held = {"15", "03", "2025"};
    const std::vector<std::string> refused = {"Chybné datum"_cp};
    const auto names = [](const DateTriple& d) { return Parts{d.day, d.month, d.year}; };
    const auto inside = [&page, names](const DateTriple& d) {
        const forms::Control* focused = page.ActiveControl();
        const Parts n = names(d);
        return focused && std::find(n.begin(), n.end(), focused->Name()) != n.end();
    };
    // The page is left as it came: its dates' texts and the focus.
    auto kept = std::make_shared<std::pair<forms::Control*, std::vector<std::string>>>();
    rig.script.Then([&page, kept, dates, names] {
        kept->first = page.ActiveControl();
        for (const DateTriple& d : dates)
            for (const std::string& name : names(d)) kept->second.push_back(PageText(page, name));
    });
    // Into the three from outside, with a day in them.
    const auto enter = [&rig, &page, &messages, held, names](const DateTriple& d) {
        rig.script.Then([&page, &messages, held, names, d] {
            const Parts n = names(d);
            for (std::size_t k = 0; k < 3; ++k) SetPageText(page, n[k], held[k]);
            ASSERT_TRUE(page.FindControl(d.year)->SetFocus()) << d.year;
            page.SelectNext(true);
            EXPECT_TRUE(page.FindControl(d.day)->SetFocus()) << d.day;
            messages.clear();
        });
    };
    for (std::size_t i = 0; i < dates.size(); ++i) {
        const DateTriple d = dates[i];
        const std::vector<Case> cases = i == 0 ? table : std::vector<Case>{table[0], table[1]};
        for (const Case& c : cases) {
            enter(d);
            for (const std::string& part : c.typed) {
                if (part.empty()) rig.script.Key(forms::kVkDelete);
                else rig.script.Type(part);
                rig.script.Key(forms::kVkTab);
            }
            const Parts shown = c.taken ? c.typed : held;
            rig.script.Then([&page, &messages, names, inside, refused, d, c, shown] {
                const std::string what = page.Name() + " " + d.day + " " + c.typed[0] + "/" + c.typed[1] + "/" + c.typed[2];
                const Parts n = names(d);
                for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(RemoveBlanks(PageText(page, n[k])), shown[k]) << what;
                EXPECT_EQ(inside(d), !c.taken) << what;
                EXPECT_EQ(messages.messages(), c.taken ? std::vector<std::string>{} : refused) << what;
            });
        }
        if (i != 0) continue;
        // Left backwards from its day box: the three are checked all the same.
        enter(d);
        rig.script.Type("xx").Key(forms::kVkTab, forms::ShiftState::Shift()).Then(
            [&page, &messages, names, inside, refused, held, d] {
                const Parts n = names(d);
                for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(PageText(page, n[k]), held[k]) << page.Name() << " " << d.day;
                EXPECT_TRUE(page.FindControl(d.day)->Focused())
                    << page.Name() << " " << d.day << " " << (page.ActiveControl() ? page.ActiveControl()->Name() : "");
                EXPECT_EQ(messages.messages(), refused) << page.Name() << " " << d.day;
            });
    }
    rig.script.Then([&page, kept, dates, names] {
        std::size_t k = 0;
        for (const DateTriple& d : dates)
            for (const std::string& name : names(d)) SetPageText(page, name, kept->second[k++]);
        if (kept->first) kept->first->SetFocus();
    });
    p.close(rig.script);
    p.open();
    page.Hide();
    EXPECT_TRUE(rig.script.Finished()) << page.Name() << " " << rig.script.ItemsLeft();
    return static_cast<int>(dates.size());
}

// A page and the number of date boxes its table declares for it.
struct DatedPageBoxes {
    DatedPage page;
    int dates;
};

// Every page's date boxes tried, one page after the other, each page's
// number of them as its row says.
inline void ExpectDateBoxesOfPages(forms::Rig& rig, ScopedMessageCapture& messages,
                                   const std::vector<DatedPageBoxes>& pages) {
    for (const DatedPageBoxes& p : pages)
        EXPECT_EQ(ExpectDateBoxesGuarded(rig, messages, p.page), p.dates) << p.page.page().Name();
}

}  // namespace zido::testing

// The date boxes of form pages: every box a page's table declares a date
// goes through the typed-date check where it is typed. What is no day is
// refused with "Chybné datum" when the box is left, the box gets back what
// it held, and the focus stays; a day is taken and the focus moves on. A
// page closed while a box holds what is no day stays open as the box does,
// and what it saves as it closes does not take the text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

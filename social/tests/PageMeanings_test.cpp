// The social-security form pages on blank paper: every box that takes the
// focus says what the form asks there, on the key line at 80x24.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/tests/page_dates.h"
#include "ui/tests/page_meanings.h"
#include "social/EnrolmentForm.h"
#include "social/NoticePages.h"
#include "social/PremiumOverview.h"
#include "social/PremiumOverviewOld.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

using SocialPageMeanings = SoubTest;

TEST_F(SocialPageMeanings, EveryBoxOfEveryPageIsNamedOnTheKeyLine) {
    SetOverviewPeriod("0126");
    ExpectPageMeanings(rig, {
        {[]() -> TfFormPage& { return fmzcssz_po(); }, [] { fmzcssz_po().ShowPage(); }, "ekodzp",
         "ekodzp: kód zdravotní pojišťovny"_cp},
        {[]() -> TfFormPage& { return fmzcssz2022_po(); }, [] { fmzcssz2022_po().ShowPage(); }, "eobc",
         "eobc: státní občanství"_cp},
        {[]() -> TfFormPage& { return fmzcssz2022_2_po(); }, [] { fmzcssz2022_2_po().ShowPage(); }, "epojdo7",
         "epojdo7: 7. doba důchodového pojištění: do"_cp},
        {[]() -> TfFormPage& { return fmzsp2020(); }, [] { fmzsp2020().Open(); }, "svzantivirus",
         "svzantivirus: snížený vyměřovací základ zaměstnavatele"_cp},
        {[]() -> TfFormPage& { return fmzsp2021(); }, [] { fmzsp2021().Open(); }, "eizolacka",
         "eizolacka: úhrn odečtených izolačních příspěvků"_cp},
        {[]() -> TfFormPage& { return fmzsp2023(); }, [] { fmzsp2023().Open(); }, "evz_zachranari",
         "evz_zachranari: vyměřovací základy záchranářů (skupina B)"_cp},
        {[]() -> TfFormPage& { return fmzsp2025(); }, [] { fmzsp2025().Open(); }, "esleva_duch",
         "esleva_duch: sleva na pojistném pracujících důchodců"_cp},
        {[]() -> TfFormPage& { return fPrihlNem(); }, [] { fPrihlNem().ShowModal(); }, "RSt", "RSt: jednoznakové pole za PSČ trvalého pobytu, před místem narození"_cp},
    });
}

// The premium overview's date of its filling, on every year's page and on
// the older form, the notice's dates (the change, the start, the end, the
// birth, the pension, the filling; page 1 of 2022 has no date of filling,
// page 2 the twelve periods and the filling) and the enrolment form's
// dates: held to the typed-date check where they are typed.
TEST_F(SocialPageMeanings, EveryDateBoxRefusesWhatIsNoDayWhereTyped) {
    SetOverviewPeriod("0126");
    rig.script.Resize({80, 24});
    ExpectDateBoxesOfPages(rig, messages_, {
        {{[]() -> TfFormPage& { return fmzsp2025(); }, [] { fmzsp2025().Open(); }}, 1},
        {{[]() -> TfFormPage& { return fmzsp2023(); }, [] { fmzsp2023().Open(); }}, 1},
        // The older form keeps its values, its date among them, in the
        // period's file as Esc closes it.
        {{.page = []() -> TfFormPage& { return fmzsocpoj(); },
          .open = [] { fmzsocpoj().Open(); },
          .stored = [](const std::string& box) { return ParGet(DataPath("mzsp0126.dta"), box); }},
         1},
        {{[]() -> TfFormPage& { return fmzcssz_po(); }, [] { fmzcssz_po().ShowPage(); }}, 6},
        {{[]() -> TfFormPage& { return fmzcssz2022_po(); }, [] { fmzcssz2022_po().ShowPage(); }}, 5},
        {{[]() -> TfFormPage& { return fmzcssz2022_2_po(); }, [] { fmzcssz2022_2_po().ShowPage(); }}, 25},
        // The correction, the birth, the activity from and to, the pension
        // since, the filling.
        {{[]() -> TfFormPage& { return fPrihlNem(); }, [] { fPrihlNem().ShowModal(); }}, 6},
    });
}

}  // namespace
}  // namespace zido::testing

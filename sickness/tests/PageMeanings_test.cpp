// The sickness-insurance form pages on blank paper: every box that takes
// the focus says what the form asks there, on the key line at 80x24.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "services/cp.h"
#include "sickness/ClaimPages.h"
#include "sickness/ClaimPages2020.h"
#include "sickness/IncapacityEndNotice.h"
#include "ui/tests/page_dates.h"
#include "ui/tests/page_meanings.h"
#include "ui/tests/soub_window.h"

namespace zido::testing {
namespace {

using SicknessPageMeanings = SoubTest;

TEST_F(SicknessPageMeanings, EveryBoxOfEveryPageIsNamedOnTheKeyLine) {
    // A page of a claim's set, shown modally as the set's showing shows it.
    const auto claim = [](const char* code, std::size_t index, std::string box, std::string keyLine) {
        return PageMeaning{[=]() -> TfFormPage& { return *ClaimPageSetOf(code)->pages[index]; },
                           [=] { ClaimPageSetOf(code)->pages[index]->ShowModal(); }, std::move(box),
                           std::move(keyLine)};
    };
    ExpectPageMeanings(rig, {
        {[]() -> TfFormPage& { return fmznem_konec(); }, [] { fmznem_konec().Open("05031985"); }, "ed8",
         "ed8: pracoval během neschopnosti: 4. do"_cp},
        claim("NEM", 0, "ep3", "ep3: rozhodné období, 3. řádek: započitatelný příjem"_cp),
        claim("NEM", 1, "einsola", "einsola: insolvence: je (X)"_cp),
        claim("PPM", 0, "edloos", "edloos: nárok na dávku vzniká (X)"_cp),
        claim("PPM", 1, "eD3", "eD3: důvod péče ONE: matka nemůže pečovat pro nemoc (X)"_cp),
        claim("PPM", 1, "eByl", "eByl: otázka tiskopisu eByl/eNebyl: ano (X); do XML se nepíše"_cp),
        claim("OPP", 0, "ePrac", "ePrac: příjmení zaměstnance"_cp),
        claim("OPP", 1, "epracovaldo2", "epracovaldo2: pracoval v době otcovské, 2. období: do"_cp),
        claim("VPM", 0, "easi", "easi: pravděpodobný měsíční příjem (celé Kč)"_cp),
        claim("VPM", 1, "Edit3", "Edit3: pole na konci tiskopisu; program je nevyplňuje"_cp),
        claim("DLO", 0, "etrvani", "etrvani: nárok na dávku trvá (X)"_cp),
        claim("DLO", 1, "eOd10", "eOd10: pečoval ve dnech, 10. období: od"_cp),
        claim("DLO", 2, "eDo42", "eDo42: pracoval v době dávky, 6. období: do"_cp),
        claim("OSE", 0, "eukon", "eukon: nárok na dávku končí (X)"_cp),
        claim("OSE", 1, "eKarD10", "eKarD10: důvod: karanténa dítěte do 10 let (X)"_cp),
        // The box the claim file reads as another person's claim to maternity.
        claim("OSE", 1, "ePrispA", "ePrispA: nárok na peněžitou pomoc v mateřství má jiná osoba: ano (X)"_cp),
        claim("OSE", 2, "Edit1", "Edit1: 1. pole na konci tiskopisu; program je nevyplňuje"_cp),
    });
}

// Every date box of the claims' pages, of 2025 and of 2020, and of the
// notice at the end of an incapacity, as their tables declare them: held to
// the typed-date check where it is typed.
TEST_F(SicknessPageMeanings, EveryDateBoxRefusesWhatIsNoDayWhereTyped) {
    rig.script.Resize({80, 24});
    int dates = 0;
    for (const char* code : {"NEM", "PPM", "OPP", "VPM", "DLO", "OSE"})
        for (std::size_t index = 0; index < ClaimPageSetOf(code)->pages.size(); ++index)
            if (ClaimPageSetOf(code)->pages[index])
                dates += ExpectDateBoxesGuarded(rig, messages_,
                                                {[=]() -> TfFormPage& { return *ClaimPageSetOf(code)->pages[index]; },
                                                 [=] { ClaimPageSetOf(code)->pages[index]->ShowModal(); }});
    // The periods from and to, the employment, the children's births.
    EXPECT_GE(dates, 40);
    EXPECT_EQ(ExpectDateBoxesGuarded(rig, messages_, {[]() -> TfFormPage& { return fmzsp_n1(); }, [] { fmzsp_n1().ShowModal(); }}), 4);
    EXPECT_EQ(ExpectDateBoxesGuarded(rig, messages_, {[]() -> TfFormPage& { return fmzsp_n2(); }, [] { fmzsp_n2().ShowModal(); }}), 4);
    // The notice at the end of an incapacity: the birth, the return, the six
    // intervals worked from and to, the filling.
    EXPECT_EQ(ExpectDateBoxesGuarded(rig, messages_, {[]() -> TfFormPage& { return fmznem_konec(); }, [] { fmznem_konec().Open("05031985"); }}), 15);
}

}  // namespace
}  // namespace zido::testing

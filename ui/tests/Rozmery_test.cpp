// The print calibration of scanned forms: the values derived from the key
// file, and the dialog through the script front end.
#include "ui/dialogs/Rozmery.h"

#include <gtest/gtest.h>

#include <string>

#include "services/common/keyfiles.h"
#include "services/cp.h"
#include "ui/tests/dialog_fixture.h"

namespace zido {
namespace {

using forms::kVkEscape;
using forms::kVkTab;
using testing::DialogTest;

// Checks how stored millimetre offsets and paper sizes turn into print offsets and scale factors.
// A case writes a key file, calls fRozmery() on it and compares the results, or the flushed file,
// with literal values. The script steps are queued first and run while EditDimensions has the
// dialog open. The dialog and the key file carry over from one use to the next within a test, so
// the second edit builds on what the first left.
class Calibration : public DialogTest {};

TEST_F(Calibration, DerivedFromTheStoredMillimetres) {
    struct Case {
        const char* what;
        std::string file;
        // Offsets in millimetres that the caller hands in; they count only where the file sets
        // none, so 5 with no OdsadX gives trunc(5 x 25.4) = 127.
        int x_passed, y_passed;
        int x, y;
        long double fx, fy;
    };
    // Offsets are cut toward zero, not rounded: 2.5 x 25.4 = 63.5 gives 63, and the trailing minus
    // of "1.0-" makes -25.4, which gives -25. A factor is the XO or YO size divided by its
    // partner, and stays 1 unless both are usable.
    const Case cases[] = {
        {"nothing stored", "", 0, 0, 0, 0, 1, 1},
        {"offsets", "OdsadX :    2.5 \r\nOdsadY :    1.0-\r\n", 0, 0, 63, -25, 1, 1},
        {"passed offsets when none is stored", "SirkaX :   195.0\r\n", 5, -2, 127, -50, 1, 1},
        {"a stored 0 is not set", "OdsadX :       \r\nOdsadY : 0\r\n", 5, 1, 127, 25, 1, 1},
        {"printed 195 mm wide, paper 198", "SirkaX :   195.0\r\nSirkaXO :   198.0\r\n", 0, 0, 0, 0,
         198.0L / 195.0L, 1},
        {"a size of 10 or less is no measurement", "SirkaX : 8\r\nSirkaXO : 198\r\nVyskaY : 10\r\nVyskaYO : 297\r\n",
         0, 0, 0, 0, 1, 1},
        {"heights", "VyskaY :   290.0\r\nVyskaYO :   297.0\r\n", 0, 0, 0, 0, 1, 297.0L / 290.0L},
        {"a value no 6-byte real holds", "OdsadX : 99999999999999999999999999999999999999999999999\r\n", 1, 0, 25, 0,
         1, 1},
    };
    for (const Case& c : cases) {
        ResetKeyFiles();
        Write("MZ5459_3.dta", c.file);
        int x = c.x_passed, y = c.y_passed;
        // Starting from 0 shows that the neutral factor 1 is written by the call and not left over
        // from the caller.
        Real48 fx = 0.0L, fy = 0.0L;
        fRozmery().LoadDimensions("MZ5459_3.dta", x, y, fx, fy);
        EXPECT_EQ(x, c.x) << c.what;
        EXPECT_EQ(y, c.y) << c.what;
        // The quotient is narrowed to Real48 before comparing, because 198/195 has no exact binary
        // value and the long double would differ.
        EXPECT_EQ(fx, Real48(c.fx)) << c.what;
        EXPECT_EQ(fy, Real48(c.fy)) << c.what;
    }
}

TEST_F(Calibration, SavedWithTheirMasksInTheirOrder) {
    // Each XO or YO size comes before its partner in the arguments. 290.25 is stored as 290.3,
    // since the mask keeps one decimal.
    fRozmery().SaveDimensions("MZ5459_3.dta", Real48(2.5L), Real48(-1.0L), Real48(198.0L), Real48(195.0L),
                              Real48(297.0L), Real48(290.25L));
    EXPECT_EQ(Flushed("MZ5459_3.dta"),
              "OdsadX :    2.5 \r\nOdsadY :    1.0-\r\nSirkaXO :   198.0\r\nSirkaX :   195.0\r\n"
              "VyskaYO :   297.0\r\nVyskaY :   290.3\r\n");
}

TEST_F(Calibration, TheDialogShowsEditsAndStoresOnlyWhenConfirmed) {
    // OdsadY and both heights are left out, so the dialog must show the passed 4 for the one and
    // blanks for the others.
    const std::string stored = "OdsadX :    2.5 \r\nSirkaX :   195.0\r\nSirkaXO :   198.0\r\n";
    Write("MZ5459_3.dta", stored);

    // Esc: nothing stored, the values of the file still come back.
    int x = 0, y = 4;
    Real48 fx = 0.0L, fy = 0.0L;
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows("Rozměry tisku grafiky"_cp));
            EXPECT_TRUE(rig_.script.Shows("Výškaka orginálu"_cp));
            const TfRozmery& w = fRozmery();
            EXPECT_EQ(w.eX.Text(), "   2.5 ");
            EXPECT_EQ(w.eY.Text(), "   4.0 ");
            EXPECT_EQ(w.eS.Text(), "  195.0 ");
            EXPECT_EQ(w.eSO.Text(), "  198.0 ");
            EXPECT_EQ(w.eV.Text(), "        ");
            EXPECT_EQ(w.eVO.Text(), "        ");
        })
        .Then([] { fRozmery().eX.SetFocus(); })
        .Type("7")
        .Key(kVkEscape);
    fRozmery().EditDimensions("MZ5459_3.dta", x, y, fx, fy);
    EXPECT_FALSE(fRozmery().Confirmed());
    // 63 comes from the stored 2.5; the discarded 7 would have given 177.
    EXPECT_EQ(x, 63);
    EXPECT_EQ(y, 101);  // trunc(4 x 25.4)
    EXPECT_EQ(fx, Real48(198.0L / 195.0L));
    EXPECT_EQ(fy, Real48(1.0L));
    EXPECT_EQ(Flushed("MZ5459_3.dta"), stored);

    // OK: the six fields are stored as typed and the results follow them.
    x = 0, y = 0;
    // The dialog keeps the field it was left in; this use starts at the first.
    rig_.script.Then([] { fRozmery().eX.SetFocus(); })
        .Type("-1,5")
        .Key(kVkTab).Type("3")
        .Key(kVkTab).Type("200")
        .Key(kVkTab).Type("198")
        .Key(kVkTab).Type("280")
        .Key(kVkTab).Type("297")
        .Click("Button1");
    fRozmery().EditDimensions("MZ5459_3.dta", x, y, fx, fy);
    EXPECT_TRUE(fRozmery().Confirmed());
    // The comma is taken as a decimal point: -1.5 x 25.4 = -38.1, cut to -38.
    EXPECT_EQ(x, -38);
    EXPECT_EQ(y, 76);
    EXPECT_EQ(fx, Real48(198.0L / 200.0L));
    EXPECT_EQ(fy, Real48(297.0L / 280.0L));
    // Keys already in the file keep their places, and the new ones are appended in field order.
    EXPECT_EQ(Flushed("MZ5459_3.dta"),
              "OdsadX :    1.5-\r\nSirkaX :   200.0 \r\nSirkaXO :   198.0 \r\nOdsadY :    3.0 \r\n"
              "VyskaY :   280.0 \r\nVyskaYO :   297.0 \r\n");
}

}  // namespace
}  // namespace zido

// The system parameters dialog: where its fields are read from, what they
// store (after F2 and after Esc), the settings put into force at once, the
// caption of the euro rate, the print fonts, the printer types, the help,
// and its place in the appearance menu of the list windows.
#include "app/shell/ParamSys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/label.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/startup.h"
#include "services/cp.h"
#include "services/common/ModuleRegistry.h"
#include "ui/pozri/Pozri_.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/UprFontu.h"
#include "ui/tests/dialog_fixture.h"
#include "ui/tests/rol_list.h"

namespace zido {
namespace {

using namespace forms;

using Typed = std::vector<std::pair<int, std::string>>;

// Fixture for driving the dialog by a script of keys. A test writes the stored values into the
// files of dir_, queues keys and checks in rig_.script, and only then calls Use, which plays the
// script while the dialog is modal. Whatever is queued after Use waits for the next use.
class SystemParameters : public testing::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        std::filesystem::create_directories(dir_ / "data");
        std::filesystem::create_directories(dir_ / "prog/2");
        // The data folder is kept apart from the working folder, so a value written to the
        // UCPARAM.DTA of one can be told from a value in the other.
        Write("data.adr", ProgramFolder("data") + "\r\n");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        StationSettings s;
        s.UserCode = "01";
        s.UserNumber = 1;
        // Held in an optional so that TearDown can end these settings before the base class takes
        // its own state down, the reverse of the order in SetUp.
        settings_.emplace(s);
    }
    void TearDown() override {
        settings_.reset();
        DialogTest::TearDown();
    }

    // One use of the dialog as its owners make it.
    void Use() {
        // Blocks in ShowModal until the script has closed the dialog, so the results in the files
        // and in Settings() can be checked once this returns.
        fParSys().Setup();
        fParSys().ShowModal();
        fParSys().Finish();
    }
    // From the first field down to each field given, typing over its text
    // (Delete empties it), then the key that ends the dialog.
    void Person(const Typed& typed, const std::vector<int>& last_keys) {
        // Counts the field the cursor is on and only moves down, so the fields in `typed` must be
        // in ascending order. {{17, "12"}, {18, "4"}} sends sixteen Downs, the 12, one more Down
        // and the 4; a lower number after a higher one would be typed into the field already
        // reached.
        int at = 1;
        for (const auto& [field, text] : typed) {
            for (; at < field; ++at) rig_.script.Key(kVkDown);
            rig_.script.Wait(100);
            // Typing an empty text would send no key and leave the old value standing, so emptying
            // a field needs Delete.
            if (text.empty()) rig_.script.Key(kVkDelete);
            else rig_.script.Type(text);
        }
        for (int key : last_keys) rig_.script.Key(key);
    }
    // Reads the live edit, with the blanks that pad it to the width of the field, such as "60 ".
    std::string FieldText(int field) const { return fParSys().FieldEdit(field)->Text(); }

    std::optional<ScopedSettings> settings_;
};

TEST(SystemParameterRules, CorrectionsOnWriting) {
    // Anything below 1, or empty, becomes 64. Only a corrected value is given in padded form; an
    // accepted one comes back exactly as typed, "1" as well as "72 ".
    const std::pair<std::string, std::string> page[] = {{"0", "64 "}, {"", "64 "}, {"-5", "64 "}, {"1", "1"},
                                                        {"72 ", "72 "}};
    for (const auto& [typed, stored] : page) EXPECT_EQ(StoredPageLength(typed), stored) << typed;
    // 15 is the lowest height accepted. A corrected value is right-aligned in three characters,
    // while the 15 typed stays without blanks.
    const std::pair<std::string, std::string> height[] = {{"12", " 15"}, {"", " 15"}, {"15", "15"}, {" 20", " 20"}};
    for (const auto& [typed, stored] : height) EXPECT_EQ(StoredLetterHeight(typed), stored) << typed;
    // The same rule with 6 as the lowest width: 5 is raised and 6 is kept.
    const std::pair<std::string, std::string> width[] = {{"4", "  6"}, {"5", "  6"}, {"6", "6"}, {" 9", " 9"}};
    for (const auto& [typed, stored] : width) EXPECT_EQ(StoredLetterWidth(typed), stored) << typed;
    // Any text that is not blank turns into DOLU, even "x"; blanks alone count as empty, which
    // switches the rounding off in master.job.
    const std::pair<std::string, std::string> rounding[] = {{"x", "DOLU"}, {"    ", ""}, {"", ""}, {"dolu", "DOLU"}};
    for (const auto& [typed, stored] : rounding) EXPECT_EQ(StoredVatRounding(typed), stored) << typed;
    // The blanks that pad a currency code are dropped from the caption.
    EXPECT_EQ(EuroRateCaption("EUR", "CZK "), "Kurs EUR k CZK");
}

TEST_F(SystemParameters, WhatTheFieldsStore) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> job;  // "master.job" before
        Typed typed;
        std::vector<int> last_keys;
        std::map<std::string, std::string> job_after;
        // (file, key) -> value of the key files afterwards
        std::map<std::pair<std::string, std::string>, std::string> keys_after;
    };
    // The "data\\" prefix is a notation of this table for the data folder; the checking loop turns
    // it into a real path.
    const std::string ucparam = "UCPARAM.DTA", data_ucparam = "data\\UCPARAM.DTA", okna = "par\\okna2.par";
    // In the last case the lower case "a" of fields 19, 20 and 23 is stored as "A", the period 5
    // as " 5" and the rate padded with blanks. Kontr56 has to reach the data folder's UCPARAM.DTA
    // only, hence the empty value expected under the same key in the working folder.
    const Case cases[] = {
        {"a page length of 0 is stored as 64", {{"LIMRAD", "60"}}, {{7, "0"}}, {FunctionKey(2)}, {{"LIMRAD", "64"}}, {}},
        {"letter height 12 and width 4 are raised", {}, {{17, "12"}, {18, "4"}}, {FunctionKey(2)}, {},
         {{{okna, "Vyska pismen"}, " 15"}, {{okna, "Sirka pismen"}, "  6"}}},
        {"x for the VAT rounding stores DOLU", {}, {{10, "x"}}, {FunctionKey(2)}, {{"DAN_DOLU", "DOLU"}}, {}},
        {"x for the VAT rounding and Enter past it", {}, {{10, "x"}}, {kVkReturn, FunctionKey(2)},
         {{"DAN_DOLU", "DOLU"}}, {}},
        {"an emptied VAT rounding removes the key", {{"DAN_DOLU", "DOLU"}}, {{10, ""}}, {FunctionKey(2)},
         {{"DAN_DOLU", ""}}, {}},
        {"Esc, the typing thrown away ('A' to the question), writes back what was read, corrected",
         {{"MENA", "EUR"}, {"LIMRAD", "0"}, {"DAN_DOLU", "dolu"}},
         {{1, "USD"}, {4, "99"}},
         {kVkEscape, 'A'},
         {{"MENA", "EUR"}, {"DAN2", ""}, {"LIMRAD", "64"}, {"DAN_DOLU", "DOLU"}},
         {{{okna, "Vyska pismen"}, " 15"}, {{okna, "Sirka pismen"}, "  8"}, {{"sys.par", "TiskDefault"}, ""}}},
        {"every key in its place",
         {},
         {{1, "CZK"}, {2, "EUR"}, {3, "25.5"}, {4, "21"}, {5, "12"}, {6, "10"}, {8, "5"}, {9, "3"}, {11, "1"},
          {12, "A"}, {14, "EPSON"}, {15, "N"}, {16, "A"}, {19, "a"}, {20, "a"}, {21, "26"}, {22, "5"}, {23, "a"}},
         {FunctionKey(2)},
         {{"MENA", "CZK"}, {"DAN2", "21"}, {"DAN1", "12"}, {"DAN3", "10"}, {"TAB", "5"}, {"TOPLIST", "3"},
          {"LPT", "1"}, {"F10FF", "A"}, {"TISKARNA", "EPSON"}, {"DIAKTISK", "N"}, {"FMA343", "A"},
          {"NovyList", "A"}},
         {{{ucparam, "MenaEU"}, "EUR"},
          {{ucparam, "KursEU"}, "25.5          "},
          {{data_ucparam, "Kontr56"}, "A"},
          {{ucparam, "Kontr56"}, ""},
          {{ucparam, "UcRok"}, "26"},
          {{ucparam, "UcObd"}, " 5"},
          {{okna, "CencTisk"}, "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Forget();
        // Files left by the case before are removed, or a key stored there could satisfy a later
        // case. Removing a file that does not exist is no error, which the first round depends on.
        std::filesystem::remove(dir_ / "master.job");
        std::filesystem::remove(dir_ / "UCPARAM.DTA");
        std::filesystem::remove(dir_ / "data/UCPARAM.DTA");
        std::filesystem::remove_all(dir_ / "par");
        // Holds one key that the dialog clears and one it must leave alone; written anew each time
        // because every use clears the first.
        Write("sys.par", "TiskDefault : HP LaserJet\r\nstredniky : Ano\r\n");
        for (const auto& [key, value] : c.job) JobSet(key, value);
        Person(c.typed, c.last_keys);
        Use();
        // Keys left over would mean that the dialog closed earlier than the case expects, for
        // instance without asking its question.
        EXPECT_TRUE(rig_.script.Finished());
        for (const auto& [key, value] : c.job_after) EXPECT_EQ(JobGet(key), value) << key;
        for (const auto& [place, value] : c.keys_after) {
            // rfind with position 0 tests for a leading prefix, and substr(5) cuts it off:
            // "data\\UCPARAM.DTA" becomes DataPath("UCPARAM.DTA").
            const std::string file = place.first.rfind("data\\", 0) == 0 ? DataPath(place.first.substr(5)) : place.first;
            EXPECT_EQ(ParGet(file, place.second), value) << place.first << " " << place.second;
        }
        // Holds for every case, ended with F2 or with Esc, though none of them types anything for
        // this key.
        EXPECT_EQ(ParGet("sys.par", "TiskDefault"), "");
        EXPECT_EQ(ParGet("sys.par", "stredniky"), "Ano");
    }
}

TEST_F(SystemParameters, ShowsWhatIsStored) {
    JobSet("MENA", "EUR");
    JobSet("LIMRAD", "60");
    // One character longer than the field, which shows LASERJET.
    JobSet("TISKARNA", "LASERJET9");
    Write("UCPARAM.DTA", "MenaEU : CZK\r\nKursEU : 0.04\r\nUcRok : 7\r\nUcObd : 12\r\n");
    Write("data/UCPARAM.DTA", "Kontr56 : A\r\n");
    Write("par/okna2.par", "CencTisk : a\r\nSirka pismen : 10\r\n");
    // The checks run inside ShowModal, while the fields exist on the screen, so they are queued
    // ahead of the Esc that closes the dialog. Nothing was typed, so Esc needs no answer to a
    // question.
    rig_.script
        .Then([&] {
            EXPECT_EQ(fParSys().Caption(), " Parametry systému  Uživatel:01"_cp);
            EXPECT_EQ(fParSys().KeyLineEdit()->Text(), " F2=zápis parametrů  >Enter-Výběr varianty  ESC=ven "_cp);
            // Fields with nothing stored show a default or blanks: the height in 17 is absent from
            // okna2.par and appears as 15. The year 7 is right-aligned to " 7", whereas the width
            // 10 is left-aligned to "10 ".
            const std::map<int, std::string> shown = {
                {1, "EUR"}, {2, "CZK"}, {3, "0.04          "}, {7, "60 "}, {13, "    "}, {14, "LASERJET"},
                {17, " 15"}, {18, "10 "}, {20, "A"}, {21, " 7"}, {22, "12"}, {23, "A"}, {24, " "}};
            for (const auto& [field, text] : shown) EXPECT_EQ(FieldText(field), text) << field;
            // The caption names the currency of MenaEU first and that of MENA second.
            EXPECT_EQ(fParSys().FieldLabel(3)->Caption(), "Kurs CZK k EUR");
            EXPECT_EQ(fParSys().FieldLabel(15)->Caption(), "Diakritika LPT \"K\",\"L\",\" \",\"N\"");
            EXPECT_EQ(fParSys().GetFieldCount(), 24);
        })
        .Key(kVkEscape);
    Use();
}

// Every field stands on the row of its caption, also the page length and
// the VAT-by-company switch, whose captions fall just past a row of cells.
TEST_F(SystemParameters, EveryFieldStandsOnTheRowOfItsCaption) {
    // Both fields need a visible value, since the second half of the check looks for it as text on
    // the screen.
    JobSet("LIMRAD", "60");
    JobSet("FMA343", "A");
    rig_.script
        .Then([&] {
            const FormPlacement place = rig_.app.PlacementOf(fParSys());
            for (int field = 1; field <= kSystemParameterFields; ++field)
                EXPECT_EQ(place.CellsOf(*fParSys().FieldLabel(field)).row,
                          place.CellsOf(*fParSys().FieldEdit(field)).row)
                    << field;
            const struct {
                std::string caption, value;
            } shown[] = {{"Délka stránky řádků "_cp, "60 "}, {"DPH účtovat dle údajů o firmě "_cp, "A"}};
            for (const auto& s : shown) {
                const std::optional<Cell> at = rig_.script.Find(s.caption);
                // A failed ASSERT leaves only this lambda; the script still goes on to Esc and the
                // dialog closes.
                ASSERT_TRUE(at) << s.value;
                const std::string row = rig_.script.Row(at->row);
                // The search starts behind the caption, so a match before or inside it does not
                // count. Adding the caption's size to its column works because each character
                // takes one byte and one cell.
                EXPECT_NE(row.find(s.value, static_cast<std::size_t>(at->col) + s.caption.size()), std::string::npos)
                    << row;
            }
        })
        .Key(kVkEscape);
    Use();
}

TEST_F(SystemParameters, SettingsInForceAtOnce) {
    // A copy taken before the dialog changes the settings, to compare with afterwards.
    StationSettings before = Settings();
    Person({{1, "Kč"_cp}, {2, "EUR"}, {3, "25.5"}, {4, "21"}, {5, "12"}, {6, "10"}, {7, "0"}, {8, "5"}, {16, "a"},
            {19, "A"}, {21, "26"}, {22, "5"}, {23, "A"}},
           {FunctionKey(2)});
    Use();
    const StationSettings& s = Settings();
    EXPECT_EQ(s.CurrencyCode, "Kč "_cp);
    EXPECT_EQ(s.EuroCurrencyCode, "EUR");
    // 25.5 and the whole-number rates are exact in binary floating point, so comparing for
    // equality is sound here.
    EXPECT_EQ(static_cast<long double>(s.EuroRate), 25.5L);
    // The rates are not in field order: field 4 goes to index 2, field 5 to index 1 and field 6 to
    // index 0.
    EXPECT_EQ(static_cast<long double>(s.VatRates[2]), 21.0L);
    EXPECT_EQ(static_cast<long double>(s.VatRates[1]), 12.0L);
    EXPECT_EQ(static_cast<long double>(s.VatRates[0]), 10.0L);
    EXPECT_EQ(s.VatRateTexts[1], "12");
    EXPECT_EQ(s.Tab, 5);
    // The corrected page length is in force, not the 0 that was typed.
    EXPECT_EQ(s.PageLines, 64);
    EXPECT_TRUE(s.VatByCompany);
    EXPECT_TRUE(s.NovyList);
    EXPECT_EQ(s.AccountingYear, "26");
    // In force without the blank that UCPARAM.DTA stores in front of it.
    EXPECT_EQ(s.AccountingPeriod, "5");
    EXPECT_TRUE(s.PrintWorkaround);
    // What the dialog does not touch stays.
    EXPECT_EQ(s.UserCode, before.UserCode);

    // Esc puts the stored values into force again: an empty currency is CZK.
    JobSet("MENA", "");
    // Changes only the stored value; the first use left "Kč " and a true NovyList in force, so the
    // values found below can only come from the second use.
    JobSet("NovyList", "N");
    rig_.script.Key(kVkEscape);
    Use();
    EXPECT_EQ(Settings().CurrencyCode, "CZK");
    EXPECT_FALSE(Settings().NovyList);
}

TEST_F(SystemParameters, TheEuroRateCaptionFollowsTheCurrencies) {
    // The closing Down leaves field 2, so the caption is checked after both currencies have been
    // entered and left.
    Person({{1, "CZK"}, {2, "EUR"}}, {kVkDown});
    rig_.script.Then([&] { EXPECT_EQ(fParSys().FieldLabel(3)->Caption(), "Kurs EUR k CZK"); });
    rig_.script.Key(kVkUp).Wait(100).Type("USD").Key(kVkDown).Then([&] {
        EXPECT_EQ(fParSys().FieldLabel(3)->Caption(), "Kurs USD k CZK");
        // The caption ends where the other captions end.
        const forms::Label& rate = *fParSys().FieldLabel(3);
        const forms::Label& other = *fParSys().FieldLabel(4);
        // Left plus width is the right edge, which must stay put although the caption's text has
        // changed.
        EXPECT_EQ(rate.Left() + rate.Width(), other.Left() + other.Width());
    });
    // Typed text makes Esc ask a question; "a" answers it and throws the typing away.
    rig_.script.Key(kVkEscape).Type("a");
    Use();
}

TEST_F(SystemParameters, EnterOpensThePrintFontsAndThePrinterTypes) {
    // The extension counts in either case, .dst or .DST, and is cut from the name shown;
    // readme.txt must not appear among the types.
    Write("prog/2/EPSON.dst", "x");
    Write("prog/2/hp4.DST", "x");
    Write("prog/2/readme.txt", "x");
    std::vector<std::string> windows;
    for (std::string_view stem : kPrintFontStems)
        Write("prog/2/" + std::string(stem) + ".fnt", "Height : 50\r\nWidth : 25\r\nFaceName : Courier New\r\n");
    // Enter on field 13 opens the print fonts instead of moving on.
    Person({{13, "    "}}, {kVkReturn});
    // The window names are kept for a check after the dialog, since the font window is gone by
    // then. This Esc closes that window only.
    rig_.script.Then([&] { windows = Windows(); }).Key(kVkEscape);
    // Back in the dialog on the printer field: the printer types, in the
    // order of the file list; the second is chosen.
    rig_.script.Key(kVkReturn).Then([&] {
        EXPECT_TRUE(rig_.script.Shows("Typ tiskárny"_cp));
        EXPECT_TRUE(rig_.script.Shows("EPSON"));
    });
    // The field pads the chosen type to eight characters, while master.job below holds it without
    // the blanks.
    rig_.script.Key(kVkDown).Key(kVkReturn).Then([&] { EXPECT_EQ(FieldText(14), "hp4     "); });
    rig_.script.Key(FunctionKey(2));
    Use();
    EXPECT_EQ(windows, (std::vector<std::string>{"fParSys", "fFontyTisky"}));
    EXPECT_EQ(JobGet("TISKARNA"), "hp4");
    EXPECT_EQ(PrinterTypes(), (std::vector<std::string>{"EPSON", "hp4"}));
}

TEST_F(SystemParameters, F1ShowsTheHelpTopic) {
    ScopedModules modules;
    std::vector<std::string> topics;
    // Stands in for the help viewer and records what it is asked to show, file and topic joined by
    // "|".
    Modules().Register(handover::kShowHelpTopic, [&topics](std::string_view file, std::string_view topic) {
        topics.push_back(std::string(file) + "|" + std::string(topic));
    });
    rig_.script.Key(FunctionKey(1)).Key(kVkEscape);
    Use();
    EXPECT_EQ(topics, std::vector<std::string>{"\\2\\serv|Parametry"});

    // With no handler registered, F1 must give a message and leave the dialog open for the Esc
    // that follows. The message list is compared whole, so it also proves that the first use gave
    // none.
    Modules().Remove(handover::kShowHelpTopic.name);
    rig_.script.Key(FunctionKey(1)).Key(kVkEscape);
    Use();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{NotAvailableText("Nápověda"_cp)});
}

TEST_F(SystemParameters, TheListWindowsAppearanceMenuOpensIt) {
    ScopedModules modules;
    testing::TestList list;
    struct Case {
        const char* what;
        bool installed;
        std::vector<std::string> windows;  // while the item runs
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"installed", true, {"fTest", "fParSys"}, {}},
        {"not installed", false, {}, {NotAvailableText("Parametry systému"_cp)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case compares the whole list of messages, so those of the case before must go.
        messages_.clear();
        // The handler installed by the first case would still be registered in the second, so that
        // one removes it explicitly.
        if (c.installed) InstallSystemParameters();
        else Modules().Remove(handover::kSystemParameters.name);
        std::vector<std::string> windows;
        list.Open(20, 10);
        rig_.script.Key(FunctionKey(11)).Click("rbVyber1").Key(kVkReturn);
        // The extra Esc closes the parameters dialog, which opens only when installed; the next
        // one closes the list window in both cases.
        if (c.installed) rig_.script.Then([&] { windows = Windows(); }).Key(kVkEscape);
        rig_.script.Key(kVkEscape);
        list.ShowModal();
        list.Finish();
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(messages_.messages(), c.messages);
    }
    list.CloseOrders();
}

}  // namespace
}  // namespace zido

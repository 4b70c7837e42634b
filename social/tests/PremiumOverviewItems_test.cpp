// The premium overview of a closed month as items of the unified report.
#include "social/PremiumOverviewItems.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

#include "closing/JmhzTransferItems.h"
#include "closing/MonthClosing.h"
#include "closing/tests/closing_run_fixture.h"
#include "net/tests/run_window_fixture.h"
#include "platform/forms/keys.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/text.h"
#include "services/common/xml.h"
#include "services/records/JmhzItem.h"
#include "social/tests/items_fixture.h"
#include "ui/base/Handovers.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "ui/tests/soub_window.h"

namespace zido {
namespace {
using testing::StoredItem;

class OverviewItems : public testing::SoubTest {};

// The values of February 2026 as steps C and E leave them.
const char* const kFebruaryValues =
    "ekod : 572\r\nemmrrrr : 022026\r\nenazev : Ryba & syn\r\neico : 27483151\r\nevs : 6041234567\r\n"
    "eulice : Dlouh\xe1\r\necdomu : 12\r\neobec : Praha\r\nepsc : 11000\r\nevz : 400000,4\r\neodv : 30000\r\n"
    "evz_zachranari : 20000\r\nepoj_zachranari : 4960\r\nevz_rizik : 10000\r\nepoj_rizik : 2680\r\n"
    "epocet_duch : 2\r\nevz_duch : 30000\r\nesleva_duch : 1200\r\nlslevy : 1000\r\neodvfirma : 99200\r\n"
    "etel : 777 123 456\r\nemail : mzdy @ryba.cz\r\nepocet_sleva : 1\r\nevz_sleva : 20000\r\n"
    "edatvypl : 10.03.26\r\n";

// The entry starts value-initialised, so fields not named here stay empty or zero. The hours are
// fixed at 8 a day, from which the tests expect a working week of 40. The text counts by column: a
// caller puts 30 blanks before "XXX" to mark an employee the net run dropped.
tDiscountListEntry DiscountEntry(const char* pn, const char* reason, long double base, const std::string& text = "") {
    tDiscountListEntry e{};
    e.personalNo = pn;
    e.name = "Nováková Jana"_cp;
    e.birthNumber = "8551011234";
    e.base = Real48(base);
    e.hours = Real48(8.0L);
    e.reason = reason;
    e.text = text;
    return e;
}

// The items of a file as "employee|element|value".
std::vector<std::string> ItemLines(const std::string& bytes) {
    // The value loses its padding, but the employee keeps its blanks, so items of the company
    // block show as "     |10004|572".
    std::vector<std::string> out;
    for (const tJmhzItem& i : RecordsOfBytes<tJmhzItem>(bytes))
        out.push_back(i.employee.str() + "|" + i.itemId.str() + "|" + CutBlanks(i.value.view()));
    return out;
}

// A month as the closing leaves it before step L: the values, the items of
// the transfer (one of the overview's among them, from an earlier closing),
// the discount list.
std::vector<std::pair<std::string, std::string>> FebruaryFiles() {
    // Each stored item has its own fate in the fill. The company's 10023 with "5" must give way to
    // 400000, the "old" 10057 of employee 00012 to the birth number 8551011234, and 10286 of
    // employee 00001, which the overview does not make, must survive untouched.
    const std::vector<tJmhzItem> items = {StoredItem("", "10023", "5"), StoredItem("00001", "10286", "30000"),
                                          StoredItem("00012", "10057", "old")};

    // One of the three may yield items: 00013 carries the dropped mark after 30 blanks and 00014
    // has a base of 0.
    const std::vector<tDiscountListEntry> discounts = {
        DiscountEntry("00012", "a", 20000), DiscountEntry("00013", "A", 20000, std::string(30, ' ') + "XXX"),
        DiscountEntry("00014", "A", 0)};
    // The values file is named by month and year (0226), the other two by year and month (2602).
    // The record files are the raw bytes of the structures, so their size is a whole number of
    // records.
    return {
        {"data/mzsp0226.dta", kFebruaryValues},
        {"data/JHVyk2602.DTA", std::string(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(tJmhzItem))},
        {"data/Slevy2602.dta", std::string(reinterpret_cast<const char*>(discounts.data()),
                                           discounts.size() * sizeof(tDiscountListEntry))},
    };
}

// The items in the order the file holds them: by employee, then by element. The company's employee
// number is five blanks and so comes before 00001. The id and the stamp are parameters because
// they differ from run to run.
std::vector<std::string> FebruaryItems(const std::string& id, const std::string& stamp) {
    // The sums follow from the values. 10027 is 99200 + 4960 + 2680 = 106840, 10028 is 30000 +
    // 1200 = 31200, and 10029 is their total, 138040. 10033 takes off both discounts: 138040 -
    // 1000 - 1200 = 135840. The base of 400000,4 is written as 400000.
    return {
        "     |10001|" + id, "     |10004|572", "     |10005|" + stamp, "     |10007|R", "     |10010|2",
        "     |10011|2026", "     |10023|400000", "     |10024|99200", "     |10025|20000", "     |10026|4960",
        "     |10027|106840",
        // The employees' premium with the working pensioners' discount added back.
        "     |10028|31200", "     |10029|138040", "     |10030|1", "     |10031|20000", "     |10032|1000",
        "     |10033|135840", "     |10120|Ryba & syn",
        "     |10121|27483151", "     |10124|CZ", "     |10130|Dlouhá"_cp, "     |10131|12", "     |10133|Praha",
        "     |10135|11000", "     |10136|CZ", "     |10221|6041234567", "     |10483|10000", "     |10484|2680",
        "     |10485|2", "     |10486|30000", "     |10487|1200",
        // The transfer's item stays.
        "00001|10286|30000",
        // The one employee counted in the discount.
        "00012|10053|Nováková"_cp, "00012|10054|Jana", "00012|10057|8551011234", "00012|10373|40", "00012|10374|a",
        "00012|10477|20000", "00012|10478|20000",
    };
}

TEST_F(OverviewItems, TheCompanyBlockOfAMonth) {
    Write("data/mzsp0226.dta",
          "ekod : 572\r\nemmrrrr : 022026\r\nenazev : Ryba & syn\r\neico : 27483151\r\nevs : 6041234567\r\n"
          "eulice : Dlouhá\r\necdomu : 12\r\neobec : Praha\r\nepsc : 11000\r\nevz : 400000,4\r\neodv : 30000\r\n"_cp
          "evz_zachranari : 20000\r\nepoj_zachranari : 4960\r\nevz_rizik : 10000\r\nepoj_rizik : 2680\r\n"
          "epocet_duch : 2\r\nevz_duch : 30000\r\nesleva_duch : 1200\r\nlslevy : 1000\r\neodvfirma : 99200\r\n"
          "etel : 777 123 456\r\nemail : mzdy @ryba.cz\r\nepocet_sleva : 1\r\nevz_sleva : 20000\r\n"
          "edatvypl : 10.03.26\r\n");
    // The form serves here as a holder of values: it is loaded from the file by name and never
    // opened.
    Tfmzsp carrier(OverviewFormOf(OverviewGeneration::k2025));
    carrier.LoadValuesOf("mzsp0226.dta");
    // The order is the one in which the block is made, not the sorted order of the file, and the
    // comparison depends on it. Two items carry five blanks as the employee and the others an
    // empty text; in the stored file both come out as five blanks.
    const std::vector<tOverviewItem> expected = {
        {"", "10004", "572"}, {"", "10010", "2"}, {"", "10011", "2026"}, {"     ", "10001", "id"},
        {"     ", "10007", "R"}, {"", "10221", "6041234567"}, {"", "10121", "27483151"},
        {"", "10120", "Ryba & syn"}, {"", "10130", "Dlouhá"_cp}, {"", "10131", "12"}, {"", "10133", "Praha"},
        {"", "10135", "11000"}, {"", "10124", "CZ"}, {"", "10136", "CZ"}, {"", "10023", "400000"},
        {"", "10024", "99200"}, {"", "10025", "20000"}, {"", "10026", "4960"}, {"", "10483", "10000"},
        {"", "10484", "2680"}, {"", "10027", "106840"},
        // The employees' premium with the working pensioners' discount added back.
        {"", "10028", "31200"}, {"", "10029", "138040"}, {"", "10030", "1"}, {"", "10031", "20000"},
        {"", "10032", "1000"}, {"", "10485", "2"}, {"", "10486", "30000"}, {"", "10487", "1200"},
        // The contact's telephone and e-mail have no element in the report.
        {"", "10033", "135840"},
        {"", "10005", "2026-03-10T08:00:00+01:00"},
    };
    EXPECT_EQ(CompanyBlockItems(carrier, "id", "2026-03-10T08:00:00+01:00"), expected);

    // A month without values: texts empty, amounts "0".
    Tfmzsp empty(OverviewFormOf(OverviewGeneration::k2025));
    // No file of this name was written, so the form has nothing to load.
    empty.LoadValuesOf("mzsp0326.dta");
    // Empty values still produce their items, so the positions are those of the full list above: 1
    // is the month, 14 the base and 29 the amount to pay. Moving an item within the block means
    // changing these indexes too.
    const std::vector<tOverviewItem> none = CompanyBlockItems(empty, "id", "t");
    EXPECT_EQ(none[1], (tOverviewItem{"", "10010", ""}));
    EXPECT_EQ(none[14], (tOverviewItem{"", "10023", "0"}));
    EXPECT_EQ(none[29], (tOverviewItem{"", "10033", "0"}));

    // The page's dots of a missing variable symbol are no symbol.
    Write("data/mzsp0426.dta", "evs : ..........\r\n");
    Tfmzsp dotted(OverviewFormOf(OverviewGeneration::k2025));
    dotted.LoadValuesOf("mzsp0426.dta");
    EXPECT_EQ(CompanyBlockItems(dotted, "id", "t")[5], (tOverviewItem{"", "10221", ""}));
}

TEST_F(OverviewItems, TheCompanyBlockKeepsItsIdentifierForTheMonth) {
    // The transfer of the month left the employees' identifiers.
    Write("data/JMHZpod202602.par", "00001 : a1\r\n00002 : a2\r\n");
    const std::string file = DataPath("JMHZpod202602.par");
    // Despite its name, this status is true when nothing failed; the call reports through it and
    // returns the identifier itself.
    Status failure;
    const std::string first = CompanyBlockId(file, failure);
    ASSERT_TRUE(failure);
    // 36 characters is the length of a UUID written as text: 32 digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    // The identifier is stored under ZZZZZ, after the employees' own lines, which must stay as
    // they were. It is already in the file when the call returns.
    EXPECT_EQ(Read("data/JMHZpod202602.par"), "00001 : a1\r\n00002 : a2\r\nZZZZZ : " + first + "\r\n");
    // The second call has to find the stored line; a fresh identifier here would give one month's
    // report two identities.
    EXPECT_EQ(CompanyBlockId(file, failure), first);
    // Another month has its own key file, not there yet, so it gets an identifier of its own.
    EXPECT_NE(CompanyBlockId(DataPath("JMHZpod202603.par"), failure), first);
}

TEST_F(OverviewItems, TheClosedMonthsItemsTheSameWhenWrittenAgain) {
    for (const auto& [name, bytes] : FebruaryFiles()) Write(name, bytes);
    ASSERT_TRUE(FillForMonthClose(2, 2026));
    Status failure;
    // Asked for after the fill, this returns the identifier the fill has stored, which the items
    // must carry.
    const std::string id = CompanyBlockId(DataPath("JMHZpod202602.par"), failure);
    const std::string items = Read("data/JHVyk2602.DTA");
    // The expected stamp is taken now, so the comparison holds as long as XmlNowStamp gives the
    // same text as it did during the fill.
    EXPECT_EQ(ItemLines(items), FebruaryItems(id, XmlNowStamp()));
    ASSERT_TRUE(FillForMonthClose(2, 2026));
    // Equal bytes mean that the second fill replaced its own items instead of adding them again,
    // and that it kept the block identifier.
    EXPECT_EQ(Read("data/JHVyk2602.DTA"), items);

    // Without the employer's discount the list is not read.
    std::string values = kFebruaryValues;
    // The 16 is the length of "epocet_sleva : 1"; the replacement is just as long, so the lines
    // after it do not move.
    values.replace(values.find("epocet_sleva : 1"), 16, "epocet_sleva : 0");
    Write("data/mzsp0226.dta", values);
    // The values were rewritten directly on disk, so what the key files hold from the earlier fill
    // has to be dropped before the next one.
    ResetKeyFiles();
    Write("data/Slevy2602.dta", "damaged");
    // The list now holds bytes that are no whole record, so success here shows that a count of 0
    // keeps the fill away from it.
    ASSERT_TRUE(FillForMonthClose(2, 2026));
    // Records have a fixed size, so an equal length means an equal number of items: those of
    // employee 00012 from the earlier fill are left in place.
    EXPECT_EQ(Read("data/JHVyk2602.DTA").size(), items.size());

    // A damaged item file is refused, naming it, and stays as it was.
    Write("data/JHVyk2602.DTA", "damaged");
    const Status s = FillForMonthClose(2, 2026);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("JHVyk2602.DTA"), std::string::npos) << s.error();
    EXPECT_EQ(Read("data/JHVyk2602.DTA"), "damaged");
}

TEST_F(OverviewItems, NamesSplitAtABlankOrAComma) {
    struct Case {
        std::string name, surname, firstName;
    };
    // The first blank or comma ends the surname and the next one ends the first name. "Novák Jan
    // Ing." therefore loses its title, and "Novák, Jan" gives an empty first name because the
    // blank follows the comma at once.
    const Case cases[] = {
        {"Novák Jan Ing."_cp, "Novák"_cp, "Jan"},
        {"Novák,Jan"_cp, "Novák"_cp, "Jan"},
        {"Novák, Jan"_cp, "Novák"_cp, ""},
        {"Novák"_cp, "Novák"_cp, ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const tNameParts parts = SplitDiscountName(c.name);
        EXPECT_EQ(parts.surname, c.surname) << c.name;
        EXPECT_EQ(parts.firstName, c.firstName) << c.name;
    }
}

TEST_F(OverviewItems, TheBlockOfADiscountedEmployee) {
    const auto entry = [](const char* reason, long double base, const std::string& text) {
        return DiscountEntry("00012", reason, base, text);
    };
    // The items every counted employee gets, in the order they are made: the first name comes
    // before the surname, unlike in the sorted file. The same base goes into both 10477 and 10478.
    const std::vector<tOverviewItem> common = {
        {"00012", "10054", "Jana"},          {"00012", "10053", "Nováková"_cp}, {"00012", "10057", "8551011234"},
        {"00012", "10477", "20000"},         {"00012", "10478", "20000"},
    };
    struct Case {
        const char* what;
        tDiscountListEntry e;
        std::vector<tOverviewItem> extra;  // after the common items; empty with `none`
        bool none;
    };
    // A lower-case "a" counts as reason A yet is written as it stands. Reason A adds the weekly
    // time, 8 hours by 5 days = 40; reason B has none. A base of 0.1 is treated like no base at
    // all.
    const Case cases[] = {
        {"reason A: the working time of the week", entry("a", 20000, ""), {{"00012", "10374", "a"}, {"00012", "10373", "40"}}, false},
        {"reason B", entry("B", 20000, ""), {{"00012", "10374", "B"}}, false},
        {"dropped by the net run", entry("A", 20000, std::string(30, ' ') + "XXX"), {}, true},
        {"a base of 0.1", entry("A", 0.1L, ""), {}, true},
    };
    for (const Case& c : cases) {
        // With `none` this stays empty: an employee who is not counted gets no items at all, not
        // even the name.
        std::vector<tOverviewItem> expected;
        if (!c.none) {
            expected = common;
            expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        }
        EXPECT_EQ(DiscountEmployeeItems(c.e), expected) << c.what;
    }
}

}  // namespace
}  // namespace zido

namespace zido::testing {
namespace {

// The month closing from step L with the premium overview's items offered:
// killed before the step, in the making of the block identifier, after the
// step's work before its letter, then pressed again.
class OverviewItemsInTheClosing : public ClosingRunTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        JobSet("FJ", "A");
        WriteFile<tSheetKey>("CI60.DTA", {SheetKey("101", "Základní mzda"_cp)});
        WriteEmployees({EmployeeRecord("00001", "Kučera Tomáš"_cp)});
        WriteFile<tSheetLine>("ml.dta", {SheetLine("00001", 101, 1, 30000, "00010", "00010")});
        // The pair is copied, not referenced, because the name is changed below.
        for (auto [name, bytes] : FebruaryFiles()) {
            // Moves the file names from February to March, for example mzsp0226.dta to
            // mzsp0326.dta and JHVyk2602.DTA to JHVyk2603.DTA. The bytes are written unchanged, so
            // the values still say emmrrrr : 022026.
            for (const char* from : {"0226", "2602", "202602"}) {
                const std::string to = std::string(from) == "0226" ? "0326" : std::string(from) == "2602" ? "2603" : "202603";
                if (const auto at = name.find(from); at != std::string::npos) name.replace(at, std::strlen(from), to);
            }
            Write(name, bytes);
        }
        // The closing of March 2026 stands at step L, so Close() picks it up there and the earlier
        // steps need not run.
        WriteStage(StageOf("NR", "03", "2026", 'L'));
        InstallPremiumOverviewItems();
    }
    void TearDown() override {
        // The registry outlives the test. The identifier's handler holds a reference to a local
        // counter of the test body, so leaving it registered would let a later call reach a
        // variable that is gone.
        Modules().Remove(handover::kPremiumOverviewItems.name);
        Modules().Remove(handover::kJmhzIdentifier.name);
        CloseLookupsAndFlush();
        NetTest::TearDown();
    }
    // The data files, the block identifier of the key file put as X's in
    // each: a run that made another identifier compares equal only when its
    // items carry the one its key file keeps.
    std::map<std::string, std::string> Data() const {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data")) {
            const std::string name = e.path().filename().string();
            // These files take no part in the comparison, so differences in them between two runs
            // do not count.
            if (!e.is_regular_file() || name.starts_with("FOT") || name.starts_with("Mzfma") ||
                name == "PROTOKOL.PRT" || name == "master.job")
                continue;
            files[name] = Read("data/" + name);
        }
        // Before the first closing there is no key file; the empty text then finds no prefix and
        // nothing is masked.
        const std::string keys = files.count("JMHZpod202603.par") ? files.at("JMHZpod202603.par") : "";
        const std::string prefix = "ZZZZZ : ";
        if (const auto at = keys.find(prefix); at != std::string::npos) {
            // Cuts the value between the prefix and the line's end: in "ZZZZZ : id1" the value
            // starts at 8 and the '\r' stands at 11, which leaves 3 characters.
            const std::string id = keys.substr(at + prefix.size(), keys.find('\r', at) - at - prefix.size());
            for (auto& [name, bytes] : files)
                for (std::size_t p = bytes.find(id); !id.empty() && p != std::string::npos; p = bytes.find(id, p))
                    bytes.replace(p, id.size(), std::string(id.size(), 'X'));
        }
        return files;
    }
};

TEST_F(OverviewItemsInTheClosing, KilledInStepLThenPressedAgainGivesTheItemsOfAnUninterruptedClosing) {
    int made = 0;
    // Each call makes a new identifier: id1, id2 and so on. If a run made a second one instead of
    // using the stored one, it would escape the masking and show as a difference. The count stays
    // below ten, so every identifier has three characters and masks to the same "XXX".
    Modules().Register(handover::kJmhzIdentifier, [&made](std::string_view) { return "id" + std::to_string(++made); });
    // Taken before the first closing; each round below starts again from these files.
    const auto before = Data();
    Close();
    ASSERT_EQ(StageText(), "NR/03/2026/P");
    const auto uninterrupted = Data();
    // The company's five blanks and the lowest element number put the block identifier first in
    // the file.
    ASSERT_EQ(ItemLines(uninterrupted.at("JHVyk2603.DTA")).at(0), "     |10001|XXX");
    EXPECT_EQ(uninterrupted.at("JMHZpod202603.par"), "ZZZZZ : XXX\r\n");

    // The marker a station of user 02 keeps open while it works: nobody
    // holds it once the station is killed.
    Write("data/FOT02.tab", "");
    enum class Kill { kBeforeTheStep, kMakingTheIdentifier, kAfterTheWork };
    for (Kill kill : {Kill::kBeforeTheStep, Kill::kMakingTheIdentifier, Kill::kAfterTheWork}) {
        SCOPED_TRACE(static_cast<int>(kill));
        // Removes what the previous round's closing created, the key file with its identifier
        // included. Otherwise the next round would find an identifier already stored and the kill
        // in its making would never happen.
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "data"))
            if (e.is_regular_file() && !before.contains(e.path().filename().string()) &&
                !e.path().filename().string().starts_with("FOT") && e.path().filename() != "master.job")
                std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : before) Write("data/" + name, bytes);
        // The closing runs in a process of its own, since SIGKILL ends whichever process raises
        // it. The changed step, the handler registered there and the counter's advance die with
        // it, so the closing pressed afterwards runs the ordinary step.
        const int status = AsStationTwo([&] {
            ClosingStep& s = fMZNR().steps[static_cast<std::size_t>(ClosingStepId::CategoryReport)];
            // Copied before it is overwritten; otherwise the wrapper would have no way to the real
            // work.
            const auto work = s.work;
            s.work = [kill, work](tClosingContext& c) {
                if (kill == Kill::kBeforeTheStep) ::raise(SIGKILL);
                // Replaces the counter by a handler that dies when called, so the kill falls
                // inside work(c), before any identifier exists to be stored.
                if (kill == Kill::kMakingTheIdentifier)
                    Modules().Register(handover::kJmhzIdentifier, [](std::string_view) -> std::string {
                        ::raise(SIGKILL);
                        // Not reached; the lambda needs it for its return type.
                        return "";
                    });
                // The work completes, but the kill comes before its status gets back to the
                // closing, so the items and the identifier are on disk while the stage still
                // stands at L.
                Status done = work(c);
                ::raise(SIGKILL);
                return done;
            };
            Close();
            // Reached when the step was never entered; the station then ends without a signal and
            // the check below fails.
            return true;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        // The second press, in the test's own process. After the last kind of kill it must take
        // over the identifier the dead station stored; after the other two it makes one itself.
        Close();
        EXPECT_EQ(StageText(), "NR/03/2026/P");
        const auto after = Data();
        const auto names = [](const std::map<std::string, std::string>& files) {
            std::vector<std::string> out;
            for (const auto& f : files) out.push_back(f.first);
            return out;
        };
        // The names are compared first and stop the test if they differ, so that after.at(name)
        // below cannot throw and an extra file is noticed too.
        ASSERT_EQ(names(after), names(uninterrupted));
        // Comparing inside EXPECT_TRUE makes a failure print the file's name and not its binary
        // content.
        for (const auto& [name, bytes] : uninterrupted) EXPECT_TRUE(after.at(name) == bytes) << name;
    }
}

}  // namespace
}  // namespace zido::testing

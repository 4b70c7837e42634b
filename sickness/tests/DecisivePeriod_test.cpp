// The decisive period of a claim from the yearly archives of the cumulative
// record, as the sickness insurance act 187/2006 Sb., § 18 sets it: twelve
// calendar months before the month of the event, within the employment;
// without income or with fewer than 30 decisive days the calendar years
// before the event's year one by one; the probable income when none is
// found. Each case gives the period, the twelve rows of the form and the
// messages exactly.
#include "sickness/DecisivePeriod.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "services/common/text.h"
#include "services/cp.h"
#include "sickness/ClaimPrefill.h"

namespace zido {
namespace {

constexpr int kDaysKey = 5;  // a key of excluded days

struct Archives {
    std::map<int, tArchivedYear> years;
    // Income of the months from..to of a year, with the days excluded.
    Archives& Months(int year, int from, int to, long double income, long double excluded = 0) {
        tArchivedYear& y = years[year];
        y.present = true;
        for (int m = from; m <= to; ++m) {
            y.At(m, 90) = income;
            y.At(m, kDaysKey) = excluded;
        }
        return *this;
    }
    Archives& Empty(int year) {
        years[year].present = true;
        return *this;
    }
    ArchiveReader Reader() const {
        return [this](int year) -> Result<tArchivedYear> {
            auto it = years.find(year);
            return it == years.end() ? tArchivedYear{} : it->second;
        };
    }
};

// The twelve rows as the form shows them: month, year, income, excluded
// days, each without its padding.
std::vector<std::string> Rows(const tDecisivePeriod& p, const std::string& eventStart) {
    tClaimSources src;
    src.period = p;
    src.eventStart = eventStart;
    std::map<std::string, std::string> keys;
    for (const KeyFileEntry& k : ClaimAttachmentKeys(tSickSlip2009{}, src)) keys[k.key] = k.value;
    std::vector<std::string> rows;
    for (int k = 1; k <= 12; ++k) {
        const std::string n = std::to_string(k);
        rows.push_back(CutBlanks(keys["eo" + n]) + " " + CutBlanks(keys["eor" + n]) + " " + CutBlanks(keys["ep" + n]) +
                       " " + CutBlanks(keys["evd" + n]));
    }
    rows.push_back(keys["eod"] + "-" + keys["edo"]);
    return rows;
}

// Rows of consecutive months, then rows past the end.
std::vector<std::string> Expect(int month, int year, int count, const std::string& amounts, int zeroRows,
                                const std::string& period) {
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(std::to_string(month) + ". " + std::to_string(year) + " " + amounts);
        if (++month > 12) month = 1, ++year;
    }
    for (int i = 0; i < zeroRows; ++i) rows.push_back("  0 0");
    while (rows.size() < 12) rows.push_back("   ");
    rows.push_back(period);
    return rows;
}

// The employee of a case; no day keys excluded unless the case adds them.
tDecisiveInput Input(std::string eventStart, std::string hireDate, std::string leaveDate = "",
                     std::string activityKind = "") {
    return {.eventStart = std::move(eventStart),
            .hireDate = std::move(hireDate),
            .leaveDate = std::move(leaveDate),
            .activityKind = std::move(activityKind),
            .excludedDayKeys = {}};
}

TEST(DecisivePeriod, CasesOfTheAct) {
    const std::string none = "Rozhodné údaje nelze zjistit. Bude se muset vycházet z předpokládaného denního příjmu v období "_cp;
    struct Case {
        const char* what;
        tDecisiveInput in;
        Archives archives;
        bool determined;
        std::vector<std::string> rows;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"an event on 15 March 2024: March 2023 to February 2024",
         Input("15032024", "01012010"),
         Archives().Months(2023, 1, 12, 20000).Months(2024, 1, 2, 21000),
         true,
         [] {
             std::vector<std::string> r = Expect(3, 2023, 10, "20000 0", 0, "01.03.2023-29.02.2024");
             r[10] = "1. 2024 21000 0";
             r[11] = "2. 2024 21000 0";
             return r;
         }(),
         {}},
        {"hired on 10 June 2023: from the hire day",
         Input("15032024", "10062023"),
         Archives().Months(2023, 6, 12, 20000).Months(2024, 1, 2, 20000),
         true,
         Expect(6, 2023, 9, "20000 0", 3, "10.06.2023-29.02.2024"),
         {}},
        {"an event in January 2025: the whole of 2024",
         Input("10012025", "01012010"),
         Archives().Months(2024, 1, 12, 30000),
         true,
         Expect(1, 2024, 12, "30000 0", 0, "01.01.2024-31.12.2024"),
         {}},
        {"an employee who left on 20 January 2024 ends there",
         Input("15032024", "01012010", "20012024"),
         Archives().Months(2023, 1, 12, 20000).Months(2024, 1, 1, 20000),
         true,
         Expect(3, 2023, 11, "20000 0", 1, "01.03.2023-20.01.2024"),
         {}},
        {"years without income stepped over back to one with income",
         Input("15032024", "01012015"),
         Archives().Months(2023, 1, 12, 0, 31).Months(2024, 1, 12, 0, 31).Empty(2022).Months(2021, 1, 12, 18000),
         true,
         Expect(1, 2021, 12, "18000 0", 0, "01.01.2021-31.12.2021"),
         {}},
        // Sixteen decisive days with income: the act wants 30, so the year
        // before the event's year is taken, which has January and February.
        {"fewer than 30 days: the calendar year before the event",
         Input("15032024", "01012015"),
         Archives().Months(2023, 1, 2, 15000).Months(2023, 3, 12, 0, 31).Months(2024, 1, 1, 0, 31).Months(2024, 2, 2, 9000, 9),
         true,
         [] {
             std::vector<std::string> r = Expect(1, 2023, 2, "15000 0", 0, "01.01.2023-31.12.2023");
             for (int m = 3; m <= 12; ++m) r[static_cast<std::size_t>(m - 1)] = std::to_string(m) + ". 2023 0 31";
             return r;
         }(),
         {}},
        {"a missing archive",
         Input("15032024", "01012015"),
         Archives().Months(2024, 1, 12, 20000),
         false,
         Expect(0, 0, 0, "", 12, "15.03.2024-31.03.2024"),
         {"Chybí Vám nárustové mzdové listy za rok 2023"_cp}},
        {"hired in the month of the event: nothing earlier to step back to",
         Input("15032024", "05032024"),
         Archives().Months(2024, 1, 2, 0),
         false,
         Expect(0, 0, 0, "", 12, "15.03.2024-31.03.2024"),
         {none + "15032024"}},
        {"three decisive days with income name the shortage",
         Input("15032024", "27022024"),
         Archives().Months(2024, 2, 2, 3000),
         false,
         Expect(0, 0, 0, "", 12, "15.03.2024-31.03.2024"),
         {"V rozhodném období zjištěno méně než 5 rozhodných dní. Použije se pravděpodobný příjem v měsíci 032024"_cp}},
        {"an agreement worker before 2009 is not insured before it",
         Input("15032009", "01012005", "", "A1   "),
         Archives().Months(2009, 1, 12, 5000),
         false,
         Expect(0, 0, 0, "", 12, "15.03.2009-31.03.2009"),
         {}},
    };
    for (const Case& c : cases) {
        tDecisiveInput in = c.in;
        in.excludedDayKeys.set(kDaysKey);
        const tDecisivePeriod p = FindDecisivePeriod(in, c.archives.Reader());
        EXPECT_EQ(p.determined, c.determined) << c.what;
        EXPECT_EQ(Rows(p, in.eventStart), c.rows) << c.what;
        EXPECT_EQ(p.messages, c.messages) << c.what;
        EXPECT_TRUE(p.failure.ok()) << c.what;
    }
}

// An archive that cannot be read leaves the period not determined with the
// failure naming it.
TEST(DecisivePeriod, AnUnreadableArchiveIsAFailure) {
    const tDecisivePeriod p = FindDecisivePeriod(Input("15032024", "01012015"), [](int year) {
        return Result<tArchivedYear>(Status::Failed("Soubor Mlnr" + std::to_string(year) + ".dta je poškozen."_cp));
    });
    EXPECT_FALSE(p.determined);
    EXPECT_EQ(p.failure.error(), "Soubor Mlnr2023.dta je poškozen."_cp);
}

}  // namespace
}  // namespace zido

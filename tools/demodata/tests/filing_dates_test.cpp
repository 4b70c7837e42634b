// The dates the filings carry. The demo company's agreement worker, her
// card's dates left empty, zero or no day of the calendar, goes through
// every writer that files what the card holds: each files the dates its
// filing needs -- a registration of a start its start, one of a leaving
// its end, a record sheet its periods and its hire date -- as days of the
// calendar (taking the fallback its rule names), or refuses, naming the
// dates that are none; none writes "0000-00-00" or "00.00.0000". Then the
// demo company as made: its employees start when the card says, and its
// agreement worker is filed with that start and with the district office
// that the company's variable symbol begins with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "eldp/EldpFill.h"
#include "eldp/EldpXml.h"
#include "employees/tests/employee_fixture.h"
#include "health/BulkNoticeRules.h"
#include "platform/forms/keys.h"
#include "registers/MzFma.h"
#include "services/common/dates.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/JmhzItem.h"
#include "sickness/ClaimPrefill.h"
#include "sickness/IncapacityEndNotice.h"
#include "sickness/Nempri20.h"
#include "social/DppIncomeReport.h"
#include "social/EmploymentNoticeRules.h"
#include "tools/demodata/DemoData.h"
#include "tools/demodata/tests/demo_filings.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

// A date a filing needs: the words a refusal names it by, and where the
// filed text holds it (the pattern's first group).
struct Need {
    std::string what;
    std::string place;
};

// What a writer made of the employee: the text it would file, or why it
// files nothing; and the dates that filing needs.
struct Filed {
    std::string text;
    std::string refusal;
    std::vector<Need> needs;
};

// What the writers take besides the employee: the demo company's record
// and its district office.
struct Sources {
    tCompany company{};
    tFirmReportData office{};
};

// The agreement worker's sickness from 2 to 13 March 2026.
tSickSlip2009 Slip() {
    tSickSlip2009 s{};
    s.personalNo = "00006";
    s.name = "Veselá Lucie"_cp;
    s.birthNo = "015722/6641";
    s.kind = "NEMOC";
    s.decisionNo = "AB123456";
    s.fromDate = "02032026";
    s.toDate = "13032026";
    return s;
}

// The text of a page of boxes, from its keys and what the user types.
std::function<std::string(std::string_view)> Boxes(const std::vector<KeyFileEntry>& keys,
                                                   const std::vector<KeyFileEntry>& typed = {}) {
    auto values = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    for (const KeyFileEntry& k : keys) (*values)[k.key] = k.value;
    for (const KeyFileEntry& k : typed) (*values)[k.key] = k.value;
    return [values](std::string_view box) {
        const auto it = values->find(box);
        return it == values->end() ? std::string() : it->second;
    };
}

// The place of an element's text, of an attribute of an element, of an
// item of the registration.
std::string ElementText(std::string_view element) { return "<" + std::string(element) + ">([^<]*)<"; }
std::string Attribute(std::string_view element, std::string_view attribute) {
    return "<" + std::string(element) + "[^>]* " + std::string(attribute) + "=\"([^\"]*)\"";
}
std::string Item(std::string_view id) { return "(?:^|\n)" + std::string(id) + "=([^\n]*)"; }

const struct Writer {
    const char* key;
    std::function<Filed(const tEmployee&, const Sources&)> file;
} kWriters[] = {
    {"agreement income",
     [](const tEmployee& e, const Sources& s) {
         const tDppPeriod march{2026, 3};
         const tDppPerson p = PrepareDppEmployee(e, {}, march, 2500);
         std::vector<Need> needs = {{"datum narození"_cp, ElementText("datumNarozeni")},
                                    {"datum nástupu"_cp, ElementText("zamestnaniOd")}};
         if (DppLeavingWritten(p)) needs.push_back({"datum ukončení"_cp, ElementText("zamestnaniDo")});
         if (!p.missingDates.empty()) return Filed{{}, p.missingDates, needs};
         XmlWriter x;
         WriteDppForm(x, 1, p, march, s.company.companyName.view(), s.company.ico.view(),
                      s.company.socialVarSymbol.view());
         return Filed{x.Text(), {}, needs};
     }},
    {"registration",
     [](const tEmployee& e, const Sources& s) {
         tEmploymentNotice n = BlankNotice();
         FillNoticeFromEmployee(n, e, {.preparationDate = "16.3.2026", .companyState = "CZ", .insurers = {}});
         // A registration of a start carries the start, one of a leaving
         // the end.
         std::vector<Need> needs = {{"datum narození"_cp, Item("10056")}};
         if (n.action.view() == "1 ") needs.push_back({"datum nástupu"_cp, Item("10223")});
         if (n.action.view() == "2 ") needs.push_back({"datum skončení"_cp, Item("10224")});
         tJmhzItemStore store;
         const Status written = WriteRegistrationItems(
             store, {.notice = n, .employee = &e, .company = s.office, .preparationDate = "16.3.2026"});
         if (!written) return Filed{{}, written.error(), needs};
         std::string text;
         for (const tJmhzItem& item : store.Items())
             text += item.itemId.str() + "=" + CutBlanksRight(item.value.view()) + "\n";
         return Filed{text, {}, needs};
     }},
    {"record sheet",
     [](const tEmployee& e, const Sources& s) {
         tEldpRecord sheet{};
         FillFromEmployee(sheet, e, 2025, {});
         const std::vector<Need> needs = {{"datum narození"_cp, Attribute("birth", "dat")},
                                          {"datum začátku období"_cp, Attribute("t1 row=\"1\"", "fro")},
                                          {"datum konce období"_cp, Attribute("t1 row=\"1\"", "to")},
                                          {"datum přijetí"_cp, Attribute("comp", "fro")}};
         const SheetFiling filing = SheetForFile(sheet, "2025", "16.03.2026");
         if (filing.outcome != SheetFiling::Outcome::kFiled) return Filed{{}, filing.note, needs};
         EldpXmlContext c{.year = "2025", .company = s.office, .preparationDate = "16.03.2026"};
         XmlWriter x;
         x.CheckAgainst(EldpSchema().value());
         BeginRecordSheetXml(x);
         WriteSheetElement(x, filing.sheet, 1, c);
         EndRecordSheetXml(x);
         return x.Refusal().empty() ? Filed{x.Text(), {}, needs} : Filed{{}, x.Refusal(), needs};
     }},
    {"claim attachment",
     [](const tEmployee& e, const Sources& s) {
         const tClaimSources src{.company = s.company,
                                 .office = s.office,
                                 .employee = e,
                                 .account = {},
                                 .hasStudentItem = false,
                                 .eventStart = "02032026",
                                 .period = {}};
         const auto boxes = Boxes(ClaimAttachmentKeys(Slip(), src));
         return Filed{Nempri20Document(boxes, boxes, {}).Text(),
                      {},
                      {{"rozhodné období"_cp, ElementText("rozhodneObdobiOd")},
                       {"rozhodné období"_cp, ElementText("rozhodneObdobiDo")}}};
     }},
    {"incapacity end",
     [](const tEmployee& e, const Sources& s) {
         const tIncapacityEndSources src{
             .company = s.company, .office = s.office, .employee = e, .returnDay = "16032026", .today = "16032026"};
         // The hours of the last day and the days worked, typed on the page.
         const auto boxes = Boxes(IncapacityEndKeys(Slip(), src),
                                  {{"ehod", "4"}, {"ed1", "14.03.2026"}, {"ed2", "14.03.2026"}});
         const Result<XmlWriter> x = HzupnDocument(boxes, e.birthDate.view(), "16.03.26");
         const std::vector<Need> needs = {{"datum narození"_cp, ElementText("datumNar")},
                                          {"datum návratu"_cp, ElementText("datumNavratDoPrace")}};
         return x ? Filed{x.value().Text(), {}, needs} : Filed{{}, x.error(), needs};
     }},
    {"bulk notice",
     [](const tEmployee& e, const Sources&) {
         const BulkNoticePeriod march{3, 2026};
         std::string text;
         for (const BulkNoticeLine& l : {RegistrationLine(e, march, BulkNoticeForm::General),
                                         DeregistrationLine(e, march, BulkNoticeForm::General)})
             text += l.dat + "." + l.me + "." + l.ro + "\n";
         return Filed{text, {}, {{"datum přihlášení"_cp, "^([^\n]*)\n"}, {"datum odhlášení"_cp, "\n([^\n]*)\n$"}}};
     }},
};

// A date in either of the filings' two forms, 'YYYY-MM-DD' or
// 'DD.MM.YYYY', that is a day of the calendar.
bool IsDay(const std::string& d) {
    if (d.size() != 10) return false;
    const std::string ddmmyyyy = d[4] == '-' ? d.substr(8, 2) + d.substr(5, 2) + d.substr(0, 4) : d;
    return !StoredDateToIso(ddmmyyyy).empty();
}

// The refusal names the date, whatever the case of its first letter.
bool NamedIn(std::string_view refusal, std::string_view what) {
    const auto lower = [](std::string_view t) {
        std::string out(t);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    return lower(refusal).find(lower(what)) != std::string::npos;
}

// Every date of the text in the filings' two forms is a day of the
// calendar; a text of no date in their places ("0000-00-00", "  .  .    ")
// is named.
std::vector<std::string> NonDates(const std::string& text) {
    static const std::regex dated(R"([0-9 ]{4}-[0-9 ]{2}-[0-9 ]{2}|[0-9 ]{2}\.[0-9 ]{2}\.[0-9 ]{4})");
    std::vector<std::string> faults;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), dated); it != std::sregex_iterator(); ++it)
        if (!IsDay(it->str())) faults.push_back(it->str());
    return faults;
}

// The demo company's folder (demo_filings.h), with its agreement worker.
class FilingDates : public DemoFilings {
protected:
    // The demo's agreement worker 00006, her dates as a case leaves them.
    tEmployee Worker(std::string_view birth, std::string_view hire, std::string_view start,
                     std::string_view leave) const {
        tEmployee e = Employees().at(5);
        e.birthDate = birth;
        e.hireDate = hire;
        e.startDate = start;
        e.leaveDate = leave;
        return e;
    }
    Sources Demo() const {
        Sources s{.company = ReadFile<tCompany>(TfMzFma::CompanyFile()).at(0)};
        s.office.orgName = s.company.companyName.view();
        s.office.varSymbol = s.company.socialVarSymbol.view();
        s.office.osszDistrict = "534";
        s.office.osszName = s.company.socialOffice.view();
        return s;
    }
};

TEST_F(FilingDates, EveryWriterFilesADateOrNamesTheOneMissing) {
    using Refusals = std::map<std::string, std::vector<std::string>>;
    const std::vector<std::string> noBirthNoStart = {"datum narození"_cp, "datum nástupu"_cp};
    const std::vector<std::string> noStart = {"datum nástupu"_cp};
    const std::vector<std::string> sheetNoneAtAll = {"datum narození"_cp, "datum začátku období"_cp,
                                                     "datum přijetí"_cp};
    const std::vector<std::string> sheetNoStart = {"datum začátku období"_cp, "datum přijetí"_cp};
    const struct {
        const char* what;
        tEmployee e;
        // The writers that refuse, each with the dates it names; every
        // other writer files.
        Refusals refused;
    } employees[] = {
        {"zero dates",
         Worker("00000000", "00000000", "00000000", "00000000"),
         {{"agreement income", noBirthNoStart},
          {"registration", noBirthNoStart},
          {"record sheet", sheetNoneAtAll},
          {"incapacity end", {"datum narození"_cp}}}},
        {"blank dates",
         Worker("        ", "        ", "        ", "        "),
         {{"agreement income", noBirthNoStart},
          {"registration", noBirthNoStart},
          {"record sheet", sheetNoneAtAll},
          {"incapacity end", {"datum narození"_cp}}}},
        {"only the birth date",
         Worker("22072001", "00000000", "        ", "00000000"),
         {{"agreement income", noStart}, {"registration", noStart}, {"record sheet", sheetNoStart}}},
        {"a hire on a day that does not exist",
         Worker("22072001", "29022100", "00000000", "00000000"),
         {{"agreement income", noStart}, {"registration", noStart}, {"record sheet", sheetNoStart}}},
        {"a leaving on a day that does not exist",
         Worker("22072001", "01092024", "00000000", "29022025"),
         {{"agreement income", {"datum ukončení"_cp}}, {"registration", {"datum skončení"_cp}}}},
        {"the hire date, no start date", Worker("22072001", "01092024", "00000000", "00000000"), {}},
        {"a leaving in January", Worker("22072001", "01092024", "00000000", "31012026"), {}},
    };
    for (const auto& [who, e, refused] : employees)
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(std::string(w.key) + ", " + who);
            const Filed f = w.file(e, Demo());
            EXPECT_NE(f.text.empty(), f.refusal.empty()) << Cp1250ToUtf8(f.refusal);
            EXPECT_EQ(NonDates(f.text), std::vector<std::string>{}) << Cp1250ToUtf8(f.text);
            const auto refusing = refused.find(w.key);
            if (refusing == refused.end()) {
                EXPECT_EQ(f.refusal, "");
                // Each date the filing needs is there, a day of the calendar.
                for (const Need& need : f.needs) {
                    std::smatch m;
                    EXPECT_TRUE(std::regex_search(f.text, m, std::regex(need.place)) && IsDay(m[1].str()))
                        << Cp1250ToUtf8(need.what) << " in " << Cp1250ToUtf8(f.text);
                }
                continue;
            }
            EXPECT_EQ(f.text, "");
            for (const std::string& what : refusing->second) {
                EXPECT_TRUE(NamedIn(f.refusal, what)) << Cp1250ToUtf8(what) << " in " << Cp1250ToUtf8(f.refusal);
                // What a refusal names is a date its filing needs.
                EXPECT_TRUE(std::any_of(f.needs.begin(), f.needs.end(), [&](const Need& n) { return n.what == what; }))
                    << Cp1250ToUtf8(what);
            }
        }
}

// The start the filings take where the card has no start date is the hire
// date, as the card gives it.
TEST_F(FilingDates, TheHireDateStandsForAMissingStart) {
    const tEmployee e = Worker("22072001", "01092024", "00000000", "00000000");
    ASSERT_EQ(e.personalNo.str(), "00006");
    const Filed dpp = kWriters[0].file(e, Demo());
    EXPECT_NE(dpp.text.find("<zamestnaniOd>2024-09-01</zamestnaniOd>"), std::string::npos) << dpp.text;
    const Filed registration = kWriters[1].file(e, Demo());
    EXPECT_NE(registration.text.find("10223=2024-09-01\n"), std::string::npos) << registration.text;
}

// Every employee of the data set starts on the day the card gives: the
// data set names none, so the hire date.
TEST_F(FilingDates, TheEmployeesStartWhenTheCardSays) {
    const std::vector<tEmployee> staff = Employees();
    ASSERT_EQ(staff.size(), 10u);
    for (const tEmployee& e : staff) {
        SCOPED_TRACE(e.personalNo.str());
        EXPECT_FALSE(StoredDateToIso(e.hireDate.view()).empty());
        EXPECT_EQ(e.startDate.str(), e.hireDate.str());
    }
}

// The agreement worker 00006, hired on 1 September 2024, is filed with
// that start; the office is the one the variable symbol begins with, the
// company's own district office.
TEST_F(FilingDates, TheAgreementWorkerIsFiledWithTheStartTheCardGives) {
    const std::vector<tCompany> company = ReadFile<tCompany>(TfMzFma::CompanyFile());
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(company[0].socialVarSymbol.str(), "5343482901");
    EXPECT_EQ(CutBlanks(company[0].socialOffice.view()), "OSSZ Pardubice");
    // The period and the place as offered, nothing sent yet.
    rig.script.Key(forms::FunctionKey(2)).Wait(20).Key(forms::FunctionKey(2)).Wait(20).Key(forms::kVkEscape);
    RunDppIncomeReport();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    const fs::path file = dir_ / "c" / "vpdpp.xml";
    ASSERT_TRUE(fs::exists(file)) << (messages_.messages().empty() ? "" : messages_.messages().back());
    const std::string xml = FileText(file);
    EXPECT_NE(xml.find("<kodOssz>534</kodOssz>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<vs>5343482901</vs>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<rodneCislo>0157226641</rodneCislo>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<zamestnaniOd>2024-09-01</zamestnaniOd>"), std::string::npos) << xml;
    EXPECT_EQ(NonDates(xml), std::vector<std::string>{});
    EXPECT_EQ(std::system(("xmllint --noout " + file.string()).c_str()), 0);
}

}  // namespace
}  // namespace zido::testing

// The claim attachment and the end-of-incapacity notice filled from the
// payroll when a slip is confirmed: the keys of an employee paid to an
// account and then of one paid in cash, two stations preparing claims at
// once, and the notice's page with its HZUPN20 file.
#include "sickness/ClaimPrefill.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/tests/other_station.h"
#include "services/cp.h"
#include "ui/dialogs/Dotazy_.h"
#include "sickness/IncapacityEndNotice.h"
#include "sickness/Nl2009op.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkEscape;

tSickSlip2009 Slip(const std::string& pno, const std::string& name) {
    tSickSlip2009 s{};
    s.slipNo = "00012";
    s.personalNo = pno;
    s.birthNo = "780412/1237";
    s.name = name;
    s.decisionNo = "AB 123456";
    s.kind = "NEMOC";
    s.fromDate = "15032024";
    s.toDate = "22032024";
    return s;
}

class Claims : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        tEmployee paid = EmployeeRecord("00001", "Horák Petr"_cp);
        paid.payMethod = 1;
        paid.hireDate = "01012015";
        paid.birthDate = "12041978";
        tEmployee cash = EmployeeRecord("00002", "Malá Jana"_cp);
        cash.payMethod = 0;
        cash.hireDate = "01012015";
        cash.town = "Brno";
        cash.postCode = "60200";
        WriteEmployees({paid, cash});
        tPayoutAccount account{};
        account.personalNo = "00001";
        account.account = "35-123456";
        account.bankCode = "0800";
        account.specificSymbol = " 123 ";
        WriteFile<tPayoutAccount>("Mzkonta.dta", {account});
        tSheetKey days = SheetKey("005", "Dny nemoci");
        days.inSocialBase = "1";
        WriteFile<tSheetKey>("CI60.DTA", {days, SheetKey("090", "Hrubá mzda"_cp)});
        tCompany firm{};
        firm.companyName = "Novák & syn s.r.o."_cp;
        firm.town = "Brno";
        firm.ico = "12345678";
        firm.socialVarSymbol = "1234567890";
        WriteFile<tCompany>("Mzfma01.dta", {firm});
        tFirmReportData office{};
        office.osszDistrict = "710";
        office.osszName = "Praha-východ"_cp;
        WriteFile<tFirmReportData>("mzfeln.dta", {office});
        // Income every month; an execution in February 2024 of the first
        // employee only.
        Modules().Register(kArchivedYearOf, [](std::string_view archive, std::string_view pno) -> Result<tArchivedYear> {
            tArchivedYear y;
            y.present = true;
            for (int m = 1; m <= 12; ++m) y.At(m, 90) = 20000;
            if (archive == "Mlnr2024.dta" && pno == "00001") y.At(2, 64) = 1500;
            return y;
        });
        Modules().Register(kShowClaimPages, [this](std::string_view code) {
            shown_.push_back(std::string(code) + " " + Key("eprac") + " " + Key("eucu"));
            if (duringShowing_) duringShowing_();
        });
    }
    static std::string Key(const char* key) { return ParGet(kClaimKeyFile, key); }
    // The prefill of the slip with the start of the event taken as offered.
    void Prefill(const tSickSlip2009& slip) {
        rig.script.Key(FunctionKey(2));
        PrefillClaimAttachment(slip);
        EXPECT_TRUE(rig.script.Finished());
    }

    std::vector<std::string> shown_;
    std::function<void()> duringShowing_;
};

// A cash-paid employee right after one paid to an account shows no account:
// the key file starts empty, in the cache as on disk. The account splits
// at its "-", the execution marks the execution alone.
TEST_F(Claims, AnAccountThenCash) {
    Prefill(Slip("00001", "Horák Petr"_cp));
    const std::map<std::string, std::string> first = {
        {"efirma", "Novák & syn s.r.o."_cp}, {"ekod", "710"}, {"ekde", "Praha-východ"_cp}, {"enemr", "AB 123456"},
        {"eprac", "Horák"_cp}, {"ejm", "Petr"}, {"erc", "7804121237"}, {"eprijat", "01.01.2015"},
        {"eod", "01.03.2023"}, {"edo", "29.02.2024"}, {"eo1", " 3."}, {"eor1", "2023"}, {"ep1", "    20000"},
        {"eucr", "X"}, {"eupredc", "35"}, {"eucu", "123456"}, {"eukodb", "0800"}, {"euspecs", "123"},
        {"eexeka", "X"}, {"einsola", ""}, {"epoukazka", ""}, {"ezn", " "}, {"eDlOOS", ""},
    };
    for (const auto& [key, value] : first) EXPECT_EQ(Key(key.c_str()), value) << key;

    Prefill(Slip("00002", "Malá Jana"_cp));
    const std::map<std::string, std::string> second = {
        {"eprac", "Malá"_cp}, {"eucr", ""}, {"eupredc", ""}, {"eucu", ""}, {"eukodb", ""}, {"euspecs", ""},
        {"epoukazka", "X"}, {"eulice", "Dlouhá "_cp}, {"ecd", "12"}, {"eobec", "Brno"}, {"ePSC", "60200"},
        {"eexeka", ""}, {"eexekn", " "}, {"einsoln", " "},
    };
    for (const auto& [key, value] : second) EXPECT_EQ(Key(key.c_str()), value) << key;
    EXPECT_EQ(shown_, (std::vector<std::string>{"NEM Horák 123456"_cp, "NEM Malá "_cp}));
    ASSERT_TRUE(ParFlush());
    const std::string disk = Read("pril.wrk");
    EXPECT_NE(disk.find("eprac : Malá"_cp), std::string::npos);
    EXPECT_EQ(disk.find("eucu"), std::string::npos);
    EXPECT_TRUE(messages_.messages().empty());
}

// The start of the social event is a day: one that is none is refused and
// the offered start is back in the prompt, which stays.
TEST_F(Claims, TheStartOfTheEventIsADay) {
    std::string offered;
    rig.script.Then([&] {
        offered = fDotazy().Field(1)->Text();
        fDotazy().Field(1)->SetText("3102xx24");
    });
    rig.script.Key(FunctionKey(2)).Then([&] {
        EXPECT_EQ(fDotazy().Field(1)->Text(), offered);
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
    });
    Prefill(Slip("00001", "Horák Petr"_cp));
    EXPECT_EQ(shown_.size(), 1u);
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
}

// Esc on the start of the social event is "not now": the last claim's
// key file stays as it was and no page is shown.
TEST_F(Claims, EscOnTheStartKeepsTheLastClaim) {
    Prefill(Slip("00001", "Horák Petr"_cp));
    ASSERT_TRUE(ParFlush());
    const std::string before = Read("pril.wrk");
    rig.script.Type("01012026").Key(kVkEscape);
    PrefillClaimAttachment(Slip("00002", "Malá Jana"_cp));
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_TRUE(ParFlush());
    EXPECT_EQ(Read("pril.wrk"), before);
    EXPECT_EQ(Key("eprac"), "Horák"_cp);
    EXPECT_EQ(shown_, std::vector<std::string>{"NEM Horák 123456"_cp});
    EXPECT_TRUE(messages_.messages().empty());
}

// Two stations prepare claims for two employees at once: while this
// station's pages are shown, station 02 prepares its own in its working
// folder, and each page set keeps its own employee.
TEST_F(Claims, TwoStationsAtOnce) {
    Write("st02/keep", "");
    duringShowing_ = [this] {
        duringShowing_ = nullptr;
        const int code = RunAsStation02([this] {
            if (::chdir((dir_ / "st02").c_str()) != 0) return 9;
            shown_.clear();
            Prefill(Slip("00002", "Malá Jana"_cp));
            if (shown_ != std::vector<std::string>{"NEM Malá "_cp}) return 1;
            return ParFlush() ? 0 : 2;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Key("eprac"), "Horák"_cp);
    };
    Prefill(Slip("00001", "Horák Petr"_cp));
    ASSERT_TRUE(ParFlush());
    EXPECT_NE(Read("pril.wrk").find("eprac : Horák"_cp), std::string::npos);
    EXPECT_NE(Read("st02/pril.wrk").find("eprac : Malá"_cp), std::string::npos);
}

// Every case of a slip prefills the page set of its benefit, and every key
// written has its box on that set, so nothing prefilled is lost on the way:
// the maternity form has boxes of its own for the pension and the
// execution, the care forms ask only about a student.
TEST_F(Claims, EveryKeyHasItsBoxOnTheSetOfTheCase) {
    InstallClaimPages();
    for (const tSlip2009Case& c : kSlip2009Cases) {
        const std::string_view benefit = ClaimBenefitOfCase(c.code);
        ClaimPageSet* set = ClaimPageSetOf(benefit);
        ASSERT_NE(set, nullptr) << c.code;
        std::set<std::string> boxes;
        for (TfClaimPage* page : set->pages)
            for (const forms::Control* ctl : page->Children()) boxes.insert(UpperCz(ctl->Name()));
        for (int payMethod : {0, 1})
            for (const char* pension : {"S 01012020", ""}) {
                tClaimSources src;
                src.employee.payMethod = static_cast<std::uint8_t>(payMethod);
                src.employee.pension = pension;
                src.employee.activityKind = "99   ";
                src.employee.foreignInsState = "AT";
                src.account = tPayoutAccount{};
                src.account->account = "35-123456";
                src.company = tCompany{};
                src.office = tFirmReportData{};
                src.period.determined = true;
                src.period.from = "01032023";
                src.period.to = "29022024";
                src.period.deductions[2] = payMethod;  // an execution in the last month, or none
                tSickSlip2009 slip = Slip("00001", "Horák Petr"_cp);
                slip.kind = std::string(c.code);
                slip.fromDate = "05072024";
                slip.toDate = "20072024";
                for (const KeyFileEntry& k : ClaimAttachmentKeys(slip, src))
                    EXPECT_TRUE(boxes.count(UpperCz(k.key))) << c.code << " " << benefit << ": " << k.key;
            }
    }
    EXPECT_EQ(ClaimBenefitOfCase("KARAN"), "NEM");
    EXPECT_EQ(ClaimBenefitOfCase("OCR  "), "OSE");
    EXPECT_EQ(ClaimBenefitOfCase("DLOOS"), "DLO");
    // The maternity form's own boxes.
    tClaimSources src;
    src.employee.pension = "S 01012020";
    src.period.to = "29022024";
    src.period.deductions[2] = 100;
    tSickSlip2009 slip = Slip("00001", "Horák Petr"_cp);
    slip.kind = "MAT.D";
    std::map<std::string, std::string> keys;
    for (const KeyFileEntry& k : ClaimAttachmentKeys(slip, src)) keys[k.key] = k.value;
    EXPECT_EQ(keys["ePo"], "X");
    EXPECT_EQ(keys["eJeExe"], "X");
    EXPECT_EQ(keys.count("eda") + keys.count("eexeka") + keys.count("eza"), 0u);
}

// A slip of an injury or a quarantine shows the sickness pages.
TEST_F(Claims, AnInjuryShowsTheSicknessPages) {
    tSickSlip2009 slip = Slip("00001", "Horák Petr"_cp);
    slip.kind = "PURAZ";
    Prefill(slip);
    EXPECT_EQ(shown_, (std::vector<std::string>{"NEM Horák 123456"_cp}));
}

// Without the claim pages in the program the prefill says so.
TEST_F(Claims, WithoutThePages) {
    Modules().Remove(kShowClaimPages.name);
    Prefill(Slip("00001", "Horák Petr"_cp));
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Tato část programu zatím není k dispozici: Příloha k žádosti o dávku"_cp});
}

// A student's slip is marked as falling into the school holidays only when
// it lies from 1 July to 31 August; a slip of March is not, though its day
// and month read as text come after "0107".
TEST(ClaimMarks, SchoolHolidays) {
    struct Case {
        const char* from;
        const char* to;
        bool holidays;
    } cases[] = {
        {"15032024", "22032024", false}, {"05072024", "20072024", true},  {"01072024", "31082024", true},
        {"25082024", "05092024", false}, {"20062024", "05072024", false}, {"10072024", "        ", true},
        {"31122024", "05012025", false},
    };
    tClaimSources src;
    src.employee.activityKind = "99   ";
    for (const Case& c : cases) {
        EXPECT_EQ(InSchoolHolidays(c.from, c.to), c.holidays) << c.from << "-" << c.to;
        tSickSlip2009 slip = Slip("00001", "Horák Petr"_cp);
        slip.fromDate = c.from;
        slip.toDate = c.to;
        std::map<std::string, std::string> keys;
        for (const KeyFileEntry& k : ClaimAttachmentKeys(slip, src)) keys[k.key] = k.value;
        EXPECT_EQ(keys["eza"], "X");
        EXPECT_EQ(keys.count("epa"), c.holidays ? 1u : 0u) << c.from;
        EXPECT_EQ(keys.count("epn"), c.holidays ? 0u : 1u) << c.from;
    }
}

// An employee paid to an account who has no account record gets no
// account keys at all; a foreign insurer other than a Slovak one is marked.
TEST(ClaimMarks, PaidToAnAccountWithoutOne) {
    tClaimSources src;
    src.employee.payMethod = 1;
    src.employee.foreignInsState = "at";
    std::map<std::string, std::string> keys;
    for (const KeyFileEntry& k : ClaimAttachmentKeys(Slip("00001", "Horák Petr"_cp), src)) keys[k.key] = k.value;
    for (const char* key : {"eucr", "eupredc", "eucu", "eukodb", "euspecs", "epoukazka"}) EXPECT_EQ(keys.count(key), 0u) << key;
    EXPECT_EQ(keys["ezahr"], "X");
    src.employee.foreignInsState = "sk";
    keys.clear();
    for (const KeyFileEntry& k : ClaimAttachmentKeys(Slip("00001", "Horák Petr"_cp), src)) keys[k.key] = k.value;
    EXPECT_EQ(keys.count("ezahr"), 0u);
}

// The notice's XML: the layout of the schema line by line, tabs and CR LF,
// "&" escaped, the boxes as the user left them; a date box that does not
// hold a date is refused, naming it; an employee who did not return is "N".
TEST(IncapacityEndXml, AsTheSchemaWantsIt) {
    std::map<std::string, std::string, std::less<>> boxes = {
        {"ekodossz", "710"},       {"eossz", "Praha-východ   "_cp}, {"ecr", "AB 123456"},
        {"eprijm", "Horák"_cp},    {"ejm", "Petr"},                 {"etit", "Ing."},
        {"erc", "7804121237"},     {"efirma", "Novák & syn s.r.o."_cp}, {"eico", "12345678"},
        {"evs", "1234567890"},     {"ea", "A"},                     {"edne", "25.03.2024"},
        {"ehod", "0"},             {"epd", "8.00"},                 {"ed1", "11.03.2024"},
        {"ed2", "12.03.2024"},     {"ed3", "   "},                  {"ed4", "14.03.2024"},
    };
    const auto box = [&boxes](std::string_view name) {
        auto it = boxes.find(name);
        return it == boxes.end() ? std::string() : it->second;
    };
    Result<XmlWriter> x = HzupnDocument(box, "12041978", "02.03.26");
    ASSERT_TRUE(x.ok()) << x.error();
    EXPECT_EQ(x->Text(), FileContent(std::string(ZIDO_SICKNESS_TEST_FOLDER) + "/hzupn.expected.xml"));

    boxes["ed5"] = "32.13.2024";
    EXPECT_EQ(HzupnDocument(box, "12041978", "02.03.26").error(),
              "Opravte pole ed5: není platné datum (32.13.2024), soubor XML se nevytvoří."_cp);
    boxes["ed5"] = "";
    boxes["ea"] = " ";
    boxes["edne"] = "zítra"_cp;
    x = HzupnDocument(box, "12041978", "02.03.26");
    ASSERT_TRUE(x.ok()) << x.error();
    EXPECT_NE(x->Text().find("<navratDoPrace>N</navratDoPrace>\r\n\t\t\t<duvodNavratDoPrace></duvodNavratDoPrace>\r\n"
                             "\t\t\t<datumNavratDoPrace></datumNavratDoPrace>"),
              std::string::npos);
    // A day in either form its box takes, a four-digit year that year.
    boxes["ea"] = "A";
    for (const auto& [typed, written] : {std::pair{"25.03.1935", "1935-03-25"}, std::pair{"25031935", "1935-03-25"}}) {
        boxes["edne"] = typed;
        x = HzupnDocument(box, "12041978", "02.03.26");
        ASSERT_TRUE(x.ok()) << x.error();
        EXPECT_NE(x->Text().find(std::string("<datumNavratDoPrace>") + written + "</"), std::string::npos) << typed;
    }
}

// The notice refuses what the claim attachment refuses, as its schema
// says: each value below is refused with a message naming its box (by its
// name alone, without the page), and no document is made.
TEST(IncapacityEndXml, WhatTheClaimRefusesTheNoticeRefuses) {
    const std::map<std::string, std::string, std::less<>> good = {
        {"ekodossz", "710"}, {"eossz", "Praha"},     {"ecr", "AB 123456"},     {"eprijm", "Horák"_cp},
        {"ejm", "Petr"},     {"erc", "7804121237"}, {"efirma", "Novák s.r.o."_cp}, {"eico", "12345678"},
        {"evs", "1234567890"}, {"ea", "A"},         {"edne", "25.03.2024"},   {"ehod", "0"},
        {"epd", "8.00"},     {"ed1", "11.03.2024"}, {"ed2", "12.03.2024"},
    };
    struct Case {
        const char* box;
        std::string value;
        std::string_view named;
    } const cases[] = {
        {"ecr", "2024/0815-NEM-00012", "Opravte pole ecr: může mít nejvýše 18 znaků (má 19)"_cpv},
        {"ekodossz", "", "Vyplňte pole ekodossz,"_cpv},
        {"ekodossz", "71", "Opravte pole ekodossz: musí být číslo od 100 do 999 (je 71)"_cpv},
        {"evs", "   ", "Vyplňte pole evs,"_cpv},
        {"evs", "123456789", "Opravte pole evs: musí mít právě 10 znaků (má 9)"_cpv},
        {"evs", "0123456789", "Opravte pole evs: nemá tvar"_cpv},
        {"ejm", "", "Vyplňte pole ejm,"_cpv},
        {"eprijm", "Horák 2."_cp, "Opravte pole eprijm: nemá tvar"_cpv},
        {"erc", "78041", "Opravte pole erc: musí mít nejméně 9 znaků (má 5)"_cpv},
        {"erc", "78041212AB", "Opravte pole erc: nemá tvar"_cpv},
        {"efirma", std::string(151, 'F'), "Opravte pole efirma: může mít nejvýše 150 znaků"_cpv},
        {"epd", "25", "Opravte pole epd: musí být číslo od 0 do 24 (je 25)"_cpv},
        {"ehod", "8,5", "Opravte pole ehod: není číslo (8,5)"_cpv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        std::map<std::string, std::string, std::less<>> boxes = good;
        boxes[c.box] = c.value;
        const auto box = [&boxes](std::string_view name) {
            auto it = boxes.find(name);
            return it == boxes.end() ? std::string() : it->second;
        };
        const Result<XmlWriter> x = HzupnDocument(box, "12041978", "02.03.26");
        ASSERT_FALSE(x.ok());
        EXPECT_TRUE(x.error().starts_with(c.named)) << Cp1250ToUtf8(x.error());
        EXPECT_TRUE(x.error().ends_with(", soubor XML se nevytvoří."_cpv)) << Cp1250ToUtf8(x.error());
    }
    const auto box = [&good](std::string_view name) {
        auto it = good.find(name);
        return it == good.end() ? std::string() : it->second;
    };
    EXPECT_TRUE(HzupnDocument(box, "12041978", "02.03.26").ok());
}

class Notice : public Claims {
protected:
    void SetUp() override {
        Claims::SetUp();
        fs::create_directories(dir_ / "c");
        Write("drives.map", "C:  " + (dir_ / "c").string() + "\n");
        Write("mz8/PODANI.PAR",
              "DS_CSSZ : 5ffu6xk\r\nDS_prihlaseni : https://ds.example/\r\nePortal_CSSZ : https://ep.example/\r\n");
        ResetFolderCaches();
        fmznem_konec().ForgetPageImage();
    }
};

// The notice prefilled from the slip, completed on its page as the user
// does, written through "Vytvoř XML" to the place offered: the file is the
// expected one byte for byte and well-formed; the hours left blank show 0.
TEST_F(Notice, ThePageWritesItsFile) {
    rig.script.Then([] {
        Tfmznem_konec& page = fmznem_konec();
        EXPECT_EQ(page.Value("edne"), "25.03.2024");
        EXPECT_EQ(page.Value("eprijm"), "Horák"_cp);
        page.SetTextByName("etit", "Ing.");
        page.SetTextByName("ed1", "11.03.2024");
        page.SetTextByName("ed2", "12.03.2024");
        page.SetTextByName("ed4", "14.03.2024");
        page.bxml.Click();
    });
    rig.script.Key(FunctionKey(2));  // the place as offered
    rig.script.Key(kVkEscape);       // not sent yet
    rig.script.Then([] { EXPECT_EQ(fmznem_konec().Value("ehod"), "0"); });
    rig.script.Key(kVkEscape);
    PrefillEndOfIncapacityNotice(Slip("00001", "Horák Petr"_cp));
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(Read("c/prilkonec.xml"), FileContent(std::string(ZIDO_SICKNESS_TEST_FOLDER) + "/hzupn.expected.xml"));
    EXPECT_EQ(std::system(("xmllint --noout " + (dir_ / "c/prilkonec.xml").string()).c_str()), 0);
    ASSERT_TRUE(ParFlush());
    EXPECT_NE(Read("pril_konec.wrk").find("ecr : AB 123456"), std::string::npos);
}

// A value the notice refuses is said on the page before the place of the
// file is asked; nothing is written and the page stays up. A date box of
// the page that holds no day is refused so, whether the file reads it or
// only the paper carries it.
TEST_F(Notice, ARefusedValueWritesNothing) {
    Write("c/prilkonec.xml", "earlier");
    const struct {
        const char* box;
        const char* typed;
        std::string said;
    } cases[] = {
        {"ekodossz", " ", "Vyplňte kód OSSZ (ekodossz), soubor XML se nevytvoří."_cp},
        {"edatumvyplneni", "31.02.2026",
         "Opravte datum vyplnění (edatumvyplneni): není platné datum (31.02.2026), soubor XML se nevytvoří."_cp},
    };
    for (const auto& c : cases) {
        rig.script.Then([&c] {
            Tfmznem_konec& page = fmznem_konec();
            page.SetTextByName(c.box, c.typed);
            page.SetTextByName("ed1", "11.03.2024");
            page.bxml.Click();
        });
        rig.script.Then([this, &c] {
            EXPECT_EQ(rig.app.ActiveForm(), &fmznem_konec());
            ASSERT_FALSE(messages_.messages().empty());
            EXPECT_EQ(messages_.messages().back(), c.said) << Cp1250ToUtf8(messages_.messages().back());
        });
        rig.script.Key(kVkEscape);
        PrefillEndOfIncapacityNotice(Slip("00001", "Horák Petr"_cp));
        EXPECT_TRUE(rig.script.Finished());
        EXPECT_EQ(Read("c/prilkonec.xml"), "earlier");
    }
}

}  // namespace
}  // namespace zido::testing

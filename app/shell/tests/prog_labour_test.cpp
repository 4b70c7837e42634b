// The labour-office confirmation: the keys an employee and the firm give,
// then the command driven through the script over real employee and
// company files, with a stand-in for the confirmation page.
#include "app/shell/Prog_labour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "ui/base/Handovers.h"
#include "ui/soub/Soub.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using Keys = std::map<std::string, std::string>;

// Writes a length-prefixed text of the capacity at the offset.
void Put(std::string& record, std::size_t at, std::size_t capacity, std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity);
    record[at] = static_cast<char>(n);
    std::memcpy(record.data() + at + 1, text.data(), n);
}

struct EmployeeData {
    std::string name, birth, street, town, postcode, entry, leaving, activity, wages;
};

// An employee record of 1812 bytes with the fields the confirmation reads.
std::string EmployeeRecord(const EmployeeData& e) {
    std::string r(1812, '\0');
    Put(r, 0, 5, "00001");
    Put(r, 6, 30, e.name);
    Put(r, 38, 8, e.birth);
    Put(r, 52, 25, e.street);
    Put(r, 78, 25, e.town);
    Put(r, 104, 5, e.postcode);
    Put(r, 118, 8, e.entry);
    Put(r, 127, 8, e.leaving);
    Put(r, 223, 5, e.activity);
    Put(r, 548, 15, e.wages);
    return r;
}

const EmployeeData kNovak{"Novák Jan"_cp, "01021980", "Dlouhá 5"_cp + std::string(10, ' '), "Brno" + std::string(5, ' '),
                          "60200", "01032020", "28022026", "10   ", "   31000  25430"};

Keys AsMap(const std::vector<std::pair<std::string, std::string>>& keys) { return Keys(keys.begin(), keys.end()); }

TEST(LabourOfficeRules, DatesAsTheConfirmationShowsThem) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"01021980", "01.02.1980"}, {"0102", "01.02."},
        // No date: the box stays empty, never "00.00.0000".
        {"", ""}, {"        ", ""}, {"00000000", ""},
    };
    for (const auto& [date, shown] : cases) EXPECT_EQ(ConfirmationDate(date), shown) << date;
}

// The employee record as the list shows it: the personal number and the
// name at its front.
#pragma pack(push, 1)
struct tEmployeeFront {
    PStr<5> personalNumber;
    PStr<30> name;
    char rest[1812 - 37];
};
// The company record "firma.dta" (451 bytes): seven texts at its front.
struct tFirmFront {
    PStr<30> id, name, street, town, postcode, phone, accountant;
    char rest[451 - 7 * 31];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tEmployeeFront, 1812);
ZIDO_RECORD_SIZE(tFirmFront, 451);

constexpr RecordField kEmployeeFrontFields[] = {
    {.offset = offsetof(tEmployeeFront, personalNumber), .caption = "Os.č."_cpv, .mask = "P", .width = 5, .row = 1},
    {.offset = offsetof(tEmployeeFront, name), .caption = "Příjmení a jméno"_cpv, .mask = "X", .width = 30, .row = 2},
};
ZIDO_RECORD_FRONT_FIELDS(tEmployeeFront, kEmployeeFrontFields, offsetof(tEmployeeFront, rest));

constexpr RecordField kFirmFrontFields[] = {
    {.offset = offsetof(tFirmFront, id), .caption = "I Č O  firmy"_cpv, .mask = "X", .width = 30, .row = 1},
    {.offset = offsetof(tFirmFront, name), .caption = "Adr1 - název"_cpv, .mask = "X", .width = 30, .row = 2},
    {.offset = offsetof(tFirmFront, street), .caption = "Adr3 - ulice", .mask = "X", .width = 30, .row = 3},
    {.offset = offsetof(tFirmFront, town), .caption = "Adr4 - město"_cpv, .mask = "X", .width = 30, .row = 4},
    {.offset = offsetof(tFirmFront, postcode), .caption = "P S Č"_cpv, .mask = "X", .width = 30, .row = 5},
    {.offset = offsetof(tFirmFront, phone), .caption = "Telefon", .mask = "X", .width = 30, .row = 6},
    {.offset = offsetof(tFirmFront, accountant), .caption = "Ekonom-účetní"_cpv, .mask = "X", .width = 30, .row = 7},
};
ZIDO_RECORD_FRONT_FIELDS(tFirmFront, kFirmFrontFields, offsetof(tFirmFront, rest));

// The employee list over "pr2000.dta" (1812-byte records).
class TfEmployees : public TfSoub {
public:
    TfEmployees() : TfSoub("fPr") {}
    void Open(std::string_view file) {
        DeclareFields(kEmployeeFrontFields);
        UseRecordBuffers(rec_, shown_);
        Setup({.file = std::string(file),
               .listCaption = " Pracovníci "_cp,
               .listKeyLine = " Enter=výběr "_cp,
               .editCaption = " Pracovník "_cp,
               .editKeyLine = " F2 ",
               .list = {1, 1, 60, 20},
               .edit = {1, 1, 60, 20}});
    }

private:
    tEmployeeFront rec_{};
    tEmployeeFront shown_{};
};

// The company window over "firma.dta" (451 bytes), its fields found by
// their captions.
class TfFirm : public TfSoub {
public:
    TfFirm() : TfSoub("fMzFma") {}
    void Load() {
        DeclareFields(kFirmFrontFields);
        UseRecordBuffers(rec_, shown_);
        Setup({.file = "firma.dta",
               .listCaption = " Firma ",
               .listKeyLine = " ",
               .editCaption = " Firma ",
               .editKeyLine = " ",
               .list = {1, 1, 60, 20},
               .edit = {1, 1, 60, 20}});
        ReadRecord(1);
    }

private:
    tFirmFront rec_{};
    tFirmFront shown_{};
};

std::string FirmRecord() {
    std::string r(451, '\0');
    const std::string values[] = {"12345678", "Firma s.r.o.", "Dlouhá 5    "_cp, "Praha 1   ", "11000", "222333444",
                                  "Eva Malá"_cp};
    for (std::size_t i = 0; i < 7; ++i) Put(r, i * 31, 30, values[i]);
    return r;
}

// The keys the firm of FirmRecord gives.
Keys FirmKeysOfTheRecord() {
    return {{"efirma", "Firma s.r.o."},
            {"eICO", "12345678"},
            {"eadr", "Dlouhá 5, 11000 Praha 1"_cp},
            {"ezprac", "Eva Malá"_cp},
            {"etel", "222333444"}};
}

class Labour : public testing::ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        JobSet("MENA", "Kč"_cp);
        Start();
        InstallLabourOfficeCommand();
        Write("pr2000.dta", EmployeeRecord({"Malá Eva"_cp, "05061990", "Krátká 1"_cp, "Ostrava", "70200", "01012021",
                                            "", "11   ", "    5000   4200"}) +
                                EmployeeRecord(kNovak));
        Write("firma.dta", FirmRecord());
        Modules().Register(handover::kEmployeeList, [this](std::string_view file) {
            trail_.push_back("employees " + std::string(file));
            employees_.Open(file);
            return static_cast<TfRol*>(&employees_);
        });
        Modules().Register(handover::kLoadCompany, [this] {
            trail_.push_back("company");
            firm_.Load();
            return static_cast<TfSoub*>(&firm_);
        });
        // The page reads the key file as it is on the disk.
        Modules().Register(handover::kLabourOfficePage, [this] {
            ResetKeyFiles();
            const std::string file = DataPath(kLabourOfficeFile);
            Keys seen;
            for (const char* key : {"eupr", "efirma", "eICO", "eadr", "ezprac", "etel", "ejm", "epp", "edpp", "esps",
                                    "espb", "eo3", "ecmzda", "vlastni"})
                seen[key] = ParGet(file, key);
            pages_.push_back(seen);
            return &page_;
        });
    }

    TfEmployees employees_;
    TfFirm firm_;
    forms::Form page_{"fpr_urpr"};
    std::vector<std::string> trail_;
    std::vector<Keys> pages_;
};

TEST_F(Labour, TheKindOfActivityMarksOneRelationship) {
    struct Case {
        std::string activity;
        std::string epp, edpc, edpp;
    };
    const Case cases[] = {
        {"11   ", " ", " ", "X"},  // an agreement to complete a job
        {"11", " ", " ", "X"},     {"12   ", "X", " ", " "},  // 1 and another character: employment
        {"1", "X", " ", " "},      {"9A", "X", " ", " "},
        {"01   ", " ", "X", " "},  // 0, a letter or a blank: an agreement to perform work
        {"A1", " ", "X", " "},     {" 1", " ", "X", " "},
        {"", " ", "X", " "},
    };
    for (const Case& c : cases) {
        EmployeeData e = kNovak;
        e.activity = c.activity;
        Keys keys = AsMap(EmployeeKeys(EmployeeRecord(e), "02.03.2026"));
        EXPECT_EQ(keys["epp"] + keys["edpc"] + keys["edpp"], c.epp + c.edpc + c.edpp) << c.activity;
        EXPECT_EQ(keys["esps"] + keys["espb"] + keys["eo3"], "  X") << c.activity;
    }
}

TEST_F(Labour, KeysOfTheEmployeeAndTheFirm) {
    struct Case {
        const char* what;
        std::string record;
        Keys expected;
    };
    const Keys novak = {{"edne", "02.03.2026"},
                        {"ejm", "Novák Jan"_cp},
                        {"enar", "01.02.1980"},
                        {"ebydl", "Dlouhá 5 Brno,60200"_cp},
                        {"enast", "01.03.2020"},
                        {"eprop", "28.02.2026"},
                        {"eod1", "01.03.2020"},
                        {"edo1", "28.02.2026"},
                        {"epp", "X"},
                        {"edpc", " "},
                        {"edpp", " "},
                        {"esps", " "},
                        {"espb", " "},
                        {"eo3", "X"},
                        {"ecmzda", "   25430"},
                        {"eslovy", "dvacetpěttisícčtyřistatřicet Kč"_cp}};
    auto with = [](Keys keys, const Keys& changes) {
        for (const auto& [key, value] : changes) keys[key] = value;
        return keys;
    };
    EmployeeData letters = kNovak;
    letters.wages = "   31000netto  ";
    const Case cases[] = {
        {"a whole record", EmployeeRecord(kNovak), novak},
        {"a net wage that is no number gives 0 and its words", EmployeeRecord(letters),
         with(novak, {{"ecmzda", "        "}, {"eslovy", " Kč"_cp}})},
        {"a record too short for the fields: empty texts and no dates", std::string(40, '\0'),
         with(novak, {{"ejm", ""},
                      {"enar", ""},
                      {"ebydl", " ,"},
                      {"enast", ""},
                      {"eprop", ""},
                      {"eod1", ""},
                      {"edo1", ""},
                      {"epp", " "},
                      {"edpc", "X"},
                      {"ecmzda", "        "},
                      {"eslovy", " Kč"_cp}})},
    };
    for (const Case& c : cases) EXPECT_EQ(AsMap(EmployeeKeys(c.record, "02.03.2026")), c.expected) << c.what;

    LabourOfficeFirm firm{"Firma s.r.o.", "12345678", "Dlouhá 5    "_cp, "11000", "Praha 1   ", "Eva Malá"_cp, "222333444"};
    EXPECT_EQ(AsMap(FirmKeys(firm)), FirmKeysOfTheRecord());
}

TEST_F(Labour, WithoutItsModulesTheCommandSaysSo) {
    Modules().Remove(handover::kLabourOfficePage.name);
    LabourOfficeCommand();
    EXPECT_EQ(Messages(), std::vector<std::string>{NotAvailableText("Potvrzení pro úřad práce"_cp)});
    EXPECT_TRUE(trail_.empty());
    EXPECT_FALSE(Exists("urprace.dta"));
}

TEST_F(Labour, EachEmployeePickedWithEnterGetsItsPageUntilEsc) {
    struct Case {
        const char* what;
        std::string setting;  // "FIRMA.PAR" of the station
        std::string before;   // "urprace.dta"
        std::vector<int> downs;  // rows moved down before each Enter
        std::vector<Keys> pages;
    };
    const std::string office = "ÚP ČR krajská pobočka v Pardubicích, Boženy Vikové 1570"_cp;
    const Keys firm = FirmKeysOfTheRecord();
    auto page = [&](std::string eupr, std::string name, std::string epp, std::string edpp, std::string net,
                    std::string own) {
        Keys k = firm;
        k.insert({{"eupr", eupr},
                  {"ejm", name},
                  {"epp", epp},
                  {"edpp", edpp},
                  {"esps", " "},
                  {"espb", " "},
                  {"eo3", "X"},
                  {"ecmzda", net},
                  {"vlastni", own}});
        return k;
    };
    const Case cases[] = {
        {"Esc at once: no page", "", "", {}, {}},
        {"the office the station sets, padded as its dialog keeps it; two employees one after the other",
         "urad_prace : " + office + "     \r\n",
         "",
         {1, 0},
         {page(office, "Novák Jan"_cp, "X", " ", "   25430", ""), page(office, "Novák Jan"_cp, "X", " ", "   25430", "")}},
        {"the office the station sets replaces the one the file names",
         "urad_prace : " + office + "\r\n",
         "eupr : ÚP Brno\r\n"_cp,
         {0},
         {page(office, "Malá Eva"_cp, " ", "X", "    4200", "")}},
        {"no office set: none is made up", "urad_prace :           \r\n", "", {0},
         {page("", "Malá Eva"_cp, " ", "X", "    4200", "")}},
        {"no office set: the file's own office and own keys survive; the marks of the page are blank again",
         "",
         "eupr : ÚP Brno\r\nesps : X\r\nespb : X\r\nvlastni : poznámka\r\nepp : X\r\n"_cp,
         {0},
         {page("ÚP Brno"_cp, "Malá Eva"_cp, " ", "X", "    4200", "poznámka"_cp)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetKeyFiles();
        Write("FIRMA.PAR", c.setting);
        Write("urprace.dta", c.before);
        trail_.clear();
        pages_.clear();
        for (int downs : c.downs) {
            for (int i = 0; i < downs; ++i) rig_.script.Key(kVkDown);
            rig_.script.Key(kVkReturn).CloseWindow();  // the employee, then the page
        }
        rig_.script.Key(kVkEscape);
        LabourOfficeCommand();
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(pages_, c.pages);
        std::vector<std::string> trail = {"employees pr2000.dta"};
        for (std::size_t i = 0; i < c.downs.size(); ++i) trail.push_back("company");
        EXPECT_EQ(trail_, trail);
    }
    EXPECT_TRUE(Messages().empty());
}

// The company's labour office confirmed on the page (its "Parametry firmy")
// is on the disk as soon as the page is closed, while the employee list is
// still open: a station killed there keeps it.
TEST_F(Labour, ASettingConfirmedOnThePageIsOnTheDiskWhenThePageCloses) {
    const std::string office = "ÚP Brno"_cp;
    Write("FIRMA.PAR", "");
    rig_.script.Key(kVkReturn)
        .Then([&] { ParSet("FIRMA.PAR", "urad_prace", office); })
        .CloseWindow()
        .Then([&] { EXPECT_EQ(Read("FIRMA.PAR"), "urad_prace : "_cp + office + "\r\n"); })
        .Key(kVkEscape);
    LabourOfficeCommand();
    EXPECT_TRUE(rig_.script.Finished());
}

}  // namespace
}  // namespace zido

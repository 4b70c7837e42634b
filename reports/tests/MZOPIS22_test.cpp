// The certificate of income taxed by withholding tax: the period texts and
// the form images of the years as tables, the pages of two employees from
// the reports menu (resident and not, the tax with key 325), the preview's
// items over the whole year, and the page printed into a PDF with and
// without the form's image, uncalibrated first and then moved as the
// calibration says.
#include "reports/MZOPIS22.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>

#include "employees/tests/employee_fixture.h"
#include "platform/forms/keys.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "registers/MzFma.h"
#include "reports/MZOPIS.h"
#include "reports/MZOPIS20.h"
#include "reports/tests/report_fixture.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/JmhzItem.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Rozmery.h"
#include "ui/tests/printed_report.h"

namespace zido::testing {
namespace {

using namespace forms;

// The words of a PDF page with their places (pdftotext -bbox).
struct PdfWord {
    double x, y;
    std::string text;
};
std::vector<PdfWord> PdfWordsOf(const std::filesystem::path& pdf) {
    const std::string page = PdfTextOf(pdf, "-bbox");
    static const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return words;
}
const PdfWord* FindWord(const std::vector<PdfWord>& words, std::string_view text) {
    for (const PdfWord& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

class WithholdingCertificate : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        ForgetChosenYear();
        InstallCompanyFieldLists();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
        fMZOPIS22().ForgetRun();
        tEmployee jana = EmployeeRecord("00001", "Nováková Jana"_cp);
        jana.sex = 1;
        jana.birthDate = "15031985";
        jana.birthNoSuffix = "1234";
        jana.postCode = "53002";
        jana.town = "Pardubice";
        tEmployee peter = EmployeeRecord("00002", "Kováč Peter"_cp);
        peter.citizenship = "SK   ";
        peter.birthNoSuffix = "X001";
        peter.assignedBirthNo = "9001011234";
        peter.postCode = "81101";
        peter.town = "Bratislava";
        WriteEmployees({jana, peter, EmployeeRecord("00003", "Malý Jan"_cp)}, "mzpr2025.dta");
        WriteFile<tCumulativeItem>("mlnr2025.dta",
                                   {CumulativeItem("00001", 317, 1, 10000), CumulativeItem("00001", 321, 1, 1500),
                                    CumulativeItem("00001", 325, 1, 200), CumulativeItem("00001", 317, 2, 5000),
                                    CumulativeItem("00001", 321, 2, 750), CumulativeItem("00001", 317, 3, 3000),
                                    CumulativeItem("00001", 321, 3, 450), CumulativeItem("00001", 317, 12, 1000),
                                    CumulativeItem("00001", 321, 12, 150), CumulativeItem("00002", 317, 1, 8000),
                                    CumulativeItem("00002", 321, 1, 1200), CumulativeItem("00002", 325, 1, 100),
                                    CumulativeItem("00003", 180, 1, 30000), CumulativeItem("00003", 334, 1, 3000)});
        company_.companyName = "Ryba s.r.o.";
        company_.street = "Dlouhá 5"_cp;
        company_.postCode = "60200";
        company_.town = "Brno";
        company_.accountant = "Eva Malá"_cp;
        company_.phone = "222333444";
        company_.dic = "CZ12345679";
    }
    void TearDown() override {
        fMZOPIS22().ForgetRun();
        ForgetChosenYear();
        EmployeeTest::TearDown();
    }
    void MenuYear() {
        InstallCompany();
        InstallReportsMenu();
        WriteFile<tCompany>("Mzfma01.dta", {company_});
        WriteFile<tProcessingStage>("MZRozpr.dta", {StageOf("HM", "02", "2026", '0')});
    }
    // The form of 2022 on, of the page's picture size, in the program folder.
    void InstallForm() {
        Write("prog/MZ8/potvrz_srdan2022.bmp", image::EncodeBmp(MakePicture(909, 1013, [](int x, int y) {
                  return (x % 100 == 0 || y % 100 == 0) ? 0x000000u : 0xFFFFFFu;
              })));
    }
    // The page of an employee of 2025 for the months, as a run fills it.
    void FillPage(int employee, const tMonthMarks& months) {
        TfMZOPIS22& page = fMZOPIS22();
        page.SetRun(2025, "mlnr2025.dta", months);
        page.eobdobi.SetText(WithholdingPeriodText(months, false, 2025));
        page.FillCompany(company_);
        ASSERT_TRUE(page.FillEmployee(Employees("mzpr2025.dta").at(static_cast<std::size_t>(employee))));
    }
    std::vector<std::string> ItemsOf(const std::string& file) const {
        std::vector<std::string> out;
        for (const tJmhzItem& r : ReadFile<tJmhzItem>(file))
            out.push_back(r.employee.str() + "|" + r.child.str() + "|" + r.itemId.str() + "|" +
                          CutBlanks(r.value.str()));
        return out;
    }

    tCompany company_{};
    ScopedModules modules_;
};

TEST_F(WithholdingCertificate, ThePeriodTexts) {
    struct Case {
        std::vector<int> months;
        bool wholeYear;
        const char* text;
    };
    const Case cases[] = {
        {{1, 2, 3}, false, "1,2,3/2025"}, {{11}, false, "11/2025"}, {{5}, false, "5/2025"},
        {{}, true, "1-12/2025"},          {{}, false, ""},          {{3, 10, 12}, false, "3,10,12/2025"}};
    for (const Case& c : cases) {
        tMonthMarks months{};
        for (int m : c.months) months[static_cast<std::size_t>(m)] = true;
        EXPECT_EQ(WithholdingPeriodText(months, c.wholeYear, 2025), c.text);
    }
}

// The forms of 2015 to 2020 and of 2022 on; a year between takes the
// nearest earlier form, a year before 2015 none, and the page then shows
// no picture at all, never the one it showed last.
TEST_F(WithholdingCertificate, TheFormOfTheYear) {
    const std::pair<int, const char*> cases[] = {{2014, ""},
                                                 {2015, "\\MZ8\\potvrz_srdan2015.bmp"},
                                                 {2020, "\\MZ8\\potvrz_srdan2020.bmp"},
                                                 {2021, "\\MZ8\\potvrz_srdan2020.bmp"},
                                                 {2022, "\\MZ8\\potvrz_srdan2022.bmp"},
                                                 {2024, "\\MZ8\\potvrz_srdan2022.bmp"},
                                                 {2026, "\\MZ8\\potvrz_srdan2022.bmp"}};
    for (const auto& [year, file] : cases) EXPECT_EQ(WithholdingImageFile(year), file) << year;
    InstallForm();
    TfMZOPIS22& page = fMZOPIS22();
    page.SetRun(2025, "mlnr2025.dta", {});
    page.LoadWithholdingImage();
    EXPECT_EQ(page.Image1.Picture(), ProgPath("\\MZ8\\potvrz_srdan2022.bmp"));
    page.SetRun(2014, "mlnr2014.dta", {});
    page.LoadWithholdingImage();
    EXPECT_TRUE(page.Image1.Picture().empty());
    page.SetRun(2020, "mlnr2020.dta", {});
    page.LoadWithholdingImage();
    EXPECT_TRUE(page.Image1.Picture().empty());
    // The form of 2020 is not installed: said, naming it; of 2014 there is none.
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_NE(messages_.messages()[0].find("2014"), std::string::npos);
    EXPECT_NE(messages_.messages()[1].find("potvrz_srdan2020.bmp"), std::string::npos) << messages_.messages()[1];
    page.SetRun(2023, "mlnr2023.dta", {});
    page.LoadWithholdingImage();
    EXPECT_EQ(page.Image1.Picture(), ProgPath("\\MZ8\\potvrz_srdan2022.bmp"));
}

// From the reports menu: months 1 and 2 of 2025, the pages of a resident
// and of a non-resident, the tax with key 325; the company's data and the
// period stay for the run.
TEST_F(WithholdingCertificate, ThePagesFromTheReportsMenu) {
    MenuYear();
    InstallForm();
    const char* const fields[] = {"eobdobi",  "eprijm", "ejmeno",  "erc",          "eadr1",        "eadr2",
                                  "edanrez",  "edaneu", "eprijem", "evyplaceno",   "edan",         "evyhotovil",
                                  "etelefon", "edatum", "efirma",  "efirma_ulice", "efirma_misto", "edic"};
    std::vector<std::vector<std::string>> pages;
    const auto look = [&] {
        std::vector<std::string> texts;
        for (const char* f : fields) texts.push_back(fMZOPIS22().FieldText(f));
        pages.push_back(texts);
    };
    auto& s = rig.script;
    for (int i = 0; i < 6; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Type("2025").Key(kVkReturn);
    s.Key(kVkReturn);                                                             // the certificates
    s.Key(kVkDown).Key(kVkSpace).Key(kVkDown).Key(kVkSpace).Key(FunctionKey(2));  // months 1 and 2
    s.Key(kVkHome).Key(kVkReturn).Then(look).Key(kVkEscape);
    s.Key(kVkDown).Key(kVkReturn).Then(look).Key(kVkEscape);
    s.Key(kVkEscape).Key(kVkEscape);
    (*Modules().Find(handover::kReportsMenu))();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    const std::string today = CertificateTodayLong();
    const std::vector<std::string> company = {"Eva Malá"_cp, "222333444",  today,       "Ryba s.r.o.",
                                              "Dlouhá 5"_cp, "60200 Brno", "12345679  "};
    std::vector<std::string> jana = {
        "1,2/2025", "Nováková"_cp, "Jana",        "855315/1234", "Dlouhá 12                "_cp, "53002 Pardubice", "X",
        " ",        "     15 000", "     15 000", "      2 450"};
    std::vector<std::string> peter = {
        "1,2/2025", "Kováč"_cp,    "Peter",       "9001011234", "Dlouhá 12                "_cp, "81101 Bratislava", " ",
        "X",        "      8 000", "      8 000", "      1 300"};
    jana.insert(jana.end(), company.begin(), company.end());
    peter.insert(peter.end(), company.begin(), company.end());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], jana);
    EXPECT_EQ(pages[1], peter);
    EXPECT_EQ(fMZOPIS22().Image1.Picture(), ProgPath("\\MZ8\\potvrz_srdan2022.bmp"));
}

// "Celý rok " chooses every month; Esc in the list of actions makes
// certificates too.
TEST_F(WithholdingCertificate, TheWholeYearAfterEscInTheActions) {
    MenuYear();
    std::string period, income;
    auto& s = rig.script;
    for (int i = 0; i < 6; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Type("2025").Key(kVkReturn);
    s.Key(kVkEscape);                     // no action: the certificates
    s.Key(kVkSpace).Key(FunctionKey(2));  // "Celý rok "
    s.Key(kVkHome).Key(kVkReturn).Then([&] {
        period = fMZOPIS22().FieldText("eobdobi");
        income = fMZOPIS22().FieldText("eprijem");
    });
    s.Key(kVkEscape).Key(kVkEscape).Key(kVkEscape);
    (*Modules().Find(handover::kReportsMenu))();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    EXPECT_EQ(period, "1-12/2025");
    EXPECT_EQ(income, "     19 000");
}

// The preview: the two items of the whole year, key 321 alone in
// "10312", of the employees with an amount; the file begun anew and shown
// in the item window.
TEST_F(WithholdingCertificate, ThePreviewItemsOfTheWholeYear) {
    MenuYear();
    Write("data/JHSRD2025.DTA", std::string(sizeof(tJmhzItem), 'e'));
    std::string opened;
    Modules().Register(handover::kUnifiedItems, [&opened](std::string_view file) -> TfRol* {
        opened = std::string(file);
        return nullptr;
    });
    auto& s = rig.script;
    for (int i = 0; i < 6; ++i) s.Key(kVkDown);
    s.Key(kVkReturn).Type("2025").Key(kVkReturn);
    s.Key(kVkDown).Key(kVkReturn);
    s.Key(kVkEscape);
    (*Modules().Find(handover::kReportsMenu))();
    EXPECT_TRUE(s.Finished()) << s.ItemsLeft();
    EXPECT_EQ(ItemsOf("JHSRD2025.DTA"), (std::vector<std::string>{"00001| |10311|19000", "00001| |10312|2850",
                                                                  "00002| |10311|8000", "00002| |10312|1200"}));
    EXPECT_EQ(opened, "=" + DataPath("JHSRD2025.DTA"));
}

// Printed into a PDF over the form and on blank paper: every field's text,
// the tax number one character a box; the first print of the run
// uncalibrated, the next one moved as the calibration says.
TEST_F(WithholdingCertificate, PrintedWithAndWithoutTheForm) {
    InstallForm();
    tMonthMarks months{};
    months[1] = months[2] = true;
    FillPage(0, months);
    TfMZOPIS22& page = fMZOPIS22();
    page.enahrazuje.SetText("01.02.2026");
    page.LoadWithholdingImage();
    fRozmery().SaveDimensions("MZopis22.dta", Real48(5.0L), Real48(3.0L), Real48(196.5L), Real48(196.5L),
                              Real48(112.1L), Real48(112.1L));
    std::vector<PrintOutcome> prints;
    rig.script.Then([&] { prints.push_back(page.PrintPage()); })
        .Then([&] { page.brozmery.Click(); })
        .Click("Button1")
        .Then([&] { prints.push_back(page.PrintPage()); })
        .Key(kVkEscape);
    page.ShowModal();
    EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
    EXPECT_TRUE(page.btisk.Visible());
    ASSERT_EQ(prints.size(), 2u);
    const std::string printed = WithoutBlanks(Utf8ToCp1250(PdfTextOf(dir_ / prints[0].pdf)));
    for (const char* field :
         {"eobdobi", "eprijm", "ejmeno", "erc", "eadr1", "eadr2", "edanrez", "eprijem", "edan", "enahrazuje",
          "evyhotovil", "etelefon", "edatum", "efirma", "efirma_ulice", "efirma_misto", "edic"})
        EXPECT_NE(printed.find(WithoutBlanks(page.FieldText(field))), std::string::npos) << field;
    // The tax number: a character a box, at equal steps.
    const std::vector<PdfWord> first = PdfWordsOf(dir_ / prints[0].pdf);
    const std::string digits = "12345679";
    std::vector<const PdfWord*> boxes;
    for (std::size_t i = 0; i + digits.size() <= first.size() && boxes.empty(); ++i) {
        bool all = true;
        for (std::size_t k = 0; k < digits.size() && all; ++k) all = first[i + k].text == digits.substr(k, 1);
        if (all)
            for (std::size_t k = 0; k < digits.size(); ++k) boxes.push_back(&first[i + k]);
    }
    ASSERT_EQ(boxes.size(), digits.size());
    const double step = boxes[1]->x - boxes[0]->x;
    EXPECT_GT(step, 10.0);
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i]->x - boxes[i - 1]->x, step, 1.0) << i;
        EXPECT_NEAR(boxes[i]->y, boxes[0]->y, 0.5) << i;
    }
    // Calibrated: every text moved by the same distance right and down.
    const std::vector<PdfWord> second = PdfWordsOf(dir_ / prints[1].pdf);
    EXPECT_EQ(page.OffsetX(), 127);
    EXPECT_EQ(page.OffsetY(), 76);
    double dx = 0, dy = 0;
    for (const char* text : {"Ryba", "15", "Pardubice", "1,2/2025"}) {
        const PdfWord* a = FindWord(first, text);
        const PdfWord* b = FindWord(second, text);
        ASSERT_TRUE(a && b) << text;
        if (dx == 0) {
            dx = b->x - a->x;
            dy = b->y - a->y;
        }
        EXPECT_GT(b->x - a->x, 1.0) << text;
        EXPECT_NEAR(b->x - a->x, dx, 0.5) << text;
        EXPECT_NEAR(b->y - a->y, dy, 0.5) << text;
    }
    EXPECT_GT(dy, 1.0);

    // Without the form (not installed) the page prints on blank paper.
    std::filesystem::remove(dir_ / "prog" / "MZ8" / "potvrz_srdan2022.bmp");
    page.ForgetRun();
    FillPage(1, months);
    page.LoadWithholdingImage();
    EXPECT_TRUE(page.Image1.Picture().empty());
    const PrintOutcome blank = page.PrintPage();
    const std::string text = WithoutBlanks(Utf8ToCp1250(PdfTextOf(dir_ / blank.pdf)));
    for (const char* field : {"eprijm", "erc", "eprijem", "edan", "efirma", "edic"})
        EXPECT_NE(text.find(WithoutBlanks(page.FieldText(field))), std::string::npos) << field;
    const std::vector<std::string>& said = messages_.messages();
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& m) { return m.find("potvrz_srdan2022.bmp") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace zido::testing

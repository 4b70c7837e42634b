// The print form of a record sheet: the calibration taken over once from
// the station's older one, every value of a sheet in the printed PDF with
// and without the image, and the image shown again after a print into the
// pre-printed form.
#include "eldp/Eldp9ti.h"
#include "eldp/EldpPrints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "eldp/tests/eldp_fixture.h"
#include "platform/image/image.h"
#include "platform/image/tests/jpeg_maker.h"
#include "services/codepage.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido::testing {
namespace {

namespace fs = std::filesystem;

std::string EldpRun(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string EldpPdfText(const fs::path& pdf) {
    return Utf8ToCp1250(EldpRun("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"));
}
int EldpPdfImages(const fs::path& pdf) {
    int lines = 0;
    for (char c : EldpRun("pdfimages -list '" + pdf.string() + "' 2>/dev/null"))
        if (c == '\n') ++lines;
    return std::max(lines - 2, 0);
}

class EldpPage : public EmployeeTest {
protected:
    void SetUp() override {
        EmployeeTest::SetUp();
        fs::create_directories(dir_ / "prog" / "mz8");
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        ResetFolderCaches();
        page.ForgetPageImage();
    }
    Tfeldp9ti& page = feldp9ti();
};

tEldpRecord PrintedSheet() {
    tEldpRecord s{};
    s.personalNo = "00001";
    s.sheetType = "52";
    s.correctedSheetDate = "15032025";
    s.surname = "Dvořák"_cp;
    s.firstName = "Petr";
    s.title = "Ing.";
    s.birthDate = "05031985";
    s.birthNo = "8503051234";
    s.street = "Lipová"_cp;
    s.houseNo = "1234/5";
    s.birthSurname = "Malý"_cp;
    s.town = "Pardubice";
    s.postOffice = "Pce";
    s.postCode = "53002";
    s.state = "CZ";
    s.birthPlace = "Chrudim";
    s.rows[0].activityCode = "1";
    s.rows[0].smallScale = "N";
    s.rows[0].periodFrom = "1.1.";
    s.rows[0].periodTo = "31.10.";
    s.rows[0].insuredDays = "273";
    s.rows[0].excludedMonths = "  X";
    s.rows[0].excludedDays = " 11";
    s.rows[0].assessmentBase = "    271000";
    s.rows[1].activityCode = "1P+";
    s.rows[1].assessmentBase = "      5000";
    s.rows[2].activityCode = "1N+";
    s.rows[2].periodFrom = " 5.11.";
    s.rows[2].periodTo = "14.11.";
    s.rows[2].insuredDays = " 10";
    s.rows[2].excludedDays = " 10";
    s.rows[2].deductibleDays = "  4";
    s.activityChange1 = "od 1.5. mistr";
    return s;
}

TEST_F(EldpPage, EveryValueOfTheSheetIsPrintedWithAndWithoutTheImage) {
    const tFirmReportData c = EldpFirm();
    tEldpRecord sheet = PrintedSheet();
    sheet.hireDate = "01032010";
    FillPrintForm(page, sheet, "2025", c, "14.12.2026");
    // The code padded with "+", in the sheet as well.
    EXPECT_EQ(page.LabelText("L01"), "1++");
    EXPECT_EQ(sheet.rows[0].activityCode.str(), "1++");
    EXPECT_EQ(page.LabelText("K01"), "  X          ");
    EXPECT_EQ(page.LabelText("S05"), " 21");
    EXPECT_EQ(page.LabelText("S06"), "   276 000");
    EXPECT_EQ(page.LabelText("Psc"), "530 02");
    EXPECT_EQ(page.LabelText("RodCislo"), "850 305 1234");
    EXPECT_EQ(page.LabelText("Oprava"), "15.3.2025");
    EXPECT_EQ(page.LabelText("Cinnost"), "1.3.2010");
    EXPECT_EQ(page.LabelText("Nazev"), "Modrá & louka s.r.o. ,Pardubice"_cp);
    // A post code as a number in two groups; a foreign routing code as stored.
    for (const auto& [stored, printed] : {std::pair{"11000", "110 00"}, std::pair{"703  ", "703"}}) {
        tEldpRecord s = sheet;
        s.postCode = stored;
        EXPECT_EQ(EldpFormValues(s, "2025", c, "")["Psc"], printed);
    }

    // Without the image installed: blank paper, and the page says so once.
    const PrintOutcome blank = page.PrintSheet(true);
    const std::string text = EldpPdfText(dir_ / blank.pdf);
    for (const std::string& t :
         {std::string("2025"), std::string("52"), std::string("15.3.2025"), std::string("534"), std::string("OSSZ Pardubice"),
          "Dvořák"_cp, std::string("Petr"), std::string("Ing."), std::string("5.3.1985"), std::string("850 305 1234"),
          "Lipová"_cp, std::string("1234/5"), "Malý"_cp, std::string("Pardubice"), std::string("Pce"),
          std::string("530 02"), std::string("CZ"), std::string("Chrudim"), std::string("1.1."), std::string("31.10."),
          std::string("273"), std::string("271 000"), std::string("1P+"), std::string("5 000"), std::string("1N+"),
          std::string("5.11."), std::string("14.11."), std::string("276 000"), std::string("21"),
          "Modrá & louka s.r.o."_cp, std::string("27483151"), std::string("6041234567"), std::string("1.3.2010"),
          std::string("14.12.2026")})
        EXPECT_NE(text.find(t), std::string::npos) << Cp1250ToUtf8(t);
    // The help labels are not printed.
    EXPECT_EQ(text.find("POZOR"), std::string::npos);
    EXPECT_EQ(EldpPdfImages(dir_ / blank.pdf), 0);

    Write("prog/mz8/eldp9.bmp",
          image::EncodeBmp(MakePicture(787, 561, [](int x, int) { return static_cast<std::uint32_t>(x) << 8; })));
    page.ForgetPageImage();
    const PrintOutcome withImage = page.PrintSheet(true);
    EXPECT_EQ(EldpPdfImages(dir_ / withImage.pdf), 1);
    EXPECT_NE(EldpPdfText(dir_ / withImage.pdf).find("Dvořák"_cp), std::string::npos);
    // Into the pre-printed form: the texts alone, the image shown again.
    const PrintOutcome preprinted = page.PrintSheet(false);
    EXPECT_EQ(EldpPdfImages(dir_ / preprinted.pdf), 0);
    EXPECT_NE(EldpPdfText(dir_ / preprinted.pdf).find("271 000"), std::string::npos);
    EXPECT_TRUE(page.Image1.Visible());
    EXPECT_TRUE(page.Label1.Visible());
}

// A sheet whose day of preparation is no day is not put on paper, alone or
// in a batch: the refusal names the box, the pages added before it are
// dropped and no PDF is made.
TEST_F(EldpPage, ASheetWhoseDayOfPreparationIsNoDayIsNotPrinted) {
    const tFirmReportData c = EldpFirm();
    tEldpRecord sheet = PrintedSheet();
    const std::string refusal = "Opravte datum vyhotovení (DatELDP): není platné datum (31.02.2026), tisk nebyl "_cp
                                "proveden."_cp;
    FillPrintForm(page, sheet, "2025", c, "31.02.2026");
    messages_.clear();
    EXPECT_EQ(page.PrintSheet(true).pdf, "");
    // After the word that the picture is missing.
    ASSERT_FALSE(messages_.messages().empty());
    EXPECT_EQ(messages_.messages().back(), refusal);

    messages_.clear();
    page.StartBatch();
    FillPrintForm(page, sheet, "2025", c, "14.12.2026");
    EXPECT_TRUE(page.AddBatchPage(true));
    FillPrintForm(page, sheet, "2025", c, "31.02.2026");
    EXPECT_FALSE(page.AddBatchPage(true));
    EXPECT_FALSE(page.FinishBatch().has_value());
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{refusal});
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
}

TEST_F(EldpPage, TheOlderCalibrationIsTakenOverOnce) {
    Write("MZpar.dta", "Korekce ELDP9 levý okraj : 60\r\nKoef.ELDP9 šířka : 0\r\nKoef.ELDP9 výška : 2\r\n"_cp);
    page.Prepare();
    EXPECT_EQ(CutBlanks(ParGet("MZELDP9.dta", "OdsadX")), "2.0");
    EXPECT_EQ(CutBlanks(ParGet("MZELDP9.dta", "SirkaXO")), "196.5");
    EXPECT_EQ(CutBlanks(ParGet("MZELDP9.dta", "SirkaX")), "196.0");
    EXPECT_EQ(CutBlanks(ParGet("MZELDP9.dta", "VyskaY")), "56.0");
    // Taken over once: a later change of MZpar.dta is not taken.
    ParSet("MZpar.dta", "Korekce ELDP9 levý okraj"_cp, "500");
    page.Prepare();
    EXPECT_EQ(CutBlanks(ParGet("MZELDP9.dta", "OdsadX")), "2.0");
}

}  // namespace
}  // namespace zido::testing

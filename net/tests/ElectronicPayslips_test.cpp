// The payslips as text files for electronic distribution, and the payslip
// report printed to PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "employees/EmployeeScramble.h"
#include "net/tests/pay_fixture.h"
#include "platform/os/files.h"
#include "ui/pozri/Pozri_.h"
#include "ui/tests/dialog_support.h"

namespace zido::testing {
namespace {

class ElectronicPayslips : public PayTest {
protected:
    std::filesystem::path Folder() const { return dir_ / "VYPLATY" / "202603"; }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(Folder()))
            for (const auto& entry : std::filesystem::directory_iterator(Folder()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> File(const std::string& name) const { return Report("VYPLATY/202603/" + name); }
    // A report of 65-character lines, each page begun by a form feed.
    void WriteSlipReport(const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines) bytes += FitText(l, 65) + "\r\n";
        Write("MZ71.TXT", bytes);
    }
};

TEST_F(ElectronicPayslips, OneFilePerPayslipAndOneForTheOtherPages) {
    WriteMonth();
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    // No file for the total payslips; the estimate and the index pages
    // together in one file.
    EXPECT_EQ(Files(), (std::vector<std::string>{"00001_HORAK_PETR.txt", "00002_DVORAKOVA_.txt",
                                                 "00003_KUCERA_TOM.txt", "XXXXX.txt"}));
    const std::vector<std::string> horak = File("00001_HORAK_PETR.txt");
    ASSERT_GT(horak.size(), 4u);
    EXPECT_EQ(horak[3], "  OSČ.: 00001 Horák Petr Ing."_cp);
    EXPECT_EQ(horak.back(), "CELKEM ČISTÁ MZDA               40 968.00"_cp);
    const std::vector<std::string> other = File("XXXXX.txt");
    EXPECT_NE(std::find(other.begin(), other.end(), "*****  CELKEM NÁKLADY *****    124 970.00"_cp), other.end());
    EXPECT_NE(std::find(other.begin(), other.end(), "               R E J S T Ř Í K"_cp), other.end());
    ASSERT_EQ(messages.messages().size(), 1u);
    // The folder as this machine names it, for the user to open.
    EXPECT_EQ(messages.messages()[0],
              "Výplatní lístky pro elektronické rozeslání zaměstnancům jsou připraveny ve složce "_cp +
                  Utf8ToCp1250(std::filesystem::absolute(Folder()).lexically_normal().string()))
        << Cp1250ToUtf8(messages.messages()[0]);
}

// A payslip's file that the folder holds under another case is written
// over, not joined by a second one, as every file of the program is found
// whatever the case of its name.
TEST_F(ElectronicPayslips, AFileUnderAnotherCaseIsWrittenOver) {
    WriteMonth();
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / "00001_horak_petr.txt") << "old";
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    EXPECT_EQ(Files(), (std::vector<std::string>{"00001_horak_petr.txt", "00002_DVORAKOVA_.txt",
                                                 "00003_KUCERA_TOM.txt", "XXXXX.txt"}));
    const std::vector<std::string> horak = File("00001_horak_petr.txt");
    ASSERT_GT(horak.size(), 4u);
    EXPECT_EQ(horak[3], "  OSČ.: 00001 Horák Petr Ing."_cp);
}

TEST_F(ElectronicPayslips, OnlyTheSingleAndDoubleLayoutsWithOnePayslipPerSheet) {
    WriteMonth();
    for (const PayslipChoice& c : {PayslipChoice{PayslipLayout::kSingle, 2}, PayslipChoice{PayslipLayout::kFourPerSheet, 2},
                                   PayslipChoice{PayslipLayout::kTwoSideBySide, 1}})
        ASSERT_TRUE(PrintPayslipsAs(run, c).ok());
    EXPECT_TRUE(Files().empty());
    ASSERT_TRUE(PrintPayslipsAs(run, {PayslipLayout::kDouble, 1}).ok());
    const std::vector<std::string> horak = File("00001_HORAK_PETR.txt");
    ASSERT_GT(horak.size(), 4u);
    EXPECT_EQ(horak[3], "  OSČ.: 00001 Horák Petr Ing."_cp + std::string(36, ' ') + "|       OSČ.: 00001 Horák Petr Ing."_cp);
}

TEST_F(ElectronicPayslips, APayslipOfTwoPagesKeepsBothInItsFile) {
    WriteEmployees({Person("00001", "Horák Petr"_cp, 0, "12041978", "1237", "Lipová 15"_cp, "Pardubice", "53002",
                           "00100", "01032012")});
    std::vector<tSheetLine> lines;
    for (std::uint16_t key = 101; key <= 160; ++key) lines.push_back(Sheet("00001", key, key));
    WriteSheets(lines);
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    const std::vector<std::string> slip = File("00001_HORAK_PETR.txt");
    EXPECT_EQ(std::count(slip.begin(), slip.end(), "  OSČ.: 00001 Horák Petr"_cp), 2);
    EXPECT_EQ(std::count_if(slip.begin(), slip.end(), [](const std::string& l) { return l.starts_with("101 "); }), 1);
    EXPECT_EQ(std::count_if(slip.begin(), slip.end(), [](const std::string& l) { return l.starts_with("160 "); }), 1);
}

TEST_F(ElectronicPayslips, FileNamesOnlyFromDigitsAndLettersAToZ) {
    struct Case {
        std::string number, name, file;  // file empty: refused
    };
    const Case cases[] = {
        {"00123", "Šťastná Eva"_cp, "00123_STASTNA_EV.txt"},
        {"ab12c", "O'Neil", "AB12C_O_NEIL____.txt"},
        {"..\\..", "Zlý Pavel"_cp, ""},
        {"00/12", "Zlý Pavel"_cp, ""},
        {"0 012", "Zlý Pavel"_cp, ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_ / "VYPLATY");
        WriteSlipReport({"\f", "  OSČ.: "_cp + c.number + " " + c.name, "101 Základní mzda"_cp});
        const Status s = SplitPayslipsToFiles("MZ71.TXT", "202603");
        if (c.file.empty()) {
            EXPECT_FALSE(s.ok()) << c.number;
            EXPECT_NE(s.error().find(c.number), std::string::npos) << Cp1250ToUtf8(s.error());
            EXPECT_TRUE(Files().empty()) << c.number;
        } else {
            EXPECT_TRUE(s.ok()) << c.number;
            EXPECT_EQ(Files(), std::vector<std::string>{c.file});
        }
        // Nothing beside the month's folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "VYPLATY"), {}), 1) << c.number;
    }
}

TEST_F(ElectronicPayslips, PlainTextWhileTheReportIsScrambled) {
    SetScrambleSwitch(true);
    SetScrambleKey(BuildScrambleKey());
    tEmployee e = Person("00001", "Horák Petr"_cp, 0, "12041978", "1237", "Lipová 15"_cp, "Pardubice", "53002",
                         "00100", "01032012");
    ScrambleEmployee(e);
    WriteEmployees({e});
    WriteSheets({Sheet("00001", 101, 30000), Sheet("00001", 385, 24000)});
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    EXPECT_EQ(Read("MZ71.TXT").find("Horák"_cp), std::string::npos);
    const std::vector<std::string> slip = File("00001_HORAK_PETR.txt");
    ASSERT_GT(slip.size(), 5u);
    EXPECT_EQ(slip[3], "  OSČ.: 00001 Horák Petr"_cp);
    EXPECT_EQ(slip[5], "  ADR.: Lipová 15                 53002 Pardubice"_cp);
}

TEST_F(ElectronicPayslips, ThePrintedPdfHoldsTheReportsText) {
    UseDialogSupport({});
    WriteMonth();
    ASSERT_TRUE(PrintPayslipsAs(run, {PayslipLayout::kSingle, 2}).ok());
    TfPozri viewer;
    ASSERT_TRUE(viewer.LoadReport("MZ71.TXT"));
    viewer.PrintToPrinter();
    viewer.Finish();
    std::string pdf;
    if (FILE* p = ::popen(("pdftotext -layout '" + (dir_ / "MZ71.pdf").string() + "' - 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) pdf.append(buffer, n);
        ::pclose(p);
    }
    // The same words line by line, page by page: pdftotext places the
    // words by their position, so only the number of blanks between them
    // may differ, and it ends each page with a form feed where the report
    // begins one.
    auto words = [](std::vector<std::string> lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            std::string w;
            for (char c : l) {
                if (c == ' ' || c == '\f') {
                    if (!w.empty() && w.back() != ' ') w += ' ';
                } else {
                    w += c;
                }
            }
            while (!w.empty() && w.back() == ' ') w.pop_back();
            if (!w.empty()) out.push_back(w);
        }
        return out;
    };
    std::vector<std::string> pdfLines = ListingLines(pdf);
    for (std::string& l : pdfLines) l = Utf8ToCp1250(l);
    const std::vector<std::string> fromPdf = words(pdfLines);
    const std::vector<std::string> report = words(Report("MZ71.TXT"));
    ASSERT_GT(report.size(), 100u);
    EXPECT_EQ(fromPdf, report);
}


// The syncs a disk is asked for: each payslip's bytes before its rename, the
// folder's names once after the last of them; a folder that cannot be made
// lasting fails the step, which then says so.
std::vector<std::string> payslipSyncs;
int payslipFolderSyncResult = 0;

TEST_F(ElectronicPayslips, EachFileIsSyncedAndTheFolderOnceAfterTheLast) {
    WriteMonth();
    os::CheckSyncs([](const std::string& path) {
        if (path.find("VYPLATY") == std::string::npos) return 0;
        payslipSyncs.push_back(path);
        return path.ends_with(".txt") || path.ends_with(".tmp") ? 0 : payslipFolderSyncResult;
    });
    payslipSyncs.clear();
    payslipFolderSyncResult = 0;
    const bool ok = PrintPayslipsAs(run, {}).ok();
    os::CheckSyncs(nullptr);
    ASSERT_TRUE(ok);
    ASSERT_EQ(payslipSyncs.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(payslipSyncs[i].ends_with(".tmp")) << payslipSyncs[i];
    EXPECT_TRUE(std::filesystem::equivalent(payslipSyncs[4], Folder())) << payslipSyncs[4];

    payslipFolderSyncResult = os::kErrWriteFault;
    os::CheckSyncs([](const std::string& path) {
        if (path.find("VYPLATY") == std::string::npos) return 0;
        return path.ends_with(".txt") || path.ends_with(".tmp") ? 0 : payslipFolderSyncResult;
    });
    const Status failed = PrintPayslipsAs(run, {});
    os::CheckSyncs(nullptr);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("nelze uložit natrvalo"_cp), std::string::npos) << Cp1250ToUtf8(failed.error());
}

// The disk takes some files and not others (a sync that fails stands for a
// disk that fills): the payslips are not called ready, every file not
// written is named in one message beside the failure of a protocol file,
// and the run done again makes them all.
std::vector<std::string> refusedWrites;

TEST_F(ElectronicPayslips, FilesNotWrittenAreNamedAndTheRepeatMakesThem) {
    WriteMonth();
    refusedWrites = {"00001_HORAK_PETR", "00003_KUCERA_TOM", "mz71_zap.txt"};
    os::CheckSyncs([](const std::string& path) {
        for (const std::string& name : refusedWrites)
            if (path.find(name) != std::string::npos) return os::kErrDiskFull;
        return 0;
    });
    const Status failed = PrintPayslipsAs(run, {});
    os::CheckSyncs(nullptr);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(),
              "Výplatní lístky pro elektronické rozeslání nejsou připraveny, ve složce VYPLATY\\202603\\ nelze zapsat "_cp
              "(chyba 112): 00001_HORAK_PETR.txt, 00003_KUCERA_TOM.txt.\n"
              "Soubor mz71_zap.txt nelze zapsat (chyba 112)."_cp)
        << Cp1250ToUtf8(failed.error());
    EXPECT_TRUE(messages.messages().empty()) << Cp1250ToUtf8(messages.messages()[0]);
    EXPECT_EQ(Files(), (std::vector<std::string>{"00002_DVORAKOVA_.txt", "XXXXX.txt"}));
    const std::vector<std::string> dvorakova = File("00002_DVORAKOVA_.txt");

    // Once the disk has room, the step done again writes every file, those
    // written before the same again.
    ASSERT_TRUE(PrintPayslipsAs(run, {}).ok());
    EXPECT_EQ(Files(), (std::vector<std::string>{"00001_HORAK_PETR.txt", "00002_DVORAKOVA_.txt",
                                                 "00003_KUCERA_TOM.txt", "XXXXX.txt"}));
    EXPECT_EQ(File("00002_DVORAKOVA_.txt"), dvorakova);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].rfind("Výplatní lístky pro elektronické rozeslání zaměstnancům jsou připraveny"_cp, 0),
              0u);
}

}  // namespace
}  // namespace zido::testing

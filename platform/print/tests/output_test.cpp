// Where prints go: PDFs under free names, the printer through lp, and the
// raw printer ports. The station's settings and the messages of failures
// are the shared services' (services/common/tests/printing_test.cpp).
#include "platform/print/output.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/os/files.h"
#include "platform/print/port.h"
#include "platform/print/tests/temp_folder.h"
#include "services/codepage.h"
#include "services/cp.h"

namespace zido::print {
namespace {

// Names of the current folder as they are on disk.
std::string InFolder(std::string_view name) { return Cp1250ToUtf8(name); }

class Output : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        old_path_ = ::getenv("PATH") ? ::getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        ::unsetenv("ZIDO_LP_EXIT");
        TempFolderTest::TearDown();
    }
    // An lp of our own first on the path: it writes its arguments, one a
    // line, to "lp.args" and ends with the exit code asked for.
    void FakeSpooler() {
        Write("bin/lp", "#!/bin/sh\nprintf '%s\\n' \"$@\" > lp.args\nexit ${ZIDO_LP_EXIT:-0}\n");
        std::filesystem::permissions(dir_ / "bin/lp", std::filesystem::perms::owner_all);
        ::setenv("PATH", ((dir_ / "bin").string() + ":" + old_path_).c_str(), 1);
    }
    std::string old_path_;
};

TEST_F(Output, APdfNeverOverwritesAnEarlierOne) {
    PrintJob job("Mzdový list"_cp);
    const std::string names[] = {"Mzdový list.pdf"_cp, "Mzdový list_2.pdf"_cp, "Mzdový list_3.pdf"_cp};
    for (const std::string& name : names) {
        const SavedPdf saved = SavePdf(job, "Mzdový list"_cp, InFolder);
        EXPECT_EQ(saved.error, 0);
        EXPECT_EQ(saved.name, name);
        EXPECT_EQ(saved.hostPath, Cp1250ToUtf8(name));
        EXPECT_EQ(Read(Cp1250ToUtf8(name)).substr(0, 5), "%PDF-");
    }
    // Characters a file name cannot hold become underscores; no name gives "tisk".
    EXPECT_EQ(SavePdf(job, "a\\b:c", InFolder).name, "a_b_c.pdf");
    EXPECT_EQ(SavePdf(job, "  ", InFolder).name, "tisk.pdf");
    EXPECT_EQ(SavePdf(job, " x ", InFolder).name, "x.pdf");
}

TEST_F(Output, APdfThatCannotBeWrittenSaysWhy) {
    const SavedPdf saved = SavePdf(PrintJob("x"), "x", [](std::string_view name) {
        return "chybi/" + std::string(name);
    });
    EXPECT_EQ(saved.error, os::kErrPathNotFound);
}

TEST_F(Output, ThePrinterGetsThePdf) {
    FakeSpooler();
    const SavedPdf saved = SavePdf(PrintJob("Výplatnice"_cp), "fMzdy", InFolder);
    ASSERT_EQ(saved.error, 0);
    EXPECT_EQ(SpoolPdf("Kancelář"_cp, "Výplatnice"_cp, saved.hostPath), 0);
    EXPECT_EQ(Read("lp.args"), "-d\nKancel\xC3\xA1\xC5\x99\n-t\nV\xC3\xBDplatnice\n./fMzdy.pdf\n");
    EXPECT_TRUE(Exists("fMzdy.pdf"));
    // A path from the root is handed over as it is.
    EXPECT_EQ(SpoolPdf("HP", "x", (dir_ / "fMzdy.pdf").string()), 0);
    EXPECT_EQ(Read("lp.args"), "-d\nHP\n-t\nx\n" + (dir_ / "fMzdy.pdf").string() + "\n");
}

TEST_F(Output, TheSpoolersAnswerComesBack) {
    FakeSpooler();
    ::setenv("ZIDO_LP_EXIT", "1", 1);
    EXPECT_EQ(SpoolPdf("HP", "x", "x.pdf"), 1);
    ::setenv("PATH", (dir_ / "nothing").c_str(), 1);
    EXPECT_EQ(SpoolPdf("HP", "x", "x.pdf"), kSpoolerNotStarted);
}

class Port : public testing::TempFolderTest {};

TEST_F(Port, BytesGoOutExactlyAndAddUp) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    RawPort lpt;
    ASSERT_EQ(lpt.Open("LPT1.PRN"), 0);
    EXPECT_TRUE(lpt.IsOpen());
    EXPECT_EQ(lpt.Write(all), 0);
    EXPECT_EQ(lpt.Close(), 0);
    EXPECT_FALSE(lpt.IsOpen());
    EXPECT_EQ(Read("LPT1.PRN"), all);
    ASSERT_EQ(lpt.Open("LPT1.PRN"), 0);
    EXPECT_EQ(lpt.Write("\x1B@"), 0);
    EXPECT_EQ(lpt.Close(), 0);
    EXPECT_EQ(Read("LPT1.PRN"), all + "\x1B@");
}

TEST_F(Port, AnOpenPortIsClosedBeforeTheNextOne) {
    std::filesystem::create_directories(dir_ / "dev");
    RawPort lpt;
    ASSERT_EQ(lpt.Open("LPT1.PRN"), 0);
    ASSERT_EQ(lpt.Open("dev/tiskarna"), 0);
    EXPECT_EQ(lpt.Write("ABC\r\n"), 0);
    EXPECT_EQ(lpt.Close(), 0);
    EXPECT_EQ(Read("dev/tiskarna"), "ABC\r\n");
    EXPECT_EQ(Read("LPT1.PRN"), "");
}

TEST_F(Port, FailuresComeBackAsErrorCodes) {
    RawPort lpt;
    EXPECT_EQ(lpt.Open("/chybi/lp0"), os::kErrFileNotFound);
    EXPECT_FALSE(lpt.IsOpen());
    EXPECT_EQ(lpt.Write("x"), os::kErrInvalidHandle);
    EXPECT_EQ(lpt.Close(), 0);  // nothing to close
    EXPECT_FALSE(Exists("LPT1.PRN"));
}

}  // namespace
}  // namespace zido::print

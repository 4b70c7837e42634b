// The station's printing: PDFs in the working folder, the station's printer
// through lp, and the printer ports its settings name.
#include "services/common/printing.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/Error.h"
#include "services/common/keyfiles.h"
#include "services/common/tests/paths_fixture.h"
#include "services/cp.h"

namespace zido {
namespace {

class StationPrinting : public testing::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        old_path_ = ::getenv("PATH") ? ::getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", old_path_.c_str(), 1);
        ::unsetenv("ZIDO_LP_EXIT");
        WorkFolderTest::TearDown();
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

TEST_F(StationPrinting, WithoutAPrinterThePdfStaysAndNothingIsOverwritten) {
    print::PrintJob job("Mzdový list"_cp);
    const std::string names[] = {"Mzdový list.pdf"_cp, "Mzdový list_2.pdf"_cp, "Mzdový list_3.pdf"_cp};
    for (const std::string& name : names) {
        PrintOutcome out = PrintOut(job, "Mzdový list"_cp);
        EXPECT_EQ(out.pdf, name);
        EXPECT_EQ(out.queue, "");
        EXPECT_EQ(Read(Cp1250ToUtf8(name)).substr(0, 5), "%PDF-");
    }
    // Characters a file name cannot hold become underscores; no name gives "tisk".
    EXPECT_EQ(PrintOut(job, "a\\b:c").pdf, "a_b_c.pdf");
    EXPECT_EQ(PrintOut(job, "  ").pdf, "tisk.pdf");
}

TEST_F(StationPrinting, TheStationsPrinterGetsThePdf) {
    FakeSpooler();
    Write("par/okna2.par", "TiskovaFronta : Kancelář\r\n"_cp);
    PrintOutcome out = PrintOut(print::PrintJob("Výplatnice"_cp), "fMzdy");
    EXPECT_EQ(out.pdf, "fMzdy.pdf");
    EXPECT_EQ(out.queue, "Kancelář"_cp);
    EXPECT_EQ(Read("lp.args"), "-d\nKancel\xC3\xA1\xC5\x99\n-t\nV\xC3\xBDplatnice\n./fMzdy.pdf\n");
    EXPECT_TRUE(Exists("fMzdy.pdf"));
}

TEST_F(StationPrinting, APrinterThatRefusesEndsTheAction) {
    Write("par/okna2.par", "TiskovaFronta : HP\r\n");
    struct Case {
        const char* what;
        bool spooler;
        const char* exit;
        std::string message;
    };
    const Case cases[] = {
        {"lp refuses", true, "1", "Tiskárna HP tisk nepřijala (lp: 1). Tisk zůstal v souboru x.pdf"_cp},
        {"no lp at all", false, "0",
         "Tiskárnu HP nelze použít, program lp nelze spustit. Tisk zůstal v souboru x_2.pdf"_cp},
    };
    for (const Case& c : cases) {
        if (c.spooler) FakeSpooler();
        else ::setenv("PATH", (dir_ / "nothing").c_str(), 1);
        ::setenv("ZIDO_LP_EXIT", c.exit, 1);
        try {
            PrintOut(print::PrintJob("x"), "x");
            ADD_FAILURE() << c.what;
        } catch (const ActionFailed& e) {
            EXPECT_EQ(e.what(), c.message) << c.what;
        }
    }
    EXPECT_TRUE(Exists("x.pdf"));
    EXPECT_TRUE(Exists("x_2.pdf"));
}

TEST_F(StationPrinting, TheStationChoosesAmongThePdfFileThePrintersAndThePorts) {
    // The spooler lists the printers of this machine.
    Write("bin/lpstat", "#!/bin/sh\nprintf 'Kancel\xC3\xA1\xC5\x99\\nLPT2\\nSklad\\n'\n");
    std::filesystem::permissions(dir_ / "bin/lpstat", std::filesystem::perms::owner_all);
    ::setenv("PATH", ((dir_ / "bin").string() + ":" + old_path_).c_str(), 1);
    const std::vector<std::string> printers = StationPrinters();
    EXPECT_EQ(printers, (std::vector<std::string>{std::string(kPdfOnlyPrinter), "Kancelář"_cp, "Sklad", "LPT1",
                                                  "LPT2", "LPT3", "LPT4"}));
    EXPECT_EQ(CurrentPrinter(printers), 0);
    ASSERT_TRUE(SetDefaultPrinter(printers, 1));
    EXPECT_EQ(StationPrintQueue(), "Kancelář"_cp);
    EXPECT_EQ(CurrentPrinter(printers), 1);
    EXPECT_FALSE(SetDefaultPrinter(printers, 7));
    EXPECT_EQ(StationPrintQueue(), "Kancelář"_cp);

    // A port takes the PDF as it is; the PDF file alone again.
    ASSERT_TRUE(SetDefaultPrinter(printers, 4));
    EXPECT_EQ(CurrentPrinter(printers), 4);
    PrintOutcome out = PrintOut(print::PrintJob("x"), "x");
    EXPECT_EQ(out.queue, "LPT2");
    EXPECT_EQ(Read("LPT2.PRN"), Read("x.pdf"));
    ASSERT_TRUE(SetDefaultPrinter(printers, 0));
    EXPECT_EQ(StationPrintQueue(), "");
    EXPECT_EQ(PrintOut(print::PrintJob("x"), "x").queue, "");

    // Without a spooler: the PDF file and the ports.
    ::setenv("PATH", (dir_ / "nothing").c_str(), 1);
    EXPECT_EQ(StationPrinters().size(), 5u);
}

// Every print that went through says where it went, once: the whole path
// of its file (the folder a user opens), and the printer or the port with
// its device when it was handed on.
TEST_F(StationPrinting, APrintSaysWhereItWent) {
    const std::string folder = Utf8ToCp1250(std::filesystem::absolute(dir_).lexically_normal().string());
    struct Case {
        const char* what;
        std::string printer;
        std::string message;
    };
    const Case cases[] = {
        {"the PDF alone", "", "Tisk je uložen v souboru "_cp + folder + "/x.pdf"},
        {"a printer", "HP", "Tisk byl předán na HP, uložen je také v souboru "_cp + folder + "/x_2.pdf"},
        {"a port", "LPT2",
         "Tisk byl předán na LPT2 ("_cp + folder + "/LPT2.PRN), uložen je také v souboru "_cp + folder + "/x_3.pdf"},
    };
    FakeSpooler();
    for (const Case& c : cases) {
        ParSet(kPrintSettingsFile, kPrintQueueKey, c.printer);
        messages_.clear();
        PrintOut(print::PrintJob("x"), "x");
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{c.message}) << c.what;
    }
}

class StationPort : public testing::WorkFolderTest {};

// A port that was written to says where the bytes went when it is closed:
// the whole path of the file that stands for it, or its device.
TEST_F(StationPort, AClosedPortSaysWhereThePrintWent) {
    const std::string folder = Utf8ToCp1250(std::filesystem::absolute(dir_).lexically_normal().string());
    PrinterPort lpt;
    lpt.Open(1);
    lpt.Close();
    EXPECT_TRUE(messages_.messages().empty());
    lpt.Open(1);
    lpt.Write("ABC");
    lpt.Close();
    lpt.Close();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Tisk pro LPT1 je uložen v souboru "_cp + folder + "/LPT1.PRN"});
    EXPECT_EQ(PrintPlaceText({}, "LPT2", "/dev/usb/lp0"), "Tisk byl odeslán na LPT2 (/dev/usb/lp0)"_cp);
}

TEST_F(StationPort, BytesGoOutExactlyAndAddUp) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    PrinterPort lpt;
    lpt.Open(1);
    EXPECT_EQ(lpt.Name(), "LPT1");
    lpt.Write(all);
    lpt.Close();
    EXPECT_EQ(Read("LPT1.PRN"), all);
    lpt.Open(1);
    lpt.Write("\x1B@");
    lpt.Close();
    EXPECT_EQ(Read("LPT1.PRN"), all + "\x1B@");
}

TEST_F(StationPort, TheStationNamesTheDevice) {
    std::filesystem::create_directories(dir_ / "dev");
    Write("par/okna2.par", "LPT2 : dev\\tiskarna\r\nLPT3 : /chybi/lp0\r\n");
    EXPECT_EQ(PortDevice(2), "dev/tiskarna");
    EXPECT_EQ(PortDevice(4), "LPT4.PRN");
    PrinterPort lpt;
    lpt.Open(2);
    lpt.Write("ABC\r\n");
    lpt.Close();
    EXPECT_EQ(Read("dev/tiskarna"), "ABC\r\n");
    EXPECT_FALSE(Exists("LPT2.PRN"));
}

TEST_F(StationPort, APortThatCannotBeOpenedEndsTheAction) {
    Write("par/okna2.par", "LPT3 : /chybi/lp0\r\n");
    struct Case {
        int port;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {3, os::kErrFileNotFound, "Chyba 2 při otevření tiskárny LPT3 (/chybi/lp0)"_cp},
        {0, os::kErrFileNotFound, "Chyba 2 při otevření tiskárny LPT0 ()"_cp},
        {5, os::kErrFileNotFound, "Chyba 2 při otevření tiskárny LPT5 ()"_cp},
    };
    for (const Case& c : cases) {
        PrinterPort lpt;
        try {
            lpt.Open(c.port);
            ADD_FAILURE() << c.port;
        } catch (const ActionFailed& e) {
            EXPECT_EQ(e.code(), c.code) << c.port;
            EXPECT_EQ(e.what(), c.message) << c.port;
        }
        EXPECT_FALSE(lpt.IsOpen());
    }
}

}  // namespace
}  // namespace zido

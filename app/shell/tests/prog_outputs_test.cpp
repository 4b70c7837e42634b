// The earnings survey, the unified monthly report and its items: the rules
// of the output places alone, then the commands driven through the script
// with stand-ins for the survey and report modules.
#include "app/shell/Prog_outputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/list_box.h"
#include "platform/os/process.h"
#include "services/common/keyfiles.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/record.h"
#include "ui/dialogs/InOut.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/dialogs/XmlOutput.h"
#include "ui/base/Handovers.h"
#include "ui/soub/Soub.h"
#include "app/shell/tests/prog_fixture.h"

namespace zido {
namespace {

namespace fs = std::filesystem;
using forms::FunctionKey;
using forms::kVkDown;
using forms::kVkEscape;
using forms::kVkReturn;
using forms::ScriptFrontEnd;
using testing::FakeList;
using Lines = std::vector<std::string>;

TEST(OutputRules, SurveyDestinationFromTheAnswers) {
    struct Case {
        std::string_view drive, folder;
        SurveyDestination expected;
    };
    const Case cases[] = {
        {"          ", "\\iscp\\2025", {"A:", "ISCP\\2025\\"}},
        {"d", "vystup", {"D:", "VYSTUP\\"}},
        {" d  ", " vý stup\\ "_cpv, {"D:", "VÝSTUP\\"_cp}},
        {"d:", "", {"D:", ""}},  // the letter alone: "D::" would name no drive
        {"b", "\\", {"B:", ""}},  // a lone backslash is the root
        {"c", "\\\\x", {"C:", "\\X\\"}},  // only one leading backslash goes
    };
    for (const Case& c : cases) EXPECT_EQ(SurveyDestinationOf(c.drive, c.folder), c.expected) << c.drive << c.folder;
}

TEST(OutputRules, ReportOutputFromTheAnswers) {
    struct Case {
        std::string drive, folder, name;
        XmlOutput expected;
    };
    const std::string blanks(70, ' ');
    const Case cases[] = {
        {"c", blanks, "prsocp_JMHZ" + std::string(59, ' '),
         {"c", "", "prsocp_JMHZ", "prsocp_JMHZ", "c:\\prsocp_JMHZ.xml", {}}},
        {"c", "", "   ", {"c", "", "", "HL_JMHZ", "c:\\HL_JMHZ.xml", {}}},
        {"  ", "\\jmhz\\2026", " výkaz 03"_cp,
         {"", "JMHZ\\2026\\", " výkaz 03"_cp, " výkaz 03"_cp, "c:\\JMHZ\\2026\\výkaz03.xml"_cp, {}}},
        {" D ", "out", "x", {" D", "OUT\\", "x", "x", "D:\\OUT\\x.xml", {}}},
        {"d:", "", "x", {"d:", "", "x", "x", "d:\\x.xml", {}}},  // the letter alone names the drive
    };
    for (const Case& c : cases) EXPECT_EQ(XmlOutputOf(c.drive, c.folder, c.name, "HL_JMHZ"), c.expected) << c.name;
}

TEST(OutputRules, CompanyListingLines) {
    const Lines lines = SurveyCompanyLines({"12345678", "Firma", "", "Praha"});
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], "IČO                12345678"_cp);
    EXPECT_EQ(lines[1], "NÁZEV              Firma"_cp);
    EXPECT_EQ(lines[2], "ULICE A Č.P.       "_cp);
    EXPECT_EQ(lines[3], "MÍSTO              Praha"_cp);
    EXPECT_EQ(lines[12], "PRŮM.FYZ.POČ.ZAM.-Q"_cp);  // a label of 19 fills its place
    EXPECT_EQ(lines[20], "ODSTUPNÉ,ODCHOD.-Q "_cp);
}

// The survey's company record "mi16.dta" (295 bytes): 21 texts of 12
// characters at its front.
#pragma pack(push, 1)
struct tSurveyFirm {
    PStr<12> fields[21];
    char rest[295 - 21 * 13];
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tSurveyFirm, 295);

// The fields "Pole 1" to "Pole 21", row i.
constexpr std::string_view kSurveyCaptions[] = {
    "Pole 1",  "Pole 2",  "Pole 3",  "Pole 4",  "Pole 5",  "Pole 6",  "Pole 7",  "Pole 8",  "Pole 9",  "Pole 10", "Pole 11",
    "Pole 12", "Pole 13", "Pole 14", "Pole 15", "Pole 16", "Pole 17", "Pole 18", "Pole 19", "Pole 20", "Pole 21",
};
constexpr auto kSurveyFirmFields = [] {
    std::array<RecordField, 21> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = {.offset = offsetof(tSurveyFirm, fields) + i * sizeof(PStr<12>),
                     .caption = kSurveyCaptions[i],
                     .mask = "X",
                     .width = 12,
                     .row = static_cast<int>(i) + 1};
    return fields;
}();
ZIDO_RECORD_FRONT_FIELDS(tSurveyFirm, kSurveyFirmFields, offsetof(tSurveyFirm, rest));

// The survey's company record in a record-file window.
class TfSurveyFirm : public TfSoub {
public:
    static constexpr int kFields = 21;
    TfSurveyFirm() : TfSoub("fiscpmi16") {}
    void Open() {
        DeclareFields(kSurveyFirmFields);
        UseRecordBuffers(rec_, shown_);
        Setup({.file = "mi16.dta",
               .listCaption = " ISCP ",
               .listKeyLine = " Mezera=oprav ",
               .editCaption = " ISCP ",
               .editKeyLine = " F2=zápis "_cp,
               .list = {1, 1, 60, 20},
               .edit = {1, 1, 60, 30}});
    }

private:
    tSurveyFirm rec_{};
    tSurveyFirm shown_{};
};

// A record of the survey's company with these field texts, each as the
// window packs it (padded to its 12 characters); the rest are blank.
std::string SurveyRecord(const Lines& values) {
    std::string record(295, '\0');
    for (std::size_t i = 0; i < TfSurveyFirm::kFields; ++i) {
        std::string value = i < values.size() ? values[i] : std::string();
        value.resize(12, ' ');
        record[i * 13] = 12;
        std::memcpy(record.data() + i * 13 + 1, value.data(), value.size());
    }
    return record;
}

class Outputs : public testing::ProgTest {
protected:
    void SetUp() override {
        ProgTest::SetUp();
        // No test reaches the machine's root: C is a folder of the test too.
        for (char drive : {'A', 'C', 'D'}) MapDrive(drive);
        // The public addresses of the send offers, as the program folder
        // delivers them.
        fs::create_directories(dir_ / "mz8");
        fs::copy_file(fs::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "mz8" / "PODANI.PAR", dir_ / "mz8" / "PODANI.PAR");
        Start();
        InstallOutputCommands();
        previous_opener_ = os::SetBrowserOpener([this](std::string_view address) { opened_.emplace_back(address); });
    }
    void TearDown() override {
        os::SetBrowserOpener(previous_opener_);
        ProgTest::TearDown();
    }

    void MapDrive(char letter) {
        const std::string folder(1, static_cast<char>(letter - 'A' + 'a'));
        fs::create_directories(dir_ / folder);
        map_ += std::string(1, letter) + ":  " + (dir_ / folder).string() + "\n";
        Write("drives.map", map_);
        ResetFolderCaches();
    }
    // Every file on the drives with its content, and in the data folder's
    // own folders of the letters the station did not map.
    std::map<std::string, std::string> DriveFiles() const {
        std::map<std::string, std::string> files;
        for (const char* drive : {"a", "c", "d", "DISKY"})
            if (fs::exists(dir_ / drive))
                for (const auto& entry : fs::recursive_directory_iterator(dir_ / drive))
                if (entry.is_regular_file()) {
                    const fs::path rel = fs::relative(entry.path(), dir_);
                    files[rel.string()] = Read(rel);
                }
        return files;
    }
    // Closes the message box showing the text.
    static void Box(ScriptFrontEnd& s, const std::string& text) {
        s.Then([&s, text] { EXPECT_TRUE(s.Shows(text)) << text; }).Key(kVkReturn);
    }

    std::string map_;
    std::vector<std::string> opened_;
    os::BrowserOpener previous_opener_;
};

TEST_F(Outputs, EachCommandWithoutItsModulesSaysSoOnTheMenuAndWritesNothing) {
    for (const char* button : {"bIscp", "bjmhz", "BitBtn1"}) {
        SCOPED_TRACE(button);
        messages_.clear();
        std::string expected;
        rig_.script.Click(button)
            .Then([&] { expected = NotAvailableText(forms::StripAccelerator(Main().MenuButton(button).Caption())); })
            .Key(kVkEscape);
        RunMenu();
        EXPECT_EQ(Messages(), Lines{expected});
    }
    EXPECT_FALSE(Exists("mi_o.TXT"));
    EXPECT_FALSE(Exists("MZ.PAR"));
}

TEST_F(Outputs, EarningsSurveyListsTheFirmAndCopiesItsFilesToTheNamedPlace) {
    struct Case {
        const char* what;
        Lines folders;                                   // made on the drives before
        Lines sources;                                   // survey files the module leaves in the data folder
        std::function<void(ScriptFrontEnd&)> answers;    // in the destination form
        Lines boxes;                                     // message boxes after the form, closed in turn
        Lines messages;                                  // messages of the services
        std::map<std::string, std::string> files;  // what the drives then hold
        std::string disk, adr;                           // "ISCP" afterwards
        Lines protocol;
    };
    const std::string copy = "  KONEC - Výstup ISCP na "_cp;
    const Case cases[] = {
        {"a blank drive is the diskette A, the folder upper-cased without its leading backslash",
         {"a/ISCP"},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type(" ").Key(kVkDown).Type("\\iscp\\2025").Key(kVkReturn); },
         {"Vložte disketu do mechaniky A:"_cp, "Vyjměte disketu z mechaniky \"A:\""_cp},
         {},
         {{"a/ISCP/2025/mi.txt", "MI"}, {"a/ISCP/2025/mp.txt", "MP"}, {"d/vystup/mp.txt", "OLD"}},
         "A",
         "ISCP\\2025\\",
         {copy + "A:ISCP\\2025\\"}},
        {"the folder is not made when its parent is missing: the copy fails there",
         {},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type(" ").Key(kVkDown).Type("\\iscp\\2025").Key(kVkReturn); },
         {"Vložte disketu do mechaniky A:"_cp},
         {"Err    3 A:\\ISCP\\2025\\mi.txt"},
         {{"d/vystup/mp.txt", "OLD"}},
         "A",
         "ISCP\\2025\\",
         {}},
        {"drive d and folder vystup, the earlier copy replaced on yes: the message has a backslash after the "
         "drive, the protocol none",
         {"d/vystup"},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) {
             s.Type("d").Key(kVkDown).Type("vystup").Key(kVkReturn);
             s.Then([&s] { EXPECT_TRUE(s.Shows("Soubor D:\\VYSTUP\\mp.txt už existuje. Přepsat?"_cp)); }).Type("a");
         },
         {"Soubory mi.txt a mp.txt jsou překopírovávy do D:\\VYSTUP\\"_cp},
         {},
         {{"d/vystup/mi.txt", "MI"}, {"d/vystup/mp.txt", "MP"}},
         "D",
         "VYSTUP\\",
         {copy + "D:VYSTUP\\"}},
        {"a missing source copies nothing for it; the old copy is gone, the rest goes on",
         {"d/vystup"},
         {"mi.txt"},
         [](ScriptFrontEnd& s) { s.Type("d").Key(kVkDown).Type("vystup").Key(kVkReturn).Type("a"); },
         {"Soubory mi.txt a mp.txt jsou překopírovávy do D:\\VYSTUP\\"_cp},
         {},
         {{"d/vystup/mi.txt", "MI"}},
         "D",
         "VYSTUP\\",
         {copy + "D:VYSTUP\\"}},
        {"the earlier copy kept on no or Esc: nothing is copied, and that is said",
         {"d/vystup"},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type("d").Key(kVkDown).Type("vystup").Key(kVkReturn).Key(kVkEscape); },
         {},
         {"Soubor D:\\VYSTUP\\mp.txt zůstal beze změny, nic nebylo zapsáno."_cp},
         {{"d/vystup/mp.txt", "OLD"}},
         "D",
         "VYSTUP\\",
         {}},
        {"Esc on the form, its drive blank: no diskette asked, nothing copied, the keys as they were",
         {"a/ISCP"},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type(" ").Key(kVkDown).Type("\\iscp").Key(kVkEscape); },
         {},
         {"Soubor nebyl vytvořen."_cp},
         {{"d/vystup/mp.txt", "OLD"}},
         "D",
         "STARE\\",
         {}},
        {"Esc on the diskette: nothing copied; the place confirmed is kept",
         {"a/ISCP"},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) {
             s.Type(" ").Key(kVkDown).Type("\\iscp").Key(kVkReturn);
             s.Then([&s] { EXPECT_TRUE(s.Shows("Vložte disketu do mechaniky A:"_cp)); }).Key(kVkEscape);
         },
         {},
         {"Soubor nebyl vytvořen."_cp},
         {{"d/vystup/mp.txt", "OLD"}},
         "A",
         "ISCP\\",
         {}},
        {"the root of a drive",
         {},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type("c").Key(kVkDown).Type(" ").Key(kVkReturn); },
         {"Soubory mi.txt a mp.txt jsou překopírovávy do C:\\"_cp},
         {},
         {{"c/mi.txt", "MI"}, {"c/mp.txt", "MP"}, {"d/vystup/mp.txt", "OLD"}},
         "C",
         "",
         {copy + "C:"}},
        {"a drive that is not there (its folder missing): the answers are kept, nothing is written",
         {},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type("e").Key(kVkDown).Type("x").Key(kVkReturn); },
         {"Disk E: není k dispozici, nic se nezapíše"_cp},
         {},
         {{"d/vystup/mp.txt", "OLD"}},
         "E",
         "X\\",
         {}},
        {"a letter the station does not map: said, the data folder's own folder offered; declined, the form "
         "again, whose Esc writes nothing and keeps the answers as they were",
         {},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) {
             s.Type("q").Key(kVkDown).Type("x").Key(kVkReturn);
             s.Then([&s] {
                  EXPECT_TRUE(s.Shows("Mechanika Q: není v mapě mechanik této stanice (drives.map)"_cp))
                      << s.ScreenText();
              }).Key('N');
             s.Then([&s] { EXPECT_TRUE(s.Shows("UMÍSTĚNÍ VÝSTUPNÍCH SOUBORŮ MI.TXT a MP.TXT"_cp)); }).Key(kVkEscape);
         },
         {},
         {"Soubor nebyl vytvořen."_cp},
         {{"d/vystup/mp.txt", "OLD"}},
         "D",
         "STARE\\",
         {}},
        {"a letter the station does not map, the offer taken: the files go to the data folder's DISKY\\Q",
         {},
         {"mi.txt", "mp.txt"},
         [](ScriptFrontEnd& s) { s.Type("q").Key(kVkDown).Type("x").Key(kVkReturn).Key('A'); },
         {"Soubory mi.txt a mp.txt jsou překopírovávy do Q:\\X\\"_cp},
         {},
         {{"DISKY/Q/X/mi.txt", "MI"}, {"DISKY/Q/X/mp.txt", "MP"}, {"d/vystup/mp.txt", "OLD"}},
         "Q",
         "X\\",
         {copy + "Q:X\\"}},
    };
    // E: names a folder that is not there.
    const std::string map = map_ + "E:  " + (dir_ / "e").string() + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* drive : {"a", "c", "d"}) {
            fs::remove_all(dir_ / drive);
            fs::create_directories(dir_ / drive);
        }
        fs::remove_all(dir_ / "DISKY");
        Write("drives.map", map);
        ResetFolderCaches();
        for (const std::string& folder : c.folders) fs::create_directories(dir_ / folder);
        Write("d/vystup/mp.txt", "OLD");  // an earlier copy
        ResetKeyFiles();
        Write("ISCP", "DISK : D\r\nADR : STARE\\\r\n");
        Write("mi16.dta", SurveyRecord({"12345678", "Firma s.r.o."}));
        fs::remove("mi.txt");
        fs::remove("mp.txt");
        fs::remove("PROTOKOL.PRT");
        messages_.clear();

        TfSurveyFirm firm;
        std::string handed;
        std::vector<std::string> trail;
        Modules().Register(handover::kSurveyCompanyData, [&] {
            firm.Open();
            return static_cast<TfSoub*>(&firm);
        });
        Modules().Register(handover::kSurveyCompanyRecord, [&](std::string_view record) {
            handed = record;
            trail.push_back("record");
        });
        Modules().Register(handover::kSurveyOutput, [&] {
            trail.push_back("output");
            for (const std::string& source : c.sources) Write(source, source == "mi.txt" ? "MI" : "MP");
            return true;
        });

        // The record editor, confirmed with the firm's name changed.
        rig_.script.Wait(20).Key(kVkDown).Wait(20).Type("Nová firma"_cp).Key(FunctionKey(2));
        rig_.script.Then([&] {
            EXPECT_TRUE(rig_.script.Shows("UMÍSTĚNÍ VÝSTUPNÍCH SOUBORŮ MI.TXT a MP.TXT"_cp));
            EXPECT_TRUE(rig_.script.Shows("Označení disku (A,C,D): "_cp));
        });
        c.answers(rig_.script);
        for (const std::string& box : c.boxes) Box(rig_.script, box);
        EarningsSurveyCommand();

        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(trail, (Lines{"record", "output"}));
        EXPECT_EQ(handed, SurveyRecord({"12345678", "Nová firma"_cp}));
        const std::string listing = Read("mi_o.TXT");
        EXPECT_EQ(listing.size(), 21u * 92);
        EXPECT_EQ(listing.substr(0, 92), PadText("IČO                12345678"_cp, 'L', ' ', 90) + "\r\n");
        EXPECT_EQ(listing.substr(92, 92), PadText("NÁZEV              Nová firma"_cp, 'L', ' ', 90) + "\r\n");
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(DriveFiles(), c.files);
        EXPECT_EQ(ParGet("ISCP", "DISK"), c.disk);
        EXPECT_EQ(ParGet("ISCP", "ADR"), c.adr);
        EXPECT_EQ(Protocol(), c.protocol);
    }
}

TEST_F(Outputs, EarningsSurveyOffersTheStoredDestination) {
    Write("ISCP", "DISK : D\r\nADR : VYSTUP\\\r\n");
    Write("mi16.dta", SurveyRecord({"1"}));
    TfSurveyFirm firm;
    Modules().Register(handover::kSurveyCompanyData, [&] {
        firm.Open();
        return static_cast<TfSoub*>(&firm);
    });
    Modules().Register(handover::kSurveyCompanyRecord, [](std::string_view) {});
    Modules().Register(handover::kSurveyOutput, [] { return true; });
    rig_.script.Key(kVkEscape).Key(FunctionKey(2));  // the editor, then the form as offered
    Box(rig_.script, "Soubory mi.txt a mp.txt jsou překopírovávy do D:\\VYSTUP\\"_cp);
    EarningsSurveyCommand();
    EXPECT_EQ(DialogResults(1), "D" + std::string(10, ' '));
    EXPECT_EQ(DialogResults(2), "VYSTUP\\" + std::string(70, ' '));
    EXPECT_TRUE(fs::is_directory(dir_ / "d" / "VYSTUP"));
    EXPECT_EQ(Protocol(), Lines{"  KONEC - Výstup ISCP na D:VYSTUP\\"_cp});
}

// A run that made no files (given up in its period choice, say) ends the
// command: no destination is asked and an earlier run's files are not
// copied as this one's.
TEST_F(Outputs, AnEarningsSurveyThatMadeNoFilesCopiesNothing) {
    Write("ISCP", "DISK : D\r\nADR : VYSTUP\\\r\n");
    Write("mi16.dta", SurveyRecord({"1"}));
    Write("mi.txt", "MI of the last run");
    Write("mp.txt", "MP of the last run");
    TfSurveyFirm firm;
    Modules().Register(handover::kSurveyCompanyData, [&] {
        firm.Open();
        return static_cast<TfSoub*>(&firm);
    });
    Modules().Register(handover::kSurveyCompanyRecord, [](std::string_view) {});
    Modules().Register(handover::kSurveyOutput, [] { return false; });
    rig_.script.Key(kVkEscape);  // the editor
    EarningsSurveyCommand();
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_TRUE(DriveFiles().empty());
    EXPECT_TRUE(Protocol().empty());
}

class UnifiedReport : public Outputs {
protected:
    void SetUp() override {
        Outputs::SetUp();
        Write("JHVYK0326.dta", "items");
        Modules().Register(handover::kReportBuilderNotes, [this](int on) { trail_.push_back("notes " + std::to_string(on)); });
        Modules().Register(handover::kBuildMonthlyReport, [this](std::string_view items, std::string_view output) {
            trail_.push_back("build " + std::string(items) + " " + std::string(output));
            return failure_;
        });
    }
    // Picks the item file in the chooser by its name.
    static void PickItems(ScriptFrontEnd& s) {
        s.Then([] {
             forms::Edit* name = fInOut().Find<forms::Edit>("eSoub");
             name->SetText("JHVYK0326.dta");
             name->SetFocus();
         }).Key(kVkReturn);
    }
    std::vector<std::string> trail_;
    Status failure_;
};

// A build that failed says why and offers no sending; a cancelled one
// (a failure without text) says nothing.
TEST_F(UnifiedReport, AFailedBuildIsNotOfferedForSending) {
    for (const std::string& text : {std::string(), "Chybí šablona"_cp}) {
        SCOPED_TRACE(text);
        failure_ = Status::Failed(text);
        trail_.clear();
        PickItems(rig_.script);
        rig_.script.Key(forms::FunctionKey(2));
        UnifiedReportCommand();
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(trail_.size(), 2u);
        EXPECT_EQ(Messages(), text.empty() ? Lines{} : Lines{text});
    }
}

TEST_F(UnifiedReport, BuildsTheXmlIntoTheNamedFileAndOffersTheWaysOfSending) {
    struct Case {
        const char* what;
        const char* stored;  // MZ.PAR before
        std::function<void(ScriptFrontEnd&)> answers;
        int sending;  // 0: Esc in the sending choice
        std::string file;
        std::string name;
        Lines opened;
        std::string mz_par;  // "HLJMHZ_nazev|HLJMHZ_disk|HLJMHZ_adres" afterwards
        bool folder_made;
    };
    const Case cases[] = {
        {"the defaults untouched: prsocp_JMHZ.xml in the root of c", "",
         [](ScriptFrontEnd& s) { s.Key(forms::FunctionKey(2)); }, 3, "c:\\prsocp_JMHZ.xml", "prsocp_JMHZ", {},
         "prsocp_JMHZ|c|", false},
        {"a blank name gives HL_JMHZ; the data box is opened", "",
         [](ScriptFrontEnd& s) { s.Key(kVkDown).Key(kVkDown).Type(" ").Key(kVkReturn); }, 1, "c:\\HL_JMHZ.xml",
         "HL_JMHZ", {"https://www.mojedatovaschranka.cz/"}, "|c|", false},  // the blank name is kept: the default comes back
        {"the stored place; a new folder is made; the e-portal is opened",
         "HLJMHZ_nazev : vykaz\r\nHLJMHZ_disk : d\r\n",
         [](ScriptFrontEnd& s) { s.Key(kVkDown).Type("\\jmhz").Key(forms::FunctionKey(2)); }, 2, "d:\\JMHZ\\vykaz.xml", "vykaz",
         {"https://eportal.cssz.cz/"}, "vykaz|d|JMHZ\\", true},
        {"Esc in the sending choice leaves the file and opens nothing", "", [](ScriptFrontEnd& s) { s.Key(kVkReturn); },
         0, "c:\\prsocp_JMHZ.xml", "prsocp_JMHZ", {}, "prsocp_JMHZ|c|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetKeyFiles();
        Write("MZ.PAR", c.stored);
        // Each case on a fresh list of the sending: the choice of the case
        // before is in the file of the last choices.
        Write("par/VYBER.IDX", "");
        fs::remove_all(dir_ / "d" / "JMHZ");
        trail_.clear();
        opened_.clear();

        PickItems(rig_.script);
        rig_.script.Then([&] {
            EXPECT_TRUE(rig_.script.Shows("UMÍSTĚNÍ A NÁZEV VÝSTUPNÍHO SOUBORU XML - JMHZ)"_cp));
            EXPECT_TRUE(rig_.script.Shows("Název souboru : "_cp));
        });
        c.answers(rig_.script);
        rig_.script.Then([&] {
            EXPECT_EQ(trail_, (Lines{"notes 1", "build " + ProgramCurrentFolder() + "JHVYK0326.dta " + c.file}));
            EXPECT_TRUE(rig_.script.Shows("Vytvořen soubor "_cp + c.file + " - " + c.name));
            EXPECT_TRUE(rig_.script.Shows("Odeslat přes datové schránky do schránka 5ffu6xk"_cp));
        });
        if (c.sending == 0)
            rig_.script.Key(kVkEscape);
        else {
            for (int i = 1; i < c.sending; ++i) rig_.script.Key(kVkDown);
            rig_.script.Key(kVkReturn);
        }
        UnifiedReportCommand();

        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(opened_, c.opened);
        const std::string mz = DataPath("MZ.PAR");
        EXPECT_EQ(ParGet(mz, "HLJMHZ_nazev") + "|" + ParGet(mz, "HLJMHZ_disk") + "|" + ParGet(mz, "HLJMHZ_adres"),
                  c.mz_par);
        EXPECT_EQ(fs::is_directory(dir_ / "d" / "JMHZ"), c.folder_made);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(UnifiedReport, ADriveThatIsNotThereGetsNoFile) {
    Write("drives.map", map_ + "Q:  " + (dir_ / "q").string() + "\n");
    ResetFolderCaches();
    PickItems(rig_.script);
    rig_.script.Type("q").Key(kVkReturn);
    Box(rig_.script, "Disk q: není k dispozici, nic se nezapíše"_cp);
    UnifiedReportCommand();
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(trail_.empty());
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "HLJMHZ_disk"), "q");
}

// A letter the station does not map would put the report at the root of
// this machine: the data folder's own folder of the letter is offered.
// Declined, the place is asked for again (Esc there writes nothing and
// keeps nothing); taken, the report is built there.
TEST_F(UnifiedReport, ALetterTheStationDoesNotMapIsOfferedTheDataFoldersOwnFolder) {
    const std::string said = "Mechanika Q: není v mapě mechanik této stanice (drives.map)"_cp;
    PickItems(rig_.script);
    rig_.script.Type("q").Key(kVkReturn);
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows(said)) << rig_.script.ScreenText(); }).Key('N');
    rig_.script.Then([&] { EXPECT_TRUE(rig_.script.Shows("JMHZ"_cp)) << rig_.script.ScreenText(); })
        .Key(kVkEscape);
    UnifiedReportCommand();
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_TRUE(trail_.empty());
    EXPECT_EQ(Messages(), Lines{"Soubor nebyl vytvořen."_cp});
    EXPECT_EQ(ParGet(DataPath("MZ.PAR"), "HLJMHZ_disk"), "");
    EXPECT_FALSE(fs::exists(dir_ / "DISKY"));

    PickItems(rig_.script);
    rig_.script.Type("q").Key(kVkReturn).Key('A').Key(kVkEscape);
    UnifiedReportCommand();
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    ASSERT_EQ(trail_.size(), 2u);
    EXPECT_EQ(trail_[1], "build " + ProgramCurrentFolder() + "JHVYK0326.dta q:\\prsocp_JMHZ.xml");
    EXPECT_EQ(HostPath("q:\\prsocp_JMHZ.xml"), (dir_ / "DISKY" / "Q" / "prsocp_JMHZ.xml").string());
    EXPECT_NE(Read("drives.map").find("Q: " + (dir_ / "DISKY" / "Q").string() + "\n"), std::string::npos)
        << Read("drives.map");
}

// A new firm's data folder named by data.adr as a folder of this machine
// ('.../data/') with one item file: the chooser shows the folder with one
// separator, and the lone file the list marks is taken by Enter and by OK
// with no name typed.
TEST_F(UnifiedReport, ALoneItemFileTheListMarksIsTakenByEnterAndByOk) {
    const std::string data = (dir_ / "data" / "").string();
    Write("data.adr", data + "\r\n");
    Write("data/JHVyk2609.DTA", "items");
    ResetFolderCaches();
    ASSERT_EQ(DataPath("x"), data + "\\x");
    // A cancelled build says nothing and offers no sending.
    failure_ = Status::Failed("");
    struct Case {
        const char* what;
        std::function<void(ScriptFrontEnd&)> keys;
    };
    const Case cases[] = {
        {"Enter, then OK", [](ScriptFrontEnd& s) { s.Key(kVkReturn).Click("Button1"); }},
        {"OK alone", [](ScriptFrontEnd& s) { s.Click("Button1"); }},
        {"Enter, then Enter on OK", [](ScriptFrontEnd& s) { s.Key(kVkReturn).Key(forms::kVkTab).Key(kVkReturn); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trail_.clear();
        rig_.script.Then([&] {
            EXPECT_EQ(fInOut().Find<forms::Edit>("ePath")->Text(), data);
            EXPECT_EQ(fInOut().Find<forms::ListBox>("ListBox1")->Items(), Lines{"JHVyk2609.DTA"});
        });
        c.keys(rig_.script);
        rig_.script.Key(FunctionKey(2));
        UnifiedReportCommand();
        EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
        EXPECT_EQ(trail_, (Lines{"notes 1", "build " + data + "JHVyk2609.DTA c:\\prsocp_JMHZ.xml"}));
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(UnifiedReport, NothingChosenEndsTheCommands) {
    FakeList items(3);
    Modules().Register(handover::kUnifiedItems, [&](std::string_view) { return &items; });
    rig_.script.Key(kVkEscape);
    UnifiedReportCommand();
    rig_.script.Key(kVkEscape);
    UnifiedItemsCommand();
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_TRUE(trail_.empty());
    EXPECT_TRUE(items.trail.empty());
    EXPECT_FALSE(Exists("MZ.PAR"));
}

TEST_F(UnifiedReport, TheSendingChoiceExplainsItsItemsOnF1) {
    PickItems(rig_.script);
    rig_.script.Key(FunctionKey(2)).Key(FunctionKey(1)).Key(kVkEscape);
    UnifiedReportCommand();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("5ffu6xk"), std::string::npos);
}

TEST_F(UnifiedReport, ItemsAreEditedInTheChosenFileByItsFullPath) {
    FakeList items(3);
    std::string opened;
    Modules().Register(handover::kUnifiedItems, [&](std::string_view file) {
        opened = file;
        return &items;
    });
    PickItems(rig_.script);
    rig_.script.Key(kVkEscape);  // the item editor
    UnifiedItemsCommand();
    EXPECT_EQ(opened, "=" + ProgramCurrentFolder() + "JHVYK0326.dta");
    EXPECT_EQ(items.trail, (Lines{"show 1", "finish"}));
}

}  // namespace
}  // namespace zido

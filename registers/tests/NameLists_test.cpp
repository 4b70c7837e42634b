// The municipalities and the countries of the program folder: the imports
// (a good file, an empty file, a broken line, lines left out, a shorter file),
// the delivered samples, the sort by name in the Czech order with the search
// by the beginning of a name, records added and deleted through the keys,
// and the listing "TEXTY".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "code_lists_fixture.h"
#include "platform/forms/keys.h"
#include "registers/CodeListLookup.h"
#include "registers/ZEME.h"
#include "registers/ZUJ.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"

namespace zido::testing {
namespace {

using namespace forms;

class NameLists : public CodeListTest {
protected:
    void SetUp() override {
        CodeListTest::SetUp();
        Write("prog.adr", ProgramFolder("prog") + "\r\n");
        std::filesystem::create_directories(dir_ / "prog/2");
        // The program folder has its lists, empty here.
        Write("prog/2/ZUJ.dta", "");
        Write("prog/2/ZEME.dta", "");
    }
    void TearDown() override {
        fZuj().Finish();
        fZeme().Finish();
        CodeListTest::TearDown();
    }
    std::vector<std::string> Municipalities() const {
        std::vector<std::string> out;
        const std::string bytes = Read("prog/2/ZUJ.dta");
        for (std::size_t at = 0; at + sizeof(tMunicipality) <= bytes.size(); at += sizeof(tMunicipality)) {
            tMunicipality m;
            std::memcpy(&m, bytes.data() + at, sizeof m);
            out.push_back(m.zujCode.str() + "|" + m.municipalityName.str() + "|" + m.municipalityCode.str());
        }
        return out;
    }
    std::vector<std::string> Countries() const {
        std::vector<std::string> out;
        const std::string bytes = Read("prog/2/ZEME.dta");
        for (std::size_t at = 0; at + sizeof(tCountry) <= bytes.size(); at += sizeof(tCountry)) {
            tCountry c;
            std::memcpy(&c, bytes.data() + at, sizeof c);
            out.push_back(c.countryCode.str() + "|" + CutBlanksRight(c.countryName.view()));
        }
        return out;
    }
    // A municipality line of the statistical office's file.
    static std::string Line(const std::string& code, const std::string& name, const std::string& second = "554782") {
        return "CS;ZUJ;43;" + code + ";x;" + name + ";7;8;9;10;11;12;" + second + "\n";
    }
};

TEST_F(NameLists, MunicipalityImports) {
    const std::string heading = "KODJAZ;AKRCIS\nnote\n";
    struct Case {
        std::string name;
        std::string file;
        std::vector<std::string> after;  // the list after the import (it held "999999|Stará|000001")
        std::string message;             // the beginning of the message shown ("": none)
    };
    const std::string pad25(25, ' ');
    const Case cases[] = {
        {"a good file: codes filled with zeros, names with blanks", heading + Line("123", "Lhota") + Line("554782", "Praha"),
         {"000123|Lhota" + pad25 + "|554782", "554782|Praha" + pad25 + "|554782"}, ""},
        {"a file without a line break at its end", heading + Line("1", "Lhota").substr(0, Line("1", "Lhota").size() - 1),
         {"000001|Lhota" + pad25 + "|554782"}, ""},
        {"an empty file", "", {"999999|Stará"_cp + std::string(25, ' ') + "|000001"}, "Soubor "},
        {"headings only", heading, {"999999|Stará"_cp + std::string(25, ' ') + "|000001"}, "Soubor "},
        {"a line short of column 13", heading + Line("1", "Lhota") + "CS;ZUJ;43;2;x;Kratší\n"_cp,
         {"999999|Stará"_cp + std::string(25, ' ') + "|000001"}, "Chybný řádek 4 souboru "_cp},
        {"a code that is no number", heading + Line("12a", "Lhota"),
         {"999999|Stará"_cp + std::string(25, ' ') + "|000001"}, "Chybný řádek 3 souboru "_cp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tMunicipality old;
        old.zujCode = "999999";
        old.municipalityName = Padded("Stará"_cp, 30);
        old.municipalityCode = "000001";
        Write("prog/2/ZUJ.dta", std::string_view(reinterpret_cast<const char*>(&old), sizeof old));
        Write("obce.csv", c.file);
        TfZuj& list = fZuj();
        list.OpenList();
        messages_.clear();
        EXPECT_EQ(list.ImportFile((dir_ / "obce.csv").string()), c.message.empty());
        EXPECT_EQ(list.GetRowCount(), static_cast<int>(c.after.size()));
        list.Finish();
        EXPECT_EQ(Municipalities(), c.after);
        if (c.message.empty()) EXPECT_TRUE(messages_.messages().empty()) << Cp1250ToUtf8(messages_.messages().empty() ? "" : messages_.messages()[0]);
        else {
            ASSERT_EQ(messages_.messages().size(), 1u);
            EXPECT_TRUE(messages_.messages()[0].starts_with(c.message)) << Cp1250ToUtf8(messages_.messages()[0]);
        }
        EXPECT_TRUE(Locks().empty());
    }
}

TEST_F(NameLists, CountryImportLeavesOutLinesWithoutANameAndOldRecords) {
    Write("prog/2/ZEME.dta", std::string(34 * 5, 'x'));
    Write("zeme.csv", "h1\nh2\nh3\n80;AT;040;AUT;Rakousko\n80;XX;000;XXX;\n80;BE;056;BEL;Belgie\n");
    TfZeme& list = fZeme();
    list.OpenList();
    ASSERT_TRUE(list.ImportFile((dir_ / "zeme.csv").string()));
    list.Finish();
    EXPECT_EQ(Countries(), (std::vector<std::string>{"AT|Rakousko", "BE|Belgie"}));
}

TEST_F(NameLists, TheDeliveredSamplesAreTheirImports) {
    const std::filesystem::path delivered = std::filesystem::path(ZIDO_DELIVERED_PROGRAM_FOLDER) / "2";
    struct Case {
        TfNameList* list;
        std::string csv, dta;
        std::size_t records;
    };
    for (const Case& c : {Case{&fZuj(), "ZUJ_Praha.csv", "ZUJ.dta", 11}, Case{&fZeme(), "ZEME_EU.csv", "ZEME.dta", 27}}) {
        SCOPED_TRACE(c.csv);
        c.list->OpenList();
        ASSERT_TRUE(c.list->ImportFile((delivered / c.csv).string()));
        EXPECT_EQ(static_cast<std::size_t>(c.list->GetRowCount()), c.records);
        c.list->Finish();
        std::ifstream in(delivered / c.dta, std::ios::binary);
        const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Read("prog/2/" + c.dta), expected);
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(NameLists, SortByNameSearchAddDeleteAndTheListing) {
    Write("obce.csv", "h1\nh2\n" + Line("3", "Chrudim") + Line("1", "Hradec") + Line("2", "Cheb") + Line("4", "Ivančice"_cp) +
                          Line("5", "Aš"_cp));
    TfZuj& list = fZuj();
    list.OpenList();
    ASSERT_TRUE(list.ImportFile((dir_ / "obce.csv").string()));
    // A new municipality (F4), an edit, a delete of Hradec (F8: an empty record), the sort
    // ("Setřiď", which drops the empty record), a search for "ch".
    rig.script.Key(FunctionKey(4))
        .Wait(20)
        .Type("6")
        .Key(kVkDown)
        .Wait(20)
        .Type("Bílina"_cp)
        .Key(FunctionKey(2))
        // Space on Ivančice (row 4): the name typed anew.
        .Then([&] { list.GoToRow(4, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(kVkSpace)
        .Key(kVkDown)
        .Wait(20)
        .Type("Jihlava")
        .Key(FunctionKey(2))
        .Then([&] { list.GoToRow(2, static_cast<int>(RowPlacement::kKeepGridRow)); })
        .Key(FunctionKey(8))
        .Then([&] {
            EXPECT_EQ(Municipalities()[1], "||");
            list.SortByName();
            list.GoToRow(1, static_cast<int>(RowPlacement::kKeepGridRow));
        })
        .Key(FunctionKey(3))
        .Type("ch")
        .Key(FunctionKey(3))
        .Then([&] { EXPECT_EQ(list.GetCurrentRow(), 3); })
        .Key(kVkEscape);
    list.ShowModal();
    EXPECT_TRUE(rig.script.Finished());
    std::vector<std::string> names;
    for (const std::string& m : Municipalities()) names.push_back(CutBlanksRight(m.substr(7, 30)));
    // CH sorts after H.
    EXPECT_EQ(names, (std::vector<std::string>{"Aš"_cp, "Bílina"_cp, "Cheb", "Chrudim", "Jihlava"}));
    list.PrintNames();
    const std::string report = Read("TEXTY.TXT");
    EXPECT_NE(report.find("TEXTY" + std::string(34, ' ') + "L:  1 D:"), std::string::npos);
    EXPECT_NE(report.find(std::string(94, '=')), std::string::npos);
    EXPECT_NE(report.find("Chrudim"), std::string::npos);
    list.Finish();
}

// A list the program folder lacks is said with its file and never made
// empty there: the pick gives nothing (the caller keeps its code); an
// import that replaces the whole list makes it with its records.
TEST_F(NameLists, AListTheProgramFolderLacksIsToldNotMadeEmpty) {
    ScopedModules modules;
    InstallCodeListLookups();
    Write("obce.csv", "h1\nh2\n" + Line("571164", "Chrudim"));
    Write("zeme.csv", "h1\nh2\nh3\n80;AT;040;AUT;Rakousko\n");
    const struct {
        const char* window;
        const char* file;
        TfNameList* list;
        const char* csv;
        std::function<std::vector<std::string>()> records;
        std::vector<std::string> imported;
    } cases[] = {
        {"fZuj", "ZUJ.dta", &fZuj(), "obce.csv", [&] { return Municipalities(); },
         {"571164|" + Padded("Chrudim", 30) + "|554782"}},
        {"fZeme", "ZEME.dta", &fZeme(), "zeme.csv", [&] { return Countries(); }, {"AT|Rakousko"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        std::filesystem::remove(dir_ / "prog/2" / c.file);
        messages_.clear();
        EXPECT_FALSE(PickCode(c.window, ""));
        c.list->OpenList();
        EXPECT_EQ(c.list->GetRowCount(), 0);
        EXPECT_FALSE(std::filesystem::exists(dir_ / "prog/2" / c.file));
        ASSERT_EQ(messages_.messages().size(), 2u);  // the pick, the opening
        for (const std::string& m : messages_.messages()) {
            EXPECT_NE(m.find(c.file), std::string::npos) << m;
            EXPECT_NE(m.find("ve složce programu není"_cp), std::string::npos) << m;
        }
        EXPECT_TRUE(c.list->ImportFile((dir_ / c.csv).string()));
        EXPECT_EQ(c.list->GetRowCount(), 1);
        c.list->Finish();
        EXPECT_EQ(c.records(), c.imported);
        EXPECT_EQ(messages_.messages().size(), 2u);
    }
}

}  // namespace
}  // namespace zido::testing

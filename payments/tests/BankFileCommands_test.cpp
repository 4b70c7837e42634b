// The main window's bank-file buttons through their hand-overs: the firm's
// record made from the defaults, the file built from the record the user
// left, and the copy to a drive of the station's drive map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "net/NetPaymentOrders.h"
#include "payments/BankFiles.h"
#include "platform/forms/keys.h"
#include "platform/forms/tests/rig.h"
#include "platform/os/clock.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/paths.h"
#include "services/common/tests/paths_fixture.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/soub/Soub.h"

namespace zido {
namespace {

using forms::FunctionKey;

template <class Record>
Record RecordOf(const std::string& bytes) {
    Record r{};
    std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
    return r;
}

template <class Record>
std::string Bytes(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

class BankFileCommands : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        std::filesystem::create_directories(dir_ / "disk");
        ASSERT_EQ(AddPathMapLine("D:", (dir_ / "disk").string()), 0);
        InstallBankFiles();
    }
    // The firm's record as the window offers it when the file holds none:
    // the defaults, in the record buffer only.
    template <class Record>
    Record FirmRecord(Handover<TfSoub*()> open) {
        TfSoub* list = (*Modules().Find(open))();
        EXPECT_NE(list, nullptr);
        EXPECT_EQ(list->GetRowCount(), 0);
        Record r;
        std::memcpy(&r, list->RecordBuffer().data(), sizeof r);
        list->Finish();
        return r;
    }
    template <class Record>
    void Build(Handover<void(std::string_view)> header, Handover<void()> build, const Record& r) {
        (*Modules().Find(header))(std::string_view(reinterpret_cast<const char*>(&r), sizeof r));
        (*Modules().Find(build))();
    }
    forms::Rig rig_;
    os::ManualClock clock_{os::DateTime{2026, 1, 15, 10, 30, 0, 0}};
    os::ScopedClock scopedClock_{clock_};

    // One payment of 100 to a savings-bank account waiting for the bank file.
    void WritePendingSavingsBankItem() {
        tSavingsBankItem item{};
        item.personalNo = "00001";
        item.key = 385;
        item.amount = 100;
        item.accountPrefix = "000000";
        item.accountNumber = "0051501638";
        item.specificSymbol = "0000000123";
        item.constantSymbol = "0138";
        Write("data/mzcspbz.dta", Bytes(std::vector<tSavingsBankItem>{item}));
    }
};

TEST_F(BankFileCommands, TheKpcFileOnAMappedDrive) {
    tIpbItem item{}, total{};
    item.personalNo = "00001";
    item.amount = 1234.57L;
    item.account = FitText("123456789", 17);
    item.bankCode = "0100";
    item.specificSymbol = "0000000055";
    item.constantSymbol = "0138";
    total.personalNo = "     ";
    total.amount = 1234.57L;
    Write("data/mzipbz.dta", Bytes(std::vector<tIpbItem>{item, total}));
    MarkBankItems("mzipbz.dta", 385);

    tKpcCompanyData h = FirmRecord<tKpcCompanyData>(handover::kCsobCompanyData);
    // The new record carries today as its creation date; the due date is
    // still blank: nothing is built.
    EXPECT_EQ(h.created.str(), "150126");
    Build(handover::kCsobHeader, handover::kCsobFile, h);
    EXPECT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].rfind("Datum splatnosti"_cp, 0), 0u) << messages_.messages()[0];
    EXPECT_EQ(PendingBankItems("mzipbz.dta"), 385);
    messages_.clear();

    h.due = "200126";
    h.assignedFile = "0007";
    h.payerAccount = FitText("19-2000145399", 17);
    // A text that is no letter is refused; a letter the map does not name
    // is said and the data folder's own folder offered, which declined asks
    // for the drive again; the mapped one takes the copy.
    rig_.script.Type("1").Key(FunctionKey(2)).Type("X").Key(FunctionKey(2));
    rig_.script
        .Then([&] {
            EXPECT_TRUE(rig_.script.Shows("Mechanika X: není v mapě mechanik této stanice (drives.map)"_cp))
                << rig_.script.ScreenText();
        })
        .Key('N')
        .Type("d")
        .Key(FunctionKey(2));
    Build(handover::kCsobHeader, handover::kCsobFile, h);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Mechanika \"1\" není v mapě mechanik této stanice (drives.map)."_cp,
                                        "Data pro ČSOB a.s. jsou hotova na mechanice d"_cp}));
    EXPECT_FALSE(Exists("data/DISKY"));
    ASSERT_TRUE(Exists("disk/15010007.KPC"));
    EXPECT_EQ(Read("disk/15010007.KPC"), Read("data/15010007.KPC"));
    EXPECT_EQ(PendingBankItems("mzipbz.dta"), 0);
}

TEST_F(BankFileCommands, TheSavingsBankFileOnADiskette) {
    WritePendingSavingsBankItem();
    std::filesystem::create_directories(dir_ / "a");
    ASSERT_EQ(AddPathMapLine("A:", (dir_ / "a").string()), 0);

    tCsCompanyData f = FirmRecord<tCsCompanyData>(handover::kSavingsBankCompanyData);
    EXPECT_EQ(f.fileNumber.str(), "0001");
    EXPECT_EQ(f.turnoverCode.str(), "64");
    f.accountNumber = "0123456789";
    f.created = "150126";
    f.payDay = "12";
    rig_.script.Key(FunctionKey(2));  // the offered A
    Build(handover::kSavingsBankHeader, handover::kSavingsBankFile, f);
    EXPECT_TRUE(rig_.script.Finished());
    EXPECT_EQ(messages_.messages(),
              (std::vector<std::string>{"Vložte do mechaniky naformátovanou disketu."_cp,
                                        "Disketa pro ČS a.s. je hotova. Vyjměte disketu z mechaniky."_cp}));
    EXPECT_EQ(Read("a/01234567.89A"), Read("data/01234567.89A"));
    EXPECT_EQ(Read("data/01234567.89A").substr(0, 4), "UZ:N");
}

// The offer of a letter the station does not map taken: a line of
// drives.map sends the letter to the data folder's DISKY\X, and the copy
// goes there.
TEST_F(BankFileCommands, ACopyToALetterTheStationDoesNotMapGoesToTheDataFoldersOwnFolder) {
    WritePendingSavingsBankItem();
    tCsCompanyData f = FirmRecord<tCsCompanyData>(handover::kSavingsBankCompanyData);
    f.accountNumber = "0123456789";
    f.created = "150126";
    f.payDay = "12";
    rig_.script.Type("X").Key(FunctionKey(2)).Key('A');
    Build(handover::kSavingsBankHeader, handover::kSavingsBankFile, f);
    EXPECT_TRUE(rig_.script.Finished()) << rig_.script.ItemsLeft();
    EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Data pro ČS a.s. jsou hotova na mechanice X"_cp});
    EXPECT_EQ(Read("data/DISKY/X/01234567.89A"), Read("data/01234567.89A"));
    EXPECT_NE(Read("drives.map").find("X: " + (dir_ / "data" / "DISKY" / "X").string() + "\n"), std::string::npos)
        << Read("drives.map");
}

// A copy already on the drive is replaced on yes only; kept, the drive is
// asked for again, and Esc there gives the copy up.
TEST_F(BankFileCommands, AnEarlierCopyOnTheDriveIsReplacedOnYesOnly) {
    std::filesystem::create_directories(dir_ / "a");
    ASSERT_EQ(AddPathMapLine("A:", (dir_ / "a").string()), 0);
    Write("a/01234567.89A", "earlier");
    tCsCompanyData f = FirmRecord<tCsCompanyData>(handover::kSavingsBankCompanyData);
    f.accountNumber = "0123456789";
    f.created = "150126";
    f.payDay = "12";
    for (const char* answer : {"n", "a"}) {
        SCOPED_TRACE(answer);
        WritePendingSavingsBankItem();
        messages_.clear();
        rig_.script.Key(FunctionKey(2))
            .Then([&] { EXPECT_TRUE(rig_.script.Shows("Soubor A:\\01234567.89A už existuje. Přepsat?"_cp)); })
            .Type(answer);
        if (*answer == 'n') rig_.script.Key(forms::kVkEscape);
        Build(handover::kSavingsBankHeader, handover::kSavingsBankFile, f);
        EXPECT_TRUE(rig_.script.Finished());
        if (*answer == 'n') {
            EXPECT_EQ(Read("a/01234567.89A"), "earlier");
            EXPECT_EQ(messages_.messages().back(), "Soubor A:\\01234567.89A zůstal beze změny, nic nebylo zapsáno."_cp);
        } else {
            EXPECT_EQ(Read("a/01234567.89A"), Read("data/01234567.89A"));
        }
    }
}

// Looking at the firm's data writes no record into the shared data folder:
// the edit left with Esc leaves the file without one; saved with F2 it
// writes the one record, which the next look edits in place.
TEST_F(BankFileCommands, LookingAtTheFirmsDataWritesNothing) {
    struct Case {
        Handover<TfSoub*()> open;
        const char* file;
    };
    for (const Case& c : {Case{handover::kSavingsBankCompanyData, "data/Mzcspuz.dta"},
                          Case{handover::kCsobCompanyData, "data/Mzipuz.dta"}}) {
        SCOPED_TRACE(c.file);
        TfSoub* list = (*Modules().Find(c.open))();
        rig_.script.Key(forms::kVkEscape);
        list->EditRecord();
        EXPECT_TRUE(list->Cancelled());
        list->Finish();
        // The list's file is opened as every list's is; no record is in it.
        EXPECT_TRUE(!Exists(c.file) || Read(c.file).empty());

        list = (*Modules().Find(c.open))();
        rig_.script.Key(FunctionKey(2));
        list->EditRecord();
        EXPECT_EQ(list->GetRowCount(), 1);
        list->Finish();
        EXPECT_TRUE(rig_.script.Finished());
        ASSERT_TRUE(Exists(c.file));
        const std::string saved = Read(c.file);
        list = (*Modules().Find(c.open))();
        EXPECT_EQ(list->GetRowCount(), 1);
        rig_.script.Key(forms::kVkEscape);
        list->EditRecord();
        list->Finish();
        EXPECT_EQ(Read(c.file), saved);
    }
    EXPECT_EQ(Read("data/Mzcspuz.dta").size(), sizeof(tCsCompanyData));
    EXPECT_EQ(Read("data/Mzipuz.dta").size(), sizeof(tKpcCompanyData));
}

// The date boxes of the firm's data take a day of the calendar (or blanks
// or zeros): a text that is no day, such as the 30th of February of the
// leap year 28 or a date with a letter, is refused with "Chybné datum"
// when it is left, the cursor stays in its box and it is never saved; the
// day typed next is.
TEST_F(BankFileCommands, TheFirmsDataTakeOnlyDaysInTheirDateBoxes) {
    struct Case {
        Handover<TfSoub*()> open;
        const char* file;
        int field;
        std::string (*stored)(const std::string& file);
        const char* typed;
    };
    const auto csCreated = [](const std::string& file) { return RecordOf<tCsCompanyData>(file).created.str(); };
    const auto kpcCreated = [](const std::string& file) { return RecordOf<tKpcCompanyData>(file).created.str(); };
    const auto kpcDue = [](const std::string& file) { return RecordOf<tKpcCompanyData>(file).due.str(); };
    for (const Case& c : {Case{handover::kSavingsBankCompanyData, "data/Mzcspuz.dta", 5, csCreated, "300228"},
                          Case{handover::kSavingsBankCompanyData, "data/Mzcspuz.dta", 5, csCreated, "0101x9"},
                          Case{handover::kCsobCompanyData, "data/Mzipuz.dta", 1, kpcCreated, "300228"},
                          Case{handover::kCsobCompanyData, "data/Mzipuz.dta", 3, kpcDue, "310426"}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.typed);
        std::filesystem::remove(dir_ / c.file);
        messages_.clear();
        TfSoub* list = (*Modules().Find(c.open))();
        // To the box from the one below, which takes what is typed in place
        // of what it shows.
        for (int f = 0; f < c.field; ++f) rig_.script.Key(forms::kVkDown);
        rig_.script.Key(forms::kVkUp)
            .Type(c.typed)
            .Key(forms::kVkDown)
            .Then([&] { EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp}); })
            .Wait(20)
            .Type("290228")
            .Key(forms::kVkDown)
            .Key(FunctionKey(2));
        list->EditRecord();
        list->Finish();
        EXPECT_TRUE(rig_.script.Finished());
        EXPECT_EQ(messages_.messages(), std::vector<std::string>{"Chybné datum"_cp});
        ASSERT_TRUE(Exists(c.file));
        EXPECT_EQ(c.stored(Read(c.file)), "290228");
    }
}

// A savings bank's file of a firm whose data were never filled would name
// no account to take the payments from: it is refused and says why.
TEST_F(BankFileCommands, TheSavingsBankFileWantsTheFirmsAccount) {
    WritePendingSavingsBankItem();
    tCsCompanyData f = FirmRecord<tCsCompanyData>(handover::kSavingsBankCompanyData);
    f.created = "150126";
    f.payDay = "12";
    Build(handover::kSavingsBankHeader, handover::kSavingsBankFile, f);
    EXPECT_EQ(messages_.messages(),
              std::vector<std::string>{"Údaje o firmě pro ČS a.s. nejsou vyplněny (chybí číslo účtu firmy), data pro "_cp +
                                       "ČS a.s. nevznikla."_cp});
    EXPECT_FALSE(Exists("data/00000000.00A"));
}

// An item file that does not hold whole items (cut off, or left in the
// shorter layout of a program that kept no variable symbols) is refused,
// naming it: no bank file is made of items read askew, and they stay
// waiting.
TEST_F(BankFileCommands, AnItemFileOfAnotherLayoutIsRefused) {
    tKpcCompanyData h{};
    h.created = "150126";
    h.due = "200126";
    h.assignedFile = "0007";
    h.payerAccount = FitText("19-2000145399", 17);
    tCsCompanyData f{};
    f.accountNumber = "0123456789";
    f.created = "150126";
    f.payDay = "12";
    struct Case {
        const char* file;
        std::size_t oldSize;
        std::function<Result<tBankFile>()> build;
    } const cases[] = {
        {"mzipbz.dta", 51, [&] { return WriteKpcFile(h); }},
        {"mzcspbz.dta", 48, [&] { return WriteSavingsBankFile(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write("data/" + std::string(c.file), std::string(2 * c.oldSize, '0'));
        MarkBankItems(c.file, 385);
        const Result<tBankFile> built = c.build();
        ASSERT_FALSE(built);
        EXPECT_EQ(built.error(), "Soubor "_cp + c.file + " je poškozen (neúplná věta)."_cp);
        EXPECT_EQ(PendingBankItems(c.file), 385);
    }
    EXPECT_FALSE(Exists("data/15010007.KPC"));
    EXPECT_FALSE(Exists("data/01234567.89A"));
}

}  // namespace
}  // namespace zido

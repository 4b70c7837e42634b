// The business partners through their window: a new partner filled from
// the public registers of a small HTTP server of the test (the outside
// client "curl" talks to it on loopback), the numbering of two stations,
// deletion in place, the scrambled storage and its one-time conversion, the
// CSV import and the postal orders as printed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "code_lists_fixture.h"
#include "platform/forms/edit.h"
#include "platform/forms/keys.h"
#include "platform/forms/menu_item.h"
#include "platform/forms/popup_menu.h"
#include "registers/FMA.h"
#include "registers/Org.h"
#include "registers/OrgLookups.h"
#include "registers/PSC.h"
#include "registers/obce.h"
#include "services/common/jobstore.h"
#include "registers/PoukazkA.h"
#include "registers/Staty.h"
#include "services/codepage.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/scramble.h"
#include "services/common/tests/other_station.h"
#include "ui/spool/Spool.h"
#include "services/tests/cat.h"

namespace zido::testing {
namespace {

using namespace forms;

// A small HTTP server on loopback answering the two services with recorded
// answers by IČO: the company records' GET of ".../ekonomicke-subjekty/<IČO>"
// and the VAT-payer records' POST whose body holds "<dic>IČO</dic>".
class RegisterServer {
public:
    RegisterServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listener_, 8);
        socklen_t len = sizeof a;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~RegisterServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    int Port() const { return port_; }
    void Company(const std::string& ico, std::string json) { companies_[ico] = std::move(json); }
    void Payer(const std::string& ico, std::string xml) { payers_[ico] = std::move(xml); }
    int Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            Answer(c);
            ::close(c);
        }
    }
    void Answer(int c) {
        std::string in;
        char buf[4096];
        std::size_t head = std::string::npos;
        std::size_t length = 0;
        for (;;) {
            if (head != std::string::npos && in.size() >= head + 4 + length) break;
            const ssize_t got = ::recv(c, buf, sizeof buf, 0);
            if (got <= 0) return;
            in.append(buf, static_cast<std::size_t>(got));
            if (head == std::string::npos && (head = in.find("\r\n\r\n")) != std::string::npos) {
                const std::size_t at = in.find("Content-Length: ");
                if (at != std::string::npos && at < head) length = std::stoul(in.substr(at + 16));
            }
        }
        {
            std::lock_guard lock(mutex_);
            ++requests_;
        }
        std::string body = "{}";
        const std::string line = in.substr(0, in.find("\r\n"));
        if (line.starts_with("GET ")) {
            const std::string path = line.substr(4, line.find(' ', 4) - 4);
            const std::string ico = path.substr(path.rfind('/') + 1);
            body = companies_.count(ico) ? companies_[ico] : R"({"kod":"NENALEZENO","subKod":"VYSLEDEK_NENALEZEN","popis":"Nenalezeno"})";
        } else {
            const std::size_t at = in.find("<dic>");
            const std::string ico = at == std::string::npos ? "" : in.substr(at + 5, 8);
            body = payers_.count(ico) ? payers_[ico] : Fault();
        }
        const std::string out = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }

public:
    static std::string Fault() {
        return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
               "<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>Chyba</faultstring></soapenv:Fault>"
               "</soapenv:Body></soapenv:Envelope>";
    }
    static std::string PayerAnswer(const std::string& ico, const std::string& unreliable, const std::string& account,
                                   const std::string& bank) {
        return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body>"
               "<StatusNespolehlivyPlatceResponse xmlns=\"http://adis.mfcr.cz/rozhraniCRPDPH/\">"
               "<status statusCode=\"0\" statusText=\"OK\"/><statusPlatceDPH dic=\"" +
               ico + "\" nespolehlivyPlatce=\"" + unreliable +
               "\" cisloFu=\"004\"><zverejneneUcty><ucet datumZverejneni=\"2013-04-01\"><standardniUcet cislo=\"" +
               account + "\" kodBanky=\"" + bank +
               "\"/></ucet></zverejneneUcty></statusPlatceDPH></StatusNespolehlivyPlatceResponse></soapenv:Body>"
               "</soapenv:Envelope>";
    }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    int requests_ = 0;
    std::map<std::string, std::string> companies_, payers_;
};

// A company of the records as the service gives it, on one line (texts in
// UTF-8, the house number and postal code as JSON numbers).
std::string CompanyJson(const std::string& ico, const std::string& name, const std::string& street, int house,
                        const std::string& town, int psc) {
    return "{\"ico\":\"" + ico + "\",\"obchodniJmeno\":\"" + Cp1250ToUtf8(name) +
           "\",\"sidlo\":{\"kodStatu\":\"CZ\",\"nazevStatu\":\"" + Cp1250ToUtf8("Česká republika"_cp) +
           "\",\"nazevObce\":\"" + Cp1250ToUtf8(town) + "\",\"nazevUlice\":\"" + Cp1250ToUtf8(street) +
           "\",\"cisloDomovni\":" + std::to_string(house) + ",\"psc\":" + std::to_string(psc) +
           "},\"financniUrad\":\"004\",\"dic\":\"CZ" + ico + "\",\"icoId\":\"" + ico + "\"}";
}

tPartner Partner(int number, const std::string& name, const std::string& note1 = "") {
    tPartner r = BlankPartner();
    r.number = static_cast<std::uint16_t>(number);
    r.invoiceTo = r.number;
    r.adr1 = Padded(name, 30);
    r.adr3 = Padded("Dlouhá 5"_cp, 30);
    r.adr4 = Padded("Brno", 30);
    r.adr5 = Padded("Česko"_cp, 30);
    r.postalCode = "60200";
    r.orderNo = Padded("OBJ 7", 12);
    r.note1 = Padded(note1, 50);
    r.bankCode = "0800";
    return r;
}

class Partners : public CodeListTest {
protected:
    void SetUp() override {
        CodeListTest::SetUp();
        SetScrambleKey(BuildScrambleKey());
    }
    void TearDown() override {
        SetScrambleSwitch(false);
        CodeListTest::TearDown();
    }
    void Services(int port) {
        const std::string host = "http://127.0.0.1:" + std::to_string(port);
        Write("ARES/ARES.PAR", "REJSTRIK : " + host + "\r\nDPH : " + host +
                                   "\r\nDPHNS : http://adis.mfcr.cz/rozhraniCRPDPH/\r\n");
        ResetKeyFiles();
    }
    std::vector<tPartner> Stored() const { return ReadList<tPartner>("org.dta"); }
    // F4 in the list, the IČO typed and left, F2.
    void AddByIco(const std::string& ico) {
        rig.script.Key(FunctionKey(4)).Wait(20).Key(kVkDown).Type(ico).Key(kVkDown).Key(FunctionKey(2));
    }
    // F4, the name typed, F2.
    void AddByName(ScriptFrontEnd& script, const std::string& name) {
        script.Key(FunctionKey(4)).Wait(20).Key(kVkDown).Key(kVkDown).Key(kVkDown).Type(name).Key(kVkDown).Key(
            FunctionKey(2));
    }
};

TEST(PartnerIco, OnlyEightDigitsWithTheirCheckDigit) {
    for (const char* good : {"27074358", "25596641", "00006947", "45274649"}) EXPECT_TRUE(ValidIco(good)) << good;
    for (const char* bad : {"27074359", "2707435", "270743580", "2707435a", "", "1;rm -rf", "27074358 "})
        EXPECT_FALSE(ValidIco(bad)) << bad;
}

// The answers in the forms the registry services give them: a comma ends
// a value, a missing house number leaves the street's blank, a fault leaves
// the reliability unknown, an account not first in its element is not taken.
TEST(PartnerIco, AnswersAreReadAsTheServicesGiveThem) {
    const CompanyParse a = ParseCompanyAnswer(
        R"({"obchodniJmeno":"Beta, a.s.","sidlo":{"nazevUlice":"Nova","psc":"11000","x":1},"dic":"CZ1","y":2})");
    EXPECT_EQ(a.answer.name, "Beta");
    EXPECT_EQ(a.answer.street, "Nova ");
    EXPECT_EQ(a.answer.postalCode, "\"11000\"");
    EXPECT_EQ(a.answer.dic, "CZ1");
    EXPECT_EQ(ParseCompanyAnswer(R"({"kod":"CHYBA","subKod":"VSTUP","popis":"x"})").error, "\"VSTUP\"");
    EXPECT_EQ(ParseVatPayerAnswer(RegisterServer::Fault()).reliability, PayerReliability::Unknown);
    EXPECT_EQ(ParseVatPayerAnswer(R"(<s nespolehlivyPlatce="NENALEZEN"/>)").reliability, PayerReliability::Reliable);
    EXPECT_EQ(ParseVatPayerAnswer(R"(<s nespolehlivyPlatce=""/>)").reliability, PayerReliability::Unreliable);
    const VatPayerAnswer p = ParseVatPayerAnswer(R"(<u><standardniUcet predcisli="19" cislo="2000145399" kodBanky="0800"/></u>)");
    EXPECT_EQ(p.account, "");
    EXPECT_EQ(p.bankCode, "0800");
}

TEST_F(Partners, ANewPartnerIsFilledFromTheRegisters) {
    RegisterServer server;
    Services(server.Port());
    server.Company("27074358", CompanyJson("27074358", "Alfa Stavby s.r.o.", "Budějovická"_cp, 778, "Praha", 14000));
    server.Payer("27074358", RegisterServer::PayerAnswer("27074358", "NE", "1234567004", "0100"));
    server.Company("25596641", CompanyJson("25596641", "Gama Obchod a.s.", "Dlouhá"_cp, 12, "Brno", 60200));
    server.Payer("25596641", RegisterServer::PayerAnswer("25596641", "ANO", "2500000006", "2010"));
    // 00006947: no company, and the VAT service answers with a fault.
    WriteList<tPartner>("org.dta", {});
    fOrg().OpenList();
    AddByIco("27074358");
    AddByIco("25596641");
    AddByIco("00006947");
    // A wrong IČO asks nothing of the services.
    rig.script.Then([&] { EXPECT_EQ(server.Requests(), 6); });
    AddByIco("27074359");
    rig.script.Then([&] { EXPECT_EQ(server.Requests(), 6); }).Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"\"VYSLEDEK_NENALEZEN\"", std::string(kWrongIco)}));
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(int{p[0].number}, 1);
    EXPECT_EQ(int{p[0].invoiceTo}, 1);
    EXPECT_EQ(CutBlanks(p[0].adr1.view()), "Alfa Stavby s.r.o.");
    EXPECT_EQ(CutBlanks(p[0].adr3.view()), "Budějovická 778"_cp);
    EXPECT_EQ(CutBlanks(p[0].adr4.view()), "Praha");
    EXPECT_EQ(p[0].postalCode.str(), "14000");
    EXPECT_EQ(CutBlanks(p[0].adr5.view()), "Česká republika"_cp);
    EXPECT_EQ(CutBlanks(p[0].dic.view()), "CZ27074358");
    EXPECT_EQ(p[0].taxOffice.str(), "004");
    EXPECT_EQ(p[0].bankCode.str(), "0100");
    EXPECT_EQ(CutBlanks(p[0].account.view()), "1234567004");
    EXPECT_EQ(CutBlanks(p[0].note3.view()), "");
    // The unreliable payer is marked.
    EXPECT_EQ(CutBlanks(p[1].adr1.view()), "Gama Obchod a.s.");
    EXPECT_EQ(CutBlanks(p[1].note3.view()), std::string(kUnreliablePayer));
    // Nothing found, a fault: nothing filled, the state unknown.
    EXPECT_EQ(int{p[2].number}, 3);
    EXPECT_EQ(CutBlanks(p[2].adr1.view()), "");
    EXPECT_EQ(CutBlanks(p[2].note3.view()), "");
    EXPECT_EQ(p[3].ico.str(), "27074359");
}

// A fault of the VAT service leaves the partner's mark as it was; a
// register that does not answer shows "Chyba spojení" for each look-up and
// changes nothing.
TEST_F(Partners, AFailedLookupChangesNothing) {
    RegisterServer server;
    Services(server.Port());
    tPartner marked = BlankPartner();
    marked.number = 1;
    marked.note3 = Padded(std::string(kUnreliablePayer), 50);
    WriteList<tPartner>("org.dta", {marked, marked});
    fOrg().OpenList();
    rig.script.Key(kVkHome).Key(' ').Wait(20).Key(kVkDown).Type("00006947").Key(kVkDown).Key(FunctionKey(2));
    rig.script.Then([&] {
        // No server on the port any more.
        Services(1);
    });
    rig.script.Key(kVkDown).Key(' ').Wait(20).Key(kVkDown).Type("27074358").Key(kVkDown).Key(FunctionKey(2));
    rig.script.Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{"\"VYSLEDEK_NENALEZEN\"", std::string(kNoConnection),
                                                              std::string(kNoConnection)}));
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 2u);
    for (const tPartner& r : p) {
        EXPECT_EQ(CutBlanks(r.note3.view()), std::string(kUnreliablePayer));
        EXPECT_EQ(CutBlanks(r.adr1.view()), "");
    }
}

// The switch "Používat ARRES" off, or a name typed already: leaving the IČO
// asks nothing of the registers.
TEST_F(Partners, NoLookupWhenSwitchedOffOrNamed) {
    RegisterServer server;
    Services(server.Port());
    server.Company("27074358", CompanyJson("27074358", "Alfa", "Nova", 1, "Praha", 14000));
    tPartner named = BlankPartner();
    named.number = 1;
    named.adr1 = Padded("Vlastni", 30);
    WriteList<tPartner>("org.dta", {named});
    fOrg().OpenList();
    rig.script.Key(kVkHome).Key(' ').Wait(20).Key(kVkDown).Type("27074358").Key(kVkDown).Key(FunctionKey(2));
    rig.script.Key(kVkEscape);
    fOrg().ShowModal();
    rig.script.Key('N');
    fOrg().AskLookups();
    EXPECT_FALSE(LookupsOn());
    AddByIco("27074358");
    rig.script.Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(CutBlanks(Stored()[0].adr1.view()), "Vlastni");
    EXPECT_EQ(CutBlanks(Stored()[1].adr1.view()), "");
    rig.script.Key('A');
    fOrg().AskLookups();
    EXPECT_TRUE(LookupsOn());
}

// Station 02 is a process of its own. A partner it adds while this station
// has the list open is counted: this station's new partner gets the next
// number. While this station numbers a partner, station 02's import waits
// for the numbering and then takes the number after it.
TEST_F(Partners, TwoStationsNeverShareANumber) {
    WriteList<tPartner>("org.dta", {Partner(1, "Prvni")});
    fOrg().OpenList();
    ASSERT_EQ(fOrg().GetRowCount(), 1);
    auto adds = [this](const std::string& name, int number) {
        return [this, name, number] {
            TfOrg other;
            other.OpenList();
            AddByName(rig.script, name);
            rig.script.Key(kVkEscape);
            other.ShowModal();
            other.Finish();
            const std::vector<tPartner> p = Stored();
            const auto at = static_cast<std::size_t>(number - 1);
            return p.size() > at && p[at].number == number && CutBlanks(p[at].adr1.view()) == name ? 0 : 1;
        };
    };
    EXPECT_EQ(RunAsStation02(adds("Druha", 2)), 0);
    Write("ctvrta.csv", ";;;;;;;;;Ctvrta;\n");
    int waiting = -1;
    rig.script.Key(FunctionKey(4)).Wait(20).Key(kVkDown).Key(kVkDown).Key(kVkDown).Type("Treti");
    // The edit window is open: this station holds the numbering.
    rig.script.Then([&] {
        // Station 02 imports a partner meanwhile (outside any window: this
        // process is inside its edit window).
        waiting = StartAsStation02([this] {
            TfOrg other;
            other.OpenList();
            const PartnerImport imported = other.ImportCsv("ctvrta.csv");
            other.Finish();
            const std::vector<tPartner> p = Stored();
            return imported.added == 1 && p.size() == 4 && p[3].number == 4 && CutBlanks(p[3].adr1.view()) == "Ctvrta"
                       ? 0
                       : 1;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(Stored().size(), 2u);
    });
    rig.script.Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_EQ(WaitForStation(waiting), 0);
    EXPECT_TRUE(rig.script.Finished());
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(int{p[static_cast<std::size_t>(i)].number}, i + 1);
    EXPECT_EQ(CutBlanks(p[2].adr1.view()), "Treti");
    EXPECT_EQ(Locks(), std::vector<std::string>{});
}

TEST_F(Partners, ADeletedPartnerKeepsItsNumberAndPlace) {
    WriteList<tPartner>("org.dta", {Partner(1, "Prvni"), Partner(2, "Druha"), Partner(3, "  skryta")});
    fOrg().OpenList();
    // No: nothing happens; yes: the last partner is blanked in its place.
    rig.script.Key(kVkEnd).Key(kVkUp).Key(FunctionKey(8)).Key('N').Key(FunctionKey(8)).Key('A').Then([&] {
        // A name beginning with two blanks shows as a blank record.
        fOrg().ReadRow(3);
        tPartner shown;
        std::memcpy(&shown, fOrg().DisplayBuffer().data(), sizeof shown);
        EXPECT_EQ(int{shown.number}, 3);
        EXPECT_EQ(CutBlanks(shown.adr1.view()), "");
    });
    rig.script.Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(CutBlanks(p[0].adr1.view()), "Prvni");
    EXPECT_EQ(int{p[1].number}, 2);
    EXPECT_EQ(CutBlanks(p[1].adr1.view()), "");
    EXPECT_EQ(p[1].bankCode.str(), "    ");
    // F7 begins the note file of the partner.
    fOrg().OpenList();
    rig.script.Key(kVkHome).Key(FunctionKey(7)).Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    const std::vector<std::string> note = ReportLines(Read("data/POZNAMKY/ORG00001.txt"));
    ASSERT_GE(note.size(), 2u);
    EXPECT_EQ(note[0], "    1 Prvni");
    EXPECT_EQ(note[1], std::string(34, '*'));
}

// Column 5 shows the town and column 7 the second name line: a click on
// either sorts by what it shows; column 1 is the natural order.
TEST_F(Partners, SortedByTheColumnShown) {
    std::vector<tPartner> list = {Partner(1, "A"), Partner(2, "B"), Partner(3, "C")};
    const std::string towns[] = {"Znojmo", "Aš"_cp, "Cheb"};
    const char* second[] = {"b", "c", "a"};
    for (int i = 0; i < 3; ++i) {
        list[static_cast<std::size_t>(i)].adr4 = Padded(towns[i], 30);
        list[static_cast<std::size_t>(i)].adr2 = Padded(second[i], 30);
    }
    WriteList<tPartner>("org.dta", list);
    fOrg().OpenList();
    EXPECT_EQ(CutBlanks(fOrg().FieldLabel(5)), ">Adr4-město"_cp);
    EXPECT_EQ(CutBlanks(fOrg().FieldLabel(7)), "Adr2-jméno"_cp);
    auto order = [] {
        std::vector<int> records;
        for (int row = 1; row <= 3; ++row) records.push_back(fOrg().RowToRecord(row));
        return records;
    };
    fOrg().SortByColumn(5);
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1}));
    fOrg().SortByColumn(7);
    EXPECT_EQ(order(), (std::vector<int>{3, 1, 2}));
    fOrg().Finish();
}

// An action on the marked partners acts on those marked whatever order the
// list shows: sorted by the town column, the first row shows Beta (Aš).
TEST_F(Partners, AnActionOnTheMarkedActsOnTheMarkedPartnerInEitherOrder) {
    enum class Action { kDelete, kEncrypt, kKeepOnly };
    struct Case {
        const char* name;
        bool byTown;
        Action action;
        int marked;  // the partner the first row shows
    };
    const Case cases[] = {
        {"F8 in the file's order", false, Action::kDelete, 1},
        {"F8 sorted by town", true, Action::kDelete, 2},
        {"encrypting sorted by town", true, Action::kEncrypt, 2},
        {"keeping the marked sorted by town", true, Action::kKeepOnly, 2},
    };
    const std::string names[] = {"Alfa", "Beta", "Gama"};
    const std::string towns[] = {"Znojmo", "Aš"_cp, "Cheb"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<tPartner> list;
        for (int i = 0; i < 3; ++i) {
            list.push_back(Partner(i + 1, names[i]));
            list.back().adr4 = Padded(towns[i], 30);
        }
        WriteList<tPartner>("org.dta", list);
        fOrg().OpenList();
        if (c.byTown) rig.script.Then([] { fOrg().SortByColumn(5); });
        rig.script.Key(kVkHome).Key(kVkInsert);
        if (c.action == Action::kDelete) rig.script.Key(FunctionKey(8)).Key('A');
        if (c.action == Action::kEncrypt) rig.script.Then([] { fOrg().EncryptMarked(); });
        if (c.action == Action::kKeepOnly) rig.script.Then([] { fOrg().KeepMarkedOnly(); });
        rig.script.Key(kVkEscape);
        fOrg().ShowModal();
        fOrg().Finish();
        EXPECT_TRUE(rig.script.Finished()) << rig.script.ItemsLeft();
        const std::vector<tPartner> p = Stored();
        if (c.action == Action::kKeepOnly) {
            ASSERT_EQ(p.size(), 1u);
            EXPECT_EQ(CutBlanks(p[0].adr1.view()), names[c.marked - 1]);
            continue;
        }
        ASSERT_EQ(p.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const bool acted = i + 1 == c.marked;
            const std::string stored = CutBlanks(p[static_cast<std::size_t>(i)].adr1.view());
            if (c.action == Action::kDelete) {
                EXPECT_EQ(stored, acted ? "" : names[i]) << i + 1;
            } else {
                EXPECT_EQ(stored == names[i], !acted) << i + 1;
            }
        }
    }
}

// With scrambling on, the eight personal fields are stored scrambled and the
// rest plain; the conversion of the data folder scrambles the file once.
TEST_F(Partners, ScrambledStorageAndItsOneConversion) {
    const tPartner plain = Partner(1, "Prvni s.r.o.");
    WriteList<tPartner>("org.dta", {plain, Partner(2, "Druha")});
    ScopedModules modules;
    InstallPartners();
    const auto& convert = *Modules().Find(handover::kPartnerScrambling);
    convert("org.dta");
    convert("org.dta");
    const std::vector<tPartner> once = Stored();
    ASSERT_EQ(once.size(), 2u);
    EXPECT_NE(once[0].adr1.str(), plain.adr1.str());
    EXPECT_EQ(UnscrambleText(once[0].adr1.view(), ScrambleKey()), plain.adr1.str());
    EXPECT_EQ(int{once[0].number}, 1);
    EXPECT_EQ(once[0].postalCode.str(), "60200");
    EXPECT_EQ(once[0].adr3.str(), ScrambleText(plain.adr3.view(), ScrambleKey()));
    EXPECT_EQ(once[0].adr5.str(), plain.adr5.str());
    EXPECT_TRUE(AlreadyScrambled("org.dta"));
    // The window reads them plain while the switch is on.
    SetScrambleSwitch(true);
    fOrg().OpenList();
    fOrg().ReadRecord(1);
    EXPECT_EQ(fOrg().Partner().adr1.str(), plain.adr1.str());
    EXPECT_EQ(fOrg().Partner().ico.str(), plain.ico.str());
    // "Šifruj označené" scrambles a marked row once more, "Dešifruj
    // označené" takes one layer off; the rows are unmarked.
    fOrg().MarkShownRow(ShownRow(1));
    fOrg().EncryptMarked();
    EXPECT_FALSE(fOrg().IsShownRowMarked(ShownRow(1)));
    const std::string& key = ScrambleKey();
    EXPECT_EQ(Stored()[0].adr1.str(), ScrambleText(ScrambleText(plain.adr1.view(), key), key));
    EXPECT_EQ(Stored()[1].adr1.str(), once[1].adr1.str());
    fOrg().MarkShownRow(ShownRow(1));
    fOrg().DecryptMarked();
    EXPECT_EQ(Stored()[0].adr1.str(), once[0].adr1.str());
    EXPECT_TRUE(ScrambleSwitch());
    fOrg().Finish();
    // A plain record among the scrambled ones is repaired; the others stay.
    std::vector<tPartner> mixed = Stored();
    mixed[1] = Partner(2, "Druha");
    mixed[1].ico = "25596641";
    WriteList<tPartner>("org.dta", mixed);
    fOrg().OpenList();
    fOrg().RepairMixedRecords(1, 2);
    fOrg().Finish();
    const std::vector<tPartner> repaired = Stored();
    EXPECT_EQ(repaired[0].adr1.str(), once[0].adr1.str());
    EXPECT_EQ(repaired[1].ico.str(), ScrambleText("25596641", ScrambleKey()));
    EXPECT_EQ(repaired[1].adr1.str(), ScrambleText(Padded("Druha", 30), ScrambleKey()));
}

TEST_F(Partners, CsvImport) {
    WriteList<tPartner>("org.dta", {Partner(1, "Prvni")});
    struct Case {
        const char* what;
        std::string content;
        int added;
    };
    // "Š" in code page 852 is 0xE6.
    const std::string good = "27074358;CZ27074358;x;x;x;x;x;clen;1234.50;Alfa;Stavby;Dlouh\xA0;12;\xE6umperk;787 01\r\n"
                             "25596641;;x;x;x;x;x;;;Beta;;;;Brno;602 00\n";
    const Case cases[] = {
        {"good", good, 2},
        {"empty", "", 0},
        // A short line leaves "***" where its fields did not reach; a last
        // line without its line end is not taken.
        {"damaged", "00006947;;x;x;x;x;x;;;Kratka\nposledni;bez;konce", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(std::string(c.what) + ".csv", c.content);
        fOrg().OpenList();
        const PartnerImport result = fOrg().ImportCsv(std::string(c.what) + ".csv");
        fOrg().Finish();
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(result.added, c.added);
    }
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(int{p[1].number}, 2);
    EXPECT_EQ(p[1].ico.str(), "27074358");
    EXPECT_EQ(CutBlanks(p[1].adr1.view()), "Alfa Stavby");
    EXPECT_EQ(CutBlanks(p[1].adr3.view()), "Dlouhá 12"_cp);
    EXPECT_EQ(CutBlanks(p[1].adr4.view()), "Šumperk"_cp);
    EXPECT_EQ(p[1].postalCode.str(), "78701");
    EXPECT_EQ(CutBlanks(p[1].note1.view()), "1234.50");
    EXPECT_EQ(CutBlanks(p[1].note2.view()), "clen");
    EXPECT_EQ(int{p[2].number}, 3);
    EXPECT_EQ(CutBlanks(p[2].adr1.view()), "Beta");
    EXPECT_EQ(int{p[3].number}, 4);
    EXPECT_EQ(CutBlanks(p[3].adr1.view()), "Kratka ***");
    EXPECT_EQ(CutBlanks(p[3].adr4.view()), "***");
    EXPECT_EQ(p[3].postalCode.str(), "***  ");
    // A file that is not there adds nothing and says why.
    fOrg().OpenList();
    EXPECT_NE(fOrg().ImportCsv("chybi.csv").error, 0);
    fOrg().Finish();
    EXPECT_EQ(Stored().size(), 4u);
}

// Enter on the postal code and the state picks from their lists; a list
// left with Esc leaves the field as typed. A new record of a list starts
// from its blank record.
TEST_F(Partners, PostalCodeAndStateFromThePickLists) {
    tPostalCode a{}, b{};
    a.code = "60200";
    a.town = Padded("Brno", 50);
    b.code = "78701";
    b.town = Padded("Šumperk"_cp, 50);
    a.office = b.office = a.district = b.district = std::string(50, ' ');
    Write("2/PSC.dta", std::string(reinterpret_cast<const char*>(&a), sizeof a) +
                           std::string(reinterpret_cast<const char*>(&b), sizeof b));
    tState cz{};
    cz.code = "CZ   ";
    cz.name = Padded("Česká republika"_cp, 30);
    WriteList<tState>("Staty.dta", {cz});
    WriteList<tPartner>("org.dta", {});
    fOrg().OpenList();
    rig.script.Key(FunctionKey(4)).Wait(20);
    for (int i = 0; i < 7; ++i) rig.script.Key(kVkDown);
    // PSČ: the second code chosen.
    rig.script.Key(kVkReturn)
        .Then([&] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fpsc");
        })
        .Key(kVkEnd)
        .Key(kVkReturn);
    // The state typed, the list left with Esc: the typed state stays.
    // Enter moves on to the state.
    rig.script.Type("Slovensko")
        .Key(kVkReturn)
        .Then([&] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fStaty");
        })
        .Key(kVkEscape);
    rig.script.Key(FunctionKey(2)).Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].postalCode.str(), "78701");
    EXPECT_EQ(CutBlanks(Stored()[0].adr5.view()), "Slovensko");
    // A state added in its list starts blank: code of five blanks.
    fStaty().OpenList();
    rig.script.Key(FunctionKey(4)).Wait(20).Key(kVkDown).Type("Polsko").Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape);
    fStaty().ShowModal();
    fStaty().Finish();
    const std::vector<tState> states = ReadList<tState>("Staty.dta");
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].code.str(), "     ");
    EXPECT_EQ(CutBlanks(states[1].name.view()), "Polsko");
    // "Opis" of the states.
    fStaty().OpenList();
    fStaty().PrintList();
    fStaty().Finish();
    const std::string listing = Read("CI_OPIS.TXT");
    EXPECT_NE(listing.find("Seznam států"_cp), std::string::npos);
    EXPECT_NE(listing.find("Polsko"), std::string::npos);
}

// "Opis LV": the members' listing of the partners with a name.
TEST_F(Partners, MemberListing) {
    tPartner a = Partner(1, "Alfa", "x"), b = Partner(2, "Beta"), c = Partner(3, "");
    a.note2 = Padded("N", 50);
    WriteList<tPartner>("org.dta", {a, b, c});
    fOrg().OpenList();
    fOrg().ListMembers();
    fOrg().Finish();
    const std::vector<std::string> lines = ReportLines(Read("SEZNAM.TXT"));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "");
    EXPECT_NE(lines[1].find("Seznam"), std::string::npos);
    EXPECT_NE(lines[1].find("List:  1"), std::string::npos);
    EXPECT_EQ(lines[3], " osč.      r.č.        Jméno                         výplata_ne    není_člen"_cp);
    EXPECT_EQ(lines[5], "    1                  Alfa                                 x          N");
    EXPECT_EQ(lines[6], "    2                  Beta");
    EXPECT_EQ(lines[7], "Počet celkem:    2     Počet členů:    1"_cp);
}

// The service actions on the open file, and the menu that offers them only
// after Ctrl + right click.
TEST_F(Partners, ServiceActions) {
    std::vector<tPartner> start;
    for (int i = 1; i <= 3; ++i) start.push_back(Partner(i, "Firma " + std::to_string(i)));
    start[0].dic = Padded("123-45678901", 16);
    start[1].dic = Padded("8001011234/", 16);
    start[2].discount = Real48(5.5L);
    start[2].ownAccount = 2;
    start[1].number = 7;
    WriteList<tPartner>("org.dta", start);
    fOrg().OpenList();
    auto enabled = [] {
        std::vector<std::string> names;
        for (forms::MenuItem* item : fOrg().Menu().Items())
            if (item->Enabled()) names.push_back(item->Name());
        return names;
    };
    EXPECT_EQ(enabled(), std::vector<std::string>{"mARRES1"});
    fOrg().GridCtrlRightClick();
    EXPECT_EQ(enabled().size(), fOrg().Menu().Items().size() - 1);  // not A1
    fOrg().RecodeVatNumbers();
    fOrg().RenumberAll();
    fOrg().TurnDiscounts();
    fOrg().ClearOwnAccounts();
    std::vector<tPartner> p = Stored();
    EXPECT_EQ(p[0].dic.str(), "CZ45678901      ");
    EXPECT_EQ(p[1].dic.str(), Padded("SK8001011234", 16));
    EXPECT_EQ(int{p[1].number}, 2);
    EXPECT_EQ(double(p[2].discount.value()), -5.5);
    EXPECT_EQ(int{p[2].ownAccount}, 0);
    // Blanked in place with its position as number; compaction without
    // marks changes nothing, with marks keeps those.
    fOrg().MarkShownRow(ShownRow(2));
    fOrg().BlankMarked();
    fOrg().KeepMarkedOnly();
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_EQ(CutBlanks(Stored()[1].adr1.view()), "");
    EXPECT_EQ(int{Stored()[1].number}, 2);
    fOrg().MarkShownRow(ShownRow(1));
    fOrg().MarkShownRow(ShownRow(3));
    fOrg().KeepMarkedOnly();
    p = Stored();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(fOrg().GetRowCount(), 2);
    EXPECT_EQ(CutBlanks(p[1].adr1.view()), "Firma 3");
    EXPECT_EQ(int{p[1].number}, 3);
    fOrg().Finish();
    // 90 addresses fill one file and leave an empty second one.
    std::vector<tPartner> mailed;
    for (int i = 1; i <= 91; ++i) {
        tPartner r = Partner(i, "F");
        if (i <= 90) r.email = Padded(Cat("a", i, " @x.cz"), 40);
        mailed.push_back(r);
    }
    WriteList<tPartner>("org.dta", mailed);
    fOrg().OpenList();
    fOrg().WriteMailAddresses();
    fOrg().Finish();
    const std::string first = Read("Maily0.txt");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 90);
    EXPECT_EQ(first.substr(0, 9), "a1@x.cz\r\n");
    EXPECT_TRUE(Exists("Maily1.txt"));
    EXPECT_EQ(Read("Maily1.txt"), "");
}

// The postal orders of amounts in every word form (one word line or two,
// millions): the words on their lines as the PDF's text, and the own
// account from the own-firm data.
TEST_F(Partners, PostalOrdersCarryTheAmountInWords) {
    tOwnFirm firm{};
    firm.account = Padded("19-2000145399", 19);
    firm.bankCode = "0800";
    WriteList<tOwnFirm>("fmw01.dta", {firm});
    struct Case {
        const char* amount;
        std::string line1, line2, crowns, hundredths;
    };
    const Case cases[] = {
        {"1234.50", "jedentisíc"_cp, "dvěstětřicetčtyřikorun"_cp, "1234", "50"},
        {"2", std::string(40, '*'), "dvěkoruny"_cp, "2", "00"},
        {"21", std::string(40, '*'), "dvacetjednakorun", "21", "00"},
        {"1500000", std::string(40, '*'), "jedenmiliónpětsettisíc"_cp, "1500000", "00"},
        {"2000002", std::string(40, '*'), "dvamiliónůdvěkoruny"_cp, "2000002", "00"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        fPoukazkA().Print(Partner(1, "Alfa", c.amount));
        EXPECT_EQ(fPoukazkA().Box("hEdit1").Text(), c.crowns);
        EXPECT_EQ(fPoukazkA().Box("hEdit2").Text(), c.hundredths);
        EXPECT_EQ(fPoukazkA().Box("hEdit10").Text(), std::string(8 - c.crowns.size(), '=') + c.crowns);
        EXPECT_EQ(fPoukazkA().Box("hPredc").Text(), "000019");
        EXPECT_EQ(fPoukazkA().Box("hUcet").Text(), "2000145399");
        EXPECT_EQ(fPoukazkA().Box("hBK").Text(), "0800");
        EXPECT_EQ(fPoukazkA().Box("hEdit11").Text(), "OBJ7");
        const std::string pdf = ++n == 1 ? "fPoukazkA.pdf" : "fPoukazkA_" + std::to_string(n) + ".pdf";
        ASSERT_TRUE(Exists(pdf));
        const std::string text = (dir_ / "text.txt").string();
        ASSERT_EQ(std::system(("pdftotext -raw " + (dir_ / pdf).string() + " " + text).c_str()), 0);
        const std::string printed = Read("text.txt");
        EXPECT_NE(printed.find(Cp1250ToUtf8(c.line1)), std::string::npos) << printed;
        EXPECT_NE(printed.find(Cp1250ToUtf8(c.line2)), std::string::npos) << printed;
        EXPECT_NE(printed.find("Alfa"), std::string::npos);
    }
}

// The DOS customer file: record i over partner i or appended, the texts
// from the Kamenický code page, the postal code out of the town's text.
TEST_F(Partners, DosCustomersImported) {
    WriteList<tPartner>("org.dta", {Partner(1, "Stara")});
    auto put = [](std::string& record, std::size_t at, const std::string& text) {
        record[at] = static_cast<char>(text.size());
        record.replace(at + 1, text.size(), text);
    };
    std::string file;
    for (const char* name : {"Ra\x87ice", "Nova"}) {
        std::string r(309, '\0');
        put(r, 0, name);
        put(r, 31, "Dlouha 5");
        put(r, 62, "602 00 Brno");
        put(r, 155, "19-2000145399");
        put(r, 181, "0800");
        put(r, 217, "27074358");
        file += r;
    }
    Write("data/odber.mps", file);
    fOrg().OpenList();
    EXPECT_EQ(fOrg().ImportDosCustomers(), 0);
    fOrg().Finish();
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(CutBlanks(p[0].adr1.view()), "Račice"_cp);
    EXPECT_EQ(CutBlanks(p[1].adr1.view()), "Nova");
    EXPECT_EQ(int{p[1].number}, 2);
    EXPECT_EQ(p[1].postalCode.str(), "60200");
    EXPECT_EQ(CutBlanks(p[1].adr4.view()), "Brno");
    EXPECT_EQ(p[1].ico.str(), "27074358");
    EXPECT_EQ(p[1].bankCode.str(), "0800");
    // No file: its error, nothing changed.
    std::filesystem::remove(dir_ / "data/odber.mps");
    fOrg().OpenList();
    EXPECT_NE(fOrg().ImportDosCustomers(), 0);
    fOrg().Finish();
    EXPECT_EQ(Stored().size(), 2u);
}

// The customer "KAVUR": Enter on the postal code picks the municipality,
// which gives the town, the postal code and the ZUJ number.
TEST_F(Partners, MunicipalityForTheCustomerKavur) {
    JobSet("ZAK1", "Kavur");
    tMunicipalityDetail a{}, b{};
    for (tMunicipalityDetail* m : {&a, &b}) {
        m->ico = "00000000";
        m->orp = "    ";
        m->district = Padded("", 20);
        m->reserve = Padded("", 30);
    }
    a.name = Padded("Brno", 30);
    a.plainName = Padded("BRNO", 30);
    a.postalCode = "60200";
    a.zuj = Padded("582786", 12);
    b.name = Padded("Šumperk"_cp, 30);
    b.plainName = Padded("SUMPERK", 30);
    b.postalCode = "78701";
    b.zuj = Padded("523704", 12);
    WriteList<tMunicipalityDetail>("obce.dta", {a, b});
    WriteList<tPartner>("org.dta", {});
    fOrg().OpenList();
    EXPECT_EQ(CutBlanks(fOrg().FieldLabel(10)), "Provoz");
    rig.script.Key(FunctionKey(4)).Wait(20);
    for (int i = 0; i < 7; ++i) rig.script.Key(kVkDown);
    rig.script.Key(kVkReturn)
        .Then([&] {
            ASSERT_NE(rig.app.ActiveForm(), nullptr);
            EXPECT_EQ(rig.app.ActiveForm()->Name(), "fObce");
        })
        .Key(kVkEnd)
        .Key(kVkReturn)
        .Key(FunctionKey(2))
        .Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(Stored()[0].postalCode.str(), "78701");
    EXPECT_EQ(CutBlanks(Stored()[0].adr4.view()), "Šumperk"_cp);
    EXPECT_EQ(CutBlanks(Stored()[0].orderNo.view()), "523704");

    // F5 rewrites the Czech partners from the municipalities, by the town
    // without diacritics, digits and blanks, else by the postal code.
    tPartner city = Partner(2, "Mesto Brno");
    city.adr4 = Padded("Brno 2", 30);
    city.postalCode = "99999";
    city.ico = "        ";
    city.orderNo = Padded("", 12);
    tPartner byCode = Partner(3, "Firma");
    byCode.adr4 = Padded("Sumperk-mesto", 30);
    byCode.postalCode = "78701";
    byCode.dic = Padded("cz25596641", 16);
    tPartner lost = Partner(4, "Ztracena");
    lost.adr4 = Padded("Neznamo", 30);
    lost.postalCode = "11111";
    tPartner slovak = Partner(5, "Slovak");
    slovak.adr4 = Padded("Brno", 30);
    slovak.postalCode = "81101";
    slovak.dic = Padded("SK2020", 16);
    WriteList<tPartner>("org.dta", {Stored()[0], city, byCode, lost, slovak});
    fOrg().OpenList();
    rig.script.Key(FunctionKey(5)).Key('A').Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_TRUE(Exists("data/org.old"));
    const std::vector<tPartner> p = Stored();
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[1].postalCode.str(), "60200");
    EXPECT_EQ(CutBlanks(p[1].orderNo.view()), "582786");
    EXPECT_EQ(p[1].ico.str(), "00000000");
    EXPECT_EQ(p[2].postalCode.str(), "78701");
    EXPECT_EQ(CutBlanks(p[2].orderNo.view()), "OBJ 7");
    EXPECT_EQ(p[3].postalCode.str(), "11111");
    EXPECT_EQ(p[4].postalCode.str(), "81101");
    const std::vector<std::string> report = ReportLines(Read("PSC-ZUJ.TXT"));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], "    4:Neznamo                       nenalezeno v souboru obce.dta");
}

// "Tisk Poukazek": the calibration asked once, then an order for every
// marked partner, unmarked; the calibration left with Esc writes the
// offsets back unchanged.
TEST_F(Partners, PostalOrdersOfTheMarkedPartners) {
    WriteList<tOwnFirm>("fmw01.dta", {tOwnFirm{}});
    WriteList<tPartner>("org.dta", {Partner(1, "Alfa", "100"), Partner(2, "Beta", "200"), Partner(3, "Gama", "300")});
    fOrg().OpenList();
    fOrg().MarkShownRow(ShownRow(1));
    fOrg().MarkShownRow(ShownRow(3));
    rig.script.Type("12").Key(kVkDown).Type("7").Key(FunctionKey(2));
    fOrg().PrintPostalOrders();
    EXPECT_FALSE(fOrg().IsShownRowMarked(ShownRow(1)));
    EXPECT_FALSE(fOrg().IsShownRowMarked(ShownRow(3)));
    EXPECT_EQ(fPoukazkA().OffsetX(), 12);
    EXPECT_EQ(fPoukazkA().OffsetY(), 7);
    EXPECT_TRUE(Exists("fPoukazkA.pdf"));
    EXPECT_TRUE(Exists("fPoukazkA_2.pdf"));
    EXPECT_FALSE(Exists("fPoukazkA_3.pdf"));
    EXPECT_EQ(fPoukazkA().Box("hEdit6").Text(), Padded("Gama", 30));
    rig.script.Type("99").Key(kVkEscape);
    fOrg().PrintPostalOrders();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(CutBlanks(ParGet("sek.par", "POSX")), "12");
    EXPECT_EQ(fPoukazkA().OffsetX(), 12);
}

// Leaving the DIČ upper-cases it and checks a birth number; a wrong bank
// account is a warning only.
TEST_F(Partners, VatNumberAndAccountWhenLeft) {
    WriteList<tPartner>("org.dta", {});
    fOrg().OpenList();
    rig.script.Key(FunctionKey(4)).Wait(20).Key(kVkDown).Key(kVkDown).Type("cz8001011234/").Key(kVkDown);
    for (int i = 0; i < 9; ++i) rig.script.Key(kVkDown);
    rig.script.Type("19-2000145398").Key(kVkDown).Key(FunctionKey(2)).Key(kVkEscape);
    fOrg().ShowModal();
    fOrg().Finish();
    EXPECT_TRUE(rig.script.Finished());
    EXPECT_EQ(messages_.messages(), (std::vector<std::string>{std::string(kWrongBirthNumber),
                                                              std::string(kPartnerWrongAccount)}));
    ASSERT_EQ(Stored().size(), 1u);
    EXPECT_EQ(CutBlanks(Stored()[0].dic.view()), "CZ8001011234/");
    EXPECT_EQ(CutBlanks(Stored()[0].account.view()), "19-2000145398");
}

}  // namespace
}  // namespace zido::testing

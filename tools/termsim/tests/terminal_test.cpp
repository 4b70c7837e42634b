// The terminal's stand-in: its check, and the program started as a child
// answering on the network.
#include "tools/termsim/terminal.h"

#include <gtest/gtest.h>

#include "platform/os/socket.h"
#include "tools/lockserver/tests/child.h"

namespace zido::testing {
namespace {

TEST(TerminalCrc, TheCatalogueCheckValue) { EXPECT_EQ(termsim::TerminalCrc("123456789"), 0xA1); }

// A wrong check character changes nothing; the right one writes the counters.
TEST(Terminal, CountersAreWrittenOnlyWithTheirCheck) {
    termsim::Terminal t;
    const std::string data = "+C10012+C20000+C30000+C40150+C50047+C69952";
    std::string in = "#SET$7" + data + "*" + static_cast<char>(termsim::TerminalCrc(data.substr(1)) ^ 1);
    termsim::Terminal::Output out = t.Receive(in);
    EXPECT_EQ(out.log.back(), "CRC bad");
    EXPECT_EQ(t.Counters()[0], 0);
    in = "#SET$7" + data + "*" + static_cast<char>(termsim::TerminalCrc(data.substr(1)));
    out = t.Receive(in);
    EXPECT_EQ(out.log.back(), "CRC ok");
    EXPECT_EQ(t.Counters()[0], 12);
    EXPECT_EQ(t.Counters()[3], 150);
    EXPECT_TRUE(in.empty());
}

// Commands that came together are told apart; one not whole waits.
TEST(Terminal, CommandsInOnePieceAndInParts) {
    termsim::Terminal t;
    t.Present("0123456789ABCDEF");
    std::string in = "&ML_01#INF$2+#IN";
    termsim::Terminal::Output out = t.Receive(in);
    EXPECT_EQ(out.log, (std::vector<std::string>{"GOT &ML_01", "GOT #INF$2+"}));
    EXPECT_EQ(out.replies, std::vector<std::string>{"$2+0123456789ABCDEF"});
    EXPECT_EQ(in, "#IN");
    in += "F$7+&MLEND";
    out = t.Receive(in);
    EXPECT_EQ(out.replies, std::vector<std::string>{"+C10000+C20000+C30000+C40000+C50000+C60000"});
    EXPECT_TRUE(out.close);
}

// A stall or a cut in the middle of the records: the bytes up to the limit,
// then nothing (a stall) or the end of the connection (a cut); the count
// announced whatever is waiting.
TEST(Terminal, RecordsStallOrAreCutAfterSoManyBytes) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "stall");
        termsim::Terminal t;
        for (int i = 0; i < 3; ++i) t.Queue("0A1B2C3D4E5F6071", "01", "063000", "150426");
        (cut ? t.behaviour.cutAfter : t.behaviour.stallAfter) = 41;
        t.behaviour.announce = 9999;
        EXPECT_EQ(t.Counters()[4], 9999);
        std::string in = "#RDI$6+", sent;
        termsim::Terminal::Output out;
        for (int n = 0; n < 3 && !out.close; ++n, in = std::string(1, '+')) {
            out = t.Receive(in);
            for (const std::string& r : out.replies) sent += r;
        }
        EXPECT_EQ(sent, "0A1B2C3D4E5F607101063000150426\r0A1B2C3D4E");
        EXPECT_EQ(out.close, cut);
    }
}

TEST(TerminalProgram, AnswersOnItsPortAndIsToldByItsInput) {
    Child sim({ZIDO_TERMSIM_BIN, "--port", "0"});
    const std::optional<std::string> listen = sim.WaitFor("LISTEN ", 5000);
    ASSERT_TRUE(listen);
    sim.Send("chip 00000A1B2C3D4E5F");
    ASSERT_TRUE(sim.WaitFor("OK", 5000));
    os::TcpStream s;
    ASSERT_EQ(s.Connect("127.0.0.1", static_cast<std::uint16_t>(std::stoi(listen->substr(7))), 5000), 0);
    ASSERT_EQ(s.Send("&ML_01#INF$2+"), 0);
    std::string reply;
    while (reply.size() < 19 && s.Receive(reply, 5000) == 0) {
    }
    EXPECT_EQ(reply, "$2+00000A1B2C3D4E5F");
    EXPECT_TRUE(sim.WaitFor("GOT #INF$2+", 5000));
}

}  // namespace
}  // namespace zido::testing

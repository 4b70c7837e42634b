// The attendance terminal's stand-in: what it keeps and how it answers the
// text commands of one connection. The network and the control lines of
// its standard input are in main.cpp; this part only turns received bytes
// into replies, so that every answer, late, short, doubled or missing, is
// decided here.
//
// Commands arrive as a stream without terminators and are told apart by
// their fixed forms: "&ML_01", "&MLEND", "#INF$2+", "#INF$7+", "#CAL+",
// "#SET$7+C1dddd...+C6dddd*c", "#CFG$5+DDD.MM.YY+THH:MM:SS+Wd*c",
// "#DLL$n+" followed by fixed-length lines and "*c", "#RDI$6+" and "+" for
// each further record. Every check character c is verified with a CRC of
// the terminal's own; a command whose check is wrong changes nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace zido::termsim {

// The terminal's check: CRC-8 of the 1-Wire bus (x^8 + x^5 + x^4 + 1,
// reflected, initial 0), over the bytes given.
std::uint8_t TerminalCrc(const std::string& bytes);

// What the terminal is told to do wrong.
struct Behaviour {
    bool silent = false;    // answers nothing
    int lateMs = 0;         // answers this much later
    bool shortReplies = false;  // answers only the first 10 characters
    bool doubleRecords = false;  // sends two attendance records at once
    int dropAfter = -1;     // closes the connection after this many records sent
    int announce = -1;      // the DOCH counter reads this, whatever is waiting
    int stallAfter = -1;    // sends nothing more after this many bytes of records
    int cutAfter = -1;      // closes the connection after this many bytes of records
    int flood = -1;         // this byte follows the chip and the records without end
    int trickleMs = 0;      // replies go out one byte at a time, this far apart
};

class Terminal {
public:
    // A record waiting to be read: chip (16), operation (2), HHMMSS, DDMMYY.
    void Queue(const std::string& chip, const std::string& op, const std::string& time, const std::string& date);
    // A record of any bytes, sent as they are (without the record's end).
    void QueueRaw(const std::string& bytes) { queue_.push_back(bytes); }
    // The records waiting dropped and every misbehaviour ended.
    void Clear() {
        queue_.clear();
        behaviour = {};
    }
    void Present(const std::string& chip) { chip_ = chip; }
    void SetCounter(int k, int value);  // k 1..6 (5 follows the queue)
    Behaviour behaviour;

    // What one connection's bytes do.
    struct Output {
        std::vector<std::string> replies;  // to send, in order
        std::vector<std::string> log;      // lines for the standard output
        bool close = false;                // the connection ends
        bool flood = false;                // the flood begins after the replies
    };
    // The bytes received on the connection so far are handed over; what
    // forms whole commands is taken from the front of `pending`.
    Output Receive(std::string& pending);
    // A new connection starts.
    void Connected();

    const std::vector<int>& Counters();  // C1..C6
    std::size_t Queued() const { return queue_.size(); }
    const std::vector<std::string>& Table(int n) const { return tables_[n == 0 ? 0 : n == 1 ? 1 : 2]; }
    std::string State();

private:
    std::string Record(std::size_t i) const;
    void SendRecords(Output& out);

    std::string chip_;
    std::deque<std::string> queue_;
    std::vector<int> counters_ = std::vector<int>(6, 0);
    std::vector<std::string> tables_[3];  // #DLL$0 employees, $1 operations, $3 access rights
    std::size_t sent_ = 0;                // records sent in this connection's reading
    std::size_t recordBytes_ = 0;         // their bytes
    bool reading_ = false;
    int pendingReset_ = -1;
};

// Bytes as a line of the log: printable ASCII as it is, others as \xHH.
std::string Escaped(const std::string& bytes);
// The reverse: each \xHH of a control line as its byte.
std::string Unescaped(const std::string& text);

}  // namespace zido::termsim

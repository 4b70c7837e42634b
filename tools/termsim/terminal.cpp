/*
 * Consumes the received bytes one whole command at a time in Receive, logs each and appends its
 * replies to an Output for the caller to send. Bytes that may still grow into a command stay in
 * the caller's buffer and are parsed again from their start on the next call. Records are read by
 * index and stay queued until a pair of #SET$7 commands erases them, so a reading can be repeated.
 * Connected resets only the reading position; the queue, counters, tables and a half-done erase
 * outlast a connection.
 */
#include "tools/termsim/terminal.h"

#include <cctype>
#include <cstdio>

namespace zido::termsim {

namespace {

// False when fewer than n characters are left, so the loop never reads past the end.
bool Digits(const std::string& s, std::size_t at, std::size_t n) {
    if (at + n > s.size()) return false;
    for (std::size_t i = at; i < at + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Clamped to 0..9999 because the counter reply has fixed columns: 12 gives "0012", 12345 gives
// "9999".
std::string Four(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%04d", v < 0 ? 0 : v > 9999 ? 9999 : v);
    return b;
}

// The length of an uploaded line of each table.
std::size_t LineLength(char table) {
    switch (table) {
        case '0': return 52;
        case '1': return 26;
        case '3': return 33;
        // Zero marks an unknown table, which makes Receive reject the upload.
        default: return 0;
    }
}

}  // namespace

// Takes the bits lowest first; 0x8C is the polynomial with its bits reversed. The single byte 0x01
// gives 0x5E, and no bytes give 0.
std::uint8_t TerminalCrc(const std::string& bytes) {
    std::uint8_t crc = 0;
    for (unsigned char byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = ((crc ^ byte) & 1) != 0;
            crc >>= 1;
            if (mix) crc ^= 0x8C;
            byte >>= 1;
        }
    }
    return crc;
}

std::string Escaped(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        // The backslash is escaped too, as \x5C, so that Unescaped restores the same bytes.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", c);
            out += b;
        }
    }
    return out;
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto hex = [&](std::size_t at) { return at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); };
        // An incomplete escape such as "\x4" is kept as plain text. The hex test also keeps stoi
        // from throwing.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'x' && hex(i + 2) && hex(i + 3)) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

void Terminal::Queue(const std::string& chip, const std::string& op, const std::string& time, const std::string& date) {
    std::string r = chip;
    r.resize(16, ' ');
    // 16 + 2 + 6 + 6 makes 30 characters. Only the chip is padded in place; a shorter later field
    // moves the following ones left, and the zeros go at the end.
    r += op.substr(0, 2) + time.substr(0, 6) + date.substr(0, 6);
    r.resize(30, '0');
    queue_.push_back(r + "\r");
}

void Terminal::SetCounter(int k, int value) {
    if (k >= 1 && k <= 6) counters_[static_cast<std::size_t>(k - 1)] = value;
}

const std::vector<int>& Terminal::Counters() {
    // C5 is worked out anew at each reading, so a value given to SetCounter for 5 does not last.
    counters_[4] = behaviour.announce >= 0 ? behaviour.announce : static_cast<int>(queue_.size());
    return counters_;
}

std::string Terminal::State() {
    const std::vector<int>& c = Counters();
    std::string s = "STATE";
    for (int v : c) s += " " + std::to_string(v);
    s += " queue=" + std::to_string(queue_.size()) + " prac=" + std::to_string(tables_[0].size()) +
         " oper=" + std::to_string(tables_[1].size()) + " aces=" + std::to_string(tables_[2].size());
    return s;
}

void Terminal::Connected() {
    sent_ = 0;
    recordBytes_ = 0;
    reading_ = false;
}

std::string Terminal::Record(std::size_t i) const { return queue_[i]; }

void Terminal::SendRecords(Output& out) {
    std::string piece;
    // Two records doubled go out joined in one reply. Past the last record nothing is added, and a
    // further "+" gets no answer.
    for (int n = behaviour.doubleRecords ? 2 : 1; n > 0 && sent_ < queue_.size(); --n) {
        if (behaviour.dropAfter >= 0 && static_cast<int>(sent_) >= behaviour.dropAfter) {
            out.close = true;
            break;
        }
        piece += Record(sent_++);
    }
    // A stall or a cut in the middle of the records.
    const int limit = behaviour.cutAfter >= 0 ? behaviour.cutAfter : behaviour.stallAfter;
    if (limit >= 0) {
        // With a limit of 40 and records of 31 bytes, the first goes whole, the second is cut to 9
        // bytes, and later ones are empty. A cut closes as soon as the limit is reached, even at
        // the end of a record.
        const std::size_t left = static_cast<std::size_t>(limit) > recordBytes_ ? limit - recordBytes_ : 0;
        if (piece.size() >= left) {
            piece.resize(left);
            if (behaviour.cutAfter >= 0) out.close = true;
        }
    }
    recordBytes_ += piece.size();
    if (!piece.empty()) out.replies.push_back(piece);
}

Terminal::Output Terminal::Receive(std::string& in) {
    Output out;
    const auto reply = [&](const std::string& text) { out.replies.push_back(text); };
    while (!in.empty() && !out.close) {
        const auto starts = [&](const char* what) { return in.rfind(what, 0) == 0; };
        if (starts("&ML_01") || starts("#INF$2+") || starts("#INF$7+") || starts("#CAL+") || starts("&MLEND") ||
            starts("#RDI$6+")) {
            // These lengths must match the forms tested above, or the rest of a command would be
            // read as the next one.
            const std::size_t n = starts("&ML_01") || starts("&MLEND") ? 6 : starts("#CAL+") ? 5 : 7;
            const std::string cmd = in.substr(0, n);
            in.erase(0, n);
            out.log.push_back("GOT " + cmd);
            if (cmd == "&MLEND") {
                out.close = true;
            } else if (cmd == "#INF$2+") {
                reply("$2+" + chip_);
                out.flood = behaviour.flood >= 0;
            } else if (cmd == "#INF$7+") {
                const std::vector<int>& c = Counters();
                std::string r;
                // Each counter takes seven characters: C1 at 12 becomes "+C10012".
                for (int k = 0; k < 6; ++k) r += "+C" + std::to_string(k + 1) + Four(c[static_cast<std::size_t>(k)]);
                reply(r);
            } else if (cmd == "#CAL+") {
                reply("#CAL+OK");
            } else if (cmd == "#RDI$6+") {
                // Starts again at the oldest record, including those already sent but not erased.
                reading_ = true;
                sent_ = 0;
                recordBytes_ = 0;
                SendRecords(out);
                out.flood = behaviour.flood >= 0;
            }
            continue;
        }
        if (in[0] == '+') {
            in.erase(0, 1);
            out.log.push_back("GOT +");
            if (reading_) SendRecords(out);
            continue;
        }
        if (starts("#SET$7") || starts("#CFG$5")) {
            const bool set = starts("#SET$7");
            // 42 is six counters of seven characters; 23 is the date (10), the time (10) and the
            // weekday (3), each with its "+". The check character may be any byte, so it is found
            // by position and not by searching.
            const std::size_t body = set ? 42 : 23;
            if (in.size() < 6 + body + 2) {
                // Not whole yet; a text that can never be one is dropped.
                if (in.size() > 200) in.clear();
                break;
            }
            const std::string cmd = in.substr(0, 6 + body + 2);
            in.erase(0, cmd.size());
            out.log.push_back("GOT " + Escaped(cmd));
            const std::string data = cmd.substr(6, body);
            const bool formed = cmd[6 + body] == '*';
            // The check leaves out the leading "+" of the data.
            const bool crc = formed && static_cast<std::uint8_t>(cmd[6 + body + 1]) == TerminalCrc(data.substr(1));
            out.log.push_back(crc ? "CRC ok" : "CRC bad");
            if (!crc) continue;
            if (set) {
                std::vector<int> v(6, 0);
                bool ok = true;
                for (int k = 0; k < 6; ++k) {
                    const std::size_t at = static_cast<std::size_t>(7 * k);
                    ok = ok && data.compare(at, 2, "+C") == 0 && data[at + 2] == static_cast<char>('1' + k) &&
                         Digits(data, at + 3, 4);
                    if (ok) v[static_cast<std::size_t>(k)] = std::stoi(data.substr(at + 3, 4));
                }
                // One malformed counter discards the whole command, before anything is stored.
                if (!ok) continue;
                for (int k : {0, 1, 2, 3}) counters_[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k)];
                // Writing the count of records taken and then its complement
                // erases them.
                if (pendingReset_ >= 0 && v[5] == 9999 - pendingReset_) {
                    // C6 written as 3 and then as 9996 drops the three oldest records.
                    for (int i = 0; i < pendingReset_ && !queue_.empty(); ++i) queue_.pop_front();
                    pendingReset_ = -1;
                    reading_ = false;
                    // sent_ is an index into the queue, so it is void once records leave the
                    // front.
                    sent_ = 0;
                } else {
                    // Any other value starts a new pair, so the complement has to come in the very
                    // next accepted #SET$7.
                    pendingReset_ = v[5];
                }
                counters_[5] = v[5];
            }
            continue;
        }
        if (starts("#DLL$")) {
            if (in.size() < 7) break;
            const char table = in[5];
            const std::size_t length = LineLength(table);
            if (length == 0 || in[6] != '+') {
                out.log.push_back("GOT ?" + Escaped(in));
                in.clear();
                break;
            }
            // The lines: line ('+' line)* '*' check.
            std::size_t at = 7;
            std::vector<std::string> lines;
            bool whole = false, bad = false;
            while (true) {
                // Looked for only at a line boundary, so a "*" inside a line does not end the
                // list. "#DLL$0+*" and a zero byte is a valid upload that empties the table.
                if (at < in.size() && in[at] == '*') {
                    whole = at + 1 < in.size();
                    break;
                }
                if (!lines.empty()) {
                    if (at >= in.size()) break;
                    if (in[at] != '+') {
                        bad = true;
                        break;
                    }
                    ++at;
                }
                // A line still incomplete leaves the buffer untouched, and parsing starts over
                // when more bytes come.
                if (at + length > in.size()) break;
                lines.push_back(in.substr(at, length));
                at += length;
            }
            if (bad) {
                out.log.push_back("GOT ?" + Escaped(in));
                in.clear();
                break;
            }
            if (!whole) break;
            const std::string cmd = in.substr(0, at + 2);
            in.erase(0, cmd.size());
            out.log.push_back("GOT " + Escaped(cmd));
            // Covers the lines and the "+" between them, without the "*": for two lines of table
            // 1, 26 + 1 + 26 = 53 bytes.
            const bool crc = static_cast<std::uint8_t>(cmd[at + 1]) == TerminalCrc(cmd.substr(7, at - 7));
            out.log.push_back(crc ? "CRC ok" : "CRC bad");
            if (!crc) continue;
            const int index = table == '0' ? 0 : table == '1' ? 1 : 2;
            tables_[index] = lines;
            // The line counts go to C4 for table 0, C2 for table 1 and C3 for table 3, an order
            // unlike that of tables_.
            counters_[table == '0' ? 3 : table == '1' ? 1 : 2] = static_cast<int>(lines.size());
            continue;
        }
        // What is no command at all, or the start of one still coming.
        const std::string known[] = {"&ML_01", "&MLEND", "#INF$2+", "#INF$7+", "#CAL+", "#RDI$6+", "#SET$7", "#CFG$5", "#DLL$"};
        bool prefix = false;
        // "#IN" waits for more, while "#X" can begin no command and is dropped with all that
        // follows it.
        for (const std::string& k : known) prefix = prefix || (in.size() < k.size() && k.rfind(in, 0) == 0);
        if (prefix) break;
        out.log.push_back("GOT ?" + Escaped(in));
        in.clear();
    }
    // Only the answers are withheld: the commands have already taken effect and been logged, and a
    // close still stands.
    if (behaviour.silent) {
        out.replies.clear();
        out.flood = false;
    }
    // Each reply is cut on its own; the counters shrink to "+C10012+C2" when C1 is 12.
    if (behaviour.shortReplies)
        for (std::string& r : out.replies) r = r.substr(0, 10);
    return out;
}

}  // namespace zido::termsim

// The lock book of the lock server: which station holds which file, and the
// answers to the stations' requests.
//
// A request is one text, as the program's lock-server client sends it:
//     Zamkni<F:\ZIDO\>PR2000.DTA  #W$01      lock for writing ("W") or reading
//     Odemkni<F:\ZIDO\>PR2000.DTA  #p$01     unlock
//     IfVolny<F:\ZIDO\>PR2000.DTA  #p$01     who holds the file?
//     Client<Vata>#$                         keep-alive
//     Client<Stanice 2>#$                    the station's number, sent once
//                                            after connecting
// The answer begins with "OK" when a lock is granted, an unlock done, a file
// free or a keep-alive received. A refused lock or a held file is answered
// with the holder: its mode, a blank and its user code ('W 03'), followed
// by " stanice " and its number when the station told it ('W 03 stanice 2'):
// stations under one user code are told apart by it.
//
// Stations are told apart by their connection, not by their user code: two
// stations under one user code do not share their locks, and a station never
// waits for a lock it holds itself. When a connection ends, its locks go.
//
// Every part of a request is bounded by what the client can send: the client
// cuts a path to 80 characters before it splits off the folder, pads or cuts
// the name to 12, sends a mode of one character at most ("R", "W", "" or
// "p") and an owner of exactly 4 (a two-digit user code and two blanks; none
// for the keep-alive). A text beyond these bounds is no request, so a lock
// costs a bounded amount of memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zido::lockserver {

using ConnectionId = std::uint64_t;

// The bounds of a request's parts.
inline constexpr std::size_t kMaxCommand = 7;   // "Zamkni", "Odemkni", "IfVolny", "Client"
inline constexpr std::size_t kMaxFolder = 80;
inline constexpr std::size_t kNameWidth = 12;
inline constexpr std::size_t kMaxMode = 1;
inline constexpr std::size_t kOwnerWidth = 4;

// A request split into its parts; ok is false for a text that is not one
// (or whose parts exceed their bounds).
struct Request {
    bool ok = false;
    std::string command;  // "Zamkni", "Odemkni", "IfVolny", "Client"
    std::string folder;   // between '<' and '>'
    std::string name;     // the file name, padded to 12 by the client
    std::string mode;     // "R", "W", "" for a lock; "p" otherwise
    std::string owner;    // user code and two blanks
};
Request ParseRequest(std::string_view text);

// Where the first request of a stream of received bytes ends. Requests carry
// no end mark: a request ends with its owner, whose width its command gives
// (4 characters, none for the keep-alive). Complete gives the request's
// length; Incomplete asks for more bytes; Bad means the bytes cannot begin a
// request (an unknown command, a part beyond its bound), after which the
// stream cannot be followed any more.
struct Frame {
    enum State { Incomplete, Complete, Bad } state = Incomplete;
    std::size_t length = 0;
};
Frame FrameRequest(std::string_view received);

class LockBook {
public:
    // Most locks one connection may hold: well above what a station takes
    // (the lock table of the stations without a server holds 99 entries for
    // all of them together); a lock beyond it is answered "ERR too many locks".
    static constexpr std::size_t kMaxLocksPerConnection = 256;

    // Answers one request of a connection and updates the book.
    std::string Handle(ConnectionId connection, std::string_view request);
    // Forgets every lock of an ended connection.
    void Drop(ConnectionId connection);

    // Number of locks held (all connections).
    std::size_t Count() const;
    // Number of locks one connection holds.
    std::size_t HeldBy(ConnectionId connection) const;

private:
    struct Entry {
        ConnectionId connection;
        char mode;             // 'R' or 'W'
        std::string owner;
    };
    std::string Lock(ConnectionId c, const Request& r);
    std::string Unlock(ConnectionId c, const Request& r);
    std::string WhoHolds(ConnectionId c, const Request& r) const;
    static std::string Key(const Request& r);
    std::string Holder(const Entry& e) const;

    std::unordered_map<std::string, std::vector<Entry>> locks_;
    std::unordered_map<ConnectionId, std::size_t> held_;
    // The number each station told (digits only, at most four).
    std::unordered_map<ConnectionId, std::string> stations_;
};

}  // namespace zido::lockserver

// The lock book of the lock server: which station holds which file, and the
// answers to the stations' requests.
//
// A request is one text, as the program's lock-server client sends it:
//     Zamkni<F:\ZIDO\>PR2000.DTA  #W$01      lock for writing ("W") or reading
//     Odemkni<F:\ZIDO\>PR2000.DTA  #p$01     unlock
//     IfVolny<F:\ZIDO\>PR2000.DTA  #p$01     who holds the file?
//     Client<Vata>#$                         keep-alive
// The answer begins with "OK" when a lock is granted, an unlock done, a file
// free or a keep-alive received. A refused lock or a held file is answered
// with the holder: its mode, a blank and its user code ('W 03').
//
// Stations are told apart by their connection, not by their user code: two
// stations under one user code do not share their locks, and a station never
// waits for a lock it holds itself. When a connection ends, its locks go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zido::lockserver {

using ConnectionId = std::uint64_t;

// A request split into its parts; ok is false for a text that is not one.
struct Request {
    bool ok = false;
    std::string command;  // "Zamkni", "Odemkni", "IfVolny", "Client"
    std::string folder;   // between '<' and '>'
    std::string name;     // the file name, padded to 12 by the client
    std::string mode;     // "R", "W", "" for a lock; "p" otherwise
    std::string owner;    // user code and two blanks
};
Request ParseRequest(std::string_view text);

class LockBook {
public:
    // Most locks one connection may hold; a client beyond it is misbehaving.
    static constexpr std::size_t kMaxLocksPerConnection = 10000;

    // Answers one request of a connection and updates the book.
    std::string Handle(ConnectionId connection, std::string_view request);
    // Forgets every lock of an ended connection.
    void Drop(ConnectionId connection);

    // Number of locks held (all connections).
    std::size_t Count() const;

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
    static std::string Holder(const Entry& e);

    std::unordered_map<std::string, std::vector<Entry>> locks_;
    std::unordered_map<ConnectionId, std::size_t> held_;
};

}  // namespace zido::lockserver

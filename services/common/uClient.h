// The lock-server client.
//
// When the data folder's "master.job" names a lock server, the locks of
// locks.h are kept by that server instead of "FOT.tab". One connection serves
// the whole run: a text request and a text reply per lock operation, and a
// keep-alive every 10 seconds while the program is idle.
//
// Requests are code page 1250 texts without a line end, one per send:
//     command + "<" + folder + ">" + name + "#" + mode + "$" + owner
// ('Zamkni<F:\ZIDO\>PR2000.DTA  #W$01  '). A reply that begins with "OK"
// grants (or confirms, or says the file is free); any other names the holder.
// Right after connecting, a station with a number (1 to 9999) tells the
// server that number in a request of the keep-alive's form, 'Client<Stanice
// 2>#$', which a server that does not know it takes as a keep-alive; a
// server that does names the station in its refusals ('W 01 stanice 2').
//
// Unlike the program this client was modelled on, it waits for a reply at
// most kReplyTimeoutMs: a server that does not answer ends the current
// action with a message instead of freezing the station.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/socket.h"

namespace zido {

class TfClient {
public:
    static constexpr std::uint16_t kPort = 5050;
    static constexpr int kKeepAliveMs = 10000;
    static constexpr int kReplyTimeoutMs = 10000;
    static constexpr int kConnectTimeoutMs = 10000;

    // 0 when no lock server is configured or the connection is open; 99
    // after a failed connection, when the messages have been shown.
    int Connect();
    // Sends command + "<" + p1 + ">" + p2 + "#" + p3 + "$" + p4 and returns
    // the reply, which it also keeps as the shared reply text. Connects first
    // when the run has not connected yet. A socket error or a reply that does
    // not come in time shows its message, closes the connection and ends the
    // current action (ActionFailed).
    std::string Request(std::string_view command, std::string_view p1, std::string_view p2,
                        std::string_view p3, std::string_view p4);
    // The keep-alive 'Client<Vata>#$', sent when a lock server is configured.
    void Timer1Timer();
    // Runs the keep-alive timer on the program's clock: the event loop calls
    // it while idle. The timer runs from the client's creation and is paused
    // during each request.
    void Tick();
    // Closes the connection at the end of the run.
    void Close();
    bool Connected() const { return socket_.IsOpen(); }

    // Test settings: another port than 5050, a shorter wait for the reply.
    void SetPort(std::uint16_t port) { port_ = port; }
    void SetReplyTimeoutMs(int ms) { reply_timeout_ms_ = ms; }

private:
    int Open();
    void RestartTimer();

    os::TcpStream socket_;
    std::uint16_t port_ = kPort;
    int reply_timeout_ms_ = kReplyTimeoutMs;
    bool broken_ = false;           // a request failed: the server's view of our locks is lost
    bool timer_started_ = false;
    std::int64_t next_keepalive_ms_ = 0;
};

// The one client of the run (fClient).
TfClient& fClient();

// The last reply received from the server (shared with the attendance
// terminal's link, which keeps its own replies here too).
const std::string& ServerReplyText();
void SetServerReplyText(std::string text);

// Returns when the server granted the lock; every 51 refusals it shows the
// last reply in the wait window for 2 seconds and goes on trying. The file
// is then held by another station, so a wait the user gives up there ends
// the action (ActionFailed), as does a program asked to end.
void ServerLock(std::string_view folder, std::string_view name, std::string_view mode, std::string_view owner);
// Returns when the server confirmed the unlock (same waiting rule; the
// user's choice to ignore the protection, or the end of the program, stops
// it: the server drops the station's locks with its connection).
void ServerUnlock(std::string_view folder, std::string_view name, std::string_view owner);
// Empty when the file is free, else the server's reply.
std::string ServerWhoHolds(std::string_view folder, std::string_view name, std::string_view owner);

}  // namespace zido

#include "services/common/uClient.h"

#include <string>

#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "services/common/Error.h"
#include "services/common/message.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// Refusals in a row before the station shows who holds the file.
constexpr int kTriesInARow = 51;
constexpr int kBusyWaitMs = 2000;

std::string& ReplyText() {
    static std::string text;
    return text;
}

std::string ServerAddress() { return CutBlanks(Settings().LockServerAddress); }

std::string ErrText(int code) { return "Err " + std::to_string(code); }

const std::string& NotRunningText() {
    static const std::string text = "Server ORBENA není spuštěn, obraťte se na správce sítě."_cp;
    return text;
}

bool Granted(std::string_view reply) { return reply.substr(0, 2) == "OK"; }

}  // namespace

TfClient& fClient() {
    static TfClient client;
    return client;
}

const std::string& ServerReplyText() { return ReplyText(); }
void SetServerReplyText(std::string text) { ReplyText() = std::move(text); }

int TfClient::Open() {
    broken_ = false;
    int rc = socket_.Connect(ServerAddress(), port_, kConnectTimeoutMs);
    // The station's number, so that the server can name it to the others.
    std::string reply;
    const bool numbered = Settings().StationNumber >= 1;
    if (rc == 0 && numbered) rc = socket_.Send("Client<Stanice " + std::to_string(Settings().StationNumber) + ">#$");
    if (rc == 0 && numbered) rc = socket_.Receive(reply, reply_timeout_ms_);
    if (rc != 0) {
        socket_.Close();
        return rc;
    }
    RestartTimer();
    return rc;
}

int TfClient::Connect() {
    if (ServerAddress().empty()) return 0;
    if (socket_.IsOpen()) return 0;
    if (int rc = Open()) {
        ShowMessage(ErrText(rc));
        ShowMessage(NotRunningText());
        return 99;
    }
    return 0;
}

std::string TfClient::Request(std::string_view command, std::string_view p1, std::string_view p2,
                              std::string_view p3, std::string_view p4) {
    if (!socket_.IsOpen()) {
        // After a failed request the server has dropped this station's
        // locks with its connection: going on with a new one would let the
        // station believe it still holds them.
        if (broken_) {
            const std::string text = "Spojení se serverem ORBENA bylo přerušeno, ukončete program a spusťte jej znovu."_cp;
            ShowMessage(text);
            throw ActionFailed(text, os::kSockNotConnected);
        }
        if (int rc = Open()) {
            ShowMessage(ErrText(rc));
            throw ActionFailed(NotRunningText(), rc);
        }
    }
    timer_started_ = false;  // the keep-alive pauses during the request

    std::string text;
    text.reserve(command.size() + p1.size() + p2.size() + p3.size() + p4.size() + 3);
    text.append(command).append("<").append(p1).append(">").append(p2);
    text.append("#").append(p3).append("$").append(p4);

    int rc = socket_.Send(text);
    std::string reply;
    if (rc == 0) rc = socket_.Receive(reply, reply_timeout_ms_);
    if (rc != 0) {
        socket_.Close();
        broken_ = true;
        if (rc == os::kSockTimedOut) {
            std::string seconds = std::to_string((reply_timeout_ms_ + 999) / 1000);
            ShowMessage("Server ORBENA neodpověděl do "_cp + seconds + " s, obraťte se na správce sítě."_cp);
        } else {
            ShowMessage(ErrText(rc));
        }
        throw ActionFailed(ErrText(rc), rc);
    }
    ReplyText() = reply;
    RestartTimer();
    return reply;
}

void TfClient::RestartTimer() {
    timer_started_ = true;
    next_keepalive_ms_ = os::CurrentClock().MonotonicMs() + kKeepAliveMs;
}

void TfClient::Timer1Timer() {
    // Only an open connection is kept alive: the keep-alive never connects.
    if (ServerAddress().empty() || !socket_.IsOpen()) return;
    try {
        Request("Client", "Vata", "", "", "");
    } catch (const ActionFailed&) {
        // Already shown; there is no action of the user to end.
    }
}

void TfClient::Tick() {
    std::int64_t now = os::CurrentClock().MonotonicMs();
    if (!timer_started_) {
        // The timer runs from the client's creation; its first interval
        // begins the first time the event loop looks at it.
        RestartTimer();
        return;
    }
    if (now < next_keepalive_ms_) return;
    RestartTimer();
    Timer1Timer();
}

void TfClient::Close() {
    socket_.Close();
    broken_ = false;
}

void ServerLock(std::string_view folder, std::string_view name, std::string_view mode, std::string_view owner) {
    for (;;) {
        std::string reply;
        for (int i = 0; i < kTriesInARow; ++i) {
            reply = fClient().Request("Zamkni", folder, name, mode, owner);
            if (Granted(reply)) return;
        }
        WaitMessage("Soubor je stále obsazený "_cp + reply, kBusyWaitMs);
        if (os::EndRequested())
            throw ActionFailed("Čekání na soubor "_cp + CutBlanksRight(name) + " skončilo, program se ukončuje."_cp, 0);
        // The server holds the file for another station: a wait given up
        // ends the action that asked, as with the lock table.
        if (LockWaitCancelled())
            throw ActionFailed(CutBlanksRight(reply) + " Ochranu souboru nelze ignorovat, akce se neprovedla."_cp, 0);
    }
}

void ServerUnlock(std::string_view folder, std::string_view name, std::string_view owner) {
    for (;;) {
        std::string reply;
        for (int i = 0; i < kTriesInARow; ++i) {
            reply = fClient().Request("Odemkni", folder, name, "p", owner);
            if (Granted(reply)) return;
        }
        WaitMessage("Soubor je stále obsazený "_cp + reply, kBusyWaitMs);
        if (os::EndRequested() || LockWaitCancelled()) return;
    }
}

std::string ServerWhoHolds(std::string_view folder, std::string_view name, std::string_view owner) {
    std::string reply = fClient().Request("IfVolny", folder, name, "p", owner);
    if (Granted(reply)) {
        ReplyText().clear();
        return {};
    }
    return reply;
}

}  // namespace zido

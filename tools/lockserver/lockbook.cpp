#include "tools/lockserver/lockbook.h"

#include <algorithm>

namespace zido::lockserver {

namespace {

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

// The places of a request's separators, each looked for only as far as the
// part before it may reach.
struct Marks {
    Frame::State state = Frame::Incomplete;
    std::size_t lt = 0, gt = 0, hash = 0, dollar = 0;
};

// Looks for `mark` in text[from, from + bound]: its place, or npos with
// state set to Bad (the part is too long) or Incomplete (it may still end).
std::size_t FindWithin(std::string_view text, std::size_t from, std::size_t bound, char mark,
                       Frame::State& state) {
    std::size_t at = text.substr(from, bound + 1).find(mark);
    if (at != std::string_view::npos) return from + at;
    state = text.size() - from > bound ? Frame::Bad : Frame::Incomplete;
    return std::string_view::npos;
}

Marks FindMarks(std::string_view text) {
    Marks m;
    constexpr auto npos = std::string_view::npos;
    if ((m.lt = FindWithin(text, 0, kMaxCommand, '<', m.state)) == npos) return m;
    if ((m.gt = FindWithin(text, m.lt + 1, kMaxFolder, '>', m.state)) == npos) return m;
    // The client pads the name to 12 characters, so a '#' or '$' inside a
    // file name is still found by its place; a shorter name ends at '#'.
    const std::size_t name = m.gt + 1;
    if (text.size() > name + kNameWidth && text[name + kNameWidth] == '#') {
        m.hash = name + kNameWidth;
    } else if ((m.hash = FindWithin(text, name, kNameWidth, '#', m.state)) == npos) {
        return m;
    }
    if ((m.dollar = FindWithin(text, m.hash + 1, kMaxMode, '$', m.state)) == npos) return m;
    m.state = Frame::Complete;
    return m;
}

}  // namespace

Request ParseRequest(std::string_view text) {
    Request r;
    Marks m = FindMarks(text);
    if (m.state != Frame::Complete || text.size() - m.dollar - 1 > kOwnerWidth) return r;
    r.command = std::string(text.substr(0, m.lt));
    r.folder = std::string(text.substr(m.lt + 1, m.gt - m.lt - 1));
    r.name = std::string(text.substr(m.gt + 1, m.hash - m.gt - 1));
    r.mode = std::string(text.substr(m.hash + 1, m.dollar - m.hash - 1));
    r.owner = std::string(text.substr(m.dollar + 1));
    r.ok = true;
    return r;
}

Frame FrameRequest(std::string_view received) {
    Marks m = FindMarks(received);
    if (m.state != Frame::Complete) return {m.state, 0};
    std::string_view command = received.substr(0, m.lt);
    std::size_t owner = 0;
    if (command == "Zamkni" || command == "Odemkni" || command == "IfVolny") owner = kOwnerWidth;
    else if (command != "Client") return {Frame::Bad, 0};
    const std::size_t end = m.dollar + 1 + owner;
    if (received.size() < end) return {Frame::Incomplete, 0};
    return {Frame::Complete, end};
}

std::string LockBook::Key(const Request& r) { return r.folder + '>' + r.name; }

std::string LockBook::Holder(const Entry& e) const {
    std::string user = TrimRight(e.owner);
    std::string holder = user.empty() ? std::string(1, e.mode) : std::string(1, e.mode) + ' ' + user;
    if (auto s = stations_.find(e.connection); s != stations_.end()) holder += " stanice " + s->second;
    return holder;
}

std::string LockBook::Handle(ConnectionId connection, std::string_view request) {
    Request r = ParseRequest(request);
    if (!r.ok) return "ERR bad request";
    if (r.command == "Zamkni") return Lock(connection, r);
    if (r.command == "Odemkni") return Unlock(connection, r);
    if (r.command == "IfVolny") return WhoHolds(connection, r);
    if (r.command == "Client") {
        // 'Client<Stanice 2>#$': the station's number; anything else (the
        // keep-alive 'Client<Vata>#$') only keeps the connection.
        constexpr std::string_view kStation = "Stanice ";
        if (r.folder.starts_with(kStation)) {
            std::string number = r.folder.substr(kStation.size());
            const bool digits = !number.empty() && number.size() <= 4 &&
                                std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (digits) stations_[connection] = number;
        }
        return "OK";
    }
    return "ERR unknown command";
}

std::string LockBook::Lock(ConnectionId c, const Request& r) {
    const char mode = r.mode == "W" ? 'W' : 'R';
    auto held = held_.find(c);
    if (held != held_.end() && held->second >= kMaxLocksPerConnection) return "ERR too many locks";
    auto& entries = locks_[Key(r)];
    // A reader is refused only while another station writes, a writer while
    // another station holds the file at all. The asking station's own locks
    // never stand in its way.
    for (const Entry& e : entries) {
        if (e.connection == c) continue;
        if (mode == 'W' || e.mode == 'W') return Holder(e);
    }
    entries.push_back({c, mode, r.owner});
    ++held_[c];
    return "OK";
}

std::string LockBook::Unlock(ConnectionId c, const Request& r) {
    // Unlocking what is not held changes nothing and is still confirmed:
    // the client repeats an unlock until it is.
    auto it = locks_.find(Key(r));
    if (it == locks_.end()) return "OK";
    auto& entries = it->second;
    // The latest lock goes first, so that a writer who also reads gives up
    // its write lock before its read lock.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (e->connection != c) continue;
        entries.erase(std::next(e).base());
        if (--held_[c] == 0) held_.erase(c);
        break;
    }
    if (entries.empty()) locks_.erase(it);
    return "OK";
}

std::string LockBook::WhoHolds(ConnectionId c, const Request& r) const {
    auto it = locks_.find(Key(r));
    if (it == locks_.end()) return "OK";
    for (const Entry& e : it->second)
        if (e.connection != c) return Holder(e);
    return "OK";
}

void LockBook::Drop(ConnectionId connection) {
    stations_.erase(connection);
    if (held_.erase(connection) == 0) return;
    for (auto it = locks_.begin(); it != locks_.end();) {
        auto& v = it->second;
        v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.connection == connection; }),
                v.end());
        it = v.empty() ? locks_.erase(it) : std::next(it);
    }
}

std::size_t LockBook::Count() const {
    std::size_t n = 0;
    for (const auto& [key, v] : locks_) n += v.size();
    return n;
}

std::size_t LockBook::HeldBy(ConnectionId connection) const {
    auto it = held_.find(connection);
    return it == held_.end() ? 0 : it->second;
}

}  // namespace zido::lockserver

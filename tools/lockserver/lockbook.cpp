#include "tools/lockserver/lockbook.h"

#include <algorithm>

namespace zido::lockserver {

namespace {

constexpr std::size_t kNameWidth = 12;

std::string TrimRight(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

}  // namespace

Request ParseRequest(std::string_view text) {
    Request r;
    std::size_t lt = text.find('<');
    if (lt == std::string_view::npos) return r;
    std::size_t gt = text.find('>', lt + 1);
    if (gt == std::string_view::npos) return r;
    r.command = std::string(text.substr(0, lt));
    r.folder = std::string(text.substr(lt + 1, gt - lt - 1));

    // The client pads the name to 12 characters, so a '#' or '$' inside a
    // file name is still found by its place; a shorter name ends at '#'.
    std::string_view rest = text.substr(gt + 1);
    std::size_t hash = rest.size() > kNameWidth && rest[kNameWidth] == '#' ? kNameWidth : rest.find('#');
    if (hash == std::string_view::npos) return r;
    r.name = std::string(rest.substr(0, hash));
    rest = rest.substr(hash + 1);
    std::size_t dollar = rest.find('$');
    if (dollar == std::string_view::npos) return r;
    r.mode = std::string(rest.substr(0, dollar));
    r.owner = std::string(rest.substr(dollar + 1));
    r.ok = true;
    return r;
}

std::string LockBook::Key(const Request& r) { return r.folder + '>' + r.name; }

std::string LockBook::Holder(const Entry& e) {
    std::string user = TrimRight(e.owner);
    return user.empty() ? std::string(1, e.mode) : std::string(1, e.mode) + ' ' + user;
}

std::string LockBook::Handle(ConnectionId connection, std::string_view request) {
    Request r = ParseRequest(request);
    if (!r.ok) return "ERR bad request";
    if (r.command == "Zamkni") return Lock(connection, r);
    if (r.command == "Odemkni") return Unlock(connection, r);
    if (r.command == "IfVolny") return WhoHolds(connection, r);
    if (r.command == "Client") return "OK";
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

}  // namespace zido::lockserver

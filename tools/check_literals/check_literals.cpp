// Finds string and character literals that hold non-ASCII bytes without being
// written through the code-page literal ("..."_cp, "..."_cpv, u'.'_cpc).
//
// Text inside the program is code page 1250; a plain literal with Czech
// letters would carry UTF-8 bytes into data files and reports. Literals with
// an explicit Unicode prefix (u8, u, U, L) say what they hold and pass, and
// so does the edge code that talks UTF-8 to the terminal and to PDF files.
//
// Usage: check_literals <source root>. Prints each offending literal as
// file:line and exits 1 when there is any.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Paths relative to the source root, with forward slashes. They are compared with a folder's whole
// relative path, and a match prunes everything below it.
const std::vector<std::string> kEdgeFolders = {"platform/term", "platform/print"};

// The cast matters because a byte of a UTF-8 letter may be a negative char, which the character
// functions do not accept.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The line is the one on which the literal opens, even when a raw string runs over several.
struct Finding {
    int line;
    std::string text;
};

// Walks the text once, taking a whole comment, word, number or literal at a time, so that a quote
// inside one of them is not mistaken for the start of a literal. Findings come back in source
// order.
std::vector<Finding> Scan(const std::string& s) {
    std::vector<Finding> out;
    std::size_t i = 0, n = s.size();
    int line = 1;
    // Every move of i goes through here, which keeps the line count right across comments and raw
    // strings. Targets past the end are cut to the length of the text.
    auto advance = [&](std::size_t to) {
        for (; i < to && i < n; ++i)
            if (s[i] == '\n') ++line;
    };
    while (i < n) {
        char c = s[i];
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            std::size_t e = s.find('\n', i);
            advance(e == std::string::npos ? n : e);
            continue;
        }
        if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            std::size_t e = s.find("*/", i + 2);
            advance(e == std::string::npos ? n : e + 2);
            continue;
        }
        std::string prefix;
        if (IsIdentStart(c)) {
            std::size_t j = i;
            while (j < n && IsIdentChar(s[j])) ++j;
            std::string word = s.substr(i, j - i);
            static const std::vector<std::string> kPrefixes = {"u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"};
            // A word is a prefix only when the quote follows it at once. Since the whole word is
            // read first, the last letter of a name such as menu is never taken for the prefix u.
            if (j < n && (s[j] == '"' || s[j] == '\'') &&
                std::find(kPrefixes.begin(), kPrefixes.end(), word) != kPrefixes.end()) {
                prefix = word;
                advance(j);
                // The quote now stands at i, and c must follow it, because the code below uses c
                // as the closing mark to look for.
                c = s[i];
            } else {
                advance(j);
                continue;
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // A number, digit separators included.
            std::size_t j = i + 1;
            // In 1'000 the apostrophe would otherwise open a character literal. A sign belongs to
            // the number only after an exponent letter, as in 1e-5.
            while (j < n && (IsIdentChar(s[j]) || s[j] == '.' || s[j] == '\'' ||
                             ((s[j] == '+' || s[j] == '-') && std::strchr("eEpP", s[j - 1]))))
                ++j;
            advance(j);
            continue;
        }
        if (c != '"' && c != '\'') {
            advance(i + 1);
            continue;
        }
        int startLine = line;
        std::size_t start = i, end;
        bool raw = !prefix.empty() && prefix.back() == 'R';
        if (raw) {
            // A raw string ends only at its own delimiter: for R"x(a)x" the text searched for is
            // )x", and quotes or backslashes before it mean nothing. Without that ending the
            // literal runs to the end of the text.
            std::size_t paren = s.find('(', i);
            std::string delim = ")" + s.substr(i + 1, paren - i - 1) + "\"";
            std::size_t e = s.find(delim, paren);
            end = (e == std::string::npos) ? n : e + delim.size();
        } else {
            // A backslash takes the next character with it, so \" does not close the literal.
            // Stopping at a line break keeps an unclosed quote from swallowing the rest of the
            // file.
            std::size_t j = i + 1;
            while (j < n && s[j] != c && s[j] != '\n') j += (s[j] == '\\') ? 2 : 1;
            // The step over a final backslash can carry j past the end, hence the limit.
            end = std::min(n, j + 1);
        }
        std::size_t k = end;
        while (k < n && IsIdentChar(s[k])) ++k;
        std::string suffix = s.substr(end, k - end);
        std::string body = s.substr(start, end - start);
        // Only bytes written in the source count: an escape such as \xE8 is plain ASCII here and
        // passes.
        bool nonAscii = std::any_of(body.begin(), body.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
        // R alone changes the quoting but not the encoding, so a raw literal still needs the
        // code-page suffix, while u8R passes.
        bool unicodePrefix = !prefix.empty() && prefix != "R";
        bool cpSuffix = suffix == "_cp" || suffix == "_cpv" || suffix == "_cpc";
        if (nonAscii && !unicodePrefix && !cpSuffix) out.push_back({startLine, prefix + body + suffix});
        advance(k);
    }
    return out;
}

}  // namespace

// Exit code 2 means wrong usage, which keeps it apart from 1 for literals found.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check_literals <source root>\n";
        return 2;
    }
    fs::path root = argv[1];
    int bad = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        std::string rel = fs::relative(p, root).generic_string();
        std::string name = p.filename().string();
        if (it->is_directory()) {
            // Hidden folders and those whose name begins with build are left out at any depth, the
            // edge folders only at their exact place.
            bool skip = name.starts_with(".") || name.starts_with("build") ||
                        std::any_of(kEdgeFolders.begin(), kEdgeFolders.end(), [&](const std::string& e) { return rel == e; });
            if (skip) it.disable_recursion_pending();
            continue;
        }
        std::string ext = p.extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".cc") continue;
        // Each file is read whole and unconverted, since the scan judges raw bytes and its
        // comments and raw strings may cross lines.
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        for (const Finding& x : Scan(ss.str())) {
            std::cout << rel << ":" << x.line << ": non-ASCII literal without _cp: " << x.text << "\n";
            ++bad;
        }
    }
    if (bad) {
        std::cout << bad << " literal(s) hold non-ASCII text outside the code-page literal\n";
        return 1;
    }
    std::cout << "all non-ASCII literals are code-page literals\n";
    return 0;
}

// The company and VAT-payer look-ups through the outside HTTP client.
#include "registers/OrgLookups.h"

#include <string>
#include <vector>

#include "platform/os/process.h"
#include "services/codepage.h"
#include "services/common/csv.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"

namespace zido {

namespace {

// Each attempt may take this long before the client is ended; the three
// attempts stay.
constexpr int kAttempts = 3;
// The limit holds for one attempt, so three attempts without an answer can keep the caller waiting
// about 12 seconds.
constexpr int kClientTimeoutMs = 4000;

// The services' paths after their hosts.
constexpr std::string_view kCompanyPath = "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/";
constexpr std::string_view kVatPath = "/adistc/axis2/services/rozhraniCRPDPH.rozhraniCRPDPHSOAP?SOAP";

// Drops every double quote in the text, inner ones as well as the enclosing pair.
std::string WithoutQuotes(std::string text) {
    std::erase(text, '"');
    return text;
}

// The value of a JSON key in the line (the key with its quotes, the value up
// to the next comma).
std::string JsonValue(std::string_view key, std::string_view line) {
    return ListValueExact("\"" + std::string(key) + "\"", line, ",");
}

// The characters between the first and the second double quote after the
// first occurrence of the key text; nullopt when the key is missing.
std::optional<std::string> AttributeValue(std::string_view line, std::string_view key) {
    // The key is passed with its equals sign. For the key kodBanky= the line kodBanky="0800" gives
    // 0800.
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t open = line.find('"', at + key.size());
    // A key without a complete quoted value gives an empty text, not nullopt, so the caller can
    // still tell that the key was there.
    if (open == std::string_view::npos) return std::string();
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos) return std::string();
    return std::string(line.substr(open + 1, close - open - 1));
}

std::string ClientProgram() {
    const std::string own = HostPath(ProgPath("ARES\\curl"));
    return FileSizeRetry(ProgPath("ARES\\curl")) > 0 ? own : std::string("curl");
}

// Runs the client up to three times until the answer file holds more than
// one byte, each time after erasing it; the first line of the answer, or
// nothing after "Chyba spojení".
std::optional<std::string> Fetch(const std::vector<std::string>& arguments, std::string_view answerFile) {
    const std::string folder = ProgPath("ARES");
    ForceFolders(folder + "\\");
    const std::string answer = ProgPath("ARES\\" + std::string(answerFile));
    // The program must be the first element; the caller's arguments follow it in their order.
    std::vector<std::string> args{ClientProgram()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Without this the answer of an earlier look-up could be taken for the new one when the
        // client fails.
        EraseFiles(answer);
        // The client runs in the folder ARES, so bare file names in the arguments mean files
        // there. Its outcome is judged only by the size of the answer file.
        os::RunArgumentsAndWait(args, HostPath(folder), kClientTimeoutMs);
        if (FileSizeRetry(answer) > 1) {
            std::string text;
            // An answer that is there but can't be read ends the attempts at once and leads to the
            // same message as no answer.
            if (ReadWholeFile(answer, text) != 0) break;
            const std::size_t end = text.find_first_of("\r\n");
            return end == std::string::npos ? text : text.substr(0, end);
        }
    }
    ShowMessage(std::string(kNoConnection));
    return std::nullopt;
}

std::string Setting(std::string_view key) { return CutBlanks(ParGet(ProgPath(kLookupSettings), key)); }

}  // namespace

// The length is tested first, since the loop reads eight characters. The last character takes part
// only in the digit test, not in the sum.
bool ValidIco(std::string_view ico) {
    if (ico.size() != 8) return false;
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        if (ico[i] < '0' || ico[i] > '9') return false;
        if (i < 7) sum += (ico[i] - '0') * static_cast<int>(8 - i);
    }
    // For 12345679 the sum is 8+14+18+20+20+18+14 = 112, the remainder 2 and the check digit 11-2
    // = 9. The final modulo 10 turns 11 (remainder 0) into 1 and 10 (remainder 1) into 0.
    return (11 - sum % 11) % 10 == ico[7] - '0';
}

CompanyParse ParseCompanyAnswer(std::string_view line) {
    CompanyParse out;
    // Tested before anything else: with an error the answer's fields stay empty.
    if (std::string error = JsonValue("subKod", line); !error.empty()) {
        out.error = std::move(error);
        return out;
    }
    CompanyAnswer& a = out.answer;
    // For values that can hold Czech letters; the postal code and the house number are taken
    // without conversion.
    auto decoded = [&line](std::string_view key) { return WithoutQuotes(Utf8ToCp1250(JsonValue(key, line))); };
    a.name = decoded("obchodniJmeno");
    // The blank is added in any case, so with both parts empty the street is a single blank, not
    // an empty text.
    a.street = CutBlanks(decoded("nazevUlice")) + " " + CutBlanks(JsonValue("cisloDomovni", line));
    a.postalCode = JsonValue("psc", line);
    a.dic = WithoutQuotes(ListValue("\"dic\"", line, ","));
    a.town = decoded("nazevObce");
    a.state = decoded("nazevStatu");
    a.taxOffice = decoded("financniUrad");
    return out;
}

VatPayerAnswer ParseVatPayerAnswer(std::string_view line) {
    VatPayerAnswer a;
    a.bankCode = AttributeValue(line, "kodBanky=").value_or("");
    a.account = AttributeValue(line, "standardniUcet cislo=").value_or("");
    // NE gives Reliable and ANO gives Unreliable; without the attribute the default Unknown stays.
    if (const std::optional<std::string> value = AttributeValue(line, "nespolehlivyPlatce="))
        a.reliability = value->find("NE") != std::string::npos ? PayerReliability::Reliable : PayerReliability::Unreliable;
    return a;
}

std::optional<CompanyAnswer> LookupCompany(std::string_view ico) {
    if (!ValidIco(ico)) {
        ShowMessage(std::string(kWrongIco));
        return std::nullopt;
    }
    // The setting is joined directly to a path that begins with a slash, so it must not end with
    // one. The file name after -o must be the same as the one given to Fetch.
    const std::optional<std::string> line =
        Fetch({"-X", "GET", Setting(kCompanyServiceKey) + std::string(kCompanyPath) + std::string(ico), "-s", "-o", "ARES_RES.UTF"}, "ARES_RES.UTF");
    if (!line) return std::nullopt;
    CompanyParse parsed = ParseCompanyAnswer(*line);
    if (!parsed.error.empty()) {
        ShowMessage(parsed.error);
        return std::nullopt;
    }
    return parsed.answer;
}

std::optional<VatPayerAnswer> LookupVatPayer(std::string_view ico) {
    if (!ValidIco(ico)) {
        ShowMessage(std::string(kWrongIco));
        return std::nullopt;
    }
    // The number needs no XML escaping, because ValidIco lets only digits through.
    const std::string request = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                "<soapenv:Body><StatusNespolehlivyPlatceRequest xmlns=\"" +
                                Setting(kVatNamespaceKey) + "\"><dic>" + std::string(ico) +
                                "</dic></StatusNespolehlivyPlatceRequest></soapenv:Body></soapenv:Envelope>";
    // Must be written before the client starts: the argument @RPDPH.REQ makes curl read the
    // request body from this file.
    if (WriteWholeFile(ProgPath("ARES\\RPDPH.REQ"), request) != 0) {
        ShowMessage(std::string(kNoConnection));
        return std::nullopt;
    }
    const std::optional<std::string> line =
        Fetch({"--header", "Content-Type: text/xml;charset=UTF-8", "--header", "SOAPAction:Get", "--data",
               "@RPDPH.REQ", Setting(kVatServiceKey) + std::string(kVatPath), "-s", "-o", "RPDPH.RES"},
              "RPDPH.RES");
    if (!line) return std::nullopt;
    return ParseVatPayerAnswer(*line);
}

bool LookupsOn() {
    // A small n switches the look-ups off too, and a missing setting leaves them on.
    const std::string s = UpperCz(CutBlanks(JobGet("ARES")));
    return s.empty() || s[0] != 'N';
}

// On is stored as an empty text, which LookupsOn reads as on.
void SetLookupsOn(bool on) { JobSet("ARES", on ? "" : "N"); }

}  // namespace zido

#include "services/common/startup.h"

#include <algorithm>

#include "platform/os/files.h"
#include "services/codepage.h"
#include "services/common/customer.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/keyfiles.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

StationSettings g_settings;
bool g_started = false;
std::array<int, 100> g_lookup{};

std::string First(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

// UserCode from "UZIVATEL": '00' (also from an empty or non-numeric value)
// stores "01" in the station copy and reads again. When the store does not
// take, the run goes on as user 01 instead of asking for ever.
void ReadUser(StationSettings& s) {
    for (int attempt = 0;; ++attempt) {
        std::int32_t n = StrToIntLoose(First(JobGet("UZIVATEL"), 2));
        s.UserCode = FormatNum("@@", Real48(n));
        if (s.UserCode != "00") break;
        if (attempt > 0) {
            s.UserCode = "01";
            break;
        }
        JobSet("UZIVATEL", "01");
    }
    s.UserNumber = static_cast<std::uint8_t>(StrToIntLoose(s.UserCode));
}

void ReadVat(StationSettings& s) {
    const char* keys[3] = {"DAN3", "DAN1", "DAN2"};
    for (int i = 0; i < 3; ++i) SetVatRate(s, i, StrToFloatLoose(JobGet(keys[i])));
}

// The working folder in the program's spelling: '\' between names, a '\' at
// the end, upper-cased.
std::string ProgramWorkFolder() {
    std::string folder = Utf8ToCp1250(os::CurrentFolder());
    std::replace(folder.begin(), folder.end(), '/', '\\');
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return UpperCz(folder);
}

}  // namespace

bool DataFolderIsWorkFolder(std::string_view dataFolder, std::string_view workFolder) {
    std::string d = UpperCz(dataFolder);
    std::string w = UpperCz(workFolder);
    std::size_t colon = w.find(':');
    if (d.find(':') == std::string::npos && colon != std::string::npos) w.erase(0, colon + 1);
    return !d.empty() && d == w;
}

const StationSettings& Settings() { return g_settings; }

namespace {

// A writer killed before it put its file in place leaves the temporary file
// beside it: those of this machine's processes that no longer run go, in
// the working folder and in the data folder (never those of a running
// process or of another station). The older names tell no machine: they go
// only while no other station works in the data folder, when no writer of
// another machine can be at work there (nor in a working folder it shares).
// Runs with the station's settings in place (the stations are told by them).
void RemoveTemporaryFilesOfKilledWriters(const std::string& data) {
    const bool dataThere = !data.empty() && os::IsFolder(HostPath(data));
    const bool alone = !dataThere || OtherStationsIn(data).empty();
    os::RemoveDeadWritersTemps(".", alone);
    if (dataThere && !Settings().NoLocking) os::RemoveDeadWritersTemps(HostPath(data), alone);
}

}  // namespace

void StartSharedServices() {
    if (g_started) return;
    g_started = true;
    StationSettings s;

    SetScrambleKey(BuildScrambleKey());
    s.WorkFolder = ProgramWorkFolder();
    if (FileSizeRetry("master.job") < 2) {
        // No station settings: the defaults the settings take for empty
        // values, so that reports still get a page length and a currency.
        s.PageLines = 64;
        s.CurrencyCode = "CZK";
        g_settings = s;
        return;
    }

    ReadUser(s);
    std::string data = DataPath("");
    s.LockServerAddress = First(JobGetIn(data, "SERVER1") + JobGetIn(data, "SERVER2"), 16);
    ReadVat(s);

    s.AccountingYear = First(RemoveBlanks(ParGet("UCPARAM.DTA", "UcRok")), 2);
    s.AccountingPeriod = First(RemoveBlanks(ParGet("UCPARAM.DTA", "UcObd")), 2);
    s.EuroRate = Real48(StrToFloatLoose(ParGet("UCPARAM.DTA", "KursEU")));
    s.EuroCurrencyCode = First(ParGet("UCPARAM.DTA", "MenaEU"), 3);
    s.CurrencyCode = First(JobGet("MENA"), 3);
    if (s.CurrencyCode.empty()) s.CurrencyCode = "CZK";
    s.CurrencyCode.resize(3, ' ');

    s.Arj64 = !ParGet("arj.par", "arj64EXE").empty();
    s.Semicolons = ParGet("sys.par", "stredniky") == "Ano";
    s.Tab = StrToIntLoose(JobGet("TAB"));
    s.PageLines = static_cast<std::int16_t>(StrToIntLoose(JobGet("LIMRAD")));
    if (s.PageLines == 0) s.PageLines = 64;

    s.NoLocking = DataFolderIsWorkFolder(data, s.WorkFolder) ||
                  (!data.empty() && os::SameFile(HostPath(data), "."));
    if (!data.empty() && !os::IsFolder(HostPath(data)))
        ShowMessage("ERR 3 - neexistuje složka "_cp + ShownPath(data) + " (data.adr)");

    SetScrambleSwitch(!JobGetIn(data, "GDPR").empty());
    s.AccountingSwitch = !JobGetIn(data, "FJ").empty();

    s.VatByCompany = UpperCz(JobGet("FMA343")) == "A";
    s.NovyList = JobGet("NovyList") == "A";
    s.CashDrawerPort = StrToIntLoose(JobGet("OB_PORT"));
    s.PrintWorkaround = ParGet(kWindowKeyFile, "CencTisk") == "A";
    s.PrinterDpiX = s.PrinterDpiY = 300;
    s.PrinterCharMode = RemoveBlanks(JobGet("DIAKTISK")) == "N" ? 5 : 0;
    std::string ares = JobGet("ARES");
    s.CompanyLookup = ares.empty() || UpperCz(ares.substr(0, 1)) != "N";

    s.HeaderName = CustomerName();
    s.MONPAR = ReportHeading();
    s.StationText = First(JobGet("POCITAC"), 4);
    s.StationNumber = static_cast<std::int16_t>(StrToIntLoose(s.StationText));

    g_lookup.fill(0);
    g_settings = s;
    SetJobReadMode(JobReadMode::ReadEveryCall);
    RemoveTemporaryFilesOfKilledWriters(data);
}

void EndSharedServices() {
    // The main window's close has written the key files back; anything
    // changed after it would otherwise be lost when the program ends.
    ParFlush();
}

void SetVatRate(StationSettings& s, int index, long double rate) {
    if (index < 0 || index >= static_cast<int>(s.VatRates.size())) return;
    const auto i = static_cast<std::size_t>(index);
    s.VatRates[i] = Real48(rate);
    s.VatRateTexts[i] = FormatNum("##", s.VatRates[i]);
    long double coefficient = rate + 100 != 0 ? rate / (rate + 100) : 0;
    s.VatCoefficients[i] = Real48(StrToFloatLoose(FormatNum("#.############", Real48(coefficient))));
}

void UpdateSettings(const StationSettings& settings) { g_settings = settings; }

void SetPrinterResolution(int dpiX, int dpiY) {
    g_settings.PrinterDpiX = dpiX;
    g_settings.PrinterDpiY = dpiY;
}

int LookupState(int codeList) { return codeList >= 1 && codeList <= 99 ? g_lookup[codeList] : 0; }

void SetLookupState(int codeList, int state) {
    if (codeList >= 1 && codeList <= 99) g_lookup[codeList] = state;
}

ScopedSettings::ScopedSettings(const StationSettings& settings) : saved_(g_settings), savedStarted_(g_started) {
    g_settings = settings;
    g_started = true;
}

ScopedSettings::~ScopedSettings() {
    g_settings = saved_;
    g_started = savedStarted_;
}

void ResetSharedServices() {
    g_settings = StationSettings{};
    g_started = false;
    g_lookup.fill(0);
}

}  // namespace zido

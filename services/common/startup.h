// Start-up and end of the shared services, and the program-wide settings
// they make.
//
// Before the first window exists the program entry calls StartSharedServices
// once. It reads the station's "master.job", the data folder's copy and a few
// key files, and turns them into the settings every module reads through
// Settings(). Nothing re-reads them during the run. The scrambling switch and
// key are kept by scramble.h; the start-up sets them there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/real48.h"

namespace zido {

struct StationSettings {
    std::string UserCode;               // two digits, '01' to '99' ("UZIVATEL")
    std::uint8_t UserNumber = 0;        // the number behind UserCode
    std::string LockServerAddress;      // empty: the lock table "FOT.tab" is used

    // VAT rates in the order DAN3 (second reduced), DAN1 (reduced), DAN2 (basic).
    std::array<Real48, 3> VatRates{};
    std::array<std::string, 3> VatRateTexts;      // each with the mask "##"
    std::array<Real48, 3> VatCoefficients{};      // rate / (rate + 100), 12 decimals

    std::string AccountingYear;         // "UCPARAM.DTA" UcRok, 2 characters
    std::string AccountingPeriod;       // "UCPARAM.DTA" UcObd, 2 characters
    Real48 EuroRate{};                  // "UCPARAM.DTA" KursEU
    std::string EuroCurrencyCode;       // "UCPARAM.DTA" MenaEU, up to 3 characters
    std::string CurrencyCode;           // "MENA", 3 characters, "CZK" by default

    bool Arj64 = false;                 // "arj.par" arj64EXE
    bool Semicolons = false;            // "sys.par" stredniky = "Ano"
    std::int32_t Tab = 0;               // left page margin in characters ("TAB")
    std::int16_t PageLines = 0;         // lines per report page ("LIMRAD", 0 gives 64)
    bool AccountingSwitch = false;      // data folder "FJ"
    bool VatByCompany = false;          // "FMA343" = "A"
    bool NovyList = false;              // "NovyList" = "A"
    std::int32_t CashDrawerPort = 0;    // "OB_PORT"
    bool PrintWorkaround = false;       // "par\okna2.par" CencTisk = "A"
    int PrinterDpiX = 300;              // until the report printing stores the printer's own
    int PrinterDpiY = 300;
    int PrinterCharMode = 0;            // 5: print without diacritics ("DIAKTISK" = "N")
    bool CompanyLookup = true;          // "ARES"; off when it begins with "N"
    std::string HeaderName;             // CustomerName, 24 characters
    std::string MONPAR;                 // ReportHeading: the report heading, upper case, 24 characters
    std::string StationText;            // "POCITAC", up to 4 characters
    std::int16_t StationNumber = 0;
    std::string WorkFolder;             // current folder at start, '\' at the end, UpperCz
    bool NoLocking = false;             // data folder = working folder: nothing is locked
};

// The settings in force (all initial values before the start-up).
const StationSettings& Settings();

// Runs once (later calls do nothing) before the first window exists.
void StartSharedServices();
// Releases what the start-up made; writes nothing (the key files are written
// back by the main window's close). Runs once when the program ends.
void EndSharedServices();

// The no-lock rule on the texts of the two folders: equal after UpperCz,
// where a data folder without a drive letter is compared with the working
// folder without its drive. An empty data folder never equals.
bool DataFolderIsWorkFolder(std::string_view dataFolder, std::string_view workFolder);

// The report printing stores the printer's resolution here.
void SetPrinterResolution(int dpiX, int dpiY);

// The system parameters dialog puts the settings it changes into force at
// once: it takes a copy of Settings(), changes its own and hands it back.
void UpdateSettings(const StationSettings& settings);
// VAT rate `index` (0 "DAN3", 1 "DAN1", 2 "DAN2") with its text and
// coefficient, made as the start-up makes them.
void SetVatRate(StationSettings& settings, int index, long double rate);

// States of the resident code-list look-up windows, by code-list number 1 to
// 99: 0 not open, 1 open, -1 closing. Other numbers read as 0 and are not stored.
int LookupState(int codeList);
void SetLookupState(int codeList, int state);

// For tests: forgets the settings so that the start-up runs again.
void ResetSharedServices();

// For tests: installs a settings record for the life of a scope and lets the
// start-up run again afterwards.
class ScopedSettings {
public:
    explicit ScopedSettings(const StationSettings& settings);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    StationSettings saved_;
    bool savedStarted_;
};

}  // namespace zido

// The company record: the employer's payroll data (name and address, bank
// connection, identification numbers, payday, minimum wage, order of the
// payslips, union dues, sickness-insurance rate), one record of 451 bytes in
// "Mzfma<UU>.dta" of the data folder, UU the user code of the station, so
// that each user of a shared folder may keep a company of his own.
//
// The window TfMzFma ("Údaje o firmě") opens it for the modules that read
// it (LoadCompany, then record 1), lets the user edit it (EditRecord, which
// writes the defaults as record 1 first when the file is empty), and offers
// the company data for the notices to the social-security administration
// (F5, "mzfeln.dta"), the dates and place of payment orders (F6, keys of
// "MZ.PAR") and the splitting of the street and of the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "services/common/legalyears.h"
#include "services/cp.h"
#include "services/pstr.h"
#include "services/real48.h"
#include "services/record.h"
#include "services/records/RecordFields.h"
#include "ui/soub/Soub.h"

namespace zido {

#pragma pack(push, 1)
struct tCompany {
    PStr<30> companyName;
    PStr<30> street;
    PStr<30> town;
    PStr<5> postCode;
    PStr<15> phone;
    PStr<20> bankName;
    PStr<15> bankBranch;
    PStr<19> accountNumber;
    PStr<4> bankCode;
    PStr<10> specificSymbol;
    PStr<8> ico;
    PStr<14> dic;
    PStr<10> socialVarSymbol;
    PStr<18> accountant;
    PStr<2> payday;
    Real48 minimumWage;
    std::uint16_t payslipOrder;     // 1..4, see kPayslipOrders
    std::uint16_t unionDuesMethod;  // 1..3, see kUnionDuesMethods
    Real48 sicknessRate;            // the employer's rate in per cent
    PStr<30> socialOffice;
    Real48 reserve;
    PStr<50> mail;
    PStr<50> workPlace;      // the municipality of the place of work
    PStr<50> workPlaceCode;  // and its code
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tCompany, 451);

// The fields as the edit window numbers them (from 1).
enum CompanyField : int {
    kCoName = 1, kCoStreet, kCoTown, kCoPostCode, kCoPhone, kCoBankName, kCoBankBranch, kCoAccount, kCoBankCode,
    kCoSpecificSymbol, kCoIco, kCoDic, kCoSocialVarSymbol, kCoAccountant, kCoPayday, kCoMinimumWage,
    kCoPayslipOrder, kCoUnionDues, kCoSicknessRate, kCoSocialOffice, kCoReserve, kCoMail, kCoWorkPlace,
    kCoWorkPlaceCode,
};

inline constexpr RecordField kCompanyFields[] = {
    {.offset = offsetof(tCompany, companyName), .caption = " Adr1 - název   "_cpv, .mask = "X", .width = 30, .row = 1},
    {.offset = offsetof(tCompany, street), .caption = " Adr3 - ulice   ", .mask = "X", .width = 30, .row = 2},
    {.offset = offsetof(tCompany, town), .caption = " Adr4 - město   "_cpv, .mask = "X", .width = 30, .row = 3},
    {.offset = offsetof(tCompany, postCode), .caption = " P S Č          "_cpv, .mask = "X", .width = 5, .row = 4},
    {.offset = offsetof(tCompany, phone), .caption = " Telefon        ", .mask = "X", .width = 15, .row = 5},
    {.offset = offsetof(tCompany, bankName), .caption = ">Název banky    "_cpv, .mask = "X", .width = 20, .row = 6},
    {.offset = offsetof(tCompany, bankBranch), .caption = " Pobočka        "_cpv, .mask = "X", .width = 15, .row = 7},
    {.offset = offsetof(tCompany, accountNumber), .caption = " Číslo konta    "_cpv, .mask = "X", .width = 19, .row = 8},
    {.offset = offsetof(tCompany, bankCode), .caption = " Kód banky      "_cpv, .mask = "P", .width = 4, .row = 9},
    {.offset = offsetof(tCompany, specificSymbol), .caption = " Specif.symbol  ", .mask = "X", .width = 10, .row = 10},
    {.offset = offsetof(tCompany, ico), .caption = " I Č O  firmy   "_cpv, .mask = "X", .width = 8, .row = 11},
    {.offset = offsetof(tCompany, dic), .caption = " D I Č "_cpv, .mask = "X", .width = 14, .column = 34, .row = 11},
    {.offset = offsetof(tCompany, socialVarSymbol), .caption = " Var.s.soc.poj. ", .mask = "X", .width = 10, .row = 12},
    {.offset = offsetof(tCompany, accountant), .caption = " Ekonom-účetní  "_cpv, .mask = "X", .width = 18, .row = 13},
    {.offset = offsetof(tCompany, payday), .caption = " Den výplaty    "_cpv, .mask = "P", .width = 2, .row = 14},
    {.offset = offsetof(tCompany, minimumWage), .caption = " Minimální mzda "_cpv, .mask = "#####R", .width = 6,
     .initial = " 22400", .row = 15},
    {.offset = offsetof(tCompany, payslipOrder), .caption = ">Způs.setřízení "_cpv, .mask = "##W", .width = 3,
     .initial = "  1", .row = 16},
    {.offset = offsetof(tCompany, unionDuesMethod), .caption = ">Způs.výp. ROH  "_cpv, .mask = "##W", .width = 3,
     .initial = "  1", .column = 34, .row = 16},
    {.offset = offsetof(tCompany, sicknessRate), .caption = ">% odv.nem.poj. ", .mask = "##.#R", .width = 4,
     .initial = " 2.3", .row = 17, .access = FieldAccess::Hidden},
    {.offset = offsetof(tCompany, socialOffice), .caption = "Soc.správa v    "_cpv, .mask = "X", .width = 30, .row = 17},
    {.offset = offsetof(tCompany, reserve), .caption = "Rezerva         ", .mask = "##.##R", .width = 5,
     .initial = " 0.00", .row = 18, .access = FieldAccess::Hidden},
    {.offset = offsetof(tCompany, mail), .caption = "Mail            ", .mask = "X", .width = 50, .row = 18},
    {.offset = offsetof(tCompany, workPlace), .caption = ">Místo výkonu práce"_cpv, .mask = "X", .width = 50, .row = 19},
    {.offset = offsetof(tCompany, workPlaceCode), .caption = ">Kód obce místa výkonu práce "_cpv, .mask = "X",
     .width = 50, .row = 20},
};
ZIDO_RECORD_FIELDS(tCompany, kCompanyFields);

// The orders of the payslips and the methods of the union dues, by number.
inline constexpr std::string_view kPayslipOrders[] = {
    "výplatní místo + osobní číslo"_cpv, "výplatní místo + jméno"_cpv, "výplatní místo+střed. + os.číslo"_cpv,
    "výplatní místo + střed. + jméno"_cpv};
inline constexpr std::string_view kUnionDuesMethods[] = {"mzda do 7500 Kč - dle čís.51, dále 70Kč+1%"_cpv,
                                                         "mzda do 7500 Kč - dle čís.51, dále jen 70 Kč"_cpv,
                                                         "1% ze mzdy"};

// The company data for the notices to the social-security administration
// and the second pension pillar: the only record of "mzfeln.dta".
#pragma pack(push, 1)
struct tFirmReportData {
    PStr<60> orgName;
    PStr<50> streetName;
    PStr<10> houseNumber;  // at most 8 characters are stored
    PStr<50> townName;
    PStr<5> postCode;
    PStr<10> ico;
    PStr<10> varSymbol;
    PStr<2> stateCode;
    PStr<100> osszName;
    PStr<3> osszDistrict;
};
#pragma pack(pop)
ZIDO_RECORD_SIZE(tFirmReportData, 310);

inline constexpr std::string_view kFirmReportFile = "mzfeln.dta";

// The statutory minimum wage the user is reminded of for a processing
// period, from the table of legal values: the amount, the message on
// leaving the field and the question on F2, both naming the month the
// amount applies from; the note when the year lies after the table's last
// and its last amount is used. Periods before the table give nothing.
struct MinimumWageRule {
    int amount = 0;
    std::string message;
    std::string question;
    std::string note;
};
std::optional<MinimumWageRule> MinimumWageOf(const LegalYears& table, int year, int month);
// The same from the program folder's table; a missing or damaged table is
// shown and gives nothing.
std::optional<MinimumWageRule> MinimumWageOf(int year, int month);

// The company identification number: 0 when valid or empty, 1 when too
// long, 2 when it holds a character other than a digit, 3 when the
// modulo-11 test fails (that test runs in every case); each problem is
// shown in a message.
int CheckIco(std::string_view ico);

class TfMzFma : public TfSoub {
public:
    TfMzFma();

    // Opens the user's company file in the window, declares the fields and
    // refreshes the processing period; the record buffer holds the defaults
    // until a caller reads record 1.
    void LoadCompany();
    // The company file of the station's user.
    static std::string CompanyFile();

    // With an empty file the defaults are written as record 1 first.
    void EditRecord() override;
    // The company data for the notices (F5) and for payment orders (F6).
    void KeyF5(int arg) override;
    void KeyF6(int arg) override;
    void Help(int) override {}

    void FieldAccepted(int field, std::string& text) override;
    void FieldExit(int field, std::string& text) override;
    void KlapkaF2() override;

    // The street of the record in the buffer: name and house number.
    void SplitStreet(std::string& streetName, std::string& houseNumber) const;
    // The company's name of the record in the buffer, for an employer that
    // is a natural person: surname, first name, the rest (titles).
    void SplitPersonName(std::string& surname, std::string& firstName, std::string& rest) const;

    const tCompany& Record() const { return rec_; }
    const tCompany& Template() const { return template_; }

    // The processing period (year, month) the company was loaded for.
    std::int32_t processingYear = 0;
    std::int32_t processingMonth = 0;
    // The payment-order data of the payment-order modules (emptied by
    // LoadCompany).
    std::string orderDueDate, orderIssueDate, orderPlace;
    // The last record of "mzfeln.dta" after F5.
    tFirmReportData FirmReportData{};

private:
    // The record of "mzfeln.dta" as F5 first offers it.
    tFirmReportData ReportDataToOffer();

    tCompany rec_{};
    tCompany shown_{};
    tCompany template_{};
};

// The station's company record as the company window loads it (empty when
// the file holds none), the window finished again.
tCompany LoadCompanyRecord();

// The one company window of the program.
TfMzFma& fMzFma();

// Gives the program the company window (LoadCompany for the main window's
// commands).
void InstallCompany();

}  // namespace zido

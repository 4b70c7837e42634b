#include "tools/demodata/DemoData.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <system_error>
#include <utility>

#include "accounting/InvoicePayments.h"
#include "accounting/StockDocuments.h"
#include "employees/Employee.h"
#include "employees/EmployeeItems.h"
#include "gross/WageLine.h"
#include "net/PracSoc.h"
#include "payments/BankFiles.h"
#include "payments/LevyList.h"
#include "platform/os/clock.h"
#include "platform/os/files.h"
#include "registers/BankKody.h"
#include "registers/Cis10.h"
#include "registers/Cis30.h"
#include "registers/Cis60.h"
#include "registers/CodeList.h"
#include "registers/Firmpar.h"
#include "registers/Kalendar.h"
#include "registers/MzFma.h"
#include "registers/VyplMista.h"
#include "reports/OFTX.h"
#include "services/codepage.h"
#include "services/common/ProcessingStage.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/identifiers.h"
#include "services/common/jobstore.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/records/RecordFields.h"
#include "services/records/SoubFields.h"

namespace zido {

namespace {

// A member of a record's struct by its name in the data set.
struct Member {
    std::string_view name;
    std::size_t offset;
};
#define M(T, member) Member{#member, offsetof(T, member)}

// One kind of record of the data set: its section, the file of the data
// folder, the field table and struct size of the record, and the members the
// text may name.
struct Kind {
    std::string_view section;
    std::string_view file;
    std::span<const RecordField> fields;
    std::size_t size;
    std::span<const Member> members;
};

constexpr Member kCompanyMembers[] = {
    M(tCompany, companyName), M(tCompany, street), M(tCompany, town), M(tCompany, postCode), M(tCompany, phone),
    M(tCompany, bankName), M(tCompany, bankBranch), M(tCompany, accountNumber), M(tCompany, bankCode),
    M(tCompany, specificSymbol), M(tCompany, ico), M(tCompany, dic), M(tCompany, socialVarSymbol),
    M(tCompany, accountant), M(tCompany, payday), M(tCompany, minimumWage), M(tCompany, payslipOrder),
    M(tCompany, unionDuesMethod), M(tCompany, sicknessRate), M(tCompany, socialOffice), M(tCompany, reserve),
    M(tCompany, mail), M(tCompany, workPlace), M(tCompany, workPlaceCode),
};
constexpr Member kCostCentreMembers[] = {
    M(tCostCentre, centre), M(tCostCentre, name), M(tCostCentre, name2), M(tCostCentre, headingOnly),
    M(tCostCentre, centreType), M(tCostCentre, stockAccount), M(tCostCentre, activity), M(tCostCentre, stockItemFrom),
    M(tCostCentre, stockItemTo), M(tCostCentre, changeDate),
};
constexpr Member kPayPointMembers[] = {M(tPayPoint, payPointNo), M(tPayPoint, payPointName)};
constexpr Member kOwnBankAccountMembers[] = {
    M(tOwnBankAccount, designation), M(tOwnBankAccount, bankName), M(tOwnBankAccount, account),
    M(tOwnBankAccount, bankCode), M(tOwnBankAccount, swift), M(tOwnBankAccount, balance),
    M(tOwnBankAccount, currency), M(tOwnBankAccount, postingAccount), M(tOwnBankAccount, iban),
};
constexpr Member kAccountMembers[] = {M(tAccount, account), M(tAccount, name), M(tAccount, openItemsMark)};
constexpr Member kPaymentMethodMembers[] = {M(tPaymentMethod, text)};
constexpr Member kStockDocMembers[] = {
    M(tStockDocHeader, store), M(tStockDocHeader, centre), M(tStockDocHeader, kind), M(tStockDocHeader, number),
    M(tStockDocHeader, date), M(tStockDocHeader, text), M(tStockDocHeader, document), M(tStockDocHeader, amount),
    M(tStockDocHeader, debitAccount), M(tStockDocHeader, creditAccount),
};
constexpr Member kEmployeeMembers[] = {
    M(tEmployee, personalNo), M(tEmployee, name), M(tEmployee, sex), M(tEmployee, birthDate),
    M(tEmployee, birthNoSuffix), M(tEmployee, street), M(tEmployee, town), M(tEmployee, postCode),
    M(tEmployee, costCentre), M(tEmployee, payPoint), M(tEmployee, category), M(tEmployee, hireDate),
    M(tEmployee, leaveDate), M(tEmployee, oldLeaveDays), M(tEmployee, newLeaveDays), M(tEmployee, leaveAverage),
    M(tEmployee, oldLeaveHours), M(tEmployee, newLeaveHours),
    M(tEmployee, wtaBalance), M(tEmployee, overtimeAverage), M(tEmployee, basePay), M(tEmployee, personalBonus),
    M(tEmployee, bonus), M(tEmployee, bonusPercent), M(tEmployee, supplement1Key), M(tEmployee, supplement1),
    M(tEmployee, supplement1Affects), M(tEmployee, supplement2Key), M(tEmployee, supplement2),
    M(tEmployee, supplement2Affects), M(tEmployee, supplement3Key), M(tEmployee, supplement3),
    M(tEmployee, supplement3Affects), M(tEmployee, payMethod), M(tEmployee, grossMethod), M(tEmployee, healthInsurer),
    M(tEmployee, activityKind), M(tEmployee, taxMethod), M(tEmployee, unionDues), M(tEmployee, dailyHours),
    M(tEmployee, birthName), M(tEmployee, formerSurname), M(tEmployee, birthPlace), M(tEmployee, idCardNo),
    M(tEmployee, education), M(tEmployee, payClass), M(tEmployee, occupation), M(tEmployee, formerOccupation),
    M(tEmployee, reducedCapacity), M(tEmployee, pension), M(tEmployee, maritalStatus), M(tEmployee, spouseName),
    M(tEmployee, spouseBirthNo), M(tEmployee, child1Name), M(tEmployee, child1BirthNo), M(tEmployee, child2Name),
    M(tEmployee, child2BirthNo), M(tEmployee, child3Name), M(tEmployee, child3BirthNo), M(tEmployee, child4Name),
    M(tEmployee, child4BirthNo), M(tEmployee, primaryRelation), M(tEmployee, dependants), M(tEmployee, grossNet),
    M(tEmployee, employedUntil), M(tEmployee, pensionContribution), M(tEmployee, pensionFund),
    M(tEmployee, oldLeaveAverage), M(tEmployee, iscoCode), M(tEmployee, phone), M(tEmployee, contact),
    M(tEmployee, sickLeaveInfo), M(tEmployee, citizenship), M(tEmployee, passportNo), M(tEmployee, taxId),
    M(tEmployee, workPlaceText), M(tEmployee, linkText), M(tEmployee, assignedBirthNo),
    M(tEmployee, insuranceCountry), M(tEmployee, reserve3), M(tEmployee, lifeInsurer), M(tEmployee, weeklyHours),
    M(tEmployee, startDate), M(tEmployee, workStateCode), M(tEmployee, czStreet), M(tEmployee, czHouseNo),
    M(tEmployee, czTown), M(tEmployee, czPostCode), M(tEmployee, czPostOffice), M(tEmployee, foreignInsKind),
    M(tEmployee, foreignInsName), M(tEmployee, foreignInsStreet), M(tEmployee, foreignInsHouseNo),
    M(tEmployee, foreignInsTown), M(tEmployee, foreignInsPostCode), M(tEmployee, foreignInsNumber),
    M(tEmployee, foreignInsState), M(tEmployee, conditionsChange), M(tEmployee, ispvJobTitle),
    M(tEmployee, avgDailyHours), M(tEmployee, ppvId), M(tEmployee, leaveWeeksPerYear), M(tEmployee, workload),
    M(tEmployee, oic), M(tEmployee, homeMunicipality), M(tEmployee, spare104), M(tEmployee, assignedHealthBirthNo),
    M(tEmployee, oldLeaveHours), M(tEmployee, newLeaveHours), M(tEmployee, chip), M(tEmployee, ispvEducation),
    M(tEmployee, freeField),
};
constexpr Member kStandingItemMembers[] = {
    M(tStandingItem, personalNo), M(tStandingItem, key), M(tStandingItem, sequence), M(tStandingItem, amount),
    M(tStandingItem, costCentre),
};
constexpr Member kPayoutAccountMembers[] = {
    M(tPayoutAccount, personalNo), M(tPayoutAccount, account), M(tPayoutAccount, bankCode),
    M(tPayoutAccount, specificSymbol), M(tPayoutAccount, variableSymbol), M(tPayoutAccount, constantSymbol),
};
constexpr Member kSupplementaryTextMembers[] = {
    M(tSupplementaryText, number), M(tSupplementaryText, line1), M(tSupplementaryText, line2),
};
constexpr Member kDeductionAccountMembers[] = {
    M(tDeductionAccount, personalNo),     M(tDeductionAccount, key),           M(tDeductionAccount, sequence),
    M(tDeductionAccount, amount),         M(tDeductionAccount, bankAccount),   M(tDeductionAccount, bankCode),
    M(tDeductionAccount, specificSymbol), M(tDeductionAccount, variableSymbol), M(tDeductionAccount, constantSymbol),
    M(tDeductionAccount, caseNumber),     M(tDeductionAccount, claimType),     M(tDeductionAccount, fromPeriod),
    M(tDeductionAccount, toPeriod),       M(tDeductionAccount, coefficient),   M(tDeductionAccount, note1),
    M(tDeductionAccount, note2),
};
constexpr Member kWageLineMembers[] = {
    M(tWageLine, personalNo), M(tWageLine, wageType), M(tWageLine, costCentre), M(tWageLine, daysKey),
    M(tWageLine, days),       M(tWageLine, hoursKey), M(tWageLine, hours),      M(tWageLine, rate),
    {"key1", offsetof(tWageLine, pairs[0].key)},      {"amount1", offsetof(tWageLine, pairs[0].amount)},
    {"key2", offsetof(tWageLine, pairs[1].key)},      {"amount2", offsetof(tWageLine, pairs[1].amount)},
    {"key3", offsetof(tWageLine, pairs[2].key)},      {"amount3", offsetof(tWageLine, pairs[2].amount)},
    {"key4", offsetof(tWageLine, pairs[3].key)},      {"amount4", offsetof(tWageLine, pairs[3].amount)},
};
constexpr Member kSheetKeyMembers[] = {M(tSheetKey, key), M(tSheetKey, name)};
constexpr Member kDiscountListMembers[] = {M(tDiscountListEntry, personalNo), M(tDiscountListEntry, reason)};
constexpr Member kLevyAccountMembers[] = {
    M(tLevyAccount, code),           M(tLevyAccount, account),       M(tLevyAccount, bankCode),
    M(tLevyAccount, variableSymbol), M(tLevyAccount, constantSymbol), M(tLevyAccount, partnerNumber),
};
constexpr Member kCsCompanyDataMembers[] = {
    M(tCsCompanyData, accountPrefix), M(tCsCompanyData, accountNumber), M(tCsCompanyData, firmNumber),
    M(tCsCompanyData, firmName),      M(tCsCompanyData, created),       M(tCsCompanyData, fileNumber),
    M(tCsCompanyData, turnoverCode),  M(tCsCompanyData, phone),         M(tCsCompanyData, payDay),
};
constexpr Member kKpcCompanyDataMembers[] = {
    M(tKpcCompanyData, created),      M(tKpcCompanyData, key),          M(tKpcCompanyData, due),
    M(tKpcCompanyData, sequence),     M(tKpcCompanyData, branch),       M(tKpcCompanyData, payerAccount),
    M(tKpcCompanyData, client),       M(tKpcCompanyData, firmName),     M(tKpcCompanyData, assignedFile),
    M(tKpcCompanyData, intervalFrom), M(tKpcCompanyData, intervalTo),   M(tKpcCompanyData, fixedKey),
};
#undef M

// The company file of the demo user (TfMzFma::CompanyFile for user 01).
constexpr std::string_view kCompanyFile = "Mzfma01.dta";
static_assert(kCompanyFile.substr(5, 2) == kDemoUserCode);

constexpr Kind kKinds[] = {
    {"company", kCompanyFile, kCompanyFields, sizeof(tCompany), kCompanyMembers},
    {"cost centres", kCostCentreList.file, kCostCentreFields, sizeof(tCostCentre), kCostCentreMembers},
    {"pay points", kPayPointList.file, kPayPointFields, sizeof(tPayPoint), kPayPointMembers},
    {"own bank accounts", kOwnBankAccountList.file, kOwnBankAccountFields, sizeof(tOwnBankAccount),
     kOwnBankAccountMembers},
    {"chart of accounts", kAccountList.file, kAccountFields, sizeof(tAccount), kAccountMembers},
    {"payment methods", "ofzpu.dta", kPaymentMethodFields, sizeof(tPaymentMethod), kPaymentMethodMembers},
    {"stock documents", "sk01h.dta", kStockDocHeaderFields, sizeof(tStockDocHeader), kStockDocMembers},
    {"employees", kCurrentEmployeeFile, kEmployeeFields, sizeof(tEmployee), kEmployeeMembers},
    {"standing items", "PS.dta", kStandingItemFields, sizeof(tStandingItem), kStandingItemMembers},
    {"payout accounts", "Mzkonta.dta", kPayoutAccountFields, sizeof(tPayoutAccount), kPayoutAccountMembers},
    {"deduction accounts", "PSK.dta", kDeductionAccountFields, sizeof(tDeductionAccount),
     kDeductionAccountMembers},
    {"gross-wage lines", kWageLineFile, kWageLineFields, sizeof(tWageLine), kWageLineMembers},
    {"working-time account lines", kDemoWorkingTimeLines, kWageLineFields, sizeof(tWageLine), kWageLineMembers},
    {"discount list", kDemoDiscountList, kDiscountListFields, sizeof(tDiscountListEntry), kDiscountListMembers},
    {"levy accounts", kLevyFile, kLevyAccountFields, sizeof(tLevyAccount), kLevyAccountMembers},
    {"savings-bank file", kCsCompanyDataList.file, kCsCompanyDataFields, sizeof(tCsCompanyData),
     kCsCompanyDataMembers},
    {"kpc file", kKpcCompanyDataList.file, kKpcCompanyDataFields, sizeof(tKpcCompanyData), kKpcCompanyDataMembers},
    {"sheet keys", kSheetKeyList.file, kSheetKeyFields, sizeof(tSheetKey), kSheetKeyMembers},
    {"supplementary texts", kSupplementaryTextList.file, kSupplementaryTextFields, sizeof(tSupplementaryText),
     kSupplementaryTextMembers},
};

// The taxpayer's declarations that the employees signed: blocks of the
// personal number and the keys the declaration window saves, each block the
// key file "prohl<personal number>.dta" of the data folder.
constexpr std::string_view kDeclarationSection = "tax declarations";
std::string DeclarationFile(std::string_view personalNo) { return "prohl" + std::string(personalNo) + ".dta"; }

// The company's parameters for the statutory forms: one block of the keys
// the dialog "Parametry firmy pro výkazy" keeps, the key file "FIRMA.PAR"
// of the station's working folder.
constexpr std::string_view kFirmParameterSection = "firm parameters";

// A line of the firm's parameters, refused when the dialog has no such key
// or the value does not fit its field.
Result<std::string> FirmParameterLine(const std::string& key, const std::string& value) {
    for (const FirmParameter& p : kFirmParameters)
        if (p.key == key) {
            if (value.size() > static_cast<std::size_t>(p.width))
                return Status::Failed("údaj "_cp + key + " se nevejde do "_cp + std::to_string(p.width) + " znaků"_cp);
            return key + " : " + value + "\r\n";  // a line of a key file (keyfiles.h)
        }
    return Status::Failed("neznámý parametr firmy "_cp + key);
}

const Kind* KindOf(std::string_view section) {
    for (const Kind& k : kKinds)
        if (k.section == section) return &k;
    return nullptr;
}

// The field of the table that lies at the member, by its index.
int FieldOf(const Kind& kind, std::string_view name) {
    for (const Member& m : kind.members)
        if (m.name == name)
            for (std::size_t i = 0; i < kind.fields.size(); ++i)
                if (kind.fields[i].offset == m.offset) return static_cast<int>(i);
    return -1;
}

std::string Line(int number) { return "řádek "_cp + std::to_string(number) + ": "; }

template <class R>
R RecordAs(const std::string& bytes) {
    R r;
    std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

// The record of the kind from the texts of some of its fields; the other
// fields keep their initial values.
Result<std::string> PackRecord(const Kind& kind, const std::vector<std::pair<int, std::string>>& texts) {
    std::vector<tSoubField> soub;
    for (const RecordField& f : kind.fields) soub.push_back(MakeSoubField(f));
    for (const auto& [index, typed] : texts) {
        const RecordField& f = kind.fields[static_cast<std::size_t>(index)];
        std::string text = typed;
        if ((IsTextType(f.Type()) && static_cast<int>(text.size()) > f.Width()) ||
            !FormatFieldText(soub[static_cast<std::size_t>(index)], text))
            return Status::Failed("chybný údaj "_cp + CutBlanks(f.caption) + " \"" + typed + "\"");
        soub[static_cast<std::size_t>(index)].Value = text;
    }
    std::string record(StoredSizeOfFields(kind.fields), '\0');
    PackFields(soub, record);
    record.resize(kind.size, '\0');
    // An employee's card given a hire date and no start date fills the
    // start date with it, as the edit window does when the hire date is
    // left: the record holds the dates the card gives.
    if (kind.file == kCurrentEmployeeFile) {
        tEmployee e = RecordAs<tEmployee>(record);
        e.startDate = std::string(EmploymentStart(e));
        record.assign(reinterpret_cast<const char*>(&e), sizeof e);
    }
    return record;
}

std::vector<std::string> SplitCells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        const std::size_t bar = line.find('|', at);
        cells.push_back(CutBlanks(line.substr(at, bar == std::string_view::npos ? std::string_view::npos : bar - at)));
        if (bar == std::string_view::npos) break;
        at = bar + 1;
    }
    return cells;
}

void CheckBirthNo(std::string_view who, std::string_view number, std::vector<std::string>& faults) {
    if (!CutBlanks(number).empty() && !CheckBirthNumber(number))
        faults.push_back(std::string(who) + ": rodné číslo "_cp + std::string(number));
}

void CheckAccount(std::string_view who, std::string_view account, std::vector<std::string>& faults) {
    std::string checked(account);
    if (!CutBlanks(checked).empty() && !CheckBankAccount(checked))
        faults.push_back(std::string(who) + ": účet "_cp + std::string(account));
}

// Writes the file whole when it is not there; true when it was made.
Result<bool> WriteIfMissing(const std::string& path, std::string_view bytes) {
    if (os::Exists(path)) return false;
    const std::string temp = os::TempPathBeside(path);
    int rc = os::WriteFileReplacing(temp, bytes);
    if (rc == 0) rc = os::RenameFile(temp, path);
    if (rc == 0) return true;
    os::RemoveFile(temp);
    if (rc == os::kErrAlreadyExists) return false;
    return Status::Failed("nelze zapsat "_cp + Utf8ToCp1250(path) + " (" + std::to_string(rc) + ")", rc);
}

std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().filename());
    return names;
}

}  // namespace

Result<DemoFiles> ReadDemoSet(std::string_view text) {
    DemoFiles files;
    const Kind* kind = nullptr;
    bool declarations = false;
    bool firmParameters = false;
    std::vector<int> columns;                          // the fields of a table's columns
    std::vector<std::pair<int, std::string>> block;    // the fields of a block record
    std::vector<std::pair<std::string, std::string>> keys;  // the keys of a declaration
    int blockLine = 0;
    auto finishBlock = [&]() -> Status {
        if (declarations && !keys.empty()) {
            std::string personalNo;
            std::vector<std::string> lines;
            for (const auto& [key, value] : keys) {
                if (key == "personalNo")
                    personalNo = value;
                else if (!value.empty())
                    lines.push_back(key + " : " + value + "\r\n");  // a line of a key file (keyfiles.h)
            }
            keys.clear();
            if (personalNo.size() != 5) return Status::Failed(Line(blockLine) + "prohlášení bez osobního čísla"_cp);
            std::vector<std::string>& file = files[DeclarationFile(personalNo)];
            if (!file.empty()) return Status::Failed(Line(blockLine) + "druhé prohlášení "_cp + personalNo);
            file = std::move(lines);
            return {};
        }
        if (block.empty()) return {};
        Result<std::string> record = PackRecord(*kind, block);
        block.clear();
        if (!record) return Status::Failed(Line(blockLine) + record.error());
        files[std::string(kind->file)].push_back(record.value());
        return {};
    };
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string line = CutBlanks(Utf8ToCp1250(text.substr(0, end)));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty() || line[0] == '[') {
            if (Status s = finishBlock(); !s) return s;
            if (line.empty()) continue;
            const std::size_t close = line.find(']');
            const std::string section = close == std::string::npos ? line : CutBlanks(line.substr(1, close - 1));
            declarations = section == kDeclarationSection;
            firmParameters = section == kFirmParameterSection;
            kind = KindOf(section);
            if (!kind && !declarations && !firmParameters)
                return Status::Failed(Line(number) + "neznámý druh záznamů "_cp + line);
            if (kind) files[std::string(kind->file)];
            columns.clear();
            continue;
        }
        if (line[0] == '#') continue;
        if (firmParameters) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) return Status::Failed(Line(number) + "neznámý údaj "_cp + line);
            Result<std::string> entry =
                FirmParameterLine(CutBlanks(line.substr(0, eq)), CutBlanks(line.substr(eq + 1)));
            if (!entry) return Status::Failed(Line(number) + entry.error());
            files[std::string(kFirmParameterFile)].push_back(entry.value());
            continue;
        }
        if (declarations) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos) return Status::Failed(Line(number) + "neznámý údaj "_cp + line);
            if (keys.empty()) blockLine = number;
            keys.emplace_back(CutBlanks(line.substr(0, eq)), CutBlanks(line.substr(eq + 1)));
            continue;
        }
        if (!kind) return Status::Failed(Line(number) + "chybí [druh záznamů]"_cp);
        if (line.find('|') != std::string::npos) {
            const std::vector<std::string> cells = SplitCells(line);
            if (columns.empty()) {
                for (const std::string& name : cells) {
                    columns.push_back(FieldOf(*kind, name));
                    if (columns.back() < 0) return Status::Failed(Line(number) + "neznámý údaj "_cp + name);
                }
                continue;
            }
            if (cells.size() != columns.size()) return Status::Failed(Line(number) + "jiný počet sloupců"_cp);
            std::vector<std::pair<int, std::string>> row;
            for (std::size_t i = 0; i < cells.size(); ++i) row.emplace_back(columns[i], cells[i]);
            Result<std::string> record = PackRecord(*kind, row);
            if (!record) return Status::Failed(Line(number) + record.error());
            files[std::string(kind->file)].push_back(record.value());
            continue;
        }
        const std::size_t eq = line.find('=');
        const int field = eq == std::string::npos ? -1 : FieldOf(*kind, CutBlanks(line.substr(0, eq)));
        if (field < 0) return Status::Failed(Line(number) + "neznámý údaj "_cp + line);
        if (block.empty()) blockLine = number;
        block.emplace_back(field, CutBlanks(line.substr(eq + 1)));
    }
    if (Status s = finishBlock(); !s) return s;
    return files;
}

Status CheckDemoSet(const DemoFiles& files) {
    std::vector<std::string> faults;
    auto records = [&files](std::string_view file) -> const std::vector<std::string>& {
        static const std::vector<std::string> none;
        const auto it = files.find(std::string(file));
        return it == files.end() ? none : it->second;
    };
    for (const std::string& bytes : records(kCurrentEmployeeFile)) {
        const tEmployee e = RecordAs<tEmployee>(bytes);
        const std::string who = e.personalNo.str();
        if (!HasAssignedBirthNo(e)) CheckBirthNo(who, BirthNumberDigits(e), faults);
        for (const auto* n : {&e.spouseBirthNo, &e.child1BirthNo, &e.child2BirthNo, &e.child3BirthNo, &e.child4BirthNo})
            CheckBirthNo(who, n->view(), faults);
    }
    // Only a signed declaration allows the taxpayer's credit: an employee
    // whose record says he signed one has it saved, and one who has the
    // credit signed it; a declaration is of a known employee who signed.
    std::set<std::string> credited;
    for (const std::string& bytes : records("PS.dta")) {
        const tStandingItem item = RecordAs<tStandingItem>(bytes);
        if (item.key == 281) credited.insert(item.personalNo.str());
    }
    std::set<std::string> employees;
    for (const std::string& bytes : records(kCurrentEmployeeFile)) {
        const tEmployee e = RecordAs<tEmployee>(bytes);
        const std::string who = e.personalNo.str();
        const bool declared = files.contains(DeclarationFile(who));
        employees.insert(who);
        if (e.taxMethod != 1 && !declared) faults.push_back(who + ": chybí prohlášení k dani"_cp);
        if (e.taxMethod == 1 && declared) faults.push_back(who + ": prohlášení k dani u Zp.zdan. 1"_cp);
        if (credited.contains(who) && e.taxMethod == 1)
            faults.push_back(who + ": sleva na poplatníka bez prohlášení k dani"_cp);
    }
    for (const auto& [file, lines] : files) {
        if (!file.starts_with("prohl")) continue;
        const std::string who = file.substr(5, 5);
        if (!employees.contains(who)) faults.push_back(who + ": prohlášení k dani neznámého pracovníka"_cp);
        for (const std::string& line : lines) {
            if (!line.starts_with("erc")) continue;
            const std::string value = line.substr(line.find(':') + 1);
            CheckBirthNo(who, CutBlanks(value.substr(0, value.find('\r'))), faults);
        }
    }
    for (const std::string& bytes : records(kCompanyFile)) {
        const tCompany c = RecordAs<tCompany>(bytes);
        if (CheckIco(c.ico.view()) != 0) faults.push_back("IČO "_cp + c.ico.str());
        CheckAccount(kCompanyFile, c.accountNumber.view(), faults);
    }
    for (const std::string& bytes : records(kOwnBankAccountList.file)) {
        const tOwnBankAccount a = RecordAs<tOwnBankAccount>(bytes);
        CheckAccount(kOwnBankAccountList.file, a.account.view(), faults);
        if (CutBlanks(a.iban.view()) != CzechIban(CutBlanks(a.account.view()), a.bankCode.view()))
            faults.push_back("IBAN "_cp + a.iban.str());
    }
    for (const std::string& bytes : records("Mzkonta.dta")) {
        const tPayoutAccount a = RecordAs<tPayoutAccount>(bytes);
        CheckAccount(a.personalNo.view(), a.account.view(), faults);
    }
    for (const std::string& bytes : records("PSK.dta")) {
        const tDeductionAccount a = RecordAs<tDeductionAccount>(bytes);
        CheckAccount(a.personalNo.view(), a.bankAccount.view(), faults);
    }
    for (const std::string& bytes : records(kLevyFile)) {
        const tLevyAccount a = RecordAs<tLevyAccount>(bytes);
        CheckAccount(a.code.view(), a.account.view(), faults);
    }
    for (const std::string& bytes : records(kCsCompanyDataList.file)) {
        const tCsCompanyData f = RecordAs<tCsCompanyData>(bytes);
        const bool noPrefix = StrToIntLoose(f.accountPrefix.view()) == 0;
        CheckAccount(kCsCompanyDataList.file,
                     noPrefix ? f.accountNumber.str() : f.accountPrefix.str() + "-" + f.accountNumber.str(), faults);
    }
    for (const std::string& bytes : records(kKpcCompanyDataList.file)) {
        const tKpcCompanyData h = RecordAs<tKpcCompanyData>(bytes);
        CheckAccount(kKpcCompanyDataList.file, h.payerAccount.view(), faults);
    }
    if (faults.empty()) return {};
    std::string text = "neplatné údaje:"_cp;
    for (const std::string& f : faults) text += "\n  " + f;
    return Status::Failed(text);
}

namespace {

// The demo's gross-wage lines stand for a whole month's work: their days
// become the working days of the demo's month by its calendar, their hours
// those days times the employee's daily hours, and an hourly wage (a line
// with a rate) is paid for those hours. So the automatic lines find every
// monthly wage paid in full and add nothing to it.
void FitLinesToMonth(DemoFiles& all, const tHolidayCalendar& calendar, const tProcessingStage& stage) {
    const int month = std::stoi(stage.month.str()), year = std::stoi(stage.year.str());
    const int last = DaysOfMonth(month, year);
    // Room for any int in each field, so that no value is ever cut.
    char from[40], to[40];
    std::snprintf(from, sizeof from, "01%02d%04d", month, year);
    std::snprintf(to, sizeof to, "%02d%02d%04d", last, month, year);
    const long double days = calendar.Svatky(from, to).working_days;
    std::map<std::string, long double> dailyHours;
    for (const std::string& bytes : all[std::string(kCurrentEmployeeFile)]) {
        const tEmployee e = RecordAs<tEmployee>(bytes);
        dailyHours[e.personalNo.str()] = e.dailyHours == 0 ? 8 : static_cast<long double>(e.dailyHours);
    }
    // The working-time account's lines of the month are fitted as the gross
    // wages are.
    for (const std::string_view file : {kWageLineFile, kDemoWorkingTimeLines}) {
        const auto lines = all.find(std::string(file));
        if (lines == all.end()) continue;
        for (std::string& bytes : lines->second) {
            tWageLine line = RecordAs<tWageLine>(bytes);
            if (line.daysKey != 1) continue;
            const auto hours = dailyHours.find(line.personalNo.str());
            line.days = days;
            line.hours = days * (hours == dailyHours.end() ? 8 : hours->second);
            if (line.rate != 0) line.pairs[0].amount = static_cast<long double>(line.hours) * line.rate;
            bytes.assign(reinterpret_cast<const char*>(&line), sizeof line);
        }
    }
}

// The working-time account's lines go into the account's file of the
// demo's month, and its settings name a period of the demo's calendar
// year, so that the month is one of the period.
void PlaceWorkingTimeAccount(DemoFiles& all, const tProcessingStage& stage) {
    const auto lines = all.find(std::string(kDemoWorkingTimeLines));
    if (lines == all.end()) return;
    std::vector<std::string> records = std::move(lines->second);
    all.erase(lines);
    const std::string year = stage.year.str();
    all["MZ" + stage.month.str() + year + ".dta"] = std::move(records);
    // The account's wages are paid by the fixed wage of the payroll: what
    // the account books of them is owed to the employee through the
    // internal account, not a second time on the payable.
    all[std::string(kDemoWorkingTimeSettings)] = {"mesz : 01\r\nrokz : " + year + "\r\nmesk : 12\r\nrokk : " +
                                                   year + "\r\nukpd_pr : 379000\r\n"};
}

// The discount list of the data set names the employees and their reasons;
// the rest of each row is what the selection takes from the employee's
// record (name, birth date and number, daily hours). The list is the one of
// the demo's month.
Status CompleteDiscountList(DemoFiles& all, const tProcessingStage& stage) {
    const auto list = all.find(std::string(kDemoDiscountList));
    if (list == all.end()) return {};
    std::map<std::string, tEmployee> employees;
    for (const std::string& bytes : all[std::string(kCurrentEmployeeFile)]) {
        const tEmployee e = RecordAs<tEmployee>(bytes);
        employees[e.personalNo.str()] = e;
    }
    std::vector<std::string> rows = std::move(list->second);
    all.erase(list);
    for (std::string& bytes : rows) {
        tDiscountListEntry row = RecordAs<tDiscountListEntry>(bytes);
        const auto e = employees.find(row.personalNo.str());
        if (e == employees.end())
            return Status::Failed("seznam pro slevu: neznámé osobní číslo "_cp + row.personalNo.str());
        row.name = e->second.name.view();
        row.birthDate = e->second.birthDate.view();
        row.birthNumber = DiscountBirthNumber(e->second);
        row.hours = e->second.dailyHours;
        bytes.assign(reinterpret_cast<const char*>(&row), sizeof row);
    }
    all[DiscountListName(std::stoi(stage.year.str()), std::stoi(stage.month.str()))] = std::move(rows);
    return {};
}

// The headers of the two bank files carry the day the files are made: the
// demo's are made today, so a date the data set leaves blank is today's.
void DateBankHeaders(DemoFiles& all) {
    const os::DateTime today = os::CurrentClock().Now();
    const auto two = [](int n) { return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)}; };
    const std::string ddmmrr = two(today.day) + two(today.month) + two(today.year % 100);
    // A date field of digits left out holds zeros.
    const auto dated = [&ddmmrr](auto& field) {
        if (CutBlanks(field.view()).find_first_not_of('0') == std::string::npos) field = ddmmrr;
    };
    const auto records = [&all](std::string_view file) -> std::vector<std::string>& {
        static std::vector<std::string> none;
        none.clear();
        const auto it = all.find(std::string(file));
        return it == all.end() ? none : it->second;
    };
    for (std::string& bytes : records(kCsCompanyDataList.file)) {
        tCsCompanyData f = RecordAs<tCsCompanyData>(bytes);
        dated(f.created);
        bytes.assign(reinterpret_cast<const char*>(&f), sizeof f);
    }
    for (std::string& bytes : records(kKpcCompanyDataList.file)) {
        tKpcCompanyData h = RecordAs<tKpcCompanyData>(bytes);
        dated(h.created);
        dated(h.due);
        bytes.assign(reinterpret_cast<const char*>(&h), sizeof h);
    }
}

}  // namespace

std::string DemoDataAddress(const std::string& work) {
    return Utf8ToCp1250((std::filesystem::path(work) / kDemoDataFolder / "").string()) + "\r\n";
}

std::string DemoStageRecord() {
    const os::DateTime today = os::CurrentClock().Now();
    tProcessingStage stage;
    stage.stage = "HM";
    stage.month = std::string(today.month < 10 ? "0" : "") + std::to_string(today.month);
    stage.year = std::to_string(today.year);
    stage.step = '0';
    return std::string(reinterpret_cast<const char*>(&stage), sizeof stage);
}

namespace {

// Gives the delivered payroll-sheet keys of the data folder's code list 60
// the names of the data set's keys, as the company renamed them in the
// list's window (key 401 names the cost centre that the correction of the
// employer's insurance is booked to). Every key must be a delivered one.
Status RenameDeliveredSheetKeys(const std::vector<std::string>& renamed) {
    const std::string path = HostPath(DataPath(kSheetKeyList.file));
    std::string bytes;
    if (int rc = ReadWholeFile(path, bytes); rc != 0)
        return Status::Failed("nelze přečíst "_cp + Utf8ToCp1250(path) + " (" + std::to_string(rc) + ")", rc);
    for (const std::string& r : renamed) {
        const tSheetKey want = RecordAs<tSheetKey>(r);
        bool found = false;
        for (std::size_t at = 0; at + sizeof(tSheetKey) <= bytes.size(); at += sizeof(tSheetKey)) {
            tSheetKey key = RecordAs<tSheetKey>(bytes.substr(at, sizeof(tSheetKey)));
            if (key.key.view() != want.key.view()) continue;
            key.name = want.name;
            std::memcpy(bytes.data() + at, &key, sizeof key);
            found = true;
        }
        if (!found) return Status::Failed("klíč "_cp + want.key.str() + " není v dodaném číselníku 60"_cp);
    }
    if (int rc = WriteWholeFile(path, bytes); rc != 0)
        return Status::Failed("nelze zapsat "_cp + Utf8ToCp1250(path) + " (" + std::to_string(rc) + ")", rc);
    return {};
}

}  // namespace

Result<std::vector<std::string>> MakeDemoFolder(const std::string& folder, const std::string& programFolder,
                                                std::string_view demoText) {
    namespace fs = std::filesystem;
    Result<DemoFiles> files = ReadDemoSet(demoText);
    if (!files) return files.status();
    if (Status s = CheckDemoSet(files.value()); !s) return s;

    std::error_code ec;
    const fs::path work = fs::absolute(folder, ec);
    // The program reads prog.adr in the station's folder: a folder named
    // relative to where the tool runs is named whole there.
    const fs::path program = fs::weakly_canonical(fs::absolute(programFolder, ec), ec);
    const fs::path data = work / kDemoDataFolder;
    fs::create_directories(work, ec);
    // The folder services take the station's files from the current folder.
    if (!ec) fs::current_path(work, ec);
    if (ec) return Status::Failed("nelze otevřít složku "_cp + Utf8ToCp1250(work.string()));
    // A station folder of real data is never filled with the demo.
    const std::string dataAddress = (work / "data.adr").string();
    if (os::Exists(dataAddress) && !os::SameFile(HostPath(DataPath("")), data.string()))
        return Status::Failed("data.adr složky "_cp + Utf8ToCp1250(work.string()) + " nejmenuje její složku data"_cp);
    fs::create_directories(data, ec);
    if (ec) return Status::Failed("nelze založit složku "_cp + Utf8ToCp1250(data.string()));
    const std::set<std::string> workBefore = FolderNames(work), dataBefore = FolderNames(data);

    // The station: its number and user 01, so that the program does not ask;
    // its backups go to its disk C: (the demo's own folder, drives.map), so
    // the drive questions offer C:; and it keeps the company's rate of the
    // statutory accident insurance, which the quarter's closing offers.
    std::vector<tJobEntry> job(kJobEntries);
    const std::pair<std::string_view, std::string_view> settings[] = {{"POCITAC", kDemoStation},
                                                                       {"UZIVATEL", kDemoUserCode},
                                                                       {"DISK2GO", "C"},
                                                                       {"MZPROMIL", kDemoAccidentRate}};
    for (std::size_t i = 0; i < std::size(settings); ++i) {
        job[i].key = settings[i].first;
        job[i].value = settings[i].second;
    }
    const std::string station[][2] = {
        {"master.job", std::string(reinterpret_cast<const char*>(job.data()), job.size() * sizeof(tJobEntry))},
        {"prog.adr", Utf8ToCp1250(program.string()) + "\r\n"},
        {"data.adr", DemoDataAddress(work.string())},
    };
    for (const auto& [name, bytes] : station)
        if (Result<bool> made = WriteIfMissing((work / name).string(), bytes); !made) return made.status();
    ResetFolderCaches();

    DemoFiles all = std::move(files.value());
    // The firm's parameters belong to the station, beside its job file.
    if (auto params = all.find(std::string(kFirmParameterFile)); params != all.end()) {
        std::string bytes;
        for (const std::string& line : params->second) bytes += line;
        all.erase(params);
        if (Result<bool> made = WriteIfMissing((work / std::string(kFirmParameterFile)).string(), bytes); !made)
            return made.status();
    }
    tHolidayCalendar calendar;
    const std::string calendarPath = HostPath(DataPath(kCalendarFile));
    // A calendar that is there already is the one the month is counted by.
    calendar.Load(calendarPath);
    all[std::string(kCalendarFile)] = {calendar.FileBytes()};
    // A stage that is there already names the demo's month.
    std::string stage = DemoStageRecord();
    if (std::string there; ReadWholeFile(DataPath(kStageFile), there) == 0 && there.size() >= stage.size())
        stage = there.substr(0, stage.size());
    all[std::string(kStageFile)] = {stage};
    FitLinesToMonth(all, calendar, RecordAs<tProcessingStage>(stage));
    PlaceWorkingTimeAccount(all, RecordAs<tProcessingStage>(stage));
    if (Status s = CompleteDiscountList(all, RecordAs<tProcessingStage>(stage)); !s) return s;
    DateBankHeaders(all);
    // The keys the company renamed go over the delivered list once it is
    // made; a list that was there is the company's own and stays.
    std::vector<std::string> renamedKeys;
    if (auto keys = all.find(std::string(kSheetKeyList.file)); keys != all.end()) {
        renamedKeys = std::move(keys->second);
        all.erase(keys);
    }
    for (const auto& [file, records] : all) {
        std::string bytes;
        for (const std::string& r : records) bytes += r;
        if (Result<bool> made = WriteIfMissing(HostPath(DataPath(file)), bytes); !made) return made.status();
    }
    DeliverCodeLists();
    if (!renamedKeys.empty() && !dataBefore.contains(std::string(kSheetKeyList.file)) &&
        os::Exists(HostPath(DataPath(kSheetKeyList.file))))
        if (Status s = RenameDeliveredSheetKeys(renamedKeys); !s) return s;

    std::vector<std::string> made;
    for (const std::string& name : FolderNames(work))
        if (!workBefore.contains(name)) made.push_back(name);
    for (const std::string& name : FolderNames(data))
        if (!dataBefore.contains(name)) made.push_back((fs::path(kDemoDataFolder) / name).string());
    return made;
}

Status PlaceDemoWorkingTimeMonth(std::string_view demoText, int month, int year) {
    Result<DemoFiles> files = ReadDemoSet(demoText);
    if (!files) return files.status();
    DemoFiles all;
    for (const std::string_view file : {kCurrentEmployeeFile, kDemoWorkingTimeLines}) {
        const auto it = files.value().find(std::string(file));
        if (it != files.value().end()) all[it->first] = it->second;
    }
    tHolidayCalendar calendar;
    calendar.Load(HostPath(DataPath(kCalendarFile)));
    tProcessingStage stage;
    stage.month = std::string(month < 10 ? "0" : "") + std::to_string(month);
    stage.year = std::to_string(year);
    FitLinesToMonth(all, calendar, stage);
    PlaceWorkingTimeAccount(all, stage);
    all.erase(std::string(kCurrentEmployeeFile));
    for (const auto& [file, records] : all) {
        std::string bytes;
        for (const std::string& r : records) bytes += r;
        if (Result<bool> made = WriteIfMissing(HostPath(DataPath(file)), bytes); !made) return made.status();
    }
    return {};
}

}  // namespace zido

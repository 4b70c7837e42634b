// The net-wage computation of the month: reads the work file "vse.wrk"
// employee by employee, computes every employee (ComputeNetWage), then the
// second personal numbers, and puts the payroll sheets "ml.dta" in the order
// of the company's sort method.
//
// The month's previous payroll sheets stay in place until the whole run has
// succeeded: the computed lines are kept in memory and sorted into "ml.dta"
// through a file beside it that takes its place in one step; the employee
// and deduction-account records the computation changed are written back
// just before. A run that fails at any point (or ends the program) leaves
// "ml.dta" as it was and holds no lock afterwards.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "employees/EmployeeItems.h"
#include "employees/MzPS.h"
#include "gross/PreviousSheet.h"
#include "net/NetDeductions.h"
#include "net/NetForeign.h"
#include "net/NetSheetSort.h"
#include "net/NetSteps.h"
#include "net/NetWorkArea.h"
#include "platform/os/memory.h"
#include "services/common/fileops.h"
#include "services/common/keyfiles.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"

namespace zido {

namespace {

// A write lock of a data file for the life of the object.
class HeldLock {
public:
    explicit HeldLock(std::string path) : path_(std::move(path)) {
        held_ = LockDataFile(path_, "W") == LockResult::Granted;
    }
    ~HeldLock() {
        if (held_) UnlockDataFile(path_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    std::string path_;
    bool held_ = false;
};

template <class Record>
std::string_view RecordsView(const std::vector<Record>& records) {
    return std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * sizeof(Record));
}

std::string CountLine(std::string_view what, std::size_t n) {
    return Spaces(15) + std::string(what) + IntToStrWidth(static_cast<std::int64_t>(n), 10);
}

// The lines the computation adds to an employee's lines of the work file,
// as far as the reservation of the sheets goes.
constexpr std::size_t kComputedLinesAnEmployee = 40;

std::string PStrAt(const char* record, std::size_t offset, std::size_t capacity) {
    const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(record[offset]), capacity);
    return std::string(record + offset + 1, n);
}

// A personal number of at most 5 characters as one number: its bytes and
// its length, so that two numbers are equal exactly when their texts are.
std::uint64_t NumberKey(std::string_view pn) {
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 5; ++i) key = key << 8 | (i < pn.size() ? static_cast<unsigned char>(pn[i]) : 0u);
    return key << 8 | pn.size();
}

// Names match on their first ten characters other than blanks, without
// diacritics and upper-cased (so that a doubled blank does not count).
std::string NameKey(std::string_view name, std::string_view birthDate) {
    return MonthSheetNameKey(name) + "|" + std::string(birthDate);
}

// The run's files in memory: the work file, the employees, the deduction
// accounts and the previous month's year-to-date amounts as read at the
// start; the lines computed so far.
class DriverFiles final : public NetRunFiles {
public:
    os::RecordVector<tSheetLine> work;
    os::ReadBuffer employees;  // the records of the employee file as read (changed ones replaced)
    std::vector<bool> employeeChanged;
    std::vector<tDeductionAccount> accounts;
    std::vector<bool> accountChanged;
    std::vector<tMonthSheet> monthSheets;
    std::vector<tSheetLine> sheet;
    std::vector<tCourtLineOut> courtLines;
    // Where the messages go instead of the protocol and the screen.
    std::vector<std::string>* collected = nullptr;
    DeductionProtocol* protocol = nullptr;
    ForeignInsuranceRun* foreign = nullptr;

    void IndexEmployees() {
        const std::size_t count = EmployeeCount();
        employeeIndex_.clear();
        employeeIndex_.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const char* r = employees.data() + i * sizeof(tEmployee);
            const std::string pn = PStrAt(r, offsetof(tEmployee, personalNo), 5);
            if (pn == "00000" && PStrAt(r, offsetof(tEmployee, name), 30) == std::string(30, '.')) continue;  // deleted
            employeeIndex_.push_back({NumberKey(UpperCz(pn)), static_cast<std::int32_t>(i)});
        }
        // Of two records with one number the first is found, as before.
        std::stable_sort(employeeIndex_.begin(), employeeIndex_.end(),
                         [](const NumberEntry& a, const NumberEntry& b) { return a.key < b.key; });
        employeeChanged.assign(count, false);
        for (std::size_t i = 0; i < accounts.size(); ++i)
            accountIndex_.emplace(UpperCz(accounts[i].personalNo.view()) + "|" + std::to_string(accounts[i].key),
                                  static_cast<std::int32_t>(i));
        accountChanged.assign(accounts.size(), false);
        for (std::size_t i = 0; i < monthSheets.size(); ++i) {
            const tMonthSheet& r = monthSheets[i];
            sheetsByNumber_[UpperCz(r.personalNo.view())].push_back(i);
            sheetsByName_[NameKey(r.name.view(), r.birthDate.view())].push_back(i);
        }
    }

    std::optional<tNetEmployee> FindEmployee(std::string_view personalNo) override {
        // A personal number holds at most 5 characters: a longer one names nobody.
        if (personalNo.size() > 5) return std::nullopt;
        const std::uint64_t key = NumberKey(UpperCz(personalNo));
        auto it = std::lower_bound(employeeIndex_.begin(), employeeIndex_.end(), key,
                                   [](const NumberEntry& e, std::uint64_t k) { return e.key < k; });
        if (it == employeeIndex_.end() || it->key != key) return std::nullopt;
        // The employees are computed in the order of their numbers: the
        // next one's record is on its way to the cache while this one is
        // computed, instead of being waited for when it is copied.
        if (it + 1 != employeeIndex_.end()) {
            const char* next = employees.data() + static_cast<std::size_t>(it[1].record) * sizeof(tEmployee);
            for (std::size_t at = 0; at < sizeof(tEmployee); at += 64) __builtin_prefetch(next + at);
        }
        // Built where it is returned: the record is large.
        std::optional<tNetEmployee> found(std::in_place);
        tNetEmployee& e = *found;
        e.found = true;
        std::memcpy(&e.record, employees.data() + static_cast<std::size_t>(it->record) * sizeof(tEmployee),
                    sizeof(tEmployee));
        e.recordNo = it->record + 1;
        DescribeEmployee(e);
        return found;
    }
    void RewriteEmployee(std::int32_t recordNo, const tEmployee& record) override {
        const auto i = static_cast<std::size_t>(recordNo - 1);
        if (i >= EmployeeCount()) return;
        char* at = employees.data() + i * sizeof record;
        if (std::memcmp(at, &record, sizeof record) != 0) employeeChanged[i] = true;
        std::memcpy(at, &record, sizeof record);
    }
    bool SetDeductionAccountAmount(std::string_view personalNo, int key, double amount) override {
        auto it = accountIndex_.find(UpperCz(personalNo) + "|" + std::to_string(key));
        if (it == accountIndex_.end()) return false;
        const auto i = static_cast<std::size_t>(it->second);
        accounts[i].amount = amount;
        accountChanged[i] = true;
        return true;
    }
    void ForEachWorkLine(std::string_view personalNo, const std::function<void(const tSheetLine&)>& each) override {
        const std::string pn = UpperCz(personalNo);
        auto first = std::lower_bound(work.begin(), work.end(), pn,
                                      [](const tSheetLine& l, const std::string& p) { return l.personalNo.view() < p; });
        for (auto it = first; it != work.end() && it->personalNo.view() == pn; ++it) each(*it);
    }
    void LoadYearToDate(const tNetEmployee& e, std::array<double, kSheetKeys>& amounts) override {
        std::vector<std::size_t> records;
        // By the record's own number (a second personal number is asked
        // for while the first is computed), else the number being computed.
        const std::string number =
            CutBlanks(e.record.personalNo.view()).empty() ? personalNo_ : e.record.personalNo.str();
        if (auto it = sheetsByNumber_.find(UpperCz(number)); it != sheetsByNumber_.end()) records = it->second;
        if (e.found) {
            std::string name = e.record.name.str();
            std::string birth = e.record.birthDate.str();
            if (ScrambleSwitch()) {
                name = UnscrambleText(name, ScrambleKey());
                birth = UnscrambleText(birth, ScrambleKey());
            }
            if (auto it = sheetsByName_.find(NameKey(name, birth)); it != sheetsByName_.end())
                for (std::size_t r : it->second)
                    if (std::find(records.begin(), records.end(), r) == records.end()) records.push_back(r);
        }
        for (std::size_t r : records)
            for (int key = 1; key <= kMonthSheetKeys; ++key) amounts[key] += static_cast<double>(monthSheets[r].Amount(key));
    }
    std::size_t EmployeeCount() const { return employees.size() / sizeof(tEmployee); }

    void AppendSheetLine(const tSheetLine& line) override { sheet.push_back(line); }
    void AppendCourtLine(const tCourtLineOut& line) override { courtLines.push_back(line); }
    void Message(std::string_view text) override {
        if (collected) {
            collected->emplace_back(text);
            return;
        }
        WriteProtocol(Spaces(10) + std::string(text));
        ShowMessage(text);
    }
    DeductionProtocol* Protocol() override { return protocol; }
    ForeignInsuranceRun* Foreign() override { return foreign; }

    // The coefficient of the court-ordered deduction (key 64) of the
    // sequence in the employee's deduction account; 0 without one.
    double Coefficient(const std::string& personalNo, int sequence) const {
        auto it = accountIndex_.find(personalNo + "|64");
        if (it == accountIndex_.end()) return 0;
        for (auto i = static_cast<std::size_t>(it->second); i < accounts.size(); ++i) {
            const tDeductionAccount& account = accounts[i];
            if (account.key != 64 || UpperCz(account.personalNo.view()) != personalNo) break;
            if (account.sequence == sequence) return static_cast<double>(account.coefficient.value());
        }
        return 0;
    }

    // The personal number being computed (for the year-to-date look-up of
    // an employee missing from the employee file).
    void SetCurrent(const std::string& pn) { personalNo_ = pn; }

private:
    // The employees by personal number (NumberKey), sorted: the look-up of
    // every employee of the run stays within a small table.
    struct NumberEntry {
        std::uint64_t key;
        std::int32_t record;
    };
    std::vector<NumberEntry> employeeIndex_;
    std::unordered_map<std::string, std::int32_t> accountIndex_;
    std::unordered_map<std::string, std::vector<std::size_t>> sheetsByNumber_;
    std::unordered_map<std::string, std::vector<std::size_t>> sheetsByName_;
    std::string personalNo_;
};

Status ReadFailure(std::string_view name, int rc) {
    return Status::Failed("Soubor "_cp + std::string(name) + " nelze přečíst (chyba "_cp + std::to_string(rc) +
                          "), čisté mzdy nebyly spočteny."_cp);
}

Status ReadDataFile(std::string_view name, os::ReadBuffer& bytes, std::size_t recordSize) {
    bytes.clear();
    const std::string path = DataPath(name);
    if (FileSizeRetry(path) <= 0) return {};
    if (int rc = ReadWholeFile(path, bytes)) return ReadFailure(name, rc);
    bytes.resize(bytes.size() - bytes.size() % recordSize);
    return {};
}

// The whole records of a data file read straight into `records`.
template <class Record, class Allocator>
Status ReadRecordsInto(std::string_view name, std::vector<Record, Allocator>& records) {
    records.clear();
    const std::string path = DataPath(name);
    if (FileSizeRetry(path) <= 0) return {};
    if (int rc = ReadWholeRecords(path, records)) return ReadFailure(name, rc);
    return {};
}

Status WriteDataFile(std::string_view name, std::string_view bytes) {
    if (int rc = WriteWholeFile(DataPath(name), bytes)) {
        return Status::Failed("Soubor "_cp + std::string(name) + " nelze zapsat (chyba "_cp + std::to_string(rc) +
                              "), čisté mzdy nebyly dokončeny."_cp);
    }
    return {};
}

// Codes list 60 must not count key 107 (agreements without insurance) in
// the insurance bases and must count key 108; the run corrects them.
void CorrectAgreementFlags(tNetRunContext& run, bool warn = true) {
    if (warn && (run.keyInHealthBase[107] == 1 || run.keyInSocialBase[107] == 1))
        ShowMessage("POZOR! Po ukončení čistých mezd si opravte čís.60, kl 107 - bez SZP"_cp);
    if (warn && (run.keyInHealthBase[108] == 0 || run.keyInSocialBase[108] == 0))
        ShowMessage("POZOR! Po ukončení čistých mezd si opravte čís.60, kl 108 - se SZP"_cp);
    run.keyInHealthBase[107] = run.keyInSocialBase[107] = 0;
    run.keyInHealthBase[108] = run.keyInSocialBase[108] = 1;
}

// The legal values of the run's period (the program's year table told
// past its last year when `tell`).
Result<tNetYearParameters> RunParameters(const tNetRunContext& run, bool tell) {
    const int year = StrToIntLoose(run.currentYear.view());
    const int month = StrToIntLoose(run.currentMonth.view());
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) return table.status();
    if (tell) TellPastLastYear(*table.value(), year);
    tNetYearParameters parameters =
        tNetYearParameters::For(*table.value(), year, month, static_cast<double>(run.companyCopy.sicknessRate.value()));
    parameters.minimumShifts = StrToIntLoose(ParGet(DataPath("MZ.PAR"), "SMENY"));
    return parameters;
}

// The employees, the deduction accounts and the previous month's
// year-to-date amounts as the computation reads them; the work area set to
// its start.
Status ReadRunInputs(DriverFiles& files, tNetWorkArea& area, int year, int month) {
    if (Status s = ReadDataFile(kCurrentEmployeeFile, files.employees, sizeof(tEmployee)); !s) return s;
    if (Status s = ReadRecordsInto(kDeductionAccountsFile, files.accounts); !s) return s;
    area.ResetEmployee();
    if (month >= 2) {
        const std::string previous = MonthSheetFileName(month - 1, year);
        if (FileSizeRetry(DataPath(previous)) > 0) {
            if (Status s = ReadRecordsInto(previous, files.monthSheets); !s) return s;
            area.previousSheetPresent = true;
        }
    }
    files.IndexEmployees();
    return {};
}

// The largest amount of a key the run computes with: the sums and the
// products with rates stay well inside the fixed-point range.
constexpr double kLargestAmount = 1e14;

// The first key whose amount is not a number or lies beyond the largest
// amount, or -1.
int KeyOutOfRange(const NetKeys& k) {
    // One pass without a branch answers for nearly every employee; only a
    // suspect amount is looked for key by key. The pass compares the upper
    // halves of the amounts' bits as integers, several keys at once: an
    // upper half without the sign below that of the largest amount is a
    // smaller amount, while infinity and NaN lie above it.
    constexpr auto kLargestUpper = static_cast<std::int32_t>(std::bit_cast<std::uint64_t>(kLargestAmount) >> 32);
    std::int32_t suspect = 0;
    for (double x : k) {
        const auto upper = static_cast<std::int32_t>(std::bit_cast<std::uint64_t>(x) >> 32 & 0x7FFFFFFFu);
        suspect |= upper >= kLargestUpper;
    }
    if (!suspect) return -1;
    for (std::size_t key = 0; key < k.size(); ++key)
        if (!std::isfinite(k[key]) || std::fabs(k[key]) > kLargestAmount) return static_cast<int>(key);
    return -1;
}

// Computes the employee whose lines are gathered; an amount that cannot be
// computed ends the run's computation with the employee and the key named,
// before any file is written.
Status ComputeChecked(tNetComputation& c) {
    const std::string personalNo = c.area.currentPersonalNo;
    const auto failure = [&personalNo](int key) {
        return Status::Failed("Mzdu pracovníka "_cp + personalNo + " nelze spočítat: částka klíče "_cp +
                              (key >= 0 ? std::to_string(key) : std::string("?")) +
                              " leží mimo rozsah, se kterým program počítá. Opravte hrubou mzdu; čisté mzdy nebyly zpracovány."_cp);
    };
    if (int key = KeyOutOfRange(c.area.keys); key >= 0) return failure(key);
    try {
        ComputeNetWage(c);
    } catch (const std::range_error&) {
        return failure(KeyOutOfRange(c.area.keys));
    }
    return {};
}

// The run's two passes over work lines ordered by personal number: every
// employee, then the second personal numbers (with a message for an
// employee of taxation method 2 that nobody names). `coefficientOf` gives
// the deduction account's coefficient of a key-64 sequence, `starting` is
// told each personal number before it is computed.
Status ComputeEmployees(tNetComputation& c, std::span<const tSheetLine> work,
                        const std::function<double(const std::string& personalNo, int sequence)>& coefficientOf,
                        const std::function<void(const std::string& personalNo)>& starting) {
    tNetWorkArea& area = c.area;
    NetRunFiles& files = c.files;
    // First pass: every personal number of the work file in order.
    for (std::size_t i = 0; i < work.size();) {
        area.currentPersonalNo = work[i].personalNo.str();
        starting(area.currentPersonalNo);
        for (; i < work.size() && work[i].personalNo.view() == area.currentPersonalNo; ++i)
            GatherWorkLine(area, work[i], [&](int sequence) { return coefficientOf(area.currentPersonalNo, sequence); });
        if (Status s = ComputeChecked(c); !s) return s;
    }
    // Second pass: the second personal numbers that have lines this month.
    area.secondPass = true;
    for (std::size_t n = 0; n < area.secondNumbers.size(); ++n) {
        const tSecondNumberEntry& entry = area.secondNumbers[n];
        bool any = false;
        area.ResetEmployee();
        files.ForEachWorkLine(entry.personalNo, [&](const tSheetLine& line) {
            if (line.key >= 1 && line.key <= 400) area.keys[line.key] += static_cast<double>(line.amount.value());
            any = true;
        });
        if (!any) continue;
        area.secondPassEntry = static_cast<int>(n);
        PrepareSecondPassEntry(c, entry);
        area.currentPersonalNo = UpperCz(entry.personalNo);
        starting(area.currentPersonalNo);
        if (Status s = ComputeChecked(c); !s) return s;
    }
    area.secondPass = false;
    // An employee of taxation method 2 is computed only as another
    // employee's second number: one that nobody names would get no payroll
    // sheet at all, which the run must not leave unsaid.
    for (const std::string& pn : area.leftForSecondPass) {
        const bool named = std::any_of(area.secondNumbers.begin(), area.secondNumbers.end(),
                                       [&](const tSecondNumberEntry& e) { return UpperCz(e.personalNo) == pn; });
        if (!named) {
            files.Message("POZOR! Osobní číslo "_cp + pn +
                          " má způsob zdanění 2, ale žádný pracovník je nemá jako druhé osobní číslo (OSC2); "_cp +
                          "výplatní lístek nedostane. Opravte si to a znovu zpracujte čisté mzdy."_cp);
        }
    }
    return {};
}

// The employees of the driver's work file, with its deduction accounts.
Status ComputeWorkFile(tNetComputation& c, DriverFiles& files) {
    return ComputeEmployees(
        c, files.work,
        [&files](const std::string& personalNo, int sequence) { return files.Coefficient(personalNo, sequence); },
        [&files](const std::string& personalNo) { files.SetCurrent(personalNo); });
}

}  // namespace

Result<tNetPreview> ComputeWithoutWriting(tNetRunContext run, std::vector<tSheetLine> work) {
    const int year = StrToIntLoose(run.currentYear.view());
    const int month = StrToIntLoose(run.currentMonth.view());
    Result<tNetYearParameters> found = RunParameters(run, false);
    if (!found) return found.status();
    tNetPreview preview;
    DriverFiles files;
    files.collected = &preview.messages;
    for (tSheetLine& line : work) line.personalNo = UpperCz(line.personalNo.view());
    std::stable_sort(work.begin(), work.end(), [](const tSheetLine& a, const tSheetLine& b) {
        return std::tuple(a.personalNo.view(), a.key, a.sequence) < std::tuple(b.personalNo.view(), b.key, b.sequence);
    });
    files.work.assign(work.begin(), work.end());
    CorrectAgreementFlags(run, false);
    tNetWorkArea area;
    if (Status s = ReadRunInputs(files, area, year, month); !s) return s;
    tNetComputation c{run, found.value(), area, files};
    if (Status s = ComputeWorkFile(c, files); !s) return s;
    preview.sheet = std::move(files.sheet);
    return preview;
}

Status RunNetWages(tNetRunContext& run) {
    const int year = StrToIntLoose(run.currentYear.view());
    const int month = StrToIntLoose(run.currentMonth.view());
    Result<tNetYearParameters> found = RunParameters(run, true);
    if (!found) return found.status();
    const tNetYearParameters& parameters = found.value();

    DriverFiles files;
    if (Status s = ReadRecordsInto(kWorkFile, files.work); !s) return s;
    if (files.work.empty()) {
        return Status::Failed("Pracovní soubor vse.wrk je prázdný: čisté mzdy nebyly spočteny, výplatní lístky "_cp +
                              "zůstávají z předchozího zpracování."_cp);
    }
    for (tSheetLine& line : files.work) {
        const std::string_view pn = line.personalNo.view();
        // Most personal numbers are digits: only one with a letter needs
        // the Czech upper case.
        if (std::any_of(pn.begin(), pn.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c & 0x80); }))
            line.personalNo = UpperCz(pn);
    }
    WriteProtocol(CountLine("Open VSE.WRK, n=", files.work.size()));
    CorrectAgreementFlags(run);

    // The employees, the deduction accounts and the payroll sheets stay
    // locked for the whole run.
    HeldLock employeeLock(DataPath(kCurrentEmployeeFile));
    HeldLock accountLock(DataPath(kDeductionAccountsFile));
    HeldLock sheetLock(DataPath(kSheetFile));
    tNetWorkArea area;
    if (Status s = ReadRunInputs(files, area, year, month); !s) return s;
    WriteProtocol(CountLine("Open PR2000.DTA, n=", files.EmployeeCount()));
    // The sheets hold the employee's lines of the work file and the keys the
    // computation adds, a few dozen at most. A vector that had to grow would
    // hold its lines twice while it copies them; the reserved room that
    // stays unused costs address space only, never memory.
    std::size_t computed = 0;
    for (std::size_t i = 0; i < files.work.size(); ++i)
        if (i == 0 || files.work[i].personalNo.view() != files.work[i - 1].personalNo.view()) ++computed;
    os::ReserveLarge(files.sheet, files.work.size() + computed * kComputedLinesAnEmployee);

    // The deduction protocol and the foreign-state insurance are kept in
    // memory and written with the run's other files at its end.
    // Its lines one after another in one text (a line or two of every
    // employee), each ending where the next begins. Reserved as the sheets
    // are: a text that had to grow would hold its lines twice meanwhile.
    constexpr std::size_t kProtocolLinesAnEmployee = 4;
    constexpr std::size_t kProtocolLineWidth = 132;
    std::string protocolText;
    std::vector<std::size_t> protocolEnds;
    os::ReserveLarge(protocolText, computed * kProtocolLinesAnEmployee * kProtocolLineWidth);
    protocolEnds.reserve(computed * kProtocolLinesAnEmployee);
    DeductionProtocol protocol(
        [&](std::string_view line) {
            protocolText.append(line);
            protocolEnds.push_back(protocolText.size());
        },
        Settings().MONPAR, TodayText(), run.currentMonth.str(), run.currentYear.str());
    files.protocol = &protocol;
    std::vector<tStateRules> states;
    if (Status s = ReadRecordsInto(kStateRulesList.file, states); !s) return s;
    std::string foreignRecords;
    std::string foreignListing;
    ForeignInsuranceRun foreign({
        .findState = [&](std::string_view key) -> std::optional<tStateRules> {
            for (const tStateRules& state : states)
                if (CutBlanksRight(UpperCz(state.stateCode.view())) == key) return state;
            return std::nullopt;
        },
        .append = [&](const tForeignInsuranceLine& r) {
            foreignRecords.append(reinterpret_cast<const char*>(&r), sizeof r);
        },
        .listingLine = [&](std::string_view line) {
            foreignListing += (ScrambleSwitch() ? ScrambleText(line, ScrambleKey()) : std::string(line)) + "\r\n";
        },
        .companyName = run.companyCopy.companyName.str(),
        .today = TodayText(),
    });
    files.foreign = &foreign;

    tNetComputation c{run, parameters, area, files};
    if (Status s = ComputeWorkFile(c, files); !s) return s;
    WriteProtocol(CountLine("Close VSE.WRK, n=", files.work.size()));
    WriteProtocol(CountLine("Close PR2000.DTA, n=", files.EmployeeCount()));

    // The records the computation changed, then the court-ordered lines,
    // then the payroll sheets in their order (the step that makes the run
    // complete), last the lines in the order of computation.
    if (std::find(files.employeeChanged.begin(), files.employeeChanged.end(), true) != files.employeeChanged.end())
        if (Status s = WriteDataFile(kCurrentEmployeeFile, files.employees.view()); !s) return s;
    if (std::find(files.accountChanged.begin(), files.accountChanged.end(), true) != files.accountChanged.end())
        if (Status s = WriteDataFile(kDeductionAccountsFile, RecordsView(files.accounts)); !s) return s;
    {
        std::string lines64, lines364;
        for (const tCourtLineOut& l : files.courtLines) {
            tCourtDeductionLine r{};
            r.personalNo = l.personalNo;
            r.key = l.key;
            r.sequence = l.sequence;
            r.amount = l.amount;
            r.classText = l.classText;
            (l.key == 364 ? lines364 : lines64).append(reinterpret_cast<const char*>(&r), sizeof r);
        }
        if (Status s = WriteDataFile("mz64.dta", lines64); !s) return s;
        if (Status s = WriteDataFile("mz364.dta", lines364); !s) return s;
    }
    foreign.Finish();
    if (Status s = WriteDataFile(kForeignInsuranceFile, foreignRecords); !s) return s;
    if (Status s = WriteDataFile(kForeignInsuranceListing, foreignListing); !s) return s;
    protocol.Finish();
    OpenReport("MZ70", 132);
    for (std::size_t i = 0, from = 0; i < protocolEnds.size(); from = protocolEnds[i++])
        ReportLine(std::string_view(protocolText).substr(from, protocolEnds[i] - from));
    CloseReport();
    if (Status s = SortPayrollSheets(files.sheet, run.companyCopy.payslipOrder,
                                     [&](std::string_view pn) -> std::string {
                                         auto e = files.FindEmployee(pn);
                                         if (!e) return std::string(20, ' ');
                                         std::string name = e->record.name.str();
                                         if (ScrambleSwitch()) name = UnscrambleText(name, ScrambleKey());
                                         return name;
                                     });
        !s) {
        return s;
    }
    return WriteDataFile("ml.wrk", RecordsView(files.sheet));
}

}  // namespace zido

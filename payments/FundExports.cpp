/*
 * Turns the pension and life insurance lines of the pay sheets into one detail file per fund, a
 * levy posting of each fund's sum and a stored count of its lines. Both exports share one path:
 * Export reads the three data files, CollectFundLines computes all results in memory, and only
 * then does writing begin. The writes run in a fixed order, files, levies, counts and the levy
 * sort, and the first failure among the files, levies or sort ends the export.
 */
#include "payments/FundExports.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "employees/EmployeeScramble.h"
#include "payments/Levies.h"
#include "net/NetDataFiles.h"
#include "services/common/ModuleRegistry.h"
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

// The funds and insurers whose codes the employee editor offers all have a
// row, so that no contribution deducted from a wage is left without a
// detail file and a levy account; the bulk order's media know the same
// codes.
constexpr FundRow kPensionRows[] = {
    {"CP", "cp.csv", "PFCP"}, {"KB", "kb.csv", "PFKB"}, {"VP", "vp.csv", "PFVP"}, {"AZ", "az.csv", "PFAZ"},
    {"AA", "aa.csv", "PFAA"}, {"IP", "ip.csv", "PFIP"}, {"CR", "cr.csv", "PFCR"}, {"PR", "pr.csv", "PFPR"},
    {"ST", "st.csv", "PFST"}, {"AE", "ae.csv", "PFAE"}, {"CS", "cs.csv", "PFCS"}, {"AX", "ax.csv", "PFAX"},
    {"GE", "ge.csv", "PFGE"},
};
// The detail files differ from the pension ones only in the extension, and the levy codes in the
// prefix PO instead of PF, so the two exports do not overwrite each other in the common folder.
constexpr FundRow kLifeRows[] = {
    {"CP", "cp.zpo", "POCP"}, {"KB", "kb.zpo", "POKB"}, {"VP", "vp.zpo", "POVP"}, {"AZ", "az.zpo", "POAZ"},
    {"AA", "aa.zpo", "POAA"}, {"IP", "ip.zpo", "POIP"}, {"CR", "cr.zpo", "POCR"}, {"ST", "st.zpo", "POST"},
    {"AE", "ae.zpo", "POAE"}, {"CS", "cs.zpo", "POCS"}, {"AX", "ax.zpo", "POAX"}, {"GE", "ge.zpo", "POGE"},
};

constexpr int kPensionKey = 319;
constexpr int kPensionOwnKey = 375;
constexpr int kLifeKey = 318;

// The first field of a detail line for the key, 0 when the export does not
// take the key.
char Mark(bool pension, int key, int namedKey) {
    // For life insurance the named key is tested first, so it gives U even if it equals 318. A
    // named key of 0 or less names nothing, which keeps lines with key 0 out.
    if (pension) return key == kPensionKey ? 'Z' : key == kPensionOwnKey ? 'U' : 0;
    if (namedKey > 0 && key == namedKey) return 'U';
    return key == kLifeKey ? 'Z' : 0;
}

// Numbers the write steps of one export for the hook, which runs before each step. With the 13
// pension rows and two funds with a sum, steps 1 to 13 are the files, 14 and 15 the levies, 16 to
// 28 the counts and 29 the sort.
int g_writes = 0;
void BeforeWrite() {
    ++g_writes;
    if (const auto* hook = Modules().Find(kFundExportWrite)) (*hook)(g_writes);
}

// The records of a data file read whole under a read lock.
template <class Record>
Status ReadLocked(std::string_view name, std::vector<Record>& records) {
    ScopedDataLock lock(DataPath(name), "R");
    return ReadWholeDataRecords(name, records);
}

Status Export(std::span<const FundRow> rows, bool pension, int month) {
    g_writes = 0;
    const int namedKey = pension ? 0 : StrToIntLoose(ParGet(DataPath("MZ.PAR"), "KLICZP"));
    std::vector<tDeductionAccount> deductions;
    std::vector<tSheetLine> lines;
    std::vector<tEmployee> employees;
    // All three files are read before the first write, so a failed read leaves the earlier files,
    // levies and counts as they were.
    if (Status s = ReadLocked("psk.dta", deductions); !s) return s;
    if (Status s = ReadLocked(kSheetFile, lines); !s) return s;
    if (Status s = ReadLocked(kCurrentEmployeeFile, employees); !s) return s;
    const FundExportOutcome out = CollectFundLines(rows, pension, namedKey, lines, employees, deductions);

    // A fund without lines gets its file too, written empty, so that details of an earlier export
    // do not stay there. The files precede the levies: if one cannot be written, no sum is posted.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string path = DataPath(rows[i].detailFile);
        BeforeWrite();
        if (const int rc = WriteWholeFile(path, out.details[i]))
            return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu souboru "_cp +
                                      std::string(rows[i].detailFile),
                                  rc);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (out.sums[i] == 0) continue;
        BeforeWrite();
        Result<bool> posted = PostLevyAmount(rows[i].levyCode, out.sums[i], month);
        if (!posted) return posted.status();
    }
    // The count is stored for every row; a fund without lines gets an empty text, which replaces
    // the count of an earlier export.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        BeforeWrite();
        JobSetIn(DataPath(""), rows[i].levyCode,
                 out.counts[i] == 0 ? std::string() : FormatNum("#####", Real48(out.counts[i])));
    }
    // The accounts appended are put in order; so are those that an export
    // killed before its sort appended, which this one found in the tail.
    BeforeWrite();
    if (Status s = SortLevies(); !s) return s;
    for (const std::string& m : out.dropped) ShowMessage(m);
    return Status{};
}

}  // namespace

const std::span<const FundRow> kPensionFundRows{kPensionRows};
const std::span<const FundRow> kLifeInsurerRows{kLifeRows};

std::string FundDetailLine(char mark, const tEmployee& employee, long double amount) {
    // Fitting to 8 characters keeps the cuts below within range for a short or empty date. The
    // date is read as DDMMRRRR: 05031970 with sex 1 and suffix 1234 gives month 03 + 50 = 53 and
    // the birth number 7053051234.
    const std::string born = FitText(employee.birthDate.view(), 8);
    std::string month = born.substr(2, 2);
    if (employee.sex == 1) month = FormatNum("@@", Real48(StrToIntLoose(month) + 50));
    const std::string birthNo = (born.substr(6, 2) + month + born.substr(0, 2) + employee.birthNoSuffix.str()).substr(0, 10);
    const std::string name = employee.name.str();
    // The surname is the name up to its first space, at most 30 characters; a name without a space
    // is taken from its start to the same limit.
    const std::string surname = name.substr(0, std::min<std::size_t>(name.find(' '), 30));
    return std::string(1, mark) + ";;" + birthNo + ";" + surname + ";;" + CutZeros(FormatNum("#######.##-", Real48(amount))) +
           ";;";
}

FundExportOutcome CollectFundLines(std::span<const FundRow> rows, bool pension, int namedKey,
                                   const std::vector<tSheetLine>& lines, const std::vector<tEmployee>& employees,
                                   const std::vector<tDeductionAccount>& deductions) {
    // The three lists run parallel to the rows: index i belongs to rows[i] in each of them.
    FundExportOutcome out;
    out.details.assign(rows.size(), "");
    out.sums.assign(rows.size(), 0);
    out.counts.assign(rows.size(), 0);
    std::set<std::pair<std::string, int>> paidByDeduction;
    for (const tDeductionAccount& d : deductions)
        if (!d.bankAccount.view().starts_with("."))
            paidByDeduction.insert({UpperCz(d.personalNo.view()), static_cast<int>(d.key)});
    std::map<std::string, const tEmployee*> byNumber;
    // The map points into the caller's employees, which must not change meanwhile. Of two records
    // with the same number the first is kept.
    for (const tEmployee& e : employees) byNumber.emplace(UpperCz(e.personalNo.view()), &e);
    for (const tSheetLine& l : lines) {
        const int key = static_cast<int>(l.key);
        const char mark = Mark(pension, key, namedKey);
        if (mark == 0) continue;
        const std::string number = UpperCz(l.personalNo.view());
        // A line that a deduction account already pays is skipped without a message, but only when
        // both the number and the key agree.
        if (paidByDeduction.contains({number, key})) continue;
        const std::string what = "Os.č. "_cp + number + ", klíč "_cp + std::to_string(key) + ", " +
                                 CutZeros(FormatNum("#######.##-", l.amount)) + " Kč"_cp;
        const auto found = byNumber.find(number);
        if (found == byNumber.end()) {
            out.dropped.push_back(what + ": zaměstnanec není v souboru pr2000.dta, řádek nebyl vyveden."_cp);
            continue;
        }
        // A copy is unscrambled, so the caller's record stays as read. This must come before the
        // fund code, birth date and name are used.
        tEmployee employee = *found->second;
        if (ScrambleSwitch()) UnscrambleEmployee(employee);
        const std::string field = pension ? employee.pensionFund.str() : employee.lifeInsurer.str();
        std::string code = FitText(UpperCz(field.substr(0, std::min<std::size_t>(field.size(), 2))), 2);
        // An empty code falls to the first row, which is CP in both tables, so the order of the
        // rows matters.
        if (code == "  ") code = std::string(rows[0].fundCode);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const FundRow& r) { return r.fundCode == code; });
        if (row == rows.end()) {
            out.dropped.push_back(what + (pension ? ": neznámý kód penzijního fondu \""_cp : ": neznámý kód životní pojišťovny \""_cp) +
                                  code + "\", řádek nebyl vyveden."_cp);
            continue;
        }
        const std::size_t i = static_cast<std::size_t>(row - rows.begin());
        // Detail line, sum and count grow together, so a line dropped above is missing from all
        // three.
        out.details[i] += FundDetailLine(mark, employee, l.amount.value()) + "\r\n";
        out.sums[i] += l.amount.value();
        ++out.counts[i];
    }
    return out;
}

// The month is used only for the levy postings; the sheet lines are not filtered by it.
Status ExportPensionFunds(int month) { return Export(kPensionFundRows, true, month); }
Status ExportLifeInsurance(int month) { return Export(kLifeInsurerRows, false, month); }

}  // namespace zido

#include "accounting/PayrollPostings.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "closing/ClosingFiles.h"
#include "employees/Employee.h"
#include "net/NetRunWindow.h"
#include "net/RunKeyTables.h"
#include "platform/os/tree.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "platform/os/files.h"
#include "services/cp.h"

namespace zido {

namespace {

// The second pass takes these keys below 280 from "ml.dta"; the first pass
// leaves out the three that the second one takes alone.
bool TakenInPass(int key, bool sheetsPass) {
    const bool fromSheets = key >= 280 || key == 178 || key == 179 || key == 180 || key == 218 || key == 219 ||
                            key == 253;
    const bool fromWork = key < 280 && key != 178 && key != 179 && key != 253;
    return sheetsPass ? fromSheets : fromWork;
}

bool BeginsCostAccount(std::string_view account) {
    return !account.empty() && (account.front() == '5' || account.front() == '6');
}

std::string OrderOfLine(const tSheetLine& line) {
    std::string order = line.text.str();
    order.resize(20, ' ');
    return order;
}

// Half of the wage compensation is booked against the premium where the
// employer deducts it from the premium: every employer in 2009 and 2010,
// from 2011 only those in the small-employer scheme (a sickness rate above
// 3 per cent).
bool HalvesCompensation(int year, long double sicknessRate) { return year < 2011 || sicknessRate > 3.0L; }

// Halves a fixed-point amount, a half unit to the even neighbour.
std::int64_t HalfToEven(std::int64_t raw) {
    std::int64_t half = raw / 2;
    if (raw % 2 != 0 && half % 2 != 0) half += raw > 0 ? 1 : -1;
    return half;
}

// The entries are handed on in pieces of one buffer as they are made, so
// that a month of many lines never needs all its entries in memory at once.
using EntryPieces = std::function<bool(std::span<const tAccountingEntry>)>;
constexpr std::size_t kEntryPiece = 4096;

class PostingWriter {
public:
    PostingWriter(const tNetRunContext& run, const PostingPeople& people, EntryPieces pieces)
        : run_(run), people_(people), pieces_(std::move(pieces)) {
        year_ = StrToIntLoose(run.currentYear.view());
        sicknessRate_ = static_cast<long double>(run.companyCopy.sicknessRate);
        entries_.reserve(kEntryPiece);
    }

    // False when the pieces' receiver failed: nothing more is made.
    bool Pass(std::span<const tSheetLine> lines, bool sheetsPass) {
        for (const tSheetLine& line : lines) {
            Line(line, sheetsPass);
            if (entries_.size() >= kEntryPiece && !Flush()) return false;
        }
        return true;
    }

    bool Flush() {
        const bool ok = entries_.empty() || pieces_(entries_);
        entries_.clear();
        return ok;
    }

private:
    void Line(const tSheetLine& line, bool sheetsPass) {
        const int key = line.key;
        if (!TakenInPass(key, sheetsPass)) return;
        PostingPerson person;
        if (auto found = people_.find(line.personalNo.str()); found != people_.end()) person = found->second;
        const std::optional<tAccountingEntry> e =
            KeyEntryOf(run_, person, key, line.personalNo.view(), line.costCentre.view(), OrderOfLine(line),
                       Curr::From(static_cast<long double>(line.amount)).raw);
        if (!e) return;
        Write(*e);

        if (key == 240 && HalvesCompensation(year_, sicknessRate_)) {
            std::size_t p = PostingPair(run_, key, person.category);
            if (run_.keyAccounts[230][p].debit.view() == kUnfilledAccount) p = kMainPair;
            tAccountingEntry half = *e;
            half.debitAccount = run_.keyAccounts[230][p].debit.view();
            half.creditAccount = run_.keyAccounts[240][p].debit.view();
            half.amount = HalfToEven(e->amount);
            Write(half);
        }
    }

    void Write(tAccountingEntry e) {
        e.prescriptionNo = ZeroPadded(counter_.Document(), 6);
        e.lineNo = counter_.LineText();
        counter_.Take();
        entries_.push_back(e);
    }

    const tNetRunContext& run_;
    const PostingPeople& people_;
    EntryPieces pieces_;
    int year_ = 0;
    long double sicknessRate_ = 0;
    EntryCounter counter_{1, 99};
    std::vector<tAccountingEntry> entries_;
};

}  // namespace

std::size_t PostingPair(const tNetRunContext& run, int key, int category) {
    if (category > 10) category = 10;
    const std::size_t pair = category >= 1 && category <= 9 ? static_cast<std::size_t>(category - 1) : kMainPair;
    return run.keyAccounts[static_cast<std::size_t>(key)][pair].debit.view() == kUnfilledAccount ? kMainPair : pair;
}

std::optional<tAccountingEntry> KeyEntryOf(const tNetRunContext& run, const PostingPerson& person, int key,
                                           std::string_view personalNo, std::string_view centre,
                                           std::string_view order, std::int64_t amount, std::string_view prefix) {
    if (personalNo == kNoCentre || key < 100 || key >= kSheetKeys || !run.keyHasAccounts[key]) return std::nullopt;
    // An amount of a thousandth or less is no entry: the next entry takes
    // its number.
    if (std::llabs(amount) <= 10) return std::nullopt;
    const std::size_t pair = PostingPair(run, key, person.category);
    tAccountingEntry e{};
    e.agenda = "";
    e.debitAccount = run.keyAccounts[key][pair].debit.view();
    e.creditAccount = run.keyAccounts[key][pair].credit.view();
    e.debitCentre = centre;
    e.creditCentre = centre;
    if (!order.empty()) {
        e.debitOrder = BeginsCostAccount(e.debitAccount.view()) ? order : kNoOrder;
        e.creditOrder = BeginsCostAccount(e.creditAccount.view()) ? order : kNoOrder;
    }
    e.amount = amount;
    e.date = "000000";
    e.pairingData = kNoPairing;
    char marker = ' ';
    const std::string own = "00000" + std::string(personalNo);
    if (run.keySplitDebit[key] == 1) {
        marker = 'D';
        e.creditCentre = kNoCentre;
        if (!order.empty()) e.creditOrder = kNoOrder;
        e.pairingData = own;
    }
    if (run.keySplitCredit[key] == 1 || run.keySplitCredit[key] == 2) {
        e.debitCentre = kNoCentre;
        if (!order.empty()) e.debitOrder = kNoOrder;
        if (run.keySplitCredit[key] == 1) {
            marker = 'M';
            e.pairingData = own;
        } else {
            marker = 'Z';
            e.pairingData = "00000000" + ZeroPadded(person.healthInsurer % 100, 2);
        }
    }
    e.text = PostingText(key, marker, "MZ", prefix);
    return e;
}

std::vector<tAccountingEntry> PayrollPostingsOf(const tNetRunContext& run, const PostingPeople& people,
                                                std::span<const tSheetLine> work,
                                                std::span<const tSheetLine> sheets) {
    std::vector<tAccountingEntry> entries;
    PostingWriter writer(run, people, [&](std::span<const tAccountingEntry> piece) {
        entries.insert(entries.end(), piece.begin(), piece.end());
        return true;
    });
    writer.Pass(work, false);
    writer.Pass(sheets, true);
    writer.Flush();
    return entries;
}

Status BuildPayrollPostings(const tNetRunContext& run) {
    std::vector<tEmployee> employees;
    if (Status s = ReadRecords(DataPath(kCurrentEmployeeFile), employees); !s) return s;
    // One look-up built once: the last record of a personal number counts.
    PostingPeople people;
    people.reserve(employees.size());
    for (const tEmployee& e : employees)
        people[e.personalNo.str()] = PostingPerson{.category = e.category, .healthInsurer = e.healthInsurer};
    employees = {};
    std::vector<tSheetLine> work, sheets;
    if (Status s = ReadRecords(DataPath(kWorkFile), work); !s) return s;
    if (Status s = ReadRecords(DataPath(kSheetFile), sheets); !s) return s;

    // The entries are written beside "mzucxx.dta" as they are made and put
    // in its place whole once all are there and lasting.
    const std::string path = DataPath(kRunPostingsFile);
    const std::string beside = path + ".new";
    os::File file;
    int rc = file.Open(HostPath(beside), os::OpenMode::Create);
    std::int64_t at = 0;
    PostingWriter writer(run, people, [&](std::span<const tAccountingEntry> piece) {
        const std::size_t bytes = piece.size() * sizeof(tAccountingEntry);
        rc = file.WriteAt(at, piece.data(), bytes);
        at += static_cast<std::int64_t>(bytes);
        return rc == os::kErrNone;
    });
    if (rc == os::kErrNone && writer.Pass(work, false) && writer.Pass(sheets, true) && writer.Flush())
        rc = file.Sync();
    const int closed = file.Close();
    if (rc == os::kErrNone) rc = closed;
    if (rc != os::kErrNone) {
        std::error_code ignored;
        os::RemoveEntry(HostPath(beside), ignored);
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při zápisu "_cp + FileNameOf(beside), rc);
    }
    if (rc = os::ReplaceFile(HostPath(beside), HostPath(path)); rc != os::kErrNone)
        return Status::Failed("Chyba "_cp + std::to_string(rc) + " při přejmenování na soubor "_cp + FileNameOf(path), rc);
    return Status{};
}

void InstallPayrollPostings() {
    Modules().Register(handover::kPayrollPostings, [](tNetRunContext& run) { return BuildPayrollPostings(run); });
}

}  // namespace zido

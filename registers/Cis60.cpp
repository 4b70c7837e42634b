// The payroll-sheet keys: the window, its listing and the loaders' table.
#include "registers/Cis60.h"

#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

TfCis60& fCis60() {
    static TfCis60 window;
    return window;
}

namespace {

// A pair of category accounts as the listing writes it.
std::string Pair(const tSheetKeyAccounts& a) { return a.debit.str() + " " + a.credit.str(); }

}  // namespace

std::vector<std::string> TfCis60::ListingHeading() {
    // The titles of the columns: 1 key, 2 name, 3 .. 8 the flags, 9 and 10
    // the accounts, 11 .. 28 the category pairs.
    const auto title = [](int column) { return std::string(kSheetKeyColumnTitles[column - 1]); };
    std::string first = title(1) + " " + title(2) + " ";
    for (int c = 3; c <= 7; ++c) first += title(c);
    for (int c = 8; c <= 18; ++c) first += title(c) + " ";
    first += "Naše poznámka"_cp;
    std::string second = "      M D" + Spaces(28);
    for (int c = 19; c <= 28; ++c) second += title(c) + " ";
    second += "Vaše poznámka"_cp;
    return {first, second, std::string(132, '=')};
}

std::vector<std::string> TfCis60::ListingRecord(int) {
    const tSheetKey& r = Record();
    std::string first = r.key.str() + " " + r.name.str() + " " + r.permanent.str() + r.inHolidayAverage.str() +
                        r.inHealthBase.str() + r.inSocialBase.str() + r.inUnionDues.str() +
                        r.overtimeBudgetOrg.str() + " " + r.debitAccount.str() + " " + r.creditAccount.str() + " ";
    for (int c = 0; c < 3; ++c) first += Pair(r.categories[c]) + " ";
    first += RemoveBlanks(Pair(r.categories[3])) + " " + r.ourNote.str();
    std::vector<std::string> lines{first};
    if (StrToFloatLoose(r.key.view()) > 100) {
        std::string second = Spaces(5) + r.splitDebitByPerson.str() + " " + r.splitCreditByPerson.str() + Spaces(33);
        for (int c = 4; c < 8; ++c) second += Pair(r.categories[c]) + " ";
        second += RemoveBlanks(Pair(r.categories[8]) + " ") + r.yourNote.str();
        second = second.substr(0, 132);
        if (second.find_first_not_of(' ') != std::string::npos) lines.push_back(second);
    }
    return lines;
}

std::string SheetKeyName(std::string_view key) {
    TfCis60& list = fCis60();
    list.OpenList();
    std::string name;
    if (const int row = list.FindKey(key); row > 0) {
        list.ReadRecord(row);
        name = list.Record().name.str();
    }
    list.Finish();
    return name;
}

void TfCis60::StoreKeyRecord(const tSheetKey& record) {
    const int row = SearchKey(record.key.view());
    if (row > 0) {
        rec_ = record;
        WriteRecordRaw(row);
        return;
    }
    AppendRecords({std::string(reinterpret_cast<const char*>(&record), sizeof record)});
    SortFile();
}

Result<SheetKeyTable> LoadSheetKeyTable() {
    TfCis60& list = fCis60();
    list.OpenList();
    SheetKeyTable table;
    const int count = list.GetRowCount();
    for (int row = 1; row <= count; ++row) {
        list.ReadRecord(row);
        const tSheetKey& r = list.Record();
        if (r.key.view() == "   ") continue;
        const double value = StrToFloatLoose(r.key.view());
        if (value < 0 || value > 400) continue;
        const auto slot = static_cast<std::size_t>(value);
        table.records[slot] = r;
        table.present.set(slot);
    }
    list.Finish();
    if (count < 1) return Status::Failed("Nenašel jsem číselník 60"_cp);
    return table;
}

}  // namespace zido

// The payroll-sheet keys: the window, its listing and the loaders' table.
#include "registers/Cis60.h"

#include <cstring>
#include <string>

#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/records/RecordTable.h"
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

namespace {

// A text of the file as the message shows it: control bytes as '?'.
std::string Shown(std::string_view text) {
    std::string shown(text);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
    return shown;
}

// A flag is blank (no character or one blank) or one of the allowed characters.
bool FlagAllowed(const PStr<1>& flag, std::string_view allowed) {
    const std::string_view v = flag.view();
    return v.empty() || v == " " || allowed.find(v[0]) != std::string_view::npos;
}

}  // namespace

Status CheckSheetKeyFile() {
    const std::string file(kSheetKeyList.file);
    const std::string path = DataPath(file);
    if (FileSizeRetry(path) <= 0) return {};
    std::string bytes;
    if (int rc = ReadWholeFile(path, bytes)) return Status::Failed(RecordFileError(" cte soubor: ", file, rc), rc);
    const auto damaged = [&path](std::size_t record, const std::string& what) {
        return Status::Failed("Soubor "_cp + path + " (číselník 60) je poškozený, věta "_cp + std::to_string(record) +
                              ": "_cp + what + ". Číselník nelze použít, obnovte jej ze zálohy."_cp);
    };
    constexpr std::size_t size = sizeof(tSheetKey);
    struct Flag {
        PStr<1> tSheetKey::*field;
        std::size_t index;  // in the fields of the record
        std::string_view allowed;
    };
    static constexpr Flag kFlags[] = {
        {&tSheetKey::permanent, 2, "01"},         {&tSheetKey::inHolidayAverage, 3, "01234"},
        {&tSheetKey::inHealthBase, 4, "01"},      {&tSheetKey::inSocialBase, 5, "01"},
        {&tSheetKey::inUnionDues, 6, "01"},       {&tSheetKey::overtimeBudgetOrg, 7, "01"},
        // The postings split by person read a digit (the delivered list has "2").
        {&tSheetKey::splitDebitByPerson, 28, "0123456789"}, {&tSheetKey::splitCreditByPerson, 29, "0123456789"},
    };
    // A field by its caption in the edit window, or by its column's title
    // where the caption is blank (the name).
    const auto caption = [](std::size_t index) {
        const std::string shown = CutBlanks(kSheetKeyFields[index].caption);
        return shown.empty() ? CutBlanks(kSheetKeyColumnTitles[index]) : shown;
    };
    std::string previous;
    for (std::size_t n = 0; n < bytes.size() / size; ++n) {
        const std::span<const char> raw(bytes.data() + n * size, size);
        if (const int field = FirstOverlongText(raw, kSheetKeyFields); field >= 0)
            return damaged(n + 1, "není celá (pole \""_cp + caption(static_cast<std::size_t>(field)) + "\")");
        tSheetKey r;
        std::memcpy(&r, raw.data(), size);
        const std::string key = r.key.str();
        if (key == "   ") continue;
        if (key.size() != 3 || key.find_first_not_of("0123456789") != std::string::npos)
            return damaged(n + 1, "klíč \""_cp + Shown(key) + "\" není trojmístné číslo"_cp);
        if (!previous.empty() && key < previous)
            return damaged(n + 1, "klíč "_cp + key + " je menší než klíč "_cp + previous +
                                      " předchozí věty (seznam není seřazen)"_cp);
        previous = key;
        for (const Flag& f : kFlags)
            if (!FlagAllowed(r.*f.field, f.allowed))
                return damaged(n + 1, "klíč "_cp + key + ", pole \""_cp + caption(f.index) + "\" má hodnotu \""_cp +
                                          Shown((r.*f.field).view()) + "\"");
    }
    // A record cut off at the end (the whole ones before it are sound).
    if (bytes.size() % size != 0)
        return damaged(bytes.size() / size + 1, "není celá (délka souboru "_cp + std::to_string(bytes.size()) +
                                                    " není násobkem "_cp + std::to_string(size) + ")");
    return {};
}

Result<SheetKeyTable> LoadSheetKeyTable() {
    if (Status checked = CheckSheetKeyFile(); !checked) return checked;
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

// The bank-code window.
#include "registers/KodyBank.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "services/codepage.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/text.h"

namespace zido {

namespace {

const tBankCode& AsBank(std::span<const char> record) { return *reinterpret_cast<const tBankCode*>(record.data()); }

// A line's characters from..to (1-based), blank-padded to the width.
std::string Column(std::string_view line, std::size_t from, std::size_t to) {
    std::string out = from <= line.size() ? std::string(line.substr(from - 1, to - from + 1)) : std::string();
    out.resize(to - from + 1, ' ');
    return out;
}

}  // namespace

TfKodyBank::TfKodyBank() {
    struct Item {
        int at;
        std::string_view caption;
        void (TfKodyBank::*run)();
    };
    const Item items[] = {
        {1, "Setřiď dle bank"_cpv, &TfKodyBank::SortByName},
        {2, "Setřiď dle kódů"_cpv, &TfKodyBank::SortByCode},
        {3, "Překóduj"_cpv, &TfKodyBank::Recode},
        {4, "Načti TXT"_cpv, &TfKodyBank::ImportText},
    };
    for (const Item& i : items) {
        forms::MenuItem& item = *PopupItems[static_cast<std::size_t>(i.at)];
        item.SetCaption(std::string(i.caption));
        item.SetVisible(true);
        item.OnClick([this, run = i.run] { (this->*run)(); });
    }
}

int TfKodyBank::FindByName(std::string_view text) {
    const std::string wanted = CutBlanksRight(text);
    if (wanted.empty()) return -1;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.name.view().starts_with(wanted)) return row;
    }
    return -1;
}

int TfKodyBank::FindByCode(std::string_view text) {
    const std::string wanted = PadText(CutBlanksRight(text), 'P', '0', 4);
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (rec_.code.view() == wanted) return row;
    }
    return -1;
}

int TfKodyBank::ChooseAtCode(std::string_view text) {
    const std::string wanted = PadText(CutBlanksRight(text), 'P', '0', 4);
    int at = 0;
    std::string atCode;
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        const std::string code = rec_.code.str();
        if (code >= wanted && (at == 0 || code < atCode)) {
            at = row;
            atCode = code;
        }
    }
    if (at >= 1) GoToRow(at, static_cast<int>(RowPlacement::kKeepGridRow));
    if (ShowModal() != forms::ModalResult::kOk) return 0;
    return std::max(GetCurrentRow(), 0);
}

SortLess TfKodyBank::SortOrder() const {
    if (by_code_) return LessByText(offsetof(tBankCode, code), 4);
    return SortLess([](const char* a, const char* b) {
        return CzechSortKey(reinterpret_cast<const tBankCode*>(a)->name.view()) <
               CzechSortKey(reinterpret_cast<const tBankCode*>(b)->name.view());
    });
}

std::string TfKodyBank::OrderKey(std::span<const char> record) const { return CzechSortKey(AsBank(record).name.view()); }

bool TfKodyBank::LeftOutBySort(std::span<const char> record) const {
    return AsBank(record).name.view().starts_with("   ") || AsBank(record).name.view().size() < 3;
}

void TfKodyBank::SortByName() {
    by_code_ = false;
    SortFile();
    Redraw();
}

void TfKodyBank::SortByCode() {
    by_code_ = true;
    SortFile();
    by_code_ = false;
    Redraw();
}

void TfKodyBank::Recode() {
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        rec_.name = KamenickyToCp1250(rec_.name.view());
        WriteRecord(row);
    }
    Redraw();
}

void TfKodyBank::ImportText() {
    if (TellProgramFileMissing()) return;
    if (FileSizeRetry(kBankCodesImport) < 0) {
        ShowMessage("Soubor "_cp + std::string(kBankCodesImport) + " v pracovní složce není, nic se nenačetlo."_cp);
        return;
    }
    std::string content;
    if (int rc = ReadWholeFile(kBankCodesImport, content)) {
        ShowMessage(FileError(" cte soubor: ", kBankCodesImport, rc));
        return;
    }
    // Every line is checked before anything is appended.
    std::vector<tBankCode> banks;
    int lineNo = 0;
    for (std::string_view rest = content; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (CutBlanks(line).empty()) continue;
        const std::string code = Column(line, 49, 52);
        if (DigitsOnly(code).size() != 4 || CutBlanks(Column(line, 1, 47)).empty()) {
            ShowMessage("Chybný řádek "_cp + std::to_string(lineNo) + " souboru " + std::string(kBankCodesImport) +
                        ", nic se nenačetlo: "_cp + line.substr(0, 60));
            return;
        }
        tBankCode b;
        b.name = Column(line, 1, 50).substr(0, 47) + std::string(3, ' ');
        b.code = code;
        b.swift = Column(line, 54, 88);
        banks.push_back(b);
    }
    if (banks.empty()) {
        ShowMessage("Soubor "_cp + std::string(kBankCodesImport) + " neobsahuje žádnou banku."_cp);
        return;
    }
    for (const tBankCode& b : banks) {
        rec_ = b;
        AppendRecord(RowCount + 1);
    }
    ReopenFile();
    Redraw();
}

void TfKodyBank::PrepareDelete() {
    rec_.name = std::string(50, ' ');
    rec_.code = "    ";
    rec_.swift = std::string(35, ' ');
}

void TfKodyBank::DeleteRecord(int arg) {
    if (RowCount < 1) return;
    const int row = CurrentRow;
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    TfSoub::DeleteRecord(arg);
    // The blank record goes to its place in name order: the front.
    InsertSorted(row);
    CurrentRow = row;
    Redraw();
}

// The bank codes have no closing sort: only "Setřiď" sorts them.
void TfKodyBank::Finish() { TfSoub::Finish(); }

TfKodyBank& fKodyBank() {
    static TfKodyBank window;
    return window;
}

}  // namespace zido

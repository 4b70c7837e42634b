#include "jmhz/AddendumList.h"

#include <algorithm>
#include <vector>

#include "employees/pr_rol.h"
#include "jmhz/Relat.h"
#include "registers/PSC.h"
#include "registers/ZEME.h"
#include "registers/ZUJ.h"
#include "services/common/identifiers.h"
#include "services/common/message.h"
#include "services/common/sort.h"
#include "services/common/text.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr std::size_t kAddendumKeyPlaces = 50;

// The key of the sort: the name in Czech order, or the personal number;
// 50 characters.
std::string AddendumSortKey(const tEmployeeAddendum& r, AddendumOrder order) {
    std::string key = order == AddendumOrder::kByName ? CzechSortKey(r.name.view()) : r.personalNo.str();
    key.resize(kAddendumKeyPlaces, ' ');
    return key;
}

tEmployeeAddendum AddendumOf(const char* bytes) {
    tEmployeeAddendum r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

bool AddendumBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Shows a code list for a choice and hands its record of the row chosen.
template <class List, class Take>
bool PickFromCodeList(List& list, Take take) {
    list.OpenList();
    // A list the program folder lacks has said so: nothing to pick from.
    if (!list.ProgramFileMissing()) list.ShowModal();
    const int row = list.GetCurrentRow();
    const bool picked = !list.ProgramFileMissing() && row >= 1 && row <= list.GetRowCount();
    if (picked) {
        list.ReadRecord(row);
        take(list.Record());
    }
    list.Finish();
    return picked;
}

}  // namespace

TfAddendumList::TfAddendumList(const CodeListDeclaration& declaration, std::span<const AddendumFieldLookUp> lookUps)
    : TfCodeList(declaration), look_ups_(lookUps) {
    UseRecordBuffers(rec_, shown_);
    forms::MenuItem& byName = PopupMenu1.Add("TridJmeno", "Třiď dle jména"_cp);
    byName.OnClick([this] { SortAddenda(AddendumOrder::kByName); });
    forms::MenuItem& byNumber = PopupMenu1.Add("TridOsc", "Třiď dle Osč."_cp);
    byNumber.OnClick([this] { SortAddenda(AddendumOrder::kByPersonalNo); });
}

void TfAddendumList::OpenAddenda() { OpenList(); }

void TfAddendumList::SearchText(int row, std::string& text) { RecordKey(row, text); }

void TfAddendumList::RecordKey(int row, std::string& key) {
    key.clear();
    if (row < 1 || row > RowCount) return;
    ReadRecord(row);
    key = UpperCz(StripDiacritics(rec_.name.view())) + rec_.personalNo.str();
}

void TfAddendumList::NewRecord(int code) {
    LoadTemplate();
    TfSoub::NewRecord(code);
}

void TfAddendumList::PrepareDelete() { LoadTemplate(); }

void TfAddendumList::DeleteRecord(int arg) {
    if (CurrentRow < 1 || CurrentRow > RowCount) return;
    if (!AskYesNo(0, 0, "Zrušit záznam?"_cp)) return;
    TfSoub::DeleteRecord(arg);
}

void TfAddendumList::KeyF6(int) {
    const int chosen = ChooseFromList(10, 5, NoHelp, {" Jména "_cp, " Os. čísla"_cp}, " Třídit podle: "_cp);
    // Esc counts as the first.
    SortAddenda(chosen == 2 ? AddendumOrder::kByPersonalNo : AddendumOrder::kByName);
}

void TfAddendumList::SortAddenda(AddendumOrder order) {
    if (RowCount < 1) return;
    order_ = order;
    SortFile();
    ReopenFile();
    Redraw();
}

SortLess TfAddendumList::SortOrder() const {
    return [order = order_](const char* a, const char* b) {
        return AddendumSortKey(AddendumOf(a), order) < AddendumSortKey(AddendumOf(b), order);
    };
}

bool TfAddendumList::LeftOutBySort(std::span<const char> record) const {
    if (record.size() < sizeof(tEmployeeAddendum)) return true;
    return AddendumBlank(AddendumOf(record.data()).name.view());
}

void TfAddendumList::FieldExit(int field, std::string& text) {
    TfCodeList::FieldExit(field, text);
    if (field != 1) return;
    // Both are warnings: the typed number stays.
    const tEmployeeAddendum edited = rec_;
    const int editedRow = EditExisting ? CurrentRow : 0;
    bool twice = false;
    for (int row = 1; row <= RowCount && !twice; ++row) {
        if (row == editedRow) continue;
        ReadRecord(row);
        twice = rec_.personalNo.view() == text;
    }
    rec_ = edited;
    if (twice) ShowMessage("Pozor, zadáváte stejné osč !"_cp);
    if (EditExisting && text != rec_.personalNo.view() && rec_.personalNo.view() != "00000")
        ShowMessage("Pozor, změna osč !"_cp);
}

void TfAddendumList::SetEditField(int field, const std::string& text) {
    if (field < 1 || field > FieldCount) return;
    std::string value = text;
    FormatFieldText(field, value);
    Fields[static_cast<std::size_t>(field)].Value = value;
    SetFieldEditText(field, value);
}

void TfAddendumList::FieldAccepted(int field, std::string& text) {
    TfCodeList::FieldAccepted(field, text);
    const auto l = std::find_if(look_ups_.begin(), look_ups_.end(),
                                [field](const AddendumFieldLookUp& x) { return x.field == field; });
    if (l == look_ups_.end()) return;
    const std::string before = text;
    LookUp(*l, field, text);
    if (text != before) {
        FormatFieldText(field, text);
        FieldExit(field, text);
    }
}

void TfAddendumList::LookUp(const AddendumFieldLookUp& l, int field, std::string& text) {
    switch (l.lookUp) {
        case AddendumLookUp::kEmployee: {
            Tfpr_rol& list = fpr_rol();
            list.OpenList("pr2000.dta");
            list.ShowModal();
            const int row = list.GetCurrentRow();
            if (row >= 1 && row <= list.GetRowCount()) {
                list.ReadRecord(row);
                const tEmployee& e = list.Record();
                text = e.personalNo.str();
                SetEditField(2, e.name.str());
                SetEditField(5, SplitStreetNumber(e.street.view()).number);
                SetEditField(14, e.postCode.str());
                SetEditField(19, e.reducedCapacity.str());
                SetEditField(20, e.education.str());
            }
            list.Finish();
            return;
        }
        case AddendumLookUp::kMunicipalityCode:
            PickFromCodeList(fZuj(), [&](const tMunicipality& m) { text = m.zujCode.str(); });
            return;
        case AddendumLookUp::kMunicipalityName:
            PickFromCodeList(fZuj(), [&](const tMunicipality& m) {
                text = m.municipalityName.str();
                SetEditField(field + 1, m.zujCode.str());
            });
            return;
        case AddendumLookUp::kPostalTown:
            PickFromCodeList(fpsc(), [&](const tPostalCode& p) {
                text = p.town.str();
                SetEditField(field + 1, p.code.str());
            });
            return;
        case AddendumLookUp::kCountry:
            PickFromCodeList(fZeme(), [&](const tCountry& c) { text = c.countryCode.str(); });
            return;
        case AddendumLookUp::kYesNo:
            text = AskYesNo(0, 0, l.text) ? "A" : "N";
            return;
        case AddendumLookUp::kCodeTable:
            if (const std::optional<std::string> code = PickTableCode(l.text)) text = *code;
            return;
        case AddendumLookUp::kChoice: {
            const std::vector<std::string> items(l.items.begin(), l.items.end());
            const int chosen = ChooseFromList(10, 5, NoHelp, items, l.text);
            if (chosen >= 1 && static_cast<std::size_t>(chosen) <= l.codes.size())
                text = std::string(l.codes[static_cast<std::size_t>(chosen) - 1]);
            return;
        }
    }
}

}  // namespace zido

/*
 * Keeps the list of settlement supplements and turns it into the year's items for JMHZ.
 * RunSettlementSupplements shows the list, sorts and closes it, reads its file back, makes the
 * items and opens them in their editor. In the list, F5 appends supplements from the year's
 * results file, while accepting certain fields pulls related values from the employee list, the
 * results or the employee's declaration. These steps hand data on through files in the data
 * folder, so the list has to be closed before the items are made.
 */
#include "tax/MZ_RZD.h"

#include <cstring>
#include <string>
#include <vector>

#include "closing/ClosingFiles.h"
#include "employees/EmployeeScramble.h"
#include "employees/pr_rol.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/fileops.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/records/JmhzItem.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Vyber_.h"
#include "ui/rol/rol.h"

namespace zido {

namespace {

// The two arrays are paired by position and must keep the same length and order: the third item,
// "nevyplňovat", stores three blanks.
constexpr std::string_view kYesNoItems[] = {"Ano", "Ne", "nevyplňovat"_cpv};
constexpr std::string_view kYesNoCodes[] = {"ANO", "NE", "   "};

// Enter in the yes/no fields of the request, the spouse credit, her ZTP/P
// card and the child benefit offers the choice.
constexpr AddendumFieldLookUp kSupplementLookUps[] = {
    {.field = 3, .lookUp = AddendumLookUp::kChoice, .text = "VOLBA", .items = kYesNoItems, .codes = kYesNoCodes},
    {.field = 8, .lookUp = AddendumLookUp::kChoice, .text = "VOLBA", .items = kYesNoItems, .codes = kYesNoCodes},
    {.field = 13, .lookUp = AddendumLookUp::kChoice, .text = "VOLBA", .items = kYesNoItems, .codes = kYesNoCodes},
    {.field = 20, .lookUp = AddendumLookUp::kChoice, .text = "VOLBA", .items = kYesNoItems, .codes = kYesNoCodes},
};

// The fields that hold "ANO", "NE" or blanks.
bool YesNoField(int field) {
    // Fields 4 and 21 are checked on exit like the others but have no entry in kSupplementLookUps,
    // because accepting them runs their own case in FieldAccepted.
    return field == 3 || field == 4 || field == 8 || field == 13 || field == 20 || field == 21;
}

// A bare file name without the folder: the items are written under DataPath, but the editor is
// given the name alone.
std::string YearItemFile() { return JmhzYearFileName(ChosenYearContext().year); }

// The chosen year's results file in the data folder.
std::string ResultsPath() { return DataPath(SettlementResultFileOf(ChosenYearContext().year)); }

}  // namespace

TfMZ_RZD::TfMZ_RZD() : TfAddendumList(kSettlementSupplementList, kSupplementLookUps) {}

// A record shorter than the structure is left out before the copy, which would otherwise read past
// its end. The copy into a local also avoids relying on the alignment of the bytes.
bool TfMZ_RZD::LeftOutBySort(std::span<const char> record) const {
    if (record.size() < sizeof(tSettlementSupplement)) return true;
    tSettlementSupplement r;
    std::memcpy(&r, record.data(), sizeof r);
    return SupplementBlank(r);
}

void TfMZ_RZD::KeyF5(int) { LoadResults(); }

// Appends supplements built from the results, the numbers already listed, the year's employees and
// the template. All reading comes before the append, so a failed read leaves the list as it was.
void TfMZ_RZD::LoadResults() {
    const std::string results = ResultsPath();
    if (FileSizeRetry(results) < 1) {
        // Nothing to load: the year's settlement has not been computed.
        if (int rc = WriteWholeFile(results, ""); rc != 0) ShowMessage(FileError(" zapisuje soubor: ", results, rc));
        return;
    }
    std::vector<tSettlementResult> found;
    if (Status s = ReadRecords(results, found); !s) {
        ShowMessage(s.error());
        return;
    }
    // The names of the settlement's year: an employee who has left since
    // is still in the year's file.
    std::vector<tEmployee> employees;
    const std::string employeeFile = DataPath(YearEmployeeFile());
    if (Status s = ReadRecords(employeeFile, employees); !s) {
        ShowMessage(s.error());
        return;
    }
    // With the switch on, the employees are unscrambled in memory before their names are used
    // below; the file itself is not touched.
    if (ScrambleSwitch())
        for (tEmployee& e : employees) UnscrambleEmployee(e);
    std::vector<std::string> listed;
    // Rows count from 1. The numbers are compared without blanks and in upper case, so " 12a" and
    // "12A" are the same employee.
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        listed.push_back(UpperCz(RemoveBlanks(Addendum().personalNo.view())));
    }
    // Has to follow the loop, since reading a row and loading the template both go through
    // Addendum(). The copy keeps the template for the new records.
    LoadTemplate();
    const tSettlementSupplement blank = Addendum();
    std::vector<std::string> added;
    // The length is given explicitly because a record is raw bytes, and a zero byte inside would
    // otherwise end the string.
    for (const tSettlementSupplement& r : SupplementsFromResults(found, listed, employees, blank))
        added.emplace_back(reinterpret_cast<const char*>(&r), sizeof r);
    if (added.empty()) return;
    AppendRecords(added);
}

// The choice counts from 1: 2 takes the code at index 1, "NE". A result outside 1 to 3 leaves the
// text unchanged.
void TfMZ_RZD::ChooseYesNo(std::string& text) {
    const std::vector<std::string> items(std::begin(kYesNoItems), std::end(kYesNoItems));
    const int chosen = ChooseFromList(10, 10, NoHelp, items, "VOLBA");
    if (chosen >= 1 && chosen <= static_cast<int>(std::size(kYesNoCodes)))
        text = std::string(kYesNoCodes[static_cast<std::size_t>(chosen - 1)]);
}

void TfMZ_RZD::FieldAccepted(int field, std::string& text) {
    // While field 1 itself is being accepted, its current value is in text; for the other fields
    // the number is taken from the edit line.
    const std::string personalNo = field == 1 ? text : FieldEditText(1);
    const std::string declaration = DataPath(DeclarationFileName(personalNo));
    switch (field) {
        case 1: {
            TfCodeList::FieldAccepted(field, text);
            Tfpr_rol& list = fpr_rol();
            list.OpenList(YearEmployeeFile());
            list.ShowModal();
            const int row = list.GetCurrentRow();
            // Without a valid row the number typed stays. After a pick, FieldExit is called here
            // because text was replaced by the code and not by typing.
            if (row >= 1 && row <= list.GetRowCount()) {
                list.ReadRecord(row);
                text = list.Record().personalNo.str();
                SetEditField(2, list.Record().name.str());
                FormatFieldText(1, text);
                FieldExit(1, text);
            }
            list.Finish();
            return;
        }
        case 4: {
            TfCodeList::FieldAccepted(field, text);
            std::vector<tSettlementResult> results;
            if (Status s = ReadRecords(ResultsPath(), results); !s) {
                ShowMessage(s.error());
                return;
            }
            const std::string key = UpperCz(RemoveBlanks(personalNo));
            for (const tSettlementResult& r : results) {
                // The first result with the same number is used, and its values replace fields 8,
                // 20, 6, 7 and 5. Without a match they keep what they held.
                if (UpperCz(RemoveBlanks(r.personalNo.view())) != key) continue;
                tSettlementSupplement taken{};
                TakeSettlementResult(taken, r);
                for (int f : {8, 20, 6, 7, 5}) SetEditField(f, SupplementField(taken, f));
                return;
            }
            return;
        }
        case 21: {
            TfCodeList::FieldAccepted(field, text);
            // Starts zeroed, and fields 22 to 25 are written whatever the declaration yields, so
            // values from an earlier acceptance do not remain.
            tSettlementSupplement taken{};
            TakeOtherPerson(taken, declaration);
            for (int f = 22; f <= 25; ++f) SetEditField(f, SupplementField(taken, f));
            return;
        }
        case 27: {
            TfCodeList::FieldAccepted(field, text);
            tSettlementSupplement taken{};
            TakeDeclaredChildren(taken, declaration);
            // Starts one past the first child field, because that one is the field being edited
            // and goes back through text. The rest, up to 62, are overwritten.
            for (int f = ChildFirstField(1) + 1; f <= 62; ++f) SetEditField(f, SupplementField(taken, f));
            text = SupplementField(taken, ChildFirstField(1));
            FormatFieldText(field, text);
            return;
        }
        default:
            TfAddendumList::FieldAccepted(field, text);
    }
}

void TfMZ_RZD::FieldExit(int field, std::string& text) {
    TfAddendumList::FieldExit(field, text);
    if (!YesNoField(field)) return;
    // The first letter decides: "ano" passes as A, blanks pass as not filled in, and "x" brings up
    // the choice. Leaving the choice without a pick keeps the text as typed.
    const std::string first = UpperCz(RemoveBlanks(text)).substr(0, 1);
    if (first.empty() || first == "A" || first == "N") return;
    ChooseYesNo(text);
    FormatFieldText(field, text);
}

void TfMZ_RZD::SortAndClose() {
    SortAddenda(AddendumOrder::kByName);
    Finish();
}

TfMZ_RZD& fMZ_RZD() {
    static TfMZ_RZD window;
    return window;
}

void RunSettlementSupplements() {
    TfMZ_RZD& list = fMZ_RZD();
    list.OpenAddenda();
    list.ShowModal();
    list.SortAndClose();
    if (!AskYesNo(10, 20, "Vytvořit JMHZ?"_cp)) return;

    // Read back from the file after the list is closed, so the items are made from the records in
    // the order SortAndClose left them.
    std::vector<tSettlementSupplement> records;
    const std::string supplements = DataPath(std::string(kSettlementSupplementFile));
    if (Status s = ReadRecords(supplements, records); !s) {
        ShowMessage(s.error());
        return;
    }
    const std::string items = YearItemFile();
    const Result<tSupplementItemsOutcome> made = MakeSettlementItems(records, DataPath(items));
    if (!made) {
        ShowMessage(made.error());
        return;
    }
    // Supplements without a personal number do not stop the run: they are named in one message,
    // separated by commas, and the work goes on to the editor.
    if (!made.value().withoutNo.empty()) {
        std::string names;
        for (const std::string& n : made.value().withoutNo) names += (names.empty() ? "" : ", ") + n;
        ShowMessage("Bez osobního čísla, do dat pro JMHZ nezařazeno: "_cp + names);
    }
    // The items are shown in the unified report's item editor.
    const auto* open = Modules().Find(handover::kUnifiedItems);
    // The editor is looked up when needed. If none is registered, a message says so, but the items
    // made above stay in their file.
    if (!open) {
        ShowNotAvailable("Úprava dat pro JMHZ"_cp);
        return;
    }
    // The opener may return null, in which case there is nothing to show or finish.
    if (TfRol* editor = (*open)(items)) {
        editor->ShowModal();
        editor->Finish();
    }
}

}  // namespace zido

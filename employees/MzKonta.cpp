#include "employees/MzKonta.h"

#include "employees/EmployeePicker.h"
#include "employees/EmployeeScramble.h"
#include "employees/MzPS.h"
#include "employees/PR.h"
#include "registers/CodeList.h"
#include "services/common/customer.h"
#include "services/common/dates.h"
#include "services/common/identifiers.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/reports.h"
#include "services/common/scramble.h"
#include "services/common/startup.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Help.h"

namespace zido {

namespace {

constexpr int kAccountPersonalNoField = 1, kAccountNumberField = 2, kAccountBankCodeField = 3;

}  // namespace

bool& OpenedFromEmployee() {
    static bool flag = false;
    return flag;
}

TfMzKonta::TfMzKonta()
    : TfEmployeeItemList("fMzKonta", EmployeeSortJob::PayoutAccounts, kPayoutAccountsLock, "Chyba pri sortu") {}

TfMzKonta& fMzKonta() {
    static TfMzKonta window;
    return window;
}

void TfMzKonta::OpenList() {
    DeclareFields(kPayoutAccountFields);
    UseRecordBuffers(rec_, shown_);
    ColumnCount = 6;
    ColumnTitles = {"", "Os.č."_cp, "Účet                 "_cp, "Kód  "_cp, "Specific.s ", "Variab.s.   ", "KS  "};
    TitlesGiven = true;
    names_.Load();
    Setup({.file = std::string(kPayoutAccountsFile),
           .listCaption = "Os.č. Účet                 Kód  Specific.s Variab.s.   KS "_cp,
           .listKeyLine = " Enter=Výběr F4=přidej Mezera=oprav F8=zruš F10=menu F1=help Esc=konec"_cp,
           .editCaption = " Bankovní konto "_cp,
           .editKeyLine = " F12=opakuj  F2=zápis na disk  Esc=ven "_cp,
           .list = {19, 11, 86, 30},
           .edit = {20, 8, 90, 16},
           .listColour = 0x60ACC8,
           .listFontColour = 0xE0E0E0,
           .editColour = 0xFDFDD0,
           .editFontColour = 0x000000,
           .startRow = 99999,
           .counter = AppendCounter::Kept});
    SetCaption("Konta pro výplaty"_cp);
    PackFields();
    template_ = rec_;
    if (forms::MenuItem* item = PopupMenu1.Find("A1")) {
        item->SetCaption("&Opis");
        item->SetVisible(true);
        item->OnClick([this] { PrintAccounts(); });
    }
    if (!OpenedFromEmployee()) return;
    // For one employee: his account's edit window, or a new account.
    const std::string pno = StandingItemsEmployee().personalNo;
    ReopenFile();
    for (int row = 1; row <= RowCount; ++row) {
        ReadRecord(row);
        if (UpperCz(rec_.personalNo.view()) == UpperCz(pno) && rec_.account.view() != kDeletedAccount) {
            CurrentRow = row;
            EditRecord();
            return;
        }
    }
    template_.personalNo = pno;
    NewRecord(0);
    template_.personalNo = std::string(5, ' ');
}

void TfMzKonta::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = rec_.personalNo.str();
}

void TfMzKonta::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = UpperCz(StripDiacritics(shown_.personalNo.str() + shown_.account.str()));
}

void TfMzKonta::Help(int) { ShowHelpTopic("\\mz8\\mz", "Konta pracovniku"); }

void TfMzKonta::EditRecord() { EditWith({kAccountPersonalNoField}); }

void TfMzKonta::NewRecord(int code) {
    const int state = FieldState[kAccountPersonalNoField];
    AddUnderLock(code, [this] {
        rec_ = template_;
        if (OpenedFromEmployee()) FieldState[kAccountPersonalNoField] = 0;
    });
    FieldState[kAccountPersonalNoField] = state;
}

void TfMzKonta::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    if (!AskYesNo(20, 10, "Zrušit záznam?"_cp)) return;
    ReadRecord(CurrentRow);
    WriteProtocol(std::string(10, ' ') + "Zrušení konta pro osč.: "_cp + rec_.personalNo.str());
    rec_ = template_;
    rec_.account = kDeletedAccount;
    WriteRecord(CurrentRow);
    ChangedFlag = true;
    Redraw();
}

void TfMzKonta::FieldAccepted(int field, std::string& text) {
    // Enter is the leaving of the field: a number that exists is taken, the
    // list opens on another one.
    FieldExit(field, text);
}

void TfMzKonta::FieldExit(int field, std::string& text) {
    TfSoub::FieldExit(field, text);
    SetFieldEditText(field, text);
    if (field == kAccountPersonalNoField && !OpenedFromEmployee()) {
        FieldInvalid[field] = 1;
        if (names_.Has(text) && !CutBlanks(text).empty()) {
            FieldInvalid[field] = 0;
        } else {
            const std::string chosen = PickEmployee(kCurrentEmployeeFile, text);
            if (!chosen.empty()) text = chosen;
            FieldInvalid[field] = chosen.empty() ? 1 : 0;
            names_.Load();
        }
        if (FieldInvalid[field] == 0) {
            text = UpperCz(text);
            ReopenFile();
            for (int row = 1; row <= RowCount; ++row) {
                ReadRow(row);
                if (row == CurrentRow && EditExisting) continue;
                if (UpperCz(shown_.personalNo.view()) == text && shown_.account.view() != kDeletedAccount) {
                    ShowMessage("Pro toto os.číslo již bankovní účet existuje."_cp);
                    text.clear();
                    FieldInvalid[field] = 1;
                    break;
                }
            }
        }
        SetFieldEditText(field, text);
        ShowDerived(field, text);
    }
    if (field == kAccountNumberField) CheckAccountField(field, text);
    if (field == kAccountBankCodeField) CheckBankCodeField(field, text);
}

void TfMzKonta::ShowDerived(int field, std::string& text) {
    if (field != kAccountPersonalNoField) return;
    std::string name = OpenedFromEmployee() ? StandingItemsEmployee().name : names_.Of(text);
    if (name.empty()) name = "NEEXISTUJE";
    if (FieldInvalid[field] == 1) name = std::string(30, ' ');
    SetFieldNote(field, name);
}

void TfMzKonta::PrintAccounts() {
    SortFile();
    ReopenFile();
    OpenReport("MZ06", 100);
    if (RowCount < 1) {
        ReportLine("Nejsou data");
    } else {
        const int pageLines = Settings().PageLines > 0 ? Settings().PageLines : 64;
        int page = 0, lines = 0;
        for (int row = 1; row <= RowCount; ++row) {
            if (page == 0 || lines > pageLines) {
                ++page;
                if (page > 1 || Settings().NovyList) ReportLine(std::string(1, kReportFormFeed));
                ReportLine("");
                ReportLine("");
                std::string heading = ReportHeadingText();
                heading.resize(24, ' ');
                ReportLine(heading + std::string(40, ' ') + "D: " + TodayText() + " L:" +
                           IntToStrWidth(page, 4));
                ReportLine(std::string(67, ' '));
                ReportLine(std::string(20, ' ') + "KONTA PRACOVNÍKŮ"_cp);
                ReportLine("");
                ReportLine("  Osč Jméno                          účet                 Kód   Variabilní s. K.s. Specifický s."_cp);
                ReportLine(std::string(100, '='));
                lines = 8;
            }
            ReadRecord(row);
            std::string name = names_.Of(rec_.personalNo.view());
            if (name.empty()) name = std::string(30, ' ');
            ReportLine(rec_.personalNo.str() + " " + name + " " + rec_.account.str() + " " + rec_.bankCode.str() + "  " +
                       rec_.variableSymbol.str() + "   " + rec_.constantSymbol.str() + "  " + rec_.specificSymbol.str());
            ++lines;
        }
    }
    CloseReport();
    ShowReport("MZ06");
}

void ShowPayoutAccountOf(const tEmployee& employee) {
    StandingItemsEmployee() = {employee.personalNo.str(), employee.name.str()};
    OpenedFromEmployee() = true;
    TfMzKonta& accounts = fMzKonta();
    accounts.OpenList();
    accounts.Finish();
    OpenedFromEmployee() = false;
}

}  // namespace zido

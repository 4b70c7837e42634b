// The corrections of the cumulative payroll record.
#include "closing/CumulativeCorrections.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "closing/ClosingFiles.h"
#include "closing/CumulativeSheets.h"
#include "closing/CumulativeTransfer.h"
#include "closing/MzNar.h"
#include "employees/Employee.h"
#include "employees/EmployeePicker.h"
#include "employees/EmployeeScramble.h"
#include "employees/MzPS.h"
#include "platform/os/end_request.h"
#include "platform/os/files.h"
#include "registers/Cis60.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/ProcessingStage.h"
#include "services/common/fileops.h"
#include "services/common/jobstore.h"
#include "services/common/journal.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/protocol.h"
#include "services/common/scramble.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "ui/base/Handovers.h"
#include "ui/dialogs/Dotaz_.h"
#include "ui/dialogs/Dotazy_.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

constexpr int kPersonalNoField = 1, kKeyField = 2, kMonthField = 3, kCentreField = 5;
constexpr int kLastKey = 400;
// The named lock of the writes of new items and of the month correction.
constexpr std::string_view kCorrectionLock = "MLNAR";
constexpr int kKeyPickerRounds = 10;

void Announce(CorrectionStep step) {
    if (const auto* hook = Modules().Find(handover::kCorrectionStep); hook && *hook) (*hook)(step);
}

std::string Count10(std::int64_t n) { return FormatNum("##########", static_cast<long double>(n)); }

// The name under which master.job counts the file's appended items.
std::string CounterName(std::string_view fileName) {
    std::string name = UpperCz(fileName);
    name = name.substr(0, std::min(name.find('.'), name.size()));
    return name.substr(0, 8);
}

std::string TwoDigitText(int n) { return FormatNumZero("@@", static_cast<long double>(n)); }
std::string Three(int n) { return FormatNumZero("@@@", static_cast<long double>(n)); }

std::int64_t RecordsIn(const std::string& path) {
    const std::int64_t size = FileSizeRetry(path);
    return size > 0 ? size / static_cast<std::int64_t>(sizeof(tCumulativeItem)) : 0;
}

}  // namespace

std::string HandEnteredCentre(std::string_view costCentre) {
    return "!" + (std::string(costCentre) + "0000").substr(1, 4);
}

bool SortCumulativeFile(std::string_view fileName, const SortParams& given) {
    const std::string path = DataPath(std::string(fileName));
    if (!WhoHoldsFile(path).empty()) return false;
    ScopedDataLock lock(path, "W");
    if (!lock.Granted()) return false;
    const std::string name = FileNameOf(path);
    WriteProtocol(Spaces(10) + "Start -Třízení "_cp + name + ", n=" + Count10(RecordsIn(path)));
    std::vector<tCumulativeItem> items;
    if (Status st = ReadRecords(path, items); !st) {
        ShowMessage(st.error());
        return false;
    }

    SortParams params = given.recordSize ? given : CumulativeSortParams();
    params.recordSize = sizeof(tCumulativeSortRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    bool announced = false;
    const SortResult r = SortIntoFile(
        params,
        [&](tSrtRecord& s) {
            tCumulativeSortRecord record{};
            for (const tCumulativeItem& item : items) {
                // Deleted and cleared items are left out.
                if (!IsNonZero(item.amount)) continue;
                record.item = item;
                PutCumulativeOrderText(item, UpperCz(item.personalNo.view()), record.order);
                s.Add(&record);
            }
        },
        LessByText(0, 10), path,
        [&](const char* record, std::string& out) {
            if (!announced) {
                announced = true;
                Announce(CorrectionStep::SortOutput);
            }
            out.append(record + sizeof(PStr<10>), sizeof(tCumulativeItem));
        });
    if (!r.ok()) {
        ShowMessage("Chyba pri sortu");
        WriteProtocol(Spaces(15) + "Chyba při třízení "_cp + FormatNum("###", static_cast<long double>(r.status)));
        return false;
    }
    JobSetIn(DataPath(""), CounterName(name), "");
    WriteProtocol(Spaces(10) + "Konec -Třízení "_cp + name + ", n=" + Count10(RecordsIn(path)));
    return true;
}

Status CopyCumulativeToYear(std::string_view year) {
    const std::string source = DataPath("Mlnar.dta"), target = DataPath("Mlnr" + std::string(year) + ".dta");
    // Read under a read lock: the record does not change while it is read,
    // and the other stations' windows and reports go on using it.
    ScopedDataLock lock(DataPath(std::string(kCumulativeFile)), "");
    std::string bytes;
    if (Status s = ReadBytes(source, bytes); !s) return s;
    // The copy is written in pieces beside the old one, which other
    // stations' reports may be reading; it takes the old one's place only
    // when whole.
    constexpr std::size_t kPiece = 64 * 1024;
    std::size_t at = 0;
    bool first = true;
    const SortResult r = WriteOrderedIntoFile(target, [&](std::string& piece) {
        if (!first) Announce(CorrectionStep::YearCopy);
        first = false;
        if (at >= bytes.size()) return false;
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        piece.append(bytes, at, n);
        at += n;
        return true;
    });
    if (!r.ok()) return Status::Failed(r.message);
    WriteProtocol(" Překopírování Mlnar.dta na Mlnr"_cp + std::string(year) + ".dta");
    return Status{};
}

TfMzOprNar::TfMzOprNar() : TfSoub("fMzOprNar") {}

TfMzOprNar& fMzOprNar() {
    static TfMzOprNar window;
    return window;
}

bool TfMzOprNar::AskYear() {
    for (;;) {
        if (!AskValues(10, 10, NoHelp, {"RRRR : ", year_}, "VOLBA ROKU")) return false;
        year_ = FormatNumZero("@@@@", static_cast<long double>(StrToIntLoose(DialogResults(1))));
        cumulative_ = "mlnr" + year_ + ".dta";
        employees_ = "mzpr" + year_ + ".dta";
        // The year of the processing stage works on the current files.
        if (year_ == stageYear_) return true;
        if (FileSizeRetry(DataPath(cumulative_)) > 0 && FileSizeRetry(DataPath(employees_)) > 0) return true;
        if (AskYesNo(10, 10, "Data pro rok "_cp + year_ + " nejsou k dispozici. NOVÁ VOLBA ?"_cp)) continue;
        if (os::EndRequested()) return false;
        ShowMessage("Založím nový soubor "_cp + cumulative_);
        const std::string current = DataPath(std::string(kCurrentEmployeeFile));
        if (FileSizeRetry(DataPath(employees_)) <= 0 && os::Exists(HostPath(current))) {
            ShowMessage("Využije se aktuální stav pracovníků."_cp);
            std::string bytes;
            if (Status s = ReadBytes(current, bytes); !s || !ReplaceWhole(DataPath(employees_), bytes)) {
                ShowMessage(s ? "Chyba při zápisu "_cp + employees_ : s.error());
                return false;
            }
        }
        return true;
    }
}

void TfMzOprNar::LoadKeyNames() {
    keyNames_.assign(kLastKey + 1, "Neznámý klíč            "_cp);
    Result<SheetKeyTable> keys = LoadSheetKeyTable();
    if (!keys || keys.value().present.none()) {
        ShowMessage("Nenašel jsem číselník 60"_cp);
        return;
    }
    for (int k = 0; k <= kLastKey; ++k)
        if (keys.value().present[static_cast<std::size_t>(k)])
            keyNames_[static_cast<std::size_t>(k)] =
                FitText(keys.value().records[static_cast<std::size_t>(k)].name.str() + Spaces(6), 24);
}

std::string TfMzOprNar::KeyName(int key) const {
    if (key <= 0 || key > kLastKey) return "Nesmysl !";
    return keyNames_.empty() ? std::string() : keyNames_[static_cast<std::size_t>(key)];
}

bool TfMzOprNar::OpenList() {
    std::optional<tProcessingStage> stage;
    if (!ReadStageLocked(stage)) return false;
    stageYear_ = stage ? stage->year.str() : std::string("    ");
    if (stage && stage->stage.view() == "NR" && stage->step != 'P') {
        ShowMessage("Je rozpracován přenos mezd do nárustu. Dokončete jej."_cp);
        return false;
    }
    year_ = stageYear_;
    SetPeriodYear(stageYear_);
    if (!AskYear()) return false;
    if (year_ == stageYear_) {
        cumulative_ = std::string(kCumulativeFile);
        employees_ = std::string(kCurrentEmployeeFile);
    }

    // The year's employees, for the checks and the names.
    employeeNos_.clear();
    employeeNames_.clear();
    {
        std::vector<tEmployee> staff;
        if (Status s = ReadRecords(DataPath(employees_), staff); !s) ShowMessage(s.error());
        for (tEmployee& e : staff) {
            if (ScrambleSwitch()) UnscrambleEmployee(e);
            employeeNos_.push_back(UpperCz(e.personalNo.view()));
            employeeNames_.push_back(e.name.str());
        }
    }
    LoadKeyNames();

    DeclareFields(kCumulativeItemFields);
    UseRecordBuffers(rec_, shown_);
    ColumnCount = 5;
    ColumnTitles = {"", "Os.č."_cp, "Kl.", "MM", "Kč          "_cp, "Střed"_cp};
    TitlesGiven = true;
    Setup({.file = cumulative_,
           .listCaption = "Os.č. Kl. MM        Kč  Střed"_cp,
           .listKeyLine =
               " Enter=Výběr F4=přidej Mezera=oprav F8=zruš F3=hledej F5=spec.funkce  F1=help F10=menu Esc=konec"_cp,
           .editCaption = " Položka "_cp,
           .editKeyLine = " Ctrl+F9=kalkulačka  F2=zápis na disk  Esc=ven "_cp,
           .list = {19, 3, 80, 30},
           .edit = {25, 5, 80, 12},
           .startRow = 99999,
           .counter = AppendCounter::Kept});
    SetCaption("Oprava nárusových ML"_cp);
    // The captions of the edit window, each in a column of 15.
    for (int f = 1; f <= kCentreField; ++f) Fields[f].Label = FitText(Fields[f].Label, 15);
    FieldState[kCentreField] = -1;
    WrapFields = true;
    PackFields();
    template_ = rec_;
    // A new item is marked as entered by hand and has no cost centre.
    template_.costCentre = Spaces(5);
    if (forms::MenuItem* item = PopupMenu1.Find("k1")) {
        item->SetCaption("&Opis");
        item->SetVisible(true);
        item->SetShortCut(forms::kCtrlCode + 'O');
        item->OnClick([this] { K1Click(); });
    }
    ChangedFlag = false;
    return true;
}

void TfMzOprNar::RecordKey(int row, std::string& key) {
    ReadRecord(row);
    key = rec_.personalNo.str() + TwoDigitText(rec_.month) + Three(rec_.key);
}

void TfMzOprNar::SearchText(int row, std::string& text) {
    ReadRow(row);
    text = UpperCz(StripDiacritics(shown_.personalNo.str()) + Three(shown_.key) + TwoDigitText(shown_.month));
}

bool TfMzOprNar::ItemExists(std::string_view personalNo, int month, int key) {
    tRecordTable& t = Table();
    tCumulativeItem item{};
    auto scan = t.ReadInSequence();
    for (std::int32_t row = 1; row <= t.Count(); ++row) {
        if (!t.Read(row, RecordBytes(item))) continue;
        if (item.personalNo.view() == personalNo && item.month == month && item.key == key) return true;
    }
    return false;
}

void TfMzOprNar::FieldExit(int field, std::string& text) {
    auto wrong = [&](std::string_view message) {
        ShowMessage(message);
        text = std::string(text.size(), ' ');
        SetFieldEditText(field, text);
        FieldInvalid[field] = 1;
    };
    FieldInvalid[field] = 0;
    if (field == kPersonalNoField) {
        const std::string typed = UpperCz(CutBlanksRight(text));
        if (std::find(employeeNos_.begin(), employeeNos_.end(), typed) == employeeNos_.end())
            wrong("Toto osobní číslo není v pracovnících."_cp);
    } else if (field == kKeyField) {
        const int key = StrToIntLoose(text);
        if (key > kLastKey) {
            wrong("Číslo klíče je mimo povolený rozsah."_cp);
        } else if (key != 0) {
            for (int round = 0; round < kKeyPickerRounds && KeyName(StrToIntLoose(text)) == keyNames_[0]; ++round) {
                std::string picked = text;
                FieldAccepted(field, picked);
                if (os::EndRequested()) break;
                text = picked;
            }
            SetFieldEditText(field, text);
        }
    } else if (field == kMonthField) {
        const int month = StrToIntLoose(text);
        if (month < 1 || month > 12) {
            wrong("Nesmyslné číslo měsíce."_cp);
        } else if (!EditExisting) {
            const std::string pn = CutBlanksRight(FieldEditText(kPersonalNoField));
            if (ItemExists(pn, month, StrToIntLoose(FieldEditText(kKeyField))))
                wrong(kItemExists);
        }
    }
    TfSoub::FieldExit(field, text);
}

void TfMzOprNar::FieldAccepted(int field, std::string& text) {
    if (field == kPersonalNoField) {
        const std::string picked = PickEmployee(employees_, text);
        if (!picked.empty()) {
            text = picked;
            SetFieldEditText(field, text);
            FieldInvalid[field] = 0;
        }
        ShowDerived(field, text);
    } else if (field == kKeyField) {
        TfCis60& list = fCis60();
        list.OpenList();
        const int at = list.FindKeyPrefix(Three(StrToIntLoose(text)));
        list.GoToRow(at > 0 ? at : 1, static_cast<int>(RowPlacement::kTop));
        list.ShowModal();
        const int row = list.GetCurrentRow();
        if (!list.Cancelled() && row > 0) {
            list.ReadRecord(row);
            text = list.Record().key.str();
            SetFieldEditText(field, text);
        }
        list.Finish();
        ShowDerived(field, text);
    }
}

void TfMzOprNar::ShowDerived(int field, std::string& text) {
    if (field == kPersonalNoField) {
        const auto at = std::find(employeeNos_.begin(), employeeNos_.end(), UpperCz(CutBlanksRight(text)));
        SetFieldNote(field, at == employeeNos_.end() ? std::string("NEEXISTUJE")
                                                      : employeeNames_[static_cast<std::size_t>(at - employeeNos_.begin())]);
    } else if (field == kKeyField) {
        SetFieldNote(field, KeyName(StrToIntLoose(text)));
    }
}

void TfMzOprNar::KlapkaF2() {
    // The item confirmed is marked when it is written (the fields are
    // packed into the record after the window closed).
    markNext_ = true;
    TfSoub::KlapkaF2();
}

void TfMzOprNar::MarkByHand() {
    if (!markNext_) return;
    markNext_ = false;
    // A new item keeps the template's cost centre (the hidden field packs
    // blanks as zeros).
    rec_.costCentre = HandEnteredCentre(EditExisting ? rec_.costCentre.view() : template_.costCentre.view());
}

void TfMzOprNar::WriteRecord(int n) {
    MarkByHand();
    TfSoub::WriteRecord(n);
}

void TfMzOprNar::AppendRecord(int n) {
    MarkByHand();
    TfSoub::AppendRecord(n);
}

void TfMzOprNar::EditRecord() {
    markNext_ = false;
    ReopenFile();
    if (RowCount < 1) return;
    const int kept = FieldState[kPersonalNoField];
    FieldState[kPersonalNoField] = 0;
    TfSoub::EditRecord();
    FieldState[kPersonalNoField] = kept;
    if (!Cancelled()) ChangedFlag = true;
}

void TfMzOprNar::NewRecord(int code) {
    ScopedDataLock lock(DataPath(std::string(kCorrectionLock)), "W");
    ReopenFile();
    markNext_ = false;
    rec_ = template_;
    TfSoub::NewRecord(code);
    if (!Cancelled()) ChangedFlag = true;
    Redraw();
}

void TfMzOprNar::DeleteRecord(int) {
    if (RowCount < 1 || CurrentRow < 1) return;
    if (!AskYesNo(20, 10, "Zrušit záznam?"_cp)) return;
    ReopenFile();
    ReadRecord(CurrentRow);
    WriteProtocol(Spaces(12) + "Zrušení : "_cp + rec_.personalNo.str() + " " + Three(rec_.key) + " " + TwoDigitText(rec_.month) +
                  " " + FormatNum("########.##", rec_.amount) + "Kč"_cp);
    rec_ = template_;
    rec_.amount = 0;
    WriteRecord(CurrentRow);
    ChangedFlag = true;
    Redraw();
}

Status TfMzOprNar::CorrectMonth(int month, int divisor, bool clear) {
    ScopedDataLock lock(DataPath(std::string(kCorrectionLock)), "W");
    const std::string path = DataPath(cumulative_);
    std::vector<tCumulativeItem> items;
    if (Status s = ReadRecords(path, items); !s) return s;
    if (items.size() <= 1) return Status{};
    // The month's items change together: a station stopped halfway leaves
    // the month as it was, and the division is never made twice.
    JournalAction action("oprnar");
    for (std::size_t i = 0; i < items.size(); ++i) {
        tCumulativeItem item = items[i];
        if (item.month != month || !IsNonZero(item.amount)) continue;
        if (divisor > 0) item.amount = static_cast<long double>(item.amount) / divisor;
        if (clear) item.amount = 0;
        action.WriteRecord(path, static_cast<std::int32_t>(i + 1), item);
    }
    if (!action.Empty())
        if (Status s = action.Commit(); !s) return s;
    ReopenFile();
    return Status{};
}

void TfMzOprNar::KeyF5(int) {
    if (!AskValues(10, 10, NoHelp,
                   {"Opravit měsíc číslo : "_cp, "  ", "Vydělit číslem :"_cp, "   ", "Zrušit vybraný měsíc (A,N):"_cp, "N"},
                   "OPRAVA MĚSÍCE V MLNÁR"_cp))
        return;
    const int month = StrToIntLoose(DialogResults(1));
    const int divisor = StrToIntLoose(DialogResults(2));
    const bool clear = UpperCz(RemoveBlanks(DialogResults(3))).starts_with("A");
    ShowMessage(clear ? "Bude vymazán měsíc "_cp + FormatNum("##", static_cast<long double>(month))
                      : "Měsíc "_cp + FormatNum("##", static_cast<long double>(month)) + " bude vydělen "_cp +
                            FormatNum("####", static_cast<long double>(divisor)));
    if (!AskYesNo(20, 10, "Provést ?"_cp)) return;
    if (Status s = CorrectMonth(month, divisor, clear); !s) ShowMessage(s.error());
    Redraw();
}

void TfMzOprNar::SortAgain() {
    if (!ChangedFlag && GetCounterValue() <= 0) return;
    if (!WhoHoldsFile(FilePath()).empty()) return;
    CloseDataFile();
    if (SortCumulativeFile(cumulative_)) ChangedFlag = false;
    OpenDataFile();
}

void TfMzOprNar::K1Click() {
    SortAgain();
    if (const auto* print = Modules().Find(handover::kPrintCumulativeSheets); print && *print) {
        // The print asks its year and reads the yearly copies; the window
        // goes on with its own year and files afterwards.
        CloseDataFile();
        const std::string year = year_, cumulative = cumulative_, employees = employees_;
        (*print)(1, year);
        year_ = year;
        cumulative_ = cumulative;
        employees_ = employees;
        OpenDataFile();
    } else {
        ShowMessage(NotAvailableText("Opis"));
    }
    Redraw();
}

void TfMzOprNar::Help(int) { ShowHelpTopic("\\mz8\\mz", "Oprava narustu ML"); }

void TfMzOprNar::Finish() {
    const bool sort = ChangedFlag || GetCounterValue() > 0;
    TfSoub::Finish();
    if (sort && SortCumulativeFile(cumulative_)) ChangedFlag = false;
    if (!year_.empty() && year_ == stageYear_)
        if (Status s = CopyCumulativeToYear(year_); !s) ShowMessage(s.error());
}

void InstallCumulativeCorrections() {
    Modules().Register(handover::kCumulativeCorrections, []() -> TfRol* {
        TfMzOprNar& w = fMzOprNar();
        return w.OpenList() ? &w : nullptr;
    });
    // "&Opis" prints the sheets, which ask their own year and selection.
    Modules().Register(handover::kPrintCumulativeSheets, [](int mode, std::string_view) {
        TfMZ82& sheets = fMZ82();
        sheets.mode = mode;
        sheets.PrintCumulativeSheets();
    });
}

}  // namespace zido

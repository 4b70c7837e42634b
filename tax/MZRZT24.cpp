#include "tax/MZRZT24.h"

#include <cstring>
#include <map>
#include <vector>

#include "closing/ClosingFiles.h"
#include "closing/MzNar.h"
#include "employees/PR.h"
#include "platform/os/clock.h"
#include "platform/os/end_request.h"
#include "reports/ReportSteps.h"
#include "services/common/fileops.h"
#include "services/common/dates.h"
#include "services/common/filesort.h"
#include "services/common/keyfiles.h"
#include "services/common/legalyears.h"
#include "services/common/locks.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/reports.h"
#include "services/common/text.h"
#include "services/records/ChosenYear.h"
#include "services/scope_exit.h"
#include "tax/SettlementSheet.h"
#include "ui/dialogs/Vyber_.h"

namespace zido {

namespace {

// The order of the employees: a key text of up to 33 characters, then the
// personal number.
constexpr std::size_t kOrderKeyLength = 33;
#pragma pack(push, 1)
struct tSettlementOrderRecord {
    PStr<kOrderKeyLength> key;
    PStr<5> personalNo;
};
struct tRegisterSortRecord {
    PStr<30> key;  // the name upper-cased, then the sheet number
    tSettlementRegisterItem item;
};
#pragma pack(pop)

// The key of an employee in an order: N the first 18 characters of his
// name without diacritics, upper-cased; C his cost centre ("00000" when
// the employee file does not hold him); P the personal number.
std::string SettlementOrderKey(int order, std::string_view personalNo, const tEmployee* e) {
    const std::string n = FitText(UpperCz(StripDiacritics(e ? CutBlanksRight(e->name.view()) : "")), 18);
    const std::string c = e ? FitText(e->costCentre.view(), 5) : "00000";
    const std::string p = FitText(UpperCz(personalNo), 5);
    switch (order) {
        case 2:
            return n + p;
        case 3:
            return c + p + n;
        case 4:
            return c + n + p;
    }
    return p;
}

// Today as 'DD.MM.YYYY'.
std::string TodayLong() { return DdmmyyToDotted(DateWithoutDots(TodayText())); }

std::string Bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

// The settlement input of the year by personal number, deleted records
// left out; of two records of one employee (one appended since the last
// sort) the later counts.
Status ReadSettlementInputs(const std::string& path, std::map<std::string, tSettlementInput>& inputs) {
    std::vector<tSettlementInput> records;
    if (Status s = ReadRecords(path, records); !s) return s;
    for (const tSettlementInput& r : records)
        if (!SettlementDeleted(r)) inputs[UpperCz(CutBlanks(r.personalNo.view()))] = r;
    return {};
}

}  // namespace

Result<int> RunSettlement2024(const tSettlementRunChoice& choice, const tSettlementYearLaw& law,
                              std::string_view accountant) {
    EmployeeLookup employees;
    if (Status s = employees.Open(YearEmployeeFile()); !s) return s;
    const std::string inputPath = DataPath(YearSettlementFile());
    ScopedDataLock inputLock(inputPath, "R");
    std::map<std::string, tSettlementInput> inputs;
    if (Status s = ReadSettlementInputs(inputPath, inputs); !s) return s;

    const std::string cumulativePath = DataPath(YearCumulativeFile());
    if (const std::int64_t size = FileSizeRetry(cumulativePath); size > 0 && size % sizeof(tCumulativeItem) != 0)
        return DamagedRecords(cumulativePath);
    const bool data = FileSizeRetry(cumulativePath) > 0;
    TfMzNar record;
    ScopeExit finishRecord([&] { record.Finish(); });
    std::vector<std::string> numbers;
    if (data) {
        for (const Status& s : record.OpenList(YearCumulativeFile()))
            if (!s) return s;
        if (Status s = record.ListEmployees(numbers); !s) return s;
    }

    // The employees in the order asked for, through the one file sort.
    std::vector<std::string> ordered;
    ordered.reserve(numbers.size());
    SortParams params;
    params.recordSize = sizeof(tSettlementOrderRecord);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    SortResult sorted = SortRecords(
        params,
        [&](tSrtRecord& s) {
            for (const std::string& no : numbers) {
                tSettlementOrderRecord r{};
                r.key = SettlementOrderKey(choice.order, no, employees.Find(no));
                r.personalNo = no;
                s.Add(&r);
            }
        },
        LessByText(offsetof(tSettlementOrderRecord, key), kOrderKeyLength),
        [&](tSrtRecord& s) {
            tSettlementOrderRecord r;
            while (s.Next(&r)) ordered.push_back(r.personalNo.str());
        });
    if (!sorted.ok()) return Status::Failed(sorted.message);

    OpenReport(kSettlementReport, kSettlementReportWidth);
    const int year = law.year;
    const std::string today = TodayLong();
    int sheets = 0;
    std::vector<tSettlementRegisterItem> register_;
    std::vector<tSettlementResult> results;
    tSettlementSums sums{};
    for (const std::string& no : ordered) {
        const tEmployee* e = employees.Find(no);
        // Marked employees only when so chosen (one the employee file does
        // not hold is settled all the same); a further employment of the
        // same person is settled with his main one.
        if (e && choice.markedOnly && !choice.marked.contains(e->personalNo.str())) continue;
        if (e && e->taxMethod == 2) continue;
        if (Status s = record.LoadEmployee(no); !s) {
            CloseReport();
            return s;
        }
        for (int key = kFirstLoadedKey; key <= kLastLoadedKey; ++key)
            sums[static_cast<std::size_t>(key)] = record.Table().YearSum(key);
        const auto input = inputs.find(UpperCz(CutBlanks(no)));
        const tSettlementRows rows = SettleEmployee(sums, input == inputs.end() ? nullptr : &input->second, law);
        if (!rows.settled) continue;
        const tSheetPerson person = SheetPersonOf(no, e);
        ++sheets;
        for (const std::string& line : SettlementSheetLines(rows, person, sheets, year, accountant, today))
            ReportLine(line);
        register_.push_back(RegisterItemOf(rows, person, sheets));
        results.push_back(ResultOf(rows, no));
    }
    if (sheets == 0) {
        ReportLine("Nárust ML - den: "_cp + TodayText());
        ReportLine("Nejsou data");
    }
    if (!data) {
        CloseReport();
        return sheets;
    }

    // The register by name and sheet number, then its pages.
    std::vector<tSettlementRegisterItem> byName;
    byName.reserve(register_.size());
    SortParams registerParams;
    registerParams.recordSize = sizeof(tRegisterSortRecord);
    sorted = SortRecords(
        registerParams,
        [&](tSrtRecord& s) {
            for (const tSettlementRegisterItem& item : register_) {
                tRegisterSortRecord r{};
                r.key = UpperCz(FitText(item.name.view(), 25)) + FormatNumOf("@@@@", item.sheet);
                r.item = item;
                s.Add(&r);
            }
        },
        LessByText(offsetof(tRegisterSortRecord, key), 30),
        [&](tSrtRecord& s) {
            tRegisterSortRecord r;
            while (s.Next(&r)) byName.push_back(r.item);
        });
    if (!sorted.ok()) {
        CloseReport();
        return Status::Failed(sorted.message);
    }
    for (const std::string& line : SettlementRegisterLines(byName, sheets + 1)) ReportLine(line);
    CloseReport();

    // The register and the results, each put in place whole.
    const std::string registerPath = DataPath(kSettlementRegisterFile);
    ScopedDataLock registerLock(registerPath, "W");
    if (Status s = ReplaceWhole(registerPath, Bytes(byName.data(), byName.size() * sizeof(tSettlementRegisterItem))); !s)
        return s;
    if (Status s = ReplaceWhole(DataPath(SettlementResultFileOf(year)),
                                Bytes(results.data(), results.size() * sizeof(tSettlementResult)));
        !s)
        return s;
    return sheets;
}

void TfMZRZT24::FormActivate(const tCompany& company) {
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.status().error());
        return;
    }
    const int year = ChosenYearContext().year;
    TellPastLastYear(*table.value(), year);
    const tSettlementYearLaw law = SettlementYearLawOf(*table.value(), year);

    tSettlementRunChoice choice;
    const int who = ChooseFromList(0, 0, NoHelp, {"všechny "_cp, "vybrané"_cp}, " Vyúčtování pro "_cp);
    if (who < 1) return;
    if (who == 2) {
        choice.markedOnly = true;
        ShowMessage(
            "Označte v následujícím seznamu klávesou Insert pracovníky, kterým se má provést roční vyúčtování."_cp);
        TfPr& list = fPr();
        list.OpenList(YearEmployeeFile());
        list.SetHelpLine(" Mezera=oprav pracovníka   Insert=označ pracovníka    Esc=jdi pryč"_cp);
        list.Redraw();
        for (;;) {
            list.ShowModal();
            if (list.PickedRecord() < 1 || os::EndRequested()) break;
        }
        for (int row = 1; row <= list.GetRowCount(); ++row) {
            if (!list.IsRowMarked(row)) continue;
            list.ReadEmployee(list.RecordOfRow(row));
            choice.marked.insert(list.Record().personalNo.str());
        }
        list.Finish();
    }
    for (;;) {
        if (os::EndRequested()) return;
        choice.order = ChooseFromList(0, 0, NoHelp,
                                      {" Dle os.čísel "_cp, " Dle jmen "_cp, " Dle střed.+os.čísel "_cp,
                                       " Dle střed.+jmen"_cp},
                                      " Způsob setřízení "_cp);
        if (choice.order >= 1 && choice.order <= 4) break;
    }
    const Result<int> run = RunSettlement2024(choice, law, CutBlanksRight(company.accountant.view()));
    if (!run) {
        ShowMessage(run.status().error());
        return;
    }
    // The report is shown in the larger letters of height 36; the station's
    // own heights come back after it.
    constexpr std::string_view kFontFiles[] = {"12zn.fnt", "cond.fnt", "norm.fnt"};
    std::vector<std::string> heights;
    for (std::string_view file : kFontFiles) {
        heights.push_back(ParGet(std::string(file), "Height"));
        ParSet(std::string(file), "Height", "36");
    }
    ParFlush();
    ScopeExit restore([&] {
        for (std::size_t i = 0; i < std::size(kFontFiles); ++i) ParSet(std::string(kFontFiles[i]), "Height", heights[i]);
        ParFlush();
    });
    ShowReport(kSettlementReport);
}

TfMZRZT24& fMZRZT24() {
    static TfMZRZT24 window;
    return window;
}

}  // namespace zido

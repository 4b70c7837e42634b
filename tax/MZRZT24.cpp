#include "tax/MZRZT24.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>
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
#include "tax/SettlementYear.h"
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
template <typename Stored, typename Kept>
Status ReadSettlementInputs(const std::string& path, std::map<std::string, Kept>& inputs,
                            Kept (*lift)(const Stored&)) {
    std::vector<Stored> records;
    if (Status s = ReadRecords(path, records); !s) return s;
    for (const Stored& stored : records) {
        const Kept r = lift(stored);
        if (!SettlementDeleted(r)) inputs[UpperCz(CutBlanks(r.personalNo.view()))] = r;
    }
    return {};
}

template <typename T>
T AsItIs(const T& record) {
    return record;
}

template <typename T>
const T* InputOf(const std::map<std::string, T>& inputs, std::string_view personalNo) {
    const auto it = inputs.find(UpperCz(CutBlanks(personalNo)));
    return it == inputs.end() ? nullptr : &it->second;
}

// The generation from 2024: the 32 rows, the register and the results.
class Settlement2024 : public SettlementGeneration {
public:
    explicit Settlement2024(const tSettlementYearLaw& law) : law_(law) {}
    Status ReadInputs(const std::string& path) override {
        return ReadSettlementInputs<tSettlementInput, tSettlementInput>(path, inputs_, &AsItIs<tSettlementInput>);
    }
    Outcome Settle(std::string_view personalNo, const tEmployee*, TfMzNar& record) override {
        rows_ = SettleEmployee(SettlementSumsOf(std::as_const(record).Table()), InputOf(inputs_, personalNo), law_);
        return rows_.settled ? Outcome::Settled : Outcome::NoTrace;
    }
    std::vector<std::string> SheetLines(const tSheetPerson& person, int sheet, std::string_view accountant,
                                        std::string_view today) const override {
        return SettlementSheetLines(rows_, person, sheet, law_.year, accountant, today);
    }
    tSettlementDifferences Differences() const override { return RegisterDifferences(rows_); }
    bool HasInput(std::string_view personalNo) const override { return InputOf(inputs_, personalNo) != nullptr; }
    std::optional<tSettlementResult> ResultOf(std::string_view personalNo) const override {
        return zido::ResultOf(rows_, personalNo);
    }
    int Year() const override { return law_.year; }

private:
    tSettlementYearLaw law_;
    std::map<std::string, tSettlementInput> inputs_;
    tSettlementRows rows_;
};

// The generations of 2008 to 2023: the input of 2014 to 2022 read as one of
// 2023, the months taxed by withholding and the second employment, no
// results file.
class OlderSettlement : public SettlementGeneration {
public:
    OlderSettlement(const tSettlementYearLaw& law, OlderSheet sheet) : law_(law), sheet_(sheet) {}
    Status ReadInputs(const std::string& path) override {
        if (sheet_ == OlderSheet::Year2023)
            return ReadSettlementInputs<tSettlementInput23, tSettlementInput23>(path, inputs_,
                                                                                &AsItIs<tSettlementInput23>);
        return ReadSettlementInputs<tSettlementInput14, tSettlementInput23>(path, inputs_, &LiftSettlementInput);
    }
    Outcome Settle(std::string_view personalNo, const tEmployee* e, TfMzNar& record) override {
        own_ = std::as_const(record).Table();
        // The second employment of the same person under another personal
        // number.
        const std::string second = e ? CutBlanks(e->primaryRelation.view()) : std::string();
        bool hasSecond = false;
        if (!second.empty() && second != "00000" && UpperCz(second) != UpperCz(CutBlanks(personalNo))) {
            if (Status s = record.LoadEmployee(second); !s) {
                failure_ = s;
                return Outcome::NoTrace;
            }
            hasSecond = true;
        }
        rows_ = SettleOlderEmployee(own_, hasSecond ? &std::as_const(record).Table() : nullptr, InputOf(inputs_, personalNo), law_);
        switch (rows_.outcome) {
            case tOlderSettlementRows::Outcome::Settled:
                return Outcome::Settled;
            case tOlderSettlementRows::Outcome::OwnReturn:
                return Outcome::OwnReturn;
            case tOlderSettlementRows::Outcome::NoTrace:
                break;
        }
        return Outcome::NoTrace;
    }
    std::vector<std::string> SheetLines(const tSheetPerson& person, int sheet, std::string_view accountant,
                                        std::string_view today) const override {
        return OlderSettlementSheetLines(rows_, sheet_, person, sheet, law_.year, law_, accountant, today);
    }
    tSettlementDifferences Differences() const override { return RegisterDifferences(rows_); }
    bool HasInput(std::string_view personalNo) const override { return InputOf(inputs_, personalNo) != nullptr; }
    std::optional<tSettlementResult> ResultOf(std::string_view) const override { return std::nullopt; }
    bool WritesResults() const override { return false; }
    int Year() const override { return law_.year; }
    Status Failure() const override { return failure_; }

private:
    tSettlementYearLaw law_;
    OlderSheet sheet_;
    std::map<std::string, tSettlementInput23> inputs_;
    tYearTable own_{};
    tOlderSettlementRows rows_;
    Status failure_;
};

}  // namespace

tUndeclaredMonths UndeclaredMonthsOf(const tYearTable& year) {
    tUndeclaredMonths out;
    int incomeMonths = 0;
    for (int m = 1; m <= 12; ++m) {
        const auto has = [&](int key) { return std::fabs(static_cast<long double>(year.At(m, key))) >= 0.00009L; };
        if (!has(315) && !has(316) && !has(317)) continue;
        ++incomeMonths;
        if (!has(281)) out.months.push_back(m);
    }
    out.all = !out.months.empty() && out.months.size() == static_cast<std::size_t>(incomeMonths);
    return out;
}

std::vector<std::string> SettlementLeftOutLines(const std::vector<tSettlementLeftOut>& leftOut) {
    if (leftOut.empty()) return {};
    std::vector<std::string> out = {"", "Roční zúčtování neprovedeno (§38ch odst.1 a 3 zák.o daních z příjmů):"_cp, "",
                                    "Os.č. Jméno                     Důvod"_cp};
    for (const tSettlementLeftOut& left : leftOut) {
        std::vector<std::string> reasons;
        if (left.noRequest) reasons.push_back("bez žádosti o roční zúčtování"_cp);
        if (left.undeclared.all) {
            reasons.push_back("bez podepsaného prohlášení k dani"_cp);
        } else if (!left.undeclared.months.empty()) {
            std::string months;
            for (const int m : left.undeclared.months) months += (months.empty() ? "" : ",") + std::to_string(m);
            reasons.push_back("bez prohlášení za měs. "_cp + months);
        }
        std::string who = FitText(left.personalNo, 5) + " " + FitText(left.name, 25) + " ";
        for (const std::string& reason : reasons) {
            out.push_back(FitText(who + reason, kSettlementReportWidth));
            who = std::string(32, ' ');
        }
    }
    return out;
}

std::unique_ptr<SettlementGeneration> SettlementGenerationOf(const tSettlementYearLaw& law) {
    if (law.year >= 2024) return std::make_unique<Settlement2024>(law);
    return std::make_unique<OlderSettlement>(law, law.year == 2023 ? OlderSheet::Year2023 : OlderSheet::Years2008To2022);
}

Result<int> RunSettlement2024(const tSettlementRunChoice& choice, const tSettlementYearLaw& law,
                              std::string_view accountant) {
    const std::unique_ptr<SettlementGeneration> generation = SettlementGenerationOf(law);
    Result<tSettlementRunOutcome> run = RunSettlement(choice, *generation, accountant);
    if (!run) return run.status();
    return run.value().sheets;
}

Result<tSettlementRunOutcome> RunSettlement(const tSettlementRunChoice& choice, SettlementGeneration& generation,
                                            std::string_view accountant) {
    EmployeeLookup employees;
    if (Status s = employees.Open(YearEmployeeFile()); !s) return s;
    const std::string inputPath = DataPath(YearSettlementFile());
    ScopedDataLock inputLock(inputPath, "R");
    if (Status s = generation.ReadInputs(inputPath); !s) return s;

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
    const int year = generation.Year();
    tSettlementRunOutcome outcome;
    const std::string today = TodayLong();
    int sheets = 0;
    std::vector<tSettlementRegisterItem> register_;
    std::vector<tSettlementResult> results;
    // The record is only read while the employees are settled.
    const tRecordTable::ReadAhead run = record.ReadInSequence();
    for (const std::string& no : ordered) {
        const tEmployee* e = employees.Find(no);
        // Marked employees only when so chosen (one the employee file does
        // not hold is settled all the same); a further employment of the
        // same person is settled with his main one.
        if (e && choice.markedOnly && !choice.marked.contains(e->personalNo.str())) continue;
        if (e && e->taxMethod == 2) continue;
        if (Status s = record.LoadEmployee(no); !s) {
            DropReport();
            return s;
        }
        // Of all employees only those who asked and signed the declaration
        // for every month of their income (income tax act § 38ch(1), (3));
        // the input serves the requests from its first year.
        tSettlementLeftOut left;
        if (!choice.markedOnly) {
            left.noRequest = year >= kFirstSettlementYear && !generation.HasInput(no);
            left.undeclared = UndeclaredMonthsOf(std::as_const(record).Table());
        }
        const SettlementGeneration::Outcome settled = generation.Settle(no, e, record);
        if (Status s = generation.Failure(); !s) {
            DropReport();
            return s;
        }
        if (settled == SettlementGeneration::Outcome::OwnReturn) outcome.ownReturn.push_back(no);
        if (settled != SettlementGeneration::Outcome::Settled) continue;
        const tSheetPerson person = SheetPersonOf(no, e);
        if (left.noRequest || !left.undeclared.months.empty()) {
            left.personalNo = no;
            left.name = person.name;
            outcome.leftOut.push_back(std::move(left));
            continue;
        }
        ++sheets;
        for (const std::string& line : generation.SheetLines(person, sheets, accountant, today)) ReportLine(line);
        register_.push_back(RegisterItemOf(generation.Differences(), person, sheets));
        if (std::optional<tSettlementResult> result = generation.ResultOf(no)) results.push_back(*result);
    }
    if (sheets == 0) {
        ReportLine("Nárust ML - den: "_cp + TodayText());
        ReportLine("Nejsou data");
    }
    outcome.sheets = sheets;
    if (!data) {
        CloseReport();
        return outcome;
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
        DropReport();
        return Status::Failed(sorted.message);
    }
    for (const std::string& line : SettlementRegisterLines(byName, sheets + 1)) ReportLine(line);
    for (const std::string& line : SettlementLeftOutLines(outcome.leftOut)) ReportLine(line);
    CloseReport();

    // The register and the results, each put in place whole.
    const std::string registerPath = DataPath(kSettlementRegisterFile);
    ScopedDataLock registerLock(registerPath, "W");
    if (Status s = ReplaceWhole(registerPath, Bytes(byName.data(), byName.size() * sizeof(tSettlementRegisterItem))); !s)
        return s;
    if (generation.WritesResults()) {
        if (Status s = ReplaceWhole(DataPath(SettlementResultFileOf(year)),
                                    Bytes(results.data(), results.size() * sizeof(tSettlementResult)));
            !s)
            return s;
    }
    return outcome;
}

void RunSettlementWindow(const tCompany& company, std::string_view fontHeight) {
    Result<const LegalYears*> table = DeliveredLegalYears();
    if (!table) {
        ShowMessage(table.status().error());
        return;
    }
    const int year = ChosenYearContext().year;
    TellPastLastYear(*table.value(), year);
    const tSettlementYearLaw law = SettlementYearLawOf(*table.value(), year);
    const std::unique_ptr<SettlementGeneration> generation = SettlementGenerationOf(law);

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
        for (const ShownRow row : list.MarkedRows()) {
            list.ReadShownEmployee(row);
            choice.marked.insert(list.Record().personalNo.str());
        }
        list.Finish();
    }
    // Esc on the order is "not now": nothing is settled.
    choice.order = ChooseFromList(0, 0, NoHelp,
                                  {" Dle os.čísel "_cp, " Dle jmen "_cp, " Dle střed.+os.čísel "_cp,
                                   " Dle střed.+jmen"_cp},
                                  " Způsob setřízení "_cp);
    if (choice.order < 1 || choice.order > 4) return;
    const Result<tSettlementRunOutcome> run =
        RunSettlement(choice, *generation, CutBlanksRight(company.accountant.view()));
    if (!run) {
        ShowMessage(run.status().error());
        return;
    }
    if (!run.value().ownReturn.empty()) {
        std::string numbers;
        for (const std::string& no : run.value().ownReturn) numbers += (numbers.empty() ? "" : ", ") + no;
        ShowMessage("Solidární zvýšení daně - roční zúčtování neprovedeno, zaměstnanec podává daňové přiznání: "_cp +
                    numbers);
    }
    if (!run.value().leftOut.empty())
        ShowMessage("Bez žádosti o roční zúčtování nebo bez podepsaného prohlášení k dani - neprovedeno: "_cp +
                    std::to_string(run.value().leftOut.size()) + " (jmenovitě na konci sestavy)."_cp);
    // The report is shown in the larger letters of the generation; the
    // station's own heights come back after it.
    constexpr std::string_view kFontFiles[] = {"12zn.fnt", "cond.fnt", "norm.fnt"};
    std::vector<std::string> heights;
    for (std::string_view file : kFontFiles) {
        heights.push_back(ParGet(std::string(file), "Height"));
        ParSet(std::string(file), "Height", std::string(fontHeight));
    }
    ParFlush();
    ScopeExit restore([&] {
        for (std::size_t i = 0; i < std::size(kFontFiles); ++i) ParSet(std::string(kFontFiles[i]), "Height", heights[i]);
        ParFlush();
    });
    ShowReport(kSettlementReport);
}

void TfMZRZT24::FormActivate(const tCompany& company) { RunSettlementWindow(company, "36"); }
void TfMZRZT23::FormActivate(const tCompany& company) { RunSettlementWindow(company, "43"); }
void TfMZRZT08::FormActivate(const tCompany& company) { RunSettlementWindow(company, "43"); }

TfMZRZT23& fMZRZT23() {
    static TfMZRZT23 window;
    return window;
}

TfMZRZT08& fMZRZT08() {
    static TfMZRZT08 window;
    return window;
}

TfMZRZT24& fMZRZT24() {
    static TfMZRZT24 window;
    return window;
}

}  // namespace zido

#include "closing/SheetSickLeave.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/dates.h"
#include "services/common/fileops.h"
#include "services/common/filesort.h"
#include "services/common/locks.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/RecordTable.h"
#include "services/records/SickSlips.h"

namespace zido {

namespace {

constexpr int kWidth = 132;

std::string Fit(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}
std::string Sortable(std::string_view ddmmyyyy) { return DdmmyyyyToYyyymmdd(Fit(std::string(ddmmyyyy), 8)); }

template <class Slip>
Status ReadSlips(std::string_view file, std::vector<Slip>& slips) {
    slips.clear();
    const std::string path = DataPath(file);
    if (FileSizeRetry(path) < static_cast<std::int64_t>(sizeof(Slip))) return Status{};
    ScopedDataLock lock(path, "");
    std::string bytes;
    if (const int rc = ReadWholeFile(path, bytes); rc != 0) return Status::Failed(RecordFileError(" cte soubor: ", file, rc));
    for (std::size_t at = 0; at + sizeof(Slip) <= bytes.size(); at += sizeof(Slip)) {
        Slip s;
        std::memcpy(&s, bytes.data() + at, sizeof s);
        slips.push_back(s);
    }
    return Status{};
}

// The slips of the run: those of 2008 in the order of personal number and
// first day, or both files as they lie for the years from 2009.
struct tSheetSlips {
    std::vector<tSickSlip2008> of2008;
    std::vector<tSickSlip2009> of2009;
};
tSheetSlips& Slips() {
    static tSheetSlips slips;
    return slips;
}

// The 2008 slips sorted into a work file of this run's own name, read back
// and erased.
Status Sort2008(std::vector<tSickSlip2008>& slips) {
    constexpr std::size_t kKey = 13;  // personal number and the first day 'YYYYMMDD'
#pragma pack(push, 1)
    struct tItem {
        PStr<kKey> key;
        tSickSlip2008 slip;
    };
#pragma pack(pop)
    SortParams params;
    params.recordSize = sizeof(tItem);
    params.equalKeys = EqualKeys::FirstAddedFirst;
    const std::string work = os::TempPathBeside(DataPath("mznl2008.osc"));
    const SortResult sorted = SortIntoFile(
        params,
        [&](tSrtRecord& sort) {
            for (const tSickSlip2008& s : slips) {
                tItem item{};
                item.key = Fit(s.personalNo.str(), 5) + Sortable(s.fromDate.view());
                item.slip = s;
                sort.Add(&item);
            }
        },
        LessByText(0, kKey), work,
        [](const char* record, std::string& out) { out.append(record + sizeof(PStr<kKey>), sizeof(tSickSlip2008)); });
    if (!sorted.ok()) {
        EraseFiles(work);
        return Status::Failed(sorted.message);
    }
    std::string bytes;
    const int rc = ReadWholeFile(work, bytes);
    EraseFiles(work);
    if (rc != 0) return Status::Failed(RecordFileError(" cte soubor: ", "mznl2008.osc", rc));
    slips.clear();
    for (std::size_t at = 0; at + sizeof(tSickSlip2008) <= bytes.size(); at += sizeof(tSickSlip2008)) {
        tSickSlip2008 s;
        std::memcpy(&s, bytes.data() + at, sizeof s);
        slips.push_back(s);
    }
    return Status{};
}

std::string Band(Real48 days, Real48 rate, Real48 amount) {
    return FormatNum("###-", days) + FormatNum("#####-", rate) + FormatNum("#####-", amount);
}
bool Empty(Real48 days, Real48 amount) { return days.value() + amount.value() == 0; }

void Print2008Slip(const tSickSlip2008& s, SheetPage& page) {
    const std::string kind = Fit(s.kind.str(), 5);
    const std::string ident = Fit(s.slipNo.str(), 7) + " " + Fit(s.personalNo.str(), 5) + " " + Fit(s.birthNo.str(), 11) +
                              " " + Fit(s.name.str(), 30) + " " + kind + " ";
    const bool rules2007 = Fit(s.note2.str(), 16).substr(12, 4) == "2007";
    const std::string head = ident + FormatNum("###-", s.continuedDays) + Fit(s.fromDate.str(), 8) + "-" +
                             Fit(s.toDate.str(), 8) + " " + FormatNum("#########.##-", s.average) +
                             FormatNum("####-", s.reducedAverage) + FormatNum("###-", s.calendarDays);
    const std::string second = Fit(s.note2.str(), 50) + " " + Fit(s.caseNo.str(), 10) + std::string(30, ' ') +
                               FormatNum("###", s.limit1) + " " + FormatNum("###", s.limit2) + "     " +
                               FormatNum("###-", s.workingDays);
    const std::string note1 = Fit(s.note1.str(), 50);
    const bool note = CutBlanks(note1).size() > 0;
    const Real48 bands = s.band1Amount.value() + s.band2Amount.value() + s.band3Amount.value();
    if (kind == kCorrectionSlipKind) {
        page.Line(ident + " Ruční vstup do klíče ML kal.dny:"_cp + FormatNum("###-", s.calendarDays) + " prac.dny:" +
                  FormatNum("###", s.workingDays) + "  částka:"_cp + FormatNum("######-", s.total));
    } else if (kind == "MAT.D" || (!rules2007 && kind == "OCR  ")) {
        page.Line(head + "     " + "   " + "        *" + FormatNumZero("######-", s.total) + "*");
        page.Line(second);
        if (note) page.Line(note1);
    } else {
        // The bands of the 2007 rules are days 1-3, 4-14 and over 14, those
        // of the 2008 rules days 4-30, 31-60 and over 60.
        const std::array<std::string_view, 3> labels = rules2007 ? std::array<std::string_view, 3>{" 1-3:", " 4-14:", "  >14:"}
                                                                 : std::array<std::string_view, 3>{"4-30:", "31-60:", "  >60:"};
        if (rules2007)
            page.Line(head + " R.pr.90%:" + FormatNum("####", s.careRate) + "  *" + FormatNumZero("#####-", bands) + "*");
        else
            page.Line(head + " 1-3:" + FormatNum("###-", s.unpaidWaitingDays) + "       *" +
                      FormatNumZero("#####-", bands) + "*");
        page.Line(second + std::string(labels[0]) + Band(s.band1Days, s.band1Rate, s.band1Amount));
        if (note || !Empty(s.band2Days, s.band2Amount))
            page.Line(note1 + " " + "     " + std::string(50, ' ') + std::string(labels[1]) +
                      Band(s.band2Days, s.band2Rate, s.band2Amount));
        if (!Empty(s.band3Days, s.band3Amount))
            page.Line(std::string(50, ' ') + " " + "     " + std::string(50, ' ') + std::string(labels[2]) +
                      Band(s.band3Days, s.band3Rate, s.band3Amount));
    }
    page.Line(std::string(kWidth, '-'));
}

void Details2008(std::string_view personalNo, int year, SheetPage& page) {
    const std::vector<tSickSlip2008>& slips = Slips().of2008;
    const std::string p(personalNo), y = std::to_string(year);
    auto it = std::lower_bound(slips.begin(), slips.end(), p, [](const tSickSlip2008& s, const std::string& key) {
        return UpperCz(s.personalNo.view()) < key;
    });
    bool first = true;
    for (; it != slips.end() && UpperCz(it->personalNo.view()) == p; ++it) {
        if (Fit(it->fromDate.str(), 8).substr(4, 4) != y) continue;
        if (first) {
            if (page.LinesOnPage() > 62) page.NewPage();
            page.Line("Ev.č.  Osč   Rodné číslo Jméno                           Druh  KDM   Od dne   Do dne    Pr.sd-100% R.Pr KD      Dny  Kč/d Náhr. *S* "_cp);
            page.Line("Pozn.                                              Číslo příp.                             RH1 RH2      PD    "_cp);
            page.Line(std::string(kWidth, '='));
            first = false;
        }
        Print2008Slip(*it, page);
    }
}

struct tCompensation {
    std::string from, to, sortable, kind;
    long double calendarDays = 0, workingDays = 0, compensation = 0;
};

void DetailsFrom2009(std::string_view personalNo, int year, SheetPage& page) {
    const std::string p(personalNo), low = std::to_string(year) + "0101", high = std::to_string(year) + "1231";
    std::vector<tCompensation> list;
    const auto inYear = [&](const std::string& sortable) { return low <= sortable && sortable <= high; };
    for (const tSickSlip2009& s : Slips().of2009) {
        // A correction has no days of its own: it stands on the 28th of its month.
        const std::string from = s.kind.view() == kCorrectionSlipKind ? "28" + s.processed.str() : s.fromDate.str();
        const std::string sortable = Sortable(from);
        if (UpperCz(s.personalNo.view()) != p || !inYear(sortable)) continue;
        list.push_back({Fit(from, 8), Fit(s.toDate.str(), 8), sortable, s.kind.str(), s.calendarDays,
                        s.plannedWorkingDays, s.statutoryCompensation.value() + s.aboveStatutory.value()});
    }
    for (const tSickSlip2008& s : Slips().of2008) {
        const std::string sortable = Sortable(s.fromDate.view());
        if (UpperCz(s.personalNo.view()) != p || !inYear(sortable)) continue;
        list.push_back({Fit(s.fromDate.str(), 8), Fit(s.toDate.str(), 8), sortable, s.kind.str(), s.calendarDays,
                        s.workingDays, s.total});
    }
    if (list.empty()) return;
    std::stable_sort(list.begin(), list.end(),
                     [](const tCompensation& a, const tCompensation& b) { return a.sortable < b.sortable; });
    page.Line("Od data   Do data     Kal.d.  Prac.d.    Náhrada  Druh"_cp);
    page.Line(std::string(54, '-'));
    for (const tCompensation& e : list)
        page.Line(e.from + "  " + e.to + "  " + FormatNumZero("######", e.calendarDays) + "  " +
                  FormatNumZero("#######", e.workingDays) + "  " + FormatNumZero("###########", e.compensation) + "  " +
                  e.kind);
}

}  // namespace

Status PrepareSheetSickLeave(int year) {
    tSheetSlips& slips = Slips();
    slips = {};
    if (Status s = ReadSlips(kSlip2008File, slips.of2008); !s) return s;
    if (year == 2008) return Sort2008(slips.of2008);
    // The list from 2009 shows no name nor birth number: nothing scrambled
    // is read.
    return ReadSlips(kSlip2009File, slips.of2009);
}

void PrintSheetSickLeave(std::string_view personalNo, int year, SheetPage& page) {
    const std::string p = UpperCz(personalNo);
    if (year == 2008) Details2008(p, year, page);
    else if (year > 2008) DetailsFrom2009(p, year, page);
}

void FinishSheetSickLeave() { Slips() = {}; }

void InstallSheetSickLeave() {
    Modules().Register(handover::kSheetSickLeavePrepare, PrepareSheetSickLeave);
    Modules().Register(handover::kSheetSickLeaveDetails, PrintSheetSickLeave);
    Modules().Register(handover::kSheetSickLeaveFinish, FinishSheetSickLeave);
}

}  // namespace zido

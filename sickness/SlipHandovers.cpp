// The hand-overs of the 2008 slip editor: the main window's choice
// "Rok 2008 a přchodné obd.2009" and the slips of gross wages' lines.
#include "sickness/SlipHandovers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gross/GrossMonth.h"
#include "gross/SickLeaveFollowUp.h"
#include "gross/SickSlipCorrection.h"
#include "gross/WageLineEntry.h"
#include "gross/WageTypes.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/keyfiles.h"
#include "services/common/message.h"
#include "services/common/paths.h"
#include "services/common/text.h"
#include "services/common/numbers.h"
#include "services/cp.h"
#include "net/NetRunWindow.h"
#include "sickness/ClaimPrefill.h"
#include "sickness/IncapacityEndNotice.h"
#include "sickness/Nl2008op.h"
#include "sickness/MzOprNeml.h"
#include "sickness/Nl2009op.h"
#include "sickness/SlipListing.h"
#include "sickness/SlipOverview.h"
#include "ui/base/Handovers.h"

namespace zido {

namespace {

namespace lf = line_field;

// The keys of a slip's days, total and calendar days in the line, by kind.
struct tSlipKeys {
    std::string_view days, total, calendarDays;
};
tSlipKeys KeysOfKind(std::string_view kind) {
    if (kind == "OCR  ") return {"015", "232", "014"};
    if (kind == "MAT.D") return {"010", "233", "009"};
    return {"008", "230", "007"};
}

// A new slip of a gross-wage line starts from the employee and the period.
void PrepareTemplate(TfNl2008op& w, const tGrossMonthValues& month) {
    const tEmployee& e = w.employee;
    tSickSlip2008& t = w.slipTemplate;
    t.personalNo = e.personalNo.str();
    t.name = e.name.str();
    t.birthNo = SlipBirthNo(e);
    t.costCentre = e.costCentre.str();
    t.average = e.wtaBalance;
    t.processed = month.month + month.year;
    t.continuedDays = Real48(w.absence.days);
}

}  // namespace

void TakeSlipIntoLine(const tSickSlip2008& s, tLineTexts& line) {
    const tSlipKeys keys = KeysOfKind(s.kind.view());
    line.SetText(lf::kFromTo, (s.fromDate.str() + "  ").substr(0, 2) + (s.toDate.str() + "  ").substr(0, 2));
    line.SetText(lf::kDaysKey, std::string(keys.days));
    line.SetText(lf::kDays, LineFieldText(lf::kDays, s.workingDays));
    line.SetText(lf::PairKey(6), std::string(keys.total));
    line.SetText(lf::PairAmount(6), LineFieldText(lf::PairAmount(6), s.total));
    line.SetText(lf::PairKey(8), std::string(keys.calendarDays));
    line.SetText(lf::PairAmount(8), LineFieldText(lf::PairAmount(8), s.calendarDays));
    line.SetText(lf::kSickSlip, LineFieldText(lf::kSickSlip, StrToFloatLoose(s.slipNo.str())));
}

void TakeSlip2009IntoLine(const tSickSlip2009& s, tLineTexts& line) {
    line.SetText(lf::kFromTo, (s.fromDate.str() + "  ").substr(0, 2) + (s.toDate.str() + "  ").substr(0, 2));
    line.SetText(lf::kDaysKey, "008");
    const long double days = std::max<long double>(s.shiftWorkingDays14, s.plannedWorkingDays);
    line.SetText(lf::kDays, LineFieldText(lf::kDays, static_cast<double>(days)));
    line.SetText(lf::kHoursKey, "030");
    line.SetText(lf::kHours, LineFieldText(lf::kHours, s.compensationHours));
    line.SetText(lf::PairKey(6), "240");
    line.SetText(lf::PairAmount(6), LineFieldText(lf::PairAmount(6), s.statutoryCompensation));
    line.SetText(lf::PairKey(7), "140");
    line.SetText(lf::PairAmount(7), LineFieldText(lf::PairAmount(7), s.aboveStatutory));
    line.SetText(lf::PairKey(8), "007");
    line.SetText(lf::PairAmount(8), LineFieldText(lf::PairAmount(8), s.calendarDays));
    line.SetText(lf::kSickSlip, LineFieldText(lf::kSickSlip, StrToFloatLoose(s.slipNo.str())));
    const std::string_view kind = s.kind.view();
    if (kind == "KARAN") {
        line.SetText(lf::PairKey(4), "241");
        line.SetText(lf::PairAmount(4), LineFieldText(lf::PairAmount(4), s.compensationPercent));
    } else if (s.compensationPercent < 1) {
        line.SetText(lf::PairKey(4), "   ");
        line.SetText(lf::PairAmount(4), LineFieldText(lf::PairAmount(4), 0));
    }
    if (kind == "OTCOV") line.SetText(lf::PairKey(8), "006");
    if (kind == "OCR  " || kind == "MAT.D") {
        const tSlipKeys keys = KeysOfKind(kind);
        line.SetText(lf::kDaysKey, std::string(keys.days));
        line.SetText(lf::PairKey(6), std::string(keys.total));
        line.SetText(lf::PairKey(8), std::string(keys.calendarDays));
    }
}

std::string SlipRule2009(std::string_view year) {
    const int y = year.size() == 4 ? StrToIntLoose(year) : 0;
    return y >= 2010 && y <= 2026 ? "Pravidlo " + std::string(year) : "Pravidlo 2009";
}

namespace {

// Wage type 32: the slip of the line in the register from 2009, or a new
// one when the line has none there yet.
bool SickSlip2009Entry(tLineTexts& line) {
    TfNl2009op& w = fNl2009op();
    w.Finish();
    if (!w.OpenSlips()) {
        w.Finish();
        return false;
    }
    tGrossMonthValues& month = GrossMonth();
    DropHeldSickLeave();
    w.callerMode = 1;
    bool confirmed = false;
    int row = 0;
    if (line.EditingExisting()) {
        row = w.FindSlipRow(LineNumber(line, lf::kSickSlip), line.Text(lf::kPersonalNo));
        if (row == 0) ShowMessage("Záznam v nemocenských lístcích nenalezen, vytvořím nový!"_cp);
    }
    if (row > 0) {
        w.MakeCurrent(row);
        w.EditRecord();
    } else {
        const tEmployee& e = month.currentEmployee;
        w.grossNote = SlipRule2009(month.year);
        PrepareSlip2009(w.slipTemplate, e, month.month, month.year, month.holidayPerHourSwitch == 'A');
        w.carryOver = ParseCarryOver2009(e.sickLeaveInfo.view());
        w.slipTemplate.continuedDays = Real48(0);
        w.slipTemplate.continuedWorkingDays = Real48(0);
        if (!w.carryOver.kind.empty())
            w.carryOver.decisionNo = ParGet(DataPath(kSlipDecisionFile), e.sickLeaveInfo.str());
        w.NewRecord(0);
    }
    // The slip's step ends with the employee's carry-over in the 2009 form
    // and, after Esc in the editor, the line left as well.
    month.currentEmployee.sickLeaveInfo = SickLeaveInfoIn2009Form(month.currentEmployee.sickLeaveInfo.view());
    month.slipLeftWithEsc = w.Cancelled();
    // Only a slip that reached the file goes into the line and the employee.
    confirmed = w.Written();
    if (confirmed) {
        TakeSlip2009IntoLine(w.Slip(), line);
        FollowUpSlip2009(line, w.Slip(), month.currentEmployee, w.slipDayCount, month.month, month.year);
    }
    w.Finish();
    w.callerMode = 0;
    return confirmed;
}

bool SickSlipEntry(int type, tLineTexts& line) {
    if (type == 32) return SickSlip2009Entry(line);
    if (type != 30 && type != 31) {
        ShowMessage("Nemocenské lístky nejsou v tomto programu k dispozici, řádek zůstává beze změny."_cp);
        return false;
    }
    TfNl2008op& w = fNl2008op();
    if (!w.OpenSlips()) {
        w.Finish();
        return false;
    }
    const tGrossMonthValues& month = GrossMonth();
    w.callerMode = 1;
    w.wageType = type;
    w.employee = month.currentEmployee;
    w.absence = ParseRecordedAbsence(w.employee.sickLeaveInfo.view());
    w.yearSickDays = month.previousSheetFound ? month.previousSheetKeys[7] : 0;
    bool confirmed = false;
    if (line.EditingExisting()) {
        const int row = w.FindSlipRow(LineNumber(line, lf::kSickSlip), line.Text(lf::kPersonalNo));
        if (row == 0) {
            ShowMessage("Záznam v nemocenských lístcích nenalezen!"_cp);
        } else {
            w.MakeCurrent(row);
            w.EditRecord();
            confirmed = !w.Cancelled();
            GrossMonth().slipLeftWithEsc = w.Cancelled();
        }
    } else {
        w.grossNote = type == 30 ? "Pravidlo 2008" : "Pravidlo 2007";
        PrepareTemplate(w, month);
        w.NewRecord(0);
        confirmed = !w.Cancelled();
        GrossMonth().slipLeftWithEsc = w.Cancelled();
    }
    if (confirmed) TakeSlipIntoLine(w.Slip(), line);
    w.Finish();
    return confirmed;
}

// The slip of a deleted line leaves its editor's file: marked, and gone at
// the sort when the editor is finished (the 2008 editor's F8 asks nothing;
// the register from 2009 is asked without its question).
template <class Editor, class Remove>
bool DeleteSlipOf(Editor& w, double slipNo, Remove remove) {
    if (!w.OpenSlips()) {
        w.Finish();
        return false;
    }
    const int row = w.FindNumberRow(slipNo);
    if (row > 0) {
        w.MakeCurrent(row);
        remove(w);
    }
    w.Finish();
    return row > 0;
}

bool SickSlipDelete(double slipNo, bool rules2008) {
    if (!rules2008) return DeleteSlipOf(fNl2009op(), slipNo, [](TfNl2009op& w) { w.DeleteMarked(); });
    return DeleteSlipOf(fNl2008op(), slipNo, [](TfNl2008op& w) { w.DeleteRecord(0); });
}

std::vector<char> NewSlipTemplate(bool rules2008) {
    if (!rules2008) {
        std::vector<char> bytes(sizeof(tSickSlip2009));
        std::memcpy(bytes.data(), &fNl2009op().slipTemplate, sizeof(tSickSlip2009));
        return bytes;
    }
    std::vector<char> bytes(sizeof(tSickSlip2008));
    std::memcpy(bytes.data(), &fNl2008op().slipTemplate, sizeof(tSickSlip2008));
    return bytes;
}

// Gross wages' "Opis nemocenských lístků" and "Přehled nemocenských
// lístků": the slips from 2009 first, then those begun before 2009, both for
// the month of gross wages.
void GrossSlipListing() {
    TfSlipListing& of2009 = fMZCM37_9();
    of2009.mode = 2;
    of2009.PrintListing();
    ShowMessage("A ještě opis případů započatých před 1.1.2009"_cp);
    TfSlipListing& of2008 = fMZCM37_8();
    of2008.mode = 2;
    of2008.PrintListing();
}

void GrossSlipOverview() {
    // The overview of the slips from 2009 comes with their register.
    if (const auto* of2009 = Modules().Find(kSlipOverview2009)) (*of2009)();
    ShowMessage("A ještě opis případů započatých před 1.1.2009"_cp);
    fMZ38_8().delej();
}

}  // namespace

void InstallSickness() {
    Modules().Register(handover::kSickSlips2008, []() -> TfRol* {
        TfNl2008op& w = fNl2008op();
        if (w.OpenSlips()) return &w;
        w.Finish();
        return nullptr;
    });
    Modules().Register(handover::kSickSlips2008Inside, [](int mode) { fNl2008op().callerMode = mode; });
    Modules().Register(kSickSlipEntry, SickSlipEntry);
    Modules().Register(kSickSlipDelete, SickSlipDelete);
    Modules().Register(kNewSlipTemplate, NewSlipTemplate);
    InstallSickSlips2009();
    InstallClaimPrefill();
    InstallIncapacityEndNotice();
    InstallSickSlips2007();
    Modules().Register(handover::kNetRunSlipListings, ListSlipsOfNetRun);
    Modules().Register(handover::kGrossSlipListing, GrossSlipListing);
    Modules().Register(handover::kGrossSlipOverview, GrossSlipOverview);
    // The register's "Opis" and the gross-wage menu's overview of the slips
    // from 2009.
    Modules().Register(kSlipListing2009, [](int mode) {
        TfSlipListing& listing = fMZCM37_9();
        listing.mode = mode;
        listing.PrintListing();
    });
    Modules().Register(kSlipOverview2009, [] { fMZ38_9().delej(); });
}

}  // namespace zido

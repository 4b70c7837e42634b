#include "gross/SickSlipCorrection.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "gross/WageTypes.h"
#include "services/common/ModuleRegistry.h"
#include "services/common/message.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/recfile.h"
#include "services/cp.h"
#include "services/pstr.h"

namespace zido {

namespace {

namespace lf = line_field;

bool In(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// The slip field a correction of the key sets (nullptr: none); `found`: the
// correction of an existing slip, where key 17 is a count of working days.
Real48* FieldOfKey(tSickSlip2008& s, int key, bool found) {
    if (In(key, {7, 9, 14, 20}) || (key == 17 && !found)) return &s.calendarDays;
    if (In(key, {8, 10, 15, 17})) return &s.workingDays;
    if (In(key, {230, 232, 233, 234, 235, 250})) return &s.total;
    return nullptr;
}
Real48* FieldOfKey(tSickSlip2009& s, int key, bool found) {
    if (In(key, {7, 9, 14, 20}) || (key == 17 && !found)) return &s.calendarDays;
    if (In(key, {8, 10, 15, 17})) return &s.plannedWorkingDays;
    if (In(key, {230, 232, 233, 234, 235, 250})) return &s.total;
    if (key == 30) return &s.compensationHours;
    if (key == 140) return &s.aboveStatutory;
    if (key == 240) return &s.statutoryCompensation;
    return nullptr;
}
// The fields a correction slip carries its one value in.
std::vector<Real48*> CorrectionFields(tSickSlip2008& s) { return {&s.calendarDays, &s.workingDays, &s.total}; }
std::vector<Real48*> CorrectionFields(tSickSlip2009& s) {
    return {&s.calendarDays, &s.plannedWorkingDays, &s.compensationHours, &s.statutoryCompensation,
            &s.aboveStatutory, &s.total};
}
std::string_view FileOf(const tSickSlip2008&) { return kSlip2008File; }
std::string_view FileOf(const tSickSlip2009&) { return kSlip2009File; }

template <class Slip>
Slip SlipOf(const std::vector<char>& bytes) {
    Slip s{};
    std::memcpy(&s, bytes.data(), std::min(bytes.size(), sizeof s));
    return s;
}
template <class Slip>
std::vector<char> BytesOf(const Slip& s) {
    std::vector<char> bytes(sizeof s);
    std::memcpy(bytes.data(), &s, sizeof s);
    return bytes;
}

tPreparedSlip& Prepared() {
    static tPreparedSlip prepared;
    return prepared;
}

std::string SlipNote(const tLineTexts& line) {
    const std::string note = "HM-opr.kl.ML:"_cp + line.Text(lf::PairKey(8)) + " hodnota:" + line.Text(lf::PairAmount(8));
    return note.substr(0, 50);
}

// The slip of the number and personal number in the file (0: none), and the
// highest slip number of the file: a new slip is numbered above it, so that
// a blank number of a deleted slip at the end, or a slip appended out of
// order, never gives a number that is taken.
template <class Slip>
struct tSlipSearch {
    std::int32_t record = 0;
    Slip slip{};
    long double highestNumber = 0;
    bool opened = false;
};
template <class Slip>
tSlipSearch<Slip> SearchSlips(double number, std::string_view personalNo, bool wanted) {
    tSlipSearch<Slip> s;
    tRecFile f;
    if (RecFileOpenShared(f, DataPath(FileOf(Slip{})), sizeof(Slip), {.create = RecFileShare::Create::WhenMissing}) != 0)
        return s;
    s.opened = true;
    Slip slip{};
    for (std::int32_t n = 1; n <= f.count(); ++n) {
        if (RecFileReadAt(f, n, &slip) != 0) break;
        const long double no = StrToFloatLoose(slip.slipNo.str());
        s.highestNumber = std::max(s.highestNumber, no);
        if (wanted && s.record == 0 && static_cast<double>(no) == number && slip.personalNo.view() == personalNo) {
            s.record = n;
            s.slip = slip;
        }
    }
    RecFileClose(f);
    return s;
}

template <class Slip>
void Correct(tPreparedSlip& p, int key, long double value, tLineTexts& line, bool existing, double storedSlipNo,
             std::string_view storedPersonalNo, const tEmployee& employee, std::string_view month,
             std::string_view year) {
    const std::string note = SlipNote(line);
    if (existing) {
        tSlipSearch<Slip> found = SearchSlips<Slip>(storedSlipNo, storedPersonalNo, true);
        if (found.record > 0) {
            Slip& s = found.slip;
            p.record = found.record;
            // A correction slip carries exactly one correction value.
            Real48* target = FieldOfKey(s, key, true);
            for (Real48* field : CorrectionFields(s)) *field = Real48(field == target ? value : 0);
            s.note2 = note;
            p.slip = BytesOf(s);
            line.SetText(lf::kSickSlip, LineFieldText(lf::kSickSlip, StrToFloatLoose(s.slipNo.str())));
            return;
        }
        ShowMessage("Záznam v nemocenských lístcích nenalezen! Bude nově zapsán."_cp);
    }
    const tSlipSearch<Slip> last = SearchSlips<Slip>(0, "", false);
    if (!last.opened) {
        ShowMessage("Soubor "_cp + std::string(FileOf(Slip{})) + " nelze otevřít, nemocenský lístek nebude opraven."_cp);
        return;
    }
    const auto* tmpl = Modules().Find(kNewSlipTemplate);
    Slip s = tmpl ? SlipOf<Slip>((*tmpl)(p.rules2008)) : Slip{};
    const long double number = last.highestNumber + 1;
    s.slipNo = FormatNumZero("@@@@@@@", Real48(number));
    s.personalNo = employee.personalNo.str();
    s.birthNo = SlipBirthNo(employee);
    s.name = employee.name.str();
    s.kind = std::string(kCorrectionSlipKind);
    s.costCentre = employee.costCentre.str();
    s.processed = std::string(month) + std::string(year);
    if (Real48* field = FieldOfKey(s, key, false)) *field = Real48(value);
    s.note2 = note;
    p.slip = BytesOf(s);
    line.SetText(lf::kSickSlip, LineFieldText(lf::kSickSlip, number));
}

}  // namespace

bool SickLeaveKey(int key, int year) {
    if (In(key, {7, 8, 9, 10, 14, 15, 20, 24, 230, 232, 233, 234, 235, 250})) return true;
    return year >= 2009 && In(key, {17, 30, 140, 240});
}

std::string SlipBirthNo(const tEmployee& e) {
    const std::string date = e.birthDate.str() + std::string(8, ' ');
    std::string month = date.substr(2, 2);
    if (e.sex == 1 && !month.empty() && month[0] >= '0' && month[0] <= '4') month[0] = static_cast<char>(month[0] + 5);
    return (date.substr(6, 2) + month + date.substr(0, 2) + "/" + e.birthNoSuffix.str()).substr(0, 11);
}

void CorrectSickSlip(int key, long double value, tLineTexts& line, bool existing, double storedSlipNo,
                     std::string_view storedPersonalNo, const tEmployee& employee, std::string_view month,
                     std::string_view year) {
    const int y = StrToIntLoose(year);
    DropPreparedSlip();
    if (!SickLeaveKey(key, y)) return;
    tPreparedSlip& p = Prepared();
    p = {};
    p.rules2008 = y < 2009;
    if (p.rules2008)
        Correct<tSickSlip2008>(p, key, value, line, existing, storedSlipNo, storedPersonalNo, employee, month, year);
    else
        Correct<tSickSlip2009>(p, key, value, line, existing, storedSlipNo, storedPersonalNo, employee, month, year);
}

const tPreparedSlip& PreparedSlip() { return Prepared(); }

void DropPreparedSlip() { Prepared() = {}; }

bool WritePreparedSlip() {
    tPreparedSlip p = std::move(Prepared());
    DropPreparedSlip();
    if (p.slip.empty()) return false;
    const std::string_view file = p.rules2008 ? kSlip2008File : kSlip2009File;
    tRecFile f;
    int rc = RecFileOpenShared(f, DataPath(file), static_cast<int>(p.slip.size()), {.create = RecFileShare::Create::WhenMissing});
    if (rc == 0) {
        std::int32_t n = p.record;
        rc = p.record > 0 ? RecFileWriteAt(f, p.record, p.slip.data()) : RecFileAppend(f, p.slip.data(), n);
        RecFileClose(f);
    }
    if (rc != 0) ShowMessage("Nemocenský lístek nelze zapsat do souboru "_cp + std::string(file) + "."_cp);
    return rc == 0;
}

}  // namespace zido

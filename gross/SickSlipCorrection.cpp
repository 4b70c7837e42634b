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

// The places of the slip fields the correction writes, by the rules.
struct tSlipLayout {
    int kind, centre, calendarDays, workDays, hours, minimumCompensation, aboveMinimum, total, processed, note;
    int size;
    std::string_view file;
};
constexpr tSlipLayout k2008{68, 74, 134, 140, -1, -1, -1, 212, 218, 276, kSlip2008Size, kSlip2008File};
constexpr tSlipLayout k2009{76, 82, 118, 124, 157, 205, 211, 217, 223, 290, kSlip2009Size, kSlip2009File};
constexpr int kNumberAt = 0, kPersonalNoAt = 8, kBirthNoAt = 14, kNameAt = 26;

template <std::size_t N>
void PutText(std::vector<char>& slip, int at, std::string_view text) {
    PStr<N> s;
    s = std::string(text.substr(0, N));
    std::memcpy(&slip[static_cast<std::size_t>(at)], &s, sizeof s);
}
template <std::size_t N>
std::string TextAt(const std::vector<char>& slip, int at) {
    PStr<N> s;
    std::memcpy(&s, &slip[static_cast<std::size_t>(at)], sizeof s);
    return s.str();
}
void PutReal(std::vector<char>& slip, int at, long double value) {
    if (at < 0) return;
    const Real48 r(value);
    std::memcpy(&slip[static_cast<std::size_t>(at)], &r, sizeof r);
}

// The slip field a correction of the key sets (-1: none); `found`: the
// correction of an existing slip, where key 17 is a count of working days.
int FieldOfKey(const tSlipLayout& l, int key, bool found) {
    if (In(key, {7, 9, 14, 20})) return l.calendarDays;
    if (key == 17) return found ? l.workDays : l.calendarDays;
    if (In(key, {8, 10, 15})) return l.workDays;
    if (In(key, {230, 232, 233, 234, 235, 250})) return l.total;
    if (key == 30) return l.hours;
    if (key == 140) return l.aboveMinimum;
    if (key == 240) return l.minimumCompensation;
    return -1;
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
// number of the last slip.
struct tSlipSearch {
    std::int32_t record = 0;
    std::vector<char> slip;
    long double lastNumber = 0;
    bool opened = false;
};
tSlipSearch SearchSlips(const tSlipLayout& l, double number, std::string_view personalNo, bool wanted) {
    tSlipSearch s;
    tRecFile f;
    if (RecFileOpenShared(f, DataPath(l.file), l.size, {.create = RecFileShare::Create::WhenMissing}) != 0) return s;
    s.opened = true;
    std::vector<char> slip(static_cast<std::size_t>(l.size));
    for (std::int32_t n = 1; n <= f.count(); ++n) {
        if (RecFileReadAt(f, n, slip.data()) != 0) break;
        const long double no = StrToFloatLoose(TextAt<7>(slip, kNumberAt));
        if (n == f.count()) s.lastNumber = no;
        if (wanted && s.record == 0 && static_cast<double>(no) == number && TextAt<5>(slip, kPersonalNoAt) == personalNo) {
            s.record = n;
            s.slip = slip;
        }
    }
    RecFileClose(f);
    return s;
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
    const bool rules2008 = y < 2009;
    const tSlipLayout& l = rules2008 ? k2008 : k2009;
    tPreparedSlip& p = Prepared();
    p = {};
    p.rules2008 = rules2008;
    const std::string note = SlipNote(line);
    if (existing) {
        tSlipSearch found = SearchSlips(l, storedSlipNo, storedPersonalNo, true);
        if (found.record > 0) {
            p.record = found.record;
            p.slip = std::move(found.slip);
            // A correction slip carries exactly one correction value.
            for (int at : {l.calendarDays, l.workDays, l.hours, l.minimumCompensation, l.aboveMinimum, l.total})
                PutReal(p.slip, at, at == FieldOfKey(l, key, true) ? value : 0);
            PutText<50>(p.slip, l.note, note);
            line.SetText(lf::kSickSlip, LineFieldText(lf::kSickSlip, StrToFloatLoose(TextAt<7>(p.slip, kNumberAt))));
            return;
        }
        ShowMessage("Záznam v nemocenských lístcích nenalezen! Bude nově zapsán."_cp);
    }
    const tSlipSearch last = SearchSlips(l, 0, "", false);
    if (!last.opened) {
        ShowMessage("Soubor "_cp + std::string(l.file) + " nelze otevřít, nemocenský lístek nebude opraven."_cp);
        return;
    }
    const auto* tmpl = Modules().Find(kNewSlipTemplate);
    p.slip = tmpl ? (*tmpl)(rules2008) : std::vector<char>{};
    p.slip.resize(static_cast<std::size_t>(l.size), 0);
    const long double number = last.lastNumber + 1;
    PutText<7>(p.slip, kNumberAt, FormatNumZero("@@@@@@@", Real48(number)));
    PutText<5>(p.slip, kPersonalNoAt, employee.personalNo.view());
    PutText<11>(p.slip, kBirthNoAt, SlipBirthNo(employee));
    PutText<30>(p.slip, kNameAt, employee.name.view());
    PutText<5>(p.slip, l.kind, "OPRAV");
    PutText<5>(p.slip, l.centre, employee.costCentre.view());
    PutText<6>(p.slip, l.processed, std::string(month) + std::string(year));
    PutReal(p.slip, FieldOfKey(l, key, false), value);
    PutText<50>(p.slip, l.note, note);
    line.SetText(lf::kSickSlip, LineFieldText(lf::kSickSlip, number));
}

const tPreparedSlip& PreparedSlip() { return Prepared(); }

void DropPreparedSlip() { Prepared() = {}; }

bool WritePreparedSlip() {
    tPreparedSlip p = std::move(Prepared());
    DropPreparedSlip();
    if (p.slip.empty()) return false;
    const tSlipLayout& l = p.rules2008 ? k2008 : k2009;
    tRecFile f;
    int rc = RecFileOpenShared(f, DataPath(l.file), l.size, {.create = RecFileShare::Create::WhenMissing});
    if (rc == 0) {
        std::int32_t n = p.record;
        rc = p.record > 0 ? RecFileWriteAt(f, p.record, p.slip.data()) : RecFileAppend(f, p.slip.data(), n);
        RecFileClose(f);
    }
    if (rc != 0) ShowMessage("Nemocenský lístek nelze zapsat do souboru "_cp + std::string(l.file) + "."_cp);
    return rc == 0;
}

}  // namespace zido

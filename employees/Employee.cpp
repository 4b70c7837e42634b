// The rules of the employee record.
#include "employees/Employee.h"

#include <algorithm>

#include "services/common/csv.h"
#include "services/common/dates.h"
#include "services/common/keyfiles.h"
#include "services/common/numbers.h"
#include "services/common/paths.h"
#include "services/common/ProcessingStage.h"
#include "services/common/text.h"
#include "services/cp.h"
#include "services/records/SoubFields.h"

namespace zido {

namespace {

tEmployee MakeBlank() {
    std::vector<tSoubField> fields;
    fields.reserve(std::size(kEmployeeFields));
    for (const RecordField& f : kEmployeeFields) fields.push_back(MakeSoubField(f));
    tEmployee e{};
    PackFields(fields, std::span<char>(reinterpret_cast<char*>(&e), sizeof e));
    return e;
}

}  // namespace

bool HasLeaveDate(const tEmployee& e) {
    const std::string_view d = e.leaveDate.view();
    return d.find_first_not_of(' ') != std::string_view::npos && d != "00000000";
}

bool LeftBeforeMonth(const tEmployee& e, int month, int year) {
    const std::string_view left = e.leaveDate.view();
    if (!HasLeaveDate(e) || left.size() < 8) return false;
    const int leftMonths = StrToIntLoose(left.substr(4, 4)) * 12 + StrToIntLoose(left.substr(2, 2));
    return leftMonths < year * 12 + month;
}

bool LeaveAveragePerHour(int year) {
    if (year >= kLeaveAverageHourlyFrom) return true;
    return RemoveBlanks(ParGet(DataPath("MZ.PAR"), "MZPRD")).substr(0, 8) == "A";
}

bool LeaveAveragePerHour() { return LeaveAveragePerHour(StrToIntLoose(PeriodYear())); }

std::string_view LeaveAverageCaption(bool perHour) { return perHour ? "Prům.dov/hod"_cpv : "Prům.dov/den"_cpv; }

std::string_view EmploymentStart(const tEmployee& e) {
    return StrToIntLoose(e.startDate.view()) == 0 ? e.hireDate.view() : e.startDate.view();
}

std::string AgreementCode(std::string_view activityKind) {
    const std::string kind = FitText(activityKind, 5);
    if (kind[3] >= 'T' && kind[3] <= 'Z') return std::string(1, kind[3]);
    if (kind[4] == ' ' || kind[4] == 'S') return "T";
    return std::string(1, kind[4]);
}

const tEmployee& BlankEmployee() {
    static const tEmployee blank = MakeBlank();
    return blank;
}

bool IsDeletedEmployee(const tEmployee& e) { return e.name.view() == kDeletedEmployeeName; }

tEmployee DeletedEmployee() {
    tEmployee e = BlankEmployee();
    e.name = kDeletedEmployeeName;
    return e;
}

bool HasAssignedBirthNo(const tEmployee& e) {
    const std::string_view suffix = e.birthNoSuffix.view();
    return !suffix.empty() && (suffix.front() == 'X' || suffix.front() == 'x');
}

std::string BirthDatePart(const tEmployee& e) {
    const std::string date = FitText(e.birthDate.view(), 8);
    std::string month = date.substr(2, 2);
    if (e.sex == 1) month = FormatNum("@@", StrToIntLoose(month) + 50);
    return date.substr(6, 2) + month + date.substr(0, 2);
}

std::string BirthNumberDigits(const tEmployee& e) {
    if (HasAssignedBirthNo(e)) return std::string(e.assignedBirthNo.view().substr(0, 10));
    return BirthDatePart(e) + FitText(e.birthNoSuffix.view(), 4);
}

std::string BirthNumberShown(const tEmployee& e) {
    if (HasAssignedBirthNo(e)) return BirthNumberDigits(e);
    const std::string digits = BirthNumberDigits(e);
    return digits.substr(0, 6) + "/" + digits.substr(6);
}

std::optional<TypedBirthNumber> WholeBirthNumber(std::string_view typed) {
    std::string digits = RemoveBlanks(typed);
    if (const std::size_t slash = digits.find('/'); slash != std::string::npos) digits.erase(slash, 1);
    if ((digits.size() != 9 && digits.size() != 10) ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int yy = StrToIntLoose(digits.substr(0, 2));
    int mm = StrToIntLoose(digits.substr(2, 2));
    TypedBirthNumber n;
    if (mm > 50) {
        n.sex = 1;
        mm -= 50;
    }
    // From 2004 a day's numbers that ran out go on with the month + 20.
    if (mm > 20 && digits.size() == 10) mm -= 20;
    const int year = digits.size() == 9 || yy >= 54 ? 1900 + yy : 2000 + yy;
    const std::string day = digits.substr(4, 2), month = FormatNum("@@", mm);
    if (DateInvalid(day + month + digits.substr(0, 2))) return std::nullopt;
    n.birthDate = day + month + std::to_string(year);
    n.suffix = digits.substr(6);
    return n;
}

std::string ActivityKindRefusal(std::string_view kind) {
    const std::string t = FitText(kind, 5);
    static constexpr std::string_view kRefused[] = {"L M", "M M", "P M", "R M", "S M"};
    const std::string first3 = t.substr(0, 3);
    const std::string mid = t.substr(2, 2);
    if (std::find(std::begin(kRefused), std::end(kRefused), first3) != std::end(kRefused) || mid == "MS")
        return "Kombinace \""_cp + (mid == "MS" ? mid : first3) + "\" není povolena. Upravte si to."_cp;
    if (t[3] == 'S' && (t[0] == 'K' || t[0] == 'M' || t[0] == 'O') && t[1] == ' ')
        return "Pro druhy činnosti K,M,O není povolen na 4-té pozici kód S. Upravte si to."_cp;
    return {};
}

std::string WorkPlaceValue(const tEmployee& e, std::string_view key) {
    return ListValue(key, e.workPlaceText.view(), ";");
}
std::string LinkValue(const tEmployee& e, std::string_view key) { return ListValue(key, e.linkText.view(), ";"); }
std::string PpvValue(const tEmployee& e, std::string_view key) { return ListValue(key, e.ppvId.view(), ";"); }

}  // namespace zido

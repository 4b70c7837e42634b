// The lines of the employer's bulk notice to a health insurer.
#include "health/BulkNoticeRules.h"

#include "registers/Splitters.h"
#include "services/common/dates.h"
#include "services/common/numbers.h"
#include "services/common/text.h"

namespace zido {

namespace {

// Characters from..to (1-based) of a text, blanks where it is short.
std::string NoticeChars(std::string_view text, std::size_t from, std::size_t to) {
    // Blanks are added up to `to` first, so substr cannot start past the end, and the result has
    // to - from + 1 characters for an empty text too.
    std::string padded(text);
    if (padded.size() < to) padded.resize(to, ' ');
    return padded.substr(from - 1, to - from + 1);
}

// 'DDMMYYYY' of a record's date in the month.
bool DateInPeriod(std::string_view date, const BulkNoticePeriod& p) { return NoticeChars(date, 3, 8) == p.Text(); }

// An "S" in the fifth place turns "P" into "PD" and "O" into "OD"; a shorter activity kind reads
// as a blank there and leaves the code as it is.
std::string WithD(std::string code, const tEmployee& e) {
    if (NoticeChars(e.activityKind.view(), 5, 5) == "S") code += "D";
    return code;
}

// The person's part of a line: birth number, names and address.
BulkNoticeLine PersonLine(const tEmployee& e) {
    BulkNoticeLine l;
    const std::string born = NoticeChars(e.birthDate.view(), 1, 8);
    // The stored date is DDMMYYYY and the birth number begins YYMMDD, so "05031980" gives
    // "800305".
    l.rc = born.substr(6, 2) + born.substr(2, 2) + born.substr(0, 2);
    // Sex 1 has five added to the tens digit of the month: "800305" becomes "805305". The test for
    // 0 to 4 leaves a blank date alone.
    if (e.sex == 1 && l.rc[2] >= '0' && l.rc[2] <= '4') l.rc[2] = static_cast<char>(l.rc[2] + 5);
    const std::string suffix = e.birthNoSuffix.str();
    // A suffix beginning with "X" sets aside the number made from the date for the assigned one,
    // of which up to 11 characters are taken.
    if (UpperCz(suffix.substr(0, 1)) == "X") l.rc = e.assignedHealthBirthNo.str().substr(0, 11);
    l.rczl = suffix;
    const SplitNameParts name = SplitName(e.name.view());
    l.prijm = name.surname;
    l.jm = name.firstName;
    const SplitStreetParts street = SplitStreet(e.street.view());
    l.adr = CutBlanksRight(street.streetName);
    l.cp = CutBlanksRight(street.houseNo);
    l.cor = "   ";
    const std::string psc = CutBlanksRight(e.postCode.view());
    l.psz = NoticeChars(psc, 1, 3);
    l.psz2 = NoticeChars(psc, 4, 5);
    l.obec = CutBlanksRight(e.town.view());
    return l;
}

void DateOf(BulkNoticeLine& l, std::string_view date) {
    const std::string d = NoticeChars(date, 1, 8);
    l.dat = d.substr(0, 2);
    l.me = d.substr(2, 2);
    l.ro = d.substr(4, 4);
}

void DayOfPeriod(BulkNoticeLine& l, int day, const BulkNoticePeriod& p) {
    l.dat = FormatNumZero("@@", day);
    l.me = FormatNumZero("@@", p.month);
    l.ro = FormatNumZero("@@@@", p.year);
}

}  // namespace

std::string BulkNoticePeriod::Text() const { return FormatNumZero("@@", month) + FormatNumZero("@@@@", year); }

int BulkNoticePeriod::Days() const {
    return DaysOfMonth(month, year);
}

std::optional<BulkNoticePeriod> ParseBulkNoticePeriod(std::string_view month, std::string_view year) {
    const std::string m = RemoveBlanks(month), y = RemoveBlanks(year);
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    };
    // "3" and "03" both pass as a month. The limits on length keep both numbers well inside an
    // int, and a sign or a letter fails the digit test.
    if (!digits(m) || m.size() > 2 || !digits(y) || y.size() != 4) return std::nullopt;
    const int mm = StrToIntLoose(m);
    if (mm < 1 || mm > 12) return std::nullopt;
    return BulkNoticePeriod{.month = mm, .year = StrToIntLoose(y)};
}

bool SmallScaleWork(const tEmployee& e) { return NoticeChars(e.activityKind.view(), 3, 3) == "M"; }
bool ActivityKind11(const tEmployee& e) { return StrToIntLoose(e.activityKind.view()) == 11; }

bool IncomeMarked(const tEmployee& e, const BulkNoticePeriod& p) {
    const std::string mark = NoticeChars(e.reserve3.view(), 1, 15);
    return mark.substr(0, 7) == "PRIJEM " && mark.substr(7, 6) == p.Text();
}

int AbsenceMarkDay(const tEmployee& e, const BulkNoticePeriod& p, char mark) {
    const std::string marks = NoticeChars(e.reserve3.view(), 1, 15);
    if (marks.substr(0, 6) != p.Text()) return 0;
    // In "032024   N05K20" index 9 holds "N" with day 5 and index 12 "K" with day 20. The period
    // stands where an income mark has "PRIJEM ", so the field holds one kind of mark or the other.
    const std::size_t at = mark == 'N' ? 9 : 12;
    if (marks[at] != mark) return 0;
    return StrToIntLoose(marks.substr(at + 1, 2));
}

bool HiredIn(const tEmployee& e, const BulkNoticePeriod& p) { return DateInPeriod(e.hireDate.view(), p); }
bool LeftIn(const tEmployee& e, const BulkNoticePeriod& p) { return DateInPeriod(e.leaveDate.view(), p); }

bool RegistrationDue(const tEmployee& e, const BulkNoticePeriod& p) {
    // A small-scale employee is not registered by the hire date but by the income of the month;
    // for other kinds of work except 11 the income mark counts for nothing.
    const bool income = IncomeMarked(e, p) && (SmallScaleWork(e) || ActivityKind11(e));
    return (HiredIn(e, p) && !SmallScaleWork(e)) || income || AbsenceMarkDay(e, p, 'N') > 0;
}

bool DeregistrationDue(const tEmployee& e, const BulkNoticePeriod& p) {
    // The same mark satisfies RegistrationDue too, so one employee can give two lines for a month,
    // dated its first and last day unless a hire or leave in the month sets another date.
    const bool income = IncomeMarked(e, p) && (SmallScaleWork(e) || ActivityKind11(e));
    return (LeftIn(e, p) && !SmallScaleWork(e)) || income;
}

BulkNoticeLine RegistrationLine(const tEmployee& e, const BulkNoticePeriod& p, BulkNoticeForm form) {
    BulkNoticeLine l = PersonLine(e);
    // The start of an absence outranks a hire, both in the code and in the date. The branch form
    // keeps "P" but takes the same date.
    const int start = AbsenceMarkDay(e, p, 'N');
    if (form == BulkNoticeForm::Branch) l.k = "P";
    else l.k = start > 0 ? "N" : WithD("P", e);
    // The start of an absence is the day it began; a hire of the month its
    // own date; anything else (an income of the month) the first.
    if (start > 0) DayOfPeriod(l, start, p);
    else if (HiredIn(e, p)) DateOf(l, e.hireDate.view());
    else DayOfPeriod(l, 1, p);
    return l;
}

BulkNoticeLine DeregistrationLine(const tEmployee& e, const BulkNoticePeriod& p, BulkNoticeForm form,
                                  std::string_view code) {
    BulkNoticeLine l = PersonLine(e);
    const int end = AbsenceMarkDay(e, p, 'K');
    if (form == BulkNoticeForm::Branch) l.k = "O";
    else l.k = end > 0 ? "K" : WithD(std::string(code), e);
    if (end > 0) DayOfPeriod(l, end, p);
    else if (LeftIn(e, p)) DateOf(l, e.leaveDate.view());
    else DayOfPeriod(l, p.Days(), p);
    return l;
}

std::string BulkNoticeSlotKey(std::string_view name, int slot) {
    std::string n(name);
    const std::size_t at = n.find('@');
    if (at == std::string::npos) return n + std::to_string(slot);
    n.replace(at, 1, std::to_string(slot));
    return n;
}

BulkNoticeFile BulkNoticeFileText(const std::function<std::string(const std::string&)>& box) {
    BulkNoticeFile file;
    for (int n = 1; n <= 4; ++n) {
        const std::string slot = std::to_string(n);
        const auto of = [&](const char* name) { return box(name + slot); };
        // A blank first name alone makes the slot unused, whatever its other boxes hold; it is
        // then not reported as undated either.
        if (RemoveBlanks(of("jm")).empty()) continue;
        const std::string day = TypedDay8(TypedDateOfParts(of("dat"), of("me"), of("ro")));
        if (day.empty()) {
            file.undated.push_back(n);
            continue;
        }
        std::string birthNo;
        // Keeping digits only drops separators: "805305" with "/1234" becomes "8053051234".
        for (char c : of("rc") + of("rczl"))
            if (c >= '0' && c <= '9') birthNo += c;
        file.text += of("k") + FitText(birthNo, 10) + FitText(of("prijm"), 30) + FitText(of("jm"), 24) + day +
                     FitText(of("adr"), 30) + FitText(of("obec"), 30) +
                     FitText(RemoveBlanks(of("psz") + box("psz" + slot + "2")), 5) + "\r\n";
    }
    // One undated slot withdraws the text of the whole sheet. The loop still visits all four
    // slots, so the caller learns of every undated one at once.
    if (!file.undated.empty()) file.text.clear();
    return file;
}

}  // namespace zido
